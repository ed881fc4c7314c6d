/*
 * Draws or exports a timetable sheet: one shown class, teacher, room or student per row against
 * the slots of a week, or turned with slots down when layout.ty is 2. Both forms take their slots
 * from DrawnColumns and their entities from ShownEntities, and hand each crossing to
 * DrawSheetCell, which picks the painter. The rules are drawn by separate functions that work out
 * the same positions again from the layout, so spacing must be changed in both places.
 * FitGridToWindow sets the mch, xx, yy and sx that the others read. In exports the text gathers in
 * env.output->lines and leaves through env.writer.
 */
#include "models/display/all_sheet.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/cell_contents.h"
#include "models/display/cell_spans.h"
#include "models/display/entity_grid.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kUnusableSchoolPeriod = -11;
constexpr int kLabelColumns = 4;   // the day and period label columns of the vertical form, less 2 ml
// Indexed with period - 1, so it serves periods 1 to 9 only; DrawTableCellText tests that range
// first.
constexpr char kDigits[] = "123456789";

bool PageOutput() { return g_drawing.g_pageOutput == 1; }
bool PrintToolMode() { return g_gridWork.g_printToolMode == 1; }
// Never below 1, because ColumnAt and the rule functions divide by it or take remainders with it.
int Ppd() { return std::max(g_settings.g_periodsPerDay, 1); }

// A slot column of the sheet: its index over the shown days and its day and period.
struct SheetColumn {
    // Counted from the first slot of the week, not from the left edge of the drawing. The rules
    // need it to notice slots that were left out between two drawn ones.
    int index = 0;
    int day = 0;
    int period = 0;
};

// Turns a slot index from 0 into a day and a period from 1. With 6 periods a day, index 8 gives 8
// / 6 + 1 = day 2, plus the day offset of the week, and 8 % 6 + 1 = period 3.
SheetColumn ColumnAt(int week, int index) {
    return {index, index / Ppd() + 1 + WeekDayOffset(week), index % Ppd() + 1};
}

// A period the school does not use is left out of printed sheets when prn bit 0 asks for it.
bool LeftOut(const DisplayLayoutRec& layout, int day, int period) {
    return PageOutput() && (layout.prn & 1) && GetSchoolSlotState(day, period) == kUnusableSchoolPeriod;
}

// The columns drawn: xx of them from sx, within the week, less those left out.
std::vector<SheetColumn> DrawnColumns(const DisplayLayoutRec& layout, int week) {
    // A slot that is left out is not replaced by a later one, so the result may hold fewer than xx
    // columns. Callers place a column by its position in this vector and use its index only to
    // find day and morning ends.
    std::vector<SheetColumn> columns;
    const int slots = SheetSlotCount(week);
    for (int c = 0; c < layout.xx; ++c) {
        const int index = layout.sx + c;
        // Slots run upwards, so the first one past the week ends the search. A negative sx stops
        // at the first step and gives no columns.
        if (index < 0 || index >= slots) break;
        const SheetColumn column = ColumnAt(week, index);
        if (!LeftOut(layout, column.day, column.period)) columns.push_back(column);
    }
    return columns;
}

// Keeps the window of xx slots inside the week by moving its start: with 30 slots and xx 12, sx
// ends between 0 and 18. The outer max keeps the upper bound from falling below 0 when xx exceeds
// the slots, since std::clamp needs ordered bounds. The caller's layout is changed.
void ClampSx(DisplayLayoutRec& layout, int week) {
    const int slots = SheetSlotCount(week);
    layout.sx = std::clamp(layout.sx, 0, std::max(0, slots - std::max(layout.xx, 0)));
}

bool NameAbbreviated(const DisplayLayoutRec& layout, int kind) {
    switch (kind) {
    case SHEET_CLASSES: return layout.flgc == 1;
    case SHEET_TEACHERS: return layout.flgt == 1;
    case SHEET_ROOMS: return layout.flgr == 1;
    default: return layout.flgs == 1;
    }
}

// The entity's group, for the line between two rows: the grade of a class, the subject area of a
// teacher, the class of a student; rooms have none.
std::string GroupOf(int kind, int entity) {
    const auto& d = g_store;
    switch (kind) {
    case SHEET_CLASSES:
        // Entity numbers start at 1 and the arrays at 0. CODE_LEN bytes are copied whatever they
        // hold, so groups compare at full code length. A number beyond the count gives an empty
        // group.
        return entity <= d.g_classCount ? std::string(d.g_classes[std::size_t(entity - 1)].gradeCode, CODE_LEN) : "";
    case SHEET_TEACHERS:
        return entity <= d.g_teacherCount ? std::string(d.g_teachers[std::size_t(entity - 1)].subjectArea, CODE_LEN)
                                          : "";
    case SHEET_STUDENTS: {
        // A student's number is his place among the students, not his place in g_students;
        // StudentHeadRow finds the row, and 0 or less means there is none.
        const int row = StudentHeadRow(entity);
        return row > 0 ? std::string(d.g_students[std::size_t(row - 1)].classCode, CODE_LEN) : "";
    }
    default: return "";
    }
}

void Line(const DisplayEnv& env, int x1, int y1, int x2, int y2, int style) {
    // Without a device context nothing is drawn, so the rule functions can work through their
    // positions without testing for one.
    if (env.dc) DrawStyledLine(*env.dc, x1, y1, x2, y2, kBlack, style);
}

// Stays a float so that callers convert only the finished position. Converting the width first
// would add its rounding error again with each column and let cells and rules drift apart.
float CellWidthPx(const DisplayLayoutRec& layout, float cw) { return (layout.ml + layout.mm) * cw; }

// The header items of a teacher row and their width.
bool ShowsTeacherItems(const DisplayLayoutRec& layout, int kind) {
    return kind == SHEET_TEACHERS && TeacherHeaderItemWidth(layout.mcf) > 0;
}

