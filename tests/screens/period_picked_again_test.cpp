// A period picked again after another window changed its week shape is read again from its folder:
// what this window reads then (its tables, its working timetable) is what it knows of those files,
// and nothing else. A timetable that this window saved before, and that the other window's change
// rewrote in the new shape, stays the other's: this window's save of it after the pick names its
// files and writes nothing (the folder hashed before and after). The pick had taken every file of the
// folder as this window's own, and the save wrote over the other's rewrite without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "models/files/timetable_files.h"
#include "models/periods/period_edits.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"

TEST(PeriodPickedAgain, ATimetableAnotherWindowRewroteStaysTheOthersAfterThePick) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    StartedApp started([](const fs::path& folder) {
        DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
        SaveTimetableNamedByTheList(folder, "YEAR");
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ASSERT_EQ(SaveTimetableFile("PLAN"), TimetableFileResult::kDone);
    const std::string planBefore = ReadBytes(folder / "PLAN.KLM");
    // The other window, a program of its own, makes the whole year 5 + 5: every timetable of the
    // folder is written again in the new shape.
    ASSERT_EQ(RunAsAnotherProgram([] {
                  g_placement.g_timetableModified = 0;
                  return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_VARIABLE, 0, 5}) == PeriodEditResult::kDone;
              }),
              0);
    ASSERT_NE(ReadBytes(folder / "PLAN.KLM"), planBefore) << "the change did not rewrite PLAN";
    ASSERT_TRUE(CurrentPeriodShapeChangedElsewhere());

    ASSERT_EQ(ReadPeriodAgainInShapeOfFolder(nullptr), 1);
    ASSERT_FALSE(CurrentPeriodShapeChangedElsewhere());
    TakeOneLessonOut();
    const auto hashed = FolderHashes(folder);
    {
        ScriptedMessages refused;
        EXPECT_EQ(SaveTimetableFile("PLAN"), TimetableFileResult::kRefused);
    }
    EXPECT_EQ(EntryDifferences(hashed, FolderHashes(folder)), "") << "the other window's PLAN was written over";
    ScriptedMessages told;
    told.Answer(IDNO);  // データフォルダーを読み直しますか。
    TellTimetableChangedElsewhere();
    ASSERT_EQ(told.boxes().size(), 1u);
    EXPECT_EQ(told.boxes()[0].text.rfind(ChangedFilesMessage({folder / "PLAN.KLM", folder / "PLAN.KL2"}), 0), 0u)
        << told.boxes()[0].text;
}
