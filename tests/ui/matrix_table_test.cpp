// The matrix table: properties and their limits, the layout of the matrix and both bars, the fixed
// columns staying put while the matrix scrolls sideways, scrolling by the bars and the arrow keys,
// hit-testing, and the colours of cells and headers.
#include "ui/matrix_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"
#include "ui/list_table.h"

namespace {

// A recording context whose font has 7-pixel characters and 15-pixel lines (14 + 1).
std::unique_ptr<RecordingDrawContext> SevenPixelContext() {
    auto dc = std::make_unique<RecordingDrawContext>();
    LOGFONTA font;
    font.lfHeight = 14;
    dc->SelectFont(font);
    return dc;
}

class MatrixTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must exist before any cell is drawn or marked, since the marks are in
        // g_store.
        AllocateSmallTables(EDITION_SENIOR_HIGH);
        vbar = new TableScrollBar(Qt::Vertical, &host);
        hbar = new TableScrollBar(Qt::Horizontal, &host);
        dc = SevenPixelContext();
    }

    // One fixed column, F = W = 8, as the subject-pair matrix sets it up, laid out in a width that
    // holds the given number of matrix columns' texts and a height that holds the given rows.
    void SetUpTable(int rows, int columns, int fitColumns, int fitRows, int fixed = 1) {
        // Some tests call this twice, so both scroll positions go back to 0 before Layout, which
        // would otherwise start from the old ones. The selection is not reset here.
        table.SetProp(3, fixed);
        table.SetHeader(Sjis("科目@"));
        table.SetProp(5, rows);
        table.SetProp(24, columns);
        table.SetProp(1, 10);
        table.SetProp(2, 20);
        table.SetProp(7, 0);
        table.SetProp(26, 0);
        table.SetProp(27, 8);
        table.SetProp(28, 8);
        table.SetProp(11, 1);
        // A fixed column takes 8 x 7 + 1 = 57 pixels, but a matrix column is counted at 56, its
        // text without the line. The layout must find room for the given number even so.
        const int width = fixed * 57 + VScrollBarWidth() + fitColumns * 56;
        const int height = 2 * 15 + HScrollBarHeight() + fitRows * 15;
        // The rectangle starts at the same left 20 and top 10 as properties 2 and 1; the expected
        // positions in the tests are built on these two numbers.
        table.Layout(*dc, {20, 10, 20 + width, 10 + height}, vbar, hbar);
    }

    // The maximum is the highest first row or column, not the number of them: 30 rows with 10 in
    // view give 20.
    int Range(TableScrollBar* bar) {
        int minimum = 0, maximum = 0;
        bar->GetScrollRange(&minimum, &maximum);
        return maximum;
    }

    // The host owns both bars as its Qt children, so they go with it and must not be deleted by
    // hand.
    QWidget host;
    TableScrollBar* vbar = nullptr;
    TableScrollBar* hbar = nullptr;
    std::unique_ptr<RecordingDrawContext> dc;
    CMatrixTable table;
};

TEST_F(MatrixTableTest, PropertiesKeepTheirLimits) {
    // Fifteen fixed columns are the limit, so 14 is the last index that takes a width. A write to
    // 15 is dropped and reads back as 0.
    table.SetProp(3, 20);
    EXPECT_EQ(table.GetProp(3), 15);
    table.SetProp(4, 12, 14);
    table.SetProp(4, 99, 15);
    EXPECT_EQ(table.GetProp(4, 14), 12);
    EXPECT_EQ(table.GetProp(4, 15), 0);
    table.SetProp(11, 0);
    table.SetProp(22, 1);
    EXPECT_EQ(table.selectionMode, 0);
    EXPECT_EQ(table.markMode, 1);
    EXPECT_EQ(table.GetProp(11), 0) << "written only";
    EXPECT_EQ(table.GetProp(22), 0);
    // A number that is no property here: the write changes nothing that can be read back.
    table.SetProp(12, 5);
    EXPECT_EQ(table.GetProp(12), 0);
}

