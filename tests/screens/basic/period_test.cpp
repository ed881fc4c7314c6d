// The basic-data screens with a period split: codes added and deleted on the lists in the whole
// year reach the period's files as the screen closes; a lesson changed in the period stays there.
#include <gtest/gtest.h>

#include <cstring>

#include "data/master/code_dict.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "screens/basic/master_list_view.h"
#include "screens/common/list_commands.h"
#include "tests/screens/basic/basic_screen_fixture.h"

namespace {
using namespace basic_screen_test;


// Runs the application on a demo folder that AddDemoPeriod has split, then edits through the real
// list screens and searches or compares the raw bytes of the data files. The year's files lie in
// the started folder and the period's files, under the same names, in a subfolder of it. A change
// is therefore judged by which of the two copies holds it.
class PeriodSplit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        // Two entries make index 1, which the tests pass to SwitchPeriod, a valid one.
        ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    }
    // Returns null when the command opens a view of another class, so callers assert the result
    // before using it.
    CMasterListView* Open(int command) {
        started_.frame().DispatchCommand(command);
        return dynamic_cast<CMasterListView*>(started_.frame().ActiveChild()->View());
    }
    void Close() {
        started_.frame().ActiveChild()->close();
        Pump();
    }
    fs::path Period() const { return started_.folder() / kDemoPeriodFolder; }

    // The scripted answers are declared before the application, so they exist before it starts and
    // outlive it.
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_{AddDemoPeriod};
};

TEST_F(PeriodSplit, TeachersAddedAndClassesDeletedInTheYearReachThePeriod) {
    CMasterListView* teachers = Open(CMD_TEACHERS);
    ASSERT_NE(teachers, nullptr);
    teachers->OnNew();
    Type(teachers->List(), "新任先生");
    PressKey(teachers->List().Editor(), Qt::Key_Return);
    // The new teacher is taken to be the last record. The explicit length copies all ten bytes of
    // the code without relying on a terminator.
    const std::string code(g_store.g_teachers[std::size_t(g_store.g_teacherCount - 1)].code, 10);
    Close();
    EXPECT_NE(ReadBytes(Period() / "KLMTEAB0.DAT").find(code), std::string::npos);
    EXPECT_NE(ReadBytes(Period() / "KLMCODB0.DAT").find(Sjis("新任先生")), std::string::npos);

    CMasterListView* classes = Open(CMD_CLASSES);
    ASSERT_NE(classes, nullptr);
    // Copied before the deletion, because index 0 no longer means this class afterwards.
    const std::string removed(g_store.g_classes[0].code, 10);
    classes->List().SelectItem(0);
    // The answer is queued first, since the confirmation opens while the command is still running.
    messages_.Answer(IDYES);
    started_.frame().DispatchCommand(CMD_DELETE_RECORD);
    Close();
    // The single box is the confirmation itself.
    EXPECT_EQ(messages_.boxes().size(), 1u) << "no file is reported damaged after the deletion";
    for (const fs::path& folder : {started_.folder(), Period()}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(ReadBytes(folder / "KLMCLAB0.DAT").find(removed), std::string::npos);
        EXPECT_EQ(ReadBytes(folder / "KLMPIEB0.DAT").find(removed), std::string::npos);
        EXPECT_EQ(ReadBytes(folder / "KLMCODB0.DAT").find(removed), std::string::npos);
        EXPECT_EQ(ReadBytes(folder / "KLMEVTB0.DAT").find(removed), std::string::npos);
    }
}

TEST_F(PeriodSplit, ALessonChangedInThePeriodStaysInThePeriod) {
    ASSERT_EQ(SwitchPeriod(1), 1);
    // Both copies are read after the switch, so only the edit can account for a difference.
    const std::string yearBefore = ReadBytes(started_.folder() / "KLMLESB0.DAT");
    const std::string periodBefore = ReadBytes(Period() / "KLMLESB0.DAT");
    CMasterListView* lessons = Open(CMD_SUBJECTS);
    ASSERT_NE(lessons, nullptr);
    lessons->OnCellClick(0, 5);  // クラス数
    ASSERT_TRUE(lessons->List().IsEditing()) << "lessons are edited in any period";
    Type(lessons->List(), "2");
    PressKey(lessons->List().Editor(), Qt::Key_Return);
    Close();
    EXPECT_NE(ReadBytes(Period() / "KLMLESB0.DAT"), periodBefore);
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMLESB0.DAT"), yearBefore);
}

TEST_F(PeriodSplit, NameExportInThePeriodIsRefusedWithTheMessageOfItsList) {
    ASSERT_EQ(SwitchPeriod(1), 1);
    struct Case {
        int command;
        const char* text;
    };
    // The subject names say the refusal of an addition; the other lists that export say output.
    const Case cases[] = {
        {CMD_SUBJECT_NAMES, "期間内では追加できません。通年で追加してください。"},
        {CMD_GRADES, "期間内では出力できません。通年で追加してください。"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Open(c.command), nullptr);
        messages_.Answer(IDOK);
        started_.frame().DispatchCommand(CMD_WRITE_NAMES);
        ASSERT_FALSE(messages_.boxes().empty());
        // Boxes accumulate over the passes, so the last is the current one. The two texts differ,
        // so the first pass's box cannot satisfy the second.
        EXPECT_EQ(messages_.boxes().back().text, c.text);
        EXPECT_EQ(messages_.boxes().back().caption, "名称書出");
        Close();
    }
}

}  // namespace
