#pragma once
// What the drawn screens and dialogs share: a list table or a band list on a drawn surface, its
// vertical scroll bar and the click that selects a row; and the push buttons of their dialogs.
#include <functional>

#include "data/host/draw_context.h"
#include "ui/layout.h"  // MakeDialogButton

class CBandListTable;
class CListTable;
class DrawnCanvas;
class CScreenCanvas;
class QDialog;
class QPushButton;
class QWidget;
class TableScrollBar;

// The scroll bar of the list (its reports scroll the list and redraw the surface); a click on the
// surface selects the row under it.
TableScrollBar* AttachListTable(QWidget* host, CScreenCanvas& canvas, CListTable& list, int scrollBarId);


// The surface of a dialog's band list: a canvas in the button face whose picture draw paints and
// whose left presses go to press, and the list's scroll bar, whose reports (after beforeScroll, when
// given) scroll the list and redraw the canvas.
struct BandListSurface {
    DrawnCanvas* canvas;
    TableScrollBar* bar;
};
BandListSurface AttachBandList(QWidget* host, CBandListTable& list, int canvasId, int scrollBarId,
                               std::function<void(IDrawContext& dc)> draw, std::function<void(int x, int y)> press,
                               std::function<void()> beforeScroll = {});
