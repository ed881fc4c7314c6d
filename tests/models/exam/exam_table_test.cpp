// The exam timetable's operations: slots appended, inserted, deleted and renamed with their D codes
// renumbered and the cap of 50; cells set under the one-class-per-slot rule; the four supervisor
// conditions and their question; copy, paste and clear.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/master/code_dict.h"
#include "models/exam/exam_table.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using engine_test::Code;
using engine_test::TeacherAt;

std::string Padded(const std::string& text, std::size_t n) { return text + std::string(n - text.size(), ' '); }

// Three classes, four teachers; teacher 1 teaches class 1 (subject S101), teacher 2 class 2 (S102).
class ExamTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 4;
        spec.lessons = {{{1}, {1}}, {{2}, {1}}};
        spec.pieces = {{1, 0, {1}}, {2, 0, {2}}};
        engine_test::BuildSchool(spec);
        SortCodeDict();
        EmptyExamTimetable();
    }
    // Every condition off unless a test switches one on.
    ExamConditionSettings Off() {
        ExamConditionSettings s;
        s.enabled = {0, 0, 0, 0};
        return s;
    }
    void Slots(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(AppendExamSlot("day" + std::to_string(i)), 0);
    }
    // The codes of the D entries in dictionary order.
    std::vector<std::string> SlotCodes() {
        std::vector<std::string> codes;
        for (int i = 0; i < g_store.g_codeDictCount; ++i)
            if (g_store.g_codeDict[std::size_t(i)].code[0] == 'D') codes.emplace_back(g_store.g_codeDict[std::size_t(i)].code, 10);
        return codes;
    }
};

TEST_F(ExamTableTest, SlotsRenumberTheirCodesAndMoveTheirCells) {
    Slots(3);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"D0000     ", "D0001     ", "D0002     "}));
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 2, 0, 3), -1);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, 0, 1, 0), -1);

    ASSERT_EQ(DeleteExamSlot(1), 0);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"D0000     ", "D0001     "}));
    EXPECT_EQ(ExamSlotName(1), Padded("day2", 10));
    EXPECT_EQ(ExamSupervisorAt(0, 1), 4);
    EXPECT_EQ(ExamSupervisorAt(0, 2), 0);
    EXPECT_EQ(ExamSubjectAt(1, 0), 1);

    ASSERT_EQ(InsertExamSlot(0, "new"), 0);
    EXPECT_EQ(SlotCodes(), (std::vector<std::string>{"D0000     ", "D0001     ", "D0002     "}));
    EXPECT_EQ(ExamSlotName(0), Padded("new", 10));
    EXPECT_EQ(ExamSlotName(2), Padded("day2", 10));
    EXPECT_EQ(ExamSupervisorAt(0, 2), 4);
    EXPECT_EQ(ExamSubjectAt(1, 1), 1);
    EXPECT_EQ(ExamSubjectAt(1, 0), 0);

    ASSERT_EQ(RenameExamSlot(1, "renamed-long"), 0);
    EXPECT_EQ(ExamSlotName(1), Padded("renamed-", 10));
    EXPECT_EQ(g_exam.g_examDirty, 1);
}

TEST_F(ExamTableTest, NoSlotBeyondFiftyAndNoneLeftAfterEmptying) {
    ScriptedMessages boxes;
    Slots(EXAM_MAX_SLOTS);
    boxes.Answer(IDOK);
    EXPECT_EQ(AppendExamSlot("x"), -1);
    boxes.Answer(IDOK);
    EXPECT_EQ(InsertExamSlot(0, "x"), -1);
    EXPECT_TRUE(boxes.Saw(kExamSlotsFullText));
    EXPECT_EQ(g_exam.g_examSlotCount, EXAM_MAX_SLOTS);
    EXPECT_EQ(SlotCodes().back(), "D0049     ");
    EmptyExamTimetable();
    EXPECT_TRUE(SlotCodes().empty());
    EXPECT_EQ(g_exam.g_examSlotCount, 0);
    EXPECT_EQ(g_exam.g_examDirty, 0);
}

