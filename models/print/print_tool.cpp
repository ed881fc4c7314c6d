/*
 * Ties hand-edited print cells to the slots of the timetable and finds them again. Cell records
 * and their text lie in two buffers of g_store, and two tables beside them give each slot its link
 * and its line styles. The first period of a run links to the cell number counted from 1, the
 * later periods hold -2, -3 and so on, and 0 means no cell. BuildPrintToolCells leads from a slot
 * to its cell or lays out a new text block; ApplyPrintToolCell then spreads links and styles over
 * the slots. ReadCellStyleList reverses what TieRun writes, so the two must keep the same order of
 * styles.
 */
#include "models/print/print_tool.h"

#include <algorithm>
#include <cstring>

#include "data/host/message_service.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/cell_contents.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"

// Holds how many cells and text bytes are in use and which kinds are unsaved. The two counts
// decide which links are valid and where the next block goes.
PrintToolState g_printTool;
// Belongs to the cell being edited; BuildPrintToolCells fills its period, scope and line styles.
PrintEditState g_printEdit;

namespace {
// Assigning fresh objects resets members added later as well; another global of this code would
// have to be added here.
StateResetter resetter([] {
    g_printTool = PrintToolState{};
    g_printEdit = PrintEditState{};
});

// Both tables are indexed by tool kind 1 to 9, with entry 0 for no kind. Tool kind 3, for example,
// has grid kind 5 and screen 512.
constexpr int kGridKindOfTool[10] = {0, 4, 1, 5, 2, 6, 3, 7, 8, 9};
constexpr int kScreenOfTool[10] = {0, 510, 516, 512, 517, 514, 518, 511, 513, 515};
constexpr int kFamilyClass = 1, kFamilyTeacher = 2, kFamilyRoom = 3;
constexpr char kToolCaption[] = "刷匠";

// The element of a slot in the slot tables, 0 for a slot outside them.
std::size_t SlotAt(int entity, int day, int period) {
    return GridCellIndex(g_store.g_printToolSlotCell, entity, day, period);
}

// The index must come from SlotAt and be tested for 0 first; no check is made here.
int& SlotCellRef(std::size_t at) { return g_store.g_printToolSlotCell[at]; }
int& SlotLinesRef(std::size_t at) { return g_store.g_printToolSlotLines[at]; }

int SlotCellOf(int entity, int day, int period) {
    const std::size_t at = SlotAt(entity, day, period);
    return at ? g_store.g_printToolSlotCell[at] : 0;
}

int TopStyle(int entity, int day, int period) {
    const std::size_t at = SlotAt(entity, day, period);
    // One value holds both styles of a slot, top in bits 4 to 7 and left in bits 0 to 3: 0x25 is
    // top 2 and left 5.
    return at ? (g_store.g_printToolSlotLines[at] >> 4) & 0xF : 0;
}

int LeftStyle(int entity, int day, int period) {
    const std::size_t at = SlotAt(entity, day, period);
    return at ? g_store.g_printToolSlotLines[at] & 0xF : 0;
}

void SetTopStyle(int entity, int day, int period, int style) {
    // Replaces the top bits and keeps the left ones, so the two setters can run in either order:
    // top 7 turns 0x25 into 0x75.
    if (const std::size_t at = SlotAt(entity, day, period))
        SlotLinesRef(at) = (SlotLinesRef(at) & ~0xF0) | ((style & 0xF) << 4);
}

void SetLeftStyle(int entity, int day, int period, int style) {
    if (const std::size_t at = SlotAt(entity, day, period)) SlotLinesRef(at) = (SlotLinesRef(at) & ~0x0F) | (style & 0xF);
}

void SetLink(int entity, int day, int period, int link) {
    if (const std::size_t at = SlotAt(entity, day, period)) SlotCellRef(at) = link;
}

int StyleAt(const std::vector<int>& styles, int i) {
    // A place the list does not have counts as style 0, so a list shorter than the run is allowed.
    // The limit of 15 is what four bits hold.
    return i >= 0 && i < int(styles.size()) ? std::clamp(styles[std::size_t(i)], 0, 15) : 0;
}

// The layout in which the print tool measures its cells: 20 bytes and 3 lines a cell, no gap.
DisplayLayoutRec StandardToolLayout() {
    // The sizes agree with the block formulas below, which count 20 bytes and 3 lines a cell; a
    // change here needs the same change there.
    DisplayLayoutRec layout{};
    layout.mm = 20;
    layout.ksu = 3;
    layout.ml = 0;
    return layout;
}

int RunAt(int gridKind, int entity, int day, int period, int value) {
    CellSpan span;
    ComputeCellSpan(StandardToolLayout(), value > 0 ? value : 0, gridKind, entity, day, period, span);
    // The run is held within the day: with six periods, one that starts at period 5 is at most 2
    // long. It is at least 1, so loops that step by it move on.
    return std::clamp(span.run, 1, std::max(1, g_settings.g_periodsPerDay - period + 1));
}

// The entities of the family whose slot holds the value, in entity order.
std::vector<int> SharingEntities(int family, int day, int period, int value) {
    std::vector<int> out;
    // Without this the empty slots of different entities would count as sharing one cell.
    if (value == 0) return out;
    for (int e = 1; e <= GridFamilyCount(family); ++e)
        if (CellEffectiveValue(family, e, day, period) == value) out.push_back(e);
    return out;
}

bool SameLesson(int a, int b) {
    // Piece numbers count from 1. Special slot codes outside the piece range match nothing here.
    if (a <= 0 || b <= 0 || a > g_store.g_pieceCount || b > g_store.g_pieceCount) return false;
    // Compares the whole field, so the code needs no terminator.
    return std::memcmp(g_store.g_pieces[std::size_t(a - 1)].lessonCode, g_store.g_pieces[std::size_t(b - 1)].lessonCode,
                       sizeof(PieceRec::lessonCode)) == 0;
}

std::string FittedLine(std::string_view text, int width) {
    // The line has exactly width bytes: longer text is cut by FitText, shorter text is filled with
    // blanks. A negative width gives an empty line.
    std::string line = FitText(text, std::max(width, 0));
    line.resize(std::size_t(std::max(width, 0)), ' ');
    return line;
}

// A text of CELL_TEXT_BYTES bytes.
std::string_view Text(const char* buffer) { return std::string_view(buffer, CELL_TEXT_BYTES); }

// Ties one run of an entity: its first period to the cell, the following ones to their place in
// it, and the style list into the line styles of its slots.
void TieRun(int gridKind, int entity, int day, int first, int run, int cell, int place,
            const std::vector<int>& styles, int rows) {
    // A negative cell unties the run. Otherwise cell counts from 0 and is stored plus one, since 0
    // in the table means no cell.
    const bool removing = cell < 0;
    SetLink(entity, day, first, removing ? 0 : cell + 1);
    // A run of three tied to cell 4 holds 5, -2, -3. From a later period BuildPrintToolCells can
    // so work out the first one.
    for (int i = 1; i < run; ++i) SetLink(entity, day, first + i, removing ? 0 : -(i + 1));
    for (int i = 0; i < run; ++i) {
        const int p = first + i;
        if (removing) {
            // Untying clears the line styles with the link, or they would show up in a later cell
            // on the same slot.
            if (const std::size_t at = SlotAt(entity, day, p)) SlotLinesRef(at) = 0;
            continue;
        }
        // The list holds the rows - 1 lines between rows first and then the cols - 1 lines between
        // columns. With 3 rows and 2 columns, entries 0 and 1 are row lines and entry 2 is the
        // column line. Slots at the cell's upper or left edge get 0, since the list describes
        // inner lines.
        if (gridKind >= 4 && gridKind <= 6) {
            // Entities down, periods across.
            SetTopStyle(entity, day, p, place >= 1 ? StyleAt(styles, place - 1) : 0);
            SetLeftStyle(entity, day, p, i >= 1 ? StyleAt(styles, rows - 1 + i - 1) : 0);
        } else {
            // Periods down, entities across (one entity on kinds 1-3).
            SetTopStyle(entity, day, p, i >= 1 ? StyleAt(styles, i - 1) : 0);
            SetLeftStyle(entity, day, p, place >= 1 && gridKind >= 7 ? StyleAt(styles, rows - 1 + place - 1) : 0);
        }
    }
}

// Ties every entity that holds the value at the slot (the first period of its run).
void TieSharedSlot(int gridKind, int day, int first, int value, int cell, const std::vector<int>& styles) {
    const int family = GridKindFamily(gridKind);
    const std::vector<int> sharing = SharingEntities(family, day, first, value);
    // An empty slot has nobody sharing it, and front() below needs at least one entity.
    if (sharing.empty()) return;
    // The first entity's run is used for all of them, so that the cell stays a rectangle.
    const int run = RunAt(gridKind, sharing.front(), day, first, value);
    // Three classes sharing a lesson of two periods make 3 rows on kind 4, where entities run
    // down, and 2 rows on kind 7, where periods do.
    const int rows = gridKind >= 4 && gridKind <= 6 ? int(sharing.size()) : run;
    for (std::size_t j = 0; j < sharing.size(); ++j) {
        const int e = sharing[j];
        // The whole run is cleared first, then tied again.
        for (int i = 0; i < run; ++i) SetLink(e, day, first + i, 0);
        TieRun(gridKind, e, day, first, run, cell, int(j), styles, rows);
    }
}
}  // namespace

