/*
 * Maintains the teacher records together with the grid rows they own, and totals the teachers'
 * hours and usable slots. Swaps, moves and deletions pass GRID_TEACHER to shared helpers, and both
 * sorts exchange through SwapTeachers, so a record and its grid rows keep the same number. The two
 * load computations share one pair of counters: they clear them, add hours piece by piece, then
 * count slots, so the later call replaces the earlier result. Hours are matched by the teacher
 * index in the lesson rows, which must therefore be current before either computation runs.
 */
#include "data/master/teachers.h"

#include <algorithm>
#include <cstring>

#include "data/code_lookup.h"
#include "data/master/classes.h"
#include "data/master/lessons.h"
#include "data/master/meetings.h"
#include "data/master/record_table.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace {
int TeacherCount() { return TableRows(g_store.g_teachers, g_store.g_teacherCount); }
bool ValidTeacher(int i) { return i >= 1 && i <= TeacherCount(); }
// Does no range check of its own: i is 1-based and must already have passed ValidTeacher or come
// from a loop up to TeacherCount.
TeacherRec& Teacher(int i) { return g_store.g_teachers[std::size_t(i - 1)]; }

int LessonCount() { return TableRows(g_store.g_lessons, g_store.g_lessonCount); }

// Keys of the column sort; kUnknownSortKey for a key the table lacks.
int CompareTeachers(int key, int i, int j) {
    const TeacherRec& a = Teacher(i);
    const TeacherRec& b = Teacher(j);
    // The five meeting keys are taken as a range ahead of the switch: key 7 gives k = 2, the third
    // meeting.
    if (key >= TEACHER_SORT_MEETING1 && key < TEACHER_SORT_MEETING1 + 5) {
        const int k = key - TEACHER_SORT_MEETING1;
        return CompareDictNames(a.meetings[k], b.meetings[k], kSortAbbrevBytes);
    }
    switch (key) {
    case TEACHER_SORT_DISPLAY_ORDER: return CompareKeyInts(a.displayOrder, b.displayOrder);
    case TEACHER_SORT_NAME: return CompareDictNames(a.code, b.code, kSortNameBytes);
    case TEACHER_SORT_ABBREV: return CompareDictAbbrevs(a.code, b.code, kSortAbbrevBytes);
    case TEACHER_SORT_SUBJECT_AREA: return CompareDictNames(a.subjectArea, b.subjectArea, kSortAbbrevBytes);
    case TEACHER_SORT_HOMEROOM: return CompareDictNames(a.homeroomClass, b.homeroomClass, kSortAbbrevBytes);
    case TEACHER_SORT_CONSECUTIVE: return CompareKeyInts(a.consecutiveLimit, b.consecutiveLimit);
    case TEACHER_SORT_PER_DAY: return CompareKeyInts(a.periodsPerDay, b.periodsPerDay);
    case TEACHER_SORT_PER_WEEK: return CompareKeyInts(a.periodsPerWeek, b.periodsPerWeek);
    case TEACHER_SORT_PART_TIME:
        // Each flag is reduced to 0 or 1 first, so the other bits in flags do not influence the
        // order.
        return CompareKeyInts((a.flags & TEACHER_FLAG_PART_TIME) != 0, (b.flags & TEACHER_FLAG_PART_TIME) != 0);
    case TEACHER_SORT_SLOT_ATTRIBUTES: {
        // Reads the grid by row number, so the sort is right only while grid rows are exchanged
        // along with their records.
        auto attributed = [](int row) { return RowHoldsState(GRID_TEACHER, row, {CELL_FORBIDDEN, CELL_UNDESIRABLE}); };
        return CompareKeyInts(attributed(i), attributed(j));
    }
    default: return kUnknownSortKey;
    }
}

// The code field that a key of the sort by code field orders by.
const char* CodeField(const TeacherRec& rec, int key) {
    switch (key) {
    case 1: return rec.code;
    case 2: return rec.subjectArea;
    case 3: return rec.homeroomClass;
    // Keys 4 to 8 become meetings 0 to 4. Any other key would index outside the array, so callers
    // check the key range first.
    default: return rec.meetings[key - 4];
    }
}

