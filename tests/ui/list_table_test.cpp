// The drawn list table: layout and scroll bar, properties, header and grid, cell colours by
// selection and marks, scrolling by the bar and by the arrow keys, hit-testing, and the empty lines.
#include "ui/list_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/host/styled_line.h"
#include "data/tables.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"
#include "tests/support/draw_test_support.h"
#include "tests/ui/list_test_support.h"

namespace {
using namespace list_test;

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF keeps red in its lowest byte and blue in its third, so 0xFF0000 is blue, 0x0000FF is
// red and 0x00FFFF is yellow, the reverse of the usual RRGGBB reading.
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMagenta = 0xFF00FF;

// The recording context's default font: 12-pixel cells, 6-pixel characters, so L = 13 and c = 6.
class ListTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the face colour, which otherwise depends on the desktop, so that the header test
        // can compare backgrounds with kFace.
        g_drawing.g_btnFaceColor = kFace;
        // Runs before each test, so marks left in the shared work areas, or tables freed by a
        // test, do not carry over into the next one.
        AllocateSmallTables(EDITION_SENIOR_HIGH);
    }

    // Two columns 4 and 10 characters wide with padding 2 (spans 29 and 65), at (10, 20), laid
    // out in a rectangle of five body lines.
    void SetUpTable(CListTable& t, int rows, TableScrollBar* bar = nullptr) {
        // As the tests below bear out, property 3 is the padding, 4 the width in characters of the
        // column given by the third argument, 10 the column count and 5 the row count. The spans
        // come to 4 * 6 + 5 = 29 and 10 * 6 + 5 = 65 pixels.
        t.SetProp(1, 20);
        t.SetProp(2, 10);
        t.SetProp(3, 2);
        t.SetProp(4, 4, 0);
        t.SetProp(4, 10, 1);
        t.SetProp(10, 2);
        t.SetProp(5, rows);
        t.SetHeader("No.@Name@");
        RecordingDrawContext dc;
        // The height of 96 pixels holds two header lines and five body lines of 13, which is 91;
        // the 5 pixels left over are too few for a further line. The properties are set first
        // because Layout works from the column widths and the row count.
        t.Layout(dc, {10, 20, 300, 20 + 7 * 13 + 5}, bar);
    }
};

TEST_F(ListTableTest, LayoutMeasuresTheFontAndPlacesTheScrollBar) {
    CListTable t;
    TableScrollBar bar(Qt::Vertical);
    SetUpTable(t, 12, &bar);
    EXPECT_EQ(t.charWidth, 6);
    EXPECT_EQ(t.lineHeight, 13);
    EXPECT_EQ(t.GetProp(6), 5);
    EXPECT_EQ(t.ColumnSpan(0), 29);
    EXPECT_EQ(t.ColumnSpan(1), 65);
    EXPECT_EQ(t.tableWidth, 94);
    EXPECT_EQ(t.tableHeight, 7 * 13);
    // The bar stands at the table's right edge, 10 + 94 = 104, and starts under the two header
    // lines at 46. It is 66 pixels high: five body lines and one pixel more.
    EXPECT_EQ(bar.geometry(), QRect(10 + 94, 20 + 26, VScrollBarWidth(), 5 * 13 + 1));
    // Starting at -1 makes the test fail if GetScrollRange leaves the values unwritten.
    int minimum = -1, maximum = -1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // The range ends at the last possible top row, not the last row: 12 rows less 5 visible ones
    // is 7.
    EXPECT_EQ(maximum, 7);
}

