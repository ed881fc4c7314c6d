#pragma once
// The report writer: plain text lists on the printer, lines of Shift-JIS text in fixed character
// columns, each page opened by the standard header (product mark, date, time, page number, the
// school's name, a title and two column-heading lines).
//
// Two ways to drive it:
// - a job of its own: BeginReport, then per page PrintReportPageHeader and the lines
//   (PrintReportLine and EndReportLine, or ReportNewPage), then EndReport. The job shows its
//   progress box through its host; 中 止 drops the document (nothing reaches the printer, a file
//   printer's partial file is removed) and EndReport then says so once (message 109). A page that
//   is full breaks by itself and the next page starts with the same header (with its own page
//   number), so that no line is drawn below the page and no page goes without its header.
// - one page at a time under a list screen's print (RunListPrint): the screen gives the page
//   count for the rows a page holds and prints page n with PrintReportPageHeader and
//   PrintReportLine.
//
// Columns count bytes from 0; a line holds at most 299 bytes.
#include <functional>
#include <string>
#include <string_view>

#include "data/host/draw_context.h"
#include "models/print/printer.h"

struct PrintFormatRec;

// What a text export and the reports share: the export under way and the text form of filing.
inline constexpr int EXPORT_NONE = 0;
inline constexpr int EXPORT_TEXT = 1;  // filing (text or CSV) or the CSV export
inline constexpr int EXPORT_XML = 2;

struct ReportState {
    int g_exportKind = EXPORT_NONE;
    int g_filingKind = 0;  // 0 comma-separated, 1 space-separated
    std::string g_reportTitle, g_reportHeading1, g_reportHeading2;
    std::string g_reportText;
    int g_reportLineHeight = 0;
    int g_reportCharWidth = 0;
    int g_reportLineNo = 0;
    int g_reportLinesPerPage = 0;
    int g_listRowsPerPage = 0;
    int g_printCancelled = 0;
};
extern ReportState g_report;

// The two halves of the first header line (Shift-JIS): "☆　  翠環　 ... 日付 " and
// "XX/XX/XX   時刻 XX:XX ... 頁 XXXX " for the reports (40 bytes each), and the shorter pair of the
// timetable pages (30 and 35 bytes).
inline constexpr char kReportHeaderLeft[] =
    "\x81\x99\x81@  \x90\x89\x8A\xC2\x81@                       \x93\xFA\x95t ";
inline constexpr char kReportHeaderRight[] = "XX/XX/XX   \x8E\x9E\x8D\x8F XX:XX       \x81@\x81@\x95\xC5 XXXX ";
inline constexpr char kPageHeaderLeft[] = "\x81\x99\x81@  \x90\x89\x8A\xC2\x81@             \x93\xFA\x95t ";
inline constexpr char kPageHeaderRight[] = "XX/XX/XX   \x8E\x9E\x8D\x8F XX:XX    \x81@\x95\xC5 XXXX ";

// A line of blanks: 4095 while a text export runs, else 299.
void BlankFillLine(std::string& line);
// 79 blanks.
void BlankFill80(std::string& line);
// Writes text into line at a column (growing the line with blanks when needed), at most n bytes
// of it (all when n is negative), cut without splitting a double-byte character.
void PutColumn(std::string& line, int column, std::string_view text, int n = -1);
// "YY/MM/DD" and "hh:mm" of the clock (data/clock.h).
std::string ReportDateText();
std::string ReportTimeText();

// Paper kinds of the reports: 1 (or -1) A4, 2 B5, 3 B4, 4 A3, 5 the user paper of
// g_customPaperLength x g_customPaperWidth; any other the printer's own. Orientation 1 portrait,
// any other landscape.
DevModeRec ReportDevMode(int orientation, int paperKind);

