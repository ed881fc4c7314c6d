#pragma once
// The all-entity timetable sheet: one row per class, teacher, room or student and one column per
// day and period (ty 1), or one column per entity and one row per day and period (ty 2, the
// vertical form). The same functions draw it on the screen, on a printed page, and write it as
// text lines or XML elements during an export; they never change the timetable. Of the layout
// they write only the visible counts xx and yy, the header width mch and the first column sx.
//
// Horizontal geometry from (top, left), in characters of charW and rows of the row pitch p: two
// header lines (day names, period names), the name column of mch characters, then column c at
// left + (mch + 2 ml + c (ml + mm)) charW; entity row r at top + (2 + r ksu) p. The ruled frame
// stands two pixels above the text rows. The body that hit testing sees starts at
// left + (ml + mch) charW + pad, top + 2 (lineH + 1).
//
// Vertical geometry: mch header lines of entity names, a label column of the day name (at ml) and
// the period name (at 2 ml + 2), then entity column k at left + (3 ml + 4 + k (ml + mm)) charW and
// slot row r at top + (mch + r ksu) p.
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/display/display_env.h"

// Colour codes of the column labels.
inline constexpr int LABEL_BLACK = 7;

// Fits the sheet or grid to a window of width x height pixels for the week: sets xx, yy and mch and
// keeps sx inside the shown days. The one-entity grid (pat 21 and above) has mch 4. 0.
int FitGridToWindow(const DisplayEnv& env, DisplayLayoutRec& layout, int width, int height, int week);
// Slot columns of the week: DaysShown(week) x periods per day.
int SheetSlotCount(int week);
// The shown entities of a sheet in table order: those selected (entry 1) unless env.allRows or the
// sheet is compared on screen (everyEntity).
std::vector<int> ShownEntities(const DisplayEnv& env, int kind, bool everyEntity = false);

// Draws the sheet (the labels and the rows; rules are drawn first by DrawAllTableRules). kind 1-4.
// Returns the running row number at which the drawing stopped.
int DrawAllTable(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week);
// The comparison sheet: the same labels and rows, the cells only where the current piece differs
// from the compared timetable's (g_compareLoaded), each with both pieces.
int DrawAllCompareTable(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week);
// One entity row (horizontal) or column (vertical) at y (x): its name and its cells. For students
// entity is the class row and studentRow the student's head row; subRows/subRow split a printed
// room row into one line per lesson. 0 drawn, 1 when the entity is beyond the table.
int DrawAllTableCells(const DisplayEnv& env, DisplayLayoutRec& layout, int y, int left, int entity, int kind,
                      int week, int subRows = 1, int subRow = 0, int studentRow = -1, bool compare = false);
// The two labels of one column: the period (line 2) and, for the first column of a day, the day
// name (line 1). 0.
int DrawTableCellText(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int day, int period,
                      int colour, int week, int textColumn, bool firstOfDay);
// The ruled lines of the sheet (ty 2: of the vertical form). 0.
int DrawAllTableRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week, int kind = 0);
// The printed all-rooms sheet: every room row as high as its lessons in its busiest shown column.
int DrawAllRoomTableRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week);
// The print-layout rules: the standard ones with the edited styles of the merged cells. 0.
int DrawPrintToolRulesH(const DisplayEnv& env, DisplayLayoutRec& layout, int kind, int top, int left, int week);
int DrawPrintToolRulesV(const DisplayEnv& env, DisplayLayoutRec& layout, int kind, int top, int left, int week);
// The vertical form written as text or XML (env.output and env.writer); the entity index reached.
int WriteAllTableText(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week);
