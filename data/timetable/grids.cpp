/*
 * Keeps the timetable as flat integer grids in g_grid and addresses cells through GridCellIndex,
 * whose 0 for a nonexistent cell becomes a zero read or a skipped write. Teacher and room cells
 * hold one shown piece and a count; a removal finds the piece still to show by scanning the class
 * cells, so the class cell has to be emptied first. Slot attribute writes also raise a per-family
 * mark of elements in use, which lets copying and clearing skip the unused tail of grids sized for
 * capacity. Row operations shift a record's row in its family's grids together.
 */
#include "data/timetable/grids.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/code_lookup.h"
#include "data/master_table.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

GridWorkState g_gridWork;

namespace {
StateResetter resetter([] { g_gridWork = GridWorkState{}; });

// A cell outside the grid reads as 0, the same as an empty one; a caller that must tell them apart
// asks GridCellIndex itself.
int Read(const ZeroedVector<int>& grid, int row, int day, int period) {
    std::size_t i = GridCellIndex(grid, row, day, period);
    return i ? grid[i] : 0;
}

// Gives no sign when the cell does not exist, so functions that report a refused cell test
// GridCellIndex before writing.
void Write(ZeroedVector<int>& grid, int row, int day, int period, int value) {
    if (std::size_t i = GridCellIndex(grid, row, day, period)) grid[i] = value;
}

// These three test against the records the tables hold now. GridCellIndex is looser: it accepts
// any row the grid has room for.
bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidTeacher(int t) { return t >= 1 && t <= g_store.g_teacherCount; }
bool ValidRoom(int r) { return r >= 1 && r <= g_store.g_roomCount; }

// "R9999...": the lesson needs no room; such rooms are never counted.
bool IsNoRoom(int room) { return std::memcmp(g_store.g_rooms[std::size_t(room - 1)].code, "R9999", 5) == 0; }

// A reference field that is not set: its kind letter followed by "9999".
bool IsUnset(const char* code) { return std::memcmp(code + 1, "9999", 4) == 0; }

template <typename Rec>
int FindCodeRow(const CodeIndex* index, const ZeroedVector<Rec>& table, int count, const char* code10) {
    // A negative search result becomes 0, so callers test a single value for "no row". The index
    // may be null when no ScopedGridRowIndex is alive.
    return std::max(FindRowByCode(index, table, count, code10), 0);
}

bool PieceHasTeacher(int piece, int teacher) {
    int t = 0;
    // Teachers of a piece are numbered from 1, and a negative result ends the list.
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
        if (t == teacher) return true;
    return false;
}

bool PieceHasRoom(int piece, int room) {
    int r = 0;
    for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n)
        if (r == room) return true;
    return false;
}

// The grids whose rows a family owns.
std::vector<ZeroedVector<int>*> FamilyGrids(GridFamily family) {
    auto& g = g_grid;
    switch (family) {
    case GRID_TEACHER:
        return {&g.g_teacherGrid, &g.g_teacherCellCount, &g.g_teacherCellState, &g.g_teacherSlotAttributes};
    case GRID_CLASS: return {&g.g_classGrid, &g.g_classCellState, &g.g_classCellFlags, &g.g_classSlotAttributes};
    case GRID_ROOM: return {&g.g_roomGrid, &g.g_roomCellCount, &g.g_roomCellState, &g.g_roomSlotAttributes};
    case GRID_GRADE: return {&g.g_gradeSlotState};
    case GRID_DUTY: return {&g.g_dutySlotState};
    case GRID_MEETING: return {&g.g_meetingSlotState};
    case GRID_SCHOOL: return {&g.g_schoolSlotState};
    }
    // An unlisted family gets an empty list, which RowsFit rejects, so the row operations answer
    // -1 for it.
    return {};
}

// The slot-attribute and cell-state grids of a family: what a load of the slot attributes clears.
std::vector<ZeroedVector<int>*> FamilyStateGrids(GridFamily family) {
    // Pieces, counts and class masks are left out, so clearing by this list does not remove
    // placements.
    auto& g = g_grid;
    switch (family) {
    case GRID_TEACHER: return {&g.g_teacherCellState, &g.g_teacherSlotAttributes};
    case GRID_CLASS: return {&g.g_classCellState, &g.g_classSlotAttributes};
    case GRID_ROOM: return {&g.g_roomCellState, &g.g_roomSlotAttributes};
    case GRID_GRADE: return {&g.g_gradeSlotState};
    case GRID_DUTY: return {&g.g_dutySlotState};
    case GRID_MEETING: return {&g.g_meetingSlotState};
    case GRID_SCHOOL: return {&g.g_schoolSlotState};
    }
    return {};
}

