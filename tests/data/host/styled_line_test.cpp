/*
 * Checks how ruled lines are drawn in their styles: which line calls DrawStyledLine makes, with
 * which pen, and what pixels come of them. Lines turns the recorded calls into Segment values for
 * comparison, while Column and Across turn pixels into short strings. The drawing code reads the
 * button face colour and the page flag from the global g_drawing, so the tests that depend on
 * these set them before drawing. The last tests cover RedrawRuledLine, which first erases a band
 * three pixels across and then draws the new style into it.
 */
#include "data/host/styled_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/draw_test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kPaper = RGB(200, 255, 200);

// A recorded line with its pen. The rectangle holds the two end points x1, y1, x2, y2 and not a
// box, so a vertical line has equal left and right. The defaulted comparison lets whole vectors be
// compared.
struct Segment {
    DrawRect line;
    PenSpec pen;
    bool operator==(const Segment&) const = default;
};
// GoogleTest finds this by argument type when it prints a failed comparison. The colour is written
// in hex, and the stream is set back to decimal so that numbers after it are not affected.
void PrintTo(const Segment& s, std::ostream* os) {
    PrintTo(s.line, os);
    *os << " pen " << s.pen.style << "/" << s.pen.width << "/" << std::hex << s.pen.color << std::dec;
}

// Keeps just the line calls, in drawing order, so a test also fixes whether the main line or its
// companion comes first.
std::vector<Segment> Lines(const RecordingDrawContext& dc) {
    std::vector<Segment> out;
    for (const auto& call : dc.calls)
        if (call.op == "line") out.push_back({call.rect, call.pen});
    return out;
}

// The pixels of a column (x fixed, y from top to bottom - 1) as text: '#' colour, '.' other.
std::string Column(const RecordingDrawContext& dc, int x, int top, int bottom, COLORREF colour) {
    std::string s;
    for (int y = top; y < bottom; ++y) s += dc.Pixel(x, y) == colour ? '#' : '.';
    return s;
}

const PenSpec kThin{PS_SOLID, 1, kBlue};
const PenSpec kDotted{PS_DOT, 1, kBlue};

TEST(DrawStyledLine, EachStyleDrawsItsLinesWithItsPen) {
    // A wide line adds a companion one pixel to the left of a vertical line or above a horizontal
    // one. A double line draws the two neighbours and leaves the middle free, right or lower one
    // first. A slanted line has no such side, so wide falls back to one line and double draws
    // none.
    const struct {
        const char* name;
        DrawRect from;   // x1, y1, x2, y2
        int style;
        std::vector<Segment> lines;
    } cases[] = {
        {"thin", {10, 5, 10, 20}, 1, {{{10, 5, 10, 20}, kThin}}},
        {"dotted", {10, 5, 10, 20}, 2, {{{10, 5, 10, 20}, kDotted}}},
        {"wide vertical", {10, 5, 10, 20}, 3, {{{10, 5, 10, 20}, kThin}, {{9, 5, 9, 20}, kThin}}},
        {"wide horizontal", {3, 8, 30, 8}, 3, {{{3, 8, 30, 8}, kThin}, {{3, 7, 30, 7}, kThin}}},
        {"double vertical", {10, 5, 10, 20}, 4, {{{11, 5, 11, 20}, kThin}, {{9, 5, 9, 20}, kThin}}},
        {"double horizontal", {3, 8, 30, 8}, 4, {{{3, 9, 30, 9}, kThin}, {{3, 7, 30, 7}, kThin}}},
        {"wide slanted: no companion", {0, 0, 10, 5}, 3, {{{0, 0, 10, 5}, kThin}}},
        {"double slanted: nothing", {0, 0, 10, 5}, 4, {}},
    };
    for (const auto& c : cases) {
        RecordingDrawContext dc;
        DrawStyledLine(dc, c.from.left, c.from.top, c.from.right, c.from.bottom, kBlue, c.style);
        EXPECT_EQ(Lines(dc), c.lines) << c.name;
        EXPECT_EQ(dc.pen, PenSpec{}) << c.name << ": the previous pen is selected again";
    }
}

