/*
 * Draws the master-data lists and the elective list on top of the base list table. The master list
 * keeps an array of column kinds for each list; setup turns the chosen one into titles, widths and
 * a row count, then lays the table out, and painting dispatches each visible row to a method that
 * fills its cells by position. Column order and drawing order are thus two halves of one
 * agreement. The elective list has fixed columns followed by numbered ones that scroll sideways,
 * with a header rebuilt as the first numbered column moves.
 */
#include "ui/master_list_painters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/master/block_rows.h"
#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/students.h"
#include "data/master/subject_names.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "platform/table_scroll_bar.h"
#include "ui/frame_fonts.h"

namespace {
// ---- Column kinds: titles (Shift-JIS) and widths ----

struct ColumnKindRec {
    // "&" starts the second header line. The "@" that ends a title is not stored here but added
    // when the header is put together.
    const char* title;
    // In characters, where a full-width character counts as two.
    int width;
};
// Indexed by column kind, so the order of the entries must not change: the constructor names them
// by plain number. Where the second byte of a character is also a hex digit, as 0x63 ("c") is in
// 会議名, it is written as an escape, since a plain letter would be read as part of the escape before
// it.
constexpr ColumnKindRec kColumnKinds[MASTER_COL_KIND_COUNT] = {
    {"No.", 9},
    {"\x97\xAA&\x8D\x86", 3},                        // 略&号
    {"\x91\xAE&\x90\xAB", 2},                        // 属&性
    {"\x90\xE6\x90\xB6\x96\xBC", 8},                 // 先生名
    {"\x83N\x83\x89\x83X\x96\xBC", 8},               // クラス名
    {"\x8B\xB3\x8E\xBA\x96\xBC", 8},                 // 教室名
    {"\x89\xC8\x96\xDA\x96\xBC", 8},                 // 科目名 (the subject-name display length)
    {"\x8Aw\x94N\x96\xBC", 8},                       // 学年名
    {"\x89\xEF\x8B\x63\x96\xBC", 8},                 // 会議名
    {"\x8B\xB3\x89\xC8\x96\xBC", 8},                 // 教科名
    {"\x8DZ\x96\xB1\x96\xBC", 8},                    // 校務名
    {"\x93\xAF\x8E\x9E&\x90\x94", 4},                // 同時&数
    {"\x93\xAF\x8E\x9E&\x8Aw\x94N", 4},              // 同時&学年
    {"\x98\x41&\x91\xB1", 2},                        // 連&続
    {"\x82P&\x93\xFA", 2},                           // １&日
    {"\x8E\x9D&\x82\xBF", 2},                        // 持&ち
    {"\xB8\xD7\xBD&\x90\x94", 4},                    // ｸﾗｽ&数
    {"\x98\x41\x91\xB1&\x90\x94", 4},                // 連続&数
    {"\x92P\x88\xCA&\x90\x94", 4},                   // 単位&数
    {"\x89\xC8 \x96\xDA \x91\xAE \x90\xAB", 16},     // 科 目 属 性
    {"\x91\x9D\x8C\xB8&\x90\x94", 4},                // 増減&数
    {"\x94\xF1&\x8F\xED", 2},                        // 非&常
    {"\x8E\xF6&\x8B\xC6", 2},                        // 授&業
    {"\x8E\xC0&\x90\xD1", 2},                        // 実&績
    {"\x91I&\x91\xF0", 2},                           // 選&択
    {"\x83R\x81[\x83X\x96\xBC", 20},                 // コース名
    {"\x89\xC8\x96\xDA&\x90\x94", 4},                // 科目&数
    {"\x90\xB6\x93k\x96\xBC", 8},                    // 生徒名
    {"\x90\xAB&\x95\xCA", 2},                        // 性&別
    {"\x8D\x87\x8Cv&\x92P\x88\xCA", 4},              // 合計&単位
};

// A single full-width character is two bytes and exactly fills a column of width 2.
constexpr char kMarkSet[] = "\x81\x96";       // ＊
constexpr char kMarkNotSet[] = "\x81\x45";    // ・
constexpr char kPartTime[] = "\x81\x9B";      // ○
constexpr char kFullTime[] = "\x81@";         // 　 (full-width blank)
constexpr char kHasLessons[] = "\x8E\xF6";    // 授
constexpr char kMale[] = "\x92j";             // 男
constexpr char kFemale[] = "\x8F\x97";        // 女
constexpr char kNoPreference[] = "\x82\xC8\x82\xB5";  // なし
constexpr char kConsidered[] = "(\x8Dl)";     // (考)
constexpr char kAbsolute[] = "(\x90\xE2)";    // (絶)
constexpr char kElective[] = "\x81\x9C";      // ●
// 科目名@先生名@単位@生徒数@
constexpr char kElectiveFixedHeader[] = "\x89\xC8\x96\xDA\x96\xBC@\x90\xE6\x90\xB6\x96\xBC@\x92P\x88\xCA@\x90\xB6\x93k\x90\x94@";

// Coded lists stop after row 998, the student list after list row 1999.
constexpr int kCodedListRows = 999;
constexpr int kStudentListRows = 2000;

// Slot codes that mark a school duty or a grade: × and the special slots, as set by the group.
constexpr std::array<int, 8> kGroupSlotMarks = {-10, -21, -31, -41, -51, -61, -71, -76};
constexpr std::array<int, 2> kEntitySlotMarks = {SLOT_HR, CELL_FORBIDDEN};
// Teacher rows also count undesirable slots, which class and room rows do not.
constexpr std::array<int, 2> kTeacherSlotMarks = {CELL_FORBIDDEN, CELL_UNDESIRABLE};
constexpr std::array<int, 1> kMeetingSlotMarks = {MEETING_HELD};

// Compares just the length of the prefix, so the code needs no terminator but must be at least as
// long as the prefix.
bool StartsWith(const char* code, const char* prefix) { return std::memcmp(code, prefix, std::strlen(prefix)) == 0; }

// True when one day-and-period slot of the week holds one of the values.
template <class StateOf, std::size_t N>
bool AnySlotIn(StateOf stateOf, const std::array<int, N>& values) {
    // Days and periods count from 1. The search ends at the first match, and a week without days
    // or periods gives false.
    for (int d = 1; d <= g_settings.g_cycleDays; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (std::find(values.begin(), values.end(), stateOf(d, p)) != values.end()) return true;
    return false;
}

const char* Mark(bool set) { return set ? kMarkSet : kMarkNotSet; }

// The mark of a teacher, class or room row whose own stored slot attributes hold one of the values.
template <std::size_t N>
const char* OwnSlotMark(GridFamily family, int row, const std::array<int, N>& values) {
    // The row is the one-based record number, not the list row.
    return Mark(AnySlotIn([family, row](int d, int p) { return GetFamilySlotState(family, row, d, p); }, values));
}

bool IsCourseHead(const CourseRec& c) { return !StartsWith(c.code, CONT_MARK_COURSE); }
bool IsStudentHeadRow(const StudentRec& s) { return !StartsWith(s.code, CONT_MARK_STUDENT); }
}  // namespace

std::string_view MasterColumnTitle(int columnKind) {
    // An unknown kind gives an empty title; otherwise the view points at a static literal and
    // stays valid.
    if (columnKind < 0 || columnKind >= MASTER_COL_KIND_COUNT) return {};
    return kColumnKinds[columnKind].title;
}

int MasterColumnWidth(int columnKind, int listKind) {
    if (columnKind < 0 || columnKind >= MASTER_COL_KIND_COUNT) return 0;
    // The abbreviation is three wide elsewhere but five in the lesson list.
    if (columnKind == MASTER_COL_ABBREVIATION && listKind == MASTER_LIST_LESSONS) return 5;
    // Follows the name length in the settings instead of the table: 12 gives 12, 4 gives 8 and 30
    // gives 20.
    if (columnKind == MASTER_COL_SUBJECT) return std::clamp(g_settings.g_subjectNameLen, 8, 20);
    return kColumnKinds[columnKind].width;
}

// ---- CMasterListTable ----

CMasterListTable::CMasterListTable() {
    // Stores a list's column kinds in display order, along with their number. The position in the
    // braces is the cell column used by the matching draw method: for classes {0, 4, 1, 7, 2} puts
    // the grade name in column 3, where DrawClass writes it. Adding or moving a kind means
    // changing that method as well.
    auto set = [this](int kind, std::initializer_list<int> columns) {
        std::copy(columns.begin(), columns.end(), columnKinds[std::size_t(kind)].begin());
        columnCounts[std::size_t(kind)] = int(columns.size());
    };
    set(MASTER_LIST_DUTIES, {0, 10, 1, 2});
    set(MASTER_LIST_MEETINGS, {0, 8, 1, 2});
    set(MASTER_LIST_GRADES, {0, 7, 1, 2});
    set(MASTER_LIST_CLASSES, {0, 4, 1, 7, 2});
    set(MASTER_LIST_ROOMS, {0, 5, 1, 11, 12, 2});
    set(MASTER_LIST_TEACHERS, {0, 3, 1, 9, 4, 8, 8, 8, 8, 8, 13, 14, 15, 21, 2});
    set(MASTER_LIST_TEACHER_CONDITIONS, {0, 3, 1, 9, 4, 21, 2, 22, 23});
    set(MASTER_LIST_COURSES, {25, 26});
    set(MASTER_LIST_STUDENTS, {0, 27, 1, 28, 4, 25, 26, 29});
    SetLessonColumns();
}

void CMasterListTable::SetLessonColumns() {
    // The elective column only at the senior-high level; the week-2 change (the last column) only in
    // the variable mode. Both are worked out anew every time, so a change of mode since the last
    // call is followed.
    std::array<int, kMasterListMaxColumns>& columns = columnKinds[MASTER_LIST_LESSONS];
    columns.fill(0);
    const bool senior = g_settings.g_edition != EDITION_JUNIOR_HIGH;
    int n = 0;
    // Nine columns are common to all settings; the optional ones follow, giving 9 to 11 in total.
    for (int k : {6, 1, 9, 3, 5, 16, 17, 18, 19}) columns[std::size_t(n++)] = k;
    if (senior) columns[std::size_t(n++)] = MASTER_COL_ELECTIVE;
    columns[std::size_t(n++)] = MASTER_COL_WEEK2_CHANGE;
    // The week-2 column was just written as the last one; lowering the count hides it, while its
    // entry stays in the array unused.
    if (g_settings.g_timetableMode != TT_MODE_VARIABLE) --n;
    columnCounts[MASTER_LIST_LESSONS] = n;
}

void CMasterListTable::SetKind(int kind) {
    // The failing-electives kind has no columns of its own: it is the student list with the filter
    // on. Choosing another kind switches the filter off again.
    filterFlag = kind == MASTER_LIST_STUDENTS_FAILING_ELECTIVES ? 1 : 0;
    if (kind == MASTER_LIST_STUDENTS_FAILING_ELECTIVES) kind = MASTER_LIST_STUDENTS;
    // An unknown number keeps the current list, although the filter has already been cleared.
    if (kind >= 0 && kind < kMasterListKinds) listKind = kind;
    SetLessonColumns();
}

int CMasterListTable::CountRows() const {
    switch (listKind) {
        case MASTER_LIST_DUTIES: return TableRows(g_store.g_duties, g_store.g_dutyCount);
        case MASTER_LIST_MEETINGS: return TableRows(g_store.g_meetings, g_store.g_meetingCount);
        case MASTER_LIST_GRADES: return TableRows(g_store.g_grades, g_store.g_gradeCount);
        case MASTER_LIST_CLASSES: return TableRows(g_store.g_classes, g_store.g_classCount);
        case MASTER_LIST_ROOMS: return TableRows(g_store.g_rooms, g_store.g_roomCount);
        case MASTER_LIST_TEACHERS:
        case MASTER_LIST_TEACHER_CONDITIONS: return TableRows(g_store.g_teachers, g_store.g_teacherCount);
        // Continuation rows count too, since the lesson list shows them with their teacher and
        // room.
        case MASTER_LIST_LESSONS: return TableRows(g_store.g_lessons, g_store.g_lessonCount);
        case MASTER_LIST_COURSES: {
            // The placeholder course kept last is never shown.
            int heads = 0;
            for (int i = 0; i < TableRows(g_store.g_courses, g_store.g_courseCount); ++i)
                if (IsCourseHead(g_store.g_courses[std::size_t(i)])) ++heads;
            // Four heads give three rows; max keeps an empty table at 0 instead of -1.
            return std::max(heads - 1, 0);
        }
        case MASTER_LIST_STUDENTS: {
            int n = 0;
            for (int i = 0; i < TableRows(g_store.g_students, g_store.g_studentCount); ++i) {
                if (!IsStudentHeadRow(g_store.g_students[std::size_t(i)])) continue;
                // With the filter on, a student whose check returns 1 is left out. DrawRows
                // applies the same two tests in the same order, which keeps its row numbers in
                // step with this count.
                if (filterFlag == 1 && CheckStudentElectives(i) == 1) continue;
                ++n;
            }
            return n;
        }
        default: return 0;
    }
}

void CMasterListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    // Comes first because the settings may have changed the number of lesson columns, which is
    // read next.
    SetLessonColumns();
    const int count = columnCounts[std::size_t(listKind)];
    SetProp(3, count);
    // Padding counts twice in each column's span, so it weighs most on the fifteen-column teacher
    // list, which gets 1. Elsewhere a character width of 8 gives 2. It has to be set before
    // Layout, which measures with it.
    SetProp(10, listKind == MASTER_LIST_TEACHERS ? 1 : g_frameFonts.g_charWidth / 3);
    std::string header;
    for (int i = 0; i < count; ++i) {
        const int kind = columnKinds[std::size_t(listKind)][std::size_t(i)];
        header += MasterColumnTitle(kind);
        // The header parser needs the "@" after each title, the last one included.
        header += '@';
        SetProp(4, MasterColumnWidth(kind, listKind), i);
    }
    SetHeader(header);
    // The row count must be in place before Layout, which derives the scroll range from it.
    SetProp(5, CountRows());
    Layout(dc, rect, bar);
}

