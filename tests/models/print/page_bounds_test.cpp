// What fits on the paper: the device modes of the papers, the set-up arithmetic, the margins kept
// inside the paper, the line and column bounds, and the page maxima of tables and grids.
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/page_bounds.h"
#include "models/print/printer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

// Checks the arithmetic that turns paper size, margins and printer resolution into the lines,
// columns, days or rooms that go on a page. Several tests pass a fixed PrinterMetrics (300 dpi,
// characters of 25 pixels, lines of 50), so the expected numbers can be worked out by hand.
// Results come back in PageBounds but also in the format and in g_printer, which is why fields are
// set again between calls and the state is reset around each test.
class PageBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
};

TEST_F(PageBoundsTest, DeviceModesOfThePapers) {
    struct Case {
        int siz, ang, paper, orientation, fields;
    };
    for (const Case& c : {Case{0, 0, DMPAPER_A4, DMORIENT_PORTRAIT, 259}, Case{1, 1, DMPAPER_B5, DMORIENT_LANDSCAPE, 259},
                          Case{2, 1, DMPAPER_B4, DMORIENT_LANDSCAPE, 259}, Case{3, 0, DMPAPER_A3, DMORIENT_PORTRAIT, 259}}) {
        const DevModeRec mode = FormatDevMode(c.siz, c.ang, 0, 0);
        EXPECT_EQ(mode.dmPaperSize, c.paper) << c.siz;
        EXPECT_EQ(mode.dmOrientation, c.orientation) << c.siz;
        EXPECT_EQ(mode.dmFields, c.fields) << c.siz;
    }
    // Millimetres become tenths of a millimetre, 300 to 3000. The fields value exceeds 259 by 12,
    // the Win32 bits for paper length (4) and width (8).
    const DevModeRec user = FormatDevMode(4, 0, 300, 200);
    EXPECT_EQ(user.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(user.dmPaperLength, 3000);
    EXPECT_EQ(user.dmPaperWidth, 2000);
    EXPECT_EQ(user.dmFields, 271);
    // JIS B4 landscape: 364 across, 257 down.
    int width = 0, length = 0;
    DevModePaperMm(FormatDevMode(2, 1, 0, 0), width, length);
    EXPECT_EQ(width, 364);
    EXPECT_EQ(length, 257);
}

TEST_F(PageBoundsTest, SetUpArithmetic) {
    // 1 converts millimetres to hundredths of an inch, 0 converts back: 210 / 25.4 * 100 is 826.8,
    // rounded to 827.
    EXPECT_EQ(ConvertPaperLength(210, 1), 827);
    EXPECT_EQ(ConvertPaperLength(827, 0), 210);
    // The result is rounded to the nearest whole number, alike for both signs, where integer
    // division would give 40. A zero divisor yields -1.
    EXPECT_EQ(MulDiv(13, 300, 96), 41);   // 40.625
    EXPECT_EQ(MulDiv(-13, 300, 96), -41);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    LOGFONTA font;
    font.lfHeight = -16;
    ScaleSizeToDevice(font, 96, 96, 96, 96);
    EXPECT_EQ(font.lfHeight, -16) << "the same resolution changes nothing";
    // -16 * 600 / 96 is -100. The sign must survive, since a negative LOGFONT height means
    // character height, not cell height.
    ScaleSizeToDevice(font, 96, 96, 600, 600);
    EXPECT_EQ(font.lfHeight, -100);
    ScaleSizeFromDevice(font, 96, 96, 600, 600);
    EXPECT_EQ(font.lfHeight, -16);
}

TEST_F(PageBoundsTest, NoPrinterIsToldOnlyWhenAsked) {
    ScriptedMessages messages;
    EXPECT_FALSE(CheckDefaultPrinter(false));
    EXPECT_TRUE(messages.boxes().empty());
    // Two answers are queued, one for the box of CheckDefaultPrinter and one for that of
    // MeasurePrinterMetrics.
    messages.Answer(IDOK);
    messages.Answer(IDOK);
    EXPECT_FALSE(CheckDefaultPrinter(true));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "プリンタドライバが見つかりませんでした。");
    EXPECT_FALSE(MeasurePrinterMetrics(0, 0));
    EXPECT_EQ(messages.boxes().back().text, "プリンタが利用できません。");
}

