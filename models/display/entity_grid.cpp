/*
 * Draws the week grid of one class, student, teacher or room, or writes its cells into the export
 * lines. Headers, lines and cells are separate passes that work out matching positions from the
 * layout, so a change to one formula must be carried into the others. The cell passes turn the
 * shown columns and rows into a day of the cycle and a period and hand the slot to a painter. For
 * teachers and rooms, FormatSlotTexts finds the pieces and fills three fixed-width texts, the
 * layout assigns these to lines, and OutputCellLines draws or exports them. The compared variants
 * take their pieces from a second set of grids.
 */
#include "models/display/entity_grid.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/master/teachers.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"
#include "models/display/cell_spans.h"

namespace {
// The size of the text buffers passed around here. They are blank-padded to this length and carry
// no terminating NUL, so they must be read with an explicit length.
constexpr int kText = CELL_TEXT_BYTES;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kHighlightBlue = 1;
// Monday first, indexed from 0, for cells one character wide, where a two-byte day name does not
// fit.
constexpr char kDayLetters[] = "MTWTFSS";
constexpr int kPeriodColumn = 4;  // characters of the period names' column

// Items of the cell lines.
constexpr int kItemSubject = 1, kItemClass = 2, kItemTeacher = 3, kItemRoom = 4;

// The marks and labels are spelled as Shift-JIS bytes because the drawn and exported texts are in
// that encoding. A second byte that falls in the ASCII range appears as its character, here 7E as
// a tilde.
constexpr char kForbiddenMark[] = "\x81~";    // ×
constexpr char kForbiddenLetter[] = "X";
constexpr char kDownArrow[] = "\x81\xAB";     // ↓
// Marks of a one-character cell that holds a piece: an ordinary slot, an undesirable one and a
// forbidden one.
constexpr char kMarkPiece[] = "o";
constexpr char kMarkUndesirable[] = "+";
constexpr char kMarkForbidden[] = "?";

// The labels after the first begin with a line break, so TooltipBlock can append them one after
// another without adding separators.
constexpr char kLabelSubject[] = "\x89\xC8\x96\xDA\x96\xBC\t\x81\x46";            // 科目名\t：
constexpr char kLabelRoom[] = "\r\n\x8B\xB3\x8E\xBA\x96\xBC\t\x81\x46";           // \r\n教室名\t：
constexpr char kLabelTeacher[] = "\r\n\x90\xE6\x90\xB6\x96\xBC\t\x81\x46";        // \r\n先生名\t：
constexpr char kLabelClass[] = "\r\n\x83N\x83\x89\x83X\x96\xBC\t\x81\x46";        // \r\nクラス名\t：
constexpr char kLabelPieceInfo[] = "\r\n\x83R\x83}\x8F\xEE\x95\xF1\x81\x46";      // \r\nコマ情報：
constexpr char kBlockSeparator[] = "\r\n\r\n";
constexpr char kNoRoomPrefix[] = "R9999";
constexpr char kNoRoomPrefix2[] = "R9998";

// Cells keep their lines in arrays of three, so a ksu outside 1 to 3 must not get through as a
// count.
int LineCount(const DisplayLayoutRec& layout) { return std::clamp(layout.ksu, 1, 3); }
// The upper limit keeps a line within the kText bytes that the text buffers hold.
int CellWidth(const DisplayLayoutRec& layout) { return std::clamp(layout.mm, 0, kText); }
int LineItem(const DisplayLayoutRec& layout, int u) { return u == 0 ? layout.kno1 : u == 1 ? layout.kno2 : layout.kno3; }
// The item of the middle line, where a cell shows a single mark.
int MiddleItem(const DisplayLayoutRec& layout) { return LineItem(layout, LineCount(layout) / 2); }

bool PrintToolMode() { return g_gridWork.g_printToolMode == 1; }
bool PageOutput() { return g_drawing.g_pageOutput == 1; }
bool Abbreviated(int form) { return form == 1; }
// The last decimal digit of flgl asks for short names: 21 does, 12 does not. A cell one character
// wide takes them whatever flgl says.
bool SlotNamesShort(const DisplayLayoutRec& layout) { return layout.flgl % 10 == 1 || layout.mm == 1; }

void Blank(char* text) { std::memset(text, ' ', kText); }
// FitText pads or cuts to kText bytes first, so the copy fills the whole buffer and leaves nothing
// of an earlier text behind.
void Put(char* text, std::string_view bytes) { std::memcpy(text, FitText(bytes, kText).data(), kText); }

// The text of an item among the three texts of a teacher or room cell.
char* ItemText(int item, char* subject, char* classText, char* third) {
    // The teacher and room items share the third text, since a cell of either kind shows just the
    // other one. An unknown item, 0 included, gives null; callers must test for it and leave the
    // line blank.
    switch (item) {
    case kItemSubject: return subject;
    case kItemClass: return classText;
    case kItemTeacher: case kItemRoom: return third;
    default: return nullptr;
    }
}

// In this and the next three helpers a type other than GRID_TYPE_TEACHER is read as a room.
int EntityCountOf(int type) { return type == GRID_TYPE_TEACHER ? g_store.g_teacherCount : g_store.g_roomCount; }
int SlotState(int type, int entity, int day, int period) {
    return type == GRID_TYPE_TEACHER ? GetTeacherCellState(entity, day, period) : GetRoomCellState(entity, day, period);
}
int SlotPiece(int type, int entity, int day, int period) {
    return type == GRID_TYPE_TEACHER ? GetTeacherCellPiece(entity, day, period) : GetRoomCellPiece(entity, day, period);
}
int SlotCount(int type, int entity, int day, int period) {
    return type == GRID_TYPE_TEACHER ? GetTeacherCellCount(entity, day, period) : GetRoomCellCount(entity, day, period);
}
// A type that is neither teacher nor room selects the class grid; DrawClassGridDiffCells passes 0
// for it. Grid index 0 and anything beyond the end give 0, no piece.
int ComparedPiece(int type, int entity, int day, int period) {
    const auto& grid = type == GRID_TYPE_TEACHER ? g_grid.g_teacherGridCompare
                     : type == GRID_TYPE_ROOM    ? g_grid.g_roomGridCompare
                                                 : g_grid.g_classGridCompare;
    const int index = SlotIndex(entity, day, period);
    return index >= 1 && index < int(grid.size()) ? grid[std::size_t(index)] : 0;
}
// A forbidden slot is one of three consecutive values, CELL_FORBIDDEN and the two below it.
bool IsForbidden(int state) { return state <= CELL_FORBIDDEN && state >= CELL_FORBIDDEN - 2; }

// The special slots whose name a teacher's cell shows, with the homeroom class.
int TeacherSlotName(int state, bool comparedOnly) {
    // A family is three consecutive states counted downwards: family, family - 1 and family - 2.
    // The number returned is an index into both lists of special slot names, and -1 means that no
    // name replaces the cell's pieces.
    auto in = [state](int family) { return state <= family && state > family - 3; };
    if (in(SLOT_HR)) return 0;
    if (in(SLOT_MORAL)) return 2;
    // For the compared timetable the search ends here, so the two families below are treated like
    // slots without a name.
    if (comparedOnly) return -1;
    if (in(SLOT_INTEGRATED)) return 4;
    if (in(SLOT_DISCRETIONARY)) return 6;
    return -1;
}

// The result has a fixed width, 5 or 10 bytes with any padding, and is empty when the dictionary
// has no entry. Callers can thus tell a missing name from a blank one.
std::string CodeName(const char* code, bool abbreviation) {
    std::array<char, 24> buffer{};
    if (abbreviation) return LookupCodeAbbrev(code, buffer) < 0 ? std::string() : std::string(buffer.data(), 5);
    return LookupCodeName(code, buffer) < 0 ? std::string() : std::string(buffer.data(), 10);
}

std::string KindName(int piece) {
    if (piece < 1 || piece > g_store.g_pieceCount) return {};
    const int kind = g_store.g_pieces[std::size_t(piece - 1)].kind;
    const auto& names = g_texts.g_lessonKindLongNames;
    // Kinds 1 to 8 have a name each, while kinds above PIECE_KIND_PAIR_BASE share name 9. Anything
    // else, like a piece number outside the table, gives an empty name.
    if (kind >= 1 && kind <= 8) return names[std::size_t(kind)];
    if (kind > PIECE_KIND_PAIR_BASE) return names[9];
    return {};
}

// Pieces placed at the slot whose staff rows name the entity, found through a class grid.
std::vector<int> CollectSlotPieces(const ZeroedVector<int>& classGrid, int type, int entity, int day, int period) {
    std::vector<int> pieces;
    // A lesson of several classes stands in the grid of each of them, so a piece already in the
    // list is skipped. The order is that of the first class holding the piece, and the search ends
    // once kSlotPieceListSize pieces are found.
    for (int c = 1; c <= g_store.g_classCount && int(pieces.size()) < kSlotPieceListSize; ++c) {
        const int index = SlotIndex(c, day, period);
        if (index < 1 || index >= int(classGrid.size())) continue;
        const int piece = classGrid[std::size_t(index)];
        if (piece < 1 || std::find(pieces.begin(), pieces.end(), piece) != pieces.end()) continue;
        // Staff rows count from 1, and a negative answer marks the end of the piece's rows.
        for (int n = 1;; ++n) {
            int row = 0;
            const int r = type == GRID_TYPE_TEACHER ? GetPieceTeacher(n, piece, row) : GetPieceRoom(n, piece, row);
            if (r < 0) break;
            if (row == entity) {
                pieces.push_back(piece);
                break;
            }
            // Bounds the walk in case the rows keep answering 0 and never report an end.
            if (r == 0 && n > 999) break;
        }
    }
    return pieces;
}

// The worst colour category of the pieces at the slot: red over orange over blue.
int WorstCategory(const std::vector<int>& pieces, int day, int period) {
    auto rank = [](int category) {
        switch (category) {
        case CELL_CATEGORY_ABSOLUTE: return 3;
        case CELL_CATEGORY_CONSIDERED: return 2;
        case CELL_CATEGORY_CLEAN: return 1;
        default: return 0;
        }
    };
    // An empty list, or one whose categories all rank 0, keeps the fixed category.
    // DrawTeacherRoomCell relies on this for slots without pieces.
    int worst = CELL_CATEGORY_FIXED;
    for (int piece : pieces) {
        const int category = CellColourCategory(GetPieceCellState(piece, day, period));
        if (rank(category) > rank(worst)) worst = category;
    }
    return worst;
}

// An item without a tag of its own still gets a matching pair of null tags, which keeps the export
// well formed. Cases added here must be added to CloseTag too.
const char* OpenTag(int item) {
    switch (item) {
    case kItemSubject: return "<subject>";
    case kItemClass: return "<class>";
    case kItemTeacher: return "<teacher>";
    case kItemRoom: return "<room>";
    default: return "<null>";
    }
}
const char* CloseTag(int item) {
    switch (item) {
    case kItemSubject: return "</subject>";
    case kItemClass: return "</class>";
    case kItemTeacher: return "</teacher>";
    case kItemRoom: return "</room>";
    default: return "</null>";
    }
}

// The lines of a teacher or room cell: drawn at (x, y), y + lineH ..., or into the export lines.
void OutputCellLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int x, int y, int textColumn,
                     const std::array<std::string, 3>& lines, int count, COLORREF colour, bool leadIn = true) {
    // While exporting, nothing is drawn even if a surface is set. XML appends its elements one
    // after another, so the order of the calls is the order in the line, while text output goes to
    // a fixed byte column.
    if (env.Exporting()) {
        CellTextOutput& out = *env.output;
        for (int u = 0; u < count; ++u) {
            std::string& line = out.lines[std::size_t(u)];
            const int item = LineItem(layout, u);
            if (out.kind == CELL_EXPORT_XML) {
                line += std::string(OpenTag(item)) + XmlEscaped(TrimmedText(lines[std::size_t(u)])) + CloseTag(item);
                continue;
            }
            // The comma stands in front of the cell and moves its text one byte to the right. It
            // is left out when the layout has no separator column (ml 0) or the caller turns
            // leadIn off.
            const std::string field =
                (leadIn && out.commaSeparated && layout.ml != 0 ? "," : "") + lines[std::size_t(u)];
            PutAtColumn(line, textColumn, field);
        }
        return;
    }
    if (!env.dc) return;
    // Lines inside a cell step by the line height, not by the row pitch. With lineH 16 on the
    // screen, three lines start at 0, 16 and 32, and the next period follows 51 pixels below the
    // first.
    for (int u = 0; u < count; ++u)
        DrawSheetText(*env.dc, x, y + Px(u * env.lineH), lines[std::size_t(u)], colour);
}

