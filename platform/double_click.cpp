#include "platform/double_click.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

namespace {
PressTracker* g_pressTracker = nullptr;

// The widget the window gives a press to: the one under the pointer.
QWidget* WidgetUnder(QWindow& window, const QMouseEvent& press) {
    QWidget* top = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == &window) top = widget;
    if (!top) return nullptr;
    QWidget* under = top->childAt(press.position().toPoint());
    return under ? under : top;
}

// The maximised screen whose buttons the menu bar shows: the current one of the window's MDI area.
QWidget* MaximizedScreenOf(const QMenuBar& bar) {
    for (QMdiArea* area : bar.window()->findChildren<QMdiArea*>())
        if (QMdiSubWindow* current = area->currentSubWindow(); current && current->isMaximized()) return current;
    return nullptr;
}

// The screen (an MDI sub-window) a widget belongs to: the one it lies in, or for the buttons that a
// maximised screen puts in the corners of the menu bar, that screen. Null for the rest (a dialog, a
// bar of the main window).
QWidget* ScreenOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* screen = qobject_cast<QMdiSubWindow*>(w)) return screen;
        if (const auto* bar = qobject_cast<const QMenuBar*>(w->parentWidget());
            bar && !w->isWindow() && (w == bar->cornerWidget(Qt::TopRightCorner) || w == bar->cornerWidget(Qt::TopLeftCorner)))
            return MaximizedScreenOf(*bar);
    }
    return nullptr;
}
}  // namespace

bool WithinDoubleClickTime(quint64 firstTime, quint64 time) {
    return time >= firstTime && time - firstTime < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

bool WithinDoubleClick(quint64 firstTime, QPoint firstAt, quint64 time, QPoint at) {
    return WithinDoubleClickTime(firstTime, time) &&
           (at - firstAt).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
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

void PressTracker::NoteShown(QWidget& widget) {
    const bool screen = qobject_cast<QMdiSubWindow*>(&widget) != nullptr;
    const bool dialog = widget.isWindow() && qobject_cast<QDialog*>(&widget) != nullptr;
    if (!(screen || dialog) || !last_.known) return;
    // What was opened before the double-click time ran out after the last press can take no press
    // of a double click any more.
    std::erase_if(opened_, [this, &widget](const Opened& o) {
        return !o.window || o.window == &widget || !WithinDoubleClickTime(o.opening.time, last_.time);
    });
    opened_.push_back({&widget, last_});
}

bool PressTracker::OpenedByTheFirstClick(QWidget& under, const QMouseEvent& press) {
    std::erase_if(opened_, [&press](const Opened& o) {
        return !o.window || !WithinDoubleClickTime(o.opening.time, press.timestamp());
    });
    const QWidget* screen = ScreenOf(&under);
    for (const Opened& o : opened_)
        if (o.opening.button == press.button() && o.window->isVisible() &&
            (o.window == &under || o.window->isAncestorOf(&under) || o.window == screen))
            return true;
    return false;
}

bool PressTracker::EndsDoubleClickOnAClosedScreen(const Press& first, const QMouseEvent& press) const {
    if (!first.known || !first.onScreen || first.button != press.button()) return false;
    if (!WithinDoubleClick(first.time, first.at, press.timestamp(), press.globalPosition().toPoint())) return false;
    return !first.screen || !first.screen->isVisible() || Closing(first.screen);
}

bool PressTracker::Closing(const QWidget* screen) const {
    return screen && std::any_of(closing_.begin(), closing_.end(), [screen](const QPointer<QWidget>& c) { return c == screen; });
}

void PressTracker::DropPressesWhileClosing(QWidget& screen) {
    std::erase_if(closing_, [](const QPointer<QWidget>& c) { return !c; });
    if (!Closing(&screen)) closing_.emplace_back(&screen);
}

void PressTracker::TakePressesAgain(QWidget& screen) {
    std::erase_if(closing_, [&screen](const QPointer<QWidget>& c) { return !c || c == &screen; });
}

bool PressTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType()) NoteShown(*static_cast<QWidget*>(watched));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        // One press reaches the filter for the window, then for the widget under the pointer, then
        // for each parent it is passed on to; all carry its time and place. The second press of a
        // double click reaches the widgets as the double click alone, with the same time and place.
        if (!IsLast(press)) {
            before_ = last_;
            last_ = Press{press.timestamp(), press.globalPosition().toPoint(), press.button(), nullptr, false, true, false, nullptr, false};
            if (press.button() == dropping_) dropping_ = Qt::NoButton;
            // Told where the window system gives it, before the window hands it on: the widgets
            // of the screen or dialog see nothing of it, not even a change of focus.
            QWidget* under = watched->isWindowType() && event->spontaneous()
                                 ? WidgetUnder(*static_cast<QWindow*>(watched), press)
                                 : nullptr;
            if (under) {
                last_.screen = ScreenOf(under);
                last_.onScreen = last_.screen != nullptr;
            }
            if (under && (OpenedByTheFirstClick(*under, press) || Closing(last_.screen) ||
                          EndsDoubleClickOnAClosedScreen(before_, press))) {
                last_.receiver = under;
                last_.given = true;
                last_.dropped = true;
                dropping_ = press.button();
            }
        }
        if (last_.dropped) {
            event->accept();
            return true;
        }
        if (!last_.given && watched->isWidgetType()) {
            last_.receiver = watched;
            last_.given = true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dropping_ != Qt::NoButton && (static_cast<const QMouseEvent&>(*event).buttons() & dropping_)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dropping_ != Qt::NoButton && static_cast<const QMouseEvent&>(*event).button() == dropping_) {
            dropping_ = Qt::NoButton;
            event->accept();
            return true;
        }
        break;
    default: break;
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

void DropPressesWhileClosing(QWidget& screen) {
    if (g_pressTracker) g_pressTracker->DropPressesWhileClosing(screen);
}

void TakePressesAgain(QWidget& screen) {
    if (g_pressTracker) g_pressTracker->TakePressesAgain(screen);
}