// Opens a job on the printer: 1 open (the host's progress box shown, page 1 started, the print
// font of the settings selected with its line metrics), 0 not (message 106; every step already
// taken is undone).
[[nodiscard]] int BeginReport(int orientation, int paperKind, IPrintJobHost& host = HeadlessPrintJobHost());
// The drawing context of the open job; nullptr without one.
IDrawContext* ReportDC();
// The eight header lines: the mark, date, time and page number; the school's name; the title from
// column 25 (at most 50 bytes); the two headings. 0.
int PrintReportPageHeader(IDrawContext& dc, int pageNo, const std::string& title, const std::string& heading1,
                          const std::string& heading2);
// The printable height of a page mapped onto the screen's resolution (as a list's page is), in
// its logical units.
int PrintableHeight(IDrawContext& dc);
// The header of a timetable picture, drawn when the format's header mode (til) is 0 (every page)
// or 1 and pageNo is 1: at top the mark, the date (columns 30-37), the time (46-50) and the page
// number (60-63, right-aligned); three lines (lineHeight each) lower the school's name (at most 32
// bytes); two lines further the format's title (at most 50 bytes) from column 2. Each with TextOut
// at left, every byte one column of the drawing context. 0.
int DrawPictureHeader(IDrawContext& dc, int top, int left, int pageNo, const PrintFormatRec& format, double lineHeight);
// Draws a line (its bytes that are not blanks, at their columns) and moves to the next. 0.
int PrintReportLine(const std::string& text, IDrawContext& dc);
// Ends the line: one empty line more; a page that is full goes on to the next.
void EndReportLine(IDrawContext& dc);
// Ends the page and starts the next, with the header of the job's pages.
void ReportNewPage(IDrawContext& dc);
// Closes the job: the document sent (or dropped after 中 止, which is then told), the host's box
// gone. 0, or 1 when the document could not be sent (message 106).
int EndReport();
// Draws at most n bytes of text at (x, y) with every byte one column wide: runs of characters at
// x + their first byte's column x g_reportCharWidth; the ruled-line characters (0x849F-0x84A9, the
// same shapes from 0x86A2, and the byte 0xFE) are not drawn. Only character starts are tested, so
// a second byte never reads as a ruled line. 0.
int DrawReportText(IDrawContext& dc, int x, int y, std::string_view text, int n);

// ---- Lists printed one page at a time ----

struct ListPrintJob {
    std::string documentName;
    int orientation = 1;
    int paperKind = 1;
    // A job that prints on a paper of its own (a calendar's format) gives it here; the others
    // print on the report paper of orientation and paperKind.
    bool ownPaper = false;
    DevModeRec paper;
    // The pages for the rows a page holds (g_listRowsPerPage).
    std::function<int(int rowsPerPage)> pageCount;
    // A job whose pages hold what fits the page in its own fonts (the calendars, the drawn tables)
    // counts them on the page's drawing context, mapped as printPage finds it; it takes the place
    // of pageCount.
    std::function<int(IDrawContext& dc)> pageCountOnPage;
    // Prints page n (from 1) with PrintReportPageHeader and PrintReportLine; 1, or 0 on a failure.
    std::function<int(IDrawContext& dc, int page)> printPage;
};
// The device mode the job's pages are printed with.
DevModeRec ListJobDevMode(const ListPrintJob& job);
// Prepares a list print on the drawing context of a page: the print font of the settings under
// the screen's mapping, the line metrics, and the rows a page holds: the printable height less
// 20 mm over the line height, less the 8 header lines, made even. Returns the page count.
int BeginListPrint(const ListPrintJob& job, IDrawContext& dc);
// Page n of a list: the font again, the line number 0, the page function. Its result.
int PrintListPage(const ListPrintJob& job, IDrawContext& dc, int page);
// Prints every page of a list on the printer (pages first to last, 0 for the last page): 0 done,
// 1 no printer (message 106), 2 failed, 3 stopped by 中 止 (message 109, nothing printed).
int RunListPrint(const ListPrintJob& job, IPrintJobHost& host = HeadlessPrintJobHost(), int firstPage = 1,
                 int lastPage = 0);
