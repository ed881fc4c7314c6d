#include "data/host/styled_line.h"

#include "data/state.h"

DrawingState g_drawing;

namespace {
[[maybe_unused]] StateResetter resetDrawing([] { g_drawing = DrawingState{}; });

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}
}  // namespace

void DrawStyledLine(IDrawContext& dc, int x1, int y1, int x2, int y2, COLORREF colour, int style) {
    const bool ownPen = style >= 1 && style <= 4;
    PenSpec previous;
    if (ownPen) {
        PenSpec pen{PS_SOLID, 1, colour};
        // A dotted line in the button face is an erasing line, and white dots would be lost on the
        // page: both go down solid, one device pixel wide.
        if (style == 2) {
            const bool whiteOnPage = colour == RGB(255, 255, 255) && g_drawing.g_pageOutput == 1;
            pen = (whiteOnPage || colour == g_drawing.g_btnFaceColor) ? PenSpec{PS_SOLID, 0, colour} : PenSpec{PS_DOT, 1, colour};
        }
        previous = dc.SelectPen(pen);
    }
    if (style == 4) {
        if (x1 == x2) {
            Line(dc, x1 + 1, y1, x2 + 1, y2);
            Line(dc, x1 - 1, y1, x2 - 1, y2);
        } else if (y1 == y2) {
            Line(dc, x1, y1 + 1, x2, y2 + 1);
            Line(dc, x1, y1 - 1, x2, y2 - 1);
        }
    } else {
        Line(dc, x1, y1, x2, y2);
        if (style == 3) {
            if (x1 == x2)
                Line(dc, x1 - 1, y1, x2 - 1, y2);
            else if (y1 == y2)
                Line(dc, x1, y1 - 1, x2, y2 - 1);
        }
    }
    if (ownPen) dc.SelectPen(previous);
}

void DrawStyledLineSwapped(IDrawContext& dc, int y1, int x1, int y2, int x2, COLORREF colour, int style) {
    DrawStyledLine(dc, x1, y1, x2, y2, colour, style);
}

void RedrawRuledLine(IDrawContext& dc, const DisplayLayoutRec*, int y1, int x1, int y2, int x2, int lineStyle) {
    // The paper of a page is white: a rule erased there in the window's button face would print grey.
    const COLORREF ground = g_drawing.g_pageOutput ? RGB(255, 255, 255) : g_drawing.g_btnFaceColor;
    DrawStyledLine(dc, x1, y1, x2, y2, ground, 3);
    DrawStyledLine(dc, x1, y1, x2, y2, ground, 4);
    if (lineStyle == 0)
        DrawStyledLine(dc, x1, y1, x2, y2, RGB(0, 0, 0), 2);
    else if (lineStyle >= 2)
        DrawStyledLine(dc, x1, y1, x2, y2, RGB(0, 0, 0), lineStyle - 1);
}
