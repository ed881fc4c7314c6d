#pragma once
// Steps that the operations on classes, grades, meetings, teachers, rooms and the code-only tables
// share: moving a record, the dictionary keys of the list sorts, the slot tests of their "has slot
// attributes" keys and the counts of usable slots and hours.
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "data/master/block_rows.h"
#include "data/master/code_dict.h"
#include "data/master/event_targets.h"
#include "data/master_table.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"

// Records of the tables whose records own grid rows (classes, grades, meetings, teachers, rooms):
// each step takes the record's rows of its grid family along, and for classes and grades the
// events' targets (event_targets.h). Records are 1-based unless said.

// Removes record i of count records (the caller has checked i): the later records and their rows
// move up by one, the freed record and the last row are cleared.
template <class Rec>
void EraseOwnedRecord(ZeroedVector<Rec>& table, int& count, GridFamily family, int i) {
    RemoveGridRow(family, i, count);
    EraseEventTarget(family, i, count);
    EraseRows(table, count, i - 1, 1);
}

// Exchanges records a and b (0-based) of count records with their rows; -1 out of range.
template <class Rec>
int SwapOwnedRecords(ZeroedVector<Rec>& table, int count, GridFamily family, int a, int b) {
    if (a < 0 || a >= count || b < 0 || b >= count) return -1;
    std::swap(table[std::size_t(a)], table[std::size_t(b)]);
    SwapGridRows(family, a + 1, b + 1);
    SwapEventTargets(family, a + 1, b + 1);
    return 0;
}

// Takes record a out and puts it in front of the record that stood at position b (b up to the
// count + 1: to the end), with its rows; b = a or a + 1 changes nothing. 0, -1 out of range.
template <class Rec>
[[nodiscard]] int MoveOwnedRecord(ZeroedVector<Rec>& table, int count, GridFamily family, int a, int b) {
    if (a < 1 || a > count || b < 1 || b > count + 1) return -1;
    if (b == a || b == a + 1) return 0;
    auto at = [&](int n) { return table.begin() + (n - 1); };
    if (a < b) std::rotate(at(a), at(a + 1), at(b));
    else std::rotate(at(b), at(a), at(a + 1));
    MoveGridRow(family, a, b);
    MoveEventTarget(family, a, b, count);
    return 0;
}

// True for a code of the kind that stands for "not set": the kind letter and four 9s.
inline bool IsUnsetOfKind(const char* code, char kind) { return code[0] == kind && IsUnsetCode(code); }

// Dictionary keys of the list sorts: the first n bytes of a code's name or abbreviation (blanks
// for a code without entry), compared as unsigned bytes.
inline int CompareDictNames(const char* codeA, const char* codeB, int n) {
    std::array<char, 20> b;  // a code of kind L gets its 20-byte subject name
    std::array<char, 20> a;
    LookupCodeName(codeA, a);
    LookupCodeName(codeB, b);
    return CompareKeyBytes(a.data(), b.data(), n);
}
inline int CompareDictAbbrevs(const char* codeA, const char* codeB, int n) {
    std::array<char, 6> b;
    std::array<char, 6> a;
    LookupCodeAbbrev(codeA, a);
    LookupCodeAbbrev(codeB, b);
    return CompareKeyBytes(a.data(), b.data(), n);
}

// 1 when a slot of days 1 to g_cycleDays and periods 1 to g_periodsPerDay of the row has a state
// for which holds(state) is true, else 0.
template <class Holds>
int RowHasSlot(GridFamily family, int row, Holds holds) {
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
            if (holds(GetFamilySlotState(family, row, day, period))) return 1;
    return 0;
}
inline int RowHoldsState(GridFamily family, int row, std::initializer_list<int> states) {
    return RowHasSlot(family, row,
                      [&](int state) { return std::find(states.begin(), states.end(), state) != states.end(); });
}

// True in the modes whose cycle has a second week with its own counts.
inline bool IsTwoWeekMode() {
    const int mode = g_settings.g_timetableMode;
    return mode == TT_MODE_FIXED || mode == TT_MODE_VARIABLE;
}

// The weight of a usable slot of a day in the counters that hold week 1 plus 256 times week 2.
inline int UsableSlotWeight(int day) {
    return IsTwoWeekMode() && day > g_settings.g_week1Days ? WEEK2_COUNT_FACTOR : 1;
}

// Whether a row of the lesson at head row `lesson` (the head and the LCONT rows after it) holds
// value in field: 1 yes, 0 no, -1 when the lesson index names no row.
inline int LessonHasRowWith(int lesson, int LessonRec::*field, int value) {
    const auto& lessons = g_store.g_lessons;
    const int count = TableRows(lessons, g_store.g_lessonCount);
    if (lesson < 1 || lesson > count) return -1;
    const int end = BlockEnd(lessons, count, lesson - 1, IsLessonContRow);
    for (int row = lesson - 1; row < end; ++row)
        if (lessons[std::size_t(row)].*field == value) return 1;
    return 0;
}

// Hours of one piece head for teacher or room x through add(lesson, week1, week2, x), which
// returns 1 when a row of the lesson has x and -1 for a lesson it cannot read: a lesson piece adds
// its lesson; a special-subject piece tries its member lessons in order until one has x, so that it
// counts once for a teacher or room found in several of them.
template <class Add>
void AddPieceHoursOfLessons(const PieceRec& piece, int week1, int week2, int x, Add add) {
    const auto& d = g_store;
    if (!IsSpecialSubjectPiece(piece)) {
        if (piece.lessonIndex >= 1 && piece.lessonIndex <= TableRows(d.g_lessons, d.g_lessonCount))
            add(piece.lessonIndex, week1, week2, x);
        return;
    }
    const int head = piece.lessonIndex;
    const int rows = TableRows(d.g_specialSubjects, d.g_specialSubjectCount);
    if (head < 1 || head > rows) return;
    const int members = std::min(d.g_specialSubjects[std::size_t(head - 1)].rowCount, rows - head);
    for (int k = 1; k <= members; ++k) {
        const int result = add(d.g_specialSubjects[std::size_t(head - 1 + k)].lessonIndex, week1, week2, x);
        if (result == 1 || result == -1) return;
    }
}

// Raises g_dataChangeLevel to at least level.
inline void RaiseDataChangeLevel(int level) { g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, level); }
