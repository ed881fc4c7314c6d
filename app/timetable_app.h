#pragma once
// The application object: makes sure that only one copy runs, reads the installation's settings
// files, creates the main frame and runs the start-up (the data-setting dialog, the load of every
// data file of the chosen folder with a progress window, the clean-up of the tables, the periods
// and plan files, the timetable chosen in the dialog). It then opens the screens (OpenScreen) for
// the commands of the menu, the toolbars and the navigation panel, and runs the other commands of
// the application: the timetable file commands, the save of the basic data, the period list, the
// file-group mode and the wizard.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "platform/double_click.h"
#include "platform/key_state.h"
#include "shell/command_table.h"
#include "shell/screen_views.h"

class QLockFile;
class QWidget;

namespace fs = std::filesystem;

// How the program was started.
struct StartupOptions {
    // The installation folder: the program works in it (its current directory), where the
    // settings files klmdefs8.env and Kelmor.ini are read. Empty: the current directory as it is.
    fs::path folder;
    // Whether the splash window is shown.
    bool splash = true;
    // The data-setting dialog is not shown but answered with 実行 on the folder of the settings,
    // as if the user had pressed it (for tests and pictures).
    bool acceptStartupDialog = false;
    // The single-instance lock; empty: "kelmor-hPrevInstance.lock" in the user's runtime folder.
    fs::path lockFile;
    // Where the files shipped beside the program are (its auto-calculating print templates,
    // KLMPRN*-*.DAT.ORG); empty: the program's own folder.
    fs::path shippedFolder;
};

// Exit statuses of the window program.
inline constexpr int kStartEnded = 0;
inline constexpr int kStartFailed = 1;
inline constexpr int kStartUsage = 2;

// Why the program cannot start (UTF-8): the installation folder cannot be entered; a settings file
// (klmdefs8.env or Kelmor.ini) cannot be read (present) or is missing and could not be written
// with the installation's defaults.
std::string FolderNotFoundText(const fs::path& folder);
std::string SettingsFileMissingText(const char* fileName, const fs::path& folder, bool present);

// Reads the command line: [--no-splash] [--accept-startup-dialog] [FOLDER]. False with a message
// for an unknown option or a second folder.
bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, std::string& error);

// What the box that names the files adds where the save can be done over the change.
inline constexpr char kKeepWorkText[] = "\n「いいえ」では、変更を残す方法を選べます。";
// The question after the box that names the files another program changed, when the user does not
// read the folder again: whether to save over that change, records naming what it undoes and where
// the other's version is kept (ChangedRecordsText).
std::string SaveOverChangesText(const std::string& records);
// The question after that box for a timetable: whether to save the work as a copy under a new name.
inline constexpr char kSaveAsCopyText[] =
    "いまの時間割を、新しい名前の\n写しとして保存しますか。\n"
    "写しには、別のプログラムが変更した\nファイルを書き込みません。\n\n"
    "「はい」を選ぶと、まだない名前を入れて、\nもう一度保存してください\n"
    "（この答えは、次の保存だけに使います）。\n"
    "「いいえ」を選ぶと、保存しないで\n作業を続けます。";

class CTimetableApp : public QObject, public IFrameApp {
    Q_OBJECT
public:
    explicit CTimetableApp(StartupOptions options = {});
    ~CTimetableApp() override;

    // The start: non-zero to run the event loop, 0 to end the program at once (ExitStatus then
    // says whether the start failed).
    int InitInstance();
    // The program's exit status when InitInstance ended it: kStartEnded when the user ended the
    // start (the data-setting dialog cancelled), kStartFailed when the program could not start
    // (a second copy, no folder or settings file, data that could not be loaded), after a box
    // that says why.
    int ExitStatus() const { return exitStatus_; }
    // The data-setting dialog and the load of the data folder: 1 loaded, 0 cancelled or failed (the
    // main frame has then been destroyed).
    int RunStartupSequence();
    // Releases the single-instance lock.
    int ExitInstance();

    CMainFrame* MainFrame() const;
    const StartupOptions& Options() const { return options_; }
    // The file name of the saved timetable picked in the data-setting dialog; empty when none.
    std::string selectedTimetable;
    // The data-setting dialog's choice: 6 an existing data set, 4 or 5 a new one.
    int dataSetChoice = 6;
    // The new-data dialog's option "自動コマ作成".
    int autoPieceOption = 0;

    // ---- Screens ----

