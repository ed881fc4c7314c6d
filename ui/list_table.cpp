/*
 * Draws a scrolling table with a two-line header, and keeps its scroll position, selection and row
 * marks. A host sets columns, widths, header and row count first, because the layout step derives
 * cell size, visible rows, table size and scroll range from them, and painting, scrolling and
 * hit-testing all rely on those results. On a paint the frame goes first and the cells follow,
 * each cell choosing its colours from the selection and its row mark. Scrolling and clicks only
 * change the top row and the selection; the host then redraws. Marks live in shared work areas of
 * the global store, so tables that select the same area see the same marks.
 */
#include "ui/list_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QStyle>

#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/sjis_fit.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Must not exceed the number of areas in g_store.g_workAreas, since MarkEntry indexes them with no
// check of its own.
constexpr int kWorkAreaCount = 15;
// Page moves of the scroll bar are five rows, whatever the number of lines shown.
constexpr int kPageRows = 5;
// Fixed cells of small dialogs.
constexpr int kFixedCharWidth = 6;
constexpr int kFixedLineHeight = 13;

// The cast matters where char is signed: a lead byte such as 0x83 would otherwise arrive as a
// negative number.
bool IsSjisLead(char b) { return IsSjisLeadByte(static_cast<unsigned char>(b)); }
}  // namespace

