#pragma once
// What the tests of the master-record operations share: codes by number, dictionary entries, and
// tags written into the grid rows that records own so that a test can see whether each row went
// with its record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/support/test_support.h"

namespace master_fixture {

// kind letter + n as nine digits: the code of record n of a kind.
inline std::string CodeOf(char kind, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%09d", kind, n);
    return text;
}

// The number of a code made by CodeOf.
inline int NumberOf(const char* code10) { return std::stoi(std::string(code10 + 1, 9)); }

// Codes of the first count records, trailing blanks removed.
template <class Rec>
std::vector<std::string> Codes(const ZeroedVector<Rec>& table, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(FieldText(table[std::size_t(i)].code));
    return out;
}

// The codes of kind for the numbers, in order.
inline std::vector<std::string> CodesOf(char kind, std::vector<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(CodeOf(kind, n));
    return out;
}

// A dictionary entry with a name and an abbreviation given as UTF-8 (converted to Shift-JIS).
inline void Name(const std::string& code, const std::string& name, const std::string& abbrev) {
    char n[10], a[5], c[10];
    SetField(c, code);
    SetField(n, Sjis(name));
    SetField(a, Sjis(abbrev));
    ASSERT_GT(AddCodeDictEntry(c, n, a), 0);
}

// The grids whose rows a family's records own.
inline std::vector<ZeroedVector<int>*> Grids(GridFamily family) {
    auto& g = g_grid;
    switch (family) {
    case GRID_CLASS: return {&g.g_classGrid, &g.g_classCellState, &g.g_classCellFlags};
    case GRID_TEACHER: return {&g.g_teacherGrid, &g.g_teacherCellCount, &g.g_teacherCellState};
    case GRID_ROOM: return {&g.g_roomGrid, &g.g_roomCellCount, &g.g_roomCellState};
    case GRID_GRADE: return {&g.g_gradeSlotState};
    case GRID_MEETING: return {&g.g_meetingSlotState};
    default: return {};
    }
}

// Tags a row: the first and the last cell of the row in grid k get 1000 x tag + k and
// 1000 x tag + 100 + k, so that a row cut at the wrong stride shows.
inline void TagRow(GridFamily family, int row, int tag) {
    const auto& s = g_settings;
    int k = 0;
    for (auto* grid : Grids(family)) {
        (*grid)[std::size_t(SlotIndex(row, 1, 1))] = 1000 * tag + k;
        (*grid)[std::size_t(SlotIndex(row, s.g_cycleDays, s.g_periodsPerDay))] = 1000 * tag + 100 + k;
        ++k;
    }
}

// The tag of a row: 0 when both tagged cells of every grid are 0, -1 when the cells do not hold one
// tag consistently.
inline int RowTag(GridFamily family, int row) {
    const auto& s = g_settings;
    const int first = (*Grids(family)[0])[std::size_t(SlotIndex(row, 1, 1))];
    const int tag = first / 1000;
    int k = 0;
    for (auto* grid : Grids(family)) {
        const int a = (*grid)[std::size_t(SlotIndex(row, 1, 1))];
        const int b = (*grid)[std::size_t(SlotIndex(row, s.g_cycleDays, s.g_periodsPerDay))];
        const bool cleared = tag == 0 && a == 0 && b == 0;
        if (!cleared && (a != 1000 * tag + k || b != 1000 * tag + 100 + k)) return -1;
        ++k;
    }
    return tag;
}

// Tags of rows 1 to count.
inline std::vector<int> RowTags(GridFamily family, int count) {
    std::vector<int> out;
    for (int r = 1; r <= count; ++r) out.push_back(RowTag(family, r));
    return out;
}

// The numbers of the codes of the first count records: what the row tags must read when every
// record n was tagged n and the rows went with their records.
template <class Rec>
std::vector<int> Numbers(const ZeroedVector<Rec>& table, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(NumberOf(table[std::size_t(i)].code));
    return out;
}

}  // namespace master_fixture
