#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/files/condition_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/creation_host.h"
#include "engine/exchange.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/engine/allocation_counter.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {
int& Level(int entry) { return g_rules.g_conditionLevels[std::size_t(entry)]; }

// Places a piece with its evaluation, as the drivers do.
void Place(int piece, int day, int period) {
    const int score = EvaluatePlacement(piece, day, period);
    ASSERT_GE(score, 0) << "piece " << piece << " at " << day << "/" << period;
    ASSERT_EQ(PlacePiece(nullptr, piece, day, period, score, 0), 0);
}
// Places a piece with a given state and an empty mask (-1 fixes it).
void PlaceWithState(int piece, int day, int period, int state) {
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(nullptr, piece, day, period, state, 0), 0) << "piece " << piece;
}
void Fix(int piece, int day, int period) { PlaceWithState(piece, day, period, CELL_FIXED); }

int At(int c, int day, int period) { return GetClassCellPiece(c, day, period); }
int StateAt(int c, int day, int period) { return GetClassCellState(c, day, period); }

void AddInterSubjectRule(int level, int firstSubject, int secondSubject) {
    auto& d = g_store;
    InterSubjectRuleRec& rule = d.g_interSubjectRules[std::size_t(d.g_interSubjectRuleCount++)];
    rule.level = level;
    SetField(rule.firstCode, Code('L', firstSubject));
    SetField(rule.secondCode, Code('L', secondSubject));
}

// A school of one class and one day: lesson n has teacher n and its own subject.
SchoolSpec OneDaySchool(int periods, int lessons) {
    SchoolSpec setup;
    setup.days = 1;
    setup.periods = periods;
    setup.teachers = lessons;
    for (int n = 1; n <= lessons; ++n) {
        setup.lessons.push_back({{n}, {}});
        setup.pieces.push_back({n, 0, {1}});
    }
    return setup;
}

int MarkedCells() {
    int marked = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) marked += IsCellMarked(c, d, p);
    return marked;
}

class ExchangeTest : public ::testing::Test {
protected:
    HeadlessCreationHost host_;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// The creation host without a window

TEST(HeadlessCreationHostTest, ShowsProgressAndAnswersStopQuestionsFromItsPolicy) {
    HeadlessCreationHost host(HeadlessCreationHost::StopPolicy::Script);
    host.ShowProgress(7, 120);
    EXPECT_EQ(host.ProgressText(), "(   7 / 120)");
    host.SetStopAnswers({false, true});
    EXPECT_FALSE(host.ConfirmStop("a", "b"));
    EXPECT_TRUE(host.ConfirmStop("c", "d"));
    EXPECT_FALSE(host.ConfirmStop("e", "f"));  // the script ran out
    ASSERT_EQ(host.Questions().size(), 3u);
    EXPECT_EQ(host.Questions()[1].text, "c");
    EXPECT_EQ(host.Questions()[1].caption, "d");
    EXPECT_EQ(host.RoundBudget(), HeadlessCreationHost::kDefaultRoundBudget);
    EXPECT_TRUE(HeadlessCreationHost(HeadlessCreationHost::StopPolicy::AlwaysYes).ConfirmStop("", ""));
    EXPECT_FALSE(HeadlessCreationHost(HeadlessCreationHost::StopPolicy::AlwaysNo).ConfirmStop("", ""));
}

TEST(HeadlessCreationHostTest, EngineStateStartsAtTheRunDialogsDefaults) {
    g_engine.g_stopRequest = 1;
    g_engine.g_exchangePhase = EXCHANGE_PHASE_CREATION;
    g_engine.g_placementMethod = PLACE_NONE;
    ResetAllState();
    EXPECT_EQ(g_engine.g_stopRequest, 0);
    EXPECT_EQ(g_engine.g_exchangePhase, 0);
    EXPECT_EQ(g_engine.g_placementMethod, PLACE_ALL);
    EXPECT_EQ(g_engine.g_optimiseMethod, OPTIMISE_ONCE);
    EXPECT_EQ(g_engine.g_targetWeek, 0);
    EXPECT_EQ(g_engine.g_nextStartPeriod, 1);
}

// ---------------------------------------------------------------------------------------------
// Repair

TEST_F(ExchangeTest, RepairSlotCostOfTeachersRoomsAndBlocks) {
    // Piece 1: one period, teacher 1, room 1; piece 2: two periods, teacher 1; both in class 1.
    // Pieces 3 and 4: teacher 1 in class 2; piece 5: teacher 2 with room 1 in class 2.
    SchoolSpec setup;
    setup.classes = 2;
    setup.teachers = 2;
    setup.lessons = {{{1}, {1}}, {{1}, {}, 2, 2}, {{1}, {}}, {{1}, {}}, {{2}, {1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {2}}, {4, 0, {2}}, {5, 0, {2}}};
    constexpr int kSingle = 0, kDouble = 1;
    struct Case {
        const char* name;
        void (*setUp)(const School&);
        int measured, period, cost;
    } cases[] = {
        {"clean slot", [](const School&) {}, kSingle, 1, 0},
        {"teacher ×", [](const School&) { SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN); }, kSingle, 1, 999},
        {"teacher × below the absolute threshold",
         [](const School&) {
             SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
             Level(1) = 4;
         },
         kSingle, 1, 0},
        {"teacher's meeting", [](const School&) { SetTeacherCellState(1, 1, 1, 2); }, kSingle, 1, 999},
        {"teacher △ costs nothing", [](const School&) { SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE); }, kSingle, 1, 0},
        {"teacher busy", [](const School& s) { Place(s.pieces[2], 1, 1); }, kSingle, 1, 9},
        {"teacher busy in both periods",
         [](const School& s) {
             Place(s.pieces[2], 1, 1);
             Place(s.pieces[3], 1, 2);
         },
         kDouble, 1, 18},
        {"teacher busy with a fixed piece", [](const School& s) { Fix(s.pieces[2], 1, 1); }, kSingle, 1, 999},
        {"a later clash adds to a fixed clash",
         [](const School& s) {
             Fix(s.pieces[2], 1, 1);
             Place(s.pieces[3], 1, 2);
         },
         kDouble, 1, 1008},
        {"room full", [](const School& s) { Place(s.pieces[4], 1, 1); }, kSingle, 1, 6},
        {"room full with a fixed piece", [](const School& s) { Fix(s.pieces[4], 1, 1); }, kSingle, 1, 999},
        {"room ×", [](const School&) { SetOwnSlotAttribute(GRID_ROOM, 1, 1, 1, CELL_FORBIDDEN); }, kSingle, 1, 999},
        {"room × below the absolute threshold",
         [](const School&) {
             SetOwnSlotAttribute(GRID_ROOM, 1, 1, 1, CELL_FORBIDDEN);
             Level(6) = 4;
         },
         kSingle, 1, 0},
        {"two periods from period 2, level absolute", [](const School&) { Level(LEVEL_PERIODS_2_3) = 5; }, kDouble, 2, 999},
        {"two periods from period 2, level considered", [](const School&) {}, kDouble, 2, 0},
        {"two periods across the lunch break", [](const School&) {}, kDouble, 4, 999},
        {"two periods across the lunch break below absolute", [](const School&) { Level(LEVEL_LUNCH_BREAK) = 4; }, kDouble, 4, 0},
    };
    for (const auto& c : cases) {
        ResetAllState();
        const School school = BuildSchool(setup);
        c.setUp(school);
        EXPECT_EQ(RepairSlotCost(school.pieces[std::size_t(c.measured)], 1, c.period), c.cost) << c.name;
    }
}