// The other party depends on the sheet: a teacher's tooltip names the room, a room's tooltip the
// teacher. A piece of 0, as for a named special slot or a meeting, leaves the kind empty and must
// skip the reasons, since there is no record at index -1.
std::string TooltipBlock(int type, const CellTooltipParts& parts, int piece, int day, int period) {
    std::string block = kLabelSubject + parts.subject;
    if (type == GRID_TYPE_TEACHER) block += kLabelRoom + parts.room;
    else block += kLabelTeacher + parts.teacher;
    block += kLabelClass + parts.classText + kLabelPieceInfo + KindName(piece);
    if (piece > 0) {
        const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
        BuildViolationReasons(REASONS_UNDER_HEADING, piece, p.classIndex, day, period, block);
    }
    return block;
}

bool WantsTooltip(const DisplayEnv& env, const DisplayLayoutRec& layout) {
    if (!env.tooltips || env.Exporting() || PageOutput() || PrintToolMode()) return false;
    // These patterns are 10 or 20 plus the kind of teachers (2) or rooms (3), as LoadDisplayLayout
    // sets them for the screens.
    const int pattern = layout.pat;
    return pattern == 12 || pattern == 13 || pattern == 22 || pattern == 23;
}

DrawRect CellRect(const DisplayEnv& env, const DisplayLayoutRec& layout, int x, int y) {
    // The rectangle takes in the separator width ml beside the text, so the strips between
    // neighbouring columns belong to a cell too.
    return {x, y, x + Px((layout.mm + layout.ml) * env.charW), y + Px(LineCount(layout) * env.lineH)};
}

