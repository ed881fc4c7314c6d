/*
 * Edits the meeting and subject-area tables in g_store, looks up meetings, duties and subject
 * areas by code, and sorts the two editable tables. A new record passes from New to Add to the
 * setter, which marks its table modified. Deleting a record leaves its code in teachers and
 * lessons; the Clear functions replace those references in a separate step. Propagation hands the
 * meeting functions to its generic applier, so the same code serves the whole year and the
 * periods.
 */
#include "data/master/meetings.h"

#include <cstring>
#include <utility>

#include "data/code_lookup.h"
#include "data/master/record_table.h"
#include "data/tables.h"

namespace {
int MeetingCount() { return TableRows(g_store.g_meetings, g_store.g_meetingCount); }
int SubjectAreaCount() { return TableRows(g_store.g_subjectAreas, g_store.g_subjectAreaCount); }

bool ValidMeeting(int i) { return i >= 1 && i <= MeetingCount(); }
bool ValidSubjectArea(int i) { return i >= 1 && i <= SubjectAreaCount(); }

// The key of a column sort of a code-only table; kUnknownSortKey for a key the table lacks.
int CompareCodeNames(int key, const CodeRec& a, const CodeRec& b) {
    switch (key) {
    case 0: return CompareDictNames(a.code, b.code, kSortNameBytes);
    case 1: return CompareDictAbbrevs(a.code, b.code, kSortAbbrevBytes);
    default: return kUnknownSortKey;
    }
}
}  // namespace

// memmove allows both pointers to name the same or overlapping bytes. Exactly CODE_LEN bytes are
// copied and no terminator is added, so the source must have that many readable.
void CopyCode(char* target, const char* source) { std::memmove(target, source, CODE_LEN); }

// ---------------------------------------------------------------------------------------------
// Meetings

int GetMeetingCode(int i, char* code) {
    // Out of range, the caller's buffer keeps its old content.
    if (!ValidMeeting(i)) return -1;
    CopyCode(code, g_store.g_meetings[std::size_t(i - 1)].code);
    return 0;
}

int SetMeetingCode(int i, const char* code) {
    if (!ValidMeeting(i)) return -1;
    CopyCode(g_store.g_meetings[std::size_t(i - 1)].code, code);
    g_store.g_meetingsDirty = 1;
    return 0;
}

int AddMeeting(const char* code) {
    auto& d = g_store;
    if (MeetingCount() >= TableRoom(d.g_meetings, g_settings.g_meetingCapacity)) return -1;
    // The count goes up before the code is stored because SetMeetingCode checks i against it. With
    // 4 meetings the count becomes 5 and the code lands at index 4; in the other order, 5 would be
    // refused and the code lost.
    d.g_meetingCount = MeetingCount() + 1;
    SetMeetingCode(d.g_meetingCount, code);
    ClearGridRow(GRID_MEETING, d.g_meetingCount);
    return 0;
}

int NewMeeting(const char* code, CodeRec& rec) {
    // rec receives the code before the table is checked for room, so it holds the code even when
    // the result is -1.
    CopyCode(rec.code, code);
    return AddMeeting(rec.code);
}

int DeleteMeeting(int i) {
    auto& d = g_store;
    if (!ValidMeeting(i)) return -1;
    int count = MeetingCount();
    EraseOwnedRecord(d.g_meetings, count, GRID_MEETING, i);
    d.g_meetingCount = count;
    d.g_meetingsDirty = 1;
    // The meeting's grid row is removed too and later rows change their numbers, so the slot
    // attributes need saving along with the meetings.
    d.g_slotAttributesDirty = 1;
    return 0;
}

int FindMeeting(const char* code) { return FindRowByCode(g_store.g_meetings, g_store.g_meetingCount, code); }

int MeetingExists(const char* code) { return FindMeeting(code) > 0 ? -1 : 0; }

int SwapMeetings(int a, int b) { return SwapOwnedRecords(g_store.g_meetings, MeetingCount(), GRID_MEETING, a, b); }

int SortMeetings(int key, int order) {
    const auto& meetings = g_store.g_meetings;
    // The sort works with 0-based indexes but grid rows are 1-based, hence the + 1 in the
    // comparison: indexes 0 and 1 read rows 1 and 2. This stays right during the sort because
    // SwapMeetings moves the grid rows with their records.
    auto held = [](int row) { return RowHasSlot(GRID_MEETING, row, [](int state) { return state != 0; }); };
    return ExchangeSort(MeetingCount(), order,
        [&](int i, int j) {
            if (key == 2) return CompareKeyInts(held(i + 1), held(j + 1));
            return CompareCodeNames(key, meetings[std::size_t(i)], meetings[std::size_t(j)]);
        },
        [](int i, int j) { SwapMeetings(i, j); });
}

