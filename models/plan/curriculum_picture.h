#pragma once
// The picture of the curriculum display (カリキュラム表示) and the curriculum results (カリキュラム実績表示),
// drawn alike on the screen and on paper: the month, week and day header rows over the weeks of the
// school year, one row per class with the plan bars of the teacher's and subject's teaching units
// (and, on the results, the units the lesson records show on three lines below), and the hours of
// the terms right of the weeks. The two screens share this state; results switches the differences.
#include <array>
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "models/plan/curriculum_format.h"
#include "models/plan/curriculum_print.h"
#include "models/plan/curriculum_rows.h"
#include "models/plan/curriculum_weeks.h"
#include "models/plan/hour_counts.h"
#include "models/print/printer.h"

struct CurriculumState {
    bool results = false;  // the curriculum results screen
    CurriculumFormat format;
    CurriculumWeekTable table;
    Code10 teacher{};  // blank until chosen
    Code10 subject{};
    int teacherNumber = 0;
    std::vector<Code10> classes;          // the classes in which the teacher teaches the subject
    std::vector<std::string> classNames;  // their dictionary names, 10 bytes
    std::vector<int> shown;               // per class, 1 shown on screen
    std::vector<int> printed;             // per class, 1 printed
    HourCounts counts;                    // the day counts of the listed classes
    int startMonth = 4, endMonth = 3;     // the print range (calendar months)
};

// How the picture lies on its surface: character width and line height, the top left of the
// picture, the visible weeks and the class rows to draw (indexes into the class list).
struct CurriculumGeometry {
    int charWidth = 8, lineHeight = 16;
    int left = 0, top = 0;
    int firstWeek = 0, weeks = 0;
    std::vector<int> rows;
    bool paper = false;  // labels stand 4 pixels below a bar's top instead of 1
};

// Lines of a class row: 3, 6 on the results.
int CurriculumRowLines(const CurriculumState& state);
// Lines of the header rows above the first class row (the month row, the week and day rows shown).
int CurriculumHeaderLines(const CurriculumState& state);
// The left edge of the week area and the top of the first class row.
int CurriculumWeekLeft(const CurriculumState& state, const CurriculumGeometry& geometry);
int CurriculumRowsTop(const CurriculumState& state, const CurriculumGeometry& geometry);
// Characters right of the weeks reserved for the term cells (13 or 17 when shown, else 1).
int CurriculumTermChars(const CurriculumState& state);
// The label of a unit bar: by unitLabel its position "%2d", its abbreviation or its name up to the
// first blank, followed with showHours by "[planned(cumulative)]".
std::string CurriculumBarLabel(const CurriculumState& state, int unitPosition);
// The label of an actual cell: the same label, then with showHours "[hours]".
std::string CurriculumActualLabel(const CurriculumState& state, int unitPosition, int hours);

// Draws the header rows, the class rows and the term cells.
void DrawCurriculumPicture(IDrawContext& dc, const CurriculumState& state, const CurriculumGeometry& geometry);

// The text of the unit-name popup for a click at (x, y): the unit's name up to the first blank, with
// showHours the hours text; empty when the click lies on no bar or actual cell.
std::string CurriculumPopupText(const CurriculumState& state, const CurriculumGeometry& geometry, int x, int y);

// ---- Printing ----

// The indexes of the printed classes.
std::vector<int> PrintedClasses(const CurriculumState& state);
// The print's pages for the printed classes, the format's classes and months a page and the print
// range.
CurriculumPrintPlan CurriculumPrintPlanOf(const CurriculumState& state);
// Draws page (1-based) on a printer page: the title, the header rows of the page's months and the
// class rows of the page's classes, in the format's cell sizes.
void DrawCurriculumPage(IDrawContext& dc, const CurriculumState& state, const CurriculumPrintPlan& plan, int page);

// The caption of the print's messages.
inline constexpr char kPrintCaption[] = "印字";
// The paper and orientation of page record 0.
DevModeRec CurriculumDevMode(const CurriculumState& state);
// Prints every page on the application's printer with the format's paper: PRINT_DONE,
// PRINT_NO_PAGES, PRINT_NO_PRINTER, PRINT_FAILED or PRINT_STOPPED (models/print/print_jobs.h), each
// failure told in a message with the caption 印字.
int PrintCurriculumPages(const CurriculumState& state, IPrintJobHost& host = HeadlessPrintJobHost());
