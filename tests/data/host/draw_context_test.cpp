/*
 * Exercises RecordingDrawContext, a drawing surface that keeps both its pixels and a log of its
 * calls, against the rules of Windows GDI. A test sets up fonts, pens, mapping or clipping, draws,
 * and then either scans the pixels with InkBox and CountPixels or reads the log through CallsOf.
 * Pixels show what was covered; the log shows how a drawing was split into calls and with what
 * options. The DrawText tests at the end share a fixture whose font fixes the cell sizes behind
 * their coordinates, and they empty the log between steps on the same context.
 */
#include "data/host/draw_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The smallest rectangle around every pixel of a colour (empty when there is none).
DrawRect InkBox(const RecordingDrawContext& dc, COLORREF color) {
    // The box starts inside out, so the first matching pixel sets all four sides. On a 100 by 40
    // canvas it starts as {100, 40, 0, 0}, and a lone pixel at (5, 7) makes it {5, 7, 6, 8}. The
    // right and bottom sides are exclusive, hence the + 1.
    DrawRect box{dc.CanvasWidth(), dc.CanvasHeight(), 0, 0};
    for (int y = 0; y < dc.CanvasHeight(); ++y)
        for (int x = 0; x < dc.CanvasWidth(); ++x)
            if (dc.Pixel(x, y) == color) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    // Without a match the inside-out start value is left, so it is replaced by the zero rectangle,
    // which compares equal whatever the canvas size.
    return box.IsEmpty() ? DrawRect{} : box;
}

// Adds the comparison result, 0 or 1, for each pixel. The count complements InkBox, which cannot
// tell a hollow frame from a filled one.
int CountPixels(const RecordingDrawContext& dc, COLORREF color) {
    int n = 0;
    for (int y = 0; y < dc.CanvasHeight(); ++y)
        for (int x = 0; x < dc.CanvasWidth(); ++x) n += dc.Pixel(x, y) == color;
    return n;
}

// Copies the matching calls in the order they were drawn, so index 0 is the earliest. The copies
// stay valid when a test clears dc.calls afterwards.
std::vector<RecordingDrawContext::Call> CallsOf(const RecordingDrawContext& dc, const std::string& op) {
    std::vector<RecordingDrawContext::Call> out;
    for (const auto& call : dc.calls)
        if (call.op == op) out.push_back(call);
    return out;
}

TEST(DrawContextModel, FontMetricsFollowTheHeightAndTheMapping) {
    RecordingDrawContext dc(200, 100);
    dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -12));
    TEXTMETRICA tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 12);
    // Half the height: a single-byte cell is 6 wide here and a double-byte cell 12. The pixel
    // positions in the tests below are built from this ratio.
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(dc.GetTextExtent(Sjis("時間割ABC")), (DrawSize{3 * 12 + 3 * 6, 12}));

    // The character extra goes after every character, double-byte or not.
    EXPECT_EQ(dc.SetTextCharacterExtra(2), 0);
    // Six characters get 2 units more, so 54 becomes 66. Counting bytes instead would add 18,
    // since three of the characters take two bytes.
    EXPECT_EQ(dc.GetTextExtent(Sjis("時間割ABC")).cx, 54 + 6 * 2);
    dc.SetTextCharacterExtra(0);

    // Twice the scale: the same logical metrics, twice the pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    // The extents come after the mapping mode because MM_TEXT ignores them. One logical unit now
    // covers two pixels both ways.
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_EQ(dc.GetTextMetrics(), tm);
    dc.TextOut(5, 5, "A");
    // Logical (5, 5) lands on pixel (10, 10). The 6 by 12 cell becomes 12 by 24 pixels, and the
    // ink leaves out the last pixel column, giving a right side of 21 rather than 22.
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{10, 10, 10 + 12 - 1, 10 + 24}));
}