void CMasterListTable::DrawRows(IDrawContext& dc) {
    if (topRow < 0) topRow = 0;
    const int first = topRow;
    // Inclusive: top row 5 with 10 visible lines ends at row 14.
    const int last = topRow + visibleRows - 1;
    if (listKind == MASTER_LIST_COURSES || listKind == MASTER_LIST_STUDENTS) {
        // Only the heads are listed, numbered in table order.
        const bool courses = listKind == MASTER_LIST_COURSES;
        const int rows = courses ? TableRows(g_store.g_courses, g_store.g_courseCount)
                                 : TableRows(g_store.g_students, g_store.g_studentCount);
        // The row count is one less than the number of course heads, so this limit is also what
        // keeps the placeholder course off the list.
        const int limit = std::min(rowCount, courses ? INT_MAX : kStudentListRows);
        int n = 0;
        // Here i walks the table and n counts the rows shown. The walk starts at the first record
        // even when scrolled down, because a head's list row is known only by counting the ones
        // before it; it stops after the last visible line.
        for (int i = 0; i < rows && n <= last && n < limit; ++i) {
            if (courses) {
                if (!IsCourseHead(g_store.g_courses[std::size_t(i)])) continue;
                // With heads at table indexes 0, 3 and 5, list row 1 is drawn from record number
                // 4.
                if (n >= first) DrawCourse(dc, n, i + 1);
            } else {
                if (!IsStudentHeadRow(g_store.g_students[std::size_t(i)])) continue;
                if (filterFlag == 1 && CheckStudentElectives(i) == 1) continue;
                if (n >= first) DrawStudent(dc, n, i + 1);
            }
            ++n;
        }
    } else {
        const int limit = listKind == MASTER_LIST_LESSONS ? INT_MAX : kCodedListRows;
        // The current count is taken again besides the one set at layout, so a table that has
        // shrunk since then is not read past its end.
        const int rows = std::min({rowCount, CountRows(), limit});
        for (int row = first; row <= last && row < rows; ++row) {
            // The draw methods take a one-based record number: they subtract one to reach the
            // record and pass the number unchanged to the slot functions.
            const int i = row + 1;
            switch (listKind) {
                case MASTER_LIST_DUTIES: DrawDuty(dc, row, i); break;
                case MASTER_LIST_MEETINGS: DrawMeeting(dc, row, i); break;
                case MASTER_LIST_GRADES: DrawGrade(dc, row, i); break;
                case MASTER_LIST_CLASSES: DrawClass(dc, row, i); break;
                case MASTER_LIST_ROOMS: DrawRoom(dc, row, i); break;
                case MASTER_LIST_TEACHERS: DrawTeacher(dc, row, i); break;
                case MASTER_LIST_LESSONS: DrawLesson(dc, row, i); break;
                case MASTER_LIST_TEACHER_CONDITIONS: DrawTeacherConditions(dc, row, i); break;
                default: break;
            }
        }
    }
    // Done last, and needed after the list gets shorter: lines below the last row would otherwise
    // keep their old text.
    ClearEmptyRows(dc);
}

