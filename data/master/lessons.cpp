/*
 * Reads, adds, deletes and sorts lessons in g_store.g_lessons, where a lesson is a head row with
 * the LCONT rows below it. The helpers at the top take the extent of a block from the row codes
 * and not from the head's row count, and moves and sorts shift whole blocks on that basis.
 * DeleteLesson changes only the lesson table, while DeleteLessonReferences removes the rows of
 * other tables that name the lesson's code. The internal helpers count rows from 0, most public
 * functions from 1, so conversions by one occur throughout.
 */
#include "data/master/lessons.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/saturday_keep.h"
#include "data/files/subject_name_file.h"
#include "data/master/block_rows.h"
#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/special_subjects.h"
#include "data/master/students.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {

ZeroedVector<LessonRec>& Rows() { return g_store.g_lessons; }
LessonRec& Row(int i) { return g_store.g_lessons[std::size_t(i)]; }  // 0-based

// Rows in use, never beyond the allocation.
int RowCount() { return TableRows(g_store.g_lessons, g_store.g_lessonCount); }

bool IsCont(const char* code) { return IsLessonContRow(code); }

// 0-based end of the block whose head is at index head: the LCONT rows after it, however many
// its row count announces.
int EndOfBlock(int head) { return BlockEnd(Rows(), RowCount(), head, IsCont); }

// 0-based row of the head that owns row i; -1 when only LCONT rows stand above it.
int HeadAbove(int i) {
    while (i >= 0 && IsCont(Row(i).code)) --i;
    return i;
}

// Text of a subject name for the sorts: a lesson whose subject name is unknown compares as empty.
SortKey SubjectNameKey(const char* subjectCode, bool abbreviation) {
    std::array<char, sizeof(SubjectNameRec::name)> name;
    std::array<char, sizeof(SubjectNameRec::abbreviation)> abbrev;
    if (abbreviation) {
        // The buffer starts uninitialised, so a failed lookup has to zero it before the key is
        // taken from it.
        if (LookupSubjectAbbrev(subjectCode, abbrev) < 0) std::memset(abbrev.data(), 0, sizeof abbrev);
        return TextSortKey(abbrev.data(), kSortAbbrevBytes);
    }
    if (LookupSubjectName(subjectCode, name) < 0) std::memset(name.data(), 0, sizeof name);
    return TextSortKey(name.data(), kSortNameBytes);
}

SortKey DictionaryNameKey(const char* code) {
    std::array<char, 2 * CODE_LEN> name;
    LookupCodeName(code, name);
    return TextSortKey(name.data(), kSortNameBytes);
}

bool IsKnownLessonSortKey(int key) { return key >= 0 && key <= 8; }

// Key 2 does not get here, because SortLessons hands it to SortLessonsBySubjectArea first; key 8
// is the default case.
SortKey LessonSortKey(int key, const LessonRec& l) {
    switch (key) {
    case 0: return SubjectNameKey(l.subjectCode, false);
    case 1: return SubjectNameKey(l.subjectCode, true);
    case 3: return DictionaryNameKey(l.teacherCode);
    case 4: return DictionaryNameKey(l.roomCode);
    case 5: return NumberSortKey(l.classCount);
    case 6: return NumberSortKey(l.blockLength);
    case 7: return NumberSortKey(l.hours);
    default: return NumberSortKey(l.preference);
    }
}

// The 0-based rows of the heads.
std::vector<int> HeadRows() { return HeadIndexes(Rows(), RowCount(), IsCont); }

}  // namespace

int GetLesson(int n, LessonRec& record, int flag) {
    const int count = RowCount();
    if (n < 1 || n > count) return -1;
    // The range check above compares n with all rows, not with the heads. In a table of 5 rows
    // with 2 heads, n = 3 passes it under flag 1 and is turned away by the negative row below.
    const int row = flag == 1 ? NthHeadIndex(Rows(), count, n, IsCont) : n - 1;
    if (row < 0) return -1;
    record = Row(row);
    return 0;
}

int SetLesson(int i, const LessonRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    Row(i - 1) = record;
    g_store.g_lessonsDirty = 1;
    return 0;
}

int AppendLesson(const LessonRec& record) {
    auto& d = g_store;
    const int count = RowCount();
    if (count >= TableRoom(d.g_lessons, g_settings.g_lessonCapacity)) return -1;
    // SetLesson refuses a row beyond the count, so the count has to go up before the record is
    // stored. SetLesson also marks the table dirty.
    d.g_lessonCount = count + 1;
    return SetLesson(count + 1, record);
}

