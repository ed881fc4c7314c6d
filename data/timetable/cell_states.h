#pragma once
// The states of a cell of the timetable store (data/timetable/grids.h), apart so that the code below
// the grids (the piece table's rows, data/timetable/store_pieces.h) knows them too.

// Cell states (CellState). A state below CELL_BLOCKING_LIMIT blocks placement. A slot code of a
// family comes in three levels: the family's value set by the entity's own grid (class, teacher or
// room), one less set by the grade or school-duty grid, two less set by the school-wide grid.
enum CellState : int {
    CELL_FREE = 0,  // 0 and above: free, or the score of the piece in a class cell
    CELL_FIXED = -1,         // a fixed piece (確定): later passes do not move it
    CELL_UNDESIRABLE = -5,   // △
    CELL_FORBIDDEN = -9,     // ×
    SLOT_HR = -20,           // Ｈ．Ｒ．
    SLOT_MORAL = -30,        // 道徳
    SLOT_CLUB = -40,         // 全参ｸﾗﾌﾞ
    SLOT_ASSEMBLY = -50,     // 集会
    SLOT_INTEGRATED = -60,   // 総合
    SLOT_ELECTIVE = -70,     // 選択
    SLOT_DISCRETIONARY = -75,  // 裁量
    CELL_UNUSABLE = -90,     // a slot the school does not use; copied into every class cell
};
inline constexpr int CELL_BLOCKING_LIMIT = -8;