void CodedNameAndAbbreviation(const char* code, std::string& name, std::string& abbreviation) {
    // The strings get their full length first because the copies below write straight into their
    // buffers. A code without an entry leaves them blank.
    name.assign(8, ' ');
    abbreviation.assign(3, ' ');
    const int e = FindCodeDictIndex(code, g_store.g_codeDictCount);
    // This lookup yields a zero-based index and a negative value for no entry, unlike the
    // one-based results of FindSubjectName and FindCourse.
    if (e >= 0) {
        const CodeDictRec& entry = g_store.g_codeDict[std::size_t(e)];
        CopySjisText(name.data(), entry.name, 8);
        CopySjisText(abbreviation.data(), entry.abbreviation, 3);
    }
}

// Number, name (8 bytes) and abbreviation (3 bytes) of the row's code.
void CMasterListTable::DrawCodedRow(IDrawContext& dc, int row, const char* code) {
    // Fills columns 0 to 2, so a list drawn through here must start with the number, a name and
    // the abbreviation.
    std::string name, abbreviation;
    CodedNameAndAbbreviation(code, name, abbreviation);
    // Shows the position in the list, not in the table, so a filtered list is numbered without
    // gaps.
    DrawCell(dc, 0, row, FormatNumber("%9d", row + 1));
    DrawCell(dc, 1, row, name);
    DrawCell(dc, 2, row, abbreviation);
}