int NewLesson(const char* code, LessonRec& record, const SubjectNameRec& subjectName) {
    // A subject name without teachers still makes a lesson of one row: the head.
    const int rows = std::max(1, subjectName.teacherCount);
    LessonRec head{};
    head.rowCount = rows;
    head.teacherIndex = INDEX_UNKNOWN;
    head.roomIndex = 0;
    head.classCount = 1;
    head.blockLength = 1;
    head.hours = subjectName.units;
    CopyCodeField(head.code, code);
    CopyCodeField(head.subjectCode, subjectName.code);
    CopyCodeField(head.subjectAreaCode, NONE_CODE_SUBJECT_AREA);
    CopyCodeField(head.teacherCode, NONE_CODE_TEACHER);
    CopyCodeField(head.roomCode, NONE_CODE_ROOM);
    // The caller's record is filled before the room check, so it holds the new head even when -1
    // is returned.
    record = head;

    // A lesson is added whole or not at all: a head without its LCONT rows would take the next
    // lesson's rows for its own.
    const int count = RowCount();
    if (count + rows > TableRoom(g_store.g_lessons, g_settings.g_lessonCapacity)) return -1;
    AppendLesson(head);
    LessonRec cont{};
    cont.teacherIndex = INDEX_UNKNOWN;
    // The code becomes the LCONT mark padded with spaces to the full field width, the form by
    // which the row is recognised as a continuation.
    std::memset(cont.code, ' ', CODE_LEN);
    std::memcpy(cont.code, CONT_MARK_LESSON, std::strlen(CONT_MARK_LESSON));
    std::memset(cont.subjectCode, ' ', CODE_LEN);
    std::memset(cont.subjectAreaCode, ' ', CODE_LEN);
    CopyCodeField(cont.teacherCode, NONE_CODE_TEACHER);
    CopyCodeField(cont.roomCode, NONE_CODE_ROOM);
    // The head already counts as the first row, so a teacher count of 3 adds two of these rows.
    for (int i = 1; i < rows; ++i) AppendLesson(cont);
    g_saturdayKeep.g_lessonsMadeSinceLoad.emplace_back(head.code, CODE_LEN);
    return 0;
}

int DeleteLesson(int i) {
    auto& d = g_store;
    const int count = RowCount();
    if (i < 1 || i > count) return -1;
    // RowCount never exceeds the allocation; storing its result makes EraseRows start from the
    // same number as the checks above.
    d.g_lessonCount = count;
    const int first = i - 1;
    int removed;
    if (IsCont(Row(first).code)) {
        // One teacher and room leave the lesson; the head counts one row less.
        removed = 1;
        const int head = HeadAbove(first);
        // The head stands above the removed row, so its index stays valid. Its count does not fall
        // below 1, since the head counts itself.
        if (head >= 0) Row(head).rowCount = std::max(1, Row(head).rowCount - 1);
        g_flags.g_tableStructureChanged = 1;
    } else {
        removed = EndOfBlock(first) - first;
    }
    EraseRows(d.g_lessons, d.g_lessonCount, first, removed);
    d.g_lessonsDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return removed;
}

int FindLessonByCode(const char* code, LessonRec& record) {
    const int row = FindLesson(code);
    if (row < 0) return -1;
    record = Row(row - 1);
    return 0;
}

int GetLessonHeadIndex(int n) { return NthHeadNumber(Rows(), RowCount(), n, IsCont); }

int FindNthFlaggedLesson(int n) {
    const int count = RowCount();
    if (n < 1 || n > count) return -1;
    // n goes down only on flagged rows, and LCONT rows are examined too. With flagged rows 3 and
    // 7, n = 2 returns 7.
    for (int i = 0; i < count; ++i)
        if (Row(i).elective == 1 && --n == 0) return i + 1;
    return 0;
}

int FindNthLessonOfTeacher(int n, int teacher) {
    const int count = RowCount();
    if (n < 1 || n > count) return -1;
    // Matching rows are counted, not lessons: a teacher in both rows of the lesson at rows 4 and 5
    // makes n = 1 and n = 2 both return 4.
    for (int head : HeadRows()) {
        const int end = EndOfBlock(head);
        for (int i = head; i < end; ++i)
            if (Row(i).teacherIndex == teacher && --n == 0) return head + 1;
    }
    return 0;
}

