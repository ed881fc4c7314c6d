// A drawn view that comes up under the pointer between the two clicks of a double click (opened by
// the first) takes nothing of the second; nor does a screen (an MDI sub-window) or a dialog that the
// first click opened, wherever in it the second lands. Told by the clicks' own event times and
// places, so that the events below, delivered as the window system delivers them, decide alone.
#include "platform/double_click.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/drawn_view.h"
#include "tests/support/qt/timed_mouse.h"

namespace {

// What of the mouse reaches a widget.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    int presses = 0;
    int doubleClicks = 0;
    int releases = 0;
    int dragMoves = 0;
    int hoverMoves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseMoveEvent(QMouseEvent* event) override { ++(event->buttons() ? dragMoves : hoverMoves); }
};
using CountingView = Counting<DrawnView>;
using CountingWidget = Counting<QWidget>;

// A window with a widget under the pointer (the list that is clicked) and a drawn view over it,
// hidden until shown (the screen that the click opens).
class DoubleClickAcrossWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        window_.setFixedSize(300, 200);
        list_.setGeometry(window_.rect());
        view_.setGeometry(window_.rect());
        view_.setMouseTracking(true);
        view_.hide();
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        time_ = timed_mouse::TimeAfterAll();
    }
    void TearDown() override { timed_mouse::LetQTestFollow(time_); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::MouseButton button, int time) {
        timed_mouse::Send(window_, type, at, held, button, time);
    }
    void Click(QPoint at, int time) { timed_mouse::Click(window_, at, time); }

    PressTracker tracker_;
    QWidget window_;
    QWidget list_{&window_};
    CountingView view_{&window_};
    int time_ = 0;
};

