// The hour-count screen's table without its window: targets, rows and columns from the tables,
// the date spins, the counts, what the cells show and the printed list.
#include "models/plan/hour_count_table.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/host/clock.h"
#include "data/sjis_text.h"
#include "tests/models/plan/plan_fixture.h"
#include "tests/models/print/recording_printer.h"

namespace plan_test {
namespace {

// Joins the column codes, a bar and the row codes, so one string comparison checks both membership
// and order. A class code is cut to its tenth character, as in "1 2 |", so it must fill all ten;
// substr throws on a text shorter than nine.
std::string Codes(const HourCountTable& table) {
    std::string text;
    for (const auto& c : table.classes) text += FieldText(c.code.data(), CODE_LEN).substr(9) + " ";
    text += "|";
    for (const auto& r : table.rows) text += std::string(" ").append(FieldText(r.code.data(), CODE_LEN));
    return text;
}

class HourCountTable_ : public PlanSchool {
protected:
    void SetUp() override {
        PlanSchool::SetUp();
        AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
        // Each entry is piece, weekday, period and class: {3, 2, 3, 1} puts piece 3 on Tuesday,
        // period 3, in class 1. The counts expected below follow from these six cells.
        WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {1, 3, 2, 1}, {2, 1, 1, 3}, {3, 2, 3, 1}, {3, 2, 3, 3}, {4, 5, 4, 2}});
    }
    // Builds a table as the screen would: the mode first, then a target out of that mode's own
    // list. The number counts from 1 and must not exceed the length of that list.
    HourCountTable Chosen(int mode, int number) {
        HourCountTable table;
        SwitchHourCountMode(table, mode);
        const std::vector<HourTarget> targets = HourCountTargets(mode);
        EXPECT_GE(int(targets.size()), number);
        SelectHourCountTarget(table, targets[std::size_t(number - 1)]);
        return table;
    }
};

TEST_F(HourCountTable_, RowsAndColumnsOfAGradeAndOfATeacher) {
    EXPECT_EQ(Codes(Chosen(HOUR_TARGET_GRADE, 1)), "1 2 | L000000001 L000000002 J0001");
    // Grade 2 has class 3 alone; lesson 2's piece reaches it by its continuation row.
    EXPECT_EQ(Codes(Chosen(HOUR_TARGET_GRADE, 2)), "3 | L000000001 L000000002");
    // Teacher 1 has subject 1 and, through the second row of its lesson, subject 2, both taught in
    // classes 1 and 3.
    EXPECT_EQ(Codes(Chosen(HOUR_TARGET_TEACHER, 1)), "1 3 | L000000001 L000000002");
    // Class 2 comes in through the special subject alone; subject 2 gives classes 1 and 3.
    EXPECT_EQ(Codes(Chosen(HOUR_TARGET_TEACHER, 2)), "1 2 3 | L000000002 J0001");
    EXPECT_EQ(HourCountTargets(HOUR_TARGET_TEACHER)[1].name, "Tchr2   ");
}

// While a period is current, the lists come from the whole year's files, read aside: the period's
// tables in memory keep their unsaved edits.
TEST_F(HourCountTable_, WholeYearListsNeverReplaceUnsavedEdits) {
    AddPeriod("0401", "0731", TT_MODE_WEEKLY, 0, "");
    g_periods.g_curPeriod = 1;
    // The edit is made in memory and not saved, so the "S1" expected below can come only from the
    // files.
    SetField(g_store.g_subjectNames[0].name, "EDITED");
    g_store.g_subjectNamesDirty = 1;
    const HourCountTable table = Chosen(HOUR_TARGET_GRADE, 1);
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(FieldText(table.rows[0].name.data(), 20), "S1");
    EXPECT_EQ(FieldText(g_store.g_subjectNames[0].name), "EDITED");
    // The flag must stay set as well: were it cleared, the edit would no longer count as unsaved.
    EXPECT_EQ(g_store.g_subjectNamesDirty, 1);
}

