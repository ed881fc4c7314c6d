// The screen manager: every screen code opened through its command, with its caption, minimum
// size, toolbar and companion bar; the screens that are brought back, the groups and the blockers;
// the manual-creation screens; the rectangles kept between openings; and the screens that are not
// built yet.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QToolBar>

#include "app/navigation_panel.h"
#include "app/program_icon.h"
#include "data/state.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "ui/frame_fonts.h"

namespace {

// The frames come back in the order ChildFrames() lists them, and the manual-screen test relies on
// that order through front() and back(). The list is a snapshot of borrowed pointers: after a
// frame is closed or opened, call this again instead of using the old vector.
std::vector<CChildFrame*> FramesOf(CMainFrame& frame, int screen) {
    std::vector<CChildFrame*> out;
    for (CChildFrame* f : frame.ChildFrames())
        if (f->Screen() == screen) out.push_back(f);
    return out;
}

// Returns the id of the dialog bar that is shown, or 0 when none is, so the result can be compared
// directly with CompanionDialogBar(). A second shown bar is recorded as a failure but does not
// stop the loop. isHidden() reads the bar's own hidden state, so the answer does not depend on the
// main window being on the screen.
int ShownDialogBar(CMainFrame& frame) {
    int shown = 0;
    for (int id : kDialogBarIds)
        if (!frame.DialogBar(id)->isHidden()) {
            EXPECT_EQ(shown, 0) << "two dialog bars shown";
            shown = id;
        }
    return shown;
}

class ScreenManagerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test works on an
    // application that did not start.
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    CTimetableApp& app() { return started_.app(); }
    // Returns whatever child is active after the command. When the command is refused that can be
    // a screen opened earlier, or null, so tests of a refusal look at FramesOf() instead of this
    // result.
    CChildFrame* Open(int command) {
        frame().DispatchCommand(command);
        return frame().ActiveChild();
    }

    ScriptedMessages messages_;
    StandInScreens screens_;
    StartedApp started_;
};