int PrintToolGridKind(int kind) { return kind >= 1 && kind <= kPrintToolKinds ? kGridKindOfTool[kind] : 0; }

int PrintToolKindOfScreenCode(int screen) {
    // Screens outside the table, such as 502, give 0; the search starts at 1, so the empty entry 0
    // is not matched.
    for (int kind = 1; kind <= kPrintToolKinds; ++kind)
        if (kScreenOfTool[kind] == screen) return kind;
    return 0;
}

int PrintToolScreenOfKind(int kind) { return kind >= 1 && kind <= kPrintToolKinds ? kScreenOfTool[kind] : 0; }

int PrintToolKindOfLayout(int pat, int ty) {
    // The last two digits of pat choose the kind. 11 to 13 are the all-entity tables, which ty 2
    // turns: 12 gives tool kind 3, or 8 when turned. 21 to 23 are the one-entity tables, where ty
    // plays no part.
    switch (pat % 100) {
    case 11: return ty == 2 ? 7 : 1;
    case 12: return ty == 2 ? 8 : 3;
    case 13: return ty == 2 ? 9 : 5;
    case 21: return 2;
    case 22: return 4;
    case 23: return 6;
    default: return 0;
    }
}

int PrintToolKindOfGridKind(int gridKind) {
    for (int kind = 1; kind <= kPrintToolKinds; ++kind)
        if (kGridKindOfTool[kind] == gridKind) return kind;
    return 0;
}

