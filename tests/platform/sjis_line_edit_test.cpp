// The Shift-JIS edit field: typed characters counted in Shift-JIS bytes against the limit, the
// selection in bytes, the input method per kind, the signal on focus loss, a paste's line breaks
// and tabs tidied and its other control characters refused, and an input holding a character
// Shift-JIS cannot hold refused with the character named.
#include "platform/sjis_line_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/qt/window_message_boxes.h"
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

// A paste or a drop longer than the room left is cut at the last whole character that fits, as
// typing stops at the limit; the text after the cursor stays, the cursor ends after what was taken,
// and a full field takes nothing and says nothing. Before, such an input was dropped whole.
TEST(SjisLineEdit, AnInputLongerThanTheFieldIsCutToWhatFitsNotDropped) {
    const struct {
        const char* name;
        int limit;
        const char* before;
        int selectFrom, selectTo;  // characters; equal: the cursor there
        const char* input;
        const char* after;
        int cursor;
    } cases[] = {
        {"full-width name", 8, "", 0, 0, "田中　一郎", "田中　一", 4},
        {"half-width then double-byte", 8, "", 0, 0, "abc田中de", "abc田中d", 6},
        {"no half of a kanji", 8, "abc", 3, 3, "田中一", "abc田中", 5},
        {"into the middle", 8, "本番", 1, 1, "ｱｲｳｴｵ", "本ｱｲｳｴ番", 5},
        {"over a selection", 10, "期末テスト", 2, 5, "中間考査です", "期末中間考", 5},
        {"full", 8, "田中　一", 4, 4, "x", "田中　一", 4},
        // Half-width characters are one byte each: twelve of them keep ten in ten bytes.
        {"half-width letters", 10, "", 0, 0, "ABCDEFGHIJKL", "ABCDEFGHIJ", 10},
        {"half-width katakana", 10, "", 0, 0, "ｱｲｳｴｵｶｷｸｹｺｻｼ", "ｱｲｳｴｵｶｷｸｹｺ", 10},
        {"half-width after a kanji", 10, "本", 1, 1, "ｱｲｳｴｵｶｷｸｹｺ", "本ｱｲｳｴｵｶｷｸ", 9},
    };
    const struct {
        const char* name;
        std::function<void(SjisLineEdit&, const QString&)> input;
    } ways[] = {
        {"paste", [](SjisLineEdit& edit, const QString& text) {
             QApplication::clipboard()->setText(text);
             QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QApplication::sendEvent(&edit, &paste);
         }},
        {"input method", [](SjisLineEdit& edit, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(&edit, &commit);
         }},
    };
    for (const auto& way : ways)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.name);
            ScriptedMessages boxes;
            SjisLineEdit edit;
            edit.SetByteLimit(c.limit);
            edit.SetSjisText(Sjis(c.before));
            edit.setSelection(c.selectFrom, c.selectTo - c.selectFrom);
            if (c.selectFrom == c.selectTo) edit.setCursorPosition(c.selectFrom);
            way.input(edit, QString::fromUtf8(c.input));
            QApplication::processEvents();
            EXPECT_EQ(edit.SjisText(), Sjis(c.after));
            EXPECT_EQ(edit.cursorPosition(), c.cursor);
            EXPECT_TRUE(boxes.boxes().empty());
        }
}

