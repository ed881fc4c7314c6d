#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/files/condition_file.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/conditions.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/store_verifier.h"
#include "tests/engine/allocation_counter.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {
// A headless host that also records every progress position and can act on it (standing in for
// the user, or for other work changing the store, between two pieces).
class RecordingHost : public HeadlessCreationHost {
public:
    using HeadlessCreationHost::HeadlessCreationHost;
    void ShowProgress(int position, int count) override {
        HeadlessCreationHost::ShowProgress(position, count);
        progress.emplace_back(position, count);
        if (onProgress) onProgress(position, count);
    }
    std::vector<std::pair<int, int>> progress;
    std::function<void(int position, int count)> onProgress;
};

// A host that records nothing, so that a run can be checked for allocations.
class SilentHost : public CreationHost {
public:
    void ShowProgress(int, int) override {}
    void PumpMessages() override {}
    bool ConfirmStop(const std::string&, const std::string&) override { return true; }
    void DrawCreationCounters() override {}
    void DrawOverview(int) override {}
    void DrawOverviewCell(int, int, int, int) override {}
    void PrepareRunLabels() override {}
    void ClearStatusLabel() override {}
    IDrawContext* DrawContext() override { return nullptr; }
};

int Counter(int group, int column, int week) {
    return g_pieceState.g_creationCounters[std::size_t(group)][std::size_t(column)][std::size_t(week)];
}

// Every condition at level 0: every slot a piece fits costs 0 and is taken at once.
void ZeroLevels() {
    for (int i = 0; i < 15; ++i) g_rules.g_conditionLevels[std::size_t(i)] = 0;
}

void SetOrder(const std::vector<int>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) g_grid.g_pieceOrder[i] = pieces[i];
}

void SetMethods(int placement, int optimise) {
    g_engine.g_placementMethod = placement;
    g_engine.g_optimiseMethod = optimise;
}

int PlaceEvaluated(int piece, int day, int period) {
    const int score = EvaluatePlacement(piece, day, period);
    return score < 0 ? -1 : PlacePiece(nullptr, piece, day, period, score, 0);
}

// The cells (class, day, period) that hold the piece.
std::vector<std::tuple<int, int, int>> CellsOf(int piece) {
    std::vector<std::tuple<int, int, int>> cells;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GetClassCellPiece(c, d, p) == piece) cells.emplace_back(c, d, p);
    return cells;
}

// The store's check right after a run: the cells a run gave up count as unplaced for it.
std::string ProblemsAfterRun() {
    const CreationCounters kept = g_pieceState.g_creationCounters;
    for (auto& group : g_pieceState.g_creationCounters)
        for (std::size_t w = 0; w < 2; ++w) {
            group[0][w] += group[5][w];
            group[5][w] = 0;
        }
    std::string problems = StoreProblems();
    g_pieceState.g_creationCounters = kept;
    return problems;
}

// One class, one teacher, one room, five days of six periods, and one lesson of `hours` periods
// with its piece.
School OneLessonSchool(int hours, int preference = 0) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}, 1, hours, 0, 0, preference}};
    setup.pieces = {{1, 0, {1}}};
    return BuildSchool(setup);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The generator and the start slots

TEST(AutoCreateTest, GeneratorDrawsTheClassicSequenceFromOneAndFromASeed) {
    for (int value : {41, 18467, 6334, 26500, 19169, 15724}) EXPECT_EQ(EngineRand(), value);
    SeedEngineRand(1);
    EXPECT_EQ(EngineRand(), 41);
    SeedEngineRand(16);
    EXPECT_EQ(EngineRand(), 90);
}

