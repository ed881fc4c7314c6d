/*
 * Tests the tables of classes and grades together with what hangs on their positions: the slot
 * rows in the grid, the targets of events, and the references held by teachers, students, lesson
 * pieces and elective groups. Most tests tag each grid row with a number matching its record's
 * code, run one operation, and then compare codes, tags and change flags. The data lives in the
 * globals g_store, g_settings and g_flags, so loops that rebuild it call ResetAllState and
 * AllocateSmallTables before each case. Two derived fixtures add the referring records for the
 * cascade tests and the lessons for the hour and slot counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/event_file.h"
#include "data/master/classes.h"
#include "data/master/elective_groups.h"
#include "tests/data/master/master_records_fixture.h"

using namespace master_fixture;

namespace {

// Base fixture with small empty tables. Mind the two ways of counting: most class and grade
// functions take positions from 1, while the vectors in g_store and the two swap functions count
// from 0.
class ClassesTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    // Classes C1 to Cn, each one's three grid rows tagged with its number.
    static void AddClasses(int n, bool tagged = true) {
        // Expects an empty table, since tag and code number match the position only then. The
        // dirty flag is cleared at the end so that a test sees the marks of its own operation.
        for (int c = 1; c <= n; ++c) {
            ClassRec rec{};
            // A failed ASSERT leaves just this helper; the calling test goes on with fewer
            // classes.
            ASSERT_EQ(NewClass(CodeOf('C', c).c_str(), rec), 0);
            if (tagged) TagRow(GRID_CLASS, c, c);
        }
        g_store.g_classesDirty = 0;
    }
    static void AddGrades(int n) {
        for (int g = 1; g <= n; ++g) {
            ASSERT_EQ(AddGrade(CodeOf('G', g).c_str()), 0);
            TagRow(GRID_GRADE, g, g);
        }
        g_store.g_gradesDirty = 0;
    }
    // Writes the grade code straight into the record: c counts from 1, the grade need not exist,
    // and no dirty flag is set.
    static void SetGradeOf(int c, const std::string& grade) {
        SetField(g_store.g_classes[std::size_t(c - 1)].gradeCode, grade);
    }
    static std::vector<std::string> ClassCodes() { return Codes(g_store.g_classes, g_store.g_classCount); }
    static std::vector<std::string> GradeCodes() { return Codes(g_store.g_grades, g_store.g_gradeCount); }
    // Row tags of every class equal the numbers of the classes' codes.
    static void ExpectRowsWithClasses() {
        // Works only if the rows were tagged with the code numbers beforehand. A record moved
        // without its row, or a row without its record, then shows as a difference.
        EXPECT_EQ(RowTags(GRID_CLASS, g_store.g_classCount), Numbers(g_store.g_classes, g_store.g_classCount));
    }
};

TEST_F(ClassesTest, NewClassFillsTheRecordAndClearsTheRowsItTakes) {
    AddClasses(1);
    TagRow(GRID_CLASS, 2, 9);  // left over from a deleted class
    ClassRec rec{};
    // Values left in the caller's record must not reach the new class, so they are set to
    // something other than zero first.
    rec.usableSlots = rec.lessonHours = 5;
    EXPECT_EQ(NewClass(CodeOf('C', 2).c_str(), rec), 0);
    EXPECT_EQ(FieldText(rec.code), CodeOf('C', 2));
    // This code stands for "no grade set"; a new class starts with it until a grade is assigned.
    EXPECT_EQ(FieldText(rec.gradeCode), "G999999999");
    EXPECT_EQ(rec.usableSlots, 0);
    EXPECT_EQ(rec.lessonHours, 0);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {1, 2}));
    // The stale tag 9 in row 2 is gone. Without the clearing, the new class would take over the
    // slots of the deleted one.
    EXPECT_EQ(RowTags(GRID_CLASS, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(g_store.g_classesDirty, 1);
}

TEST_F(ClassesTest, NewClassAndNewGradeReturnMinusOneWhenTheTableIsFull) {
    const int classes = g_settings.g_classCapacity, grades = g_settings.g_gradeCapacity;
    AddClasses(classes);
    AddGrades(grades);
    ClassRec rec{};
    CodeRec grade{};
    // A full table is refused before anything changes: the checks below find the same counts, the
    // last rows still tagged, the code absent and the dirty flags at 0.
    EXPECT_EQ(NewClass("C999000001", rec), -1);
    EXPECT_EQ(AddClass(rec), -1);
    EXPECT_EQ(NewGrade("G999000001", grade), -1);
    EXPECT_EQ(AddGrade("G999000001"), -1);
    EXPECT_EQ(g_store.g_classCount, classes);
    EXPECT_EQ(g_store.g_gradeCount, grades);
    EXPECT_EQ(FindClass("C999000001"), -1);
    EXPECT_EQ(RowTag(GRID_CLASS, classes), classes);
    EXPECT_EQ(RowTag(GRID_GRADE, grades), grades);
    EXPECT_EQ(g_store.g_classesDirty, 0);
    EXPECT_EQ(g_store.g_gradesDirty, 0);
}

TEST_F(ClassesTest, DeleteClassMovesTheLaterRowsUpAndClearsTheLastRow) {
    AddClasses(3);
    EXPECT_EQ(DeleteClass(1), 0);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {2, 3}));
    // Rows 2 and 3 move up with their classes, and the freed third row is cleared so that no slot
    // states stay behind the last class.
    EXPECT_EQ(RowTags(GRID_CLASS, 3), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(g_store.g_classesDirty, 1);
    // The grid rows moved too, so the slot attributes need saving along with the classes.
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);

    // After the first delete two classes are left, so position 2 is the last: no row has to move
    // and its own is just cleared.
    EXPECT_EQ(DeleteClass(2), 0);  // the last class
    EXPECT_EQ(ClassCodes(), CodesOf('C', {2}));
    EXPECT_EQ(RowTags(GRID_CLASS, 2), (std::vector<int>{2, 0}));
}

TEST_F(ClassesTest, DeleteGradeMovesTheLaterSlotRowsUp) {
    AddGrades(3);
    EXPECT_EQ(DeleteGrade(2), 0);
    EXPECT_EQ(GradeCodes(), CodesOf('G', {1, 3}));
    EXPECT_EQ(RowTags(GRID_GRADE, 3), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(g_store.g_gradesDirty, 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
}

TEST_F(ClassesTest, OperationsOutOfRangeChangeNothing) {
    AddClasses(2);
    AddGrades(2);
    ClassRec rec{};
    char code[10];
    // With two records the valid positions are 1 and 2, so these are the values just outside on
    // both sides and a negative one.
    for (int i : {0, 3, -1}) {
        EXPECT_EQ(GetClass(i, rec), -1) << i;
        EXPECT_EQ(SetClass(i, rec), -1) << i;
        EXPECT_EQ(DeleteClass(i), -1) << i;
        EXPECT_EQ(GetGrade(i, code), -1) << i;
        EXPECT_EQ(SetGrade(i, code), -1) << i;
        EXPECT_EQ(DeleteGrade(i), -1) << i;
    }
    // The swap counts from 0, so index 2 is already past the second class.
    EXPECT_EQ(SwapClasses(0, 2), -1);
    EXPECT_EQ(SwapGrades(-1, 1), -1);
    EXPECT_EQ(MoveClass(0, 1), -1);
    // The target may be one past the last class, here 3, meaning "to the end"; 4 is the first one
    // refused. The source has no such extra position, so 3 fails there.
    EXPECT_EQ(MoveClass(1, 4), -1);
    EXPECT_EQ(MoveClass(3, 1), -1);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {1, 2}));
    EXPECT_EQ(GradeCodes(), CodesOf('G', {1, 2}));
    EXPECT_EQ(RowTags(GRID_CLASS, 3), (std::vector<int>{1, 2, 0}));
    // Adding the flags checks them in one go: a single mark would make the sum differ from 0.
    EXPECT_EQ(g_store.g_classesDirty + g_store.g_gradesDirty + g_store.g_slotAttributesDirty, 0);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
}

TEST_F(ClassesTest, GetSetAndCopyClassRecords) {
    AddClasses(2);
    ClassRec rec{};
    SetField(rec.code, CodeOf('C', 7));
    SetField(rec.gradeCode, CodeOf('G', 1));
    // Two weeks share one number: 30 slots in the first week and 29 in the second give 30 + 256 *
    // 29 = 7454. The record must carry it through unchanged.
    rec.usableSlots = 30 + 256 * 29;
    rec.lessonHours = 28;
    EXPECT_EQ(SetClass(2, rec), 0);
    EXPECT_EQ(g_store.g_classesDirty, 1);
    ClassRec back{};
    EXPECT_EQ(GetClass(2, back), 0);
    // Compares the whole record byte by byte, so a field forgotten in the copy shows without being
    // named here.
    EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
    ClassRec copy{};
    CopyClassRec(copy, rec);
    EXPECT_EQ(std::memcmp(&copy, &rec, sizeof rec), 0);
}

TEST_F(ClassesTest, MoveClassTakesItsRowsAlong) {
    struct Case {
        int a, b;
        std::vector<int> expected;
    };
    // The class a is put in front of the class now at b, counted before a is taken out. So 1 to 3
    // gives 2, 1, 3, 4, and 5 means the end of four classes. Moving to the own position or the one
    // after it changes nothing.
    const Case cases[] = {
        {2, 3, {1, 2, 3, 4}}, {2, 2, {1, 2, 3, 4}}, {1, 5, {2, 3, 4, 1}}, {4, 1, {4, 1, 2, 3}},
        {1, 3, {2, 1, 3, 4}}, {3, 1, {3, 1, 2, 4}}, {4, 4, {1, 2, 3, 4}}, {4, 5, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // The tables are global, so each case starts from a fresh store; otherwise it would work
        // on the order left by the one before.
        ResetAllState();
        AllocateSmallTables();
        AddClasses(4);
        EXPECT_EQ(MoveClass(c.a, c.b), 0) << c.a << "->" << c.b;
        EXPECT_EQ(ClassCodes(), CodesOf('C', c.expected)) << c.a << "->" << c.b;
        ExpectRowsWithClasses();
    }
}

TEST_F(ClassesTest, SwapClassesAndGradesTakeTheirRowsAlong) {
    AddClasses(3);
    AddGrades(3);
    EXPECT_EQ(SwapClasses(0, 2), 0);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {3, 2, 1}));
    ExpectRowsWithClasses();
    EXPECT_EQ(SwapGrades(1, 2), 0);
    EXPECT_EQ(GradeCodes(), CodesOf('G', {1, 3, 2}));
    EXPECT_EQ(RowTags(GRID_GRADE, 3), (std::vector<int>{1, 3, 2}));
}

// The codes an event names when it is written: the classes, then the grades, at their positions now.
std::vector<std::string> EventTargets(const EventRec& e) {
    // One more than the longest line, for the terminator.
    char line[kEventLineMax + 1];
    const int length = FormatEventLine(e, line);
    EXPECT_GT(length, 0);
    std::vector<std::string> codes;
    // The bound keeps a code that would reach past the written length from being read. A column
    // starting with a blank holds no target and is skipped.
    for (int at = kEventTargetColumn; at + CODE_LEN <= length; at += kEventTargetStep)
        if (line[at] != ' ') codes.emplace_back(line + at, std::size_t(CODE_LEN));
    return codes;
}

TEST_F(ClassesTest, EventsKeepNamingTheirClassesAndGradesWhenTheseMoveOrGo) {
    struct Case {
        const char* step;
        // A plain function pointer, so the lambdas in the table must not capture anything; this is
        // why they spell out their numbers instead of using C and G.
        void (*run)();
        std::vector<std::string> targets;
        int dirty;  // the events need saving: a class or grade they named is gone
    };
    const auto C = [](int n) { return CodeOf('C', n); };
    const auto G = [](int n) { return CodeOf('G', n); };
    // An event stores positions, not codes, so its bits have to follow the records. Moving C1 to
    // the end shifts C2 and C4 from positions 2 and 4 to 1 and 3. The codes come out in table
    // order, which is why C4 precedes C2 once it stands in front.
    const Case cases[] = {
        {"move C1 to the end", [] { ASSERT_EQ(MoveClass(1, 5), 0); }, {C(2), C(4), G(3)}, 0},
        {"move C4 to the front", [] { ASSERT_EQ(MoveClass(4, 1), 0); }, {C(4), C(2), G(3)}, 0},
        {"swap C1 and C4", [] { ASSERT_EQ(SwapClasses(0, 3), 0); }, {C(4), C(2), G(3)}, 0},
        {"swap G1 and G3", [] { ASSERT_EQ(SwapGrades(0, 2), 0); }, {C(2), C(4), G(3)}, 0},
        {"move C4 to the front, sort by code",
         [] {
             // Two steps in a row: the sort must start from the bits as the move left them and
             // bring them back to positions 2 and 4.
             ASSERT_EQ(MoveClass(4, 1), 0);
             ASSERT_EQ(SortClassesByCode(1), 0);
         },
         {C(2), C(4), G(3)}, 0},
        {"delete C1, named by none", [] { ASSERT_EQ(DeleteClass(1), 0); }, {C(2), C(4), G(3)}, 0},
        {"delete C2", [] { ASSERT_EQ(DeleteClass(2), 0); }, {C(4), G(3)}, 1},
        {"delete G1, named by none", [] { ASSERT_EQ(DeleteGrade(1), 0); }, {C(2), C(4), G(3)}, 0},
        {"delete G3", [] { ASSERT_EQ(DeleteGrade(3), 0); }, {C(2), C(4)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ResetAllState();
        AllocateSmallTables();
        AddClasses(4);
        AddGrades(3);
        // The two events are written into existing entries, so the table must have room for them
        // before it is indexed.
        ASSERT_GE(g_store.g_events.size(), 2u);
        g_store.g_eventCount = 2;
        g_store.g_events[0] = EventRec{};
        g_store.g_events[0].firstDay = g_store.g_events[0].lastDay = 10;
        g_store.g_events[0].classMasks[0] = 0b1010;  // C2 and C4
        // Grade g has bit g, whereas class c has bit c - 1 in its mask: G3 is bit 3, but C2 and C4
        // are bits 1 and 3.
        g_store.g_events[0].targets = 1 << 3;     // G3
        g_store.g_events[1] = EventRec{};
        // The second event names no single class or grade. Its value must survive each step as it
        // is, although bits are being shifted in the first.
        g_store.g_events[1].targets = EVENT_TARGET_WHOLE_SCHOOL;
        c.run();
        EXPECT_EQ(EventTargets(g_store.g_events[0]), c.targets);
        EXPECT_EQ(g_store.g_events[1].targets, EVENT_TARGET_WHOLE_SCHOOL);
        EXPECT_EQ(g_store.g_eventsDirty, c.dirty);
    }
}

// Three classes whose keys give a different order for each sort key.
void BuildSortableClasses() {
    AllocateSmallTables();
    for (int g = 1; g <= 3; ++g) ASSERT_EQ(AddGrade(CodeOf('G', g).c_str()), 0);
    for (int c = 1; c <= 3; ++c) {
        ClassRec rec{};
        ASSERT_EQ(NewClass(CodeOf('C', c).c_str(), rec), 0);
        TagRow(GRID_CLASS, c, c);
    }
    // Names: a Shift-JIS name sorts after ASCII names (bytes compare unsigned).
    Name(CodeOf('C', 1), "BBB", "c");
    Name(CodeOf('C', 2), "一組", "a");
    Name(CodeOf('C', 3), "AAA", "b");
    // Grade names in another order than the grade codes.
    Name(CodeOf('G', 1), "CCC", "");
    Name(CodeOf('G', 2), "AAA", "");
    Name(CodeOf('G', 3), "BBB", "");
    // C1 gets grade name AAA, C2 CCC and C3 BBB, so sorting by grade name gives C1, C3, C2. By
    // grade code it would be C2, C1, C3, so a sort by the wrong field would be noticed.
    SetField(g_store.g_classes[0].gradeCode, CodeOf('G', 2));
    SetField(g_store.g_classes[1].gradeCode, CodeOf('G', 1));
    SetField(g_store.g_classes[2].gradeCode, CodeOf('G', 3));
    // Own blocked slots: class 1 an Ｈ．Ｒ., class 3 a ×; class 2 only a grade-level Ｈ．Ｒ.
    SetFamilySlotState(GRID_CLASS, 1, 2, 2, SLOT_HR);
    SetFamilySlotState(GRID_CLASS, 2, 2, 2, SlotCode(SLOT_HR, SLOT_LEVEL_GROUP));
    SetFamilySlotState(GRID_CLASS, 3, 3, 4, CELL_FORBIDDEN);
}

TEST(ClassSorts, EveryKeyInBothOrdersTakesTheRowsAlong) {
    struct Case {
        int key, order;
        std::vector<int> expected;
    };
    // For key 3, C2 comes first in ascending order, since a state set at group level is not its
    // own. C1 and C3 have one own blocked slot each, so they tie, and in both orders C1 stands
    // before C3 here.
    const Case cases[] = {
        {0, 0, {3, 1, 2}}, {0, 1, {2, 1, 3}},  // name
        {1, 0, {2, 3, 1}}, {1, 1, {1, 3, 2}},  // abbreviation
        {2, 0, {1, 3, 2}}, {2, 1, {2, 3, 1}},  // grade name
        {3, 0, {2, 1, 3}}, {3, 1, {1, 3, 2}},  // own blocked slots
    };
    for (const auto& c : cases) {
        // Each case sorts the same starting order C1, C2, C3, so no result depends on the sort
        // before.
        ResetAllState();
        BuildSortableClasses();
        EXPECT_EQ(SortClasses(c.key, c.order), 0);
        EXPECT_EQ(Codes(g_store.g_classes, 3), CodesOf('C', c.expected)) << c.key << "/" << c.order;
        EXPECT_EQ(RowTags(GRID_CLASS, 3), c.expected) << c.key << "/" << c.order;
    }
}

TEST(ClassSorts, UnknownKeyOrOrderChangesNothing) {
    BuildSortableClasses();
    EXPECT_EQ(SortClasses(4, 0), -1);
    EXPECT_EQ(SortClasses(99, 1), -1);
    // An unknown order is reported differently from an unknown key: it returns 0 and still moves
    // nothing.
    EXPECT_EQ(SortClasses(0, 2), 0);
    // Grades have the keys 0 to 2, so 3, which is valid for classes, is refused here.
    EXPECT_EQ(SortGrades(3, 0), -1);
    EXPECT_EQ(Codes(g_store.g_classes, 3), CodesOf('C', {1, 2, 3}));
    EXPECT_EQ(RowTags(GRID_CLASS, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(ClassesTest, SortGradesByNameAbbreviationAndGradeLevelSlots) {
    AddGrades(3);
    Name(CodeOf('G', 1), "CCC", "b");
    Name(CodeOf('G', 2), "AAA", "c");
    Name(CodeOf('G', 3), "BBB", "a");
    // Grade 2 has a grade-level 裁量 slot, grade 3 only a class-level ×, which does not count.
    SetGradeSlotState(2, 4, 5, SlotCode(SLOT_DISCRETIONARY, SLOT_LEVEL_GROUP));
    SetGradeSlotState(3, 4, 5, CELL_FORBIDDEN);
    // The cases run one after the other: grades 1 and 3 tie on key 2 and keep the order that the
    // abbreviation sort left.
    struct Case {
        int key, order;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 0, {2, 3, 1}}, {0, 1, {1, 3, 2}}, {1, 0, {3, 1, 2}},
        {1, 1, {2, 1, 3}}, {2, 0, {1, 3, 2}}, {2, 1, {2, 3, 1}},
    };
    // The store is not rebuilt between cases. The last one starts from 1, 3, 2 and ends with 2, 3,
    // 1: grade 2 goes to the front and the tied grades 1 and 3 change places, so the order among
    // ties must not be relied on.
    for (const auto& c : cases) {
        EXPECT_EQ(SortGrades(c.key, c.order), 0);
        EXPECT_EQ(GradeCodes(), CodesOf('G', c.expected)) << c.key << "/" << c.order;
        EXPECT_EQ(RowTags(GRID_GRADE, 3), c.expected) << c.key << "/" << c.order;
    }
}

TEST_F(ClassesTest, EveryGradeLevelSlotAttributeCountsInTheGradeSort) {
    const CellState families[] = {CELL_FORBIDDEN, SLOT_HR, SLOT_MORAL, SLOT_CLUB, SLOT_ASSEMBLY, SLOT_INTEGRATED,
                                  SLOT_ELECTIVE, SLOT_DISCRETIONARY};
    // One slot at group level is enough to put grade 1 behind grade 2. If a family were not
    // counted, the two grades would tie and the order would stay G1, G2.
    for (CellState family : families) {
        ResetAllState();
        AllocateSmallTables();
        AddGrades(2);
        SetGradeSlotState(1, 1, 1, SlotCode(family, SLOT_LEVEL_GROUP));
        EXPECT_EQ(SortGrades(2, 0), 0);
        EXPECT_EQ(GradeCodes(), CodesOf('G', {2, 1})) << family;
    }
}

TEST_F(ClassesTest, ReorderClassesByCodeOrGradeCodeMarksTheReorder) {
    auto& d = g_store;
    AddClasses(3);
    // Codes C3, C1, C2 with grades G1, G3, G2.
    SetField(d.g_classes[0].code, CodeOf('C', 3));
    SetField(d.g_classes[1].code, CodeOf('C', 1));
    SetField(d.g_classes[2].code, CodeOf('C', 2));
    SetGradeOf(1, CodeOf('G', 1));
    SetGradeOf(2, CodeOf('G', 3));
    SetGradeOf(3, CodeOf('G', 2));
    // AddClasses tagged the rows by position, but the codes have been changed since. The tags are
    // set again from the codes, which ExpectRowsWithClasses needs.
    for (int c = 1; c <= 3; ++c) TagRow(GRID_CLASS, c, NumberOf(d.g_classes[std::size_t(c - 1)].code));

    // Key 1 goes by class code. Unlike a plain sort, the reorder is also checked for the flags it
    // raises: changed table structure, events to be reloaded and a change level of 2.
    EXPECT_EQ(ReorderClasses(1), 0);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {1, 2, 3}));
    ExpectRowsWithClasses();
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_EQ(d.g_classesDirty, 1);
    EXPECT_EQ(g_flags.g_eventsNeedReload, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 2);

    // The level is put above the 2 that the reorder asks for, and must still be 3 afterwards.
    g_flags.g_dataChangeLevel = 3;  // a raise never lowers
    EXPECT_EQ(ReorderClasses(2), 0);
    // Key 2 goes by the grade code in the record: C3 has G1, C2 has G2 and C1 has G3.
    EXPECT_EQ(ClassCodes(), CodesOf('C', {3, 2, 1}));  // grades G1, G2, G3
    ExpectRowsWithClasses();
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(ClassesTest, ReorderClassesWithAnotherKeyChangesAndMarksNothing) {
    AddClasses(2);
    // C9 in front of C2 is out of order, so a sort that ran in spite of the unknown key would be
    // seen.
    SetField(g_store.g_classes[0].code, CodeOf('C', 9));
    for (int key : {0, 3}) {
        // The two functions answer an unknown key differently: the reorder returns -1, the sort 0.
        EXPECT_EQ(ReorderClasses(key), -1);
        EXPECT_EQ(SortClassesByCode(key), 0);
    }
    EXPECT_EQ(ClassCodes(), (std::vector<std::string>{CodeOf('C', 9), CodeOf('C', 2)}));
    EXPECT_EQ(g_flags.g_tableStructureChanged + g_flags.g_eventsNeedReload + g_flags.g_dataChangeLevel, 0);
    EXPECT_EQ(g_store.g_classesDirty, 0);
}

TEST_F(ClassesTest, FindsExistenceTestsAndTheGradeOfAClass) {
    AddGrades(2);
    AddClasses(4);
    SetGradeOf(1, CodeOf('G', 2));
    SetGradeOf(2, "G999999999");
    SetGradeOf(3, CodeOf('G', 7));  // no such grade
    SetGradeOf(4, "G99990001");     // a "not set" grade however it ends

    EXPECT_EQ(FindClass(CodeOf('C', 3).c_str()), 3);
    EXPECT_EQ(FindClass(CodeOf('C', 5).c_str()), -1);
    // Mind the opposite meanings of -1: the existence tests return it for "found" and 0 for "not
    // found", while the find functions return a position from 1, or -1 when there is none.
    EXPECT_EQ(ClassExists(CodeOf('C', 1).c_str()), -1);
    EXPECT_EQ(ClassExists(CodeOf('C', 5).c_str()), 0);
    EXPECT_EQ(FindGrade(CodeOf('G', 2).c_str()), 2);
    EXPECT_EQ(GradeExists(CodeOf('G', 1).c_str()), -1);
    EXPECT_EQ(GradeExists(CodeOf('G', 3).c_str()), 0);

    // Class 1 alone names a grade in the table. An unset grade, an unknown one and a position
    // outside 1 to 4 all give 0, so 0 can be used as "no grade" without a range check.
    const int expected[] = {0, 2, 0, 0, 0, 0};  // classes 0 to 5
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(GetClassGrade(c), expected[c]) << c;
    EXPECT_EQ(GetClassGrade(-1), 0);
}

TEST_F(ClassesTest, ClearGradeReferencesResetsTheClassesOfTheGrade) {
    AddClasses(3);
    SetGradeOf(1, CodeOf('G', 1));
    SetGradeOf(2, CodeOf('G', 2));
    SetGradeOf(3, CodeOf('G', 1));
    EXPECT_EQ(ClearGradeReferences(CodeOf('G', 1).c_str()), 0);
    EXPECT_EQ(FieldText(g_store.g_classes[0].gradeCode), "G999999999");
    EXPECT_EQ(FieldText(g_store.g_classes[1].gradeCode), CodeOf('G', 2));
    EXPECT_EQ(FieldText(g_store.g_classes[2].gradeCode), "G999999999");
    EXPECT_EQ(g_store.g_classesDirty, 1);

    // Cleared so that the second call can show that a code no class refers to leaves the flag
    // alone.
    g_store.g_classesDirty = 0;
    ClearGradeReferences(CodeOf('G', 5).c_str());
    EXPECT_EQ(g_store.g_classesDirty, 0);
}

// A store with classes C1 to C3, a lesson of teacher 1 and its pieces, a teacher, students and
// elective groups that refer to the classes.
class ClassCascadeTest : public ClassesTest {
protected:
    // The base setup has to run first, as it creates the tables filled here. The dirty flags are
    // cleared last, because building the data may set them and the tests look for the marks of the
    // cascade.
    void SetUp() override {
        ClassesTest::SetUp();
        auto& d = g_store;
        AddClasses(3);
        d.g_teacherCount = 2;
        SetField(d.g_teachers[0].code, CodeOf('T', 1));
        SetField(d.g_teachers[1].code, CodeOf('T', 2));
        // The homeroom classes are crossed, T1 with C2 and T2 with C1, so mixing up teacher and
        // class positions would be noticed.
        SetField(d.g_teachers[0].homeroomClass, CodeOf('C', 2));
        SetField(d.g_teachers[1].homeroomClass, CodeOf('C', 1));
        d.g_lessonCount = 1;
        LessonRec& lesson = d.g_lessons[0];
        SetField(lesson.code, "L0001");
        lesson.rowCount = 1;
        lesson.teacherIndex = 1;
        lesson.hours = 2;
        lesson.blockLength = 1;
        // P1 of classes 1 and 2, P2 of class 2, P3 of classes 3 and 2.
        Piece("P0001", {1, 2});
        Piece("P0002", {2});
        Piece("P0003", {3, 2});
        for (int s = 0; s < 3; ++s) {
            SetField(d.g_students[std::size_t(s)].code, CodeOf('E', s + 1));
            SetField(d.g_students[std::size_t(s)].classCode, CodeOf('C', s + 1));
        }
        d.g_studentCount = 3;
        // Group 1 is open to classes 2 and 3, group 2 to class 2 alone; each has one member.
        Group("XX00000100");
        Group("XX00000200");
        // The last argument matches the number of classes the group is open to: 2 in both rows of
        // the first group, 1 for the second.
        ASSERT_EQ(AddElectiveGroupClass(CodeOf('C', 2).c_str(), "XX00000100", 2), 0);
        ASSERT_EQ(AddElectiveGroupClass(CodeOf('C', 3).c_str(), "XX00000100", 2), 0);
        ASSERT_EQ(AddElectiveGroupClass(CodeOf('C', 2).c_str(), "XX00000200", 1), 0);
        d.g_piecesDirty = d.g_teachersDirty = d.g_studentsDirty = 0;
        d.g_electiveGroupsDirty = d.g_electiveClassesDirty = 0;
    }
    // Writes one row for each class. Just the first carries the piece code and the lesson; the
    // others are marked CONT and belong to the row above them. For {1, 2} this gives P0001 for
    // class 1 and CONT for class 2, both with a share count of 2.
    static void Piece(const char* code, std::vector<int> classes) {
        auto& d = g_store;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? code : "CONT");
            SetField(p.lessonCode, i == 0 ? "L0001" : "");
            SetField(p.classCode, CodeOf('C', classes[i]));
            p.lessonIndex = i == 0 ? 1 : 0;
            p.shareCount = int(classes.size());
            p.classIndex = classes[i];
            d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
        }
    }
    // A group takes two rows, its head and one member marked XCONT that follows it; rowCount in
    // the head counts the member. The two groups of the setup therefore fill four rows.
    static void Group(const char* code) {
        auto& d = g_store;
        ElectiveGroupRec head{};
        SetField(head.code, code);
        head.rowCount = 1;
        ElectiveGroupRec member{};
        SetField(member.code, "XCONT");
        SetField(member.lessonCode, "L0001");
        d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = head;
        d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = member;
    }
    // Piece rows as "code:class".
    static std::vector<std::string> PieceRows() {
        std::vector<std::string> out;
        for (int r = 0; r < g_store.g_pieceCount; ++r) {
            const PieceRec& p = g_store.g_pieces[std::size_t(r)];
            out.push_back(FieldText(p.code) + ":" + std::to_string(p.classIndex));
        }
        return out;
    }
};

TEST_F(ClassCascadeTest, ClearingAFurtherClassOfAPieceRemovesOnlyItsRow) {
    auto& d = g_store;
    EXPECT_EQ(ClearClassReferences(CodeOf('C', 2).c_str()), 0);
    // The five rows shrink to two. Class 2 is a further class of P0001 and P0003, so these lose
    // one row each, but it is the first class of P0002, which goes entirely.
    EXPECT_EQ(PieceRows(), (std::vector<std::string>{"P0001:1", "P0003:3"}));
    EXPECT_EQ(d.g_piecesDirty, 1);

    EXPECT_EQ(FieldText(d.g_teachers[0].homeroomClass), "C999999999");
    EXPECT_EQ(FieldText(d.g_teachers[1].homeroomClass), CodeOf('C', 1));
    EXPECT_EQ(d.g_teachersDirty, 1);
    EXPECT_EQ(FieldText(d.g_students[0].classCode), CodeOf('C', 1));
    EXPECT_EQ(FieldText(d.g_students[1].classCode), "C999999999");
    EXPECT_EQ(d.g_studentsDirty, 1);

    // Group 1 keeps class 3; group 2, left without classes, is gone with its member.
    EXPECT_EQ(ElectiveGroupHasClass("XX00000100", CodeOf('C', 2).c_str()), 0);
    EXPECT_EQ(ElectiveGroupHasClass("XX00000100", CodeOf('C', 3).c_str()), 1);
    // Of the three links between groups and classes, the two of class 2 are gone.
    EXPECT_EQ(d.g_electiveClassCount, 1);
    EXPECT_EQ(Codes(d.g_electiveGroups, d.g_electiveGroupCount), (std::vector<std::string>{"XX00000100", "XCONT"}));
    // The link that stays must count the classes anew, from 2 down to 1.
    EXPECT_EQ(d.g_electiveClasses[0].classCount, 1);
}

TEST_F(ClassCascadeTest, ClearingTheFirstClassOfAPieceRemovesTheWholePiece) {
    auto& d = g_store;
    EXPECT_EQ(ClearClassReferences(CodeOf('C', 1).c_str()), 0);
    // Class 1 is on the head row of P0001, so its CONT row for class 2 has to go as well; left
    // alone it would follow no piece of its own. The other pieces keep their rows.
    EXPECT_EQ(PieceRows(), (std::vector<std::string>{"P0002:2", "P0003:3", "CONT:2"}));
    EXPECT_EQ(FieldText(d.g_teachers[1].homeroomClass), "C999999999");
    EXPECT_EQ(FieldText(d.g_students[0].classCode), "C999999999");
    EXPECT_EQ(d.g_electiveGroupCount, 4) << "no group holds class 1";
    EXPECT_EQ(d.g_electiveClassCount, 3);
}

TEST_F(ClassCascadeTest, DeletingAClassTakesTwoCalls) {
    // The cascade of the code, then the delete of the record.
    const int row = FindClass(CodeOf('C', 3).c_str());
    ClearClassReferences(CodeOf('C', 3).c_str());
    EXPECT_EQ(DeleteClass(row), 0);
    EXPECT_EQ(ClassCodes(), CodesOf('C', {1, 2}));
    // Class 3 was the first class of P0003, so that piece is gone with both rows. It was also the
    // last class, so the class positions in the other pieces stay right.
    EXPECT_EQ(PieceRows(), (std::vector<std::string>{"P0001:1", "CONT:2", "P0002:2"}));
    EXPECT_EQ(ElectiveGroupHasClass("XX00000100", CodeOf('C', 3).c_str()), 0);
}

// Classes 1 and 2 (class 1 of grade 1), lessons of 2 hours (week-2 change -1) and 23 hours, a
// special subject of 3 hours shared by both classes.
class ClassCountTest : public ClassesTest {
protected:
    void SetUp() override {
        ClassesTest::SetUp();
        auto& d = g_store;
        AddGrades(1);
        // The rows stay untagged, so the grid holds no more than the slot states that a test sets
        // itself.
        AddClasses(3, false);
        SetGradeOf(1, CodeOf('G', 1));
        d.g_lessonCount = 2;
        d.g_lessons[0].hours = 2;
        d.g_lessons[0].week2Change = -1;
        d.g_lessons[1].hours = 23;
        d.g_specialSubjectCount = 1;
        SetField(d.g_specialSubjects[0].code, "J0001");
        d.g_specialSubjects[0].hours = 3;
        Piece("P0001", "L0001", 1, 1);
        Piece("P0002", "J0001", 1, 1);
        Piece("CONT", "", 0, 2);
        Piece("P0003", "L0002", 2, 1);
        Piece("P0004", "L0009", 9, 2);  // its lesson cannot be read: it counts nothing
        Piece("P0005", "L0002", 2, -1);  // a class that could not be linked
    }
    // Writes a single row just as given, so that a test can also store a lesson index past the
    // table or a class position of -1. Both must be passed over by the count.
    static void Piece(const char* code, const char* lesson, int index, int classIndex) {
        auto& d = g_store;
        PieceRec p{};
        SetField(p.code, code);
        SetField(p.lessonCode, lesson);
        p.lessonIndex = index;
        p.classIndex = classIndex;
        d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
    }
};

TEST_F(ClassCountTest, LessonHoursOfAWeeklyTimetable) {
    EXPECT_EQ(CountClassSlotsAndHours(), 0);
    // Class 1 has 2 hours from P0001, 3 from the special subject of P0002 and 23 from P0003,
    // together 28. Class 2 gets 3 through the CONT row, which takes its subject from the piece
    // above it.
    EXPECT_EQ(g_store.g_classes[0].lessonHours, 28);
    EXPECT_EQ(g_store.g_classes[1].lessonHours, 3);
    EXPECT_EQ(g_store.g_classes[2].lessonHours, 0);
}

TEST_F(ClassCountTest, LessonHoursOfATwoWeekTimetableHoldWeekTwoTimes256) {
    for (int mode : {TT_MODE_FIXED, TT_MODE_VARIABLE}) {
        g_settings.g_timetableMode = mode;
        CountClassSlotsAndHours();
        // In week two the first lesson has 2 - 1 = 1 hour, so class 1 comes to 1 + 3 + 23 = 27.
        // The special subject has no weekly change, so class 2 has 3 in both weeks.
        EXPECT_EQ(g_store.g_classes[0].lessonHours, 28 + 256 * 27) << mode;
        EXPECT_EQ(g_store.g_classes[1].lessonHours, 3 + 256 * 3) << mode;
    }
    // A cycle timetable has no second week: the plain number is stored again, without the part
    // times 256 from the earlier counts.
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    CountClassSlotsAndHours();
    EXPECT_EQ(g_store.g_classes[0].lessonHours, 28);
}

TEST_F(ClassCountTest, UsableSlotsFollowClassGradeAndSchoolStates) {
    SetFamilySlotState(GRID_CLASS, 1, 1, 1, CELL_FORBIDDEN);    // the class's own ×
    SetFamilySlotState(GRID_CLASS, 1, 1, 2, CELL_UNDESIRABLE);  // △ gives way to the grade's ×
    SetGradeSlotState(1, 1, 2, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
    SetSchoolSlotState(1, 3, CELL_UNUSABLE);                    // a slot the school does not use
    SetSchoolSlotState(1, 4, SlotCode(SLOT_HR, SLOT_LEVEL_SCHOOL));
    SetFamilySlotState(GRID_CLASS, 1, 1, 5, CELL_UNDESIRABLE);  // △ alone leaves the slot usable
    SetGradeSlotState(1, 2, 1, SlotCode(SLOT_MORAL, SLOT_LEVEL_GROUP));
    SetFamilySlotState(GRID_CLASS, 1, 2, 1, SLOT_HR);           // the class's own code stays
    CountClassSlotsAndHours();
    // Of 30 slots class 1 loses five: its own × on day 1 slot 1, the grade's × on slot 2, the
    // unused slot 3, the school's Ｈ．Ｒ. on slot 4, and its own Ｈ．Ｒ. on day 2 slot 1, where own and
    // grade state together count once.
    EXPECT_EQ(g_store.g_classes[0].usableSlots, 30 - 5);
    // Class 2 has no grade: the grade's slots do not reach it.
    EXPECT_EQ(g_store.g_classes[1].usableSlots, 30 - 2);
}

TEST_F(ClassCountTest, UsableSlotsOfTheSecondWeekCount256) {
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_VARIABLE;
    s.g_cycleDays = 10;
    // Days 1 to 5 form the first week and 6 to 10 the second, so day 2 counts in the first and
    // days 7 and 8 in the second.
    s.g_week1Days = 5;
    SetSchoolSlotState(2, 1, CELL_UNUSABLE);
    SetSchoolSlotState(7, 1, CELL_UNUSABLE);
    SetSchoolSlotState(8, 6, CELL_UNUSABLE);
    CountClassSlotsAndHours();
    // One slot less in week one and two less in week two: 29 + 256 * 28 = 7197. Class 3 has no
    // grade and no states of its own, so the school's slots alone decide.
    EXPECT_EQ(g_store.g_classes[2].usableSlots, 29 + 256 * 28);
}

}  // namespace
