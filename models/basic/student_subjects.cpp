/*
 * Keeps a student's chosen lessons as rows of g_students directly behind the student's head row,
 * and turns list clicks or a course assignment into insertions and removals there. StudentChoiceOf
 * is the shared lookup: the marks and the toggle both use it to turn a lesson code into a choice
 * number. Heads count from 1 and the vectors from 0, so a head is reduced by one before indexing.
 */
#include "models/basic/student_subjects.h"

#include <algorithm>
#include <cstring>

#include "data/host/message_service.h"
#include "data/master/courses.h"
#include "data/master/lessons.h"
#include "data/master/students.h"
#include "data/tables.h"
#include "models/basic/course_detail.h"
#include "models/basic/user_edit.h"

namespace {
constexpr char kStudentTableFull[] = "生徒情報の制限数を超えています。";

// A valid row number may still point at a choice row, so the code is tested as well before the
// record is used as a student.
bool HeadOf(int head, StudentRec& record) { return GetStudent(head, record) == 0 && IsStudentHead(record.code); }

// Takes the smaller of counter and vector size, so that loops cannot index past the vector when
// the two differ.
int StudentRows() { return std::min(g_store.g_studentCount, int(g_store.g_students.size())); }
}  // namespace

int StudentChoiceOf(int head, const char* lessonCode) {
    StudentRec record{};
    if (!HeadOf(head, record)) return 0;
    // Choice 2 of head 5 is row 7, index 6; the second condition stops at the table's end if
    // rowCount reaches beyond it.
    for (int k = 1; k <= record.rowCount && head + k <= StudentRows(); ++k)
        if (std::memcmp(g_store.g_students[std::size_t(head - 1 + k)].lessonCode, lessonCode, 10) == 0) return k;
    return 0;
}

std::vector<int> StudentChoiceMarks(int head) {
    std::vector<int> marks;
    for (int lesson : ElectiveLessonRows()) {
        const int k = StudentChoiceOf(head, g_store.g_lessons[std::size_t(lesson)].code);
        // CheckStudentElectiveChoice gets the head 0-based but the choice 1-based; its result 0 is
        // shown as a collision.
        if (k == 0) marks.push_back(kNotChosen);
        else marks.push_back(CheckStudentElectiveChoice(head - 1, k) == 0 ? kChosenColliding : kChosen);
    }
    return marks;
}

int StudentsChoosingLesson(const char* lessonCode) {
    int count = 0;
    for (int i = 0; i < StudentRows(); ++i) {
        const StudentRec& r = g_store.g_students[std::size_t(i)];
        if (!IsStudentHead(r.code) && std::memcmp(r.lessonCode, lessonCode, 10) == 0) ++count;
    }
    return count;
}

int ToggleStudentChoice(int head, int listRow) {
    const std::vector<int> rows = ElectiveLessonRows();
    StudentRec record{};
    if (listRow < 0 || listRow >= int(rows.size()) || !HeadOf(head, record)) return -1;
    const int lesson = rows[std::size_t(listRow)];
    UserEdit edit;
    const int k = StudentChoiceOf(head, g_store.g_lessons[std::size_t(lesson)].code);
    // The list holds 0-based lesson indexes while the edit calls get 1-based rows, hence lesson +
    // 1 here and below.
    if (k > 0) return RemoveStudentChoice(head, head + k, lesson + 1) == 0 ? 0 : -1;
    if (AddStudentChoice(head, lesson + 1) != 0) {
        ShowMessage(kStudentTableFull, "選択");
        return -1;
    }
    return 1;
}

int SetChoicesFromCourse(int head) {
    StudentRec record{};
    if (!HeadOf(head, record)) return -1;
    UserEdit edit;
    // Every row of the head's count is one of its choice rows, so each is removed.
    for (int k = record.rowCount; k >= 1; --k) (void)RemoveStudentChoice(head, head + k, 0);
    // Removing without a lesson row leaves the units counted: the total starts again from nothing.
    StudentRec cleared{};
    if (GetStudent(head, cleared) == 0) {
        cleared.unitTotal = 0;
        cleared.rowCount = 0;
        SetStudentRow(head, cleared);
    }
    g_store.g_studentsDirty = 1;
    const int course = FindCourse(record.courseCode, std::min(g_store.g_courseCount, int(g_store.g_courses.size())));
    CourseRec courseHead{};
    // Without a course the student ends with no choices at all, as the removal above has already
    // happened.
    if (course < 1 || GetCourse(course, courseHead) != 0) return 0;
    int made = 0;
    for (int m = 1; m <= courseHead.rowCount; ++m) {
        CourseRec member{};
        if (GetCourse(course + m, member) != 0) break;
        const int lesson = FindLesson(member.lessonCode);
        if (lesson <= 0) continue;
        const int result = AddStudentChoice(head, lesson);
        if (result == 0) ++made;
        else if (result == -1) ShowMessage(kStudentTableFull, "選択");
    }
    return made;
}

std::string StudentCourseName(int head) {
    StudentRec record{};
    if (!HeadOf(head, record)) return std::string(20, ' ');
    const int course = FindCourse(record.courseCode, std::min(g_store.g_courseCount, int(g_store.g_courses.size())));
    CourseRec c{};
    if (course < 1 || GetCourse(course, c) != 0) return std::string(20, ' ');
    return std::string(c.name, sizeof c.name);
}