void MarkPrintToolKindUnsaved(int gridKind) {
    // The marks are indexed by tool kind, not grid kind, hence the conversion; an unknown grid
    // kind marks nothing.
    if (const int kind = PrintToolKindOfGridKind(gridKind)) g_printTool.g_printToolUnsaved[std::size_t(kind)] = 1;
}

// Cells of 20 bytes with 2 between them: three columns take 64 bytes.
int PrintToolBlockWidth(int cols) { return 22 * cols - 2; }
// Cells of 3 lines with 1 between them: two rows take 7 lines.
int PrintToolBlockLines(int rows) { return 4 * rows - 1; }
// Two rows by three columns need 7 * 64 = 448 bytes; the lines follow one another without
// terminators.
int PrintToolBlockBytes(int rows, int cols) { return PrintToolBlockLines(rows) * PrintToolBlockWidth(cols); }

void PrintToolCellShape(int gridKind, const CellSpan& span, int& rows, int& cols) {
    // A one-entity table shows one column, so the number of entities sharing the lesson does not
    // widen the cell there.
    if (gridKind >= 1 && gridKind <= 3) {
        rows = span.run;
        cols = 1;
    } else if (gridKind >= 4 && gridKind <= 6) {
        rows = span.shares;
        cols = span.run;
    } else {
        rows = span.run;
        cols = span.shares;
    }
    // A span of 0 would give a block of negative size.
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
}

