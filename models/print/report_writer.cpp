/*
 * Puts lines of fixed-column Shift-JIS text on printed pages along two paths. The job path keeps
 * one open job in g_job from BeginReport to EndReport, breaks full pages by itself and repeats the
 * header; the list path, RunListPrint, holds its printer locally and leaves the content of each
 * page to the job's page function. Both place lines by the line number and line height in
 * g_report, so the print font has to be selected before the first line. IsJobDC separates the two:
 * page breaks and stop polling happen on the open job's context alone.
 */
#include "models/print/report_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/host/app_message.h"
#include "data/host/clock.h"
#include "data/sjis_fit.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "models/print/layout_file.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"

ReportState g_report;

namespace {
[[maybe_unused]] StateResetter resetReport([] { g_report = ReportState{}; });

constexpr int kLineBytes = 299;
constexpr int kExportLineBytes = 4095;
constexpr int kHeadingBytes = 79;
constexpr int kTitleColumn = 25;
constexpr int kTitleBytes = 50;
constexpr int kSchoolNameBytes = 40;
// Must equal the number of PrintReportLine calls in PrintHeaderLines, since the page capacities
// are worked out from it.
constexpr int kHeaderLines = 8;
constexpr int kListFooterMm = 20;

// The open job of a report of its own.
struct ReportJob {
    std::unique_ptr<IPrinterDC> printer;
    // Not owned: the host has to outlive the job, because EndReport still calls it.
    IPrintJobHost* host = nullptr;
    // Once set, lines are counted but not drawn, and EndReport skips EndPage and EndDoc.
    bool dropped = false;
    // Set while header lines are printed, so that PrintReportLine does not break the page among
    // them. Without it a header begun low on a page would start a second header in its own middle.
    bool inHeader = false;
    bool hasHeader = false;
    // The number of the header printed last; ReportNewPage adds 1 before it repeats the header.
    int pageNo = 0;
    std::string title, heading1, heading2;
};
std::unique_ptr<ReportJob> g_job;

// Compares addresses, so a context counts as the job's when it is the very object the job's
// printer hands out.
bool IsJobDC(const IDrawContext& dc) { return g_job && &g_job->printer->DC() == &dc; }

// A blank-free copy of the text's bytes on 300 blanks, cut at 299 bytes.
std::string OutputLine(const std::string& text) {
    std::string line(std::min(text.size(), std::size_t(kLineBytes)), ' ');
    for (std::size_t i = 0; i < line.size(); ++i)
        if (text[i] != ' ' && text[i] != '\0') line[i] = text[i];
    return line;
}

// Takes a double-byte character as lead byte in the high half and second byte in the low half;
// 0xFE is the one single-byte code in the list.
bool IsRuledLine(unsigned code) {
    if (code >= 0x849F && code <= 0x84A9) return true;
    switch (code) {
    case 0x86A2: case 0x86A4: case 0x86AE: case 0x86B2: case 0x86BA: case 0x86B6:
    case 0x86BE: case 0x86CE: case 0x86C6: case 0x86D6: case 0x86DE: case 0xFE:
        return true;
    default: return false;
    }
}

// The screen's resolution mapped onto the page: one logical unit is one screen pixel.
void MapOntoPage(IDrawContext& dc) {
    // The mode comes first because the fixed mapping modes ignore extents, and under MM_ISOTROPIC
    // the window extent has to be set before the viewport extent. With a 96 dpi screen and a 600
    // dpi printer, 96 units cover 600 dots, so one unit is 6.25 dots.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(g_printer.g_screenDpiX, g_printer.g_screenDpiY);
    dc.SetViewportExt(std::max(dc.GetDeviceCaps(LOGPIXELSX), 1), std::max(dc.GetDeviceCaps(LOGPIXELSY), 1));
}


// Selects the print font of the settings and takes its line metrics.
bool SelectReportFont(IDrawContext& dc) {
    dc.SelectFont(SettingsPrintFont(g_printer.g_screenDpiY));
    dc.SetBkMode(TRANSPARENT);
    const TEXTMETRICA tm = dc.GetTextMetrics();
    g_report.g_reportCharWidth = tm.tmAveCharWidth;
    g_report.g_reportLineHeight = tm.tmHeight + tm.tmExternalLeading;
    // BeginReport gives up on false, as it divides by the line height; the list functions ignore
    // the result and use a divisor of at least 1.
    return g_report.g_reportLineHeight > 0 && g_report.g_reportCharWidth > 0;
}

// Drops the open job's document after 中 止.
void PollStop() {
    // A job already dropped is left alone, so the document is aborted once.
    if (!g_job || g_job->dropped) return;
    g_job->host->Pump();
    if (!g_job->host->StopRequested()) return;
    g_job->dropped = true;
    // Lets EndReport tell a stop by the user from a document that could not be sent.
    g_report.g_printCancelled = 1;
    g_job->printer->AbortDoc();
}

void PrintHeaderLines(IDrawContext& dc, int pageNo, const std::string& title, const std::string& heading1,
                      const std::string& heading2);
}  // namespace

