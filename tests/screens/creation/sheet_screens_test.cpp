// 部分確定 (408) and 割当 (407) in the started program on the junior-high demo after automatic
// creation, reached from the creation screen as the user reaches them and worked with the mouse:
// a click fixes a cell and the next releases it, the close writes the working timetable that
// reloads with the fixed state and brings the creation screen back; the allocation dialog starts at
// every period of the piece, refuses a wrong count of marks, and with the clicked period alone
// splits the lesson into a piece inside the ordered range. The sheet's 拡大 and 縮小 keep the size
// in klmdefs8.env, and its line styles stay with the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "data/files/read_files.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/store_verifier.h"
#include "engine/timetable_load.h"
#include "models/creation/allocation.h"
#include "models/creation/manual_layout.h"
#include "models/creation/piece_facts.h"
#include "platform/dialog_items.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/screen_canvas.h"
#include "screens/creation/allocation_dialog.h"
#include "screens/creation/allocation_view.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/partial_fix_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"

namespace {

// A left click of the mouse on a row of the allocation dialog's list.
void ClickRow(CAllocationDlg& dialog, int row) {
    // Rows count from 0 here while teacher numbers count from 1, so callers pass the teacher
    // number minus one: teacher 5 is row 4. The point belongs to the list's own canvas, so the
    // event has to go there and not to the dialog.
    const DrawPoint p = dialog.RowPoint(row);
    QTest::mouseClick(dialog.ListCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
}

// Joins every complaint of VerifyStore into one text, one per line. An empty text means nothing
// was found, and comparing with "" makes a failing test print all complaints at once.
std::string Problems() {
    std::string text;
    for (const std::string& p : VerifyStore()) text += p + "\n";
    return text;
}

// Piece numbers start at 1 and the vector at 0, so piece 1 is element 0. A piece of 0 would wrap
// around to a huge index, so callers must first make sure that the cell holds a piece.
const PieceRec& PieceAt(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
const LessonRec& LessonAt(int lesson) { return g_store.g_lessons[std::size_t(lesson - 1)]; }

// Each test body begins with the window shown, automatic creation done and the store verified. The
// data lies in globals, so the tests read results straight from g_store, g_grid and g_settings
// instead of asking the views.
class SheetScreensTest : public ::testing::Test {
protected:
    // What the demo's copy is made before the program starts on it.
    virtual std::function<void(const fs::path&)> Preparation() { return {}; }
    // Preparation() is called here and not in a constructor, because only now does the virtual
    // call reach a derived fixture's override. A failed ASSERT in SetUp also keeps the test body
    // from running on a half-started program.
    void SetUp() override {
        started_ = std::make_unique<StartedApp>(Preparation());
        ASSERT_EQ(started_->started(), 1);
        frame().resize(1280, 800);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        // The timetable the user finishes by hand: automatic creation on the creation screen.
        frame().DispatchCommand(CMD_CREATE);
        // The button press is scripted before the command is dispatched, since the command itself
        // brings up the dialog that needs the answer.
        ScriptedDialogs dialogs;
        dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        frame().DispatchCommand(CMD_CREATE_AUTO);
        Pump();
        ASSERT_EQ(Problems(), "");
    }
    CMainFrame& frame() { return started_->frame(); }
    const fs::path& folder() const { return started_->folder(); }
    // Gives 0 when no child window is open, so a comparison with a SCREEN_ constant fails cleanly
    // instead of reading through a null child.
    int ActiveScreen() {
        CChildFrame* child = frame().ActiveChild();
        return child ? child->Screen() : 0;
    }
    // The result is null both when no child is open and when the open child shows another kind of
    // view. The null checks in the tests therefore also prove that the right screen came up.
    template <class View>
    View* Active() {
        CChildFrame* child = frame().ActiveChild();
        return child ? dynamic_cast<View*>(child->View()) : nullptr;
    }
    // 確定 answered with 部分確定: the creation screen goes and the partial fix screen comes.
    CScr3E0v* OpenPartialFix() {
        // The script lives only as long as this call, so a test can set up its own ScriptedDialogs
        // afterwards.
        ScriptedDialogs dialogs;
        dialogs.Press(CPieceFixDlg::kDialogId, CPieceFixDlg::kPartialButton);
        frame().DispatchCommand(CMD_CREATE_FIX);
        // The exchange of screens needs the event loop to run; the active view is looked up only
        // after that, so that the new screen is found and not the one going away.
        Pump();
        return Active<CScr3E0v>();
    }
    CScr3S0v* OpenAllocation() {
        frame().DispatchCommand(CMD_CREATE_ALLOCATE);
        Pump();
        return Active<CScr3S0v>();
    }
    // A failed ASSERT leaves only this helper and the test goes on, so tests check the screen, the
    // file or the messages after the call. Messages expected during the close must be scripted
    // beforehand.
    void CloseActive() {
        CChildFrame* child = frame().ActiveChild();
        ASSERT_NE(child, nullptr);
        child->close();
        Pump();
    }
    // A left click of the mouse on a cell of the sheet.
    static void ClickCell(CClassSheetView& view, int classRow, int column) {
        // The point is asked for anew at each click, because the sheet may scroll and the same
        // cell then lies elsewhere on the canvas.
        const DrawPoint p = view.CellPoint(classRow, column);
        auto* canvas = view.findChild<CScreenCanvas*>();
        ASSERT_NE(canvas, nullptr);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
        Pump();
    }
    // A placed class cell of an ordinary piece on the first week: its class row and sheet column.
    static bool FindPlacedCell(const std::function<bool(int piece)>& wanted, int& classRow, int& column) {
        // On success classRow counts from 1 and column from 0. When nothing matches, both have run
        // past their ends, so callers must assert the result before using them.
        const int periods = g_settings.g_periodsPerDay;
        for (classRow = 1; classRow <= g_store.g_classCount; ++classRow)
            for (column = 0; column < g_settings.g_week1Days * periods; ++column) {
                // A column runs through the periods of one day after another. With 6 periods a
                // day, column 8 is day 8 / 6 + 1 = 2 and period 8 % 6 + 1 = 3. The tests repeat
                // this sum to get back from column to cell.
                const int day = column / periods + 1, period = column % periods + 1;
                const int piece = AllocatablePiece(classRow, day, period);
                // The test for a piece comes first so that wanted() may index the piece table
                // without meeting 0. A state of 0 or more is what the tests expect of a released
                // cell, so the first click on the found cell is one that fixes it.
                if (piece > 0 && GetClassCellState(classRow, day, period) >= 0 && wanted(piece)) return true;
            }
        return false;
    }

    // Members are destroyed in reverse order, so the program started_ goes first and messages_ is
    // still there while it shuts down.
    ScriptedMessages messages_;
    std::unique_ptr<StartedApp> started_;
};

TEST_F(SheetScreensTest, PartialFixClickFixesAndReleasesAndTheCloseWritesTheWorkingTimetableAndReopensCreation) {
    CScr3E0v* view = OpenPartialFix();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame().ChildFrames().size(), 1u) << "the creation screen closed itself";
    EXPECT_EQ(g_flags.g_curScreen, SCREEN_PARTIAL_FIX);
    int classRow = 0, column = 0;
    ASSERT_TRUE(FindPlacedCell([](int) { return true; }, classRow, column));
    const int periods = g_settings.g_periodsPerDay;
    const int day = column / periods + 1, period = column % periods + 1;
    const int piece = GetClassCellPiece(classRow, day, period);
    // Copied before the first click and compared twice: after the clicks, and again after the file
    // has been loaded.
    const ZeroedVector<int> grid = g_grid.g_classGrid;

    ClickCell(*view, classRow, column);
    EXPECT_EQ(GetClassCellState(classRow, day, period), CELL_FIXED);
    ClickCell(*view, classRow, column);
    EXPECT_GE(GetClassCellState(classRow, day, period), 0) << "released and scored again";
    // The third click leaves the cell fixed, so that the file written by the close has a fixed
    // state to show.
    ClickCell(*view, classRow, column);
    EXPECT_EQ(GetClassCellState(classRow, day, period), CELL_FIXED);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), piece);
    EXPECT_EQ(g_grid.g_classGrid, grid) << "fixing moves no piece";
    EXPECT_EQ(Problems(), "");
    // A click beside the sheet changes nothing.
    const ZeroedVector<int> states = g_grid.g_classCellState;
    QTest::mouseClick(view->findChild<CScreenCanvas*>(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(g_grid.g_classCellState, states);

    // The file is removed first because one already lying there would satisfy the check for
    // existence without the close having written anything. Removing a missing file is no error.
    const fs::path work = folder() / "TEMP9999.KLM";
    fs::remove(work);
    // Removed as by the user's hand: this program takes the folder as it stands.
    NoteFilesAsTheyStand(folder());
    CloseActive();
    ASSERT_TRUE(fs::exists(work));
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    EXPECT_EQ(ActiveScreen(), SCREEN_CREATE) << "the creation screen comes back";
    EXPECT_TRUE(messages_.boxes().empty());

    // The working timetable holds the fixed cell.
    ClearTimetableWeek(2);
    // A result of 0 is success. The grid and the state are compared only after RebuildTimetable
    // has worked on the loaded data.
    ASSERT_EQ(LoadTimetableFiles(folder(), kWorkTimetableName, 0), 0);
    RebuildTimetable(nullptr);
    EXPECT_EQ(g_grid.g_classGrid, grid);
    EXPECT_EQ(GetClassCellState(classRow, day, period), CELL_FIXED);
}

// The counterpart of the close that succeeds: the click makes the timetable modified, so the close
// has something to write, and the write is then made to fail.
TEST_F(SheetScreensTest, AWorkingTimetableThatCannotBeWrittenIsToldAndTheCreationScreenStaysClosed) {
    CScr3E0v* view = OpenPartialFix();
    ASSERT_NE(view, nullptr);
    int classRow = 0, column = 0;
    ASSERT_TRUE(FindPlacedCell([](int) { return true; }, classRow, column));
    ClickCell(*view, classRow, column);
    ASSERT_EQ(g_placement.g_timetableModified, 1);
    // The timetable folder is gone.
    const auto kept = g_settings.g_timetableFolder;
    // No such folder is created, so the write cannot succeed. The answer to the message must be
    // queued before the close, which is when the box appears.
    g_settings.g_timetableFolder = folder() / "gone";
    messages_.Answer(IDOK);
    CloseActive();
    // Put back before the assertions, because a failed ASSERT would leave the test with the global
    // still pointing to the missing folder.
    g_settings.g_timetableFolder = kept;
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "TEMP9999が書き込めませんでした。");
    EXPECT_EQ(messages_.boxes()[0].caption, "終了");
    EXPECT_EQ(g_placement.g_timetableModified, 1) << "the change is still to be saved";
    EXPECT_TRUE(frame().ChildFrames().empty()) << "the creation screen does not come back";
}

// The marks go from none to two to one, with 登 録 pressed at each stage. Only the last matches the
// required count, so exactly two messages must appear.
TEST_F(SheetScreensTest, AllocationDialogStartsAtEveryPeriodAndRefusesAWrongCountOfMarks) {
    CScr3S0v* view = OpenAllocation();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame().ChildFrames().size(), 1u);
    // A piece of a lesson with one teacher row.
    int classRow = 0, column = 0;
    ASSERT_TRUE(FindPlacedCell([](int piece) { return RequiredAllocationCount(piece) == 1; }, classRow, column));
    const int periods = g_settings.g_periodsPerDay;
    const int day = column / periods + 1, period = column % periods + 1;
    const int piece = GetClassCellPiece(classRow, day, period);
    const int lesson = PieceAt(piece).lessonIndex;
    const int teacher = LessonAt(lesson).teacherIndex;
    // Picks some teacher other than the present one: teacher 1 gives 2, teacher 5 gives 1. The new
    // allocation can then be told from the old.
    const int other = teacher == 1 ? 2 : 1;
    const int pieceCount = g_store.g_pieceCount;

