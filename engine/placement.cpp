#include "engine/placement.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "data/host/message_service.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/week_shape.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"
#include "engine/creation_counters.h"

PlacementState g_placement;

namespace {
StateResetter resetter([] { g_placement = PlacementState{}; });

TakenPieceStartFunction g_takenPieceStart = nullptr;

constexpr int kErasedState = 99;

bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidTeacher(int t) { return t >= 1 && t <= g_store.g_teacherCount; }
bool ValidRoom(int r) { return r >= 1 && r <= g_store.g_roomCount; }
bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
bool ValidHeadPiece(int piece) { return ValidPiece(piece) && !IsPieceContRow(Piece(piece)); }
bool ValidDay(int day) { return day >= 1 && day <= g_settings.g_cycleDays; }
int Periods() { return g_settings.g_periodsPerDay; }

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block;
}

int& Remaining(int piece, int week) { return g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(week)]; }

// Calls f(class) for every share of the piece whose class is valid.
template <typename F>
void ForEachShareClass(int piece, F f) {
    int c = 0;
    for (int n = 1;; ++n) {
        const int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        if (ValidClass(c)) f(c);
        if (r == 0) break;
    }
}

int FirstShareClass(int piece) {
    int c = 0;
    GetPieceClass(1, piece, c);
    return c;
}

int ShareCount(int piece) {
    int shares = 0;
    ForEachShareClass(piece, [&](int) { ++shares; });
    return shares;
}

int StaffRowCount(int piece) {
    int rows = 0, t = 0;
    while (GetPieceTeacher(rows + 1, piece, t) >= 0) ++rows;
    return rows;
}

bool IsPartTime(int teacher) {
    return (g_store.g_teachers[std::size_t(teacher - 1)].flags & TEACHER_FLAG_PART_TIME) != 0;
}

// Part-time teachers must have their lessons of a day in one run: after a piece whose block covers
// period..last was written, the cells of the teacher's pieces that day get the gap bit set or
// cleared and are scored again.
void RescorePartTimeDay(int teacher, int day, int period, int last) {
    auto& g = g_grid;
    const int periods = g_settings.g_periodsPerDay;
    auto inWindow = [&](int i) { return i >= period && i <= last; };

    bool gap = false;
    bool busyBefore = false, freeAfterBusy = false;
    for (int i = 1; i <= periods; ++i) {
        bool busy = GetTeacherCellCount(teacher, day, i) > 0 || inWindow(i);
        if (busy) {
            if (freeAfterBusy) gap = true;
            busyBefore = true;
        } else if (busyBefore) {
            freeAfterBusy = true;
        }
    }

    for (int i = 1; i <= periods; ++i) {
        int shown = GetTeacherCellPiece(teacher, day, i);
        if (shown <= 0) continue;
        int count = inWindow(i) ? 2 : GetTeacherCellCount(teacher, day, i);
        int c = 0;
        for (int n = 1;; ++n) {
            int r = GetPieceClass(n, shown, c);
            if (r < 0) break;
            std::size_t cell = ValidClass(c) ? GridCellIndex(g.g_classCellState, c, day, i) : 0;
            if (cell && cell < g.g_classCellFlags.size() && cell < g.g_classGrid.size()) {
                int state = g.g_classCellState[cell];
                if (state != CELL_FIXED && state != CELL_UNUSABLE) {
                    int cellPiece = g.g_classGrid[cell];
                    int& mask = g.g_classCellFlags[cell];
                    if (count > 0 && cellPiece >= 0)
                        mask = gap ? (mask | COND_PARTTIME_GAP) : (mask & ~COND_PARTTIME_GAP);
                    const int score = ScoreCellFlags(mask, cellPiece, day, i);
                    if (cellPiece > 0) MoveCellCounter(cellPiece, day, state, score);
                    g.g_classCellState[cell] = score;
                }
            }
            if (r == 0) break;
        }
    }
}

// The linked week-2 cell of period j (from 0) of a block, taken from the link of its first period,
// so that the writers, the erasers and the evaluation agree on one set of cells.
bool LinkedBlockCell(int day, int period, int j, int& day2, int& period2) {
    if (GetLinkedCell(day, period, day2, period2) != 0) return false;
    period2 += j;
    return period2 <= Periods();
}