// Rows 1..lastRow of the family's grids may hold values from now on (in the current row length).
void NoteRowsInUse(GridFamily family, long long lastRow) {
    if (lastRow < 1) return;
    std::size_t& inUse = g_grid.g_slotGridsInUse[std::size_t(family)];
    // The mark counts elements, with the unused element 0 included, and here it can only grow.
    // With 6 days of 8 periods a row has 48 cells, so lastRow 3 gives 3 x 48 + 1 = 145.
    inUse = std::max(inUse, std::size_t(lastRow * GridRowCells() + 1));
}

// True when rows 1..lastRow lie whole inside every grid of the family.
bool RowsFit(const std::vector<ZeroedVector<int>*>& grids, int lastRow) {
    if (grids.empty() || lastRow < 1) return false;
    // Cells start at element 1, so with 48 cells a row, row 3 ends at element 144 and each grid
    // needs at least 145 elements.
    long long end = static_cast<long long>(lastRow) * GridRowCells();  // last element of the row
    for (const auto* v : grids)
        if (end >= static_cast<long long>(v->size())) return false;
    return true;
}

ZeroedVector<int>::iterator RowBegin(ZeroedVector<int>& grid, int row) {
    // Row + 1 gives the end of a row. After RowsFit has accepted the last row, the begin of the
    // row after it is at most grid.end(), so it serves as an end iterator but must not be read.
    return grid.begin() + (static_cast<long long>(row - 1) * GridRowCells() + 1);
}
}  // namespace

std::size_t GridCellIndex(const ZeroedVector<int>& grid, int row, int day, int period) {
    const auto& s = g_settings;
    // The day and period limits matter as much as the grid's size: period 9 of an 8-period day
    // would otherwise land on period 1 of the next day, or of the next row.
    if (row < 1 || day < 1 || day > s.g_cycleDays || period < 1 || period > s.g_periodsPerDay) return 0;
    // With 5 days of 8 periods, row 2, day 3, period 4 is ((2 - 1) x 5 + 2) x 8 + 4 = 60. The wide
    // type keeps a large row number from overflowing before the size test.
    long long i = ((static_cast<long long>(row) - 1) * s.g_cycleDays + day - 1) * s.g_periodsPerDay + period;
    return i < static_cast<long long>(grid.size()) ? std::size_t(i) : 0;
}

int SlotIndex(int row, int day, int period) {
    // Same formula as GridCellIndex but unchecked and in int, so the caller answers for the
    // ranges.
    return ((row - 1) * g_settings.g_cycleDays + day - 1) * g_settings.g_periodsPerDay + period;
}

void WeekDayRange(int week, int& firstDay, int& lastDay) {
    const auto& s = g_settings;
    firstDay = 1;
    lastDay = s.g_cycleDays;
    if (s.g_timetableMode == TT_MODE_VARIABLE && week == 0) {
        lastDay = s.g_week1Days;
    } else if (s.g_timetableMode == TT_MODE_VARIABLE && week == 1) {
        firstDay = s.g_week1Days + 1;
        lastDay = s.g_week1Days + 5;
    }
    // The cut to the cycle can leave week 1 short or empty. With g_week1Days 5 and a cycle of 8
    // days it is days 6 to 8; with a cycle of 5 days it is 6 to 5, and a loop from first to last
    // runs no turn.
    lastDay = std::min(lastDay, s.g_cycleDays);
}

// ---------------------------------------------------------------------------------------------
// Class cells

int GetClassCellPiece(int c, int day, int period) {
    return ValidClass(c) ? Read(g_grid.g_classGrid, c, day, period) : 0;
}

int GetClassCellState(int c, int day, int period) {
    return ValidClass(c) ? Read(g_grid.g_classCellState, c, day, period) : 0;
}

int GetClassCellFlags(int c, int day, int period) {
    return ValidClass(c) ? Read(g_grid.g_classCellFlags, c, day, period) : 0;
}

int SetClassCellState(int c, int day, int period, int state) {
    std::size_t cell = ValidClass(c) ? GridCellIndex(g_grid.g_classCellState, c, day, period) : 0;
    // A day or period outside the grid is refused with -1 too, not just a bad class.
    if (!cell) return -1;
    g_grid.g_classCellState[cell] = state;
    return 0;
}

