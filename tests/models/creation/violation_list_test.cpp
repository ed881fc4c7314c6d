// The violation list on a hand-made timetable: a teacher booked twice at one slot and a piece set
// twice on one day give exactly their cells with their reasons, at the threshold chosen; a piece
// shared by classes is listed once; a teacher condition that no teacher breaks gives no row; the
// levels of the lunch-break, slot-preference and inter-subject bits follow one rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/conditions.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/violation_list.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

constexpr int kTeacherDouble = 0;
constexpr int kSamePiece = 7;
constexpr int kSameSubject = 8;

class ViolationListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 3;
        spec.rooms = 3;
        // Lessons: teacher 1 in class 1 and in class 2, teacher 2's two-hour lesson in class 3,
        // teacher 3's lesson shared by classes 1 and 2.
        spec.lessons = {{{1}, {1}, 1, 2}, {{1}, {2}, 1, 1}, {{2}, {3}, 1, 2}, {{3}, {}, 1, 2}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {2}}, {3, 0, {3}}, {4, 0, {1, 2}}};
        school_ = BuildSchool(spec);
        g_texts.g_weekdayNames[1] = Sjis("月");
        g_texts.g_weekdayNames[2] = Sjis("火");
        g_texts.g_periodNumerals[1] = Sjis("１");
        g_texts.g_periodNumerals[3] = Sjis("３");
    }
    void TearDown() override { ResetAllState(); }

    void Place(int piece, int day, int period) {
        const int score = EvaluatePlacement(piece, day, period);
        ASSERT_GE(score, 0) << piece << " " << day << " " << period;
        ASSERT_EQ(PlacePiece(nullptr, piece, day, period, score, 0), 0);
    }

    // The planted timetable: teacher 1 twice on Monday 1, the piece of class 3 twice on Tuesday;
    // rebuilt as the creation screen rebuilds it when it opens, which charges each conflict to the
    // cell placed later (class, day and period order).
    void Plant() {
        Place(school_.pieces[0], 1, 1);
        Place(school_.pieces[1], 1, 1);
        Place(school_.pieces[2], 2, 1);
        Place(school_.pieces[2], 2, 3);
        RebuildTimetable(nullptr);
    }

    struct Seen {
        int day, period, classRow, condition;
        bool first;
        bool operator==(const Seen&) const = default;
    };
    static std::vector<Seen> Summary(const std::vector<ViolationRow>& rows) {
        std::vector<Seen> seen;
        for (const ViolationRow& r : rows) seen.push_back({r.day, r.period, r.classRow, r.condition, r.firstOfCell});
        return seen;
    }
    static std::string Cut(const std::string& line, int at, int n) { return Utf8(line.substr(std::size_t(at), std::size_t(n))); }

    School school_;
};

TEST_F(ViolationListTest, ListsExactlyThePlantedCellsWithTheirReasonsAtTheThreshold) {
    g_rules.g_conditionLevels[kSameSubject] = 3;
    Plant();
    const std::vector<ViolationRow> considered = CollectViolationRows(g_rules.g_consideredThreshold);
    EXPECT_EQ(Summary(considered), (std::vector<Seen>{{1, 1, 2, kTeacherDouble, true},
                                                      {2, 3, 3, kSamePiece, true},
                                                      {2, 3, 3, kSameSubject, false}}));
    for (const ViolationRow& r : considered) {
        const bool teacher = r.condition == kTeacherDouble;
        EXPECT_EQ(r.remark, teacher ? REMARK_TEACHER_AND_CLASSES : REMARK_NOTHING);
        EXPECT_EQ(r.offender, teacher ? 1 : 0);
    }

    // Only the absolute ones remain at the absolute threshold: the same subject (level 3) goes.
    EXPECT_EQ(Summary(CollectViolationRows(g_rules.g_absoluteThreshold)),
              (std::vector<Seen>{{1, 1, 2, kTeacherDouble, true}, {2, 3, 3, kSamePiece, true}}));

    // The lines: the slot, the class and the lesson on a cell's first row, then the mark, the
    // condition, the teacher and the class of the teacher's other piece at that slot.
    const std::string& line = considered[0].line;
    ASSERT_EQ(line.size(), 78u);
    EXPECT_EQ(Cut(line, 3, 2), "月");
    EXPECT_EQ(Cut(line, 8, 2), "１");
    EXPECT_EQ(Cut(line, 13, 8), "1-2     ");
    EXPECT_EQ(Cut(line, 22, 10), "  S102    ");
    EXPECT_EQ(Cut(line, 34, 13), "× 先生ダブリ");
    EXPECT_EQ(Cut(line, 49, 10), "Tchr1     ");
    EXPECT_EQ(Cut(line, 59, 8), "1-1     ");
    EXPECT_EQ(Cut(considered[2].line, 0, 34), std::string(34, ' ')) << "a further row of a cell: the remarks alone";
    EXPECT_EQ(Cut(considered[2].line, 34, 13), "△ 同曜同科目");
    const std::vector<std::string> columns = ViolationRowColumns(line);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(Utf8(columns[0]), " 月 ");
    EXPECT_EQ(Utf8(columns[4].substr(0, 13)), "× 先生ダブリ");
}

