#pragma once
// The mouse wheel over a drawn list. The list is drawn on a surface and scrolled by the scroll bar
// that stands against its right edge (its bar of columns under it); the wheel turned over the list
// scrolls it as clicks on that bar's arrows do, so that the list, its bar and whatever the host does
// on a line scroll stay as they are.
#include <Qt>

class QPoint;
class QScrollBar;
class QWheelEvent;
class QWidget;

// The bar of the drawn list under a point of the surface (in the surface's pixels): of the visible,
// enabled bars of that orientation beside the surface, the first one right of the point across whose
// height the point lies (for a vertical bar), or the first one below the point across whose width it
// lies (horizontal), the surface reaching to the bar. Bars of Qt's own lists, trees and tables are
// not drawn lists. None when no such bar is there.
QScrollBar* DrawnListBarAt(const QWidget& surface, const QPoint& at, Qt::Orientation orientation);

// The orientation the wheel event turns in: sideways when its sideways turn is the larger.
Qt::Orientation WheelOrientation(const QWheelEvent& event);
// The turn of the event in that orientation (120 a notch; positive away from the user or left).
int WheelTurn(const QWheelEvent& event);

// Turns the bar by turn: for each notch (120), as many clicks on its arrow as the system's wheel
// lines (three unless the user set otherwise), towards its start for a positive turn; turns of less
// than a line add up for the same bar and direction. Stops at the bar's end, which also forgets what
// was added up.
void TurnScrollBar(QScrollBar& bar, int turn);
