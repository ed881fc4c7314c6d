#pragma once
// Operations on the teacher table g_teachers.
//
// Records are 1-based unless an operation says 0-based. Teacher i owns row i of g_teacherGrid,
// g_teacherCellCount and g_teacherCellState: the rows are cleared when the teacher is added and go
// with the teacher through swaps, sorts, moves and deletes. Names and abbreviations live in the
// code dictionary.
#include "data/records.h"

// Copies teacher i (the whole record); -1 out of range.
int GetTeacher(int i, TeacherRec& rec);
// Stores the record into teacher i and marks the table modified; -1 out of range.
int SetTeacher(int i, const TeacherRec& rec);
// Appends a teacher and clears its three grid rows; 0, or -1 when the table is full.
[[nodiscard]] int AddTeacher(const TeacherRec& rec);
// Fills rec for a new teacher (none codes in every reference, the school's default limits) and
// appends it; 0, or -1 when the table is full.
int NewTeacher(const char* code, TeacherRec& rec);
// Removes teacher i; the later teachers and their grid rows move up by one. Marks the table and
// the slot attributes modified and sets g_dataChangeLevel to 3; -1 out of range.
[[nodiscard]] int DeleteTeacher(int i);
// 1-based number of the teacher with that code, or -1.
int FindTeacher(const char* code);
// -1 when a teacher has the code, 0 when none has.
int TeacherExists(const char* code);
// Exchanges teachers a and b (0-based) with their grid rows; -1 out of range.
int SwapTeachers(int a, int b);

// Keys of the column sort of the teacher list.
enum TeacherSortKey : int {
    TEACHER_SORT_DISPLAY_ORDER = 0,
    TEACHER_SORT_NAME = 1,            // dictionary name, 8 bytes
    TEACHER_SORT_ABBREV = 2,          // 3 bytes
    TEACHER_SORT_SUBJECT_AREA = 3,    // name of the subject area, 3 bytes
    TEACHER_SORT_HOMEROOM = 4,        // name of the homeroom class, 3 bytes
    TEACHER_SORT_MEETING1 = 5,        // 5 to 9: names of meetings 1 to 5, 3 bytes
    TEACHER_SORT_CONSECUTIVE = 10,
    TEACHER_SORT_PER_DAY = 11,
    TEACHER_SORT_PER_WEEK = 12,
    TEACHER_SORT_PART_TIME = 13,      // ascending: full-time teachers first
    TEACHER_SORT_SLOT_ATTRIBUTES = 14,  // own × or △ slots; ascending: teachers without them first
};
// The column sort: order 0 ascending, 1 descending, other orders change nothing. -1 for another
// key. The caller marks the table modified.
int SortTeachers(int key, int order);

// Keys of the sort by a code field, as the selection dialog lists them: 1 the teacher code
// (先生名), 2 the subject area (教科名), 3 the homeroom class (担任ｸﾗｽ名), 4 to 8 meetings 1 to 5
// (会議名１ to 会議名５).
inline constexpr int TEACHER_FIELD_FIRST_KEY = 1;
inline constexpr int TEACHER_FIELD_LAST_KEY = 8;
// Ascending by the code field of the key, with the grid rows; raises g_dataChangeLevel to 2. Any
// other key does nothing. 0.
int SortTeachersByCodeField(int key);
// SortTeachersByCodeField(key) for keys 1 to 8, then marks the structure and the teachers changed
// and raises g_dataChangeLevel to 2; 0. Another key changes and marks nothing: -1.
int SortTeachersByField(int key);
// Takes teacher a out and puts it in front of the teacher that stood at position b (b up to the
// count + 1), with its grid rows; b = a or a + 1 changes nothing. 0, -1 out of range.
[[nodiscard]] int MoveTeacher(int a, int b);

// Number of teacher i's first or second duty in g_duties (its row of g_dutySlotState); 0 when i
// names no teacher or the duty is not set ("A9999") or not found.
int GetTeacherDuty1(int i);
int GetTeacherDuty2(int i);
// Class number of teacher i's homeroom class; 0 when i names no teacher or the class is not set
// ("C9999") or not found.
int GetTeacherHomeroomClass(int i);
// Meeting number of teacher i's meeting k (1 to 5); 0 when i names no teacher, k is outside 1 to
// 5 or the meeting is not set ("M9999") or not found.
int GetTeacherMeeting(int i, int k);

// Cascade of a deleted teacher code: every lesson with a row of that teacher is deleted with
// everything that refers to it. 0.
int DeleteLessonsOfTeacher(const char* code);
// Recomputes both load counters of every teacher: the usable slots from the slot grids and the
// hours of the pieces the teacher teaches (week 1 + 256 x week 2). 0.
int ComputeTeacherLoads();
// The same from the pieces not yet placed: the week-1 units still to place, and only the slots of
// week 1 where the teacher's cell holds no piece. 0.
int ComputeTeacherRemainingLoads();
// When a row of the lesson (its head and LCONT rows) has teacher index t, adds week-1 hours +
// 256 x week-2 hours to t's hours counter and returns 1 (the first such row only); 0 when no row
// has t; -1 when the lesson index names no lesson or t no teacher.
[[nodiscard]] int AddTeacherHoursOfLesson(int lesson, int week1Hours, int week2Hours, int t);
