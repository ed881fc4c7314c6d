// The commands the window offers: a menu item, toolbar button or choice whose command nothing
// handles, or whose screen is not built, is shown disabled; the creation screen's switches to the
// tools that are not built stay disabled and leave it open.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "platform/dialog_items.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/creation/creation_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr int kPrint = 57607, kPreview = 57609, kTemplates = 32989, kFormat = 490;

class CommandStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    bool Enabled(int command) { return frame().CommandState(command).enabled; }
    // The toolbar button as the window shows it now.
    bool ButtonEnabled(int toolBar, int command) {
        frame().UpdateCommandUi();
        QAction* button = frame().ToolBarButton(toolBar, command);
        EXPECT_NE(button, nullptr) << toolBar << "/" << command;
        return button && button->isEnabled();
    }
    void Open(int screen) {
        frame().DispatchCommand(FindScreen(screen)->command);
        Pump();
        ASSERT_NE(started_.app().FrameOf(screen), nullptr) << screen;
    }

    ScriptedMessages messages_;
    StartedApp started_;
};

TEST_F(CommandStateTest, ACommandNothingHandlesAndAScreenNotBuiltAreDisabled) {
    EXPECT_FALSE(Enabled(54321)) << "a command nobody handles";
    EXPECT_FALSE(Enabled(CMD_CURRICULUM)) << "カリキュラム表示 is not built";
    EXPECT_FALSE(Enabled(CMD_TERM_SETTINGS));
    EXPECT_FALSE(Enabled(CMD_PERIODS));
    EXPECT_FALSE(ButtonEnabled(kMainToolBarId, CMD_WIZARD));
    EXPECT_TRUE(Enabled(CMD_TEACHERS));
    EXPECT_TRUE(Enabled(CMD_CMP_ALL_CLASSES));
    EXPECT_TRUE(ButtonEnabled(kMainToolBarId, CMD_CLOSE_SCREEN));
    EXPECT_TRUE(Enabled(CMD_TIMETABLE_SAVE));

    Open(SCREEN_LESSONS_BY_TEACHER);
    EXPECT_FALSE(ButtonEnabled(237, kPrint)) << "the piece set-up lists do not print";
    EXPECT_FALSE(ButtonEnabled(237, kPreview));

    Open(SCREEN_ALL_CLASSES);
    EXPECT_FALSE(ButtonEnabled(234, kTemplates));
    EXPECT_FALSE(ButtonEnabled(234, kFormat));
    EXPECT_TRUE(ButtonEnabled(234, kPrint));
    EXPECT_TRUE(ButtonEnabled(234, kPreview));
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(CommandStateTest, TheCreationScreensSwitchesToToolsNotBuiltAreDisabledAndLeaveItOpen) {
    Open(SCREEN_CREATE);
    for (int command : {CMD_CREATE_MANUAL, CMD_CREATE_SWAP, CMD_CREATE_ALLOCATE})
        EXPECT_FALSE(ButtonEnabled(239, command)) << command;
    EXPECT_TRUE(ButtonEnabled(239, CMD_CREATE_AUTO));
    EXPECT_TRUE(ButtonEnabled(239, CMD_CREATE_FIX));
    // The command itself, however it comes, leaves the screen open and says nothing.
    frame().DispatchCommand(CMD_CREATE_MANUAL);
    Pump();
    EXPECT_NE(started_.app().FrameOf(SCREEN_CREATE), nullptr);
    EXPECT_EQ(started_.app().FrameOf(SCREEN_MANUAL), nullptr);
    EXPECT_TRUE(messages_.boxes().empty()) << messages_.boxes().front().text;
    // 確定 offers 部分確定 disabled.
    ScriptedDialogs dialogs;
    bool partialEnabled = true, fixAllEnabled = false;
    dialogs.Answer(CPieceFixDlg::kDialogId, [&](QDialog& d) {
        partialEnabled = GetDlgItem(&d, CPieceFixDlg::kPartialButton)->isEnabled();
        fixAllEnabled = GetDlgItem(&d, CPieceFixDlg::kFixAllButton)->isEnabled();
        d.reject();
    });
    frame().DispatchCommand(CMD_CREATE_FIX);
    Pump();
    EXPECT_FALSE(partialEnabled);
    EXPECT_TRUE(fixAllEnabled);
    EXPECT_NE(started_.app().FrameOf(SCREEN_CREATE), nullptr);
}

}  // namespace
