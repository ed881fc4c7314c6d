#pragma once
// The lesson-records screen (授業実績入力) and its unit breakdown dialog (単元内訳入力): the week the
// user picked in the week calendar, and the rows of the breakdown of one class's week by teaching
// unit, whose hours cell is committed through SetActualHours. The class list (planned and actual
// hours of the week and from April 1) is drawn by its painter, CClassHoursTable.
#include <string>
#include <vector>

#include "models/plan/week_calendar.h"

// A week of the lesson records: the calendar's month and row, the lesson-record week number, and
// its first and last day. The first week begins on April 1 (its Sunday lies in March) and the last
// ends on March 31 (its Saturday lies in April): a week never reaches outside the school year.
struct LessonWeek {
    int month = 4;  // the calendar month shown when it was picked
    int row = 1;
    int week = 1;
    int firstDay = 1, lastDay = 1;  // day numbers of the school year
    int startMonth = 4, startDay = 1, endMonth = 4, endDay = 1;
};

// The week of the calendar's selected row.
LessonWeek LessonWeekOf(const WeekCalendar& calendar);
// The first week of the school year (what the screen shows before a week is picked).
LessonWeek FirstLessonWeek();
// "4月第1週（4/1～4/4) " as the screen and the dialog show it (Shift-JIS).
std::string LessonWeekText(const LessonWeek& week);
// "89" + start MMDD + "90" + end MMDD.
std::string LessonWeekRangeText(const LessonWeek& week);

// The hours typed into the breakdown's cell: 0 to kMaxWeekHours; -1 for anything else (three
// digits, a sign, letters), which leaves the record as it was.
int ParseWeekHours(const std::string& text);

struct BreakdownRow {
    int unit = 0;  // index into g_periods.g_teachingUnits
    std::string number;        // "1", "2" ... position among the pair's units
    std::string name;          // 30 bytes
    std::string abbreviation;  // 2 bytes
    int hours = 0;             // of the record of the week, 0 when none
};

// One row per teaching unit of (teacher, subject), in list order, with the hours the class's records
// hold for the week.
std::vector<BreakdownRow> BreakdownRows(const char* teacherCode, const char* subjectCode, const char* className,
                                        int week);
int BreakdownTotal(const std::vector<BreakdownRow>& rows);

// Commits the typed hours of a row of the breakdown. 0 set; kBreakdownRefused for a text that is
// not 0 to kMaxWeekHours or a row the pair does not have (nothing changes); kBreakdownNoMemory
// after "メモリ不足です" (caption 実績入力情報).
inline constexpr int kBreakdownRefused = -1;
inline constexpr int kBreakdownNoMemory = -2;
int CommitBreakdownHours(const char* teacherCode, const char* subjectCode, const char* className, int row, int week,
                         const std::string& text);
