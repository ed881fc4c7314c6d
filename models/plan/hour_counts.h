#pragma once
// The hour-count engine: on which days of the school year, and in how many periods, a class has a
// subject (of one teacher, or of every teacher), over every period (実施期間) of the year with its
// own timetable and week shape, less the periods that events take.
//
// Two steps, so that a screen with many rows reads the disk once:
//
//   YearTimetables year;
//   ReadYearTimetables(source, year);                 // every period's timetable and tables
//   HourCounts counts;
//   ComputeDailyHourCounts(year, subject, classes, counts);   // one subject, all teachers
//   int hours = SumDayRange(counts, entry, firstDay, lastDay);
//
// Days are the day numbers of the school year (data/periods/school_year.h): April 1 is day 1 and
// February 29 is a day of its own in a leap school year, so March dates fall on their real
// weekdays. Weekdays run 0 Sunday ... 6 Saturday.
//
// How a period's timetable is laid over its dates. Each class's lessons are folded into a pattern
// of two weeks of seven days (pattern day = week x 7 + weekday, week 0 = A, 1 = B). A weekly
// timetable uses week A only: timetable days 1 to 6 are Monday to Saturday, day 7 is Sunday. In the
// two-week modes, timetable days 1 to week1Days are week A from Monday, and a later day d is
// pattern day d + 1 (6 + 5 days, alternate Saturdays) or d + 2 (5 + 5 days), so that the second
// week always starts on pattern day 8, Monday of week B. The week of April 1 is week A; after each
// Saturday the week flips between A and B, except that the coming week is week A again when the
// first of a month falls on its Sunday to Friday (the restart; for the teacher rule of the
// hour-count screen only in a period with alternate Saturdays).
//
// The weeks and the period of each date are those of the school-year calendar
// (data/periods/school_calendar.h), which the supervisor search by date reads too.
//
// Which timetable counts: the current period counts the timetable in hand when there is one (the
// window's: TimetableInHand, so that an edit shows at once, saved or not); every other period, and
// the current one without a timetable in hand, counts the saved timetable that the period list names
// for it (the .KLM, with its .KL2 in the two-week modes, in the period's own folder), as it stands on
// disk. kelmor-cli has no timetable in hand and counts the saved timetables; where the timetable in
// hand is the one the period list names, the window and kelmor-cli count the same.
//
// Each period uses its own week shape (mode, alternate Saturdays, days of week 1). A later period of
// the list replaces an earlier one on the days they share. A period after the whole year that names
// no timetable (and is not current with a timetable in hand) is not read: its days keep what the periods before it give (the whole year's
// timetable). The whole year always owns its days; naming no timetable, it counts 0 on the days that
// no later period takes. A period whose timetable is not read whole (a file missing, .KL2 included,
// or a line that names no cell of the period's timetable: a class of the school that is not the
// piece's, a day or period outside the week shape, bytes that are no cell line, a last line cut
// short) counts 0 on its days and is listed in YearTimetables::unread with the first line that could
// not be read. A line that names a piece, or shows a class, that the period's tables no longer hold
// (deleted since the file was written) is passed over: the rest of the timetable counts as if the
// line were not there.
//
// The current period counts with the tables in memory (they are those of its folder once the
// screens that changed them have closed). Every other period reads the lessons, special subjects and
// pieces of its own folder into rows of its own, as the loaders read them (the classes are those in
// memory), and its timetable's lines against those pieces; a lesson, special-subject or piece file
// of it that is not read whole leaves it uncounted in the same way.
//
// The core only: no window, no message box. Nothing here writes a file.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/periods/school_calendar.h"
#include "data/records.h"

namespace fs = std::filesystem;

// Which screen asks; the hour-count screen's teacher count follows a rule of its own.
enum HourCountCallerMode {
    HOUR_COUNT_CURRICULUM_DISPLAY = 0,
    HOUR_COUNT_LESSON_RECORDS = 1,
    HOUR_COUNT_CURRICULUM_RESULTS = 2,
    HOUR_COUNT_SCREEN = 3,
};

