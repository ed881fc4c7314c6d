/*
 * Checks that the tables and grids get their sizes from the capacities in g_settings, then the
 * constant texts and the arithmetic of the week. InitDataTables reads the capacities, the edition
 * and the piece override when it runs, so a test sets them first and afterwards looks at g_store,
 * g_grid and the derived values in g_settings. The week tests set the mode and the days in
 * g_settings directly, because the functions they call read them there.
 */
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "tests/support/test_support.h"

namespace {
// Small capacities keep the test quick; the sizes follow from them all the same.
void SmallCapacities() {
    // The capacities all differ, so a table sized by the wrong one fails the test.
    auto& s = g_settings;
    s.g_teacherCapacity = 30;
    s.g_classCapacity = 12;
    s.g_roomCapacity = 20;
    s.g_studentCapacity = 400;
    s.g_lessonCapacity = 200;
    s.g_specialSubjectCapacity = 50;
    s.g_gradeCapacity = 3;
}
}  // namespace

TEST(TableAllocationTest, EveryTableAtItsCapacity) {
    SmallCapacities();
    g_settings.g_edition = EDITION_SENIOR_HIGH;
    ASSERT_EQ(InitDataTables(), 0);
    const auto& s = g_settings;
    const auto& d = g_store;
    // The grids are sized by 14 days whatever the current cycle is. With 6 periods a day S is 84,
    // and the class grid has 84 * 400 + 1 = 33601 cells.
    const std::size_t S = std::size_t(s.g_periodsPerDay) * 14;
    EXPECT_EQ(d.g_pieces.size(), std::size_t(s.g_classCapacity) * S);
    EXPECT_EQ(d.g_teachers.size(), 30u);
    EXPECT_EQ(d.g_classes.size(), 12u);
    EXPECT_EQ(d.g_rooms.size(), 20u);
    EXPECT_EQ(d.g_lessons.size(), 200u);
    EXPECT_EQ(d.g_lessonsByTeacher.size(), 200u);
    EXPECT_EQ(d.g_codeDict.size(), 2000u);
    EXPECT_EQ(d.g_subjectAreas.size(), 999u);
    EXPECT_EQ(d.g_students.size(), 400u);
    EXPECT_EQ(d.g_electiveGroups.size(), 999u);
    // One day more than the cycle for each class: a cycle of 5 days gives 6 * 12 = 72.
    EXPECT_EQ(d.g_classDayCounts.size(), std::size_t(s.g_cycleDays + 1) * 12);
    // Class grids have one row per student place; the comparison grid one per class.
    EXPECT_EQ(g_grid.g_classGrid.size(), S * 400 + 1);
    EXPECT_EQ(g_grid.g_classGridCompare.size(), S * 12 + 1);
    EXPECT_EQ(g_grid.g_teacherCellState.size(), S * 30 + 1);
    EXPECT_EQ(g_grid.g_roomCellCount.size(), S * 20 + 1);
    EXPECT_EQ(g_grid.g_schoolSlotState.size(), S + 1);
    EXPECT_EQ(d.g_workAreas[0].size(), 51u);  // largest of 12, 30, 20 and 50, plus one
    EXPECT_EQ(d.g_workAreas[12].size(), 12u);
    EXPECT_EQ(d.g_workAreas[13].size(), 410u);
    EXPECT_EQ(d.g_printToolText.size(), 400000u);
    // After the allocation the week shape is that of the current cycle.
    EXPECT_EQ(s.g_slotsPerCycle, s.g_cycleDays * s.g_periodsPerDay);
    // This counts the current cycle only, so it can be less than the size of the piece table: with
    // 5 days of 6 periods it is 360, while the table holds 12 * 84 = 1008.
    EXPECT_EQ(s.g_pieceCapacity, s.g_cycleDays * s.g_periodsPerDay * s.g_classCapacity);
    // Every grade and month is selected for printing.
    for (int v : d.g_workAreas[11]) EXPECT_EQ(v, 1);
    for (int v : d.g_workAreas[12]) EXPECT_EQ(v, 1);
}

TEST(TableAllocationTest, JuniorHighHasNoSeniorHighTablesButStudentSizedClassGrids) {
    SmallCapacities();
    // Has to be set before the allocation, which leaves the senior high tables empty for this
    // edition.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    ASSERT_EQ(InitDataTables(), 0);
    EXPECT_TRUE(g_store.g_courses.empty());
    EXPECT_TRUE(g_store.g_students.empty());
    EXPECT_TRUE(g_store.g_electiveGroups.empty());
    EXPECT_TRUE(g_store.g_electiveClasses.empty());
    EXPECT_EQ(g_grid.g_classGrid.size(), std::size_t(g_settings.g_periodsPerDay) * 14 * 400 + 1);
}

TEST(TableAllocationTest, PieceCountOverrideSizesThePieceTable) {
    SmallCapacities();
    // The count is used because the switch beside it is on. It then replaces the size worked out
    // from classes and periods, for the piece table, the order array and the capacity alike.
    g_settings.g_pieceCapacityOverrideOn = 1;
    g_settings.g_pieceCapacityOverride = 777;
    ASSERT_EQ(InitDataTables(), 0);
    EXPECT_EQ(g_store.g_pieces.size(), 777u);
    EXPECT_EQ(g_grid.g_pieceOrder.size(), 777u);
    EXPECT_EQ(g_settings.g_pieceCapacity, 777);
}