TEST_F(HourCountTable_, CountsOfTheRangeAndAnEndBeforeTheStart) {
    HourCountTable table = Chosen(HOUR_TARGET_GRADE, 1);
    YearTimetables year;
    ASSERT_EQ(ReadYearTimetables(year), 0);
    table.endMonth = 4;
    table.endDay = 30;
    ASSERT_EQ(CalculateHourCountTable(table, year), 0);
    // One inner list per row, one number per class. April 2026 begins on a Wednesday, so subject 1
    // has 4 Mondays + 5 Wednesdays = 9 in class 1, subject 2 has 4 Tuesdays there, and the special
    // subject 4 Fridays in class 2.
    EXPECT_EQ(table.counts, (std::vector<std::vector<int>>{{9, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(HourCountCellText(table, 0, 0), "       9");
    // The class name length is also the width of the count column: the 9 is right-aligned in 8
    // characters before and in 3 now.
    table.classNameLength = 3;
    EXPECT_EQ(HourCountCellText(table, 0, 0), "  9");
    // The range now starts in May and ends on April 30. That is no error: the call returns 0 and
    // overwrites the earlier counts with zeros.
    table.startMonth = 5;
    ASSERT_EQ(CalculateHourCountTable(table, year), 0);
    EXPECT_EQ(table.counts, (std::vector<std::vector<int>>{{0, 0}, {0, 0}, {0, 0}}));
    table.startMonth = 2;
    // February of this school year falls in 2027, which has no 29th, so the date is refused with a
    // code of its own.
    table.startDay = 29;
    EXPECT_EQ(CalculateHourCountTable(table, year), 126);
    HourCountTable none;
    EXPECT_EQ(CalculateHourCountTable(none, year), HOURS_NO_INPUT);
}

TEST_F(HourCountTable_, DateSpinsStayInTheSchoolYear) {
    HourCountTable table;
    table.startMonth = 3;
    // The first flag picks the start date over the end date, the second steps up over down. March
    // is the last month of the school year and April the first, so neither is stepped past, while
    // December runs on into January.
    SpinHourCountMonth(table, true, true);
    EXPECT_EQ(table.startMonth, 3);
    table.startMonth = 4;
    SpinHourCountMonth(table, true, false);
    EXPECT_EQ(table.startMonth, 4);
    table.endMonth = 12;
    SpinHourCountMonth(table, false, true);
    EXPECT_EQ(table.endMonth, 1);
    table.startDay = 30;
    // Days wrap within their month: April 30 goes up to 1, and May 1 goes down to 31.
    SpinHourCountDay(table, true, true);
    EXPECT_EQ(table.startDay, 1);
    table.startMonth = 5;
    SpinHourCountDay(table, true, false);
    EXPECT_EQ(table.startDay, 31);
    table.endMonth = 2;
    table.endDay = 28;
    SpinHourCountDay(table, false, true);  // February 2027 has 28 days
    EXPECT_EQ(table.endDay, 1);
    // February now belongs to 2024, a leap year, so the same step from 28 reaches 29 instead of
    // wrapping to 1.
    SetSchoolYear(2023);
    table.endDay = 28;
    SpinHourCountDay(table, false, true);
    EXPECT_EQ(table.endDay, 29);
    EXPECT_EQ(CheckHourCountDates(table), 0);
}

TEST_F(HourCountTable_, LabelsAndHeadingsFollowTheDisplaySettings) {
    HourCountTable table = Chosen(HOUR_TARGET_GRADE, 1);
    EXPECT_EQ(HourCountRowLabel(table, 0), "S1" + std::string(18, ' '));
    EXPECT_EQ(HourCountRowLabel(table, 2), "SP1" + std::string(17, ' '));
    table.subjectNameLength = 4;
    table.subjectAbbreviations = true;
    // The abbreviation replaces the name and is padded to the new length of 4; the full names
    // above are padded to 20.
    EXPECT_EQ(HourCountRowLabel(table, 2), "SP  ");
    EXPECT_EQ(HourCountClassHeading(table, 0), "1-1     ");
    table.classNameLength = 2;
    // A heading longer than the column is cut, not widened: "1-1" becomes "1-".
    EXPECT_EQ(HourCountClassHeading(table, 0), "1-");
}

// 30 rows and 8 classes: six classes a group, 25 rows a page, the header on every page.
TEST_F(HourCountTable_, PrintedListHasAHeaderOnEveryPage) {
    HourCountTable table = Chosen(HOUR_TARGET_GRADE, 1);
    // Copies of the first class and row are enough here, since the page layout depends on how many
    // there are.
    table.classes.resize(8, table.classes[0]);
    table.rows.resize(30, table.rows[0]);
    ASSERT_EQ(HourListClassesPerGroup(table), 6);
    const std::vector<HourListPage> pages = HourListPages(table, 60);
    // Eight classes make groups of 6 and 2, and 30 rows make pages of 25 and 5, hence 2 x 2 pages.
    // A group's rows are finished before the next group starts, so page index 2 opens group 1.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].group, 0);
    EXPECT_EQ(pages[1].firstRow, 25);
    EXPECT_EQ(pages[1].rowCount, 5);
    EXPECT_EQ(pages[2].group, 1);
    // Small paper: fewer rows a page, never a page without its header.
    EXPECT_EQ(HourListPages(table, 20).size(), 6u);
    FixedClock clock{{2026, 4, 1, 9, 0, 0}};
    SetClock(&clock);
    ListPrintJob job = HourListPrintJob(table);
    ASSERT_EQ(job.pageCount(20), 6);
    for (int page = 1; page <= 6; ++page) {
        // A fresh context for each page keeps the texts of earlier pages out, so the first text is
        // this page's own.
        RecordingDrawContext dc;
        ASSERT_EQ(job.printPage(dc, page), 1);
        const std::vector<std::string> texts = print_test::PageTexts(dc.calls);
        ASSERT_FALSE(texts.empty());
        // The header's first line with the page's own number, and the title with the grade.
        EXPECT_EQ(Utf8(texts[0]).substr(0, 3), "☆") << page;
        // Comparing the last two characters works because the page numbers here, 1 to 6, have a
        // single digit.
        EXPECT_EQ(texts[0].substr(texts[0].size() - 2), " " + std::to_string(page));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const std::string& t) { return Utf8(t).find("時 数 一 覧    1nen") != std::string::npos; }))
            << page;
    }
    // The clock set above is a local object, so it is withdrawn before it goes out of scope.
    SetClock(nullptr);
    HourCountTable none;
    EXPECT_TRUE(HourListPages(none, 60).empty());
}

// The lines of the list of grade 1 for April, against tests/golden/hour_list/grade1/expected.
TEST_F(HourCountTable_, PrintedLinesMatchTheGoldenFile) {
    HourCountTable table = Chosen(HOUR_TARGET_GRADE, 1);
    YearTimetables year;
    ASSERT_EQ(ReadYearTimetables(year), 0);
    table.endMonth = 4;
    table.endDay = 30;
    ASSERT_EQ(CalculateHourCountTable(table, year), 0);
    std::string text;
    for (const HourListPage& page : HourListPages(table, 60)) {
        std::string title, heading1, heading2;
        HourListHeadings(table, page.group, title, heading1, heading2);
        text += title + "\n" + heading1 + "\n" + heading2 + "\n";
        // Takes just the rows of this page, with the columns of its group, under the headings
        // built for the same group.
        for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) text += HourListRowLine(table, r, page.group) + "\n";
    }
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests/golden/hour_list/grade1/expected";
    // With the variable set, the file is rewritten before the comparison, so that run compares the
    // text with itself; the new file has to be checked by eye.
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) WriteBytes(golden, text);
    // The text and the file hold the same raw encoding; converting both makes a mismatch readable
    // in the test output.
    EXPECT_EQ(Utf8(text), Utf8(ReadBytes(golden)));
}

}  // namespace
}  // namespace plan_test
