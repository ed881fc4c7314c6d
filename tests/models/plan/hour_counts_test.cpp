// The hour-count engine against counts made by hand on the calendar.
#include "models/plan/hour_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/files/timetable_file.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/periods/school_year.h"
#include "data/periods/work_timetable.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "tests/models/plan/plan_fixture.h"

namespace plan_test {
namespace {

const std::vector<Code10> kAllClasses = {ClassCode(1), ClassCode(2), ClassCode(3)};

int Day(const char* mmdd) { return SchoolYearDayNumber(mmdd); }

class HourCounts_ : public PlanSchool {
protected:
    YearTimetables Read() {
        YearTimetables year;
        EXPECT_EQ(ReadYearTimetables(year), 0);
        return year;
    }
    HourCounts BySubject(const YearTimetables& year, const std::string& subject) {
        HourCounts counts;
        EXPECT_EQ(ComputeDailyHourCounts(year, subject.c_str(), kAllClasses, counts), 0);
        return counts;
    }
    int Sum(const HourCounts& counts, int entry, const char* from, const char* to) {
        return SumDayRange(counts, entry, Day(from), Day(to));
    }
    // The whole year weekly: lesson 1 on Monday period 1 (classes 1 and 3) and Wednesday period 2
    // (class 1); lesson 2 on Tuesday period 3 (classes 1 and 3); the special subject on Friday
    // period 4 (class 2).
    void WeeklyYear() {
        AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
        WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {1, 3, 2, 1}, {2, 1, 1, 3}, {3, 2, 3, 1}, {3, 2, 3, 3}, {4, 5, 4, 2}});
    }
    // The weekly year, May (05/01-05/31) naming no timetable and June (06/01-06/30) naming JUNE,
    // lesson 1 on Thursday period 1 of class 1 only; the working copies TEMP9999 of the whole year
    // (class 1 on Tuesdays and Wednesdays, period 1) and of May (Tuesdays), which the list names not.
    void YearMayAndJune() {
        WeeklyYear();
        AddPeriod("0501", "0531", TT_MODE_WEEKLY, 0, "");
        AddPeriod("0601", "0630", TT_MODE_WEEKLY, 0, "JUNE");
        for (const char* folder : {"05010531", "06010630"}) SaveTables(dir_ / folder);
        WriteSaved(dir_ / "06010630" / "JUNE.KLM", {{1, 4, 1, 1}});
        WriteSaved(dir_ / "TEMP9999.KLM", {{1, 2, 1, 1}, {1, 3, 1, 1}});
        WriteSaved(dir_ / "05010531" / "TEMP9999.KLM", {{1, 2, 1, 1}});
    }
    // The whole year weekly with piece 1 on day 1, period 1 (class 1), and the two-week period TERM2
    // (09/01 to 12/31) with its own tables and no timetable yet: its folder.
    fs::path YearAndTerm2() {
        AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
        AddPeriod("0901", "1231", TT_MODE_CYCLE, 0, "TERM2");
        const fs::path folder = dir_ / "09011231";
        SaveTables(folder);
        WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}});
        return folder;
    }
};

// April 2026 begins on a Wednesday: 4 Mondays, 5 Wednesdays, 4 Tuesdays, 4 Fridays.
TEST_F(HourCounts_, WeeklyTimetableLessEventsOfTheSchoolAndOfOneGrade) {
    WeeklyYear();
    // The whole school loses period 2 of April 1; grade 2 loses period 1 of Monday April 6.
    AddEvent(Day("0401"), Day("0401"), 0b10, EVENT_TARGET_WHOLE_SCHOOL);
    AddEvent(Day("0406"), Day("0406"), 0b1, 1 << 2);
    const YearTimetables year = Read();
    const HourCounts subject1 = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(subject1, 0, "0401", "0430"), 4 + 5 - 1);
    EXPECT_EQ(Sum(subject1, 1, "0401", "0430"), 0);
    EXPECT_EQ(Sum(subject1, 2, "0401", "0430"), 4 - 1);
    EXPECT_EQ(subject1.days[0][std::size_t(Day("0401"))], 0);
    EXPECT_EQ(subject1.days[0][std::size_t(Day("0408"))], 1);
    const HourCounts subject2 = BySubject(year, Code('L', 2));
    EXPECT_EQ(Sum(subject2, 0, "0401", "0430"), 4);
    EXPECT_EQ(Sum(subject2, 2, "0401", "0430"), 4);
    const HourCounts special = BySubject(year, "J0001     ");
    EXPECT_EQ(Sum(special, 1, "0401", "0430"), 4);
    EXPECT_EQ(Sum(special, 0, "0401", "0430"), 0);
    // An event for class 1 alone (by its position) blocks nothing of class 3.
    AddEvent(Day("0407"), Day("0407"), 0b100, 0, 0b1);
    const HourCounts afterClassEvent = BySubject(year, Code('L', 2));
    EXPECT_EQ(Sum(afterClassEvent, 0, "0401", "0430"), 3);
    EXPECT_EQ(Sum(afterClassEvent, 2, "0401", "0430"), 4);
}

