// The manual exchange screen in the started program on the junior-high demo after automatic
// creation, driven with the mouse as a user drives it: a drag between two cells and its two undos,
// a fixed piece dragged, an exchange answered Yes and No, the hand and a blocked cell, the toolbar
// commands and their states, Ctrl+Z and Ctrl+Y, a long random sequence undone and redone, and the
// close that writes the working timetable and brings the creation screen back.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTest>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/store_verifier.h"
#include "models/creation/exchange_advice.h"
#include "models/creation/piece_facts.h"
#include "models/files/timetable_files.h"
#include "models/display/display_env.h"
#include "models/print/layout_file.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "screens/common/display_dialogs.h"
#include "screens/creation/cell_attribute_popup.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/qt/timed_mouse.h"
#include "ui/frame_fonts.h"

namespace {

std::size_t GridHash() {
    std::size_t h = 0;
    auto mix = [&h](const ZeroedVector<int>& cells) {
        for (int v : cells) h = h * 1000003u ^ std::hash<int>()(v);
    };
    mix(g_grid.g_classGrid);
    mix(g_grid.g_teacherGrid);
    mix(g_grid.g_roomGrid);
    return h;
}

std::string Problems() {
    std::string text;
    for (const std::string& p : VerifyStore()) text += p + "\n";
    return text;
}

struct Cell {
    int row = 0, day = 0, period = 0;
};

// Cells of the class in the visible table (the first week's days; a weekly school's week, whatever
// its alternate-Saturday flag).
std::vector<Cell> Cells(int classRow) {
    std::vector<Cell> cells;
    for (int day = 1; day <= DaysShown(0); ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) cells.push_back({classRow, day, period});
    return cells;
}
bool SinglePiece(const Cell& c) {
    const int piece = GetClassCellPiece(c.row, c.day, c.period);
    return piece > 0 && PieceBlockLength(piece) == 1 && PieceClasses(piece).size() == 1 &&
           GetClassCellState(c.row, c.day, c.period) >= 0;
}
// Whether the piece of a cell could stand at another empty cell of its class (judged with the
// piece taken out; the store is put back as it was).
bool Fits(const Cell& from, const Cell& to) {
    const GridState grids = g_grid;
    const CreationCounters counters = g_pieceState.g_creationCounters;
    const int modified = g_placement.g_timetableModified;
    const int piece = GetClassCellPiece(from.row, from.day, from.period);
    RemovePiece(nullptr, piece, from.day, from.period, 0);
    const bool fits = EvaluatePlacement(piece, to.day, to.period) >= 0;
    g_grid = grids;
    g_pieceState.g_creationCounters = counters;
    g_placement.g_timetableModified = modified;
    return fits;
}
// A single-period piece and an empty, usable cell of its class where it can go.
bool FindMove(Cell& from, Cell& to) {
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (const Cell& a : Cells(c)) {
            if (!SinglePiece(a)) continue;
            for (const Cell& b : Cells(c))
                if (GetClassCellPiece(b.row, b.day, b.period) == 0 && GetClassCellState(b.row, b.day, b.period) >= 0 &&
                    Fits(a, b)) {
                    from = a;
                    to = b;
                    return true;
                }
        }
    return false;
}

class ManualExchangeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().showNormal();
        frame().resize(1280, 800);
        frame().DispatchCommand(CMD_CREATE);
        {
            ScriptedDialogs dialogs;
            dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
            frame().DispatchCommand(CMD_CREATE_AUTO);
        }
        frame().DispatchCommand(CMD_CREATE_SWAP);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->Screen(), SCREEN_MANUAL_SWAP);
        child->showMaximized();
        Pump();
        view_ = dynamic_cast<CScr370v*>(child->View());
        ASSERT_NE(view_, nullptr);
        ASSERT_EQ(Problems(), "");
    }
    CMainFrame& frame() { return started_.frame(); }
    QWidget* canvas() { return view_->Canvas(); }

    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), (from + to) / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        Pump();
    }
    void DragCell(const Cell& from, const Cell& to) {
        const QPoint a = view_->CellPoint(from.row, from.day, from.period);
        const QPoint b = view_->CellPoint(to.row, to.day, to.period);
        Drag(a, b);
    }
    // Two clicks as the window system gives them, the second within the double-click time.
    void DoubleClick(QPoint at) {
        const int time = timed_mouse::TimeAfterAll();
        timed_mouse::Click(*canvas(), at, time);
        timed_mouse::Click(*canvas(), at, time + 120);
        timed_mouse::LetQTestFollow(time + 120);
        Pump();
    }

    // Two single-period pieces of one class, the first able to stand in the second's cell.
    bool FindExchange(Cell& from, Cell& to) const {
        for (int c = 1; c <= g_store.g_classCount; ++c)
            for (const Cell& a : Cells(c)) {
                if (!SinglePiece(a)) continue;
                for (const Cell& b : Cells(c)) {
                    if (!SinglePiece(b) || GetClassCellPiece(b.row, b.day, b.period) == GetClassCellPiece(a.row, a.day, a.period))
                        continue;
                    const GridState grids = g_grid;
                    const CreationCounters counters = g_pieceState.g_creationCounters;
                    const int modified = g_placement.g_timetableModified;
                    RemovePiece(nullptr, GetClassCellPiece(b.row, b.day, b.period), b.day, b.period, 0);
                    const bool fits = Fits(a, b);
                    g_grid = grids;
                    g_pieceState.g_creationCounters = counters;
                    g_placement.g_timetableModified = modified;
                    if (fits) {
                        from = a;
                        to = b;
                        return true;
                    }
                }
            }
        return false;
    }
    // A move as FindMove finds it, room made first when there is none.
    void FindOrMakeMove(Cell& from, Cell& to) {
        if (FindMove(from, to)) return;
        MakeRoom();
        ASSERT_TRUE(FindMove(from, to));
    }
    // Makes room: a piece of the class lifted by a double-click and parked in slot 0.
    void MakeRoom() {
        Cell a;
        for (const Cell& c : Cells(1))
            if (SinglePiece(c)) {
                a = c;
                break;
            }
        ASSERT_GT(a.row, 0);
        DoubleClick(view_->CellPoint(a.row, a.day, a.period));
        DoubleClick(view_->SlotPoint(0));
        ASSERT_EQ(view_->Exchange().ParkedPiece(0) > 0, true);
    }

    ScriptedMessages messages_;
    StartedApp started_;
    CScr370v* view_ = nullptr;
};

