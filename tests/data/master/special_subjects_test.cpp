/*
 * Exercises the functions that edit, search, move and sort a flat table in which a head row is
 * followed by its JCONT member rows, plus the removal of pieces by code. A test fills the global
 * g_store with lessons and special subjects, calls the functions and compares the table, mostly as
 * one printed string. Row numbers passed in and returned count from 1. JS rows own members as
 * other heads do, but several searches skip them, and a move or sort carries them with the head
 * before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/master/special_subjects.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class SpecialSubjectsTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    // Takes the 1-based row number the tested functions use, so Row(1) is element 0; an argument
    // below 1 would turn into a huge index.
    static SpecialSubjectRec& Row(int i) { return g_store.g_specialSubjects[std::size_t(i - 1)]; }

    // Lessons L0001 to L0004: teacher 1 gives L0001, teacher 2 L0002 and the second row of L0003,
    // teacher 3 L0004.
    static void FourLessons() {
        AddLessonRows({"L0001", {1}});
        AddLessonRows({"L0002", {2}});
        // Two teachers need two rows, L0003 and its LCONT row, so L0004 is lesson row 5 and not 4.
        AddLessonRows({"L0003", {4, 2}});
        AddLessonRows({"L0004", {3}});
    }
};

}  // namespace

TEST_F(SpecialSubjectsTest, DeleteSpecialSubjectRemovesTheHeadAndItsMembers) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001", "L0002", "L0003"});
    AddSpecialRows("J0002", {"L0004"});
    // The result counts the removed rows: the head and three members make 4. Two rows remain, so
    // row 3 below no longer exists.
    EXPECT_EQ(DeleteSpecialSubject(1), 4);
    EXPECT_EQ(SpecialSubjects(), "J0002:1 JCONT");
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
    EXPECT_EQ(DeleteSpecialSubject(3), -1);
    EXPECT_EQ(DeleteSpecialSubject(0), -1);
}

TEST_F(SpecialSubjectsTest, DeleteSpecialSubjectNeverDeletesBeyondItsMembers) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001"});
    // The head now claims four members while one follows it. The delete has to stop at the first
    // row that is not JCONT, here JS0001, and so returns 2; going by the count would take the head
    // J0002 as well.
    Row(1).rowCount = 4;
    AddSpecialRows("JS0001", {"L0002"});
    AddSpecialRows("J0002", {"L0004"});
    EXPECT_EQ(DeleteSpecialSubject(1), 2);
    EXPECT_EQ(SpecialSubjects(), "JS0001:1 JCONT J0002:1 JCONT");
}

TEST_F(SpecialSubjectsTest, DeleteSpecialSubjectOnAMemberRowLowersItsOwnersCount) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001", "L0002"});
    AddSpecialRows("JS0001", {"L0003", "L0004"});
    // Row 5 is the first member of JS0001, which stands in row 4. Removing it lowers the count of
    // the nearest head above from 2 to 1, and L0004 moves up into row 5.
    EXPECT_EQ(DeleteSpecialSubject(5), 1);
    EXPECT_EQ(SpecialSubjects(), "J0001:2 JCONT JCONT JS0001:1 JCONT");
    EXPECT_EQ(FieldText(Row(5).lessonCode), "L0004");
    EXPECT_EQ(DeleteSpecialSubject(2), 1);
    EXPECT_EQ(SpecialSubjects(), "J0001:1 JCONT JS0001:1 JCONT");
}

TEST_F(SpecialSubjectsTest, InsertPutsTheNewMemberFirstAndDeleteRowTakesItOut) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001", "L0002"});
    AddSpecialRows("J0002", {"L0004"});
    // The arguments are head row and lesson row. The new member lands in row 2, directly under the
    // head, which pushes the old members to rows 3 and 4 and J0002 to row 5.
    ASSERT_EQ(InsertSpecialSubjectRow(1, 3), 0);
    EXPECT_EQ(SpecialSubjects(), "J0001:3 JCONT JCONT JCONT J0002:1 JCONT");
    EXPECT_EQ(FieldText(Row(2).code), "JCONT");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0003");
    EXPECT_EQ(Row(2).lessonIndex, 3);
    EXPECT_EQ(FieldText(Row(2).name), "");
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);

    // The second argument is a row of the whole table, not an ordinal among the members. This call
    // is refused because its first argument, row 3, is a member and not a head.
    EXPECT_EQ(DeleteSpecialSubjectRow(3, 2), -1);
    EXPECT_EQ(DeleteSpecialSubjectRow(1, 5), -1) << "row 5 is a head";
    EXPECT_EQ(DeleteSpecialSubjectRow(1, 8), -1);
    ASSERT_EQ(DeleteSpecialSubjectRow(1, 3), 0);
    EXPECT_EQ(SpecialSubjects(), "J0001:2 JCONT JCONT J0002:1 JCONT");
    EXPECT_EQ(FieldText(Row(3).lessonCode), "L0002");

    EXPECT_EQ(InsertSpecialSubjectRow(1, 9), -1) << "no lesson row 9";
    EXPECT_EQ(InsertSpecialSubjectRow(7, 1), -1);
}

TEST_F(SpecialSubjectsTest, AddAndInsertIntoAFullTableReturnMinusOne) {
    // Three rows hold one head and two members, so the second insert fills the table. Both ways of
    // adding then fail and leave it as it was.
    g_settings.g_specialSubjectCapacity = 3;
    FourLessons();
    SpecialSubjectRec head{};
    SetField(head.code, "J0001");
    EXPECT_EQ(AddSpecialSubject(head), 0);
    EXPECT_EQ(InsertSpecialSubjectRow(1, 1), 0);
    EXPECT_EQ(InsertSpecialSubjectRow(1, 2), 0);
    EXPECT_EQ(InsertSpecialSubjectRow(1, 3), -1);
    EXPECT_EQ(AddSpecialSubject(head), -1);
    EXPECT_EQ(SpecialSubjects(), "J0001:2 JCONT JCONT");
}

// The rows built are 1 J0001, 4 JS0001, 6 JX00000100 and 8 JS0002, with members between. Head
// ordinal 3 finds nothing and gives 0, while 9 exceeds the eight rows and gives -1. Members are
// counted from below the given row, so row 2 gives 1.
TEST_F(SpecialSubjectsTest, HeadOrdinalsSkipMemberAndJsRows) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001", "L0002"});
    AddSpecialRows("JS0001", {"L0003"});
    AddSpecialRows("JX00000100", {"L0004"});
    AddSpecialRows("JS0002", {});
    struct Case {
        const char* what;
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"first head", [] { return GetSpecialSubjectHeadIndex(1); }, 1},
        {"second head skips the JS row", [] { return GetSpecialSubjectHeadIndex(2); }, 6},
        {"no third head", [] { return GetSpecialSubjectHeadIndex(3); }, 0},
        {"head ordinal out of range", [] { return GetSpecialSubjectHeadIndex(9); }, -1},
        {"first JS row", [] { return FindNthJsRow(1); }, 4},
        {"second JS row", [] { return FindNthJsRow(2); }, 8},
        {"no third JS row", [] { return FindNthJsRow(3); }, 0},
        {"members after the head", [] { return CountSpecialSubjectRows(1); }, 2},
        {"members after a member", [] { return CountSpecialSubjectRows(2); }, 1},
        {"the last row", [] { return CountSpecialSubjectRows(8); }, 0},
        {"row out of range", [] { return CountSpecialSubjectRows(9); }, -1},
        {"generated head", [] { return IsGroupSpecialSubject(6); }, 1},
        {"ordinary head", [] { return IsGroupSpecialSubject(1); }, 0},
        {"no such row", [] { return IsGroupSpecialSubject(20); }, 0},
        {"find", [] { return FindSpecialSubject("JS0001    "); }, 4},
        {"find absent", [] { return FindSpecialSubject("J0009     "); }, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

TEST_F(SpecialSubjectsTest, FindNthOfTeacherLooksThroughTheMemberLessons) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001", "L0002", "L0003"});  // teacher 2 in L0002; L0003 not looked at
    AddSpecialRows("JX00000100", {"L0002"});               // generated: never counted
    AddSpecialRows("J0002", {"L0003"});                    // teacher 2 in the LCONT row of L0003
    AddSpecialRows("JS0001", {"L0004", "L0002"});
    // Heads stand in rows 1, 5, 7 and 9. J0001 counts once for teacher 2 although two of its
    // members would match, and row 5 is passed over, so the second match is row 7.
    EXPECT_EQ(FindNthSpecialSubjectOfTeacher(1, 2), 1);
    EXPECT_EQ(FindNthSpecialSubjectOfTeacher(2, 2), 7);
    EXPECT_EQ(FindNthSpecialSubjectOfTeacher(3, 2), 0);
    EXPECT_EQ(FindNthSpecialSubjectOfTeacher(1, 3), 0) << "teacher 3 only in the JS row's members";
    EXPECT_EQ(FindNthSpecialSubjectOfTeacher(0, 2), -1);
    EXPECT_EQ(FindNthJsRowOfTeacher(1, 3), 9);
    EXPECT_EQ(FindNthJsRowOfTeacher(1, 2), 9);
    EXPECT_EQ(FindNthJsRowOfTeacher(2, 2), 0);
}

TEST_F(SpecialSubjectsTest, MoveCarriesTheMemberAndJsRows) {
    FourLessons();
    AddSpecialRows("J0001", {"L0001"});
    AddSpecialRows("J0002", {"L0002"});
    AddSpecialRows("JS0001", {"L0003"});
    // J0001 and its member go behind J0002 and also behind JS0001, which belongs with the head
    // before it, so J0001 ends in row 5.
    EXPECT_EQ(MoveSpecialSubject(1, 3), 0);
    EXPECT_EQ(SpecialSubjects(), "J0002:1 JCONT JS0001:1 JCONT J0001:1 JCONT");
    EXPECT_EQ(MoveSpecialSubject(1, 2), -1) << "row 2 is a member";
    EXPECT_EQ(MoveSpecialSubject(5, 1), -1);
}

// Three special subjects whose keys rank J0002 < J0003 < J0001.
TEST_F(SpecialSubjectsTest, SortByEachColumnInBothOrders) {
    // The ascending place of each head in the order added: J0001 gets 2, J0002 gets 0 and
    // JX00000100 gets 1.
    const int rank[3] = {2, 0, 1};
    struct Case {
        int key;
        std::function<void(SpecialSubjectRec&, int)> give;
    };
    // Each entry writes the rank into the field its key sorts by. The abbreviations differ in
    // their fifth character alone, so a comparison that stopped earlier could not order them.
    const Case cases[] = {
        {0, [](SpecialSubjectRec& s, int r) { SetField(s.name, std::string(1, char('A' + r)) + "name"); }},
        {1, [](SpecialSubjectRec& s, int r) { SetField(s.abbreviation, "abcd" + std::string(1, char('a' + r))); }},
        {2, [](SpecialSubjectRec& s, int r) { s.rowCount = r; }},
        {3, [](SpecialSubjectRec& s, int r) { s.classCount = r + 1; }},
        {4, [](SpecialSubjectRec& s, int r) { s.blockLength = r + 1; }},
        {5, [](SpecialSubjectRec& s, int r) { s.hours = r + 4; }},
        {6, [](SpecialSubjectRec& s, int r) { s.preference = 21 + r; }},
    };
    for (const auto& c : cases) {
        for (int order : {0, 1}) {
            // SetUp runs once for the whole test, but a sort reorders the table and the last key's
            // values would linger, so each pass starts over.
            ResetAllState();
            AllocateSmallTables();
            FourLessons();
            // The member rows are given by each rank so that key 2 (the row count) holds.
            const int heads[3] = {AddSpecialRows("J0001", {"L0001", "L0002"}), AddSpecialRows("J0002", {}),
                                  AddSpecialRows("JX00000100", {"L0003"})};
            AddSpecialRows("JS0001", {"L0004"});  // travels with JX00000100
            for (int i = 0; i < 3; ++i) c.give(Row(heads[i]), rank[i]);
            ASSERT_EQ(SortSpecialSubjects(c.key, order), 0) << "key " << c.key;
            std::vector<std::string> codes;
            for (int i = 1; i <= g_store.g_specialSubjectCount; ++i) codes.push_back(FieldText(Row(i).code));
            const std::vector<std::string> ascending{"J0002", "JX00000100", "JCONT", "JS0001", "JCONT",
                                                     "J0001", "JCONT", "JCONT"};
            // The blocks change places, not the rows inside them: JX00000100 is still followed by
            // its member, then the JS row and its member.
            const std::vector<std::string> descending{"J0001", "JCONT", "JCONT", "JX00000100", "JCONT",
                                                      "JS0001", "JCONT", "J0002"};
            EXPECT_EQ(codes, order == 0 ? ascending : descending) << "key " << c.key << " order " << order;
        }
    }
    EXPECT_EQ(SortSpecialSubjects(7, 0), -1);
    EXPECT_EQ(FieldText(Row(1).code), "J0001") << "key 7 changes nothing";
}

TEST_F(SpecialSubjectsTest, DeletePiecesOfCodeRemovesThePiecesWithTheirHours) {
    auto& d = g_store;
    AddClasses(3);
    AddTeachers(2);
    AddLessonRows({"L0001", {1}});
    AddLessonRows({"L0002", {2}});
    AddSpecialRows("J0001", {"L0001", "L0002"}, 3);
    AddPieceRows("P0001", "J0001", 1, {1, 2}, 5);
    AddPieceRows("P0002", "L0001", 1, {3});
    AddPieceRows("P0003", "J0001", 1, {3});
    for (auto& c : d.g_classes) c.lessonHours = 10;
    for (auto& t : d.g_teachers) t.assignedHours = 10;
    char code[10];
    SetField(code, "J0001");
    // Pieces are matched by their own code, so P0002 stays although its lesson L0001 is a member
    // of J0001. Class 3 loses just the 3 hours of P0003, 10 - 3 = 7, and P0001 is charged to its
    // teachers once despite its two classes.
    DeletePiecesOfCode(code);
    EXPECT_EQ(Pieces(), "P0002(3)/1");
    EXPECT_EQ(d.g_classes[0].lessonHours, 7);
    EXPECT_EQ(d.g_classes[1].lessonHours, 7);
    EXPECT_EQ(d.g_classes[2].lessonHours, 7);
    EXPECT_EQ(d.g_teachers[0].assignedHours, 4) << "two pieces of 3 hours";
    EXPECT_EQ(d.g_teachers[1].assignedHours, 4);
    EXPECT_EQ(d.g_piecesDirty, 1);
}