TEST_F(PageBoundsTest, PrinterMetricsComeFromThePrinter) {
    print_test::RecordingPrinter printer(300);
    LOGFONTA font;
    font.lfHeight = -16;  // 16 screen pixels: 50 printer pixels at 300 dpi
    ASSERT_TRUE(MeasurePrinterFont(0, 0, font));
    EXPECT_EQ(g_printer.g_printerDpiY, 300);
    EXPECT_EQ(g_printer.g_printerLineHeight, 50);
    EXPECT_EQ(g_printer.g_printerCharWidth, 25);
}

TEST_F(PageBoundsTest, MarginsStayInsideThePaper) {
    PrintFormatRec f;
    f.yln = 297;
    f.xln = 210;
    f.lin = 52;
    f.col = 84;
    const PrinterMetrics printer{300, 300, 25, 50};
    PageBounds bounds;
    // Together these margins exceed the 297 mm of paper. With first argument 0 both become 14;
    // with 1 only uma is cut, to 297 - 150 - 10 = 137, and dma keeps its value.
    f.uma = f.dma = 150;
    AdjustMargins(0, f, printer, false, bounds);
    EXPECT_EQ(f.uma, 14);
    EXPECT_EQ(f.dma, 14);
    f.uma = f.dma = 150;
    AdjustMargins(1, f, printer, false, bounds);
    EXPECT_EQ(f.uma, 137);
    EXPECT_EQ(f.dma, 150);
    f.uma = f.dma = 10;
    f.lma = f.rma = 10;
    f.lin = 52;
    AdjustMargins(0, f, printer, false, bounds);
    // 267 mm of height at 300 dpi over lines of 50 pixels; 180 mm over characters of 25.
    EXPECT_EQ(bounds.linMax, int(267 * (300 / 25.4) / 50));
    EXPECT_EQ(bounds.colMax, int(180 * (300 / 25.4) / 25));
    EXPECT_EQ(f.lin, 52);
    EXPECT_EQ(f.col, 84);
    f.lin = 500;
    AdjustMargins(0, f, printer, false, bounds);
    EXPECT_EQ(f.lin, bounds.linMax);
    // A user paper is what the printer set-up gets.
    f.siz = 4;
    // With siz 4 this call also stores the paper in g_printer, in tenths of a millimetre.
    ComputeLineBounds(f, printer, false, bounds);
    EXPECT_EQ(g_printer.g_customPaperLength, 2970);
    EXPECT_EQ(g_printer.g_customPaperWidth, 2100);
}

TEST_F(PageBoundsTest, RowHeaderWidthOfTablesAndGrids) {
    DisplayLayoutRec l;
    l.mc = 8;
    l.mcf = 29;  // the teacher items: 11 wide
    l.ty = 1;
    l.ksu = 2;
    EXPECT_EQ(RowHeaderWidth(l), 11);
    // With ksu 1 the 8 of mc is added to the 11 of the items.
    l.ksu = 1;
    EXPECT_EQ(RowHeaderWidth(l), 19);
    l.ty = 2;
    l.hou = 1;
    EXPECT_EQ(RowHeaderWidth(l), 2);
    l.mcf = 0;
    EXPECT_EQ(RowHeaderWidth(l), 1);
    l.hou = 2;
    EXPECT_EQ(RowHeaderWidth(l), 4);
    l.pat = 22;
    EXPECT_EQ(RowHeaderWidth(l), 4);
}

TEST_F(PageBoundsTest, PageMaximaOfTables) {
    AllocateSmallTables(3);
    g_settings.g_cycleDays = 5;
    g_settings.g_periodsPerDay = 6;
    DisplayLayoutRec l;
    PrintFormatRec f;
    InitDisplayDefaults(501, l, f);
    f.col = 84;
    f.lin = 52;
    const PrinterMetrics printer{300, 300, 25, 50};
    PageBounds bounds;
    l.prn = 0;
    ComputePageMaxima(501, 0, l, f, printer, false, bounds);
    EXPECT_EQ(l.mch, 8);
    EXPECT_EQ(bounds.firstMax, (84 - 8 - 2) / (10 * 6));  // 1 day across
    EXPECT_EQ(bounds.secondMax, (52 - 4) / 3);
    f.til = 2;
    ComputePageMaxima(501, 0, l, f, printer, false, bounds);
    EXPECT_EQ(bounds.secondMax, (52 - 2) / 3);
    // (400 - 8 - 2) / 60 would allow six days, so the five days of the cycle become the limit.
    f.col = 400;
    ComputePageMaxima(501, 0, l, f, printer, false, bounds);
    EXPECT_EQ(bounds.firstMax, 5) << "never more than the days";
    l.dx = 4;
    ComputePageMaxima(501, 0, l, f, printer, false, bounds);
    EXPECT_EQ(bounds.firstMax, 1) << "a start day of 4 leaves one day";
    l.dx = 0;
    // With ty 2 the days run down the page, each taking 3 * 6 lines: (52 - 3) / 18 gives 2, below
    // the cycle's five. Across, 390 / 10 gives 39.
    l.ty = 2;
    l.hou = 1;
    f.til = 1;
    ComputePageMaxima(501, 0, l, f, printer, false, bounds);
    EXPECT_EQ(bounds.firstMax, (400 - 3 * 2 - 4) / 10);
    EXPECT_EQ(bounds.secondMax, std::min((52 - 1 - 2) / (3 * 6), 5));
}

