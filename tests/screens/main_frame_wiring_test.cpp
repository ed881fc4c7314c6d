// The main frame as the program's host: the navigation panel's period bar and shared-entry button
// reach their dialogs through it; the active screen's own menu entries stand in the ファイル menu
// while it is active; the menus' texts, their access keys (one item a key in each screen menu, the
// key opening its screen) and the check mark of モード変更; やり直し and 元に戻す with no screen to
// take them; and the status bar shows the prompt of the command under the pointer, from the one
// table of command texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/navigation_panel.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/basic/senior_high_views.h"
#include "platform/dialog_items.h"
#include "screens/common/display_format_dialog.h"
#include "screens/common/print_target_dialog.h"
#include "screens/periods/import_export_dialog.h"
#include "screens/periods/period_dialogs.h"
#include "screens/wizard/wizard_dialog.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr char kNotAvailable[] = "この機能はまだ利用できません。";

QMenu* FileMenu(CMainFrame& frame) { return frame.menuBar()->actions().first()->menu(); }

// The ファイル menu's item of a command, nullptr when the menu has none.
QAction* FileMenuItem(CMainFrame& frame, int command) {
    for (QAction* action : FileMenu(frame)->actions())
        if (!action->isSeparator() && action->data().toInt() == command) return action;
    return nullptr;
}

// A period list written with line feeds alone: the program's writer ends its lines with CR LF, so
// the bytes tell whether the list was written again.
constexpr char kListWithLineFeeds[] = "01,0401,0331,\n02,0401,0930,\n";

void DemoWithOnePeriod(const fs::path& folder) {
    AddDemoPeriod(folder);
    WriteBytes(folder / "klmkik00.dat", kListWithLineFeeds);
}

// The program reaches its dialogs and screens through what the screens register: linked as the
// program is, every one that the frame and the screen commands look up is there, so none of their
// "not available" answers can reach a user.
TEST(MainFrameHost, EveryDialogAndScreenTheCommandsLookUpIsRegistered) {
    EXPECT_TRUE(RegisteredEnvironmentSettingsDialog()) << "環境設定";
    EXPECT_TRUE(RegisteredImportExportDialog()) << "分担作成";
    EXPECT_TRUE(RegisteredPeriodEditor()) << "実施期間入力";
    EXPECT_TRUE(RegisteredPeriodSplitDialog()) << "期間分割";
    for (int command : {CMD_PERIODS, CMD_WIZARD}) EXPECT_TRUE(RegisteredDialogCommand(command)) << command;
    for (const ScreenInfo& row : ScreenTable()) EXPECT_TRUE(RegisteredScreenView(row.code)) << "screen " << row.code;
}

TEST(MainFrameHost, ThePeriodBarsDoubleClickEditsThroughTheFrameAndACancelWritesNothing) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started(DemoWithOnePeriod);
    ASSERT_EQ(started.started(), 1);
    ASSERT_NE(g_navigationPanel, nullptr);
    CPeriodBarDlg* bar = g_navigationPanel->PeriodBar();
    const fs::path list = started.folder() / "klmkik00.dat";
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);

    dialogs.Press(CPeriodModeDlg::kDialogId, CPeriodModeDlg::kCancelId);
    bar->DoubleClickItem(0);
    dialogs.Press(CPeriodDatesDlg::kDialogId, CPeriodDatesDlg::kCancelId);
    bar->DoubleClickItem(1);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(ReadBytes(list), kListWithLineFeeds) << "a cancelled edit writes no list";
    EXPECT_FALSE(messages.Saw(kNotAvailable));

    dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
        d.TakePickedDate(true, 8, 31);
        ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
    });
    bar->DoubleClickItem(1);
    EXPECT_EQ(ReadBytes(list), "01,0401,0331,\r\n02,0401,0831,\r\n");
    EXPECT_TRUE(fs::is_directory(started.folder() / "04010831"));
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(MainFrameHost, TheImportExportButtonOpensTheSharedEntryDialog) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started([](const fs::path& folder) { WriteBytes(folder / "klmkik00.dat", "01,0401,0331,\r\n"); });
    ASSERT_EQ(started.started(), 1);
    ASSERT_NE(g_navigationPanel, nullptr);
    messages.Answer(IDYES);
    g_navigationPanel->SharedEntryButton()->click();
    ASSERT_TRUE(g_navigationPanel->ImportExportButton()->isEnabled());

    dialogs.Answer(CImportExportDlg::kDialogId, [](QDialog& d) { d.reject(); });
    g_navigationPanel->ImportExportButton()->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "読込/書込");
    EXPECT_FALSE(messages.Saw(kNotAvailable));
}

