// The creation screen's commands on a small school: the counters shown follow the cells, fixing
// and initialising act on the days of the chosen week and leave the store consistent, and the
// working timetable written at the close reloads to the same grids.
#include <gtest/gtest.h>

#include <vector>

#include "data/files/condition_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_fixing.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/creation/creation_commands.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/creation/counter_recount.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

// Runs the creation commands against the global store: each test builds a small school, places
// pieces at chosen cells, calls a fix, release, initialise or save command, and checks the cells
// and flags it leaves. CountersShown is compared with RecountCounters, which counts the cells
// independently, and StoreProblems must return an empty text. The state is global, so it is reset
// before and after each test, and the changed flag is set to a known value before a command whose
// effect on it is checked.
class CreationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Two classes of one grade: a three-hour lesson of teacher 1 in both, a two-hour lesson of
    // teacher 2 in class 2; in the variable two-week mode when asked.
    School Build(int mode = TT_MODE_WEEKLY) {
        SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 2;
        spec.rooms = 2;
        spec.mode = mode;
        if (mode == TT_MODE_VARIABLE) spec.days = 10;
        spec.lessons = {{{1}, {1}, 1, 3}, {{2}, {2}, 1, 2}};
        // A piece gives its lesson first and its classes last: lesson 1 becomes pieces[0] in class
        // 1 and pieces[1] in class 2, and lesson 2 becomes pieces[2] in class 2.
        spec.pieces = {{1, 0, {1}}, {1, 0, {2}}, {2, 0, {2}}};
        return BuildSchool(spec);
    }

    // Scores the cell first, because PlacePiece is handed that score, and stops on a negative one.
    // A failed ASSERT leaves only this helper, so the calling test runs on without the piece.
    void Place(int piece, int day, int period) {
        const int score = EvaluatePlacement(piece, day, period);
        ASSERT_GE(score, 0) << piece << " " << day << " " << period;
        ASSERT_EQ(PlacePiece(nullptr, piece, day, period, score, 0), 0);
    }
};

TEST_F(CreationCommandsTest, WeekChoiceCoversItsDays) {
    auto& s = g_settings;
    const struct {
        // The choice narrows the days only in the variable mode. With 11 days and 6 in week 1, the
        // second week is 7 to 11; the fixed and cycle rows get all 10 days whichever week is
        // chosen.
        int mode, cycleDays, week1Days, choice, first, last;
    } cases[] = {
        {TT_MODE_WEEKLY, 6, 6, WEEK_CHOICE_FIRST, 1, 6},     {TT_MODE_FIXED, 10, 5, WEEK_CHOICE_FIRST, 1, 10},
        {TT_MODE_VARIABLE, 10, 5, WEEK_CHOICE_FIRST, 1, 5},  {TT_MODE_VARIABLE, 11, 6, WEEK_CHOICE_SECOND, 7, 11},
        {TT_MODE_VARIABLE, 11, 6, WEEK_CHOICE_BOTH, 1, 11},  {TT_MODE_CYCLE, 10, 5, WEEK_CHOICE_SECOND, 1, 10},
    };
    for (const auto& c : cases) {
        s.g_timetableMode = c.mode;
        s.g_cycleDays = c.cycleDays;
        s.g_week1Days = c.week1Days;
        int first = 0, last = 0;
        WeekChoiceDays(c.choice, first, last);
        EXPECT_EQ(first, c.first) << c.mode << " " << c.choice;
        EXPECT_EQ(last, c.last) << c.mode << " " << c.choice;
    }
}

