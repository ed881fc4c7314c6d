#pragma once
// The course file KLMCRSB0.DAT (senior-high level): each course (コース) is a head line followed
// by one "QCONT" row per member lesson. One layout for every format type (50 bytes):
//   code 0-9, name 11-30, row count 32-34, number 36-38, lesson code 40-49, commas at 10, 31, 35
//   and 39. A head's lesson code is written blank; a row's name is blank and its number is the
//   1-based row of its lesson in g_lessons.
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kCourseFileBase[] = "KLMCRSB0";
inline constexpr char kCourseCaption[] = "コース情報設定";
inline constexpr int kCourseLineLength = 50;
// The placeholder course that stands for "no course" and stays the last row.
inline constexpr char kNoneCourseCode[] = "Q999999999";
// Its name: nine blanks, "＊", nine blanks.
inline constexpr char kNoneCourseName[] = "         \x81\x96         ";

// Fills a record from a line (a blank-padded window of kDataLineWidth bytes): a head when the
// second byte is not "C", else a QCONT row (marker, blank name, row count 0, the lesson code and
// its lesson's row, -1 when the lesson is unknown). 0, or -1 when the line is damaged: a comma out
// of place, a line cut before its lesson code, a name that is not whole Shift-JIS, a code that is
// not ASCII, a head's count or number that is not a number (blanks read as 0; a negative count), or
// bytes beyond the layout. line is a blank-padded window of length bytes.
int ParseCourseLine(CourseRec& record, const char* line, int length);
// Composes the record's line into a buffer of at least kCourseLineLength + 1 bytes (terminated);
// its length, or -1 when a number does not fit its field.
int FormatCourseLine(const CourseRec& record, char* line);

// Reads the courses (heads with their QCONT rows), then adds the placeholder when it is missing and
// moves it (with any rows) to the end. Clears g_coursesDirty. 0 loaded; 1 file missing or empty
// (the table stays empty), or the table is not allocated (junior-high level: nothing is touched);
// 2 not a data file; 3 damaged lines were left out; -1 the capacity stopped the load, or no memory.
[[nodiscard]] int LoadCourses(const fs::path& folder, const std::string& baseName);
// Writes every record whose code begins "Q", rows included, in table order; clears g_coursesDirty
// when the file was committed. 0 written; 1 not written (writing refused, no temporary file, or the
// table is not allocated); 2 write error or a number that does not fit (the file stays as it was).
[[nodiscard]] int SaveCourses(const fs::path& folder, const std::string& baseName);
