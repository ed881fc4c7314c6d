#pragma once
// The print of a timetable view as its 印刷 runs it: the template of the view's print kind chosen
// by name (the default template when none is named or none matches), an auto-calculating template
// fitted to the paper, the checks before a print, and the pages sent to the application's printer.
// The comparison views, which have no templates, print with their own layout and format.
#include <optional>
#include <string>

#include "models/print/print_jobs.h"

// The layout and format a view shows.
struct ViewRecords {
    DisplayLayoutRec layout{};
    PrintFormatRec format;
};

struct ViewPrintOptions {
    int screen = 501;
    int week = 0;               // 0 the first week, 1 the second, 2 both
    std::string templateName;   // part of a template's file name; "" the default template
    bool printToolMode = false;  // 502, 504, 506 print as 516, 517, 518
    bool templateRequired = false;  // a template named but not found is refused (no default)
    int firstPage = 1;
    int lastPage = 0;  // 0: the last page
    // A comparison view prints what it shows; without these its display settings file is read.
    std::optional<ViewRecords> own;
    bool preview = false;  // the view's preview (its checks word some captions apart)
};

// The view's own check of the tables a page holds before its preview (and a comparison's print):
// the kind's table empty, or the days or entities a page holds (xsu, ysu as the sheet turns) 0,
// each in the words and caption of the view; the message shown. 0 passed, 1 refused.
int CheckViewPageCounts(int screen, const DisplayLayoutRec& layout, bool preview);

// Results besides those of PrintTimetablePages.
inline constexpr int PRINT_NOT_PRINTABLE = 5;  // the screen prints no timetable
inline constexpr int PRINT_REFUSED = 6;        // the template fails its checks (told)
inline constexpr int PRINT_NO_TEMPLATE = 7;    // no template of the kind has the name asked for

// The request of the view's print: 0 ready (with the page count in *pages), else a PRINT_ result
// (its message shown).
[[nodiscard]] int PrepareViewPrint(const ViewPrintOptions& options, TimetablePrintRequest& request,
                                   int* pages = nullptr);
// Prepares and prints: a PRINT_ result.
[[nodiscard]] int PrintTimetableView(const ViewPrintOptions& options, IPrintJobHost& host = HeadlessPrintJobHost());

// Marks only the entity of the code (trailing blanks ignored) in the selection of a one-entity
// (allEntities false) or all-entity print of the kind; false, nothing changed, for a code that
// names no entity of the kind.
bool SelectOnlyEntity(int kind, const std::string& code, bool allEntities);
