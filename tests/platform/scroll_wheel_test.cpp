// The mouse wheel over a drawn list scrolls it as clicks on its bar's arrows do, and a table's bar
// with the keyboard focus reports the keys as a scroll-bar control does.
#include "platform/scroll_wheel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/drawn_view.h"
#include "platform/table_scroll_bar.h"

namespace {
using Report = std::pair<int, int>;

// Sends a wheel turn (angle delta) at a point of the widget; true when the widget took it (an event
// it leaves goes on to its parent when it comes from the window system).
bool Turn(QWidget& widget, QPoint at, QPoint delta) {
    QWheelEvent wheel(at, widget.mapToGlobal(QPointF(at)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
    return wheel.isAccepted();
}

// A table's bar whose table follows the line codes as a list does, top row clamped into the range.
class TableBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.SetScrollRange(0, 10);
        bar.SetScrollPos(4);
        bar.resize(16, 200);
        bar.onScroll = [this](int code, int position) {
            reports.emplace_back(code, position);
            const int step = code == SB_LINEDOWN ? 1 : code == SB_LINEUP ? -1 : 0;
            bar.SetScrollPos(bar.GetScrollPos() + step);
        };
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Report& r : reports) codes.push_back(r.first);
        return codes;
    }
    TableScrollBar bar{Qt::Vertical};
    std::vector<Report> reports;
};

TEST_F(TableBarTest, ANotchOfTheWheelIsThreeClicksOnAnArrowAndStopsAtTheEnds) {
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    EXPECT_TRUE(Turn(bar, {8, 100}, {0, -120}));
    EXPECT_EQ(reports, (std::vector<Report>{{SB_LINEDOWN, 4}, {SB_LINEDOWN, 5}, {SB_LINEDOWN, 6}}));
    EXPECT_EQ(bar.GetScrollPos(), 7);
    reports.clear();
    Turn(bar, {8, 100}, {0, 120});
    EXPECT_EQ(Codes(), (std::vector<int>(3, SB_LINEUP)));
    EXPECT_EQ(bar.GetScrollPos(), 4);
    // Two notches from 9 reach the end (10) with one click; a further notch reports nothing.
    bar.SetScrollPos(9);
    reports.clear();
    Turn(bar, {8, 100}, {0, -240});
    Turn(bar, {8, 100}, {0, -120});
    EXPECT_EQ(reports, (std::vector<Report>{{SB_LINEDOWN, 9}}));
    EXPECT_EQ(bar.GetScrollPos(), 10);
    bar.SetScrollPos(1);
    reports.clear();
    Turn(bar, {8, 100}, {0, 360});
    EXPECT_EQ(bar.GetScrollPos(), 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TableBarTest, TurnsOfLessThanALineAddUpUntilTheyTurnBack) {
    // A fine wheel or a touch pad: 40 is a line at three lines a notch.
    Turn(bar, {8, 100}, {0, -30});
    EXPECT_TRUE(reports.empty());
    Turn(bar, {8, 100}, {0, -30});
    EXPECT_EQ(Codes(), std::vector<int>{SB_LINEDOWN});
    // 20 left over; a turn back drops it, so that 30 up is no line yet.
    Turn(bar, {8, 100}, {0, 30});
    EXPECT_EQ(reports.size(), 1u);
    Turn(bar, {8, 100}, {0, 10});
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEUP}));
}

TEST_F(TableBarTest, WithTheFocusTheKeysReportTheirScrollCodes) {
    const std::pair<int, int> keys[] = {{Qt::Key_Down, SB_LINEDOWN}, {Qt::Key_Right, SB_LINEDOWN},
                                        {Qt::Key_Up, SB_LINEUP},     {Qt::Key_Left, SB_LINEUP},
                                        {Qt::Key_PageDown, SB_PAGEDOWN}, {Qt::Key_PageUp, SB_PAGEUP},
                                        {Qt::Key_Home, SB_TOP},      {Qt::Key_End, SB_BOTTOM}};
    for (const auto& [key, code] : keys) {
        reports.clear();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        EXPECT_TRUE(press.isAccepted()) << key;
        EXPECT_EQ(Codes(), std::vector<int>{code}) << key;
    }
    // The bar itself does not move on a code its table does not take.
    EXPECT_EQ(bar.GetScrollPos(), 4);
    reports.clear();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&bar, &other);
    EXPECT_TRUE(reports.empty());
}

