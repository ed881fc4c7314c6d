// The keypad "数値入力": the range rule and "Ｅ", the sign, clearing, the keyboard of the main keys
// and the numeric pad, how it ends, and where it is placed by the point clicked.
#include "ui/numeric_keypad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/dialog_items.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"
#include "ui/frame_fonts.h"

namespace {
// Without an upper limit as an argument, the text can only cut a number that is too long: 12345
// loses its first digit and keeps 2345 behind the empty sign place. The lower limit alone decides
// whether "Ｅ" replaces the digits, so -100 gives the same text for a limit of 0 and of -99.
TEST(NumberInputDisplayText, FiveFullWidthCharactersRightAligned) {
    struct Case {
        int value, lower;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "　　　　０"},
        {12, 0, "　　　１２"},
        {-42, -99, "　　－４２"},
        {-7, -99, "　　　－７"},
        {9999, 0, "　９９９９"},
        {-9999, -9999, "－９９９９"},
        // The last four digits of a longer number.
        {12345, 0, "　２３４５"},
        // Below the lower limit, the invalid mark included: "Ｅ" in the fourth place.
        {-100, 0, "　　　Ｅ　"},
        {-100, -99, "　　　Ｅ　"},
        {-5, 0, "　　　Ｅ　"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberInputDisplayText(c.value, c.lower), c.shown) << c.value;
    EXPECT_EQ(NumberInputRangeText(-99, 99), "入力範囲　-99 ～ 99 ");
}

// The keypad goes eight character widths right of the point: 100 + 8 * 8 = 164. Its left edge may
// reach 800 - 200 - 10 = 590 at most, which x = 526 meets exactly, and y is held to 340 in the
// same way. An x of 0 or less selects the other side: the sign is dropped, then the keypad's width
// and two characters are taken off, so -400 gives 184. That side has no left bound here, as x = 0
// ends at -216.
TEST(NumberInputPosition, BesideThePointAndInsideTheScreen) {
    struct Case {
        const char* name;
        int x, y;
        DrawPoint expected;
    };
    // A 200 x 250 keypad on an 800 x 600 screen with 8-pixel characters.
    const Case cases[] = {
        {"right of the point", 100, 50, {164, 50}},
        {"pushed in from the right edge", 600, 50, {800 - 200 - 10, 50}},
        {"just fitting", 526, 340, {590, 340}},
        {"pushed up from the bottom edge", 100, 341, {164, 600 - 250 - 10}},
        {"left of the point", -400, 20, {400 - 200 - 16, 20}},
        {"x of 0", 0, 20, {-216, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberInputPosition(c.x, c.y, {200, 250}, {800, 600}, 8), c.expected) << c.name;
}

// The tests drive one keypad object per test, mostly without DoModal, so value, focus and result
// can be read between two keys. Only the last test runs the modal loop.
class NumberInputDlgTest : public ::testing::Test {
protected:
    // The limits, the sign flag and the point are set before OnInitDialog, which places the window
    // from the point. EscapeAndClosingLeaveTheInvalidValue calls this again on the same object to
    // reopen the keypad after each way of closing it.
    void Open(int lower, int upper, int sign) {
        dialog.lowerLimit = lower;
        dialog.upperLimit = upper;
        dialog.signAllowed = sign;
        dialog.pointX = 100;
        dialog.pointY = 100;
        dialog.OnInitDialog();
        dialog.show();
        QApplication::processEvents();
    }
    // The cast gives null for an item that is not a push button, so ItemsAndCaption asserts on
    // each digit before it reads the text.
    QPushButton* Button(int id) { return qobject_cast<QPushButton*>(GetDlgItem(&dialog, id)); }
    // A key as the keyboard delivers it: to the item with the focus, else to the keypad.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        // sendEvent delivers at once, so a test can check the value on the next line without
        // running the event loop.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }
    std::string Shown() const { return dialog.DisplayText().toStdString(); }

    // The keypad shows no message box at all.
    ScriptedMessages messages;
    // Declared after messages and therefore destroyed before it, so the scripted messages are in
    // place for the keypad's whole life.
    CNumberInputDlg dialog;
};

TEST_F(NumberInputDlgTest, ItemsAndCaption) {
    Open(0, 99, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数値入力"));
    const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int d = 0; d <= 9; ++d) {
        ASSERT_NE(Button(NumberInputDigitId(d)), nullptr) << d;
        EXPECT_EQ(Button(NumberInputDigitId(d))->text().toStdString(), digits[d]);
    }
    // The loop above would pass with other ids too, as long as they were consistent; this pins one
    // of them as a number.
    EXPECT_EQ(NumberInputDigitId(9), 137);
    EXPECT_EQ(Button(IDC_NUMBER_SIGN)->text(), QStringLiteral("+/-"));
    EXPECT_EQ(Button(IDC_NUMBER_CLEAR)->text(), QStringLiteral("ＣＬ"));
    EXPECT_EQ(Button(IDOK)->text(), QStringLiteral("確  定"));
    EXPECT_EQ(Button(IDCANCEL)->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog.RangeText(), QStringLiteral("入力範囲　0 ～ 99 "));
    EXPECT_EQ(Shown(), "　　　　０");
    // Every item lies inside the keypad.
    for (QWidget* item : dialog.findChildren<QWidget*>())
        EXPECT_TRUE(dialog.rect().contains(item->geometry())) << GetDlgCtrlID(item);
}

TEST_F(NumberInputDlgTest, ThirdDigitLeavesTheRangeAndClearBringsItBack) {
    Open(0, 99, 0);
    Button(NumberInputDigitId(1))->click();
    Button(NumberInputDigitId(2))->click();
    EXPECT_EQ(dialog.value, 12);
    EXPECT_EQ(Shown(), "　　　１２");
    // 12 followed by 3 would make 123, above the limit of 99, so the whole entry turns into the
    // invalid mark instead of keeping 12.
    Button(NumberInputDigitId(3))->click();
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
    EXPECT_EQ(Shown(), "　　　Ｅ　");
    // An invalid entry takes no further digits.
    Button(NumberInputDigitId(4))->click();
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
    Button(IDC_NUMBER_CLEAR)->click();
    EXPECT_EQ(dialog.value, 0);
    EXPECT_EQ(Shown(), "　　　　０");
    // Leading zeros stay 0.
    Button(NumberInputDigitId(0))->click();
    Button(NumberInputDigitId(7))->click();
    EXPECT_EQ(dialog.value, 7);
}

TEST_F(NumberInputDlgTest, MinusThenDigitsGiveANegativeEntryAndPlusMakesItPositive) {
    Open(-99, 99, 1);
    EXPECT_TRUE(Button(IDC_NUMBER_SIGN)->isEnabled());
    // The minus comes while the value is still 0, which cannot carry a sign, so the keypad has to
    // remember it apart from the value until 4 and 2 arrive.
    Key(Qt::Key_Minus);
    Key(Qt::Key_4);
    Key(Qt::Key_2);
    EXPECT_EQ(dialog.value, -42);
    EXPECT_EQ(Shown(), "　　－４２");
    Key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(dialog.value, 42);
    EXPECT_EQ(dialog.negativeEntry, 0);
    EXPECT_EQ(Shown(), "　　　４２");
    // The +/- button turns the sign each way.
    Button(IDC_NUMBER_SIGN)->click();
    EXPECT_EQ(dialog.value, -42);
    Button(IDC_NUMBER_SIGN)->click();
    EXPECT_EQ(dialog.value, 42);
    // Below the lower limit on the negative side.
    Button(IDC_NUMBER_SIGN)->click();
    // The value is -42 again after the third click, so the 5 would make -425, below -99.
    Key(Qt::Key_5);
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
    EXPECT_EQ(Shown(), "　　　Ｅ　");
    // A sign change on the invalid mark: 100 is still outside the range.
    Key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
}

TEST_F(NumberInputDlgTest, NumericPadKeysWithNumLock) {
    Open(-99, 99, 1);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    Key(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(dialog.value, -3);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(dialog.value, 3);
    Key(Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(dialog.value, 0);
    // A digit goes in before Backspace, and another before Delete, so that the 0 checked
    // afterwards comes from that key and not from the clearing before it.
    Key(Qt::Key_8, Qt::KeypadModifier);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(dialog.value, 0);
    Key(Qt::Key_6);
    Key(Qt::Key_Delete);
    EXPECT_EQ(dialog.value, 0);
    // Without Num Lock the pad's keys are cursor keys: nothing is entered.
    Key(Qt::Key_End, Qt::KeypadModifier);
    EXPECT_EQ(dialog.value, 0);
}

// Key sends to the item with the focus, so from the second key on each one arrives at the button
// the previous key moved to and must still reach the keypad's handling.
TEST_F(NumberInputDlgTest, EachKeyMovesTheFocusToItsButton) {
    Open(-99, 99, 1);
    Key(Qt::Key_5);
    EXPECT_EQ(dialog.focusWidget(), Button(NumberInputDigitId(5)));
    Key(Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(dialog.focusWidget(), Button(NumberInputDigitId(7)));
    Key(Qt::Key_Minus);
    EXPECT_EQ(dialog.focusWidget(), Button(IDC_NUMBER_SIGN));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(dialog.focusWidget(), Button(IDC_NUMBER_CLEAR));
}

TEST_F(NumberInputDlgTest, WithoutTheSignTheButtonIsDisabledAndSignKeysDoNothing) {
    Open(0, 99, 0);
    EXPECT_FALSE(Button(IDC_NUMBER_SIGN)->isEnabled());
    Key(Qt::Key_7);
    Key(Qt::Key_Minus);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(dialog.value, 7);
    EXPECT_EQ(dialog.negativeEntry, 0);
    // A further digit shows that the two minus keys left no trace: 7 then 1 gives 71, where a
    // cleared entry would give 1 and a remembered minus would leave the range.
    Key(Qt::Key_1);
    EXPECT_EQ(dialog.value, 71) << "the minus key was swallowed, not taken as anything else";
}

TEST_F(NumberInputDlgTest, EnterEndsAsOkOnlyWithinTheRange) {
    Open(0, 99, 0);
    Key(Qt::Key_4);
    // The focus is on the button of 4 by now. The value staying 4 rather than 44 shows that Return
    // ends the keypad instead of pressing that button again.
    Key(Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value, 4);
}

TEST_F(NumberInputDlgTest, EnterOnAnInvalidEntryEndsAsCancelled) {
    Open(0, 9, 0);
    Key(Qt::Key_4);
    Key(Qt::Key_4);
    ASSERT_EQ(dialog.value, kNumberInputInvalid);
    // 44 is above the limit of 9. Enter still closes the keypad, but as a cancel, so the invalid
    // mark is not handed over as an accepted number.
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Escape, closing the window and the cancel button each replace the valid 4 with the invalid mark,
// so the value alone tells a caller that nothing was entered.
TEST_F(NumberInputDlgTest, EscapeAndClosingLeaveTheInvalidValue) {
    Open(0, 99, 0);
    Key(Qt::Key_4);
    Key(Qt::Key_Escape);
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    Open(0, 99, 0);
    Key(Qt::Key_4);
    dialog.close();
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
    Open(0, 99, 0);
    Key(Qt::Key_4);
    Button(IDCANCEL)->click();
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
}

TEST_F(NumberInputDlgTest, PlacedInsideTheScreenNearItsEdges) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Eight characters right of this point would pass the screen's edge, so both coordinates are
    // pushed in to 10 pixels from it. The expected values use the keypad's real size and the
    // screen's origin, which need not be (0, 0).
    dialog.pointX = screen.width() - 20;
    dialog.pointY = screen.height() - 20;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.x(), screen.x() + screen.width() - dialog.width() - 10);
    EXPECT_EQ(dialog.y(), screen.y() + screen.height() - dialog.height() - 10);
    // A second OnInitDialog places the same keypad anew, now by the rule for a negative x: 300
    // less the width and two characters.
    dialog.pointX = -300;
    dialog.pointY = 40;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.x(), screen.x() + 300 - dialog.width() - 2 * g_frameFonts.g_charWidth);
    EXPECT_EQ(dialog.y(), screen.y() + 40);
}

TEST_F(NumberInputDlgTest, DoModalReturnsTheEntryOnOk) {
    dialog.lowerLimit = -99;
    dialog.upperLimit = 99;
    dialog.signAllowed = 1;
    // DoModal does not return until the keypad ends, so the keys are queued beforehand; the zero
    // timer fires once the modal loop runs.
    QTimer::singleShot(0, &dialog, [this] {
        Key(Qt::Key_Minus);
        Key(Qt::Key_1);
        Key(Qt::Key_5);
        Button(IDOK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.value, -15);
    QTimer::singleShot(0, &dialog, [this] { Key(Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The cancelled second run must not leave the -15 of the first one behind.
    EXPECT_EQ(dialog.value, kNumberInputInvalid);
}
}  // namespace
