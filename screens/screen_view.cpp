#include "screens/screen_view.h"

#include "shell/shell.h"

CScreenView::CScreenView(IScreenFrame& frame) : frame_(frame), screen_(frame.Screen()) {}

void CScreenView::PostCommand(int id) {
    if (IShell* shell = Shell()) shell->PostCommand(id);
}

void CScreenView::CloseScreen() { frame_.CloseLater(); }

void CScreenView::OpenScreen(int screen) {
    if (IShell* shell = Shell()) shell->OpenScreen(screen);
}
