#include "models/creation/creation_commands.h"

#include <algorithm>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_fixing.h"
#include "engine/creation_host.h"
#include "engine/creation_run.h"
#include "engine/exchange.h"
#include "engine/placement.h"
#include "engine/rebuild.h"

CreationScreenState g_creationScreen;

namespace {

StateResetter resetter([] { g_creationScreen = CreationScreenState{}; });

// The engine's counter column of each column the screen shows.
constexpr int kEngineColumn[kCounterColumnsShown] = {0, 4, 1, 2, 3, 5};

// Calls f(classRow, day, period) for every class cell of the days of the week choice.
template <class F>
void ForEachCellOfChoice(int choice, F f) {
    int first = 1, last = 0;
    WeekChoiceDays(choice, first, last);
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = first; day <= last; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) f(c, day, p);
}

int OccupiedCells(int choice) {
    int cells = 0;
    ForEachCellOfChoice(choice, [&](int c, int day, int p) {
        if (GetClassCellPiece(c, day, p) > 0) ++cells;
    });
    return cells;
}

}  // namespace

ShownCounters CountersShown() {
    const int w = CounterWeekShown();
    const auto& counters = g_pieceState.g_creationCounters;
    ShownCounters shown{};
    for (int row = 0; row < kCounterRowsShown; ++row)
        for (int column = 0; column < kCounterColumnsShown; ++column)
            shown[std::size_t(row)][std::size_t(column)] =
                counters[std::size_t(row)][std::size_t(kEngineColumn[column])][std::size_t(w)];
    return shown;
}

void WeekChoiceDays(int choice, int& firstDay, int& lastDay) {
    const auto& s = g_settings;
    firstDay = 1;
    lastDay = s.g_cycleDays;
    if (s.g_timetableMode != TT_MODE_VARIABLE || choice == WEEK_CHOICE_BOTH) return;
    if (choice == WEEK_CHOICE_SECOND) {
        firstDay = s.g_week1Days + 1;
        lastDay = std::min(s.g_week1Days + 5, s.g_cycleDays);
    } else {
        lastDay = std::min(s.g_week1Days, s.g_cycleDays);
    }
}

int InitialisePieces(IDrawContext* dc, int choice, int action) {
    const int before = OccupiedCells(choice);
    if (action == INITIALISE_ALL) {
        // The grids number the weeks as the choice does: 2 clears every day.
        ClearTimetableWeek(choice);
        if (choice == WEEK_CHOICE_BOTH) {
            ComputePieceWeeklyCounts(0);
            ComputePieceWeeklyCounts(1);
        } else {
            ComputePieceWeeklyCounts(choice);
        }
        // The cells were emptied without the placement primitives: the working timetable must
        // still be written at the close, or the emptied week comes back at the next reload.
        if (before > 0) g_placement.g_timetableModified = 1;
        return before;
    }
    ForEachCellOfChoice(choice, [&](int c, int day, int p) {
        const int piece = GetClassCellPiece(c, day, p);
        if (piece > 0 && GetClassCellState(c, day, p) >= 0) static_cast<void>(RemovePiece(dc, piece, day, p, 0));
    });
    return before - OccupiedCells(choice);
}

int FixAllPieces(int choice) {
    int fixed = 0;
    ForEachCellOfChoice(choice, [&](int c, int day, int p) {
        if (GetClassCellPiece(c, day, p) <= 0) return;
        const int state = GetClassCellState(c, day, p);
        if (state == CELL_UNUSABLE || state == CELL_FIXED) return;
        SetClassCellState(c, day, p, CELL_FIXED);
        ++fixed;
    });
    // Fixed states written straight into the cells: the counters follow the cells, and the working
    // timetable must be written at the close, or the fixes are lost at the next reload.
    RecountCreationCounters();
    if (fixed > 0) g_placement.g_timetableModified = 1;
    return fixed;
}

int ReleaseAllFixedPieces(IDrawContext* dc, int choice) {
    int released = 0;
    ForEachCellOfChoice(choice, [&](int c, int day, int p) {
        if (GetClassCellPiece(c, day, p) <= 0 || GetClassCellState(c, day, p) != CELL_FIXED) return;
        if (ToggleCellFixed(dc, c, day, p) == 1) ++released;
    });
    return released;
}

int RunAutomaticCreation(CreationHost& host) { return RunCreationOnStore(host); }

int RunOptimisationLoop(CreationHost& host) { return RunOptimisation(host, g_engine.g_targetWeek); }
