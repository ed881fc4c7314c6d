/*
 * Turns the master tables of g_store into rows of fixed byte columns and prints them a page at a
 * time, the list being chosen by its screen code. For all lists but the courses,
 * MasterListHeadings and MasterListRows supply the texts and PrintRowsOfPage cuts out the rows of
 * one page; the rows are built anew for each page, so nothing is kept between pages. Courses take
 * a second path: CoursePageTable assigns each page to a course and PrintCourseDetailPage prints
 * from that table. MasterListPrintJob wraps both paths, and for courses its page count has to run
 * before a page is printed.
 */
#include "models/print/master_lists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"

namespace {
// The texts are Shift-JIS bytes, two for a full-width character and one for a half-width kana. The
// blanks between the labels place them over the row columns, so changing the length of a label
// moves every label after it.
constexpr char kClassTitle[] = "\x83\x4E\x83\x89\x83\x58  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // クラス  情 報 一 覧 
constexpr char kClassHeading[] = "\x83\x4E\x83\x89\x83\x58\x96\xBC\x81\x40\x81\x40\x97\xAA\x8D\x86    \x8A\x77\x81\x40\x94\x4E";  // クラス名　　略号    学　年
constexpr char kRoomTitle[] = "\x8B\xB3\x81\x40\x8E\xBA  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // 教　室  情 報 一 覧 
constexpr char kRoomHeading[] = "\x8B\xB3\x8E\xBA\x96\xBC\x81\x40\x81\x40\x81\x40\x97\xAA\x8D\x86    \x93\xAF\x8E\x9E\x8E\xF6\x8B\xC6\x90\x94  \x81\x40\x93\xAF\x8E\x9E\x8A\x77\x94\x4E\x90\x94";  // 教室名　　　略号    同時授業数  　同時学年数
constexpr char kTeacherTitle[] = "\x90\xE6  \x90\xB6  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // 先  生  情 報 一 覧 
constexpr char kTeacherHeadingA[] = "\x90\xE6\x90\xB6\x96\xBC\x81\x40\x97\xAA\x8D\x86  ";  // 先生名　略号  
constexpr char kTeacherHeadingB[] = "\x8B\xB3 \x89\xC8 \x81\x40\x81\x40\x89\xEF\x8B\x63\x82\x50  \x81\x40\x89\xEF\x8B\x63\x82\x51\x81\x40\x81\x40";  // 教 科 　　会議１  　会議２　　
constexpr char kTeacherHeadingC[] = "\x89\xEF\x8B\x63\x82\x52    \x89\xEF\x8B\x63\x82\x53\x81\x40\x81\x40\x89\xEF\x8B\x63\x82\x54    \x92\x53\x94\x43\xB8\xD7\xBD ";  // 会議３    会議４　　会議５    担任ｸﾗｽ 
constexpr char kTeacherHeadingD[] = "\x98\x41\x91\xB1\x88\xEA\x93\xFA\x8E\x9D\x82\xBF";  // 連続一日持ち
constexpr char kTeacherHeading2[] = "(*\x94\xF1\x8F\xED\x8B\xCE)";  // (*非常勤)
constexpr char kStudentTitle[] = "\x90\xB6  \x93\x6B  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // 生  徒  情 報 一 覧 
constexpr char kStudentHeadingA[] = "\x90\xB6\x93\x6B\x96\xBC    \x97\xAA\x8D\x86 \x90\xAB\x95\xCA   \x83\x4E\x83\x89\x83\x58    \x83\x52\x81\x5B\x83\x58 \x81\x40\x81\x40     ";  // 生徒名    略号 性別   クラス    コース 　　     
constexpr char kStudentHeadingB[] = "     \x89\xC8\x96\xDA\x90\x94  \x8D\x87\x8C\x76  ";  //      科目数  合計  
constexpr char kFemale[] = "\x8F\x97";  // 女
constexpr char kMale[] = "\x92\x6A";  // 男
constexpr char kSubjectTitle[] = "\x89\xC8  \x96\xDA  \x8F\xEE \x95\xF1 \x88\xEA \x97\x97 ";  // 科  目  情 報 一 覧 
constexpr char kSubjectHeadingA[] = "\x89\xC8\x81\x40\x96\xDA\x81\x40\x96\xBC          \x8B\xB3 \x89\xC8     \x90\xE6\x90\xB6      \x8B\xB3\x8E\xBA      ";  // 科　目　名          教 科     先生      教室      
constexpr char kSubjectHeadingB[] = "\xB8\xD7\xBD\x90\x94  \x98\x41\x91\xB1  \x92\x50\x88\xCA  \x91\x49\x91\xF0";  // ｸﾗｽ数  連続  単位  選択
// The labels of the shorter heading with one more at the end, so the first four keep their
// columns.
constexpr char kSubjectHeadingWeeks[] = "\xB8\xD7\xBD\x90\x94  \x98\x41\x91\xB1  \x92\x50\x88\xCA  \x91\x49\x91\xF0  \x91\x9D\x8C\xB8";  // ｸﾗｽ数  連続  単位  選択  増減
constexpr char kElectiveMark[] = "\x81\x9C";  // ●
constexpr char kGradeTitle[] = "\x8A\x77  \x94\x4E\x81\x40\x8F\xEE \x95\xF1 \x88\xEA \x97\x97";  // 学  年　情 報 一 覧
constexpr char kMeetingTitle[] = "\x89\xEF  \x8B\x63\x81\x40\x8F\xEE \x95\xF1 \x88\xEA \x97\x97";  // 会  議　情 報 一 覧
constexpr char kGradeHeading[] = "\x8A\x77  \x94\x4E      \x97\xAA\x8D\x86";  // 学  年      略号
constexpr char kMeetingHeading[] = "\x89\xEF  \x8B\x63      \x97\xAA\x8D\x86";  // 会  議      略号
constexpr char kAreaTitle[] = " \x8B\xB3\x89\xC8\x8F\xEE\x95\xF1\x88\xEA\x97\x97 ";  //  教科情報一覧 
constexpr char kAreaHeading[] = "\x96\xBC\x8F\xCC\x81\x40\x81\x40\x81\x40\x97\xAA\x8D\x86";  // 名称　　　略号
constexpr char kSubjectNameTitle[] = " \x89\xC8\x96\xDA\x8F\xEE\x95\xF1\x88\xEA\x97\x97 ";  //  科目情報一覧 
constexpr char kSubjectNameHeading[] = "\x96\xBC\x81\x40\x81\x40\x8F\xCC\x81\x40 \x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x97\xAA\x8D\x86\x81\x40\x90\xE6\x90\xB6\x81\x40\x92\x50\x88\xCA";  // 名　　称　 　　　　　　略号　先生　単位
constexpr char kCourseTitleTail[] = "\x83\x52\x81\x5B\x83\x58\x8F\xEE\x95\xF1\x8F\xDA\x8D\xD7\x95\x5C\x8E\xA6";  // コース情報詳細表示
constexpr char kCourseHeading[] = "\x81\x40\x89\xC8\x96\xDA\x96\xBC\x81\x40\x81\x40\x97\xAA\x8D\x86\x81\x40\x81\x40\x90\xE6\x81\x40\x90\xB6\x81\x40\x81\x40\x8B\xB3\x81\x40\x8E\xBA\x81\x40\x81\x40\x83\x4E\x83\x89\x83\x58\x90\x94\x81\x40\x81\x40\x98\x41\x91\xB1\x81\x40\x81\x40\x92\x50\x88\xCA";  // 　科目名　　略号　　先　生　　教　室　　クラス数　　連続　　単位

constexpr int kNameBytes = 10;
constexpr int kAbbrevBytes = 5;

// These are the screen codes callers pass in, not a free numbering, so the values cannot be
// rearranged.
enum ListScreen : int {
    LIST_SUBJECT_NAMES = 101,
    LIST_SUBJECT_AREAS = 202,
    LIST_MEETINGS = 204,
    LIST_GRADES = 205,
    LIST_CLASSES = 206,
    LIST_ROOMS = 207,
    LIST_TEACHERS = 208,
    LIST_SUBJECTS = 209,
    LIST_COURSES = 604,
    LIST_STUDENTS = 605,
};

// Compares only as many bytes as the constant has, so the field needs no NUL but must be at least
// that long.
bool IsCode(const char* field, const char* code) { return std::memcmp(field, code, std::strlen(code)) == 0; }

// Room for what a dictionary lookup writes: a subject (kind L) gets its 20-byte subject name.
constexpr int kLookupBytes = 20;

// The dictionary name (10 bytes) or abbreviation (5 bytes) of a code; blanks when it has none.
std::string Name(const char* code) {
    std::array<char, kLookupBytes + 2> name;
    std::memset(name.data(), ' ', sizeof name);
    // Blanks the name part again after a failed lookup, so that nothing the lookup may have left
    // there gets into the column. A subject name of 20 bytes is cut to its first 10 by the return.
    if (LookupCodeName(code, name) < 0) std::memset(name.data(), ' ', kNameBytes);
    return std::string(name.data(), kNameBytes);
}
// Works like Name, with five bytes.
std::string Abbrev(const char* code) {
    std::array<char, kAbbrevBytes + 2> abbreviation;
    std::memset(abbreviation.data(), ' ', sizeof abbreviation);
    if (LookupCodeAbbrev(code, abbreviation) < 0) std::memset(abbreviation.data(), ' ', kAbbrevBytes);
    return std::string(abbreviation.data(), kAbbrevBytes);
}
// The buffer only gives the lookup somewhere to write; the sign of its result is the answer.
bool Known(const char* code) {
    std::array<char, kLookupBytes + 2> name;
    return LookupCodeName(code, name) >= 0;
}

// The format must take exactly one int. "%4d" right-aligns, so 7 becomes three blanks and the
// digit.
std::string Number(const char* format, int value) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Line() {
    std::string line;
    BlankFillLine(line);
    return line;
}
// The line cut after its last column.
std::string Ended(std::string line, int lastColumn) {
    // lastColumn counts from 0, so 27 gives a row of 28 bytes. A shorter line is padded, a longer
    // one cut.
    line.resize(std::size_t(lastColumn + 1), ' ');
    return line;
}

// The parts are written in order, so a later one replaces what it overlaps. An empty list gives a
// blank line.
std::string Heading(std::initializer_list<std::pair<int, const char*>> parts) {
    std::string line;
    BlankFill80(line);
    for (const auto& [column, text] : parts) PutColumn(line, column, text);
    return line;
}

// Records with the code C999999999 give no row, so there can be fewer rows than g_classCount. Page
// counts are therefore taken from the finished rows and not from the table.
std::vector<std::string> ClassRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < g_store.g_classCount; ++i) {
        const ClassRec& c = g_store.g_classes[std::size_t(i)];
        if (IsCode(c.code, "C999999999")) continue;
        std::string line = Line();
        PutColumn(line, 0, Name(c.code), kNameBytes);
        PutColumn(line, 12, Abbrev(c.code), kAbbrevBytes);
        // The grade's name is cut to 8 bytes, columns 20 to 27, which is where the row ends.
        PutColumn(line, 20, Name(c.gradeCode), 8);
        rows.push_back(Ended(line, 27));
    }
    return rows;
}

