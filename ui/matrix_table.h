#pragma once
// The drawn matrix table: up to 15 fixed columns at the left that name the rows, and a matrix of
// equal-width columns to their right that scrolls sideways under a horizontal scroll bar while the
// rows scroll under a vertical one. Each matrix column has its own header cell and each row its
// row-header cells. Like the list table it is not a window: the host owns it and both bars, lays
// it out, paints it cell by cell, passes the bars' reports to it and hit-tests its clicks with it.
//
// Geometry, with c the character width, L the line height, p the padding, W the matrix column
// width and F the fixed column width (both in characters):
// - fixed span = F x c + 2p + 1; fixed width total = fixed columns x fixed span;
// - matrix span = W x c + 2p + 1; visible matrix column k (k = column - first matrix column) has
//   its left grid line at X(k) = left + fixed width total + 1 + k x matrix span;
// - the header takes y from top to top + 2L; visible row k (k = row - top row) has its upper grid
//   line at Y(k) = top + (k + 2) x L; the table is (visible rows + 2) x L high.
#include <array>
#include <string_view>

#include "data/host/draw_context.h"
#include "ui/drawn_controls.h"

class TableScrollBar;

inline constexpr int kMatrixMaxFixedColumns = 15;
inline constexpr int kMatrixHeaderBytes = 100;
// A matrix cell shows at most this many bytes.
inline constexpr int kMatrixCellBytes = 99;

// Scroll codes of a horizontal bar, with the values of their vertical counterparts.
enum HorizontalScrollCode : int {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
};

class CMatrixTable {
public:
    CMatrixTable();

    // Properties by number: 1 top, 2 left, 3 fixed columns (at most 15), 4 width of fixed column
    // index (0 to 14; kept only), 5 row count, 7 top row, 8 selected matrix column, 9 selected
    // row, 10 padding, 11 selection mode, 22 mark mode, 24 matrix columns, 26 first matrix column,
    // 27 matrix column width, 28 fixed column width (both in characters). Other numbers are
    // ignored. Returns 0.
    int SetProp(int number, int value, int index = 0);
    // The same numbers (11 and 22 read 0) plus 6 visible rows and 25 visible matrix columns; 0 for
    // numbers it does not know.
    int GetProp(int number, int index = 0) const;
    // Clears the header text and copies the titles of the fixed columns in, each ended by "@" (at
    // most 99 bytes, cut on a character boundary). Returns 0.
    int SetHeader(std::string_view sjis);

    // Measures the selected font and lays the table and both bars out in the host's rectangle:
    // the visible rows and matrix columns (at least 1, at most the matrix columns), the table's
    // height, each bar against its edge of the matrix with its range and position, and the scroll
    // positions and the selection brought into range. A null bar is left out. Returns 0.
    int Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* vbar, TableScrollBar* hbar);

    // The title cells of the fixed columns.
    void DrawFixedHeaders(IDrawContext& dc);
    // The header cell of a matrix column, when it is visible.
    void DrawColumnHeader(IDrawContext& dc, int column, std::string_view text);
    // The row-header cells of a row, when it is visible.
    void DrawRowHeader(IDrawContext& dc, int row, std::string_view text);
    // One matrix cell in the colours of its selection and mark: the fill inside its grid lines and
    // the first W bytes of the text; nothing when the row or the column is not visible.
    void DrawCell(IDrawContext& dc, int column, int row, std::string_view text);

    // A report of the vertical (horizontal) bar: with the up or down (left or right) arrow key held
    // and a selection mode, the selected row (matrix column) moves by one and the view follows it;
    // otherwise lines move the view by 1, pages by 5 and the thumb while it is dragged. 1 when the
    // host must redraw the cells; 0 when nothing changed, the code is ignored or the report came
    // from another bar.
    int OnVScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own);
    int OnHScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own);
    // Selects and returns the row under a point of the matrix (its column becomes the selected
    // matrix column); -1 on the row headers, right of the matrix, outside the body or on a line
    // below the last row (whose number still becomes the selected row).
    int HitTest(int x, int y);

    int FixedSpan() const { return fixedColumnWidth * charWidth + 2 * padding + 1; }
    int MatrixSpan() const { return matrixColumnWidth * charWidth + 2 * padding + 1; }
    // X(k) of a matrix column and Y(k) of a row (they need not be visible).
    int ColumnX(int column) const;
    int RowY(int row) const;
    bool IsRowVisible(int row) const;
    bool IsColumnVisible(int column) const;

    int top = 0;
    int left = 0;
    int fixedColumns = 0;
    int visibleRows = 0;
    int rowCount = 0;
    int topRow = 0;
    int visibleMatrixColumns = 0;
    int matrixColumns = 0;
    int firstMatrixColumn = 0;
    int selectedRow = 0;
    int selectedMatrixColumn = 0;
    int headerStyle = 1;
    int padding = 0;
    int selectionMode = 1;  // 1 whole row, 0 single cell, -1 none
    int markMode = 0;
    int fixedWidthTotal = 0;
    int tableHeight = 0;
    int charWidth = 0;
    int lineHeight = 0;
    std::array<int, kMatrixMaxFixedColumns> fixedColumnWidths{};
    int matrixColumnWidth = 0;
    int fixedColumnWidth = 0;
    // The marks of the rows live in work area 0 of g_store.g_workAreas.
    int markArea = 0;

    COLORREF backColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 255);
    COLORREF cursorBackColor = RGB(0, 255, 255);
    COLORREF cursorTextColor = RGB(0, 0, 0);
    COLORREF markBackColor = RGB(255, 255, 0);
    COLORREF markTextColor = RGB(0, 0, 0);

private:
    // Gives a header cell the header colours of the school level.
    void StyleHeader(CLabelBox& cell) const;
    bool IsMarked(int row) const;

    std::array<char, kMatrixHeaderBytes> header_{};
    std::array<CLabelBox, kMatrixMaxFixedColumns + 1> fixedHeaders_;
    CLabelBox columnHeader_;
    CLabelBox rowHeader_;
};

// Height of the system's horizontal scroll bar, in pixels.
int HScrollBarHeight();
