#include "data/timetable/store_pieces.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/cell_states.h"

// The piece table's own unit (data/timetable/pieces.h) calls this one, which therefore reads the
// grids as they lie (data/timetable/grids.h): row r of a grid is the cells of its days of the cycle,
// the periods of each day in turn, after the rows before it; element 0 is not a cell.

namespace {
int CellsPerRow() { return std::max(g_settings.g_cycleDays, 0) * std::max(g_settings.g_periodsPerDay, 0); }

// The elements [first, end) of row r of a grid, cut to the grid.
struct RowCells {
    std::size_t first = 0, end = 0;
};
RowCells CellsOfRows(const ZeroedVector<int>& grid, int firstRow, int lastRow) {
    const auto at = [&grid](long long row) {
        return std::size_t(std::clamp<long long>((row - 1) * CellsPerRow() + 1, 1, static_cast<long long>(grid.size())));
    };
    if (firstRow < 1 || lastRow < firstRow) return {};
    return {at(firstRow), at(static_cast<long long>(lastRow) + 1)};
}

// Each cell of rows 1..rows of a grid of pieces names the row it held after row n went; emptied(i)
// runs for each element i that held row n itself.
template <class Emptied>
void FollowInGrid(ZeroedVector<int>& grid, int rows, int n, Emptied emptied) {
    const RowCells cells = CellsOfRows(grid, 1, rows);
    for (std::size_t i = cells.first; i < cells.end; ++i) {
        int& piece = grid[i];
        if (piece < n) continue;
        if (piece == n) {
            piece = 0;
            emptied(i);
        } else {
            --piece;
        }
    }
}

void NothingMore(std::size_t) {}

// A class cell without its piece: no mask, and no score, fixed mark or △ (a slot code stays).
void EmptyCellOfItsPiece(std::size_t i) {
    auto& g = g_grid;
    if (i < g.g_classCellFlags.size()) g.g_classCellFlags[i] = 0;
    if (i < g.g_classCellState.size() && g.g_classCellState[i] >= CELL_BLOCKING_LIMIT) g.g_classCellState[i] = 0;
}

int PieceTableRows() { return std::clamp(g_store.g_pieceCount, 0, static_cast<int>(g_store.g_pieces.size())); }
int ClassTableRows() { return std::clamp(g_store.g_classCount, 0, static_cast<int>(g_store.g_classes.size())); }

bool IsPlaceablePieceRow(int piece) {
    return piece >= 1 && piece <= PieceTableRows() && !IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)].code);
}

// True when piece is a head row whose rows (the head and the continuation rows under it) name the
// class code.
bool PieceNamesClass(int piece, const char* classCode) {
    if (!IsPlaceablePieceRow(piece)) return false;
    for (int row = piece; row <= PieceTableRows(); ++row) {
        const PieceRec& rec = g_store.g_pieces[std::size_t(row - 1)];
        if (row > piece && !IsPieceContRow(rec.code)) break;
        if (std::memcmp(rec.classCode, classCode, CODE_LEN) == 0) return true;
    }
    return false;
}
}  // namespace

void FollowPieceRowRemoval(int n, const PieceRec& removed) {
    auto& g = g_grid;
    const auto& d = g_store;
    if (n < 1) return;
    FollowInGrid(g.g_classGrid, ClassTableRows(), n, EmptyCellOfItsPiece);
    FollowInGrid(g.g_teacherGrid, d.g_teacherCount, n, [&g](std::size_t i) {
        if (i < g.g_teacherCellCount.size() && g.g_teacherCellCount[i] > 0) g.g_teacherCellCount[i] = 0;
    });
    FollowInGrid(g.g_roomGrid, d.g_roomCount, n, [&g](std::size_t i) {
        if (i < g.g_roomCellCount.size()) g.g_roomCellCount[i] = 0;
    });
    FollowInGrid(g.g_classGridCompare, ClassTableRows(), n, NothingMore);
    FollowInGrid(g.g_teacherGridCompare, d.g_teacherCount, n, NothingMore);
    FollowInGrid(g.g_roomGridCompare, d.g_roomCount, n, NothingMore);
    // A class that left a piece shared by several classes is taught it no longer.
    if (IsPieceContRow(removed.code))
        static_cast<void>(EmptyCellsOfPiecesLeftByClass(FindRowByCode(d.g_classes, ClassTableRows(), removed.classCode)));
}

int EmptyCellsOfPiecesLeftByClass(int c) {
    if (c < 1 || c > ClassTableRows()) return 0;
    auto& grid = g_grid.g_classGrid;
    const char* code = g_store.g_classes[std::size_t(c - 1)].code;
    int emptied = 0;
    const RowCells cells = CellsOfRows(grid, c, c);
    for (std::size_t i = cells.first; i < cells.end; ++i) {
        if (grid[i] <= 0 || PieceNamesClass(grid[i], code)) continue;
        grid[i] = 0;
        EmptyCellOfItsPiece(i);
        ++emptied;
    }
    return emptied;
}

std::vector<PlacedPieceCell> PlacedCellsOf(bool (*test)(const PieceRec&)) {
    std::vector<PlacedPieceCell> placed;
    const auto& g = g_grid;
    const auto& d = g_store;
    const int periods = std::max(g_settings.g_periodsPerDay, 1);
    for (int c = 1; c <= ClassTableRows(); ++c) {
        const RowCells cells = CellsOfRows(g.g_classGrid, c, c);
        for (std::size_t i = cells.first; i < cells.end; ++i) {
            const int piece = g.g_classGrid[i];
            if (!IsPlaceablePieceRow(piece) || !test(d.g_pieces[std::size_t(piece - 1)])) continue;
            const int k = int(i - cells.first);
            placed.push_back({std::string(d.g_classes[std::size_t(c - 1)].code, CODE_LEN),
                              std::string(d.g_pieces[std::size_t(piece - 1)].code, CODE_LEN), k / periods + 1,
                              k % periods + 1, i < g.g_classCellState.size() ? g.g_classCellState[i] : 0});
        }
    }
    return placed;
}

int PutPlacedCellsBack(const std::vector<PlacedPieceCell>& cells) {
    auto& g = g_grid;
    const CodeIndex pieces(g_store.g_pieces, PieceTableRows());
    const CodeIndex classes(g_store.g_classes, ClassTableRows());
    const auto& s = g_settings;
    int put = 0;
    for (const PlacedPieceCell& cell : cells) {
        if (cell.classCode.size() != std::size_t(CODE_LEN) || cell.pieceCode.size() != std::size_t(CODE_LEN)) continue;
        if (cell.day < 1 || cell.day > s.g_cycleDays || cell.period < 1 || cell.period > s.g_periodsPerDay) continue;
        const int c = classes.Find(cell.classCode.data());
        const int piece = pieces.Find(cell.pieceCode.data());
        if (c < 1 || !PieceNamesClass(piece, cell.classCode.data())) continue;
        const RowCells row = CellsOfRows(g.g_classGrid, c, c);
        const std::size_t i = row.first + std::size_t((cell.day - 1) * s.g_periodsPerDay + cell.period - 1);
        // A cell taken meanwhile, or closed to pieces since, keeps what it has.
        if (i >= row.end || g.g_classGrid[i] != 0 || i >= g.g_classCellState.size() ||
            g.g_classCellState[i] < CELL_BLOCKING_LIMIT)
            continue;
        g.g_classGrid[i] = piece;
        g.g_classCellState[i] = cell.state;
        ++put;
    }
    return put;
}
