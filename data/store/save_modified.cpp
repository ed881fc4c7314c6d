#include "data/store/save_modified.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/folder_lock.h"
#include "data/files/table_set.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/store_pieces.h"

namespace {
bool SeniorHigh() { return g_settings.g_edition == EDITION_SENIOR_HIGH; }

struct SaveMessage {
    int number;
    const char* text;
};
// The order in which the modified tables are written, with the message of a failed write.
const SaveMessage kSaveOrder[] = {
    {2, "辞書コード情報データはファイルに書き込めませんでした。"},
    {3, "科目コード情報データはファイルに書き込めませんでした。"},
    {4, "先生情報データはファイルに書き込めませんでした。"},
    {5, "クラス情報データはファイルに書き込めませんでした。"},
    {6, "教室情報データはファイルに書き込めませんでした。"},
    {7, "科目情報データはファイルに書き込めませんでした。"},
    {8, "特別科目情報データはファイルに書き込めませんでした。"},
    {9, "コマ情報データはファイルに書き込めませんでした。"},
    {10, "学年情報データはファイルに書き込めませんでした。"},
    {11, "教務情報データはファイルに書き込めませんでした。"},
    {12, "会議情報データはファイルに書き込めませんでした。"},
    {13, "属性情報データはファイルに書き込めませんでした。"},
    {14, "作成条件情報データはファイルに書き込めませんでした。"},
    {15, "行事情報データはファイルに書き込めませんでした。"},
    {20, "教科情報データはファイルに書き込めませんでした。"},
};
const SaveMessage kSeniorSaveOrder[] = {
    {16, "コース情報データはファイルに書き込めませんでした。"},
    {17, "生徒情報データはファイルに書き込めませんでした。"},
};
// The elective files are written after the special subjects generated from them are made anew.
const SaveMessage kElectiveSaveOrder[] = {
    {18, "選択群情報データはファイルに書き込めませんでした。"},
    {19, "選択群情報データはファイルに書き込めませんでした。"},
};

// The caption of the save's boxes, as of its refusal where another program holds the folder.
constexpr char kSaveCaption[] = "時間割作成システム";

// Writes a table; a write that fails says the table's message once the folder's lock is let go (the
// box may wait long for the user) and keeps the flag for the next try. False when it failed. A table
// that was not read whole is not written: it waits, modified, until the user edits it.
bool SaveReporting(const SaveMessage& m, unsigned flags) {
    if (!IsTableReadWhole(m.number)) return true;
    // A write error is reported like a refused write; a record that would not be read back is named.
    const int saved = SaveDataFile(m.number);
    if (saved == 0) return true;
    std::string text = m.text;
    if (saved == kSaveRefusedRecord) text.append("\n").append(RefusedRecordText(LastRefusedRecord()));
    WhenFolderLockGoes([text, flags] { ShowMessage(text, kSaveCaption, flags); });
    return false;
}

// Saves a table when its modified flag is set, as SaveReporting does; a flag the write cleared is
// noted in cleared, to be set again when the save's set is given up.
bool SaveIfModified(const SaveMessage& m, unsigned flags, std::vector<int*>& cleared) {
    int* flag = SavedTableFlag(m.number);
    if (!flag || !*flag) return true;
    const bool saved = SaveReporting(m, flags);
    if (!*flag) cleared.push_back(flag);
    return saved;
}

bool IsGeneratedPiece(const PieceRec& rec) {
    return std::memcmp(rec.code, GENERATED_PIECE_PREFIX, sizeof GENERATED_PIECE_PREFIX - 1) == 0;
}

// Changed elective groups or their classes: the special subjects ("JX") and pieces ("PX") made from
// them are removed and generated again, in memory; the save writes them afterwards. The timetable in
// hand keeps the cells of the pieces that are made again under their codes.
void RegenerateElectiveData() {
    auto& d = g_store;
    g_flags.g_dataChangeLevel = 3;
    const std::vector<PlacedPieceCell> placed = PlacedCellsOf(IsGeneratedPiece);
    RemoveGeneratedElectiveData();
    const int groups = std::clamp(d.g_electiveGroupCount, 0, static_cast<int>(d.g_electiveGroups.size()));
    for (int i = 0; i < groups; ++i) d.g_electiveGroups[std::size_t(i)].generationMark = 0;
    BuildElectiveSpecialSubjects();
    static_cast<void>(PutPlacedCellsBack(placed));
}

// True when the save has a table to write: one modified, or the elective data to generate again.
bool AnyTableToWrite(bool rebuildElectives) {
    if (rebuildElectives) return true;
    for (int number = 2; number <= 20; ++number)
        if (const int* flag = SavedTableFlag(number); flag && *flag) return true;
    return false;
}

bool IsElectiveOutput(const SaveMessage& m) { return m.number == 8 || m.number == 9; }

// True when the save is to write a table and another program changed a file of the folder since
// this program read it: nothing is written (the tables stay modified), and the files are named once
// the folder's lock is let go.
bool RefuseChangedFolderFiles(bool rebuildElectives, const std::shared_ptr<bool>& again) {
    bool anyToWrite = rebuildElectives;
    for (int number = 2; number <= 20 && !anyToWrite; ++number) {
        const int* flag = SavedTableFlag(number);
        anyToWrite = flag && *flag && IsTableReadWhole(number);
    }
    if (!anyToWrite) return false;
    const auto changed = KnownFilesChangedIn(g_settings.g_fileFolder);
    if (changed.empty()) return false;
    SaveOverWord word = ChangesSeen(changed);
    const std::string records = ChangedTablesText(changed, true);
    WhenFolderLockGoes([changed, again, word, records]() mutable {
        *again = TellFilesChangedSinceRead(changed, kSaveCaption, KeepWorkWay::kSaveOver, records);
        word.given = *again;
        if (*again) SavedTablesOverLeft() = std::move(word);
    });
    return true;
}
}  // namespace

