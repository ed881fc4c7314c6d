#pragma once
// The timetable grid of one class, teacher, room or student: the day names across, the period
// names down, the ruled lines, and every cell's lines of text in its colour, on the screen, on a
// printed page or into the export lines. Class and student cells are drawn by the shared cell
// painter (DrawTimetableCell of engine/cell_contents.h); teacher and room cells are drawn here.
//
// Geometry, in characters of env.charW and rows of env.Pitch() (rh) from a top-left point: a period
// column of 4 characters, then day column j (1-based among the xx shown) at
// left + ((j - 1)(mm + ml) + 2 ml + 4) charW, mm characters wide; the header row at top and period
// row i (1-based among the yy shown) at top + rh((i - 1) ksu + 1), ksu lines high. The shown days
// are sx + 1 .. sx + xx of the week (the second week's days follow the first week's) and the
// shown periods sy + 1 .. sy + yy.
#include <array>
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/display/display_env.h"

// Targets of the teacher and room cells (CELL_TARGET_TEACHER, CELL_TARGET_ROOM of cell_contents).
inline constexpr int GRID_TYPE_TEACHER = 1;
inline constexpr int GRID_TYPE_ROOM = 2;
// Most pieces listed for one slot of a teacher or a room.
inline constexpr int kSlotPieceListSize = 160;
// The mark of a teacher or room that holds several pieces in one period (a double booking).
inline constexpr char kDoubleBookingMark[] = " ++++++++ ";

// ---- Headers and lines ----

// The day names (the letters "MTWTFSS" in one-character cells) and the period names of the shown
// part, then the lines (DrawEntityGridLines two pixels higher). week: 0, 1 or 2 as shown.
int DrawEntityGridHeaders(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int week);
// The frame (kei1), the line under the day names (kei2), the line right of the period names
// (kei3), after the last morning period (kei4), between other periods (kei8), between days (kei9).
int DrawEntityGridLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left);
// The same for a room's printed grid, whose period p is as many lines high as the room's busiest
// shown day in p holds lessons (at least 1).
int DrawRoomGridHeaders(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int room, int week);
int DrawRoomGridLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int room, int week);
// The lines of a print-layout grid: the ordinary ones, with the line under a period inside an edited
// merged cell of the entity drawn in its edited style.
int DrawPrintToolLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int entity, int top, int left, int week);
// Only the edited lines inside merged cells, over a grid already drawn (a printed page).
int DrawEditedCellLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int entity, int top, int left, int week);
// Rows of each shown period of a room's printed grid.
std::vector<int> RoomPeriodRows(const DisplayLayoutRec& layout, int room, int week);

// ---- Cells ----

// Every shown cell of a class through DrawTimetableCell; studentRow (head row, 1-based) shows what
// that student takes, -1 none. week: 0 or 1, or 2 for the whole cycle. 0.
int DrawClassGridCells(const DisplayEnv& env, int classRow, int top, int left, const DisplayLayoutRec& layout,
                       int week, int studentRow = -1);
// Only the cells whose piece differs from the compared timetable (g_compareLoaded), both pieces
// in each (DrawComparisonCell). 0.
int DrawClassGridDiffCells(const DisplayEnv& env, int classRow, int top, int left, const DisplayLayoutRec& layout,
                           int week);
// Every shown cell of a teacher (type 1) or a room (type 2). On printed pages a room's period
// takes one line per lesson of its busiest day. 0.
int DrawTeacherRoomGridCells(const DisplayEnv& env, int entity, int top, int left, int type,
                             const DisplayLayoutRec& layout, int week);
// Only the differing cells, with the compared text. 0.
int DrawTeacherRoomGridDiffCells(const DisplayEnv& env, int entity, int top, int left, int type,
                                 const DisplayLayoutRec& layout, int week);

// One teacher or room cell (or one line of a printed room period: lines, lineIndex): its ksu lines
// at (x, y), y + lineH ... in the colour of its piece (the worst of several), the tooltip of a
// screen cell, or its texts into the export lines at textColumn. A negative period continues a
// merged print-tool cell. 0 drawn, -1 for an entity outside the table.
int DrawTeacherRoomCell(const DisplayEnv& env, int entity, int day, int period, int y, int x, int type,
                        const DisplayLayoutRec& layout, int lines = 1, int lineIndex = 0, int textColumn = 0);
// A differing cell: line 1 the current text of item kno1, the compared one on line 2 (two lines)
// or under a "↓" (three lines), in blue. 0, -1 outside the table.
int DrawTeacherRoomCellCompared(const DisplayEnv& env, int entity, int day, int period, int y, int x, int type,
                                const DisplayLayoutRec& layout, int lines = 1, int lineIndex = 0, int textColumn = 0);

// The three texts (CELL_TEXT_BYTES each) of a teacher or room cell: subject, class and the third
// text (the room of a teacher's piece, the teacher of a room's). tooltip receives one entry per
// piece of the slot (or one for a special slot or a meeting). 0; -1 when the cell shows only a
// mark or a meeting (and with several pieces unless mode is 1).
int FormatTeacherRoomCellText(int entity, int day, int period, const DisplayLayoutRec& layout, int type, char* subject,
                              char* classText, char* third, int lineIndex, int mode,
                              std::vector<CellTooltipParts>* tooltip = nullptr, std::vector<int>* pieces = nullptr);
// The same for the piece of the compared timetable, with the current slot states.
int FormatTeacherRoomCellTextCompared(int entity, int day, int period, const DisplayLayoutRec& layout, int type,
                                      char* subject, char* classText, char* third, int lineIndex, int mode);
// One line of a printed room period: the texts of piece (0: blank), the row-th room row of its
// lesson that names the room. 0, -1 when nothing is shown.
int FormatRoomLessonLine(const DisplayLayoutRec& layout, int room, int day, int period, char* subject,
                         char* classText, char* third, int piece, int row);
// Class, subject and teacher texts of a piece in a room, from the row-th lesson row naming it.
int FormatRoomLessonTexts(const DisplayLayoutRec& layout, int piece, char* classText, int room, char* subject,
                          char* third, int row);

// The distinct pieces placed in a room (teacher) at a slot, in class order; none for the rooms
// coded "R9999" and "R9998". At most kSlotPieceListSize.
std::vector<int> CollectRoomSlotPieces(int room, int day, int period);
std::vector<int> CollectTeacherSlotLessons(int teacher, int day, int period);
// The pieces of the room at the slot in the compared timetable.
std::vector<int> CollectRoomSlotPiecesCompared(int room, int day, int period);

// The four name fields (CELL_TEXT_BYTES) of row `row` of a piece, as the lesson lists show them:
// row 1 subject, teacher, class and room; a further row its share's class and its staff row's
// teacher and room. 0.
int FormatPieceListFields(int row, int piece, const DisplayLayoutRec& layout, char* subject, char* teacher,
                          char* classText, char* room);
// The day names of the shown days into a text export line from column on.
void FormatTextDayHeader(const DisplayLayoutRec& layout, int column, int week, std::string& line, bool comma);
