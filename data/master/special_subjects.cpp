/*
 * Maintains a flat table in which a special subject is a run of rows: a head, its member rows and
 * the JS rows that travel with it. Where a run ends is read from the row codes, while the row
 * count stored in the owning row is kept in step by the calls that insert or delete member rows.
 * Lookups by teacher go through the members' lesson indexes into the lesson table. Sorting and
 * moving shift whole runs.
 */
#include "data/master/special_subjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/master/block_rows.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {

ZeroedVector<SpecialSubjectRec>& Rows() { return g_store.g_specialSubjects; }
SpecialSubjectRec& Row(int i) { return g_store.g_specialSubjects[std::size_t(i)]; }  // 0-based
int RowCount() { return TableRows(g_store.g_specialSubjects, g_store.g_specialSubjectCount); }

// Member rows ("JCONT") name a lesson; "JS" rows travel with the head before them.
bool IsMember(const char* code) { return IsContinuationRow(code, CONT_MARK_SPECIAL_SUBJECT); }
bool IsJsRow(const char* code) { return IsContinuationRow(code, SPECIAL_SUBJECT_JS_PREFIX); }
bool IsGenerated(const char* code) { return IsContinuationRow(code, GENERATED_SPECIAL_SUBJECT_PREFIX); }
// The rows that do not start a block of their own.
bool IsCont(const char* code) { return IsSpecialSubjectContRow(code); }

// For the calls that insert a member or delete rows; SetSpecialSubject, and AddSpecialSubject
// through it, set only the dirty flag.
void MarkStructureChanged() {
    g_store.g_specialSubjectsDirty = 1;
    g_flags.g_tableStructureChanged = 1;
}

// Member rows directly after row i (0-based), at most `limit`.
int MembersAfter(int i, int limit) {
    const int count = RowCount();
    // The limit is just an upper bound: with a limit of 5 and three member rows before the next
    // head the result is 3, with a limit of 2 it is 2.
    int n = 0;
    while (n < limit && i + 1 + n < count && IsMember(Row(i + 1 + n).code)) ++n;
    return n;
}

// How many rows of the lesson at row `lesson` (1-based; the head and its LCONT rows) have the
// teacher.
int LessonRowsOfTeacher(int lesson, int teacher) {
    const auto& d = g_store;
    const int count = TableRows(d.g_lessons, d.g_lessonCount);
    if (lesson < 1 || lesson > count) return 0;
    const int end = BlockEnd(d.g_lessons, count, lesson - 1, [](const char* c) { return IsLessonContRow(c); });
    int n = 0;
    for (int i = lesson - 1; i < end; ++i)
        if (d.g_lessons[std::size_t(i)].teacherIndex == teacher) ++n;
    return n;
}

// Walks the rows that `owns` picks and counts, in their member lessons, the rows with the teacher;
// the first member lesson that has any ends the look at that row's members. The 1-based row at
// which the count reaches n, 0 when it never does.
template <class Owns>
int FindNthOfTeacher(int n, int teacher, Owns owns) {
    const int count = RowCount();
    if (n < 1 || n > count) return -1;
    for (int i = 0; i < count; ++i) {
        if (!owns(Row(i).code)) continue;
        const int members = MembersAfter(i, Row(i).rowCount);
        for (int k = 1; k <= members; ++k) {
            const int found = LessonRowsOfTeacher(Row(i + k).lessonIndex, teacher);
            if (found == 0) continue;
            // Lesson rows are counted, not subjects: with n = 3, a first subject with two matching
            // rows leaves 1, and a second with one matching row brings it to 0 and is returned.
            n -= found;
            if (n <= 0) return i + 1;
            break;
        }
    }
    return 0;
}

// Needed before a sort because SpecialSubjectSortKey takes an unknown key for the preference.
bool IsKnownSortKey(int key) { return key >= 0 && key <= 6; }

SortKey SpecialSubjectSortKey(int key, const SpecialSubjectRec& s) {
    switch (key) {
    case 0: return TextSortKey(s.name, kSortNameBytes);
    case 1: return TextSortKey(s.abbreviation, int(sizeof s.abbreviation));
    case 2: return NumberSortKey(s.rowCount);
    case 3: return NumberSortKey(s.classCount);
    case 4: return NumberSortKey(s.blockLength);
    case 5: return NumberSortKey(s.hours);
    default: return NumberSortKey(s.preference);
    }
}

}  // namespace

int GetSpecialSubject(int i, SpecialSubjectRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    record = Row(i - 1);
    return 0;
}

int SetSpecialSubject(int i, const SpecialSubjectRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    Row(i - 1) = record;
    g_store.g_specialSubjectsDirty = 1;
    return 0;
}

// Adds this one row only. InsertSpecialSubjectRow raises the head's row count itself, so a head
// that is to be filled that way should arrive with a count of 0.
int AddSpecialSubject(const SpecialSubjectRec& record) {
    auto& d = g_store;
    const int count = RowCount();
    if (count >= TableRoom(d.g_specialSubjects, g_settings.g_specialSubjectCapacity)) return -1;
    d.g_specialSubjectCount = count + 1;
    return SetSpecialSubject(count + 1, record);
}

int FindSpecialSubjectByCode(const char* code, SpecialSubjectRec& record) {
    const int row = FindSpecialSubject(code);
    if (row < 0) return -1;
    record = Row(row - 1);
    return 0;
}

