/*
 * Lays out, scrolls, paints and hit-tests a table with fixed columns on the left and a
 * sideways-scrolling band of equally wide matrix columns under a two-line header. The host sets
 * numbered properties, then calls Layout, which turns them and the font's metrics into the visible
 * counts and pixel sizes that the drawing and hit-test methods read. Both scroll handlers share
 * one routine that works on a row or column axis and changes the first shown and selected entries
 * in place. Painting goes cell by cell, and matrix cells, column headers and row headers outside
 * the view are skipped.
 */
#include "ui/matrix_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QApplication>
#include <QStyle>

#include "data/host/styled_line.h"
#include "data/sjis_fit.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"
#include "ui/list_table.h"

namespace {
// Page moves are five rows or columns, whatever the number shown.
constexpr int kPageStep = 5;
// A COLORREF holds blue in the high byte, so this is red 164, green 200, blue 240, a light blue.
constexpr COLORREF kJuniorHeaderColor = 0xF0C8A4;

// One axis of the table (the rows, or the matrix columns) as the scroll reports move it: the first
// one shown, the selected one, how many are shown and how many there are.
struct ScrollAxis {
    // References to the table's own members: the struct is passed by value, yet writes through
    // these two change the table.
    int& first;
    int& selected;
    int visible;
    int count;
};

// Returns 1 only when the first shown or the selected entry changed. A held arrow key takes
// precedence over the scroll code, unless selectionMode is -1, in which case only the code counts.
// A report from another bar, or a null bar, changes nothing.
int Scroll(ScrollAxis axis, int code, int thumbPosition, bool backKey, bool forwardKey, int selectionMode,
           TableScrollBar* reported, TableScrollBar* own) {
    if (reported != own || !own) return 0;
    const int oldFirst = axis.first;
    const int oldSelected = axis.selected;
    int minimum = 0, maximum = 0;
    own->GetScrollRange(&minimum, &maximum);

    if (backKey && selectionMode != -1) {
        // An arrow key held moves the selection; the view follows it by one.
        axis.selected = std::max(axis.selected - 1, 0);
        // One step is enough when the selection was in view: it can have left the view by one
        // entry at most.
        if (axis.selected < axis.first) --axis.first;
    } else if (forwardKey && selectionMode != -1) {
        // The outer max matters for an empty axis, where count - 1 is -1 and the selection has to
        // stay at 0.
        axis.selected = std::max(std::min(axis.selected + 1, axis.count - 1), 0);
        if (axis.selected > axis.first + axis.visible - 1) ++axis.first;
    } else {
        bool back = false;
        switch (code) {
            case SB_LINEUP: axis.first -= 1; back = true; break;
            case SB_PAGEUP: axis.first -= kPageStep; back = true; break;
            case SB_LINEDOWN: axis.first += 1; break;
            case SB_PAGEDOWN: axis.first += kPageStep; break;
            case SB_THUMBTRACK:
                // Dragging the thumb takes its position as it comes and puts the selection on the
                // first shown entry, so the clamping below is passed over.
                axis.first = thumbPosition;
                axis.selected = thumbPosition;
                break;
            default: return 0;
        }
        if (code != SB_THUMBTRACK) {
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires.
            axis.first = std::clamp(axis.first, minimum, std::max(minimum, maximum));
            // A selection that scrolled out of view goes to the edge it left by. With 8 entries
            // shown from 10 and 17 selected, a line up shows 9 to 16 and selects 16.
            if (axis.selected < axis.first || axis.selected >= axis.first + axis.visible)
                axis.selected = back ? axis.first + axis.visible - 1 : axis.first;
        }
    }
    if (axis.first == oldFirst && axis.selected == oldSelected) return 0;
    own->SetScrollPos(axis.first);
    return 1;
}

// Brings the first shown and the selected entry of an axis into range and sets the bar's range
// and position.
void ClampAxis(ScrollAxis axis, TableScrollBar* bar) {
    // The highest first entry that still fills the view, or 0 when everything fits. With 20
    // entries, 8 visible and a first entry of 15, only 5 would remain, so the first becomes 12.
    const int last = std::max(axis.count - axis.visible, 0);
    if (axis.count - axis.first < axis.visible) axis.first = last;
    if (axis.selected < axis.first) axis.selected = axis.first;
    if (axis.selected > axis.first + axis.visible - 1) axis.selected = axis.first + axis.visible - 1;
    if (!bar) return;
    bar->SetScrollRange(0, last);
    bar->SetScrollPos(axis.first);
}
}  // namespace

