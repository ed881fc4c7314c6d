/*
 * Exercises the timetable store through placing, erasing, fixing, re-evaluating and conflict
 * solving. EvaluatePlacement scores a spot and leaves its reasons in g_violationFlags; PlacePiece
 * then writes score and flags into the class cells and updates teacher and room cells and
 * counters, and RemovePiece undoes this. Tests that call PlacePiece directly and look at flags or
 * scores therefore set g_violationFlags themselves first. Refused operations are checked by
 * comparing a Snapshot taken before with one taken after, and successful ones by StoreProblems,
 * which returns an empty text when it finds nothing inconsistent. The last test repeats that check
 * after random steps in three timetable modes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "data/files/condition_file.h"
#include "data/host/draw_context.h"
#include "data/host/styled_line.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_fixing.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/store_verifier.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {
// Column 0 of a counter group holds the class periods still to be placed, and the week index
// starts at 0. The tests below find placed cells in columns 1 to 3 by their score: 0 in column 1,
// 3 in column 2 and 6 in column 3.
int Unplaced(int group, int week) { return g_pieceState.g_creationCounters[std::size_t(group)][0][std::size_t(week)]; }
int Column(int group, int column, int week) {
    return g_pieceState.g_creationCounters[std::size_t(group)][std::size_t(column)][std::size_t(week)];
}

// Places with the piece's evaluation, as the drivers do.
int PlaceEvaluated(int piece, int day, int period) {
    // A negative score means the spot is refused, so nothing is written. Otherwise PlacePiece must
    // follow at once, because it stores the g_violationFlags that this evaluation has just set.
    const int score = EvaluatePlacement(piece, day, period);
    return score < 0 ? -1 : PlacePiece(nullptr, piece, day, period, score, 0);
}

// The fixed two-week mode with alternate Saturdays: week 1 days 1 to 6, week 2 days 7 to 11; the
// week-2 cells that Saturday periods are linked to are unusable in the school grid.
SchoolSpec FixedModeSetup() {
    SchoolSpec setup;
    setup.mode = TT_MODE_FIXED;
    setup.days = 11;
    setup.week1Days = 6;
    return setup;
}
void LinkSaturday(int period, int link) {
    // A link packs a week-2 cell as day * 10 + period, so 84 means day 8, period 4. The slot's
    // state goes into the school grid first, and the rebuild then carries it into the class cells.
    g_settings.g_saturdayLinks[std::size_t(period)] = link;
    SetSchoolSlotState(link / 10, link % 10, CELL_UNUSABLE);
    RebuildDerivedSlotTables();
}

// Stands in for a screen that shows class cells. It notes each repaint request as class, day,
// period and state, so a test can compare both the cells and their order.
class RecordingView : public IClassCellView {
public:
    int RedrawClassCellIfVisible(int classRow, int day, int period, int state, IDrawContext*) override {
        cells.emplace_back(classRow, day, period, state);
        return 0;
    }
    std::vector<std::tuple<int, int, int, int>> cells;
};

// RememberTakenStart is a free function with no object to write to, so the reported periods are
// gathered here. The vector outlives a single test and has to be cleared before each use.
std::vector<int> g_takenStarts;
void RememberTakenStart(IDrawContext*, int period) { g_takenStarts.push_back(period); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing and erasing

TEST(PlacementTest, PlacingWithNothingLeftThisWeekChangesNothing) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PieceAt(piece).kind, PIECE_KIND_SINGLE);
    // The lesson has one period a week, so this placement uses up everything the piece has left.
    ASSERT_EQ(PlaceEvaluated(piece, 1, 1), 0);
    const StoreSnapshot before = Snapshot();
    EXPECT_EQ(EvaluatePlacement(piece, 2, 1), -1);
    // The writers check the remaining count themselves and do not rely on the caller having
    // evaluated first. Even CELL_FIXED, which carries no score, does not get round the count.
    EXPECT_EQ(PlacePiece(nullptr, piece, 2, 1, 0, 0), -1);
    EXPECT_EQ(WritePieceCells(nullptr, piece, 2, 1, CELL_FIXED, 0), -1);
    EXPECT_TRUE(Snapshot() == before);
}

TEST(PlacementTest, WriteAndEraseKeepEveryGridAndCounter) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.teachers = 2;
    setup.rooms = 2;
    // Two teachers, two rooms, blocks of 2 and 4 periods a week. Shared by two classes, that makes
    // 4 * 2 = 8 class periods to place, in two blocks.
    setup.lessons = {{{1, 2}, {1, 2}, 2, 4}};
    setup.pieces = {{1, 0, {1, 2}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PieceAt(piece).kind, PIECE_KIND_TEAM_BLOCK + PIECE_KIND_SHARED_OFFSET);
    EXPECT_EQ(Unplaced(COUNTER_GROUP_SPECIAL, 0), 8);
    // PlacePiece copies these flags into each class cell it writes, so they are set to a known
    // value here.
    g_conditions.g_violationFlags = COND_CLASS_BALANCE;
    ASSERT_EQ(PlacePiece(nullptr, piece, 2, 4, 3, 0), 0);
    EXPECT_EQ(g_placement.g_timetableModified, 1);
    for (int c : {1, 2})
        for (int p : {4, 5}) {
            EXPECT_EQ(GetClassCellPiece(c, 2, p), piece);
            EXPECT_EQ(GetClassCellState(c, 2, p), 3);
            EXPECT_EQ(GetClassCellFlags(c, 2, p), COND_CLASS_BALANCE);
        }
    for (int row : {1, 2})
        for (int p : {4, 5}) {
            EXPECT_EQ(GetTeacherCellCount(row, 2, p), 1);
            EXPECT_EQ(GetRoomCellCount(row, 2, p), 1);
        }
    // One block covers 2 periods in 2 classes, so 4 of the 8 class periods leave column 0 and
    // appear in column 2, where score 3 belongs. The remaining count is in blocks and falls from 2
    // to 1.
    EXPECT_EQ(Unplaced(COUNTER_GROUP_SPECIAL, 0), 4);
    EXPECT_EQ(Column(COUNTER_GROUP_SPECIAL, 2, 0), 4);  // △
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(piece - 1)][0], 1);
    EXPECT_EQ(StoreProblems(), "");

    g_placement.g_timetableModified = 0;
    // Period 5 is the second period of the block at 4 and 5. The eraser has to find the start
    // itself and clear both periods in both classes.
    EXPECT_EQ(RemovePiece(nullptr, piece, 2, 5, 0), 0);
    EXPECT_EQ(g_placement.g_timetableModified, 1);
    for (int c : {1, 2})
        for (int p : {4, 5}) {
            EXPECT_EQ(GetClassCellPiece(c, 2, p), 0);
            EXPECT_EQ(GetClassCellState(c, 2, p), 0);
            EXPECT_EQ(GetClassCellFlags(c, 2, p), 0);
        }
    EXPECT_EQ(Unplaced(COUNTER_GROUP_SPECIAL, 0), 8);
    EXPECT_EQ(Column(COUNTER_GROUP_SPECIAL, 2, 0), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, RemovingByTheLastPeriodEmptiesTheWholeBlock) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}, 3, 6}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PlaceEvaluated(piece, 1, 2), 0);
    // The block stands at periods 2 to 4 and is named by its last one. Clearing forward from the
    // named period would leave 2 and 3 behind.
    EXPECT_EQ(RemovePiece(nullptr, piece, 1, 4, 0), 0);
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(GetClassCellPiece(1, 1, p), 0) << p;
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, BackToBackBlocksOfOnePieceAreRemovedApart) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}, 3, 6}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PlacePiece(nullptr, piece, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, piece, 1, 4, 0, 0), 0);
    // All six periods hold the same piece number, so a change of number cannot show where a block
    // begins. The block length decides: blocks of 3 start at 1 and 4, so period 5 belongs to 4 and
    // period 3 to 1.
    EXPECT_EQ(FindBlockStart(1, 1, 5), 4);
    EXPECT_EQ(FindBlockStart(1, 1, 3), 1);
    EXPECT_EQ(RemovePiece(nullptr, piece, 1, 5, 0), 0);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(GetClassCellPiece(1, 1, p), piece) << p;
    for (int p = 4; p <= 6; ++p) EXPECT_EQ(GetClassCellPiece(1, 1, p), 0) << p;
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, NoWriteOutsideThePiecesCells) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.teachers = 2;
    setup.lessons = {{{1}, {}, 2, 4}, {{2}, {}}};
    setup.pieces = {{1, 0, {1, 2}}, {2, 0, {2}}};
    School school = BuildSchool(setup);
    const int block = school.pieces[0], single = school.pieces[1];
    // The single lesson takes period 3 of class 2, the second class of the block, while class 1
    // stays free.
    ASSERT_EQ(PlaceEvaluated(single, 1, 3), 0);
    const StoreSnapshot before = Snapshot();
    // The block would cover the other piece's cell in its second class.
    EXPECT_EQ(EvaluatePlacement(block, 1, 2), -1);
    // A block at 2 would fit in class 1, so all classes must be checked before the first cell is
    // written. Otherwise the refusal would leave half a placement behind.
    EXPECT_EQ(PlacePiece(nullptr, block, 1, 2, 0, 0), -1);
    EXPECT_EQ(PlacePiece(nullptr, block, 1, 3, CELL_FIXED, 0), -1);
    // The block would run past the day.
    EXPECT_EQ(PlacePiece(nullptr, block, 1, 6, 0, 0), -1);
    EXPECT_EQ(WritePieceCells(nullptr, block, 6, 1, 0, 0), -1);  // no such day
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(GetClassCellPiece(2, 1, 3), single);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, NegativeStatesAreNeverWrittenForAPiece) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}, 1, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    const StoreSnapshot before = Snapshot();
    // A score is 0 or more, and CELL_FIXED is the one negative state accepted for a piece. The
    // others are refused before anything is written, as the unchanged snapshot shows.
    for (int state : {-2, -5, -9, -20, -90})
        EXPECT_EQ(PlacePiece(nullptr, piece, 1, 1, state, 0), -1) << state;
    EXPECT_TRUE(Snapshot() == before);
    // The file readers' state below -1 becomes a score for the rebuild to set.
    EXPECT_EQ(PutPieceCells(piece, 1, 1, CELL_FORBIDDEN), 0);
    EXPECT_EQ(GetClassCellState(1, 1, 1), 0);
    EXPECT_EQ(PutPieceCells(piece, 2, 1, CELL_FIXED), 0);
    EXPECT_EQ(GetClassCellState(1, 2, 1), CELL_FIXED);
}

TEST(PlacementTest, ErasingANonKind1PieceRestoresAnUnusableCell) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}, 2, 2}, {{1}, {1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    const int block = school.pieces[0], single = school.pieces[1];
    // Kind 1 has its own eraser, so the test needs one piece of that kind and one of another to go
    // through both.
    ASSERT_NE(PieceAt(block).kind, PIECE_KIND_SINGLE);
    ASSERT_EQ(PieceAt(single).kind, PIECE_KIND_SINGLE);
    SetSchoolSlotState(3, 2, CELL_UNUSABLE);
    RebuildDerivedSlotTables();
    ASSERT_EQ(GetClassCellState(1, 3, 2), CELL_UNUSABLE);
    // A re-evaluation may leave a piece on an unusable cell.
    ASSERT_EQ(EvaluatePlacement(block, 3, 1), -1);
    // PlacePiece accepts the slot that the evaluation refuses. The unusable cell takes the piece
    // but keeps its state instead of the score 0, so the mark is still there when the piece
    // leaves.
    ASSERT_EQ(PlacePiece(nullptr, block, 3, 1, 0, 0), 0);
    EXPECT_EQ(GetClassCellState(1, 3, 2), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");
    EXPECT_EQ(RemovePiece(nullptr, block, 3, 2, 0), 0);
    EXPECT_EQ(GetClassCellState(1, 3, 1), 0);
    EXPECT_EQ(GetClassCellState(1, 3, 2), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");
    // The kind-1 eraser does the same.
    ASSERT_EQ(PlacePiece(nullptr, single, 3, 2, 0, 0), 0);
    // The result here is the state left in the cell, whereas removing the block returned 0. A
    // caller must not take 0 as the only sign of success.
    EXPECT_EQ(RemovePiece(nullptr, single, 3, 2, 0), CELL_UNUSABLE);
    EXPECT_EQ(GetClassCellState(1, 3, 2), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, ErasingChecksThatTheCellHoldsThePiece) {
    SchoolSpec setup;
    setup.teachers = 2;
    setup.lessons = {{{1}, {1}}, {{2}, {}, 2, 2}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    const int single = school.pieces[0], block = school.pieces[1];
    ASSERT_EQ(PlaceEvaluated(single, 1, 1), 0);
    ASSERT_EQ(PlaceEvaluated(block, 1, 2), 0);
    const StoreSnapshot before = Snapshot();
    // Each piece named at the other's cell, or at an empty cell.
    EXPECT_EQ(RemovePiece(nullptr, block, 1, 1, 0), -1);
    EXPECT_EQ(RemovePiece(nullptr, single, 1, 2, 0), -1);
    EXPECT_EQ(RemovePiece(nullptr, single, 2, 1, 0), -1);
    EXPECT_EQ(ErasePieceCells(nullptr, block, 1, 5, 0), -1);
    EXPECT_EQ(ErasePieceCells(nullptr, 0, 1, 1, 0), -1);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, PutAndRestoreWriteClassCellsOnly) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.teachers = 2;
    setup.lessons = {{{1}, {1}, 3, 3}, {{2}, {}}};
    setup.pieces = {{1, 0, {1, 2}}, {2, 0, {2}}};
    School school = BuildSchool(setup);
    const int block = school.pieces[0], single = school.pieces[1];
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PutPieceCells(single, 1, 2, 0), 0);
    // PutPieceCells writes the class grid alone, so the remaining counts and the counters are kept
    // to show that they do not move. Teacher and room cells stay empty too.
    const auto remaining = g_grid.g_pieceRemaining;
    const CreationCounters counters = g_pieceState.g_creationCounters;
    // Each class up to the first cell taken.
    EXPECT_EQ(PutPieceCells(block, 1, 1, 4), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 3), block);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), block);
    EXPECT_EQ(GetClassCellPiece(2, 1, 2), single);
    EXPECT_EQ(GetClassCellPiece(2, 1, 3), 0);
    EXPECT_EQ(GetTeacherCellCount(1, 1, 1), 0);
    EXPECT_EQ(GetRoomCellCount(1, 1, 1), 0);
    EXPECT_TRUE(g_grid.g_pieceRemaining == remaining);
    EXPECT_TRUE(g_pieceState.g_creationCounters == counters);
    EXPECT_EQ(PutPieceCells(block, 1, 5, 0), -1);  // past the day

    // Restoring writes over the re-evaluation mark and the piece itself, never another piece, and
    // counts each class cell written; it leaves the modified flag alone.
    g_placement.g_timetableModified = 0;
    // A piece number of -1 marks a class cell that was emptied for re-evaluation. It has to count
    // as writable when the piece is put back.
    SetClassCell(1, 2, 1, -1, 0, -1);
    EXPECT_EQ(RestorePieceCells(block, 2, 1, 6), 0);
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(GetClassCellPiece(1, 2, p), block);
        EXPECT_EQ(GetClassCellState(1, 2, p), 6);
    }
    // Three periods in two classes make 6 cells, and score 6 belongs to column 3, so that column
    // grows by 6.
    EXPECT_EQ(Column(COUNTER_GROUP_SPECIAL, 3, 0), counters[1][3][0] + 6);
    // The call still returns 0 when one class cell belongs to another piece, so its result does
    // not tell whether every cell was written.
    SetClassCell(2, 3, 2, single, 0, -1);
    EXPECT_EQ(RestorePieceCells(block, 3, 1, 0), 0);
    EXPECT_EQ(GetClassCellPiece(2, 3, 2), single);
}

TEST(PlacementTest, PartTimeGapSeesTheWholeBlockBeingWritten) {
    SchoolSpec spec;
    spec.lessons = {{{1}, {}}, {{1}, {}, 2, 2}};
    spec.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(spec);
    // The gap condition concerns part-time teachers. The flag is set after the school is built and
    // before anything is placed, so each evaluation sees it.
    TeacherAt(1).flags = TEACHER_FLAG_PART_TIME;
    const int single = school.pieces[0], block = school.pieces[1];
    ASSERT_EQ(PlaceEvaluated(single, 1, 5), 0);
    ASSERT_EQ(GetClassCellState(1, 1, 5), 0);
    // The block at periods 2-3 leaves period 4 free before the single lesson at 5.
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(nullptr, block, 1, 2, 0, 0), 0);
    EXPECT_EQ(GetClassCellFlags(1, 1, 5), COND_PARTTIME_GAP);
    // Placing the block changes the stored score and flags of a lesson that was already there. A
    // writer must therefore refresh the teacher's other cells that day and move their counts to
    // the new column.
    EXPECT_EQ(GetClassCellState(1, 1, 5), g_rules.g_conditionLevels[12]);
    EXPECT_EQ(StoreProblems(), "");  // its count moved from ○ to △
    EXPECT_EQ(Column(COUNTER_GROUP_NORMAL, 2, 0), 1);
}

// ---------------------------------------------------------------------------------------------
// The fixed two-week mode

TEST(PlacementTest, FixedModeWritesTheLinkedWeekTwoCellAndCountsWeekOneOnly) {
    SchoolSpec setup = FixedModeSetup();
    setup.lessons = {{{1}, {1}, 1, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    EXPECT_EQ(Unplaced(COUNTER_GROUP_NORMAL, 0), 2);
    // Week 1 has six days, so day 2 is linked to day 2 + 6 = 8 at the same period. The class,
    // teacher and room grids all receive the second cell.
    ASSERT_EQ(PlaceEvaluated(piece, 2, 3), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 3), piece);
    EXPECT_EQ(GetTeacherCellPiece(1, 8, 3), piece);
    EXPECT_EQ(GetRoomCellPiece(1, 8, 3), piece);
    EXPECT_EQ(Unplaced(COUNTER_GROUP_NORMAL, 0), 1);
    EXPECT_EQ(Column(COUNTER_GROUP_NORMAL, 1, 0), 1);
    // The linked cell is a copy and not a further lesson, so the counters of week 2 stay at 0 and
    // only one of the two periods is used up.
    EXPECT_EQ(Column(COUNTER_GROUP_NORMAL, 1, 1), 0);
    EXPECT_EQ(StoreProblems(), "");
    EXPECT_EQ(RemovePiece(nullptr, piece, 2, 3, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 3), 0);
    EXPECT_EQ(GetTeacherCellCount(1, 8, 3), 0);
    EXPECT_EQ(GetRoomCellCount(1, 8, 3), 0);
    EXPECT_EQ(Unplaced(COUNTER_GROUP_NORMAL, 0), 2);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, SaturdayBlockMustMapOntoConsecutiveWeekTwoPeriods) {
    SchoolSpec setup = FixedModeSetup();
    setup.lessons = {{{1}, {1}, 2, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    // Saturday periods 3 and 4 are linked to day 8, periods 4 and 5. These follow each other on
    // one day, so a block of two may stand there.
    LinkSaturday(3, 84);
    LinkSaturday(4, 85);
    EXPECT_GE(EvaluatePlacement(piece, 6, 3), 0);
    ASSERT_EQ(PlacePiece(nullptr, piece, 6, 3, CELL_FIXED, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 4), piece);
    EXPECT_EQ(GetClassCellPiece(1, 8, 5), piece);
    // The linked cell keeps its unusable mark although the piece in it is fixed. The mark
    // therefore survives the removal below, which names the block by its second period.
    EXPECT_EQ(GetClassCellState(1, 8, 4), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");
    EXPECT_EQ(RemovePiece(nullptr, piece, 6, 4, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 4), 0);
    EXPECT_EQ(GetClassCellState(1, 8, 4), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");

    // Period 4 now points to day 9, period 3. The block would be torn apart between 8/4 and 9/3,
    // so the evaluation refuses it even though both Saturday cells are free.
    g_settings.g_saturdayLinks[4] = 93;
    EXPECT_EQ(EvaluatePlacement(piece, 6, 3), -1);
    // A Saturday period without a link has no week-2 cell.
    EXPECT_GE(EvaluatePlacement(piece, 6, 1), 0);
    ASSERT_EQ(PlaceEvaluated(piece, 6, 1), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, LinkedCellsOfAWeekdayAreNeverOverwritten) {
    SchoolSpec setup = FixedModeSetup();
    setup.teachers = 2;
    setup.lessons = {{{1}, {}}, {{2}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    LinkSaturday(3, 84);
    // Saturday period 3 takes the week-2 cell of Tuesday period 4.
    ASSERT_EQ(PlaceEvaluated(school.pieces[0], 6, 3), 0);
    const StoreSnapshot before = Snapshot();
    // Cell 2/4 itself is free. Its linked cell is 2 + 6 = day 8, period 4, which the Saturday
    // lesson already holds, so the linked cell must be checked as well, for a fixed placement too.
    EXPECT_EQ(EvaluatePlacement(school.pieces[1], 2, 4), -1);
    EXPECT_EQ(PlacePiece(nullptr, school.pieces[1], 2, 4, CELL_FIXED, 0), -1);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(GetClassCellPiece(1, 8, 4), school.pieces[0]);
}

TEST(PlacementTest, LinkedCells) {
    struct Case {
        int mode, week1Days, day, period, link, result, day2, period2;
    } cases[] = {
        {TT_MODE_FIXED, 6, 2, 3, 0, 0, 8, 3},
        {TT_MODE_FIXED, 6, 5, 6, 0, 0, 11, 6},
        {TT_MODE_FIXED, 6, 6, 3, 84, 0, 8, 4},
        {TT_MODE_FIXED, 6, 6, 3, 0, -1, 0, 0},
        {TT_MODE_FIXED, 6, 6, 3, 4, -1, 0, 0},    // a link into week 1
        {TT_MODE_FIXED, 6, 8, 3, 0, -1, 0, 0},    // a day of week 2
        {TT_MODE_FIXED, 5, 5, 2, 0, 0, 10, 2},    // five days in each week: Friday's Friday
        {TT_MODE_VARIABLE, 6, 2, 3, 0, -1, 0, 0},
        {TT_MODE_WEEKLY, 6, 2, 3, 0, -1, 0, 0},
    };
    // For an ordinary day of week 1 the linked day is day + g_week1Days, so day 5 gives 11 with a
    // six-day week and 10 with a five-day one. Only day 6 reads the Saturday link, where 84 splits
    // into 8 and 4.
    for (const auto& c : cases) {
        ResetAllState();
        auto& s = g_settings;
        s.g_timetableMode = c.mode;
        s.g_week1Days = c.week1Days;
        s.g_cycleDays = c.week1Days + 5;
        s.g_periodsPerDay = 6;
        s.g_saturdayLinks[std::size_t(c.period)] = c.link;
        // Both results start at -5, a value no case expects, so a failing call must be seen to
        // write 0 into them.
        int day2 = -5, period2 = -5;
        EXPECT_EQ(GetLinkedCell(c.day, c.period, day2, period2), c.result) << c.mode << " " << c.day << "/" << c.period;
        EXPECT_EQ(day2, c.day2) << c.mode << " " << c.day << "/" << c.period;
        EXPECT_EQ(period2, c.period2) << c.mode << " " << c.day << "/" << c.period;
    }
}

// ---------------------------------------------------------------------------------------------
// Split pairs

namespace {
// Two halves of a split pair in class 1: the odd half (kind 51) and the even half (kind 52).
School SplitPair(int oddBlock, int evenBlock) {
    SchoolSpec setup;
    setup.teachers = 3;
    // Block length and weekly hours are the same number, so each half has exactly one block to
    // place. The third lesson gives an ordinary piece that has no partner.
    setup.lessons = {{{1}, {}, oddBlock, oddBlock}, {{2}, {}, evenBlock, evenBlock}, {{3}, {}}};
    setup.pieces = {{1, 0, {1}, 51}, {2, 0, {1}, 52}, {3, 0, {1}}};
    return BuildSchool(setup);
}
}  // namespace

TEST(PlacementTest, SplitPairHalvesArePlacedAndRemovedTogether) {
    School school = SplitPair(1, 1);
    const int odd = school.pieces[0], even = school.pieces[1];
    // Naming either half places both, the odd half directly before the even one. The even half at
    // 4 brings the odd half to 3, and further down the odd half at 3 brings the even half to 4.
    ASSERT_EQ(PlacePiece(nullptr, even, 1, 4, 0, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 3), odd);
    EXPECT_EQ(GetClassCellPiece(1, 1, 4), even);
    EXPECT_EQ(StoreProblems(), "");
    EXPECT_EQ(RemovePiece(nullptr, even, 1, 4, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 3), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 4), 0);
    ASSERT_EQ(PlacePiece(nullptr, odd, 2, 3, 0, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), odd);
    EXPECT_EQ(GetClassCellPiece(1, 2, 4), even);
    EXPECT_EQ(RemovePiece(nullptr, odd, 2, 3, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 4), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, SplitPairPartnerStartsAfterTheOddHalfsBlock) {
    School school = SplitPair(2, 1);
    const int odd = school.pieces[0], even = school.pieces[1];
    int partnerPeriod = 0;
    // The distance between the halves is the odd half's block length, here 2. From the even half
    // at 5 the partner starts at 5 - 2 = 3, and from the odd half at 1 it starts at 1 + 2 = 3.
    EXPECT_EQ(FindSplitPartner(even, 5, partnerPeriod), odd);
    EXPECT_EQ(partnerPeriod, 3);
    EXPECT_EQ(FindSplitPartner(odd, 1, partnerPeriod), even);
    EXPECT_EQ(partnerPeriod, 3);
    EXPECT_EQ(FindSplitPartner(school.pieces[2], 1, partnerPeriod), 0);
    ASSERT_EQ(PlacePiece(nullptr, even, 1, 6, 0, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 4), odd);
    EXPECT_EQ(GetClassCellPiece(1, 1, 5), odd);
    EXPECT_EQ(GetClassCellPiece(1, 1, 6), even);
    // Period 5 is the second period of the odd half at 4 and 5. The start of that block has to be
    // found first, or the partner would be looked for at 5 + 2 instead of 4 + 2 = 6.
    EXPECT_EQ(RemovePiece(nullptr, odd, 1, 5, 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 6), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST(PlacementTest, SplitPairIsPlacedBothOrNeither) {
    School school = SplitPair(1, 1);
    const int odd = school.pieces[0], even = school.pieces[1], other = school.pieces[2];
    ASSERT_EQ(PlaceEvaluated(other, 1, 4), 0);
    // In each attempt below the named half would fit and its partner would not. The snapshot shows
    // that the named half is not left standing alone.
    const StoreSnapshot before = Snapshot();
    EXPECT_EQ(PlacePiece(nullptr, odd, 1, 3, 0, 0), -1);           // the even half's cell is taken
    EXPECT_EQ(PlacePiece(nullptr, odd, 1, 3, CELL_FIXED, 0), -1);
    EXPECT_EQ(PlacePiece(nullptr, odd, 1, 6, 0, 0), -1);           // the even half falls off the day
    EXPECT_EQ(PlacePiece(nullptr, even, 1, 1, CELL_FIXED, 0), -1);  // the odd half would start at 0
    EXPECT_TRUE(Snapshot() == before);
    // Both halves fixed together.
    ASSERT_EQ(PlacePiece(nullptr, odd, 1, 1, CELL_FIXED, 0), 0);
    EXPECT_EQ(GetClassCellState(1, 1, 1), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(1, 1, 2), CELL_FIXED);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Fixing and releasing

TEST(PlacementTest, ToggleCellFixedFixesAndReleasesTheWholePiece) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {1}, 2, 2}};
    setup.pieces = {{1, 0, {1, 2}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PlaceEvaluated(piece, 1, 4), 0);  // across the lunch break: 5
    // Any cell of the piece will do: this is the second period in the second class, yet all four
    // cells become fixed. The result is 1 when the state changed and 0 when there was nothing to
    // toggle.
    EXPECT_EQ(ToggleCellFixed(nullptr, 2, 1, 5), 1);
    for (int c : {1, 2})
        for (int p : {4, 5}) EXPECT_EQ(GetClassCellState(c, 1, p), CELL_FIXED) << c << "/" << p;
    EXPECT_EQ(StoreProblems(), "");
    // Releasing evaluates the piece again where it stands. The block lies across the break between
    // periods 4 and 5, so its cells get score 5.
    EXPECT_EQ(ToggleCellFixed(nullptr, 1, 1, 4), 1);
    for (int c : {1, 2})
        for (int p : {4, 5}) EXPECT_EQ(GetClassCellState(c, 1, p), 5) << c << "/" << p;
    EXPECT_EQ(StoreProblems(), "");
    EXPECT_EQ(ToggleCellFixed(nullptr, 1, 1, 1), 0);  // empty
    EXPECT_EQ(ToggleCellFixed(nullptr, 3, 1, 4), 0);  // no such class
}

TEST(PlacementTest, ToggleCellFixedReportsAFailedReleaseAsFailure) {
    SchoolSpec setup = FixedModeSetup();
    setup.lessons = {{{1}, {1}, 2, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    LinkSaturday(3, 84);
    LinkSaturday(4, 85);
    ASSERT_EQ(PlacePiece(nullptr, piece, 6, 3, CELL_FIXED, 0), 0);
    // The Saturday links changed since: the block cannot be released where it stands.
    g_settings.g_saturdayLinks[4] = 93;
    const StoreSnapshot before = Snapshot();
    // A failed release must come back as -1 and leave the piece fixed, with its old week-2 cell at
    // 8/5 and the teacher's count there intact. Losing either would make the grids disagree.
    EXPECT_EQ(ToggleCellFixed(nullptr, 1, 6, 4), -1);
    EXPECT_EQ(GetClassCellState(1, 6, 3), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(1, 6, 4), CELL_FIXED);
    EXPECT_EQ(GetClassCellPiece(1, 8, 5), piece);
    EXPECT_EQ(GetTeacherCellCount(1, 8, 5), 1);
    EXPECT_TRUE(Snapshot().grids.g_classGrid == before.grids.g_classGrid);
    EXPECT_TRUE(Snapshot().grids.g_teacherCellCount == before.grids.g_teacherCellCount);
    EXPECT_TRUE(Snapshot().counters == before.counters);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Re-evaluation where a piece stands

TEST(PlacementTest, EvaluatePlacedPieceCountsThePieceInItsTeacherAndRoomOnce) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    ASSERT_EQ(PlaceEvaluated(piece, 1, 1), 0);
    // The class cell emptied as the re-evaluation does; teacher and room still count the piece.
    SetClassCell(1, 1, 1, -1, 0, -1);
    // The teacher and room cells still include the piece itself. Counting it again on top would
    // report a double booking, so score 0 with no flags shows that it is counted once.
    EXPECT_EQ(EvaluatePlacedPiece(piece, 1, 1, 0), 0);
    EXPECT_EQ(g_conditions.g_violationFlags, 0);
    // The ordinary evaluation needs something left to place, which a standing piece may not have.
    // That is why re-evaluation goes through a function of its own.
    EXPECT_EQ(EvaluatePlacement(piece, 1, 2), -1);  // nothing left to place
    SetClassCell(1, 1, 2, piece, 0, -1);
    EXPECT_EQ(EvaluatePlacedPiece(piece, 1, 2, 0), -1);  // a cell that holds a piece
    SetClassCell(1, 1, 2, 0, 0, -1);
    SetSchoolSlotState(1, 1, CELL_UNUSABLE);
    SetClassCellState(1, 1, 1, CELL_UNUSABLE);
    EXPECT_EQ(EvaluatePlacedPiece(piece, 1, 1, 0), -1);
    // With the last argument at 1 an unusable cell is accepted, so a piece already standing on one
    // can still be scored. With 0 it is refused.
    EXPECT_EQ(EvaluatePlacedPiece(piece, 1, 1, 1), 0);
}

// ---------------------------------------------------------------------------------------------
// Conflicts

namespace {
// Three classes sharing teacher 1 and room 1; class 1's lessons 1, 4 and 5 share subject 9 and area 2.
class ConflictTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolSpec setup;
        setup.classes = 3;
        setup.teachers = 2;
        setup.rooms = 2;
        setup.lessons = {{{1}, {1}, 1, 3, 9, 2}, {{1}, {2}}, {{1}, {2}}, {{2}, {}, 1, 1, 9, 2}, {{2}, {}, 2, 2, 8, 2}};
        setup.specials = {{{4}}};
        // The list is indexed from 0. pc[0], pc[3] and pc[4] are lessons 1, 4 and 5 in class 1,
        // pc[1] and pc[2] are lessons 2 and 3 of teacher 1 in room 2 for classes 2 and 3, and
        // pc[5] is the special subject.
        setup.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {3}}, {4, 0, {1}}, {5, 0, {1}}, {0, 1, {1}}};
        school = BuildSchool(setup);
    }
    int Find(int piece, int condition, int teacher, int room, int day, int period, int requireKind1 = 0) {
        // The outputs are zeroed before each search, so a cell found earlier cannot pass for a new
        // result.
        c = d = p = 0;
        return FindConflictCell(piece, condition, teacher, room, day, period, requireKind1, c, d, p);
    }
    School school;
    int c = 0, d = 0, p = 0;
};
}  // namespace

TEST_F(ConflictTest, TeacherDoubleBookingReportsTheOtherPiece) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 1, 1), 0);
    // Condition 1 looks for the piece that already occupies the teacher at the same day and
    // period. Piece pc[1] shares teacher 1, so its cell in class 2 is reported.
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(2, 1, 1));
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 2), -1);  // nobody there
    // A marked cell is passed over by the search, which then has no candidate left. Clearing the
    // marks makes the same cell available again.
    MarkCell(2, 1, 1);
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 1), -1);
    ClearCellMarks();
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 1, 1), 0);
    // A piece of another kind than 1 when kind 1 is required.
    PieceAt(pc[1]).kind = PIECE_KIND_TEAM;
    // The failure codes differ by cause: -3 for a piece of the wrong kind, -2 for a fixed one, -1
    // when no candidate is there. Condition 7 is not handled by the search and gives -4.
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 1, 1), -3);
    PieceAt(pc[1]).kind = PIECE_KIND_SINGLE;
    ToggleCellFixed(nullptr, 2, 1, 1);
    ASSERT_EQ(GetClassCellState(2, 1, 1), CELL_FIXED);
    EXPECT_EQ(Find(pc[0], 1, 1, 1, 1, 1), -2);
    EXPECT_EQ(Find(pc[0], 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(Find(pc[0], 7, 1, 1, 1, 1), -4);
}

TEST_F(ConflictTest, DailyLimitReportsTheFirstOtherPeriodWithAMovablePiece) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 2, 1), 0);
    ASSERT_EQ(PlaceEvaluated(pc[2], 2, 3), 0);
    // Fixing period 1 leaves period 3 as the teacher's only movable lesson that day, so the search
    // has to go on past the fixed one.
    ToggleCellFixed(nullptr, 2, 2, 1);
    ASSERT_EQ(GetClassCellState(2, 2, 1), CELL_FIXED);
    EXPECT_EQ(Find(pc[0], 5, 1, 0, 2, 5), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(3, 2, 3));
    EXPECT_EQ(Find(pc[0], 5, 1, 0, 2, 3), -1);  // the movable piece is at the period itself
}

TEST_F(ConflictTest, ConsecutiveLimitLooksBeforeThenAfter) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 3, 2), 0);
    ASSERT_EQ(PlaceEvaluated(pc[2], 3, 4), 0);
    // The proposed period 3 lies between lessons at 2 and 4. The one before is reported first, the
    // one after only once the first is fixed, and with both fixed the result is -2.
    EXPECT_EQ(Find(pc[0], 4, 1, 0, 3, 3), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(2, 3, 2));
    ToggleCellFixed(nullptr, 2, 3, 2);
    EXPECT_EQ(Find(pc[0], 4, 1, 0, 3, 3), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(3, 3, 4));
    ToggleCellFixed(nullptr, 3, 3, 4);
    EXPECT_EQ(Find(pc[0], 4, 1, 0, 3, 3), -2);
    EXPECT_EQ(Find(pc[0], 4, 1, 0, 3, 6), -4);  // nothing before, no period after
}

TEST_F(ConflictTest, RoomAndSameDayConflicts) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 4, 1), 0);  // room 2
    // Pieces pc[1] and pc[2] share room 2, so the search by room finds the cell in class 2. For
    // condition 6 the teacher argument is 0.
    EXPECT_EQ(Find(pc[2], 6, 0, 2, 4, 1), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(2, 4, 1));
    EXPECT_EQ(Find(pc[0], 6, 0, 1, 4, 1), -1);  // room 1 is free

    ASSERT_EQ(PlaceEvaluated(pc[0], 5, 2), 0);
    // Condition 8 looks for the same piece elsewhere on the day: it stands at period 2 while
    // period 4 is proposed. Day 4 holds nothing of class 1, so the next call gives -4.
    EXPECT_EQ(Find(pc[0], 8, 0, 0, 5, 4), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(1, 5, 2));
    EXPECT_EQ(Find(pc[0], 8, 0, 0, 4, 4), -4);
    // The special subject at period 1 is skipped; the same subject at period 2, the same area at
    // period 4.
    ASSERT_EQ(PlacePiece(nullptr, pc[5], 5, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, pc[4], 5, 4, 0, 0), 0);
    EXPECT_EQ(Find(pc[3], 9, 0, 0, 5, 6), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(1, 5, 2));
    // Lesson 5 has subject 8 but shares area 2 with lesson 1, so the search by area reports period
    // 2 although the subjects differ.
    EXPECT_EQ(Find(pc[4], 10, 0, 0, 5, 4), 0);
    EXPECT_EQ(std::tie(c, d, p), std::make_tuple(1, 5, 2));
    EXPECT_EQ(Find(pc[3], 9, 0, 0, 4, 6), -4);
}

TEST_F(ConflictTest, SameSubjectSearchSkipsAPieceWithoutLessonWithAMessage) {
    const auto& pc = school.pieces;
    ScriptedMessages messages;
    messages.Answer(IDOK);
    // The cell is written directly and the piece then loses its lesson, a state that ordinary
    // placing does not produce. The search must report it and go on, as there is no subject to
    // compare.
    SetClassCell(1, 1, 2, pc[4], 0, -1);
    PieceAt(pc[4]).lessonIndex = 0;
    EXPECT_EQ(Find(pc[0], 9, 0, 0, 1, 5), -4);
    EXPECT_TRUE(messages.Saw("ERROR!"));
}

TEST_F(ConflictTest, ResolveConflictsRefusesWhatMovingCannotCure) {
    const auto& pc = school.pieces;
    int removed = 0;
    for (int bit : {COND_TEACHER_UNDESIRABLE, COND_TEACHER_FORBIDDEN, COND_DOUBLE_ACROSS_BREAK, COND_INTER_SUBJECT}) {
        // Each of these bits depends on the spot itself, so taking other pieces away does not
        // help. The added double booking could be searched for, but the refusal has to win.
        g_conditions.g_violationFlags = bit | COND_TEACHER_DOUBLE;
        EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 1, removed), -1) << bit;
    }
    g_conditions.g_violationFlags = COND_CLASS_BALANCE;
    // Class balance names no single piece to move, so nothing is searched and the result is -4.
    EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 1, removed), -4);
    EXPECT_EQ(ResolveConflicts(nullptr, 0, 1, 1, 1, 1, removed), -1);
    EXPECT_EQ(removed, 0);
}

TEST_F(ConflictTest, ResolveConflictsRemovesMovablePiecesOnlyWhenAsked) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 1, 1), 0);
    ASSERT_EQ(EvaluatePlacement(pc[0], 1, 1), 9);
    // The flags tell ResolveConflicts what to solve. They are kept and set again before the second
    // call, so that both calls start from the same conditions.
    const int flags = g_conditions.g_violationFlags;
    int removed = 0;
    // With the last number at 0 the call only reports that the conflict can be solved, and the
    // piece in class 2 stays. With 1 the same piece is taken out and counted in removed.
    EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 0, removed), 0);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), pc[1]);
    g_conditions.g_violationFlags = flags;
    EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 1, removed), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ConflictTest, ResolveConflictsWithAFixedPieceRemovesNothing) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 1, 1), 0);
    ToggleCellFixed(nullptr, 2, 1, 1);
    int removed = 0;
    g_conditions.g_violationFlags = COND_TEACHER_DOUBLE;
    // The piece in the way is fixed, so the result is -2, the code FindConflictCell gives for a
    // fixed piece, and the count of removed pieces stays 0.
    EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 1, removed), -2);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), pc[1]);
}

TEST_F(ConflictTest, ResolveConflictsKeepsTheFailureOfAnEarlierCondition) {
    const auto& pc = school.pieces;
    ASSERT_EQ(PlaceEvaluated(pc[1], 1, 1), 0);
    ToggleCellFixed(nullptr, 2, 1, 1);
    ASSERT_EQ(PlaceEvaluated(pc[0], 1, 3), 0);
    // The double booking cannot be solved; the same piece that day could.
    g_conditions.g_violationFlags = COND_TEACHER_DOUBLE | COND_SAME_PIECE_DAY;
    int removed = 0;
    EXPECT_EQ(ResolveConflicts(nullptr, pc[0], 1, 1, 1, 0, removed), -2);
}

TEST(PlacementTest, ResolveConflictsLeavesATeacherGroupBelowItsLimitAlone) {
    SchoolSpec setup;
    setup.classes = 3;
    setup.teachers = 2;
    setup.lessons = {{{1, 2}, {}}, {{1}, {}}, {{2}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {3}}};
    School school = BuildSchool(setup);
    // The code starting with TGP makes teacher 1 a group, and the consecutive limit then says how
    // many lessons it may give at once, here 2.
    SetField(TeacherAt(1).code, "TGP0000001");
    TeacherAt(1).consecutiveLimit = 2;
    ASSERT_EQ(PlaceEvaluated(school.pieces[1], 1, 1), 0);  // the group, one of two
    ASSERT_EQ(PlaceEvaluated(school.pieces[2], 1, 1), 0);  // teacher 2
    ASSERT_EQ(EvaluatePlacement(school.pieces[0], 1, 1), 9);
    int removed = 0;
    // The new lesson needs teachers 1 and 2. The group has one of two lessons at 1/1 and can take
    // another, so only the piece of teacher 2 in class 3 has to go.
    EXPECT_EQ(ResolveConflicts(nullptr, school.pieces[0], 1, 1, 1, 1, removed), 0);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), school.pieces[1]);
    EXPECT_EQ(GetClassCellPiece(3, 1, 1), 0);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Repaints

TEST(PlacementTest, WritersAndErasersRepaintTheirClassCells) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {}, 2, 2}};
    setup.pieces = {{1, 0, {1, 2}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    RecordingDrawContext dc;
    // The null context sets up the map without drawing, so the recorded fills below come from the
    // placement alone.
    DrawOverviewFrame(nullptr, 0, 0, 300, 700, 0);
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(&dc, piece, 1, 1, 0, 1), 0);
    std::vector<COLORREF> fills;
    for (const auto& call : dc.calls)
        if (call.op == "fill") fills.push_back(call.color);
    // Two classes with two periods each give four fills, in the colour of a cell with score 0.
    // After the removal the same four squares are painted in the button face colour.
    EXPECT_EQ(fills, std::vector<COLORREF>(4, HighlightColor(1)));
    dc.calls.clear();
    ASSERT_EQ(RemovePiece(&dc, piece, 1, 2, 1), 0);
    fills.clear();
    for (const auto& call : dc.calls)
        if (call.op == "fill") fills.push_back(call.color);
    EXPECT_EQ(fills, std::vector<COLORREF>(4, g_drawing.g_btnFaceColor));
    // Redraw 0 paints nothing; the view variants repaint through the view.
    dc.calls.clear();
    RecordingView view;
    // Redraw 2 sends the repaints to the view and leaves the draw context alone. The removal after
    // it uses redraw 0, so the four noted cells are those of the placement, class by class.
    ASSERT_EQ(PlacePieceInView(&dc, piece, 1, 3, 0, 2, &view), 0);
    ASSERT_EQ(RemovePieceInView(&dc, piece, 1, 3, 0, &view), 0);
    EXPECT_TRUE(dc.calls.empty());
    using Cell = std::tuple<int, int, int, int>;
    EXPECT_EQ(view.cells, (std::vector<Cell>{{1, 1, 3, 0}, {1, 1, 4, 0}, {2, 1, 3, 0}, {2, 1, 4, 0}}));
    ASSERT_EQ(PlacePiece(&dc, piece, 1, 3, 0, 2), 0);  // no view: nothing
    EXPECT_TRUE(dc.calls.empty());
}

TEST(PlacementTest, TheRegisteredFunctionLearnsWhereTheTakenPieceStarts) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}, 3, 6}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    g_takenStarts.clear();
    ASSERT_EQ(PlaceEvaluated(piece, 1, 2), 0);
    ASSERT_EQ(RemovePiece(nullptr, piece, 1, 3, 0), 0);
    EXPECT_TRUE(g_takenStarts.empty());  // nobody registered
    // The erasers report to whoever registered, whichever screen is current: the registrant
    // decides when the reports matter to it.
    SetTakenPieceStartFunction(RememberTakenStart);
    for (int screen : {-1, 405, 410}) {
        g_flags.g_curScreen = screen;
        g_takenStarts.clear();
        ASSERT_EQ(PlaceEvaluated(piece, 1, 2), 0);
        ASSERT_EQ(RemovePiece(nullptr, piece, 1, 3, 0), 0);
        // The block stands at periods 2 to 4 and is removed by period 3. The function first gets
        // the period that was named and then 2, where the block starts.
        EXPECT_EQ(g_takenStarts, (std::vector<int>{3, 2})) << screen;
    }
    g_takenStarts.clear();
    ASSERT_EQ(PlaceEvaluated(piece, 1, 2), 0);
    ASSERT_EQ(RemovePieceInView(nullptr, piece, 1, 3, 0, nullptr), 0);
    EXPECT_TRUE(g_takenStarts.empty()) << "a removal through a view reports nothing";
    // The registration is global, so it is taken back here. Otherwise erasers called by later
    // tests would go on reporting to this function.
    SetTakenPieceStartFunction(nullptr);
    ASSERT_EQ(PlaceEvaluated(piece, 1, 2), 0);
    ASSERT_EQ(RemovePiece(nullptr, piece, 1, 3, 0), 0);
    EXPECT_TRUE(g_takenStarts.empty()) << "unregistered";
}

// ---------------------------------------------------------------------------------------------
// A random walk through placements

namespace {
// A school with every kind of piece: single lessons, blocks, team lessons, pieces shared by two
// classes, a special subject, a split pair, a part-time teacher and a teacher group, rooms of
// several capacities and unusable slots.
SchoolSpec RandomSchool(int mode) {
    SchoolSpec setup;
    setup.mode = mode;
    // Outside the weekly mode the cycle has 11 days, six in week 1 and five in week 2, which
    // matches the day numbers of the Saturday links used in RandomWalk.
    setup.days = mode == TT_MODE_WEEKLY ? 6 : 11;
    setup.week1Days = 6;
    setup.classes = 6;
    setup.classesPerGrade = 3;
    setup.teachers = 7;
    setup.rooms = 4;
    setup.lessons = {
        {{1}, {1}, 1, 4, 1, 1},          {{2}, {2}, 1, 3, 2, 1},          {{3}, {}, 2, 4, 3, 2},
        {{4, 5}, {3, 4}, 1, 2, 4, 2},    {{5}, {1}, 2, 2, 5, 3, SLOT_PREF_NOT_FIRST_PERIOD},
        {{6}, {2}, 1, 3, 6, 3},          {{7}, {}, 1, 2, 7, 0, SLOT_PREF_ONE_ON_SATURDAY},
        {{1}, {3}, 3, 3, 8, 4},          {{2}, {4}, 1, 2, 9, 4, 0, 1},    {{6}, {}, 1, 1, 10, 0},
        {{7}, {2}, 1, 1, 11, 0},
    };
    setup.specials = {{{2, 6}, 1, 2}};
    setup.pieces = {
        {1, 0, {1}}, {1, 0, {2}}, {2, 0, {3}}, {3, 0, {4}}, {4, 0, {5}},    {5, 0, {1, 2}}, {6, 0, {6}},
        {7, 0, {3}}, {8, 0, {5}}, {9, 0, {4, 6}}, {0, 1, {2}}, {10, 0, {1}, 51}, {11, 0, {1}, 52}, {2, 0, {6}},
    };
    return setup;
}

// The function returns void because the fatal ASSERT macros need that. A failing ASSERT ends only
// this walk, and the caller goes on with the next one.
void RandomWalk(int mode, unsigned seed) {
    ResetAllState();
    School school = BuildSchool(RandomSchool(mode));
    auto& s = g_settings;
    TeacherAt(6).flags = TEACHER_FLAG_PART_TIME;
    SetField(TeacherAt(7).code, "TGP0000007");
    TeacherAt(7).consecutiveLimit = 2;
    RoomAt(1).simultaneousLessons = 2;
    RoomAt(2).simultaneousLessons = 3;
    RoomAt(2).simultaneousGrades = 1;
    SetSchoolSlotState(1, 6, CELL_UNUSABLE);
    SetSchoolSlotState(3, 5, CELL_UNUSABLE);
    // Saturday periods 1 and 2 are linked to day 8, periods 1 and 2, where a block of two can
    // stand. Period 3 goes to day 9, period 5, so a Saturday block covering 2 and 3 has to be
    // refused.
    if (mode == TT_MODE_FIXED) {
        LinkSaturday(1, 81);
        LinkSaturday(2, 82);
        LinkSaturday(3, 95);
    }
    // Needed in each mode, since the two unusable slots above were written straight into the
    // school grid and the class cells do not show them yet.
    RebuildDerivedSlotTables();
    // In the fixed mode pieces are offered to week 1 only, because the cells of week 2 are filled
    // through the links. The other modes use the whole cycle.
    const int lastDay = mode == TT_MODE_FIXED ? s.g_week1Days : s.g_cycleDays;
    ASSERT_EQ(StoreProblems(), "");

    std::mt19937 random(seed);
    // The standard fixes the output of mt19937 for a given seed, and the plain remainder adds
    // nothing that depends on the library. A failing seed and step can therefore be repeated.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    int placed = 0, removed = 0, toggled = 0;
    for (int step = 0; step < 400; ++step) {
        // Values 0 to 5 place a piece, 6 to 8 remove one and 9 toggles one, so the school fills up
        // faster than it is emptied.
        const int action = pick(10);
        std::string what;
        if (action < 6) {
            const int piece = school.pieces[std::size_t(pick(int(school.pieces.size())))];
            const int day = 1 + pick(lastDay), period = 1 + pick(s.g_periodsPerDay);
            const int choice = pick(4);
            int result;
            if (choice == 0) {
                result = PlacePiece(nullptr, piece, day, period, CELL_FIXED, 0);
            } else if (choice == 1) {
                // The score from 0 to 7 need not fit the spot. The store has to stay consistent
                // whatever score a caller passes in.
                result = PlacePiece(nullptr, piece, day, period, pick(8), 0);  // unevaluated
            } else {
                result = PlaceEvaluated(piece, day, period);
            }
            placed += result == 0;
            what = "place " + std::to_string(piece) + " at " + std::to_string(day) + "/" + std::to_string(period);
        } else {
            // A random cell that holds a piece.
            int c = 0, day = 0, period = 0, piece = 0;
            // The search is limited to 200 tries because the grid may be empty or almost so. If no
            // piece turns up, the step is skipped without a check, as nothing has changed.
            for (int tries = 0; tries < 200 && piece <= 0; ++tries) {
                c = 1 + pick(g_store.g_classCount);
                // Days are drawn from the whole cycle, so in the fixed mode a linked cell of week
                // 2 may be named as well. The operation may then refuse, but it must not damage
                // the store.
                day = 1 + pick(s.g_cycleDays);
                period = 1 + pick(s.g_periodsPerDay);
                piece = GetClassCellPiece(c, day, period);
            }
            if (piece <= 0) continue;
            if (action < 9) {
                removed += RemovePiece(nullptr, piece, day, period, 0) >= 0;
                what = "remove " + std::to_string(piece) + " at " + std::to_string(day) + "/" + std::to_string(period);
            } else {
                toggled += ToggleCellFixed(nullptr, c, day, period) == 1;
                what = "toggle class " + std::to_string(c) + " at " + std::to_string(day) + "/" + std::to_string(period);
            }
        }
        // Checking after each step rather than at the end ties a problem to the action that caused
        // it, and the text in what names that action.
        const std::string problems = StoreProblems();
        ASSERT_EQ(problems, "") << "mode " << mode << " seed " << seed << " step " << step << ": " << what;
    }
    // A walk in which nearly every step was refused would pass the checks without testing much.
    // These lower bounds make sure that enough placements, removals and toggles really took place.
    EXPECT_GT(placed, 20);
    EXPECT_GT(removed, 5);
    EXPECT_GT(toggled, 0);
}
}  // namespace

TEST(PlacementTest, RandomPlacementsKeepTheStoreConsistent) {
    // Each walk resets all state and builds its own school, so the order of modes and seeds does
    // not matter.
    for (unsigned seed : {1u, 2u, 3u}) {
        RandomWalk(TT_MODE_WEEKLY, seed);
        RandomWalk(TT_MODE_VARIABLE, seed);
        RandomWalk(TT_MODE_FIXED, seed);
    }
}