TEST_F(HourCounts_, TeacherRulesOfTheScreenAndOfTheOtherCallers) {
    WeeklyYear();
    const YearTimetables year = Read();
    const std::string t1 = Code('T', 1), t2 = Code('T', 2), subject2 = Code('L', 2), subject3 = Code('L', 3);
    HourCounts counts;
    // Teacher 1 is on the second row of lesson 2: the screen counts it, the other callers do not.
    ASSERT_EQ(ComputeSubjectDayCounts(year, t1.c_str(), subject2.c_str(), kAllClasses, HOUR_COUNT_SCREEN, counts), 0);
    EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4);
    ASSERT_EQ(ComputeSubjectDayCounts(year, t1.c_str(), subject2.c_str(), kAllClasses, HOUR_COUNT_LESSON_RECORDS, counts), 0);
    EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 0);
    ASSERT_EQ(ComputeSubjectDayCountsByHeadTeacher(year, t2.c_str(), subject2.c_str(), kAllClasses, counts), 0);
    EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4);
    // The special subject: by its own code on the screen, by its member's subject name elsewhere.
    ASSERT_EQ(ComputeSubjectDayCounts(year, t2.c_str(), "J0001     ", kAllClasses, HOUR_COUNT_SCREEN, counts), 0);
    EXPECT_EQ(Sum(counts, 1, "0401", "0430"), 4);
    ASSERT_EQ(ComputeSubjectDayCounts(year, t2.c_str(), subject3.c_str(), kAllClasses, HOUR_COUNT_CURRICULUM_DISPLAY, counts), 0);
    EXPECT_EQ(Sum(counts, 1, "0401", "0430"), 4);
    ASSERT_EQ(ComputeSubjectDayCounts(year, t1.c_str(), "J0001     ", kAllClasses, HOUR_COUNT_SCREEN, counts), 0);
    EXPECT_EQ(Sum(counts, 1, "0401", "0430"), 0);
    // Without a code or a class nothing is counted.
    EXPECT_EQ(ComputeSubjectDayCounts(year, "          ", subject2.c_str(), kAllClasses, HOUR_COUNT_SCREEN, counts), HOURS_NO_INPUT);
    EXPECT_EQ(ComputeDailyHourCounts(year, subject2.c_str(), {}, counts), HOURS_NO_INPUT);
    EXPECT_TRUE(counts.days.empty());
}

// The whole year weekly, 9/1-12/31 a two-week period (5 + 5 days) of its own, 1/1-3/31 a period
// without a timetable of its own.
TEST_F(HourCounts_, WeeklyYearWithATwoWeekPeriodAndAPeriodWithoutTimetable) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {1, 3, 2, 1}});
    AddPeriod("0901", "1231", TT_MODE_CYCLE, 0, "TERM2");
    AddPeriod("0101", "0331", TT_MODE_WEEKLY, 0, "");
    const fs::path folder = dir_ / "09011231";
    SaveTables(folder);
    // Monday of week A; the second file's day 2 is Tuesday of week B.
    WriteSaved(folder / "TERM2.KLM", {{1, 1, 1, 1}});
    WriteSaved(folder / "TERM2.KL2", {{1, 2, 1, 1}});
    const YearTimetables year = Read();
    EXPECT_TRUE(year.unread.empty());
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0901", "0930"), 4);
    EXPECT_EQ(Sum(counts, 0, "0901", "1231"), 17);
    EXPECT_EQ(Sum(counts, 0, "0831", "0831"), 1);
    EXPECT_EQ(Sum(counts, 0, "0101", "0131"), 8);
    EXPECT_EQ(Sum(counts, 0, "0401", "0331"), 87);
    // 9/1, a Tuesday, restarted week A in the week of 8/30: 9/8 is the Tuesday of week B, 9/14 the
    // Monday of week A.
    EXPECT_EQ(counts.days[0][std::size_t(Day("0907"))], 0);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0908"))], 1);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0914"))], 1);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0915"))], 0);
}

// A two-week pair without its .KL2 (a whole year or a period made a cycle since its timetable was
// saved) counts its first week, as the window opens it, the missing file named; a pair of which
// neither file is there counts nothing, its period unread.
TEST_F(HourCounts_, MissingSecondWeekFileCountsTheFirstWeekAsAnEmptySecondWeekDoes) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {1, 3, 2, 1}});
    AddPeriod("0901", "1231", TT_MODE_CYCLE, 0, "TERM2");
    const fs::path folder = dir_ / "09011231";
    SaveTables(folder);
    WriteSaved(folder / "TERM2.KLM", {{1, 1, 1, 1}});
    const YearTimetables year = Read();
    EXPECT_TRUE(year.unread.empty());
    ASSERT_EQ(year.periods.size(), 2u);
    EXPECT_TRUE(year.periods[1].read);
    EXPECT_EQ(year.periods[1].unreadFileText, "２週目のファイル「TERM2.KL2」がありません");
    // A weekly save set the second week aside: the text says where it is.
    WriteSaved(folder / "TERM2.BK2", {{1, 1, 2, 1}});
    EXPECT_EQ(Read().periods[1].unreadFileText, "２週目のファイル「TERM2.KL2」がありません（前の２週目は「TERM2.BK2」にあります）");
    fs::remove(folder / "TERM2.BK2");
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_GT(Sum(counts, 0, "0901", "1231"), 0);

    WriteSaved(folder / "TERM2.KL2", {});
    const YearTimetables empty = Read();
    EXPECT_TRUE(empty.periods[1].unreadFileText.empty());
    const HourCounts emptyCounts = BySubject(empty, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0901", "1231"), Sum(emptyCounts, 0, "0901", "1231"));
    EXPECT_EQ(Sum(counts, 0, "0401", "0331"), Sum(emptyCounts, 0, "0401", "0331"));

    fs::remove(folder / "TERM2.KL2");
    fs::remove(folder / "TERM2.KLM");
    const YearTimetables none = Read();
    ASSERT_EQ(none.unread.size(), 1u);
    EXPECT_EQ(none.unread[0].first, 1);
    EXPECT_NE(none.unread[0].second.find("TERM2.KLM"), std::string::npos);
    EXPECT_EQ(Sum(BySubject(none, Code('L', 1)), 0, "0901", "1231"), 0);
    EXPECT_EQ(Sum(BySubject(none, Code('L', 1)), 0, "0401", "0331"), 70);
}

