/*
 * Measures the merged cells of the timetable grids and cuts the edited text of such a cell into
 * the parts its single slots show. ComputeCellSpan works from CellEffectiveValue, so a slot code
 * takes precedence over a piece, and FindCellSpanStart steps through a day by the runs it returns.
 * GetEditedCellLines goes from a slot to its cell record, sizes the text block with
 * ComputeEditedCellSize and takes a window of it with TextWindow. The timetable, the settings and
 * the print-layout tables are shared state that is read here and not changed, so they must be
 * filled first.
 */
#include "models/display/cell_spans.h"

#include <algorithm>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "models/display/display_env.h"

namespace {
constexpr int kUnitBytes = 22;     // bytes of one grid column in an edited text block
constexpr int kUnitLines = 4;      // lines of one grid row
// Equals one unit without its two separating bytes, 22 - 2.
constexpr int kOneEntityTextWidth = 20;
constexpr int kFamilyClass = 1, kFamilyTeacher = 2, kFamilyRoom = 3;

// States from -1 upwards, and the codes excluded here, leave the piece as the value of the cell.
bool IsSlotCode(int family, int state) {
    if (state >= -1 || state == CELL_FORBIDDEN || state == CELL_UNUSABLE) return false;
    return !(family == kFamilyTeacher && state == CELL_UNDESIRABLE);
}

// The length of a piece in periods. A number outside the piece table or a failed lookup counts as
// 1, and the result is at least 1, so a walk that advances by it moves on.
int PieceBlock(int piece) {
    int block = 1, units1 = 0, units2 = 0;
    if (piece < 1 || piece > g_store.g_pieceCount || GetPieceUnits(piece, block, units1, units2) < 0) return 1;
    return std::max(block, 1);
}

// The hundreds of pat are dropped first, so 121 is judged like 21.
bool OneEntityPattern(int pat) {
    const int p = pat % 100;
    return p >= 21 && p <= 24;
}

// The window of an edited text line from byte `from`, `width` bytes wide: a double-byte character
// that the left edge would cut leaves a blank; a lead byte at the right edge is dropped, unless the
// window may take one byte more to complete it.
std::string TextWindow(const std::string& line, int from, int width, bool mayComplete) {
    if (from < 0 || from >= int(line.size()) || width <= 0) return std::string(std::size_t(std::max(width, 0)), ' ');
    std::string out;
    int i = from;
    // A second byte at the left edge: its character began before the window.
    if (i > 0 && IsSjisSecondByte(line.data(), i)) {
        out += ' ';
        ++i;
    }
    while (int(out.size()) < width && i < int(line.size())) {
        const unsigned char c = static_cast<unsigned char>(line[std::size_t(i)]);
        if (IsSjisLeadByte(c)) {
            // With 4 of 5 bytes filled, a double-byte character is left out and the fifth byte
            // becomes a blank. With mayComplete it is taken whole and the result is 6 bytes long;
            // the window that follows then starts at its second byte and shows a blank there.
            if (int(out.size()) + 2 > width && !mayComplete) break;
            out += line.substr(std::size_t(i), 2);
            i += 2;
        } else {
            out += char(c);
            ++i;
        }
    }
    // Pads a short result but keeps the one extra byte of a completed character.
    out.resize(std::size_t(std::max(width, int(out.size()))), ' ');
    return out;
}
}  // namespace

// Family 0, which GridKindFamily gives for an unknown kind, has no entities, so loops over it do
// not run.
int GridFamilyCount(int family) {
    switch (family) {
    case kFamilyClass: return g_store.g_classCount;
    case kFamilyTeacher: return g_store.g_teacherCount;
    case kFamilyRoom: return g_store.g_roomCount;
    default: return 0;
    }
}

int GridFamilyState(int family, int entity, int day, int period) {
    switch (family) {
    case kFamilyClass: return GetClassCellState(entity, day, period);
    case kFamilyTeacher: return GetTeacherCellState(entity, day, period);
    case kFamilyRoom: return GetRoomCellState(entity, day, period);
    default: return 0;
    }
}

int GridFamilyPiece(int family, int entity, int day, int period) {
    switch (family) {
    case kFamilyClass: return GetClassCellPiece(entity, day, period);
    case kFamilyTeacher: return GetTeacherCellPiece(entity, day, period);
    case kFamilyRoom: return GetRoomCellPiece(entity, day, period);
    default: return 0;
    }
}

bool ReadPrintToolCell(int n, PrintToolCellRec& rec) {
    const auto& cells = g_store.g_printToolCells;
    // The table is a plain byte array: record n is complete when n x 16 bytes are there, so record
    // 2 needs 32.
    if (n < 1 || std::size_t(n) * sizeof(PrintToolCellRec) > cells.size()) return false;
    std::memcpy(&rec, cells.data() + std::size_t(n - 1) * sizeof(PrintToolCellRec), sizeof rec);
    return true;
}

