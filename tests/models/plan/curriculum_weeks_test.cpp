// The curriculum week table against hand tables of real calendars, its month arithmetic and the
// lesson-record week numbers.
#include "models/plan/curriculum_weeks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MonthWeeks = std::vector<std::vector<std::string>>;  // per school month, April first

// Each week as "MMDD" of its first day and "DD" of its Monday and of its last day.
MonthWeeks WeeksByMonth(const CurriculumWeekTable& t) {
    // Always 12 entries, so a month whose weeks are all removed stays as an empty list and the
    // later months keep their index.
    MonthWeeks out(12);
    // For the first week of 2026 the text is " 4 130 4": it starts on April 1, its Monday is March
    // 30 and it ends on the 4th. Numbers are padded with a space, and the lengths are given
    // explicitly, so no terminator is needed.
    for (const CurriculumWeek& w : t.weeks)
        out[std::size_t(w.month)].push_back(std::string(w.startText.data(), 4) + std::string(w.dayText.data(), 4));
    return out;
}

// Days are numbered within the school year, April 1 being 1, and both ends are included. The
// longTerm mark matters: without it an event removes no weeks.
EventRec LongEvent(int firstDay, int lastDay) {
    EventRec e{};
    e.firstDay = firstDay;
    e.lastDay = lastDay;
    e.longTerm = 1;
    return e;
}

struct HandTable {
    const char* name;
    int schoolYear;
    MonthWeeks weeks;
};

TEST(CurriculumWeekTable, MatchesHandTablesOfRealCalendars) {
    // A week runs from Monday to Saturday and belongs to the month of its last day, so April 29 to
    // May 4, 2024 is listed under May. The three years cover an April 1 on a Monday, on a Sunday,
    // which lies in no week, and in midweek.
    const HandTable tables[] = {
        {"April 1 on a Monday; the last week is Monday March 31 alone", 2024, {
            {" 4 1 1 6", " 4 8 813", " 4151520", " 4222227"},
            {" 42929 4", " 5 6 611", " 5131318", " 5202025"},
            {" 52727 1", " 6 3 3 8", " 6101015", " 6171722", " 6242429"},
            {" 7 1 1 6", " 7 8 813", " 7151520", " 7222227"},
            {" 72929 3", " 8 5 510", " 8121217", " 8191924", " 8262631"},
            {" 9 2 2 7", " 9 9 914", " 9161621", " 9232328"},
            {" 93030 5", "10 7 712", "10141419", "10212126"},
            {"102828 2", "11 4 4 9", "11111116", "11181823", "11252530"},
            {"12 2 2 7", "12 9 914", "12161621", "12232328"},
            {"123030 4", " 1 6 611", " 1131318", " 1202025"},
            {" 12727 1", " 2 3 3 8", " 2101015", " 2171722"},
            {" 22424 1", " 3 3 3 8", " 3101015", " 3171722", " 3242429", " 3313131"},
        }},
        {"April 1 on a Sunday: the first week starts on April 2", 2029, {
            {" 4 2 2 7", " 4 9 914", " 4161621", " 4232328"},
            {" 43030 5", " 5 7 712", " 5141419", " 5212126"},
            {" 52828 2", " 6 4 4 9", " 6111116", " 6181823", " 6252530"},
            {" 7 2 2 7", " 7 9 914", " 7161621", " 7232328"},
            {" 73030 4", " 8 6 611", " 8131318", " 8202025"},
            {" 82727 1", " 9 3 3 8", " 9101015", " 9171722", " 9242429"},
            {"10 1 1 6", "10 8 813", "10151520", "10222227"},
            {"102929 3", "11 5 510", "11121217", "11191924"},
            {"112626 1", "12 3 3 8", "12101015", "12171722", "12242429"},
            {"123131 5", " 1 7 712", " 1141419", " 1212126"},
            {" 12828 2", " 2 4 4 9", " 2111116", " 2181823"},
            {" 22525 2", " 3 4 4 9", " 3111116", " 3181823", " 3252530"},
        }},
        {"April 1 on a Wednesday: a partial first week, the last week March 29-31", 2026, {
            {" 4 130 4", " 4 6 611", " 4131318", " 4202025"},
            {" 42727 2", " 5 4 4 9", " 5111116", " 5181823", " 5252530"},
            {" 6 1 1 6", " 6 8 813", " 6151520", " 6222227"},
            {" 62929 4", " 7 6 611", " 7131318", " 7202025"},
            {" 72727 1", " 8 3 3 8", " 8101015", " 8171722", " 8242429"},
            {" 83131 5", " 9 7 712", " 9141419", " 9212126"},
            {" 92828 3", "10 5 510", "10121217", "10191924", "10262631"},
            {"11 2 2 7", "11 9 914", "11161621", "11232328"},
            {"113030 5", "12 7 712", "12141419", "12212126"},
            {"122828 2", " 1 4 4 9", " 1111116", " 1181823", " 1252530"},
            {" 2 1 1 6", " 2 8 813", " 2151520", " 2222227"},
            {" 3 1 1 6", " 3 8 813", " 3151520", " 3222227", " 3292931"},
        }},
    };
    for (const HandTable& h : tables) {
        SCOPED_TRACE(h.name);
        const CurriculumWeekTable t = BuildCurriculumWeekTable(h.schoolYear, {});
        EXPECT_EQ(WeeksByMonth(t), h.weeks);
        ASSERT_EQ(t.months.size(), 12u);
        // No week may reach past March 31, even when its Saturday falls in April.
        for (const CurriculumWeek& w : t.weeks) EXPECT_LE(w.lastDay, t.yearDays);
    }
}

