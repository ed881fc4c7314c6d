#pragma once
// The fixed-column fields of record lines, checked whole: a loader takes a line only when every
// field it reads is intact, and a writer refuses a number that its field cannot hold rather than
// writing stars that nothing can read back.
#include <initializer_list>

// True when the n bytes are blanks.
bool IsBlankField(const char* field, int n);
// True when the n bytes are printable ASCII (codes and marker words).
bool IsAsciiField(const char* field, int n);
// True when the n bytes are whole Shift-JIS characters: printable ASCII, half-width katakana, and
// double-byte characters (lead 0x81-0x9F or 0xE0-0xFC, trail 0x40-0x7E or 0x80-0xFC) whose two
// bytes both lie in the field.
bool IsSjisField(const char* field, int n);
// True when the field is a code of the kind: its letter, then digits (or letters) to the field's end
// (4 in a 5-byte field, 9 in a 10-byte field). None codes are codes too.
bool IsCodeField(const char* field, int width, char kind);
// True when the field is a short code of the kind (lessons, special subjects and pieces): the
// letter, four letters or digits or more ("L0001", "JS001", the "JX" codes generated from an
// elective group), then blanks to the field's end.
bool IsShortCodeField(const char* field, int width, char kind);
// True when a line of length bytes holds a whole record of layoutLength bytes: it is at least that
// long and has nothing but blanks after it.
bool IsWholeRecordLine(const char* line, int length, int layoutLength);
// True when every column holds a comma.
bool HasCommasAt(const char* line, std::initializer_list<int> columns);

// Reads a right-aligned decimal field as IntToField writes it: blanks, an optional "-", then
// digits up to the field's end. False for anything else (the stars of a number that did not fit,
// a field cut short, stray bytes) and for a value outside int.
[[nodiscard]] bool ReadNumberField(const char* field, int n, int& value);
// Writes value right-aligned in n bytes; false when it does not fit (the field then holds stars).
[[nodiscard]] bool WriteNumberField(int value, int n, char* field);
// Copies n bytes of a record's text or code field into a line; a NUL byte of a field that was never
// filled becomes a blank.
void WriteTextField(const char* source, int n, char* field);

// One field of a record line as its reader reads it: where it stands, how wide it is, and what the
// reader can read in it. A file's loader writes its layouts once as tables of these; the check of a
// line and the parse of it both read the same table, so that only what the reader cannot read is
// taken for damage.
struct LineField {
    int column;
    int width;
    // True when the reader reads the field's bytes (the field as it stands in the blank-padded
    // window: a line that stops early gives blanks).
    bool (*reads)(const char* field, int width, char kind);
    char kind;  // the code kind letter of a code field, else '\0'
};
// What readers read in a field.
[[nodiscard]] bool ReadsAnything(const char* field, int width, char kind);  // written, never read
[[nodiscard]] bool ReadsBlanks(const char* field, int width, char kind);    // filler between fields
// A number as the readers read it: blanks read as 0, else a right-aligned decimal number.
[[nodiscard]] bool ReadsNumber(const char* field, int width, char kind);
// "**" (the stars of a number that did not fit) read as 0, like blanks; else a number.
[[nodiscard]] bool ReadsNumberOrStars(const char* field, int width, char kind);
[[nodiscard]] bool ReadsText(const char* field, int width, char kind);       // Shift-JIS text
[[nodiscard]] bool ReadsAscii(const char* field, int width, char kind);      // printable ASCII (codes kept as they are)
[[nodiscard]] bool ReadsCode(const char* field, int width, char kind);       // a code of the kind
[[nodiscard]] bool ReadsShortCode(const char* field, int width, char kind);  // a short code of the kind
// True when a line of length bytes holds the fields of a layout of layoutLength bytes: at least
// shortestLength bytes (a line cut short is damaged; the old layouts whose last fields may be left
// off name where they may end), a comma before every field that follows another where the line
// reaches it, every field readable as it stands in the blank-padded window, and nothing but blanks
// after the layout.
bool IsLineOfFields(const char* line, int length, const LineField* fields, int fieldCount, int layoutLength,
                    int shortestLength);
template <std::size_t N>
bool IsLineOfFields(const char* line, int length, const LineField (&fields)[N], int layoutLength,
                    int shortestLength) {
    return IsLineOfFields(line, length, fields, int(N), layoutLength, shortestLength);
}
