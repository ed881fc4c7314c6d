#pragma once
// The student file KLMSTDB0.DAT (senior-high level): each student is a head line followed by one
// "ECONT" row per chosen lesson; rows carry every field of the layout. One layout for every format
// type (57 bytes):
//   code 0-9, sex 11 (one digit), row count 13-15, further count 17-19, unit total 21-23, class
//   code 25-34, course code 36-45, lesson code 47-56, commas at 10, 12, 16, 20, 24, 35 and 46.
// The none student "E999999999" ("E9999" in a type-1 file) is no student: its line is passed over.
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kStudentFileBase[] = "KLMSTDB0";
inline constexpr char kStudentCaption[] = "生徒情報設定";
inline constexpr int kStudentLineLength = 57;

// True when the line starts a student: "E", a second byte other than "C", and not the none student.
// True for the none student's line, which holds no student: it is passed over with its rows.
bool IsNoneStudentLine(const char* line, int formatType);
bool IsStudentHeadLine(const char* line, int formatType);
// Fills a record (head or ECONT row alike) from a line (a blank-padded window of kDataLineWidth
// bytes) of length bytes. 0, or -1 when the line is damaged: cut before its lesson code, a comma
// out of place, a code that is not ASCII, a number field that is not a number (blanks read as 0; a
// head's negative row count), or bytes beyond the layout.
int ParseStudentLine(StudentRec& record, const char* line, int length);
// Composes the record's line into a buffer of at least kStudentLineLength + 1 bytes (terminated);
// its length, or -1 when a number does not fit its field.
int FormatStudentLine(const StudentRec& record, char* line);

// Reads the students with their ECONT rows into g_students (g_studentCount counts heads and rows);
// clears g_studentsDirty. Results as LoadCourses (course_file.h): 0, 1 (also when the table
// is not allocated), 2 (not a data file), 3 (damaged lines left out), -1 (capacity or memory).
[[nodiscard]] int LoadStudents(const fs::path& folder, const std::string& baseName);
// Writes every record whose code begins "E", rows included; results as SaveCourses.
[[nodiscard]] int SaveStudents(const fs::path& folder, const std::string& baseName);