// What a paste brings from a spreadsheet or a document: the line breaks and tabs at the ends of what
// came in are dropped (one cell copied ends in CR LF), a run of them inside becomes one blank, and
// the field shows what it holds; another control character (a bell) refuses the paste with a word.
// In a number field the trailing line break of a cell is no reason to refuse the number, while a
// number that is too long, or no number, is refused with the reason; a key typed past the digits is
// stopped without one.
TEST(SjisLineEdit, APastesLineBreaksAndTabsAreTidiedAndOtherControlCharactersRefused) {
    const std::string bell = "制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）";
    const struct {
        const char* name;
        EditInputKind kind;
        int limit;
        const char* before;  // all selected, so that the paste replaces it
        const char* pasted;
        const char* after;
        std::string box;  // "" for none
    } cases[] = {
        {"LF inside", EditInputKind::Text, 10, "", "田中\n一郎", "田中 一郎", ""},
        {"a spreadsheet cell", EditInputKind::Text, 10, "", "ﾀﾅｶ\r\n", "ﾀﾅｶ", ""},
        {"a row of cells", EditInputKind::Text, 10, "", "田\t中\r\n", "田 中", ""},
        {"a run of breaks", EditInputKind::Text, 10, "", "\r\n1年\r\n\r\n\t2組\n", "1年 2組", ""},
        {"cut after tidying", EditInputKind::Text, 8, "", "田中\r\n一郎", "田中 一", ""},
        {"a bell", EditInputKind::Text, 10, "本番", "田中\a", "本番", bell},
        {"a bell after a line break", EditInputKind::Text, 10, "本番", "田中\r\n\a", "本番", bell},
        {"an escape", EditInputKind::Text, 10, "本番", "\x1b[0m", "本番",
         "制御文字はこのシステムでは使えない文字です。\n（文字コード U+001B）"},
        {"a number's cell", EditInputKind::Number, 1, "4", "5\n", "5", ""},
        {"a number too long", EditInputKind::Number, 1, "4", "123", "4", "「123」は入力できません。\nこの欄の数字は1桁までです。"},
        {"no number", EditInputKind::Number, 1, "4", "五", "4", "「五」は数字ではありません。\n数字を入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages boxes;
        SjisLineEdit edit;
        edit.SetInputKind(c.kind);
        if (c.kind == EditInputKind::Number) edit.SetNumberRange(0, 9);
        edit.SetByteLimit(c.limit);
        edit.SetSjisText(Sjis(c.before));
        edit.selectAll();
        if (!c.box.empty()) boxes.Answer(IDOK);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &paste);
        QApplication::processEvents();
        EXPECT_EQ(edit.SjisText(), Sjis(c.after));
        for (const char byte : edit.text().toStdString()) EXPECT_GE(static_cast<unsigned char>(byte), 0x20);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
        }
    }
    // Typed past the digits: stopped, as typing past a text's limit is.
    ScriptedMessages boxes;
    SjisLineEdit edit;
    edit.SetInputKind(EditInputKind::Number);
    edit.SetNumberRange(0, 9);
    Type(edit, QStringLiteral("12x"));
    EXPECT_EQ(edit.SjisText(), "1");
    EXPECT_TRUE(boxes.boxes().empty());
}

// A paste is tidied by what was pasted, not by how it differs from the text it replaces: a paste
// that begins or ends as the old text did keeps its inner break as one blank. Before, only the part
// that differed was tidied, and 橋本<LF>彩花 over 橋本　彩花 lost its break (橋本彩花).
TEST(SjisLineEdit, APasteLikeTheTextItReplacesKeepsItsInnerBreakAsABlank) {
    const struct {
        const char* before;  // all selected
        const char* pasted;
        const char* after;
    } cases[] = {
        {"橋本　彩花", "橋本\n彩花", "橋本 彩花"}, {"阿部　光", "阿部\t光", "阿部 光"},
        {"石川　剛", "石川\r\n剛\r\n", "石川 剛"}, {"理科", "理\n科", "理 科"},
        {"1年4組", "1年\n4組", "1年 4組"},       {"保体1年", "保体\t1年", "保体 1年"},
    };
    const struct {
        const char* name;
        std::function<void(SjisLineEdit&)> paste;
    } ways[] = {
        {"Ctrl+V", [](SjisLineEdit& edit) { QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); }},
        {"the menu's paste", [](SjisLineEdit& edit) { edit.paste(); }},
    };
    for (const auto& way : ways)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.pasted);
            ScriptedMessages boxes;
            SjisLineEdit edit;
            edit.SetByteLimit(20);
            edit.SetSjisText(Sjis(c.before));
            edit.selectAll();
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            way.paste(edit);
            QApplication::processEvents();
            EXPECT_EQ(edit.SjisText(), Sjis(c.after));
            EXPECT_EQ(edit.cursorPosition(), int(QString::fromUtf8(c.after).size()));
            EXPECT_TRUE(boxes.boxes().empty());
        }
    // Pasted into the middle, at the cursor: only what the paste put in is tidied.
    ScriptedMessages boxes;
    SjisLineEdit edit;
    edit.SetSjisText(Sjis("理科室"));
    edit.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("科\n"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.SjisText(), Sjis("理科科室"));
}

