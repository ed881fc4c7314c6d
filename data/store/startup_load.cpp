#include "data/store/startup_load.h"

#include <algorithm>
#include <string_view>

#include "data/files/data_file.h"
#include "data/files/read_files.h"
#include "data/files/file_util.h"
#include "data/files/slot_attribute_file.h"
#include "data/files/folder_lock.h"
#include "data/files/table_set.h"
#include "data/host/message_service.h"
#include "data/master_table.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/import_backup.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {

constexpr char kStartupCaption[] = "時間割作成システム";

// The message of a file that overflowed its table, by the loader's number.
const char* LimitMessage(int number) {
    switch (number) {
    case 2: return "名称データが制限を越えました。";
    case 3: return "科目コードデータが制限を越えました。";
    case 4: return "先生情報が制限を越えました。";
    case 5: return "クラス情報が制限を越えました。";
    case 6: return "教室情報が制限を越えました。";
    case 7: return "科目情報が制限を越えました。";
    case 8: return "特別科目情報が制限を越えました。";
    case 9: return "コマ情報が制限を越えました。";
    case 10: return "学年情報が制限を越えました。";
    case 11: return "校務情報が制限を越えました。";
    case 12: return "会議情報が制限を越えました。";
    case 13: return "属性情報が制限を越えました。";
    case 14: return "作成条件が制限を越えました。";
    case 15: return "行事情報が制限を越えました。";
    case 16: return "教科情報が制限を越えました。";
    case 17: return "コース情報が制限を越えました。";
    case 18: return "生徒情報が制限を越えました。";
    case 19: case 20: return "選択群情報が制限を越えました。";
    default: return nullptr;
    }
}

struct TableSize {
    int records = -1;
    int capacity = -1;
};

// Rows and capacity of the table of a file in the loader's numbering.
TableSize LoadedTableSize(int number) {
    const auto& d = g_store;
    const auto& s = g_settings;
    switch (number) {
    case 2: return {d.g_codeDictCount, s.g_codeDictCapacity};
    case 3: return {d.g_subjectNameCount, s.g_subjectNameCapacity};
    case 4: return {d.g_teacherCount, s.g_teacherCapacity};
    case 5: return {d.g_classCount, s.g_classCapacity};
    case 6: return {d.g_roomCount, s.g_roomCapacity};
    case 7: return {d.g_lessonCount, s.g_lessonCapacity};
    case 8: return {d.g_specialSubjectCount, s.g_specialSubjectCapacity};
    case 9: return {d.g_pieceCount, s.g_pieceCapacity};
    case 10: return {d.g_gradeCount, s.g_gradeCapacity};
    case 11: return {d.g_dutyCount, s.g_dutyCapacity};
    case 12: return {d.g_meetingCount, s.g_meetingCapacity};
    case 14: return {d.g_interSubjectRuleCount, s.g_interSubjectRuleCapacity};
    case 15: return {d.g_eventCount, s.g_eventCapacity};
    case 16: return {d.g_subjectAreaCount, s.g_subjectAreaCapacity};
    case 17: return {d.g_courseCount, s.g_courseCapacity};
    case 18: return {d.g_studentCount, s.g_studentCapacity};
    case 19: return {d.g_electiveClassCount, s.g_electiveClassCapacity};
    case 20: return {d.g_electiveGroupCount, s.g_electiveGroupCapacity};
    default: return {};  // the basic settings and the slot attributes hold no table of rows
    }
}

std::string DatName(const std::string& baseName) { return baseName + ".DAT"; }

// The file name of a number; the slot attributes name both parts when the week has two.
std::string FileNameOf(int number, const std::string& baseName) {
    if (number == 13 && g_settings.g_timetableMode != TT_MODE_WEEKLY)
        return DatName(SlotAttributePartName(baseName, 0)) + " " + DatName(SlotAttributePartName(baseName, 1));
    return DatName(baseName);
}

// What a damaged load left out, in words.
std::string LeftOutText(const DataFileReport& r) {
    std::string text;
    if (r.damagedLines > 0) {
        text += "読めない行 " + std::to_string(r.damagedLines);
        if (r.firstDamagedLine > 0) text += "（" + std::to_string(r.firstDamagedLine) + "行目から）";
    }
    if (r.droppedRecords > 0) {
        if (!text.empty()) text += "、";
        text += "登録されていないコードを含むデータ " + std::to_string(r.droppedRecords);
    }
    if (r.loneCrLines > 0) {
        if (!text.empty()) text += "、";
        text += "改行がCRだけの行 " + std::to_string(r.loneCrLines);
    }
    return text;
}

