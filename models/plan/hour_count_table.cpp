/*
 * Takes the hour-count table from the choice of a target to its printed pages.
 * SelectHourCountTarget turns a target's number into subject rows and class columns,
 * CalculateHourCountTable fills the counts for them over the date range, and the text functions
 * and the print job read the result. State lives in the caller's HourCountTable, whose counts are
 * indexed by its rows and classes and so have to match both lists. The lists are built from
 * g_store inside WithWholeYearTables, with the teacherMark fields as scratch. Without a target the
 * calculation returns HOURS_NO_INPUT and there are no pages.
 */
#include "models/plan/hour_count_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/host/app_message.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/master_table.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/plan/plan_tables.h"
#include "models/plan/scratch_tables.h"

using plan_tables::MarkPieceSubject;
using plan_tables::PieceHasTeacher;
using plan_tables::Rows;
using plan_tables::ToCode;

namespace {

// Data files of the whole year that the lists are built from: code dictionary, subject names,
// teachers, classes, lessons, special subjects, pieces, grades.
constexpr std::initializer_list<int> kListTables = {2, 3, 4, 5, 7, 8, 9, 10};
// HourListPrintJob follows each row with an empty line, so 25 rows fill 50 printed lines.
constexpr int kMaxRowsPerPage = 25;

// "時 数 一 覧 " and the range line with its four "xx" at 22, 28, 47 and 53.
constexpr char kListTitle[] = "\x8E\x9E \x90\x94 \x88\xEA \x97\x97 ";
constexpr char kRangeLine[] =
    "              \x8A" "J\x8E" "n\x93\xFA  xx \x8C\x8E xx \x93\xFA\x81@\x81`\x81@\x8F" "I\x97\xB9\x93\xFA  xx \x8C\x8E xx \x93\xFA";
constexpr int kRangeColumns[] = {22, 28, 47, 53};

// bytes may be at most 24, the size of the buffer. The buffer starts blank because the lookup's
// result is dropped: where the lookup writes nothing, the name comes out as blanks.
std::string DictName(const char* code, int bytes) {
    char name[24];
    std::memset(name, ' ', sizeof name);
    (void)LookupCodeName(code, name);
    return std::string(name, std::size_t(bytes));
}

// Gives exactly five bytes: unused bytes stay NUL from the initializer and become blanks, so that
// the text keeps its width in a column.
std::string DictAbbreviation(const char* code) {
    char abbreviation[6] = {};
    (void)LookupCodeAbbrev(code, abbreviation);
    std::string text(abbreviation, 5);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// The first n bytes of a text, a double-byte character that the end would cut made a blank.
std::string Cut(const std::string& text, int n) {
    // Padding first gives the copy n bytes to take even from a shorter text, so the result is n
    // bytes wide; a negative n gives an empty string.
    std::string padded = text;
    if (int(padded.size()) < n) padded.append(std::size_t(n) - padded.size(), ' ');
    std::string out(std::size_t(std::max(n, 0)), ' ');
    if (n > 0) CopySjisText(out.data(), padded.data(), n);
    return out;
}

// Works in two passes: the pieces of the target mark the subjects they teach, then the marked
// subjects are collected in table order. The marks are shared fields of g_store, so old ones are
// cleared first or the subjects of an earlier target would be listed too.
void BuildSubjectRows(HourCountTable& table) {
    auto& d = g_store;
    for (auto& s : d.g_subjectNames) s.teacherMark = ' ';
    for (auto& s : d.g_specialSubjects) s.teacherMark = ' ';
    int head = 0;
    for (int piece = 1; piece <= Rows(d.g_pieces, d.g_pieceCount); ++piece) {
        const PieceRec& r = d.g_pieces[std::size_t(piece - 1)];
        const bool cont = IsPieceContRow(r.code);
        // A piece can span several rows, a head row and continuation rows; head keeps the number
        // of the latest head row, 0 until one is met.
        if (!cont) head = piece;
        if (table.mode == HOUR_TARGET_TEACHER) {
            // The teacher test is asked once per piece, with its head row. The grade test below
            // looks at every row, since a continuation row can name a class of its own: with the
            // head at row 7 and a class of the grade at row 8, piece 7 is marked.
            if (!cont && PieceHasTeacher(piece, table.selection)) MarkPieceSubject(piece);
        } else if (head > 0 && r.classIndex >= 1 && GetClassGrade(r.classIndex) == table.selection) {
            MarkPieceSubject(head);
        }
    }
    table.rows.clear();
    for (int s = 0; s < Rows(d.g_subjectNames, d.g_subjectNameCount); ++s) {
        const SubjectNameRec& r = d.g_subjectNames[std::size_t(s)];
        // Subjects beyond kMaxHourCountRows are left out without a message. Special subjects share
        // the same limit, so they get what the subject names leave.
        if (r.teacherMark != '1' || int(table.rows.size()) >= kMaxHourCountRows) continue;
        table.rows.push_back({ToCode(r.code), false, std::string(r.name, 20), std::string(r.abbreviation, 5)});
    }
    for (int j = 0; j < Rows(d.g_specialSubjects, d.g_specialSubjectCount); ++j) {
        const SpecialSubjectRec& r = d.g_specialSubjects[std::size_t(j)];
        if (r.teacherMark != '1' || IsSpecialSubjectContRow(r.code) || int(table.rows.size()) >= kMaxHourCountRows) continue;
        table.rows.push_back({ToCode(r.code), true, std::string(r.name, 8), std::string(r.abbreviation, 5)});
    }
    for (auto& row : table.rows)
        for (std::string* text : {&row.name, &row.abbreviation}) std::replace(text->begin(), text->end(), '\0', ' ');
}

// In teacher mode TeacherTeachesClass scans the pieces for each class, so the whole year's pieces
// have to be in g_store as well as its classes.
void BuildClassColumns(HourCountTable& table) {
    const auto& d = g_store;
    table.classes.clear();
    for (int c = 1; c <= Rows(d.g_classes, d.g_classCount) && int(table.classes.size()) < kMaxHourCountClasses; ++c) {
        const bool member = table.mode == HOUR_TARGET_GRADE ? GetClassGrade(c) == table.selection
                                                            : TeacherTeachesClass(c, table.selection) == 1;
        if (!member) continue;
        const char* code = d.g_classes[std::size_t(c - 1)].code;
        table.classes.push_back({ToCode(code), DictName(code, 10), DictAbbreviation(code)});
    }
}

// February falls in the calendar year after the one the school year begins in: for school year
// 2023 it is February 2024, so 29 days.
bool IsLeapSchoolYear() { return IsLeapYear(g_settings.g_schoolYear + 1); }

// A month outside 1-12 has length 0, which makes CheckHourCountDates refuse any day in it.
int MonthLength(int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) return IsLeapSchoolYear() ? 29 : 28;
    return kDays[month - 1];
}

// Wraps at both ends: in April, 31 becomes 1 and 0 becomes 30. Days up to 28 exist in every month
// and skip the length test.
void ClampDay(int month, int& day) {
    if (day > 28 && day > MonthLength(month)) day = 1;
    if (day <= 0) day = MonthLength(month);
}

std::string TwoDigitNumber(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", value % 100);
    return text;
}

}  // namespace

