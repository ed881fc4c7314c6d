/*
 * Builds the Shift-JIS texts of the course, student and elective group views, and the print jobs
 * of their lists, from the master tables. A print job is a pair of closures, pageCount and
 * printPage, that share the rows per page, so pageCount has to run first. The course and student
 * lists go through LinesJob and LessonLine, both group reports through PrintGroupPage. Groups are
 * counted from 0 but their members from 1, and the lookups report success differently: GetCourse
 * and GetStudent with 0, GetNthElectiveGroup with a positive value.
 */
#include "models/basic/senior_high_views.h"

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "models/basic/cell_text.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/student_subjects.h"

namespace {
constexpr char kCourseTitleTail[] = "\x83\x52\x81\x5B\x83\x58\x8F\xEE\x95\xF1\x8F\xDA\x8D\xD7\x95\x5C\x8E\xA6";  // コース情報詳細表示
constexpr char kStudentTitleTail[] = "\x90\xB6\x93\x6B\x8F\xEE\x95\xF1\x8F\xDA\x8D\xD7\x95\x5C\x8E\xA6";  // 生徒情報詳細表示
constexpr char kGroupDetailTail[] = "\x91\x49\x91\xF0\x8C\x51\x8F\xDA\x8D\xD7\x88\xEA\x97\x97";  // 選択群詳細一覧
constexpr char kGroupListTail[] = "\x91\x49\x91\xF0\x8C\x51\x88\xEA\x97\x97";  // 選択群一覧
constexpr char kMale[] = "\x92\x6A";    // 男
constexpr char kFemale[] = "\x8F\x97";  // 女
constexpr char kSlotMark[] = "\x81\x9B";  // ○
// The column numbers of the lists' lines, under their headings.
constexpr int kGroupNameColumn = 6, kGroupTeacherColumn = 26, kGroupUnitsColumn = 35, kGroupStudentsColumn = 38;
// Each slot takes two columns, the width of its "%2d" number and of the two-byte ○: slot 1 stands
// at 44, slot 2 at 46.
constexpr int kGroupSlotColumn = 44;

// The text is cut at 31 characters, so the width in a format has to stay within that.
std::string Number(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The buffer is blanked first, so that whatever the lookup leaves unwritten prints as spaces and
// not as stray bytes.
std::string DictName(const char* code, int bytes) {
    std::array<char, 24> name;
    name.fill(' ');
    LookupCodeName(code, name);
    return FitField(FieldHead(name.data(), 10, bytes), bytes, bytes);
}

// The lesson row (0-based) of a code, -1 when the lesson table has none.
int LessonRowOf(const char* code) {
    // FindLesson counts from 1 while g_lessons is indexed from 0, so its result 1 is row 0.
    const int row = FindLesson(code);
    return row >= 1 ? row - 1 : -1;
}

// A list of lines printed at linesPerPage a page under a title and a heading; at least one page.
ListPrintJob LinesJob(const char* documentName, std::function<std::string()> title, std::string heading1,
                      std::function<std::vector<std::string>()> lines) {
    ListPrintJob job;
    // Both closures hold this same value: pageCount stores the rows per page in it and printPage
    // cuts the list by it. It is never below 1, which keeps the division from failing when no row
    // fits.
    auto perPage = std::make_shared<int>(1);
    job.documentName = documentName;
    job.pageCount = [perPage, lines](int rows) {
        *perPage = std::max(1, rows);
        // Rounds up: 45 lines at 20 a page give (45 + 19) / 20 = 3 pages. An empty list still gets
        // one page with its title and heading.
        return std::max(1, (int(lines().size()) + *perPage - 1) / *perPage);
    };
    job.printPage = [perPage, title, heading1, lines](IDrawContext& dc, int page) {
        if (PrintReportPageHeader(dc, page, title(), heading1, std::string()) == -1) return 0;
        // The list is built anew for each page, from the tables as they are at that moment. Pages
        // count from 1, so page 3 at 20 rows starts at index 40.
        const std::vector<std::string> all = lines();
        const std::size_t first = std::size_t(page - 1) * std::size_t(*perPage);
        for (std::size_t i = first; i < all.size() && i < first + std::size_t(*perPage); ++i)
            if (PrintReportLine(all[i], dc) == -1) return 0;
        return 1;
    };
    return job;
}

// The report line of a lesson: name, abbreviation, group name, teacher, room, class count,
// consecutive periods and units at the columns given.
std::string LessonLine(int lessonRow, const int columns[8]) {
    // cells[0] is not printed; cells[1] to cells[5] fill the first five columns and cells[6] to
    // cells[8] the last three. The row must therefore be one for which ElectiveLessonCells gives
    // at least nine cells.
    const std::vector<std::string> cells = ElectiveLessonCells(lessonRow, false);
    std::string line;
    BlankFillLine(line);
    PutColumn(line, columns[0], cells[1], 20);
    PutColumn(line, columns[1], cells[2], 3);
    PutColumn(line, columns[2], cells[3], 20);
    PutColumn(line, columns[3], cells[4], 10);
    PutColumn(line, columns[4], cells[5], 10);
    for (int k = 0; k < 3; ++k) PutColumn(line, columns[5 + k], cells[std::size_t(6 + k)], 2);
    return line;
}

std::string GroupTitle(int group, const char* tail) {
    ElectiveGroupRec head{};
    std::string title;
    // The name is a fixed-length field, taken by its size with its padding and not up to a
    // terminator. Without the group the title is the tail alone.
    if (GetNthElectiveGroup(group, head) > 0) title.assign(head.name, sizeof head.name);
    return title + tail;
}

// The page of a group's members from member first (1-based), at most count of them: the heading,
// the slot numbers, a line per member with its slot marks and a grey rule under it, then the
// lines between the slot columns, dotted where the group joins a slot with the next.
int PrintGroupPage(IDrawContext& dc, int group, int page, int first, int count, const char* tail) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return 0;
    // The slot masks have 32 bits, so a slot beyond the 32nd could not be tested.
    const int slots = std::clamp(head.totalUnits, 0, 32);
    std::string heading(kGroupNameColumn, ' ');
    heading += "\x89\xC8      \x96\xDA          \x90\xE6  \x90\xB6    \x92\x50\x88\xCA \x90\xB6\x93\x6B";  // 科 目 先 生 単位 生徒
    std::string numbers;
    for (int s = 0; s < slots; ++s) PutColumn(numbers, kGroupSlotColumn + 2 * s, Number("%2d", s + 1));
    if (PrintReportPageHeader(dc, page, GroupTitle(group, tail), heading, numbers) == -1) return 0;
    const int lineHeight = std::max(1, g_report.g_reportLineHeight), charWidth = std::max(1, g_report.g_reportCharWidth);
    // Read after the header and before the first member, so that it keeps the top of the slot
    // lines while the report's line number moves on.
    const int slotTop = g_report.g_reportLineNo - 1;
    const int right = (kGroupSlotColumn + 2 * slots) * charWidth;
    int printed = 0;
    for (int m = first; m < first + count && m <= head.rowCount; ++m) {
        const ElectiveMemberRow row = ElectiveMemberRowOf(group, m);
        // A member whose lesson is missing prints no line but still uses up its place in the
        // page's range. The page may come out shorter, yet the next one starts at the right
        // member.
        if (!row.lessonFound) continue;
        std::string line;
        BlankFillLine(line);
        PutColumn(line, kGroupNameColumn, row.cells[0], 20);
        PutColumn(line, kGroupTeacherColumn, row.cells[1], 10);
        ElectiveGroupRec member{};
        LessonRec lesson{};
        // The records are read again because row.cells holds the numbers at screen widths, "%6d"
        // and "%8d"; the report has room for three characters of units and four of students.
        GetElectiveGroupMember(group, m, member);
        FindLessonByCode(member.lessonCode, lesson);
        PutColumn(line, kGroupUnitsColumn, Number("%3d", lesson.hours));
        PutColumn(line, kGroupStudentsColumn, Number("%4d", StudentsChoosingLesson(member.lessonCode)));
        // In a member's mask bit s stands for slot s + 1: a mask of 5 puts ○ under slots 1 and 3.
        for (int s = 0; s < slots; ++s)
            if (TestBit(row.mask, s)) PutColumn(line, kGroupSlotColumn + 2 * s, kSlotMark);
        if (PrintReportLine(line, dc) == -1) return 0;
        const int y = g_report.g_reportLineNo * lineHeight;
        DrawStyledLine(dc, kGroupNameColumn * charWidth, y, right, y, RGB(220, 220, 220), 3);
        ++printed;
    }
    // Only the boundaries between slots are drawn, so a single slot has none. In the head record
    // bit s describes the boundary after slot s + 1, not the slot itself as in a member's mask: a
    // value of 5 gives style 2 between slots 1 and 2 and between 3 and 4, and style 3 elsewhere.
    // The height follows printed, which leaves out skipped members, so the lines end with the last
    // member shown.
    for (int s = 0; s + 1 < slots; ++s) {
        const int x = (kGroupSlotColumn + 2 * (s + 1)) * charWidth;
        DrawStyledLine(dc, x, slotTop * lineHeight, x, (slotTop + printed + 2) * lineHeight, RGB(160, 160, 160),
                       TestBit(std::uint32_t(head.periodBits), s) ? 2 : 3);
    }
    return 1;
}
}  // namespace

