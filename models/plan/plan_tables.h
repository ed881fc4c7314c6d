#pragma once
// Small readers of the tables in memory that the plan-and-actual models share.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/records.h"

namespace plan_tables {

// The rows of a table that hold records: the count, within the table's size.
template <typename Rec>
int Rows(const std::vector<Rec>& table, int count) {
    return std::clamp(count, 0, int(table.size()));
}

inline std::array<char, CODE_LEN> ToCode(const char* p) {
    std::array<char, CODE_LEN> code{};
    std::memcpy(code.data(), p, CODE_LEN);
    return code;
}

// True when teacher number is among the teachers of a head piece.
bool PieceHasTeacher(int piece, int teacher);
// Marks the subject name or the special subject that a head piece teaches.
void MarkPieceSubject(int piece);

}  // namespace plan_tables