TEST_F(ListTableTest, VisibleRowsNeverGoBelowOne) {
    // Rectangles too low for a body line, even lower than the header, still give one line.
    for (int height : {0, 10, 26, 38, -40}) {
        // A fresh table for each height, so that a line count from the layout before cannot hide a
        // wrong result.
        CListTable t;
        t.SetProp(3, 1);
        t.SetProp(4, 5, 0);
        RecordingDrawContext dc;
        t.Layout(dc, {0, 100, 50, 100 + height}, nullptr);
        EXPECT_EQ(t.GetProp(6), 1) << height;
        // The table keeps its full 39 pixels, two header lines and one body line, even when the
        // rectangle is lower; it may reach past the rectangle's bottom.
        EXPECT_EQ(t.tableHeight, 3 * 13) << height;
        t.LayoutFixed(dc, {0, 100, 50, 100 + height}, nullptr);
        EXPECT_EQ(t.GetProp(6), 1) << height;
    }
    // The count is already 1 before the first layout, so code that uses the number of visible rows
    // does not meet a zero.
    CListTable fresh;
    EXPECT_EQ(fresh.GetProp(6), 1);
}

TEST_F(ListTableTest, LayoutFixedUsesSixByThirteenCells) {
    CListTable t;
    t.SetProp(3, 1);
    t.SetProp(4, 11, 0);
    TableScrollBar bar(Qt::Vertical);
    RecordingDrawContext dc;
    // The 12 pixels beyond the fourth body line are one short of a fifth, so the count has to be
    // rounded down.
    t.LayoutFixed(dc, {0, 0, 100, 26 + 4 * 13 + 12}, &bar);
    EXPECT_EQ(t.GetProp(6), 4);
    EXPECT_EQ(t.ColumnSpan(0), 67);
    EXPECT_EQ(bar.geometry().y(), 26);
}

TEST_F(ListTableTest, LayoutBringsTopAndSelectionIntoTheRows) {
    CListTable t;
    // Both values are stored while the table still has no rows. They are brought into range by the
    // time the layout in SetUpTable is done.
    t.SetProp(7, 10);
    t.SetProp(9, 1);
    SetUpTable(t, 12);
    // Top row 10 would leave lines empty: it goes back to 12 - 5; the selection follows into view.
    EXPECT_EQ(t.GetProp(7), 7);
    // With top row 7 the view holds rows 7 to 11, so the selection on row 1 lies above it and is
    // moved to its first line.
    EXPECT_EQ(t.GetProp(9), 7);
    t.SetProp(9, 20);
    RecordingDrawContext dc;
    t.Layout(dc, {10, 20, 300, 20 + 7 * 13}, nullptr);
    // A selection past the end is brought back to the last row, 12 - 1 = 11, by the next layout.
    EXPECT_EQ(t.GetProp(9), 11);
}

TEST_F(ListTableTest, PropertiesByNumber) {
    CListTable t;
    // The padding is capped at 40 rather than refused.
    t.SetProp(3, 45);
    EXPECT_EQ(t.GetProp(3), 40);
    t.SetProp(4, 7, 39);
    // Column indexes run from 0 to 39. A write to column 40 is dropped, and reading it gives 0
    // instead of touching memory past the widths.
    t.SetProp(4, 9, 40);
    EXPECT_EQ(t.GetProp(4, 39), 7);
    EXPECT_EQ(t.GetProp(4, 40), 0);
    t.SetProp(11, 0);
    t.SetProp(22, 1);
    // The two modes are checked on the fields themselves because GetProp does not report them.
    EXPECT_EQ(t.selectionMode, 0);
    EXPECT_EQ(t.markMode, 1);
    EXPECT_EQ(t.GetProp(11), 0) << "selection mode is not read back";
    EXPECT_EQ(t.GetProp(22), 0) << "mark mode is not read back";
    t.SetProp(24, 0);
    EXPECT_EQ(t.GetProp(24), 1);
    // Properties 6 and 8, the visible rows and the selected column, ignore writes: the first comes
    // from the layout, the second is changed by a hit. Tests that need a certain column therefore
    // set selectedColumn directly.
    t.SetProp(6, 9);
    t.SetProp(8, 9);
    EXPECT_EQ(t.GetProp(6), 1);
    EXPECT_EQ(t.GetProp(8), 0);
    EXPECT_EQ(t.GetProp(99), 0);
    t.SetColor(12, 1);
    t.SetColor(13, 2);
    t.SetColor(19, 3);
    t.SetColor(20, 4);
    t.SetColor(21, 5);
    t.SetColor(14, 6);
    EXPECT_EQ(t.GetColor(12), 1u);
    EXPECT_EQ(t.GetColor(13), 2u);
    EXPECT_EQ(t.GetColor(19), 3u);
    EXPECT_EQ(t.GetColor(20), 4u);
    EXPECT_EQ(t.GetColor(21), 5u);
    EXPECT_EQ(t.GetColor(14), 0u);
    // Number 14 is not a colour that can be set: the write is dropped, its read gives 0, and the
    // built-in cursor background stays cyan.
    EXPECT_EQ(t.colors[LIST_COLOR_CURSOR_BACK], kCyan);
}

