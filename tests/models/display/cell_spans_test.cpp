// Merged cells: the runs of a block piece or a special slot down a day, the entities that share
// them, and the edited text of the print-layout mode that each grid cell of a merged cell shows.
#include <gtest/gtest.h>

#include <cstring>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/display/cell_spans.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using engine_test::SchoolSpec;

// Each test starts with an empty grid and one unplaced piece: a lesson in a block of two periods
// for class 1 with teacher 1. The sizes expected below follow from the layout values set here,
// such as three lines a period from ksu.
class CellSpansTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 2;
        spec.rooms = 1;
        spec.periods = 6;
        spec.lessons = {{.teachers = {1}, .rooms = {1}, .block = 2, .hours = 2}};
        spec.pieces = {{.lesson = 1, .classes = {1}}};
        engine_test::BuildSchool(spec);
        layout_.mm = 8;
        layout_.ml = 1;
        layout_.ksu = 3;
    }
    void TearDown() override { ResetAllState(); }
    DisplayLayoutRec layout_{};
};

TEST_F(CellSpansTest, AnEmptyCellIsARunOfOneSharedByOne) {
    CellSpan span;
    EXPECT_EQ(ComputeCellSpan(layout_, 0, 1, 2, 1, 1, span), 3 * 20);
    EXPECT_EQ(span.run, 1);
    EXPECT_EQ(span.shares, 1);
    EXPECT_EQ(span.height, 3);
}

TEST_F(CellSpansTest, ABlockPieceRunsOverItsPeriods) {
    // A block piece is placed by its first period, so placing it at 3 fills periods 3 and 4.
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 3, 0, 0), 0);
    CellSpan span;
    ComputeCellSpan(layout_, 1, 1, 1, 1, 3, span);
    EXPECT_EQ(span.run, 2);
    // Two periods of three lines plus the line between them: 2 x (3 + 1) - 1 = 7.
    EXPECT_EQ(span.textLines, 7);
    // Asked from the second half of the block, the search goes back to period 3. Period 2 is empty
    // and so is its own start.
    EXPECT_EQ(FindCellSpanStart(layout_, 1, 1, 1, 4), 3);
    EXPECT_EQ(FindCellSpanStart(layout_, 1, 1, 1, 2), 2);
}

TEST_F(CellSpansTest, SpecialSlotsRunDownTheDayAndAcrossTheClassesThatShareThem) {
    for (int c = 1; c <= 3; ++c) SetClassCellState(c, 2, 1, SLOT_HR);
    for (int p = 2; p <= 5; ++p) SetClassCellState(1, 2, p, SLOT_MORAL);
    CellSpan span;
    // Asked from class 2, the middle one, yet all three classes count as sharing the slot.
    ComputeCellSpan(layout_, 0, 4, 2, 2, 1, span);
    EXPECT_EQ(span.shares, 3);
    EXPECT_EQ(span.run, 1);
    // Slots across: run and shares change places in the size.
    EXPECT_EQ(span.height, (3 + 1) * 3 - 1);
    EXPECT_EQ(span.textLines, 11);
    // Asked from period 4, the run is still the full 4 of periods 2 to 5, not just the part from
    // there on. The start found from period 5 is likewise 2.
    ComputeCellSpan(layout_, 0, 1, 1, 2, 4, span);
    EXPECT_EQ(span.run, 4);
    EXPECT_EQ(FindCellSpanStart(layout_, 1, 1, 2, 5), 2);
}

TEST_F(CellSpansTest, ATeachersUndesirablePeriodDoesNotSplitARun) {
    SetTeacherCellState(1, 3, 1, SLOT_ASSEMBLY);
    SetTeacherCellState(1, 3, 2, CELL_UNDESIRABLE);
    SetTeacherCellState(1, 3, 3, SLOT_ASSEMBLY);
    CellSpan span;
    // The same three states are set on the class grid further down, where the result is 1. The △
    // period is passed over on a teacher's grid alone.
    ComputeCellSpan(layout_, 0, 2, 1, 3, 1, span);
    EXPECT_EQ(span.run, 2);
    SetClassCellState(1, 3, 1, SLOT_ASSEMBLY);
    SetClassCellState(1, 3, 2, CELL_UNDESIRABLE);
    SetClassCellState(1, 3, 3, SLOT_ASSEMBLY);
    ComputeCellSpan(layout_, 0, 1, 1, 3, 1, span);
    EXPECT_EQ(span.run, 1) << "on a class grid the △ period ends the run";
}

TEST_F(CellSpansTest, AnEditedCellsSizes) {
    const CellSpan size = ComputeEditedCellSize(layout_, 3, 2);
    // Three columns of eight characters, each with one for its border, less the last border: 3 x 9
    // - 1 = 26.
    EXPECT_EQ(size.width, 3 * 9 - 1);
    EXPECT_EQ(size.height, 2 * 3 - 1);
    EXPECT_EQ(size.textWidth, 64);
    EXPECT_EQ(size.textLines, 7);
}

TEST_F(CellSpansTest, ASlotInsideAMergedCellReadsTheLinesOfItsOwnPeriod) {
    // Cell 1: one column, two rows of a one-class grid, first slot (class 1, day 1, period 2).
    PrintToolCellRec rec;
    rec.textOffset = 0;
    rec.entity = 1;
    rec.scopeKind = 'C';
    rec.day = 1;
    rec.period = 2;
    rec.rows = 3;
    rec.cols = 1;
    // The table is raw bytes, so the record is copied to its very beginning, which makes it cell
    // 1.
    std::memcpy(g_store.g_printToolCells.data(), &rec, sizeof rec);
    const std::string lines[] = {"line0", "line1", "line2", "line3", "line4", "line5", "line6", "line7"};
    for (int n = 0; n < 8; ++n) {
        std::string text = lines[n];
        text.resize(20, ' ');
        // Lines have a fixed width of 20 bytes without terminators, so line n starts at byte 20 n
        // and shorter texts must be padded.
        std::memcpy(g_store.g_printToolText.data() + 20 * n, text.data(), 20);
    }
    // The slot stores the number of its cell counted from 1, which leads from a grid position to
    // the record above.
    g_store.g_printToolSlotCell[std::size_t(SlotIndex(1, 1, 2))] = 1;
    layout_.pat = 21;
    std::array<std::string, 3> out;
    GetEditedCellLines(layout_, 0, 1, 1, 4, -3, out);
    EXPECT_EQ(out[0], "line6   ");
    EXPECT_EQ(out[1], "line7   ");
    GetEditedCellLines(layout_, 0, 1, 1, 2, 1, out);
    EXPECT_EQ(out[0], "line0   ");
}

}  // namespace
