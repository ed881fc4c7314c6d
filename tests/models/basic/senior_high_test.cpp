#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/files/settings_file.h"
#include "data/store/startup_load.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/student_subjects.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// The basic school with its two lessons elective (L0001: 4 units, L0002: 2 units), the group 選択A
// (2 units) holding both, and a second student.
class SeniorHigh : public BasicSchool {
protected:
    void SetUp() override {
        BasicSchool::SetUp();
        g_store.g_lessons[0].elective = 1;
        g_store.g_lessons[1].elective = 1;
        g_store.g_lessons[0].hours = 2;
        g_store.g_lessons[1].hours = 2;
        ASSERT_EQ(InsertElectiveGroupMember(0, 1), 0);
        ASSERT_EQ(InsertElectiveGroupMember(0, 2), 0);
        char code[10];
        StudentRec second{};
        SetField(code, "E000000002");
        ASSERT_EQ(NewStudent(code, second), 0);
        SetField(g_store.g_students[0].courseCode, "Q000000001");
    }

    static int StudentHead(int n) { return GetStudentHeadIndex(n); }
    static std::string ChoiceCode(int head, int k) { return Code(g_store.g_students[std::size_t(head - 1 + k)].lessonCode); }
    static void SetMemberSlots(int member, int bits) {
        ElectiveGroupRec row{};
        const int index = GetElectiveGroupMember(0, member, row);
        ASSERT_GE(index, 0);
        row.periodBits = bits;
        ASSERT_EQ(SetElectiveGroupRow(index + 1, row), 0);
    }
};

TEST_F(SeniorHigh, CourseMembersByClick) {
    ASSERT_EQ(ElectiveLessonRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ToggleCourseMember(1, 1), 1);
    EXPECT_EQ(ToggleCourseMember(1, 0), 1);
    CourseRec head{};
    ASSERT_EQ(GetCourse(1, head), 0);
    EXPECT_EQ(head.rowCount, 2);
    // Each member goes in right after the head.
    EXPECT_EQ(CourseMemberOf(1, g_store.g_lessons[0].code), 1);
    EXPECT_EQ(CourseMemberOf(1, g_store.g_lessons[1].code), 2);
    EXPECT_EQ(g_store.g_coursesDirty, 1);
    // A second click removes the member.
    EXPECT_EQ(ToggleCourseMember(1, 0), 0);
    EXPECT_EQ(CourseMemberOf(1, g_store.g_lessons[0].code), 0);
    EXPECT_EQ(CourseMemberOf(1, g_store.g_lessons[1].code), 1);
    EXPECT_EQ(ToggleCourseMember(1, 2), -1);  // no such row
    const std::vector<std::string> cells = ElectiveLessonCells(1, true);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(Utf8(cells[0]), "● ");
    EXPECT_EQ(Utf8(cells[1]), "理科実験            ");
    EXPECT_EQ(Utf8(cells[3]), "選択A               ");
    EXPECT_EQ(cells[7], " 2 ");
    EXPECT_EQ(cells[8], " 2 ");
    EXPECT_EQ(ElectiveLessonCells(0, false)[0], "   ");
    // A full course table refuses with the screen's message and changes nothing.
    g_settings.g_courseCapacity = g_store.g_courseCount;
    messages_.Answer(IDOK);
    EXPECT_EQ(ToggleCourseMember(1, 0), -1);
    EXPECT_TRUE(messages_.Saw("コース情報が制限を超えています。"));
    EXPECT_EQ(CourseMemberOf(1, g_store.g_lessons[0].code), 0);
}

// A name of blanks only used to be stored as the course's name.
TEST_F(SeniorHigh, CourseRenameRefusesBlanks) {
    messages_.Answer(IDOK);
    EXPECT_FALSE(RenameCourse(1, "    "));
    EXPECT_TRUE(messages_.Saw("コース名の作成に失敗しました。\nコース名が入力されていません。"));
    EXPECT_EQ(Utf8(FieldText(g_store.g_courses[0].name)), "普通コース");
    ASSERT_TRUE(RenameCourse(1, S("理系コースと文系コースの合同")));  // 28 bytes: cut at 20
    EXPECT_EQ(Utf8(FieldText(g_store.g_courses[0].name)), "理系コースと文系コー");
    EXPECT_EQ(g_store.g_coursesDirty, 1);
}

