#pragma once
// The course detail screen (コース情報詳細表示) of a senior high school: the elective lessons of the
// school, those of the course marked, a click adding or removing a member, and the course renamed
// through its name dialog (members are also added through models/basic/subject_picker.h). Heads are 1-based rows of
// g_courses as the course list hands them over.
#include <string>
#include <vector>

inline constexpr int kCourseDetailScreen = 806;

// The lesson rows (0-based heads) whose 選択 flag is set, in table order: the rows of the list.
std::vector<int> ElectiveLessonRows();
// The name (20 bytes) of the lesson's elective group: the head above the first member row naming
// the code; 20 blanks when none names it.
std::string ElectiveGroupNameOfLesson(const char* lessonCode);
// The cells of a list row for a lesson (0-based row): 選択 ("● " or three blanks), 科目名 (20
// bytes), 略号 (3), 選択群名 (20), 先生 and 教室 (8 each), ｸﾗｽ数, 連続 and 単位 ("%2d ").
std::vector<std::string> ElectiveLessonCells(int lessonRow, bool marked);
// The member (1-based after the head) of the course whose lesson code is the code; 0 when none.
int CourseMemberOf(int head, const char* lessonCode);
// A click on list row r (0-based into ElectiveLessonRows): removes the lesson from the course when
// it is a member, else adds it right after the head. 1 added, 0 removed, -1 nothing (no such row,
// or the course table is full: "コース情報が制限を超えています。" shown).
int ToggleCourseMember(int head, int listRow);
// The name dialog's 登録: the text (Shift-JIS) cut to 20 bytes without splitting a character and
// blank-padded. A text of blanks only is refused with "コース名の作成に失敗しました。" and false.
[[nodiscard]] bool RenameCourse(int head, const std::string& text);
// 並べ替え of the course and student screens: the lesson table ordered by elective group (lessons
// in no group first), each lesson with its continuation rows; the timetable store is relinked.
// 0, or the sort's failure.
[[nodiscard]] int SortLessonsByElectiveGroup();