// Asks the current Qt style for the scroll bar thickness and falls back to 16 pixels when there is
// no style.
int HScrollBarHeight() {
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

CMatrixTable::CMatrixTable() = default;

// Stores a property by its number and always returns 0; unknown numbers are ignored. Numbers 6 and
// 25 can't be set because Layout computes them. Visible counts and pixel sizes follow a change
// only at the next Layout.
int CMatrixTable::SetProp(int number, int value, int index) {
    switch (number) {
        case 1: top = value; break;
        case 2: left = value; break;
        case 3: fixedColumns = std::clamp(value, 0, kMatrixMaxFixedColumns); break;
        case 4:
            if (index >= 0 && index < kMatrixMaxFixedColumns) fixedColumnWidths[std::size_t(index)] = value;
            break;
        case 5: rowCount = value; break;
        case 7: topRow = value; break;
        case 8: selectedMatrixColumn = value; break;
        case 9: selectedRow = value; break;
        case 10: padding = value; break;
        case 11: selectionMode = value; break;
        case 22: markMode = value; break;
        case 24: matrixColumns = value; break;
        case 26: firstMatrixColumn = value; break;
        // Cell texts are cut in a buffer of 99 bytes.
        case 27: matrixColumnWidth = std::clamp(value, 0, kMatrixCellBytes); break;
        case 28: fixedColumnWidth = value; break;
        default: break;
    }
    return 0;
}

// Numbers 6 and 25 give the visible counts from the last Layout. Numbers without a case here,
// among them the settable 11 and 22, read as 0.
int CMatrixTable::GetProp(int number, int index) const {
    switch (number) {
        case 1: return top;
        case 2: return left;
        case 3: return fixedColumns;
        case 4: return index >= 0 && index < kMatrixMaxFixedColumns ? fixedColumnWidths[std::size_t(index)] : 0;
        case 5: return rowCount;
        case 6: return visibleRows;
        case 7: return topRow;
        case 8: return selectedMatrixColumn;
        case 9: return selectedRow;
        case 10: return padding;
        case 24: return matrixColumns;
        case 25: return visibleMatrixColumns;
        case 26: return firstMatrixColumn;
        case 27: return matrixColumnWidth;
        case 28: return fixedColumnWidth;
        default: return 0;
    }
}

int CMatrixTable::SetHeader(std::string_view sjis) {
    // Clears what a longer earlier header left behind, since DrawFixedHeaders reads titles up to a
    // zero byte.
    header_.fill('\0');
    const std::size_t n = SjisFitLength(sjis, kMatrixHeaderBytes - 1);
    std::memcpy(header_.data(), sjis.data(), n);
    return 0;
}

// Takes only the size from the rectangle; the position comes from the top and left properties.
// Visible counts have to be known before the axes are clamped and the bars placed. Either bar may
// be null, and its axis is still brought into range.
int CMatrixTable::Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* vbar, TableScrollBar* hbar) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    charWidth = tm.tmAveCharWidth;
    // At least 1, because the height is a divisor below and in HitTest.
    lineHeight = std::max(tm.tmHeight + tm.tmExternalLeading + 1, 1);
    const int hHeight = HScrollBarHeight();
    const int vWidth = VScrollBarWidth();
    // Two header lines and the horizontal bar come off the height first. A height of 300 with
    // lines of 20 and a bar of 16 leaves 244, so 12 rows.
    visibleRows = std::max((rect.bottom - rect.top - 2 * lineHeight - hHeight) / lineHeight, 1);
    fixedWidthTotal = fixedColumns * FixedSpan();
    // A column's share of the width is its text alone, without padding and line.
    const int columnText = std::max(matrixColumnWidth * charWidth, 1);
    visibleMatrixColumns = std::max((rect.right - rect.left - fixedWidthTotal - vWidth) / columnText, 1);
    // Unlike the rows, the columns shown never exceed those that exist, so the band ends at the
    // last column and the vertical bar stands right beside it.
    visibleMatrixColumns = std::min(visibleMatrixColumns, matrixColumns);
    tableHeight = (visibleRows + 2) * lineHeight;

    if (vbar)
        vbar->setGeometry(left + fixedWidthTotal + visibleMatrixColumns * MatrixSpan(), top + 2 * lineHeight, vWidth,
                          visibleRows * lineHeight + 1);
    ClampAxis({topRow, selectedRow, visibleRows, rowCount}, vbar);
    if (hbar)
        hbar->setGeometry(left + fixedWidthTotal, top + (visibleRows + 2) * lineHeight,
                          visibleMatrixColumns * MatrixSpan(), hHeight);
    ClampAxis({firstMatrixColumn, selectedMatrixColumn, visibleMatrixColumns, matrixColumns}, hbar);
    return 0;
}

