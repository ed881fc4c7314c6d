/*
 * Cuts the exam grid into printed pages and draws each one with the same DrawExamGrid the screen
 * uses. ComputeExamPageLayout finds how many whole slots and rows a page holds, and ExamPageOrigin
 * turns a page number into the first slot and row. MakeExamPrintJob measures the paper once and
 * hands out two callbacks, one counting the pages and one printing a page. Both compute the layout
 * anew from the report metrics and the timetable, so these must not change between counting and
 * printing, or the pages no longer fit together.
 */
#include "models/exam/exam_print.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "data/host/message_service.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_table.h"
#include "models/print/printer.h"
#include "models/print/report_writer.h"

namespace {

// Rounds up, so that a partly filled last page is counted: 25 slots at 11 a page give 3. A count
// of 0 gives 0 pages.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// A count in printer units brought to the screen-sized units of the printed page, with the real
// ratio of the two resolutions.
int ScaledCount(int count, int printerDpi, int screenDpi) {
    // Multiplied in 64 bits so that the product cannot overflow an int; 100 at 600 and 96 dpi
    // gives 16. With equal resolutions the count is unchanged.
    return int((long long)count * screenDpi / printerDpi);
}

}  // namespace

int ComputeExamPageLayout(const ExamPrintInput& in, ExamPageLayout& layout) {
    // Cleared first, so that a refused layout reports 0 pages.
    layout = ExamPageLayout{};
    if (in.printerDpiX <= 0 || in.printerDpiY <= 0 || in.screenDpiX <= 0 || in.screenDpiY <= 0 || in.charWidth <= 0 ||
        in.lineHeight <= 0)
        return -1;
    layout.left = in.charWidth;
    layout.top = 3 * in.lineHeight;
    const int width = in.pageWidth - layout.left, height = in.pageHeight - layout.top;
    layout.columnWidth = in.cellChars * in.charWidth + 3;
    layout.rowHeight = 2 * in.lineHeight + 4;
    // For cells of 8 characters of width 8, lines of 16, a page of 1000 x 700 and equal
    // resolutions, 906 / 67 = 13 slots and 633 / 36 = 17 rows fit. Taking off 2 and 4 leaves 11
    // slots and 13 rows a page.
    const int fitSlots = (width - (in.cellChars + 2) * in.charWidth - 6) / layout.columnWidth;
    const int fitRows = (height - in.lineHeight - 3) / layout.rowHeight;
    layout.slotsPerPage = std::max(0, ScaledCount(fitSlots, in.printerDpiX, in.screenDpiX) - 2);
    layout.rowsPerPage = std::max(0, ScaledCount(fitRows, in.printerDpiY, in.screenDpiY) - 4);
    // Also keeps the page divisions below from getting a divisor of 0. An empty timetable is no
    // error: it returns 0 with 0 pages.
    if (layout.slotsPerPage == 0 || layout.rowsPerPage == 0) return -1;
    layout.columnPages = CeilDiv(in.slotCount, layout.slotsPerPage);
    layout.rowPages = CeilDiv(in.rowCount, layout.rowsPerPage);
    layout.pages = layout.columnPages * layout.rowPages;
    return 0;
}

bool ExamPageOrigin(const ExamPageLayout& layout, int page, int& firstSlot, int& firstRow) {
    if (page < 1 || page > layout.pages || layout.rowPages <= 0) return false;
    // Pages run down the rows first, then on to the next slots. With 11 slots and 13 rows a page
    // and 3 row pages, page 5 starts at slot 11 and row 13.
    firstSlot = layout.slotsPerPage * ((page - 1) / layout.rowPages);
    firstRow = layout.rowsPerPage * ((page - 1) % layout.rowPages);
    return true;
}

