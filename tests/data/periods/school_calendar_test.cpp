// The weekday of a date of the school year and the month lengths, over ordinary and leap years.
#include "data/periods/school_calendar.h"

#include <gtest/gtest.h>

#include "data/periods/school_year.h"
#include "data/state.h"

namespace {
TEST(SchoolCalendarTest, WeekdaysOfTheSchoolYear) {
    struct Case {
        int schoolYear, month, day, weekday;
    };
    const Case cases[] = {
        {2024, 4, 1, 1},    // Monday 1 April 2024
        {2024, 1, 1, 3},    // Wednesday 1 January 2025
        {2024, 5, 1, 3},    // Wednesday 1 May 2024
        {2024, 12, 31, 2},  // Tuesday 31 December 2024
        {2024, 3, 31, 1},   // Monday 31 March 2025
        {2000, 4, 1, 6},    // Saturday 1 April 2000
        {1999, 3, 1, 3},    // Wednesday 1 March 2000, a leap February before it
        {2100, 4, 1, 4},    // Thursday 1 April 2100
    };
    for (const Case& c : cases) {
        ResetAllState();
        g_settings.g_schoolYear = c.schoolYear;
        SetSchoolYearCalendar(c.schoolYear);
        EXPECT_EQ(DayOfWeekInSchoolYear(c.month, c.day), c.weekday)
            << c.schoolYear << " " << c.month << "/" << c.day;
    }
    EXPECT_EQ(DayOfWeekInSchoolYear(13, 1), 0);
    EXPECT_EQ(DayOfWeekInSchoolYear(0, 1), 0);
}

TEST(SchoolCalendarTest, LeapYearTablesGiveFebruary29AndMoveMarch) {
    g_settings.g_schoolYear = 2023;
    SetSchoolYearCalendar(2023);   // February 2024 has 29 days
    EXPECT_EQ(SchoolCalendarMonthDays(2), 29);
    EXPECT_EQ(DayOfWeekInSchoolYear(2, 29), 4);   // Thursday
    EXPECT_EQ(DayOfWeekInSchoolYear(3, 1), 5);    // Friday 1 March 2024
    g_settings.g_schoolYear = 2024;
    SetSchoolYearCalendar(2024);
    EXPECT_EQ(SchoolCalendarMonthDays(2), 28);
    EXPECT_EQ(DayOfWeekInSchoolYear(3, 1), 6);    // Saturday 1 March 2025
    // The tables as they stand: a school year set without its calendar keeps the calendar in force.
    g_settings.g_schoolYear = 2023;
    EXPECT_EQ(SchoolCalendarMonthDays(2), 28);
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(SchoolCalendarMonthDays(m), lengths[m - 1]) << m;
    EXPECT_EQ(SchoolCalendarMonthDays(0), 0);
    EXPECT_EQ(SchoolCalendarMonthDays(13), 0);
}

TEST(SchoolCalendarTest, UnsetSchoolYearStillGivesAWeekday) {
    for (int year : {0, 1, 3, -5}) {
        g_settings.g_schoolYear = year;
        for (int month = 1; month <= 12; ++month) {
            const int weekday = DayOfWeekInSchoolYear(month, 1);
            EXPECT_GE(weekday, 0) << year << " " << month;
            EXPECT_LE(weekday, 6) << year << " " << month;
        }
    }
}
}  // namespace
