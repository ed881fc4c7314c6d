#pragma once
// Operations on the course table g_store.g_courses (コース). A course is a head row followed by one
// QCONT row per member lesson; the head's row count counts its QCONT rows. The placeholder course
// "Q999999999" stands for no course and stays the last row. Rows are 1-based unless said.
#include "data/records.h"

// Copies row i; 0, -1 out of range.
int GetCourse(int i, CourseRec& record);
// Stores row i, moves the placeholder back to the end and marks g_coursesDirty; -1 out of range.
int SetCourse(int i, const CourseRec& record);
// Appends a row (before the placeholder); 0, or -1 when the table is full.
[[nodiscard]] int AddCourse(const CourseRec& record);
// Row r (0-based) a head: removes it and its QCONT rows (as many as its row count, never a row
// beyond them). Row r a QCONT row: removes that row and lowers its head's row count. Sets
// g_tableStructureChanged, marks the table; the number of rows removed, -1 out of range.
[[nodiscard]] int DeleteCourse(int r);
// Inserts a QCONT row for lesson row L right after head h and raises h's row count. Sets
// g_tableStructureChanged, marks the table; 0, -1 when full or h or L names no row.
[[nodiscard]] int InsertCourseMember(int h, int lessonRow);
// Removes QCONT row r of head h and lowers h's row count. Sets g_tableStructureChanged, marks the
// table; 0, or -1 unless 1 <= h < r <= the count and r is a QCONT row.
[[nodiscard]] int DeleteCourseMember(int h, int r);
// Row of the n-th head; 0 none; -1 for n outside 1 to the count.
int GetCourseHeadIndex(int n);
// Row of the code among the first n rows, -1.
int FindCourse(const char* code, int n);
// Adds the placeholder when the table lacks it; 0, or -1 when the table is full.
int EnsureNoneCourse();
// Moves the placeholder to the last row; 0, -1 when there is none.
int KeepNoneCourseLast();
// A free course code "Q" and nine digits into the 10-byte buffer; 0, -1 when none is free.
int NewCourseCode(char* code);
// Key 0 name (8 bytes), 1 row count; heads other than the placeholder, blocks moving whole. -1
// for another key.
int SortCourses(int key, int order);
// Moves the block that starts at row b (0-based) in front of row a (a < b); 0, or -1.
[[nodiscard]] int MoveCourse(int a, int b);
// The blocks of heads n and n + 1 (0-based ordinals) exchange places; 0, or -1 when n is negative,
// at least the row count - 2, without a head n + 1, or either is the placeholder.
int SwapCourseWithNext(int n);
// Every student of the course gets "Q999999999"; marks g_studentsDirty when one changed.
void ClearCourseReferences(const char* code);
