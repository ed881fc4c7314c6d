// The font label box (bevel, slant, white box, header look, lines, its own caption font) and the
// band list table (geometry, header cells, grid and bands, cell colours, scrolling and clicks), as
// they go down on the drawing context.
#include "ui/band_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/host/styled_line.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
// The fixtures put this value into g_drawing before each test, so the expected fill colours do not
// depend on the desktop's own button face colour.
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

using Call = RecordingDrawContext::Call;

// The DrawRect here is not an area but the two end points of a line, start first. A line matches
// on both ends in that order and on its colour, so {20, 10, 10, 29} is the edge drawn from (20,
// 10) down to (10, 29), and the same edge drawn upwards would not be found.
bool HasLine(const RecordingDrawContext& dc, DrawRect line, COLORREF color) {
    for (const Call& c : Ops(dc, "line"))
        if (c.rect == line && c.color == color) return true;
    return false;
}

// The recording context's default font: 12-pixel lines, 6-pixel half-width characters; the table
// adds one pixel to its line height (13).
class FontLabelBoxTest : public ::testing::Test {
protected:
    // The face colour is a global that drawing code reads, so it has to be set before a test
    // draws.
    void SetUp() override { g_drawing.g_btnFaceColor = kFace; }
};

// With edges 10..50 and 20..40 the size is 50 - 10 = 40 by 40 - 20 = 20. The hit test follows the
// same rule: (49, 39) is the last point inside, and x 50 is already outside.
TEST_F(FontLabelBoxTest, SetRectTakesTheRightAndBottomEdgeAsExcluded) {
    CFontLabelBox box;
    box.SetRect(10, 20, 50, 40);
    EXPECT_EQ(box.width, 40);
    EXPECT_EQ(box.height, 20);
    // The hit test of the drawn boxes serves it, with the same four fields.
    EXPECT_EQ(box.HitTest(10, 20), 1);
    EXPECT_EQ(box.HitTest(49, 39), 1);
    EXPECT_EQ(box.HitTest(50, 30), 0);
    EXPECT_EQ(box.transparent, 1);
    EXPECT_EQ(box.pointSize, 12);
    EXPECT_EQ(box.GetText(), "");
    EXPECT_EQ(std::string(box.faceName), Sjis("ＭＳ ゴシック"));
    // Setting 27 is the point size. The unknown setting 8 that follows must leave it at 9.
    box.SetAttr(27, 9);
    box.SetAttr(8, 5);   // not a setting of this box
    EXPECT_EQ(box.pointSize, 9);
}

// The same box is drawn straight and slanted, so the text shift is measured against the box's own
// straight drawing. With a height of 20 the top edge moves right by 10 and the text by 5.
TEST_F(FontLabelBoxTest, SlantShiftsTheTopEdgeByHalfTheHeightAndTheTextByAQuarter) {
    CFontLabelBox box;
    box.SetRect(10, 10, 70, 30);   // 60 x 20
    box.SetText("AB");
    RecordingDrawContext straight;
    box.Draw(straight);
    box.SetAttr(11, 1);
    // The surface is wider than the box because the slanted upper edge reaches x 79, past the
    // box's own right edge at 70, and pixels are read back below.
    RecordingDrawContext dc(120, 60);
    box.Draw(dc);
    // Upper edge from (left + 10, top), the left edge running down to (left, bottom - 1).
    EXPECT_TRUE(HasLine(dc, {20, 10, 79, 10}, kWhite));
    EXPECT_TRUE(HasLine(dc, {20, 10, 10, 29}, kWhite));
    // Lower edge unshifted, the right edge slanted alike.
    EXPECT_TRUE(HasLine(dc, {10, 29, 69, 29}, kGrey));
    // The right edge runs one pixel further down than the left one, to y 30 instead of 29.
    EXPECT_TRUE(HasLine(dc, {79, 10, 69, 30}, kGrey));
    EXPECT_EQ(dc.Pixel(20, 10), kWhite);
    // The white left edge ends at (10, 29), where the grey lower edge starts. The grey must win at
    // this shared corner, so the check also covers the order of drawing.
    EXPECT_EQ(dc.Pixel(10, 29), kGrey);
    const std::vector<Call> plain = Ops(straight, "text");
    const std::vector<Call> slanted = Ops(dc, "text");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(slanted.size(), 1u);
    // Two half-width characters take 12 pixels, so the straight text starts at 10 + (60 - 12) / 2
    // = 34 and the slanted one at 39.
    EXPECT_EQ(plain[0].rect.left, 10 + (60 - 2 * 6) / 2);
    EXPECT_EQ(slanted[0].rect.left, plain[0].rect.left + 5);
    EXPECT_EQ(slanted[0].rect.top, 10 + 1 + (20 - 12) / 2);
}