// School year 2023: February 2024 has 29 days, and March 1, 2024 is a Friday.
TEST_F(HourCounts_, LeapSchoolYearCountsMarchOnTheRealFridays) {
    SetSchoolYear(2023);
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 5, 1, 1}, {1, 4, 2, 1}});
    const YearTimetables year = Read();
    EXPECT_EQ(year.yearDays, 366);
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0301", "0331"), 5 + 4);
    EXPECT_EQ(Sum(counts, 0, "0201", "0229"), 5 + 4);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0229"))], 1);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0301"))], 1);
    EXPECT_EQ(counts.days[0][std::size_t(Day("0331"))], 0);
    EXPECT_EQ(Sum(counts, 0, "0401", "0331"), 104);
}

// The whole year in the cycle mode with alternate Saturdays (6 + 5 days), October and November a
// period with the 5 + 5 week: each lays its own second week over the calendar.
TEST_F(HourCounts_, PeriodsWithDifferentAlternateSaturdays) {
    AddPeriod("0401", "0331", TT_MODE_CYCLE, 1, "A6");
    WriteSaved(dir_ / "A6.KLM", {{1, 6, 1, 1}});
    WriteSaved(dir_ / "A6.KL2", {{1, 1, 1, 1}});
    AddPeriod("1001", "1130", TT_MODE_CYCLE, 0, "B5");
    const fs::path folder = dir_ / "10011130";
    SaveTables(folder);
    WriteSaved(folder / "B5.KLM", {{1, 5, 1, 1}});
    WriteSaved(folder / "B5.KL2", {{1, 1, 1, 1}});
    const YearTimetables year = Read();
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4);
    EXPECT_EQ(Sum(counts, 0, "1001", "1130"), 9);
    EXPECT_EQ(Sum(counts, 0, "1201", "1231"), 4);
    EXPECT_EQ(Sum(counts, 0, "0401", "0331"), 52);
}

// A period whose timetable was saved in another week shape than the one the period list gives it
// now (its week shape changed by 期間 > 変更): each lesson counts on its own day of its own week, and
// a first-week Saturday the week no longer has is passed over. In the fixed mode, whose second week
// repeats the first, a second-week line that is not the first week's lesson of its weekday counts
// nothing (counted apart), as the loaders pass it over. The period counts as the same lessons saved
// in the week it has now, whether it is the current period or another one.
TEST_F(HourCounts_, APeriodSavedInAnotherWeekShapeCountsEachLessonOnItsOwnDay) {
    struct Case {
        const char* what;
        int mode, alternateSaturday;  // the period's week now
        std::vector<CellLine> savedKlm, savedKl2, klm, kl2;  // as saved, and as saved in the week now
        int outside, unrepeated;
    };
    const Case cases[] = {
        {"cycle 6+5 made 5+5", TT_MODE_CYCLE, 0,
         {{1, 2, 1, 1}, {1, 6, 1, 1}}, {{1, 1, 1, 1}}, {{1, 2, 1, 1}}, {{1, 1, 1, 1}}, 1, 0},
        {"variable 6+5 made 5+5", TT_MODE_VARIABLE, 0,
         {{1, 2, 1, 1}, {1, 6, 1, 1}}, {{1, 7, 1, 1}, {1, 11, 2, 1}}, {{1, 2, 1, 1}}, {{1, 6, 1, 1}, {1, 10, 2, 1}}, 1, 0},
        {"variable 5+5 made 6+5", TT_MODE_VARIABLE, 1,
         {{1, 2, 1, 1}}, {{1, 6, 1, 1}, {1, 10, 2, 1}}, {{1, 2, 1, 1}}, {{1, 7, 1, 1}, {1, 11, 2, 1}}, 0, 0},
        {"cycle 6+5 made fixed", TT_MODE_FIXED, 1,
         {{1, 2, 1, 1}}, {{1, 2, 1, 1}, {1, 4, 1, 1}, {2, 4, 3, 3}}, {{1, 2, 1, 1}}, {{1, 2, 1, 1}}, 0, 2},
        {"variable 6+5 made fixed", TT_MODE_FIXED, 1,
         {{1, 2, 1, 1}, {1, 6, 1, 1}}, {{1, 8, 1, 1}, {1, 11, 2, 1}}, {{1, 2, 1, 1}, {1, 6, 1, 1}}, {{1, 2, 1, 1}}, 0, 1},
    };
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}});
    AddPeriod("1001", "1130", TT_MODE_CYCLE, 0, "TERM");
    const fs::path folder = dir_ / "10011130";
    SaveTables(folder);
    for (const Case& c : cases) {
        for (int current : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << c.what << (current ? ", current" : ", another period"));
            g_periods.g_curPeriod = current;
            g_periods.g_periodList[1].timetableMode = std::int8_t(c.mode);
            g_periods.g_periodList[1].alternateSaturday = std::uint8_t(c.alternateSaturday);
            WriteSaved(folder / "TERM.KLM", c.klm);
            WriteSaved(folder / "TERM.KL2", c.kl2);
            const YearTimetables inTheWeekNow = Read();
            ASSERT_TRUE(inTheWeekNow.unread.empty());
            const HourCounts expected = BySubject(inTheWeekNow, Code('L', 1));
            ASSERT_GT(Sum(expected, 0, "1001", "1130"), 0);

            WriteSaved(folder / "TERM.KLM", c.savedKlm);
            WriteSaved(folder / "TERM.KL2", c.savedKl2);
            const YearTimetables year = Read();
            EXPECT_TRUE(year.unread.empty());
            EXPECT_EQ(year.periods[1].outsideWeekLines, c.outside);
            EXPECT_EQ(year.periods[1].unrepeatedLines, c.unrepeated);
            const HourCounts counts = BySubject(year, Code('L', 1));
            for (int entry : {0, 1, 2})
                EXPECT_EQ(Sum(counts, entry, "0401", "0331"), Sum(expected, entry, "0401", "0331")) << entry;
        }
    }
}

