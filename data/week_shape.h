#pragma once
// Day counts of the week shape.

// Sets g_cycleDaysCopy to the days of week 0 (first) or 1 (second) of the current shape.
int UpdateCycleDays(int week);
// Days of the first week of a two-week cycle: 6 with alternate Saturdays, else 5.
int DaysPerWeek(int alternateSaturday);
// The days per week a week shape keeps in its folder's klmbas00.dat (line 8): the weekly mode's own
// days; in the two-week modes the first week's, which the alternate-Saturday flag (line 27) gives
// (5 + that flag), whatever days were given.
int ShapeDaysPerWeek(int mode, int days, int alternateSaturday);
// Days of a week of a week shape, without touching the globals.
int CycleDays(int mode, int configuredDays, int alternateSaturday, int week);
// Units of a piece (from 1) still to place in the week that contains the day (from 1).
int GetWeeklyPieceCount(int piece, int day);
// Days of the target week of a creation run (week 0 or 1) and the offset that turns a relative day
// into a grid day: the whole cycle in the weekly and cycle modes, the first week in the fixed mode,
// the first or the second week in the variable mode.
void GetTargetWeek(int week, int& days, int& dayOffset);
