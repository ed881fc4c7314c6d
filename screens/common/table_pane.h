#pragma once
// The surface of a drawn list table (ui/list_table.h) in a dialog or a screen: a canvas that draws
// the table's frame and rows in a font, the vertical scroll bar the table lays itself out with, and
// the clicks: a click selects the row under the point, a double click selects it and tells the host.
#include <functional>

#include "data/host/draw_context.h"

class CListTable;
class DrawnCanvas;
class QImage;
class QWidget;
class TableScrollBar;

class TablePane {
public:
    // fixed: the table lays out and draws its header in the fixed 6 x 13 cells of small dialogs.
    // font: one of the frame's fonts (g_frameFonts), read at every paint.
    TablePane(QWidget* host, CListTable& table, int scrollBarId, const LOGFONTA& font, bool fixed = false);

    DrawnCanvas* Canvas() const { return canvas_; }
    TableScrollBar* Bar() const { return bar_; }
    // Draws the rows after the frame (the painter's own row drawing).
    std::function<void(IDrawContext& dc)> drawRows;
    // A double click on a row (0-based).
    std::function<void(int row)> onDoubleClick;

    void Redraw();
    const QImage& Picture() const;
    // A click at a point: the row under it becomes the selected one. The row, -1 outside the rows.
    int Click(int x, int y);
    // A double click: as a click, then onDoubleClick for a row.
    void DoubleClick(int x, int y);

private:
    void Paint(IDrawContext& dc);

    CListTable& table_;
    const LOGFONTA& font_;  // the frame's font, which the settings may change
    bool fixed_;
    DrawnCanvas* canvas_;
    TableScrollBar* bar_;
};