TEST(AutoCreateTest, UnitsStartTwoPeriodsAndTheStepInDaysAfterThePreviousUnit) {
    // Five days and three units: step 5 / 3 = 1. The first start is the generator's first number
    // modulo the 30 slots of the week.
    const struct {
        unsigned seed;
        std::vector<std::tuple<int, int, int>> cells;
    } cases[] = {
        {16, {{1, 1, 1}, {1, 2, 3}, {1, 3, 5}}},  // 90 % 30 = 0: day 1, period 1
        {1, {{1, 2, 6}, {1, 4, 2}, {1, 5, 4}}},   // 41 % 30 = 11: day 2, period 6; past period 6 to the next day
    };
    for (const auto& c : cases) {
        ResetAllState();
        School school = OneLessonSchool(3);
        ZeroLevels();
        SetOrder({school.pieces[0]});
        SetMethods(PLACE_ALL, OPTIMISE_NONE);
        SeedEngineRand(c.seed);
        RecordingHost host;
        EXPECT_EQ(RunAutoCreation(host, 0), 0);
        EXPECT_EQ(CellsOf(school.pieces[0]), c.cells) << "seed " << c.seed;
        EXPECT_EQ(ProblemsAfterRun(), "");
    }
}

TEST(AutoCreateTest, EachRunOfAStartGoesOnWithTheSequenceAndEveryStartRepeatsIt) {
    auto runOnce = [] {
        School school = OneLessonSchool(1);
        ZeroLevels();
        SetOrder({school.pieces[0]});
        SetMethods(PLACE_ALL, OPTIMISE_NONE);
        RecordingHost host;
        RunAutoCreation(host, 0);
        return school.pieces[0];
    };
    const int piece = runOnce();
    const auto first = CellsOf(piece);
    ASSERT_EQ(first.size(), 1u);
    const auto [c, d, p] = first[0];
    RemovePiece(nullptr, piece, d, p, 0);
    RecordingHost host;
    RunAutoCreation(host, 0);
    EXPECT_NE(CellsOf(piece), first);  // 18467 % 30 = 17, not 11

    ResetAllState();
    EXPECT_EQ(CellsOf(runOnce()), first);
}

// ---------------------------------------------------------------------------------------------
// Choosing and writing the slot

TEST(AutoCreateTest, ASlotBelowTheConsideredThresholdIsTakenAtOnceWithAScoreOfZero) {
    // Every slot of the teacher is △; the level of △ decides between taking the start slot at once
    // (clean: written as 0 with no mask) and keeping it as the best slot with its score and mask.
    const struct {
        int level, state, mask;
    } cases[] = {{1, 0, 0}, {3, 3, COND_TEACHER_UNDESIRABLE}};
    for (const auto& c : cases) {
        ResetAllState();
        School school = OneLessonSchool(1);
        ZeroLevels();
        g_rules.g_conditionLevels[2] = c.level;
        ASSERT_EQ(g_rules.g_consideredThreshold, 2);
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 6; ++p) SetOwnSlotAttribute(GRID_TEACHER, 1, d, p, CELL_UNDESIRABLE);
        SetOrder({school.pieces[0]});
        SetMethods(PLACE_ALL, OPTIMISE_NONE);
        RecordingHost host;
        RunAutoCreation(host, 0);
        ASSERT_EQ(CellsOf(school.pieces[0]), (std::vector<std::tuple<int, int, int>>{{1, 2, 6}}));
        EXPECT_EQ(GetClassCellState(1, 2, 6), c.state) << "level " << c.level;
        EXPECT_EQ(GetClassCellFlags(1, 2, 6) & ~COND_CLASS_BALANCE, c.mask) << "level " << c.level;
        EXPECT_EQ(ProblemsAfterRun(), "");
    }
}

TEST(AutoCreateTest, SecondWeekOfTheVariableModeScansOnlyItsDaysAndCountsOnlyItsCells) {
    SchoolSpec setup;
    setup.mode = TT_MODE_VARIABLE;
    setup.days = 10;
    setup.week1Days = 5;
    setup.lessons = {{{1}, {1}, 1, 4}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    ZeroLevels();
    SetOrder({school.pieces[0]});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    const CreationCounters before = g_pieceState.g_creationCounters;
    ASSERT_EQ(Counter(COUNTER_GROUP_NORMAL, 0, 1), 4);
    RecordingHost host;
    RunAutoCreation(host, 1);
    const auto cells = CellsOf(school.pieces[0]);
    ASSERT_EQ(cells.size(), 4u);
    for (const auto& [c, d, p] : cells) EXPECT_TRUE(d >= 6 && d <= 10) << "day " << d;
    EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 0, 1), 0);
    EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 1, 1), 4);
    for (std::size_t g = 0; g < 2; ++g)
        for (std::size_t col = 0; col < 6; ++col)
            EXPECT_EQ(g_pieceState.g_creationCounters[g][col][0], before[g][col][0]) << g << " " << col;
    EXPECT_EQ(ProblemsAfterRun(), "");
}

