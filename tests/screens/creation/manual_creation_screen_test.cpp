// The manual creation screen in the started program on the junior-high demo before any creation,
// driven with the mouse: a listed piece chosen and clicked into the class grid until its last unit
// leaves the list of both open screens, a row dragged from the list onto the teacher grid, the
// all-class table that refuses a row of another class, a right click that takes a piece out into
// the hand and a grid piece dragged back onto the list.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/auto_create.h"
#include "engine/store_verifier.h"
#include "models/creation/piece_facts.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"

namespace {

std::string Problems() {
    std::string text;
    for (const std::string& p : VerifyStore()) text += p + "\n";
    return text;
}

class ManualCreationScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().showNormal();
        frame().resize(1280, 800);
        frame().DispatchCommand(CMD_CREATE);
        frame().DispatchCommand(CMD_CREATE_MANUAL);
        Pump();
        view_ = Active();
        ASSERT_NE(view_, nullptr);
        messages_.AllowUnexpected();
    }
    CMainFrame& frame() { return started_.frame(); }
    CScr350v* Active() {
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != SCREEN_MANUAL) return nullptr;
        child->resize(900, 700);
        Pump();
        return dynamic_cast<CScr350v*>(child->View());
    }
    static int Remaining(int piece) { return g_grid.g_pieceRemaining[std::size_t(piece - 1)][0]; }
    static int IndexOf(CScr350v& view, int piece) {
        const std::vector<int> pieces = view.ListedPieces();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == piece) return int(i);
        return -1;
    }
    void ClickRow(CScr350v& view, int index) {
        QTest::mouseClick(view.List()->viewport(), Qt::LeftButton, {}, view.ListRowPoint(index));
        Pump();
    }
    void ClickCell(CScr350v& view, int row, int day, int period, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(view.Canvas(), button, {}, view.CellPoint(row, day, period));
        Pump();
    }
    // Places every unit of the piece by choosing its row and clicking the empty cells of the class
    // in turn; the number of units placed.
    // The first teacher with pieces to place.
    int ChooseBusyTeacher(CScr350v& view) {
        for (int t = 1; t <= g_store.g_teacherCount; ++t) {
            view.ChooseEntity(t);
            if (!view.ListedPieces().empty()) return t;
        }
        return 0;
    }
    int PlaceAllUnits(CScr350v& view, int piece, int classRow) {
        int placed = 0;
        for (int day = 1; day <= g_settings.g_week1Days && IndexOf(view, piece) >= 0; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay && IndexOf(view, piece) >= 0; ++period) {
                if (GetClassCellPiece(classRow, day, period) != 0) continue;
                const int before = Remaining(piece);
                ClickRow(view, IndexOf(view, piece));
                EXPECT_EQ(view.Model().SelectedPiece(), piece);
                ClickCell(view, classRow, day, period);
                EXPECT_EQ(view.Model().SelectedPiece(), 0);
                if (Remaining(piece) < before) ++placed;
            }
        return placed;
    }

    ScriptedMessages messages_;
    StartedApp started_;
    CScr350v* view_ = nullptr;
};

TEST_F(ManualCreationScreenTest, TheLastUnitPlacedLeavesTheListOfBothOpenScreens) {
    view_->ChooseEntity(1);
    frame().DispatchCommand(CMD_NEW_MANUAL);
    Pump();
    CScr350v* second = Active();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view_);
    second->ChooseEntity(1);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(second->ListedPieces(), listed);
    int piece = 0;
    for (int p : listed)
        if (PieceBlockLength(p) == 1 && PieceClasses(p).size() == 1) piece = p;
    ASSERT_GT(piece, 0);
    const int units = Remaining(piece);
    // Clicking the chosen row again lets it go.
    ClickRow(*view_, IndexOf(*view_, piece));
    EXPECT_EQ(view_->SelectedRow(), IndexOf(*view_, piece));
    ClickRow(*view_, IndexOf(*view_, piece));
    EXPECT_EQ(view_->Model().SelectedPiece(), 0);
    EXPECT_EQ(view_->SelectedRow(), -1);

    EXPECT_EQ(PlaceAllUnits(*view_, piece, 1), units);
    EXPECT_EQ(Remaining(piece), 0);
    EXPECT_EQ(IndexOf(*view_, piece), -1);
    EXPECT_EQ(IndexOf(*second, piece), -1);
    EXPECT_EQ(second->ListedPieces(), view_->ListedPieces());
    EXPECT_EQ(Problems(), "");
    // The commands of the dialog bar show the mode.
    bool enabled = false, checked = false;
    ASSERT_TRUE(view_->ScreenCommandState(CMD_MANUAL_CLASSES, enabled, checked));
    EXPECT_TRUE(checked);
}

