// The splash window and the version box: shown only when enabled and only once, gone at the first
// key or mouse press (not at a mouse move) or when its time is up, with the school's name on it.
#include "app/splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "data/state.h"
#include "platform/dialog_items.h"
#include "ui/link_labels.h"
#include "tests/support/test_support.h"

namespace {

QMouseEvent Mouse(QEvent::Type type) {
    return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
}

// Lets the deferred deletion of a splash that was taken away happen.
void FlushDeletes() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST(Splash, DisabledShowsNothingAndLetsEveryMessageThrough) {
    CSplashWnd::EnableSplash(0);
    QWidget owner;
    CSplashWnd::ShowSplash(&owner);
    EXPECT_EQ(g_splashWnd, nullptr);
    QMouseEvent press = Mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(press), 1);
}

TEST(Splash, ShownOnceAndGoneAtTheFirstPress) {
    g_settings.g_companyName = Sjis("翠環高等学校");
    QWidget owner;
    CSplashWnd::ShowSplash(&owner);
    CSplashWnd* first = g_splashWnd;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), first->Picture().size());
    CSplashWnd::ShowSplash(&owner);
    EXPECT_EQ(g_splashWnd, first) << "a second splash is not made";
    EXPECT_EQ(SplashSchoolLine(), "学校名 : 翠環高等学校");

    QMouseEvent move = Mouse(QEvent::MouseMove);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(move), 1);
    EXPECT_EQ(g_splashWnd, first) << "a mouse move leaves it";

    // The splash watches the program's events itself: a click anywhere takes it away.
    QMouseEvent click = Mouse(QEvent::MouseButtonPress);
    QApplication::sendEvent(&owner, &click);
    EXPECT_EQ(g_splashWnd, nullptr);
    FlushDeletes();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(key), 1) << "no splash, nothing to take away";

    CSplashWnd::ShowSplash(&owner);
    ASSERT_NE(g_splashWnd, nullptr);
    EXPECT_EQ(CSplashWnd::PreTranslateAppMessage(key), 0) << "a key press takes it away and goes on";
    EXPECT_EQ(g_splashWnd, nullptr);
    FlushDeletes();
}

TEST(Splash, GoesWhenItsTimeIsUp) {
    QWidget owner;
    CSplashWnd::ShowSplash(&owner);
    ASSERT_NE(g_splashWnd, nullptr);
    QTimer* timer = g_splashWnd->Timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 4000);
    // Its time comes at once: the event loop's next pass takes it away.
    timer->start(0);
    for (int pass = 0; pass < 10 && g_splashWnd; ++pass) QApplication::processEvents();
    EXPECT_EQ(g_splashWnd, nullptr);
    FlushDeletes();
}

// The two lines are link labels: a click on the blue, underlined link opens the maker's page with
// the desktop; a click on the version line opens nothing.
TEST(AboutBox, TheLinkOpensTheMakersPageAndTheVersionLineNothing) {
    std::vector<QString> opened;
    SetShellOpener([&](const QString& text) {
        opened.push_back(text);
        return true;
    });
    CAboutDlg about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(about.VersionText(), QStringLiteral("Version : Ver 1.0.0"));
    EXPECT_EQ(about.LinkText().toStdString(), kMakerWebPage);
    EXPECT_EQ(about.Link()->TextColor(), RGB(0, 0, 255));
    EXPECT_EQ(about.Link()->Underline(), 1);
    EXPECT_EQ(about.Link()->cursor().shape(), Qt::PointingHandCursor);
    QWidget* version = GetDlgItem(&about, CAboutDlg::kVersionLabel);
    ASSERT_NE(version, nullptr);
    // Clicks on the version line go to the box beneath it.
    EXPECT_EQ(about.childAt(version->geometry().center()), nullptr);
    EXPECT_EQ(about.childAt(about.Link()->geometry().center()), about.Link());
    QTest::mouseClick(about.Link(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(opened, (std::vector<QString>{QString::fromUtf8(kMakerWebPage)}));
    SetShellOpener({});
}

}  // namespace