TEST_F(DoubleClickAcrossWidgets, TheViewTakesNoneOfTheSecondClickOfTheDoubleClickThatOpenedItButItsOwnClicks) {
    const QPoint at(100, 80);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct Case {
        const char* what;
        int after;    // ms of event time from the first press to the second
        QPoint move;  // from the first press's place to the second's
        bool taken;
    };
    const Case cases[] = {
        {"the second click of the double click", 120, {}, false},
        {"a click after the double-click time", interval + 1, {}, true},
        {"a click beyond the double-click distance", 120, {40, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_.hide();
        view_.presses = view_.doubleClicks = view_.releases = view_.dragMoves = view_.hoverMoves = 0;
        Click(at, time_);
        view_.show();
        view_.raise();
        Click(at + c.move, time_ + c.after);
        EXPECT_EQ(view_.presses, c.taken ? 1 : 0);
        EXPECT_EQ(view_.doubleClicks, 0);
        EXPECT_EQ(view_.dragMoves, c.taken ? 1 : 0);
        EXPECT_EQ(view_.releases, c.taken ? 1 : 0);
        // The pointer moving on is the view's again.
        const int hovered = view_.hoverMoves;
        Send(QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::NoButton, time_ + c.after + 30);
        EXPECT_EQ(view_.hoverMoves, hovered + 1);
        // And so is its next click.
        Click(at, time_ + c.after + 10 * interval);
        EXPECT_EQ(view_.presses, c.taken ? 2 : 1);
        time_ += 100 * interval;
    }
}

TEST_F(DoubleClickAcrossWidgets, ADoubleClickOnTheViewIsAllTheViews) {
    view_.show();
    const QPoint at(100, 80);
    Click(at, time_);
    Click(at, time_ + 120);
    EXPECT_EQ(view_.presses, 1);
    EXPECT_EQ(view_.doubleClicks, 1) << "the second press comes as the double click";
    EXPECT_EQ(view_.dragMoves, 2);
    EXPECT_EQ(view_.releases, 2);
}

// A main window whose MDI area holds a list; the first click of a double click on the list opens a
// screen (a sub-window) or a dialog under the pointer.
class WindowOpenedByAClick : public ::testing::Test {
protected:
    void SetUp() override {
        main_.setFixedSize(500, 300);
        area_.setGeometry(main_.rect());
        QMdiSubWindow* listWindow = area_.addSubWindow(&list_);
        listWindow->setGeometry(0, 0, 250, 300);
        sub_ = area_.addSubWindow(&screen_);
        sub_->setGeometry(50, 0, 300, 250);
        sub_->hide();
        dialog_.setFixedSize(300, 200);
        dialogContent_.setGeometry(dialog_.rect());
        screen_.setMouseTracking(true);
        dialogContent_.setMouseTracking(true);
        main_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
        time_ = timed_mouse::TimeAfterAll();
    }
    void TearDown() override {
        dialog_.hide();
        timed_mouse::LetQTestFollow(time_);
    }
    // Where the list is clicked, on the screen's place too (in the main window).
    static QPoint ListPoint() { return {100, 100}; }
    // Whether a point of the main window lies on the widget (of the main window or of the dialog).
    bool Under(QPoint at, QWidget& widget) {
        QWidget& top = *widget.window();
        QWidget* child = top.childAt(top.mapFromGlobal(main_.mapToGlobal(at)));
        return child && (child == &widget || widget.isAncestorOf(child));
    }
    // The point of the main window in the widget's coordinates.
    QPoint In(QWidget& widget, QPoint at) { return widget.mapFromGlobal(main_.mapToGlobal(at)); }

    PressTracker tracker_;
    QWidget main_;
    QMdiArea area_{&main_};
    CountingWidget list_;
    CountingWidget screen_;
    QMdiSubWindow* sub_ = nullptr;
    QDialog dialog_;
    CountingWidget dialogContent_{&dialog_};
    int time_ = 0;
};

TEST_F(WindowOpenedByAClick, TakesNothingOfTheSecondClickWhereverItLandsWithinTheDoubleClickTime) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    ASSERT_LT(distance, 8) << "the moved click must lie past the double-click distance";
    struct Case {
        const char* what;
        bool dialog;  // else a screen in the MDI area
        int after;    // ms of event time from the first press to the second
        QPoint move;  // from the first press's place to the second's
        bool taken;
    };
    const Case cases[] = {
        {"the screen: the double click", false, 120, {}, false},
        {"the screen: moved 8 px, at the end of the double-click time", false, interval - 1, {8, 0}, false},
        {"the screen: moved far, within the double-click time", false, 200, {150, 60}, false},
        {"the screen: after the double-click time", false, interval, {8, 0}, true},
        {"the dialog: the double click", true, 120, {}, false},
        {"the dialog: moved 8 px, at the end of the double-click time", true, interval - 1, {0, 8}, false},
        {"the dialog: after the double-click time", true, interval, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sub_->hide();
        dialog_.hide();
        CountingWidget& target = c.dialog ? dialogContent_ : screen_;
        target.presses = target.doubleClicks = target.releases = target.dragMoves = target.hoverMoves = 0;
        const QPoint at = ListPoint();
        const int listPresses = list_.presses;
        timed_mouse::Click(main_, at, time_);
        ASSERT_EQ(list_.presses, listPresses + 1);
        if (c.dialog) {
            dialog_.move(main_.mapToGlobal(at - QPoint(100, 80)));
            dialog_.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
        } else {
            sub_->show();
        }
        ASSERT_TRUE(Under(at + c.move, target));
        timed_mouse::Click(target, In(target, at + c.move), time_ + c.after);
        EXPECT_EQ(target.presses + target.doubleClicks, c.taken ? 1 : 0);
        EXPECT_EQ(target.dragMoves, c.taken ? 1 : 0);
        EXPECT_EQ(target.releases, c.taken ? 1 : 0);
        // The pointer moving on is the window's again, and so is its next click.
        const int hovered = target.hoverMoves;
        timed_mouse::Send(target, QEvent::MouseMove, In(target, at + c.move + QPoint(5, 5)), Qt::NoButton,
                          Qt::NoButton, time_ + c.after + 30);
        EXPECT_EQ(target.hoverMoves, hovered + 1);
        timed_mouse::Click(target, In(target, at), time_ + c.after + 10 * interval);
        EXPECT_EQ(target.presses + target.doubleClicks, c.taken ? 2 : 1);
        time_ += 100 * interval;
    }
}

TEST_F(WindowOpenedByAClick, AClickOutsideTheOpenedWindowIsTakenWithinTheDoubleClickTime) {
    timed_mouse::Click(main_, ListPoint(), time_);
    sub_->show();
    // The list again, beside the screen, 150 ms after the click that opened it.
    const QPoint beside(20, 280);
    ASSERT_TRUE(Under(beside, list_));
    timed_mouse::Click(main_, beside, time_ + 150);
    EXPECT_EQ(list_.presses, 2);
    EXPECT_EQ(list_.releases, 2);
    EXPECT_EQ(screen_.presses + screen_.doubleClicks, 0);
}

// A press on a screen whose close is posted is taken away whole, until the close is refused.
TEST_F(WindowOpenedByAClick, TakesAwayPressesOnAClosingScreenUntilItsCloseIsRefused) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPoint at = ListPoint();
    sub_->show();
    DropPressesWhileClosing(*sub_);
    const int presses = screen_.presses, releases = screen_.releases, dragMoves = screen_.dragMoves;
    const int listPresses = list_.presses;
    timed_mouse::Click(main_, at, time_);
    EXPECT_EQ(screen_.presses + screen_.doubleClicks, presses) << "a press on a closing screen";
    EXPECT_EQ(screen_.dragMoves, dragMoves);
    EXPECT_EQ(screen_.releases, releases);
    EXPECT_EQ(list_.presses, listPresses);
    TakePressesAgain(*sub_);
    timed_mouse::Click(main_, at, time_ + 100 * interval);
    EXPECT_EQ(screen_.presses, presses + 1) << "the close was refused: the screen's presses are its own again";
    time_ += 200 * interval;
}

}  // namespace
