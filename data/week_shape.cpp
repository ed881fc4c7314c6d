/*
 * Derives day counts and day offsets from the timetable mode and the alternate-Saturday flag. The
 * first three functions compute from their arguments alone; the others read g_settings, and
 * UpdateCycleDays also writes its count back there.
 */
#include "data/week_shape.h"

#include "data/state.h"
#include "data/tables.h"

int DaysPerWeek(int alternateSaturday) { return alternateSaturday != 0 ? 6 : 5; }

int ShapeDaysPerWeek(int mode, int days, int alternateSaturday) {
    return mode == TT_MODE_WEEKLY ? days : DaysPerWeek(alternateSaturday);
}

int CycleDays(int mode, int configuredDays, int alternateSaturday, int week) {
    if (mode == TT_MODE_WEEKLY) return configuredDays;
    if (mode == TT_MODE_CYCLE) return alternateSaturday != 0 ? 11 : 10;
    return week != 0 ? 5 : DaysPerWeek(alternateSaturday);
}

int UpdateCycleDays(int week) {
    auto& s = g_settings;
    switch (s.g_timetableMode) {
    case TT_MODE_WEEKLY: s.g_cycleDaysCopy = s.g_cycleDays; break;
    case TT_MODE_CYCLE: s.g_cycleDaysCopy = s.g_alternateSaturday != 0 ? 11 : 10; break;
    // Week 0 takes g_week1Days and not the flag, so that setting must be up to date before the
    // call.
    default: s.g_cycleDaysCopy = week != 0 ? 5 : s.g_week1Days; break;
    }
    return 0;
}

int GetWeeklyPieceCount(int piece, int day) {
    const auto& s = g_settings;
    const auto& remaining = g_grid.g_pieceRemaining;
    if (piece < 1 || std::size_t(piece) > remaining.size()) return 0;
    // With g_week1Days at 6 in a two-week mode, day 6 reads column 0 and day 7 column 1.
    bool firstWeek = s.g_timetableMode == TT_MODE_WEEKLY || s.g_timetableMode == TT_MODE_CYCLE || day <= s.g_week1Days;
    return remaining[std::size_t(piece - 1)][firstWeek ? 0 : 1];
}

void GetTargetWeek(int week, int& days, int& dayOffset) {
    const auto& s = g_settings;
    dayOffset = 0;
    switch (s.g_timetableMode) {
    case TT_MODE_FIXED: days = s.g_week1Days; break;
    case TT_MODE_VARIABLE:
        if (week == 1) {
            days = 5;
            dayOffset = s.g_week1Days;
        } else {
            days = s.g_week1Days;
        }
        break;
    default: days = s.g_cycleDays; break;
    }
}
