#pragma once
// Mouse events that carry their own event times, sent to the window of a widget as the window system
// sends them: the times and places of the presses alone decide what is a double click, never the
// wall clock. (QTest's own clicks keep their presses a double-click time apart.)
//
//     const int time = timed_mouse::TimeAfterAll();
//     timed_mouse::Click(list, cell, time);           // the first click of a double click
//     timed_mouse::Click(list, cell, time + 120);     // and its second
//     timed_mouse::LetQTestFollow(time + 120);
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace timed_mouse {

// One mouse event at a point of the widget (in its own coordinates) at event time `time`, given to
// the widget's window, which hands it to the widget under the point.
inline void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::MouseButton button,
                 int time) {
    QWidget* top = widget.window();
    const QPoint global = widget.mapToGlobal(at);
    qt_handleMouseEvent(top->windowHandle(), top->mapFromGlobal(global), global, held, button, type, {}, time);
}

// A left click pressed at `time`: the pointer moves by `drag` with the button held (10 ms later),
// and the button comes up there (20 ms after the press).
inline void Click(QWidget& widget, QPoint at, int time, QPoint drag = QPoint(1, 0)) {
    Send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, time);
    Send(widget, QEvent::MouseMove, at + drag, Qt::LeftButton, Qt::NoButton, time + 10);
    Send(widget, QEvent::MouseButtonRelease, at + drag, Qt::NoButton, Qt::LeftButton, time + 20);
}

// An event time well after every mouse event sent so far, QTest's included.
inline int TimeAfterAll() { return int(QTest::lastMouseTimestamp) + 10 * QTest::mouseDoubleClickInterval; }

// QTest's next mouse events come well after `time`, never as the second click of one sent here.
inline void LetQTestFollow(int time) { QTest::lastMouseTimestamp = ulong(time) + 10 * QTest::mouseDoubleClickInterval; }

}  // namespace timed_mouse
