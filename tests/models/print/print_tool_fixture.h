#pragma once
// A small school for the print-layout tool's tests: three classes, two teachers, one room, five
// days of six periods.
//   piece row 1: lesson 1 (a block of 2, teacher 1, room 1) of class 1 ...... Monday 1-2
//   piece rows 2-3: lesson 2 (teacher 2) shared by classes 1 and 2 ......... Monday 4
//   piece row 4: lesson 1 again, of class 3 ................................ Tuesday 3-4
//   piece rows 5-6: lesson 3 (a block of 2, teacher 2) of classes 2 and 3 .. Wednesday 1-2
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/print/print_tool.h"
#include "tests/engine/engine_fixture.h"

namespace print_tool_test {

inline void BuildToolSchool() {
    engine_test::SchoolSpec spec;
    spec.classes = 3;
    spec.teachers = 2;
    spec.rooms = 1;
    spec.periods = 6;
    spec.lessons = {{.teachers = {1}, .rooms = {1}, .block = 2, .hours = 4},
                    {.teachers = {2}, .rooms = {}, .hours = 1},
                    {.teachers = {2}, .rooms = {}, .block = 2, .hours = 2}};
    spec.pieces = {{.lesson = 1, .classes = {1}}, {.lesson = 2, .classes = {1, 2}}, {.lesson = 1, .classes = {3}},
                   {.lesson = 3, .classes = {2, 3}}};
    engine_test::BuildSchool(spec);
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 2, 1, 4, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 4, 2, 3, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 5, 3, 1, 0, 0), 0);
}

// The layout of a one-class screen: cells of 8 bytes, a gap of 1, three lines (subject, teacher,
// room).
inline DisplayLayoutRec ToolLayout(int pat = 21) {
    DisplayLayoutRec layout{};
    layout.pat = pat;
    layout.mm = 8;
    layout.ml = 1;
    layout.ksu = 3;
    layout.kno1 = 1;
    layout.kno2 = 3;
    layout.kno3 = 4;
    layout.ty = pat < 20 ? 1 : 0;
    return layout;
}

inline int SlotCell(int entity, int day, int period) {
    return g_store.g_printToolSlotCell[std::size_t(SlotIndex(entity, day, period))];
}
inline int SlotLines(int entity, int day, int period) {
    return g_store.g_printToolSlotLines[std::size_t(SlotIndex(entity, day, period))];
}

}  // namespace print_tool_test
