// The cell grid: sizes, cells and pens refused outside the grid, geometry and hit tests, the click
// and double-click notifications with the control id and column x 65536 + row, painting (lines,
// cells, multi-line blocks), and the selecting grid's highlight and redraws.
#include "ui/cell_grid.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "data/host/styled_line.h"
#include "platform/dialog_items.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(212, 208, 200);

using Notice = std::tuple<unsigned, int, int>;

// A grid that remembers the parts it painted again.
class RecordingGrid : public CSelectCellGrid {
public:
    // Rectangles in the order in which they were asked for. The tests clear the list after their
    // preparations and compare it whole.
    std::vector<DrawRect> redrawn;

protected:
    // The rectangle is noted and then passed on to the base class, so the grid still repaints as
    // it would without the recording.
    void RedrawRect(const DrawRect& rect) override {
        redrawn.push_back(rect);
        CSelectCellGrid::RedrawRect(rect);
    }
};

// 7 columns 20 wide and 8 rows 10 high.
void SetUp7x8(CCellGrid& grid) {
    // ASSERT_EQ returns from the function it stands in and needs a void one, so the grid is filled
    // in by reference instead of being returned.
    ASSERT_EQ(grid.SetSize(7, 8), 1);
    for (int j = 0; j < 7; ++j) grid.SetColumnWidth(j, 20);
    for (int i = 0; i < 8; ++i) grid.SetRowHeight(i, 10);
    // The widget is exactly as large as its cells, 7 x 20 by 8 x 10, so the client frame falls on
    // the outermost cells.
    grid.resize(140, 80);
}

