/*
 * Drawing and pen selection append entries to one list in call order, while moves, text and
 * background colours and the background mode only change state, of which later entries copy the
 * position, pen and text colour.
 */
#include "data/draw_context.h"

PenSpec RecordingDrawContext::SelectPen(const PenSpec& p) {
    // Putting the returned pen back adds a second "pen" entry.
    PenSpec old = pen;
    pen = p;
    calls.push_back({"pen", {}, p.color, p, {}});
    return old;
}

void RecordingDrawContext::MoveTo(int nx, int ny) {
    x = nx;
    y = ny;
}

void RecordingDrawContext::LineTo(int nx, int ny) {
    // MoveTo(2, 3) then LineTo(9, 3) records {2, 3, 9, 3}, the end point uncut; the next line
    // starts at (9, 3).
    calls.push_back({"line", {x, y, nx, ny}, pen.color, pen, {}});
    x = nx;
    y = ny;
}

void RecordingDrawContext::FillSolidRect(const DrawRect& rect, COLORREF color) {
    calls.push_back({"fill", rect, color, pen, {}});
}

void RecordingDrawContext::FrameRectangle(const DrawRect& rect) { calls.push_back({"frame", rect, pen.color, pen, {}}); }

COLORREF RecordingDrawContext::SetTextColor(COLORREF color) {
    COLORREF old = textColor;
    textColor = color;
    return old;
}

COLORREF RecordingDrawContext::SetBkColor(COLORREF color) {
    COLORREF old = bkColor;
    bkColor = color;
    return old;
}

int RecordingDrawContext::SetBkMode(int mode) {
    int old = bkMode;
    bkMode = mode;
    return old;
}

void RecordingDrawContext::TextOut(int tx, int ty, std::string_view sjis) {
    // The text is not measured, so its rectangle is empty; the bytes are copied because the view
    // may not outlive the call.
    calls.push_back({"text", {tx, ty, tx, ty}, textColor, pen, std::string(sjis)});
}
