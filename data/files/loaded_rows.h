#pragma once
// The rows a whole-file loader fills: those of a table in memory, or rows that a caller reads for
// its own.
#include <cstddef>

// Row i of a table that a load fills: a table in memory holds its capacity already, the rows that
// a caller reads for its own grow as the load reaches them.
template <class Table>
auto& LoadedRow(Table& table, int i) {
    if (std::size_t(i) >= table.size()) table.resize(std::size_t(i) + 1);
    return table[std::size_t(i)];
}
