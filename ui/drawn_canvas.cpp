#include "ui/drawn_canvas.h"

#include <QMouseEvent>

#include "platform/double_click.h"

DrawnCanvas::DrawnCanvas(QWidget* parent) : DrawnView(parent) {}

void DrawnCanvas::OnDraw(IDrawContext& dc) {
    if (onDraw) onDraw(dc);
}

// The second press of a double click reaches the canvas as the double click, which the view then
// hands on as a press (the way of Qt's widgets); it is told by the same measure of event times and
// distance that makes the double click.
bool DrawnCanvas::EndsDoubleClick(const QMouseEvent& event) {
    const QPoint at = event.globalPosition().toPoint();
    const bool ends = pressKept_ && WithinDoubleClick(pressTime_, pressAt_, event.timestamp(), at);
    pressKept_ = !ends;
    pressTime_ = event.timestamp();
    pressAt_ = at;
    return ends;
}

void DrawnCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const bool secondOfDouble = event->button() == Qt::LeftButton && EndsDoubleClick(*event);
    if (event->button() == Qt::LeftButton && onLeftPress && !(secondPressIgnored && secondOfDouble))
        onLeftPress(p.x(), p.y());
    if (event->button() == Qt::RightButton && onRightPress) onRightPress(p.x(), p.y());
    DrawnView::mousePressEvent(event);
}

void DrawnCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick(p.x(), p.y());
    DrawnView::mouseDoubleClickEvent(event);
}
