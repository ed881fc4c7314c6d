#pragma once
// The partial fix view (部分確定) without its window: the all-class sheet of the week chosen in the
// fix dialog, where a click on a class cell fixes its piece or releases it again.

class IDrawContext;

// The days the sheet shows for the week (0 week 1, 1 week 2, 2 both): every day of the cycle for
// both weeks, in the weekly and the cycle mode; else days 1 to g_week1Days for week 1 and the five
// days after them for week 2.
void PartialFixDays(int week, int& firstDay, int& dayCount);

// A click on sheet column `column` (0-based from the first day shown, day by day and period by
// period) of a class row: the piece there is fixed or released (ToggleCellFixed), a school slot
// the fixed two-week mode does not use is left alone. The toggle's result: 1 done, 0 nothing there,
// -1 the piece cannot stand there unfixed.
int TogglePartialFix(IDrawContext* dc, int week, int classRow, int column);
