#pragma once
// Operations on the special-subject table g_store.g_specialSubjects (特別科目). A special subject
// is a head row followed by one JCONT row per member lesson; the head's row count counts its JCONT
// rows. Rows whose code begins "JS" come from the data file and travel with the head before them
// (their own row count tells how many rows after them are their members); heads whose code begins
// "JX" are generated from the elective groups. Rows are 1-based.
#include "data/master/lesson_lookup.h"
#include "data/records.h"

// Copies row i; 0, -1 out of range.
int GetSpecialSubject(int i, SpecialSubjectRec& record);
// Stores row i and marks g_specialSubjectsDirty; -1 out of range.
int SetSpecialSubject(int i, const SpecialSubjectRec& record);
// Appends a row and marks the table; 0, or -1 when the table is full.
[[nodiscard]] int AddSpecialSubject(const SpecialSubjectRec& record);
// Copies the row with the code; 0, or -1 when absent.
int FindSpecialSubjectByCode(const char* code, SpecialSubjectRec& record);
// Row i a head (or JS row): removes it and its member rows (as many JCONT rows as its row count,
// never a row beyond them). Row i a JCONT row: removes that row and lowers the row count of the
// row that owns it. Sets g_tableStructureChanged, marks the table; the number of rows removed, -1
// out of range.
[[nodiscard]] int DeleteSpecialSubject(int i);
// Inserts a JCONT row for lesson row L right after head h and raises h's row count. Sets
// g_tableStructureChanged, marks the table; 0, -1 when full or h or L names no row.
[[nodiscard]] int InsertSpecialSubjectRow(int h, int lessonRow);
// Removes member row r of head h and lowers h's row count. Sets g_tableStructureChanged, marks
// the table; 0, or -1 unless 1 <= h < r <= the count and r is a member row.
[[nodiscard]] int DeleteSpecialSubjectRow(int h, int r);
// The JCONT rows directly after row i; 0 for the last row; -1 out of range.
int CountSpecialSubjectRows(int i);
// Row of the n-th head (neither JCONT nor JS); 0 none; -1 for n outside 1 to the count.
int GetSpecialSubjectHeadIndex(int n);
// Row of the n-th JS row; 0 none; -1 for n outside 1 to the count.
int FindNthJsRow(int n);
// Row of the n-th ordinary head (not JCONT, JS or JX) one of whose member lessons has a row with
// teacher index t; 0 none; -1 for n outside 1 to the count.
int FindNthSpecialSubjectOfTeacher(int n, int teacher);
// The same over the JS rows.
int FindNthJsRowOfTeacher(int n, int teacher);
// 1 when row i exists and its code begins "JX", else 0.
int IsGroupSpecialSubject(int i);
// Moves the block that starts at row b (the head with its JCONT and JS rows) in front of row a
// (a < b); 0, or -1 when the rows do not allow it.
[[nodiscard]] int MoveSpecialSubject(int a, int b);
// Column sort, heads only (JX included), blocks moving whole. Keys: 0 name (8 bytes),
// 1 abbreviation (5 bytes), 2 row count, 3 count, 4 block length, 5 hours, 6 preference. -1 for
// another key.
int SortSpecialSubjects(int key, int order);
// Cascade of a deleted special subject: every piece of the code goes, with its hours.
void DeletePiecesOfCode(const char* code);
