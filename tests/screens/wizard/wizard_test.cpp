// The set-up wizard in the started program on the demo: each step opens its screen after closing
// the one before it, 戻る returns, and 終了 keeps the step reached in the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include "data/state.h"
#include "platform/dialog_items.h"
#include "screens/wizard/wizard_dialog.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"

namespace {

class Wizard : public PieceScreenFixture {};

TEST_F(Wizard, StepsOpenTheirScreensAndTheEndKeepsTheStep) {
    frame().DispatchCommand(CMD_WIZARD);
    CWizardDlg* wizard = CurrentWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(g_app.g_wizardOpen, 1);
    EXPECT_EQ(wizard->Step(), 0);
    EXPECT_EQ(GetDlgItemText(wizard, CWizardDlg::kNextId).toStdString(), "続きから");
    EXPECT_GT(wizard->ScrollMaximum(), 0) << "the start page lists the steps below its text";

    ClickDlgButton(wizard, CWizardDlg::kNextId);  // no step stored: step 1
    Pump();
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_TRUE(IsOpen(SCREEN_SCHOOL_INFO));
    ClickDlgButton(wizard, CWizardDlg::kNextId);
    Pump();
    EXPECT_EQ(wizard->Step(), 2);
    EXPECT_FALSE(IsOpen(SCREEN_SCHOOL_INFO)) << "the step before closes its screen";
    EXPECT_TRUE(IsOpen(101));
    ClickDlgButton(wizard, CWizardDlg::kBackId);
    Pump();
    EXPECT_EQ(wizard->Step(), 1);
    EXPECT_FALSE(IsOpen(101));

    messages_.Answer(IDNO);
    ClickDlgButton(wizard, CWizardDlg::kEndId);
    ASSERT_EQ(CurrentWizard(), wizard) << "No keeps the wizard";
    messages_.Answer(IDYES);
    ClickDlgButton(wizard, CWizardDlg::kEndId);
    Pump();
    EXPECT_EQ(CurrentWizard(), nullptr);
    EXPECT_EQ(g_app.g_wizardOpen, 0);
    EXPECT_EQ(g_settings.g_wizardResumeStep, 1);
    EXPECT_NE(ReadBytes(started_.folder() / "klmdefs8.env").find("[SEQENTIAL]=1"), std::string::npos);

    // 続きから goes on at the step kept.
    frame().DispatchCommand(CMD_WIZARD);
    ASSERT_NE(CurrentWizard(), nullptr);
    ClickDlgButton(CurrentWizard(), CWizardDlg::kNextId);
    Pump();
    EXPECT_EQ(CurrentWizard()->Step(), 1);
    messages_.Answer(IDYES);
    ClickDlgButton(CurrentWizard(), CWizardDlg::kEndId);
    Pump();
}

// The ground is light yellow (255, 255, 224), the colour value's blue standing in its high byte.
TEST_F(Wizard, GroundIsLightYellowNotCyan) {
    frame().DispatchCommand(CMD_WIZARD);
    CWizardDlg* wizard = CurrentWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->ShowStep(3);
    Pump();
    const QImage picture = wizard->grab().toImage();
    const QColor ground = picture.pixelColor(2, CWizardDlg::kTitleHeight + 8 + CWizardDlg::kAreaHeight + 4);
    EXPECT_EQ(ground, QColor(255, 255, 224)) << ground.name().toStdString();
    messages_.AllowUnexpected(IDYES);
    delete wizard;
}

// ウィザード is greyed while the wizard is shown, on the main toolbar and in the menu alike, so a
// second press cannot start the steps again over the one the user is on; its end offers it again.
TEST_F(Wizard, TheWizardCommandIsGreyedWhileTheWizardIsShown) {
    constexpr int kMainToolBar = 241;
    const auto offered = [this] {
        frame().UpdateCommandUi();
        QAction* button = frame().ToolBarButton(kMainToolBar, CMD_WIZARD);
        EXPECT_NE(button, nullptr);
        return button && button->isEnabled() && frame().CommandState(CMD_WIZARD).enabled;
    };
    EXPECT_TRUE(offered());
    frame().DispatchCommand(CMD_WIZARD);
    CWizardDlg* wizard = CurrentWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->ShowStep(2);
    Pump();
    EXPECT_FALSE(offered());
    frame().DispatchCommand(CMD_WIZARD);
    EXPECT_EQ(CurrentWizard(), wizard) << "the greyed command shows no new wizard";
    EXPECT_EQ(wizard->Step(), 2);
    messages_.Answer(IDYES);
    ClickDlgButton(wizard, CWizardDlg::kEndId);
    Pump();
    EXPECT_TRUE(offered());
}

TEST_F(Wizard, TheLastStepHasNoNextButton) {
    frame().DispatchCommand(CMD_WIZARD);
    CWizardDlg* wizard = CurrentWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->ShowStep(11);
    Pump();
    EXPECT_FALSE(GetDlgItem(wizard, CWizardDlg::kNextId)->isVisibleTo(wizard));
    EXPECT_TRUE(GetDlgItem(wizard, CWizardDlg::kBackId)->isVisibleTo(wizard));
    messages_.AllowUnexpected(IDYES);
    delete wizard;
    EXPECT_EQ(g_app.g_wizardOpen, 0);
}

}  // namespace