// Setting 19 selects the white box and setting 6 the 3D style. The white box ignores the face
// colour and has silver edges, and its fill stops at the box's right edge, 40, while the other
// looks fill up to 42.
TEST_F(FontLabelBoxTest, FillAndEdgeColoursByLook) {
    struct Case {
        const char* name;
        int whiteBox, style3d, borderLines;
        DrawRect fill;
        COLORREF fillColor, upper, lower;
    };
    // Box (0, 0)-(40, 20).
    const Case cases[] = {
        {"raised", 0, 0, 1, {1, 1, 42, 20}, kFace, kWhite, kGrey},
        {"flat", 0, 9, 1, {1, 1, 42, 20}, kFace, kSilver, kSilver},
        {"sunken", 0, 1, 1, {1, 1, 42, 20}, kFace, kGrey, kWhite},
        {"white box", 1, 0, 1, {1, 1, 40, 20}, kWhite, kSilver, kSilver},
    };
    for (const Case& c : cases) {
        CFontLabelBox box;
        box.SetRect(0, 0, 40, 20);
        box.SetAttr(19, c.whiteBox);
        box.SetAttr(6, c.style3d);
        RecordingDrawContext dc;
        box.Draw(dc);
        const std::vector<Call> fills = Ops(dc, "fill");
        ASSERT_EQ(fills.size(), 1u) << c.name;
        EXPECT_EQ(fills[0].rect, c.fill) << c.name;
        EXPECT_EQ(fills[0].color, c.fillColor) << c.name;
        EXPECT_TRUE(HasLine(dc, {0, 0, 39, 0}, c.upper)) << c.name;
        EXPECT_TRUE(HasLine(dc, {0, 19, 39, 19}, c.lower)) << c.name;
        // One line for each side. The exact count also catches an inner bevel drawn by mistake
        // with the default border.
        EXPECT_EQ(Ops(dc, "line").size(), 4u) << c.name;
    }
    // Two border lines add the inner bevel; none draws only the fill.
    CFontLabelBox two;
    two.SetRect(0, 0, 40, 20);
    two.SetAttr(5, 2);
    RecordingDrawContext dc2;
    two.Draw(dc2);
    EXPECT_EQ(Ops(dc2, "line").size(), 8u);
    // The inner bevel is the outer one moved in by a pixel on each side: the outer lines run from
    // 0 to 39, the inner ones from 1 to 38, in the same colours.
    EXPECT_TRUE(HasLine(dc2, {1, 1, 38, 1}, kWhite));
    EXPECT_TRUE(HasLine(dc2, {38, 1, 38, 18}, kGrey));
    CFontLabelBox none;
    none.SetRect(0, 0, 40, 20);
    none.SetAttr(5, 0);
    RecordingDrawContext dc0;
    none.Draw(dc0);
    EXPECT_TRUE(Ops(dc0, "line").empty());
}

// The text has seven pieces but a box holds six lines, so splitting stops after the fifth
// ampersand and the last line keeps the rest, "F&G", with its separator.
TEST_F(FontLabelBoxTest, LinesSplitAtAmpersandsUpToSix) {
    CFontLabelBox box;
    box.SetRect(0, 0, 100, 100);
    box.SetText("A&BB&C&D&E&F&G");
    RecordingDrawContext dc;
    box.Draw(dc);
    std::vector<std::string> drawn;
    for (const Call& t : Ops(dc, "text")) drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"A", "BB", "C", "D", "E", "F&G"}));
    // This counts the separators that were used, so it is one less than the number of lines.
    EXPECT_EQ(box.lineBreaks, 5);
    EXPECT_EQ(box.lineLengths[1], 2);
    // Six lines of 12 pixels centred as a block in 100: the first at 1 + 14.
    const std::vector<Call> texts = Ops(dc, "text");
    EXPECT_EQ(texts[0].rect.top, 15);
    EXPECT_EQ(texts[5].rect.top, 15 + 5 * 12);
    // The block is centred vertically as a whole, but each line is centred horizontally by its own
    // width: "BB" starts at (100 - 12) / 2 = 44.
    EXPECT_EQ(texts[1].rect.left, (100 - 2 * 6) / 2);
    // Left-aligned text starts one pixel inside.
    box.SetAttr(10, 1);
    RecordingDrawContext left;
    box.Draw(left);
    EXPECT_EQ(Ops(left, "text")[0].rect.left, 1);
    // The text keeps 30 bytes at most, cut on a character boundary.
    box.SetText(std::string(29, 'x') + Sjis("日"));
    // 29 single bytes and one double-byte character make 31 bytes. Cutting at 30 would leave half
    // of the last character, so it is dropped whole and 29 bytes remain.
    EXPECT_EQ(box.textLength, 29);
}

