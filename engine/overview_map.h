#pragma once
// The overview map of the creation screen: one small coloured square per class and period of the
// target week, classes as rows and the days side by side, each day followed by a spacer column.
// The placement primitives repaint the squares they touch while the engine works.
#include <array>

#include "data/host/draw_context.h"

// Colours the screens share: the three highlight colours of the count cells. The button face is
// g_drawing.g_btnFaceColor (data/host/styled_line.h).
struct ScreenColorState {
    // Orange, blue and red; each colour is three ints in the order green, blue, red.
    std::array<std::array<int, 3>, 3> g_highlightColors{{{128, 0, 255}, {0, 255, 0}, {0, 0, 255}}};
};
extern ScreenColorState g_screenColors;

// Highlight colour 0 (orange), 1 (blue) or 2 (red) of g_highlightColors as a colour value.
COLORREF HighlightColor(int index);
// Fill colour of an overview square for a class cell state (99: erased).
COLORREF OverviewCellColor(int state);

// The frame of the map as DrawOverviewFrame stored it, in device units.
struct OverviewMapState {
    int top = 0, left = 0, bottom = 0, right = 0;
};
extern OverviewMapState g_overviewMap;

// Stores the frame geometry of the target week (week 0 or 1), then draws a sunken border round the
// map, its outline, a line between the days and a line between classes of different grades.
void DrawOverviewFrame(IDrawContext* dc, int top, int left, int bottom, int right, int week);
// Paints every class cell of the target week that holds a piece or a state other than 0.
void DrawOverview(IDrawContext* dc, int week);
// Paints one class cell with the colour of the state, in the frame of the last DrawOverviewFrame;
// a cell outside the map (class, day of the week or period out of range) is not painted.
void DrawOverviewCell(IDrawContext* dc, int classRow, int day, int period, int state);