// The linked block of a block of length block, when there is one; -1 when its end lies past the day.
int LinkedBlock(int day, int period, int block, bool& linked) {
    int day2 = 0, period2 = 0;
    linked = GetLinkedCell(day, period, day2, period2) == 0;
    return linked && period2 + block - 1 > Periods() ? -1 : 0;
}

void Repaint(IDrawContext* dc, IClassCellView* view, int redraw, int c, int day, int period, int state) {
    if (redraw == 1) {
        if (dc) DrawOverviewCell(dc, c, day, period, state);
    } else if (redraw == 2 && view) {
        view->RedrawClassCellIfVisible(c, day, period, state, dc);
    }
}

void ReportTakenStart(IDrawContext* dc, int period) {
    if (g_takenPieceStart) g_takenPieceStart(dc, period);
}

// Empties a class cell: piece 0, state 0 (-90 where the school does not use the slot), mask 0.
void EmptyClassCell(int c, int day, int period) {
    ClearClassCell(c, day, period, 0, 0);
    SetClassCellFlags(c, day, period, 0);
}

// 0 when WriteCells can write the piece there: something is left to place that week, the state
// is a score or fixed, the block fits the day and neither its class cells nor its linked cells
// hold anything.
int CheckWritable(int piece, int day, int period, int state) {
    if (!ValidHeadPiece(piece) || !ValidDay(day) || GetWeeklyPieceCount(piece, day) < 1) return -1;
    if (state < CELL_FIXED) return -1;
    const int block = BlockLength(piece);
    if (block < 1 || period < 1 || period + block - 1 > Periods()) return -1;
    bool linked = false;
    if (LinkedBlock(day, period, block, linked) != 0) return -1;
    bool free = true;
    int shares = 0;
    ForEachShareClass(piece, [&](int c) {
        ++shares;
        for (int j = 0; j < block; ++j) {
            int day2 = 0, period2 = 0;
            if (GetClassCellPiece(c, day, period + j) != 0) free = false;
            if (linked && LinkedBlockCell(day, period, j, day2, period2) && GetClassCellPiece(c, day2, period2) != 0)
                free = false;
        }
    });
    return free && shares > 0 ? 0 : -1;
}

int WriteCells(IDrawContext* dc, int piece, int day, int period, int state, int redraw, IClassCellView* view) {
    if (CheckWritable(piece, day, period, state) != 0) return -1;
    g_placement.g_timetableModified = 1;
    const int week = CounterWeekOfDay(day);
    const int group = CounterGroupOfPiece(piece);
    const int block = BlockLength(piece);
    auto& counters = CountersOfPiece(piece);

    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < block; ++j) {
            const int p = period + j;
            const int maskMode = j == 0 ? 0 : 1;
            SetClassCell(c, day, p, piece, state, maskMode);
            int day2 = 0, period2 = 0;
            if (LinkedBlockCell(day, period, j, day2, period2)) SetClassCell(c, day2, period2, piece, state, maskMode);
            int& unplaced = counters[COUNTER_UNPLACED][std::size_t(week)];
            if (group == COUNTER_GROUP_NORMAL || unplaced > 0) --unplaced;
            // The cell is counted by the state it holds (an unusable cell keeps -90).
            const int stored = GetClassCellState(c, day, p);
            ++counters[std::size_t(CounterColumnOfState(stored))][std::size_t(week)];
            Repaint(dc, view, redraw, c, day, p, stored);
        }
    });

    int t = 0, r = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        GetPieceRoom(n, piece, r);
        for (int j = 0; j < block; ++j) {
            int day2 = 0, period2 = 0;
            const bool linked = LinkedBlockCell(day, period, j, day2, period2);
            if (ValidTeacher(t)) {
                AddTeacherCellPiece(t, day, period + j, piece);
                if (linked) AddTeacherCellPiece(t, day2, period2, piece);
            }
            if (ValidRoom(r)) {
                AddRoomCellPiece(r, day, period + j, piece);
                if (linked) AddRoomCellPiece(r, day2, period2, piece);
            }
        }
    }
    --Remaining(piece, week);
    return 0;
}

