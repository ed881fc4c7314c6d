#pragma once
// The base of a screen's view: the widget that fills a screen's frame, with what every screen asks
// of the shell at hand. A screen derives from it, overrides the IScreenView hooks it needs and
// registers its factory by screen code (shell/screen_views.h):
//
//     class CTeacherListView : public CScreenView {
//     public:
//         explicit CTeacherListView(IScreenFrame& frame) : CScreenView(frame) {
//             // The toolbar's buttons, each with its handler (and its state where it has one).
//             commands_.Add(CMD_NEW_RECORD, [this] { OnNew(); });
//         }
//         void OnInitialUpdate() override { /* fill the list from the tables */ }
//         void OnScreenDestroy() override { /* commit the cell being edited */ }
//     };
//     const ScreenViewRegistration kTeachers{SCREEN_TEACHERS,
//                                            [](IScreenFrame& frame) { return new CTeacherListView(frame); }};
#include <QWidget>

#include "shell/screen_frame.h"

class QToolBar;

class CScreenView : public QWidget, public IScreenView {
    Q_OBJECT
public:
    // A view for the frame (the frame takes it over when the factory hands it back).
    explicit CScreenView(IScreenFrame& frame);

    int Screen() const { return screen_; }
    IScreenFrame& Frame() const { return frame_; }
    // The screen's toolbar and its companion dialog bar in the main frame (nullptr when none).
    QToolBar* ToolBar() const { return frame_.ToolBar(); }
    QToolBar* DialogBar() const { return frame_.DialogBar(); }

    // Posts a command to the main frame; it runs after the current event. A screen opens its
    // sub-screens so, by their internal command (308 the detail of one teacher, 407 the allocation
    // ...), and the commands of the menu the same way.
    void PostCommand(int id);
    // The 終了 buttons: closes the screen after the event, through the frame's confirmations and
    // the view's QueryCloseScreen.
    void CloseScreen();
    // Opens another screen now through the screen manager (a detail screen brings its list screen
    // back as it closes).
    void OpenScreen(int screen);

private:
    IScreenFrame& frame_;
    int screen_;
};