// Falls back to 16 pixels when the application has no style to ask.
int VScrollBarWidth() {
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

// The format must consume exactly one int. Output beyond 31 characters is cut by snprintf, not
// written past the buffer.
std::string FormatNumber(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The buffer is blanked before the lookup, so bytes the lookup does not write stay blank. The
// first byte of the code decides the length returned: 20 bytes for a subject, 10 for every other
// kind.
std::string CodeNameText(const char* code) {
    char name[20];
    std::memset(name, ' ', sizeof name);
    LookupCodeName(code, name);
    return std::string(name, code[0] == CODE_KIND_SUBJECT ? 20 : 10);
}

// COLORREF values are ordered blue, green, red, so 0xFF0000 is blue and 0x00FFFF is yellow. The
// grid colour is copied here once, so g_drawing must be filled before a table is constructed; the
// header, in contrast, reads the button colour at each paint.
CListTable::CListTable() {
    colors[LIST_COLOR_GRID] = g_drawing.g_btnFaceColor;
    colors[LIST_COLOR_BACK] = 0xFFFFFF;
    colors[LIST_COLOR_SPARE1] = 0x000000;
    colors[LIST_COLOR_TEXT] = 0xFF0000;
    colors[LIST_COLOR_SPARE2] = 0xFF0000;
    colors[LIST_COLOR_SPARE3] = 0xFFFFFF;
    colors[LIST_COLOR_CURSOR_BACK] = 0xFFFF00;
    colors[LIST_COLOR_CURSOR_TEXT] = 0x000000;
    colors[LIST_COLOR_MARK_BACK] = 0x00FFFF;
    colors[LIST_COLOR_MARK_TEXT] = 0x000000;
    colors[LIST_COLOR_ALERT1] = 0x0000FF;
    colors[LIST_COLOR_ALERT2] = 0xFF00FF;
    colors[LIST_COLOR_ALERT3] = 0x00FF00;
    colors[LIST_COLOR_ALERT4] = 0xFFFF00;
}

// ---- Properties ----

int CListTable::SetProp(int number, int value, int index) {
    switch (number) {
        case 1: top = value; break;
        case 2: left = value; break;
        // The clamp keeps every later loop over columnCount inside the fixed arrays of widths and
        // header cells.
        case 3: columnCount = std::clamp(value, 0, kListTableMaxColumns); break;
        case 4:
            if (index >= 0 && index < kListTableMaxColumns) columnWidths[std::size_t(index)] = value;
            break;
        // Row count, top row and selected row are stored unchecked; LayoutWith or
        // UpdateScrollRange has to run afterwards to bring them into agreement.
        case 5: rowCount = value; break;
        case 7: topRow = value; break;
        case 9: selectedRow = value; break;
        case 10: padding = value; break;
        case 11: selectionMode = value; break;
        case 22: markMode = value; break;
        // The value passed is ignored: this flag can be switched on here but not off.
        case 24: flag24 = 1; break;
        default: break;
    }
    return 0;
}

// Numbers 6, 8 and 25 can be read but not set through SetProp, while 11 and 22 can be set but not
// read. An unknown number gives 0, which can't be told from a real 0.
int CListTable::GetProp(int number, int index) const {
    switch (number) {
        case 1: return top;
        case 2: return left;
        case 3: return columnCount;
        case 4: return index >= 0 && index < kListTableMaxColumns ? columnWidths[std::size_t(index)] : 0;
        case 5: return rowCount;
        case 6: return visibleRows;
        case 7: return topRow;
        case 8: return selectedColumn;
        case 9: return selectedRow;
        case 10: return padding;
        case 24: return flag24;
        case 25: return lastHeaderHit;
        default: return 0;
    }
}

// The colour numbers are ones that SetProp ignores, so both share one numbering. The remaining
// colours keep their constructor values as far as this setter goes.
int CListTable::SetColor(int number, COLORREF color) {
    switch (number) {
        case 12: colors[LIST_COLOR_GRID] = color; break;
        case 13: colors[LIST_COLOR_BACK] = color; break;
        case 19: colors[LIST_COLOR_MARK_BACK] = color; break;
        case 20: colors[LIST_COLOR_MARK_TEXT] = color; break;
        case 21: colors[LIST_COLOR_TEXT] = color; break;
        default: break;
    }
    return 0;
}

COLORREF CListTable::GetColor(int number) const {
    switch (number) {
        case 12: return colors[LIST_COLOR_GRID];
        case 13: return colors[LIST_COLOR_BACK];
        case 19: return colors[LIST_COLOR_MARK_BACK];
        case 20: return colors[LIST_COLOR_MARK_TEXT];
        case 21: return colors[LIST_COLOR_TEXT];
        default: return 0;
    }
}

// The header is one string with the column titles separated by "@". Text beyond
// kListTableHeaderBytes is dropped, and the length kept here, not a terminator, tells
// DrawFrameWith where to stop.
int CListTable::SetHeader(std::string_view sjis) {
    header_.fill('\0');
    headerLength_ = int(SjisFitLength(sjis, kListTableHeaderBytes));
    std::memcpy(header_.data(), sjis.data(), std::size_t(headerLength_));
    return 0;
}

// A number outside 0 to 14 is ignored and the previous area stays selected.
int CListTable::SelectMarkArray(int n) {
    if (n >= 0 && n < kWorkAreaCount) markArea_ = n;
    return 0;
}

// ---- Geometry ----

int CListTable::ColumnSpan(int column) const {
    // Text width plus padding on both sides plus one pixel for the grid line. A width of 4 with
    // 6-pixel characters and padding 2 gives 24 + 4 + 1 = 29.
    if (column < 0 || column >= kListTableMaxColumns) return 0;
    return columnWidths[std::size_t(column)] * charWidth + 2 * padding + 1;
}

int CListTable::ColumnX(int column) const {
    int x = left;
    for (int i = 0; i < column && i < kListTableMaxColumns; ++i) x += ColumnSpan(i);
    return x;
}

// The 2 skips the header lines. With top 0, line height 14 and top row 5, row 7 starts at (7 - 5 +
// 2) * 14 = 56. A row above the view gets a position in or above the header, which is why the
// drawing methods test IsRowVisible first.
int CListTable::RowY(int row) const { return top + (row - topRow + 2) * lineHeight; }

bool CListTable::IsRowVisible(int row) const { return row >= topRow && row < topRow + visibleRows; }

// Starts one pixel in from the left and top, so that filling a cell leaves the grid lines there
// standing.
DrawRect CListTable::CellFillRect(int column, int row) const {
    const int x = ColumnX(column);
    const int y = RowY(row);
    return {x + 1, y + 1, x + ColumnSpan(column), y + lineHeight};
}

// ---- Layout ----

int CListTable::Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    // The extra pixel per line makes room for the grid line, as cell fill and text start one pixel
    // below RowY.
    return LayoutWith(rect, bar, tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading + 1, VScrollBarWidth());
}

int CListTable::LayoutFixed(IDrawContext&, const DrawRect& rect, TableScrollBar* bar) {
    return LayoutWith(rect, bar, kFixedCharWidth, kFixedLineHeight, VScrollBarWidth());
}

// Only the height of the rectangle is used; the position comes from top and left. A height of 200
// with lines of 14 gives (200 - 28) / 14 = 12 visible rows and a table height of 14 * 14 = 196.
int CListTable::LayoutWith(const DrawRect& rect, TableScrollBar* bar, int c, int l, int barWidth) {
    charWidth = c;
    // At least 1, because the next line divides by it.
    lineHeight = std::max(l, 1);
    visibleRows = std::max((rect.bottom - rect.top - 2 * lineHeight) / lineHeight, 1);
    tableWidth = 0;
    for (int i = 0; i < columnCount; ++i) tableWidth += ColumnSpan(i);
    tableHeight = (visibleRows + 2) * lineHeight;
    const int lastTop = std::max(rowCount - visibleRows, 0);
    // Avoids blank lines at the end while rows are hidden above: with 20 rows, 12 visible and top
    // row 10, only 10 would show, so the top row becomes 8.
    if (rowCount - topRow < visibleRows) topRow = lastTop;
    // The selection is pulled into the view here; the view doesn't move to the selection.
    if (selectedRow < topRow) selectedRow = topRow;
    if (selectedRow > topRow + visibleRows - 1) selectedRow = topRow + visibleRows - 1;
    if (bar) {
        // The bar stands beside the body only, below the two header lines, and its range is the
        // set of possible top rows.
        bar->setGeometry(left + tableWidth, top + 2 * lineHeight, barWidth, visibleRows * lineHeight + 1);
        bar->SetScrollRange(0, lastTop);
        bar->SetScrollPos(topRow);
    }
    return 0;
}

// For a changed row count without a new layout: sizes stay, only positions are corrected. Going
// from 30 rows to 15 with 12 visible moves top row 18 to 3 and selected row 25 to 14. With no rows
// the selection becomes -1.
int CListTable::UpdateScrollRange(TableScrollBar* bar) {
    if (selectedRow + 1 > rowCount) selectedRow = rowCount - 1;
    const int lastTop = std::max(rowCount - visibleRows, 0);
    if (topRow + visibleRows >= rowCount) topRow = lastTop;
    if (!bar) return 0;
    bar->SetScrollRange(0, lastTop);
    return bar->SetScrollPos(topRow);
}

// ---- Frame ----

void CListTable::DrawFrame(IDrawContext& dc) { DrawFrameWith(dc, false); }

void CListTable::DrawFrameFixed(IDrawContext& dc) { DrawFrameWith(dc, true); }

void CListTable::DrawFrameWith(IDrawContext& dc, bool fixed) {
    const bool junior = g_settings.g_edition == EDITION_JUNIOR_HIGH;
    const int bodyTop = top + 2 * lineHeight;
    const int bottom = top + tableHeight;

    // The titles in column order, each up to its "@"; the second byte of a double-byte character
    // never ends a title.
    int pos = 0;
    for (int i = 0; i < columnCount; ++i) {
        const int start = pos;
        while (pos < headerLength_ && header_[std::size_t(pos)] != '@')
            pos += IsSjisLead(header_[std::size_t(pos)]) && pos + 1 < headerLength_ ? 2 : 1;
        const std::string_view title(header_.data() + start, std::size_t(pos - start));
        // Steps over the "@". Once the header text is used up, the remaining columns get empty
        // titles.
        if (pos < headerLength_) ++pos;

        CLabelBox& cell = headerCells_[std::size_t(i)];
        const int x = ColumnX(i);
        cell.SetRect(x + 1, top, x + ColumnSpan(i) - 1, bodyTop);
        cell.SetAttr(CLabelBox::kTextEffect, !junior && headerStyle == 1 ? 1 : 0);
        cell.SetColor(CLabelBox::kBackColor, junior ? kListHeaderJuniorColor : g_drawing.g_btnFaceColor);
        cell.SetText(SjisFit(title, kListTableTitleBytes));
        if (fixed)
            cell.DrawFixed(dc);
        else
            cell.Draw(dc);
    }

    // The previous pen is kept and selected again at the end, so the caller's context is unchanged
    // in that respect.
    const PenSpec previous = dc.SelectPen(PenSpec{PS_SOLID, 1, colors[LIST_COLOR_GRID]});
    for (int i = 0; i < columnCount; ++i) {
        const int x = ColumnX(i);
        dc.MoveTo(x, bodyTop);
        dc.LineTo(x, bottom);
    }
    for (int k = 3; k <= visibleRows + 1; ++k) {
        dc.MoveTo(left, top + k * lineHeight);
        dc.LineTo(left + tableWidth, top + k * lineHeight);
    }
    // The black outline comes after the grid because its left edge runs over the first column's
    // grid line.
    dc.SelectPen(PenSpec{PS_SOLID, 1, kBlack});
    dc.MoveTo(left, bodyTop);
    dc.LineTo(left, bottom);
    dc.MoveTo(left + tableWidth, bodyTop);
    dc.LineTo(left + tableWidth, bottom);
    // One pixel further, so that the bottom edge closes the corner under the right edge.
    dc.MoveTo(left, bottom);
    dc.LineTo(left + tableWidth + 1, bottom);
    dc.SelectPen(previous);
}

// ---- Cells ----

bool CListTable::IsSelectedCell(int column, int row) const {
    if (row != selectedRow) return false;
    return selectionMode == LIST_SELECT_ROW || (selectionMode == LIST_SELECT_CELL && column == selectedColumn);
}

// True for the other cells of the selected row when single cells are selected, so the row stays
// recognisable around the selected cell.
bool CListTable::IsRowCursorCell(int column, int row) const {
    return selectionMode == LIST_SELECT_CELL && row == selectedRow && column != selectedColumn;
}

void CListTable::PaintCell(IDrawContext& dc, int column, int row, std::string_view text, COLORREF fill,
                           COLORREF textColor) {
    dc.SetBkMode(TRANSPARENT);
    // Filled before the width test, so a column of width 0 still gets its background though no
    // text. The transparent mode keeps the text from painting over this fill.
    dc.FillSolidRect(CellFillRect(column, row), fill);
    const int width = std::clamp(columnWidths[std::size_t(column)], 0, kListTableCellBytes);
    if (width <= 0) return;
    // The text as wide as the column: a short one padded with blanks, a long one cut without
    // splitting a character (a cut character becomes a blank).
    char padded[kListTableCellBytes];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, text.data(), std::min(text.size(), std::size_t(width)));
    char cut[kListTableCellBytes];
    CopySjisText(cut, padded, width);
    dc.SetTextColor(textColor);
    dc.TextOut(ColumnX(column) + padding + 1, RowY(row) + 1, std::string_view(cut, std::size_t(width)));
}

