#include "engine/auto_create.h"

#include <algorithm>
#include <utility>

#include "data/files/condition_file.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/week_shape.h"
#include "engine/conditions.h"
#include "engine/creation_host.h"
#include "engine/exchange.h"
#include "engine/placement.h"

namespace {

// The best score a slot must beat to be chosen; every real score lies below it.
constexpr int kNoSlotScore = 900;
// Passes over the piece order; the last allows no displacement.
constexpr int kPlacementPasses = 10;
// Pair kinds from this one may be placed in either order.
constexpr int kEitherOrderKind = 100;
// The day of 土曜に１コマ pieces.
constexpr int kSaturday = 6;
// Counter columns written by the run.
constexpr int kColumnAbsolute = 3;
constexpr int kColumnGivenUp = 5;

const char kCreationStopText[] = "自動作成を中止しますか。";
const char kCreationStopCaption[] = "自動作成";

bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
int Periods() { return g_settings.g_periodsPerDay; }

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block;
}

// Counter week of a run: the second week only for week 1 of the variable mode.
int CounterWeek(int week) { return g_settings.g_timetableMode == TT_MODE_VARIABLE && week == 1 ? 1 : 0; }

int& Counter(int group, int column, int w) {
    return g_pieceState.g_creationCounters[std::size_t(group)][std::size_t(column)][std::size_t(w)];
}

// Given-up cells of a group count as unplaced again.
void ReturnGivenUp(int group, int w) {
    Counter(group, COUNTER_UNPLACED, w) += Counter(group, kColumnGivenUp, w);
    Counter(group, kColumnGivenUp, w) = 0;
}

int AbsoluteViolations(int w) {
    return Counter(COUNTER_GROUP_NORMAL, kColumnAbsolute, w) + Counter(COUNTER_GROUP_SPECIAL, kColumnAbsolute, w);
}

// Units of the piece still to place in the week of the run.
int UnitsLeft(int piece, int week) {
    if (!ValidPiece(piece) || std::size_t(piece) > g_grid.g_pieceRemaining.size()) return 0;
    return g_grid.g_pieceRemaining[std::size_t(piece - 1)][week == 1 ? 1 : 0];
}

// Where the piece's block starts when its partner's block starts at period and the pair goes in
// the swapped order: the halves exchange their kinds, so the odd half's block follows the partner
// and the even half's block goes before it.
int SwappedPeriod(int piece, int partner, int period) {
    return Piece(piece).kind % 2 == 1 ? period + BlockLength(partner) : period - BlockLength(piece);
}

// The slot a unit's scan settles on. A slot below the considered threshold is taken at once with
// score 0 and no condition bits.
struct SlotChoice {
    bool chosen = false;
    bool displace = false;  // some better slot so far has conflicts that moving pieces can clear
    int best = kNoSlotScore;
    int day = 0, period = 0, first = 0, flags = 0;
};

// Weighs one slot of a scan into the choice; true when the scan ends there (a slot below the
// considered threshold).
bool ConsiderSlot(IDrawContext* dc, int piece, int block, bool allowDisplace, int day, int period, SlotChoice& choice) {
    int first = piece;
    const int s = EvaluateSlot(piece, day, period, first);
    if (s < 0) return false;
    if (s < g_rules.g_consideredThreshold) {
        choice.chosen = true;
        choice.best = 0;
        choice.day = day;
        choice.period = period;
        choice.first = first;
        choice.flags = 0;
        return true;
    }
    if (s >= choice.best) return false;
    const int flags = g_conditions.g_violationFlags;
    if (allowDisplace) {
        if (Piece(piece).kind < PIECE_KIND_PAIR_BASE) {
            int removed = 0;
            if (ResolveConflicts(dc, piece, day, period, block, 0, removed) >= 0) choice.displace = true;
        } else {
            choice.displace = true;
        }
    }
    choice.chosen = true;
    choice.best = s;
    choice.day = day;
    choice.period = period;
    choice.first = first;
    choice.flags = flags;
    return false;
}