std::string ExamPageHeader(const std::string& date, const std::string& time, int page) {
    // "☆　  翠環　                       日付 " and "XX/XX/XX   時刻 XX:XX       　　頁 XXXX ".
    std::string line = "\x81\x99\x81\x40  \x90\x89\x8A\xC2\x81\x40                       \x93\xFA\x95\x74 ";
    // Takes the last 8 bytes, so a date in the form YYYY/MM/DD loses its century. A date or time
    // that is too short becomes blanks of the same width, which keeps the later columns in place.
    line += date.size() >= 8 ? date.substr(date.size() - 8) : std::string(8, ' ');
    line += "   \x8E\x9E\x8D\x8F ";
    line += time.size() >= 5 ? time.substr(0, 5) : std::string(5, ' ');
    line += "       \x81\x40\x81\x40\x95\xC5 ";
    char number[16];
    std::snprintf(number, sizeof number, "%4d", page);
    line += number;
    return line;
}

namespace {

struct PageArea {
    int width = 0, height = 0;  // logical units (screen pixels)
};

// The printable area of the report paper in the screen's units.
PageArea MeasurePage(int orientation, int paperKind) {
    PageArea area;
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(ReportDevMode(orientation, paperKind));
    // Without a printer the area stays 0 x 0, which the layout refuses as too small.
    if (!printer) return area;
    IDrawContext& dc = printer->DC();
    // Device pixels become screen pixels: 6600 at 600 dpi are 1056 at 96 dpi. The max guards the
    // division against a resolution reported as 0.
    area.width = int((long long)dc.GetDeviceCaps(HORZRES) * g_printer.g_screenDpiX / std::max(dc.GetDeviceCaps(LOGPIXELSX), 1));
    area.height = int((long long)dc.GetDeviceCaps(VERTRES) * g_printer.g_screenDpiY / std::max(dc.GetDeviceCaps(LOGPIXELSY), 1));
    return area;
}

ExamPrintInput InputOf(const ExamGridView& view, const PageArea& page) {
    ExamPrintInput in;
    in.charWidth = g_report.g_reportCharWidth;
    in.lineHeight = g_report.g_reportLineHeight;
    in.pageWidth = page.width;
    in.pageHeight = page.height;
    in.cellChars = ExamCellChars(view);
    // Metrics and page are both in the screen's units on the mapped page.
    in.printerDpiX = in.screenDpiX = std::max(g_printer.g_screenDpiX, 1);
    in.printerDpiY = in.screenDpiY = std::max(g_printer.g_screenDpiY, 1);
    in.slotCount = g_exam.g_examSlotCount;
    in.rowCount = ExamRowCount(view.rowKind);
    return in;
}

}  // namespace

ListPrintJob MakeExamPrintJob(const ExamGridView& screen) {
    ListPrintJob job;
    job.documentName = kExamCaption;
    job.orientation = 2;
    job.paperKind = 1;
    const PageArea page = MeasurePage(job.orientation, job.paperKind);
    // Both callbacks hold copies of the view and the page, since they run after this function has
    // returned.
    job.pageCount = [screen, page](int) {
        ExamPageLayout layout;
        if (ComputeExamPageLayout(InputOf(screen, page), layout) != 0) {
            ShowMessage(kExamPageTooSmallText, kExamCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            return 0;
        }
        return layout.pages;
    };
    job.printPage = [screen, page](IDrawContext& dc, int pageNo) {
        ExamPageLayout layout;
        int firstSlot = 0, firstRow = 0;
        // Fails without a message; the one about the paper size is shown when the pages are
        // counted.
        if (ComputeExamPageLayout(InputOf(screen, page), layout) != 0 ||
            !ExamPageOrigin(layout, pageNo, firstSlot, firstRow))
            return 0;
        if (PrintReportLine(ExamPageHeader(ReportDateText(), ReportTimeText(), pageNo), dc) == -1) return 0;
        ExamGridView view = screen;
        view.charWidth = g_report.g_reportCharWidth;
        view.lineHeight = g_report.g_reportLineHeight;
        view.left = layout.left;
        view.top = layout.top;
        view.firstSlot = firstSlot;
        view.firstRow = firstRow;
        view.visibleSlots = layout.slotsPerPage;
        view.visibleRows = layout.rowsPerPage;
        view.printing = true;
        view.selectionKind = 0;
        // True once the page reaches the last slot: with 25 slots and 11 a page, the pages
        // starting at slot 22 get the total column, those at 0 and 11 do not.
        view.withTotal = firstSlot + layout.slotsPerPage >= g_exam.g_examSlotCount;
        DrawExamGrid(dc, view);
        return 1;
    };
    return job;
}
