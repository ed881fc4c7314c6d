/*
 * Hosts a dialog in a dock widget and keeps three sizes for it: docked at the top or bottom,
 * docked at a side, and floating. Create fills them from the dialog and connects the dock signals
 * to OnDockChanged, which applies the size kept for the new place. Other resizes flow back through
 * resizeEvent into those sizes, and hideEvent posts a report to the frame. Create has to run
 * first, since both handlers record and report nothing until it has set created_.
 */
#include "app/sizing_bar.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QMainWindow>
#include <QResizeEvent>

#include "app/navigation_panel.h"

BarVisibilityEvent::BarVisibilityEvent(int message, int wParam, QWidget* bar)
    : QEvent(EventType()), message(message), wParam(wParam), bar(bar) {}

QEvent::Type BarVisibilityEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CResizableBar::CResizableBar() {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(kMinimumSize, kMinimumSize);
}

// The base class destructor deletes the hosted dialog, so the global must stop pointing to it
// here.
CResizableBar::~CResizableBar() {
    if (dialog_ && g_navigationPanel == dialog_) g_navigationPanel = nullptr;
}

int CResizableBar::Create(QMainWindow* frame, QWidget* dialog, const QString& title, int dialogId) {
    frame_ = frame;
    dialog_ = dialog;
    setParent(frame);
    setWindowTitle(title);
    // Read before setWidget, after which the dock's layout may change it. A 300 x 100 dialog gives
    // 300 x 109 for top and bottom, and 309 x 100 for left and right.
    const QSize size = dialog->size();
    floating_ = size;
    horizontal_ = {size.width(), size.height() + kDockedExtra};
    vertical_ = {size.width() + kDockedExtra, size.height()};
    setWidget(dialog);
    if (dialogId == 167) g_navigationPanel = qobject_cast<CNavigationPanelDlg*>(dialog);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnDockChanged(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { OnDockChanged(); });
    created_ = 1;
    return 1;
}

QSize CResizableBar::SizeFor(Qt::DockWidgetArea area) const {
    switch (area) {
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea: return horizontal_;
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: return vertical_;
    default: return floating_;
    }
}

Qt::DockWidgetArea CResizableBar::DockSide() const {
    if (!frame_ || isFloating()) return Qt::NoDockWidgetArea;
    return frame_->dockWidgetArea(const_cast<CResizableBar*>(this));
}

void CResizableBar::OnDockChanged() {
    if (!frame_) return;
    sizing_ = true;
    const Qt::DockWidgetArea side = DockSide();
    const QSize size = SizeFor(side);
    if (side == Qt::NoDockWidgetArea) {
        if (isFloating()) resize(size);
    } else if (side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea) {
        // Only the size across the bar is asked for; its length along the side is left to the
        // frame's layout.
        frame_->resizeDocks({this}, {size.height()}, Qt::Vertical);
    } else {
        frame_->resizeDocks({this}, {size.width()}, Qt::Horizontal);
    }
    sizing_ = false;
}

void CResizableBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (sizing_ || !created_) return;
    // The size across a docked bar, or the whole floating size, is kept for the next time the bar
    // returns to that side.
    const QSize size = event->size();
    switch (DockSide()) {
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea: horizontal_.setHeight(size.height()); break;
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: vertical_.setWidth(size.width()); break;
    default:
        if (isFloating()) floating_ = size;
        break;
    }
}

void CResizableBar::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    // Only a bar hidden by itself is reported: not one that goes with a minimised or hidden frame.
    if (!created_ || !frame_ || event->spontaneous() || !isHidden()) return;
    // The event queue takes ownership and deletes the event after delivery, so it must come from
    // the heap.
    QCoreApplication::postEvent(frame_, new BarVisibilityEvent(VisibilityMessage(), 0, VisibilityBar()));
}