int SetClassCellFlags(int c, int day, int period, int mask) {
    std::size_t cell = ValidClass(c) ? GridCellIndex(g_grid.g_classCellFlags, c, day, period) : 0;
    if (!cell) return -1;
    g_grid.g_classCellFlags[cell] = mask;
    return 0;
}

int ClearClassCell(int c, int day, int period, int teacher, int room) {
    auto& g = g_grid;
    if (!ValidClass(c)) return -1;
    // Piece and state are read before the cell is overwritten: the room removal needs the old
    // piece and the caller gets the old state.
    int oldPiece = Read(g.g_classGrid, c, day, period);
    int oldState = Read(g.g_classCellState, c, day, period);
    // The class cell must be empty before the two removals below. They scan the class cells for a
    // piece that still uses the teacher or room, and would otherwise find the one being taken out
    // and keep showing it.
    Write(g.g_classGrid, c, day, period, 0);
    Write(g.g_classCellState, c, day, period, GetSchoolSlotState(day, period) == CELL_UNUSABLE ? CELL_UNUSABLE : 0);
    // A teacher or room number out of range, such as 0 for none, is refused inside these calls and
    // their result is ignored, so the class cell is cleared all the same.
    RemoveTeacherCellPiece(teacher, day, period);
    RemoveRoomCellPiece(room, day, period, oldPiece);
    return oldState;
}

int FindPieceInDay(int c, int day, int piece) {
    if (!ValidClass(c)) return 0;
    for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
        // The cell is tested on its own because Read would give 0 for one outside the grid, which
        // would match a search for piece 0. Searching for 0 thus finds the first empty period.
        std::size_t cell = GridCellIndex(g_grid.g_classGrid, c, day, p);
        if (cell && g_grid.g_classGrid[cell] == piece) return p;
    }
    return 0;
}

int FindPieceBlockStart(int c, int day, int period, int piece, int block) {
    // A block length of 0 or 1 ends here, which also keeps the division below away from zero.
    // Piece 0 is excluded because neighbouring empty cells would look like one run.
    if (GetClassCellPiece(c, day, period) != piece || piece == 0 || block < 2) return period;
    int runStart = period;
    while (runStart > 1 && GetClassCellPiece(c, day, runStart - 1) == piece) --runStart;
    // The integer division counts the whole blocks before the cell. If a piece with block length 2
    // fills periods 3 to 6, period 6 gives 3 + (6 - 3) / 2 x 2 = 5, and period 4 gives 3.
    return runStart + (period - runStart) / block * block;
}

int FindBlockStart(int c, int day, int period) {
    const int piece = GetClassCellPiece(c, day, period);
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    // For an empty cell the piece is 0 and the period comes back unchanged, whatever block length
    // was read.
    return FindPieceBlockStart(c, day, period, piece, block);
}

