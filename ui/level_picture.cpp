#include "ui/level_picture.h"

#include "data/state.h"

std::vector<COLORREF> LevelPicture(int edition) {
    constexpr int n = kLevelPictureSize;
    std::vector<COLORREF> pixels(std::size_t(n * n), kPictureTransparent);
    auto put = [&](int x, int y, COLORREF c) {
        if (x >= 0 && x < n && y >= 0 && y < n) pixels[std::size_t(y * n + x)] = c;
    };
    const COLORREF ink = RGB(0, 0, 0);
    const COLORREF paper = RGB(255, 255, 255);
    // A timetable sheet with a folded corner: the senior-high sheet ruled in blue, the junior-high
    // one in green.
    const COLORREF rule = edition == EDITION_JUNIOR_HIGH ? RGB(0, 128, 0) : RGB(0, 0, 192);
    const int left = 5, top = 3, right = 26, bottom = 28, fold = 6;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (x > right - fold + (y - top)) continue;   // the folded corner
            const bool edge = x == left || y == top || y == bottom || x == right;
            put(x, y, edge ? ink : paper);
        }
    for (int k = 0; k <= fold; ++k) {
        put(right - fold + k, top + k, ink);              // the fold's diagonal
        put(right - fold, top + k, ink);                  // the fold's sides
        put(right - fold + k, top + fold, ink);
    }
    // The grid of the sheet: a header row and column, then cells.
    for (int y = top + 9; y < bottom; y += 4)
        for (int x = left + 2; x < right - 1; ++x) put(x, y, rule);
    for (int x = left + 6; x < right - 1; x += 5)
        for (int y = top + 9; y < bottom - 1; ++y) put(x, y, rule);
    for (int x = left + 2; x < right - fold - 1; ++x) put(x, top + 4, ink);   // the title line
    return pixels;
}

void DrawTransparentPicture(IDrawContext& dc, int x, int y, const std::vector<COLORREF>& pixels, int w, int h,
                            COLORREF transparent) {
    if (int(pixels.size()) < w * h) return;
    for (int row = 0; row < h; ++row) {
        // Runs of one colour go down as one fill.
        int col = 0;
        while (col < w) {
            const COLORREF c = pixels[std::size_t(row * w + col)];
            int end = col + 1;
            while (end < w && pixels[std::size_t(row * w + end)] == c) ++end;
            if (c != transparent) dc.FillSolidRect({x + col, y + row, x + end, y + row + 1}, c);
            col = end;
        }
    }
}
