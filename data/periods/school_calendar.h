#pragma once
// The school-year calendar as the date pickers, the plan-and-actual screens and the hour counts see
// it: the weekday of a date and the length of a month, read from the day numbering of
// data/periods/school_year.h as it stands (February has 29 days once the start-up set March's start day
// for a leap year).
#include <vector>

// Weekdays, Sunday first.
inline constexpr int kSunday = 0;

// The weekday (0 Sunday ... 6 Saturday) of month (1 to 12) and day of the school year that begins
// in April of g_settings.g_schoolYear; January to March fall in the following calendar year. 0 for
// a month outside 1 to 12.
int DayOfWeekInSchoolYear(int month, int day);

// Days of a month (1 to 12) of the school year in force: 28 or 29 for February as the numbering
// says, the fixed length for the other months; 0 outside 1 to 12.
int SchoolCalendarMonthDays(int month);

// ---------------------------------------------------------------------------------------------
// Which day of the timetable a date is. One calendar for every feature that asks it: the hour
// counts (and the plan-and-actual screens that show them), the supervisor search by date.

struct PeriodRec;

// The weeks of a two-week cycle.
inline constexpr int kWeekA = 0;
inline constexpr int kWeekB = 1;

// Pattern days: the two weeks of a cycle as 14 days, week x 7 + weekday (Sunday 0). A weekly
// timetable uses week A only.
inline constexpr int kPatternDays = 14;

// The days of the school year in force (g_settings.g_schoolYear with the day numbering of
// data/periods/school_year.h) as the timetable sees them. The week of April 1 is week A; after every
// Saturday the week turns over, except that, with the restart at a month's start, the coming week is
// week A again when the first of a month falls on its Sunday to Friday (a month that begins on a
// Saturday restarts nothing).
class SchoolYearCalendar {
public:
    SchoolYearCalendar();
    int YearDays() const { return yearDays_; }
    int AprilFirstWeekday() const { return aprilFirstWeekday_; }
    // 0 Sunday ... 6 Saturday of a day number (April 1 is 1); 0 outside the year.
    int Weekday(int dayNumber) const;
    // kWeekA or kWeekB of a day number; kWeekA outside the year.
    int Week(int dayNumber, bool restartAtMonthStart) const;
    // The pattern day of a day number in a timetable mode: its weekday in the weekly mode, else
    // week x 7 + weekday. -1 outside the year.
    int PatternDay(int dayNumber, int mode, bool restartAtMonthStart) const;
    // The day of the timetable grid (1 to the cycle's days) that a day number is in a week shape
    // (mode, alternate Saturdays, the weekly mode's days), with the restart at a month's start;
    // 0 on a day the timetable has no lessons (a Sunday, a Saturday of a five-day week, a day
    // outside the year).
    int TimetableDay(int dayNumber, int mode, int alternateSaturday, int weeklyDays) const;

private:
    int yearDays_ = 365;
    int aprilFirstWeekday_ = 0;
    std::vector<int> restartWeeks_, strictWeeks_;  // by day number; [0] unused
};

// Days of week A in a two-week shape: 6 with alternate Saturdays, else 5.
inline int WeekADays(int alternateSaturday) { return alternateSaturday == 1 ? 6 : 5; }
// The pattern day of a day of the timetable grid in a week shape: the weekly mode's days 1 to 6 are
// Monday to Saturday and day 7 is Sunday; in the two-week modes days 1 to WeekADays are week A from
// Monday and the next day is Monday of week B (pattern day 8). -1 for a day that has none.
int PatternDayOfTimetableDay(int day, int mode, int alternateSaturday);
// The day of the timetable grid of a pattern day: the inverse of PatternDayOfTimetableDay, limited
// to the weekly mode's days; 0 when the shape has no such day.
int TimetableDayOfPatternDay(int pattern, int mode, int alternateSaturday, int weeklyDays);

// The position in the period list of the period whose timetable gives a day number: the last of
// the list that covers the day among the whole year and the periods that name a timetable; a period
// that names none leaves its days to the periods before it, unless it is counted all the same
// (counted: the position of the current period while it has a timetable in hand; -1 for none). -1
// for an empty list or a day outside the year.
int PeriodOfSchoolDay(const std::vector<PeriodRec>& list, int dayNumber, int counted = -1);
