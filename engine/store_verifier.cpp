/*
 * Cross-checks the timetable grids held in memory and describes each disagreement in a line of
 * text. The class cells serve as the reference: the first pass tests them against the school slots
 * and against the other classes of the same piece, and the later passes recompute from them what
 * the teacher cells, room cells, remaining counts and creation counters should hold. The passes
 * append to one shared list and carry on after a problem, so a single wrong class cell can be
 * reported by several of them. Rows, days, periods and pieces count from 1, weeks from 0.
 */
#include "engine/store_verifier.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_counters.h"

namespace {
bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidTeacher(int t) { return t >= 1 && t <= g_store.g_teacherCount; }
bool ValidRoom(int r) { return r >= 1 && r <= g_store.g_roomCount; }
// Does no range check of its own, so a number read from a cell has to pass ValidHeadPiece first.
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
// The range test comes first because Piece would otherwise index outside the table. Continuation
// rows are refused: a cell has to name the first row of its piece.
bool ValidHeadPiece(int piece) {
    return piece >= 1 && piece <= g_store.g_pieceCount && !IsPieceContRow(Piece(piece));
}
// Only the first five characters of the code are compared. Rooms left out here keep a tally of 0
// in CheckStaffCells, so their cells are expected to have count 0 and show no piece.
bool CountsRoom(int r) { return ValidRoom(r) && std::memcmp(g_store.g_rooms[std::size_t(r - 1)].code, "R9999", 5) != 0; }

std::string Slot(const char* what, int row, int day, int period) {
    return std::string(what) + " " + std::to_string(row) + " day " + std::to_string(day) + " period " +
           std::to_string(period) + ": ";
}

// Collects the class rows of a piece. The entry that comes with result 0 is still kept before the
// walk ends. Rows are not range-checked here, so callers must test one before using it as a grid
// row.
std::vector<int> ShareClasses(int piece) {
    std::vector<int> classes;
    int c = 0;
    for (int n = 1;; ++n) {
        const int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        classes.push_back(c);
        if (r == 0) break;
    }
    return classes;
}

// The weeks whose remaining counts and counters the placement primitives keep.
std::vector<int> KeptWeeks() {
    return g_settings.g_timetableMode == TT_MODE_VARIABLE ? std::vector<int>{0, 1} : std::vector<int>{0};
}

// With g_week1Days at 6, day 8 belongs to week 1 in the variable mode but to neither week in the
// fixed mode, where second-week cells therefore never count as further placements.
bool DayInWeek(int day, int week) {
    const auto& s = g_settings;
    switch (s.g_timetableMode) {
    case TT_MODE_FIXED: return week == 0 && day <= s.g_week1Days;
    case TT_MODE_VARIABLE: return week == 0 ? day <= s.g_week1Days : day > s.g_week1Days;
    default: return week == 0;
    }
}

// Units of week w of a piece as the weekly counts take them: 0 for a piece that is not counted.
int CountedUnits(int piece, int week, int& block) {
    const PieceRec& p = Piece(piece);
    int units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    bool counted = p.errorBits == 0;
    // One row with an error, head or continuation, takes the whole piece out of the count. The
    // walk ends at the first row that is not a continuation.
    for (int r = piece + 1; counted && r <= g_store.g_pieceCount && IsPieceContRow(Piece(r)); ++r)
        counted = Piece(r).errorBits == 0;
    // The block length has already been handed back at this point and may be below 1 even though
    // the result is 0, so the caller guards its divisions.
    if (!counted || block < 1 || p.lessonIndex < 1 || p.classIndex < 1) return 0;
    return week == 0 ? units1 : units2;
}

void CheckClassCells(std::vector<std::string>& problems) {
    const auto& s = g_settings;
    for (int c = 1; c <= g_store.g_classCount; ++c) {
        for (int d = 1; d <= s.g_cycleDays; ++d) {
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                const int piece = GetClassCellPiece(c, d, p);
                const int state = GetClassCellState(c, d, p);
                const bool unusable = GetSchoolSlotState(d, p) == CELL_UNUSABLE;
                // Tested in both directions: an unusable slot must be marked in every class, and
                // no class may carry the mark elsewhere.
                if ((state == CELL_UNUSABLE) != unusable)
                    problems.push_back(Slot("class", c, d, p) + "state " + std::to_string(state) +
                                       (unusable ? " where the school does not use the slot" : " is unusable, the school slot is not"));
                if (state == CELL_FIXED && piece <= 0) problems.push_back(Slot("class", c, d, p) + "fixed but empty");
                if (piece == 0) continue;
                if (!ValidHeadPiece(piece)) {
                    problems.push_back(Slot("class", c, d, p) + "holds " + std::to_string(piece) + ", no piece");
                    // The share lookup below needs a real head piece, so the cell's remaining
                    // checks are skipped.
                    continue;
                }
                const std::vector<int> shares = ShareClasses(piece);
                if (std::find(shares.begin(), shares.end(), c) == shares.end())
                    problems.push_back(Slot("class", c, d, p) + "piece " + std::to_string(piece) + " is not of this class");
                // All classes of a piece must hold it in the same slot. The problem is filed under
                // the class that lacks it, once for each class cell that does hold it.
                for (int other : shares)
                    if (ValidClass(other) && GetClassCellPiece(other, d, p) != piece)
                        problems.push_back(Slot("class", other, d, p) + "misses piece " + std::to_string(piece) +
                                           " that its class " + std::to_string(c) + " holds");
            }
        }
    }
}