std::vector<std::string> RoomRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < g_store.g_roomCount; ++i) {
        const RoomRec& r = g_store.g_rooms[std::size_t(i)];
        if (IsCode(r.code, "R999999999")) continue;
        std::string line = Line();
        PutColumn(line, 0, Name(r.code), kNameBytes);
        PutColumn(line, 12, Abbrev(r.code), kAbbrevBytes);
        PutColumn(line, 20, Number("%4d", r.simultaneousLessons), 4);
        PutColumn(line, 34, Number("%4d", r.simultaneousGrades), 4);
        rows.push_back(Ended(line, 37));
    }
    return rows;
}

// One row for each teacher other than T999999999. It is wider than the other lists: the last
// number ends at column 94, past the 80 columns of the title.
std::vector<std::string> TeacherRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < g_store.g_teacherCount; ++i) {
        const TeacherRec& t = g_store.g_teachers[std::size_t(i)];
        if (IsCode(t.code, "T999999999")) continue;
        std::string line = Line();
        // The star is explained by the second heading line. The name starts at 1 and is cut to 8
        // bytes, so it ends just before the abbreviation at 9.
        if (t.flags & TEACHER_FLAG_PART_TIME) PutColumn(line, 0, "*");
        PutColumn(line, 1, Name(t.code), 8);
        PutColumn(line, 9, Abbrev(t.code), kAbbrevBytes);
        PutColumn(line, 15, Name(t.subjectArea), kNameBytes);
        // The five meetings stand at columns 25, 35, 45, 55 and 65, each directly against the
        // next.
        for (int m = 0; m < 5; ++m) PutColumn(line, 25 + 10 * m, Name(t.meetings[m]), kNameBytes);
        // Takes columns 75 to 84, so it must be written before the number at 83, which replaces
        // its last two bytes.
        PutColumn(line, 75, Name(t.homeroomClass), kNameBytes);
        // The numbers stand over the end of the homeroom class's name.
        PutColumn(line, 83, Number("%4d", t.consecutiveLimit), 4);
        PutColumn(line, 87, Number("%4d", t.periodsPerDay), 4);
        PutColumn(line, 91, Number("%4d", t.periodsPerWeek), 4);
        rows.push_back(Ended(line, 94));
    }
    return rows;
}

