// Every built command works where the user looks for it. The real program is started on each demo
// school and every screen is opened through its command; on each, every menu item, toolbar button
// and dialog-bar button is looked at as the window shows it:
// - a command that something handles is offered, unless it is one of the commands below that are
//   offered only under a condition;
// - each command offered is sent (questions answered No, dialogs cancelled): it never says that
//   it is not available, and it changes no data file (the settings that the display-size and
//   mode commands keep are written aside).
// The program's own commands (the menus with no screen open) are probed once per school. Every
// screen shows the program's pointer over its client area.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "data/host/message_service.h"
#include "platform/app_cursor.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr int kAnyScreen = 0;

// The commands offered only under a condition, by screen (kAnyScreen: wherever no screen takes
// them). The probe does not ask them to be offered; when they are, they are sent as the others.
struct Conditional {
    int screen;
    int command;
};
const Conditional kConditional[] = {
    // 元に戻す and やり直し that no screen takes: offered once the dialogs they show are there.
    {kAnyScreen, CMD_UNDO},
    {kAnyScreen, CMD_REDO},
    // ウィザード while no wizard is shown.
    {kAnyScreen, CMD_WIZARD},
    // The master lists delete while they hold a record (the courses keep their first row).
    {101, CMD_DELETE_RECORD}, {202, CMD_DELETE_RECORD}, {204, CMD_DELETE_RECORD}, {205, CMD_DELETE_RECORD},
    {206, CMD_DELETE_RECORD}, {207, CMD_DELETE_RECORD}, {208, CMD_DELETE_RECORD}, {209, CMD_DELETE_RECORD},
    {604, CMD_DELETE_RECORD}, {605, CMD_DELETE_RECORD}, {606, CMD_DELETE_RECORD},
    // 行事情報設定: 削除 and 変更 work on an event of the chosen day.
    {210, CMD_DELETE_RECORD}, {210, 32895},
    // The special subjects delete while there is one; a group head takes no members of its own.
    {301, CMD_DELETE_RECORD}, {306, CMD_NEW_RECORD}, {306, CMD_DELETE_RECORD},
    // The lesson links delete while there is a link.
    {305, CMD_DELETE_RECORD},
    // A detail of lessons deletes a chosen piece that may go; the rooms' detail adds none.
    {308, CMD_DELETE_RECORD}, {308, CMD_DELETE_ALL}, {309, CMD_DELETE_RECORD}, {309, CMD_DELETE_ALL},
    {310, CMD_DELETE_RECORD}, {310, CMD_DELETE_ALL}, {310, CMD_ADD_LESSON}, {310, CMD_ADD_SPECIAL_SUBJECT},
    // The subject conditions delete while there is a rule.
    {402, CMD_DELETE_RECORD},
    // 手差替: a step to take back or to carry out again; the second week of a two-week timetable.
    {409, CMD_UNDO}, {409, CMD_REDO}, {409, CMD_MANUAL_WEEK1}, {409, CMD_MANUAL_WEEK2},
    {410, CMD_MANUAL_WEEK1}, {410, CMD_MANUAL_WEEK2},
    // 試験時間割: 削除 and クリア while there is a slot.
    {702, CMD_DELETE_RECORD}, {702, CMD_CLEAR},
    // 単元入力 deletes while there is a unit.
    {801, CMD_DELETE_RECORD},
};

bool IsConditional(int screen, int command) {
    for (const Conditional& c : kConditional)
        if (c.command == command && (c.screen == screen || c.screen == kAnyScreen)) return true;
    return false;
}

// The print-layout screens sort in the print-layout mode only.
bool IsConditionalOnScreen(int screen, int command) {
    if (IsConditional(screen, command)) return true;
    return command == CMD_SORT && screen >= 501 && screen <= 560;
}

