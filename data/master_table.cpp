#include "data/master_table.h"

#include "data/state.h"
#include "data/tables.h"

namespace {
// Element of the first cell of row r: grids are indexed by SlotIndex, element 0 is no cell.
long long RowStart(int row, int cells) { return static_cast<long long>(row - 1) * cells + 1; }

bool RowInside(const std::vector<int>& grid, int row, int cells) {
    return row >= 1 && cells > 0 && RowStart(row, cells) + cells <= static_cast<long long>(grid.size());
}
}  // namespace

int GridRowCells() { return g_settings.g_cycleDays * g_settings.g_periodsPerDay; }

GridList GridsOwnedBy(char kind) {
    auto& g = g_grid;
    switch (kind) {
    case CODE_KIND_CLASS: return {&g.g_classGrid, &g.g_classCellState, &g.g_classCellFlags};
    case CODE_KIND_GRADE: return {&g.g_gradeSlotState};
    case CODE_KIND_MEETING: return {&g.g_meetingSlotState};
    case CODE_KIND_TEACHER: return {&g.g_teacherGrid, &g.g_teacherCellCount, &g.g_teacherCellState};
    case CODE_KIND_ROOM: return {&g.g_roomGrid, &g.g_roomCellCount, &g.g_roomCellState};
    default: return {};
    }
}

void ClearGridRows(const GridList& grids, int row) {
    const int cells = GridRowCells();
    for (auto* grid : grids) {
        if (!RowInside(*grid, row, cells)) continue;
        auto first = grid->begin() + RowStart(row, cells);
        std::fill(first, first + cells, 0);
    }
}

void SwapGridRows(const GridList& grids, int a, int b) {
    const int cells = GridRowCells();
    if (a == b) return;
    for (auto* grid : grids) {
        if (!RowInside(*grid, a, cells) || !RowInside(*grid, b, cells)) continue;
        std::swap_ranges(grid->begin() + RowStart(a, cells), grid->begin() + RowStart(a, cells) + cells,
                         grid->begin() + RowStart(b, cells));
    }
}

void MoveGridRowsUp(const GridList& grids, int row, int lastRow) {
    const int cells = GridRowCells();
    if (row < 1 || lastRow < row) return;
    for (auto* grid : grids) {
        if (!RowInside(*grid, lastRow, cells)) continue;
        auto to = grid->begin() + RowStart(row, cells);
        auto from = grid->begin() + RowStart(row + 1, cells);
        auto end = grid->begin() + RowStart(lastRow, cells) + cells;
        std::copy(from, end, to);
        std::fill(end - cells, end, 0);
    }
}
