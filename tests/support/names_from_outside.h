#pragma once
// Names as other programs write them, for the tests that read them into the lists from a name file
// and from a shared-entry exchange file: Shift-JIS with names added in a UTF-8 editor, half-width
// kana whose Shift-JIS bytes also read as UTF-8 (ﾐｶ is ж), a Mac's decomposed UTF-8, a no-break
// space; and names that refuse the file, each with what the refusal says of its line. Every name
// fits a list's 8 bytes, so that no name is shortened.
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace names_from_outside {

struct Name {
    std::string written;  // its bytes in the file
    std::string shown;    // what an editor shows (UTF-8), stored as its Shift-JIS
    bool utf8 = false;    // written in UTF-8 (its line too), else in Shift-JIS
};

struct Case {
    const char* what;
    std::vector<Name> names;
    int line = 0;      // the name whose line is refused (from 1); 0: every name stored as shown
    std::string says;  // what the refusal says of that line
};

inline Name InSjis(const std::string& utf8) { return {Sjis(utf8), utf8, false}; }
inline Name InUtf8(const std::string& written, const std::string& shown) { return {written, shown, true}; }
inline Name InUtf8(const std::string& utf8) { return {utf8, utf8, true}; }

inline const std::vector<Case>& Cases() {
    static const std::string voiced = "\xE3\x82\x99", semiVoiced = "\xE3\x82\x9A";
    static const std::vector<Case> cases = {
        {"Shift-JIS with names added in UTF-8 that read as Shift-JIS too",
         {InSjis("視聴覚室"), InSjis("ｺﾝﾋﾟｭｰﾀ"), InUtf8("図書室"), InUtf8("体育館"), InUtf8("山田")}, 0, ""},
        {"half-width kana that read as Cyrillic and Greek in UTF-8", {InSjis("ﾐｶ"), InSjis("ﾐｵ"), InSjis("ﾎｼ")}, 0, ""},
        {"a Mac's decomposed UTF-8 and a no-break space",
         {InUtf8("ハ" + semiVoiced + "ソコン", "パソコン"), InUtf8("カ" + voiced + "イト" + voiced, "ガイド"),
          InUtf8("理科\xC2\xA0室", "理科 室")}, 0, ""},
        {"a semi-voiced mark on a kana it does not compose with",
         {InUtf8("図書室"), InUtf8("ア" + semiVoiced, "")}, 2, "「◌゚」(U+309A)はShift-JISにない文字です。"},
        {"Cyrillic or half-width kana among Japanese in UTF-8",
         {InUtf8("図書室"), InUtf8("ж", "")}, 2,
         "Shift-JISとUTF-8のどちらとも読めます\n（Shift-JISなら「ﾐｶ」、UTF-8なら「ж」）。\n"
         "Shift-JISか、BOM付きのUTF-8で保存したファイルを\n選択してください。"},
    };
    return cases;
}

}  // namespace names_from_outside