// A variable pair whose second-week lines cannot tell the first week it was saved after (a 5 + 5
// pair with empty second-week Mondays, counted in 6 + 5) is counted after the first week now, and
// the period says so, as the loaders say it; a line that tells leaves nothing to say.
TEST_F(HourCounts_, APeriodWhoseSecondWeekShapeIsGuessedSaysSo) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}});
    AddPeriod("1001", "1130", TT_MODE_VARIABLE, 1, "TERM");
    const fs::path folder = dir_ / "10011130";
    SaveTables(folder);
    WriteSaved(folder / "TERM.KLM", {{1, 2, 1, 1}});
    for (const bool monday : {false, true}) {
        SCOPED_TRACE(monday ? "a second-week Monday" : "no second-week Monday");
        std::vector<CellLine> kl2{{1, 8, 1, 1}, {1, 10, 2, 1}};
        if (monday) kl2.push_back({1, 6, 3, 1});
        WriteSaved(folder / "TERM.KL2", kl2);
        const YearTimetables year = Read();
        ASSERT_TRUE(year.unread.empty());
        EXPECT_EQ(year.periods[1].secondWeekShapeUntold, !monday);
        EXPECT_FALSE(year.periods[0].secondWeekShapeUntold);
    }
}

// A 5 + 5 two-week year: the grade count restarts week A at a month's start, the teacher count of
// the screen alternates strictly (52 weeks: 28 Mondays of week A against 26).
TEST_F(HourCounts_, TeacherCountOfTheScreenAlternatesStrictlyInAFivePlusFiveYear) {
    AddPeriod("0401", "0331", TT_MODE_CYCLE, 0, "AB");
    WriteSaved(dir_ / "AB.KLM", {{3, 1, 1, 1}});
    WriteSaved(dir_ / "AB.KL2", {});
    const YearTimetables year = Read();
    const HourCounts grade = BySubject(year, Code('L', 2));
    EXPECT_EQ(Sum(grade, 0, "0401", "0331"), 28);
    HourCounts teacher;
    ASSERT_EQ(ComputeSubjectDayCounts(year, Code('T', 1).c_str(), Code('L', 2).c_str(), kAllClasses, HOUR_COUNT_SCREEN,
                                      teacher),
              0);
    EXPECT_EQ(Sum(teacher, 0, "0401", "0331"), 26);
}

// A fixed two-week period (6 + 5 days) whose own basic settings link Saturday period 1 of week A to
// Tuesday period 1 of week B (day 8): the Saturday lesson counts on both.
TEST_F(HourCounts_, FixedPeriodCountsItsOwnSaturdayLinks) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "");
    AddPeriod("1001", "1130", TT_MODE_FIXED, 1, "FX");
    const fs::path folder = dir_ / "10011130";
    SaveTables(folder);
    WriteSaved(folder / "FX.KLM", {{1, 6, 1, 1}});
    WriteSaved(folder / "FX.KL2", {});
    std::vector<std::string> basic(19, "   0");
    basic.push_back("   2  81");
    WriteBytes(folder / "KLMBAS00.DAT", CrLf(basic));
    HourCounts counts = BySubject(Read(), Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "1001", "1130"), 5 + 4);
    basic.back() = "   2   0";
    WriteBytes(folder / "KLMBAS00.DAT", CrLf(basic));
    counts = BySubject(Read(), Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "1001", "1130"), 5);
}

// Without a timetable in hand (kelmor-cli's count), every period counts the saved timetable that the
// period list names for it, the current one as any other: neither a working timetable nor a period
// timetable file left in the folder counts, and a whole year that names none counts nothing.
TEST_F(HourCounts_, EveryPeriodCountsTheTimetableItsListNamesWhicheverIsCurrent) {
    YearMayAndJune();
    // What the window may hold beside: a stray period timetable file.
    WriteBytes(dir_ / "ST_TEMP.$$$", "        ,260401,120000,   , \r\n04010331\r\n" + TimetableLine({1, 5, 1, 1}) + "\r\n");
    for (int current : {0, 1, 2}) {
        SCOPED_TRACE(current);
        g_periods.g_curPeriod = current;
        const YearTimetables year = Read();
        EXPECT_FALSE(NoTimetableRead(year));
        EXPECT_FALSE(NoTimetableSet(year));
        const HourCounts counts = BySubject(year, Code('L', 1));
        // May keeps the whole year's Mondays (4) and Wednesdays (4); June counts its Thursdays.
        EXPECT_EQ(Sum(counts, 0, "0501", "0531"), 4 + 4);
        EXPECT_EQ(Sum(counts, 0, "0601", "0630"), 4);
        EXPECT_EQ(Sum(counts, 2, "0601", "0630"), 0);
    }
    // The whole year naming no timetable: its days count 0 and nothing says a timetable was read.
    g_periods.g_periodList.resize(1);
    g_periods.g_periodList[0].timetableFile[0] = '\0';
    g_periods.g_curPeriod = 0;
    const YearTimetables none = Read();
    EXPECT_TRUE(NoTimetableRead(none));
    EXPECT_TRUE(NoTimetableSet(none));
    EXPECT_TRUE(none.unread.empty());
    EXPECT_EQ(Sum(BySubject(none, Code('L', 1)), 0, "0401", "0331"), 0);
    // Naming one that cannot be read, a timetable is set: what is said is that it was not read.
    std::memcpy(g_periods.g_periodList[0].timetableFile, "GONE", 5);
    const YearTimetables missing = Read();
    EXPECT_TRUE(NoTimetableRead(missing));
    EXPECT_FALSE(NoTimetableSet(missing));
    EXPECT_EQ(missing.unread.size(), 1u);
}

