/*
 * Checks how school events become printed text: how many pages a calendar takes, which months and
 * days a page covers, how an event reads on one day, and how the event list is ordered and laid
 * out. The fixture tests go through global state: SetUp lays down a two-grade, two-class school
 * for 2023, a test appends events to the store, and the functions under test read them there.
 * Months run in school-year order, April to March, and widths count Shift-JIS bytes. The last test
 * loads a demo school instead and compares the combined output with a stored file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/files/settings_file.h"
#include "data/master/code_dict.h"
#include "data/store/startup_load.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/event_calendar.h"
#include "models/print/layout_file.h"
#include "tests/support/test_support.h"

namespace {

// Code('G', 2) gives "G000000002": ten characters and the terminator, which fit the 16-byte
// buffer.
std::string Code(char kind, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%09d", kind, n);
    return buffer;
}

class EventCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_schoolYear = 2023;
        // Must come before any Add, which turns month and day into school-year day numbers.
        SetSchoolYearCalendar(2023);
        // Grades 1 and 2 ("1年" / "1", "2年" / "2"), classes 1-1 (grade 1) and 2-1 (grade 2).
        for (int g = 1; g <= 2; ++g) {
            SetField(g_store.g_grades[std::size_t(g - 1)].code, Code('G', g));
            char code[10], name[10], abbreviation[5];
            SetField(code, Code('G', g));
            SetField(name, Sjis(std::to_string(g) + "年"));
            SetField(abbreviation, std::to_string(g));
            ASSERT_GT(AddCodeDictEntry(code, name, abbreviation), 0);
            SetField(g_store.g_classes[std::size_t(g - 1)].code, Code('C', g));
            // Ties class g to grade g, so that an event aimed at class 2 alone can count for grade
            // 2.
            SetField(g_store.g_classes[std::size_t(g - 1)].gradeCode, Code('G', g));
            SetField(code, Code('C', g));
            SetField(name, Sjis(std::to_string(g) + "年1組"));
            // The abbreviation is not set again, so the class entry carries the same short text as
            // its grade.
            ASSERT_GT(AddCodeDictEntry(code, name, abbreviation), 0);
        }
        g_store.g_gradeCount = 2;
        g_store.g_classCount = 2;
    }

    // Fills the next slot of the event table and returns a reference to it, so a test can adjust
    // the stored record afterwards. The slot is reset first, which leaves no class targets or
    // flags from earlier use. The mask 0x1FF sets nine period bits; in targets, bit g stands for
    // grade g, so 0b110 means grades 1 and 2.
    EventRec& Add(const std::string& name, int m1, int d1, int m2, int d2, int targets = EVENT_TARGET_WHOLE_SCHOOL) {
        EventRec& e = g_store.g_events[std::size_t(g_store.g_eventCount++)];
        e = EventRec{};
        SetField(e.name, Sjis(name));
        e.firstDay = SchoolYearDayOfDate(m1, d1);
        e.lastDay = SchoolYearDayOfDate(m2, d2);
        e.periodMask = 0x1FF;
        e.targets = targets;
        return e;
    }
};

TEST_F(EventCalendarTest, PageCounts) {
    EventCalendarFormat yearly = DefaultYearlyFormat();
    EXPECT_EQ(YearlyCalendarPages(yearly), 1);
    // 31 days at 16 a page need two pages, and twelve months at six a page need two groups: 2 x 2
    // = 4.
    yearly.daysPerPage = 16;
    yearly.monthsPerPage = 6;
    EXPECT_EQ(YearlyCalendarPages(yearly), 4);
    yearly.firstMonth = 1;  // January to March: three months
    EXPECT_EQ(YearlyCalendarPages(yearly), 2);
    yearly.firstMonth = 10;
    yearly.lastMonth = 9;  // a last month before the first prints nothing
    EXPECT_EQ(YearlyCalendarPages(yearly), 0);
    yearly.daysPerPage = 0;  // a zero from a damaged format divides as 1
    // October to October is one month group, and one day a page gives 31 pages.
    yearly.lastMonth = 10;
    EXPECT_EQ(YearlyCalendarPages(yearly), 31);

    EventCalendarFormat monthly = DefaultMonthlyFormat();
    EXPECT_EQ(MonthlyCalendarPages(monthly, 0xFFF), 12);
    monthly.daysPerPage = 16;
    // Bit m - 1 selects month m. These three months have 30 or 31 days, so each takes two pages of
    // 16 days: 3 x 2 = 6.
    EXPECT_EQ(MonthlyCalendarPages(monthly, (1 << 3) | (1 << 4) | (1 << 0)), 6);  // April, May, January
    EXPECT_EQ(MonthlyCalendarPages(monthly, 0), 0);

    EXPECT_EQ(EventListPages(0, 40), 0);
    EXPECT_EQ(EventListPages(40, 40), 1);
    EXPECT_EQ(EventListPages(41, 40), 2);
}

// A format read from its file: the values the file holds over the defaults.
TEST_F(EventCalendarTest, FormatOfAFormatFile) {
    TempDir dir;
    EventPrintFormatRec written{};
    SetDefaultEventPrintFormat(written, true);
    written.dyd = 16;
    written.mtd = 6;
    written.lni = 10;
    ASSERT_EQ(WriteEventPrintFormatFile(dir.path(), "KLMPRNEY", written, true), 0);
    EventPrintFormatRec read{};
    // Defaults go in before the read because the file's values are laid over them; the differing
    // values 16, 6 and 10 show that the file was really read.
    SetDefaultEventPrintFormat(read, true);
    ASSERT_EQ(ReadEventPrintFormatFile(dir.path(), "KLMPRNEY", read), 0);
    const EventCalendarFormat f = EventCalendarFormatOf(read);
    EXPECT_EQ(f.daysPerPage, 16);
    EXPECT_EQ(f.monthsPerPage, 6);
    EXPECT_EQ(f.lineChars, 10);
    EXPECT_EQ(f.firstMonth, 4);
    EXPECT_EQ(f.lastMonth, 3);
    EXPECT_EQ(YearlyCalendarPages(f), 4);
    EventPrintFormatRec monthly{};
    SetDefaultEventPrintFormat(monthly, false);
    EXPECT_EQ(EventCalendarFormatOf(monthly).lineChars, 30);
}

TEST_F(EventCalendarTest, WhatAPageHolds) {
    EventCalendarFormat yearly = DefaultYearlyFormat();
    yearly.daysPerPage = 16;
    yearly.monthsPerPage = 5;
    // Both day ranges of a month group are printed before the next group starts. Page 2 is
    // therefore still April to August, with days 17 to 31, which makes 15 days.
    const EventCalendarPage p2 = YearlyCalendarPage(yearly, 2);
    EXPECT_EQ(p2.firstDay, 17);
    EXPECT_EQ(p2.dayCount, 15);
    EXPECT_EQ(p2.months, (std::vector<int>{4, 5, 6, 7, 8}));
    // Five months a page give April to August, September to January, then February and March. With
    // two pages to a group, page 6 is the second half of the third.
    const EventCalendarPage p6 = YearlyCalendarPage(yearly, 6);  // the third group: January to March
    EXPECT_EQ(p6.months, (std::vector<int>{2, 3}));
    EXPECT_EQ(p6.firstDay, 17);

    EventCalendarFormat monthly = DefaultMonthlyFormat();
    monthly.daysPerPage = 16;
    const int months = (1 << 1) | (1 << 5);  // February and June
    // Pages follow the school year, not the bit order: June takes pages 1 and 2, February pages 3
    // and 4, and page 5 is past the end. June 17 to 30 makes 14 days.
    const EventCalendarPage june = MonthlyCalendarPage(monthly, months, 2, 2023);
    EXPECT_EQ(june.months, std::vector<int>{6});
    EXPECT_EQ(june.firstDay, 17);
    EXPECT_EQ(june.dayCount, 14);
    const EventCalendarPage february = MonthlyCalendarPage(monthly, months, 4, 2023);
    EXPECT_EQ(february.months, std::vector<int>{2});
    EXPECT_EQ(february.dayCount, 13);  // 17 to 29 February 2024
    EXPECT_TRUE(MonthlyCalendarPage(monthly, months, 5, 2023).months.empty());
}

TEST_F(EventCalendarTest, TextOfAnEventOnADay) {
    EventCalendarFormat f = DefaultYearlyFormat();
    // With endsOnly set, a longer event prints on its first and last day alone, marked as start or
    // end.
    f.endsOnly = 1;
    const EventRec& exam = Add("ABCDEFGH", 1, 30, 2, 2);
    const int first = exam.firstDay, last = exam.lastDay;
    struct Case {
        const char* what;
        int width, day;
        std::string text;
    } cases[] = {
        {"fits after the name", 20, first, "ABCDEFGH" + Sjis("(開始)")},
        {"over the last 6 bytes", 10, first, "ABCD" + Sjis("(開始)")},
        {"end marker on the last day", 10, last, "ABCD" + Sjis("(終了)")},
        {"exactly 6 bytes", 6, first, Sjis("(開始)")},
        // Narrower than the marker: it used to be written before the line's start.
        {"no room for the marker", 5, first, "ABCDE"},
        {"no room at all", 0, first, ""},
    };
    for (const auto& c : cases) {
        // The marker is 6 bytes: two brackets and two double-byte characters. At width 10 it
        // leaves 4 bytes for the name; below 6 it is dropped and the name is simply cut.
        SCOPED_TRACE(c.what);
        f.lineChars = c.width;
        EXPECT_EQ(EventDayText(exam, c.day, f, 0b110, true), c.text);
    }
    f.lineChars = 20;
    EXPECT_TRUE(EventPrintsOnDay(exam, first, f));
    EXPECT_FALSE(EventPrintsOnDay(exam, first + 1, f));
    // A one-day event carries no marker.
    const EventRec& oneDay = Add("Day", 5, 1, 5, 1);
    EXPECT_EQ(EventDayText(oneDay, oneDay.firstDay, f, 0b110, true), "Day");
    // The first word only; grades joined in brackets; a double-byte character is never split.
    const EventRec& grades = Add("遠足 春", 5, 8, 5, 8, 0b110);
    EXPECT_EQ(EventDayText(grades, grades.firstDay, f, 0b110, true), Sjis("遠足(1,2)"));
    // The grade mask passed in also limits the brackets, so grade 1 disappears although the event
    // targets it.
    EXPECT_EQ(EventDayText(grades, grades.firstDay, f, 0b100, true), Sjis("遠足(2)"));
    f.lineChars = 5;
    EXPECT_EQ(EventDayText(grades, grades.firstDay, f, 0b110, true), Sjis("遠足("));
    // The third byte would be half of the second character, so the text ends after two bytes.
    f.lineChars = 3;
    EXPECT_EQ(EventDayText(grades, grades.firstDay, f, 0b110, true), Sjis("遠"));
    // A class target counts for the grade of its class.
    EventRec& trip = Add("旅行", 6, 1, 6, 3, 0);
    SetEventClass(trip, 2, true);
    EXPECT_TRUE(EventAppliesToGrades(trip, 0b100));
    EXPECT_FALSE(EventAppliesToGrades(trip, 0b010));
    f.lineChars = 20;
    // Without endsOnly, even the first day of a three-day event has no marker.
    f.endsOnly = 0;
    EXPECT_EQ(EventDayText(trip, trip.firstDay, f, 0b110, true), Sjis("旅行(2)"));
}

TEST_F(EventCalendarTest, MonthlyLineStopsAtTheFirstEventThatDoesNotFit) {
    const EventCalendarFormat f = DefaultMonthlyFormat();
    Add("AAAA", 4, 10, 4, 10);
    Add("BBBBBBBB", 4, 10, 4, 10);
    Add("CC", 4, 10, 4, 10);
    Add("other", 4, 11, 4, 11, 0b10);  // grade 1 only
    const int day = SchoolYearDayOfDate(4, 10);
    EXPECT_EQ(MonthlyDayLine(day, f, 0b110, 40), "AAAA,BBBBBBBB,CC");
    // Reaching the limit exactly already counts as not fitting. "AAAA,CC" would fit in 7 bytes,
    // but nothing after the refused event is tried.
    EXPECT_EQ(MonthlyDayLine(day, f, 0b110, 13), "AAAA");  // "AAAA,BBBBBBBB" is 13 bytes
    EXPECT_EQ(MonthlyDayLine(day + 1, f, 0b100, 40), "");
}

TEST_F(EventCalendarTest, EventListRowsAndLines) {
    Add("late", 4, 20, 4, 21);
    Add("early", 4, 2, 4, 2, 0b10);
    Add("may", 5, 1, 5, 1);
    Add("also early", 4, 2, 4, 30);
    // Rows are indexes into the event table, ordered by first day; the two events of 2 April keep
    // their table order.
    EXPECT_EQ(EventListRows(4), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(EventListRows(6), std::vector<int>{});
    // Bits 0 and 2 are periods 1 and 3; a period that is not set leaves a blank, so the column
    // stays nine bytes wide.
    g_store.g_events[0].periodMask = 0b101;
    EXPECT_EQ(EventListLine(g_store.g_events[0]),
              "late" + std::string(17, ' ') + Sjis(" 4月20日  4月21日") + "  " + "1 3      " + "  " + Sjis("全校"));
    // The target column starts at byte 51: 21 for the name, 17 for the dates, 2 blanks, 9 for the
    // periods and 2 more blanks.
    EXPECT_EQ(EventListLine(g_store.g_events[1]).substr(51), Sjis("1年"));
}
// The event list of every month and the monthly calendar lines of April and October of the demo
// school, against tests/golden/event_calendar/demo-shs/expected.
TEST(EventCalendarDemo, ListAndMonthlyLinesMatchTheGoldenFile) {
    TempDir dir;
    const fs::path copy = dir / "demo-shs";
    // Loading works on a temporary copy, so anything it writes stays out of the demo folder.
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-shs", copy, fs::copy_options::recursive);
    g_settings.g_updateSetting = kUpdateOff;
    ASSERT_EQ(LoadDataFolder(copy, ReadIniEdition(EDITION_SENIOR_HIGH, copy), [](const DataFileReport&) {}), 0);
    SetSchoolYearCalendar(g_settings.g_schoolYear);
    int allGrades = 0;
    // Runs after the load, which supplies the grade count. Bit 0 stays clear: three grades give
    // 0b1110.
    for (int g = 1; g <= g_store.g_gradeCount; ++g) allGrades |= 1 << g;
    std::string text;
    for (int i = 0; i < 12; ++i) {
        // Walks the school year: i = 0 gives April, 8 gives December and 9 gives January.
        const int month = (i + 3) % 12 + 1;
        const std::vector<int> rows = EventListRows(month);
        if (rows.empty()) continue;
        std::string title, heading;
        EventListHeadings(month, title, heading);
        text += title + "\n" + heading + "\n";
        for (int row : rows) text += EventListLine(g_store.g_events[std::size_t(row)]) + "\n";
    }
    EventCalendarFormat monthly = DefaultMonthlyFormat();
    for (int month : {4, 10}) {
        // With a single month selected and the default days per page, page 1 covers the whole
        // month.
        const EventCalendarPage page = MonthlyCalendarPage(monthly, 1 << (month - 1), 1, g_settings.g_schoolYear);
        for (int d = page.firstDay; d < page.firstDay + page.dayCount; ++d) {
            const std::string line = MonthlyDayLine(SchoolYearDayOfDate(month, d), monthly, allGrades, 76);
            if (!line.empty()) text += std::to_string(month) + "/" + std::to_string(d) + " " + line + "\n";
        }
    }
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests/golden/event_calendar/demo-shs/expected";
    // When the variable is set, the file is rewritten first, so the comparison below reads back
    // the text just produced.
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        WriteBytes(golden, text);
    }
    EXPECT_EQ(Utf8(text), Utf8(ReadBytes(golden)));
}
}  // namespace