TEST_F(PageBoundsTest, TheSchoolsUnusedPeriodsLeaveRoomForMoreDays) {
    engine_test::SchoolSpec spec;
    spec.days = 6;
    spec.periods = 6;
    engine_test::BuildSchool(spec);
    DisplayLayoutRec l;
    PrintFormatRec f;
    InitDisplayDefaults(501, l, f);
    f.col = 8 + 2 + 10 * 6 * 2 + 10 * 4;  // two whole days and a Saturday of four periods
    const PrinterMetrics printer{300, 300, 25, 50};
    PageBounds bounds;
    l.prn = 0;
    ComputePageMaxima(501, 2, l, f, printer, false, bounds);
    const int without = bounds.firstMax;
    SetSchoolSlotState(3, 5, -11);
    SetSchoolSlotState(3, 6, -11);
    // With prn 1 the two slots just marked take no room. The third day needs 40 columns instead of
    // 60, so 8 + 2 + 60 + 60 + 40 fills the 170 exactly.
    l.prn = 1;
    ComputePageMaxima(501, 2, l, f, printer, false, bounds);
    EXPECT_EQ(without, 2);
    EXPECT_EQ(bounds.firstMax, 3);
}

TEST_F(PageBoundsTest, PageMaximaOfGridsAndTallerRooms) {
    engine_test::SchoolSpec spec;
    spec.rooms = 2;
    spec.classes = 2;
    spec.teachers = 2;
    spec.periods = 4;
    // The lessons share only room 1; their teachers and classes differ, so the room is all they
    // compete for.
    spec.lessons = {{.teachers = {1}, .rooms = {1}}, {.teachers = {2}, .rooms = {1}}};
    spec.pieces = {{.lesson = 1, .classes = {1}}, {.lesson = 2, .classes = {2}}};
    engine_test::BuildSchool(spec);
    InitSelectionArray(OneEntityWorkArea(SHEET_ROOMS), 0);
    DisplayLayoutRec l;
    PrintFormatRec f;
    InitDisplayDefaults(506, l, f);
    l.xx = 5;
    f.col = 84;
    f.lin = 50;
    const PrinterMetrics printer{300, 300, 25, 50};
    PageBounds bounds;
    ComputePageMaxima(506, 0, l, f, printer, false, bounds);
    // lh is the line height of 50 plus one pixel; fx and fy are pixels per millimetre, so 10 * fy
    // is 10 mm.
    const double lh = 51, fy = 300 / 25.4, fx = 300 / 25.4;
    EXPECT_EQ(bounds.firstMax, int(84 * 25.0 / ((10 * 5 + 6) * 25.0 + 10 * fx)));
    EXPECT_EQ(bounds.secondMax, int((50 - 4) * lh / (2 * 4 * lh + 10 * fy + 2 * lh)));
    const int shortRooms = bounds.secondMax;
    // Two lessons in the same room at the same time: its period takes two lines.
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 2, 1, 1, 0, 0), 0);
    ComputePageMaxima(506, 0, l, f, printer, false, bounds);
    // One of the four periods now takes two lines, so 4 becomes 5. The quotient falls from about
    // 3.7 to 3.2, and both give 3 whole rooms, hence the less-or-equal check.
    EXPECT_EQ(bounds.secondMax, int((50 - 4) * lh / (2 * 5 * lh + 10 * fy + 2 * lh)));
    EXPECT_LE(bounds.secondMax, shortRooms);
    // Without columns or lines the maxima must be 0, not the negative number that (0 - 4) * lh
    // leads to.
    f.col = 0;
    f.lin = 0;
    ComputePageMaxima(506, 0, l, f, printer, false, bounds);
    EXPECT_EQ(bounds.firstMax, 0);
    EXPECT_EQ(bounds.secondMax, 0);
}

}  // namespace
