#pragma once
// The allocation view (割当) without its window: a click on a placed piece of the all-class sheet
// gives the piece other teachers (or rooms), either for every period of its lesson or, by splitting
// the lesson and the piece, for the clicked period alone; the piece is then scored again in place.
#include <string>
#include <vector>

class IDrawContext;

enum AllocationKind : int {
    ALLOCATE_TEACHERS = 0,  // 先生
    ALLOCATE_ROOMS = 1,     // 教室
};

enum AllocationScope : int {
    ALLOCATION_SCOPE_PIECE = 1,   // 指定ｸﾗｽの全ｺﾏを対象: every period of the piece
    ALLOCATION_SCOPE_PERIOD = 2,  // 指定時限のｺﾏのみを対象: the clicked period only
};

// What the dialog hands back. The scope starts at every period of the piece, so that 登録 without
// a choice never splits a lesson.
struct AllocationChoice {
    int kind = ALLOCATE_TEACHERS;
    int scope = ALLOCATION_SCOPE_PIECE;
    std::vector<int> marked;  // 1-based teachers or rooms, in table order
};

// The piece a click on the class cell allocates: 0 for an empty cell, a special-subject piece or a
// half of a split pair.
int AllocatablePiece(int classRow, int day, int period);
// Marks the dialog requires: one teacher and one room per row of the piece's lesson.
int RequiredAllocationCount(int piece);
// A teacher who already has a piece at the slot, or a room whose pieces there reach its capacity:
// the dialog lists it in red (it can still be chosen).
bool IsAllocationRowBusy(int kind, int entity, int day, int period);
// The check of 登録: empty when as many rows are marked as the lesson has, else the message to show
// (UTF-8): "先生を選択して下さい。" or "教室を選択してください".
std::string AllocationChoiceProblem(int piece, const AllocationChoice& choice);

enum AllocationResult : int {
    ALLOCATION_DONE = 0,
    ALLOCATION_NOTHING = 1,           // no allocatable piece in the cell
    ALLOCATION_LESSON_TABLE_FULL = 2,  // 科目数の制限を越えました。割当てできません。
    ALLOCATION_PIECE_TABLE_FULL = 3,   // コマ数の制限を越えました。割当てできません。
};
// The text the view shows for a refused allocation (UTF-8), empty for the others.
std::string AllocationRefusalText(int result);

// Gives the piece of the class cell the marked teachers or rooms. Its lesson is first copied when
// other pieces use it too, so that the change reaches this piece alone. With the clicked period
// alone (and a lesson of more than one block a week) the lesson loses one block to a new lesson
// of the marked rows, and a new piece of that lesson takes the clicked block: it joins the ordered
// range of the placement order (after its last ordered piece, which count it raises), so that the
// next automatic creation places it. The piece (or the new one) is scored again at the clicked
// block, keeping a fixed state. A table that cannot take the copies refuses with the piece back in
// place unchanged. Every table changed is marked as edited by the user.
int Reallocate(IDrawContext* dc, int classRow, int day, int period, const AllocationChoice& choice);