// Painters may call this for every row, as rows out of view are skipped. Selection wins over the
// row cursor, and that over a mark. A selected cell swaps the text and background colours of its
// normal or marked state, so a mark can still be seen under the selection.
void CListTable::DrawCell(IDrawContext& dc, int column, int row, std::string_view text) {
    if (topRow < 0) topRow = 0;
    if (!IsRowVisible(row) || column < 0 || column >= columnCount) return;
    const bool marked = GetRowMark(row) == 1;
    COLORREF fill = colors[LIST_COLOR_BACK];
    COLORREF textColor = colors[LIST_COLOR_TEXT];
    if (IsSelectedCell(column, row)) {
        fill = marked ? colors[LIST_COLOR_MARK_TEXT] : colors[LIST_COLOR_TEXT];
        textColor = marked ? colors[LIST_COLOR_MARK_BACK] : colors[LIST_COLOR_BACK];
    } else if (IsRowCursorCell(column, row)) {
        fill = colors[LIST_COLOR_CURSOR_BACK];
        textColor = colors[LIST_COLOR_CURSOR_TEXT];
    } else if (marked) {
        fill = colors[LIST_COLOR_MARK_BACK];
        textColor = colors[LIST_COLOR_MARK_TEXT];
    }
    PaintCell(dc, column, row, text, fill, textColor);
}