    // Opens the screen of the code by its row of the screen table: nothing while the main frame
    // closes, while its open flag is set (a reusable screen is brought to the front, restored when
    // minimised) or while a screen that refuses it is open; a screen whose view is not built yet
    // opens nothing and says so. Otherwise a frame is made, the open flag set and the screen
    // toolbar swapped in with its companion dialog bar.
    void OpenScreen(int screen) override;
    // 1 when any screen is open.
    int AnyScreenOpen() const override;
    // Keeps the screen toolbar in step with the active screen.
    void SyncScreenToolbar() override;
    // Closes every open screen of the codes, after asking each screen with unsaved input; when one
    // refuses, nothing is closed and the result is false.
    bool CloseScreens(const std::vector<int>& screens) override;
    // The same for every open screen.
    bool CloseAllScreens();
    // After another timetable was loaded into the store: every open screen lets go of what it kept
    // of the timetable it showed and is drawn again at once.
    void ShowLoadedTimetable() override;
    // After a dialog of the program that may have changed what the screens show (学期設定): every
    // open screen counts its figures again from the tables and is drawn again at once.
    void ShowChangedTables();
    // From now on, a save stopped because another program changed files of the folder since they
    // were read names them and asks whether to read the folder again (ReadDataFolderAgain at Yes).
    // At No, a second question offers to save over the other's change (SaveOverChangesText), or for
    // a timetable to save it as a copy under a new name (kSaveAsCopyText); at Yes the save is done
    // again, over the change the box named and no later one, or the next save makes the copy.
    void OfferToReadChangedFolderAgain();
    // The tables of the period being worked on read again as the folder holds them now, as a switch
    // to the period reads them, the working timetable from its file, and the plan-and-actual files of
    // the data folder (gakibo.dat, tangen.dat, jiseki.dat): this window's unsaved edits are given up.
    // Every open screen is drawn again from them; a dialog whose save was refused shows the folder's
    // values again (DataFolderReadsAgain).
    void ReadDataFolderAgain();
    // The screen toolbar shown now (nullptr when none).
    QToolBar* ActiveScreenBar() const { return activeScreenBar_; }
    // Open manual-creation screens.
    int ManualScreenOpenCount() const { return int(manualScreens_.size()); }
    // The frame made last (nullptr when it has gone).
    CChildFrame* LastFrame() const override { return lastFrame_; }
    // The frame of an open screen (the first one for the manual-creation screens).
    CChildFrame* FrameOf(int screen) const;

    // Run by the frame when a child frame goes: the open flag, the manual-creation list and the
    // toolbar bookkeeping.
    void OnChildFrameDestroyed(CChildFrame& frame) override;
    void AfterChildFrameDestroyed() override;

    // ---- Commands ----

    // Runs a command of the application; false when the id is not one of them.
    bool OnCommand(int id) override;
    // The state of a command of the application; false when the id is not one of them.
    bool CommandState(int id, bool& enabled, bool& checked) const override;

    // 基礎データ保存: asks, then writes the data files 2 to 14 into the current period's folder
    // with a progress window, and reports a file that could not be written. Tables whose file
    // could not be read at start are written only once they have been edited.
    void SaveBasicData();
    void ShowWizard();
    void ShowWizardAtStart();
    // The start-up's question of a new standard data set: 1 when the split dialog was shown.
    int AskPeriodSplit();
    // The lessons and pieces of the standard data, in the data folder and in each period folder of
    // its period list; a folder where they could not be made is reported.
    void BuildStandardPieces();

private:
    bool AcquireSingleInstance();
    // Fills the program's command table.
    void AddCommands();
    void OpenScreenRow(int screen, bool forceNew, bool listMode);
    void SwapScreenToolbar(QToolBar* bar);
    void ShowCompanionBar(QToolBar* bar, bool show);
    int ToolBarIdOf(QToolBar* bar) const;
    void OpenCreationScreen();
    void OpenFurtherManualScreen();
    void ShowPeriods();
    void ToggleFileGroupMode();
    void ShowTimetableFileDialog(int mode);
    void RedrawReusableScreens();
    bool PrintToolCheck();
    int LoadStartupData();

    StartupOptions options_;
    // Which keys are held, for the lists whose arrow keys move the selection.
    KeyStateTracker keys_;
    // The presses of every window, for the screens that open under the pointer between the two
    // clicks of a double click.
    PressTracker presses_;
    int exitStatus_ = kStartEnded;
    std::unique_ptr<QLockFile> lock_;
    QPointer<CMainFrame> mainFrame_;
    QPointer<QToolBar> activeScreenBar_;
    QPointer<CChildFrame> lastFrame_;
    std::vector<QPointer<CChildFrame>> manualScreens_;
    std::vector<std::pair<int, QPointer<CChildFrame>>> reuseFrames_;
    // The commands of the menus and the navigation panel that the program handles.
    CommandTable commands_;
};

// The application object while it exists.
extern CTimetableApp* theApp;
