#include "screens/screen_view.h"

#include "app/main_frame.h"
#include "app/timetable_app.h"

CScreenView::CScreenView(CChildFrame& frame) : frame_(frame), screen_(frame.Screen()) {}

void CScreenView::PostCommand(int id) { frame_.MainFrame().PostCommand(id); }

void CScreenView::CloseScreen() { CloseScreenFrame(this, screen_); }

void CScreenView::OpenScreen(int screen) {
    if (theApp) theApp->OpenScreen(screen);
}
