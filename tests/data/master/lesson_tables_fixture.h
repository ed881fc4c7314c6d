#pragma once
// What the tests of the lesson, special-subject, course, student, elective-group and subject-name
// operations share: rows built straight into the tables, and the shape of a table as one string
// ("L0001:3 LCONT LCONT L0002:1") so that a test sees every row and every count at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace lesson_fixture {

// Code and row count of each row; rows whose count is 0 show the code alone.
template <class Rec>
std::string Shape(const ZeroedVector<Rec>& table, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const Rec& r = table[std::size_t(i)];
        if (!out.empty()) out += ' ';
        out += FieldText(r.code);
        if (r.rowCount != 0) out += ':' + std::to_string(r.rowCount);
    }
    return out;
}

inline std::string Lessons() { return Shape(g_store.g_lessons, g_store.g_lessonCount); }
inline std::string SpecialSubjects() { return Shape(g_store.g_specialSubjects, g_store.g_specialSubjectCount); }
inline std::string Courses() { return Shape(g_store.g_courses, g_store.g_courseCount); }
inline std::string Students() { return Shape(g_store.g_students, g_store.g_studentCount); }
inline std::string Groups() { return Shape(g_store.g_electiveGroups, g_store.g_electiveGroupCount); }

// Piece rows as code(class index)/share count.
inline std::string Pieces() {
    std::string out;
    for (int i = 0; i < g_store.g_pieceCount; ++i) {
        const PieceRec& p = g_store.g_pieces[std::size_t(i)];
        if (!out.empty()) out += ' ';
        out += FieldText(p.code) + "(" + std::to_string(p.classIndex) + ")/" + std::to_string(p.shareCount);
    }
    return out;
}

// The head codes of a table in order.
template <class Rec>
std::vector<std::string> HeadCodes(const ZeroedVector<Rec>& table, int count, bool (*isHead)(const char*)) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        if (isHead(table[std::size_t(i)].code)) out.push_back(FieldText(table[std::size_t(i)].code));
    return out;
}

struct LessonSpec {
    std::string code;
    std::vector<int> teachers{0};  // teacher index of the head and of each LCONT row
    int hours = 2;
    std::string subject = "L000000001";
    std::string area = "S999999999";
    int block = 1;
    int week2Change = 0;
};

// A lesson head with one LCONT row per further teacher; the 1-based row of its head.
inline int AddLessonRows(const LessonSpec& spec) {
    auto& d = g_store;
    const int head = d.g_lessonCount + 1;
    for (std::size_t i = 0; i < spec.teachers.size(); ++i) {
        LessonRec l{};
        SetField(l.code, i == 0 ? spec.code : "LCONT");
        SetField(l.subjectCode, i == 0 ? spec.subject : "");
        SetField(l.subjectAreaCode, i == 0 ? spec.area : "");
        SetField(l.teacherCode, std::string("T").append(std::string(9, '0')));
        SetField(l.roomCode, "R999999999");
        l.rowCount = i == 0 ? int(spec.teachers.size()) : 0;
        l.teacherIndex = spec.teachers[i];
        l.classCount = 1;
        l.blockLength = spec.block;
        l.hours = i == 0 ? spec.hours : 0;
        l.week2Change = i == 0 ? spec.week2Change : 0;
        d.g_lessons[std::size_t(d.g_lessonCount++)] = l;
    }
    return head;
}

// A special-subject head (or JS row) followed by one JCONT row per member lesson code.
inline int AddSpecialRows(const std::string& code, const std::vector<std::string>& members, int hours = 2) {
    auto& d = g_store;
    const int head = d.g_specialSubjectCount + 1;
    SpecialSubjectRec h{};
    SetField(h.code, code);
    SetField(h.name, code);
    h.rowCount = int(members.size());
    h.blockLength = 1;
    h.hours = hours;
    d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = h;
    for (const auto& m : members) {
        SpecialSubjectRec r{};
        SetField(r.code, "JCONT");
        SetField(r.lessonCode, m);
        char code[10];
        SetField(code, m);
        for (int i = 0; i < d.g_lessonCount; ++i)
            if (std::memcmp(d.g_lessons[std::size_t(i)].code, code, 10) == 0) r.lessonIndex = i + 1;
        d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = r;
    }
    return head;
}

// A piece of one class per entry of classes (head and CONT rows) for a lesson or special subject
// at the 1-based index; the 1-based row of its head.
inline int AddPieceRows(const std::string& code, const std::string& subject, int index, std::vector<int> classes,
                        int kind = 1) {
    auto& d = g_store;
    const int head = d.g_pieceCount + 1;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        PieceRec p{};
        SetField(p.code, i == 0 ? code : "CONT");
        SetField(p.lessonCode, subject);
        p.lessonIndex = i == 0 ? index : 0;
        p.kind = i == 0 ? kind : 0;
        p.shareCount = int(classes.size());
        p.classIndex = classes[i];
        p.staffRowCount = i == 0 ? 1 : 0;
        d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
    }
    return head;
}

// A head row followed by one continuation row per lesson code, for the course, student and
// elective-group tables (Rec has code, rowCount and lessonCode).
template <class Rec>
int AddBlockRows(ZeroedVector<Rec>& table, int& count, const std::string& code, const char* marker,
                 const std::vector<std::string>& lessons) {
    const int head = count + 1;
    Rec h{};
    SetField(h.code, code);
    SetField(h.lessonCode, "");
    h.rowCount = int(lessons.size());
    table[std::size_t(count++)] = h;
    for (const auto& l : lessons) {
        Rec r{};
        SetField(r.code, marker);
        SetField(r.lessonCode, l);
        table[std::size_t(count++)] = r;
    }
    return head;
}

inline void AddClasses(int n) {
    for (int c = 1; c <= n; ++c) {
        ClassRec r{};
        SetField(r.code, "C00000000" + std::to_string(c));
        g_store.g_classes[std::size_t(g_store.g_classCount++)] = r;
    }
}

inline void AddTeachers(int n) {
    for (int t = 1; t <= n; ++t) {
        TeacherRec r{};
        SetField(r.code, "T00000000" + std::to_string(t));
        g_store.g_teachers[std::size_t(g_store.g_teacherCount++)] = r;
    }
}

// A dictionary entry whose name and abbreviation are ASCII text.
inline void DictName(const std::string& code, const std::string& name, const std::string& abbrev = "") {
    char c[10], n[10], a[5];
    SetField(c, code);
    SetField(n, name);
    SetField(a, abbrev.empty() ? name : abbrev);
    ASSERT_GT(AddCodeDictEntry(c, n, a), 0);
}

}  // namespace lesson_fixture
