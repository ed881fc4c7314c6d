// The three hit tests at their edges: a point on the left or top edge of the body is inside, one on
// its right or bottom edge outside, and every inside point maps to a cell from 1.
#include <gtest/gtest.h>

#include <vector>

#include "models/display/hit_testing.h"

namespace {

struct HitCase {
    int ml, x, y;
    int result, column, row;
};

DisplayLayoutRec Sheet(int ml) {
    DisplayLayoutRec layout{};
    layout.ml = ml;
    layout.mm = 8;
    layout.mch = 8;
    layout.ksu = 3;
    layout.xx = 6;
    layout.yy = 5;
    return layout;
}

// Characters of 8 x 16 on the screen (cells 17 pixels a line); the sheet drawn at (16, 16).
int Hit(int (*test)(const DisplayLayoutRec&, float, float, int, int, int, int, int&, int&),
        const DisplayLayoutRec& layout, int x, int y, int& column, int& row) {
    return test(layout, 8.0f, 16.0f, 16, 16, x, y, column, row);
}

void Check(int (*test)(const DisplayLayoutRec&, float, float, int, int, int, int, int&, int&),
           const DisplayLayoutRec& base, const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases) {
        DisplayLayoutRec layout = base;
        layout.ml = c.ml;
        int column = -7, row = -7;
        EXPECT_EQ(Hit(test, layout, c.x, c.y, column, row), c.result) << "ml " << c.ml << " at " << c.x << "," << c.y;
        EXPECT_EQ(column, c.result == HIT_INSIDE ? c.column : -7) << c.x << "," << c.y;
        EXPECT_EQ(row, c.result == HIT_INSIDE ? c.row : -7) << c.x << "," << c.y;
    }
}

// Horizontal: body from 16 + 8 (ml + 8) + pad, 50; cells 8 (ml + 8) by 51.
TEST(HitTesting, AllEntitySheet) {
    Check(HitTestAllTable, Sheet(2),
          {{2, 104, 50, HIT_INSIDE, 1, 1},  {2, 103, 50, HIT_OUTSIDE, 0, 0},  // the name column
           {2, 104, 49, HIT_OUTSIDE, 0, 0},                                   // the header lines
           {2, 183, 100, HIT_INSIDE, 1, 1}, {2, 184, 100, HIT_INSIDE, 2, 1},  // a boundary is the right cell's
           {2, 583, 304, HIT_INSIDE, 6, 5}, {2, 584, 100, HIT_OUTSIDE, 0, 0}, {2, 200, 305, HIT_OUTSIDE, 0, 0},
           {1, 92, 50, HIT_INSIDE, 1, 1},   {1, 91, 50, HIT_OUTSIDE, 0, 0},   // ml 1: 16 + 72 + 4
           {0, 80, 50, HIT_INSIDE, 1, 1},   {0, 79, 50, HIT_OUTSIDE, 0, 0}}); // ml 0: three characters less
}

// Vertical: body from 16 + 8 (2 ml + 4) + pad, 16 + 17 mch; yy entity columns, xx slot rows.
TEST(HitTesting, VerticalSheet) {
    DisplayLayoutRec layout = Sheet(2);
    layout.mch = 2;
    layout.xx = 4;
    layout.yy = 3;
    Check(HitTestAllTableVertical, layout,
          {{2, 88, 50, HIT_INSIDE, 1, 1},  {2, 87, 50, HIT_OUTSIDE, 0, 0}, {2, 88, 49, HIT_OUTSIDE, 0, 0},
           {2, 327, 253, HIT_INSIDE, 3, 4}, {2, 328, 100, HIT_OUTSIDE, 0, 0}, {2, 100, 254, HIT_OUTSIDE, 0, 0},
           {0, 48, 50, HIT_INSIDE, 1, 1},  {0, 47, 50, HIT_OUTSIDE, 0, 0}});  // ml 0: five characters less
}

// One-entity grid: body from 16 + 8 (ml + 4) + pad, 33; the scroll origin is added.
TEST(HitTesting, EntityGridAddsTheScrollOrigin) {
    DisplayLayoutRec layout = Sheet(1);
    layout.xx = 3;
    layout.yy = 4;
    layout.ksu = 2;
    layout.sx = 2;
    layout.sy = 1;
    Check(HitTestEntityGrid, layout,
          {{1, 60, 33, HIT_INSIDE, 3, 2},  {1, 59, 33, HIT_OUTSIDE, 0, 0}, {1, 60, 32, HIT_OUTSIDE, 0, 0},
           {1, 275, 168, HIT_INSIDE, 5, 5}, {1, 276, 100, HIT_OUTSIDE, 0, 0}, {1, 100, 169, HIT_OUTSIDE, 0, 0}});
}

TEST(HitTesting, NothingIsHitInASheetWithoutColumnsOrRows) {
    DisplayLayoutRec layout = Sheet(2);
    int column = 0, row = 0;
    layout.xx = 0;
    EXPECT_EQ(HitTestAllTable(layout, 8, 16, 16, 16, 110, 60, column, row), HIT_OUTSIDE);
    layout.xx = 6;
    layout.yy = 0;
    EXPECT_EQ(HitTestAllTable(layout, 8, 16, 16, 16, 110, 60, column, row), HIT_OUTSIDE);
    EXPECT_EQ(HitTestEntityGrid(layout, 8, 16, 16, 16, 80, 40, column, row), HIT_OUTSIDE);
}

TEST(HitTesting, TheAllEntityResultDoesNotDependOnTheScrollOrigin) {
    DisplayLayoutRec layout = Sheet(2);
    int column = 0, row = 0;
    layout.sx = 9;
    layout.sy = 4;
    ASSERT_EQ(HitTestAllTable(layout, 8, 16, 16, 16, 190, 110, column, row), HIT_INSIDE);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);
}

}  // namespace
