#pragma once
// Text that reaches the records from outside in UTF-8 (a value of a settings file that a Linux
// editor saved) taken into the Shift-JIS bytes that the records hold. The conversion belongs to the
// edge: the program installs it at its start (StartProgram of platform/), and without it no text
// is converted.
#include <string>
#include <string_view>

// Converts UTF-8 into Shift-JIS bytes, each character without a Shift-JIS form becoming "?"; false
// when there was such a character.
using RecordTextEncoder = bool (*)(std::string_view utf8, std::string& sjis);
void SetRecordTextEncoder(RecordTextEncoder encoder);

// True when the bytes are valid UTF-8 that holds a character beyond ASCII: text that a UTF-8 editor
// saved (the double-byte characters of Shift-JIS seldom form UTF-8).
bool IsMultiByteUtf8(std::string_view text);

// The Shift-JIS of UTF-8 text through the installed encoder. False, sjis empty, without one; false
// too when a character had no Shift-JIS form (sjis then holds "?" in its place).
bool RecordTextOfUtf8(std::string_view utf8, std::string& sjis);