// Both timetable modes are walked because the companion bar depends on the mode as well as on the
// screen. The mode is set before a screen is opened, and each row starts with everything closed.
TEST_F(ScreenManagerTest, EveryScreenOpensThroughItsCommandWithCaptionSizeAndBars) {
    for (int mode : {TT_MODE_WEEKLY, TT_MODE_CYCLE}) {
        g_settings.g_timetableMode = mode;
        for (const ScreenInfo& row : ScreenTable()) {
            SCOPED_TRACE("screen " + std::to_string(row.code) + " mode " + std::to_string(mode));
            ASSERT_TRUE(app().CloseAllScreens());
            ASSERT_EQ(app().AnyScreenOpen(), 0);
            // Read before the command runs, because the caption of a manual screen is numbered one
            // above this count: a count of 0 gives 手動1.
            const int manualCount = g_app.g_manualScreenCount;
            frame().DispatchCommand(row.command);
            const auto frames = FramesOf(frame(), row.code);
            ASSERT_EQ(frames.size(), 1u);
            CChildFrame* child = frames[0];
            EXPECT_EQ(frame().ActiveChild(), child);
            EXPECT_EQ(g_flags.g_curScreen, row.code);
            EXPECT_EQ(ScreenOpenFlag(row.code), 1);
            const std::string caption =
                row.code == SCREEN_MANUAL ? "手動" + std::to_string(manualCount + 1) : std::string(row.caption);
            EXPECT_EQ(child->windowTitle().toStdString(), caption);
            // The minimum holds while the screen is not maximised (maximised it fills the work area).
            EXPECT_EQ(child->minimumSize(), child->isMaximized() ? QSize(0, 0)
                                                                 : QSize(row.minCells * g_frameFonts.g_charWidth,
                                                                         row.minLines * g_frameFonts.g_lineHeight));
            if (row.toolBar != 0) {
                EXPECT_EQ(app().ActiveScreenBar(), frame().ToolBar(row.toolBar));
                EXPECT_FALSE(frame().ToolBar(row.toolBar)->isHidden());
            } else {
                // Null is right here only because all screens were closed before this row. With
                // another screen's toolbar already up, a screen without one leaves it in place, as
                // ScreenWithoutToolbarKeepsTheOneShown checks.
                EXPECT_EQ(app().ActiveScreenBar(), nullptr);
            }
            EXPECT_EQ(ShownDialogBar(frame()), CompanionDialogBar(row.toolBar, row.code, mode));

            child->close();
            EXPECT_EQ(ScreenOpenFlag(row.code), 0);
            EXPECT_EQ(app().ActiveScreenBar(), nullptr);
            if (row.toolBar != 0) {
                EXPECT_TRUE(frame().ToolBar(row.toolBar)->isHidden());
            }
            EXPECT_EQ(ShownDialogBar(frame()), 0);
        }
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

// The main window and the screens' windows show the program's icon, not the toolkit's.
TEST_F(ScreenManagerTest, WindowsShowTheProgramsOwnIcon) {
    // Icons are compared by their pixels at size 32, since QIcon has no equality operator.
    const QImage own = ProgramIcon().pixmap(32).toImage();
    // Two null images compare equal, so without this check a missing icon could pass as a match.
    ASSERT_FALSE(own.isNull());
    auto same = [&](const QIcon& icon) { return !icon.isNull() && icon.pixmap(32).toImage() == own; };
    EXPECT_TRUE(same(QApplication::windowIcon()));
    EXPECT_TRUE(same(frame().windowIcon()));
    CChildFrame* child = Open(CMD_TEACHERS);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(same(child->windowIcon()));
}

// With shared entry on, the class screen's caption gains a suffix while the teacher screen's stays
// plain. The mode is set before either screen is opened.
TEST_F(ScreenManagerTest, CaptionsOfSharedEntry) {
    g_app.g_sharedEntryMode = 1;
    EXPECT_EQ(Open(CMD_CLASSES)->windowTitle(), QString::fromUtf8("クラス情報設定(分担作成中)"));
    frame().ActiveChild()->close();
    EXPECT_EQ(Open(CMD_TEACHERS)->windowTitle(), QString::fromUtf8("先生情報設定"));
}

// The first screen brings up toolbar 256. The others are opened on top without closing anything,
// so each step also checks that the screens before it left that bar alone.
TEST_F(ScreenManagerTest, ScreenWithoutToolbarKeepsTheOneShown) {
    Open(CMD_SUBJECT_NAMES);
    for (int command : {CMD_OTHER_NAMES, CMD_SCHOOL_INFO, CMD_LESSON_CHECK, CMD_CREATION_CONDITIONS,
                        CMD_SUPERVISOR_SEARCH}) {
        Open(command);
        EXPECT_EQ(app().ActiveScreenBar(), frame().ToolBar(256)) << command;
    }
}

TEST_F(ScreenManagerTest, ReusableScreenIsBroughtBackRestoredInsteadOfOpenedAgain) {
    CChildFrame* all = Open(CMD_ALL_CLASSES);
    all->showMinimized();
    ASSERT_TRUE(all->isMinimized());
    // Another screen is made active first, so the command that follows has to do both things:
    // restore the minimised frame and activate it.
    Open(CMD_TEACHERS);
    frame().DispatchCommand(CMD_ALL_CLASSES);
    EXPECT_EQ(FramesOf(frame(), SCREEN_ALL_CLASSES).size(), 1u);
    EXPECT_FALSE(all->isMinimized());
    EXPECT_EQ(frame().ActiveChild(), all);
}

TEST_F(ScreenManagerTest, GroupMembersAndBlockersOpenNothing) {
    struct Case {
        int first;        // the command of the screen open before
        int refused;      // a command that then does nothing
        int refusedCode;  // its screen
    };
    // Each row is a pair that excludes the second screen. In the first row the grades screen is
    // opened, the school duties command is sent, and no frame with code 203 may appear.
    const Case cases[] = {
        {CMD_GRADES, CMD_SCHOOL_DUTIES, 203},          {CMD_CLASSES, CMD_STUDENTS, 605},
        {CMD_SPECIAL_SUBJECT_DETAIL, CMD_SPECIAL_SUBJECTS, 301},
        {CMD_TEACHER_LESSON_DETAIL, CMD_LESSONS_BY_ROOM, 304},
        {CMD_MANUAL_SWAP, CMD_CREATE, 405},             {CMD_SUBJECT_SELECTION, CMD_ELECTIVE_GROUP_DETAIL, 808},
        {CMD_COURSE_DETAIL, CMD_COURSES, 604},          {CMD_TOOL_ALL_CLASSES_H, CMD_TOOL_ALL_ROOMS_V, 515},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusedCode);
        ASSERT_TRUE(app().CloseAllScreens());
        Open(c.first);
        frame().DispatchCommand(c.refused);
        EXPECT_TRUE(FramesOf(frame(), c.refusedCode).empty());
        // Exactly one frame shows that the first screen did open and stayed, so the missing second
        // one is a refusal and not a failure to open anything.
        EXPECT_EQ(frame().ChildFrames().size(), 1u);
    }
    EXPECT_TRUE(messages_.boxes().empty()) << "a refused screen says nothing";
}

TEST_F(ScreenManagerTest, CreationClosesTheManualScreensFirst) {
    Open(CMD_MANUAL);
    Open(CMD_NEW_MANUAL);
    ASSERT_EQ(FramesOf(frame(), SCREEN_MANUAL).size(), 2u);
    Open(CMD_CREATE);
    EXPECT_TRUE(FramesOf(frame(), SCREEN_MANUAL).empty());
    EXPECT_EQ(FramesOf(frame(), SCREEN_CREATE).size(), 1u);

    // With the manual exchange open the creation screen stays shut; the manual screens go anyway.
    ASSERT_TRUE(app().CloseAllScreens());
    // This is the pair that the blocker table refuses with code 405. Here a manual screen is open
    // as well, which shows that a refused creation command still closes the manual screens.
    Open(CMD_MANUAL_SWAP);
    Open(CMD_MANUAL);
    Open(CMD_CREATE);
    EXPECT_TRUE(FramesOf(frame(), SCREEN_MANUAL).empty());
    EXPECT_TRUE(FramesOf(frame(), SCREEN_CREATE).empty());
}

TEST_F(ScreenManagerTest, ManualScreensAreLimitedTo32AndKeepTheirBarsUntilTheLast) {
    Open(CMD_MANUAL);
    frame().DispatchCommand(CMD_MANUAL);
    EXPECT_EQ(FramesOf(frame(), SCREEN_MANUAL).size(), 1u) << "the menu's own command opens one at most";
    while (app().ManualScreenOpenCount() < kMaxManualScreens) Open(CMD_NEW_MANUAL);
    // The answer is set up before the command, because the box is raised and answered while the
    // command is being dispatched.
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_NEW_MANUAL);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text,
              "手動画面の最大枚数を超えました。\n新しい画面を開く場合は現在の手動画面を閉じてください。");
    EXPECT_EQ(messages_.boxes()[0].caption, "エラー！！");
    auto manual = FramesOf(frame(), SCREEN_MANUAL);
    EXPECT_EQ(manual.size(), 32u);
    EXPECT_EQ(manual.back()->windowTitle(), QString::fromUtf8("手動32"));

    // The limit applies to screens open now, not to screens opened so far: closing one of 32
    // leaves 31, and the next command brings the number back to 32.
    manual.front()->close();
    Open(CMD_NEW_MANUAL);
    EXPECT_EQ(FramesOf(frame(), SCREEN_MANUAL).size(), 32u);

    // Collected afresh, because the earlier list still holds the frame that was just closed and
    // lacks the one just opened.
    manual = FramesOf(frame(), SCREEN_MANUAL);
    // Closes every manual screen but the last, 31 of the 32, so that the bars can be checked while
    // a single one is left. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would
    // give on an empty list.
    for (std::size_t i = 0; i + 1 < manual.size(); ++i) manual[i]->close();
    EXPECT_FALSE(frame().ToolBar(238)->isHidden());
    EXPECT_FALSE(frame().DialogBar(228)->isHidden());
    manual.back()->close();
    EXPECT_TRUE(frame().ToolBar(238)->isHidden());
    EXPECT_TRUE(frame().DialogBar(228)->isHidden());
}