int EraseCells(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view, bool reportTakenStart) {
    if (!ValidHeadPiece(piece) || !ValidDay(day) || period < 1 || period > Periods()) return -1;
    const int block = std::max(1, BlockLength(piece));
    const int week = CounterWeekOfDay(day);
    auto& counters = CountersOfPiece(piece);
    const int first = FirstShareClass(piece);
    int day2 = 0, period2 = 0;

    // A piece of kind 1 fills one cell of one class with one teacher and one room.
    if (Piece(piece).kind == PIECE_KIND_SINGLE && block == 1 && ShareCount(piece) == 1 && StaffRowCount(piece) <= 1) {
        if (!ValidClass(first) || GetClassCellPiece(first, day, period) != piece) return -1;
        g_placement.g_timetableModified = 1;
        ++Remaining(piece, week);
        Repaint(dc, view, redraw, first, day, period, kErasedState);
        int t = 0, r = 0;
        GetPieceTeacher(1, piece, t);
        GetPieceRoom(1, piece, r);
        const int old = ClearClassCell(first, day, period, t, r);
        if (LinkedBlockCell(day, period, 0, day2, period2) && GetClassCellPiece(first, day2, period2) == piece)
            ClearClassCell(first, day2, period2, t, r);
        ++counters[COUNTER_UNPLACED][std::size_t(week)];
        --counters[std::size_t(CounterColumnOfState(old))][std::size_t(week)];
        return old;
    }

    if (reportTakenStart) ReportTakenStart(dc, period);
    int start = period;
    if (period != 1 && block > 1 && ValidClass(first) && GetClassCellPiece(first, day, period - 1) == piece) {
        start = FindPieceBlockStart(first, day, period, piece, block);
        if (reportTakenStart) ReportTakenStart(dc, start);
    }
    const int cells = std::min(block, Periods() - start + 1);

    // Only the cells that hold the piece are emptied, and the teachers and rooms of those slots.
    unsigned held = 0, heldLinked = 0;
    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < cells; ++j) {
            if (GetClassCellPiece(c, day, start + j) == piece) held |= 1u << j;
            if (LinkedBlockCell(day, start, j, day2, period2) && GetClassCellPiece(c, day2, period2) == piece)
                heldLinked |= 1u << j;
        }
    });
    // The block starts where the piece was named; a cell of another piece there erases nothing.
    if (!(held & 1u)) return -1;
    g_placement.g_timetableModified = 1;

    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < cells; ++j) {
            const int p = start + j;
            if (GetClassCellPiece(c, day, p) == piece) {
                const int old = GetClassCellState(c, day, p);
                EmptyClassCell(c, day, p);
                Repaint(dc, view, redraw, c, day, p, kErasedState);
                ++counters[COUNTER_UNPLACED][std::size_t(week)];
                --counters[std::size_t(CounterColumnOfState(old))][std::size_t(week)];
            }
            if (LinkedBlockCell(day, start, j, day2, period2) && GetClassCellPiece(c, day2, period2) == piece)
                EmptyClassCell(c, day2, period2);
        }
    });

    int t = 0, r = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        GetPieceRoom(n, piece, r);
        for (int j = 0; j < cells; ++j) {
            const bool linked = (heldLinked >> j & 1u) && LinkedBlockCell(day, start, j, day2, period2);
            if (held >> j & 1u) {
                RemoveTeacherCellPiece(t, day, start + j);
                RemoveRoomCellPiece(r, day, start + j, piece);
            }
            if (linked) {
                RemoveTeacherCellPiece(t, day2, period2);
                RemoveRoomCellPiece(r, day2, period2, piece);
            }
        }
    }
    ++Remaining(piece, week);
    return 0;
}

