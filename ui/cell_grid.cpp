/*
 * Keeps a table of text cells with their sizes, colours and line pens, paints it, and reports left
 * clicks. The row count is the length of rows_ and the column count that of columnWidths_, so the
 * two count setters resize the other vectors along with them. Changing a cell, a size or a pen
 * paints nothing; the caller asks for a redraw, which clips to a rectangle and runs the whole
 * virtual Paint. Paint goes through DrawCells to DrawCell, where the selecting grid swaps in its
 * header and highlight colours. Mouse presses pass through HitTest and leave as a queued signal.
 */
#include "ui/cell_grid.h"

#include <algorithm>

#include <QMetaObject>
#include <QMouseEvent>

#include "data/host/styled_line.h"
#include "platform/dialog_items.h"
#include "ui/layout.h"

namespace {
// ＭＳ Ｐゴシック, the font dialogs give their controls.
constexpr char kDialogFace[] = "\x82l\x82r \x82o\x83S\x83V\x83\x62\x83N";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

PenSpec PenOf(const GridPenRec& pen) { return PenSpec{pen.style, pen.width, pen.color}; }
}  // namespace

GridPenRec::GridPenRec() : color(g_drawing.g_btnFaceColor) {}

// ---- CGridCell ----

void CGridCell::Draw(IDrawContext& dc, const DrawRect& rect) const {
    dc.FillSolidRect(rect, backColor);
    dc.SetTextColor(textColor);
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so several lines have to be
    // placed by hand.
    if ((format & DT_VCENTER) && !(format & DT_SINGLELINE)) {
        // Lines of text centred vertically as a block: the rectangle is cut to their height.
        const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
        const int lineHeight = dc.GetTextExtent(text).cy;
        // With top 0, bottom 60 and three lines of 12, the block runs from 12 to 48.
        const DrawRect block{rect.left, (rect.top + rect.bottom - lines * lineHeight) / 2, rect.right,
                             (rect.top + rect.bottom + lines * lineHeight) / 2};
        dc.DrawText(text, block, format);
    } else {
        dc.DrawText(text, rect, format);
    }
}

// ---- CCellGrid ----

CCellGrid::CCellGrid(QWidget* parent) : DrawnView(parent), font_(PointLogFont(kDialogFace, 9, 96)) {
    setFocusPolicy(Qt::ClickFocus);
}

int CCellGrid::SetSize(int columns, int rows) {
    if (!SetRowCount(rows)) return 0;
    return SetColumnCount(columns);
}

int CCellGrid::SetRowCount(int n) {
    if (n <= 0) return 0;
    // New rows get a cell for every column, so that every valid column and row has its cell.
    rows_.resize(std::size_t(n), std::vector<CGridCell>(columnWidths_.size()));
    rowPens_.resize(std::size_t(n));
    // Added rows start with height 0: they take no room and HitTest passes over them until
    // SetRowHeight is called. Rows that remain keep their height, cells and pen, while rows cut
    // off lose them.
    rowHeights_.resize(std::size_t(n), 0);
    return 1;
}

int CCellGrid::SetColumnCount(int n) {
    // Unlike rows, a column count of 0 is accepted. Widths, cells and pens must keep the same
    // length, because IsValidColumn looks at the widths alone before a row's cells are indexed.
    if (n < 0) return 0;
    columnWidths_.resize(std::size_t(n), 0);
    for (std::vector<CGridCell>& row : rows_) row.resize(std::size_t(n));
    columnPens_.resize(std::size_t(n));
    return 1;
}

int CCellGrid::IsValidColumn(int column) const { return column >= 0 && column < ColumnCount() ? 1 : 0; }

int CCellGrid::IsValidRow(int row) const { return row >= 0 && row < RowCount() ? 1 : 0; }

int CCellGrid::SetColumnWidth(int column, int pixels) {
    if (!IsValidColumn(column)) return 0;
    columnWidths_[std::size_t(column)] = pixels;
    return 1;
}

int CCellGrid::SetRowHeight(int row, int pixels) {
    if (!IsValidRow(row) || pixels <= 0) return 0;
    rowHeights_[std::size_t(row)] = pixels;
    return 1;
}

int CCellGrid::SetCellText(int column, int row, std::string_view sjis) {
    if (!IsValidColumn(column) || !IsValidRow(row)) return 0;
    Cell(column, row).text = std::string(sjis);
    return 1;
}

