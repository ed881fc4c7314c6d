#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/files/event_file.h"
#include "data/host/message_service.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/events.h"
#include "tests/support/test_support.h"

namespace {

std::string Code(char kind, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%09d", kind, n);
    return buffer;
}

class EventScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // An 80-class school: more classes than the event masks used to hold.
        g_store.g_classes.resize(80);
        for (int i = 0; i < 80; ++i) SetField(g_store.g_classes[std::size_t(i)].code, Code('C', i + 1));
        g_store.g_classCount = 80;
        for (int i = 0; i < 3; ++i) SetField(g_store.g_grades[std::size_t(i)].code, Code('G', i + 1));
        g_store.g_gradeCount = 3;
        UseYear(2023);  // February 2024 has 29 days
    }
    void TearDown() override { SetSchoolYearCalendar(2023); }

    void UseYear(int year) {
        g_settings.g_schoolYear = year;
        SetSchoolYearCalendar(year);
        OpenEventScreen(screen, year);
    }

    // 新規 with the given dates, then 登録; the result of 登録.
    int Enter(const std::string& name, int m1, int d1, int m2, int d2) {
        EXPECT_EQ(NewEvent(screen), 0);
        SetEventCellText(screen, kEventNameCell, Sjis(name));
        SetEventCellText(screen, kEventStartMonth, std::to_string(m1));
        SetEventCellText(screen, kEventStartDay, std::to_string(d1));
        SetEventCellText(screen, kEventEndMonth, std::to_string(m2));
        SetEventCellText(screen, kEventEndDay, std::to_string(d2));
        return RegisterEvent(screen);
    }
    const EventRec& Event(int i) const { return g_store.g_events[std::size_t(i)]; }

    EventScreen screen;
    TempDir dir;
};

TEST_F(EventScreenTest, DatesAreCheckedAgainstTheSchoolYear) {
    struct Case {
        const char* what;
        int year, m1, d1, m2, d2, result, cell;
    } cases[] = {
        {"29 February of a leap school year", 2023, 2, 29, 2, 29, 0, kEventNoCell},
        {"29 February without a leap day", 2024, 2, 29, 2, 29, kMsgStartDateWrong, kEventStartMonth},
        {"end on 29 February without a leap day", 2024, 2, 1, 2, 29, kMsgEndDateWrong, kEventEndMonth},
        {"20 March to 5 April crosses the year's end", 2023, 3, 20, 4, 5, kMsgDateRangeWrong, kEventStartMonth},
        {"month 13", 2023, 13, 1, 4, 2, kMsgStartDateWrong, kEventStartMonth},
        {"31 April", 2023, 4, 1, 4, 31, kMsgEndDateWrong, kEventEndMonth},
        {"30 January to 2 February", 2023, 1, 30, 2, 2, 0, kEventNoCell},
    };
    // Whatever month the calendar shows (April, or January and February of the next calendar year),
    // the dates are those of the school year.
    for (const int monthsShownAhead : {0, 9, 10})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", months ahead " + std::to_string(monthsShownAhead));
            g_store.g_eventCount = 0;
            UseYear(c.year);
            for (int i = 0; i < monthsShownAhead; ++i) ASSERT_TRUE(StepEventMonth(screen, 1));
            EXPECT_EQ(Enter("x", c.m1, c.d1, c.m2, c.d2), c.result);
            EXPECT_EQ(screen.currentCell, c.cell);
            EXPECT_EQ(g_store.g_eventCount, c.result == 0 ? 1 : 0);
            if (c.result == 0) {
                EXPECT_EQ(Event(0).firstDay, SchoolYearDayOfDate(c.m1, c.d1));
                EXPECT_EQ(Event(0).lastDay, SchoolYearDayOfDate(c.m2, c.d2));
            }
            // A refused date keeps the panel in new mode for correction.
            EXPECT_EQ(screen.editMode, c.result == 0 ? kEventBrowse : kEventNew);
        }
    // Non-numeric cells read as 0 and fail.
    g_store.g_eventCount = 0;
    ASSERT_EQ(NewEvent(screen), 0);
    SetEventCellText(screen, kEventStartMonth, "ab");
    EXPECT_EQ(RegisterEvent(screen), kMsgStartDateWrong);
}

