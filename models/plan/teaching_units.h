#pragma once
// The teaching units (単元) of the teaching-unit screen: the list g_periods.g_teachingUnits (its
// placeholder first), the units of one teacher and subject in the order shown, their numbers, and
// the file tangen.dat, written when the screen closes.
//
// A teacher's units stand together, and within them the units of one subject; within a teacher
// and subject the list order is the order shown (row 0 first) and new units are numbered 1, 2, 3 ...
// Rows below are 0-based rows of one teacher-and-subject pair.
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kUnitCaption[] = "単元入力";
inline constexpr char kUnitFileCaption[] = "単元情報";
// Hours a unit may plan: the file keeps three digits.
inline constexpr int kMaxUnitHours = 999;
// Subjects the subject box of one teacher lists.
inline constexpr int kMaxUnitSubjects = 50;
// Results of the unit operations.
inline constexpr int kUnitBadHours = -2;
inline constexpr int kUnitNoPair = -3;

// Indexes into g_teachingUnits of the units of a teacher and subject, in list order.
std::vector<int> UnitRowsOfPair(const char* teacherCode, const char* subjectCode);

// The planned hours typed into the entry dialog: the decimal value of the text, 1 to
// kMaxUnitHours; 0 for anything else.
int ParseUnitHours(const std::string& text);

// Adds a unit (name and abbreviation as Shift-JIS bytes, blank-padded to 30 and 2 bytes, cut
// safely) as the last row of its pair: after the pair's last unit with the next number, or, for
// the pair's first unit, after the teacher's last unit (at the end of the list for a new teacher)
// with number 1. Colour white. The new unit's row; kUnitBadHours for hours outside 1 to 999,
// kUnitNoPair without a teacher or subject code, -1 when no memory is left (nothing added).
[[nodiscard]] int AddTeachingUnit(const char* teacherCode, const char* subjectCode, const std::string& name,
                    const std::string& abbreviation, int hours);
// Replaces name, abbreviation and hours of a row; its number stays. 0; kUnitBadHours; -1 for a row
// the pair does not have.
int EditTeachingUnit(const char* teacherCode, const char* subjectCode, int row, const std::string& name,
                     const std::string& abbreviation, int hours);
// The display colour of a row (0-255 each). 0, or -1 for a row the pair does not have.
int SetTeachingUnitColor(const char* teacherCode, const char* subjectCode, int row, int red, int green, int blue);
// Removes a row; the units of the pair that follow it take the numbers from the removed one's on.
// 0, or -1 for a row the pair does not have.
[[nodiscard]] int DeleteTeachingUnit(const char* teacherCode, const char* subjectCode, int row);
// Moves the unit of row from in front of the unit at row to (the unit keeps its number, the
// others too). Nothing moves when to is from or from + 1. 1 moved, 0 not.
[[nodiscard]] int MoveTeachingUnit(const char* teacherCode, const char* subjectCode, int from, int to);
// Sum of the planned hours of rows 0 to row of the pair.
int CumulativeUnitHours(const char* teacherCode, const char* subjectCode, int row);

// The line of a unit in tangen.dat, without its line end (77 bytes).
std::string TeachingUnitLine(const TeachingUnitRec& unit);
// Drops the units without hours from the list and writes tangen.dat in folder, one line per unit
// (CR LF), the placeholder first. Nothing is written when the list is empty. 1 written (or writing
// switched off); 0 after "単元情報ファイルは 作成できませんでした。" (caption 単元情報), the list kept in
// memory and the old file as it was.
[[nodiscard]] int WriteTeachingUnitFile(const fs::path& folder);

// An entry of the teacher box: the teacher's position (1-based) in the teacher table and the first
// 8 bytes of its dictionary name. A teacher without a name has no entry; every entry keeps its own
// table position.
struct UnitTeacherChoice {
    int teacher = 0;
    char code[CODE_LEN] = {};
    std::string name;
};
// An entry of the subject box: a subject name (its 20-byte name) or, for a special subject the
// teacher teaches, the subject name of the teacher's member lesson (its first 8 bytes).
struct UnitSubjectChoice {
    char code[CODE_LEN] = {};
    std::string name;
    // The entry as the box lists it: the name with its grade (SubjectNameWithGrade).
    std::string shown;
};
// The teacher box from the whole year's tables.
std::vector<UnitTeacherChoice> UnitTeacherChoices();
// The subject box of a teacher from the whole year's tables: at most kMaxUnitSubjects entries;
// truncated tells whether more were left out.
std::vector<UnitSubjectChoice> UnitSubjectChoices(const UnitTeacherChoice& teacher, bool& truncated);
