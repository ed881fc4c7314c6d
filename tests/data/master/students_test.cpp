/*
 * Checks the student table, in which a student is a head row followed by one ECONT row for each
 * chosen lesson. SetUp puts four lessons into the shared g_store, the helpers append students and
 * elective groups to it, and the tests call the table functions and compare the row list rendered
 * by Students(), such as "E000000001:2 ECONT ECONT". A student's rows must stay together and the
 * head must carry their count, so the tests mix students with and without choices. The functions
 * take different kinds of number: some a row, some a student's position, some counted from 0 and
 * some from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class StudentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // The last number of a lesson is what choosing it adds to unitTotal: L0001 and L0002
        // together give 2 + 3 = 5. Each lesson takes one row here, so lesson row 4 is L0004 and
        // there is no row 5.
        AddLessonRows({"L0001", {1}, 2});
        AddLessonRows({"L0002", {1}, 3});
        AddLessonRows({"L0003", {1}, 1});
        AddLessonRows({"L0004", {1}, 4});
    }

    // Returns the 1-based row of the new head, hence the head - 1 below. The helper sets no
    // unitTotal, so a test that depends on it writes the value by hand.
    static int Student(const std::string& code, const std::vector<std::string>& choices) {
        auto& d = g_store;
        const int head = AddBlockRows(d.g_students, d.g_studentCount, code, "ECONT", choices);
        StudentRec& s = d.g_students[std::size_t(head - 1)];
        // The same "none" codes that NewStudent fills in for the class and the course.
        SetField(s.classCode, "C999999999");
        SetField(s.courseCode, "Q999999999");
        return head;
    }
    // Takes a 1-based table row, not a student's position. The result refers to the table itself,
    // so after an insert, delete or move the same number can stand for another record.
    static StudentRec& Row(int i) { return g_store.g_students[std::size_t(i - 1)]; }

    // An elective group with one member per (lesson code, period bits).
    static void Group(const std::string& code, const std::vector<std::pair<std::string, int>>& members) {
        auto& d = g_store;
        std::vector<std::string> lessons;
        for (const auto& m : members) lessons.push_back(m.first);
        const int head = AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, code, "XCONT", lessons);
        // head is 1-based, so as a 0-based index it already points at the first member. With a
        // group of three members in rows 1 to 4, the next group has head 5 and its first member at
        // index 5.
        for (std::size_t k = 0; k < members.size(); ++k)
            d.g_electiveGroups[std::size_t(head) + k].periodBits = members[k].second;
    }
};

}  // namespace

TEST_F(StudentsTest, AddStudentChoiceRefusesALessonChosenTwice) {
    Student("E000000001", {});
    Student("E000000002", {});
    ASSERT_EQ(AddStudentChoice(1, 1), 0);
    ASSERT_EQ(AddStudentChoice(1, 2), 0);
    // A repeated lesson has its own result, -2, while a bad row gives -1. The refusal must leave
    // the two choices and the total of 5 as they were.
    EXPECT_EQ(AddStudentChoice(1, 1), -2);
    EXPECT_EQ(Students(), "E000000001:2 ECONT ECONT E000000002");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0002") << "the newest choice comes first";
    EXPECT_EQ(FieldText(Row(2).classCode), "");
    EXPECT_EQ(Row(1).unitTotal, 5);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_EQ(g_store.g_studentsDirty, 1);
    EXPECT_EQ(AddStudentChoice(2, 1), -1) << "row 2 is a choice row";
    EXPECT_EQ(AddStudentChoice(1, 5), -1) << "no lesson row 5";
}

TEST_F(StudentsTest, RemoveStudentChoiceLowersTheCountAndTheUnits) {
    Student("E000000001", {"L0001", "L0002"});
    Student("E000000002", {});
    Row(1).unitTotal = 5;
    // The arguments are the student's row, the choice's row and the lesson's row. Lesson row 2 is
    // worth 3 units, so the total falls from 5 to 2.
    EXPECT_EQ(RemoveStudentChoice(1, 3, 2), 0);
    EXPECT_EQ(Students(), "E000000001:1 ECONT E000000002");
    EXPECT_EQ(Row(1).unitTotal, 2);
    EXPECT_EQ(RemoveStudentChoice(1, 3, 1), -1) << "row 3 is a student";
    // Row 2 holds the remaining choice and so cannot stand for a student; row 4 in the next call
    // is past the three rows left.
    EXPECT_EQ(RemoveStudentChoice(2, 2, 1), -1);
    EXPECT_EQ(RemoveStudentChoice(1, 4, 1), -1);
}

TEST_F(StudentsTest, DeleteStudentRemovesItsChoicesAndLeavesTheClassRows) {
    Student("E000000001", {"L0001", "L0002"});
    Student("E000000002", {"L0003"});
    Student("E000000003", {});
    g_grid.g_classGrid[1] = 42;
    // A copy of the whole class grid, so that a change to any cell shows, not only to the marked
    // one.
    const ZeroedVector<int> classGrid = g_grid.g_classGrid;
    // The argument is the student's position: row 2 would be a choice of the first student, but
    // the second student goes, together with its choice row.
    EXPECT_EQ(DeleteStudent(2), 0);
    EXPECT_EQ(Students(), "E000000001:2 ECONT ECONT E000000003");
    EXPECT_EQ(g_grid.g_classGrid, classGrid);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    // Only two students are left, so positions 3 and 0 name nobody. Both calls still return 0 and
    // change nothing.
    EXPECT_EQ(DeleteStudent(3), 0);
    EXPECT_EQ(DeleteStudent(0), 0);
    EXPECT_EQ(Students(), "E000000001:2 ECONT ECONT E000000003");
}

TEST_F(StudentsTest, AStudentAddedAfterADeleteStartsWithoutCounts) {
    Student("E000000001", {"L0001"});
    Row(1).unitTotal = 2;
    Row(1).extraCount = 7;
    // The copy carries rowCount 1, unitTotal 2 and extraCount 7. AddStudent must clear all three,
    // because the new head has no choice rows behind it.
    StudentRec copy = Row(1);
    ASSERT_EQ(DeleteStudent(1), 0);
    ASSERT_EQ(AddStudent(copy), 0);
    EXPECT_EQ(Row(1).rowCount, 0);
    EXPECT_EQ(Row(1).unitTotal, 0);
    EXPECT_EQ(Row(1).extraCount, 0);
    EXPECT_EQ(FieldText(Row(1).code), "E000000001");
}

TEST_F(StudentsTest, NewStudentGetsTheDefaultsAndAFullTableReturnsMinusOne) {
    // The capacity counts rows, not students: with two heads in the table, even a choice for the
    // first student is refused.
    g_settings.g_studentCapacity = 2;
    g_settings.g_defaultSex = 1;
    Student("E000000001", {});
    StudentRec r{};
    char code[10];
    SetField(code, "E000000002");
    ASSERT_EQ(NewStudent(code, r), 0);
    EXPECT_EQ(Row(2).sex, 1);
    EXPECT_EQ(FieldText(Row(2).classCode), "C999999999");
    EXPECT_EQ(FieldText(Row(2).courseCode), "Q999999999");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "");
    SetField(code, "E000000003");
    EXPECT_EQ(NewStudent(code, r), -1);
    EXPECT_EQ(AddStudent(r), -1);
    EXPECT_EQ(AddStudentChoice(1, 1), -1);
    EXPECT_EQ(Students(), "E000000001 E000000002");
}

TEST_F(StudentsTest, SetStudentKeepsTheCounts) {
    Student("E000000001", {"L0001"});
    Row(1).unitTotal = 2;
    StudentRec r{};
    SetField(r.code, "E000000009");
    SetField(r.classCode, "C000000001");
    r.sex = 1;
    // A false count on purpose. SetStudent must keep the stored 1, since the head would otherwise
    // claim rows that belong to others; SetStudentRow below copies the record as it is and lets
    // the 9 through.
    r.rowCount = 9;
    ASSERT_EQ(SetStudent(1, r), 0);
    EXPECT_EQ(FieldText(Row(1).code), "E000000009");
    EXPECT_EQ(FieldText(Row(1).classCode), "C000000001");
    EXPECT_EQ(Row(1).sex, 1);
    EXPECT_EQ(Row(1).rowCount, 1);
    EXPECT_EQ(Row(1).unitTotal, 2);
    EXPECT_EQ(SetStudent(3, r), -1);
    ASSERT_EQ(SetStudentRow(1, r), 0);
    EXPECT_EQ(Row(1).rowCount, 9);
}

TEST_F(StudentsTest, HeadsAndExistence) {
    Student("E000000001", {"L0001", "L0002"});
    Student("E000000002", {});
    // The first student fills rows 1 to 3, so the second has its head in row 4. GetStudentHeadRow
    // counts from 0 and gives 3, GetStudentHeadIndex counts from 1 and gives 4.
    EXPECT_EQ(GetStudentHeadRow(2), 3);
    EXPECT_EQ(GetStudentHeadRow(3), -1);
    EXPECT_EQ(GetStudentHeadIndex(2), 4);
    // Neither 3 nor 5 names a student, yet the results differ: 3 is still within the table's four
    // rows and gives 0, 5 is beyond them and gives -1.
    EXPECT_EQ(GetStudentHeadIndex(3), 0);
    EXPECT_EQ(GetStudentHeadIndex(5), -1);
    // Found is -1 and absent is 0, so a caller must not compare the result with 1.
    EXPECT_EQ(StudentExists("E000000002"), -1);
    EXPECT_EQ(StudentExists("E000000003"), 0);
}

TEST_F(StudentsTest, ChoicesOfOneGroupMayNotShareAPeriod) {
    // Two choices clash when their period bits overlap within one group: 3 & 2 is 2, so L0001 and
    // L0003 clash, while 3 & 4 and 4 & 2 are 0.
    Group("XX00000100", {{"L0001", 3}, {"L0002", 4}, {"L0003", 2}});
    Group("XX00000200", {{"L0004", 3}});
    struct Case {
        std::vector<std::string> choices;
        int fits;
    };
    const Case cases[] = {
        {{"L0001", "L0002"}, 1},
        {{"L0001", "L0003"}, 0},
        {{"L0003", "L0001"}, 0},
        {{"L0001", "L0004"}, 1},  // the same bits in two groups
        {{"L0002", "L0003", "L0004"}, 1},
        {{}, 1},
    };
    for (const auto& c : cases) {
        // Empties the student table only; the groups stay for every case.
        g_store.g_studentCount = 0;
        Student("E000000001", c.choices);
        EXPECT_EQ(CheckStudentElectives(0), c.fits) << c.choices.size();
    }
}

TEST_F(StudentsTest, CheckOfOneChoiceLooksOnlyAtItsOwnCollisions) {
    Group("XX00000100", {{"L0001", 3}, {"L0002", 4}, {"L0003", 2}});
    Group("XX00000200", {{"L0004", 3}});
    Student("E000000001", {"L0001", "L0003", "L0004"});
    EXPECT_EQ(CheckStudentElectives(0), 0);
    // The student row counts from 0 and the choice from 1. Choices 1 and 2 clash with each other,
    // while choice 3 is alone in its group and passes although the student as a whole fails.
    EXPECT_EQ(CheckStudentElectiveChoice(0, 1), 0);
    EXPECT_EQ(CheckStudentElectiveChoice(0, 2), 0);
    EXPECT_EQ(CheckStudentElectiveChoice(0, 3), 1);
}

// Three students whose keys rank E000000002 < E000000003 < E000000001.
TEST_F(StudentsTest, SortStudentsByEachColumnInBothOrders) {
    // Indexed by the order of creation: E000000001 gets the highest key, E000000002 the lowest.
    const int rank[3] = {2, 0, 1};
    struct Case {
        int key;
        std::function<void(StudentRec&, int)> give;
    };
    const Case cases[] = {
        {0, [](StudentRec& s, int r) { DictName(FieldText(s.code), std::string(1, char('A' + r)) + "name", "zz"); }},
        {1, [](StudentRec& s, int r) { DictName(FieldText(s.code), "same", "ab" + std::string(1, char('a' + r))); }},
        {2, [](StudentRec& s, int r) { s.sex = r; }},
        {3, [](StudentRec& s, int r) {
             // The codes run against the names: rank 0 gets C000000003 with "Aclass". A sort by
             // class code would therefore give the reverse of the expected order.
             const std::string code = "C00000000" + std::to_string(3 - r);
             SetField(s.classCode, code);
             DictName(code, std::string(1, char('A' + r)) + "class");
         }},
        {4, [](StudentRec& s, int r) {
             const std::string code = "Q00000000" + std::to_string(3 - r);
             SetField(s.courseCode, code);
             // The course name is read from the course record, not from the code dictionary, so
             // each student gets a course of its own. The codes again run against the names.
             const int head = AddBlockRows(g_store.g_courses, g_store.g_courseCount, code, "QCONT", {});
             SetField(g_store.g_courses[std::size_t(head - 1)].name, "course " + std::string(1, char('a' + r)));
         }},
        {5, [](StudentRec&, int) {}},
        {6, [](StudentRec& s, int r) { s.unitTotal = 5 * r; }},
    };
    for (const auto& c : cases) {
        for (int order : {0, 1}) {
            ResetAllState();
            SetUp();
            // A braced list is evaluated from left to right, so the students are created in this
            // order and the heads are rows 1, 4 and 5.
            const int heads[3] = {Student("E000000001", {"L0001", "L0002"}), Student("E000000002", {}),
                                  Student("E000000003", {"L0003"})};
            for (int i = 0; i < 3; ++i) c.give(Row(heads[i]), rank[i]);
            ASSERT_EQ(SortStudents(c.key, order), 0);
            EXPECT_EQ(Students(), order == 0 ? "E000000002 E000000003:1 ECONT E000000001:2 ECONT ECONT"
                                             : "E000000001:2 ECONT ECONT E000000003:1 ECONT E000000002")
                << "key " << c.key << " order " << order;
        }
    }
    // Runs on what the last case left behind, key 6 in descending order.
    EXPECT_EQ(SortStudents(9, 0), 0);
    EXPECT_EQ(Students(), "E000000001:2 ECONT ECONT E000000003:1 ECONT E000000002") << "key 9 changes nothing";
}

TEST_F(StudentsTest, MoveStudentTakesItsChoicesAlong) {
    struct Case {
        int a, b, result;
        const char* expected;
    };
    // Student a is put before the student that stood at position b, so b may be one past the last.
    // With three students 1->4 moves the first to the end, 2->3 changes nothing and 1->5 is
    // refused.
    const Case cases[] = {
        {1, 4, 0, "E000000002 E000000003:2 ECONT ECONT E000000001:1 ECONT"},
        {3, 1, 0, "E000000003:2 ECONT ECONT E000000001:1 ECONT E000000002"},
        {1, 3, 0, "E000000002 E000000001:1 ECONT E000000003:2 ECONT ECONT"},
        {2, 2, 0, "E000000001:1 ECONT E000000002 E000000003:2 ECONT ECONT"},
        {2, 3, 0, "E000000001:1 ECONT E000000002 E000000003:2 ECONT ECONT"},
        {4, 1, -1, "E000000001:1 ECONT E000000002 E000000003:2 ECONT ECONT"},
        {1, 5, -1, "E000000001:1 ECONT E000000002 E000000003:2 ECONT ECONT"},
    };
    for (const auto& c : cases) {
        g_store.g_studentCount = 0;
        Student("E000000001", {"L0001"});
        Student("E000000002", {});
        Student("E000000003", {"L0002", "L0003"});
        EXPECT_EQ(MoveStudent(c.a, c.b), c.result) << c.a << "->" << c.b;
        EXPECT_EQ(Students(), c.expected) << c.a << "->" << c.b;
    }
}

TEST_F(StudentsTest, SwapWithNextAndMoveBlock) {
    Student("E000000001", {"L0001"});
    Student("E000000002", {"L0002", "L0003"});
    Student("E000000003", {});
    EXPECT_EQ(SwapStudentWithNext(0), 0);
    EXPECT_EQ(Students(), "E000000002:2 ECONT ECONT E000000001:1 ECONT E000000003");
    EXPECT_EQ(SwapStudentWithNext(2), -1) << "no student after the last";
    EXPECT_EQ(SwapStudentWithNext(-1), -1);
    // Here both numbers are 0-based rows: the block headed by row 5, E000000003, moves in front of
    // row 0. SwapStudentWithNext above takes a student's position instead.
    EXPECT_EQ(MoveStudentBlock(0, 5), 0);
    EXPECT_EQ(Students(), "E000000003 E000000002:2 ECONT ECONT E000000001:1 ECONT");
    EXPECT_EQ(MoveStudentBlock(0, 2), -1) << "row 2 is a choice row";
}