// The files the display-size and mode commands keep their settings in: the program's settings and
// the sheets' display layouts (KLMPRN1-000 ..., whose line styles 罫線変更 keeps as it shows them).
bool IsSettingsFile(const fs::path& path) {
    const std::string name = path.filename().string();
    const bool sheetLayout = name.size() > 8 && name.starts_with("KLMPRN") && name[7] == '-';
    return name == "Kelmor.ini" || path.extension() == ".env" || sheetLayout;
}

using Snapshot = std::map<fs::path, std::string>;

Snapshot DataFiles(const fs::path& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !IsSettingsFile(entry.path())) files[entry.path()] = ReadBytes(entry.path());
    return files;
}

std::string Changed(const Snapshot& before, const Snapshot& after) {
    std::string changed;
    for (const auto& [path, bytes] : after) {
        auto it = before.find(path);
        if (it == before.end() || it->second != bytes) changed += std::string(" ").append(path.filename().string());
    }
    for (const auto& [path, bytes] : before)
        if (!after.contains(path)) changed += " -" + path.filename().string();
    return changed;
}

// The commands of the menus and of the bars shown now.
std::vector<QAction*> CommandActions(const QList<QAction*>& actions) {
    std::vector<QAction*> found;
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        if (QMenu* menu = action->menu()) {
            const std::vector<QAction*> inner = CommandActions(menu->actions());
            found.insert(found.end(), inner.begin(), inner.end());
        } else if (action->data().toInt() != 0) {
            found.push_back(action);
        }
    }
    return found;
}

struct Probe {
    const char* name;
    bool senior;
    int firstScreen;  // 0: the program's own commands with no screen open
    int lastScreen;
};

class CommandProbeTest : public ::testing::TestWithParam<Probe> {
protected:
    void SetUp() override {
        messages_.AllowUnexpected(IDNO);
        dialogs_.AllowUnexpected();
        app_ = std::make_unique<StartedApp>(nullptr, GetParam().senior ? SeniorDemoFolder() : DemoFolder());
        ASSERT_EQ(app_->started(), 1);
    }
    void TearDown() override {
        // Whatever the commands left open goes without a question.
        messages_.AllowUnexpected(IDYES);
        app_->app().CloseAllScreens();
        Pump();
        app_.reset();
    }
    CMainFrame& frame() { return app_->frame(); }