// DrawHeader does not fill, and its frame runs to x 40 and y 20, the excluded edges, where the
// bevel of Draw stops at 39 and 19. Header cells placed side by side therefore share the line
// between them.
TEST_F(FontLabelBoxTest, HeaderLookIsABlackFrameWithRaisedTextWhateverTheEffect) {
    CFontLabelBox box;
    box.SetRect(0, 0, 40, 20);
    box.SetText(Sjis("名前"));
    // The default effect is asserted first, because the two text calls below mean something only
    // if the box itself asks for no effect.
    ASSERT_EQ(box.textEffect, 0);
    RecordingDrawContext dc;
    box.DrawHeader(dc);
    EXPECT_TRUE(Ops(dc, "fill").empty());
    EXPECT_TRUE(HasLine(dc, {0, 0, 40, 0}, kBlack));
    EXPECT_TRUE(HasLine(dc, {0, 0, 0, 20}, kBlack));
    EXPECT_TRUE(HasLine(dc, {40, 0, 40, 20}, kBlack));
    EXPECT_TRUE(HasLine(dc, {0, 20, 40, 20}, kBlack));
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].color, kWhite);
    EXPECT_EQ(texts[1].color, kBlack);
    // The white copy lies one pixel right of and below the black text and is drawn first. In the
    // reverse order it would cover parts of the black characters.
    EXPECT_EQ(texts[0].rect.left, texts[1].rect.left + 1);
    EXPECT_EQ(texts[0].rect.top, texts[1].rect.top + 1);
}