// Looks for the first row that is no continuation row and has the same code, comparing all
// CODE_LEN bytes. The name comes from the course record, not from the dictionary; an unknown
// course gives 20 blanks.
std::string CourseName(const char* courseCode) {
    for (int i = 0; i < g_store.g_courseCount; ++i) {
        const CourseRec& c = g_store.g_courses[std::size_t(i)];
        if (!IsCode(c.code, CONT_MARK_COURSE) && std::memcmp(c.code, courseCode, CODE_LEN) == 0)
            return std::string(c.name, sizeof c.name);
    }
    return std::string(20, ' ');
}

std::vector<std::string> StudentRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < g_store.g_studentCount; ++i) {
        const StudentRec& s = g_store.g_students[std::size_t(i)];
        // A student can take several rows of the table; only the first, which holds the name,
        // class and totals, gives a line.
        if (IsCode(s.code, CONT_MARK_STUDENT)) continue;
        std::string line = Line();
        PutColumn(line, 0, Name(s.code), kNameBytes);
        PutColumn(line, 10, Abbrev(s.code), kAbbrevBytes);
        // Any value other than 1 prints as male.
        PutColumn(line, 15, s.sex == 1 ? kFemale : kMale, 2);
        PutColumn(line, 22, Name(s.classCode), kNameBytes);
        PutColumn(line, 32, CourseName(s.courseCode), 20);
        PutColumn(line, 55, Number("%4d", s.rowCount), 4);
        PutColumn(line, 61, Number("%4d", s.unitTotal), 4);
        rows.push_back(Ended(line, 64));
    }
    return rows;
}