// Day of the cycle of shown day column j (1-based).
int ShownDay(const DisplayLayoutRec& layout, int week, int j) { return (week == 1 ? j + g_settings.g_week1Days : j) + layout.sx; }

// Counts the columns that hold a day after scrolling: 5 days with sx 2 and xx 6 leave 3. An offset
// past the last day gives 0 rather than a negative count.
int ShownDays(const DisplayLayoutRec& layout, int week) {
    return std::max(0, std::min(layout.xx, DaysShown(week) - layout.sx));
}
int ShownPeriods(const DisplayLayoutRec& layout) {
    return std::max(0, std::min(layout.yy, g_settings.g_periodsPerDay - layout.sy));
}

int CellX(const DisplayEnv& env, const DisplayLayoutRec& layout, int left, int j) {
    // The period column has a separator width on either side, hence 2 * ml. With ml 2, mm 8 and
    // charW 8 the first cell starts at 8 characters, 64 pixels, and the second at 18, 144 pixels.
    // The length is truncated once, as a whole, so fractions do not add up from column to column.
    return left + Px(((j - 1) * (layout.mm + layout.ml) + 2 * layout.ml + kPeriodColumn) * env.charW);
}
int CellY(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int i) {
    // The heading takes the first row, hence the + 1. With ksu 3 and a pitch of 17 the periods
    // start 17, 68 and 119 pixels below top.
    return top + Px(env.Pitch() * ((i - 1) * layout.ksu + 1));
}

void Line(const DisplayEnv& env, int x1, int y1, int x2, int y2, int style) {
    if (env.dc) DrawStyledLine(*env.dc, x1, y1, x2, y2, kBlack, style);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Headers and lines

namespace {
// The day and period names of a grid whose period i is rows[i] rows high, then its lines.
void DrawGridHeaders(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int week,
                     const std::vector<int>& rows) {
    if (!env.dc) return;
    const float cw = env.charW, rh = env.Pitch();
    const int ml = layout.ml, mm = layout.mm;
    for (int i = 0; i < layout.xx; ++i) {
        const int d = i + layout.sx;
        // Columns beyond the last day stay without a name; DrawGridLines still rules them.
        if (d >= DaysShown(week)) continue;
        if (mm == 1) {
            if (d < 7) DrawSheetText(*env.dc, left + Px((i * (ml + 1) + 2 * ml + kPeriodColumn) * cw), top,
                                     std::string(1, kDayLetters[d]));
            continue;
        }
        // (mm - 2) / 2 centres the two-byte name over the cell: with mm 8 it starts 3 characters
        // in. The week offset goes into the name, not into the column, so the second week starts
        // at the left edge too.
        DrawSheetText(*env.dc, left + Px((i * (mm + ml) + (mm - 2) / 2 + 2 * ml + kPeriodColumn) * cw), top,
                      DayName(d + 1 + WeekDayOffset(week)));
    }
    int used = 0;
    for (int e = 0; e < layout.yy; ++e) {
        // With several lines to a cell the period name stands beside the second one, otherwise
        // beside the single line. Here used counts the rows of the periods above, so a period that
        // is several rows high pushes the later names down.
        const int y = layout.ksu == 1 ? top + Px(rh * (used + 1)) : top + Px(rh * (used * layout.ksu + 2));
        DrawSheetText(*env.dc, left + Px((ml + 1) * cw), y, PeriodName(layout.sy + e + 1));
        used += rows[std::size_t(e)];
    }
}

// The frame and separators of a grid whose period i is rows[i] rows high.
void DrawGridLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left,
                   const std::vector<int>& rows) {
    const float cw = env.charW, rh = env.Pitch();
    const int ml = layout.ml, mm = layout.mm;
    int total = 0;
    // The grid's height follows from the sum of the rows, so rows must hold an entry for each of
    // the yy periods; the loop below indexes it that way.
    for (int n : rows) total += n;
    const int x0 = left + LinePad(layout, cw);
    const int x1 = x0 + Px(((ml + mm) * layout.xx + ml + kPeriodColumn) * cw);
    const int y1 = top + Px(rh * (layout.ksu * total + 1));
    Line(env, x0, top + Px(rh), x1, top + Px(rh), layout.kei2);
    int used = 0;
    for (int i = 1; i < layout.yy; ++i) {
        used += rows[std::size_t(i - 1)];
        const int y = top + Px(rh * (used * layout.ksu + 1));
        // i + sy is the period above the line. With 4 morning periods and no scrolling, the line
        // under the fourth row takes kei4, the others kei8.
        Line(env, x0, y, x1, y, i + layout.sy == g_settings.g_morningPeriods ? layout.kei4 : layout.kei8);
    }
    // Divides the period names from the days. Like the day separators it starts at top, so it runs
    // through the heading as well.
    const int xp = x0 + Px((ml + kPeriodColumn) * cw);
    Line(env, xp, top, xp, y1, layout.kei3);
    for (int j = 1; j < layout.xx; ++j) {
        const int x = x0 + Px((ml + kPeriodColumn) * cw + j * (ml + mm) * cw);
        Line(env, x, top, x, y1, layout.kei9);
    }
    // The frame comes last, so it lies over the ends of the inner lines that touch it.
    Line(env, x0, top, x1, top, layout.kei1);
    Line(env, x0, y1, x1, y1, layout.kei1);
    Line(env, x0, top, x0, y1, layout.kei1);
    Line(env, x1, top, x1, y1, layout.kei1);
}

std::vector<int> OneRowEach(const DisplayLayoutRec& layout) { return std::vector<int>(std::size_t(std::max(layout.yy, 0)), 1); }
}  // namespace

