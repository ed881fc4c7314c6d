// The print content edit dialog and its ruled-line dialog on a shown window, and the timetable
// picture on the clipboard: typed text and a ruled line reach the tables on 登 録, 解 除 asks first,
// 複 写 needs a line, the window keeps its minimum size, and the clipboard holds the first page at
// three pixels a millimetre.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "data/state.h"
#include "data/tables.h"
#include "models/display/display_views.h"
#include "models/print/clipboard_picture.h"
#include "models/print/layout_file.h"
#include "models/print/print_tool.h"
#include "platform/clipboard.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "ui/cell_edit_field.h"
#include "ui/drawn_canvas.h"
#include "screens/common/clipboard_picture_command.h"
#include "screens/print/print_content_edit_dialog.h"
#include "tests/models/print/print_tool_fixture.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

using print_tool_test::SlotCell;
using print_tool_test::SlotLines;

class PrintToolDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        print_tool_test::BuildToolSchool();
    }
    void TearDown() override { ResetAllState(); }

    static PrintContentEditRequest Request(int pat, int gridKind, int entity, int day, int period) {
        PrintContentEditRequest r;
        r.gridKind = gridKind;
        r.entity = entity;
        r.day = day;
        r.period = period;
        r.layout = print_tool_test::ToolLayout(pat);
        return r;
    }
};