TEST(DrawStyledLine, OtherStylesDrawWithThePenAlreadySelected) {
    for (int style : {0, 5, -1}) {
        RecordingDrawContext dc;
        const PenSpec own{PS_SOLID, 1, RGB(1, 2, 3)};
        dc.SelectPen(own);
        // Drops what the setup recorded, so the count of one below belongs to the drawing alone.
        dc.calls.clear();
        DrawStyledLine(dc, 1, 2, 8, 2, kBlue, style);
        ASSERT_EQ(dc.calls.size(), 1u) << style;
        // The line carries the pen chosen beforehand: for these styles the blue passed in has no
        // effect.
        EXPECT_EQ(Lines(dc), (std::vector<Segment>{{{1, 2, 8, 2}, own}})) << style;
    }
}

TEST(DrawStyledLine, DottedLinesThatWouldVanishAreDrawnSolid) {
    g_drawing.g_btnFaceColor = RGB(212, 208, 200);
    // Style 2 asks for dots throughout. A line in the button face colour turns solid both on
    // screen and on a page, a white one just on a page. The solid replacement has width 0, the
    // dotted pen width 1.
    const struct {
        const char* name;
        COLORREF colour;
        int pageOutput;
        PenSpec pen;
    } cases[] = {
        {"button face on screen", RGB(212, 208, 200), 0, {PS_SOLID, 0, RGB(212, 208, 200)}},
        {"button face on a page", RGB(212, 208, 200), 1, {PS_SOLID, 0, RGB(212, 208, 200)}},
        {"white on a page", kWhite, 1, {PS_SOLID, 0, kWhite}},
        {"white on screen", kWhite, 0, {PS_DOT, 1, kWhite}},
        {"black on a page", kBlack, 1, {PS_DOT, 1, kBlack}},
    };
    for (const auto& c : cases) {
        g_drawing.g_pageOutput = c.pageOutput;
        // The paper colour differs from the tested line colours, so even a white line can be told
        // from what lies under it.
        RecordingDrawContext dc(20, 30, kPaper);
        dc.SetBkMode(TRANSPARENT);
        DrawStyledLine(dc, 5, 2, 5, 20, c.colour, 2);
        EXPECT_EQ(Lines(dc), (std::vector<Segment>{{{5, 2, 5, 20}, c.pen}})) << c.name;
        // The line covers y 2 to 19, 18 pixels: either solid or three full repeats of three on,
        // three off.
        const std::string expected = c.pen.style == PS_SOLID ? std::string(18, '#') : "###...###...###...";
        EXPECT_EQ(Column(dc, 5, 2, 20, c.colour), expected) << c.name;
    }
}

TEST(DrawStyledLine, SwappedTakesEachPointRowFirst) {
    RecordingDrawContext dc;
    // The arguments are y1, x1, y2, x2, so this is the vertical line from (10, 5) to (10, 20),
    // with its wide companion at x = 9.
    DrawStyledLineSwapped(dc, 5, 10, 20, 10, kBlue, 3);
    EXPECT_EQ(Lines(dc), (std::vector<Segment>{{{10, 5, 10, 20}, kThin}, {{9, 5, 9, 20}, kThin}}));
}

TEST(DrawStyledLine, WidePixelsAndDoublePixelsAcrossAVerticalLine) {
    RecordingDrawContext dc(20, 20, kPaper);
    DrawStyledLine(dc, 5, 2, 5, 12, kBlack, 3);
    DrawStyledLine(dc, 14, 2, 14, 12, kBlack, 4);
    std::string across;
    for (int x = 3; x <= 16; ++x) across += dc.Pixel(x, 6) == kBlack ? '#' : '.';
    // The string starts at x = 3. The wide line covers 4 and 5; the double one covers 13 and 15
    // and leaves 14 free.
    EXPECT_EQ(across, ".##.......#.#.");
    EXPECT_EQ(Column(dc, 5, 0, 14, kBlack), "..##########..") << "from y1, one short of y2";
}

