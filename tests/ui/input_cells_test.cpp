// Input cells: drawing, the edit protocol with the host's edit field, numbers taken or refused,
// text cut to the field, the Shift-JIS byte limit of the edit field, the input method per kind,
// commits on a click elsewhere and on focus loss, and the wide cell's captured selection.
#include "ui/input_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include "data/host/styled_line.h"
#include "platform/sjis_codec.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"
#include "ui/cell_edit_field.h"
#include "ui/frame_fonts.h"
#include "ui/input_cell_form.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(212, 208, 200);

using Call = RecordingDrawContext::Call;

// An edit control that hands back whatever a test puts into it, with no limit of its own.
class FakeEditor : public ICellEditor {
public:
    void ShowEditor(bool show) override { shown = show; }
    // Stored as corners, with x + w and y + h as the far edges, so a test compares against
    // position plus size.
    void MoveEditor(int x, int y, int w, int h) override { geometry = {x, y, x + w, y + h}; }
    void SetLimitText(int bytes) override { limit = bytes; }
    void SetEditorText(std::string_view sjis) override { text = std::string(sjis); }
    // This cuts at a plain byte count and can split a two-byte character. Cutting on a character
    // boundary is therefore left to the cell under test.
    std::string GetEditorText(int maxBytes) override { return text.substr(0, std::size_t(maxBytes)); }
    void SetEditorFont(const LOGFONTA& f) override { font = f; }
    void SetEditorFocus() override { focused = true; }
    // The values are kept as they come, so an end of -1 stays -1 and is not turned into the text
    // length.
    void SetSelection(int s, int e) override {
        selStart = s;
        selEnd = e;
    }
    void GetSelection(int* s, int* e) override {
        *s = selStart;
        *e = selEnd;
    }
    void SetNumberInput(bool number) override { numberInput = number; }

    bool shown = false, focused = false, numberInput = false;
    DrawRect geometry;
    // The limit starts at -1, a value the tests do not expect from a cell, so a missing
    // SetLimitText call shows up.
    int limit = -1, selStart = 0, selEnd = 0;
    std::string text;
    LOGFONTA font;
};

// Builds a number cell at left 20, top 10, 40 wide and 16 high. Setting 8 makes it numeric, 9 is
// the field width in bytes, and 10 and 11 are the upper and lower limits. The value goes in last
// because setting it also derives the text length from the field width.
CInputCell NumberCell(int fieldWidth, int value, int minimum = 0, int maximum = 999) {
    CInputCell cell;
    cell.SetAttr(1, 10);
    cell.SetAttr(2, 20);
    cell.SetAttr(3, 16);
    cell.SetAttr(4, 40);
    cell.SetAttr(8, 1);
    cell.SetAttr(9, fieldWidth);
    cell.SetAttr(10, maximum);
    cell.SetAttr(11, minimum);
    cell.SetAttr(12, value);
    return cell;
}

class InputCellsTest : public ::testing::Test {
protected:
    void SetUp() override { g_drawing.g_btnFaceColor = kFace; }
};

TEST_F(InputCellsTest, NumberCellShowsItsValueRightAlignedInTheField) {
    CInputCell cell = NumberCell(3, 7);
    // Setting the value writes its digits into the text and makes the length the field width.
    EXPECT_EQ(cell.GetText(), std::string("7\0\0", 3));
    // The length counts the whole field, trailing zero bytes included, which is why the expected
    // string above is built with an explicit length of 3. For drawing, the digits are moved to the
    // right and padded with blanks.
    EXPECT_EQ(cell.textLength, 3);
    RecordingDrawContext dc;
    cell.Draw(dc);
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "  7");
    // One pixel inside the cell's left edge at 20. The text is right-aligned by its padding, not
    // by moving the start position.
    EXPECT_EQ(texts[0].rect.left, 21);
    EXPECT_EQ(texts[0].rect.top, 10 + (16 - 12) / 2);
    EXPECT_EQ(cell.GetAttr(12), 7);
    EXPECT_EQ(cell.GetAttr(5), 5);
}