void PrintToolSlotShape(int gridKind, int entity, int day, int period, int& rows, int& cols) {
    const int value = PrintToolSlotValue(gridKind, entity, day, period);
    // Special codes below 0 are measured as 0, as in RunAt, so both see the same run.
    CellSpan span;
    ComputeCellSpan(StandardToolLayout(), value > 0 ? value : 0, gridKind, entity, day, period, span);
    PrintToolCellShape(gridKind, span, rows, cols);
}

bool WritePrintToolCell(int n, const PrintToolCellRec& rec) {
    auto& cells = g_store.g_printToolCells;
    // n counts from 1 and is checked against the buffer's bytes. The count of cells in use is not
    // raised here, and BuildPrintToolCells ignores a link above that count.
    if (n < 1 || std::size_t(n) * sizeof(PrintToolCellRec) > cells.size()) return false;
    std::memcpy(cells.data() + std::size_t(n - 1) * sizeof(PrintToolCellRec), &rec, sizeof rec);
    return true;
}

void EmptyPrintToolCells() {
    // Just the counts go back to 0; records, text and slot links keep their bytes. Links then lie
    // above the count and are no longer followed, and the next block is laid out from offset 0.
    g_printTool.g_printToolCellCount = 0;
    g_printTool.g_printToolTextUsed = 0;
}

void ClearPrintToolEdits(int screen) {
    int count = 0;
    switch (screen) {
    case 510: case 511: case 502: case 516: count = g_store.g_classCount; break;
    case 512: case 513: case 504: case 517: count = g_store.g_teacherCount; break;
    case 514: case 515: case 506: case 518: count = g_store.g_roomCount; break;
    case 557: case 558: case 561: case 562: count = g_store.g_studentCount; break;
    default:
        // A screen that names no entity kind clears as many rows as the largest kind has, which
        // covers whichever one was meant.
        count = std::max({g_store.g_classCount, g_store.g_teacherCount, g_store.g_roomCount, g_store.g_studentCount});
        break;
    }
    for (int row = 1; row <= count; ++row) ClearCellLayoutRow(row);
}

int PrintToolSlotValue(int gridKind, int entity, int day, int period) {
    const int family = GridKindFamily(gridKind);
    // 0 stands for an unknown grid kind as well as for an empty slot, and callers treat both as
    // nothing to share.
    if (family == 0) return 0;
    return CellEffectiveValue(family, entity, day, period);
}

