#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "data/code_lookup.h"
#include "data/records.h"
#include "data/timetable/exchange_order.h"

namespace {

// The piece order's sort as it was first written: for each position, every later key greater than
// the key in place is exchanged into it.
void PlainExchangeSort(std::vector<int>& key, std::vector<int>& order) {
    for (std::size_t p = 0; p + 1 < key.size(); ++p)
        for (std::size_t q = p + 1; q < key.size(); ++q)
            if (key[p] < key[q]) {
                std::swap(key[p], key[q]);
                std::swap(order[p], order[q]);
            }
}

// Equal keys come out in the particular order the exchanges leave them in, not in a stable order:
// the fast sort must leave every piece where the plain one does, on keys like the piece order's
// (continuation rows -1, unknown teachers 0, load percentages, shared pieces from 1000 up).
TEST(ExchangeOrderTest, LeavesEveryEntryWhereThePlainExchangeSortDoes) {
    std::mt19937 random(7);
    struct Shape {
        int length;
        int distinctKeys;
    };
    for (const Shape shape : {Shape{0, 1}, Shape{1, 1}, Shape{2, 2}, Shape{9, 2}, Shape{50, 3}, Shape{200, 12},
                              Shape{903, 40}, Shape{1000, 1000}}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> key(std::size_t(shape.length));
            std::uniform_int_distribution<int> pick(0, shape.distinctKeys - 1);
            for (int& k : key) {
                const int v = pick(random);
                k = v == 0 ? -1 : v % 3 == 0 ? 1000 + v : v;
            }
            if (round == 1) std::sort(key.begin(), key.end());  // every position exchanges with every later one
            if (round == 2) std::sort(key.rbegin(), key.rend());
            std::vector<int> order(key.size());
            std::iota(order.begin(), order.end(), 1);
            std::vector<int> plainKey = key, plainOrder = order;
            PlainExchangeSort(plainKey, plainOrder);
            ExchangeSortDescending(key, order);
            ASSERT_EQ(key, plainKey) << "length " << shape.length << " round " << round;
            ASSERT_EQ(order, plainOrder) << "length " << shape.length << " round " << round;
        }
    }
}

struct CodeRow {
    char code[CODE_LEN];
};

// The index answers as the walk over the table does: the first row of a code that stands twice,
// -1 for a code that is not there or stands only past the count.
TEST(CodeIndexTest, AnswersAsTheWalkOverTheTableDoes) {
    auto row = [](const char* text) {
        CodeRow r{};
        std::memcpy(r.code, text, CODE_LEN);
        return r;
    };
    const std::vector<CodeRow> table = {row("P000000001"), row("P000000002"), row("P000000001"), row("P000000003")};
    const CodeIndex index(table, 3);
    for (const char* code : {"P000000001", "P000000002", "P000000003", "P000000009"})
        EXPECT_EQ(index.Find(code), FindRowByCode(table, 3, code)) << code;
    EXPECT_EQ(index.Find("P000000001"), 1);
    EXPECT_EQ(index.Find("P000000003"), -1);

    const CodeIndex* slot = nullptr;
    {
        const ScopedCodeIndex scope(slot, table, 4);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Find("P000000003"), 4);
    }
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
