#pragma once
// The printed event calendars of the events screen: the yearly calendar (months side by side,
// one row per day), the monthly calendar (one month, the day's events on one line) and the event
// list (the events that start in the shown month). What pages a job has, what each page holds and
// the text an event prints on a day; the view draws it.
//
// Texts are Shift-JIS. Day numbers are those of the event records (1 April is day 1).
#include <string>
#include <vector>

#include "data/records.h"
#include "models/print/report_writer.h"

struct EventPrintFormatRec;

enum EventPrintKind { kEventPrintYearly = 0, kEventPrintMonthly = 1, kEventPrintList = 2 };

// The values of an event print format that the calendars use.
struct EventCalendarFormat {
    int eventLines = 3;     // event lines per day
    int lineChars = 20;     // bytes per event line (30 in the monthly default)
    int monthsPerPage = 12;
    int daysPerPage = 31;
    int firstMonth = 4;     // yearly calendar: first and last month
    int lastMonth = 3;
    int endsOnly = 0;       // 1: an event prints on its first and last day only, marked (開始)/(終了)
    int titleFirstPage = 1;  // 1: the title on page 1 only
};
EventCalendarFormat DefaultYearlyFormat();
EventCalendarFormat DefaultMonthlyFormat();
// The defaults of a format record before its file is read (A4 portrait, 52 lines of 84 columns,
// 10 mm margins, the calendar values of DefaultYearlyFormat / DefaultMonthlyFormat); values the
// file does not hold keep them.
void SetDefaultEventPrintFormat(EventPrintFormatRec& format, bool yearly);
// The calendar values of a format as read from its file (KLMPRNEY.DAT / KLMPRNEM.DAT).
EventCalendarFormat EventCalendarFormatOf(const EventPrintFormatRec& format);

// Pages of the yearly calendar: the months from first to last (January to March counted 13 to
// 15) in groups of months-per-page, times the pages a month of 31 days needs.
int YearlyCalendarPages(const EventCalendarFormat& format);
// Pages of the monthly calendar: each marked month (bit m-1 of monthMask for month m) takes the
// pages 31 days need.
int MonthlyCalendarPages(const EventCalendarFormat& format, int monthMask);
// Pages of the event list: events at linesPerPage a page; no event, no page.
int EventListPages(int events, int linesPerPage);

// What one page (from 1) of a calendar holds.
struct EventCalendarPage {
    int firstDay = 1;   // day of the month, from 1
    int dayCount = 0;   // days on the page
    std::vector<int> months;  // calendar months (1 to 12), left to right
};
EventCalendarPage YearlyCalendarPage(const EventCalendarFormat& format, int page);
// The monthly page: one month; its days stop at the month's last day. No month when the page lies
// beyond the marked months.
EventCalendarPage MonthlyCalendarPage(const EventCalendarFormat& format, int monthMask, int page, int schoolYear);

// True when the event is printed for the marked grades (bit g for the grade at position g): the
// whole school, a marked grade, or a class whose grade is a marked grade.
bool EventAppliesToGrades(const EventRec& event, int gradeMask);
// True when the event prints on the day (number) under the format.
bool EventPrintsOnDay(const EventRec& event, int dayNumber, const EventCalendarFormat& format);
// The text of an event on a day: the name up to its first blank (at most 20 bytes, a double-byte
// character never split); with ends-only and a first day other than the last, "(開始)" on the
// first day and "(終了)" on the last; then, for an event not for the whole school, "(" and the
// 3-byte abbreviations of the marked grades it concerns joined by ",", ")".
// Yearly: the whole text is cut to the format's bytes per line, and a marker that would end beyond
// them is written over their last 6 bytes; a line narrower than 6 bytes has no room for a marker
// and prints the name alone. Monthly: the name part is cut to the bytes per line.
std::string EventDayText(const EventRec& event, int dayNumber, const EventCalendarFormat& format, int gradeMask, bool yearly);
// The monthly calendar's line of a day: the texts of its events joined by ",", each added only
// while the whole line stays shorter than maxBytes; after the first that does not fit no more.
std::string MonthlyDayLine(int dayNumber, const EventCalendarFormat& format, int gradeMask, int maxBytes);

// The events of the list: first day in the month (1 to 12), ordered by first day, then table
// order; 0-based indices.
std::vector<int> EventListRows(int month);
// One report line of the list: name, first and last day ("%2d月%2d日  "), the period digits and
// the target ("全校", or up to three class and grade names).
std::string EventListLine(const EventRec& event);
// The page title and the column heading of the list of a month.
void EventListHeadings(int month, std::string& title, std::string& heading);
// The list of the month as a print job (行事表): its pages at the lines a page holds.
ListPrintJob EventListPrintJob(int month);