TEST_F(ScreenManagerTest, RectangleAndMaximisedStateCarryToTheNextOpening) {
    // Room for the default rectangle beside nothing: the MDI area keeps a window that is wider
    // than itself inside it.
    frame().DispatchCommand(CMD_NAVIGATION_BAR);
    frame().resize(1280, 960);
    Pump();
    // The window is 641 wide and is later moved to x = 30, so it ends at 671. A viewport wider
    // than 680 holds it without the area shifting it.
    ASSERT_GT(frame().MdiArea()->viewport()->width(), 680);
    CChildFrame* classes = Open(CMD_CLASSES);
    EXPECT_TRUE(classes->isMaximized()) << "the first screen opens maximised";
    classes->showNormal();
    EXPECT_EQ(classes->geometry(), QRect(0, 0, 641, 459));
    classes->move(30, 40);
    classes->close();
    // Closing a screen that is not maximised clears the flag, which is why the next opening comes
    // up at its kept rectangle instead of filling the area.
    EXPECT_EQ(g_app.g_lastChildMaximized, 0);

    CChildFrame* again = Open(CMD_CLASSES);
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->geometry(), QRect(30, 40, 641, 459));
    CChildFrame* create = Open(CMD_CREATE);
    // The minimum width depends on the frame font. If it exceeds 641 it wins over the default
    // width, so the larger of the two is expected.
    EXPECT_EQ(create->geometry().size(), QSize(std::max(641, create->minimumWidth()), 413));
    create->resize(10, 10);
    EXPECT_EQ(create->size(), create->minimumSize()) << "never smaller than the screen's minimum";

    // Closed maximised, the screen keeps the rectangle it had before: restored, it is back there.
    create->move(50, 60);
    const QRect restored = create->geometry();
    create->showMaximized();
    // If maximising did not change the geometry, the comparison at the end would hold without
    // showing that the earlier rectangle was kept.
    ASSERT_NE(create->geometry(), restored);
    create->close();
    CChildFrame* back = Open(CMD_CREATE);
    EXPECT_TRUE(back->isMaximized());
    back->showNormal();
    EXPECT_EQ(back->geometry(), restored);
}