TEST(AutoCreateTest, APairThatMayComeInEitherOrderGoesInTheCheaperOrderAndSwapsItsKinds) {
    // The first half's teacher is △ in period 1: the normal order (first half in period 1) costs
    // 3, the swapped one nothing. Only pairs from kind 100 may swap.
    const struct {
        int oddKind;
        bool swapped;
    } cases[] = {{151, true}, {51, false}};
    for (const auto& c : cases) {
        ResetAllState();
        SchoolSpec setup;
        setup.days = 1;
        setup.periods = 2;
        setup.teachers = 2;
        setup.lessons = {{{1}, {}}, {{2}, {}}};
        setup.pieces = {{1, 0, {1}, c.oddKind}, {2, 0, {1}, c.oddKind + 1}};
        School school = BuildSchool(setup);
        const int odd = school.pieces[0], even = school.pieces[1];
        ZeroLevels();
        g_rules.g_conditionLevels[2] = 3;
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);

        int first = 0;
        EXPECT_EQ(EvaluateSlot(odd, 1, 1, first), c.swapped ? 0 : 3) << c.oddKind;
        EXPECT_EQ(first, c.swapped ? even : odd);
        EXPECT_EQ(EvaluatePiecePair(odd, 1, 1), 3);

        SetOrder({odd, even});
        SetMethods(PLACE_ALL, OPTIMISE_NONE);
        g_store.g_piecesDirty = 0;
        RecordingHost host;
        RunAutoCreation(host, 0);
        EXPECT_EQ(GetClassCellPiece(1, 1, 1), c.swapped ? even : odd);
        EXPECT_EQ(GetClassCellPiece(1, 1, 2), c.swapped ? odd : even);
        EXPECT_EQ(PieceAt(odd).kind, c.swapped ? c.oddKind + 1 : c.oddKind);
        EXPECT_EQ(PieceAt(even).kind, c.swapped ? c.oddKind : c.oddKind + 1);
        // The kinds are part of the piece file: the swapped order must be saved with the timetable.
        EXPECT_EQ(g_store.g_piecesDirty, c.swapped ? 1 : 0);
        EXPECT_EQ(ProblemsAfterRun(), "");
    }
}

TEST(AutoCreateTest, AHalfWithoutItsPartnerCostsAndPlacesAlone) {
    SchoolSpec setup;
    setup.days = 1;
    setup.periods = 2;
    setup.lessons = {{{1}, {}}};
    setup.pieces = {{1, 0, {1}, 53}};
    School school = BuildSchool(setup);
    ZeroLevels();
    g_rules.g_conditionLevels[2] = 3;
    SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 2, CELL_UNDESIRABLE);
    const int piece = school.pieces[0];
    int first = 0;
    EXPECT_EQ(EvaluateSlot(piece, 1, 1, first), 0);
    EXPECT_EQ(first, piece);
    EXPECT_EQ(EvaluateSlot(piece, 1, 2, first), 3);
    EXPECT_EQ(EvaluatePiecePair(piece, 1, 2), 3);
}

// ---------------------------------------------------------------------------------------------
// Passes, restarts and giving up

