/*
 * Adds up taught and planned hours per class and term and lays them out as one table for screen
 * and paper. ComputeTermResults turns the six term dates into lesson-record weeks, sorts each
 * matching record into a term by its week and takes the planned hours from a count made for the
 * same class list. DrawTermResultsTable draws a range of the resulting rows, and the print job
 * calls it once per page with the range that fits.
 */
#include "models/plan/term_results.h"

#include <algorithm>
#include <array>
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
#include "data/host/draw_context.h"
#include "data/host/styled_line.h"
#include "models/print/printer.h"
#include "models/print/report_writer.h"

std::array<int, 6> TermWeeks(int aprilFirstWeekday, int yearDays) {
    std::array<int, 6> weeks{};
    const char* dates = g_store.g_termDates.data() + kTermDatesOffset;
    for (int i = 0; i < 6; ++i)
        weeks[std::size_t(i)] = LessonWeekOfDay(SchoolYearDayNumber(dates + 4 * i), aprilFirstWeekday, yearDays);
    return weeks;
}

// Term t uses entries 2t - 2 and 2t - 1. Searching from term 3 down gives a shared week to the
// later term: if term 1 ends and term 2 starts in week 16, week 16 counts for term 2. A term whose
// start week is not above 0 is passed over.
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
        // The lesson records hold the class by name, not by code, so the first CODE_LEN bytes of
        // the dictionary name serve both as the row's label and as the key compared below.
        std::memcpy(row.className.data(), name.data(), CODE_LEN);
        // The counts were made for the same class list, so k picks the same class here. If the
        // count failed, the planned hours stay 0 and the actual ones are still added up.
        if (planned) (void)SumHourCounts(counts, int(k), "0401", row.planned);
        for (const ActualHoursRec& r : g_periods.g_actualHoursList) {
            if (IsActualHoursSentinel(r) || std::memcmp(r.teacherCode, teacherCode, CODE_LEN) != 0 ||
                std::memcmp(r.subjectCode, subjectCode, CODE_LEN) != 0 ||
                std::memcmp(r.className, row.className.data(), CODE_LEN) != 0)
                continue;
            const int term = TermOfWeek(termWeeks, r.weekNumber);
            // Hours of a week outside the three terms are left out of the yearly total too, since
            // ActualYear adds only these three sums.
            if (term > 0) row.actual[std::size_t(term - 1)] += r.hours;
        }
    }
    return rows;
}

namespace {
constexpr COLORREF kRuleColour = RGB(0, 0, 0);
constexpr int kClassColumns = 10;
constexpr int kValueColumns = 6;
constexpr int kPageFreeMm = 30;

void Rule(IDrawContext& dc, int x1, int y1, int x2, int y2) { DrawStyledLine(dc, x1, y1, x2, y2, kRuleColour, 1); }

// Right-aligned in five characters, one less than a value column's width; a larger number widens
// the text instead of being cut.
std::string Cell(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%5d", value);
    return text;
}
}  // namespace