TEST_F(ManualCreationScreenTest, ARowDraggedOntoTheTeacherGridPlacesItsPiece) {
    frame().DispatchCommand(CMD_MANUAL_TEACHERS);
    EXPECT_EQ(view_->Model().Mode(), MANUAL_TEACHER);
    const int teacher = ChooseBusyTeacher(*view_);
    ASSERT_GT(teacher, 0);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    const int piece = listed.front();
    const int before = Remaining(piece);
    // Press on the row, move out of the list over the grid, release on a free cell.
    int day = 0, period = 0;
    for (int d = 1; d <= g_settings.g_week1Days && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p)
            if (GetTeacherCellPiece(teacher, d, p) <= 0 && GetSchoolSlotState(d, p) >= 0 &&
                GetClassCellPiece(PieceClasses(piece).front(), d, p) == 0) {
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    QWidget* viewport = view_->List()->viewport();
    const QPoint start = view_->ListRowPoint(0);
    const QPoint target = viewport->mapFromGlobal(view_->Canvas()->mapToGlobal(view_->CellPoint(0, day, period)));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(0, 20));
    QTest::mouseMove(viewport, target);
    EXPECT_TRUE(view_->Canvas()->DragImageShown());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
    Pump();
    EXPECT_FALSE(view_->Canvas()->DragImageShown());
    EXPECT_EQ(Remaining(piece), before - 1);
    EXPECT_EQ(GetTeacherCellPiece(teacher, day, period), piece);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ManualCreationScreenTest, AllClassesRefusesAnotherClassAndARightClickTakesOutIntoTheHand) {
    frame().DispatchCommand(CMD_MANUAL_ALL_CLASSES);
    ASSERT_GT(ChooseBusyTeacher(*view_), 0);
    const std::vector<int> listed = view_->ListedPieces();
    ASSERT_FALSE(listed.empty());
    int piece = 0;
    for (int p : listed)
        if (PieceBlockLength(p) == 1 && PieceClasses(p).size() == 1) piece = p;
    ASSERT_GT(piece, 0);
    const int classRow = PieceClasses(piece).front();
    const int other = classRow == 1 ? 2 : 1;
    ClickRow(*view_, IndexOf(*view_, piece));
    ClickCell(*view_, other, 1, 1);
    EXPECT_TRUE(messages_.Saw("クラスが違います。"));
    EXPECT_EQ(GetClassCellPiece(other, 1, 1), 0);

    int day = 0, period = 0;
    for (int d = 1; d <= g_settings.g_week1Days && day == 0; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && day == 0; ++p)
            if (GetClassCellPiece(classRow, d, p) == 0 && EvaluatePiecePair(piece, d, p) >= 0) {
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    ClickRow(*view_, IndexOf(*view_, piece));
    ClickCell(*view_, classRow, day, period);
    ASSERT_EQ(GetClassCellPiece(classRow, day, period), piece);
    const int placed = Remaining(piece);

    // A right click takes it out and keeps it chosen; the next click puts it down again.
    ClickCell(*view_, classRow, day, period, Qt::RightButton);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), 0);
    EXPECT_EQ(Remaining(piece), placed + 1);
    EXPECT_EQ(view_->Model().SelectedPiece(), piece);
    EXPECT_EQ(view_->SelectedRow(), IndexOf(*view_, piece));
    ClickCell(*view_, classRow, day, period);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), piece);

    // A piece of the grid dragged onto the list leaves the timetable.
    const QPoint from = view_->CellPoint(classRow, day, period);
    const QPoint onList = view_->List()->geometry().center();
    QTest::mousePress(view_->Canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view_->Canvas(), onList);
    QTest::mouseRelease(view_->Canvas(), Qt::LeftButton, {}, onList);
    Pump();
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), 0);
    EXPECT_EQ(Remaining(piece), placed + 1);
    EXPECT_EQ(Problems(), "");

    // Closing writes the working timetable and opens no creation screen.
    frame().ActiveChild()->close();
    Pump();
    EXPECT_TRUE(fs::exists(started_.folder() / "TEMP9999.KLM"));
    EXPECT_TRUE(frame().ChildFrames().empty());
}

}  // namespace