// The pixel size is the point size times 4 / 3 without the fraction: 12 gives 16, 9 gives 12, and
// 10 gives 13 from 13.33.
TEST_F(FontLabelBoxTest, CaptionUsesItsOwnFontOfPointSizeTimesFourThirds) {
    for (auto [points, pixels] : {std::pair{12, 16}, std::pair{9, 12}, std::pair{10, 13}}) {
        CFontLabelBox box;
        box.SetRect(0, 0, 100, 30);
        box.SetAttr(27, points);
        box.SetText("A&B");
        RecordingDrawContext dc;
        // Kept to prove that DrawCaption puts the context's font back. This is why two font calls
        // are expected: one for its own font and one for this one.
        const LOGFONTA before = dc.CurrentFont();
        box.DrawCaption(dc);
        const std::vector<Call> fonts = Ops(dc, "font");
        ASSERT_EQ(fonts.size(), 2u) << points;
        // A negative lfHeight asks for the height of the characters, where a positive one would
        // mean the whole cell with its internal leading.
        EXPECT_EQ(fonts[0].font.lfHeight, -pixels) << points;
        EXPECT_EQ(fonts[0].font.lfWeight, FW_NORMAL);
        EXPECT_EQ(fonts[0].text, Sjis("ＭＳ ゴシック"));
        EXPECT_EQ(fonts[1].font, before) << "the font selected before is selected again";
        // One line, "&" included, centred with the caption font's metrics; transparent: no fill.
        const std::vector<Call> texts = Ops(dc, "text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "A&B");
        // For 12 points this is 1 + (30 - 16) / 2 = 8. For 10 points it is 1 + (30 - 13) / 2 = 9,
        // as the half pixel is dropped.
        EXPECT_EQ(texts[0].rect.top, 1 + (30 - pixels) / 2) << points;
        // A half-width character is half the pixel size wide, rounded down: for 10 points 13 / 2 =
        // 6, so three characters start at (100 - 18) / 2 = 41.
        EXPECT_EQ(texts[0].rect.left, (100 - 3 * (pixels / 2)) / 2) << points;
        EXPECT_TRUE(Ops(dc, "fill").empty());
    }
    CFontLabelBox filled;
    filled.SetRect(0, 0, 40, 20);
    // Setting 9 at 0 turns off the transparency a box starts with, so the caption gets a
    // background.
    filled.SetAttr(9, 0);
    RecordingDrawContext dc;
    filled.DrawCaption(dc);
    const std::vector<Call> fills = Ops(dc, "fill");
    ASSERT_EQ(fills.size(), 1u);
    // The fill stays two pixels inside the left and top edges and ends at width - 3 and height -
    // 3, that is 37 and 17 for a 40 x 20 box.
    EXPECT_EQ(fills[0].rect, (DrawRect{2, 2, 37, 17}));
    EXPECT_EQ(fills[0].color, kSilver);
}

// ---- CBandListTable ----

class BandListTest : public ::testing::Test {
protected:
    void SetUp() override { g_drawing.g_btnFaceColor = kFace; }

    // Two columns of 4 and 6 characters (spans 27 and 39) at (10, 5); the granted height 200 gives
    // (200 - 65) / 14 = 9 visible rows of 14 pixels.
    void Build(int rows, int extra = 1) {
        // Mode 1 selects whole rows. The two properties after it are the top (5) and the left (10)
        // of the table.
        table.SetProp(11, 1);
        table.SetProp(1, 5);
        table.SetProp(2, 10);
        table.SetProp(3, 2);
        // Property 4 takes the column index as its third argument and a width in characters. Four
        // characters of 6 pixels and 3 pixels for padding and line give the span 27, six
        // characters give 39.
        table.SetProp(4, 4, 0);
        table.SetProp(4, 6, 1);
        // The extra pixels are added to the line height to give the row height: 13 + 1 = 14 by
        // default.
        table.SetProp(24, extra);
        table.SetProp(5, rows);
        table.SetHeader(Sjis("番号@名前@"));
        RecordingDrawContext dc;
        // Layout comes last because it measures the font and works out spans and visible rows from
        // the properties set above. It accepts a null scroll bar. The context may go away
        // afterwards, as the tests draw on contexts of their own.
        table.Layout(dc, {0, 0, 300, 200}, nullptr);
    }

    CBandListTable table;
};

// This test skips Build, so it sees the table's starting values and what the setters do before any
// layout.
TEST_F(BandListTest, PropertiesAndLimits) {
    EXPECT_EQ(table.selectionMode, -1);
    EXPECT_EQ(table.padding, 1);
    EXPECT_EQ(table.extraPixels, 1);
    table.SetProp(11, 1);
    table.SetProp(22, 1);
    // Selection and mark mode are set, never read back.
    EXPECT_EQ(table.GetProp(11), 0);
    EXPECT_EQ(table.GetProp(22), 0);
    EXPECT_EQ(table.selectionMode, 1);
    table.SetProp(3, 25);
    // The column count is limited to 20, not refused.
    EXPECT_EQ(table.GetProp(3), 20);
    table.SetProp(4, 7, 20);
    // Column indexes run from 0 to 19. A write to 20 is dropped and a read there gives 0.
    EXPECT_EQ(table.GetProp(4, 20), 0);
    table.SetProp(4, 7, 19);
    EXPECT_EQ(table.GetProp(4, 19), 7);
    // Properties 25 and 26 are the table's width and height, which come from the layout. Writing
    // them has no effect, and they are 0 until Layout has run.
    table.SetProp(25, 99);
    table.SetProp(26, 99);
    EXPECT_EQ(table.GetProp(25), 0);
    EXPECT_EQ(table.GetProp(26), 0);
    table.SetProp(27, 42);
    EXPECT_EQ(table.GetProp(27), 42);
    EXPECT_EQ(table.GetProp(99), 0);
    table.SetHeader(std::string(120, 'a'));
    // Of 120 bytes the header keeps the first 99.
    EXPECT_EQ(std::string(table.headerText), std::string(99, 'a'));
}

TEST_F(BandListTest, LayoutMeasuresTheFontAndFitsTheRows) {
    Build(20);
    EXPECT_EQ(table.CharWidth(), 6);
    // The font's line of 12 pixels plus the one the table adds. Rows and header are measured with
    // this 13, not with the 12.
    EXPECT_EQ(table.LineHeight(), 13);
    EXPECT_EQ(table.GetProp(6), 9);
    EXPECT_EQ(table.GetProp(25), 27 + 39);
    EXPECT_EQ(table.GetProp(26), 26 + 9 * 14);
    // The header is two lines of 13 pixels high, without the extra pixels of the rows. With nine
    // rows of 14 the table is 26 + 126 = 152 high.
    EXPECT_EQ(table.ColumnX(1), 10 + 27);
    EXPECT_EQ(table.LineY(2), 5 + 26 + 2 * 14);
    // Property 6 sets the table height from the measured line.
    table.SetProp(6, 3);
    // The rows shown change from 9 to 3, so the height falls to 26 + 42 = 68 without another
    // Layout.
    EXPECT_EQ(table.GetProp(26), 26 + 3 * 14);
}

TEST_F(BandListTest, LayoutMovesTheScrollBarAndKeepsTheTopRowInRange) {
    QWidget host;
    // The bar is declared after its parent so that it is destroyed first and leaves the parent's
    // child list. In the other order the parent would try to delete an object on the stack.
    TableScrollBar bar(Qt::Vertical, &host);
    table.SetProp(3, 1);
    table.SetProp(4, 10, 0);
    table.SetProp(5, 12);
    // Top row 8 is too far down on purpose: 12 rows with 9 visible allow 12 - 9 = 3 at most. The
    // selected row 2 then lies above the corrected page.
    table.SetProp(7, 8);
    table.SetProp(9, 2);
    RecordingDrawContext dc;
    table.Layout(dc, {0, 0, 300, 200}, &bar);
    // 12 rows, 9 visible: the top row comes back to 3 and the selection into 3..11.
    EXPECT_EQ(table.topRow, 3);
    EXPECT_EQ(table.selectedRow, 3);
    // Started at -1, a value the bar should not report, so a call that writes nothing cannot pass.
    int minimum = -1, maximum = -1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(bar.GetScrollPos(), 3);
    // Ten characters of 6 pixels and 3 more give the span 63. The table starts at x 0 because no
    // position was set, and the bar stands one pixel to the right of it, beside the rows and below
    // the header.
    EXPECT_EQ(bar.x(), 0 + 63 + 1);
    EXPECT_EQ(bar.y(), 26);
    // The rows' 126 pixels and one more for the table's bottom line.
    EXPECT_EQ(bar.height(), 9 * 14 + 1);
}

// The table has three rows of data, but the grid is drawn for all nine visible lines. The frame
// goes to 10 + 66 = 76 on the right and to 157 at the bottom.
TEST_F(BandListTest, GridFrameDrawsHeaderCellsAndLines) {
    Build(3);
    RecordingDrawContext dc;
    table.DrawFrame(dc);
    EXPECT_EQ(table.HeaderCell(0).GetText(), Sjis("番号"));
    EXPECT_EQ(table.HeaderCell(1).GetText(), Sjis("名前"));
    EXPECT_EQ(table.HeaderCell(1).left, 37);
    EXPECT_EQ(table.HeaderCell(1).width, 39);
    EXPECT_EQ(table.HeaderCell(1).height, 26);
    EXPECT_EQ(table.HeaderCell(0).slant, 0);
    // Raised titles (a white copy first) on bevelled header cells.
    const std::vector<Call> texts = Ops(dc, "text");
    // Two titles with two calls each, the white copy and then the text itself, so texts[1] is the
    // first title proper.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].color, kWhite);
    EXPECT_EQ(texts[1].text, Sjis("番号"));
    const int bottom = 5 + 26 + 9 * 14;
    EXPECT_TRUE(HasLine(dc, {37, 31, 37, bottom}, kSilver));
    EXPECT_TRUE(HasLine(dc, {10, 31 + 14, 76, 31 + 14}, kSilver));
    EXPECT_TRUE(HasLine(dc, {10, 31 + 8 * 14, 76, 31 + 8 * 14}, kSilver));
    // The line under the ninth row would fall on the bottom of the table. That place belongs to
    // the black frame, so no silver line may be drawn there.
    EXPECT_FALSE(HasLine(dc, {10, 31 + 9 * 14, 76, 31 + 9 * 14}, kSilver));
    EXPECT_TRUE(HasLine(dc, {10, 31, 10, bottom}, kBlack));
    EXPECT_TRUE(HasLine(dc, {76, 31, 76, bottom}, kBlack));
    EXPECT_TRUE(HasLine(dc, {10, bottom, 76, bottom}, kBlack));
}

// Frame style 10 leaves the header to header style 1 of property 32. Without that style there is
// neither text nor fill, while the grid below the header is drawn as usual.
TEST_F(BandListTest, FrameStyleTenDrawsTheGridWithoutOrdinaryHeaderCells) {
    Build(3);
    table.SetProp(10, 10);
    RecordingDrawContext dc;
    table.DrawFrame(dc);
    EXPECT_TRUE(Ops(dc, "text").empty());
    EXPECT_TRUE(Ops(dc, "fill").empty());
    EXPECT_TRUE(HasLine(dc, {37, 31, 37, 5 + 26 + 9 * 14}, kSilver));
    // Header style 1: black frames around raised titles, black inner lines.
    table.SetProp(32, 1);
    RecordingDrawContext black;
    table.DrawFrame(black);
    // The frame of the first header cell ends at x 37, the excluded edge of the cell and the left
    // edge of the next one.
    EXPECT_TRUE(HasLine(black, {10, 5, 37, 5}, kBlack));
    EXPECT_EQ(Ops(black, "text").size(), 4u);
    EXPECT_TRUE(HasLine(black, {37, 31, 37, 5 + 26 + 9 * 14}, kBlack));
}

TEST_F(BandListTest, BandStyleDrawsARaisedSlantedBandPerLine) {
    Build(3);
    table.SetProp(10, 1);
    RecordingDrawContext dc(200, 220);
    table.DrawFrame(dc);
    EXPECT_EQ(table.HeaderCell(0).slant, 1);
    // The slant is half the row height, 7 pixels: the band's upper edge runs from x 17 to 82 and
    // its lower edge from 10 to 75.
    const int s = 14 / 2;
    const int y = 31 + 14;   // line 1
    EXPECT_TRUE(HasLine(dc, {10 + s, y, 10 + s + 66 - 1, y}, kWhite));
    // The upper edge is two pixels thick, the lower one a single line.
    EXPECT_TRUE(HasLine(dc, {10 + s, y + 1, 10 + s + 66 - 1, y + 1}, kWhite));
    EXPECT_TRUE(HasLine(dc, {10 + s, y, 10, y + 13}, kWhite));
    EXPECT_TRUE(HasLine(dc, {10, y + 13, 10 + 65, y + 13}, kGrey));
    EXPECT_TRUE(HasLine(dc, {10 + s + 65, y, 10 + 65, y + 13}, kGrey));
    // No grid lines with bands.
    EXPECT_FALSE(HasLine(dc, {37, 31, 37, 5 + 26 + 9 * 14}, kSilver));
    EXPECT_EQ(dc.Pixel(10 + s, y), kWhite);
    EXPECT_EQ(dc.Pixel(10, y + 13), kGrey);
}

TEST_F(BandListTest, HeaderTitleKeepsDoubleByteCharactersWhoseSecondByteIsTheSeparator) {
    // "　" and "ァ" end in 0x40, the byte of "@".
    Build(3);
    // The byte stands inside the first title and in the first character of the second. A split
    // that looked at single bytes would cut both titles apart there. The header is replaced after
    // Layout, and DrawFrame must pick it up without a new one.
    table.SetHeader(Sjis("第　一@ァイ@"));
    RecordingDrawContext dc;
    table.DrawFrame(dc);
    EXPECT_EQ(table.HeaderCell(0).GetText(), Sjis("第　一"));
    EXPECT_EQ(table.HeaderCell(1).GetText(), Sjis("ァイ"));
}

TEST_F(BandListTest, CellColoursBySelectionAndMark) {
    struct Case {
        const char* name;
        // Mode 1 selects a row, mode 0 a single cell, and -1 nothing. In mode 0 the other cells of
        // the selected row still get the cyan cursor colour. Mark mode, together with the row's
        // own mark, changes the colours further.
        int mode, markMode, marked, column, frameStyle;
        bool fills;
        COLORREF fill, text;
    };
    // Selected row 2, selected column 1; the cell drawn is in row 2.
    const Case cases[] = {
        {"row selected, marked", 1, 1, 1, 0, 0, true, kBlack, kYellow},
        {"row selected", 1, 0, 0, 0, 0, true, kBlue, kWhite},
        {"cell selected", 0, 0, 0, 1, 0, true, kBlue, kWhite},
        {"cursor row, other column", 0, 0, 0, 0, 0, true, kCyan, kBlack},
        {"cursor row, other column, bands", 0, 0, 0, 0, 1, true, kCyan, kBlack},
        {"no selection, marked", -1, 1, 1, 0, 1, true, kYellow, kBlack},
        {"no selection, mark mode", -1, 1, 0, 0, 1, true, kWhite, kBlue},
        {"no selection, grid", -1, 0, 0, 0, 0, true, kWhite, kBlue},
        {"no selection, bands", -1, 0, 0, 0, 1, false, 0, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        CBandListTable t;
        t.SetProp(3, 2);
        t.SetProp(4, 4, 0);
        t.SetProp(4, 4, 1);
        t.SetProp(5, 5);
        t.SetProp(11, c.mode);
        t.SetProp(22, c.markMode);
        t.SetProp(10, c.frameStyle);
        // Properties 9 and 8 are the selected row and column. With mode -1 they stay set but must
        // not affect the colours.
        t.SetProp(9, 2);
        t.SetProp(8, 1);
        t.rowMarks[2] = static_cast<unsigned char>(c.marked);
        RecordingDrawContext dc;
        t.Layout(dc, {0, 0, 300, 200}, nullptr);
        // An unusual colour set after Layout shows whether DrawCell chooses a text colour of its
        // own. The last case expects it back, so there the context's colour is used as it stands.
        dc.SetTextColor(RGB(1, 2, 3));
        t.DrawCell(dc, c.column, 2, "12");
        const std::vector<Call> fills = Ops(dc, "fill");
        const std::vector<Call> texts = Ops(dc, "text");
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].color, c.text) << c.name;
        // Without a selection or mark mode, a cell on a band is not filled, as the fill would
        // paint over the band.
        ASSERT_EQ(fills.size(), c.fills ? 1u : 0u) << c.name;
        if (c.fills) {
            EXPECT_EQ(fills[0].color, c.fill) << c.name;
        }
    }
}

