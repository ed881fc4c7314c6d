#pragma once
// What every master table shares: the none codes, the tests that tell a head row from a
// continuation row, the blocks of head tables, the exchange sort of the list screens and the row
// size of the grids that classes, grades, meetings, teachers and rooms own.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "data/records.h"
#include "data/zeroed_table.h"

// ---------------------------------------------------------------------------------------------
// None codes: the kind letter followed by nine 9s stands in every reference that is not set.

inline constexpr char NONE_CODE_DIGITS[] = "999999999";
inline constexpr char NONE_CODE_TEACHER[] = "T999999999";
inline constexpr char NONE_CODE_CLASS[] = "C999999999";
inline constexpr char NONE_CODE_DUTY[] = "A999999999";
inline constexpr char NONE_CODE_GRADE[] = "G999999999";
inline constexpr char NONE_CODE_SUBJECT_AREA[] = "S999999999";
inline constexpr char NONE_CODE_MEETING[] = "M999999999";
inline constexpr char NONE_CODE_ROOM[] = "R999999999";
inline constexpr char NONE_CODE_STUDENT[] = "E999999999";
inline constexpr char NONE_CODE_SUBJECT[] = "L999999999";
inline constexpr char NONE_CODE_COURSE[] = "Q999999999";
// The kinds whose none entry the code dictionary always holds, in the order they are added.
inline constexpr char NONE_ENTRY_KINDS[] = "TCAGSMRE";
// Name and abbreviation of a none entry: "   ＊     " and five blanks.
inline constexpr char NONE_ENTRY_NAME[] = "   \x81\x96     ";
inline constexpr char NONE_ENTRY_ABBREV[] = "     ";

// ---------------------------------------------------------------------------------------------
// Rows of a table: at most its allocation.

// Records that the table can hold: its capacity, never beyond its allocation.
template <class Rec>
int TableRoom(const ZeroedVector<Rec>& rows, int capacity) {
    return std::max(0, std::min(capacity, int(rows.size())));
}

// The records in use: the count, never beyond the allocation.
template <class Rec>
int TableRows(const ZeroedVector<Rec>& rows, int count) {
    return std::max(0, std::min(count, int(rows.size())));
}

// ---------------------------------------------------------------------------------------------
// Head and continuation rows. A continuation row holds a marker word in its code field; the
// marker is recognised by its leading bytes (4 for "CONT", 5 for the five-letter markers).

inline bool IsContinuationRow(const char* code, const char* marker) {
    return std::memcmp(code, marker, std::strlen(marker)) == 0;
}
inline bool IsPieceContRow(const char* code) { return IsContinuationRow(code, CONT_MARK_PIECE); }
inline bool IsLessonContRow(const char* code) { return IsContinuationRow(code, CONT_MARK_LESSON); }
// Member rows of a special subject: "JCONT" rows and rows whose code begins "JS".
inline bool IsSpecialSubjectContRow(const char* code) {
    return IsContinuationRow(code, CONT_MARK_SPECIAL_SUBJECT) || IsContinuationRow(code, SPECIAL_SUBJECT_JS_PREFIX);
}
inline bool IsCourseContRow(const char* code) { return IsContinuationRow(code, CONT_MARK_COURSE); }
inline bool IsStudentContRow(const char* code) { return IsContinuationRow(code, CONT_MARK_STUDENT); }
inline bool IsElectiveGroupContRow(const char* code) { return IsContinuationRow(code, CONT_MARK_ELECTIVE_GROUP); }

// A head and the continuation rows after it up to the next head form one block.
// The 0-based index just past the block whose head is at index head.
template <class Rec, class IsCont>
int BlockEnd(const ZeroedVector<Rec>& rows, int count, int head, IsCont isCont) {
    int end = head + 1;
    while (end < count && isCont(rows[std::size_t(end)].code)) ++end;
    return end;
}

// The 0-based index of the n-th head (n from 1; continuation rows are not counted), or -1.
template <class Rec, class IsCont>
int NthHeadIndex(const ZeroedVector<Rec>& rows, int count, int n, IsCont isCont) {
    if (n < 1) return -1;
    for (int i = 0; i < count; ++i) {
        if (isCont(rows[std::size_t(i)].code)) continue;
        if (--n == 0) return i;
    }
    return -1;
}

