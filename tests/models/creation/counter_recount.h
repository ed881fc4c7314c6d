#pragma once
// The creation screen's twelve counters counted again from the class cells and the units still to
// place, apart from the engine's own counting: what the screen must show.
#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_counters.h"
#include "engine/placement.h"
#include "models/creation/creation_commands.h"

// Counter week w (1: the second week of the two-week modes), in the screen's column order.
inline ShownCounters RecountCounters(int w) {
    ShownCounters counts{};
    const auto& s = g_settings;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= s.g_cycleDays; ++day)
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                const int piece = GetClassCellPiece(c, day, p);
                if (piece <= 0 || CounterWeekOfDay(day) != w) continue;
                const int state = GetClassCellState(c, day, p);
                const int column = state == CELL_FIXED                      ? SHOWN_FIXED
                                   : state < 0                              ? SHOWN_ABSOLUTE
                                   : state < g_rules.g_consideredThreshold ? SHOWN_CLEAN
                                   : state < g_rules.g_absoluteThreshold   ? SHOWN_CONSIDERED
                                                                            : SHOWN_ABSOLUTE;
                ++counts[std::size_t(CounterGroupOfPiece(piece))][std::size_t(column)];
            }
    for (int piece = 1; piece <= g_store.g_pieceCount; ++piece) {
        const PieceRec& rec = g_store.g_pieces[std::size_t(piece - 1)];
        if (IsPieceContRow(rec) || rec.errorBits != 0) continue;
        int block = 0, units1 = 0, units2 = 0;
        GetPieceUnits(piece, block, units1, units2);
        counts[std::size_t(CounterGroupOfPiece(piece))][SHOWN_UNPLACED] +=
            g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(w)] * block * rec.shareCount;
    }
    return counts;
}
