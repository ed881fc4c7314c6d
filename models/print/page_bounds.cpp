/*
 * Turns paper size, margins and printer measures into the number of lines, columns, days, entities
 * or grids that a printed page can hold. Millimetres become printer pixels through dpi / 25.4, and
 * pixels become lines or columns through the font measures. AdjustMargins settles the margins,
 * calls ComputeLineBounds and clamps lin and col; ComputePageMaxima then divides those by the
 * space one item takes, and RefreshPageBounds lowers xsu and ysu to the result. After a margin
 * change AdjustMargins therefore has to run first, since the maxima rest on lin and col as they
 * stand.
 */
#include "models/print/page_bounds.h"

#include <algorithm>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/display/display_env.h"
#include "models/print/printer.h"

namespace {
constexpr int kFreeMm = 10;            // kept free on each axis of the paper
constexpr int kUnusableSchoolSlot = -11;
constexpr int kMcfSubjectArea = 0x1;
// The two class bits are read together through the mask: 0x4 alone selects the name, both bits the
// abbreviation, and 0x8 alone adds no width.
constexpr int kMcfClassMask = 0xC;
constexpr int kMcfClassName = 0x4;
constexpr int kMcfClassAbbrev = 0xC;
constexpr int kMcfPeriods = 0x10;

struct PaperRow {
    int longMm;
    int shortMm;
};
// Indexed directly by siz 0 to 3, so the order of the rows must not change.
constexpr PaperRow kPaperTable[] = {{297, 210}, {257, 182}, {364, 257}, {420, 297}};

// Held at 1 or more because it serves as a divisor and as a loop limit.
int Ppd() { return std::max(g_settings.g_periodsPerDay, 1); }

// a / b truncated, 0 when b is not positive; a quotient beyond the three digits of a layout value
// is held at 999.
int Div(double a, double b) { return b > 0 ? int(std::clamp(a / b, -999.0, 999.0)) : 0; }

bool IsRoomGrid(int screen) { return screen == 506 || screen == 518 || screen == 556; }

// The tallest selected room: per room the sum over the periods of its busiest day there (at least
// one line a period); never less than the periods of a day.
int TallestRoomLines(int week) {
    const int days = PrintedWeekDays(week);
    // Days of week 1 are numbered on from g_week1Days, so its day 1 is read as day 1 +
    // g_week1Days.
    const int offset = week == 1 ? g_settings.g_week1Days : 0;
    const std::vector<int>& selected = OneEntitySelection(SHEET_ROOMS);
    int tallest = Ppd();
    for (int room = 1; room <= g_store.g_roomCount; ++room) {
        // A room beyond the end of the selection list counts as not selected.
        if (std::size_t(room - 1) >= selected.size() || selected[std::size_t(room - 1)] != 1) continue;
        int lines = 0;
        for (int period = 1; period <= Ppd(); ++period) {
            int most = 1;
            for (int day = 1; day <= days; ++day) most = std::max(most, GetRoomCellCount(room, day + offset, period));
            // With 6 periods, one of them holding 3 lessons on its busiest day and the rest at
            // most 1, the room needs 3 + 5 = 8 lines.
            lines += most;
        }
        tallest = std::max(tallest, lines);
    }
    return tallest;
}
}  // namespace

int LayoutFamilyOf(int screen) {
    switch (screen) {
    case 501: case 503: case 505: case 510: case 511: case 512: case 513: case 514: case 515:
    case 551: case 553: case 555: case 560: case 561: case 562: case 563:
        return FAMILY_TABLE;
    case 502: case 504: case 506: case 516: case 517: case 518: case 552: case 554: case 556:
    case 557: case 558: case 559:
        return FAMILY_GRID;
    default: return 0;
    }
}

int EntityKindOfScreen(int screen) {
    switch (screen) {
    case 501: case 502: case 510: case 511: case 516: case 551: case 552: return SHEET_CLASSES;
    case 503: case 504: case 512: case 513: case 517: case 553: case 554: return SHEET_TEACHERS;
    case 505: case 506: case 514: case 515: case 518: case 555: case 556: return SHEET_ROOMS;
    case 557: case 558: case 559: case 560: case 561: case 562: case 563: return SHEET_STUDENTS;
    default: return 0;
    }
}

