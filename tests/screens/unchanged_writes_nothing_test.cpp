// Nothing is written that the user did not ask for. The real program is started on each demo school
// prepared as a school in use: a saved timetable (YEAR.KLM) that the period list names and that is
// chosen in the data-setting dialog, a period beside the whole year, and teachers without a display
// order. Then every screen of the menus is opened and closed, and every dialog or question that a
// menu item or a toolbar button (of the program, and of each screen) brings is closed the way the
// user closes it without changing anything: Esc, the window's close button, each of its cancelling
// or closing buttons, and on the dialogs that set what they show, 実行 or OK; questions are answered
// No or Cancel. The period bar's boxes are double-clicked and closed the same way. After each, every
// file of the data folder has the same bytes and was not written again (its modification time is
// the same), no file is made or removed, and closing the screens asked nothing.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/period_bar.h"
#include "app/splash.h"
#include "data/host/message_service.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "models/periods/period_dialog_texts.h"
#include "screens/basic/env_settings_dialog.h"
#include "screens/basic/events_view.h"
#include "screens/basic/name_dialogs.h"
#include "screens/basic/senior_high_screens.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/event_print_format_dialog.h"
#include "screens/display/print_format_dialog.h"
#include "screens/periods/period_dialogs.h"
#include "screens/pieces/special_subject_views.h"
#include "screens/plan/curriculum_view.h"
#include "screens/plan/term_settings_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The data folder as the test sees it

struct FileState {
    std::string bytes;
    fs::file_time_type written;
};
using FolderState = std::map<std::string, FileState>;

// Every entry of the folder; the working timetable's files (TEMP9999.*) only when asked.
FolderState TakeFolderState(const fs::path& folder, bool workingTimetable = true) {
    FolderState state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (!workingTimetable && entry.path().stem() == "TEMP9999") continue;
        if (entry.is_directory()) state[name + "/"] = {};
        else state[name] = {ReadBytes(entry.path()), entry.last_write_time()};
    }
    return state;
}

// The first line that differs between two texts: "line N: <before> -> <after>".
std::string FirstDifference(const std::string& before, const std::string& after) {
    std::size_t at = 0;
    int line = 1;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        if (before[at++] == '\n') ++line;
    const auto lineOf = [&](const std::string& text) {
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return text.substr(from, std::min<std::size_t>(text.find('\n', from) - from, 80));
    };
    return "line " + std::to_string(line) + ": [" + lineOf(before) + "] -> [" + lineOf(after) + "]";
}

std::string Changes(const FolderState& before, const FolderState& after) {
    std::string text;
    for (const auto& [name, file] : before) {
        auto it = after.find(name);
        if (it == after.end()) text += " removed " + name + ";";
        else if (it->second.bytes != file.bytes)
            text += " rewritten " + name + " (" + FirstDifference(file.bytes, it->second.bytes) + ");";
        else if (it->second.written != file.written) text += " written again " + name + " (same bytes);";
    }
    for (const auto& [name, file] : after)
        if (!before.contains(name)) text += " made " + name + ";";
    return text;
}

// ---------------------------------------------------------------------------------------------
// The school in use

constexpr char kYearTimetable[] = "YEAR.KLM";

// A saved timetable of the whole year made by the command line's creation (YEAR.KLM).
void WithYearTimetable(const fs::path& folder) {
    std::string command = "\"";
    command += KELMOR_CLI_PATH;
    command += "\" create \"";
    command += folder.string();
    command += "\" --seed 3 --optimise none --save YEAR >/dev/null 2>&1";
    const ProgramRun run = RunProgram(command);
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(fs::exists(folder / kYearTimetable));
}

// Every teacher without a display order (bytes 115-119 of the teacher lines).
void TeachersWithoutDisplayOrder(const fs::path& folder) {
    std::string teachers = ReadBytes(folder / "KLMTEAB0.DAT");
    for (std::size_t at = teachers.find('\n') + 1; at < teachers.size();) {
        const std::size_t end = teachers.find('\n', at);
        if (end == std::string::npos) break;
        if (end - at > 120) teachers.replace(at + 115, 5, "    0");
        at = end + 1;
    }
    WriteBytes(folder / "KLMTEAB0.DAT", teachers);
}