// Asked by the headings and by the rows alike, so that the extra column and its label appear
// together.
bool VariableWeeks() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }

// Prints a line for the head row of each lesson, then a line for each further teacher and room.
// The outer loop also meets those further rows, but passes over the ones with the continuation
// code, so they are printed only under their head.
std::vector<std::string> SubjectRows() {
    std::vector<std::string> rows;
    // The stored count is limited to the size of the table, so neither loop can index past its
    // end.
    const int count = std::min(g_store.g_lessonCount, int(g_store.g_lessons.size()));
    for (int i = 0; i < count; ++i) {
        const LessonRec& head = g_store.g_lessons[std::size_t(i)];
        if (IsCode(head.code, CONT_MARK_LESSON) || head.rowCount < 1) continue;
        std::string line = Line();
        PutColumn(line, 0, Name(head.subjectCode), kNameBytes);
        PutColumn(line, 20, Name(head.subjectAreaCode), kNameBytes);
        PutColumn(line, 30, Name(head.teacherCode), kNameBytes);
        PutColumn(line, 40, Name(head.roomCode), kNameBytes);
        PutColumn(line, 51, Number("%4d", head.classCount), 4);
        PutColumn(line, 58, Number("%4d", head.blockLength), 4);
        PutColumn(line, 64, Number("%4d", head.hours), 4);
        if (head.elective == 1) PutColumn(line, 72, kElectiveMark, 2);
        if (VariableWeeks()) PutColumn(line, 77, Number("%2d", head.week2Change), 2);
        rows.push_back(Ended(line, VariableWeeks() ? 78 : 73));
        // rowCount includes the head itself: a head at index 10 with rowCount 3 has its further
        // rows at 11 and 12.
        for (int k = 1; k < head.rowCount && i + k < count; ++k) {
            const LessonRec& row = g_store.g_lessons[std::size_t(i + k)];
            if (IsCode(row.subjectCode, "L999999999") || IsCode(row.code, "L999999999")) continue;
            std::string cont = Line();
            PutColumn(cont, 30, Name(row.teacherCode), kNameBytes);
            // Cut to 8 bytes here, where the head row has 10, so the line ends at column 47.
            PutColumn(cont, 40, Name(row.roomCode), 8);
            rows.push_back(Ended(cont, 47));
        }
    }
    return rows;
}