void BlankFillLine(std::string& line) {
    line.assign(g_report.g_exportKind != EXPORT_NONE ? kExportLineBytes : kLineBytes, ' ');
}

void BlankFill80(std::string& line) { line.assign(kHeadingBytes, ' '); }

void PutColumn(std::string& line, int column, std::string_view text, int n) {
    if (column < 0) return;
    const int bytes = n < 0 ? int(text.size()) : std::min(n, int(text.size()));
    // The line grows before the copy, because CopySjisText writes straight into its buffer. Eight
    // bytes at column 75 need a line of 83 bytes.
    if (int(line.size()) < column + bytes) line.resize(std::size_t(column + bytes), ' ');
    std::string piece(text.substr(0, std::size_t(bytes)));
    // NULs from fixed-width record fields become blanks; PrintReportLine ends its text at the
    // first NUL and would lose the columns behind it.
    std::replace(piece.begin(), piece.end(), '\0', ' ');
    CopySjisText(line.data() + column, piece.data(), bytes);
}

std::string ReportDateText() {
    const LocalDateTime now = GetClock().Now();
    char text[16];
    // The remainders keep each field at two digits: 7 April 2031 gives 31/04/07, eight bytes that
    // exactly cover the XX/XX/XX at column 40 of the header line.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.year % 100, now.month % 100, now.day % 100);
    return text;
}

std::string ReportTimeText() {
    const LocalDateTime now = GetClock().Now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

DevModeRec ReportDevMode(int orientation, int paperKind) {
    DevModeRec mode = g_printer.g_hasSelection ? g_printer.g_selectedDevMode : DevModeRec{};
    // The field mask is replaced, not extended, so of the selected printer's settings just these
    // three are marked as set. The copy count is the one the record already holds.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.dmOrientation = orientation == 1 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    switch (paperKind) {
    case -1:
    case 1: mode.dmPaperSize = DMPAPER_A4; break;
    case 2: mode.dmPaperSize = DMPAPER_B5; break;
    case 3: mode.dmPaperSize = DMPAPER_B4; break;
    case 4: mode.dmPaperSize = DMPAPER_A3; break;
    case 5:
        mode.dmPaperSize = DMPAPER_USER;
        mode.dmPaperLength = g_printer.g_customPaperLength;
        mode.dmPaperWidth = g_printer.g_customPaperWidth;
        // Length and width are marked as set for the user paper alone; the other kinds are named
        // by dmPaperSize.
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        break;
    default: break;
    }
    return mode;
}

int BeginReport(int orientation, int paperKind, IPrintJobHost& host) {
    // The job stays local until every step has worked and moves into g_job last, so a failed start
    // leaves g_job as it was.
    auto job = std::make_unique<ReportJob>();
    job->printer = Printers().CreateDC(ReportDevMode(orientation, paperKind));
    if (!job->printer) {
        ShowAppMessage(kMsgNoPrinter);
        return 0;
    }
    job->host = &host;
    g_report.g_printCancelled = 0;
    host.BeginJob();
    IDrawContext& dc = job->printer->DC();
    bool open = job->printer->StartDoc(LevelTitle());
    bool pageStarted = open && job->printer->StartPage();
    if (pageStarted) {
        MapOntoPage(dc);
        // A font without usable metrics counts as a page that did not start and takes the same way
        // out.
        pageStarted = SelectReportFont(dc);
    }
    if (!pageStarted) {
        // Nothing of the job stays: the document is dropped and the owner given back.
        if (open) job->printer->AbortDoc();
        host.EndJob();
        ShowAppMessage(kMsgNoPrinter);
        return 0;
    }
    // A printable height of 1056 at line height 16 gives 66 lines, less 2 makes 64. The lower
    // limit of 9 leaves one line under the header on even the smallest page. The division relies
    // on SelectReportFont having returned true.
    g_report.g_reportLinesPerPage = std::max(PrintableHeight(dc) / g_report.g_reportLineHeight - 2, kHeaderLines + 1);
    g_report.g_reportLineNo = 0;
    g_job = std::move(job);
    return 1;
}

