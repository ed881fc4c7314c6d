// The moves of the manual exchange screen on a small school: drags between cells and slots, the
// hand, the exchange and the push-out with their questions, the refusals that leave everything as
// it was, a fixed piece that stays fixed wherever it is moved, and the history whose undo and redo
// bring the grids back exactly.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/manual_exchange.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

class Questions : public IExchangeQuestions {
public:
    bool ConfirmExchange(int piece, int, int) override { return Ask(piece); }
    bool ConfirmPushOut(int piece, int, int) override { return Ask(piece); }
    bool answer = true;
    std::vector<int> asked;

private:
    bool Ask(int piece) {
        asked.push_back(piece);
        return answer;
    }
};

// The class, teacher and room grids with the cell states, the blocks still to place and the
// counters: what undo and redo must bring back (the working timetable stays marked changed).
StoreSnapshot Take() {
    StoreSnapshot snapshot = Snapshot();
    snapshot.modified = 0;
    return snapshot;
}

ExchangeTarget Cell(int row, int day, int period) {
    ExchangeTarget t;
    t.kind = ExchangeTarget::CELL;
    t.row = row;
    t.day = day;
    t.period = period;
    return t;
}
ExchangeTarget Slot(int slot) {
    ExchangeTarget t;
    t.kind = ExchangeTarget::SLOT;
    t.slot = slot;
    return t;
}

class ManualExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Three classes, three teachers: single periods of teachers 1 and 2, a two-period block of
    // teacher 3, and a piece that classes 1 and 3 share.
    School Build() {
        SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 3;
        spec.rooms = 3;
        spec.lessons = {{{1}, {1}, 1, 4}, {{2}, {2}, 1, 3}, {{3}, {3}, 2, 2},
                        {{1}, {1}, 1, 2}, {{2}, {}, 1, 7},  {{3}, {3}, 1, 2}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {2}}, {4, 0, {2}}, {5, 0, {3}}, {6, 0, {1, 3}}, {2, 0, {2}}};
        return BuildSchool(spec);
    }

    // Places the block at (day, period) with its score; false when it cannot go there.
    static bool Put(int piece, int day, int period) {
        const int score = EvaluatePlacement(piece, day, period);
        return score >= 0 && PlacePiece(nullptr, piece, day, period, score, 0) == 0;
    }

    // Every block of every piece at the first place it can go, then the timetable scored.
    void PlaceAll(const School& school) {
        for (int piece : school.pieces)
            for (int day = 1; day <= g_settings.g_cycleDays; ++day)
                for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
                    if (g_grid.g_pieceRemaining[std::size_t(piece - 1)][0] > 0 && !Put(piece, day, period)) continue;
        RebuildTimetable(nullptr);
        ASSERT_EQ(StoreProblems(), "");
    }

    // The first cell of the class that holds the piece.
    static std::array<int, 2> Where(int classRow, int piece) {
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
                if (GetClassCellPiece(classRow, day, period) == piece) return {day, period};
        return {0, 0};
    }
    // The first empty, usable cell of the class.
    static std::array<int, 2> FreeCell(int classRow, int from = 1) {
        for (int day = from; day <= g_settings.g_cycleDays; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
                if (GetClassCellPiece(classRow, day, period) == 0 && GetClassCellState(classRow, day, period) >= 0)
                    return {day, period};
        return {0, 0};
    }

    Questions questions;
};

TEST_F(ManualExchangeTest, DragBetweenCellsRecordsTwoStepsAndTwoUndosRestoreTheGrids) {
    const School school = Build();
    PlaceAll(school);
    const int piece = school.pieces[0];
    const auto [day, period] = Where(1, piece);
    const auto [toDay, toPeriod] = FreeCell(1);
    ASSERT_GT(toDay, 0);
    const StoreSnapshot before = Take();

    ManualExchange exchange(questions);
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(GetClassCellPiece(1, toDay, toPeriod), piece);
    EXPECT_EQ(StoreProblems(), "");
    ASSERT_EQ(exchange.HistoryCount(), 2);
    EXPECT_EQ(exchange.History()[0], (ExchangeStep{STEP_LIFT, piece, 0, day, period, 1, 0}));
    EXPECT_EQ(exchange.History()[1], (ExchangeStep{STEP_PLACE, piece, 0, toDay, toPeriod, 1, 0}));
    EXPECT_EQ(exchange.HeldPiece(), 0);
    const StoreSnapshot after = Take();

    ASSERT_TRUE(exchange.Undo());
    EXPECT_EQ(exchange.HeldPiece(), piece);  // lifted out of the target, in the hand
    EXPECT_EQ(GetClassCellPiece(1, toDay, toPeriod), 0);
    EXPECT_EQ(StoreProblems(), "");
    ASSERT_TRUE(exchange.Undo());
    EXPECT_EQ(exchange.HeldPiece(), 0);
    EXPECT_TRUE(Take() == before);
    EXPECT_FALSE(exchange.CanUndo());
    EXPECT_FALSE(exchange.Undo());

    ASSERT_TRUE(exchange.Redo());
    ASSERT_TRUE(exchange.Redo());
    EXPECT_TRUE(Take() == after);
    EXPECT_FALSE(exchange.CanRedo());
}

