/*
 * Runs the events screen: it moves event records between the shared table and the panel and keeps
 * the month's day markers up to date. The screen is browsing, entering a new event or changing a
 * stored one, and the setters for targets and periods work only in the two editing modes. Input
 * stays in the panel until RegisterEvent has checked the dates and writes it to the table, or
 * CancelEventInput drops it. The long-term flag is the exception: it goes into the record at once,
 * so a change has to remember the old value.
 */
#include "models/basic/events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/user_edit.h"

namespace {
// Held to the size of the table, so an index below this count can be used without a further check.
int EventCount() { return std::clamp(g_store.g_eventCount, 0, int(g_store.g_events.size())); }

bool Editing(const EventScreen& s) { return s.editMode != kEventBrowse; }

// False for -1, which means no event, and also for the slot of a new event, whose index equals the
// count until it is registered.
bool HasStoredEvent(const EventScreen& s) { return s.currentEvent >= 0 && s.currentEvent < EventCount(); }

// The record the panel edits: a stored event, or in new mode the free slot after the last one.
EventRec* PanelRecord(const EventScreen& s) {
    // With 5 stored events index 5 is accepted in new mode only. The separate test against the
    // table size turns away a slot past the end when the table is full.
    const int limit = s.editMode == kEventNew ? EventCount() + 1 : EventCount();
    if (s.currentEvent < 0 || s.currentEvent >= limit || s.currentEvent >= int(g_store.g_events.size())) return nullptr;
    return &g_store.g_events[std::size_t(s.currentEvent)];
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

// Kind, grade bits and class masks describe one target together and have to change together.
void ResetTarget(EventScreen& s) {
    s.targetKind = kEventTargetWhole;
    s.targetGrades = EVENT_TARGET_WHOLE_SCHOOL;
    s.targetClasses.fill(0);
}

// Reads a month and day cell pair as atoi does; the day number, or 0 when it is no date of the
// school year.
int CellDate(const EventScreen& s, int monthCell) {
    // atoi skips the leading space that TwoDigits writes and yields 0 for empty or non-numeric
    // text, which the range test then rejects. The day is read from the cell right after the
    // month, so the order of the cell numbers matters.
    const int month = std::atoi(s.cells[std::size_t(monthCell)].c_str());
    const int day = std::atoi(s.cells[std::size_t(monthCell + 1)].c_str());
    // The month is tested first, so the month length is asked only for months 1 to 12.
    if (month < 1 || month > 12 || day < 1 || day > DaysInSchoolYearMonth(month, s.schoolYear)) return 0;
    return SchoolYearDayOfDate(month, day);
}

// Touches neither the current event nor the panel's contents; the callers settle those themselves.
void EndEditing(EventScreen& s) {
    s.editMode = kEventBrowse;
    s.currentCell = kEventNoCell;
    s.edited = 0;
}
}  // namespace

void OpenEventScreen(EventScreen& screen, int schoolYear) {
    screen = EventScreen{};
    // The year has to be set before the calendar is filled, because month lengths depend on it.
    screen.schoolYear = schoolYear;
    screen.shownYear = schoolYear;
    screen.shownMonth = 4;
    ClearEventPanel(screen);
    FillEventCalendar(screen);
}

int ShownMonthDays(const EventScreen& screen) { return DaysInSchoolYearMonth(screen.shownMonth, screen.schoolYear); }

// Days on the screen count from 0, dates from 1.
int ShownDayNumber(const EventScreen& screen, int day) { return SchoolYearDayOfDate(screen.shownMonth, day + 1); }

void FillEventCalendar(EventScreen& screen) {
    const int days = std::clamp(ShownMonthDays(screen), 1, int(screen.dayMarkers.size()));
    // The markers hold the days of one month: a day beyond it (31 kept from a longer month, or a
    // value from outside) would name no cell.
    screen.selectedDay = std::clamp(screen.selectedDay, 0, days - 1);
    screen.dayMarkers.fill(0);
    // A marker is the table index plus 1, with 0 for a free day. Where events overlap, the later
    // one in the table overwrites the earlier.
    const int first = ShownDayNumber(screen, 0);
    for (int i = 0; i < EventCount(); ++i) {
        const EventRec& e = g_store.g_events[std::size_t(i)];
        // The event is cut to the shown month: if the month starts at day number 31, an event from
        // 25 to 33 marks cells 0 to 2. An event outside the month gives an empty loop.
        for (int d = std::max(e.firstDay, first); d <= std::min(e.lastDay, first + days - 1); ++d)
            screen.dayMarkers[std::size_t(d - first)] = i + 1;
    }
}

// Both end days count as covered. The result holds table indices from 0, unlike the day markers.
std::vector<int> EventsCoveringDay(int dayNumber) {
    std::vector<int> found;
    for (int i = 0; i < EventCount(); ++i) {
        const EventRec& e = g_store.g_events[std::size_t(i)];
        if (e.firstDay <= dayNumber && dayNumber <= e.lastDay) found.push_back(i);
    }
    return found;
}

bool StepEventMonth(EventScreen& screen, int step) {
    const int index = SchoolYearMonthIndex(screen.shownMonth) + (step > 0 ? 1 : -1);
    // Stepping stops at either end of the school year, before anything has been changed.
    if (index < 0 || index > 11) return false;
    // The calendar year turns between December and January, so it is adjusted while shownMonth
    // still holds the old month.
    if (screen.shownMonth == 12 && step > 0) ++screen.shownYear;
    if (screen.shownMonth == 1 && step < 0) --screen.shownYear;
    // Turns the position in the school year back into a month: 0 gives 4, 8 gives 12, 9 gives 1
    // and 11 gives 3.
    screen.shownMonth = (index + 3) % 12 + 1;
    // While a new event is entered only the markers are refreshed; selecting a day would overwrite
    // what has been typed.
    if (screen.editMode == kEventNew) {
        FillEventCalendar(screen);
        return true;
    }
    screen.selectedDay = 0;
    SelectEventDay(screen, 0);
    return true;
}

std::vector<int> SelectEventDay(EventScreen& screen, int day) {
    screen.selectedDay = day;
    // Filling the calendar also brings selectedDay into the month, so it must run before the day
    // is looked up.
    FillEventCalendar(screen);
    std::vector<int> events = EventsCoveringDay(ShownDayNumber(screen, screen.selectedDay));
    if (events.empty()) ClearEventPanel(screen);
    else if (events.size() == 1) ShowEvent(screen, events.front());
    // With several events on the day the panel stays as it was, and the caller gets the indices to
    // choose from.
    return events;
}

void ShowEvent(EventScreen& screen, int i) {
    if (i < 0 || i >= EventCount()) return;
    const EventRec& e = g_store.g_events[std::size_t(i)];
    screen.currentEvent = i;
    // The whole fixed-size field is taken, padding included, so no terminating zero is needed.
    screen.cells[kEventNameCell] = std::string(e.name, sizeof e.name);
    int month = 0, day = 0;
    if (SchoolYearDateOfDay(e.firstDay, &month, &day)) {
        screen.cells[kEventStartMonth] = TwoDigits(month);
        screen.cells[kEventStartDay] = TwoDigits(day);
    }
    if (SchoolYearDateOfDay(e.lastDay, &month, &day)) {
        screen.cells[kEventEndMonth] = TwoDigits(month);
        screen.cells[kEventEndDay] = TwoDigits(day);
    }
    // Bit p stands for period p + 1: a mask of 5 switches on periods 1 and 3.
    for (int p = 0; p < kEventPeriods; ++p) screen.periodFlags[std::size_t(p)] = (e.periodMask >> p) & 1;
    screen.targetGrades = e.targets;
    std::copy(std::begin(e.classMasks), std::end(e.classMasks), screen.targetClasses.begin());
    // The whole-school bit outranks grades, and grades outrank classes. 0x1FFE covers bits 1 to
    // 12, so targets of 6 mean grades 1 and 2.
    if (e.targets & EVENT_TARGET_WHOLE_SCHOOL) screen.targetKind = kEventTargetWhole;
    else if (e.targets & 0x1FFE) screen.targetKind = kEventTargetGrades;
    else if (EventHasAnyClass(e)) screen.targetKind = kEventTargetClasses;
    screen.longTermShown = e.longTerm;
}

void ClearEventPanel(EventScreen& screen) {
    screen.currentEvent = -1;
    for (auto& c : screen.cells) c.clear();
    screen.periodFlags.fill(1);
    ResetTarget(screen);
    screen.longTermShown = 0;
}

int NewEvent(EventScreen& screen) {
    // The configured capacity applies only as far as the table reaches. When it is used up, the
    // message is returned and the screen is left unchanged.
    const int capacity = std::min(g_settings.g_eventCapacity, int(g_store.g_events.size()));
    if (EventCount() >= capacity) return kMsgNoMore;
    screen.previousEvent = screen.currentEvent;
    screen.currentEvent = EventCount();
    // A cancelled new event can leave its flag in this slot, so it is cleared for the next one.
    // The slot does not count as stored until RegisterEvent raises the count.
    g_store.g_events[std::size_t(screen.currentEvent)].longTerm = 0;
    for (auto& c : screen.cells) c.clear();
    screen.periodFlags.fill(1);
    ResetTarget(screen);
    screen.editMode = kEventNew;
    screen.currentCell = kEventNameCell;
    screen.edited = 1;
    screen.longTermShown = 0;
    return 0;
}

bool ChangeEvent(EventScreen& screen) {
    if (!HasStoredEvent(screen)) return false;
    screen.editMode = kEventChange;
    // Registering without a further edit is refused with -1, whereas a new event starts out as
    // edited.
    screen.edited = 0;
    screen.previousEvent = screen.currentEvent;
    screen.savedLongTerm = g_store.g_events[std::size_t(screen.currentEvent)].longTerm;
    return true;
}

// Returns 0 when stored, -1 when there is nothing to register, otherwise a message number. The
// record is not written until all the date checks have passed; a failed check moves the current
// cell to the field at fault and editing goes on.
int RegisterEvent(EventScreen& screen) {
    EventRec* record = PanelRecord(screen);
    if (!screen.edited || !Editing(screen) || record == nullptr) return -1;
    const int first = CellDate(screen, kEventStartMonth);
    if (first == 0) {
        screen.currentCell = kEventStartMonth;
        return kMsgStartDateWrong;
    }
    const int last = CellDate(screen, kEventEndMonth);
    if (last == 0) {
        screen.currentCell = kEventEndMonth;
        return kMsgEndDateWrong;
    }
    // The school year runs April to March: an event cannot cross its end.
    if (first > last) {
        screen.currentCell = kEventStartMonth;
        return kMsgDateRangeWrong;
    }
    UserEdit edit;
    SetField(record->name, screen.cells[kEventNameCell]);
    record->firstDay = first;
    record->lastDay = last;
    record->periodMask = 0;
    for (int p = 0; p < kEventPeriods; ++p)
        if (screen.periodFlags[std::size_t(p)]) record->periodMask |= 1 << p;
    // Old class bits are cleared first, so an event switched to the whole school or to grades
    // keeps none of them.
    ClearEventClasses(*record);
    if (screen.targetKind == kEventTargetWhole) {
        record->targets = EVENT_TARGET_WHOLE_SCHOOL;
    } else if (screen.targetKind == kEventTargetGrades) {
        record->targets = screen.targetGrades;
    } else {
        record->targets = 0;
        std::copy(screen.targetClasses.begin(), screen.targetClasses.end(), std::begin(record->classMasks));
    }
    // Raising the count is what turns the filled slot into a stored event. The mode is tested
    // before EndEditing resets it.
    if (screen.editMode == kEventNew) ++g_store.g_eventCount;
    EndEditing(screen);
    g_store.g_eventsDirty = 1;
    FillEventCalendar(screen);
    return 0;
}

void CancelEventInput(EventScreen& screen) {
    // Kept aside because EndEditing sets the mode back to browsing.
    const int mode = screen.editMode;
    EndEditing(screen);
    if (mode == kEventChange && screen.previousEvent >= 0 && screen.previousEvent < EventCount()) {
        // The flag is restored before ShowEvent, which copies it from the record into the panel.
        g_store.g_events[std::size_t(screen.previousEvent)].longTerm = screen.savedLongTerm;
        ShowEvent(screen, screen.previousEvent);
    } else if (mode == kEventNew) {
        if (screen.previousEvent >= 0 && screen.previousEvent < EventCount()) ShowEvent(screen, screen.previousEvent);
        else ClearEventPanel(screen);
    }
}

bool DeleteCurrentEvent(EventScreen& screen) {
    if (Editing(screen) || !HasStoredEvent(screen)) return false;
    UserEdit edit;
    auto& events = g_store.g_events;
    const int count = EventCount();
    // Later events move down one place and keep their order: deleting index 1 of 5 moves 2 to 4
    // into 1 to 3, and slot 4 is blanked. Indices held elsewhere for later events are then one too
    // high.
    std::move(events.begin() + screen.currentEvent + 1, events.begin() + count, events.begin() + screen.currentEvent);
    events[std::size_t(count - 1)] = EventRec{};
    --g_store.g_eventCount;
    g_store.g_eventsDirty = 1;
    ClearEventPanel(screen);
    // After a deletion the panel shows spaces and no periods, unlike the cleared panel with its
    // empty cells and all periods on.
    screen.cells[kEventNameCell] = std::string(20, ' ');
    for (int c = kEventStartMonth; c <= kEventEndDay; ++c) screen.cells[std::size_t(c)] = "  ";
    screen.periodFlags.fill(0);
    FillEventCalendar(screen);
    return true;
}

bool SetEventWholeSchool(EventScreen& screen) {
    if (!Editing(screen) || PanelRecord(screen) == nullptr) return false;
    ResetTarget(screen);
    screen.edited = 1;
    return true;
}

bool SetEventGrades(EventScreen& screen, int gradeBits, bool confirmed) {
    EventRec* record = PanelRecord(screen);
    if (!Editing(screen) || record == nullptr) return false;
    if (confirmed) {
        screen.targetKind = kEventTargetGrades;
        // The whole-school bit is masked out, since ShowEvent would otherwise take the event for
        // one of the whole school.
        screen.targetGrades = gradeBits & ~EVENT_TARGET_WHOLE_SCHOOL;
        screen.targetClasses.fill(0);
        screen.edited = 1;
    }
    record->longTerm = 0;
    screen.longTermShown = 0;
    return true;
}

bool SetEventClasses(EventScreen& screen, const std::array<int, EVENT_CLASS_MASK_WORDS>& classMasks, bool confirmed) {
    EventRec* record = PanelRecord(screen);
    if (!Editing(screen) || record == nullptr) return false;
    if (confirmed) {
        screen.targetKind = kEventTargetClasses;
        screen.targetClasses = classMasks;
        screen.targetGrades = 0;
        screen.edited = 1;
    }
    record->longTerm = 0;
    screen.longTermShown = 0;
    return true;
}

bool ToggleEventPeriod(EventScreen& screen, int period) {
    if (!Editing(screen) || PanelRecord(screen) == nullptr || period < 1 || period > kEventPeriods) return false;
    int& flag = screen.periodFlags[std::size_t(period - 1)];
    flag = flag ? 0 : 1;
    screen.edited = 1;
    return true;
}

bool ToggleEventLongTerm(EventScreen& screen) {
    EventRec* record = PanelRecord(screen);
    if (!Editing(screen) || record == nullptr) return false;
    UserEdit edit;
    // The flag can be switched off for any target but on only for the whole school. For other
    // targets it stays off, though the call still returns true and counts as an edit.
    if (record->longTerm == 1) record->longTerm = 0;
    else if (screen.targetGrades == EVENT_TARGET_WHOLE_SCHOOL) record->longTerm = 1;
    // The slot of a new event is not yet part of the table, so toggling it does not mark the table
    // as changed.
    if (screen.currentEvent < EventCount()) g_store.g_eventsDirty = 1;
    screen.longTermShown = record->longTerm;
    screen.edited = 1;
    return true;
}

// Text is taken unchecked; dates are not tested until RegisterEvent. Outside editing it is stored
// without counting as an edit.
void SetEventCellText(EventScreen& screen, int cell, const std::string& text) {
    if (cell < kEventNameCell || cell > kEventEndDay) return;
    screen.cells[std::size_t(cell)] = text;
    if (Editing(screen)) screen.edited = 1;
}

std::string EventNameText(const EventRec& event) { return FieldText(event.name); }

int CurrentEventLongTerm(const EventScreen& screen) { return screen.longTermShown; }