    ScriptedDialogs dialogs;
    bool preselected = false;
    std::string countLabel;
    // This body runs while the dialog is open, that is, during the ClickCell further down. What it
    // sees of the dialog is kept in outer variables, because the dialog is gone when they are
    // checked.
    dialogs.Answer<CAllocationDlg>(CAllocationDlg::kDialogId, [&](CAllocationDlg& d) {
        preselected = IsDlgButtonChecked(&d, CAllocationDlg::kWholePiece);
        countLabel = d.LabelText(2);
        // 登 録 with nothing marked is refused and the dialog stays.
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CAllocationDlg::kRegister);
        EXPECT_TRUE(d.isVisible());
        // Two marks for a lesson of one row are refused too; one mark taken away again suffices.
        for (int row : {other - 1, teacher - 1}) ClickRow(d, row);
        EXPECT_TRUE(d.IsMarked(other - 1));
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CAllocationDlg::kRegister);
        EXPECT_TRUE(d.isVisible());
        // A second click on a row takes its mark away, which leaves only the other teacher. One
        // mark is the required count, so no answer is queued for the press that follows.
        ClickRow(d, teacher - 1);
        EXPECT_FALSE(d.IsMarked(teacher - 1));
        ClickDlgButton(&d, CAllocationDlg::kRegister);
    });
    ClickCell(*view, classRow, column);
    EXPECT_TRUE(preselected) << "指定ｸﾗｽの全ｺﾏを対象 is chosen when the dialog opens";
    EXPECT_EQ(countLabel, "先生数 (1)");
    ASSERT_EQ(messages_.boxes().size(), 2u);
    EXPECT_EQ(messages_.boxes()[0].text, "先生を選択して下さい。");
    EXPECT_EQ(messages_.boxes()[1].text, "先生を選択して下さい。");

    // Every period of the piece: no new piece, the piece's lesson names the other teacher.
    EXPECT_EQ(g_store.g_pieceCount, pieceCount);
    EXPECT_EQ(GetClassCellPiece(classRow, day, period), piece);
    // The lesson is looked up again through the piece instead of using the number read earlier, so
    // the check holds even if the piece now belongs to another lesson record.
    EXPECT_EQ(LessonAt(PieceAt(piece).lessonIndex).teacherIndex, other);
    // The teacher grid is checked as well as the class grid, since the two must name the same
    // piece for the same period.
    EXPECT_EQ(GetTeacherCellPiece(other, day, period), piece);
    EXPECT_EQ(Problems(), "");

    // 終 了, and Escape, change nothing, whatever was marked.
    const ZeroedVector<int> grid = g_grid.g_classGrid;
    // The first pass leaves by the button, the second by the Escape key. Each opening of the
    // dialog needs its own scripted answer, so it is set inside the loop.
    for (const bool escape : {false, true}) {
        dialogs.Answer<CAllocationDlg>(CAllocationDlg::kDialogId, [&](CAllocationDlg& d) {
            ClickRow(d, teacher - 1);
            ClickRow(d, other - 1);
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                ClickDlgButton(&d, CAllocationDlg::kClose);
        });
        // Called directly and not through a click, so that the return value can be checked: false
        // when the dialog ends without registering.
        EXPECT_FALSE(view->Reallocate(classRow, day, period)) << escape;
    }
    EXPECT_EQ(g_grid.g_classGrid, grid);
    EXPECT_EQ(LessonAt(PieceAt(piece).lessonIndex).teacherIndex, other);

    CloseActive();
    EXPECT_EQ(ActiveScreen(), SCREEN_CREATE);
    EXPECT_TRUE(fs::exists(folder() / "TEMP9999.KLM"));
}