// Four extra pixels make the rows 17 high while the header stays at 26, so row 1 starts at 5 + 26
// + 17 = 48.
TEST_F(BandListTest, CellPlacementWithExtraPixels) {
    Build(5, 4);
    RecordingDrawContext dc;
    table.DrawCell(dc, 1, 1, Sjis("国語総合理科"));
    const std::vector<Call> fills = Ops(dc, "fill");
    ASSERT_EQ(fills.size(), 1u);
    const int y = 5 + 26 + 17;   // rows are 13 + 4 high
    // The fill starts one pixel right of the column line and below the row line and stops before
    // the next ones at x 76 and y 65, so the grid stays intact.
    EXPECT_EQ(fills[0].rect, (DrawRect{37 + 1, y + 1, 37 + 39, y + 17}));
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    // Three pixels below the row's top line, padding + 1 right of the column line; 6 bytes of text.
    EXPECT_EQ(texts[0].rect.left, 37 + 2);
    EXPECT_EQ(texts[0].rect.top, y + 3);
    // The column is 6 characters wide, which means 6 bytes: three of the six double-byte
    // characters fit.
    EXPECT_EQ(texts[0].text, Sjis("国語総"));
    // A column narrower than a double-byte character cut keeps whole characters.
    table.SetProp(4, 5, 0);
    RecordingDrawContext cut;
    // Five bytes would end in the middle of the third character, so two characters, 4 bytes, are
    // drawn.
    table.DrawCell(cut, 0, 0, Sjis("国語総"));
    EXPECT_EQ(Ops(cut, "text")[0].text, Sjis("国語"));
    // Rows outside the visible lines draw nothing.
    table.SetProp(7, 1);
    RecordingDrawContext hidden;
    // With top row 1, row 0 lies above the visible page. The whole call list is empty, so not even
    // a font or colour is set.
    table.DrawCell(hidden, 0, 0, "x");
    EXPECT_TRUE(hidden.calls.empty());
}