TEST_F(ManualExchangeTest, FixedPieceStaysFixedWhenDraggedOntoItsOwnCellElsewhereAndBack) {
    const School school = Build();
    PlaceAll(school);
    const int piece = school.pieces[1];
    const auto [day, period] = Where(1, piece);
    ASSERT_EQ(RemovePiece(nullptr, piece, day, period, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, piece, day, period, CELL_FIXED, 0), 0);
    ManualExchange exchange(questions);

    EXPECT_FALSE(exchange.DragFromCell(1, day, period, Cell(1, day, period)));
    EXPECT_EQ(GetClassCellState(1, day, period), CELL_FIXED);

    const auto [toDay, toPeriod] = FreeCell(1);
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(GetClassCellState(1, toDay, toPeriod), CELL_FIXED);
    EXPECT_EQ(exchange.History()[0].fixed, 1);

    ASSERT_TRUE(exchange.DragFromCell(1, toDay, toPeriod, Slot(3)));
    ASSERT_TRUE(exchange.DragFromSlot(3, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(GetClassCellState(1, toDay, toPeriod), CELL_FIXED);

    while (exchange.CanUndo()) ASSERT_TRUE(exchange.Undo());
    EXPECT_EQ(GetClassCellPiece(1, day, period), piece);
    EXPECT_EQ(GetClassCellState(1, day, period), CELL_FIXED);
    EXPECT_EQ(StoreProblems(), "");
}

// Undo one step at a time: a fixed piece taken from a parking slot goes back into the slot still
// fixed, so that a new take from the slot places it fixed again.
TEST_F(ManualExchangeTest, UndoOfATakeFromAParkingSlotKeepsTheFixedState) {
    const School school = Build();
    PlaceAll(school);
    const int piece = school.pieces[1];
    const auto [day, period] = Where(1, piece);
    ASSERT_EQ(RemovePiece(nullptr, piece, day, period, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, piece, day, period, CELL_FIXED, 0), 0);
    ManualExchange exchange(questions);
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Slot(5)));
    const auto [toDay, toPeriod] = FreeCell(1);
    ASSERT_GT(toDay, 0);
    ASSERT_TRUE(exchange.DragFromSlot(5, Cell(1, toDay, toPeriod)));
    ASSERT_EQ(GetClassCellState(1, toDay, toPeriod), CELL_FIXED);

    ASSERT_TRUE(exchange.Undo());  // the placement: the piece back in the hand
    EXPECT_TRUE(exchange.HeldFixed());
    ASSERT_TRUE(exchange.Undo());  // the take: the piece back in its slot
    EXPECT_EQ(exchange.ParkedPiece(5), piece);
    EXPECT_EQ(exchange.HeldPiece(), 0);
    ASSERT_TRUE(exchange.DragFromSlot(5, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(GetClassCellPiece(1, toDay, toPeriod), piece);
    EXPECT_EQ(GetClassCellState(1, toDay, toPeriod), CELL_FIXED);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualExchangeTest, ExchangeParksTheOccupantOnlyAfterYes) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int mover = school.pieces[0];
    const int occupant = school.pieces[1];
    const auto [day, period] = Where(1, mover);
    const auto [toDay, toPeriod] = Where(1, occupant);
    const StoreSnapshot before = Take();
    ManualExchange exchange(questions);

    questions.answer = false;
    EXPECT_FALSE(exchange.DragFromCell(1, day, period, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(questions.asked, std::vector<int>{occupant});
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(exchange.HistoryCount(), 0);

    questions.answer = true;
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Cell(1, toDay, toPeriod)));
    EXPECT_EQ(GetClassCellPiece(1, toDay, toPeriod), mover);
    EXPECT_EQ(GetClassCellPiece(1, day, period), 0);
    EXPECT_EQ(exchange.ParkedPiece(0), occupant);
    ASSERT_EQ(exchange.HistoryCount(), 4);
    EXPECT_EQ(exchange.History()[1], (ExchangeStep{STEP_PARK, occupant, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StoreProblems(), "");

    // A piece of another class cannot be dropped into this row.
    const int other = school.pieces[4];  // class 3
    const auto [oDay, oPeriod] = Where(3, other);
    EXPECT_FALSE(exchange.DragFromCell(3, oDay, oPeriod, Cell(1, toDay, toPeriod)));
    EXPECT_TRUE(boxes.Saw("クラスが違います。"));

    while (exchange.CanUndo()) ASSERT_TRUE(exchange.Undo());
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(exchange.ParkedPiece(0), 0);
}

TEST_F(ManualExchangeTest, ExchangeWithEveryParkingSlotTakenChangesNothing) {
    const School school = Build();
    PlaceAll(school);
    ManualExchange exchange(questions);
    // The slots filled from the table, classes 3 and 2 first; class 1 keeps a block of each of
    // its first two pieces.
    const auto [day, period] = Where(1, school.pieces[0]);
    const auto [targetDay, targetPeriod] = Where(1, school.pieces[1]);
    int parked = 0;
    for (int c = 3; c >= 1 && parked < kParkingSlots; --c)
        for (int d = 1; d <= 5 && parked < kParkingSlots; ++d)
            for (int p = 1; p <= 6 && parked < kParkingSlots; ++p) {
                if (c == 1 && ((d == day && p == period) || (d == targetDay && p == targetPeriod))) continue;
                if (GetClassCellPiece(c, d, p) > 0 && exchange.DragFromCell(c, d, p, Slot(parked))) ++parked;
            }
    ASSERT_EQ(parked, kParkingSlots);
    const StoreSnapshot before = Take();
    const int steps = exchange.HistoryCount();
    EXPECT_FALSE(exchange.DragFromCell(1, day, period, Cell(1, targetDay, targetPeriod)));
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(exchange.HistoryCount(), steps);
}

TEST_F(ManualExchangeTest, PushOutWhoseBlockOverrunsTheDayIsRefusedWithMessage26) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int block = school.pieces[2];  // two periods of teacher 3 in class 2
    const auto [day, period] = Where(2, block);
    ManualExchange exchange(questions);
    exchange.SetMode(EXCHANGE_TEACHER_TABLE);
    const int lastPeriod = g_settings.g_periodsPerDay;
    const int toDay = day == 5 ? 4 : 5;
    const StoreSnapshot before = Take();

    EXPECT_FALSE(exchange.DragFromCell(3, day, period, Cell(3, toDay, lastPeriod)));
    EXPECT_TRUE(boxes.Saw("設定することができません。"));
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(exchange.HistoryCount(), 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualExchangeTest, PushOutInTheTeacherTableParksThePiecesInTheWayAndUndoesOneByOne) {
    const School school = Build();
    PlaceAll(school);
    const int block = school.pieces[2];  // two periods of teacher 3 in class 2
    const auto [day, period] = Where(2, block);
    // The block moved away from day 1, where class 2 then holds two blocks of one piece at
    // periods 3 and 4: both are in the way of the block at period 3.
    {
        ManualExchange mover(questions);
        const auto [freeDay, freePeriod] = FreeCell(2, 3);
        ASSERT_TRUE(mover.DragFromCell(2, day, period, Cell(2, freeDay, freePeriod)));
    }
    const auto [blockDay, blockPeriod] = Where(2, block);
    const int toDay = 1;
    const int inTheWay = GetClassCellPiece(2, toDay, 3);
    ASSERT_GT(inTheWay, 0);
    ASSERT_EQ(GetClassCellPiece(2, toDay, 4), inTheWay);
    const StoreSnapshot before = Take();
    ManualExchange exchange(questions);
    exchange.SetMode(EXCHANGE_TEACHER_TABLE);

    ASSERT_TRUE(exchange.DragFromCell(3, blockDay, blockPeriod, Cell(3, toDay, 3)));
    EXPECT_EQ(questions.asked, std::vector<int>{inTheWay});
    EXPECT_EQ(GetClassCellPiece(2, toDay, 3), block);
    EXPECT_EQ(GetClassCellPiece(2, toDay, 4), block);
    EXPECT_EQ(exchange.ParkedPiece(0), inTheWay);
    EXPECT_EQ(exchange.ParkedPiece(1), inTheWay);
    EXPECT_EQ(exchange.HistoryCount(), 6);
    EXPECT_EQ(StoreProblems(), "");

    while (exchange.CanUndo()) {
        ASSERT_TRUE(exchange.Undo());
        ASSERT_EQ(StoreProblems(), "");
    }
    EXPECT_TRUE(Take() == before);
}

TEST_F(ManualExchangeTest, DoubleClickRefusalsEndTheGestureAndPlaceNothing) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    const int piece = school.pieces[0];
    const auto [day, period] = Where(1, piece);
    const auto [freeDay, freePeriod] = FreeCell(1);
    ASSERT_GT(freeDay, 0);
    SetOwnSlotAttribute(GRID_CLASS, 1, freeDay, freePeriod, SLOT_HR);
    ManualExchange exchange(questions);

    ASSERT_TRUE(exchange.DoubleClickCell(1, day, period));
    EXPECT_EQ(exchange.HeldPiece(), piece);
    const StoreSnapshot held = Take();

    // A blocked cell.
    EXPECT_FALSE(exchange.DoubleClickCell(1, freeDay, freePeriod));
    EXPECT_TRUE(boxes.Saw("設定することができません。"));
    EXPECT_EQ(GetClassCellPiece(1, freeDay, freePeriod), 0);
    // Another class's row.
    EXPECT_FALSE(exchange.DoubleClickCell(2, day, period));
    EXPECT_TRUE(boxes.Saw("クラスが違います。"));
    // An occupied cell whose exchange is declined.
    questions.answer = false;
    const auto [oDay, oPeriod] = Where(1, school.pieces[1]);
    EXPECT_FALSE(exchange.DoubleClickCell(1, oDay, oPeriod));
    EXPECT_EQ(GetClassCellPiece(1, oDay, oPeriod), school.pieces[1]);
    EXPECT_TRUE(Take() == held);
    EXPECT_EQ(exchange.HeldPiece(), piece);
    EXPECT_EQ(exchange.HistoryCount(), 1);

    // Parked by double-click, then taken back and put down where it came from.
    ASSERT_TRUE(exchange.DoubleClickSlot(5));
    EXPECT_EQ(exchange.ParkedPiece(5), piece);
    ASSERT_TRUE(exchange.DoubleClickSlot(5));
    ASSERT_TRUE(exchange.DoubleClickCell(1, day, period));
    EXPECT_EQ(GetClassCellPiece(1, day, period), piece);
    EXPECT_EQ(exchange.HistoryCount(), 4);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ManualExchangeTest, HistoryKeeps500StepsAndWarnsOnce) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    ManualExchange exchange(questions);
    const auto [day, period] = Where(1, school.pieces[0]);
    ASSERT_TRUE(exchange.DoubleClickCell(1, day, period));
    for (int i = 0; i < 260; ++i) {
        ASSERT_TRUE(exchange.DoubleClickSlot(0));
        ASSERT_TRUE(exchange.DoubleClickSlot(0));
    }
    EXPECT_EQ(exchange.HistoryCount(), kExchangeHistorySteps);
    EXPECT_EQ(exchange.HistoryPosition(), kExchangeHistorySteps);
    EXPECT_EQ(exchange.History().front().op, STEP_PARK);  // the lift and the oldest park are gone
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("500個しか保存できません"), std::string::npos);
}

