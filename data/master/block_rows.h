#pragma once
// Row surgery on the head-and-continuation tables (lessons, special subjects, courses, students,
// elective groups): taking rows out, putting one in, and exchanging two blocks, always within the
// table's count and its allocation. Indexes here are 0-based.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "data/code_lookup.h"
#include "data/master_table.h"
#include "data/records.h"
#include "data/zeroed_table.h"

// Removes rows [first, first + n); the rows after them move up and the freed records are cleared.
template <class Rec>
void EraseRows(ZeroedVector<Rec>& rows, int& count, int first, int n) {
    auto begin = rows.begin() + first;
    auto end = rows.begin() + count;
    std::move(begin + n, end, begin);
    std::fill(end - n, end, Rec{});
    count -= n;
}

// Puts rec at index at (0 to count); the rows from there move down by one. The caller has made
// sure that one more row fits.
template <class Rec>
void InsertRow(ZeroedVector<Rec>& rows, int& count, int at, const Rec& rec) {
    auto pos = rows.begin() + at;
    std::move_backward(pos, rows.begin() + count, rows.begin() + count + 1);
    *pos = rec;
    ++count;
}

// Exchanges the blocks [a, aEnd) and [b, bEnd) (a < aEnd <= b < bEnd); the rows between them
// shift by the difference of the two sizes.
template <class Rec>
void SwapBlocks(ZeroedVector<Rec>& rows, int a, int aEnd, int b, int bEnd) {
    auto first = rows.begin() + a;
    std::reverse(first, rows.begin() + bEnd);
    const int sizeB = bEnd - b, middle = b - aEnd, sizeA = aEnd - a;
    std::reverse(first, first + sizeB);
    std::reverse(first + sizeB, first + sizeB + middle);
    std::reverse(first + sizeB + middle, first + sizeB + middle + sizeA);
}

// Copies a code field whole.
inline void CopyCodeField(char* destination, const char* source) { std::memcpy(destination, source, CODE_LEN); }
inline bool SameCodeField(const char* a, const char* b) { return std::memcmp(a, b, CODE_LEN) == 0; }

// The exchange sort of the list screens over the heads of a block table, the key of each head
// computed once by keyOf(row) (0-based row of the head) and compared by compare(a, b) (below 0, 0,
// above 0). A head out of order moves with its whole block in front of the other head's block.
// Only the first count rows take part. Order 0 ascending, 1 descending, another order nothing; 0.
template <class Rec, class IsCont, class KeyOf, class Compare>
int SortHeadBlocks(ZeroedVector<Rec>& rows, int count, int order, IsCont isCont, KeyOf keyOf, Compare compare) {
    std::vector<int> heads;
    for (int i = 0; i < count; ++i)
        if (!isCont(rows[std::size_t(i)].code)) heads.push_back(i);
    using Key = decltype(keyOf(0));
    std::vector<Key> keys;
    keys.reserve(heads.size());
    for (int h : heads) keys.push_back(keyOf(h));
    const int headCount = int(heads.size());
    auto end = [&](int h) { return h + 1 < headCount ? heads[std::size_t(h + 1)] : count; };
    return ExchangeSort(headCount, order,
        [&](int a, int b) { return compare(keys[std::size_t(a)], keys[std::size_t(b)]); },
        [&](int a, int b) {
            const int movedRows = end(b) - heads[std::size_t(b)];
            MoveBlockBefore(rows, heads[std::size_t(a)], heads[std::size_t(b)], end(b));
            for (int h = b; h > a; --h) heads[std::size_t(h)] = heads[std::size_t(h - 1)] + movedRows;
            std::rotate(keys.begin() + a, keys.begin() + b, keys.begin() + b + 1);
        });
}

// The key of one record in a column sort: the leading bytes of a text (compared as unsigned
// bytes) or a number. Every key of one sort is of the same kind.
struct SortKey {
    std::string bytes;
    int number = 0;
};
inline SortKey TextSortKey(const char* text, int n) { return {std::string(text, std::size_t(n)), 0}; }
inline SortKey NumberSortKey(int value) { return {std::string(), value}; }
inline int CompareSortKeys(const SortKey& a, const SortKey& b) {
    if (a.bytes.empty() && b.bytes.empty()) return CompareKeyInts(a.number, b.number);
    return CompareKeyBytes(a.bytes.data(), b.bytes.data(), int(std::min(a.bytes.size(), b.bytes.size())));
}