TEST_F(BandListTest, ClearEmptyRowsFillsTheLinesBelowTheLastRow) {
    Build(7);
    RecordingDrawContext dc;
    table.ClearEmptyRows(dc);
    const std::vector<Call> fills = Ops(dc, "fill");
    ASSERT_EQ(fills.size(), 2u * 2u);   // lines 7 and 8, two columns each
    EXPECT_EQ(fills[0].rect, (DrawRect{11, 31 + 7 * 14 + 1, 10 + 27, 31 + 8 * 14}));
    for (const Call& f : fills) EXPECT_EQ(f.color, kWhite);
    Build(9);
    RecordingDrawContext full;
    table.ClearEmptyRows(full);
    EXPECT_TRUE(full.calls.empty());
}

// HitTest does two things: it returns the row, or -1, and it moves the selection to the cell that
// was hit.
TEST_F(BandListTest, HitTestSelectsTheRowUnderThePoint) {
    Build(4);
    EXPECT_EQ(table.HitTest(20, 10), -1) << "header";
    EXPECT_EQ(table.HitTest(9, 40), -1) << "left of the table";
    EXPECT_EQ(table.HitTest(76, 40), -1) << "right of the table";
    EXPECT_EQ(table.HitTest(50, 31 + 14 + 3), 1);
    EXPECT_EQ(table.selectedRow, 1);
    EXPECT_EQ(table.selectedColumn, 1);
    // An empty line below the last row: -1, but the selection stays on that line.
    EXPECT_EQ(table.HitTest(20, 31 + 6 * 14 + 1), -1);
    // The selected row can thus lie beyond the data, here 6 with four rows. The return value is
    // what tells a real row from an empty line.
    EXPECT_EQ(table.selectedRow, 6);
    EXPECT_EQ(table.HitTest(20, 5 + 26 + 9 * 14), -1) << "below the table";
}

