#include "engine/exchange.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/week_shape.h"
#include "engine/conditions.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/rebuild.h"

namespace {

// A chain follows at most this many conflicts.
constexpr int kMaxChainLinks = 10;
// Every search starts from this best; a cost or score sum of 900 or more never wins.
constexpr int kSearchStart = 900;
// The cost of a slot the repair pass cannot use.
constexpr int kImpossibleCost = 999;
// The largest kind that moves: kinds 1 to 8.
constexpr int kLastMovableKind = 8;
// Condition bits that a move to another period of the same day cannot cure.
constexpr int kDayLevelBits = COND_TEACHER_CONSECUTIVE | COND_TEACHER_DAILY | COND_SAME_PIECE_DAY |
                              COND_SAME_SUBJECT_DAY | COND_SAME_AREA_DAY;
// The hard violations the repair pass moves pieces away from.
constexpr int kRepairBits = COND_TEACHER_FORBIDDEN | COND_ROOM_FORBIDDEN | COND_DOUBLE_ACROSS_BREAK;
// Entries of g_conditionLevels read here.
constexpr int kLevelTeacherDouble = 0;
constexpr int kLevelTeacherForbidden = 1;
constexpr int kLevelRoomCapacity = 5;
constexpr int kLevelRoomForbidden = 6;

int Periods() { return g_settings.g_periodsPerDay; }
int Considered() { return g_rules.g_consideredThreshold; }
int Absolute() { return g_rules.g_absoluteThreshold; }
int Level(int entry) { return g_rules.g_conditionLevels[std::size_t(entry)]; }
bool IsAbsoluteLevel(int entry) { return Level(entry) >= Absolute(); }

bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
bool ValidHeadPiece(int piece) { return ValidPiece(piece) && !IsPieceContRow(Piece(piece)); }
bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidTeacher(int t) { return t >= 1 && t <= g_store.g_teacherCount; }
bool ValidRoom(int r) { return r >= 1 && r <= g_store.g_roomCount; }

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block;
}

// The moving unit of a piece: its kind, block, the classes of its two shares and the unit cells
// (bit i for cell i + 1).
struct Unit {
    int piece = 0;
    int kind = 0;
    int block = 0;
    std::array<int, 2> classes{};
    unsigned cells = 0;

    bool Has(int i) const { return (cells >> i & 1u) != 0; }
    int ClassOf(int i) const { return classes[std::size_t(i / 2)]; }
    static int Offset(int i) { return i % 2; }
};

// The unit of a piece that may move here: kinds 1 to 8 whose block (one period for odd kinds, two
// for even ones) and classes (one for kinds 1 to 4, two for 5 to 8) match the kind, so that the
// unit cells are exactly the cells the piece covers.
bool UnitOf(int piece, Unit& unit) {
    if (!ValidHeadPiece(piece)) return false;
    unit = Unit{};
    unit.piece = piece;
    unit.kind = Piece(piece).kind;
    if (unit.kind < PIECE_KIND_SINGLE || unit.kind > kLastMovableKind) return false;
    unit.block = BlockLength(piece);
    const bool twoPeriods = unit.kind % 2 == 0;
    const bool shared = unit.kind > PIECE_KIND_SHARED_OFFSET;
    if (unit.block != (twoPeriods ? 2 : 1)) return false;
    int shares = 0, c = 0;
    for (int n = 1; n <= 3; ++n) {
        const int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        if (n <= 2) unit.classes[std::size_t(n - 1)] = c;
        ++shares;
        if (r == 0) break;
    }
    if (shares != (shared ? 2 : 1) || !ValidClass(unit.classes[0])) return false;
    if (shared && (!ValidClass(unit.classes[1]) || unit.classes[1] == unit.classes[0])) return false;
    unit.cells = shared ? (twoPeriods ? 0xFu : 0x5u) : (twoPeriods ? 0x3u : 0x1u);
    return true;
}

bool IsSharedKind(int kind) { return kind > PIECE_KIND_SHARED_OFFSET && kind <= kLastMovableKind; }

// Whether the mover's kind takes an occupant of the other kind.
bool KindAccepts(int mover, int occupant) {
    if (occupant == mover || occupant == 1 || occupant == 3) return true;
    if (mover == 6 || mover == 8) return true;
    if ((mover == 1 || mover == 2 || mover == 5 || mover == 6) && occupant == mover + 2) return true;
    return (mover == 3 || mover == 4 || mover == 7 || mover == 8) && occupant == mover - 2;
}

