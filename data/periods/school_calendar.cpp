#include "data/periods/school_calendar.h"

#include <array>

#include "data/periods/school_year.h"
#include "data/state.h"

namespace {
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Brings the day count of 1 April of a year (proleptic Gregorian) onto the weekday numbering,
// Sunday 0.
constexpr long long kAprilFirstOffset = 727833;

int NonNegativeMod7(long long v) { return int(((v % 7) + 7) % 7); }
}  // namespace

int DayOfWeekInSchoolYear(int month, int day) {
    const int index = SchoolYearMonthIndex(month);
    if (index < 0) return 0;
    const long long y = g_settings.g_schoolYear;
    const long long start = g_schoolYearState.g_monthStartDay[std::size_t(index)];
    // A year before the calendar's reach (an unset school year) still gives a weekday 0 to 6.
    const int monthStart = NonNegativeMod7(y / 4 + start + y / 400 + 365 * y - y / 100 - kAprilFirstOffset);
    return NonNegativeMod7(monthStart + (long long)day - 1);
}

int SchoolCalendarMonthDays(int month) {
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kMonthDays[std::size_t(month - 1)];
    const auto& starts = g_schoolYearState.g_monthStartDay;
    return starts[std::size_t(SchoolYearMonthIndex(3))] - starts[std::size_t(SchoolYearMonthIndex(2))];
}