// A computation without a subject (or teacher) code or without classes.
inline constexpr int HOURS_NO_INPUT = 20000;
// What the screens say when no period names a timetable (NoTimetableSet).
inline constexpr char kNoPeriodTimetableText[] =
    "実施期間に時間割が設定されていないため、時数はすべて0になります。\n"
    "（時間割を名前を付けて保存するか、期間の「時間割」で期間の時間割を設定してください。）";
// Day slots: day numbers 1 to 366 (slot 0 unused).
inline constexpr int kHourCountDaySlots = 367;
inline constexpr int kMaxClassPeriods = 9;

using Code10 = std::array<char, CODE_LEN>;

// What one piece of a period teaches, as far as the lesson filters ask.
struct PieceTeaching {
    bool special = false;  // a special subject's piece (J code)
    Code10 code{};         // the lesson's or the special subject's code
    int blockLength = 1;   // 連続数: the periods of one placement
    // Lesson: its subject-name code, the teacher of its head row, every teacher of its rows.
    Code10 subject{};
    Code10 headTeacher{};
    std::vector<Code10> teachers;
    // Special subject: its member lessons' subject-name codes and head-row teachers.
    std::vector<Code10> memberSubjects;
    std::vector<Code10> memberHeadTeachers;
};

// One cell line of a period's timetable: a class has a piece in a period of a pattern day.
struct TimetableCell {
    int patternDay = 0;  // 0 to 13
    int period = 0;      // 1 to 9
    Code10 classCode{};
    int teaching = 0;  // index into PeriodTimetable::teachings
};

struct PeriodTimetable {
    int position = 0;                    // position in the period list, 0 the whole year
    int firstDay = 0, lastDay = 0;       // day numbers, both included
    int mode = 0;                        // timetable mode of the period
    int alternateSaturday = 0;           // 1: 6 + 5 days
    int week1Days = 5;                   // days of week A in the two-week modes
    int weeklyDays = 5;                  // days of the weekly mode (7: Sunday too)
    // Fixed two-week mode: per Saturday period 1 to 9, the week-B cell it is linked to (day x 10 +
    // period, 0 for none), from the period's own basic settings.
    std::array<int, kMaxClassPeriods + 1> saturdayLinks{};
    bool named = false;                  // the period list names a timetable for it
    bool read = false;                   // its timetable was read
    int passedOverLines = 0;             // lines of it naming pieces or classes deleted since
    int outsideWeekLines = 0;            // lines of it naming cells the week no longer has
    // Lines of its fixed mode's second week that are not the first week's lesson of their weekday
    // (a second week of its own, saved by another mode): the week repeats the first, they count nothing.
    int unrepeatedLines = 0;
    // Its second week counted from the cycle's first day, whose lines do not tell the first week it
    // was saved after, nor did this run write or read it: counted after the first week now.
    bool secondWeekShapeUntold = false;
    // Files of it read from their backups, missing beside them: their names on disk ("本番.KLM").
    std::vector<std::string> filesReadFromBackup;
    std::string problem;                 // why it was not read (UTF-8); empty when read or not named
    // The file of its two-week pair that gave nothing (missing or empty) while the other was read,
    // which counts alone, in words as the loaders say it; empty when none.
    std::string unreadFileText;
    std::vector<PieceTeaching> teachings;
    std::vector<TimetableCell> cells;
};

struct YearTimetables {
    std::vector<PeriodTimetable> periods;  // in the order of the period list
    int yearDays = 365;                    // 366 in a leap school year
    int aprilFirstWeekday = 0;
    std::array<int, 12> monthFirstDay{};   // day number of the first of each month, April first
    SchoolYearCalendar calendar;
    // The position of the period that gives each day number ([0] unused; -1 none).
    std::vector<int> dayPeriod;
    // Periods whose timetable could not be read: position and why (UTF-8).
    std::vector<std::pair<int, std::string>> unread;
};