void ClearAllModifiedFlags() {
    for (int number = 2; number <= 20; ++number) *SavedTableFlag(number) = 0;
    g_settings.g_basicSettingsDirty = 0;
}

// The week shape that the tables are read in: the cycle modes count ten days (eleven with
// alternate Saturdays), and the first week of the two-week modes has a Saturday when Saturdays
// alternate.
void DeriveWeekShape() {
    auto& s = g_settings;
    if (s.g_timetableMode != TT_MODE_WEEKLY) {
        s.g_cycleDays = s.g_cycleDaysCopy = s.g_alternateSaturday == 1 ? 11 : 10;
    } else {
        s.g_cycleDaysCopy = s.g_cycleDays;
    }
    s.g_week1Days = s.g_alternateSaturday == 1 ? 6 : 5;
}

// Every table is allocated for the longest cycle, so that a later switch to a period of another
// week shape finds its rows in place.
int AllocateForLongestCycle() {
    auto& s = g_settings;
    const int days = s.g_cycleDays, daysCopy = s.g_cycleDaysCopy, periods = s.g_periodsPerDay;
    s.g_cycleDays = s.g_cycleDaysCopy = s.g_alternateSaturday == 1 ? 11 : 10;
    int result = InitDataTables();
    s.g_periodsPerDay = periods;
    s.g_cycleDays = days;
    s.g_cycleDaysCopy = daysCopy;
    s.g_slotsPerCycle = days * periods;
    return result;
}

}  // namespace

int LastStartupDataFileNumber(int edition) { return edition == EDITION_SENIOR_HIGH ? 20 : 16; }

