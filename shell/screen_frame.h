#pragma once
// What a screen's view knows of the window that holds it (the program's child frame implements
// it): the screen's code, its document, its toolbars, and the close of the frame. A view is made
// for a frame by the factory registered for its screen code (shell/screen_views.h).
#include <string>

#include "shell/command_table.h"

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
    // Runs a command of the screen's table; true when the table holds it (the screen handled it).
    bool OnScreenCommand(int id) { return commands_.Run(id); }
    // The state of a command of the screen's table (enabled, checked); false when the table does
    // not hold it.
    bool ScreenCommandState(int id, bool& enabled, bool& checked) const { return commands_.StateOf(id, enabled, checked); }
    const CommandTable& ScreenCommands() const { return commands_; }
    // Asked when the frame is closed (its close box, CloseScreenFrame, the list of screens a
    // command closes, the close of the program), after the frame's own confirmations: false keeps
    // the screen open. A screen with input not yet taken asks the user here.
    virtual bool QueryCloseScreen() { return true; }
    // Called when another timetable was loaded into the store while the screen is open: the view
    // lets go of what it kept of the timetable it showed (a history of moves, a piece in the hand,
    // lists of remaining pieces) and shows the loaded one. The program draws every open screen
    // again afterwards.
    virtual void OnTimetableReplaced() {}
    // Called when the screen comes to the front again after another screen was, and after a
    // dialog of the program that may have changed what it shows (学期設定): a view that keeps
    // figures counted from the tables (the loads of the piece lists, the term results) counts
    // them again from the tables as they are now and draws them; what the user chose on it (the
    // entity, the scroll position) stays.
    virtual void OnTablesChanged() {}
    // Called once when the frame goes, before the main frame is told that the screen closed: the
    // view writes what it still holds into the tables (and sets their modified flags), so that the
    // save that follows the close takes it.
    virtual void OnScreenDestroy() {}

protected:
    // The commands of the toolbars and menus that the screen handles: filled by the view as it is
    // made. They reach the screen before the frame and the program.
    CommandTable commands_;
};

// The window of one screen as its view sees it.
class IScreenFrame {
public:
    virtual ~IScreenFrame() = default;
    virtual int Screen() const = 0;
    virtual CTimetableDoc& Document() = 0;
    // The view the frame holds (nullptr before the factory's view is put in).
    virtual QWidget* View() const = 0;
    // The frame's own window: its caption, its picture.
    virtual QWidget& Window() = 0;
    // The screen's toolbar in the main window (nullptr for a screen that keeps the toolbar shown),
    // and the companion dialog bar that comes with it (nullptr when none). The view puts the
    // controls of its dialog bar in.
    virtual QToolBar* ToolBar() const = 0;
    virtual QToolBar* DialogBar() const = 0;
    // Closes the screen now without asking (its rectangle kept, the open flag cleared, the close
    // reported); the frame is deleted later.
    virtual void DestroyFrame() = 0;
    virtual bool Destroyed() const = 0;
    // Closes the screen after the current event, through the frame's confirmations and the view's
    // QueryCloseScreen (the 終了 buttons of the screens).
    virtual void CloseLater() = 0;
};