// Closing a maximised screen leaves the work area maximised: the screen behind fills it, and the
// screens opened after it open maximised, however the screen was closed.
TEST_F(ScreenManagerTest, TheScreenBehindAClosedMaximisedScreenFillsTheWorkArea) {
    frame().resize(1280, 800);
    frame().show();
    Pump();
    // The first way ignores the frame it is given, since the menu command names no screen. The
    // second closes the given frame directly.
    const std::vector<std::pair<const char*, std::function<void(CChildFrame*)>>> closes = {
        {"閉じる", [this](CChildFrame*) { frame().DispatchCommand(CMD_CLOSE_SCREEN); }},
        {"the frame's close button", [](CChildFrame* f) { f->close(); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        CChildFrame* teachers = Open(CMD_ALL_TEACHERS);
        CChildFrame* classes = Open(CMD_ALL_CLASSES);
        ASSERT_TRUE(classes->isMaximized());
        close(classes);
        Pump();
        // Fatal because the menu command carries no frame: the second close below needs the
        // teachers' screen to be the active one.
        ASSERT_EQ(frame().ActiveChild(), teachers);
        EXPECT_TRUE(teachers->isMaximized());
        close(teachers);
        Pump();
        // No screen is left at this point, so the maximised state has to survive in the global
        // flag for the next opening to pick up.
        EXPECT_EQ(g_app.g_lastChildMaximized, 1);
        CChildFrame* next = Open(CMD_CREATE);
        EXPECT_TRUE(next->isMaximized());
        next->close();
        Pump();
    }
    frame().hide();
}

// A maximised screen fills a work area narrower than its minimum (the wizard beside it) and
// scrolls with its own bars: the work area shows no second one; restored, its minimum holds again.
TEST_F(ScreenManagerTest, AMaximisedScreenInANarrowWorkAreaShowsOnlyItsOwnScrollBars) {
    frame().resize(900, 700);
    frame().show();
    Pump();
    CChildFrame* teachers = Open(CMD_TEACHERS);
    ASSERT_TRUE(teachers->isMaximized());
    QMdiArea* work = frame().MdiArea();
    // The case only means something while the screen's minimum is wider than the work area, so the
    // test stops here if the font or the layout makes it fit.
    ASSERT_GT(FindScreen(SCREEN_TEACHERS)->minCells * g_frameFonts.g_charWidth, work->viewport()->width());
    Pump();
    // isVisible() is false for anything inside a hidden window, so the main window has to be shown
    // for this check to prove something.
    EXPECT_FALSE(work->horizontalScrollBar()->isVisible());
    EXPECT_LE(teachers->width(), work->viewport()->width());
    teachers->showNormal();
    Pump();
    EXPECT_EQ(teachers->minimumWidth(), FindScreen(SCREEN_TEACHERS)->minCells * g_frameFonts.g_charWidth);
    frame().hide();
}

TEST_F(ScreenManagerTest, PeriodsRefusedWhileAScreenIsOpen) {
    Open(CMD_EVENTS);
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_PERIODS);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "期間を変更する場合は、すべての画面を閉じてください。");
    EXPECT_EQ(messages_.boxes()[0].caption, "期間変更");
}