int Place(IDrawContext* dc, int piece, int day, int period, int state, int redraw, IClassCellView* view) {
    if (!ValidHeadPiece(piece)) return -1;
    if (Piece(piece).kind <= PIECE_KIND_PAIR_BASE) return WriteCells(dc, piece, day, period, state, redraw, view);

    int partnerPeriod = 0;
    const int partner = FindSplitPartner(piece, period, partnerPeriod);
    if (state == CELL_FIXED) {
        if (partner == 0) return WriteCells(dc, piece, day, period, CELL_FIXED, redraw, view);
        if (CheckWritable(piece, day, period, CELL_FIXED) != 0 ||
            CheckWritable(partner, day, partnerPeriod, CELL_FIXED) != 0)
            return -1;
        WriteCells(dc, piece, day, period, CELL_FIXED, redraw, view);
        if (WriteCells(dc, partner, day, partnerPeriod, CELL_FIXED, redraw, view) != 0) {
            EraseCells(dc, piece, day, period, redraw, view, false);
            return -1;
        }
        return 0;
    }

    // Each half is written with its own evaluation; a half that cannot go there keeps both out.
    const int score = EvaluatePlacement(piece, day, period);
    if (score < 0) return -1;
    if (partner == 0) return WriteCells(dc, piece, day, period, score, redraw, view);
    const int flags = g_conditions.g_violationFlags;
    if (EvaluatePlacement(partner, day, partnerPeriod) < 0) return -1;
    g_conditions.g_violationFlags = flags;
    if (WriteCells(dc, piece, day, period, score, redraw, view) != 0) return -1;
    const int partnerScore = EvaluatePlacement(partner, day, partnerPeriod);
    if (partnerScore < 0 || WriteCells(dc, partner, day, partnerPeriod, partnerScore, redraw, view) != 0) {
        EraseCells(dc, piece, day, period, redraw, view, false);
        return -1;
    }
    return 0;
}

int Remove(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view, bool reportTakenStart) {
    if (!ValidHeadPiece(piece)) return -1;
    if (Piece(piece).kind <= PIECE_KIND_PAIR_BASE) return EraseCells(dc, piece, day, period, redraw, view, reportTakenStart);
    const int first = FirstShareClass(piece);
    const int start = ValidClass(first) ? FindPieceBlockStart(first, day, period, piece, BlockLength(piece)) : period;
    int result = EraseCells(dc, piece, day, start, redraw, view, reportTakenStart);
    if (result < 0) return result;
    int partnerPeriod = 0;
    const int partner = FindSplitPartner(piece, start, partnerPeriod);
    if (partner > 0) result = EraseCells(dc, partner, day, partnerPeriod, redraw, view, reportTakenStart);
    return result;
}

// The class cells of a block that PutPieceCells and RestorePieceCells may write: 0 when the block
// fits the day.
int CheckClassWrite(int piece, int day, int period) {
    if (!ValidHeadPiece(piece) || !ValidDay(day)) return -1;
    const int block = BlockLength(piece);
    if (block < 1 || period < 1 || period + block - 1 > Periods()) return -1;
    bool linked = false;
    return LinkedBlock(day, period, block, linked);
}
}  // namespace

namespace {
// The cells of lessons PutPieceCells could not write since they were last taken.
std::vector<CellWithoutItsLesson> g_lessonsWithoutACell;
StateResetter lessonsWithoutACellResetter([] { g_lessonsWithoutACell.clear(); });

void NoteLessonWithoutACell(const CellWithoutItsLesson& cell) {
    const auto same = [&cell](const CellWithoutItsLesson& c) {
        return c.classRow == cell.classRow && c.day == cell.day && c.period == cell.period && c.piece == cell.piece;
    };
    if (std::none_of(g_lessonsWithoutACell.begin(), g_lessonsWithoutACell.end(), same)) g_lessonsWithoutACell.push_back(cell);
}
}  // namespace

std::vector<CellWithoutItsLesson> TakeLessonsWithoutACell() { return std::exchange(g_lessonsWithoutACell, {}); }

void ForgetLessonsWithoutACell() { g_lessonsWithoutACell.clear(); }

void SetTakenPieceStartFunction(TakenPieceStartFunction report) { g_takenPieceStart = report; }

int GetLinkedCell(int day, int period, int& day2, int& period2) {
    const auto& s = g_settings;
    day2 = period2 = 0;
    if (s.g_timetableMode != TT_MODE_FIXED || day < 1 || day > s.g_week1Days || period < 1 || period > Periods())
        return -1;
    int d = 0, p = 0;
    if (day == 6) {
        const int link = std::size_t(period) < s.g_saturdayLinks.size() ? s.g_saturdayLinks[std::size_t(period)] : 0;
        if (link < 1) return -1;
        d = link / 10;
        p = link % 10;
    } else {
        // Week 2 repeats week 1 day by day after the days of week 1.
        d = day + s.g_week1Days;
        p = period;
    }
    if (d <= s.g_week1Days || d > s.g_cycleDays || p < 1 || p > Periods()) return -1;
    day2 = d;
    period2 = p;
    return 0;
}