// A nonzero plain falls back to the ordinary cell. Otherwise alert colours replace the normal ones
// and row marks are not consulted.
void CListTable::DrawCellAlert(IDrawContext& dc, int column, int row, std::string_view text, int plain) {
    if (plain) {
        DrawCell(dc, column, row, text);
        return;
    }
    if (topRow < 0) topRow = 0;
    if (!IsRowVisible(row) || column < 0 || column >= columnCount) return;
    if (IsSelectedCell(column, row))
        PaintCell(dc, column, row, text, colors[LIST_COLOR_TEXT], colors[LIST_COLOR_ALERT2]);
    else if (IsRowCursorCell(column, row))
        PaintCell(dc, column, row, text, colors[LIST_COLOR_CURSOR_BACK], colors[LIST_COLOR_MARK_BACK]);
    else
        PaintCell(dc, column, row, text, colors[LIST_COLOR_BACK], colors[LIST_COLOR_ALERT1]);
}

// Wipes the lines below the last row, where no DrawCell call would paint over earlier contents.
// There are none when the rows fill the view.
void CListTable::ClearEmptyRows(IDrawContext& dc) {
    if (rowCount >= visibleRows) return;
    for (int row = std::max(rowCount, 0); row < visibleRows; ++row) {
        if (!IsRowVisible(row)) continue;
        for (int column = 0; column < columnCount; ++column)
            dc.FillSolidRect(CellFillRect(column, row), colors[LIST_COLOR_BACK]);
    }
}