int ClearMeetingFromTeachers(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    CopyCode(target, code);  // the code may be read from a teacher that is about to change
    const int count = TableRows(d.g_teachers, d.g_teacherCount);
    for (int t = 0; t < count; ++t) {
        for (auto& meeting : d.g_teachers[std::size_t(t)].meetings) {
            // The loop goes on after a match, so a teacher who holds the code twice loses both
            // entries.
            if (!SameCodeField(meeting, target)) continue;
            MakeNoneCode(CODE_KIND_MEETING, meeting);
            d.g_teachersDirty = 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// School duties

int FindDuty(const char* code) { return FindRowByCode(g_store.g_duties, g_store.g_dutyCount, code); }

int DutyExists(const char* code) { return FindDuty(code) > 0 ? -1 : 0; }

// ---------------------------------------------------------------------------------------------
// Subject areas

int SetSubjectArea(int i, const char* code) {
    if (!ValidSubjectArea(i)) return -1;
    CopyCode(g_store.g_subjectAreas[std::size_t(i - 1)].code, code);
    g_store.g_subjectAreasDirty = 1;
    return 0;
}

int AddSubjectArea(const char* code) {
    auto& d = g_store;
    if (SubjectAreaCount() >= TableRoom(d.g_subjectAreas, g_settings.g_subjectAreaCapacity)) return -1;
    d.g_subjectAreaCount = SubjectAreaCount() + 1;
    // As with meetings, the raised count is what lets the setter accept the new last row.
    return SetSubjectArea(d.g_subjectAreaCount, code);
}

int NewSubjectArea(const char* code, CodeRec& rec) {
    CopyCode(rec.code, code);
    return AddSubjectArea(rec.code);
}

int DeleteSubjectArea(int i) {
    auto& d = g_store;
    if (!ValidSubjectArea(i)) return -1;
    int count = SubjectAreaCount();
    EraseRows(d.g_subjectAreas, count, i - 1, 1);
    d.g_subjectAreaCount = count;
    d.g_subjectAreasDirty = 1;
    return 0;
}

int SubjectAreaExists(const char* code) {
    return FindRowByCode(g_store.g_subjectAreas, g_store.g_subjectAreaCount, code) > 0 ? -1 : 0;
}

int SwapSubjectAreas(int a, int b) {
    // The arguments are 0-based and the check is 1-based. With 4 subject areas, 3 is tested as 4
    // and passes, while 4 and -1 are tested as 5 and 0 and fail.
    if (!ValidSubjectArea(a + 1) || !ValidSubjectArea(b + 1)) return -1;
    std::swap(g_store.g_subjectAreas[std::size_t(a)], g_store.g_subjectAreas[std::size_t(b)]);
    return 0;
}

int SortSubjectAreas(int key, int order) {
    const auto& areas = g_store.g_subjectAreas;
    return ExchangeSort(SubjectAreaCount(), order,
        [&](int i, int j) { return CompareCodeNames(key, areas[std::size_t(i)], areas[std::size_t(j)]); },
        [](int i, int j) { SwapSubjectAreas(i, j); });
}

int ClearSubjectAreaReferences(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    // The code may point into a lesson or teacher record. Without this copy, overwriting that
    // record would change the value being searched for, and later matches would be missed.
    CopyCode(target, code);
    const int lessons = TableRows(d.g_lessons, d.g_lessonCount);
    for (int l = 0; l < lessons; ++l) {
        char* area = d.g_lessons[std::size_t(l)].subjectAreaCode;
        if (!SameCodeField(area, target)) continue;
        MakeNoneCode(CODE_KIND_SUBJECT_AREA, area);
        d.g_lessonsDirty = 1;
    }
    // Teachers are a second pass with their own flag, so a code found only in lessons leaves the
    // teacher table unmarked.
    const int teachers = TableRows(d.g_teachers, d.g_teacherCount);
    for (int t = 0; t < teachers; ++t) {
        char* area = d.g_teachers[std::size_t(t)].subjectArea;
        if (!SameCodeField(area, target)) continue;
        MakeNoneCode(CODE_KIND_SUBJECT_AREA, area);
        d.g_teachersDirty = 1;
    }
    return 0;
}