int FindSplitPartner(int piece, int period, int& partnerPeriod) {
    partnerPeriod = 0;
    if (!ValidHeadPiece(piece)) return 0;
    const int kind = Piece(piece).kind;
    if (kind <= PIECE_KIND_PAIR_BASE) return 0;
    const bool oddHalf = kind % 2 == 1;
    const int partnerKind = oddHalf ? kind + 1 : kind - 1;
    for (int q = 1; q <= g_store.g_pieceCount; ++q) {
        if (q == piece || IsPieceContRow(Piece(q)) || Piece(q).kind != partnerKind) continue;
        // The odd half comes first and the even half directly after it.
        partnerPeriod = oddHalf ? period + BlockLength(piece) : period - BlockLength(q);
        return q;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {
// Where the block of a piece starting at (day, period) lies: its length and, on a Saturday linked
// to week 2, the linked cell of its first period.
struct BlockPlace {
    int block = 0;
    bool linked = false;
    int day2 = 0, period2 = 0;
};

// False when the piece is no head piece, the cell lies outside the week, or the block (or its
// linked copy) runs past the last period.
bool FitBlock(int piece, int day, int period, BlockPlace& place) {
    if (!ValidHeadPiece(piece) || !ValidDay(day) || period < 1 || period > Periods()) return false;
    place.block = BlockLength(piece);
    if (place.block < 1 || period + place.block - 1 > Periods()) return false;
    place.linked = GetLinkedCell(day, period, place.day2, place.period2) == 0;
    return !place.linked || place.period2 + place.block - 1 <= Periods();
}

// The score of the cell and, on a linked Saturday, of its week-2 cell: the larger of the two, -1
// when either refuses; the violation flags of both are kept.
int ScoreWithLinkedCell(int piece, int day, int period, const BlockPlace& place, int mode, int allowUnusable) {
    const int score = ComputeViolations(piece, day, period, mode, allowUnusable);
    if (score < 0 || !place.linked) return score;
    // The linked cells of a Saturday are unusable in the school grid by design; any other blocking
    // state there refuses the placement.
    const int flags = g_conditions.g_violationFlags;
    const int linkedScore = ComputeViolations(piece, place.day2, place.period2, mode, 1);
    g_conditions.g_violationFlags |= flags;
    return linkedScore < 0 ? -1 : std::max(score, linkedScore);
}
}  // namespace

int EvaluatePlacement(int piece, int day, int period) {
    g_conditions.g_violationFlags = 0;
    BlockPlace place;
    if (!FitBlock(piece, day, period, place) || GetWeeklyPieceCount(piece, day) <= 0) return -1;
    const int block = place.block, day2 = place.day2, period2 = place.period2;
    const bool linked = place.linked;

    bool free = true;
    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < block; ++j) {
            if (GetClassCellPiece(c, day, period + j) != 0) free = false;
            if (linked && GetClassCellPiece(c, day2, period2 + j) != 0) free = false;
        }
    });
    if (!free) return -1;
    // A block on Saturday must map onto consecutive periods of one week-2 day.
    for (int j = 1; linked && j < block; ++j) {
        int nextDay = 0, nextPeriod = 0;
        if (GetLinkedCell(day, period + j, nextDay, nextPeriod) != 0 || nextDay != day2 || nextPeriod != period2 + j)
            return -1;
    }
    return ScoreWithLinkedCell(piece, day, period, place, PLACED_MODE_NEW, 0);
}

int EvaluatePlacedPiece(int piece, int day, int period, int allowUnusable) {
    g_conditions.g_violationFlags = 0;
    BlockPlace place;
    if (!FitBlock(piece, day, period, place)) return -1;
    const int block = place.block, day2 = place.day2, period2 = place.period2;
    const bool linked = place.linked;

    bool free = true;
    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < block; ++j) {
            if (GetClassCellPiece(c, day, period + j) > 0) free = false;
            const int other = linked ? GetClassCellPiece(c, day2, period2 + j) : 0;
            if (other > 0 && other != piece) free = false;
        }
    });
    if (!free) return -1;
    return ScoreWithLinkedCell(piece, day, period, place, PLACED_MODE_PLACED, allowUnusable);
}

// ---------------------------------------------------------------------------------------------
// Writers and erasers