TEST_F(ExamTableTest, SetExamCellRefusesASecondClassOfATeacherInOneSlot) {
    Slots(2);
    // Class rows: teacher 0 supervises class 0 in slot 0.
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 0), -1);
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 0), kExamCellRefused);  // this very cell
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 1, 0), kExamCellRefused);
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 1, 1, 0), -1);  // another slot is free
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 1), 0);   // previous: teacher 0
    // Teacher rows: class 0 is taken in slot 0, teacher 1 is busy there.
    EXPECT_EQ(SetExamCell(EXAM_TEACHER_ROWS, EXAM_SET_CLASS, 0, 2, 0), kExamCellRefused);
    EXPECT_EQ(SetExamCell(EXAM_TEACHER_ROWS, EXAM_SET_CLASS, 0, 1, 2), kExamCellRefused);
    EXPECT_EQ(SetExamCell(EXAM_TEACHER_ROWS, EXAM_SET_CLASS, 0, 2, 2), -1);
    EXPECT_EQ(ExamSupervisorAt(2, 0), 3);
    // A teacher without a class in the slot has no cell for a subject.
    EXPECT_EQ(SetExamCell(EXAM_TEACHER_ROWS, EXAM_SET_SUBJECT, 0, 3, 0), kExamCellNoClass);
    EXPECT_EQ(SetExamCell(EXAM_TEACHER_ROWS, EXAM_SET_SUBJECT, 0, 2, 1), -1);
    EXPECT_EQ(ExamSubjectAt(2, 0), 2);
    // Values out of range and slots that do not exist change nothing.
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 1, 4), kExamCellRefused);
    EXPECT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, 2, 1, 0), kExamCellRefused);
    EXPECT_EQ(CountSupervisions(EXAM_CLASS_ROWS, 0), 1);
    EXPECT_EQ(CountSupervisions(EXAM_TEACHER_ROWS, 0), 1);
}

TEST_F(ExamTableTest, EachConditionIsRaisedAndNamedInTheQuestion) {
    Slots(3);
    ExamConditionSettings all;
    ExamConditionFlags flags{};
    TeacherAt(1).annualExamCount = 10;
    TeacherAt(1).examCount = 8;
    std::memcpy(TeacherAt(1).homeroomClass, Code('C', 1).data(), 10);

    // Teacher 0 (homeroom of class 0, teaches class 0) in slot 0 of class 0: nothing violated.
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 0), -1);
    ASSERT_EQ(CheckExamConditions(all, EXAM_CLASS_ROWS, 0, 0, flags), 1);
    EXPECT_EQ(flags, (ExamConditionFlags{0, 0, 0, 0}));

    // Second supervision of class 0: same class twice (N1 = 2) and 10 <= 8 + 2.
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 1, 0, 0), -1);
    CheckExamConditions(all, EXAM_CLASS_ROWS, 1, 0, flags);
    EXPECT_EQ(flags, (ExamConditionFlags{1, 0, 1, 0}));

    // Slot 2 (N2 = 3) of class 1 by teacher 0: not its homeroom, and it teaches no piece there.
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 2, 1, 0), -1);
    CheckExamConditions(all, EXAM_CLASS_ROWS, 2, 1, flags);
    EXPECT_EQ(flags, (ExamConditionFlags{0, 1, 1, 1}));
    std::string text;
    ASSERT_EQ(BuildConditionMessage(flags, all, "Tchr1     ", text), 1);
    EXPECT_EQ(text,
              "設定 [ Tchr1      ]\n以下の条件に反しています。このまま設定しますか。\n"
              "　・3コマめは、担任が受け持つ\n    ・年間監督回数のチェックをする\n"
              "    ・受持ち以外のクラスに行かない\n");
    ASSERT_EQ(BuildConditionMessage({1, 0, 0, 0}, all, "X", text), 1);
    EXPECT_NE(text.find("　・同クラスに 2回行かない\n"), std::string::npos);

    // Switched off, a condition is never raised; without a supervisor no condition applies.
    CheckExamConditions(Off(), EXAM_CLASS_ROWS, 2, 1, flags);
    EXPECT_EQ(flags, (ExamConditionFlags{0, 0, 0, 0}));
    EXPECT_EQ(BuildConditionMessage(flags, all, "X", text), 0);
    EXPECT_EQ(CheckExamConditions(all, EXAM_CLASS_ROWS, 0, 2, flags), 0);
    // Teacher rows read the class the teacher supervises.
    CheckExamConditions(all, EXAM_TEACHER_ROWS, 2, 0, flags);
    EXPECT_EQ(flags, (ExamConditionFlags{0, 1, 1, 1}));
}