void WriteExportLines(const DisplayEnv& env, int count) {
    if (!env.TextExport()) return;
    // Empty lines are written too, which keeps the same number of text lines for each row. The
    // lines are cleared even without a writer, so that one row's text cannot run into the next.
    for (int u = 0; u < count; ++u) {
        if (env.writer) env.writer->WriteLine(env.output->lines[std::size_t(u)]);
        env.output->lines[std::size_t(u)].clear();
    }
}

void WriteXml(const DisplayEnv& env, const std::string& line) {
    if (env.writer) env.writer->WriteLine(line);
}

// The cells of one entity at one slot as an XML "<piece>" element.
void WriteXmlPiece(const DisplayEnv& env, const std::string& title, int day, int period) {
    WriteXml(env, "<piece>");
    WriteXml(env, "<title>" + XmlEscaped(TrimmedText(title)) + "</title>");
    WriteXml(env, "<day>" + XmlEscaped(TrimmedText(DayName(day))) + "</day>");
    WriteXml(env, "<period>" + XmlEscaped(TrimmedText(PeriodName(period))) + "</period>");
    // These are the lines the cell painter has just left behind, so the cell must be drawn before
    // this call. Clearing them makes the next piece start empty.
    for (std::string& line : env.output->lines) {
        if (!line.empty()) WriteXml(env, line);
        line.clear();
    }
    WriteXml(env, "</piece>");
}

// One cell of an entity at a slot, drawn (or exported) at (x, y) by the painter of its kind.
void DrawSheetCell(const DisplayEnv& env, DisplayLayoutRec& layout, int x, int y, int entity, int kind,
                   const SheetColumn& column, int subRows, int subRow, int studentRow, int textColumn, bool compare) {
    const int day = column.day, period = column.period;
    // A student has no grid of his own here: the entity passed in is the row of his class, and
    // studentRow tells the painter which student the cell is for.
    if (kind == SHEET_CLASSES || kind == SHEET_STUDENTS) {
        const TimetableCellRec base = ClassCellRec(env, layout, entity, day, period, x, y);
        if (compare) {
            ComparisonCellRec cell;
            // Copies the shared fields of the plain cell into the base part; the fields that
            // belong to the comparison are set below.
            static_cast<TimetableCellRec&>(cell) = base;
            const int index = SlotIndex(entity, day, period);
            const auto& grid = g_grid.g_classGridCompare;
            // Index 0 and indexes past the stored grid count as an empty cell, so a comparison
            // grid smaller than the current one is still read within its bounds.
            cell.comparedPiece = index >= 1 && index < int(grid.size()) ? grid[std::size_t(index)] : 0;
            // Only differing cells are drawn. Equal pieces, or no loaded comparison timetable,
            // leave the place untouched.
            if (g_periods.g_compareLoaded != 1 || cell.comparedPiece == cell.piece) return;
            cell.textColumn = textColumn;
            cell.compareChoice = layout.kno1 == 3 ? 1 : layout.kno1 == 4 ? 2 : 0;
            DrawComparisonCell(cell);
            return;
        }
        TimetableCellRec cell = base;
        cell.textColumn = textColumn;
        cell.studentRow = studentRow;
        // In the print-layout mode a class cell shows its edited text.
        std::array<std::string, 3> edited;
        // The cell keeps a pointer to the edited lines, so their array is declared outside this
        // block and lives until DrawTimetableCell returns. A grid index of 0 or a slot value of 0
        // means there is no edited text, and the cell keeps its usual contents.
        if (PrintToolMode() && kind == SHEET_CLASSES) {
            const std::size_t at = GridCellIndex(g_store.g_printToolSlotCell, entity, day, period);
            if (const int slot = at ? g_store.g_printToolSlotCell[at] : 0; slot != 0) {
                GetEditedCellLines(layout, cell.piece, entity, day, period, slot, edited);
                cell.editedLines = &edited;
            }
        }
        std::string tip;
        // The painter fills the text through this pointer. It is recorded below with the cell's
        // rectangle only if it is not empty; exports skip it, as they have no place on the screen
        // to attach it to.
        if (env.tooltips && !env.Exporting()) cell.tooltip = &tip;
        DrawTimetableCell(cell);
        if (!tip.empty())
            env.tooltips->push_back({{x, y, x + Px(CellWidthPx(layout, env.charW)), y + Px(layout.ksu * env.lineH)}, tip});
        return;
    }
    // Classes and students have returned above, so a kind other than teachers is treated as rooms
    // from here on.
    const int type = kind == SHEET_TEACHERS ? GRID_TYPE_TEACHER : GRID_TYPE_ROOM;
    if (compare) {
        const int current = type == GRID_TYPE_TEACHER ? GetTeacherCellPiece(entity, day, period)
                                                      : GetRoomCellPiece(entity, day, period);
        const auto& grid = type == GRID_TYPE_TEACHER ? g_grid.g_teacherGridCompare : g_grid.g_roomGridCompare;
        const int index = SlotIndex(entity, day, period);
        const int compared = index >= 1 && index < int(grid.size()) ? grid[std::size_t(index)] : 0;
        if (g_periods.g_compareLoaded != 1 || compared == current) return;
        DrawTeacherRoomCellCompared(env, entity, day, period, y, x, type, layout, subRows, subRow, textColumn);
        return;
    }
    // A room takes as many sub-rows as its fullest slot needs, so other slots can run out earlier.
    // With 3 sub-rows and 1 lesson in this slot, sub-rows 1 and 2 stay blank, while sub-row 0 is
    // drawn even for an empty slot.
    if (type == GRID_TYPE_ROOM && subRow > 0 && subRow >= GetRoomCellCount(entity, day, period)) return;
    DrawTeacherRoomCell(env, entity, day, period, y, x, type, layout, subRows, subRow, textColumn);
}

