/*
 * Turns dates of the school year into weekdays, into weeks A and B of a two-week cycle and into
 * days of the timetable grid, and finds the period that owns a day. Everything is counted in day
 * numbers with April 1 as 1, built on the month starts in g_schoolYearState and the year in
 * g_settings. A SchoolYearCalendar copies both into its week tables when it is constructed, so a
 * later change of either needs a new object. Pattern days, week x 7 + weekday, link the calendar
 * to the grid.
 */
#include "data/periods/school_calendar.h"

#include <algorithm>
#include <array>

#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"

namespace {
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Brings the day count of 1 April of a year (proleptic Gregorian) onto the weekday numbering,
// Sunday 0.
constexpr long long kAprilFirstOffset = 727833;

// The remainder of a negative value is negative in C++, hence the second step: -3 gives 4.
int NonNegativeMod7(long long v) { return int(((v % 7) + 7) % 7); }
}  // namespace

int DayOfWeekInSchoolYear(int month, int day) {
    const int index = SchoolYearMonthIndex(month);
    if (index < 0) return 0;
    // The year stays the school year even for January to March, because their month starts already
    // count on from April 1. For 2024, April 1 gives 739251 - 727833 = 11418, remainder 1, a
    // Monday.
    const long long y = g_settings.g_schoolYear;
    const long long start = g_schoolYearState.g_monthStartDay[std::size_t(index)];
    // A year before the calendar's reach (an unset school year) still gives a weekday 0 to 6.
    const int monthStart = NonNegativeMod7(y / 4 + start + y / 400 + 365 * y - y / 100 - kAprilFirstOffset);
    return NonNegativeMod7(monthStart + (long long)day - 1);
}

int SchoolCalendarMonthDays(int month) {
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kMonthDays[std::size_t(month - 1)];
    // February is the gap between two month starts, so it follows the leap day in the numbering:
    // 334 - 306 = 28, or 335 - 306 = 29.
    const auto& starts = g_schoolYearState.g_monthStartDay;
    return starts[std::size_t(SchoolYearMonthIndex(3))] - starts[std::size_t(SchoolYearMonthIndex(2))];
}

SchoolYearCalendar::SchoolYearCalendar() {
    const auto& starts = g_schoolYearState.g_monthStartDay;
    yearDays_ = starts[11] + 31;
    aprilFirstWeekday_ = DayOfWeekInSchoolYear(4, 1);
    std::vector<int> monthFirst;
    for (int start : starts) monthFirst.push_back(start + 1);
    for (const bool restart : {true, false}) {
        std::vector<int>& weeks = restart ? restartWeeks_ : strictWeeks_;
        weeks.assign(std::size_t(yearDays_ + 1), kWeekA);
        int weekday = aprilFirstWeekday_, week = kWeekA;
        for (int d = 1; d <= yearDays_; ++d, weekday = (weekday + 1) % 7) {
            weeks[std::size_t(d)] = week;
            if (weekday != 6) continue;
            week = week == kWeekA ? kWeekB : kWeekA;
            // Day d is a Saturday, so d + 1 to d + 6 are the coming Sunday to Friday. With April 1
            // a Monday, day 90 ends a week A and July 1 is day 92: days 91 to 97 are week A again
            // here, but week B in strictWeeks_.
            if (restart && std::any_of(monthFirst.begin(), monthFirst.end(), [d](int first) { return first > d && first <= d + 6; }))
                week = kWeekA;
        }
    }
}

int SchoolYearCalendar::Weekday(int dayNumber) const {
    if (dayNumber < 1 || dayNumber > yearDays_) return 0;
    return (aprilFirstWeekday_ + dayNumber - 1) % 7;
}

int SchoolYearCalendar::Week(int dayNumber, bool restartAtMonthStart) const {
    if (dayNumber < 1 || dayNumber > yearDays_) return kWeekA;
    return (restartAtMonthStart ? restartWeeks_ : strictWeeks_)[std::size_t(dayNumber)];
}

int SchoolYearCalendar::PatternDay(int dayNumber, int mode, bool restartAtMonthStart) const {
    // Weekday and Week answer 0 outside the year, which also means Sunday and week A, so the range
    // is tested here first.
    if (dayNumber < 1 || dayNumber > yearDays_) return -1;
    const int weekday = Weekday(dayNumber);
    return mode == TT_MODE_WEEKLY ? weekday : Week(dayNumber, restartAtMonthStart) * 7 + weekday;
}

int SchoolYearCalendar::TimetableDay(int dayNumber, int mode, int alternateSaturday, int weeklyDays) const {
    const int pattern = PatternDay(dayNumber, mode, true);
    return pattern < 0 ? 0 : TimetableDayOfPatternDay(pattern, mode, alternateSaturday, weeklyDays);
}

int PatternDayOfTimetableDay(int day, int mode, int alternateSaturday) {
    if (day < 1) return -1;
    if (mode == TT_MODE_WEEKLY) return day > 7 ? -1 : (day == 7 ? 0 : day);
    const int weekA = WeekADays(alternateSaturday);
    // Week B holds Monday to Friday, from pattern day 8.
    if (day > weekA + 5) return -1;
    // With alternate Saturdays, day 7 becomes 7 - 6 + 7 = 8, Monday of week B; without them day 6
    // does.
    return day <= weekA ? day : day - weekA + 7;
}

int TimetableDayOfPatternDay(int pattern, int mode, int alternateSaturday, int weeklyDays) {
    if (pattern < 0 || pattern >= kPatternDays) return 0;
    const int week = pattern / 7, weekday = pattern % 7;
    if (mode == TT_MODE_WEEKLY) {
        const int day = weekday == kSunday ? 7 : weekday;
        return week == kWeekA && day <= weeklyDays ? day : 0;
    }
    const int weekA = WeekADays(alternateSaturday);
    if (week == kWeekA) return weekday >= 1 && weekday <= weekA ? weekday : 0;
    // Week B holds Monday to Friday.
    return weekday >= 1 && weekday <= 5 ? weekA + weekday : 0;
}

int PeriodOfSchoolDay(const std::vector<PeriodRec>& list, int dayNumber, int counted) {
    const int yearDays = g_schoolYearState.g_monthStartDay[11] + 31;
    if (dayNumber < 1 || dayNumber > yearDays) return -1;
    int owner = -1;
    for (int n = 0; n < int(list.size()); ++n) {
        const PeriodRec& node = list[std::size_t(n)];
        // The whole year and the counted period take part even without a timetable name.
        const bool read = n == 0 || n == counted || !PeriodTimetableFileName(node).empty();
        const int first = n == 0 ? 1 : SchoolYearDayNumber(node.start);
        const int last = n == 0 ? yearDays : SchoolYearDayNumber(node.end);
        // No break here: a later period in the list overrides an earlier one where they overlap.
        if (read && first <= dayNumber && dayNumber <= last) owner = n;
    }
    return owner;
}
