#pragma once
// The code dictionary: the sorted table of codes with the names and abbreviations of teachers,
// classes, rooms, grades, duties, meetings, subject areas and students, and the editable copies of
// the fixed day, period and special-slot names. Codes are 10 bytes, compared byte by byte.
// Entry numbers are 1-based unless an operation says otherwise.
#include <array>
#include <cstddef>

#include "data/records.h"

// A code of kind k that refers to nothing: k followed by "999999999".
void MakeNoneCode(char kind, char* code10);
// True when the code is its kind's none code (all ten bytes).
bool IsNoneCode(const char* code10);
// The check of reading code that compares only the kind letter and the first four 9s ("G9999").
bool IsUnsetCode(const char* code);

// What LookupCodeName writes at most: the 20-byte subject name of kind L (other kinds write 10);
// what LookupCodeAbbrev clears: the 5-byte abbreviation and a terminator.
inline constexpr std::size_t kCodeNameBytes = 20;
inline constexpr std::size_t kCodeAbbrevBytes = 6;

namespace lookup_detail {
int LookupCodeName(const char* code, char* name);
int LookupCodeAbbrev(const char* code, char* abbreviation);
}  // namespace lookup_detail

// The 1-based entry number and its 10-byte name (kind L: the 20-byte subject name), or -1 and
// blanks. No terminator is written; a buffer too small for a subject name does not compile.
template <std::size_t N>
    requires(N >= kCodeNameBytes)
int LookupCodeName(const char* code, std::array<char, N>& name) {
    return lookup_detail::LookupCodeName(code, name.data());
}
// The entry number and its 5-byte abbreviation (the first 6 bytes cleared first), or -1 and 5 blanks.
template <std::size_t N>
    requires(N >= kCodeAbbrevBytes)
int LookupCodeAbbrev(const char* code, std::array<char, N>& abbreviation) {
    return lookup_detail::LookupCodeAbbrev(code, abbreviation.data());
}
// Sets name (10 bytes) and abbreviation (5 bytes) of entry i and marks the dictionary modified;
// -1 when i is outside 1 to the count.
int SetCodeDictEntry(int i, const char* name, const char* abbreviation);
// Removes entry i, closing the gap, and marks the dictionary modified; -1 when out of range.
[[nodiscard]] int DeleteCodeDictEntry(int i);
// Appends an entry without sorting (the caller sorts once after several appends); the new count,
// or -1 when the dictionary is full.
int AppendCodeDictEntry(const char* code, const char* name, const char* abbreviation);
// Appends an entry and sorts the dictionary; the new count, or -1 when the dictionary is full.
[[nodiscard]] int AddCodeDictEntry(const char* code, const char* name, const char* abbreviation);
// Sorts the entries by code; 0.
int SortCodeDict();
// 0-based index of the code among the first n entries (linear), or -1.
int FindCodeDictIndex(const char* code, int n);
// Copies the n-th entry (from 1) whose code begins with the letter; its 0-based index or -1.
int GetNthCodeOfKind(char kind, int n, CodeDictRec* out);
// Copies the entry of record i (0-based) of the subject areas (S), classes (C), teachers (T) or
// rooms (R), or of the i-th student head (E); its 0-based index, or -1 for another letter, an i
// outside the table or a code without entry.
int GetCodeEntryOfRecord(char kind, int i, CodeDictRec* out);
// Fills the buffer (first byte: the kind letter) with a free 10-byte code of that kind among the
// first n entries; 0, or -1 when n is 0 or less or no code is free.
int NewCode(char* code, int n);
// Adds the missing none entries of T, C, A, G, S, M, R and E; 0, or -1 when one could not be
// added because the dictionary is full.
int EnsureNoneCodeEntries();
// Brings the dictionary and the fixed day, period and special-slot names into step: an entry that
// exists gives its name to the fixed table, a missing one is created from it. Sorts; 0.
int SyncOtherNames();