TEST_F(ExchangeTest, RepairSlotCostRefusesASaturdayBlockWhoseLinkedBlockRunsPastTheDay) {
    SchoolSpec setup;
    setup.mode = TT_MODE_FIXED;
    setup.days = 11;
    setup.week1Days = 6;
    setup.lessons = {{{1}, {}, 2, 2}};
    setup.pieces = {{1, 0, {1}}};
    const School school = BuildSchool(setup);
    g_settings.g_saturdayLinks[1] = 85;  // periods 5 and 6 of day 8
    g_settings.g_saturdayLinks[5] = 86;  // periods 6 and 7 of day 8: past the day
    EXPECT_EQ(RepairSlotCost(school.pieces[0], 6, 1), 0);
    EXPECT_EQ(RepairSlotCost(school.pieces[0], 6, 5), 999);
    EXPECT_EQ(RepairSlotCost(school.pieces[0], 5, 5), 0);
}

TEST_F(ExchangeTest, FindRepairSlotTakesTheCheapestSlotOrACleanOneAtOnceAndLeavesTheGrids) {
    struct Case {
        int periods, day, period, result;
    } cases[] = {
        {3, 1, 3, 6},  // period 2: teacher busy (9); period 3: room full (6)
        {4, 1, 4, 0},  // period 4 is clean and ends the search
    };
    for (const auto& c : cases) {
        ResetAllState();
        // Piece 1 (teacher 1, room 1) in class 1; piece 2 (teacher 1) and piece 3 (teacher 2,
        // room 1) in class 2.
        SchoolSpec setup;
        setup.classes = 2;
        setup.teachers = 2;
        setup.days = 1;
        setup.periods = c.periods;
        setup.lessons = {{{1}, {1}}, {{1}, {}}, {{2}, {1}}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {2}}};
        const School school = BuildSchool(setup);
        Place(school.pieces[1], 1, 2);
        Place(school.pieces[2], 1, 3);
        const StoreSnapshot before = Snapshot();
        int day = 0, period = 0, pieceCost = -5, displacedCost = -5;
        EXPECT_EQ(FindRepairSlot(host_, school.pieces[0], 1, 1, 1, 0, day, period, pieceCost, displacedCost), c.result);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(period, c.period);
        EXPECT_EQ(pieceCost, c.result);
        EXPECT_EQ(displacedCost, 0);
        EXPECT_TRUE(Snapshot() == before);
    }
}

TEST_F(ExchangeTest, RepairMovesAPieceOffATeachersForbiddenSlotTradingPlacesWithTheOccupant) {
    const School school = BuildSchool(OneDaySchool(2, 2));
    const int a = school.pieces[0], b = school.pieces[1];
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    Place(a, 1, 1);
    Place(b, 1, 2);
    ASSERT_EQ(StateAt(1, 1, 1), 6);
    EXPECT_EQ(RepairRedCells(host_, 0), 0);
    EXPECT_EQ(At(1, 1, 1), b);
    EXPECT_EQ(At(1, 1, 2), a);
    EXPECT_EQ(StateAt(1, 1, 1), 0);
    EXPECT_EQ(StateAt(1, 1, 2), 0);
    EXPECT_EQ(host_.CounterDraws(), 1);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ExchangeTest, RepairLeavesCellsWhoseHardViolationIsNotAbsolute) {
    // The piece at period 1 stands on its teacher's × slot and repeats the subject of period 3, which
    // makes it score 5, an absolute violation; period 2 is free.
    struct Case {
        const char* name;
        void (*setUp)();
        bool repaired;
    } cases[] = {
        {"the teacher's × absolute", [] {}, true},
        {"no hard condition absolute",
         [] {
             Level(1) = 4;
             Level(6) = 4;
             Level(LEVEL_LUNCH_BREAK) = 4;
         },
         false},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SchoolSpec setup;
        setup.days = 1;
        setup.periods = 3;
        setup.teachers = 2;
        setup.lessons = {{{1}, {}, 1, 1, 7}, {{2}, {}, 1, 1, 7}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
        const School school = BuildSchool(setup);
        c.setUp();
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
        Place(school.pieces[1], 1, 3);
        Place(school.pieces[0], 1, 1);
        ASSERT_GE(StateAt(1, 1, 1), 5) << c.name;
        ASSERT_TRUE(GetClassCellFlags(1, 1, 1) & COND_TEACHER_FORBIDDEN) << c.name;
        RepairRedCells(host_, 0);
        EXPECT_EQ(At(1, 1, 1) != school.pieces[0], c.repaired) << c.name;
        EXPECT_EQ(StoreProblems(), "") << c.name;
    }
}

TEST_F(ExchangeTest, RepairWithoutAUsableSlotPutsThePieceBack) {
    const School school = BuildSchool(OneDaySchool(2, 2));
    const int a = school.pieces[0], b = school.pieces[1];
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 2, CELL_FORBIDDEN);
    Place(a, 1, 1);
    Place(b, 1, 2);
    const StoreSnapshot before = Snapshot();
    RepairRedCells(host_, 0);
    EXPECT_EQ(At(1, 1, 1), a);
    EXPECT_EQ(At(1, 1, 2), b);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ExchangeTest, RepairNeverMovesAFixedPieceFromTheSecondCellOfATarget) {
    // A two-period piece on its teacher's × slot at periods 1-2; the only other place for it,
    // periods 3-4, has a free first cell and a fixed piece in its second.
    SchoolSpec setup = OneDaySchool(4, 2);
    setup.lessons[0].block = 2;
    setup.lessons[0].hours = 2;
    const School school = BuildSchool(setup);
    const int a = school.pieces[0], fixed = school.pieces[1];
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    Place(a, 1, 1);
    Fix(fixed, 1, 4);
    RepairRedCells(host_, 0);
    EXPECT_EQ(At(1, 1, 4), fixed);
    EXPECT_EQ(StateAt(1, 1, 4), CELL_FIXED);
    EXPECT_EQ(At(1, 1, 1), a);
    EXPECT_EQ(At(1, 1, 2), a);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ExchangeTest, RepairPassesOverSpecialSubjectPieces) {
    SchoolSpec setup = OneDaySchool(2, 1);
    setup.specials = {{{1}}};
    setup.pieces = {{0, 1, {1}}};
    const School school = BuildSchool(setup);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    Place(school.pieces[0], 1, 1);
    ASSERT_GE(StateAt(1, 1, 1), 5);
    RepairRedCells(host_, 0);
    EXPECT_EQ(At(1, 1, 1), school.pieces[0]);
    EXPECT_EQ(host_.CounterDraws(), 0);
}