TEST_F(ScreenManagerTest, NavigationPickOpensTheScreenThroughTheMenuCommand) {
    ASSERT_NE(g_navigationPanel, nullptr);
    QTreeWidget* tree = g_navigationPanel->TimetableTree();
    QTreeWidgetItem* item = g_navigationPanel->FindItem(tree, QString::fromUtf8("先生情報設定"));
    ASSERT_NE(item, nullptr);
    g_navigationPanel->PickItem(tree, item);
    EXPECT_TRUE(frame().ChildFrames().empty()) << "the command is posted, not run inside the pick";
    // The posted command runs here, and the screen opens only now.
    Pump();
    EXPECT_EQ(FramesOf(frame(), SCREEN_TEACHERS).size(), 1u);
}

TEST_F(ScreenManagerTest, CreationAndDisplayViewsBringTheTimetableStoreUpToDate) {
    // Starting from 0 makes the update visible. The master screen is initialised first and must
    // leave the 0; the display screen then has to turn it into 1 and bring the change level to 0.
    g_flags.g_linkState = 0;
    EXPECT_EQ(InitScreenView(nullptr, SCREEN_TEACHERS), 1);
    EXPECT_EQ(g_flags.g_curScreen, SCREEN_TEACHERS);
    EXPECT_EQ(g_flags.g_linkState, 0) << "a master screen leaves the store alone";
    EXPECT_EQ(InitScreenView(nullptr, SCREEN_ALL_CLASSES), 1);
    EXPECT_EQ(g_flags.g_curScreen, SCREEN_ALL_CLASSES);
    EXPECT_EQ(g_flags.g_linkState, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
}

// A screen not built is not offered by its command; the screen manager asked for it says so and
// opens no window.
TEST(ScreensNotBuilt, EveryCommandIsNotOfferedAndTheManagerSaysSo) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    for (const ScreenInfo& row : ScreenTable()) {
        SCOPED_TRACE(row.code);
        EXPECT_FALSE(started.frame().CommandState(row.command).enabled);
        // The boxes pile up over the rows, so each row is measured against the count it started
        // with.
        const std::size_t before = messages.boxes().size();
        started.frame().DispatchCommand(row.command);
        EXPECT_EQ(messages.boxes().size(), before) << "a command not offered does nothing";
        // Calls the manager directly, past the command that is not offered, to reach its own
        // message.
        started.app().OpenScreen(row.code);
        // Fatal because the next lines read back(), which is undefined on an empty list and would
        // show an earlier row's box if none was added.
        ASSERT_EQ(messages.boxes().size(), before + 1);
        EXPECT_EQ(messages.boxes().back().text, kScreenNotAvailableText);
        EXPECT_EQ(messages.boxes().back().caption, row.caption);
        EXPECT_TRUE(started.frame().ChildFrames().empty());
        EXPECT_EQ(started.app().AnyScreenOpen(), 0);
        EXPECT_EQ(started.app().ActiveScreenBar(), nullptr);
    }
}

}  // namespace
