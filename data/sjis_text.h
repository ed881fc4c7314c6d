#pragma once
// Shift-JIS text at fixed byte widths, and the fixed-width decimal fields of the data files.
// All text in the records is Shift-JIS; a cut at a byte width never splits a double-byte character.
#include <string>

// A byte that starts a double-byte character: 0x81-0xA0 or 0xE0-0xFC. The byte after it is its
// second byte whatever its value.
inline bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0xA0) || (b >= 0xE0 && b <= 0xFC); }

// Copies exactly n bytes; a double-byte character that the end would cut becomes one blank.
int CopySjisText(char* destination, const char* source, int n);
// 0 single-byte character at position, 1 first byte of a double-byte character, 2 its second byte.
int CheckSjisBoundary(const char* text, int position);
// 1 when the byte at position is the second byte of a double-byte character.
int IsSjisSecondByte(const char* text, int position);
// Removes leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds and carriage
// returns; -1 for a null pointer.
int TrimCString(std::string* text);

// Writes value as an n-character field: right-aligned, blank-padded, all "*" when it does not fit.
void IntToField(int value, int n, char* destination);
// Reads an n-character field written by IntToField; 0 for blanks or anything but digits.
int FieldToInt(const char* text, int n);
// The decimal value of the first n bytes (n below 20) as atoi reads them.
int ParseIntN(const char* text, int n);

// Copies text into a field of n bytes, blank-padded, cut Shift-JIS-safe.
void SetField(char* field, int n, const std::string& text);
// The bytes of a field with trailing blanks (and NULs) removed.
std::string FieldText(const char* field, int n);
template <std::size_t N>
void SetField(char (&field)[N], const std::string& text) { SetField(field, int(N), text); }
template <std::size_t N>
std::string FieldText(const char (&field)[N]) { return FieldText(field, int(N)); }

// The local date as "yyyy/mm/dd" (10 characters) and time as "hh:mm" (5 characters), each number
// blank-padded; no terminators are written.
void GetDateTimeText(char* date, char* time);

// The position of a dialog remembered between runs: always the centre.
[[nodiscard]] int LoadDialogPosition(int* x, int* y);