TEST_F(SheetScreensTest, AllocationOfTheClickedPeriodAloneSplitsThePieceIntoTheOrderedRange) {
    CScr3S0v* view = OpenAllocation();
    ASSERT_NE(view, nullptr);
    // A piece of one teacher whose lesson has more than one block a week.
    int classRow = 0, column = 0;
    ASSERT_TRUE(FindPlacedCell(
        [](int piece) {
            const LessonRec& lesson = LessonAt(PieceAt(piece).lessonIndex);
            // The lesson must have hours left after one block is taken out. With 3 hours and
            // blocks of 1 the test passes and 2 hours remain; with 2 hours and a block of 2 it
            // fails, as nothing would stay with the old piece.
            return RequiredAllocationCount(piece) == 1 && lesson.hours > PieceBlockLength(piece);
        },
        classRow, column));
    const int periods = g_settings.g_periodsPerDay;
    const int day = column / periods + 1, period = column % periods + 1;
    const int piece = GetClassCellPiece(classRow, day, period);
    const int hours = LessonAt(PieceAt(piece).lessonIndex).hours;
    const int other = LessonAt(PieceAt(piece).lessonIndex).teacherIndex == 1 ? 2 : 1;
    const int pieces = g_store.g_pieceCount;

    ScriptedDialogs dialogs;
    dialogs.Answer<CAllocationDlg>(CAllocationDlg::kDialogId, [&](CAllocationDlg& d) {
        // Replaces the choice of all periods that is preset when the dialog opens; without it the
        // piece would change teacher as a whole and no new one would arise.
        CheckDlgButton(&d, CAllocationDlg::kPeriodOnly, true);
        ClickRow(d, other - 1);
        ClickDlgButton(&d, CAllocationDlg::kRegister);
    });
    ClickCell(*view, classRow, column);

    ASSERT_GT(g_store.g_pieceCount, pieces) << "a new piece of the clicked period";
    const int newPiece = GetClassCellPiece(classRow, day, period);
    ASSERT_NE(newPiece, piece);
    EXPECT_EQ(LessonAt(PieceAt(newPiece).lessonIndex).teacherIndex, other);
    // The hours move with the split: a lesson of 3 hours whose piece has a block of 1 must be left
    // with 2.
    EXPECT_EQ(LessonAt(PieceAt(piece).lessonIndex).hours, hours - PieceBlockLength(piece));
    // The next creation places it: it stands inside the ordered range.
    EXPECT_GE(PieceAt(newPiece).orderPosition, 1);
    EXPECT_LE(PieceAt(newPiece).orderPosition, g_pieceState.g_orderedPieceCount);
    // Positions count from 1 and the order vector from 0. Piece and order must point at each
    // other: position 7 means that element 6 holds this piece.
    EXPECT_EQ(g_grid.g_pieceOrder[std::size_t(PieceAt(newPiece).orderPosition - 1)], newPiece);
    EXPECT_EQ(Problems(), "");
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(SheetScreensTest, TheRoomModeOfTheDialogBarAllocatesRooms) {
    CScr3S0v* view = OpenAllocation();
    ASSERT_NE(view, nullptr);
    frame().DispatchCommand(CMD_ALLOCATE_ROOMS);
    EXPECT_EQ(view->Mode(), ALLOCATE_ROOMS);
    EXPECT_EQ(view->Layout().kno2, 4) << "the rooms' sheet names the room first";
    int classRow = 0, column = 0;
    ASSERT_TRUE(FindPlacedCell([](int piece) { return RequiredAllocationCount(piece) == 1; }, classRow, column));
    ScriptedDialogs dialogs;
    std::string countLabel;
    // Registering with nothing marked brings the one expected message, whose text must be that for
    // rooms. The close afterwards ends the dialog without an allocation.
    dialogs.Answer<CAllocationDlg>(CAllocationDlg::kDialogId, [&](CAllocationDlg& d) {
        countLabel = d.LabelText(2);
        messages_.Answer(IDOK);
        ClickDlgButton(&d, CAllocationDlg::kRegister);
        ClickDlgButton(&d, CAllocationDlg::kClose);
    });
    ClickCell(*view, classRow, column);
    EXPECT_EQ(countLabel, "教室数 (1)");
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "教室を選択してください");
    frame().DispatchCommand(CMD_ALLOCATE_TEACHERS);
    EXPECT_EQ(view->Mode(), ALLOCATE_TEACHERS);
}