// When the full history is met by the lift of the piece an exchange displaces, the warning reads
// in that step's own words.
TEST_F(ManualExchangeTest, AnExchangeMeetingTheFullHistoryWarnsInItsOwnWords) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    ManualExchange exchange(questions);
    const int mover = school.pieces[0];
    const auto [day, period] = Where(1, mover);
    const auto [toDay, toPeriod] = Where(1, school.pieces[1]);
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Slot(5)));
    for (int i = 0; i < 248; ++i) {
        ASSERT_TRUE(exchange.DoubleClickSlot(5));
        ASSERT_TRUE(exchange.DoubleClickSlot(5));
    }
    ASSERT_TRUE(exchange.DragFromSlot(5, Cell(1, day, period)));
    ASSERT_EQ(exchange.HistoryCount(), kExchangeHistorySteps);
    ASSERT_TRUE(boxes.boxes().empty());
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Cell(1, toDay, toPeriod)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "「元に戻す」「やり直し」の情報は、500個しか保存できません。\nこの情報保存すると、古い情報から削除されます。");
}

TEST_F(ManualExchangeTest, ModeChangeClearsTheHistoryAndWeekChangeTheParkingAreaToo) {
    const School school = Build();
    PlaceAll(school);
    ManualExchange exchange(questions);
    const auto [day, period] = Where(1, school.pieces[0]);
    ASSERT_TRUE(exchange.DragFromCell(1, day, period, Slot(0)));
    exchange.SetMode(EXCHANGE_TEACHER_TABLE);
    EXPECT_EQ(exchange.HistoryCount(), 0);
    EXPECT_EQ(exchange.ParkedPiece(0), school.pieces[0]);
    exchange.SetWeek(1);  // the weekly mode has one week
    EXPECT_EQ(exchange.Week(), 0);
    EXPECT_EQ(exchange.ParkedPiece(0), school.pieces[0]);
}