// The current period counts the timetable in hand when there is one: the store's cells while they
// hold changes not yet written, else the file the store holds unchanged, named by the list or not;
// the other periods count what the list names for them.
TEST_F(HourCounts_, TheCurrentPeriodCountsTheTimetableInHand) {
    YearMayAndJune();
    const auto hours = [&](int current, const TimetableInHand& inHand, const char* from, const char* to) {
        g_periods.g_curPeriod = current;
        YearTimetables year;
        EXPECT_EQ(ReadYearTimetables(year, inHand), 0);
        EXPECT_TRUE(year.unread.empty());
        return Sum(BySubject(year, Code('L', 1)), 0, from, to);
    };
    // April 2026: 4 Mondays, 4 Tuesdays, 5 Wednesdays, 5 Thursdays; May: 4 Tuesdays, 4 Wednesdays.
    EXPECT_EQ(hours(0, {}, "0401", "0430"), 4 + 5) << "no timetable in hand: the list's YEAR";
    EXPECT_EQ(hours(0, {false, dir_.path(), "TEMP9999"}, "0401", "0430"), 4 + 5);
    EXPECT_EQ(hours(0, {false, dir_.path(), "TEMP9999"}, "0501", "0531"), 4 + 4) << "May names none";
    EXPECT_EQ(hours(0, {false, dir_.path(), "TEMP9999"}, "0601", "0630"), 4) << "June counts its own";
    EXPECT_EQ(hours(1, {}, "0501", "0531"), 4 + 4) << "May without a timetable in hand keeps the year's";
    EXPECT_EQ(hours(1, {false, dir_ / "05010531", "TEMP9999"}, "0501", "0531"), 4) << "May's own, named or not";
    EXPECT_EQ(hours(1, {false, dir_ / "05010531", "TEMP9999"}, "0401", "0430"), 4 + 5);

    // Changes not yet written: the store's cells (class 1 on Thursday period 1), and an emptied store
    // counts 0.
    ASSERT_EQ(SetClassCell(1, 4, 1, 1, 0, -1), 0);
    EXPECT_EQ(hours(0, {true, {}, {}}, "0401", "0430"), 5);
    EXPECT_EQ(hours(0, {true, {}, {}}, "0601", "0630"), 4);
    ClearTimetableWeek(0);
    g_periods.g_curPeriod = 0;
    YearTimetables emptied;
    ASSERT_EQ(ReadYearTimetables(emptied, {true, {}, {}}), 0);
    EXPECT_FALSE(NoTimetableRead(emptied)) << "an emptied timetable is a timetable";
    EXPECT_EQ(Sum(BySubject(emptied, Code('L', 1)), 0, "0401", "0531"), 0);
}

// Which timetable the window has in hand.
TEST_F(HourCounts_, TheWindowsTimetableInHand) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    g_periods.g_curPeriod = 0;
    EXPECT_TRUE(CurrentTimetableInHand().Empty()) << "nothing opened";
    RecordWorkTimetable(0, dir_.path(), "JIKAN");
    struct Case {
        const char* what;
        int modified, changeLevel, linkState, printTool;
        bool store;
    } cases[] = {
        {"the store as its file holds it", 0, 0, 1, 0, false},
        {"changes not yet written", 1, 1, 1, 0, true},
        {"records deleted under the store", 1, 3, 1, 0, false},
        {"tables to be linked again", 1, 0, 0, 0, false},
        {"the print tool's timetable", 1, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_placement.g_timetableModified = c.modified;
        g_flags.g_dataChangeLevel = c.changeLevel;
        g_flags.g_linkState = c.linkState;
        g_gridWork.g_printToolMode = c.printTool;
        const TimetableInHand inHand = CurrentTimetableInHand();
        EXPECT_EQ(inHand.store, c.store);
        EXPECT_EQ(inHand.name, c.store ? "" : "JIKAN");
    }
}

TEST_F(HourCounts_, EndBeforeStartAndTermSums) {
    WeeklyYear();
    const YearTimetables year = Read();
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0430", "0401"), 0);
    std::array<int, 3> terms{};
    EXPECT_EQ(SumHourCounts(counts, 0, "0401", terms), 0);
    EXPECT_EQ(SumHourCounts(counts, 0, "0402", terms), 1);
    EXPECT_EQ(terms[0], Sum(counts, 0, "0401", "0731"));
    EXPECT_EQ(terms[1], Sum(counts, 0, "0901", "1231"));
    EXPECT_EQ(terms[2], Sum(counts, 0, "0101", "0331"));
    EXPECT_EQ(SumHourCounts(counts, 5, "0402", terms), -1);
}

