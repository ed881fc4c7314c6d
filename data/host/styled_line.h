#pragma once
// Ruled lines in the line styles of the timetable sheets and the print tool.
#include "data/host/draw_context.h"

// Drawing state that the sheets share with the frame and the page output.
struct DrawingState {
    // 1 while pages are produced (print, preview, the clipboard picture, filing), else 0.
    int g_pageOutput = 0;
    // The system's button-face colour; the window program sets it from its palette.
    COLORREF g_btnFaceColor = RGB(240, 240, 240);
};
extern DrawingState g_drawing;

struct DisplayLayoutRec;

// A ruled line from (x1, y1) to (x2, y2), covering the first point and stopping one pixel short of
// the second, in a colour and a line style: 1 thin, 2 dotted, 3 two pixels wide (the second line
// left of a vertical or above a horizontal one), 4 double (the lines on both sides of the given
// one, which itself is not drawn). Any other style draws the one line with the pen already
// selected. Lines that are neither vertical nor horizontal get no companion lines.
void DrawStyledLine(IDrawContext& dc, int x1, int y1, int x2, int y2, COLORREF colour, int style);
// The same with each point given row first.
void DrawStyledLineSwapped(IDrawContext& dc, int y1, int x1, int y2, int x2, COLORREF colour, int style);
// Erases a ruled line of the print tool (the three pixels across it, in the button-face colour, or
// white on a page being output) and draws it again in black: line style 0 dotted, 1 none, n >= 2 in style n - 1, negative nothing.
// The layout is not used.
void RedrawRuledLine(IDrawContext& dc, const DisplayLayoutRec* layout, int y1, int x1, int y2, int x2, int lineStyle);