// New, change, 長期, target classes 70 and 5, delete: the file holds what the screen shows and
// reads back equal.
TEST_F(EventScreenTest, EditsReachTheFileAndReloadEqual) {
    ASSERT_EQ(Enter("運動会", 5, 20, 5, 20), 0);
    ASSERT_EQ(Enter("修学旅行", 10, 3, 10, 6), 0);
    ASSERT_EQ(Enter("消える行事", 6, 1, 6, 1), 0);
    EXPECT_EQ(g_store.g_eventCount, 3);
    EXPECT_EQ(g_store.g_eventsDirty, 1);
    EXPECT_EQ(FieldText(Event(0).name), Sjis("運動会"));
    EXPECT_EQ(Event(0).firstDay, SchoolYearDayOfDate(5, 20));
    EXPECT_EQ(Event(0).periodMask, 0x1FF);
    EXPECT_EQ(Event(0).targets, EVENT_TARGET_WHOLE_SCHOOL);

    // 変更 of the trip: classes 5 and 70, periods 1 to 4 only, a new end date.
    ShowEvent(screen, 1);
    ASSERT_TRUE(ChangeEvent(screen));
    std::array<int, EVENT_CLASS_MASK_WORDS> masks{};
    EventRec probe{};
    SetEventClass(probe, 5, true);
    SetEventClass(probe, 70, true);
    std::copy(std::begin(probe.classMasks), std::end(probe.classMasks), masks.begin());
    ASSERT_TRUE(SetEventClasses(screen, masks, true));
    for (int p = 5; p <= 9; ++p) ASSERT_TRUE(ToggleEventPeriod(screen, p));
    SetEventCellText(screen, kEventEndDay, "7");
    ASSERT_EQ(RegisterEvent(screen), 0);
    EXPECT_EQ(Event(1).periodMask, 0xF);
    EXPECT_EQ(Event(1).targets, 0);
    EXPECT_TRUE(EventHasClass(Event(1), 70));
    EXPECT_EQ(Event(1).lastDay, SchoolYearDayOfDate(10, 7));

    // 削除 of the third event.
    ShowEvent(screen, 2);
    ASSERT_TRUE(DeleteCurrentEvent(screen));
    EXPECT_EQ(g_store.g_eventCount, 2);
    EXPECT_EQ(screen.currentEvent, -1);

    const std::vector<EventRec> before(g_store.g_events.begin(), g_store.g_events.begin() + 2);
    ASSERT_EQ(SaveEvents(dir.path(), kEventFileBase), 0);
    g_store.g_eventCount = 0;
    ASSERT_EQ(LoadEvents(dir.path(), kEventFileBase), 0);
    ASSERT_EQ(g_store.g_eventCount, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&Event(i), &before[std::size_t(i)], sizeof(EventRec)), 0);
    }
    EXPECT_TRUE(EventHasClass(Event(1), 70));
    EXPECT_TRUE(EventHasClass(Event(1), 5));
}

TEST_F(EventScreenTest, CancelAndNothingToStore) {
    ASSERT_EQ(Enter("a", 4, 10, 4, 12), 0);
    // 新規 then 取消 returns to the event shown before.
    ASSERT_EQ(NewEvent(screen), 0);
    SetEventCellText(screen, kEventNameCell, "zzz");
    CancelEventInput(screen);
    EXPECT_EQ(screen.editMode, kEventBrowse);
    EXPECT_EQ(screen.currentEvent, 0);
    EXPECT_EQ(g_store.g_eventCount, 1);
    // 変更 then a day without an event: the panel has no current event and 登録 stores nothing.
    ASSERT_TRUE(ChangeEvent(screen));
    SelectEventDay(screen, 20);
    SetEventCellText(screen, kEventNameCell, "b");
    EXPECT_EQ(RegisterEvent(screen), -1);
    EXPECT_EQ(FieldText(Event(0).name), "a");
    // Browse mode registers nothing.
    CancelEventInput(screen);
    EXPECT_EQ(RegisterEvent(screen), -1);
}

TEST_F(EventScreenTest, FullTableRefusesNew) {
    g_settings.g_eventCapacity = 2;
    ASSERT_EQ(Enter("a", 4, 1, 4, 1), 0);
    ASSERT_EQ(Enter("b", 4, 2, 4, 2), 0);
    EXPECT_EQ(NewEvent(screen), kMsgNoMore);
    EXPECT_EQ(screen.editMode, kEventBrowse);
}

// Two events on one day: the marker holds the later one and both are listed for the dialog.
TEST_F(EventScreenTest, DayMarkersAndEventsOfADay) {
    ASSERT_EQ(Enter("a", 4, 3, 4, 10), 0);
    ASSERT_EQ(Enter("b", 4, 5, 4, 5), 0);
    FillEventCalendar(screen);
    EXPECT_EQ(screen.dayMarkers[2], 1);
    EXPECT_EQ(screen.dayMarkers[4], 2);
    EXPECT_EQ(screen.dayMarkers[10], 0);
    EXPECT_EQ(SelectEventDay(screen, 4), (std::vector<int>{0, 1}));
    EXPECT_EQ(SelectEventDay(screen, 3), (std::vector<int>{0}));
    EXPECT_EQ(screen.currentEvent, 0);
    EXPECT_EQ(SelectEventDay(screen, 20), std::vector<int>{});
    EXPECT_EQ(screen.currentEvent, -1);
}

