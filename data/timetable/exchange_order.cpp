#include "data/timetable/exchange_order.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

namespace {
// Maxima of the keys over ranges of positions; leaves past the end hold INT_MIN.
class MaxTree {
public:
    explicit MaxTree(const std::vector<int>& key) {
        while (leaves_ < key.size()) leaves_ *= 2;
        node_.assign(2 * leaves_, INT_MIN);
        std::copy(key.begin(), key.end(), node_.begin() + std::ptrdiff_t(leaves_));
        for (std::size_t i = leaves_ - 1; i >= 1; --i) node_[i] = std::max(node_[2 * i], node_[2 * i + 1]);
    }
    void Set(std::size_t at, int value) {
        std::size_t i = at + leaves_;
        node_[i] = value;
        for (i /= 2; i >= 1; i /= 2) node_[i] = std::max(node_[2 * i], node_[2 * i + 1]);
    }
    // The first position at or after from whose key is greater than value; -1 when there is none.
    long FirstGreater(std::size_t from, int value) const { return Find(1, 0, leaves_, from, value); }

private:
    long Find(std::size_t i, std::size_t lo, std::size_t hi, std::size_t from, int value) const {
        if (hi <= from || node_[i] <= value) return -1;
        if (hi - lo == 1) return long(lo);
        const std::size_t mid = (lo + hi) / 2;
        const long left = Find(2 * i, lo, mid, from, value);
        return left >= 0 ? left : Find(2 * i + 1, mid, hi, from, value);
    }

    std::size_t leaves_ = 1;
    std::vector<int> node_;
};
}  // namespace

void ExchangeSortDescending(std::vector<int>& key, std::vector<int>& order) {
    const std::size_t n = std::min(key.size(), order.size());
    if (n < 2) return;
    MaxTree tree(key);
    for (std::size_t p = 0; p + 1 < n; ++p) {
        // The exchanges of position p: each later key greater than the one in place comes in, and the
        // one in place goes where it was.
        std::size_t q = p;
        for (;;) {
            const long next = tree.FirstGreater(q + 1, key[p]);
            if (next < 0 || std::size_t(next) >= n) break;
            q = std::size_t(next);
            std::swap(key[p], key[q]);
            std::swap(order[p], order[q]);
            tree.Set(q, key[q]);
        }
    }
}