// The name of an entity row as the sheet shows it (cut to mc bytes).
std::string RowName(const DisplayLayoutRec& layout, int kind, int entity, int studentRow) {
    if (kind == SHEET_STUDENTS) {
        const auto& students = g_store.g_students;
        // For students the name comes from studentRow alone, because entity holds the row of the
        // class. The row counts from 1, and one out of range gives a blank name.
        if (studentRow < 1 || studentRow > int(students.size())) return FitText("", layout.mc);
        std::array<char, kCodeNameBytes> name{};
        const bool abbreviation = NameAbbreviated(layout, kind);
        std::string text;
        const char* code = students[std::size_t(studentRow - 1)].code;
        // A negative result means the code was not found, and the text stays empty. Otherwise a
        // fixed 5 bytes of the abbreviation or 10 of the name are taken before the cut to mc.
        if ((abbreviation ? LookupCodeAbbrev(code, name) : LookupCodeName(code, name)) >= 0)
            text = std::string(name.data(), abbreviation ? 5 : 10);
        return FitText(text, layout.mc);
    }
    return FitText(EntityName(kind, entity, NameAbbreviated(layout, kind)), layout.mc);
}

// The shown entities of a sheet with the rows each takes (rooms on printed pages: one per lesson of
// their fullest column, at most ysu; a page holds ysu such rows).
struct SheetRow {
    int entity = 0;      // the entity number (the n-th student for students)
    int subRows = 1;
};

int RoomSubRows(const DisplayLayoutRec& layout, int room, const std::vector<SheetColumn>& columns) {
    int most = 1;
    for (const SheetColumn& c : columns) most = std::max(most, GetRoomCellCount(room, c.day, c.period));
    // The upper limit keeps a room from needing more rows than a page holds; such a room could
    // never be placed. Slots with 1, 3 and 2 lessons give 3 sub-rows, or 2 when ysu is 2.
    return std::clamp(most, 1, std::max(layout.ysu, 1));
}

// Rooms are split only on ordinary printed pages. On screen, in exports and in the print-layout
// mode a room takes one row.
bool SplitsRooms(const DisplayEnv& env, int kind) {
    return PageOutput() && kind == SHEET_ROOMS && !PrintToolMode() && !env.Exporting();
}

// ---- Horizontal ----

int DrawHorizontal(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week,
                   bool compare) {
    const float cw = env.charW, p = env.Pitch();
    // On screen the window is pulled back to stay full. A printed page keeps its start, and
    // DrawnColumns ends it at the last slot of the week.
    if (!PageOutput()) ClampSx(layout, week);
    const std::vector<SheetColumn> columns = DrawnColumns(layout, week);
    // Labels.
    if (env.output) env.output->lines = {};
    {
        // The same start and the same step as in DrawCellsHorizontal, so that the labels stand
        // above their cells. Both must change together.
        float x = left + (2 * layout.ml + layout.mch) * cw;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The first drawn column counts as the start of a day even in mid-day, so a scrolled
            // sheet still names the day at its left edge.
            const bool firstOfDay = c == 0 || columns[c].period == 1;
            const int textColumn = (layout.mm + layout.ml) * int(c) + layout.mch + layout.ml;
            DrawTableCellText(env, layout, top, Px(x), columns[c].day, columns[c].period, LABEL_BLACK, week,
                              textColumn, firstOfDay);
            x += CellWidthPx(layout, cw);
        }
    }
    WriteExportLines(env, 2);
    if (env.output) env.output->lines = {};
    // Rows.
    const std::vector<int> entities = ShownEntities(env, kind, compare && layout.pat < 100);
    // The day and period labels take the first two lines.
    float y = top + 2 * p;
    int r = 0, usedSubRows = 0;
    for (int entity : entities) {
        ++r;
        // sy and yy count positions among the shown entities, not entity numbers, so a hidden
        // entity takes no place in the window.
        if (r <= layout.sy) continue;
        if (r > layout.sy + layout.yy) break;
        int row = entity, studentRow = -1;
        if (kind == SHEET_STUDENTS) {
            // The entity becomes the row of the class, whose grid holds the lessons, and
            // studentRow keeps the student for the name and the cell.
            row = StudentClassRow(entity);
            studentRow = StudentHeadRow(entity);
        }
        if (SplitsRooms(env, kind) && !compare) {
            const int c = RoomSubRows(layout, entity, columns);
            // A room is never broken over two pages. With ysu 10 and 8 rows used, a room of 3 ends
            // this page. DrawAllRoomTableRules applies the same test, so that its lines fit these
            // rows.
            if (usedSubRows + c > std::max(layout.ysu, 1)) break;
            for (int k = 0; k < c; ++k) {
                DrawAllTableCells(env, layout, Px(y), left, row, kind, week, c, k, studentRow, compare);
                y += layout.ksu * p;
            }
            usedSubRows += c;
            continue;
        }
        DrawAllTableCells(env, layout, Px(y), left, row, kind, week, 1, 0, studentRow, compare);
        y += layout.ksu * p;
    }
    // When a row no longer fits, r has already counted it; when the entities run out, r is their
    // number. With sy 0 and yy 10, 25 shown entities give 11, and 8 give 8.
    return r;
}

