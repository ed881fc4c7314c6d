#pragma once
// The other names screen (その他名称, 102): the fixed names the code dictionary keeps under codes of
// kind Z (the day names ZC00n00000, the period names ZJ00n00000 and the seven special-slot
// families), renamed one at a time; the program's fixed name tables then follow the dictionary.
#include <string>

inline constexpr char kOtherNamesTitle[] = "その他名称";

// Number of Z entries of the dictionary.
int CountOtherNames();
// The 1-based dictionary entry of the k-th Z entry (k from 1), -1 when there is none.
int OtherNameEntry(int k);
// Renames the k-th Z entry: the name cut to 10 bytes and the abbreviation to 5 (without splitting
// a double-byte character, blank-padded; a name of blanks is taken), then the fixed day, period and
// slot-family names are brought into step. 1, 0 when there is no such entry.
[[nodiscard]] int RenameOtherName(int k, const std::string& name, const std::string& abbreviation);
