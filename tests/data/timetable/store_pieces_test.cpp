#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/timetable/store_pieces.h"
#include "tests/support/test_support.h"

namespace {

// The placed class cells by codes: (class, day, period) to (piece, state).
using Cells = std::map<std::tuple<std::string, int, int>, std::pair<std::string, int>>;

// A timetable in hand over three classes: a piece of class 1 (P1), a piece shared by classes 2 and
// 3 (P2 with its CONT row), another of class 1 (P3) and one of class 3 (P4), placed, one of them
// fixed, and a timetable to compare naming the same pieces.
class StorePiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        for (int c = 1; c <= 3; ++c) {
            ClassRec r{};
            SetField(r.code, "C" + std::to_string(c));
            g_store.g_classes[std::size_t(g_store.g_classCount++)] = r;
        }
        g_store.g_teacherCount = 2;
        g_store.g_roomCount = 1;
        Piece("P1", {1});
        Piece("P2", {2, 3});
        Piece("P3", {1});
        Piece("P4", {3});
        // Rows: 1 P1, 2 P2, 3 its CONT row, 4 P3, 5 P4.
        Place(1, 1, 1, 1, 5);
        Place(4, 1, 1, 2, CELL_FIXED);
        Place(2, 2, 3, 1, 0);
        Place(2, 3, 3, 1, 0);
        Place(5, 3, 2, 4, 7);
        Place(5, 3, 3, 2, 7);
        SetClassCellFlags(1, 1, 1, 0x40);
        // A slot closed to the school's pieces holds no piece and keeps its code.
        ASSERT_EQ(SetClassCellState(2, 5, 6, SLOT_HR), 0);
        ASSERT_EQ(SetTeacherCell(1, 1, 1, 1, 1), 0);
        ASSERT_EQ(SetTeacherCell(2, 3, 1, 2, 1), 0);
        ASSERT_EQ(AddRoomCellPiece(1, 3, 2, 5), 1);
        for (const auto& cell : {std::tuple{1, 1, 1, 1}, {4, 1, 1, 2}, {5, 3, 3, 2}})
            g_grid.g_classGridCompare[GridCellIndex(g_grid.g_classGridCompare, std::get<1>(cell), std::get<2>(cell),
                                                    std::get<3>(cell))] = std::get<0>(cell);
    }

    static void Piece(const char* code, const std::vector<int>& classes) {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? code : CONT_MARK_PIECE);
            SetField(p.classCode, "C" + std::to_string(classes[i]));
            p.classIndex = classes[i];
            p.shareCount = int(classes.size());
            g_store.g_pieces[std::size_t(g_store.g_pieceCount++)] = p;
        }
    }
    static void Place(int row, int c, int day, int period, int state) {
        g_grid.g_classGrid[GridCellIndex(g_grid.g_classGrid, c, day, period)] = row;
        ASSERT_EQ(SetClassCellState(c, day, period, state), 0);
    }
    static std::string CodeOfRow(int row) {
        return row >= 1 && row <= g_store.g_pieceCount ? FieldText(g_store.g_pieces[std::size_t(row - 1)].code, CODE_LEN)
                                                      : "row " + std::to_string(row);
    }
    static Cells StoreCells() {
        Cells cells;
        for (int c = 1; c <= g_store.g_classCount; ++c)
            for (int d = 1; d <= g_settings.g_cycleDays; ++d)
                for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                    if (const int piece = GetClassCellPiece(c, d, p); piece != 0)
                        cells[{FieldText(g_store.g_classes[std::size_t(c - 1)].code, CODE_LEN), d, p}] = {
                            CodeOfRow(piece), GetClassCellState(c, d, p)};
        return cells;
    }
    // The cells without those of a piece, or (with a class) only that class's cells of it.
    static Cells Without(Cells cells, const std::string& piece, const std::string& classCode = {}) {
        for (auto it = cells.begin(); it != cells.end();)
            it = it->second.first == piece && (classCode.empty() || std::get<0>(it->first) == classCode) ? cells.erase(it)
                                                                                                         : std::next(it);
        return cells;
    }
};

