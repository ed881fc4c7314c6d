// A screen's view in the started program: registered by its code, it opens in its frame with the
// timetable store brought up to date before its first filling, finds its toolbar and dialog bar,
// takes the toolbar's commands before the application, is asked before it closes, and what it
// commits as it goes is saved with the close. A code whose view is not registered still opens
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QLabel>
#include <QToolBar>

#include "data/state.h"
#include "data/tables.h"
#include "screens/screen_view.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"

namespace {

class TestView : public CScreenView {
public:
    explicit TestView(IScreenFrame& frame) : CScreenView(frame) {
        commands_.Add(CMD_UNDO, [this] { commands.push_back(CMD_UNDO); });
    }

    void OnInitialUpdate() override {
        ++initialUpdates;
        curScreenAtInit = g_flags.g_curScreen;
        linkStateAtInit = g_flags.g_linkState;
        if (QToolBar* bar = DialogBar()) {
            label = new QLabel(QStringLiteral("先生"));
            bar->addWidget(label);
        }
    }
    bool QueryCloseScreen() override {
        ++closeQuestions;
        return allowClose;
    }
    void OnScreenDestroy() override {
        if (onDestroy) onDestroy();
    }

    int initialUpdates = 0;
    int curScreenAtInit = 0;
    int linkStateAtInit = 0;
    QLabel* label = nullptr;
    std::vector<int> commands;
    bool allowClose = true;
    int closeQuestions = 0;
    std::function<void()> onDestroy;
};

ScreenViewFactory TestViews(std::vector<TestView*>& made) {
    return [&made](IScreenFrame& frame) -> QWidget* {
        made.push_back(new TestView(frame));
        return made.back();
    };
}

class ScreenViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }

    ScriptedMessages messages_;
    std::vector<TestView*> made_;
    ScopedScreenView views_{{SCREEN_MANUAL_SWAP, SCREEN_TEACHERS}, TestViews(made_)};
    StartedApp started_;
};

TEST_F(ScreenViewTest, OpensInItsFrameWithTheStoreUpToDateAndFindsItsBars) {
    g_flags.g_linkState = 0;
    frame().DispatchCommand(CMD_MANUAL_SWAP);
    ASSERT_EQ(made_.size(), 1u);
    TestView* view = made_[0];
    CChildFrame* child = frame().ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Screen(), SCREEN_MANUAL_SWAP);
    EXPECT_EQ(child->View(), view);
    EXPECT_EQ(view->Screen(), SCREEN_MANUAL_SWAP);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(view->curScreenAtInit, SCREEN_MANUAL_SWAP);
    EXPECT_EQ(view->linkStateAtInit, 1) << "the store is relinked before the view fills itself";

    EXPECT_EQ(view->ToolBar(), frame().ToolBar(242));
    EXPECT_EQ(view->DialogBar(), frame().DialogBar(302));
    EXPECT_FALSE(frame().DialogBar(302)->isHidden());
    ASSERT_NE(view->label, nullptr);
    EXPECT_TRUE(view->label->isVisible()) << "the control the view put in its dialog bar is shown";

    // 元に戻す is the view's own (undo) before the application's wizard; what it leaves goes on.
    frame().DispatchCommand(CMD_UNDO);
    EXPECT_EQ(view->commands, std::vector<int>{CMD_UNDO});
    EXPECT_EQ(g_app.g_wizardOpen, 0);
    EXPECT_TRUE(messages_.boxes().empty());

    child->close();
    EXPECT_TRUE(frame().ChildFrames().empty());
    EXPECT_TRUE(frame().DialogBar(302)->isHidden());
}

TEST_F(ScreenViewTest, CloseAsksTheViewAndSavesWhatItCommitsAsItGoes) {
    const std::string before = ReadBytes(started_.folder() / "KLMTEAB0.DAT");
    frame().DispatchCommand(CMD_TEACHERS);
    ASSERT_EQ(made_.size(), 1u);
    TestView* view = made_[0];
    CChildFrame* child = frame().ActiveChild();

    view->allowClose = false;
    child->close();
    EXPECT_EQ(frame().ChildFrames().size(), 1u);
    EXPECT_EQ(ScreenOpenFlag(SCREEN_TEACHERS), 1);
    // The program's close asks the screen too, and stops before its own question.
    frame().close();
    EXPECT_FALSE(frame().isHidden());
    EXPECT_EQ(view->closeQuestions, 2);

    // The 終了 button: the close runs after the event, asks again, and the view's last edit is
    // written with the save of the close.
    view->allowClose = true;
    int questionsAtDestroy = 0;
    view->onDestroy = [view, &questionsAtDestroy] {
        questionsAtDestroy = view->closeQuestions;
        g_store.g_teachers[0].periodsPerWeek += 1;
        g_store.g_teachersDirty = 1;
    };
    view->CloseScreen();
    EXPECT_EQ(frame().ChildFrames().size(), 1u);
    Pump();
    EXPECT_TRUE(frame().ChildFrames().empty());
    EXPECT_EQ(questionsAtDestroy, 3);
    EXPECT_EQ(ScreenOpenFlag(SCREEN_TEACHERS), 0);
    EXPECT_NE(ReadBytes(started_.folder() / "KLMTEAB0.DAT"), before);
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMTEAB0.BAK"), before);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(ScreenViewTest, ARegistrationInPlaceOfAnotherPutsTheOtherBack) {
    {
        std::vector<TestView*> inner;
        ScopedScreenView replaced(SCREEN_TEACHERS, TestViews(inner));
        frame().DispatchCommand(CMD_TEACHERS);
        EXPECT_EQ(inner.size(), 1u);
        ASSERT_TRUE(started_.app().CloseAllScreens());
    }
    frame().DispatchCommand(CMD_TEACHERS);
    EXPECT_EQ(made_.size(), 1u) << "the view registered first is back";
    ASSERT_TRUE(started_.app().CloseAllScreens());

    // A code without a view (whatever the screens register) is not offered by its command, and
    // the screen manager asked for it opens nothing and says so.
    ScopedScreenView none(SCREEN_EVENTS, {});
    EXPECT_FALSE(IsScreenBuilt(SCREEN_EVENTS));
    EXPECT_FALSE(frame().CommandState(CMD_EVENTS).enabled);
    frame().DispatchCommand(CMD_EVENTS);
    EXPECT_TRUE(messages_.boxes().empty());
    messages_.Answer(IDOK);
    started_.app().OpenScreen(SCREEN_EVENTS);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, kScreenNotAvailableText);
    EXPECT_EQ(messages_.boxes()[0].caption, "行事情報設定");
    EXPECT_TRUE(frame().ChildFrames().empty());
}

}  // namespace
