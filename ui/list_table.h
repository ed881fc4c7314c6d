#pragma once
// The drawn list table that screens and dialogs embed: up to 40 columns, each a fixed number of
// characters wide, under a two-line header, with as many body lines as fit into the space its host
// grants. It is not a window. The host owns it and the vertical scroll bar beside it, lays it out,
// paints it inside its own paint, passes the bar's reports and its mouse clicks to it, and repaints
// when a call says so; the table never sends anything itself.
//
// The base draws the frame, the header and single cells and knows nothing of the rows: a painter
// (ui/list_painters.h, ui/master_list_painters.h) sets the columns up and draws every row through
// DrawCell. Cell texts are Shift-JIS bytes.
//
// Geometry, with w(i) the width of column i in characters, c the character width, p the padding
// and L the line height: column i spans w(i) x c + 2p + 1 pixels and its left grid line is at
// x(i) = left + the spans of the columns before it; the header takes y from top to top + 2L; body
// line k (k = row - top row) has its upper grid line at top + (k + 2) x L; the table is
// (visible rows + 2) x L high.
#include <array>
#include <string>
#include <string_view>

#include "data/host/draw_context.h"
#include "ui/drawn_controls.h"

class TableScrollBar;

inline constexpr int kListTableMaxColumns = 40;
// The header text: the column titles, each ended by "@", "&" starting a title's second line.
inline constexpr int kListTableHeaderBytes = 199;
inline constexpr int kListTableTitleBytes = 29;
// Cell texts are cut to their column's width, and a column holds at most this many bytes.
inline constexpr int kListTableCellBytes = 99;
// Junior-high header cells are light blue and flat.
inline constexpr COLORREF kListHeaderJuniorColor = 0xF0C8A4;

// Entries of the colour table; the numbers of SetColor and GetColor are given where they exist.
enum ListColor : int {
    LIST_COLOR_GRID = 0,         // 12: inner column and row lines
    LIST_COLOR_BACK = 1,         // 13: cell background, text of the selected cell
    LIST_COLOR_SPARE1 = 2,
    LIST_COLOR_TEXT = 3,         // 21: cell text, background of the selected cell
    LIST_COLOR_SPARE2 = 4,
    LIST_COLOR_SPARE3 = 5,
    LIST_COLOR_CURSOR_BACK = 6,  // other cells of the selected row in cell mode
    LIST_COLOR_CURSOR_TEXT = 7,
    LIST_COLOR_MARK_BACK = 8,    // 19: marked rows
    LIST_COLOR_MARK_TEXT = 9,    // 20
    LIST_COLOR_ALERT1 = 10,      // red
    LIST_COLOR_ALERT2 = 11,      // magenta
    LIST_COLOR_ALERT3 = 12,      // green
    LIST_COLOR_ALERT4 = 13,      // cyan
    LIST_COLOR_COUNT = 14,
};

// Selection modes.
inline constexpr int LIST_SELECT_ROW = 1;
inline constexpr int LIST_SELECT_CELL = 0;
inline constexpr int LIST_SELECT_NONE = -1;

class CListTable {
public:
    // The numbers of SetColor and GetColor.
    enum Colour : int {
        kGridColor = 12, kBackColor = 13, kMarkBackColor = 19, kMarkTextColor = 20, kTextColor = 21
    };

    CListTable();

    // Properties by number: 1 top, 2 left, 3 column count (at most 40), 4 width of column index in
    // characters (an index of 40 or more is ignored), 5 row count, 7 top row, 9 selected row,
    // 10 padding, 11 selection mode, 22 mark mode, 24 flag 24 (set to 1 whatever the value).
    // Other numbers are ignored. Returns 0.
    int SetProp(int number, int value, int index = 0);
    // 1 to 10 as above plus 6 visible rows and 8 selected column; 24 flag 24; 25 the last header
    // hit. Every other number (11 and 22 included) reads 0.
    int GetProp(int number, int index = 0) const;
    // Colours 12 grid, 13 background, 19 marked background, 20 marked text, 21 text; other numbers
    // are ignored (GetColor gives 0 for them). SetColor returns 0.
    int SetColor(int number, COLORREF color);
    COLORREF GetColor(int number) const;
    // Replaces the header text (cut Shift-JIS-safe at 199 bytes). Returns 0.
    int SetHeader(std::string_view sjis);
    // Row marks are kept in work area n of g_store.g_workAreas (0 until chosen), shared with every
    // table and dialog on the same area. A number outside 0 to 14 is ignored. Returns 0.
    int SelectMarkArray(int n);