TEST_F(InputCellsTest, FieldWiderThanTheBufferStaysInsideIt) {
    // A field width of 45 is more than the 30-byte text buffer. The length is held at 30, so the
    // three digits are padded with 27 blanks and not 42.
    CInputCell cell = NumberCell(45, 123);
    EXPECT_EQ(cell.textLength, 30);
    RecordingDrawContext dc;
    cell.Draw(dc);
    ASSERT_EQ(Ops(dc, "text").size(), 1u);
    EXPECT_EQ(Ops(dc, "text")[0].text, std::string(27, ' ') + "123");
}

TEST_F(InputCellsTest, BevelFollowsTheState) {
    struct Case {
        int state;
        COLORREF upper, lower;
        bool border;
    };
    // State 0 is raised, 1 is sunken and -1 has no border. The colours of the last case are
    // placeholders that are not compared.
    for (const Case& c : {Case{0, kWhite, kGrey, true}, Case{1, kGrey, kWhite, true}, Case{-1, 0, 0, false}}) {
        CInputCell cell;
        cell.SetRect(0, 0, 29, 19);
        cell.SetAttr(6, c.state);
        // The odd ground colour makes the fill visible: the pixel at (5, 5) has to turn to the
        // face colour in the borderless state too.
        RecordingDrawContext dc(30, 20, RGB(1, 1, 1));
        cell.Draw(dc);
        if (c.border) {
            EXPECT_EQ(dc.Pixel(10, 0), c.upper) << c.state;
            EXPECT_EQ(dc.Pixel(0, 10), c.upper) << c.state;
            EXPECT_EQ(dc.Pixel(10, 19), c.lower) << c.state;
            EXPECT_EQ(dc.Pixel(29, 10), c.lower) << c.state;
        } else {
            EXPECT_TRUE(Ops(dc, "line").empty());
        }
        EXPECT_EQ(dc.Pixel(5, 5), kFace) << c.state;
    }
}

TEST_F(InputCellsTest, BeginEditPutsTheEditorOverTheCell) {
    CInputCell cell;
    cell.SetRect(20, 10, 59, 25);
    cell.SetAttr(9, 12);
    cell.SetText(Sjis("国語"));
    FakeEditor editor;
    RecordingDrawContext dc;
    cell.BeginEdit(editor, dc);
    EXPECT_EQ(cell.state, 1);
    EXPECT_TRUE(editor.shown);
    EXPECT_TRUE(editor.focused);
    EXPECT_FALSE(editor.numberInput);
    EXPECT_EQ(editor.limit, 12);
    // The cell is 40 by 16 pixels. The editor leaves one pixel free on every side for the bevel,
    // hence 38 by 14 starting at (21, 11).
    EXPECT_EQ(editor.geometry, (DrawRect{21, 11, 21 + 38, 11 + 14}));
    EXPECT_EQ(editor.text, Sjis("国語"));
    EXPECT_EQ(editor.font, g_frameFonts.g_displayFont);
    EXPECT_EQ(editor.selStart, 0);
    // The pair 0 and -1 follows the Windows edit control convention for selecting the whole text,
    // so the first key typed replaces the old contents.
    EXPECT_EQ(editor.selEnd, -1);
    // Drawn sunken.
    ASSERT_FALSE(Ops(dc, "line").empty());
    EXPECT_EQ(Ops(dc, "line")[0].color, kGrey);

    // Stands in for typing. The cell learns of the new text when EndEdit reads it back; until then
    // its own text is unchanged.
    editor.text = Sjis("数学");
    cell.EndEdit(editor, dc);
    EXPECT_EQ(cell.state, 0);
    EXPECT_FALSE(editor.shown);
    EXPECT_EQ(cell.GetText(), Sjis("数学"));
}