// The unit cells an occupant of the kind met in cell i + 1 covers; 0 where that kind may not stand.
unsigned OccupantCover(int kind, int i) {
    switch (kind) {
    case 1:
    case 3: return 1u << i;
    case 2:
    case 4: return i == 0 || i == 2 ? 3u << i : 0u;
    case 5:
    case 7: return i == 0 || i == 1 ? (1u << i) | (1u << (i + 2)) : 0u;
    case 6:
    case 8: return i == 0 ? 0xFu : 0u;
    default: return 0u;
    }
}

// The cells covered by occupant o, met in cell i + 1 of the mover's unit with its block at (day,
// period); 0 when o breaks the occupant rules or one of its cells is fixed.
unsigned CheckOccupant(const Unit& mover, int o, int i, int day, int period, bool refuseSpecial) {
    Unit occupant;
    if (o == mover.piece || !UnitOf(o, occupant)) return 0;
    if (refuseSpecial && IsSpecialSubjectPiece(Piece(o))) return 0;
    if (IsSharedKind(mover.kind) && IsSharedKind(occupant.kind)) {
        const bool same = (occupant.classes[0] == mover.classes[0] && occupant.classes[1] == mover.classes[1]) ||
                          (occupant.classes[0] == mover.classes[1] && occupant.classes[1] == mover.classes[0]);
        if (!same) return 0;
    }
    if (!KindAccepts(mover.kind, occupant.kind)) return 0;
    const unsigned cover = OccupantCover(occupant.kind, i);
    if (cover == 0 || (cover & ~mover.cells) != 0) return 0;
    if ((i == 0 || i == 2) && FindBlockStart(mover.ClassOf(i), day, period) != period) return 0;
    for (int j = 0; j < 4; ++j) {
        if (!(cover >> j & 1u)) continue;
        const int c = mover.ClassOf(j), p = period + Unit::Offset(j);
        if (GetClassCellPiece(c, day, p) != o || GetClassCellState(c, day, p) < 0) return 0;
    }
    return cover;
}

// An occupant of a target: the piece, the unit cell it was met in and the period its block starts.
struct Occupant {
    int piece = 0;
    int cell = 0;
    int start = 0;
};
struct Occupants {
    std::array<Occupant, 4> list{};
    int count = 0;
};

// What stands in the unit's cells with its block at (day, period), in cell order; false when a
// cell is fixed or holds a slot code, or an occupant breaks the occupant rules.
bool ReadTargetOccupants(const Unit& unit, int day, int period, bool refuseSpecial, Occupants& occupants) {
    occupants = Occupants{};
    unsigned settled = 0;
    for (int i = 0; i < 4; ++i) {
        if (!unit.Has(i) || (settled >> i & 1u)) continue;
        const int c = unit.ClassOf(i), p = period + Unit::Offset(i);
        if (GetClassCellState(c, day, p) < 0) return false;
        const int o = GetClassCellPiece(c, day, p);
        if (o == 0) {
            settled |= 1u << i;
            continue;
        }
        const unsigned cover = CheckOccupant(unit, o, i, day, period, refuseSpecial);
        if (cover == 0) return false;
        occupants.list[std::size_t(occupants.count++)] = {o, i, p};
        settled |= cover;
    }
    return true;
}

// Whether every unit cell of the block at (day, period) holds holder (a piece, or 0 for nothing).
bool UnitCellsHold(const Unit& unit, int day, int period, int holder) {
    for (int i = 0; i < 4; ++i)
        if (unit.Has(i) && GetClassCellPiece(unit.ClassOf(i), day, period + Unit::Offset(i)) != holder) return false;
    return true;
}

// A slot of the grid days where a block of the length fits.
bool BlockFits(int day, int period, int block) {
    return day >= 1 && day <= g_settings.g_cycleDays && period >= 1 && period + block - 1 <= Periods();
}

// A piece taken out of its block, with the state and mask of its first cell, so that it can be
// put back exactly as it stood.
struct Taken {
    int piece = 0;
    int day = 0;
    int period = 0;
    int state = 0;
    int mask = 0;
};

int FirstShareClass(int piece) {
    int c = 0;
    GetPieceClass(1, piece, c);
    return c;
}

Taken TakeOut(IDrawContext* dc, int piece, int day, int period, int redraw) {
    const int c = FirstShareClass(piece);
    Taken taken{piece, day, period, GetClassCellState(c, day, period), GetClassCellFlags(c, day, period)};
    RemovePiece(dc, piece, day, period, redraw);
    return taken;
}

