#pragma once
// The subject-name file KLMLCOB0.DAT: one line per subject name (L code, name, abbreviation,
// teacher count, units), the placeholder "L999999999" included, and the look-ups by code that the
// code dictionary hands kind L to.
//
// Line layouts by format type:
//   type 1 (read) / 4 (written): code 0-4, name 6-15 (10 bytes), teacher count 17-19, units 21-23,
//     abbreviation 25-29 (a type-1 line may end after the units);
//   type 5: code 0-9, name 11-20 (10 bytes), teacher count 22-24, units 26-28, abbreviation 30-34;
//   types 8 and above (and files without a header): code 0-9, name 11-30, teacher count 32-34,
//     units 36-38, abbreviation 40-44.
// The 10-byte name field of types 4 and 5 holds the first 8 bytes of the name and two blanks.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kSubjectNameFileBase[] = "KLMLCOB0";
inline constexpr char kSubjectNameCaption[] = "科目名称";
inline constexpr char kNoneSubjectNameCode[] = "L999999999";
// Longest line the writer composes, without its line end.
inline constexpr int kSubjectNameLineMax = 45;

// The placeholder record that ends the table: "L999999999", nine blanks, "＊" and nine blanks,
// blank abbreviation, teacher count 0, units 0.
SubjectNameRec NoneSubjectNameRec();

// Fills the record from a line (read in a window of at least 45 bytes) by the format type's
// layout. 1 for the type-1 layout (its codes were widened), else 0.
int ParseSubjectNameLine(SubjectNameRec& record, const char* line, int formatType);
// Composes the record's line for g_fileFormatType into the buffer (at least
// kSubjectNameLineMax + 1 bytes), terminated, without line end; returns its length.
int FormatSubjectNameLine(const SubjectNameRec& record, char* line);

// Reads the file into g_subjectNames: the first line of each code wins, the placeholder is added
// when the file lacks it, and the table is sorted by code with the placeholder last.
// The results of LoadDataFileWith (data/files/data_file.h): damaged lines are left out (3); -1 the
// capacity stopped the load (the records read so far stay; the placeholder is added only when there
// is room) or no memory.
[[nodiscard]] int LoadSubjectNames(const fs::path& folder, const std::string& baseName);
// Writes every record whose code begins with "L", in table order. 0 written; 1 not written
// (writing refused or no temporary file); 2 write error.
[[nodiscard]] int SaveSubjectNames(const fs::path& folder, const std::string& baseName);
// The number of distinct subject-name codes in the file, without touching the table; 1 when the
// file cannot be opened, -1 no memory, -2 empty file, -3 not a data file.
[[nodiscard]] int LoadSubjectNameList(const fs::path& folder, const std::string& baseName);

namespace lookup_detail {
int LookupSubjectName(const char* code, char* name20);
int LookupSubjectAbbrev(const char* code, char* abbrev);
}  // namespace lookup_detail

// Linear search of g_subjectNames: the 1-based record number and the 20-byte name, or -1 and 20
// blanks.
template <std::size_t N>
    requires(N >= sizeof(SubjectNameRec::name))
int LookupSubjectName(const char* code, std::array<char, N>& name) {
    return lookup_detail::LookupSubjectName(code, name.data());
}
// The 1-based record number and the 5-byte abbreviation (5 bytes written), or -1 and 5 blanks.
template <std::size_t N>
    requires(N >= sizeof(SubjectNameRec::abbreviation))
int LookupSubjectAbbrev(const char* code, std::array<char, N>& abbrev) {
    return lookup_detail::LookupSubjectAbbrev(code, abbrev.data());
}
