#include "models/plan/plan_tables.h"

#include "data/master/subject_names.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"

namespace plan_tables {

bool PieceHasTeacher(int piece, int teacher) {
    // More teacher rows than a piece can have: a bound for the walk over them.
    constexpr int kMaxStaffRows = 1000;
    for (int n = 1; n <= kMaxStaffRows; ++n) {
        int t = 0;
        if (GetPieceTeacher(n, piece, t) < 0) return false;
        if (t == teacher) return true;
    }
    return false;
}

void MarkPieceSubject(int piece) {
    auto& d = g_store;
    const PieceRec& r = d.g_pieces[std::size_t(piece - 1)];
    if (r.lessonIndex < 1) return;
    if (r.lessonCode[0] == CODE_KIND_SUBJECT) {
        char subject[CODE_LEN];
        if (GetPieceSubjectCode(piece, subject) != 0) return;
        const int s = FindSubjectName(subject, Rows(d.g_subjectNames, d.g_subjectNameCount));
        if (s >= 1) d.g_subjectNames[std::size_t(s - 1)].teacherMark = '1';
    } else if (r.lessonCode[0] == CODE_KIND_SPECIAL_SUBJECT &&
               r.lessonIndex <= Rows(d.g_specialSubjects, d.g_specialSubjectCount)) {
        d.g_specialSubjects[std::size_t(r.lessonIndex - 1)].teacherMark = '1';
    }
}

}  // namespace plan_tables