int DrawCellsHorizontal(const DisplayEnv& env, DisplayLayoutRec& layout, int y, int left, int entity, int kind,
                        int week, int subRows, int subRow, int studentRow, bool compare) {
    const float cw = env.charW, p = env.Pitch();
    // Returns 1 without drawing when the row does not exist, and 0 otherwise. For students
    // studentRow is tested instead of entity, which is then a class row.
    if (kind == SHEET_STUDENTS) {
        if (studentRow < 1 || studentRow > g_store.g_studentCount) return 1;
    } else if (entity < 1 || entity > EntityCount(kind)) {
        return 1;
    }
    const std::string name = RowName(layout, kind, entity, studentRow);
    // In comma-separated text the items are parted by "/", so that they stay one field.
    const bool csv = env.TextExport() && env.output->commaSeparated;
    const std::string items = ShowsTeacherItems(layout, kind) ? TeacherHeaderItems(entity, layout, csv) : "";
    // With one line per row the teacher items follow the name on that line, starting mc characters
    // in. With more lines they go under the name.
    const bool itemsOnLine = layout.ksu == 1;
    if (env.Exporting()) {
        // The name and the items belong to the whole room, so they appear only beside its first
        // sub-row.
        if (env.TextExport() && subRow == 0) {
            PutAtColumn(env.output->lines[0], 0, name);
            if (!items.empty()) PutAtColumn(env.output->lines[itemsOnLine ? 0 : 1], itemsOnLine ? layout.mc : 0, items);
        }
    } else if (env.dc && subRow == 0) {
        if (layout.mch > 0)
            DrawSheetText(*env.dc, left + Px(layout.ml * cw), y, FitText(name, std::min(layout.mc, layout.mch)));
        if (!items.empty()) {
            if (itemsOnLine)
                DrawSheetText(*env.dc, left + Px((layout.mc + layout.ml) * cw), y, items);
            else
                DrawSheetText(*env.dc, left + Px(layout.ml * cw), y + Px(p), items);
        }
    }
    if (!PageOutput()) ClampSx(layout, week);
    const std::vector<SheetColumn> columns = DrawnColumns(layout, week);
    float x = left + (layout.mch + 2 * layout.ml) * cw;
    const int itemShift = itemsOnLine && !items.empty() ? int(items.size()) : 0;
    if (env.XmlExport()) WriteXml(env, "<rowdata>");
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int textColumn = (layout.mm + layout.ml) * int(c) + layout.mch + layout.ml + itemShift;
        // In XML the cell's text is written and cleared straight after it is drawn. In plain text
        // the columns gather in the same lines, each at its textColumn, and are written once after
        // the loop.
        DrawSheetCell(env, layout, Px(x), y, entity, kind, columns[c], subRows, subRow, studentRow, textColumn, compare);
        if (env.XmlExport()) WriteXmlPiece(env, name, columns[c].day, columns[c].period);
        x += CellWidthPx(layout, cw);
    }
    if (env.XmlExport()) WriteXml(env, "</rowdata>");
    // A row gives as many text lines as it has on the sheet, but at least 1 and at most 3.
    WriteExportLines(env, std::clamp(layout.ksu, 1, 3));
    return 0;
}

// The horizontal rules with a row band per shown row (its height in rows of ksu lines) and the
// style of the line under each band but the last.
void HorizontalRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week,
                     const std::vector<int>& bands, const std::vector<int>& separators) {
    // The bands are summed to find the height, and separators must hold at least one style fewer
    // than there are bands. With ksu 2 and bands of 1 and 3 rows, the line between them lies (2 *
    // 1 + 2) = 4 lines down and the bottom (2 * 4 + 2) = 10; the 2 stands for the label lines.
    const float cw = env.charW, p = env.Pitch();
    const int x0 = left + LinePad(layout, cw);
    const float bodyLeft = x0 + (layout.ml + layout.mch) * cw;
    const std::vector<SheetColumn> columns = DrawnColumns(layout, week);
    const int xr = Px(bodyLeft + int(columns.size()) * CellWidthPx(layout, cw));
    const int y0 = top - 2;
    int rows = 0;
    for (int b : bands) rows += b;
    const int yBottom = y0 + Px((layout.ksu * rows + 2) * p);
    Line(env, Px(bodyLeft), y0 + Px(p), xr, y0 + Px(p), layout.kei2);
    Line(env, x0, y0 + Px(2 * p), xr, y0 + Px(2 * p), layout.kei3);
    // Between the rows.
    int used = 0;
    for (std::size_t k = 0; k + 1 < bands.size(); ++k) {
        used += bands[k];
        const int y = y0 + Px((layout.ksu * used + 2) * p);
        Line(env, x0, y, xr, y, separators[k]);
    }
    // Between the columns; a column left out still ends its day or its morning where it stood.
    for (std::size_t k = 1; k < columns.size(); ++k) {
        const int x = Px(bodyLeft + int(k) * CellWidthPx(layout, cw));
        const int previous = columns[k - 1].index, next = columns[k].index;
        bool dayEnd = false, morningEnd = false;
        // Looks at the index of each slot stepped over, not only the next one. With 6 periods and
        // 4 in the morning, going from index 3 to 4 ends the morning. If 4 and 5 are left out,
        // going from 3 to 6 meets both ends, and the day's line is chosen.
        for (int c = previous + 1; c <= next; ++c) {
            if (c % Ppd() == 0) dayEnd = true;
            if (c % Ppd() == g_settings.g_morningPeriods) morningEnd = true;
        }
        // Only the line at a day's end reaches up through the day names; the others start below
        // them, because one name spans all columns of its day.
        if (dayEnd) Line(env, x, y0, x, yBottom, layout.kei9);
        else if (morningEnd) Line(env, x, y0 + Px(p), x, yBottom, layout.kei4);
        else Line(env, x, y0 + Px(p), x, yBottom, layout.kei8);
    }
    Line(env, Px(bodyLeft), y0, Px(bodyLeft), yBottom, layout.kei7);
    // The frame comes last, so it lies over the ends of the inner lines.
    Line(env, x0, y0, xr, y0, layout.kei1);
    Line(env, x0, yBottom, xr, yBottom, layout.kei1);
    Line(env, x0, y0, x0, yBottom, layout.kei1);
    Line(env, xr, y0, xr, yBottom, layout.kei1);
}

// ---- Vertical ----

int VerticalBodyLeft(const DisplayLayoutRec& layout, int left, float cw) {
    return left + LinePad(layout, cw) + Px((2 * layout.ml + kLabelColumns) * cw);
}

