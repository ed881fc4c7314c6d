#pragma once
// The timetable store: for every class, teacher and room a row of cells, one cell per day of the
// cycle and period of the day, and the slot grids of the school, the grades, the school duties and
// the meetings. Every placement, removal, evaluation, display and file operation reads and writes
// the grids through these accessors; the grids themselves are allocated with the tables (g_grid).
//
// Rows, days and periods are 1-based. A cell of row r lives at element SlotIndex(r, day, period)
// of its grid (element 0 is not a cell); the row stride follows the current week shape, so a
// change of g_cycleDays or g_periodsPerDay re-interprets every grid.
#include <cstddef>
#include <memory>
#include <vector>

#include "data/timetable/cell_states.h"
#include "data/zeroed_table.h"

// The level whose slot grid set a slot code.
enum SlotLevel : int {
    SLOT_LEVEL_ENTITY = 0,  // the class's, teacher's or room's own grid
    SLOT_LEVEL_GROUP = 1,   // the grade's or school duty's grid
    SLOT_LEVEL_SCHOOL = 2,  // the school-wide grid
};
// The slot code of a family (CELL_FORBIDDEN or one of the SLOT_ values) at a level.
constexpr int SlotCode(CellState family, SlotLevel level) { return int(family) - int(level); }

// A meeting slot grid holds 1 where the meeting is held.
inline constexpr int MEETING_HELD = 1;
// A special-slot letter in a row whose kind has no such family (a teacher's Ｈ．Ｒ., say).
inline constexpr int SLOT_FAMILY_NOT_APPLICABLE = 999;

// The families of grid rows, numbered as the kinds of the slot-attribute file.
enum GridFamily : int {
    GRID_TEACHER = 1,  // g_teacherGrid, g_teacherCellCount, g_teacherCellState, g_teacherSlotAttributes
    GRID_CLASS = 2,    // g_classGrid, g_classCellState, g_classCellFlags, g_classSlotAttributes
    GRID_ROOM = 3,     // g_roomGrid, g_roomCellCount, g_roomCellState, g_roomSlotAttributes
    GRID_GRADE = 4,    // g_gradeSlotState
    GRID_DUTY = 5,     // g_dutySlotState
    GRID_MEETING = 6,  // g_meetingSlotState
    GRID_SCHOOL = 7,   // g_schoolSlotState, one row
};

// Work values that the grid operations share with the frames.
struct GridWorkState {
    int g_printToolMode = 0;   // 1 while the main window is in the print-layout mode (刷匠)
};
extern GridWorkState g_gridWork;

// ((row - 1) x g_cycleDays + day - 1) x g_periodsPerDay + period.
int SlotIndex(int row, int day, int period);
// The element of a cell in one of the grids of g_grid: SlotIndex, or 0 when the cell lies outside
// the grid or outside its row (a day beyond the cycle, a period beyond the day), so that nothing is
// read or written past a row.
std::size_t GridCellIndex(const ZeroedVector<int>& grid, int row, int day, int period);
// First and last day of week 0 or 1: in the variable mode week 0 is days 1..g_week1Days and week
// 1 the five days after it; otherwise (and for any other week) days 1..g_cycleDays.
void WeekDayRange(int week, int& firstDay, int& lastDay);

// Class cells; a class outside 1..g_classCount gives the result named and touches nothing.
int GetClassCellPiece(int classRow, int day, int period);  // 0 for a bad class
int GetClassCellState(int classRow, int day, int period);  // 0 for a bad class
int GetClassCellFlags(int classRow, int day, int period);  // 0 for a bad class
// Write the state or the mask of a class cell alone, re-scoring nothing (SetClassCell of
// engine/placement.h writes a piece with its score). -1 for a bad class.
int SetClassCellState(int classRow, int day, int period, int state);
int SetClassCellFlags(int classRow, int day, int period, int mask);
// Empties a class cell (its state -90 when the school slot is -90; the mask stays) and takes the
// old piece out of one teacher cell and one room cell. The old state; -1 for a bad class.
int ClearClassCell(int classRow, int day, int period, int teacher, int room);
// First period of the class's day that holds the piece; 0 none.
int FindPieceInDay(int classRow, int day, int piece);
// First period of the block of the cell's piece that covers the cell: the runs of the piece in the
// class's day are cut into blocks of its block length from their first period, so back-to-back
// blocks of one piece stay apart and a run still being written starts at its first period. The
// period itself when the cell is empty.
int FindBlockStart(int classRow, int day, int period);
// The same for a given piece and block length; the period itself when the cell does not hold it.
int FindPieceBlockStart(int classRow, int day, int period, int piece, int block);
// State of the first class (in class order) whose cell at the slot holds the piece; 0 none.
int GetPieceCellState(int piece, int day, int period);

// Teacher cells. The getters read any allocated row; the writers refuse (-1) a teacher outside
// 1..g_teacherCount.
int GetTeacherCellPiece(int teacher, int day, int period);
int GetTeacherCellCount(int teacher, int day, int period);
int GetTeacherCellState(int teacher, int day, int period);
int AddTeacherCellPiece(int teacher, int day, int period, int piece);
int SetTeacherCell(int teacher, int day, int period, int piece, int count);
int SetTeacherCellState(int teacher, int day, int period, int state);
int RemoveTeacherCellPiece(int teacher, int day, int period);