void PutBack(IDrawContext* dc, const Taken& taken, int redraw) {
    g_conditions.g_violationFlags = taken.mask;
    PlacePiece(dc, taken.piece, taken.day, taken.period, taken.state, redraw);
}

// Places the piece with the score it gets there; -1 (nothing placed) when it cannot go there. A
// piece is never written with an evaluation of -1, which would fix it.
int PlaceEvaluated(IDrawContext* dc, int piece, int day, int period, int redraw) {
    const int score = EvaluatePlacement(piece, day, period);
    if (score < 0) return -1;
    return PlacePiece(dc, piece, day, period, score, redraw);
}

// Places the piece with its evaluation, or where even that fails as it stood before.
void PlaceBack(IDrawContext* dc, const Taken& taken, int redraw) {
    if (PlaceEvaluated(dc, taken.piece, taken.day, taken.period, redraw) != 0) PutBack(dc, taken, redraw);
}

// The teacher and room of the first staff row: the ones a conflict of the piece is looked up with.
int FirstTeacher(int piece) {
    int t = 0;
    GetPieceTeacher(1, piece, t);
    return t;
}
int FirstRoom(int piece) {
    int r = 0;
    GetPieceRoom(1, piece, r);
    return r;
}

// Moves that the repair pass makes for real: each occupant of the target goes to the source cell
// of the unit cell it stood in, then the piece (out of the grids) goes to the target, each with
// its evaluation. 0; -1 with every move undone (the piece still out).
int MoveIntoTarget(IDrawContext* dc, const Unit& unit, int sourceDay, int sourceStart, int targetDay,
                   int targetPeriod, int redraw) {
    Occupants occupants;
    if (!BlockFits(targetDay, targetPeriod, unit.block) || !BlockFits(sourceDay, sourceStart, unit.block) ||
        !ReadTargetOccupants(unit, targetDay, targetPeriod, true, occupants) ||
        !UnitCellsHold(unit, sourceDay, sourceStart, 0))
        return -1;
    std::array<Taken, 4> taken{};
    int moved = 0;
    bool ok = true;
    for (int k = 0; k < occupants.count && ok; ++k) {
        const Occupant& o = occupants.list[std::size_t(k)];
        taken[std::size_t(k)] = TakeOut(dc, o.piece, targetDay, o.start, redraw);
        if (PlaceEvaluated(dc, o.piece, sourceDay, sourceStart + Unit::Offset(o.cell), redraw) != 0) {
            PutBack(dc, taken[std::size_t(k)], redraw);
            ok = false;
        } else {
            ++moved;
        }
    }
    if (ok && PlaceEvaluated(dc, unit.piece, targetDay, targetPeriod, redraw) == 0) return 0;
    for (int k = moved - 1; k >= 0; --k) {
        const Occupant& o = occupants.list[std::size_t(k)];
        RemovePiece(dc, o.piece, sourceDay, sourceStart + Unit::Offset(o.cell), redraw);
        PutBack(dc, taken[std::size_t(k)], redraw);
    }
    return -1;
}

const char* StopText(int type) { return type == EXCHANGE_SWAP ? "差替を中止しますか。" : "最適化を中止しますか。"; }
const char* StopCaption(int type) { return type == EXCHANGE_SWAP ? "差替" : "最適化"; }

// Swaps the pieces of two single cells back, each scored where it lands; when either cannot go
// there both stay where they are.
void SwapBack(IDrawContext* dc, const ClassCell& a, const ClassCell& b) {
    const int pa = GetClassCellPiece(a.classRow, a.day, a.period);
    const int pb = GetClassCellPiece(b.classRow, b.day, b.period);
    Unit ua, ub;
    if ((pa != 0 && (!UnitOf(pa, ua) || ua.cells != 1u || GetClassCellState(a.classRow, a.day, a.period) < 0)) ||
        (pb != 0 && (!UnitOf(pb, ub) || ub.cells != 1u || GetClassCellState(b.classRow, b.day, b.period) < 0)))
        return;
    Taken ta{}, tb{};
    if (pa != 0) ta = TakeOut(dc, pa, a.day, a.period, 1);
    if (pb != 0) tb = TakeOut(dc, pb, b.day, b.period, 1);
    const bool aMoved = pa == 0 || PlaceEvaluated(dc, pa, b.day, b.period, 1) == 0;
    const bool bMoved = aMoved && (pb == 0 || PlaceEvaluated(dc, pb, a.day, a.period, 1) == 0);
    if (bMoved) return;
    if (aMoved && pa != 0) RemovePiece(dc, pa, b.day, b.period, 1);
    if (pa != 0) PutBack(dc, ta, 1);
    if (pb != 0) PutBack(dc, tb, 1);
}

