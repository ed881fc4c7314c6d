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

// A text file that comes from another computer (a name file, a shared-entry exchange file): UTF-8
// when an editor saved it so (a byte-order mark first, or valid UTF-8 with a character beyond
// ASCII), else Shift-JIS as the program writes it. The byte-order mark is no part of the text.
struct OutsideText {
    std::string_view body;  // the bytes after the byte-order mark
    bool utf8 = false;
};
OutsideText OutsideTextOf(std::string_view bytes);

// Why a line of such a text cannot become Shift-JIS.
struct OutsideLineFault {
    std::string character;  // the UTF-8 of a character that Shift-JIS cannot hold
    int byte = -1;          // else the first byte that Shift-JIS (or the marked UTF-8) cannot read
};

// One line of such a text as the Shift-JIS bytes the records hold: a UTF-8 line converted, a
// Shift-JIS line kept as it is. Control characters pass as they are (the rule of entered text
// judges them). False, with fault, when a character has no Shift-JIS form or a byte cannot be
// read (a stray 0x80 to 0x9F, a lead byte without its second byte, UTF-8 cut short).
[[nodiscard]] bool SjisLineOfOutsideText(std::string_view line, bool utf8, std::string& sjis, OutsideLineFault& fault);

// What the fault says of its line (UTF-8): 「𠮷」(U+20BB7)はShift-JISにない文字です。 or
// Shift-JISとして読めないバイト（0x80）があります。
std::string OutsideLineFaultText(const OutsideLineFault& fault);
