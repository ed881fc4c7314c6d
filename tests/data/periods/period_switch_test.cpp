/*
 * Drives SwitchPeriod and ApplyPeriodChange over a temporary data folder and checks the global
 * settings, tables and flags they leave. The fixture lists three periods: the whole year with its
 * files in the data folder, 04010731 with a folder of its own, and 09010331 without one. The two
 * lesson files differ in hours and week-2 difference, so the lesson in memory tells which folder
 * was read. Folder snapshots taken before an action and compared after it show where nothing may
 * be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/support/test_support.h"

namespace {

// A lesson file of the current layout with one lesson: its hours and week-2 difference.
std::string LessonFile(int hours, int week2Change) {
    char line[128];
    // The numbers are padded to three columns, so 5 and 2 become "  5" and "  2". A later test
    // compares this text byte for byte with the file the program writes back, so it has to follow
    // the writer's layout.
    std::snprintf(line, sizeof line, "L000000001,L000000003,S000000001,  1,T000000001,R000000001,  1,  1,%3d,  0,%3d,  0",
                  hours, week2Change);
    return CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", line});
}

class PeriodSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_schoolYear = 2024;
        g_settings.g_periodsPerDay = 6;
        // Nodes are appended to the global list, so the period numbers 0 to 2 used below hold only
        // if it is empty when a test starts.
        auto& list = g_periods.g_periodList;
        // The last three arguments are the mode, the alternate Saturday flag and the days per
        // week.
        list.push_back(MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 6));
        list.push_back(MakePeriodNode(1, "0401", "0731", TT_MODE_WEEKLY, 1, 5));
        list.push_back(MakePeriodNode(2, "0901", "0331", TT_MODE_FIXED, 1, 5));
        WriteBytes(dir_ / "KLMLESB0.DAT", LessonFile(3, 0));
        WriteBytes(dir_ / "04010731" / "KLMLESB0.DAT", LessonFile(5, 2));
        // 09010331 has no folder.
    }

    // The fallbacks -1 and -99 differ from the values in the lesson files, so an empty table
    // cannot pass for a loaded one.
    int LessonHours() const { return g_store.g_lessonCount > 0 ? g_store.g_lessons[0].hours : -1; }
    int LessonWeek2() const { return g_store.g_lessonCount > 0 ? g_store.g_lessons[0].week2Change : -99; }
    // The lesson's teacher and room are in no table: linked, it carries both error bits.
    bool LessonLinked() const {
        // The error bits are compared as a whole, so a further bit, or one missing, makes this
        // false.
        return g_store.g_lessonCount > 0 && g_store.g_lessons[0].teacherIndex == INDEX_UNKNOWN &&
               g_store.g_lessons[0].errorBits == (LINK_ERR_TEACHER | LINK_ERR_ROOM);
    }

    TempDir dir_;
};

}  // namespace

TEST_F(PeriodSwitchTest, SwitchReloadsThePeriodsFilesAndBackRestoresTheWholeYear) {
    ASSERT_EQ(SwitchPeriod(0), 1);
    ASSERT_EQ(LessonHours(), 3);
    EXPECT_EQ(g_settings.g_cycleDays, 6);
    const auto before = FolderContents(dir_.path());

    // Leftovers of the whole year are planted here to see which of them the switch clears: the
    // teachers flag goes, the subject areas flag stays.
    g_store.g_teachersDirty = 1;
    g_store.g_subjectAreasDirty = 1;
    g_periods.g_compareLoaded = 1;
    std::memcpy(g_periods.g_compareFileName.data(), "KLMTIME3  ", 10);
    g_flags.g_timetableUnsaved = 1;
    ASSERT_EQ(SwitchPeriod(1), 1);
    EXPECT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(LessonHours(), 5) << "the period's own lesson file";
    EXPECT_EQ(LessonWeek2(), 2);
    EXPECT_TRUE(LessonLinked()) << "the reloaded tables are linked";
    EXPECT_EQ(g_settings.g_dataFolder, dir_.path()) << "folders are back on the data folder";
    EXPECT_EQ(g_settings.g_fileFolder, dir_.path());
    EXPECT_EQ(g_settings.g_cycleDays, 5);
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);
    // Five days of six periods give 30 slots.
    EXPECT_EQ(g_settings.g_slotsPerCycle, 30);
    EXPECT_EQ(g_flags.g_linkState, 2);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
    EXPECT_EQ(g_flags.g_timetableUnsaved, 0);
    EXPECT_EQ(g_flags.g_workTimetableValid, 0) << "no working timetable of the period to load";
    EXPECT_EQ(g_periods.g_compareLoaded, 0);
    EXPECT_EQ(std::string(g_periods.g_compareFileName.data(), 10), std::string(10, ' '));
    EXPECT_EQ(g_store.g_teachersDirty, 0) << "reloaded tables lose their flags";
    EXPECT_EQ(g_store.g_subjectAreasDirty, 1) << "subject areas are not reloaded";
    EXPECT_EQ(MainTitleText(), "翠環高等学校 Ver.1 (04/01-07/31)");

    // The second argument is the change level to leave behind. With 0 the level ends at 0, where
    // the call without it ended at 1.
    ASSERT_EQ(SwitchPeriod(0, 0), 1);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(LessonHours(), 3);
    EXPECT_EQ(LessonWeek2(), 0);
    EXPECT_EQ(g_settings.g_cycleDays, 6);
    EXPECT_EQ(g_settings.g_alternateSaturday, 0);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
    EXPECT_EQ(MainTitleText(), "翠環高等学校 Ver.1 通年");
    EXPECT_TRUE(LessonLinked());
    EXPECT_EQ(FolderContents(dir_.path()), before) << "a switch writes nothing";
}

// Each period has its own working timetable loaded again: the whole year the one opened at start, a
// period the TEMP9999 of its own folder; a period without one brings no other period's in.
TEST_F(PeriodSwitchTest, OnlyAPeriodsOwnWorkingTimetableIsLoadedAgain) {
    RecordWorkTimetable(0, dir_.path(), "JIKAN");
    struct Case {
        // Validity follows from the period alone. Level 1 rises to 3 when a working timetable is
        // loaded and stays 1 when there is none; level 0 stays 0 either way.
        int period, level, valid, levelAfter;
    } cases[] = {{1, 1, 0, 1}, {0, 1, 1, 3}, {0, 0, 1, 0}, {1, 0, 0, 0}};
    // The last case enters period 1 from the whole year, whose timetable was valid, so a flag
    // carried over from it would be caught.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period * 10 + c.level);
        ASSERT_EQ(SwitchPeriod(c.period, c.level), 1);
        EXPECT_EQ(g_flags.g_workTimetableValid, c.valid);
        EXPECT_EQ(g_flags.g_dataChangeLevel, c.levelAfter);
    }
    // Period 1 is already the current one. Switching to it again still looks into its folder and
    // finds the new file.
    WriteBytes(dir_ / "04010731" / "TEMP9999.KLM", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    ASSERT_EQ(SwitchPeriod(1), 1);
    EXPECT_EQ(g_flags.g_workTimetableValid, 1) << "the period's work of an earlier run";
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    const WorkTimetableFile work = WorkTimetableOf(1);
    EXPECT_EQ(work.folder, dir_ / "04010731");
    EXPECT_EQ(work.name, "TEMP9999");
    EXPECT_EQ(WorkTimetableOf(0).name, "JIKAN") << "the whole year keeps its own";
}

// A period's TEMP9999.KLM missing beside its backup (a save cut between its renames) is its work,
// as every reader reads the pair from the backup then; nothing is brought back by looking.
TEST_F(PeriodSwitchTest, APeriodsWorkingTimetableMissingBesideItsBackupIsTheWorkOfThePeriod) {
    WriteBytes(dir_ / "04010731" / "TEMP9999.BAK", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    const auto before = FolderContents(dir_.path());
    EXPECT_TRUE(HasWorkTimetable(1));
    ASSERT_EQ(SwitchPeriod(1), 1);
    EXPECT_EQ(g_flags.g_workTimetableValid, 1);
    // The name carries no extension, so it is the same whether the .KLM or the .BAK holds the
    // bytes.
    EXPECT_EQ(WorkTimetableOf(1).name, "TEMP9999");
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

TEST_F(PeriodSwitchTest, SwitchToAPeriodWithoutFolderEmptiesTablesAndCreatesNothing) {
    ASSERT_EQ(SwitchPeriod(0), 1);
    const auto before = FolderContents(dir_.path());
    ASSERT_EQ(SwitchPeriod(2), 1);
    // The whole year's lesson was loaded just before and must not remain as if it belonged to this
    // period.
    EXPECT_EQ(g_store.g_lessonCount, 0);
    // A two-week mode has ten days, and the alternate Saturday adds one: 11.
    EXPECT_EQ(g_settings.g_cycleDays, 11);
    EXPECT_FALSE(fs::exists(dir_ / "09010331"));
    ASSERT_EQ(SwitchPeriod(0), 1);
    EXPECT_EQ(LessonHours(), 3);
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

TEST_F(PeriodSwitchTest, SwitchRefusesNoneOutOfRangeAndDamagedNodes) {
    ASSERT_EQ(SwitchPeriod(0), 1);
    // A switch that goes through leaves 2 here, so the value 1 shows whether a refused one got as
    // far as linking.
    g_flags.g_linkState = 1;
    // A period's folder is named by its dates, so these four bytes would become part of a path.
    // The switch must refuse the node before anything changes.
    std::memcpy(g_periods.g_periodList[2].start, "..\\.", 4);
    // -1 and 3 lie outside the list of three; 2 is in range but damaged.
    for (int n : {-1, 3, 2}) {
        EXPECT_EQ(SwitchPeriod(n), 0) << n;
        EXPECT_EQ(g_periods.g_curPeriod, 0);
        EXPECT_EQ(g_flags.g_linkState, 1);
        EXPECT_EQ(LessonHours(), 3);
    }
}

// The links are set before the switch, because the cells are blocked as part of it. An entry is
// the day times ten plus the period: 72 is day 7, period 2.
TEST_F(PeriodSwitchTest, FixedModeBlocksTheWeek2CellsLinkedToSaturday) {
    g_settings.g_saturdayLinks[1] = 72;  // Saturday period 1 is taught on day 7, period 2
    g_settings.g_saturdayLinks[2] = 19;  // period 9 lies outside the day: ignored
    ASSERT_EQ(SwitchPeriod(2), 1);
    EXPECT_EQ(GetSchoolSlotState(7, 2), CELL_UNUSABLE);
    // Ignoring the entry 19 also means that no other cell of day 1 takes its place: period 6, the
    // last of the day, stays free.
    EXPECT_EQ(GetSchoolSlotState(1, 6), CELL_FREE);
    EXPECT_EQ(GetSchoolSlotState(7, 1), CELL_FREE);
}

TEST_F(PeriodSwitchTest, WeekShapeChangeClearsWeek2DifferencesIntoThePeriodFolderOnly) {
    // The switch alone keeps the difference of 2, even in weekly mode; it is ApplyPeriodChange
    // that clears it.
    ASSERT_EQ(SwitchPeriod(1), 1);
    const std::string wholeYear = ReadBytes(dir_ / "KLMLESB0.DAT");
    g_flags.g_dataChangeLevel = 3;
    ApplyPeriodChange(0);  // not the current period: nothing happens
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    EXPECT_EQ(LessonWeek2(), 2);

    g_periods.g_periodList[1].daysPerWeek = 6;
    // With the bits cleared, LessonLinked can be true again only if the tables are linked anew.
    g_store.g_lessons[0].errorBits = 0;
    ApplyPeriodChange(1);
    EXPECT_TRUE(LessonLinked()) << "the reloaded tables are linked";
    EXPECT_EQ(g_settings.g_cycleDays, 6);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
    EXPECT_EQ(g_flags.g_linkState, 2);
    EXPECT_EQ(LessonWeek2(), 0);
    EXPECT_EQ(g_store.g_lessonsDirty, 0) << "written back at once";
    // The hours stay 5 and only the difference goes from 2 to 0.
    EXPECT_EQ(ReadBytes(dir_ / "04010731" / "KLMLESB0.DAT"), LessonFile(5, 0));
    EXPECT_EQ(ReadBytes(dir_ / "KLMLESB0.DAT"), wholeYear);
    EXPECT_EQ(g_settings.g_fileFolder, dir_.path());
}

TEST_F(PeriodSwitchTest, VariableModeKeepsWeek2Differences) {
    // The mode is changed before the switch, so the period is already loaded as a variable one
    // when the change is applied.
    g_periods.g_periodList[1].timetableMode = TT_MODE_VARIABLE;
    ASSERT_EQ(SwitchPeriod(1), 1);
    const auto before = FolderContents(dir_.path());
    ApplyPeriodChange(1);
    EXPECT_EQ(LessonWeek2(), 2);
    EXPECT_EQ(FolderContents(dir_.path()), before);
}
