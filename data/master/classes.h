#pragma once
// Operations on the class table g_classes and the grade table g_grades.
//
// Records are 1-based unless an operation says 0-based. Class i owns row i of g_classGrid,
// g_classCellState and g_classCellFlags; grade i owns row i of g_gradeSlotState. A record's rows
// are cleared when it is added and go with it through swaps, sorts, moves and deletes. Names and
// abbreviations of classes and grades live in the code dictionary.
#include "data/records.h"

// Classes.
// Copies class i; -1 out of range.
int GetClass(int i, ClassRec& rec);
// Stores both codes and both counters into class i and marks the table modified; -1 out of range.
int SetClass(int i, const ClassRec& rec);
// Copies the two codes and the two counters.
void CopyClassRec(ClassRec& target, const ClassRec& source);
// Appends a class and clears its three grid rows; 0, or -1 when the table is full.
[[nodiscard]] int AddClass(const ClassRec& rec);
// Fills rec with the code, grade "G999999999" and counters 0 and appends it; 0, or -1 when the
// table is full.
int NewClass(const char* code, ClassRec& rec);
// Removes class i; the later classes and their grid rows move up by one. Marks the table and the
// slot attributes modified and sets g_dataChangeLevel to 3; -1 out of range.
[[nodiscard]] int DeleteClass(int i);
// 1-based number of the class with that code, or -1.
int FindClass(const char* code);
// -1 when a class has the code, 0 when none has.
int ClassExists(const char* code);
// 1-based number of class i's grade in g_grades; 0 when i names no class, the grade is not set
// ("G9999") or not found.
int GetClassGrade(int i);
// Exchanges classes a and b (0-based) with their grid rows; -1 out of range.
int SwapClasses(int a, int b);
// The column sort of the class list: key 0 the name (8 bytes), 1 the abbreviation (3 bytes), 2 the
// grade's name (3 bytes), 3 whether the class has its own blocked slots (Ｈ．Ｒ. or × set at
// class level; ascending: classes without them first). Order 0 ascending, 1 descending, other
// orders change nothing. -1 for another key. The caller marks the table modified.
int SortClasses(int key, int order);
// Key 1 ascending by class code, key 2 ascending by grade code, with the grid rows; raises
// g_dataChangeLevel to 2. Any other key does nothing. 0.
int SortClassesByCode(int key);
// SortClassesByCode(key) for key 1 or 2, then marks the structure, the classes and the events
// (which address classes by position) changed; 0. Another key changes and marks nothing: -1.
[[nodiscard]] int ReorderClasses(int key);
// Takes class a out and puts it in front of the class that stood at position b (b up to the
// count + 1: to the end), with its grid rows; b = a or a + 1 changes nothing. 0, -1 out of range.
[[nodiscard]] int MoveClass(int a, int b);
// Cascade of a deleted class code: its pieces are removed with their hours, homeroom classes of
// teachers and classes of students become "C999999999", and the class leaves every elective
// group's class list (a group left with no class is deleted). 0.
int ClearClassReferences(const char* code);
// Recomputes the usable slots and the lesson hours of every class from the slot grids and the
// pieces. 0.
int CountClassSlotsAndHours();

// Grades.
// Copies the code of grade i; -1 out of range.
int GetGrade(int i, char* code);
// Stores the code into grade i and marks the table modified; -1 out of range.
int SetGrade(int i, const char* code);
// Appends a grade and clears its slot row; 0, or -1 when the table is full.
[[nodiscard]] int AddGrade(const char* code);
// Copies the code into rec and appends the grade; 0, or -1 when the table is full.
int NewGrade(const char* code, CodeRec& rec);
// Removes grade i; the later grades and their slot rows move up. Marks the table and the slot
// attributes modified; -1 out of range.
[[nodiscard]] int DeleteGrade(int i);
// 1-based number of the grade with that code, or -1.
int FindGrade(const char* code);
// -1 when a grade has the code, 0 when none has.
int GradeExists(const char* code);
// Exchanges grades a and b (0-based) with their slot rows; -1 out of range.
int SwapGrades(int a, int b);
// Key 0 the name (8 bytes), 1 the abbreviation (3 bytes), 2 whether the grade row holds a
// grade-level slot attribute (×, Ｈ．Ｒ., 道徳, 全参ｸﾗﾌﾞ, 集会, 総合, 選択, 裁量);
// -1 for another key.
int SortGrades(int key, int order);
// Every class of the grade gets "G999999999"; marks the classes modified when one changed. 0.
int ClearGradeReferences(const char* code);
