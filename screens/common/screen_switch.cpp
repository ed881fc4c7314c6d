/*
 * Both functions queue the opening of the other screen on a zero-delay timer, so it runs from the
 * event loop, and they look the shell up again at that moment.
 */
#include "screens/common/screen_switch.h"

#include <QPointer>
#include <QTimer>

#include "screens/screen_view.h"
#include "shell/shell.h"

void CloseAndOpen(CScreenView& view, int command) {
    view.CloseScreen();
    IShell* shell = Shell();
    if (!shell) return;
    QPointer<QWidget> main(shell->MainWindow());
    // The timer drops the call if the main window is destroyed first.
    QTimer::singleShot(0, main, [main, command] {
        if (IShell* later = Shell(); main && later) later->DispatchCommand(command);
    });
}

void ReopenAfterClose(IScreenFrame& /*frame*/, int screen) {
    IShell* shell = Shell();
    if (!shell) return;
    QTimer::singleShot(0, shell->MainWindow(), [screen] {
        if (IShell* later = Shell()) later->OpenScreen(screen);
    });
}
