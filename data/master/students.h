#pragma once
// Operations on the student table g_store.g_students: a student is a head row followed by one
// ECONT row per chosen (elective) lesson; the head's row count counts its ECONT rows. Students own
// no timetable rows. Rows are 1-based unless said.
#include <cstring>

#include "data/records.h"

// A student head: every row but the choice rows, whose code holds "CONT" after its first byte.
inline bool IsStudentHead(const char* code) { return std::memcmp(code + 1, "CONT", 4) != 0; }

// Copies row i; 0, -1 out of range.
int GetStudent(int i, StudentRec& record);
// Stores the whole row, marks g_studentsDirty; -1 out of range.
int SetStudentRow(int i, const StudentRec& record);
// Stores the head fields (code, sex, class, course, lesson code) of row i; the counts stay. Marks
// g_studentsDirty; -1 out of range.
int SetStudent(int i, const StudentRec& record);
// Copies code, sex, class, course and lesson code.
void CopyStudentRec(StudentRec& target, const StudentRec& source);
// Appends a row with the record's head fields and zero counts; 0, -1 when the table is full.
[[nodiscard]] int AddStudent(const StudentRec& record);
// A new student: the code, sex g_defaultSex, counts 0, class "C999999999", course "Q999999999",
// blank lesson code, into the record and the table. 0, -1 when the table is full.
int NewStudent(const char* code, StudentRec& record);
// Removes the n-th student (head ordinal from 1) and its ECONT rows; marks g_studentsDirty and
// g_slotAttributesDirty, g_dataChangeLevel := 3. 0 (an n that names no student changes nothing).
[[nodiscard]] int DeleteStudent(int n);
// -1 when a student has the code, 0 when none has.
int StudentExists(const char* code);
// 0-based row of the n-th head (n from 1); -1 none.
int GetStudentHeadRow(int n);
// 1-based row of the n-th head; 0 none; -1 for n outside 1 to the row count.
int GetStudentHeadIndex(int n);
// Inserts an ECONT row for lesson row L right after head h; the head's row count rises by one and
// its unit total by the lesson's hours. 0; -2 when the student already chose the lesson; -1 when
// full or h or L names no row.
[[nodiscard]] int AddStudentChoice(int h, int lessonRow);
// Removes choice row r of head h; the head's row count drops by one and its unit total by lesson
// L's hours (nothing when L names no lesson). 0, or -1 unless 1 <= h < r <= the count and r is a
// choice row.
[[nodiscard]] int RemoveStudentChoice(int h, int r, int lessonRow);
// 1 when the choices of the student at head row s (0-based) fit the elective groups (no two of
// one group share a period bit), 0 on a collision.
int CheckStudentElectives(int s);
// The same test for the student's k-th choice (from 1) against the others.
int CheckStudentElectiveChoice(int s, int k);
// Keys: 0 name (8 bytes), 1 abbreviation (3 bytes), 2 sex, 3 class name (8 bytes), 4 course name
// (20 bytes), 5 row count, 6 unit total; heads only, blocks moving whole. Another key compares
// nothing and returns 0.
int SortStudents(int key, int order);
// Moves the block that starts at row b (0-based) in front of row a (a < b); 0, or -1.
[[nodiscard]] int MoveStudentBlock(int a, int b);
// Takes student a out (as the list counts them, from 1, choice rows not counted) and puts it in
// front of student b (b up to the number of students + 1); nothing when b = a or b = a + 1.
// 0, -1 out of range.
[[nodiscard]] int MoveStudent(int a, int b);
// The blocks of students n and n + 1 (0-based ordinals) exchange places; 0, or -1 when n is
// negative, at least the row count - 1, or without a student n + 1.
int SwapStudentWithNext(int n);