// The 0-based indexes of the heads, in table order.
template <class Rec, class IsCont>
std::vector<int> HeadIndexes(const ZeroedVector<Rec>& rows, int count, IsCont isCont) {
    std::vector<int> heads;
    for (int i = 0; i < count; ++i)
        if (!isCont(rows[std::size_t(i)].code)) heads.push_back(i);
    return heads;
}

// The 1-based row of the n-th head: -1 when n is outside 1 to count, 0 when there are fewer heads.
template <class Rec, class IsCont>
int NthHeadNumber(const ZeroedVector<Rec>& rows, int count, int n, IsCont isCont) {
    if (n < 1 || n > count) return -1;
    return NthHeadIndex(rows, count, n, isCont) + 1;
}

// Moves the rows [from, fromEnd) in front of the row at index to (to < from), in place.
template <class Rec>
void MoveBlockBefore(ZeroedVector<Rec>& rows, int to, int from, int fromEnd) {
    std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + fromEnd);
}

// ---------------------------------------------------------------------------------------------
// Sorts of the list screens. Order 0 ascending, 1 descending; any other order changes nothing.

inline constexpr int SORT_ASCENDING = 0;
inline constexpr int SORT_DESCENDING = 1;
// What a key comparison returns for a key number the table does not know.
inline constexpr int kUnknownSortKey = INT_MIN;

// Text keys compare their leading bytes as unsigned bytes, so Shift-JIS sorts by code value.
inline constexpr int kSortNameBytes = 8;
inline constexpr int kSortAbbrevBytes = 3;
inline int CompareKeyBytes(const char* a, const char* b, int n) {
    int c = std::memcmp(a, b, std::size_t(n));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
inline int CompareKeyInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// The exchange sort in place: for every pair of positions i < j (0-based) compare(i, j) gives
// the order of their keys (below 0, 0, above 0) or kUnknownSortKey; when they are out of order
// exchange(i, j) is called. Equal keys are never exchanged. An unknown key returns -1 at the first
// comparison, before anything moved; fewer than two records return 0.
template <class Compare, class Exchange>
int ExchangeSort(int count, int order, Compare compare, Exchange exchange) {
    if (count < 2) return 0;
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            int c = compare(i, j);
            if (c == kUnknownSortKey) return -1;
            if (order != SORT_ASCENDING && order != SORT_DESCENDING) return 0;
            if ((order == SORT_ASCENDING && c > 0) || (order == SORT_DESCENDING && c < 0)) exchange(i, j);
        }
    }
    return 0;
}

// The exchange sort of a head table: the pairs are heads, compareHeads(a, b) gets the 0-based
// row indexes of two heads, and a head out of order moves with its whole block in front of the
// other head's block.
template <class Rec, class IsCont, class Compare>
int ExchangeSortBlocks(ZeroedVector<Rec>& rows, int count, int order, IsCont isCont, Compare compareHeads) {
    std::vector<int> heads;
    for (int i = 0; i < count; ++i)
        if (!isCont(rows[std::size_t(i)].code)) heads.push_back(i);
    const int headCount = int(heads.size());
    auto end = [&](int h) { return h + 1 < headCount ? heads[std::size_t(h + 1)] : count; };
    return ExchangeSort(headCount, order,
        [&](int a, int b) { return compareHeads(heads[std::size_t(a)], heads[std::size_t(b)]); },
        [&](int a, int b) {
            const int movedRows = end(b) - heads[std::size_t(b)];
            MoveBlockBefore(rows, heads[std::size_t(a)], heads[std::size_t(b)], end(b));
            for (int h = b; h > a; --h) heads[std::size_t(h)] = heads[std::size_t(h - 1)] + movedRows;
        });
}

// ---------------------------------------------------------------------------------------------
// Grid rows owned by records. A row has g_cycleDays x g_periodsPerDay cells; row r (from 1)
// starts at SlotIndex(r, 1, 1). data/timetable/grids.h moves, exchanges and clears them.

// Cells of one row for the current week shape.
int GridRowCells();