TEST_F(ListTableTest, EmptyTable) {
    CListTable t;
    TableScrollBar bar(Qt::Vertical);
    SetUpTable(t, 0, &bar);
    t.UpdateScrollRange(&bar);
    // With no rows there is no valid row index, so the selection becomes -1 instead of 0.
    EXPECT_EQ(t.GetProp(9), -1);
    int minimum = -1, maximum = -1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 0);
    // Steps of 5 pixels are smaller than the 13-pixel line, so each body line is probed at least
    // twice; x = 20 lies in column 0.
    for (int y = t.top + 26; y < t.top + t.tableHeight; y += 5) EXPECT_EQ(t.HitTest(20, y), -1) << y;
    RecordingDrawContext dc;
    t.ClearEmptyRows(dc);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column) EXPECT_EQ(CellFill(dc, t, column, row), kWhite);
}

TEST_F(ListTableTest, UpdateScrollRangeFollowsAShorterList) {
    CListTable t;
    TableScrollBar bar(Qt::Vertical);
    SetUpTable(t, 30, &bar);
    // These writes change the table only; the bar stays at 0 until UpdateScrollRange, which is why
    // the call returns 0 and not 20.
    t.SetProp(7, 20);
    t.SetProp(9, 24);
    t.SetProp(5, 8);
    EXPECT_EQ(t.UpdateScrollRange(&bar), 0) << "the position before";
    // Row 24 is gone, so the selection falls to the last of the 8 rows and the top row to 8 - 5 =
    // 3, which keeps all five lines filled.
    EXPECT_EQ(t.GetProp(9), 7);
    EXPECT_EQ(t.GetProp(7), 3);
    EXPECT_EQ(bar.GetScrollPos(), 3);
}

TEST_F(ListTableTest, HeaderCellsByLevel) {
    for (int edition : {EDITION_SENIOR_HIGH, EDITION_JUNIOR_HIGH}) {
        g_settings.g_edition = edition;
        CListTable t;
        SetUpTable(t, 3);
        // ァ is 0x83 0x40: its second byte is the "@" byte and must not end the title.
        t.SetHeader(Sjis("ァイ@") + "No.@");
        RecordingDrawContext dc;
        t.DrawFrame(dc);
        const CLabelBox& first = t.HeaderCell(0);
        EXPECT_EQ(first.GetText(), Sjis("ァイ"));
        EXPECT_EQ(t.HeaderCell(1).GetText(), "No.");
        // The cell leaves the grid lines free: column 0 has its left line at x = 10 and the next
        // at x = 39, so the box runs from 11 to 38 across both header lines.
        EXPECT_EQ(first.GetRect(), (DrawRect{11, 20, 10 + 29 - 1, 20 + 26}));
        // The junior-high edition has a header colour of its own and no text effect; the other
        // takes the button face colour with effect 1.
        if (edition == EDITION_JUNIOR_HIGH) {
            EXPECT_EQ(first.backColor, kListHeaderJuniorColor);
            EXPECT_EQ(first.textEffect, 0);
        } else {
            EXPECT_EQ(first.backColor, kFace);
            EXPECT_EQ(first.textEffect, 1);
        }
    }
}

