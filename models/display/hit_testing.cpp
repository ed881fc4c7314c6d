/*
 * Finds the cell of a drawn sheet or grid that lies under a window point. Each public test turns
 * the layout and the drawing metrics into a Body, and Hit does the range check and the division on
 * it. Nothing is kept between calls, so a point is matched correctly only with the metrics, origin
 * and layout of the last drawing.
 */
#include "models/display/hit_testing.h"

namespace {
// Half the gap of ml characters before a column, so that in the one-entity grid the edge between
// two days falls in the middle of the gap. With charW 7 it is 3 pixels for ml 1 and 7 for ml 2;
// other values of ml add nothing.
int Pad(const DisplayLayoutRec& layout, float charW) {
    if (layout.ml == 1) return int(charW / 2);
    if (layout.ml == 2) return int(charW);
    return 0;
}

// The body of a sheet or grid and its cells, in window pixels.
struct Body {
    int left;
    int top;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
};

// Sizes and counts are checked first, which also keeps the divisions from dividing by zero. The
// range test must precede them too: integer division rounds towards zero, so a point just left of
// the body would otherwise count as column 1. With left 100 and cells 20 wide, x 120 gives column
// 2. column and row are written only on a hit.
int Hit(const Body& b, int x, int y, int& column, int& row) {
    if (b.cellWidth <= 0 || b.cellHeight <= 0 || b.columns <= 0 || b.rows <= 0) return HIT_OUTSIDE;
    if (x < b.left || x >= b.left + b.cellWidth * b.columns) return HIT_OUTSIDE;
    if (y < b.top || y >= b.top + b.cellHeight * b.rows) return HIT_OUTSIDE;
    column = (x - b.left) / b.cellWidth + 1;
    row = (y - b.top) / b.cellHeight + 1;
    return HIT_INSIDE;
}

int CellWidth(const DisplayLayoutRec& layout, float charW) { return int(charW * float(layout.ml + layout.mm)); }
// Each text line takes one pixel more than lineH: lineH 12 and ksu 2 give 26.
int CellHeight(const DisplayLayoutRec& layout, float lineH) { return int((lineH + 1) * float(layout.ksu)); }
}  // namespace

int HitTestAllTable(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                    int& column, int& row) {
    const Body body{left + int(charW * float(layout.ml + layout.mch)) + Pad(layout, charW),
                    top + int(2 * (lineH + 1)),
                    CellWidth(layout, charW),
                    CellHeight(layout, lineH),
                    layout.xx,
                    layout.yy};
    return Hit(body, x, y, column, row);
}

int HitTestAllTableVertical(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                            int& column, int& row) {
    // Here yy counts the columns and xx the rows, the reverse of the horizontal sheet.
    const Body body{left + int(charW * float(2 * layout.ml + 4)) + Pad(layout, charW),
                    top + int((lineH + 1) * float(layout.mch)),
                    CellWidth(layout, charW),
                    CellHeight(layout, lineH),
                    layout.yy,
                    layout.xx};
    return Hit(body, x, y, column, row);
}

int HitTestEntityGrid(const DisplayLayoutRec& layout, float charW, float lineH, int left, int top, int x, int y,
                      int& column, int& row) {
    const Body body{left + int(charW * float(layout.ml + 4)) + Pad(layout, charW),
                    top + int(lineH + 1),
                    CellWidth(layout, charW),
                    CellHeight(layout, lineH),
                    layout.xx,
                    layout.yy};
    // Locals keep the caller's column and row untouched on a miss. With sx 2, the first visible
    // column is returned as 3.
    int c = 0, r = 0;
    if (Hit(body, x, y, c, r) != HIT_INSIDE) return HIT_OUTSIDE;
    column = c + layout.sx;
    row = r + layout.sy;
    return HIT_INSIDE;
}
