#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/condition_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/lessons_left_out.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace engine_test;

// A small school whose lessons break no condition where the tests put them: teachers who may
// teach every period of the day, one subject name per lesson, no subject area, no room.
class RebuildTest : public ::testing::Test {
protected:
    // Lessons of one teacher each: (teacher, block, hours); piece n is lesson n for its classes.
    void Build(std::vector<std::vector<int>> lessons, std::vector<std::vector<int>> pieceClasses, int mode = TT_MODE_WEEKLY) {
        SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 3;
        if (mode == TT_MODE_FIXED) {
            spec.mode = mode;
            spec.days = 11;
            spec.week1Days = 6;
        }
        for (const auto& l : lessons) spec.lessons.push_back({{l[0]}, {}, l[1], l[2]});
        for (std::size_t i = 0; i < pieceClasses.size(); ++i) spec.pieces.push_back({int(i) + 1, 0, pieceClasses[i]});
        school_ = BuildSchool(spec);
    }
    int P(int n) const { return school_.pieces[std::size_t(n - 1)]; }

    // Places a piece with its evaluated score, or fixed.
    static void Place(int piece, int day, int period) {
        const int score = EvaluatePlacement(piece, day, period);
        ASSERT_GE(score, 0) << "piece " << piece << " at " << day << "/" << period;
        ASSERT_EQ(PlacePiece(nullptr, piece, day, period, score, 0), 0);
    }
    static void Fix(int piece, int day, int period) {
        g_conditions.g_violationFlags = 0;
        ASSERT_EQ(PlacePiece(nullptr, piece, day, period, CELL_FIXED, 0), 0);
    }
    static int Remaining(int piece) { return g_grid.g_pieceRemaining[std::size_t(piece - 1)][0]; }

    struct Cell {
        int piece, state;
        bool operator==(const Cell&) const = default;
    };
    static Cell At(int c, int day, int period) { return {GetClassCellPiece(c, day, period), GetClassCellState(c, day, period)}; }

    // The counters of columns 1 to 4 as a count of the class cells, one by one.
    static CreationCounters CountedCells() {
        const auto& s = g_settings;
        CreationCounters counted{};
        for (int c = 1; c <= g_store.g_classCount; ++c)
            for (int day = 1; day <= s.g_cycleDays; ++day)
                for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                    const int piece = GetClassCellPiece(c, day, p);
                    if (piece <= 0) continue;
                    const int state = GetClassCellState(c, day, p);
                    const int group = g_store.g_pieces[std::size_t(piece - 1)].kind == 1 ? 0 : 1;
                    const int column = state == CELL_FIXED                          ? 4
                                       : state < 0                                  ? 3
                                       : state < g_rules.g_consideredThreshold      ? 1
                                       : state < g_rules.g_absoluteThreshold        ? 2
                                                                                    : 3;
                    const bool twoWeeks = s.g_timetableMode == TT_MODE_FIXED || s.g_timetableMode == TT_MODE_VARIABLE;
                    ++counted[std::size_t(group)][std::size_t(column)][twoWeeks && day > s.g_week1Days ? 1 : 0];
                }
        return counted;
    }
    // The store agrees with itself, and the counters of both weeks with a count of the cells.
    static void ExpectConsistent() {
        EXPECT_EQ(StoreProblems(), "");
        const CreationCounters counted = CountedCells();
        const auto& counters = g_pieceState.g_creationCounters;
        for (int group = 0; group < 2; ++group)
            for (int column = 1; column <= 4; ++column)
                for (int week = 0; week < 2; ++week)
                    EXPECT_EQ(counters[std::size_t(group)][std::size_t(column)][std::size_t(week)],
                              counted[std::size_t(group)][std::size_t(column)][std::size_t(week)])
                        << "group " << group << " column " << column << " week " << week;
    }
    // The lessons the last rebuild left out, each as class/day/period/piece.
    static std::vector<std::string> LeftOut() {
        std::vector<std::string> cells;
        for (const LessonLeftOut& l : LessonsLeftOutByLastRebuild())
            cells.push_back(std::to_string(l.classRow) + "/" + std::to_string(l.day) + "/" + std::to_string(l.period) + "/" +
                            std::to_string(l.piece));
        return cells;
    }
    static ZeroedVector<int> ClassGrid() { return g_grid.g_classGrid; }
    static ZeroedVector<int> ClassStates() { return g_grid.g_classCellState; }

    School school_;
};