int SetClassCell(int c, int day, int period, int piece, int state, int maskMode) {
    auto& g = g_grid;
    if (!ValidClass(c)) return -1;
    std::size_t cell = GridCellIndex(g.g_classGrid, c, day, period);
    if (!cell || cell >= g.g_classCellState.size() || cell >= g.g_classCellFlags.size()) return -1;
    g.g_classGrid[cell] = piece;
    if (g.g_classCellState[cell] != CELL_UNUSABLE) g.g_classCellState[cell] = state;
    int& mask = g.g_classCellFlags[cell];
    if (maskMode == -1 || maskMode == 0 || maskMode == 1) mask = g_conditions.g_violationFlags;
    else mask |= g_conditions.g_violationFlags;

    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    // The busy window is the whole block of the written piece, wherever in it this cell lies.
    const int start = FindPieceBlockStart(c, day, period, piece, block);
    int teacher = 0;
    for (int n = 1; GetPieceTeacher(n, piece, teacher) >= 0; ++n)
        if (ValidTeacher(teacher) && IsPartTime(teacher)) RescorePartTimeDay(teacher, day, start, start + block - 1);
    return 0;
}

int PlacePiece(IDrawContext* dc, int piece, int day, int period, int state, int redraw) {
    return Place(dc, piece, day, period, state, redraw, nullptr);
}

int PlacePieceInView(IDrawContext* dc, int piece, int day, int period, int state, int redraw, IClassCellView* view) {
    return Place(dc, piece, day, period, state, redraw, view);
}

int RemovePiece(IDrawContext* dc, int piece, int day, int period, int redraw) {
    return Remove(dc, piece, day, period, redraw, nullptr, true);
}

int RemovePieceInView(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view) {
    return Remove(dc, piece, day, period, redraw, view, false);
}

int WritePieceCells(IDrawContext* dc, int piece, int day, int period, int state, int redraw) {
    return WriteCells(dc, piece, day, period, state, redraw, nullptr);
}

int WritePieceCellsInView(IDrawContext* dc, int piece, int day, int period, int state, int redraw,
                          IClassCellView* view) {
    return WriteCells(dc, piece, day, period, state, redraw, view);
}

int ErasePieceCells(IDrawContext* dc, int piece, int day, int period, int redraw) {
    return EraseCells(dc, piece, day, period, redraw, nullptr, true);
}

int ErasePieceCellsInView(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view) {
    return EraseCells(dc, piece, day, period, redraw, view, false);
}

int PutPieceCells(int piece, int day, int period, int state) {
    if (CheckClassWrite(piece, day, period) != 0) return -1;
    g_placement.g_timetableModified = 1;
    // A cell state below -1 would be read as a slot code; the rebuild that follows scores the piece.
    if (state < CELL_FIXED) state = 0;
    const int block = BlockLength(piece);
    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < block; ++j) {
            if (const int held = GetClassCellPiece(c, day, period + j); held != 0) {
                // Another piece of the load holds the cell: this lesson's cells from here on are not
                // in the store, and the rebuild that follows says so.
                if (held != piece)
                    for (int k = j; k < block; ++k) NoteLessonWithoutACell({c, day, period + k, piece});
                break;
            }
            SetClassCell(c, day, period + j, piece, state, j == 0 ? 0 : 1);
            int day2 = 0, period2 = 0;
            if (LinkedBlockCell(day, period, j, day2, period2) && GetClassCellPiece(c, day2, period2) == 0)
                SetClassCell(c, day2, period2, piece, state, j == 0 ? 0 : 1);
        }
    });
    return 0;
}