TEST(ParkingArea, FirstVisibleSlotLeavesTheVisibleSlotsBehindIt) {
    const struct {
        int first, visible, expected;
    } cases[] = {{0, 20, 0}, {5, 20, 0}, {19, 5, 15}, {3, 5, 3}, {15, 5, 15}, {16, 5, 15}, {-2, 5, 0}, {4, 30, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstVisibleParkingSlot(c.first, c.visible), c.expected) << c.first << " " << c.visible;
}

// Fifty moves chosen at random (drags between cells, into and out of the parking area, in both
// tables), then every step undone back to the start and redone to the end, with the store checked
// after each step.
class ManualExchangeRandomTest : public ManualExchangeTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ManualExchangeRandomTest, FiftyMovesUndoneToTheStartAndRedoneToTheEnd) {
    const School school = Build();
    PlaceAll(school);
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    std::mt19937 rng(GetParam());
    auto pick = [&](int n) { return int(rng() % unsigned(n)) + 1; };
    ManualExchange exchange(questions);
    if (GetParam() % 2 == 1) exchange.SetMode(EXCHANGE_TEACHER_TABLE);
    const int rows = exchange.Mode() == EXCHANGE_CLASS_TABLE ? g_store.g_classCount : g_store.g_teacherCount;
    const StoreSnapshot start = Take();

