/*
 * Opens another screen through a zero-delay timer, which fires only once control returns to the
 * event loop, after the current close call has unwound.
 */
#include "screens/pieces/screen_switch.h"

#include <QPointer>
#include <QTimer>

#include "app/main_frame.h"
#include "app/timetable_app.h"
#include "screens/screen_view.h"

void CloseAndOpen(CScreenView& view, int command) {
    view.CloseScreen();
    QPointer<CMainFrame> main(&view.Frame().MainFrame());
    QTimer::singleShot(0, main, [main, command] {
        // The guarded pointer turns null if the window is destroyed.
        if (main) main->DispatchCommand(command);
    });
}

void ReopenAfterClose(CChildFrame& frame, int screen) {
    QTimer::singleShot(0, &frame.MainFrame(), [screen] {
        if (theApp) theApp->OpenScreen(screen);
    });
}
