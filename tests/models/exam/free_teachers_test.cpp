// The self-study supervisor search: the teachers without a piece or a meeting in the slot, in the
// order of each sort key with ties in table order, and the count raised only on a confirmation.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/master/code_dict.h"
#include "engine/placement.h"
#include "models/exam/free_teachers.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using engine_test::Code;
using engine_test::TeacherAt;

// Checks who is offered as a self-study supervisor for one day and period, and when that teacher's
// count goes up. The fixture keeps teacher 1 busy in period 1 and teacher 2 in period 2 with
// placed pieces, and teacher 3 in period 1 with a meeting. Lists hold zero-based teacher indexes
// while TeacherAt and IsTeacherFree count from 1, so entry 3 is TeacherAt(4).
class FreeTeachersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 5;
        spec.lessons = {{{1}, {1}}, {{2}, {1}}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {2}}};
        const auto school = engine_test::BuildSchool(spec);
        SortCodeDict();
        ASSERT_EQ(PlacePiece(nullptr, school.pieces[0], 1, 1, 0, 0), 0);
        ASSERT_EQ(PlacePiece(nullptr, school.pieces[1], 1, 2, 0, 0), 0);
        // Teacher 3 attends meeting 1, held on day 1 in period 1.
        auto& d = g_store;
        // The meeting and the teacher's first meeting entry carry the same 10-byte code, which
        // ties teacher 3 to it.
        std::memcpy(d.g_meetings[0].code, Code('M', 1).data(), 10);
        d.g_meetingCount = 1;
        std::memcpy(TeacherAt(3).meetings[0], Code('M', 1).data(), 10);
        SetMeetingSlotState(1, 1, 1, MEETING_HELD);
    }
};

TEST_F(FreeTeachersTest, ListsTheTeachersWithoutPieceOrMeetingInEachKeysOrder) {
    EXPECT_TRUE(IsTeacherFree(2, 1, 1));
    EXPECT_FALSE(IsTeacherFree(1, 1, 1));
    EXPECT_FALSE(IsTeacherFree(3, 1, 1));
    EXPECT_TRUE(IsTeacherFree(3, 1, 2));
    std::memcpy(TeacherAt(2).subjectArea, Code('S', 2).data(), 10);
    std::memcpy(TeacherAt(4).subjectArea, Code('S', 1).data(), 10);
    std::memcpy(TeacherAt(5).subjectArea, Code('S', 1).data(), 10);
    std::memcpy(TeacherAt(5).homeroomClass, Code('C', 1).data(), 10);
    // Teachers 2 and 4 tie at 4, so the count order must keep index 1 before index 3.
    TeacherAt(2).selfStudyCount = 4;
    TeacherAt(4).selfStudyCount = 4;
    TeacherAt(5).selfStudyCount = 1;
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {FREE_SORT_TEACHER, {1, 3, 4}},
        {FREE_SORT_AREA, {3, 4, 1}},   // S1, S1 (table order), S2
        {FREE_SORT_CLASS, {4, 1, 3}},  // C1 before the none code
        {FREE_SORT_COUNT, {4, 1, 3}},  // 1, then 4 and 4 in table order
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(BuildFreeTeacherList(1, 1, key), expected) << key;
    // In period 2 only teacher 2 has a piece, and teacher 3's meeting is over, so index 1 alone is
    // absent.
    EXPECT_EQ(BuildFreeTeacherList(1, 2, FREE_SORT_TEACHER), (std::vector<int>{0, 2, 3, 4}));
    // The 2 matches the second entry of the list just built; the period 1 list before it had 1
    // there.
    EXPECT_EQ(g_store.g_workAreas[0][1], 2);
}

TEST_F(FreeTeachersTest, OnlyAConfirmedRowCounts) {
    ScriptedMessages boxes;
    const std::vector<int> list = BuildFreeTeacherList(1, 1, FREE_SORT_TEACHER);
    EXPECT_EQ(ConfirmFreeTeacher({}, 0), 0);
    EXPECT_EQ(ConfirmFreeTeacher(list, -1), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    boxes.Answer(IDNO);
    EXPECT_EQ(ConfirmFreeTeacher(list, 1), 0);
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    // Row 1 of {1, 3, 4} is index 3, so No followed by two Yes answers leaves TeacherAt(4) at 2.
    EXPECT_EQ(ConfirmFreeTeacher(list, 1), 1);
    EXPECT_EQ(ConfirmFreeTeacher(list, 1), 1);
    EXPECT_EQ(TeacherAt(4).selfStudyCount, 2);
    EXPECT_EQ(boxes.boxes().back().text, "確定してよろしいですか。");
    EXPECT_EQ(boxes.boxes().back().caption, "自習監督検索");
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    EXPECT_EQ(SetSelfStudyCount(3, -1), 0);
    // The value replaces the count: 7, not 2 + 7.
    EXPECT_EQ(SetSelfStudyCount(3, 7), 1);
    EXPECT_EQ(TeacherAt(4).selfStudyCount, 7);
}

TEST_F(FreeTeachersTest, TheTitleNamesDayPeriodAndAbsentTeacher) {
    // Day, period and teacher all count from 1 here, and the name fills eight columns.
    EXPECT_EQ(Utf8(FreeTeacherTitle(1, 2, 1)), "月曜日 ２時限目 [Tchr1   ]");
}

}  // namespace
