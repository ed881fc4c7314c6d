#pragma once
// Operations on the lesson table g_store.g_lessons (科目情報). A lesson is a head row followed by
// one LCONT row per further teacher and room; the head's row count counts the head and its LCONT
// rows. Rows are 1-based unless an operation says 0-based.
#include "data/master/lesson_lookup.h"
#include "data/records.h"

// Flag 0: copies row n; flag 1: copies the n-th head (LCONT rows not counted). 0, or -1 when n is
// outside 1 to the row count or there is no n-th head.
int GetLesson(int n, LessonRec& record, int flag);
// Stores row i and marks g_lessonsDirty; -1 out of range.
int SetLesson(int i, const LessonRec& record);
// Appends a row; 0, or -1 when the table is full.
int AppendLesson(const LessonRec& record);
// Appends a lesson block for a subject name: a head with the code, the subject name's code, its
// units as hours and its teacher count as row count, and one LCONT row per further teacher. The
// record receives the head. 0, or -1 (nothing added) when the whole block does not fit.
int NewLesson(const char* code, LessonRec& record, const SubjectNameRec& subjectName);
// Row i a head: removes the lesson (the head and its LCONT rows, never a row of the next lesson).
// Row i an LCONT row: removes that row and lowers its head's row count. Marks g_lessonsDirty and
// sets g_dataChangeLevel to 3; the number of rows removed, -1 out of range.
[[nodiscard]] int DeleteLesson(int i);
// Copies the row with the code; 0, or -1 when absent.
int FindLessonByCode(const char* code, LessonRec& record);
// 1-based row of the n-th head; 0 when there is none; -1 for n outside 1 to the row count.
int GetLessonHeadIndex(int n);
// 1-based row of the n-th row whose elective field is 1; 0 none; -1 for n outside 1 to the count.
int FindNthFlaggedLesson(int n);
// 1-based head row of the lesson holding the n-th row (head or LCONT) with teacher index t;
// 0 none; -1 for n outside 1 to the row count.
int FindNthLessonOfTeacher(int n, int teacher);
// 0-based row of the elective-group head one of whose member rows names the lesson code of lesson
// row `row` (0-based); -1 none.
int FindElectiveGroupOfLesson(int row);
// Moves the block that starts at row b (0-based) in front of row a (a < b); the rows a to b - 1
// move down by the block's size. 0, or -1 when the rows do not allow it.
[[nodiscard]] int MoveLesson(int a, int b);
// Column sort of the lesson list, heads only, blocks moving whole. Keys: 0 subject name (8 bytes),
// 1 its abbreviation (3 bytes), 2 subject area in the order of g_subjectAreas, 3 teacher name,
// 4 room name (dictionary, 8 bytes), 5 classes, 6 block length, 7 hours, 8 preference. Order 0
// ascending, 1 descending, any other order nothing. -1 for an unknown key.
int SortLessons(int key, int order);
// Gathers the lessons by subject area: order 0 in the order of g_subjectAreas, any other order
// from the last area to the first; lessons of no listed area follow in their order. 0.
int SortLessonsBySubjectArea(int order);
// Ascending by a code field of the head: 1 subject name, 2 subject area, 3 teacher, 4 room, 5 the
// elective group (none counts -1). Raises g_dataChangeLevel to 2; 0 (another key: nothing).
int SortLessonsByCodeField(int key);
// Cascade of a deleted lesson: its pieces (with their hours), its special-subject rows, course
// rows, student choice rows and elective-group member rows.
void DeleteLessonReferences(const char* code);
// The special-subject part of that cascade; the generated "JX" special subjects are left alone.
void DeleteSpecialSubjectRowsOfLesson(const char* code);
// The week-2 unit differences apply only in the variable mode; any other mode clears them in
// every lesson and special subject (marks both tables).
void ClearWeek2Shifts();
