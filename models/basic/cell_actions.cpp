/*
 * Decides what a click on a cell of a master list leads to, and makes the small edits that need no
 * editor. ClassifyCellClick gives the first answer from screen and column; DetailScreenOf and
 * CellActionOf refine its OpenDetail and GoOn answers from the same column numbers, so a column
 * that moves must move in all three. The toggles and preference stores read one record, change one
 * field and write the whole record back through the table's setter.
 */
#include "models/basic/cell_actions.h"

#include <cstring>

#include "data/host/message_service.h"
#include "data/master/lessons.h"
#include "data/master/special_subjects.h"
#include "data/master/students.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/master_list.h"
#include "models/basic/user_edit.h"

namespace {
constexpr int kSpecialSubjectDetail = 306;
constexpr int kCourseDetail = 806;
constexpr int kStudentDetail = 807;
constexpr int kElectiveGroupDetail = 194;

// A name or abbreviation column, changed only in the whole-year period.
CellClick WholeYearEdit(int screen) {
    // Outside the whole-year period this puts up a box, so classifying a click is not a silent
    // query: ask once for each click.
    if (WholeYearNow()) return CellClick::GoOn;
    ShowMessage(kPeriodNoChangeText, MasterListTitle(screen), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return CellClick::Nothing;
}

// Works on any table whose rows have code and lessonCode; isMember picks the rows that can name a
// lesson, since the tables hold other kinds of row too.
template <class Rows>
bool AnyMemberNames(const Rows& rows, int count, const char* lesson, bool (*isMember)(const char*)) {
    for (int i = 0; i < count; ++i) {
        const auto& r = rows[std::size_t(i)];
        // Codes are compared as CODE_LEN raw bytes, not as strings, so both sides must be padded
        // the same way.
        if (isMember(r.code) && std::memcmp(r.lessonCode, lesson, CODE_LEN) == 0) return true;
    }
    return false;
}
bool IsStudentChoiceRow(const char* code) { return !IsStudentHead(code); }
}  // namespace

// subjectKnown matters only on the subject screen. A screen without a case of its own lets every
// column go on.
CellClick ClassifyCellClick(int screen, int column, bool subjectKnown) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS:
        return column <= 1 ? WholeYearEdit(screen) : CellClick::Nothing;
    case SCREEN_MEETINGS:
    case SCREEN_GRADES:
        if (column <= 1) return WholeYearEdit(screen);
        return column == 2 ? CellClick::GoOn : CellClick::Nothing;
    case SCREEN_CLASSES:
        if (column <= 1) return WholeYearEdit(screen);
        if (column == 2) return CellClick::Choice;
        return column == 3 ? CellClick::GoOn : CellClick::Nothing;
    case SCREEN_ROOMS:
        if (column <= 1) return WholeYearEdit(screen);
        return column <= 4 ? CellClick::GoOn : CellClick::Nothing;
    case SCREEN_TEACHERS:
        // Unlike the lists above, column 0 stays open in every period here; only columns 1 and 2
        // need the whole year.
        if (column == 1 || column == 2) return WholeYearEdit(screen);
        if (column >= 3 && column <= 9) return CellClick::Choice;
        return column == 0 || (column >= 10 && column <= 14) ? CellClick::GoOn : CellClick::Nothing;
    case SCREEN_SUBJECTS: {
        // Tested before subjectKnown, so these two can be chosen even on a row whose subject is
        // not known.
        if (column == 3 || column == 4) return CellClick::Choice;
        // In the two-week mode column 9 is entered whatever the row's subject name.
        if (column == 9 && g_settings.g_timetableMode == TT_MODE_VARIABLE) return CellClick::GoOn;
        if (!subjectKnown) return CellClick::Nothing;
        if (column == 2) return CellClick::Choice;
        // Column 10 counts only while LessonWeek2Column() gives a column: with -1 last is 9 and a
        // click on 10 does nothing, with 0 or more it goes on.
        const int last = LessonWeek2Column() >= 0 ? 10 : 9;
        return column >= 5 && column <= last ? CellClick::GoOn : CellClick::Nothing;
    }
    case SCREEN_SPECIAL_SUBJECTS:
        // Must come before the range test below, which would take column 2 as an ordinary cell.
        if (column == 2) return CellClick::OpenDetail;
        return column >= 0 && column <= 7 ? CellClick::GoOn : CellClick::Nothing;
    case SCREEN_COURSES:
        if (column == 1) return CellClick::OpenDetail;
        return column == 0 ? CellClick::GoOn : CellClick::Nothing;
    case kStudentListScreen:
        if (column <= 1) return WholeYearEdit(screen);
        if (column == 2) return CellClick::GoOn;
        if (column == 3 || column == 4) return CellClick::Choice;
        return column == 5 || column == 6 ? CellClick::OpenDetail : CellClick::Nothing;
    case SCREEN_ELECTIVE_GROUPS:
        if (column == 0) return CellClick::GoOn;
        return column == 1 || column == 2 ? CellClick::OpenDetail : CellClick::Nothing;
    default: return CellClick::GoOn;
    }
}

// Has a screen number for exactly the cells that ClassifyCellClick answers with OpenDetail, and 0
// for the rest. A new detail column needs an entry in both.
int DetailScreenOf(int screen, int column) {
    switch (screen) {
    case SCREEN_SPECIAL_SUBJECTS: return column == 2 ? kSpecialSubjectDetail : 0;
    case SCREEN_COURSES: return column == 1 ? kCourseDetail : 0;
    case kStudentListScreen: return column == 5 || column == 6 ? kStudentDetail : 0;
    case SCREEN_ELECTIVE_GROUPS: return column == 1 || column == 2 ? kElectiveGroupDetail : 0;
    default: return 0;
    }
}

