#include "ui/drawn_canvas.h"

#include <QMouseEvent>

DrawnCanvas::DrawnCanvas(QWidget* parent) : DrawnView(parent) {}

void DrawnCanvas::OnDraw(IDrawContext& dc) {
    if (onDraw) onDraw(dc);
}

void DrawnCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onLeftPress) onLeftPress(p.x(), p.y());
    if (event->button() == Qt::RightButton && onRightPress) onRightPress(p.x(), p.y());
    DrawnView::mousePressEvent(event);
}

void DrawnCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick(p.x(), p.y());
    DrawnView::mouseDoubleClickEvent(event);
}
