// The docking bars: sizes taken from the hosted dialog, the minimum size, and the report a hidden
// bar posts to its frame (and only when the bar itself was hidden).
#include "app/sizing_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QMainWindow>

#include "app/navigation_panel.h"

namespace {

// The panel inside the bar is only docked and hidden here: nothing is asked of its host.
class IdleNavigationHost : public INavigationHost {
public:
    bool AnyScreenOpen() override { return false; }
    bool EditPeriod(int) override { return false; }
    void PostCommand(int) override {}
    bool CloseScreens(const std::vector<int>&) override { return true; }
    bool WizardOpen() override { return false; }
    void ShowImportExportDialog() override {}
};

// A frame that keeps the bars' reports.
class RecordingFrame : public QMainWindow {
public:
    // A copy of what one report carried; bar may be nullptr, as it is for the navigation bar
    // below.
    struct Report {
        int message, wParam;
        QWidget* bar;
    };
    std::vector<Report> reports;

protected:
    // The type check comes first because the cast is unchecked. The fields are copied out since
    // the event does not outlive its delivery, and returning true ends its handling here; other
    // events go on to QMainWindow.
    bool event(QEvent* e) override {
        if (e->type() == BarVisibilityEvent::EventType()) {
            auto* report = static_cast<BarVisibilityEvent*>(e);
            reports.push_back({report->message, report->wParam, report->bar});
            return true;
        }
        return QMainWindow::event(e);
    }
};

QWidget* Dialog(int w, int h) {
    auto* dialog = new QWidget;
    dialog->resize(w, h);
    return dialog;
}

TEST(ResizableBar, TakesItsSizesFromTheDialog) {
    RecordingFrame frame;
    // Declared after the frame, so it is destroyed before it.
    CResizableBar bar;
    ASSERT_EQ(bar.Create(&frame, Dialog(230, 300), QStringLiteral("翠環"), 500), 1);
    EXPECT_EQ(bar.Created(), 1);
    EXPECT_EQ(bar.SizeFor(Qt::NoDockWidgetArea), QSize(230, 300));
    // Docking adds 9 to one dimension only: at the left 230 becomes 239 and the height stays 300,
    // at the top 300 becomes 309 and the width stays 230. Undocked, nothing is added.
    EXPECT_EQ(bar.SizeFor(Qt::LeftDockWidgetArea), QSize(239, 300));
    EXPECT_EQ(bar.SizeFor(Qt::TopDockWidgetArea), QSize(230, 309));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("翠環"));
    EXPECT_GE(bar.minimumWidth(), CResizableBar::kMinimumSize);
    EXPECT_GE(bar.minimumHeight(), CResizableBar::kMinimumSize);
}

TEST(ResizableBar, HidingByItsCloseButtonReportsToTheFrame) {
    RecordingFrame frame;
    // On the heap, because addDockWidget makes the frame the parent, and a parent deletes its
    // children.
    auto* nav = new CResizableBar;
    IdleNavigationHost host;
    auto* panel = new CNavigationPanelDlg(nullptr, host);
    nav->Create(&frame, panel, QStringLiteral("翠環"), CNavigationPanelDlg::kDialogId);
    EXPECT_EQ(g_navigationPanel, panel) << "dialog 167 becomes the application's panel";
    auto* period = new CPeriodResizableBar;
    period->Create(&frame, Dialog(200, 30), QStringLiteral("期間"), 267);
    frame.addDockWidget(Qt::LeftDockWidgetArea, nav);
    frame.addDockWidget(Qt::TopDockWidgetArea, period);
    frame.resize(800, 600);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(nav->DockSide(), Qt::LeftDockWidgetArea);
    EXPECT_GE(nav->width(), CResizableBar::kMinimumSize);

    // A frame that hides takes its bars along without a report.
    frame.hide();
    // Posted reports arrive only when events are processed; without this pass the check for an
    // empty list would hold even if a report were waiting.
    QApplication::processEvents();
    EXPECT_TRUE(frame.reports.empty());
    frame.show();
    QApplication::processEvents();

    // The order of the two closes is the order of the reports checked below: the navigation bar is
    // reports[0], the period bar reports[1].
    nav->close();
    period->close();
    QApplication::processEvents();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[0].message, 0x857);
    EXPECT_EQ(frame.reports[0].wParam, 0);
    EXPECT_EQ(frame.reports[0].bar, nullptr);
    EXPECT_EQ(frame.reports[1].message, 0x101C);
    EXPECT_EQ(frame.reports[1].bar, period) << "the period bar names itself";

    // A hidden bar stays made and comes back.
    nav->show();
    QApplication::processEvents();
    EXPECT_TRUE(nav->isVisible());
    EXPECT_EQ(frame.reports.size(), 2u);
}

TEST(ResizableBar, CannotBeDraggedBelowTheMinimum) {
    RecordingFrame frame;
    auto* bar = new CResizableBar;
    bar->Create(&frame, Dialog(100, 120), QStringLiteral("x"), 500);
    frame.addDockWidget(Qt::TopDockWidgetArea, bar);
    frame.resize(600, 400);
    frame.show();
    QApplication::processEvents();
    // Asks for a height of 5, which the layout must not grant.
    frame.resizeDocks({bar}, {5}, Qt::Vertical);
    QApplication::processEvents();
    EXPECT_GE(bar->height(), CResizableBar::kMinimumSize);
    frame.resizeDocks({bar}, {150}, Qt::Vertical);
    QApplication::processEvents();
    // Compared with the height the bar really got, not with 150, since the layout has the last
    // word on it.
    EXPECT_EQ(bar->SizeFor(Qt::TopDockWidgetArea).height(), bar->height()) << "the dragged size is kept";
}

TEST(ResizableBar, MovingFromTheLeftToTheTopTakesTheHorizontalSize) {
    RecordingFrame frame;
    // The central widget takes up the space left over, so the bar keeps its own size instead of
    // being stretched over the frame.
    frame.setCentralWidget(new QWidget);
    auto* bar = new CResizableBar;
    bar->Create(&frame, Dialog(230, 120), QStringLiteral("x"), 500);
    frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
    frame.resize(900, 700);
    frame.show();
    QApplication::processEvents();
    // The dialog's 230 plus 9 for docking at the side.
    EXPECT_EQ(bar->width(), 239);
    // Adding a bar that is already docked moves it. Its height must now come from the dialog, 120
    // + 9 = 129, and not from the height it had at the left.
    frame.addDockWidget(Qt::TopDockWidgetArea, bar);
    QApplication::processEvents();
    EXPECT_EQ(bar->DockSide(), Qt::TopDockWidgetArea);
    EXPECT_EQ(bar->height(), 129);
    bar->setFloating(true);
    QApplication::processEvents();
    EXPECT_EQ(bar->DockSide(), Qt::NoDockWidgetArea);
    // Floating drops the 9 again, leaving the dialog's own 230 by 120.
    EXPECT_EQ(bar->size(), QSize(230, 120));
}

}  // namespace