// The kinds repeat the three families in order: kind 8 gives 7 % 3 + 1 = 2, teachers.
int GridKindFamily(int kind) { return kind < 1 || kind > 9 ? 0 : (kind - 1) % 3 + 1; }

int CellEffectiveValue(int family, int entity, int day, int period) {
    const int state = GridFamilyState(family, entity, day, period);
    if (IsSlotCode(family, state)) return state;
    return GridFamilyPiece(family, entity, day, period);
}

int ComputeCellSpan(const DisplayLayoutRec& layout, int value, int kind, int entity, int day, int period,
                    CellSpan& span) {
    const int family = GridKindFamily(kind);
    const int state = GridFamilyState(family, entity, day, period);
    // The cell's own state overrides the argument, so a caller may pass just the piece, as
    // FindCellSpanStart does.
    if (IsSlotCode(family, state)) value = state;
    span = CellSpan{};
    if (value < 0) {
        const int ppd = g_settings.g_periodsPerDay;
        auto sameAt = [&](int p) { return CellEffectiveValue(family, entity, day, p) == value; };
        // A teacher's △ period neither ends nor lengthens a run of one slot code.
        auto passedOver = [&](int p) {
            return family == kFamilyTeacher && GridFamilyState(family, entity, day, p) == CELL_UNDESIRABLE;
        };
        // Counts outwards from the period in both directions and stops at the first other value.
        // For a teacher with the same code in periods 2 and 4 and △ in 3, the run seen from period
        // 2 is 2, not 3.
        for (int p = period - 1; p >= 1; --p) {
            if (passedOver(p)) continue;
            if (!sameAt(p)) break;
            ++span.run;
        }
        for (int p = period + 1; p <= ppd; ++p) {
            if (passedOver(p)) continue;
            if (!sameAt(p)) break;
            ++span.run;
        }
        // Starts from 0 because the loop meets the entity itself too. The sharing entities are
        // counted over the whole table and need not stand next to each other.
        span.shares = 0;
        for (int e = 1; e <= GridFamilyCount(family); ++e)
            if (CellEffectiveValue(family, e, day, period) == value) ++span.shares;
        span.shares = std::max(span.shares, 1);
    } else if (value > 0) {
        // A piece brings its length and its number of sharers from its own record, so its
        // neighbours are not searched. In the one-entity kinds shares stays 1.
        span.run = PieceBlock(value);
        if (kind >= 4 && value <= g_store.g_pieceCount) {
            const PieceRec& p = g_store.g_pieces[std::size_t(value - 1)];
            span.shares = std::max(1, (kind == 4 || kind == 7) ? p.shareCount : p.staffRowCount);
        }
    }
    const int ml = layout.ml, mm = layout.mm, ksu = layout.ksu;
    if (kind >= 1 && kind <= 3) {
        span.width = mm;
        // Each period takes ksu lines and one rule line, and the last rule is not part of the
        // cell: ksu 3 and run 2 give 4 x 2 - 1 = 7.
        span.height = (ksu + 1) * span.run - 1;
        span.textWidth = kOneEntityTextWidth;
        span.textLines = span.run * kUnitLines - 1;
    } else if (kind >= 4 && kind <= 6) {
        // The gaps of ml characters between the joined columns belong to the cell, the one after
        // the last does not: ml 2, mm 10 and run 2 give 22.
        span.width = (ml + mm) * span.run - ml;
        span.height = (ksu + 1) * span.shares - 1;
        span.textWidth = span.run * kUnitBytes - 2;
        span.textLines = span.shares * kUnitLines - 1;
    } else {
        // With the slots down, run and shares change places: the sharers set the width and the
        // periods the height.
        span.width = (ml + mm) * span.shares - ml;
        span.height = (ksu + 1) * span.run - 1;
        span.textWidth = span.shares * kUnitBytes - 2;
        span.textLines = span.run * kUnitLines - 1;
    }
    return span.textLines * span.textWidth;
}

// Walks the day from period 1, jumping from run to run, until a run reaches the period. If a run
// of 2 starts at period 1, period 2 gives 1 + 2 - 1 = 2 and the answer is 1.
int FindCellSpanStart(const DisplayLayoutRec& layout, int kind, int entity, int day, int period) {
    const int family = GridKindFamily(kind);
    int p = 1;
    while (p <= g_settings.g_periodsPerDay) {
        CellSpan span;
        ComputeCellSpan(layout, GridFamilyPiece(family, entity, day, p), kind, entity, day, p, span);
        if (p + span.run - 1 >= period) return p;
        p += std::max(span.run, 1);
    }
    return -1;
}