TEST_F(SheetScreensTest, ZoomWritesTheNewSizeIntoTheSettingsWithinFourToSixteenPoints) {
    ASSERT_NE(OpenPartialFix(), nullptr);
    const fs::path settings = fs::current_path() / "klmdefs8.env";
    ASSERT_TRUE(fs::exists(settings));
    // A known start in memory makes the steps countable: 10 goes up to 11, and the two steps down
    // later end at 9.
    g_settings.g_changedFontSize = 10;
    frame().DispatchCommand(CMD_ZOOM_IN);
    EXPECT_EQ(g_settings.g_changedFontSize, 11);
    // The line height at 11 points is kept to show that zooming out changes the drawn font too,
    // and not just the number in the settings.
    const int zoomed = g_frameFonts.g_lineHeight;
    // The file read again holds the size shown.
    g_settings.g_changedFontSize = 0;
    ASSERT_EQ(ReadSettingsFile(settings), 1);
    EXPECT_EQ(g_settings.g_changedFontSize, 11);
    frame().DispatchCommand(CMD_ZOOM_OUT);
    frame().DispatchCommand(CMD_ZOOM_OUT);
    EXPECT_LT(g_frameFonts.g_lineHeight, zoomed);
    ASSERT_EQ(ReadSettingsFile(settings), 1);
    EXPECT_EQ(g_settings.g_changedFontSize, 9);
    // At the limits the size must stay, yet the file must still be written: it holds 9 before the
    // first case, so reading back 16 proves that the command saved the size. The second case
    // likewise finds 16 in the file and must read 4.
    for (const auto& [start, command, expected] :
         {std::tuple{16, CMD_ZOOM_IN, 16}, std::tuple{4, CMD_ZOOM_OUT, 4}}) {
        g_settings.g_changedFontSize = start;
        frame().DispatchCommand(command);
        ASSERT_EQ(ReadSettingsFile(settings), 1);
        EXPECT_EQ(g_settings.g_changedFontSize, expected);
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(SheetScreensTest, LineStylesChangedOnTheSheetStayWithItWhenItOpensAgain) {
    CScr3E0v* view = OpenPartialFix();
    ASSERT_NE(view, nullptr);
    const int before = view->Layout().kei1;
    {
        // The inner block ends this script before OpenPartialFix sets up its own.
        ScriptedDialogs dialogs;
        dialogs.Answer(CGridLineStyleDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CGridLineStyleDlg::kFirstLineButton);
            ClickDlgButton(&d, CGridLineStyleDlg::kFinish);
        });
        frame().DispatchCommand(CMD_SHEET_LINE_STYLES);
    }
    const int after = view->Layout().kei1;
    EXPECT_NE(after, before);
    CloseActive();
    ASSERT_EQ(ActiveScreen(), SCREEN_CREATE);
    // The pointer is taken anew because the earlier view belonged to the screen just closed.
    view = OpenPartialFix();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Layout().kei1, after);
}