// Valid for columns in view only; callers test visibility first. The extra pixel steps past the
// line at the band's left edge.
int CMatrixTable::ColumnX(int column) const {
    return left + fixedWidthTotal + 1 + (column - firstMatrixColumn) * MatrixSpan();
}

// The 2 stands for the header lines. With top 0, lines of 20 and topRow 5, row 7 starts at (7 - 5
// + 2) * 20 = 80.
int CMatrixTable::RowY(int row) const { return top + (row - topRow + 2) * lineHeight; }

bool CMatrixTable::IsRowVisible(int row) const { return topRow <= row && row < topRow + visibleRows; }

bool CMatrixTable::IsColumnVisible(int column) const {
    return firstMatrixColumn <= column && column < firstMatrixColumn + visibleMatrixColumns;
}

// A row is marked when its entry in the chosen work area equals 1. Rows beyond the end of that
// area count as unmarked, so it may be shorter than the table.
bool CMatrixTable::IsMarked(int row) const {
    if (markMode != 1 || row < 0) return false;
    const std::vector<int>& marks = g_store.g_workAreas[std::size_t(markArea)];
    return std::size_t(row) < marks.size() && marks[std::size_t(row)] == 1;
}

// Shared by all three header painters and applied before each draw, so a changed edition or
// headerStyle shows at the next repaint. The junior-high edition uses its own colour and no text
// effect.
void CMatrixTable::StyleHeader(CLabelBox& cell) const {
    const bool junior = g_settings.g_edition == EDITION_JUNIOR_HIGH;
    cell.SetColor(CLabelBox::kBackColor, junior ? kJuniorHeaderColor : g_drawing.g_btnFaceColor);
    cell.SetAttr(CLabelBox::kTextEffect, !junior && headerStyle == 1 ? 1 : 0);
}

// Splits the header text at "@" and gives each fixed column one title. When the titles run out,
// the position stays on the zero byte and the remaining columns get empty ones.
void CMatrixTable::DrawFixedHeaders(IDrawContext& dc) {
    const int span = FixedSpan();
    std::size_t pos = 0;
    for (int i = 0; i < fixedColumns; ++i) {
        // The titles up to each "@", byte by byte.
        const std::size_t start = pos;
        while (pos < header_.size() && header_[pos] != '\0' && header_[pos] != '@') ++pos;
        const std::string_view title(header_.data() + start, pos - start);
        if (pos < header_.size() && header_[pos] == '@') ++pos;
        CLabelBox& cell = fixedHeaders_[std::size_t(i)];
        const int x = left + 1 + i * span;
        cell.SetRect(x, top, x + span - 1, top + 2 * lineHeight);
        StyleHeader(cell);
        cell.SetText(title);
        cell.Draw(dc);
    }
}

// One label box serves all matrix columns, so rectangle, style and text are set anew before each
// draw. Columns out of view are skipped, so the host may pass any column.
void CMatrixTable::DrawColumnHeader(IDrawContext& dc, int column, std::string_view text) {
    if (firstMatrixColumn < 0) firstMatrixColumn = 0;
    if (!IsColumnVisible(column)) return;
    const int x = ColumnX(column);
    columnHeader_.SetRect(x, top, x + MatrixSpan() - 1, top + 2 * lineHeight);
    StyleHeader(columnHeader_);
    columnHeader_.SetText(text);
    columnHeader_.Draw(dc);
}