void CMasterListTable::DrawDuty(IDrawContext& dc, int row, int i) {
    DrawCodedRow(dc, row, g_store.g_duties[std::size_t(i - 1)].code);
    // The attribute mark is set as soon as one slot of the duty holds one of the group codes.
    DrawCell(dc, 3, row, Mark(AnySlotIn([i](int d, int p) { return GetDutySlotState(i, d, p); }, kGroupSlotMarks)));
}

void CMasterListTable::DrawMeeting(IDrawContext& dc, int row, int i) {
    DrawCodedRow(dc, row, g_store.g_meetings[std::size_t(i - 1)].code);
    // Meetings look for the held state alone, not for the group codes used by duties and grades.
    DrawCell(dc, 3, row, Mark(AnySlotIn([i](int d, int p) { return GetMeetingSlotState(i, d, p); }, kMeetingSlotMarks)));
}

void CMasterListTable::DrawGrade(IDrawContext& dc, int row, int i) {
    DrawCodedRow(dc, row, g_store.g_grades[std::size_t(i - 1)].code);
    DrawCell(dc, 3, row, Mark(AnySlotIn([i](int d, int p) { return GetGradeSlotState(i, d, p); }, kGroupSlotMarks)));
}

void CMasterListTable::DrawClass(IDrawContext& dc, int row, int i) {
    const ClassRec& c = g_store.g_classes[std::size_t(i - 1)];
    DrawCodedRow(dc, row, c.code);
    DrawCell(dc, 3, row, CodeNameText(c.gradeCode));
    // These slots are read through the grid family, with the class number as the row.
    DrawCell(dc, 4, row, OwnSlotMark(GRID_CLASS, i, kEntitySlotMarks));
}

