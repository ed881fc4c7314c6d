// A period edit (期間's 新規, 変更, 削除) in a window while another program works on the same
// folder: what the other program changed before the edit stays its own. A table the edit does not
// read again is still found changed by the window's next save, which names it and writes nothing
// over it; a file the edit itself would rewrite stops the edit before anything changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/files/read_files.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "models/periods/period_edits.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace period_edit_elsewhere {

const std::string kChangedTeachers =
    "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nKLMTEAB0.DAT\n保存を中止しました。";

// Another program, knowing the folder only from its own reads, gives the first teacher two more
// periods a week and saves the teachers' file.
bool TeachersChangedElsewhere() {
    return RunAsAnotherProgram([] {
               ForgetReadFiles();
               g_store.g_teachers[0].periodsPerWeek += 2;
               return SaveDataFile(4) == 0;
           }) == 0;
}

// The week shape of period n with days a week given.
PeriodWeekShape ShapeWithDays(int n, int days) {
    const PeriodRec& node = g_periods.g_periodList.at(std::size_t(n));
    return PeriodWeekShape{node.timetableMode, node.alternateSaturday, days};
}

bool SawBoxStartingWith(const ScriptedMessages& messages, std::size_t since, const std::string& text) {
    for (std::size_t b = since; b < messages.boxes().size(); ++b)
        if (messages.boxes()[b].text.rfind(text, 0) == 0) return true;
    return false;
}

}  // namespace period_edit_elsewhere

using namespace period_edit_elsewhere;

// The window works in the whole year beside one period (04010930). Another program gives a teacher
// two more periods a week; the window then edits its periods, then a teacher, and saves the basic
// data. Where the edit read the tables again (a change of another period's week shape switches into
// that period and back) the window's edit is made on the other's teachers; elsewhere its save names
// the teachers' file and writes nothing over the other's change. With no other program, the save
// after each edit is written asking nothing more.
TEST(PeriodEditChangedElsewhere, AnotherProgramsChangeOfATableOutlivesEveryPeriodEdit) {
    struct Case {
        const char* name;
        std::function<PeriodEditResult()> edit;
        bool readsTablesAgain;
    };
    int position = 0;
    const Case cases[] = {
        {"a new period", [&] { return AddPeriod("1001", "0331", ShapeWithDays(1, 5), position); }, false},
        {"another period's dates", [&] { return ChangePeriod(1, "0401", "0831", ShapeWithDays(1, 5), position); }, false},
        {"another period's week shape",
         [&] { return ChangePeriod(1, "0401", "0930", ShapeWithDays(1, 6), position); }, true},
        {"the whole year's week shape", [] { return ChangeWholeYearMode(ShapeWithDays(0, 6)); }, false},
        {"another period removed", [] { return DeletePeriod(1); }, false},
    };
    for (const Case& c : cases)
        for (const bool elsewhere : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (elsewhere ? ", teachers changed elsewhere" : ", alone"));
            ScriptedMessages messages;
            StartedApp started(AddDemoPeriod);
            const fs::path folder = started.folder();
            ASSERT_EQ(g_periods.g_curPeriod, 0);
            const int hours = g_store.g_teachers[0].periodsPerWeek;
            if (elsewhere) {
                ASSERT_TRUE(TeachersChangedElsewhere());
            }
            const std::string before = ReadBytes(folder / "KLMTEAB0.DAT");
            messages.AllowUnexpected(IDYES);  // 削除してよろしいですか。 and what a new week shape says
            ASSERT_EQ(c.edit(), PeriodEditResult::kDone);
            const bool named = SawBoxStartingWith(messages, 0, "次のファイルは");
            EXPECT_FALSE(named) << "the edit named the teachers, which it does not change";

            g_store.g_teachers[0].periodsPerWeek += 1;
            g_store.g_teachersDirty = 1;
            const std::size_t boxes = messages.boxes().size();
            messages.Answer(IDYES);           // データを保存してもよろしいですか。
            messages.AllowUnexpected(IDNO);   // not read again, nor saved over the other's change
            started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
            if (elsewhere && !c.readsTablesAgain) {
                EXPECT_TRUE(SawBoxStartingWith(messages, boxes, kChangedTeachers)) << "the save named no changed file";
                EXPECT_TRUE(ReadBytes(folder / "KLMTEAB0.DAT") == before) << "the other program's change was written over";
                EXPECT_EQ(g_store.g_teachersDirty, 1) << "the edit waits for the next save";
            } else {
                EXPECT_EQ(messages.boxes().size(), boxes + 1) << messages.boxes().back().text;
                EXPECT_TRUE(ReadBytes(folder / "KLMTEAB0.BAK") == before) << "the save was not made on the file as it stood";
                EXPECT_EQ(g_store.g_teachers[0].periodsPerWeek, hours + (elsewhere ? 3 : 1))
                    << "the window's edit was not made on the teachers as the other program left them";
                EXPECT_EQ(g_store.g_teachersDirty, 0);
            }
            for (const auto& box : messages.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
        }
}