TEST(AutoCreateTest, EmptyOrderPlacesNothingAndTheOptimisationStillRuns) {
    for (int optimise : {OPTIMISE_NONE, OPTIMISE_ONCE}) {
        ResetAllState();
        SchoolSpec setup;
        BuildSchool(setup);
        SetMethods(PLACE_ALL, optimise);
        RecordingHost host;
        EXPECT_EQ(RunAutoCreation(host, 0), 0);
        EXPECT_TRUE(host.progress.empty());
        // The exchange pass pumps before each of the 30 cells of the class.
        EXPECT_EQ(host.PumpCount(), optimise == OPTIMISE_NONE ? 0 : 30);
        EXPECT_EQ(host.LabelPreparations(), 1);
        EXPECT_EQ(host.StatusClears(), 1);
        EXPECT_EQ(host.OverviewDraws(), std::vector<int>{0});
    }
}

TEST(AutoCreateTest, APieceWithNothingLeftIsNoChangeSoThePassesEnd) {
    School school = OneLessonSchool(1);
    SetOrder({school.pieces[0]});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    RecordingHost host;
    RunAutoCreation(host, 0);
    // Pass 1 places the piece, pass 2 finds nothing left and ends the passes.
    EXPECT_EQ(host.progress, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(PlaceOnePiece(host, school.pieces[0], true, 0), -1);
    EXPECT_EQ(host.CounterDraws(), 2);
}

TEST(AutoCreateTest, LockedPiecesArePassedOver) {
    School school = OneLessonSchool(1);
    PieceAt(school.pieces[0]).flags |= PIECE_FLAG_LOCKED;
    SetOrder({school.pieces[0]});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    RecordingHost host;
    RunAutoCreation(host, 0);
    EXPECT_TRUE(CellsOf(school.pieces[0]).empty());
    EXPECT_EQ(host.progress.size(), 1u);
    EXPECT_EQ(host.CounterDraws(), 0);
}

namespace {
// One slot (one day of one period); two classes. X (kind 3: teachers 1 and 2, class 1) and K
// (kind 1: teacher 1, class 2) cannot share the slot without a teacher double booking.
struct OneSlotSchool {
    int x = 0, k = 0, bad = 0;
};
OneSlotSchool BuildOneSlotSchool(bool withBadPiece) {
    SchoolSpec setup;
    setup.days = 1;
    setup.periods = 1;
    setup.classes = 2;
    setup.teachers = 2;
    setup.rooms = 0;
    setup.lessons = {{{1, 2}, {}}, {{1}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    if (withBadPiece) setup.pieces.push_back({2, 0, {1}, 3});
    School school = BuildSchool(setup);
    OneSlotSchool s{school.pieces[0], school.pieces[1], withBadPiece ? school.pieces[2] : 0};
    EXPECT_EQ(PieceAt(s.x).kind, PIECE_KIND_TEAM);
    EXPECT_EQ(PieceAt(s.k).kind, PIECE_KIND_SINGLE);
    // A piece of no class of the table: 99 on every pass, which counts as a change.
    if (withBadPiece) PieceAt(s.bad).classIndex = 9;
    ZeroLevels();
    g_rules.g_conditionLevels[0] = 9;
    return s;
}
}  // namespace

TEST(AutoCreateTest, ADisplacementAheadOfTheFirstOrdinaryPieceRestartsThePassesUpToIt) {
    OneSlotSchool s = BuildOneSlotSchool(false);
    ASSERT_EQ(PlaceEvaluated(s.k, 1, 1), 0);
    SetOrder({s.x, s.k});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    RecordingHost host;
    RunAutoCreation(host, 0);
    // X takes K out (restart over position 1), a pass over X alone finds nothing to do, then a
    // closing sweep over every position places K next to X.
    EXPECT_EQ(host.progress, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), s.x);
    EXPECT_EQ(GetClassCellState(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), s.k);
    EXPECT_EQ(GetClassCellState(2, 1, 1), 9);
    EXPECT_EQ(ProblemsAfterRun(), "");
}

TEST(AutoCreateTest, TheTenthPassDisplacesNothing) {
    // Before X's turn in pass `pass`, X is taken out and K put in its way.
    for (int pass : {9, 10}) {
        ResetAllState();
        OneSlotSchool s = BuildOneSlotSchool(true);
        PieceAt(s.k).flags |= PIECE_FLAG_LOCKED;
        SetOrder({s.bad, s.x, s.k});
        SetMethods(PLACE_ALL, OPTIMISE_NONE);
        RecordingHost host;
        host.SetOnPump([&](int pump) {
            if (pump != 3 * (pass - 1) + 2) return;
            ASSERT_EQ(RemovePiece(nullptr, s.x, 1, 1, 0), 0);
            ASSERT_EQ(PlaceEvaluated(s.k, 1, 1), 0);
        });
        RunAutoCreation(host, 0);
        EXPECT_EQ(GetClassCellPiece(1, 1, 1), s.x) << "pass " << pass;
        if (pass == 10) {
            EXPECT_EQ(GetClassCellState(1, 1, 1), 9);
            EXPECT_EQ(GetClassCellPiece(2, 1, 1), s.k);
        } else {
            EXPECT_EQ(GetClassCellState(1, 1, 1), 0);
            EXPECT_EQ(GetClassCellPiece(2, 1, 1), 0);
        }
    }
}

TEST(AutoCreateTest, ClosingSweepsThatKeepRestartingEndOnTheHostsBudget) {
    OneSlotSchool s = BuildOneSlotSchool(false);
    ASSERT_EQ(PlaceEvaluated(s.k, 1, 1), 0);
    SetOrder({s.x, s.k});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    RecordingHost host(HeadlessCreationHost::StopPolicy::AlwaysYes, 3);
    // Before every sweep over all positions X is out again and K in its way, so X displaces K
    // and restarts the passes each time; only the budget ends the run.
    host.onProgress = [&](int position, int count) {
        if (position != 1 || count != 2 || GetClassCellPiece(1, 1, 1) != s.x) return;
        if (GetClassCellPiece(2, 1, 1) == s.k) RemovePiece(nullptr, s.k, 1, 1, 0);
        RemovePiece(nullptr, s.x, 1, 1, 0);
        PlaceEvaluated(s.k, 1, 1);
    };
    RunAutoCreation(host, 0);
    int sweeps = 0;
    for (const auto& step : host.progress) sweeps += step == std::pair<int, int>{1, 2} ? 1 : 0;
    EXPECT_EQ(sweeps, 1 + 3);
    EXPECT_EQ(ProblemsAfterRun(), "");
}

TEST(AutoCreateTest, APieceWithoutASlotGivesUpOneUnitOfCellsButAnOrdinaryPieceDoesNot) {
    SchoolSpec setup;
    setup.days = 1;
    setup.periods = 1;
    setup.teachers = 2;
    setup.lessons = {{{1, 2}, {}}, {{1}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    SetOwnSlotAttribute(GRID_CLASS, 1, 1, 1, CELL_FORBIDDEN);
    SetOrder({school.pieces[0], school.pieces[1]});
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    for (int run = 1; run <= 2; ++run) {
        RecordingHost host;
        RunAutoCreation(host, 0);
        // Given-up cells return to 未定 at the start of every run and of every pass.
        EXPECT_EQ(Counter(COUNTER_GROUP_SPECIAL, 0, 0), 0) << "run " << run;
        EXPECT_EQ(Counter(COUNTER_GROUP_SPECIAL, 5, 0), 1) << "run " << run;
        EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 0, 0), 1) << "run " << run;
        EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 5, 0), 0) << "run " << run;
        EXPECT_EQ(host.progress.size(), 2u);
    }
    RebuildTimetable(nullptr);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// 土曜に１コマ

TEST(AutoCreateTest, SaturdayMethodPlacesOneBlockOnDaySixAndCountsEveryOtherPieceAsAChange) {
    SchoolSpec setup;
    setup.days = 6;
    setup.teachers = 2;
    setup.lessons = {{{1}, {1}, 1, 2, 0, 0, SLOT_PREF_ONE_ON_SATURDAY}, {{2}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    const int saturday = school.pieces[0], other = school.pieces[1];
    ZeroLevels();
    SetOrder({saturday, other});
    SetMethods(PLACE_SATURDAY, OPTIMISE_NONE);
    g_engine.g_nextStartPeriod = 4;
    RecordingHost host;
    RunAutoCreation(host, 0);
    // The run scans from period 1; one block only, so a unit is left; the other piece reports 99
    // on every pass, so all ten passes run.
    EXPECT_EQ(CellsOf(saturday), (std::vector<std::tuple<int, int, int>>{{1, 6, 1}}));
    EXPECT_TRUE(CellsOf(other).empty());
    EXPECT_EQ(host.progress.size(), 20u);
    EXPECT_EQ(PlaceSaturdayPiece(host, saturday, true), 99);  // already on day 6
    EXPECT_EQ(PlaceSaturdayPiece(host, other, true), 99);     // not 土曜に１コマ

    RemovePiece(nullptr, saturday, 6, 1, 0);
    g_engine.g_nextStartPeriod = 4;
    EXPECT_EQ(PlaceSaturdayPiece(host, saturday, true), 0);
    EXPECT_EQ(CellsOf(saturday), (std::vector<std::tuple<int, int, int>>{{1, 6, 4}}));
    EXPECT_EQ(g_engine.g_nextStartPeriod, 4);
    EXPECT_EQ(ProblemsAfterRun(), "");
}

// ---------------------------------------------------------------------------------------------
// Stopping

TEST(AutoCreateTest, AStopConfirmedAtTheFirstPieceLeavesTheGridsAndSkipsTheOptimisation) {
    School school = OneLessonSchool(2);
    SetOrder({school.pieces[0]});
    SetMethods(PLACE_ALL, OPTIMISE_ONCE);
    const ZeroedVector<int> grid = g_grid.g_classGrid;
    g_engine.g_stopRequest = 1;
    RecordingHost host;
    EXPECT_EQ(RunAutoCreation(host, 0), 0);
    ASSERT_EQ(host.Questions().size(), 1u);
    EXPECT_EQ(host.Questions()[0].text, "自動作成を中止しますか。");
    EXPECT_EQ(host.Questions()[0].caption, "自動作成");
    EXPECT_EQ(g_grid.g_classGrid, grid);
    EXPECT_EQ(host.PumpCount(), 1);  // no exchange pass
    EXPECT_EQ(host.StatusClears(), 1);
    EXPECT_EQ(host.OverviewDraws(), std::vector<int>{0});
}

TEST(AutoCreateTest, AStopAnsweredNoGoesOnWithTheSamePieceAndALaterYesEndsTheRun) {
    SchoolSpec setup;
    setup.teachers = 3;
    setup.lessons = {{{1}, {}}, {{2}, {}}, {{3}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1}}};
    School school = BuildSchool(setup);
    SetOrder(school.pieces);
    SetMethods(PLACE_ALL, OPTIMISE_ONCE);
    RecordingHost host(HeadlessCreationHost::StopPolicy::Script);
    host.SetStopAnswers({false, true});
    host.SetOnPump([](int pump) {
        if (pump == 1 || pump == 3) g_engine.g_stopRequest = 1;
    });
    RunAutoCreation(host, 0);
    EXPECT_EQ(host.Questions().size(), 2u);
    EXPECT_EQ(CellsOf(school.pieces[0]).size(), 1u);
    EXPECT_EQ(CellsOf(school.pieces[1]).size(), 1u);
    EXPECT_TRUE(CellsOf(school.pieces[2]).empty());
    EXPECT_EQ(host.PumpCount(), 3);
    EXPECT_EQ(ProblemsAfterRun(), "");
}

TEST(AutoCreateTest, AStopConfirmedInsideTheOptimisationEndsIt) {
    School school = OneLessonSchool(2);
    SetOrder({school.pieces[0]});
    SetMethods(PLACE_ALL, OPTIMISE_REPEAT);
    RecordingHost host;
    // Pumps 1 and 2 belong to the placement passes; pump 3 is the first cell of the exchange pass.
    host.SetOnPump([](int pump) {
        if (pump == 3) g_engine.g_stopRequest = 1;
    });
    RunAutoCreation(host, 0);
    ASSERT_EQ(host.Questions().size(), 1u);
    EXPECT_EQ(host.Questions()[0].text, "差替を中止しますか。");
    EXPECT_EQ(host.PumpCount(), 3);
    EXPECT_EQ(host.OverviewDraws(), std::vector<int>{0});
}

// ---------------------------------------------------------------------------------------------
// A school of some size

namespace {
// Six classes in two grades, teachers shared across them, two-period blocks, team teaching and a
// piece shared by two classes.
School BuildMixedSchool() {
    SchoolSpec setup;
    setup.classes = 6;
    setup.classesPerGrade = 3;
    setup.teachers = 8;
    setup.rooms = 4;
    setup.lessons = {
        {{1}, {}, 1, 4},        {{2}, {}, 1, 4},       {{3}, {1}, 2, 2},    {{4}, {}, 1, 3},
        {{5, 6}, {2, 3}, 1, 2}, {{7}, {}, 1, 3},       {{8}, {4}, 2, 2},    {{1}, {}, 1, 2},
        {{2}, {}, 1, 2},        {{3}, {}, 1, 1},       {{4}, {}, 1, 2},
    };
    for (int c = 1; c <= 6; ++c)
        for (int lesson : {c <= 3 ? 1 : 8, c <= 3 ? 2 : 9, 4, 6}) setup.pieces.push_back({lesson, 0, {c}});
    setup.pieces.push_back({3, 0, {1}});
    setup.pieces.push_back({7, 0, {4}});
    setup.pieces.push_back({5, 0, {2, 3}});
    setup.pieces.push_back({10, 0, {5}});
    setup.pieces.push_back({11, 0, {6}});
    School school = BuildSchool(setup);
    BuildPieceOrder();
    return school;
}
}  // namespace

TEST(AutoCreateTest, TheScreensSequenceLeavesAConsistentStoreAndRepeatsWithTheSameSeed) {
    auto run = [](int optimise) {
        ResetAllState();
        BuildMixedSchool();
        SetMethods(PLACE_ALL, optimise);
        SeedEngineRand(5);
        HeadlessCreationHost host;
        ReevaluateTimetable(nullptr);
        RunAutoCreation(host, 0);
        EXPECT_EQ(ProblemsAfterRun(), "");
        RebuildTimetable(nullptr);
        EXPECT_EQ(StoreProblems(), "");
        return std::make_pair(g_grid.g_classGrid, g_grid.g_classCellState);
    };
    for (int optimise : {OPTIMISE_NONE, OPTIMISE_ONCE, OPTIMISE_REPEAT}) {
        const auto first = run(optimise);
        EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 0, 0) + Counter(COUNTER_GROUP_SPECIAL, 0, 0), 0) << optimise;
        EXPECT_EQ(run(optimise), first) << optimise;
    }
}

