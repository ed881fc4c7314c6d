#include "data/store/save_modified.h"

#include <algorithm>
#include <cstring>
#include <string>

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

// Writes a table; a write that fails shows the table's message with the folder as caption and keeps
// the flag for the next try. False when it failed. A table that was not read whole is not written:
// it waits, modified, until the user edits it.
bool SaveReporting(const SaveMessage& m, const std::string& caption, unsigned flags) {
    if (!IsTableReadWhole(m.number)) return true;
    // A write error is reported like a refused write.
    if (SaveDataFile(m.number) == 0) return true;
    ShowMessage(m.text, caption, flags);
    return false;
}

// Saves a table when its modified flag is set, as SaveReporting does.
bool SaveIfModified(const SaveMessage& m, const std::string& caption, unsigned flags) {
    int* flag = SavedTableFlag(m.number);
    if (!flag || !*flag) return true;
    return SaveReporting(m, caption, flags);
}

bool IsGeneratedPiece(const PieceRec& rec) {
    return std::memcmp(rec.code, GENERATED_PIECE_PREFIX, sizeof GENERATED_PIECE_PREFIX - 1) == 0;
}

// True when the save makes the special subjects ("JX") and pieces ("PX") of the elective groups anew.
bool RegeneratesElectiveData() {
    const auto& d = g_store;
    return SeniorHigh() && !d.g_electiveGroups.empty() && (d.g_electiveClassesDirty || d.g_electiveGroupsDirty);
}

// Changed elective groups or their classes: the special subjects and pieces made from them are
// removed and generated again, then the special subjects, the pieces and the elective files are
// written, each once, so that each file's backup holds it as it was before the user's change. The
// timetable in hand keeps the cells of the pieces that are made again under their codes. The
// folders point at the period's folder and go back to the kept ones while the generation runs (it
// writes into the current period's folder itself).
bool RegenerateElectiveData(const fs::path& keptData, const fs::path& keptFile, const fs::path& folder,
                            const std::string& caption) {
    auto& d = g_store;
    g_flags.g_dataChangeLevel = 3;
    const std::vector<PlacedPieceCell> placed = PlacedCellsOf(IsGeneratedPiece);
    RemoveGeneratedElectiveData();
    const int groups = std::clamp(d.g_electiveGroupCount, 0, static_cast<int>(d.g_electiveGroups.size()));
    for (int i = 0; i < groups; ++i) d.g_electiveGroups[std::size_t(i)].generationMark = 0;
    g_settings.g_dataFolder = keptData;
    g_settings.g_fileFolder = keptFile;
    BuildElectiveSpecialSubjects();
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    static_cast<void>(PutPlacedCellsBack(placed));
    // What the generation did not write (no group made anything) is written here.
    bool saved = true;
    for (const auto& m : {kSaveOrder[6], kSaveOrder[7]}) saved = SaveIfModified(m, caption, MB_OK) && saved;
    for (const auto& m : kElectiveSaveOrder) saved = SaveIfModified(m, caption, MB_OK) && saved;
    return saved;
}
}  // namespace

int SaveAllModifiedData() {
    auto& d = g_store;
    if (g_flags.g_tableStructureChanged == 1) {
        // Linking may generate elective subjects and write the elective files; whether the user's
        // changes to the elective tables are still to be saved is decided below, as before.
        const int classesDirty = d.g_electiveClassesDirty;
        const int groupsDirty = d.g_electiveGroupsDirty;
        LinkTableReferences();
        d.g_electiveClassesDirty = classesDirty;
        d.g_electiveGroupsDirty = groupsDirty;
    }
    int result = 0;
    if (g_settings.g_updateSetting == kUpdateOnClose) {
        const fs::path keptData = g_settings.g_dataFolder;
        const fs::path keptFile = g_settings.g_fileFolder;
        const fs::path folder = CurrentPeriodFolder();
        ScopedPeriodFolders redirect(folder, true);
        const std::string caption = folder.string();
        const unsigned boxFlags = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
        // The special subjects and pieces that the elective groups make again are written after it.
        const bool regenerate = RegeneratesElectiveData();
        for (const auto& m : kSaveOrder) {
            if (regenerate && (m.number == kSaveOrder[6].number || m.number == kSaveOrder[7].number)) continue;
            if (!SaveIfModified(m, caption, boxFlags)) result = 1;
        }
        if (SeniorHigh() && !d.g_courses.empty()) {
            for (const auto& m : kSeniorSaveOrder)
                if (!SaveIfModified(m, caption, boxFlags)) result = 1;
        }
        if (regenerate && !RegenerateElectiveData(keptData, keptFile, folder, caption)) result = 1;
    }
    g_flags.g_curScreen = -1;
    return result;
}