int RestorePieceCells(int piece, int day, int period, int state) {
    if (CheckClassWrite(piece, day, period) != 0) return -1;
    if (state < CELL_FIXED) state = 0;
    const int block = BlockLength(piece);
    const std::size_t week = std::size_t(CounterWeekOfDay(day));
    auto& counters = CountersOfPiece(piece);
    // The cells of the piece hold nothing, the piece itself or the mark of a re-evaluation.
    auto writable = [&](int value) { return value == 0 || value == -1 || value == piece; };
    ForEachShareClass(piece, [&](int c) {
        for (int j = 0; j < block; ++j) {
            const int maskMode = j == 0 ? 0 : 1;
            if (writable(GetClassCellPiece(c, day, period + j))) {
                SetClassCell(c, day, period + j, piece, state, maskMode);
                ++counters[std::size_t(CounterColumnOfState(GetClassCellState(c, day, period + j)))][week];
            }
            int day2 = 0, period2 = 0;
            if (LinkedBlockCell(day, period, j, day2, period2) && writable(GetClassCellPiece(c, day2, period2)))
                SetClassCell(c, day2, period2, piece, state, maskMode);
        }
    });
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Conflicts

namespace {
// The tests every cell found for a conflict passes before it is reported.
int TestConflictCell(int c, int day, int period, int requireKind1, int& classRow, int& conflictDay,
                     int& conflictPeriod) {
    if (IsCellMarked(c, day, period)) return -1;
    if (GetClassCellState(c, day, period) < 0) return -2;
    const int found = GetClassCellPiece(c, day, period);
    if (requireKind1 == 1 && (!ValidPiece(found) || Piece(found).kind != PIECE_KIND_SINGLE)) return -3;
    classRow = c;
    conflictDay = day;
    conflictPeriod = period;
    return 0;
}

int HeadClassOf(int piece) { return ValidPiece(piece) ? Piece(piece).classIndex : 0; }

bool IsUntestedTeacher(int t) {
    const char* code = g_store.g_teachers[std::size_t(t - 1)].code;
    return std::string_view(code, 5) == "T9999" || std::string_view(code, 5) == "T9998";
}

// How many pieces a teacher takes at once: a teacher group as many as its consecutive limit.
int TeacherCapacity(int t) {
    const TeacherRec& rec = g_store.g_teachers[std::size_t(t - 1)];
    return std::string_view(rec.code, 3) == "TGP" ? rec.consecutiveLimit : 1;
}

// A teacher of the piece that is busy to its capacity at the slot.
bool TeacherIsFull(int t, int day, int period) {
    return ValidTeacher(t) && !IsUntestedTeacher(t) && GetTeacherCellPiece(t, day, period) > 0 &&
           GetTeacherCellCount(t, day, period) >= TeacherCapacity(t);
}

const LessonRec* LessonOfPiece(int piece) {
    if (!ValidHeadPiece(piece) || IsSpecialSubjectPiece(Piece(piece))) return nullptr;
    const int lesson = Piece(piece).lessonIndex;
    return lesson >= 1 && lesson <= g_store.g_lessonCount ? &g_store.g_lessons[std::size_t(lesson - 1)] : nullptr;
}
}  // namespace

int FindConflictCell(int piece, int condition, int teacher, [[maybe_unused]] int room, int day, int period,
                     int requireKind1, int& classRow, int& conflictDay, int& conflictPeriod) {
    auto test = [&](int c, int d, int p) {
        return TestConflictCell(c, d, p, requireKind1, classRow, conflictDay, conflictPeriod);
    };
    switch (condition) {
    case 0: return 0;
    case 1: {  // teacher double booking: the piece of the first full teacher of the piece
        int t = 0;
        for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
            if (TeacherIsFull(t, day, period))
                return test(HeadClassOf(GetTeacherCellPiece(t, day, period)), day, period);
        return -1;
    }
    case 4: {  // consecutive periods: the teacher's piece just before, else just after
        if (!ValidTeacher(teacher)) return -4;
        int kept = -4;
        if (period > 1) {
            const int before = GetTeacherCellPiece(teacher, day, period - 1);
            if (before > 0) {
                const int c = HeadClassOf(before);
                if (c < 1) return -4;
                kept = test(c, day, period - 1);
                if (kept == 0) return 0;
            }
        }
        if (period < Periods()) {
            const int after = GetTeacherCellPiece(teacher, day, period + 1);
            const int c = after > 0 ? HeadClassOf(after) : 0;
            if (c < 1) return kept;
            return test(c, day, period + 1);
        }
        return kept;
    }
    case 5: {  // periods per day: the first other period of the day with a movable piece of the teacher
        if (!ValidTeacher(teacher)) return -1;
        for (int p = 1; p <= Periods(); ++p) {
            if (p == period) continue;
            const int shown = GetTeacherCellPiece(teacher, day, p);
            const int c = shown > 0 ? HeadClassOf(shown) : 0;
            if (ValidClass(c) && test(c, day, p) == 0) return 0;
        }
        return -1;
    }
    case 6: {  // room capacity: the piece shown in the first room of the piece that holds one
        int r = 0;
        for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n) {
            const int shown = ValidRoom(r) ? GetRoomCellPiece(r, day, period) : 0;
            if (shown > 0) return test(HeadClassOf(shown), day, period);
        }
        return -1;
    }
    case 8: {  // the same piece that day
        const int c = HeadClassOf(piece);
        const int p = FindPieceInDay(c, day, piece);
        return p > 0 ? test(c, day, p) : -4;
    }
    case 9:
    case 10: {  // the same subject name or subject area that day
        const LessonRec* lesson = LessonOfPiece(piece);
        const int c = HeadClassOf(piece);
        if (!lesson || !ValidClass(c)) return -4;
        for (int p = 1; p <= Periods(); ++p) {
            if (p == period) continue;
            const int other = GetClassCellPiece(c, day, p);
            if (!ValidHeadPiece(other) || IsSpecialSubjectPiece(Piece(other))) continue;
            const LessonRec* otherLesson = LessonOfPiece(other);
            if (!otherLesson) {
                if (condition == 9) ShowMessage("ERROR!", "", MB_OK | MB_ICONERROR | MB_TASKMODAL);
                continue;
            }
            const bool same = condition == 9
                                  ? std::memcmp(otherLesson->subjectCode, lesson->subjectCode, CODE_LEN) == 0
                                  : std::memcmp(otherLesson->subjectAreaCode, lesson->subjectAreaCode, CODE_LEN) == 0;
            if (same) return test(c, day, p);
        }
        return -4;
    }
    default: return -4;
    }
}