bool IsComparisonScreen(int screen) { return (screen >= 551 && screen <= 556) || screen == 559 || screen == 563; }

// With ang 1 the sides swap: siz 0 gives yln 210 and xln 297, otherwise 297 and 210. On false both
// outputs are left untouched.
bool PaperSizeMm(int siz, int ang, int& yln, int& xln) {
    if (siz < 0 || siz > 3) return false;
    const PaperRow& row = kPaperTable[siz];
    yln = ang == 1 ? row.shortMm : row.longMm;
    xln = ang == 1 ? row.longMm : row.shortMm;
    return true;
}

PrinterMetrics MeasuredPrinterMetrics() {
    return {g_printer.g_printerDpiX, g_printer.g_printerDpiY, g_printer.g_printerCharWidth,
            g_printer.g_printerLineHeight};
}

// The pat test comes first, so a grid gets 4 whatever its ty. For a horizontal table with mc 8 and
// items of width 5, ksu 1 gives 13 and any other ksu gives 8.
int RowHeaderWidth(const DisplayLayoutRec& layout) {
    if (layout.pat % 100 >= 20) return 4;
    if (layout.ty != 2) {
        const int extras = TeacherHeaderItemWidth(layout.mcf);
        if (layout.ksu == 1) return layout.mc + extras;
        return std::max(layout.mc, extras);
    }
    if (layout.hou == 1) return layout.mcf != 0 ? 2 : 1;
    return layout.mc / 2;
}

void ComputeLineBounds(const PrintFormatRec& format, const PrinterMetrics& printer, bool printDrawing,
                       PageBounds& bounds) {
    // A user paper is also stored in the printer globals at ten times its millimetres, even when
    // printDrawing skips the line maximum.
    if (format.siz == 4) {
        g_printer.g_customPaperLength = format.yln * 10;
        g_printer.g_customPaperWidth = format.xln * 10;
    }
    if (!printDrawing && printer.lineHeight > 0)
        bounds.linMax = Div((format.yln - format.uma - format.dma - kFreeMm) * (printer.dpiY / 25.4), printer.lineHeight);
    // Without a measured character width colMax keeps its earlier value. For the lines above, 297
    // mm less margins of 10 and 10 and the free 10 leaves 267 mm; at 254 dpi that is 2670 pixels,
    // or 66 lines of 40.
    if (printer.charWidth > 0)
        bounds.colMax = Div((format.xln - format.lma - format.rma - kFreeMm) * (printer.dpiX / 25.4), printer.charWidth);
    bounds.linMin = bounds.colMin = 1;
}

void AdjustMargins(int caseNo, PrintFormatRec& f, const PrinterMetrics& printer, bool printDrawing,
                   PageBounds& bounds) {
    // With yln 210, dma 60 and uma changed to 150, the sum 210 exceeds 200, so uma goes back to
    // 140. The margin that was not changed keeps its value.
    if (f.uma + f.dma > f.yln - kFreeMm) {
        if (caseNo == 1) f.uma = f.yln - f.dma - kFreeMm;
        else if (caseNo == 2) f.dma = f.yln - f.uma - kFreeMm;
        else f.uma = f.dma = f.yln / 20;
    }
    if (f.lma + f.rma > f.xln - kFreeMm) {
        if (caseNo == 3) f.lma = f.xln - f.rma - kFreeMm;
        else if (caseNo == 4) f.rma = f.xln - f.lma - kFreeMm;
        else f.lma = f.rma = f.xln / 20;
    }
    ComputeLineBounds(f, printer, printDrawing, bounds);
    // The lower bound is applied last, so lin stays at 1 even when linMax comes out as 0.
    f.lin = std::max(std::min(f.lin, bounds.linMax), bounds.linMin);
    f.col = std::max(std::min(f.col, bounds.colMax), bounds.colMin);
}