int LoadDataFolder(const fs::path& folder, int edition, const DataFileReporter& report) {
    if (ImportCutShort(folder)) return kLoadFolderImportCutShort;
    auto& s = g_settings;
    s.g_edition = edition;
    s.g_dataFolder = s.g_fileFolder = s.g_timetableFolder = folder;
    // Most of the names looked for may be missing: the folder is listed once for all of them.
    const FolderListingScope listing;

    ClearTableLoadMarks();
    // Its result stays in g_tableLoads, where the report reads it.
    static_cast<void>(LoadDataFile(1));
    if (report) report(LastLoadReport(1));
    InitConstantTexts();
    DeriveWeekShape();
    SetSchoolYearCalendar(s.g_schoolYear);
    if (AllocateForLongestCycle() != 0) return -1;
    ClearAllModifiedFlags();

    const int last = LastStartupDataFileNumber(edition);
    for (int number = 2; number <= last; ++number) {
        const int result = LoadDataFile(number);
        if (result < 0 && LimitMessage(number))
            ShowMessage(LimitMessage(number), kStartupCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        if (report) report(LastLoadReport(number));
    }
    return 0;
}

int RecordsNamedElsewhere(int loadNumber) {
    const auto& d = g_store;
    // The lessons and the special subjects are named by the pieces.
    if (loadNumber == 7 || loadNumber == 8) {
        int named = 0;
        for (int i = 0; i < std::min(d.g_pieceCount, int(d.g_pieces.size())); ++i) {
            const PieceRec& piece = d.g_pieces[std::size_t(i)];
            if (!IsPieceContRow(piece.code) && IsSpecialSubjectPiece(piece) == (loadNumber == 8)) ++named;
        }
        return named;
    }
    // The master tables are named by the code dictionary.
    char kind = 0;
    switch (loadNumber) {
    case 4: kind = 'T'; break;
    case 5: kind = 'C'; break;
    case 6: kind = 'R'; break;
    case 10: kind = 'G'; break;
    case 11: kind = 'A'; break;
    case 12: kind = 'M'; break;
    case 16: kind = 'S'; break;
    default: return 0;
    }
    int named = 0;
    for (int i = 0; i < std::min(d.g_codeDictCount, int(d.g_codeDict.size())); ++i) {
        const char* code = d.g_codeDict[std::size_t(i)].code;
        if (code[0] == kind && std::string_view(code + 1, CODE_LEN - 1) != "999999999") ++named;
    }
    return named;
}

bool LoadedAsTheProgramTakesIt(const DataFileReport& r) {
    if (r.backupOnly) return false;
    if (r.result == kLoadRead) return true;
    return r.result == kLoadMissing && r.number >= 2 && RecordsNamedElsewhere(r.number) == 0;
}

std::string DataFileNameOf(int loadNumber) { return FileNameOf(loadNumber, LoadFileBaseName(loadNumber)); }

DataFileReport LastLoadReport(int loadNumber) {
    const int saved = loadNumber == 1 ? 1 : SaveNumberOfLoaded(loadNumber);
    DataFileReport r;
    r.number = loadNumber;
    r.fileName = DataFileNameOf(loadNumber);
    if (saved <= 0) return r;
    const auto& t = g_tableLoads;
    r.result = t.g_loadResults[std::size_t(saved)];
    const LoadTally& tally = t.g_loadTallies[std::size_t(saved)];
    r.damagedLines = tally.damagedLines;
    r.droppedRecords = tally.droppedRecords;
    r.firstDamagedLine = tally.firstDamagedLine;
    r.backupOnly = tally.backupOnly;
    r.loneCrLines = tally.loneCrLines;
    const TableSize size = LoadedTableSize(loadNumber);
    r.records = size.records;
    r.capacity = size.capacity;
    return r;
}

std::string NotReadWholeLine(const DataFileReport& r) {
    std::string why;
    switch (r.result) {
    case kLoadNotDataFile:
        why = r.damagedLines > 0 ? "データの形式が合いません" : "データファイルではありません";
        break;
    case kLoadStopped:
        why = "登録数の制限を越えました";
        break;
    default:
        why = LeftOutText(r);
        break;
    }
    return r.fileName + (why.empty() ? "" : "（" + why + "）");
}

std::string NotReadWholeFilesText(const std::vector<DataFileReport>& reports) {
    std::string unread, partly;
    for (const DataFileReport& r : reports) {
        if (r.number < 1 || r.number > 20 || !IsPartialLoadResult(r.result)) continue;
        (r.result == kLoadNotDataFile ? unread : partly) += std::string("\n").append(NotReadWholeLine(r));
    }
    if (unread.empty() && partly.empty()) return {};
    std::string text;
    if (!unread.empty()) text += "次のデータファイルを読み込めませんでした。" + unread + "\n";
    if (!partly.empty()) text += "次のデータファイルは一部しか読み込めませんでした。" + partly + "\n";
    return text + "読み込めなかった情報は、編集するまでファイルに書き戻しません。";
}

std::vector<int> SavedDataFileNumbers(int edition) {
    std::vector<int> numbers{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20};
    if (edition == EDITION_SENIOR_HIGH) numbers.insert(numbers.end(), {16, 17, 18, 19});
    return numbers;
}

void MarkAllTablesModified() {
    for (int number : SavedDataFileNumbers(g_settings.g_edition)) *SavedTableFlag(number) = 1;
}

int SaveAllDataFiles(const DataFileReporter& report) {
    // Every file is looked at before the first is written: where another program changed one since
    // it was read, nothing is written.
    if (const auto changed = KnownFilesChangedIn(g_settings.g_fileFolder); !changed.empty()) {
        TellFilesChangedSinceRead(changed, g_settings.g_fileFolder.string());
        return 2;
    }
    int first = 0;
    // The tables are one set: all of them written or none (data/files/table_set.h); each is
    // reported once the set is made the folder's or given up.
    const FolderLock lock(g_settings.g_fileFolder);
    if (!lock.Held()) return 2;
    const TableFlagsKept flagsBefore;
    TableSetSave set(g_settings.g_fileFolder);
    std::vector<DataFileReport> reports;
    bool givenUp = false;
    for (int number : SavedDataFileNumbers(g_settings.g_edition)) {
        LastCommitTally() = {};
        int result = SaveDataFile(number);
        if (result != 0 && first == 0) first = result;
        // A table not read whole is left as it is, not written: no failure of the set's.
        if (result != 0 && IsTableReadWhole(number) && !WritingSwitchedOff()) givenUp = true;
        DataFileReport saved{number, FileNameOf(number, SaveFileBaseName(number)), result, -1, -1};
        // A table of two files (the slot attributes of two weeks) is unchanged only when both are.
        saved.unchanged = result == 0 && LastCommitTally().written == 0;
        reports.push_back(saved);
    }
    if (!givenUp && set.Commit() != 0) givenUp = true;
    if (givenUp) {
        if (first == 0) first = 2;
        // Given up: a table that was to be written was not, and stays modified.
        flagsBefore.Restore();
        for (DataFileReport& saved : reports)
            if (saved.result == 0 && !saved.unchanged) saved.result = 2;
    }
    if (report)
        for (const DataFileReport& saved : reports) report(saved);
    return first;
}
