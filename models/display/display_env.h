#pragma once
// What every timetable drawer of the display shares: the surface and the display metrics it draws
// with, where the texts go during an export, where the cells' tooltips are collected, and the
// small lookups of the sheets (days of the week shown, day and period names, the entities of a
// kind with their names, codes and selection arrays).
//
// Drawers work in character units of the display font: charW the average character width and
// lineH the line height. On the screen a row of text is one pixel higher than the line height
// (the row pitch lineH + 1); on a printed page it is the line height itself.
#include <string>
#include <string_view>
#include <vector>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "engine/cell_contents.h"

// The entities of a sheet.
enum SheetEntityKind : int {
    SHEET_CLASSES = 1,
    SHEET_TEACHERS = 2,
    SHEET_ROOMS = 3,
    SHEET_STUDENTS = 4,
};

// A cell's tooltip as the drawing registered it: the cell's rectangle and its text (Shift-JIS,
// lines split by CR LF).
struct CellTooltipRect {
    DrawRect rect;
    std::string text;
};

// Receives the lines of a sheet written as text (the text export); false stops the writing.
class ISheetTextWriter {
public:
    virtual ~ISheetTextWriter() = default;
    virtual bool WriteLine(const std::string& line) = 0;
};

struct DisplayEnv {
    IDrawContext* dc = nullptr;
    float charW = 8.0f;
    float lineH = 16.0f;
    // Drawing for a printed or previewed page: the row pitch is the line height.
    bool printDrawing = false;
    // Every entity row is drawn whatever its selection (the creation screens' sheets).
    bool allRows = false;
    // During an export the cells write their texts here instead of drawing (text or XML).
    CellTextOutput* output = nullptr;
    // The finished lines of a sheet written as text.
    ISheetTextWriter* writer = nullptr;
    // Collects one tooltip per drawn cell that has one (screen drawing only).
    std::vector<CellTooltipRect>* tooltips = nullptr;

    float Pitch() const { return printDrawing ? lineH : lineH + 1.0f; }
    bool Exporting() const { return output && output->kind != CELL_EXPORT_NONE; }
    bool TextExport() const { return output && output->kind == CELL_EXPORT_TEXT; }
    bool XmlExport() const { return output && output->kind == CELL_EXPORT_XML; }
};

// A length in character units as whole pixels (truncated; held inside the range of an int, so that
// a length no page can hold never wraps round).
inline int Px(double value) {
    constexpr double kLimit = 1e9;
    return value != value ? 0 : int(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}
// The space before the first ruled line of a sheet or grid: 0, half a character or a character for
// line widths ml 0, 1 and 2.
int LinePad(const DisplayLayoutRec& layout, float charW);

// ---- The week shown ----

// Days shown for a week argument: the whole cycle for week 2 or in the weekly mode; 5 for the
// second week (1); the first week's days for week 0.
int DaysShown(int week);
// Added to a shown day number to give the day of the cycle: the first week's days for week 1.
int WeekDayOffset(int week);
// The two-byte name of a day of the cycle (the second week of a cycle starts again from Monday);
// blanks for a day outside the names.
std::string DayName(int day);
// The two-byte name of a period (１ to ９ unless renamed); blanks outside 1..periods per day.
std::string PeriodName(int period);

// ---- Entities ----

// Entities of a kind: classes, teachers, rooms, or the student rows that head a student.
int EntityCount(int kind);
// The table row (1-based) of the n-th student (heads only); 0 when there is none.
int StudentHeadRow(int n);
// The code of an entity (for students the n-th student); nullptr outside the table.
const char* EntityCode(int kind, int n);
// Its dictionary name (10 bytes) or abbreviation (5 bytes), CELL_MISSING_TEXT when it has none.
std::string EntityName(int kind, int n, bool abbreviation);
// The class row of the n-th student; 0 when its class is not in the class table.
int StudentClassRow(int n);
// The selection arrays of the all-entity sheets (work areas 5, 6, 7, 14) and of the one-entity
// prints (2, 3, 4, 13); an entry of 1 shows or prints the entity.
std::vector<int>& AllEntitySelection(int kind);
std::vector<int>& OneEntitySelection(int kind);
int AllEntityWorkArea(int kind);
int OneEntityWorkArea(int kind);

// A class cell at (x, y) for the cell painters: its piece and state from the class grid, the line
// height, the surface and the export lines of the environment, the violation reasons under their
// heading.
TimetableCellRec ClassCellRec(const DisplayEnv& env, const DisplayLayoutRec& layout, int classRow, int day, int period,
                              int x, int y);

// ---- Texts ----

// n bytes of Shift-JIS text, blank-padded, cut without splitting a double-byte character.
std::string FitText(std::string_view text, int n);
// A mark centred in n bytes.
std::string CentredText(std::string_view mark, int n);
// The text without its trailing blanks and NUL bytes.
std::string TrimmedText(std::string_view text);
// Draws text (its trailing blanks left out) in a colour on a transparent background.
void DrawSheetText(IDrawContext& dc, int x, int y, std::string_view text, COLORREF colour = RGB(0, 0, 0));
// Writes text into a growable export line at a byte column, padding the line with blanks.
void PutAtColumn(std::string& line, int column, std::string_view text);

// The teacher items of a teacher row ("(" subject-area initial, homeroom class, periods held ")"
// as mcf asks; "" when mcf asks for none), separated by "," or by "/" in CSV output.
std::string TeacherHeaderItems(int teacher, const DisplayLayoutRec& layout, bool csv = false);
// The width of those items in characters.
int TeacherHeaderItemWidth(int mcf);
