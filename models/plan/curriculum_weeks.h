#pragma once
// The weeks of the school year as the curriculum display and the curriculum results draw them:
// Monday-to-Saturday weeks grouped by month, without the weeks that long events (EventRec::longTerm)
// cover, and the month arithmetic of their prints.
//
// Days are the day numbers of the school year (data/periods/school_year.h): April 1 is day 1 and
// February 29 is a day of its own in a leap school year, so every week falls on its real weekdays.
//
// A week belongs to the month of its Saturday. When April 1 falls on Tuesday to Saturday the first
// week is partial: it starts on April 1 (its Monday, shown as a day of March, lies before the
// year). When April 1 is a Sunday, that day belongs to no week. The last week is cut at March 31
// and belongs to March; a week that would open on April 1 of the next year is not kept.
#include <array>
#include <span>
#include <vector>

#include "data/records.h"

inline constexpr int kMaxCurriculumWeeks = 60;
// Day slots: day numbers 1 to 366 (slot 0 unused).
inline constexpr int kCurriculumDaySlots = 367;

struct CurriculumWeek {
    int month = 0;     // school month: 0 April ... 8 December, 9 January ... 11 March
    int ordinal = 0;   // 1, 2, ... within its month, counted before long events remove weeks
    int firstDay = 0;  // day number of its first day (its Monday, or April 1)
    int lastDay = 0;   // day number of its last day (its Saturday, or March 31)
    // "DD" of its Monday and of its last day, each "%2d".
    std::array<char, 4> dayText{};
    // "MM" and "DD" of its first day, each "%2d".
    std::array<char, 4> startText{};
};

// A month of the table with the number of its weeks; months without a week are not listed.
struct CurriculumMonth {
    int month = 0;  // school month, 0 April ... 11 March
    int weeks = 0;
};

struct CurriculumWeekTable {
    std::vector<CurriculumWeek> weeks;    // in order, at most kMaxCurriculumWeeks
    std::vector<CurriculumMonth> months;  // in school-year order
    bool partialFirstWeek = false;        // April 1 on Tuesday to Saturday
    int firstWeekDays = 0;                // of the partial first week: April 1 to its Saturday
    int yearDays = 365;                   // 366 in a leap school year
    int aprilFirstWeekday = 0;            // 0 Sunday ... 6 Saturday
    // The days of removed weeks, Monday (or April 1) to Sunday, by day number.
    std::array<bool, kCurriculumDaySlots> removedDays{};
};

// Weekday (0 Sunday ... 6 Saturday) of April 1 of the school year.
int AprilFirstWeekday(int schoolYear);

// The week table of the school year that begins in April of schoolYear, less the weeks that an
// event with longTerm 1 covers from their first to their last day.
CurriculumWeekTable BuildCurriculumWeekTable(int schoolYear, std::span<const EventRec> events);

// The 0-based position, among the months of the table, of the first month present from the
// calendar month (1-12) on; -1 for a month outside 1-12, 0 when no month from it on is present.
int GetMonthPosition(const CurriculumWeekTable& table, int month);
// The number of months of the table from the start month to the end month (calendar months, April
// first); -1 when either lies outside 1-12 or the end comes before the start in the school year.
int CountMonthsInRange(const CurriculumWeekTable& table, int startMonth, int endMonth);
// The number of weeks of the months before the month at position (0-based) of the table.
int WeeksBeforeMonthPosition(const CurriculumWeekTable& table, int position);

// The lesson-record week of a day number: week 1 is the Sunday-to-Saturday week that holds April 1,
// the weeks following without gaps to the end of March. 0 for a day outside the year.
int LessonWeekOfDay(int dayNumber, int aprilFirstWeekday, int yearDays);