SeniorHighSelection g_seniorHigh;

// A course that cannot be read gives a blank name of 20 bytes and a count of 0, so callers can
// index both texts without a check.
std::vector<std::string> CourseHeadingTexts(int head) {
    CourseRec record{};
    if (GetCourse(head, record) != 0) return {std::string(20, ' '), Number("%4d", 0)};
    return {std::string(record.name, sizeof record.name), Number("%4d", record.rowCount)};
}

std::vector<std::string> StudentHeadingTexts(int head) {
    StudentRec record{};
    // Six empty texts stand for a record that is missing or is not a student's head, which lets
    // callers index the result without looking at its size.
    if (GetStudent(head, record) != 0 || !IsStudentHead(record.code)) return std::vector<std::string>(6);
    return {DictName(record.code, 10),   record.sex == 0 ? kMale : kFemale,   DictName(record.classCode, 10),
            StudentCourseName(head),    Number("%4d", record.rowCount),     Number("%4d", record.unitTotal)};
}

std::vector<std::string> StudentSubjectCells(int lessonRow, bool marked) {
    std::vector<std::string> cells = ElectiveLessonCells(lessonRow, marked);
    // Without cells there is no lesson to count students for, and the return comes before the row
    // is used as an index into g_lessons.
    if (cells.empty()) return cells;
    cells.push_back(Number("%4d ", StudentsChoosingLesson(g_store.g_lessons[std::size_t(lessonRow)].code)));
    return cells;
}

