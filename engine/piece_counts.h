#pragma once
// The pieces (コマ) of one teacher, room or class as the piece screens list them, with the periods
// they add up to, and the fixed-width text rows of those lists.
#include <array>
#include <vector>

#include "data/host/display_layout.h"
#include "engine/cell_contents.h"

// A list of pieces: the 1-based indexes of the listed pieces and the text lines each needs
// (GetPieceRowCount). Lists 0 and 1 hold PIECE_LIST_SMALL_CAPACITY entries, list 2
// PIECE_LIST_LARGE_CAPACITY; a piece that would go past the end is not listed.
inline constexpr int PIECE_LIST_COUNT = 3;
inline constexpr int PIECE_LIST_SMALL_CAPACITY = 160;
inline constexpr int PIECE_LIST_LARGE_CAPACITY = 500;
struct PieceList {
    int count = 0;
    std::vector<int> pieces;
    std::vector<int> lineCounts;
};

// Entries of g_pieceListTotals.
enum PieceListTotal : int {
    TOTAL_NORMAL = 0,        // units of the listed pieces of kind 1 (普通)
    TOTAL_OTHER = 1,         // units of every other listed piece
    TOTAL_NORMAL_WEEK2 = 2,  // the same in the second week (not kept in the weekly mode)
    TOTAL_OTHER_WEEK2 = 3,
};

struct PieceListState {
    PieceListState();
    std::array<PieceList, PIECE_LIST_COUNT> g_pieceLists;
    std::array<int, 4> g_pieceListTotals{};  // set by the last list built
};
extern PieceListState g_pieceListing;

// Lists, in table order, every piece (head rows) whose lesson, or one of the member lessons of
// whose special subject, names the teacher (byTeacher 1) or room (byTeacher 0) in one of its rows
// (head or LCONT); each piece once. The number listed; -1 for a list number outside 0 to 2.
int ListPiecesOfTeacherOrRoom(int index, int byTeacher, int list);
// Lists the piece of every row (head or CONT) whose class is the class, so a piece is listed once
// for each of its shares in the class. The number listed; -1 for a list number outside 0 to 2.
int ListPiecesOfClass(int classRow, int list);

// The five-byte label of a piece kind: 0 "　　", 1 "普通" ... 9 "特連", above 9 "特連".
const char* PieceKindLabel(int kind);

// The four texts (CELL_TEXT_BYTES each) of line `row` of a piece in a lesson list. Line 1: the
// texts of the piece's cell (FormatPieceCellTexts, so that several teachers or rooms show as
// "   ******   " unless the layout asks for them), its class text that of the first share. Line n
// above 1: the class of share n, the teacher and room of staff row n; a row without a room shows
// a blank room; a share or row that names nothing shows "   ******   ". Always 0.
int FormatPieceListFields(int piece, int row, int entity, const DisplayLayoutRec& layout, char* subject,
                          char* teacher, char* classText, char* room);

// Targets of the list rows: the kind of entity whose list it is.
enum PieceListTarget : int {
    LIST_TARGET_ROOM = 0,
    LIST_TARGET_CLASS = 1,
    LIST_TARGET_TEACHER = 2,
};
// A row buffer holds PIECE_LIST_ROW_BYTES text bytes and a terminator; a column buffer
// PIECE_LIST_COLUMN_BYTES bytes.
inline constexpr int PIECE_LIST_ROW_BYTES = 72;
inline constexpr int PIECE_LIST_COLUMN_BYTES = 104;

// Writes line `line` (1 the first) of a piece into the row: the fields of FormatPieceListFields
// placed by the column layout (0: columns 12 bytes apart with the kind, block length and units of
// both weeks; 1: 8 bytes apart with the units of the chosen week and those still to place; 2 and
// 3: 8 bytes apart with the classes side by side). extra 1 shows every name (the full listing);
// with extra 0 the entity's own column holds a count (shares on class lists, staff rows on
// teacher and room lists). The kind, block length and units are written on the first line only.
// 0, or -1 (nothing written) for a piece outside the table or a continuation row.
int FormatPieceListRow(char* row, int piece, int line, int entity, int layout, int extra, int type, int week);
// The same, and the separate column texts, each terminated: the subject at byte 0, the teacher at
// 22, the class at 44, the room at 66 (at most 20 bytes each), and as decimal numbers the block
// length at 88, the units at 93 (week 1 in layout 0, the chosen week otherwise) and in layout 1
// the units still to place at 98.
int FormatPieceListColumns(char* row, int piece, int line, int entity, int layout, int extra, int type, int week,
                           char* columns);