// The year's timetable named by the period list; a period from April to September (its folder a
// copy of the data files) without a timetable of its own; teachers without a display order.
void SchoolInUse(const fs::path& folder) {
    WithYearTimetable(folder);
    fs::create_directory(folder / kDemoPeriodFolder);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".DAT")
            fs::copy_file(entry.path(), folder / kDemoPeriodFolder / entry.path().filename());
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,YEAR\r\n02,0401,0930,\r\n");
    TeachersWithoutDisplayOrder(folder);
}

// ---------------------------------------------------------------------------------------------
// Closing a dialog without a change

// Button texts as the user reads them: without the mnemonic and the blanks between the letters.
std::string ButtonWord(const QAbstractButton& button) {
    QString text = button.text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    return text.toStdString();
}

bool IsClosingWord(const std::string& word) {
    static const std::set<std::string> kWords = {"取消", "取り消し", "キャンセル", "ｷｬﾝｾﾙ", "Cancel", "終了",
                                                  "閉じる", "戻る",  "中止",     "いいえ"};
    return kWords.contains(word);
}

bool IsConfirmingWord(const std::string& word) {
    static const std::set<std::string> kWords = {"実行", "OK", "ＯＫ", "登録", "設定", "決定"};
    return kWords.contains(word);
}

// The buttons of a dialog that the user may press to end it.
std::vector<QAbstractButton*> EndingButtons(QDialog& dialog, bool confirming) {
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)) continue;
        if (!button->isVisibleTo(&dialog) || !button->isEnabled()) continue;
        const std::string word = ButtonWord(*button);
        if (confirming ? IsConfirmingWord(word) : IsClosingWord(word)) found.push_back(button);
    }
    return found;
}

enum class Ending { kEscape, kWindowClose, kButton };

struct Way {
    Ending ending = Ending::kEscape;
    std::string button;  // the word of the button pressed
    std::string Text() const {
        return ending == Ending::kEscape ? "Esc" : ending == Ending::kWindowClose ? "the window's close" : button;
    }
};

// The first dialog that a command shows is ended the way asked; a dialog that it opens in turn is
// closed with Esc.
class ClosingResponder : public IDialogResponder {
public:
    ClosingResponder() { before_ = SetDialogResponder(this); }
    ~ClosingResponder() override { SetDialogResponder(before_); }

    void Arm(const Way& way) {
        way_ = way;
        first_ = true;
        shown_.clear();
        closingWords_.clear();
        confirmingWords_.clear();
    }
    void Respond(int dialogId, QDialog& dialog) override {
        shown_.push_back(std::to_string(dialogId) + " [" + dialog.windowTitle().toStdString() + "]");
        if (!first_) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        first_ = false;
        firstId_ = dialogId;
        if (inspect) inspect(dialog);
        for (QAbstractButton* b : EndingButtons(dialog, false)) closingWords_.push_back(ButtonWord(*b));
        for (QAbstractButton* b : EndingButtons(dialog, true)) confirmingWords_.push_back(ButtonWord(*b));
        switch (way_.ending) {
        case Ending::kEscape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case Ending::kWindowClose: dialog.close(); break;
        case Ending::kButton:
            for (bool confirming : {false, true})
                for (QAbstractButton* b : EndingButtons(dialog, confirming))
                    if (ButtonWord(*b) == way_.button) {
                        b->click();
                        return;
                    }
            ADD_FAILURE() << "dialog " << dialogId << " has no button " << way_.button;
            break;
        }
    }
    const std::vector<std::string>& shown() const { return shown_; }
    int firstId() const { return firstId_; }
    const std::vector<std::string>& closingWords() const { return closingWords_; }
    const std::vector<std::string>& confirmingWords() const { return confirmingWords_; }
    // Looks at the first dialog before it is ended.
    std::function<void(QDialog&)> inspect;

private:
    IDialogResponder* before_ = nullptr;
    Way way_;
    bool first_ = true;
    int firstId_ = 0;
    std::vector<std::string> shown_, closingWords_, confirmingWords_;
};