// The number of a target is its 1-based row in the grade or teacher table, the value later kept as
// the table's selection. Codes and names are copied out, so the list does not depend on the tables
// staying loaded.
std::vector<HourTarget> HourCountTargets(int mode) {
    std::vector<HourTarget> targets;
    WithWholeYearTables({2, mode == HOUR_TARGET_GRADE ? 10 : 4}, [&] {
        const auto& d = g_store;
        if (mode == HOUR_TARGET_GRADE) {
            for (int g = 1; g <= Rows(d.g_grades, d.g_gradeCount); ++g) {
                const char* code = d.g_grades[std::size_t(g - 1)].code;
                targets.push_back({g, ToCode(code), DictName(code, 8)});
            }
        } else {
            for (int t = 1; t <= Rows(d.g_teachers, d.g_teacherCount); ++t) {
                const char* code = d.g_teachers[std::size_t(t - 1)].code;
                targets.push_back({t, ToCode(code), DictName(code, 8)});
            }
        }
    });
    return targets;
}

// A selection is a row number of one mode's table and would point at something unrelated in the
// other, so everything derived from it goes. The dates, name lengths and abbreviation choices are
// kept.
void SwitchHourCountMode(HourCountTable& table, int mode) {
    if (table.mode == mode) return;
    table.mode = mode;
    table.selection = -1;
    table.targetCode = {};
    table.targetName.clear();
    table.classes.clear();
    table.rows.clear();
    table.counts.clear();
    table.unread.clear();
    table.firstShownClass = 0;
}