    // Measures the selected font and lays the table out in the host's rectangle: the visible
    // rows (at least 1), the table's size, the scroll bar against the right edge of the body with
    // its range and position, and the top and selected rows brought into the range. A null bar is
    // left out. Returns 0.
    int Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // The same with fixed 6 x 13 pixel cells, for small dialogs.
    int LayoutFixed(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar);
    // After the host changed the row count: the selected row and the top row are brought into the
    // rows, the bar's range and position set. What setting the position returns (its previous
    // position); 0 without a bar.
    int UpdateScrollRange(TableScrollBar* bar);

    // The header cells and the grid.
    void DrawFrame(IDrawContext& dc);
    // The same with the header titles drawn in the fixed 6 x 12 character metrics.
    void DrawFrameFixed(IDrawContext& dc);
    // Fills one body cell and writes its text, cut to the column's width on a character boundary;
    // nothing when the row is not on a visible line or the column is not one of the table's.
    void DrawCell(IDrawContext& dc, int column, int row, std::string_view text);
    // The same in the alert colours (red text, magenta when selected) without marks; with the plain
    // flag set, DrawCell.
    void DrawCellAlert(IDrawContext& dc, int column, int row, std::string_view text, int plain);
    // Fills the visible lines below the last row with the background colour.
    void ClearEmptyRows(IDrawContext& dc);

    // A report of a vertical scroll bar: with the up or down arrow key held (and a selection
    // mode) the selection moves by one row and the view follows it; otherwise the scroll code
    // moves the view (lines by 1, pages by 5, the thumb while it is dragged) and the selection is
    // kept in view. 1 when the host must redraw the rows, 0 when nothing changed, the code is
    // ignored or the report came from another bar.
    int OnVScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own);
    // The data row under a point of the body, which becomes the selected row (and its column the
    // selected column); -1 outside the body or below the last row.
    int HitTest(int x, int y);
    // In mark mode stores the value as the row's mark (nothing for a row outside the mark array).
    // Returns 1.
    int SetRowMark(int row, int value);
    // The row's mark; 0 when mark mode is off or the row lies outside the mark array.
    int GetRowMark(int row) const;
    int SetSelectedRow(int row);

    // Left grid line of a column and the pixels it spans.
    int ColumnX(int column) const;
    int ColumnSpan(int column) const;
    // y of the upper grid line of a data row's line (the row need not be visible).
    int RowY(int row) const;
    // True when the row is on one of the visible lines.
    bool IsRowVisible(int row) const;
    // The header cell of a column, as the last frame drew it.
    const CLabelBox& HeaderCell(int column) const { return headerCells_[std::size_t(column)]; }
    // The header text.
    std::string_view HeaderText() const { return std::string_view(header_.data(), std::size_t(headerLength_)); }

    int top = 0;
    int left = 0;
    int columnCount = 0;
    // Never below 1, so that a table laid out in too small a space still has a line to show.
    int visibleRows = 1;
    int rowCount = 0;
    int topRow = 0;
    int selectedRow = 0;
    int selectedColumn = 0;
    int headerStyle = 1;
    int padding = 0;
    int selectionMode = LIST_SELECT_ROW;
    int markMode = 0;
    int tableWidth = 0;
    int tableHeight = 0;
    int charWidth = 0;
    int lineHeight = 0;
    std::array<int, kListTableMaxColumns> columnWidths{};
    int flag24 = 0;
    int lastHeaderHit = 0;
    int filterFlag = 0;
    std::array<COLORREF, LIST_COLOR_COUNT> colors{};

protected:
    // The rectangle a cell's fill covers: inside its grid lines.
    DrawRect CellFillRect(int column, int row) const;
    // A cell in given colours: the fill, then the text cut to the column's width (Shift-JIS-safe).
    void PaintCell(IDrawContext& dc, int column, int row, std::string_view text, COLORREF fill, COLORREF textColor);
    // The base's selection rule: the whole selected row in row mode, the selected cell in cell mode.
    bool IsSelectedCell(int column, int row) const;
    // Cell mode, the selected row, another column.
    bool IsRowCursorCell(int column, int row) const;

private:
    int LayoutWith(const DrawRect& rect, TableScrollBar* bar, int c, int l, int barWidth);
    void DrawFrameWith(IDrawContext& dc, bool fixed);
    // The row's entry of the mark array; null when there is none.
    int* MarkEntry(int row) const;

    std::array<char, kListTableHeaderBytes + 1> header_{};
    int headerLength_ = 0;
    int markArea_ = 0;
    std::array<CLabelBox, kListTableMaxColumns> headerCells_;
};

// Width of the system's vertical scroll bar, in pixels.
int VScrollBarWidth();

// Texts of the list painters' cells: a number in a printf format, and the dictionary name of a
// code (10 bytes; 20 for a subject name), blanks when the code has none.
std::string FormatNumber(const char* format, int value);
std::string CodeNameText(const char* code);
