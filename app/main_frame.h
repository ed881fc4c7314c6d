#pragma once
// The main window of the program: the MDI area in which the screens live (CChildFrame), the main
// toolbar, the screen toolbars with their companion dialog bars (only the active screen's are
// shown), the docking navigation bar on the left, and the handling of the messages by which the
// screens report their closing. Commands from the menu, the toolbars, the navigation panel and the
// screens all go through DispatchCommand: the active screen first, then the frame, then the
// application object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include "app/child_frame.h"
#include "app/navigation_panel.h"
#include "shell/command_table.h"
#include "shell/shell.h"

class CChildFrame;
class FolderLock;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;

// The toolbars of the frame by resource id: the 30 screen toolbars (hidden until their screen is
// active) and the main toolbar 241 (always shown).
inline constexpr int kMainToolBarId = 241;
// The companion dialog bars by id: 228 手動, 302 手差替, 301 割当, 303 表示, 304 時数計算,
// 306 試験時間割.
inline constexpr int kDialogBarIds[] = {228, 302, 301, 303, 304, 306};

// What the main frame asks of the program object that made it (CTimetableApp): the program's
// commands and their state, and the screen manager.
class IFrameApp {
public:
    virtual ~IFrameApp() = default;
    // Runs a command of the program; false when the id is not one of them.
    virtual bool OnCommand(int id) = 0;
    // The state of a command of the program; false when the id is not one of them.
    virtual bool CommandState(int id, bool& enabled, bool& checked) const = 0;
    // Keeps the screen toolbar in step with the active screen.
    virtual void SyncScreenToolbar() = 0;
    // The frame made last (nullptr when it has gone).
    virtual CChildFrame* LastFrame() const = 0;
    virtual void OpenScreen(int screen) = 0;
    virtual bool CloseScreens(const std::vector<int>& screens) = 0;
    // 1 when any screen is open.
    virtual int AnyScreenOpen() const = 0;
    // A child frame goes (the open flag, the manual-creation list, the toolbar bookkeeping), and
    // has gone.
    virtual void OnChildFrameDestroyed(CChildFrame& frame) = 0;
    virtual void AfterChildFrameDestroyed() = 0;
    // Another timetable was loaded into the store: every open screen shows it at once.
    virtual void ShowLoadedTimetable() = 0;
};

class CMainFrame : public QMainWindow, public INavigationHost, public IShell, public IChildFrameHost {
    Q_OBJECT
public:
    explicit CMainFrame(IFrameApp& app);
    // Frees every data table and the lists held for the run.
    ~CMainFrame() override;

    // Builds the frame: the splash window when asked for, the display font and the layout unit,
    // the main toolbar, the navigation bar (docked on the left), the six dialog bars and the 30
    // screen toolbars, all hidden but the main toolbar. 0, or -1 when a bar could not be made.
    int Create(bool showSplash);

    IFrameApp& App() const { return app_; }
    QMdiArea* MdiArea() const { return mdi_; }

    // ---- Commands ----

    // Posts the command to the frame: it runs from the event loop after the current event (what
    // the navigation panel and the screens use to open screens).
    void PostCommand(int id) override;
    // Runs the command now: the active screen's view first (when it implements
    // IScreenCommandTarget), then the frame's own commands, then the application's. While a long
    // operation runs (LongOperationGuard) the command waits for its end. False when nothing
    // handles the id.
    bool DispatchCommand(int id) override;
    struct CommandUi {
        bool enabled = true;
        bool checked = false;
    };
    // The state of a command as its update handler gives it: the active screen's, the frame's or
    // the application's; a command that none of them handles is disabled.
    CommandUi CommandState(int id) const;
    // Brings every toolbar button and menu item in step with CommandState, with the active
    // screen's own menu entries in the ファイル menu; keeps the screen toolbar in step with the
    // active screen (CTimetableApp::SyncScreenToolbar).
    void UpdateCommandUi();
    void UpdatePeriodNote();
    // Brings them in step once the events waiting now have run: after every click, double click,
    // key and wheel turn anywhere in the program (a selection, a drag, a dialog closed), as the
    // states depend on what these changed.
    void ScheduleCommandUiUpdate();

    // ---- Bars ----

    // A toolbar by resource id (nullptr for an unknown id).
    QToolBar* ToolBar(int id) const override;
    // A button of a toolbar by command id (nullptr when the toolbar has no such button).
    QAction* ToolBarButton(int toolBarId, int commandId) const;
    // A companion dialog bar by id; its controls are put in by the screens that use it.
    QToolBar* DialogBar(int id) const override;
    // A command button on a dialog bar, made the first time it is asked for (later calls give the
    // same button): it sends the command to the active screen as the toolbar buttons do, and
    // follows the command's state (enabled, checked).
    QAction* AddDialogBarCommand(int barId, int command, const char* text, bool checkable) override;
    // Shows or hides a bar with the layout done later, as the screen manager swaps them.
    void ShowControlBar(QWidget* bar, bool show);

    // The navigation bar: a docking bar that hosts the navigation panel. The frame makes it in
    // Create; DockNavigationBar docks another one on the left (the frame takes it over) and the
    // button "メニュー" then hides and shows it.
    void DockNavigationBar(QDockWidget* bar);
    QDockWidget* NavigationBar() const { return navigationBar_; }
    // The frame's own period bar: docked at the top and kept hidden (the period bar the user sees
    // is the navigation panel's).
    void DockPeriodBar(QDockWidget* bar);
    QDockWidget* PeriodBar() const { return periodBar_; }
    // Repaints the navigation bar with everything it holds (the period switch's redraw).
    void RedrawNavigationBar();

