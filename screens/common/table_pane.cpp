/*
 * Connects a list table to a canvas and a scroll bar. Presses and scroll events go to the table,
 * which changes its own state, and the canvas is then redrawn from that state. The host supplies
 * the row drawing and the double-click action as callbacks, and both may be left empty.
 */
#include "screens/common/table_pane.h"

#include "data/host/styled_line.h"
#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "ui/drawn_canvas.h"
#include "ui/list_table.h"

TablePane::TablePane(QWidget* host, CListTable& table, int scrollBarId, const LOGFONTA& font, bool fixed)
    : table_(table), font_(font), fixed_(fixed) {
    canvas_ = new DrawnCanvas(host);
    canvas_->SetBackground(g_drawing.g_btnFaceColor);
    // The callbacks hold the address of this pane, so it must not be copied or moved while the
    // canvas and the bar live.
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int x, int y) { Click(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { DoubleClick(x, y); };
    // The bar stands on the canvas: the table places it in the canvas's coordinates, wherever the
    // host puts the canvas.
    bar_ = new TableScrollBar(Qt::Vertical, canvas_);
    SetDlgCtrlID(bar_, scrollBarId);
    bar_->onScroll = [this](int code, int position) {
        if (table_.OnVScroll(code, position, bar_, bar_) == 1) Redraw();
    };
}

void TablePane::Redraw() { canvas_->Redraw(); }

const QImage& TablePane::Picture() const { return canvas_->BackingImage(); }

int TablePane::Click(int x, int y) {
    const int row = table_.HitTest(x, y);
    if (row >= 0) Redraw();
    return row;
}

void TablePane::DoubleClick(int x, int y) {
    const int row = Click(x, y);
    // The row is already selected and redrawn when the host hears of it.
    if (row >= 0 && onDoubleClick) onDoubleClick(row);
}

void TablePane::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(font_);
    dc.SetBkMode(TRANSPARENT);
    if (fixed_)
        table_.DrawFrameFixed(dc);
    else
        table_.DrawFrame(dc);
    // Rows go over the frame, and the empty rows are cleared last, still in the pane's font.
    if (drawRows) drawRows(dc);
    table_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}
