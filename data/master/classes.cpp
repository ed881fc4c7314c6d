/*
 * Keeps the class and grade tables together with the grid rows that belong to each record, so that
 * adding, deleting, moving and sorting never part a record from its row. Callers pass 1-based
 * numbers to most operations, but the swaps and the sort callbacks work 0-based, and the sorts add
 * 1 before comparing. Classes refer to grades by code, and other tables refer to classes by code,
 * so deleting a record and clearing the references to it are separate calls. The usable slots and
 * lesson hours of a class are derived values, which CountClassSlotsAndHours rebuilds from the
 * pieces and the slot states.
 */
#include "data/master/classes.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/master/elective_groups.h"
#include "data/master/record_table.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {
int ClassCount() { return TableRows(g_store.g_classes, g_store.g_classCount); }
int GradeCount() { return TableRows(g_store.g_grades, g_store.g_gradeCount); }
bool ValidClass(int i) { return i >= 1 && i <= ClassCount(); }
bool ValidGrade(int i) { return i >= 1 && i <= GradeCount(); }

// Does no range check: i must have passed ValidClass or come from a loop up to ClassCount().
// Class(1) is element 0, and Class(0) would turn -1 into a huge unsigned index.
ClassRec& Class(int i) { return g_store.g_classes[std::size_t(i - 1)]; }

// Keys of the list sorts; kUnknownSortKey for a key the table lacks.
int CompareClasses(int key, int i, int j) {
    const ClassRec& a = Class(i);
    const ClassRec& b = Class(j);
    switch (key) {
    case 0: return CompareDictNames(a.code, b.code, kSortNameBytes);
    case 1: return CompareDictAbbrevs(a.code, b.code, kSortAbbrevBytes);
    // Orders by the name of the grade that the code stands for, not by the code, and over the
    // shorter abbreviation length.
    case 2: return CompareDictNames(a.gradeCode, b.gradeCode, kSortAbbrevBytes);
    case 3: {
        // The class's own Ｈ．Ｒ. and × slots.
        auto blocked = [](int row) { return RowHoldsState(GRID_CLASS, row, {SLOT_HR, CELL_FORBIDDEN}); };
        return CompareKeyInts(blocked(i), blocked(j));
    }
    default: return kUnknownSortKey;
    }
}

int CompareGrades(int key, int i, int j) {
    const CodeRec& a = g_store.g_grades[std::size_t(i - 1)];
    const CodeRec& b = g_store.g_grades[std::size_t(j - 1)];
    switch (key) {
    case 0: return CompareDictNames(a.code, b.code, kSortNameBytes);
    case 1: return CompareDictAbbrevs(a.code, b.code, kSortAbbrevBytes);
    case 2: {
        // The answer is a plain yes or no, so two grades with different attributes, or different
        // numbers of them, compare as equal.
        auto attributed = [](int row) {
            return RowHoldsState(GRID_GRADE, row,
                {SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP), SlotCode(SLOT_HR, SLOT_LEVEL_GROUP),
                 SlotCode(SLOT_MORAL, SLOT_LEVEL_GROUP), SlotCode(SLOT_CLUB, SLOT_LEVEL_GROUP),
                 SlotCode(SLOT_ASSEMBLY, SLOT_LEVEL_GROUP), SlotCode(SLOT_INTEGRATED, SLOT_LEVEL_GROUP),
                 SlotCode(SLOT_ELECTIVE, SLOT_LEVEL_GROUP), SlotCode(SLOT_DISCRETIONARY, SLOT_LEVEL_GROUP)});
        };
        return CompareKeyInts(attributed(i), attributed(j));
    }
    default: return kUnknownSortKey;
    }
}

