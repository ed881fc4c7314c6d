// The piece order: groups brought to the front key by key (a teacher, then a class), a key that
// matches nothing changing nothing, 自動 putting the default order back, a new order starting the
// groups from the front again, and the exclusion of pieces by key or by a click on a row.
#include <gtest/gtest.h>

#include <vector>

#include "data/master/code_dict.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/creation/piece_order.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

class PieceOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SchoolSpec spec;
        spec.classes = 3;
        spec.classesPerGrade = 2;
        spec.teachers = 4;
        spec.rooms = 2;
        // Lessons 1 to 4: teacher 1, teacher 2, part-time teacher 3, teacher 1 in two-period blocks;
        // a special subject of lessons 2 and 3.
        spec.lessons = {{{1}, {1}, 1, 2, 1, 1}, {{2}, {2}, 1, 1, 2, 1}, {{3}, {}, 1, 1, 3, 2}, {{1}, {}, 2, 2, 1, 1}};
        spec.specials = {{{2, 3}, 1, 1}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {3}}, {4, 0, {2}}, {0, 1, {3}}, {1, 0, {3}}};
        school_ = BuildSchool(spec);
        TeacherAt(3).flags |= TEACHER_FLAG_PART_TIME;
        // The subject areas a key offers are those of the dictionary.
        for (int area : {1, 2}) ASSERT_GT(AddCodeDictEntry(Code('S', area).c_str(), "Area      ", "Ar   "), 0);
        BuildPieceOrder();
        ASSERT_EQ(g_pieceState.g_orderedPieceCount, 6);
    }
    void TearDown() override { ResetAllState(); }

    static std::vector<int> Order() {
        std::vector<int> order;
        for (int position = 1; position <= g_pieceState.g_orderedPieceCount; ++position)
            order.push_back(PieceAtPosition(position));
        return order;
    }
    // The pieces of `order` that are in `group`, in their order, then the others.
    static std::vector<int> Front(const std::vector<int>& order, const std::vector<int>& group) {
        std::vector<int> front, rest;
        for (int piece : order)
            (std::find(group.begin(), group.end(), piece) != group.end() ? front : rest).push_back(piece);
        front.insert(front.end(), rest.begin(), rest.end());
        return front;
    }
    int P(int n) const { return school_.pieces[std::size_t(n - 1)]; }

    School school_;
};

TEST_F(PieceOrderTest, TeacherThenClassBringsTheirPiecesForwardGroupByGroup) {
    const std::vector<int> start = Order();
    EXPECT_EQ(OrderPiecesBy(KEY_TEACHER, 0), 3);
    const std::vector<int> afterTeacher = Front(start, {P(1), P(4), P(6)});
    EXPECT_EQ(Order(), afterTeacher);
    EXPECT_EQ(NextOrderPosition(), 4);

    // Class 3: piece 6 keeps its first place, the special subject is never matched by a list key.
    EXPECT_EQ(OrderPiecesBy(KEY_CLASS, 2), 1);
    std::vector<int> expected(afterTeacher.begin(), afterTeacher.begin() + 3);
    expected.push_back(P(3));
    for (int piece : afterTeacher)
        if (std::find(expected.begin(), expected.end(), piece) == expected.end()) expected.push_back(piece);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(NextOrderPosition(), 5);

    // A teacher without pieces: nothing moves.
    EXPECT_EQ(OrderPiecesBy(KEY_TEACHER, 3), 0);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(NextOrderPosition(), 5);

    // 自動 puts the default order back and starts the groups again.
    OrderPiecesBy(KEY_DEFAULT_ORDER, 0);
    EXPECT_EQ(Order(), start);
    EXPECT_EQ(NextOrderPosition(), 1);
}

TEST_F(PieceOrderTest, ANewOrderStartsTheGroupsAtTheFront) {
    const std::vector<int> start = Order();
    OrderPiecesBy(KEY_PART_TIME, 0);
    ASSERT_EQ(NextOrderPosition(), 3);
    // The tables were relinked and the order built anew: the next group must not land mid-list.
    BuildPieceOrder();
    EXPECT_EQ(NextOrderPosition(), 1);
    OrderPiecesBy(KEY_GRADE, 1);
    EXPECT_EQ(Order(), Front(start, {P(3), P(6)}));
}

TEST_F(PieceOrderTest, KeysMatchTheirPieces) {
    const struct {
        int key, entry;
        std::vector<int> pieces;
    } cases[] = {
        {KEY_SPECIAL, 0, {4, 5}}, {KEY_OTHER, 0, {4, 5}},   {KEY_NORMAL, 0, {1, 2, 3, 6}},
        {KEY_PART_TIME, 0, {3, 5}}, {KEY_SUBJECT, 0, {1, 4, 6}}, {KEY_AREA, 0, {1, 2, 4, 6}},
        {KEY_TEACHER, 1, {2}},     {KEY_CLASS, 1, {2, 4}},    {KEY_GRADE, 0, {1, 2, 4}},
        {KEY_ROOM, 0, {1, 6}},     {KEY_ALL, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        std::vector<int> matched;
        for (int n = 1; n <= 6; ++n)
            if (PieceMatchesKey(P(n), c.key, c.entry)) matched.push_back(n);
        EXPECT_EQ(matched, c.pieces) << c.key << " " << c.entry;
    }
}

TEST_F(PieceOrderTest, PiecesAreLeftOutByKeyOrByAClickAndTakenInAgain) {
    EXPECT_EQ(SelectPiecesBy(KEY_ALL, 0, ORDER_MODE_EXCLUDE), 6);
    for (int position = 1; position <= 6; ++position) {
        EXPECT_TRUE(IsPieceExcluded(PieceAtPosition(position)));
        EXPECT_EQ(PieceOrderRowCells(position)[0], "  ");
    }
    EXPECT_EQ(SelectPiecesBy(KEY_ALL, 0, ORDER_MODE_EXCLUDE), 0) << "nothing left to change";
    EXPECT_EQ(SelectPiecesBy(KEY_NORMAL, 0, ORDER_MODE_SELECT), 4);
    EXPECT_FALSE(IsPieceExcluded(P(1)));
    EXPECT_TRUE(IsPieceExcluded(P(4)));

    // A click toggles the piece of its row; taking it in clears the flags from the exclusion up.
    const std::vector<int> order = Order();
    const int position = int(std::find(order.begin(), order.end(), P(4)) - order.begin()) + 1;
    PieceAt(P(4)).flags |= 0x2000;
    g_store.g_piecesDirty = 0;
    EXPECT_EQ(TogglePieceExclusion(position), 0);
    EXPECT_EQ(PieceAt(P(4)).flags & ~std::uint32_t(FLAG_DAY_MASK), 0u);
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    EXPECT_EQ(TogglePieceExclusion(position), 1);
    EXPECT_EQ(TogglePieceExclusion(7), -1);

    const std::vector<std::string> cells = PieceOrderRowCells(position);
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[1], Sjis(std::to_string(position)).insert(0, 4 - std::to_string(position).size(), ' '));
    EXPECT_EQ(Utf8(cells[2]), "S1");
    EXPECT_EQ(cells[7], " 2");
    EXPECT_EQ(cells[8], " 2");
}

}  // namespace
