// The weekday of a date of the school year and the month lengths, over ordinary and leap years;
// weeks A and B, the day of the timetable a date is, and the period that gives it.
#include "data/periods/school_calendar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/periods/periods.h"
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

namespace {

class TimetableCalendarTest : public ::testing::Test {
protected:
    // School year 2024: 1 April is a Monday.
    void SetUp() override {
        ResetAllState();
        g_settings.g_schoolYear = 2024;
        SetSchoolYearCalendar(2024);
    }
    void TearDown() override { ResetAllState(); }
    static int Day(const char* mmdd) { return SchoolYearDayNumber(mmdd); }
};

// Weeks alternate from week A in the week of 1 April; with the restart, the week that holds the
// first of a month on its Sunday to Friday is week A again (1 June 2024 is a Saturday and restarts
// nothing; 1 July is a Monday).
TEST_F(TimetableCalendarTest, WeeksAandBWithAndWithoutTheRestartAtAMonthStart) {
    struct Case {
        const char* mmdd;
        int restart, strict;
    } cases[] = {
        {"0401", kWeekA, kWeekA}, {"0406", kWeekA, kWeekA}, {"0407", kWeekB, kWeekB}, {"0428", kWeekA, kWeekA},
        {"0601", kWeekA, kWeekA}, {"0602", kWeekB, kWeekB}, {"0623", kWeekA, kWeekA}, {"0629", kWeekA, kWeekA},
        {"0630", kWeekA, kWeekB}, {"0706", kWeekA, kWeekB}, {"0707", kWeekB, kWeekA},
    };
    const SchoolYearCalendar calendar;
    for (const Case& c : cases) {
        EXPECT_EQ(calendar.Week(Day(c.mmdd), true), c.restart) << c.mmdd;
        EXPECT_EQ(calendar.Week(Day(c.mmdd), false), c.strict) << c.mmdd;
    }
}

// The day of the timetable grid a date is, in each week shape; 0 where the shape keeps no lessons.
TEST_F(TimetableCalendarTest, TimetableDayOfADateInEachWeekShape) {
    struct Case {
        const char* what;
        int mode, alternateSaturday, weeklyDays;
        const char* mmdd;
        int day;
    } cases[] = {
        {"weekly Monday", TT_MODE_WEEKLY, 0, 5, "0401", 1},
        {"weekly 5-day Saturday", TT_MODE_WEEKLY, 0, 5, "0406", 0},
        {"weekly 6-day Saturday", TT_MODE_WEEKLY, 0, 6, "0406", 6},
        {"weekly 6-day Sunday", TT_MODE_WEEKLY, 0, 6, "0407", 0},
        {"weekly 7-day Sunday", TT_MODE_WEEKLY, 0, 7, "0407", 7},
        {"5+5 Friday of week A", TT_MODE_CYCLE, 0, 5, "0405", 5},
        {"5+5 Saturday", TT_MODE_CYCLE, 0, 5, "0406", 0},
        {"5+5 Monday of week B", TT_MODE_CYCLE, 0, 5, "0408", 6},
        {"5+5 Friday of week B", TT_MODE_CYCLE, 0, 5, "0412", 10},
        {"6+5 Saturday of week A", TT_MODE_CYCLE, 1, 5, "0406", 6},
        {"6+5 Monday of week B", TT_MODE_FIXED, 1, 5, "0408", 7},
        {"6+5 Saturday of week B", TT_MODE_VARIABLE, 1, 5, "0413", 0},
        {"6+5 Monday after the July restart", TT_MODE_CYCLE, 1, 5, "0701", 1},
        {"a Sunday of a two-week shape", TT_MODE_CYCLE, 1, 5, "0407", 0},
    };
    const SchoolYearCalendar calendar;
    for (const Case& c : cases)
        EXPECT_EQ(calendar.TimetableDay(Day(c.mmdd), c.mode, c.alternateSaturday, c.weeklyDays), c.day) << c.what;
    for (int mode : {TT_MODE_WEEKLY, TT_MODE_CYCLE})
        for (int alternate : {0, 1})
            for (int day = 1; day <= 11; ++day) {
                const int pattern = PatternDayOfTimetableDay(day, mode, alternate);
                if (pattern < 0) continue;
                EXPECT_EQ(TimetableDayOfPatternDay(pattern, mode, alternate, 7), day) << mode << alternate << day;
            }
}

// The period that gives a date: the last of the list that covers it and names a timetable (the
// whole year always); a nested period that ends on its outer period's last day gives its days up to
// that last day. A period that names none gives its days to the whole year, current or not.
TEST_F(TimetableCalendarTest, PeriodOfADateIsTheLastNamedPeriodThatCoversIt) {
    std::vector<PeriodRec> list = {MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5),
                                   MakePeriodNode(1, "0601", "0731", TT_MODE_CYCLE, 0, 5),
                                   MakePeriodNode(2, "0701", "0731", TT_MODE_CYCLE, 1, 5),
                                   MakePeriodNode(3, "0901", "0930", TT_MODE_WEEKLY, 0, 5)};
    std::memcpy(list[1].timetableFile, "OUTER", 5);
    std::memcpy(list[2].timetableFile, "INNER", 5);
    struct Case {
        const char* mmdd;
        int period;
    } cases[] = {
        {"0531", 0}, {"0601", 1}, {"0630", 1}, {"0701", 2}, {"0731", 2}, {"0801", 0}, {"0915", 0}, {"0331", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodOfSchoolDay(list, Day(c.mmdd)), c.period) << c.mmdd;
    EXPECT_EQ(PeriodOfSchoolDay(list, 0), -1);
    EXPECT_EQ(PeriodOfSchoolDay({}, Day("0401")), -1);
}

}  // namespace