TEST_F(MatrixTableTest, FirstMatrixColumnStartsRightAfterTheFixedColumns) {
    SetUpTable(30, 20, 6, 10, 2);
    EXPECT_EQ(table.charWidth, 7);
    EXPECT_EQ(table.lineHeight, 15);
    EXPECT_EQ(table.fixedWidthTotal, 2 * 57);
    EXPECT_EQ(table.ColumnX(0), 20 + 2 * 57 + 1);
    EXPECT_EQ(table.visibleMatrixColumns, 6);
    EXPECT_EQ(table.visibleRows, 10);
    EXPECT_EQ(table.tableHeight, 12 * 15);
    // The bars stand against the right edge and the bottom of the matrix.
    EXPECT_EQ(vbar->geometry(), QRect(20 + 114 + 6 * 57, 10 + 30, VScrollBarWidth(), 10 * 15 + 1));
    // Both bars go by 57 pixels a column, lines included, although the width was worked out with
    // 56. The bottom bar starts after the fixed columns, so it spans the part that scrolls.
    EXPECT_EQ(hbar->geometry(), QRect(20 + 114, 10 + 12 * 15, 6 * 57, HScrollBarHeight()));
    EXPECT_EQ(Range(vbar), 20);
    EXPECT_EQ(Range(hbar), 14);
}

TEST_F(MatrixTableTest, NarrowWindowStillShowsOneColumnAndFewColumnsShowExactlyThem) {
    // The width has no room for even one matrix column, yet one is shown, which keeps the visible
    // count from becoming 0.
    SetUpTable(5, 20, 0, 3);
    EXPECT_EQ(table.visibleMatrixColumns, 1);
    SetUpTable(5, 3, 10, 3);
    EXPECT_EQ(table.visibleMatrixColumns, 3);
    EXPECT_EQ(Range(hbar), 0);
    // Scrolled too far for the rows it has: the view comes back and the selection follows.
    table.SetProp(7, 8);
    table.SetProp(9, 9);
    // Room for 3 of the 5 rows makes 2 the highest first row, so 8 comes back to 2. The selected
    // row 9 does not exist and becomes the last one, 4.
    table.Layout(*dc, {20, 10, 400, 10 + 30 + HScrollBarHeight() + 3 * 15}, vbar, hbar);
    EXPECT_EQ(table.topRow, 2);
    EXPECT_EQ(table.selectedRow, 4);
    EXPECT_EQ(vbar->GetScrollPos(), 2);
}