// Serves the grades and the meetings. No code is filtered out, so a code without a dictionary name
// still prints a line, with a blank name.
std::vector<std::string> CodeNameRows(const ZeroedVector<CodeRec>& table, int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < std::min(count, int(table.size())); ++i) {
        std::string line = Line();
        PutColumn(line, 0, Name(table[std::size_t(i)].code), kNameBytes);
        PutColumn(line, 12, Abbrev(table[std::size_t(i)].code), kAbbrevBytes);
        rows.push_back(Ended(line, 16));
    }
    return rows;
}

std::vector<std::string> SubjectAreaRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < std::min(g_store.g_subjectAreaCount, int(g_store.g_subjectAreas.size())); ++i) {
        const char* code = g_store.g_subjectAreas[std::size_t(i)].code;
        // Areas the dictionary does not know are left out, so this list has no rows with a blank
        // name.
        if (IsCode(code, "S999999999") || !Known(code)) continue;
        std::string line = Line();
        PutColumn(line, 0, Name(code), 8);
        PutColumn(line, 10, Abbrev(code), 3);
        rows.push_back(Ended(line, 12));
    }
    return rows;
}

// Unlike the other name lists, the texts come from the record itself, through
// FormatSubjectListColumn.
std::vector<std::string> SubjectNameRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < std::min(g_store.g_subjectNameCount, int(g_store.g_subjectNames.size())); ++i) {
        const SubjectNameRec& rec = g_store.g_subjectNames[std::size_t(i)];
        if (IsCode(rec.code, "L999999999")) continue;
        std::string line;
        FormatSubjectListColumn(rec, line);
        rows.push_back(line);
    }
    return rows;
}

// Pages count from 1: with 40 rows a page, page 2 prints rows 40 to 79. A page below 1 must not be
// passed, as the row index has no lower check. A page past the last row prints its header alone
// and returns 1.
int PrintRowsOfPage(IDrawContext& dc, int page, const std::vector<std::string>& rows, const std::string& title,
                    const std::string& heading1, const std::string& heading2) {
    if (PrintReportPageHeader(dc, page, title, heading1, heading2) == -1) return 0;
    const int perPage = std::max(g_report.g_listRowsPerPage, 1);
    for (int r = (page - 1) * perPage; r < page * perPage && r < int(rows.size()); ++r)
        if (PrintReportLine(rows[std::size_t(r)], dc) == -1) return 0;
    return 1;
}