// Scores the piece at the cell again where its block stands (the last displacement of a chain).
// A fixed piece keeps its state.
void RescoreAtBlockStart(IDrawContext* dc, const ClassCell& cell) {
    const int piece = GetClassCellPiece(cell.classRow, cell.day, cell.period);
    if (!ValidHeadPiece(piece)) return;
    const int start = FindBlockStart(cell.classRow, cell.day, cell.period);
    if (GetClassCellState(cell.classRow, cell.day, start) < 0) return;
    const Taken taken = TakeOut(dc, piece, cell.day, start, 1);
    PlaceBack(dc, taken, 1);
}

// One exchange chain from the cell; the cell where it ended.
ClassCell RunChain(CreationHost& host, int type, int mode, const ClassCell& start, int direction, int week,
                   int& count) {
    IDrawContext* dc = host.DrawContext();
    ClearCellMarks();
    MarkCell(start.classRow, start.day, start.period);
    ClassCell current = start, next{};
    for (int link = 0; link < kMaxChainLinks; ++link) {
        current.period = FindBlockStart(current.classRow, current.day, current.period);
        const int piece = GetClassCellPiece(current.classRow, current.day, current.period);
        if (!ValidHeadPiece(piece) || IsSpecialSubjectPiece(Piece(piece))) break;
        const int kind = Piece(piece).kind;
        ExchangeSearch search{current, next, 1, false, mode, direction, week};
        const ExchangeMade made = FindBestExchange(host, search);
        next = made.next;
        if (made.score < 0) break;
        if (made.score < Considered()) {
            ++count;
            break;
        }
        if (type == EXCHANGE_SWAP && made.pieceScore < Absolute() && made.displacedScore < Absolute()) break;
        if (kind == PIECE_KIND_SINGLE && made.pieceScore >= Absolute() && made.displacedScore >= Absolute()) {
            // Both sides absolute: the displaced piece must find a place where neither side is, or
            // the exchange is taken back.
            search.cameFrom = next;
            search.bothBelowAbsolute = true;
            const ExchangeMade retry = FindBestExchange(host, search);
            next = retry.next;
            if (retry.score < 0) SwapBack(dc, current, ClassCell{current.classRow, made.targetDay, made.targetPeriod});
        }
        if (next.classRow == 0) break;
        MarkCell(next.classRow, next.day, next.period);
        RescoreAtBlockStart(dc, next);
        std::swap(current, next);
    }
    return current;
}

