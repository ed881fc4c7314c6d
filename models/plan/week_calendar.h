#pragma once
// The week calendar of the lesson records: a month of the school year (April to March) as six
// Sunday-to-Saturday rows, one of which the user picks. The selected row's week number is the
// lesson-record week (week 1 holds April 1), taken from the row's own dates, so that it stays right
// however the user moves between months.
#include <array>

struct WeekCalendar {
    int month = 4;  // 1-12, April to March of g_settings.g_schoolYear
    int row = 1;    // 1-6
    // Day of the month of each cell, row by row, Sunday first: the last days of the month before,
    // the month, the first days of the next.
    std::array<int, 42> days{};
    int firstWeekday = 0;  // of the 1st of the month, 0 Sunday
    int monthLength = 0;

    // Fills the grid of the month shown.
    void Fill();
    // True when the cell (0-41) is a day of the month shown.
    bool InMonth(int cell) const;
    // True when row (1-6) holds a day of the month shown.
    bool RowInMonth(int r) const;
    // To the next or previous month within April to March; the row is kept, or moved up to the
    // month's last row. False (nothing changes) at the ends of the school year.
    bool NextMonth();
    bool PreviousMonth();
    // Selects a row holding a day of the month; false (nothing changes) for another.
    bool ChooseRow(int r);
    // The lesson-record week of the selected row.
    int WeekNumber() const;
};
