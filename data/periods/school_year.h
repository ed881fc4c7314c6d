#pragma once
// Days of the school year, April 1 to March 31, numbered from 1 (April 1). One numbering serves
// periods, events, the month calendar and the hour counts; February 29 counts in a leap year.
#include <array>

struct SchoolYearState {
    // Days before each month, April first: April 0, May 30, ... March 334 (335 in a leap year).
    std::array<int, 12> g_monthStartDay{0, 30, 61, 91, 122, 153, 183, 214, 244, 275, 306, 334};
};
extern SchoolYearState g_schoolYearState;

bool IsLeapYear(int year);
// Sets the March entry for the school year (335 when the following February has 29 days).
void SetSchoolYearCalendar(int schoolYear);
// 0 for April ... 11 for March; -1 for a month outside 1 to 12.
int SchoolYearMonthIndex(int month);
// Days of a month (1 to 12) in the school year (January to March fall in schoolYear + 1).
int DaysInSchoolYearMonth(int month, int schoolYear);
// True when month and day name a real date of the school year.
bool IsValidSchoolYearDate(int month, int day, int schoolYear);
// MMDD as a number, plus 1200 for January to March, so that keys sort in school-year order.
int SchoolYearDateKey(const char* mmdd);
// Day number of an MMDD (April 1 is 1) from g_monthStartDay; 0 for a month outside 1 to 12.
int SchoolYearDayNumber(const char* mmdd);
// Day number of month and day; 0 for a month outside 1 to 12.
int SchoolYearDayOfDate(int month, int day);
// Month and day of a day number (1 to 365 or 366); false outside the year.
bool SchoolYearDateOfDay(int dayNumber, int* month, int* day);
