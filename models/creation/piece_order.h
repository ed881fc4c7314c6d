#pragma once
// The piece order screen (コマ順決定): the order in which automatic creation places the pieces
// (g_pieceOrder), built group by group by keys that bring the matching pieces to the front, and the
// pieces left out of automatic placement (the exclusion flag of each piece, which the run skips).
// The order lives in memory only; a new order (after the tables were relinked) starts the groups
// again from the front.
#include <string>
#include <vector>

// The keys of the order dialog.
enum PieceOrderKey : int {
    KEY_SPECIAL,        // 特別科目: pieces of a kind other than ordinary
    KEY_PART_TIME,      // 非常勤: pieces with a part-time teacher
    KEY_SUBJECT,        // 科目(↓): the pieces of a subject name
    KEY_AREA,           // 教科(↓): of a subject area
    KEY_TEACHER,        // 先生(↓): of a teacher
    KEY_CLASS,          // ｸﾗｽ(↓): of a class
    KEY_GRADE,          // 学年(↓): of a grade
    KEY_ROOM,           // 教室(↓): using a room
    KEY_DEFAULT_ORDER,  // 自動: the default order again
    KEY_NORMAL,         // 普通授業: ordinary pieces
    KEY_OTHER,          // その他授業: every other piece
    KEY_ALL,            // 全部
};

// Modes of the dialog.
enum PieceOrderMode : int {
    ORDER_MODE_ORDER = 1,    // 順序
    ORDER_MODE_SELECT = 2,   // 選択: the matching pieces take part in automatic placement
    ORDER_MODE_EXCLUDE = 3,  // 解除: the matching pieces are left out
};

// The keys the dialog lists in a mode, in their rows, and a key's text (10 bytes, Shift-JIS).
std::vector<int> PieceOrderKeys(int mode);
const char* PieceOrderKeyText(int key);
// True for the keys that choose an entry of a list first (科目, 教科, 先生, ｸﾗｽ, 学年, 教室).
bool KeyChoosesEntry(int key);
// The entries a key offers, in the order of the master list of its kind (subject names without
// the placeholder, the subject areas of the dictionary, the teachers, classes, grades and rooms of
// their tables); entries are 0-based.
int KeyEntryCount(int key);

// Whether a piece (head row) matches a key with the chosen entry. The keys that choose an entry
// never match a special-subject piece.
bool PieceMatchesKey(int piece, int key, int entry);

// 順序: the pieces that match, in their order, go right after those brought forward before
// (g_orderMoved), which then counts them too; the rest keep their order behind them. Once every
// piece has been brought forward the next group starts at the front again. KEY_DEFAULT_ORDER puts
// every piece back at its default position and starts the groups again. The number of pieces
// brought forward.
int OrderPiecesBy(int key, int entry);
// 選択 (mode 2) or 解除 (mode 3) of the pieces that match. The number of pieces changed.
int SelectPiecesBy(int key, int entry, int mode);

// The position (1-based) in the order where the next group goes.
int NextOrderPosition();
// 先頭へ戻る: the next group goes to the front again.
void RestartOrderGroups();
// The piece at a position of the order (1-based); 0 outside it.
int PieceAtPosition(int position);
bool IsPieceExcluded(int piece);
// A click on a row: the piece at the position is left out, or taken in again. 1 when it is left out
// now, 0 when taken in, -1 for a position outside the order.
int TogglePieceExclusion(int position);
// Whether the piece still has week-1 units to place (its row is shown in blue).
bool PieceHasUnitsToPlace(int piece);

// The list: its header, column widths in characters, and the cells of the row at a position.
std::string PieceOrderHeader();
std::vector<int> PieceOrderColumnWidths();
std::vector<std::string> PieceOrderRowCells(int position);