// ---- Scrolling and hit-testing ----

int CListTable::OnVScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own) {
    // Hosts can pass on each scroll message they get; one from another table's bar is answered
    // with 0, meaning no redraw.
    if (reported != own || !own) return 0;
    const int oldTop = topRow;
    const int oldSelected = selectedRow;
    int minimum = 0, maximum = 0;
    own->GetScrollRange(&minimum, &maximum);

    // The keyboard state is tested before the scroll code, so while an arrow key is held the code
    // is ignored and the selection moves by one row.
    if (GetAsyncKeyState(VK_UP) < 0 && selectionMode != LIST_SELECT_NONE) {
        // The arrow keys move the selection; the view scrolls only to keep it in sight.
        selectedRow = std::max(selectedRow - 1, 0);
        if (selectedRow < topRow) --topRow;
    } else if (GetAsyncKeyState(VK_DOWN) < 0 && selectionMode != LIST_SELECT_NONE) {
        selectedRow = std::min(selectedRow + 1, rowCount - 1);
        if (selectedRow > topRow + visibleRows - 1) ++topRow;
    } else {
        bool up = false;
        switch (code) {
            case SB_LINEUP: topRow -= 1; up = true; break;
            case SB_PAGEUP: topRow -= kPageRows; up = true; break;
            case SB_LINEDOWN: topRow += 1; break;
            case SB_PAGEDOWN: topRow += kPageRows; break;
            case SB_THUMBTRACK:
                // Dragging carries the selection along as the top line, unlike the line and page
                // moves.
                topRow = thumbPosition;
                selectedRow = thumbPosition;
                break;
            default: return 0;
        }
        if (code != SB_THUMBTRACK) {
            // The limits are those last given to the bar by the layout or UpdateScrollRange. With
            // 30 rows, 10 visible and row 3 selected, a page down from the top gives top row 5,
            // and the selection moves to 5 to stay in view.
            topRow = std::clamp(topRow, minimum, std::max(minimum, maximum));
            // The selection stays in view, but never on a line below the last row.
            if (!IsRowVisible(selectedRow))
                selectedRow = std::min(up ? topRow + visibleRows - 1 : topRow, rowCount - 1);
        }
    }
    if (topRow == oldTop && selectedRow == oldSelected) return 0;
    own->SetScrollPos(topRow);
    return 1;
}

// Returns the row under the point, or -1 for a miss, which leaves the selection untouched. A hit
// also selects the row and column, so a caller that needs the old selection must save it first.
int CListTable::HitTest(int x, int y) {
    const int bodyTop = top + 2 * lineHeight;
    if (x < left || x >= left + tableWidth || y < bodyTop || y >= top + tableHeight || lineHeight <= 0) return -1;
    const int row = (y - bodyTop) / lineHeight + topRow;
    // A line without a row is a miss, so that no caller is handed a row that does not exist.
    if (row >= rowCount || row < 0) return -1;
    // Column 0 stands if no span contains x, which can happen when widths were changed after the
    // layout.
    selectedColumn = 0;
    for (int i = 0; i < columnCount; ++i) {
        const int cx = ColumnX(i);
        if (cx <= x && x < cx + ColumnSpan(i)) {
            selectedColumn = i;
            break;
        }
    }
    selectedRow = row;
    return row;
}

// ---- Marks ----

int* CListTable::MarkEntry(int row) const {
    std::vector<int>& area = g_store.g_workAreas[std::size_t(markArea_)];
    if (row < 0 || std::size_t(row) >= area.size()) return nullptr;
    return &area[std::size_t(row)];
}

// Returns 1 even when nothing is stored, either because marking is off or because the area is too
// short; the area is never enlarged here.
int CListTable::SetRowMark(int row, int value) {
    if (markMode != 1) return 1;
    if (int* entry = MarkEntry(row)) *entry = value;
    return 1;
}

// With marking off every row counts as unmarked, whatever the area holds.
int CListTable::GetRowMark(int row) const {
    if (markMode != 1) return 0;
    const int* entry = MarkEntry(row);
    return entry ? *entry : 0;
}

// Neither checks the row nor scrolls to it; the next layout pulls a row outside the view back in.
int CListTable::SetSelectedRow(int row) {
    selectedRow = row;
    return 0;
}
