#include "models/plan/lesson_records.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "models/plan/actual_hours.h"
#include "models/plan/curriculum_weeks.h"
#include "models/plan/teaching_units.h"

namespace {

int YearDays() { return g_schoolYearState.g_monthStartDay[11] + 31; }

LessonWeek WeekFromSunday(int month, int row, int sunday) {
    LessonWeek w;
    w.month = month;
    w.row = row;
    w.firstDay = std::max(1, sunday);
    w.lastDay = std::min(YearDays(), sunday + 6);
    w.week = LessonWeekOfDay(w.firstDay, AprilFirstWeekday(g_settings.g_schoolYear), YearDays());
    SchoolYearDateOfDay(w.firstDay, &w.startMonth, &w.startDay);
    SchoolYearDateOfDay(w.lastDay, &w.endMonth, &w.endDay);
    return w;
}

}  // namespace

LessonWeek LessonWeekOf(const WeekCalendar& calendar) {
    const int sunday = SchoolYearDayOfDate(calendar.month, 1) + (calendar.row - 1) * 7 - calendar.firstWeekday;
    return WeekFromSunday(calendar.month, calendar.row, sunday);
}

LessonWeek FirstLessonWeek() {
    return WeekFromSunday(4, 1, 1 - AprilFirstWeekday(g_settings.g_schoolYear));
}

std::string LessonWeekText(const LessonWeek& w) {
    // 月第 ... 週（ ... ～ ... )
    return std::to_string(w.month) + "\x8C\x8E\x91\xE6" + std::to_string(w.row) + "\x8F\x54\x81\x69" +
           std::to_string(w.startMonth) + "/" + std::to_string(w.startDay) + "\x81\x60" + std::to_string(w.endMonth) +
           "/" + std::to_string(w.endDay) + ") ";
}

std::string LessonWeekRangeText(const LessonWeek& w) {
    char text[16];
    std::snprintf(text, sizeof text, "89%02d%02d90%02d%02d", w.startMonth, w.startDay, w.endMonth, w.endDay);
    return text;
}

int ParseWeekHours(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    std::size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos) return 0;  // an emptied cell holds no hours
    const std::string digits = text.substr(b, e - b + 1);
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int value = std::stoi(digits);
    return value <= kMaxWeekHours ? value : -1;
}

std::vector<BreakdownRow> BreakdownRows(const char* teacherCode, const char* subjectCode, const char* className,
                                        int week) {
    std::vector<BreakdownRow> rows;
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[i])];
        BreakdownRow row;
        row.unit = units[i];
        row.number = std::to_string(i + 1);
        row.name.assign(unit.unitName, sizeof unit.unitName);
        row.abbreviation.assign(unit.unitAbbrev, sizeof unit.unitAbbrev);
        row.hours = ActualHoursOf(teacherCode, subjectCode, className, unit.unitNo, week);
        rows.push_back(row);
    }
    return rows;
}

int BreakdownTotal(const std::vector<BreakdownRow>& rows) {
    int total = 0;
    for (const BreakdownRow& r : rows) total += r.hours;
    return total;
}

int CommitBreakdownHours(const char* teacherCode, const char* subjectCode, const char* className, int row, int week,
                         const std::string& text) {
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    const int hours = ParseWeekHours(text);
    if (row < 0 || row >= int(units.size()) || hours < 0) return kBreakdownRefused;
    const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[std::size_t(row)])];
    if (!SetActualHours(teacherCode, subjectCode, className, unit.unitNo, week, hours)) {
        ShowMessage("メモリ不足です", "実績入力情報", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return kBreakdownNoMemory;
    }
    return 0;
}
