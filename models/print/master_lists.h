#pragma once
// The printed lists of the master data: classes, rooms, teachers, students, subjects (lessons),
// grades, meetings, subject areas, subject names and the lessons of each course. Each is printed
// one page at a time (the report writer's list print): page p shows the rows
// (p - 1) x R + 1 to p x R of its list, R being g_listRowsPerPage, under the list's title and
// headings. The rows are fixed-column Shift-JIS lines.
//
// The list screens print with MasterListPrintJob(screen code), which the report writer runs on the
// printer (RunListPrint) or shows page by page.
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "data/records.h"
#include "models/print/report_writer.h"

// The list screens whose lists print: 206 classes, 207 rooms, 208 teachers, 605 students, 209
// subjects, 204 meetings, 205 grades, 202 subject areas, 101 subject names, 604 courses.
bool IsPrintedMasterList(int screen);

// The title and the two headings of a list (80 bytes, blank where no text stands).
void MasterListHeadings(int screen, std::string& title, std::string& heading1, std::string& heading2);
// The rows a list prints, in table order: the records that name nothing (the none codes) and
// those that cannot be read are left out.
std::vector<std::string> MasterListRows(int screen);
// One page of a list. 1 printed, 0 when a line failed.
int PrintMasterListPage(IDrawContext& dc, int screen, int page);

// The lists as the list screens call them.
int PrintMasterInfoPage(IDrawContext& dc, int screen, int page);  // 206, 207, 208
int PrintStudentInfoPage(IDrawContext& dc, int page);
int PrintSubjectInfoPage(IDrawContext& dc, int page);
int PrintCodeNamePage(IDrawContext& dc, int kind, int page);  // kind 1 grades, 3 meetings
int PrintSubjectListPage(IDrawContext& dc, int screen, int page);  // 202 subject areas
// The headings of the subject-name (101) and subject-area (202) lists.
void SubjectListHeadings(std::string& title, std::string& heading1, std::string& heading2, int kind);
// One subject-name row: name 0-19, abbreviation 23-27, "%4d" teachers 28-31, "%6d" units 32-37.
void FormatSubjectListColumn(const SubjectNameRec& record, std::string& line);

// Courses: each course gets as many pages as its lessons need (rows per page R); the course
// (its number among the course heads, from 1) of every page.
std::vector<int> CoursePageTable(int rowsPerPage);
// Page p of the course detail: the course of the page, its rows from where the page's earlier
// pages of the same course left off; a lesson that is not found keeps its row empty.
int PrintCourseDetailPage(IDrawContext& dc, const std::vector<int>& pageCourses, int page);

// The list print of a list screen: its page count for the rows a page holds and its page.
ListPrintJob MasterListPrintJob(int screen);