// A host 600 x 300 whose drawn surface (500 wide) holds two lists side by side, each with its bar
// against its right edge: a table's bar at x 150 beside rows 40 to 140, a plain bar at x 400 beside
// rows 40 to 240 with a bar of columns under that list (y 241), and a bar standing apart from the
// surface at x 560.
class WheelHost : public QWidget {
public:
    WheelHost() {
        resize(600, 300);
        surface.setGeometry(0, 0, 500, 300);
        left.setGeometry(150, 40, 16, 101);
        right.setGeometry(400, 40, 16, 201);
        columns.setGeometry(250, 241, 150, 16);
        apart.setGeometry(560, 0, 16, 300);
        for (QScrollBar* bar : Bars()) {
            bar->setRange(0, 50);
            bar->setValue(10);
        }
        // The table follows its lines.
        left.onScroll = [this](int code, int) {
            left.SetScrollPos(left.GetScrollPos() + (code == SB_LINEDOWN ? 1 : code == SB_LINEUP ? -1 : 0));
        };
        show();
    }
    std::vector<QScrollBar*> Bars() { return {&left, &right, &columns, &apart}; }
    // The bars' positions.
    std::vector<int> Values() {
        std::vector<int> values;
        for (QScrollBar* bar : Bars()) values.push_back(bar->value());
        return values;
    }
    DrawnView surface{this};
    TableScrollBar left{Qt::Vertical, this};
    QScrollBar right{Qt::Vertical, this};
    QScrollBar columns{Qt::Horizontal, this};
    QScrollBar apart{Qt::Vertical, this};
};

TEST(DrawnListWheel, TurnsTheBarOfTheListUnderThePointer) {
    struct Case {
        const char* where;
        QPoint at;
        QPoint delta;
        std::vector<int> values;  // left, right, columns, apart
    };
    const Case cases[] = {
        {"the left list", {100, 90}, {0, -120}, {13, 10, 10, 10}},
        {"the left list's last line", {148, 140}, {0, 120}, {7, 10, 10, 10}},
        {"the right list", {300, 90}, {0, -120}, {10, 13, 10, 10}},
        {"the right list, under the left one's bar", {158, 200}, {0, -120}, {10, 13, 10, 10}},
        {"the right list, sideways", {300, 90}, {-120, 0}, {10, 10, 13, 10}},
    };
    for (const Case& c : cases) {
        WheelHost host;
        EXPECT_TRUE(Turn(host.surface, c.at, c.delta)) << c.where;
        EXPECT_EQ(host.Values(), c.values) << c.where;
    }
}

TEST(DrawnListWheel, ElsewhereTheWheelGoesOnToTheParent) {
    struct Case {
        const char* where;
        QPoint at;
        QPoint delta;
    };
    const Case cases[] = {
        {"above the lists' rows (their header)", {100, 20}, {0, -120}},
        {"right of the last list", {450, 90}, {0, -120}},
        {"left of the bar of columns, sideways", {100, 200}, {-120, 0}},
    };
    for (const Case& c : cases) {
        WheelHost host;
        EXPECT_FALSE(Turn(host.surface, c.at, c.delta)) << c.where;
        EXPECT_EQ(host.Values(), (std::vector<int>{10, 10, 10, 10})) << c.where;
    }
    // A hidden or disabled bar is no list's, and a list of Qt scrolls itself.
    WheelHost host;
    host.left.hide();
    host.right.setEnabled(false);
    EXPECT_FALSE(Turn(host.surface, {100, 90}, {0, -120}));
    EXPECT_EQ(host.Values(), (std::vector<int>{10, 10, 10, 10}));
    QListWidget list(&host.surface);
    for (int k = 0; k < 100; ++k) list.addItem(QString::number(k));
    list.setGeometry(0, 150, 140, 100);
    list.show();
    QScrollBar* own = list.verticalScrollBar();
    ASSERT_TRUE(own->isVisible());
    EXPECT_EQ(DrawnListBarAt(host.surface, {20, 200}, Qt::Vertical), nullptr)
        << "the list's own bar beside the point does not make it a drawn list's";
}

}  // namespace