// Removes the class from every elective group's class list. Removing its last class deletes a
// group with its members, so the row tested next is the same row again.
void RemoveClassFromElectiveGroups(const char* code) {
    auto& d = g_store;
    int row = 0;
    while (row < TableRows(d.g_electiveGroups, d.g_electiveGroupCount)) {
        const ElectiveGroupRec& rec = d.g_electiveGroups[std::size_t(row)];
        // The row advances unless a removal reported 0. A removal that fails therefore cannot hold
        // the loop on one row, and a group that survives its removal is tested once more, no
        // longer has the class and is passed.
        if (!IsElectiveGroupContRow(rec.code) && ElectiveGroupHasClass(rec.code, code) &&
            RemoveClassFromElectiveGroup(row, code) == 0)
            continue;
        ++row;
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Classes

int GetClass(int i, ClassRec& rec) {
    if (!ValidClass(i)) return -1;
    CopyClassRec(rec, Class(i));
    return 0;
}

int SetClass(int i, const ClassRec& rec) {
    if (!ValidClass(i)) return -1;
    CopyClassRec(Class(i), rec);
    g_store.g_classesDirty = 1;
    return 0;
}

// The single list of fields that GetClass and SetClass carry: a field added to ClassRec but not
// here would be lost in both directions.
void CopyClassRec(ClassRec& target, const ClassRec& source) {
    target.usableSlots = source.usableSlots;
    target.lessonHours = source.lessonHours;
    std::memmove(target.code, source.code, CODE_LEN);
    std::memmove(target.gradeCode, source.gradeCode, CODE_LEN);
}

int AddClass(const ClassRec& rec) {
    auto& d = g_store;
    if (ClassCount() >= TableRoom(d.g_classes, g_settings.g_classCapacity)) return -1;
    // The count goes up before SetClass, which refuses numbers beyond it. With 12 classes the new
    // one is number 13, and storing it first would fail the range check and leave the record
    // unwritten.
    d.g_classCount = ClassCount() + 1;
    SetClass(d.g_classCount, rec);
    ClearGridRow(GRID_CLASS, d.g_classCount);
    return 0;
}

// The code must not point into rec, because rec is reset before the code is copied.
int NewClass(const char* code, ClassRec& rec) {
    rec = ClassRec{};
    std::memmove(rec.code, code, CODE_LEN);
    MakeNoneCode(CODE_KIND_GRADE, rec.gradeCode);
    return AddClass(rec);
}

int DeleteClass(int i) {
    auto& d = g_store;
    if (!ValidClass(i)) return -1;
    int count = ClassCount();
    EraseOwnedRecord(d.g_classes, count, GRID_CLASS, i);
    d.g_classCount = count;
    d.g_classesDirty = 1;
    d.g_slotAttributesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

int FindClass(const char* code) { return FindRowByCode(g_store.g_classes, g_store.g_classCount, code); }

int ClassExists(const char* code) { return FindClass(code) > 0 ? -1 : 0; }

int GetClassGrade(int i) {
    if (!ValidClass(i)) return 0;
    const char* grade = Class(i).gradeCode;
    if (IsUnsetOfKind(grade, CODE_KIND_GRADE)) return 0;
    // FindGrade gives -1 for an unknown code; raising it to 0 leaves callers one value for "no
    // grade", so a test for > 0 is enough.
    return std::max(FindGrade(grade), 0);
}

int SwapClasses(int a, int b) { return SwapOwnedRecords(g_store.g_classes, ClassCount(), GRID_CLASS, a, b); }

int SortClasses(int key, int order) {
    // ExchangeSort hands out 0-based positions: the comparison needs them 1-based, while
    // SwapClasses takes them as they are.
    return ExchangeSort(ClassCount(), order, [&](int i, int j) { return CompareClasses(key, i + 1, j + 1); },
                        [](int i, int j) { SwapClasses(i, j); });
}

int SortClassesByCode(int key) {
    if (key != 1 && key != 2) return 0;
    auto field = [key](int i) -> const char* { return key == 1 ? Class(i).code : Class(i).gradeCode; };
    ExchangeSort(ClassCount(), SORT_ASCENDING,
                 [&](int i, int j) { return CompareKeyBytes(field(i + 1), field(j + 1), CODE_LEN); },
                 [](int i, int j) { SwapClasses(i, j); });
    RaiseDataChangeLevel(2);
    return 0;
}

int ReorderClasses(int key) {
    // The key is tested here as well because SortClassesByCode returns 0 even for a key it
    // ignores, so its result could not tell whether anything was sorted.
    if (key != 1 && key != 2) return -1;
    SortClassesByCode(key);
    g_flags.g_tableStructureChanged = 1;
    g_store.g_classesDirty = 1;
    g_flags.g_eventsNeedReload = 1;
    return 0;
}

// With five classes, moving 2 in front of 5 gives the order 1, 3, 4, 2, 5: the moved class ends at
// position 4, since its own departure shifts the others up.
int MoveClass(int a, int b) { return MoveOwnedRecord(g_store.g_classes, ClassCount(), GRID_CLASS, a, b); }

int ClearClassReferences(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    std::memmove(target, code, CODE_LEN);  // the code may be read from a record that is about to go

    // Each row of the class goes with the rows that continue it; the row that moves up into its
    // place is tested next.
    int row = 1;
    // The row count is read again on every pass because removals shrink the table. When
    // SubtractLessonHours does not return 0 the row is stepped over, so the loop still ends.
    while (row <= TableRows(d.g_pieces, d.g_pieceCount)) {
        if (SameCodeField(d.g_pieces[std::size_t(row - 1)].classCode, target) && SubtractLessonHours(row) == 0) {
            d.g_piecesDirty = 1;
            continue;
        }
        ++row;
    }

    // Teachers and students keep their rows and only have a code replaced, so here one reading of
    // the count is enough.
    const int teachers = TableRows(d.g_teachers, d.g_teacherCount);
    for (int t = 0; t < teachers; ++t) {
        char* homeroom = d.g_teachers[std::size_t(t)].homeroomClass;
        if (!SameCodeField(homeroom, target)) continue;
        MakeNoneCode(CODE_KIND_CLASS, homeroom);
        d.g_teachersDirty = 1;
    }

    const int students = TableRows(d.g_students, d.g_studentCount);
    for (int s = 0; s < students; ++s) {
        char* classCode = d.g_students[std::size_t(s)].classCode;
        if (!SameCodeField(classCode, target)) continue;
        MakeNoneCode(CODE_KIND_CLASS, classCode);
        d.g_studentsDirty = 1;
    }

    RemoveClassFromElectiveGroups(target);
    return 0;
}

int CountClassSlotsAndHours() {
    auto& d = g_store;
    const auto& s = g_settings;
    const int classes = ClassCount();
    // The lesson hours are summed up below, so they must start from 0 or a second run would double
    // them.
    for (int c = 1; c <= classes; ++c) Class(c).usableSlots = Class(c).lessonHours = 0;

    // A continuation row adds the hours of its head to its own class.
    int block = 0, week1 = 0, week2 = 0;
    const int pieces = TableRows(d.g_pieces, d.g_pieceCount);
    for (int r = 0; r < pieces; ++r) {
        const PieceRec& piece = d.g_pieces[std::size_t(r)];
        // The units live outside the loop so that a continuation row finds those of the head above
        // it. If a head of class 2 has 3 hours in week 1 and the next row continues it for class
        // 5, both classes gain 3.
        if (!IsPieceContRow(piece)) GetPieceUnits(piece, block, week1, week2);
        // Tested only after the units are read: a head without a valid class must still supply
        // them to its continuation rows.
        if (!ValidClass(piece.classIndex)) continue;
        int& hours = Class(piece.classIndex).lessonHours;
        hours += week1;
        if (IsTwoWeekMode()) hours += WEEK2_COUNT_FACTOR * week2;
    }

    for (int c = 1; c <= classes; ++c) {
        const int grade = GetClassGrade(c);
        int usable = 0;
        for (int day = 1; day <= s.g_cycleDays; ++day) {
            for (int period = 1; period <= s.g_periodsPerDay; ++period) {
                int state = GetFamilySlotState(GRID_CLASS, c, day, period);
                // The class level is asked first. A state below CELL_BLOCKING_LIMIT there keeps
                // the grade from being asked; otherwise the grade's state replaces the class's, if
                // the class has a grade. The school's state is consulted only when the result is
                // exactly 0, so any other value from class or grade overrides it.
                if (state >= CELL_BLOCKING_LIMIT && grade > 0) state = GetGradeSlotState(grade, day, period);
                if (state == 0) state = GetSchoolSlotState(day, period);
                // A slot adds the weight of its day rather than a fixed 1.
                if (state >= CELL_BLOCKING_LIMIT) usable += UsableSlotWeight(day);
            }
        }
        Class(c).usableSlots = usable;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Grades

int GetGrade(int i, char* code) {
    if (!ValidGrade(i)) return -1;
    std::memmove(code, g_store.g_grades[std::size_t(i - 1)].code, CODE_LEN);
    return 0;
}

int SetGrade(int i, const char* code) {
    if (!ValidGrade(i)) return -1;
    std::memmove(g_store.g_grades[std::size_t(i - 1)].code, code, CODE_LEN);
    g_store.g_gradesDirty = 1;
    return 0;
}

int AddGrade(const char* code) {
    auto& d = g_store;
    if (GradeCount() >= TableRoom(d.g_grades, g_settings.g_gradeCapacity)) return -1;
    // As in AddClass, the count must rise first, or SetGrade would reject the new number.
    d.g_gradeCount = GradeCount() + 1;
    SetGrade(d.g_gradeCount, code);
    ClearGridRow(GRID_GRADE, d.g_gradeCount);
    return 0;
}

int NewGrade(const char* code, CodeRec& rec) {
    std::memmove(rec.code, code, CODE_LEN);
    return AddGrade(rec.code);
}

// Classes keep the code of the removed grade until ClearGradeReferences is called with it; until
// then GetClassGrade returns 0 for them, unless another grade has the same code.
int DeleteGrade(int i) {
    auto& d = g_store;
    if (!ValidGrade(i)) return -1;
    int count = GradeCount();
    EraseOwnedRecord(d.g_grades, count, GRID_GRADE, i);
    d.g_gradeCount = count;
    d.g_gradesDirty = 1;
    d.g_slotAttributesDirty = 1;
    return 0;
}

int FindGrade(const char* code) { return FindRowByCode(g_store.g_grades, g_store.g_gradeCount, code); }

int GradeExists(const char* code) { return FindGrade(code) > 0 ? -1 : 0; }

int SwapGrades(int a, int b) { return SwapOwnedRecords(g_store.g_grades, GradeCount(), GRID_GRADE, a, b); }

int SortGrades(int key, int order) {
    return ExchangeSort(GradeCount(), order, [&](int i, int j) { return CompareGrades(key, i + 1, j + 1); },
                        [](int i, int j) { SwapGrades(i, j); });
}

int ClearGradeReferences(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    // The code may point into a class record that the loop overwrites. If it were the grade field
    // of class 3, classes from 4 on would be compared with the "none" code and keep the old grade.
    std::memmove(target, code, CODE_LEN);
    const int classes = ClassCount();
    for (int c = 1; c <= classes; ++c) {
        char* grade = Class(c).gradeCode;
        if (!SameCodeField(grade, target)) continue;
        MakeNoneCode(CODE_KIND_GRADE, grade);
        d.g_classesDirty = 1;
    }
    return 0;
}