TEST_F(MatrixTableTest, FixedColumnsStayWhileTheMatrixScrollsSideways) {
    SetUpTable(30, 20, 6, 10);
    // A page moves by five: here with six columns in view, and further down with ten rows in view.
    // The number of visible columns or rows is therefore not the step.
    EXPECT_EQ(table.OnHScroll(SB_PAGERIGHT, 0, hbar, hbar), 1);
    EXPECT_EQ(table.firstMatrixColumn, 5);
    EXPECT_EQ(table.selectedMatrixColumn, 5) << "the selection follows into view";
    EXPECT_EQ(hbar->GetScrollPos(), 5);
    // Without a selection mode no cell is drawn as selected. In mode 1 the cells of the selected
    // row have white ink, and the filter below would drop them along with the white copies of the
    // header texts.
    table.SetProp(11, -1);
    dc->calls.clear();
    table.DrawFixedHeaders(*dc);
    table.DrawRowHeader(*dc, 0, Sjis("国語"));
    table.DrawColumnHeader(*dc, 4, Sjis("数学"));  // scrolled out: nothing
    table.DrawColumnHeader(*dc, 5, Sjis("英語"));
    table.DrawCell(*dc, 4, 0, " 1");
    table.DrawCell(*dc, 5, 0, " 2");
    std::vector<std::pair<std::string, int>> texts;
    // Raised headers draw their text a second time in white. Skipping white leaves one entry for
    // each title or cell.
    for (const auto& call : dc->calls)
        if (call.op == "text" && call.color != RGB(255, 255, 255)) texts.emplace_back(Utf8(call.text), call.rect.left);
    ASSERT_EQ(texts.size(), 4u) << "title, row header, one column header, one cell";
    EXPECT_EQ(texts[0].first, "科目");
    EXPECT_EQ(texts[1].first, "国語");
    EXPECT_LT(texts[1].second, 20 + 57) << "the row header stays in the fixed column";
    EXPECT_EQ(texts[2].first, "英語");
    EXPECT_GE(texts[2].second, table.ColumnX(5));
    // The text is filled up with blanks to the eight characters of the column.
    EXPECT_EQ(texts[3].first, " 2      ");
    EXPECT_EQ(texts[3].second, 20 + 57 + 1 + 1) << "column 5 is drawn where column 0 was";

    table.SetProp(11, 1);
    // Pages stop at the last first column; lines move by one; the thumb moves view and selection.
    EXPECT_EQ(table.OnHScroll(SB_PAGERIGHT, 0, hbar, hbar), 1);
    EXPECT_EQ(table.OnHScroll(SB_PAGERIGHT, 0, hbar, hbar), 1);
    // From 5 two pages would reach 15, but 20 columns with 6 in view end at 14. The next page
    // cannot move and gives 0.
    EXPECT_EQ(table.firstMatrixColumn, 14);
    EXPECT_EQ(table.OnHScroll(SB_PAGERIGHT, 0, hbar, hbar), 0);
    // The last column is selected at the far right. After the line left the view holds columns 13
    // to 18, so 19 is out of it and the selection is pulled to 18.
    table.SetProp(8, 19);
    EXPECT_EQ(table.OnHScroll(SB_LINELEFT, 0, hbar, hbar), 1);
    EXPECT_EQ(table.firstMatrixColumn, 13);
    EXPECT_EQ(table.selectedMatrixColumn, 18) << "the last visible column after a move left";
    EXPECT_EQ(table.OnHScroll(SB_THUMBTRACK, 2, hbar, hbar), 1);
    EXPECT_EQ(table.firstMatrixColumn, 2);
    EXPECT_EQ(table.selectedMatrixColumn, 2);
    EXPECT_EQ(table.OnHScroll(SB_THUMBPOSITION, 7, hbar, hbar), 0);
    // The first bar is the one that reports, the second the one the table scrolls with. When they
    // differ, the report is not handled.
    EXPECT_EQ(table.OnHScroll(SB_LINERIGHT, 0, vbar, hbar), 0) << "a report of the other bar";
    EXPECT_EQ(table.OnVScroll(SB_PAGEDOWN, 0, vbar, vbar), 1);
    EXPECT_EQ(table.topRow, 5);
    EXPECT_EQ(table.firstMatrixColumn, 2) << "rows scroll alone";
}

