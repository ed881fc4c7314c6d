// The grid of one class, teacher or room drawn on the recording context: the texts of every cell
// at its place, the marks of double bookings and special slots, the name forms, the colours, the
// tooltips and the comparison cells.
#include <gtest/gtest.h>

#include "data/host/styled_line.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/overview_map.h"
#include "models/display/display_views.h"
#include "models/display/entity_grid.h"
#include "tests/models/display/display_fixture.h"
#include "tests/support/test_support.h"

using namespace display_test;

namespace {

// The corner of the grid. The first class cell starts six characters to its right (16 + 48 = 64)
// and one line pitch of 17 below it (48 + 17 = 65).
constexpr int kTop = 48, kLeft = 16;

class EntityGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        BuildDisplaySchool();
    }
    void TearDown() override { ResetAllState(); }

    DisplayLayoutRec Layout(int screen) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        // Takes the built-in defaults instead of a template file; five columns and four rows then
        // hold the whole week of the school.
        InitDisplayDefaults(screen, layout, format);
        layout.xx = 5;
        layout.yy = 4;
        return layout;
    }
    RecordingDrawContext dc_;
};

// Class grid (502): day column j at 64 + 72 (j - 1), period row i at 65 + 51 (i - 1), lines 16 apart.
TEST_F(EntityGridTest, ClassGridShowsEachCellsLinesAtItsDayAndPeriod) {
    DisplayEnv env = Env(&dc_);
    const DisplayLayoutRec layout = Layout(502);
    DrawEntityGridHeaders(env, layout, kTop, kLeft, 0);
    DrawClassGridCells(env, 1, kTop, kLeft, layout, 0);
    // A day heading stands three characters into its 72-pixel column (64 + 24 = 88), a period
    // number on the middle line of its three-line row (65 + 17 = 82).
    EXPECT_EQ(TextAt(dc_, 88, kTop), "月");
    EXPECT_EQ(TextAt(dc_, 88 + 4 * 72, kTop), "金");
    EXPECT_EQ(TextAt(dc_, 32, 82), "１");
    EXPECT_EQ(TextAt(dc_, 32, 82 + 3 * 51), "４");
    EXPECT_EQ(TextAt(dc_, 64, 65), "国語");
    EXPECT_EQ(TextAt(dc_, 64, 81), "佐藤");
    EXPECT_EQ(TextAt(dc_, 64, 97), "") << "国語 needs no room";
    EXPECT_EQ(TextAt(dc_, 64 + 2 * 72, 65 + 2 * 51), "体育");
    EXPECT_EQ(TextAt(dc_, 64 + 2 * 72, 81 + 2 * 51), "鈴 /高") << "two teachers side by side";
    EXPECT_EQ(TextAt(dc_, 64 + 3 * 72, 65 + 3 * 51), "音楽");
    EXPECT_EQ(TextAt(dc_, 64 + 3 * 72, 97 + 3 * 51), "音楽室");
    EXPECT_EQ(TextAt(dc_, 64 + 4 * 72, 65), "Ｈ．Ｒ．");
    EXPECT_EQ(TextAt(dc_, 64 + 4 * 72, 81), "佐藤") << "the homeroom teacher of the Ｈ．Ｒ． slot";
    EXPECT_EQ(ColourAt(dc_, 64, 65), HighlightColor(1)) << "score 0: blue";
}

TEST_F(EntityGridTest, SeveralTeachersShowStarsWhenTheFormNamesNone) {
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(502);
    // 体育 on Wednesday 3 is the one lesson with two teachers, so the setting shows there: three
    // blanks and five stars, eight characters in a column of nine.
    layout.gout = 0;
    DrawClassGridCells(env, 2, kTop, kLeft, layout, 0);
    EXPECT_EQ(TextAt(dc_, 64 + 2 * 72, 81 + 2 * 51), "   *****") << "cut to the cell width";
}

TEST_F(EntityGridTest, NameFormsFollowTheAbbreviationSwitches) {
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(502);
    // Monday 1 of class 2 has a subject, a teacher and a room, so this one cell covers all three
    // switches; class 1 has no room there.
    layout.flgl = 1;
    layout.flgt = 1;
    layout.flgr = 1;
    DrawClassGridCells(env, 2, kTop, kLeft, layout, 0);
    EXPECT_EQ(TextAt(dc_, 64, 65), "数");
    EXPECT_EQ(TextAt(dc_, 64, 81), "鈴");
    EXPECT_EQ(TextAt(dc_, 64, 97), "理");
}