// Places the chosen slot: with displacement when the slot is at the considered level or above and
// its conflicts can be cleared, else as it is. 1 when pieces were taken out, 0 placed, -1 when the
// piece could not be written after all.
int PlaceChoice(IDrawContext* dc, int piece, int block, bool allowDisplace, const SlotChoice& choice) {
    const int kind = Piece(piece).kind;
    if (allowDisplace && choice.best >= g_rules.g_consideredThreshold && choice.displace &&
        kind < PIECE_KIND_PAIR_BASE) {
        int result = 0, removed = 0;
        g_conditions.g_violationFlags = choice.flags;
        ResolveConflicts(dc, piece, choice.day, choice.period, block, 1, removed);
        if (removed) result = 1;
        g_conditions.g_violationFlags = 0;
        const int score = EvaluatePiecePair(choice.first, choice.day, choice.period);
        // A score of -1 would write the piece as fixed; taking pieces out never makes the slot
        // impossible, so this only guards against a store that changed under the scan.
        if (score < 0 || PlacePiece(dc, choice.first, choice.day, choice.period, score, 1) != 0) return -1;
        ClearCellMarks();
        MarkCell(Piece(choice.first).classIndex, choice.day, choice.period);
        return result;
    }
    g_conditions.g_violationFlags = choice.flags;
    if (choice.first != piece) {
        // The pair goes in the swapped order: the partner takes the kind of the half that comes
        // first. The kinds are part of the piece file, so the table must be saved with the
        // timetable that depends on them.
        std::swap(Piece(piece).kind, Piece(choice.first).kind);
        g_store.g_piecesDirty = 1;
    }
    return PlacePiece(dc, choice.first, choice.day, choice.period, choice.best, 1) == 0 ? 0 : -1;
}
}  // namespace

int EvaluateSlot(int piece, int day, int period, int& first) {
    first = piece;
    if (!ValidPiece(piece) || Piece(piece).kind <= PIECE_KIND_PAIR_BASE) return EvaluatePlacement(piece, day, period);
    const int s = EvaluatePlacement(piece, day, period);
    if (s < 0) return -1;
    const int pieceFlags = g_conditions.g_violationFlags;
    int partnerPeriod = 0;
    const int partner = FindSplitPartner(piece, period, partnerPeriod);
    // A half without its partner is placed alone, so it costs what it costs alone.
    if (partner == 0) return s;
    const int e = EvaluatePlacement(partner, day, partnerPeriod);
    const int normalFlags = pieceFlags | g_conditions.g_violationFlags;
    const int normal = e < 0 ? -1 : std::max(s, e);
    if (Piece(piece).kind >= kEitherOrderKind) {
        const int swappedPiece = EvaluatePlacement(piece, day, SwappedPeriod(piece, partner, period));
        const int swappedPieceFlags = g_conditions.g_violationFlags;
        const int swappedPartner = EvaluatePlacement(partner, day, period);
        const int t = std::max(swappedPiece, swappedPartner);
        // An impossible normal order (-1) is never beaten.
        if (swappedPiece >= 0 && swappedPartner >= 0 && t < normal) {
            first = partner;
            g_conditions.g_violationFlags |= swappedPieceFlags;
            return t;
        }
    }
    g_conditions.g_violationFlags = normalFlags;
    return normal;
}

int EvaluatePiecePair(int piece, int day, int period) {
    if (!ValidPiece(piece) || Piece(piece).kind <= PIECE_KIND_PAIR_BASE) return EvaluatePlacement(piece, day, period);
    const int s = EvaluatePlacement(piece, day, period);
    if (s < 0) return -1;
    int partnerPeriod = 0;
    const int partner = FindSplitPartner(piece, period, partnerPeriod);
    if (partner == 0) return s;
    const int flags = g_conditions.g_violationFlags;
    const int e = EvaluatePlacement(partner, day, partnerPeriod);
    if (e < 0) return -1;
    g_conditions.g_violationFlags |= flags;
    return std::max(s, e);
}

