/*
 * Checks the teacher table together with what hangs on it: the teacher grid, the lessons and the
 * computed loads. In the first half each teacher's grid rows carry a tag with the teacher's
 * number, so a delete, swap, move or sort that leaves the grid behind shows as a mismatch between
 * tags and codes. The second half builds a small timetable of lessons, a special subject and
 * pieces, and checks which lessons fall with a teacher and how hours and usable slots are counted.
 * All of it works on the shared g_store, g_grid, g_settings and g_flags, so loops over cases reset
 * the state first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/master/teachers.h"
#include "tests/data/master/master_records_fixture.h"

using namespace master_fixture;

namespace {

class TeachersTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    // Teachers T1 to Tn, each one's three grid rows tagged with its number.
    static void AddTeachers(int n, bool tagged = true) {
        for (int t = 1; t <= n; ++t) {
            TeacherRec rec{};
            ASSERT_EQ(NewTeacher(CodeOf('T', t).c_str(), rec), 0);
            if (tagged) TagRow(GRID_TEACHER, t, t);
        }
        // NewTeacher marks the table as changed. Clearing the flag lets a test see whether the
        // call under test marks it.
        g_store.g_teachersDirty = 0;
    }
    static TeacherRec& Teacher(int t) { return g_store.g_teachers[std::size_t(t - 1)]; }
    static std::vector<std::string> TeacherCodes() { return Codes(g_store.g_teachers, g_store.g_teacherCount); }
    // Compares the tag of each grid row with the number in the code of the teacher at the same
    // position, so it holds for any order as long as rows and teachers moved together.
    static void ExpectRowsWithTeachers() {
        EXPECT_EQ(RowTags(GRID_TEACHER, g_store.g_teacherCount), Numbers(g_store.g_teachers, g_store.g_teacherCount));
    }
};

TEST_F(TeachersTest, NewTeacherGetsNoneCodesAndTheSchoolDefaults) {
    auto& s = g_settings;
    s.g_teacherPeriodsPerDay = 6;
    s.g_teacherConsecutiveLimit = 3;
    s.g_teacherPeriodsPerWeek = 18;
    TagRow(GRID_TEACHER, 1, 9);  // left over from a deleted teacher
    TeacherRec rec{};
    // Filling the record with a nonzero byte makes a field that NewTeacher fails to set show up in
    // the checks below.
    std::memset(&rec, 0x7F, sizeof rec);
    EXPECT_EQ(NewTeacher(CodeOf('T', 4).c_str(), rec), 0);

    EXPECT_EQ(FieldText(rec.code), CodeOf('T', 4));
    EXPECT_EQ(FieldText(rec.subjectArea), "S999999999");
    for (const auto& meeting : rec.meetings) EXPECT_EQ(FieldText(meeting), "M999999999");
    EXPECT_EQ(FieldText(rec.homeroomClass), "C999999999");
    EXPECT_EQ(FieldText(rec.duties[0]), "");
    EXPECT_EQ(FieldText(rec.duties[1]), "");
    EXPECT_EQ(rec.periodsPerDay, 6);
    EXPECT_EQ(rec.consecutiveLimit, 3);
    EXPECT_EQ(rec.periodsPerWeek, 18);
    // These fields have no school default and start at 0; with the 0x7F filling each would
    // otherwise be a huge number.
    EXPECT_EQ(rec.displayOrder + rec.usableSlots + rec.assignedHours + rec.flags + rec.selfStudyCount + rec.examCount +
                  rec.annualExamCount + rec.spare,
              0);
    // The caller's record and the stored one must be equal byte for byte: NewTeacher fills rec and
    // stores the same content.
    EXPECT_EQ(std::memcmp(&Teacher(1), &rec, sizeof rec), 0);
    // The stale tag 9 is gone: a new teacher must not inherit the timetable of a deleted one in
    // the same row.
    EXPECT_EQ(RowTag(GRID_TEACHER, 1), 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

TEST_F(TeachersTest, NewTeacherReturnsMinusOneWhenTheTableIsFull) {
    const int capacity = g_settings.g_teacherCapacity;
    AddTeachers(capacity);
    TeacherRec rec{};
    EXPECT_EQ(NewTeacher("T999000001", rec), -1);
    EXPECT_EQ(AddTeacher(rec), -1);
    EXPECT_EQ(g_store.g_teacherCount, capacity);
    EXPECT_EQ(FindTeacher("T999000001"), -1);
    // The last teacher's row keeps its tag, so the refused add did not clear a row as a successful
    // one does.
    EXPECT_EQ(RowTag(GRID_TEACHER, capacity), capacity);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
}

TEST_F(TeachersTest, DeleteTeacherMovesTheLaterRowsUp) {
    AddTeachers(3);
    EXPECT_EQ(DeleteTeacher(2), 0);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {1, 3}));
    // The third row ends up as 0: after the rows move up, the one that becomes free is cleared and
    // not left as a second copy of teacher 3.
    EXPECT_EQ(RowTags(GRID_TEACHER, 3), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(TeachersTest, OperationsOutOfRangeChangeNothing) {
    AddTeachers(2);
    TeacherRec rec{};
    // These three calls count from 1, so with two teachers 0, 3 and -1 are all outside.
    for (int i : {0, 3, -1}) {
        EXPECT_EQ(GetTeacher(i, rec), -1) << i;
        EXPECT_EQ(SetTeacher(i, rec), -1) << i;
        EXPECT_EQ(DeleteTeacher(i), -1) << i;
    }
    // SwapTeachers counts from 0, so index 2 is already past the second teacher.
    EXPECT_EQ(SwapTeachers(0, 2), -1);
    EXPECT_EQ(MoveTeacher(3, 1), -1);
    // The target may be one past the last, here 3, to mean the end; 4 is too far.
    EXPECT_EQ(MoveTeacher(1, 4), -1);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {1, 2}));
    EXPECT_EQ(RowTags(GRID_TEACHER, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(g_store.g_teachersDirty + g_store.g_slotAttributesDirty + g_flags.g_dataChangeLevel, 0);
}

TEST_F(TeachersTest, GetAndSetCopyTheWholeRecord) {
    AddTeachers(2);
    TeacherRec rec{};
    std::memset(&rec, 'x', sizeof rec);
    // A recognisable value in a field no other check sets. SetTeacher copies the record whole, so
    // it has to come back too.
    rec.spare = 77;
    EXPECT_EQ(SetTeacher(2, rec), 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    TeacherRec back{};
    EXPECT_EQ(GetTeacher(2, back), 0);
    EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
}

TEST_F(TeachersTest, SwapAndMoveTakeTheRowsAlong) {
    AddTeachers(4);
    EXPECT_EQ(SwapTeachers(0, 3), 0);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {4, 2, 3, 1}));
    ExpectRowsWithTeachers();
    // The target is the position to insert before, and 5 is one past the last of four: the first
    // teacher, T4, goes to the end and 4 2 3 1 becomes 2 3 1 4.
    EXPECT_EQ(MoveTeacher(1, 5), 0);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {2, 3, 1, 4}));
    ExpectRowsWithTeachers();
    EXPECT_EQ(MoveTeacher(3, 1), 0);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {1, 2, 3, 4}));
    ExpectRowsWithTeachers();
    // Before the next teacher and before itself are both the place it already has, so the order
    // stays while the result is still 0.
    EXPECT_EQ(MoveTeacher(2, 3), 0);
    EXPECT_EQ(MoveTeacher(2, 2), 0);
    EXPECT_EQ(TeacherCodes(), CodesOf('T', {1, 2, 3, 4}));
}

// Three teachers whose keys give a known order for every column of the teacher list.
void BuildSortableTeachers() {
    AllocateSmallTables();
    for (int t = 1; t <= 3; ++t) {
        TeacherRec rec{};
        ASSERT_EQ(NewTeacher(CodeOf('T', t).c_str(), rec), 0);
        TagRow(GRID_TEACHER, t, t);
    }
    auto teacher = [](int t) -> TeacherRec& { return g_store.g_teachers[std::size_t(t - 1)]; };
    const char* names[] = {"BBB", "CCC", "AAA"};
    const char* abbrevs[] = {"b", "a", "c"};
    const char* areaNames[] = {"AAA", "CCC", "BBB"};
    const char* homeroomNames[] = {"CCC", "BBB", "AAA"};
    // Names of meeting k (rows) of teacher t (columns).
    const char* meetingNames[5][3] = {{"AAA", "BBB", "CCC"}, {"CCC", "AAA", "BBB"}, {"BBB", "CCC", "AAA"},
                                      {"AAA", "CCC", "BBB"}, {"CCC", "BBB", "AAA"}};
    const int order[] = {3, 1, 2}, consecutive[] = {2, 3, 1}, perDay[] = {1, 3, 2}, perWeek[] = {3, 2, 1};
    // Only the part-time bit counts, not the day mask beside it.
    const int flags[] = {TEACHER_FLAG_PART_TIME | FLAG_DAY_MASK, FLAG_DAY_MASK, TEACHER_FLAG_PART_TIME};
    for (int t = 1; t <= 3; ++t) {
        const std::size_t i = std::size_t(t - 1);
        TeacherRec& rec = teacher(t);
        Name(CodeOf('T', t), names[i], abbrevs[i]);
        SetField(rec.subjectArea, CodeOf('S', t));
        Name(CodeOf('S', t), areaNames[i], "");
        SetField(rec.homeroomClass, CodeOf('C', t));
        Name(CodeOf('C', t), homeroomNames[i], "");
        for (int k = 1; k <= 5; ++k) {
            // Gives every teacher and meeting a code of its own, for example M number 32 for
            // meeting 3 of teacher 2, so that each name can be chosen freely. The codes rise with
            // the teacher, so sorting by them would give 1, 2, 3.
            SetField(rec.meetings[k - 1], CodeOf('M', 10 * k + t));
            Name(CodeOf('M', 10 * k + t), meetingNames[k - 1][i], "");
        }
        rec.displayOrder = order[i];
        rec.consecutiveLimit = consecutive[i];
        rec.periodsPerDay = perDay[i];
        rec.periodsPerWeek = perWeek[i];
        rec.flags = flags[i];
    }
    // Own slot attributes: teacher 1 a △, teacher 3 a ×; teacher 2 only a duty-level ×.
    SetFamilySlotState(GRID_TEACHER, 1, 2, 2, CELL_UNDESIRABLE);
    // A state that comes from a duty must not count as the teacher's own, so teacher 2 ranks with
    // those who have none.
    SetFamilySlotState(GRID_TEACHER, 2, 2, 2, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
    SetFamilySlotState(GRID_TEACHER, 3, 3, 3, CELL_FORBIDDEN);
}

TEST(TeacherSorts, EveryColumnInBothOrdersTakesTheRowsAlong) {
    struct Case {
        int key;
        std::vector<int> ascending, descending;
    };
    // Ties keep their earlier order in both directions. Teachers 1 and 3 are both part-time, so
    // they follow teacher 2 as 1, 3 when ascending and lead as 1, 3 when descending. The slot
    // attributes behave alike: △ and × rank equal, as otherwise one direction would put 3 before
    // 1.
    const Case cases[] = {
        {TEACHER_SORT_DISPLAY_ORDER, {2, 3, 1}, {1, 3, 2}},
        {TEACHER_SORT_NAME, {3, 1, 2}, {2, 1, 3}},
        {TEACHER_SORT_ABBREV, {2, 1, 3}, {3, 1, 2}},
        {TEACHER_SORT_SUBJECT_AREA, {1, 3, 2}, {2, 3, 1}},
        {TEACHER_SORT_HOMEROOM, {3, 2, 1}, {1, 2, 3}},
        {5, {1, 2, 3}, {3, 2, 1}},  // meeting 1
        {6, {2, 3, 1}, {1, 3, 2}},
        {7, {3, 1, 2}, {2, 1, 3}},
        {8, {1, 3, 2}, {2, 3, 1}},
        {9, {3, 2, 1}, {1, 2, 3}},  // meeting 5
        {TEACHER_SORT_CONSECUTIVE, {3, 1, 2}, {2, 1, 3}},
        {TEACHER_SORT_PER_DAY, {1, 3, 2}, {2, 3, 1}},
        {TEACHER_SORT_PER_WEEK, {3, 2, 1}, {1, 2, 3}},
        {TEACHER_SORT_PART_TIME, {2, 1, 3}, {1, 3, 2}},  // part-time teachers last
        {TEACHER_SORT_SLOT_ATTRIBUTES, {2, 1, 3}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        for (int order : {SORT_ASCENDING, SORT_DESCENDING}) {
            // Each run starts again from the order 1, 2, 3; the expected order of ties depends on
            // it.
            ResetAllState();
            BuildSortableTeachers();
            const auto& expected = order == SORT_ASCENDING ? c.ascending : c.descending;
            EXPECT_EQ(SortTeachers(c.key, order), 0);
            EXPECT_EQ(Codes(g_store.g_teachers, 3), CodesOf('T', expected)) << c.key << "/" << order;
            // The tags equal the teachers' numbers, so the same list describes the grid rows after
            // the sort.
            EXPECT_EQ(RowTags(GRID_TEACHER, 3), expected) << c.key << "/" << order;
        }
    }
}

TEST(TeacherSorts, UnknownKeyOrOrderChangesNothing) {
    BuildSortableTeachers();
    // An unknown key gives -1, while a known key with an unknown order gives 0. In both cases
    // teachers and grid rows keep their places.
    EXPECT_EQ(SortTeachers(15, 0), -1);
    EXPECT_EQ(SortTeachers(-1, 0), -1);
    EXPECT_EQ(SortTeachers(TEACHER_SORT_NAME, 2), 0);
    EXPECT_EQ(Codes(g_store.g_teachers, 3), CodesOf('T', {1, 2, 3}));
    EXPECT_EQ(RowTags(GRID_TEACHER, 3), (std::vector<int>{1, 2, 3}));
}

TEST(TeacherSorts, EachFieldKeyOrdersByItsCodeField) {
    // For key k, the code numbers of its field in teachers 1, 2 and 3.
    struct Case {
        int key;
        char kind;
        std::array<int, 3> values;
    };
    // Key 1 uses the teacher's own code, 2 the subject area, 3 the homeroom class and 4 to 8 the
    // five meetings. The values 1, 3, 2 of key 4 must give T1, T3, T2.
    const Case cases[] = {
        {1, 'T', {5, 9, 1}}, {2, 'S', {2, 1, 3}}, {3, 'C', {3, 2, 1}}, {4, 'M', {1, 3, 2}},
        {5, 'M', {3, 1, 2}}, {6, 'M', {2, 3, 1}}, {7, 'M', {2, 1, 3}}, {8, 'M', {3, 2, 1}},
    };
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        std::vector<std::pair<int, std::string>> byValue;
        for (int t = 1; t <= 3; ++t) {
            TeacherRec rec{};
            // For key 1 the values become the teacher codes themselves, T5, T9 and T1; for the
            // other keys the codes are T1 to T3.
            const std::string code = CodeOf('T', c.key == 1 ? c.values[std::size_t(t - 1)] : t);
            ASSERT_EQ(NewTeacher(code.c_str(), rec), 0);
            // The tag is the number in the code and not the position, as the two differ for key 1.
            TagRow(GRID_TEACHER, t, NumberOf(code.c_str()));
            TeacherRec& stored = g_store.g_teachers[std::size_t(t - 1)];
            char* field = c.key == 1   ? stored.code
                          : c.key == 2 ? stored.subjectArea
                          : c.key == 3 ? stored.homeroomClass
                                       : stored.meetings[c.key - 4];
            // A plain pointer no longer carries the size of its array, so the ten bytes are passed
            // along.
            SetField(field, 10, CodeOf(c.kind, c.values[std::size_t(t - 1)]));
            byValue.push_back({c.values[std::size_t(t - 1)], code});
        }
        g_store.g_teachersDirty = 0;
        // Sorts pairs of value and teacher code. The values of a case are distinct, so the value
        // alone decides the expected order.
        std::sort(byValue.begin(), byValue.end());
        std::vector<std::string> expected;
        for (const auto& v : byValue) expected.push_back(v.second);

        EXPECT_EQ(SortTeachersByField(c.key), 0);
        EXPECT_EQ(Codes(g_store.g_teachers, 3), expected) << c.key;
        EXPECT_EQ(RowTags(GRID_TEACHER, 3), Numbers(g_store.g_teachers, 3)) << c.key;
        EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
        // A sort reports level 2, a deletion level 3.
        EXPECT_EQ(g_flags.g_dataChangeLevel, 2);
        EXPECT_EQ(g_store.g_teachersDirty, 1);
    }
}

TEST_F(TeachersTest, SortTeachersByFieldWithAnotherKeyChangesAndMarksNothing) {
    AddTeachers(2);
    // Puts T9 before T2, so that a sort by code, if one took place, would be visible.
    SetField(Teacher(1).code, CodeOf('T', 9));
    for (int key : {0, 9}) {
        EXPECT_EQ(SortTeachersByField(key), -1);
        // The two entry points report an unknown key differently, -1 and 0, but neither may
        // reorder or mark anything.
        EXPECT_EQ(SortTeachersByCodeField(key), 0);
    }
    EXPECT_EQ(TeacherCodes(), (std::vector<std::string>{CodeOf('T', 9), CodeOf('T', 2)}));
    EXPECT_EQ(g_flags.g_tableStructureChanged + g_flags.g_dataChangeLevel + g_store.g_teachersDirty, 0);
}

TEST_F(TeachersTest, FindsAndTheLookUpsOfDutiesHomeroomAndMeetings) {
    auto& d = g_store;
    AddTeachers(2);
    d.g_dutyCount = 2;
    SetField(d.g_duties[0].code, CodeOf('A', 1));
    SetField(d.g_duties[1].code, CodeOf('A', 2));
    for (int m = 1; m <= 3; ++m) SetField(d.g_meetings[std::size_t(m - 1)].code, CodeOf('M', m));
    d.g_meetingCount = 3;
    d.g_classCount = 2;
    SetField(d.g_classes[0].code, CodeOf('C', 1));
    SetField(d.g_classes[1].code, CodeOf('C', 2));
    TeacherRec& t = Teacher(1);
    SetField(t.duties[0], CodeOf('A', 2));
    SetField(t.duties[1], "A999999999");
    SetField(t.homeroomClass, CodeOf('C', 2));
    SetField(t.meetings[0], CodeOf('M', 3));
    SetField(t.meetings[1], CodeOf('M', 7));  // no such meeting
    SetField(t.meetings[2], "M999999999");
    TeacherRec& u = Teacher(2);
    SetField(u.duties[0], CodeOf('A', 8));
    SetField(u.duties[1], CodeOf('A', 1));
    SetField(u.homeroomClass, CodeOf('C', 5));

    EXPECT_EQ(FindTeacher(CodeOf('T', 2).c_str()), 2);
    EXPECT_EQ(FindTeacher(CodeOf('T', 3).c_str()), -1);
    EXPECT_EQ(TeacherExists(CodeOf('T', 1).c_str()), -1);
    EXPECT_EQ(TeacherExists(CodeOf('T', 3).c_str()), 0);

    // The look-ups return the 1-based position in the table they refer to, and 0 for nothing
    // found. A2 is the second duty, so the result is 2; the code A999999999 matches no record and
    // gives 0.
    EXPECT_EQ(GetTeacherDuty1(1), 2);
    EXPECT_EQ(GetTeacherDuty2(1), 0);
    // A8 is not in the duty table: an unknown code is treated like no duty, and the second duty A1
    // is still found.
    EXPECT_EQ(GetTeacherDuty1(2), 0);
    EXPECT_EQ(GetTeacherDuty2(2), 1);
    EXPECT_EQ(GetTeacherHomeroomClass(1), 2);
    EXPECT_EQ(GetTeacherHomeroomClass(2), 0);
    EXPECT_EQ(GetTeacherMeeting(1, 1), 3);
    EXPECT_EQ(GetTeacherMeeting(1, 2), 0);
    EXPECT_EQ(GetTeacherMeeting(1, 3), 0);
    // A teacher has five meetings counted from 1, so 6 and 0 are out of range and give 0, as an
    // invalid teacher does below.
    EXPECT_EQ(GetTeacherMeeting(1, 6), 0);
    EXPECT_EQ(GetTeacherMeeting(1, 0), 0);
    for (int i : {0, -1, 3}) {
        EXPECT_EQ(GetTeacherDuty1(i), 0) << i;
        EXPECT_EQ(GetTeacherDuty2(i), 0) << i;
        EXPECT_EQ(GetTeacherHomeroomClass(i), 0) << i;
        EXPECT_EQ(GetTeacherMeeting(i, 1), 0) << i;
    }
}

// Teachers T1 to T3 and lessons with head and LCONT rows:
//   row 1 L0001 teacher 1, 1 hour
//   row 2 L0002 teacher 1, 1 hour, row 3 its LCONT row with teacher 2
//   row 4 L0003 teacher 1, 2 hours, week-2 change -1
//   row 5 L0004 teacher 2, with an LCONT row of teacher 2 again
// a special subject J0001 of 3 hours with the members L0001 and L0002, and pieces
//   P0001 of J0001, P0002 of L0003 shared by two classes, P0003 of L0004.
class TeacherLessonsTest : public TeachersTest {
protected:
    void SetUp() override {
        TeachersTest::SetUp();
        auto& d = g_store;
        // No tags here: the load tests put their own cells into the teacher grid.
        AddTeachers(3, false);
        d.g_classCount = 2;
        SetField(d.g_classes[0].code, CodeOf('C', 1));
        SetField(d.g_classes[1].code, CodeOf('C', 2));
        Lesson("L0001", 1, 1, 0, {1});
        Lesson("L0002", 1, 1, 0, {1, 2});
        Lesson("L0003", 1, 2, -1, {1});
        Lesson("L0004", 1, 1, 0, {2, 2});
        SpecialSubjectRec head{};
        SetField(head.code, "J0001");
        // Counts the member rows without the head. Lesson heads differ: their rowCount includes
        // the head row itself.
        head.rowCount = 2;
        head.hours = 3;
        head.blockLength = 1;
        d.g_specialSubjects[0] = head;
        for (int m = 1; m <= 2; ++m) {
            SpecialSubjectRec row{};
            SetField(row.code, "JCONT");
            SetField(row.lessonCode, m == 1 ? "L0001" : "L0002");
            // The 1-based lesson row of the member's head. L0001 has one row, so L0002 starts in
            // row 2 and the two numbers happen to equal m.
            row.lessonIndex = m;
            d.g_specialSubjects[std::size_t(m)] = row;
        }
        d.g_specialSubjectCount = 3;
        // For a special subject the index is a row of the special subject table, here its head in
        // row 1. The indexes 4 and 5 of the next pieces are lesson rows.
        Piece("P0001", "J0001", 1, {1});
        Piece("P0002", "L0003", 4, {1, 2});
        Piece("P0003", "L0004", 5, {2});
    }
    // Writes one row per teacher. Hours, block length and week-2 change are repeated on the LCONT
    // rows, while the code and the row count are on the head only, so counting hours by row would
    // count a lesson several times.
    static void Lesson(const char* code, int block, int hours, int change, std::vector<int> teachers) {
        auto& d = g_store;
        for (std::size_t i = 0; i < teachers.size(); ++i) {
            LessonRec l{};
            SetField(l.code, i == 0 ? code : "LCONT");
            l.rowCount = i == 0 ? int(teachers.size()) : 0;
            l.blockLength = block;
            l.hours = hours;
            l.week2Change = change;
            l.teacherIndex = teachers[i];
            SetField(l.teacherCode, CodeOf('T', teachers[i]));
            SetField(l.roomCode, "R999999999");
            d.g_lessons[std::size_t(d.g_lessonCount++)] = l;
        }
    }
    // Writes one row per class. Only the first row names the lesson; the CONT rows leave the
    // lesson empty but carry the class and the share count.
    static void Piece(const char* code, const char* lesson, int index, std::vector<int> classes) {
        auto& d = g_store;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? code : "CONT");
            SetField(p.lessonCode, i == 0 ? lesson : "");
            SetField(p.classCode, CodeOf('C', classes[i]));
            p.lessonIndex = i == 0 ? index : 0;
            p.shareCount = int(classes.size());
            p.classIndex = classes[i];
            d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
        }
    }
    static std::vector<std::string> LessonCodes() { return Codes(g_store.g_lessons, g_store.g_lessonCount); }
    static std::vector<std::string> PieceCodes() { return Codes(g_store.g_pieces, g_store.g_pieceCount); }
};

TEST_F(TeacherLessonsTest, DeletingATeacherDeletesEveryLessonWithARowOfTheTeacher) {
    auto& d = g_store;
    // An elective group with the shared lesson L0002 and L0004 as members.
    ElectiveGroupRec group{};
    SetField(group.code, "XX00000100");
    group.rowCount = 2;
    d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = group;
    for (const char* lesson : {"L0002", "L0004"}) {
        ElectiveGroupRec member{};
        SetField(member.code, "XCONT");
        SetField(member.lessonCode, lesson);
        d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = member;
    }

    // Teacher 2 teaches L0002 on its LCONT row and L0004 on both rows.
    EXPECT_EQ(DeleteLessonsOfTeacher(CodeOf('T', 2).c_str()), 0);
    EXPECT_EQ(LessonCodes(), (std::vector<std::string>{"L0001", "L0003"}));
    // P0003 goes with L0004. L0002 had no piece of its own, being taught through J0001, and P0001
    // stays because it belongs to the special subject and not to the deleted member.
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{"P0001", "P0002", "CONT"}));
    EXPECT_EQ(Codes(d.g_specialSubjects, d.g_specialSubjectCount), (std::vector<std::string>{"J0001", "JCONT"}));
    EXPECT_EQ(FieldText(d.g_specialSubjects[1].lessonCode), "L0001");
    // Both members were deleted lessons, so only the head of the group is left.
    EXPECT_EQ(Codes(d.g_electiveGroups, d.g_electiveGroupCount), (std::vector<std::string>{"XX00000100"}));
    EXPECT_EQ(d.g_lessonsDirty, 1);
    EXPECT_EQ(d.g_piecesDirty, 1);
}

TEST_F(TeacherLessonsTest, DeletingATeacherOnHeadRowsDeletesTheirLessons) {
    EXPECT_EQ(DeleteLessonsOfTeacher(CodeOf('T', 1).c_str()), 0);
    // L0002 goes entirely, including the row of teacher 2: a lesson is deleted as a whole and not
    // just by the rows of one teacher. L0004 moves up to rows 1 and 2.
    EXPECT_EQ(LessonCodes(), (std::vector<std::string>{"L0004", "LCONT"}));
    // The special subject's piece stays; the special subject loses both member rows.
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{"P0001", "P0003"}));
    EXPECT_EQ(Codes(g_store.g_specialSubjects, g_store.g_specialSubjectCount), (std::vector<std::string>{"J0001"}));

    g_store.g_lessonsDirty = 0;
    // Teacher 3 has no lessons, so the call succeeds without marking the lessons as changed.
    EXPECT_EQ(DeleteLessonsOfTeacher(CodeOf('T', 3).c_str()), 0);
    EXPECT_EQ(LessonCodes(), (std::vector<std::string>{"L0004", "LCONT"}));
    EXPECT_EQ(g_store.g_lessonsDirty, 0);
}

TEST_F(TeacherLessonsTest, AddTeacherHoursOfLessonCountsTheFirstRowOfTheTeacherOnly) {
    // The arguments are lesson row, hours in week 1, hours in week 2 and teacher; the result is 1
    // when hours were added. Two matching rows still add the hours once.
    EXPECT_EQ(AddTeacherHoursOfLesson(5, 2, 1, 2), 1);  // L0004 has teacher 2 on both rows
    // One number holds both weeks: week 1 as it is and week 2 times 256, so 2 and 1 hours give 2 +
    // 256 = 258.
    EXPECT_EQ(Teacher(2).assignedHours, 2 + 256 * 1);
    EXPECT_EQ(AddTeacherHoursOfLesson(2, 1, 1, 2), 1);  // on the LCONT row
    EXPECT_EQ(Teacher(2).assignedHours, 2 + 256 + 1 + 256);
    // Teacher 2 does not teach L0001, so the answer is 0 and not an error. The next three calls
    // name a lesson row or a teacher that does not exist and give -1; the table has six lesson
    // rows and three teachers.
    EXPECT_EQ(AddTeacherHoursOfLesson(1, 1, 1, 2), 0);
    EXPECT_EQ(AddTeacherHoursOfLesson(-1, 1, 1, 2), -1);
    EXPECT_EQ(AddTeacherHoursOfLesson(7, 1, 1, 2), -1);
    EXPECT_EQ(AddTeacherHoursOfLesson(1, 1, 1, 4), -1);
    EXPECT_EQ(Teacher(2).assignedHours, 2 + 256 + 1 + 256);
}

TEST_F(TeacherLessonsTest, ComputeTeacherLoadsCountsASpecialSubjectOncePerTeacher) {
    // A leftover value that the calculation has to replace; teacher 3 has no lessons and must end
    // at 0.
    Teacher(3).assignedHours = 99;
    EXPECT_EQ(ComputeTeacherLoads(), 0);
    // Teacher 1: J0001 once (3 hours in both weeks), L0003 2 hours and 1 in week 2.
    EXPECT_EQ(Teacher(1).assignedHours, 3 + 256 * 3 + 2 + 256 * 1);
    // Teacher 2: J0001 through the LCONT row of L0002, L0004 once.
    EXPECT_EQ(Teacher(2).assignedHours, 3 + 256 * 3 + 1 + 256 * 1);
    EXPECT_EQ(Teacher(3).assignedHours, 0);
    EXPECT_EQ(Teacher(3).usableSlots, 30);
}

TEST_F(TeacherLessonsTest, UsableSlotsReadTheSlotRowsOfTheTeachersOwnDuties) {
    auto& d = g_store;
    d.g_dutyCount = 2;
    SetField(d.g_duties[0].code, CodeOf('A', 1));
    SetField(d.g_duties[1].code, CodeOf('A', 2));
    const int dutyX = SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP);
    SetDutySlotState(2, 1, 1, dutyX);
    SetDutySlotState(2, 3, 3, dutyX);
    SetDutySlotState(1, 1, 2, dutyX);
    SetDutySlotState(1, 1, 3, dutyX);
    SetDutySlotState(1, 1, 4, dutyX);
    // Teacher 2 has duty A2 twice, teacher 3 duty A1 twice, teacher 1 none.
    for (auto& duty : Teacher(2).duties) SetField(duty, CodeOf('A', 2));
    for (auto& duty : Teacher(3).duties) SetField(duty, CodeOf('A', 1));
    SetFamilySlotState(GRID_TEACHER, 1, 2, 1, CELL_FORBIDDEN);    // the teacher's own ×
    SetFamilySlotState(GRID_TEACHER, 1, 2, 2, CELL_UNDESIRABLE);  // △ leaves the slot usable
    SetFamilySlotState(GRID_TEACHER, 2, 3, 3, CELL_UNDESIRABLE);  // △ gives way to the duty's ×
    SetSchoolSlotState(5, 6, CELL_UNUSABLE);

    ComputeTeacherLoads();
    // Lost are the teacher's own × and the school's unusable slot, which counts for everyone.
    EXPECT_EQ(Teacher(1).usableSlots, 30 - 2);
    // Lost are both slots of duty A2 and the school's. The teacher's own △ on one of them does not
    // win it back.
    EXPECT_EQ(Teacher(2).usableSlots, 30 - 3);
    // Lost are the three slots of duty A1 and the school's.
    EXPECT_EQ(Teacher(3).usableSlots, 30 - 4);
}

TEST_F(TeacherLessonsTest, OneDutyBlocksASlotOnlyWhenTheOtherStateBlocksItToo) {
    auto& d = g_store;
    d.g_dutyCount = 1;
    SetField(d.g_duties[0].code, CodeOf('A', 1));
    SetDutySlotState(1, 1, 1, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
    SetField(Teacher(1).duties[0], CodeOf('A', 1));
    ComputeTeacherLoads();
    // The second duty place is empty and blocks nothing, so the × of the first alone takes no slot
    // away.
    EXPECT_EQ(Teacher(1).usableSlots, 30);
}

TEST_F(TeacherLessonsTest, RemainingLoadsCountUnitsStillToPlaceAndFreeWeekOneSlots) {
    auto& s = g_settings;
    auto& remaining = g_grid.g_pieceRemaining;
    // Only the first number of each pair enters the result; the second ones are different so that
    // using them by mistake would change the sums.
    remaining[0] = {2, 5};  // P0001
    remaining[1] = {1, 7};  // P0002
    remaining[2] = {9, 9};  // its continuation row counts nothing
    remaining[3] = {0, 4};  // P0003
    SetTeacherCell(1, 1, 1, 2, 1);  // teacher 1 holds a piece in day 1, period 1
    SetFamilySlotState(GRID_TEACHER, 1, 2, 1, CELL_FORBIDDEN);

    EXPECT_EQ(ComputeTeacherRemainingLoads(), 0);
    // Here the field holds a plain sum of units instead of two packed weeks: 2 from J0001 and 1
    // from L0003.
    EXPECT_EQ(Teacher(1).assignedHours, 2 + 1);
    // Teacher 2 gets the 2 units of J0001 through the LCONT row of L0002; P0003 has nothing left
    // to place.
    EXPECT_EQ(Teacher(2).assignedHours, 2);
    // One slot is taken by the placed piece and one by the teacher's own ×.
    EXPECT_EQ(Teacher(1).usableSlots, 30 - 2);

    s.g_timetableMode = TT_MODE_VARIABLE;
    // Ten days make 60 slots, but the remaining loads look only at the first five, so the result
    // stays 28 for teacher 1 and 30 for teacher 3.
    s.g_cycleDays = 10;
    s.g_week1Days = 5;
    SetFamilySlotState(GRID_TEACHER, 1, 2, 1, CELL_FORBIDDEN);
    SetTeacherCell(1, 1, 1, 2, 1);
    ComputeTeacherRemainingLoads();
    EXPECT_EQ(Teacher(1).usableSlots, 30 - 2) << "only the days of week 1";
    EXPECT_EQ(Teacher(3).usableSlots, 30);
    ComputeTeacherLoads();
    // ComputeTeacherLoads writes the same field but covers the whole cycle, so the value depends
    // on which of the two ran last.
    EXPECT_EQ(Teacher(3).usableSlots, 60);
}

}  // namespace