TEST_F(BandListTest, CellRectEndsBeforeTheRightPadding) {
    Build(20);
    table.SetProp(7, 3);
    DrawRect r;
    // With 0 as the last argument the row is a data row and the top row is taken off: 5 - 3 = 2,
    // so the cell starts at y 60 and ends at 73.
    table.GetCellRect(&r, 1, 5, 0);
    EXPECT_EQ(r, (DrawRect{38, 5 + 26 + 1 + 2 * 14, 38 + 36 + 1, 5 + 26 + 1 + 2 * 14 + 13}));
    table.GetCellRect(&r, 1, 5, 1);
    EXPECT_EQ(r.top, 5 + 26 + 1 + 5 * 14);
}

class BandListScrollTest : public BandListTest {
protected:
    void SetUp() override {
        BandListTest::SetUp();
        Build(20);
        // The host widget is the bar's parent and deletes it, so the fixture never does.
        bar = new TableScrollBar(Qt::Vertical, &host);
        RecordingDrawContext dc;
        // Build has laid the table out without a bar. This second Layout gives the bar its place
        // and the range 0..11 for 20 rows with 9 visible.
        table.Layout(dc, {0, 0, 300, 200}, bar);
    }
    QWidget host;
    TableScrollBar* bar = nullptr;
};

