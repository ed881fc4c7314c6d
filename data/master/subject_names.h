#pragma once
// Operations on the subject-name table g_store.g_subjectNames (科目名称): the names,
// abbreviations, teacher counts and units behind the L codes of the lessons. The table ends with
// the placeholder "L999999999"; every add keeps it last and the sort never moves it. The look-ups
// by code are in data/files/subject_name_file.h. Records are 1-based unless said.
#include <cstddef>
#include <string>

#include "data/records.h"

// Copies record i; 0, -1 out of range.
int GetSubjectName(int i, SubjectNameRec& record);
// Overwrites name (20 bytes), abbreviation (5 bytes), teacher count and units of record i; the
// code stays. Marks nothing; 0, -1 out of range.
int UpdateSubjectName(int i, const char* name, const char* abbreviation, int teacherCount, int units);
// Appends a record and moves the placeholder back to the end; marks g_subjectNamesDirty. The new
// count, -1 when the table is full.
[[nodiscard]] int AddSubjectName(const char* code, const char* name, const char* abbreviation, int teacherCount, int units);
// Removes record i, the later ones moving up; marks g_subjectNamesDirty. 0, -1 out of range.
[[nodiscard]] int DeleteSubjectName(int i);
// 1-based number of the code among the first n records, -1.
int FindSubjectName(const char* code, int n);
// 0-based index of the code among the first n records of the array, -1.
int FindSubjectNameIn(const char* code, const SubjectNameRec* records, int n);
// Adds the placeholder when it is missing; 0, -1 when the table is full.
int EnsureNoneSubjectName();
// Moves the placeholder to the end; 0, -1 when there is none.
int KeepNoneSubjectNameLast();
// Key 0 name (20 bytes), 1 abbreviation (5 bytes), 2 teacher count; the placeholder is never
// compared nor moved. Another key compares nothing and returns 0.
int SortSubjectNames(int key, int order);
// Selection sort by code; 0.
int SortSubjectNamesByCode();
// Exchanges records a and b (0-based) whole; 0, -1 out of range.
int SwapSubjectNames(int a, int b);
// The records whose code does not hold "9999" in its characters 2 to 5.
int CountRealSubjectNames();
// A free code of the buffer's kind letter among the first n records: the number after the record
// just before the placeholder, else the first free number from 1. 0, -1 when n is negative or no
// code is free.
int NextFreeSubjectNameCode(char* code, int n);
// Results of RegisterSubjectName.
inline constexpr int REGISTER_SUBJECT_DONE = 0;
inline constexpr int REGISTER_SUBJECT_NO_CODE = 1;
inline constexpr int REGISTER_SUBJECT_EMPTY_NAME = 2;
inline constexpr int REGISTER_SUBJECT_NO_TEACHER = 3;
inline constexpr int REGISTER_SUBJECT_FULL = 4;
// Creates a subject name from typed text (Shift-JIS bytes) with units 1 and copies it into the
// record; one of the results above.
int RegisterSubjectName(const std::string& text, int teacherCount, SubjectNameRec& record);
// Cascade of a deleted subject name: every lesson of that subject name is deleted, with the
// lesson cascade.
void DeleteLessonsOfSubjectName(const char* code);
// A subject name as a pick list shows it (Shift-JIS): the name (nameBytes, trailing blanks dropped),
// then a blank and the name of the grade it is taught in, the grade whose code ends in the same
// byte as the subject-name code. A school keeps one subject name per grade (国語 of each year), and
// the grade is what tells them apart; the name alone when no grade matches.
std::string SubjectNameWithGrade(const char* code, const char* name, std::size_t nameBytes);
