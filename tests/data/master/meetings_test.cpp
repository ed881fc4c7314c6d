/*
 * Exercises the operations on the meeting and subject area tables: adding, deleting, swapping,
 * sorting, finding, and resetting the references that other records hold. A meeting also owns a
 * row of slot states at the same position as its record, so the tests tag those rows with the
 * meeting's number and check that record and row move together. Subject areas own no such row, so
 * their codes alone are compared. The dirty flags are cleared once the data is set up, which lets
 * a test see whether the operation itself marked a table as changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/master/meetings.h"
#include "tests/data/master/master_records_fixture.h"

using namespace master_fixture;

namespace {

class MeetingsTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    // Meetings M1 to Mn, each one's slot row tagged with its number.
    static void AddMeetings(int n) {
        // Meeting m lands in row m because the table starts empty, so code number, row and tag
        // agree until an operation moves something.
        for (int m = 1; m <= n; ++m) {
            // A failed ASSERT leaves only this helper; the calling test goes on with fewer
            // meetings.
            ASSERT_EQ(AddMeeting(CodeOf('M', m).c_str()), 0);
            TagRow(GRID_MEETING, m, m);
        }
        // Adding marks the table dirty, so the flag is cleared here for the tests that expect it
        // to stay 0.
        g_store.g_meetingsDirty = 0;
    }
    static void AddAreas(int n) {
        for (int a = 1; a <= n; ++a) ASSERT_EQ(AddSubjectArea(CodeOf('S', a).c_str()), 0);
        g_store.g_subjectAreasDirty = 0;
    }
    static std::vector<std::string> MeetingCodes() { return Codes(g_store.g_meetings, g_store.g_meetingCount); }
    static std::vector<std::string> AreaCodes() { return Codes(g_store.g_subjectAreas, g_store.g_subjectAreaCount); }
};

TEST_F(MeetingsTest, AddMeetingClearsTheSlotRowItTakes) {
    AddMeetings(2);
    // Row 3 lies behind the two meetings in use. If the new meeting did not clear it, it would
    // inherit the tag 9 as slot states; the 0 in the tags below shows that it was cleared.
    TagRow(GRID_MEETING, 3, 9);  // left over from a deleted meeting
    CodeRec rec{};
    EXPECT_EQ(NewMeeting(CodeOf('M', 3).c_str(), rec), 0);
    EXPECT_EQ(FieldText(rec.code), CodeOf('M', 3));
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {1, 2, 3}));
    EXPECT_EQ(RowTags(GRID_MEETING, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(g_store.g_meetingsDirty, 1);
}

TEST_F(MeetingsTest, NewMeetingAndNewSubjectAreaReturnMinusOneWhenTheTableIsFull) {
    // Filling to the configured capacity makes the next add the first one without room.
    AddMeetings(g_settings.g_meetingCapacity);
    AddAreas(g_settings.g_subjectAreaCapacity);
    CodeRec rec{};
    EXPECT_EQ(NewMeeting("M999000001", rec), -1);
    EXPECT_EQ(AddMeeting("M999000001"), -1);
    EXPECT_EQ(NewSubjectArea("S999000001", rec), -1);
    EXPECT_EQ(AddSubjectArea("S999000001"), -1);
    EXPECT_EQ(g_store.g_meetingCount, g_settings.g_meetingCapacity);
    EXPECT_EQ(g_store.g_subjectAreaCount, g_settings.g_subjectAreaCapacity);
    EXPECT_EQ(FindMeeting("M999000001"), -1);
    // The last row still has the tag of its own meeting, so a refused add must not clear a slot
    // row before it has checked the room.
    EXPECT_EQ(RowTag(GRID_MEETING, g_settings.g_meetingCapacity), g_settings.g_meetingCapacity);
    EXPECT_EQ(g_store.g_meetingsDirty, 0);
    EXPECT_EQ(g_store.g_subjectAreasDirty, 0);
}

TEST_F(MeetingsTest, DeleteMeetingMovesTheLaterSlotRowsUpAndClearsTheLastRow) {
    AddMeetings(2);
    EXPECT_EQ(DeleteMeeting(1), 0);
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {2}));
    // Tags 1 and 2 become 2 and 0. The row that is freed at the end has to be zeroed, and as slot
    // data changed too, a second dirty flag is set.
    EXPECT_EQ(RowTags(GRID_MEETING, 2), (std::vector<int>{2, 0}));
    EXPECT_EQ(g_store.g_meetingsDirty, 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
}

TEST_F(MeetingsTest, OperationsOutOfRangeChangeNothing) {
    AddMeetings(2);
    char code[10];
    // Rows are one-based here, so with two meetings 0 and 3 are the nearest invalid values on
    // either side.
    for (int i : {0, 3, -1}) {
        EXPECT_EQ(DeleteMeeting(i), -1) << i;
        EXPECT_EQ(GetMeetingCode(i, code), -1) << i;
        EXPECT_EQ(SetMeetingCode(i, "M000000009"), -1) << i;
    }
    // SwapMeetings counts from zero instead: index 2 is already one past the last of two meetings,
    // although row 2 is valid for the calls above.
    EXPECT_EQ(SwapMeetings(0, 2), -1);
    EXPECT_EQ(SwapMeetings(-1, 0), -1);
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {1, 2}));
    EXPECT_EQ(RowTags(GRID_MEETING, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(g_store.g_meetingsDirty, 0);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
}

TEST_F(MeetingsTest, GetAndSetMeetingCode) {
    AddMeetings(2);
    EXPECT_EQ(SetMeetingCode(2, "M000000007"), 0);
    char code[10];
    EXPECT_EQ(GetMeetingCode(2, code), 0);
    EXPECT_EQ(std::string(code, 10), "M000000007");
    EXPECT_EQ(g_store.g_meetingsDirty, 1);
}

TEST_F(MeetingsTest, SwapMeetingsTakesTheSlotRowsAlong) {
    AddMeetings(3);
    // Zero-based 0 and 2 are the first and third meeting; the tags 3, 2, 1 show that the slot rows
    // were exchanged as well.
    EXPECT_EQ(SwapMeetings(0, 2), 0);
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {3, 2, 1}));
    EXPECT_EQ(RowTags(GRID_MEETING, 3), (std::vector<int>{3, 2, 1}));
}

TEST_F(MeetingsTest, SortMeetingsByNameAndAbbreviationBothWays) {
    AddMeetings(3);
    // A Shift-JIS name sorts after ASCII names: bytes compare unsigned.
    Name(CodeOf('M', 1), "会議", "b");
    Name(CodeOf('M', 2), "AAA", "c");
    Name(CodeOf('M', 3), "BBB", "a");
    struct Case {
        int key, order;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 0, {2, 3, 1}}, {0, 1, {1, 3, 2}}, {1, 0, {3, 1, 2}}, {1, 1, {2, 1, 3}},
    };
    // The cases run on one table, each starting from the order the previous one left, so a sort
    // may not depend on the meetings being in their original places.
    for (const auto& c : cases) {
        EXPECT_EQ(SortMeetings(c.key, c.order), 0) << c.key << "/" << c.order;
        EXPECT_EQ(MeetingCodes(), CodesOf('M', c.expected)) << c.key << "/" << c.order;
        // Each meeting was tagged with its own number, so the expected codes serve as the expected
        // tags too.
        EXPECT_EQ(RowTags(GRID_MEETING, 3), c.expected) << c.key << "/" << c.order;
    }
}

TEST_F(MeetingsTest, SortMeetingsByHeldSlotsPutsMeetingsWithoutSlotsFirst) {
    // The meetings are added without tags, so that the slot rows hold nothing but the states set
    // below.
    for (int m = 1; m <= 3; ++m) ASSERT_EQ(AddMeeting(CodeOf('M', m).c_str()), 0);
    SetMeetingSlotState(1, 2, 3, MEETING_HELD);
    SetMeetingSlotState(3, g_settings.g_cycleDays, g_settings.g_periodsPerDay, MEETING_HELD);
    const int lastDay = g_settings.g_cycleDays, lastPeriod = g_settings.g_periodsPerDay;
    EXPECT_EQ(SortMeetings(2, 0), 0);
    // Meeting 2 holds no slot and comes first. Meetings 1 and 3 hold one each and stay in that
    // order in both directions.
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {2, 1, 3}));
    // Slot states are addressed by the current row: after the sort meeting 1 is in row 2, so its
    // slot on day 2, period 3 is read there. Row 1 now belongs to meeting 2 and is empty.
    EXPECT_EQ(GetMeetingSlotState(2, 2, 3), MEETING_HELD);
    EXPECT_EQ(GetMeetingSlotState(3, lastDay, lastPeriod), MEETING_HELD);
    EXPECT_EQ(GetMeetingSlotState(1, 2, 3) + GetMeetingSlotState(1, lastDay, lastPeriod), 0);
    EXPECT_EQ(SortMeetings(2, 1), 0);
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {1, 3, 2}));
    EXPECT_EQ(GetMeetingSlotState(1, 2, 3), MEETING_HELD);
    EXPECT_EQ(GetMeetingSlotState(2, lastDay, lastPeriod), MEETING_HELD);
}

TEST_F(MeetingsTest, SortWithUnknownKeyOrOrderChangesNothing) {
    AddMeetings(3);
    AddAreas(3);
    Name(CodeOf('M', 1), "CCC", "c");
    Name(CodeOf('M', 2), "BBB", "b");
    Name(CodeOf('S', 1), "CCC", "c");
    Name(CodeOf('S', 2), "BBB", "b");
    // Meetings have the keys 0 to 2 and subject areas only 0 and 1, so 3 and 2 are the first
    // unknown ones. An unknown order returns 0 yet leaves the table alone, even though the names
    // given here run against the present order.
    EXPECT_EQ(SortMeetings(3, 0), -1);
    EXPECT_EQ(SortMeetings(0, 2), 0);
    EXPECT_EQ(SortSubjectAreas(2, 0), -1);
    EXPECT_EQ(SortSubjectAreas(0, 2), 0);
    EXPECT_EQ(MeetingCodes(), CodesOf('M', {1, 2, 3}));
    EXPECT_EQ(RowTags(GRID_MEETING, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(AreaCodes(), CodesOf('S', {1, 2, 3}));
}

TEST_F(MeetingsTest, ClearMeetingFromTeachersResetsEveryMatchingMeeting) {
    auto& d = g_store;
    d.g_teacherCount = 2;
    // All five entries are filled first, so that the two matching ones at 1 and 4 stand among
    // entries that must survive. The search may not stop at the first match.
    for (auto& meeting : d.g_teachers[0].meetings) SetField(meeting, CodeOf('M', 2));
    SetField(d.g_teachers[0].meetings[1], CodeOf('M', 1));
    SetField(d.g_teachers[0].meetings[4], CodeOf('M', 1));
    for (auto& meeting : d.g_teachers[1].meetings) SetField(meeting, CodeOf('M', 2));
    EXPECT_EQ(ClearMeetingFromTeachers(CodeOf('M', 1).c_str()), 0);
    std::vector<std::string> meetings;
    for (const auto& meeting : d.g_teachers[0].meetings) meetings.push_back(FieldText(meeting));
    EXPECT_EQ(meetings, (std::vector<std::string>{CodeOf('M', 2), "M999999999", CodeOf('M', 2), CodeOf('M', 2),
                                                  "M999999999"}));
    EXPECT_EQ(FieldText(d.g_teachers[1].meetings[1]), CodeOf('M', 2));
    EXPECT_EQ(d.g_teachersDirty, 1);

    d.g_teachersDirty = 0;
    // No teacher has meeting 5, and the flag follows actual changes rather than the call.
    ClearMeetingFromTeachers(CodeOf('M', 5).c_str());
    EXPECT_EQ(d.g_teachersDirty, 0) << "nothing changed";
}

TEST_F(MeetingsTest, FindsAndExistenceTests) {
    AddMeetings(2);
    AddAreas(2);
    auto& d = g_store;
    d.g_dutyCount = 2;
    SetField(d.g_duties[0].code, CodeOf('A', 5));
    SetField(d.g_duties[1].code, CodeOf('A', 6));

    EXPECT_EQ(FindMeeting(CodeOf('M', 2).c_str()), 2);
    EXPECT_EQ(FindMeeting(CodeOf('M', 3).c_str()), -1);
    // The result is easy to misread: the existence tests return -1 for found and 0 for absent,
    // while the find functions return a one-based row or -1 for absent.
    EXPECT_EQ(MeetingExists(CodeOf('M', 1).c_str()), -1);
    EXPECT_EQ(MeetingExists(CodeOf('M', 3).c_str()), 0);
    EXPECT_EQ(FindDuty(CodeOf('A', 6).c_str()), 2);
    EXPECT_EQ(FindDuty(CodeOf('A', 1).c_str()), -1);
    EXPECT_EQ(DutyExists(CodeOf('A', 5).c_str()), -1);
    EXPECT_EQ(DutyExists(CodeOf('A', 1).c_str()), 0);
    EXPECT_EQ(SubjectAreaExists(CodeOf('S', 2).c_str()), -1);
    EXPECT_EQ(SubjectAreaExists(CodeOf('S', 3).c_str()), 0);
    // A code is compared over all its ten bytes.
    EXPECT_EQ(MeetingExists("M00000000 "), 0);
}

TEST_F(MeetingsTest, SubjectAreasAddSetDeleteAndSwap) {
    AddAreas(3);
    EXPECT_EQ(SetSubjectArea(2, CodeOf('S', 7).c_str()), 0);
    EXPECT_EQ(g_store.g_subjectAreasDirty, 1);
    EXPECT_EQ(SetSubjectArea(4, CodeOf('S', 8).c_str()), -1);
    // Setting and deleting take one-based rows but swapping takes zero-based indexes. The codes go
    // from 1, 7, 3 to 3, 7, 1, and index 3 is out of range for three areas.
    EXPECT_EQ(SwapSubjectAreas(0, 2), 0);
    EXPECT_EQ(AreaCodes(), CodesOf('S', {3, 7, 1}));
    EXPECT_EQ(SwapSubjectAreas(0, 3), -1);

    g_store.g_subjectAreasDirty = 0;
    EXPECT_EQ(DeleteSubjectArea(1), 0);
    EXPECT_EQ(AreaCodes(), CodesOf('S', {7, 1}));
    EXPECT_EQ(g_store.g_subjectAreasDirty, 1);
    // Two areas are left after the deletion, so row 3 has become invalid and the count stays at 2.
    EXPECT_EQ(DeleteSubjectArea(3), -1);
    EXPECT_EQ(g_store.g_subjectAreaCount, 2);
}

TEST_F(MeetingsTest, SortSubjectAreasBothWays) {
    AddAreas(3);
    // The abbreviations run exactly against the names, so mixing up the two keys would give the
    // reverse order.
    Name(CodeOf('S', 1), "CCC", "a");
    Name(CodeOf('S', 2), "AAA", "c");
    Name(CodeOf('S', 3), "BBB", "b");
    struct Case {
        int key, order;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 0, {2, 3, 1}}, {0, 1, {1, 3, 2}}, {1, 0, {1, 3, 2}}, {1, 1, {2, 3, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortSubjectAreas(c.key, c.order), 0);
        EXPECT_EQ(AreaCodes(), CodesOf('S', c.expected)) << c.key << "/" << c.order;
    }
}

TEST_F(MeetingsTest, ClearSubjectAreaReferencesResetsLessonsAndTeachers) {
    auto& d = g_store;
    const std::string area = CodeOf('S', 1), other = CodeOf('S', 2);
    d.g_lessonCount = 3;
    SetField(d.g_lessons[0].code, "L0001");
    SetField(d.g_lessons[0].subjectAreaCode, area);
    // A continuation row can carry a subject area too and has to be reset along with its head.
    SetField(d.g_lessons[1].code, "LCONT");
    SetField(d.g_lessons[1].subjectAreaCode, area);
    SetField(d.g_lessons[2].code, "L0002");
    SetField(d.g_lessons[2].subjectAreaCode, other);
    d.g_teacherCount = 2;
    SetField(d.g_teachers[0].subjectArea, other);
    SetField(d.g_teachers[1].subjectArea, area);

    EXPECT_EQ(ClearSubjectAreaReferences(area.c_str()), 0);
    // A cleared reference gets the code of nines that means no subject area, not blanks.
    EXPECT_EQ(FieldText(d.g_lessons[0].subjectAreaCode), "S999999999");
    EXPECT_EQ(FieldText(d.g_lessons[1].subjectAreaCode), "S999999999");
    EXPECT_EQ(FieldText(d.g_lessons[2].subjectAreaCode), other);
    EXPECT_EQ(FieldText(d.g_teachers[0].subjectArea), other);
    EXPECT_EQ(FieldText(d.g_teachers[1].subjectArea), "S999999999");
    EXPECT_EQ(d.g_lessonsDirty, 1);
    EXPECT_EQ(d.g_teachersDirty, 1);

    // Only the tables that changed are marked.
    d.g_lessonsDirty = d.g_teachersDirty = 0;
    // Area 3 is now named by one teacher and by no lesson, so only the teacher table may be
    // marked.
    SetField(d.g_teachers[0].subjectArea, CodeOf('S', 3));
    ClearSubjectAreaReferences(CodeOf('S', 3).c_str());
    EXPECT_EQ(d.g_lessonsDirty, 0);
    EXPECT_EQ(d.g_teachersDirty, 1);
}

}  // namespace