TEST(DrawContextModel, TextGoesByItsTopLeftOverItsBackgroundWhenOpaque) {
    RecordingDrawContext dc(100, 40);
    // A height of 10 makes single-byte cells 5 wide and the double-byte cell 10, so the three
    // characters take 20 columns, 20 to 39.
    dc.SelectFont(MakeLogFont("", -10));
    dc.SetBkColor(kRed);
    dc.TextOut(20, 7, Sjis("ｱ あ"));  // half-width katakana, a blank, a double-byte character
    // Cells: ｱ 20..24, the blank 25..29, あ 30..39; each character's ink leaves its last column.
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{20, 7, 20 + 5 + 5 + 9, 17}));
    // The background shows from column 24, the first one that the ink of the opening character
    // leaves free, up to the end of the last cell at 40.
    EXPECT_EQ(InkBox(dc, kRed), (DrawRect{24, 7, 40, 17}));
    EXPECT_EQ(dc.Pixel(39, 16), kRed);
    EXPECT_EQ(dc.Pixel(40, 10), kWhite);
    EXPECT_EQ(dc.Pixel(27, 10), kRed) << "a blank leaves no ink";

    RecordingDrawContext clear(100, 40);
    clear.SetBkMode(TRANSPARENT);
    clear.SetBkColor(kRed);
    // No font is chosen here, as the check is about the missing background and does not depend on
    // the glyph size.
    clear.TextOut(20, 7, "A");
    EXPECT_EQ(CountPixels(clear, kRed), 0);

    const auto texts = CallsOf(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    // A recorded text call holds its start point twice instead of a box, so its extent cannot be
    // read from rect. The DrawText tests therefore use just left and top.
    EXPECT_EQ(texts[0].rect, (DrawRect{20, 7, 20, 7}));
    EXPECT_EQ(texts[0].font.lfHeight, -10);
}

TEST(DrawContextModel, ExtTextOutClipsAndFillsItsRectangle) {
    RecordingDrawContext dc(100, 40);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(kRed);
    const DrawRect box{10, 5, 30, 25};
    // ETO_OPAQUE fills the rectangle with the background colour although the background mode is
    // TRANSPARENT; that mode governs the cells behind the characters, not this fill.
    dc.ExtTextOut(12, 8, ETO_CLIPPED | ETO_OPAQUE, &box, "ABCDEFGH");
    EXPECT_EQ(InkBox(dc, kRed).right, 30);
    // With cells 6 wide the characters start at 12, 18, 24 and 30. The third one inks columns 24
    // to 28, hence the right side 29; the fourth starts on the exclusive edge 30 and leaves
    // nothing.
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{12, 8, 29, 20})) << "the character across the edge is cut off";
    EXPECT_EQ(dc.Pixel(30, 10), kWhite);
}

TEST(DrawContextModel, FillsExcludeTheRightAndBottomEdgeAndEmptyRectanglesDrawNothing) {
    RecordingDrawContext dc(50, 50);
    dc.FillSolidRect({5, 6, 15, 12}, kRed);
    EXPECT_EQ(InkBox(dc, kRed), (DrawRect{5, 6, 15, 12}));
    dc.FillSolidRect({30, 30, 25, 40}, kBlack);  // right left of left
    dc.FillSolidRect({30, 30, 40, 30}, kBlack);
    EXPECT_EQ(CountPixels(dc, kBlack), 0);
    EXPECT_EQ(dc.bkColor, kWhite) << "the fill leaves the background colour alone";
}