TEST_F(ExamTableTest, AViolatedConditionAsksAndNoKeepsThePreviousSupervisor) {
    Slots(1);
    ScriptedMessages boxes;
    ExamConditionSettings only3 = Off();
    only3.enabled[3] = 1;
    ASSERT_EQ(AssignExamSupervisor(only3, EXAM_CLASS_ROWS, 0, 1, 1), 1);  // teacher 1 teaches class 1
    EXPECT_TRUE(boxes.boxes().empty());

    boxes.Answer(IDNO);
    EXPECT_EQ(AssignExamSupervisor(only3, EXAM_CLASS_ROWS, 0, 0, 2), 0);
    EXPECT_EQ(ExamSupervisorAt(0, 0), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "設定 [ Tchr3      ]\n以下の条件に反しています。このまま設定しますか。\n"
              "    ・受持ち以外のクラスに行かない\n");
    EXPECT_EQ(boxes.boxes()[0].caption, "試験時間割");

    boxes.Answer(IDYES);
    EXPECT_EQ(AssignExamSupervisor(only3, EXAM_TEACHER_ROWS, 0, 2, 0), 1);
    EXPECT_EQ(ExamSupervisorAt(0, 0), 3);

    boxes.Answer(IDOK);
    EXPECT_EQ(AssignExamSupervisor(only3, EXAM_CLASS_ROWS, 0, 2, 2), 0);
    EXPECT_TRUE(boxes.Saw("設定できません。"));
}

TEST_F(ExamTableTest, CopyPastesALineIntoCellsOfItsKindAndClearEmptiesACell) {
    Slots(2);
    ScriptedMessages boxes;
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, 0, 0, 1), -1);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 1), -1);
    ExamCopySource source;
    std::string name;

    ASSERT_TRUE(CopyExamLine(source, EXAM_CLASS_ROWS, EXAM_CLICK_SUBJECT, 0, 0, name));
    EXPECT_EQ(name, Padded("S102", 8));
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_CLASS_ROWS, EXAM_CLICK_SECOND, 1, 2), 0);  // not a subject line
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_CLASS_ROWS, EXAM_CLICK_SUBJECT, 1, 2), 1);
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_CLASS_ROWS, EXAM_CLICK_SUBJECT, 1, 1), 1);  // many times
    EXPECT_EQ(ExamSubjectAt(2, 1), 2);
    EXPECT_EQ(ExamSubjectAt(1, 1), 2);

    ASSERT_TRUE(CopyExamLine(source, EXAM_CLASS_ROWS, EXAM_CLICK_SECOND, 0, 0, name));
    EXPECT_EQ(name, Padded("Tchr2", 10));
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_CLASS_ROWS, EXAM_CLICK_SECOND, 1, 2), 1);
    EXPECT_EQ(ExamSupervisorAt(2, 1), 2);
    boxes.Answer(IDOK);
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_CLASS_ROWS, EXAM_CLICK_SECOND, 1, 1), 0);  // teacher busy
    EXPECT_TRUE(boxes.Saw("設定できません。"));

    // Teacher rows: the class line of teacher 1 in slot 0 goes to teacher 3 in slot 1.
    ASSERT_TRUE(CopyExamLine(source, EXAM_TEACHER_ROWS, EXAM_CLICK_SECOND, 0, 1, name));
    EXPECT_EQ(name, Padded("1-1", 10));
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_TEACHER_ROWS, EXAM_CLICK_SECOND, 1, 3), 1);
    EXPECT_EQ(ExamSupervisorAt(0, 1), 4);
    // A subject pasted to a teacher without a class asks for the class first.
    ASSERT_TRUE(CopyExamLine(source, EXAM_TEACHER_ROWS, EXAM_CLICK_SUBJECT, 0, 1, name));
    boxes.Answer(IDOK);
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_TEACHER_ROWS, EXAM_CLICK_SUBJECT, 1, 0), 0);
    EXPECT_TRUE(boxes.Saw("クラスを設定して下さい。"));
    EXPECT_EQ(PasteExamLine(source, Off(), EXAM_TEACHER_ROWS, EXAM_CLICK_SUBJECT, 1, 3), 1);
    EXPECT_EQ(ExamSubjectAt(0, 1), 2);

    // A copy after a click on a slot header takes nothing.
    EXPECT_FALSE(CopyExamLine(source, EXAM_CLASS_ROWS, EXAM_CLICK_SLOT, 0, -1, name));
    EXPECT_EQ(source.set, 0);

    ClearExamCell(EXAM_TEACHER_ROWS, 1, 3);
    EXPECT_EQ(ExamSubjectAt(0, 1), 0);
    EXPECT_EQ(ExamSupervisorAt(0, 1), 0);
    ClearExamCell(EXAM_TEACHER_ROWS, 1, 0);  // no class: nothing
    EXPECT_EQ(ExamSupervisorAt(2, 1), 2);
}

TEST_F(ExamTableTest, UpdateAddsTheSupervisionsAgainEachTime) {
    Slots(2);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 1), -1);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 1, 2, 1), -1);
    g_store.g_teachersDirty = 0;
    AddSupervisionsToCounts();
    AddSupervisionsToCounts();
    EXPECT_EQ(TeacherAt(2).examCount, 4);
    EXPECT_EQ(TeacherAt(1).examCount, 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

}  // namespace
