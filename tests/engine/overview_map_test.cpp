/*
 * Checks how the overview map turns class cells into coloured squares. A test builds a small
 * school, places pieces or sets cell states, and has DrawOverviewFrame store the map's edges and
 * week in shared state. That call must come before any cell is drawn, because DrawOverview and
 * DrawOverviewCell take their square sizes from the stored edges. A RecordingDrawContext keeps
 * each drawing call, and the tests compare the recorded rectangles and colours with values worked
 * out by hand or by Square.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/files/condition_file.h"
#include "data/host/draw_context.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"
#include "engine/placement.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {
using Call = RecordingDrawContext::Call;

std::vector<Call> CallsOf(const RecordingDrawContext& dc, const char* op) {
    std::vector<Call> found;
    for (const Call& call : dc.calls)
        if (call.op == op) found.push_back(call);
    return found;
}

// The square of a class, relative day and period in a map of the given cell size.
DrawRect Square(int left, int top, int width, int height, int classRow, int relativeDay, int period) {
    const int periods = g_settings.g_periodsPerDay;
    // A day takes periods + 1 columns, the extra one separating it from the next day, and squares
    // are shifted by half a cell. With six periods, Square(16, 20, 20, 100, 1, 2, 3) starts at x =
    // 16 + (7 + 2) * 20 + 10 = 206 and y = 20 + 50 = 70.
    const int x = left + ((relativeDay - 1) * (periods + 1) + period - 1) * width + width / 2;
    const int y = top + (classRow - 1) * height + height / 2;
    return {x, y, x + width, y + height};
}
}  // namespace

TEST(OverviewMapTest, ColoursOfTheCellStates) {
    const COLORREF orange = RGB(255, 128, 0), blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
    const COLORREF green = RGB(0, 255, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(HighlightColor(0), orange);
    EXPECT_EQ(HighlightColor(1), blue);
    EXPECT_EQ(HighlightColor(2), red);
    struct Case {
        int state;
        COLORREF colour;
    } cases[] = {
        {0, blue},  {1, blue},   {2, orange},  {4, orange},  {5, red},   {98, red},
        {-1, white}, {-2, red},  {-5, red},    {-8, red},    {-9, green}, {-22, green},
        {-90, green}, {99, g_drawing.g_btnFaceColor},
    };
    // With the initial thresholds, scores 0 and 1 are blue, 2 and 4 orange, and 5 and 98 red. The
    // negative values are cell marks with colours of their own, and 99 takes the current button
    // face colour.
    for (const auto& c : cases) EXPECT_EQ(OverviewCellColor(c.state), c.colour) << c.state;
    // The thresholds and the colours are the current ones.
    g_rules.g_consideredThreshold = 3;
    g_rules.g_absoluteThreshold = 4;
    g_screenColors.g_highlightColors[0] = {10, 20, 30};  // green, blue, red
    g_drawing.g_btnFaceColor = RGB(1, 2, 3);
    EXPECT_EQ(OverviewCellColor(2), blue);
    // Score 3 reaches the considered threshold of 3 but not the absolute one of 4, so it takes
    // highlight colour 0. The stored triple 10, 20, 30 is green, blue, red, which gives RGB(30,
    // 10, 20).
    EXPECT_EQ(OverviewCellColor(3), RGB(30, 10, 20));
    EXPECT_EQ(OverviewCellColor(4), red);
    EXPECT_EQ(OverviewCellColor(99), RGB(1, 2, 3));
}

TEST(OverviewMapTest, FrameHasASunkenBorderDayLinesAndGradeLines) {
    SchoolSpec setup;
    setup.classes = 4;
    setup.classesPerGrade = 2;
    BuildSchool(setup);
    RecordingDrawContext dc;
    const PenSpec mine{PS_SOLID, 1, RGB(1, 2, 3)};
    // The day lines, the grade line and the frame are expected in the colour of the pen that was
    // selected beforehand, while the border brings its own grey and white.
    dc.SelectPen(mine);
    dc.calls.clear();
    // 700 wide over 5 days of 7 columns: cells of 20; 280 high over 5 rows: rows of 56.
    DrawOverviewFrame(&dc, 20, 16, 300, 716, 0);
    EXPECT_EQ(g_overviewMap.top, 20);
    EXPECT_EQ(g_overviewMap.left, 16);
    EXPECT_EQ(g_overviewMap.bottom, 300);
    EXPECT_EQ(g_overviewMap.right, 716);

    const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
    std::vector<std::pair<DrawRect, COLORREF>> lines;
    for (const Call& call : CallsOf(dc, "line")) lines.emplace_back(call.rect, call.color);
    // The border lies 4 outside the map, so left 16 gives 12 and right 716 gives 720. The first
    // day line is at 16 + 7 * 20 = 156. The grade line below class 2 is at 20 + 2 * 56 + 28 = 160,
    // the 28 being the half-row shift of the squares.
    const std::vector<std::pair<DrawRect, COLORREF>> expected = {
        {{12, 16, 720, 16}, grey},    {{12, 16, 12, 304}, grey},    {{12, 304, 720, 304}, white},
        {{720, 16, 720, 304}, white}, {{156, 20, 156, 300}, mine.color}, {{296, 20, 296, 300}, mine.color},
        {{436, 20, 436, 300}, mine.color}, {{576, 20, 576, 300}, mine.color}, {{16, 160, 716, 160}, mine.color},
    };
    EXPECT_EQ(lines, expected);
    const auto frames = CallsOf(dc, "frame");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect, (DrawRect{16, 20, 716, 300}));
    EXPECT_EQ(frames[0].color, mine.color);
}

TEST(OverviewMapTest, IntegerRowHeightMayLeaveAStripBelowTheLastRow) {
    SchoolSpec setup;
    setup.classes = 9;
    BuildSchool(setup);
    RecordingDrawContext dc;
    // Nine classes need ten rows, and 105 / 10 is cut to 10, so the frame ends at 100 and not at
    // 105. The last class starts at 80 + 5 and ends at 95.
    DrawOverviewFrame(&dc, 0, 0, 105, 70, 0);  // rows of 10, cells of 2
    const auto frames = CallsOf(dc, "frame");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect, (DrawRect{0, 0, 70, 100}));
    DrawOverviewCell(&dc, 9, 5, 6, 0);
    const auto fills = CallsOf(dc, "fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, Square(0, 0, 2, 10, 9, 5, 6));
    EXPECT_EQ(fills[0].rect.bottom, 95);
}

TEST(OverviewMapTest, DrawOverviewPaintsTheCellsThatShowSomething) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {}}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 2, 3, 0, 0), 0);
    SetClassCellState(2, 1, 1, CELL_FORBIDDEN);
    SetClassCellState(2, 4, 6, CELL_UNDESIRABLE);
    RecordingDrawContext dc;
    // A null context draws nothing but still stores the map's edges, which DrawOverview needs.
    DrawOverviewFrame(nullptr, 20, 16, 320, 716, 0);  // cells of 20, rows of 100
    DrawOverview(&dc, 0);
    std::vector<std::pair<DrawRect, COLORREF>> fills;
    for (const Call& call : CallsOf(dc, "fill")) fills.emplace_back(call.rect, call.color);
    // Squares come class by class. Empty cells without a mark get no fill, so only the placed
    // piece with score 0 and the two marked cells appear.
    const std::vector<std::pair<DrawRect, COLORREF>> expected = {
        {Square(16, 20, 20, 100, 1, 2, 3), RGB(0, 0, 255)},
        {Square(16, 20, 20, 100, 2, 1, 1), RGB(0, 255, 0)},
        {Square(16, 20, 20, 100, 2, 4, 6), RGB(255, 0, 0)},
    };
    EXPECT_EQ(fills, expected);
    EXPECT_TRUE(CallsOf(dc, "line").empty());
}

TEST(OverviewMapTest, WeekTwoOfTheVariableModeIsDrawnInTheColumnsOfWeekOne) {
    SchoolSpec setup;
    setup.mode = TT_MODE_VARIABLE;
    setup.days = 11;
    setup.week1Days = 6;
    setup.lessons = {{{1}, {}}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 8, 2, 0, 0), 0);
    RecordingDrawContext dc;
    DrawOverviewFrame(&dc, 0, 0, 200, 350, 1);  // week 2: 5 days, cells of 10
    dc.calls.clear();
    DrawOverview(&dc, 1);
    // DrawOverviewCell takes the day of the whole cycle. Day 8 is day 2 of week 2, as week 1 has
    // six days, so it lands on the square that DrawOverview has just painted.
    DrawOverviewCell(&dc, 1, 8, 2, 0);
    const auto fills = CallsOf(dc, "fill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].rect, Square(0, 0, 10, 100, 1, 2, 2));
    EXPECT_EQ(fills[1].rect, fills[0].rect);
    // Week 1 is not drawn with week 2.
    dc.calls.clear();
    // Day 2 of week 1 would share a square with day 8, so a second fill here would mean that the
    // weeks were mixed.
    ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 2, 2, 0, 0), 0);
    DrawOverview(&dc, 1);
    EXPECT_EQ(CallsOf(dc, "fill").size(), 1u);
}

TEST(OverviewMapTest, CellsOutsideTheMapAreNotPainted) {
    SchoolSpec setup;
    setup.mode = TT_MODE_FIXED;
    setup.days = 11;
    setup.week1Days = 6;
    setup.classes = 2;
    BuildSchool(setup);
    RecordingDrawContext dc;
    DrawOverviewFrame(nullptr, 0, 0, 300, 420, 0);
    // The map has classes 1 and 2, days 1 to 6 and periods 1 to 6. Each call breaks one of these
    // bounds, except the last, which has no context to draw on.
    DrawOverviewCell(&dc, 0, 1, 1, 0);
    DrawOverviewCell(&dc, 3, 1, 1, 0);
    DrawOverviewCell(&dc, 1, 0, 1, 0);
    DrawOverviewCell(&dc, 1, 1, 7, 0);
    DrawOverviewCell(&dc, 1, 8, 1, 0);  // the linked week-2 cell of the fixed mode
    DrawOverviewCell(nullptr, 1, 1, 1, 0);
    EXPECT_TRUE(dc.calls.empty());
    // Class 2, day 6, period 6 is the last square inside the map, so the bounds must be inclusive.
    DrawOverviewCell(&dc, 2, 6, 6, CELL_FIXED);
    const auto fills = CallsOf(dc, "fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, Square(0, 0, 10, 100, 2, 6, 6));
    EXPECT_EQ(fills[0].color, RGB(255, 255, 255));
}
