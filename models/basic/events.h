#pragma once
// The events screen (行事情報設定): one month of the school year as a calendar whose days carry a
// marker when an event covers them, and the input panel of one event (name, first and last date,
// target, periods, 長期). What the screen's commands do to g_events lives here; the view turns
// clicks into these calls and draws the state.
//
// Day numbers are those of the event records: 1 April is day 1 (data/periods/school_year.h).
// Panel texts are Shift-JIS as typed.
#include <array>
#include <string>
#include <vector>

#include "data/host/app_message.h"
#include "data/records.h"

inline constexpr int kEventsScreen = 210;
inline constexpr int kEventPeriods = 9;

enum EventEditMode { kEventBrowse = 0, kEventNew = 1, kEventChange = 2 };
enum EventTargetKind { kEventTargetWhole = 1, kEventTargetGrades = 2, kEventTargetClasses = 3 };
// The input cells, in Tab order.
enum EventCell { kEventNoCell = -1, kEventNameCell = 0, kEventStartMonth, kEventStartDay, kEventEndMonth, kEventEndDay };

struct EventScreen {
    int schoolYear = 0;
    int shownYear = 0;
    int shownMonth = 4;
    int selectedDay = 0;                // 0-based day of the shown month
    std::array<int, 31> dayMarkers{};  // 1 + the last event (table order) covering the day, 0 none
    int editMode = kEventBrowse;
    int currentEvent = -1;  // 0-based into g_events; g_eventCount in new mode
    int currentCell = kEventNoCell;
    int edited = 0;
    int targetKind = kEventTargetWhole;
    int targetGrades = EVENT_TARGET_WHOLE_SCHOOL;
    std::array<int, EVENT_CLASS_MASK_WORDS> targetClasses{};
    std::array<int, kEventPeriods> periodFlags{};
    int previousEvent = -1;
    int savedLongTerm = 0;
    int longTermShown = 0;
    // The five input cells: name, start month, start day, end month, end day.
    std::array<std::string, 5> cells;
};

// The screen as it opens: April of the school year, the 1st selected, browse mode, empty panel.
void OpenEventScreen(EventScreen& screen, int schoolYear);
// Days of the shown month.
int ShownMonthDays(const EventScreen& screen);
// Recomputes the day markers of the shown month; a selected day beyond the month's last day
// becomes its last day.
void FillEventCalendar(EventScreen& screen);
// The month spin: +1 next, -1 previous month, within April to March. Outside new mode the 1st
// becomes the selected day and its events are shown (ShowEventsOfDay). False when the month stays.
bool StepEventMonth(EventScreen& screen, int step);
// Indices (0-based, table order) of the events covering a day number.
std::vector<int> EventsCoveringDay(int dayNumber);
// Day number of a day (0-based) of the shown month.
int ShownDayNumber(const EventScreen& screen, int day);
// Selects a day and shows its events: none clears the panel, one is shown; with two or more the
// events are returned for the list dialog and the panel stays (the caller shows the pick).
std::vector<int> SelectEventDay(EventScreen& screen, int day);

// Shows event i in the panel (it becomes the current event).
void ShowEvent(EventScreen& screen, int i);
// Empties the panel: no current event, every period on, the whole school.
void ClearEventPanel(EventScreen& screen);

// 新規: 0, or kMsgNoMore when the table is full (nothing changes).
int NewEvent(EventScreen& screen);
// 変更: change mode on the current event; false when there is none.
bool ChangeEvent(EventScreen& screen);
// 登録: checks the dates and stores the panel into the current event. 0 stored; a message number
// when a date is wrong (the cell to correct becomes current, the record stays); -1 when there is
// nothing to store (not edited, or no current event).
int RegisterEvent(EventScreen& screen);
// 取消: drops the input and shows again the event of before.
void CancelEventInput(EventScreen& screen);
// 削除 of the current event in browse mode; false when nothing was deleted.
bool DeleteCurrentEvent(EventScreen& screen);

// Target buttons and toggles, only in new or change mode with a current event; false otherwise.
bool SetEventWholeSchool(EventScreen& screen);
// The result of the target dialog: the grade bits (bit g for grade position g) or the class masks.
// The current event's 長期 flag is cleared whether or not the dialog was confirmed (pass
// confirmed false for a cancelled dialog).
bool SetEventGrades(EventScreen& screen, int gradeBits, bool confirmed);
bool SetEventClasses(EventScreen& screen, const std::array<int, EVENT_CLASS_MASK_WORDS>& classMasks, bool confirmed);
bool ToggleEventPeriod(EventScreen& screen, int period);  // 1 to 9
// 長期: on only for an event of the whole school; written into the record at once.
bool ToggleEventLongTerm(EventScreen& screen);
// Sets the text of an input cell (marks the panel edited in new or change mode).
void SetEventCellText(EventScreen& screen, int cell, const std::string& text);

// The name with trailing blanks cut (Shift-JIS), for the delete question.
std::string EventNameText(const EventRec& event);
// The 長期 value the check box shows for the current event.
int CurrentEventLongTerm(const EventScreen& screen);