// ---------------------------------------------------------------------------------------------
// Exchange passes

TEST_F(ExchangeTest, ThresholdsOfTheCellsThatStartAChain) {
    // The piece at period 1 scores the level of its teacher's △ slot; period 2 is clean.
    struct Case {
        int type, level;
        bool moved;
    } cases[] = {
        {EXCHANGE_OPTIMISE, 2, true},   // exactly the considered threshold
        {EXCHANGE_SWAP, 2, false},      // below the absolute threshold
        {EXCHANGE_SWAP, 5, true},       // exactly the absolute threshold
        {EXCHANGE_OPTIMISE, 1, false},  // below the considered threshold
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host;
        const School school = BuildSchool(OneDaySchool(2, 1));
        Level(2) = c.level;
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
        Place(school.pieces[0], 1, 1);
        ASSERT_EQ(StateAt(1, 1, 1), c.level);
        EXPECT_EQ(ImproveByExchange(host, c.type, EXCHANGE_FORWARD, 0), c.moved ? 1 : 0) << c.type << "/" << c.level;
        EXPECT_EQ(At(1, 1, 2) == school.pieces[0], c.moved) << c.type << "/" << c.level;
        EXPECT_EQ(host.PumpCount(), 2);
        EXPECT_EQ(StoreProblems(), "");
    }
}

TEST_F(ExchangeTest, ReverseScansDoNotExchangeTwoPeriodPiecesAndPassOverTheirSecondPeriod) {
    struct Case {
        int block, direction;
        bool moved;
        int chains;
    } cases[] = {
        {2, EXCHANGE_FORWARD, true, 1},
        {2, EXCHANGE_REVERSE, false, 1},  // met at period 2 first; period 1 is passed over
        {1, EXCHANGE_REVERSE, true, 1},
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host;
        SchoolSpec setup = OneDaySchool(4, 1);
        setup.lessons[0].block = c.block;
        setup.lessons[0].hours = c.block;
        const School school = BuildSchool(setup);
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
        Place(school.pieces[0], 1, 1);
        ImproveByExchange(host, EXCHANGE_OPTIMISE, c.direction, 0);
        EXPECT_EQ(At(1, 1, 1) != school.pieces[0], c.moved) << c.block << "/" << c.direction;
        EXPECT_EQ(host.CounterDraws(), c.chains) << c.block << "/" << c.direction;
        EXPECT_EQ(StoreProblems(), "");
    }
}

TEST_F(ExchangeTest, TheSecondWeekOfTheVariableModeIsScannedInBothDirections) {
    // Week 1 has six days; the second week is days 7 to 11. Pieces scoring 3 stand on day 6 (week
    // 1), day 7 (period 2) and day 11 (period 1); the pass stops when it reaches the second day it
    // scans.
    struct Case {
        int direction;
        int movedPiece, keptPiece;  // numbers from 1 into the pieces
    } cases[] = {{EXCHANGE_FORWARD, 2, 3}, {EXCHANGE_REVERSE, 3, 2}};
    for (const auto& c : cases) {
        for (bool stopAfterFirstDay : {true, false}) {
            ResetAllState();
            HeadlessCreationHost host;
            SchoolSpec setup = OneDaySchool(2, 3);
            setup.mode = TT_MODE_VARIABLE;
            setup.days = 11;
            setup.week1Days = 6;
            const School school = BuildSchool(setup);
            const int days[] = {6, 7, 11}, periods[] = {1, 2, 1};
            for (int n = 0; n < 3; ++n) {
                SetOwnSlotAttribute(GRID_TEACHER, n + 1, days[n], periods[n], CELL_UNDESIRABLE);
                Place(school.pieces[std::size_t(n)], days[n], periods[n]);
            }
            if (stopAfterFirstDay)
                host.SetOnPump([](int pumps) {
                    if (pumps == 3) g_engine.g_stopRequest = 1;
                });
            const int r = ImproveByExchange(host, EXCHANGE_OPTIMISE, c.direction, 1);
            EXPECT_EQ(At(1, 6, 1), school.pieces[0]);  // week 1 is never touched
            if (stopAfterFirstDay) {
                EXPECT_EQ(r, -1);
                const int moved = c.movedPiece - 1, kept = c.keptPiece - 1;
                EXPECT_NE(At(1, days[moved], periods[moved]), school.pieces[std::size_t(moved)]);
                EXPECT_EQ(At(1, days[kept], periods[kept]), school.pieces[std::size_t(kept)]);
            } else {
                EXPECT_EQ(host.PumpCount(), 10);  // five days of two periods
                for (int n : {1, 2}) {
                    int found = 0;
                    for (int d = 7; d <= 11; ++d)
                        for (int p = 1; p <= 2; ++p) found += At(1, d, p) == school.pieces[std::size_t(n)];
                    EXPECT_EQ(found, 1);
                }
            }
            EXPECT_EQ(StoreProblems(), "");
        }
    }
}