TEST_F(SeniorHigh, StudentChoicesMarkCollisions) {
    const int head = StudentHead(1);
    EXPECT_EQ(ToggleStudentChoice(head, 0), 1);
    EXPECT_EQ(ToggleStudentChoice(head, 1), 1);
    StudentRec s{};
    ASSERT_EQ(GetStudent(head, s), 0);
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.unitTotal, 4);
    // Both members take both slots (units equal the group's): the two choices collide.
    EXPECT_EQ(StudentChoiceMarks(head), (std::vector<int>{kChosenColliding, kChosenColliding}));
    EXPECT_EQ(ElectiveMemberColour(0, 1), kElectiveCollision);
    // Disjoint slots: no collision; one slot for two units is still short of the lesson's units.
    SetMemberSlots(1, 0b01);
    SetMemberSlots(2, 0b10);
    EXPECT_EQ(StudentChoiceMarks(head), (std::vector<int>{kChosen, kChosen}));
    EXPECT_EQ(ElectiveMemberColour(0, 1), kElectiveSlotsUnset);
    ASSERT_TRUE(ToggleElectiveMemberSlot(0, 1, 1));  // member 1 takes slots 0 and 1 again
    EXPECT_EQ(ElectiveMemberColour(0, 1), kElectiveCollision);
    EXPECT_FALSE(ToggleElectiveMemberSlot(0, 1, 2));  // beyond the group's 2 slots
    EXPECT_EQ(StudentsChoosingLesson(g_store.g_lessons[0].code), 1);
    // A second click takes the choice and its units away.
    EXPECT_EQ(ToggleStudentChoice(head, 0), 0);
    ASSERT_EQ(GetStudent(head, s), 0);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_EQ(s.unitTotal, 2);
    EXPECT_EQ(StudentChoiceMarks(head), (std::vector<int>{kNotChosen, kChosen}));
    EXPECT_EQ(ElectiveMemberColour(0, 2), kElectiveSlotsUnset);
    SetMemberSlots(2, 0b11);
    EXPECT_EQ(ElectiveMemberColour(0, 2), kElectivePlain);
}

// コース設定 replaces the choices by the course's members, each put right after the head: the
// choices end in the reverse order of the members, a lesson chosen once.
TEST_F(SeniorHigh, ChoicesFromTheCourseReverseTheMembers) {
    const int head = StudentHead(1);
    ASSERT_EQ(ToggleStudentChoice(head, 0), 1);
    ASSERT_EQ(ToggleCourseMember(1, 1), 1);
    ASSERT_EQ(ToggleCourseMember(1, 0), 1);  // members: L0001, L0002
    ASSERT_EQ(InsertCourseMember(1, 1), 0);  // a second row for L0001, as an older file may hold
    EXPECT_EQ(SetChoicesFromCourse(head), 2);
    StudentRec s{};
    ASSERT_EQ(GetStudent(head, s), 0);
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.unitTotal, 4);
    EXPECT_EQ(ChoiceCode(head, 1), "L0002");
    EXPECT_EQ(ChoiceCode(head, 2), "L0001");
    EXPECT_EQ(Utf8(FieldText(StudentCourseName(head).c_str(), 20)), "普通コース");
    // A student of no course (the none course, without members) loses the choices and gets none.
    const int other = StudentHead(2);
    ASSERT_EQ(ToggleStudentChoice(other, 1), 1);
    EXPECT_EQ(SetChoicesFromCourse(other), 0);
    ASSERT_EQ(GetStudent(other, s), 0);
    EXPECT_EQ(s.rowCount, 0);
    EXPECT_EQ(s.unitTotal, 0);
    std::string none = Utf8(StudentCourseName(other));
    TrimCString(&none);
    EXPECT_EQ(none, "＊");  // the none course
}