// Questions are answered No (Cancel where the box has it); the boxes are kept.
class DecliningMessages : public IMessageService {
public:
    DecliningMessages() { SetMessageService(this); }
    ~DecliningMessages() override { SetMessageService(nullptr); }
    int Show(const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back(caption + ": " + text);
        if ((flags & 0x0Fu) != unsigned(MB_OK)) ++questions;
        if (agree) return (flags & 0x0Fu) == unsigned(MB_OKCANCEL) ? IDOK : IDYES;
        switch (flags & 0x0Fu) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        default: return IDOK;
        }
    }
    void Beep() override {}
    std::vector<std::string> boxes;
    int questions = 0;
    bool agree = false;  // Yes (OK) to every question instead
};

// ---------------------------------------------------------------------------------------------
// The sweep

// Dialogs whose 実行 or OK only sets what they show: confirmed as they opened they change nothing.
// (The others confirm an action the user asks for: create, print, save, delete, import ...)
const std::set<int> kSettingDialogs = {
    CPeriodModeDlg::kDialogId,   CPeriodDatesDlg::kDialogId, CSpecialSubjectDlg::kDialogId,
    CCodeNameDlg::kDialogId,     CCourseNameDlg::kDialogId,  CElectiveGroupDlg::kDialogId,
    CTermSettingsDlg::kDialogId, CTargetClassDlg::kDialogId, CCurriculumFormatSheet::kDialogId,
    CEnvSettingsDlg::kDialogId,  CDisplayFontDlg::kDialogId, CPrintFormatDlg::kDialogId,
    CAboutDlg::kDialogId,
};

// The commands of the menus and of the bars shown now, each once.
std::vector<int> ShownCommands(CMainFrame& frame, int screen) {
    std::vector<QAction*> actions;
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& list) {
        for (QAction* action : list) {
            if (action->isSeparator()) continue;
            if (QMenu* menu = action->menu()) collect(menu->actions());
            else if (action->data().toInt() != 0) actions.push_back(action);
        }
    };
    collect(frame.menuBar()->actions());
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        if (!bar->isHidden()) collect(bar->actions());
    frame.UpdateCommandUi();
    std::vector<int> commands;
    std::set<int> seen;
    for (QAction* action : actions) {
        const int command = action->data().toInt();
        if (!action->isEnabled() || !seen.insert(command).second) continue;
        const bool onBar = qobject_cast<QToolBar*>(action->parent()) != nullptr;
        if (screen != 0 && !onBar) {
            // On a screen the menus are the program's: only what the screen takes itself.
            bool enabled = false, checked = false;
            auto* view = dynamic_cast<IScreenView*>(frame.ActiveChild()->View());
            if (!view || !view->ScreenCommandState(command, enabled, checked)) continue;
        }
        commands.push_back(command);
    }
    return commands;
}

std::set<int> SeniorOnlyScreens() { return {557, 560, 604, 605, 606, 806, 807, 808, 809}; }

// The program started on a demo school, shown at 1280 x 800, with the user's ways of ending what
// it shows.
class ProgramOnDemo {
protected:
    void Start(bool senior, const std::function<void(const fs::path&)>& prepare, const std::string& picked = {}) {
        app_.reset();
        app_ = std::make_unique<StartedApp>(prepare, senior ? SeniorDemoFolder() : DemoFolder(), picked);
        ASSERT_EQ(app_->started(), 1);
        frame().resize(1280, 800);
        frame().show();
        Pump();
    }
    CMainFrame& frame() { return app_->frame(); }

    // Closes every screen; a screen that asks before it closes (what a command began, such as a new
    // event, is not finished) is told Yes. A screen that brings its list screen back as it closes:
    // that one goes too.
    void CloseAll() {
        for (int round = 0; round < 5 && !frame().ChildFrames().empty(); ++round) {
            if (!app_->app().CloseAllScreens()) {
                messages_.agree = true;
                static_cast<void>(app_->app().CloseAllScreens());
                messages_.agree = false;
            }
            Pump();
        }
        ASSERT_TRUE(frame().ChildFrames().empty());
    }
    bool Open(int screen) {
        if (screen == 0) return true;
        frame().DispatchCommand(FindScreen(screen)->command);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        return child && child->Screen() == screen;
    }

