/*
 * Turns the flat list of lesson records into the coloured cells under a class's plan bars, and
 * into hours per term. Both functions scan g_periods.g_actualHoursList afresh on each call and use
 * only the records of one teacher, subject and class. The cells are built in two passes: records
 * first become entries with a column, then the columns are filled from left to right, since each
 * one reads the column before it.
 */
#include "models/plan/curriculum_actuals.h"

#include <algorithm>
#include <cstring>

#include "data/periods/periods.h"
#include "models/plan/actual_hours.h"
#include "models/plan/teaching_units.h"
#include "models/plan/term_results.h"

namespace {

bool OfTriple(const ActualHoursRec& r, const char* teacherCode, const char* subjectCode, const char* className) {
    return !IsActualHoursSentinel(r) && std::memcmp(r.teacherCode, teacherCode, CODE_LEN) == 0 &&
           std::memcmp(r.subjectCode, subjectCode, CODE_LEN) == 0 && std::memcmp(r.className, className, CODE_LEN) == 0;
}

}  // namespace

ActualColumns CurriculumActualLines(const char* teacherCode, const char* subjectCode, const char* className,
                                    int firstWeek, int visibleWeeks, bool consecutive) {
    ActualColumns columns(std::size_t(std::max(visibleWeeks, 0)));
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    // The records of the row, in list order, each with its column.
    std::vector<std::pair<int, ActualCell>> entries;
    for (const ActualHoursRec& r : g_periods.g_actualHoursList) {
        if (!OfTriple(r, teacherCode, subjectCode, className)) continue;
        // The cap counts the entries kept so far, not the records skipped by the tests around it.
        if (int(entries.size()) >= kMaxRowRecords) break;
        // Week numbers count from 1 and firstWeek from 0: with firstWeek 4 and 3 visible weeks,
        // weeks 5 to 7 pass and go to columns 0 to 2.
        if (r.weekNumber < firstWeek + 1 || r.weekNumber > firstWeek + visibleWeeks || r.hours < 1) continue;
        for (std::size_t u = 0; u < units.size(); ++u) {
            const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[u])];
            if (std::memcmp(unit.unitNo, r.unitNumber, sizeof r.unitNumber) != 0) continue;
            if (unit.colorRed == 255 && unit.colorGreen == 255 && unit.colorBlue == 255) break;
            ActualCell cell;
            cell.taken = true;
            cell.unitPosition = int(u);
            cell.unit = units[u];
            cell.hours = r.hours;
            cell.red = unit.colorRed;
            cell.green = unit.colorGreen;
            cell.blue = unit.colorBlue;
            entries.emplace_back(r.weekNumber - firstWeek - 1, cell);
            break;
        }
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::vector<ActualCell> queued;
        for (const auto& [column, cell] : entries) {
            if (column != int(k)) continue;
            int line = -1;
            if (k > 0)
                for (int l = 0; l < kActualLines; ++l) {
                    const ActualCell& before = columns[k - 1][std::size_t(l)];
                    if (before.taken && before.unit == cell.unit && !columns[k][std::size_t(l)].taken) line = l;
                }
            if (line >= 0)
                columns[k][std::size_t(line)] = cell;
            else if (queued.size() < std::size_t(kActualLines))
                queued.push_back(cell);
        }
        // New units wait until the kept lines are placed, so they cannot take a line that a
        // continuing unit holds. A cell that finds no free line is dropped.
        for (const ActualCell& cell : queued)
            for (auto& slot : columns[k])
                if (!slot.taken) {
                    slot = cell;
                    break;
                }
        if (!consecutive || k < 2) continue;
        for (int l = 0; l < kActualLines; ++l) {
            ActualCell& slot = columns[k][std::size_t(l)];
            if (!slot.taken || columns[k - 1][std::size_t(l)].taken) continue;
            // The nearest taken cell on the line decides: a unit in columns 1 and 4 with nothing
            // between gets spanLeft 4 - 1 - 1 = 2, while another unit in column 2 ends the search
            // without widening.
            for (int back = int(k) - 2; back >= 0; --back) {
                const ActualCell& earlier = columns[std::size_t(back)][std::size_t(l)];
                if (!earlier.taken) continue;
                if (earlier.unit == slot.unit) slot.spanLeft = int(k) - back - 1;
                break;
            }
        }
    }
    return columns;
}

// Adds up records of white or unlisted units too, which CurriculumActualLines leaves out, so the
// sums can exceed what the cells show.
std::array<int, 3> ActualTermHours(const char* teacherCode, const char* subjectCode, const char* className,
                                   int aprilFirstWeekday, int yearDays) {
    std::array<int, 3> hours{};
    const std::array<int, 6> termWeeks = TermWeeks(aprilFirstWeekday, yearDays);
    for (const ActualHoursRec& r : g_periods.g_actualHoursList) {
        if (!OfTriple(r, teacherCode, subjectCode, className)) continue;
        const int term = TermOfWeek(termWeeks, r.weekNumber);
        if (term > 0) hours[std::size_t(term - 1)] += r.hours;
    }
    return hours;
}