std::string CCellGrid::GetCellText(int column, int row) const {
    if (!IsValidColumn(column) || !IsValidRow(row)) return {};
    return rows_[std::size_t(row)][std::size_t(column)].text;
}

int CCellGrid::SetCellColor(int kind, int column, int row, COLORREF color) {
    if (!IsValidColumn(column) || !IsValidRow(row) || (kind != 0 && kind != 1)) return 0;
    (kind == 0 ? Cell(column, row).textColor : Cell(column, row).backColor) = color;
    return 1;
}

int CCellGrid::GetCellColor(int kind, int column, int row, COLORREF* color) const {
    if (!IsValidColumn(column) || !IsValidRow(row) || (kind != 0 && kind != 1)) return 0;
    const CGridCell& cell = rows_[std::size_t(row)][std::size_t(column)];
    if (color) *color = kind == 0 ? cell.textColor : cell.backColor;
    return 1;
}

int CCellGrid::SetCellFormat(int column, int row, unsigned format) {
    if (!IsValidColumn(column) || !IsValidRow(row)) return 0;
    Cell(column, row).format = format;
    return 1;
}

int CCellGrid::SetLinePen(int kind, int index, const GridPenRec& pen) {
    std::vector<GridPenRec>* pens = kind == 0 ? &columnPens_ : kind == 1 ? &rowPens_ : nullptr;
    if (!pens || index < 0 || index >= int(pens->size())) return 0;
    (*pens)[std::size_t(index)] = pen;
    return 1;
}

int CCellGrid::ColumnX(int column) const {
    int x = 0;
    // Sums the widths to the left: with widths 50, 30 and 20, column 2 starts at 80. An index past
    // the end gives the full width, 100.
    for (int j = 0; j < column && j < ColumnCount(); ++j) x += columnWidths_[std::size_t(j)];
    return x;
}

int CCellGrid::RowY(int row) const {
    int y = 0;
    for (int i = 0; i < row && i < RowCount(); ++i) y += rowHeights_[std::size_t(i)];
    return y;
}

int CCellGrid::GetCellRect(int column, int row, DrawRect* rect) const {
    if (!IsValidColumn(column) || !IsValidRow(row)) return 0;
    if (rect) {
        rect->left = ColumnX(column);
        rect->right = rect->left + columnWidths_[std::size_t(column)];
        rect->top = RowY(row);
        rect->bottom = rect->top + rowHeights_[std::size_t(row)];
    }
    return 1;
}

int CCellGrid::HitTest(int x, int y, int* column, int* row) const {
    // The first column whose right edge lies beyond x, the first row whose bottom lies beyond y; a
    // point left of or above the grid is in none.
    int col = -1, r = -1;
    if (x >= 0) {
        int edge = 0;
        for (int j = 0; j < ColumnCount(); ++j) {
            edge += columnWidths_[std::size_t(j)];
            // The comparison is strict, so an edge belongs to the next column: with widths 50 and
            // 30, x 49 is in column 0, x 50 in column 1, and x 80 in none. A column of width 0 is
            // never hit.
            if (edge > x) {
                col = j;
                break;
            }
        }
    }
    if (y >= 0) {
        int edge = 0;
        for (int i = 0; i < RowCount(); ++i) {
            edge += rowHeights_[std::size_t(i)];
            if (edge > y) {
                r = i;
                break;
            }
        }
    }
    if (column) *column = col;
    if (row) *row = r;
    return IsValidColumn(col) && IsValidRow(r) ? 1 : 0;
}

int CCellGrid::RedrawCell(int column, int row) {
    DrawRect rect;
    if (!GetCellRect(column, row, &rect)) return 0;
    RedrawRect(rect);
    return 1;
}

int CCellGrid::RedrawRow(int row) {
    if (!IsValidRow(row)) return 0;
    const int top = RowY(row);
    RedrawRect({0, top, width(), top + rowHeights_[std::size_t(row)]});
    return 1;
}

void CCellGrid::SetControlFont(const LOGFONTA& font) { font_ = font; }

void CCellGrid::RedrawRect(const DrawRect& rect) {
    std::unique_ptr<IDrawContext> dc = BeginDraw();
    // The clip lets the full Paint run while pixels outside the rectangle stay as they are; as
    // Paint is virtual, this includes what a derived grid adds.
    dc->IntersectClipRect(rect);
    Paint(*dc);
}

void CCellGrid::OnDraw(IDrawContext& dc) { Paint(dc); }

