/*
 * Sends a range of timetable pages to the printer as one document. The range is settled first, so
 * an empty one returns before a printer is created. From BeginJob on, every return path calls
 * EndJob, directly or through the two helpers, which also drop the document and show a message.
 */
#include "models/print/print_jobs.h"

#include <algorithm>
#include <memory>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "models/print/timetable_pages.h"

namespace {

// 中 止: the document dropped, told once.
int Stop(IPrinterDC& printer, IPrintJobHost& host) {
    printer.AbortDoc();
    host.EndJob();
    ShowAppMessage(kMsgPrintStopped);
    return PRINT_STOPPED;
}

// A file printer tells why its file could not be written; a printer that failed is not available.
int Fail(IPrinterDC& printer, IPrintJobHost& host) {
    // The abort comes before the failure text is asked for, so a printer must keep that text past
    // AbortDoc.
    printer.AbortDoc();
    host.EndJob();
    if (const char* text = printer.FailureText()) ShowMessage(text, LevelCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    else ShowAppMessage(kMsgNoPrinter);
    return PRINT_FAILED;
}
}  // namespace

int PrintTimetablePages(const TimetablePrintRequest& r, IPrintJobHost& host) {
    const int count = CountTimetablePages(r.layout, r.format, r.screen, r.week, g_printer.g_screenDpiY);
    const int first = std::max(r.firstPage, 1);
    // With 5 pages, a request for 0 to 9 prints 1 to 5, and one for 7 to 9 prints nothing.
    const int last = r.lastPage <= 0 ? count : std::min(r.lastPage, count);
    if (first > last) return PRINT_NO_PAGES;
    std::unique_ptr<IPrinterDC> printer =
        Printers().CreateDC(FormatDevMode(r.format.siz, r.format.ang, r.format.yln, r.format.xln));
    if (!printer) {
        ShowMessage(kNoDriverText, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return PRINT_NO_PRINTER;
    }
    host.BeginJob();
    if (!printer->StartDoc(r.documentName)) return Fail(*printer, host);
    for (int page = first; page <= last; ++page) {
        host.Pump();
        if (host.StopRequested()) return Stop(*printer, host);
        if (!printer->StartPage()) return Fail(*printer, host);
        DrawTemplatePage(r.layout, r.format, r.week, page, r.screen, printer->DC(), g_printer.g_screenDpiX,
                         g_printer.g_screenDpiY);
        if (!printer->EndPage()) return Fail(*printer, host);
    }
    host.Pump();
    // Asked again after the last page, because the document can still be dropped until EndDoc.
    if (host.StopRequested()) return Stop(*printer, host);
    if (!printer->EndDoc()) return Fail(*printer, host);
    host.EndJob();
    return PRINT_DONE;
}