// course is the running number of a course from 1, not a table index. The head index found for it
// also counts from 1, and a course without a head has 0 rows.
int CourseRowCount(int course) {
    const int head = GetCourseHeadIndex(course);
    return head > 0 ? g_store.g_courses[std::size_t(head - 1)].rowCount : 0;
}

// The number of courses, which is smaller than g_courseCount as soon as a course has continuation
// rows. It is the upper end of the course numbers in CoursePageTable.
int CourseHeads() {
    int n = 0;
    for (int i = 0; i < g_store.g_courseCount; ++i)
        if (!IsCode(g_store.g_courses[std::size_t(i)].code, CONT_MARK_COURSE)) ++n;
    return n;
}
}  // namespace

// A new code in ListScreen must be added here and in MasterListHeadings and MasterListRows, whose
// defaults give blank headings and no rows.
bool IsPrintedMasterList(int screen) {
    switch (screen) {
    case LIST_SUBJECT_NAMES: case LIST_SUBJECT_AREAS: case LIST_MEETINGS: case LIST_GRADES: case LIST_CLASSES:
    case LIST_ROOMS: case LIST_TEACHERS: case LIST_SUBJECTS: case LIST_COURSES: case LIST_STUDENTS:
        return true;
    default: return false;
    }
}

void MasterListHeadings(int screen, std::string& title, std::string& heading1, std::string& heading2) {
    BlankFill80(title);
    // Blank for all lists at first; the teacher case puts its note on part-time staff there.
    heading2 = Heading({});
    switch (screen) {
    case LIST_CLASSES:
        PutColumn(title, 0, kClassTitle);
        heading1 = Heading({{0, kClassHeading}});
        break;
    case LIST_ROOMS:
        PutColumn(title, 0, kRoomTitle);
        heading1 = Heading({{0, kRoomHeading}});
        break;
    case LIST_TEACHERS:
        PutColumn(title, 0, kTeacherTitle);
        // The parts are 14 and 30 bytes long up to the next one, so they join at 15 and 45 without
        // a gap. That puts the meeting labels at 25, 35, 45, 55 and 65 and the homeroom label at
        // 75, exactly over the row columns. The part added at 83 has four bytes for each of the
        // three numbers.
        heading1 = Heading({{1, kTeacherHeadingA}, {15, kTeacherHeadingB}, {45, kTeacherHeadingC}});
        // The heading over the numbers runs past the eighty columns.
        PutColumn(heading1, 83, kTeacherHeadingD);
        heading2 = Heading({{0, kTeacherHeading2}});
        break;
    case LIST_STUDENTS:
        PutColumn(title, 0, kStudentTitle);
        // The first part fills columns 0 to 47. In the second, the two labels end at columns 58
        // and 64, where the right-aligned numbers of the rows end too.
        heading1 = Heading({{0, kStudentHeadingA}, {48, kStudentHeadingB}});
        break;
    case LIST_SUBJECTS:
        PutColumn(title, 0, kSubjectTitle);
        // Starts at 51 with the class count, which puts the next labels over the numbers at 58 and
        // 64. The week change at 77 gets its label only in the variable mode.
        heading1 = Heading({{0, kSubjectHeadingA}, {51, VariableWeeks() ? kSubjectHeadingWeeks : kSubjectHeadingB}});
        break;
    case LIST_GRADES:
        PutColumn(title, 0, kGradeTitle);
        heading1 = Heading({{0, kGradeHeading}});
        break;
    case LIST_MEETINGS:
        PutColumn(title, 0, kMeetingTitle);
        heading1 = Heading({{0, kMeetingHeading}});
        break;
    case LIST_SUBJECT_AREAS:
    case LIST_SUBJECT_NAMES:
        SubjectListHeadings(title, heading1, heading2, screen);
        break;
    default:
        heading1 = Heading({});
        break;
    }
}

