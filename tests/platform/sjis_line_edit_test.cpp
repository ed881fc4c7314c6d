// The Shift-JIS edit field: typed characters counted in Shift-JIS bytes against the limit, the
// selection in bytes, the input method per kind and the signal on focus loss.
#include "platform/sjis_line_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "tests/support/test_support.h"

namespace {
void Type(QWidget& w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&w, &press);
    }
}

TEST(SjisLineEdit, TypedCharactersCountTheirShiftJisBytes) {
    SjisLineEdit edit;
    edit.SetByteLimit(6);
    Type(edit, QStringLiteral("ab日本"));
    EXPECT_EQ(edit.SjisText(), "ab" + Sjis("日本"));
    // Full: neither a kanji nor a letter goes in.
    Type(edit, QStringLiteral("語c"));
    EXPECT_EQ(edit.SjisText(), "ab" + Sjis("日本"));
    edit.backspace();
    // "ab日c" leaves one byte: a kanji needs two.
    Type(edit, QStringLiteral("c語"));
    EXPECT_EQ(edit.SjisText(), "ab" + Sjis("日") + "c");
    Type(edit, QStringLiteral("ｱ"));   // half-width katakana: one byte
    EXPECT_EQ(edit.SjisText(), "ab" + Sjis("日") + "c\xB1");
}

TEST(SjisLineEdit, WithoutALimitTakesAnyShiftJisText) {
    SjisLineEdit edit;
    edit.SetSjisText(Sjis("時間割作成システム"));
    EXPECT_EQ(edit.text(), QStringLiteral("時間割作成システム"));
    Type(edit, QStringLiteral("①"));   // a character of the CP932 extensions
    EXPECT_EQ(edit.SjisText(), Sjis("時間割作成システム①"));
}

// A number field takes digits only: letters and signs are refused as typed (a minus only where the
// range goes below 0), and no more digits than the range's ends have.
TEST(SjisLineEdit, NumberFieldTakesDigitsOnlyWithinTheRangesDigits) {
    const struct {
        int low, high;
        const char* typed;
        const char* kept;
    } cases[] = {
        {0, 99, "a1b2c3", "12"},    {0, 99, "-5", "5"},        {1, 65535, "1234567", "12345"},
        {-99, 99, "-12-3", "-12"},  {-99, 99, "4-", "4"},      {0, -1, "x9+8", "98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SjisLineEdit edit;
        edit.SetInputKind(EditInputKind::Number);
        edit.SetNumberRange(c.low, c.high);
        Type(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.SjisText(), c.kept);
    }
    // The blanks that right-align a number in its field stay acceptable around the digits.
    SjisLineEdit edit;
    edit.SetInputKind(EditInputKind::Number);
    edit.SetSjisText("  7");
    Type(edit, QStringLiteral("x5"));
    EXPECT_EQ(edit.SjisText(), "  75");
    // A text field takes letters as before.
    edit.SetInputKind(EditInputKind::Text);
    Type(edit, QStringLiteral("a"));
    EXPECT_EQ(edit.SjisText(), "  75a");
}

TEST(SjisLineEdit, SelectionInBytes) {
    SjisLineEdit edit;
    edit.SetSjisText(std::string("a").append(Sjis("日本")) + "b");
    edit.setSelection(1, 2);
    int start = -1, end = -1;
    edit.GetSjisSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 5);
    edit.setCursorPosition(3);
    edit.GetSjisSelection(&start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 5);
}

TEST(SjisLineEdit, InputMethodFollowsTheKind) {
    SjisLineEdit edit;
    EXPECT_EQ(edit.InputKind(), EditInputKind::Text);
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    edit.SetInputKind(EditInputKind::Number);
    EXPECT_EQ(edit.InputKind(), EditInputKind::Number);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(edit.inputMethodHints(), Qt::ImhPreferNumbers);
}

TEST(SjisLineEdit, SignalsFocusLossWhileShownOnly) {
    QWidget window;
    auto* edit = new SjisLineEdit(&window);
    auto* other = new SjisLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    int lost = 0;
    QObject::connect(edit, &SjisLineEdit::focusLost, [&] { ++lost; });
    edit->setFocus();
    other->setFocus();
    EXPECT_EQ(lost, 1);
    // Hidden while it has the focus: the owner hid it and needs no word of it.
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->hide();
    EXPECT_EQ(lost, 1);
}
}  // namespace