    // Does what the user does on the screen (0: none open) and ends what it shows the way given;
    // then every screen is closed and the folder compared. The responder tells what was shown.
    ClosingResponder* EndWithoutChange(int screen, const std::function<void()>& act, const Way& way, const std::string& where) {
        CloseAll();
        const FolderState before = TakeFolderState(app_->folder(), workingTimetable_);
        if (!Open(screen)) {
            ADD_FAILURE() << where << ": the screen does not open";
            return nullptr;
        }
        responder_.Arm(way);
        const int questions = messages_.questions;
        act();
        Pump();
        // A dialog, or a question answered No: what it would have done is not done. (A command
        // that only tells what it did did what the user asked.)
        const bool showed = !responder_.shown().empty() || messages_.questions > questions;
        const int asked = messages_.questions;
        CloseAll();
        if (showed && messages_.questions != asked)
            ADD_FAILURE() << where << " ended with " << way.Text() << ": closing the screens asked "
                          << messages_.boxes.back();
        if (showed) {
            ++ended_;
            EXPECT_EQ(Changes(before, TakeFolderState(app_->folder(), workingTimetable_)), "")
                << where << " ended with " << way.Text() << " (shown: " << Joined(responder_.shown()) << ")";
        }
        return &responder_;
    }
    static std::string Joined(const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
        return text;
    }

    // Every way of ending what the action shows: Esc, the window's close, each closing button, and
    // on a dialog that only sets what it shows, each confirming button.
    void EndEveryWay(int screen, const std::function<void()>& act, const std::string& where) {
        SCOPED_TRACE(where);
        ClosingResponder* first = EndWithoutChange(screen, act, Way{Ending::kEscape, {}}, where);
        if (!first || first->shown().empty()) return;
        const int dialog = first->firstId();
        const std::vector<std::string> closing = first->closingWords();
        const std::vector<std::string> confirming = first->confirmingWords();
        EndWithoutChange(screen, act, Way{Ending::kWindowClose, {}}, where);
        for (const std::string& word : closing) EndWithoutChange(screen, act, Way{Ending::kButton, word}, where);
        if (kSettingDialogs.contains(dialog))
            for (const std::string& word : confirming) EndWithoutChange(screen, act, Way{Ending::kButton, word}, where);
    }
    void EndEveryWay(int screen, int command) {
        EndEveryWay(screen, [this, command] { frame().DispatchCommand(command); },
                    "screen " + std::to_string(screen) + " command " + std::to_string(command));
    }
    // A double click on box index of the period bar, as the mouse gives it.
    void DoubleClickPeriodBox(int index) {
        auto* bar = frame().findChild<CPeriodBarDlg*>();
        ASSERT_NE(bar, nullptr);
        bar->RedrawBar();
        Pump();
        ASSERT_GT(int(bar->Items().size()), index);
        const PeriodBarItem& item = bar->Items()[std::size_t(index)];
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint((item.left + item.right) / 2, bar->height() / 2));
    }

    DecliningMessages messages_;
    ClosingResponder responder_;
    std::unique_ptr<StartedApp> app_;
    int ended_ = 0;
    bool workingTimetable_ = true;  // the working timetable's files compared too
};

// A part of the sweep on one school: the program's own commands and the period bar (first 0), or
// the screens whose codes lie from first to last.
struct SweepPart {
    const char* name;
    bool senior;
    int first, last;
};

class UnchangedWritesNothing : public ::testing::TestWithParam<SweepPart>, protected ProgramOnDemo {
protected:
    void SetUp() override {
        // The working timetable (TEMP9999), which the creation screens write as they close, is
        // compared by the tests of those screens and of the working timetable, not here.
        workingTimetable_ = false;
        Start(GetParam().senior, SchoolInUse, kYearTimetable);
    }
};

void PrintTo(const SweepPart& part, std::ostream* out) { *out << part.name; }

// The commands that leave the program or a screen, and those whose first step is no dialog of
// their own: sent by the command probe, not here.
bool Skipped(int command) {
    return command == CMD_APP_EXIT || command == CMD_CLOSE_SCREEN || command == CMD_NAVIGATION_BAR;
}