TEST_F(SheetScreensTest, LineStylesOfTheManualScreenGoIntoTheLayoutFileItReads) {
    frame().DispatchCommand(CMD_CREATE_MANUAL);
    Pump();
    ASSERT_EQ(ActiveScreen(), SCREEN_MANUAL);
    // The state before the press is read through the same function as the one after, so the two
    // records can be compared. Its result is ignored here; only the later read must report that a
    // file was read.
    DisplayLayoutRec before{};
    PrintFormatRec format;
    (void)ReadManualLayout(MANUAL_CLASS, before, format);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CGridLineStyleDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CGridLineStyleDlg::kFirstLineButton);
            ClickDlgButton(&d, CGridLineStyleDlg::kFinish);
        });
        frame().DispatchCommand(CMD_MANUAL_LINE_STYLES);
    }
    DisplayLayoutRec after{};
    ASSERT_EQ(ReadManualLayout(MANUAL_CLASS, after, format), LAYOUT_FILE_READ);
    EXPECT_NE(after.kei1, before.kei1) << "the 外枠 press is in KLMPRN2-000";
    // The second line style must stay as it was, which shows that the press changed one style and
    // that the rest of the layout came through the write.
    EXPECT_EQ(after.kei2, before.kei2);
    for (const char* cut : {"KLMPRN2-.DAT", "KLMPRN1-.DAT", "KLMPRN2T.DAT"}) EXPECT_FALSE(fs::exists(folder() / cut));
    EXPECT_TRUE(messages_.boxes().empty());
}