int ResolveConflicts(IDrawContext* dc, int piece, int day, int period, int block, int execute, int& removed) {
    // Conditions that moving another piece away cannot cure.
    constexpr int kUnresolvable = COND_TEACHER_FORBIDDEN | COND_TEACHER_UNDESIRABLE | COND_TEACHER_CONSECUTIVE |
                                  COND_TEACHER_DAILY | COND_ROOM_FORBIDDEN | COND_DOUBLE_ACROSS_BREAK |
                                  COND_SUBJECT_ATTRIBUTE | COND_INTER_SUBJECT;
    const int flags = g_conditions.g_violationFlags;
    if (!ValidHeadPiece(piece) || (flags & kUnresolvable)) return -1;
    const int requireKind1 = Piece(piece).kind == PIECE_KIND_SINGLE ? 1 : 0;
    int result = -4;
    bool failed = false;
    // A handled condition clears the "nothing handled" result, never an earlier failure.
    auto handled = [&] {
        if (!failed) result = 0;
    };
    auto resolve = [&](int condition, int teacher, int room, int p) {
        int c = 0, d = 0, q = 0;
        const int found = FindConflictCell(piece, condition, teacher, room, day, p, requireKind1, c, d, q);
        if (found != 0) {
            result = found;
            failed = true;
        } else if (execute == 1) {
            RemovePiece(dc, GetClassCellPiece(c, d, q), d, q, 1);
            removed = 1;
        }
    };
    if (flags & COND_TEACHER_DOUBLE) {
        handled();
        int t = 0, r = 0;
        for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
            GetPieceRoom(n, piece, r);
            for (int k = 0; k < block; ++k)
                if (TeacherIsFull(t, day, period + k)) resolve(1, t, r, period + k);
        }
    }
    if (flags & COND_ROOM_CAPACITY) {
        handled();
        int t = 0, r = 0;
        for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n) {
            GetPieceTeacher(n, piece, t);
            if (!ValidRoom(r)) continue;
            const int capacity = g_store.g_rooms[std::size_t(r - 1)].simultaneousLessons;
            for (int k = 0; k < block; ++k)
                if (GetRoomCellCount(r, day, period + k) >= capacity) resolve(6, t, r, period + k);
        }
    }
    const struct {
        int bit, condition;
    } sameDay[] = {{COND_SAME_PIECE_DAY, 8}, {COND_SAME_SUBJECT_DAY, 9}, {COND_SAME_AREA_DAY, 10}};
    for (const auto& rule : sameDay) {
        if (!(flags & rule.bit)) continue;
        handled();
        resolve(rule.condition, 0, 0, period);
    }
    return result;
}
