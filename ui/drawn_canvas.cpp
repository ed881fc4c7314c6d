#include "ui/drawn_canvas.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

DrawnCanvas::DrawnCanvas(QWidget* parent) : DrawnView(parent) {}

void DrawnCanvas::OnDraw(IDrawContext& dc) {
    if (onDraw) onDraw(dc);
}

// The window system hands both presses of a double click on as presses, the double click after
// them; the second is told by the same measure of time and distance that makes the double click.
bool DrawnCanvas::EndsDoubleClick(const QMouseEvent& event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint at = event.globalPosition().toPoint();
    const bool ends = pressKept_ && event.timestamp() - pressTime_ < quint64(hints->mouseDoubleClickInterval()) &&
                      (at - pressAt_).manhattanLength() <= hints->mouseDoubleClickDistance();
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