std::vector<std::vector<std::string>> ElectiveGroupListRows() {
    std::vector<std::vector<std::string>> rows;
    ElectiveGroupRec head{};
    // Groups are numbered from 0, and the first number without a group ends the list.
    for (int n = 0; GetNthElectiveGroup(n, head) > 0; ++n)
        rows.push_back({std::string(head.name, sizeof head.name), Number("%8d", head.rowCount), Number("%8d", head.totalUnits)});
    return rows;
}

std::vector<std::string> ElectiveGroupHeadingTexts(int group) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return {std::string(20, ' '), Number("%4d", 0), Number("%4d", 0)};
    return {std::string(head.name, sizeof head.name), Number("%4d", head.rowCount), Number("%4d", head.totalUnits)};
}

ElectiveMemberRow ElectiveMemberRowOf(int group, int member) {
    ElectiveMemberRow row;
    ElectiveGroupRec head{}, record{};
    // Member numbers outside 1 to rowCount are turned away before the member is read.
    if (GetNthElectiveGroup(group, head) <= 0 || member < 1 || member > head.rowCount ||
        GetElectiveGroupMember(group, member, record) < 0)
        return row;
    // The mask is filled before the lesson is looked up, so a member whose lesson is missing still
    // carries its slots, though lessonFound is not set.
    row.mask = std::uint32_t(record.periodBits);
    const int lessonRow = LessonRowOf(record.lessonCode);
    if (lessonRow < 0) return row;
    row.lessonFound = true;
    const std::vector<std::string> cells = ElectiveLessonCells(lessonRow, false);
    const LessonRec& lesson = g_store.g_lessons[std::size_t(lessonRow)];
    row.cells = {cells[1], cells[4], Number("%6d", lesson.hours), Number("%8d", StudentsChoosingLesson(record.lessonCode))};
    return row;
}