// A horizontal ruled line at y = 10 from x = 2 to 30, three pixels across (y 9 to 11) as a print
// tool cell shows it before it is redrawn.
class RedrawRuledLineTest : public ::testing::Test {
protected:
    // Paints the old state: button face all over and a blue band for the old rule. Neither the new
    // rule nor the erased ground is blue, so a pixel missed by the erasing shows as '?'. The
    // transparent mode keeps the gaps of a dotted line in the erased colour.
    void SetUp() override {
        g_drawing.g_btnFaceColor = kFace;
        dc.SetBkMode(TRANSPARENT);
        dc.FillSolidRect({0, 0, 40, 20}, kFace);
        dc.FillSolidRect({2, 9, 30, 12}, kBlue);
    }
    // Each pixel of the three rows at x: 'b' black, 'f' button face, '?' anything else.
    std::string Across(int x) const {
        std::string s;
        for (int y = 9; y <= 11; ++y) {
            const COLORREF c = dc.Pixel(x, y);
            s += c == kBlack ? 'b' : c == kFace ? 'f' : '?';
        }
        return s;
    }
    static constexpr COLORREF kFace = RGB(212, 208, 200);
    RecordingDrawContext dc{40, 20, kPaper};
};

TEST_F(RedrawRuledLineTest, ErasesTheThreePixelsAndDrawsTheStyleInBlack) {
    const struct {
        int lineStyle;
        const char* at2;   // pixels across at the start (dot on)
        const char* at5;   // pixels across inside the first gap of a dotted line
    } cases[] = {
        {0, "fbf", "fff"},   // dotted
        {1, "fff", "fff"},   // no line
        {2, "fbf", "fbf"},   // thin
        {3, "fbf", "fff"},   // dotted
        {4, "bbf", "bbf"},   // wide: the line and the one above
        {5, "bfb", "bfb"},   // double
        {6, "fbf", "fbf"},   // no style of its own: the pen already selected (black)
        {-1, "fff", "fff"},  // nothing drawn
    };
    for (const auto& c : cases) {
        // Called by hand to repaint the cell, as the cases share one context and would otherwise
        // draw over the result of the one before.
        SetUp();
        dc.calls.clear();
        // The coordinates are row first: from y 10, x 2 to y 10, x 30.
        RedrawRuledLine(dc, nullptr, 10, 2, 10, 30, c.lineStyle);
        EXPECT_EQ(Across(2), c.at2) << c.lineStyle;
        EXPECT_EQ(Across(5), c.at5) << c.lineStyle;
        // Column 29 is 27 pixels from the start, and 27 mod 6 is 3, so a dotted line is in a gap
        // here just as it is at column 5.
        EXPECT_EQ(Across(29), c.at5) << c.lineStyle;
        EXPECT_EQ(dc.Pixel(30, 10), kFace) << "the end stays as it was (button face here)";
    }
}

TEST_F(RedrawRuledLineTest, OnAPageTheRuleIsErasedInWhiteNotTheButtonFace) {
    g_drawing.g_pageOutput = 1;
    // Style 1 draws no line, so the pixels show the erasing alone.
    RedrawRuledLine(dc, nullptr, 10, 2, 10, 30, 1);
    // The flag is global and outlives the test, so it goes back to screen output at once.
    g_drawing.g_pageOutput = 0;
    EXPECT_EQ(dc.Pixel(5, 9), RGB(255, 255, 255));
    EXPECT_EQ(dc.Pixel(5, 10), RGB(255, 255, 255)) << "罫線なし leaves white paper";
    EXPECT_EQ(dc.Pixel(5, 11), RGB(255, 255, 255));
}

TEST_F(RedrawRuledLineTest, WorksAcrossAVerticalLineToo) {
    // Lays a vertical blue band over columns 9 to 11 for the rule at x = 10. The wide style then
    // blackens columns 9 and 10 and leaves 11 erased.
    dc.FillSolidRect({9, 0, 12, 20}, kBlue);
    RedrawRuledLine(dc, nullptr, 1, 10, 19, 10, 4);
    std::string across;
    for (int x = 9; x <= 11; ++x) across += dc.Pixel(x, 5) == kBlack ? 'b' : dc.Pixel(x, 5) == kFace ? 'f' : '?';
    EXPECT_EQ(across, "bbf");
}
}  // namespace