    int moves = 0;
    for (int attempt = 0; moves < 50 && attempt < 5000; ++attempt) {
        questions.answer = rng() % 4 != 0;
        const int kind = pick(3);
        bool moved = false;
        if (kind == 3) {
            const int slot = pick(kParkingSlots) - 1;
            if (exchange.ParkedPiece(slot) > 0)
                moved = exchange.DragFromSlot(slot, Cell(pick(rows), pick(5), pick(6)));
        } else {
            const int row = pick(rows), day = pick(5), period = pick(6);
            if (exchange.CellPiece(row, day, period) == 0) continue;
            moved = kind == 1 ? exchange.DragFromCell(row, day, period, Cell(pick(rows), pick(5), pick(6)))
                              : exchange.DragFromCell(row, day, period, Slot(pick(kParkingSlots) - 1));
        }
        ASSERT_EQ(StoreProblems(), "") << "attempt " << attempt;
        if (moved) ++moves;
    }
    ASSERT_EQ(moves, 50);
    const StoreSnapshot end = Take();
    const auto parkingAtEnd = exchange.Parking();
    const int steps = exchange.HistoryCount();

    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(exchange.Undo()) << "undo " << i;
        ASSERT_EQ(StoreProblems(), "") << "undo " << i;
    }
    EXPECT_TRUE(Take() == start);
    EXPECT_EQ(exchange.Parking(), (std::array<int, kParkingSlots>{}));
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(exchange.Redo()) << "redo " << i;
        ASSERT_EQ(StoreProblems(), "") << "redo " << i;
    }
    EXPECT_TRUE(Take() == end);
    EXPECT_EQ(exchange.Parking(), parkingAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ManualExchangeRandomTest, ::testing::Values(1u, 2u, 3u, 4u, 17u, 42u));

}  // namespace