TEST_F(ExchangeTest, AStopRequestIsAskedAboutBeforeTheFirstCell) {
    struct Case {
        int type;
        bool answer;
        int result;
        const char *text, *caption;
    } cases[] = {
        {EXCHANGE_SWAP, true, -1, "差替を中止しますか。", "差替"},
        {EXCHANGE_OPTIMISE, true, -1, "最適化を中止しますか。", "最適化"},
        {EXCHANGE_OPTIMISE, false, 1, "最適化を中止しますか。", "最適化"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host(c.answer ? HeadlessCreationHost::StopPolicy::AlwaysYes
                                           : HeadlessCreationHost::StopPolicy::AlwaysNo);
        const School school = BuildSchool(OneDaySchool(2, 1));
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
        Place(school.pieces[0], 1, 1);
        const StoreSnapshot before = Snapshot();
        g_engine.g_stopRequest = 1;
        EXPECT_EQ(ImproveByExchange(host, c.type, EXCHANGE_FORWARD, 0), c.result) << c.text;
        ASSERT_EQ(host.Questions().size(), 1u);
        EXPECT_EQ(host.Questions()[0].text, c.text);
        EXPECT_EQ(host.Questions()[0].caption, c.caption);
        if (c.answer) {
            EXPECT_TRUE(Snapshot() == before);
            EXPECT_EQ(g_engine.g_stopRequest, 1);
        } else {
            EXPECT_EQ(At(1, 1, 2), school.pieces[0]);
            EXPECT_EQ(g_engine.g_stopRequest, 0);
        }
    }
}

TEST_F(ExchangeTest, TheExchangePassReadsAndClearsTheCreationPhase) {
    // A piece scoring 3 (teacher △) whose only other slot would put it on its teacher's △ slot as
    // well. Classifying by absolute violations only (the creation phase) sees nothing wrong there
    // and moves it; classifying every violation finds the condition cannot be passed on and keeps
    // it. The pass is stopped after the first cell.
    for (int phase : {EXCHANGE_PHASE_CREATION, 0}) {
        ResetAllState();
        HeadlessCreationHost host;
        host.SetOnPump([](int pumps) {
            if (pumps == 2) g_engine.g_stopRequest = 1;
        });
        const School school = BuildSchool(OneDaySchool(2, 1));
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 2, CELL_UNDESIRABLE);
        Place(school.pieces[0], 1, 1);
        g_engine.g_exchangePhase = phase;
        EXPECT_EQ(ImproveByExchange(host, EXCHANGE_OPTIMISE, EXCHANGE_FORWARD, 0), -1);
        EXPECT_EQ(At(1, 1, 2) == school.pieces[0], phase != 0) << phase;
        EXPECT_EQ(g_engine.g_exchangePhase, 0);
    }
}