// Gives an empty text when the group has no such member or the lesson table lacks its code. A
// negative width counts as 0.
std::string SubjectSelectionHeader(int group, int member, bool abbreviation, int width) {
    const std::string code = ElectiveMemberLesson(group, member);
    if (code.empty()) return {};
    LessonRec lesson{};
    if (FindLessonByCode(code.c_str(), lesson) != 0) return {};
    std::array<char, 24> text;
    text.fill(' ');
    if (abbreviation) LookupCodeAbbrev(lesson.subjectCode, text);
    else LookupCodeName(lesson.subjectCode, text);
    return FieldHead(text.data(), abbreviation ? 5 : 10, std::max(0, width));
}

std::string SubjectSelectionCell(int count, int width) {
    // A negative count shows as a dash in the middle of blanks: width 4 gives two blanks, the dash
    // and one blank. At width 0 there is no character to overwrite, hence the check.
    if (count < 0) {
        std::string cell(std::size_t(std::max(0, width)), ' ');
        if (width > 0) cell[std::size_t(width / 2)] = '-';
        return cell;
    }
    if (width < 3 || width > 20) return std::string(std::size_t(std::max(0, width)), ' ');
    // The format is put together from the width: width 5 and count 12 use "%5d" and give three
    // blanks and 12. The limit of 20 above keeps the text within Number's buffer. A count with
    // more digits than the width makes the cell longer than the width.
    return Number((std::string("%").append(std::to_string(width)) + "d").c_str(), count);
}

std::vector<std::vector<std::string>> SelectedStudentRows(const char* lessonA, const char* lessonB) {
    std::vector<std::vector<std::string>> rows;
    for (int head : StudentsChoosingBoth(lessonA, lessonB)) {
        // StudentsChoosingBoth returns numbers one lower than those StudentHeadingTexts takes,
        // hence the + 1.
        const std::vector<std::string> texts = StudentHeadingTexts(head + 1);
        rows.push_back({FitField(texts[0], 8, 8), texts[1], texts[2], texts[3]});
    }
    return rows;
}

ListPrintJob CourseDetailPrintJob(int head) {
    // 　科目名    　　    略号　選択群名　　　　　　先  生    教　室　　ｸﾗｽ数 連続 単位
    const std::string heading =
        "\x81\x40\x89\xC8\x96\xDA\x96\xBC    \x81\x40\x81\x40    \x97\xAA\x8D\x86\x81\x40\x91\x49\x91\xF0\x8C\x51"
        "\x96\xBC\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x90\xE6  \x90\xB6    \x8B\xB3\x81\x40\x8E\xBA\x81\x40"
        "\x81\x40\xB8\xD7\xBD\x90\x94 \x98\x41\x91\xB1 \x92\x50\x88\xCA";
    // The closures keep only the head number, so the course is read when the job runs and not when
    // it is made.
    return LinesJob(
        kCourseTitleTail, [head] { return CourseHeadingTexts(head)[0] + kCourseTitleTail; }, heading,
        [head] {
            // These are byte positions in the heading above, where a full-width character takes
            // two: 略号 begins at byte 20 and 選択群名 at byte 26. Heading and columns have to be
            // changed together.
            static constexpr int columns[8] = {0, 20, 26, 46, 56, 67, 73, 78};
            std::vector<std::string> lines;
            CourseRec record{};
            if (GetCourse(head, record) != 0) return lines;
            // The lessons of a course are the rowCount records right after its head. A record that
            // cannot be read ends the list, while a lesson code missing from the lesson table only
            // drops its own line.
            for (int k = 1; k <= record.rowCount; ++k) {
                CourseRec member{};
                if (GetCourse(head + k, member) != 0) break;
                const int row = LessonRowOf(member.lessonCode);
                if (row >= 0) lines.push_back(LessonLine(row, columns));
            }
            return lines;
        });
}

