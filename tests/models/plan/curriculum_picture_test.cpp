// The picture of the curriculum display and results: the actual lines of the lesson records, and
// the printed pages (classes and months a page) against tests/golden/curriculum_print/expected.
#include "models/plan/curriculum_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/actual_hours.h"
#include "models/plan/curriculum_actuals.h"
#include "models/plan/teaching_units.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kT1[] = "T000000001";
constexpr char kL1[] = "L000000001";
constexpr char kC1[] = "1-1       ";

class CurriculumPicture_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_settings.g_schoolYear = 2026;
        SetSchoolYearCalendar(2026);
        ASSERT_EQ(ReadActualHoursFile(dir_.path()), 1);
        g_periods.g_teachingUnits = {PlaceholderTeachingUnit()};
        const char* names[] = {"\x90\xB3\x82\xCC\x90\x94 a", "\x95\xFB\x92\xF6\x8E\xAE", "\x8A\xD6\x90\x94", "\x90\x7D\x8C\x60"};
        for (int u = 0; u < 4; ++u) {
            ASSERT_GE(AddTeachingUnit(kT1, kL1, names[u], u == 1 ? "HO" : "AB", 10 + u), 0);
            ASSERT_EQ(SetTeachingUnitColor(kT1, kL1, u, 40 * u, 128, 255 - 40 * u), 0);
        }
    }
    void TearDown() override { ResetAllState(); }
    static void Record(const char* unit, int week, int hours) {
        ASSERT_TRUE(SetActualHours(kT1, kL1, kC1, unit, week, hours));
    }
    TempDir dir_;
};

TEST_F(CurriculumPicture_, ActualLinesKeepAUnitOnItsLineAndJoinItWhenConsecutive) {
    // Visible weeks 3 to 8 (first week index 2): unit 1 in weeks 3 and 6 on the same line.
    Record("1   ", 3, 2);
    Record("1   ", 6, 5);
    Record("2   ", 4, 1);
    Record("2   ", 3, 1);
    Record("3   ", 3, 0);  // 0 hours: not shown
    const ActualColumns joined = CurriculumActualLines(kT1, kL1, kC1, 2, 6, true);
    ASSERT_EQ(joined.size(), 6u);
    EXPECT_TRUE(joined[0][0].taken);
    EXPECT_EQ(joined[0][0].unitPosition, 0);
    EXPECT_EQ(joined[0][1].unitPosition, 1);
    EXPECT_FALSE(joined[0][2].taken);
    // Unit 2 stays on line 2 in week 4; unit 1 in week 6 is widened back over weeks 4 and 5.
    EXPECT_FALSE(joined[1][0].taken);
    EXPECT_EQ(joined[1][1].unitPosition, 1);
    EXPECT_EQ(joined[3][0].unitPosition, 0);
    EXPECT_EQ(joined[3][0].hours, 5);
    EXPECT_EQ(joined[3][0].spanLeft, 2);
    EXPECT_EQ(CurriculumActualLines(kT1, kL1, kC1, 2, 6, false)[3][0].spanLeft, 0);

    // Four units in one week show three; a white unit none.
    for (const char* unit : {"1   ", "2   ", "3   ", "4   "}) Record(unit, 10, 1);
    const ActualColumns week10 = CurriculumActualLines(kT1, kL1, kC1, 9, 1, true);
    EXPECT_TRUE(week10[0][2].taken);
    EXPECT_EQ(week10[0][2].unitPosition, 2);
    ASSERT_EQ(SetTeachingUnitColor(kT1, kL1, 0, 255, 255, 255), 0);
    EXPECT_EQ(CurriculumActualLines(kT1, kL1, kC1, 9, 1, true)[0][0].unitPosition, 1);
}

TEST_F(CurriculumPicture_, ActualLabelsAndTermHours) {
    CurriculumState state;
    SetCurriculumDisplayDefaults(state.format);
    std::memcpy(state.teacher.data(), kT1, 10);
    std::memcpy(state.subject.data(), kL1, 10);
    state.format.display.unitLabel = UNIT_LABEL_NUMBER;
    EXPECT_EQ(CurriculumActualLabel(state, 2, 5), " 3[5]");
    EXPECT_EQ(CurriculumBarLabel(state, 1), " 2[11(21)]");
    state.format.display.unitLabel = UNIT_LABEL_NAME;
    state.format.display.showHours = 0;
    EXPECT_EQ(CurriculumBarLabel(state, 0), "\x90\xB3\x82\xCC\x90\x94");
    // Weeks 18 (term 1), 20 (the summer holiday: no term) and 23 (term 2) with the default terms.
    std::memcpy(g_store.g_termDates.data() + kTermDatesOffset, kDefaultTermDates, kTermDatesBytes);
    Record("1   ", 18, 3);
    Record("1   ", 20, 4);
    Record("1   ", 23, 2);
    EXPECT_EQ(ActualTermHours(kT1, kL1, kC1, 3, 365), (std::array<int, 3>{3, 2, 0}));
}

