/*
 * Paints the timetable as a grid of small squares, one row per class and one column per period.
 * DrawOverviewFrame stores the rectangle in g_overviewMap and DrawOverviewCell later derives the
 * place of a square from it, so the frame has to be set before cells are painted. Both get the
 * square size from CellSize and the days from GetTargetWeek, which keeps lines and squares on one
 * grid. OverviewCellColor turns a cell state into the fill colour.
 */
#include "engine/overview_map.h"

#include <cstring>

#include "data/files/condition_file.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/week_shape.h"

ScreenColorState g_screenColors;
OverviewMapState g_overviewMap;

namespace {
StateResetter colorResetter([] { g_screenColors = ScreenColorState{}; });
StateResetter mapResetter([] { g_overviewMap = OverviewMapState{}; });

// Has to equal the constant of the same name in engine/placement.cpp, whose erasers pass it down
// to DrawOverviewCell.
constexpr int kErasedState = 99;
constexpr int kHighlightOrange = 0;
constexpr int kHighlightBlue = 1;
constexpr int kHighlightRed = 2;

// Cell width and row height of the map for a week of the given days.
void CellSize(int days, int& width, int& height) {
    const auto& m = g_overviewMap;
    // The extra column per day leaves half a column free on either side of its squares. With 6
    // periods, 5 days and a frame 360 wide there are 35 columns of width 10, and the last 10 units
    // stay unused.
    const int columns = (g_settings.g_periodsPerDay + 1) * days;
    width = columns > 0 ? (m.right - m.left) / columns : 0;
    height = (m.bottom - m.top) / (g_store.g_classCount + 1);
}

bool SameGrade(int a, int b) {
    return std::memcmp(g_store.g_classes[std::size_t(a - 1)].gradeCode, g_store.g_classes[std::size_t(b - 1)].gradeCode,
                       CODE_LEN) == 0;
}

void Line(IDrawContext* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}
}  // namespace

COLORREF HighlightColor(int index) {
    const auto& c = g_screenColors.g_highlightColors[std::size_t(index)];
    // Stored green, blue, red.
    return RGB(c[2], c[0], c[1]);
}

COLORREF OverviewCellColor(int state) {
    // Tested first, since 99 would otherwise be compared with the thresholds as a score.
    if (state == kErasedState) return g_drawing.g_btnFaceColor;
    if (state == CELL_FIXED) return RGB(255, 255, 255);
    if (state <= CELL_FORBIDDEN) return RGB(0, 255, 0);
    // With thresholds of 10 and 50, a score of 9 is blue, 10 to 49 orange and 50 red.
    if (state >= 0 && state < g_rules.g_consideredThreshold) return HighlightColor(kHighlightBlue);
    if (state >= g_rules.g_consideredThreshold && state < g_rules.g_absoluteThreshold)
        return HighlightColor(kHighlightOrange);
    return HighlightColor(kHighlightRed);
}

void DrawOverviewFrame(IDrawContext* dc, int top, int left, int bottom, int right, int week) {
    auto& m = g_overviewMap;
    m.top = top;
    m.left = left;
    m.bottom = bottom;
    m.right = right;
    if (!dc) return;
    int days = 0, dayOffset = 0;
    GetTargetWeek(week, days, dayOffset);
    int width = 0, height = 0;
    CellSize(days, width, height);
    const int periods = g_settings.g_periodsPerDay;
    const int classes = g_store.g_classCount;
    // Built from the rounded-down cell size, not from right and bottom, so that the outline fits
    // the squares.
    const int frameRight = left + (periods + 1) * width * days;
    const int frameBottom = top + (classes + 1) * height;

    // A sunken border: grey above and left, white below and right.
    const PenSpec before = dc->SelectPen(PenSpec{PS_SOLID, 1, RGB(128, 128, 128)});
    Line(dc, left - 4, top - 4, frameRight + 4, top - 4);
    Line(dc, left - 4, top - 4, left - 4, frameBottom + 4);
    dc->SelectPen(PenSpec{PS_SOLID, 1, RGB(255, 255, 255)});
    Line(dc, left - 4, frameBottom + 4, frameRight + 4, frameBottom + 4);
    Line(dc, frameRight + 4, top - 4, frameRight + 4, frameBottom + 4);
    dc->SelectPen(before);

    dc->FrameRectangle(DrawRect{left, top, frameRight, frameBottom});
    for (int i = 1; i < days; ++i) {
        const int x = left + i * (periods + 1) * width;
        Line(dc, x, top, x, frameBottom);
    }
    for (int i = 1; i < classes; ++i) {
        if (SameGrade(i, i + 1)) continue;
        // The lower edge of row i: with top 0 and height 10, the squares of class 3 span 25 to 35
        // and the line is at 35.
        const int y = top + i * height + height / 2;
        Line(dc, left, y, frameRight, y);
    }
}

void DrawOverview(IDrawContext* dc, int week) {
    if (!dc) return;
    int days = 0, dayOffset = 0;
    GetTargetWeek(week, days, dayOffset);
    for (int c = 1; c <= g_store.g_classCount; ++c) {
        for (int d = 1; d <= days; ++d) {
            const int day = dayOffset + d;
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
                // State 0 is also a score, so the piece decides whether such a cell is painted; an
                // empty one is left as it is on screen.
                const int state = GetClassCellState(c, day, p);
                if (state != 0 || GetClassCellPiece(c, day, p) != 0) DrawOverviewCell(dc, c, day, p, state);
            }
        }
    }
}

void DrawOverviewCell(IDrawContext* dc, int classRow, int day, int period, int state) {
    const auto& s = g_settings;
    if (!dc || classRow < 1 || classRow > g_store.g_classCount || period < 1 || period > s.g_periodsPerDay) return;
    // The week a day belongs to: the second week of the variable mode is drawn over the first.
    int days = 0, dayOffset = 0;
    // With g_week1Days 5, day 7 is in the second week; an offset of 5 makes it relative day 2, in
    // the column of day 2.
    const bool secondWeek = s.g_timetableMode == TT_MODE_VARIABLE && day > s.g_week1Days;
    GetTargetWeek(secondWeek ? 1 : 0, days, dayOffset);
    const int relativeDay = day - dayOffset;
    if (relativeDay < 1 || relativeDay > days) return;

    int width = 0, height = 0;
    CellSize(days, width, height);
    const auto& m = g_overviewMap;
    const int x = m.left + ((relativeDay - 1) * (s.g_periodsPerDay + 1) + period - 1) * width + width / 2;
    const int y = m.top + (classRow - 1) * height + height / 2;
    dc->FillSolidRect(DrawRect{x, y, x + width, y + height}, OverviewCellColor(state));
}