TEST(DrawContextModel, LinesCoverTheirStartAndStopOneShortInEveryDirection) {
    // The covered points are listed in drawing direction, which makes the missing end point easy
    // to see. The last case has no length and covers nothing, not even its start.
    const struct {
        DrawPoint from, to;
        std::vector<DrawPoint> covered;
    } cases[] = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const auto& c : cases) {
        RecordingDrawContext dc(10, 10);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        // The scan goes row by row, so the points found are ordered by y and then x, whatever
        // direction the line was drawn in.
        std::vector<DrawPoint> covered;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (dc.Pixel(x, y) == kBlack) covered.push_back({x, y});
        auto expected = c.covered;
        std::sort(expected.begin(), expected.end(), [](DrawPoint a, DrawPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(covered, expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The current position moves onto the end point even though that pixel is not drawn, so a
        // following LineTo continues there without a gap.
        EXPECT_EQ(dc.x, c.to.x);
    }
}

TEST(DrawContextModel, DottedPenGoesThreeOnThreeOffAndFillsItsGapsWhenOpaque) {
    RecordingDrawContext dc(40, 4);
    dc.SelectPen({PS_DOT, 1, kBlack});
    dc.SetBkColor(kRed);
    // The first line is drawn transparent and the second opaque with the same pen, so that the two
    // rows differ just in what happens to the gaps.
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 1);
    dc.LineTo(14, 1);
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(0, 2);
    dc.LineTo(14, 2);
    std::string clear, opaque;
    // Runs to column 14, the undrawn end of both lines. Columns 0 to 13 hold two full repeats of
    // six and two pixels of the third, and the closing '.' shows that the line stops short.
    for (int x = 0; x < 15; ++x) {
        clear += dc.Pixel(x, 1) == kBlack ? '#' : dc.Pixel(x, 1) == kWhite ? '.' : '?';
        opaque += dc.Pixel(x, 2) == kBlack ? '#' : dc.Pixel(x, 2) == kRed ? 'r' : dc.Pixel(x, 2) == kWhite ? '.' : '?';
    }
    EXPECT_EQ(clear, "###...###...##.");
    EXPECT_EQ(opaque, "###rrr###rrr##.");

    // A dotted pen wider than one unit is solid.
    RecordingDrawContext wide(20, 6);
    wide.SelectPen({PS_DOT, 2, kBlack});
    wide.MoveTo(2, 3);
    wide.LineTo(12, 3);
    // Column 12 is part of the check: the two-unit pen covers the end point, where a one-pixel
    // line would stop at column 11.
    for (int x = 2; x <= 12; ++x) EXPECT_EQ(wide.Pixel(x, 3), kBlack) << x;
}

TEST(DrawContextModel, FramesRectanglesEllipsesAndArcsStayInsideTheirBounds) {
    RecordingDrawContext dc(60, 40);
    dc.SelectPen({PS_SOLID, 1, kBlack});
    dc.FrameRectangle({2, 2, 12, 8});
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{2, 2, 12, 8}));
    // Two rows of 10 and two columns of 4, the corners counted once, make 28 pixels. The box check
    // above would also pass for a filled rectangle; this count would not.
    EXPECT_EQ(CountPixels(dc, kBlack), 2 * 10 + 2 * 4);

    dc.SelectBrush({BS_SOLID, kRed});
    dc.Rectangle({20, 2, 30, 8});
    EXPECT_EQ(dc.Pixel(20, 2), kBlack);
    EXPECT_EQ(dc.Pixel(29, 7), kBlack);
    EXPECT_EQ(dc.Pixel(25, 5), kRed);
    EXPECT_EQ(dc.Pixel(30, 8), kWhite);
    dc.SelectPen({PS_NULL, 1, kBlack});
    dc.Rectangle({40, 2, 50, 8});
    // The box spans the red of both rectangles. The first one's fill begins at 21, inside its
    // outline. The second has no outline, so its fill starts right at its top edge, 2, and ends at
    // 49 and 7 instead of 50 and 8.
    EXPECT_EQ(InkBox(dc, kRed), (DrawRect{21, 2, 49, 7})) << "no pen: one pixel less to the right and below";

    RecordingDrawContext e(40, 40);
    e.SelectBrush({BS_SOLID, kRed});
    e.Ellipse({2, 2, 14, 14});
    const DrawRect ring = InkBox(e, kBlack);
    EXPECT_EQ(ring, (DrawRect{2, 2, 14, 14}));
    EXPECT_EQ(e.Pixel(2, 2), kWhite) << "corners stay outside";
    EXPECT_EQ(e.Pixel(8, 8), kRed) << "inside filled with the brush";
    // With a black brush the inside cannot be told from the default outline, so the centre pixel
    // is enough to prove the fill.
    e.SelectBrush(GetStockBrush(BLACK_BRUSH));
    e.Ellipse({20, 20, 26, 26});
    EXPECT_EQ(e.Pixel(23, 23), kBlack);

    // From the lower left round to the upper right, counter-clockwise: the lower-right half.
    RecordingDrawContext a(20, 20);
    // The two points give directions from the centre (8, 8) and need not lie on the ellipse. The
    // arc passes the bottom at (8, 13) and the right end at (13, 8), and leaves out the left end
    // and the top.
    a.Arc({2, 2, 14, 14}, {2, 14}, {14, 2});
    const DrawRect half = InkBox(a, kBlack);
    EXPECT_EQ(half.right, 14);
    EXPECT_EQ(half.bottom, 14);
    // The arc begins on the lower-left diagonal, somewhere inside the bounds, so its left side is
    // checked against the limit and not for an exact column.
    EXPECT_GE(half.left, 2);
    EXPECT_EQ(a.Pixel(2, 8), kWhite) << "left end of the ellipse is in the other half";
    EXPECT_EQ(a.Pixel(13, 8), kBlack);
    EXPECT_EQ(a.Pixel(8, 13), kBlack);
    EXPECT_EQ(a.Pixel(8, 2), kWhite);
}

