#pragma once
// The double click as the window system makes it: two presses of one button whose own event times
// lie within the double-click time and whose places lie within its distance. A press is told by
// those times, never by a clock read while it is handled, which a busy machine reads late.
//
// A screen or dialog that a click opens under the pointer receives the second press of the user's
// double click before any press of its own, and the hand may have moved between the clicks, past
// the double-click distance. The program keeps the presses of all its windows: a press on a screen
// (an MDI sub-window) or a dialog that comes within the double-click time of the press that opened
// it is the second click of that double click, wherever in it it lands, and is taken away whole
// (the press, the moves with its button held and the release) before any widget sees it. A drawn
// view tells the end of a double click begun on another widget as well (DrawnView).
//
// A double click that closes a screen closes only it: its second press, when the screen its first
// press went to has gone (closed by that press), is taken away wherever it lands, as is every press
// on a screen whose close is on its way. The buttons of a maximised screen in the menu bar (its
// close box among them) are that screen's.
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class QWindow;

// Whether a press at event time `time` follows a press at firstTime within the double-click time.
bool WithinDoubleClickTime(quint64 firstTime, quint64 time);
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

    // A screen (an MDI sub-window) whose close has been posted: presses on it are taken away
    // until it has gone, or until TakePressesAgain (its close refused).
    void DropPressesWhileClosing(QWidget& screen);
    void TakePressesAgain(QWidget& screen);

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
        // Taken away (the second click of the double click that opened the window it landed on, or
        // of one that closed a screen; a press on a closing screen).
        bool dropped = false;
        // The screen the window gave it to, when it went to one (null once that screen has gone).
        QPointer<QWidget> screen;
        bool onScreen = false;
    };
    // A screen or dialog shown, with the last press before it was shown: the press that opened it.
    struct Opened {
        QPointer<QWidget> window;
        Press opening;
    };
    bool IsLast(const QMouseEvent& press) const;
    void NoteShown(QWidget& widget);
    // Whether a new press on `under` ends the double click whose first press opened a screen or
    // dialog there.
    bool OpenedByTheFirstClick(QWidget& under, const QMouseEvent& press);
    // Whether a new press ends a double click whose first press (`first`) went to a screen that
    // has gone or is closing since.
    bool EndsDoubleClickOnAClosedScreen(const Press& first, const QMouseEvent& press) const;
    bool Closing(const QWidget* screen) const;

    Press last_;
    Press before_;
    std::vector<Opened> opened_;
    std::vector<QPointer<QWidget>> closing_;
    // The button of the press taken away, until its release.
    Qt::MouseButton dropping_ = Qt::NoButton;
};

// The answer of the tracker installed last; false when none is installed.
bool EndsDoubleClickBegunElsewhere(const QMouseEvent& press);
// Told to the tracker installed last (nothing when none is installed).
void DropPressesWhileClosing(QWidget& screen);
void TakePressesAgain(QWidget& screen);
