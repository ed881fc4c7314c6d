#include "screens/screen_view.h"

#include "platform/app_cursor.h"
#include "shell/shell.h"

CScreenView::CScreenView(IScreenFrame& frame) : frame_(frame), screen_(frame.Screen()) {
    // The program's pointer over the screen's client area; the frame's caption and borders keep
    // the system's.
    AppSetCursor(*this);
}

void CScreenView::PostCommand(int id) {
    if (IShell* shell = Shell()) shell->PostCommand(id);
}

void CScreenView::CloseScreen() { frame_.CloseLater(); }

void CScreenView::OpenScreen(int screen) {
    if (IShell* shell = Shell()) shell->OpenScreen(screen);
}
