#pragma once
// The hour-count screen (時数計算, 406) without its window: the target (a grade with every teacher,
// or one teacher), the counting range, the subject rows and class columns taken from the whole
// year's tables, the table of counts the engine gives (models/plan/hour_counts.h), what the table
// shows in its cells, and the printed list "時 数 一 覧".
//
// kelmor-cli hours prints the same table.
#include <array>
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "models/plan/hour_counts.h"
#include "models/print/report_writer.h"

inline constexpr int kHourCountScreen = 406;
inline constexpr char kHourCountCaption[] = "時数計算";
// Rows and classes the table holds.
inline constexpr int kMaxHourCountRows = 100;
inline constexpr int kMaxHourCountClasses = 100;

enum HourTargetMode { HOUR_TARGET_GRADE = 1, HOUR_TARGET_TEACHER = 2 };

// An entry of the target list: a grade or a teacher of the whole year, its position (1-based) in
// its table, its code and the first 8 bytes of its dictionary name.
struct HourTarget {
    int number = 0;
    Code10 code{};
    std::string name;
};

struct HourCountClass {
    Code10 code{};
    std::string name;          // dictionary name, 10 bytes
    std::string abbreviation;  // dictionary abbreviation, 5 bytes
};

struct HourCountRow {
    Code10 code{};       // subject-name L code, or special-subject J code
    bool special = false;
    std::string name;          // 20 bytes (subject name) or 8 bytes (special subject)
    std::string abbreviation;  // 5 bytes
};

struct HourCountTable {
    int mode = HOUR_TARGET_GRADE;
    int selection = -1;  // 1-based grade or teacher number of the chosen entry; -1 none
    Code10 targetCode{};
    std::string targetName;  // 8 bytes
    int startMonth = 4, startDay = 1, endMonth = 3, endDay = 31;
    int subjectNameLength = 20;  // 1 to 20
    int classNameLength = 8;     // 1 to 8
    bool subjectAbbreviations = false;
    bool classAbbreviations = false;
    int firstShownClass = 0;
    std::vector<HourCountClass> classes;
    std::vector<HourCountRow> rows;  // subject names first, then special subjects
    std::vector<std::vector<int>> counts;  // [row][class], empty until calculated
    // Periods whose timetable could not be read by the last calculation: position and why.
    std::vector<std::pair<int, std::string>> unread;
};

// The targets of a mode from the whole year's tables, in table order.
std::vector<HourTarget> HourCountTargets(int mode);
// Switches the mode: the lists and the counts emptied, no target. Nothing when already in it.
void SwitchHourCountMode(HourCountTable& table, int mode);
// Chooses a target of the list: its classes (grade mode: the classes of the grade; teacher mode:
// the classes the teacher teaches) and subject rows (the subjects their pieces teach) from the
// whole year's tables. The counts are emptied when the target changes.
void SelectHourCountTarget(HourCountTable& table, const HourTarget& target);

// The date cells' spins: a month moves through the school year and stops at April and March; a
// day moves by one and then both dates are put right (a day above the month's length becomes 1, a
// day 0 the month's last day).
void SpinHourCountMonth(HourCountTable& table, bool start, bool up);
void SpinHourCountDay(HourCountTable& table, bool start, bool up);
// 0 when both dates are dates of the school year; else the message number to show: 126 for the
// start date, 101 for the end date.
int CheckHourCountDates(const HourCountTable& table);
// Counts every row for every class between the dates (all zero when the end lies before the
// start). 0; 126 or 101 for a date that is not a date (nothing counted); HOURS_NO_INPUT without a
// target.
int CalculateHourCountTable(HourCountTable& table, const YearTimetables& year);
// The day counts of one row for every class of the table (grade: every teacher; teacher: that
// teacher's lessons by the screen's rule). The engine's result.
int ComputeHourCountRow(const HourCountTable& table, const YearTimetables& year, int row, HourCounts& counts);

// What the screen shows: a row's label (abbreviation or name, cut to the subject-name length), a
// class heading (name or abbreviation, cut to the class-name length) and a cell.
std::string HourCountRowLabel(const HourCountTable& table, int row);
std::string HourCountClassHeading(const HourCountTable& table, int column);
std::string HourCountCellText(const HourCountTable& table, int row, int column);

// ---- The printed list ----

// Classes per page group: (79 - subject-name length) / (class-name length + 1).
int HourListClassesPerGroup(const HourCountTable& table);
// A page: its class group and the rows it holds. Every page carries the header block.
struct HourListPage {
    int group = 0;  // from 0
    int firstRow = 0, rowCount = 0;
};
// The pages for the lines a page holds below its header (each row takes two lines, at most 25 rows a
// page): every group starts a page. Empty without a target or classes.
std::vector<HourListPage> HourListPages(const HourCountTable& table, int linesPerPage);
// The title, the range line and the class headings of a group; the line of a row in a group.
void HourListHeadings(const HourCountTable& table, int group, std::string& title, std::string& heading1,
                      std::string& heading2);
std::string HourListRowLine(const HourCountTable& table, int row, int group);
// The list print of the table (the report writer's pages, the header on every page).
ListPrintJob HourListPrintJob(const HourCountTable& table);