// The lines start 2 pixels above the texts, which keeps the names clear of the rules. A caller
// gets both from this one call.
int DrawEntityGridHeaders(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int week) {
    DrawGridHeaders(env, layout, top, left, week, OneRowEach(layout));
    DrawEntityGridLines(env, layout, top - 2, left);
    return 0;
}

int DrawEntityGridLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left) {
    DrawGridLines(env, layout, top, left, OneRowEach(layout));
    return 0;
}

std::vector<int> RoomPeriodRows(const DisplayLayoutRec& layout, int room, int week) {
    std::vector<int> rows;
    for (int i = 1; i <= layout.yy; ++i) {
        // A period is as high as its fullest shown day and at least one row: counts of 0, 2, 1, 3
        // and 0 give 3 rows. The counts depend on the week and the scroll offset, so headers,
        // lines and cells must be given the same layout and week to line up.
        int n = 1;
        for (int j = 1; j <= ShownDays(layout, week); ++j)
            n = std::max(n, GetRoomCellCount(room, ShownDay(layout, week, j), i + layout.sy));
        rows.push_back(n);
    }
    return rows;
}

int DrawRoomGridHeaders(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int room, int week) {
    DrawGridHeaders(env, layout, top, left, week, RoomPeriodRows(layout, room, week));
    DrawRoomGridLines(env, layout, top - 2, left, room, week);
    return 0;
}

int DrawRoomGridLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int top, int left, int room, int week) {
    DrawGridLines(env, layout, top, left, RoomPeriodRows(layout, room, week));
    return 0;
}

// The plain lines must be there first, because DrawEditedCellLines goes over parts of them again.
int DrawPrintToolLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int entity, int top, int left, int week) {
    DrawEntityGridLines(env, layout, top, left);
    return DrawEditedCellLines(env, layout, entity, top, left, week);
}