// Here run holds the columns and shares the rows, whichever way the slots lie. Two columns make
// text lines of 2 x 22 - 2 = 42 bytes.
CellSpan ComputeEditedCellSize(const DisplayLayoutRec& layout, int w, int h) {
    CellSpan size;
    size.run = w;
    size.shares = h;
    size.width = w * (layout.ml + layout.mm) - layout.ml;
    size.height = h * layout.ksu - 1;
    size.textWidth = w * kUnitBytes - 2;
    size.textLines = h * kUnitLines - 1;
    return size;
}

int GetEditedCellLines(const DisplayLayoutRec& layout, int value, int entity, int day, int period, int slotCell,
                       std::array<std::string, 3>& lines) {
    const int mm = std::max(layout.mm, 0), ml = std::max(layout.ml, 0);
    // Blank lines of the cell's width are set first, so every early return leaves something that
    // can be drawn.
    for (auto& line : lines) line.assign(std::size_t(mm), ' ');
    int cell = slotCell, k = 0;
    // A later slot of the cell points back to the first one: -2 gives k = 1, and the record number
    // is read one period earlier.
    if (slotCell < -1) {
        k = -slotCell - 1;
        const int first = period - k;
        if (first < 1) return 0;
        cell = g_store.g_printToolSlotCell[std::size_t(SlotIndex(entity, day, first))];
    }
    PrintToolCellRec rec;
    if (cell < 1 || !ReadPrintToolCell(cell, rec)) return 0;
    const CellSpan size = ComputeEditedCellSize(layout, rec.cols, rec.rows);
    const auto& text = g_store.g_printToolText;
    // Line n of the block, lines being stored end to end at a fixed width. A line outside the
    // block or the stored text comes back empty, which the callers below turn into blanks.
    auto blockLine = [&](int n) -> std::string {
        if (n < 0 || n >= size.textLines || rec.textOffset < 0) return {};
        const std::size_t at = std::size_t(rec.textOffset) + std::size_t(n) * std::size_t(size.textWidth);
        if (at >= text.size()) return {};
        return std::string(text.data() + at, std::min<std::size_t>(std::size_t(size.textWidth), text.size() - at));
    };
    // The caller's array has three lines, so ksu must not exceed 3.
    const int ksu = std::clamp(layout.ksu, 1, 3);
    if (OneEntityPattern(layout.pat)) {
        for (int u = 0; u < ksu; ++u) lines[std::size_t(u)] = FitText(blockLine(k * ksu + u), mm);
        return 0;
    }
    // All-entity tables: the entity's place in the group that shares the cell.
    const int pattern = layout.pat % 100;
    const int family = pattern % 10;
    // The value argument is replaced by the cell's current one, against which the group is
    // counted.
    value = CellEffectiveValue(family, entity, day, period);
    int i = 0;
    for (int e = 1; e < entity; ++e)
        if (CellEffectiveValue(family, e, day, period) == value) ++i;
    if (layout.ty != 2) {
        // A slot that is not the last also shows the ml characters of the gap to its right, so the
        // text runs on across the joined columns. With ml 2 and mm 10, slot k = 1 starts at byte
        // 12.
        const bool last = k == rec.cols - 1 || rec.cols <= 1;
        for (int u = 0; u < ksu; ++u)
            lines[std::size_t(u)] = TextWindow(blockLine(i * ksu + u), k * (ml + mm), last ? mm : mm + ml, !last);
    } else {
        // With the slots down, the entities lie side by side: i picks the window and k the lines.
        // The group also ends where the next shown entity holds another value, which on a printed
        // page depends on the selection.
        const bool last = i + 1 == rec.cols || NextRowCellValue(layout, entity - 1, day, period) != value;
        for (int u = 0; u < ksu; ++u)
            lines[std::size_t(u)] = TextWindow(blockLine(k * ksu + u), i * (ml + mm), last ? mm : mm + ml, !last);
    }
    return 0;
}

// An entity beyond the end of the selection list counts as not selected. On a page with the
// selection 1, 0, 1, row 0 skips row 1 and reads entity 3.
int NextRowCellValue(const DisplayLayoutRec& layout, int row, int day, int period) {
    const int pattern = layout.pat % 100;
    const int kind = pattern % 10;
    const int family = kind >= 1 && kind <= 3 ? kind : 0;
    const int n = GridFamilyCount(family);
    int next = row + 1;  // 0-based
    if (g_drawing.g_pageOutput == 1) {
        const std::vector<int>& selection =
            pattern < 20 ? AllEntitySelection(kind) : OneEntitySelection(kind);
        while (next < n && (std::size_t(next) >= selection.size() || selection[std::size_t(next)] != 1)) ++next;
    }
    // No slot code equals -1, since IsSlotCode accepts just states below it.
    if (next >= n) return -1;
    return CellEffectiveValue(family, next + 1, day, period);
}