TEST(DrawContextModel, MappingModesScaleLogicalUnits) {
    RecordingDrawContext dc(300, 300);
    // The setter returns the extents in force before the call. In MM_TEXT the new values are
    // dropped, which the WindowExt check after the mode change confirms.
    EXPECT_EQ(dc.SetWindowExt(10, 10), (DrawSize{1, 1}));
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc.WindowExt(), (DrawSize{1, 1})) << "extents are not set in MM_TEXT";
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 50);
    // The scales are independent here: 200 / 100 doubles the width and 50 / 100 halves the height,
    // so a square becomes 200 by 50 pixels.
    dc.FillSolidRect({0, 0, 100, 100}, kRed);
    EXPECT_EQ(InkBox(dc, kRed), (DrawRect{0, 0, 200, 50}));

    // Isotropic: the larger scale is cut down to the smaller.
    RecordingDrawContext iso(300, 300);
    iso.SetMapMode(MM_ISOTROPIC);
    // In the isotropic mode the window extents go first, because the viewport is fitted to them.
    // The scales would be 2 and 0.5; the smaller wins, and the viewport shrinks from 200 by 50 to
    // 50 by 50.
    iso.SetWindowExt(100, 100);
    iso.SetViewportExt(200, 50);
    EXPECT_EQ(iso.ViewportExt(), (DrawSize{50, 50}));
    iso.SetViewportOrg(10, 20);
    iso.SetWindowOrg(50, 0);
    EXPECT_EQ(iso.LPtoDP({50, 0}), (DrawPoint{10, 20}));
    // The window origin is taken off, the rest scaled, and the viewport origin added: (150 - 50) *
    // 0.5 + 10 = 60 and 100 * 0.5 + 20 = 70.
    EXPECT_EQ(iso.LPtoDP({150, 100}), (DrawPoint{60, 70}));
    EXPECT_EQ(iso.DPtoLP({60, 70}), (DrawPoint{150, 100}));

    // Screen units on a 600-dpi printer, as pages are printed.
    RecordingDrawContext page(100, 100);
    page.SetMapMode(MM_ISOTROPIC);
    page.SetWindowExt(96, 96);
    page.SetViewportExt(600, 600);
    // 600 / 96 is 6.25 pixels for each unit, so 96 becomes 600 and 48 becomes 300.
    EXPECT_EQ(page.LPtoDP({96, 48}), (DrawPoint{600, 300}));

    EXPECT_EQ(iso.SetMapMode(MM_TEXT), MM_ISOTROPIC);
    // Going back to MM_TEXT resets the extents to 1 by 1, so a later scaled mode has to set them
    // again.
    EXPECT_EQ(iso.ViewportExt(), (DrawSize{1, 1}));
}

TEST(DrawContextModel, PenWidthScalesWithTheMappingButWidthZeroStaysOnePixel) {
    RecordingDrawContext dc(60, 60);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(4, 4);
    dc.SelectPen({PS_SOLID, 0, kBlack});
    dc.MoveTo(1, 2);
    dc.LineTo(10, 2);
    // The end points scale by four, to (4, 8) and (40, 8), while the thickness stays one pixel
    // row. The end column 40 is left out as for other thin lines.
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{4, 8, 40, 9}));
    RecordingDrawContext wide(60, 60);
    wide.SetMapMode(MM_ANISOTROPIC);
    wide.SetWindowExt(1, 1);
    wide.SetViewportExt(4, 4);
    wide.SelectPen({PS_SOLID, 1, kBlack});
    wide.MoveTo(1, 2);
    wide.LineTo(10, 2);
    EXPECT_EQ(InkBox(wide, kBlack).Height(), 4);
}

