/*
 * Maps a cell state, a day and a piece to the column, week and group of the creation counters.
 * MoveCellCounter combines the three when a placed cell is scored again: it takes one from the old
 * column and adds one to the new, so the total of that group and week stays the same.
 */
#include "engine/creation_counters.h"

#include "data/files/condition_file.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"

namespace {
constexpr int kColumnConsidered = 2;
constexpr int kColumnAbsolute = 3;
constexpr int kColumnFixed = 4;
constexpr int kColumnClean = 1;

bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
}  // namespace

int CounterColumnOfState(int state) {
    // The fixed state is negative as well, so it has to be tested before the line that counts
    // negative states as ×.
    if (state == CELL_FIXED) return kColumnFixed;
    if (state < 0) return kColumnAbsolute;
    if (state < g_rules.g_consideredThreshold) return kColumnClean;
    return state < g_rules.g_absoluteThreshold ? kColumnConsidered : kColumnAbsolute;
}

int CounterWeekOfDay(int day) {
    const auto& s = g_settings;
    const bool twoWeeks = s.g_timetableMode == TT_MODE_FIXED || s.g_timetableMode == TT_MODE_VARIABLE;
    return twoWeeks && day > s.g_week1Days ? 1 : 0;
}

int CounterGroupOfPiece(int piece) {
    return ValidPiece(piece) && Piece(piece).kind == PIECE_KIND_SINGLE ? COUNTER_GROUP_NORMAL : COUNTER_GROUP_SPECIAL;
}

void MoveCellCounter(int piece, int day, int oldState, int newState) {
    if (!ValidPiece(piece) || oldState == newState) return;
    // The writers count the week-1 cell of the fixed mode, not its linked week-2 copy.
    if (g_settings.g_timetableMode == TT_MODE_FIXED && day > g_settings.g_week1Days) return;
    const int oldColumn = CounterColumnOfState(oldState), newColumn = CounterColumnOfState(newState);
    // A score can change without leaving its column: with thresholds 5 and 25, going from 7 to 12
    // stays △ and moves nothing.
    if (oldColumn == newColumn) return;
    auto& counters = CountersOfPiece(piece);
    const std::size_t week = std::size_t(CounterWeekOfDay(day));
    --counters[std::size_t(oldColumn)][week];
    ++counters[std::size_t(newColumn)][week];
}

CreationCounters::value_type& CountersOfPiece(int piece) {
    return g_pieceState.g_creationCounters[std::size_t(CounterGroupOfPiece(piece))];
}