void DrawVerticalName(const DisplayEnv& env, const DisplayLayoutRec& layout, int x, int top, const std::string& name,
                      const std::string& items) {
    if (!env.dc) return;
    const float p = env.Pitch();
    // In the level form the name is cut to the cell width as well as to mc, so it does not run
    // into the next column, and the items take the second line. The top-down form below shows no
    // items.
    if (layout.hou == 1) {
        DrawSheetText(*env.dc, x, top, FitText(name, std::min(layout.mc, std::max(layout.mm, 0))));
        if (!items.empty()) DrawSheetText(*env.dc, x, top + Px(p), FitText(items, layout.mm));
        return;
    }
    // Top-down: two bytes (one in one-character cells) a line.
    const int step = layout.mm == 1 ? 1 : 2;
    std::size_t at = 0;
    for (int line = 0; line < layout.mc / 2 && at < name.size(); ++line) {
        int n = step;
        // A lead byte takes its second byte along, so that a two-byte character is not torn apart
        // in a one-character cell.
        if (step == 1 && IsSjisLeadByte(static_cast<unsigned char>(name[at]))) n = 2;
        DrawSheetText(*env.dc, x, top + Px(line * p), name.substr(at, std::size_t(n)));
        at += std::size_t(n);
    }
}

int DrawVertical(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week, bool compare) {
    const float cw = env.charW, p = env.Pitch();
    if (!PageOutput()) ClampSx(layout, week);
    const std::vector<SheetColumn> slots = DrawnColumns(layout, week);
    // Slot labels down the left.
    for (std::size_t r = 0; r < slots.size(); ++r) {
        // Each slot takes ksu lines below the mch header lines. With mch 2 and ksu 3, the slot at
        // position 4 starts 14 lines down.
        const int y = top + Px((layout.mch + int(r) * layout.ksu) * p);
        const bool firstOfDay = r == 0 || slots[r].period == 1;
        DrawTableCellText(env, layout, y, left, slots[r].day, slots[r].period, LABEL_BLACK, week, 0, firstOfDay);
    }
    const std::vector<int> entities = ShownEntities(env, kind, compare && layout.pat < 100);
    // Text starts without the line padding that VerticalBodyLeft adds for the rules, so it is
    // taken off again here.
    const int bodyLeft = VerticalBodyLeft(layout, left, cw) - LinePad(layout, cw);
    // r counts the shown entities from the first one, and k only those drawn. The first entity
    // drawn therefore stands at the left edge whatever sy is.
    int k = 0, r = 0;
    for (int entity : entities) {
        ++r;
        if (r <= layout.sy) continue;
        if (r > layout.sy + layout.yy) break;
        const int x = bodyLeft + Px((layout.ml + k * (layout.ml + layout.mm)) * cw);
        int row = entity, studentRow = -1;
        if (kind == SHEET_STUDENTS) {
            row = StudentClassRow(entity);
            studentRow = StudentHeadRow(entity);
        }
        const std::string name = RowName(layout, kind, row, studentRow);
        const std::string items = ShowsTeacherItems(layout, kind) ? TeacherHeaderItems(entity, layout, false) : "";
        DrawVerticalName(env, layout, x, top, name, items);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const int y = top + Px((layout.mch + int(s) * layout.ksu) * p);
            // Rooms are not split in this form, hence one sub-row. The text column is 0 because
            // WriteAllTableText lays out the text of a sheet with its slots down.
            DrawSheetCell(env, layout, x, y, row, kind, slots[s], 1, 0, studentRow, 0, compare);
        }
        ++k;
    }
    return r;
}

void VerticalRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week, int kind) {
    const float cw = env.charW, p = env.Pitch();
    const int x0 = left + LinePad(layout, cw);
    const int xLabel = x0 + Px((layout.ml + 2) * cw);
    const int bodyLeft = VerticalBodyLeft(layout, left, cw);
    const std::vector<SheetColumn> slots = DrawnColumns(layout, week);
    std::vector<int> entities = ShownEntities(env, kind);
    // Drops the entities scrolled past, so that index 0 is the first column drawn. A start at or
    // beyond the end leaves none, and the column lines then all take the plain style.
    if (entities.size() > std::size_t(std::max(layout.sy, 0)))
        entities.erase(entities.begin(), entities.begin() + std::max(layout.sy, 0));
    else
        entities.clear();
    // A printed grid ends at its last entity, while on screen the ruled columns fill the window
    // even where no entity stands.
    const int columns = PageOutput() ? std::min(layout.yy, int(entities.size())) : layout.yy;
    const int xr = bodyLeft + Px(columns * CellWidthPx(layout, cw));
    const int y0 = top - 2;
    const int yBand = y0 + Px(layout.mch * p);
    const int yBottom = yBand + Px(int(slots.size()) * layout.ksu * p);
    Line(env, x0, yBand, xr, yBand, layout.kei7);
    Line(env, xLabel, yBand, xLabel, yBottom, layout.kei2);
    Line(env, bodyLeft, y0, bodyLeft, yBottom, layout.kei3);
    for (int k = 1; k < columns; ++k) {
        const int x = bodyLeft + Px(k * CellWidthPx(layout, cw));
        // Needs an entity on both sides of the line; past the last one the plain style is used.
        const bool otherGroup = k < int(entities.size()) &&
                                GroupOf(kind, entities[std::size_t(k - 1)]) != GroupOf(kind, entities[std::size_t(k)]);
        Line(env, x, y0, x, yBottom, otherGroup ? layout.kei6 : layout.kei5);
    }
    for (std::size_t r = 1; r < slots.size(); ++r) {
        const int y = yBand + Px(int(r) * layout.ksu * p);
        bool dayEnd = false, morningEnd = false;
        // The same walk over left-out slots as in HorizontalRules. A day's end is ruled across the
        // day names too, the other lines only from the period labels on.
        for (int c = slots[r - 1].index + 1; c <= slots[r].index; ++c) {
            if (c % Ppd() == 0) dayEnd = true;
            if (c % Ppd() == g_settings.g_morningPeriods) morningEnd = true;
        }
        if (dayEnd) Line(env, x0, y, xr, y, layout.kei9);
        else if (morningEnd) Line(env, xLabel, y, xr, y, layout.kei4);
        else Line(env, xLabel, y, xr, y, layout.kei8);
    }
    Line(env, x0, y0, xr, y0, layout.kei1);
    Line(env, x0, yBottom, xr, yBottom, layout.kei1);
    Line(env, x0, y0, x0, yBottom, layout.kei1);
    Line(env, xr, y0, xr, yBottom, layout.kei1);
}
}  // namespace

