// The screen manager and the commands of the application object.
#include <algorithm>
#include <memory>

#include <QMdiArea>
#include <QToolBar>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/splash.h"
#include "app/startup_steps.h"
#include "app/timetable_app.h"
#include "app/timetable_file_dialog.h"
#include "data/files/folder_lock.h"
#include "data/files/plan_base_files.h"
#include "data/files/read_files.h"
#include "data/files/table_set.h"
#include "data/files/timetable_file.h"
#include "data/files/settings_file.h"
#include "data/host/file_progress.h"
#include "data/host/message_service.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/timetable/grids.h"
#include "engine/timetable_load.h"
#include "models/periods/new_data_set.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "platform/message_pump.h"
#include "platform/modal_dialog.h"
#include "platform/qt_printer.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"

namespace {
constexpr unsigned kInformation = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;

void NotAvailable(const char* caption) { ShowMessage(kFunctionNotAvailableText, caption, kInformation); }

bool AskToReadFolderAgain(const std::vector<fs::path>& files, const std::string& caption, KeepWorkWay way,
                          const std::string& records) {
    // Enter answers No: Yes gives up what this window has not saved.
    const std::string text = ChangedFilesMessage(files) +
                             "\n\nデータフォルダーを読み直しますか。\n（このウィンドウで保存していない変更は失われます。）" +
                             (way != KeepWorkWay::kNone ? kKeepWorkText : "");
    if (ShowMessage(text, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL) == IDYES) {
        if (theApp) theApp->ReadDataFolderAgain();
        return false;
    }
    if (way == KeepWorkWay::kNone) return false;
    // The work is kept either way: written over the other's change on the user's word, once they
    // have read what that undoes (or as a copy beside it), or left unsaved for the next save. Enter
    // keeps it unsaved.
    const std::string question = way == KeepWorkWay::kSaveOver ? SaveOverChangesText(records) : std::string(kSaveAsCopyText);
    return ShowMessage(question, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL) == IDYES;
}

}  // namespace

std::string SaveOverChangesText(const std::string& records) {
    std::string text = "このウィンドウで変更したデータを、\n別のプログラムの変更の上に保存しますか。\n\n";
    if (records.empty()) text += "この保存は、別のプログラムが\n変更したファイルを書き換えません。\n";
    else text += "保存すると、別のプログラムが保存した\n次の内容が取り消されます\n（→ の右が、このウィンドウの内容です）。\n" + records;
    return text + "\n「いいえ」を選ぶと、保存しないで作業を続けます\n（変更は次の保存まで残ります）。";
}

void CTimetableApp::OfferToReadChangedFolderAgain() { SetFilesChangedTeller(&AskToReadFolderAgain); }

void CTimetableApp::ReadDataFolderAgain() {
    // The plan-and-actual files are the whole year's, read from the data folder whatever the period.
    static_cast<void>(ReadPlanFilesAgain(g_settings.g_dataFolder));
    NoteDataFolderReadAgain();
    if (SwitchPeriod(g_periods.g_curPeriod) == 0) return;
    static_cast<void>(RestoreWorkTimetable(nullptr));
    ShowLoadedTimetable();
    ShowChangedTables();
    UpdateMainTitle();
    RedrawPeriodBar();
}

// ---------------------------------------------------------------------------------------------
// Screens

void CTimetableApp::OpenScreen(int screen) { OpenScreenRow(screen, false, false); }