TEST_P(UnchangedWritesNothing, EveryScreenAndDialogEndedWithoutAChange) {
    const SweepPart& part = GetParam();
    if (part.first == 0) {
        // The program's own commands with no screen open.
        for (int command : ShownCommands(frame(), 0))
            if (!Skipped(command)) EndEveryWay(0, command);
        // The period bar: the whole year's week shape and the period's dates and shape.
        for (int box : {0, 1})
            EndEveryWay(0, [this, box] { DoubleClickPeriodBox(box); }, "period bar box " + std::to_string(box));
        EXPECT_GT(ended_, 10);
        return;
    }
    // Every screen, looked at, then each of its commands.
    for (const ScreenInfo& s : ScreenTable()) {
        if (s.code < part.first || s.code > part.last || !IsScreenBuilt(s.code)) continue;
        if (!part.senior && SeniorOnlyScreens().contains(s.code)) continue;
        SCOPED_TRACE("screen " + std::to_string(s.code) + " " + s.caption);
        CloseAll();
        const FolderState before = TakeFolderState(app_->folder(), workingTimetable_);
        if (!Open(s.code)) continue;
        const std::vector<int> commands = ShownCommands(frame(), s.code);
        CloseAll();
        EXPECT_EQ(Changes(before, TakeFolderState(app_->folder(), workingTimetable_)), "") << "looking at screen " << s.code;
        for (int command : commands)
            if (!Skipped(command)) EndEveryWay(s.code, command);
    }
    EXPECT_GT(ended_, 10);
}

// The display screens in three parts (the views, the print-layout tool's sheets, the comparisons),
// each a test of its own, so that they run side by side.
const SweepPart kSweepParts[] = {
    {"JuniorProgram", false, 0, 0},          {"JuniorBasic", false, 100, 299},
    {"JuniorPiecesAndCreation", false, 300, 499}, {"JuniorDisplay", false, 500, 509},
    {"JuniorPrintTool", false, 510, 549},    {"JuniorComparison", false, 550, 599},
    {"JuniorOther", false, 600, 899},        {"SeniorProgram", true, 0, 0},
    {"SeniorBasic", true, 100, 299},         {"SeniorPiecesAndCreation", true, 300, 499},
    {"SeniorDisplay", true, 500, 509},       {"SeniorPrintTool", true, 510, 549},
    {"SeniorComparison", true, 550, 599},    {"SeniorOther", true, 600, 899},
};

INSTANTIATE_TEST_SUITE_P(Schools, UnchangedWritesNothing, ::testing::ValuesIn(kSweepParts),
                         [](const ::testing::TestParamInfo<SweepPart>& info) { return std::string(info.param.name); });

// The sequences that wrote files, each on its own.
class UnchangedSequence : public ::testing::TestWithParam<bool>, protected ProgramOnDemo {
protected:
    void Start(const std::function<void(const fs::path&)>& prepare, const std::string& picked = {}) {
        ProgramOnDemo::Start(GetParam(), prepare, picked);
    }
    // Opens the screen, closes it, and compares the folder.
    void LookAt(int screen) {
        CloseAll();
        const FolderState before = TakeFolderState(app_->folder(), workingTimetable_);
        ASSERT_TRUE(Open(screen));
        CloseAll();
        EXPECT_EQ(Changes(before, TakeFolderState(app_->folder(), workingTimetable_)), "") << "screen " << screen;
    }
};

// Double-clicking 通年 on the period bar opens the whole year's week shape on 週時間割 (a weekly
// school, as the demos store it and as older folders store it, with alternate Saturday 0), and
// 実行 as it opened changes nothing.
TEST_P(UnchangedSequence, WholeYearWeekShapeConfirmedAsItOpened) {
    for (int storedSaturday : {1, 0}) {
        SCOPED_TRACE(storedSaturday);
        Start([&](const fs::path& folder) { SetDemoBasicLine(folder, 27, storedSaturday); });
        responder_.inspect = [](QDialog& dialog) {
            EXPECT_TRUE(IsDlgButtonChecked(&dialog, CWeekShapeBox::kRadioIds[kChoiceWeekly])) << "週時間割";
        };
        EndWithoutChange(0, [this] { DoubleClickPeriodBox(0); }, Way{Ending::kButton, "実行"}, "通年 + 実行");
        EXPECT_EQ(responder_.firstId(), CPeriodModeDlg::kDialogId);
        responder_.inspect = nullptr;
    }
}