SaveOverWord& SavedTablesOverLeft() {
    static SaveOverWord word;
    return word;
}

bool& TableEditsLeftUnsaved() {
    static bool left = false;
    return left;
}

namespace {
StateResetter g_tableEditsLeftResetter([] { TableEditsLeftUnsaved() = false; });
}  // namespace

TableSaveEnd::~TableSaveEnd() { TableEditsLeftUnsaved() = AnyTableToWrite(false); }

int SaveAllModifiedData() {
    const TableSaveEnd end;
    auto& d = g_store;
    // One save writes each file once, so that its backup holds the state before the user's action:
    // the special subjects, pieces and elective files that the elective generation changes (at the
    // relink or at the rebuild below) are written after it, not before it and again.
    const ScopedDeferredElectiveSave deferElectives;
    const bool rebuildElectives = SeniorHigh() && !d.g_electiveGroups.empty() &&
                                  (d.g_electiveClassesDirty || d.g_electiveGroupsDirty);
    if (g_flags.g_tableStructureChanged == 1) LinkTableReferences();
    int result = 0;
    // Saved again over another program's change on the user's word (said once the lock goes, which
    // may be after this call where a caller holds it), the files looked at again under the lock.
    const auto again = std::make_shared<bool>(g_settings.g_updateSetting == kUpdateOnClose);
    // A word left while no caller holds the folder is of no save that is to take it up.
    if (FolderLockHoldSerial(CurrentPeriodFolder()) == 0) SavedTablesOverLeft() = {};
    while (*again) {
        *again = false;
        const fs::path folder = CurrentPeriodFolder();
        // One hold for every file of the save; where another program works on the folder, nothing
        // is written and the tables stay modified.
        FolderLock lock(folder);
        if (!lock.Held() && !AnyTableToWrite(rebuildElectives)) {
            // Nothing was to be written: nothing is lost, and there is nothing to do again once the
            // other program is done (the program's close ends, as it would have). The holder the
            // start told the user of is not named again.
            if (!FolderLockToldAtStart(lock.Holder()))
                ShowMessage(FolderBusyText(lock.Holder()) + "\n書き込む変更はなかったため、何も書き込んでいません。", kSaveCaption,
                            MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            g_flags.g_curScreen = -1;
            return 0;
        }
        if (!TellFolderBusy(lock, kSaveCaption)) {
            g_flags.g_curScreen = -1;
            return 1;
        }
        ScopedPeriodFolders redirect(folder, true);
        SaveOverUnderThisHold(std::exchange(SavedTablesOverLeft(), {}), folder);
        if (RefuseChangedFolderFiles(rebuildElectives, again)) {
            result = 1;
            continue;
        }
        result = 0;
        const unsigned boxFlags = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
        // The tables written are one set: all of them or none, also where the program is killed on
        // the way (the next start settles it). A table that could not be written gives the set up.
        const TableFlagsKept flagsBefore;
        std::vector<int*> cleared;
        TableSetSave set(folder);
        for (const auto& m : kSaveOrder)
            if (!(rebuildElectives && IsElectiveOutput(m)) && !SaveIfModified(m, boxFlags, cleared)) result = 1;
        if (SeniorHigh() && !d.g_courses.empty()) {
            for (const auto& m : kSeniorSaveOrder)
                if (!SaveIfModified(m, boxFlags, cleared)) result = 1;
        }
        if (rebuildElectives) {
            RegenerateElectiveData();
            for (const auto& m : kSaveOrder)
                if (IsElectiveOutput(m) && !SaveIfModified(m, boxFlags, cleared)) result = 1;
        }
        if (SeniorHigh())
            for (const auto& m : kElectiveSaveOrder)
                if (!SaveIfModified(m, MB_OK, cleared)) result = 1;
        if (result != 0) {
            // The tables written before the one that failed go with it: none is written.
            WhenFolderLockGoes([boxFlags] { ShowMessage(kTablesLeftAsBeforeText, kSaveCaption, boxFlags); });
        } else if (set.Commit() != 0) {
            WhenFolderLockGoes([] { ShowMessage(kTableSetNotWrittenText, kSaveCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL); });
            result = 1;
        }
        // Nothing of a set given up is written: every table stays modified, to be saved again (those
        // the elective generation changed on the way too).
        if (result != 0) {
            flagsBefore.Restore();
            for (int* flag : cleared) *flag = 1;
        }
    }
    g_flags.g_curScreen = -1;
    return result;
}
