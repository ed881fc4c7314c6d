/*
 * Builds the week table of a school year in day numbers, with April 1 as day 1, and answers
 * questions about month positions and weeks. Weeks are generated first, numbered within their
 * month, then thinned out by long-term events, and only the remaining ones are grouped into
 * months. A month left without weeks has no entry, so a position in months is not a school month
 * index.
 */
#include "models/plan/curriculum_weeks.h"

#include <algorithm>
#include <cstdio>

#include "data/periods/school_year.h"

namespace {

// Calendar month of school month index i (0 April ... 11 March).
int CalendarMonth(int index) { return (index + 3) % 12 + 1; }

// Writes exactly two characters and no terminator; 7 becomes a blank and "7".
void TwoDigits(char* out, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", value % 100);
    out[0] = text[0];
    out[1] = text[1];
}

// The school year's calendar in day numbers, from the real month lengths of the year.
struct YearCalendar {
    std::array<int, 13> monthStart{};  // day number of the 1st of each school month; [12] = year end + 1

    explicit YearCalendar(int schoolYear) {
        monthStart[0] = 1;
        for (int i = 0; i < 12; ++i)
            monthStart[std::size_t(i + 1)] = monthStart[std::size_t(i)] + DaysInSchoolYearMonth(CalendarMonth(i), schoolYear);
    }
    int YearDays() const { return monthStart[12] - 1; }
    // Days past the year's end count as March, because the search stops at index 11.
    int MonthOf(int day) const {
        int i = 0;
        while (i < 11 && day >= monthStart[std::size_t(i + 1)]) ++i;
        return i;
    }
    int DayOfMonth(int day) const { return day - monthStart[std::size_t(MonthOf(day))] + 1; }
};

}  // namespace

// Returns 0 for Sunday to 6 for Saturday. For 2024 the sum is 11418, which leaves 1, a Monday. The
// second modulo keeps a negative sum in range.
int AprilFirstWeekday(int schoolYear) {
    const long long y = schoolYear;
    const long long v = y / 4 + y / 400 + 365 * y - y / 100 - 727833;
    return int(((v % 7) + 7) % 7);
}

CurriculumWeekTable BuildCurriculumWeekTable(int schoolYear, std::span<const EventRec> events) {
    CurriculumWeekTable t;
    const YearCalendar cal(schoolYear);
    t.yearDays = cal.YearDays();
    const int a = AprilFirstWeekday(schoolYear);
    t.aprilFirstWeekday = a;

    // monday is a day of the month, passed separately from first because the Monday of a partial
    // first week lies before day 1. Weeks beyond kMaxCurriculumWeeks are dropped.
    auto addWeek = [&](int first, int monday, int last, int month) {
        if (int(t.weeks.size()) >= kMaxCurriculumWeeks) return;
        CurriculumWeek w;
        w.month = month;
        w.firstDay = first;
        w.lastDay = last;
        TwoDigits(w.dayText.data(), monday);
        TwoDigits(w.dayText.data() + 2, cal.DayOfMonth(last));
        TwoDigits(w.startText.data(), CalendarMonth(cal.MonthOf(first)));
        TwoDigits(w.startText.data() + 2, cal.DayOfMonth(first));
        t.weeks.push_back(w);
    };

    if (a >= 2) {
        // April 1 on Tuesday to Saturday: the week runs from April 1 to its Saturday; its Monday
        // lies in March of the year before (March has 31 days).
        t.partialFirstWeek = true;
        // For a Wednesday (a = 3) this gives 4 days, April 1 to 4, with Monday shown as 33 - 3 =
        // 30.
        t.firstWeekDays = 7 - a;
        addWeek(1, 33 - a, 7 - a, 0);
    }
    // The first full week starts on day 1 for a = 1, day 2 for a = 0 and day 6 for a = 3.
    for (int monday = 1 + (8 - a) % 7; monday <= t.yearDays; monday += 7) {
        const int saturday = monday + 5;
        // The last week ends with the year, in March.
        const int last = std::min(saturday, t.yearDays);
        // A week belongs to the month of its last day, so Monday April 29 to Saturday May 4 counts
        // as May.
        addWeek(monday, cal.DayOfMonth(monday), last, cal.MonthOf(last));
    }

    std::array<int, 12> ordinal{};
    // Numbering comes before the removal, so the remaining weeks keep their numbers: without its
    // second week a month shows 1, 3, 4.
    for (CurriculumWeek& w : t.weeks) w.ordinal = ++ordinal[std::size_t(w.month)];

    std::vector<CurriculumWeek> kept;
    for (const CurriculumWeek& w : t.weeks) {
        // One event must cover the whole week; two events that cover it only together do not
        // remove it.
        const bool removed = std::any_of(events.begin(), events.end(), [&](const EventRec& e) {
            return e.longTerm == 1 && e.firstDay <= w.firstDay && e.lastDay >= w.lastDay;
        });
        if (!removed) {
            kept.push_back(w);
            continue;
        }
        // The removed week's days up to its Sunday (the Sunday after a partial first week too).
        const int sunday = w.firstDay + (7 - (a + w.firstDay - 1) % 7) % 7;
        // With a = 1 and a week from day 8, the Sunday is day 14. The limit stops the marking at
        // the year's end.
        for (int d = w.firstDay; d <= std::min(sunday, t.yearDays); ++d) t.removedDays[std::size_t(d)] = true;
    }
    t.weeks = std::move(kept);

    for (const CurriculumWeek& w : t.weeks) {
        // Weeks are in date order, so comparing with the last entry is enough to group them.
        if (t.months.empty() || t.months.back().month != w.month) t.months.push_back({w.month, 0});
        ++t.months.back().weeks;
    }
    return t;
}

// Gives the first listed month at or after the wanted one, so a month without weeks leads to the
// next; 0 when none follows.
int GetMonthPosition(const CurriculumWeekTable& table, int month) {
    const int m = SchoolYearMonthIndex(month);
    if (m < 0) return -1;
    for (std::size_t i = 0; i < table.months.size(); ++i)
        if (table.months[i].month >= m) return int(i);
    return 0;
}

int CountMonthsInRange(const CurriculumWeekTable& table, int startMonth, int endMonth) {
    const int s = SchoolYearMonthIndex(startMonth);
    const int e = SchoolYearMonthIndex(endMonth);
    // The order is that of the school year: January to May is reversed and gives -1, while a valid
    // range without weeks gives 0.
    if (s < 0 || e < 0 || e < s) return -1;
    return int(std::count_if(table.months.begin(), table.months.end(),
                             [&](const CurriculumMonth& m) { return m.month >= s && m.month <= e; }));
}

int WeeksBeforeMonthPosition(const CurriculumWeekTable& table, int position) {
    int weeks = 0;
    for (int i = 0; i < std::min(position, int(table.months.size())); ++i) weeks += table.months[std::size_t(i)].weeks;
    return weeks;
}

// Weeks here run Sunday to Saturday and ignore removals: with April 1 on a Wednesday, days 1 to 4
// are week 1 and day 5 starts week 2. Days outside the year give 0.
int LessonWeekOfDay(int dayNumber, int aprilFirstWeekday, int yearDays) {
    if (dayNumber < 1 || dayNumber > yearDays) return 0;
    return (dayNumber - 1 + aprilFirstWeekday) / 7 + 1;
}