int GetPieceCellState(int piece, int day, int period) {
    // Piece 0 would match the first empty class cell and return that cell's state.
    if (piece == 0) return 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        if (GridCellIndex(g_grid.g_classGrid, c, day, period) && GetClassCellPiece(c, day, period) == piece)
            return GetClassCellState(c, day, period);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Teacher cells

int GetTeacherCellPiece(int t, int day, int period) { return Read(g_grid.g_teacherGrid, t, day, period); }
int GetTeacherCellCount(int t, int day, int period) { return Read(g_grid.g_teacherCellCount, t, day, period); }
int GetTeacherCellState(int t, int day, int period) { return Read(g_grid.g_teacherCellState, t, day, period); }

int AddTeacherCellPiece(int t, int day, int period, int piece) {
    auto& g = g_grid;
    if (!ValidTeacher(t)) return -1;
    int count = 1;
    // The count continues only from a cell that shows a piece; an empty cell starts at 1 whatever
    // count it held. In print-layout mode the new piece replaces the old one and the count starts
    // at 1 again.
    if (g_gridWork.g_printToolMode != 1 && GetTeacherCellPiece(t, day, period) != 0)
        count = GetTeacherCellCount(t, day, period) + 1;
    // The newest piece is the one shown, unlike in a room cell. A cell with piece 12 and count 1
    // that receives piece 30 shows 30 with count 2.
    Write(g.g_teacherGrid, t, day, period, piece);
    Write(g.g_teacherCellCount, t, day, period, count);
    return 0;
}

int SetTeacherCell(int t, int day, int period, int piece, int count) {
    if (!ValidTeacher(t)) return -1;
    Write(g_grid.g_teacherGrid, t, day, period, piece);
    Write(g_grid.g_teacherCellCount, t, day, period, count);
    return 0;
}

int SetTeacherCellState(int t, int day, int period, int state) {
    if (!ValidTeacher(t)) return -1;
    Write(g_grid.g_teacherCellState, t, day, period, state);
    return 0;
}

// Takes no piece number: what remains is worked out from the class cells, so the removed piece
// must already be gone from them.
int RemoveTeacherCellPiece(int t, int day, int period) {
    if (!ValidTeacher(t)) return -1;
    int count = GetTeacherCellCount(t, day, period);
    // A negative count is left as it is, and ClearTeacherRow keeps it too.
    if (count < 0) return 0;
    if (count == 0) {
        SetTeacherCell(t, day, period, 0, 0);
        return 0;
    }
    // The cell shows the first remaining piece of the teacher in class order.
    for (int c = 1; c <= g_store.g_classCount; ++c) {
        // A cell with count 2 ends up showing the piece of the first class found here, with count
        // 1.
        int q = GetClassCellPiece(c, day, period);
        if (q > 0 && PieceHasTeacher(q, t)) {
            SetTeacherCell(t, day, period, q, count - 1);
            return 0;
        }
    }
    // No class holds a piece of this teacher at the slot any more, so the cell is emptied even if
    // its count was above 1.
    SetTeacherCell(t, day, period, 0, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Room cells

int GetRoomCellPiece(int r, int day, int period) {
    // The -1 stands for a bad room number alone; a valid room with a day or period out of range
    // still reads 0.
    return ValidRoom(r) ? Read(g_grid.g_roomGrid, r, day, period) : -1;
}

int GetRoomCellCount(int r, int day, int period) {
    return ValidRoom(r) ? Read(g_grid.g_roomCellCount, r, day, period) : -1;
}

int GetRoomCellState(int r, int day, int period) {
    return ValidRoom(r) ? Read(g_grid.g_roomCellState, r, day, period) : -1;
}

int AddRoomCellPiece(int r, int day, int period, int piece) {
    auto& g = g_grid;
    // The range test has to come before IsNoRoom, which uses r - 1 as an index into g_rooms.
    if (!ValidRoom(r)) return -1;
    if (IsNoRoom(r)) return 0;
    // The cell keeps showing the first piece entered; only the count grows.
    if (GetRoomCellPiece(r, day, period) == 0 || g_gridWork.g_printToolMode == 1) {
        // In print-layout mode this branch also runs on an occupied cell, so the latest piece
        // replaces the one shown and the count returns to 1.
        Write(g.g_roomGrid, r, day, period, piece);
        Write(g.g_roomCellCount, r, day, period, 1);
    } else {
        Write(g.g_roomCellCount, r, day, period, GetRoomCellCount(r, day, period) + 1);
    }
    return 1;
}

int SetRoomCellState(int r, int day, int period, int state) {
    if (!ValidRoom(r)) return -1;
    Write(g_grid.g_roomCellState, r, day, period, state);
    return 0;
}

int RemoveRoomCellPiece(int r, int day, int period, int piece) {
    auto& g = g_grid;
    if (!ValidRoom(r)) return -1;
    if (IsNoRoom(r)) return 0;
    int count = GetRoomCellCount(r, day, period);
    // A count already at 0 is not lowered further; the cell is then just emptied below.
    if (count >= 1) Write(g.g_roomCellCount, r, day, period, --count);
    if (count <= 0) {
        Write(g.g_roomGrid, r, day, period, 0);
        return 0;
    }
    // Another piece is shown, so lowering the count was enough. With count 2 and piece 12 shown,
    // taking out 30 leaves 12 with count 1.
    if (GetRoomCellPiece(r, day, period) != piece) return 0;
    // The shown piece was the one removed, so the first class whose piece uses the room supplies
    // the new one. As with teachers, the class cell must have been emptied before.
    for (int c = 1; c <= g_store.g_classCount; ++c) {
        int q = GetClassCellPiece(c, day, period);
        if (q > 0 && PieceHasRoom(q, r)) {
            Write(g.g_roomGrid, r, day, period, q);
            return 0;
        }
    }
    // No class cell backs the remaining count, so piece and count are both reset.
    Write(g.g_roomGrid, r, day, period, 0);
    Write(g.g_roomCellCount, r, day, period, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Slot grids

int GetSchoolSlotState(int day, int period) { return Read(g_grid.g_schoolSlotState, 1, day, period); }
int SetSchoolSlotState(int day, int period, int state) {
    // The cast drops the -1 of a refused cell, so this setter, like the grade, duty and meeting
    // ones, answers 0 even when nothing was written. A caller that needs to know uses
    // SetFamilySlotState directly.
    static_cast<void>(SetFamilySlotState(GRID_SCHOOL, 1, day, period, state));
    return 0;
}
int GetGradeSlotState(int grade, int day, int period) { return Read(g_grid.g_gradeSlotState, grade, day, period); }
int SetGradeSlotState(int grade, int day, int period, int state) {
    static_cast<void>(SetFamilySlotState(GRID_GRADE, grade, day, period, state));
    return 0;
}
int GetDutySlotState(int duty, int day, int period) { return Read(g_grid.g_dutySlotState, duty, day, period); }
int SetDutySlotState(int duty, int day, int period, int state) {
    static_cast<void>(SetFamilySlotState(GRID_DUTY, duty, day, period, state));
    return 0;
}
int GetMeetingSlotState(int meeting, int day, int period) {
    return Read(g_grid.g_meetingSlotState, meeting, day, period);
}
int SetMeetingSlotState(int meeting, int day, int period, int value) {
    static_cast<void>(SetFamilySlotState(GRID_MEETING, meeting, day, period, value));
    return 0;
}

namespace {
// The grid that holds a family's slot attributes: the stored attributes of teachers, classes and
// rooms, the slot grid itself for the others.
ZeroedVector<int>* FamilyAttributeGrid(GridFamily family) {
    auto& g = g_grid;
    switch (family) {
    case GRID_TEACHER: return &g.g_teacherSlotAttributes;
    case GRID_CLASS: return &g.g_classSlotAttributes;
    case GRID_ROOM: return &g.g_roomSlotAttributes;
    case GRID_GRADE: return &g.g_gradeSlotState;
    case GRID_DUTY: return &g.g_dutySlotState;
    case GRID_MEETING: return &g.g_meetingSlotState;
    case GRID_SCHOOL: return &g.g_schoolSlotState;
    }
    return nullptr;
}
}  // namespace

int GetFamilySlotState(GridFamily family, int row, int day, int period) {
    const ZeroedVector<int>* grid = FamilyAttributeGrid(family);
    return grid ? Read(*grid, row, day, period) : 0;
}

int SetFamilySlotState(GridFamily family, int row, int day, int period, int state) {
    ZeroedVector<int>* grid = FamilyAttributeGrid(family);
    std::size_t cell = grid ? GridCellIndex(*grid, row, day, period) : 0;
    if (!cell) return -1;
    (*grid)[cell] = state;
    // Any allocated row may be written here, one the tables do not hold included.
    std::size_t& inUse = g_grid.g_slotGridsInUse[std::size_t(family)];
    // The mark is a number of elements, not an index: writing element 60 means 61 elements are in
    // use, counting element 0.
    inUse = std::max(inUse, cell + 1);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Clearing a week

void ClearClassRow(int c, int week) {
    // Touches the class grids alone. Teacher and room cells keep their pieces until their own rows
    // are cleared, as ClearTimetableWeek does.
    auto& g = g_grid;
    if (!ValidClass(c)) return;
    int first = 0, last = 0;
    WeekDayRange(week, first, last);
    for (int d = first; d <= last; ++d) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            Write(g.g_classGrid, c, d, p, 0);
            Write(g.g_classCellFlags, c, d, p, 0);
            // Slot codes stay; scores, fixed marks and △ go.
            if (Read(g.g_classCellState, c, d, p) >= CELL_BLOCKING_LIMIT) Write(g.g_classCellState, c, d, p, 0);
        }
    }
}

void ClearTeacherRow(int t, int week) {
    auto& g = g_grid;
    if (!ValidTeacher(t)) return;
    int first = 0, last = 0;
    WeekDayRange(week, first, last);
    for (int d = first; d <= last; ++d) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            Write(g.g_teacherGrid, t, d, p, 0);
            // Negative counts survive the clear, as they survive RemoveTeacherCellPiece; the piece
            // is zeroed either way.
            if (Read(g.g_teacherCellCount, t, d, p) >= 0) Write(g.g_teacherCellCount, t, d, p, 0);
        }
    }
}

void ClearRoomRow(int r, int week) {
    auto& g = g_grid;
    if (!ValidRoom(r)) return;
    int first = 0, last = 0;
    WeekDayRange(week, first, last);
    for (int d = first; d <= last; ++d) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            Write(g.g_roomGrid, r, d, p, 0);
            Write(g.g_roomCellCount, r, d, p, 0);
        }
    }
}