int PlacePieceAuto(CreationHost& host, int piece, bool allowDisplace, int week) {
    if (!ValidPiece(piece)) return -1;
    int days = 0, offset = 0;
    GetTargetWeek(week, days, offset);
    const int periods = Periods();
    const int mode = g_settings.g_timetableMode;
    int starts = mode == TT_MODE_WEEKLY || mode == TT_MODE_CYCLE ? g_settings.g_slotsPerCycle : days * periods;
    if (starts <= 0) starts = days * periods;
    if (!ValidClass(Piece(piece).classIndex)) return 99;
    if (days < 1 || periods < 1) return -1;

    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    const int units = week == 1 ? units2 : units1;
    // The units of the week spread the scans' starts over its days.
    const int step = units > 0 ? days / units : 0;

    const int x = EngineRand() % starts;
    int day = x / periods + 1;
    int period = x % periods + 1;

    const int count = UnitsLeft(piece, week);
    if (count == 0) return 0;
    IDrawContext* dc = host.DrawContext();
    // Every slot of the week is seen at least once, however the cycle compares with the week.
    const int steps = std::max(g_settings.g_slotsPerCycle, days * periods);
    int result = 0;
    for (int unit = 1; unit <= count; ++unit) {
        SlotChoice choice;
        int d = day, p = period;
        for (int k = 0; k < steps; ++k) {
            if (ConsiderSlot(dc, piece, block, allowDisplace, offset + d, p, choice)) break;
            if (++p > periods) {
                p = 1;
                if (++d > days) d = 1;
            }
        }
        if (!choice.chosen) return -1;
        const int placed = PlaceChoice(dc, piece, block, allowDisplace, choice);
        if (placed < 0) return -1;
        if (placed == 1) result = 1;

        // The next unit starts two periods on, then the step in days further.
        day = choice.day - offset;
        period = choice.period + 2;
        while (period > periods) {
            period -= periods;
            if (++day > days) day = 1;
        }
        day += step;
        while (day > days) day -= days;
    }
    return result;
}

int PlaceSaturdayPiece(CreationHost& host, int piece, bool allowDisplace) {
    if (!ValidPiece(piece)) return -1;
    const PieceRec& rec = Piece(piece);
    if (IsSpecialSubjectPiece(rec)) return 99;
    const int lesson = rec.lessonIndex;
    const int preference = lesson >= 1 && lesson <= g_store.g_lessonCount
                               ? g_store.g_lessons[std::size_t(lesson - 1)].preference
                               : SLOT_PREF_NONE;
    if (preference != SLOT_PREF_ONE_ON_SATURDAY && preference != SLOT_PREF_ONE_ON_SATURDAY + SLOT_PREF_ABSOLUTE)
        return 99;
    const int periods = Periods();
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int p = 1; p <= periods; ++p)
            if (GetClassCellPiece(c, kSaturday, p) == piece) return 99;
    if (!ValidClass(rec.classIndex) || periods < 1) return -1;

    IDrawContext* dc = host.DrawContext();
    const int block = BlockLength(piece);
    SlotChoice choice;
    int p = std::clamp(g_engine.g_nextStartPeriod, 1, periods);
    for (int k = 0; k < periods; ++k) {
        if (ConsiderSlot(dc, piece, block, allowDisplace, kSaturday, p, choice)) break;
        if (++p > periods) p = 1;
    }
    if (!choice.chosen) return -1;
    const int result = PlaceChoice(dc, piece, block, allowDisplace, choice);
    if (result < 0) return -1;
    g_engine.g_nextStartPeriod = choice.period;
    return result;
}

int PlaceOnePiece(CreationHost& host, int piece, bool allowDisplace, int week) {
    if (!ValidPiece(piece) || UnitsLeft(piece, week) == 0) return -1;
    int r = -1;
    if (g_engine.g_placementMethod == PLACE_ALL) r = PlacePieceAuto(host, piece, allowDisplace, week);
    else if (g_engine.g_placementMethod == PLACE_SATURDAY) r = PlaceSaturdayPiece(host, piece, allowDisplace);
    if (r != -1) return r;
    if (Piece(piece).kind == PIECE_KIND_SINGLE) return -1;
    // One unit's cells of the piece are given up for this pass.
    const int n = std::max(Piece(piece).shareCount, 1) * BlockLength(piece);
    const int w = CounterWeek(week);
    if (Counter(COUNTER_GROUP_SPECIAL, COUNTER_UNPLACED, w) >= n) {
        Counter(COUNTER_GROUP_SPECIAL, COUNTER_UNPLACED, w) -= n;
        Counter(COUNTER_GROUP_SPECIAL, kColumnGivenUp, w) += n;
    }
    return -1;
}

