// The manual creation screen's placing by hand on a small school, in the class, teacher and
// all-class modes: the list of pieces with blocks left, placing from the list, moving on the grid,
// taking out, the refusals with their messages, a fixed piece that stays fixed, and two screens
// that read the one store.
#include <gtest/gtest.h>

#include <vector>

#include "data/state.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "models/creation/manual_creation.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

class ManualCreationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Two classes: a two-hour lesson of teacher 1 in class 1, a one-hour lesson of teacher 2 in
    // class 1 and a piece of teacher 1 that both classes share.
    School Build() {
        SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 2;
        spec.rooms = 2;
        spec.lessons = {{{1}, {1}, 1, 2}, {{2}, {2}, 1, 1}, {{1}, {}, 1, 1}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1, 2}}};
        return BuildSchool(spec);
    }
};

TEST_F(ManualCreationTest, ClassListLosesAPieceWhenItsLastBlockIsPlacedOnEveryScreen) {
    const School school = Build();
    const int lesson1 = school.pieces[0], lesson2 = school.pieces[1], shared = school.pieces[2];
    ManualCreation screen, other;
    screen.SetEntity(1);
    other.SetEntity(1);
    EXPECT_EQ(screen.ListedPieces(), (std::vector<int>{lesson1, lesson2, shared}));

    screen.ClickListRow(lesson1);
    EXPECT_EQ(screen.SelectedPiece(), lesson1);
    screen.ClickListRow(lesson1);  // the selected row again: deselected
    EXPECT_EQ(screen.SelectedPiece(), 0);
    screen.ClickListRow(lesson2);
    ASSERT_TRUE(screen.PlaceSelected(0, 2, 3));
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), lesson2);
    EXPECT_EQ(screen.SelectedPiece(), 0);
    EXPECT_EQ(screen.ListedPieces(), (std::vector<int>{lesson1, shared}));
    EXPECT_EQ(other.ListedPieces(), (std::vector<int>{lesson1, shared}));

    ASSERT_TRUE(other.DropFromList(lesson1, 0, 1, 1));
    EXPECT_EQ(screen.RemainingInWeek(lesson1), 1);
    EXPECT_EQ(screen.ListedPieces(), (std::vector<int>{lesson1, shared}));
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualCreationTest, TeacherAndAllClassModesListAndPlaceTheTeachersPieces) {
    const School school = Build();
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int shared = school.pieces[2];
    ManualCreation screen;
    screen.SetMode(MANUAL_TEACHER);
    screen.SetEntity(1);
    EXPECT_EQ(screen.ListedPieces(), (std::vector<int>{school.pieces[0], shared}));
    screen.ClickListRow(shared);
    ASSERT_TRUE(screen.PlaceSelected(0, 3, 2));
    EXPECT_EQ(GetClassCellPiece(1, 3, 2), shared);
    EXPECT_EQ(GetClassCellPiece(2, 3, 2), shared);
    EXPECT_EQ(screen.CellPiece(0, 3, 2), shared);
    EXPECT_EQ(screen.ListedPieces(), (std::vector<int>{school.pieces[0]}));

    ManualCreation all;
    all.SetMode(MANUAL_ALL_CLASSES);
    all.SetEntity(2);  // teacher 2 teaches class 1 only
    all.ClickListRow(school.pieces[1]);
    EXPECT_FALSE(all.PlaceSelected(2, 1, 1));
    EXPECT_TRUE(boxes.Saw("クラスが違います。"));
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), 0);
    all.ClickListRow(school.pieces[1]);
    ASSERT_TRUE(all.PlaceSelected(1, 1, 1));
    EXPECT_EQ(all.CellPiece(1, 1, 1), school.pieces[1]);
    EXPECT_EQ(all.CellPiece(1, 3, 2), 0);  // teacher 1's piece is not shown to teacher 2
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualCreationTest, MovedFixedPieceStaysFixedAndARefusedMoveGoesBackAsItStood) {
    const School school = Build();
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int piece = school.pieces[0];
    ASSERT_EQ(PlacePiece(nullptr, piece, 1, 1, CELL_FIXED, 0), 0);
    SetOwnSlotAttribute(GRID_CLASS, 1, 4, 4, SLOT_HR);
    ManualCreation screen;
    screen.SetEntity(1);

    EXPECT_FALSE(screen.MoveOnGrid(0, 1, 1, 0, 1, 1));  // onto its own cell
    EXPECT_EQ(GetClassCellState(1, 1, 1), CELL_FIXED);
    ASSERT_TRUE(screen.MoveOnGrid(0, 1, 1, 0, 2, 5));
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellState(1, 2, 5), CELL_FIXED);

    EXPECT_FALSE(screen.MoveOnGrid(0, 2, 5, 0, 4, 4));  // a blocked cell
    EXPECT_TRUE(boxes.Saw("コマが埋め込まれません。"));
    EXPECT_EQ(GetClassCellPiece(1, 4, 4), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 5), piece);
    EXPECT_EQ(GetClassCellState(1, 2, 5), CELL_FIXED);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualCreationTest, RightClickTakesOutIntoTheHandAndTheNextClickPlacesIt) {
    const School school = Build();
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int piece = school.pieces[1];  // one hour
    ManualCreation screen;
    screen.SetEntity(1);
    screen.ClickListRow(piece);
    ASSERT_TRUE(screen.PlaceSelected(0, 1, 2));
    // No block left: the list no longer offers it and a drop of it is refused.
    EXPECT_FALSE(screen.DropFromList(piece, 0, 1, 3));
    EXPECT_TRUE(boxes.Saw("コマがありません。"));

    ASSERT_TRUE(screen.TakeOut(0, 1, 2, true));
    EXPECT_EQ(GetClassCellPiece(1, 1, 2), 0);
    EXPECT_EQ(screen.SelectedPiece(), piece);
    ASSERT_TRUE(screen.PlaceSelected(0, 5, 6));
    EXPECT_EQ(GetClassCellPiece(1, 5, 6), piece);
    ASSERT_TRUE(screen.TakeOut(0, 5, 6, false));  // dropped on the list
    EXPECT_EQ(screen.SelectedPiece(), 0);
    EXPECT_FALSE(screen.TakeOut(0, 5, 6, false));  // nothing there any more
    EXPECT_EQ(StoreProblems(), "");
}

}  // namespace
