#pragma once
// What a screen may ask of the program (IShell): open and find screens, post and run commands,
// the buttons of the dialog bars, the navigation panel's progress text, the main window (the owner
// of dialogs and the device of the fonts) and the timetable file dialog. The main window of the
// program implements it; a screen reaches it through Shell(), which is nullptr while the program
// has no main window (a screen then does what needs no shell and leaves the rest). Screens include
// shell/ and never the program's own files (app/), so that each screen is built against this
// interface alone.
#include <string>
#include <vector>

class IScreenFrame;
class QAction;
class QString;
class QWidget;

class IShell {
public:
    virtual ~IShell() = default;

    // ---- Screens ----

    // Opens the screen of the code through the screen manager (brought to the front when open
    // and reusable; nothing when a screen that refuses it is open).
    virtual void OpenScreen(int screen) = 0;
    // The frames of the open screens, in the order of the main window's list.
    virtual std::vector<IScreenFrame*> ScreenFrames() const = 0;
    // Whether any screen is open.
    virtual bool AnyScreenOpen() = 0;
    // Closes every open screen among the codes, after asking the screens with unsaved input; when
    // one refuses, nothing is closed and the answer is false.
    virtual bool CloseScreens(const std::vector<int>& screenCodes) = 0;

    // ---- Commands ----

    // Posts the command: it runs from the event loop after the current event.
    virtual void PostCommand(int id) = 0;
    // Runs the command now (the active screen first, then the main window, then the program);
    // false when nothing handles it.
    virtual bool DispatchCommand(int id) = 0;
    // A command button on a dialog bar, made the first time it is asked for (later calls give the
    // same button); it sends the command to the active screen as the toolbar buttons do.
    virtual QAction* AddDialogBarCommand(int barId, int command, const char* text, bool checkable) = 0;

    // ---- The main window ----

    // The main window: the owner of dialogs, the context of delayed calls, the device on which
    // the fonts are made.
    virtual QWidget* MainWindow() = 0;
    // The progress text of the navigation panel (a long run's "(pos / count)").
    virtual void SetProgressText(const QString& text) = 0;
    // The guidance line of the main window (what the user is to do next, as "複写先を指定して
    // ください"): it stays until it is replaced or cleared with an empty text; a command's prompt
    // under the pointer covers it while the pointer is there.
    virtual void SetGuidanceText(const QString& text) = 0;

    // ---- Dialogs of the program ----

    // The timetable file dialog (時間割変更) in a mode of TimetableFileMode, for a comparison pick
    // when compare is set; the dialog's result (QDialog::Accepted when a name was taken).
    virtual int RunTimetableFileDialog(QWidget* owner, int mode, bool compare) = 0;
    // The same dialog's save (時間割保存) under a new name: its name's edit starts empty. saved: the
    // name saved (without extension) when it was.
    virtual int RunSaveUnderNewNameDialog(QWidget* owner, std::string& saved) = 0;
};

// The program's shell while its main window exists; nullptr otherwise.
IShell* Shell();
// Made by the main window when it is built and cleared when it goes.
void SetShell(IShell* shell);
