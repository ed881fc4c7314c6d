#include "platform/double_click.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace {
PressTracker* g_pressTracker = nullptr;
}  // namespace

bool WithinDoubleClick(quint64 firstTime, QPoint firstAt, quint64 time, QPoint at) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return time >= firstTime && time - firstTime < quint64(hints->mouseDoubleClickInterval()) &&
           (at - firstAt).manhattanLength() <= hints->mouseDoubleClickDistance();
}

PressTracker::PressTracker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    g_pressTracker = this;
}

PressTracker::~PressTracker() {
    if (g_pressTracker == this) g_pressTracker = nullptr;
}

bool PressTracker::IsLast(const QMouseEvent& press) const {
    return last_.known && press.timestamp() == last_.time && press.globalPosition().toPoint() == last_.at &&
           press.button() == last_.button;
}

bool PressTracker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        // One press reaches the filter for the window, then for the widget under the pointer, then
        // for each parent it is passed on to; all carry its time and place. The second press of a
        // double click reaches the widgets as the double click alone, with the same time and place.
        if (!IsLast(press)) {
            before_ = last_;
            last_ = Press{press.timestamp(), press.globalPosition().toPoint(), press.button(), nullptr, false, true};
        }
        if (!last_.given && watched->isWidgetType()) {
            last_.receiver = watched;
            last_.given = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PressTracker::EndsDoubleClickBegunElsewhere(const QMouseEvent& press) const {
    if (!IsLast(press) || !before_.known || before_.button != last_.button) return false;
    if (!WithinDoubleClick(before_.time, before_.at, last_.time, last_.at)) return false;
    return !before_.receiver || before_.receiver != last_.receiver;
}

bool EndsDoubleClickBegunElsewhere(const QMouseEvent& press) {
    return g_pressTracker && g_pressTracker->EndsDoubleClickBegunElsewhere(press);
}
