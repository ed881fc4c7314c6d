// The allocation view's change of a piece's teachers or rooms on a small school: for every period
// of the piece (the preselected scope), for the clicked period alone by splitting lesson and piece
// (the new piece inside the ordered range, so that the next creation places it), a lesson shared
// by other pieces copied first, refusals that leave the piece where it stood.
#include <gtest/gtest.h>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/allocation.h"
#include "models/creation/creation_commands.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

class AllocationTest : public ::testing::Test {
protected:
    // The stores and settings are global, so each test resets them before it starts and again when
    // it ends, leaving nothing for the next one.
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Two classes: a three-hour lesson of teacher 1 that both classes' pieces use, a two-hour
    // lesson of teacher 2 in class 1 alone; teacher 3 and room 3 free.
    School Build() {
        SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 3;
        spec.rooms = 3;
        spec.lessons = {{{1}, {1}, 1, 3}, {{2}, {2}, 1, 2}};
        // The tests address class 2's piece as school.pieces[1] and class 1's two-hour piece as
        // school.pieces[2], which is not the order written here.
        spec.pieces = {{1, 0, {1}}, {1, 0, {2}}, {2, 0, {1}}};
        School school = BuildSchool(spec);
        BuildPieceOrder();
        for (int piece : school.pieces)
            for (int day = 1; day <= 5; ++day)
                if (g_grid.g_pieceRemaining[std::size_t(piece - 1)][0] > 0) {
                    // Each piece gets one try a day at a period of its own: pieces 1, 2 and 3 go
                    // to periods 2, 3 and 1, so they do not compete for a slot. A negative score
                    // means that the piece cannot go there.
                    const int score = EvaluatePlacement(piece, day, 1 + piece % 3);
                    if (score >= 0) PlacePiece(nullptr, piece, day, 1 + piece % 3, score, 0);
                }
        RebuildTimetable(nullptr);
        EXPECT_EQ(StoreProblems(), "");
        return school;
    }

    // Finds the first block of the piece in day order. Periods count from 1, so {0, 0} can only
    // mean that the piece is not placed.
    static std::array<int, 2> Where(int classRow, int piece) {
        for (int day = 1; day <= 5; ++day)
            if (const int period = FindPieceInDay(classRow, day, piece); period > 0) return {day, period};
        return {0, 0};
    }
    // Counts the piece's periods over the five days of six periods; each comparison adds 0 or 1.
    static int PlacedBlocks(int classRow, int piece) {
        int count = 0;
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 6; ++period) count += GetClassCellPiece(classRow, day, period) == piece;
        return count;
    }
};

