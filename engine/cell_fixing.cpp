/*
 * Switches one placed piece between fixed and released by taking it off the grids and writing it
 * back in its new state. The class cell leads to the piece and its block start, and the states and
 * flags of the piece and its split partner are saved before the removal. A release is scored with
 * the piece already off the grids, while fixing writes CELL_FIXED directly. If that fails, the
 * saved values go back through the shared g_conditions.g_violationFlags.
 */
#include "engine/cell_fixing.h"

#include <algorithm>

#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/placement.h"
#include "engine/rebuild.h"

namespace {
bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidHeadPiece(int piece) {
    return piece >= 1 && piece <= g_store.g_pieceCount && !IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)]);
}

int FirstShareClass(int piece) {
    int c = 0;
    GetPieceClass(1, piece, c);
    return c;
}
}  // namespace

int ToggleCellFixed(IDrawContext* dc, int classRow, int day, int period) {
    if (!ValidClass(classRow)) return 0;
    const int piece = GetClassCellPiece(classRow, day, period);
    if (!ValidHeadPiece(piece)) return 0;
    const int start = FindBlockStart(classRow, day, period);
    const int oldState = GetClassCellState(classRow, day, start);
    const int oldMask = GetClassCellFlags(classRow, day, start);
    // The partner of a split pair goes out and back with the piece.
    int partnerPeriod = 0;
    int partner = FindSplitPartner(piece, start, partnerPeriod);
    int partnerState = 0, partnerMask = 0;
    const int partnerClass = FirstShareClass(partner);
    // The partner counts when the grid really shows it at that period; otherwise partner becomes 0
    // and the restore below leaves it out.
    if (partner > 0 && GetClassCellPiece(partnerClass, day, partnerPeriod) == partner) {
        partnerState = GetClassCellState(partnerClass, day, partnerPeriod);
        partnerMask = GetClassCellFlags(partnerClass, day, partnerPeriod);
    } else {
        partner = 0;
    }

    RemovePiece(dc, piece, day, start, 0);
    int result = -1;
    if (oldState == CELL_FIXED) {
        // Released: the piece is out of every grid now, so it is scored as a new placement.
        const int score = EvaluatePlacement(piece, day, start);
        if (score >= 0) result = PlacePiece(dc, piece, day, start, score, 0);
    } else {
        // Fixing skips the evaluation, so flags left from an earlier one have to be cleared here.
        g_conditions.g_violationFlags = 0;
        result = PlacePiece(dc, piece, day, start, CELL_FIXED, 0);
    }
    if (result < 0) {
        // The piece goes back to its cells as it stood.
        g_conditions.g_violationFlags = oldMask;
        WritePieceCells(dc, piece, day, start, std::max(oldState, int(CELL_FIXED)), 0);
        if (partner > 0) {
            g_conditions.g_violationFlags = partnerMask;
            WritePieceCells(dc, partner, day, partnerPeriod, std::max(partnerState, int(CELL_FIXED)), 0);
        }
        return -1;
    }
    RebuildTimetable(dc);
    return 1;
}