// Does not check whether the cell may be clicked: column 5 of the grades gives Editor here
// although ClassifyCellClick answers Nothing. The answer therefore means something only after
// GoOn.
CellAction CellActionOf(int screen, int column) {
    switch (screen) {
    case SCREEN_MEETINGS:
    case SCREEN_GRADES: return column == 2 ? CellAction::SlotAttributes : CellAction::Editor;
    case SCREEN_CLASSES: return column == 3 ? CellAction::SlotAttributes : CellAction::Editor;
    case SCREEN_ROOMS: return column == 4 ? CellAction::SlotAttributes : CellAction::Editor;
    case SCREEN_TEACHERS:
        if (column == 13) return CellAction::TogglePartTime;
        return column == 14 ? CellAction::SlotAttributes : CellAction::Editor;
    case SCREEN_SUBJECTS:
        if (column == 0) return CellAction::Nothing;
        if (column == 8) return CellAction::LessonAttribute;
        // In the other editions column 9 falls through to the editor.
        if (column == 9 && g_settings.g_edition == EDITION_SENIOR_HIGH) return CellAction::ToggleElective;
        return CellAction::Editor;
    case SCREEN_SPECIAL_SUBJECTS: return column == 6 ? CellAction::SpecialSubjectAttribute : CellAction::Editor;
    case kStudentListScreen: return column == 2 ? CellAction::ToggleSex : CellAction::Editor;
    default: return CellAction::Editor;
    }
}

// The five screens with a kind are those for which CellActionOf can answer SlotAttributes; 0 means
// the screen has none.
int SlotAttributeKindOf(int screen) {
    switch (screen) {
    case SCREEN_MEETINGS: return 6;
    case SCREEN_GRADES: return 1;
    case SCREEN_CLASSES: return 4;
    case SCREEN_ROOMS: return 3;
    case SCREEN_TEACHERS: return 5;
    default: return 0;
    }
}

void MarkSlotAttributesEdited(int screen) {
    UserEdit edit;
    g_store.g_slotAttributesDirty = 1;
    // Rooms set their own table's mark as well as the shared one.
    if (screen == SCREEN_ROOMS) g_store.g_roomsDirty = 1;
}

// record counts from 0 while the table's functions count from 1, so record 0 reads and writes
// teacher 1; the other edits below do the same. 1 means stored, 0 that the read or the write
// failed.
int TogglePartTime(int record) {
    // Declared first so that its lifetime spans both the read and the write.
    UserEdit edit;
    TeacherRec t{};
    if (GetTeacher(record + 1, t) != 0) return 0;
    // Clearing the bit keeps the day mask only.
    t.flags = (t.flags & TEACHER_FLAG_PART_TIME) ? (t.flags & FLAG_DAY_MASK) : (t.flags | TEACHER_FLAG_PART_TIME);
    return SetTeacher(record + 1, t) == 0 ? 1 : 0;
}

// Setting the mark is always allowed; clearing it is refused with a message while a course,
// student or elective group row still names the lesson, which would otherwise point at a subject
// no longer elective. A refusal returns 0 just as a failed read or write does.
int ToggleLessonElective(int record) {
    UserEdit edit;
    LessonRec l{};
    if (GetLesson(record + 1, l, 0) != 0) return 0;
    if (l.elective == 1) {
        const auto& d = g_store;
        const char* text = nullptr;
        // The tables are tried in turn and the first hit decides the text, so a lesson named in
        // both courses and students is reported for courses only.
        if (AnyMemberNames(d.g_courses, d.g_courseCount, l.code, IsCourseContRow))
            text = "コース情報で選択されている為に解除できません。";
        else if (AnyMemberNames(d.g_students, d.g_studentCount, l.code, IsStudentChoiceRow))
            text = "生徒情報で選択されている為に解除できません。";
        else if (AnyMemberNames(d.g_electiveGroups, d.g_electiveGroupCount, l.code, IsElectiveGroupContRow))
            text = "選択群で選択されている為に解除できません。";
        if (text) {
            ShowMessage(text, "科目情報", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            // Leaves before SetLesson, so the stored record is untouched.
            return 0;
        }
        l.elective = 0;
    } else {
        l.elective = 1;
    }
    return SetLesson(record + 1, l) == 0 ? 1 : 0;
}

int ToggleStudentSex(int record) {
    UserEdit edit;
    StudentRec s{};
    if (GetStudent(record + 1, s) != 0) return 0;
    // Any value other than 0 goes to 0, so the field holds only 0 or 1 after a toggle.
    s.sex = s.sex != 0 ? 0 : 1;
    return SetStudent(record + 1, s) == 0 ? 1 : 0;
}

int StoreLessonPreference(int record, int value) {
    UserEdit edit;
    LessonRec l{};
    if (GetLesson(record + 1, l, 0) != 0) return 0;
    // Stored as given, so keeping value in range is up to the caller. The record read above
    // carries the other fields through unchanged.
    l.preference = value;
    return SetLesson(record + 1, l) == 0 ? 1 : 0;
}

int StoreSpecialSubjectPreference(int record, int value) {
    UserEdit edit;
    SpecialSubjectRec r{};
    // A failed read ends here, so the blank record is never written over a stored one.
    if (GetSpecialSubject(record + 1, r) != 0) return 0;
    r.preference = value;
    return SetSpecialSubject(record + 1, r) == 0 ? 1 : 0;
}
