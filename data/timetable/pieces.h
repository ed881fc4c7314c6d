#pragma once
// The piece table (コマ) as the engine and the set-up screens use it: reading and writing rows,
// the piece kinds, a piece's units, teachers, rooms and classes, the units still to place in each
// week (g_grid.g_pieceRemaining) and the default order of automatic placement
// (g_grid.g_pieceOrder).
//
// A piece with n classes occupies n consecutive rows of g_store.g_pieces: its head row (code "P"
// and four digits) and n - 1 rows whose code begins "CONT", one class each. Pieces are named by
// their head row, 1-based. Its teacher and room rows are the rows of its lesson (head and LCONT
// rows) or, for a special subject (lesson code beginning "J"), the rows of its member lessons in
// member order.
#include <array>

#include "data/code_lookup.h"
#include "data/records.h"

// Kinds 1 to 8 are computed from the block length, the teacher/room rows and the classes of a
// piece; kinds above 50 are the halves of a split pair, set by the piece set-up screens (an odd
// kind k and the even kind k + 1 are partners).
enum PieceKind : int {
    PIECE_KIND_NONE = 0,        // continuation rows
    PIECE_KIND_SINGLE = 1,      // one period, at most one teacher row (the 普通 group)
    PIECE_KIND_BLOCK = 2,       // consecutive periods, one teacher row
    PIECE_KIND_TEAM = 3,        // one period, several teacher/room rows
    PIECE_KIND_TEAM_BLOCK = 4,  // consecutive periods, several teacher/room rows
};
// Added to the kind when several classes share the piece (kinds 5 to 8).
inline constexpr int PIECE_KIND_SHARED_OFFSET = 4;
// Kinds up to this one are recomputed when the tables change; larger kinds are kept.
inline constexpr int PIECE_KIND_LAST_COMPUTED = 10;
// Kinds above this one are halves of a split pair.
inline constexpr int PIECE_KIND_PAIR_BASE = 50;

// Counts of class cells of the creation screen, [group][column][week]: group 0 pieces of kind 1,
// group 1 all others; column 0 未定 (unplaced), 1 ○, 2 △, 3 ×, 4 確定, 5 不可; week 0 the first
// (or only) week, week 1 the second week of timetable modes 2 and 3.
using CreationCounters = std::array<std::array<std::array<int, 2>, 6>, 2>;
inline constexpr int COUNTER_GROUP_NORMAL = 0;
inline constexpr int COUNTER_GROUP_SPECIAL = 1;
inline constexpr int COUNTER_UNPLACED = 0;

struct PieceOrderState {
    // Head rows at the front of g_pieceOrder; continuation rows follow them.
    int g_orderedPieceCount = 0;
    // Pieces the piece order screen has brought to the front of g_pieceOrder since the order was
    // last built; its next group goes after them. A new order starts again at 0.
    int g_orderMoved = 0;
    CreationCounters g_creationCounters{};
};
extern PieceOrderState g_pieceState;

// True for a row that continues the piece above it with another class.
bool IsPieceContRow(const PieceRec& rec);
// True when the piece's lesson code names a special subject.
bool IsSpecialSubjectPiece(const PieceRec& rec);