void CMasterListTable::DrawRoom(IDrawContext& dc, int row, int i) {
    const RoomRec& r = g_store.g_rooms[std::size_t(i - 1)];
    DrawCodedRow(dc, row, r.code);
    DrawCell(dc, 3, row, FormatNumber("%4d", r.simultaneousLessons));
    DrawCell(dc, 4, row, FormatNumber("%4d", r.simultaneousGrades));
    DrawCell(dc, 5, row, OwnSlotMark(GRID_ROOM, i, kEntitySlotMarks));
}

// The cells follow the fifteen kinds the constructor lists for teachers, from column 0 to 14.
void CMasterListTable::DrawTeacher(IDrawContext& dc, int row, int i) {
    const TeacherRec& t = g_store.g_teachers[std::size_t(i - 1)];
    DrawCodedRow(dc, row, t.code);
    DrawCell(dc, 3, row, CodeNameText(t.subjectArea));
    DrawCell(dc, 4, row, CodeNameText(t.homeroomClass));
    // The five columns titled 会議名: the two school duties, then the first three meetings.
    DrawCell(dc, 5, row, CodeNameText(t.duties[0]));
    DrawCell(dc, 6, row, CodeNameText(t.duties[1]));
    DrawCell(dc, 7, row, CodeNameText(t.meetings[0]));
    DrawCell(dc, 8, row, CodeNameText(t.meetings[1]));
    DrawCell(dc, 9, row, CodeNameText(t.meetings[2]));
    DrawCell(dc, 10, row, FormatNumber("%2d", t.consecutiveLimit));
    DrawCell(dc, 11, row, FormatNumber("%2d", t.periodsPerDay));
    DrawCell(dc, 12, row, FormatNumber("%2d", t.periodsPerWeek));
    // Tests a single bit, so other flags do not affect the mark. Full-time teachers get a
    // full-width blank.
    DrawCell(dc, 13, row, (t.flags & TEACHER_FLAG_PART_TIME) ? kPartTime : kFullTime);
    DrawCell(dc, 14, row, OwnSlotMark(GRID_TEACHER, i, kTeacherSlotMarks));
}

void CMasterListTable::DrawTeacherConditions(IDrawContext& dc, int row, int i) {
    const TeacherRec& t = g_store.g_teachers[std::size_t(i - 1)];
    DrawCodedRow(dc, row, t.code);
    DrawCell(dc, 3, row, CodeNameText(t.subjectArea));
    DrawCell(dc, 4, row, CodeNameText(t.homeroomClass));
    DrawCell(dc, 5, row, (t.flags & TEACHER_FLAG_PART_TIME) ? kPartTime : kFullTime);
    DrawCell(dc, 6, row, OwnSlotMark(GRID_TEACHER, i, kTeacherSlotMarks));
    bool teaches = false;
    // Both loops test the flag, so the first slot with a piece ends the whole search.
    for (int d = 1; d <= g_settings.g_cycleDays && !teaches; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && !teaches; ++p) teaches = GetTeacherCellPiece(i, d, p) > 0;
    DrawCell(dc, 7, row, teaches ? kHasLessons : kMarkNotSet);
    DrawCell(dc, 8, row, FormatNumber("%2d", t.selfStudyCount));
}

