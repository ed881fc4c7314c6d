#pragma once
// The room a window has on its screen: the screen's available area (without the task bar) less
// the window's title bar, so that a window sized within it keeps its buttons on the screen. The
// smallest screen the program is made for is 1280 x 800.
#include <QSize>

class QWidget;

inline constexpr int kTitleBarHeight = 32;
QSize RoomOnScreen(const QWidget* window);
