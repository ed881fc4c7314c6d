#pragma once
// The actual side of the curriculum results (カリキュラム実績表示): under the plan bars of a class, the
// units that the lesson records say were taught in each visible week, on up to three lines, a unit
// kept on the line it held in the week before; and the actual hours of the terms.
#include <array>
#include <vector>

#include "data/records.h"

inline constexpr int kActualLines = 3;
// Records of a row that are looked at; further records of the row are not shown.
inline constexpr int kMaxRowRecords = 100;

struct ActualCell {
    bool taken = false;
    int unitPosition = 0;  // 0-based among the teacher's and subject's units
    int unit = 0;          // index into g_periods.g_teachingUnits
    int hours = 0;
    int red = 255, green = 255, blue = 255;
    // Columns to the left over which the cell is widened (consecutive display), 0 for none.
    int spanLeft = 0;
};

// Per visible week column, the three line cells.
using ActualColumns = std::vector<std::array<ActualCell, kActualLines>>;

// The actual lines of (teacher, subject, class name) over visibleWeeks columns after firstWeek
// (0-based index of the first visible week): the record of week w lies in column w - firstWeek - 1.
// Records of 0 hours, of a unit the pair does not have or of a white unit do not show. With
// consecutive, from the third column on, a cell whose line is empty in the column before is widened
// back to the nearest earlier column holding the same unit on that line.
ActualColumns CurriculumActualLines(const char* teacherCode, const char* subjectCode, const char* className,
                                    int firstWeek, int visibleWeeks, bool consecutive);

// The actual hours of terms 1 to 3 of (teacher, subject, class name): records whose week lies in a
// term's weeks (the later term where two overlap; none for the holidays between).
std::array<int, 3> ActualTermHours(const char* teacherCode, const char* subjectCode, const char* className,
                                   int aprilFirstWeekday, int yearDays);
