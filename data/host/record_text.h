#pragma once
// Text that reaches the records from outside in UTF-8 (a value of a settings file that a Linux
// editor saved) taken into the Shift-JIS bytes that the records hold. The conversion belongs to the
// edge: the program installs it at its start (StartProgram of platform/), and without it no text
// is converted.
#include <string>
#include <string_view>
#include <vector>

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

// A text file that comes from another computer (a name file, a shared-entry exchange file), read a
// line at a time as what each line is. Its lines end with CR LF, LF or a lone CR. A byte-order mark
// (EF BB BF) says the whole file is UTF-8 and is no part of the text. Without one, a line that only
// UTF-8 reads is UTF-8 and a line that only Shift-JIS reads is Shift-JIS, so that names added in a
// UTF-8 editor to a file the program wrote in Shift-JIS are read as the user sees them. A line that
// reads as both (山田 in UTF-8 reads as 螻ｱ逕ｰ in Shift-JIS; ﾐｶ in Shift-JIS as ж in UTF-8) is UTF-8
// when it holds a character of three or four bytes that Shift-JIS holds, as Japanese text in UTF-8
// does, or when its Shift-JIS would hold codes no Japanese text holds; otherwise Shift-JIS, as
// half-width kana are, unless the rest of the file is Japanese in UTF-8, when which it is cannot be
// told and the file is refused. UTF-8 cut short at a line's end in a file of UTF-8 is refused, not
// read as Shift-JIS. UTF-8 is composed before it is converted (ComposedForShiftJis: a Mac's
// decomposed kana, a no-break space).

// Why a line of such a text cannot become Shift-JIS.
struct OutsideLineFault {
    std::string character;  // the UTF-8 of a character that Shift-JIS cannot hold
    int byte = -1;          // else the first byte that the line's encoding cannot read
    bool utf8 = false;      // that encoding: UTF-8 (a file with a byte-order mark, or the rest UTF-8), else Shift-JIS
    // Else the line reads as Shift-JIS and as UTF-8 alike, and the file does not tell which it is:
    // what each reading shows (UTF-8).
    std::string asShiftJis, asUtf8;
    bool Any() const { return !character.empty() || byte >= 0 || !asUtf8.empty(); }
};

// One line of such a text in the Shift-JIS bytes the records hold. Control characters pass as they
// are (the rule of entered text judges them).
struct OutsideLine {
    std::string sjis;
    bool ended = false;  // a line end follows it
};

// Where a text was refused: its line (1 for the first) and why, or the whole text is in an encoding
// the program does not read (line 0): "UTF-16" (a byte-order mark FF FE or FE FF, or NULs every
// other byte), "ISO-2022-JP" (its escape sequences), "EUC-JP" (every byte beyond ASCII in EUC-JP's
// pairs, none of the bytes 0x80 to 0xA0 that Shift-JIS's kanji and kana begin with).
struct OutsideTextFault {
    int line = 0;
    OutsideLineFault text;
    const char* encoding = nullptr;
};

// The lines of the text. False, with fault and the lines before the one refused, when a line holds a character that
// Shift-JIS cannot hold, a byte that its encoding cannot read (a stray 0x80 to 0x9F, a lead byte
// without its second byte, UTF-8 cut short), reads as either encoding with nothing to tell which,
// or the text is in another encoding.
[[nodiscard]] bool ReadOutsideText(std::string_view bytes, std::vector<OutsideLine>& lines, OutsideTextFault& fault);

// What the fault says of its line (UTF-8), the character shown so that it can be seen and its code
// beside it: 「𠮷」(U+20BB7)はShift-JISにない文字です。, 「◌゚」(U+309A)はShift-JISにない文字です。,
// Shift-JISとして読めないバイト（0x80）があります。, or that the line reads as both encodings.
std::string OutsideLineFaultText(const OutsideLineFault& fault);

// What refuses a text in an encoding the program does not read (UTF-8; lines parted by "\n"):
// このファイルの文字コード（UTF-16）は読み込めません。\nShift-JISかUTF-8で保存したファイルを選択してください。
std::string UnreadEncodingText(const char* encoding);