void CMasterListTable::DrawLesson(IDrawContext& dc, int row, int i) {
    const LessonRec& lesson = g_store.g_lessons[std::size_t(i - 1)];
    // The result is one-based, and 0 or less means no subject. The null pointer then stands for
    // "leave the subject's cells empty" in the rest of the method.
    const int s = FindSubjectName(lesson.subjectCode, g_store.g_subjectNameCount);
    const SubjectNameRec* subject = s > 0 ? &g_store.g_subjectNames[std::size_t(s - 1)] : nullptr;
    // Continuation rows have no subject name: only their teacher and room show.
    DrawCell(dc, 0, row, subject ? std::string(subject->name, sizeof subject->name) : std::string());
    // The array is copied by its size, so no terminator is needed. An empty text still makes
    // DrawCell fill the cell, which wipes what was there before.
    DrawCell(dc, 1, row, subject ? std::string(subject->abbreviation, sizeof subject->abbreviation) : std::string());
    DrawCell(dc, 2, row, subject ? CodeNameText(lesson.subjectAreaCode) : std::string());
    DrawCell(dc, 3, row, CodeNameText(lesson.teacherCode));
    DrawCell(dc, 4, row, CodeNameText(lesson.roomCode));
    std::string attribute;
    if (subject) {
        int level = lesson.preference;
        if (level == SLOT_PREF_NONE) {
            attribute = kNoPreference;
        } else {
            // One number carries both strength and attribute. A level of 3 shows (考) and attribute
            // name 3, while SLOT_PREF_ABSOLUTE + 3 shows (絶) and the same name, because the base
            // is taken off before the lookup.
            attribute = level < SLOT_PREF_ABSOLUTE ? kConsidered : kAbsolute;
            if (level >= SLOT_PREF_ABSOLUTE) level -= SLOT_PREF_ABSOLUTE;
            // Index 0 or one past the names leaves the strength on its own.
            if (level >= 1 && level < int(g_texts.g_attributeNames.size()))
                attribute += g_texts.g_attributeNames[std::size_t(level)];
        }
    }
    DrawCell(dc, 5, row, subject ? FormatNumber("%4d", lesson.classCount) : std::string());
    DrawCell(dc, 6, row, subject ? FormatNumber("%4d", lesson.blockLength) : std::string());
    DrawCell(dc, 7, row, subject ? FormatNumber("%4d", lesson.hours) : std::string());
    DrawCell(dc, 8, row, attribute);
    // The optional columns must follow the same conditions as in SetLessonColumns: the week-2
    // change lands in column 10 when the elective column is there and in column 9 when it is not.
    int column = 9;
    if (g_settings.g_edition != EDITION_JUNIOR_HIGH)
        DrawCell(dc, column++, row, subject && lesson.elective ? kElective : "  ");
    if (g_settings.g_timetableMode == TT_MODE_VARIABLE)
        DrawCell(dc, column, row, subject ? FormatNumber("%4d", lesson.week2Change) : std::string());
}

void CMasterListTable::DrawCourse(IDrawContext& dc, int row, int i) {
    const CourseRec& c = g_store.g_courses[std::size_t(i - 1)];
    // Courses have no number or abbreviation column, so they do not go through DrawCodedRow.
    DrawCell(dc, 0, row, std::string(c.name, sizeof c.name));
    DrawCell(dc, 1, row, FormatNumber("%4d", c.rowCount));
}

void CMasterListTable::DrawStudent(IDrawContext& dc, int row, int i) {
    const StudentRec& s = g_store.g_students[std::size_t(i - 1)];
    DrawCodedRow(dc, row, s.code);
    // Zero is male; any other value shows as female.
    DrawCell(dc, 3, row, s.sex == 0 ? kMale : kFemale);
    DrawCell(dc, 4, row, CodeNameText(s.classCode));
    // One-based, with 0 or less for a code that matches no course, whose name cell is then left
    // empty.
    const int course = FindCourse(s.courseCode, g_store.g_courseCount);
    DrawCell(dc, 5, row,
             course > 0 ? std::string(g_store.g_courses[std::size_t(course - 1)].name, sizeof(CourseRec::name))
                        : std::string());
    DrawCell(dc, 6, row, FormatNumber("%4d", s.rowCount));
    DrawCell(dc, 7, row, FormatNumber("%4d", s.unitTotal));
}

// ---- CElectiveListTable ----

