// The curriculum print format files (print1.dat, prinr1.dat) and the page arithmetic of the print.
#include "models/plan/curriculum_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/files/file_util.h"
#include "data/state.h"
#include "models/plan/curriculum_print.h"
#include "tests/support/test_support.h"

namespace {

// Checks that a print format survives the trip to disk and back, and that the print splits classes
// and months into the right pages. A format is flattened into a fixed-size byte image, the image
// is encoded with line-end translation into print1.dat or prinr1.dat in a temporary folder, and
// reading reverses both steps. The fixture resets the shared program state before and after each
// test, so none depends on what another left behind. The page arithmetic needs only a week table,
// so its test runs without the fixture.
class CurriculumFormat_ : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
    static CurriculumFormat Defaults() {
        // Zeroed first, so that bytes neither default call sets have a known value and whole
        // images can be compared later.
        CurriculumFormat f{};
        const LOGFONTA font = MakeLogFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", -16);
        char face[30] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
        SetCurriculumPageDefaults(f, face, font);
        SetCurriculumDisplayDefaults(f);
        return f;
    }
    TempDir dir_;
};

TEST_F(CurriculumFormat_, DefaultsOfPageAndDisplay) {
    const CurriculumFormat f = Defaults();
    // A page record past the first, so the check shows that the defaults reach further than page
    // 0.
    const CurriculumPageRec& p = f.pages[5];
    EXPECT_EQ(p.paperHeight, 297);
    EXPECT_EQ(p.paperWidth, 210);
    EXPECT_EQ(p.rowsPerPage, 52);
    EXPECT_EQ(p.charsPerLine, 84);
    EXPECT_EQ(p.monthsPerPage, 3);
    EXPECT_EQ(p.classesPerPage, 5);
    EXPECT_EQ(p.titleMode, TITLE_FIRST_PAGE);
    EXPECT_EQ(p.printFont.lfHeight, -16);
    // The length 14 is the 13 bytes of the Shift-JIS name plus its terminator, so a face that ran
    // on past the name would fail.
    EXPECT_EQ(std::string(p.fontFace, 14), std::string("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\0", 14));
    EXPECT_EQ(f.display.weekWidth, 5);
    EXPECT_EQ(f.display.classWidth, 8);
    EXPECT_EQ(f.display.unitLabel, UNIT_LABEL_ABBREVIATION);

    int h = 0, w = 0;
    // Orientation 1 is landscape: the height comes back as the shorter side, 257 by 364 for B4,
    // and the free size falls back to A4 on its side.
    CurriculumPaperSize(PAPER_B4, 1, h, w);
    EXPECT_EQ(h, 257);
    EXPECT_EQ(w, 364);
    CurriculumPaperSize(PAPER_FREE, 1, h, w);
    EXPECT_EQ(h, 210);
    EXPECT_EQ(w, 297);
}

TEST_F(CurriculumFormat_, RoundTripWithLineEndTranslation) {
    CurriculumFormat f = Defaults();
    f.pages[0].topMargin = 26;       // a byte 0x1A is data like any other
    f.pages[0].classesPerPage = 10;  // 0x0A is stored as 0x0D 0x0A
    std::strcpy(f.pages[0].titleText, "\x94\x4e\x8a\xd4\x8c\x76\x89\xe6");  // 年間計画
    f.extras[3][7] = '\x0a';
    f.extras[4][139] = '\x0d';  // a lone CR stays
    // A nonzero value, so that dropping this field on the way to disk or back would show in the
    // image comparison.
    f.display.reserved = 77;
    ASSERT_EQ(WriteCurriculumFormat(dir_.path(), CURRICULUM_DISPLAY_FORMAT, f), PlanFileWrite::kWritten);
    const std::string bytes = ReadBytes(dir_ / "print1.dat");
    const std::string image = CurriculumFormatImage(f);
    ASSERT_EQ(image.size(), std::size_t(kCurriculumImageBytes));
    // Each 0x0A in the image gains a 0x0D before it, so the file is longer by exactly the number
    // of those bytes.
    EXPECT_EQ(bytes.size(), image.size() + std::size_t(std::count(image.begin(), image.end(), '\n')));
    // A lower bound: the two 0x0A bytes set above count for 2, and any other byte of value 10 in
    // the image adds one more.
    EXPECT_GE(bytes.size(), 2772u + 2u);
    EXPECT_EQ(bytes, EncodeCurriculumFormat(image));
    EXPECT_FALSE(fs::exists(dir_ / "prinr1.dat"));

    CurriculumFormat back{};
    ASSERT_EQ(ReadCurriculumFormat(dir_.path(), CURRICULUM_DISPLAY_FORMAT, back), 0);
    EXPECT_EQ(CurriculumFormatImage(back), image);
    EXPECT_EQ(back.pages[0].topMargin, 26);
    EXPECT_EQ(back.pages[0].classesPerPage, 10);

    // Written again, the file is the same bytes; the results screen's file is another.
    ASSERT_EQ(WriteCurriculumFormat(dir_.path(), CURRICULUM_DISPLAY_FORMAT, back), PlanFileWrite::kWritten);
    EXPECT_EQ(ReadBytes(dir_ / "print1.dat"), bytes);
    CurriculumFormat results{};
    // 1 is the answer when the file does not exist; writing the display format must not have
    // created the results one.
    EXPECT_EQ(ReadCurriculumFormat(dir_.path(), CURRICULUM_RESULTS_FORMAT, results), 1);
    ASSERT_EQ(WriteCurriculumFormat(dir_.path(), CURRICULUM_RESULTS_FORMAT, CurriculumFormat{}), PlanFileWrite::kWritten);
    EXPECT_EQ(ReadBytes(dir_ / "print1.dat"), bytes);
    // An all-zero image holds no 0x0A, so nothing is expanded and the file has exactly the image's
    // length.
    EXPECT_EQ(ReadBytes(dir_ / "prinr1.dat"), std::string(kCurriculumImageBytes, '\0'));
}

