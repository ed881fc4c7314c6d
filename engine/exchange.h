#pragma once
// Lowering the number and weight of violations after placement, one class row at a time:
// - the repair pass moves pieces out of cells with a hard violation (a teacher's or room's ×
//   slot, a block across the lunch break) to the cheapest slot of their class's target week;
// - the exchange pass swaps a bad piece with the pieces of another slot of its class and follows
//   the conflict the swap causes, as a chain of up to ten exchanges;
// - the optimisation round of automatic creation runs both, and the standalone optimisation
//   command repeats exchange passes in alternating direction.
//
// Every pass works on the days of one target week (GetTargetWeek, data/week_shape.h) and reports
// through the creation host (engine/creation_host.h): messages are pumped and a stop request is
// asked about before every cell of an exchange pass.
//
// The moving unit of a piece is up to four class cells with its block at (day, t): cell 1 (class
// of share 1, period t), cell 2 (share 1, t + 1), cell 3 (share 2, t), cell 4 (share 2, t + 1);
// kinds 1 and 3 move cell 1, kinds 2 and 4 cells 1 and 2, kinds 5 and 7 cells 1 and 3, kinds 6
// and 8 all four. Only pieces of kinds 1 to 8 whose block and classes match their kind (a block of
// one or two periods, one or two classes) move here; split pairs never do. The pieces that stand
// in the mover's cells at the other slot (occupants) change places with it when they fit the
// occupant rules: kinds 1 to 8; shared kinds on both sides only between the same two classes; a
// kind equal to the mover's, 1 or 3, or the mover's kind + 2 (movers 1, 2, 5, 6) or - 2 (movers
// 3, 4, 7, 8), any kind for movers 6 and 8; kinds 2 and 4 only in cells 1 and 3, 5 and 7 only in
// cells 1 and 2, 6 and 8 only in cell 1, with their block starting at the slot's period. A fixed
// piece (state -1) and a cell with a slot code are never moved or written over, neither as the
// mover nor as an occupant in any cell of its block.

class CreationHost;

// A class cell; classRow 0 is no cell.
struct ClassCell {
    int classRow = 0;
    int day = 0;
    int period = 0;
    bool operator==(const ClassCell&) const = default;
};

// The score of the piece at (day, period) when the one violation it would break can be passed on
// to another piece, whose cell is given in classRow, conflictDay, conflictPeriod. A negative
// evaluation or classification is returned as it is; 0 when nothing is broken; 999 when the
// violation cannot be passed on. The two names serve the two sides of an exchange.
int ScoreMovedOccupant(int piece, int teacher, int room, int day, int period, int mode, int& classRow,
                       int& conflictDay, int& conflictPeriod);
int ScoreMovedPiece(int piece, int teacher, int room, int day, int period, int mode, int& classRow,
                    int& conflictDay, int& conflictPeriod);

// Directions of an exchange pass.
inline constexpr int EXCHANGE_FORWARD = 0;
inline constexpr int EXCHANGE_REVERSE = 1;

// The optimisation round of automatic creation: the repair pass, then one 差替 exchange pass
// classifying by the first absolute violation, then every placed piece scored again. The result
// of the exchange pass.
int OptimiseRound(CreationHost& host, int direction, int week);

// The standalone optimisation command (最適化): exchange passes over every cell from the considered
// threshold, forward and reverse in turn, each followed by a re-evaluation, until a pass improves
// no cell or the user stops; then the timetable is rebuilt. A host with a round budget
// (CreationHost::RoundBudget) ends the loop after that many passes. The result of the last pass:
// 0 nothing improved, -1 stopped inside it, above 0 the budget ran out or the user stopped before
// the next pass; 0 when no pass ran.
int RunOptimisation(CreationHost& host, int week);

// Moves every piece out of a cell with a hard violation whose level is absolute (a teacher's ×,
// a room's ×, a block across the lunch break) to the cheapest slot of its class's week, trading
// places with the pieces there; a piece with no usable slot goes back where it stood. 0.
int RepairRedCells(CreationHost& host, int week);

// The cheapest slot of the class's target week for a piece taken out of its block at (day,
// start): the pieces there are moved to the piece's old cells for the look and moved back. 0 with
// the slot and both costs 0 (a clean slot, taken at once), the cost sum, or -1 when no slot costs
// less than 900. The grids are as they were on return.
int FindRepairSlot(CreationHost& host, int piece, int classRow, int day, int start, int week, int& targetDay,
                   int& targetPeriod, int& pieceCost, int& displacedCost);

// What putting the piece's block at (day, period) costs the repair pass: 999 or more when the slot
// is impossible (a Saturday block whose linked week-2 block runs past the day, a two-period block
// from period 2 or across the lunch break with those conditions absolute, a teacher's or room's ×
// slot with its condition absolute, a clash with a fixed piece), otherwise the teacher-double level
// for every period a teacher is already busy plus the room-capacity level for every period a room
// is full.
int RepairSlotCost(int piece, int day, int period);

// One exchange pass of type EXCHANGE_SWAP (cells at or above the absolute threshold start a chain)
// or EXCHANGE_OPTIMISE (from the considered threshold), scanning the target week's cells forward
// (classes, days, periods ascending) or in reverse. Reads g_exchangePhase into the classify mode
// and clears it. The number of chains that ended below the considered threshold; -1 when the user
// confirmed a stop (the exchanges made so far stay).
int ImproveByExchange(CreationHost& host, int type, int direction, int week);

// What FindBestExchange looks for.
struct ExchangeSearch {
    ClassCell block;             // the cell where the piece's block starts
    ClassCell cameFrom;          // the cell the chain came from: a target that would send it back is refused
    int redraw = 0;              // as the writers of engine/placement.h take it
    bool bothBelowAbsolute = false;  // refuse targets where either side scores absolute
    int classifyMode = 0;        // the mode of ClassifyViolations (engine/conditions.h)
    int direction = EXCHANGE_FORWARD;
    int week = 0;                // the target week (GetTargetWeek)
};

// The exchange FindBestExchange made.
struct ExchangeMade {
    int score = -1;           // 0 a clean exchange made at once; above 0 the score sum of the exchange
                              // made; -1 none (the piece stands where it stood)
    int pieceScore = 0;       // the scores of the piece at the target and of the pieces it displaced
    int displacedScore = 0;
    int targetDay = 0;        // where the piece went
    int targetPeriod = 0;
    ClassCell next;           // where the chain goes on; the search's cameFrom when none was chosen
};

// The best exchange for the piece whose block starts at search.block, searched over every slot of
// the class's target week, and makes it. The scores and the target are set when an exchange was
// made (score 0 or above). In reverse direction two-period pieces are not exchanged.
ExchangeMade FindBestExchange(CreationHost& host, const ExchangeSearch& search);

// Puts the piece's block at the target and the pieces that stood in its cells there at the
// source, each scored where it lands. The piece either stands at the source or is out of the grids
// (taken out by the search). Everything is checked before anything changes: -1 refuses a piece
// that cannot move here, a target or source block off the day, overlapping blocks, a fixed or
// blocking cell, an occupant that breaks the occupant rules, or source cells held by another
// piece; should a piece still not fit where it is to go, every move is undone. After a refusal the
// store is as it was on entry. 0 done.
int ApplyExchange(CreationHost& host, int piece, int sourceDay, int sourcePeriod, int targetDay, int targetPeriod,
                  int redraw);
