#pragma once
// The two elective files of the senior-high level. One layout each for every format type.
//
// KLMSLCB0.DAT, the classes an elective group (選択群) is open to, one line per group and class
// (25 bytes): group code 0-9, class count 11-13, class code 15-24, commas at 10 and 14.
//
// KLMSLLB0.DAT, the elective groups: a head line per group followed by one "XCONT" row per member
// lesson, rows in the same layout (64 bytes): code 0-9, row count 11-13, total units 15-17, period
// bits 19-29 (an 11-byte number), name 31-50, lesson code 52-61, generation mark 63 (one digit,
// read on heads only), commas at 10, 14, 18, 30, 51 and 62.
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kElectiveClassFileBase[] = "KLMSLCB0";
inline constexpr char kElectiveGroupFileBase[] = "KLMSLLB0";
inline constexpr char kElectiveCaption[] = "選択群設定";
inline constexpr int kElectiveClassLineLength = 25;
inline constexpr int kElectiveGroupLineLength = 64;

// Fill a record from a line (a blank-padded window of kDataLineWidth bytes) of length bytes. 0, or -1
// when the line is damaged: cut short (an entry before its class code, a group line before its
// mark), a comma out of place, a code that is not ASCII, a name that is not whole Shift-JIS, a
// number field that is not a number (blanks read as 0; a head's negative row count), or bytes
// beyond the layout. An elective-group row gets the marker "XCONT" and generation mark 0.
int ParseElectiveClassLine(ElectiveClassRec& record, const char* line, int length);
int ParseElectiveGroupLine(ElectiveGroupRec& record, const char* line, int length);
// Compose the record's line into a buffer of at least the line length + 1 bytes (terminated); its
// length, or -1 when a number does not fit its field.
int FormatElectiveClassLine(const ElectiveClassRec& record, char* line);
int FormatElectiveGroupLine(const ElectiveGroupRec& record, char* line);

// Every line that begins "X" with a second byte other than "C" is one class entry. Clears
// g_electiveClassesDirty. Results as LoadCourses (course_file.h).
[[nodiscard]] int LoadElectiveClasses(const fs::path& folder, const std::string& baseName);
// The groups with their XCONT rows into g_electiveGroups (the count covers heads and rows); clears
// g_electiveGroupsDirty. Results as LoadCourses.
[[nodiscard]] int LoadElectiveGroups(const fs::path& folder, const std::string& baseName);
// Every record whose code begins "X" in table order (class entries only with a group code, not an
// "XC" marker, as the reader takes them back); results as SaveCourses.
[[nodiscard]] int SaveElectiveClasses(const fs::path& folder, const std::string& baseName);
[[nodiscard]] int SaveElectiveGroups(const fs::path& folder, const std::string& baseName);
