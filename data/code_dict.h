#pragma once
// The code dictionary: the sorted table of codes with the names and abbreviations of teachers,
// classes, rooms, grades, duties, meetings, subject areas and students, and the editable copies of
// the fixed day, period and special-slot names. Codes are 10 bytes, compared byte by byte.

// A code of kind k that refers to nothing: k followed by "999999999".
void MakeNoneCode(char kind, char* code10);
// True when the code is its kind's none code (all ten bytes).
bool IsNoneCode(const char* code10);
// The check of reading code that compares only the kind letter and the first four 9s ("G9999").
bool IsUnsetCode(const char* code);

// The 1-based entry number and its 10-byte name (kind L: the 20-byte subject name), or -1 and
// blanks. The buffer holds at least 20 bytes for kind L, 10 otherwise.
int LookupCodeName(const char* code, char* name);
// The entry number and its 5-byte abbreviation in a 6-byte buffer (cleared first), or -1 and 5 blanks.
int LookupCodeAbbrev(const char* code, char* abbreviation);
int SetCodeDictEntry(int i, const char* name, const char* abbreviation);
int DeleteCodeDictEntry(int i);
int AppendCodeDictEntry(const char* code, const char* name, const char* abbreviation);
int AddCodeDictEntry(const char* code, const char* name, const char* abbreviation);
int SortCodeDict();
// 0-based index of the code among the first n entries (linear), or -1.
int FindCodeDictIndex(const char* code, int n);
// Copies the n-th entry (from 1) whose code begins with the letter; its 0-based index or -1.
int GetNthCodeOfKind(char kind, int n, struct CodeDictRec* out);
int GetCodeEntryOfRecord(char kind, int i, struct CodeDictRec* out);
// Fills the buffer (first byte: the kind letter) with a free 10-byte code; 0, or -1.
int NewCode(char* code, int n);
int EnsureNoneCodeEntries();
int SyncOtherNames();