TEST_F(ExchangeTest, AChainStopsAfterTenLinksEvenWhenEveryLinkGoesOn) {
    // Twelve classes of two pieces each. Piece M(i) of class i (teachers u(i-1) and u(i)) stands at
    // period 1 for odd i and 2 for even i; the other period holds O(i), whose teacher is its own.
    // Moving M(i) to the other period clashes with M(i+1) through u(i), so each link passes the
    // chain on to the next class.
    constexpr int kClasses = 12;
    SchoolSpec setup;
    setup.classes = kClasses;
    setup.days = 1;
    setup.periods = 2;
    setup.teachers = 2 * kClasses + 1;
    for (int i = 1; i <= kClasses; ++i) {
        setup.lessons.push_back({{i, i + 1}, {}});           // M(i): u(i-1) = teacher i, u(i) = teacher i + 1
        setup.lessons.push_back({{kClasses + 1 + i}, {}});  // O(i)
        setup.pieces.push_back({2 * i - 1, 0, {i}});
        setup.pieces.push_back({2 * i, 0, {i}});
    }
    const School school = BuildSchool(setup);
    auto M = [&](int i) { return school.pieces[std::size_t(2 * i - 2)]; };
    auto O = [&](int i) { return school.pieces[std::size_t(2 * i - 1)]; };
    auto home = [](int i) { return i % 2 == 1 ? 1 : 2; };
    for (int i = 1; i <= kClasses; ++i) {
        if (i == 1)
            PlaceWithState(M(i), 1, home(i), 3);  // the cell the chain starts at
        else
            Place(M(i), 1, home(i));
        Place(O(i), 1, 3 - home(i));
    }
    host_.SetOnPump([](int pumps) {
        if (pumps == 2) g_engine.g_stopRequest = 1;
    });
    EXPECT_EQ(ImproveByExchange(host_, EXCHANGE_OPTIMISE, EXCHANGE_FORWARD, 0), -1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(At(i, 1, 3 - home(i)), M(i)) << "class " << i;
        EXPECT_EQ(At(i, 1, home(i)), O(i)) << "class " << i;
    }
    // The tenth link passed the chain on to class 11, whose piece was scored again and stays.
    EXPECT_EQ(At(11, 1, home(11)), M(11));
    EXPECT_EQ(StateAt(11, 1, home(11)), 9);
    EXPECT_EQ(At(12, 1, home(12)), M(12));
    EXPECT_EQ(StateAt(12, 1, home(12)), 0);
    EXPECT_EQ(MarkedCells(), 11);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_F(ExchangeTest, AKindOneExchangeLeavingBothSidesAbsoluteIsTakenBackWhenNothingBetterIsFound) {
    // Class 1: p (teacher 1) at period 1 clashing with q3 of class 3, o (teacher 2, room 1) at 2, a
    // fixed piece at 3. Class 2: q2 (teacher 4, room 1) at 1, q1 (teacher 1) at 2. Exchanging p and
    // o clashes on both sides (teacher 9, room 6); the displaced o finds no place where neither
    // side is absolute, so p and o go back. The chain goes on at q1, which finds a clean slot.
    SchoolSpec setup;
    setup.classes = 3;
    setup.days = 1;
    setup.periods = 3;
    setup.teachers = 4;
    setup.rooms = 1;
    setup.lessons = {{{1}, {}}, {{2}, {1}}, {{3}, {}}, {{4}, {1}}, {{1}, {}}, {{1}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1}}, {4, 0, {2}}, {5, 0, {2}}, {6, 0, {3}}};
    const School school = BuildSchool(setup);
    const int p = school.pieces[0], o = school.pieces[1], z = school.pieces[2];
    const int q2 = school.pieces[3], q1 = school.pieces[4], q3 = school.pieces[5];
    Place(q3, 1, 1);
    Place(p, 1, 1);
    Place(o, 1, 2);
    Fix(z, 1, 3);
    Place(q2, 1, 1);
    Place(q1, 1, 2);
    ASSERT_EQ(StateAt(1, 1, 1), 9);
    host_.SetOnPump([](int pumps) {
        if (pumps == 2) g_engine.g_stopRequest = 1;
    });
    EXPECT_EQ(ImproveByExchange(host_, EXCHANGE_OPTIMISE, EXCHANGE_FORWARD, 0), -1);
    EXPECT_EQ(At(1, 1, 1), p);
    EXPECT_EQ(At(1, 1, 2), o);
    EXPECT_EQ(At(1, 1, 3), z);
    EXPECT_EQ(StateAt(1, 1, 3), CELL_FIXED);
    EXPECT_EQ(At(2, 1, 1), q2);
    EXPECT_EQ(At(2, 1, 3), q1);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// One exchange

TEST_F(ExchangeTest, FindBestExchangeRefusesEqualSidesTheWayBackAndAbsoluteSidesWhenAsked) {
    // Class 1: p (teacher 1) at period 1, o (teacher 2) at 2. Class 2: q1 (teacher 1) at 2 and, in
    // some cases, q2 (teacher 2) at 1. Exchanging p and o makes p clash with q1 (9) and, with q2
    // there, o with q2 (9).
    struct Case {
        const char* name;
        bool q2Placed;
        ClassCell cameFrom;
        bool bothBelow;
        int result;
    } cases[] = {
        {"one side clashes", false, {}, false, 9},
        {"both sides clash equally", true, {}, false, -1},
        {"the chain would go back where it came from", false, {2, 1, 2}, false, -1},
        {"both below absolute asked for", false, {}, true, -1},
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host;
        SchoolSpec setup;
        setup.classes = 2;
        setup.days = 1;
        setup.periods = 2;
        setup.teachers = 2;
        setup.lessons = {{{1}, {}}, {{2}, {}}, {{1}, {}}, {{2}, {}}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {2}}, {4, 0, {2}}};
        const School school = BuildSchool(setup);
        const int p = school.pieces[0], o = school.pieces[1];
        Place(p, 1, 1);
        Place(o, 1, 2);
        Place(school.pieces[2], 1, 2);
        if (c.q2Placed) Place(school.pieces[3], 1, 1);
        const StoreSnapshot before = Snapshot();
        const ExchangeMade made =
            FindBestExchange(host, {{1, 1, 1}, c.cameFrom, 0, c.bothBelow, 2, EXCHANGE_FORWARD, 0});
        EXPECT_EQ(made.score, c.result) << c.name;
        if (c.result < 0) {
            EXPECT_TRUE(Snapshot() == before) << c.name;
            EXPECT_EQ(made.next, c.cameFrom) << c.name;
        } else {
            EXPECT_EQ(At(1, 1, 2), p);
            EXPECT_EQ(StateAt(1, 1, 2), 9);
            EXPECT_EQ(At(1, 1, 1), o);
            EXPECT_EQ(made.pieceScore, 9);
            EXPECT_EQ(made.displacedScore, 0);
            EXPECT_EQ(made.targetDay, 1);
            EXPECT_EQ(made.targetPeriod, 2);
            EXPECT_EQ(made.next, (ClassCell{2, 1, 2}));
        }
        EXPECT_EQ(StoreProblems(), "") << c.name;
    }
}