// The event is delivered before this function returns. Whatever a test sees later, after
// processEvents, was posted by the grid. A release carries no held button, as Qt reports it.
void Mouse(QWidget& w, QEvent::Type type, int x, int y) {
    QMouseEvent event(type, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

class CellGridTest : public ::testing::Test {
protected:
    void SetUp() override { g_drawing.g_btnFaceColor = kFace; }
};

// A grid needs at least one row but may have no columns. SetSize(7, 0) fails on the rows and
// leaves the 2 columns alone, so the rows must be handled before the columns are touched.
TEST_F(CellGridTest, SizesAreTakenRowsFirst) {
    CCellGrid grid;
    ASSERT_EQ(grid.SetSize(2, 2), 1);
    EXPECT_EQ(grid.SetSize(7, 0), 0);
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.SetSize(0, 3), 1);
    EXPECT_EQ(grid.ColumnCount(), 0);
    EXPECT_EQ(grid.RowCount(), 3);
    // Three rows without columns hold no cells, so even (0, 0) is refused.
    EXPECT_EQ(grid.SetCellText(0, 0, "x"), 0);
    EXPECT_EQ(grid.SetColumnCount(-1), 0);
    EXPECT_EQ(grid.SetRowCount(0), 0);
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST_F(CellGridTest, RowsAddedAfterTheColumnsHaveTheirCells) {
    CCellGrid grid;
    grid.SetSize(3, 2);
    // New rows must receive a cell for each of the three existing columns, with the default
    // colours. Otherwise the text at column 2, row 3 would have no place.
    ASSERT_EQ(grid.SetRowCount(4), 1);
    EXPECT_EQ(grid.SetCellText(2, 3, "z"), 1);
    EXPECT_EQ(grid.GetCellText(2, 3), "z");
    COLORREF c = 0;
    // The first argument chooses the colour, and 1 is the background. The colour comes back
    // through the pointer, while the return value tells whether the cell exists.
    EXPECT_EQ(grid.GetCellColor(1, 2, 3, &c), 1);
    EXPECT_EQ(c, kWhite);
}

// With 3 columns and 2 rows the valid indexes are 0..2 and 0..1. Cell functions take the column
// first and the row second.
TEST_F(CellGridTest, OperationsOutsideTheGridChangeNothing) {
    CCellGrid grid;
    grid.SetSize(3, 2);
    // The row exists, but a height of 0 is refused.
    EXPECT_EQ(grid.SetRowHeight(0, 0), 0);
    EXPECT_EQ(grid.SetRowHeight(2, 10), 0);
    EXPECT_EQ(grid.SetRowHeight(1, 10), 1);
    EXPECT_EQ(grid.SetColumnWidth(3, 10), 0);
    EXPECT_EQ(grid.SetColumnWidth(-1, 10), 0);
    EXPECT_EQ(grid.SetCellText(3, 0, "x"), 0);
    // The colour kinds are 0 and 1; 2 is refused although the cell is a valid one.
    EXPECT_EQ(grid.SetCellColor(2, 0, 0, kBlack), 0);
    EXPECT_EQ(grid.SetCellColor(0, 0, 2, kBlack), 0);
    EXPECT_EQ(grid.SetCellFormat(0, -1, DT_LEFT), 0);
    // The first argument is the kind of line, 0 for columns and 1 for rows, and the second its
    // index. Here the kind is wrong, in the next call the column.
    EXPECT_EQ(grid.SetLinePen(2, 0, GridPenRec{}), 0);
    EXPECT_EQ(grid.SetLinePen(0, 3, GridPenRec{}), 0);
    EXPECT_EQ(grid.SetLinePen(1, 1, GridPenRec{}), 1);
    EXPECT_EQ(grid.RedrawCell(0, 2), 0);
    EXPECT_EQ(grid.RedrawRow(5), 0);
    COLORREF c = 0;
    EXPECT_EQ(grid.SetCellColor(0, 1, 1, RGB(1, 2, 3)), 1);
    EXPECT_EQ(grid.GetCellColor(0, 1, 1, &c), 1);
    EXPECT_EQ(c, RGB(1, 2, 3));
    EXPECT_EQ(grid.GetCellColor(3, 1, 1, &c), 0);
}

TEST_F(CellGridTest, PensStartInTheButtonFaceColour) {
    // The pen takes the face colour when it is constructed, so it has to be made after SetUp has
    // set the global.
    const GridPenRec pen;
    EXPECT_EQ(pen.style, PS_SOLID);
    EXPECT_EQ(pen.width, 1);
    EXPECT_EQ(pen.color, kFace);
}

TEST_F(CellGridTest, CellRectsAndHitTests) {
    CCellGrid grid;
    SetUp7x8(grid);
    grid.SetColumnWidth(1, 30);
    DrawRect r;
    ASSERT_EQ(grid.GetCellRect(2, 3, &r), 1);
    // Columns of 20 and 30 pixels come before column 2, so it starts at 50. The right and bottom
    // edges are excluded.
    EXPECT_EQ(r, (DrawRect{50, 30, 70, 40}));
    struct Case {
        // Column and row are found independently: a point that misses on one axis gets -1 there
        // and keeps the index found on the other. It is a hit when both are found.
        int x, y, column, row, hit;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1},
        {19, 9, 0, 0, 1},   // the last pixel of a column belongs to it
        {20, 10, 1, 1, 1},
        {49, 79, 1, 7, 1},
        {50, 80, 2, -1, 0},  // below the last row
        {150, 5, -1, 0, 0},  // right of the last column
        {-1, 5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The 99 lets a result that was not written show up, also for points outside.
        int column = 99, row = 99;
        EXPECT_EQ(grid.HitTest(c.x, c.y, &column, &row), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(CellGridTest, ClickPostsTheControlIdAndColumnTimes65536PlusRow) {
    CCellGrid grid;
    SetUp7x8(grid);
    SetDlgCtrlID(&grid, 1100);
    std::vector<Notice> notices;
    QObject::connect(&grid, &CCellGrid::cellGridNotify,
                     [&](unsigned message, int id, int cell) { notices.emplace_back(message, id, cell); });
    // x 79 is the last pixel of column 3 and y 55 lies in row 5, so the cell is 3 x 65536 + 5 =
    // 0x00030005.
    Mouse(grid, QEvent::MouseButtonPress, 3 * 20 + 19, 55);
    Mouse(grid, QEvent::MouseButtonRelease, 3 * 20 + 19, 55);
    // Posted: the owner hears of it once the grid's own handling has ended.
    EXPECT_TRUE(notices.empty());
    QApplication::processEvents();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], Notice(WM_CELLGRID_CLICK, 1100, 0x00030005));
    // The numbers themselves are pinned, so a change to either constant shows up here.
    EXPECT_EQ(WM_CELLGRID_CLICK, 4024u);
    EXPECT_EQ(WM_CELLGRID_DBLCLK, 4025u);
}

// The events come in the order Qt sends them for a double click: press, release, double click,
// release. The first press gives the click and the third event the double click; neither release
// adds a notice.
TEST_F(CellGridTest, DoubleClickFirstDeliversTheClickOfItsFirstPress) {
    CCellGrid grid;
    SetUp7x8(grid);
    SetDlgCtrlID(&grid, 1100);
    std::vector<Notice> notices;
    QObject::connect(&grid, &CCellGrid::cellGridNotify,
                     [&](unsigned message, int id, int cell) { notices.emplace_back(message, id, cell); });
    Mouse(grid, QEvent::MouseButtonPress, 5, 15);
    Mouse(grid, QEvent::MouseButtonRelease, 5, 15);
    Mouse(grid, QEvent::MouseButtonDblClick, 5, 15);
    Mouse(grid, QEvent::MouseButtonRelease, 5, 15);
    QApplication::processEvents();
    // Column 0 and row 1 give 0 x 65536 + 1 = 1.
    const std::vector<Notice> expected{{WM_CELLGRID_CLICK, 1100, 1}, {WM_CELLGRID_DBLCLK, 1100, 1}};
    EXPECT_EQ(notices, expected);
}

TEST_F(CellGridTest, ClickOutsideTheCellsPostsNothing) {
    CCellGrid grid;
    SetUp7x8(grid);
    // The widget is made larger than its cells, so the points below lie inside it but right of the
    // last column, below the last row, or both.
    grid.resize(200, 120);
    std::vector<Notice> notices;
    QObject::connect(&grid, &CCellGrid::cellGridNotify,
                     [&](unsigned message, int id, int cell) { notices.emplace_back(message, id, cell); });
    Mouse(grid, QEvent::MouseButtonPress, 150, 5);
    Mouse(grid, QEvent::MouseButtonPress, 5, 85);
    Mouse(grid, QEvent::MouseButtonDblClick, 190, 110);
    QApplication::processEvents();
    EXPECT_TRUE(notices.empty());
}

TEST_F(CellGridTest, PaintDrawsLinesCellsAndAFrame) {
    CCellGrid grid;
    SetUp7x8(grid);
    grid.SetLinePen(0, 1, GridPenRec(PS_SOLID, 1, kBlack));
    grid.SetLinePen(1, 2, GridPenRec(PS_SOLID, 1, RGB(255, 0, 0)));
    grid.SetCellColor(1, 1, 1, RGB(0, 255, 0));
    // The surface starts in a colour used nowhere else in the test, so a pixel the grid fails to
    // paint cannot pass by chance.
    RecordingDrawContext dc(140, 80, RGB(1, 1, 1));
    grid.Paint(dc);
    // Column 1's line at x 39 from y 1 to 78, row 2's line at y 29 from x 1 to 138.
    EXPECT_EQ(dc.Pixel(39, 5), kBlack);
    // The line stops at y 78 because y 79 belongs to the frame.
    EXPECT_EQ(dc.Pixel(39, 78), kBlack);
    EXPECT_EQ(dc.Pixel(5, 29), RGB(255, 0, 0));
    // Column 0 was given no pen, so its line at x 19 has the default face colour.
    EXPECT_EQ(dc.Pixel(19, 5), kFace);
    // Cell (1, 1) is filled but its right and bottom edge, which carry the lines.
    EXPECT_EQ(dc.Pixel(20, 10), RGB(0, 255, 0));
    // The last filled pixel of cell (1, 1): the cell spans 20..39 by 10..19, and x 39 and y 19 are
    // left to the lines.
    EXPECT_EQ(dc.Pixel(38, 18), RGB(0, 255, 0));
    EXPECT_EQ(dc.Pixel(25, 19), kFace);
    // The black frame round the client area.
    EXPECT_EQ(dc.Pixel(0, 0), kBlack);
    EXPECT_EQ(dc.Pixel(139, 40), kBlack);
    EXPECT_EQ(dc.Pixel(70, 79), kBlack);
}

TEST_F(CellGridTest, TextOfTwoLinesIsCentredAsABlock) {
    CCellGrid grid;
    grid.SetSize(1, 1);
    grid.SetColumnWidth(0, 60);
    grid.SetRowHeight(0, 40);
    grid.resize(60, 40);
    grid.SetControlFont(MakeLogFont("X", 12));
    grid.SetCellText(0, 0, "AB\nC");
    // DT_VCENTER works only together with DT_SINGLELINE, so for text of several lines the grid has
    // to work out the vertical position itself.
    grid.SetCellFormat(0, 0, DT_CENTER | DT_VCENTER);
    RecordingDrawContext dc;
    grid.Paint(dc);
    std::vector<RecordingDrawContext::Call> drawn, texts;
    for (const auto& c : dc.calls) {
        if (c.op == "drawtext") drawn.push_back(c);
        if (c.op == "text") texts.push_back(c);
    }
    // Both lines go down in a single drawtext call. The two text calls are the lines it was split
    // into.
    ASSERT_EQ(drawn.size(), 1u);
    // Cell (0, 0, 59, 39), two lines of 12: the block from (39 - 24) / 2 to (39 + 24) / 2.
    EXPECT_EQ(drawn[0].rect, (DrawRect{0, 7, 59, 31}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect.top, 7);
    EXPECT_EQ(texts[1].rect.top, 19);
    // Each line is centred by its own width: "AB" at (59 - 12) / 2 = 23 and "C" at (59 - 6) / 2 =
    // 26.
    EXPECT_EQ(texts[0].rect.left, (59 - 12) / 2);
    EXPECT_EQ(texts[1].rect.left, (59 - 6) / 2);

    // A single-line cell is centred in the cell by the format.
    grid.SetCellFormat(0, 0, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    grid.SetCellText(0, 0, "AB");
    RecordingDrawContext single;
    grid.Paint(single);
    int singles = 0;
    for (const auto& c : single.calls) {
        if (c.op != "text") continue;
        ++singles;
        EXPECT_EQ(c.rect.top, (39 - 12) / 2);
    }
    // The count makes sure that the check in the loop has run, and for one line only.
    EXPECT_EQ(singles, 1);
}

// ---- The selecting grid ----

class SelectGridTest : public CellGridTest {
protected:
    void SetUp() override {
        CellGridTest::SetUp();
        SetUp7x8(grid);
        // Colours 2 and 3 are text and background of the highlight, 4 and 5 those of the marked
        // cell, and 6 is the header's background. The backgrounds all differ, so a pixel tells
        // which pair was used.
        grid.SetHighlightColor(2, kBlack);
        grid.SetHighlightColor(3, RGB(0, 255, 255));
        grid.SetHighlightColor(4, kWhite);
        grid.SetHighlightColor(5, RGB(0, 0, 255));
        grid.SetHighlightColor(6, RGB(9, 9, 9));
    }
    RecordingGrid grid;
};

TEST_F(SelectGridTest, HeaderRowCannotBeSelected) {
    EXPECT_EQ(grid.Select(4, 0), 0);
    int column = 0, row = 0;
    // GetSelection succeeds even when nothing is selected and then reports -1 for both.
    EXPECT_EQ(grid.GetSelection(&column, &row), 1);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(grid.redrawn.empty());
    // The valid indexes are 2 to 6, so 7 and 1 are just outside on either side.
    EXPECT_EQ(grid.SetHighlightColor(7, kBlack), 0);
    EXPECT_EQ(grid.SetHighlightColor(1, kBlack), 0);
}

// Mode 2 highlights the column of the selection. Cell (2, 3) covers x 40..59 and y 30..39, so x 45
// is read at several heights to tell the cell, its column and its header apart.
TEST_F(SelectGridTest, ColumnHighlightWithTheSelectedCellMarked) {
    grid.SetHighlightMode(2);
    grid.SetMarkSelected(1);
    grid.Select(2, 3);
    RecordingDrawContext dc(140, 80);
    grid.Paint(dc);
    EXPECT_EQ(dc.Pixel(45, 35), RGB(0, 0, 255)) << "the selected cell in colours 4 and 5";
    EXPECT_EQ(dc.Pixel(45, 15), RGB(0, 255, 255)) << "the rest of its column in colours 2 and 3";
    EXPECT_EQ(dc.Pixel(45, 75), RGB(0, 255, 255));
    EXPECT_EQ(dc.Pixel(45, 5), RGB(9, 9, 9)) << "its header keeps the header colour";
    EXPECT_EQ(dc.Pixel(25, 35), kWhite) << "another column";
    // The cells keep their own colours.
    COLORREF back = 0;
    // The highlight is applied while painting. If it were written into the cells, their own
    // colours would be lost once the selection moved on.
    grid.GetCellColor(1, 2, 3, &back);
    EXPECT_EQ(back, kWhite);
}

// Mode 1 highlights the row, mode 3 the selected cell alone. The selection survives the change of
// mode, so Select is not called again.
TEST_F(SelectGridTest, RowAndCellHighlights) {
    grid.SetHighlightMode(1);
    grid.Select(2, 3);
    RecordingDrawContext rows(140, 80);
    grid.Paint(rows);
    EXPECT_EQ(rows.Pixel(5, 35), RGB(0, 255, 255));
    EXPECT_EQ(rows.Pixel(45, 35), RGB(0, 255, 255)) << "not marked: the row's colours";
    EXPECT_EQ(rows.Pixel(45, 45), kWhite);

    grid.SetHighlightMode(3);
    RecordingDrawContext cell(140, 80);
    grid.Paint(cell);
    EXPECT_EQ(cell.Pixel(45, 35), RGB(0, 255, 255));
    EXPECT_EQ(cell.Pixel(5, 35), kWhite);
}

// White on the left and top and dark on the right and bottom makes the cell look raised. At y 0
// the plain grid has its black frame; here the header's white edge must be what is seen.
TEST_F(SelectGridTest, HeaderCellsAreRaised) {
    RecordingDrawContext dc(140, 80, RGB(1, 1, 1));
    grid.Paint(dc);
    // Column 1 of the header: left 20, right 39, bottom 9.
    EXPECT_EQ(dc.Pixel(20, 5), kWhite);
    EXPECT_EQ(dc.Pixel(30, 0), kWhite);
    EXPECT_EQ(dc.Pixel(39, 5), kDarkShadowColor);
    EXPECT_EQ(dc.Pixel(30, 9), kDarkShadowColor);
}

TEST_F(SelectGridTest, SelectRedrawsTheNewAndThenTheOldColumn) {
    grid.SetHighlightMode(2);
    grid.Select(2, 1);
    grid.redrawn.clear();
    grid.Select(4, 1);
    // Column 4 comes first, then column 2. Both rectangles start at y 10, since the header row
    // does not change with the selection.
    const std::vector<DrawRect> columns{{80, 10, 100, 80}, {40, 10, 60, 80}};
    EXPECT_EQ(grid.redrawn, columns);
    // The same selection again redraws nothing; another row of the same column neither.
    grid.redrawn.clear();
    grid.Select(4, 1);
    // In column mode without a marked cell, moving from row 1 to row 5 changes no pixel, so
    // nothing is redrawn.
    grid.Select(4, 5);
    EXPECT_TRUE(grid.redrawn.empty());
}

TEST_F(SelectGridTest, SelectRedrawsRowsOrCellsByMode) {
    grid.SetHighlightMode(1);
    grid.Select(2, 1);
    grid.redrawn.clear();
    grid.Select(2, 3);
    // In row mode the rectangles span the full width of 140, again the new row before the old one.
    const std::vector<DrawRect> rows{{0, 30, 140, 40}, {0, 10, 140, 20}};
    EXPECT_EQ(grid.redrawn, rows);

    grid.SetHighlightMode(2);
    grid.SetMarkSelected(1);
    // Cleared after the mode and the mark are set, so that the list holds nothing but what the
    // next Select asks for.
    grid.redrawn.clear();
    grid.Select(2, 4);   // same column: the marked cell moves
    // The column keeps its highlight, so it is enough to redraw the newly marked cell and the one
    // that loses the mark.
    const std::vector<DrawRect> cells{{40, 40, 60, 50}, {40, 30, 60, 40}};
    EXPECT_EQ(grid.redrawn, cells);

    grid.SetHighlightMode(0);
    grid.SetMarkSelected(0);
    grid.redrawn.clear();
    // With no highlight and no mark the selection is invisible, so there is nothing to redraw.
    grid.Select(5, 5);
    EXPECT_TRUE(grid.redrawn.empty());
}

// No events are processed between Select and the reading of the image, so Select itself must paint
// into the backing picture and may not leave that to a later paint event.
TEST_F(SelectGridTest, SelectPaintsTheHighlightIntoThePicture) {
    grid.SetHighlightMode(2);
    grid.show();
    grid.Redraw();
    QApplication::processEvents();
    grid.Select(3, 2);
    const QImage& image = grid.BackingImage();
    // (65, 25) lies in column 3, row 2 and has the highlight background. (25, 25) in column 1
    // keeps the default white.
    EXPECT_EQ(image.pixelColor(65, 25), QColor(0, 255, 255));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(255, 255, 255));
}
}  // namespace
