#pragma once
// The layout of one class row of the curriculum display: the teaching units of a teacher and
// subject follow each other over the weeks, each taking as many day parts (Monday to Saturday, six
// to a week column) as the days it needs to use up its planned hours against the lessons the
// timetables give the class day by day.
#include <array>
#include <string>
#include <vector>

#include "models/plan/curriculum_weeks.h"
#include "models/plan/hour_counts.h"

inline constexpr int kMaxRowUnits = 60;

// The six pixel widths of Monday to Saturday in a week column of width pixels: width / 6 each, the
// first (width mod 6) one pixel wider.
std::array<int, 6> SplitWeekIntoDayParts(int width);

struct CurriculumRowBar {
    int unit = 0;   // index into g_periods.g_teachingUnits
    int width = 0;  // pixels
    int red = 255, green = 255, blue = 255;
};

struct CurriculumRowLayout {
    int firstUnit = 0;  // units of the pair passed over before the first visible week
    std::vector<CurriculumRowBar> bars;
};

// The row of class entry of counts (the day counts of the teacher and subject) from the week at
// firstWeek of the table, over visibleWeeks week columns. Units are those of the teacher and
// subject in list order. Hours given before the first visible week use up the units in order; a
// day's lessons that end a unit count for the next one; Sundays and the days of removed weeks take
// no part of a column. An entry that is not in the counts lays out nothing.
CurriculumRowLayout ComputeCurriculumRowLayout(const CurriculumWeekTable& table, const HourCounts& counts, int entry,
                                               const char* teacherCode, const char* subjectCode, int firstWeek,
                                               int visibleWeeks, const std::array<int, 6>& dayParts);

// "[hours(cumulative)]" of a unit row of a pair: its planned hours and the planned hours of the
// pair's units up to it, e.g. "[12(34)]".
std::string FormatUnitHoursText(const char* teacherCode, const char* subjectCode, int row);
