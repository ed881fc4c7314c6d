/*
 * Keeps the student table as one flat run of rows in which each head is followed by its choice
 * rows, so a student is a block and not a single record. Adding and removing choices adjusts the
 * head's row count and unit total along with the rows. The elective checks walk the group table
 * and match its members against a student's choice rows. Sorting and moving work on whole blocks,
 * so choices stay behind their head. Callers must mind the index base: editing functions take
 * 1-based rows, while the checks and MoveStudentBlock take 0-based ones.
 */
#include "data/master/students.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/code_lookup.h"
#include "data/master/block_rows.h"
#include "data/master/code_dict.h"
#include "data/master/elective_groups.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

ZeroedVector<StudentRec>& Rows() { return g_store.g_students; }
StudentRec& Row(int i) { return g_store.g_students[std::size_t(i)]; }  // 0-based
int RowCount() { return TableRows(g_store.g_students, g_store.g_studentCount); }
int Room() { return TableRoom(g_store.g_students, g_settings.g_studentCapacity); }

// The predicate handed to the block helpers; it decides where one student ends and the next
// begins.
bool IsCont(const char* code) { return !IsStudentHead(code); }

// 0-based end of the student whose head is at row s: its choice rows up to the next head.
int EndOfStudent(int s) { return BlockEnd(Rows(), RowCount(), s, IsCont); }

// The choice rows of the student at head row s (0-based): as many as its row count announces,
// never beyond its block.
int ChoiceRows(int s) { return std::clamp(Row(s).rowCount, 0, EndOfStudent(s) - s - 1); }

// The range is tested first, so a row outside the table is never read.
bool IsHeadRow(int s) { return s >= 0 && s < RowCount() && IsStudentHead(Row(s).code); }

// An unknown lesson row counts as 0 hours, so the unit total of a head stays unchanged for it.
int LessonHours(int lessonRow) {
    const auto& d = g_store;
    if (lessonRow < 1 || lessonRow > TableRows(d.g_lessons, d.g_lessonCount)) return 0;
    return d.g_lessons[std::size_t(lessonRow - 1)].hours;
}

// The 0-based rows of the heads.
std::vector<int> HeadRows() { return HeadIndexes(Rows(), RowCount(), IsCont); }

// Calls visit(member) for every member row of the elective groups, and startGroup() at each head.
template <class StartGroup, class Visit>
bool WalkElectiveMembers(StartGroup startGroup, Visit visit) {
    // A visit that returns false ends the walk at once, and that false becomes the result; the
    // checks use it to stop at the first collision.
    const auto& d = g_store;
    const int count = TableRows(d.g_electiveGroups, d.g_electiveGroupCount);
    for (int i = 0; i < count; ++i) {
        const ElectiveGroupRec& g = d.g_electiveGroups[std::size_t(i)];
        if (IsElectiveGroupHead(g.code)) startGroup();
        else if (!visit(g)) return false;
    }
    return true;
}

bool IsKnownSortKey(int key) { return key >= 0 && key <= 6; }

SortKey StudentSortKey(int key, const StudentRec& s) {
    std::array<char, 2 * CODE_LEN> name{};
    switch (key) {
    case 0:
        LookupCodeName(s.code, name);
        return TextSortKey(name.data(), kSortNameBytes);
    case 1:
        LookupCodeAbbrev(s.code, name);
        return TextSortKey(name.data(), kSortAbbrevBytes);
    case 2: return NumberSortKey(s.sex);
    case 3:
        LookupCodeName(s.classCode, name);
        return TextSortKey(name.data(), kSortNameBytes);
    case 4: {
        // A course that is not in the table compares as an empty name.
        char course[sizeof(CourseRec::name)] = {};
        const auto& d = g_store;
        const int row = FindRowByCode(d.g_courses, d.g_courseCount, s.courseCode);
        if (row > 0) std::memcpy(course, d.g_courses[std::size_t(row - 1)].name, sizeof course);
        return TextSortKey(course, int(sizeof course));
    }
    case 5: return NumberSortKey(s.rowCount);
    // Stands for key 6 alone, because SortStudents turns away unknown keys before any sort key is
    // built.
    default: return NumberSortKey(s.unitTotal);
    }
}

}  // namespace

int GetStudent(int i, StudentRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    record = Row(i - 1);
    return 0;
}

int SetStudentRow(int i, const StudentRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    Row(i - 1) = record;
    g_store.g_studentsDirty = 1;
    return 0;
}