int FindElectiveGroupOfLesson(int row) {
    if (row < 0 || row >= RowCount()) return -1;
    const char* code = Row(row).code;
    const auto& d = g_store;
    const int groupRows = TableRows(d.g_electiveGroups, d.g_electiveGroupCount);
    int head = -1;
    for (int i = 0; i < groupRows; ++i) {
        const ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(i)];
        // Rows before the first head are passed over, as head is still -1. A lesson that is a
        // member of several groups yields the first of them in table order.
        if (IsElectiveGroupHead(g.code)) head = i;
        else if (head >= 0 && SameCodeField(g.lessonCode, code)) return head;
    }
    return -1;
}

int MoveLesson(int a, int b) {
    const int count = RowCount();
    // Both rows have to be heads. An LCONT row at b would be torn from its lesson, and one at a
    // would let the moved block land inside another lesson.
    if (a < 0 || a >= b || b >= count || IsCont(Row(a).code) || IsCont(Row(b).code)) return -1;
    MoveBlockBefore(Rows(), a, b, EndOfBlock(b));
    return 0;
}

int SortLessons(int key, int order) {
    if (!IsKnownLessonSortKey(key)) return -1;
    if (key == 2) {
        // Other orders are stopped here, because SortLessonsBySubjectArea treats anything but
        // ascending as descending.
        if (order == SORT_ASCENDING || order == SORT_DESCENDING) SortLessonsBySubjectArea(order);
        return 0;
    }
    return SortHeadBlocks(Rows(), RowCount(), order, IsCont, [&](int row) { return LessonSortKey(key, Row(row)); },
                          CompareSortKeys);
}

int SortLessonsBySubjectArea(int order) {
    const auto& d = g_store;
    const int areas = TableRows(d.g_subjectAreas, d.g_subjectAreaCount);
    const int count = RowCount();
    // Rows before next are already gathered. Each area's scan starts there and moves its matches
    // up in the order it meets them, so lessons of one area keep their relative order.
    int next = 0;
    // Descending gathers every area, the first one last, so that the lessons of no listed area
    // (a new lesson's "S999999999") still follow all the gathered ones.
    for (int k = 0; k < areas; ++k) {
        const char* area = d.g_subjectAreas[std::size_t(order == SORT_ASCENDING ? k : areas - 1 - k)].code;
        int i = next;
        while (i < count) {
            const int end = EndOfBlock(i);
            if (!IsCont(Row(i).code) && SameCodeField(Row(i).subjectAreaCode, area)) {
                // With next at 0, a foreign lesson in rows 0 to 1 and a match in rows 2 to 4, the
                // match moves to rows 0 to 2, the other lesson to rows 3 to 4, and next becomes 3.
                MoveBlockBefore(Rows(), next, i, end);
                next += end - i;
            }
            // The move only rearranges rows below end, so end is still where the next block
            // starts.
            i = end;
        }
    }
    return 0;
}

// An exchange sort on whole blocks, in which heads and keys must follow every swap of the rows.
// Lessons with equal keys may change their relative order: keys 2, 2, 1 swap the first lesson
// behind the second.
int SortLessonsByCodeField(int key) {
    if (key < 1 || key > 5) return 0;
    std::vector<int> heads = HeadRows();
    const int headCount = int(heads.size());
    const int count = RowCount();
    // The key of each head, computed once and moved with its block.
    std::vector<SortKey> keys;
    for (int h : heads) {
        const LessonRec& l = Row(h);
        switch (key) {
        case 1: keys.push_back(TextSortKey(l.subjectCode, CODE_LEN)); break;
        case 2: keys.push_back(TextSortKey(l.subjectAreaCode, CODE_LEN)); break;
        case 3: keys.push_back(TextSortKey(l.teacherCode, CODE_LEN)); break;
        case 4: keys.push_back(TextSortKey(l.roomCode, CODE_LEN)); break;
        // The key is the row of the group's head, so lessons follow the order of the group table,
        // and those without a group come first with -1.
        default: keys.push_back(NumberSortKey(FindElectiveGroupOfLesson(h))); break;
        }
    }
    auto end = [&](int k) { return k + 1 < headCount ? heads[std::size_t(k + 1)] : count; };
    for (int a = 0; a < headCount - 1; ++a) {
        for (int b = a + 1; b < headCount; ++b) {
            if (CompareSortKeys(keys[std::size_t(a)], keys[std::size_t(b)]) <= 0) continue;
            const int sizeA = end(a) - heads[std::size_t(a)];
            const int sizeB = end(b) - heads[std::size_t(b)];
            SwapBlocks(Rows(), heads[std::size_t(a)], end(a), heads[std::size_t(b)], end(b));
            // Blocks of different size shift the heads between them. With heads 0, 1, 3 and 6 rows
            // in all, swapping the first block (1 row) with the last (3 rows) adds 2 to the later
            // heads, giving 0, 3, 5.
            for (int k = a + 1; k <= b; ++k) heads[std::size_t(k)] += sizeB - sizeA;
            std::swap(keys[std::size_t(a)], keys[std::size_t(b)]);
        }
    }
    // Taking the maximum keeps a higher level, such as the 3 set by DeleteLesson.
    g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, 2);
    return 0;
}

