// The print-layout tool's cell table and the edit of one cell: the shape and the standard text of a
// new cell, the limits of the tables, the scopes an edit may take, the ties of the slots in each
// scope, the styles of the ruled lines inside a cell, and putting a cell back.
#include <gtest/gtest.h>

#include <string>

#include "data/state.h"
#include "data/tables.h"
#include "models/print/content_edit.h"
#include "models/print/print_tool.h"
#include "tests/models/print/print_tool_fixture.h"
#include "tests/support/test_support.h"

namespace {

using print_tool_test::SlotCell;
using print_tool_test::SlotLines;
using print_tool_test::ToolLayout;

class PrintToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        print_tool_test::BuildToolSchool();
    }
    void TearDown() override { ResetAllState(); }
};

TEST_F(PrintToolTest, ACellTakesTheShapeOfItsMergedRunAndStartsAtItsFirstPeriod) {
    struct Case {
        int gridKind, entity, day, period;
        int firstPeriod, rows, cols, lines, width;
    };
    const Case cases[] = {
        {1, 1, 1, 2, 1, 2, 1, 7, 20},   // inside the block of a one-class grid: two periods down
        {1, 1, 1, 3, 3, 1, 1, 3, 20},   // an empty slot: one grid cell
        {4, 2, 1, 4, 4, 2, 1, 7, 20},   // all classes across: two classes share the piece
        {4, 1, 1, 2, 1, 1, 2, 3, 42},   // all classes across: the block runs over two periods
        {4, 3, 3, 2, 1, 2, 2, 7, 42},   // two classes and two periods
        {7, 2, 3, 1, 1, 2, 2, 7, 42},   // all classes down: periods down, classes across
        {2, 2, 3, 2, 1, 2, 1, 7, 20},   // one teacher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid kind " << c.gridKind << " slot " << c.entity << "/" << c.day << "/"
                                        << c.period);
        PrintContentEdit edit;
        ASSERT_EQ(edit.Open(ToolLayout(), c.gridKind, c.entity, c.day, c.period), 0);
        EXPECT_EQ(edit.Period(), c.firstPeriod);
        EXPECT_EQ(edit.Rows(), c.rows);
        EXPECT_EQ(edit.Cols(), c.cols);
        EXPECT_EQ(edit.BlockLineCount(), c.lines);
        EXPECT_EQ(edit.BlockWidth(), c.width);
        EXPECT_EQ(edit.Styles().size(), std::size_t(c.rows + c.cols - 2));
    }
    EXPECT_EQ(g_printTool.g_printToolCellCount, 0) << "opening prepares a block but counts nothing";
    EXPECT_EQ(g_printTool.g_printToolTextUsed, 0);
}

TEST_F(PrintToolTest, ANewCellHoldsTheStandardTextAndIsCountedOnlyWhenRegistered) {
    PrintContentEdit edit;
    ASSERT_EQ(edit.Open(ToolLayout(), 1, 1, 1, 2), 0);
    EXPECT_TRUE(edit.IsNew());
    const std::vector<std::string> standard = StandardSlotLines(ToolLayout(), 1, 1, 1, 1);
    ASSERT_EQ(standard.size(), 3u);
    EXPECT_EQ(edit.BlockLine(0).substr(0, 8), standard[0]);
    EXPECT_NE(standard[0], std::string(8, ' ')) << "the subject of the piece";
    EXPECT_EQ(edit.BlockLine(3), std::string(20, ' ')) << "the line between the two periods is blank";

    edit.WriteEditorText(1, 0, 0, 1, "Mr.X");
    EXPECT_EQ(edit.EditorText(1, 0, 0, 1), "Mr.X    ");
    ASSERT_EQ(edit.Register(), 1);
    EXPECT_EQ(g_printTool.g_printToolCellCount, 1);
    EXPECT_EQ(g_printTool.g_printToolTextUsed, 7 * 20);
    EXPECT_EQ(g_printTool.g_printToolUnsaved[2], 1) << "the one-class kind";
    EXPECT_EQ(SlotCell(1, 1, 1), 1);
    EXPECT_EQ(SlotCell(1, 1, 2), -2) << "the second period of the run points back one period";

    PrintContentEdit again;
    ASSERT_EQ(again.Open(ToolLayout(), 1, 1, 1, 2), 0);
    EXPECT_FALSE(again.IsNew());
    EXPECT_EQ(again.Period(), 1);
    EXPECT_EQ(again.EditorText(1, 0, 0, 1), "Mr.X    ");
}