TEST_F(RebuildTest, BothOperationsKeepATimetableThatStillFitsAndRecountIt) {
    Build({{1, 1, 3}, {2, 2, 2}, {1, 1, 2}}, {{1}, {1}, {2, 3}});
    const int p1 = P(1), p2 = P(2), p3 = P(3);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 2, 2, CELL_UNDESIRABLE);  // p1 is a considered violation on day 2
    Place(p1, 1, 1);
    Place(p1, 2, 2);
    Place(p2, 3, 1);
    Place(p3, 1, 3);
    ASSERT_EQ(At(1, 2, 2), (Cell{p1, 3}));
    const auto grid = ClassGrid();
    const auto states = ClassStates();
    const auto teachers = g_grid.g_teacherGrid;
    const auto remaining = g_grid.g_pieceRemaining;
    const auto unplaced = g_pieceState.g_creationCounters[0][COUNTER_UNPLACED];

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        g_placement.g_timetableModified = round;
        EXPECT_EQ(RebuildTimetable(nullptr), 0);
        EXPECT_EQ(LeftOut(), std::vector<std::string>{});
        EXPECT_EQ(ClassGrid(), grid);
        EXPECT_EQ(ClassStates(), states);
        EXPECT_EQ(g_grid.g_teacherGrid, teachers);
        EXPECT_EQ(g_grid.g_pieceRemaining, remaining);
        EXPECT_EQ(g_pieceState.g_creationCounters[0][COUNTER_UNPLACED], unplaced);
        EXPECT_EQ(GetClassCellFlags(1, 2, 2), COND_TEACHER_UNDESIRABLE);
        EXPECT_EQ(GetClassCellFlags(1, 1, 2), 0) << "empty cells keep no scratch";
        ExpectConsistent();
        EXPECT_EQ(g_placement.g_timetableModified, round);

        EXPECT_EQ(ReevaluateTimetable(nullptr), 0);
        EXPECT_EQ(ClassGrid(), grid);
        EXPECT_EQ(ClassStates(), states);
        EXPECT_EQ(GetClassCellFlags(1, 2, 2), COND_TEACHER_UNDESIRABLE);
        ExpectConsistent();
        EXPECT_EQ(g_placement.g_timetableModified, round);
    }
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][1][0], 1);
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][2][0], 1);
}

TEST_F(RebuildTest, ReevaluationScoresEveryPieceAgainWhereItStands) {
    Build({{1, 1, 3}, {2, 2, 2}}, {{1}, {2}});
    const int p1 = P(1), p2 = P(2);
    Place(p1, 1, 1);
    Place(p2, 1, 5);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
    SetOwnSlotAttribute(GRID_TEACHER, 2, 1, 6, CELL_FORBIDDEN);
    const auto teachers = g_grid.g_teacherGrid;
    EXPECT_EQ(ReevaluateTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 1, 1), (Cell{p1, 3}));
    EXPECT_EQ(GetClassCellFlags(1, 1, 1), COND_TEACHER_UNDESIRABLE);
    for (int p : {5, 6}) {
        EXPECT_EQ(At(2, 1, p), (Cell{p2, 6})) << "the whole block takes the score";
        EXPECT_EQ(GetClassCellFlags(2, 1, p), COND_TEACHER_FORBIDDEN);
    }
    EXPECT_EQ(g_grid.g_teacherGrid, teachers);
    ExpectConsistent();
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][2][0], 1);
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_SPECIAL][3][0], 2);
}