TEST_F(AllocationTest, ScopeStartsAtEveryPeriodOfThePieceAndChangesTheLessonItself) {
    const School school = Build();
    AllocationChoice choice;
    EXPECT_EQ(choice.scope, ALLOCATION_SCOPE_PIECE);
    // The kind is left at its default, which is the change of teachers; 3 is the row of the free
    // teacher.
    choice.marked = {3};
    const int piece = school.pieces[2];
    const auto [day, period] = Where(1, piece);
    const int pieces = g_store.g_pieceCount;

    EXPECT_EQ(Reallocate(nullptr, 1, day, period, choice), ALLOCATION_DONE);
    EXPECT_EQ(g_store.g_pieceCount, pieces);
    // This lesson belongs to the one piece alone, so it is changed in place: no piece is added,
    // and both the teacher's index and code follow.
    EXPECT_EQ(LessonAt(school.lessons[1]).teacherIndex, 3);
    EXPECT_EQ(FieldText(LessonAt(school.lessons[1]).teacherCode), Code('T', 3));
    EXPECT_EQ(PlacedBlocks(1, piece), 2);
    // Every period of the piece has to move in the teacher grid too: teacher 3 now holds it and
    // teacher 2's cell is empty.
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 6; ++p)
            if (GetClassCellPiece(1, d, p) == piece) {
                EXPECT_EQ(GetTeacherCellPiece(3, d, p), piece);
                EXPECT_EQ(GetTeacherCellPiece(2, d, p), 0);
            }
    EXPECT_TRUE(g_store.g_lessonsDirty);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(AllocationTest, LessonSharedWithOtherPiecesIsCopiedSoThatTheChangeReachesOnePiece) {
    const School school = Build();
    AllocationChoice choice;
    choice.kind = ALLOCATE_ROOMS;
    choice.marked = {3};
    const int piece = school.pieces[1];  // class 2's piece of the shared lesson
    const auto [day, period] = Where(2, piece);
    const int lessons = g_store.g_lessonCount;

    EXPECT_EQ(Reallocate(nullptr, 2, day, period, choice), ALLOCATION_DONE);
    EXPECT_EQ(g_store.g_lessonCount, lessons + 1);
    // The copy is appended, so with two lessons before it becomes number 3 with the code L0003,
    // and only this piece is pointed at it.
    EXPECT_EQ(PieceAt(piece).lessonIndex, lessons + 1);
    EXPECT_EQ(FieldText(LessonAt(lessons + 1).code), "L0003");
    EXPECT_EQ(LessonAt(lessons + 1).roomIndex, 3);
    // The original keeps room 1, and class 1's piece still uses it.
    EXPECT_EQ(LessonAt(school.lessons[0]).roomIndex, 1);
    EXPECT_EQ(PieceAt(school.pieces[0]).lessonIndex, school.lessons[0]);
    EXPECT_EQ(PlacedBlocks(2, piece), 3);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(AllocationTest, ClickedPeriodAloneSplitsLessonAndPieceAndTheNextCreationPlacesTheNewPiece) {
    const School school = Build();
    AllocationChoice choice;
    choice.scope = ALLOCATION_SCOPE_PERIOD;
    choice.marked = {3};
    const int piece = school.pieces[2];  // two hours of teacher 2, its lesson its own
    const auto [day, period] = Where(1, piece);
    const int pieces = g_store.g_pieceCount;
    const int ordered = g_pieceState.g_orderedPieceCount;
    ASSERT_EQ(ordered, 3);

    EXPECT_EQ(Reallocate(nullptr, 1, day, period, choice), ALLOCATION_DONE);
    const int newPiece = pieces + 1;
    ASSERT_EQ(g_store.g_pieceCount, newPiece);
    // The two hours are divided: one stays with the old lesson and piece, the other goes to a new
    // lesson with teacher 3 and a new piece that takes over the clicked cell.
    EXPECT_EQ(LessonAt(school.lessons[1]).hours, 1);
    const int newLesson = PieceAt(newPiece).lessonIndex;
    EXPECT_EQ(LessonAt(newLesson).hours, 1);
    EXPECT_EQ(LessonAt(newLesson).teacherIndex, 3);
    EXPECT_EQ(GetClassCellPiece(1, day, period), newPiece);
    EXPECT_EQ(PlacedBlocks(1, piece), 1);
    EXPECT_EQ(GetTeacherCellPiece(3, day, period), newPiece);
    // Inside the ordered range, right after the pieces ordered before.
    EXPECT_EQ(g_pieceState.g_orderedPieceCount, ordered + 1);
    // The order array counts from 0 and orderPosition from 1: with three pieces ordered before,
    // the new one is at index 3 and has position 4.
    EXPECT_EQ(g_grid.g_pieceOrder[std::size_t(ordered)], newPiece);
    EXPECT_EQ(PieceAt(newPiece).orderPosition, ordered + 1);
    EXPECT_EQ(StoreProblems(), "");

    // The timetable is emptied first, so that the blocks counted after the creation run were
    // placed by that run.
    ASSERT_GT(InitialisePieces(nullptr, WEEK_CHOICE_BOTH, INITIALISE_ALL), 0);
    EXPECT_EQ(PlacedBlocks(1, newPiece), 0);
    HeadlessCreationHost host;
    ASSERT_EQ(RunAutoCreation(host, 0), 0);
    EXPECT_EQ(PlacedBlocks(1, newPiece), 1);
    EXPECT_EQ(PlacedBlocks(1, piece), 1);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(AllocationTest, ClickedPeriodOfAOnceAWeekLessonChangesTheLessonItself) {
    SchoolSpec spec;
    spec.teachers = 2;
    spec.rooms = 1;
    spec.lessons = {{{1}, {1}, 1, 1}};
    spec.pieces = {{1, 0, {1}}};
    const School school = BuildSchool(spec);
    BuildPieceOrder();
    // The score argument is also the state the cell gets: passing CELL_FIXED makes this a fixed
    // piece.
    ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 2, 3, CELL_FIXED, 0), 0);
    AllocationChoice choice;
    choice.scope = ALLOCATION_SCOPE_PERIOD;
    choice.marked = {2};

    EXPECT_EQ(Reallocate(nullptr, 1, 2, 3, choice), ALLOCATION_DONE);
    // With one hour there is nothing to split, so the period scope ends in the same change as the
    // piece scope and adds no piece.
    EXPECT_EQ(g_store.g_pieceCount, 1);
    EXPECT_EQ(LessonAt(school.lessons[0]).teacherIndex, 2);
    EXPECT_EQ(GetClassCellState(1, 2, 3), CELL_FIXED);  // a fixed piece stays fixed
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(AllocationTest, RefusalsLeaveThePieceWhereItStood) {
    const School school = Build();
    ScriptedMessages boxes;
    const int piece = school.pieces[1];
    const auto [day, period] = Where(2, piece);
    AllocationChoice choice;
    choice.marked = {2, 3};  // one row to mark
    EXPECT_EQ(AllocationChoiceProblem(piece, choice), "先生を選択して下さい。");
    choice.kind = ALLOCATE_ROOMS;
    EXPECT_EQ(AllocationChoiceProblem(piece, choice), "教室を選択してください");
    // Two marked rows do not fit a lesson with one room. The whole store is compared, so even a
    // partial change would show.
    const StoreSnapshot before = Snapshot();
    EXPECT_EQ(Reallocate(nullptr, 2, day, period, choice), ALLOCATION_NOTHING);
    EXPECT_TRUE(Snapshot() == before);

    // No room in the lesson table for the copy of the shared lesson.
    choice.marked = {3};
    // The piece shares its lesson, so the change needs a copy, and a capacity equal to the current
    // count leaves no row for it. The lesson and the placement must both survive the refusal.
    g_settings.g_lessonCapacity = g_store.g_lessonCount;
    EXPECT_EQ(Reallocate(nullptr, 2, day, period, choice), ALLOCATION_LESSON_TABLE_FULL);
    EXPECT_EQ(AllocationRefusalText(ALLOCATION_LESSON_TABLE_FULL), "科目数の制限を越えました。割当てできません。");
    EXPECT_EQ(LessonAt(school.lessons[0]).roomIndex, 1);
    EXPECT_EQ(GetClassCellPiece(2, day, period), piece);
    EXPECT_EQ(StoreProblems(), "");

    // Empty cells allocate nothing.
    EXPECT_EQ(AllocatablePiece(1, 5, 6), 0);
    // Refusals come back as result codes, with their text from AllocationRefusalText; none of the
    // calls above opens a message box itself.
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