ListPrintJob StudentSubjectsPrintJob(int head) {
    // 科目名　　　　　　　略号 選択群　　　　　　　先  生    教　室　　ｸﾗｽ数 連続 単位 生徒数
    const std::string heading =
        "\x89\xC8\x96\xDA\x96\xBC\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x97\xAA\x8D\x86 \x91\x49"
        "\x91\xF0\x8C\x51\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x90\xE6  \x90\xB6    \x8B\xB3\x81\x40"
        "\x8E\xBA\x81\x40\x81\x40\xB8\xD7\xBD\x90\x94 \x98\x41\x91\xB1 \x92\x50\x88\xCA \x90\xB6\x93\x6B\x90\x94";
    return LinesJob(
        kStudentTitleTail,
        [head] {
            std::string title = StudentHeadingTexts(head)[0];
            // Brings the name to exactly 20 bytes, so that the tail starts at the same place for
            // every student; a student that cannot be read leaves 20 blanks.
            title.resize(20, ' ');
            return title + kStudentTitleTail;
        },
        heading,
        [head] {
            // From the third column on, these lie one byte before those of the course list,
            // because 選択群 begins at byte 25 in this heading. The number of students is added
            // separately at 81.
            static constexpr int columns[8] = {0, 20, 25, 45, 55, 66, 72, 77};
            std::vector<std::string> lines;
            // Asks for each elective lesson whether the student chose it, so the lines follow the
            // order of ElectiveLessonRows and not that of the student's choices.
            for (int row : ElectiveLessonRows()) {
                const LessonRec& lesson = g_store.g_lessons[std::size_t(row)];
                if (StudentChoiceOf(head, lesson.code) == 0) continue;
                std::string line = LessonLine(row, columns);
                PutColumn(line, 81, Number("%4d", StudentsChoosingLesson(lesson.code)), 4);
                lines.push_back(line);
            }
            return lines;
        });
}

ListPrintJob ElectiveGroupDetailPrintJob(int group) {
    ListPrintJob job;
    auto perPage = std::make_shared<int>(1);
    job.documentName = kGroupDetailTail;
    job.pageCount = [perPage, group](int rows) {
        *perPage = std::max(1, rows);
        ElectiveGroupRec head{};
        // A missing group counts as having no members and still yields one page, which
        // PrintGroupPage then refuses with 0.
        const int members = GetNthElectiveGroup(group, head) > 0 ? head.rowCount : 0;
        return std::max(1, (members + *perPage - 1) / *perPage);
    };
    job.printPage = [perPage, group](IDrawContext& dc, int page) {
        // With 20 rows a page, page 3 starts at member 41.
        return PrintGroupPage(dc, group, page, (page - 1) * *perPage + 1, *perPage, kGroupDetailTail);
    };
    return job;
}

ListPrintJob ElectiveGroupListPrintJob() {
    ListPrintJob job;
    // Entry p holds the group printed on page p + 1; a group that needs several pages has several
    // entries. pageCount fills the list, and until then printPage refuses every page.
    auto pages = std::make_shared<std::vector<int>>();
    auto perPage = std::make_shared<int>(1);
    job.documentName = kGroupListTail;
    job.pageCount = [pages, perPage](int rows) {
        *perPage = std::max(1, rows);
        // The table of the pages' groups grows with the groups: no group is left unprinted.
        *pages = ElectiveGroupListPages(*perPage);
        // The other jobs force at least one page; here the count is simply the size of the list.
        return int(pages->size());
    };
    job.printPage = [pages, perPage](IDrawContext& dc, int page) {
        if (page < 1 || page > int(pages->size())) return 0;
        const int group = (*pages)[std::size_t(page - 1)];
        int earlier = 0;
        // Counts the pages directly before this one that show the same group, to find the member
        // to go on from. With the list 0, 0, 1 and 20 rows a page, page 2 starts at member 21 of
        // group 0 and page 3 at member 1 of group 1. This needs the pages of one group to stand
        // next to each other.
        for (int p = page - 2; p >= 0 && (*pages)[std::size_t(p)] == group; --p) ++earlier;
        return PrintGroupPage(dc, group, page, earlier * *perPage + 1, *perPage, kGroupListTail);
    };
    return job;
}
