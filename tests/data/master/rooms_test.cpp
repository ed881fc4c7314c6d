/*
 * Checks the room table: creating, deleting, moving, sorting and counting rooms, together with the
 * inter-subject rule table. A room's grid rows are stored apart from its record and belong to it
 * by position alone, so whatever moves a record must move its rows too. The tests make this
 * visible by tagging a room's rows with its number and comparing tags with codes after each
 * operation. They also watch the dirty flags and the change level, which must stay untouched when
 * an operation is refused. The usage tests build lessons, special subjects and pieces by hand and
 * check the totals computed for each room.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/master/rooms.h"
#include "tests/data/master/master_records_fixture.h"

using namespace master_fixture;

namespace {

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    // Rooms R1 to Rn, each one's three grid rows tagged with its number.
    static void AddRooms(int n, bool tagged = true) {
        for (int r = 1; r <= n; ++r) {
            RoomRec rec{};
            ASSERT_EQ(NewRoom(CodeOf('R', r).c_str(), rec), 0);
            // Tagged after NewRoom, since creating a room clears its grid rows and would wipe an
            // earlier tag.
            if (tagged) TagRow(GRID_ROOM, r, r);
        }
        // Creating rooms sets the flag; it is cleared so that a test sees only what its own call
        // changes.
        g_store.g_roomsDirty = 0;
    }
    // Takes the 1-based room number that GetRoom, SetRoom and DeleteRoom use.
    static RoomRec& Room(int r) { return g_store.g_rooms[std::size_t(r - 1)]; }
    static std::vector<std::string> RoomCodes() { return Codes(g_store.g_rooms, g_store.g_roomCount); }
    static void ExpectRowsWithRooms() {
        // The tags must equal the numbers in the codes, row by row. A record moved without its
        // rows, or the reverse, breaks the equality.
        EXPECT_EQ(RowTags(GRID_ROOM, g_store.g_roomCount), Numbers(g_store.g_rooms, g_store.g_roomCount));
    }
};

TEST_F(RoomsTest, NewRoomHoldsOneLessonAndOneGradeAndClearsItsRows) {
    TagRow(GRID_ROOM, 1, 9);  // left over from a deleted room
    RoomRec rec{};
    // Nonzero on entry, to show that NewRoom overwrites the caller's record with the starting
    // values and does not store what it was given.
    rec.usableSlots = rec.assignedHours = 4;
    EXPECT_EQ(NewRoom(CodeOf('R', 1).c_str(), rec), 0);
    EXPECT_EQ(FieldText(rec.code), CodeOf('R', 1));
    EXPECT_EQ(rec.simultaneousLessons, 1);
    EXPECT_EQ(rec.simultaneousGrades, 1);
    EXPECT_EQ(rec.usableSlots + rec.assignedHours, 0);
    // The caller's record and the stored row agree byte for byte, so rec can be used afterwards
    // without reading the room back.
    EXPECT_EQ(std::memcmp(&Room(1), &rec, sizeof rec), 0);
    EXPECT_EQ(RowTag(GRID_ROOM, 1), 0);
    EXPECT_EQ(g_store.g_roomsDirty, 1);
}

TEST_F(RoomsTest, NewRoomReturnsMinusOneWhenTheTableIsFull) {
    const int capacity = g_settings.g_roomCapacity;
    AddRooms(capacity);
    RoomRec rec{};
    EXPECT_EQ(NewRoom("R999000001", rec), -1);
    EXPECT_EQ(AddRoom(rec), -1);
    EXPECT_EQ(g_store.g_roomCount, capacity);
    EXPECT_EQ(RoomExists("R999000001"), 0);
    // The last room's tag survives, so the test for a full table comes before any row is cleared.
    EXPECT_EQ(RowTag(GRID_ROOM, capacity), capacity);
    EXPECT_EQ(g_store.g_roomsDirty, 0);
}

TEST_F(RoomsTest, DeleteRoomMovesTheLaterRowsUp) {
    AddRooms(3);
    EXPECT_EQ(DeleteRoom(1), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {2, 3}));
    // Rooms 2 and 3 move up by one and the row left free at the end is cleared. Otherwise tag 3
    // would appear twice and the next new room would find old marks there.
    EXPECT_EQ(RowTags(GRID_ROOM, 3), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(g_store.g_roomsDirty, 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(RoomsTest, OperationsOutOfRangeChangeNothing) {
    AddRooms(2);
    RoomRec rec{};
    // Positions are 1-based: with two rooms, 3 is the first value past the end and 0 the first one
    // before the start.
    for (int i : {0, 3, -1}) {
        EXPECT_EQ(GetRoom(i, rec), -1) << i;
        EXPECT_EQ(SetRoom(i, rec), -1) << i;
        EXPECT_EQ(DeleteRoom(i), -1) << i;
    }
    // SwapRooms counts from 0, unlike the calls above, so with two rooms its valid arguments are 0
    // and 1 and the 2 is refused.
    EXPECT_EQ(SwapRooms(2, 0), -1);
    EXPECT_EQ(MoveRoom(0, 2), -1);
    // The target of MoveRoom may be one past the last room, meaning the end. With two rooms that
    // is 3, so 4 is refused.
    EXPECT_EQ(MoveRoom(2, 4), -1);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {1, 2}));
    EXPECT_EQ(RowTags(GRID_ROOM, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(g_store.g_roomsDirty + g_store.g_slotAttributesDirty + g_flags.g_dataChangeLevel, 0);
}

TEST_F(RoomsTest, GetSetAndCopyRoomRecords) {
    AddRooms(1);
    // Slot totals pack two weeks into one number, the second multiplied by 256: 30 + 256 * 30 =
    // 7710 stands for 30 slots in each week.
    RoomRec rec{3, 2, 30 + 256 * 30, 12, {}};
    SetField(rec.code, CodeOf('R', 8));
    EXPECT_EQ(SetRoom(1, rec), 0);
    EXPECT_EQ(g_store.g_roomsDirty, 1);
    // Compares the members one by one, so that padding bytes at the end of the record do not
    // count.
    auto same = [](const RoomRec& a, const RoomRec& b) {
        return a.simultaneousLessons == b.simultaneousLessons && a.simultaneousGrades == b.simultaneousGrades &&
               a.usableSlots == b.usableSlots && a.assignedHours == b.assignedHours &&
               std::memcmp(a.code, b.code, sizeof a.code) == 0;
    };
    RoomRec back{};
    EXPECT_EQ(GetRoom(1, back), 0);
    EXPECT_TRUE(same(back, rec));
    RoomRec copy{};
    CopyRoomRec(copy, rec);
    EXPECT_TRUE(same(copy, rec));
}

TEST_F(RoomsTest, FindRoomTellsNoRoomFromAnAbsentRoom) {
    AddRooms(2);
    // Codes that begin with R9999 are answered with -2, "no room", even R999900001, which is not
    // the exact "none" code. An absent ordinary code gives -1 and a found one its 1-based
    // position.
    EXPECT_EQ(FindRoom("R999999999"), -2);
    EXPECT_EQ(FindRoom("R999900001"), -2);
    EXPECT_EQ(FindRoom(CodeOf('R', 3).c_str()), -1);
    EXPECT_EQ(FindRoom(CodeOf('R', 2).c_str()), 2);
    // RoomExists gives -1 for yes and 0 for no, so it must be tested against zero and not for a
    // positive value.
    EXPECT_EQ(RoomExists(CodeOf('R', 1).c_str()), -1);
    EXPECT_EQ(RoomExists(CodeOf('R', 3).c_str()), 0);
    EXPECT_EQ(RoomExists("R999999999"), 0);
}

TEST_F(RoomsTest, SwapAndMoveTakeTheRowsAlong) {
    AddRooms(4);
    // The arguments are 0-based: 1 and 2 exchange the second and third rooms, which turns 1 2 3 4
    // into 1 3 2 4.
    EXPECT_EQ(SwapRooms(1, 2), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {1, 3, 2, 4}));
    ExpectRowsWithRooms();
    // MoveRoom is 1-based and puts the room in front of the target position. Target 5 with four
    // rooms means the end, so 1 3 2 4 becomes 3 2 4 1.
    EXPECT_EQ(MoveRoom(1, 5), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {3, 2, 4, 1}));
    ExpectRowsWithRooms();
    // Moves the fourth room in front of the second: 3 2 4 1 becomes 3 1 2 4.
    EXPECT_EQ(MoveRoom(4, 2), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {3, 1, 2, 4}));
    ExpectRowsWithRooms();
    // In front of position 4 is where the third room already stands, so the call succeeds and the
    // order stays.
    EXPECT_EQ(MoveRoom(3, 4), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {3, 1, 2, 4}));
}

// Three rooms whose keys give a known order for every column of the room list.
void BuildSortableRooms() {
    AllocateSmallTables();
    const char* names[] = {"BBB", "教室", "AAA"};
    const char* abbrevs[] = {"c", "a", "b"};
    const int lessons[] = {1, 3, 2}, grades[] = {3, 2, 1};
    // The values of each column differ in order from the others, so sorting by the wrong column
    // gives a wrong sequence.
    for (int r = 1; r <= 3; ++r) {
        RoomRec rec{};
        ASSERT_EQ(NewRoom(CodeOf('R', r).c_str(), rec), 0);
        TagRow(GRID_ROOM, r, r);
        Name(CodeOf('R', r), names[r - 1], abbrevs[r - 1]);
        g_store.g_rooms[std::size_t(r - 1)].simultaneousLessons = lessons[r - 1];
        g_store.g_rooms[std::size_t(r - 1)].simultaneousGrades = grades[r - 1];
    }
    // Own blocked slots: room 1 an Ｈ．Ｒ., room 3 a ×; room 2 only a △.
    SetFamilySlotState(GRID_ROOM, 1, 2, 2, SLOT_HR);
    SetFamilySlotState(GRID_ROOM, 2, 2, 2, CELL_UNDESIRABLE);
    SetFamilySlotState(GRID_ROOM, 3, 4, 1, CELL_FORBIDDEN);
}

TEST(RoomSorts, EveryColumnInBothOrdersTakesTheRowsAlong) {
    struct Case {
        int key;
        std::vector<int> ascending, descending;
    };
    // The lists hold room numbers in the expected order. For the blocked slots rooms 1 and 3 tie
    // with one slot each and room 2 has none; 1 stands before 3 in both directions, so the sort
    // keeps the order of equal rooms.
    const Case cases[] = {
        {0, {3, 1, 2}, {2, 1, 3}},  // name: Shift-JIS after ASCII
        {1, {2, 3, 1}, {1, 3, 2}},  // abbreviation
        {2, {1, 3, 2}, {2, 3, 1}},  // simultaneous lessons
        {3, {3, 2, 1}, {1, 2, 3}},  // simultaneous grades
        {4, {2, 1, 3}, {1, 3, 2}},  // own blocked slots
    };
    for (const auto& c : cases) {
        for (int order : {SORT_ASCENDING, SORT_DESCENDING}) {
            // Each of the ten runs starts from the unsorted rooms, since leftovers of the previous
            // sort would change how ties fall.
            ResetAllState();
            BuildSortableRooms();
            const auto& expected = order == SORT_ASCENDING ? c.ascending : c.descending;
            EXPECT_EQ(SortRooms(c.key, order), 0);
            EXPECT_EQ(Codes(g_store.g_rooms, 3), CodesOf('R', expected)) << c.key << "/" << order;
            EXPECT_EQ(RowTags(GRID_ROOM, 3), expected) << c.key << "/" << order;
        }
    }
}

TEST(RoomSorts, UnknownKeyOrOrderChangesNothing) {
    BuildSortableRooms();
    // The two refusals answer differently: an unknown key returns -1, while an unknown order
    // returns 0 and still moves nothing.
    EXPECT_EQ(SortRooms(5, 0), -1);
    EXPECT_EQ(SortRooms(0, 3), 0);
    EXPECT_EQ(Codes(g_store.g_rooms, 3), CodesOf('R', {1, 2, 3}));
    EXPECT_EQ(RowTags(GRID_ROOM, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(RoomsTest, SortRoomsByCodeKeepsEachRoomsRowsBesideIt) {
    AddRooms(3);
    const int numbers[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        // The codes are rewritten to 3, 1, 2, and the lesson count and the tag get the same
        // number, so that after the sort each part shows which room it belongs to.
        SetField(Room(r).code, CodeOf('R', numbers[r - 1]));
        Room(r).simultaneousLessons = numbers[r - 1];
        TagRow(GRID_ROOM, r, numbers[r - 1]);
    }
    EXPECT_EQ(SortRoomsByCode(), 0);
    EXPECT_EQ(RoomCodes(), CodesOf('R', {1, 2, 3}));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Room(r).simultaneousLessons, r);
    ExpectRowsWithRooms();
    EXPECT_EQ(g_store.g_roomsDirty, 1);
    // Sorting reports level 2, where deleting a room reports 3.
    EXPECT_EQ(g_flags.g_dataChangeLevel, 2);

    g_store.g_roomsDirty = 0;
    EXPECT_EQ(SortRoomsByCode(), 0);
    EXPECT_EQ(g_store.g_roomsDirty, 0) << "nothing moved";
}

TEST_F(RoomsTest, ClearRoomFromLessonsResetsHeadAndContinuationRows) {
    auto& d = g_store;
    // LCONT marks a continuation row of the lesson above it. It carries a room of its own, so it
    // has to be reset along with the head row.
    const char* codes[] = {"L0001", "LCONT", "L0002"};
    const int rooms[] = {1, 1, 2};
    for (int l = 0; l < 3; ++l) {
        SetField(d.g_lessons[std::size_t(l)].code, codes[l]);
        SetField(d.g_lessons[std::size_t(l)].roomCode, CodeOf('R', rooms[l]));
        d.g_lessons[std::size_t(l)].roomIndex = rooms[l];
    }
    d.g_lessonCount = 3;
    EXPECT_EQ(ClearRoomFromLessons(CodeOf('R', 1).c_str()), 0);
    EXPECT_EQ(FieldText(d.g_lessons[0].roomCode), "R999999999");
    EXPECT_EQ(FieldText(d.g_lessons[1].roomCode), "R999999999");
    EXPECT_EQ(FieldText(d.g_lessons[2].roomCode), CodeOf('R', 2));
    EXPECT_EQ(d.g_lessons[0].roomIndex, 1) << "indexes follow at the next relink";
    EXPECT_EQ(d.g_lessonsDirty, 1);

    d.g_lessonsDirty = 0;
    // No lesson uses room 5, so nothing changes and the flag stays clear.
    ClearRoomFromLessons(CodeOf('R', 5).c_str());
    EXPECT_EQ(d.g_lessonsDirty, 0);
}

// Rooms R1 and R2; lesson L0001 (2 hours) in room 1 on its head and its LCONT row, lesson L0003
// (1 hour, 2 in week 2) in room 2, special subject J0001 (3 hours, 2 in week 2) with both lessons
// as members; pieces P0001 and P0002 of L0001, P0003 of J0001 and P0004 of L0003.
class RoomUsageTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        auto& d = g_store;
        AddRooms(2, false);
        // Builds L0001 as two rows in room 1: a head with the 2 hours and a row with none, whose
        // code is then replaced by LCONT. The code is made from the row number, so the lesson
        // after it is L0003.
        Lesson(1, 2, 0);
        Lesson(1, 0, 0);
        d.g_lessons[0].rowCount = 2;
        SetField(d.g_lessons[1].code, "LCONT");
        Lesson(2, 1, 1);
        d.g_specialSubjectCount = 3;
        SetField(d.g_specialSubjects[0].code, "J0001");
        d.g_specialSubjects[0].rowCount = 2;
        d.g_specialSubjects[0].hours = 3;
        // The second week is stored as a difference from the first: 3 hours and -1 give 2 hours in
        // week 2.
        d.g_specialSubjects[0].week2Change = -1;
        SetField(d.g_specialSubjects[1].code, "JCONT");
        // Members are given as 1-based lesson rows: 1 is the head of L0001, and 3 is L0003,
        // because the continuation row takes number 2.
        d.g_specialSubjects[1].lessonIndex = 1;
        SetField(d.g_specialSubjects[2].code, "JCONT");
        d.g_specialSubjects[2].lessonIndex = 3;
        Piece("L0001", 1);
        Piece("L0001", 1);
        // The index of this piece refers to a row of the special subjects, not of the lessons, as
        // its code begins with J.
        Piece("J0001", 1);
        Piece("L0003", 3);
    }
    static void Lesson(int room, int hours, int change) {
        auto& d = g_store;
        LessonRec& l = d.g_lessons[std::size_t(d.g_lessonCount)];
        SetField(l.code, "L000" + std::to_string(d.g_lessonCount + 1));
        l.rowCount = 1;
        l.roomIndex = room;
        l.hours = hours;
        l.week2Change = change;
        ++d.g_lessonCount;
    }
    // index is the 1-based row in the table that the lesson code belongs to, lessons for L and
    // special subjects for J.
    static void Piece(const char* lesson, int index) {
        auto& d = g_store;
        PieceRec& p = d.g_pieces[std::size_t(d.g_pieceCount)];
        SetField(p.code, "P000" + std::to_string(d.g_pieceCount + 1));
        SetField(p.lessonCode, lesson);
        p.lessonIndex = index;
        p.classIndex = 1;
        ++d.g_pieceCount;
    }
};

TEST_F(RoomUsageTest, ARoomOfTwoRowsOfOneLessonCountsOncePerPiece) {
    // A leftover value, to show that the count starts from zero and does not add to the old total.
    Room(2).assignedHours = 99;
    EXPECT_EQ(CountRoomUsage(), 0);
    // Room 1: L0001 twice, J0001 through its first member.
    EXPECT_EQ(Room(1).assignedHours, 2 * (2 + 256 * 2) + 3 + 256 * 2);
    // Room 2: L0003, J0001 through its second member.
    EXPECT_EQ(Room(2).assignedHours, 1 + 256 * 2 + 3 + 256 * 2);
}

TEST_F(RoomUsageTest, AddRoomHoursOfLessonCountsTheFirstRowOfTheRoomOnly) {
    // The arguments are the head row of the lesson, the hours of week 1 and of week 2, and the row
    // within the lesson. Here 2 and 1 hours add 2 + 256 to room 1.
    EXPECT_EQ(AddRoomHoursOfLesson(1, 2, 1, 1), 1);
    EXPECT_EQ(Room(1).assignedHours, 2 + 256);
    // The second row names the same room as the first, so it returns 0 and adds nothing.
    EXPECT_EQ(AddRoomHoursOfLesson(1, 2, 1, 2), 0);
    EXPECT_EQ(AddRoomHoursOfLesson(-1, 2, 1, 1), -1);
    EXPECT_EQ(AddRoomHoursOfLesson(4, 2, 1, 1), -1);
    // L0001 has two rows, so a third is out of range, just as lesson row 4 is with three lessons.
    // The totals below stay as they were.
    EXPECT_EQ(AddRoomHoursOfLesson(1, 2, 1, 3), -1);
    EXPECT_EQ(Room(1).assignedHours, 2 + 256);
    EXPECT_EQ(Room(2).assignedHours, 0);
}

TEST_F(RoomUsageTest, UsableSlotsFollowTheRoomAndTheSchool) {
    SetFamilySlotState(GRID_ROOM, 1, 1, 1, CELL_FORBIDDEN);
    SetFamilySlotState(GRID_ROOM, 1, 3, 3, CELL_UNDESIRABLE);  // △ leaves the slot usable
    SetFamilySlotState(GRID_ROOM, 2, 1, 2, SLOT_HR);
    SetSchoolSlotState(2, 2, CELL_UNUSABLE);
    CountRoomUsage();
    // Room 1 loses its own forbidden slot and the one closed for the whole school. Room 2 loses
    // its Ｈ．Ｒ. slot and the same school slot, so both end at 28.
    EXPECT_EQ(Room(1).usableSlots, 30 - 2);
    EXPECT_EQ(Room(2).usableSlots, 30 - 2);
}

TEST_F(RoomUsageTest, UsableSlotsOfTheSecondWeekCount256) {
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_FIXED;
    s.g_cycleDays = 10;
    // Days 1 to 5 form the first week and days 6 to 10 the second, so the slots set on days 8 and
    // 9 reduce the second week's part.
    s.g_week1Days = 5;
    SetFamilySlotState(GRID_ROOM, 2, 1, 1, CELL_FORBIDDEN);
    SetFamilySlotState(GRID_ROOM, 2, 9, 6, CELL_FORBIDDEN);
    SetSchoolSlotState(8, 1, CELL_UNUSABLE);
    CountRoomUsage();
    // Room 1 loses only the school slot on day 8: 30 + 256 * 29 = 7454. Room 2 also loses one slot
    // of its own in each week: 29 + 256 * 28 = 7197.
    EXPECT_EQ(Room(1).usableSlots, 30 + 256 * 29);
    EXPECT_EQ(Room(2).usableSlots, 29 + 256 * 28);
}

TEST_F(RoomsTest, InterSubjectRulesAppendPutGetAndDelete) {
    auto rule = [](int level, const std::string& first, const std::string& second) {
        InterSubjectRuleRec r{};
        r.level = level;
        SetField(r.firstCode, first);
        SetField(r.secondCode, second);
        return r;
    };
    // The three rules get levels 1, 2 and 0 and code pairs 1/11, 2/12 and 3/13, so each can be
    // recognised after the rows move.
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(AppendInterSubjectRule(rule(i % 3, CodeOf('L', i), CodeOf('L', i + 10))), 0);
    EXPECT_EQ(g_store.g_rulesDirty, 1);

    g_store.g_rulesDirty = 0;
    // The later rules move up: position 1 now holds the pair 2/12 and position 2 the pair 3/13
    // with level 0.
    EXPECT_EQ(DeleteInterSubjectRule(1), 0);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 2);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    InterSubjectRuleRec got{};
    EXPECT_EQ(GetInterSubjectRule(1, got), 0);
    EXPECT_EQ(FieldText(got.firstCode), CodeOf('L', 2));
    EXPECT_EQ(GetInterSubjectRule(2, got), 0);
    EXPECT_EQ(FieldText(got.secondCode), CodeOf('L', 13));
    EXPECT_EQ(got.level, 0);

    EXPECT_EQ(PutInterSubjectRule(2, rule(2, CodeOf('L', 5), CodeOf('L', 6))), 0);
    EXPECT_EQ(GetInterSubjectRule(2, got), 0);
    InterSubjectRuleRec copy{};
    CopyInterSubjectRule(copy, got);
    EXPECT_EQ(std::memcmp(&copy, &got, sizeof got), 0);
    EXPECT_EQ(got.level, 2);
    EXPECT_EQ(FieldText(got.firstCode), CodeOf('L', 5));

    // Two rules are left, so 0 and 3 lie just outside the valid positions. Put replaces an
    // existing rule and does not append at position 3.
    for (int i : {0, 3}) {
        EXPECT_EQ(GetInterSubjectRule(i, got), -1);
        EXPECT_EQ(PutInterSubjectRule(i, got), -1);
        EXPECT_EQ(DeleteInterSubjectRule(i), -1);
    }
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 2);
}

TEST_F(RoomsTest, AppendInterSubjectRuleReturnsMinusOneWhenTheTableIsFull) {
    const int capacity = g_settings.g_interSubjectRuleCapacity;
    InterSubjectRuleRec r{};
    for (int i = 0; i < capacity; ++i) ASSERT_EQ(AppendInterSubjectRule(r), 0);
    g_store.g_rulesDirty = 0;
    // A refused append leaves both the count and the dirty flag alone, so no save is triggered for
    // an unchanged table.
    EXPECT_EQ(AppendInterSubjectRule(r), -1);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, capacity);
    EXPECT_EQ(g_store.g_rulesDirty, 0);
}

}  // namespace
