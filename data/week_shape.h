#pragma once
// Day counts of the week shape and the shared selection and order arrays.

// Sets g_cycleDaysCopy to the days of week 0 (first) or 1 (second) of the current shape.
int UpdateCycleDays(int week);
// Days of the first week of a two-week cycle: 6 with alternate Saturdays, else 5.
int DaysPerWeek(int alternateSaturday);
// Days of a week of a week shape, without touching the globals.
int CycleDays(int mode, int configuredDays, int alternateSaturday, int week);
// Units of a piece (from 1) still to place in the week that contains the day (from 1).
int GetWeeklyPieceCount(int piece, int day);
// Work area kind 0 to 14: every entry 0.
int ClearSelectionArray(int kind);
// Work area kind 0 to 14: mode 0 every entry 1 (all selected), mode 1 the natural order
// (entry i = 10 x i + 1); other modes write nothing.
int InitSelectionArray(int kind, int mode);
