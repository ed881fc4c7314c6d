#pragma once
// A timetable print on the printer: the pages of a layout and format for a screen's kind and
// week, each drawn by DrawTemplatePage onto a page of the printer, with the job's host polled for
// 中 止 between pages. A stopped job leaves nothing: the document is dropped (a file printer's
// partial file removed) and message 109 is shown once.
#include <string>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"
#include "models/print/printer.h"

// Results of PrintTimetablePages.
inline constexpr int PRINT_DONE = 0;
inline constexpr int PRINT_NO_PRINTER = 1;  // "プリンタドライバが見つかりませんでした。" shown
inline constexpr int PRINT_FAILED = 2;      // the document could not be begun or sent (message 106, or
                                            // the printer's own text: a PDF file that cannot be written)
inline constexpr int PRINT_STOPPED = 3;     // 中 止: nothing printed (message 109)
inline constexpr int PRINT_NO_PAGES = 4;    // nothing to print

struct TimetablePrintRequest {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    int screen = 501;
    int week = 0;
    int firstPage = 1;
    int lastPage = 0;  // 0: the last page of the print
    std::string documentName = "翠環時間割";
};

// Prints the pages on the application's printer with the format's paper and orientation.
[[nodiscard]] int PrintTimetablePages(const TimetablePrintRequest& request,
                                      IPrintJobHost& host = HeadlessPrintJobHost());