TEST_F(InputCellsTest, NumberTakenOnlyWithinTheLimits) {
    struct Case {
        std::string typed;
        int minimum, maximum, expected;
    };
    const Case cases[] = {
        {"1200", 0, 999, 5},   // above the maximum: the old value stays
        {"-5", 0, 999, 5},     // below the minimum
        {"12ab", 0, 999, 12},  // digits up to the first other character
        {"  +42", 0, 999, 42}, // blanks and a sign
        {"", 0, 999, 0},       // no number reads as 0, within the limits
        {"abc", 1, 9, 5},      // ... and is not taken when 0 is outside them
        {"-3", -5, 5, -3},
        {"99999999999", 0, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        // Each case starts from the value 5, so an expected 5 means that the entry was refused and
        // the old value kept.
        CInputCell cell = NumberCell(4, 5, c.minimum, c.maximum);
        FakeEditor editor;
        RecordingDrawContext dc;
        cell.BeginEdit(editor, dc);
        EXPECT_TRUE(editor.numberInput);
        EXPECT_EQ(editor.limit, 4);
        // The fake ignores the limit of 4, and a number is not cut to the field width when read
        // back: "  +42" gives 42, where its first four bytes would give 4. The eleven nines exceed
        // an int and settle at 2147483647, which is taken because the maximum is just as large.
        editor.text = c.typed;
        cell.EndEdit(editor, dc);
        EXPECT_EQ(cell.GetAttr(12), c.expected) << "typed \"" << c.typed << "\"";
    }
}

TEST_F(InputCellsTest, EndEditTakesAtMostTheFieldWidthCutOnACharacter) {
    struct Case {
        int fieldWidth;
        std::string typed, kept;
    };
    // With a width of 3, "ab" leaves one byte and the first kanji needs two, so it is dropped
    // whole. With a width of 4 it fits exactly and the second one is dropped.
    const Case cases[] = {
        {3, "ab" + Sjis("日本"), "ab"},
        {4, "ab" + Sjis("日本"), "ab" + Sjis("日")},
        {30, std::string(29, 'x') + Sjis("日"), std::string(29, 'x')},
        // A field wider than the buffer: the buffer's 30 bytes.
        {60, std::string(40, 'y'), std::string(30, 'y')},
    };
    for (const Case& c : cases) {
        CInputCell cell;
        cell.SetRect(0, 0, 99, 15);
        cell.SetAttr(9, c.fieldWidth);
        FakeEditor editor;
        RecordingDrawContext dc;
        cell.BeginEdit(editor, dc);
        // The limit given to the editor is the smaller of the field width and the 30-byte buffer,
        // so a width of 60 becomes 30.
        EXPECT_EQ(editor.limit, std::min(c.fieldWidth, 30));
        // The fake accepts text beyond that limit, so the cut that follows is made by EndEdit
        // itself.
        editor.text = c.typed;
        cell.EndEdit(editor, dc);
        EXPECT_EQ(cell.GetText(), c.kept) << "field " << c.fieldWidth;
    }
}

TEST_F(InputCellsTest, SetTextKeepsAtMostTheBuffer) {
    CInputCell cell;
    cell.SetText(std::string(29, 'a') + Sjis("日"));
    EXPECT_EQ(cell.GetText(), std::string(29, 'a'));
    // A shorter text after a longer one: 6 bytes replace 29, and nothing of the old tail may
    // remain in the result.
    cell.SetText(Sjis("日本語"));
    EXPECT_EQ(cell.GetText(), Sjis("日本語"));
}

// ---- The real edit field ----

TEST_F(InputCellsTest, EditFieldCountsShiftJisBytesWithAKanjiAtTheBoundary) {
    CInputCell cell;
    cell.SetRect(0, 0, 99, 19);
    cell.SetAttr(9, 5);
    cell.SetText("abcd");
    CellEditField editor;
    RecordingDrawContext dc;
    cell.BeginEdit(editor, dc);
    EXPECT_EQ(editor.ByteLimit(), 5);
    // BeginEdit selected the whole text. Moving the cursor to the end without marking drops that
    // selection; otherwise the insert would replace "abcd" instead of adding to it.
    editor.end(false);
    // A kanji needs two bytes; only one is left: the key is refused and the text stays.
    editor.insert(QStringLiteral("日"));
    EXPECT_EQ(editor.SjisText(), "abcd");
    editor.insert(QStringLiteral("e"));
    EXPECT_EQ(editor.SjisText(), "abcde");
    editor.insert(QStringLiteral("f"));
    EXPECT_EQ(editor.SjisText(), "abcde");
    // With two bytes free the kanji goes in.
    editor.setText(QStringLiteral("abc"));
    editor.end(false);
    editor.insert(QStringLiteral("日"));
    EXPECT_EQ(editor.SjisText(), "abc" + Sjis("日"));
    cell.EndEdit(editor, dc);
    EXPECT_EQ(cell.GetText(), "abc" + Sjis("日"));
}

TEST_F(InputCellsTest, EditFieldRefusesCharactersShiftJisCannotHold) {
    CellEditField editor;
    // 20 bytes leave ample room after "ab", so the refusals below come from the characters and not
    // from the length.
    editor.SetLimitText(20);
    editor.SetEditorText("ab");
    editor.end(false);
    editor.insert(QString::fromUtf8("\xF0\x9F\x98\x80"));   // an emoji
    editor.insert(QString::fromUtf8("\xEC\x95\x88"));       // a hangul syllable
    EXPECT_EQ(editor.SjisText(), "ab");
    // Half-width katakana take a single byte each in Shift-JIS, here B6 and C5, so they are
    // accepted and add two bytes.
    editor.insert(QStringLiteral("ｶﾅ"));
    EXPECT_EQ(editor.SjisText(), "ab\xB6\xC5");
}

TEST_F(InputCellsTest, EditFieldCutsATextLongerThanItsLimitOnACharacter) {
    CellEditField editor;
    editor.SetLimitText(5);
    editor.SetEditorText("abcd" + Sjis("日本"));
    EXPECT_EQ(editor.SjisText(), "abcd");
    // A limit of 0 does not mean an empty field: the six bytes set next have to get in, or the
    // later cut would leave nothing.
    editor.SetLimitText(0);
    editor.SetEditorText(Sjis("日本語"));
    // A new limit also applies to text already in the field. Three bytes hold one whole kanji, and
    // the odd byte stays unused.
    editor.SetLimitText(3);
    EXPECT_EQ(editor.SjisText(), Sjis("日"));
}

TEST_F(InputCellsTest, InputMethodOnForTextCellsAndOffForNumberCells) {
    CInputCell text;
    text.SetRect(0, 0, 59, 19);
    CInputCell number = NumberCell(3, 1);
    CellEditField editor;
    RecordingDrawContext dc;
    // The number cell goes first on a shared editor, so the text cell after it has to switch the
    // input method back on and clear the number hint left behind.
    number.BeginEdit(editor, dc);
    EXPECT_EQ(editor.InputKind(), EditInputKind::Number);
    EXPECT_FALSE(editor.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(editor.inputMethodHints() & Qt::ImhPreferNumbers);
    number.EndEdit(editor, dc);
    text.BeginEdit(editor, dc);
    EXPECT_EQ(editor.InputKind(), EditInputKind::Text);
    EXPECT_TRUE(editor.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(editor.inputMethodHints() & Qt::ImhPreferNumbers);
}

// A window with a form of two text cells and a number cell, and another control to take the focus.
class FormWindow {
public:
    FormWindow() {
        // The window is the Qt parent of both the form and the line edit, so it deletes them. The
        // pointers kept here are just borrowed.
        window.resize(300, 120);
        form = new InputCellForm(&window);
        form->setGeometry(0, 0, 300, 80);
        other = new QLineEdit(&window);
        other->setGeometry(0, 90, 100, 20);
        for (int k = 0; k < 2; ++k) {
            // The form takes ownership through the unique_ptr and returns a reference. Its address
            // is kept so that a test can look at the cell directly.
            cells[k] = &form->AddCell(std::make_unique<CInputCell>());
            // Gives x 10 to 90 for the first cell and 100 to 180 for the second, with a gap
            // between them where a click hits neither.
            cells[k]->SetRect(10 + 90 * k, 10, 90 * k + 90, 29);
            cells[k]->SetAttr(9, 10);
        }
        cells[2] = &form->AddCell(std::make_unique<CInputCell>(NumberCell(3, 7)));
        // Replaces the position that NumberCell set, so this cell lies to the right of the other
        // two. Its limits of 0 to 999 and its value of 7 stay.
        cells[2]->SetRect(190, 10, 270, 29);
        QObject::connect(form, &InputCellForm::cellCommitted, [this](int index) { commits.push_back(index); });
        // The edit field can take the keyboard focus only in a shown and active window, so the
        // pending events are processed before a test starts clicking.
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    void Click(int x, int y) {
        // The press goes straight to the form and is handled before sendEvent returns, so a test
        // can check the editing state right after Click.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), form->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &press);
    }

    // Declared before the window and so destroyed after it: the list is still there for the
    // connected lambda while the window deletes the form.
    std::vector<int> commits;
    QWidget window;
    InputCellForm* form;
    QLineEdit* other;
    CInputCell* cells[3];
};

TEST_F(InputCellsTest, ClickOnAnotherCellCommitsTheEditedOne) {
    FormWindow w;
    w.Click(20, 15);
    ASSERT_EQ(w.form->EditingIndex(), 0);
    EXPECT_TRUE(w.form->Editor().isVisible());
    // The first cell spans 10 to 90 by 10 to 29, that is 81 by 20 pixels. One pixel of bevel on
    // every side leaves 79 by 18.
    EXPECT_EQ(w.form->Editor().geometry(), QRect(11, 11, 79, 18));
    w.form->Editor().insert(QStringLiteral("英語"));
    // This point is in the second cell. One click does both steps: it commits the first cell, then
    // opens the editor on the second.
    w.Click(110, 15);
    EXPECT_EQ(w.cells[0]->GetText(), Sjis("英語"));
    EXPECT_EQ(w.cells[0]->state, 0);
    EXPECT_EQ(w.form->EditingIndex(), 1);
    EXPECT_EQ(w.cells[1]->state, 1);
    // Hiding the edit field on the way did not end the edit a second time.
    EXPECT_EQ(w.commits, std::vector<int>{0});
    // A click outside every cell leaves the edit alone.
    w.Click(5, 70);
    EXPECT_EQ(w.form->EditingIndex(), 1);
}

TEST_F(InputCellsTest, FocusLossCommitsTheEdit) {
    FormWindow w;
    w.Click(200, 15);
    ASSERT_EQ(w.form->EditingIndex(), 2);
    ASSERT_TRUE(w.form->Editor().hasFocus());
    // The field holds "  7" and is full at three bytes, so "42" goes in only by replacing the
    // selected text.
    w.form->Editor().selectAll();
    w.form->Editor().insert(QStringLiteral("42"));
    w.other->setFocus(Qt::MouseFocusReason);
    // Lets events posted by the focus change run before the result is checked. An editing index of
    // -1 then means that no cell is being edited.
    QApplication::processEvents();
    EXPECT_EQ(w.form->EditingIndex(), -1);
    EXPECT_EQ(w.cells[2]->GetAttr(12), 42);
    EXPECT_FALSE(w.form->Editor().isVisible());
    EXPECT_EQ(w.commits, std::vector<int>{2});
}

TEST_F(InputCellsTest, NumberOutOfRangeTypedIntoTheFieldIsRefused) {
    FormWindow w;
    w.Click(200, 15);
    // The editor receives the number padded as it is drawn, not the bare digit.
    EXPECT_EQ(w.form->Editor().SjisText(), "  7");
    w.form->Editor().selectAll();
    // Three characters fit the field: four digits are refused by the field itself.
    w.form->Editor().insert(QStringLiteral("1200"));
    EXPECT_EQ(w.form->Editor().SjisText(), "  7");
    w.form->Editor().selectAll();
    // Two characters fit, so the field accepts them. The refusal comes at commit, where -5 is
    // below the minimum of 0 and the cell keeps 7.
    w.form->Editor().insert(QStringLiteral("-5"));
    w.form->EndCellEdit();
    EXPECT_EQ(w.cells[2]->GetAttr(12), 7);
}

// ---- The wide cell ----

TEST_F(InputCellsTest, WideCellInStateNinetyNineStaysFlat) {
    CWideInputCell cell;
    cell.SetRect(0, 0, 79, 19);
    cell.SetAttr(6, 99);
    cell.SetText(Sjis("全体"));
    FakeEditor editor;
    RecordingDrawContext dc(80, 20, RGB(1, 1, 1));
    cell.BeginEdit(editor, dc);
    // Other cells go to state 1 while edited and back to 0 afterwards. State 99 is kept through
    // both steps, while the text is still exchanged with the editor as usual.
    EXPECT_EQ(cell.state, 99);
    EXPECT_EQ(editor.text, Sjis("全体"));
    editor.text = Sjis("部分");
    cell.EndEdit(editor, dc);
    EXPECT_EQ(cell.state, 99);
    EXPECT_EQ(cell.GetText(), Sjis("部分"));
    // Flat: the whole box and its edges in the button face, the far edges included.
    EXPECT_EQ(dc.Pixel(0, 0), kFace);
    EXPECT_EQ(dc.Pixel(79, 19), kFace);
    EXPECT_EQ(dc.Pixel(79, 5), kFace);
}

TEST_F(InputCellsTest, WideCellEditsWithTheSmallFontWhenAsked) {
    // The small font is given a face and size of its own so that the check can tell it from the
    // display font. This is a shared global, and the change outlasts the test.
    g_frameFonts.g_smallFont = MakeLogFont("Small", 9);
    CWideInputCell cell;
    cell.SetRect(0, 0, 79, 19);
    FakeEditor editor;
    RecordingDrawContext dc;
    cell.BeginEditAltFont(editor, dc);
    EXPECT_EQ(cell.state, 1);
    EXPECT_EQ(editor.font, g_frameFonts.g_smallFont);
    cell.EndEdit(editor, dc);
    EXPECT_EQ(cell.state, 0);
}

TEST_F(InputCellsTest, EndEditKeepSelectionCapturesTheSelectedBytes) {
    CWideInputCell cell;
    cell.SetRect(0, 0, 199, 19);
    cell.SetAttr(9, 40);
    cell.SetText("ab" + Sjis("日本") + "cd");
    CellEditField editor;
    RecordingDrawContext dc;
    cell.BeginEdit(editor, dc);
    // The edit field counts characters, start 2 and length 2, while the cell counts Shift-JIS
    // bytes. The captured part is therefore bytes 2 to 5, a length of 4.
    editor.setSelection(2, 2);   // the two kanji
    cell.EndEditKeepSelection(editor, dc);
    EXPECT_EQ(cell.GetSelectedText(), Sjis("日本"));
    EXPECT_EQ(cell.selectionLength, 4);
    // Drawn with the fixed 12-pixel line.
    ASSERT_FALSE(Ops(dc, "text").empty());
    EXPECT_EQ(Ops(dc, "text").back().rect.top, (20 - 12) / 2);

    // Nothing selected: an empty selection.
    cell.BeginEdit(editor, dc);
    editor.deselect();
    cell.EndEditKeepSelection(editor, dc);
    EXPECT_EQ(cell.GetSelectedText(), "");
    EXPECT_EQ(cell.selectionLength, 0);
}

TEST_F(InputCellsTest, PutTextAtWritesInsideTheWideText) {
    CWideInputCell cell;
    cell.SetText("abcdefgh");
    // The bytes are overwritten in place, not inserted: the kanji takes the place of "cd", and the
    // total stays at 8. The selection length reports how many bytes were written.
    cell.PutTextAt(2, Sjis("日"));
    EXPECT_EQ(cell.GetText(), "ab" + Sjis("日") + "efgh");
    EXPECT_EQ(cell.selectionLength, 2);
    EXPECT_EQ(cell.wideLength, 8);
    // At the end of the 110 bytes only what fits goes in, never half a character.
    cell.PutTextAt(108, std::string("a").append(Sjis("日")) + "b");
    EXPECT_EQ(cell.selectionLength, 1);
    EXPECT_EQ(cell.wideText[108], 'a');
    EXPECT_EQ(cell.wideText[109], '\0');
    cell.PutTextAt(111, "zz");
    EXPECT_EQ(cell.selectionLength, 0);
    cell.PutTextAt(-1, "zz");
    // Positions outside the buffer write nothing. The "a" at 108 does not show either, because
    // writing inside the buffer leaves the text length at 8.
    EXPECT_EQ(cell.GetText(), "ab" + Sjis("日") + "efgh");
}

TEST_F(InputCellsTest, WideTextIsCutAtItsBufferAndItsField) {
    CWideInputCell cell;
    // 109 + 2 bytes exceed the 110-byte buffer by one, so the kanji is dropped and 109 remain.
    cell.SetText(std::string(109, 'x') + Sjis("日"));
    EXPECT_EQ(cell.wideLength, 109);
    cell.SetAttr(9, 99);
    FakeEditor editor;
    RecordingDrawContext dc;
    cell.BeginEdit(editor, dc);
    // The wide cell's limit follows its own 110-byte buffer, not the 30 bytes of the plain cell,
    // so a width of 99 is passed on unchanged and the 120 typed bytes are cut to 99.
    EXPECT_EQ(editor.limit, 99);
    editor.text = std::string(120, 'y');
    cell.EndEdit(editor, dc);
    EXPECT_EQ(cell.GetText(), std::string(99, 'y'));
}
}  // namespace
