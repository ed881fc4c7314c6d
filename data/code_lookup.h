#pragma once
// Look-up of a record by its code in a master table, for the loaders and the piece operations that
// resolve the codes of one table into the rows of another.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/records.h"

// 1-based number of the first of the first count records whose code equals code over all
// CODE_LEN bytes; -1 when there is none.
template <class Rec, class Alloc>
int FindRowByCode(const std::vector<Rec, Alloc>& table, int count, const char* code) {
    const int n = std::min(count, static_cast<int>(table.size()));
    for (int i = 0; i < n; ++i)
        if (std::memcmp(table[std::size_t(i)].code, code, CODE_LEN) == 0) return i + 1;
    return -1;
}

// The first row of each code of a table, for a loop that resolves many codes while the table stays
// as it is: Find answers as FindRowByCode does, without walking the table each time.
class CodeIndex {
public:
    template <class Rec, class Alloc>
    CodeIndex(const std::vector<Rec, Alloc>& table, int count) {
        const int n = std::min(count, static_cast<int>(table.size()));
        rows_.reserve(std::size_t(std::max(n, 0)));
        for (int i = 0; i < n; ++i) rows_.emplace(std::string_view(table[std::size_t(i)].code, CODE_LEN), i + 1);
    }
    int Find(const char* code) const {
        auto it = rows_.find(std::string_view(code, CODE_LEN));
        return it == rows_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string_view, int> rows_;  // views into the table's code fields
};

// The codes of the records that a load has taken so far, where the first line of a code wins: a
// later line of a code already taken is known at once. The codes are views of the table's own
// fields, which stay in place while the load runs.
class TakenCodes {
public:
    bool Holds(const char* code) const { return codes_.count(std::string_view(code, CODE_LEN)) != 0; }
    void Add(const char* code) { codes_.emplace(code, CODE_LEN); }

private:
    std::unordered_set<std::string_view> codes_;
};

// FindRowByCode answered from the index when one is given.
template <class Rec, class Alloc>
int FindRowByCode(const CodeIndex* index, const std::vector<Rec, Alloc>& table, int count, const char* code) {
    return index ? index->Find(code) : FindRowByCode(table, count, code);
}

// While it lives, the look-up function of one table answers from an index of it (the slot is that
// function's); the table must not change meanwhile. Scopes nest.
class ScopedCodeIndex {
public:
    template <class Rec, class Alloc>
    ScopedCodeIndex(const CodeIndex*& slot, const std::vector<Rec, Alloc>& table, int count)
        : slot_(slot), saved_(slot), index_(table, count) {
        slot_ = &index_;
    }
    ~ScopedCodeIndex() { slot_ = saved_; }
    ScopedCodeIndex(const ScopedCodeIndex&) = delete;
    ScopedCodeIndex& operator=(const ScopedCodeIndex&) = delete;

private:
    const CodeIndex*& slot_;
    const CodeIndex* saved_;
    CodeIndex index_;
};