std::vector<std::string> StandardSlotLines(const DisplayLayoutRec& layout, int gridKind, int entity, int day,
                                           int period) {
    const int family = GridKindFamily(gridKind);
    const int lines = std::clamp(layout.ksu, 1, 3);
    const int width = std::max(layout.mm, 1);
    const int contents[3] = {layout.kno1, layout.kno2, layout.kno3};
    // The lines start out blank, so a content code without a case below leaves its line empty but
    // at full width.
    std::vector<std::string> out(std::size_t(lines), std::string(std::size_t(width), ' '));
    char subject[CELL_TEXT_BYTES], second[CELL_TEXT_BYTES], third[CELL_TEXT_BYTES], fourth[CELL_TEXT_BYTES];
    // Text() reads the whole buffer without looking for an end, so bytes the formatting leaves
    // alone must be blanks.
    std::memset(subject, ' ', sizeof subject);
    std::memset(second, ' ', sizeof second);
    std::memset(third, ' ', sizeof third);
    std::memset(fourth, ' ', sizeof fourth);
    if (family == kFamilyClass) {
        const int state = GridFamilyState(family, entity, day, period);
        const int piece = GridFamilyPiece(family, entity, day, period);
        // A forbidden slot of a grade or the school shows its mark in the middle line alone.
        if (state == SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP) || state == SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_SCHOOL)) {
            GetCellDisplay(piece, state, layout, subject, second, third, fourth, entity, -1);
            // The mark goes to index 1 with two or three lines and to index 0 with a single one.
            out[std::size_t(std::min(1, lines - 1))] = FittedLine(Text(subject), width);
            return out;
        }
        GetCellDisplay(piece, state, layout, subject, second, third, fourth, entity, -1);
        for (int u = 0; u < lines; ++u) {
            switch (contents[u]) {
            // For classes the codes 2 and 3 share one text, and 4 takes the fourth buffer.
            case 1: out[std::size_t(u)] = FittedLine(Text(subject), width); break;
            case 2:
            case 3: out[std::size_t(u)] = FittedLine(Text(second), width); break;
            case 4: out[std::size_t(u)] = FittedLine(Text(fourth), width); break;
            default: break;
            }
        }
        return out;
    }
    const int type = family == kFamilyTeacher ? GRID_TYPE_TEACHER : GRID_TYPE_ROOM;
    FormatTeacherRoomCellText(entity, day, period, layout, type, subject, second, third, 0, 1);
    for (int u = 0; u < lines; ++u) {
        switch (contents[u]) {
        case 1: out[std::size_t(u)] = FittedLine(Text(subject), width); break;
        case 2: out[std::size_t(u)] = FittedLine(Text(second), width); break;
        // For teachers code 3 repeats the text of code 2; for rooms it takes the third buffer, as
        // code 4 does.
        case 3: out[std::size_t(u)] = FittedLine(Text(family == kFamilyTeacher ? second : third), width); break;
        case 4: out[std::size_t(u)] = FittedLine(Text(third), width); break;
        default: break;
        }
    }
    return out;
}

std::vector<int> ReadCellStyleList(int gridKind, int entity, int day, int period, int rows, int cols) {
    // One entry per inner line, so 3 rows by 2 columns give 3 entries and a single cell gives
    // none.
    std::vector<int> styles(std::size_t(std::max(rows + cols - 2, 0)), 0);
    if (styles.empty()) return styles;
    const int family = GridKindFamily(gridKind);
    if (gridKind >= 1 && gridKind <= 3) {
        // With one entity all the lines lie between periods, kept as the top styles of the later
        // ones.
        for (int i = 1; i < rows; ++i) styles[std::size_t(i - 1)] = TopStyle(entity, day, period + i);
        return styles;
    }
    const std::vector<int> sharing = SharingEntities(family, day, period, PrintToolSlotValue(gridKind, entity, day, period));
    // Lines between periods are read from the first sharing entity alone, as TieRun gives each of
    // them the same ones. For an empty slot the entity itself stands in.
    const int first = sharing.empty() ? entity : sharing.front();
    // 0 for a place beyond the entities that share the slot now; such lines read as style 0.
    auto sharer = [&](int j) { return j < int(sharing.size()) ? sharing[std::size_t(j)] : 0; };
    if (gridKind <= 6) {
        for (int j = 1; j < rows; ++j) styles[std::size_t(j - 1)] = sharer(j) ? TopStyle(sharer(j), day, period) : 0;
        for (int i = 1; i < cols; ++i) styles[std::size_t(rows - 1 + i - 1)] = LeftStyle(first, day, period + i);
    } else {
        for (int i = 1; i < rows; ++i) styles[std::size_t(i - 1)] = TopStyle(first, day, period + i);
        for (int j = 1; j < cols; ++j)
            styles[std::size_t(rows - 1 + j - 1)] = sharer(j) ? LeftStyle(sharer(j), day, period) : 0;
    }
    return styles;
}