int ScoreMoved(int piece, int teacher, int room, int day, int period, int mode, int& classRow, int& conflictDay,
               int& conflictPeriod) {
    const int score = EvaluatePlacement(piece, day, period);
    if (score < 0) return score;
    int condition = 0;
    const int cls = ClassifyViolations(piece, condition, mode);
    if (cls < 0) return cls;
    if (cls == 0) return 0;
    if (FindConflictCell(piece, condition, teacher, room, day, period, 0, classRow, conflictDay, conflictPeriod) != 0)
        return 999;
    return score;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Scores of a move

int ScoreMovedOccupant(int piece, int teacher, int room, int day, int period, int mode, int& classRow,
                       int& conflictDay, int& conflictPeriod) {
    return ScoreMoved(piece, teacher, room, day, period, mode, classRow, conflictDay, conflictPeriod);
}

int ScoreMovedPiece(int piece, int teacher, int room, int day, int period, int mode, int& classRow, int& conflictDay,
                    int& conflictPeriod) {
    return ScoreMoved(piece, teacher, room, day, period, mode, classRow, conflictDay, conflictPeriod);
}

// ---------------------------------------------------------------------------------------------
// Optimisation

int OptimiseRound(CreationHost& host, int direction, int week) {
    g_engine.g_exchangePhase = EXCHANGE_PHASE_CREATION;
    host.EnterPhase(CreationPhase::Repair);
    RepairRedCells(host, week);
    host.EnterPhase(CreationPhase::Exchange);
    const int r = ImproveByExchange(host, EXCHANGE_SWAP, direction, week);
    host.EnterPhase(CreationPhase::Rescoring);
    ReevaluateTimetable(host.DrawContext());
    host.DrawCreationCounters();
    return r;
}

int RunOptimisation(CreationHost& host, int week) {
    const int budget = host.RoundBudget();
    int direction = EXCHANGE_FORWARD;
    int r = 0;
    for (int round = 1; budget <= 0 || round <= budget; ++round) {
        host.PumpMessages();
        if (host.StopRequested()) {
            if (host.ConfirmStop(StopText(EXCHANGE_OPTIMISE), StopCaption(EXCHANGE_OPTIMISE))) break;
            host.WithdrawStopRequest();
        }
        g_engine.g_exchangePhase = 0;
        r = ImproveByExchange(host, EXCHANGE_OPTIMISE, direction, week);
        direction = 1 - direction;
        ReevaluateTimetable(host.DrawContext());
        host.DrawCreationCounters();
        host.DrawOverview(week);
        if (r == 0 || r == -1) break;
    }
    RebuildTimetable(host.DrawContext());
    host.DrawOverview(week);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Repair

int RepairSlotCost(int piece, int day, int period) {
    const auto& s = g_settings;
    const int block = BlockLength(piece);
    const int periods = Periods();
    if (s.g_timetableMode == TT_MODE_FIXED && day == 6 && period >= 1 &&
        std::size_t(period) < s.g_saturdayLinks.size()) {
        const int link = s.g_saturdayLinks[std::size_t(period)];
        if (link > 0 && link % 10 + block - 1 > periods) return kImpossibleCost;
    }
    if (block == 2 && IsAbsoluteLevel(LEVEL_PERIODS_2_3) && period == 2) return kImpossibleCost;
    if (block >= 2 && IsAbsoluteLevel(LEVEL_LUNCH_BREAK) && period <= s.g_morningPeriods &&
        period + block - 1 > s.g_morningPeriods)
        return kImpossibleCost;

    // A clash with a fixed piece makes the slot impossible; later clashes still add their levels.
    auto heldByFixed = [&](int other, int p) {
        return ValidPiece(other) && ValidClass(Piece(other).classIndex) &&
               GetClassCellState(Piece(other).classIndex, day, p) < 0;
    };
    int cost = 0;
    int t = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        if (!ValidTeacher(t)) continue;
        for (int j = 0; j < block; ++j) {
            const int state = GetTeacherCellState(t, day, period + j);
            if ((state < CELL_BLOCKING_LIMIT || state > 0) && IsAbsoluteLevel(kLevelTeacherForbidden))
                cost = kImpossibleCost;
            const int other = GetTeacherCellPiece(t, day, period + j);
            if (other > 0) {
                cost += Level(kLevelTeacherDouble);
                if (heldByFixed(other, period + j)) cost = kImpossibleCost;
            }
        }
    }
    int r = 0;
    for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n) {
        if (!ValidRoom(r)) continue;
        const int capacity = g_store.g_rooms[std::size_t(r - 1)].simultaneousLessons;
        for (int j = 0; j < block; ++j) {
            if (GetRoomCellState(r, day, period + j) < CELL_BLOCKING_LIMIT && IsAbsoluteLevel(kLevelRoomForbidden))
                cost = kImpossibleCost;
            if (GetRoomCellCount(r, day, period + j) >= capacity) {
                cost += Level(kLevelRoomCapacity);
                if (heldByFixed(GetRoomCellPiece(r, day, period + j), period + j)) cost = kImpossibleCost;
            }
        }
    }
    return cost;
}

int FindRepairSlot(CreationHost& host, int piece, int classRow, int day, int start, int week, int& targetDay,
                   int& targetPeriod, int& pieceCost, int& displacedCost) {
    Unit unit;
    if (!UnitOf(piece, unit)) return -1;
    IDrawContext* dc = host.DrawContext();
    int days = 0, dayOffset = 0;
    GetTargetWeek(week, days, dayOffset);
    const int periods = Periods();
    int best = kSearchStart;
    bool found = false;
    for (int rd = 1; rd <= days; ++rd) {
        const int d = dayOffset + rd;
        for (int p = 1; p <= periods; ++p) {
            if (d == day && p == start) continue;
            if (unit.block == 2 && ((d == day && (p == start + 1 || p == start - 1)) || p == periods)) continue;
            if (GetClassCellState(classRow, d, p) < 0 || GetClassCellPiece(classRow, d, p) == piece) continue;
            Occupants occupants;
            if (!BlockFits(d, p, unit.block) || !ReadTargetOccupants(unit, d, p, true, occupants)) continue;

            // The occupants go to the piece's old cells for the look.
            std::array<Taken, 4> taken{};
            int moved = 0, displaced = 0;
            bool ok = true;
            for (int k = 0; k < occupants.count; ++k) {
                const Occupant& o = occupants.list[std::size_t(k)];
                const int sourcePeriod = start + Unit::Offset(o.cell);
                taken[std::size_t(k)] = TakeOut(dc, o.piece, d, o.start, 0);
                displaced += RepairSlotCost(o.piece, day, sourcePeriod);
                if (PlaceEvaluated(dc, o.piece, day, sourcePeriod, 0) != 0) {
                    PutBack(dc, taken[std::size_t(k)], 0);
                    ok = false;
                    break;
                }
                ++moved;
            }
            const int cost = ok ? RepairSlotCost(piece, d, p) : 0;
            for (int k = moved - 1; k >= 0; --k) {
                const Occupant& o = occupants.list[std::size_t(k)];
                RemovePiece(dc, o.piece, day, start + Unit::Offset(o.cell), 0);
                PutBack(dc, taken[std::size_t(k)], 0);
            }
            if (!ok) continue;
            if (cost == 0 && displaced == 0) {
                targetDay = d;
                targetPeriod = p;
                pieceCost = displacedCost = 0;
                return 0;
            }
            if (cost + displaced < best) {
                best = cost + displaced;
                targetDay = d;
                targetPeriod = p;
                pieceCost = cost;
                displacedCost = displaced;
                found = true;
            }
        }
    }
    return found ? best : -1;
}