// The timetable chosen at start, then 期間 closed with Esc.
TEST_P(UnchangedSequence, PeriodListClosedWithEscape) {
    Start(WithYearTimetable, kYearTimetable);
    EndWithoutChange(0, [this] { frame().DispatchCommand(CMD_PERIODS); }, Way{Ending::kEscape, {}}, "期間 + Esc");
    EXPECT_EQ(responder_.firstId(), CPeriodListDlg::kDialogId);
}

// 年間印刷書式設定 of the events screen, closed with its one button 終了 without a change.
TEST_P(UnchangedSequence, YearlyEventFormatFinishedUnchanged) {
    Start(nullptr);
    EndWithoutChange(SCREEN_EVENTS, [this] { frame().DispatchCommand(CScr170v::kYearlyFormatCommand); },
        Way{Ending::kButton, "終了"}, "年間印刷書式設定 + 終了");
    EXPECT_EQ(responder_.firstId(), CEventPrintFormatDlg::kDialogId);
}

// 先生情報設定 (208) opened and closed on a school whose teachers have no display order: the list
// numbers them, the teacher file stays as it is.
TEST_P(UnchangedSequence, TeacherListLookedAtWithoutDisplayOrders) {
    Start(TeachersWithoutDisplayOrder);
    LookAt(SCREEN_TEACHERS);
}

// Each dialog that saves or puts out a file, opened and ended every way that cancels it (Esc, the
// window's close, its cancelling buttons): every file of the data folder, the working timetable's
// (TEMP9999.*) with the rest, keeps its bytes and is not written again.
TEST_P(UnchangedSequence, EveryOutputAndSaveDialogCancelledWritesNothing) {
    struct Row {
        int screen;  // 0: none open
        int command;
        const char* name;
    };
    const Row kRows[] = {
        {0, CMD_TIMETABLE_SAVE, "時間割保存"},
        // PLDﾌｧｲﾙ保存 with no screen open and no working set asks for no name: it says there is
        // nothing to save (WorkingNames.ALayoutSetSaveWithoutAWorkingSetSaysSoAndWritesNothing).
        {0, CMD_SAVE_BASIC_DATA, "基礎データ保存"},
        {0, CMD_PRINT_SETUP, "プリンタの設定"},
        {SCREEN_ALL_CLASSES, CMD_PLD_SAVE, "全クラス時間割: PLDﾌｧｲﾙ保存"},
        {SCREEN_ALL_CLASSES, CMD_EXPORT, "全クラス時間割: 書き出し"},
        {SCREEN_ALL_CLASSES, CMD_PRINT, "全クラス時間割: 印刷"},
        {SCREEN_ALL_CLASSES, CMD_PRINT_PREVIEW, "全クラス時間割: 印刷ﾌﾟﾚﾋﾞｭｰ"},
        {SCREEN_ALL_CLASSES, CMD_FORMAT, "全クラス時間割: 書式設定 (ファイリング)"},
        {SCREEN_TOOL_ALL_CLASSES_H, CMD_PLD_SAVE, "刷匠 全クラス: PLDﾌｧｲﾙ保存"},
        {SCREEN_TOOL_ALL_CLASSES_H, CMD_PRINT, "刷匠 全クラス: 印刷"},
        {SCREEN_TEACHERS, CMD_WRITE_NAMES, "先生情報設定: 名称書出"},
        {SCREEN_EXAM_TIMETABLE, CMD_SCREEN_TIMETABLE_SAVE, "試験時間割: 時間割保存"},
    };
    Start(WithYearTimetable, kYearTimetable);
    for (const Row& row : kRows) {
        const int before = ended_;
        EndEveryWay(row.screen, [this, command = row.command] { frame().DispatchCommand(command); }, row.name);
        EXPECT_GT(ended_, before) << row.name << ": no dialog nor question was shown";
    }
}

INSTANTIATE_TEST_SUITE_P(BothDemoSchools, UnchangedSequence, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

}  // namespace