// The settings dialog used to refuse every edit of a group once the group table was full.
TEST_F(SeniorHigh, GroupSettingsOnAFullTableAndTheirChecks) {
    g_settings.g_electiveGroupCapacity = g_store.g_electiveGroupCount;
    EXPECT_EQ(RegisterElectiveGroupSettings(0, S("新選択"), " 4", {1}), 0);
    ElectiveGroupRec head{};
    ASSERT_GT(GetNthElectiveGroup(0, head), 0);
    EXPECT_EQ(head.totalUnits, 4);
    EXPECT_EQ(Utf8(FieldText(head.name)), "新選択");
    EXPECT_EQ(ClassHasElectiveGroup(g_store.g_classes[1].code, head.code), 1);
    EXPECT_EQ(ClassHasElectiveGroup(g_store.g_classes[0].code, head.code), 0);
    EXPECT_EQ(g_store.g_electiveGroupsDirty, 1);
    EXPECT_EQ(g_store.g_electiveClassesDirty, 1);
    struct Case {
        const char* what;
        std::string name, units;
        std::vector<int> classes;
        int result;
    } cases[] = {
        {"empty name", "  ", "3", {0}, 119},
        {"empty units", "a", " ", {0}, 119},
        {"33 units", "a", "33", {0}, 222},
        {"not a number", "a", "3x", {0}, 222},
        {"no class", "a", "3", {}, 221},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.Answer(IDOK);
        EXPECT_EQ(RegisterElectiveGroupSettings(0, c.name, c.units, c.classes), c.result);
        ASSERT_GT(GetNthElectiveGroup(0, head), 0);
        EXPECT_EQ(head.totalUnits, 4);
    }
}

// 登録 of the settings the group holds writes nothing; a change of its classes alone is stored.
TEST_F(SeniorHigh, GroupSettingsStoreAChangeOfTheClassesAlone) {
    ASSERT_EQ(RegisterElectiveGroupSettings(0, S("新選択"), " 4", {1}), 0);
    ElectiveGroupRec head{};
    ASSERT_GT(GetNthElectiveGroup(0, head), 0);
    g_store.g_electiveGroupsDirty = 0;
    g_store.g_electiveClassesDirty = 0;
    EXPECT_EQ(RegisterElectiveGroupSettings(0, S("新選択"), " 4", {1}), 0);
    EXPECT_EQ(g_store.g_electiveGroupsDirty, 0);
    EXPECT_EQ(g_store.g_electiveClassesDirty, 0);
    EXPECT_EQ(RegisterElectiveGroupSettings(0, S("新選択"), " 4", {0}), 0);
    EXPECT_EQ(ClassHasElectiveGroup(g_store.g_classes[0].code, head.code), 1);
    EXPECT_EQ(ClassHasElectiveGroup(g_store.g_classes[1].code, head.code), 0);
    EXPECT_EQ(g_store.g_electiveClassesDirty, 1);
}

