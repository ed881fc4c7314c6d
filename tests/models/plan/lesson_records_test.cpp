// The lesson-records screen's model: the week of a calendar row (clamped to the school year) and
// the hours typed into the breakdown (two digits).
#include "models/plan/lesson_records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "models/plan/actual_hours.h"
#include "models/plan/teaching_units.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kT1[] = "T000000001";
constexpr char kL1[] = "L000000001";
constexpr char kC1[] = "1-1       ";

class LessonRecords_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SetYear(2026);  // April 1 a Wednesday
        ASSERT_EQ(ReadActualHoursFile(dir_.path()), 1);
        g_periods.g_teachingUnits = {PlaceholderTeachingUnit()};
        for (int hours : {3, 5}) ASSERT_GE(AddTeachingUnit(kT1, kL1, "u", "", hours), 0);
    }
    void TearDown() override { ResetAllState(); }
    static void SetYear(int year) {
        g_settings.g_schoolYear = year;
        SetSchoolYearCalendar(year);
    }
    static LessonWeek Pick(int month, int row) {
        WeekCalendar calendar;
        calendar.month = month;
        calendar.Fill();
        EXPECT_TRUE(calendar.ChooseRow(row));
        return LessonWeekOf(calendar);
    }
    TempDir dir_;
};

TEST_F(LessonRecords_, WeeksOfCalendarRowsStayInsideTheYear) {
    struct Case {
        int year, month, row;
        const char* text;
        int week, firstDay, lastDay;
    };
    const Case cases[] = {
        // The first row of April starts in March: clamped to April 1.
        {2026, 4, 1, "4\x8C\x8E\x91\xE6" "1\x8F\x54\x81\x69" "4/1\x81\x60" "4/4) ", 1, 1, 4},
        // A row from April 26 to May 2.
        {2026, 4, 5, "4\x8C\x8E\x91\xE6" "5\x8F\x54\x81\x69" "4/26\x81\x60" "5/2) ", 5, 26, 32},
        // The last row of March 2027 (Sunday March 28) ends on March 31, not in April.
        {2026, 3, 5, "3\x8C\x8E\x91\xE6" "5\x8F\x54\x81\x69" "3/28\x81\x60" "3/31) ", 53, 362, 365},
        // A leap school year: Sunday March 31, 2024 alone, day 366.
        {2023, 3, 6, "3\x8C\x8E\x91\xE6" "6\x8F\x54\x81\x69" "3/31\x81\x60" "3/31) ", 54, 366, 366},
    };
    for (const Case& c : cases) {
        SetYear(c.year);
        const LessonWeek w = Pick(c.month, c.row);
        EXPECT_EQ(LessonWeekText(w), c.text) << c.year << " " << c.month << " " << c.row;
        EXPECT_EQ(w.week, c.week);
        EXPECT_EQ(w.firstDay, c.firstDay);
        EXPECT_EQ(w.lastDay, c.lastDay);
    }
    SetYear(2026);
    EXPECT_EQ(LessonWeekRangeText(Pick(4, 1)), "890401900404");
    EXPECT_EQ(FirstLessonWeek().lastDay, 4);
}

TEST_F(LessonRecords_, TypedHoursAreTwoDigits) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"7", 7}, {" 9 ", 9}, {"99", 99}, {"", 0}, {"0", 0},
                                                 {"123", -1}, {"100", -1}, {"-1", -1}, {"1a", -1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseWeekHours(text), value) << text;
    // "123" changes nothing (it is not stored as 12); "12" is stored.
    EXPECT_EQ(CommitBreakdownHours(kT1, kL1, kC1, 0, 3, "123"), kBreakdownRefused);
    EXPECT_EQ(g_periods.g_actualHoursList.size(), 1u);
    EXPECT_EQ(CommitBreakdownHours(kT1, kL1, kC1, 0, 3, "12"), 0);
    EXPECT_EQ(ActualHoursOf(kT1, kL1, kC1, "1   ", 3), 12);
    EXPECT_EQ(CommitBreakdownHours(kT1, kL1, kC1, 1, 3, "4"), 0);
    EXPECT_EQ(CommitBreakdownHours(kT1, kL1, kC1, 2, 3, "4"), kBreakdownRefused);  // no third unit
    const std::vector<BreakdownRow> rows = BreakdownRows(kT1, kL1, kC1, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hours, 12);
    EXPECT_EQ(rows[1].number, "2");
    EXPECT_EQ(BreakdownTotal(rows), 16);
    EXPECT_EQ(BreakdownTotal(BreakdownRows(kT1, kL1, kC1, 4)), 0);
}

}  // namespace