int BuildPrintToolCells(const DisplayLayoutRec& layout, int gridKind, int entity, int day, int period, int& piece,
                        int& textOffset, int& cell) {
    // The slot clicked may lie inside a run, so the period is first moved to the start of it. A
    // link of -3 at period 5 leads to 5 - 3 + 1 = 3.
    int link = SlotCellOf(entity, day, period);
    if (link < -1) {
        period = std::max(1, period + link + 1);
    } else if (link == 0) {
        // A slot without a link has no way back to its start, so the timetable itself is searched;
        // the period stays when nothing is found.
        const int first = FindCellSpanStart(StandardToolLayout(), gridKind, entity, day, period);
        if (first > 0) period = first;
    }
    // Read again, because the period may have moved.
    link = SlotCellOf(entity, day, period);
    // The caller's period is passed by value, so this is how it learns the first period that
    // ApplyPrintToolCell expects.
    g_printEdit.g_printEditPeriod = period;
    piece = PrintToolSlotValue(gridKind, entity, day, period);
    PrintToolCellRec rec;
    // A link above the cells in use is left over from before they were emptied and is treated as
    // no cell.
    if (link >= 1 && ReadPrintToolCell(link, rec) && link <= g_printTool.g_printToolCellCount) {
        cell = link;
        textOffset = rec.textOffset;
        g_printEdit.g_printEditScope = rec.scopeKind == 'A' ? EDIT_SCOPE_LESSON
                                       : rec.scopeKind == 'B' ? EDIT_SCOPE_PIECE : EDIT_SCOPE_CELL;
        g_printEdit.g_printEditLines = ReadCellStyleList(gridKind, entity, day, period, rec.rows, rec.cols);
        return 0;
    }
    g_printEdit.g_printEditScope = EDIT_SCOPE_CELL;
    int rows = 1, cols = 1;
    PrintToolSlotShape(gridKind, entity, day, period, rows, cols);
    const int bytes = PrintToolBlockBytes(rows, cols);
    const int used = g_printTool.g_printToolTextUsed;
    // The limits are tested before anything is written, so a refusal leaves the text buffer, cell
    // and textOffset as they were.
    if (g_printTool.g_printToolCellCount >= kPrintToolMaxCells || used + bytes > kPrintToolTextLimit ||
        std::size_t(used + bytes) > g_store.g_printToolText.size()) {
        ShowMessage("刷匠の制限を越えました。これ以上の修正は出来ません。", kToolCaption, MB_OK | MB_ICONWARNING);
        return -1;
    }
    // 0 tells the caller that the cell is new. The text used and the cell count are not raised
    // here, so a block that is not kept is overwritten by the next one.
    cell = 0;
    textOffset = used;
    char* block = g_store.g_printToolText.data() + used;
    std::memset(block, ' ', std::size_t(bytes));
    const int width = PrintToolBlockWidth(cols);
    const std::vector<std::string> standard = StandardSlotLines(layout, gridKind, entity, day, period);
    for (std::size_t u = 0; u < standard.size() && int(u) < PrintToolBlockLines(rows); ++u) {
        // Lines lie width bytes apart, so with two columns the second starts at byte 42. The
        // standard text fills the upper left cell of the block, and the rest stays blank.
        CopySjisText(block + u * std::size_t(width), standard[u].data(), std::min(int(standard[u].size()), width));
    }
    // A new cell starts without inner lines, with as many entries as ReadCellStyleList would give.
    g_printEdit.g_printEditLines.assign(std::size_t(rows + cols - 2), 0);
    return 0;
}

