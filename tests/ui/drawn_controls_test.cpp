// The drawn label, option button and group frame: their geometry, bevels, lines of text and
// captions as they go down on the drawing context.
#include "ui/drawn_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/host/styled_line.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(212, 208, 200);

using Call = RecordingDrawContext::Call;

// The recording context's default font: 12-pixel lines, 6-pixel half-width characters.
class DrawnControlsTest : public ::testing::Test {
protected:
    // The label takes its default background from this global when it is constructed, so it has to
    // be set before a test creates a control. Nothing restores it afterwards.
    void SetUp() override { g_drawing.g_btnFaceColor = kFace; }
};

TEST_F(DrawnControlsTest, LabelGeometryAndHitTest) {
    CLabelBox box;
    box.SetRect(10, 20, 49, 39);
    // The corners passed to SetRect are inclusive: columns 10 to 49 give 49 - 10 + 1 = 40, and
    // rows 20 to 39 give 20.
    EXPECT_EQ(box.width, 40);
    EXPECT_EQ(box.height, 20);
    EXPECT_EQ(box.GetRect(), (DrawRect{10, 20, 49, 39}));
    EXPECT_EQ(box.HitTest(10, 20), 1);
    EXPECT_EQ(box.HitTest(49, 39), 1);
    // The right and bottom edges belong to the label, so 49 and 39 still hit, while column 50 and
    // row 40 are the first ones outside.
    EXPECT_EQ(box.HitTest(50, 20), 0);
    EXPECT_EQ(box.HitTest(10, 40), 0);
    EXPECT_EQ(box.HitTest(9, 25), 0);
    // Settings by number; unknown numbers change nothing.
    box.SetAttr(1, 5);
    // Setting 4 changes the width directly and replaces the 40 that came from SetRect. Setting 1
    // moves the top.
    box.SetAttr(4, 60);
    box.SetAttr(12, 99);
    box.SetColor(7, RGB(1, 2, 3));
    box.SetColor(10, RGB(4, 5, 6));
    box.SetColor(3, RGB(9, 9, 9));
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.width, 60);
    EXPECT_EQ(box.textColor, RGB(1, 2, 3));
    EXPECT_EQ(box.backColor, RGB(4, 5, 6));
}

TEST_F(DrawnControlsTest, LabelStartsInTheButtonFaceColour) {
    CLabelBox box;
    // No SetColor call comes first: the value was picked up from the global face colour during
    // construction.
    EXPECT_EQ(box.backColor, kFace);
    EXPECT_EQ(box.borderLines, 1);
    EXPECT_EQ(box.textLength, 0);
}

TEST_F(DrawnControlsTest, TwoLinesAreCentredAsABlock) {
    CLabelBox box;
    box.SetRect(0, 0, 59, 39);
    // The "&" separates the lines and is not drawn. In Shift-JIS the first line is 2 + 1 = 3 bytes
    // and the second 2 + 2 = 4 bytes.
    box.SetText(Sjis("第1&学期"));
    RecordingDrawContext dc;
    box.Draw(dc);
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, Sjis("第1"));
    EXPECT_EQ(texts[1].text, Sjis("学期"));
    // Block of 2 x 12 in 40 pixels: first line at 1 + 8, the next 12 below; each centred by bytes.
    EXPECT_EQ(texts[0].rect.top, 9);
    EXPECT_EQ(texts[1].rect.top, 21);
    // At 6 pixels a byte the lines are 18 and 24 pixels wide, so they start at x 21 and 18. A
    // kanji counts as two half-width columns.
    EXPECT_EQ(texts[0].rect.left, (60 - 3 * 6) / 2);
    EXPECT_EQ(texts[1].rect.left, (60 - 4 * 6) / 2);
    // This counts the separators, not the lines: one break means that entries 0 and 1 of
    // lineLengths are in use.
    EXPECT_EQ(box.lineBreaks, 1);
    EXPECT_EQ(box.lineLengths[0], 3);
    EXPECT_EQ(box.lineLengths[1], 4);
}

