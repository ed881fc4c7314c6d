#pragma once
// The term results (学期実績): per class, the hours a teacher actually taught a subject in terms 1,
// 2 and 3 (lesson records grouped by their weeks) beside the planned hours of the same terms, which
// are computed here for that teacher, subject and class list, whatever another screen last computed.
#include <array>
#include <string>
#include <vector>

#include "models/plan/hour_counts.h"

struct TermResultRow {
    Code10 classCode{};
    std::array<char, CODE_LEN> className{};  // the class's dictionary name
    std::array<int, 3> actual{};
    std::array<int, 3> planned{};
    int ActualYear() const { return actual[0] + actual[1] + actual[2]; }
    int PlannedYear() const { return planned[0] + planned[1] + planned[2]; }
};

// The lesson-record weeks of the six term dates of the term block (start and end of each term).
std::array<int, 6> TermWeeks(int aprilFirstWeekday, int yearDays);
// The term (1-3) of a lesson-record week, the later term where two overlap; 0 for a week in no term
// (the holidays between terms).
int TermOfWeek(const std::array<int, 6>& termWeeks, int week);

// One row per class of the list, in its order: the actual hours of the lesson records of (teacher,
// subject, class name) by term, and the planned hours of the teacher and subject by term (the
// head-teacher rule of the lesson records). Planned hours are 0 without a teacher or subject code.
std::vector<TermResultRow> ComputeTermResults(const YearTimetables& year, const char* teacherCode,
                                              const char* subjectCode, const std::vector<Code10>& classes);

class IDrawContext;
// The table as the screen and the printed page draw it, in the character width cw and line height
// lh of the selected font, from (left, top): two header rows (１学期 ２学期 ３学期 年間 each over two
// value columns; クラス, then 実績 and 差異) and the rows first to first + count - 1, each row lh + 4
// high; the class column 10 characters wide, the eight value columns 6. The rules: above the
// first header row over the value columns only; under each header row and each class row; down
// the class column's right edge, between the terms and at the right end from the first header
// row, at the left edge and between 実績 and 差異 from the second. white: the header rows and the
// rows drawn on white (the screen's), else on the page as it is.
void DrawTermResultsTable(IDrawContext& dc, const std::vector<TermResultRow>& rows, int first, int count, int left,
                          int top, int cw, int lh, bool white);

struct ListPrintJob;
// The printed table (学期実績表示): on every page the teacher's and subject's names and the table
// of as many classes as the page holds (its height less 30 mm and the two header rows, over the
// row height), drawn as the screen draws it in the print font of the settings.
ListPrintJob TermResultsPrintJob(const std::vector<TermResultRow>& rows, const std::string& teacherName,
                                 const std::string& subjectName);
