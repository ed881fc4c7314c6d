#pragma once
// Merged cells: the consecutive periods of one day that hold the same block piece or the same
// special-slot code, and the entities that share that piece or slot in the same period, form one
// cell. These functions find such runs for the nine grid kinds of the display and print-layout
// screens, and read back the edited text that the print-layout mode keeps for a merged cell.
//
// Grid kinds: 1 one class, 2 one teacher, 3 one room (periods down); 4, 5, 6 all classes,
// teachers, rooms with the slots across; 7, 8, 9 the same with the slots down.
#include <array>
#include <cstdint>
#include <string>

#include "data/host/display_layout.h"

// One edited cell of the print-layout mode, as g_printToolCells holds it (16 bytes a record).
struct PrintToolCellRec {
    std::int32_t textOffset = 0;  // its text block in g_printToolText
    std::int32_t entity = 0;      // the class, teacher or room of its first slot
    char scopeKind = 0;           // 'C' this cell, 'B' the same piece, 'A' the same lesson, 'X' removed
    std::int8_t day = 0;
    std::int8_t period = 0;
    std::int8_t rows = 0;         // grid rows and columns spanned
    std::int8_t cols = 0;
};
static_assert(sizeof(PrintToolCellRec) == 16);

// Edited cell n (1-based) of g_printToolCells; false for a number outside the table.
bool ReadPrintToolCell(int n, PrintToolCellRec& rec);

// The grid family of a grid kind: 1 classes (kinds 1, 4, 7), 2 teachers (2, 5, 8), 3 rooms.
int GridKindFamily(int kind);
// The count of entities of a family, and the piece and the state of one of its cells (0 outside).
int GridFamilyCount(int family);
int GridFamilyPiece(int family, int entity, int day, int period);
int GridFamilyState(int family, int entity, int day, int period);
// The effective value of a cell: the slot code when the entity's state is one (below -1, other
// than -9 and -90; on teacher grids also not -5), else the piece (0 empty).
int CellEffectiveValue(int family, int entity, int day, int period);

struct CellSpan {
    int run = 1;         // periods of the run
    int shares = 1;      // entities sharing it
    int width = 0;       // characters
    int height = 0;      // lines
    int textWidth = 0;   // bytes of a line of its edited text
    int textLines = 0;   // lines of its edited text
};
// The run of a cell (value: the piece, or 0; a slot code of the cell's state takes its place) and
// the size of its edited text block; returns textLines x textWidth.
int ComputeCellSpan(const DisplayLayoutRec& layout, int value, int kind, int entity, int day, int period,
                    CellSpan& span);
// The first period of the run that contains the period, -1 when the day ends first.
int FindCellSpanStart(const DisplayLayoutRec& layout, int kind, int entity, int day, int period);
// The size of an edited cell of w columns and h rows of units.
CellSpan ComputeEditedCellSize(const DisplayLayoutRec& layout, int w, int h);
// The lines of an edited cell that the grid cell at (entity, day, period) shows: slotCell is the
// slot's value in g_printToolSlotCell (n > 0 its first slot, -(i + 1) the i-th slot after it).
// Each line is cut Shift-JIS-safely to the cell's window; a character cut at the window's left
// edge leaves a blank in its place. 0.
int GetEditedCellLines(const DisplayLayoutRec& layout, int value, int entity, int day, int period, int slotCell,
                       std::array<std::string, 3>& lines);
// The effective value of the next entity row (0-based row + 1; on printed pages the next one
// selected for printing) at the slot; -1 when there is none.
int NextRowCellValue(const DisplayLayoutRec& layout, int row, int day, int period);