TEST_F(DrawnControlsTest, LineSplitRules) {
    struct Case {
        std::string text;
        int breaks;
        std::vector<std::string> drawn;
    };
    // The number of breaks and the texts drawn are listed separately because they can differ:
    // "AB&" has one break but a single drawn line.
    const Case cases[] = {
        // The byte after a lead byte belongs to its character, whatever its value.
        {std::string("\x81&B", 3), 0, {std::string("\x81&B", 3)}},
        // An "&" at the end gives an empty last line, which is not drawn.
        {"AB&", 1, {"AB"}},
        {"A&B&C", 2, {"A", "B", "C"}},
        // Three lines at most: further "&" stay in the third line.
        {"A&B&C&D", 2, {"A", "B", "C&D"}},
    };
    for (const Case& c : cases) {
        CLabelBox box;
        // At 100 by 50 pixels the box has room for the longest case, three lines of 12 pixels, so
        // the height plays no part in the result.
        box.SetRect(0, 0, 99, 49);
        box.SetText(c.text);
        RecordingDrawContext dc;
        box.Draw(dc);
        EXPECT_EQ(box.lineBreaks, c.breaks) << c.text;
        std::vector<std::string> drawn;
        for (const Call& t : Ops(dc, "text")) drawn.push_back(t.text);
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
}

TEST_F(DrawnControlsTest, LabelTextIsCutAtItsBufferOnACharacterBoundary) {
    CLabelBox box;
    // The buffer holds 40 bytes. After 39 letters one byte is free, but the kanji needs two, so
    // the text stops at 39 rather than keeping half a character.
    box.SetText(std::string(39, 'a') + Sjis("日本"));
    EXPECT_EQ(box.textLength, 39);
    EXPECT_EQ(box.GetText(), std::string(39, 'a'));
    box.SetText(std::string(45, 'b'));
    EXPECT_EQ(box.GetText(), std::string(40, 'b'));
    // A full buffer has no terminator; the drawing reads no further than the buffer.
    box.SetRect(0, 0, 299, 19);
    RecordingDrawContext dc;
    box.Draw(dc);
    ASSERT_EQ(Ops(dc, "text").size(), 1u);
    EXPECT_EQ(Ops(dc, "text")[0].text, std::string(40, 'b'));
}

TEST_F(DrawnControlsTest, BevelColoursByStyle) {
    struct Case {
        int style, lines;
        COLORREF upper, lower;
    };
    // Style 0 looks raised, with light above and dark below; style 1 swaps the two and looks
    // sunken. Style 9 takes its upper colour from the button face.
    const Case cases[] = {
        {0, 1, kWhite, kGrey},
        {9, 1, kFace, RGB(192, 192, 192)},
        {1, 2, kGrey, kWhite},
    };
    for (const Case& c : cases) {
        CLabelBox box;
        box.SetRect(10, 10, 29, 24);
        box.SetAttr(5, c.lines);
        box.SetAttr(6, c.style);
        // Setting 8 leaves out the background fill, so a pixel inside the border keeps the white
        // the context started with. The checks at (11, 11) and (28, 23) depend on that.
        box.SetAttr(8, 1);
        RecordingDrawContext dc(40, 40);
        box.Draw(dc);
        EXPECT_EQ(dc.Pixel(15, 10), c.upper) << "style " << c.style;
        EXPECT_EQ(dc.Pixel(10, 15), c.upper) << "style " << c.style;
        EXPECT_EQ(dc.Pixel(15, 24), c.lower) << "style " << c.style;
        EXPECT_EQ(dc.Pixel(29, 15), c.lower) << "style " << c.style;
        // The corners: top-left upper, bottom-left lower (drawn after), top-right lower.
        EXPECT_EQ(dc.Pixel(10, 24), c.lower);
        EXPECT_EQ(dc.Pixel(29, 10), c.lower);
        // These two pixels lie one step inside the corners. A second bevel line reaches them; with
        // a single line they stay untouched.
        EXPECT_EQ(dc.Pixel(11, 11), c.lines == 2 ? c.upper : kWhite) << "style " << c.style;
        EXPECT_EQ(dc.Pixel(28, 23), c.lines == 2 ? c.lower : kWhite) << "style " << c.style;
    }
}

TEST_F(DrawnControlsTest, NoBorderAndTransparentDrawNothingButText) {
    CLabelBox box;
    box.SetRect(0, 0, 39, 19);
    // Setting 5 is the number of bevel lines, so 0 removes the border. It does not affect the
    // fill, which the second label below still gets.
    box.SetAttr(5, 0);
    box.SetAttr(8, 1);
    RecordingDrawContext dc;
    box.Draw(dc);
    EXPECT_TRUE(Ops(dc, "line").empty());
    EXPECT_TRUE(Ops(dc, "fill").empty());

    CLabelBox filled;
    filled.SetRect(0, 0, 39, 19);
    filled.SetAttr(5, 0);
    RecordingDrawContext dc2;
    filled.Draw(dc2);
    ASSERT_EQ(Ops(dc2, "fill").size(), 1u);
    // The last column and row are left for the bevel.
    EXPECT_EQ(Ops(dc2, "fill")[0].rect, (DrawRect{0, 0, 39, 19}));
}

TEST_F(DrawnControlsTest, TextEffects) {
    // Effects 1 and 3 put a white copy under the text, shifted one pixel down-right or up-left.
    // Effects 0 and 2 draw the text once.
    for (int effect : {0, 1, 3, 2}) {
        CLabelBox box;
        box.SetRect(0, 0, 59, 19);
        box.SetAttr(7, effect);
        box.SetAttr(9, 1);
        box.SetColor(7, RGB(0, 0, 255));
        box.SetText("AB");
        RecordingDrawContext dc;
        box.Draw(dc);
        const std::vector<Call> texts = Ops(dc, "text");
        const int copies = effect == 1 || effect == 3 ? 1 : 0;
        ASSERT_EQ(int(texts.size()), copies + 1) << effect;
        // The one-line block is centred in the 20-pixel height: 1 + 4 = 5. The copy therefore
        // lands at (2, 6) for effect 1 and at (0, 4) for effect 3.
        const int y = 1 + (20 - 12) / 2;
        if (copies) {
            const int d = effect == 1 ? 1 : -1;
            EXPECT_EQ(texts[0].color, kWhite);
            EXPECT_EQ(texts[0].rect.left, 1 + d);
            EXPECT_EQ(texts[0].rect.top, y + d);
        }
        // The coloured text has to come last, or the white copy would cover parts of it.
        EXPECT_EQ(texts.back().color, RGB(0, 0, 255));
        EXPECT_EQ(texts.back().rect.left, 1);   // left-aligned
        EXPECT_EQ(texts.back().rect.top, y);
    }
}

TEST_F(DrawnControlsTest, DrawFixedUsesSixByTwelveWhateverTheFont) {
    CLabelBox box;
    box.SetRect(0, 0, 59, 39);
    box.SetText("ABCD");
    RecordingDrawContext dc;
    // A font of another height is selected on purpose. Measured with it, the top would be 1 + (40
    // - 20) / 2 = 11; the fixed 12-pixel line gives 15.
    dc.SelectFont(MakeLogFont("X", 20));
    box.DrawFixed(dc);
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.left, (60 - 4 * 6) / 2);
    EXPECT_EQ(texts[0].rect.top, 1 + (40 - 12) / 2);
}