TEST(CurriculumWeekTable, PartialFirstWeekAndTheLastWeekCutAtMarch31) {
    const CurriculumWeekTable wed = BuildCurriculumWeekTable(2026, {});
    EXPECT_TRUE(wed.partialFirstWeek);
    // Wednesday April 1 to Saturday April 4.
    EXPECT_EQ(wed.firstWeekDays, 4);
    EXPECT_EQ(wed.weeks.front().firstDay, 1);
    // Day 365 is March 31, so the last week holds only days 363 to 365.
    EXPECT_EQ(wed.weeks.back().firstDay, 363);  // Monday March 29
    EXPECT_EQ(wed.weeks.back().lastDay, 365);
    EXPECT_EQ(wed.weeks.back().month, 11);
    EXPECT_EQ(wed.weeks.size(), 53u);

    // With April 1 on a Monday the first week is whole, and with April 1 on a Sunday it begins
    // whole on April 2, so neither is partial.
    for (int year : {2024, 2029}) {
        const CurriculumWeekTable t = BuildCurriculumWeekTable(year, {});
        EXPECT_FALSE(t.partialFirstWeek) << year;
    }
}

TEST(CurriculumWeekTable, LeapYearMarchFallsOnItsRealWeekdays) {
    // School year 2023: February 29, 2024 exists and March 1, 2024 is a Friday.
    const CurriculumWeekTable t = BuildCurriculumWeekTable(2023, {});
    EXPECT_EQ(t.yearDays, 366);
    const MonthWeeks weeks = WeeksByMonth(t);
    const std::vector<std::string> february{" 12929 3", " 2 5 510", " 2121217", " 2191924"};
    // The first week shows the leap day: Monday February 26 plus five days is March 2 only if
    // February 29 is counted; otherwise it would end on the 3rd.
    const std::vector<std::string> march{" 22626 2", " 3 4 4 9", " 3111116", " 3181823", " 3252530"};
    EXPECT_EQ(weeks[10], february);
    EXPECT_EQ(weeks[11], march);
}