// The markers hold 31 days; a selected day beyond the month used to index past them.
TEST_F(EventScreenTest, SelectedDayIsClampedToTheMonth) {
    screen.selectedDay = 40;
    FillEventCalendar(screen);
    EXPECT_EQ(screen.selectedDay, 29);  // April has 30 days
    screen.selectedDay = -3;
    FillEventCalendar(screen);
    EXPECT_EQ(screen.selectedDay, 0);
    // In new mode the month spin keeps the selected day: 31 May becomes 30 June.
    ASSERT_TRUE(StepEventMonth(screen, 1));
    SelectEventDay(screen, 30);
    ASSERT_EQ(NewEvent(screen), 0);
    ASSERT_TRUE(StepEventMonth(screen, 1));
    EXPECT_EQ(screen.shownMonth, 6);
    EXPECT_EQ(screen.selectedDay, 29);
}

TEST_F(EventScreenTest, MonthSpinStaysInTheSchoolYear) {
    EXPECT_FALSE(StepEventMonth(screen, -1));
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(StepEventMonth(screen, 1));
    EXPECT_EQ(screen.shownMonth, 3);
    EXPECT_EQ(screen.shownYear, 2024);
    EXPECT_FALSE(StepEventMonth(screen, 1));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StepEventMonth(screen, -1));
    EXPECT_EQ(screen.shownMonth, 12);
    EXPECT_EQ(screen.shownYear, 2023);
}

// 長期 is for whole-school events only; choosing grades clears it.
TEST_F(EventScreenTest, LongTermOnlyForTheWholeSchool) {
    ASSERT_EQ(Enter("a", 7, 20, 8, 31), 0);
    ShowEvent(screen, 0);
    ASSERT_TRUE(ChangeEvent(screen));
    ASSERT_TRUE(ToggleEventLongTerm(screen));
    EXPECT_EQ(Event(0).longTerm, 1);
    ASSERT_TRUE(SetEventGrades(screen, 0b110, true));
    EXPECT_EQ(Event(0).longTerm, 0);
    ASSERT_TRUE(ToggleEventLongTerm(screen));
    EXPECT_EQ(Event(0).longTerm, 0);
    ASSERT_EQ(RegisterEvent(screen), 0);
    EXPECT_EQ(Event(0).targets, 0b110);
    // 取消 after 変更 gives back the flag saved at 変更.
    ASSERT_TRUE(SetEventWholeSchool(screen) == false);  // browse mode
    ASSERT_TRUE(ChangeEvent(screen));
    ASSERT_TRUE(SetEventWholeSchool(screen));
    ASSERT_TRUE(ToggleEventLongTerm(screen));
    EXPECT_EQ(Event(0).longTerm, 1);
    CancelEventInput(screen);
    EXPECT_EQ(Event(0).longTerm, 0);
}
}  // namespace

namespace {
// A day click with a date cell current takes the date; otherwise it asks before dropping input,
// and in change mode a day without events leaves nothing for 登録 to store.
TEST_F(EventScreenTest, DayClicksTakeDatesOrAskBeforeDroppingInput) {
    ScriptedMessages messages;
    ASSERT_EQ(Enter("trip", 4, 20, 4, 21), 0);
    ASSERT_EQ(NewEvent(screen), 0);
    std::vector<int> several;
    EXPECT_EQ(ClickEventDay(screen, 3, several), kEventDayIgnored) << "the name cell is current";
    screen.currentCell = kEventStartDay;
    EXPECT_EQ(ClickEventDay(screen, 4, several), kEventDayDateTaken);
    EXPECT_EQ(screen.cells[kEventStartMonth], " 4");
    EXPECT_EQ(screen.cells[kEventStartDay], " 5");
    EXPECT_EQ(screen.currentCell, kEventEndMonth);
    EXPECT_EQ(ClickEventDay(screen, 6, several), kEventDayDateTaken);
    EXPECT_EQ(screen.cells[kEventEndDay], " 7");
    EXPECT_EQ(screen.currentCell, kEventEndMonth);

    // Another cell current: the question; No keeps the new event.
    screen.currentCell = kEventNoCell;
    messages.Answer(IDNO);
    EXPECT_EQ(ClickEventDay(screen, 19, several), kEventDayKept);
    EXPECT_EQ(messages.boxes().back().text, "行事が変更されています");
    EXPECT_EQ(screen.editMode, kEventNew);
    // Yes abandons it and shows the day's event.
    messages.Answer(IDYES);
    EXPECT_EQ(ClickEventDay(screen, 19, several), kEventDayShown);
    EXPECT_EQ(screen.editMode, kEventBrowse);
    EXPECT_EQ(screen.currentEvent, 0);

    // Change mode, a day without events: no current event, so 登録 stores nothing.
    ASSERT_TRUE(ChangeEvent(screen));
    SetEventCellText(screen, kEventNameCell, "x");
    messages.Answer(IDYES);
    EXPECT_EQ(ClickEventDay(screen, 1, several), kEventDayShown);
    EXPECT_EQ(screen.currentEvent, -1);
    EXPECT_TRUE(screen.togglesShownOff);
    SetEventCellText(screen, kEventStartMonth, "5");
    EXPECT_EQ(RegisterEvent(screen), -1);
    EXPECT_EQ(FieldText(Event(0).name), "trip");
}
}  // namespace