TEST(AutoCreateTest, AStopTheHostRequestsEndsTheRunConsistentlyAndADeclinedOneChangesNothing) {
    // The host stands for the user pressing 中止 at a pump (0: never) and answering the question.
    struct Run {
        ZeroedVector<int> classGrid;
        int pumps = 0;
        std::size_t questions = 0;
        std::string question;
        int unplaced = 0;
        bool requestLeft = false;
    };
    auto run = [](int stopAt, bool yes) {
        ResetAllState();
        BuildMixedSchool();
        SetMethods(PLACE_ALL, OPTIMISE_ONCE);
        SeedEngineRand(5);
        ReevaluateTimetable(nullptr);
        RecordingHost host(HeadlessCreationHost::StopPolicy::Script);
        host.SetStopAnswers({yes});
        host.SetOnPump([&host, stopAt](int pump) {
            if (pump == stopAt) host.RequestStop();
        });
        RunAutoCreation(host, 0);
        EXPECT_EQ(ProblemsAfterRun(), "") << "stop at " << stopAt;
        EXPECT_EQ(g_engine.g_stopRequest, 0) << "the engine's own request is left alone";
        return Run{g_grid.g_classGrid, host.PumpCount(), host.Questions().size(),
                   host.Questions().empty() ? "" : host.Questions()[0].text, Counter(COUNTER_GROUP_NORMAL, 0, 0) + Counter(COUNTER_GROUP_SPECIAL, 0, 0), host.StopRequested()};
    };
    const Run whole = run(0, true);
    ASSERT_EQ(whole.questions, 0u);
    ASSERT_EQ(whole.unplaced, 0);
    // Pump 10 comes while pieces are placed, the last pumps in the exchange pass.
    const struct {
        int stopAt;
        const char* question;
    } cases[] = {{10, "自動作成を中止しますか。"}, {whole.pumps - 3, "差替を中止しますか。"}};
    for (const auto& [stopAt, question] : cases) {
        SCOPED_TRACE(stopAt);
        const Run stopped = run(stopAt, true);
        EXPECT_EQ(stopped.questions, 1u);
        EXPECT_EQ(stopped.question, question);
        EXPECT_EQ(stopped.pumps, stopAt) << "nothing runs after the stop";
        EXPECT_TRUE(stopped.requestLeft);
        if (stopAt == 10) {
            EXPECT_GT(stopped.unplaced, 0) << "pieces are left unplaced";
        }

        const Run declined = run(stopAt, false);
        EXPECT_EQ(declined.questions, 1u);
        EXPECT_FALSE(declined.requestLeft);
        EXPECT_EQ(declined.pumps, whole.pumps);
        EXPECT_EQ(declined.classGrid, whole.classGrid) << "a declined stop changes nothing of the run";
    }
}