// Copies row n (from 1) into rec, all fields but the sort scratch and the reserved bytes, which
// rec keeps; -1 when n is outside 1..g_pieceCount.
int GetPiece(int n, PieceRec& rec);
// The same copy between two records.
void CopyPieceRec(PieceRec& dst, const PieceRec& src);
// Overwrites row n whole and marks the table modified; -1 out of range.
int PutPiece(int n, const PieceRec& rec);
// Removes a piece row of g_pieces with its hours, as the class, special-subject and lesson cascades
// do. A head: the piece with all its classes, its hours taken off its teachers (once each) and its
// classes. A continuation row: only that class leaves the piece; the class loses the hours and the
// piece's share count drops by one. 0, or -1 when r is not a piece row.
int SubtractLessonHours(int r);
// Appends a row: a head ("P" code) gets its staff-row count and its kind, any other row kind 0;
// the flags are cleared. Marks the table modified and sets g_dataChangeLevel to 3. 0, or -1 when
// the table is full.
[[nodiscard]] int AddPiece(const PieceRec& rec);
// Removes row n only (callers remove the continuation rows themselves); the cells of the timetable
// store follow (FollowPieceRowRemoval, data/timetable/store_pieces.h). Marks the table modified and
// sets g_dataChangeLevel to 3. 0, or -1 out of range.
[[nodiscard]] int DeletePiece(int n);
// 1-based row of the first row whose 10-byte piece code equals code; 0 when none.
int FindPieceByCode(const char* code);
// FindPieceByCode answers from an index while the returned scope lives (the pieces unchanged meanwhile).
[[nodiscard]] ScopedCodeIndex IndexPieceCodes();

// The kind 1 to 8 from the block length, the row's staff-row count and share count.
int ComputePieceKind(const PieceRec& rec);
int ComputePieceKind(int piece);
// Recomputes the kind of every head row whose kind is PIECE_KIND_LAST_COMPUTED or less.
void RefreshPieceKinds();

// Block length and the units of week 1 and week 2 of a piece from its lesson or special subject
// (hours, and hours plus the week-2 change, never below 0); (0, 0, 0) when its lesson or
// special-subject index does not name a row. Always 0.
int GetPieceUnits(const PieceRec& rec, int& block, int& units1, int& units2);
int GetPieceUnits(int piece, int& block, int& units1, int& units2);

// Row n (from 1) of one lesson, the head being row 1: its teacher (room) index. -2 (GetLessonRoom:
// -1) for a lesson outside the table, -1 when the lesson has fewer than n rows, else the lesson's
// row count, or 0 when n is its last row. The output is 0 until a row is found.
int GetLessonTeacher(int n, int lesson, int& teacher);
int GetLessonRoom(int n, int lesson, int& room);
// Teacher (room) of staff row n of a piece, counted across its lesson or its member lessons.
// -1 when the piece is out of range, is a continuation row or has fewer than n staff rows; -2
// when a lesson piece's lesson index names no lesson; else the row count of the lesson that holds
// row n, or 0 when row n is that lesson's last row. The output is 0 until a row is found.
int GetPieceTeacher(int n, int piece, int& teacher);
int GetPieceRoom(int n, int piece, int& room);
// Class index of share n of a piece: -1 for a bad piece, a continuation row or too few shares;
// else the share count, or 0 on the last share. The output is 0 until a share is found.
int GetPieceClass(int n, int piece, int& classIndex);
// Copies the subject-name code (10 bytes) of a lesson piece's lesson; 0, or -1 for special-subject
// pieces, continuation rows and pieces whose lesson is unknown.
int GetPieceSubjectCode(int piece, char* dst);
// Teacher and room rows of a piece, found by its codes: 0 for a continuation row or an unknown
// code; a lesson's row count; for a special subject the sum of its member lessons' row counts.
int CountPieceStaffRows(const PieceRec& rec);
// Lines the piece needs in lists: the larger of share count and staff-row count; 0 for a
// continuation row or a piece out of range.
int GetPieceRowCount(int piece);

// Builds g_pieceOrder over every row (pieces that bind several classes or long blocks first, then
// single pieces of the busiest teachers, continuation rows last), writes each row's order position
// and returns g_orderedPieceCount; g_orderMoved starts again at 0. The teachers' usable slots and
// loads must be current.
int BuildPieceOrder();
// Recomputes the blocks still to place in week 0 or 1 for every piece and the 未定 counters of
// that week; 1 when some piece's units are not a whole number of blocks, else 0. The blocks left
// in the week of a day are read with GetWeeklyPieceCount (data/week_shape.h).
int ComputePieceWeeklyCounts(int week);
