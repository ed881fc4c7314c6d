/*
 * Supplies what the timetable sheets share: day and period labels, names and counts of classes,
 * teachers, rooms and students, selection lists, and the fitting and drawing of text measured in
 * bytes. Entities are numbered from 1 in table order; a student's number counts head rows and goes
 * through StudentHeadRow to reach the record. EntityName passes the code from EntityCode to a
 * dictionary lookup in NameOf, whose result may still hold NUL bytes until FitText blanks them.
 * TeacherHeaderItems and TeacherHeaderItemWidth describe the same bracketed text and have to be
 * changed together.
 */
#include "models/display/display_env.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/teachers.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"

namespace {
constexpr int kNameBytes = 10;
constexpr int kAbbrevBytes = 5;
constexpr int kNameBytesShown = 2;       // day and period names
constexpr int kClassNameItemBytes = 8;   // the homeroom class of a teacher row
constexpr int kClassAbbrevItemBytes = 3;
constexpr int kSubjectInitialBytes = 2;
// Stands in the code field of a student row that is not a head row; its five letters are compared
// without the closing NUL.
constexpr char kStudentContMark[] = "ECONT";

constexpr int kMcfSubjectArea = 0x1;
// The two bits are read together: 0x4 asks for the class name and 0xC for its abbreviation, while
// 0x8 alone gives no class item.
constexpr int kMcfClassMask = 0xC;
constexpr int kMcfClassName = 0x4;
constexpr int kMcfClassAbbrev = 0xC;
constexpr int kMcfPeriods = 0x10;

bool IsStudentHead(const StudentRec& rec) { return std::memcmp(rec.code, kStudentContMark, 5) != 0; }

// The count is limited to the rows really held, so the loops over students stay inside the table.
int StudentRows() { return std::min(g_store.g_studentCount, int(g_store.g_students.size())); }

// A name found comes back at its full field length, 10 bytes or 5 for an abbreviation. A failed
// lookup gives CELL_MISSING_TEXT at its own length, so a caller that needs a fixed width must fit
// it.
std::string NameOf(const char* code, bool abbreviation) {
    std::array<char, kNameBytes + 12> buffer{};
    if (abbreviation) {
        if (LookupCodeAbbrev(code, buffer) < 0) return std::string(CELL_MISSING_TEXT);
        return std::string(buffer.data(), kAbbrevBytes);
    }
    if (LookupCodeName(code, buffer) < 0) return std::string(CELL_MISSING_TEXT);
    return std::string(buffer.data(), kNameBytes);
}
}  // namespace

// The blank beside a rule in pixels: half a character for ml 1, a whole one for ml 2, none for
// other values.
int LinePad(const DisplayLayoutRec& layout, float charW) {
    if (layout.ml == 1) return Px(charW / 2);
    if (layout.ml == 2) return Px(charW);
    return 0;
}

// Week 2, or a mode up to TT_MODE_WEEKLY, shows the whole cycle; otherwise week 1 shows five days
// and other values the first g_week1Days.
int DaysShown(int week) {
    const auto& s = g_settings;
    if (week == 2 || s.g_timetableMode <= TT_MODE_WEEKLY) return s.g_cycleDays;
    if (week == 1) return 5;
    return s.g_week1Days;
}

// Added to a column's day to get the day of the cycle: with g_week1Days 6, the first column of
// week 1 is day 7, which DayName names like day 1 outside the weekly mode.
int WeekDayOffset(int week) { return week == 1 ? g_settings.g_week1Days : 0; }

std::string DayName(int day) {
    const auto& s = g_settings;
    const auto& names = g_texts.g_weekdayNames;
    int entry = day;
    // The second week of a cycle starts again from Monday; a week of the weekly mode is named as it is.
    if (s.g_timetableMode != TT_MODE_WEEKLY && day > s.g_week1Days) entry = day - s.g_week1Days;
    // An unknown day gives blanks of the normal width, so the columns after it keep their place.
    if (day < 1 || entry < 1 || entry >= int(names.size())) return std::string(kNameBytesShown, ' ');
    return FitText(names[std::size_t(entry)], kNameBytesShown);
}