int SheetSlotCount(int week) { return DaysShown(week) * Ppd(); }

std::vector<int> ShownEntities(const DisplayEnv& env, int kind, bool everyEntity) {
    std::vector<int> shown;
    const int n = EntityCount(kind);
    const std::vector<int>& selection = AllEntitySelection(kind);
    // The list runs in rising entity number. An entity without an entry in the selection counts as
    // not selected. Drawing and rules both index into this list by sy, so their calls must ask for
    // the same entities if the lines are to match the rows.
    for (int e = 1; e <= n; ++e) {
        const bool selected = std::size_t(e - 1) < selection.size() && selection[std::size_t(e - 1)] == 1;
        if (env.allRows || everyEntity || selected) shown.push_back(e);
    }
    return shown;
}

int FitGridToWindow(const DisplayEnv& env, DisplayLayoutRec& layout, int width, int height, int week) {
    const float cw = env.charW, p = env.Pitch();
    // At least 1, like the cell width below, because the space is divided by both.
    const int ksu = std::max(layout.ksu, 1);
    const float cell = cw * std::max(layout.ml + layout.mm, 1);
    // These layouts set days across and periods down, so xx is limited by the days and yy by the
    // periods of a day, and sx counts days instead of slots.
    if (layout.pat % 100 >= 20) {
        const int days = DaysShown(week);
        layout.mch = 4;
        layout.xx = std::clamp(int((width - (layout.ml + 4) * cw) / cell), 0, days);
        layout.yy = std::clamp(int((height - 2 * p) / (p * ksu)), 0, g_settings.g_periodsPerDay);
        if (layout.sx + layout.xx > days) layout.sx = days - layout.xx;
        layout.sx = std::max(layout.sx, 0);
        return 0;
    }
    const int slots = SheetSlotCount(week);
    if (layout.ty != 2) {
        const int w = TeacherHeaderItemWidth(layout.mcf);
        // With one line per row, name and items stand side by side and their widths add up;
        // otherwise they are stacked and the wider one decides. A name of 8 and items of 6 need 14
        // or 8 characters.
        layout.mch = ksu == 1 ? layout.mc + w : std::max(layout.mc, w);
        layout.xx = std::clamp(int((width - (layout.ml + layout.mch) * cw) / cell), 0, slots);
        layout.yy = std::max(0, int((height - p) / (p * ksu)));
    } else {
        // Here mch is a number of lines, not a width: one for a level name and a second for
        // teacher items, or mc / 2 for a top-down name, the most lines DrawVerticalName uses.
        if (layout.hou == 1) layout.mch = layout.mcf == 0 ? 1 : 2;
        else layout.mch = layout.mc / 2;
        // With the slots down, yy still counts entities and xx still counts slots, so the width
        // now gives yy and the height gives xx.
        layout.yy = std::max(0, int((width - (3 * layout.ml + 4) * cw) / cell));
        layout.xx = std::clamp(int((height - p * layout.mch) / (p * ksu)), 0, slots);
    }
    // Moves the start back when a wider window would pass the end of the week: with 36 slots, xx
    // 12 and sx 30, sx becomes 24. The next line keeps it at 0 or above.
    if (layout.sx + layout.xx > slots) layout.sx = slots - layout.xx;
    layout.sx = std::max(layout.sx, 0);
    return 0;
}

int DrawAllTable(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week) {
    if (layout.ty == 2) return DrawVertical(env, layout, top, left, kind, week, false);
    return DrawHorizontal(env, layout, top, left, kind, week, false);
}

// Uses the same layout as DrawAllTable but draws only the cells that differ from the comparison
// timetable. Below pattern 100 it lists all entities, not only the selected ones.
int DrawAllCompareTable(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week) {
    if (layout.ty == 2) return DrawVertical(env, layout, top, left, kind, week, true);
    return DrawHorizontal(env, layout, top, left, kind, week, true);
}

int DrawAllTableCells(const DisplayEnv& env, DisplayLayoutRec& layout, int y, int left, int entity, int kind, int week,
                      int subRows, int subRow, int studentRow, bool compare) {
    return DrawCellsHorizontal(env, layout, y, left, entity, kind, week, subRows, subRow, studentRow, compare);
}

int DrawTableCellText(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int day, int period,
                      int colour, int week, int textColumn, bool firstOfDay) {
    const float cw = env.charW;
    const bool vertical = layout.ty == 2;
    // The period label: the period's name, or its digit in one-character cells.
    std::string periodLabel = PeriodName(period);
    if (layout.mm == 1) periodLabel = period >= 1 && period <= 9 && period <= g_settings.g_periodsPerDay
                                          ? std::string(1, kDigits[period - 1]) : " ";
    // The day name on the first column of a day.
    std::string dayLabel;
    // Takes off the offset that ColumnAt added, so that the day can be held against the number of
    // days shown.
    const int shownDay = day - WeekDayOffset(week);
    const int dayLimit = g_settings.g_timetableMode < TT_MODE_FIXED ? g_settings.g_cycleDays : DaysShown(week);
    if (firstOfDay && shownDay >= 1 && shownDay <= dayLimit) dayLabel = DayName(day);
    int dayX = vertical ? left + Px(layout.ml * cw) : left;
    const int periodX = vertical ? left + Px((2 * layout.ml + 2) * cw) : left;
    const int periodY = vertical ? top : top + Px(env.lineH);
    if (!dayLabel.empty() && !vertical && (PageOutput() || env.Exporting())) {
        // Centres the day name over the day's columns that are not left out, less one character.
        // With 6 of them, ml 1 and mm 4, the name moves 6 * 5 / 2 - 1 = 14 characters to the
        // right.
        int used = 0;
        for (int q = 1; q <= Ppd(); ++q)
            if (!LeftOut(layout, day, q)) ++used;
        dayX += Px(used * (layout.ml + layout.mm) / 2.0f * cw - cw);
    }
    // Exports come before the test for a device context, as they may have none. XML needs no label
    // lines, because WriteXmlPiece names the day and period in each piece.
    if (env.Exporting()) {
        if (!env.TextExport()) return 0;
        PutAtColumn(env.output->lines[1], textColumn, periodLabel);
        if (!dayLabel.empty()) PutAtColumn(env.output->lines[0], textColumn, dayLabel);
        return 0;
    }
    if (!env.dc) return 0;
    const COLORREF ink = colour == 2 ? RGB(255, 0, 0) : colour == 5 ? RGB(0, 0, 255) : colour == 6 ? RGB(255, 255, 0)
                                                                                                    : kBlack;
    DrawSheetText(*env.dc, periodX, periodY, periodLabel, ink);
    if (!dayLabel.empty()) DrawSheetText(*env.dc, dayX, top, dayLabel, ink);
    return 0;
}

int DrawAllTableRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week, int kind) {
    if (layout.ty == 2) {
        VerticalRules(env, layout, top, left, week, kind);
        return 0;
    }
    if (!PageOutput()) ClampSx(layout, week);
    // A kind of 0 takes the kind from the last digit of the pattern, so 12 stands for kind 2.
    const int kindShown = kind == 0 ? layout.pat % 10 : kind;
    const std::vector<int> entities = ShownEntities(env, kindShown);
    // This shortens yy in the caller's layout too, so code that runs later with the same layout
    // sees the smaller number.
    if (PageOutput()) layout.yy = std::min(layout.yy, int(entities.size()));
    std::vector<int> bands(std::size_t(std::max(layout.yy, 0)), 1);
    std::vector<int> separators;
    for (int k = 1; k < layout.yy; ++k) {
        const int a = layout.sy + k, b = layout.sy + k + 1;  // 1-based positions among the shown
        // With b inside the list, a is inside as well, so both entities can be read. For sy 10 and
        // k 1, the line lies between the 11th and 12th shown entities.
        const bool otherGroup = b <= int(entities.size()) &&
                                GroupOf(kindShown, entities[std::size_t(a - 1)]) != GroupOf(kindShown, entities[std::size_t(b - 1)]);
        separators.push_back(otherGroup ? layout.kei6 : layout.kei5);
    }
    HorizontalRules(env, layout, top, left, week, bands, separators);
    return 0;
}

int DrawAllRoomTableRules(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int week) {
    if (layout.ty == 2) {
        VerticalRules(env, layout, top, left, week, SHEET_ROOMS);
        return 0;
    }
    const std::vector<SheetColumn> columns = DrawnColumns(layout, week);
    const std::vector<int> entities = ShownEntities(env, SHEET_ROOMS);
    std::vector<int> bands;
    int used = 0;
    const int limit = PageOutput() ? std::max(layout.ysu, 1) : layout.yy;
    // On printed pages this repeats the choice of rooms made in DrawHorizontal, with the same
    // sub-rows and the same stop, so that each band encloses the rows drawn for its room.
    for (std::size_t k = std::size_t(std::max(layout.sy, 0)); k < entities.size(); ++k) {
        const int c = RoomSubRows(layout, entities[k], columns);
        if (used + c > limit) break;
        bands.push_back(c);
        used += c;
    }
    // Rooms have no groups, so all these lines share one style. The test for empty bands keeps the
    // unsigned size from wrapping round to a huge count.
    std::vector<int> separators(bands.empty() ? 0 : bands.size() - 1, layout.kei5);
    HorizontalRules(env, layout, top, left, week, bands, separators);
    return 0;
}

int DrawPrintToolRulesH(const DisplayEnv& env, DisplayLayoutRec& layout, int kind, int top, int left, int week) {
    // The ordinary grid must come first, as the edited lines are redrawn over it. Students get the
    // grid alone.
    DrawAllTableRules(env, layout, top, left, week, kind);
    if (!env.dc || kind < SHEET_CLASSES || kind > SHEET_ROOMS) return 0;
    // The edited lines inside merged cells: above a slot (between two entities of one piece) and at
    // its left (between two periods of one run).
    const float cw = env.charW, p = env.Pitch();
    const std::vector<SheetColumn> columns = DrawnColumns(layout, week);
    const std::vector<int> entities = ShownEntities(env, kind);
    const float bodyLeft = left + LinePad(layout, cw) + (layout.ml + layout.mch) * cw;
    const int y0 = top - 2;
    for (int r = 0; r < layout.yy; ++r) {
        const std::size_t at = std::size_t(layout.sy + r);
        if (at >= entities.size()) break;
        const int entity = entities[at];
        const int yTop = y0 + Px((layout.ksu * r + 2) * p), yBottom = y0 + Px((layout.ksu * (r + 1) + 2) * p);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int lines = g_store.g_printToolSlotLines[std::size_t(SlotIndex(entity, columns[c].day, columns[c].period))];
            const int xLeft = Px(bodyLeft + int(c) * CellWidthPx(layout, cw));
            const int xRight = Px(bodyLeft + int(c + 1) * CellWidthPx(layout, cw));
            // Two line styles share one number: the low 4 bits hold the left line and the next 4
            // the line above, with 0 for no edited line. 0x23 means style 2 above and style 3 at
            // the left.
            const int above = (lines >> 4) & 0xF, leftLine = lines & 0xF;
            if (above != 0 && r > 0 && at >= 1) {
                const int prev = entities[at - 1];
                // Between two entities the edited line is used only where both have the same cell
                // value; elsewhere the line from the ordinary grid stays.
                const bool samePiece = CellEffectiveValue(kind, entity, columns[c].day, columns[c].period) ==
                                       CellEffectiveValue(kind, prev, columns[c].day, columns[c].period);
                if (samePiece) RedrawRuledLine(*env.dc, &layout, yTop, xLeft, yTop, xRight, above);
            }
            // The first column is passed over, because its left edge is the border of the sheet's
            // body, already ruled by the grid.
            if (leftLine != 0 && c > 0) RedrawRuledLine(*env.dc, &layout, yTop, xLeft, yBottom, xLeft, leftLine);
        }
    }
    return 0;
}

