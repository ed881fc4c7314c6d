#pragma once
// Small readers of the tables in memory that the plan-and-actual models share.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/zeroed_table.h"

namespace plan_tables {

// The rows of a table that hold records: the count, within the table's size.
template <typename Rec>
int Rows(const ZeroedVector<Rec>& table, int count) {
    return std::clamp(count, 0, int(table.size()));
}

inline std::array<char, CODE_LEN> ToCode(const char* p) {
    std::array<char, CODE_LEN> code{};
    std::memcpy(code.data(), p, CODE_LEN);
    return code;
}

// A text field of a plan-and-actual file line: its bytes up to its width or up to a zero byte,
// blank-padded to the width, then a comma.
inline void AppendField(std::string& line, const char* field, int width) {
    int i = 0;
    for (; i < width && field[i] != '\0'; ++i) line += field[i];
    line.append(std::size_t(width - i), ' ');
    line += ',';
}
// A number field: "%3d" (kept within -99 to 999 so that it stays three characters), then a comma.
inline void AppendNumber(std::string& line, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", std::clamp(value, -99, 999));
    line += text;
    line += ',';
}

// True when teacher number is among the teachers of a head piece.
bool PieceHasTeacher(int piece, int teacher);
// Marks the subject name or the special subject that a head piece teaches.
void MarkPieceSubject(int piece);

}  // namespace plan_tables