void CTimetableApp::OpenScreenRow(int screen, bool forceNew, bool listMode) {
    const ScreenInfo* row = FindScreen(screen);
    if (!row || !mainFrame_) return;
    // Screens that reopen their list screen when they close must not make windows now.
    if (g_app.g_mainFrameClosing == 1) return;
    // The store the print tool emptied is no timetable of the school's: a screen that would show it
    // as one, or change it, waits until a timetable is read in.
    if (g_timetableFiles.g_storeEmptiedForPrintTool && ScreenReadsTheTimetable(screen)) {
        ShowMessage(kNoTimetableInPrintToolText, "刷匠", MB_OK | MB_ICONINFORMATION);
        return;
    }
    int& flag = ScreenOpenFlag(screen);
    if (!forceNew) {
        if (flag == 1) {
            if (!row->reuse) return;
            if (CChildFrame* frame = FrameOf(screen)) {
                if (frame->isMinimized()) frame->showNormal();
                frame->mdiArea()->setActiveSubWindow(frame);
                frame->raise();
            }
            return;
        }
        for (int blocker : row->blockers)
            if (blocker != 0 && ScreenOpenFlag(blocker) == 1) return;
    }
    const ScreenViewFactory factory = RegisteredScreenView(screen);
    if (!factory) {
        ShowMessage(kScreenNotAvailableText, ScreenCaption(screen, false), kInformation);
        return;
    }
    g_flags.g_curScreen = screen;
    auto* frame = new CChildFrame(*mainFrame_);
    lastFrame_ = frame;
    if (listMode) {
        manualScreens_.push_back(frame);
        ++g_app.g_manualScreenCount;
    }
    if (row->reuse) {
        std::erase_if(reuseFrames_, [screen](const auto& entry) { return entry.first == screen; });
        reuseFrames_.emplace_back(screen, frame);
    }
    if (QWidget* view = factory(*frame)) {
        frame->setWidget(view);
        frame->ApplyMinimumSize();
        InitScreenView(view, screen);
        if (auto* screenView = dynamic_cast<IScreenView*>(view)) screenView->OnInitialUpdate();
    }
    mainFrame_->MdiArea()->addSubWindow(frame);
    // The MDI area places a window it is given; the screen goes where it was last closed instead.
    const std::array<int, 4> rect = GetScreenRect(screen);
    frame->setGeometry(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    if (g_app.g_lastChildMaximized == 1)
        frame->showMaximized();
    else
        frame->show();
    mainFrame_->MdiArea()->setActiveSubWindow(frame);
    flag = 1;
    if (row->toolBar != 0) SwapScreenToolbar(mainFrame_->ToolBar(row->toolBar));
}

void CTimetableApp::SwapScreenToolbar(QToolBar* bar) {
    if (!bar || bar == activeScreenBar_) return;
    if (activeScreenBar_) {
        ShowCompanionBar(activeScreenBar_, false);
        mainFrame_->ShowControlBar(activeScreenBar_, false);
    }
    mainFrame_->ShowControlBar(bar, true);
    ShowCompanionBar(bar, true);
    activeScreenBar_ = bar;
}

int CTimetableApp::ToolBarIdOf(QToolBar* bar) const {
    if (!bar) return 0;
    const QString name = bar->objectName();
    return name.startsWith("toolbar-") ? name.mid(8).toInt() : 0;
}

void CTimetableApp::ShowCompanionBar(QToolBar* bar, bool show) {
    if (!mainFrame_) return;
    const int toolBar = ToolBarIdOf(bar);
    if (show) {
        if (int id = CompanionDialogBar(toolBar, g_flags.g_curScreen, g_settings.g_timetableMode))
            mainFrame_->ShowControlBar(mainFrame_->DialogBar(id), true);
        return;
    }
    // A bar going out of sight takes its companion with it, whatever the current screen: a
    // companion shown under other conditions must not stay behind.
    for (int screen : {SCREEN_ALLOCATION, -1})
        for (int mode : {TT_MODE_WEEKLY, TT_MODE_CYCLE})
            if (int id = CompanionDialogBar(toolBar, screen, mode))
                mainFrame_->ShowControlBar(mainFrame_->DialogBar(id), false);
}

int CTimetableApp::AnyScreenOpen() const {
    for (int flag : g_app.g_screenOpenFlags)
        if (flag == 1) return 1;
    return 0;
}

CChildFrame* CTimetableApp::FrameOf(int screen) const {
    if (!mainFrame_) return nullptr;
    for (CChildFrame* frame : mainFrame_->ChildFrames())
        if (frame->Screen() == screen) return frame;
    return nullptr;
}

void CTimetableApp::SyncScreenToolbar() {
    if (!mainFrame_) return;
    // The active screen shows its own toolbar; a screen without one keeps the toolbar shown.
    CChildFrame* active = mainFrame_->ActiveChild();
    const ScreenInfo* row = active ? FindScreen(active->Screen()) : nullptr;
    if (!row || row->toolBar == 0) return;
    SwapScreenToolbar(mainFrame_->ToolBar(row->toolBar));
    // The companion of a display toolbar follows the timetable mode.
    if (IsDisplayScreen(row->code)) ShowCompanionBar(activeScreenBar_, true);
}

void CTimetableApp::OnChildFrameDestroyed(CChildFrame& frame) {
    const int screen = frame.Screen();
    ScreenOpenFlag(screen) = 0;
    if (screen == SCREEN_MANUAL) {
        auto it = std::find_if(manualScreens_.begin(), manualScreens_.end(),
                               [&frame](const QPointer<CChildFrame>& f) { return f.data() == &frame; });
        if (it != manualScreens_.end()) {
            *it = manualScreens_.back();
            manualScreens_.pop_back();
        }
    }
    std::erase_if(manualScreens_, [](const QPointer<CChildFrame>& f) { return f.isNull(); });
    std::erase_if(reuseFrames_, [&frame](const auto& entry) { return entry.second.data() == &frame; });
    if (!activeScreenBar_ || !mainFrame_) return;
    // The toolbar goes with the last open screen that shows it.
    const int bar = ToolBarIdOf(activeScreenBar_);
    for (CChildFrame* other : mainFrame_->ChildFrames())
        if (const ScreenInfo* row = FindScreen(other->Screen()); other != &frame && row && row->toolBar == bar) return;
    ShowCompanionBar(activeScreenBar_, false);
    mainFrame_->ShowControlBar(activeScreenBar_, false);
    activeScreenBar_ = nullptr;
}

void CTimetableApp::AfterChildFrameDestroyed() { SyncScreenToolbar(); }

bool CTimetableApp::CloseScreens(const std::vector<int>& screens) {
    if (!mainFrame_) return true;
    std::vector<CChildFrame*> frames;
    for (CChildFrame* frame : mainFrame_->ChildFrames())
        if (std::find(screens.begin(), screens.end(), frame->Screen()) != screens.end()) frames.push_back(frame);
    for (CChildFrame* frame : frames)
        if (!frame->ConfirmClose()) return false;
    for (CChildFrame* frame : frames) frame->DestroyFrame();
    return true;
}

bool CTimetableApp::CloseAllScreens() {
    std::vector<int> codes;
    for (const ScreenInfo& s : ScreenTable()) codes.push_back(s.code);
    return CloseScreens(codes);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CTimetableApp::AddCommands() {
    CommandTable& c = commands_;
    // A command that opens a screen is offered once the screen is built.
    const auto built = [](int screen) { return [screen] { return CommandUiState{IsScreenBuilt(screen)}; }; };
    c.Add(CMD_CREATE, [this] { OpenCreationScreen(); }, built(SCREEN_CREATE));
    c.Add(CMD_MANUAL, [this] { OpenScreenRow(SCREEN_MANUAL, false, true); }, built(SCREEN_MANUAL));
    c.Add(CMD_NEW_MANUAL, [this] { OpenFurtherManualScreen(); }, built(SCREEN_MANUAL));
    c.Add(CMD_TIMETABLE_LOAD, [this] {
        if (PrintToolCheck()) ShowTimetableFileDialog(TFM_OPEN);
    });
    c.Add(CMD_TIMETABLE_SAVE, [this] { ShowTimetableFileDialog(TFM_SAVE); });
    c.Add(CMD_TIMETABLE_DELETE, [this] { ShowTimetableFileDialog(TFM_DELETE); });
    c.Add(CMD_SAVE_BASIC_DATA, [this] { SaveBasicData(); });
    // The dialogs of the screen subsystems are offered once their file has put them in.
    const auto registered = [](int command) { return [command] { return CommandUiState{bool(RegisteredDialogCommand(command))}; }; };
    c.Add(CMD_TERM_SETTINGS, [this] {
        RegisteredDialogCommand(CMD_TERM_SETTINGS)(mainFrame_);
        // The term results and the curriculum screens sum their hours by the terms.
        ShowChangedTables();
    }, registered(CMD_TERM_SETTINGS));
    // 期間 refuses while a screen is open, whether its dialog is there or not.
    c.Add(CMD_PERIODS, [this] { ShowPeriods(); });
    c.Add(CMD_PLD_LOAD, [this] {
        if (PrintToolCheck()) ShowTimetableFileDialog(TFM_PLD_OPEN);
    });
    c.Add(CMD_PLD_SAVE, [this] {
        // No name is asked for when there is nothing to save: no working set, and no open screen
        // whose edits the confirmed save would write into one.
        if (g_flags.g_curScreen == -1 && !HasLayoutWorkSet(WorkLayoutSetFolder())) {
            ShowMessage(kNoLayoutToSaveText, "ＰＬＤファイル保存", MB_OK | MB_ICONINFORMATION);
            return;
        }
        ShowTimetableFileDialog(TFM_PLD_SAVE);
    });
    c.Add(CMD_PLD_DELETE, [this] { ShowTimetableFileDialog(TFM_PLD_DELETE); });
    c.Add(CMD_FILE_GROUP_MODE, [this] { ToggleFileGroupMode(); },
          [] { return CommandUiState{true, g_settings.g_fileGroupMode != 0}; });
    // ウィザード is offered while no wizard is shown: the one shown is where the user goes on.
    c.Add(CMD_WIZARD, [this] { ShowWizard(); },
          [] { return CommandUiState{bool(RegisteredDialogCommand(CMD_WIZARD)) && g_app.g_wizardOpen != 1}; });
    // With no screen to take it, 元に戻す shows the wizard, checked while it is shown.
    c.Add(CMD_UNDO, [this] { ShowWizard(); },
          [] { return CommandUiState{bool(RegisteredDialogCommand(CMD_WIZARD)), g_app.g_wizardOpen == 1}; });
    // With no screen to take it: the choice of the classes printed on the all-class sheets.
    c.Add(CMD_REDO, [this] { RegisteredDialogCommand(CMD_REDO)(mainFrame_); }, registered(CMD_REDO));
    c.Add(CMD_APP_ABOUT, [this] {
        CAboutDlg about(mainFrame_);
        RunModalDialog(about);
    });
    c.Add(CMD_PRINT_SETUP, [this] { RunPrintSetup(mainFrame_); });
    for (const ScreenInfo& row : ScreenTable())
        if (row.command != 0 && !c.Has(row.command)) c.Add(row.command, [this, code = row.code] { OpenScreen(code); }, built(row.code));
}

bool CTimetableApp::OnCommand(int id) { return commands_.Run(id); }

bool CTimetableApp::CommandState(int id, bool& enabled, bool& checked) const {
    return commands_.StateOf(id, enabled, checked);
}

void CTimetableApp::OpenCreationScreen() {
    // The manual-creation screens go without a question; then the creation screen, unless the
    // manual exchange is open.
    if (mainFrame_)
        for (CChildFrame* frame : mainFrame_->ChildFrames())
            if (frame->Screen() == SCREEN_MANUAL) frame->DestroyFrame();
    ScreenOpenFlag(SCREEN_MANUAL) = 0;
    OpenScreen(SCREEN_CREATE);
}

void CTimetableApp::OpenFurtherManualScreen() {
    if (int(manualScreens_.size()) >= kMaxManualScreens) {
        ShowMessage("手動画面の最大枚数を超えました。\n新しい画面を開く場合は現在の手動画面を閉じてください。", "エラー！！",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    OpenScreenRow(SCREEN_MANUAL, true, true);
}

void CTimetableApp::SaveBasicData() {
    if (ShowMessage("データを保存してもよろしいですか。", "基礎データ保存", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) !=
        IDYES)
        return;
    LongOperationGuard operation;
    const TableSaveEnd end;
    std::string failed;
    bool setFailed = false;
    // Saved again over another program's change on the user's word, the lock taken again and the
    // files looked at again first.
    // (Said once the lock goes, which may be after this call where a caller holds it.)
    const auto again = std::make_shared<bool>(true);
    const auto word = std::make_shared<SaveOverWord>();
    while (*again) {
        *again = false;
        // One hold of the folder for every table: no other program writes between two of them, and
        // where another program holds the folder, nothing is written and the user is told whom.
        const fs::path folder = CurrentPeriodFolder();
        FolderLock lock(folder);
        if (!TellFolderBusy(lock, "基礎データ保存")) return;
        // The files of the period being worked on, as every other save of the tables.
        ScopedPeriodFolders redirect(folder, true);
        // The user's word to save over the change the box named is for this hold alone.
        SaveOverUnderThisHold(std::exchange(*word, {}), folder);
        // Every file is looked at under that hold before the first is written: a table read before
        // another program changed its folder is not written back over that program's work. The files
        // are named once the hold is let go, so that the box keeps no other program waiting.
        if (const auto changed = KnownFilesChangedIn(g_settings.g_fileFolder); !changed.empty()) {
            *word = ChangesSeen(changed);
            const std::string records = ChangedTablesText(changed, false);
            WhenFolderLockGoes([changed, again, word, records] {
                *again = word->given = TellFilesChangedSinceRead(changed, "基礎データ保存", KeepWorkWay::kSaveOver, records);
            });
            continue;
        }
        FileProgress progress(FILE_PROGRESS_DATA_WRITE, 13);
        // The tables are one set: all of them written or none (data/files/table_set.h).
        const TableFlagsKept flagsBefore;
        TableSetSave set(folder);
        for (int number = 2; number <= 14; ++number) {
            // A table that was not read whole is not written over its file until edited.
            if (IsTableReadWhole(number) && SaveDataFile(number) != 0 && !WritingSwitchedOff())
                failed += std::string("\n").append(SaveFileBaseName(number)) + ".DAT";
            progress.Step(number - 1);
        }
        // A table not written gives the set up: no table is written.
        if (!failed.empty()) failed.append("\n").append(kTablesLeftAsBeforeText);
        else if (set.Commit() != 0) setFailed = true;
        if (!failed.empty() || setFailed) flagsBefore.Restore();
    }
    if (!failed.empty())
        ShowMessage("次のファイルに書き込めませんでした。" + failed, "基礎データ保存",
                    MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    if (setFailed) ShowMessage(kTableSetNotWrittenText, "基礎データ保存", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void CTimetableApp::ShowPeriods() {
    if (AnyScreenOpen() == 1) {
        ShowMessage("期間を変更する場合は、すべての画面を閉じてください。", "期間変更", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (const DialogCommandHandler open = RegisteredDialogCommand(CMD_PERIODS)) open(mainFrame_);
    else NotAvailable("実施期間入力");
    RedrawPeriodBar();
}

void CTimetableApp::ToggleFileGroupMode() {
    auto& s = g_settings;
    s.g_fileGroupMode = s.g_fileGroupMode == 1 ? 0 : 1;
    if (WriteIniSetting("Mode", std::to_string(s.g_fileGroupMode)) != 0 && !WritingSwitchedOff()) {
        s.g_fileGroupMode = s.g_fileGroupMode == 1 ? 0 : 1;
        ShowMessage("Kelmor.iniに書き込めませんでした。", "モード変更", kInformation);
        return;
    }
    ShowMessage("この設定は次回の起動から有効です。", "モード変更", kInformation);
}

void CTimetableApp::ShowTimetableFileDialog(int mode) {
    CTimetableFileDlg dialog(mainFrame_);
    dialog.mode = mode;
    if (dialog.exec() != QDialog::Accepted) return;
    switch (mode) {
    case TFM_OPEN:
        if (g_gridWork.g_printToolMode == 1) {
            g_printTool.g_printToolCellCount = 0;
            g_printTool.g_printToolUnsaved = {};
            g_printTool.g_printToolTextUsed = 0;
            if (CTimetableFileDlg::clearPrintToolEdits)
                for (int screen = SCREEN_TOOL_ALL_CLASSES_H; screen <= SCREEN_TOOL_ROOM; ++screen)
                    CTimetableFileDlg::clearPrintToolEdits(screen);
        }
        ShowLoadedTimetable();
        break;
    case TFM_PLD_OPEN:
        // The current print-layout screen shows the chosen set (and the timetable it names).
        if (g_flags.g_curScreen != -1 && LoadPrintToolKind(g_flags.g_curScreen) == kPldLoadedPartly)
            ShowMessage(PldLoadProblemText(), "刷匠", MB_OK | MB_ICONWARNING);
        RedrawReusableScreens();
        break;
    case TFM_PLD_SAVE:
        ShowMessage("ＰＬＤファイルに保存されました。", "刷匠", MB_OK | MB_ICONINFORMATION);
        break;
    default:
        break;
    }
}

bool CTimetableApp::PrintToolCheck() {
    if (g_gridWork.g_printToolMode != 1) return true;
    for (int kind = 1; kind <= 9; ++kind) {
        if (g_printTool.g_printToolUnsaved[std::size_t(kind)] != 1) continue;
        if (ShowMessage("変更データがＰＬＤファイルに保存されていません。時間割を読込んでもよろしいですか。", "刷匠",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}

void CTimetableApp::RedrawReusableScreens() {
    for (const auto& [screen, frame] : reuseFrames_)
        if (frame && frame != lastFrame_) frame->RedrawView();
    if (g_flags.g_curScreen != -1 && lastFrame_) lastFrame_->RedrawView();
}

namespace {
// Tells every open screen's view of a change (one of the IScreenView hooks), then draws every open
// screen again at once.
void TellOpenScreens(CMainFrame* main, void (IScreenView::*hook)()) {
    if (!main) return;
    const std::vector<CChildFrame*> frames = main->ChildFrames();
    for (CChildFrame* frame : frames)
        if (auto* view = dynamic_cast<IScreenView*>(frame->View()); view && !frame->Destroyed()) (view->*hook)();
    for (CChildFrame* frame : frames)
        if (!frame->Destroyed()) frame->RedrawView();
}
}  // namespace

void CTimetableApp::ShowLoadedTimetable() { TellOpenScreens(mainFrame_, &IScreenView::OnTimetableReplaced); }

void CTimetableApp::ShowChangedTables() { TellOpenScreens(mainFrame_, &IScreenView::OnTablesChanged); }

void CTimetableApp::ShowWizard() {
    if (const DialogCommandHandler open = RegisteredDialogCommand(CMD_WIZARD)) open(mainFrame_);
    else NotAvailable("ウィザード");
}

void CTimetableApp::ShowWizardAtStart() {
    g_app.g_wizardOpen = 0;
    if (g_settings.g_wizardAtStart == 1 && RegisteredDialogCommand(CMD_WIZARD)) ShowWizard();
}

int CTimetableApp::AskPeriodSplit() {
    if (ShowMessage("期間分割を行いますか？", "期間分割", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    if (const auto& split = RegisteredPeriodSplitDialog()) split(mainFrame_);
    else NotAvailable("期間分割");
    return 1;
}

void CTimetableApp::BuildStandardPieces() {
    // In the data folder and the periods its split wrote just now.
    const std::string failed = BuildStandardPieceFiles();
    if (!failed.empty() && !WritingSwitchedOff())
        ShowMessage(kStandardPiecesNotBuiltText + failed, "自動コマ作成", MB_OK | MB_ICONWARNING);
}
