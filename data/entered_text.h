#pragma once
// The one rule for a text that a hand gives a record or a file name (typed, pasted, dropped,
// converted by the input method, or given to kelmor-cli). A paste brings line breaks and tabs that
// are no part of a name: one spreadsheet cell copied ends in a line break, a row's cells are parted
// by tabs, text copied from a document may hold a line break inside. Those at either end of what
// came in are dropped, and each run of them inside becomes one blank, so that 田中<LF>一郎 is
// 田中 一郎. Any other control character (a bell, an escape, DEL) has no meaning in a name and is
// refused with the whole input: a record never holds a byte below 0x20.
//
// The text is UTF-8 or Shift-JIS bytes: in both a byte below 0x20 or 0x7F is always a character of
// its own (no lead or trail byte of a double-byte character lies there).
#include <string>
#include <string_view>

struct EnteredText {
    // What is kept (line breaks and tabs tidied); empty when the input is refused.
    std::string text;
    // The code of the first control character refused (not a line break nor a tab); -1 for none.
    int refused = -1;
};

// Whether the byte is a control character (0x00 to 0x1F, or 0x7F).
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The input as the rule takes it.
EnteredText TidyEnteredText(std::string_view input);

// A line of a file of fixed columns that comes from another computer (an exchange file of the
// shared entry, which a spreadsheet or an editor may have touched), taken by the same rule with one
// difference: each tab or CR becomes one blank in its own place, so that every field keeps its
// column and its width. Another control character refuses the line (refused says which).
EnteredText TidyRecordLine(std::string_view line);