TEST(DrawContextModel, ClippingLimitsEveryDrawingAndReadsBackInLogicalUnits) {
    RecordingDrawContext dc(60, 60);
    EXPECT_EQ(dc.IntersectClipRect({10, 10, 20, 20}), SIMPLEREGION);
    dc.FillSolidRect({0, 0, 60, 60}, kRed);
    EXPECT_EQ(InkBox(dc, kRed), (DrawRect{10, 10, 20, 20}));
    dc.MoveTo(0, 15);
    dc.LineTo(60, 15);
    EXPECT_EQ(InkBox(dc, kBlack), (DrawRect{10, 15, 20, 16}));
    // The new rectangle is intersected with the clip already set. 30 to 40 does not meet 10 to 20,
    // so the region becomes empty and nothing more could be drawn.
    EXPECT_EQ(dc.IntersectClipRect({30, 30, 40, 40}), NULLREGION);
    // A null region removes the clip. An intersection can just shrink the region, so this is the
    // way back from the empty one.
    dc.SelectClipRgn(nullptr);
    DrawRect box;
    EXPECT_EQ(dc.GetClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (DrawRect{0, 0, 60, 60}));

    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    // The rectangle is given in logical units and covers pixels 10 to 20. GetClipBox converts
    // back, so the caller reads 5 to 10 again.
    dc.IntersectClipRect({5, 5, 10, 10});
    dc.GetClipBox(box);
    EXPECT_EQ(box, (DrawRect{5, 5, 10, 10}));
}

TEST(DrawContextModel, DeviceCapsOfTheSurface) {
    RecordingDrawContext dc(320, 200);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 320);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 200);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    // An index the surface does not know gives 0 instead of failing.
    EXPECT_EQ(dc.GetDeviceCaps(12345), 0);
}

