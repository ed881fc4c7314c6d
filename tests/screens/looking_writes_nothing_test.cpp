// Looking at a screen writes no file: every built screen of both demo schools is opened through the
// screen manager and closed again with nothing entered, and afterwards the data folder holds the
// same entries (files and folders) with the same bytes as before.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/state.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

std::set<int> SeniorOnlyScreens() { return {557, 560, 604, 605, 606, 806, 807, 808, 809}; }

class LookingWritesNothing : public ::testing::TestWithParam<bool> {};

TEST_P(LookingWritesNothing, OpeningAndClosingEveryScreenLeavesTheDataFolderAsItWas) {
    const bool senior = GetParam();
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    dialogs.AllowUnexpected();
    StartedApp started({}, senior ? SeniorDemoFolder() : DemoFolder());
    ASSERT_EQ(started.started(), 1);
    started.frame().resize(1280, 800);
    started.frame().show();
    Pump();
    std::map<std::string, std::string> before = FolderEntries(started.folder());
    int looked = 0;
    for (const ScreenInfo& s : ScreenTable()) {
        if (!IsScreenBuilt(s.code) || (!senior && SeniorOnlyScreens().count(s.code))) continue;
        started.app().OpenScreen(s.code);
        Pump();
        if (started.app().FrameOf(s.code)) ++looked;
        // A screen that brings its list screen back as it closes: that one goes too.
        for (int round = 0; round < 4 && !started.frame().ChildFrames().empty(); ++round) {
            ASSERT_TRUE(started.app().CloseAllScreens()) << "screen " << s.code << " refused to close";
            Pump();
        }
        ASSERT_TRUE(started.frame().ChildFrames().empty()) << "screen " << s.code;
        const std::map<std::string, std::string> after = FolderEntries(started.folder());
        EXPECT_EQ(EntryDifferences(before, after), "") << "screen " << s.code << " " << s.caption;
        before = after;
    }
    EXPECT_GT(looked, 40);
    for (const ScriptedMessages::Box& box : messages.boxes())
        EXPECT_EQ(box.flags & 0x0Fu, unsigned(MB_OK)) << "a question though nothing was entered: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(BothDemoSchools, LookingWritesNothing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

}  // namespace
