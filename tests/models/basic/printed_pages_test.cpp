// What the events screen and the senior-high screens print on the senior-high demo, page by page:
// the texts drawn (position and text) and the number of ruled lines, against the expected files of
// tests/golden/event_calendar/demo-shs-pages and tests/golden/senior_high_lists/demo-shs. The
// pages are drawn on a recording A4 page of 96 dots per inch at a fixed date and time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "data/host/clock.h"
#include "data/master/students.h"
#include "data/periods/school_year.h"
#include "data/store/startup_load.h"
#include "data/files/settings_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/event_calendar.h"
#include "models/basic/event_calendar_pages.h"
#include "models/basic/senior_high_views.h"
#include "models/print/event_print_format_model.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

// Every page of a job as text: "page n", then a line per text drawn ("y x text", top to bottom,
// left to right) and the count of the ruled lines.
std::string PagesText(const ListPrintJob& job) {
    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = 794;  // A4 at 96 dots per inch
    caps.vertRes = caps.physicalHeight = 1123;
    caps.horzSizeMm = 210;
    caps.vertSizeMm = 297;
    RecordingDrawContext measure(caps);
    const int pages = BeginListPrint(job, measure);
    std::string text;
    for (int page = 1; page <= pages; ++page) {
        RecordingDrawContext dc(caps);
        PrintListPage(job, dc, page);
        std::vector<std::tuple<int, int, std::string>> texts;
        int lines = 0;
        for (const auto& call : dc.calls) {
            if (call.op == "line") ++lines;
            if (call.op != "text") continue;
            std::string t = Utf8(call.text);
            t.erase(t.find_last_not_of(' ') + 1);  // the report lines are blank-filled
            texts.emplace_back(call.rect.top, call.rect.left, t);
        }
        std::sort(texts.begin(), texts.end());
        text += "page " + std::to_string(page) + " (" + std::to_string(lines) + " lines)\n";
        for (const auto& [y, x, t] : texts) text += std::to_string(y) + " " + std::to_string(x) + " " + t + "\n";
    }
    return text;
}

void CheckGolden(const std::string& caseFolder, const std::string& text) {
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests/golden" / caseFolder / "expected";
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        WriteBytes(golden, text);
    }
    EXPECT_EQ(text, ReadBytes(golden));
}

class PrintedPages : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock_);
        const fs::path copy = dir_ / "demo-shs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-shs", copy, fs::copy_options::recursive);
        g_settings.g_updateSetting = -99;
        ASSERT_EQ(LoadDataFolder(copy, ReadIniEdition(EDITION_SENIOR_HIGH, copy), [](const DataFileReport&) {}), 0);
        SetSchoolYearCalendar(g_settings.g_schoolYear);
    }
    void TearDown() override { SetClock(nullptr); }

    FixedClock clock_{LocalDateTime{2027, 4, 1, 9, 5, 0}};
    TempDir dir_;
};

TEST_F(PrintedPages, EventCalendarsOfTheDemo) {
    EventPrintFormats formats = LoadEventPrintFormats();
    EXPECT_FALSE(formats.yearlyRead) << "the demo has no format files: the defaults";
    // The yearly calendar in 16 days and 6 months a page, one line of 8 bytes a day, the ends only.
    formats.yearly.evd = 1;
    formats.yearly.lni = 8;
    formats.yearly.mtd = 6;
    formats.yearly.dyd = 16;
    formats.yearly.extra[1] = 1;
    std::string text = "yearly\n" + PagesText(EventPrintJob(formats, kEventPrintYearly, 4));
    formats.monthMask = 1 << (10 - 1);  // October: the school trip
    text += "monthly\n" + PagesText(EventPrintJob(formats, kEventPrintMonthly, 4));
    text += "list\n" + PagesText(EventPrintJob(formats, kEventPrintList, 4));
    CheckGolden("event_calendar/demo-shs-pages", text);
    EXPECT_NE(text.find("page 4 "), std::string::npos);
    EXPECT_EQ(text.find("page 5 "), std::string::npos) << "2 x 2 pages";
}

