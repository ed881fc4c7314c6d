#include "data/host/app_message.h"

#include <gtest/gtest.h>

#include <string>

#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

TEST(AppMessage, ShowsTheNumberedTextWithTheLevelsCaption) {
    struct Case {
        int edition;
        int number;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {EDITION_JUNIOR_HIGH, 106, "プリンタが利用できません。", "翠環中学校"},
        {EDITION_SENIOR_HIGH, 69, "拡張子は、\".klm\"をつけて下さい。", "翠環高等学校"},
        {EDITION_SENIOR_HIGH, 222, "1から32の数字を入力してください。", "翠環高等学校"},
        {EDITION_JUNIOR_HIGH, 117, "拡張子は、\".skn\" をつけて下さい。", "翠環中学校"},
    };
    for (const Case& c : cases) {
        ScriptedMessages messages;
        messages.Answer(IDOK);
        g_settings.g_edition = c.edition;
        EXPECT_EQ(ShowAppMessage(c.number), IDOK);
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes()[0].text, c.text);
        EXPECT_EQ(messages.boxes()[0].caption, c.caption);
        EXPECT_EQ(messages.boxes()[0].flags, unsigned(MB_OK | MB_ICONINFORMATION | MB_TASKMODAL));
    }
}

TEST(AppMessage, UnknownNumberShowsNothing) {
    ScriptedMessages messages;
    EXPECT_EQ(ShowAppMessage(1), 0);
    EXPECT_EQ(ShowAppMessage(223), 0);
    EXPECT_TRUE(messages.boxes().empty());
}

// The refused character is named by its code as well, which a font without it still draws; a
// combining mark stands on a dotted circle, a character drawn as nothing is said to be one; bytes
// that are no UTF-8 character (a name given to kelmor-cli) are quoted without a code.
TEST(AppMessage, AnUnusableCharacterIsNamedWithItsCode) {
    const struct {
        std::string character;
        std::string text;
    } cases[] = {
        {"é", "「é」はこのシステムでは使えない文字です。\n（文字コード U+00E9）"},
        {"한", "「한」はこのシステムでは使えない文字です。\n（文字コード U+D55C）"},
        {"𠮷", "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）"},
        {"\xE3\x82\x9A", "「◌\xE3\x82\x9A」はこのシステムでは使えない文字です。\n（文字コード U+309A）"},
        {"\xE2\x80\x8B", "見えない文字はこのシステムでは使えない文字です。\n（文字コード U+200B）"},
        {"\xFF", "「\xFF」はこのシステムでは使えない文字です。"},
        {"\xF0\xA0\xAE", "「\xF0\xA0\xAE」はこのシステムでは使えない文字です。"},
        {"\xE3\x41\x41", "「\xE3\x41\x41」はこのシステムでは使えない文字です。"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnusableCharacterText(c.character), c.text) << c.character;
}

TEST(AppMessage, LevelTitles) {
    g_settings.g_edition = EDITION_SENIOR_HIGH;
    EXPECT_STREQ(LevelTitle(), "翠環高等学校 Ver.1");
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    EXPECT_STREQ(LevelTitle(), "翠環中学校 Ver.1");
}

}  // namespace