class ScreenMenuTest : public ::testing::Test {
protected:
    CMainFrame& frame() { return started_->frame(); }
    void Start(const fs::path& demo = DemoFolder()) {
        started_ = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, demo);
        ASSERT_EQ(started_->started(), 1);
    }
    void Open(int command, int screen) {
        frame().DispatchCommand(command);
        Pump();
        ASSERT_NE(started_->app().FrameOf(screen), nullptr) << screen;
        frame().UpdateCommandUi();
    }
    // The command's item of the ファイル menu.
    QAction* Item(int command) {
        QAction* item = FileMenuItem(frame(), command);
        EXPECT_NE(item, nullptr) << command;
        return item;
    }
    // The same, shown enabled.
    QAction* EnabledItem(int command) {
        QAction* item = Item(command);
        EXPECT_TRUE(item && item->isEnabled()) << command;
        return item;
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<StartedApp> started_;
};

TEST_F(ScreenMenuTest, TheActiveScreensOwnEntriesStandInTheFileMenuWhileItIsActive) {
    Start();
    EXPECT_TRUE(EnabledItem(CMD_PRINT_SETUP)) << "the program's own printer set-up";
    EXPECT_EQ(FileMenuItem(frame(), CMD_PRINT), nullptr);

    // 時数計算: 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ; 印刷 asks before it prints.
    // The items' enabled state is the screen's own command state; an item sends its command as the
    // frame's command path sends it.
    Open(CMD_HOUR_COUNT, SCREEN_HOUR_COUNT);
    Item(CMD_PRINT_PREVIEW);
    QAction* print = Item(CMD_PRINT);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    messages_.Answer(IDNO);
    frame().DispatchCommand(print->data().toInt());
    EXPECT_TRUE(messages_.Saw("印字してもよろしいですか。"));

    // 試験時間割: its file commands and printing; 406's entries went with 406's activation.
    Open(CMD_EXAM_TIMETABLE, SCREEN_EXAM_TIMETABLE);
    for (int command : {CMD_SCREEN_TIMETABLE_LOAD, CMD_SCREEN_TIMETABLE_SAVE, CMD_SCREEN_TIMETABLE_DELETE, CMD_PRINT,
                        CMD_PRINT_PREVIEW})
        Item(command);
    EXPECT_EQ(FileMenuItem(frame(), CMD_SCREEN_TIMETABLE_LOAD)->text(), QString::fromUtf8("試験時間割読込(&L)"));

    // A manual-creation screen: 新規 opens a further one.
    Open(CMD_MANUAL, SCREEN_MANUAL);
    EXPECT_EQ(FileMenuItem(frame(), CMD_SCREEN_TIMETABLE_LOAD), nullptr);
    QAction* further = EnabledItem(CMD_NEW_MANUAL);
    ASSERT_NE(further, nullptr);
    further->trigger();
    Pump();
    int manual = 0;
    for (CChildFrame* child : frame().ChildFrames()) manual += child->Screen() == SCREEN_MANUAL;
    EXPECT_EQ(manual, 2);

    // With every screen closed only the program's own items are left.
    ASSERT_TRUE(started_->app().CloseAllScreens());
    Pump();
    frame().UpdateCommandUi();
    for (int command : {CMD_PRINT, CMD_NEW_MANUAL, CMD_SCREEN_TIMETABLE_LOAD})
        EXPECT_EQ(FileMenuItem(frame(), command), nullptr) << command;
    EXPECT_FALSE(FileMenu(frame())->actions().first()->isSeparator());
    EXPECT_FALSE(messages_.Saw(kNotAvailable));
}

// The access key of a menu item's text ("作成条件設定(&N)" gives N), 0 when it has none.
QChar AccessKey(const QString& text) {
    const int at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
}

