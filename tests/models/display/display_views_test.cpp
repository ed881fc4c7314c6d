// The display screens without their windows: the default layouts and the templates they read,
// the entities of the combo box, the scroll bars and the steps of the zoomable font.
#include <array>

#include <gtest/gtest.h>

#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/display/display_views.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/display/display_fixture.h"
#include "tests/support/test_support.h"

using namespace display_test;

namespace {

// GoogleTest makes a new object for each test, so dir_ is new each time and templates written by
// one test do not reach the next. The state is reset first because school and settings are global,
// and the data folder is set after that so the reset cannot undo it.
class DisplayViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        BuildDisplaySchool();
        g_settings.g_dataFolder = dir_.path();
    }
    void TearDown() override { ResetAllState(); }
    TempDir dir_;
};

TEST_F(DisplayViewsTest, AMissingTemplateLeavesTheDefaultsAndThePrintFontOfTheSettings) {
    g_settings.g_printFont = 1;
    g_settings.g_printSizeIndex = 3;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    int result = 0;
    // The template's name comes back even though its file is missing; result is what reports the
    // missing file.
    EXPECT_EQ(LoadDisplayLayout(503, layout, format, &result), "KLMPRN3-000");
    EXPECT_EQ(result, LAYOUT_FILE_MISSING);
    EXPECT_EQ(layout.pat, 12);
    EXPECT_EQ(layout.ksu, 2);
    EXPECT_EQ(layout.mch, 11);
    EXPECT_EQ(layout.mcf, 29);
    EXPECT_EQ(layout.prn, 31);
    EXPECT_EQ(layout.kei3, 4);
    EXPECT_EQ(format.lin, 52);
    EXPECT_EQ(Utf8(FaceName(format.font)), "ＭＳ 明朝");
    // 11 points at 96 dots per inch are 14.67 pixels; the integer division cuts that to 14.
    EXPECT_EQ(format.font.lfHeight, 11 * 96 / 72);

    // The same two records are loaded again, so the values of 503 must give way: pat goes from 12
    // to 22, lin from 52 to 50.
    LoadDisplayLayout(504, layout, format);
    EXPECT_EQ(layout.pat, 22);
    EXPECT_EQ(layout.ml, 2);
    EXPECT_EQ(layout.kno3, 0);
    EXPECT_EQ(layout.yy, 4) << "every period of the day";
    EXPECT_EQ(format.lin, 50);
}

TEST_F(DisplayViewsTest, TheSelectedTemplateIsReadWhenItsFileExists) {
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    WriteBytes(dir_ / "KLMPRN1-000.DAT", header + "mm     6\r\n");
    WriteBytes(dir_ / "KLMPRN1-003.DAT", header + "mm     5\r\nty     2\r\n");
    DisplayLayoutRec layout;
    PrintFormatRec format;
    EXPECT_EQ(LoadDisplayLayout(501, layout, format), "KLMPRN1-000");
    EXPECT_EQ(layout.mm, 6);
    // The body of the selection file is the template's file name with its extension; the call
    // returns the name without it.
    WriteBytes(dir_ / "KLMPRN-SEL-1.DAT", header + "KLMPRN1-003.DAT");
    EXPECT_EQ(LoadDisplayLayout(501, layout, format), "KLMPRN1-003");
    EXPECT_EQ(layout.mm, 5);
    EXPECT_EQ(layout.ty, 2) << "the template decides the form of 501";
    WriteBytes(dir_ / "KLMPRN-SEL-1.DAT", header + "KLMPRN1-009.DAT");
    EXPECT_EQ(LoadDisplayLayout(501, layout, format), "KLMPRN1-000") << "a selected template that is gone";
}

TEST_F(DisplayViewsTest, PrintLayoutScreensForceTheirFormAndComparisonsReadTheirOwnSettings) {
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    // The file asks for ty 1 and sx 4, so the expected 2 and 0 cannot be its values.
    WriteBytes(dir_ / "KLMPRN10-000.DAT", header + "ty     1\r\nsx     4\r\n");
    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(511, layout, format);
    EXPECT_EQ(layout.ty, 2);
    EXPECT_EQ(layout.sx, 0);
    // Only ksu stands in this file, so pat keeps its default of 22.
    WriteBytes(dir_ / "KLMPRN2N.DAT", header + "ksu    3\r\n");
    EXPECT_EQ(LoadDisplayLayout(554, layout, format), "KLMPRN2N");
    EXPECT_EQ(layout.ksu, 3);
    EXPECT_EQ(layout.pat, 22);
    EXPECT_EQ(ComparisonSettingsName(551), "KLMPRN1X");
    EXPECT_EQ(ComparisonSettingsName(556), "KLMPRN2O");
}

TEST_F(DisplayViewsTest, ComboItemsMapToTheirEntitiesAndAnItemOfNoEntityToNone) {
    // 鈴木 loses his dictionary entry: the combo leaves him out and the items after him still name
    // their own teachers.
    std::array<char, 24> name{};
    const int entry = LookupCodeName(engine_test::Code('T', 2).c_str(), name);
    ASSERT_GT(entry, 0);
    ASSERT_EQ(DeleteCodeDictEntry(entry), 0);
    const std::vector<ComboEntity> entries = EntityComboEntries(SHEET_TEACHERS);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Utf8(TrimmedText(entries[1].name)), "高橋");
    EXPECT_EQ(EntityIndexOfComboItem(SHEET_TEACHERS, 0), 1);
    // Items count from 0 and teachers from 1. With teacher 2 gone, item 1 is teacher 3, where
    // simply adding 1 would give 2.
    EXPECT_EQ(EntityIndexOfComboItem(SHEET_TEACHERS, 1), 3);
    EXPECT_EQ(EntityIndexOfComboItem(SHEET_TEACHERS, 2), 0) << "past the list: no entity, not a row past the table";
    EXPECT_EQ(EntityIndexOfComboItem(SHEET_TEACHERS, -1), 0);
    EXPECT_EQ(EntityIndexOfComboItem(SHEET_ROOMS, 1, true), 2);
}