// A period whose timetable holds a line that names no cell of it counts nothing, and the first such
// line is named: counting the rest would give hours that look right and are not.
TEST_F(HourCounts_, ALineThatNamesNoCellLeavesItsPeriodUnreadAndNamesTheLine) {
    const fs::path folder = YearAndTerm2();
    const std::string good = TimetableLine({1, 1, 1, 1});
    struct Case {
        const char* what;
        std::string line;  // the third line of TERM2.KLM (after the header and a good line)
        bool cut;          // written without its line end
    } cases[] = {
        {"a day past the longest cycle of any week", TimetableLine({1, 12, 1, 1}), false},
        {"day 0", TimetableLine({1, 0, 1, 1}), false},
        {"period 10", TimetableLine({1, 1, 10, 1}), false},
        {"a class that is not the piece's", TimetableLine({1, 2, 1, 2}), false},
        {"bytes that are not a cell line", "\x82\xA0\xFF garbage", false},
        {"a last line cut short", good.substr(0, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSaved(folder / "TERM2.KL2", {{1, 1, 1, 1}});
        std::string bytes = CrLf({DataFileHeaderLine(g_settings.g_fileFormatType), good, c.line});
        if (c.cut) bytes.resize(bytes.size() - 2);
        WriteBytes(folder / "TERM2.KLM", bytes);
        const YearTimetables year = Read();
        ASSERT_EQ(year.unread.size(), 1u);
        EXPECT_EQ(year.unread[0].first, 1);
        EXPECT_EQ(year.unread[0].second, "読めない行 1（TERM2.KLM の 3行目から）");
        const HourCounts counts = BySubject(year, Code('L', 1));
        EXPECT_EQ(Sum(counts, 0, "0901", "1231"), 0);
        EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4) << "the other periods count";
    }
    // The same file without the bad line is read whole.
    WriteBytes(folder / "TERM2.KLM", CrLf({DataFileHeaderLine(g_settings.g_fileFormatType), good}));
    EXPECT_TRUE(Read().unread.empty());
}

// A timetable file whose first line is no data-file header (the header lost, a cell line first) is
// not taken for a timetable: its period counts nothing and the file is named.
TEST_F(HourCounts_, ATimetableWithoutItsHeaderLineLeavesItsPeriodUnread) {
    const fs::path folder = YearAndTerm2();
    WriteSaved(folder / "TERM2.KL2", {{1, 1, 1, 1}});
    WriteBytes(folder / "TERM2.KLM", CrLf({TimetableLine({1, 1, 1, 1}), TimetableLine({1, 2, 1, 1})}));
    const YearTimetables year = Read();
    ASSERT_EQ(year.unread.size(), 1u);
    EXPECT_EQ(year.unread[0].first, 1);
    EXPECT_NE(year.unread[0].second.find("TERM2.KLM"), std::string::npos) << year.unread[0].second;
    const HourCounts counts = BySubject(year, Code('L', 1));
    EXPECT_EQ(Sum(counts, 0, "0901", "1231"), 0);
    EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4) << "the other periods count";
}