    bool Active(int screen) {
        CChildFrame* child = frame().ActiveChild();
        return child && child->Screen() == screen;
    }
    // The screen opened afresh through its command and made the active one.
    bool OpenAfresh(int screen) {
        messages_.AllowUnexpected(IDYES);
        app_->app().CloseAllScreens();
        Pump();
        messages_.AllowUnexpected(IDNO);
        frame().DispatchCommand(FindScreen(screen)->command);
        Pump();
        return Active(screen);
    }
    std::vector<std::pair<int, QAction*>> ShownCommands() {
        std::vector<QAction*> actions = CommandActions(frame().menuBar()->actions());
        for (QToolBar* bar : frame().findChildren<QToolBar*>())
            if (!bar->isHidden()) {
                const std::vector<QAction*> shown = CommandActions(bar->actions());
                actions.insert(actions.end(), shown.begin(), shown.end());
            }
        std::vector<std::pair<int, QAction*>> commands;
        for (QAction* action : actions) commands.emplace_back(action->data().toInt(), action);
        return commands;
    }
    // Sends the command and checks what it said and wrote; true when something handled it. A
    // screen that closes writes what it holds, as its close does however it comes.
    bool Send(int command, const std::string& where) {
        const std::size_t boxes = messages_.boxes().size();
        const Snapshot before = DataFiles(app_->folder());
        const bool handled = frame().DispatchCommand(command);
        Pump();
        for (std::size_t i = boxes; i < messages_.boxes().size(); ++i) {
            const std::string& text = messages_.boxes()[i].text;
            EXPECT_NE(text, kFunctionNotAvailableText) << where << ": " << messages_.boxes()[i].caption;
            EXPECT_NE(text, kScreenNotAvailableText) << where << ": " << messages_.boxes()[i].caption;
        }
        if (command == CMD_CLOSE_SCREEN) return handled;
        const std::string changed = Changed(before, DataFiles(app_->folder()));
        EXPECT_EQ(changed, "") << where << " changed data files";
        return handled;
    }
    // Looks at every command the window shows with the screen active, and sends each one.
    void ProbeShownCommands(int screen, bool menusOnce) {
        frame().UpdateCommandUi();
        std::set<int> seen;
        for (const auto& [command, action] : ShownCommands()) {
            if (!seen.insert(command).second) continue;
            const std::string where = "screen " + std::to_string(screen) + " command " + std::to_string(command) +
                                      " " + action->text().toStdString();
            const bool onBar = qobject_cast<QToolBar*>(action->parent()) != nullptr;
            if (screen != 0 && !onBar && !menusOnce) {
                // The menus are the program's: on a screen only the commands it takes itself are sent.
                bool enabled = false, checked = false;
                auto* view = dynamic_cast<IScreenView*>(frame().ActiveChild()->View());
                if (!view || !view->ScreenCommandState(command, enabled, checked)) continue;
            }
            if (!Active(screen) && screen != 0 && !OpenAfresh(screen)) {
                ADD_FAILURE() << where << ": the screen does not open again";
                return;
            }
            frame().UpdateCommandUi();
            if (!action->isEnabled()) {
                if (IsConditionalOnScreen(screen, command)) continue;
                // A greyed command that something handles is out of the user's reach.
                EXPECT_FALSE(Send(command, where)) << where << " is handled but greyed";
                continue;
            }
            Send(command, where);
            if (screen == 0) {
                messages_.AllowUnexpected(IDYES);
                app_->app().CloseAllScreens();
                Pump();
                messages_.AllowUnexpected(IDNO);
            }
        }
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<StartedApp> app_;
};

TEST_P(CommandProbeTest, EveryBuiltCommandIsOfferedAndWorks) {
    const Probe& probe = GetParam();
    if (probe.firstScreen == 0) {
        ProbeShownCommands(0, true);
        return;
    }
    for (const ScreenInfo& row : ScreenTable()) {
        if (row.code < probe.firstScreen || row.code > probe.lastScreen || !IsScreenBuilt(row.code)) continue;
        SCOPED_TRACE("screen " + std::to_string(row.code));
        ASSERT_TRUE(OpenAfresh(row.code)) << row.code;
        // The program's pointer over the screen; its frame's caption and borders keep the system's.
        const QWidget* view = frame().ActiveChild()->View();
        EXPECT_TRUE(view->testAttribute(Qt::WA_SetCursor) &&
                    view->cursor().pixmap().toImage() == AppCursor().pixmap().toImage());
        EXPECT_FALSE(frame().ActiveChild()->testAttribute(Qt::WA_SetCursor));
        ProbeShownCommands(row.code, false);
        if (HasFatalFailure()) return;
    }
}

const Probe kProbes[] = {
    {"JuniorProgram", false, 0, 0},   {"JuniorBasic", false, 100, 299},  {"JuniorPieces", false, 300, 399},
    {"JuniorCreation", false, 400, 499}, {"JuniorDisplay", false, 500, 599}, {"JuniorOther", false, 600, 899},
    {"SeniorProgram", true, 0, 0},    {"SeniorBasic", true, 100, 299},   {"SeniorPieces", true, 300, 399},
    {"SeniorCreation", true, 400, 499},  {"SeniorDisplay", true, 500, 599},  {"SeniorOther", true, 600, 899},
};

INSTANTIATE_TEST_SUITE_P(Schools, CommandProbeTest, ::testing::ValuesIn(kProbes),
                         [](const ::testing::TestParamInfo<Probe>& info) { return std::string(info.param.name); });

}  // namespace