TEST_F(ScreenMenuTest, TheMenusCarryTheirTextsAndEachScreenMenuItsOwnAccessKeys) {
    for (const fs::path& demo : {DemoFolder(), SeniorDemoFolder()}) {
        SCOPED_TRACE(demo.filename().string());
        Start(demo);
        const struct {
            int command;
            const char* text;
        } texts[] = {{CMD_TERM_SETTINGS, "学期設定(&K)"},        {CMD_PLD_DELETE, "PLDﾌｧｲﾙ削除(&S)"},
                     {CMD_HOUR_COUNT, "時数計算(&J)"},           {CMD_CREATION_CONDITIONS, "作成条件設定(&N)"},
                     {CMD_TEACHING_UNITS, "単元入力(&P)"},       {CMD_FILE_GROUP_MODE, "モード変更(&M)"},
                     {CMD_EXAM_TIMETABLE, "試験時間割作成(&T)"}};
        for (const auto& t : texts) {
            QAction* top = nullptr;
            QAction* item = MenuItem(frame().menuBar(), t.command, &top);
            ASSERT_NE(item, nullptr) << t.command;
            EXPECT_EQ(item->text(), QString::fromUtf8(t.text));
        }
        // A screen menu's key picks one item at once; the ファイル menu holds the keys the program's
        // own commands are given, which the screens' entries share.
        for (QAction* top : frame().menuBar()->actions().mid(1)) {
            std::map<QChar, QString> keys;
            for (QAction* item : top->menu()->actions()) {
                if (item->isSeparator()) continue;
                const auto [at, fresh] = keys.emplace(AccessKey(item->text()), item->text());
                EXPECT_TRUE(fresh) << top->text().toStdString() << ": " << item->text().toStdString() << " and "
                                   << at->second.toStdString();
            }
        }
        EXPECT_TRUE(frame().ToolBarButton(161, 32883)->toolTip().startsWith(QString::fromUtf8("月間印刷書式設定")));
    }
}