TEST(CurriculumWeekTable, AugustEventWeeksLeaveTheTable) {
    // 2026: August 1 is day 123, August 31 day 153; July 27 day 118.
    const EventRec august[] = {LongEvent(123, 153)};
    // Only weeks lying wholly inside the event go. July 27 to August 1 has just its Saturday in
    // it, and August 31 to September 5 just its Monday, so both stay.
    const CurriculumWeekTable t = BuildCurriculumWeekTable(2026, august);
    MonthWeeks expected = WeeksByMonth(BuildCurriculumWeekTable(2026, {}));
    expected[4] = {" 72727 1"};
    EXPECT_EQ(WeeksByMonth(t), expected);
    // The weeks of April to July add up to 4 + 5 + 4 + 4 = 17, the index of August's first week,
    // the one that was kept.
    EXPECT_EQ(t.weeks[std::size_t(t.months[0].weeks + t.months[1].weeks + t.months[2].weeks +
                                  t.months[3].weeks)].ordinal, 1);
    ASSERT_EQ(t.months.size(), 12u);
    EXPECT_EQ(t.months[4].weeks, 1);
    // Monday August 3 to Sunday August 30 are removed days; the weeks kept are not.
    EXPECT_FALSE(t.removedDays[122]);
    // The index is the day number itself, so 125 is August 3. Day 152 is a Sunday: it belongs to
    // no week, yet goes with the removed week before it.
    EXPECT_TRUE(t.removedDays[125]);
    EXPECT_TRUE(t.removedDays[152]);
    EXPECT_FALSE(t.removedDays[153]);

    // An event from July 27 takes August's last week too: August leaves the month list, and the
    // month arithmetic passes over it.
    const EventRec wider[] = {LongEvent(118, 153), LongEvent(1, 365)};
    // The same whole-year range without the long-term mark, which must leave all 53 weeks in
    // place.
    const EventRec notLong[] = {[] { EventRec e = LongEvent(1, 365); e.longTerm = 0; return e; }()};
    EXPECT_EQ(BuildCurriculumWeekTable(2026, notLong).weeks.size(), 53u);
    // The two events of the array are passed one at a time; this one covers the whole year and
    // empties the table.
    EXPECT_TRUE(BuildCurriculumWeekTable(2026, std::span(wider + 1, 1)).weeks.empty());
    const CurriculumWeekTable gap = BuildCurriculumWeekTable(2026, std::span(wider, 1));
    ASSERT_EQ(gap.months.size(), 11u);
    // A month's place in the list and its number part here: place 4 now holds month 5, September,
    // counted from April as 0.
    EXPECT_EQ(gap.months[4].month, 5);
    EXPECT_EQ(GetMonthPosition(gap, 8), 4);  // the next month present: September
    EXPECT_EQ(GetMonthPosition(gap, 9), 4);
    EXPECT_EQ(CountMonthsInRange(gap, 4, 3), 11);
    // July and September count, and the absent August between them does not.
    EXPECT_EQ(CountMonthsInRange(gap, 7, 9), 2);
}

TEST(CurriculumWeekTable, MonthArithmetic) {
    const CurriculumWeekTable t = BuildCurriculumWeekTable(2026, {});
    EXPECT_EQ(GetMonthPosition(t, 4), 0);
    EXPECT_EQ(GetMonthPosition(t, 7), 3);
    EXPECT_EQ(GetMonthPosition(t, 3), 11);
    // -1 marks a number that is no calendar month.
    EXPECT_EQ(GetMonthPosition(t, 13), -1);
    EXPECT_EQ(CountMonthsInRange(t, 4, 3), 12);
    // In school-year order September comes after August, so this range runs backwards and gives
    // -1, while April to March above is the full year.
    EXPECT_EQ(CountMonthsInRange(t, 9, 8), -1);
    EXPECT_EQ(CountMonthsInRange(t, 1, 3), 3);
    EXPECT_EQ(CountMonthsInRange(t, 0, 5), -1);
    // December and January are neighbours in the school year, so the range crosses the new year
    // without wrapping.
    EXPECT_EQ(CountMonthsInRange(t, 12, 1), 2);
    EXPECT_EQ(WeeksBeforeMonthPosition(t, 0), 0);
    // The weeks of April and May, which is also the index of June's first week.
    EXPECT_EQ(WeeksBeforeMonthPosition(t, 2), 4 + 5);
}

// These weeks are numbered apart from the curriculum table's: they open on Sunday, so Sundays have
// a week here, and the first is week 1 however few days it has.
TEST(LessonWeeks, SundayToSaturdayWeeksFromTheWeekOfApril1) {
    // April 1 on a Wednesday: April 1-4 are week 1, April 5 starts week 2.
    EXPECT_EQ(AprilFirstWeekday(2026), 3);
    // The arguments are the day number, the weekday of April 1 with Sunday as 0, and the days in
    // the year.
    EXPECT_EQ(LessonWeekOfDay(1, 3, 365), 1);
    EXPECT_EQ(LessonWeekOfDay(4, 3, 365), 1);
    EXPECT_EQ(LessonWeekOfDay(5, 3, 365), 2);
    // A day past the end of the year has no week and gives 0; day 366 is valid only in a leap
    // school year.
    EXPECT_EQ(LessonWeekOfDay(366, 3, 365), 0);
    // School year 2023 (April 1 a Saturday): Friday March 1, 2024 (day 336) and Saturday March 2
    // share a week, Sunday March 3 opens the next.
    EXPECT_EQ(AprilFirstWeekday(2023), 6);
    // Counted in whole weeks from the Sunday on or before April 1, (336 - 1 + 6) / 7 and (337 - 1
    // + 6) / 7 are both 48, while day 338 gives 49.
    EXPECT_EQ(LessonWeekOfDay(336, 6, 366), LessonWeekOfDay(337, 6, 366));
    EXPECT_EQ(LessonWeekOfDay(338, 6, 366), LessonWeekOfDay(337, 6, 366) + 1);
}

}  // namespace