void ComputePageMaxima(int screen, int week, DisplayLayoutRec& l, const PrintFormatRec& f,
                       const PrinterMetrics& printer, bool printDrawing, PageBounds& bounds) {
    // Must come first: the table branches subtract mch, as columns in a horizontal table and as
    // lines in a vertical one.
    l.mch = RowHeaderWidth(l);
    const int days = PrintedWeekDays(week);
    const int cell = l.ml + l.mm;
    if (LayoutFamilyOf(screen) != FAMILY_GRID) {
        if (l.ty != 2) {
            const int room = f.col - l.mch - 2;
            if (!(l.prn & 1)) {
                bounds.firstMax = Div(room, double(cell) * Ppd());
            } else {
                // Days from the start day, each counting only the periods the school uses.
                const int offset = week == 1 ? g_settings.g_week1Days : 0;
                int taken = 0, slots = 0;
                for (int d = std::max(l.dx, 0); d < days; ++d) {
                    for (int period = 1; period <= Ppd(); ++period)
                        if (GetSchoolSlotState(d + 1 + offset, period) != kUnusableSchoolSlot) ++slots;
                    // Slots add up over the days taken. With cell 5, room 100 and 6 usable periods
                    // a day, the widths run 30, 60, 90, 120, so 3 days fit.
                    if (double(cell) * slots > room) break;
                    ++taken;
                }
                bounds.firstMax = taken;
            }
            bounds.secondMax = Div(f.lin - (f.til == 2 ? 2 : 4), l.ksu);
            // Days run across here, so the count also stops at those left from the start day: 6
            // days with dx 2 leave 4.
            bounds.firstMax = std::min({bounds.firstMax, days, days - l.dx});
        } else {
            bounds.firstMax = Div(f.col - 3 * l.ml - 4, cell);
            bounds.secondMax = Div(f.lin - l.mch - (f.til == 2 ? 0 : 2), double(l.ksu) * Ppd());
            // In a vertical table the days run down the page, so the day limit falls on secondMax
            // instead.
            bounds.secondMax = std::min({bounds.secondMax, days, days - l.dx});
        }
        return;
    }
    // Outside print drawing each line is reckoned one pixel taller, which makes the grid count
    // slightly more cautious.
    const double lh = printer.lineHeight + (printDrawing ? 0 : 1);
    const double cw = printer.charWidth;
    const double fx = printer.dpiX / 25.4, fy = printer.dpiY / 25.4;
    int extras = (l.mcf & kMcfSubjectArea) ? 4 : 1;
    if ((l.mcf & kMcfClassMask) == kMcfClassName) extras += 9;
    if ((l.mcf & kMcfClassMask) == kMcfClassAbbrev) extras += 4;
    if (l.mcf & kMcfPeriods) extras += 3;
    // True when the heading needs at least the width of the day columns; the grid is then charged
    // a third extra line. With xx 5, cell 4, ml 2, mc 20 and extras 10, 26 <= 33 holds.
    const bool narrow = l.xx * cell + l.ml + 4 <= l.mc + l.ml + 1 + extras;
    // The gap xds is in millimetres and is charged to every grid, the last included. With col 100,
    // cw 20, cell 4, 6 days and a 50-pixel gap, 2000 / 650 gives 3.
    bounds.firstMax = f.col < 1 ? 0 : Div(f.col * cw, (cell * days + 6) * cw + l.xds * fx);
    // Room grids are sized by the tallest selected room, so one count suits all the selected
    // rooms.
    const int periods = IsRoomGrid(screen) ? TallestRoomLines(week) : Ppd();
    if (f.lin < 1) {
        bounds.secondMax = 0;
    } else {
        const int lines = f.til == 2 ? f.lin : f.lin - 4;
        bounds.secondMax = Div(lines * lh, l.ksu * periods * lh + l.yds * fy + (narrow ? 3 : 2) * lh);
    }
}

void RefreshPageBounds(int screen, int week, DisplayLayoutRec& layout, PrintFormatRec& format,
                       const PrinterMetrics& printer, bool printDrawing, PageBounds& bounds) {
    ComputePageMaxima(screen, week, layout, format, printer, printDrawing, bounds);
    // The counts are only ever lowered: a larger maximum does not raise them again, and a maximum
    // of 0 brings them to 0.
    layout.xsu = std::min(layout.xsu, bounds.firstMax);
    layout.ysu = std::min(layout.ysu, bounds.secondMax);
}
