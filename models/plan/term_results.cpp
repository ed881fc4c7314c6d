#include "models/plan/term_results.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/files/plan_base_files.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/actual_hours.h"
#include "models/plan/curriculum_weeks.h"
#include "models/print/report_writer.h"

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
        char name[24] = {};
        LookupCodeName(classes[k].data(), name);
        std::memcpy(row.className.data(), name, CODE_LEN);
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

std::string TermResultsHeading1() {
    // １学期 ２学期 ３学期 年間, each over two value columns.
    return std::string(10, ' ') + "   \x82\x50\x8A\x77\x8A\xFA     " + "   \x82\x51\x8A\x77\x8A\xFA     " +
           "   \x82\x52\x8A\x77\x8A\xFA     " + "    \x94\x4E\x8A\xD4      ";
}

std::string TermResultsHeading2() {
    std::string text = " \x83\x4E\x83\x89\x83\x58   ";  // クラス
    for (int i = 0; i < 4; ++i) text += " \x8E\xC0\x90\xD1 " " \x8D\xB7\x88\xD9 ";  // 実績 差異
    return text;
}

std::string TermResultLine(const TermResultRow& row) {
    std::string line(row.className.data(), CODE_LEN);
    char cell[16];
    for (int t = 0; t < 3; ++t) {
        std::snprintf(cell, sizeof cell, "%5d %5d ", row.actual[std::size_t(t)],
                      row.actual[std::size_t(t)] - row.planned[std::size_t(t)]);
        line += cell;
    }
    std::snprintf(cell, sizeof cell, "%5d %5d ", row.ActualYear(), row.ActualYear() - row.PlannedYear());
    line += cell;
    return line;
}

ListPrintJob TermResultsPrintJob(const std::vector<TermResultRow>& rows, const std::string& teacherName,
                                 const std::string& subjectName) {
    ListPrintJob job;
    job.documentName = "\x8A\x77\x8A\xFA\x8E\xC0\x90\xD1\x95\x5C\x8E\xA6";  // 学期実績表示
    auto perPage = std::make_shared<int>(1);
    job.pageCount = [rows, perPage](int linesPerPage) {
        *perPage = std::max(linesPerPage / 2, 1);
        return std::max(1, (int(rows.size()) + *perPage - 1) / *perPage);
    };
    const std::string title = job.documentName + "  " + teacherName + "  " + subjectName;
    job.printPage = [rows, perPage, title](IDrawContext& dc, int page) {
        if (PrintReportPageHeader(dc, page, title, TermResultsHeading1(), TermResultsHeading2()) == -1) return 0;
        const int first = (page - 1) * *perPage;
        for (int r = first; r < first + *perPage && r < int(rows.size()); ++r)
            if (PrintReportLine(TermResultLine(rows[std::size_t(r)]), dc) == -1 || PrintReportLine("", dc) == -1) return 0;
        return 1;
    };
    return job;
}
