#pragma once
// What a timetable cell shows: up to four short texts of its piece (subject, teacher, class, room),
// the names of special slots, the marks of one-character cells, its colour category and its
// tooltip, for the class, teacher and room timetables, the comparison views and the lesson lists;
// and the drawing of class cells through the drawing context (or into the export lines).
//
// Every text is a fixed buffer of CELL_TEXT_BYTES Shift-JIS bytes, blank-padded, no terminator.
// Texts are cut without splitting a double-byte character. The layout (data/host/display_layout.h)
// gives the cell width (mm), the lines per cell (ksu) and their items (kno1-kno3), the name forms
// (flgl subjects and slot names, flgt teachers, flgc classes, flgr rooms: 1 the abbreviation; 2 the
// abbreviation only where a cell names several) and the forms of several teachers (gout), rooms
// (gour) and classes (gouc).
#include <array>
#include <string>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "engine/conditions.h"

inline constexpr int CELL_TEXT_BYTES = 22;
// A reference that does not resolve (a code without a name, a missing lesson): 12 bytes.
inline constexpr char CELL_MISSING_TEXT[] = "   ******   ";

// Colour categories of a cell (GetCellDisplay).
enum CellCategory : int {
    CELL_CATEGORY_SLOT_ONLY = -1,   // a slot cell that shows only its slot text (black)
    CELL_CATEGORY_ABSOLUTE = 2,     // red: at or above the absolute threshold, other negative states
    CELL_CATEGORY_CLEAN = 5,        // blue: below the considered threshold
    CELL_CATEGORY_CONSIDERED = 6,   // orange: from the considered up to the absolute threshold
    CELL_CATEGORY_FIXED = 7,        // black: fixed (-1) or unusable (-90)
};

// Targets of the teacher and room cell texts.
enum CellTarget : int {
    CELL_TARGET_TEACHER = 1,  // the cell of a teacher: the third text is the room
    CELL_TARGET_ROOM = 2,     // the cell of a room: the third text is the teacher
};

// The full names that a cell's tooltip lists. Every formatter appends to the parts it fills
// (several names joined by "/"); Shift-JIS bytes without trailing blanks.
struct CellTooltipParts {
    std::string subject;
    std::string teacher;
    std::string room;
    std::string classText;
};

// The category of a class cell state against g_consideredThreshold and g_absoluteThreshold.
int CellColourCategory(int state);
// The text colour of a category: the highlight colours of g_highlightColors for 5, 6 and 2, black
// otherwise; black for every category while pages are produced in black print (g_printColor 0).
COLORREF CellTextColour(int category);

// The four texts of a class cell and its category (2, 5, 6, 7), or -1 for a slot that shows only
// its slot text. homeroomClass is the cell's class (the Ｈ．Ｒ． and 道徳 slots name its homeroom
// teacher); mode is the student row (head, 1-based) whose choice a generated elective special
// subject shows, or -1.
int GetCellDisplay(int piece, int state, const DisplayLayoutRec& layout, char* subject, char* teacher,
                   char* classText, char* room, int homeroomClass, int mode, CellTooltipParts* tooltip = nullptr);
// The four texts of a piece: blank for a piece outside the table, otherwise every text starts as
// CELL_MISSING_TEXT and keeps it where a reference does not resolve. Always 0.
int FormatPieceCellTexts(int piece, const DisplayLayoutRec& layout, char* subject, char* teacher, char* classText,
                         char* room, int mode, CellTooltipParts* tooltip = nullptr);
// The teacher and room texts of a lesson (its head row, 1-based) over its rows. One row, or gout
// 99: the head row's names. Several rows: gout (gour) 1 every row's name side by side joined by
// "/", 2 the first row's, any other value leaves the text as the caller set it. A name that does
// not resolve is CELL_MISSING_TEXT; a lesson without a room ("R9999") shows a blank room. A lesson
// outside the table leaves both texts. Always 0.
int FormatLessonCellTexts(int lesson, const DisplayLayoutRec& layout, char* teacher, char* room,
                          CellTooltipParts* tooltip = nullptr);