TEST_F(PrintToolDialogsTest, TypedTextAndARuledLineReachTheTablesOnRegister) {
    CPrintContentEditDlg dialog(nullptr, Request(11, 4, 2, 3, 1));
    ASSERT_TRUE(dialog.InitDialog());
    dialog.resize(560, 440);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.Button(CPrintContentEditDlg::kResetId)->isVisible()) << "a new cell has nothing to reset";
    EXPECT_FALSE(dialog.ScopeOption(EDIT_SCOPE_LESSON)->isHidden()) << "a piece on a class grid";

    // The lines are drawn cells of one area that share one edit field: a click on a line puts the
    // field over it, and an empty line of the block takes typing up to the cell's width.
    auto clickLine = [&](int i) {
        const CWideInputCell& line = dialog.EditorLine(i);
        QTest::mouseClick(dialog.EditorArea(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(line.left + line.width / 2, line.top + line.height / 2));
    };
    clickLine(4);
    EXPECT_EQ(dialog.CurrentLine(), 4);
    ASSERT_TRUE(dialog.Editor()->isVisible());
    EXPECT_EQ(dialog.Editor()->geometry().top(), dialog.EditorLine(4).top + 1);
    QTest::keyClicks(dialog.Editor(), QStringLiteral("Notes"));
    // A click on another line commits the first.
    clickLine(0);
    EXPECT_EQ(dialog.EditorLine(4).GetText(), "Notes");
    EXPECT_EQ(dialog.EditorLine(4).state, 0) << "raised again once its edit ended";
    EXPECT_EQ(dialog.EditorLine(0).state, 1) << "sunken while it is edited";
    dialog.Editor()->clear();
    QTest::keyClicks(dialog.Editor(), QStringLiteral("Team"));
    // Tab moves the edit on to the next line; Enter ends it, the line staying current.
    QTest::keyClick(dialog.Editor(), Qt::Key_Tab);
    EXPECT_EQ(dialog.CurrentLine(), 1);
    EXPECT_EQ(dialog.EditorLine(0).GetText(), "Team");
    EXPECT_TRUE(dialog.Editor()->hasFocus());
    QTest::keyClick(dialog.Editor(), Qt::Key_Return);
    EXPECT_FALSE(dialog.Editor()->isVisible());
    EXPECT_EQ(dialog.CurrentLine(), 1);
    EXPECT_TRUE(dialog.isVisible());
    ScriptedDialogs dialogs;
    dialogs.Answer<CCellLineStyleDlg>(CCellLineStyleDlg::kDialogId, [](CCellLineStyleDlg& d) {
        EXPECT_TRUE(d.RowBulk()->isVisibleTo(&d));
        EXPECT_FALSE(d.ColumnBulk()->isVisibleTo(&d)) << "only the check box of the boundary's orientation";
        EXPECT_TRUE(d.Option(1)->isChecked()) << "it opens on 基準通り";
        d.Option(3)->setChecked(true);  // 実線
        ClickDlgButton(&d, CCellLineStyleDlg::kRunId);
    });
    QPushButton* marker = dialog.BoundaryMarker(1);
    ASSERT_NE(marker, nullptr);
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(dialog.Model().Styles()[0], TOOL_LINE_SOLID);

    QTest::mouseClick(dialog.Button(CPrintContentEditDlg::kRegisterId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g_printTool.g_printToolCellCount, 1);
    EXPECT_EQ(SlotCell(2, 3, 1), 1);
    EXPECT_EQ((SlotLines(3, 3, 1) >> 4) & 0xF, TOOL_LINE_SOLID);
    EXPECT_EQ(dialog.Model().BlockLine(0).substr(0, 6), "Team  ");
    EXPECT_EQ(dialog.Model().BlockLine(4).substr(0, 6), "Notes ");
    EXPECT_EQ(g_printTool.g_printToolUnsaved[1], 1);
}

TEST_F(PrintToolDialogsTest, ResetAsksFirstAndCopyNeedsALine) {
    {
        CPrintContentEditDlg first(nullptr, Request(21, 1, 1, 1, 1));
        ASSERT_TRUE(first.InitDialog());
        first.OnRegister();
    }
    CPrintContentEditDlg dialog(nullptr, Request(21, 1, 1, 1, 2));
    ASSERT_TRUE(dialog.InitDialog());
    dialog.show();
    EXPECT_TRUE(dialog.Button(CPrintContentEditDlg::kResetId)->isVisible());
    {
        ScriptedMessages messages;
        messages.Answer(IDOK);
        dialog.OnCopy();
        EXPECT_TRUE(messages.Saw("複写元を選択してください。"));
        EXPECT_FALSE(dialog.CopyMode());
    }
    // 複写 takes what is selected in the line being edited; the line's edit ends.
    dialog.BeginLineEdit(0);
    const std::string line0 = dialog.EditorLine(0).GetText();
    ASSERT_GE(line0.size(), 2u);
    dialog.Editor()->SetSelection(0, 2);
    dialog.OnCopy();
    ASSERT_TRUE(dialog.CopyMode());
    EXPECT_FALSE(dialog.Editor()->isVisible());
    EXPECT_TRUE(dialog.Button(CPrintContentEditDlg::kEndCopyId)->isVisible());
    EXPECT_FALSE(dialog.Button(CPrintContentEditDlg::kRegisterId)->isVisible());
    const std::string copied = line0.substr(0, 2);
    EXPECT_EQ(dialog.CopyLine()->text(), QStringLiteral("複写元:") + QString::fromStdString(SjisToUtf8(copied)));
    dialog.PasteInto(2, 0);
    EXPECT_EQ(dialog.Model().BlockLine(2).substr(0, copied.size()), copied) << "pasted over the line's start";
    dialog.OnEndCopy();
    EXPECT_TRUE(dialog.Button(CPrintContentEditDlg::kRegisterId)->isVisible());

    ScriptedMessages messages;
    messages.Answer(IDNO);
    dialog.OnReset();
    EXPECT_EQ(SlotCell(1, 1, 1), 1) << "No leaves the cell";
    messages.Answer(IDYES);
    dialog.OnReset();
    EXPECT_TRUE(messages.Saw("標準のコマ表示に戻します、よろしいですか。"));
    EXPECT_EQ(SlotCell(1, 1, 1), 0);
    EXPECT_EQ(SlotCell(1, 1, 2), 0);
}

// The button takes the focus from the line's edit field, which drops its selection as it loses it:
// the copy still takes what was selected, however 複 写 is pressed (Enter having ended the line's
// edit first, or not), and the paste writes it.
TEST_F(PrintToolDialogsTest, CopyTakesTheSelectionThatTheButtonTookTheFocusFrom) {
    enum class Press { Mouse, KeyboardAfterAnotherControl, KeyboardAfterEnter };
    for (const Press press : {Press::Mouse, Press::KeyboardAfterAnotherControl, Press::KeyboardAfterEnter}) {
        SCOPED_TRACE(press == Press::Mouse ? "mouse" : press == Press::KeyboardAfterEnter ? "Enter, then keys" : "keyboard");
        std::vector<std::pair<int, std::string>> told;
        PrintContentEditRequest request = Request(11, 4, 2, 3, 1);
        request.copyState = [&told](int state, const std::string& copied) { told.emplace_back(state, copied); };
        CPrintContentEditDlg dialog(nullptr, request);
        ASSERT_TRUE(dialog.InitDialog());
        dialog.resize(560, 440);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto clickLine = [&](int i, int x) {
            const CWideInputCell& line = dialog.EditorLine(i);
            QTest::mouseClick(dialog.EditorArea(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(line.left + x, line.top + line.height / 2));
        };
        clickLine(4, 20);
        ASSERT_TRUE(dialog.Editor()->hasFocus());
        dialog.Editor()->clear();
        // Japanese comes from the input method as one committed string.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("数学演習"));
        QApplication::sendEvent(dialog.Editor(), &commit);
        QTest::keyClick(dialog.Editor(), Qt::Key_Home);
        QTest::keyClick(dialog.Editor(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(dialog.Editor(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(dialog.Editor()->selectedText(), QStringLiteral("数学"));

        QPushButton* copy = dialog.Button(CPrintContentEditDlg::kCopyId);
        if (press == Press::Mouse) {
            QTest::mouseClick(copy, Qt::LeftButton);
        } else if (press == Press::KeyboardAfterEnter) {
            // Enter ends the line's edit, the line staying current; Tab brings the focus on to
            // 複 写 and the space bar presses it.
            QTest::keyClick(dialog.Editor(), Qt::Key_Return);
            ASSERT_FALSE(dialog.Editor()->isVisible());
            ASSERT_EQ(dialog.CurrentLine(), 4);
            copy->setFocus(Qt::TabFocusReason);
            QTest::keyClick(copy, Qt::Key_Space);
        } else {
            // A click on a scope option takes the focus first; Tab brings it on to 複 写 and the
            // space bar presses it.
            QTest::mouseClick(dialog.ScopeOption(EDIT_SCOPE_CELL), Qt::LeftButton);
            ASSERT_FALSE(dialog.Editor()->hasFocus());
            copy->setFocus(Qt::TabFocusReason);
            QTest::keyClick(copy, Qt::Key_Space);
        }
        EXPECT_FALSE(dialog.Editor()->hasFocus()) << "the focus really left the edit field";
        ASSERT_TRUE(dialog.CopyMode());
        EXPECT_EQ(dialog.CopyLine()->text(), QStringLiteral("複写元:数学"));
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), std::make_pair(int(PRINT_EDIT_COPY_TARGET), Sjis("数学")))
            << "the screen's guidance names the text";

        clickLine(0, 1);
        EXPECT_EQ(dialog.Model().BlockLine(0).substr(0, 4), Sjis("数学")) << "pasted at the line's start";
        EXPECT_EQ(dialog.Model().BlockLine(4).substr(0, 8), Sjis("数学演習")) << "the source line keeps its text";
    }
}

// Scrolled, the lines show other rows of the block: the selection made before is gone, so 複 写
// finds no line to copy from, and the text the edit field held stays out of the rows now shown.
TEST_F(PrintToolDialogsTest, AfterAScrollCopyFindsNoLineAndTheRowsShownKeepTheirText) {
    // A class whose Monday opens with a lesson of four periods in a row: a cell of four rows.
    ResetAllState();
    engine_test::SchoolSpec spec;
    spec.classes = 1;
    spec.teachers = 1;
    spec.rooms = 1;
    spec.periods = 6;
    spec.lessons = {{.teachers = {1}, .rooms = {1}, .block = 4, .hours = 4}};
    spec.pieces = {{.lesson = 1, .classes = {1}}};
    engine_test::BuildSchool(spec);
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    CPrintContentEditDlg dialog(nullptr, Request(21, 1, 1, 1, 1));
    ASSERT_TRUE(dialog.InitDialog());
    dialog.resize(CPrintContentEditDlg::kMinimumSize, CPrintContentEditDlg::kMinimumSize);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QScrollBar* bar = dialog.VerticalBar();
    ASSERT_GT(bar->maximum(), 0) << "the block's rows do not all fit";
    const CWideInputCell& first = dialog.EditorLine(0);
    QTest::mouseClick(dialog.EditorArea(), Qt::LeftButton, Qt::NoModifier, QPoint(first.left + 4, first.top + first.height / 2));
    ASSERT_TRUE(dialog.Editor()->hasFocus());
    dialog.Editor()->clear();
    QTest::keyClicks(dialog.Editor(), QStringLiteral("Typed"));
    QTest::keyClick(dialog.Editor(), Qt::Key_Home);
    QTest::keyClick(dialog.Editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(dialog.Editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(dialog.Editor(), Qt::Key_Return);

    const QRect downArrow(0, bar->height() - bar->width(), bar->width(), bar->width());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, downArrow.center());
    ASSERT_EQ(dialog.RowOffset(), 1);
    const int ksu = 3;
    const std::string shownBefore = dialog.Model().BlockLine(ksu);
    {
        ScriptedMessages messages;
        messages.Answer(IDOK);
        QTest::mouseClick(dialog.Button(CPrintContentEditDlg::kCopyId), Qt::LeftButton);
        EXPECT_TRUE(messages.Saw("複写元を選択してください。"));
    }
    EXPECT_FALSE(dialog.CopyMode());
    const CWideInputCell& below = dialog.EditorLine(1);
    QTest::mouseClick(dialog.EditorArea(), Qt::LeftButton, Qt::NoModifier, QPoint(below.left + 4, below.top + below.height / 2));
    QTest::keyClick(dialog.Editor(), Qt::Key_Return);
    EXPECT_EQ(dialog.Model().BlockLine(ksu), shownBefore) << "the first line shown keeps its own text";
    EXPECT_EQ(dialog.Model().BlockLine(0).substr(0, 5), "Typed") << "the typed text stays where it was typed";
}

TEST_F(PrintToolDialogsTest, TheWindowKeepsItsMinimumSize) {
    CPrintContentEditDlg dialog(nullptr, Request(21, 1, 1, 1, 1));
    ASSERT_TRUE(dialog.InitDialog());
    dialog.show();
    dialog.resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), CPrintContentEditDlg::kMinimumSize);
    EXPECT_GE(dialog.height(), CPrintContentEditDlg::kMinimumSize);
}

TEST_F(PrintToolDialogsTest, APictureWithoutMemoryForItIsRefusedAndTheClipboardKept) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(501, layout, format);
    format.siz = 4;  // a free paper far wider than any picture can be
    format.xln = 200000000;
    ScriptedMessages messages;
    messages.Answer(IDOK);
    PutPictureOnClipboard(QImage());
    EXPECT_EQ(CopyTimetablePicture(501, 0, layout, format), 0);
    ASSERT_EQ(messages.boxes().size(), 1u) << "no question: nothing can be drawn";
    EXPECT_EQ(messages.boxes()[0].text, "メモリが足りません。");
    EXPECT_EQ(messages.boxes()[0].caption, "書式設定");
    EXPECT_TRUE(ClipboardPicture().isNull());
}

TEST_F(PrintToolDialogsTest, TheClipboardHoldsTheFirstPageAtThreePixelsAMillimetre) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(501, layout, format);
    format.siz = 0;
    format.ang = 1;
    EXPECT_EQ(ClipboardPictureSizeOf(format).width, 891) << "A4 landscape, whatever the format's own lengths";
    ScriptedMessages messages;
    messages.Answer(IDNO);
    PutPictureOnClipboard(QImage());
    EXPECT_EQ(CopyTimetablePicture(501, 0, layout, format), 0);
    EXPECT_TRUE(ClipboardPicture().isNull()) << "declined: nothing on the clipboard";
    messages.Answer(IDYES);
    ASSERT_EQ(CopyTimetablePicture(501, 0, layout, format), 1);
    EXPECT_TRUE(messages.Saw("クリップボードに編集してもよろしいですか。"));
    const QImage picture = ClipboardPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 891);
    EXPECT_EQ(picture.height(), 630);
    int dark = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (qGray(picture.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 200) << "the page's rules and names are drawn";
}

}  // namespace
