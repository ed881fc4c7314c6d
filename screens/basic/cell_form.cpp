/*
 * Paints the form and turns a mouse press into either the edit of the cell under it or a call to
 * the dialog's own handler.
 */
#include "screens/basic/cell_form.h"

#include <QMouseEvent>

#include "data/host/styled_line.h"
#include "ui/frame_fonts.h"

CellDialogForm::CellDialogForm(QWidget* parent) : InputCellForm(parent) {}

void CellDialogForm::OnDraw(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, width(), height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    for (CFrameBox& frame : frames) frame.Draw(dc);
    for (CLabelBox& label : labels) label.Draw(dc);
    // Cells are drawn last so that they lie over the frames and labels.
    for (int k = 0; k < CellCount(); ++k) Cell(k).Draw(dc);
    dc.SelectFont(previous);
}

void CellDialogForm::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    for (int k = 0; k < CellCount(); ++k) {
        if (!Cell(k).HitTest(p.x(), p.y())) continue;
        // A refused cell still ends the search, so onOtherClick hears nothing of it.
        if (!acceptsClick || acceptsClick(k)) BeginCellEdit(k);
        return;
    }
    if (onOtherClick) onOtherClick(p.x(), p.y());
}