TEST_F(ManualExchangeScreenTest, ADragBetweenTwoCellsRecordsTwoStepsAndTwoUndosRestoreTheGrids) {
    Cell from, to;
    ASSERT_NO_FATAL_FAILURE(FindOrMakeMove(from, to));
    const std::size_t before = GridHash();
    const int steps = view_->Exchange().HistoryCount();
    const int piece = GetClassCellPiece(from.row, from.day, from.period);
    frame().UpdateCommandUi();
    QAction* undo = frame().ToolBarButton(242, CMD_UNDO);
    ASSERT_NE(undo, nullptr);
    const bool undoBefore = undo->isEnabled();
    DragCell(from, to);
    Pump();
    EXPECT_TRUE(undo->isEnabled()) << "the button follows the drag itself, with no command sent since";
    EXPECT_FALSE(frame().ToolBarButton(242, CMD_REDO)->isEnabled());
    EXPECT_EQ(undoBefore, steps > 0);
    EXPECT_EQ(GetClassCellPiece(to.row, to.day, to.period), piece);
    EXPECT_EQ(GetClassCellPiece(from.row, from.day, from.period), 0);
    EXPECT_EQ(view_->Exchange().HistoryCount(), steps + 2);
    EXPECT_EQ(Problems(), "");
    const std::size_t after = GridHash();

    // The toolbar follows the history; two undos bring the grids back exactly, two redos again.
    bool enabled = false, checked = false;
    ASSERT_TRUE(view_->ScreenCommandState(CMD_UNDO, enabled, checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(view_->ScreenCommandState(CMD_REDO, enabled, checked));
    EXPECT_FALSE(enabled);
    frame().DispatchCommand(CMD_UNDO);
    EXPECT_EQ(view_->Exchange().HeldPiece(), piece);
    frame().DispatchCommand(CMD_UNDO);
    EXPECT_EQ(GridHash(), before);
    EXPECT_EQ(Problems(), "");
    view_->ScreenCommandState(CMD_REDO, enabled, checked);
    EXPECT_TRUE(enabled);
    frame().DispatchCommand(CMD_REDO);
    frame().DispatchCommand(CMD_REDO);
    EXPECT_EQ(GridHash(), after);
    EXPECT_TRUE(messages_.boxes().empty());
}

// The keys of every desktop program: Ctrl+Z takes a step back, Ctrl+Y (or Ctrl+Shift+Z) carries it
// out again, while the screen has the focus; a key with nothing to do does nothing, and never
// reaches the program's own 元に戻す (the wizard).
TEST_F(ManualExchangeScreenTest, CtrlZAndCtrlYTakeTheStepsBackAndAgainAsTheToolbarDoes) {
    Cell from, to;
    ASSERT_NO_FATAL_FAILURE(FindOrMakeMove(from, to));
    const std::size_t before = GridHash();
    DragCell(from, to);
    const std::size_t after = GridHash();
    ASSERT_NE(after, before);
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    canvas()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), canvas());
    auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(canvas(), key, modifiers);
        Pump();
    };
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(GridHash(), after) << "the drop taken back, the piece in hand";
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(GridHash(), before);
    press(Qt::Key_Y, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GridHash(), after);
    frame().UpdateCommandUi();
    EXPECT_FALSE(frame().ToolBarButton(242, CMD_REDO)->isEnabled());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(GridHash(), after);
    for (int steps = view_->Exchange().HistoryCount(); steps > 0; --steps) press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(view_->Exchange().CanUndo());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g_app.g_wizardOpen, 0) << "the program's 元に戻す is not the screen's";
    EXPECT_EQ(Problems(), "");
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(ManualExchangeScreenTest, AFixedPieceStaysFixedWhenDraggedAndTheDragShowsItsAdviceAndHints) {
    Cell from, to;
    ASSERT_NO_FATAL_FAILURE(FindOrMakeMove(from, to));
    const int piece = GetClassCellPiece(from.row, from.day, from.period);
    ASSERT_EQ(RemovePiece(nullptr, piece, from.day, from.period, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, piece, from.day, from.period, CELL_FIXED, 0), 0);
    view_->RefreshFromStore();

    // Mid-drag: the image follows the mouse and the hint row is drawn for the piece.
    const QPoint a = view_->CellPoint(from.row, from.day, from.period);
    const QPoint b = view_->CellPoint(to.row, to.day, to.period);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, a);
    QTest::mouseMove(canvas(), b);
    EXPECT_TRUE(view_->Dragging());
    EXPECT_TRUE(view_->Canvas()->DragImageShown());
    EXPECT_TRUE(view_->Canvas()->DragImageRect().contains(b));
    ASSERT_FALSE(view_->HintColours().empty());
    EXPECT_EQ(view_->HintColours(),
              ClassHintColours(piece, from.day, from.period, view_->SheetWeek(), view_->Layout().sx, view_->Layout().xx));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, b);
    Pump();
    EXPECT_FALSE(view_->Canvas()->DragImageShown());
    EXPECT_EQ(view_->AdviceText(),
              QString::fromStdString(SjisToUtf8(CellAdviceText(EXCHANGE_CLASS_TABLE, to.row, to.day, to.period))))
        << "after the drop the advice box tells of the cell, not of the drag";
    EXPECT_EQ(GetClassCellPiece(to.row, to.day, to.period), piece);
    EXPECT_EQ(GetClassCellState(to.row, to.day, to.period), CELL_FIXED);
    // Dropped on its own cell it stays where it is, and fixed.
    DragCell(to, to);
    EXPECT_EQ(GetClassCellState(to.row, to.day, to.period), CELL_FIXED);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ManualExchangeScreenTest, AnExchangeAnsweredNoChangesNothingAndYesParksTheOccupant) {
    Cell from, to;
    ASSERT_TRUE(FindExchange(from, to));
    const int moving = GetClassCellPiece(from.row, from.day, from.period);
    const int occupant = GetClassCellPiece(to.row, to.day, to.period);
    const std::size_t before = GridHash();

    messages_.Answer(IDNO);
    DragCell(from, to);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    const auto& box = messages_.boxes()[0];
    EXPECT_EQ(box.caption, "手差替");
    EXPECT_EQ(box.flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    EXPECT_EQ(box.text, SjisToUtf8(ExchangeQuestionText(occupant, to.day, to.period, false)));
    EXPECT_NE(box.text.find("のコマが強制的に抜かれます。\n移動を実行してよろしいですか。"), std::string::npos);
    EXPECT_EQ(GridHash(), before);
    EXPECT_EQ(view_->Exchange().HistoryCount(), 0);

    messages_.Answer(IDYES);
    DragCell(from, to);
    EXPECT_EQ(messages_.boxes().size(), 2u);
    EXPECT_EQ(GetClassCellPiece(to.row, to.day, to.period), moving);
    EXPECT_EQ(view_->Exchange().ParkedPiece(0), occupant);
    EXPECT_EQ(view_->Exchange().HistoryCount(), 4);
    EXPECT_EQ(Problems(), "");
    // Four undos put both pieces back.
    for (int i = 0; i < 4; ++i) frame().DispatchCommand(CMD_UNDO);
    EXPECT_EQ(GridHash(), before);
    EXPECT_EQ(view_->Exchange().ParkedPiece(0), 0);
}

TEST_F(ManualExchangeScreenTest, ADoubleClickWithAHeldPieceOnABlockedCellPlacesNothing) {
    // A held piece, and a cell of its class that takes no piece.
    Cell held;
    for (int c = 1; c <= g_store.g_classCount && held.row == 0; ++c)
        for (const Cell& cell : Cells(c))
            if (SinglePiece(cell)) {
                bool blocked = false;
                for (const Cell& other : Cells(c))
                    blocked = blocked || (GetClassCellPiece(c, other.day, other.period) == 0 &&
                                          GetClassCellState(c, other.day, other.period) < -8);
                if (blocked) {
                    held = cell;
                    break;
                }
            }
    if (held.row == 0) GTEST_SKIP() << "the demo has no blocked class cell";
    const int piece = GetClassCellPiece(held.row, held.day, held.period);
    DoubleClick(view_->CellPoint(held.row, held.day, held.period));
    ASSERT_EQ(view_->Exchange().HeldPiece(), piece);
    const std::size_t lifted = GridHash();
    Cell blocked;
    for (const Cell& cell : Cells(held.row))
        if (GetClassCellPiece(cell.row, cell.day, cell.period) == 0 && GetClassCellState(cell.row, cell.day, cell.period) < -8)
            blocked = cell;
    messages_.AllowUnexpected();
    DoubleClick(view_->CellPoint(blocked.row, blocked.day, blocked.period));
    EXPECT_EQ(GridHash(), lifted);
    EXPECT_EQ(GetClassCellPiece(blocked.row, blocked.day, blocked.period), 0);
    EXPECT_EQ(view_->Exchange().HeldPiece(), piece);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ManualExchangeScreenTest, FiftyRandomDragsUndoneAndRedoneReturnToTheStartAndTheEnd) {
    MakeRoom();
    messages_.AllowUnexpected(IDYES);
    // The moves alone: without the advice no hint row is worked out at every press.
    frame().DispatchCommand(CMD_EXCHANGE_ADVICE);
    ASSERT_FALSE(view_->AdviceOn());
    std::mt19937 random(26);
    const std::size_t start = GridHash();
    const int startSteps = view_->Exchange().HistoryPosition();
    int gestures = 0;
    for (int attempt = 0; attempt < 400 && gestures < 50; ++attempt) {
        const int c = 1 + int(random() % unsigned(g_store.g_classCount));
        const std::vector<Cell> cells = Cells(c);
        const Cell a = cells[random() % cells.size()], b = cells[random() % cells.size()];
        if (!SinglePiece(a)) continue;
        const int before = view_->Exchange().HistoryCount();
        DragCell(a, b);
        ASSERT_EQ(Problems(), "") << "after drag " << attempt;
        if (view_->Exchange().HistoryCount() != before) ++gestures;
    }
    ASSERT_GE(gestures, 10);
    const std::size_t end = GridHash();
    const int steps = view_->Exchange().HistoryPosition();
    for (int i = steps; i > startSteps; --i) {
        frame().DispatchCommand(CMD_UNDO);
        ASSERT_EQ(Problems(), "") << "after undo " << i;
    }
    EXPECT_EQ(GridHash(), start);
    for (int i = startSteps; i < steps; ++i) {
        frame().DispatchCommand(CMD_REDO);
        ASSERT_EQ(Problems(), "") << "after redo " << i;
    }
    EXPECT_EQ(GridHash(), end);
}

TEST_F(ManualExchangeScreenTest, TheDialogBarSwitchesTheTableAndClosingWritesTheWorkingTimetableAndReopensCreation) {
    bool enabled = false, checked = false;
    ASSERT_TRUE(view_->ScreenCommandState(CMD_MANUAL_CLASSES, enabled, checked));
    EXPECT_TRUE(checked);
    ASSERT_TRUE(view_->ScreenCommandState(CMD_MANUAL_WEEK2, enabled, checked));
    EXPECT_FALSE(enabled);  // the weekly demo has one week
    MakeRoom();
    frame().DispatchCommand(CMD_MANUAL_TEACHERS);
    view_->ScreenCommandState(CMD_MANUAL_TEACHERS, enabled, checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(view_->Exchange().Mode(), EXCHANGE_TEACHER_TABLE);
    EXPECT_EQ(view_->Exchange().HistoryCount(), 0);
    EXPECT_GT(view_->Exchange().ParkedPiece(0), 0);  // the parking area stays
    EXPECT_EQ(view_->EntityCombo()->count(), g_store.g_teacherCount);

    // The advice box names the conditions of the cell under the mouse.
    frame().DispatchCommand(CMD_MANUAL_CLASSES);
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (const Cell& cell : Cells(c))
            if (GetClassCellPiece(c, cell.day, cell.period) > 0 && GetClassCellFlags(c, cell.day, cell.period) != 0) {
                QTest::mouseMove(canvas(), view_->CellPoint(c, cell.day, cell.period));
                EXPECT_EQ(view_->AdviceText().toStdString(),
                          SjisToUtf8(CellAdviceText(EXCHANGE_CLASS_TABLE, c, cell.day, cell.period)));
                EXPECT_FALSE(view_->AdviceText().isEmpty());
                c = g_store.g_classCount + 1;
                break;
            }

    // A right click shows the cell's condition popup; Escape closes it.
    Cell any;
    for (const Cell& cell : Cells(1))
        if (GetClassCellPiece(1, cell.day, cell.period) > 0) any = cell;
    QTest::mouseClick(canvas(), Qt::RightButton, {}, view_->CellPoint(any.row, any.day, any.period));
    ASSERT_NE(view_->Popup(), nullptr);
    EXPECT_EQ(view_->Popup()->ClassRow(), 1);
    EXPECT_EQ(view_->Popup()->Day(), any.day);
    view_->ScreenCommandState(CMD_PIECE_ATTRIBUTES, enabled, checked);
    EXPECT_TRUE(checked);
    QTest::keyClick(view_->Popup(), Qt::Key_Escape);
    EXPECT_EQ(view_->Popup(), nullptr);

    // The close writes the working timetable and the creation screen comes back.
    const ZeroedVector<int> grid = g_grid.g_classGrid;
    frame().ActiveChild()->close();
    Pump();
    Pump();
    EXPECT_TRUE(fs::exists(started_.folder() / "TEMP9999.KLM"));
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    ASSERT_NE(frame().ActiveChild(), nullptr);
    EXPECT_EQ(frame().ActiveChild()->Screen(), SCREEN_CREATE);
    EXPECT_EQ(g_grid.g_classGrid, grid);
}

}  // namespace

namespace {

// 拡大 and 縮小 from the toolbar lay the screen out at once: its controls and picture are the ones
// a resize would give, and the parking row shows no slot beyond the last.
TEST_F(ManualExchangeScreenTest, ZoomLaysTheScreenOutAgainAtOnceAndShowsOnlyExistingSlots) {
    auto* advice = view_->findChild<QPlainTextEdit*>();
    ASSERT_NE(advice, nullptr);
    auto state = [&] {
        return std::vector<QRect>{view_->EntityCombo()->geometry(), view_->PieceCombo()->geometry(), advice->geometry()};
    };
    view_->SlotPoint(kParkingSlots - 1);  // the parking row scrolled to its end
    ASSERT_GT(view_->FirstParkingSlot(), 0);
    g_settings.g_changedFontSize = 10;
    bool allSlotsFit = false;
    for (int command : {CMD_MANUAL_ZOOM_IN, CMD_MANUAL_ZOOM_OUT, CMD_MANUAL_ZOOM_OUT, CMD_MANUAL_ZOOM_OUT,
                        CMD_MANUAL_ZOOM_OUT, CMD_MANUAL_ZOOM_OUT}) {
        QWidget* button = ToolButton(frame(), command);
        ASSERT_NE(button, nullptr) << command;
        QTest::mouseClick(button, Qt::LeftButton);
        Pump();
        SCOPED_TRACE("font size " + std::to_string(g_settings.g_changedFontSize));
        const std::vector<QRect> zoomed = state();
        const QImage picture = view_->Canvas()->BackingImage();
        EXPECT_LE(view_->FirstParkingSlot() + view_->ParkingSlotsShown(), kParkingSlots);
        allSlotsFit = allSlotsFit || view_->ParkingSlotsShown() == kParkingSlots;
        QResizeEvent resize(view_->size(), view_->size());
        QApplication::sendEvent(view_, &resize);
        EXPECT_EQ(state(), zoomed);
        EXPECT_TRUE(view_->Canvas()->BackingImage() == picture);
    }
    EXPECT_TRUE(allSlotsFit) << "the smallest font shows the whole parking row";
    EXPECT_EQ(view_->FirstParkingSlot(), 0);
}

TEST_F(ManualExchangeScreenTest, LineStylesAreKeptInTheScreensLayoutFileAndZoomStepsEveryOpenScreen) {
    const int before = view_->Layout().kei1;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CGridLineStyleDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CGridLineStyleDlg::kFirstLineButton);
            ClickDlgButton(&d, CGridLineStyleDlg::kFinish);
        });
        frame().DispatchCommand(CMD_MANUAL_LINE_STYLES);
    }
    const int after = view_->Layout().kei1;
    EXPECT_NE(after, before);
    DisplayLayoutRec written{};
    PrintFormatRec format;
    ASSERT_EQ(ReadLayoutFile(started_.folder(), "KLMPRN1-000", written, format), LAYOUT_FILE_READ);
    EXPECT_EQ(written.kei1, after);

    g_settings.g_changedFontSize = 10;
    frame().DispatchCommand(CMD_MANUAL_ZOOM_IN);
    EXPECT_EQ(g_settings.g_changedFontSize, 11);
    const int line = g_frameFonts.g_lineHeight;
    frame().DispatchCommand(CMD_MANUAL_ZOOM_OUT);
    frame().DispatchCommand(CMD_MANUAL_ZOOM_OUT);
    EXPECT_EQ(g_settings.g_changedFontSize, 9);
    EXPECT_LT(g_frameFonts.g_lineHeight, line);

    // Closed and opened again from the creation screen, the exchange screen reads its styles back.
    frame().ActiveChild()->close();
    Pump();
    Pump();
    ASSERT_EQ(frame().ActiveChild()->Screen(), SCREEN_CREATE);
    frame().DispatchCommand(CMD_CREATE_SWAP);
    Pump();
    auto* again = dynamic_cast<CScr370v*>(frame().ActiveChild()->View());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Layout().kei1, after);
    EXPECT_TRUE(messages_.boxes().empty());
}

}  // namespace