TEST_F(ListTableTest, FrameLines) {
    CListTable t;
    SetUpTable(t, 3);
    // A colour used nowhere else tells the grid lines from the black outer lines in the recorded
    // calls, and shows that colour 12 is the one the grid is drawn in.
    t.SetColor(12, RGB(1, 2, 3));
    RecordingDrawContext dc;
    t.DrawFrame(dc);
    std::vector<DrawRect> grid, outer;
    for (const Call& c : dc.calls) {
        if (c.op != "line") continue;
        if (c.color == RGB(1, 2, 3)) grid.push_back(c.rect);
        if (c.color == kBlack) outer.push_back(c.rect);
    }
    // The vectors compare element by element, so the order of drawing counts as well as the
    // positions: column lines first, then row lines from the top down.
    const int bodyTop = 20 + 26, bottom = 20 + 7 * 13;
    // Column lines at x(0) and x(1) down the body; lines between body lines 3 .. 6.
    EXPECT_EQ(grid, (std::vector<DrawRect>{{10, bodyTop, 10, bottom},
                                           {39, bodyTop, 39, bottom},
                                           {10, 20 + 39, 104, 20 + 39},
                                           {10, 20 + 52, 104, 20 + 52},
                                           {10, 20 + 65, 104, 20 + 65},
                                           {10, 20 + 78, 104, 20 + 78}}));
    // The line at the bottom ends at 105, one pixel beyond the x of the right-hand line.
    EXPECT_EQ(outer, (std::vector<DrawRect>{{10, bodyTop, 10, bottom}, {104, bodyTop, 104, bottom}, {10, bottom, 105, bottom}}));
}

TEST_F(ListTableTest, CellTextIsCutToTheColumnWithoutSplittingACharacter) {
    CListTable t;
    SetUpTable(t, 3);
    // Mode -1 shows no selection, so the expected white fill does not depend on which row is
    // selected.
    t.SetProp(11, -1);
    RecordingDrawContext dc;
    // Widths count bytes, and a kanji takes two in Shift-JIS. Column 0 holds 4: the six bytes here
    // are cut after the second character, while "a" and two kanji make five, so a cut at 4 would
    // split the last one.
    t.DrawCell(dc, 0, 0, Sjis("日本語"));
    t.DrawCell(dc, 1, 1, "ab");
    t.DrawCell(dc, 0, 2, Sjis("a日本"));
    // TextCall gives null when no text was written at the cell's position, so this has to hold
    // before the results are dereferenced.
    ASSERT_NE(TextCall(dc, t, 0, 0), nullptr);
    EXPECT_EQ(TextCall(dc, t, 0, 0)->text, Sjis("日本"));
    EXPECT_EQ(TextCall(dc, t, 1, 1)->text, "ab        ") << "a short text is padded to the width";
    EXPECT_EQ(TextCall(dc, t, 0, 2)->text, Sjis("a日") + " ") << "the cut character becomes a blank";
    // Text placed at padding + 1 inside the cell, one pixel below its upper grid line.
    EXPECT_EQ(TextCall(dc, t, 1, 1)->rect.left, 39 + 2 + 1);
    // Row 1 is the fourth line counting the two header lines: 20 + 3 * 13 = 59, and the text
    // starts at 60.
    EXPECT_EQ(TextCall(dc, t, 1, 1)->rect.top, 20 + 3 * 13 + 1);
    EXPECT_EQ(CellFill(dc, t, 1, 1), kWhite);
}