// Courses are not among the cases and give no rows, since their pages are built by
// PrintCourseDetailPage.
std::vector<std::string> MasterListRows(int screen) {
    switch (screen) {
    case LIST_CLASSES: return ClassRows();
    case LIST_ROOMS: return RoomRows();
    case LIST_TEACHERS: return TeacherRows();
    case LIST_STUDENTS: return StudentRows();
    case LIST_SUBJECTS: return SubjectRows();
    case LIST_GRADES: return CodeNameRows(g_store.g_grades, g_store.g_gradeCount);
    case LIST_MEETINGS: return CodeNameRows(g_store.g_meetings, g_store.g_meetingCount);
    case LIST_SUBJECT_AREAS: return SubjectAreaRows();
    case LIST_SUBJECT_NAMES: return SubjectNameRows();
    default: return {};
    }
}

// Builds all rows again for each page, so every page shows the tables as they are at that moment.
// If they change between two pages, the page borders move with them.
int PrintMasterListPage(IDrawContext& dc, int screen, int page) {
    std::string title, heading1, heading2;
    MasterListHeadings(screen, title, heading1, heading2);
    return PrintRowsOfPage(dc, page, MasterListRows(screen), title, heading1, heading2);
}

int PrintMasterInfoPage(IDrawContext& dc, int screen, int page) { return PrintMasterListPage(dc, screen, page); }
int PrintStudentInfoPage(IDrawContext& dc, int page) { return PrintMasterListPage(dc, LIST_STUDENTS, page); }
int PrintSubjectInfoPage(IDrawContext& dc, int page) { return PrintMasterListPage(dc, LIST_SUBJECTS, page); }
// Kind 3 selects the meetings, any other value the grades.
int PrintCodeNamePage(IDrawContext& dc, int kind, int page) {
    return PrintMasterListPage(dc, kind == 3 ? LIST_MEETINGS : LIST_GRADES, page);
}
int PrintSubjectListPage(IDrawContext& dc, int screen, int page) { return PrintMasterListPage(dc, screen, page); }

// kind is a screen code here. Anything but the subject areas gets the headings of the subject
// names.
void SubjectListHeadings(std::string& title, std::string& heading1, std::string& heading2, int kind) {
    BlankFill80(title);
    PutColumn(title, 0, kind == LIST_SUBJECT_AREAS ? kAreaTitle : kSubjectNameTitle);
    heading1 = Heading({{0, kind == LIST_SUBJECT_AREAS ? kAreaHeading : kSubjectNameHeading}});
    heading2 = Heading({});
}

void FormatSubjectListColumn(const SubjectNameRec& record, std::string& line) {
    line = Line();
    // The fields are taken with their full array size, so they need no NUL at their end.
    PutColumn(line, 0, std::string(record.name, sizeof record.name), 20);
    PutColumn(line, 23, std::string(record.abbreviation, sizeof record.abbreviation), kAbbrevBytes);
    PutColumn(line, 28, Number("%4d", record.teacherCount), 4);
    PutColumn(line, 32, Number("%6d", record.units), 6);
    line = Ended(line, 37);
}

// One entry for each page, holding the number of its course. With 40 rows a page, courses of 45
// and 10 rows give 1, 1, 2. A course without rows gets no page at all, whereas the other lists
// print at least one.
std::vector<int> CoursePageTable(int rowsPerPage) {
    std::vector<int> pages;
    const int perPage = std::max(rowsPerPage, 1);
    for (int course = 1; course <= CourseHeads(); ++course) {
        const int rows = CourseRowCount(course);
        for (int p = 0; p < (rows + perPage - 1) / perPage; ++p) pages.push_back(course);
    }
    return pages;
}