TEST_F(ScreenMenuTest, TheCreationMenusKeysOpenTheirScreens) {
    Start();
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    for (const auto& [key, command] : {std::pair{Qt::Key_N, CMD_CREATION_CONDITIONS}, std::pair{Qt::Key_J, CMD_HOUR_COUNT}}) {
        QAction* top = nullptr;
        ASSERT_NE(MenuItem(frame().menuBar(), command, &top), nullptr);
        QMenu* menu = top->menu();
        QTest::mouseClick(frame().menuBar(), Qt::LeftButton, {}, frame().menuBar()->actionGeometry(top).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::keyClick(menu, key);
        Pump();
        const int screen = FindScreenByCommand(command)->code;
        EXPECT_NE(started_->app().FrameOf(screen), nullptr) << screen;
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(ScreenMenuTest, TheModeChangeIsCheckedWhileTheFileGroupModeIsOn) {
    Start();
    QAction* top = nullptr;
    QAction* mode = MenuItem(frame().menuBar(), CMD_FILE_GROUP_MODE, &top);
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->isCheckable());
    EXPECT_EQ(mode->isChecked(), g_settings.g_fileGroupMode != 0);
    for (int turn = 0; turn < 2; ++turn) {
        messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_FILE_GROUP_MODE);
        EXPECT_TRUE(messages_.Saw("この設定は次回の起動から有効です。"));
        EXPECT_EQ(mode->isChecked(), g_settings.g_fileGroupMode != 0) << turn;
    }
}

// The entries each screen brings into the ファイル menu, in order, by the command each sends ("-"
// a separator); the program's own items follow them, but for those that the screen's entries stand
// in for.
struct ScreenFileMenu {
    std::vector<int> screens;
    const char* entries;
    std::vector<int> standsInFor = {};
};
const ScreenFileMenu kScreenFileMenus[] = {
    // The lists, the piece screens, the hour count and the senior-high detail screens print.
    {{101, 202, 203, 204, 205, 206, 207, 208, 209, 301, 302, 303, 304, 306, 308, 309, 310, 406, 604, 605, 606, 806,
      807, 808},
     "57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{102, 201, 305, 401, 402, 403, 404, 407, 408, 409, 701, 801, 803}, ""},
    {{210}, "57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)|-|32882 年間印刷書式設定(&Y)|32883 月別印刷書式設定(&M)"},
    {{405},
     "388 時間割読込(&L)|387 時間割保存(&S)|32873 時間割削除(&D)",
     {CMD_TIMETABLE_LOAD, CMD_TIMETABLE_SAVE, CMD_TIMETABLE_DELETE}},
    {{410}, "32976 新規(&N)"},
    {{501, 503, 505, 560, 516, 517, 518},
     "490 書式設定（&P）|32989 書式テンプレート管理(&T)|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{502, 504, 506, 557}, "489 書式設定（&P）|32989 書式テンプレート管理(&T)|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{510, 511, 512, 513, 514, 515},
     "491 書式設定（&P）|32989 書式テンプレート管理(&T)|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{551, 552, 553, 554, 555, 556}, "490 書式設定（&P）|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{802}, "32891 書式設定(&Y)|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{804}, "1010 書式設定（&S）|-|57607 印刷(&P)...|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{805}, "57607 印字（&P）|57609 印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{702},
     "388 試験時間割読込(&L)|387 試験時間割保存(&S)|32873 試験時間割削除(&D)|-|57607 印刷(&P)...|57609 "
     "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {{809}, "32872 表示変更(&D)"},
};

const ScreenFileMenu* ExpectedFileMenu(int screen) {
    for (const ScreenFileMenu& menu : kScreenFileMenus)
        if (std::find(menu.screens.begin(), menu.screens.end(), screen) != menu.screens.end()) return &menu;
    return nullptr;
}

// The ファイル menu as the user reads it: each item's command and text, "-" for a separator; the
// items left out are not listed, nor a separator that would follow another or stand first.
std::string FileMenuListing(CMainFrame& frame, const std::vector<int>& leftOut = {}) {
    std::string listing;
    bool itemAbove = false;
    for (QAction* action : FileMenu(frame)->actions()) {
        if (!action->isVisible() ||
            std::find(leftOut.begin(), leftOut.end(), action->data().toInt()) != leftOut.end())
            continue;
        if (action->isSeparator() && !itemAbove) continue;
        if (!listing.empty()) listing += "|";
        listing += action->isSeparator() ? std::string("-")
                                         : std::to_string(action->data().toInt()) + " " + action->text().toStdString();
        itemAbove = !action->isSeparator();
    }
    return listing;
}

class ScreenFileMenuTest : public ::testing::TestWithParam<bool> {};

// Every screen of the level, opened through its command in the started program, shows its own
// entries above the program's, none left out, none added; the senior-high school opens the screens
// only it has.
TEST_P(ScreenFileMenuTest, EveryScreenBringsItsOwnEntriesIntoTheFileMenu) {
    const bool senior = GetParam();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    messages.AllowUnexpected(IDNO);
    dialogs.AllowUnexpected();
    StartedApp started({}, senior ? SeniorDemoFolder() : DemoFolder());
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    frame.UpdateCommandUi();
    const std::string programsOwn = FileMenuListing(frame);
    ASSERT_NE(programsOwn.find(std::to_string(CMD_PRINT_SETUP)), std::string::npos) << programsOwn;
    // The program's own items below each screen's entries.
    std::map<const ScreenFileMenu*, std::string> programsRest;
    for (const ScreenFileMenu& menu : kScreenFileMenus) programsRest[&menu] = FileMenuListing(frame, menu.standsInFor);
    const std::set<int> seniorOnly = {557, 560, 604, 605, 606, 806, 807, 808, 809};
    int opened = 0;
    for (const ScreenInfo& row : ScreenTable()) {
        if (!IsScreenBuilt(row.code) || seniorOnly.count(row.code) != std::size_t(senior)) continue;
        SCOPED_TRACE("screen " + std::to_string(row.code) + " " + row.caption);
        messages.AllowUnexpected(IDYES);
        started.app().CloseAllScreens();
        Pump();
        messages.AllowUnexpected(IDNO);
        frame.DispatchCommand(row.command);
        Pump();
        CChildFrame* active = frame.ActiveChild();
        ASSERT_TRUE(active && active->Screen() == row.code);
        frame.UpdateCommandUi();
        const ScreenFileMenu* menu = ExpectedFileMenu(row.code);
        ASSERT_NE(menu, nullptr) << "no menu is expected of the screen";
        const std::string& rest = programsRest[menu];
        const std::string expected = *menu->entries ? std::string(menu->entries) + "|-|" + rest : rest;
        const std::string shown = FileMenuListing(frame);
        EXPECT_TRUE(shown == expected) << "shown:    " << shown << "\nexpected: " << expected;
        // Whatever the screen, no item is offered twice.
        std::set<QString> texts;
        for (QAction* action : FileMenu(frame)->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            EXPECT_TRUE(texts.insert(action->text()).second) << action->text().toStdString() << " twice";
        }
        ++opened;
    }
    EXPECT_GT(opened, senior ? 8 : 40);
    messages.AllowUnexpected(IDYES);
    started.app().CloseAllScreens();
    Pump();
}

INSTANTIATE_TEST_SUITE_P(BothLevels, ScreenFileMenuTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

TEST_F(ScreenMenuTest, TheSubjectSelectionsDisplayFormatIsInItsMenu) {
    Start(SeniorDemoFolder());
    g_seniorHigh.g_selElectiveGroup = 0;
    Open(CMD_SUBJECT_SELECTION, SCREEN_SUBJECT_SELECTION);
    QAction* format = EnabledItem(32872);
    ASSERT_NE(format, nullptr);
    dialogs_.Answer(CDisplayFormatDlg::kDialogId, [](QDialog& d) { d.reject(); });
    format->trigger();
    EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(ScreenMenuTest, RedoAndUndoWithNoScreenShowThePrintTargetsAndTheWizard) {
    Start();
    EXPECT_TRUE(frame().CommandState(CMD_REDO).enabled);
    dialogs_.Answer<CPrintTargetDlg>(CPrintTargetDlg::kDialogId, [](CPrintTargetDlg& d) {
        EXPECT_EQ(d.entityKind, TARGET_CLASSES);
        EXPECT_TRUE(d.allEntities);
        ClickDlgButton(&d, CPrintTargetDlg::kFinish);
    });
    EXPECT_TRUE(frame().DispatchCommand(CMD_REDO));
    EXPECT_EQ(dialogs_.shown().size(), 1u);

    const CMainFrame::CommandUi before = frame().CommandState(CMD_UNDO);
    EXPECT_TRUE(before.enabled);
    EXPECT_FALSE(before.checked);
    frame().DispatchCommand(CMD_UNDO);
    ASSERT_NE(CurrentWizard(), nullptr);
    EXPECT_TRUE(frame().CommandState(CMD_UNDO).checked) << "checked while the wizard is shown";
    messages_.Answer(IDYES);
    ClickDlgButton(CurrentWizard(), CWizardDlg::kEndId);
    Pump();
    EXPECT_FALSE(messages_.Saw(kNotAvailable));
}

TEST_F(ScreenMenuTest, TheStatusBarShowsThePromptOfTheButtonOrItemUnderThePointer) {
    Start();
    // Every button of every bar has its caption, tip and prompt from the table of command texts.
    for (QToolBar* bar : frame().findChildren<QToolBar*>(QRegularExpression("^toolbar-")))
        for (QAction* button : bar->actions()) {
            if (button->isSeparator()) continue;
            SCOPED_TRACE(bar->objectName().toStdString() + " " + std::to_string(button->data().toInt()));
            EXPECT_FALSE(button->text().isEmpty());
            EXPECT_TRUE(button->toolTip().startsWith(button->text()));
            EXPECT_FALSE(button->statusTip().isEmpty());
        }
    QAction* automatic = frame().ToolBarButton(239, CMD_CREATE_AUTO);
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->toolTip(), QString::fromUtf8("自動作成\n時間割の自動作成"));

    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    Open(CMD_CREATE, SCREEN_CREATE);
    QWidget* button = frame().ToolBar(239)->widgetForAction(automatic);
    ASSERT_NE(button, nullptr);
    QTest::mouseMove(button);
    QApplication::processEvents();
    EXPECT_EQ(frame().statusBar()->currentMessage(), QString::fromUtf8("時間割の自動作成"));

    // A menu item: the ファイル menu's 時間割読込 of the creation screen.
    QMenu* file = FileMenu(frame());
    file->popup(frame().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* load = FileMenuItem(frame(), CMD_SCREEN_TIMETABLE_LOAD);
    ASSERT_NE(load, nullptr);
    QTest::mouseMove(file, file->actionGeometry(load).center());
    QApplication::processEvents();
    EXPECT_EQ(frame().statusBar()->currentMessage(), QString::fromUtf8("時間割データの読込"));
    file->hide();
}

}  // namespace