TEST(AutoCreateTest, ARunAllocatesNothing) {
    BuildMixedSchool();
    SetMethods(PLACE_ALL, OPTIMISE_NONE);
    SilentHost host;
    StartCountingAllocations();
    RunAutoCreation(host, 0);
    EXPECT_EQ(StopCountingAllocations(), 0);
    EXPECT_EQ(Counter(COUNTER_GROUP_NORMAL, 0, 0) + Counter(COUNTER_GROUP_SPECIAL, 0, 0), 0);
}

TEST(AutoCreateTest, RepeatedOptimisationEndsOnTheHostsBudgetWhenEveryRoundImproves) {
    // A stands on its teacher's △ (absolute), with a clean period next to it: every exchange pass
    // moves it there. B stands where its teacher is × at every slot: an absolute violation that
    // nothing removes. Put back before every round, A keeps every round improving, and only the
    // budget ends the repeated rounds.
    for (bool putBack : {false, true}) {
        ResetAllState();
        SchoolSpec setup;
        setup.days = 1;
        setup.periods = 2;
        setup.classes = 2;
        setup.teachers = 2;
        setup.lessons = {{{1}, {}}, {{2}, {}}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
        School school = BuildSchool(setup);
        const int a = school.pieces[0], b = school.pieces[1];
        ZeroLevels();
        g_rules.g_conditionLevels[1] = 6;
        g_rules.g_conditionLevels[2] = 6;
        SetOwnSlotAttribute(GRID_TEACHER, 1, 1, 1, CELL_UNDESIRABLE);
        for (int p : {1, 2}) SetOwnSlotAttribute(GRID_TEACHER, 2, 1, p, CELL_FORBIDDEN);
        ASSERT_EQ(PlaceEvaluated(a, 1, 1), 0);
        ASSERT_EQ(PlaceEvaluated(b, 1, 1), 0);
        SetMethods(PLACE_NONE, OPTIMISE_REPEAT);
        RecordingHost host(HeadlessCreationHost::StopPolicy::AlwaysYes, 3);
        if (putBack)
            host.SetOnPump([&](int) {
                if (GetClassCellPiece(1, 1, 2) != a) return;
                RemovePiece(nullptr, a, 1, 2, 0);
                PlaceEvaluated(a, 1, 1);
            });
        RunAutoCreation(host, 0);
        // One overview between rounds and one at the end: without the put-back the second round
        // improves nothing; with it the third (the budget) is the last.
        EXPECT_EQ(host.OverviewDraws().size(), putBack ? 3u : 2u);
        EXPECT_EQ(GetClassCellPiece(2, 1, 1), b);
    }
}
