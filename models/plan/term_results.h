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

// The table as text (Shift-JIS): the two header lines and a line per class, the class name in 10
// columns then 実績 and 差異 of terms 1 to 3 and of the year, each "%5d" in a 6-column cell.
std::string TermResultsHeading1();
std::string TermResultsHeading2();
std::string TermResultLine(const TermResultRow& row);

struct ListPrintJob;
// The printed table: the header lines on every page, then the classes; title 学期実績表示 with the
// teacher's and subject's names.
ListPrintJob TermResultsPrintJob(const std::vector<TermResultRow>& rows, const std::string& teacherName,
                                 const std::string& subjectName);
