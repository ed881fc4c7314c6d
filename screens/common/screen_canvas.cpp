/*
 * Hands the painting and left clicks of a drawn surface to callbacks, and sets up, scrolls and
 * draws list tables on such a surface. In a screen view a resize fits the canvas first and then
 * calls LayOut, whose redraw comes back through onDraw to Paint. A table has to go through
 * LayOutListTable before its cells are drawn or located.
 */
#include "screens/common/screen_canvas.h"

#include <algorithm>
#include <memory>

#include <QMouseEvent>
#include <QResizeEvent>

#include "data/host/styled_line.h"
#include "ui/layout.h"
#include "ui/list_table.h"

CScreenCanvas::CScreenCanvas(QWidget* parent) : DrawnView(parent) { SetBackground(g_drawing.g_btnFaceColor); }

void CScreenCanvas::OnDraw(IDrawContext& dc) {
    if (onDraw) onDraw(dc);
}

void CScreenCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onPress) {
        const QPoint p = event->position().toPoint();
        onPress(p.x(), p.y());
    }
    DrawnView::mousePressEvent(event);
}

void CScreenCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        const QPoint p = event->position().toPoint();
        onDoubleClick(p.x(), p.y());
    }
    DrawnView::mouseDoubleClickEvent(event);
}

CDrawnScreenView::CDrawnScreenView(IScreenFrame& frame) : CScreenView(frame) {
    canvas_ = new CScreenCanvas(this);
    // Paint is pure virtual in this class, so the canvas must not draw before the derived screen
    // is constructed.
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
}

const QImage& CDrawnScreenView::Picture() const { return canvas_->BackingImage(); }

void CDrawnScreenView::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    // The canvas takes its new size before LayOut, which lays the screen out in that size.
    canvas_->setGeometry(rect());
    LayOut();
}

void LayOutListTable(CListTable& list, DrawnView& surface, TableScrollBar* bar, const std::vector<int>& widths,
                     const std::string& header, int rows, const DrawRect& rect) {
    list.SetProp(3, int(widths.size()));
    for (std::size_t i = 0; i < widths.size(); ++i) list.SetProp(4, widths[i], int(i));
    list.SetHeader(header);
    list.SetProp(5, rows);
    list.SetProp(1, rect.top);
    list.SetProp(2, rect.left);
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(surface);
    // Layout comes last, once columns, header, row count and position are set; the context is
    // released on return.
    list.Layout(*dc, rect, bar);
}

DrawPoint ListCellPoint(CListTable& list, TableScrollBar* bar, int row, int column) {
    // Where a click lands in a cell: a little inside its top-left corner.
    constexpr int kInside = 3;
    if (!list.IsRowVisible(row)) {
        // With 20 rows and 8 visible, row 15 gives 12 and row 3 gives 3. When all rows fit, the
        // difference is zero or negative and the result is 0.
        list.SetProp(7, std::max(0, std::min(row, list.rowCount - list.visibleRows)));
        list.UpdateScrollRange(bar);
    }
    // Read after the scroll, which moves the row.
    return {list.ColumnX(column) + kInside, list.RowY(row) + kInside};
}

void DrawListCells(CListTable& list, IDrawContext& dc, const std::vector<std::vector<std::string>>& rows,
                   const std::function<void(int row)>& rowColour) {
    for (int row = 0; row < int(rows.size()); ++row) {
        // The index still counts hidden rows, so row stays the table's own number.
        if (!list.IsRowVisible(row)) continue;
        if (rowColour) rowColour(row);
        for (int column = 0; column < int(rows[std::size_t(row)].size()); ++column)
            list.DrawCell(dc, column, row, rows[std::size_t(row)][std::size_t(column)]);
    }
    list.ClearEmptyRows(dc);
}
