// The advice box of the manual exchange screen: the reasons of a cell's pieces, the reasons a
// dragged piece would have at another cell (the store left exactly as it was), and the cut to five
// lines.
#include <gtest/gtest.h>

#include "platform/sjis_codec.h"
#include "tests/models/display/display_fixture.h"

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/exchange_advice.h"
#include "models/creation/manual_exchange.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

class ExchangeAdviceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Teacher 1 teaches a piece in each of two classes; teacher 2 a piece in class 1.
    School Build() {
        SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 2;
        spec.rooms = 3;
        spec.lessons = {{{1}, {1}, 1, 1}, {{1}, {2}, 1, 1}, {{2}, {3}, 1, 1}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {1}}};
        School school = BuildSchool(spec);
        for (auto [piece, day, period] : {std::array<int, 3>{school.pieces[0], 1, 1}, {school.pieces[1], 2, 1},
                                          {school.pieces[2], 2, 2}})
            EXPECT_EQ(PlacePiece(nullptr, piece, day, period, EvaluatePlacement(piece, day, period), 0), 0);
        RebuildTimetable(nullptr);
        return school;
    }
};

TEST_F(ExchangeAdviceTest, DraggedPieceOverACellOfItsTeachersOtherClassNamesTheClass) {
    const School school = Build();
    const StoreSnapshot before = Snapshot();
    const std::string clash = Sjis("同曜日、同時間に先生が重複しています。（1-2）");

    EXPECT_EQ(DropAdviceText(EXCHANGE_CLASS_TABLE, school.pieces[0], 1, 1, 1, 2, 1), clash);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(DropAdviceText(EXCHANGE_CLASS_TABLE, school.pieces[0], 1, 1, 1, 3, 1), "");
    // The teacher table judges the piece as a new placement of its first teacher.
    EXPECT_EQ(DropAdviceText(EXCHANGE_TEACHER_TABLE, school.pieces[0], 1, 1, 1, 2, 1), clash);
    // Over the cell of another piece of its class, that piece is out of the way for the test.
    EXPECT_EQ(DropAdviceText(EXCHANGE_CLASS_TABLE, school.pieces[0], 1, 1, 1, 2, 2), "");
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ExchangeAdviceTest, CellTextListsTheReasonsOfItsPieces) {
    const School school = Build();
    ASSERT_EQ(RemovePiece(nullptr, school.pieces[0], 1, 1, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 2, 1, EvaluatePlacement(school.pieces[0], 2, 1), 0), 0);
    ReevaluateTimetable(nullptr);  // both pieces scored with the other in place
    const std::string clash = Sjis("同曜日、同時間に先生が重複しています。（1-1/1-2）");
    EXPECT_EQ(CellAdviceText(EXCHANGE_CLASS_TABLE, 2, 2, 1), clash);
    // The teacher table joins the reasons of each piece of the teacher at the slot.
    std::string joined = CellAdviceText(EXCHANGE_CLASS_TABLE, 1, 2, 1);
    joined += (joined.empty() ? "" : "\r\n") + clash;
    EXPECT_EQ(CellAdviceText(EXCHANGE_TEACHER_TABLE, 1, 2, 1), joined);
    EXPECT_EQ(CellAdviceText(EXCHANGE_CLASS_TABLE, 1, 3, 3), "");
}

TEST(AdviceLines, SixOrMoreLinesShowTheFirstFive) {
    EXPECT_EQ(FirstAdviceLines("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng"), "a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(FirstAdviceLines("a\r\nb\r\nc\r\nd\r\ne"), "a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(FirstAdviceLines("a"), "a");
    EXPECT_EQ(FirstAdviceLines(""), "");
}

}  // namespace

namespace {

// The questions of the exchange and the push-out: the piece's subject and teacher in 8 bytes each,
// the day's and period's names, then what will happen, byte for byte.
TEST(ExchangeQuestionTextTest, NamesThePieceAndItsSlotInFixedColumns) {
    ResetAllState();
    display_test::BuildDisplaySchool();
    const std::string exchange = SjisToUtf8(ExchangeQuestionText(1, 1, 1, false));
    EXPECT_EQ(exchange, "国語     佐藤     月曜日  １時限 \r\nのコマが強制的に抜かれます。\n移動を実行してよろしいですか。");
    const std::string pushOut = SjisToUtf8(ExchangeQuestionText(3, 2, 2, true));
    EXPECT_EQ(pushOut, "理科     佐藤     火曜日  ２時限 \r\n強制的にコマを抜いてもよろしいですか。");
    ResetAllState();
}

}  // namespace