TEST_F(ListTableTest, RowsOffTheVisibleLinesAreNotDrawn) {
    CListTable t;
    SetUpTable(t, 20);
    // Top row 4 with five lines shows rows 4 to 8, so rows 3 and 9 are the nearest ones outside.
    // Columns 2 and -1 lie just outside the two columns.
    t.SetProp(7, 4);
    RecordingDrawContext dc;
    t.DrawCell(dc, 0, 3, "x");
    t.DrawCell(dc, 0, 9, "x");
    t.DrawCell(dc, 2, 5, "x");
    t.DrawCell(dc, -1, 5, "x");
    EXPECT_TRUE(dc.calls.empty());
    t.DrawCell(dc, 0, 8, "x");
    ASSERT_NE(TextCall(dc, t, 0, 8), nullptr);
    EXPECT_EQ(TextCall(dc, t, 0, 8)->rect.top, 20 + (8 - 4 + 2) * 13 + 1);
}

// Fill and text colour of a cell for each selection mode, marked or not.
struct ColourCase {
    int mode;
    int column, row;
    bool marked;
    COLORREF fill, text;
};

TEST_F(ListTableTest, CellColoursBySelectionAndMark) {
    const ColourCase cases[] = {
        {1, 0, 1, false, kBlue, kWhite},     // row mode: the whole row inverted
        {1, 1, 1, false, kBlue, kWhite},
        {1, 0, 2, false, kWhite, kBlue},
        {0, 1, 1, false, kBlue, kWhite},     // cell mode: the selected cell inverted
        {0, 0, 1, false, kCyan, kBlack},     // the rest of its row black on cyan
        {0, 0, 2, false, kWhite, kBlue},
        {-1, 1, 1, false, kWhite, kBlue},    // no selection shown
        {1, 0, 2, true, kYellow, kBlack},    // marked
        {1, 0, 1, true, kBlack, kYellow},    // marked and selected: the marked colours inverted
        {0, 0, 1, true, kCyan, kBlack},      // the row cursor wins over the mark
        {-1, 0, 1, true, kYellow, kBlack},
    };
    for (const ColourCase& c : cases) {
        CListTable t;
        SetUpTable(t, 5);
        t.SetProp(11, c.mode);
        // Mark mode is on for the unmarked cases too, so only the stored mark makes the
        // difference.
        t.SetProp(22, 1);
        // The selection is row 1, column 1 in each case; the case's own row and column decide
        // whether the drawn cell is the selected one, beside it, or in another row.
        t.SetProp(9, 1);
        t.selectedColumn = 1;
        // A 0 is written as well as a 1, because marks live in the shared work area and outlast
        // the table of an earlier case.
        t.SetRowMark(c.row, c.marked ? 1 : 0);
        RecordingDrawContext dc;
        t.DrawCell(dc, c.column, c.row, "x");
        EXPECT_EQ(CellFill(dc, t, c.column, c.row), c.fill) << c.mode << " " << c.column << "," << c.row;
        ASSERT_NE(TextCall(dc, t, c.column, c.row), nullptr);
        EXPECT_EQ(TextCall(dc, t, c.column, c.row)->color, c.text) << c.mode << " " << c.column << "," << c.row;
    }
}

TEST_F(ListTableTest, AlertCellColours) {
    CListTable t;
    SetUpTable(t, 5);
    t.SetProp(11, 0);
    t.SetProp(9, 1);
    t.selectedColumn = 1;
    t.SetProp(22, 1);
    t.SetRowMark(2, 1);
    RecordingDrawContext dc;
    // The last argument 0 asks for alert colours and 1 for ordinary ones. The four calls cover the
    // selected cell, the rest of its row, and the marked row 2 drawn both ways.
    t.DrawCellAlert(dc, 1, 1, "x", 0);
    t.DrawCellAlert(dc, 0, 1, "x", 0);
    t.DrawCellAlert(dc, 0, 2, "x", 0);
    t.DrawCellAlert(dc, 1, 2, "x", 1);
    EXPECT_EQ(CellFill(dc, t, 1, 1), kBlue);
    EXPECT_EQ(TextCall(dc, t, 1, 1)->color, kMagenta);
    EXPECT_EQ(CellFill(dc, t, 0, 1), kCyan);
    EXPECT_EQ(TextCall(dc, t, 0, 1)->color, kYellow);
    EXPECT_EQ(CellFill(dc, t, 0, 2), kWhite) << "alert cells show no mark";
    EXPECT_EQ(TextCall(dc, t, 0, 2)->color, kRed);
    EXPECT_EQ(CellFill(dc, t, 1, 2), kYellow) << "the plain flag draws an ordinary cell";
}