TEST(DrawContextFonts, FaceNamesAreCutWholeAtThirtyOneBytes) {
    // Left uninitialised, so the terminating zeros that the checks rely on have to come from
    // SetFaceName.
    LOGFONTA font;
    // 30 single bytes and one double-byte character make 32, and the field holds 31 and a
    // terminator. Cutting at 31 would keep half of the last character, so it is dropped whole.
    const std::string face = std::string(30, 'a') + Sjis("ゴ");
    SetFaceName(font, face);
    EXPECT_EQ(FaceName(font), std::string(30, 'a'));
    SetFaceName(font, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(FaceName(font), Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(font.lfFaceName[LF_FACESIZE - 1], '\0');
}

// ---- DrawText ----------------------------------------------------------------------------------

class DrawTextLayout : public ::testing::Test {
protected:
    // Gives cells 6 wide for single bytes and 12 for double bytes, 12 high; the expected positions
    // below are multiples of these.
    void SetUp() override { dc.SelectFont(MakeLogFont("", -12)); }
    RecordingDrawContext dc{200, 100};
};

TEST_F(DrawTextLayout, AlignsAndCentresASingleLine) {
    const DrawRect r{10, 20, 110, 50};
    // ABCD is 24 wide in a rectangle 100 wide and 30 high. Centred it starts at 48, right-aligned
    // at 86. The returned height runs from the rectangle's top to the bottom of the text: centred
    // vertically the text starts at 29, so the result is 9 + 12 = 21.
    const struct {
        unsigned format;
        DrawPoint at;
        int height;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, {10, 20}, 12},
        {DT_CENTER | DT_SINGLELINE, {(10 + 110 - 24) / 2, 20}, 12},
        {DT_RIGHT | DT_SINGLELINE, {110 - 24, 20}, 12},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {48, (20 + 50 - 12) / 2}, (20 + 50 - 12) / 2 - 20 + 12},
        {DT_VCENTER, {10, 20}, 12},  // vertical centring needs a single line
    };
    for (const auto& c : cases) {
        // The fixture's context is shared by the cases, so calls left from the one before would
        // break the counts of one.
        dc.calls.clear();
        EXPECT_EQ(dc.DrawText("ABCD", r, c.format), c.height) << c.format;
        const auto texts = CallsOf(dc, "text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ((DrawPoint{texts[0].rect.left, texts[0].rect.top}), c.at) << c.format;
        EXPECT_EQ(texts[0].options, unsigned(ETO_CLIPPED));
        EXPECT_EQ(texts[0].second, r);
        // DrawText logs itself as well as the text call it draws with, so a test can check the
        // request apart from its result.
        ASSERT_EQ(CallsOf(dc, "drawtext").size(), 1u);
        EXPECT_EQ(CallsOf(dc, "drawtext")[0].options, c.format);
    }
}

TEST_F(DrawTextLayout, BreaksAtLineFeedsUnlessSingleLine) {
    const DrawRect r{0, 0, 100, 60};
    // CR LF counts as one break, which gives three lines of 12. Each is centred by itself: widths
    // 12, 24 and 6 in 100 start at 44, 38 and 47.
    EXPECT_EQ(dc.DrawText("AB\r\nCDEF\nG", r, DT_CENTER), 36);
    auto texts = CallsOf(dc, "text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ((DrawPoint{texts[0].rect.left, texts[0].rect.top}), (DrawPoint{44, 0}));
    EXPECT_EQ((DrawPoint{texts[1].rect.left, texts[1].rect.top}), (DrawPoint{38, 12}));
    EXPECT_EQ((DrawPoint{texts[2].rect.left, texts[2].rect.top}), (DrawPoint{47, 24}));

    dc.calls.clear();
    // As a single line the text goes out in one call with the line feed still in it.
    dc.DrawText("AB\nCD", r, DT_SINGLELINE);
    texts = CallsOf(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "AB\nCD");
}

TEST_F(DrawTextLayout, AmpersandUnderlinesTheNextCharacter) {
    dc.SetBkMode(TRANSPARENT);
    // A single ampersand disappears and marks the character after it; a doubled one becomes a
    // plain ampersand without a mark. Hence one underline for the two places.
    dc.DrawText("A&BC&&D", {0, 0, 100, 20}, DT_LEFT | DT_SINGLELINE);
    const auto texts = CallsOf(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ABC&D");
    const auto fills = CallsOf(dc, "fill");
    ASSERT_EQ(fills.size(), 1u);
    // The underline is logged as a one-pixel fill. B is the second cell, columns 6 to 11, and row
    // 12 lies just under the 12-high cell.
    EXPECT_EQ(fills[0].rect, (DrawRect{6, 12, 12, 13})) << "under B, below the baseline";
}

TEST_F(DrawTextLayout, PathEllipsisKeepsTheStartAndTheFileName) {
    // 表 has 0x5C ("\") as its second byte: not a folder separator.
    const std::string path = Sjis("C:\\data\\表データ\\KLMBAS00.DAT");
    // Room for 22 single-byte cells: the separator and file name need 13 and the dots 3, which
    // leaves 6 for the start, "C:\dat".
    const DrawRect narrow{0, 0, 6 * 22, 20};
    dc.DrawText(path, narrow, DT_LEFT | DT_SINGLELINE | DT_PATH_ELLIPSIS);
    auto texts = CallsOf(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "C:\\dat...\\KLMBAS00.DAT");
    EXPECT_LE(dc.GetTextExtent(texts[0].text).cx, narrow.Width());

    dc.calls.clear();
    dc.DrawText(path, {0, 0, 400, 20}, DT_LEFT | DT_SINGLELINE | DT_PATH_ELLIPSIS);
    EXPECT_EQ(CallsOf(dc, "text")[0].text, path) << "a path that fits stays whole";

    dc.calls.clear();
    dc.DrawText(Sjis("C:\\data\\表データ\\KLMBAS00.DAT"), {0, 0, 6 * 10, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    // Ten cells cannot hold the 12 characters of the name, so after the three dots its last seven
    // are kept.
    EXPECT_EQ(CallsOf(dc, "text")[0].text, "...S00.DAT") << "too narrow even for the name: its end is kept";

    dc.calls.clear();
    dc.DrawText("/home/school/data/KLMBAS00.DAT", {0, 0, 6 * 24, 20}, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    // 24 cells less 13 for the slash and name and 3 for the dots leave 8, "/home/sc".
    EXPECT_EQ(CallsOf(dc, "text")[0].text, "/home/sc.../KLMBAS00.DAT") << "slashes separate folders here";
}
}  // namespace