TEST_F(ViolationListTest, ASharedPieceIsListedOnceForClassesThatFollowEachOther) {
    const int shared = school_.pieces[3];
    Place(shared, 3, 1);
    Place(shared, 3, 2);
    RebuildTimetable(nullptr);
    const std::vector<ViolationRow> rows = CollectViolationRows(g_rules.g_consideredThreshold);
    ASSERT_FALSE(rows.empty());
    for (const ViolationRow& r : rows) EXPECT_EQ(r.classRow, 1) << "class 2 holds the piece just listed";
    EXPECT_EQ(rows.front().line[22 + 0], '*') << "a shared piece is not an ordinary one";
}

TEST_F(ViolationListTest, ATeacherConditionThatNoTeacherBreaksGivesNoRow) {
    Place(school_.pieces[0], 4, 2);
    SetClassCellFlags(1, 4, 2, COND_TEACHER_DOUBLE | COND_ROOM_FORBIDDEN);
    EXPECT_TRUE(CollectViolationRows(1).empty());
    // A room condition whose room is free: nothing either; once the room's slot is ×, one row.
    SetOwnSlotAttribute(GRID_ROOM, 1, 4, 2, CELL_FORBIDDEN);
    const std::vector<ViolationRow> rows = CollectViolationRows(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].remark, REMARK_ROOM);
    EXPECT_EQ(Cut(rows[0].line, 49, 10), "Room1     ");
}

TEST_F(ViolationListTest, OneLevelRuleForTheLunchBreakPreferenceAndInterSubjectBits) {
    auto& r = g_rules;
    r.g_consideredThreshold = 2;
    r.g_absoluteThreshold = 5;
    r.g_conditionLevels[LEVEL_LUNCH_BREAK] = 4;
    r.g_conditionLevels[LEVEL_PERIODS_2_3] = 7;
    Place(school_.pieces[0], 1, 5);
    const int piece = school_.pieces[0];
    // The lunch-break bit takes the class of the cell's score, the lunch-break level below it.
    for (const auto& [score, level] : std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {3, 2}, {6, 5}, {9, 5}}) {
        SetClassCellState(1, 1, 5, score);
        EXPECT_EQ(ViolationLevel(10, piece, 1, 1, 5), level) << score;
    }
    // The slot preference: absolute from 21 on, of the lesson or of the special subject.
    for (const auto& [preference, level] : std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {23, 5}}) {
        LessonAt(school_.lessons[0]).preference = preference;
        EXPECT_EQ(ViolationLevel(13, piece, 1, 1, 5), level) << preference;
    }
    EXPECT_EQ(ViolationLevel(15, piece, 1, 1, 5), r.g_conditionLevels[LEVEL_SAME_TEACHER_CLASS]);
    EXPECT_EQ(ViolationLevel(14, piece, 1, 1, 5), 2) << "no rule broken: the considered threshold";
}

TEST_F(ViolationListTest, TheVariableModeCarriesTheWeek) {
    ResetAllState();
    SchoolSpec spec;
    spec.classes = 2;
    spec.teachers = 1;
    spec.rooms = 2;
    spec.mode = TT_MODE_VARIABLE;
    spec.days = 10;
    spec.lessons = {{{1}, {1}, 1, 1}, {{1}, {2}, 1, 1}};
    spec.pieces = {{1, 0, {1}}, {2, 0, {2}}};
    const School school = BuildSchool(spec);
    for (int day = 6; day <= 10; ++day) g_texts.g_weekdayNames[std::size_t(day)] = Sjis("月");
    Place(school.pieces[0], 7, 1);
    Place(school.pieces[1], 7, 1);
    RebuildTimetable(nullptr);
    const std::vector<ViolationRow> rows = CollectViolationRows(2);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].line.size(), 83u);
    EXPECT_EQ(Cut(rows[0].line, 3, 2), "２");
    EXPECT_EQ(Cut(rows[0].line, 39, 13), "× 先生ダブリ");
    EXPECT_EQ(ViolationRowColumns(rows[0].line).size(), 6u);
    EXPECT_EQ(ViolationListColumnWidths().size(), 6u);
}

}  // namespace
