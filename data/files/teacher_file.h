#pragma once
// The teacher file KLMTEAB0.DAT: one line per teacher with its code (named in the code
// dictionary), subject area, meetings, homeroom class, duties (old layouts only), limits, the
// part-time text "非" or "常", the supervision count and the two further counts, and (types 15 to
// 17) the display order. The layout grew over the format types:
//   types 15-17 (120 bytes): teacher 0, subject area 11, meetings 1-5 at 22, 33, 44, 55, 66,
//     homeroom 77, consecutive 88, per day 92, per week 96, part-time 100-101, counts 103, 107,
//     111, display order 115-119 (5 bytes);
//   type 14 (114): as 15-17 without the display order;
//   type 12 (114): teacher 0, duties 11 and 22, subject area 33, meetings 1-3 at 44, 55, 66,
//     homeroom 77, then as 15-17 from 88 to 113;
//   types 5 and 8 (92): teacher 0, duty 11, subject area 22, meetings 1-2 at 33 and 44, homeroom
//     55, consecutive 66, per day 70, per week 74, part-time 78-79, counts 81, 85, 89;
//   type 1 (read) / 4 (written) (62): 5-byte codes: teacher 0, duty 6, subject area 12, meetings
//     18 and 24, homeroom 30, consecutive 36, per day 40, per week 44, part-time 48 (read when
//     byte 47 is a comma), counts 51, 55, 59 (read when byte 50 is a comma).
// Numbers are 3-byte right-aligned fields.
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kTeacherFileBase[] = "KLMTEAB0";
inline constexpr char kTeacherCaption[] = "先生情報";
// Longest line the writer composes, without its line end.
inline constexpr int kTeacherLineMax = 120;
// Part-time text of the file (Shift-JIS): "非" part-time, "常" otherwise.
inline constexpr char kTeacherPartTimeText[] = "\x94\xF1";
inline constexpr char kTeacherFullTimeText[] = "\x8F\xED";

// True when a line of length bytes is a whole teacher line of the format type's layout: every code
// field a code of its kind, every number a number, commas in place, nothing cut short and nothing
// after it but blanks (type-1 lines may end after the weekly limit or the part-time text). Files of
// other types hold no teachers.
bool IsTeacherLine(const char* line, int formatType, int length);
// Fills the record from a line (read in a window of at least 120 bytes) by the format type's
// layout. Code fields the layout lacks are blank, except that meetings the layout lacks are
// "M999999999", and so is the second duty "A999999999" in types 1, 5 and 8, so that the teacher
// is read back after a save in any layout. 1 for the type-1 layout (its codes were widened), else 0.
int ParseTeacherLine(TeacherRec& record, const char* line, int formatType);
// Composes the record's line for g_fileFormatType into the buffer (at least kTeacherLineMax + 1
// bytes), terminated, without line end; returns its length. A code field that was never set
// (blank) is written as its kind's none code, so that the reader takes the line.
int FormatTeacherLine(const TeacherRec& record, char* line);

// Reads the file into g_teachers, keeping the teachers whose code has a code-dictionary entry.
// The results of LoadDataFileWith (data/files/data_file.h): damaged lines and teachers without a
// dictionary entry are left out (3); -1 a teacher found the table full (the records read so far
// stay) or no memory.
[[nodiscard]] int LoadTeachers(const fs::path& folder, const std::string& baseName);
// Writes every record whose code begins with "T", in table order. 0 written; 1 not written
// (writing refused or no temporary file); 2 write error.
[[nodiscard]] int SaveTeachers(const fs::path& folder, const std::string& baseName);