void CCellGrid::Paint(IDrawContext& dc) {
    const LOGFONTA previous = dc.SelectFont(font_);
    dc.SetBkMode(TRANSPARENT);
    const DrawRect client{0, 0, width(), height()};
    // The order matters: white clears everything, and the frame comes last because the cells at
    // the left and top fill its pixels. The caller's font and pen are put back at the end.
    dc.FillSolidRect(client, kWhite);
    DrawGridLines(dc);
    DrawCells(dc);
    const PenSpec previousPen = dc.SelectPen(PenSpec{PS_SOLID, 1, kBlack});
    dc.FrameRectangle(client);
    dc.SelectPen(previousPen);
    dc.SelectFont(previous);
}

void CCellGrid::DrawGridLines(IDrawContext& dc) {
    const PenSpec previous = dc.SelectPen(PenSpec{});
    const int columns = std::min(ColumnCount(), int(columnPens_.size()));
    int x = 0;
    for (int j = 0; j < columns; ++j) {
        x += columnWidths_[std::size_t(j)];
        dc.SelectPen(PenOf(columnPens_[std::size_t(j)]));
        // The line takes the last pixel of the column: a first column 50 wide gets it at 49. It
        // runs down the whole control, below the last row too, and leaves the outer pixels to the
        // frame.
        dc.MoveTo(x - 1, 1);
        dc.LineTo(x - 1, height() - 1);
    }
    int y = 0;
    for (int i = 0; i < RowCount() && i < int(rowPens_.size()); ++i) {
        y += rowHeights_[std::size_t(i)];
        dc.SelectPen(PenOf(rowPens_[std::size_t(i)]));
        dc.MoveTo(1, y - 1);
        dc.LineTo(width() - 1, y - 1);
    }
    dc.SelectPen(previous);
}

void CCellGrid::DrawCells(IDrawContext& dc) {
    int y = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const int h = rowHeights_[std::size_t(i)];
        int x = 0;
        const int cells = int(rows_[std::size_t(i)].size());
        for (int j = 0; j < cells; ++j) {
            const int w = columnWidths_[std::size_t(j)];
            // One pixel less at the right and bottom keeps the fill off the grid lines already
            // drawn: a first cell of 50 by 20 gets {0, 0, 49, 19}.
            DrawCell(dc, j, i, {x, y, x + w - 1, y + h - 1});
            x += w;
        }
        y += h;
    }
}

int CCellGrid::DrawCell(IDrawContext& dc, int column, int row, const DrawRect& rect) {
    if (!IsValidColumn(column) || !IsValidRow(row)) return 0;
    Cell(column, row).Draw(dc, rect);
    return 1;
}

void CCellGrid::Notify(unsigned message, QMouseEvent* event) {
    // Focus is taken before the hit test, so a press outside the cells also moves it to the grid.
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    int column = -1, row = -1;
    if (!HitTest(p.x(), p.y(), &column, &row)) return;
    // Posted: the owner hears of the click once the grid's own handling has ended.
    const int id = GetDlgCtrlID(this);
    // Column 2, row 5 gives 131077; dividing by 65536 gives the column back, with the row as
    // remainder.
    const int cell = column * 65536 + row;
    // The values are captured by copy, since the event is gone when the call runs. With the grid
    // as context, Qt drops the pending call if the grid is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, message, id, cell] { emit cellGridNotify(message, id, cell); }, Qt::QueuedConnection);
}

void CCellGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Notify(WM_CELLGRID_CLICK, event);
    DrawnView::mousePressEvent(event);
}

void CCellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Notify(WM_CELLGRID_DBLCLK, event);
    // The view's own handler is not called: it hands a double click on as a press, which would
    // send a click notice as well.
    event->accept();
}

// ---- CSelectCellGrid ----

CSelectCellGrid::CSelectCellGrid(QWidget* parent) : CCellGrid(parent), headerBackColor(g_drawing.g_btnFaceColor) {}

