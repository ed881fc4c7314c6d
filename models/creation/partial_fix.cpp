/*
 * Turns a clicked sheet column into a store day and period and toggles the fixed state of that
 * cell.
 */
#include "models/creation/partial_fix.h"

#include "data/state.h"
#include "data/timetable/grids.h"
#include "engine/cell_fixing.h"

// With g_week1Days at 6, week 1 gives firstDay 7 and five days, and week 0 gives days 1 to 6.
void PartialFixDays(int week, int& firstDay, int& dayCount) {
    const auto& s = g_settings;
    firstDay = 1;
    dayCount = s.g_cycleDays;
    if (week == 2 || s.g_timetableMode == TT_MODE_WEEKLY || s.g_timetableMode == TT_MODE_CYCLE) return;
    if (week == 1) {
        firstDay = s.g_week1Days + 1;
        dayCount = 5;
    } else {
        dayCount = s.g_week1Days;
    }
}

int TogglePartialFix(IDrawContext* dc, int week, int classRow, int column) {
    const int periods = g_settings.g_periodsPerDay;
    int firstDay = 1, dayCount = 0;
    PartialFixDays(week, firstDay, dayCount);
    // Checking periods first also keeps the division below from dividing by zero.
    if (periods <= 0 || column < 0 || column >= dayCount * periods) return 0;
    // The sheet of week 2 starts at its own first day, so its clicks land on week-2 cells.
    const int day = firstDay + column / periods;
    // With 7 periods and firstDay 7, column 9 is day 8, period 3.
    const int period = column % periods + 1;
    if (g_settings.g_timetableMode == TT_MODE_FIXED && GetSchoolSlotState(day, period) == CELL_UNUSABLE) return 0;
    return ToggleCellFixed(dc, classRow, day, period);
}