void SelectHourCountTarget(HourCountTable& table, const HourTarget& target) {
    // Compare before the selection is overwritten below; choosing the same target again keeps its
    // counts. The selection in turn has to be set before the lists are built, because both
    // builders read it.
    if (target.number != table.selection) table.counts.clear();
    table.selection = target.number;
    table.targetCode = target.code;
    table.targetName = target.name;
    table.firstShownClass = 0;
    WithWholeYearTables(kListTables, [&] {
        BuildSubjectRows(table);
        BuildClassColumns(table);
    });
    // The lists may have changed under counts of the same target: keep the shape in step.
    if (!table.counts.empty() && (table.counts.size() != table.rows.size() ||
                                  (!table.rows.empty() && table.counts[0].size() != table.classes.size())))
        table.counts.clear();
}

// The school year runs from 4 through 12 and 1 to 3, so up turns 12 into 1 and stays at 3, down
// turns 1 into 12 and stays at 4. The day is not touched here.
void SpinHourCountMonth(HourCountTable& table, bool start, bool up) {
    int& month = start ? table.startMonth : table.endMonth;
    if (up) {
        if (month != 3) month = month == 12 ? 1 : month + 1;
    } else {
        if (month != 4) month = month == 1 ? 12 : month - 1;
    }
}

void SpinHourCountDay(HourCountTable& table, bool start, bool up) {
    (start ? table.startDay : table.endDay) += up ? 1 : -1;
    // Both dates are clamped whichever one was spun, so a day left too high by a change of month
    // is also put right: an end date of February 31 becomes February 1 when the start day moves.
    ClampDay(table.startMonth, table.startDay);
    ClampDay(table.endMonth, table.endDay);
}

// The order of the two dates is not checked; the start date is reported first when both are wrong.
int CheckHourCountDates(const HourCountTable& table) {
    if (table.startDay < 1 || table.startDay > MonthLength(table.startMonth)) return kMsgStartDateWrong;
    if (table.endDay < 1 || table.endDay > MonthLength(table.endMonth)) return kMsgEndDateWrong;
    return 0;
}

int CalculateHourCountTable(HourCountTable& table, const YearTimetables& year) {
    if (table.selection < 1) return HOURS_NO_INPUT;
    if (const int bad = CheckHourCountDates(table); bad != 0) return bad;
    const int first = SchoolYearDayOfDate(table.startMonth, table.startDay);
    const int last = SchoolYearDayOfDate(table.endMonth, table.endDay);
    // Reached after the checks, so a refused call leaves the earlier counts in place. The zeros
    // also stand for any row the engine refuses below.
    table.counts.assign(table.rows.size(), std::vector<int>(table.classes.size(), 0));
    table.unread = year.unread;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        HourCounts counts;
        if (ComputeHourCountRow(table, year, int(r), counts) != 0) continue;
        // Both end days count: day numbers 1 to 30 cover the whole of April.
        for (std::size_t i = 0; i < table.classes.size(); ++i) table.counts[r][i] = SumDayRange(counts, int(i), first, last);
    }
    return 0;
}

