/*
 * Keeps the piece table in g_store and derives from it the units, kinds, staff rows, placement
 * order and weekly counts that other code reads. GetPieceUnits turns a row's lesson or
 * special-subject index into block length and hours; the kinds, the hour counters, the order and
 * the weekly counts all build on it. Row numbers are 1-based positions, so a removal through
 * DeletePiece renumbers every later row and makes the timetable grids follow. BuildPieceOrder
 * reads the stored kinds and, for teachers without usable slots, g_pieceRemaining, so both must be
 * current before it runs.
 */
#include "data/timetable/pieces.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/code_lookup.h"
#include "data/master/lesson_lookup.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/exchange_order.h"
#include "data/timetable/store_pieces.h"

PieceOrderState g_pieceState;

namespace {
StateResetter resetter([] { g_pieceState = PieceOrderState{}; });

// Row numbers start at 1, so 0, the value for "none", fails here. A continuation row passes;
// functions that need a head test for that separately.
bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
bool ValidLesson(int lesson) { return lesson >= 1 && lesson <= g_store.g_lessonCount; }
bool ValidSpecialSubject(int row) { return row >= 1 && row <= g_store.g_specialSubjectCount; }

// These accessors do no range check: the matching Valid test, or a loop bound that implies it, has
// to come first.
PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
const LessonRec& Lesson(int lesson) { return g_store.g_lessons[std::size_t(lesson - 1)]; }
const SpecialSubjectRec& SpecialSubject(int row) { return g_store.g_specialSubjects[std::size_t(row - 1)]; }

bool UsesWeek2Counters() {
    const int mode = g_settings.g_timetableMode;
    return mode == TT_MODE_FIXED || mode == TT_MODE_VARIABLE;
}

// Hours of a piece as its teachers' and classes' counters hold them.
int CounterHours(int units1, int units2) { return units1 + (UsesWeek2Counters() ? WEEK2_COUNT_FACTOR * units2 : 0); }

// A row whose class index lies outside the class table changes no counter.
void SubtractClassHours(const PieceRec& piece, int hours) {
    auto& d = g_store;
    const int c = piece.classIndex;
    if (c >= 1 && c <= TableRows(d.g_classes, d.g_classCount)) d.g_classes[std::size_t(c - 1)].lessonHours -= hours;
}

// Every teacher of the piece loses its hours once, however many of the piece's rows name them.
void SubtractTeacherHours(int piece, int hours) {
    auto& d = g_store;
    // Teachers already debited. With staff rows naming teachers 5, 7, 5 and 4 hours, teacher 5
    // loses 4, not 8.
    std::vector<int> done;
    // Staff rows are counted across the member lessons of a special subject: a 0 result only ends
    // one member lesson, the walk ends when there is no row n.
    for (int n = 1;; ++n) {
        int teacher = 0;
        const int result = GetPieceTeacher(n, piece, teacher);
        // Negative covers both ends of the walk: -1 past the last staff row, -2 when a lesson
        // piece's index names no lesson.
        if (result < 0) break;
        // A staff row without a valid teacher is passed over, but the walk goes on to the rows
        // after it.
        if (teacher >= 1 && teacher <= TableRows(d.g_teachers, d.g_teacherCount) &&
            std::find(done.begin(), done.end(), teacher) == done.end()) {
            d.g_teachers[std::size_t(teacher - 1)].assignedHours -= hours;
            done.push_back(teacher);
        }
    }
}

// One class leaves a piece shared by several classes: its continuation row goes, the others stay
// and every row of the piece counts one class less.
void RemovePieceClassRow(int r) {
    auto& d = g_store;
    int h = r - 1;  // 1-based row of the piece's head, 0 when the row has none
    while (h >= 1 && IsPieceContRow(d.g_pieces[std::size_t(h - 1)])) --h;
    int block = 0, units1 = 0, units2 = 0;
    const PieceRec& row = d.g_pieces[std::size_t(r - 1)];
    // The units come from the head when there is one, since the head's lesson index speaks for the
    // whole piece.
    if (h >= 1) GetPieceUnits(d.g_pieces[std::size_t(h - 1)], block, units1, units2);
    else GetPieceUnits(row, block, units1, units2);
    // Has to precede DeletePiece: row is a reference into the table, and after the removal the
    // same slot holds the following row.
    SubtractClassHours(row, CounterHours(units1, units2));
    (void)DeletePiece(r);  // row r was read above, so it is removed
    if (h < 1) return;
    // h lies above the removed row, so it still names the head here, and the range found is the
    // piece as it stands without that class.
    const int end = BlockEnd(d.g_pieces, TableRows(d.g_pieces, d.g_pieceCount), h - 1,
                             [](const char* code) { return IsPieceContRow(code); });
    for (int i = h - 1; i < end; ++i) {
        PieceRec& p = d.g_pieces[std::size_t(i)];
        p.shareCount = std::max(1, p.shareCount - 1);
    }
    PieceRec& p = d.g_pieces[std::size_t(h - 1)];
    // Dropping to one class removes the shared offset: a team piece of two classes goes from kind
    // 7 to kind 3. Kinds set by the set-up screens stay as they are.
    if (p.kind <= PIECE_KIND_LAST_COMPUTED) p.kind = ComputePieceKind(p);
}

// Rows of a lesson that lie inside the table: a head whose row count runs past the end of the
// table has only the rows that are there.
int LessonRows(int lesson) {
    // In a table of 100 lessons, a head at row 98 with a row count of 5 yields 100 - 98 + 1 = 3.
    return std::clamp(Lesson(lesson).rowCount, 0, g_store.g_lessonCount - lesson + 1);
}

// Row n of a lesson, the value taken from it by field.
int LessonRow(int n, int lesson, int& out, int LessonRec::*field, int badLesson) {
    out = 0;
    if (!ValidLesson(lesson)) return badLesson;
    const int rows = LessonRows(lesson);
    if (n < 1 || n > rows) return -1;
    out = Lesson(lesson + n - 1).*field;
    // The last row answers 0 although a value was found, so a one-row lesson gives 0 at once.
    // Callers must treat negative results, not 0, as "no such row".
    return n == rows ? 0 : rows;
}

// Staff row n of a piece, counted across its lesson or its member lessons.
int PieceStaffRow(int n, int piece, int& out, int LessonRec::*field, int badLesson) {
    out = 0;
    if (!ValidPiece(piece)) return -1;
    const PieceRec& p = Piece(piece);
    if (IsPieceContRow(p)) return -1;
    if (!IsSpecialSubjectPiece(p)) {
        // Tested here so that room lookups also answer -2 for an unknown lesson; the badLesson
        // value of LessonRow is not reached from this function.
        if (!ValidLesson(p.lessonIndex)) return -2;
        return LessonRow(n, p.lessonIndex, out, field, badLesson);
    }
    if (!ValidSpecialSubject(p.lessonIndex) || n < 1) return -1;
    const int head = p.lessonIndex;
    // Member rows follow their head directly, so the count is cut to the rows left below it in the
    // table.
    const int members = std::min(SpecialSubject(head).rowCount, g_store.g_specialSubjectCount - head);
    for (int k = 1; k <= members; ++k) {
        const int lesson = SpecialSubject(head + k).lessonIndex;
        // A member without a valid lesson contributes no staff rows; the numbering runs on across
        // it.
        if (!ValidLesson(lesson)) continue;
        const int rows = LessonRows(lesson);
        if (n <= rows) return LessonRow(n, lesson, out, field, badLesson);
        // n becomes relative to the next member. With members of 2 and 3 rows, n = 4 becomes 2 and
        // finds the second row of the second member.
        n -= rows;
    }
    return -1;
}

int LessonRowCountOfCode(const char* code) {
    const int lesson = FindLesson(code);
    return lesson < 0 ? 0 : LessonRows(lesson);
}

// The units entry as one number, week 1 in the low byte and week 2 above it, as it was kept
// before the two weeks had an entry each.
int PackedRemaining(const std::array<int, 2>& entry) { return entry[0] + 256 * entry[1]; }
}  // namespace

