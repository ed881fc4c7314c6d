/*
 * Converts between calendar dates and day numbers of a school year that starts in April. Both
 * directions read the shared month-start table, where only March's entry varies, so
 * SetSchoolYearCalendar has to run for the year first. Month lengths and date checks take the year
 * as an argument instead.
 */
#include "data/periods/school_year.h"

#include "data/state.h"

SchoolYearState g_schoolYearState;

namespace {
StateResetter resetSchoolYear([] { g_schoolYearState = SchoolYearState{}; });

int TwoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// February falls in the next calendar year: 2023 tests 2024 and gives 335.
void SetSchoolYearCalendar(int schoolYear) { g_schoolYearState.g_monthStartDay[11] = IsLeapYear(schoolYear + 1) ? 335 : 334; }

int SchoolYearMonthIndex(int month) {
    if (month < 1 || month > 12) return -1;
    return month >= 4 ? month - 4 : month + 8;
}

int DaysInSchoolYearMonth(int month, int schoolYear) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) return IsLeapYear(schoolYear + 1) ? 29 : 28;
    return kDays[month - 1];
}

bool IsValidSchoolYearDate(int month, int day, int schoolYear) {
    // A month outside 1 to 12 has 0 days, so no day passes.
    return day >= 1 && day <= DaysInSchoolYearMonth(month, schoolYear);
}

int SchoolYearDateKey(const char* mmdd) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        if (mmdd[i] < '0' || mmdd[i] > '9') break;
        value = value * 10 + (mmdd[i] - '0');
    }
    // 0331 becomes 1531 and sorts after 1231.
    return value < 400 ? value + 1200 : value;
}

int SchoolYearDayOfDate(int month, int day) {
    int index = SchoolYearMonthIndex(month);
    if (index < 0) return 0;
    // The day is not range-checked: April 31 gives 31, the same as May 1.
    return g_schoolYearState.g_monthStartDay[std::size_t(index)] + day;
}

int SchoolYearDayNumber(const char* mmdd) {
    int month = TwoDigits(mmdd);
    int day = TwoDigits(mmdd + 2);
    if (month < 0 || day < 0) return 0;
    return SchoolYearDayOfDate(month, day);
}

bool SchoolYearDateOfDay(int dayNumber, int* month, int* day) {
    const auto& starts = g_schoolYearState.g_monthStartDay;
    int yearLength = starts[11] + 31;
    if (dayNumber < 1 || dayNumber > yearLength) return false;
    for (int index = 11; index >= 0; --index) {
        // Strictly greater, so 30 stays April 30 and 31 becomes May 1.
        if (dayNumber > starts[std::size_t(index)]) {
            *month = index <= 8 ? index + 4 : index - 8;
            *day = dayNumber - starts[std::size_t(index)];
            return true;
        }
    }
    return false;
}
