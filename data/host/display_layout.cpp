#include "data/host/display_layout.h"

void InitGridLayoutPreset(int type, DisplayLayoutRec& layout) {
    static constexpr std::int32_t kPattern[] = {11, 12, 13, 21, 22, 23};
    // The second and third line of a cell: for a class the teacher and the room, for a teacher the
    // class and the room, for a room the class and the teacher.
    static constexpr std::int32_t kSecondItem[] = {3, 2, 2, 3, 2, 2};
    static constexpr std::int32_t kThirdItem[] = {4, 4, 3, 4, 4, 3};
    const bool known = type >= 0 && type < 6;
    if (known) layout.pat = kPattern[type];
    layout.mm = 8;
    layout.mc = 8;
    layout.ml = 1;
    layout.ksu = 2;
    layout.kno1 = 1;
    if (known) {
        layout.kno2 = kSecondItem[type];
        layout.kno3 = kThirdItem[type];
    }
    layout.gouc = 1;
    layout.gout = 1;
    layout.gour = 1;
    layout.hou = 1;
    layout.ty = 1;
    layout.flgl = 0;
    layout.flgt = 0;
    layout.flgc = 0;
    layout.flgr = 0;
    layout.mcf = 0;
    layout.sx = 0;
    layout.sy = 0;
    layout.kei1 = layout.kei2 = layout.kei3 = layout.kei4 = layout.kei5 = 1;
    layout.kei6 = layout.kei7 = layout.kei8 = layout.kei9 = 1;
}