bool IsPieceContRow(const PieceRec& rec) { return std::memcmp(rec.code, CONT_MARK_PIECE, 4) == 0; }

bool IsSpecialSubjectPiece(const PieceRec& rec) { return rec.lessonCode[0] == CODE_KIND_SPECIAL_SUBJECT; }

void CopyPieceRec(PieceRec& dst, const PieceRec& src) {
    // Both kept fields are set aside first because the assignment below overwrites the whole
    // record.
    const int savedRemaining = dst.savedRemaining;
    char reserved[sizeof dst.reserved];
    std::memcpy(reserved, dst.reserved, sizeof reserved);
    dst = src;
    dst.savedRemaining = savedRemaining;
    std::memcpy(dst.reserved, reserved, sizeof reserved);
}

int GetPiece(int n, PieceRec& rec) {
    if (!ValidPiece(n)) return -1;
    CopyPieceRec(rec, Piece(n));
    return 0;
}

int PutPiece(int n, const PieceRec& rec) {
    if (!ValidPiece(n)) return -1;
    // Takes rec as it is, including savedRemaining and the reserved bytes, which GetPiece does not
    // fill from the table. Kind and staff-row count are not recomputed.
    Piece(n) = rec;
    g_store.g_piecesDirty = 1;
    return 0;
}

