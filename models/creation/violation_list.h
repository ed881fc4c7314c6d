#pragma once
// The list of placed pieces that break a creation condition (異常コマリスト): cell by cell, the
// conditions of each class cell's mask whose level reaches a threshold, with, for the teacher and
// room conditions, the teacher or room at fault found again in the grids. The list dialog shows it;
// the printed list takes its levels from the same rule (ViolationLevel).
//
// Texts are Shift-JIS bytes, as the tables hold them.
#include <string>
#include <vector>

// Conditions of the list: 0 to 15 the bits of the cell's condition mask (bit 1 << n), and the grade
// test of the rooms, which the room-capacity bit covers too.
inline constexpr int kViolationConditionCount = 17;
inline constexpr int VIOLATION_ROOM_GRADES = 16;

// What a row's remarks name after the condition.
enum ViolationRemark : int {
    REMARK_TEACHER_AND_CLASSES = 1,  // the teacher and the classes of its other pieces at the slot
    REMARK_TEACHER_AND_MEETING = 2,  // the teacher, and "会議と重複" when its slot holds a meeting
    REMARK_TEACHER = 3,
    REMARK_ROOM = 4,
    REMARK_NOTHING = 5,
};

// The short name of a condition (10 bytes).
const char* ViolationShortName(int condition);

// The level at which the cell's piece breaks a condition whose bit the cell's mask holds: the
// condition's level, but for the lunch-break bit (0x400) the class of the cell's score (absolute or
// considered threshold, else the lunch-break level), for the slot-preference bit (0x2000) the
// absolute threshold when the preference of the piece's lesson or special subject is absolute,
// else the considered threshold, for the inter-subject bit (0x4000) the absolute threshold when
// the rule broken there is absolute, else the considered one. The dialog and the printed list both
// take their levels from here.
int ViolationLevel(int condition, int piece, int classRow, int day, int period);

struct ViolationRow {
    int day = 0;
    int period = 0;
    int classRow = 0;
    int piece = 0;
    bool firstOfCell = false;  // carries the day, the period, the class and the lesson
    int condition = 0;         // 0 to 16
    int level = 0;
    int remark = REMARK_NOTHING;
    int offender = 0;          // the teacher or room at fault; 0 for none
    // The row as one text line (FormatAbnormalPieceLine).
    std::string line;
};

// The rows at threshold t, day by day (1 to g_cycleDays), period by period, class by class. A
// piece listed at a slot is not listed again for the classes right after it; a teacher or room
// condition gives a row only when a teacher or room at fault is found, and one row, for the first.
std::vector<ViolationRow> CollectViolationRows(int threshold);

// The text line of a row: 78 bytes, 83 in the variable two-week mode (the week "１" or "２" at
// 3-4 and every other item five bytes further right). On the first row of a cell the day (3-4),
// the period (8-9), the class (13-20), "*" at 22 for a piece that is not ordinary and its lesson
// (24-31); always the mark "×" (the level reaches the absolute threshold) or "△" at 34-35 and the
// condition's short name at 37-46; then by remark kind the teacher's or room's name at 49 and for
// a double booking the classes of the teacher's other pieces at the slot from 59 on, 10 apart, or
// "会議と重複" at 59.
std::string FormatAbnormalPieceLine(const ViolationRow& row);

// The columns the list shows of a row's line: in the variable mode the week, then the day, the
// period, the class, the marker and lesson, and the remarks (cut without splitting a character).
std::vector<std::string> ViolationRowColumns(const std::string& line);
// The list's header and its column widths in characters.
std::string ViolationListHeader();
std::vector<int> ViolationListColumnWidths();
