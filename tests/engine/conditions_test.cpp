/*
 * The tests build a small school in global tables, place pieces or write cells directly, and
 * compare the resulting scores, violation masks and reason texts with worked values. An evaluation
 * returns -1 where a piece cannot go, 0 where nothing is broken, and otherwise the largest level
 * among the broken conditions. It also leaves a mask in a global, and storing a piece copies that
 * mask into the cell, so the mask must be set before the store. Reason texts and cell scores later
 * start from such a mask. Because tables, levels and options are shared, loops that need a clean
 * school call ResetAllState before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/condition_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_fixing.h"
#include "engine/conditions.h"
#include "engine/exchange.h"
#include "engine/placement.h"
#include "tests/engine/allocation_counter.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {
// Returns a reference, so a test changes a level by assigning to the call. A level is both the
// score of its condition and, against the considered threshold, the switch that decides whether
// some rules are tested.
int& Level(int entry) { return g_rules.g_conditionLevels[std::size_t(entry)]; }
// Reads the mask of the latest evaluation, so it has to be called before another evaluation
// overwrites it. After a result of -1 the tests do not look at it.
int Flags() { return g_conditions.g_violationFlags; }

// Evaluates and places a piece as the drivers do; fails the test when it cannot go there.
void PlaceAt(int piece, int day, int period) {
    // The order matters: the evaluation supplies the score that becomes the cell's state and
    // leaves the mask that becomes the cell's flags. Placing without it would store whatever mask
    // an earlier call left behind.
    const int score = EvaluatePlacement(piece, day, period);
    // A failed ASSERT returns from this helper alone, so the calling test continues; the message
    // names the piece and slot to make later failures traceable.
    ASSERT_GE(score, 0) << "piece " << piece << " at " << day << "/" << period;
    ASSERT_EQ(PlacePiece(nullptr, piece, day, period, score, 0), 0);
}

// The options counted by the teacher's day rules, all off unless a test turns one on.
void OptionsOff() {
    g_rules.g_optionMeetingsInLimits() = 0;
    g_rules.g_optionBreakEndsRun() = 0;
    g_rules.g_optionHomeroomSlots() = 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ComputeViolations

TEST(ConditionsTest, BlocksAcrossTheLunchBreakAndPeriodsTwoAndThree) {
    SchoolSpec setup;
    // A lesson lists its teachers, its rooms, the block length and the weekly hours, followed by
    // optional subject, area and slot preference. A piece gives a lesson number, a special subject
    // number and its classes, with 0 for the number not used.
    setup.lessons = {{{1}, {1}, 2, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    // With a block of two, the start period decides the case: 4 covers 4-5 and spans lunch for 5,
    // 2 covers 2-3 for 2, and 1 or 5 crosses neither boundary. A start at 6 would need a seventh
    // period, hence -1. Both boundaries share one bit and differ in score only.
    struct Case {
        int period, score, flags;
    } cases[] = {{4, 5, COND_DOUBLE_ACROSS_BREAK}, {2, 2, COND_DOUBLE_ACROSS_BREAK}, {1, 0, 0}, {5, 0, 0}, {6, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeViolations(piece, 1, c.period, PLACED_MODE_NEW, 0), c.score) << "period " << c.period;
        if (c.score >= 0) {
            EXPECT_EQ(Flags(), c.flags) << "period " << c.period;
        }
    }
    // The periods-2/3 rule is tested only from the considered threshold on.
    Level(LEVEL_PERIODS_2_3) = 1;
    // Level 1 is below the considered threshold of 2, so neither the score nor the bit appears for
    // a block at periods 2-3.
    EXPECT_EQ(ComputeViolations(piece, 1, 2, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags(), 0);
    // A negative lunch-break level still marks the bit, with no score.
    Level(LEVEL_LUNCH_BREAK) = -3;
    EXPECT_EQ(ComputeViolations(piece, 1, 4, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags(), COND_DOUBLE_ACROSS_BREAK);
}

// The two lessons share teacher 1 and room 1 but sit in different classes. The second piece can
// therefore occupy the teacher or the room at a slot without filling the class cell that the first
// piece needs.
TEST(ConditionsTest, SlotStatesOfTeachersRoomsAndClasses) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {1}}, {{1}, {1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers. The piece number
        // arrives as an argument because the school is rebuilt for each case, after this table has
        // been initialised.
        void (*setUp)(int other);
        int score, flags;
    } cases[] = {
        {"teacher ×", [](int) { SetTeacherCellState(1, 1, 1, CELL_FORBIDDEN); }, 6, COND_TEACHER_FORBIDDEN},
        {"teacher × of the school", [](int) { SetTeacherCellState(1, 1, 1, -11); }, 6, COND_TEACHER_FORBIDDEN},
        {"teacher's meeting", [](int) { SetTeacherCellState(1, 1, 1, 3); }, 6, COND_TEACHER_FORBIDDEN},
        {"teacher △", [](int) { SetTeacherCellState(1, 1, 1, CELL_UNDESIRABLE); }, 3, COND_TEACHER_UNDESIRABLE},
        {"teacher busy", [](int other) { SetTeacherCell(1, 1, 1, other, 1); }, 9, COND_TEACHER_DOUBLE},
        {"room ×", [](int) { SetRoomCellState(1, 1, 1, CELL_FORBIDDEN); }, 6, COND_ROOM_FORBIDDEN},
        {"room full", [](int other) { AddRoomCellPiece(1, 1, 1, other); }, 6, COND_ROOM_CAPACITY},
        {"class ×", [](int) { SetClassCellState(1, 1, 1, CELL_FORBIDDEN); }, -1, 0},
        {"class Ｈ．Ｒ．", [](int) { SetClassCellState(1, 1, 1, -22); }, -1, 0},
        {"class unusable", [](int) { SetClassCellState(1, 1, 1, CELL_UNUSABLE); }, -1, 0},
        {"class △ does not block", [](int) { SetClassCellState(1, 1, 1, CELL_UNDESIRABLE); }, 0, 0},
    };
    // Teacher and room states give a score and a bit, so such a slot remains possible at a price.
    // Forbidden, homeroom and unusable class cells give -1 and rule the slot out, while an
    // undesirable class cell costs nothing.
    for (const auto& c : cases) {
        // Without the reset, a state written by the previous case would remain and add its own
        // violation to this one.
        ResetAllState();
        School school = BuildSchool(setup);
        c.setUp(school.pieces[1]);
        const int score = ComputeViolations(school.pieces[0], 1, 1, PLACED_MODE_NEW, 0);
        EXPECT_EQ(score, c.score) << c.name;
        // A refused slot has no meaningful mask, so the bits are compared for placeable slots
        // alone.
        if (score >= 0) {
            EXPECT_EQ(Flags(), c.flags) << c.name;
        }
    }
}

TEST(ConditionsTest, UnusableClassCellsBlockUnlessAllowed) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {1}, 2, 2}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    // The block starts at period 5 and the blocked cell is its second one, period 6, so the result
    // depends on checking the whole block and not just its first cell.
    SetClassCellState(1, 2, 6, CELL_UNUSABLE);
    EXPECT_EQ(ComputeViolations(school.pieces[0], 2, 5, PLACED_MODE_NEW, 0), -1);
    // The last argument lifts the refusal for an unusable cell. It does not lift it for a
    // forbidden one, as the same call below returns -1 again once the state has changed.
    EXPECT_EQ(ComputeViolations(school.pieces[0], 2, 5, PLACED_MODE_NEW, 1), 0);
    SetClassCellState(1, 2, 6, CELL_FORBIDDEN);
    EXPECT_EQ(ComputeViolations(school.pieces[0], 2, 5, PLACED_MODE_NEW, 1), -1);
    // A piece or a slot outside the tables cannot go anywhere.
    EXPECT_EQ(ComputeViolations(0, 1, 1, PLACED_MODE_NEW, 0), -1);
    EXPECT_EQ(ComputeViolations(school.pieces[0], 6, 1, PLACED_MODE_NEW, 0), -1);
    EXPECT_EQ(ComputeViolations(school.pieces[0], 1, 0, PLACED_MODE_NEW, 0), -1);
}

TEST(ConditionsTest, ReevaluationCountsThePieceItselfInTeacherAndRoom) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {1}}, {{1}, {1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    School school = BuildSchool(setup);
    const int mine = school.pieces[0], other = school.pieces[1];
    // The piece still counted in its teacher and room cells, its class cell empty.
    AddTeacherCellPiece(1, 1, 1, mine);
    // Placed mode has to discount the piece from the counts that already include it. Otherwise a
    // piece standing alone in its slot would collide with itself in both the teacher and the room.
    AddRoomCellPiece(1, 1, 1, mine);
    EXPECT_EQ(ComputeViolations(mine, 1, 1, PLACED_MODE_PLACED, 0), 0);
    EXPECT_EQ(Flags(), 0);
    // Another piece of the teacher and the room in the slot: the cells show the other piece.
    AddTeacherCellPiece(1, 1, 1, other);
    // Writing the grid and the count directly sets up a room cell that shows the other piece while
    // two are counted. Discounting the evaluated piece then leaves one, which already fills a room
    // that takes one lesson.
    g_grid.g_roomGrid[std::size_t(SlotIndex(1, 1, 1))] = other;
    g_grid.g_roomCellCount[std::size_t(SlotIndex(1, 1, 1))] = 2;
    // Two conditions are broken, level 9 for the teacher and 6 for the room. The score is the
    // larger one and not their sum of 15, while the mask keeps both bits.
    EXPECT_EQ(ComputeViolations(mine, 1, 1, PLACED_MODE_PLACED, 0), 9);
    EXPECT_EQ(Flags(), COND_TEACHER_DOUBLE | COND_ROOM_CAPACITY);
}

TEST(ConditionsTest, SameTeacherInTheClassIsTestedOnlyFromTheConsideredThreshold) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}}, {{1}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    PlaceAt(school.pieces[0], 1, 1);
    // The default level is 1, below the considered threshold of 2, so the rule is skipped although
    // teacher 1 already teaches this class at period 1. Raising the level to 3 turns the rule on
    // and makes 3 the score.
    EXPECT_EQ(ComputeViolations(school.pieces[1], 1, 3, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags(), 0);
    Level(LEVEL_SAME_TEACHER_CLASS) = 3;
    EXPECT_EQ(ComputeViolations(school.pieces[1], 1, 3, PLACED_MODE_NEW, 0), 3);
    EXPECT_EQ(Flags(), COND_SAME_TEACHER_CLASS_DAY);
    // Another day is clean.
    EXPECT_EQ(ComputeViolations(school.pieces[1], 2, 3, PLACED_MODE_NEW, 0), 0);
}

TEST(ConditionsTest, TeacherGroupTakesAsManyPiecesAsItsLimitAndSkipsTheDayRules) {
    SchoolSpec setup;
    setup.classes = 5;
    for (int i = 1; i <= 5; ++i) {
        setup.lessons.push_back({{1}, {}});
        setup.pieces.push_back({i, 0, {i}});
    }
    School school = BuildSchool(setup);
    TeacherRec& group = TeacherAt(1);
    // The code decides how the teacher is treated: with this one, the consecutive limit is read as
    // the number of pieces allowed in one slot. The daily limit of 1 and the part-time flag are
    // set so that the day rules would show if they were applied.
    SetField(group.code, "TGP0000001");
    group.consecutiveLimit = 3;
    group.periodsPerDay = 1;
    group.flags = TEACHER_FLAG_PART_TIME;
    PlaceAt(school.pieces[4], 1, 3);  // a gap before period 3 and already its periods per day
    // The pieces find 0, 1 and 2 others in the slot and fit under the limit of 3. Each is placed
    // before the next is evaluated, so the fourth finds 3 and gets the double-booking score of 9.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ComputeViolations(school.pieces[std::size_t(i)], 1, 1, PLACED_MODE_NEW, 0), 0) << i;
        EXPECT_EQ(Flags(), 0) << i;
        PlaceAt(school.pieces[std::size_t(i)], 1, 1);
    }
    EXPECT_EQ(ComputeViolations(school.pieces[3], 1, 1, PLACED_MODE_NEW, 0), 9);
    EXPECT_EQ(Flags(), COND_TEACHER_DOUBLE);
    // The same teacher as an ordinary one breaks its day rules.
    SetField(group.code, Code('T', 1));
    // Changing the code alone brings the day rules back. Day 1 already holds periods 1 and 3
    // against a daily limit of 1, and period 5 leaves period 4 empty, so both bits appear.
    ComputeViolations(school.pieces[3], 1, 5, PLACED_MODE_NEW, 0);
    // The mask is narrowed to the two bits under test, because other conditions may be broken in
    // the same slot.
    EXPECT_EQ(Flags() & (COND_TEACHER_DAILY | COND_PARTTIME_GAP), COND_TEACHER_DAILY | COND_PARTTIME_GAP);
}

TEST(ConditionsTest, NoTeacherAndNoRoomCodesAreNotTested) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.teachers = 2;
    setup.rooms = 2;
    setup.lessons = {{{1}, {1}}, {{1}, {1}}, {{2}, {2}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    School school = BuildSchool(setup);
    // Both lessons use teacher 1 and room 1, so the second piece would normally score for double
    // booking at the shared slot. With these two codes the teacher and the room are left out of
    // the test.
    SetField(TeacherAt(1).code, "T999900001");
    SetField(RoomAt(1).code, "R999800001");
    PlaceAt(school.pieces[0], 1, 1);
    EXPECT_EQ(ComputeViolations(school.pieces[1], 1, 1, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags(), 0);
}

TEST(ConditionsTest, RoomCapacityCountsEveryRowOfThePieceAndThePiecesOfTheGrade) {
    SchoolSpec setup;
    setup.classes = 4;
    setup.classesPerGrade = 3;  // classes 1 to 3 in grade 1, class 4 in grade 2
    setup.teachers = 5;
    // The first lesson has two teachers and names room 1 once for each, which makes one piece
    // bring two room rows. The other lessons name the room once.
    setup.lessons = {{{1, 2}, {1, 1}}, {{3}, {1}}, {{4}, {1}}, {{5}, {1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1, 2}}, {3, 0, {3}}, {4, 0, {4}}};
    School school = BuildSchool(setup);
    const int twice = school.pieces[0], shared = school.pieces[1], third = school.pieces[2], otherGrade = school.pieces[3];
    // A room named twice by one piece holds two of its lessons.
    EXPECT_EQ(ComputeViolations(twice, 1, 1, PLACED_MODE_NEW, 0), 6);
    EXPECT_EQ(Flags(), COND_ROOM_CAPACITY);
    RoomAt(1).simultaneousLessons = 2;
    EXPECT_EQ(ComputeViolations(twice, 1, 1, PLACED_MODE_NEW, 0), 6);  // both rows are of one grade
    // This field limits the lessons of one grade that share a slot, not the number of different
    // grades. Two rows of grade 1 exceed a limit of 1 and fit a limit of 2.
    RoomAt(1).simultaneousGrades = 2;
    EXPECT_EQ(ComputeViolations(twice, 1, 1, PLACED_MODE_NEW, 0), 0);

    // Three lessons at once, but one grade at a time.
    RoomAt(1).simultaneousLessons = 3;
    RoomAt(1).simultaneousGrades = 1;
    PlaceAt(shared, 1, 2);
    EXPECT_EQ(CountRoomPiecesOfGrade(1, 1, 1, 2, third, PLACED_MODE_NEW), 1);  // shared by two classes, counted once
    // The shared piece already counts 1 for grade 1, and this piece would make it 2 against a
    // limit of 1. The total of 2 is still below the three lessons allowed, so it is the grade
    // limit that fails.
    EXPECT_EQ(ComputeViolations(third, 1, 2, PLACED_MODE_NEW, 0), 6);
    EXPECT_EQ(Flags(), COND_ROOM_CAPACITY);
    // Class 4 belongs to grade 2, which has nothing in the room yet. Its own count is 1 and the
    // total is 2, so both limits hold.
    EXPECT_EQ(ComputeViolations(otherGrade, 1, 2, PLACED_MODE_NEW, 0), 0);
    // Re-evaluating: the given class counts with the given piece instead of its cell.
    EXPECT_EQ(CountRoomPiecesOfGrade(1, 3, 1, 2, third, PLACED_MODE_PLACED), 2);
    EXPECT_EQ(CountRoomPiecesOfGrade(1, 4, 1, 2, otherGrade, PLACED_MODE_PLACED), 1);
}

TEST(ConditionsTest, AbsolutePreferenceAtTheFirstPeriod) {
    SchoolSpec setup;
    // The preference is a code with SLOT_PREF_ABSOLUTE added on top, and that addition lifts the
    // result from the considered threshold to the absolute one.
    setup.lessons = {{{1}, {1}, 1, 1, 0, 0, SLOT_PREF_NOT_FIRST_PERIOD + SLOT_PREF_ABSOLUTE}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    EXPECT_GE(ComputeViolations(school.pieces[0], 1, 1, PLACED_MODE_NEW, 0), g_rules.g_absoluteThreshold);
    EXPECT_EQ(Flags(), COND_SUBJECT_ATTRIBUTE);
    EXPECT_EQ(ComputeViolations(school.pieces[0], 1, 2, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags() & COND_SUBJECT_ATTRIBUTE, 0);
}

TEST(ConditionsTest, SlotPreferences) {
    // Morning ends with period 4. The before-lunch rules look at the period where the block ends,
    // so a block of two starting at 3 counts as standing before lunch. The one-on-Saturday rule
    // accepts the last day of each week, day 11 included, whereas the no-Saturday rule objects to
    // day 6 and not to day 11.
    struct Case {
        int mode, preference, day, period, block;
        bool broken;
    } cases[] = {
        {TT_MODE_WEEKLY, SLOT_PREF_MORNING, 1, 4, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_MORNING, 1, 5, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_AFTERNOON, 1, 4, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_AFTERNOON, 1, 5, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_FIRST_PERIOD, 1, 1, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_FIRST_PERIOD, 1, 2, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_FIRST_PERIOD, 1, 1, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_FIRST_PERIOD, 1, 2, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_BEFORE_LUNCH, 1, 3, 2, false},  // ends at period 4
        {TT_MODE_WEEKLY, SLOT_PREF_BEFORE_LUNCH, 1, 4, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_BEFORE_LUNCH, 1, 3, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_BEFORE_LUNCH, 1, 3, 2, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_BEFORE_LUNCH, 1, 2, 2, false},
        {TT_MODE_WEEKLY, SLOT_PREF_AFTER_LUNCH, 1, 5, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_AFTER_LUNCH, 1, 4, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_AFTER_LUNCH, 1, 5, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NOT_AFTER_LUNCH, 1, 6, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_ONE_ON_SATURDAY, 6, 1, 1, false},
        {TT_MODE_WEEKLY, SLOT_PREF_ONE_ON_SATURDAY, 3, 1, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NO_SATURDAY, 6, 1, 1, true},
        {TT_MODE_WEEKLY, SLOT_PREF_NO_SATURDAY, 5, 1, 1, false},
        // The variable mode creates week 1 (days 1 to 6) and week 2 (days 7 to 11) apart.
        {TT_MODE_VARIABLE, SLOT_PREF_ONE_ON_SATURDAY, 6, 1, 1, false},
        {TT_MODE_VARIABLE, SLOT_PREF_ONE_ON_SATURDAY, 11, 1, 1, false},
        {TT_MODE_VARIABLE, SLOT_PREF_ONE_ON_SATURDAY, 10, 1, 1, true},
        {TT_MODE_VARIABLE, SLOT_PREF_NO_SATURDAY, 6, 1, 1, true},
        {TT_MODE_VARIABLE, SLOT_PREF_NO_SATURDAY, 11, 1, 1, false},
        // The fixed mode creates the first week only.
        {TT_MODE_FIXED, SLOT_PREF_ONE_ON_SATURDAY, 6, 1, 1, false},
        {TT_MODE_FIXED, SLOT_PREF_ONE_ON_SATURDAY, 5, 1, 1, true},
    };
    for (const auto& c : cases) {
        // Each case runs with and without the absolute addition, which must change the size of a
        // violation but never whether there is one.
        for (int absolute : {0, SLOT_PREF_ABSOLUTE}) {
            ResetAllState();
            SchoolSpec setup;
            setup.mode = c.mode;
            // The weekly mode gets six days so that day 6 exists. The other modes get eleven, of
            // which the first six form week 1.
            setup.days = c.mode == TT_MODE_WEEKLY ? 6 : 11;
            setup.week1Days = 6;
            setup.lessons = {{{1}, {1}, c.block, c.block, 0, 0, c.preference + absolute}};
            setup.pieces = {{1, 0, {1}}};
            School school = BuildSchool(setup);
            // An unbroken preference gives 0 whatever its strength; a broken one gives exactly one
            // of the two thresholds.
            const int expected = !c.broken ? 0 : absolute ? g_rules.g_absoluteThreshold : g_rules.g_consideredThreshold;
            EXPECT_EQ(CheckSubjectAttribute(school.pieces[0], c.day, c.period, c.block), expected)
                << "mode " << c.mode << " preference " << c.preference + absolute << " day " << c.day << " period "
                << c.period << " block " << c.block;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The teacher's day, the class's day and the week

TEST(ConditionsTest, TeacherDayRules) {
    // The limits set below are three periods a day and two in a row. Periods 1, 2 and 3 therefore
    // break the run limit but not the daily one, and adding period 6 makes four and breaks both.
    // With the break option, 3-4 and 5 are separate runs, so the last one has length 1.
    struct Case {
        const char* name;
        std::vector<int> busy;        // periods with a piece of the teacher
        std::vector<int> meetings;    // periods with a meeting (state 2)
        std::vector<int> homeroom;    // periods with a Ｈ．Ｒ．slot (state -20)
        int period, block, placedMode;
        int meetingsOption, breakOption, homeroomOption, partTime;
        int daily, consecutive, gap;
    } cases[] = {
        {"run of three", {1, 2}, {}, {}, 3, 1, 1, 0, 0, 0, 0, 0, 1, 0},
        {"four in the day", {1, 2, 6}, {}, {}, 3, 1, 1, 0, 0, 0, 0, 1, 1, 0},
        {"the lunch break ends the run", {3, 4}, {}, {}, 5, 1, 1, 0, 1, 0, 0, 0, 0, 0},
        {"without the break option", {3, 4}, {}, {}, 5, 1, 1, 0, 0, 0, 0, 0, 1, 0},
        {"meetings count", {}, {1, 2}, {}, 3, 1, 1, 1, 0, 0, 0, 0, 1, 0},
        {"meetings do not count", {}, {1, 2}, {}, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {"homeroom slots count", {}, {}, {1, 2}, 3, 1, 1, 0, 0, 1, 0, 0, 1, 0},
        {"a block of two", {1}, {}, {}, 2, 2, 1, 0, 0, 0, 0, 0, 1, 0},
        {"part-time gap", {1}, {}, {}, 3, 1, 1, 0, 0, 0, 1, 0, 0, 1},
        {"part-time without gap", {1}, {}, {}, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0},
        {"part-time gap of a full-time teacher", {1}, {}, {}, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        // Re-evaluation looks no further than the block: what follows it does not count.
        {"re-evaluation stops at the block", {1, 2, 6}, {}, {}, 3, 1, 2, 0, 0, 0, 0, 0, 1, 0},
        {"a gap after the block", {5}, {}, {}, 2, 1, 1, 0, 0, 0, 1, 0, 0, 1},
        {"re-evaluation ignores a gap after the block", {5}, {}, {}, 2, 1, 2, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SchoolSpec setup;
        setup.lessons = {{{1}, {}}};
        setup.pieces = {{1, 0, {1}}};
        School school = BuildSchool(setup);
        TeacherRec& t = TeacherAt(1);
        t.periodsPerDay = 3;
        t.consecutiveLimit = 2;
        t.flags = c.partTime ? TEACHER_FLAG_PART_TIME : 0;
        g_rules.g_optionMeetingsInLimits() = c.meetingsOption;
        g_rules.g_optionBreakEndsRun() = c.breakOption;
        g_rules.g_optionHomeroomSlots() = c.homeroomOption;
        // The rules look at the teacher's cells, so the same piece number can fill several periods
        // without being placed in a class.
        for (int p : c.busy) SetTeacherCell(1, 1, p, school.pieces[0], 1);
        for (int p : c.meetings) SetTeacherCellState(1, 1, p, 2);
        for (int p : c.homeroom) SetTeacherCellState(1, 1, p, SLOT_HR);
        // The outputs start at -1, a value no case expects, so a result that was not written
        // cannot pass for a correct 0.
        int daily = -1, consecutive = -1, gap = -1;
        CheckTeacherDayRules(1, 1, c.period, c.block, c.placedMode, daily, consecutive, gap);
        EXPECT_EQ(daily, c.daily) << c.name;
        EXPECT_EQ(consecutive, c.consecutive) << c.name;
        EXPECT_EQ(gap, c.gap) << c.name;
    }
}

TEST(ConditionsTest, TeacherDayRulesRaiseOnlyFromTheConsideredThreshold) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}}, {{1}, {}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    OptionsOff();
    // With a limit of 1, periods 1 and 2 form a run of two and break the rule at its default level
    // of 2. Lowering that level to 1 puts it under the considered threshold and removes both the
    // score and the bit.
    TeacherAt(1).consecutiveLimit = 1;
    PlaceAt(school.pieces[0], 1, 1);
    EXPECT_EQ(ComputeViolations(school.pieces[1], 1, 2, PLACED_MODE_NEW, 0), 2);
    EXPECT_EQ(Flags(), COND_TEACHER_CONSECUTIVE);
    Level(3) = 1;
    EXPECT_EQ(ComputeViolations(school.pieces[1], 1, 2, PLACED_MODE_NEW, 0), 0);
    EXPECT_EQ(Flags(), 0);
}

TEST(ConditionsTest, ClassBalanceOverTheWeek) {
    // The weekly hours choose the rule. One unit may not repeat its period on another day. Two
    // units may not fall on neighbouring days, whatever the periods. Seven units may use one
    // period on two days, so days 1 and 2 pass while days 1, 2 and 4 do not.
    struct Case {
        const char* name;
        int hours;
        std::vector<std::pair<int, int>> placed;  // day, period of the piece already placed
        int day, period, broken;
    } cases[] = {
        {"same period another day", 1, {{2, 3}}, 1, 3, 1},
        {"another period another day", 1, {{2, 4}}, 1, 3, 0},
        {"two units, the day before", 2, {{2, 5}}, 3, 1, 1},
        {"two units, the day after", 2, {{2, 5}}, 1, 1, 1},
        {"two units, two days apart", 2, {{2, 5}}, 4, 1, 0},
        {"seven units take two days per period", 7, {{2, 3}}, 1, 3, 0},
        {"seven units, a third day", 7, {{2, 3}, {4, 3}}, 1, 3, 1},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SchoolSpec setup;
        setup.lessons = {{{1}, {}, 1, c.hours}};
        setup.pieces = {{1, 0, {1}}};
        School school = BuildSchool(setup);
        // The piece being tested also stands in these cells, since the check compares a piece with
        // its own other placements. Only the tested slot is left for the call.
        for (auto [day, period] : c.placed) SetClassCell(1, day, period, school.pieces[0], 0, -1);
        EXPECT_EQ(CheckClassBalance(1, c.day, c.period, school.pieces[0]), c.broken) << c.name;
    }
}

TEST(ConditionsTest, SameDayRulesOfSubjectsAreasAndSpecialSubjects) {
    SchoolSpec setup;
    setup.teachers = 5;
    setup.lessons = {
        {{1}, {}, 1, 1, 1, 1},  // subject 1, area 1
        {{2}, {}, 1, 1, 1, 1},  // subject 1, area 1
        {{3}, {}, 1, 1, 2, 1},  // subject 2, area 1
        {{4}, {}, 1, 1, 3, 0},  // subject 3, no area
        {{5}, {}, 1, 1, 4, 2},  // subject 4, area 2
    };
    // The special subject has lesson 1 as its member, so it brings in teacher 1 without counting
    // as subject 1 or area 1 itself.
    setup.specials = {{{1}}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1}}, {4, 0, {1}}, {5, 0, {1}}, {0, 1, {1}}};
    School school = BuildSchool(setup);
    const auto& p = school.pieces;
    // Day 1 holds the second lesson of subject 1 and the special subject; day 2 holds the subject
    // 2 lesson and the first piece itself. The cases below read these two days.
    SetClassCell(1, 1, 1, p[1], 0, -1);
    SetClassCell(1, 1, 2, p[5], 0, -1);
    SetClassCell(1, 2, 1, p[2], 0, -1);
    SetClassCell(1, 2, 2, p[0], 0, -1);
    // In the four results 1 means broken, 0 means not broken and -1 means not tested. On day 1 the
    // first piece meets another lesson of its subject and area, but not itself, which gives 0, 1,
    // 1.
    struct Case {
        int piece, day;
        int same, subject, area, teacher;
    } cases[] = {
        {p[0], 1, 0, 1, 1, 0},   // a lesson of the same subject
        {p[0], 2, 1, 1, 1, 0},   // itself: also its subject and area
        {p[2], 1, 0, 0, 1, 0},   // the same area only
        {p[3], 1, 0, 0, -1, 0},  // no area: the area test is off
        {p[4], 1, 0, 0, 0, 0},
        {p[5], 1, 1, 0, 0, 0},   // a special subject tests itself only
        {p[5], 2, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -5 keeps an unwritten result apart from both 0 and -1, which are valid
        // answers here.
        int same = -5, subject = -5, area = -5, teacher = -5;
        CheckSameDayRules(1, c.day, c.piece, same, subject, area, teacher);
        EXPECT_EQ(same, c.same) << "piece " << c.piece << " day " << c.day;
        EXPECT_EQ(subject, c.subject) << "piece " << c.piece << " day " << c.day;
        EXPECT_EQ(area, c.area) << "piece " << c.piece << " day " << c.day;
        EXPECT_EQ(teacher, c.teacher) << "piece " << c.piece << " day " << c.day;
    }
    // The same teacher, once its level reaches the considered threshold; the special subject's
    // member lesson has teacher 1.
    Level(LEVEL_SAME_TEACHER_CLASS) = 2;
    // The first piece has teacher 1, found on day 1 through the special subject, as the other
    // lesson there has teacher 2. The last lesson has teacher 5, who is absent that day, so its
    // result goes back to 0.
    int same = 0, subject = 0, area = 0, teacher = 0;
    CheckSameDayRules(1, 1, p[0], same, subject, area, teacher);
    EXPECT_EQ(teacher, 1);
    CheckSameDayRules(1, 1, p[4], same, subject, area, teacher);
    EXPECT_EQ(teacher, 0);
}

TEST(ConditionsTest, InterSubjectRulesOfLevelZeroAreSkippedByCheckAndReasonsAlike) {
    SchoolSpec setup;
    setup.teachers = 2;
    setup.lessons = {{{1}, {}, 1, 1, 11}, {{2}, {}, 1, 1, 12}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    auto& d = g_store;
    // Appends at the current count and then raises it, so the rules keep the order of the calls.
    // Level 2 makes a rule absolute, 1 considered, and 0 switches it off.
    auto addRule = [&](int level, int first, int second) {
        InterSubjectRuleRec& rule = d.g_interSubjectRules[std::size_t(d.g_interSubjectRuleCount++)];
        rule.level = level;
        SetField(rule.firstCode, Code('L', first));
        SetField(rule.secondCode, Code('L', second));
    };
    // Putting the disabled rule first shows that the search passes over it and goes on to the next
    // rule instead of stopping.
    addRule(0, 12, 11);  // switched off, and before the rule that matters
    addRule(2, 11, 12);
    PlaceAt(school.pieces[0], 1, 2);
    // Subject 11 stands at period 2, directly before period 3, so placing subject 12 there matches
    // the second rule. Its level of 2 gives the absolute threshold.
    EXPECT_EQ(CheckInterSubjectRule(school.pieces[1], 1, 3), g_rules.g_absoluteThreshold);
    EXPECT_EQ(CheckInterSubjectRule(school.pieces[1], 1, 2), 0);  // the period before is empty
    EXPECT_EQ(CheckInterSubjectRule(school.pieces[0], 1, 1), 0);
    PlaceAt(school.pieces[1], 1, 3);
    // The placement stored both results of the evaluation: the broken condition as the cell's
    // flags and the score as its state.
    EXPECT_EQ(GetClassCellFlags(1, 1, 3), COND_INTER_SUBJECT);
    EXPECT_EQ(GetClassCellState(1, 1, 3), g_rules.g_absoluteThreshold);

    std::string text;
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, school.pieces[1], 1, 1, 3, text), 1);
    EXPECT_EQ(text, Sjis("科目間条件（S11の後にS12を設定しない）の絶対条件に違反しています。"));
    // The piece is not placed again, yet the wording changes from absolute to considered. The text
    // is built from the rule as it stands now, not from the score saved in the cell.
    d.g_interSubjectRules[1].level = 1;
    text.clear();
    BuildViolationReasons(REASONS_PLAIN, school.pieces[1], 1, 1, 3, text);
    EXPECT_EQ(text, Sjis("科目間条件（S11の後にS12を設定しない）の考慮条件に違反しています。"));
    // With only the switched-off rule left nothing matches.
    d.g_interSubjectRules[1].level = 0;
    EXPECT_EQ(CheckInterSubjectRule(school.pieces[1], 1, 3), 0);
    text.clear();
    // The cell still carries the inter-subject bit, but with no active rule to name there is no
    // line to write and the count is 0.
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, school.pieces[1], 1, 1, 3, text), 0);
    EXPECT_EQ(text, "");
}

// ---------------------------------------------------------------------------------------------
// Scores of cells

TEST(ConditionsTest, ScoreCellFlagsTakesTheLargestLevelOfTheMask) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    // Most bits map to a fixed level and the largest one wins, so forbidden with undesirable gives
    // 6 and not 3. The subject attribute and inter-subject bits are worked out again from the
    // piece and slot, and give 0 when nothing is broken there. An invalid piece, day or period
    // also gives 0, not -1.
    struct Case {
        int mask, piece, day, period, score;
    } cases[] = {
        {0, piece, 1, 1, 0},
        {COND_TEACHER_DOUBLE, piece, 1, 1, 9},
        {COND_TEACHER_FORBIDDEN | COND_TEACHER_UNDESIRABLE, piece, 1, 1, 6},
        {COND_PARTTIME_GAP, piece, 1, 1, 4},
        {COND_CLASS_BALANCE | COND_TEACHER_DAILY, piece, 1, 1, 2},
        {COND_DOUBLE_ACROSS_BREAK, piece, 1, 1, 5},
        {COND_SAME_TEACHER_CLASS_DAY, piece, 1, 1, 1},
        {COND_SUBJECT_ATTRIBUTE | COND_INTER_SUBJECT, piece, 1, 1, 0},  // nothing to break here
        {COND_TEACHER_DOUBLE, 0, 1, 1, 0},
        {COND_TEACHER_DOUBLE, piece, 0, 1, 0},
        {COND_TEACHER_DOUBLE, piece, 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreCellFlags(c.mask, c.piece, c.day, c.period), c.score) << std::hex << c.mask;
    // The lunch-break bit takes the larger of its two levels; a negative level counts nothing.
    Level(LEVEL_LUNCH_BREAK) = 1;
    Level(LEVEL_PERIODS_2_3) = 3;
    // The bit does not tell which boundary was crossed, so levels 1 and 3 give 3.
    EXPECT_EQ(ScoreCellFlags(COND_DOUBLE_ACROSS_BREAK, piece, 1, 1), 3);
    Level(0) = -4;
    EXPECT_EQ(ScoreCellFlags(COND_TEACHER_DOUBLE, piece, 1, 1), 0);
}

TEST(ConditionsTest, ScoreCellFlagsTestsTheBlockOfTheCellWhereItStarts) {
    SchoolSpec setup;
    setup.teachers = 2;
    setup.lessons = {{{1}, {}, 2, 2, 0, 0, SLOT_PREF_NOT_FIRST_PERIOD + SLOT_PREF_ABSOLUTE}, {{2}, {}, 1, 1, 7}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}};
    School school = BuildSchool(setup);
    auto& rule = g_store.g_interSubjectRules[std::size_t(g_store.g_interSubjectRuleCount++)];
    rule.level = 1;
    SetField(rule.firstCode, Code('L', 7));
    // Lesson 1 has no subject number in its specification, and the rule reaches it through code
    // 101. The other lesson is matched by its subject number, 7.
    SetField(rule.secondCode, Code('L', 101));
    const int block = school.pieces[0], before = school.pieces[1];
    // The block stands at periods 1-2: its second cell breaks "not the first period" too.
    SetClassCell(1, 1, 1, block, 0, -1);
    SetClassCell(1, 1, 2, block, 0, -1);
    // Period 2 on its own would satisfy the preference. The violation is found because the score
    // goes back to period 1, where the block begins.
    EXPECT_EQ(ScoreCellFlags(COND_SUBJECT_ATTRIBUTE, block, 1, 2), g_rules.g_absoluteThreshold);
    // At periods 4-5 after the subject the rule forbids: the second cell looks at period 3, not 4.
    SetClassCell(1, 2, 3, before, 0, -1);
    SetClassCell(1, 2, 4, block, 0, -1);
    SetClassCell(1, 2, 5, block, 0, -1);
    // From period 5 the block is traced back to its start at 4, and the period before that holds
    // subject 7. The rule has level 1, so the considered threshold is returned.
    EXPECT_EQ(ScoreCellFlags(COND_INTER_SUBJECT, block, 2, 5), g_rules.g_consideredThreshold);
    EXPECT_EQ(ScoreCellFlags(COND_SUBJECT_ATTRIBUTE, block, 2, 5), 0);
}

TEST(ConditionsTest, SaturdayRuleMarksTheFirstPlacementOffTheLastDay) {
    // The rule raises a state to its threshold but never lowers it: 0 becomes 2 or 5, while 4
    // stays above the considered 2. The bit is set in each of these cases, even where the state
    // does not change.
    struct Case {
        const char* name;
        int preference, day, state, expectedState;
        bool marked;
    } cases[] = {
        {"considered, on Wednesday", SLOT_PREF_ONE_ON_SATURDAY, 3, 0, 2, true},
        {"absolute, on Wednesday", SLOT_PREF_ONE_ON_SATURDAY + SLOT_PREF_ABSOLUTE, 3, 0, 5, true},
        {"a higher score stays", SLOT_PREF_ONE_ON_SATURDAY, 3, 4, 4, true},
        {"on Saturday", SLOT_PREF_ONE_ON_SATURDAY, 6, 0, 0, false},
        {"another preference", SLOT_PREF_NO_SATURDAY, 3, 0, 0, false},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SchoolSpec setup;
        setup.days = setup.week1Days = 6;
        setup.classes = 2;
        setup.lessons = {{{1}, {}, 2, 2, 0, 0, c.preference}};
        // One piece shared by two classes with a block of two fills four cells, and the mark has
        // to reach each of them.
        setup.pieces = {{1, 0, {1, 2}}};
        School school = BuildSchool(setup);
        const int piece = school.pieces[0];
        // Placement copies the global mask into the cells. Clearing it first means that any bit
        // found afterwards was set by the Saturday rule.
        g_conditions.g_violationFlags = 0;
        ASSERT_EQ(PlacePiece(nullptr, piece, c.day, 2, c.state, 0), 0) << c.name;
        EXPECT_EQ(ApplySaturdayRule(piece, 1), 0);
        for (int cls : {1, 2})
            for (int p : {2, 3}) {
                EXPECT_EQ(GetClassCellState(cls, c.day, p), c.expectedState) << c.name;
                EXPECT_EQ(GetClassCellFlags(cls, c.day, p), c.marked ? COND_SUBJECT_ATTRIBUTE : 0) << c.name;
            }
        // The marks are written into cells that are already placed, so the stored tables are
        // checked for consistency once more.
        EXPECT_EQ(StoreProblems(), "") << c.name;
    }
}

TEST(ConditionsTest, SaturdayRuleNeverUnfixesAFixedOrUnusableCell) {
    SchoolSpec setup;
    setup.days = setup.week1Days = 6;
    setup.lessons = {{{1}, {}, 2, 2, 0, 0, SLOT_PREF_ONE_ON_SATURDAY + SLOT_PREF_ABSOLUTE}};
    setup.pieces = {{1, 0, {1}}};
    School school = BuildSchool(setup);
    const int piece = school.pieces[0];
    // The slot is made unusable for the school and for the class, so the tables agree before the
    // block is placed across periods 3-4.
    SetSchoolSlotState(2, 4, CELL_UNUSABLE);
    SetClassCellState(1, 2, 4, CELL_UNUSABLE);
    g_conditions.g_violationFlags = 0;
    ASSERT_EQ(PlacePiece(nullptr, piece, 2, 3, CELL_FIXED, 0), 0);
    // Placing with a fixed state leaves the unusable cell's own state in place, so the block has
    // one fixed and one unusable cell when the rule runs.
    EXPECT_EQ(GetClassCellState(1, 2, 4), CELL_UNUSABLE);
    // The absolute preference is broken on day 2, so the rule would normally raise the state to 5.
    // That would overwrite the special states and lose the fact that the cells are fixed or
    // unusable.
    ApplySaturdayRule(piece, 1);
    EXPECT_EQ(GetClassCellState(1, 2, 3), CELL_FIXED);
    EXPECT_EQ(GetClassCellState(1, 2, 4), CELL_UNUSABLE);
    EXPECT_EQ(StoreProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Classification for the exchange search

TEST(ConditionsTest, ClassifyViolations) {
    SchoolSpec setup;
    setup.lessons = {{{1}, {}}, {{1}, {}, 1, 1, 0, 0, SLOT_PREF_NOT_FIRST_PERIOD + SLOT_PREF_ABSOLUTE},
                    {{1}, {}, 1, 1, 0, 0, SLOT_PREF_NOT_FIRST_PERIOD}};
    setup.pieces = {{1, 0, {1}}, {2, 0, {1}}, {3, 0, {1}}};
    School school = BuildSchool(setup);
    const int plain = school.pieces[0], absolutePref = school.pieces[1], consideredPref = school.pieces[2];
    // A result of 2 stands for an absolute condition, 1 for a considered one and 0 for nothing to
    // pass on. Two separate conditions give -2 in modes 1 and 2, while mode 0 reports the first.
    // The considered rows count in mode 2 but not in mode 0, and rows returning -1 name no
    // condition.
    struct Case {
        int flags, mode, piece, result, condition;
    } cases[] = {
        {COND_TEACHER_CONSECUTIVE | COND_TEACHER_DAILY, 2, plain, 1, 4},  // the daily bit is covered
        {COND_TEACHER_DOUBLE | COND_SAME_PIECE_DAY, 2, plain, -2, 1},
        {COND_TEACHER_DOUBLE | COND_SAME_PIECE_DAY, 0, plain, 2, 1},
        {COND_TEACHER_DOUBLE | COND_SAME_PIECE_DAY, 1, plain, -2, 1},
        {COND_TEACHER_DOUBLE | COND_TEACHER_CONSECUTIVE, 1, plain, 2, 1},
        {COND_TEACHER_CONSECUTIVE, 0, plain, 0, 0},
        {COND_SAME_PIECE_DAY | COND_SAME_SUBJECT_DAY | COND_SAME_AREA_DAY, 2, plain, 2, 8},
        {COND_TEACHER_FORBIDDEN, 2, plain, -1, 0},
        {COND_ROOM_FORBIDDEN, 2, plain, -1, 0},
        {COND_DOUBLE_ACROSS_BREAK, 2, plain, -1, 0},
        {COND_SUBJECT_ATTRIBUTE, 0, absolutePref, 2, 14},
        {COND_SUBJECT_ATTRIBUTE, 2, consideredPref, 1, 14},
        {COND_SUBJECT_ATTRIBUTE, 0, consideredPref, 0, 0},
        {COND_INTER_SUBJECT | COND_SAME_TEACHER_CLASS_DAY, 2, plain, 0, 0},
        {0, 2, plain, 0, 0},
    };
    for (const auto& c : cases) {
        // The classification takes its input from the global mask, so it is set directly here
        // without evaluating a placement.
        g_conditions.g_violationFlags = c.flags;
        // The start value of -9 proves that the condition number is written even when the result
        // is 0 or negative.
        int condition = -9;
        EXPECT_EQ(ClassifyViolations(c.piece, condition, c.mode), c.result) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(condition, c.condition) << std::hex << c.flags << " mode " << c.mode;
    }
    // A teacher × below the absolute threshold can be passed on.
    Level(1) = 3;
    g_conditions.g_violationFlags = COND_TEACHER_FORBIDDEN;
    int condition = 0;
    EXPECT_EQ(ClassifyViolations(plain, condition, 2), 1);
    EXPECT_EQ(condition, 2);
}

TEST(ConditionsTest, ScoreMovedPieceFindsTheOccupantToPassTheViolationOn) {
    SchoolSpec setup;
    setup.classes = 2;
    setup.lessons = {{{1}, {}}, {{1}, {}}};
    // The two pieces share teacher 1 and belong to different classes, so they conflict through the
    // teacher and not through a class cell.
    setup.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    School school = BuildSchool(setup);
    const int occupant = school.pieces[0], moved = school.pieces[1];
    PlaceAt(occupant, 1, 1);
    int c = 0, day = 0, period = 0;
    // The score of 9 is the double booking. The three outputs name the class, day and period of
    // the piece in the way, which the search would have to move next.
    EXPECT_EQ(ScoreMovedPiece(moved, 1, 0, 1, 1, 2, c, day, period), 9);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(ScoreMovedOccupant(moved, 1, 0, 1, 2, 2, c, day, period), 0);  // nothing broken
    EXPECT_EQ(ScoreMovedPiece(moved, 1, 0, 1, 7, 2, c, day, period), -1);   // no such period
    // A fixed occupant cannot be moved: the violation cannot be passed on.
    ToggleCellFixed(nullptr, 1, 1, 1);
    ASSERT_EQ(GetClassCellState(1, 1, 1), CELL_FIXED);
    // The value 999 marks a violation that cannot be passed on, apart from -1 for a slot that does
    // not exist. Nothing changed except that the occupant became fixed.
    EXPECT_EQ(ScoreMovedPiece(moved, 1, 0, 1, 1, 2, c, day, period), 999);
}

// ---------------------------------------------------------------------------------------------
// Reasons

namespace {
class ReasonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolSpec setup;
        setup.classes = 2;
        setup.teachers = 2;
        // The lessons overlap on purpose: the first two share teacher 1 and area 3, while the
        // first and third share subject 5 but not the area. This lets a double booking, a
        // same-subject and a same-area line be produced separately.
        setup.lessons = {{{1}, {}, 1, 2, 5, 3}, {{1}, {}, 1, 1, 6, 3, SLOT_PREF_NOT_FIRST_PERIOD}, {{2}, {}, 1, 1, 5, 4}};
        setup.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {1}}, {1, 0, {2}}};
        school = BuildSchool(setup);
    }
    // Writes a piece into a class cell with the mask.
    void Put(int piece, int c, int day, int period, int mask) {
        // The cell store takes its flags from this global, so it must be set before the write. The
        // mask need not match a real violation, which lets a test choose the bits that the texts
        // are built from.
        g_conditions.g_violationFlags = mask;
        SetClassCell(c, day, period, piece, 0, -1);
    }
    School school;
};
}  // namespace

TEST_F(ReasonsTest, TheHeadedLayoutHeadsTheReasonsAndIndentsEachLine) {
    const int first = school.pieces[0], second = school.pieces[1];
    Put(first, 1, 1, 1, 0);
    Put(second, 2, 1, 1, COND_TEACHER_DOUBLE | COND_TEACHER_CONSECUTIVE);
    // The first line names both classes that the teacher has in the slot, so the piece in class 1
    // must be in the grid even though its own mask is 0.
    const std::string lines =
        Sjis("同曜日、同時間に先生が重複しています。（1-1/1-2）") + "\r\n\t" + Sjis("先生情報で設定した１日の連続数を超えています。");
    // The text starts non-empty to show that reasons are appended. The headed layout puts a line
    // break before its heading, and the return value counts the reasons without that heading.
    std::string text = "head";
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, second, 1, 1, 1, text), 2);
    EXPECT_EQ(text, "head\r\n" + Sjis("違反理由：") + "\r\n\t" + lines);
    text.clear();
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, second, 1, 1, 1, text), 2);
    EXPECT_EQ(text, Sjis("同曜日、同時間に先生が重複しています。（1-1/1-2）") + "\r\n" +
                        Sjis("先生情報で設定した１日の連続数を超えています。"));
}

TEST_F(ReasonsTest, EachConditionHasItsText) {
    const int first = school.pieces[0], second = school.pieces[1], third = school.pieces[2];
    // Class 1 on day 2 holds subject 5 at periods 1, 4 and 6, but area 4 only at period 6. The
    // same-subject line therefore lists three periods and the same-area line one.
    Put(first, 1, 2, 1, 0);
    Put(first, 1, 2, 4, COND_SAME_PIECE_DAY);
    Put(third, 1, 2, 6, COND_SAME_SUBJECT_DAY | COND_SAME_AREA_DAY);
    Put(second, 2, 3, 1, COND_SUBJECT_ATTRIBUTE);
    // This mask is used again at period 5. One bit stands for two texts, and the period of the
    // cell decides between periods 2-3 and the lunch break.
    Put(second, 2, 3, 2, COND_DOUBLE_ACROSS_BREAK);
    Put(second, 2, 3, 5, COND_DOUBLE_ACROSS_BREAK);
    struct Case {
        int piece, day, period;
        std::string text;
    } cases[] = {
        {first, 2, 4, Sjis("同じ曜日に同じコマがあります。（１限目/４限目）")},
        {third, 2, 6,
         Sjis("同じ曜日に同じ科目があります。（１限目/４限目/６限目）") + "\r\n" +
             Sjis("同じ曜日に同じ教科があります。（６限目）")},
        {second, 3, 1, Sjis("科目情報の属性（") + g_texts.g_attributeNames[4] + Sjis("）に違反しています。")},
        {second, 3, 2, Sjis("連続授業が2,3時間目をはさんでいます。")},
        {second, 3, 5, Sjis("連続授業が昼休みをはさんでいます。")},
    };
    for (const auto& c : cases) {
        std::string text;
        BuildViolationReasons(REASONS_PLAIN, c.piece, 1, c.day, c.period, text);
        EXPECT_EQ(text, c.text) << Utf8(text);
    }
    // The simple texts, one bit at a time.
    struct Simple {
        int bit;
        const char* text;
    } simple[] = {
        {COND_TEACHER_FORBIDDEN, "先生情報の属性で×が設定されています。"},
        {COND_TEACHER_UNDESIRABLE, "先生情報の属性で△が設定されています。"},
        {COND_TEACHER_DAILY, "先生情報で設定した１日の時間数を超えています。"},
        {COND_ROOM_CAPACITY, "教室情報で設定した容量を超えています。"},
        {COND_ROOM_FORBIDDEN, "教室情報の属性で×が設定されています。"},
        {COND_CLASS_BALANCE, "同じ時限に同じコマが複数設定されています。"},
        {COND_PARTTIME_GAP, "非常勤の先生の授業が連続していません。"},
        {COND_SAME_TEACHER_CLASS_DAY, "同じ曜日に同じ先生が同じクラスで授業します。"},
    };
    for (const auto& s : simple) {
        // The same cell is overwritten each time, so one bit is present and exactly one line must
        // come back.
        Put(first, 1, 5, 1, s.bit);
        std::string text;
        EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, first, 1, 5, 1, text), 1);
        EXPECT_EQ(text, Sjis(s.text));
    }
}

TEST_F(ReasonsTest, ConditionsBelowTheConsideredThresholdAndEmptyTextsAreLeftOut) {
    const int first = school.pieces[0], second = school.pieces[1];
    Level(3) = 1;
    Put(first, 1, 1, 2, COND_TEACHER_CONSECUTIVE);
    std::string text = "kept";
    // The cell carries the bit, but its level of 1 is under the considered threshold. With no
    // reason left, the heading is omitted too and the text stays untouched.
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 1, 1, 2, text), 0);
    EXPECT_EQ(text, "kept");
    // The preference holds at period 2: nothing to say for its bit.
    Put(second, 2, 1, 2, COND_SUBJECT_ATTRIBUTE | COND_TEACHER_DAILY);
    // The cell has two bits and the count is 1, as it counts lines written and not bits. The plain
    // layout also adds no line break between the existing text and the first reason.
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, second, 1, 1, 2, text), 1);
    EXPECT_EQ(text, "kept" + Sjis("先生情報で設定した１日の時間数を超えています。"));
    // A double booking of no real teacher names no class: its line is left out.
    SetField(TeacherAt(2).code, "T999900002");
    Put(school.pieces[2], 1, 1, 5, COND_TEACHER_DOUBLE | COND_TEACHER_DAILY);
    text.clear();
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, school.pieces[2], 1, 1, 5, text), 1);
    EXPECT_EQ(text, Sjis("先生情報で設定した１日の時間数を超えています。"));
}

TEST_F(ReasonsTest, BadArgumentsAndCleanCells) {
    const int first = school.pieces[0];
    Put(first, 1, 1, 3, 0);
    std::string text;
    // A valid cell without violations gives 0, whereas a bad argument gives -1. Neither touches
    // the text, as the empty string checked further down confirms.
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 1, 1, 3, text), 0);
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, 0, 1, 1, 3, text), -1);
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 0, 1, 3, text), -1);
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 1, 0, 3, text), -1);
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 1, 1, 0, text), -1);
    EXPECT_EQ(BuildViolationReasons(REASONS_UNDER_HEADING, first, 1, 1, 4, text), -1);  // no class holds it there
    EXPECT_EQ(text, "");
    // The class argument need not be the piece's class: the first class holding it is used.
    Put(first, 1, 2, 3, COND_ROOM_FORBIDDEN);
    EXPECT_EQ(BuildViolationReasons(REASONS_PLAIN, first, 2, 2, 3, text), 1);
}

// ---------------------------------------------------------------------------------------------
// Allocation

TEST(ConditionsTest, ComputeViolationsAllocatesNothing) {
    SchoolSpec setup;
    setup.classes = 4;
    setup.classesPerGrade = 2;
    setup.teachers = 3;
    setup.rooms = 2;
    // The lessons and the special subject mix blocks, shared pieces, several teachers and rooms, a
    // preference, subjects and areas, so that the evaluation goes through many of its rules
    // instead of returning early.
    setup.lessons = {{{1, 2}, {1, 2}, 2, 2, 1, 1, SLOT_PREF_MORNING}, {{2}, {1}, 1, 3, 2, 1}, {{3}, {2}, 1, 2, 1, 2}};
    setup.specials = {{{2, 3}}};
    setup.pieces = {{1, 0, {1, 2}}, {2, 0, {3}}, {3, 0, {4}}, {0, 1, {1}}};
    School school = BuildSchool(setup);
    TeacherAt(2).flags = TEACHER_FLAG_PART_TIME;
    RoomAt(1).simultaneousLessons = 3;
    // At its default level this rule would be skipped, and an allocation inside it would go
    // unnoticed.
    Level(LEVEL_SAME_TEACHER_CLASS) = 3;
    auto& rule = g_store.g_interSubjectRules[std::size_t(g_store.g_interSubjectRuleCount++)];
    rule.level = 1;
    SetField(rule.firstCode, Code('L', 1));
    SetField(rule.secondCode, Code('L', 2));
    PlaceAt(school.pieces[0], 1, 1);
    PlaceAt(school.pieces[1], 1, 3);
    // Counting begins after the school is built and the pieces are placed, since the setup uses
    // vectors that may allocate.
    StartCountingAllocations();
    int evaluations = 0;
    for (int piece : school.pieces)
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 6; ++period)
                for (int mode : {PLACED_MODE_NEW, PLACED_MODE_PLACED}) {
                    // The results are ignored; what matters is that the call runs for possible and
                    // refused slots alike. Allowing unusable cells keeps the evaluation from
                    // ending early on them.
                    ComputeViolations(piece, day, period, mode, 1);
                    ++evaluations;
                }
    // Counting stops before the expectations, so that memory used by the test framework is not
    // charged to the evaluation.
    const int allocations = StopCountingAllocations();
    // Four pieces, five days, six periods and two modes make 240. The check ensures that a count
    // of zero allocations does not come from loops that never ran.
    EXPECT_EQ(evaluations, 240);
    EXPECT_EQ(allocations, 0);
}
