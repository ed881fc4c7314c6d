#include "platform/scroll_wheel.h"

#include <cstdlib>
#include <limits>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A bar that scrolls one of Qt's own lists (its scroll area holds it) between the bar and root.
bool InScrollArea(const QWidget* bar, const QWidget* root) {
    for (const QWidget* w = bar->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w)) return true;
    return false;
}

// Of the bars under root, the one of the list under the point (global) on the surface, with its
// distance from the point; none when there is none.
QScrollBar* NearestListBar(const QWidget& root, const QRect& surface, const QPoint& at, Qt::Orientation orientation) {
    QScrollBar* nearest = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (QScrollBar* bar : root.findChildren<QScrollBar*>()) {
        if (bar->orientation() != orientation || !bar->isVisible() || !bar->isEnabled() || InScrollArea(bar, &root))
            continue;
        const QRect r(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        int d = 0;
        if (orientation == Qt::Vertical) {
            if (at.y() < r.top() || at.y() > r.bottom() || at.x() > r.right() ||
                !surface.contains(r.left() - 2, at.y()))
                continue;
            d = r.left() - at.x();
        } else {
            if (at.x() < r.left() || at.x() > r.right() || at.y() > r.bottom() ||
                !surface.contains(at.x(), r.top() - 2))
                continue;
            d = r.top() - at.y();
        }
        if (d < distance) {
            distance = d;
            nearest = bar;
        }
    }
    return nearest;
}

}  // namespace

QScrollBar* DrawnListBarAt(const QWidget& surface, const QPoint& at, Qt::Orientation orientation) {
    const QPoint global = surface.mapToGlobal(at);
    const QRect area(surface.mapToGlobal(QPoint(0, 0)), surface.size());
    // The bar is the surface's own or stands beside it in its host: looked for from the surface's
    // parent outwards, never beyond the window or screen frame that holds it.
    const QWidget* root = &surface;
    for (;;) {
        if (QScrollBar* bar = NearestListBar(*root, area, global, orientation)) return bar;
        if (root->isWindow() || qobject_cast<const QMdiSubWindow*>(root) || !root->parentWidget()) return nullptr;
        root = root->parentWidget();
    }
}

Qt::Orientation WheelOrientation(const QWheelEvent& event) {
    const QPoint turn = event.angleDelta();
    return std::abs(turn.x()) > std::abs(turn.y()) ? Qt::Horizontal : Qt::Vertical;
}

int WheelTurn(const QWheelEvent& event) {
    return WheelOrientation(event) == Qt::Horizontal ? event.angleDelta().x() : event.angleDelta().y();
}

void TurnScrollBar(QScrollBar& bar, int turn) {
    // What is left of the turns that did not make a whole line, for the bar turned last.
    static QPointer<QScrollBar> turnedBar;
    static int left = 0;
    const int linesPerNotch = QApplication::wheelScrollLines();
    if (linesPerNotch <= 0 || turn == 0) return;
    if (turnedBar != &bar || (left > 0 && turn < 0) || (left < 0 && turn > 0)) left = 0;
    turnedBar = &bar;
    left += turn;
    const int lines = left * linesPerNotch / 120;
    left -= lines * 120 / linesPerNotch;
    for (int k = 0; k < std::abs(lines); ++k) {
        const bool atEnd = lines > 0 ? bar.value() <= bar.minimum() : bar.value() >= bar.maximum();
        if (atEnd) {
            left = 0;
            return;
        }
        bar.triggerAction(lines > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }
}
