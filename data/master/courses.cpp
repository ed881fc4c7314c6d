/*
 * Edits the course table in place, where a course is a head row with its member rows directly
 * behind it. Inserting or deleting a member also adjusts the head's rowCount, which DeleteCourse
 * later uses to decide how many rows go with a head. Storing a row or inserting a member ends with
 * KeepNoneCourseLast, and sorting and moving work on the rows before the placeholder, so it keeps
 * its place at the end. Row arguments are 1-based in some functions and 0-based in others, so
 * check the base before passing a row on.
 */
#include "data/master/courses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/files/course_file.h"
#include "data/master/block_rows.h"
#include "data/master/students.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

ZeroedVector<CourseRec>& Rows() { return g_store.g_courses; }
CourseRec& Row(int i) { return g_store.g_courses[std::size_t(i)]; }  // 0-based
int RowCount() { return TableRows(g_store.g_courses, g_store.g_courseCount); }
int Room() { return TableRoom(g_store.g_courses, g_settings.g_courseCapacity); }

bool IsCont(const char* code) { return IsCourseContRow(code); }
bool IsNone(const char* code) { return SameCodeField(code, kNoneCourseCode); }

void MarkStructureChanged() {
    g_store.g_coursesDirty = 1;
    g_flags.g_tableStructureChanged = 1;
}

// QCONT rows directly after row i (0-based), at most `limit`.
int MembersAfter(int i, int limit) {
    const int count = RowCount();
    // Stops at the next head, at the end of the table or at the limit, whichever comes first, so a
    // rowCount that is too high cannot reach into another course.
    int n = 0;
    while (n < limit && i + 1 + n < count && IsCont(Row(i + 1 + n).code)) ++n;
    return n;
}

// The 0-based rows of the heads.
std::vector<int> HeadRows() { return HeadIndexes(Rows(), RowCount(), IsCont); }

// The rows that a sort or a move may touch: all of them but the placeholder's block at the end.
int SortableRows() {
    const int count = RowCount();
    const int none = FindRowByCode(Rows(), count, kNoneCourseCode);
    // FindRowByCode gives a 1-based row, so none - 1 is both the placeholder's index and the
    // number of rows before it: with the placeholder in row 10 of 10, 9 rows are sortable. If its
    // block does not end the table, the full count is returned.
    return none > 0 && BlockEnd(Rows(), count, none - 1, IsCont) == count ? none - 1 : count;
}

// The nine digits of "Q" and nine digits as a number; -1 for any other code.
long CourseNumber(const char* code) {
    // "Q000000012" gives 12. The -1 for other codes lets NewCourseCode take a plain maximum, since
    // it never exceeds the starting value 0.
    if (code[0] != CODE_KIND_COURSE) return -1;
    long n = 0;
    for (int i = 1; i < CODE_LEN; ++i) {
        if (code[i] < '0' || code[i] > '9') return -1;
        n = n * 10 + (code[i] - '0');
    }
    return n;
}

bool CourseCodeTaken(const char* code) { return FindRowByCode(Rows(), RowCount(), code) > 0; }

bool IsKnownSortKey(int key) { return key == 0 || key == 1; }

}  // namespace

int GetCourse(int i, CourseRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    record = Row(i - 1);
    return 0;
}

int SetCourse(int i, const CourseRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    Row(i - 1) = record;
    // The stored row can change its number here. With the placeholder in row 5 of 5, AddCourse
    // stores the new record in row 6, then the placeholder moves behind it and the new record ends
    // in row 5.
    KeepNoneCourseLast();
    g_store.g_coursesDirty = 1;
    return 0;
}

int AddCourse(const CourseRec& record) {
    auto& d = g_store;
    const int count = RowCount();
    if (count >= Room()) return -1;
    // The count is raised before the row is written because SetCourse refuses a row beyond the
    // count.
    d.g_courseCount = count + 1;
    return SetCourse(count + 1, record);
}

int DeleteCourse(int r) {
    auto& d = g_store;
    const int count = RowCount();
    if (r < 0 || r >= count) return -1;
    // Stores the count that the range check used, so that EraseRows starts from the same number.
    d.g_courseCount = count;
    int removed;
    if (IsCont(Row(r).code)) {
        // One member leaves its course, which counts one member less.
        removed = 1;
        // Walks back over the member rows to the nearest head; head becomes -1 when there is none,
        // and then no count is lowered.
        int head = r - 1;
        while (head >= 0 && IsCont(Row(head).code)) --head;
        if (head >= 0) Row(head).rowCount = std::max(0, Row(head).rowCount - 1);
    } else {
        // The members that the row count announces, never the next course's rows.
        removed = 1 + MembersAfter(r, Row(r).rowCount);
    }
    EraseRows(d.g_courses, d.g_courseCount, r, removed);
    MarkStructureChanged();
    return removed;
}

int InsertCourseMember(int h, int lessonRow) {
    auto& d = g_store;
    const int count = RowCount();
    if (h < 1 || h > count || lessonRow < 1 || lessonRow > TableRows(d.g_lessons, d.g_lessonCount)) return -1;
    // A member can be added only to a real head: neither a member row nor the placeholder takes
    // one.
    if (IsCont(Row(h - 1).code) || IsNone(Row(h - 1).code) || count >= Room()) return -1;
    CourseRec row{};
    row.number = lessonRow;
    std::memset(row.code, ' ', CODE_LEN);
    std::memcpy(row.code, CONT_MARK_COURSE, std::strlen(CONT_MARK_COURSE));
    std::memset(row.name, ' ', sizeof row.name);
    CopyCodeField(row.lessonCode, d.g_lessons[std::size_t(lessonRow - 1)].code);
    d.g_courseCount = count;
    // The 1-based head row h is also the 0-based index of the row behind it, so the new member
    // becomes the first of its course and the head does not move.
    InsertRow(d.g_courses, d.g_courseCount, h, row);
    ++Row(h - 1).rowCount;
    KeepNoneCourseLast();
    MarkStructureChanged();
    return 0;
}

