#pragma once
// Look-up of a record by its code in a master table, for the loaders and the piece operations that
// resolve the codes of one table into the rows of another.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/records.h"

// 1-based number of the first of the first count records whose code equals code over all
// CODE_LEN bytes; -1 when there is none.
template <class Rec>
int FindRowByCode(const std::vector<Rec>& table, int count, const char* code) {
    const int n = std::min(count, static_cast<int>(table.size()));
    for (int i = 0; i < n; ++i)
        if (std::memcmp(table[std::size_t(i)].code, code, CODE_LEN) == 0) return i + 1;
    return -1;
}