// The default yearly format asks for 12 months of 31 days a page, far more than an A4 page holds:
// the pages hold what fits, and every day of every month of the school year is printed on one of
// them, every text and rule inside the margins.
TEST_F(PrintedPages, YearlyCalendarOfTheDefaultFormatHasEveryDayWithinThePage) {
    const EventPrintFormats formats = LoadEventPrintFormats();
    const ListPrintJob job = EventPrintJob(formats, kEventPrintYearly, 4);
    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = 794;
    caps.vertRes = caps.physicalHeight = 1123;
    RecordingDrawContext measure(caps);
    const int pages = BeginListPrint(job, measure);
    const YearlyCalendarLayout fit = FitYearlyCalendar(measure, formats);
    std::set<std::pair<int, int>> printed;  // (month, day)
    for (int page = 1; page <= pages; ++page) {
        const EventCalendarPage content = YearlyCalendarPage(fit.format, page);
        for (int month : content.months)
            for (int day = content.firstDay; day < content.firstDay + content.dayCount; ++day)
                if (day <= DaysInSchoolYearMonth(month, g_settings.g_schoolYear)) printed.insert({month, day});
        RecordingDrawContext dc(caps);
        PrintListPage(job, dc, page);
        for (const auto& call : dc.calls) {
            int right = call.rect.right, bottom = call.rect.bottom;
            if (call.op == "text") {
                measure.SelectFont(call.font);
                right = call.rect.left + measure.GetTextExtent(call.text).cx;
                bottom = call.rect.top + measure.GetTextMetrics().tmHeight;
            } else if (call.op != "line") {
                continue;
            }
            EXPECT_GE(std::min(call.rect.left, right), fit.left) << "page " << page << " " << Utf8(call.text);
            EXPECT_LE(std::max(call.rect.left, right), fit.left + fit.width) << "page " << page << " " << Utf8(call.text);
            EXPECT_GE(std::min(call.rect.top, bottom), fit.top) << "page " << page << " " << Utf8(call.text);
            EXPECT_LE(std::max(call.rect.top, bottom), fit.top + fit.height) << "page " << page << " " << Utf8(call.text);
        }
    }
    const int yearDays = DaysInSchoolYearMonth(2, g_settings.g_schoolYear) == 29 ? 366 : 365;
    EXPECT_EQ(int(printed.size()), yearDays);
    const std::string text = PagesText(job);
    CheckGolden("event_calendar/demo-shs-default", text);
    for (const char* event : {"始業式", "修学旅行", "冬季休業", "修了式"}) EXPECT_NE(text.find(event), std::string::npos) << event;
}

// A format saved from the defaults (a folder without format files) names the faces and sizes its
// calendars print in, so that they print the same after it is read back.
TEST_F(PrintedPages, AFormatWrittenFromTheDefaultsNamesTheFontsItPrintsIn) {
    const EventPrintFormats before = LoadEventPrintFormats();
    ASSERT_FALSE(before.yearlyRead);
    g_settings.g_updateSetting = 1;
    ASSERT_EQ(SaveEventPrintFormat(before.yearly, true), LAYOUT_FILE_WRITTEN);
    ASSERT_EQ(SaveEventPrintFormat(before.monthly, false), LAYOUT_FILE_WRITTEN);
    g_settings.g_updateSetting = -99;
    const EventPrintFormats after = LoadEventPrintFormats();
    ASSERT_TRUE(after.yearlyRead && after.monthlyRead);
    for (const LOGFONTA* font : {&after.yearly.font, &after.yearly.headFont, &after.monthly.font}) {
        EXPECT_NE(font->lfFaceName[0], '\0');
        EXPECT_GT(font->lfHeight, 0);
    }
    EXPECT_EQ(PagesText(EventPrintJob(after, kEventPrintYearly, 4)), PagesText(EventPrintJob(before, kEventPrintYearly, 4)));
    EXPECT_EQ(PagesText(EventPrintJob(after, kEventPrintMonthly, 4)), PagesText(EventPrintJob(before, kEventPrintMonthly, 4)));
}

TEST_F(PrintedPages, SeniorHighListsOfTheDemo) {
    std::string text = "course 1\n" + PagesText(CourseDetailPrintJob(1));
    text += "student 1\n" + PagesText(StudentSubjectsPrintJob(GetStudentHeadIndex(1)));
    text += "group 0\n" + PagesText(ElectiveGroupDetailPrintJob(0));
    text += "group list\n" + PagesText(ElectiveGroupListPrintJob());
    CheckGolden("senior_high_lists/demo-shs", text);
}
// The days a page of the yearly calendar prints are among those its format dialog offers: the
// default format (31 days a page) prints the dialog's maximum, on the paper either way round (the
// dialog measuring a printer of the page's resolution).
TEST_F(PrintedPages, YearlyCalendarPrintsNoMoreDaysThanItsFormatDialogOffers) {
    print_test::RecordingPrinter printer(96);
    for (int landscape : {0, 1}) {
        SCOPED_TRACE(landscape);
        EventPrintFormats formats = LoadEventPrintFormats();
        formats.yearly.ang = landscape;
        if (landscape) std::swap(formats.yearly.yln, formats.yearly.xln);
        CEventPrintFormatModel dialog;
        ASSERT_TRUE(dialog.Open(formats.yearly, CEventPrintFormatModel::kYearly));
        ASSERT_GT(formats.yearly.dyd, dialog.Limits().dayMax);
        DeviceCaps caps;
        caps.horzRes = caps.physicalWidth = landscape ? 1123 : 794;
        caps.vertRes = caps.physicalHeight = landscape ? 794 : 1123;
        RecordingDrawContext measure(caps);
        EXPECT_EQ(FitYearlyCalendar(measure, formats).format.daysPerPage, dialog.Limits().dayMax);
    }
}

}  // namespace
