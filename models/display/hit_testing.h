#pragma once
// A window point turned into the cell of a drawn timetable sheet or grid, with the geometry the
// drawers used (the layout, the origin the sheet was drawn at, the display metrics). The edges are
// inclusive on the left and top and exclusive on the right and bottom: a point on the boundary of
// two cells belongs to the right or lower one.
#include "data/host/display_layout.h"

// Results.
inline constexpr int HIT_INSIDE = 0;
inline constexpr int HIT_OUTSIDE = 1;

// The horizontal all-entity sheet: column and row within its visible part, both from 1 (the caller
// adds sx and sy). The body starts after the name column and the two header lines.
int HitTestAllTable(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                    int& column, int& row);
// The vertical form: column = entity position, row = day-and-period position, both from 1 within
// the visible part (the caller adds sy to the column and sx to the row).
int HitTestAllTableVertical(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                            int& column, int& row);
// The one-entity grid: the day column and period row with the scroll origin added (from 1).
int HitTestEntityGrid(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                      int& column, int& row);