// Room cells; -1 for a room outside 1..g_roomCount. Rooms coded "R9999" (no room) are not counted.
int GetRoomCellPiece(int room, int day, int period);
int GetRoomCellCount(int room, int day, int period);
int GetRoomCellState(int room, int day, int period);
int AddRoomCellPiece(int room, int day, int period, int piece);  // 1 entered, 0 no-room code
int SetRoomCellState(int room, int day, int period, int state);
int RemoveRoomCellPiece(int room, int day, int period, int piece);

// Slot grids (row 1 of the school grid); any allocated row is read and written.
int GetSchoolSlotState(int day, int period);
int SetSchoolSlotState(int day, int period, int state);
int GetGradeSlotState(int grade, int day, int period);
int SetGradeSlotState(int grade, int day, int period, int state);
int GetDutySlotState(int duty, int day, int period);
int SetDutySlotState(int duty, int day, int period, int state);
int GetMeetingSlotState(int meeting, int day, int period);
int SetMeetingSlotState(int meeting, int day, int period, int value);

// The slot attribute of any family's row as the slot-attribute file holds it: the stored attributes
// of a teacher, class or room row (never the cell states the rebuild derives from them), or the
// slot grid of a grade, duty, meeting or the school (row 1). The getter gives 0 and the setter -1
// (writing nothing) for a cell outside the family's grid or outside its row. A changed attribute
// reaches the cell states with the next RebuildDerivedSlotTables (engine/rebuild.h).
int GetFamilySlotState(GridFamily family, int row, int day, int period);
int SetFamilySlotState(GridFamily family, int row, int day, int period, int state);

// Clearing the placements of a week (WeekDayRange). Class cells lose piece, mask and any state
// that does not block (scores, fixed, △); teacher and room cells lose piece and count and keep
// their states. A row out of range does nothing.
void ClearClassRow(int classRow, int week);
void ClearTeacherRow(int teacher, int week);
void ClearRoomRow(int room, int week);
// Every class, teacher and room row for the week, then the print-tool slot tables.
void ClearTimetableWeek(int week);
// Zeroes one row of g_printToolSlotCell and g_printToolSlotLines over days 1..g_cycleDays.
void ClearCellLayoutRow(int row);

// Cells moved in the current exchange or repair chain.
int IsCellMarked(int classRow, int day, int period);
void MarkCell(int classRow, int day, int period);
void ClearCellMarks();

// The rows of the family that the tables hold (the school's grid has one).
int GridFamilyRows(GridFamily family);
// The elements of one of the grids of g_grid that may be read: the rows the tables hold and the
// rows that held values since the grids were last cleared (g_slotGridsInUse), of the family the
// grid belongs to; the whole of a grid of none (the piece order). Past them a row is cleared before
// it comes into use (ClearGridRow, the clear of a timetable), so nothing there is ever read.
std::size_t GridElementsInUse(const ZeroedVector<int>& grid);
// A grid of the same size holding the first count elements of from (the rest zero and untouched:
// a grid sized for the capacities costs no memory past the rows a school uses).
ZeroedVector<int> CopyOfFirstElements(const ZeroedVector<int>& from, std::size_t count);
// g_grid with every grid copied as far as GridElementsInUse: what any reader reads is the same.
struct GridState;
GridState CopyOfGridsInUse();

// Zeroes the slot-attribute and cell-state grids of every family (the stored attributes and cell
// states of the teachers, classes and rooms, the slot grids of the grades, duties, meetings and the
// school) before the slot attributes are read: the rows the tables hold in the current week shape,
// and whatever rows held values before. The rest of each grid, allocated for the capacities, is
// left untouched.
void ClearSlotStateGrids();

// Rows owned by master records. A row holds g_cycleDays x g_periodsPerDay cells (GridRowCells of
// data/master_table.h) of every grid of its family;
// -1 when a row lies outside its grids, else 0.
// Zeroes a row (a record was added).
int ClearGridRow(GridFamily family, int row);
// A record was deleted from a table of count records: the rows after it move up by one and the
// last row is cleared.
int RemoveGridRow(GridFamily family, int row, int count);
// Two records exchanged places.
int SwapGridRows(GridFamily family, int rowA, int rowB);
// A record was taken out of position from and put in front of the record at position to (to may
// be one past the last record); nothing when to is from or from + 1.
int MoveGridRow(GridFamily family, int from, int to);

// The row that a code owns in its family (the school's code is "B0000"); 0 when no record has the
// code or it is its kind's none code.
int FindGridRow(GridFamily family, const char* code10);
// While one lives (they nest), FindGridRow answers from an index of each family's codes, for a load
// that names many rows by their codes; the tables must not change meanwhile.
struct GridRowIndexes;
class ScopedGridRowIndex {
public:
    ScopedGridRowIndex();
    ~ScopedGridRowIndex();
    ScopedGridRowIndex(const ScopedGridRowIndex&) = delete;
    ScopedGridRowIndex& operator=(const ScopedGridRowIndex&) = delete;

private:
    std::unique_ptr<GridRowIndexes> indexes_;
    const GridRowIndexes* saved_;
};