IDrawContext* ReportDC() { return g_job ? &g_job->printer->DC() : nullptr; }

namespace {
void PrintHeaderLines(IDrawContext& dc, int pageNo, const std::string& title, const std::string& heading1,
                      const std::string& heading2) {
    std::string line;
    BlankFillLine(line);
    PutColumn(line, 0, kReportHeaderLeft);
    // The right half is laid down with its X placeholders first; date, time and page number then
    // overwrite them at columns 40, 56 and 75.
    PutColumn(line, 40, kReportHeaderRight);
    PutColumn(line, 40, ReportDateText());
    PutColumn(line, 56, ReportTimeText());
    char page[8];
    IntToField(pageNo, 4, page);
    PutColumn(line, 75, std::string_view(page, 4));
    // Ends the line right behind the page number, which fills columns 75 to 78.
    line.resize(79);
    PrintReportLine(line, dc);
    PrintReportLine("", dc);
    std::string school(g_settings.g_dataTitle.substr(0, kSchoolNameBytes));
    std::string schoolLine;
    PutColumn(schoolLine, 0, school);
    PrintReportLine(schoolLine, dc);
    PrintReportLine("", dc);
    std::string titleLine;
    PutColumn(titleLine, kTitleColumn, TrimmedText(title).substr(0, kTitleBytes));
    PrintReportLine(titleLine, dc);
    PrintReportLine("", dc);
    PrintReportLine(heading1, dc);
    PrintReportLine(heading2, dc);
}
}  // namespace

int PrintReportPageHeader(IDrawContext& dc, int pageNo, const std::string& title, const std::string& heading1,
                          const std::string& heading2) {
    const bool job = IsJobDC(dc);
    if (job) {
        // The header is remembered for the job's context alone, so that ReportNewPage can repeat
        // it. It is printed from the current line number; nothing here moves back to the top.
        g_job->hasHeader = true;
        g_job->pageNo = pageNo;
        g_job->title = title;
        g_job->heading1 = heading1;
        g_job->heading2 = heading2;
        g_job->inHeader = true;
    }
    PrintHeaderLines(dc, pageNo, title, heading1, heading2);
    if (job) g_job->inHeader = false;
    return 0;
}

int PrintReportLine(const std::string& text, IDrawContext& dc) {
    const bool job = IsJobDC(dc);
    if (job) {
        // A full page goes on to the next one before the line, so that nothing is drawn below it.
        if (!g_job->inHeader && g_report.g_reportLineNo >= g_report.g_reportLinesPerPage) ReportNewPage(dc);
        PollStop();
        if (g_job->dropped) {
            // Lines of a dropped job still count, so a caller that watches the line number runs on
            // to its end as usual.
            ++g_report.g_reportLineNo;
            return 0;
        }
    }
    const std::string line = OutputLine(text.substr(0, std::min(text.find('\0'), text.size())));
    // The line number alone gives the height: at line height 16 the first line under the eight
    // header lines is drawn at 128.
    DrawReportText(dc, 0, g_report.g_reportLineHeight * g_report.g_reportLineNo, line, int(line.size()));
    ++g_report.g_reportLineNo;
    return 0;
}

int PrintableHeight(IDrawContext& dc) {
    // Device dots to screen units: 6600 dots at 600 dpi with a 96 dpi screen give 6600 * 96 / 600
    // = 1056.
    return MulDiv(dc.GetDeviceCaps(VERTRES), g_printer.g_screenDpiY, std::max(dc.GetDeviceCaps(LOGPIXELSY), 1));
}