void CheckStaffCells(std::vector<std::string>& problems) {
    const auto& s = g_settings;
    const auto& d = g_store;
    // One entry more than there are rows, so that row numbers index directly; entry 0 stays
    // unused.
    std::vector<int> teacherCount(std::size_t(d.g_teacherCount + 1)), roomCount(std::size_t(d.g_roomCount + 1));
    std::vector<int> pieces;
    for (int day = 1; day <= s.g_cycleDays; ++day) {
        for (int p = 1; p <= s.g_periodsPerDay; ++p) {
            std::fill(teacherCount.begin(), teacherCount.end(), 0);
            std::fill(roomCount.begin(), roomCount.end(), 0);
            pieces.clear();
            for (int c = 1; c <= d.g_classCount; ++c) {
                const int piece = GetClassCellPiece(c, day, p);
                // A piece shared by classes 1 and 2 stands in two class cells but occupies its
                // teacher once, so each piece is listed once per slot.
                if (ValidHeadPiece(piece) && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
                    pieces.push_back(piece);
            }
            auto names = [&](int piece, bool teacher, int row) {
                int value = 0;
                for (int n = 1; (teacher ? GetPieceTeacher(n, piece, value) : GetPieceRoom(n, piece, value)) >= 0; ++n)
                    if (value == row) return true;
                return false;
            };
            for (int piece : pieces) {
                int t = 0, r = 0;
                for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
                    if (ValidTeacher(t)) ++teacherCount[std::size_t(t)];
                for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n)
                    if (CountsRoom(r)) ++roomCount[std::size_t(r)];
            }
            for (int t = 1; t <= d.g_teacherCount; ++t) {
                const int count = GetTeacherCellCount(t, day, p), shown = GetTeacherCellPiece(t, day, p);
                if (count != teacherCount[std::size_t(t)])
                    problems.push_back(Slot("teacher", t, day, p) + "count " + std::to_string(count) + ", pieces " +
                                       std::to_string(teacherCount[std::size_t(t)]));
                // Judged by the stored count, not the tally, so a wrong count and a wrong piece
                // are reported separately. With count 0 nothing may be shown; otherwise the piece
                // must name this teacher and stand in the slot. When two pieces share the teacher,
                // either one is accepted.
                if (count == 0 ? shown != 0 : !(ValidHeadPiece(shown) && names(shown, true, t) &&
                                                std::find(pieces.begin(), pieces.end(), shown) != pieces.end()))
                    problems.push_back(Slot("teacher", t, day, p) + "shows piece " + std::to_string(shown));
            }
            for (int r = 1; r <= d.g_roomCount; ++r) {
                const int count = GetRoomCellCount(r, day, p), shown = GetRoomCellPiece(r, day, p);
                if (count != roomCount[std::size_t(r)])
                    problems.push_back(Slot("room", r, day, p) + "count " + std::to_string(count) + ", pieces " +
                                       std::to_string(roomCount[std::size_t(r)]));
                if (count == 0 ? shown != 0 : !(ValidHeadPiece(shown) && names(shown, false, r) &&
                                                std::find(pieces.begin(), pieces.end(), shown) != pieces.end()))
                    problems.push_back(Slot("room", r, day, p) + "shows piece " + std::to_string(shown));
            }
        }
    }
}

