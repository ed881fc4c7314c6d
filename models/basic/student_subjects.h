#pragma once
// The student subject screen (生徒選択科目表示) of a senior high school: the elective lessons of the
// school with the student's choices marked, a choice that collides with another of its elective
// group in the alert colours, a click adding or removing a choice, and コース設定 replacing the
// choices by the lessons of the student's course. Heads are 1-based rows of g_students as the
// student list hands them over.
#include <string>
#include <vector>

inline constexpr int kStudentSubjectsScreen = 807;

// What the list shows of an elective lesson for the student.
enum StudentChoiceMark { kNotChosen = 0, kChosen = 1, kChosenColliding = 2 };

// The choice (1-based after the head) of the student naming the lesson code; 0 when none.
int StudentChoiceOf(int head, const char* lessonCode);
// The marks of the list rows (ElectiveLessonRows order).
std::vector<int> StudentChoiceMarks(int head);
// Students (heads) who chose the lesson: the 生徒数 column.
int StudentsChoosingLesson(const char* lessonCode);
// A click on list row r: removes the choice when the student has it, else adds it. 1 added,
// 0 removed, -1 nothing (no such row, or the table is full: "生徒情報の制限数を超えています。").
int ToggleStudentChoice(int head, int listRow);
// コース設定: every choice of the student goes, then each member lesson of the student's course
// that still exists is chosen (each right after the head: the choices end in the reverse order of
// the members), a lesson once only. The number of choices made; -1 when the head names no student.
int SetChoicesFromCourse(int head);
// The name of the course of the student (20 bytes, Shift-JIS), blank when it has none.
std::string StudentCourseName(int head);
