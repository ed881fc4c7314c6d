// Every built screen can be reached by the user: from the menus, the main toolbar and the
// navigation panel's two trees, then from the toolbars of the screens so reached and the
// sub-screens their screens open, at both school levels. A comparison screen opens by the mouse
// from the 表示 menu of the shown main window.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/navigation_panel.h"
#include "data/state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"

namespace {

// The sub-screens and the screen that opens each (by a double click, a button or a question).
const std::multimap<int, int> kOpenedBy = {
    {306, 301}, {308, 302}, {309, 303}, {310, 304}, {407, 405}, {408, 405}, {409, 405}, {410, 405},
    {805, 804}, {806, 604}, {807, 605}, {808, 606}, {809, 808},
};

// Used in two ways: at the junior level these codes are left out of the screens that must be
// reachable, and each of them must then prove unreachable.
std::set<int> SeniorOnlyScreens() { return {557, 560, 604, 605, 606, 806, 807, 808, 809}; }

// Walks submenus recursively into the same set, so a command offered in several places counts
// once. A hidden entry is skipped together with its whole submenu, while a disabled one still
// counts as offered.
void AddCommands(const QList<QAction*>& actions, std::set<int>& commands) {
    for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator()) continue;
        if (QMenu* menu = action->menu()) AddCommands(menu->actions(), commands);
        if (action->data().isValid()) commands.insert(action->data().toInt());
    }
}

// Reads two levels, the groups and their direct children. A group can carry a command of its own;
// items without valid data in the user role add nothing.
void AddTreeCommands(QTreeWidget* tree, std::set<int>& commands) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->data(0, Qt::UserRole).isValid()) commands.insert(group->data(0, Qt::UserRole).toInt());
        for (int j = 0; j < group->childCount(); ++j)
            if (QVariant c = group->child(j)->data(0, Qt::UserRole); c.isValid()) commands.insert(c.toInt());
    }
}

// The screens the user reaches from the window as it stands.
std::set<int> ReachableScreens(CMainFrame& frame) {
    std::set<int> commands;
    AddCommands(frame.menuBar()->actions(), commands);
    AddCommands(frame.ToolBar(kMainToolBarId)->actions(), commands);
    // Without the panel the result is empty, so the test reports unreachable screens instead of
    // dereferencing null.
    if (!g_navigationPanel) return {};
    AddTreeCommands(g_navigationPanel->TimetableTree(), commands);
    AddTreeCommands(g_navigationPanel->PrintToolTree(), commands);
    std::set<int> screens;
    // Passes repeat until one adds no screen, so the order of the table does not matter: 809 needs
    // 808, which needs 606, and whichever comes too early is picked up by a later pass. It ends
    // because each further pass needs a newly added code from a finite table.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ScreenInfo& s : ScreenTable()) {
            // A screen that is not built is never entered, so neither its toolbar nor its
            // sub-screens become reachable through it.
            if (screens.count(s.code) || !IsScreenBuilt(s.code)) continue;
            bool reached = commands.count(s.command) != 0;
            // One reached opener is enough. A code with no entry gives an empty range and depends
            // on its command alone.
            auto [from, to] = kOpenedBy.equal_range(s.code);
            for (auto it = from; it != to; ++it) reached = reached || screens.count(it->second) != 0;
            if (!reached) continue;
            screens.insert(s.code);
            // These commands may belong to screens already passed over in this pass, which is why
            // any addition calls for another one.
            if (QToolBar* bar = frame.ToolBar(s.toolBar)) AddCommands(bar->actions(), commands);
            grew = true;
        }
    }
    return screens;
}

class ScreenReachTest : public ::testing::TestWithParam<bool> {};

TEST_P(ScreenReachTest, EveryBuiltScreenOfTheLevelIsReachableFromTheWindow) {
    const bool senior = GetParam();
    StartedApp started({}, senior ? SeniorDemoFolder() : DemoFolder());
    ASSERT_EQ(started.started(), 1);
    // The level comes from the demo folder opened, so it is confirmed before the screens are
    // judged by it.
    ASSERT_EQ(g_settings.g_edition, senior ? EDITION_SENIOR_HIGH : EDITION_JUNIOR_HIGH);
    const std::set<int> reached = ReachableScreens(started.frame());
    int built = 0;
    for (const ScreenInfo& s : ScreenTable()) {
        if (!IsScreenBuilt(s.code) || (!senior && SeniorOnlyScreens().count(s.code))) continue;
        ++built;
        EXPECT_TRUE(reached.count(s.code)) << "screen " << s.code << " " << s.caption << " cannot be reached";
    }
    // Keeps the loop from passing with few or no built screens to check.
    EXPECT_GT(built, 40);
    if (!senior) {
        for (int code : SeniorOnlyScreens()) EXPECT_FALSE(reached.count(code)) << code << " is senior-high only";
    }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, ScreenReachTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

TEST(ScreenReachByMouse, TheComparisonOfAllClassesAndThePiecesByRoomOpenFromTheMenus) {
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (int command : {CMD_CMP_ALL_CLASSES, CMD_LESSONS_BY_ROOM}) {
        QAction* top = nullptr;
        QAction* item = MenuItem(frame.menuBar(), command, &top);
        ASSERT_NE(item, nullptr) << command;
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(top).center());
        QMenu* menu = top->menu();
        // The popup must be showing before the entry's position in it is used for the click.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        ASSERT_TRUE(item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        Pump();
        const int screen = FindScreenByCommand(command)->code;
        EXPECT_NE(started.app().FrameOf(screen), nullptr) << screen;
    }
}

}  // namespace