TEST_F(RebuildTest, AFixedPieceKeepsItsCellWhereItsScoreWouldBeHigh) {
    Build({{1, 1, 3}}, {{1}});
    const int p1 = P(1);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    Fix(p1, 1, 1);
    for (auto run : {&RebuildTimetable, &ReevaluateTimetable}) {
        run(nullptr);
        EXPECT_EQ(At(1, 1, 1), (Cell{p1, CELL_FIXED}));
        EXPECT_EQ(GetTeacherCellPiece(1, 1, 1), p1);
        EXPECT_EQ(Remaining(p1), 2);
        EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][4][0], 1);
        ExpectConsistent();
    }
}

TEST_F(RebuildTest, AFixedBlockWhoseCellIsNowForbiddenDropsOutAndTheSlotCodeStays) {
    Build({{2, 2, 2}}, {{1}});
    const int p2 = P(1);
    Fix(p2, 2, 1);
    // The slot attributes now forbid the block's second period to the class.
    SetOwnSlotAttribute(GRID_CLASS, 1, 2, 2, CELL_FORBIDDEN);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 2, 1), (Cell{0, 0})) << "no fixed mark without its piece";
    EXPECT_EQ(At(1, 2, 2), (Cell{0, CELL_FORBIDDEN}));
    EXPECT_EQ(At(1, 2, 3), (Cell{0, 0})) << "the block does not move on";
    EXPECT_EQ(GetTeacherCellPiece(2, 2, 1), 0);
    EXPECT_EQ(Remaining(p2), 1);
    ExpectConsistent();
    const std::string piece = std::to_string(p2);
    EXPECT_EQ(LeftOut(), (std::vector<std::string>{"1/2/1/" + piece, "1/2/2/" + piece})) << "both cells of the block";
}

TEST_F(RebuildTest, ABlockThatCannotStartWhereItStoodDropsOutInsteadOfSlidingOntoTheNextPiece) {
    Build({{2, 2, 2}, {3, 1, 2}}, {{1}, {1}});
    const int p2 = P(1), p4 = P(2);
    Place(p2, 2, 1);
    Place(p4, 2, 3);
    SetOwnSlotAttribute(GRID_CLASS, 1, 2, 1, CELL_FORBIDDEN);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 2, 2), (Cell{0, 0}));
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), p4);
    EXPECT_EQ(Remaining(p2), 1);
    EXPECT_EQ(Remaining(p4), 1);
    EXPECT_EQ(GetTeacherCellPiece(2, 2, 2), 0);
    ExpectConsistent();
}

TEST_F(RebuildTest, APieceOnANewlyForbiddenSlotDropsOutAndIsUnplacedAgain) {
    Build({{1, 1, 3}}, {{1}});
    const int p1 = P(1);
    Place(p1, 1, 4);
    const int unplaced = g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][COUNTER_UNPLACED][0];
    // The grade's slot attributes now forbid the slot.
    SetGradeSlotState(1, 1, 4, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 1, 4), (Cell{0, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP)}));
    EXPECT_EQ(GetTeacherCellPiece(1, 1, 4), 0);
    EXPECT_EQ(Remaining(p1), 3);
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][COUNTER_UNPLACED][0], unplaced + 1);
    ExpectConsistent();
    EXPECT_EQ(LeftOut(), std::vector<std::string>{"1/1/4/" + std::to_string(p1)});
}

TEST_F(RebuildTest, OfTwoPiecesThatNowConflictTheOneMetFirstKeepsItsScore) {
    Build({{1, 1, 3}, {1, 1, 2}}, {{1}, {2}});
    const int first = P(1), second = P(2);
    // Placed the other way round: the piece of class 2 first, so the double booking went to class 1.
    Place(second, 1, 5);
    Place(first, 1, 5);
    ASSERT_EQ(At(1, 1, 5).state, 9);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 1, 5), (Cell{first, 0}));
    EXPECT_EQ(At(2, 1, 5), (Cell{second, 9}));
    EXPECT_EQ(GetClassCellFlags(2, 1, 5), COND_TEACHER_DOUBLE);
    EXPECT_EQ(GetTeacherCellCount(1, 1, 5), 2);
    ExpectConsistent();
}