TEST_F(MatrixTableTest, ArrowKeysMoveTheSelectionAndScrollOnlyToFollowIt) {
    SetUpTable(30, 8, 6, 10);
    // The tracker has to exist before the key events are sent. The table tells an arrow key from a
    // click on the bar by whether the key is down: the same line report then moves the selection
    // instead of the view.
    KeyStateTracker tracker;
    QWidget target;
    auto key = [&](QEvent::Type type, int k) {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Right);
    // Six of the eight columns are in view, so the selection can go from 0 to 5 before the view
    // has to follow. At the sixth step it does, one column at a time.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(table.OnHScroll(SB_LINERIGHT, 0, hbar, hbar), 1);
    EXPECT_EQ(table.selectedMatrixColumn, 5);
    EXPECT_EQ(table.firstMatrixColumn, 0) << "still in view";
    table.OnHScroll(SB_LINERIGHT, 0, hbar, hbar);
    EXPECT_EQ(table.selectedMatrixColumn, 6);
    EXPECT_EQ(table.firstMatrixColumn, 1);
    table.OnHScroll(SB_LINERIGHT, 0, hbar, hbar);
    EXPECT_EQ(table.selectedMatrixColumn, 7);
    EXPECT_EQ(table.OnHScroll(SB_LINERIGHT, 0, hbar, hbar), 0) << "not beyond the last column";
    // Released before the left key goes down, so that just one arrow key is held for the next
    // reports.
    key(QEvent::KeyRelease, Qt::Key_Right);
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(table.firstMatrixColumn, 2);
    // The view holds columns 2 to 7, so five steps back from 7 reach its left edge at 2 without
    // scrolling. The next two steps pull the view along to 0.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(table.OnHScroll(SB_LINELEFT, 0, hbar, hbar), 1);
    EXPECT_EQ(table.selectedMatrixColumn, 2);
    EXPECT_EQ(table.firstMatrixColumn, 2) << "still in view";
    table.OnHScroll(SB_LINELEFT, 0, hbar, hbar);
    table.OnHScroll(SB_LINELEFT, 0, hbar, hbar);
    EXPECT_EQ(table.selectedMatrixColumn, 0);
    EXPECT_EQ(table.firstMatrixColumn, 0) << "the view follows the selection back";
    EXPECT_EQ(table.OnHScroll(SB_LINELEFT, 0, hbar, hbar), 0) << "not below 0";
    key(QEvent::KeyRelease, Qt::Key_Left);
    // The up and down keys drive the rows; without a selection mode the report scrolls.
    key(QEvent::KeyPress, Qt::Key_Down);
    table.OnVScroll(SB_LINEDOWN, 0, vbar, vbar);
    EXPECT_EQ(table.selectedRow, 1);
    EXPECT_EQ(table.topRow, 0);
    // The down key is still held, so the change from moving the selection to scrolling comes from
    // the mode alone.
    table.SetProp(11, -1);
    table.OnVScroll(SB_LINEDOWN, 0, vbar, vbar);
    EXPECT_EQ(table.topRow, 1);
    key(QEvent::KeyRelease, Qt::Key_Down);
}

TEST_F(MatrixTableTest, HitTestSelectsRowAndColumnAndMissesTheRowHeaders) {
    SetUpTable(3, 20, 4, 6);
    // The first body row starts below the two header lines, at y = 40.
    const int body = 10 + 30;
    table.SetProp(9, 1);
    table.SetProp(8, 2);
    // A miss in a fixed column leaves both selections as they were, unlike the miss below the last
    // row further down.
    EXPECT_EQ(table.HitTest(20 + 30, body + 5), -1) << "a fixed column";
    EXPECT_EQ(table.selectedRow, 1);
    EXPECT_EQ(table.selectedMatrixColumn, 2);
    // The result is the row; the column is found in selectedMatrixColumn. Here 60 pixels into the
    // matrix is past the first 57, so column 1, and 18 pixels down is past the first 15, so row 1.
    EXPECT_EQ(table.HitTest(20 + 57 + 60, body + 15 + 3), 1);
    EXPECT_EQ(table.selectedMatrixColumn, 1);
    // An empty line below the last row misses, but its number becomes the selected row.
    EXPECT_EQ(table.HitTest(20 + 57 + 60, body + 4 * 15 + 3), -1);
    EXPECT_EQ(table.selectedRow, 4);
    // The pixel right of the last visible column's line still counts; the column found is 0.
    const int last = 20 + 57 + 4 * 57;
    EXPECT_EQ(table.HitTest(last, body + 3), 0);
    EXPECT_EQ(table.selectedMatrixColumn, 0);
    EXPECT_EQ(table.HitTest(last + 1, body + 3), -1);
    EXPECT_EQ(table.HitTest(20 + 57 + 3, 10 + 20), -1) << "the header";
}