int DrawEditedCellLines(const DisplayEnv& env, const DisplayLayoutRec& layout, int entity, int top, int left, int week) {
    if (!env.dc) return 0;
    // The line under a period inside an edited merged cell takes the cell's edited style: 1 none
    // (the cells read as one), 2 and above a line of style code - 1.
    const float cw = env.charW, rh = env.Pitch();
    // The left edge and the heights below repeat the formulas of DrawGridLines for one row per
    // period, so that a redrawn piece falls exactly on the line already there.
    const int x0 = left + LinePad(layout, cw) + Px((layout.ml + kPeriodColumn) * cw);
    for (int i = 1; i < layout.yy; ++i) {
        const int y = top + Px(rh * (i * layout.ksu + 1));
        for (int j = 1; j <= ShownDays(layout, week); ++j) {
            // The style is kept with the slot below the line, hence the + 1: line i lies between
            // period i + sy and the one after it. Taking week modulo 2 makes both weeks together
            // count like the first, without a day offset.
            const int slot = SlotIndex(entity, ShownDay(layout, week % 2, j), i + layout.sy + 1);
            // The style sits in bits 4 to 7 of the entry: 0x35 gives 3, a line of style 2. A 0
            // leaves the ruled line as it was drawn.
            const int code = (g_store.g_printToolSlotLines[std::size_t(slot)] >> 4) & 0xF;
            if (code == 0) continue;
            const int xa = x0 + Px((j - 1) * (layout.ml + layout.mm) * cw);
            const int xb = x0 + Px(j * (layout.ml + layout.mm) * cw);
            RedrawRuledLine(*env.dc, &layout, y, xa, y, xb, code);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Cells

int DrawClassGridCells(const DisplayEnv& env, int classRow, int top, int left, const DisplayLayoutRec& layout, int week,
                       int studentRow) {
    for (int i = 1; i <= ShownPeriods(layout); ++i) {
        if (env.output) env.output->lines = {};
        for (int j = 1; j <= ShownDays(layout, week); ++j) {
            const int day = ShownDay(layout, week, j), period = i + layout.sy;
            TimetableCellRec cell = ClassCellRec(env, layout, classRow, day, period, CellX(env, layout, left, j),
                                                 CellY(env, layout, top, i));
            cell.studentRow = studentRow;
            // The cell keeps a pointer to this array, so the array has to live until
            // DrawTimetableCell has returned.
            std::array<std::string, 3> edited;
            if (PrintToolMode()) {
                // A slot entry of 0 means the cell was not edited, and its contents then come from
                // the piece as usual.
                const int slot = g_store.g_printToolSlotCell[std::size_t(SlotIndex(classRow, day, period))];
                if (slot != 0) {
                    GetEditedCellLines(layout, cell.piece, classRow, day, period, slot, edited);
                    cell.editedLines = &edited;
                }
            }
            std::string tip;
            if (env.tooltips && !env.Exporting()) cell.tooltip = &tip;
            DrawTimetableCell(cell);
            // A text can be here only if the cell was given a place to put it, which required a
            // tooltip list; the pointer therefore needs no second test.
            if (!tip.empty()) env.tooltips->push_back({CellRect(env, layout, cell.x, cell.y), tip});
        }
    }
    return 0;
}

int DrawClassGridDiffCells(const DisplayEnv& env, int classRow, int top, int left, const DisplayLayoutRec& layout,
                           int week) {
    // Without a loaded comparison the compared grid has nothing to set against the current one, so
    // no cell is drawn.
    if (g_periods.g_compareLoaded != 1) return 0;
    for (int i = 1; i <= ShownPeriods(layout); ++i)
        for (int j = 1; j <= ShownDays(layout, week); ++j) {
            const int day = ShownDay(layout, week, j), period = i + layout.sy;
            ComparisonCellRec cell;
            // Fills the part that a comparison cell shares with an ordinary one and leaves its
            // additional fields as they were initialised.
            static_cast<TimetableCellRec&>(cell) =
                ClassCellRec(env, layout, classRow, day, period, CellX(env, layout, left, j), CellY(env, layout, top, i));
            cell.comparedPiece = ComparedPiece(0, classRow, day, period);
            // Equal pieces are passed over, so this pass touches just the cells that changed.
            if (cell.piece == cell.comparedPiece) continue;
            // The item on the first line decides what is compared: 1 for the teacher, 2 for the
            // room, 0 for anything else.
            cell.compareChoice = layout.kno1 == kItemTeacher ? 1 : layout.kno1 == kItemRoom ? 2 : 0;
            DrawComparisonCell(cell);
        }
    return 0;
}

int DrawTeacherRoomGridCells(const DisplayEnv& env, int entity, int top, int left, int type,
                             const DisplayLayoutRec& layout, int week) {
    // On a page a room's period may take several rows, one for each piece in the slot. On the
    // screen, in an export without page output and in the print tool a period has one cell of
    // fixed height.
    const bool roomLines = type == GRID_TYPE_ROOM && PageOutput() && !PrintToolMode();
    const std::vector<int> rows = roomLines ? RoomPeriodRows(layout, entity, week) : std::vector<int>{};
    const float rh = env.Pitch();
    for (int j = 1; j <= ShownDays(layout, week); ++j) {
        const int day = ShownDay(layout, week, j);
        const int x = CellX(env, layout, left, j);
        int used = 0;
        for (int i = 1; i <= ShownPeriods(layout); ++i) {
            const int period = i + layout.sy;
            if (!roomLines) {
                DrawTeacherRoomCell(env, entity, day, period, CellY(env, layout, top, i), x, type, layout);
                continue;
            }
            const int n = rows[std::size_t(i - 1)];
            // An empty slot still counts as one row, so its cell is drawn as well. If the period
            // is 3 rows high and this day holds 2 pieces, they take the first two rows.
            const int own = std::max(1, GetRoomCellCount(entity, day, period));
            for (int k = 0; k < own && k < n; ++k)
                DrawTeacherRoomCell(env, entity, day, period, top + Px(rh * ((used + k) * layout.ksu + 1)), x, type,
                                    layout, n, k);
            // Moves on by the height of the whole period, not by this day's own count; otherwise
            // the later cells of the column would leave their ruled rows.
            used += n;
        }
    }
    return 0;
}

int DrawTeacherRoomGridDiffCells(const DisplayEnv& env, int entity, int top, int left, int type,
                                 const DisplayLayoutRec& layout, int week) {
    if (g_periods.g_compareLoaded != 1) return 0;
    for (int j = 1; j <= ShownDays(layout, week); ++j) {
        const int day = ShownDay(layout, week, j);
        for (int i = 1; i <= ShownPeriods(layout); ++i) {
            const int period = i + layout.sy;
            // Compares piece numbers, so a piece whose teachers or rooms are the same but whose
            // number differs is drawn as a change.
            if (SlotPiece(type, entity, day, period) == ComparedPiece(type, entity, day, period)) continue;
            DrawTeacherRoomCellCompared(env, entity, day, period, CellY(env, layout, top, i),
                                        CellX(env, layout, left, j), type, layout);
        }
    }
    return 0;
}

int DrawTeacherRoomCell(const DisplayEnv& env, int entity, int day, int period, int y, int x, int type,
                        const DisplayLayoutRec& layout, int lines, int lineIndex, int textColumn) {
    // The sign of the period carries a flag: -3 is period 3 as the continuation of a merged cell.
    // It has to be read before the sign is dropped, since the tables below are indexed by the
    // plain period.
    const bool continuation = period < 0;
    period = std::abs(period);
    // Must come before the lookups, which use the entity as an index.
    if (entity < 1 || entity > EntityCountOf(type)) return -1;
    const int count = LineCount(layout), width = CellWidth(layout);
    std::array<std::string, 3> out;
    // Lines that receive no text stay blank at full width, so an export still fills the cell's
    // columns.
    for (auto& line : out) line.assign(std::size_t(width), ' ');

    if (PrintToolMode()) {
        const int slot = g_store.g_printToolSlotCell[std::size_t(SlotIndex(entity, day, period))];
        if (slot != 0) {
            // Edited texts replace the generated ones altogether, so such a cell gets neither a
            // category colour nor a tooltip.
            GetEditedCellLines(layout, SlotPiece(type, entity, day, period), entity, day, period, slot, out);
            // A continuation line of a merged cell runs on without the separator before it.
            OutputCellLines(env, layout, x, y, textColumn, out, count, kBlack, !continuation);
            return 0;
        }
    }
    const bool roomLine = type == GRID_TYPE_ROOM && PageOutput() && !env.Exporting() && !PrintToolMode() &&
                          (layout.pat == 113 || layout.pat == 123);
    const bool tooltip = WantsTooltip(env, layout);
    char subject[kText], classText[kText], third[kText];
    std::vector<CellTooltipParts> parts;
    std::vector<int> pieces;
    // A line index of -1 asks for the whole cell. Otherwise one piece of the slot is formatted, as
    // on the room pages with a row for each piece.
    FormatTeacherRoomCellText(entity, day, period, layout, type, subject, classText, third, roomLine ? lineIndex : -1,
                              0, tooltip ? &parts : nullptr, &pieces);
    (void)lines;
    const int state = SlotState(type, entity, day, period);
    for (int u = 0; u < count; ++u) {
        // A room slot in state -11 shows its first line alone; the others keep their blanks.
        if (type == GRID_TYPE_ROOM && state == -11 && u > 0) continue;
        const char* text = ItemText(LineItem(layout, u), subject, classText, third);
        if (text) out[std::size_t(u)] = FitText(std::string_view(text, kText), width);
    }
    OutputCellLines(env, layout, x, y, textColumn, out, count, CellTextColour(WorstCategory(pieces, day, period)));

    if (tooltip && !parts.empty()) {
        std::string tip;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (k > 0) tip += kBlockSeparator;
            // Texts and pieces are pushed in the same order, so index k pairs them. A special slot
            // or a meeting adds texts but no piece, and 0 stands in for the absent number.
            tip += TooltipBlock(type, parts[k], k < pieces.size() ? pieces[k] : 0, day, period);
        }
        env.tooltips->push_back({CellRect(env, layout, x, y), tip});
    }
    return 0;
}

int DrawTeacherRoomCellCompared(const DisplayEnv& env, int entity, int day, int period, int y, int x, int type,
                                const DisplayLayoutRec& layout, int /*lines*/, int /*lineIndex*/, int textColumn) {
    period = std::abs(period);
    if (entity < 1 || entity > EntityCountOf(type)) return -1;
    const int count = LineCount(layout), width = CellWidth(layout);
    char subject[kText], classText[kText], third[kText];
    char cSubject[kText], cClass[kText], cThird[kText];
    FormatTeacherRoomCellText(entity, day, period, layout, type, subject, classText, third, -1, 1);
    FormatTeacherRoomCellTextCompared(entity, day, period, layout, type, cSubject, cClass, cThird, -1, 1);
    // Only the first item of the layout is compared. Two lines show the current text above the
    // compared one, three lines put an arrow between them, and a single line has room for the
    // current text alone.
    const int item = layout.kno1;
    std::array<std::string, 3> out;
    for (auto& line : out) line.assign(std::size_t(width), ' ');
    const char* current = ItemText(item, subject, classText, third);
    const char* compared = ItemText(item, cSubject, cClass, cThird);
    if (current) out[0] = FitText(std::string_view(current, kText), width);
    const bool onlyFirst = type == GRID_TYPE_ROOM && SlotState(type, entity, day, period) == -11;
    if (!onlyFirst && compared) {
        if (count == 2) out[1] = FitText(std::string_view(compared, kText), width);
        if (count == 3) {
            out[1] = CentredText(kDownArrow, width);
            out[2] = FitText(std::string_view(compared, kText), width);
        }
    }
    // On a page printed without colour the changed cells come out black like the rest.
    const COLORREF colour = PageOutput() && g_settings.g_printColor == 0 ? kBlack : HighlightColor(kHighlightBlue);
    OutputCellLines(env, layout, x, y, textColumn, out, count, colour);
    return 0;
}

namespace {
// The texts of one slot of a teacher or room: shared by the current and the compared timetable.
// comparedGrid: the class grid the pieces are found in (the compared one, or null for the current).
int FormatSlotTexts(int entity, int day, int period, const DisplayLayoutRec& layout, int type, char* subject,
                    char* classText, char* third, int lineIndex, int mode, std::vector<CellTooltipParts>* tooltip,
                    std::vector<int>* piecesOut, bool compared) {
    // Blanking first lets the function return at any later point with three complete texts. The
    // cases then follow in order of precedence: one line of a room, a special slot name, the
    // pieces, a meeting, the forbidden mark.
    Blank(subject);
    Blank(classText);
    Blank(third);
    // The state is read from the current timetable for the compared one as well; the pieces alone
    // come from the compared grids.
    const int state = SlotState(type, entity, day, period);
    const bool oneCharacter = layout.mm == 1;

    if (lineIndex >= 0 && type == GRID_TYPE_ROOM) {
        const std::vector<int> list =
            compared ? CollectRoomSlotPiecesCompared(entity, day, period) : CollectRoomSlotPieces(entity, day, period);
        // A row past the end of the list gets piece 0, which formats as an empty or a forbidden
        // line.
        const int piece = lineIndex < int(list.size()) ? list[std::size_t(lineIndex)] : 0;
        FormatRoomLessonLine(layout, entity, day, period, subject, classText, third, piece, 1);
        if (piece > 0) {
            if (piecesOut) piecesOut->push_back(piece);
            // A piece whose code starts with P is finished here, while any other goes on through
            // the general cases below.
            if (g_store.g_pieces[std::size_t(piece - 1)].code[0] == 'P') return 0;
        }
    }

    if (type == GRID_TYPE_TEACHER) {
        const int name = TeacherSlotName(state, compared);
        // A named slot returns before any piece is looked up, so the name takes precedence over
        // what is placed there.
        if (name >= 0) {
            const std::string& full = g_texts.g_specialSlotNames[std::size_t(name)];
            const std::string& shortName = g_texts.g_specialSlotShortNames[std::size_t(name)];
            Put(subject, SlotNamesShort(layout) ? FitText(shortName, 3) : FitText(full, 10));
            CellTooltipParts parts;
            // The tooltip gets the full name even where the cell shows the short one.
            parts.subject = TrimmedText(FitText(full, 10));
            if (const int homeroom = GetTeacherHomeroomClass(entity); homeroom > 0) {
                const char* code = g_store.g_classes[std::size_t(homeroom - 1)].code;
                Put(classText, CodeName(code, Abbreviated(layout.flgc)));
                parts.classText = TrimmedText(CodeName(code, false));
            }
            if (tooltip) tooltip->push_back(parts);
            return 0;
        }
    }

    std::vector<int> pieces;
    if (compared) {
        const auto& grid = g_grid.g_classGridCompare;
        pieces = CollectSlotPieces(grid, type, entity, day, period);
        const int own = ComparedPiece(type, entity, day, period);
        // Falls back on the entity's own compared grid when no compared class grid leads to a
        // piece at this slot.
        if (pieces.empty() && own > 0) pieces.push_back(own);
    } else {
        const int count = SlotCount(type, entity, day, period);
        const int piece = SlotPiece(type, entity, day, period);
        if (count >= 2) pieces = CollectSlotPieces(g_grid.g_classGrid, type, entity, day, period);
        if (pieces.size() < 2) pieces = piece > 0 ? std::vector<int>{piece} : std::vector<int>{};
        // The slot counts several entries but the class grids lead to fewer than two pieces, so
        // the known piece is repeated to reach the count. With count 2 and piece 17 the list is
        // 17, 17, and the cell is still marked as double-booked.
        if (count >= 2 && pieces.size() < 2 && piece > 0) pieces.assign(std::size_t(count), piece);
    }
    const int piece = pieces.empty() ? 0 : pieces.front();

    // A piece in a forbidden slot is still shown; the forbidden mark is for empty slots.
    if (!IsForbidden(state) || piece > 0) {
        if (pieces.size() >= 2) {
            // For the compared timetable the mark is left out on a page, except in the print tool.
            const bool mark = !compared || !PageOutput() || PrintToolMode();
            if (mark) {
                if (char* text = ItemText(MiddleItem(layout), subject, classText, third)) Put(text, kDoubleBookingMark);
            }
            // The list may name a piece more than once, and without this step its tooltip block
            // would appear as often.
            std::vector<int> distinct;
            for (int p : pieces)
                if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
            for (int p : distinct) {
                CellTooltipParts parts;
                // These texts are thrown away. The call is made for the tooltip parts, while the
                // cell itself shows the mark.
                char s[kText], c[kText], t[kText];
                FormatPieceClassTexts(p, entity, type, layout, s, c, t, &parts);
                if (tooltip) tooltip->push_back(parts);
                if (piecesOut) piecesOut->push_back(p);
            }
            return mode == 1 ? 0 : -1;
        }
        if (piece > 0) {
            if (piecesOut) piecesOut->push_back(piece);
            CellTooltipParts parts;
            if (oneCharacter) {
                // Undesirable is tested before forbidden. The same mark goes into all three texts,
                // so it appears whichever items the layout shows.
                const char* mark = state == CELL_UNDESIRABLE ? kMarkUndesirable : IsForbidden(state) ? kMarkForbidden
                                                                                                     : kMarkPiece;
                Put(subject, mark);
                Put(classText, mark);
                Put(third, mark);
                if (tooltip) {
                    // The cell has its mark already, so the full texts go to scratch buffers and
                    // just the tooltip parts are kept.
                    char s[kText], c[kText], t[kText];
                    FormatPieceClassTexts(piece, entity, type, layout, s, c, t, &parts);
                }
            } else {
                FormatPieceClassTexts(piece, entity, type, layout, subject, classText, third, &parts);
            }
            if (tooltip) tooltip->push_back(parts);
            return 0;
        }
        // With no piece in the slot, a positive state of a teacher is a 1-based meeting number.
        // The meeting's name goes on the class line, and the result is -1 although there is text.
        if (state > 0 && type == GRID_TYPE_TEACHER && state <= g_store.g_meetingCount) {
            const char* code = g_store.g_meetings[std::size_t(state - 1)].code;
            Put(classText, CodeName(code, Abbreviated(layout.flgc)));
            if (tooltip) {
                CellTooltipParts parts;
                parts.classText = TrimmedText(CodeName(code, false));
                tooltip->push_back(parts);
            }
            return -1;
        }
        return 0;
    }
    // Bit 1 of prn asks for the forbidden mark. The default of 31 for the teacher sheet has it
    // set, the default of 1 for the other sheets does not.
    if (layout.prn & 2) {
        if (char* text = ItemText(MiddleItem(layout), subject, classText, third))
            Put(text, oneCharacter ? std::string(kForbiddenLetter) : CentredText(kForbiddenMark, CellWidth(layout)));
    }
    return -1;
}
}  // namespace

int FormatTeacherRoomCellText(int entity, int day, int period, const DisplayLayoutRec& layout, int type, char* subject,
                              char* classText, char* third, int lineIndex, int mode,
                              std::vector<CellTooltipParts>* tooltip, std::vector<int>* pieces) {
    return FormatSlotTexts(entity, day, period, layout, type, subject, classText, third, lineIndex, mode, tooltip,
                           pieces, false);
}

int FormatTeacherRoomCellTextCompared(int entity, int day, int period, const DisplayLayoutRec& layout, int type,
                                      char* subject, char* classText, char* third, int lineIndex, int mode) {
    // The two null arguments mean that a compared cell reports neither tooltip texts nor the
    // pieces it found.
    return FormatSlotTexts(entity, day, period, layout, type, subject, classText, third, lineIndex, mode, nullptr,
                           nullptr, true);
}

int FormatRoomLessonLine(const DisplayLayoutRec& layout, int room, int day, int period, char* subject,
                         char* classText, char* third, int piece, int row) {
    Blank(subject);
    Blank(classText);
    Blank(third);
    const int state = GetRoomCellState(room, day, period);
    if (!IsForbidden(state) || piece > 0) {
        // An open slot without a piece is left blank and counts as success, unlike a forbidden
        // one, which ends with -1 below.
        if (piece <= 0) return 0;
        if (layout.mm == 1) {
            const char* mark = state == CELL_UNDESIRABLE ? kMarkUndesirable : IsForbidden(state) ? kMarkForbidden
                                                                                                 : kMarkPiece;
            Put(subject, mark);
            Put(classText, mark);
            Put(third, mark);
            return 0;
        }
        return FormatRoomLessonTexts(layout, piece, classText, room, subject, third, row);
    }
    if (layout.prn & 2) {
        if (char* text = ItemText(MiddleItem(layout), subject, classText, third))
            Put(text, layout.mm == 1 ? std::string(kForbiddenLetter) : CentredText(kForbiddenMark, CellWidth(layout)));
    }
    return -1;
}

int FormatRoomLessonTexts(const DisplayLayoutRec& layout, int piece, char* classText, int room, char* subject,
                          char* third, int row) {
    char s[kText], t[kText];
    // Supplies the class text and checks the piece, which must be done before its record is read.
    // The subject and third texts from this call are dropped in favour of those of the lesson row.
    if (FormatPieceClassTexts(piece, room, GRID_TYPE_ROOM, layout, s, classText, t) < 0) return -1;
    // Stays visible if no member lesson of a special subject delivers its texts.
    Put(subject, CELL_MISSING_TEXT);
    Put(third, CELL_MISSING_TEXT);
    const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
    const int mode = 2 + std::max(row, 1);
    if (!IsSpecialSubjectPiece(p)) {
        FormatLessonRowTexts(p.lessonIndex, room, mode, layout, subject, third);
        return 0;
    }
    // The member lessons of a special subject in turn, the row counted on through them.
    const int head = p.lessonIndex;
    if (head < 1 || head > g_store.g_specialSubjectCount) return 0;
    const int wanted = std::max(row, 1);
    // The members follow their head record directly. The limit keeps the index inside the table:
    // with 10 records and head 8 at most 2 members are read, at indexes 8 and 9.
    const int members = std::min(g_store.g_specialSubjects[std::size_t(head - 1)].rowCount,
                                 g_store.g_specialSubjectCount - head);
    for (int k = 1; k <= members; ++k) {
        const int lesson = g_store.g_specialSubjects[std::size_t(head - 1 + k)].lessonIndex;
        char ms[kText], mt[kText];
        const int passed = FormatLessonRowTexts(lesson, room, 2 + wanted, layout, ms, mt);
        // The first member that answers 0 supplies the texts and ends the search. Until then they
        // stay in scratch buffers, so the missing text is not overwritten too early.
        if (passed == 0) {
            std::memcpy(subject, ms, kText);
            std::memcpy(third, mt, kText);
            return 0;
        }
    }
    return 0;
}

std::vector<int> CollectRoomSlotPieces(int room, int day, int period) {
    if (room < 1 || room > g_store.g_roomCount) return {};
    const char* code = g_store.g_rooms[std::size_t(room - 1)].code;
    // A room whose code begins with R9999 or R9998 gives an empty list whatever is placed at the
    // slot. The comparison covers five bytes, so the rest of the code does not matter.
    if (std::memcmp(code, kNoRoomPrefix, 5) == 0 || std::memcmp(code, kNoRoomPrefix2, 5) == 0) return {};
    return CollectSlotPieces(g_grid.g_classGrid, GRID_TYPE_ROOM, room, day, period);
}

std::vector<int> CollectTeacherSlotLessons(int teacher, int day, int period) {
    // The range test protects the search from a number that names no teacher; unlike for rooms, no
    // code is left out.
    if (teacher < 1 || teacher > g_store.g_teacherCount) return {};
    return CollectSlotPieces(g_grid.g_classGrid, GRID_TYPE_TEACHER, teacher, day, period);
}

std::vector<int> CollectRoomSlotPiecesCompared(int room, int day, int period) {
    if (room < 1 || room > g_store.g_roomCount) return {};
    const char* code = g_store.g_rooms[std::size_t(room - 1)].code;
    if (std::memcmp(code, kNoRoomPrefix, 5) == 0 || std::memcmp(code, kNoRoomPrefix2, 5) == 0) return {};
    // Differs from CollectRoomSlotPieces in the grid it searches; the exclusions have to stay the
    // same in both, or the two timetables would list different rooms.
    return CollectSlotPieces(g_grid.g_classGridCompare, GRID_TYPE_ROOM, room, day, period);
}

int FormatPieceListFields(int row, int piece, const DisplayLayoutRec& layout, char* subject, char* teacher,
                          char* classText, char* room) {
    Blank(subject);
    Blank(teacher);
    Blank(classText);
    Blank(room);
    // The first row starts from the piece's usual cell texts. Its class is then replaced by the
    // name of class row 1, while subject, teacher and room stay as they are.
    if (row == 1) FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, -1);
    int index = 0;
    if (GetPieceClass(row, piece, index) >= 0) {
        // The missing text goes in first and is replaced once a name is found, so a row that
        // exists but cannot be named does not look empty. The teacher and room fields below work
        // the same way.
        Put(classText, CELL_MISSING_TEXT);
        if (index >= 1 && index <= g_store.g_classCount) {
            const std::string name = CodeName(g_store.g_classes[std::size_t(index - 1)].code, layout.flgc == 1);
            if (!name.empty()) Put(classText, name);
        }
    }
    // Later rows leave the subject blank and go on to list the further teachers and rooms of the
    // piece.
    if (row == 1) return 0;
    if (GetPieceTeacher(row, piece, index) >= 0) {
        Put(teacher, CELL_MISSING_TEXT);
        if (index >= 1 && index <= g_store.g_teacherCount) {
            const std::string name = CodeName(g_store.g_teachers[std::size_t(index - 1)].code, layout.flgt == 1);
            if (!name.empty()) Put(teacher, name);
        }
    }
    if (GetPieceRoom(row, piece, index) >= 0) {
        Put(room, CELL_MISSING_TEXT);
        if (index >= 1 && index <= g_store.g_roomCount) {
            const std::string name = CodeName(g_store.g_rooms[std::size_t(index - 1)].code, layout.flgr == 1);
            if (!name.empty()) Put(room, name);
        } else if (index < 0) {
            // A negative room index shows the dictionary name of code R9999, padded to ten bytes
            // for the lookup. Without such an entry the field turns blank.
            Put(room, CodeName("R9999     ", false));
        }
    }
    return 0;
}

void FormatTextDayHeader(const DisplayLayoutRec& layout, int column, int week, std::string& line, bool comma) {
    const int ml = layout.ml, mm = layout.mm;
    for (int i = 0; i < layout.xx; ++i) {
        const int d = i + layout.sx;
        if (mm == 1) {
            // Letters exist for the first seven days only; a column further on is left without a
            // heading.
            if (d < 7) PutAtColumn(line, column + 2 * ml + i * (ml + 1) + 1, std::string(1, kDayLetters[d]));
            continue;
        }
        if (comma && ml != 0) PutAtColumn(line, column + 2 * ml + i * (ml + mm), ",");
        // The + 1 leaves the byte that the comma takes in front of a cell. From column 0 with ml 2
        // and mm 8 the commas stand at 4 and 14 and the names start at 8 and 18.
        PutAtColumn(line, column + 2 * ml + (mm - 2) / 2 + i * (ml + mm) + 1, DayName(d + 1 + WeekDayOffset(week)));
    }
}