std::string PeriodName(int period) {
    const auto& names = g_texts.g_periodNumerals;
    if (period < 1 || period > g_settings.g_periodsPerDay || period >= int(names.size()))
        return std::string(kNameBytesShown, ' ');
    return FitText(names[std::size_t(period)], kNameBytesShown);
}

// A student may take several rows, so students are counted by their head rows and not by
// g_studentCount.
int EntityCount(int kind) {
    const auto& d = g_store;
    switch (kind) {
    case SHEET_CLASSES: return d.g_classCount;
    case SHEET_TEACHERS: return d.g_teacherCount;
    case SHEET_ROOMS: return d.g_roomCount;
    case SHEET_STUDENTS: {
        int n = 0;
        for (int r = 1; r <= StudentRows(); ++r)
            if (IsStudentHead(d.g_students[std::size_t(r - 1)])) ++n;
        return n;
    }
    default: return 0;
    }
}

// The table row, from 1, of the n-th student, or 0 if there is none. With the rows head,
// continuation, head, student 2 is in row 3. Each call searches from the top.
int StudentHeadRow(int n) {
    int seen = 0;
    for (int r = 1; r <= StudentRows(); ++r)
        if (IsStudentHead(g_store.g_students[std::size_t(r - 1)]) && ++seen == n) return r;
    return 0;
}

// The pointer leads into the record in g_store and is no copy, so it should not be kept across a
// change of the table. It is null for a number outside the table.
const char* EntityCode(int kind, int n) {
    const auto& d = g_store;
    if (n < 1) return nullptr;
    switch (kind) {
    case SHEET_CLASSES: return n <= d.g_classCount ? d.g_classes[std::size_t(n - 1)].code : nullptr;
    case SHEET_TEACHERS: return n <= d.g_teacherCount ? d.g_teachers[std::size_t(n - 1)].code : nullptr;
    case SHEET_ROOMS: return n <= d.g_roomCount ? d.g_rooms[std::size_t(n - 1)].code : nullptr;
    case SHEET_STUDENTS: {
        const int row = StudentHeadRow(n);
        return row > 0 ? d.g_students[std::size_t(row - 1)].code : nullptr;
    }
    default: return nullptr;
    }
}

std::string EntityName(int kind, int n, bool abbreviation) {
    const char* code = EntityCode(kind, n);
    if (!code) return std::string(CELL_MISSING_TEXT);
    return NameOf(code, abbreviation);
}

int StudentClassRow(int n) {
    const int row = StudentHeadRow(n);
    if (row == 0) return 0;
    // A class code that is not found becomes 0, the same answer as for a missing student.
    return std::max(0, FindClass(g_store.g_students[std::size_t(row - 1)].classCode));
}

// The all-entity sheets and the one-entity grids use different work areas, so the two selections
// of a kind do not overwrite each other. Any kind other than the first three takes the student
// area.
int AllEntityWorkArea(int kind) {
    switch (kind) {
    case SHEET_CLASSES: return 5;
    case SHEET_TEACHERS: return 6;
    case SHEET_ROOMS: return 7;
    default: return 14;
    }
}

int OneEntityWorkArea(int kind) {
    switch (kind) {
    case SHEET_CLASSES: return 2;
    case SHEET_TEACHERS: return 3;
    case SHEET_ROOMS: return 4;
    default: return 13;
    }
}

// Returns the stored list itself, so a change made through the reference changes the selection.
std::vector<int>& AllEntitySelection(int kind) { return g_store.g_workAreas[std::size_t(AllEntityWorkArea(kind))]; }
std::vector<int>& OneEntitySelection(int kind) { return g_store.g_workAreas[std::size_t(OneEntityWorkArea(kind))]; }

TimetableCellRec ClassCellRec(const DisplayEnv& env, const DisplayLayoutRec& layout, int classRow, int day, int period,
                              int x, int y) {
    TimetableCellRec cell;
    cell.piece = GetClassCellPiece(classRow, day, period);
    cell.state = GetClassCellState(classRow, day, period);
    cell.classRow = classRow;
    cell.day = day;
    cell.period = period;
    cell.x = x;
    cell.y = y;
    cell.lineHeight = Px(env.lineH);
    // The record keeps the address of the layout, which must therefore outlive it.
    cell.layout = &layout;
    cell.dc = env.dc;
    cell.output = env.output;
    cell.reasonLayout = REASONS_UNDER_HEADING;
    return cell;
}