// Classes are passed in column order, so counts.days[i] belongs to column i. HOUR_COUNT_SCREEN
// makes the engine accept a lesson when the teacher is any of its teachers; another caller mode
// would match head teachers. On a row outside the table counts is left empty.
int ComputeHourCountRow(const HourCountTable& table, const YearTimetables& year, int row, HourCounts& counts) {
    counts.days.clear();
    if (row < 0 || row >= int(table.rows.size())) return HOURS_NO_INPUT;
    std::vector<Code10> classes;
    for (const auto& c : table.classes) classes.push_back(c.code);
    const char* subject = table.rows[std::size_t(row)].code.data();
    if (table.mode == HOUR_TARGET_GRADE) return ComputeDailyHourCounts(year, subject, classes, counts);
    return ComputeSubjectDayCounts(year, table.targetCode.data(), subject, classes, HOUR_COUNT_SCREEN, counts);
}

std::string HourCountRowLabel(const HourCountTable& table, int row) {
    if (row < 0 || row >= int(table.rows.size())) return {};
    const HourCountRow& r = table.rows[std::size_t(row)];
    std::string label;
    if (table.subjectAbbreviations) label = r.abbreviation;
    else label = r.special ? r.name.substr(0, 8) : r.name;
    return Cut(label, table.subjectNameLength);
}

std::string HourCountClassHeading(const HourCountTable& table, int column) {
    if (column < 0 || column >= int(table.classes.size())) return {};
    const HourCountClass& c = table.classes[std::size_t(column)];
    const std::string text = table.classAbbreviations ? c.abbreviation.substr(0, 3) : c.name.substr(0, 8);
    // Limiting the length to the text's own size keeps Cut from padding: an abbreviation gives at
    // most 3 bytes even when the class-name length is 8.
    return Cut(text, std::min<int>(table.classNameLength, int(text.size())));
}

// A cell without a count shows 0. The number is right-aligned to the class-name length: with
// length 8, five blanks precede the three-wide number. Below length 3 the text is still three
// wide.
std::string HourCountCellText(const HourCountTable& table, int row, int column) {
    int value = 0;
    if (row >= 0 && row < int(table.counts.size()) && column >= 0 && column < int(table.counts[std::size_t(row)].size()))
        value = table.counts[std::size_t(row)][std::size_t(column)];
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return std::string(std::size_t(std::max(table.classNameLength - 3, 0)), ' ') + text;
}

// With the default lengths 20 and 8 this is 59 / 9 = 6 classes, the extra 1 being the gap between
// columns. The lower bound of 1 also keeps the division in HourListPages valid.
int HourListClassesPerGroup(const HourCountTable& table) {
    return std::max(1, (79 - table.subjectNameLength) / (table.classNameLength + 1));
}

std::vector<HourListPage> HourListPages(const HourCountTable& table, int linesPerPage) {
    std::vector<HourListPage> pages;
    if (table.selection < 1 || table.classes.empty()) return pages;
    const int perGroup = HourListClassesPerGroup(table);
    // Rounds up: 14 classes at 6 per group give 19 / 6 = 3 groups, the last with 2 classes.
    const int groups = (int(table.classes.size()) + perGroup - 1) / perGroup;
    const int rowsPerPage = std::clamp(linesPerPage / 2, 1, kMaxRowsPerPage);
    const int rows = int(table.rows.size());
    for (int g = 0; g < groups; ++g) {
        int first = 0;
        // The body runs before the test, so a table without rows still gets one page per group,
        // with rowCount 0 and its headings. With 30 rows and 25 per page, a group gets pages of 25
        // and 5.
        do {
            pages.push_back({g, first, std::min(rowsPerPage, rows - first)});
            first += rowsPerPage;
        } while (first < rows);
    }
    return pages;
}