TEST_F(PrintToolTest, TheTablesRefuseACellOnlyWhenItWouldPassTheirLimits) {
    struct Case {
        int cells, textUsed;
        bool refused;
    };
    // A one-period cell of a one-class grid needs 60 bytes.
    const Case cases[] = {
        {kPrintToolMaxCells - 1, 0, false},
        {kPrintToolMaxCells, 0, true},
        {0, kPrintToolTextLimit - 60, false},
        {0, kPrintToolTextLimit - 59, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells, " << c.textUsed << " bytes");
        ClearPrintToolEdits(510);
        g_printTool.g_printToolCellCount = c.cells;
        g_printTool.g_printToolTextUsed = c.textUsed;
        ScriptedMessages messages;
        if (c.refused) {
            messages.Answer(IDOK);
            messages.Answer(IDOK);
        }
        PrintContentEdit edit;
        EXPECT_EQ(edit.Open(ToolLayout(), 1, 1, 1, 3), c.refused ? -1 : 0);
        EXPECT_EQ(messages.Saw("刷匠の制限を越えました。これ以上の修正は出来ません。"), c.refused);
        EXPECT_EQ(messages.Saw("制限を越えました。これ以上は変更できません。"), c.refused);
        if (!c.refused) {
            edit.Register();
            EXPECT_EQ(g_printTool.g_printToolCellCount, c.cells + 1);
            EXPECT_LE(g_printTool.g_printToolTextUsed, kPrintToolTextLimit) << "the last byte is never filled";
        }
    }
}

TEST_F(PrintToolTest, TheScopesOfferedFollowThePieceTheGridAndTheCellsScope) {
    PrintContentEdit onPiece;
    ASSERT_EQ(onPiece.Open(ToolLayout(), 1, 1, 1, 1), 0);
    EXPECT_TRUE(onPiece.ScopeOffered(EDIT_SCOPE_CELL));
    EXPECT_TRUE(onPiece.ScopeOffered(EDIT_SCOPE_PIECE));
    EXPECT_TRUE(onPiece.ScopeOffered(EDIT_SCOPE_LESSON));

    PrintContentEdit teacher;
    ASSERT_EQ(teacher.Open(ToolLayout(22), 2, 1, 1, 1), 0);
    EXPECT_TRUE(teacher.ScopeOffered(EDIT_SCOPE_PIECE));
    EXPECT_FALSE(teacher.ScopeOffered(EDIT_SCOPE_LESSON)) << "科目単位 only on class grids";

    PrintContentEdit empty;
    ASSERT_EQ(empty.Open(ToolLayout(), 1, 1, 1, 3), 0);
    EXPECT_TRUE(empty.ScopeOffered(EDIT_SCOPE_CELL));
    EXPECT_FALSE(empty.ChooseScope(EDIT_SCOPE_PIECE)) << "no piece to follow";
    EXPECT_EQ(empty.ChosenScope(), 0);

    ASSERT_TRUE(onPiece.ChooseScope(EDIT_SCOPE_PIECE));
    onPiece.Register();
    PrintContentEdit reopened;
    ASSERT_EQ(reopened.Open(ToolLayout(), 1, 1, 1, 2), 0);
    EXPECT_EQ(reopened.OpeningScope(), EDIT_SCOPE_PIECE);
    EXPECT_FALSE(reopened.ScopeOffered(EDIT_SCOPE_CELL)) << "a piece cell no longer offers 単独変更";
    EXPECT_TRUE(reopened.ScopeOffered(EDIT_SCOPE_PIECE));
}

TEST_F(PrintToolTest, APieceCellTiesEveryClassOfThePieceAndResetUntiesThemAll) {
    PrintContentEdit edit;
    ASSERT_EQ(edit.Open(ToolLayout(11), 4, 2, 1, 4), 0);
    ASSERT_TRUE(edit.ChooseScope(EDIT_SCOPE_PIECE));
    edit.Register();
    EXPECT_EQ(SlotCell(1, 1, 4), 1);
    EXPECT_EQ(SlotCell(2, 1, 4), 1);
    EXPECT_EQ(SlotCell(3, 1, 4), 0);

    PrintContentEdit reset;
    ASSERT_EQ(reset.Open(ToolLayout(11), 4, 1, 1, 4), 0);
    EXPECT_FALSE(reset.IsNew());
    reset.Reset();
    EXPECT_EQ(SlotCell(1, 1, 4), 0);
    EXPECT_EQ(SlotCell(2, 1, 4), 0);
    PrintToolCellRec rec;
    ASSERT_TRUE(ReadPrintToolCell(1, rec));
    EXPECT_EQ(rec.scopeKind, 'X') << "a removed cell stays in the table, marked";
}

TEST_F(PrintToolTest, ALessonCellTiesEveryPieceOfTheLessonWithItsWholeRun) {
    PrintContentEdit edit;
    ASSERT_EQ(edit.Open(ToolLayout(), 1, 1, 1, 1), 0);
    ASSERT_TRUE(edit.ChooseScope(EDIT_SCOPE_LESSON));
    edit.Register();
    EXPECT_EQ(SlotCell(1, 1, 1), 1);
    EXPECT_EQ(SlotCell(1, 1, 2), -2);
    EXPECT_EQ(SlotCell(3, 2, 3), 1) << "class 3's piece of the same lesson";
    EXPECT_EQ(SlotCell(3, 2, 4), -2);
    EXPECT_EQ(SlotCell(2, 1, 4), 0) << "another lesson";
}

TEST_F(PrintToolTest, RuledLinesGoToTheirBoundaryOrToEveryBoundaryOfTheirOrientation) {
    // Classes 2 and 3 share a block of two periods: two rows and two columns on the horizontal
    // all-class table, so the style list is {line between the classes, line between the periods}.
    PrintContentEdit edit;
    ASSERT_EQ(edit.Open(ToolLayout(11), 4, 2, 3, 1), 0);
    ASSERT_EQ(edit.Styles().size(), 2u);
    edit.SetBoundaryStyle(1, 0, 0, 4, false);     // 点線 on the row boundary
    edit.SetBoundaryStyle(1001, 0, 0, 3, false);  // 実線 on the column boundary
    EXPECT_EQ(edit.Styles(), (std::vector<int>{TOOL_LINE_DOTTED, TOOL_LINE_SOLID}));
    edit.SetBoundaryStyle(1, 0, 0, 6, true);  // 二重線 on every row boundary
    EXPECT_EQ(edit.Styles(), (std::vector<int>{TOOL_LINE_DOUBLE, TOOL_LINE_SOLID})) << "columns as they were";
    edit.Register();
    EXPECT_EQ((SlotLines(3, 3, 1) >> 4) & 0xF, TOOL_LINE_DOUBLE) << "the top of the second class";
    EXPECT_EQ((SlotLines(3, 3, 2) >> 4) & 0xF, TOOL_LINE_DOUBLE);
    EXPECT_EQ(SlotLines(2, 3, 2) & 0xF, TOOL_LINE_SOLID) << "the left of the second period, on each class";
    EXPECT_EQ(SlotLines(3, 3, 2) & 0xF, TOOL_LINE_SOLID);
    EXPECT_EQ(SlotLines(2, 3, 1), 0);
    EXPECT_EQ(ReadCellStyleList(4, 2, 3, 1, 2, 2), edit.Styles());
}

TEST_F(PrintToolTest, CopiedTextOverwritesFromTheClickedColumnAndKeepsCharactersWhole) {
    PrintContentEdit edit;
    ASSERT_EQ(edit.Open(ToolLayout(11), 4, 3, 3, 1), 0);
    ASSERT_EQ(edit.Cols(), 2);
    edit.WriteEditorText(0, 0, 0, 2, Sjis("あいうえおかきく"));
    edit.PasteAt(0, 1, 0, 0, 2, "AB");
    // Column 1 starts at byte 9, inside the fifth character, and the paste ends inside the sixth:
    // both become blanks, the rest keeps its place.
    EXPECT_EQ(edit.EditorText(0, 0, 0, 2), Sjis("あいうえ") + " AB " + Sjis("きく") + " ");
}

TEST_F(PrintToolTest, ClearingAScreensEditsTouchesOnlyItsEntityKind) {
    g_store.g_printToolSlotCell[std::size_t(SlotIndex(3, 5, 6))] = 4;
    g_store.g_printToolSlotLines[std::size_t(SlotIndex(2, 1, 1))] = 0x20;
    ClearPrintToolEdits(517);  // one teacher: rows 1 and 2
    EXPECT_EQ(SlotCell(3, 5, 6), 4);
    EXPECT_EQ(SlotLines(2, 1, 1), 0);
    ClearPrintToolEdits(510);
    EXPECT_EQ(SlotCell(3, 5, 6), 0);
}

}  // namespace