TEST_F(MatrixTableTest, CellColoursFollowSelectionAndMarks) {
    SetUpTable(5, 4, 4, 5);
    // The second index is the row: this marks row 3, which two of the cases draw, once selected
    // and once not. The mark shows because property 22 is set below.
    g_store.g_workAreas[0][3] = 1;
    table.SetProp(22, 1);
    struct Case {
        int mode, selectedRow, selectedColumn, column, row;
        COLORREF fill, ink;
    };
    const COLORREF white = RGB(255, 255, 255), blue = RGB(0, 0, 255), black = RGB(0, 0, 0),
                   cyan = RGB(0, 255, 255), yellow = RGB(255, 255, 0);
    // In mode 1 the whole row counts as selected and the column is ignored. In mode 0 just the
    // cell at the selected row and column is blue and the rest of the row is cyan. A marked row
    // swaps its yellow and black when it is selected.
    const std::vector<Case> cases = {
        {1, 3, 0, 2, 3, black, yellow},  // selected row, marked
        {1, 2, 0, 1, 2, blue, white},    // selected row
        {0, 2, 1, 1, 2, blue, white},    // selected cell
        {0, 2, 1, 3, 2, cyan, black},    // the rest of the selected row in cell mode
        {0, 2, 1, 0, 3, yellow, black},  // marked
        {1, 2, 0, 0, 4, white, blue},    // plain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        table.SetProp(11, c.mode);
        table.SetProp(9, c.selectedRow);
        table.SetProp(8, c.selectedColumn);
        dc->calls.clear();
        table.DrawCell(*dc, c.column, c.row, "12345678");
        // One fill and one text in this order, as a fill drawn second would cover the text. The
        // fill starts 1 pixel inside the cell and is 56 x 14, so the grid lines around it stay.
        ASSERT_EQ(dc->calls.size(), 2u);
        EXPECT_EQ(dc->calls[0].op, "fill");
        EXPECT_EQ(dc->calls[0].color, c.fill);
        const int x = table.ColumnX(c.column), y = table.RowY(c.row);
        EXPECT_EQ(dc->calls[0].rect, (DrawRect{x + 1, y + 1, x + 57, y + 15}));
        EXPECT_EQ(dc->calls[1].color, c.ink);
    }
    dc->calls.clear();
    // Columns and rows count from 0, so with four columns and five rows, column 4 and row 5 are
    // the first ones outside.
    table.DrawCell(*dc, 4, 0, "x");
    table.DrawCell(*dc, 0, 5, "x");
    EXPECT_TRUE(dc->calls.empty()) << "outside the columns and rows shown";
}

TEST_F(MatrixTableTest, HeadersAreRaisedInButtonFaceOrFlatLightBlueAtTheJuniorHighLevel) {
    SetUpTable(5, 4, 4, 5);
    // A context with a given size, as here the pixels are read back and not just the calls. It
    // needs the 14-pixel font of its own to match the layout made with dc.
    RecordingDrawContext canvas(600, 200);
    LOGFONTA font;
    font.lfHeight = 14;
    canvas.SelectFont(font);
    table.DrawColumnHeader(canvas, 1, "AB");
    const int x = table.ColumnX(1) + 5, y = 10 + 5;
    EXPECT_EQ(canvas.Pixel(x, y), g_drawing.g_btnFaceColor);
    bool raised = false;
    // The white copy of the text is what makes a header look raised, so one white text call is
    // enough to tell the two styles apart.
    for (const auto& call : canvas.calls) raised |= call.op == "text" && call.color == RGB(255, 255, 255);
    EXPECT_TRUE(raised);
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    // Without this the white text of the first drawing would still be counted. The second header
    // is painted over the first at the same place, so the pixel read next shows the new colour.
    canvas.calls.clear();
    table.DrawColumnHeader(canvas, 1, "AB");
    // The high byte is blue and the low byte red, so this is red A4, green C8 and blue F0.
    EXPECT_EQ(canvas.Pixel(x, y), COLORREF(0xF0C8A4));
    raised = false;
    for (const auto& call : canvas.calls) raised |= call.op == "text" && call.color == RGB(255, 255, 255);
    EXPECT_FALSE(raised);
}

}  // namespace
