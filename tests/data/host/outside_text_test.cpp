// Text from another computer read a line at a time as what it is: Shift-JIS and UTF-8 lines of one
// file each as itself, half-width kana that also read as UTF-8 kept as Shift-JIS, a Mac's
// decomposed kana composed, a no-break space a blank; what cannot be stored refuses the text with
// its line and a character that can be seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/host/composed_text.h"
#include "data/host/record_text.h"
#include "tests/support/test_support.h"

namespace {

const std::string kMark = "\xEF\xBB\xBF";
// ハ, カ, ト, ふ, と, う, ア followed by a combining voiced (U+3099) or semi-voiced (U+309A) mark,
// as a Mac writes パ, ガ, ド, ぶ, ど.
const std::string kHa = "ハ", kKa = "カ", kTo = "ト", kFu = "ふ", kTo2 = "と", kU = "う", kA = "ア";
const std::string kVoiced = "\xE3\x82\x99", kSemiVoiced = "\xE3\x82\x9A";

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

std::vector<std::string> Sjis(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& text : utf8) out.push_back(::Sjis(text));
    return out;
}

TEST(OutsideText, EachLineIsReadAsWhatItIsOrTheTextIsRefusedWithItsLineAndAVisibleCharacter) {
    const std::string mika = ::Sjis("ﾐｶ"), mio = ::Sjis("ﾐｵ"), hoshi = ::Sjis("ﾎｼ");
    ASSERT_EQ(mika + mio + hoshi, "\xD0\xB6\xD0\xB5\xCE\xBC") << "the bytes of ж, е and μ in UTF-8";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> shown;  // what the file shows (UTF-8), stored as its Shift-JIS; empty: refused
        int line;
        std::string says;
    } cases[] = {
        // A file the program wrote, names added in a UTF-8 editor: 図書室 and 体育館 in UTF-8 read
        // as Shift-JIS too (蝗ｳ譖ｸ螳, 菴楢ご鬢), 山田 as 螻ｱ逕ｰ.
        {"Shift-JIS with lines added in UTF-8",
         Lines({::Sjis("視聴覚室"), ::Sjis("ｺﾝﾋﾟｭｰﾀ室"), "図書室", "体育館", "山田", "音楽室２", ::Sjis("美術室")}),
         {"視聴覚室", "ｺﾝﾋﾟｭｰﾀ室", "図書室", "体育館", "山田", "音楽室２", "美術室"}, 0, ""},
        {"UTF-8 with a Shift-JIS line added", Lines({"図書室", ::Sjis("理科室"), "ｶﾀｶﾅ"}, "\n"),
         {"図書室", "理科室", "ｶﾀｶﾅ"}, 0, ""},
        {"half-width kana that read as Cyrillic and Greek", Lines({mika, mio, hoshi}), {"ﾐｶ", "ﾐｵ", "ﾎｼ"}, 0, ""},
        {"half-width kana beside UTF-8 names", Lines({mika, ::Sjis("視聴覚室"), "図書室"}), {"ﾐｶ", "視聴覚室", "図書室"}, 0, ""},
        {"Cyrillic after a byte-order mark", kMark + Lines({"жена", "Ёлка"}), {"жена", "Ёлка"}, 0, ""},
        {"a Mac's decomposed kana", Lines({kHa + kSemiVoiced + "ソコン", kKa + kVoiced + "イ" + kTo + kVoiced, kFu + kVoiced + kTo2 + kVoiced + "う"}, "\n"),
         {"パソコン", "ガイド", "ぶどう"}, 0, ""},
        {"decomposed letters Shift-JIS holds", kMark + Lines({"\xD0\x98\xCC\x86", "A\xCC\x8A", "=\xCC\xB8"}), {"Й", "\xE2\x84\xAB", "≠"}, 0, ""},
        {"a no-break space", Lines({"理科\xC2\xA0室"}), {"理科 室"}, 0, ""},
        {"lines ended by a lone CR", ::Sjis("小野一") + "\r" + "図書室\r" + mika, {"小野一", "図書室", "ﾐｶ"}, 0, ""},

        {"a mark that composes with nothing", Lines({"図書室", kA + kSemiVoiced}), {}, 2, "「◌゚」(U+309A)はShift-JISにない文字です。"},
        {"a composed kana Shift-JIS lacks", Lines({kU + kVoiced}), {}, 1, "「ゔ」(U+3094)はShift-JISにない文字です。"},
        {"an invisible character", Lines({"理科\xE2\x80\x8B室"}), {}, 1, "見えない文字(U+200B)はShift-JISにない文字です。"},
        {"a variation selector", Lines({"図書室", "葛\xF3\xA0\x84\x80"}), {}, 2, "見えない文字(U+E0100)はShift-JISにない文字です。"},
        {"Cyrillic or half-width kana in a file of Japanese in UTF-8", Lines({"図書室", "ж", "体育館"}), {}, 2,
         "Shift-JISとUTF-8のどちらとも読めます\n（Shift-JISなら「ﾐｶ」、UTF-8なら「ж」）。\n"
         "Shift-JISか、BOM付きのUTF-8で保存したファイルを\n選択してください。"},
        {"Shift-JIS after a byte-order mark", kMark + Lines({"図書室", ::Sjis("理科室")}), {}, 2, "UTF-8として読めないバイト（0x97）があります。"},
        {"UTF-8 cut short in a UTF-8 file", Lines({"図書室", "ab\xE5\xB1"}), {}, 2, "UTF-8として読めないバイト（0xE5）があります。"},
        {"a stray byte in a Shift-JIS file", Lines({::Sjis("理科室"), "a\x80" + ::Sjis("川")}), {}, 2, "Shift-JISとして読めないバイト（0x80）があります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OutsideLine> lines;
        OutsideTextFault fault;
        const bool read = ReadOutsideText(c.bytes, lines, fault);
        EXPECT_EQ(read, !c.shown.empty());
        if (read) {
            std::vector<std::string> stored;
            for (const OutsideLine& line : lines) stored.push_back(line.sjis);
            EXPECT_EQ(stored, Sjis(c.shown));
            continue;
        }
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(lines.size(), std::size_t(c.line - 1)) << "the lines before the one refused";
        EXPECT_EQ(OutsideLineFaultText(fault.text), c.says);
    }
}

