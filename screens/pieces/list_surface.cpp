/*
 * Wires a list table to its surface and scroll bar; the surface is redrawn only when the table
 * answers 1 to a scroll or a press hits a row.
 */
#include "screens/pieces/list_surface.h"

#include <QDialog>
#include <QPushButton>

#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "ui/list_table.h"

TableScrollBar* AttachListTable(QWidget* host, CScreenCanvas& canvas, CListTable& list, int scrollBarId) {
    auto* bar = new TableScrollBar(Qt::Vertical, host);
    SetDlgCtrlID(bar, scrollBarId);
    // The callbacks outlive this call, so canvas and list must too.
    CScreenCanvas* surface = &canvas;
    CListTable* table = &list;
    bar->onScroll = [surface, table, bar](int code, int position) {
        if (table->OnVScroll(code, position, bar, bar) == 1) surface->Redraw();
    };
    canvas.onPress = [surface, table](int x, int y) {
        if (table->HitTest(x, y) >= 0) surface->Redraw();
    };
    return bar;
}

