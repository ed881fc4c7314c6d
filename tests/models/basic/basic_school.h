#pragma once
// A small senior-high school built in memory for the tests of the basic-data models: two subject
// areas, a grade, two classes, a room, two teachers, a meeting, three subject names, two lessons
// (the second with a continuation row), a course, a student, a special subject and an elective
// group, each with its dictionary entry. Every table starts as "not read whole", so that a test sees
// which tables an edit marked as edited by the user.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/special_subjects.h"
#include "data/master/students.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace basic_test {

inline std::string S(const std::string& utf8) { return Sjis(utf8); }

// A dictionary entry, name and abbreviation given in UTF-8.
inline void Entry(const std::string& code, const std::string& name, const std::string& abbreviation) {
    char c[10], n[10], a[5];
    SetField(c, code);
    SetField(n, S(name));
    SetField(a, S(abbreviation));
    ASSERT_GT(AddCodeDictEntry(c, n, a), 0);
}

inline std::string Code(const char* field) { return FieldText(field, 10); }

// The dictionary name and abbreviation of a code (UTF-8, trailing blanks removed).
inline std::string DictName(const std::string& code) {
    char c[10];
    std::array<char, 20> name;
    SetField(c, code);
    LookupCodeName(c, name);
    return Utf8(FieldText(name.data(), 10));
}
inline std::string DictAbbrev(const std::string& code) {
    char c[10];
    std::array<char, 6> abbreviation;
    SetField(c, code);
    LookupCodeAbbrev(c, abbreviation);
    return Utf8(FieldText(abbreviation.data(), 5));
}

class BasicSchool : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        AllocateSmallTables(EDITION_SENIOR_HIGH);
        g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
        g_periods.g_curPeriod = 0;
        ASSERT_EQ(EnsureNoneCodeEntries(), 0);
        ASSERT_EQ(EnsureNoneSubjectName(), 0);
        Entry("S000000001", "国語", "国");
        Entry("S000000002", "数学", "数");
        Entry("G000000001", "1年", "1");
        Entry("C000000001", "1年1組", "1-1");
        Entry("C000000002", "1年2組", "1-2");
        Entry("R000000001", "理科室", "理");
        Entry("T000000001", "山田太郎", "山田");
        Entry("T000000002", "鈴木花子", "鈴木");
        Entry("M000000001", "職員会議", "職");
        Entry("E000000001", "青木一郎", "青木");
        CodeRec rec{};
        char code[10];
        for (const char* c : {"S000000001", "S000000002"}) {
            SetField(code, c);
            ASSERT_EQ(NewSubjectArea(code, rec), 0);
        }
        SetField(code, "G000000001");
        ASSERT_EQ(NewGrade(code, rec), 0);
        SetField(code, "M000000001");
        ASSERT_EQ(NewMeeting(code, rec), 0);
        for (const char* c : {"C000000001", "C000000002"}) {
            ClassRec k{};
            SetField(code, c);
            ASSERT_EQ(NewClass(code, k), 0);
            SetField(g_store.g_classes[std::size_t(g_store.g_classCount - 1)].gradeCode, "G000000001");
        }
        RoomRec room{};
        SetField(code, "R000000001");
        ASSERT_EQ(NewRoom(code, room), 0);
        for (const char* c : {"T000000001", "T000000002"}) {
            TeacherRec t{};
            SetField(code, c);
            ASSERT_EQ(NewTeacher(code, t), 0);
        }
        SetField(g_store.g_teachers[0].subjectArea, "S000000001");
        SetField(g_store.g_teachers[1].subjectArea, "S000000002");
        AddSubject("L000000001", "国語", 1, 4);
        AddSubject("L000000002", "理科実験", 2, 2);
        AddSubject("L000000003", "音楽", 1, 1);
        LessonRec lesson{};
        SubjectNameRec subject{};
        ASSERT_EQ(GetSubjectName(1, subject), 0);
        SetField(code, "L0001");
        ASSERT_EQ(NewLesson(code, lesson, subject), 0);
        SetField(g_store.g_lessons[0].subjectAreaCode, "S000000001");
        SetField(g_store.g_lessons[0].teacherCode, "T000000001");
        ASSERT_EQ(GetSubjectName(2, subject), 0);
        SetField(code, "L0002");
        ASSERT_EQ(NewLesson(code, lesson, subject), 0);
        g_store.g_lessons[1].blockLength = 2;
        // A course, a student, a special subject and an elective group.
        CourseRec course{};
        SetField(course.code, "Q000000001");
        SetField(course.name, S("普通コース"));
        SetField(course.lessonCode, "");
        ASSERT_EQ(AddCourse(course), 0);
        ASSERT_EQ(EnsureNoneCourse(), 0);
        StudentRec student{};
        SetField(code, "E000000001");
        ASSERT_EQ(NewStudent(code, student), 0);
        SpecialSubjectRec special{};
        SetField(special.code, "J0001");
        SetField(special.lessonCode, "J0001");
        SetField(special.name, S("合同体育"));
        SetField(special.abbreviation, S("合体"));
        special.classCount = 2;
        special.blockLength = 1;
        special.hours = 2;
        ASSERT_EQ(AddSpecialSubject(special), 0);
        ElectiveGroupRec group{};
        SetField(group.code, "XX00000100");
        SetField(group.name, S("選択A"));
        SetField(group.lessonCode, "");
        group.totalUnits = 2;
        ASSERT_EQ(AddElectiveGroup(group), 0);

        for (int n = 2; n <= 20; ++n) {
            *SavedTableFlag(n) = 0;
            g_tableLoads.g_notReadWhole[std::size_t(n)] = 1;
        }
        g_flags = ChangeFlagState{};
        g_propagation = PropagationState{};
    }

    static void AddSubject(const char* code, const std::string& name, int teachers, int units) {
        char c[10], n[20], a[5];
        SetField(c, code);
        SetField(n, S(name));
        SetField(a, S(name));
        ASSERT_GT(AddSubjectName(c, n, a, teachers, units), 0);
    }

    // The saver's numbers of the tables that are written now (edited, or read whole).
    static std::vector<int> EditedTables() {
        std::vector<int> out;
        for (int n = 2; n <= 20; ++n)
            if (IsTableReadWhole(n)) out.push_back(n);
        return out;
    }

    ScriptedMessages messages_;
};

}  // namespace basic_test
