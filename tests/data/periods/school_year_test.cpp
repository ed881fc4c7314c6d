/*
 * Checks conversions between MMDD dates, ordered keys and day numbers in a school year from 1
 * April to 31 March, whose length follows the calendar last set.
 */
#include <gtest/gtest.h>

#include "data/periods/school_year.h"

TEST(SchoolYearTest, DayNumbersAndKeys) {
    struct Case {
        const char* mmdd;
        int key, day;
    } cases[] = {{"0401", 401, 1}, {"1231", 1231, 275}, {"0101", 1301, 276}, {"0331", 1531, 365}, {"1201", 1201, 245}};
    for (const auto& c : cases) {
        EXPECT_EQ(SchoolYearDateKey(c.mmdd), c.key) << c.mmdd;
        EXPECT_EQ(SchoolYearDayNumber(c.mmdd), c.day) << c.mmdd;
    }
    EXPECT_EQ(SchoolYearDayNumber("1301"), 0);
}

TEST(SchoolYearTest, LeapYearCountsFebruary29) {
    SetSchoolYearCalendar(2023);  // February 2024 has 29 days
    EXPECT_EQ(SchoolYearDayNumber("0331"), 366);
    EXPECT_TRUE(IsValidSchoolYearDate(2, 29, 2023));
    int month = 0, day = 0;
    // April to January fill 275 + 31 = 306 days, so day 335 is 29 February.
    ASSERT_TRUE(SchoolYearDateOfDay(335, &month, &day));
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);
    SetSchoolYearCalendar(2024);
    EXPECT_EQ(SchoolYearDayNumber("0331"), 365);
    EXPECT_FALSE(IsValidSchoolYearDate(2, 29, 2024));
    EXPECT_FALSE(IsValidSchoolYearDate(4, 31, 2024));
    EXPECT_FALSE(IsValidSchoolYearDate(13, 1, 2024));
    // February 2025 has 28 days, so day 366 is past the end.
    EXPECT_FALSE(SchoolYearDateOfDay(366, &month, &day));
    ASSERT_TRUE(SchoolYearDateOfDay(365, &month, &day));
    EXPECT_EQ(month * 100 + day, 331);
}
