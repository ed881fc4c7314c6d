// A timetable loaded through ファイル > 時間割読込 replaces what the open screens show: the manual
// exchange screen (手差替) drops the history, the hand and the parking area of the timetable it was
// editing, so that 元に戻す cannot replay a step of that timetable on the loaded one, and its sheet
// shows the loaded timetable at once. Driven in a shown window with the mouse.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

#include "app/timetable_file_dialog.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "models/files/timetable_files.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

struct Cell {
    int row = 0, day = 0, period = 0;
};

class LoadedTimetable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().resize(1280, 800);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        frame().DispatchCommand(CMD_CREATE);
        {
            ScriptedDialogs dialogs;
            dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
            frame().DispatchCommand(CMD_CREATE_AUTO);
        }
        // The timetable the user will load again later.
        ASSERT_EQ(SaveTimetableFile("saved"), TimetableFileResult::kDone);
        saved_ = g_grid.g_classGrid;
        frame().DispatchCommand(CMD_CREATE_SWAP);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->Screen(), SCREEN_MANUAL_SWAP);
        child->showMaximized();
        Pump();
        view_ = dynamic_cast<CScr370v*>(child->View());
        ASSERT_NE(view_, nullptr);
    }
    CMainFrame& frame() { return started_.frame(); }

    // The sheet's picture is the one drawn afresh from the store.
    void ExpectSheetShowsTheStore(const char* after) {
        const QImage shown = view_->Canvas()->BackingImage();
        view_->Canvas()->Redraw();
        EXPECT_TRUE(shown == view_->Canvas()->BackingImage()) << "the sheet shows an old picture after " << after;
    }

    // Drags the piece of a cell into an empty parking slot with the mouse.
    void ParkPiece(const Cell& cell, int slot) {
        QWidget* canvas = view_->Canvas();
        const QPoint from = view_->CellPoint(cell.row, cell.day, cell.period);
        const QPoint to = view_->SlotPoint(slot);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        Pump();
    }

    // ファイル > 時間割読込 picked with the mouse; the dialog takes the timetable of the name.
    void LoadThroughTheMenu(const std::string& name) {
        messages_.Answer(IDYES);  // the question before the load
        ScriptedDialogs dialogs;
        dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [name](CTimetableFileDlg& dialog) {
            int row = -1;
            for (int r = 0; r < dialog.List()->rowCount(); ++r)
                if (dialog.RowName(r) == name) row = r;
            ASSERT_GE(row, 0) << name << " is not listed";
            dialog.List()->selectRow(row);
            dialog.OnOK();
        });
        QAction* top = nullptr;
        QAction* item = MenuItem(frame().menuBar(), CMD_TIMETABLE_LOAD, &top);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(frame().menuBar(), Qt::LeftButton, {}, frame().menuBar()->actionGeometry(top).center());
        QMenu* menu = top->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        Pump();
    }

    ScriptedMessages messages_;
    StartedApp started_;
    CScr370v* view_ = nullptr;
    ZeroedVector<int> saved_;
};

TEST_F(LoadedTimetable, ManualExchangeShowsTheLoadedTimetableAndUndoCannotReplayTheOldSteps) {
    // Two pieces of the first class parked: two steps of history, and two pieces in the slots.
    std::vector<Cell> placed;
    for (int period = 1; period <= g_settings.g_periodsPerDay && placed.size() < 2; ++period)
        if (view_->Exchange().CellPiece(1, 1, period) > 0) placed.push_back({1, 1, period});
    ASSERT_EQ(placed.size(), 2u);
    ParkPiece(placed[0], 0);
    ParkPiece(placed[1], 1);
    ASSERT_TRUE(view_->Exchange().CanUndo());
    ASSERT_GT(view_->Exchange().ParkedPiece(0), 0);
    ASSERT_NE(g_grid.g_classGrid, saved_);

    LoadThroughTheMenu("saved");
    ASSERT_EQ(g_grid.g_classGrid, saved_) << "the saved timetable is in the store";
    EXPECT_FALSE(view_->Exchange().CanUndo());
    EXPECT_FALSE(view_->Exchange().CanRedo());
    EXPECT_EQ(view_->Exchange().ParkedPiece(0), 0);
    EXPECT_EQ(view_->Exchange().ParkedPiece(1), 0);
    EXPECT_EQ(view_->Exchange().HeldPiece(), 0);
    ExpectSheetShowsTheStore("the load");

    // 元に戻す from the screen's toolbar: it is greyed, and a click changes nothing.
    QWidget* undo = ToolButton(frame(), CMD_UNDO);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    Pump();
    frame().DispatchCommand(CMD_UNDO);
    Pump();
    EXPECT_EQ(g_grid.g_classGrid, saved_);
    ExpectSheetShowsTheStore("元に戻す");
    EXPECT_EQ(messages_.boxes().size(), 1u) << "only the question before the load";
}

}  // namespace
