/*
 * Draws the yearly and monthly event calendars and wraps them, with the event list, as print jobs.
 * A format record supplies paper, margins, grid and fonts; the fit functions bring it down to what
 * the printable area holds, and the fitted format decides which months and days fall on a page.
 * Page counting and drawing both go through the same fit and have to stay in step, or the count
 * would not match the pages drawn. Formats are loaded from the data folder over built-in defaults.
 * Events, settings and the screen resolution are read from shared globals.
 */
#include "models/basic/event_calendar_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/event_calendar.h"
#include "models/display/display_views.h"
#include "models/print/event_print_format_model.h"
#include "models/print/printer.h"

namespace {
constexpr char kYearlyFile[] = "KLMPRNEY";
constexpr char kMonthlyFile[] = "KLMPRNEM";
constexpr COLORREF kBlack = RGB(0, 0, 0);
// 日 月 火 水 木 金 土
constexpr const char* kWeekdays[7] = {"\x93\xFA", "\x8C\x8E", "\x89\xCE", "\x90\x85", "\x96\xD8", "\x8B\xE0", "\x93\x79"};
constexpr char kMonthWord[] = "\x8C\x8E";  // 月

// Millimetres in the screen's units.
int MmX(int mm) { return MulDiv(mm * 10, g_printer.g_screenDpiX, 254); }
// An inch is 254 tenths of a millimetre, hence the factor 10 and the divisor 254. MulDiv rounds to
// nearest: 100 mm at 96 dpi is 1000 * 96 / 254, which gives 378.
int MmY(int mm) { return MulDiv(mm * 10, g_printer.g_screenDpiY, 254); }

// The distance from one text line to the next, external leading included. The floor of 1 keeps the
// line steps built on it from collapsing to zero.
int LineHeightOf(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    return std::max(1, int(tm.tmHeight + tm.tmExternalLeading));
}

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) { DrawStyledLine(dc, x1, y1, x2, y2, kBlack, 1); }

// Text centred in the span from x over width.
void Centred(IDrawContext& dc, int x, int width, int y, const std::string& text) {
    // Text wider than the span gets no negative offset: it starts at x and runs out on the right.
    // Nothing is clipped here.
    const int w = dc.GetTextExtent(text).cx;
    dc.TextOut(x + std::max(0, (width - w) / 2), y, text);
}

// The length is bounded by the size of the field, so a title that fills it without a terminating
// zero is still read correctly.
std::string Title(const EventPrintFormatRec& format) {
    return std::string(format.ctl, strnlen(format.ctl, sizeof format.ctl));
}

// Title output: 0 every page, 1 the first page, 2 none.
bool TitleOnPage(const EventCalendarFormat& f, int page) {
    return f.titleFirstPage == 0 || (f.titleFirstPage == 1 && page == 1);
}

// GDI takes a positive lfHeight as the cell height and a negative one as the character height, so
// the sign is turned before the font is selected. A height that is already negative, or zero,
// passes unchanged.
LOGFONTA FontOfRecord(const LOGFONTA& font) {
    LOGFONTA f = font;
    if (f.lfHeight > 0) f.lfHeight = -f.lfHeight;  // the record's size is the character height
    return f;
}

// Grade g sits at bit g and bit 0 stays clear: three grades give 2 + 4 + 8 = 14. The cap of 30
// keeps the shift inside a signed int, and no grades give an empty mask.
int AllGrades() {
    int mask = 0;
    for (int g = 1; g <= std::min(g_store.g_gradeCount, 30); ++g) mask |= 1 << g;
    return mask;
}

// The events printed on a day, in table order, at most max of them.
std::vector<std::string> DayTexts(int dayNumber, const EventCalendarFormat& f, int gradeMask, int max) {
    std::vector<std::string> texts;
    // The stored count is held to the size of the table, so a wrong count cannot lead the loop
    // past its end.
    const int count = std::clamp(g_store.g_eventCount, 0, int(g_store.g_events.size()));
    // The scan stops as soon as max texts are found. Further events of that day are dropped
    // without a mark, so table order decides which ones are printed.
    for (int i = 0; i < count && int(texts.size()) < max; ++i) {
        const EventRec& e = g_store.g_events[std::size_t(i)];
        if (EventAppliesToGrades(e, gradeMask) && EventPrintsOnDay(e, dayNumber, f))
            texts.push_back(EventDayText(e, dayNumber, f, gradeMask, true));
    }
    return texts;
}
}  // namespace