TEST_F(RebuildTest, AReevaluatedPieceThatIsRefusedWhereItStandsStaysAsAnAbsoluteViolation) {
    Build({{3, 1, 2}}, {{1, 2}});
    const int shared = P(1);
    Place(shared, 3, 5);
    // Class 2's cell has become a forbidden slot under the piece.
    SetOwnSlotAttribute(GRID_CLASS, 2, 3, 5, CELL_FORBIDDEN);
    const auto teachers = g_grid.g_teacherGrid;
    EXPECT_EQ(ReevaluateTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 3, 5), (Cell{shared, g_rules.g_absoluteThreshold}));
    EXPECT_EQ(At(2, 3, 5), (Cell{shared, CELL_FORBIDDEN})) << "the slot code of the other share stays";
    for (int piece : g_grid.g_classGrid) EXPECT_GE(piece, 0) << "no marker survives";
    EXPECT_EQ(g_grid.g_teacherGrid, teachers);
    ExpectConsistent();

    // The rebuild takes it out: it no longer fits there.
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(At(1, 3, 5).piece, 0);
    EXPECT_EQ(Remaining(shared), 2);
    ExpectConsistent();
    const std::string piece = std::to_string(shared);
    EXPECT_EQ(LeftOut(), (std::vector<std::string>{"1/3/5/" + piece, "2/3/5/" + piece})) << "each class's cell";
}

// What a rebuild left out, said: the number, the first lessons by class, day (the second week's with
// its week), period and subject, then how many more. The lessons are those that fell out of a fixed
// 6 + 5 cycle whose days were all forbidden to class 1.
TEST_F(RebuildTest, TheLessonsLeftOutAreCountedAndTheFirstNamedByClassDayPeriodAndSubject) {
    Build({{1, 1, 9}, {2, 1, 2}}, {{1}, {2}}, TT_MODE_FIXED);
    const int p1 = P(1), p2 = P(2);
    for (int period : {1, 2, 3}) Place(p1, 1, period);
    for (int period : {1, 2, 3}) Place(p1, 5, period);
    Place(p2, 2, 4);
    ASSERT_EQ(GetClassCellPiece(1, 11, 3), p1) << "the second week repeats the first";
    for (int day = 1; day <= 6; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
            SetOwnSlotAttribute(GRID_CLASS, 1, day, period, CELL_FORBIDDEN);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    ASSERT_EQ(LessonsLeftOutByLastRebuild().size(), 12u) << "six lessons of each week";
    EXPECT_EQ(GetClassCellPiece(2, 2, 4), p2);
    EXPECT_EQ(LessonLeftOutText(LessonsLeftOutByLastRebuild()[6]), "1-1 ２週目 月1 S101");
    EXPECT_EQ(LessonsLeftOutText(Sjis("本番"), LessonsLeftOutByLastRebuild(), kLeftOutUntilSaved),
              "時間割ファイル「本番」の 12コマは、いまの週の形では\n"
              "元の場所に置けないため置かれていません。\n"
              "1-1 月1 S101\n1-1 月2 S101\n1-1 月3 S101\n1-1 金1 S101\n1-1 金2 S101\nほか 7コマ\n"
              "時間割を保存すると、これらのコマは書き込まれません。");
}

// A load that meets two lines of one class cell (a file edited by hand, another program's) keeps the
// first; the other lesson is not in the store, and the rebuild counts it left out with the cells it
// left, a block's each. A line of a piece that holds the cell already is no other lesson.
TEST_F(RebuildTest, ALessonWhoseCellAnotherLineOfTheLoadHeldIsLeftOut) {
    Build({{1, 1, 3}, {2, 2, 2}, {3, 1, 2}}, {{1}, {1}, {1}});
    const int first = P(1), block = P(2), again = P(3);
    ASSERT_EQ(PutPieceCells(first, 2, 3, 0), 0);
    ASSERT_EQ(PutPieceCells(block, 2, 3, 0), 0) << "read, not placed";
    ASSERT_EQ(PutPieceCells(again, 4, 1, 0), 0);
    ASSERT_EQ(PutPieceCells(again, 4, 1, 0), 0);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), first);
    EXPECT_EQ(GetClassCellPiece(1, 2, 4), 0);
    EXPECT_EQ(GetClassCellPiece(1, 4, 1), again);
    const std::string b = std::to_string(block);
    EXPECT_EQ(LeftOut(), (std::vector<std::string>{"1/2/3/" + b, "1/2/4/" + b}));
    ExpectConsistent();
    // Said once: the next rebuild has nothing of that load to say.
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(LeftOut(), std::vector<std::string>{});
}