TEST_F(BandListScrollTest, LineDownOnTheLastPageMovesOnlyTheSelection) {
    // 20 rows, 9 visible: the top row goes to 11 at most.
    table.SetProp(7, 11);
    table.SetProp(9, 4);
    // The top row would go to 12 and is held at 11, so the result is 0. The selection still
    // follows the page that would have begun at 12, whether it was at 4 or, as below, at 11.
    EXPECT_EQ(table.OnVScroll(SB_LINEDOWN, 0, bar, bar), 0);
    EXPECT_EQ(table.topRow, 11);
    EXPECT_EQ(table.selectedRow, 12);
    table.SetProp(9, 11);
    EXPECT_EQ(table.OnVScroll(SB_LINEDOWN, 0, bar, bar), 0);
    EXPECT_EQ(table.selectedRow, 12);
}

// Each step starts from where the one before left the table, so their order matters. The result is
// 1 when the top row moved and 0 when the code was ignored.
TEST_F(BandListScrollTest, ScrollCodesMoveTheTopRowAndPullTheSelectionAlong) {
    table.SetProp(9, 0);
    // A page step is five rows, not the nine visible ones. Row 0 is then above the page, so the
    // selection moves to its first row, 5.
    EXPECT_EQ(table.OnVScroll(SB_PAGEDOWN, 0, bar, bar), 1);
    EXPECT_EQ(table.topRow, 5);
    EXPECT_EQ(table.selectedRow, 5);
    EXPECT_EQ(bar->GetScrollPos(), 5);
    table.SetProp(9, 13);
    EXPECT_EQ(table.OnVScroll(SB_LINEUP, 0, bar, bar), 1);
    EXPECT_EQ(table.topRow, 4);
    // The page now covers rows 4 to 12, so the selection at 13 is pulled back to its last row.
    EXPECT_EQ(table.selectedRow, 12);
    EXPECT_EQ(table.OnVScroll(SB_PAGEUP, 0, bar, bar), 1);
    EXPECT_EQ(table.topRow, 0);
    // Five rows up from 4 is -1. The top row is held at 0, but the selection is limited with the
    // -1, which gives row 7 and not 8.
    EXPECT_EQ(table.selectedRow, -1 + 9 - 1) << "last line of the unclamped page";
    EXPECT_EQ(table.OnVScroll(SB_THUMBTRACK, 7, bar, bar), 1);
    EXPECT_EQ(table.topRow, 7);
    EXPECT_EQ(table.selectedRow, 7);
    // The table has already followed the thumb while it was dragged, so the final position is
    // ignored, even when it differs.
    EXPECT_EQ(table.OnVScroll(SB_THUMBPOSITION, 3, bar, bar), 0);
    EXPECT_EQ(table.topRow, 7);
    EXPECT_EQ(table.OnVScroll(SB_ENDSCROLL, 0, bar, bar), 0);
    // A report of another table's bar is not this table's.
    TableScrollBar other(Qt::Vertical, &host);
    // The third argument is the bar that sent the report and the fourth the table's own. If they
    // differ, nothing moves.
    EXPECT_EQ(table.OnVScroll(SB_LINEDOWN, 0, &other, bar), 0);
    EXPECT_EQ(table.topRow, 7);
}

// OnVScroll gets no key argument. It learns of the held arrow from key state, which is why a
// tracker exists before the first key event and the events go to a widget that has nothing to do
// with the table.
TEST_F(BandListScrollTest, HeldArrowKeyMovesTheSelectionInsteadOfScrolling) {
    KeyStateTracker tracker;
    QWidget target;
    auto press = [&](QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    };
    // Row 8 is the last visible one with top row 0, so one step down must scroll by a row.
    table.SetProp(9, 8);
    press(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(table.OnVScroll(SB_LINEDOWN, 0, bar, bar), 1);
    EXPECT_EQ(table.selectedRow, 9);
    EXPECT_EQ(table.topRow, 1) << "scrolled only to keep the selection in view";
    press(QEvent::KeyRelease, Qt::Key_Down);
    press(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(table.OnVScroll(SB_LINEUP, 0, bar, bar), 1);
    EXPECT_EQ(table.selectedRow, 8);
    // Row 8 is still on the page of rows 1 to 9, so the selection moves without scrolling, yet the
    // result is 1 as after a scroll.
    EXPECT_EQ(table.topRow, 1);
    press(QEvent::KeyRelease, Qt::Key_Up);
    // Without a selection mode the keys scroll as the bar says.
    table.SetProp(11, -1);
    press(QEvent::KeyPress, Qt::Key_Up);
    // The held key is Up but the bar reports a line down. The top row goes from 1 to 2, which
    // shows that the key is not consulted.
    EXPECT_EQ(table.OnVScroll(SB_LINEDOWN, 0, bar, bar), 1);
    EXPECT_EQ(table.topRow, 2);
    // Each press is paired with a release, so no key is still held when the next step or test
    // begins.
    press(QEvent::KeyRelease, Qt::Key_Up);
}
}  // namespace
