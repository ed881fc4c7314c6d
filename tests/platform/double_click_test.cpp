// A drawn view that comes up under the pointer between the two clicks of a double click (opened by
// the first) takes nothing of the second; told by the clicks' own event times and places, so that
// the events below, delivered as the window system delivers them, decide alone.
#include "platform/double_click.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/drawn_view.h"

namespace {

class CountingView : public DrawnView {
public:
    using DrawnView::DrawnView;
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
        time_ = QTest::lastMouseTimestamp + 10 * QTest::mouseDoubleClickInterval;
    }
    void TearDown() override { QTest::lastMouseTimestamp = time_ + 10 * QTest::mouseDoubleClickInterval; }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::MouseButton button, int time) {
        qt_handleMouseEvent(window_.windowHandle(), at, window_.mapToGlobal(at), held, button, type, {}, time);
    }
    // A left click at a point, pressed at `time`; the pointer moves a little with the button held.
    void Click(QPoint at, int time) {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, time);
        Send(QEvent::MouseMove, at + QPoint(1, 0), Qt::LeftButton, Qt::NoButton, time + 10);
        Send(QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, time + 20);
    }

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

}  // namespace
