#pragma once
// The forms a typed text takes on its way into a record: names cut without splitting a double-byte
// character and padded with blanks to their field, abbreviations, numbers, and the test of a name
// that holds nothing but blanks. Texts are Shift-JIS bytes.
#include <string>
#include <string_view>

// Marks the basic-data lists show, in Shift-JIS.
inline constexpr char kMarkSet[] = "\x81\x96";          // ＊ the entity has slot attributes of its own
inline constexpr char kMarkUnset[] = "\x81\x45";        // ・
inline constexpr char kMarkPartTime[] = "\x81\x9b";     // ○ part-time teacher
inline constexpr char kMarkFullTime[] = "\x81\x40";     // full-width blank
inline constexpr char kMarkElective[] = "\x81\x9c";     // ● elective lesson
inline constexpr char kSexFemale[] = "\x8f\x97";        // 女
inline constexpr char kSexMale[] = "\x92\x6a";          // 男
inline constexpr char kPreferenceNone[] = "\x82\xc8\x82\xb5";       // なし
inline constexpr char kPreferenceAbsolute[] = "(\x90\xe2)";         // (絶)
inline constexpr char kPreferenceConsidered[] = "(\x8d\x6c)";       // (考)

// True when nothing is left of the text after every full-width blank and the leading white space
// are taken away.
bool IsBlankOnlyText(std::string_view sjis);

// The text cut to at most maxBytes without splitting a double-byte character, padded with blanks
// to fieldBytes.
std::string FitField(std::string_view sjis, int maxBytes, int fieldBytes);

// A short name: 8 bytes in a field of 10. False (and nothing written) for a blank-only text.
bool MakeShortName(std::string_view sjis, char (&field)[10]);
// A long name: 20 bytes in a field of 20. False for a blank-only text.
bool MakeLongName(std::string_view sjis, char (&field)[20]);
// The refusal of a name left empty (or blanks only): the list's message ("先生名の作成に失敗しました。")
// and, on a second line, what is missing ("先生名が入力されていません。").
std::string EmptyNameText(const std::string& failText);
// An abbreviation: maxBytes (3 or 5) in a field of 5.
void MakeAbbreviation(std::string_view sjis, int maxBytes, char (&field)[5]);

// The text without the blanks and tabs around it.
std::string TrimBlanks(std::string_view sjis);

// A number as the lists read it: every half-width blank removed, leading white space dropped, then
// an optional sign and the digits up to the first other character (none: 0). Values beyond the int
// range are held at its ends.
int ParseCellNumber(std::string_view text);

// A typed number: after every half-width blank is removed, an optional sign and at least one digit
// and nothing else. False (value untouched) for any other text, an empty one included.
[[nodiscard]] bool ReadCellNumber(std::string_view text, int& value);

// The first bytes of a fixed field without its trailing blanks, cut without splitting a character.
std::string FieldHead(const char* field, int fieldBytes, int maxBytes);

// The text without the full-width blanks at its end.
std::string TrimFullWidthBlanks(std::string_view sjis);

// printf-style text of one number ("%2d", "%4d" ...).
std::string FormatCellNumber(const char* format, int value);
