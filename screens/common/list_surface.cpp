/*
 * Joins a table, its drawing surface and a new scroll bar through callbacks: a scroll goes to the
 * table first, and the surface is redrawn only when OnVScroll returns 1. The callbacks hold plain
 * pointers to the table, so it must live as long as they can be called.
 */
#include "screens/common/list_surface.h"

#include <QDialog>
#include <QPushButton>

#include "data/host/styled_line.h"
#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "ui/band_list.h"
#include "ui/drawn_canvas.h"
#include "ui/list_table.h"

TableScrollBar* AttachListTable(QWidget* host, CScreenCanvas& canvas, CListTable& list, int scrollBarId) {
    auto* bar = new TableScrollBar(Qt::Vertical, host);
    SetDlgCtrlID(bar, scrollBarId);
    CScreenCanvas* surface = &canvas;
    CListTable* table = &list;
    bar->onScroll = [surface, table, bar](int code, int position) {
        if (table->OnVScroll(code, position, bar, bar) == 1) surface->Redraw();
    };
    // Row 0 is a hit too, hence >= 0; a negative result leaves the picture as it is.
    canvas.onPress = [surface, table](int x, int y) {
        if (table->HitTest(x, y) >= 0) surface->Redraw();
    };
    return bar;
}


BandListSurface AttachBandList(QWidget* host, CBandListTable& list, int canvasId, int scrollBarId,
                               std::function<void(IDrawContext& dc)> draw, std::function<void(int x, int y)> press,
                               std::function<void()> beforeScroll) {
    auto* canvas = new DrawnCanvas(host);
    SetDlgCtrlID(canvas, canvasId);
    canvas->SetBackground(g_drawing.g_btnFaceColor);
    canvas->onDraw = std::move(draw);
    // No redraw follows a press here; press has to ask for it.
    canvas->onLeftPress = std::move(press);
    auto* bar = new TableScrollBar(Qt::Vertical, host);
    SetDlgCtrlID(bar, scrollBarId);
    CBandListTable* table = &list;
    bar->onScroll = [canvas, table, bar, beforeScroll = std::move(beforeScroll)](int code, int position) {
        // Runs ahead of OnVScroll, even when the scroll then changes nothing.
        if (beforeScroll) beforeScroll();
        if (table->OnVScroll(code, position, bar, bar) == 1) canvas->Redraw();
    };
    return {canvas, bar};
}
