#include "data/week_shape.h"

#include <algorithm>

#include "data/state.h"
#include "data/tables.h"

int DaysPerWeek(int alternateSaturday) { return alternateSaturday != 0 ? 6 : 5; }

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
    default: s.g_cycleDaysCopy = week != 0 ? 5 : s.g_week1Days; break;
    }
    return 0;
}

int GetWeeklyPieceCount(int piece, int day) {
    const auto& s = g_settings;
    const auto& remaining = g_grid.g_pieceRemaining;
    if (piece < 1 || std::size_t(piece) > remaining.size()) return 0;
    bool firstWeek = s.g_timetableMode == TT_MODE_WEEKLY || s.g_timetableMode == TT_MODE_CYCLE || day <= s.g_week1Days;
    return remaining[std::size_t(piece - 1)][firstWeek ? 0 : 1];
}

int ClearSelectionArray(int kind) {
    if (kind < 0 || kind > 14) return 0;
    auto& area = g_store.g_workAreas[std::size_t(kind)];
    std::fill(area.begin(), area.end(), 0);
    return 0;
}

int InitSelectionArray(int kind, int mode) {
    if (kind < 0 || kind > 14) return 0;
    auto& area = g_store.g_workAreas[std::size_t(kind)];
    int n = std::min<int>(WorkAreaLength(kind), int(area.size()));
    for (int i = 0; i < n; ++i) {
        if (mode == 0) area[std::size_t(i)] = 1;
        else if (mode == 1) area[std::size_t(i)] = 10 * i + 1;
    }
    return 0;
}
