#pragma once
// Switching the current period (実施期間): its week shape, its data files and the timetable store.

// Makes node n current and reloads its data files; g_dataChangeLevel becomes dataChangeLevel (0
// where the caller rebuilds the timetable at once). 0 for n = -1, for n outside the list and for a
// node without a valid folder (nothing changes); else 1. The modified flags of the reloaded tables
// are cleared: the caller saves what it wants kept before switching. The switch empties the
// timetable store; when node n has a working timetable of its own (HasWorkTimetable), it is marked
// to be loaded again (g_workTimetableValid 1, and change level 3 unless the caller rebuilds at
// once), else no reload brings another period's timetable in (g_workTimetableValid 0).
int SwitchPeriod(int n, int dataChangeLevel = 1);
// After the week shape of node n was edited: reapplies it when n is the current period.
void ApplyPeriodChange(int n);
// Reloads the special subjects, lessons, pieces and slot attributes of the current period and,
// outside the variable mode, clears and saves their week-2 differences.
void ReloadPeriodFiles();