// The number of a code in its table, 0 when the code is not set or not found.
int NumberOf(const char* code, char kind, int (*find)(const char*)) {
    if (IsUnsetOfKind(code, kind)) return 0;
    // The find functions report a missing code as -1; this turns it into 0, the same answer as for
    // an unset code.
    return std::max(find(code), 0);
}

// One of the two states of a teacher's slot: its own cell state, the duty's slot state in its
// place when the teacher has the duty, the school's when that leaves 0.
int TeacherSlotState(int own, int duty, int day, int period) {
    int state = own;
    // A state of its own below the limit is not replaced by the duty's. A duty number of 0 means
    // no duty and leaves the teacher's state as it is.
    if (state >= CELL_BLOCKING_LIMIT && duty > 0) state = GetDutySlotState(duty, day, period);
    // Comes after the duty step, so a duty state of 0 also falls back to the school's.
    if (state == 0) state = GetSchoolSlotState(day, period);
    return state;
}

// Usable slots of every teacher over days 1 to lastDay; with onlyEmptyCells a slot counts only
// when the teacher's cell holds no piece.
void CountTeacherSlots(int lastDay, bool onlyEmptyCells) {
    for (int t = 1; t <= TeacherCount(); ++t) {
        const int duty1 = GetTeacherDuty1(t);
        const int duty2 = GetTeacherDuty2(t);
        int usable = 0;
        for (int day = 1; day <= lastDay; ++day) {
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
                if (onlyEmptyCells && GetTeacherCellPiece(t, day, period) != 0) continue;
                const int own = GetFamilySlotState(GRID_TEACHER, t, day, period);
                // One of the two states at or above the limit is enough to count the slot. Without
                // a second duty, the second state comes from the teacher's and the school's
                // settings alone.
                if (TeacherSlotState(own, duty1, day, period) >= CELL_BLOCKING_LIMIT ||
                    TeacherSlotState(own, duty2, day, period) >= CELL_BLOCKING_LIMIT)
                    ++usable;
            }
        }
        Teacher(t).usableSlots = usable;
    }
}

void ClearTeacherLoads() {
    // The hours are built up with += later, so totals left from an earlier computation have to be
    // cleared first.
    for (int t = 1; t <= TeacherCount(); ++t) Teacher(t).usableSlots = Teacher(t).assignedHours = 0;
}
}  // namespace

int GetTeacher(int i, TeacherRec& rec) {
    if (!ValidTeacher(i)) return -1;
    rec = Teacher(i);
    return 0;
}

int SetTeacher(int i, const TeacherRec& rec) {
    if (!ValidTeacher(i)) return -1;
    Teacher(i) = rec;
    g_store.g_teachersDirty = 1;
    return 0;
}

int AddTeacher(const TeacherRec& rec) {
    auto& d = g_store;
    if (TeacherCount() >= TableRoom(d.g_teachers, g_settings.g_teacherCapacity)) return -1;
    // The count goes up before SetTeacher, which would otherwise refuse the new number as out of
    // range. SetTeacher also marks the table modified.
    d.g_teacherCount = TeacherCount() + 1;
    SetTeacher(d.g_teacherCount, rec);
    ClearGridRow(GRID_TEACHER, d.g_teacherCount);
    return 0;
}