// Teacher grid (504, ml 2, two lines: class, then room): day column j at 80 + 80 (j - 1), period
// row i at 65 + 34 (i - 1).
TEST_F(EntityGridTest, TeacherGridMarksADoubleBookingAndShowsSpecialSlotsAndForbiddenSlots) {
    // Has to precede the drawing, which shows this state as ×. Day 5 is at x 80 + 4 * 80 = 400,
    // and the second line of period 4 at y 65 + 3 * 34 + 16 = 183.
    SetTeacherCellState(1, 5, 4, CELL_FORBIDDEN);
    DisplayEnv env = Env(&dc_);
    const DisplayLayoutRec layout = Layout(504);
    DrawTeacherRoomGridCells(env, 1, kTop, kLeft, GRID_TYPE_TEACHER, layout, 0);
    EXPECT_EQ(TextAt(dc_, 80, 65), "１－１");
    EXPECT_EQ(TextAt(dc_, 160, 99), "１－２");
    EXPECT_EQ(TextAt(dc_, 160, 115), "理科室");
    EXPECT_EQ(ColourAt(dc_, 160, 99), HighlightColor(2)) << "score 6: red";
    // Thursday 4 starts at y 65 + 3 * 34 = 167. The mark stands on the second line, where the room
    // would be, and the class line stays blank.
    EXPECT_EQ(TextAt(dc_, 320, 167), "") << "a double booking shows only its mark";
    EXPECT_EQ(TextAt(dc_, 320, 183), " +++++++") << "the mark cut to the cell width";
    EXPECT_EQ(TextAt(dc_, 400, 65), "１－１") << "the Ｈ．Ｒ． slot names the homeroom class";
    EXPECT_EQ(TextAt(dc_, 400, 183), "   ×");
}

TEST_F(EntityGridTest, RoomGridNamesTheTeacherAndTheClassAbbreviation) {
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(506);
    layout.ksu = 3;
    layout.kno3 = 2;
    layout.flgc = 1;
    DrawTeacherRoomGridCells(env, 1, kTop, kLeft, GRID_TYPE_ROOM, layout, 0);
    // Room 1 holds 数学 on Monday 1 and 理科 on Tuesday 2 (lines: subject, teacher, class).
    EXPECT_EQ(TextAt(dc_, 80, 65), "数学");
    EXPECT_EQ(TextAt(dc_, 80, 81), "鈴木");
    EXPECT_EQ(TextAt(dc_, 80, 97), "1-2");
    EXPECT_EQ(TextAt(dc_, 160, 116), "理科");
    EXPECT_EQ(TextAt(dc_, 160, 132), "佐藤");
}

TEST_F(EntityGridTest, TooltipsOfATeachersDoubleBookingListBothPieces) {
    std::vector<CellTooltipRect> tips;
    DisplayEnv env = Env(&dc_);
    env.tooltips = &tips;
    const DisplayLayoutRec layout = Layout(504);
    DrawTeacherRoomGridCells(env, 1, kTop, kLeft, GRID_TYPE_TEACHER, layout, 0);
    const CellTooltipRect* thursday = nullptr;
    for (const auto& tip : tips)
        if (tip.rect.left == 320 && tip.rect.top == 167) thursday = &tip;
    ASSERT_NE(thursday, nullptr);
    EXPECT_EQ(thursday->rect.right, 320 + 10 * 8);
    const std::string text = Utf8(thursday->text);
    // 音楽 of class 1 leads although 英語 was placed first. A find result of 0 ties it to the start of
    // the text, while the second piece only has to follow a blank line somewhere.
    EXPECT_EQ(text.find("科目名\t：音楽\r\n教室名\t：音楽室\r\nクラス名\t：１－１\r\nコマ情報：普通科目"), 0u) << text;
    EXPECT_NE(text.find("\r\n\r\n科目名\t：英語\r\n教室名\t：音楽室\r\nクラス名\t：１－２"), std::string::npos) << text;
}