void DeleteLessonReferences(const char* lessonCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, lessonCode);  // the code may be read from a row that is about to go

    // r stays where it is after a match, so the loop counts on SubtractLessonHours taking the
    // piece out of the table and the next piece moving up to r.
    for (int r = 1; r <= TableRows(d.g_pieces, d.g_pieceCount);) {
        if (SameCodeField(d.g_pieces[std::size_t(r - 1)].lessonCode, code)) {
            SubtractLessonHours(r);
            d.g_piecesDirty = 1;
        } else {
            ++r;
        }
    }

    DeleteSpecialSubjectRowsOfLesson(code);

    // A successful deletion leaves r alone, because the next row has moved up into it. A refused
    // one falls through to the increment, so the loop still ends. The student and elective-group
    // loops work the same way.
    for (int r = 1, head = 0; r <= TableRows(d.g_courses, d.g_courseCount);) {
        const CourseRec& c = d.g_courses[std::size_t(r - 1)];
        if (!IsCourseContRow(c.code)) head = r;
        else if (head > 0 && SameCodeField(c.lessonCode, code) && DeleteCourseMember(head, r) == 0) continue;
        ++r;
    }

    // The row is found by code, so it is -1 if the lesson has already left the table.
    const int lessonRow = FindLesson(code);
    for (int r = 1, head = 0; r <= TableRows(d.g_students, d.g_studentCount);) {
        const StudentRec& s = d.g_students[std::size_t(r - 1)];
        if (IsStudentHead(s.code)) head = r;
        else if (head > 0 && SameCodeField(s.lessonCode, code) && RemoveStudentChoice(head, r, lessonRow) == 0) continue;
        ++r;
    }

    // Here group is the 0-based ordinal of the head and r - head - 1 the 0-based member number:
    // with the head at row 4, row 6 is member 1. Deleting a member moves neither the head nor its
    // ordinal.
    for (int r = 0, group = -1, head = -1; r < TableRows(d.g_electiveGroups, d.g_electiveGroupCount);) {
        const ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(r)];
        if (IsElectiveGroupHead(g.code)) {
            ++group;
            head = r;
        } else if (head >= 0 && SameCodeField(g.lessonCode, code) &&
                   DeleteElectiveGroupMember(group, r - head - 1) == 0) {
            d.g_electiveGroupsDirty = 1;
            continue;
        }
        ++r;
    }
}

void DeleteSpecialSubjectRowsOfLesson(const char* lessonCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, lessonCode);
    // A member row belongs to the nearest row above it that is not a member row: the special
    // subject's head or a "JS" row, whose row count is the one to lower. Members under a generated
    // "JX" head are rebuilt from the elective groups and left alone.
    bool generated = false;
    int owner = 0;
    for (int r = 1; r <= TableRows(d.g_specialSubjects, d.g_specialSubjectCount);) {
        const SpecialSubjectRec& s = d.g_specialSubjects[std::size_t(r - 1)];
        const bool member = IsContinuationRow(s.code, CONT_MARK_SPECIAL_SUBJECT);
        if (!member) {
            owner = r;
            // A "JS" row becomes the owner but leaves generated unchanged, so members below it are
            // still judged by the special subject's head above.
            if (!IsContinuationRow(s.code, SPECIAL_SUBJECT_JS_PREFIX))
                generated = IsContinuationRow(s.code, GENERATED_SPECIAL_SUBJECT_PREFIX);
        } else if (!generated && owner > 0 && SameCodeField(s.lessonCode, code) &&
                   DeleteSpecialSubjectRow(owner, r) == 0) {
            continue;
        }
        ++r;
    }
}

// The mode is not tested here, so the caller decides when to clear. LCONT rows are cleared too,
// and both tables are marked even if every value was already 0.
void ClearWeek2Shifts() {
    auto& s = g_store;
    const int lessons = RowCount();
    for (int i = 0; i < lessons; ++i) Row(i).week2Change = 0;
    const int specials = TableRows(s.g_specialSubjects, s.g_specialSubjectCount);
    for (int i = 0; i < specials; ++i) s.g_specialSubjects[std::size_t(i)].week2Change = 0;
    s.g_lessonsDirty = 1;
    s.g_specialSubjectsDirty = 1;
}
