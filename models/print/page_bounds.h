#pragma once
// What fits on the paper: the paper table, the margins kept inside the paper, the bounds of the
// lines (lin) and columns (col) a page can hold with the print font on the printer, the width of
// the row-header column (mch), and the two page maxima (how many days, entities or grids fit
// across and down). The print format dialog holds every value inside them; filing and the
// clipboard refuse a format beyond them.
//
// Lengths on paper are millimetres; widths of the layout (mm, mc, ml, mch, col) are half-width
// characters; lin is lines. Printer values are pixels of the printer.
#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

// The screens a format belongs to: the all-entity tables (and their comparisons) or the grids of
// one entity (and theirs).
enum LayoutFamily : int { FAMILY_TABLE = 1, FAMILY_GRID = 2 };

// The family of a screen code (table: 501, 503, 505, 510-515, 551, 553, 555, 560-563; grid: 502,
// 504, 506, 516-518, 552, 554, 556, 557-559); 0 for another code.
int LayoutFamilyOf(int screen);
// The entity of a screen code (SHEET_CLASSES ... SHEET_STUDENTS); 0 for another code.
int EntityKindOfScreen(int screen);
// The comparison screens: 551 to 556, 559 and 563.
bool IsComparisonScreen(int screen);

// The paper's length (yln) and width (xln) for siz 0-3 and the orientation; false for a user paper
// (siz 4), which keeps its own.
bool PaperSizeMm(int siz, int ang, int& yln, int& xln);

// The printer and print-font measures that the bounds rest on.
struct PrinterMetrics {
    int dpiX = 0, dpiY = 0;
    int charWidth = 0;   // average character width of the print font, printer pixels
    int lineHeight = 0;  // its height and external leading
};
// The globals that the set-up routines measured last.
PrinterMetrics MeasuredPrinterMetrics();

struct PageBounds {
    int linMin = 1, linMax = 999;
    int colMin = 1, colMax = 999;
    int firstMax = 0;   // bound of xsu
    int secondMax = 0;  // bound of ysu
};

// The row-header width of the layout: 4 for a grid; for a horizontal table the name column (mc,
// widened by the teacher items: mc + items with one line per cell, else the wider of the two);
// for a vertical table the header lines above the entity columns (1, 2 with any mcf bit, when hou
// is 1; else mc / 2).
int RowHeaderWidth(const DisplayLayoutRec& layout);

// The bounds of lin and col (both from 1). 10 mm are kept free on each axis. printDrawing keeps
// the line maximum as it was (a page in production measures no lines).
void ComputeLineBounds(const PrintFormatRec& format, const PrinterMetrics& printer, bool printDrawing,
                       PageBounds& bounds);
// After a change (caseNo 1 top, 2 bottom, 3 left, 4 right margin, 0 anything else): margins that
// leave less than 10 mm of paper are taken back (the changed one, or both to a twentieth of the
// paper), the line bounds computed and lin and col brought inside them.
void AdjustMargins(int caseNo, PrintFormatRec& format, const PrinterMetrics& printer, bool printDrawing,
                   PageBounds& bounds);
// The page maxima of the screen's family for the week, writing mch into the layout.
void ComputePageMaxima(int screen, int week, DisplayLayoutRec& layout, const PrintFormatRec& format,
                       const PrinterMetrics& printer, bool printDrawing, PageBounds& bounds);
// Refreshes after any change: the page maxima, then xsu and ysu lowered to them.
void RefreshPageBounds(int screen, int week, DisplayLayoutRec& layout, PrintFormatRec& format,
                       const PrinterMetrics& printer, bool printDrawing, PageBounds& bounds);
