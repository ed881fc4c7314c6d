/*
 * Exercises the course table operations on tables built in memory. A course is a head row whose
 * rowCount tells how many QCONT rows follow it, and the row coded Q999999999 belongs at the end. A
 * test lays out courses with the fixture helpers, calls an operation and compares the whole table
 * as one string, so a stray row or a stale count shows up. Everything lives in the global g_store,
 * and the operations differ in whether they take 0-based rows, 1-based rows or ordinals of heads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/course_file.h"
#include "data/master/courses.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class CoursesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture writes rows by index and never grows a table, so the allocation has to come
        // before the lessons.
        AllocateSmallTables();
        // With the default single teacher a lesson takes one row, so L0001 to L0003 sit in lesson
        // rows 1 to 3, the numbers passed to InsertCourseMember.
        AddLessonRows({"L0001"});
        AddLessonRows({"L0002"});
        AddLessonRows({"L0003"});
    }

    // Appends behind whatever the table holds, so most tests call Placeholder after their courses.
    // The result is the 1-based head row; a blank name is replaced by the code.
    static int Course(const std::string& code, const std::vector<std::string>& lessons, const std::string& name = "") {
        auto& d = g_store;
        const int head = AddBlockRows(d.g_courses, d.g_courseCount, code, "QCONT", lessons);
        SetField(d.g_courses[std::size_t(head - 1)].name, name.empty() ? code : name);
        return head;
    }
    // ASSERT_EQ needs a function returning void. A failure leaves this helper only, and the
    // calling test runs on.
    static void Placeholder() { ASSERT_EQ(EnsureNoneCourse(), 0); }
    // Takes 1-based rows, unlike DeleteCourse and MoveCourse, which count from 0.
    static CourseRec& Row(int i) { return g_store.g_courses[std::size_t(i - 1)]; }
    static CourseRec Head(const std::string& code) {
        CourseRec r{};
        SetField(r.code, code);
        SetField(r.name, code);
        SetField(r.lessonCode, "");
        return r;
    }
};

}  // namespace

TEST_F(CoursesTest, AddCourseKeepsThePlaceholderLast) {
    Course("Q000000001", {});
    Placeholder();
    EXPECT_EQ(Courses(), "Q000000001 Q999999999");
    // Compares all 20 raw bytes of the field, so whatever follows the visible text counts too.
    EXPECT_EQ(std::string(Row(2).name, 20), std::string(kNoneCourseName, 20));
    ASSERT_EQ(AddCourse(Head("Q000000002")), 0);
    EXPECT_EQ(Courses(), "Q000000001 Q000000002 Q999999999");
    EXPECT_EQ(g_store.g_coursesDirty, 1);
    EXPECT_EQ(EnsureNoneCourse(), 0);
    EXPECT_EQ(g_store.g_courseCount, 3) << "the placeholder is there already";
}

TEST_F(CoursesTest, AddAndInsertIntoAFullTableReturnMinusOne) {
    // The placeholder uses capacity as well: placeholder, head and one member make three rows, and
    // both further calls must fail without changing the table.
    g_settings.g_courseCapacity = 3;
    Placeholder();
    ASSERT_EQ(AddCourse(Head("Q000000001")), 0);
    ASSERT_EQ(InsertCourseMember(1, 1), 0);
    EXPECT_EQ(AddCourse(Head("Q000000002")), -1);
    EXPECT_EQ(InsertCourseMember(1, 2), -1);
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT Q999999999");
}

TEST_F(CoursesTest, DeleteCourseRemovesTheHeadAndItsMembersOnly) {
    Course("Q000000001", {"L0001", "L0002"});
    Course("Q000000002", {"L0003"});
    Placeholder();
    // The result is the number of rows removed, here the head and its two members.
    EXPECT_EQ(DeleteCourse(0), 3);
    EXPECT_EQ(Courses(), "Q000000002:1 QCONT Q999999999");
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // Three rows are left, 0 to 2, so row 3 is just past the end.
    EXPECT_EQ(DeleteCourse(3), -1);
    EXPECT_EQ(DeleteCourse(-1), -1);

    Row(1).rowCount = 5;  // more members announced than there are
    // The head claims five members but one follows. Deletion must stop at the next head, giving 2
    // rows and sparing the placeholder.
    EXPECT_EQ(DeleteCourse(0), 2);
    EXPECT_EQ(Courses(), "Q999999999");
}

TEST_F(CoursesTest, DeleteCourseOnAMemberRowLowersTheHeadCount) {
    Course("Q000000001", {"L0001", "L0002"});
    Placeholder();
    // Row 1 counted from 0 is the member L0001. One row goes, the head count drops from 2 to 1 and
    // L0002 moves up.
    EXPECT_EQ(DeleteCourse(1), 1);
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT Q999999999");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0002");
}

TEST_F(CoursesTest, MembersAreInsertedFirstAndDeletedByRow) {
    Course("Q000000001", {"L0001"});
    Course("Q000000002", {});
    Placeholder();
    // Both arguments are 1-based: the head row, then the lesson row. The new member goes directly
    // behind the head, ahead of L0001, and keeps the lesson row in number.
    ASSERT_EQ(InsertCourseMember(1, 3), 0);
    EXPECT_EQ(Courses(), "Q000000001:2 QCONT QCONT Q000000002 Q999999999");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0003");
    EXPECT_EQ(Row(2).number, 3);
    EXPECT_EQ(FieldText(Row(2).name), "");
    EXPECT_EQ(InsertCourseMember(5, 1), -1) << "the placeholder takes no members";
    EXPECT_EQ(InsertCourseMember(2, 1), -1) << "row 2 is a member";
    EXPECT_EQ(InsertCourseMember(1, 4), -1) << "no lesson row 4";

    EXPECT_EQ(DeleteCourseMember(2, 1), -1);
    EXPECT_EQ(DeleteCourseMember(1, 4), -1) << "row 4 is a head";
    // Row 3 is the old member L0001, pushed down by the insertion, so L0003 remains.
    ASSERT_EQ(DeleteCourseMember(1, 3), 0);
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT Q000000002 Q999999999");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0003");
}

TEST_F(CoursesTest, HeadOrdinalsAndFinds) {
    Course("Q000000001", {"L0001", "L0002"});
    Course("Q000000002", {});
    Placeholder();
    EXPECT_EQ(GetCourseHeadIndex(2), 4);
    EXPECT_EQ(GetCourseHeadIndex(3), 5);
    // An ordinal within the five rows but beyond the three heads gives 0, while one above the row
    // count gives -1.
    EXPECT_EQ(GetCourseHeadIndex(4), 0);
    EXPECT_EQ(GetCourseHeadIndex(6), -1);
    EXPECT_EQ(FindCourse("Q000000002", 5), 4);
    EXPECT_EQ(FindCourse("Q000000002", 3), -1) << "only the first three rows";
}

TEST_F(CoursesTest, KeepNoneCourseLastMovesOnlyThePlaceholder) {
    // Added first on purpose, so that the placeholder starts out ahead of the course and has to be
    // moved.
    Placeholder();
    Course("Q000000001", {"L0001"});
    EXPECT_EQ(KeepNoneCourseLast(), 0);
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT Q999999999");
    g_store.g_courseCount = 0;
    EXPECT_EQ(KeepNoneCourseLast(), -1);
}

TEST_F(CoursesTest, SortCoursesNeverMovesThePlaceholder) {
    struct Case {
        int key, order;
        const char* expected;
    };
    // Order 0 sorts ascending and 1 descending. Key 2 is rejected with -1, whereas order 2 returns
    // 0 but leaves the rows as they were.
    const Case cases[] = {
        {0, 0, "Q000000002 Q000000003:1 QCONT Q000000001:2 QCONT QCONT Q999999999"},
        {0, 1, "Q000000001:2 QCONT QCONT Q000000003:1 QCONT Q000000002 Q999999999"},
        {1, 0, "Q000000002 Q000000003:1 QCONT Q000000001:2 QCONT QCONT Q999999999"},
        {1, 1, "Q000000001:2 QCONT QCONT Q000000003:1 QCONT Q000000002 Q999999999"},
        {2, 0, "Q000000001:2 QCONT QCONT Q000000002 Q000000003:1 QCONT Q999999999"},
        {0, 2, "Q000000001:2 QCONT QCONT Q000000002 Q000000003:1 QCONT Q999999999"},
    };
    for (const auto& c : cases) {
        // SetUp runs once per test, so each case has to empty the tables and build the lessons
        // again.
        ResetAllState();
        SetUp();
        // Names rank Q2 < Q3 < Q1, and so do the row counts; the placeholder's "＊" would sort
        // before the names if it were compared.
        Course("Q000000001", {"L0001", "L0002"}, "Zeta");
        Course("Q000000002", {}, "Alpha");
        Course("Q000000003", {"L0003"}, "Beta");
        Placeholder();
        EXPECT_EQ(SortCourses(c.key, c.order), c.key == 2 ? -1 : 0);
        EXPECT_EQ(Courses(), c.expected) << "key " << c.key << " order " << c.order;
    }
}

TEST_F(CoursesTest, NewCourseCodeFollowsTheHighestCode) {
    struct Case {
        std::vector<std::string> codes;
        const char* expected;
    };
    // After 4 and 9 comes 10, the placeholder being passed over. After 999999998 the next number
    // would be the placeholder's own, so the lowest unused one, 1, is taken. With the placeholder
    // listed first, the result is likewise the lowest unused number, 2.
    const Case cases[] = {
        {{"Q000000004", "Q000000009", "Q999999999"}, "Q000000010"},
        {{"Q999999999"}, "Q000000001"},
        {{}, "Q000000001"},
        {{"Q000000003", "Q999999998", "Q999999999"}, "Q000000001"},
        {{"Q999999999", "Q000000001", "Q000000005"}, "Q000000002"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SetUp();
        for (const auto& code : c.codes) Course(code, {"L0001"});
        // The ten characters fill the buffer with no terminator, hence the explicit length below.
        char code[10];
        ASSERT_EQ(NewCourseCode(code), 0);
        EXPECT_EQ(std::string(code, 10), c.expected) << c.codes.size();
    }
}

TEST_F(CoursesTest, SwapCourseWithNextExchangesTheBlocks) {
    Course("Q000000001", {"L0001"});
    Course("Q000000002", {"L0002", "L0003"});
    Placeholder();
    EXPECT_EQ(SwapCourseWithNext(0), 0);
    EXPECT_EQ(Courses(), "Q000000002:2 QCONT QCONT Q000000001:1 QCONT Q999999999");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0002");
    // The argument is a 0-based ordinal of a course, not a row: 1 means Q000000001, whose next
    // neighbour is the placeholder.
    EXPECT_EQ(SwapCourseWithNext(1), -1) << "the placeholder stays last";
    EXPECT_EQ(SwapCourseWithNext(-1), -1);
    EXPECT_EQ(SwapCourseWithNext(4), -1);
    EXPECT_EQ(Courses(), "Q000000002:2 QCONT QCONT Q000000001:1 QCONT Q999999999");
}

TEST_F(CoursesTest, MoveCourseCarriesTheMembers) {
    Course("Q000000001", {"L0001"});
    Course("Q000000002", {"L0002", "L0003"});
    Placeholder();
    // Rows count from 0 here, and row 2 is the head of Q000000002.
    EXPECT_EQ(MoveCourse(0, 2), 0);
    EXPECT_EQ(Courses(), "Q000000002:2 QCONT QCONT Q000000001:1 QCONT Q999999999");
    EXPECT_EQ(MoveCourse(0, 5), -1) << "the placeholder is not moved";
    EXPECT_EQ(MoveCourse(0, 1), -1) << "row 1 is a member";
}

TEST_F(CoursesTest, ClearCourseReferencesGivesTheStudentsNoCourse) {
    auto& d = g_store;
    AddBlockRows(d.g_students, d.g_studentCount, "E000000001", "ECONT", {"L0001"});
    AddBlockRows(d.g_students, d.g_studentCount, "E000000002", "ECONT", {});
    AddBlockRows(d.g_students, d.g_studentCount, "E000000003", "ECONT", {});
    SetField(d.g_students[0].courseCode, "Q000000001");
    SetField(d.g_students[1].courseCode, "");
    SetField(d.g_students[2].courseCode, "Q000000002");
    SetField(d.g_students[3].courseCode, "Q000000001");
    // The argument is itself a field that the call overwrites. The student in row 3 must still be
    // matched against the old code afterwards.
    ClearCourseReferences(d.g_students[0].courseCode);
    EXPECT_EQ(FieldText(d.g_students[0].courseCode), "Q999999999");
    EXPECT_EQ(FieldText(d.g_students[1].courseCode), "") << "a choice row keeps its blank course";
    EXPECT_EQ(FieldText(d.g_students[2].courseCode), "Q000000002");
    EXPECT_EQ(FieldText(d.g_students[3].courseCode), "Q999999999");
    EXPECT_EQ(d.g_studentsDirty, 1);
    // Reset by hand to show that a code no student has leaves the flag alone.
    d.g_studentsDirty = 0;
    char code[10];
    SetField(code, "Q000000007");
    ClearCourseReferences(code);
    EXPECT_EQ(d.g_studentsDirty, 0);
}
