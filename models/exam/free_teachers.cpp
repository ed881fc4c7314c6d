/*
 * Finds who can supervise one timetable cell by testing each teacher's own piece and meetings,
 * sorts those left by a chosen key, and records the choice in the teacher table. The list holds
 * 0-based teacher indexes, while the free test and the title take 1-based teacher numbers.
 * Building a list also overwrites work area 0. Both ways of changing a count hold a UserEdit and
 * set g_teachersDirty.
 */
#include "models/exam/free_teachers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/code_lookup.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/basic/user_edit.h"

namespace {

constexpr int kMaxStoredCount = 999;  // the teacher file keeps three digits

// Capped by the array size, so an index below this count can be used on g_teachers without a
// further check.
int TeacherCount() { return std::min(g_store.g_teacherCount, int(g_store.g_teachers.size())); }

const TeacherRec& Teacher(int i) { return g_store.g_teachers[std::size_t(i)]; }

// Equal values must give false for every key, because upper_bound needs a strict order. Codes are
// compared as CODE_LEN raw bytes.
bool KeyLess(int a, int b, int key) {
    const TeacherRec &x = Teacher(a), &y = Teacher(b);
    switch (key) {
    case FREE_SORT_AREA: return std::memcmp(x.subjectArea, y.subjectArea, CODE_LEN) < 0;
    case FREE_SORT_CLASS: return std::memcmp(x.homeroomClass, y.homeroomClass, CODE_LEN) < 0;
    case FREE_SORT_COUNT: return x.selfStudyCount < y.selfStudyCount;
    default: return std::memcmp(x.code, y.code, CODE_LEN) < 0;
    }
}

}  // namespace

bool IsTeacherFree(int teacher, int day, int period) {
    if (teacher < 1 || teacher > TeacherCount()) return false;
    if (GetTeacherCellPiece(teacher, day, period) != 0) return false;
    const auto& d = g_store;
    for (const auto& code : Teacher(teacher - 1).meetings) {
        // A code that finds no row above 0 is skipped and does not keep the teacher busy.
        const int m = FindRowByCode(d.g_meetings, d.g_meetingCount, code);
        if (m > 0 && GetMeetingSlotState(m, day, period) == MEETING_HELD) return false;
    }
    return true;
}

std::vector<int> BuildFreeTeacherList(int day, int period, int key) {
    std::vector<int> list;
    for (int t = 0; t < TeacherCount(); ++t) {
        if (!IsTeacherFree(t + 1, day, period)) continue;
        // After the entries with an equal key.
        auto at = std::upper_bound(list.begin(), list.end(), t, [&](int a, int b) { return KeyLess(a, b, key); });
        // Each insertion keeps the list sorted for the next search: counts 2, 0, 2 of teachers 0,
        // 1, 2 give the list 1, 0, 2.
        list.insert(at, t);
    }
    auto& work = g_store.g_workAreas[0];
    // Cleared first, so nothing of a longer earlier list stays behind the new entries.
    std::fill(work.begin(), work.end(), 0);
    for (std::size_t i = 0; i < list.size() && i < work.size(); ++i) work[i] = list[i];
    return list;
}

std::string FreeTeacherKeyText(int teacher, int key) {
    if (teacher < 0 || teacher >= TeacherCount()) return {};
    const TeacherRec& t = Teacher(teacher);
    switch (key) {
    case FREE_SORT_AREA: return std::string(t.subjectArea, CODE_LEN);
    case FREE_SORT_CLASS: return std::string(t.homeroomClass, CODE_LEN);
    case FREE_SORT_COUNT: return std::to_string(t.selfStudyCount);
    default: return std::string(t.code, CODE_LEN);
    }
}

int ConfirmFreeTeacher(const std::vector<int>& list, int row) {
    // The list comes from the caller, so its entry is checked against the present teacher table as
    // well as the row against the list.
    if (row < 0 || row >= int(list.size()) || list[std::size_t(row)] < 0 || list[std::size_t(row)] >= TeacherCount())
        return 0;
    if (ShowMessage("確定してよろしいですか。", kSupervisorSearchCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) !=
        IDYES)
        return 0;
    UserEdit edit;
    TeacherRec& t = g_store.g_teachers[std::size_t(list[std::size_t(row)])];
    // At 999 the count stays put, yet the call still returns 1.
    t.selfStudyCount = std::min(t.selfStudyCount + 1, kMaxStoredCount);
    g_store.g_teachersDirty = 1;
    return 1;
}

int SetSelfStudyCount(int teacher, int count) {
    if (count < 0 || teacher < 0 || teacher >= TeacherCount()) return 0;
    UserEdit edit;
    // The cap here is lower than that of a confirmation: 150 is stored as 99.
    g_store.g_teachers[std::size_t(teacher)].selfStudyCount = std::min(count, 99);
    g_store.g_teachersDirty = 1;
    return 1;
}

std::string FreeTeacherTitle(int day, int period, int absentTeacher) {
    const auto& s = g_settings;
    const auto& names = g_texts.g_weekdayNames;
    std::string title;
    int entry = day;
    if (s.g_cycleDays > 7) {
        const bool firstWeek = day <= (s.g_cycleDays == 11 ? 6 : 5);
        title += firstWeek ? "\x82\x50\x8F\x54\x96\xDA" : "\x82\x51\x8F\x54\x96\xDA";  // １週目 / ２週目
        // With a cycle of 10 and no alternate Saturday, day 6 opens the second week and takes name
        // 7, passing over name 6.
        if (day >= 6 && s.g_alternateSaturday == 0) entry = day + 1;
    }
    if (entry >= 0 && entry < int(names.size())) title += names[std::size_t(entry)];
    title += "\x97\x6A\x93\xFA ";  // 曜日
    if (period >= 0 && period < int(g_texts.g_periodNumerals.size())) title += g_texts.g_periodNumerals[std::size_t(period)];
    title += "\x8E\x9E\x8C\xC0\x96\xDA [";  // 時限目
    if (absentTeacher >= 1 && absentTeacher <= TeacherCount()) {
        std::array<char, 20> name;
        LookupCodeName(Teacher(absentTeacher - 1).code, name);
        title.append(name.data(), 8);
    }
    title += "]";
    return title;
}
