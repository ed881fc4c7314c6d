// The week calendar of the lesson records: grids, bounds and week numbers on real calendars.
#include "models/plan/week_calendar.h"

#include <gtest/gtest.h>

#include "data/periods/school_year.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

class WeekCalendar_ : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
    static WeekCalendar Open(int schoolYear) {
        g_settings.g_schoolYear = schoolYear;
        SetSchoolYearCalendar(schoolYear);
        WeekCalendar c;
        c.Fill();
        return c;
    }
    static std::array<int, 7> Row(const WeekCalendar& c, int r) {
        std::array<int, 7> out{};
        for (int i = 0; i < 7; ++i) out[std::size_t(i)] = c.days[std::size_t((r - 1) * 7 + i)];
        return out;
    }
};

TEST_F(WeekCalendar_, AprilOnAWednesdayAndTheWeeksOfTheRows) {
    WeekCalendar c = Open(2026);
    EXPECT_EQ(Row(c, 1), (std::array<int, 7>{29, 30, 31, 1, 2, 3, 4}));
    EXPECT_FALSE(c.InMonth(2));
    EXPECT_TRUE(c.InMonth(3));
    EXPECT_EQ(c.WeekNumber(), 1);
    EXPECT_TRUE(c.ChooseRow(5));  // April 26-30
    EXPECT_EQ(c.WeekNumber(), 5);
    EXPECT_FALSE(c.ChooseRow(6));
    EXPECT_EQ(c.row, 5);
    EXPECT_FALSE(c.PreviousMonth());

    // May keeps the row: its fifth row is May 24-30, week 9; its first row is week 5.
    ASSERT_TRUE(c.NextMonth());
    EXPECT_EQ(c.month, 5);
    EXPECT_EQ(c.WeekNumber(), 9);
    ASSERT_TRUE(c.ChooseRow(1));
    EXPECT_EQ(c.WeekNumber(), 5);
    ASSERT_TRUE(c.ChooseRow(6));  // May 31
    EXPECT_EQ(c.WeekNumber(), 10);
    // June has five rows: the sixth moves up to the fifth (June 28-30).
    ASSERT_TRUE(c.NextMonth());
    EXPECT_EQ(c.row, 5);
    EXPECT_EQ(c.WeekNumber(), 14);

    while (c.NextMonth()) {}
    EXPECT_EQ(c.month, 3);
    ASSERT_TRUE(c.ChooseRow(5));  // March 28-31, 2027: the last week of the school year
    EXPECT_EQ(c.WeekNumber(), 53);
}

TEST_F(WeekCalendar_, LeapFebruaryHas29DaysAndMarchFollowsOnItsWeekday) {
    WeekCalendar c = Open(2023);
    while (c.month != 2) ASSERT_TRUE(c.NextMonth());
    EXPECT_EQ(c.monthLength, 29);
    EXPECT_EQ(Row(c, 1), (std::array<int, 7>{28, 29, 30, 31, 1, 2, 3}));
    EXPECT_EQ(Row(c, 5), (std::array<int, 7>{25, 26, 27, 28, 29, 1, 2}));
    const int lastFebruaryWeek = (c.ChooseRow(5), c.WeekNumber());
    ASSERT_TRUE(c.NextMonth());
    EXPECT_EQ(c.firstWeekday, 5);  // Friday March 1, 2024
    EXPECT_EQ(Row(c, 1), (std::array<int, 7>{25, 26, 27, 28, 29, 1, 2}));
    ASSERT_TRUE(c.ChooseRow(1));
    EXPECT_EQ(c.WeekNumber(), lastFebruaryWeek);
}

}  // namespace
