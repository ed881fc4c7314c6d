#pragma once
// The school-year calendar as the date pickers, the plan-and-actual screens and the hour counts see
// it: the weekday of a date and the length of a month, read from the day numbering of
// data/periods/school_year.h as it stands (February has 29 days once the start-up set March's start day
// for a leap year).

// Weekdays, Sunday first.
inline constexpr int kSunday = 0;

// The weekday (0 Sunday ... 6 Saturday) of month (1 to 12) and day of the school year that begins
// in April of g_settings.g_schoolYear; January to March fall in the following calendar year. 0 for
// a month outside 1 to 12.
int DayOfWeekInSchoolYear(int month, int day);

// Days of a month (1 to 12) of the school year in force: 28 or 29 for February as the numbering
// says, the fixed length for the other months; 0 outside 1 to 12.
int SchoolCalendarMonthDays(int month);