int SaveEventPrintFormat(const EventPrintFormatRec& format, bool yearly) {
    return WriteEventPrintFormatFile(g_settings.g_dataFolder, yearly ? kYearlyFile : kMonthlyFile, format, yearly);
}

namespace {
// The fonts a calendar prints in while its format file does not exist: the print font of the
// settings for the yearly calendar (body and headings), a 12-point font of the display face for
// the monthly one. The record holds them as its file keeps a font (the character height, positive),
// so that the file written from it names the face and size printed.
void SetDefaultEventFonts(EventPrintFormatRec& format, bool yearly) {
    LOGFONTA font;
    if (yearly) {
        font = SettingsPrintFont(g_printer.g_screenDpiY);
    } else {
        // A point is 1/72 inch, so 12 points at 96 dpi are 16 units.
        font.lfHeight = MulDiv(12, g_printer.g_screenDpiY, 72);
        font.lfPitchAndFamily = FIXED_PITCH;
        font.lfCharSet = SHIFTJIS_CHARSET;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", g_settings.g_dispFontName);
        // Without a window (kelmor-cli) there is no display face: the print face stands in.
        if (font.lfFaceName[0] == '\0') SetFaceName(font, SettingsPrintFont(g_printer.g_screenDpiY).lfFaceName);
    }
    // The sign is dropped for the record and put back by FontOfRecord when the font is used.
    font.lfHeight = std::abs(font.lfHeight);
    format.font = font;
    if (yearly) format.headFont = font;
}
}  // namespace

EventPrintFormats LoadEventPrintFormats() {
    EventPrintFormats formats;
    SetDefaultEventPrintFormat(formats.yearly, true);
    SetDefaultEventPrintFormat(formats.monthly, false);
    SetDefaultEventFonts(formats.yearly, true);
    SetDefaultEventFonts(formats.monthly, false);
    const fs::path& folder = g_settings.g_dataFolder;
    // The file is read into a copy, so a read that fails leaves the defaults in place whatever it
    // has already put into the copy.
    EventPrintFormatRec read = formats.yearly;
    if (!folder.empty() && ReadEventPrintFormatFile(folder, kYearlyFile, read) == LAYOUT_FILE_READ) {
        formats.yearly = read;
        formats.yearlyRead = true;
    }
    // The copy starts again from the monthly defaults, so nothing of the yearly record carries
    // over into the monthly one.
    read = formats.monthly;
    if (!folder.empty() && ReadEventPrintFormatFile(folder, kMonthlyFile, read) == LAYOUT_FILE_READ) {
        formats.monthly = read;
        formats.monthlyRead = true;
    }
    formats.gradeMask = AllGrades();
    // The twelve low bits, one for each month.
    formats.monthMask = 0xFFF;
    return formats;
}

// The record's font counts only if it has both a face name and a height; with either one missing
// the whole default font is used, not a mixture of the two.
LOGFONTA EventBodyFont(const EventPrintFormats& formats, bool yearly) {
    const EventPrintFormatRec& rec = yearly ? formats.yearly : formats.monthly;
    if (rec.font.lfFaceName[0] != '\0' && rec.font.lfHeight != 0) return FontOfRecord(rec.font);
    // A format file without a font: the fonts of a folder without the file.
    EventPrintFormatRec defaults;
    SetDefaultEventFonts(defaults, yearly);
    return FontOfRecord(defaults.font);
}

LOGFONTA EventHeadingFont(const EventPrintFormats& formats) {
    const LOGFONTA& head = formats.yearly.headFont;
    // Headings fall back in two steps: first to the yearly body font, which in turn falls back to
    // the default font if the record names none.
    if (head.lfFaceName[0] != '\0' && head.lfHeight != 0) return FontOfRecord(head);
    return EventBodyFont(formats, true);
}