// The window works in the period 04/01-09/30 and moves its end to 08/31 (its folder takes the new
// dates). What the window read of the period's tables it knows of them under the new name: another
// program's change of the teachers there is found by the window's next save, which names the file
// and writes nothing over it.
TEST(PeriodEditChangedElsewhere, AMovedPeriodsTablesAreStillCheckedUnderTheFoldersNewName) {
    ScriptedMessages messages;
    StartedApp started(AddDemoPeriod);
    ASSERT_EQ(SwitchPeriod(1), 1);
    int position = 0;
    ASSERT_EQ(ChangePeriod(1, "0401", "0831", ShapeWithDays(1, 5), position), PeriodEditResult::kDone);
    ASSERT_EQ(g_periods.g_curPeriod, position);
    const fs::path moved = started.folder() / "04010831";
    ASSERT_TRUE(fs::exists(moved / "KLMTEAB0.DAT"));
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  ForgetReadFiles();
                  const ScopedPeriodFolders period(moved, true);
                  g_store.g_teachers[0].periodsPerWeek += 2;
                  return SaveDataFile(4) == 0;
              }),
              0);
    const std::string theirs = ReadBytes(moved / "KLMTEAB0.DAT");
    g_store.g_teachers[0].periodsPerWeek += 1;
    g_store.g_teachersDirty = 1;
    messages.Answer(IDYES);          // データを保存してもよろしいですか。
    messages.AllowUnexpected(IDNO);  // not read again, nor saved over the other's change
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    EXPECT_TRUE(SawBoxStartingWith(messages, 1, kChangedTeachers)) << "the save named no changed file";
    EXPECT_TRUE(ReadBytes(moved / "KLMTEAB0.DAT") == theirs) << "the other program's change was written over";
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

// Another program changes the lessons of the whole year; the window's change of the whole year's
// week shape, which rewrites the lessons' file, is refused before anything changes, and the box
// captioned 期間 names the file once the folder is free. Read again at the box's Yes, the same
// change goes through on the lessons as the other program left them.
TEST(PeriodEditChangedElsewhere, AnEditOfAFileAnotherProgramChangedIsRefusedWithNothingChanged) {
    ScriptedMessages messages;
    StartedApp started(AddDemoPeriod);
    const fs::path folder = started.folder();
    ASSERT_GT(g_store.g_lessons.size(), 1u);
    const int hours = g_store.g_lessons[1].hours;
    ASSERT_EQ(RunAsAnotherProgram([] {
                  ForgetReadFiles();
                  g_store.g_lessons[1].hours += 1;
                  return SaveDataFile(7) == 0;
              }),
              0);
    const auto changed = FolderEntries(folder);
    messages.Answer(IDYES);  // read the folder again
    EXPECT_EQ(ChangeWholeYearMode(ShapeWithDays(0, 6)), PeriodEditResult::kRefused);
    EXPECT_EQ(EntryDifferences(changed, FolderEntries(folder)), "");
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].caption, "期間");
    // Headed by the period it is about, as every box of the edit is.
    EXPECT_EQ(messages.boxes()[0].text.rfind("期間 04/01-03/31：\n次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\n"
                                             "KLMLESB0.DAT\n保存を中止しました。",
                                             0),
              0u)
        << messages.boxes()[0].text;
    EXPECT_EQ(g_periods.g_periodList[0].daysPerWeek, 5);
    EXPECT_EQ(g_store.g_lessons[1].hours, hours + 1) << "the window did not read the lessons again";

    messages.AllowUnexpected(IDYES);
    EXPECT_EQ(ChangeWholeYearMode(ShapeWithDays(0, 6)), PeriodEditResult::kDone);
    EXPECT_EQ(g_periods.g_periodList[0].daysPerWeek, 6);
    EXPECT_FALSE(SawBoxStartingWith(messages, 1, "次のファイルは"));
    EXPECT_EQ(g_store.g_lessons[1].hours, hours + 1);
    for (const auto& box : messages.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
}