namespace {

// The hand-editing moves of a user on 手差替, opened on 本番 of the demo (made by kelmor-cli), as the
// window system gives them: a piece clicked and then dragged into the parking area, another clicked
// and dragged to an empty cell, then a double click that lifts the parked piece and one that parks it
// in the next slot. Fast, each drag is pressed within the double-click time of the click on its cell;
// slow, long after it. The timetable saved after them (the bytes of 手差替.KLM).
void SaveAfterTheMoves(bool fast, std::string& saved) {
    ScriptedMessages messages;
    StartedApp started(SaveHonban, DemoFolder(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.DispatchCommand(CMD_CREATE);
    frame.DispatchCommand(CMD_CREATE_SWAP);
    Pump();
    ASSERT_NE(frame.ActiveChild(), nullptr);
    frame.ActiveChild()->showMaximized();
    Pump();
    auto* view = dynamic_cast<CScr370v*>(frame.ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    QWidget& canvas = *view->Canvas();
    const int interval = QApplication::doubleClickInterval();
    int time = timed_mouse::TimeAfterAll();
    // A click on a place, then a press there dragged to another (its moves and release 10 ms apart).
    auto clickThenDrag = [&](QPoint from, QPoint to) {
        timed_mouse::Send(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, time);
        timed_mouse::Send(canvas, QEvent::MouseButtonRelease, from, Qt::NoButton, Qt::LeftButton, time + 20);
        const int pressed = time + (fast ? 150 : 10 * interval);
        timed_mouse::Send(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, pressed);
        timed_mouse::Send(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoButton, pressed + 10);
        timed_mouse::Send(canvas, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton, pressed + 20);
        timed_mouse::Send(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton, pressed + 30);
        Pump();
        time = pressed + 10 * interval;
    };
    // Two clicks 120 ms apart, the hand moving 2 px with the button down in each.
    auto doubleClick = [&](QPoint at) {
        timed_mouse::Click(canvas, at, time, QPoint(2, 0));
        timed_mouse::Click(canvas, at, time + 120, QPoint(2, 0));
        Pump();
        time += 10 * interval;
    };

    Cell parked;
    for (const Cell& c : Cells(1))
        if (parked.row == 0 && SinglePiece(c)) parked = c;
    ASSERT_GT(parked.row, 0);
    const int parkedPiece = GetClassCellPiece(parked.row, parked.day, parked.period);
    clickThenDrag(view->CellPoint(parked.row, parked.day, parked.period), view->SlotPoint(0));
    EXPECT_EQ(view->Exchange().ParkedPiece(0), parkedPiece) << "the piece is dragged into the parking area";
    EXPECT_EQ(view->Exchange().HeldPiece(), 0);

    Cell from, to;
    ASSERT_TRUE(FindMove(from, to));
    const int moved = GetClassCellPiece(from.row, from.day, from.period);
    clickThenDrag(view->CellPoint(from.row, from.day, from.period), view->CellPoint(to.row, to.day, to.period));
    EXPECT_EQ(GetClassCellPiece(to.row, to.day, to.period), moved) << "the piece is dragged to the empty cell";
    EXPECT_EQ(GetClassCellPiece(from.row, from.day, from.period), 0);

    // A double click stays a double click where the hand does not move past the drag distance.
    doubleClick(view->SlotPoint(0));
    EXPECT_EQ(view->Exchange().HeldPiece(), parkedPiece);
    EXPECT_EQ(view->Exchange().ParkedPiece(0), 0);
    doubleClick(view->SlotPoint(1));
    EXPECT_EQ(view->Exchange().ParkedPiece(1), parkedPiece);
    timed_mouse::LetQTestFollow(time);
    EXPECT_TRUE(messages.boxes().empty()) << "a move was refused";
    EXPECT_EQ(Problems(), "");

    ASSERT_EQ(SaveTimetableFile(Sjis("手差替")), TimetableFileResult::kDone);
    ASSERT_TRUE(fs::exists(started.folder() / "手差替.KLM"));
    saved = ReadBytes(started.folder() / "手差替.KLM");
    EXPECT_NE(saved, ReadBytes(started.folder() / "本番.KLM"));
}

// What a hand leaves on 手差替 or 手動 (class 1 chosen), opened on 本番 of the demo: a click near
// the border of a cell of class 1 holding a piece of one period, then a second press 2 px away
// whose button comes up 7 px on, across the border in the next period's cell (less than the drag
// distance), every question answered No. Fast, the second press comes 100 ms after the click, its
// moves bunched into the release or one small move told before it; slow, long after the click.
// The questions asked, the grids and the piece in 手差替's hand.
struct HandOutcome {
    std::vector<std::string> questions;
    std::size_t grids = 0;
    int held = 0;
};
void ClickThenPressReleasedInTheNextCell(int command, bool fast, bool moveTold, HandOutcome& outcome) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDNO);
    StartedApp started(SaveHonban, DemoFolder(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.DispatchCommand(CMD_CREATE);
    frame.DispatchCommand(command);
    Pump();
    ASSERT_NE(frame.ActiveChild(), nullptr);
    frame.ActiveChild()->showMaximized();
    Pump();
    auto* swap = dynamic_cast<CScr370v*>(frame.ActiveChild()->View());
    auto* manual = dynamic_cast<CScr350v*>(frame.ActiveChild()->View());
    ASSERT_TRUE(swap || manual);
    if (manual) manual->ChooseEntity(1);
    Pump();
    const auto cellPoint = [&](const Cell& c) {
        return swap ? swap->CellPoint(c.row, c.day, c.period) : manual->CellPoint(c.row, c.day, c.period);
    };
    QWidget& canvas = swap ? *swap->Canvas() : static_cast<QWidget&>(*manual->Canvas());
    // A piece of one period whose next period holds another piece: a move there asks first.
    Cell from, to;
    for (const Cell& c : Cells(1)) {
        const Cell next{c.row, c.day, c.period + 1};
        if (from.row == 0 && c.period < g_settings.g_periodsPerDay && SinglePiece(c) && SinglePiece(next) &&
            GetClassCellPiece(next.row, next.day, next.period) != GetClassCellPiece(c.row, c.day, c.period)) {
            from = c;
            to = next;
        }
    }
    ASSERT_GT(from.row, 0);
    // Near the border of the two cells: the clicks a few pixels inside the first, the release a few
    // inside the next, the hand moving less than the drag distance in all.
    const QPoint a = cellPoint(from), b = cellPoint(to), border = (a + b) / 2;
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    ASSERT_LT(7 * step.manhattanLength(), QApplication::startDragDistance());
    const int time = timed_mouse::TimeAfterAll();
    timed_mouse::Click(canvas, border - 5 * step, time, QPoint());
    Pump();
    const int pressed = time + (fast ? 100 : 10 * QApplication::doubleClickInterval());
    timed_mouse::Send(canvas, QEvent::MouseButtonPress, border - 3 * step, Qt::LeftButton, Qt::LeftButton, pressed);
    if (moveTold) timed_mouse::Send(canvas, QEvent::MouseMove, border - step, Qt::LeftButton, Qt::NoButton, pressed + 10);
    timed_mouse::Send(canvas, QEvent::MouseButtonRelease, border + 4 * step, Qt::NoButton, Qt::LeftButton, pressed + 30);
    Pump();
    timed_mouse::LetQTestFollow(pressed + 30);
    for (const auto& box : messages.boxes()) outcome.questions.push_back(box.text);
    outcome.grids = GridHash();
    outcome.held = swap ? swap->Exchange().HeldPiece() : 0;
    EXPECT_EQ(Problems(), "");
}

// A double click acts only when its second button comes up in the cell of its presses: one that
// comes up in the next cell, however fast, ends as the drag the hand made, asking what the same
// move asks when slow (in 手差替 the piece was lifted into the hand without a word).
TEST(ManualHandDoubleClick, ASecondPressReleasedInAnotherCellIsTheDragASlowHandMakes) {
    const struct {
        const char* what;
        int command;
        bool moveTold;
    } cases[] = {
        {"手差替, moves bunched", CMD_CREATE_SWAP, false},
        {"手差替, a small move told", CMD_CREATE_SWAP, true},
        {"手動, moves bunched", CMD_CREATE_MANUAL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandOutcome fast, slow;
        ASSERT_NO_FATAL_FAILURE(ClickThenPressReleasedInTheNextCell(c.command, false, c.moveTold, slow));
        ASSERT_NO_FATAL_FAILURE(ClickThenPressReleasedInTheNextCell(c.command, true, c.moveTold, fast));
        EXPECT_EQ(fast.questions, slow.questions);
        EXPECT_EQ(fast.grids, slow.grids) << "the grids differ from the slow move's";
        EXPECT_EQ(fast.held, slow.held) << "a piece went into the hand";
        if (c.command == CMD_CREATE_SWAP) {
            EXPECT_FALSE(slow.questions.empty()) << "the move over another piece asks first";
        }
    }
}

TEST(ManualExchangeDrag, APressDraggedWithinTheDoubleClickTimeOfAClickIsADragNotADoubleClick) {
    std::string fast, slow;
    ASSERT_NO_FATAL_FAILURE(SaveAfterTheMoves(false, slow));
    ASSERT_NO_FATAL_FAILURE(SaveAfterTheMoves(true, fast));
    ASSERT_FALSE(slow.empty());
    EXPECT_TRUE(fast == slow) << "the timetable saved after the fast moves differs from the one after the slow";
}

}  // namespace
