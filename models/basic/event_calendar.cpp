/*
 * Plans the pages of the yearly and monthly event calendars, builds the text an event prints on a
 * day, and prints the monthly event list as a report. Page counts and page contents derive from
 * the same days-per-page and months-per-page values, so the two calculations must change together.
 * Event text passes through a grade filter and byte cuts that respect double-byte characters. The
 * list takes a separate path: EventListRows chooses and orders events, EventListLine lays each out
 * in fixed columns, and EventListPrintJob ties both to the report writer.
 */
#include "models/basic/event_calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/master/code_dict.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/print/layout_file.h"

namespace {
constexpr int kMonthDaysMax = 31;
constexpr int kMarkerBytes = 6;
const char kStartMarker[] = "(\x8A\x4A\x8E\x6E)";  // (開始)
const char kEndMarker[] = "(\x8F\x49\x97\xB9)";    // (終了)

// Rounds up: 31 days at 10 a page give 40 / 10 = 4.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// A count from the format that divides: at least 1.
int AtLeastOne(int value) { return std::max(1, value); }

// The month's place counted from April: 4 -> 4 ... 12 -> 12, 1 -> 13 ... 3 -> 15.
int YearlyMonthNumber(int month) { return month < 4 ? month + 12 : month; }

int DayPagesOfMonth(const EventCalendarFormat& format) { return CeilDiv(kMonthDaysMax, AtLeastOne(format.daysPerPage)); }

// The first n bytes of a text, one byte less when the n-th would split a double-byte character.
std::string SjisPrefix(const std::string& text, int n) {
    if (n <= 0) return {};
    if (int(text.size()) <= n) return text;
    int cut = n;
    // If the first byte left out is the second half of a character, its first half goes too: two
    // double-byte characters cut to 3 bytes leave 2.
    if (IsSjisSecondByte(text.c_str(), cut)) --cut;
    return text.substr(0, std::size_t(cut));
}

int EventCount() { return std::clamp(g_store.g_eventCount, 0, int(g_store.g_events.size())); }

// Positions (1-based) of the marked grades the event concerns, through a grade bit or a class.
std::vector<int> ConcernedGrades(const EventRec& event, int gradeMask) {
    const auto& s = g_store;
    std::vector<int> grades;
    const int gradeCount = std::min(s.g_gradeCount, int(s.g_grades.size()));
    // Grade positions start at 1 and match the bit numbers; stopping below 31 keeps the shifts
    // clear of the sign bit of a 32-bit int.
    for (int g = 1; g <= gradeCount && g < 31; ++g) {
        if (!((gradeMask >> g) & 1)) continue;
        bool concerned = (event.targets >> g) & 1;
        const int classes = std::min({s.g_classCount, int(s.g_classes.size()), EVENT_CLASS_TARGETS});
        // Classes are searched only when the grade's own bit is not set, and the search ends at
        // the first targeted class of that grade.
        for (int c = 1; c <= classes && !concerned; ++c)
            concerned = EventHasClass(event, c) &&
                        std::memcmp(s.g_classes[std::size_t(c - 1)].gradeCode, s.g_grades[std::size_t(g - 1)].code, 10) == 0;
        if (concerned) grades.push_back(g);
    }
    return grades;
}

std::string NameToFirstBlank(const EventRec& event) {
    std::string name(event.name, sizeof event.name);
    // No Shift-JIS character has 0x20 as its second byte, so the search cannot stop inside one. A
    // full-width blank does not end the name.
    const std::size_t blank = name.find(' ');
    if (blank != std::string::npos) name.resize(blank);
    return name;
}

std::string DictText(const char* code, bool abbreviation, int bytes) {
    std::array<char, 24> buffer;
    // Bytes that the lookup leaves unwritten are read as blanks.
    std::memset(buffer.data(), ' ', sizeof buffer);
    if (abbreviation) LookupCodeAbbrev(code, buffer);
    else LookupCodeName(code, buffer);
    return SjisPrefix(FieldText(buffer.data(), abbreviation ? 5 : 10), bytes);
}

// Overwrites from a 1-based column, widening the line with blanks when it is too short. The column
// must be at least 1, because column - 1 becomes an unsigned offset.
void Put(std::string& line, int column, const std::string& text) {
    const std::size_t at = std::size_t(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}
}  // namespace

EventCalendarFormat DefaultYearlyFormat() { return EventCalendarFormat{}; }

EventCalendarFormat DefaultMonthlyFormat() {
    EventCalendarFormat f;
    f.lineChars = 30;
    return f;
}

void SetDefaultEventPrintFormat(EventPrintFormatRec& format, bool yearly) {
    const EventCalendarFormat f = yearly ? DefaultYearlyFormat() : DefaultMonthlyFormat();
    format.yln = 297;
    format.xln = 210;
    format.lin = 52;
    format.col = 84;
    format.uma = format.dma = format.lma = format.rma = 10;
    format.evd = f.eventLines;
    format.lni = f.lineChars;
    format.mtd = f.monthsPerPage;
    format.dyd = f.daysPerPage;
    // The record has no members named for these four values: til carries the first month and
    // extra[0] to extra[2] the rest. EventCalendarFormatOf reads the same places, so both mappings
    // must stay in step.
    format.til = f.firstMonth;
    format.extra[0] = f.lastMonth;
    format.extra[1] = f.endsOnly;
    format.extra[2] = f.titleFirstPage;
}

EventCalendarFormat EventCalendarFormatOf(const EventPrintFormatRec& format) {
    EventCalendarFormat f;
    f.eventLines = format.evd;
    f.lineChars = format.lni;
    f.monthsPerPage = format.mtd;
    f.daysPerPage = format.dyd;
    f.firstMonth = format.til;
    f.lastMonth = format.extra[0];
    f.endsOnly = format.extra[1];
    f.titleFirstPage = format.extra[2];
    return f;
}

int YearlyCalendarPages(const EventCalendarFormat& format) {
    // April to March is 15 - 4 + 1 = 12 months. At 5 months and 16 days a page that makes 3 month
    // groups times 2 day pages, 6 pages. A last month before the first gives no pages.
    const int months = YearlyMonthNumber(format.lastMonth) - YearlyMonthNumber(format.firstMonth) + 1;
    if (months <= 0) return 0;
    return CeilDiv(months, AtLeastOne(format.monthsPerPage)) * DayPagesOfMonth(format);
}

int MonthlyCalendarPages(const EventCalendarFormat& format, int monthMask) {
    int marked = 0;
    for (int m = 1; m <= 12; ++m) marked += (monthMask >> (m - 1)) & 1;
    return marked * DayPagesOfMonth(format);
}

int EventListPages(int events, int linesPerPage) { return events <= 0 ? 0 : CeilDiv(events, AtLeastOne(linesPerPage)); }

EventCalendarPage YearlyCalendarPage(const EventCalendarFormat& format, int page) {
    EventCalendarPage result;
    const int dayPages = DayPagesOfMonth(format);
    const int days = AtLeastOne(format.daysPerPage);
    if (page < 1) return result;
    // The day part changes fastest: all day ranges of one month group come before the next group.
    // With 5 months and 16 days a page, page 4 starts at day 17 and holds the 15 days to 31.
    result.firstDay = (page - 1) % dayPages * days + 1;
    result.dayCount = std::min(days, kMonthDaysMax - result.firstDay + 1);
    const int last = YearlyMonthNumber(format.lastMonth);
    const int perPage = AtLeastOne(format.monthsPerPage);
    // In the same example, page 4 has group index 3 / 2 = 1, so it starts at 4 + 5 = 9 and shows
    // September to January. A page beyond the last group gets no months.
    const int first = YearlyMonthNumber(format.firstMonth) + (page - 1) / dayPages * perPage;
    for (int m = first; m < first + perPage && m <= last; ++m) result.months.push_back((m - 1) % 12 + 1);
    return result;
}

EventCalendarPage MonthlyCalendarPage(const EventCalendarFormat& format, int monthMask, int page, int schoolYear) {
    EventCalendarPage result;
    if (page < 1) return result;
    const int dayPages = DayPagesOfMonth(format);
    const int days = AtLeastOne(format.daysPerPage);
    int wanted = (page - 1) / dayPages + 1;
    for (int i = 0; i < 12; ++i) {
        const int month = (i + 3) % 12 + 1;  // April first
        // The countdown runs only for marked months, since the mask test comes first. With 2 pages
        // a month, page 3 wants the second marked month counted from April.
        if (!((monthMask >> (month - 1)) & 1) || --wanted > 0) continue;
        result.months.push_back(month);
        result.firstDay = (page - 1) % dayPages * days + 1;
        // Every month is given the pages of a 31-day one, so a short month can end early: at 10
        // days a page, April's fourth page starts at day 31 and has 0 days.
        result.dayCount = std::max(0, std::min(days, DaysInSchoolYearMonth(month, schoolYear) - result.firstDay + 1));
        break;
    }
    return result;
}

bool EventAppliesToGrades(const EventRec& event, int gradeMask) {
    // Whole-school events pass even when no grade is marked.
    if (event.targets & EVENT_TARGET_WHOLE_SCHOOL) return true;
    return !ConcernedGrades(event, gradeMask).empty();
}

bool EventPrintsOnDay(const EventRec& event, int dayNumber, const EventCalendarFormat& format) {
    if (format.endsOnly) return dayNumber == event.firstDay || dayNumber == event.lastDay;
    return event.firstDay <= dayNumber && dayNumber <= event.lastDay;
}

std::string EventDayText(const EventRec& event, int dayNumber, const EventCalendarFormat& format, int gradeMask, bool yearly) {
    const int width = format.lineChars;
    std::string text = NameToFirstBlank(event);
    if (!yearly) text = SjisPrefix(text, width);
    const char* marker = nullptr;
    // An event of a single day gets no marker, as its start and end coincide.
    if (format.endsOnly && event.firstDay != event.lastDay) {
        if (dayNumber == event.firstDay) marker = kStartMarker;
        else if (dayNumber == event.lastDay) marker = kEndMarker;
    }
    if (marker != nullptr) {
        // In the yearly calendar the marker stays on the line: over the line's last 6 bytes when
        // the name leaves no room, and not at all on a line too narrow to hold it.
        if (!yearly) text += marker;
        else if (width >= kMarkerBytes) text = SjisPrefix(text, width - kMarkerBytes) + marker;
    }
    if (!(event.targets & EVENT_TARGET_WHOLE_SCHOOL)) {
        std::string abbreviations;
        // An event that concerns no marked grade would print empty brackets, so callers filter
        // with EventAppliesToGrades first, as MonthlyDayLine does.
        for (int g : ConcernedGrades(event, gradeMask)) {
            if (!abbreviations.empty()) abbreviations += ",";
            abbreviations += DictText(g_store.g_grades[std::size_t(g - 1)].code, true, 3);
        }
        text += "(" + abbreviations + ")";
    }
    // The yearly cut comes last, so grade abbreviations are the first to go on a full line.
    // Monthly text can exceed lineChars, and MonthlyDayLine limits the joined line instead.
    return yearly ? SjisPrefix(text, width) : text;
}

std::string MonthlyDayLine(int dayNumber, const EventCalendarFormat& format, int gradeMask, int maxBytes) {
    std::string line;
    for (int i = 0; i < EventCount(); ++i) {
        const EventRec& e = g_store.g_events[std::size_t(i)];
        if (!EventPrintsOnDay(e, dayNumber, format) || !EventAppliesToGrades(e, gradeMask)) continue;
        // Built as a trial copy, so an event that does not fit leaves neither its text nor a
        // trailing comma. With a maxBytes of 40, the longest line is 39 bytes.
        const std::string next = (line.empty() ? "" : line + ",") + EventDayText(e, dayNumber, format, gradeMask, false);
        if (int(next.size()) >= maxBytes) break;
        line = next;
    }
    return line;
}

std::vector<int> EventListRows(int month) {
    std::vector<int> rows;
    const int first = SchoolYearDayOfDate(month, 1);
    if (first <= 0) return rows;
    // For May the range is days 31 to 61. Only the first day is tested against it, so an event
    // running on from April is not listed.
    const int last = first + DaysInSchoolYearMonth(month, g_settings.g_schoolYear) - 1;
    for (int i = 0; i < EventCount(); ++i) {
        const int day = g_store.g_events[std::size_t(i)].firstDay;
        if (day >= first && day <= last) rows.push_back(i);
    }
    // The stable sort keeps events with the same first day in table order.
    std::stable_sort(rows.begin(), rows.end(), [](int a, int b) {
        return g_store.g_events[std::size_t(a)].firstDay < g_store.g_events[std::size_t(b)].firstDay;
    });
    return rows;
}

std::string EventListLine(const EventRec& event) {
    std::string line(51, ' ');
    Put(line, 1, std::string(event.name, sizeof event.name));
    auto date = [](int dayNumber) {
        int month = 0, day = 0;
        char text[32] = "";
        // A day number with no date yields an empty text, which leaves its column blank.
        if (SchoolYearDateOfDay(dayNumber, &month, &day))
            std::snprintf(text, sizeof text, "%2d\x8C\x8E%2d\x93\xFA  ", month, day);  // %2d月%2d日
        return std::string(text);
    };
    Put(line, 22, date(event.firstDay));
    // Each date is 10 bytes with its two trailing blanks, so the first covers columns 22 to 31 and
    // this one overwrites its last blank. Placed in the other order, that blank would erase the
    // tens digit of a month such as 12.
    Put(line, 31, date(event.lastDay));
    for (int p = 1; p <= 9; ++p)
        if ((event.periodMask >> (p - 1)) & 1) line[std::size_t(40 + p - 1)] = char('0' + p);
    if (event.targets & EVENT_TARGET_WHOLE_SCHOOL) {
        Put(line, 52, "\x91\x53\x8D\x5A");  // 全校
        return line;
    }
    const auto& s = g_store;
    std::vector<std::string> names;
    const int classes = std::min({s.g_classCount, int(s.g_classes.size()), EVENT_CLASS_TARGETS});
    // Classes are taken before grades and the two share the limit of three names, so three
    // targeted classes leave no room for a grade.
    for (int c = 1; c <= classes && names.size() < 3; ++c)
        if (EventHasClass(event, c)) names.push_back(DictText(s.g_classes[std::size_t(c - 1)].code, false, 8));
    const int grades = std::min(s.g_gradeCount, int(s.g_grades.size()));
    for (int g = 1; g <= grades && g < 31 && names.size() < 3; ++g)
        if ((event.targets >> g) & 1) names.push_back(DictText(s.g_grades[std::size_t(g - 1)].code, false, 8));
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
    Put(line, 52, joined);
    return line;
}

void EventListHeadings(int month, std::string& title, std::string& heading) {
    // 行　事  情 報 一 覧 , then （%2d 月開始分） at column 25
    title = "\x8D\x73\x81\x40\x8E\x96  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";
    char period[64];
    std::snprintf(period, sizeof period, "\x81\x69%2d \x8C\x8E\x8A\x4A\x8E\x6E\x95\xAA\x81\x6A", month);
    PutColumn(title, 25, period);
    heading.clear();
    // " 行事名　        開始日 　終了日　 実施時限 　対象" from column 6
    PutColumn(heading, 6,
              " \x8D\x73\x8E\x96\x96\xBC\x81\x40        \x8A\x4A\x8E\x6E\x93\xFA \x81\x40\x8F\x49\x97\xB9"
              "\x93\xFA\x81\x40 \x8E\xC0\x8E\x7B\x8E\x9E\x8C\xC0 \x81\x40\x91\xCE\x8F\xDB");
}

ListPrintJob EventListPrintJob(int month) {
    ListPrintJob job;
    // Shared by both callbacks and kept alive by them after this function returns. pageCount must
    // run before printPage: it stores the real line count, and until then a page holds one line.
    auto linesPerPage = std::make_shared<int>(1);
    job.documentName = "\x8D\x73\x8E\x96\x95\x5C";  // 行事表
    job.pageCount = [month, linesPerPage](int lines) {
        *linesPerPage = std::max(1, lines);
        return EventListPages(int(EventListRows(month).size()), *linesPerPage);
    };
    job.printPage = [month, linesPerPage](IDrawContext& dc, int page) {
        // The rows are selected anew for each page, so events edited between pages would shift
        // what the later ones show.
        const std::vector<int> rows = EventListRows(month);
        std::string title, heading;
        EventListHeadings(month, title, heading);
        if (PrintReportPageHeader(dc, page, title, heading, std::string()) == -1) return 0;
        // Pages count from 1: at 40 lines, page 2 starts at row index 40. A page past the end
        // prints only its header.
        const std::size_t first = std::size_t(page - 1) * std::size_t(*linesPerPage);
        for (std::size_t i = first; i < rows.size() && i < first + std::size_t(*linesPerPage); ++i)
            if (PrintReportLine(EventListLine(g_store.g_events[std::size_t(rows[i])]), dc) == -1) return 0;
        return 1;
    };
    return job;
}