// Brings text to n bytes: cut or filled with blanks, and with NULs turned into blanks, since names
// come from fixed fields. For n of 0 or less the result is empty.
std::string FitText(std::string_view text, int n) {
    if (n <= 0) return {};
    std::string padded(text.substr(0, std::size_t(n)));
    padded.resize(std::size_t(n), ' ');
    for (char& c : padded)
        if (c == '\0') c = ' ';
    // Filled with blanks beforehand, so a byte that CopySjisText does not write is still a blank.
    std::string out(std::size_t(n), ' ');
    CopySjisText(out.data(), padded.data(), n);
    return out;
}

// An odd blank goes to the right: 3 bytes in 10 get 3 blanks before and 4 after. A mark longer
// than n starts at the left and is cut.
std::string CentredText(std::string_view mark, int n) {
    const int lead = std::max(0, (n - int(mark.size())) / 2);
    return FitText(std::string(std::size_t(lead), ' ') + std::string(mark), n);
}

std::string TrimmedText(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

// Blank text returns before the device context is touched. The transparent mode keeps the
// background behind the letters, such as ruled lines, and the old mode and colour are put back for
// the next caller.
void DrawSheetText(IDrawContext& dc, int x, int y, std::string_view text, COLORREF colour) {
    const std::string shown = TrimmedText(text);
    if (shown.empty()) return;
    const COLORREF oldColour = dc.SetTextColor(colour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, shown);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
}

// Overwrites from the given byte column and fills a gap with blanks: "cd" at column 4 of "AB"
// gives "AB  cd". What stands after the new text stays, and a negative column counts as 0.
void PutAtColumn(std::string& line, int column, std::string_view text) {
    const std::size_t at = std::size_t(std::max(column, 0));
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

std::string TeacherHeaderItems(int teacher, const DisplayLayoutRec& layout, bool csv) {
    const int mcf = layout.mcf;
    if (TeacherHeaderItemWidth(mcf) == 0 || teacher < 1 || teacher > g_store.g_teacherCount) return {};
    const TeacherRec& rec = g_store.g_teachers[std::size_t(teacher - 1)];
    std::vector<std::string> items;
    if (mcf & kMcfSubjectArea) items.push_back(FitText(NameOf(rec.subjectArea, false), kSubjectInitialBytes));
    const int classForm = mcf & kMcfClassMask;
    if (classForm == kMcfClassName || classForm == kMcfClassAbbrev) {
        const bool abbreviation = classForm == kMcfClassAbbrev;
        const int width = abbreviation ? kClassAbbrevItemBytes : kClassNameItemBytes;
        const int homeroom = GetTeacherHomeroomClass(teacher);
        // A teacher without a homeroom class gets a blank item of the full width, so the rows stay
        // aligned.
        const std::string name =
            homeroom > 0 ? NameOf(g_store.g_classes[std::size_t(homeroom - 1)].code, abbreviation) : std::string();
        items.push_back(FitText(name, width));
    }
    if (mcf & kMcfPeriods) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d", rec.periodsPerWeek);
        items.push_back(FitText(number, 2));
    }
    std::string text = "(";
    // In CSV a comma would end the field, so the items are parted by a slash there; both
    // separators are one byte and the width stays the same.
    for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? (csv ? "/" : ",") : "") + items[i];
    return text + ")";
}

// Must give the exact length of the text from TeacherHeaderItems. Subject, class name and periods
// make 2 + 8 + 1 for the comma, then 3 for a comma and two digits, then 2 for the brackets: 16.
// Periods alone have no comma and make 2 + 2 = 4; no items give 0.
int TeacherHeaderItemWidth(int mcf) {
    int w = 0;
    const bool subject = mcf & kMcfSubjectArea;
    const int classForm = mcf & kMcfClassMask;
    const bool classItem = classForm == kMcfClassName || classForm == kMcfClassAbbrev;
    if (subject) w += kSubjectInitialBytes;
    if (classForm == kMcfClassName) w += kClassNameItemBytes;
    if (classForm == kMcfClassAbbrev) w += kClassAbbrevItemBytes;
    if (subject && classItem) w += 1;
    if (mcf & kMcfPeriods) w += w == 0 ? 2 : 3;
    if (w != 0) w += 2;
    return w;
}