void HourListHeadings(const HourCountTable& table, int group, std::string& title, std::string& heading1,
                      std::string& heading2) {
    BlankFill80(title);
    PutColumn(title, 0, kListTitle);
    PutColumn(title, 15, table.targetName, 8);
    BlankFill80(heading1);
    PutColumn(heading1, 0, kRangeLine);
    const int numbers[] = {table.startMonth, table.startDay, table.endMonth, table.endDay};
    // Writes each number over its "xx" placeholder; kRangeColumns has to follow any change to
    // kRangeLine.
    for (int i = 0; i < 4; ++i) PutColumn(heading1, kRangeColumns[i], TwoDigitNumber(numbers[i]), 2);
    BlankFill80(heading2);
    const int perGroup = HourListClassesPerGroup(table);
    const int w = table.classNameLength, l = table.subjectNameLength;
    // The last group may hold fewer classes than perGroup, hence the break. HourListRowLine picks
    // its classes by the same formula, so headings and counts of a group name the same classes.
    for (int i = 0; i < perGroup; ++i) {
        const int c = group * perGroup + i;
        if (c >= int(table.classes.size())) break;
        const HourCountClass& cls = table.classes[std::size_t(c)];
        const std::string text = table.classAbbreviations ? Cut(cls.abbreviation, w >= 4 ? 3 : w) : Cut(cls.name, std::min(w, 10));
        PutColumn(heading2, 7 + l + i * (w + 1), text);
    }
}

std::string HourListRowLine(const HourCountTable& table, int row, int group) {
    std::string line;
    BlankFill80(line);
    if (row < 0 || row >= int(table.rows.size())) return line;
    const HourCountRow& r = table.rows[std::size_t(row)];
    const int w = table.classNameLength, l = table.subjectNameLength;
    std::string label;
    if (r.special) label = Cut(r.name, 8);
    else label = table.subjectAbbreviations ? r.abbreviation : Cut(r.name, l);
    PutColumn(line, 0, label);
    const int perGroup = HourListClassesPerGroup(table);
    for (int j = 0; j < perGroup; ++j) {
        const int c = group * perGroup + j;
        if (c >= int(table.classes.size())) break;
        int value = 0;
        if (row < int(table.counts.size()) && c < int(table.counts[std::size_t(row)].size()))
            value = table.counts[std::size_t(row)][std::size_t(c)];
        char text[32];
        // The number takes w places and the blank one more, which equals the column step of w + 1,
        // so neighbouring cells do not overlap while the number fits in w digits.
        std::snprintf(text, sizeof text, "%*d ", w, value);
        PutColumn(line, l + 1 + j * (w + 1), text);
    }
    line.resize(79, ' ');
    return line;
}

ListPrintJob HourListPrintJob(const HourCountTable& table) {
    ListPrintJob job;
    // Shared by both callbacks, and by any copies of them: pageCount fills the list and printPage
    // reads it, so pageCount has to run first. Until then every page number is out of range and
    // printPage returns 0. The table itself is captured by value, so later changes on the screen
    // do not reach a running print.
    auto pages = std::make_shared<std::vector<HourListPage>>();
    job.documentName = "\x8E\x9E\x90\x94\x88\xEA\x97\x97";  // 時数一覧
    job.pageCount = [table, pages](int linesPerPage) {
        *pages = HourListPages(table, linesPerPage);
        return int(pages->size());
    };
    job.printPage = [table, pages](IDrawContext& dc, int page) {
        if (page < 1 || page > int(pages->size())) return 0;
        const HourListPage& p = (*pages)[std::size_t(page - 1)];
        std::string title, heading1, heading2;
        HourListHeadings(table, p.group, title, heading1, heading2);
        if (PrintReportPageHeader(dc, page, title, heading1, heading2) == -1) return 0;
        std::string empty;
        BlankFill80(empty);
        // The empty line after each row is why HourListPages halves linesPerPage; the two have to
        // change together. A -1 from the writer ends the page with 0.
        for (int r = p.firstRow; r < p.firstRow + p.rowCount; ++r)
            if (PrintReportLine(HourListRowLine(table, r, p.group), dc) == -1 || PrintReportLine(empty, dc) == -1) return 0;
        return 1;
    };
    return job;
}