TEST_F(DisplayViewsTest, DaysAreNamedAsTheWeekShapeHasThem) {
    g_settings.g_cycleDays = 6;
    EXPECT_EQ(Utf8(DayName(6)), "土") << "a six-day week of the weekly mode";
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    g_settings.g_cycleDays = 10;
    EXPECT_EQ(Utf8(DayName(5)), "金");
    EXPECT_EQ(Utf8(DayName(6)), "月") << "the second week of a 5 + 5 cycle starts on Monday";
    // Now the first week has six days: day 6 is its Saturday, and day 11 is day 11 - 6 = 5 of the
    // second week, a Friday.
    g_settings.g_cycleDays = 11;
    g_settings.g_alternateSaturday = 1;
    g_settings.g_week1Days = 6;
    EXPECT_EQ(Utf8(DayName(6)), "土");
    EXPECT_EQ(Utf8(DayName(11)), "金");
}

TEST(DisplayScrolling, PositionsStayWithinTheBar) {
    struct Case {
        int position, code, thumb, page, maximum;
        bool track;
        int expected;
    };
    // With page 5 and maximum 9, 6 + 5 = 11 is held at 9, 4 - 5 = -1 at 0, and a thumb at 12 at 9.
    // Thumb tracking moves the position only when track is set, SCROLL_END leaves it at 4, and a
    // maximum of -3 counts as 0.
    for (const Case& c : {Case{3, SCROLL_LINE_UP, 0, 5, 9, false, 2}, Case{0, SCROLL_LINE_UP, 0, 5, 9, false, 0},
                          Case{9, SCROLL_LINE_DOWN, 0, 5, 9, false, 9}, Case{3, SCROLL_PAGE_DOWN, 0, 5, 9, false, 8},
                          Case{6, SCROLL_PAGE_DOWN, 0, 5, 9, false, 9}, Case{4, SCROLL_PAGE_UP, 0, 5, 9, false, 0},
                          Case{4, SCROLL_THUMB_POSITION, 7, 5, 9, false, 7}, Case{4, SCROLL_THUMB_POSITION, 12, 5, 9, false, 9},
                          Case{4, SCROLL_THUMB_TRACK, 7, 5, 9, false, 4}, Case{4, SCROLL_THUMB_TRACK, 7, 1, 9, true, 7},
                          Case{4, SCROLL_END, 0, 5, 9, false, 4}, Case{2, SCROLL_LINE_DOWN, 0, 5, -3, false, 0}})
        EXPECT_EQ(ScrollPosition(c.position, c.code, c.thumb, c.page, c.maximum, c.track), c.expected)
            << c.position << " code " << c.code;
}

TEST_F(DisplayViewsTest, ScrollRangesOfTheSheetAndTheGrid) {
    DisplayLayoutRec layout{};
    layout.xx = 6;
    layout.yy = 3;
    // 12 entities less the 3 rows shown leave 9; 2 less 3 would be negative, so that range is 0.
    EXPECT_EQ(EntityScrollMaximum(12, layout), 9);
    EXPECT_EQ(EntityScrollMaximum(2, layout), 0);
    // Slots are days times periods: 20 less the 6 columns shown gives 14.
    EXPECT_EQ(SlotScrollMaximum(layout, 0), 5 * 4 - 6);
    EXPECT_EQ(PeriodScrollMaximum(layout), 1);
    // For the day range xx counts days: five less the three shown leave 2.
    layout.xx = 3;
    EXPECT_EQ(DayScrollMaximum(layout, 0), 2);
}

TEST(DisplayFont, ZoomStepsStayWithinFourAndSixteenPoints) {
    struct Case {
        int points;
        bool larger;
        int expected;
    };
    // A size outside the limits is brought back to the nearer one: 3 becomes 4 in either
    // direction, and 20 becomes 16 even on a step up.
    for (const Case& c : {Case{3, true, 4}, Case{4, true, 5}, Case{15, true, 16}, Case{16, true, 16}, Case{20, true, 16},
                          Case{3, false, 4}, Case{4, false, 4}, Case{5, false, 4}, Case{16, false, 15},
                          Case{17, false, 16}})
        EXPECT_EQ(ZoomedFontSize(c.points, c.larger), c.expected) << c.points << (c.larger ? " larger" : " smaller");
    // The second number comes off the height before the conversion by 72 / 96: (19 - 3) * 0.75 =
    // 12, and (14 - 1) * 0.75 = 9.75.
    EXPECT_EQ(FontPointSize(16, 0, 96), 12);
    EXPECT_EQ(FontPointSize(19, 3, 96), 12);
    EXPECT_EQ(FontPointSize(14, 1, 96), 10) << "9.75 points round to 10";
}

}  // namespace