TEST_F(CreationCommandsTest, FixAllMarksTheTimetableChangedAndTheCountersFollowTheCells) {
    const School school = Build();
    Place(school.pieces[0], 1, 1);
    Place(school.pieces[1], 2, 1);
    Place(school.pieces[2], 1, 2);
    SetSchoolSlotState(3, 6, CELL_UNUSABLE);
    RebuildTimetable(nullptr);
    // Cleared after the placing and the rebuild, so that a 1 below can only come from
    // FixAllPieces.
    g_placement.g_timetableModified = 0;

    EXPECT_EQ(FixAllPieces(WEEK_CHOICE_FIRST), 3);
    // The fixes must reach TEMP9999 at the close, or the next reload loses them.
    EXPECT_EQ(g_placement.g_timetableModified, 1);
    EXPECT_EQ(GetClassCellState(1, 1, 1), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(2, 1, 2), CELL_FIXED);
    EXPECT_EQ(CountersShown(), RecountCounters(0));
    // The literal numbers add what the comparison above cannot show: both counts could agree while
    // nothing was fixed. Three single-class pieces give three fixed cells and leave none in the
    // clean column.
    EXPECT_EQ(CountersShown()[0][SHOWN_FIXED], 3);
    EXPECT_EQ(CountersShown()[0][SHOWN_CLEAN], 0);
    EXPECT_EQ(StoreProblems(), "");

    // Fixing again changes nothing and marks nothing.
    g_placement.g_timetableModified = 0;
    EXPECT_EQ(FixAllPieces(WEEK_CHOICE_FIRST), 0);
    EXPECT_EQ(g_placement.g_timetableModified, 0);

    // A rebuild keeps them fixed; releasing scores them again where they stand.
    RebuildTimetable(nullptr);
    EXPECT_EQ(GetClassCellState(1, 1, 1), CELL_FIXED);
    // Releases the same three that were fixed, and the cell goes from CELL_FIXED back to a score
    // of 0 or more.
    EXPECT_EQ(ReleaseAllFixedPieces(nullptr, WEEK_CHOICE_FIRST), 3);
    EXPECT_GE(GetClassCellState(1, 1, 1), 0);
    EXPECT_EQ(CountersShown(), RecountCounters(0));
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(CreationCommandsTest, FixAndInitialiseActOnTheChosenWeekOfTheVariableMode) {
    const School school = Build(TT_MODE_VARIABLE);
    Place(school.pieces[0], 1, 1);
    // The same piece stands in both weeks, on day 1 and day 7, so a command that ignored the week
    // choice would change the day 1 cell too.
    Place(school.pieces[0], 7, 1);
    Place(school.pieces[2], 8, 3);
    // Week indexes start at 0 here, so 1 is the second week. CountersShown takes no week argument,
    // and its result is compared with RecountCounters(1).
    g_engine.g_targetWeek = 1;
    EXPECT_EQ(FixAllPieces(WEEK_CHOICE_SECOND), 2);
    EXPECT_GE(GetClassCellState(1, 1, 1), 0) << "week 1 is left alone";
    EXPECT_EQ(GetClassCellState(1, 7, 1), CELL_FIXED);
    EXPECT_EQ(CountersShown(), RecountCounters(1));

    // 確定コマ以外初期化 of both weeks keeps the fixed cells of week 2 and empties the rest.
    g_placement.g_timetableModified = 0;
    // Of the three placements, those on days 7 and 8 are fixed, so only the one on day 1 is taken
    // out and the result is 1.
    EXPECT_EQ(InitialisePieces(nullptr, WEEK_CHOICE_BOTH, INITIALISE_KEEP_FIXED), 1);
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellPiece(1, 7, 1), school.pieces[0]);
    EXPECT_EQ(GetClassCellPiece(2, 8, 3), school.pieces[2]);
    EXPECT_EQ(g_placement.g_timetableModified, 1);
    EXPECT_EQ(StoreProblems(), "");

    // 全コマ初期化 of week 2 empties its fixed cells too, and counts the units to place again.
    g_placement.g_timetableModified = 0;
    EXPECT_EQ(InitialisePieces(nullptr, WEEK_CHOICE_SECOND, INITIALISE_ALL), 2);
    EXPECT_EQ(GetClassCellPiece(1, 7, 1), 0);
    EXPECT_EQ(g_placement.g_timetableModified, 1) << "an emptied week must be written at the close";
    EXPECT_EQ(CountersShown(), RecountCounters(1));
    // Adds the fixed column of both counter groups, so a fixed cell left in either one fails the
    // test.
    EXPECT_EQ(CountersShown()[0][SHOWN_FIXED] + CountersShown()[1][SHOWN_FIXED], 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(CreationCommandsTest, InitialiseKeepsSlotCodesAndFixedCells) {
    const School school = Build();
    Place(school.pieces[0], 1, 1);
    Place(school.pieces[0], 2, 1);
    Place(school.pieces[2], 3, 1);
    ASSERT_EQ(ToggleCellFixed(nullptr, 1, 2, 1), 1);
    // A class cell's state can hold a slot code as well as a score or CELL_FIXED. This cell has a
    // code but no piece, so initialising must not clear it along with the emptied cells.
    SetOwnSlotAttribute(GRID_CLASS, 1, 4, 4, SLOT_HR);
    // Three placements less the fixed one on day 2 gives 2. The INITIALISE_ALL call further down
    // then finds only that fixed one left and returns 1.
    EXPECT_EQ(InitialisePieces(nullptr, WEEK_CHOICE_FIRST, INITIALISE_KEEP_FIXED), 2);
    EXPECT_EQ(GetClassCellPiece(1, 2, 1), school.pieces[0]);
    EXPECT_EQ(GetClassCellState(1, 2, 1), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(1, 4, 4), SLOT_HR);
    EXPECT_EQ(GetClassCellPiece(2, 3, 1), 0);
    EXPECT_EQ(CountersShown(), RecountCounters(0));

    EXPECT_EQ(InitialisePieces(nullptr, WEEK_CHOICE_FIRST, INITIALISE_ALL), 1);
    EXPECT_EQ(GetClassCellPiece(1, 2, 1), 0);
    EXPECT_EQ(GetClassCellState(1, 4, 4), SLOT_HR) << "slot codes stay";
    EXPECT_EQ(CountersShown(), RecountCounters(0));
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(CreationCommandsTest, TheCloseWritesTheWorkingTimetableWhichReloadsToTheSameGrids) {
    for (const int mode : {TT_MODE_WEEKLY, TT_MODE_VARIABLE}) {
        TempDir dir;
        const School school = Build(mode);
        g_settings.g_timetableFolder = dir.path();
        Place(school.pieces[0], 1, 1);
        Place(school.pieces[1], 2, 2);
        // Day 9 is in the second week, so the variable mode has a piece to carry through its
        // second file.
        Place(school.pieces[2], mode == TT_MODE_VARIABLE ? 9 : 4, 3);
        ASSERT_EQ(ToggleCellFixed(nullptr, 2, 2, 2), 1);
        // These are copies, not references: the store's own grids are cleared and loaded again
        // before the comparison.
        const ZeroedVector<int> grid = g_grid.g_classGrid, states = g_grid.g_classCellState;

        g_placement.g_timetableModified = 0;
        // With the changed flag at 0 the save still returns 0, so success does not mean that a
        // file was written.
        EXPECT_EQ(SaveWorkTimetable(), 0);
        EXPECT_FALSE(fs::exists(dir / "TEMP9999.KLM")) << "nothing changed, nothing written";

        g_placement.g_timetableModified = 1;
        EXPECT_EQ(SaveWorkTimetable(), 0);
        EXPECT_EQ(g_placement.g_timetableModified, 0);
        EXPECT_EQ(g_flags.g_workTimetableValid, 1);
        ASSERT_TRUE(fs::exists(dir / "TEMP9999.KLM"));
        // The second file belongs to the variable mode alone; the weekly mode must not leave one
        // behind.
        EXPECT_EQ(fs::exists(dir / "TEMP9999.KL2"), mode == TT_MODE_VARIABLE);

        // Cells left in place would match the copies without having been read back, so the
        // timetable is cleared and the remaining units recounted before the load.
        ClearTimetableWeek(2);
        RecountRemaining();
        ASSERT_EQ(LoadTimetableFiles(dir.path(), kWorkTimetableName, 0), 0);
        RebuildTimetable(nullptr);
        EXPECT_EQ(g_grid.g_classGrid, grid) << mode;
        EXPECT_EQ(g_grid.g_classCellState, states) << mode;

        // A folder that cannot take the file: the store stays marked changed.
        g_placement.g_timetableModified = 1;
        // This folder was never created inside the temporary one, so the write fails. Keeping the
        // flag at 1 lets a later save try again.
        g_settings.g_timetableFolder = dir / "gone";
        EXPECT_NE(SaveWorkTimetable(), 0);
        EXPECT_EQ(g_placement.g_timetableModified, 1);
        // SetUp and TearDown run once for the whole test, so the loop itself must reset the state
        // before the next mode is built.
        ResetAllState();
    }
}

}  // namespace
