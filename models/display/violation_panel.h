#pragma once
// The condition panel of one class cell, as the lesson-attribute popup shows it: a frame, a title
// with the class (or teacher) name, the week, the day and the period, and sixteen small boxes, one
// per condition of the cell's violation mask, each coloured by whether the condition is broken and
// how much it weighs.
#include <array>
#include <string>

#include "data/host/draw_context.h"

inline constexpr int kViolationPanelWidth = 108;
// The panel's height: the title's two lines and ten rows of boxes.
inline constexpr int kViolationPanelHeight = 3 + 24 + 10 * 12 + 4;

// Ground colours of the boxes.
inline constexpr COLORREF kPanelClear = RGB(0, 0, 0);       // not broken, or broken below the considered level
inline constexpr COLORREF kPanelConsidered = RGB(255, 255, 0);
inline constexpr COLORREF kPanelAbsolute = RGB(255, 0, 0);

// The short names of the sixteen conditions (Shift-JIS), condition n at n - 1.
const std::array<std::string, 16>& ViolationPanelCaptions();
// The ground of each box for the class cell (all kPanelClear for an empty or invalid cell).
std::array<COLORREF, 16> ViolationPanelColours(int classRow, int day, int period);
// The panel's title (Shift-JIS): the class name (kind 2: the teacher's), then the week, the day
// and the period; "" for an invalid cell.
std::string ViolationPanelTitle(int classRow, int day, int period, int kind, int teacherRow);

// Draws the panel at (left, top) in the selected font. kind: the owner's display mode (0 all
// classes, 1 class, 2 teacher; 2 names the teacher). 0 drawn; -1 when the cell is invalid (the
// frame and clear boxes are drawn without a title).
int DrawCellViolationPanel(IDrawContext& dc, int classRow, int day, int period, int left, int top, int kind,
                           int teacherRow);
