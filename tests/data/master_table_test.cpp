/*
 * Checks the helpers that keep multi-row records together and sort them in place, using a small
 * row with a blank-padded code and an integer key. The tests build rows with MakeRow, run a helper
 * and compare the codes or keys afterwards. ExchangeSort sees the rows through a compare and a
 * swap callback that take indexes, so SortRows can count exchanges or report an unknown key. The
 * block helpers take the container itself, a count of rows in use and a predicate that recognises
 * continuation rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/master_table.h"
#include "tests/support/test_support.h"

namespace {

struct Row {
    char code[10];
    int key;
};

// The code may have at most ten bytes, since its whole length is copied into the field. "Q1"
// becomes Q1 and eight blanks, with no NUL after it.
Row MakeRow(const std::string& code, int key) {
    Row r{};
    std::memset(r.code, ' ', sizeof r.code);
    std::memcpy(r.code, code.data(), code.size());
    r.key = key;
    return r;
}

// A code of blanks alone gives an empty string: find_last_not_of returns npos, and npos + 1 wraps
// to 0.
std::string Trimmed(const Row& r) {
    std::string s(r.code, 10);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::vector<std::string> Codes(const ZeroedVector<Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Trimmed(r));
    return out;
}

// Sorts plain rows by key 1 (the key field); any other key is unknown.
int SortRows(ZeroedVector<Row>& rows, int key, int order, int* exchanges = nullptr) {
    return ExchangeSort(int(rows.size()), order,
        [&](int i, int j) { return key == 1 ? CompareKeyInts(rows[std::size_t(i)].key, rows[std::size_t(j)].key) : kUnknownSortKey; },
        [&](int i, int j) {
            std::swap(rows[std::size_t(i)], rows[std::size_t(j)]);
            if (exchanges) ++*exchanges;
        });
}

}  // namespace

TEST(ContinuationRows, MarkersAreRecognisedByTheirLeadingBytes) {
    struct Case {
        const char* code;
        bool piece, lesson, special, course, student, group;
    };
    // CONTX shows that bytes after the marker do not matter, LCON that a cut marker is not enough.
    // JS0001 counts as a special subject continuation and J000000001 does not, so a leading J
    // alone decides nothing.
    const Case cases[] = {
        {"CONT      ", true, false, false, false, false, false},
        {"CONTX     ", true, false, false, false, false, false},
        {"LCONT     ", false, true, false, false, false, false},
        {"JCONT     ", false, false, true, false, false, false},
        {"JS0001    ", false, false, true, false, false, false},
        {"J000000001", false, false, false, false, false, false},
        {"QCONT     ", false, false, false, true, false, false},
        {"ECONT     ", false, false, false, false, true, false},
        {"XCONT     ", false, false, false, false, false, true},
        {"L0001     ", false, false, false, false, false, false},
        {"LCON      ", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPieceContRow(c.code), c.piece) << c.code;
        EXPECT_EQ(IsLessonContRow(c.code), c.lesson) << c.code;
        EXPECT_EQ(IsSpecialSubjectContRow(c.code), c.special) << c.code;
        EXPECT_EQ(IsCourseContRow(c.code), c.course) << c.code;
        EXPECT_EQ(IsStudentContRow(c.code), c.student) << c.code;
        EXPECT_EQ(IsElectiveGroupContRow(c.code), c.group) << c.code;
    }
}

TEST(Blocks, HeadsAndBlockEnds) {
    // The heads stand at indexes 0, 3, 4 and 6; the blocks cover rows 0-2, 3, 4-5 and 6.
    ZeroedVector<Row> rows{MakeRow("Q1", 0), MakeRow("QCONT", 0), MakeRow("QCONT", 0), MakeRow("Q2", 0),
                          MakeRow("Q3", 0), MakeRow("QCONT", 0), MakeRow("Q4", 0)};
    // Heads are counted from 1 but the answer is a row index from 0, so head 3 is Q3 at index 4.
    EXPECT_EQ(NthHeadIndex(rows, 7, 1, IsCourseContRow), 0);
    EXPECT_EQ(NthHeadIndex(rows, 7, 3, IsCourseContRow), 4);
    EXPECT_EQ(NthHeadIndex(rows, 7, 5, IsCourseContRow), -1);
    EXPECT_EQ(NthHeadIndex(rows, 6, 4, IsCourseContRow), -1) << "only the first count rows";
    EXPECT_EQ(NthHeadIndex(rows, 7, 0, IsCourseContRow), -1);
    // The end is one past the block's last row: Q1 at 0 has two QCONT rows, which gives 3.
    EXPECT_EQ(BlockEnd(rows, 7, 0, IsCourseContRow), 3);
    EXPECT_EQ(BlockEnd(rows, 7, 3, IsCourseContRow), 4);
    EXPECT_EQ(BlockEnd(rows, 7, 6, IsCourseContRow), 7);
    EXPECT_EQ(BlockEnd(rows, 5, 4, IsCourseContRow), 5) << "the block ends at the count";
}

TEST(ExchangeSort, OrdersAndKeys) {
    const ZeroedVector<Row> start{MakeRow("A", 3), MakeRow("B", 1), MakeRow("C", 2), MakeRow("D", 1)};
    auto rows = start;
    EXPECT_EQ(SortRows(rows, 1, SORT_ASCENDING), 0);
    EXPECT_EQ(Codes(rows), (std::vector<std::string>{"B", "D", "C", "A"}));
    rows = start;
    EXPECT_EQ(SortRows(rows, 1, SORT_DESCENDING), 0);
    // Only the end keys are compared, which leaves open the order of B and D, both with key 1.
    EXPECT_EQ(rows.front().key, 3);
    EXPECT_EQ(rows.back().key, 1);

    for (int order : {2, -1}) {
        rows = start;
        EXPECT_EQ(SortRows(rows, 1, order), 0) << order;
        EXPECT_EQ(Codes(rows), Codes(start)) << "order " << order << " changes nothing";
    }
    // The unknown key is reported before the order matters: even order 2, which gives 0 with a
    // known key, gives -1 here.
    for (int order : {SORT_ASCENDING, SORT_DESCENDING, 2}) {
        rows = start;
        EXPECT_EQ(SortRows(rows, 99, order), -1) << order;
        EXPECT_EQ(Codes(rows), Codes(start)) << "unknown key, order " << order;
    }
    ZeroedVector<Row> one{MakeRow("A", 1)};
    EXPECT_EQ(SortRows(one, 99, SORT_ASCENDING), 0) << "fewer than two records";
}

TEST(ExchangeSort, EqualKeysAreNeverExchanged) {
    ZeroedVector<Row> rows{MakeRow("A", 5), MakeRow("B", 5), MakeRow("C", 5)};
    // The count runs over both orders. An exchange of equal rows that a later one undid would show
    // here, though not in the final codes.
    int exchanges = 0;
    for (int order : {SORT_ASCENDING, SORT_DESCENDING}) SortRows(rows, 1, order, &exchanges);
    EXPECT_EQ(exchanges, 0);
    EXPECT_EQ(Codes(rows), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ExchangeSort, BlocksMoveWithTheirHeads) {
    ZeroedVector<Row> rows{MakeRow("E3", 3), MakeRow("ECONT", 31), MakeRow("E1", 1), MakeRow("E2", 2),
                          MakeRow("ECONT", 21), MakeRow("ECONT", 22), MakeRow("E0", 0), MakeRow("E9", 9)};
    // The lambda holds rows by reference, so it compares the rows as earlier moves have left them.
    auto byKey = [&](int a, int b) { return CompareKeyInts(rows[std::size_t(a)].key, rows[std::size_t(b)].key); };
    // The last row lies beyond the count and stays where it is.
    EXPECT_EQ(ExchangeSortBlocks(rows, 7, SORT_ASCENDING, IsStudentContRow, byKey), 0);
    std::vector<int> keys;
    for (const auto& r : rows) keys.push_back(r.key);
    // Continuation keys name their head: 21 and 22 belong to 2, 31 to 3. Sorted as rows of their
    // own they would follow 3; here they stay behind their heads.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 21, 22, 3, 31, 9}));
    // This sort starts from the ascending result. The row with key 9 would come first if it were
    // counted, but it stays last.
    EXPECT_EQ(ExchangeSortBlocks(rows, 7, SORT_DESCENDING, IsStudentContRow, byKey), 0);
    keys.clear();
    for (const auto& r : rows) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<int>{3, 31, 2, 21, 22, 1, 0, 9}));
    EXPECT_EQ(ExchangeSortBlocks(rows, 7, SORT_ASCENDING, IsStudentContRow,
                                 [](int, int) { return kUnknownSortKey; }), -1);
    EXPECT_EQ(rows[0].key, 3);
}