int DrawPictureHeader(IDrawContext& dc, int top, int left, int pageNo, const PrintFormatRec& format, double lineHeight) {
    if (!(format.til == 0 || (format.til == 1 && pageNo == 1))) return 0;
    // ☆　  翠環　             日付 YY/MM/DD   時刻 hh:mm    　頁 nnnn
    char page[8];
    // The remainder keeps the number within its four columns; page 10001 shows as 1.
    std::snprintf(page, sizeof page, "%4d", pageNo % 10000);
    const std::string mark = std::string("\x81\x99\x81\x40  \x90\x89\x8A\xC2\x81\x40             \x93\xFA\x95\x74 ") +
                             ReportDateText() + "   \x8E\x9E\x8D\x8F " + ReportTimeText() + "    \x81\x40\x95\xC5 " + page +
                             " ";
    dc.TextOut(left, top, mark);
    EndReportLine(dc);
    dc.TextOut(left, top + int(3 * lineHeight), std::string(SjisFit(g_settings.g_companyName, 32)));
    EndReportLine(dc);
    // The field may fill its whole array without a closing NUL, so the length is bounded by the
    // array.
    const std::string title(format.ctl, strnlen(format.ctl, sizeof format.ctl));
    dc.TextOut(left, top + int(5 * lineHeight), "  " + std::string(SjisFit(title, 50)));
    EndReportLine(dc);
    return 0;
}

void EndReportLine(IDrawContext& dc) {
    ++g_report.g_reportLineNo;
    // Unlike PrintReportLine, this breaks as soon as the page is full, without waiting for the
    // next line.
    if (IsJobDC(dc) && g_report.g_reportLineNo >= g_report.g_reportLinesPerPage) ReportNewPage(dc);
}

void ReportNewPage(IDrawContext& dc) {
    // On a context that is not the open job's, this reset is all that happens.
    g_report.g_reportLineNo = 0;
    if (!IsJobDC(dc)) return;
    PollStop();
    if (!g_job->dropped) {
        if (!g_job->printer->EndPage() || !g_job->printer->StartPage()) {
            g_job->dropped = true;
            g_job->printer->AbortDoc();
            return;
        }
        // Mapping and font are set again for the new page, not taken as kept across StartPage.
        MapOntoPage(dc);
        SelectReportFont(dc);
    }
    // Runs for a stopped job too: the header lines are then counted without being drawn, so line
    // and page numbers go on.
    if (g_job->hasHeader) {
        g_job->inHeader = true;
        ++g_job->pageNo;
        PrintHeaderLines(dc, g_job->pageNo, g_job->title, g_job->heading1, g_job->heading2);
        g_job->inHeader = false;
    }
}

int EndReport() {
    if (!g_job) return 0;
    // Taking the job out of g_job first means that ReportDC and IsJobDC see no open job while the
    // host and the messages run.
    std::unique_ptr<ReportJob> job = std::move(g_job);
    int result = 0;
    if (!job->dropped) {
        const bool ended = job->printer->EndPage();
        // EndDoc is called even after a failed EndPage; a failure of either one aborts the
        // document.
        if (!job->printer->EndDoc() || !ended) {
            job->printer->AbortDoc();
            result = 1;
        }
    }
    job->host->EndJob();
    if (g_report.g_printCancelled == 1) ShowAppMessage(kMsgPrintStopped);
    else if (result == 1) ShowAppMessage(kMsgNoPrinter);
    // Cleared before returning, and the result after a stop is 0, so a caller that needs to know
    // of a stop has to read the flag before calling EndReport.
    g_report.g_printCancelled = 0;
    return result;
}

