#pragma once
// The edits of the print-layout tool (刷匠): the printed text of a timetable cell, or of a run of
// cells that the display merges into one, replaced by the user, and the ruled lines inside such a
// merged cell. The edited cells live in g_printToolCells with their text blocks in g_printToolText;
// two slot tables tie every slot to its cell (g_printToolSlotCell) and carry the styles of the
// lines inside a cell (g_printToolSlotLines: bits 4-7 the line at the top of the slot, bits 0-3
// the line at its left). Everything belongs to one print-tool kind at a time: a print-tool screen
// that opens empties the tables and loads its kind from the layout files (models/print/pld_file.h).
//
// Text block of a cell of `rows` grid rows and `cols` grid columns: 4 x rows - 1 lines of
// 22 x cols - 2 bytes, row after row, Shift-JIS blank-padded, no terminators. A grid cell gives
// 3 lines of 20 bytes; one more line lies between two grid rows, two more bytes between two grid
// columns, so that a merged cell's text can run across the gaps.
//
// Style list of a cell: the styles of the boundaries inside it, in this order: grid kinds 1-3 the
// rows - 1 lines between the periods of the run; 4-6 the rows - 1 lines between the entities that
// share it, then the cols - 1 lines between its periods; 7-9 the rows - 1 lines between the
// periods, then the cols - 1 lines between the entities.
#include <array>
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/display/cell_spans.h"

inline constexpr int kPrintToolMaxCells = 6600;
// The last byte of the text buffer is never filled.
inline constexpr int kPrintToolTextLimit = 399999;
inline constexpr int kPrintToolKinds = 9;

// Line styles of a boundary inside a cell (the choices of the 罫線 dialog, minus one).
enum PrintToolLineStyle : int {
    TOOL_LINE_STANDARD = 0,  // 基準通り: as the display draws it
    TOOL_LINE_NONE = 1,
    TOOL_LINE_SOLID = 2,
    TOOL_LINE_DOTTED = 3,
    TOOL_LINE_THICK = 4,
    TOOL_LINE_DOUBLE = 5,
};

// How widely an edit applies.
enum PrintEditScope : int {
    EDIT_SCOPE_CELL = 1,    // 単独変更: this cell only ("C")
    EDIT_SCOPE_PIECE = 2,   // コマ単位: every slot of the same piece ("B")
    EDIT_SCOPE_LESSON = 3,  // 科目単位: every piece of the same lesson ("A")
};

// The counts of the tables and which kinds hold edits not yet in their layout file.
struct PrintToolState {
    std::array<int, 10> g_printToolUnsaved{};  // per kind 1-9
    int g_printToolCellCount = 0;
    int g_printToolTextUsed = 0;
};
extern PrintToolState g_printTool;

// The state of the one edit at a time (the print content edit dialog).
struct PrintEditState {
    int g_printEditScope = EDIT_SCOPE_CELL;  // the cell's scope on opening (1 new or single)
    int g_printEditPeriod = 0;               // the cell's first period
    std::vector<int> g_printEditLines;       // the style list of the cell being edited or loaded
};
extern PrintEditState g_printEdit;

// The grid kind (the layout argument of ComputeCellSpan) of print-tool kind 1-9; 0 otherwise.
int PrintToolGridKind(int kind);
// The print-tool kind of a screen code (510 1, 516 2, 512 3, 517 4, 514 5, 518 6, 511 7, 513 8,
// 515 9), 0 for another screen; and the screen of a kind.
int PrintToolKindOfScreenCode(int screen);
int PrintToolScreenOfKind(int kind);
// The print-tool kind of a display layout: its pattern (11-13 all, 21-23 one entity; printing
// patterns above 100 alike) and orientation; 0 for none.
int PrintToolKindOfLayout(int pat, int ty);

// The print-tool kind whose screens use a grid kind (the inverse of PrintToolGridKind).
int PrintToolKindOfGridKind(int gridKind);
// Marks the kind of a grid kind as holding edits not yet in its layout file.
void MarkPrintToolKindUnsaved(int gridKind);

// The bytes of a text block of rows x cols grid cells, its line width and line count.
int PrintToolBlockWidth(int cols);
int PrintToolBlockLines(int rows);
int PrintToolBlockBytes(int rows, int cols);
// Rows and columns of the cell at a slot of a grid kind as ComputeCellSpan gives them (value: the
// slot's piece, or its special slot code).
void PrintToolCellShape(int gridKind, const CellSpan& span, int& rows, int& cols);
// Rows and columns of the cell whose first slot is (entity, day, period) in the current timetable.
void PrintToolSlotShape(int gridKind, int entity, int day, int period, int& rows, int& cols);
// Writes cell n (1-based) of the table; false outside it.
bool WritePrintToolCell(int n, const PrintToolCellRec& rec);
// Empties the cell table (count 0, text used 0); the slot tables stay.
void EmptyPrintToolCells();
// Zeroes both slot tables for every entity, day and period of the entity kind of a screen code
// (classes 510, 511, 502, 516; teachers 512, 513, 504, 517; rooms 514, 515, 506, 518; students
// 557, 558, 561, 562; any other code the largest of these counts).
void ClearPrintToolEdits(int screen);

// The piece of a slot, or its special slot code when the slot holds one; 0 when neither.
int PrintToolSlotValue(int gridKind, int entity, int day, int period);
// The standard lines of a slot as the display shows them (one per display line of the layout,
// each cut Shift-JIS-safely to the layout's cell width).
std::vector<std::string> StandardSlotLines(const DisplayLayoutRec& layout, int gridKind, int entity, int day,
                                           int period);
// The style list of the cell whose first slot is (entity, day, period), read from the slot tables.
std::vector<int> ReadCellStyleList(int gridKind, int entity, int day, int period, int rows, int cols);

// Prepares the edit of the cell at a slot: the period moves to the first period of its merged run
// (g_printEditPeriod), the piece (or special slot code), the cell number (0 for a new cell) and its
// text offset come out. A new cell's block is prepared at the end of the used text, filled with
// the slot's standard text, not yet counted as used. g_printEditScope and g_printEditLines are set.
// 0, or -1 when the table is full (after "刷匠の制限を越えました。これ以上の修正は出来ません。").
[[nodiscard]] int BuildPrintToolCells(const DisplayLayoutRec& layout, int gridKind, int entity, int day, int period,
                                      int& piece, int& textOffset, int& cell);
// Ties the slots of a cell (cell index 0-based; -1 removes the ties) in a scope to the cell and
// writes the style list into their line styles.
void ApplyPrintToolCell(int gridKind, int entity, int day, int period, int scope, int cell,
                        const std::vector<int>& styles);
// The same at the first slot of a piece in its first entity's grid; -1 when the piece is not placed.
int ApplyPrintToolCellByPiece(int gridKind, int piece, int scope, int cell, const std::vector<int>& styles);
// The first slot of a piece: its first class (teacher, room by the grid kind) and the first day and
// period of the cycle where it stands; false when it stands nowhere.
bool FindPieceFirstSlot(int gridKind, int piece, int& entity, int& day, int& period);