// In the fixed mode the week-2 cell a Saturday period is linked to is also a weekday's repeat: read
// after the weekday, the repeat holds it; the rebuild places the fixed Saturday lesson first, whose
// link takes the cell, and the weekday's lesson, which no longer fits, is left out in both weeks,
// its repeat's cell held by another piece.
TEST_F(RebuildTest, ALessonWhoseCellAnotherPieceTakesInTheRebuildIsLeftOut) {
    Build({{1, 1, 3}, {2, 1, 2}}, {{1}, {1}}, TT_MODE_FIXED);
    const int weekday = P(1), saturday = P(2);
    g_settings.g_alternateSaturday = 1;
    g_settings.g_saturdayLinks[1] = 72;  // Saturday period 1 is taught on day 7, period 2
    SetSchoolSlotState(7, 2, CELL_UNUSABLE);
    RebuildDerivedSlotTables();
    ASSERT_EQ(PutPieceCells(weekday, 1, 2, 0), 0);
    ASSERT_EQ(PutPieceCells(saturday, 6, 1, CELL_FIXED), 0);
    ASSERT_EQ(GetClassCellPiece(1, 7, 2), weekday);
    EXPECT_EQ(RebuildTimetable(nullptr), 0);
    EXPECT_EQ(GetClassCellPiece(1, 6, 1), saturday);
    EXPECT_EQ(GetClassCellPiece(1, 7, 2), saturday);
    const std::string w = std::to_string(weekday);
    EXPECT_EQ(LeftOut(), (std::vector<std::string>{"1/1/2/" + w, "1/7/2/" + w}));
}

TEST_F(RebuildTest, TheFixedTwoWeekModeWritesTheSecondWeekThroughTheLinks) {
    Build({{1, 1, 3}, {2, 1, 2}}, {{1}, {2}}, TT_MODE_FIXED);
    const int p1 = P(1), p3 = P(2);
    g_settings.g_alternateSaturday = 1;
    g_settings.g_saturdayLinks[1] = 72;  // Saturday period 1 is taught on day 7, period 2
    SetSchoolSlotState(7, 2, CELL_UNUSABLE);
    RebuildDerivedSlotTables();
    Place(p1, 2, 3);
    Place(p3, 6, 1);
    ASSERT_EQ(GetClassCellPiece(1, 8, 3), p1);
    ASSERT_EQ(At(2, 7, 2), (Cell{p3, CELL_UNUSABLE}));
    const auto grid = ClassGrid();
    const auto states = ClassStates();
    for (auto run : {&RebuildTimetable, &ReevaluateTimetable}) {
        run(nullptr);
        EXPECT_EQ(ClassGrid(), grid);
        EXPECT_EQ(ClassStates(), states);
        EXPECT_EQ(GetTeacherCellPiece(2, 7, 2), p3);
        ExpectConsistent();
    }
}

TEST_F(RebuildTest, RelinkAndRedrawReportsLinkErrorsAndEndsTheChange) {
    Build({{1, 1, 3}, {2, 1, 2}}, {{1}, {2}});
    const int p1 = P(1);
    Place(p1, 1, 1);
    SetField(g_store.g_lessons[1].teacherCode, "T000000009");
    g_flags.g_dataChangeLevel = 3;
    EXPECT_EQ(RelinkAndRedraw(nullptr), 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), p1);
    EXPECT_EQ(Remaining(p1 + 1), 0) << "the piece with a link error is not counted";

    g_flags.g_dataChangeLevel = 2;
    RebuildAndRedraw(nullptr);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), p1);
}

}  // namespace