// A text in an encoding the program does not read is said as that encoding, never read as
// Shift-JIS: EUC-JP's 山田 would be ｻｳﾅﾄ. Half-width kana in Shift-JIS, whose bytes EUC-JP reads
// too, and Shift-JIS with kanji stay Shift-JIS.
TEST(OutsideText, AnotherEncodingIsSaidByItsName) {
    const struct {
        const char* what;
        std::string bytes;
        const char* encoding;  // nullptr: read as Shift-JIS
    } cases[] = {
        {"UTF-16 with its mark", std::string("\xFF\xFE" "A\0\r\0\n\0", 8), "UTF-16"},
        {"UTF-16 without a mark", std::string("\0A\0B\0\r\0\n", 8), "UTF-16"},
        {"EUC-JP", "\xBB\xB3\xC5\xC4\r\n\xBF\xDE\xBD\xF1\xBC\xBC\r\n", "EUC-JP"},  // 山田, 図書室
        {"EUC-JP kana", "\xA4\xE4\xA4\xDE\xA4\xC0\n", "EUC-JP"},  // やまだ
        {"ISO-2022-JP", "\x1B$B;3ED\x1B(B\r\n", "ISO-2022-JP"},
        {"half-width kana", ::Sjis("ﾔﾏﾀﾞ") + "\r\n" + ::Sjis("ｺﾝﾋﾟｭｰﾀ") + "\r\n", nullptr},
        {"Shift-JIS kanji", ::Sjis("山田") + "\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OutsideLine> lines;
        OutsideTextFault fault;
        EXPECT_EQ(ReadOutsideText(c.bytes, lines, fault), c.encoding == nullptr);
        EXPECT_EQ(fault.encoding ? std::string(fault.encoding) : "", c.encoding ? c.encoding : "");
        EXPECT_EQ(fault.line, 0);
    }
    EXPECT_EQ(UnreadEncodingText("EUC-JP"),
              "このファイルの文字コード（EUC-JP）は読み込めません。\nShift-JISかUTF-8で保存したファイルを選択してください。");
}

// Composition leaves alone what it does not compose: a mark after a character of no composition,
// a mark at the start, bytes that are no UTF-8; a mark composes with the character just before it.
TEST(ComposedText, ComposesOnlyWhatFormsOneCharacter) {
    const struct {
        std::string in, out;
    } cases[] = {
        {kHa + kSemiVoiced + kHa + kVoiced, "パバ"},
        {"ヽ" + kVoiced + "ゝ" + kVoiced + "ウ" + kVoiced, "ヾゞヴ"},
        {kSemiVoiced + kA + kVoiced, kSemiVoiced + kA + kVoiced},
        {"ガ" + kVoiced, "ガ" + kVoiced},
        {"a\xC2\xA0" "b", "a b"},
        {"\xE3\x83" + kVoiced, "\xE3\x83" + kVoiced},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposedForShiftJis(c.in), c.out) << c.in;
    EXPECT_EQ(QuotedCharacter("𠮷"), "「𠮷」");
    EXPECT_EQ(QuotedCharacter(kVoiced), "「◌" + kVoiced + "」");
    EXPECT_EQ(QuotedCharacter("\xC2\xA0"), "見えない文字");
}

}  // namespace