TEST_F(CurriculumFormat_, ShortFileFillsWhatItHoldsAndFailuresAreReported) {
    CurriculumFormat f = Defaults();
    const CurriculumFormat before = f;
    // 20 zero bytes end after rowsPerPage but before charsPerLine and topMargin, so only the first
    // is overwritten and the other two keep their defaults.
    std::string head = CurriculumFormatImage(CurriculumFormat{}).substr(0, 20);
    WriteBytes(dir_ / "PRINT1.DAT", head);  // found whatever the case of its name
    ASSERT_EQ(ReadCurriculumFormat(dir_.path(), CURRICULUM_DISPLAY_FORMAT, f), 0);
    EXPECT_EQ(f.pages[0].rowsPerPage, 0);
    EXPECT_EQ(f.pages[0].charsPerLine, 84);
    EXPECT_EQ(f.pages[0].topMargin, 10);
    EXPECT_EQ(std::memcmp(&f.pages[1], &before.pages[1], sizeof(CurriculumPageRec)), 0);

    const std::string old = ReadBytes(dir_ / "PRINT1.DAT");
    TestFileFaults().failRename = 0;
    // With the rename failing, the write must report it and leave the earlier file byte for byte
    // as it was.
    EXPECT_EQ(WriteCurriculumFormat(dir_.path(), CURRICULUM_DISPLAY_FORMAT, f), PlanFileWrite::kFailed);
    EXPECT_EQ(ReadBytes(dir_ / "PRINT1.DAT"), old);
    // Cleared here so that the next failure can only come from the missing folder.
    TestFileFaults().Reset();
    EXPECT_EQ(WriteCurriculumFormat(dir_ / "missing", CURRICULUM_DISPLAY_FORMAT, f), PlanFileWrite::kFailed);
}

TEST(CurriculumPrint, PagesRunThroughTheClassGroupsOfEachMonthGroup) {
    const CurriculumWeekTable table = BuildCurriculumWeekTable(2026, {});
    // 7 classes, 5 a page, April to June, 2 months a page: April-May for classes 1-5 and 6-7, then
    // June for both groups.
    const CurriculumPrintPlan plan = PlanCurriculumPrint(table, 7, 5, 2, 4, 6);
    EXPECT_EQ(plan.classPages, 2);
    EXPECT_EQ(plan.monthPages, 2);
    ASSERT_EQ(plan.pages, 4);
    struct Expected {
        // Positions in the table's month list, counted from 0 at April, not calendar months.
        std::vector<int> months;
        int firstClassRow, classRows, firstWeek, weeks;
    };
    // Class groups change fastest, then month groups. April has 4 weeks and May 5, so the first
    // two pages span weeks 0 to 8, and June starts at week index 9 with 4 weeks.
    const Expected pages[] = {{{0, 1}, 0, 5, 0, 9}, {{0, 1}, 5, 2, 0, 9}, {{2}, 0, 5, 9, 4}, {{2}, 5, 2, 9, 4}};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        const CurriculumPrintPage page = CurriculumPageOf(table, plan, p);
        const Expected& e = pages[p - 1];
        EXPECT_EQ(page.months, e.months);
        EXPECT_EQ(page.firstClassRow, e.firstClassRow);
        EXPECT_EQ(page.classRows, e.classRows);
        EXPECT_EQ(page.firstWeek, e.firstWeek);
        EXPECT_EQ(page.weeks, e.weeks);
    }

    // 4 classes, the whole year, 3 months a page: 4 pages of all 4 classes and 3 months each.
    const CurriculumPrintPlan year = PlanCurriculumPrint(table, 4, 5, 3, 4, 3);
    ASSERT_EQ(year.pages, 4);
    for (int p = 1; p <= 4; ++p) {
        const CurriculumPrintPage page = CurriculumPageOf(table, year, p);
        EXPECT_EQ(page.months.size(), 3u);
        // Page 3, for example, starts at position 6, which is October.
        EXPECT_EQ(page.months.front(), 3 * (p - 1));
        EXPECT_EQ(page.classRows, 4);
    }
    // From October to March with 4 months a page: October-January, then February-March.
    const CurriculumPrintPlan late = PlanCurriculumPrint(table, 1, 5, 4, 10, 3);
    // Six months at 4 a page round up to 2 pages; the range crosses the new year, since months are
    // counted in school-year order.
    ASSERT_EQ(late.pages, 2);
    EXPECT_EQ(CurriculumPageOf(table, late, 1).months, (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(CurriculumPageOf(table, late, 2).months, (std::vector<int>{10, 11}));
    // An end before the start prints nothing.
    EXPECT_EQ(PlanCurriculumPrint(table, 4, 5, 3, 9, 8).pages, 0);
}

}  // namespace