int CElectiveListTable::SetProp(int number, int value, int index) {
    // The total of numbered columns, whether in view or not. Layout reads it for the scroll range,
    // so it has to be set before.
    if (number == 124) {
        numberedColumns = value;
        return 0;
    }
    return CListTable::SetProp(number, value, index);
}

int CElectiveListTable::GetProp(int number, int index) const {
    if (number == 124) return numberedColumns;
    // The scroll position can be read by number but not set: SetProp hands 125 to the base, which
    // ignores it.
    if (number == 125) return firstNumbered;
    return CListTable::GetProp(number, index);
}

// Returns the number of columns that fit and leaves columnCount alone; the caller has to store it.
// The widths of the fixed columns and of the first numbered one must already be set.
int CElectiveListTable::CountVisibleColumns(const DrawRect& rect, IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    // The character width must be measured before ColumnX is called below, since column positions
    // depend on it.
    charWidth = tm.tmAveCharWidth;
    lineHeight = tm.tmHeight + tm.tmExternalLeading + 1;
    // Equals the column's real span when the padding is 0.
    const int numberedSpan = columnWidths[kElectiveFixedColumns] * charWidth + 1;
    const int room = rect.right - 4 * g_frameFonts.g_charWidth - ColumnX(kElectiveFixedColumns);
    // With 200 pixels of room, a width of 4 and 8-pixel characters, the span is 33 and six
    // numbered columns fit. The test avoids a division by zero, and the clamp below turns negative
    // room into the fixed columns alone.
    const int fit = numberedSpan > 0 ? room / numberedSpan : 0;
    return std::clamp(kElectiveFixedColumns + fit, kElectiveFixedColumns, kListTableMaxColumns);
}

int CElectiveListTable::Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* vbar, TableScrollBar* hbar) {
    CListTable::Layout(dc, rect, vbar);
    shownNumbered = std::max(columnCount - kElectiveFixedColumns, 0);
    // With 30 numbered columns and 12 shown this is 18, so scrolling right to the end shows 19 to
    // 30.
    const int lastFirst = std::max(numberedColumns - shownNumbered, 0);
    if (hbar) {
        if (numberedColumns > shownNumbered) {
            int fixedWidth = 0;
            for (int i = 0; i < kElectiveFixedColumns; ++i) fixedWidth += columnWidths[std::size_t(i)];
            const int x = charWidth * fixedWidth + int(std::lround(1.5 * g_frameFonts.g_charWidth));
            // Just under the table, which is two header lines plus the visible rows high.
            const int y = top + (visibleRows + 2) * lineHeight + 1;
            const int w = (charWidth * columnWidths[kElectiveFixedColumns] + 1) * shownNumbered;
            hbar->setGeometry(x, y, w, VScrollBarWidth());
            // The range has to be right before the position is set at the end of the method, and
            // OnHScroll later reads its limits back from the bar.
            hbar->SetScrollRange(0, lastFirst);
            hbar->setPageStep(std::max(shownNumbered, 1));
            hbar->show();
        } else {
            hbar->hide();
        }
    }
    // Done even without a bar: after the view gets wider, a first column of 18 may have to drop to
    // 10 to keep the view filled.
    firstNumbered = std::clamp(firstNumbered, 0, lastFirst);
    if (hbar) hbar->SetScrollPos(firstNumbered);
    return 0;
}

int CElectiveListTable::OnHScroll(int code, int thumbPosition, TableScrollBar* hbar) {
    if (!hbar) return 0;
    int minimum = 0, maximum = 0;
    // The limits come from the bar, so a scroll cannot pass those of the last Layout.
    hbar->GetScrollRange(&minimum, &maximum);
    const int page = std::max(shownNumbered, 1);
    switch (code) {
        case SB_LINEUP:
            if (firstNumbered > minimum) --firstNumbered;
            break;
        case SB_LINEDOWN:
            if (firstNumbered < maximum) ++firstNumbered;
            break;
        // From 5 with 12 columns shown, a page to the left stops at 0.
        case SB_PAGEUP: firstNumbered = std::max(firstNumbered - page, minimum); break;
        case SB_PAGEDOWN: firstNumbered = std::min(firstNumbered + page, maximum); break;
        case SB_THUMBTRACK: firstNumbered = std::clamp(thumbPosition, minimum, maximum); break;
        // Other codes, such as the end of a scroll, change nothing and ask for no repaint.
        default: return 0;
    }
    // Reached even when the position was already at its limit, so the host is told to repaint in
    // that case too.
    hbar->SetScrollPos(firstNumbered);
    // The titles carry the column numbers and would stay at the old position without this.
    RebuildHeader();
    return 1;
}