// The current period's timetable in hand: the cells of the timetable store (store), or the pair
// name of folder that the store holds unchanged; none (Empty) when there is no timetable in hand.
struct TimetableInHand {
    bool store = false;
    fs::path folder;
    std::string name;
    bool Empty() const { return !store && name.empty(); }
};
// The window's timetable in hand: the store while it holds changes not yet written (and the tables
// have not changed under it since), else the file the current period's working timetable is loaded
// from; none when the current period has no working timetable.
TimetableInHand CurrentTimetableInHand();

// Reads the timetable of every period of g_periods.g_periodList (the folders are those of the data
// folder g_settings.g_dataFolder): the current period's timetable in hand when inHand gives one,
// else the saved timetable the list names; with the lessons, special subjects and pieces of the
// period's own folder (those in memory for the current period), and the calendar of
// g_settings.g_schoolYear. The tables in memory are left as they were. 0; -1 when there is no period
// list.
[[nodiscard]] int ReadYearTimetables(YearTimetables& year, const TimetableInHand& inHand = {});
// True when no period's timetable was read: the period list names none that could be read, and every
// count is 0.
bool NoTimetableRead(const YearTimetables& year);
// True when no period of the list names a timetable: nothing is set to count.
bool NoTimetableSet(const YearTimetables& year);

// Per entry of the class list, per day number: lesson periods of the subject that day, event-blocked
// periods left out.
struct HourCounts {
    std::vector<std::array<int, kHourCountDaySlots>> days;
};

// One subject (a subject-name L code, or a special subject's J code), every teacher. The class list
// holds class codes; entry i is days[i] of the result. 0, or HOURS_NO_INPUT (counts then empty) for
// a blank subject code or an empty class list.
[[nodiscard]] int ComputeDailyHourCounts(const YearTimetables& year, const char* subjectCode,
                                         const std::vector<Code10>& classes, HourCounts& counts);
// One subject of one teacher. With the hour-count screen's mode, a lesson counts when the teacher is
// on any of its rows and a special subject by its own code; otherwise (curriculum display, lesson
// records, curriculum results) a lesson counts when the teacher is its head-row teacher, and a
// special subject when one of its member lessons has the teacher at its head and the subject name.
// 0 or HOURS_NO_INPUT as above (a blank teacher code too).
[[nodiscard]] int ComputeSubjectDayCounts(const YearTimetables& year, const char* teacherCode, const char* subjectCode,
                                          const std::vector<Code10>& classes, int callerMode, HourCounts& counts);
// The same with the head-teacher rule, whatever the caller.
[[nodiscard]] int ComputeSubjectDayCountsByHeadTeacher(const YearTimetables& year, const char* teacherCode,
                                                       const char* subjectCode, const std::vector<Code10>& classes,
                                                       HourCounts& counts);

// Sum of the day counts of class entry from firstDay to lastDay (day numbers, both included); 0 when
// the end lies before the start or the entry is not in the counts.
int SumDayRange(const HourCounts& counts, int entry, int firstDay, int lastDay);
// Sum over the days before the date MMDD (0 for April 1), and the sums of terms 1, 2 and 3 from the
// term dates of the term block into termHours (a term that ends before it starts gives 0). -1 for
// an entry that is not in the counts (termHours untouched).
int SumHourCounts(const HourCounts& counts, int entry, const char* mmdd, std::array<int, 3>& termHours);

// The class list of the screens that know classes by their dictionary names (the lesson records):
// the code of the class whose dictionary name equals name (10 bytes, blank-padded); blanks when no
// class has it.
Code10 ClassCodeOfName(const char* name);

// Sets the teacher mark of every subject name and special subject that teacher number (1-based)
// teaches by a piece, clears the others; count gets the marked subject names. 0.
int MarkTeacherSubjects(int teacher, int& count);
// 1 when a piece of class number (1-based) has teacher number among its teachers, else 0.
int TeacherTeachesClass(int classNumber, int teacher);