TEST_F(StorePiecesTest, EachCellKeepsItsPieceWhicheverRowGoes) {
    const Cells before = StoreCells();
    ASSERT_EQ(before.size(), 6u);
    struct Case {
        int row;
        const char* gone;       // the piece whose cells go
        const char* leftClass;  // only this class's cells of it (a CONT row)
    } cases[] = {{1, "P1", ""}, {2, "P2", ""}, {3, "P2", "C3"}, {4, "P3", ""}, {5, "P4", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SetUp();
        ASSERT_EQ(DeletePiece(c.row), 0);
        EXPECT_EQ(StoreCells(), Without(before, c.gone, c.leftClass));
    }
}

TEST_F(StorePiecesTest, AWholeSharedPieceGoesWithItsClassesCells) {
    const Cells before = StoreCells();
    ASSERT_EQ(SubtractLessonHours(2), 0);
    EXPECT_EQ(g_store.g_pieceCount, 3);
    EXPECT_EQ(StoreCells(), Without(before, "P2"));
}

TEST_F(StorePiecesTest, AnEmptiedCellLosesItsMaskAndScoreButKeepsItsSlotCode) {
    ASSERT_EQ(DeletePiece(1), 0);
    EXPECT_EQ(GetClassCellFlags(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellState(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellState(2, 5, 6), SLOT_HR);
    ASSERT_EQ(DeletePiece(3), 0);  // P3, fixed
    EXPECT_EQ(GetClassCellPiece(1, 1, 2), 0);
    EXPECT_EQ(GetClassCellState(1, 1, 2), 0);
}

TEST_F(StorePiecesTest, TeacherRoomAndComparedCellsFollowTheRows) {
    ASSERT_EQ(DeletePiece(1), 0);
    EXPECT_EQ(GetTeacherCellPiece(1, 1, 1), 0);
    EXPECT_EQ(GetTeacherCellCount(1, 1, 1), 0);
    EXPECT_EQ(GetTeacherCellPiece(2, 3, 1), 1);
    EXPECT_EQ(GetTeacherCellCount(2, 3, 1), 1);
    EXPECT_EQ(GetRoomCellPiece(1, 3, 2), 4);
    const auto compared = [](int c, int d, int p) {
        return g_grid.g_classGridCompare[GridCellIndex(g_grid.g_classGridCompare, c, d, p)];
    };
    EXPECT_EQ(compared(1, 1, 1), 0);
    EXPECT_EQ(compared(1, 1, 2), 3);
    EXPECT_EQ(compared(3, 3, 2), 4);
}

TEST_F(StorePiecesTest, PiecesMadeAgainUnderTheirCodesGoBackWhereTheyStood) {
    const std::vector<PlacedPieceCell> placed =
        PlacedCellsOf([](const PieceRec& rec) { return rec.code[1] == '2' || rec.code[1] == '4'; });
    ASSERT_EQ(placed.size(), 4u);
    const Cells before = StoreCells();
    // P2 and P4 go and are made again at the end of the table, P4 for class 1 now.
    ASSERT_EQ(DeletePiece(5), 0);
    ASSERT_EQ(DeletePiece(2), 0);
    ASSERT_EQ(DeletePiece(2), 0);
    ASSERT_EQ(StoreCells(), Without(Without(before, "P2"), "P4"));
    Piece("P2", {2, 3});
    Piece("P4", {1});
    // Meanwhile P3 was put into one of P2's cells.
    Place(2, 2, 3, 1, 0);
    EXPECT_EQ(PutPlacedCellsBack(placed), 1);
    Cells expected = Without(before, "P4");
    expected[{"C2", 3, 1}] = {"P3", 0};
    EXPECT_EQ(StoreCells(), expected);
}

}  // namespace
