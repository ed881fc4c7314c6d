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

#include "shell/screen_frame.h"

class CChildFrame;
class QToolBar;
class QWidget;

// What a child frame asks of the main window that holds it (CMainFrame): the bars by id, and the
// reports of its close.
class IChildFrameHost {
public:
    virtual ~IChildFrameHost() = default;
    // A toolbar and a companion dialog bar by resource id (nullptr for an unknown id).
    virtual QToolBar* ToolBar(int id) const = 0;
    virtual QToolBar* DialogBar(int id) const = 0;
    // The frame is going, before its view's last work: the open flag, the manual-creation list and
    // the toolbar bookkeeping of the screen manager.
    virtual void ChildFrameGoing(CChildFrame& frame) = 0;
    // The frame has gone from the MDI area: the save of the modified tables for the screen
    // (WM_SCREEN_CLOSED), then the toolbars put in step.
    virtual void ChildFrameGone(int screen) = 0;
};

class CChildFrame : public QMdiSubWindow, public IScreenFrame {
    Q_OBJECT
public:
    // A frame for the screen g_curScreen names, with its caption, minimum size and rectangle.
    explicit CChildFrame(IChildFrameHost& host);
    ~CChildFrame() override;

    int Screen() const override { return screen_; }
    CTimetableDoc& Document() override { return document_; }
    QWidget* View() const override { return widget(); }
    QWidget& Window() override { return *this; }
    // The screen's toolbar in the main frame (nullptr for a screen that keeps the toolbar shown),
    // and the companion dialog bar that comes with it (nullptr when none; the display toolbars'
    // bar 303 is given whatever the timetable mode, though it is shown only outside the weekly
    // mode). The view puts the controls of its dialog bar in.
    QToolBar* ToolBar() const override;
    QToolBar* DialogBar() const override;

    // The confirmation of the screen before it closes: the events screen with changed events,
    // the teacher print-tool screen with unsaved edits of its kind (not asked again when the
    // program's close has already asked about print layouts), the exam timetable when unsaved;
    // the creation screen refuses without a message while its automatic run is active; then the
    // view's own question (IScreenView::QueryCloseScreen). True when the screen may close.
    bool ConfirmClose(bool printEditsAsked = false);
    // Closes the screen now without asking: its rectangle is kept, the open flag cleared, the
    // toolbars put in step and the close reported to the main frame. The frame is deleted later.
    void DestroyFrame() override;
    bool Destroyed() const override { return destroyed_; }
    void CloseLater() override;
    // The least size of the frame shown neither maximised nor minimised: the screen's minimum, or
    // more where the view asks for more room (its fixed parts and a few rows of its table).
    void ApplyMinimumSize();
    // The rectangle of the frame when shown neither maximised nor minimised, in the MDI area.
    QRect RestoredRect() const { return restored_; }
    // The frame became the active one after another frame was: from the second time on the view
    // counts again what the other screens changed meanwhile (IScreenView::OnTablesChanged) and is
    // drawn again; the first time is its opening, after which the view has just filled itself.
    void OnActivatedAgain();
    // The view drawn again at once: its drawn surfaces draw their pictures again from the tables
    // (a paint alone would only copy the pictures they kept).
    void RedrawView();

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void TrackRestoredRect();
    // The confirmations the frame asks for by screen code.
    bool ConfirmScreenClose(bool printEditsAsked) const;

    IChildFrameHost& host_;
    CTimetableDoc document_;
    int screen_;
    QRect restored_;
    bool destroyed_ = false;
    bool activatedBefore_ = false;
};

// Caption, minimum size and rectangle of a new frame by screen code.
void SetupChildFrame(CChildFrame& frame, int screen);
// The screen's saved rectangle (left, top, right, bottom); the first use of a slot stores the
// default rectangle there.
std::array<int, 4> GetScreenRect(int screen);
// The timetable store brought up to date for a creation or display screen (400s and 500s), by how
// far the tables changed since it was last built; changes of the user's not yet written stay.
void UpdateTimetableStore(int screen);
// Called by each screen's view when it is built: g_curScreen becomes the screen and, for the
// creation and display screens (400s and 500s), the timetable store is brought up to date. 1.
int InitScreenView(QWidget* view, int screen);
// Closes the frame of the view later, through the close with its confirmations (the 終了 buttons
// of the screens).
void CloseScreenFrame(QWidget* view, int screen);
// Hands control back to the creation screen when one of its tools closes: g_curScreen becomes the
// screen and the timetable store is brought up to date as InitScreenView does; the frame of the
// view is brought to the front. 1, or 0 while the same screen is being activated already.
int ActivateScreen(int screen, QWidget* view);