// A print of 7 classes (class c with c % 3 + 1 lessons on Mondays, Wednesdays and Fridays), 5 a
// page, April to June, 2 months a page, A4 landscape, the title on the first page.
CurriculumState PrintState(bool results) {
    CurriculumState state;
    state.results = results;
    const LOGFONTA font = MakeLogFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", -16);
    char face[30] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
    SetCurriculumPageDefaults(state.format, face, font);
    SetCurriculumDisplayDefaults(state.format);
    state.format.pages[0].orientation = 1;
    CurriculumPaperSize(0, 1, state.format.pages[0].paperHeight, state.format.pages[0].paperWidth);
    state.format.pages[0].classesPerPage = 5;
    state.format.pages[0].monthsPerPage = 2;
    std::strcpy(state.format.pages[0].titleText, "Kelmor 2026");
    state.table = BuildCurriculumWeekTable(2026, {});
    std::memcpy(g_store.g_termDates.data() + kTermDatesOffset, kDefaultTermDates, kTermDatesBytes);
    std::memcpy(state.teacher.data(), kT1, 10);
    std::memcpy(state.subject.data(), kL1, 10);
    state.counts.days.resize(7);
    for (int c = 0; c < 7; ++c) {
        char name[11];
        std::snprintf(name, sizeof name, "%d-%d       ", c / 3 + 1, c % 3 + 1);
        state.classNames.emplace_back(name, 10);
        state.classes.push_back({});
        for (int day = 1; day <= 365; ++day) {
            const int weekday = (3 + day - 1) % 7;
            state.counts.days[std::size_t(c)][std::size_t(day)] = weekday % 2 == 1 && weekday < 6 ? c % 3 + 1 : 0;
        }
    }
    state.shown.assign(7, 1);
    state.printed.assign(7, 1);
    state.startMonth = 4;
    state.endMonth = 6;
    return state;
}

// Every page's texts with their places, one a line.
std::string PrintedTexts(const CurriculumState& state, std::vector<std::vector<std::string>>& pages) {
    const CurriculumPrintPlan plan = CurriculumPrintPlanOf(state);
    DeviceCaps caps;
    caps.logPixelsX = caps.logPixelsY = 300;
    caps.horzRes = 3390;
    caps.vertRes = 2362;
    caps.physicalOffsetX = caps.physicalOffsetY = 59;
    std::string text;
    for (int page = 1; page <= plan.pages; ++page) {
        RecordingDrawContext dc(caps);
        DrawCurriculumPage(dc, state, plan, page);
        text += "--- page " + std::to_string(page) + "\n";
        pages.emplace_back();
        for (const auto& call : dc.calls)
            if (call.op == "text") {
                pages.back().push_back(call.text);
                text += std::to_string(call.rect.left) + "," + std::to_string(call.rect.top) + " " + call.text + "\n";
            }
    }
    return text;
}

void CheckGolden(const char* name, const std::string& text) {
    const fs::path golden = fs::path(KELMOR_SOURCE_DIR) / "tests/golden" / name / "expected";
    if (std::getenv("KELMOR_UPDATE_GOLDEN")) WriteBytes(golden, text);
    EXPECT_EQ(text, ReadBytes(golden)) << name;
}

// 7 printed classes, 5 a page, April to June, 2 months a page: pages 1 and 2 show April and May
// (classes 1-5, then 6-7), pages 3 and 4 June alone.
TEST_F(CurriculumPicture_, PrintedPagesMatchTheGoldenFile) {
    const CurriculumState state = PrintState(false);
    ASSERT_EQ(CurriculumPrintPlanOf(state).pages, 4);
    std::vector<std::vector<std::string>> pages;
    const std::string text = PrintedTexts(state, pages);
    ASSERT_EQ(pages.size(), 4u);
    const std::string april = "\x82\x53\x8C\x8E", may = "\x82\x54\x8C\x8E", june = "\x82\x55\x8C\x8E";
    for (int page = 1; page <= 4; ++page) {
        const auto& texts = pages[std::size_t(page - 1)];
        const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
        EXPECT_EQ(has(april), page <= 2) << page;
        EXPECT_EQ(has(may), page <= 2) << page;
        EXPECT_EQ(has(june), page >= 3) << page;
        EXPECT_EQ(has("1-1     "), page % 2 == 1) << page;
        EXPECT_EQ(has("2-3     "), page % 2 == 0) << page;
        EXPECT_EQ(has("3-1     "), page % 2 == 0) << page;
        EXPECT_EQ(has("Kelmor 2026"), page == 1) << page;  // title on the first page only
    }
    CheckGolden("curriculum_print", text);
}

// The results print: the same pages with the records under the plan and the actual term hours.
TEST_F(CurriculumPicture_, PrintedResultsMatchTheGoldenFile) {
    Record("1   ", 2, 3);
    Record("2   ", 5, 2);
    Record("2   ", 6, 2);
    Record("1   ", 20, 4);  // the summer holiday: shown in no term
    const CurriculumState state = PrintState(true);
    std::vector<std::vector<std::string>> pages;
    const std::string text = PrintedTexts(state, pages);
    ASSERT_EQ(pages.size(), 4u);
    const auto& first = pages[0];
    // The record of week 2 in the second week column, its label cut to the column.
    EXPECT_NE(std::find_if(first.begin(), first.end(), [](const std::string& t) { return t.rfind("AB[3", 0) == 0; }),
              first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "    7"), first.end());  // term 1 of class 1-1: 3 + 2 + 2
    CheckGolden("curriculum_results_print", text);
}

}  // namespace
