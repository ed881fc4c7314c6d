/*
 * Exercises the operations on the lesson table: adding, deleting, finding, moving and sorting
 * lessons, and removing what refers to them. A lesson is a block of rows, a head with its own code
 * followed by LCONT rows for its further teachers, and the tests check above all that a block
 * stays whole. Each test allocates small tables, fills them through fixture helpers, calls one
 * operation and compares the table, rendered as a string, with the expected one. In that string
 * the figure after a lesson code is the head's row count, which includes the head itself. All
 * tests work on the shared globals g_store, g_settings and g_flags, so a loop over cases has to
 * reset them before each pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class LessonsTest : public ::testing::Test {
protected:
    // Helpers here index straight into the vectors of g_store, so the tables need their storage
    // before a test body runs.
    void SetUp() override { AllocateSmallTables(); }

    // Builds a subject whose teacher count decides how many rows NewLesson creates and whose units
    // become the hours of the head. Fields not set here stay zero through the value
    // initialisation.
    static SubjectNameRec SubjectName(const std::string& code, int teachers, int units) {
        SubjectNameRec s{};
        SetField(s.code, code);
        SetField(s.name, "Math");
        SetField(s.abbreviation, "Ma");
        s.teacherCount = teachers;
        s.units = units;
        return s;
    }

    // Appends at the current count and raises it, without a capacity check, so callers have to
    // stay within the small table. The teacher and unit counts of 1 are fillers, as the sorts that
    // use these rows look at name and abbreviation.
    static void AddSubjectNameRow(const std::string& code, const std::string& name, const std::string& abbrev) {
        SubjectNameRec s = SubjectName(code, 1, 1);
        SetField(s.name, name);
        SetField(s.abbreviation, abbrev);
        g_store.g_subjectNames[std::size_t(g_store.g_subjectNameCount++)] = s;
    }

    // Takes a one-based row, the numbering that AddLessonRows, FindLesson and DeleteLesson use,
    // and returns a reference, so tests can also change the row. Row 0 would wrap to a huge index.
    static LessonRec& Lesson(int row) { return g_store.g_lessons[std::size_t(row - 1)]; }
};

}  // namespace

TEST_F(LessonsTest, NewLessonAppendsAHeadAndOneLcontRowPerFurtherTeacher) {
    AddLessonRows({"L0001"});
    LessonRec head{};
    // Three teachers give one head and two LCONT rows, hence the count of 3 below. The code is
    // spelled out with its blanks because a code field is ten bytes wide.
    ASSERT_EQ(NewLesson("L0002     ", head, SubjectName("L000000007", 3, 4)), 0);
    EXPECT_EQ(Lessons(), "L0001:1 L0002:3 LCONT LCONT");
    EXPECT_EQ(std::memcmp(head.code, "L0002     ", 10), 0);
    const LessonRec& h = Lesson(2);
    EXPECT_EQ(FieldText(h.subjectCode), "L000000007");
    // Codes made of nines stand for "none chosen yet": a new lesson starts without subject area,
    // teacher and room, and its teacherIndex is -1 to match.
    EXPECT_EQ(FieldText(h.subjectAreaCode), "S999999999");
    EXPECT_EQ(FieldText(h.teacherCode), "T999999999");
    EXPECT_EQ(FieldText(h.roomCode), "R999999999");
    EXPECT_EQ(h.hours, 4);
    EXPECT_EQ(h.classCount, 1);
    EXPECT_EQ(h.blockLength, 1);
    EXPECT_EQ(h.teacherIndex, -1);
    const LessonRec& c = Lesson(3);
    // A continuation row carries its own teacher and room, but subject, hours and row count stay
    // empty, so those are to be read from the head.
    EXPECT_EQ(FieldText(c.subjectCode), "");
    EXPECT_EQ(FieldText(c.teacherCode), "T999999999");
    EXPECT_EQ(FieldText(c.roomCode), "R999999999");
    EXPECT_EQ(c.hours, 0);
    EXPECT_EQ(c.rowCount, 0);
    EXPECT_EQ(g_store.g_lessonsDirty, 1);
}

TEST_F(LessonsTest, NewLessonAddsNothingWhenTheWholeBlockDoesNotFit) {
    g_settings.g_lessonCapacity = 4;
    AddLessonRows({"L0001", {1, 2}});
    LessonRec head{};
    // Two of the four rows are taken and three are needed. The room has to be checked for the
    // whole block before the first row is written, otherwise a head with too few LCONT rows would
    // remain.
    EXPECT_EQ(NewLesson("L0002     ", head, SubjectName("L000000001", 3, 2)), -1);
    EXPECT_EQ(Lessons(), "L0001:2 LCONT");
    EXPECT_EQ(g_store.g_lessonsDirty, 0);
    // Two teachers need two rows, which brings the count from 2 to exactly 4; the next lesson
    // fails even with a single row.
    EXPECT_EQ(NewLesson("L0002     ", head, SubjectName("L000000001", 2, 2)), 0) << "exactly the room left";
    EXPECT_EQ(Lessons(), "L0001:2 LCONT L0002:2 LCONT");
    EXPECT_EQ(NewLesson("L0003     ", head, SubjectName("L000000001", 1, 2)), -1);
}

// The capacity limits the table, not the size of the vector behind it: with a capacity of 2 the
// third append is refused and the count stays at 2.
TEST_F(LessonsTest, AppendLessonOfAFullTableReturnsMinusOne) {
    g_settings.g_lessonCapacity = 2;
    EXPECT_EQ(AppendLesson(LessonRec{}), 0);
    EXPECT_EQ(AppendLesson(LessonRec{}), 0);
    EXPECT_EQ(AppendLesson(LessonRec{}), -1);
    EXPECT_EQ(g_store.g_lessonCount, 2);
}

TEST_F(LessonsTest, DeleteLessonOnAHeadRemovesItsBlock) {
    AddLessonRows({"L0001", {1, 2, 3}});
    AddLessonRows({"L0002"});
    // The return value is the number of rows removed, here the head and its two LCONT rows. One
    // row is left afterwards, so row 2 below is out of range, as row 0 always is in one-based
    // numbering.
    EXPECT_EQ(DeleteLesson(1), 3);
    EXPECT_EQ(Lessons(), "L0002:1");
    EXPECT_EQ(g_store.g_lessonsDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    EXPECT_EQ(DeleteLesson(2), -1);
    EXPECT_EQ(DeleteLesson(0), -1);
}

TEST_F(LessonsTest, DeleteLessonOnAnLcontRowLowersTheHeadCount) {
    AddLessonRows({"L0001", {1, 2, 3}});
    AddLessonRows({"L0002"});
    // Row 2 is a continuation row, so one row goes and the head's count drops from 3 to 2. Without
    // that correction the count would reach into L0002.
    EXPECT_EQ(DeleteLesson(2), 1);
    EXPECT_EQ(Lessons(), "L0001:2 LCONT L0002:1");
    EXPECT_EQ(Lesson(2).teacherIndex, 3) << "the row of teacher 2 went";
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
}

TEST_F(LessonsTest, DeleteLessonNeverDeletesIntoTheNextLesson) {
    AddLessonRows({"L0001", {1, 2}});
    Lesson(1).rowCount = 5;  // more rows announced than the block holds
    AddLessonRows({"L0002", {3, 4}});
    // The head claims five rows but only two belong to it, rows 3 and 4 being L0002. Deletion has
    // to stop at the next head instead of trusting the count, so it returns 2.
    EXPECT_EQ(DeleteLesson(1), 2);
    EXPECT_EQ(Lessons(), "L0002:2 LCONT");
}

TEST_F(LessonsTest, GetLessonCopiesARowOrTheNthHead) {
    AddLessonRows({"L0001", {1, 2}});
    AddLessonRows({"L0002", {3}});
    LessonRec r{};
    // The last argument chooses how the number is read: 1 counts heads, 0 counts rows. Number 2 is
    // therefore L0002, which stands in row 3, in the first mode and the LCONT row of L0001 in the
    // second.
    ASSERT_EQ(GetLesson(2, r, 1), 0);
    EXPECT_EQ(FieldText(r.code), "L0002");
    ASSERT_EQ(GetLesson(2, r, 0), 0);
    EXPECT_EQ(FieldText(r.code), "LCONT");
    EXPECT_EQ(GetLesson(3, r, 1), -1) << "no third head";
    EXPECT_EQ(GetLesson(4, r, 0), -1);
    EXPECT_EQ(GetLesson(0, r, 0), -1);
}

TEST_F(LessonsTest, FindsByHeadOrdinalTeacherAndElectiveFlag) {
    // The rows become 1 L0001, 2 LCONT, 3 L0002, 4 L0003 and 5 LCONT, with teacher 2 in rows 2, 3
    // and 5.
    AddLessonRows({"L0001", {1, 2}});
    AddLessonRows({"L0002", {2}});
    AddLessonRows({"L0003", {3, 2}});
    Lesson(3).elective = 1;
    Lesson(4).elective = 1;
    struct Case {
        const char* what;
        std::function<int()> call;
        int expected;
    };
    // Two failure values are kept apart: 0 says that the ordinal was acceptable but nothing
    // matched, -1 that it was out of range. Ordinal 4 lies within the five rows although there are
    // three heads, so it gives 0, while 6 gives -1. A teacher found in an LCONT row is reported by
    // the row of the head: row 2 yields 1 and row 5 yields 4. FindLesson differs and returns -1
    // for an absent code.
    const Case cases[] = {
        {"second head", [] { return GetLessonHeadIndex(2); }, 3},
        {"no fourth head", [] { return GetLessonHeadIndex(4); }, 0},
        {"head ordinal out of range", [] { return GetLessonHeadIndex(6); }, -1},
        {"first flagged", [] { return FindNthFlaggedLesson(1); }, 3},
        {"second flagged", [] { return FindNthFlaggedLesson(2); }, 4},
        {"no third flagged", [] { return FindNthFlaggedLesson(3); }, 0},
        {"teacher 2 in an LCONT row", [] { return FindNthLessonOfTeacher(1, 2); }, 1},
        {"teacher 2 second", [] { return FindNthLessonOfTeacher(2, 2); }, 3},
        {"teacher 2 third", [] { return FindNthLessonOfTeacher(3, 2); }, 4},
        {"teacher 2 fourth", [] { return FindNthLessonOfTeacher(4, 2); }, 0},
        {"teacher ordinal out of range", [] { return FindNthLessonOfTeacher(0, 2); }, -1},
        {"find by code", [] { return FindLesson("L0003     "); }, 4},
        {"find an absent code", [] { return FindLesson("L0009     "); }, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    LessonRec r{};
    // Unlike FindLesson, this returns 0 on success and hands back the record itself, so the result
    // must not be used as a row number.
    EXPECT_EQ(FindLessonByCode("L0002     ", r), 0);
    EXPECT_EQ(r.teacherIndex, 2);
    EXPECT_EQ(FindLessonByCode("L0009     ", r), -1);
}

TEST_F(LessonsTest, MoveLessonCarriesTheLcontRows) {
    AddLessonRows({"L0001", {1}});
    AddLessonRows({"L0002", {2, 3}});
    AddLessonRows({"L0003", {4, 5, 6}});
    // Indexes are zero-based here, the target first and the source second: the block at index 3
    // goes in front of index 0 and the other two blocks shift down by its three rows.
    EXPECT_EQ(MoveLesson(0, 3), 0);
    EXPECT_EQ(Lessons(), "L0003:3 LCONT LCONT L0001:1 L0002:2 LCONT");
    // Row 3 is the last row of the moved block, so teacher 6 shows that the continuation rows kept
    // their order.
    EXPECT_EQ(Lesson(3).teacherIndex, 6);
    EXPECT_EQ(MoveLesson(0, 1), -1) << "row 1 is an LCONT row";
    // A target behind the source is refused, and so is a source beyond the last index, 5. The
    // unchanged table below shows that a refused move leaves no partial result.
    EXPECT_EQ(MoveLesson(3, 0), -1);
    EXPECT_EQ(MoveLesson(0, 6), -1);
    EXPECT_EQ(Lessons(), "L0003:3 LCONT LCONT L0001:1 L0002:2 LCONT");
}

// Three lessons whose keys rank L0002 < L0003 < L0001; every key sorts the blocks into that
// order ascending and the reverse descending, the LCONT rows travelling with their heads.
TEST_F(LessonsTest, SortLessonsByEachColumnInBothOrders) {
    // Indexed by the order of insertion: L0001 gets rank 2, L0002 rank 0 and L0003 rank 1, so
    // neither sort order equals the initial one.
    const int rank[3] = {2, 0, 1};
    struct Case {
        int key;
        std::function<void(LessonRec&, int)> give;  // gives a head the key value of its rank
    };
    // Key 2, the subject area, is absent because it gathers lessons by the area table instead of
    // comparing values; it has a test of its own.
    const Case cases[] = {
        {0, [](LessonRec& l, int r) {
             const std::string code = "L00000000" + std::to_string(r + 1);
             SetField(l.subjectCode, code);
             // The abbreviations run the other way, so that only the name can give this order.
             AddSubjectNameRow(code, std::string(1, char('A' + r)) + "name", std::string(1, char('Z' - r)));
         }},
        {1, [](LessonRec& l, int r) {
             const std::string code = "L00000000" + std::to_string(r + 1);
             SetField(l.subjectCode, code);
             AddSubjectNameRow(code, std::string(1, char('Z' - r)) + "name", std::string(1, char('A' + r)));
         }},
        {3, [](LessonRec& l, int r) {
             // The codes run against the ranks, rank 0 getting the code ending in 3, so a sort by
             // code instead of by dictionary name would give the reverse order. The room case
             // works the same way.
             const std::string code = "T00000000" + std::to_string(3 - r);
             SetField(l.teacherCode, code);
             DictName(code, std::string(1, char('a' + r)) + "teacher");
         }},
        {4, [](LessonRec& l, int r) {
             const std::string code = "R00000000" + std::to_string(3 - r);
             SetField(l.roomCode, code);
             DictName(code, std::string(1, char('a' + r)) + "room");
         }},
        {5, [](LessonRec& l, int r) { l.classCount = r + 1; }},
        {6, [](LessonRec& l, int r) { l.blockLength = r + 1; }},
        {7, [](LessonRec& l, int r) { l.hours = 10 - 3 * (2 - r); }},
        {8, [](LessonRec& l, int r) { l.preference = r * 10; }},
    };
    for (const auto& c : cases) {
        for (int order : {0, 1}) {
            // Every pass starts from empty tables; otherwise the second order would begin with
            // sorted blocks and with subject names added twice.
            ResetAllState();
            AllocateSmallTables();
            const int heads[3] = {AddLessonRows({"L0001", {1, 2, 3}}), AddLessonRows({"L0002", {4}}),
                                  AddLessonRows({"L0003", {5, 6}})};
            for (int i = 0; i < 3; ++i) c.give(Lesson(heads[i]), rank[i]);
            ASSERT_EQ(SortLessons(c.key, order), 0) << "key " << c.key;
            EXPECT_EQ(Lessons(), order == 0 ? "L0002:1 L0003:2 LCONT L0001:3 LCONT LCONT"
                                            : "L0001:3 LCONT LCONT L0003:2 LCONT L0002:1")
                << "key " << c.key << " order " << order;
            // The codes of LCONT rows are all alike, so the teacher tells whose row it is.
            // Ascending, row 6 ends the block of L0001 with teacher 3; descending, it is L0002
            // with teacher 4.
            EXPECT_EQ(Lesson(6).teacherIndex, order == 0 ? 3 : 4) << "key " << c.key;
        }
    }
}

TEST_F(LessonsTest, SortLessonsWithAnUnknownKeyOrOrderChangesNothing) {
    AddLessonRows({"L0001", {1}, 5});
    AddLessonRows({"L0002", {2}, 1});
    EXPECT_EQ(SortLessons(9, 0), -1);
    EXPECT_EQ(SortLessons(-1, 0), -1);
    // An unknown order is accepted with 0 but sorts nothing, whereas an unknown key gives -1. The
    // lessons have 5 and 1 hours, so an ascending sort by key 7 would have swapped them.
    EXPECT_EQ(SortLessons(7, 2), 0);
    EXPECT_EQ(SortLessons(2, 2), 0);
    EXPECT_EQ(Lessons(), "L0001:1 L0002:1");
}

TEST_F(LessonsTest, SortBySubjectAreaGathersInTheOrderOfTheAreaTable) {
    for (const char* area : {"S000000001", "S000000002"}) {
        CodeRec r{};
        SetField(r.code, area);
        g_store.g_subjectAreas[std::size_t(g_store.g_subjectAreaCount++)] = r;
    }
    // Five lessons cover the cases: L000b and L000d share the first listed area, L000a has the
    // second, L000c names an area that is not in the table and L000e has none. Lessons of one area
    // keep their relative order.
    AddLessonRows({"L000a", {1}, 2, "L000000001", "S000000002"});
    AddLessonRows({"L000b", {1, 2}, 2, "L000000001", "S000000001"});
    AddLessonRows({"L000c", {1}, 2, "L000000001", "S000000003"});
    AddLessonRows({"L000d", {1}, 2, "L000000001", "S000000001"});
    AddLessonRows({"L000e", {1}, 2, "L000000001", "S999999999"});
    ASSERT_EQ(SortLessons(2, 0), 0);
    EXPECT_EQ(Lessons(), "L000b:2 LCONT L000d:1 L000a:1 L000c:1 L000e:1");
    ASSERT_EQ(SortLessons(2, 1), 0);
    // The first area is gathered too, so the lessons of no listed area still come last.
    EXPECT_EQ(Lessons(), "L000a:1 L000b:2 LCONT L000d:1 L000c:1 L000e:1");
}

// This sort compares the code fields themselves and needs no dictionary entries or subject names,
// unlike SortLessons. Only heads are given a value, as the LCONT rows just follow.
TEST_F(LessonsTest, SortByCodeFieldOrdersTheHeadsAscending) {
    struct Case {
        int key;
        std::function<void(LessonRec&, int)> give;
    };
    const Case cases[] = {
        {1, [](LessonRec& l, int r) { SetField(l.subjectCode, "L00000000" + std::to_string(r)); }},
        {2, [](LessonRec& l, int r) { SetField(l.subjectAreaCode, "S00000000" + std::to_string(r)); }},
        {3, [](LessonRec& l, int r) { SetField(l.teacherCode, "T00000000" + std::to_string(r)); }},
        {4, [](LessonRec& l, int r) { SetField(l.roomCode, "R00000000" + std::to_string(r)); }},
    };
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        // AddLessonRows returns the one-based row of the new head, which Lesson takes directly.
        // The digits 3, 1 and 2 make L0002, L0003, L0001 the ascending order.
        c.give(Lesson(AddLessonRows({"L0001", {1, 2, 3}})), 3);
        c.give(Lesson(AddLessonRows({"L0002", {4}})), 1);
        c.give(Lesson(AddLessonRows({"L0003", {5, 6}})), 2);
        EXPECT_EQ(SortLessonsByCodeField(c.key), 0);
        EXPECT_EQ(Lessons(), "L0002:1 L0003:2 LCONT L0001:3 LCONT LCONT") << "key " << c.key;
        EXPECT_EQ(g_flags.g_dataChangeLevel, 2);
    }
    // An unknown key returns 0 here, not -1 as in SortLessons, and leaves the order of the last
    // pass in place.
    EXPECT_EQ(SortLessonsByCodeField(6), 0);
    EXPECT_EQ(Lessons(), "L0002:1 L0003:2 LCONT L0001:3 LCONT LCONT");
}

TEST_F(LessonsTest, SortByElectiveGroupPutsLessonsOfNoGroupFirst) {
    AddLessonRows({"L0001", {1, 2}});
    AddLessonRows({"L0002"});
    AddLessonRows({"L0003"});
    auto& d = g_store;
    AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, "XX00000100", "XCONT", {"L0003"});
    AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, "XX00000200", "XCONT", {"L0001"});
    // Argument and result are zero-based: lesson index 0 is L0001, whose group head is at index 2
    // because the first group takes two rows. L0002 at index 2 is in no group and gives -1, as
    // does index 9, which is beyond the table.
    EXPECT_EQ(FindElectiveGroupOfLesson(0), 2);
    EXPECT_EQ(FindElectiveGroupOfLesson(3), 0);
    EXPECT_EQ(FindElectiveGroupOfLesson(2), -1);
    EXPECT_EQ(FindElectiveGroupOfLesson(9), -1);
    // Sorted by group index, L0002 with -1 comes first, then L0003 with 0 and L0001 with 2.
    EXPECT_EQ(SortLessonsByCodeField(5), 0);
    EXPECT_EQ(Lessons(), "L0002:1 L0003:1 L0001:2 LCONT");
}

// A lesson used everywhere: by pieces, ordinary and generated special subjects, a course, two
// students and two elective groups. Its cascade removes exactly its rows, lowering every count.
TEST_F(LessonsTest, DeleteLessonReferencesRemovesEveryRowThatNamesTheLesson) {
    auto& d = g_store;
    AddClasses(3);
    AddTeachers(2);
    AddLessonRows({"L0001", {1, 2}, 2});
    AddLessonRows({"L0002", {1}, 3});
    // The hours set below follow from these pieces. Class 3 has P0002 with 3 hours and P0003 with
    // 2, so 5; teacher 1 gives all three pieces, 2 + 3 + 2 = 7, and teacher 2 gives the two of
    // L0001, 4.
    AddPieceRows("P0001", "L0001", 1, {1, 2}, 5);
    AddPieceRows("P0002", "L0002", 2, {3});
    AddPieceRows("P0003", "L0001", 1, {3});
    d.g_classes[0].lessonHours = 2;
    d.g_classes[1].lessonHours = 2;
    d.g_classes[2].lessonHours = 5;
    d.g_teachers[0].assignedHours = 7;
    d.g_teachers[1].assignedHours = 4;
    AddSpecialRows("J0001", {"L0002", "L0001"});
    AddSpecialRows("JX00000100", {"L0001"});
    AddSpecialRows("J0002", {"L0001"});
    AddBlockRows(d.g_courses, d.g_courseCount, "Q000000001", "QCONT", {"L0001", "L0002"});
    AddBlockRows(d.g_courses, d.g_courseCount, "Q999999999", "QCONT", {});
    AddBlockRows(d.g_students, d.g_studentCount, "E000000001", "ECONT", {"L0002", "L0001"});
    AddBlockRows(d.g_students, d.g_studentCount, "E000000002", "ECONT", {"L0001"});
    d.g_students[0].unitTotal = 5;
    d.g_students[3].unitTotal = 2;
    AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, "XX00000100", "XCONT", {"L0001", "L0002"});
    AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, "XX00000200", "XCONT", {"L0001"});

    char code[10];
    SetField(code, "L0001");
    DeleteLessonReferences(code);

    // In the piece string the class stands in parentheses and the number of classes after the
    // slash. Both pieces of L0001 are gone, including the CONT row of P0001.
    EXPECT_EQ(Pieces(), "P0002(3)/1");
    EXPECT_EQ(d.g_classes[0].lessonHours, 0);
    EXPECT_EQ(d.g_classes[1].lessonHours, 0);
    EXPECT_EQ(d.g_classes[2].lessonHours, 3);
    EXPECT_EQ(d.g_teachers[0].assignedHours, 3);
    EXPECT_EQ(d.g_teachers[1].assignedHours, 0);
    // For these tables the figure counts the members without the head, and a head with no members
    // shows none. J0002 keeps its head although its last member went.
    EXPECT_EQ(SpecialSubjects(), "J0001:1 JCONT JX00000100:1 JCONT J0002") << "generated members are left alone";
    EXPECT_EQ(FieldText(d.g_specialSubjects[1].lessonCode), "L0002");
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT Q999999999");
    EXPECT_EQ(FieldText(d.g_courses[1].lessonCode), "L0002");
    EXPECT_EQ(Students(), "E000000001:1 ECONT E000000002");
    EXPECT_EQ(d.g_students[0].unitTotal, 3);
    // The second student started at index 3 and moved to 2 when the first lost a row. Each total
    // fell by the lesson's 2 hours.
    EXPECT_EQ(d.g_students[2].unitTotal, 0);
    EXPECT_EQ(Groups(), "XX00000100:1 XCONT XX00000200");
    EXPECT_EQ(FieldText(d.g_electiveGroups[1].lessonCode), "L0002");
    for (int flag : {d.g_piecesDirty, d.g_specialSubjectsDirty, d.g_coursesDirty, d.g_studentsDirty,
                     d.g_electiveGroupsDirty})
        EXPECT_EQ(flag, 1);

    // The cascade leaves the lesson's own rows in place, so deleting them is a separate step, and
    // the lesson can still be found by its code.
    EXPECT_EQ(DeleteLesson(FindLesson(code)), 2);
    EXPECT_EQ(Lessons(), "L0002:1");
}

TEST_F(LessonsTest, MembersOfAJsRowLowerTheJsRowsCount) {
    AddLessonRows({"L0001"});
    AddLessonRows({"L0002"});
    AddSpecialRows("J0001", {"L0002"});
    AddSpecialRows("JS0001", {"L0001", "L0002"});
    char code[10];
    SetField(code, "L0001");
    // A JS row is treated like an ordinary J row and loses its member, in contrast to the JX row
    // of the cascade test, which keeps it.
    DeleteSpecialSubjectRowsOfLesson(code);
    EXPECT_EQ(SpecialSubjects(), "J0001:1 JCONT JS0001:1 JCONT");
}

TEST_F(LessonsTest, SubtractLessonHoursOnAHeadRemovesThePieceWithAllItsClasses) {
    auto& d = g_store;
    AddClasses(4);
    AddTeachers(2);
    // Teacher 1 gives two of the lesson's rows but teaches the piece once.
    AddLessonRows({"L0001", {1, 1, 2}, 2});
    AddPieceRows("P0001", "L0001", 1, {1, 2, 3}, 5);
    AddPieceRows("P0002", "L0001", 1, {4});
    for (auto& c : d.g_classes) c.lessonHours = 10;
    d.g_teachers[0].assignedHours = 10;
    d.g_teachers[1].assignedHours = 10;
    // The argument is a one-based piece row, not a lesson row. On the head row the whole piece
    // goes: classes 1 to 3 lose 2 hours each, and teacher 1 loses 2 rather than 4 despite having
    // two rows in the lesson.
    EXPECT_EQ(SubtractLessonHours(1), 0);
    EXPECT_EQ(Pieces(), "P0002(4)/1");
    EXPECT_EQ(d.g_classes[0].lessonHours, 8);
    EXPECT_EQ(d.g_classes[1].lessonHours, 8);
    EXPECT_EQ(d.g_classes[2].lessonHours, 8);
    EXPECT_EQ(d.g_classes[3].lessonHours, 10);
    EXPECT_EQ(d.g_teachers[0].assignedHours, 8);
    EXPECT_EQ(d.g_teachers[1].assignedHours, 8);
    EXPECT_EQ(d.g_piecesDirty, 1);
    // Only the row of P0002 is left, so row 2 no longer exists.
    EXPECT_EQ(SubtractLessonHours(2), -1);
    EXPECT_EQ(SubtractLessonHours(0), -1);
}

TEST_F(LessonsTest, SubtractLessonHoursTakesWeek2HoursInTheTwoWeekModes) {
    struct Case {
        int mode;
        int expected;
    };
    // Hours of the second week are kept in the same integer in units of 256. Weekly mode takes
    // only the 2 hours and leaves 98; the two-week modes also take 256 for one hour in week 2 and
    // leave -158.
    for (const Case& c : {Case{TT_MODE_WEEKLY, 100 - 2}, Case{TT_MODE_FIXED, 100 - 2 - 256 * 1},
                          Case{TT_MODE_VARIABLE, 100 - 2 - 256 * 1}}) {
        ResetAllState();
        AllocateSmallTables();
        g_settings.g_timetableMode = c.mode;
        AddClasses(1);
        AddTeachers(1);
        AddLessonRows({"L0001", {1}, 2, "L000000001", "S999999999", 1, -1});
        AddPieceRows("P0001", "L0001", 1, {1});
        g_store.g_classes[0].lessonHours = 100;
        g_store.g_teachers[0].assignedHours = 100;
        SubtractLessonHours(1);
        EXPECT_EQ(g_store.g_classes[0].lessonHours, c.expected) << "mode " << c.mode;
        EXPECT_EQ(g_store.g_teachers[0].assignedHours, c.expected) << "mode " << c.mode;
    }
}

// The class cascade removes the row of the deleted class; the piece goes on for the others.
TEST_F(LessonsTest, DeletingTheMiddleClassOfASharedPieceKeepsTheOtherClasses) {
    auto& d = g_store;
    AddClasses(3);
    AddTeachers(1);
    AddLessonRows({"L0001", {1}, 2});
    AddPieceRows("P0001", "L0001", 1, {1, 2, 3}, 5);
    AddPieceRows("P0002", "L0001", 1, {2});
    for (auto& c : d.g_classes) c.lessonHours = 10;
    d.g_teachers[0].assignedHours = 10;

    // Row 2 is the CONT row of class 2. Only that class loses its 2 hours, and both remaining rows
    // have their class count lowered from 3 to 2.
    EXPECT_EQ(SubtractLessonHours(2), 0);
    EXPECT_EQ(Pieces(), "P0001(1)/2 CONT(3)/2 P0002(2)/1");
    EXPECT_EQ(d.g_classes[0].lessonHours, 10);
    EXPECT_EQ(d.g_classes[1].lessonHours, 8);
    EXPECT_EQ(d.g_classes[2].lessonHours, 10);
    EXPECT_EQ(d.g_teachers[0].assignedHours, 10) << "the teacher still gives the piece";
    EXPECT_EQ(d.g_pieces[0].kind, PIECE_KIND_SINGLE + PIECE_KIND_SHARED_OFFSET);

    // The row of class 3 has moved up to row 2, so the same argument now removes that class. With
    // one class left the piece also has to lose the shared offset in its kind.
    EXPECT_EQ(SubtractLessonHours(2), 0);
    EXPECT_EQ(Pieces(), "P0001(1)/1 P0002(2)/1");
    EXPECT_EQ(d.g_classes[2].lessonHours, 8);
    EXPECT_EQ(d.g_pieces[0].kind, PIECE_KIND_SINGLE) << "a piece of one class is no shared piece";
}

TEST_F(LessonsTest, ClearWeek2ShiftsClearsLessonsAndSpecialSubjects) {
    AddLessonRows({"L0001", {1, 2}, 2, "L000000001", "S999999999", 1, -1});
    // The change is set on the LCONT row as well, because clearing has to cover every row of the
    // lesson and not just the head.
    g_store.g_lessons[1].week2Change = 3;
    AddSpecialRows("J0001", {"L0001"});
    g_store.g_specialSubjects[0].week2Change = 2;
    ClearWeek2Shifts();
    for (int i = 0; i < g_store.g_lessonCount; ++i) EXPECT_EQ(g_store.g_lessons[std::size_t(i)].week2Change, 0);
    EXPECT_EQ(g_store.g_specialSubjects[0].week2Change, 0);
    EXPECT_EQ(g_store.g_lessonsDirty, 1);
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
}
