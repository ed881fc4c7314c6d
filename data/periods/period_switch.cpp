#include "data/periods/period_switch.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/lessons.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"

namespace {

constexpr char kPeriodLoadCaption[] = "実施期間";

// The tables that a switch reloads lose their modified flags first; the subject areas, elective
// classes and elective groups are not reloaded and keep theirs.
void ClearReloadedDirtyFlags() {
    auto& s = g_store;
    for (int* flag : {&s.g_piecesDirty, &s.g_lessonsDirty, &s.g_codeDictDirty, &s.g_subjectNamesDirty,
                      &s.g_classesDirty, &s.g_teachersDirty, &s.g_roomsDirty, &s.g_specialSubjectsDirty,
                      &s.g_slotAttributesDirty, &s.g_gradesDirty, &s.g_dutiesDirty, &s.g_meetingsDirty,
                      &s.g_rulesDirty, &s.g_eventsDirty, &s.g_coursesDirty, &s.g_studentsDirty})
        *flag = 0;
    TableEditsLeftUnsaved() = false;
}

// Loads the files of the numbers and says, in one message, which of them were not read whole.
void LoadAndReport(std::initializer_list<int> numbers, std::vector<DataFileReport>& reports) {
    for (int number : numbers) {
        static_cast<void>(LoadDataFile(number));  // kept in g_tableLoads, reported below
        reports.push_back(LastLoadReport(number));
    }
}

void ShowNotReadWhole(const std::vector<DataFileReport>& reports) {
    const std::string text = NotReadWholeFilesText(reports);
    if (!text.empty()) ShowMessage(text, kPeriodLoadCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void LoadPeriodDataFiles() {
    std::vector<DataFileReport> reports;
    LoadAndReport({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, reports);
    if (g_settings.g_edition == EDITION_SENIOR_HIGH) {
        auto& s = g_store;
        s.g_courseCount = 0;
        s.g_studentCount = 0;
        s.g_electiveClassCount = 0;
        s.g_electiveGroupCount = 0;
        LoadAndReport({17, 18, 19, 20}, reports);
    }
    ShowNotReadWhole(reports);
}

// In the fixed two-week mode a Saturday period is taught in the week-2 cell it is linked to
// (day x 10 + period); the school cannot use that cell for anything else.
void BlockSaturdayLinkedCells() {
    const auto& s = g_settings;
    for (int p = 1; p <= s.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p) {
        int link = s.g_saturdayLinks[std::size_t(p)];
        if (link == 0) continue;
        int day = link / 10, period = link % 10;
        if (day < 1 || day > s.g_cycleDays || period < 1 || period > s.g_periodsPerDay) continue;
        SetSchoolSlotState(day, period, CELL_UNUSABLE);
    }
}

void ForgetCompareTimetable() {
    g_periods.g_compareLoaded = 0;
    g_periods.g_compareFileName = BlankCompareFileName();
}

}  // namespace

int SwitchPeriod(int n, int dataChangeLevel) {
    auto& p = g_periods;
    if (n < 0 || n >= int(p.g_periodList.size())) return 0;
    const fs::path folder = GetPeriodFolder(n);
    if (n != 0 && folder.empty()) return 0;

    p.g_curPeriod = n;
    const bool workHere = HasWorkTimetable(n);
    NoteWorkCopyAbsent(n);
    g_flags.g_linkState = 2;
    g_flags.g_dataChangeLevel = workHere && dataChangeLevel != 0 ? 3 : dataChangeLevel;
    g_flags.g_timetableUnsaved = 0;
    g_flags.g_workTimetableValid = workHere ? 1 : 0;
    ApplyPeriodWeekShape(p.g_periodList[std::size_t(n)]);
    ClearReloadedDirtyFlags();
    {
        ScopedPeriodFolders folders(folder, true);
        // The period's folder is listed once for every name the loads look for.
        const FolderListingScope listing;
        LoadPeriodDataFiles();
    }
    RefreshPieceKinds();
    SyncOtherNames();
    if (g_settings.g_timetableMode == TT_MODE_FIXED) BlockSaturdayLinkedCells();
    RefreshSlotTables();
    ForgetCompareTimetable();
    return 1;
}

void ReloadPeriodFiles() {
    ScopedPeriodFolders folders(CurrentPeriodFolder(), false);
    std::vector<DataFileReport> reports;
    {
        const FolderListingScope listing;
        LoadAndReport({8, 7, 9, 13}, reports);
    }
    ShowNotReadWhole(reports);
    if (g_flags.g_dataChangeLevel == 0) g_flags.g_dataChangeLevel = 1;
    if (g_settings.g_timetableMode != TT_MODE_VARIABLE) {
        ClearWeek2Shifts();
        // The lessons and special subjects are written without their week-2 changes; a table that
        // was not read whole keeps its file and its flag.
        std::string failed;
        // Not written is a failure too (a temporary file that could not be made), unless writing is
        // switched off.
        for (int number : {7, 8})
            if (IsTableReadWhole(number) && SaveDataFile(number) != 0 && !WritingSwitchedOff())
                failed.append("\n").append(DataFileNameOf(number));
        if (!failed.empty())
            ShowMessage("次のデータファイルに書き込めませんでした。" + failed, kPeriodLoadCaption,
                        MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    }
}

void ApplyPeriodChange(int n) {
    auto& p = g_periods;
    if (n != p.g_curPeriod || n < 0 || n >= int(p.g_periodList.size())) return;
    g_flags.g_dataChangeLevel = 0;
    g_flags.g_timetableUnsaved = 0;
    g_flags.g_linkState = 2;
    g_flags.g_workTimetableValid = 1;
    ApplyPeriodWeekShape(p.g_periodList[std::size_t(n)]);
    ReloadPeriodFiles();
    RefreshPieceKinds();
    SyncOtherNames();
    RefreshSlotTables();
}