    // ---- Screens ----

    CChildFrame* ActiveChild() const;
    std::vector<CChildFrame*> ChildFrames() const;
    // The screen code of the active screen, 0 when none is open.
    int ActiveScreen() const;
    // After records were added or deleted (pieces among them), or a carry into the periods emptied
    // the timetable store on its way, the creation and display screens left open show the timetable
    // as the tables now are: the store is brought up to date for them, the user's changes not yet
    // written kept, and they show it again. Nothing when none of them is open.
    void ShowTimetableAfterTablesChanged();
    // The help window with a page of the help (platform/help_window.h), in front of the main window
    // or of the modal dialog that runs.
    void ShowHelp(const std::string& page);

    // ---- What the screens ask of the program (IShell) ----

    void OpenScreen(int screen) override;
    std::vector<IScreenFrame*> ScreenFrames() const override;
    QWidget* MainWindow() override { return this; }
    void SetProgressText(const QString& text) override;
    void SetGuidanceText(const QString& text) override;
    QString GuidanceText() const;
    // The note of the status bar while another period's timetable is the one being worked on: the
    // screens of this period show no timetable until one of its own is opened.
    QString PeriodNoteText() const;
    int RunTimetableFileDialog(QWidget* owner, int mode, bool compare) override;
    int RunSaveUnderNewNameDialog(QWidget* owner, std::string& saved) override;

    // ---- What its child frames ask of the frame (IChildFrameHost) ----

    void ChildFrameGoing(CChildFrame& frame) override;
    void ChildFrameGone(int screen) override;

    // ---- What the navigation panel and its period bar ask of the frame ----

    // Closes every open screen among the codes, after asking the screens with unsaved input; a
    // screen that refuses stays open, nothing is closed and the answer is false.
    bool CloseScreens(const std::vector<int>& screenCodes) override;
    bool WizardOpen() override;
    void ShowImportExportDialog() override;
    bool AnyScreenOpen() override;
    bool EditPeriod(int index) override;

    // The environment settings dialog (環境設定), installed by the file of the dialog: true when
    // the user accepted new settings. A function, so that it may be installed while the program's
    // statics are made. Without it the command says that it is not available yet.
    static std::function<bool(QWidget* owner)>& EnvironmentSettingsDialog();
    // 環境設定: the dialog; after OK the settings file is written, a screen that lays itself out by
    // the settings is told so and drawn again, and the display font is measured again.
    void ShowEnvironmentSettings();

    // ---- Handlers ----

    // WM_SCREEN_CLOSED: saves every modified table into the current period and carries the master
    // changes into the periods, for the screen that closed. A close that arrives while a save or
    // another long operation runs is carried out when it has ended. Answers 1.
    int OnScreenClosed(int screen);
    // The close of the program: the check of the fixed two-week arrangement, unsaved print
    // layouts, the screens with unsaved input, then "終了してよろしいですか。". True when the frame
    // closed (the screens are closed and the data saved once more).
    bool OnClose();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateMenus();
    // A menu item that sends the command, with its prompt for the status bar.
    QAction* MakeMenuAction(int command, const char* text);
    // Puts the active screen's own menu entries at the head of the ファイル menu (and takes those
    // of the screen before away); the program's items that they repeat are hidden meanwhile.
    void MergeScreenMenu();
    QToolBar* CreateToolBar(int id);
    QToolBar* CreateDialogBar(int id, const char* title);
    void CreateNavigationBar();
    // Fills the frame's own command table.
    void AddCommands();
    void ToggleNavigationBar();
    void SaveOnDestroy();
    // Before the close: takes the data folder's lock into lock for the close's writes and writes the
    // working timetable, when the user has work to write. Where another program holds the folder or
    // the working timetable cannot be written, the user is asked to try again; false when the close
    // is cancelled (nothing closes then).
    bool WriteWorkBeforeClose(std::unique_ptr<FolderLock>& lock);
    void OnBarVisibility(int message, int visible, QWidget* bar);

    IFrameApp& app_;
    QMdiArea* mdi_ = nullptr;
    QLabel* guidance_ = nullptr;
    QLabel* periodNote_ = nullptr;
    std::map<int, QToolBar*> toolBars_;
    std::map<int, QToolBar*> dialogBars_;
    std::vector<QAction*> commandActions_;
    QMenu* fileMenu_ = nullptr;
    // The menu entries of the screen merged now (0: none), separators included.
    int mergedScreen_ = 0;
    std::vector<QAction*> mergedActions_;
    QPointer<QDockWidget> navigationBar_;
    QPointer<QDockWidget> periodBar_;
    // The screen that was active last (a modal dialog leaves the MDI area without an active
    // screen for a while; the same screen coming back is no change of screen).
    QPointer<QMdiSubWindow> lastActive_;
    bool navigationChecked_ = false;
    bool closed_ = false;
    bool commandUiUpdatePending_ = false;
    // The commands of the main toolbar and menus that the frame itself handles.
    CommandTable commands_;
};

// The toolbar's 閉じる: closes the main frame's active screen now, after the confirmation of a
// screen with unsaved input (a screen that refuses stays open).
void CloseActiveScreen();

// The application's main frame while there is one (for the screens and dialogs that post to it).
CMainFrame* AppMainFrame();
