#include "platform/sjis_codec.h"

#include <gtest/gtest.h>

#include <string>

#include <iconv.h>

namespace {
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct RoundTrip {
    const char* utf8;
    std::string sjis;
};

// Text as the records hold it, each in both encodings.
const RoundTrip kRoundTrips[] = {
    {"", ""},
    {"1年A組 \\~", "1\x94N" "A\x91g \\~"},
    {"時間割作成", "\x8E\x9E\x8A\xD4\x8A\x84\x8D\xEC\x90\xAC"},  // 割 is 8A 84: a trail byte in the lead range
    {"割A割", "\x8A\x84" "A\x8A\x84"},
    {"ソ表能", "\x83\x5C\x95\x5C\x94\x5C"},       // trail byte 5C, the backslash
    {"ｸﾗﾌﾞ", "\xB8\xD7\xCC\xDE"},                 // half-width katakana, one byte each
    {"①㈱Ⅰ", "\x87\x40\x87\x8A\x87\x54"},          // NEC special characters
    {"髙纊﨑ⅰ", "\xFB\xFC\xFA\x5C\xFA\xB1\xFA\x40"},  // IBM extensions
};

TEST(SjisCodec, RoundTripsJapaneseText) {
    for (const RoundTrip& c : kRoundTrips) {
        bool ok = false;
        EXPECT_EQ(Utf8ToSjis(c.utf8, &ok), c.sjis) << c.utf8;
        EXPECT_TRUE(ok) << c.utf8;
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST(SjisCodec, ReadsTheDuplicateCodesOfNecAndIbmCharacters) {
    // Files written by other programs may use the NEC-selected IBM rows or the NEC duplicates of
    // mathematical signs; they read as the same characters.
    EXPECT_EQ(SjisToUtf8("\xED\x40\xEE\xE0"), "纊髙");
    EXPECT_EQ(SjisToUtf8("\x87\x90\xFA\x5B"), "≒∵");
    EXPECT_EQ(Utf8ToSjis("≒∵"), "\x81\xE0\x81\xE6");
}

TEST(SjisCodec, LongTextConvertsWhole) {
    std::string utf8, sjis;
    for (int i = 0; i < 3000; ++i) {
        utf8 += "時間割ｸﾗﾌﾞa";
        sjis += "\x8E\x9E\x8A\xD4\x8A\x84\xB8\xD7\xCC\xDE" "a";
    }
    EXPECT_EQ(Utf8ToSjis(utf8), sjis);
    EXPECT_EQ(SjisToUtf8(sjis), utf8);
}

TEST(SjisCodec, InvalidBytesBecomeReplacementAndConversionGoesOn) {
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {"A\x80" "B", "A" + kReplacement + "B"},
        {"A\xA0" "B", "A" + kReplacement + "B"},
        {"\xFD\xFE\xFF\x82\xA0", kReplacement + kReplacement + kReplacement + "あ"},
        {"\x82\xA0\x85\x40\x82\xA2", "あ" + kReplacement + "い"},  // a double-byte code with no character
        {"AB\x82", "AB" + kReplacement},                             // lead byte at the end
    };
    for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
}

TEST(SjisCodec, LeadByteBeforeNonTrailByteNoLongerSwallowsThatByte) {
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {"\x82 B", kReplacement + " B"},
        {std::string("\x81\r\n", 3), kReplacement + "\r\n"},
        {std::string("\x8A\x00X", 3), kReplacement + std::string("\0X", 2)},
        {"\x8A\xFD\x8A\x84", kReplacement + kReplacement + "割"},
    };
    for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
}

TEST(SjisCodec, UnencodableTextBecomesQuestionMarkAndReportsIt) {
    const struct {
        std::string utf8, sjis;
    } cases[] = {
        {"😀", "?"},
        {"𠮷野家", "?\x96\xEC\x89\xC6"},
        {"a😀b𠮷c", "a?b?c"},
        {"café", "caf?"},
        {"\x80" "A", "?A"},
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(Utf8ToSjis(c.utf8, &ok), c.sjis) << c.utf8;
        EXPECT_FALSE(ok) << c.utf8;
    }
    bool ok = false;
    Utf8ToSjis("時間割", &ok);
    EXPECT_TRUE(ok);  // set again on every call
}

TEST(SjisCodec, CutUtf8SequenceNoLongerSwallowsTheNextCharacters) {
    bool ok = true;
    EXPECT_EQ(Utf8ToSjis("\xE3\x81" "AB", &ok), "?AB");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Utf8ToSjis("\xF0\x9F" "時"), "?\x8E\x9E");
    EXPECT_EQ(Utf8ToSjis("x\xE3"), "x?");
}

// The whole text converted by iconv in one call, as the reference; empty when iconv refuses it.
std::string IconvWhole(const char* to, const char* from, const std::string& in) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Names and texts are converted a character at a time, each character as iconv converted it the
// first time it was met: every CP932 character (all the double-byte codes and the single bytes,
// met in one text, then again) gives the bytes that iconv gives the whole text, both ways, and a
// text holding one code that is no character still converts as before, replacement and all.
TEST(SjisCodec, EveryCharacterConvertsAsIconvConvertsTheWholeText) {
    std::string sjis;
    for (int c = 0x20; c <= 0xDF; ++c)
        if (c < 0x7F || c >= 0xA1) sjis += char(c);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{char(lead), char(trail)};
            if (!IconvWhole("UTF-8", "CP932", code).empty()) sjis += code;
        }
    }
    const std::string utf8 = IconvWhole("UTF-8", "CP932", sjis);
    ASSERT_FALSE(utf8.empty());
    const std::string back = IconvWhole("CP932", "UTF-8", utf8);
    ASSERT_FALSE(back.empty());
    for (int pass = 0; pass < 2; ++pass) {
        bool ok = false;
        EXPECT_EQ(SjisToUtf8(sjis, &ok), utf8);
        EXPECT_TRUE(ok);
        ok = false;
        EXPECT_EQ(Utf8ToSjis(utf8, &ok), back);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // 400 bytes: the single bytes, then whole double-byte codes. 85 40 is a code of no character.
    EXPECT_EQ(SjisToUtf8(sjis.substr(0, 400) + "\x85\x40" + sjis.substr(400), &ok),
              IconvWhole("UTF-8", "CP932", sjis.substr(0, 400)) + kReplacement +
                  IconvWhole("UTF-8", "CP932", sjis.substr(400)));
    EXPECT_FALSE(ok);
}
}  // namespace