int RepairRedCells(CreationHost& host, int week) {
    IDrawContext* dc = host.DrawContext();
    int days = 0, dayOffset = 0;
    GetTargetWeek(week, days, dayOffset);
    const bool anyAbsolute = IsAbsoluteLevel(kLevelTeacherForbidden) || IsAbsoluteLevel(kLevelRoomForbidden) ||
                             IsAbsoluteLevel(LEVEL_LUNCH_BREAK);
    for (int c = 1; c <= g_store.g_classCount; ++c) {
        for (int rd = 1; rd <= days; ++rd) {
            const int d = dayOffset + rd;
            for (int p = 1; p <= Periods(); ++p) {
                const int piece = GetClassCellPiece(c, d, p);
                if (!ValidHeadPiece(piece) || IsSpecialSubjectPiece(Piece(piece)) || !anyAbsolute) continue;
                if (GetClassCellState(c, d, p) < Absolute() || (GetClassCellFlags(c, d, p) & kRepairBits) == 0) continue;
                Unit unit;
                if (!UnitOf(piece, unit)) continue;
                const int start = FindBlockStart(c, d, p);
                if (!UnitCellsHold(unit, d, start, piece)) continue;
                const Taken self = TakeOut(dc, piece, d, start, 1);
                int targetDay = 0, targetPeriod = 0, pieceCost = 0, displacedCost = 0;
                const int r = FindRepairSlot(host, piece, unit.classes[0], d, start, week, targetDay, targetPeriod,
                                             pieceCost, displacedCost);
                if (r < 0 || MoveIntoTarget(dc, unit, d, start, targetDay, targetPeriod, 1) != 0) PlaceBack(dc, self, 1);
                host.DrawCreationCounters();
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Exchange

int ImproveByExchange(CreationHost& host, int type, int direction, int week) {
    const int mode = g_engine.g_exchangePhase == EXCHANGE_PHASE_CREATION ? 0 : 2;
    g_engine.g_exchangePhase = 0;
    int count = 0;
    int days = 0, dayOffset = 0;
    GetTargetWeek(week, days, dayOffset);
    const int classes = g_store.g_classCount, periods = Periods();
    const bool forward = direction != EXCHANGE_REVERSE;
    for (int ci = 0; ci < classes; ++ci) {
        const int c = forward ? ci + 1 : classes - ci;
        for (int di = 0; di < days; ++di) {
            const int d = dayOffset + (forward ? di + 1 : days - di);
            for (int pi = 0; pi < periods; ++pi) {
                const int p = forward ? pi + 1 : periods - pi;
                host.PumpMessages();
                if (host.StopRequested()) {
                    if (host.ConfirmStop(StopText(type), StopCaption(type))) return -1;
                    host.WithdrawStopRequest();
                }
                const int state = GetClassCellState(c, d, p);
                if (state < Considered() || (type == EXCHANGE_SWAP && state < Absolute())) continue;
                const ClassCell end = RunChain(host, type, mode, ClassCell{c, d, p}, direction, week, count);
                // The second period of a two-period piece is not looked at again.
                const int last = GetClassCellPiece(end.classRow, end.day, end.period);
                if (ValidHeadPiece(last)) {
                    const int kind = Piece(last).kind;
                    if (kind == 2 || kind == 4 || kind == 6 || kind == 8) ++pi;
                }
                host.DrawCreationCounters();
            }
        }
    }
    return count;
}

ExchangeMade FindBestExchange(CreationHost& host, const ExchangeSearch& search) {
    const int classRow = search.block.classRow, day = search.block.day, period = search.block.period;
    const int redraw = search.redraw, classifyMode = search.classifyMode;
    const ClassCell& cameFrom = search.cameFrom;
    ExchangeMade made;
    made.next = cameFrom;
    const int piece = GetClassCellPiece(classRow, day, period);
    Unit unit;
    if (!UnitOf(piece, unit)) return made;
    if (search.direction == EXCHANGE_REVERSE && unit.block == 2) return made;
    // The piece must stand with its block here, and a fixed piece never moves.
    if (unit.classes[0] != classRow && unit.classes[1] != classRow) return made;
    if (!UnitCellsHold(unit, day, period, piece) || FindBlockStart(classRow, day, period) != period ||
        GetClassCellState(classRow, day, period) < 0)
        return made;

    IDrawContext* dc = host.DrawContext();
    const int mask = GetClassCellFlags(classRow, day, period);
    const Taken self = TakeOut(dc, piece, day, period, redraw);
    const int teacher = FirstTeacher(piece), room = FirstRoom(piece);

    int days = 0, dayOffset = 0;
    GetTargetWeek(search.week, days, dayOffset);
    const int periods = Periods();
    int best = kSearchStart;
    bool found = false;
    int bestDay = 0, bestPeriod = 0, bestPieceScore = 0, bestOccupantScore = 0;
    ClassCell bestChain{};
    for (int rd = 1; rd <= days; ++rd) {
        const int d = dayOffset + rd;
        if (d == day && (mask & kDayLevelBits) != 0) continue;
        for (int t = 1; t <= periods; ++t) {
            if (d == day && t == period) continue;
            if (unit.block == 2 && ((d == day && (t == period + 1 || t == period - 1)) || t == periods)) continue;
            if (GetClassCellState(classRow, d, t) < 0 || GetClassCellPiece(classRow, d, t) == piece) continue;
            Occupants occupants;
            if (!BlockFits(d, t, unit.block) || !ReadTargetOccupants(unit, d, t, false, occupants)) continue;

            // The occupants go to the piece's old cells and are scored there.
            std::array<Taken, 4> taken{};
            int moved = 0, maxOccupant = 0;
            ClassCell occupantChain{}, lastReported{};
            bool refused = false;
            for (int k = 0; k < occupants.count; ++k) {
                const Occupant& o = occupants.list[std::size_t(k)];
                const int sourcePeriod = period + Unit::Offset(o.cell);
                taken[std::size_t(k)] = TakeOut(dc, o.piece, d, o.start, redraw);
                const int score = ScoreMovedOccupant(o.piece, FirstTeacher(o.piece), FirstRoom(o.piece), day,
                                                     sourcePeriod, classifyMode, lastReported.classRow,
                                                     lastReported.day, lastReported.period);
                if (score < 0 || PlaceEvaluated(dc, o.piece, day, sourcePeriod, redraw) != 0) {
                    PutBack(dc, taken[std::size_t(k)], redraw);
                    refused = true;
                    break;
                }
                ++moved;
                if (score > maxOccupant) {
                    maxOccupant = score;
                    occupantChain = lastReported;
                }
            }

            if (!refused) {
                ClassCell pieceChain{};
                const int score = ScoreMovedPiece(piece, teacher, room, d, t, classifyMode, pieceChain.classRow,
                                                  pieceChain.day, pieceChain.period);
                if (score < 0) {
                    refused = true;
                } else if (score == 0 && maxOccupant == 0) {
                    // A clean exchange is made at once; the occupants stay at the source.
                    if (PlaceEvaluated(dc, piece, d, t, redraw) == 0) {
                        made.score = 0;
                        made.targetDay = d;
                        made.targetPeriod = t;
                        return made;
                    }
                    refused = true;
                } else if (search.bothBelowAbsolute && (score >= Absolute() || maxOccupant >= Absolute())) {
                    refused = true;
                } else if (score + maxOccupant >= best || score == maxOccupant) {
                    refused = true;
                } else {
                    // The chain goes on at the conflict of the worse side, never back where it came from.
                    const bool occupantWorse = maxOccupant > score;
                    const ClassCell reported = occupantWorse ? lastReported : pieceChain;
                    if (cameFrom.classRow != 0 && reported == cameFrom) {
                        refused = true;
                    } else {
                        best = score + maxOccupant;
                        found = true;
                        bestDay = d;
                        bestPeriod = t;
                        bestPieceScore = score;
                        bestOccupantScore = maxOccupant;
                        bestChain = occupantWorse ? occupantChain : pieceChain;
                    }
                }
            }

            // The occupants go back to their blocks.
            for (int k = moved - 1; k >= 0; --k) {
                const Occupant& o = occupants.list[std::size_t(k)];
                RemovePiece(dc, o.piece, day, period + Unit::Offset(o.cell), redraw);
                PlaceBack(dc, taken[std::size_t(k)], redraw);
            }
        }
    }

    if (!found) {
        PlaceBack(dc, self, redraw);
        return made;
    }
    made.next = bestChain;
    if (ApplyExchange(host, piece, day, period, bestDay, bestPeriod, redraw) != 0) {
        PlaceBack(dc, self, redraw);
        return made;
    }
    made.score = bestPieceScore + bestOccupantScore;
    made.pieceScore = bestPieceScore;
    made.displacedScore = bestOccupantScore;
    made.targetDay = bestDay;
    made.targetPeriod = bestPeriod;
    return made;
}

int ApplyExchange(CreationHost& host, int piece, int sourceDay, int sourcePeriod, int targetDay, int targetPeriod,
                  int redraw) {
    Unit unit;
    if (!UnitOf(piece, unit)) return -1;
    if (!BlockFits(sourceDay, sourcePeriod, unit.block) || !BlockFits(targetDay, targetPeriod, unit.block)) return -1;
    if (sourceDay == targetDay && std::abs(sourcePeriod - targetPeriod) < unit.block) return -1;

    // The piece stands at the source with its whole block, or is out of the grids and its source
    // cells are free for the occupants.
    const int first = unit.classes[0];
    const bool standing = GetClassCellPiece(first, sourceDay, sourcePeriod) == piece;
    if (standing) {
        if (!UnitCellsHold(unit, sourceDay, sourcePeriod, piece) ||
            FindBlockStart(first, sourceDay, sourcePeriod) != sourcePeriod)
            return -1;
        for (int i = 0; i < 4; ++i)
            if (unit.Has(i) && GetClassCellState(unit.ClassOf(i), sourceDay, sourcePeriod + Unit::Offset(i)) < 0)
                return -1;
    } else {
        if (!UnitCellsHold(unit, sourceDay, sourcePeriod, 0) || GetWeeklyPieceCount(piece, targetDay) < 1) return -1;
        for (int i = 0; i < 4; ++i)
            if (unit.Has(i) &&
                GetClassCellState(unit.ClassOf(i), sourceDay, sourcePeriod + Unit::Offset(i)) < CELL_BLOCKING_LIMIT)
                return -1;
    }
    Occupants occupants;
    if (!ReadTargetOccupants(unit, targetDay, targetPeriod, false, occupants)) return -1;

    IDrawContext* dc = host.DrawContext();
    const int modified = g_placement.g_timetableModified;
    Taken self{};
    if (standing) self = TakeOut(dc, piece, sourceDay, sourcePeriod, redraw);
    std::array<Taken, 4> taken{};
    for (int k = 0; k < occupants.count; ++k) {
        const Occupant& o = occupants.list[std::size_t(k)];
        taken[std::size_t(k)] = TakeOut(dc, o.piece, targetDay, o.start, redraw);
    }
    const bool piecePlaced = PlaceEvaluated(dc, piece, targetDay, targetPeriod, redraw) == 0;
    int placed = 0;
    while (piecePlaced && placed < occupants.count) {
        const Occupant& o = occupants.list[std::size_t(placed)];
        if (PlaceEvaluated(dc, o.piece, sourceDay, sourcePeriod + Unit::Offset(o.cell), redraw) != 0) break;
        ++placed;
    }
    if (piecePlaced && placed == occupants.count) return 0;

    // Something did not fit where it was to go: every piece goes back where it stood.
    for (int k = placed - 1; k >= 0; --k) {
        const Occupant& o = occupants.list[std::size_t(k)];
        RemovePiece(dc, o.piece, sourceDay, sourcePeriod + Unit::Offset(o.cell), redraw);
    }
    if (piecePlaced) RemovePiece(dc, piece, targetDay, targetPeriod, redraw);
    for (int k = 0; k < occupants.count; ++k) PutBack(dc, taken[std::size_t(k)], redraw);
    if (standing) PutBack(dc, self, redraw);
    g_placement.g_timetableModified = modified;
    return -1;
}
