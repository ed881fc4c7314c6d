#pragma once
// The window of one screen: an MDI sub-window of the main frame that takes the code of the screen
// being opened (g_curScreen) when it is made, carries the screen's caption, opens at the rectangle
// the same screen had when it was last closed, keeps the user from making it smaller than the
// screen's minimum, asks before it closes a screen with unsaved input, and when it goes stores its
// rectangle, clears the screen's open flag, hides the screen toolbar and reports the close to the
// main frame (WM_SCREEN_CLOSED), which saves the modified tables.
#include <array>
#include <string>

#include <QMdiSubWindow>
#include <QRect>

class CMainFrame;
class QToolBar;
class QWidget;

// The document of a screen. All screens work on the global tables; the document holds only its
// title, which is always the title of the school level, and its modified flag.
class CTimetableDoc {
public:
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

private:
    std::string title_;
    bool modified_ = false;
};

// What a screen's view may implement for the frame: its first filling, commands of the toolbars
// and menus that the screen handles (they reach it before the frame and the application), their
// state, the question before it closes, and the last work of the screen before its close is
// reported.
class IScreenView {
public:
    virtual ~IScreenView() = default;
    // Called once the frame holds the view and InitScreenView has run for it (g_curScreen is the
    // screen, the timetable store is up to date), before the frame is shown: the view fills its
    // lists and the controls of its dialog bar here.
    virtual void OnInitialUpdate() {}
    // True when the screen handled the command.
    virtual bool OnScreenCommand(int /*id*/) { return false; }
    // True when the screen decides the command's state (enabled, checked).
    virtual bool ScreenCommandState(int /*id*/, bool& /*enabled*/, bool& /*checked*/) { return false; }
    // Asked when the frame is closed (its close box, CloseScreenFrame, the list of screens a
    // command closes, the close of the program), after the frame's own confirmations: false keeps
    // the screen open. A screen with input not yet taken asks the user here.
    virtual bool QueryCloseScreen() { return true; }
    // Called once when the frame goes, before the main frame is told that the screen closed: the
    // view writes what it still holds into the tables (and sets their modified flags), so that the
    // save that follows the close takes it.
    virtual void OnScreenDestroy() {}
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // A frame for the screen g_curScreen names, with its caption, minimum size and rectangle.
    explicit CChildFrame(CMainFrame& mainFrame);
    ~CChildFrame() override;

    int Screen() const { return screen_; }
    CTimetableDoc& Document() { return document_; }
    QWidget* View() const { return widget(); }
    CMainFrame& MainFrame() const { return mainFrame_; }
    // The screen's toolbar in the main frame (nullptr for a screen that keeps the toolbar shown),
    // and the companion dialog bar that comes with it (nullptr when none; the display toolbars'
    // bar 303 is given whatever the timetable mode, though it is shown only outside the weekly
    // mode). The view puts the controls of its dialog bar in.
    QToolBar* ToolBar() const;
    QToolBar* DialogBar() const;

    // The confirmation of the screen before it closes: the events screen with changed events,
    // the teacher print-tool screen with unsaved edits of its kind (not asked again when the
    // program's close has already asked about print layouts), the exam timetable when unsaved;
    // the creation screen refuses without a message while its automatic run is active; then the
    // view's own question (IScreenView::QueryCloseScreen). True when the screen may close.
    bool ConfirmClose(bool printEditsAsked = false);
    // Closes the screen now without asking: its rectangle is kept, the open flag cleared, the
    // toolbars put in step and the close reported to the main frame. The frame is deleted later.
    void DestroyFrame();
    bool Destroyed() const { return destroyed_; }
    // The rectangle of the frame when shown neither maximised nor minimised, in the MDI area.
    QRect RestoredRect() const { return restored_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void TrackRestoredRect();
    // The confirmations the frame asks for by screen code.
    bool ConfirmScreenClose(bool printEditsAsked) const;

    CMainFrame& mainFrame_;
    CTimetableDoc document_;
    int screen_;
    QRect restored_;
    bool destroyed_ = false;
};

// Caption, minimum size and rectangle of a new frame by screen code.
void SetupChildFrame(CChildFrame& frame, int screen);
// The screen's saved rectangle (left, top, right, bottom); the first use of a slot stores the
// default rectangle there.
std::array<int, 4> GetScreenRect(int screen);
// Called by each screen's view when it is built: g_curScreen becomes the screen and, for the
// creation and display screens (400s and 500s), the timetable store is brought up to date. 1.
int InitScreenView(QWidget* view, int screen);
// The toolbar's 閉じる: closes the main frame's active screen now, after the confirmation of a
// screen with unsaved input (a screen that refuses stays open).
void CloseActiveScreen();
// Closes the frame of the view later, through the close with its confirmations (the 終了 buttons
// of the screens).
void CloseScreenFrame(QWidget* view, int screen);
// Hands control back to the creation screen when one of its tools closes: g_curScreen becomes the
// screen and the timetable store is brought up to date as InitScreenView does; the screen's frame
// is brought to the front. 1, or 0 while the same screen is being activated already.
int ActivateScreen(int screen, QWidget* view);