YearlyCalendarLayout FitYearlyCalendar(IDrawContext& dc, const EventPrintFormats& formats) {
    const EventPrintFormatRec& rec = formats.yearly;
    YearlyCalendarLayout lay;
    EventCalendarFormat& f = lay.format;
    f = EventCalendarFormatOf(rec);
    // The number of event lines is settled first because the days per page are divided by it
    // further down.
    f.eventLines = std::clamp(f.eventLines, 1, 3);
    lay.left = MmX(rec.lma);
    lay.top = MmY(rec.uma);
    lay.width = std::max(1, MmX(rec.xln - rec.lma - rec.rma));
    lay.height = std::max(1, MmY(rec.yln - rec.uma - rec.dma));
    // The fonts are selected only to be measured, and the caller's font is put back before the
    // grid is worked out. The page count therefore depends on the context passed in.
    const LOGFONTA previous = dc.SelectFont(EventHeadingFont(formats));
    lay.headLine = LineHeightOf(dc);
    dc.SelectFont(EventBodyFont(formats, true));
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int bodyLine = LineHeightOf(dc);
    dc.SelectFont(previous);
    // The format's grid, never finer than the body font: a column of the grid holds a character and
    // a line an event line with a little room above and below.
    const int bodyHeight = std::max(1, lay.height - 3 * lay.headLine);
    // The widest of the candidates wins. With a width of 700 and 100 columns the format asks for
    // 7, but an average character of 8 makes g 8, so the page holds 87 columns instead of 100.
    lay.g = std::max({1, int(tm.tmAveCharWidth), lay.width / std::max(1, rec.col)});
    lay.l = std::max(bodyLine + 2, bodyHeight / std::max(1, rec.lin));
    // A month is the event line and five columns for the day; as many months and days as the
    // printable area holds, the rest on further pages.
    const int columns = lay.width / lay.g;
    // This has to come before the months, which are divided by it. Capping the text at columns - 5
    // makes sure that one month fits: of 87 columns at most 82 go to the text.
    f.lineChars = std::clamp(f.lineChars, 1, std::max(1, columns - 5));
    // With 20 characters a month takes 25 columns, so 87 columns hold 3 months.
    f.monthsPerPage = std::clamp(f.monthsPerPage, 1, std::max(1, columns / (f.lineChars + 5)));
    // Never more days than the format dialog offers for this paper and these fonts.
    const int offered = EventDayMaximum(rec, false, g_printer.g_screenDpiY, lay.headLine, bodyLine);
    // A day takes eventLines * l in height: a body of 900 with 3 lines of 18 holds 900 / 54 = 16
    // days. The lower of this and the offered maximum is the limit, with at least one day left so
    // that paging moves on.
    f.daysPerPage = std::clamp(f.daysPerPage, 1, std::max(1, std::min(bodyHeight / (f.eventLines * lay.l), offered)));
    return lay;
}

// No font is measured here, so no draw context is needed; the grid comes from the paper and the
// format's line count alone. The line height must stay the same expression as in
// DrawMonthlyCalendarPage, or the rows counted here would not be the rows drawn there.
EventCalendarFormat FitMonthlyCalendar(const EventPrintFormats& formats) {
    const EventPrintFormatRec& rec = formats.monthly;
    EventCalendarFormat f = EventCalendarFormatOf(rec);
    // The title line, a blank line and the heading row above the days.
    const int l = std::max(1, MmY(rec.yln - rec.uma - rec.dma) / std::max(1, rec.lin) - 1);
    // A height of 1000 with 40 lines gives a line of 25 - 1 = 24; 1000 / 24 is 41, less the 3
    // lines above the days leaves 38 rows.
    const int rows = MmY(rec.yln - rec.uma - rec.dma) / l - 3;
    f.daysPerPage = std::clamp(f.daysPerPage, 1, std::max(1, rows));
    return f;
}