int SetStudent(int i, const StudentRec& record) {
    if (i < 1 || i > RowCount()) return -1;
    CopyStudentRec(Row(i - 1), record);
    g_store.g_studentsDirty = 1;
    return 0;
}

// The row count and unit total are left out: they describe the choice rows behind the target, and
// only adding or removing a choice may change them.
void CopyStudentRec(StudentRec& target, const StudentRec& source) {
    CopyCodeField(target.code, source.code);
    target.sex = source.sex;
    CopyCodeField(target.classCode, source.classCode);
    CopyCodeField(target.courseCode, source.courseCode);
    CopyCodeField(target.lessonCode, source.lessonCode);
}

int AddStudent(const StudentRec& record) {
    auto& d = g_store;
    const int count = RowCount();
    if (count >= Room()) return -1;
    // Starting from an empty row keeps counts in the caller's record out of the table, since the
    // new head has no choice rows yet.
    StudentRec row{};
    CopyStudentRec(row, record);
    // The count must rise before the store, because SetStudentRow refuses rows beyond it: with 10
    // rows it becomes 11, and only then is row 11 in range.
    d.g_studentCount = count + 1;
    return SetStudentRow(count + 1, row);
}

int NewStudent(const char* code, StudentRec& record) {
    record = StudentRec{};
    CopyCodeField(record.code, code);
    record.sex = g_settings.g_defaultSex;
    CopyCodeField(record.classCode, NONE_CODE_CLASS);
    CopyCodeField(record.courseCode, NONE_CODE_COURSE);
    std::memset(record.lessonCode, ' ', CODE_LEN);
    return AddStudent(record);
}

