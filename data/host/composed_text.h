#pragma once
// UTF-8 text from another computer in the form Shift-JIS holds it. A Mac writes パ as ハ and a
// combining semi-voiced mark (U+309A), ガ as カ and a combining voiced mark (U+3099): decomposed,
// as its file systems keep names. Shift-JIS holds パ and ガ as one character each and no combining
// mark at all, so such text is composed first. Text copied from a web page holds no-break spaces
// (U+00A0), which the Windows code page takes as blanks. Standard library only: the table holds the
// compositions whose result Shift-JIS (CP932) can hold, and those of the kana it cannot, so that a
// kana is refused as the one character the user sees.
#include <string>
#include <string_view>

// The text with each base character and combining mark that form one character composed (the
// kana with U+3099 or U+309A, Й Ё й ё, Å as the ångström sign CP932 holds, ≠) and each no-break
// space a blank. Bytes that are no UTF-8 pass as they are.
std::string ComposedForShiftJis(std::string_view utf8);

// The code point of one whole UTF-8 character (its bytes, as many as its lead byte counts).
char32_t CodePointOfCharacter(std::string_view character);

// A combining mark: drawn on the character before it, never on its own.
bool IsCombiningMark(char32_t c);
// A character drawn as nothing: a zero-width or format character, a variation selector, a blank
// other than the blank and the full-width blank.
bool IsInvisibleCharacter(char32_t c);

// A refused character (UTF-8) as a message shows it so that it can be seen: 「𠮷」; a combining
// mark on a dotted circle, 「◌゚」, never on the bracket; a character drawn as nothing as
// 見えない文字. The caller puts its code beside it.
std::string QuotedCharacter(std::string_view character);