// The layout is fitted anew for the page, and the page's content is taken from the fitted format,
// not from the record. The frame follows that content, so a page with fewer months or days gets a
// smaller table.
void DrawYearlyCalendarPage(IDrawContext& dc, const EventPrintFormats& formats, int page) {
    const EventPrintFormatRec& rec = formats.yearly;
    const YearlyCalendarLayout lay = FitYearlyCalendar(dc, formats);
    const EventCalendarFormat& f = lay.format;
    const EventCalendarPage content = YearlyCalendarPage(f, page);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const int g = lay.g, l = lay.l, headLine = lay.headLine;
    const int left = lay.left, top = lay.top;
    const int lines = f.eventLines;
    const int columnWidth = (f.lineChars + 5) * g;
    // With one event line the number and weekday stand side by side and need four columns; with
    // two or three lines they are stacked and three are enough.
    const int dayWidth = lines == 1 ? 4 * g + 2 : 3 * g;
    const int rowHeight = lines * l;
    const int bodyTop = top + 3 * headLine;
    const int months = int(content.months.size());
    const int right = left + months * columnWidth;
    const int bottom = bodyTop + content.dayCount * rowHeight;

    const LOGFONTA previous = dc.SelectFont(EventHeadingFont(formats));
    if (TitleOnPage(f, page)) dc.TextOut(left, top, Title(rec));
    for (int k = 0; k < months; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "%2d%s", content.months[std::size_t(k)], kMonthWord);
        Centred(dc, left + k * columnWidth, columnWidth, top + 2 * headLine, name);
    }
    dc.SelectFont(EventBodyFont(formats, true));
    // The day and event texts stand in the middle of their line of the grid.
    const int lift = std::max(0, (l - LineHeightOf(dc)) / 2);
    Line(dc, left, top + 2 * headLine, right, top + 2 * headLine);
    Line(dc, left, bodyTop, right, bodyTop);
    // One vertical more than there are months, to close the table on the right.
    for (int k = 0; k <= months; ++k) Line(dc, left + k * columnWidth, top + 2 * headLine, left + k * columnWidth, bottom);
    for (int k = 0; k < months; ++k) {
        const int x = left + k * columnWidth;
        Line(dc, x + dayWidth, bodyTop, x + dayWidth, bottom);
        const int month = content.months[std::size_t(k)];
        const int days = DaysInSchoolYearMonth(month, g_settings.g_schoolYear);
        for (int i = 0; i < content.dayCount; ++i) {
            const int day = content.firstDay + i;
            const int y = bodyTop + i * rowHeight + lift;
            // Months of different length share the rows, so a month of 28 days leaves the rows
            // from 29 on empty inside the frame.
            if (day > days) continue;
            const std::string weekday = kWeekdays[std::clamp(DayOfWeekInSchoolYear(month, day), 0, 6)];
            char number[8];
            if (lines == 1) {
                std::snprintf(number, sizeof number, "%2d", day);
                dc.TextOut(x + 2, y, std::string(number) + weekday);
            } else {
                // Below 10 the number is printed without its leading space, which would push it
                // off centre.
                std::snprintf(number, sizeof number, day < 10 ? "%1d" : "%2d", day);
                Centred(dc, x, 3 * g, y, number);
                Centred(dc, x, 3 * g, y + l, weekday);
            }
            const int dayNumber = SchoolYearDayOfDate(month, day);
            // The limit is the number of lines in the row, so the events of one day cannot run
            // into the next.
            const std::vector<std::string> texts = DayTexts(dayNumber, f, formats.gradeMask, lines);
            for (std::size_t t = 0; t < texts.size(); ++t)
                dc.TextOut(x + 4 * g + (lines == 1 ? 5 : 0), y + int(t) * l, texts[t]);
        }
    }
    for (int i = 1; i <= content.dayCount; ++i) Line(dc, left, bodyTop + i * rowHeight, right, bodyTop + i * rowHeight);
    dc.SelectFont(previous);
}