namespace {
// Outcome of the placement stage.
enum class StageEnd { Done, Stopped };

StageEnd RunPlacementStage(CreationHost& host, int week) {
    const int w = CounterWeek(week);
    const int pieces = g_store.g_pieceCount;
    const int ordered = std::min(pieces, int(g_grid.g_pieceOrder.size()));
    const int budget = host.RoundBudget();
    ClearCellMarks();
    int n = pieces;
    int passes = kPlacementPasses;
    bool restart = false;
    int sweeps = 0;
    for (;;) {
        for (int pass = 1; pass <= passes;) {
            ReturnGivenUp(COUNTER_GROUP_SPECIAL, w);
            bool changed = false;
            bool restarted = false;
            for (int j = 1; j <= n; ++j) {
                host.ShowProgress(j, n);
                host.PumpMessages();
                if (host.StopRequested()) {
                    if (host.ConfirmStop(kCreationStopText, kCreationStopCaption)) return StageEnd::Stopped;
                    host.WithdrawStopRequest();
                }
                const int piece = j <= ordered ? g_grid.g_pieceOrder[std::size_t(j - 1)] : 0;
                if (!ValidPiece(piece) || (Piece(piece).flags & PIECE_FLAG_LOCKED)) continue;
                const bool ordinary = Piece(piece).kind == PIECE_KIND_SINGLE;
                if (ordinary) restart = true;
                const bool allowDisplace = pass != kPlacementPasses && !ordinary;
                const int r = PlaceOnePiece(host, piece, allowDisplace, week);
                if (r != -1) changed = true;
                host.DrawCreationCounters();
                if (!restart && r == 1) {
                    // A piece ahead of every ordinary piece displaced others: the passes begin
                    // again over the positions up to it.
                    n = j;
                    passes = kPlacementPasses;
                    restart = true;
                    restarted = true;
                    break;
                }
            }
            if (restarted) {
                pass = 1;
                continue;
            }
            if (!changed) break;
            ++pass;
        }
        if (n >= pieces) return StageEnd::Done;
        // A closing sweep over every position, which may itself restart. Without a window to stop
        // it, a budget ends a run whose displacements keep restarting the passes.
        if (budget > 0 && ++sweeps > budget) return StageEnd::Done;
        restart = false;
        passes = 1;
        n = pieces;
    }
}

void RunOptimisationStage(CreationHost& host, int week) {
    const int method = g_engine.g_optimiseMethod;
    if (method != OPTIMISE_ONCE && method != OPTIMISE_REPEAT) return;
    const int w = CounterWeek(week);
    const int budget = host.RoundBudget();
    host.EnterPhase(CreationPhase::Optimisation);
    int direction = 0;
    for (int round = 1;; ++round) {
        const int r = OptimiseRound(host, direction, week);
        direction = 1 - direction;
        if (method == OPTIMISE_ONCE || r == 0 || r == -1 || AbsoluteViolations(w) <= g_engine.g_redLimit) return;
        // Repeated rounds end on a stop request in the window; without one, on the budget.
        if (budget > 0 && round >= budget) return;
        host.DrawOverview(week);
    }
}
}  // namespace

int RunAutoCreation(CreationHost& host, int week) {
    const int w = CounterWeek(week);
    g_engine.g_nextStartPeriod = 1;
    InitSelectionArray(0, 0);
    ReturnGivenUp(COUNTER_GROUP_NORMAL, w);
    ReturnGivenUp(COUNTER_GROUP_SPECIAL, w);
    host.PrepareRunLabels();
    const int method = g_engine.g_placementMethod;
    if (method == PLACE_ALL || method == PLACE_SATURDAY) {
        host.EnterPhase(CreationPhase::Placement);
        if (RunPlacementStage(host, week) == StageEnd::Stopped) {
            host.EnterPhase(CreationPhase::None);
            host.ClearStatusLabel();
            host.DrawOverview(week);
            return 0;
        }
    }
    RunOptimisationStage(host, week);
    host.EnterPhase(CreationPhase::None);
    host.ClearStatusLabel();
    host.DrawOverview(week);
    return 0;
}