int DeleteSpecialSubject(int i) {
    auto& d = g_store;
    const int count = RowCount();
    if (i < 1 || i > count) return -1;
    d.g_specialSubjectCount = count;
    const int first = i - 1;
    int removed;
    if (IsMember(Row(first).code)) {
        // One member leaves its special subject (or "JS" row), which counts one member less.
        removed = 1;
        // Goes back to the nearest row that is not a member. With head, JCONT, JS, JCONT, deleting
        // the fourth row lowers the count of the JS row in third place and leaves the head's
        // alone.
        int owner = first - 1;
        while (owner >= 0 && IsMember(Row(owner).code)) --owner;
        if (owner >= 0) Row(owner).rowCount = std::max(0, Row(owner).rowCount - 1);
    } else {
        // The members that the row count announces, never the next special subject's rows.
        removed = 1 + MembersAfter(first, Row(first).rowCount);
    }
    EraseRows(d.g_specialSubjects, d.g_specialSubjectCount, first, removed);
    MarkStructureChanged();
    return removed;
}

int InsertSpecialSubjectRow(int h, int lessonRow) {
    auto& d = g_store;
    const int count = RowCount();
    if (h < 1 || h > count || lessonRow < 1 || lessonRow > TableRows(d.g_lessons, d.g_lessonCount)) return -1;
    if (count >= TableRoom(d.g_specialSubjects, g_settings.g_specialSubjectCapacity)) return -1;
    SpecialSubjectRec row{};
    // The code and text fields are padded with blanks, so the zero bytes of the initialisation
    // must not remain in them.
    std::memset(row.code, ' ', CODE_LEN);
    std::memcpy(row.code, CONT_MARK_SPECIAL_SUBJECT, std::strlen(CONT_MARK_SPECIAL_SUBJECT));
    std::memset(row.name, ' ', sizeof row.name);
    std::memset(row.abbreviation, ' ', sizeof row.abbreviation);
    row.lessonIndex = lessonRow;
    CopyCodeField(row.lessonCode, d.g_lessons[std::size_t(lessonRow - 1)].code);
    d.g_specialSubjectCount = count;
    // As a 0-based position, h is the place right after the 1-based row h, so the new member comes
    // before the existing ones and the head keeps its number.
    InsertRow(d.g_specialSubjects, d.g_specialSubjectCount, h, row);
    ++Row(h - 1).rowCount;
    MarkStructureChanged();
    return 0;
}

int DeleteSpecialSubjectRow(int h, int r) {
    auto& d = g_store;
    const int count = RowCount();
    // r only has to be a member row somewhere behind h; that it belongs to h is up to the caller,
    // since h's count is the one lowered. DeleteSpecialSubject looks up the owner itself.
    if (h < 1 || h >= r || r > count || !IsMember(Row(r - 1).code)) return -1;
    d.g_specialSubjectCount = count;
    EraseRows(d.g_specialSubjects, d.g_specialSubjectCount, r - 1, 1);
    Row(h - 1).rowCount = std::max(0, Row(h - 1).rowCount - 1);
    MarkStructureChanged();
    return 0;
}

int CountSpecialSubjectRows(int i) {
    const int count = RowCount();
    if (i < 1 || i > count) return -1;
    // With the table's count as the limit, the member rows present are counted, whatever the row
    // count of row i announces.
    return MembersAfter(i - 1, count);
}

int GetSpecialSubjectHeadIndex(int n) { return NthHeadNumber(Rows(), RowCount(), n, IsCont); }

int FindNthJsRow(int n) {
    const int count = RowCount();
    if (n < 1 || n > count) return -1;
    for (int i = 0; i < count; ++i)
        if (IsJsRow(Row(i).code) && --n == 0) return i + 1;
    return 0;
}

int FindNthSpecialSubjectOfTeacher(int n, int teacher) {
    return FindNthOfTeacher(n, teacher, [](const char* code) { return !IsCont(code) && !IsGenerated(code); });
}

int FindNthJsRowOfTeacher(int n, int teacher) { return FindNthOfTeacher(n, teacher, IsJsRow); }

int IsGroupSpecialSubject(int i) {
    if (i < 1 || i > RowCount()) return 0;
    return IsGenerated(Row(i - 1).code) ? 1 : 0;
}

int MoveSpecialSubject(int a, int b) {
    const int count = RowCount();
    // Both rows must be heads, so that no block is split at either end.
    if (a < 1 || a >= b || b > count || IsCont(Row(a - 1).code) || IsCont(Row(b - 1).code)) return -1;
    // With A, JCONT, B, JCONT, JS, C, moving row 3 in front of row 1 gives B, JCONT, JS, A, JCONT,
    // C.
    MoveBlockBefore(Rows(), a - 1, b - 1, BlockEnd(Rows(), count, b - 1, IsCont));
    return 0;
}

int SortSpecialSubjects(int key, int order) {
    if (!IsKnownSortKey(key)) return -1;
    return SortHeadBlocks(Rows(), RowCount(), order, IsCont,
                          [&](int row) { return SpecialSubjectSortKey(key, Row(row)); }, CompareSortKeys);
}

void DeletePiecesOfCode(const char* specialCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, specialCode);
    // The loop relies on SubtractLessonHours to take the matching row out: r then stays, because
    // the next row has moved into its place, and the count is read afresh on each pass. If rows 2
    // and 3 match, the old row 3 is tested as row 2.
    for (int r = 1; r <= TableRows(d.g_pieces, d.g_pieceCount);) {
        if (SameCodeField(d.g_pieces[std::size_t(r - 1)].lessonCode, code)) {
            SubtractLessonHours(r);
            d.g_piecesDirty = 1;
        } else {
            ++r;
        }
    }
}