TEST_F(ExchangeTest, FindBestExchangeNeverMovesAFixedPiece) {
    const School school = BuildSchool(OneDaySchool(3, 2));
    const int p = school.pieces[0], fixed = school.pieces[1];
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 3, CELL_FORBIDDEN);
    Place(p, 1, 1);
    Fix(fixed, 1, 2);
    const StoreSnapshot before = Snapshot();
    // The piece's only other places: a fixed cell and its teacher's × slot (absolute: a violation
    // that moving another piece cannot cure).
    EXPECT_EQ(FindBestExchange(host_, {{1, 1, 1}, {}, 0, false, 2, EXCHANGE_FORWARD, 0}).score, -1);
    // A fixed piece does not move itself.
    EXPECT_EQ(FindBestExchange(host_, {{1, 1, 2}, {}, 0, false, 2, EXCHANGE_FORWARD, 0}).score, -1);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ExchangeTest, APieceTwiceInADayLeavesItsDayThroughTheClassHoldingItsRoom) {
    // Three days of three periods. Class 1: p (teacher 1, room 1, two units) at periods 1 and 2 of
    // day 1, the second scoring absolute; period 3 of day 1 and period 2 of day 3 empty; every other
    // cell fixed. Class 2: q (teacher 3, room 1) at period 2 of day 3, so p's only other day costs
    // it the room. The empty cell of p's own day comes first in the scan but cannot cure a day-level
    // violation: p goes to day 3 and the chain goes on at q, which takes the period p left.
    auto build = [] {
        SchoolSpec setup;
        setup.classes = 2;
        setup.days = 3;
        setup.periods = 3;
        setup.teachers = 3;
        setup.lessons = {{{1}, {1}, 1, 2}, {{2}, {}, 1, 5}, {{3}, {1}, 1, 1}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {2}}};
        const School school = BuildSchool(setup);
        Place(school.pieces[0], 1, 1);
        Place(school.pieces[0], 1, 2);
        for (const auto& [d, p] : {std::pair{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 3}}) Fix(school.pieces[1], d, p);
        Place(school.pieces[2], 3, 2);
        return school;
    };
    {
        const School school = build();
        const int p = school.pieces[0], q = school.pieces[2];
        ASSERT_GE(StateAt(1, 1, 2), g_rules.g_absoluteThreshold);
        ASSERT_NE(GetClassCellFlags(1, 1, 2) & COND_SAME_PIECE_DAY, 0);
        ClearCellMarks();
        MarkCell(1, 1, 2);
        const ExchangeMade made = FindBestExchange(host_, {{1, 1, 2}, {}, 0, false, 0, EXCHANGE_FORWARD, 0});
        EXPECT_EQ(made.score, Level(5));
        EXPECT_EQ(made.targetDay, 3);
        EXPECT_EQ(made.targetPeriod, 2);
        EXPECT_EQ(made.next, (ClassCell{2, 3, 2}));
        EXPECT_EQ(At(1, 1, 3), 0);
        EXPECT_EQ(At(1, 3, 2), p);
        EXPECT_EQ(At(2, 3, 2), q);
        EXPECT_EQ(StoreProblems(), "");
    }
    ResetAllState();
    {
        const School school = build();
        const int p = school.pieces[0], q = school.pieces[2];
        EXPECT_EQ(OptimiseRound(host_, EXCHANGE_REVERSE, 0), 1);
        EXPECT_EQ(At(1, 1, 1), p);
        EXPECT_EQ(At(1, 3, 2), p);
        EXPECT_EQ(At(2, 1, 2), q);
        for (int c = 1; c <= 2; ++c)
            for (int d = 1; d <= 3; ++d)
                for (int t = 1; t <= 3; ++t)
                    EXPECT_LT(StateAt(c, d, t), g_rules.g_absoluteThreshold) << c << "/" << d << "/" << t;
        EXPECT_EQ(StoreProblems(), "");
    }
}

TEST_F(ExchangeTest, ApplyExchangeRefusesWithTheStoreUnchanged) {
    // Class 1 on one day of six periods. Pieces: a, o and o2 (one period), f (fixed), d and d2 (two
    // periods), s (one period, shared with class 2), h (a half of a split pair).
    enum { A, O, O2, F, D, D2, S, H };
    struct Case {
        const char* name;
        void (*setUp)(const School&);
        int piece, sourcePeriod, targetPeriod, result;
    } cases[] = {
        {"the occupant's source cell holds another piece",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Place(s.pieces[O2], 1, 2);
             Place(s.pieces[O], 1, 3);
         },
         A, 2, 3, -1},
        {"the piece is out but has nothing left to place",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Place(s.pieces[O], 1, 3);
         },
         A, 2, 3, -1},
        {"a fixed occupant",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Fix(s.pieces[F], 1, 2);
         },
         A, 1, 2, -1},
        {"a fixed piece",
         [](const School& s) {
             Fix(s.pieces[F], 1, 1);
             Place(s.pieces[A], 1, 2);
         },
         F, 1, 2, -1},
        {"a slot code at the target",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             SetOwnSlotAttribute(GRID_CLASS, 1, 1, 2, SLOT_HR);
         },
         A, 1, 2, -1},
        {"an occupant met in the second period of its block",
         [](const School& s) {
             Place(s.pieces[D], 1, 1);
             Place(s.pieces[D2], 1, 3);
         },
         D, 1, 4, -1},
        {"an occupant of a kind the piece does not take",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Place(s.pieces[D], 1, 2);
         },
         A, 1, 2, -1},
        {"a shared occupant of a single piece",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Place(s.pieces[S], 1, 2);
         },
         A, 1, 2, -1},
        {"overlapping blocks", [](const School& s) { Place(s.pieces[D], 1, 1); }, D, 1, 2, -1},
        {"a block past the day", [](const School& s) { Place(s.pieces[D], 1, 1); }, D, 1, 6, -1},
        {"a half of a split pair", [](const School& s) { Place(s.pieces[H], 1, 1); }, H, 1, 2, -1},
        {"an exchange",
         [](const School& s) {
             Place(s.pieces[A], 1, 1);
             Place(s.pieces[O], 1, 3);
         },
         A, 1, 3, 0},
        {"a two-period piece with an occupant in each cell",
         [](const School& s) {
             Place(s.pieces[D], 1, 1);
             Place(s.pieces[O], 1, 5);
             Place(s.pieces[O2], 1, 6);
         },
         D, 1, 5, 0},
        {"a two-period piece with a two-period occupant",
         [](const School& s) {
             Place(s.pieces[D], 1, 1);
             Place(s.pieces[D2], 1, 5);
         },
         D, 1, 5, 0},
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host;
        SchoolSpec setup;
        setup.classes = 2;
        setup.days = 1;
        setup.periods = 6;
        setup.teachers = 8;
        setup.lessons = {{{1}, {}}, {{2}, {}}, {{3}, {}}, {{4}, {}}, {{5}, {}, 2, 2}, {{6}, {}, 2, 2}, {{7}, {}}, {{8}, {}}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1}}, {4, 0, {1}},
                        {5, 0, {1}}, {6, 0, {1}}, {7, 0, {1, 2}}, {8, 0, {1}, 51}};
        const School school = BuildSchool(setup);
        c.setUp(school);
        const StoreSnapshot before = Snapshot();
        const int piece = school.pieces[std::size_t(c.piece)];
        EXPECT_EQ(ApplyExchange(host, piece, 1, c.sourcePeriod, 1, c.targetPeriod, 0), c.result) << c.name;
        if (c.result < 0) {
            EXPECT_TRUE(Snapshot() == before) << c.name;
        } else {
            EXPECT_EQ(At(1, 1, c.targetPeriod), piece) << c.name;
            EXPECT_NE(At(1, 1, c.sourcePeriod), 0) << c.name;
        }
        EXPECT_EQ(StoreProblems(), "") << c.name;
    }
}