int CSelectCellGrid::Select(int column, int row) {
    if (row == 0 || !IsValidColumn(column) || !IsValidRow(row)) return 0;
    const int oldColumn = selectedColumn;
    const int oldRow = selectedRow;
    // The new selection is stored before redrawing, because DrawCell reads it to choose colours;
    // the old place then comes out in its own colours.
    selectedColumn = column;
    selectedRow = row;
    const bool columnChanged = column != oldColumn;
    const bool rowChanged = row != oldRow;
    // A changed column or row is repainted whole, marked cells included. If mode 1 moves along the
    // same row, the row highlight stays, but with markSelected 1 the last branch still repaints
    // the two cells. The first selection has old indices of -1, which the redraw calls refuse.
    if (highlightMode == 2 && columnChanged) {
        RedrawColumn(column);
        RedrawColumn(oldColumn);
    } else if (highlightMode == 1 && rowChanged) {
        RedrawRow(row);
        RedrawRow(oldRow);
    } else if ((highlightMode == 3 || markSelected == 1) && (rowChanged || columnChanged)) {
        RedrawCell(column, row);
        RedrawCell(oldColumn, oldRow);
    }
    return 1;
}

int CSelectCellGrid::GetSelection(int* column, int* row) const {
    if (column) *column = selectedColumn;
    if (row) *row = selectedRow;
    return 1;
}

int CSelectCellGrid::RedrawColumn(int column) {
    if (!IsValidColumn(column)) return 0;
    const int left = ColumnX(column);
    // The header looks the same whatever is selected, so the strip starts below it.
    const int headerBottom = RowCount() > 0 ? RowHeights()[0] : 0;
    RedrawRect({left, headerBottom, left + ColumnWidths()[std::size_t(column)], height()});
    return 1;
}

int CSelectCellGrid::SetHighlightMode(int mode) {
    highlightMode = mode;
    return 1;
}

int CSelectCellGrid::SetMarkSelected(int mark) {
    markSelected = mark;
    return 1;
}

int CSelectCellGrid::SetHighlightColor(int number, COLORREF color) {
    switch (number) {
        case 2: highlightTextColor = color; return 1;
        case 3: highlightBackColor = color; return 1;
        case 4: selectedTextColor = color; return 1;
        case 5: selectedBackColor = color; return 1;
        case 6: headerBackColor = color; return 1;
        default: return 0;
    }
}

void CSelectCellGrid::Paint(IDrawContext& dc) {
    CCellGrid::Paint(dc);
    if (RowCount() == 0) return;
    // The header cells stand out: white above and left, the dark shadow below and right.
    const PenSpec previous = dc.SelectPen(PenSpec{PS_SOLID, 1, kWhite});
    const int bottom = RowHeights()[0] - 1;
    int left = 0;
    for (int j = 0; j < ColumnCount(); ++j) {
        const int right = left + ColumnWidths()[std::size_t(j)] - 1;
        dc.SelectPen(PenSpec{PS_SOLID, 1, kWhite});
        dc.MoveTo(left, bottom);
        dc.LineTo(left, 0);
        // LineTo leaves out its end point, hence the one pixel further here and at left - 1 below.
        dc.LineTo(right + 1, 0);
        dc.SelectPen(PenSpec{PS_SOLID, 1, kDarkShadowColor});
        dc.MoveTo(right, 1);
        dc.LineTo(right, bottom);
        dc.LineTo(left - 1, bottom);
        left = right + 1;
    }
    dc.SelectPen(previous);
}

int CSelectCellGrid::DrawCell(IDrawContext& dc, int column, int row, const DrawRect& rect) {
    if (!IsValidColumn(column) || !IsValidRow(row)) return 0;
    CGridCell& cell = Cell(column, row);
    // The cell's own colours are replaced for the base class's drawing and put back afterwards.
    // Without that, GetCellColor would report the highlight and it would stay after the selection
    // moved.
    const COLORREF ownText = cell.textColor;
    const COLORREF ownBack = cell.backColor;
    const bool isSelected = column == selectedColumn && row == selectedRow;
    if (row == 0) {
        cell.backColor = headerBackColor;
    } else if (markSelected == 1 && isSelected) {
        // The mark wins over the highlight: with mode 1 and markSelected 1, the selected cell gets
        // the selected colours and the rest of its row the highlight ones.
        cell.textColor = selectedTextColor;
        cell.backColor = selectedBackColor;
    } else if ((highlightMode == 2 && column == selectedColumn) || (highlightMode == 1 && row == selectedRow) ||
               (highlightMode == 3 && isSelected)) {
        cell.textColor = highlightTextColor;
        cell.backColor = highlightBackColor;
    }
    const int drawn = CCellGrid::DrawCell(dc, column, row, rect);
    cell.textColor = ownText;
    cell.backColor = ownBack;
    return drawn;
}