TEST_F(DrawnControlsTest, DrawTextOnlyRefillsTheInsideInTheButtonFace) {
    CLabelBox box;
    box.SetRect(0, 0, 39, 19);
    // The label's own background is made white so that the fill colour shows where it comes from:
    // DrawTextOnly uses the button face and ignores backColor.
    box.SetColor(10, kWhite);
    box.SetText("1&2");
    RecordingDrawContext dc;
    box.DrawTextOnly(dc);
    ASSERT_EQ(Ops(dc, "fill").size(), 1u);
    // The fill stays two pixels inside the label's corners, 0 + 2 and 39 - 2 across, 19 - 2 down,
    // so a bevel of up to two lines survives a text update.
    EXPECT_EQ(Ops(dc, "fill")[0].rect, (DrawRect{2, 2, 37, 17}));
    EXPECT_EQ(Ops(dc, "fill")[0].color, kFace);
    EXPECT_TRUE(Ops(dc, "line").empty());
    // One line, "&" and all.
    ASSERT_EQ(Ops(dc, "text").size(), 1u);
    EXPECT_EQ(Ops(dc, "text")[0].text, "1&2");
    EXPECT_EQ(Ops(dc, "text")[0].rect.top, 1 + (20 - 12) / 2);
}

TEST_F(DrawnControlsTest, RadioBoxDrawsItsDotOnlyWhenSelected) {
    for (int selected : {0, 1}) {
        CRadioBox radio;
        radio.SetRect(0, 0, 79, 15);
        radio.SetAttr(11, selected);
        radio.SetAttr(8, 1);   // ignored
        radio.SetText(Sjis("週ごと"));
        RecordingDrawContext dc(80, 16);
        radio.Draw(dc);
        // The 12-pixel symbol is centred in the 16-pixel height, so y0 = 1 + 2 = 3. The white disc
        // then spans y 4 to 14 and the dot y 6 to 12.
        const int y0 = 1 + (16 - 12) / 2;
        const std::vector<Call> ellipses = Ops(dc, "ellipse");
        // The disc is drawn in both states and the dot is added after it, so the dot ends up on
        // top.
        ASSERT_EQ(int(ellipses.size()), 1 + selected);
        EXPECT_EQ(ellipses[0].rect, (DrawRect{2, y0 + 1, 12, y0 + 11}));
        EXPECT_EQ(ellipses[0].brush, GetStockBrush(WHITE_BRUSH));
        if (selected) {
            EXPECT_EQ(ellipses[1].rect, (DrawRect{4, y0 + 3, 10, y0 + 9}));
            EXPECT_EQ(ellipses[1].brush, GetStockBrush(BLACK_BRUSH));
        }
        const std::vector<Call> arcs = Ops(dc, "arc");
        ASSERT_EQ(arcs.size(), 3u);
        EXPECT_EQ(arcs[0].pen.color, kGrey);
        EXPECT_EQ(arcs[1].pen.color, kGrey);
        EXPECT_EQ(arcs[2].pen.color, kWhite);
        EXPECT_EQ(arcs[2].second, (DrawRect{1, y0 + 12, 13, y0}));
        const std::vector<Call> texts = Ops(dc, "text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rect.left, 14);
        EXPECT_EQ(texts[0].text, Sjis("週ごと"));
        // The face colour at a spot clear of the symbol and the text shows that the background was
        // filled even though setting 8 asked for none.
        EXPECT_EQ(dc.Pixel(40, 0), kFace);
    }
}

TEST_F(DrawnControlsTest, FrameLeavesAGapForItsCaption) {
    CFrameBox frame;
    frame.SetRect(0, 0, 119, 59);
    frame.SetText("AB");
    // This near-black differs from the white, grey and face colours, so a pixel that still has it
    // was not painted.
    const COLORREF ground = RGB(1, 1, 1);
    RecordingDrawContext dc(120, 60, ground);
    frame.Draw(dc);
    // c = 6, m = 6: the white top edge at y 8, the grey one at y 7, gap from 6 to (2 + 2) x 6 = 24.
    EXPECT_EQ(dc.Pixel(3, 8), kWhite);
    EXPECT_EQ(dc.Pixel(3, 7), kGrey);
    EXPECT_EQ(dc.Pixel(40, 8), kWhite);
    EXPECT_EQ(dc.Pixel(40, 7), kGrey);
    EXPECT_EQ(dc.Pixel(30, 12), ground) << "inside untouched";
    // The caption starts at x 7 and is 12 pixels wide, so it ends at 19. Column 22 is past the
    // letters but still inside the gap.
    EXPECT_EQ(dc.Pixel(22, 8), ground) << "in the caption's gap";
    const std::vector<Call> texts = Ops(dc, "text");
    ASSERT_EQ(texts.size(), 2u);   // the etched copy first
    EXPECT_EQ(texts[0].color, kWhite);
    EXPECT_EQ(texts[1].rect.left, 7);
    EXPECT_EQ(texts[1].rect.top, 1);
    // The caption's gap in the edges: nothing drawn by the lines between x 6 and 23 on y 7 and 8.
    for (const Call& line : Ops(dc, "line")) {
        // The vertical sides are skipped, and then the horizontal lines at other heights, such as
        // the bottom edge. The top edges at y 7 and 8 remain.
        if (line.rect.top != line.rect.bottom) continue;
        if (line.rect.top != 7 && line.rect.top != 8) continue;
        // A line may have been drawn in either direction, so its ends are put in order before they
        // are compared with the gap.
        const int from = std::min(line.rect.left, line.rect.right);
        const int to = std::max(line.rect.left, line.rect.right);
        EXPECT_TRUE(to <= 6 || from >= 24) << from << ".." << to;
    }
}

TEST_F(DrawnControlsTest, CaptionsAreCutAt30Bytes) {
    CRadioBox radio;
    radio.SetText(std::string(29, 'x') + Sjis("週"));
    // 29 + 2 bytes would be 31, so the kanji is dropped whole. In the frame below, 28 + 2 fills
    // the 30 bytes exactly and it stays.
    EXPECT_EQ(radio.captionLength, 29);
    CFrameBox frame;
    frame.SetText(std::string(28, 'x') + Sjis("週"));
    EXPECT_EQ(frame.captionLength, 30);
}
}  // namespace