void DrawTermResultsTable(IDrawContext& dc, const std::vector<TermResultRow>& rows, int first, int count, int left,
                          int top, int cw, int lh, bool white) {
    const int rowH = lh + 4;
    first = std::max(first, 0);
    // With 25 rows, first 20 and count 10, five rows are shown. A start past the end gives 0,
    // which leaves only the headers.
    const int shown = std::clamp(int(rows.size()) - first, 0, std::max(count, 0));
    const int valueLeft = left + kClassColumns * cw;
    const int right = valueLeft + 8 * kValueColumns * cw;
    const int header2 = top + rowH, body = top + 2 * rowH;
    const int bottom = body + shown * rowH;
    // The fill comes before all text and rules, which it would cover, and reaches one pixel
    // further so that the right and bottom rules lie on white.
    if (white) dc.FillSolidRect({left, top, right + 1, bottom + 1}, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kRuleColour);
    // １学期 ２学期 ３学期 年間; クラス; 実績 差異
    const char* const groups[] = {"   \x82\x50\x8A\x77\x8A\xFA  ", "   \x82\x51\x8A\x77\x8A\xFA  ",
                                  "   \x82\x52\x8A\x77\x8A\xFA  ", "    \x94\x4E\x8A\xD4   "};
    for (int g = 0; g < 4; ++g) dc.TextOut(valueLeft + 2 * g * kValueColumns * cw + 2, top + 4, groups[g]);
    dc.TextOut(left + 2, header2 + 4, " \x83\x4E\x83\x89\x83\x58");
    for (int c = 0; c < 8; ++c)
        dc.TextOut(valueLeft + c * kValueColumns * cw + 2, header2 + 4, c % 2 == 0 ? " \x8E\xC0\x90\xD1" : " \x8D\xB7\x88\xD9");
    for (int r = 0; r < shown; ++r) {
        const TermResultRow& row = rows[std::size_t(first + r)];
        const int y = body + r * rowH + 4;
        dc.TextOut(left + 2, y, std::string(row.className.data(), CODE_LEN));
        std::array<int, 8> values{};
        for (std::size_t t = 0; t < 3; ++t) {
            values[2 * t] = row.actual[t];
            // Actual less planned: 30 hours taught against 35 planned shows -5.
            values[2 * t + 1] = row.actual[t] - row.planned[t];
        }
        values[6] = row.ActualYear();
        values[7] = row.ActualYear() - row.PlannedYear();
        for (int c = 0; c < 8; ++c) dc.TextOut(valueLeft + c * kValueColumns * cw + 2, y, Cell(values[std::size_t(c)]));
    }
    Rule(dc, valueLeft, top, right, top);
    Rule(dc, left, header2, right, header2);
    // One rule more than rows: the first, at r = 0, closes the header.
    for (int r = 0; r <= shown; ++r) Rule(dc, left, body + r * rowH, right, body + r * rowH);
    for (int g = 0; g <= 4; ++g) {
        const int x = valueLeft + 2 * g * kValueColumns * cw;
        Rule(dc, x, top, x, bottom);
    }
    Rule(dc, left, header2, left, bottom);
    for (int g = 0; g < 4; ++g) {
        const int x = valueLeft + (2 * g + 1) * kValueColumns * cw;
        Rule(dc, x, header2, x, bottom);
    }
}

// The job's functions run after this call has returned, so they hold copies of the rows, the names
// and perPage.
ListPrintJob TermResultsPrintJob(const std::vector<TermResultRow>& rows, const std::string& teacherName,
                                 const std::string& subjectName) {
    ListPrintJob job;
    job.documentName = "\x8A\x77\x8A\xFA\x8E\xC0\x90\xD1\x95\x5C\x8E\xA6";  // 学期実績表示
    // The rows a page holds, in the print font that the page is drawn in.
    const auto perPage = [](IDrawContext& dc) {
        const TEXTMETRICA tm = dc.GetTextMetrics();
        // Must equal the row height in DrawTermResultsTable (line height + 4), or the last rows
        // would run off the page or leave a gap.
        const int rowH = std::max(1, int(tm.tmHeight + tm.tmExternalLeading)) + 4;
        // Millimetres to pixels through tenths of a millimetre, 254 to the inch: at 96 dpi, 300 *
        // 96 / 254 gives 113.
        const int free = MulDiv(kPageFreeMm * 10, g_printer.g_screenDpiY, 254);
        // With a height of 1000 and rows of 20, (1000 - 113 - 40) / 20 gives 42 rows. At least 1,
        // because the page count divides by it.
        return std::max(1, (PrintableHeight(dc) - free - 2 * rowH) / rowH);
    };
    job.pageCountOnPage = [rows, perPage](IDrawContext& dc) {
        const int n = perPage(dc);
        // Rounds up: 43 rows at 42 a page make 2 pages. An empty list still prints one page with
        // the headers.
        return std::max(1, (int(rows.size()) + n - 1) / n);
    };
    const std::string names = teacherName + "  " + subjectName;
    job.printPage = [rows, perPage, names](IDrawContext& dc, int page) {
        const TEXTMETRICA tm = dc.GetTextMetrics();
        const int lh = std::max(1, int(tm.tmHeight + tm.tmExternalLeading)), cw = std::max(1, int(tm.tmAveCharWidth));
        const int n = perPage(dc);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kRuleColour);
        dc.TextOut(2 * cw, lh / 2, names);
        // Pages count from 1, so page 2 at 42 rows a page starts with row index 42. The table
        // begins two lines down, below the names.
        DrawTermResultsTable(dc, rows, (page - 1) * n, n, 10 * cw, 2 * lh, cw, lh, false);
        return 1;
    };
    return job;
}