TEST_F(ListTableTest, AlertCellCopiesAtMostItsWidthAndCutsOnACharacter) {
    CListTable t;
    SetUpTable(t, 5);
    RecordingDrawContext dc;
    t.DrawCellAlert(dc, 0, 0, "ab", 0);
    // Seven bytes go into a width of four: the cut would fall inside the second kanji, so its
    // place is filled with a blank.
    t.DrawCellAlert(dc, 0, 1, Sjis("a日本語"), 0);
    EXPECT_EQ(TextCall(dc, t, 0, 0)->text, "ab  ") << "a short text is not read past its end";
    EXPECT_EQ(TextCall(dc, t, 0, 1)->text, Sjis("a日") + " ");
}

TEST_F(ListTableTest, ClearEmptyRowsFillsOnlyTheLinesBelowTheRows) {
    CListTable t;
    SetUpTable(t, 2);
    RecordingDrawContext dc;
    t.ClearEmptyRows(dc);
    // Row 1 holds data, so it must have no fill; -1 is CellFill's answer for none.
    EXPECT_EQ(CellFill(dc, t, 0, 1), -1);
    for (int row = 2; row < 5; ++row) EXPECT_EQ(CellFill(dc, t, 1, row), kWhite) << row;
    CListTable full;
    SetUpTable(full, 5);
    // A second context, because the first still holds the calls of the short table and the check
    // is for no calls at all.
    RecordingDrawContext dc2;
    full.ClearEmptyRows(dc2);
    EXPECT_TRUE(dc2.calls.empty());
}

TEST_F(ListTableTest, HitTest) {
    CListTable t;
    SetUpTable(t, 12);
    t.SetProp(7, 3);
    const int bodyTop = 20 + 26;
    EXPECT_EQ(t.HitTest(20, 25), -1) << "the header";
    EXPECT_EQ(t.HitTest(9, bodyTop + 1), -1) << "left of the table";
    EXPECT_EQ(t.HitTest(10 + 94, bodyTop + 1), -1) << "the right edge";
    EXPECT_EQ(t.HitTest(10 + 93, bodyTop + 13 * 5), -1) << "below the body";
    // y = 60 falls on the second body line, which shows row 3 + 1 = 4. Column 0 covers x from 10
    // to 38, so 38 still belongs to it and 39 starts column 1.
    EXPECT_EQ(t.HitTest(10 + 28, bodyTop + 14), 4) << "the last pixel column of column 0";
    // A hit also changes the table: it stores the column and row it found as the selection,
    // besides returning the row.
    EXPECT_EQ(t.GetProp(8), 0);
    EXPECT_EQ(t.GetProp(9), 4);
    EXPECT_EQ(t.HitTest(10 + 29, bodyTop + 13 * 4 + 12), 7);
    EXPECT_EQ(t.GetProp(8), 1);
    EXPECT_EQ(t.GetProp(9), 7);
    CListTable shortList;
    SetUpTable(shortList, 2);
    EXPECT_EQ(shortList.HitTest(20, bodyTop + 13), 1);
    EXPECT_EQ(shortList.HitTest(20, bodyTop + 26), -1) << "an empty line";
}

