#pragma once
// Bringing the class, teacher and room grids and the creation counters back into line with the
// pieces, the slot attributes and the conditions after anything changed: every placed piece scored
// again where it stands (ReevaluateTimetable), or every piece taken out and placed again, fixed
// pieces first (RebuildTimetable). Both use the condition masks of the class cells as scratch for
// the piece of each cell while they work, place without repainting (callers redraw afterwards),
// leave entry 0 of g_timetableModified as they found it, and end with RecountCreationCounters.

#include <vector>

class IDrawContext;

// Scores every placed piece again at its cells. A piece that can no longer be scored where it
// stands (its linked week-2 block no longer fits, say) stays there as an absolute violation, so
// that its teacher, room and remaining counts keep agreeing with the class cells. 0.
int ReevaluateTimetable(IDrawContext* dc);

// Empties the grids, counts the units to place again, derives the slot codes, then places every
// piece again where its block stood: fixed pieces first (only where their whole block is still
// fixed and free), then the others in class, day and period order with the score the place now
// has. A piece that no longer fits there drops out and is counted as unplaced. The result of the
// last ComputePieceWeeklyCounts.
int RebuildTimetable(IDrawContext* dc);

// A lesson that the last RebuildTimetable did not put back: its class cell (class row, day of the
// cycle, period) and the piece the cell held.
struct LessonLeftOut {
    int classRow = 0, day = 0, period = 0, piece = 0;
};
// The lessons the last RebuildTimetable did not put back, in class, day and period order: each class
// cell that held a piece before it and holds none, or another piece, after it (one cell a lesson of
// a block; in the fixed mode, the second week's repeat of a first-week lesson left out too), and
// each cell of a lesson that the load before it could not put down because another piece held the
// cell (TakeLessonsWithoutACell of engine/placement.h).
const std::vector<LessonLeftOut>& LessonsLeftOutByLastRebuild();

// Columns 1 to 4 (○, △, ×, 確定) of both groups and both weeks of g_creationCounters from the class
// cells: each class cell that holds a piece counts once, by its piece's group, its week and its
// state. Columns 0 and 5 are left as they are.
void RecountCreationCounters();

// Derives the slot codes of class, teacher and room cells from their stored slot attributes, the
// school, grade, duty and meeting grids and the homeroom classes. The stored attributes are only
// read: the merged codes live in the cell states alone.
void RebuildDerivedSlotTables();

// The sequences that bring the timetable store up to date after the tables changed; the creation
// and display screens run them according to g_dataChangeLevel and g_linkState.
// As RefreshSlotTables (data/store/linking.h), with the derived slot codes rebuilt after linking;
// g_linkState becomes 1. The link errors plus the result of the last ComputePieceWeeklyCounts.
int RelinkAndRebuild();
// Derived slot codes, then the whole timetable placed again; g_dataChangeLevel becomes 0.
void RebuildAndRedraw(IDrawContext* dc);
// Links the tables and places the whole timetable again; g_dataChangeLevel becomes 0. The link
// errors plus the rebuild's result.
int RelinkAndRedraw(IDrawContext* dc);
// After records were added or deleted while the store holds changes not yet written: the store's
// cells follow the piece table (data/timetable/store_pieces.h), so the tables are linked, the derived
// slot codes and the piece order built again, and the timetable placed again where it stands
// (RebuildTimetable) rather than loaded again from its file, which lacks those changes;
// g_linkState becomes 1 and g_dataChangeLevel 0. The link errors plus the rebuild's result.
int RelinkKeepingTimetable(IDrawContext* dc);