TEST_F(EntityGridTest, ComparisonDrawsOnlyTheCellsThatDiffer) {
    // The compared grids begin as copies, so just the two cells changed below differ.
    g_grid.g_classGridCompare = g_grid.g_classGrid;
    g_grid.g_teacherGridCompare = g_grid.g_teacherGrid;
    g_grid.g_roomGridCompare = g_grid.g_roomGrid;
    g_grid.g_classGridCompare[std::size_t(SlotIndex(1, 1, 1))] = 0;  // 国語 was not on Monday 1
    g_grid.g_classGridCompare[std::size_t(SlotIndex(1, 1, 2))] = 1;  // but on Monday 2
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(552);
    DrawClassGridDiffCells(env, 1, kTop, kLeft, layout, 0);
    EXPECT_TRUE(Texts(dc_).empty()) << "nothing before a timetable is compared";
    g_periods.g_compareLoaded = 1;
    DrawClassGridDiffCells(env, 1, kTop, kLeft, layout, 0);
    EXPECT_EQ(Texts(dc_), (std::vector<std::string>{"国語", "   ↓", "   ↓", "国語"}));
    EXPECT_EQ(TextAt(dc_, 64, 65), "国語");
    EXPECT_EQ(TextAt(dc_, 64, 116 + 32), "国語") << "Monday 2 shows the compared piece on its third line";
}

TEST_F(EntityGridTest, AComparedTeacherCellIsMarkedDoubleOnlyWhenTheComparedTimetableBooksItTwice) {
    g_grid.g_classGridCompare = g_grid.g_classGrid;
    g_grid.g_teacherGridCompare = g_grid.g_teacherGrid;
    // A teacher cell holds a single row number, so a second booking shows only in the class grids.
    // Clearing class 2 leaves 音楽 alone in the compared timetable, while the current one still has
    // rows 7 and 6 in classes 1 and 2.
    g_grid.g_classGridCompare[std::size_t(SlotIndex(2, 4, 4))] = 0;  // only 音楽 there in the draft
    g_grid.g_teacherGridCompare[std::size_t(SlotIndex(1, 4, 4))] = 7;
    g_grid.g_teacherGrid[std::size_t(SlotIndex(1, 4, 4))] = 6;
    g_periods.g_compareLoaded = 1;
    char subject[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], third[CELL_TEXT_BYTES];
    const DisplayLayoutRec layout = Layout(554);
    FormatTeacherRoomCellTextCompared(1, 4, 4, layout, GRID_TYPE_TEACHER, subject, classText, third, -1, 1);
    EXPECT_EQ(Utf8(TrimmedText(std::string_view(classText, CELL_TEXT_BYTES))), "１－１");
    EXPECT_EQ(TrimmedText(std::string_view(third, CELL_TEXT_BYTES)), Sjis("音楽室"));
    FormatTeacherRoomCellText(1, 4, 4, layout, GRID_TYPE_TEACHER, subject, classText, third, -1, 1);
    EXPECT_EQ(TrimmedText(std::string_view(third, CELL_TEXT_BYTES)), std::string(kDoubleBookingMark).substr(0, 9))
        << "the current timetable books him twice";
}

TEST_F(EntityGridTest, PrintedRoomPeriodsTakeOneLinePerLesson) {
    g_drawing.g_pageOutput = 1;
    DisplayEnv env = Env(&dc_);
    env.printDrawing = true;
    DisplayLayoutRec layout = Layout(506);
    layout.pat = 123;
    // Room 2 is used only on Thursday 4, by two lessons, so periods 1 to 3 take one row each and
    // period 4 takes two.
    EXPECT_EQ(RoomPeriodRows(layout, 2, 0), (std::vector<int>{1, 1, 1, 2}));
    DrawTeacherRoomGridCells(env, 2, kTop, kLeft, GRID_TYPE_ROOM, layout, 0);
    // Thursday (column 4), period 4 starts after three one-line periods: rows 3 and 4 of 16 pixels.
    const int x = 80 + 3 * 80;
    // Printed lines are 16 pixels apart and a row has two. After the heading line and three rows
    // comes 48 + 16 * 7 = 160, and one row later 48 + 16 * 9 = 192.
    EXPECT_EQ(TextAt(dc_, x, kTop + 16 * (3 * 2 + 1)), "音楽");
    EXPECT_EQ(TextAt(dc_, x, kTop + 16 * (4 * 2 + 1)), "英語");
    // The checks above are EXPECT, which do not end the test, so the flag is cleared even when one
    // of them fails.
    g_drawing.g_pageOutput = 0;
}

}  // namespace