int DeleteCourseMember(int h, int r) {
    auto& d = g_store;
    const int count = RowCount();
    if (h < 1 || h >= r || r > count || !IsCont(Row(r - 1).code)) return -1;
    d.g_courseCount = count;
    EraseRows(d.g_courses, d.g_courseCount, r - 1, 1);
    // The head stands before the erased row, so its index is still valid. The caller must pass the
    // head that r belongs to, as the count lowered is that of row h.
    Row(h - 1).rowCount = std::max(0, Row(h - 1).rowCount - 1);
    MarkStructureChanged();
    return 0;
}

int GetCourseHeadIndex(int n) { return NthHeadNumber(Rows(), RowCount(), n, IsCont); }

int FindCourse(const char* code, int n) { return FindRowByCode(Rows(), std::min(n, RowCount()), code); }

int EnsureNoneCourse() {
    if (FindCourse(kNoneCourseCode, RowCount()) > 0) return 0;
    CourseRec none{};
    std::memcpy(none.code, kNoneCourseCode, CODE_LEN);
    std::memcpy(none.name, kNoneCourseName, sizeof none.name);
    std::memset(none.lessonCode, ' ', CODE_LEN);
    return AddCourse(none);
}

int KeepNoneCourseLast() {
    const int count = RowCount();
    const int none = FindRowByCode(Rows(), count, kNoneCourseCode);
    if (none < 0) return -1;
    // Moves the one placeholder row to the end and shifts the rows behind it up by one in
    // unchanged order. When it is last already, nothing moves.
    std::rotate(Rows().begin() + (none - 1), Rows().begin() + none, Rows().begin() + count);
    return 0;
}

int NewCourseCode(char* code) {
    const int count = RowCount();
    long highest = 0;
    for (int i = 0; i < count; ++i)
        if (!IsCont(Row(i).code) && !IsNone(Row(i).code)) highest = std::max(highest, CourseNumber(Row(i).code));
    char candidate[32];  // room for any number the format could be given
    const bool noneFirst = count > 0 && IsNone(Row(0).code);
    // Codes 3 and 7 give 8, not the gap at 1. When the placeholder is the first row or the highest
    // number is used up, the search below takes the lowest free number instead.
    if (!noneFirst && highest < 999999999L) {
        std::snprintf(candidate, sizeof candidate, "Q%09ld", highest + 1);
        if (!CourseCodeTaken(candidate)) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    // The bound leaves out 999999999, the placeholder's number.
    for (long m = 1; m < 999999999L; ++m) {
        std::snprintf(candidate, sizeof candidate, "Q%09ld", m);
        if (!CourseCodeTaken(candidate)) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    return -1;
}

int SortCourses(int key, int order) {
    if (!IsKnownSortKey(key)) return -1;
    return SortHeadBlocks(Rows(), SortableRows(), order, IsCont,
                          [&](int row) {
                              const CourseRec& c = Row(row);
                              return key == 0 ? TextSortKey(c.name, kSortNameBytes) : NumberSortKey(c.rowCount);
                          },
                          CompareSortKeys);
}

int MoveCourse(int a, int b) {
    const int count = SortableRows();
    // Both rows must be heads, since starting at a member row would tear a course apart. Limiting
    // b to the sortable rows keeps a placeholder at the end out of the move.
    if (a < 0 || a >= b || b >= count || IsCont(Row(a).code) || IsCont(Row(b).code)) return -1;
    MoveBlockBefore(Rows(), a, b, BlockEnd(Rows(), count, b, IsCont));
    return 0;
}

int SwapCourseWithNext(int n) {
    const int count = RowCount();
    if (n < 0 || n >= count - 2) return -1;
    const std::vector<int> heads = HeadRows();
    if (n + 1 >= int(heads.size())) return -1;
    const int a = heads[std::size_t(n)], b = heads[std::size_t(n + 1)];
    // The placeholder stays last.
    if (IsNone(Row(a).code) || IsNone(Row(b).code)) return -1;
    // The two blocks are adjacent, so moving the second before the first exchanges them. With
    // heads at 0 and 3 and the second block ending at 5, rows 3 and 4 go to the front.
    MoveBlockBefore(Rows(), a, b, BlockEnd(Rows(), count, b, IsCont));
    return 0;
}

void ClearCourseReferences(const char* courseCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, courseCode);  // the code may be read from a course that is about to change
    const int count = TableRows(d.g_students, d.g_studentCount);
    for (int i = 0; i < count; ++i) {
        StudentRec& s = d.g_students[std::size_t(i)];
        // The course code is compared and replaced on student head rows only; continuation rows
        // are passed over.
        if (!IsStudentHead(s.code) || !SameCodeField(s.courseCode, code)) continue;
        CopyCodeField(s.courseCode, NONE_CODE_COURSE);
        d.g_studentsDirty = 1;
    }
}