void CMatrixTable::DrawRowHeader(IDrawContext& dc, int row, std::string_view text) {
    // A negative first row would shift every position RowY computes, so it is raised before the
    // visibility test.
    if (topRow < 0) topRow = 0;
    if (!IsRowVisible(row)) return;
    const int y = RowY(row) + 1;
    const int span = FixedSpan();
    for (int i = 0; i < fixedColumns; ++i) {
        const int x = left + 1 + i * span;
        rowHeader_.SetRect(x, y, x + span - 1, y + lineHeight - 1);
        StyleHeader(rowHeader_);
        rowHeader_.SetText(text);
        rowHeader_.Draw(dc);
    }
}

void CMatrixTable::DrawCell(IDrawContext& dc, int column, int row, std::string_view text) {
    if (topRow < 0) topRow = 0;
    if (firstMatrixColumn < 0) firstMatrixColumn = 0;
    if (!IsRowVisible(row) || !IsColumnVisible(column)) return;
    const bool marked = IsMarked(row);
    // Mode 1 selects the whole row and mode 0 a single cell; in any other mode no cell is drawn as
    // selected.
    const bool selected = (selectionMode == 1 && row == selectedRow) ||
                          (selectionMode == 0 && row == selectedRow && column == selectedMatrixColumn);
    COLORREF fill = backColor, ink = textColor;
    if (selected) {
        // Selection swaps text and background colours, using the mark's pair on a marked row so
        // that the mark still shows.
        fill = marked ? markTextColor : textColor;
        ink = marked ? markBackColor : backColor;
    } else if (selectionMode == 0 && row == selectedRow) {
        // In mode 0 the other cells of the selected row take the cursor colours. This is tested
        // before the mark, so it hides the mark there.
        fill = cursorBackColor;
        ink = cursorTextColor;
    } else if (marked) {
        fill = markBackColor;
        ink = markTextColor;
    }
    const int x = ColumnX(column), y = RowY(row);
    // The background has to come first, because the text is drawn transparently over it.
    dc.FillSolidRect({x + 1, y + 1, x + MatrixSpan(), y + lineHeight}, fill);
    if (matrixColumnWidth <= 0) return;
    // The first W bytes as they are; a short text is taken as blank-padded.
    std::string cell(std::size_t(matrixColumnWidth), ' ');
    std::memcpy(cell.data(), text.data(), std::min(text.size(), cell.size()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    dc.TextOut(x + padding + 1, y + 1, cell);
}

// GetAsyncKeyState is negative while a key is down, so the arrow keys are read at the moment of
// the report rather than taken from its code.
int CMatrixTable::OnVScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own) {
    return Scroll({topRow, selectedRow, visibleRows, rowCount}, code, thumbPosition, GetAsyncKeyState(VK_UP) < 0,
                  GetAsyncKeyState(VK_DOWN) < 0, selectionMode, reported, own);
}

int CMatrixTable::OnHScroll(int code, int thumbPosition, TableScrollBar* reported, TableScrollBar* own) {
    return Scroll({firstMatrixColumn, selectedMatrixColumn, visibleMatrixColumns, matrixColumns}, code,
                  thumbPosition, GetAsyncKeyState(VK_LEFT) < 0, GetAsyncKeyState(VK_RIGHT) < 0, selectionMode,
                  reported, own);
}

// Turns a point into a row and records the selected row and matrix column on the way. The headers,
// the fixed columns and everything outside the table give -1.
int CMatrixTable::HitTest(int x, int y) {
    const int matrixLeft = left + fixedWidthTotal;
    const int span = MatrixSpan();
    if (x < matrixLeft || x >= matrixLeft + visibleMatrixColumns * span + 1) return -1;
    // The lineHeight test protects the division below when Layout has not yet run.
    if (y < top + 2 * lineHeight || y >= top + tableHeight || lineHeight <= 0) return -1;
    // With top 0, lines of 20 and topRow 5, y = 95 gives (95 - 40) / 20 = 2, hence row 7.
    const int row = (y - top - 2 * lineHeight) / lineHeight + topRow;
    selectedRow = row;
    // Only a list shorter than the view has empty lines under its last row, as Layout keeps longer
    // ones filling it.
    if (rowCount < visibleRows && row >= rowCount) return -1;
    selectedMatrixColumn = 0;
    for (int k = 0; k < visibleMatrixColumns; ++k) {
        if (matrixLeft + k * span <= x && x < matrixLeft + (k + 1) * span) {
            selectedMatrixColumn = firstMatrixColumn + k;
            break;
        }
    }
    return row;
}
