/*
 * Moves through the months of one school year and turns the chosen row into a lesson-record week.
 * Fill has to run before the other methods give answers, because they use the first weekday and
 * month length it sets; the month changes call it themselves.
 */
#include "models/plan/week_calendar.h"

#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "models/plan/curriculum_weeks.h"

namespace {
int PreviousCalendarMonth(int month) { return month == 1 ? 12 : month - 1; }
int NextCalendarMonth(int month) { return month == 12 ? 1 : month + 1; }
}  // namespace

void WeekCalendar::Fill() {
    monthLength = SchoolCalendarMonthDays(month);
    firstWeekday = DayOfWeekInSchoolYear(month, 1);
    const int previousLength = SchoolCalendarMonthDays(PreviousCalendarMonth(month));
    for (int i = 0; i < 42; ++i) {
        const int d = i - firstWeekday + 1;
        // With the 1st on a Wednesday (3), cell 0 gives d = -2, which after a month of 31 days
        // shows 29; cell 3 shows 1.
        days[std::size_t(i)] = d < 1 ? previousLength + d : d > monthLength ? d - monthLength : d;
    }
    while (row > 1 && !RowInMonth(row)) --row;
}

bool WeekCalendar::InMonth(int cell) const {
    const int d = cell - firstWeekday + 1;
    return d >= 1 && d <= monthLength;
}

bool WeekCalendar::RowInMonth(int r) const {
    return r >= 1 && r <= 6 && (InMonth((r - 1) * 7) || InMonth((r - 1) * 7 + 6));
}

bool WeekCalendar::NextMonth() {
    if (month == 3) return false;
    month = NextCalendarMonth(month);
    Fill();
    return true;
}

bool WeekCalendar::PreviousMonth() {
    if (month == 4) return false;
    month = PreviousCalendarMonth(month);
    Fill();
    return true;
}

bool WeekCalendar::ChooseRow(int r) {
    if (!RowInMonth(r)) return false;
    row = r;
    return true;
}

int WeekCalendar::WeekNumber() const {
    // The first day of the month in the row.
    int cell = (row - 1) * 7;
    while (cell < row * 7 && !InMonth(cell)) ++cell;
    // The row's first day inside the month decides, as neighbouring days may lie outside the
    // school year.
    const int day = SchoolYearDayOfDate(month, cell - firstWeekday + 1);
    // Entry 11 is March, whose 31 days end the school year.
    const int yearDays = g_schoolYearState.g_monthStartDay[11] + 31;
    return LessonWeekOfDay(day, AprilFirstWeekday(g_settings.g_schoolYear), yearDays);
}
