#include "models/plan/term_results.h"

#include <array>
#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/actual_hours.h"
#include "models/plan/curriculum_weeks.h"

std::array<int, 6> TermWeeks(int aprilFirstWeekday, int yearDays) {
    std::array<int, 6> weeks{};
    const char* dates = g_store.g_termDates.data() + kTermDatesOffset;
    for (int i = 0; i < 6; ++i)
        weeks[std::size_t(i)] = LessonWeekOfDay(SchoolYearDayNumber(dates + 4 * i), aprilFirstWeekday, yearDays);
    return weeks;
}

int TermOfWeek(const std::array<int, 6>& termWeeks, int week) {
    for (int term = 3; term >= 1; --term) {
        const int first = termWeeks[std::size_t(2 * term - 2)], last = termWeeks[std::size_t(2 * term - 1)];
        if (first > 0 && week >= first && week <= last) return term;
    }
    return 0;
}

std::vector<TermResultRow> ComputeTermResults(const YearTimetables& year, const char* teacherCode,
                                              const char* subjectCode, const std::vector<Code10>& classes) {
    std::vector<TermResultRow> rows(classes.size());
    HourCounts counts;
    const bool planned = ComputeSubjectDayCounts(year, teacherCode, subjectCode, classes, HOUR_COUNT_LESSON_RECORDS,
                                                 counts) == 0;
    const std::array<int, 6> termWeeks = TermWeeks(year.aprilFirstWeekday, year.yearDays);
    for (std::size_t k = 0; k < classes.size(); ++k) {
        TermResultRow& row = rows[k];
        row.classCode = classes[k];
        std::array<char, 24> name{};
        LookupCodeName(classes[k].data(), name);
        std::memcpy(row.className.data(), name.data(), CODE_LEN);
        if (planned) (void)SumHourCounts(counts, int(k), "0401", row.planned);
        for (const ActualHoursRec& r : g_periods.g_actualHoursList) {
            if (IsActualHoursSentinel(r) || std::memcmp(r.teacherCode, teacherCode, CODE_LEN) != 0 ||
                std::memcmp(r.subjectCode, subjectCode, CODE_LEN) != 0 ||
                std::memcmp(r.className, row.className.data(), CODE_LEN) != 0)
                continue;
            const int term = TermOfWeek(termWeeks, r.weekNumber);
            if (term > 0) row.actual[std::size_t(term - 1)] += r.hours;
        }
    }
    return rows;
}