int DrawReportText(IDrawContext& dc, int x, int y, std::string_view text, int n) {
    n = std::clamp(n, 0, int(text.size()));
    int runStart = 0;
    int i = 0;
    auto flush = [&](int end) {
        // The byte offset serves as the column, which holds because a double-byte character takes
        // two columns.
        if (end > runStart) dc.TextOut(x + runStart * g_report.g_reportCharWidth, y, text.substr(std::size_t(runStart), std::size_t(end - runStart)));
    };
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[std::size_t(i)]);
        // A lead byte that is the last byte within n has no partner and is taken as a single byte.
        const bool twoBytes = IsSjisLeadByte(lead) && i + 1 < n;
        const unsigned code = twoBytes ? (unsigned(lead) << 8) | static_cast<unsigned char>(text[std::size_t(i + 1)]) : lead;
        const int width = twoBytes ? 2 : 1;
        if (IsRuledLine(code)) {
            // A ruled-line character ends the run before it and leaves its columns empty. At
            // character width 8, "AB", 0x849F and "CD" draw AB at x and CD at x + 32.
            flush(i);
            runStart = i + width;
        }
        i += width;
    }
    flush(n);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Lists printed one page at a time

int BeginListPrint(const ListPrintJob& job, IDrawContext& dc) {
    MapOntoPage(dc);
    SelectReportFont(dc);
    // Tenths of a millimetre against 254 to the inch: 200 * 96 / 254 rounds to 76 units on a 96
    // dpi screen.
    const int footer = MulDiv(kListFooterMm * 10, g_printer.g_screenDpiY, 254);
    // With a height of 1056, a footer of 76 and lines of 16, 61 lines fit; less 8 for the header
    // leaves 53, made even as 52.
    int rows = (PrintableHeight(dc) - footer) / std::max(g_report.g_reportLineHeight, 1) - kHeaderLines;
    if (rows % 2 != 0) --rows;
    // Stored before the page count is asked for, because page functions read it again when they
    // print.
    g_report.g_listRowsPerPage = std::max(rows, 2);
    if (job.pageCountOnPage) return std::max(job.pageCountOnPage(dc), 0);
    return job.pageCount ? std::max(job.pageCount(g_report.g_listRowsPerPage), 0) : 0;
}

int PrintListPage(const ListPrintJob& job, IDrawContext& dc, int page) {
    MapOntoPage(dc);
    SelectReportFont(dc);
    // Each page starts at the top here. PrintReportLine breaks no page on a context that is not
    // the open job's, so the page function itself has to stop at the rows a page holds.
    g_report.g_reportLineNo = 0;
    return job.printPage ? job.printPage(dc, page) : 0;
}

DevModeRec ListJobDevMode(const ListPrintJob& job) {
    return job.ownPaper ? job.paper : ReportDevMode(job.orientation, job.paperKind);
}

int RunListPrint(const ListPrintJob& job, IPrintJobHost& host, int firstPage, int lastPage) {
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(ListJobDevMode(job));
    if (!printer) {
        ShowAppMessage(kMsgNoPrinter);
        return 1;
    }
    // From here on, each way out has to call EndJob, and does so before its message is shown.
    host.BeginJob();
    const std::string name = job.documentName.empty() ? std::string(LevelTitle()) : job.documentName;
    if (!printer->StartDoc(name)) {
        host.EndJob();
        ShowAppMessage(kMsgNoPrinter);
        return 2;
    }
    const int count = BeginListPrint(job, printer->DC());
    // A last page of 0 or less means all pages, and one beyond the end is cut: pages 3 to 9 of a
    // list of 5 print 3 to 5.
    const int last = lastPage <= 0 ? count : std::min(lastPage, count);
    for (int page = std::max(firstPage, 1); page <= last; ++page) {
        host.Pump();
        // Asked between pages; the abort drops the whole document, including pages already
        // finished.
        if (host.StopRequested()) {
            printer->AbortDoc();
            host.EndJob();
            ShowAppMessage(kMsgPrintStopped);
            return 3;
        }
        if (!printer->StartPage()) {
            printer->AbortDoc();
            host.EndJob();
            ShowAppMessage(kMsgNoPrinter);
            return 2;
        }
        PrintListPage(job, printer->DC(), page);
        if (!printer->EndPage()) {
            printer->AbortDoc();
            host.EndJob();
            ShowAppMessage(kMsgNoPrinter);
            return 2;
        }
    }
    const bool sent = printer->EndDoc();
    host.EndJob();
    if (!sent) {
        ShowAppMessage(kMsgNoPrinter);
        return 2;
    }
    return 0;
}
