#pragma once
// Putting pieces into the timetable store and taking them out again. Every writer and eraser keeps
// the store consistent for one piece: the class cells of every share over the block, the teacher
// and room cells of every staff row, the linked week-2 cells of the fixed two-week mode, the
// creation counters, the blocks still to place (g_pieceRemaining) and g_timetableModified change
// together. A writer never writes a cell that holds another piece and an eraser only empties cells
// that hold its piece; a refusal (-1) changes nothing.
//
// The mask written into the class cells is g_violationFlags at the time of writing: callers
// evaluate (EvaluatePlacement) just before they place, so that the bits belong to the piece.
//
// redraw: 1 repaints each written or erased class cell on the creation screen's overview
// (DrawOverviewCell, engine/overview_map.h; 99 erases); the view variants also accept 2, which
// repaints through the view; any other value repaints nothing. dc may be null (nothing is drawn).
#include <vector>

class IDrawContext;

// A view of the display screens that repaints a class cell when it shows it (state 99 erases).
class IClassCellView {
public:
    virtual ~IClassCellView() = default;
    virtual int RedrawClassCellIfVisible(int classRow, int day, int period, int state, IDrawContext* dc) = 0;
};

struct PlacementState {
    // 1 once a writer or eraser changed the store; the screens that save the working timetable
    // clear it.
    int g_timetableModified = 0;
};
extern PlacementState g_placement;

// Where the block of a piece taken out starts: the erasers (all but RemovePieceInView) report it,
// with the drawing context they were given, to the function registered here (nullptr unregisters).
// The manual-creation screen registers one and heeds the reports while it is the current screen.
using TakenPieceStartFunction = void (*)(IDrawContext* dc, int period);
void SetTakenPieceStartFunction(TakenPieceStartFunction report);

// The fixed two-week mode writes every week-1 cell again in week 2: a weekday d at day
// d + g_week1Days, a Saturday period at the cell its Saturday link names (day x 10 + period). 0
// with the linked cell; -1 in the other modes, for a day outside week 1, or when there is no link.
int GetLinkedCell(int day, int period, int& day2, int& period2);

// The other half of a split pair (kinds above 50: an odd kind k and the kind k + 1 after it on the
// same day) and the period its block starts at when this piece's block starts at period: after the
// odd half's block, or before the even half by the odd half's block. The partner's row, 0 when the
// piece is no half of a pair or its partner is missing.
int FindSplitPartner(int piece, int period, int& partnerPeriod);

// The score of placing the piece with its block starting at (day, period), the mask in
// g_violationFlags; -1 when it cannot go there (nothing left to place that week, the block runs
// past the day, a cell of it or of its linked week-2 block holds a piece or blocks).
int EvaluatePlacement(int piece, int day, int period);
// The same for a piece whose class cells are empty but which its teachers and rooms still count;
// the remaining count is not tested.
int EvaluatePlacedPiece(int piece, int day, int period, int allowUnusable);

// Writes piece and state into a class cell (a -90 cell keeps its state) and the mask from
// g_violationFlags (engine/conditions.h; maskMode -1, 0 and 1 replace the mask, any other value ORs
// into it), then re-scores the part-time teachers' day: the cells of their other pieces that day
// get the part-time gap bit set or cleared and their score again (ScoreCellFlags), their creation
// counters following the new score. -1 for a bad class, else 0.
int SetClassCell(int classRow, int day, int period, int piece, int state, int maskMode);

// Places the piece with state (a score of 0 or more, or -1 to fix it) and, for a half of a split
// pair, its partner, each half then written with its own evaluation (or -1): both halves or
// neither. 0, or -1 when refused.
int PlacePiece(IDrawContext* dc, int piece, int day, int period, int state, int redraw);
int PlacePieceInView(IDrawContext* dc, int piece, int day, int period, int state, int redraw, IClassCellView* view);
// Removes the piece whose block covers (day, period) and, for a half of a split pair, its partner.
// The result of the last erase; -1 for a bad piece.
int RemovePiece(IDrawContext* dc, int piece, int day, int period, int redraw);
[[nodiscard]] int RemovePieceInView(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view);

// The writer of PlacePiece: one piece, no partner. 0; -1 when refused (bad piece, nothing left to
// place that week, a state below -1, a block that does not fit the day or meets another piece).
int WritePieceCells(IDrawContext* dc, int piece, int day, int period, int state, int redraw);
[[nodiscard]] int WritePieceCellsInView(IDrawContext* dc, int piece, int day, int period, int state, int redraw,
                          IClassCellView* view);
// The eraser of RemovePiece: one piece, no partner, from the start of its block that covers
// (day, period). For a piece of kind 1 the old state of its cell, else 0; -1 for a bad piece or
// when no cell of the block holds the piece.
int ErasePieceCells(IDrawContext* dc, int piece, int day, int period, int redraw);
int ErasePieceCellsInView(IDrawContext* dc, int piece, int day, int period, int redraw, IClassCellView* view);

// Writes the class cells only (the timetable file readers; a rebuild follows): each share up to
// the first cell that holds a piece, and the linked cells. A state below -1 is written as 0. 0, or
// -1 for a bad piece or a block that does not fit the day. A cell another piece holds already (two
// lines of one class cell) is noted with the cells of the block after it (TakeLessonsWithoutACell).
int PutPieceCells(int piece, int day, int period, int state);
// A class cell of a lesson that PutPieceCells could not write because another piece held it: the
// lesson is not in the store.
struct CellWithoutItsLesson {
    int classRow = 0, day = 0, period = 0, piece = 0;
};
// The cells PutPieceCells could not write since the last call (or ForgetLessonsWithoutACell), each
// once, in the order met; the list is emptied. RebuildTimetable counts them left out.
std::vector<CellWithoutItsLesson> TakeLessonsWithoutACell();
// A new load begins: what an earlier one could not put down is no longer the store's concern.
void ForgetLessonsWithoutACell();
// Writes the class cells of a piece being re-evaluated where it stands (cells that are empty, hold
// the piece or the re-evaluation marker -1) and counts them in the column of their state; the
// modified flag is left alone. 0, or -1 for a bad piece or a block that does not fit the day.
int RestorePieceCells(int piece, int day, int period, int state);


// The cell of a piece that stands in the way of placing the piece at (day, period) under the
// condition (bit number 1 to 16 of ClassifyViolations). 0 with the cell; -1 the cell was already
// moved in this chain (or nothing found for 1, 5 and 6); -2 the cell is fixed or holds a slot code;
// -3 its piece is not of kind 1 although requireKind1 is 1; -4 nothing found or the condition is not
// one that moving a piece can solve.
int FindConflictCell(int piece, int condition, int teacher, int room, int day, int period, int requireKind1,
                     int& classRow, int& conflictDay, int& conflictPeriod);
// Whether the conflicts of g_violationFlags can be cleared by moving other pieces away, and in
// execute mode clears them (removed becomes 1). -1 a bad piece or a condition that moving cannot
// cure; -4 no condition that this handles; 0 every conflict has a movable piece; else the last
// failure code of FindConflictCell (a later conflict that has a movable piece never hides it).
int ResolveConflicts(IDrawContext* dc, int piece, int day, int period, int block, int execute, int& removed);