int DeleteStudent(int n) {
    auto& d = g_store;
    const int count = RowCount();
    const int head = NthHeadIndex(Rows(), count, n, IsCont);
    if (head < 0) return 0;
    d.g_studentCount = count;
    // The length covers the head and its choices: a head at index 4 with the next head at index 7
    // loses 3 rows.
    EraseRows(d.g_students, d.g_studentCount, head, EndOfStudent(head) - head);
    d.g_studentsDirty = 1;
    d.g_slotAttributesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

int StudentExists(const char* code) {
    const int count = RowCount();
    for (int i = 0; i < count; ++i)
        if (IsStudentHead(Row(i).code) && SameCodeField(Row(i).code, code)) return -1;
    return 0;
}

int GetStudentHeadRow(int n) { return NthHeadIndex(Rows(), RowCount(), n, IsCont); }

int GetStudentHeadIndex(int n) { return NthHeadNumber(Rows(), RowCount(), n, IsCont); }

int AddStudentChoice(int h, int lessonRow) {
    auto& d = g_store;
    const int count = RowCount();
    if (!IsHeadRow(h - 1) || lessonRow < 1 || lessonRow > TableRows(d.g_lessons, d.g_lessonCount)) return -1;
    if (count >= Room()) return -1;
    const char* lessonCode = d.g_lessons[std::size_t(lessonRow - 1)].code;
    // A lesson may be chosen once per student, so the existing choices are compared before
    // anything is changed.
    const int choices = ChoiceRows(h - 1);
    for (int k = 1; k <= choices; ++k)
        if (SameCodeField(Row(h - 1 + k).lessonCode, lessonCode)) return -2;
    StudentRec row{};
    std::memset(row.code, ' ', CODE_LEN);
    // The mark puts CONT after the first byte, which is what IsStudentHead looks for; without it
    // the row would count as a new student.
    std::memcpy(row.code, CONT_MARK_STUDENT, std::strlen(CONT_MARK_STUDENT));
    std::memset(row.classCode, ' ', CODE_LEN);
    std::memset(row.courseCode, ' ', CODE_LEN);
    CopyCodeField(row.lessonCode, lessonCode);
    d.g_studentCount = count;
    // As a 0-based index, h is the row just behind the head at h - 1. The new lesson becomes
    // choice 1 and the earlier choices move up by one.
    InsertRow(d.g_students, d.g_studentCount, h, row);
    StudentRec& head = Row(h - 1);
    ++head.rowCount;
    head.unitTotal += LessonHours(lessonRow);
    g_flags.g_tableStructureChanged = 1;
    d.g_studentsDirty = 1;
    return 0;
}

int RemoveStudentChoice(int h, int r, int lessonRow) {
    auto& d = g_store;
    const int count = RowCount();
    // The caller must pass the head that owns row r and the lesson that row holds: the hours are
    // taken from lessonRow, not looked up from the row's code.
    if (h < 1 || h >= r || r > count || IsStudentHead(Row(r - 1).code)) return -1;
    d.g_studentCount = count;
    EraseRows(d.g_students, d.g_studentCount, r - 1, 1);
    // Since h is below r, erasing row r leaves the head at its place.
    StudentRec& head = Row(h - 1);
    head.rowCount = std::max(0, head.rowCount - 1);
    head.unitTotal -= LessonHours(lessonRow);
    g_flags.g_tableStructureChanged = 1;
    d.g_studentsDirty = 1;
    return 0;
}

int CheckStudentElectives(int s) {
    if (!IsHeadRow(s)) return 1;
    const int choices = ChoiceRows(s);
    std::uint32_t taken = 0;  // period bits of the group used by the choices matched so far
    const bool fits = WalkElectiveMembers([&] { taken = 0; },
        [&](const ElectiveGroupRec& member) {
            for (int k = 1; k <= choices; ++k) {
                if (!SameCodeField(Row(s + k).lessonCode, member.lessonCode)) continue;
                const auto bits = static_cast<std::uint32_t>(member.periodBits);
                // Members with bits 3 and 6 share bit 2, so the second finds taken = 3 and 6 & 3 =
                // 2, a collision; bits 1 and 6 would fit together.
                if (bits & taken) return false;
                taken |= bits;
                // One match per member is enough; going on would make a repeated choice collide
                // with itself.
                break;
            }
            return true;
        });
    return fits ? 1 : 0;
}

int CheckStudentElectiveChoice(int s, int k) {
    if (!IsHeadRow(s)) return 1;
    const int choices = ChoiceRows(s);
    // All matched period bits of the group, those of choice k and those of the other choices.
    std::uint32_t all = 0, chosen = 0, others = 0;
    const bool fits = WalkElectiveMembers([&] { all = chosen = others = 0; },
        [&](const ElectiveGroupRec& member) {
            for (int j = 1; j <= choices; ++j) {
                if (!SameCodeField(Row(s + j).lessonCode, member.lessonCode)) continue;
                const auto bits = static_cast<std::uint32_t>(member.periodBits);
                if (j == k) chosen = bits;
                else others |= bits;
                // Only a clash that involves choice k counts. With k holding bits 3 and another
                // choice bits 1, chosen & others is 1 and the test fails, whichever comes first;
                // two other choices that clash with each other leave it at 0. A k that names no
                // choice keeps chosen at 0, so the result is 1.
                if ((bits & all) && (chosen & others)) return false;
                all |= bits;
            }
            return true;
        });
    return fits ? 1 : 0;
}

int SortStudents(int key, int order) {
    if (!IsKnownSortKey(key)) return 0;
    return SortHeadBlocks(Rows(), RowCount(), order, IsCont, [&](int row) { return StudentSortKey(key, Row(row)); },
                          CompareSortKeys);
}

int MoveStudentBlock(int a, int b) {
    const int count = RowCount();
    // Both rows must be heads; otherwise a block could be torn apart or land among another
    // student's choices.
    if (a < 0 || a >= b || b >= count || IsCont(Row(a).code) || IsCont(Row(b).code)) return -1;
    MoveBlockBefore(Rows(), a, b, EndOfStudent(b));
    return 0;
}

int MoveStudent(int a, int b) {
    const std::vector<int> heads = HeadRows();
    const int students = int(heads.size());
    if (a < 1 || a > students || b < 1 || b > students + 1) return -1;
    // In both cases the student already stands where it is asked to go.
    if (b == a || b == a + 1) return 0;
    const int first = heads[std::size_t(a - 1)];
    const int end = EndOfStudent(first);
    // An ordinal one past the last student means the end of the table.
    const int target = b <= students ? heads[std::size_t(b - 1)] : RowCount();
    // Moving down needs a rotation instead: with heads at 0, 3 and 5, a = 1 and b = 3, rows 3 and
    // 4 come to the front and rows 0 to 2 follow them.
    if (target < first) MoveBlockBefore(Rows(), target, first, end);
    else std::rotate(Rows().begin() + first, Rows().begin() + end, Rows().begin() + target);
    return 0;
}

int SwapStudentWithNext(int n) {
    const int count = RowCount();
    if (n < 0 || n >= count - 1) return -1;
    const std::vector<int> heads = HeadRows();
    if (n + 1 >= int(heads.size())) return -1;
    const int b = heads[std::size_t(n + 1)];
    // The two blocks are neighbours, so putting the later one in front of the earlier one
    // exchanges them, whatever their lengths.
    MoveBlockBefore(Rows(), heads[std::size_t(n)], b, EndOfStudent(b));
    return 0;
}