TEST_F(SeniorHigh, JoinMarksAndListPages) {
    ASSERT_TRUE(ToggleElectiveJoinMark(0, 0));
    ElectiveGroupRec head{};
    ASSERT_GT(GetNthElectiveGroup(0, head), 0);
    EXPECT_EQ(head.periodBits, 1);
    EXPECT_FALSE(ToggleElectiveJoinMark(0, 2));
    ElectiveGroupRec empty{};
    SetField(empty.code, "XX00000200");
    ASSERT_EQ(AddElectiveGroup(empty), 0);
    EXPECT_EQ(ElectiveGroupListPages(1), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(ElectiveGroupListPages(40), (std::vector<int>{0, 1}));
}

// The list print kept the group of each page in 1000 entries: a longer job ran past them.
TEST_F(SeniorHigh, ListPagesBeyondAThousand) {
    g_settings.g_electiveGroupCapacity = 1300;
    g_store.g_electiveGroups.resize(1300);
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(InsertElectiveGroupMember(0, 1 + i % 2), 0);
    const std::vector<int> pages = ElectiveGroupListPages(1);
    EXPECT_EQ(pages.size(), 1202u);
    EXPECT_EQ(pages.back(), 0);
}

TEST_F(SeniorHigh, PairCountsAndTheStudentsBehindThem) {
    ASSERT_EQ(ToggleStudentChoice(StudentHead(1), 0), 1);
    ASSERT_EQ(ToggleStudentChoice(StudentHead(1), 1), 1);
    ASSERT_EQ(ToggleStudentChoice(StudentHead(2), 1), 1);
    const auto counts = SubjectSelectionCounts(0);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0][1], 1);
    EXPECT_EQ(counts[0][0], -1);
    EXPECT_EQ(counts[1][0], -1);
    EXPECT_EQ(StudentsChoosingBoth(g_store.g_lessons[0].code, g_store.g_lessons[1].code),
              std::vector<int>{StudentHead(1) - 1});
    EXPECT_EQ(LessonPairCount(g_store.g_lessons[0].code, g_store.g_lessons[1].code), 1);
}

// The demo school's counts against a count made from its student file alone.
class DemoSeniorHigh : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path copy = dir_ / "demo-shs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-shs", copy, fs::copy_options::recursive);
        g_settings.g_updateSetting = kUpdateOff;
        ASSERT_EQ(LoadDataFolder(copy, ReadIniEdition(EDITION_SENIOR_HIGH, copy), [](const DataFileReport&) {}), 0);
        // The file: a head line per student ("E", not "ECONT"), the chosen lesson at bytes 47-56.
        std::ifstream in(copy / "KLMSTDB0.DAT", std::ios::binary);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (line.rfind("ECONT", 0) == 0) choices_.back().insert(line.substr(47, 10));
            else if (line.rfind("E", 0) == 0) choices_.emplace_back();
        }
    }
    TempDir dir_;
    std::vector<std::set<std::string>> choices_;
};

TEST_F(DemoSeniorHigh, PairCountsEqualTheStudentFile) {
    ASSERT_EQ(choices_.size(), 36u);
    std::set<std::string> lessons;
    for (const auto& s : choices_) lessons.insert(s.begin(), s.end());
    int nonZero = 0;
    for (const auto& a : lessons)
        for (const auto& b : lessons) {
            if (a >= b) continue;
            std::vector<int> expected;
            for (std::size_t i = 0; i < choices_.size(); ++i)
                if (choices_[i].count(a) && choices_[i].count(b)) expected.push_back(int(i));
            SCOPED_TRACE(a + " " + b);
            EXPECT_EQ(LessonPairCount(a.c_str(), b.c_str()), int(expected.size()));
            std::vector<int> listed;
            for (int row : StudentsChoosingBoth(a.c_str(), b.c_str()))
                for (int n = 1; GetStudentHeadRow(n) >= 0; ++n)
                    if (GetStudentHeadRow(n) == row) listed.push_back(n - 1);
            EXPECT_EQ(listed, expected);
            nonZero += expected.empty() ? 0 : 1;
        }
    EXPECT_GT(nonZero, 0);
    // The view of every group: the members of one group are never chosen together in the demo.
    ElectiveGroupRec head{};
    for (int n = 0; GetNthElectiveGroup(n, head) > 0; ++n) {
        const auto counts = SubjectSelectionCounts(n);
        ASSERT_EQ(int(counts.size()), head.rowCount);
        for (int r = 0; r < head.rowCount; ++r)
            for (int c = r + 1; c < head.rowCount; ++c) {
                const std::string a = ElectiveMemberLesson(n, r + 1), b = ElectiveMemberLesson(n, c + 1);
                int expected = 0;
                for (const auto& s : choices_) expected += s.count(a) && s.count(b);
                EXPECT_EQ(counts[std::size_t(r)][std::size_t(c)], expected);
            }
    }
}
}  // namespace
