#pragma once
// The grid layout of a display or print view of the timetable (the keys of the print-layout files),
// and the default layouts of the timetable views.
#include <cstdint>

struct DisplayLayoutRec {
    std::int32_t pat = 0;    // 11-14 all classes/teachers/rooms/students, 21-24 one of them
    std::int32_t mm = 0;     // cell width in half-width characters
    std::int32_t mc = 0;     // name column width in half-width characters
    std::int32_t ml = 0;     // ruled line width in half-width characters: 0, 1 or 2
    std::int32_t ksu = 0;    // text lines per cell: 1 to 3
    std::int32_t kno1 = 0;   // item on cell line 1, 2, 3: 0 none, 1 subject, 2 class, 3 teacher, 4 room
    std::int32_t kno2 = 0;
    std::int32_t kno3 = 0;
    std::int32_t gouc = 0;   // joint-lesson form of class, teacher and room texts
    std::int32_t gout = 0;
    std::int32_t gour = 0;
    std::int32_t xx = 0;     // columns and rows of cells shown
    std::int32_t yy = 0;
    std::int32_t xsu = 0;    // per page across and down
    std::int32_t ysu = 0;
    std::int32_t xds = 0;    // gaps between grids across and down, millimetres
    std::int32_t yds = 0;
    std::int32_t hou = 0;    // header form of the vertical all-entity table
    std::int32_t ty = 0;     // 1 horizontal, 2 vertical
    std::int32_t flgl = 0;   // name forms of subject, teacher, class, room and student texts
    std::int32_t flgt = 0;
    std::int32_t flgc = 0;
    std::int32_t flgr = 0;
    std::int32_t flgs = 0;
    std::int32_t prn = 0;    // print option bits
    std::int32_t mch = 0;    // size of the entity header
    std::int32_t mcf = 0;    // header items of teacher tables
    std::int32_t sx = 0;     // scroll origin: first column and first row shown
    std::int32_t sy = 0;
    std::int32_t dx = 0;     // first day and row a print starts from
    std::int32_t dy = 0;
    std::int8_t kei1 = 0;    // styles of the nine kinds of ruled line
    std::int8_t kei2 = 0;
    std::int8_t kei3 = 0;
    std::int8_t kei4 = 0;
    std::int8_t kei5 = 0;
    std::int8_t kei6 = 0;
    std::int8_t kei7 = 0;
    std::int8_t kei8 = 0;
    std::int8_t kei9 = 0;
    bool operator==(const DisplayLayoutRec&) const = default;
};

// Kinds of default layout.
enum GridLayoutPresetType : int {
    LAYOUT_ALL_CLASSES = 0,
    LAYOUT_ALL_TEACHERS = 1,
    LAYOUT_ALL_ROOMS = 2,
    LAYOUT_ONE_CLASS = 3,
    LAYOUT_ONE_TEACHER = 4,
    LAYOUT_ONE_ROOM = 5,
};

// Writes the default layout of a timetable view of the type (0 to 5) into the record: pattern, cell
// and name widths, two lines per cell with the subject first, the joint forms, horizontal layout,
// full names, the scroll origin at the start and thin lines everywhere. The other keys are left
// as they are; another type leaves the pattern and the items of lines 2 and 3 too.
void InitGridLayoutPreset(int type, DisplayLayoutRec& layout);