class SheetScreensTwoWeekTest : public SheetScreensTest {
protected:
    // Hands over the function itself; SetUp passes it to StartedApp, so the demo's copy is already
    // in two-week mode when the program starts on it.
    std::function<void(const fs::path&)> Preparation() override { return DemoInVariableTwoWeeks; }
};

TEST_F(SheetScreensTwoWeekTest, PartialFixOfTheSecondWeekFixesItsCellsAlsoWhenTheSheetIsScrolled) {
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_VARIABLE);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CAutoCreateDlg::kDialogId, [](QDialog& d) {
            // The second week is ticked before the execute button is pressed, as the press starts
            // the creation with the choices then set.
            EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kWeek2, true));
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    // The fix dialog offers the week the creation screen shows: the second.
    CScr3E0v* view = OpenPartialFix();
    ASSERT_NE(view, nullptr);
    // Week() counts from 0, so 1 is the second week.
    EXPECT_EQ(view->Week(), 1);
    // Made small on purpose, so that a cell far to the right lies outside the window and can be
    // reached only by scrolling.
    frame().ActiveChild()->resize(420, 300);
    Pump();
    // Days are numbered on through both weeks. With 5 days in the first week, the second begins at
    // day 6.
    const int periods = g_settings.g_periodsPerDay, firstDay = g_settings.g_week1Days + 1;
    // The last placed cell of a class on the second week, far right on the sheet.
    int classRow = 0, column = -1;
    for (int c = 1; c <= g_store.g_classCount && column < 0; ++c)
        for (int k = 5 * periods - 1; k >= 0 && column < 0; --k)
            if (AllocatablePiece(c, firstDay + k / periods, k % periods + 1) > 0) {
                // Setting column ends both loops, as each runs only while it is negative. With 6
                // periods the search starts at k = 29, which is day 6 + 4 = 10, period 6, and goes
                // leftwards.
                column = k;
                classRow = c;
            }
    ASSERT_GE(column, periods) << "a cell beyond the first day of the week";
    const int day = firstDay + column / periods, period = column % periods + 1;
    // Read before the click: the same weekday one week earlier, for example day 10 - 5 = 5. A
    // click that mixed up the weeks would show here.
    const int weekOneState = GetClassCellState(classRow, day - g_settings.g_week1Days, period);
    ClickCell(*view, classRow, column);
    EXPECT_GT(view->Layout().sx, 0) << "the sheet scrolled to the cell";
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    EXPECT_EQ(GetClassCellState(classRow, day, period), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(classRow, day - g_settings.g_week1Days, period), weekOneState)
        << "the first week's cell of the same column is not touched";
    // This click goes to the sheet in its scrolled position and must find the same cell again to
    // release it.
    ClickCell(*view, classRow, column);
    EXPECT_GE(GetClassCellState(classRow, day, period), 0);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