void ApplyPrintToolCell(int gridKind, int entity, int day, int period, int scope, int cell,
                        const std::vector<int>& styles) {
    const int family = GridKindFamily(gridKind);
    if (family == 0) return;
    // The period must be the first of its run: with the cell scope the tying starts exactly here
    // and does not search backwards.
    const int value = PrintToolSlotValue(gridKind, entity, day, period);
    if (value == 0) {
        // An empty slot has no piece to follow to other slots, so it is tied alone whatever the
        // scope. A cell of -1 stores 0 and unties it.
        SetLink(entity, day, period, cell + 1);
        return;
    }
    if (scope == EDIT_SCOPE_CELL && gridKind <= 3) {
        const int run = RunAt(gridKind, entity, day, period, value);
        // A single column: its place is 0 and its rows are the periods of the run.
        TieRun(gridKind, entity, day, period, run, cell, 0, styles, run);
        return;
    }
    if (scope == EDIT_SCOPE_CELL) {
        TieSharedSlot(gridKind, day, period, value, cell, styles);
        return;
    }
    // Every slot of the same piece (or special slot code), or of every piece of the same lesson.
    auto matches = [&](int v) { return v == value || (scope == EDIT_SCOPE_LESSON && SameLesson(v, value)); };
    const int days = g_settings.g_cycleDays, periods = g_settings.g_periodsPerDay;
    // The wider scopes go through the whole cycle, not just the week on display.
    for (int d = 1; d <= days; ++d) {
        if (gridKind <= 3) {
            for (int e = 1; e <= GridFamilyCount(family); ++e) {
                // Steps over each matching run as a whole, so a run is entered at its first period
                // and its later periods are not taken for new ones.
                for (int p = 1; p <= periods;) {
                    const int v = CellEffectiveValue(family, e, d, p);
                    if (!matches(v)) {
                        ++p;
                        continue;
                    }
                    // Measured for each place found, since the same lesson can run longer
                    // elsewhere; lines the style list lacks there become 0.
                    const int run = RunAt(gridKind, e, d, p, v);
                    for (int i = 0; i < run; ++i) SetLink(e, d, p + i, 0);
                    TieRun(gridKind, e, d, p, run, cell, 0, styles, run);
                    p += run;
                }
            }
            continue;
        }
        // All-entity tables: the first period of each run of a matching value, over the entities
        // that share it there.
        for (int p = 1; p <= periods; ++p) {
            // TieSharedSlot ties all the entities that hold a value at once, so each value is
            // handled once a period and not again for each of them.
            std::vector<int> seen;
            for (int e = 1; e <= GridFamilyCount(family); ++e) {
                const int v = CellEffectiveValue(family, e, d, p);
                if (!matches(v) || std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
                // Only at the first period of its run.
                if (FindCellSpanStart(StandardToolLayout(), gridKind, e, d, p) != p) continue;
                seen.push_back(v);
                // Passes the value found here and not the starting one: with the lesson scope it
                // may be another piece, shared by other entities.
                TieSharedSlot(gridKind, d, p, v, cell, styles);
            }
        }
    }
}

bool FindPieceFirstSlot(int gridKind, int piece, int& entity, int& day, int& period) {
    const int family = GridKindFamily(gridKind);
    if (family == 0 || piece <= 0) return false;
    // Goes by entity, then day, then period, so the slot found is the piece's earliest one in that
    // day. Without a match the three results stay untouched.
    for (int e = 1; e <= GridFamilyCount(family); ++e)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GridFamilyPiece(family, e, d, p) == piece) {
                    entity = e;
                    day = d;
                    period = p;
                    return true;
                }
    return false;
}

int ApplyPrintToolCellByPiece(int gridKind, int piece, int scope, int cell, const std::vector<int>& styles) {
    int entity = 0, day = 0, period = 0;
    // The slot found can start a run because it is the earliest of its day, which the cell scope
    // relies on. A piece that is placed nowhere gives -1 and changes nothing.
    if (!FindPieceFirstSlot(gridKind, piece, entity, day, period)) return -1;
    ApplyPrintToolCell(gridKind, entity, day, period, scope, cell, styles);
    return 0;
}
