#pragma once
// The pages of the event calendars as they are drawn on a printer's page: the yearly calendar
// (months side by side, a row of event lines per day) and the monthly calendar (one month, the
// day's events on one line), after the formats of KLMPRNEY.DAT and KLMPRNEM.DAT; and the print
// jobs of the three kinds that the events screen prints (the event list is the one of
// models/basic/event_calendar.h). Drawing is in the screen's units (g_printer.g_screenDpiX/Y), the
// page mapped onto the printer as every printed page is.
#include "data/host/draw_context.h"
#include "models/basic/event_calendar.h"
#include "models/print/layout_file.h"
#include "models/print/report_writer.h"

// The formats of the events screen, as they stand after the screen opened: the defaults, then
// what KLMPRNEY.DAT and KLMPRNEM.DAT of the data folder hold.
struct EventPrintFormats {
    EventPrintFormatRec yearly;
    EventPrintFormatRec monthly;
    bool yearlyRead = false;   // the file was read
    bool monthlyRead = false;
    int gradeMask = 0;   // the grades printed (bit g for the grade at position g), all at first
    int monthMask = 0;   // the months of the monthly calendar (bit m-1 for month m), all at first
};
// Writes a format the user changed into the data folder: the yearly one into KLMPRNEY.DAT with its
// heading font, the monthly one into KLMPRNEM.DAT without. LAYOUT_FILE_WRITTEN, or the writer's
// failure (the old file stays as it was).
[[nodiscard]] int SaveEventPrintFormat(const EventPrintFormatRec& format, bool yearly);
// The formats of the data folder (the defaults where a file is missing or not a format file); a
// format without its file holds the fonts it prints in, so that writing it names them.
EventPrintFormats LoadEventPrintFormats();

// The fonts of a format: the record's own, or where it names none the print font of the settings
// (yearly) or a 12-point font of the display face (monthly).
LOGFONTA EventBodyFont(const EventPrintFormats& formats, bool yearly);
LOGFONTA EventHeadingFont(const EventPrintFormats& formats);

// The yearly calendar as it fits the page of its format: the grid of the format (character width
// g, line height l) in the fonts drawn on dc, and the months and days a page holds and the bytes of
// an event line brought down to what the printable area between the margins holds, so that no
// day, month or column is cut whatever the format asks. Screen units.
struct YearlyCalendarLayout {
    EventCalendarFormat format;  // monthsPerPage, daysPerPage and lineChars as they fit
    int left = 0, top = 0, width = 0, height = 0;
    int g = 1, l = 1, headLine = 1;
};
YearlyCalendarLayout FitYearlyCalendar(IDrawContext& dc, const EventPrintFormats& formats);
// The monthly calendar's format with the days a page holds brought down to what the page holds.
EventCalendarFormat FitMonthlyCalendar(const EventPrintFormats& formats);

// Page n (from 1) of the yearly calendar and of the monthly calendar.
void DrawYearlyCalendarPage(IDrawContext& dc, const EventPrintFormats& formats, int page);
void DrawMonthlyCalendarPage(IDrawContext& dc, const EventPrintFormats& formats, int page);

// The print job of a kind (EventPrintKind): the paper of the format for the calendars; the list
// of the month shown on the screen (1 to 12).
ListPrintJob EventPrintJob(const EventPrintFormats& formats, int kind, int shownMonth);
