#pragma once
// Shift-JIS text as the content of an XML element of a file declared "Shift_JIS".
#include <string>
#include <string_view>

// "&", "<", ">" and '"' as entities, and every character of the Windows code page that Shift_JIS
// does not hold (the circled numbers and Roman numerals of row 13 such as "Ⅰ" of "数学Ⅰ", the
// IBM extensions, the user-defined characters) as a numeric character reference, so that any XML
// parser reads the file. The other bytes are kept; "&<>\"" are never the second byte of a
// character.
std::string XmlEscaped(std::string_view text);