TEST_F(ListTableTest, ScrollCodes) {
    CListTable t;
    TableScrollBar bar(Qt::Vertical), other(Qt::Vertical);
    SetUpTable(t, 12, &bar);
    // The third argument is the bar that reports and the fourth the table's own. When they differ
    // the report is ignored, so several lists in one window can get the same message.
    EXPECT_EQ(t.OnVScroll(SB_PAGEDOWN, 0, &other, &bar), 0) << "another bar's report";
    EXPECT_EQ(t.OnVScroll(SB_PAGEDOWN, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(7), 5) << "a page is five rows";
    EXPECT_EQ(t.GetProp(9), 5) << "the selection moves to the first line after a move down";
    EXPECT_EQ(bar.GetScrollPos(), 5);
    EXPECT_EQ(t.OnVScroll(SB_PAGEDOWN, 0, &bar, &bar), 1);
    // A full page would lead to row 10, but then only two of the five lines would be filled.
    EXPECT_EQ(t.GetProp(7), 7) << "stops at row count - visible rows";
    EXPECT_EQ(t.OnVScroll(SB_LINEDOWN, 0, &bar, &bar), 0) << "nothing moved";
    EXPECT_EQ(t.OnVScroll(SB_LINEUP, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(7), 6);
    // After the step up the view holds rows 6 to 10, so row 7 may stay selected. The page up then
    // shows rows 1 to 5 and the selection has to move.
    EXPECT_EQ(t.GetProp(9), 7) << "still in view";
    EXPECT_EQ(t.OnVScroll(SB_PAGEUP, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(7), 1);
    EXPECT_EQ(t.GetProp(9), 5) << "the last visible line after a move up";
    // The position argument of 4 must have no effect with these codes; only the tracking report
    // below uses it.
    for (int code : {SB_THUMBPOSITION, SB_TOP, SB_BOTTOM, SB_ENDSCROLL})
        EXPECT_EQ(t.OnVScroll(code, 4, &bar, &bar), 0) << code;
    EXPECT_EQ(t.GetProp(7), 1);
    EXPECT_EQ(t.OnVScroll(SB_THUMBTRACK, 4, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(7), 4);
    EXPECT_EQ(t.GetProp(9), 4);
    EXPECT_EQ(bar.GetScrollPos(), 4);
}

TEST_F(ListTableTest, ArrowKeysMoveTheSelection) {
    QWidget target;
    KeyStateTracker tracker;
    // OnVScroll is given no key, so the key state has to come from events delivered while the
    // tracker exists. sendEvent returns only after delivery, so the state is in place for the next
    // call and the event may live on the stack.
    auto key = [&](QEvent::Type type, int k) {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    };
    CListTable t;
    TableScrollBar bar(Qt::Vertical);
    SetUpTable(t, 12, &bar);
    t.SetProp(7, 2);
    t.SetProp(9, 3);

    key(QEvent::KeyPress, Qt::Key_Up);
    // The same code moves the selection while the arrow key is held, but scrolls the view when no
    // key is down, as in the scroll-code test.
    EXPECT_EQ(t.OnVScroll(SB_LINEUP, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(9), 2);
    EXPECT_EQ(t.GetProp(7), 2) << "no scroll while the selection is in view";
    EXPECT_EQ(t.OnVScroll(SB_LINEUP, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(9), 1);
    EXPECT_EQ(t.GetProp(7), 1) << "the view follows the selection by one";
    t.SetProp(7, 0);
    t.SetProp(9, 0);
    EXPECT_EQ(t.OnVScroll(SB_LINEUP, 0, &bar, &bar), 0) << "row 0 stops the selection";
    // The key is released before the other is pressed, so that the two are not held together.
    key(QEvent::KeyRelease, Qt::Key_Up);

    key(QEvent::KeyPress, Qt::Key_Down);
    // The top row is 0 here, so row 4 is on the last visible line and one step down must scroll
    // the view to row 1.
    t.SetProp(9, 4);
    EXPECT_EQ(t.OnVScroll(SB_LINEDOWN, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(9), 5);
    EXPECT_EQ(t.GetProp(7), 1);
    t.SetProp(7, 7);
    t.SetProp(9, 11);
    EXPECT_EQ(t.OnVScroll(SB_LINEDOWN, 0, &bar, &bar), 0) << "the last row stops it";
    key(QEvent::KeyRelease, Qt::Key_Down);

    // Without a selection mode the same report scrolls the view.
    key(QEvent::KeyPress, Qt::Key_Up);
    t.SetProp(11, -1);
    t.SetProp(9, 9);
    EXPECT_EQ(t.OnVScroll(SB_LINEUP, 0, &bar, &bar), 1);
    EXPECT_EQ(t.GetProp(7), 6);
    // The view now holds rows 6 to 10 and still contains the selection on row 9, which stays.
    EXPECT_EQ(t.GetProp(9), 9);
    key(QEvent::KeyRelease, Qt::Key_Up);
}

TEST_F(ListTableTest, MarksNeedMarkModeAndAreShared) {
    CListTable t, other;
    t.SetProp(5, 3);
    // The return value is 1 even when nothing is stored, so it does not tell a caller whether the
    // mark was set.
    EXPECT_EQ(t.SetRowMark(1, 1), 1);
    EXPECT_EQ(g_store.g_workAreas[0][1], 0) << "mark mode off stores nothing";
    EXPECT_EQ(t.GetRowMark(1), 0);
    t.SetProp(22, 1);
    other.SetProp(22, 1);
    t.SetRowMark(1, 1);
    EXPECT_EQ(g_store.g_workAreas[0][1], 1);
    EXPECT_EQ(other.GetRowMark(1), 1) << "tables on one work area share its marks";
    // Switching the work area neither copies nor clears marks; row 1 reads 0 because area 3 has
    // its own values.
    t.SelectMarkArray(3);
    EXPECT_EQ(t.GetRowMark(1), 0);
    t.SetRowMark(2, 1);
    EXPECT_EQ(g_store.g_workAreas[3][2], 1);
    t.SelectMarkArray(15);
    EXPECT_EQ(t.GetRowMark(2), 1) << "an unknown work area keeps the one chosen";
}

TEST_F(ListTableTest, MarkOutsideTheWorkAreaIsIgnored) {
    CListTable t;
    t.SetProp(22, 1);
    t.SelectMarkArray(12);  // twelve months
    // A copy of the whole area, so that a stray write to any month is noticed and not only one at
    // the rows tried.
    const std::vector<int> before = g_store.g_workAreas[12];
    EXPECT_EQ(t.SetRowMark(12, 1), 1);
    EXPECT_EQ(t.SetRowMark(-1, 1), 1);
    EXPECT_EQ(g_store.g_workAreas[12], before);
    EXPECT_EQ(t.GetRowMark(12), 0);
    EXPECT_EQ(t.GetRowMark(5000), 0);
    // A row beyond the work area draws unmarked instead of reading past it.
    t.SetProp(3, 1);
    t.SetProp(4, 3, 0);
    t.SetProp(5, 20);
    RecordingDrawContext dc;
    // The height gives 28 body lines, so row 15 is in view and DrawCell gets as far as looking up
    // its mark.
    t.Layout(dc, {0, 0, 100, 30 * 13}, nullptr);
    // Row 0 is selected so that row 15 is drawn in ordinary colours: blue text means unmarked,
    // where a marked row would be black.
    t.SetProp(9, 0);
    t.DrawCell(dc, 0, 15, "x");
    EXPECT_EQ(TextCall(dc, t, 0, 15)->color, kBlue);
    // This comes last because it takes away the work areas that the checks above read.
    FreeDataTables();
    EXPECT_EQ(t.GetRowMark(0), 0) << "no work areas at all";
}

}  // namespace