int DrawPrintToolRulesV(const DisplayEnv& env, DisplayLayoutRec& layout, int kind, int top, int left, int week) {
    DrawAllTableRules(env, layout, top, left, week, kind);
    if (!env.dc || kind < SHEET_CLASSES || kind > SHEET_ROOMS) return 0;
    // The edited lines inside merged cells, entities across and periods down: above a slot
    // (between two periods of one run) and at its left (between two entities of one piece).
    const float cw = env.charW, p = env.Pitch();
    const std::vector<SheetColumn> slots = DrawnColumns(layout, week);
    const std::vector<int> entities = ShownEntities(env, kind);
    const int first = std::max(layout.sy, 0);
    // May be negative when sy lies past the last entity; the loop then does not run.
    const int columns = std::min(layout.yy, int(entities.size()) - first);
    const int bodyLeft = VerticalBodyLeft(layout, left, cw);
    const int yBand = top - 2 + Px(layout.mch * p);
    for (int c = 0; c < columns; ++c) {
        const std::size_t at = std::size_t(first + c);
        const int entity = entities[at];
        const int xLeft = bodyLeft + Px(c * CellWidthPx(layout, cw));
        const int xRight = bodyLeft + Px((c + 1) * CellWidthPx(layout, cw));
        for (std::size_t r = 0; r < slots.size(); ++r) {
            const SheetColumn& slot = slots[r];
            const int lines = g_store.g_printToolSlotLines[std::size_t(SlotIndex(entity, slot.day, slot.period))];
            const int yTop = yBand + Px(int(r) * layout.ksu * p), yBottom = yBand + Px(int(r + 1) * layout.ksu * p);
            const int above = (lines >> 4) & 0xF, leftLine = lines & 0xF;
            // The roles are swapped against the horizontal form: the line above now parts two
            // periods of one entity and needs no comparison, while the left line parts two
            // entities and does.
            if (above != 0 && r > 0) RedrawRuledLine(*env.dc, &layout, yTop, xLeft, yTop, xRight, above);
            if (leftLine != 0 && c > 0 && at >= 1) {
                const int prev = entities[at - 1];
                const bool samePiece = CellEffectiveValue(kind, entity, slot.day, slot.period) ==
                                       CellEffectiveValue(kind, prev, slot.day, slot.period);
                if (samePiece) RedrawRuledLine(*env.dc, &layout, yTop, xLeft, yBottom, xLeft, leftLine);
            }
        }
    }
    return 0;
}

int WriteAllTableText(const DisplayEnv& env, DisplayLayoutRec& layout, int top, int left, int kind, int week) {
    (void)top;
    (void)left;
    if (!env.Exporting()) return 0;
    ClampSx(layout, week);
    const std::vector<SheetColumn> slots = DrawnColumns(layout, week);
    // The entities are not cut to sy and yy: the text holds the whole list side by side, while the
    // slots keep to the window from sx.
    const std::vector<int> entities = ShownEntities(env, kind, layout.pat < 100);
    // With ml 1 the day starts at column 1, the period at 4 and the first entity at 7. With mm 8
    // each further entity starts 9 columns on, so the third begins at 25. Names, items and cells
    // all use this sum.
    const int labelWidth = 3 * layout.ml + 4;
    const int step = layout.ml + layout.mm;
    // Header lines: the names (one line, and the teacher items on a second).
    if (env.TextExport()) {
        std::string names, items;
        for (std::size_t k = 0; k < entities.size(); ++k) {
            int row = entities[k], studentRow = -1;
            if (kind == SHEET_STUDENTS) {
                row = StudentClassRow(entities[k]);
                studentRow = StudentHeadRow(entities[k]);
            }
            const int column = labelWidth + int(k) * step;
            // Cut to the cell width as well, so that a long name does not reach into the next
            // entity's column.
            PutAtColumn(names, column, FitText(RowName(layout, kind, row, studentRow), std::min(layout.mc, layout.mm)));
            if (ShowsTeacherItems(layout, kind))
                PutAtColumn(items, column, FitText(TeacherHeaderItems(entities[k], layout, true), layout.mm));
        }
        if (env.writer) {
            env.writer->WriteLine(names);
            if (!items.empty()) env.writer->WriteLine(items);
        }
    }
    int reached = 0;
    for (const SheetColumn& slot : slots) {
        env.output->lines = {};
        if (env.TextExport()) {
            // The first slot written names its day even in mid-day. The loop variable is a
            // reference, so comparing addresses finds that slot.
            if (slot.period == 1 || &slot == &slots.front()) PutAtColumn(env.output->lines[0], layout.ml, DayName(slot.day));
            PutAtColumn(env.output->lines[0], 2 * layout.ml + 2, PeriodName(slot.period));
        }
        if (env.XmlExport()) WriteXml(env, "<rowdata>");
        for (std::size_t k = 0; k < entities.size(); ++k) {
            int row = entities[k], studentRow = -1;
            if (kind == SHEET_STUDENTS) {
                row = StudentClassRow(entities[k]);
                studentRow = StudentHeadRow(entities[k]);
            }
            // The position is 0, 0 because nothing is drawn; in text only the column matters.
            DrawSheetCell(env, layout, 0, 0, row, kind, slot, 1, 0, studentRow, labelWidth + int(k) * step, false);
            if (env.XmlExport()) WriteXmlPiece(env, RowName(layout, kind, row, studentRow), slot.day, slot.period);
            reached = int(k) + 1;
        }
        if (env.XmlExport()) WriteXml(env, "</rowdata>");
        WriteExportLines(env, std::clamp(layout.ksu, 1, 3));
    }
    // The number of entities written beside each slot, or 0 when there was no slot to write.
    return reached;
}