void DrawMonthlyCalendarPage(IDrawContext& dc, const EventPrintFormats& formats, int page) {
    const EventPrintFormatRec& rec = formats.monthly;
    const EventCalendarFormat f = FitMonthlyCalendar(formats);
    const EventCalendarPage content = MonthlyCalendarPage(f, formats.monthMask, page, g_settings.g_schoolYear);
    // This return comes before the context is touched, so a page without a month leaves its font
    // and colours as they were.
    if (content.months.empty()) return;
    const int month = content.months.front();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    const LOGFONTA previous = dc.SelectFont(EventBodyFont(formats, false));
    const int g = std::max(1, MmX(rec.xln - rec.lma - rec.rma) / std::max(1, rec.col));
    const int l = std::max(1, MmY(rec.yln - rec.uma - rec.dma) / std::max(1, rec.lin) - 1);
    const int left = MmX(rec.lma), top = MmY(rec.uma);
    // The right edge is a whole number of columns and can fall short of the margin: a width of 700
    // with 80 columns gives g 8 and a table 640 wide.
    const int right = left + rec.col * g;
    const std::string title = Title(rec);
    if (TitleOnPage(f, page)) dc.TextOut(left, top, title);
    char heading[24];
    std::snprintf(heading, sizeof heading, "( %2d %s )", month, kMonthWord);
    // The month stands two columns after the title, counted in bytes because a double-byte
    // character takes two columns. A title of 10 bytes with g 8 puts it 96 units in. It keeps that
    // place on pages where the title is left out.
    dc.TextOut(left + (int(title.size()) + 2) * g, top, heading);

    const int tableTop = top + 2 * l;
    Line(dc, left, tableTop, right, tableTop);
    Centred(dc, left, 3 * g, tableTop, "\x93\xFA");             // 日
    Centred(dc, left + 3 * g, 3 * g, tableTop, "\x97\x6A");     // 曜
    Centred(dc, left + 6 * g, right - left - 6 * g, tableTop, "\x8D\x73 \x8E\x96");  // 行 事
    Line(dc, left, tableTop + l, right, tableTop + l);
    for (int i = 0; i < content.dayCount; ++i) {
        const int day = content.firstDay + i;
        // Row 0 of the table is the heading, so the first day starts one line lower.
        const int y = tableTop + (i + 1) * l;
        char number[8];
        std::snprintf(number, sizeof number, "%2d", day);
        Centred(dc, left, 3 * g, y, number);
        Centred(dc, left + 3 * g, 3 * g, y, kWeekdays[std::clamp(DayOfWeekInSchoolYear(month, day), 0, 6)]);
        dc.TextOut(left + 6 * g + 3, y,
                   MonthlyDayLine(SchoolYearDayOfDate(month, day), f, formats.gradeMask, rec.col - 8));
        Line(dc, left, y + l, right, y + l);
    }
    // The heading row counts as well: 31 days with a line of 24 make the table 32 * 24 = 768 high.
    const int bottom = tableTop + (content.dayCount + 1) * l;
    for (int x : {left, left + 3 * g, left + 6 * g, right}) Line(dc, x, tableTop, x, bottom);
    dc.SelectFont(previous);
}

// The list has its own job and ignores the formats. A kind that is neither the list nor the yearly
// calendar is printed as the monthly one.
ListPrintJob EventPrintJob(const EventPrintFormats& formats, int kind, int shownMonth) {
    if (kind == kEventPrintList) return EventListPrintJob(shownMonth);
    ListPrintJob job;
    const bool yearly = kind == kEventPrintYearly;
    const EventPrintFormatRec& rec = yearly ? formats.yearly : formats.monthly;
    job.documentName = yearly ? "\x94\x4E\x8A\xD4\x8D\x73\x8E\x96" : "\x8C\x8E\x95\xCA\x8D\x73\x8E\x96";  // 年間行事 / 月別行事
    job.ownPaper = true;
    job.paper = FormatDevMode(rec.siz, rec.ang, rec.yln, rec.xln);
    // The formats are captured by value, so the job stays usable after the caller's copy is gone,
    // and later changes on the screen do not reach it. The yearly count needs the context for its
    // font measurements; the monthly count does not use it.
    job.pageCountOnPage = [formats, yearly](IDrawContext& dc) {
        return yearly ? YearlyCalendarPages(FitYearlyCalendar(dc, formats).format)
                      : MonthlyCalendarPages(FitMonthlyCalendar(formats), formats.monthMask);
    };
    job.printPage = [formats, yearly](IDrawContext& dc, int page) {
        if (yearly) DrawYearlyCalendarPage(dc, formats, page);
        else DrawMonthlyCalendarPage(dc, formats, page);
        return 1;
    };
    return job;
}
