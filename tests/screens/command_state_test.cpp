// The commands the window offers: a menu item, toolbar button or choice whose command nothing
// handles, or whose screen is not built, is shown disabled; the creation screen's switches follow
// the tools that are built, and one to a tool not built stays disabled and leaves it open.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "platform/dialog_items.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/creation_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {


// Puts the same question to the started program in two ways: the frame's own command state, and
// the enabled flag of a toolbar button once the window has refreshed it. Screens are opened
// through their commands, so the toolbar a test reads belongs to a screen that is really open. A
// scoped view table takes screens away for part of a test, which shows the offers following the
// table and not a fixed list. The recorded message boxes show that none of this makes the program
// speak.
class CommandStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    bool Enabled(int command) { return frame().CommandState(command).enabled; }
    // The toolbar button as the window shows it now.
    bool ButtonEnabled(int toolBar, int command) {
        // The flag on a button is only as fresh as the last update, so the refresh comes before
        // each reading.
        frame().UpdateCommandUi();
        QAction* button = frame().ToolBarButton(toolBar, command);
        EXPECT_NE(button, nullptr) << toolBar << "/" << command;
        // EXPECT_NE lets the helper run on, so the null test keeps a missing button from being
        // dereferenced and reports it as disabled.
        return button && button->isEnabled();
    }
    // The command comes from the screen table, so the screen must have a row there. A failed
    // ASSERT leaves this helper only; the test itself goes on.
    void Open(int screen) {
        frame().DispatchCommand(FindScreen(screen)->command);
        Pump();
        ASSERT_NE(started_.app().FrameOf(screen), nullptr) << screen;
    }

    // Declared before the program, so it is there while the program starts and is destroyed after
    // it.
    ScriptedMessages messages_;
    StartedApp started_;
};

TEST_F(CommandStateTest, ACommandNothingHandlesAndAScreenNotBuiltAreDisabled) {
    EXPECT_FALSE(Enabled(54321)) << "a command nobody handles";
    {
        // The braces end the replacement after this one check; the lines below see the usual views
        // again.
        ScopedScreenView none(SCREEN_EVENTS, {});
        EXPECT_FALSE(Enabled(CMD_EVENTS)) << "a screen without a view";
    }
    EXPECT_TRUE(Enabled(CMD_TERM_SETTINGS)) << "学期設定 opens the term dialog";
    EXPECT_TRUE(Enabled(CMD_PERIODS)) << "期間 opens the period list";
    EXPECT_TRUE(ButtonEnabled(kMainToolBarId, CMD_WIZARD));
    EXPECT_TRUE(Enabled(CMD_TEACHERS));
    EXPECT_TRUE(Enabled(CMD_CMP_ALL_CLASSES));
    EXPECT_TRUE(ButtonEnabled(kMainToolBarId, CMD_CLOSE_SCREEN));
    EXPECT_TRUE(Enabled(CMD_TIMETABLE_SAVE));

    Open(SCREEN_LESSONS_BY_TEACHER);
    EXPECT_TRUE(ButtonEnabled(237, CMD_PRINT)) << "the piece set-up lists print through the report writer";
    EXPECT_TRUE(ButtonEnabled(237, CMD_PRINT_PREVIEW));

    Open(SCREEN_ALL_CLASSES);
    EXPECT_TRUE(ButtonEnabled(234, CMD_TEMPLATES));
    EXPECT_TRUE(ButtonEnabled(234, CMD_FORMAT));
    EXPECT_TRUE(ButtonEnabled(234, CMD_PRINT));
    EXPECT_TRUE(ButtonEnabled(234, CMD_PRINT_PREVIEW));
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(CommandStateTest, TheCreationScreensSwitchesFollowTheToolsBuiltAndOneNotBuiltLeavesItOpen) {
    Open(SCREEN_CREATE);
    const std::pair<int, int> switches[] = {
        {CMD_CREATE_MANUAL, SCREEN_MANUAL}, {CMD_CREATE_SWAP, SCREEN_MANUAL_SWAP}, {CMD_CREATE_ALLOCATE, SCREEN_ALLOCATION}};
    for (const auto& [command, screen] : switches)
        EXPECT_EQ(ButtonEnabled(239, command), IsScreenBuilt(screen)) << command;
    EXPECT_TRUE(ButtonEnabled(239, CMD_CREATE_ALLOCATE)) << "割当 opens the allocation screen";
    EXPECT_TRUE(ButtonEnabled(239, CMD_CREATE_AUTO));
    EXPECT_TRUE(ButtonEnabled(239, CMD_CREATE_FIX));
    // The dialog's handler runs inside DispatchCommand and fills the two flags before the lambda
    // returns.
    auto partialState = [this] {
        ScriptedDialogs dialogs;
        bool partialEnabled = false, fixAllEnabled = false;
        dialogs.Answer(CPieceFixDlg::kDialogId, [&](QDialog& d) {
            partialEnabled = GetDlgItem(&d, CPieceFixDlg::kPartialButton)->isEnabled();
            fixAllEnabled = GetDlgItem(&d, CPieceFixDlg::kFixAllButton)->isEnabled();
            d.reject();
        });
        frame().DispatchCommand(CMD_CREATE_FIX);
        Pump();
        // Both flags begin false, so this check tells a disabled partial button from a dialog that
        // did not come at all.
        EXPECT_TRUE(fixAllEnabled);
        return partialEnabled;
    };
    EXPECT_TRUE(partialState()) << "確定 offers 部分確定";

    // A tool whose screen is not there is disabled, and the command itself, however it comes,
    // leaves the screen open and says nothing.
    const ScopedScreenView without({SCREEN_MANUAL, SCREEN_ALLOCATION, SCREEN_PARTIAL_FIX}, {});
    EXPECT_FALSE(ButtonEnabled(239, CMD_CREATE_MANUAL));
    EXPECT_FALSE(ButtonEnabled(239, CMD_CREATE_ALLOCATE));
    // The command is sent past the greyed button, the way a caller without a button would send it.
    for (int command : {CMD_CREATE_MANUAL, CMD_CREATE_ALLOCATE}) {
        frame().DispatchCommand(command);
        Pump();
        EXPECT_NE(started_.app().FrameOf(SCREEN_CREATE), nullptr);
    }
    EXPECT_EQ(started_.app().FrameOf(SCREEN_MANUAL), nullptr);
    EXPECT_EQ(started_.app().FrameOf(SCREEN_ALLOCATION), nullptr);
    // The streamed text is evaluated only when the check fails, and then there is a first box to
    // read.
    EXPECT_TRUE(messages_.boxes().empty()) << messages_.boxes().front().text;
    EXPECT_FALSE(partialState());
    EXPECT_NE(started_.app().FrameOf(SCREEN_CREATE), nullptr);
}

}  // namespace
