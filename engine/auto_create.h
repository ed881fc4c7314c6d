#pragma once
// Automatic creation (自動作成): every piece of the piece order placed into the grids of one target
// week, then the optimisation rounds of the exchange passes (engine/exchange.h). The creation
// screen calls it between ReevaluateTimetable and RebuildTimetable (engine/rebuild.h); everything
// it needs of the screen goes through the CreationHost it is given (engine/creation_host.h), and
// its options are those of g_engine (g_placementMethod, g_optimiseMethod, g_redLimit,
// g_nextStartPeriod); a stop request comes from the host (CreationHost::StopRequested).
//
// The target week: relative days 1 to D of the week, turned into grid days by a day offset. The
// weekly and cycle modes take the whole cycle, the fixed two-week mode its first week (the
// placement primitives write the linked week-2 cells), the variable mode the first week for week 0
// and the five days after it for week 1. The counter week of a run is 1 only for week 1 of the
// variable mode.

class CreationHost;

// The run: given-up cells back to unplaced, the placement stage by g_placementMethod (passes over
// the piece order; a displacement ahead of the first ordinary piece restarts the passes over the
// positions up to it; a closing sweep over every position follows a restart), then the
// optimisation stage by g_optimiseMethod. A stop confirmed during placement ends the run before
// the optimisation stage. A host with a round budget (RoundBudget) ends the closing sweeps and the
// repeated optimisation rounds after that many. Always 0.
int RunAutoCreation(CreationHost& host, int week);

// What is left of one piece in the week, with the chosen method: the method's result, or -1 when
// nothing is left or the placement failed (a piece other than an ordinary one then gives one
// unit's cells up: 未定 to 不可).
int PlaceOnePiece(CreationHost& host, int piece, bool allowDisplace, int week);

// Placement method 1: each unit still to place scans every slot of the week from a random start
// and takes the first slot below the considered threshold, else the best; with allowDisplace the
// pieces in the way of a slot at the considered level or above are taken out first (pieces of
// kind below 50). 0 placed; 1 placed and some piece taken out; -1 a unit found no slot (the units
// placed before it stay); 99 the piece's class is not a class of the table. A pair placed in the
// swapped order (EvaluateSlot) exchanges the kinds of its halves and marks the piece table
// modified, since the kinds are saved with the pieces.
int PlacePieceAuto(CreationHost& host, int piece, bool allowDisplace, int week);

// Placement method 2: one block of a 土曜に１コマ piece on day 6, scanning its periods from
// g_nextStartPeriod. 0, 1 or -1 as PlacePieceAuto; 99 for a special-subject piece, a lesson of
// another preference, or a piece that already stands on day 6 of some class; -1 for a piece whose
// class is not a class of the table.
int PlaceSaturdayPiece(CreationHost& host, int piece, bool allowDisplace);

// The cost of the piece's block starting at (day, period), first the piece that is to be placed
// first (the piece itself, or for a pair that may come in either order its partner when that
// order costs less); negative when the block cannot go there. A half of a split pair costs the
// larger of the two halves' costs; a half whose partner is missing costs its own.
int EvaluateSlot(int piece, int day, int period, int& first);

// EvaluatePlacement of the piece and, for a half of a split pair, of its partner where the pair
// puts it: -1 when either cannot go there, else the larger cost (the piece's own when the partner
// is missing).
int EvaluatePiecePair(int piece, int day, int period);