void CheckRemainingAndCounters(std::vector<std::string>& problems) {
    const auto& s = g_settings;
    const auto& d = g_store;
    // [group][column][week] as counted from the class cells.
    CreationCounters expected{};
    for (int week : KeptWeeks()) {
        for (int piece = 1; piece <= d.g_pieceCount; ++piece) {
            if (IsPieceContRow(Piece(piece))) continue;
            int block = 0;
            const int units = CountedUnits(piece, week, block);
            // Cells are counted in this one class only, as the other shares repeat the same
            // lessons; CheckClassCells compares those.
            const int head = Piece(piece).classIndex;
            int placedCells = 0;
            for (int day = 1; ValidClass(head) && day <= s.g_cycleDays; ++day)
                if (DayInWeek(day, week))
                    for (int p = 1; p <= s.g_periodsPerDay; ++p) placedCells += GetClassCellPiece(head, day, p) == piece;
            const int remaining = g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(week)];
            // Remaining counts are in blocks, not units: 4 units in blocks of 2 make 2 blocks, so
            // with 2 cells placed the remaining count must be 1.
            const int blocks = block > 0 ? units / block : 0;
            if (block > 0 && placedCells % block != 0)
                problems.push_back("piece " + std::to_string(piece) + " week " + std::to_string(week + 1) + ": " +
                                   std::to_string(placedCells) + " cells are no whole blocks");
            const int placed = block > 0 ? placedCells / block : placedCells;
            if (placed + remaining != blocks)
                problems.push_back("piece " + std::to_string(piece) + " week " + std::to_string(week + 1) + ": placed " +
                                   std::to_string(placed) + " + remaining " + std::to_string(remaining) + " != " +
                                   std::to_string(blocks) + " blocks");
            // Column 0 starts with the units of every class of a counted piece.
            const int group = CounterGroupOfPiece(piece);
            // A piece of 4 units shared by 2 classes adds 8 here. Once both classes hold one block
            // of 2, the loop below moves 4 of them to the columns of the cell states and leaves 4
            // unplaced.
            expected[std::size_t(group)][COUNTER_UNPLACED][std::size_t(week)] += units * int(ShareClasses(piece).size());
        }
    }
    for (int c = 1; c <= d.g_classCount; ++c) {
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            for (int p = 1; p <= s.g_periodsPerDay; ++p) {
                const int piece = GetClassCellPiece(c, day, p);
                if (!ValidHeadPiece(piece)) continue;
                const int week = CounterWeekOfDay(day);
                // Passes over the second-week cells of the fixed mode, which DayInWeek gives to no
                // week.
                if (!DayInWeek(day, week)) continue;
                auto& group = expected[std::size_t(CounterGroupOfPiece(piece))];
                --group[COUNTER_UNPLACED][std::size_t(week)];
                ++group[std::size_t(CounterColumnOfState(GetClassCellState(c, day, p)))][std::size_t(week)];
            }
        }
    }
    const auto& counters = g_pieceState.g_creationCounters;
    // Compared only after both loops above, since column 0 is final only when each placed cell has
    // been taken off. Column 5 is not checked.
    for (int week : KeptWeeks())
        for (std::size_t group = 0; group < 2; ++group)
            for (std::size_t column = 0; column <= 4; ++column)
                if (counters[group][column][std::size_t(week)] != expected[group][column][std::size_t(week)])
                    problems.push_back("counter group " + std::to_string(group) + " column " + std::to_string(column) +
                                       " week " + std::to_string(week + 1) + ": " +
                                       std::to_string(counters[group][column][std::size_t(week)]) + ", cells " +
                                       std::to_string(expected[group][column][std::size_t(week)]));
}
}  // namespace

// An empty result means that none of the three passes found a disagreement.
std::vector<std::string> VerifyStore() {
    std::vector<std::string> problems;
    CheckClassCells(problems);
    CheckStaffCells(problems);
    CheckRemainingAndCounters(problems);
    return problems;
}