TEST_F(ExchangeTest, ApplyExchangeUndoesEveryMoveWhenADisplacedPieceCannotGoToTheSource) {
    // The fixed two-week mode: Saturday periods 3 and 4 are linked to periods 4 and 5 of day 8, and
    // Tuesday is repeated on day 8. A two-period piece on Saturday 3-4 moved to Tuesday 3-4 takes
    // day 8's periods 3-4, so the piece of Tuesday 3 can no longer go to Saturday 3 (linked to day
    // 8, period 4). Without the undo that piece would be lost.
    SchoolSpec setup;
    setup.mode = TT_MODE_FIXED;
    setup.days = 11;
    setup.week1Days = 6;
    setup.teachers = 2;
    setup.lessons = {{{1}, {}, 2, 2}, {{2}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    const School school = BuildSchool(setup);
    const int d = school.pieces[0], o = school.pieces[1];
    for (int period : {3, 4}) {
        const int link = 80 + period + 1;
        g_settings.g_saturdayLinks[std::size_t(period)] = link;
        SetSchoolSlotState(link / 10, link % 10, CELL_UNUSABLE);
    }
    RebuildDerivedSlotTables();
    Place(d, 6, 3);
    Place(o, 2, 3);
    ASSERT_EQ(StoreProblems(), "");
    const StoreSnapshot before = Snapshot();
    EXPECT_EQ(ApplyExchange(host_, d, 6, 3, 2, 3, 0), -1);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(At(1, 6, 3), d);
    EXPECT_EQ(At(1, 2, 3), o);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Optimisation

TEST_F(ExchangeTest, StandaloneOptimisationEndsOnItsBudgetOrAStopWhenEveryPassImproves) {
    // Subject 11 must not follow subject 12 and 12 not follow 11: the two pieces of the day trade
    // places in every pass and each pass counts one improved cell.
    struct Case {
        int budget, stopAtPump, passes;
    } cases[] = {
        {3, 0, 3},  // headless: the budget ends the loop
        {0, 7, 2},  // in the window: the user stops at the third pass
    };
    for (const auto& c : cases) {
        ResetAllState();
        HeadlessCreationHost host(HeadlessCreationHost::StopPolicy::AlwaysYes, c.budget);
        SchoolSpec setup = OneDaySchool(2, 2);
        setup.lessons[0].subject = 11;
        setup.lessons[1].subject = 12;
        const School school = BuildSchool(setup);
        AddInterSubjectRule(1, 11, 12);
        AddInterSubjectRule(1, 12, 11);
        Place(school.pieces[0], 1, 1);
        Place(school.pieces[1], 1, 2);
        ASSERT_EQ(StateAt(1, 1, 2), 2);
        const int stopAt = c.stopAtPump;
        host.SetOnPump([stopAt](int pumps) {
            if (pumps == stopAt) g_engine.g_stopRequest = 1;
        });
        EXPECT_EQ(RunOptimisation(host, 0), 1);
        // Each pass draws the overview; the end draws it once more.
        EXPECT_EQ(host.OverviewDraws().size(), std::size_t(c.passes + 1));
        EXPECT_EQ(host.Questions().size(), c.stopAtPump ? 1u : 0u);
        if (c.stopAtPump) {
            EXPECT_EQ(host.Questions()[0].text, "最適化を中止しますか。");
            EXPECT_EQ(host.Questions()[0].caption, "最適化");
        }
        EXPECT_EQ(StoreProblems(), "");
    }
}

TEST_F(ExchangeTest, OptimiseRoundRepairsThenExchangesThenScoresAgain) {
    // Piece a at period 1 on its teacher's × slot (the repair moves it to period 2); piece b at
    // period 3 scoring 5 on its teacher's △ slot of level 5 (the exchange moves it to period 1).
    const School school = BuildSchool(OneDaySchool(4, 2));
    const int a = school.pieces[0], b = school.pieces[1];
    Level(2) = 5;
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_FORBIDDEN);
    SetOwnSlotAttribute(GRID_TEACHER, 2, 1, 3, CELL_UNDESIRABLE);
    Place(a, 1, 1);
    Place(b, 1, 3);
    EXPECT_EQ(OptimiseRound(host_, EXCHANGE_FORWARD, 0), 1);
    EXPECT_EQ(g_engine.g_exchangePhase, 0);
    EXPECT_EQ(At(1, 1, 2), a);
    EXPECT_EQ(At(1, 1, 1), b);
    for (int p = 1; p <= 4; ++p) EXPECT_LT(StateAt(1, 1, p), 2) << "period " << p;
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// A generated school: every kind of piece, fixed pieces, slot codes and violations

namespace {
struct GeneratedSchool {
    School school;
    std::vector<int> remaining;  // flattened g_pieceRemaining
    std::vector<int> fixedOrCoded;  // element index of every class cell fixed or holding a slot code
    ZeroedVector<int> classGridAtStart;
};

std::vector<int> FlatRemaining() {
    std::vector<int> flat;
    for (const auto& r : g_grid.g_pieceRemaining) flat.insert(flat.end(), r.begin(), r.end());
    return flat;
}

GeneratedSchool GenerateSchool(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    SchoolSpec setup;
    setup.classes = 6;
    setup.classesPerGrade = 3;
    setup.teachers = 12;
    setup.rooms = 3;
    for (int n = 0; n < 34; ++n) {
        LessonSpec lesson;
        const int rows = pick(1, 4) == 1 ? 2 : 1;
        const int first = pick(1, setup.teachers);
        for (int r = 0; r < rows; ++r) {
            lesson.teachers.push_back((first + r * 5 - 1) % setup.teachers + 1);
            lesson.rooms.push_back(pick(1, 3) == 1 ? pick(1, setup.rooms) : 0);
        }
        lesson.block = pick(1, 4) == 1 ? 2 : 1;
        lesson.hours = lesson.block * pick(1, 3);
        lesson.subject = pick(1, 10);
        setup.lessons.push_back(lesson);
        const int c = pick(1, setup.classes);
        if (pick(1, 5) == 1)
            setup.pieces.push_back({n + 1, 0, {c, c % 3 == 0 ? c - 1 : c + 1}});  // two classes of one grade
        else
            setup.pieces.push_back({n + 1, 0, {c}});
    }
    setup.specials = {{{1, 2}}};
    setup.pieces.push_back({0, 1, {pick(1, setup.classes)}});

    GeneratedSchool generated;
    generated.school = BuildSchool(setup);
    for (int k = 0; k < 6; ++k) SetOwnSlotAttribute(GRID_TEACHER, pick(1, setup.teachers), pick(1, 5), pick(1, 6), CELL_FORBIDDEN);
    for (int k = 0; k < 6; ++k) SetOwnSlotAttribute(GRID_TEACHER, pick(1, setup.teachers), pick(1, 5), pick(1, 6), CELL_UNDESIRABLE);
    SetOwnSlotAttribute(GRID_ROOM, 1, pick(1, 5), pick(1, 6), CELL_FORBIDDEN);
    for (int k = 0; k < 3; ++k) SetOwnSlotAttribute(GRID_CLASS, pick(1, setup.classes), pick(1, 5), pick(1, 6), SLOT_HR);
    for (int piece : generated.school.pieces) {
        int left = g_grid.g_pieceRemaining[std::size_t(piece - 1)][0];
        for (int attempt = 0; attempt < 40 && left > 0; ++attempt) {
            const int d = pick(1, 5), p = pick(1, 6);
            const int score = EvaluatePlacement(piece, d, p);
            if (score < 0) continue;
            const int state = pick(1, 12) == 1 ? CELL_FIXED : score;
            if (PlacePiece(nullptr, piece, d, p, state, 0) == 0) --left;
        }
    }
    generated.remaining = FlatRemaining();
    generated.classGridAtStart = g_grid.g_classGrid;
    for (int c = 1; c <= setup.classes; ++c)
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 6; ++p)
                if (StateAt(c, d, p) < 0 && StateAt(c, d, p) > CELL_UNUSABLE)
                    generated.fixedOrCoded.push_back(SlotIndex(c, d, p));
    return generated;
}

// The store is consistent, no piece was lost and no fixed piece or slot code moved.
void ExpectStoreKept(const GeneratedSchool& generated, const std::string& where) {
    EXPECT_EQ(StoreProblems(), "") << where;
    EXPECT_EQ(FlatRemaining(), generated.remaining) << where;
    for (int i : generated.fixedOrCoded) {
        const std::size_t e = std::size_t(i);
        EXPECT_EQ(g_grid.g_classGrid[e], generated.classGridAtStart[e]) << where << " cell " << i;
        EXPECT_LT(g_grid.g_classCellState[e], 0) << where << " cell " << i;
    }
}
}  // namespace

class GeneratedSchoolTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(GeneratedSchoolTest, RepairAndExchangeKeepTheStoreAfterEveryStep) {
    GeneratedSchool generated = GenerateSchool(GetParam());
    ASSERT_EQ(StoreProblems(), "");
    ASSERT_FALSE(generated.fixedOrCoded.empty());
    HeadlessCreationHost host(HeadlessCreationHost::StopPolicy::AlwaysNo, 4);
    int checks = 0;
    host.SetOnPump([&](int) {
        ++checks;
        ExpectStoreKept(generated, "before a cell");
    });
    host.SetOnCounters([&] {
        ++checks;
        ExpectStoreKept(generated, "after a chain or a repair");
    });
    EXPECT_EQ(RepairRedCells(host, 0), 0);
    ExpectStoreKept(generated, "after the repair pass");
    for (int direction : {EXCHANGE_FORWARD, EXCHANGE_REVERSE}) {
        EXPECT_GE(OptimiseRound(host, direction, 0), 0);
        ExpectStoreKept(generated, "after an optimisation round");
    }
    for (int direction : {EXCHANGE_FORWARD, EXCHANGE_REVERSE}) {
        EXPECT_GE(ImproveByExchange(host, EXCHANGE_OPTIMISE, direction, 0), 0);
        ExpectStoreKept(generated, "after an exchange pass");
    }
    EXPECT_GT(checks, 0);
    EXPECT_NE(g_grid.g_classGrid, generated.classGridAtStart) << "nothing was moved";
    RunOptimisation(host, 0);
    EXPECT_EQ(StoreProblems(), "");
}

TEST_P(GeneratedSchoolTest, ApplyExchangeBetweenAnyTwoSlotsMovesOrRefusesWithTheStoreUnchanged) {
    GeneratedSchool generated = GenerateSchool(GetParam());
    HeadlessCreationHost host;
    std::mt19937 rng(GetParam() * 7919u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int made = 0, refused = 0;
    for (int k = 0; k < 400; ++k) {
        const int c = pick(1, 6), d = pick(1, 5), p = pick(1, 6);
        const int piece = At(c, d, p);
        if (piece == 0) continue;
        const int start = FindBlockStart(c, d, p);
        const int targetDay = pick(1, 5), targetPeriod = pick(1, 6);
        const StoreSnapshot before = Snapshot();
        const std::string where = "exchange " + std::to_string(k);
        if (ApplyExchange(host, piece, d, start, targetDay, targetPeriod, 0) == 0) {
            ++made;
            EXPECT_EQ(At(c, targetDay, targetPeriod), piece) << where;
        } else {
            ++refused;
            EXPECT_TRUE(Snapshot() == before) << where;
        }
        ExpectStoreKept(generated, where);
        if (HasFailure()) break;
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedSchoolTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

TEST(GeneratedSchoolAllocationTest, RepairAndExchangePassesAllocateNothing) {
    GenerateSchool(3);
    HeadlessCreationHost host(HeadlessCreationHost::StopPolicy::AlwaysNo);
    const ZeroedVector<int> before = g_grid.g_classGrid;
    StartCountingAllocations();
    RepairRedCells(host, 0);
    for (int type : {EXCHANGE_SWAP, EXCHANGE_OPTIMISE})
        for (int direction : {EXCHANGE_FORWARD, EXCHANGE_REVERSE}) ImproveByExchange(host, type, direction, 0);
    EXPECT_EQ(StopCountingAllocations(), 0);
    EXPECT_NE(g_grid.g_classGrid, before) << "nothing was moved";
}
