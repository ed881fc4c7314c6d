// The partial fix view's sheet days and its click on a small school: a click fixes a placed piece
// and a second click releases it, week 2 of the variable two-week mode lands on week-2 cells, and
// an empty cell stays empty.
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/creation/partial_fix.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {

class PartialFixTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
};

TEST_F(PartialFixTest, SheetDaysFollowTheWeekAndTheMode) {
    auto& s = g_settings;
    const struct {
        int mode, cycleDays, week1Days, week, first, count;
    } cases[] = {
        {TT_MODE_WEEKLY, 6, 6, 0, 1, 6},   {TT_MODE_CYCLE, 12, 6, 0, 1, 12}, {TT_MODE_VARIABLE, 11, 6, 0, 1, 6},
        {TT_MODE_VARIABLE, 11, 6, 1, 7, 5}, {TT_MODE_VARIABLE, 11, 6, 2, 1, 11}, {TT_MODE_FIXED, 11, 6, 1, 7, 5},
    };
    for (const auto& c : cases) {
        s.g_timetableMode = c.mode;
        s.g_cycleDays = c.cycleDays;
        s.g_week1Days = c.week1Days;
        int first = 0, count = 0;
        PartialFixDays(c.week, first, count);
        EXPECT_EQ(first, c.first) << c.mode << " " << c.week;
        EXPECT_EQ(count, c.count) << c.mode << " " << c.week;
    }
}

TEST_F(PartialFixTest, ClickFixesAndReleasesWeek2CellsInTheVariableMode) {
    SchoolSpec spec;
    spec.mode = TT_MODE_VARIABLE;
    spec.days = 10;
    spec.lessons = {{{1}, {1}, 1, 2}};
    spec.pieces = {{1, 0, {1}}};
    const School school = BuildSchool(spec);
    const int piece = school.pieces[0];
    ASSERT_EQ(PlacePiece(nullptr, piece, 7, 3, EvaluatePlacement(piece, 7, 3), 0), 0);
    const int column = (7 - 6) * 6 + 2;  // day 7 is the second day of week 2, period 3

    EXPECT_EQ(TogglePartialFix(nullptr, 1, 1, column), 1);
    EXPECT_EQ(GetClassCellState(1, 7, 3), CELL_FIXED);
    EXPECT_EQ(TogglePartialFix(nullptr, 1, 1, column), 1);
    EXPECT_GE(GetClassCellState(1, 7, 3), 0);
    EXPECT_EQ(GetClassCellPiece(1, 7, 3), piece);
    // Week 1's sheet reads its own days, where the same column is empty.
    EXPECT_EQ(TogglePartialFix(nullptr, 0, 1, column), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 0);
    EXPECT_EQ(TogglePartialFix(nullptr, 1, 1, 5 * 6), 0);  // beyond the sheet
    EXPECT_EQ(StoreProblems(), "");
}

}  // namespace