// The texts of a piece in the cell of a teacher or room (entity, 1-based; target CELL_TARGET_...):
// the class text by gouc (0 none; one share or 2: the first share, at most 10 bytes; 1 the shares
// side by side; 3 the first abbreviation and one character of each further one), the subject and
// the third text of the lesson row (of a special subject: the member lesson) that names the entity.
// 0, or -1 for a piece outside the table or a continuation row (texts blank).
int FormatPieceClassTexts(int piece, int entity, int target, const DisplayLayoutRec& layout, char* subject,
                          char* classText, char* third, CellTooltipParts* tooltip = nullptr);
// The subject of a lesson (head row) and the third text of its row that names the key: mode 1 (the
// key is a teacher) that row's room, mode 2 (the key is a room) its teacher, mode m above 2 the
// teacher of the (m - 2)-th row naming the room. Both texts start as CELL_MISSING_TEXT. 0 when the
// row was found, else the lesson's row count; -1 for a lesson outside the table.
int FormatLessonRowTexts(int lesson, int key, int mode, const DisplayLayoutRec& layout, char* subject, char* third,
                         CellTooltipParts* tooltip = nullptr);

// Where the texts of cells go while a timetable is exported instead of drawn.
enum CellExportKind : int {
    CELL_EXPORT_NONE = 0,
    CELL_EXPORT_TEXT = 1,  // text or CSV lines: each cell line at the cell's column of its line
    CELL_EXPORT_XML = 2,   // each cell line appended as an element "<subject>", "<teacher>" ...
};
struct CellTextOutput {
    int kind = CELL_EXPORT_NONE;
    bool commaSeparated = true;  // text export: a cell's field starts with "," (when ml is not 0)
    std::array<std::string, 3> lines;
};

// One class cell to draw (or export).
struct TimetableCellRec {
    int piece = 0;
    int state = 0;
    int classRow = 0;
    int day = 0;
    int period = 0;
    int x = 0;           // top-left corner of the cell's first line, logical units
    int y = 0;
    int lineHeight = 0;  // 0: the height of the selected font
    int textColumn = 0;  // the cell's column in the export lines
    int studentRow = -1;
    const DisplayLayoutRec* layout = nullptr;
    IDrawContext* dc = nullptr;
    // The lines stored for the cell in the print-layout mode (GetEditedCellLines), shown in black
    // instead of the computed texts; null when the cell was not edited.
    const std::array<std::string, 3>* editedLines = nullptr;
    CellTextOutput* output = nullptr;  // export under way: the lines receive the texts
    std::string* tooltip = nullptr;    // receives the tooltip text of an on-screen cell
    ReasonLayout reasonLayout = REASONS_PLAIN;  // how the tooltip lists the violation reasons
};

// Draws the ksu text lines of a class cell in the colour of its category: line u shows item
// kno(u+1), 1 the subject, 3 the teacher, 4 the room, any other a blank line, each cut to mm bytes.
// The tooltip (on screen, for a piece or a special slot) is "科目名\t：" + subject, "\r\n先生名\t："
// + teachers, "\r\n教室名\t：" + rooms, "\r\nクラス名\t：" + class (layouts that show the class item),
// "\r\nコマ情報：" + the violation reasons of the piece in the cell's reason layout. Always 0.
int DrawTimetableCell(const TimetableCellRec& cell);

// A cell of the comparison views: the current piece (piece, state) against the piece of the
// compared timetable at the same cell.
struct ComparisonCellRec : TimetableCellRec {
    int comparedPiece = 0;
    int compareChoice = 0;  // the text compared: 0 the subject, 1 the teacher, 2 the room
};
// Line 1 the current text; with two lines the compared text on line 2; with three lines "↓"
// centred on line 2 and the compared text on line 3; all in blue. A forbidden slot shows only its
// mark, on line 2 when the cell has two or more lines. Always 0.
int DrawComparisonCell(const ComparisonCellRec& cell);
