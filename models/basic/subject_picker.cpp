/*
 * Maps a row of the subject picker to a lesson and adds that lesson to a special subject, a course
 * or an elective group, depending on the owner. AddPickedLesson resolves the row through
 * PickerLessonRow and passes a 1-based lesson row to one of three add functions, which run their
 * refusals before opening a UserEdit and inserting. The functions at the end are separate from
 * this path: they translate between a stored attribute value and the row and level chosen for it.
 */
#include "models/basic/subject_picker.h"

#include <cstring>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/master/special_subjects.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/user_edit.h"

namespace {
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
constexpr char kAlreadyChosenText[] = "この科目は既に選択されています。";
constexpr int kOfferedWithSaturday = 10;
constexpr int kOfferedWithoutSaturday = 8;

// Whether one of the `members` rows after head row h (1-based) names the lesson code.
template <class Rec>
bool IsMemberOf(const ZeroedVector<Rec>& rows, int count, int h, int members, const char* lessonCode) {
    // The 1-based head number is also the 0-based index of the first row behind it: head 3 with 2
    // members checks indexes 3 and 4. The count bounds the scan if the member number reaches past
    // the table.
    for (int r = h; r < count && r < h + members; ++r)
        if (std::memcmp(rows[std::size_t(r)].lessonCode, lessonCode, CODE_LEN) == 0) return true;
    return false;
}

// Decides whether the attribute list has the two additional rows; a weekly timetable has them
// whatever g_alternateSaturday holds.
bool SaturdayOffered() {
    const auto& s = g_settings;
    return s.g_timetableMode == TT_MODE_WEEKLY || s.g_alternateSaturday == 1;
}

// Returns 1 only when the row was inserted. lessonRow must be at least 1, which AddPickedLesson
// ensures, since it is used as an index without a further test.
int AddToSpecialSubject(int lessonRow, int head) {
    const auto& d = g_store;
    if (d.g_specialSubjectCount >= g_settings.g_specialSubjectCapacity) {
        ShowAppMessage(kMsgTableFull);
        return 0;
    }
    if (head < 1 || head > d.g_specialSubjectCount) return 0;
    const SpecialSubjectRec& h = d.g_specialSubjects[std::size_t(head - 1)];
    if (IsMemberOf(d.g_specialSubjects, d.g_specialSubjectCount, head, h.rowCount,
                   d.g_lessons[std::size_t(lessonRow - 1)].code)) {
        ShowMessage(kAlreadyChosenText, SubjectPickerCaption(kPickerSpecialSubject), kInfo);
        return 0;
    }
    UserEdit edit;
    return InsertSpecialSubjectRow(head, lessonRow) == 0 ? 1 : 0;
}

// Follows the same order as AddToSpecialSubject: capacity, head range, duplicate, then the
// insertion. The duplicate test covers this course's members only, so another course may hold the
// same lesson.
int AddToCourse(int lessonRow, int head) {
    const auto& d = g_store;
    if (d.g_courseCount >= g_settings.g_courseCapacity) {
        ShowAppMessage(kMsgTableFull);
        return 0;
    }
    if (head < 1 || head > d.g_courseCount) return 0;
    const CourseRec& h = d.g_courses[std::size_t(head - 1)];
    if (IsMemberOf(d.g_courses, d.g_courseCount, head, h.rowCount, d.g_lessons[std::size_t(lessonRow - 1)].code)) {
        ShowMessage(kAlreadyChosenText, SubjectPickerCaption(kPickerCourse), kInfo);
        return 0;
    }
    UserEdit edit;
    return InsertCourseMember(head, lessonRow) == 0 ? 1 : 0;
}

int AddToElectiveGroup(int lessonRow, int group) {
    const auto& d = g_store;
    if (d.g_electiveGroupCount >= g_settings.g_electiveGroupCapacity) {
        ShowMessage("選択群の制限を越えます。", "選択群", kInfo);
        return 0;
    }
    const LessonRec& lesson = d.g_lessons[std::size_t(lessonRow - 1)];
    // Searches the whole table rather than the target group, so a lesson already in another
    // elective group is refused too.
    for (int i = 0; i < d.g_electiveGroupCount; ++i)
        if (std::memcmp(d.g_electiveGroups[std::size_t(i)].lessonCode, lesson.code, CODE_LEN) == 0) {
            ShowMessage(kAlreadyChosenText, "選択群", kInfo);
            return 0;
        }
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return 0;
    // The limit applies to the single lesson, not to the sum of the members: with a total of 3, a
    // lesson of 3 passes and one of 4 is refused.
    if (lesson.hours > head.totalUnits) {
        ShowMessage("単位数は大きすぎます。", "エラー", kInfo);
        return 0;
    }
    UserEdit edit;
    return InsertElectiveGroupMember(group, lessonRow) == 0 ? 1 : 0;
}
}  // namespace

const char* SubjectPickerCaption(int owner) { return owner == kPickerElectiveGroup ? "選択群情報設定" : "特別科目設定"; }

// The filter has to agree with the lookups in PickerLessonRow, or the list would have rows that
// resolve to no lesson or leave some out.
int CountPickerLessons(int owner) {
    const auto& d = g_store;
    int n = 0;
    for (int i = 0; i < d.g_lessonCount; ++i) {
        const LessonRec& l = d.g_lessons[std::size_t(i)];
        if (IsLessonContRow(l.code)) continue;
        if (owner == kPickerElectiveGroup && l.elective != 1) continue;
        ++n;
    }
    return n;
}

int PickerLessonRow(int owner, int row) {
    if (row < 0) return 0;
    // The lookups count from 1, so list row 0 asks for the first lesson; a failed lookup becomes
    // 0.
    const int r = owner == kPickerElectiveGroup ? FindNthFlaggedLesson(row + 1) : GetLessonHeadIndex(row + 1);
    return r > 0 ? r : 0;
}

int AddPickedLesson(int owner, int row, int target) {
    const int lessonRow = PickerLessonRow(owner, row);
    if (lessonRow <= 0) return 0;
    switch (owner) {
    case kPickerSpecialSubject: return AddToSpecialSubject(lessonRow, target);
    case kPickerCourse: return AddToCourse(lessonRow, target);
    case kPickerElectiveGroup: return AddToElectiveGroup(lessonRow, target);
    default: return 0;
    }
}

// The extra one is row 0, the row without an attribute, giving 11 rows with Saturday and 9
// without.
int SubjectAttributeRowCount() { return (SaturdayOffered() ? kOfferedWithSaturday : kOfferedWithoutSaturday) + 1; }

int SubjectAttributeRowOf(int value) {
    // The remainder drops the absolute offset. A row not on offer falls back to 0: a remainder of
    // 9 is valid among 11 rows but becomes 0 among 9.
    const int row = value % SLOT_PREF_ABSOLUTE;
    return row >= 0 && row < SubjectAttributeRowCount() ? row : 0;
}

int SubjectAttributeLevelOf(int value) {
    // Value 0 carries no offset, yet counts as absolute.
    return value == 0 || value >= SLOT_PREF_ABSOLUTE ? kAttributeAbsolute : kAttributeConsidered;
}

int SubjectAttributeValue(int row, int level) {
    // Row 0 stays 0 at either level, so its level is not stored and reads back as absolute; row 3
    // becomes SLOT_PREF_ABSOLUTE + 3 here and plain 3 when only considered.
    if (level == kAttributeAbsolute) return row == 0 ? 0 : row + SLOT_PREF_ABSOLUTE;
    return row;
}