// A period other than the current one counts with the lessons, special subjects and pieces of its
// own folder, never with those in memory, which stay as they were: there piece 1 is of lesson 2
// (teachers 2 and 1), the special subject's member is lesson 1 (teacher 1) and piece 5 (lesson 1 of
// class 2) is a piece of its own, in a two-week period.
TEST_F(HourCounts_, OtherPeriodCountsItsOwnTablesWithoutTouchingThoseInMemory) {
    auto& d = g_store;
    const auto headOfSubject = [&](int subject) {
        for (int i = 0; i < d.g_lessonCount; ++i)
            if (std::string(d.g_lessons[std::size_t(i)].subjectCode, CODE_LEN) == Code('L', subject)) return i;
        return -1;
    };
    const int lesson1 = headOfSubject(1), lesson2 = headOfSubject(2);
    ASSERT_GE(lesson1, 0);
    ASSERT_GE(lesson2, 0);
    ASSERT_TRUE(IsSpecialSubjectContRow(d.g_specialSubjects[1].code));
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {4, 5, 4, 2}});
    AddPeriod("0901", "1231", TT_MODE_CYCLE, 0, "TERM2");
    const fs::path folder = dir_ / "09011231";
    const LessonRec pieceLesson = d.g_lessons[std::size_t(lesson1)];
    const SpecialSubjectRec member = d.g_specialSubjects[1];
    PieceRec ownPiece = d.g_pieces[0];
    SetField(ownPiece.code, "P0005");
    std::memcpy(ownPiece.classCode, ClassCode(2).data(), CODE_LEN);
    ownPiece.classIndex = 2;
    d.g_pieces[std::size_t(d.g_pieceCount++)] = ownPiece;
    std::memcpy(d.g_pieces[0].lessonCode, d.g_lessons[std::size_t(lesson2)].code, CODE_LEN);
    std::memcpy(d.g_specialSubjects[1].lessonCode, d.g_lessons[std::size_t(lesson1)].code, CODE_LEN);
    SaveTables(folder);
    d.g_pieces[std::size_t(--d.g_pieceCount)] = PieceRec{};
    std::memcpy(d.g_pieces[0].lessonCode, pieceLesson.code, CODE_LEN);
    d.g_specialSubjects[1] = member;
    WriteSaved(folder / "TERM2.KLM", {{1, 1, 1, 1}, {4, 2, 2, 2}, {5, 3, 1, 2}});
    WriteSaved(folder / "TERM2.KL2", {{1, 2, 1, 1}});
    const int lessons = d.g_lessonCount, specials = d.g_specialSubjectCount, pieces = d.g_pieceCount;

    const YearTimetables year = Read();
    EXPECT_TRUE(year.unread.empty());
    // Piece 1 of class 1: subject 1 in the whole year, subject 2 in the period (17 as counted for
    // subject 1 by WeeklyYearWithATwoWeekPeriodAndAPeriodWithoutTimetable).
    EXPECT_EQ(Sum(BySubject(year, Code('L', 1)), 0, "0901", "1231"), 0);
    EXPECT_EQ(Sum(BySubject(year, Code('L', 2)), 0, "0901", "1231"), 17);
    EXPECT_EQ(Sum(BySubject(year, Code('L', 1)), 0, "0401", "0430"), 4);
    // Piece 5 of class 2 on the Wednesdays of week A in the period (9/2, 9/16, 9/30, 10/14, 10/28,
    // 11/4, 11/18, 12/2, 12/16, 12/30); the pieces in memory have none.
    EXPECT_EQ(Sum(BySubject(year, Code('L', 1)), 1, "0901", "1231"), 10);
    EXPECT_EQ(Sum(BySubject(year, Code('L', 1)), 1, "0401", "0430"), 0);
    HourCounts counts;
    ASSERT_EQ(ComputeSubjectDayCounts(year, Code('T', 1).c_str(), Code('L', 2).c_str(), kAllClasses,
                                      HOUR_COUNT_SCREEN, counts), 0);
    EXPECT_EQ(Sum(counts, 0, "0901", "1231"), 17) << "teacher 1 on the second row of lesson 2";
    // The special subject of class 2 on the Tuesdays of week A in the period (9/1, 9/15, 9/29, 10/13,
    // 10/27, 11/3, 11/17, 12/1, 12/15, 12/29: week A restarts in the week of a month's first day), by
    // its member lesson 1 of teacher 1 there and lesson 3 of teacher 2 in the whole year.
    const HourCounts special = BySubject(year, "J0001     ");
    EXPECT_EQ(Sum(special, 1, "0901", "1231"), 10);
    ASSERT_EQ(ComputeSubjectDayCountsByHeadTeacher(year, Code('T', 1).c_str(), Code('L', 1).c_str(), kAllClasses,
                                                   counts), 0);
    EXPECT_EQ(Sum(counts, 1, "0901", "1231"), 10 + 10) << "the special subject and piece 5";
    EXPECT_EQ(Sum(counts, 1, "0401", "0430"), 0);
    ASSERT_EQ(ComputeSubjectDayCountsByHeadTeacher(year, Code('T', 2).c_str(), Code('L', 3).c_str(), kAllClasses,
                                                   counts), 0);
    EXPECT_EQ(Sum(counts, 1, "0901", "1231"), 0);
    EXPECT_EQ(Sum(counts, 1, "0401", "0430"), 4);
    // The tables in memory are those of before.
    EXPECT_EQ(d.g_lessonCount, lessons);
    EXPECT_EQ(d.g_specialSubjectCount, specials);
    EXPECT_EQ(d.g_pieceCount, pieces);
    EXPECT_EQ(std::memcmp(d.g_pieces[0].lessonCode, pieceLesson.code, CODE_LEN), 0);
    EXPECT_EQ(std::memcmp(d.g_specialSubjects[1].lessonCode, member.lessonCode, CODE_LEN), 0);
    for (int number : {7, 8, 9}) EXPECT_TRUE(IsTableReadWhole(number)) << number;
}

// A line whose piece, or whose class, the user deleted after the timetable was saved is passed over,
// and so is a line of a day or period the user has since taken out of the week: the period counts
// the rest as if the line were not there, as the current period (its tables in memory) and as
// another period (its tables read from its folder).
TEST_F(HourCounts_, LinesOfAPieceOrClassDeletedSinceArePassedOverAndTheRestCounts) {
    const fs::path folder = YearAndTerm2();
    const std::string header = DataFileHeaderLine(g_settings.g_fileFormatType);
    const std::vector<std::string> kept = {TimetableLine({1, 1, 1, 1}), TimetableLine({3, 2, 3, 1})};
    WriteSaved(folder / "TERM2.KL2", {{1, 1, 1, 1}});
    for (int current : {0, 1}) {
        SCOPED_TRACE(current);
        g_periods.g_curPeriod = current;
        WriteBytes(folder / "TERM2.KLM", CrLf({header, kept[0], kept[1]}));
        const YearTimetables whole = Read();
        ASSERT_TRUE(whole.unread.empty());
        const HourCounts expected1 = BySubject(whole, Code('L', 1)), expected2 = BySubject(whole, Code('L', 2));

        WriteBytes(folder / "TERM2.KLM", CrLf({header, kept[0],
                                               TimetableLine({9, 2, 1, 1}),    // a piece deleted
                                               TimetableLine({1, 4, 2, 7}),    // a class deleted
                                               kept[1], TimetableLine({12, 3, 1, 3}),
                                               TimetableLine({1, 11, 1, 1}),   // day 11 of a ten-day cycle
                                               TimetableLine({3, 2, 7, 1})}));  // a seventh period
        const YearTimetables year = Read();
        EXPECT_TRUE(year.unread.empty());
        EXPECT_FALSE(NoTimetableRead(year));
        ASSERT_EQ(year.periods.size(), 2u);
        EXPECT_TRUE(year.periods[1].read);
        EXPECT_EQ(year.periods[1].passedOverLines, 3);
        EXPECT_EQ(year.periods[1].outsideWeekLines, 2);
        EXPECT_EQ(year.periods[0].passedOverLines, 0);
        const HourCounts counts1 = BySubject(year, Code('L', 1)), counts2 = BySubject(year, Code('L', 2));
        for (int entry : {0, 1, 2}) {
            EXPECT_EQ(Sum(counts1, entry, "0401", "0331"), Sum(expected1, entry, "0401", "0331")) << entry;
            EXPECT_EQ(Sum(counts2, entry, "0401", "0331"), Sum(expected2, entry, "0401", "0331")) << entry;
        }
        EXPECT_GT(Sum(counts1, 0, "0901", "1231"), 0);
        EXPECT_GT(Sum(counts2, 0, "0901", "1231"), 0);
    }
}

