/*
 * Lays a pair's teaching units along the visible weeks of one class as bar widths, and formats a
 * unit's hours. The layout first spends the hours given before the visible weeks on the leading
 * units, then walks the days, charging each day's lessons to the current unit and adding that
 * day's pixels to its bar. Units come from the shared g_periods list, in the order UnitRowsOfPair
 * gives.
 */
#include "models/plan/curriculum_rows.h"

#include <algorithm>

#include "data/periods/periods.h"
#include "models/plan/teaching_units.h"

// The parts add up to width: 45 gives 8, 8, 8, 7, 7, 7.
std::array<int, 6> SplitWeekIntoDayParts(int width) {
    std::array<int, 6> parts{};
    for (int i = 0; i < 6; ++i) parts[std::size_t(i)] = width / 6 + (i < width % 6 ? 1 : 0);
    return parts;
}

CurriculumRowLayout ComputeCurriculumRowLayout(const CurriculumWeekTable& table, const HourCounts& counts, int entry,
                                               const char* teacherCode, const char* subjectCode, int firstWeek,
                                               int visibleWeeks, const std::array<int, 6>& dayParts) {
    CurriculumRowLayout row;
    if (entry < 0 || entry >= int(counts.days.size()) || firstWeek < 0 || firstWeek >= int(table.weeks.size()))
        return row;
    const auto& days = counts.days[std::size_t(entry)];
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    const CurriculumWeek& start = table.weeks[std::size_t(firstWeek)];

    // Hours given before the first visible week use up the first units.
    int given = SumDayRange(counts, entry, 1, start.firstDay - 1);
    std::size_t u = 0;
    // A unit whose hours are exactly used up is passed over too; what is left in given shortens
    // only the first bar.
    while (u < units.size() && given >= g_periods.g_teachingUnits[std::size_t(units[u])].plannedHours) {
        given -= g_periods.g_teachingUnits[std::size_t(units[u])].plannedHours;
        ++u;
    }
    row.firstUnit = int(u);

    int day = start.firstDay;
    // With April 1 on a Wednesday the first week has 4 days, so drawing starts at part 2 and the
    // two parts before it count as used.
    int part = start.firstDay == 1 && table.partialFirstWeek ? 6 - table.firstWeekDays : 0;
    int partsUsed = part;
    const int partsShown = visibleWeeks * 6;
    int carry = 0;
    for (bool first = true; u < units.size() && int(row.bars.size()) < kMaxRowUnits; ++u, first = false) {
        const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[u])];
        CurriculumRowBar bar;
        bar.unit = units[u];
        bar.red = unit.colorRed;
        bar.green = unit.colorGreen;
        bar.blue = unit.colorBlue;
        int remaining = first ? unit.plannedHours - given : unit.plannedHours;
        while (remaining > 0 && day <= table.yearDays && partsUsed < partsShown) {
            const int lessons = days[std::size_t(day)];
            // carry holds the hours of this day already taken by units that ended in it. On a day
            // of 3 lessons, a unit with 1 hour left ends with carry 1; the next unit of 5 hours
            // then keeps 5 + 1 - 3 = 3.
            const int left = remaining + carry - lessons;
            if (left < 0) {
                // The unit ends within the day; the next unit starts there with the hours it took.
                carry = remaining + carry;
                remaining = 0;
                break;
            }
            remaining = left;
            carry = 0;
            // Lessons on Sundays and removed days are still charged above; only the width is
            // skipped.
            const bool sunday = (table.aprilFirstWeekday + day - 1) % 7 == 0;
            if (!sunday && !table.removedDays[std::size_t(day)]) {
                bar.width += dayParts[std::size_t(part)];
                part = (part + 1) % 6;
                ++partsUsed;
            }
            ++day;
        }
        // A bar is added even at zero width, so bar i always belongs to unit firstUnit + i of the
        // pair.
        row.bars.push_back(bar);
        if (partsUsed >= partsShown || day > table.yearDays) break;
    }
    return row;
}

std::string FormatUnitHoursText(const char* teacherCode, const char* subjectCode, int row) {
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    if (row < 0 || row >= int(units.size())) return {};
    const int hours = g_periods.g_teachingUnits[std::size_t(units[std::size_t(row)])].plannedHours;
    return std::string("[").append(std::to_string(hours)) + "(" + std::to_string(CumulativeUnitHours(teacherCode, subjectCode, row)) + ")]";
}
