/*
 * Exercises the elective group table, the separate list tying groups to classes, and the bit mask
 * helpers. A group is a head row with its total units, followed by one XCONT row per member
 * lesson; class entries refer to it by code, not by row. The two tables depend on each other,
 * since removing the last class of a group deletes the group too. Tests build both in g_store and
 * compare them as strings through Groups and ClassEntries. Index bases vary between operations, so
 * the expected numbers also record which base each one uses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/master/elective_groups.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class ElectiveGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // The last number is the lesson's hours: 2, 3 and 40. The period mask test sets them
        // against the total units of a group.
        AddLessonRows({"L0001", {1}, 2});
        AddLessonRows({"L0002", {1}, 3});
        AddLessonRows({"L0003", {1}, 40});
    }

    // Returns the 1-based head row, while Row below counts from 0. Total units and name are set
    // here because AddBlockRows leaves them zero.
    static int Group(const std::string& code, const std::vector<std::string>& lessons, int totalUnits = 2,
                     const std::string& name = "") {
        auto& d = g_store;
        const int head = AddBlockRows(d.g_electiveGroups, d.g_electiveGroupCount, code, "XCONT", lessons);
        ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(head - 1)];
        g.totalUnits = totalUnits;
        SetField(g.name, name.empty() ? code : name);
        return head;
    }
    static ElectiveGroupRec& Row(int i) { return g_store.g_electiveGroups[std::size_t(i)]; }  // 0-based

    // Class entries as "group/class/count".
    static std::string ClassEntries() {
        std::string out;
        for (int i = 0; i < g_store.g_electiveClassCount; ++i) {
            const ElectiveClassRec& e = g_store.g_electiveClasses[std::size_t(i)];
            if (!out.empty()) out += ' ';
            // Characters 2 to 7 are enough to tell the groups apart: XX00000200 becomes 000002.
            out += FieldText(e.groupCode).substr(2, 6) + "/" + FieldText(e.classCode) + "/" +
                   std::to_string(e.classCount);
        }
        return out;
    }
    // Takes the group first, but AddElectiveGroupClass wants the class first. Both are copied into
    // 10-byte fields before the call.
    static void AddClassEntry(const std::string& group, const std::string& cls, int count) {
        char g[10], c[10];
        SetField(g, group);
        SetField(c, cls);
        ASSERT_EQ(AddElectiveGroupClass(c, g, count), 0);
    }
};

}  // namespace

TEST_F(ElectiveGroupsTest, NewElectiveGroupCodeTakesTheFirstFreeNumber) {
    char code[10];
    ASSERT_EQ(NewElectiveGroupCode(code), 0);
    EXPECT_EQ(std::string(code, 10), "XX00000100");
    Group("XX00000100", {"L0001"});
    // Leaves a gap between 100 and 300. Codes advance in steps of 100, and the gap at 200 is
    // filled before going on to 400.
    Group("XX00000300", {});
    ASSERT_EQ(NewElectiveGroupCode(code), 0);
    EXPECT_EQ(std::string(code, 10), "XX00000200");
}

TEST_F(ElectiveGroupsTest, AMemberWhoseHoursFillTheGroupRunsInAllItsPeriods) {
    struct Case {
        int totalUnits, lessonRow, bits;
    };
    // Lesson row 1 has 2 hours, so in a group of 2 units it gets bits 0 and 1, which is 0x3. With
    // 3 or 0 units the hours do not match and the mask stays 0.
    const Case cases[] = {
        {2, 1, 0x3},
        {3, 1, 0},
        {0, 1, 0},
        // A group of more periods than a mask holds: every bit of the mask, nothing beyond.
        {40, 3, -1},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SetUp();
        Group("XX00000100", {"L0002"}, c.totalUnits);
        Group("XX00000200", {});
        // The group is a 0-based ordinal and the lesson a 1-based row. The new member goes behind
        // the existing ones, at row 2 after L0002, whereas a course takes it directly behind the
        // head.
        ASSERT_EQ(InsertElectiveGroupMember(0, c.lessonRow), 0);
        EXPECT_EQ(Groups(), "XX00000100:2 XCONT XCONT XX00000200");
        EXPECT_EQ(Row(2).periodBits, c.bits) << "total units " << c.totalUnits;
        EXPECT_EQ(FieldText(Row(2).lessonCode), c.lessonRow == 1 ? "L0001" : "L0003");
        EXPECT_EQ(FieldText(Row(2).name), "");
        EXPECT_EQ(g_store.g_electiveGroupsDirty, 1);
    }
    // These calls use the two groups left by the last case of the loop.
    EXPECT_EQ(InsertElectiveGroupMember(2, 1), -1) << "no third group";
    EXPECT_EQ(InsertElectiveGroupMember(1, 9), -1) << "no lesson row 9";
}

TEST_F(ElectiveGroupsTest, AddAndInsertIntoAFullTableReturnMinusOne) {
    // Head rows and member rows share the capacity, so one group with one member fills the table.
    g_settings.g_electiveGroupCapacity = 2;
    ElectiveGroupRec head{};
    SetField(head.code, "XX00000100");
    ASSERT_EQ(AddElectiveGroup(head), 0);
    ASSERT_EQ(InsertElectiveGroupMember(0, 1), 0);
    EXPECT_EQ(InsertElectiveGroupMember(0, 2), -1);
    EXPECT_EQ(AddElectiveGroup(head), -1);
    EXPECT_EQ(Groups(), "XX00000100:1 XCONT");
}

TEST_F(ElectiveGroupsTest, DeleteMemberRemovesTheKthMemberOnly) {
    Group("XX00000100", {"L0001", "L0002", "L0003"});
    Group("XX00000200", {});
    // Both numbers count from 0, so member 1 is L0002, the second one.
    EXPECT_EQ(DeleteElectiveGroupMember(0, 1), 0);
    EXPECT_EQ(Groups(), "XX00000100:2 XCONT XCONT XX00000200");
    EXPECT_EQ(FieldText(Row(1).lessonCode), "L0001");
    EXPECT_EQ(FieldText(Row(2).lessonCode), "L0003");
    EXPECT_EQ(DeleteElectiveGroupMember(0, 2), -1) << "only two members left";
    EXPECT_EQ(DeleteElectiveGroupMember(1, 0), -1) << "a group without members";
    EXPECT_EQ(DeleteElectiveGroupMember(2, 0), -1);
    EXPECT_EQ(DeleteElectiveGroupMember(-1, 0), -1);
}

TEST_F(ElectiveGroupsTest, GroupOrdinalsRowsAndMembers) {
    Group("XX00000100", {"L0001", "L0002"});
    Group("XX00000200", {"L0003"});
    ElectiveGroupRec r{};
    // Takes a 0-based ordinal and returns a 1-based row, which leaves 0 free to mean that there is
    // no such group. An ordinal below 0 or above the five rows gives -1.
    EXPECT_EQ(GetNthElectiveGroup(1, r), 4);
    EXPECT_EQ(FieldText(r.code), "XX00000200");
    EXPECT_EQ(GetNthElectiveGroup(2, r), 0);
    EXPECT_EQ(GetNthElectiveGroup(-1, r), -1);
    EXPECT_EQ(GetNthElectiveGroup(6, r), -1);
    // The bases are the other way round here: the ordinal counts from 1 and the returned row from
    // 0.
    EXPECT_EQ(GetElectiveGroupHeadRow(1), 0);
    EXPECT_EQ(GetElectiveGroupHeadRow(2), 3);
    EXPECT_EQ(GetElectiveGroupHeadRow(3), -1) << "no third group, which row 0 would have been mistaken for";
    // Members count from 1 and the result is a 0-based row. Member 0 is the group's own head, as
    // the call for the second group shows.
    EXPECT_EQ(GetElectiveGroupMember(0, 2, r), 2);
    EXPECT_EQ(FieldText(r.lessonCode), "L0002");
    EXPECT_EQ(GetElectiveGroupMember(0, 3, r), -1) << "row 3 is the next group";
    EXPECT_EQ(GetElectiveGroupMember(1, 0, r), 3);
    // Takes a 0-based row and returns 0 for success, not a row number.
    EXPECT_EQ(GetElectiveGroupRow(4, r), 0);
    EXPECT_EQ(FieldText(r.lessonCode), "L0003");
    EXPECT_EQ(GetElectiveGroupRow(5, r), -1);
    // By now r holds a member row. It has to be read again, or the write below would put that
    // member over the head.
    ASSERT_EQ(GetNthElectiveGroup(1, r), 4);
    r.totalUnits = 9;
    EXPECT_EQ(SetNthElectiveGroup(1, r), 4);
    EXPECT_EQ(Row(3).totalUnits, 9);
    EXPECT_EQ(g_store.g_electiveGroupsDirty, 0) << "SetNthElectiveGroup marks nothing";
}

TEST_F(ElectiveGroupsTest, DeleteGroupRemovesItsMembers) {
    Group("XX00000100", {"L0001", "L0002"});
    Group("XX00000200", {"L0003"});
    EXPECT_EQ(DeleteElectiveGroup(0), 0);
    EXPECT_EQ(Groups(), "XX00000200:1 XCONT");
    // An index past the last group also returns 0 and changes nothing. Unlike DeleteCourse, the
    // result does not tell how many rows went.
    EXPECT_EQ(DeleteElectiveGroup(3), 0);
    EXPECT_EQ(Groups(), "XX00000200:1 XCONT");
}

TEST_F(ElectiveGroupsTest, SortAndMoveCarryTheMembers) {
    struct Case {
        int key, order, result;
        const char* expected;
    };
    // Order 0 sorts ascending and 1 descending. The rejected key 3 must stay last, because the
    // moves after the loop start from its unsorted table.
    const Case cases[] = {
        {0, 0, 0, "XX00000200 XX00000300:1 XCONT XX00000100:2 XCONT XCONT"},
        {0, 1, 0, "XX00000100:2 XCONT XCONT XX00000300:1 XCONT XX00000200"},
        {1, 0, 0, "XX00000200 XX00000300:1 XCONT XX00000100:2 XCONT XCONT"},
        {1, 1, 0, "XX00000100:2 XCONT XCONT XX00000300:1 XCONT XX00000200"},
        {2, 0, 0, "XX00000200 XX00000300:1 XCONT XX00000100:2 XCONT XCONT"},
        {2, 1, 0, "XX00000100:2 XCONT XCONT XX00000300:1 XCONT XX00000200"},
        {3, 0, -1, "XX00000100:2 XCONT XCONT XX00000200 XX00000300:1 XCONT"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        SetUp();
        // Names, member counts and total units all rank 200 < 300 < 100; the names differ in their
        // last byte only.
        Group("XX00000100", {"L0001", "L0002"}, 6, std::string(19, 'n') + "c");
        Group("XX00000200", {}, 2, std::string(19, 'n') + "a");
        Group("XX00000300", {"L0003"}, 4, std::string(19, 'n') + "b");
        EXPECT_EQ(SortElectiveGroups(c.key, c.order), c.result);
        EXPECT_EQ(Groups(), c.expected) << "key " << c.key << " order " << c.order;
    }
    // The second argument is the block to move and the first its destination: the group at row 4,
    // XX00000300, goes in front of row 0 and the other two follow in their old order.
    EXPECT_EQ(MoveElectiveGroup(0, 4), 0);
    EXPECT_EQ(Groups(), "XX00000300:1 XCONT XX00000100:2 XCONT XCONT XX00000200");
    EXPECT_EQ(MoveElectiveGroup(0, 1), -1) << "row 1 is a member";
}

TEST_F(ElectiveGroupsTest, ClassEntriesStayInDescendingGroupOrder) {
    AddClassEntry("XX00000100", "C000000001", 1);
    AddClassEntry("XX00000200", "C000000001", 2);
    AddClassEntry("XX00000100", "C000000002", 1);
    AddClassEntry("XX00000200", "C000000003", 2);
    // Higher group codes come first, and within a group the newest entry leads, so C000000003
    // stands before C000000001.
    EXPECT_EQ(ClassEntries(), "000002/C000000003/2 000002/C000000001/2 000001/C000000002/1 000001/C000000001/1");
    char g[10], c[10];
    SetField(g, "XX00000200");
    SetField(c, "C000000001");
    EXPECT_EQ(ElectiveGroupHasClass(g, c), 1);
    EXPECT_EQ(ClassHasElectiveGroup(c, g), 1);
    // This class is listed for XX00000100 only, so the pair must not be found although both codes
    // occur in the list.
    SetField(c, "C000000002");
    EXPECT_EQ(ElectiveGroupHasClass(g, c), 0);
    EXPECT_EQ(DeleteElectiveGroupClasses(g), 0);
    EXPECT_EQ(ClassEntries(), "000001/C000000002/1 000001/C000000001/1");
}

TEST_F(ElectiveGroupsTest, AddClassToAFullListReturnsMinusOne) {
    g_settings.g_electiveClassCapacity = 1;
    AddClassEntry("XX00000100", "C000000001", 1);
    char g[10], c[10];
    SetField(g, "XX00000200");
    SetField(c, "C000000002");
    // The higher group code would belong in front of the existing entry, so the unchanged list
    // also shows that nothing was shifted before the refusal.
    EXPECT_EQ(AddElectiveGroupClass(c, g, 1), -1);
    EXPECT_EQ(ClassEntries(), "000001/C000000001/1");
}

TEST_F(ElectiveGroupsTest, RemovingAClassRecountsTheOthersAndTheLastClassTakesTheGroup) {
    Group("XX00000100", {"L0001"});
    Group("XX00000200", {"L0002", "L0003"});
    Group("XX00000300", {});
    AddClassEntry("XX00000200", "C000000001", 2);
    AddClassEntry("XX00000200", "C000000002", 2);
    AddClassEntry("XX00000100", "C000000001", 1);
    char c[10];
    SetField(c, "C000000001");
    // The first argument is the 0-based head row, here of XX00000200. The remaining class drops
    // from a count of 2 to 1, and the entry of the same class in XX00000100 stays.
    EXPECT_EQ(RemoveClassFromElectiveGroup(2, c), 0);
    EXPECT_EQ(ClassEntries(), "000002/C000000002/1 000001/C000000001/1");
    EXPECT_EQ(Groups(), "XX00000100:1 XCONT XX00000200:2 XCONT XCONT XX00000300");
    EXPECT_EQ(g_store.g_electiveGroupsDirty, 1);
    EXPECT_EQ(g_store.g_electiveClassesDirty, 1);

    // C000000001 is the last class of the group at row 0, so its head and member go along with the
    // entry.
    EXPECT_EQ(RemoveClassFromElectiveGroup(0, c), 0);
    EXPECT_EQ(ClassEntries(), "000002/C000000002/1");
    EXPECT_EQ(Groups(), "XX00000200:2 XCONT XCONT XX00000300");
    EXPECT_EQ(RemoveClassFromElectiveGroup(9, c), -1);
}

TEST_F(ElectiveGroupsTest, BitOperationsStayInsideTheMask) {
    int mask = 0;
    SetBit(&mask, 0, 1);
    SetBit(&mask, 31, 1);
    // Positions 32 and -1 lie outside the mask and must be ignored, leaving bits 0 and 31.
    SetBit(&mask, 32, 1);
    SetBit(&mask, -1, 1);
    // Bit 31 makes the int negative, so the mask is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(mask), 0x80000001u);
    EXPECT_EQ(TestBit(mask, 31), 1);
    EXPECT_EQ(TestBit(mask, 1), 0);
    EXPECT_EQ(TestBit(mask, 40), 0);
    EXPECT_EQ(CountBits(mask, 64), 2);
    // The second argument is how many low bits to look at: 31 covers bits 0 to 30 and misses the
    // top one, while 64 above finds no more than the mask holds.
    EXPECT_EQ(CountBits(mask, 31), 1);
    EXPECT_EQ(CountBits(mask, 0), 0);
    SetBit(&mask, 0, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(mask), 0x80000000u);
}
