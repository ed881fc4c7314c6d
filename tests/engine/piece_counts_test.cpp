// The piece lists of a teacher, room or class with their unit totals, and the text rows of the
// piece screens, on a small school.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/piece_counts.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using engine_test::BuildSchool;
using engine_test::PieceAt;
using engine_test::School;
using engine_test::SchoolSpec;

const std::string kMissing10 = "   ****** ";

// Lessons: 1 teacher 1 in room 1, 4 hours; 2 teachers 2 and 3 in room 2 and no room, 2 hours;
// 3 teacher 4 without a room, 3 hours; 4 and 5 both teacher 2 (room 3, no room), members of the
// special subject. Pieces: 1 lesson 1 for class 1; 2 lesson 2 for class 1 (team); 3 lesson 3 for
// classes 1 to 3 (joint); 4 the special subject for classes 1 and 2; 5 lesson 1 for class 2 as
// the half of a split pair (kind 51).
SchoolSpec Spec(int mode = TT_MODE_WEEKLY) {
    SchoolSpec spec;
    spec.classes = 3;
    spec.teachers = 4;
    spec.rooms = 3;
    spec.mode = mode;
    if (mode == TT_MODE_VARIABLE) spec.days = 10;  // two weeks of five days
    spec.lessons = {
        {.teachers = {1}, .rooms = {1}, .hours = 4, .week2Change = -1},
        {.teachers = {2, 3}, .rooms = {2, 0}, .hours = 2},
        {.teachers = {4}, .rooms = {}, .hours = 3},
        {.teachers = {2}, .rooms = {3}, .hours = 2},
        {.teachers = {2}, .rooms = {}, .hours = 2},
    };
    spec.specials = {{.members = {4, 5}, .hours = 2, .week2Change = 1}};
    spec.pieces = {
        {.lesson = 1, .classes = {1}},
        {.lesson = 2, .classes = {1}},
        {.lesson = 3, .classes = {1, 2, 3}},
        {.special = 1, .classes = {1, 2}},
        {.lesson = 1, .classes = {2}, .kind = 51},
    };
    return spec;
}

class PieceCountsTest : public ::testing::Test {
protected:
    void Build(int mode = TT_MODE_WEEKLY) {
        ResetAllState();
        school = BuildSchool(Spec(mode));
    }
    void SetUp() override { Build(); }
    int Piece(int n) const { return school.pieces[std::size_t(n - 1)]; }

    std::vector<int> Listed(int list) const {
        const PieceList& l = g_pieceListing.g_pieceLists[std::size_t(list)];
        return std::vector<int>(l.pieces.begin(), l.pieces.begin() + l.count);
    }
    std::vector<int> Pieces(std::initializer_list<int> numbers) const {
        std::vector<int> rows;
        for (int n : numbers) rows.push_back(Piece(n));
        return rows;
    }
    const std::array<int, 4>& Totals() const { return g_pieceListing.g_pieceListTotals; }

    School school;
};