TEST(TableAllocationTest, FailureShowsTheTablesCaptionAndStops) {
    SmallCapacities();
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    // Blocks are counted in the order of allocation, so a table added or moved ahead of the
    // teachers changes which one fails here.
    TestAllocationFaults().failBlock = 7;  // the teacher table
    EXPECT_EQ(InitDataTables(), -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "メモリ不足です");
    EXPECT_EQ(boxes.boxes()[0].caption, "先生情報");
    // A failure undoes nothing: after -1 the tables before the failed one are still there, and
    // that one and those after it are empty.
    EXPECT_FALSE(g_store.g_codeDict.empty());  // allocated before it: kept
    EXPECT_TRUE(g_store.g_teachers.empty());
    EXPECT_TRUE(g_store.g_subjectNames.empty());  // nothing after it
    EXPECT_TRUE(g_grid.g_classGrid.empty());
}

TEST(TableAllocationTest, FreeReleasesEverything) {
    SmallCapacities();
    ASSERT_EQ(InitDataTables(), 0);
    FreeDataTables();
    EXPECT_TRUE(g_store.g_pieces.empty());
    EXPECT_TRUE(g_grid.g_classGrid.empty());
    EXPECT_FALSE(g_store.allocated);
}

TEST(ConstantTextsTest, FixedWidthShiftJisTexts) {
    InitConstantTexts();
    const auto& t = g_texts;
    EXPECT_EQ(t.g_dataFileNames.front(), "KLMCODB0");
    EXPECT_EQ(t.g_dataFileNames.back(), "KLMBAS00");
    EXPECT_EQ(t.g_timetableName, "KLMTIME0");
    EXPECT_EQ(Utf8(t.g_fontFaces[0]), "ＭＳ ゴシック");
    EXPECT_EQ(Utf8(t.g_weekdayNames[6]), "土");
    EXPECT_EQ(Utf8(t.g_periodNumerals[9]), "９");
    // Sizes are in Shift-JIS bytes. The first name has 15 characters and 3 wide spaces of two
    // bytes each, 36 in all, and 4 narrow spaces fill it up to 40.
    for (const auto& name : t.g_conditionNames) EXPECT_EQ(name.size(), 40u);
    EXPECT_EQ(Utf8(t.g_conditionNames[0]), "同時間に同じ先生の授業をしない　　　    ");
    EXPECT_EQ(Utf8(t.g_conditionNames[17]), "｢H.R.｣ ｢道徳｣を担任先生の授業に数える   ");
    // The names checked here are numbered from 1, so entry 0 is left out.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(t.g_attributeNames[std::size_t(i)].size(), 14u);
    EXPECT_EQ(Utf8(t.g_specialSlotNames[1]), "全参ｸﾗﾌﾞ    ");
    EXPECT_EQ(Utf8(t.g_screenTitles[25]), "特別科目設定（詳細）");
    EXPECT_EQ(t.g_screenTitles[26], "");
    EXPECT_EQ(t.g_screenTitles[50], t.g_screenTitles[60]);
}

TEST(WeekShapeTest, CycleDaysOfEveryMode) {
    struct Case {
        int mode, days, alternate, week, expected;
    } cases[] = {
        {TT_MODE_WEEKLY, 6, 0, 0, 6}, {TT_MODE_WEEKLY, 6, 1, 1, 6}, {TT_MODE_CYCLE, 5, 1, 0, 11},
        {TT_MODE_CYCLE, 5, 0, 1, 10}, {TT_MODE_FIXED, 5, 1, 0, 6},  {TT_MODE_FIXED, 5, 1, 1, 5},
        {TT_MODE_VARIABLE, 5, 0, 0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CycleDays(c.mode, c.days, c.alternate, c.week), c.expected);
        // UpdateCycleDays is given only the week and finds the rest in the settings, so all of
        // them are set anew for each case.
        g_settings.g_timetableMode = c.mode;
        g_settings.g_cycleDays = c.days;
        g_settings.g_alternateSaturday = c.alternate;
        g_settings.g_week1Days = DaysPerWeek(c.alternate);
        UpdateCycleDays(c.week);
        EXPECT_EQ(g_settings.g_cycleDaysCopy, c.expected) << c.mode << "/" << c.week;
    }
}

TEST(WeekShapeTest, SelectionArraysAndWeeklyPieceCounts) {
    SmallCapacities();
    ASSERT_EQ(InitDataTables(), 0);
    InitSelectionArray(12, 1);
    // With 1 the entries run in steps of ten: 1, 11, 21 and so on up to 111.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g_store.g_workAreas[12][std::size_t(i)], 10 * i + 1);
    ClearSelectionArray(12);
    for (int v : g_store.g_workAreas[12]) EXPECT_EQ(v, 0);
    // The argument 5 fills in nothing. The array is cleared before this call, since otherwise the
    // values from the first call would still stand.
    InitSelectionArray(12, 5);
    for (int v : g_store.g_workAreas[12]) EXPECT_EQ(v, 0);

    // Entry 0 belongs to piece 1 and holds one count for each week. In fixed mode with a first
    // week of 6 days, day 6 still gets the first count, 3, and day 7 the second, 2. Cycle mode
    // uses the first count even for day 9.
    g_grid.g_pieceRemaining[0] = {3, 2};
    g_settings.g_timetableMode = TT_MODE_FIXED;
    g_settings.g_week1Days = 6;
    EXPECT_EQ(GetWeeklyPieceCount(1, 6), 3);
    EXPECT_EQ(GetWeeklyPieceCount(1, 7), 2);
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    EXPECT_EQ(GetWeeklyPieceCount(1, 9), 3);
}
