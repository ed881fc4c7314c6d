// The school information screen: the school grid's cell steps, and in the fixed two-week mode the
// Saturday links with their steps, their targets and the check of their partner cells.
#include <gtest/gtest.h>

#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/basic/school_slots.h"
#include "tests/support/test_support.h"

namespace {

class SchoolSlots : public ::testing::Test {
protected:
    // mode: the timetable mode; a fixed two-week cycle has 11 days.
    void Start(int mode, int periods = 6) {
        ResetAllState();
        auto& s = g_settings;
        s.g_timetableMode = mode;
        s.g_alternateSaturday = 1;
        s.g_cycleDays = mode == TT_MODE_WEEKLY ? 5 : 11;
        s.g_week1Days = 6;
        s.g_periodsPerDay = periods;
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
        SyncOtherNames();
        g_tableLoads.g_notReadWhole[13] = 1;
    }
    static int Cell(int day, int period) { return GetSchoolSlotState(day, period); }
    ScriptedMessages messages_;
};

TEST_F(SchoolSlots, ACellSteppedSevenTimesReturnsToFreeThroughTheMarks) {
    Start(TT_MODE_WEEKLY);
    std::vector<std::string> marks;
    for (int k = 0; k < 7; ++k) {
        ASSERT_TRUE(StepSchoolSlot(2, 3));
        marks.push_back(Utf8(SchoolSlotMark(Cell(2, 3))));
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"×", "学", "道", "総", "選", "裁", ""}));
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_TRUE(IsTableReadWhole(13)) << "the slot attributes are the user's now";
    EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
    // CB and 集 come only from the file; they step on to 総.
    SetSchoolSlotState(1, 1, -42);
    StepSchoolSlot(1, 1);
    EXPECT_EQ(Cell(1, 1), -52);
    StepSchoolSlot(1, 1);
    EXPECT_EQ(Cell(1, 1), -62);
    SetSchoolSlotState(1, 1, -90);
    StepSchoolSlot(1, 1);
    EXPECT_EQ(Cell(1, 1), 0);
    StepSchoolSlot(4, 4);
    EXPECT_TRUE(ClearSchoolSlot(4, 4));
    EXPECT_EQ(Cell(4, 4), 0);
    EXPECT_FALSE(StepSchoolSlot(6, 1)) << "outside the week";
}

TEST_F(SchoolSlots, TenDayCycleHeadersReadMondayToFridayTwice) {
    Start(TT_MODE_CYCLE);
    g_settings.g_alternateSaturday = 0;
    g_settings.g_cycleDays = 10;
    std::string headers;
    for (int d = 1; d <= 10; ++d) headers += Utf8(SchoolDayHeader(d));
    EXPECT_EQ(headers, "月火水木金月火水木金");
}

TEST_F(SchoolSlots, DayStepSkipsSaturdayAndWrapsToTheNextPeriod) {
    Start(TT_MODE_FIXED, 6);
    std::vector<int> links;
    while (StepSaturdayLinkDay(1)) links.push_back(SaturdayLink(1));
    // 11, 21, ... 51, 71, ... 111, then 12 ... 116, never day 6, then the step gives up.
    ASSERT_EQ(links.front(), 11);
    EXPECT_EQ(links[5], 71);
    EXPECT_EQ(links[10], 12) << "after day 11 comes day 1 of the next period";
    EXPECT_EQ(links.back(), 116);
    EXPECT_EQ(links.size(), 60u);
    for (int link : links) EXPECT_NE(link / 10, 6);
    EXPECT_EQ(SaturdayLink(1), 116) << "a link that finds no further cell keeps its value";
    EXPECT_TRUE(messages_.boxes().empty()) << "only an empty link says so";
    EXPECT_EQ(g_settings.g_basicSettingsDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(SchoolSlots, LinkStepsSkipTakenAndMarkedCells) {
    Start(TT_MODE_FIXED, 6);
    ASSERT_TRUE(StepSaturdayLinkDay(1));
    EXPECT_EQ(SaturdayLink(1), 11);
    SetSchoolSlotState(1, 2, -11);
    ASSERT_TRUE(StepSaturdayLinkPeriod(2));
    EXPECT_EQ(SaturdayLink(2), 13) << "11 is period 1's link, 12 is marked ×";
    // The period step passes from the last period of a day to period 1 of the next day.
    Start(TT_MODE_FIXED, 9);
    g_settings.g_saturdayLinks[3] = 19;
    ASSERT_TRUE(StepSaturdayLinkPeriod(3));
    EXPECT_EQ(SaturdayLink(3), 21);
    g_settings.g_saturdayLinks[3] = 119;
    EXPECT_FALSE(StepSaturdayLinkPeriod(3));
    EXPECT_EQ(SaturdayLink(3), 119);
    EXPECT_TRUE(ClearSaturdayLink(3));
    EXPECT_EQ(SaturdayLink(3), 0);
}

TEST_F(SchoolSlots, AnEmptyLinkThatFindsNoCellSaysSo) {
    Start(TT_MODE_FIXED, 1);
    messages_.AllowUnexpected();
    for (int d = 1; d <= 11; ++d) SetSchoolSlotState(d, 1, -11);
    EXPECT_FALSE(StepSaturdayLinkDay(1));
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "設定できませんでした");
    EXPECT_EQ(messages_.boxes()[0].caption, "");
    EXPECT_EQ(SaturdayLink(1), 0);
}

TEST_F(SchoolSlots, LinkTargetsAreMarkedAndLeftAloneByClicks) {
    Start(TT_MODE_FIXED, 6);
    g_settings.g_saturdayLinks[2] = 83;
    StepSchoolSlot(1, 1);
    EXPECT_EQ(Cell(8, 3), -90);
    EXPECT_FALSE(StepSchoolSlot(8, 3)) << "a link target is left alone";
    // A right click clears it; the next left click anywhere marks it again.
    ClearSchoolSlot(8, 3);
    EXPECT_EQ(Cell(8, 3), 0);
    StepSchoolSlot(1, 1);
    EXPECT_EQ(Cell(8, 3), -90);
    // A moved link leaves its old target free.
    g_settings.g_saturdayLinks[2] = 84;
    RefreshSaturdayLinkTargets();
    EXPECT_EQ(Cell(8, 3), 0);
    EXPECT_EQ(Cell(8, 4), -90);
}

TEST_F(SchoolSlots, PartnerCellsOfTheLinksMustBeSet) {
    Start(TT_MODE_FIXED, 6);
    g_settings.g_saturdayLinks[1] = 83;
    g_settings.g_saturdayLinks[2] = 14;
    EXPECT_EQ(Utf8(UnsetLinkPartners()), "１週目 火曜日 ３時間\n２週目 月曜日 ４時間\n");
    SetSchoolSlotState(2, 3, -11);
    // Partners that are targets of other links count as set: 14 and 74 set each other's.
    g_settings.g_saturdayLinks[3] = 74;
    EXPECT_EQ(UnsetLinkPartners(), "");
    g_settings.g_saturdayLinks[2] = 0;
    EXPECT_EQ(Utf8(UnsetLinkPartners()), "１週目 月曜日 ４時間\n");
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    EXPECT_EQ(UnsetLinkPartners(), "");
}

}  // namespace