int NewTeacher(const char* code, TeacherRec& rec) {
    const auto& s = g_settings;
    char newCode[CODE_LEN];
    std::memmove(newCode, code, CODE_LEN);  // the code may live in rec
    rec = TeacherRec{};
    // The duties are filled with blanks, whereas the subject area, the meetings and the homeroom
    // class get the none code of their kind.
    std::memset(rec.duties, ' ', sizeof rec.duties);
    std::memcpy(rec.code, newCode, CODE_LEN);
    MakeNoneCode(CODE_KIND_SUBJECT_AREA, rec.subjectArea);
    for (auto& meeting : rec.meetings) MakeNoneCode(CODE_KIND_MEETING, meeting);
    MakeNoneCode(CODE_KIND_CLASS, rec.homeroomClass);
    rec.periodsPerDay = s.g_teacherPeriodsPerDay;
    rec.consecutiveLimit = s.g_teacherConsecutiveLimit;
    rec.periodsPerWeek = s.g_teacherPeriodsPerWeek;
    // rec is already filled at this point, so the caller gets the prepared record even when the
    // table is full.
    return AddTeacher(rec);
}

int DeleteTeacher(int i) {
    auto& d = g_store;
    if (!ValidTeacher(i)) return -1;
    int count = TeacherCount();
    // The grid rows of later teachers shift with their records, which is why the slot attributes
    // are marked modified as well as the teachers.
    EraseOwnedRecord(d.g_teachers, count, GRID_TEACHER, i);
    d.g_teacherCount = count;
    d.g_teachersDirty = 1;
    d.g_slotAttributesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

int FindTeacher(const char* code) { return FindRowByCode(g_store.g_teachers, g_store.g_teacherCount, code); }

int TeacherExists(const char* code) { return FindTeacher(code) > 0 ? -1 : 0; }

int SwapTeachers(int a, int b) { return SwapOwnedRecords(g_store.g_teachers, TeacherCount(), GRID_TEACHER, a, b); }

int SortTeachers(int key, int order) {
    // ExchangeSort and SwapTeachers count from 0 and CompareTeachers from 1, hence the + 1 in the
    // comparison alone. With fewer than two teachers nothing is compared, so even an unknown key
    // returns 0.
    return ExchangeSort(TeacherCount(), order, [&](int i, int j) { return CompareTeachers(key, i + 1, j + 1); },
                        [](int i, int j) { SwapTeachers(i, j); });
}

int SortTeachersByCodeField(int key) {
    if (key < TEACHER_FIELD_FIRST_KEY || key > TEACHER_FIELD_LAST_KEY) return 0;
    // Orders by the raw code bytes, not by dictionary names. A none code has nine 9s, so sorting
    // by homeroom class puts teachers without one behind those with an ordinary class code.
    ExchangeSort(TeacherCount(), SORT_ASCENDING,
                 [&](int i, int j) {
                     return CompareKeyBytes(CodeField(Teacher(i + 1), key), CodeField(Teacher(j + 1), key), CODE_LEN);
                 },
                 [](int i, int j) { SwapTeachers(i, j); });
    RaiseDataChangeLevel(2);
    return 0;
}

int SortTeachersByField(int key) {
    if (key < TEACHER_FIELD_FIRST_KEY || key > TEACHER_FIELD_LAST_KEY) return -1;
    // The sort does not mark the teacher table itself, so the flags are set here afterwards.
    SortTeachersByCodeField(key);
    g_flags.g_tableStructureChanged = 1;
    RaiseDataChangeLevel(2);
    g_store.g_teachersDirty = 1;
    return 0;
}

int MoveTeacher(int a, int b) { return MoveOwnedRecord(g_store.g_teachers, TeacherCount(), GRID_TEACHER, a, b); }

int GetTeacherDuty1(int i) { return ValidTeacher(i) ? NumberOf(Teacher(i).duties[0], CODE_KIND_DUTY, FindDuty) : 0; }

int GetTeacherDuty2(int i) { return ValidTeacher(i) ? NumberOf(Teacher(i).duties[1], CODE_KIND_DUTY, FindDuty) : 0; }

int GetTeacherHomeroomClass(int i) {
    return ValidTeacher(i) ? NumberOf(Teacher(i).homeroomClass, CODE_KIND_CLASS, FindClass) : 0;
}

int GetTeacherMeeting(int i, int k) {
    if (!ValidTeacher(i) || k < 1 || k > 5) return 0;
    // k counts from 1 and the array from 0: meeting 1 is meetings[0].
    return NumberOf(Teacher(i).meetings[k - 1], CODE_KIND_MEETING, FindMeeting);
}

int DeleteLessonsOfTeacher(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    std::memmove(target, code, CODE_LEN);  // the code may be read from a record that is about to go
    // Both indexes count from 0 here, while DeleteLesson takes a 1-based row, hence head + 1
    // below.
    int head = 0;
    int row = 0;
    // LessonCount is evaluated on each pass because a deletion shortens the table while row stays
    // at the head's index.
    while (row < LessonCount()) {
        const LessonRec& rec = d.g_lessons[std::size_t(row)];
        if (!IsLessonContRow(rec.code)) head = row;
        if (std::memcmp(rec.teacherCode, target, CODE_LEN) != 0) {
            ++row;
            continue;
        }
        // The whole lesson goes, whichever of its rows names the teacher; the lesson that moves
        // up into the head's place is tested next.
        char lessonCode[CODE_LEN];
        std::memcpy(lessonCode, d.g_lessons[std::size_t(head)].code, CODE_LEN);
        DeleteLessonReferences(lessonCode);
        (void)DeleteLesson(head + 1);  // a head row of the table: always removed
        d.g_lessonsDirty = 1;
        row = head;
    }
    return 0;
}

int AddTeacherHoursOfLesson(int lesson, int week1Hours, int week2Hours, int t) {
    if (!ValidTeacher(t)) return -1;
    const int found = LessonHasRowWith(lesson, &LessonRec::teacherIndex, t);
    // Packs both weeks into one number: 3 hours in week 1 and 2 in week 2 add 3 + 256 x 2 = 515.
    // The parts stay separable while the week-1 total is below 256. A lesson that names the
    // teacher in several rows still adds its hours once per call.
    if (found == 1) Teacher(t).assignedHours += week1Hours + WEEK2_COUNT_FACTOR * week2Hours;
    return found;
}

int ComputeTeacherLoads() {
    const auto& d = g_store;
    ClearTeacherLoads();
    const int pieces = TableRows(d.g_pieces, d.g_pieceCount);
    for (int t = 1; t <= TeacherCount(); ++t) {
        for (int p = 0; p < pieces; ++p) {
            const PieceRec& piece = d.g_pieces[std::size_t(p)];
            // A piece is handled from its head row; its continuation rows are passed over.
            if (IsPieceContRow(piece)) continue;
            int block, week1, week2;
            GetPieceUnits(piece, block, week1, week2);
            AddPieceHoursOfLessons(piece, week1, week2, t, AddTeacherHoursOfLesson);
        }
    }
    // Takes the whole cycle and counts occupied slots too, since this is the total load and not
    // what is left.
    CountTeacherSlots(g_settings.g_cycleDays, false);
    return 0;
}

int ComputeTeacherRemainingLoads() {
    const auto& d = g_store;
    const auto& remaining = g_grid.g_pieceRemaining;
    ClearTeacherLoads();
    // The remaining units run parallel to the piece rows by index, so the loop stops at the
    // shorter of the two.
    const int pieces = std::min(TableRows(d.g_pieces, d.g_pieceCount), static_cast<int>(remaining.size()));
    for (int t = 1; t <= TeacherCount(); ++t) {
        for (int p = 0; p < pieces; ++p) {
            const PieceRec& piece = d.g_pieces[std::size_t(p)];
            if (IsPieceContRow(piece)) continue;
            // Element 0 holds the week-1 units still to place. Week 2 is passed as 0, so
            // assignedHours is a plain hour count here, without a packed part.
            AddPieceHoursOfLessons(piece, remaining[std::size_t(p)][0], 0, t, AddTeacherHoursOfLesson);
        }
    }
    // In two-week mode the slots are limited to the days of week 1, to match the week-1 units
    // added above.
    CountTeacherSlots(IsTwoWeekMode() ? g_settings.g_week1Days : g_settings.g_cycleDays, true);
    return 0;
}