int PrintCourseDetailPage(IDrawContext& dc, const std::vector<int>& pageCourses, int page) {
    if (page < 1 || page > int(pageCourses.size())) return 0;
    const int course = pageCourses[std::size_t(page - 1)];
    int earlier = 0;
    // Counts the pages directly before this one that belong to the same course. In the table 1, 1,
    // 2, page 2 finds one earlier page and starts at row 41, while page 3 finds none and starts at
    // row 1. This needs the pages of a course to stand together, as CoursePageTable writes them.
    for (int p = page - 2; p >= 0 && pageCourses[std::size_t(p)] == course; --p) ++earlier;
    const int head = GetCourseHeadIndex(course);
    if (head <= 0) return 0;
    const CourseRec& rec = g_store.g_courses[std::size_t(head - 1)];
    std::string title;
    BlankFill80(title);
    PutColumn(title, 0, std::string(rec.name, sizeof rec.name), 20);
    PutColumn(title, 20, kCourseTitleTail);
    const std::string heading1 = Heading({{6, kCourseHeading}});
    if (PrintReportPageHeader(dc, page, title, heading1, " ") == -1) return 0;
    const int perPage = std::max(g_report.g_listRowsPerPage, 1);
    DisplayLayoutRec cell{};
    cell.mm = 8;
    cell.gout = cell.gour = 1;
    for (int i = earlier * perPage + 1; i <= (earlier + 1) * perPage && i <= rec.rowCount; ++i) {
        // Unlike in the lesson table, rowCount leaves out the head: rows 1 to rowCount follow it.
        // With head 5, at index 4, row 1 is at index 5.
        const int at = head - 1 + i;
        std::string line;
        // A row past the end of the table counts as a lesson not found. Such a row prints as an
        // empty line, so the rows after it keep their places.
        const int lesson = at < g_store.g_courseCount ? FindLesson(g_store.g_courses[std::size_t(at)].lessonCode) : -1;
        if (lesson > 0) {
            const LessonRec& l = g_store.g_lessons[std::size_t(lesson - 1)];
            line = Line();
            char teacher[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
            // Filled with blanks first because ten bytes of each are copied below without looking
            // for an end.
            std::memset(teacher, ' ', sizeof teacher);
            std::memset(room, ' ', sizeof room);
            FormatLessonCellTexts(lesson, cell, teacher, room);
            PutColumn(line, 8, Name(l.subjectCode), kNameBytes);
            PutColumn(line, 18, Abbrev(l.subjectCode), 3);
            PutColumn(line, 28, std::string(teacher, 10), 10);
            PutColumn(line, 38, std::string(room, 10), 10);
            // The column takes two characters, which leaves off the blank at the end of the
            // format.
            PutColumn(line, 50, Number("%2d ", l.classCount), 2);
            PutColumn(line, 60, Number("%2d ", l.blockLength), 2);
            PutColumn(line, 68, Number("%2d ", l.hours), 2);
            line = Ended(line, 69);
        }
        if (PrintReportLine(line, dc) == -1) return 0;
    }
    return 1;
}

// Both functions of the job work out rows per page by themselves: pageCount from its argument, the
// printing from g_listRowsPerPage. The two values must be the same, or the pages counted do not
// match the rows printed.
ListPrintJob MasterListPrintJob(int screen) {
    ListPrintJob job;
    if (screen == LIST_COURSES) {
        // Shared by both functions so that printing sees the table the count has filled. Before
        // the first count it is empty and each page returns 0.
        auto table = std::make_shared<std::vector<int>>();
        job.pageCount = [table](int rowsPerPage) {
            *table = CoursePageTable(rowsPerPage);
            return int(table->size());
        };
        job.printPage = [table](IDrawContext& dc, int page) { return PrintCourseDetailPage(dc, *table, page); };
        return job;
    }
    job.pageCount = [screen](int rowsPerPage) {
        const int rows = int(MasterListRows(screen).size());
        // Rounds up, with at least one page: 81 rows at 40 a page give 120 / 40 = 3, and an empty
        // list still prints its headings.
        return std::max(1, (rows + std::max(rowsPerPage, 1) - 1) / std::max(rowsPerPage, 1));
    };
    job.printPage = [screen](IDrawContext& dc, int page) { return PrintMasterListPage(dc, screen, page); };
    return job;
}
