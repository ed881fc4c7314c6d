// The default display layouts of the timetable views.
#include "data/host/display_layout.h"

#include <gtest/gtest.h>

namespace {
// A layout with every key set to something no preset writes.
DisplayLayoutRec Filled() {
    DisplayLayoutRec r;
    // 77 works as a marker only while it differs from what the presets write, such as pat 11 to 23
    // or mm 8. A key added to the record belongs here too, or a preset overwriting it could go
    // unnoticed.
    r.pat = r.mm = r.mc = r.ml = r.ksu = r.kno1 = r.kno2 = r.kno3 = 77;
    r.gouc = r.gout = r.gour = r.xx = r.yy = r.xsu = r.ysu = r.xds = r.yds = 77;
    r.hou = r.ty = r.flgl = r.flgt = r.flgc = r.flgr = r.flgs = r.prn = r.mch = r.mcf = 77;
    r.sx = r.sy = r.dx = r.dy = 77;
    r.kei1 = r.kei2 = r.kei3 = r.kei4 = r.kei5 = r.kei6 = r.kei7 = r.kei8 = r.kei9 = 77;
    return r;
}

TEST(InitGridLayoutPreset, WritesTheDefaultsOfEachTypeAndKeepsTheOtherKeys) {
    struct Case {
        int type, pat, kno2, kno3;
    };
    // The tens digit of pat changes from 1 to 2 at type 3, while its units digit, kno2 and kno3
    // repeat every three types: type 1 expects 12, 2, 4 and type 4 expects 22, 2, 4.
    const Case cases[] = {{0, 11, 3, 4}, {1, 12, 2, 4}, {2, 13, 2, 3}, {3, 21, 3, 4}, {4, 22, 2, 4}, {5, 23, 2, 3}};
    for (const Case& c : cases) {
        DisplayLayoutRec r = Filled();
        InitGridLayoutPreset(c.type, r);
        // Starting from the same fill leaves 77 in the keys not assigned below, so the comparison
        // can catch a stray write as well as a wrong default.
        DisplayLayoutRec expected = Filled();
        expected.pat = c.pat;
        expected.mm = 8;
        expected.mc = 8;
        expected.ml = 1;
        expected.ksu = 2;
        expected.kno1 = 1;
        expected.kno2 = c.kno2;
        expected.kno3 = c.kno3;
        expected.gouc = expected.gout = expected.gour = 1;
        expected.hou = expected.ty = 1;
        expected.flgl = expected.flgt = expected.flgc = expected.flgr = 0;
        expected.mcf = expected.sx = expected.sy = 0;
        expected.kei1 = expected.kei2 = expected.kei3 = expected.kei4 = expected.kei5 = 1;
        expected.kei6 = expected.kei7 = expected.kei8 = expected.kei9 = 1;
        EXPECT_EQ(r, expected) << "type " << c.type;
        // Untouched: visible cells, pages, gaps, the student form, print options, header size, print start.
        EXPECT_EQ(r.xx, 77);
        EXPECT_EQ(r.flgs, 77);
        EXPECT_EQ(r.prn, 77);
        EXPECT_EQ(r.mch, 77);
        EXPECT_EQ(r.dx, 77);
    }
}

TEST(InitGridLayoutPreset, AnUnknownTypeKeepsThePatternAndTheLineItems) {
    DisplayLayoutRec r = Filled();
    InitGridLayoutPreset(6, r);
    EXPECT_EQ(r.pat, 77);
    EXPECT_EQ(r.kno2, 77);
    EXPECT_EQ(r.kno3, 77);
    EXPECT_EQ(r.mm, 8);
    EXPECT_EQ(r.kno1, 1);
    EXPECT_EQ(r.kei9, 1);
    // The record is not refilled, so mm, kno1 and kei9 already hold defaults from the call with 6;
    // only a key still at 77, such as pat, can show what -1 does.
    InitGridLayoutPreset(-1, r);
    EXPECT_EQ(r.pat, 77);
}
}  // namespace