// A refused number paste quotes all that was pasted, whatever the text it replaced, and says why:
// no number, a blank inside it, more digits than the field holds. Before, 123 over 3 quoted 「12」
// and 3 4 was refused for its digits.
TEST(SjisLineEdit, ARefusedNumberPasteQuotesWhatWasPastedAndSaysWhy) {
    const std::string blank = "は入力できません。\n数字の間に空白は入れられません。";
    const struct {
        const char* name;
        int low, high, limit;
        const char* before;  // all selected
        const char* pasted;
        std::string box;  // "" when taken
    } cases[] = {
        {"123 over 3", 0, 99, 0, "3", "123", "「123」は入力できません。\nこの欄の数字は2桁までです。"},
        {"45 over 4, one byte", 0, 9, 1, "4", "45", "「45」は入力できません。\nこの欄の数字は1桁までです。"},
        {"3 4 into 同時数", 1, 9, 0, "3", "3 4", "「3 4」" + blank},
        {"a blank after the sign", -99, 99, 0, "-1", "- 12", "「- 12」" + blank},
        {"a blank inside a long number", 0, 99, 0, "12", "12 345", "「12 345」" + blank},
        {"a letter", 0, 99, 0, "1", "1x", "「1x」は数字ではありません。\n数字を入力してください。"},
        {"right-aligned", 0, 99, 0, "5", "  12", ""},
        {"a trailing blank", 0, 99, 0, "5", "12 ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages boxes;
        SjisLineEdit edit;
        edit.SetInputKind(EditInputKind::Number);
        edit.SetNumberRange(c.low, c.high);
        edit.SetByteLimit(c.limit);
        edit.SetSjisText(c.before);
        edit.selectAll();
        if (!c.box.empty()) boxes.Answer(IDOK);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        if (c.box.empty()) {
            EXPECT_EQ(edit.SjisText(), c.pasted);
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            EXPECT_EQ(edit.SjisText(), c.before);
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
        }
    }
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
// 𠮷 (a kanji outside JIS), 한 (Hangul) and 😀 have no Shift-JIS code. However the input comes (a
// key's text, the input method's converted text, a paste, a drop), the field keeps its text as it
// was and says which character cannot be used; a good input after it is taken.
TEST(SjisLineEdit, AnInputWithACharacterShiftJisCannotHoldIsRefusedAndTheCharacterNamed) {
    // Each way, and where it puts a good input: at the cursor (the end), or where the drop falls.
    const struct {
        const char* way;
        std::function<void(SjisLineEdit&, const QString&)> input;
        const char* taken;
    } ways[] = {
        {"key", [](SjisLineEdit& edit, const QString& text) {
             QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
             QApplication::sendEvent(&edit, &press);
         }, "本番案"},
        {"input method", [](SjisLineEdit& edit, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(&edit, &commit);
         }, "本番案"},
        {"paste", [](SjisLineEdit& edit, const QString& text) {
             QApplication::clipboard()->setText(text);
             QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QApplication::sendEvent(&edit, &paste);
         }, "本番案"},
        {"drop", [](SjisLineEdit& edit, const QString& text) {
             QMimeData data;
             data.setText(text);
             QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&edit, &enter);
             QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&edit, &drop);
         }, "案本番"},
    };
    for (const auto& way : ways) {
        const struct {
            const char* character;
            const char* code;
        } unusable[] = {{"𠮷", "U+20BB7"}, {"한", "U+D55C"}, {"😀", "U+1F600"}};
        for (const auto& [character, code] : unusable) {
            SCOPED_TRACE(std::string(way.way) + " " + character);
            ScriptedMessages boxes;
            SjisLineEdit edit;
            edit.SetSjisText(Sjis("本番"));
            edit.end(false);
            boxes.Answer(IDOK);
            way.input(edit, QString::fromUtf8("期末") + QString::fromUtf8(character));
            QApplication::processEvents();
            EXPECT_EQ(edit.text(), QStringLiteral("本番")) << "nothing of the input is taken";
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text,
                      std::string("「") + character + "」はこのシステムでは使えない文字です。\n（文字コード " + code + "）");

            way.input(edit, QStringLiteral("案"));
            QApplication::processEvents();
            EXPECT_EQ(edit.SjisText(), Sjis(way.taken));
            EXPECT_EQ(boxes.boxes().size(), 1u);
        }
    }
}

// The refusal box, as the window program shows it, takes the focus while it waits. The field is
// not left by it: no focus loss is told, no edit finished, and once the box is answered the field
// has the focus back with its text and cursor; a later loss of focus is told as before.
TEST(SjisLineEdit, TheRefusalBoxTakesTheFocusWithoutTheFieldBeingLeft) {
    QWidget window;
    window.resize(300, 100);
    auto* edit = new SjisLineEdit(&window);
    auto* other = new SjisLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int lost = 0, finished = 0;
    QObject::connect(edit, &SjisLineEdit::focusLost, [&] { ++lost; });
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { ++finished; });
    edit->setFocus();
    edit->SetSjisText(Sjis("本番"));
    edit->setCursorPosition(1);

    {
        WindowMessageBoxes boxes(&window);
        boxes.Answer(IDOK);
        QApplication::clipboard()->setText(QStringLiteral("𠮷"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）"});
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("本番"));
    EXPECT_EQ(edit->cursorPosition(), 1);

    other->setFocus();
    EXPECT_EQ(lost, 1);
}

}  // namespace