void ClearTimetableWeek(int week) {
    const auto& d = g_store;
    for (int c = 1; c <= d.g_classCount; ++c) ClearClassRow(c, week);
    for (int t = 1; t <= d.g_teacherCount; ++t) ClearTeacherRow(t, week);
    for (int r = 1; r <= d.g_roomCount; ++r) ClearRoomRow(r, week);
    // Class, teacher and room rows share the row numbers of the print-tool tables, so the largest
    // count covers them. With 30 classes, 50 teachers and 20 rooms, rows 1 to 50 are cleared, over
    // the whole cycle whichever week was asked for.
    int rows = std::max({d.g_classCount, d.g_teacherCount, d.g_roomCount});
    for (int row = 1; row <= rows; ++row) ClearCellLayoutRow(row);
}

void ClearCellLayoutRow(int row) {
    auto& d = g_store;
    for (int day = 1; day <= g_settings.g_cycleDays; ++day) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            Write(d.g_printToolSlotCell, row, day, p, 0);
            Write(d.g_printToolSlotLines, row, day, p, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Cell marks

int IsCellMarked(int c, int day, int period) {
    return ValidClass(c) ? Read(g_store.g_cellMarks, c, day, period) : 0;
}

void MarkCell(int c, int day, int period) {
    if (ValidClass(c)) Write(g_store.g_cellMarks, c, day, period, 1);
}

void ClearCellMarks() {
    auto& marks = g_store.g_cellMarks;
    // The marks of the classes lie end to end from element 1, so one run clears them: 40 slots and
    // 30 classes give elements 1 to 1200.
    long long n = static_cast<long long>(g_settings.g_slotsPerCycle) * g_store.g_classCount;
    // The limit keeps the last index inside the table; an empty table gives -1 and the loop does
    // not run.
    n = std::min<long long>(n, static_cast<long long>(marks.size()) - 1);
    for (long long i = 1; i <= n; ++i) marks[std::size_t(i)] = 0;
}

// ---------------------------------------------------------------------------------------------
// Rows owned by records

int GridFamilyRows(GridFamily family) {
    const auto& d = g_store;
    switch (family) {
    case GRID_TEACHER: return d.g_teacherCount;
    case GRID_CLASS: return d.g_classCount;
    case GRID_ROOM: return d.g_roomCount;
    case GRID_GRADE: return d.g_gradeCount;
    case GRID_DUTY: return d.g_dutyCount;
    case GRID_MEETING: return d.g_meetingCount;
    case GRID_SCHOOL: return 1;
    }
    return 0;
}

namespace {
// The family whose rows a grid of g_grid holds; 0 for none.
int FamilyOfGrid(const ZeroedVector<int>& grid) {
    // Grids are recognised by address, so only a member of g_grid itself has a family. A copy of
    // one gives 0, and GridElementsInUse then answers with its full size.
    const auto& g = g_grid;
    for (const auto* v : {&g.g_teacherGrid, &g.g_teacherGridCompare, &g.g_teacherCellCount, &g.g_teacherCellState,
                          &g.g_teacherSlotAttributes})
        if (v == &grid) return GRID_TEACHER;
    for (const auto* v :
         {&g.g_classGrid, &g.g_classGridCompare, &g.g_classCellFlags, &g.g_classCellState, &g.g_classSlotAttributes})
        if (v == &grid) return GRID_CLASS;
    for (const auto* v : {&g.g_roomGrid, &g.g_roomGridCompare, &g.g_roomCellCount, &g.g_roomCellState, &g.g_roomSlotAttributes})
        if (v == &grid) return GRID_ROOM;
    if (&grid == &g.g_gradeSlotState) return GRID_GRADE;
    if (&grid == &g.g_dutySlotState) return GRID_DUTY;
    if (&grid == &g.g_meetingSlotState) return GRID_MEETING;
    if (&grid == &g.g_schoolSlotState) return GRID_SCHOOL;
    return 0;
}
}  // namespace

std::size_t GridElementsInUse(const ZeroedVector<int>& grid) {
    const int family = FamilyOfGrid(grid);
    if (family == 0) return grid.size();
    const long long rows = GridFamilyRows(GridFamily(family));
    const std::size_t byRows = rows < 1 ? 0 : std::size_t(rows * GridRowCells() + 1);
    // The larger of two bounds counts, because SetFamilySlotState may write rows beyond the
    // tables. With 48 cells a row, 3 records give 145 elements; if row 5 was written to its end
    // the mark is 241, and 241 is the answer, cut to the grid's size.
    return std::min(grid.size(), std::max(byRows, g_grid.g_slotGridsInUse[std::size_t(family)]));
}

ZeroedVector<int> CopyOfFirstElements(const ZeroedVector<int>& from, std::size_t count) {
    ZeroedVector<int> copy(from.size());
    std::copy_n(from.begin(), std::min(count, from.size()), copy.begin());
    return copy;
}

GridState CopyOfGridsInUse() {
    // This must stay a reference: GridElementsInUse recognises the grids by their address in
    // g_grid.
    const GridState& g = g_grid;
    GridState copy;
    // Every grid of GridState is copied below: a grid added to it is added here too.
    static_assert(sizeof(GridState) == 20 * sizeof(ZeroedVector<int>) + sizeof(ZeroedVector<std::array<int, 2>>) +
                                           sizeof(std::array<std::size_t, 8>));
    for (auto member : {&GridState::g_pieceOrder, &GridState::g_classGrid, &GridState::g_classGridCompare,
                        &GridState::g_classCellFlags, &GridState::g_classCellState, &GridState::g_teacherGrid,
                        &GridState::g_teacherGridCompare, &GridState::g_teacherCellCount,
                        &GridState::g_teacherCellState, &GridState::g_roomGrid, &GridState::g_roomGridCompare,
                        &GridState::g_roomCellCount, &GridState::g_roomCellState, &GridState::g_schoolSlotState,
                        &GridState::g_gradeSlotState, &GridState::g_dutySlotState, &GridState::g_meetingSlotState,
                        &GridState::g_classSlotAttributes, &GridState::g_teacherSlotAttributes,
                        &GridState::g_roomSlotAttributes})
        copy.*member = CopyOfFirstElements(g.*member, GridElementsInUse(g.*member));
    // This table has another element type than the grids in the list, so it is copied whole.
    copy.g_pieceRemaining = g.g_pieceRemaining;
    // The marks go along, so that the copy still tells which rows beyond the tables held values.
    copy.g_slotGridsInUse = g.g_slotGridsInUse;
    return copy;
}

void ClearSlotStateGrids() {
    for (GridFamily family : {GRID_TEACHER, GRID_CLASS, GRID_ROOM, GRID_GRADE, GRID_DUTY, GRID_MEETING, GRID_SCHOOL}) {
        // What held values before, and the rows the tables hold now, which the file's rows fill.
        NoteRowsInUse(family, GridFamilyRows(family));
        // After the call above, the mark covers both older rows and the current tables. If it
        // stood at 241 and the tables now need 145, 241 elements are cleared and no stale row
        // stays behind.
        std::size_t& inUse = g_grid.g_slotGridsInUse[std::size_t(family)];
        for (ZeroedVector<int>* grid : FamilyStateGrids(family))
            std::fill_n(grid->begin(), std::min(inUse, grid->size()), 0);
        // The one place here where the mark goes down. It is reset after the fill, since the fill
        // needs the old value, and then raised to the rows the tables hold now.
        inUse = 0;
        NoteRowsInUse(family, GridFamilyRows(family));
    }
}

int ClearGridRow(GridFamily family, int row) {
    auto grids = FamilyGrids(family);
    // The row is tested against the grids' size, not the record count, so it can be cleared before
    // or after the count is raised.
    if (!RowsFit(grids, row)) return -1;
    NoteRowsInUse(family, row);
    for (auto* v : grids) std::fill_n(RowBegin(*v, row), GridRowCells(), 0);
    return 0;
}

int RemoveGridRow(GridFamily family, int row, int count) {
    auto grids = FamilyGrids(family);
    // The count is the one before the deletion, since the last old row is still to be moved and
    // cleared.
    if (row < 1 || row > count || !RowsFit(grids, count)) return -1;
    for (auto* v : grids) {
        // Deleting row 2 of 4 copies rows 3 and 4 onto 2 and 3, then zeroes row 4. The forward
        // copy suits the overlap because the target lies before the source; for the last row the
        // range is empty.
        std::copy(RowBegin(*v, row + 1), RowBegin(*v, count + 1), RowBegin(*v, row));
        std::fill_n(RowBegin(*v, count), GridRowCells(), 0);
    }
    return 0;
}

int SwapGridRows(GridFamily family, int rowA, int rowB) {
    auto grids = FamilyGrids(family);
    if (rowA < 1 || rowB < 1 || !RowsFit(grids, std::max(rowA, rowB))) return -1;
    // Equal rows end here because swap_ranges must not be given overlapping ranges. The range test
    // comes first, so a bad row gives -1 even when both are equal.
    if (rowA == rowB) return 0;
    NoteRowsInUse(family, std::max(rowA, rowB));
    for (auto* v : grids) std::swap_ranges(RowBegin(*v, rowA), RowBegin(*v, rowA + 1), RowBegin(*v, rowB));
    return 0;
}

int MoveGridRow(GridFamily family, int from, int to) {
    auto grids = FamilyGrids(family);
    // Position to may be one past the last record, so the last row really touched is to - 1.
    if (from < 1 || to < 1 || !RowsFit(grids, std::max(from, to - 1))) return -1;
    if (to == from || to == from + 1) return 0;
    NoteRowsInUse(family, std::max(from, to - 1));
    // Each rotation shifts the rows in between by one and keeps their order. Moving 2 in front of
    // 5 puts old row 2 at 4 and rows 3 and 4 at 2 and 3; moving 4 in front of 2 puts old row 4 at
    // 2 and rows 2 and 3 at 3 and 4.
    for (auto* v : grids) {
        if (from < to)  // the row goes down to just before row to
            std::rotate(RowBegin(*v, from), RowBegin(*v, from + 1), RowBegin(*v, to));
        else  // the row goes up in front of row to
            std::rotate(RowBegin(*v, to), RowBegin(*v, from), RowBegin(*v, from + 1));
    }
    return 0;
}

// Each index is built from its table and count at the moment of construction, so records added
// later are not covered. The school has none, its single row being matched by a fixed code.
struct GridRowIndexes {
    CodeIndex teachers{g_store.g_teachers, g_store.g_teacherCount};
    CodeIndex classes{g_store.g_classes, g_store.g_classCount};
    CodeIndex rooms{g_store.g_rooms, g_store.g_roomCount};
    CodeIndex grades{g_store.g_grades, g_store.g_gradeCount};
    CodeIndex duties{g_store.g_duties, g_store.g_dutyCount};
    CodeIndex meetings{g_store.g_meetings, g_store.g_meetingCount};
};

namespace {
// Points to the index of the innermost living ScopedGridRowIndex and owns nothing; null means
// searching without an index.
const GridRowIndexes* g_gridRowIndexes = nullptr;

const CodeIndex* IndexOf(GridFamily family) {
    const GridRowIndexes* x = g_gridRowIndexes;
    if (!x) return nullptr;
    switch (family) {
    case GRID_TEACHER: return &x->teachers;
    case GRID_CLASS: return &x->classes;
    case GRID_ROOM: return &x->rooms;
    case GRID_GRADE: return &x->grades;
    case GRID_DUTY: return &x->duties;
    case GRID_MEETING: return &x->meetings;
    default: return nullptr;
    }
}
}  // namespace

// The outer index is saved before the body installs the new one, so nested objects must end in the
// reverse order of their creation.
ScopedGridRowIndex::ScopedGridRowIndex() : indexes_(std::make_unique<GridRowIndexes>()), saved_(g_gridRowIndexes) {
    g_gridRowIndexes = indexes_.get();
}

// The pointer is put back before indexes_ is freed, since members are destroyed after this body,
// so lookups are not left with a dangling index.
ScopedGridRowIndex::~ScopedGridRowIndex() { g_gridRowIndexes = saved_; }

int FindGridRow(GridFamily family, const char* code10) {
    const auto& d = g_store;
    // The school is settled before the test for unset codes and needs no table. Only the first
    // five characters are compared.
    if (family == GRID_SCHOOL) return std::memcmp(code10, "B0000", 5) == 0 ? 1 : 0;
    // An unset reference ends here without a search, so it gives 0 even if some record carried
    // such a code. The test reads characters 1 to 4, so the code must be at least five long.
    if (IsUnset(code10)) return 0;
    switch (family) {
    case GRID_TEACHER: return FindCodeRow(IndexOf(GRID_TEACHER), d.g_teachers, d.g_teacherCount, code10);
    case GRID_CLASS: return FindCodeRow(IndexOf(GRID_CLASS), d.g_classes, d.g_classCount, code10);
    case GRID_ROOM: return FindCodeRow(IndexOf(GRID_ROOM), d.g_rooms, d.g_roomCount, code10);
    case GRID_GRADE: return FindCodeRow(IndexOf(GRID_GRADE), d.g_grades, d.g_gradeCount, code10);
    case GRID_DUTY: return FindCodeRow(IndexOf(GRID_DUTY), d.g_duties, d.g_dutyCount, code10);
    case GRID_MEETING: return FindCodeRow(IndexOf(GRID_MEETING), d.g_meetings, d.g_meetingCount, code10);
    default: return 0;
    }
}
