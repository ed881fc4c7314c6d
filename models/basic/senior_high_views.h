#pragma once
// What the senior-high screens show and print, apart from their edits (models/basic/course_detail.h,
// student_subjects.h, elective_group_detail.h): the heading values of the course detail (806),
// the student subject screen (807) and the elective-group detail (808), their list rows, the rows
// of the group list (606) and of the selected-students dialog (285), the headers of the subject
// selection view (809), and the text lists the screens print. Texts are Shift-JIS.
#include <cstdint>
#include <string>
#include <vector>

#include "models/print/report_writer.h"

// What the list screens hand to the detail screens.
struct SeniorHighSelection {
    int g_selCourse = 1;         // 1-based head row of the course in g_courses
    int g_selStudent = 1;        // 1-based head row of the student in g_students
    int g_selElectiveGroup = 0;  // 0-based ordinal of the elective group (heads only)
};
extern SeniorHighSelection g_seniorHigh;

// 806: the course name (20 bytes) and the member count ("%4d").
std::vector<std::string> CourseHeadingTexts(int head);
// 807: name, sex ("男"/"女"), class name, course name, choices ("%4d"), total units ("%4d").
std::vector<std::string> StudentHeadingTexts(int head);
// 807: the cells of a list row (ElectiveLessonRows order): the course detail's nine, then 生徒数
// ("%4d ").
std::vector<std::string> StudentSubjectCells(int lessonRow, bool marked);

// 606: one row per group head in table order: name (20 bytes), member count and unit count ("%8d").
std::vector<std::vector<std::string>> ElectiveGroupListRows();
// 808: name (20 bytes), member count ("%4d"), unit count ("%4d").
std::vector<std::string> ElectiveGroupHeadingTexts(int group);
// 808: a member's row: 科目名, 先生名 (8 bytes), 単位 ("%6d"), 生徒数 ("%8d"), with its slot mask;
// lessonFound false for a member whose lesson is no longer in the lesson table (not drawn).
struct ElectiveMemberRow {
    std::vector<std::string> cells;
    std::uint32_t mask = 0;
    bool lessonFound = false;
};
ElectiveMemberRow ElectiveMemberRowOf(int group, int member);

// 809: the header of member m (1-based): the subject name or abbreviation of its lesson, cut to
// width bytes; empty past the members.
std::string SubjectSelectionHeader(int group, int member, bool abbreviation, int width);
// 809: the text of a count cell at the width ("%3d" to "%20d"; blanks for another width) and of
// a cell on or below the diagonal (blanks with "-" at width / 2).
std::string SubjectSelectionCell(int count, int width);
// 285: the rows of the students who chose both lessons: name (8 bytes), sex, class name, course
// name (20 bytes).
std::vector<std::vector<std::string>> SelectedStudentRows(const char* lessonA, const char* lessonB);

// The text lists of the screens.
ListPrintJob CourseDetailPrintJob(int head);
ListPrintJob StudentSubjectsPrintJob(int head);
ListPrintJob ElectiveGroupDetailPrintJob(int group);
ListPrintJob ElectiveGroupListPrintJob();
