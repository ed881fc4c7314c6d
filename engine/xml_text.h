#pragma once
// Shift-JIS text as the content of an XML element of a file declared "Shift_JIS", and a file's
// name as a reference in an attribute of such a file.
#include <string>
#include <string_view>

// "&", "<", ">" and '"' as entities, and every character of the Windows code page that Shift_JIS
// does not hold (the circled numbers and Roman numerals of row 13 such as "Ⅰ" of "数学Ⅰ", the
// IBM extensions, the user-defined characters) as a numeric character reference, so that any XML
// parser reads the file. The other bytes are kept; "&<>\"" are never the second byte of a
// character.
std::string XmlEscaped(std::string_view text);

// A file's name, its bytes as the file system holds them (UTF-8), as a relative URI reference: the
// letters, digits and "-._~" as they are, every other byte (a blank, "%", "#", ":", each byte of a
// multi-byte character) percent-encoded. XML readers take no character beyond ASCII in a
// reference, and the escaped bytes are the UTF-8 a reader decodes them to, so the reference finds
// the file of any name whatever the encoding of the file that holds it; it needs no XML escaping.
std::string FileNameReference(std::string_view name);
