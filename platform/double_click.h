#pragma once
// The double click as the window system makes it: two presses of one button whose own event times
// lie within the double-click time and whose places lie within its distance. A press is told by
// those times, never by a clock read while it is handled, which a busy machine reads late.
//
// A screen or dialog that a click opens under the pointer receives the second press of the user's
// double click (as the double click, which is how the widgets receive a second press) before any
// press of its own: the window program keeps the presses of all its windows, so that a drawn view
// can tell the end of a double click begun elsewhere from a click aimed at it.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;

// Whether a press at `at` at event time `time` follows a press at firstAt at firstTime within the
// double-click time and distance.
bool WithinDoubleClick(quint64 firstTime, QPoint firstAt, quint64 time, QPoint at);

class PressTracker : public QObject {
    Q_OBJECT
public:
    // Installs itself as an event filter of the application (which must exist) and becomes the
    // tracker that EndsDoubleClickBegunElsewhere asks; the tracker made last wins.
    PressTracker();
    ~PressTracker() override;

    // Whether the press (or double click) being handled ends a double click whose first press
    // went to another widget, or to one that has gone since.
    bool EndsDoubleClickBegunElsewhere(const QMouseEvent& press) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        quint64 time = 0;
        QPoint at;
        Qt::MouseButton button = Qt::NoButton;
        // The first widget it was given to (the window before it is no widget); null once that
        // widget has gone.
        QPointer<QObject> receiver;
        bool given = false;
        bool known = false;
    };
    bool IsLast(const QMouseEvent& press) const;

    Press last_;
    Press before_;
};

// The answer of the tracker installed last; false when none is installed.
bool EndsDoubleClickBegunElsewhere(const QMouseEvent& press);