int AddPiece(const PieceRec& rec) {
    auto& d = g_store;
    // The table is full at the configured capacity or at the end of the allocated rows, whichever
    // comes first.
    if (d.g_pieceCount >= std::min(g_settings.g_pieceCapacity, static_cast<int>(d.g_pieces.size()))) return -1;
    PieceRec& p = d.g_pieces[std::size_t(d.g_pieceCount++)];
    p = rec;
    p.flags = 0;
    if (p.code[0] == CODE_KIND_PIECE) {
        // The count must be set before the kind, which reads it. The count goes by lessonCode but
        // the kind's block length by lessonIndex, so rec needs both filled in; with no valid index
        // the block length is 0 and the kind falls back to single.
        p.staffRowCount = CountPieceStaffRows(p);
        p.kind = ComputePieceKind(p);
    } else {
        p.kind = PIECE_KIND_NONE;
    }
    d.g_piecesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

int DeletePiece(int n) {
    auto& d = g_store;
    if (!ValidPiece(n)) return -1;
    // Copied before the shift overwrites the row: the grids need its codes afterwards to tell
    // whether a class left a shared piece.
    const PieceRec removed = Piece(n);
    auto first = d.g_pieces.begin() + (n - 1);
    auto end = d.g_pieces.begin() + d.g_pieceCount;
    std::move(first + 1, end, first);
    // The table is already in its new state when the grids follow, because they look up classes by
    // the new row numbers. After row 10 goes, a cell naming 12 names 11 and a cell naming 10 is
    // emptied. g_pieceOrder and g_pieceRemaining are not shifted along; BuildPieceOrder and
    // ComputePieceWeeklyCounts fill them anew.
    d.g_pieces[std::size_t(--d.g_pieceCount)] = PieceRec{};
    // The timetable in hand keeps naming the pieces its cells held.
    FollowPieceRowRemoval(n, removed);
    d.g_piecesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

namespace {
// While this is null, FindPieceByCode searches the table itself.
const CodeIndex* g_pieceCodeIndex = nullptr;
}

int FindPieceByCode(const char* code) {
    const int row = g_pieceCodeIndex ? g_pieceCodeIndex->Find(code)
                                     : FindRowByCode(g_store.g_pieces, g_store.g_pieceCount, code);
    // A miss becomes 0, which ValidPiece rejects, so the result can be passed on to the functions
    // that check their row number.
    return row < 0 ? 0 : row;
}

ScopedCodeIndex IndexPieceCodes() { return ScopedCodeIndex(g_pieceCodeIndex, g_store.g_pieces, g_store.g_pieceCount); }

int GetPieceUnits(const PieceRec& rec, int& block, int& units1, int& units2) {
    block = units1 = units2 = 0;
    const int index = rec.lessonIndex;
    int change;
    // lessonIndex is a row of one of two tables, and the first character of lessonCode decides
    // which. The two must be kept in step.
    if (IsSpecialSubjectPiece(rec)) {
        if (!ValidSpecialSubject(index)) return 0;
        const SpecialSubjectRec& s = SpecialSubject(index);
        block = s.blockLength;
        units1 = s.hours;
        change = s.week2Change;
    } else {
        if (!ValidLesson(index)) return 0;
        const LessonRec& l = Lesson(index);
        block = l.blockLength;
        units1 = l.hours;
        // The change is relative to week 1: 4 hours with a change of -1 give 4 and 3 units, and 3
        // hours with -5 give 3 and 0.
        change = l.week2Change;
    }
    // A week-2 change larger than the hours leaves nothing to place, never a negative count.
    units2 = std::max(0, units1 + change);
    return 0;
}

int GetPieceUnits(int piece, int& block, int& units1, int& units2) {
    if (!ValidPiece(piece)) {
        block = units1 = units2 = 0;
        return 0;
    }
    return GetPieceUnits(Piece(piece), block, units1, units2);
}

int ComputePieceKind(const PieceRec& rec) {
    int block, units1, units2;
    GetPieceUnits(rec, block, units1, units2);
    const int staff = rec.staffRowCount;
    int kind;
    // A piece without staff rows counts as single even when its block is long.
    if (staff <= 1) kind = (block >= 2 && staff == 1) ? PIECE_KIND_BLOCK : PIECE_KIND_SINGLE;
    else if (block == 1) kind = PIECE_KIND_TEAM;
    else if (block >= 2) kind = PIECE_KIND_TEAM_BLOCK;
    else kind = PIECE_KIND_SINGLE;
    // Block length 2, three staff rows and two classes give 4 + 4 = 8.
    if (rec.shareCount >= 2) kind += PIECE_KIND_SHARED_OFFSET;
    return kind;
}

int ComputePieceKind(int piece) {
    if (!ValidPiece(piece)) return PIECE_KIND_SINGLE;
    return ComputePieceKind(Piece(piece));
}

void RefreshPieceKinds() {
    for (int i = 1; i <= g_store.g_pieceCount; ++i) {
        PieceRec& p = Piece(i);
        // Uses the staff-row count stored in the row; a change in a lesson's rows shows up here
        // only once that count has been updated.
        if (!IsPieceContRow(p) && p.kind <= PIECE_KIND_LAST_COMPUTED) p.kind = ComputePieceKind(p);
    }
}

int GetLessonTeacher(int n, int lesson, int& teacher) {
    return LessonRow(n, lesson, teacher, &LessonRec::teacherIndex, -2);
}

int GetLessonRoom(int n, int lesson, int& room) { return LessonRow(n, lesson, room, &LessonRec::roomIndex, -1); }

int GetPieceTeacher(int n, int piece, int& teacher) {
    return PieceStaffRow(n, piece, teacher, &LessonRec::teacherIndex, -2);
}

int GetPieceRoom(int n, int piece, int& room) { return PieceStaffRow(n, piece, room, &LessonRec::roomIndex, -1); }

int GetPieceClass(int n, int piece, int& classIndex) {
    classIndex = 0;
    if (!ValidPiece(piece) || IsPieceContRow(Piece(piece))) return -1;
    const int shares = Piece(piece).shareCount;
    // Share n is simply the nth row from the head, so shareCount has to match the number of rows
    // the piece really occupies.
    if (n < 1 || n > shares || piece + n - 1 > g_store.g_pieceCount) return -1;
    classIndex = Piece(piece + n - 1).classIndex;
    return n == shares ? 0 : shares;
}

int GetPieceSubjectCode(int piece, char* dst) {
    if (!ValidPiece(piece)) return -1;
    const PieceRec& p = Piece(piece);
    if (IsPieceContRow(p) || IsSpecialSubjectPiece(p) || !ValidLesson(p.lessonIndex)) return -1;
    // Copies exactly CODE_LEN bytes and adds no terminator. On -1, dst is left untouched.
    std::memcpy(dst, Lesson(p.lessonIndex).subjectCode, CODE_LEN);
    return 0;
}

int CountPieceStaffRows(const PieceRec& rec) {
    if (IsPieceContRow(rec)) return 0;
    // Goes by codes rather than indexes, so it also works for a record that is not in the table
    // yet, as AddPiece needs.
    if (!IsSpecialSubjectPiece(rec)) return LessonRowCountOfCode(rec.lessonCode);
    const auto& d = g_store;
    const int head = FindSpecialSubject(rec.lessonCode);
    if (head < 0) return 0;
    const int members = std::min(SpecialSubject(head).rowCount, d.g_specialSubjectCount - head);
    int rows = 0;
    for (int k = 1; k <= members; ++k) rows += LessonRowCountOfCode(SpecialSubject(head + k).lessonCode);
    return rows;
}

int GetPieceRowCount(int piece) {
    if (!ValidPiece(piece)) return 0;
    const PieceRec& p = Piece(piece);
    if (IsPieceContRow(p)) return 0;
    return std::max(p.shareCount, p.staffRowCount);
}

int BuildPieceOrder() {
    auto& d = g_store;
    auto& g = g_grid;
    // Cut to the shortest of the three, since the loops index the piece table, the order and the
    // remaining counts by the same number.
    const int count = std::min({d.g_pieceCount, static_cast<int>(g.g_pieceOrder.size()),
                                static_cast<int>(g.g_pieceRemaining.size())});
    std::vector<int> key(std::size_t(std::max(count, 0)));
    for (int a = 1; a <= count; ++a) {
        const PieceRec& p = Piece(a);
        g.g_pieceOrder[std::size_t(a - 1)] = a;
        int& k = key[std::size_t(a - 1)];
        if (IsPieceContRow(p)) {
            // The one negative key: it sorts continuation rows behind every head and lets the last
            // loop tell heads from them.
            k = -1;
        } else if (p.kind != PIECE_KIND_SINGLE) {
            int block, units1, units2;
            GetPieceUnits(p, block, units1, units2);
            // The 1000 lifts these pieces above ordinary teacher loads: three classes with blocks
            // of 2 give 1006, while a teacher with 18 hours in 24 slots gives 75.
            k = p.shareCount * block + 1000;
        } else {
            int teacher = 0;
            GetPieceTeacher(1, a, teacher);
            if (teacher < 1 || teacher > d.g_teacherCount) {
                // A single piece without a teacher goes behind the loaded ones but stays ahead of
                // the continuation rows.
                k = 0;
            } else {
                const TeacherRec& t = d.g_teachers[std::size_t(teacher - 1)];
                // A percentage of the usable slots, taken from the low byte of assignedHours: 18 *
                // 100 / 24 = 75.
                if (t.usableSlots > 0) k = (t.assignedHours & 0xFF) * 100 / t.usableSlots;
                else k = PackedRemaining(g.g_pieceRemaining[std::size_t(a - 1)]);
            }
        }
    }
    // An exchange sort, descending: equal keys are never exchanged.
    std::vector<int> order(g.g_pieceOrder.begin(), g.g_pieceOrder.begin() + std::max(count, 0));
    ExchangeSortDescending(key, order);
    std::copy(order.begin(), order.end(), g.g_pieceOrder.begin());
    int ordered = 0;
    for (int j = 1; j <= count; ++j) {
        // The inverse of g_pieceOrder: when position j holds piece a, row a stores j.
        Piece(g.g_pieceOrder[std::size_t(j - 1)]).orderPosition = j;
        if (key[std::size_t(j - 1)] >= 0) ++ordered;
    }
    g_pieceState.g_orderedPieceCount = ordered;
    g_pieceState.g_orderMoved = 0;
    return ordered;
}

int ComputePieceWeeklyCounts(int week) {
    auto& d = g_store;
    auto& remaining = g_grid.g_pieceRemaining;
    auto& counters = g_pieceState.g_creationCounters;
    const int mode = g_settings.g_timetableMode;
    const int w = week == 1 ? 1 : 0;
    const bool fixed = mode == TT_MODE_FIXED;
    // Variable mode keeps a counter for each week and renews the requested one. Fixed mode fills
    // both weeks in one call, and other modes use counter 0.
    const int counterWeek = mode == TT_MODE_VARIABLE ? w : 0;
    // Clears every column of the week, not just the unplaced one, so counts of placed cells have
    // to be made after this call.
    for (auto& group : counters) {
        for (auto& column : group) {
            column[std::size_t(counterWeek)] = 0;
            if (fixed) column[1] = 0;
        }
    }
    const int count = std::min(d.g_pieceCount, static_cast<int>(remaining.size()));
    int result = 0;
    for (int i = 1; i <= count; ++i) {
        auto& entry = remaining[std::size_t(i - 1)];
        if (fixed) entry = {0, 0};
        else entry[std::size_t(w)] = 0;
    }
    // Units of the piece whose rows are being walked, and whether it counts at all.
    bool pieceCounts = false;
    int units1 = 0, units2 = 0;
    for (int i = 1; i <= count; ++i) {
        const PieceRec& p = Piece(i);
        if (!IsPieceContRow(p)) {
            pieceCounts = p.errorBits == 0;
            // An error on any row takes the whole piece out: its remaining blocks stay 0 and none
            // of its classes is counted.
            for (int r = i + 1; pieceCounts && r <= count && IsPieceContRow(Piece(r)); ++r)
                if (Piece(r).errorBits != 0) pieceCounts = false;
            if (!pieceCounts) continue;
            int block;
            GetPieceUnits(p, block, units1, units2);
            if (block == 0) result = 1;
            if (block < 1 || p.lessonIndex < 1 || p.classIndex < 1) {
                // Zeroed rather than skipped, so that the continuation rows below do not add the
                // units of an earlier piece.
                units1 = units2 = 0;
            } else {
                const int units = w == 0 ? units1 : units2;
                // Whole blocks only: 5 units in blocks of 2 leave 2 blocks to place and set the
                // result to 1.
                const int blocks = units / block;
                if (blocks * block != units) result = 1;
                auto& entry = remaining[std::size_t(i - 1)];
                if (fixed) entry = {units1 / block, units2 / block};
                else entry[std::size_t(w)] += blocks;
            }
        } else if (!pieceCounts || p.errorBits != 0) {
            continue;
        }
        // Continuation rows have kind 0 and so fall in the special group, the same group as their
        // head, whose kind includes the shared offset.
        const int group = p.kind == PIECE_KIND_SINGLE ? COUNTER_GROUP_NORMAL : COUNTER_GROUP_SPECIAL;
        // Counts class cells, not blocks: each row adds the piece's units, so 4 units shared by
        // three classes add 12, while g_pieceRemaining holds 2 for blocks of 2.
        auto& unplaced = counters[std::size_t(group)][COUNTER_UNPLACED];
        if (mode == TT_MODE_VARIABLE && w == 1) {
            unplaced[1] += units2;
        } else {
            unplaced[0] += units1;
            if (fixed) unplaced[1] += units2;
        }
    }
    return result;
}

int SubtractLessonHours(int r) {
    auto& d = g_store;
    if (r < 1 || r > TableRows(d.g_pieces, d.g_pieceCount)) return -1;
    if (IsPieceContRow(d.g_pieces[std::size_t(r - 1)])) {
        // The teachers keep their hours here, because the piece is still taught to the remaining
        // classes.
        RemovePieceClassRow(r);
        return 0;
    }
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(d.g_pieces[std::size_t(r - 1)], block, units1, units2);
    const int hours = CounterHours(units1, units2);
    // Must run while the head is still at row r, since the staff rows are found through it; the
    // hours are likewise worked out before the first removal.
    SubtractTeacherHours(r, hours);
    // r stays put because each removal moves the next row into its place. A head at row 10 with
    // two continuation rows takes three passes at row 10, ending when another head or the end of
    // the table arrives there.
    do {
        SubtractClassHours(d.g_pieces[std::size_t(r - 1)], hours);
        (void)DeletePiece(r);  // row r was read above, so it is removed
    } while (r <= TableRows(d.g_pieces, d.g_pieceCount) && IsPieceContRow(d.g_pieces[std::size_t(r - 1)]));
    return 0;
}