// Depends on columnCount and firstNumbered, so it has to run after a change to either.
void CElectiveListTable::RebuildHeader() {
    std::string header = kElectiveFixedHeader;
    const int shown = std::max(columnCount - kElectiveFixedColumns, 0);
    for (int i = 1; i <= shown; ++i) {
        // firstNumbered counts from zero: at 18 the first title reads 19.
        const std::string title = std::to_string(firstNumbered + i) + "@";
        // The fixed titles take 26 of the 199 bytes. Of the 173 left, a three-digit title takes
        // four, so 43 of those would fit.
        if (header.size() + title.size() > std::size_t(kListTableHeaderBytes)) {
            // Every column needs its title: the ones that do not fit are not shown.
            columnCount = kElectiveFixedColumns + i - 1;
            break;
        }
        header += title;
    }
    SetHeader(header);
}

void CElectiveListTable::DrawCell(IDrawContext& dc, int column, int row, std::string_view text, int type) {
    // Plain cells and the fixed columns take the base's way, including its mark colours.
    if ((type != ELECTIVE_CELL_GREEN && type != ELECTIVE_CELL_RED) || column < kElectiveFixedColumns) {
        CListTable::DrawCell(dc, column, row, text);
        return;
    }
    if (topRow < 0) topRow = 0;
    // PaintCell is called directly below, so the checks that the base DrawCell makes have to be
    // repeated here.
    if (!IsRowVisible(row) || column >= columnCount) return;
    const bool green = type == ELECTIVE_CELL_GREEN;
    // The selection comes first, then the cursor row, then the plain colours. A green cell turns
    // cyan and a red one magenta when selected, while on the cursor row both look the same. Row
    // marks play no part in these cells.
    if (IsSelectedCell(column, row))
        PaintCell(dc, column, row, text, colors[LIST_COLOR_TEXT], colors[green ? LIST_COLOR_ALERT4 : LIST_COLOR_ALERT2]);
    else if (IsRowCursorCell(column, row))
        PaintCell(dc, column, row, text, colors[LIST_COLOR_CURSOR_BACK], colors[LIST_COLOR_MARK_BACK]);
    else
        PaintCell(dc, column, row, text, colors[LIST_COLOR_BACK], colors[green ? LIST_COLOR_ALERT3 : LIST_COLOR_ALERT1]);
}

int CElectiveListTable::HitTest(int x, int y) {
    // Cleared at the start, so a click elsewhere does not leave an earlier header hit behind.
    lastHeaderHit = -1;
    if (columnCount > kElectiveFixedColumns) {
        const int half = charWidth / 2;
        const bool inHeader = y >= top && y < top + 2 * lineHeight;
        // Looks at the lines between two numbered columns; the right edge of the last column is
        // not among them.
        for (int i = kElectiveFixedColumns; i <= columnCount - 2 && inHeader; ++i) {
            const int boundary = ColumnX(i + 1);
            // With 8-pixel characters a line at x = 200 is hit from 196 to 204.
            if (x >= boundary - half && x <= boundary + half) {
                lastHeaderHit = i;
                // The negative column index tells the host that a header line was hit: the line to
                // the right of column 5 returns -5, and lastHeaderHit holds 5. The selection stays
                // as it was.
                return -i;
            }
        }
    }
    return CListTable::HitTest(x, y);
}

void CElectiveListTable::DrawColumnSeparators(IDrawContext& dc, std::uint32_t mask) {
    // At least two numbered columns are needed for a line between them.
    if (columnCount <= kElectiveFixedColumns + 1) return;
    // Selecting a default pen here is a way to get hold of the current one, which is put back at
    // the end.
    const PenSpec previous = dc.SelectPen(PenSpec{});
    for (int d = kElectiveFixedColumns; d <= columnCount - 2; ++d) {
        // Bits follow the numbered columns, not their place on screen. With firstNumbered at 3,
        // the second numbered column in view is number 5 and uses bit 4.
        const int bit = firstNumbered + d - kElectiveFixedColumns;
        // The range test must come before the shift, because shifting a 32-bit value by 32 or more
        // is undefined. Columns past bit 31 get a solid line.
        const bool dotted = bit >= 0 && bit < 32 && ((mask >> bit) & 1u) != 0;
        dc.SelectPen(dotted ? PenSpec{PS_DOT, 1, RGB(0, 0, 0)} : PenSpec{PS_SOLID, 1, colors[LIST_COLOR_GRID]});
        const int x = ColumnX(d + 1);
        // Starts a pixel below the top and stops short of the bottom, so the outer frame is not
        // drawn over.
        dc.MoveTo(x, top + 1);
        dc.LineTo(x, top + tableHeight - 1);
    }
    dc.SelectPen(previous);
}