TEST_F(PieceCountsTest, TeacherAndRoomListsNameEachPieceOnce) {
    const struct {
        int index, byTeacher;
        std::vector<int> pieces;
        std::array<int, 4> totals;
    } cases[] = {
        // Teacher 1 gives lesson 1 in pieces 1 (普通) and 5 (a split half).
        {1, 1, {1, 5}, {4, 4, 0, 0}},
        // Teacher 2: the team lesson and the special subject, whose two members both name it.
        {2, 1, {2, 4}, {0, 4, 0, 0}},
        // Teacher 3 is named only on the LCONT row of lesson 2.
        {3, 1, {2}, {0, 2, 0, 0}},
        {4, 1, {3}, {0, 3, 0, 0}},
        {1, 0, {1, 5}, {4, 4, 0, 0}},
        {2, 0, {2}, {0, 2, 0, 0}},
        {3, 0, {4}, {0, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int> expected;
        for (int n : c.pieces) expected.push_back(Piece(n));
        EXPECT_EQ(ListPiecesOfTeacherOrRoom(c.index, c.byTeacher, 1), int(expected.size())) << c.index;
        EXPECT_EQ(Listed(1), expected) << c.index << " " << c.byTeacher;
        EXPECT_EQ(Totals(), c.totals) << c.index << " " << c.byTeacher;
    }
    // Line counts: the larger of shares and staff rows.
    ListPiecesOfTeacherOrRoom(2, 1, 0);
    const PieceList& l = g_pieceListing.g_pieceLists[0];
    EXPECT_EQ(l.lineCounts[0], 2);
    EXPECT_EQ(l.lineCounts[1], 2);
    // No room (-2), no teacher and a bad list number list nothing.
    EXPECT_EQ(ListPiecesOfTeacherOrRoom(ROOM_INDEX_NO_ROOM, 0, 0), 0);
    EXPECT_EQ(ListPiecesOfTeacherOrRoom(0, 1, 0), 0);
    EXPECT_EQ(ListPiecesOfTeacherOrRoom(1, 1, 3), -1);
    EXPECT_EQ(ListPiecesOfClass(1, -1), -1);
}

TEST_F(PieceCountsTest, ClassListTotalsAreTheUnitsOfItsPiecesByKind) {
    EXPECT_EQ(ListPiecesOfClass(1, 0), 4);
    EXPECT_EQ(Listed(0), Pieces({1, 2, 3, 4}));
    EXPECT_EQ(Totals(), (std::array<int, 4>{4, 2 + 3 + 2, 0, 0}));
    // Class 2 has its share of the joint piece and of the special subject on continuation rows.
    EXPECT_EQ(ListPiecesOfClass(2, 2), 3);
    EXPECT_EQ(Listed(2), Pieces({3, 4, 5}));
    EXPECT_EQ(Totals(), (std::array<int, 4>{0, 3 + 2 + 4, 0, 0}));
    const PieceList& l = g_pieceListing.g_pieceLists[2];
    EXPECT_EQ(std::vector<int>(l.lineCounts.begin(), l.lineCounts.begin() + 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ListPiecesOfClass(0, 0), 0);
}

TEST_F(PieceCountsTest, SecondWeekTotalsOutsideTheWeeklyMode) {
    Build(TT_MODE_VARIABLE);
    ListPiecesOfClass(1, 0);
    // Lesson 1 has one period less in week 2, the special subject one more.
    EXPECT_EQ(Totals(), (std::array<int, 4>{4, 7, 3, 2 + 3 + 3}));
    Build(TT_MODE_CYCLE);
    ListPiecesOfTeacherOrRoom(1, 1, 0);
    EXPECT_EQ(Totals(), (std::array<int, 4>{4, 4, 3, 3}));
}

TEST_F(PieceCountsTest, FullListsTakeNoMorePieces) {
    SchoolSpec spec;
    spec.lessons = {{.teachers = {1}, .rooms = {1}, .hours = 1}};
    for (int i = 0; i < PIECE_LIST_SMALL_CAPACITY + 5; ++i) spec.pieces.push_back({.lesson = 1, .classes = {1}});
    ResetAllState();
    BuildSchool(spec);
    EXPECT_EQ(ListPiecesOfClass(1, 0), PIECE_LIST_SMALL_CAPACITY);
    EXPECT_EQ(Totals()[TOTAL_NORMAL], PIECE_LIST_SMALL_CAPACITY);
    EXPECT_EQ(ListPiecesOfTeacherOrRoom(1, 1, 2), PIECE_LIST_SMALL_CAPACITY + 5);
}

TEST_F(PieceCountsTest, KindLabels) {
    const struct {
        int kind;
        const char* label;
    } cases[] = {{0, "　　 "}, {1, "普通 "}, {4, "共連 "}, {7, "合共 "}, {8, "選択 "}, {9, "特連 "}, {51, "特連 "}, {-3, "　　 "}};
    for (const auto& c : cases) EXPECT_EQ(std::string(PieceKindLabel(c.kind), 5), Sjis(c.label)) << c.kind;
}

// ---------------------------------------------------------------------------------------------
// Rows

struct Fields {
    char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    std::string Get(const char* text) const { return FieldText(text, CELL_TEXT_BYTES); }
};

TEST_F(PieceCountsTest, ListFieldsOfEachLineOfAPiece) {
    DisplayLayoutRec layout{};
    layout.mm = 10;
    Fields f;
    const struct {
        int piece, row;
        std::string subject, teacher, classText, room;
    } cases[] = {
        // Several teachers and rooms show the mark on the first line, one row each after it.
        {2, 1, "S102", "   ******", "1-1", "   ******"},
        {2, 2, "", "Tchr3", "", ""},
        // One teacher without a room: the room is blank.
        {3, 1, "S103", "Tchr4", "1-1", ""},
        {3, 2, "", "", "1-2", ""},
        {3, 3, "", "", "1-3", ""},
        {4, 1, "SP1", "   ******", "1-1", "   ******"},
        {4, 2, "", "Tchr2", "1-2", ""},
        {1, 1, "S101", "Tchr1", "1-1", "Room1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPieceListFields(Piece(c.piece), c.row, 0, layout, f.subject, f.teacher, f.classText, f.room), 0);
        EXPECT_EQ(f.Get(f.subject), c.subject) << c.piece << "/" << c.row;
        EXPECT_EQ(f.Get(f.teacher), c.teacher) << c.piece << "/" << c.row;
        EXPECT_EQ(f.Get(f.classText), c.classText) << c.piece << "/" << c.row;
        EXPECT_EQ(f.Get(f.room), c.room) << c.piece << "/" << c.row;
    }
    // A share or staff row that names nothing known shows the mark.
    PieceAt(Piece(3) + 1).classIndex = INDEX_UNKNOWN;
    engine_test::LessonAt(school.lessons[1] + 1).teacherIndex = INDEX_UNKNOWN;
    FormatPieceListFields(Piece(3), 2, 0, layout, f.subject, f.teacher, f.classText, f.room);
    EXPECT_EQ(std::string(f.classText, 12), CELL_MISSING_TEXT);
    FormatPieceListFields(Piece(2), 2, 0, layout, f.subject, f.teacher, f.classText, f.room);
    EXPECT_EQ(std::string(f.teacher, 12), CELL_MISSING_TEXT);
}

// A row of 72 bytes from pieces placed at byte positions.
std::string Row(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(PIECE_LIST_ROW_BYTES, ' ');
    for (const auto& [at, text] : parts) row.replace(std::size_t(at), text.size(), text);
    return row;
}

std::string FormatRow(int piece, int line, int entity, int layout, int extra, int type, int week = 0) {
    char row[PIECE_LIST_ROW_BYTES + 1];
    EXPECT_EQ(FormatPieceListRow(row, piece, line, entity, layout, extra, type, week), 0);
    EXPECT_EQ(row[PIECE_LIST_ROW_BYTES], '\0');
    return std::string(row, PIECE_LIST_ROW_BYTES);
}

TEST_F(PieceCountsTest, RowsOfTheTwelveByteLayout) {
    // Teacher list: the classes of a joint piece side by side, the teacher's column a count.
    EXPECT_EQ(FormatRow(Piece(3), 1, 4, 0, 0, LIST_TARGET_TEACHER),
              Row({{0, "S103"}, {20, "1-/1-/1-"}, {32, "     1"}, {56, Sjis("合同")}, {60, "  1"}, {64, "  3"}}));
    // Class list: the share count in the class column.
    EXPECT_EQ(FormatRow(Piece(2), 1, 1, 0, 0, LIST_TARGET_CLASS),
              Row({{0, "S102"}, {20, "     1"}, {32, kMissing10}, {44, kMissing10}, {56, Sjis("共同")}, {60, "  1"},
                   {64, "  2"}}));
    // Room list: the staff rows in the room column; a split half is labelled 特連.
    EXPECT_EQ(FormatRow(Piece(5), 1, 1, 0, 0, LIST_TARGET_ROOM),
              Row({{0, "S101"}, {20, "1-2"}, {32, "Tchr1"}, {44, "     1"}, {56, Sjis("特連")}, {60, "  1"}, {64, "  4"}}));
    // The full listing names every column; the counts stand on the first line only.
    EXPECT_EQ(FormatRow(Piece(2), 2, 2, 0, 1, LIST_TARGET_TEACHER), Row({{32, "Tchr3"}}));
    EXPECT_EQ(FormatRow(Piece(4), 1, 2, 0, 1, LIST_TARGET_TEACHER),
              Row({{0, "SP1"}, {20, "1-1"}, {32, kMissing10}, {44, kMissing10}, {56, Sjis("合共")}, {60, "  1"},
                   {64, "  2"}}));
}

TEST_F(PieceCountsTest, VariableModeRowsShowTheSecondWeek) {
    Build(TT_MODE_VARIABLE);
    EXPECT_EQ(FormatRow(Piece(1), 1, 1, 0, 0, LIST_TARGET_CLASS),
              Row({{0, "S101"}, {20, "     1"}, {32, "Tchr1"}, {44, "Room1"}, {56, Sjis("普通")}, {60, "  1"},
                   {64, "  4"}, {67, "(  3)"}}));
    // The eight-byte layout for the second week: its units and the blocks still to place there.
    EXPECT_EQ(FormatRow(Piece(1), 1, 1, 1, 0, LIST_TARGET_CLASS, 1),
              Row({{0, "S101"}, {20, "Tchr1"}, {30, "Room1"}, {40, "  1"}, {46, "  3"}, {52, "  3"}}));
}

TEST_F(PieceCountsTest, RowsOfTheEightByteLayouts) {
    EXPECT_EQ(FormatRow(Piece(3), 1, 4, 1, 0, LIST_TARGET_TEACHER),
              Row({{0, "S103"}, {20, "1-1"}, {40, "  1"}, {46, "  3"}, {52, "  3"}}));
    for (int layout : {2, 3})
        EXPECT_EQ(FormatRow(Piece(3), 1, 4, layout, 0, LIST_TARGET_TEACHER),
                  Row({{0, "S103"}, {20, "1-/1-/1-"}, {28, "Tchr4"}, {44, Sjis("合同")}, {48, "  1"}, {52, "  3"}}));
}

TEST_F(PieceCountsTest, ColumnsHoldTheTextsAndNumbersApart) {
    char row[PIECE_LIST_ROW_BYTES + 1];
    char columns[PIECE_LIST_COLUMN_BYTES];
    ASSERT_EQ(FormatPieceListColumns(row, Piece(1), 1, 1, 1, 0, LIST_TARGET_CLASS, 0, columns), 0);
    EXPECT_STREQ(columns + 0, "S101");
    EXPECT_STREQ(columns + 22, "Tchr1");
    EXPECT_STREQ(columns + 44, "1-1");
    EXPECT_STREQ(columns + 66, "Room1");
    EXPECT_STREQ(columns + 88, "1");
    EXPECT_STREQ(columns + 93, "4");
    EXPECT_STREQ(columns + 98, "4");
}

TEST_F(PieceCountsTest, PiecesOutsideTheTableWriteNothing) {
    for (int piece : {0, -1, g_store.g_pieceCount + 1, Piece(3) + 1}) {
        char row[PIECE_LIST_ROW_BYTES + 1];
        char columns[PIECE_LIST_COLUMN_BYTES];
        std::memset(row, 'x', sizeof row);
        std::memset(columns, 'y', sizeof columns);
        EXPECT_EQ(FormatPieceListRow(row, piece, 1, 1, 0, 0, 0, 0), -1) << piece;
        EXPECT_EQ(FormatPieceListColumns(row, piece, 1, 1, 0, 0, 0, 0, columns), -1) << piece;
        EXPECT_EQ(std::string(row, sizeof row), std::string(sizeof row, 'x')) << piece;
        EXPECT_EQ(std::string(columns, sizeof columns), std::string(sizeof columns, 'y')) << piece;
    }
}

}  // namespace
