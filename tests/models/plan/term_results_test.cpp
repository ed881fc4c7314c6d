// The term results: actual hours by term from the lesson records, planned hours computed for the
// teacher and subject asked, both against sums made by hand on the 2026 calendar.
#include "models/plan/term_results.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/files/plan_base_files.h"
#include "data/host/clock.h"
#include "data/periods/school_year.h"
#include "models/plan/actual_hours.h"
#include "models/display/display_views.h"
#include "models/print/report_writer.h"
#include "tests/models/plan/plan_fixture.h"
#include "tests/models/print/recording_printer.h"

namespace plan_test {
namespace {

class TermResults_ : public PlanSchool {
protected:
    void SetUp() override {
        PlanSchool::SetUp();
        ASSERT_EQ(ReadActualHoursFile(dir_.path()), 1);
        // The whole year weekly: lesson 1 (teacher 1, subject 1) on Monday period 1 for classes 1
        // and 3 and on Wednesday period 2 for class 1; lesson 2 (teacher 2, subject 2) on Tuesday.
        AddPeriod("0401", "0331", TT_MODE_WEEKLY, 0, "YEAR");
        WriteSaved(dir_ / "YEAR.KLM", {{1, 1, 1, 1}, {1, 3, 2, 1}, {2, 1, 1, 3}, {3, 2, 3, 1}});
    }
    YearTimetables Read() {
        YearTimetables year;
        EXPECT_EQ(ReadYearTimetables(year), 0);
        return year;
    }
    static void Record(const std::string& teacher, const std::string& subject, const char* className, int week,
                       int hours) {
        char name[10];
        std::memset(name, ' ', sizeof name);
        std::memcpy(name, className, std::strlen(className));
        ASSERT_TRUE(SetActualHours(teacher.c_str(), subject.c_str(), name, "1   ", week, hours));
    }
};

TEST_F(TermResults_, WeeksOfTheDefaultTermsIn2026) {
    // April 1, 2026 is a Wednesday: July 31 is in week 18, September 1 in week 23, and Thursday
    // December 31 shares week 40 with Friday January 1, which the later term takes.
    const std::array<int, 6> weeks = TermWeeks(3, 365);
    EXPECT_EQ(weeks, (std::array<int, 6>{1, 18, 23, 40, 40, 53}));
    EXPECT_EQ(TermOfWeek(weeks, 18), 1);
    EXPECT_EQ(TermOfWeek(weeks, 20), 0);
    EXPECT_EQ(TermOfWeek(weeks, 40), 3);
    EXPECT_EQ(TermOfWeek(weeks, 54), 0);
}

TEST_F(TermResults_, ActualAndPlannedHoursOfATeacherAndSubjectByTerm) {
    const std::string t1 = Code('T', 1), t2 = Code('T', 2), l1 = Code('L', 1), l2 = Code('L', 2);
    Record(t1, l1, "1-1", 1, 2);
    Record(t1, l1, "1-1", 18, 3);
    Record(t1, l1, "1-1", 20, 5);  // the summer holiday: in no term
    Record(t1, l1, "1-1", 23, 1);
    Record(t1, l1, "1-1", 40, 4);
    Record(t1, l1, "1-1", 53, 2);
    Record(t1, l1, "2-1", 2, 1);
    Record(t2, l2, "1-1", 2, 7);  // another teacher and subject
    Record(t1, l2, "1-1", 3, 9);  // another subject of the same teacher

    const std::vector<Code10> classes = {ClassCode(1), ClassCode(3)};
    const std::vector<TermResultRow> rows = ComputeTermResults(Read(), t1.c_str(), l1.c_str(), classes);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0].className.data(), 3), "1-1");
    EXPECT_EQ(rows[0].actual, (std::array<int, 3>{5, 1, 6}));
    EXPECT_EQ(rows[0].ActualYear(), 12);
    // Mondays and Wednesdays of April 1-July 31, September 1-December 31, January 1-March 31.
    EXPECT_EQ(rows[0].planned, (std::array<int, 3>{35, 35, 26}));
    EXPECT_EQ(rows[0].PlannedYear(), 96);
    EXPECT_EQ(std::string(rows[1].className.data(), 3), "2-1");
    EXPECT_EQ(rows[1].actual, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(rows[1].planned, (std::array<int, 3>{17, 17, 13}));  // Mondays only

    // The other teacher's subject, asked for on its own, gets its own counts.
    const std::vector<TermResultRow> other = ComputeTermResults(Read(), t2.c_str(), l2.c_str(), {ClassCode(1)});
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].actual, (std::array<int, 3>{7, 0, 0}));
    EXPECT_EQ(other[0].planned[0], 17);  // Tuesdays of April 1-July 31

    // Other term dates move both columns.
    std::memcpy(g_store.g_termDates.data() + kTermDatesOffset, "040108310901123101010331", 24);
    const std::vector<TermResultRow> longer = ComputeTermResults(Read(), t1.c_str(), l1.c_str(), {ClassCode(1)});
    EXPECT_EQ(longer[0].actual, (std::array<int, 3>{10, 1, 6}));
    EXPECT_EQ(longer[0].planned[0], 35 + 9);  // 5 Mondays and 4 Wednesdays of August
}

// The printed table, drawn as the screen draws it: on a page that holds two classes, the names and
// the table of classes 1-2 on page 1 and of class 3 on page 2; every text and rule of each page
// against tests/golden/term_results/expected.
TEST_F(TermResults_, PrintedTableMatchesTheGoldenFile) {
    const std::string t1 = Code('T', 1), l1 = Code('L', 1);
    Record(t1, l1, "1-1", 3, 2);
    Record(t1, l1, "1-1", 30, 4);
    Record(t1, l1, "2-1", 45, 1);
    const std::vector<TermResultRow> rows =
        ComputeTermResults(Read(), t1.c_str(), l1.c_str(), {ClassCode(1), ClassCode(2), ClassCode(3)});
    ListPrintJob job = TermResultsPrintJob(rows, "Tchr1   ", "S1");
    // A page 30 mm and four and a half rows high: two rows of classes below the two header rows.
    const int rowH = std::abs(SettingsPrintFont(96).lfHeight) + 4;
    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = 794;
    caps.vertRes = caps.physicalHeight = MulDiv(300, 96, 254) + 4 * rowH + rowH / 2;
    RecordingDrawContext measure(caps);
    ASSERT_EQ(BeginListPrint(job, measure), 2);
    std::string text;
    for (int page = 1; page <= 2; ++page) {
        RecordingDrawContext dc(caps);
        ASSERT_EQ(PrintListPage(job, dc, page), 1);
        text += "page " + std::to_string(page) + "\n";
        for (const auto& call : dc.calls) {
            const DrawRect& r = call.rect;
            if (call.op == "text") text += "text " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + Utf8(call.text) + "\n";
            if (call.op == "line")
                text += "line " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
                        std::to_string(r.bottom) + "\n";
        }
    }
    EXPECT_NE(text.find("1-1"), std::string::npos);
    EXPECT_LT(text.find("1-1"), text.find("page 2"));
    EXPECT_GT(text.find(Utf8(std::string(rows[2].className.data(), 3))), text.find("page 2")) << "the third class on page 2";
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests/golden/term_results/expected";
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) WriteBytes(golden, text);
    EXPECT_EQ(text, ReadBytes(golden));
}

}  // namespace
}  // namespace plan_test
