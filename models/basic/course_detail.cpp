/*
 * Lists the elective lessons, switches them in and out of a course, renames courses and sorts
 * lessons by elective group. A course is a head record followed by rowCount member rows, each
 * holding a lesson code. A click travels from list row through ElectiveLessonRows to a 0-based
 * lesson row, then by lesson code through CourseMemberOf to a member row to delete or a lesson to
 * insert.
 */
#include "models/basic/course_detail.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

namespace {
constexpr char kCourseNameCaption[] = "コース情報設定";

// Also fills record, which callers go on to use. The code is compared only after a successful
// read; QCONT marks a row that is not a head.
bool ValidHead(int head, CourseRec& record) {
    return GetCourse(head, record) == 0 && std::memcmp(record.code, "QCONT", 5) != 0;
}
}  // namespace

// The position in this result is the listRow of ToggleCourseMember, which rebuilds it on each
// call, so a list drawn before lessons were reordered or changed no longer matches.
std::vector<int> ElectiveLessonRows() {
    const auto& d = g_store;
    std::vector<int> rows;
    const int count = std::min(d.g_lessonCount, int(d.g_lessons.size()));
    for (int i = 0; i < count; ++i) {
        const LessonRec& l = d.g_lessons[std::size_t(i)];
        if (l.elective == 1 && std::memcmp(l.code, "LCONT", 5) != 0) rows.push_back(i);
    }
    return rows;
}

// One pass suffices because member rows follow their head: the last head seen owns the matching
// row. The first group holding the lesson wins, and no match gives 20 blanks.
std::string ElectiveGroupNameOfLesson(const char* lessonCode) {
    const auto& d = g_store;
    const int rows = std::min(d.g_electiveGroupCount, int(d.g_electiveGroups.size()));
    int head = -1;
    for (int i = 0; i < rows; ++i) {
        const ElectiveGroupRec& r = d.g_electiveGroups[std::size_t(i)];
        if (IsElectiveGroupHead(r.code)) head = i;
        else if (head >= 0 && std::memcmp(r.lessonCode, lessonCode, 10) == 0)
            return std::string(d.g_electiveGroups[std::size_t(head)].name, 20);
    }
    return std::string(20, ' ');
}

std::vector<std::string> ElectiveLessonCells(int lessonRow, bool marked) {
    const auto& d = g_store;
    if (lessonRow < 0 || lessonRow >= std::min(d.g_lessonCount, int(d.g_lessons.size()))) return {};
    const LessonRec& l = d.g_lessons[std::size_t(lessonRow)];
    std::array<char, 6> abbreviation;
    std::array<char, 20> name;
    std::memset(name.data(), ' ', sizeof name);
    LookupCodeName(l.subjectCode, name);
    LookupCodeAbbrev(l.subjectCode, abbreviation);
    DisplayLayoutRec layout{};
    layout.gout = 1;
    layout.gour = 1;
    char teacher[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    std::memset(teacher, ' ', sizeof teacher);
    std::memset(room, ' ', sizeof room);
    FormatLessonCellTexts(lessonRow + 1, layout, teacher, room);
    // The mark is two bytes plus a blank, as wide as the three blanks of an unmarked row.
    // FieldHead drops trailing zero bytes and FitField pads with blanks again, keeping the widths
    // fixed; a class count of 5 becomes " 5 ".
    return {marked ? "\x81\x9C " : "   ",  // ●
            FitField(FieldHead(name.data(), 20, 20), 20, 20),
            FitField(FieldHead(abbreviation.data(), 5, 3), 3, 3),
            ElectiveGroupNameOfLesson(l.code),
            FitField(FieldHead(teacher, CELL_TEXT_BYTES, 8), 8, 8),
            FitField(FieldHead(room, CELL_TEXT_BYTES, 8), 8, 8),
            FormatCellNumber("%2d ", l.classCount),
            FormatCellNumber("%2d ", l.blockLength),
            FormatCellNumber("%2d ", l.hours)};
}

// Returns the member's offset from the head, starting at 1. Zero means either no such member or an
// invalid head, so callers that care must check the head themselves.
int CourseMemberOf(int head, const char* lessonCode) {
    CourseRec record{};
    if (!ValidHead(head, record)) return 0;
    for (int k = 1; k <= record.rowCount; ++k) {
        CourseRec member{};
        if (GetCourse(head + k, member) != 0) break;
        if (std::memcmp(member.lessonCode, lessonCode, 10) == 0) return k;
    }
    return 0;
}

int ToggleCourseMember(int head, int listRow) {
    const std::vector<int> rows = ElectiveLessonRows();
    CourseRec record{};
    if (listRow < 0 || listRow >= int(rows.size()) || !ValidHead(head, record)) return -1;
    const int lesson = rows[std::size_t(listRow)];
    UserEdit edit;
    const int k = CourseMemberOf(head, g_store.g_lessons[std::size_t(lesson)].code);
    // With head 10 and offset 3 the row deleted is 13. The function returns 0 for removed, 1 for
    // added and -1 for refused.
    if (k > 0) return DeleteCourseMember(head, head + k) == 0 ? 0 : -1;
    if (InsertCourseMember(head, lesson + 1) != 0) {
        ShowMessage("コース情報が制限を超えています。", "選択");
        return -1;
    }
    return 1;
}

bool RenameCourse(int head, const std::string& text) {
    CourseRec record{};
    if (!ValidHead(head, record)) return false;
    const CourseRec held = record;
    // Trimming first keeps surrounding blanks from using up the 20 bytes. MakeLongName overwrites
    // record.name, hence the copy in held for the comparison below.
    if (!MakeLongName(TrimBlanks(text), record.name)) {
        ShowMessage(EmptyNameText("コース名の作成に失敗しました。"), kCourseNameCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    // The name the course has already changes nothing.
    if (std::memcmp(held.name, record.name, sizeof record.name) == 0) return true;
    UserEdit edit;
    return SetCourse(head, record) == 0;
}

int SortLessonsByElectiveGroup() {
    UserEdit edit;
    const int result = SortLessonsByCodeField(5);
    if (result != 0) return result;
    g_flags.g_tableStructureChanged = 1;
    // Raises the level to at least 2 without lowering a higher one. A failed sort has already
    // returned, leaving all three flags alone.
    g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, 2);
    g_store.g_lessonsDirty = 1;
    return 0;
}