// A block (lesson 2's piece 3 of classes 1 and 3, made two periods long) that a shorter day has cut
// is passed over whole, every line of it, as the timetable's load passes it over: the hours count
// the cells the window places, as if the block's lines were not there.
TEST_F(HourCounts_, ABlockCutByAShorterDayIsPassedOverWholeAsTheLoadPassesIt) {
    g_store.g_lessons[1].blockLength = 2;
    SaveTables(dir_.path());
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    // Thursday's periods 3 and 4, in both classes.
    const std::vector<CellLine> fits = {{3, 4, 3, 1}, {3, 4, 4, 1}, {3, 4, 3, 3}, {3, 4, 4, 3}};
    g_settings.g_periodsPerDay = 5;
    WriteSaved(dir_ / "YEAR.KLM", fits);
    const HourCounts expected = BySubject(Read(), Code('L', 2));
    ASSERT_GT(Sum(expected, 0, "0401", "0331"), 0);

    // Tuesday's periods 5 and 6 too, saved when the day had six periods.
    std::vector<CellLine> cut = {{3, 2, 5, 1}, {3, 2, 6, 1}, {3, 2, 5, 3}, {3, 2, 6, 3}};
    cut.insert(cut.end(), fits.begin(), fits.end());
    WriteSaved(dir_ / "YEAR.KLM", cut);
    const YearTimetables year = Read();
    ASSERT_TRUE(year.unread.empty());
    EXPECT_EQ(year.periods[0].outsideWeekLines, 4);
    const HourCounts counts = BySubject(year, Code('L', 2));
    for (int entry : {0, 1, 2}) EXPECT_EQ(Sum(counts, entry, "0401", "0331"), Sum(expected, entry, "0401", "0331")) << entry;

    // The load places the same cells and passes over the same lines.
    ASSERT_EQ(LoadTimetableFiles(dir_.path(), "YEAR", 0), 0);
    EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, 4);
    int placed = 0;
    for (int c = 1; c <= 3; ++c)
        for (int day = 1; day <= 5; ++day)
            for (int p = 1; p <= 6; ++p) placed += GetClassCellPiece(c, day, p) == 3;
    EXPECT_EQ(placed, int(fits.size()));
}

// A lesson, special-subject or piece file of another period that is not read whole leaves that
// period uncounted and names the file and its first unreadable line: counting the rest of the table
// would give hours that look right and are not.
TEST_F(HourCounts_, OtherPeriodWithATableFileNotReadWholeIsUnread) {
    AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
    WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}});
    AddPeriod("0901", "1231", TT_MODE_WEEKLY, 0, "TERM2");
    const fs::path folder = dir_ / "09011231";
    fs::create_directories(folder);
    WriteSaved(folder / "TERM2.KLM", {{1, 1, 1, 1}});
    for (const char* file : {"KLMLESB0.DAT", "KLMSPEB0.DAT", "KLMPIEB0.DAT"}) {
        SCOPED_TRACE(file);
        SaveTables(folder);
        std::string bytes = ReadBytes(folder / file);
        const int lines = int(std::count(bytes.begin(), bytes.end(), '\n'));
        WriteBytes(folder / file, bytes + "\x82\xA0\xFF garbage\r\n");
        const YearTimetables year = Read();
        ASSERT_EQ(year.unread.size(), 1u);
        EXPECT_EQ(year.unread[0].first, 1);
        EXPECT_EQ(year.unread[0].second,
                  "読めない行 1（" + std::string(file) + " の " + std::to_string(lines + 1) + "行目から）");
        const HourCounts counts = BySubject(year, Code('L', 1));
        EXPECT_EQ(Sum(counts, 0, "0901", "1231"), 0);
        EXPECT_EQ(Sum(counts, 0, "0401", "0430"), 4) << "the other periods count";
    }
    // A lesson file missing beside its .BAK (a save cut between its two renames) is not brought
    // back: counting writes nothing.
    SaveTables(folder);
    fs::rename(folder / "KLMLESB0.DAT", folder / "KLMLESB0.BAK");
    const auto before = FolderContents(folder);
    Read();
    EXPECT_EQ(FolderContents(folder), before);
    EXPECT_TRUE(g_fileBuffers.g_restoreFromBackup);
    // Whole files again: the period counts.
    SaveTables(folder);
    const YearTimetables year = Read();
    EXPECT_TRUE(year.unread.empty());
    EXPECT_GT(Sum(BySubject(year, Code('L', 1)), 0, "0901", "1231"), 0);
}

TEST_F(HourCounts_, MarksAndClassesOfATeacher) {
    int count = -1;
    ASSERT_EQ(MarkTeacherSubjects(1, count), 0);
    // Teacher 1 teaches subject 1 and, on a second row, subject 2.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g_store.g_subjectNames[2].teacherMark, ' ');
    ASSERT_EQ(MarkTeacherSubjects(2, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g_store.g_specialSubjects[0].teacherMark, '1');
    EXPECT_EQ(TeacherTeachesClass(3, 1), 1);
    EXPECT_EQ(TeacherTeachesClass(2, 1), 0);
    EXPECT_EQ(TeacherTeachesClass(2, 2), 1);
    EXPECT_EQ(ClassCodeOfName("1-2       "), ClassCode(2));
    EXPECT_EQ(ClassCodeOfName("9-9       ")[0], ' ');
}

}  // namespace
}  // namespace plan_test
