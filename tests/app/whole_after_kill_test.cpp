// Operations of several files killed before each of their disk steps (the operation runs in a
// child process that ends there, as kill -9 ends the program), then the next start of the window:
// every file of the operation all as before or all as the whole operation left it, the start's box
// saying which, and kelmor-cli check content with the folder.
#include <gtest/gtest.h>

#include <string>

#include "app/startup_steps.h"
#include "app/timetable_app.h"
#include "app/main_frame.h"
#include "data/files/file_util.h"
#include "data/files/timetable_pair.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "models/files/timetable_files.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// Every table file of folder (KLMBAS00.DAT aside) with its lines ended by LF alone: read as before,
// and written back by every save with CR LF, so that a save of the tables writes each of them.
void EndTableLinesWithLf(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind("KLM", 0) != 0 || entry.path().extension() != ".DAT" ||
            name == "KLMBAS00.DAT")
            continue;
        std::string bytes = ReadBytes(entry.path()), lf;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
        WriteBytes(entry.path(), lf);
    }
}

int CheckExitStatus(const fs::path& folder) {
    return RunProgram(std::string("\"") + KELMOR_CLI_PATH + "\" check \"" + folder.string() + "\" >/dev/null 2>&1").status;
}

// What the next starts said and found, over every kill.
struct NextStarts {
    int saidUndone = 0, saidFinished = 0, checksFailed = 0;
};

// The next start of the window settles folder as the start does before it reads it; the boxes it
// shows are told by what they say, checked against what the folder holds after it (done: the
// whole run's folder). kelmor-cli check then reads the folder.
void NextStartOf(const fs::path& folder, const FolderState& before, const FolderState& done, const char* undoneText,
                 const char* finishedText, NextStarts& seen) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    ASSERT_TRUE(RecoverSplitAndSavesAtStart(folder));
    const FolderState after = ReadFolderState(folder);
    for (const auto& box : messages.boxes()) {
        if (undoneText && box.text == undoneText) {
            ++seen.saidUndone;
            EXPECT_TRUE(after == before) << "said undone, yet the folder is not as before";
        } else if (box.text.rfind(finishedText, 0) == 0) {
            ++seen.saidFinished;
            EXPECT_TRUE(after == done) << "said finished, yet the folder is not as the whole run left it";
        } else {
            ADD_FAILURE() << "the start said: " << box.text;
        }
        EXPECT_FALSE(box.underLock) << box.text;
    }
    if (CheckExitStatus(folder) != 0) ++seen.checksFailed;
}

// 基礎データ保存 writes every table of 2 to 14, each as one file of a set: killed before each of its
// disk steps, the next start leaves every table as before (and says the save was undone, where it
// had begun) or every table as the whole save wrote it (and says it finished it).
TEST(WholeAfterKill, BasicDataSaveOfEveryTableIsAllOldOrAllNewAfterTheNextStart) {
    ScriptedMessages messages;
    StartedApp started(EndTableLinesWithLf);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const FolderState fixture = ReadFolderState(folder);
    // An edit of the user's goes with the rewritten tables: teacher 2's hours.
    g_store.g_teachers[1].periodsPerWeek += 1;
    g_store.g_teachersDirty = 1;

    FolderState before = fixture, done;
    NextStarts seen;
    StepCrashCase crash;
    crash.folder = folder;
    crash.setUp = [&] { PutFolderState(folder, fixture); };
    crash.operation = [&] {
        ScriptedMessages answers;
        answers.Answer(IDYES);  // データを保存してもよろしいですか。
        started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
        return answers.boxes().size() == 1;
    };
    bool whole = true;
    crash.nextStart = [&] {
        if (whole) {
            // The run without a kill: what every later kill is compared with.
            done = ReadFolderState(folder);
            whole = false;
        }
        NextStartOf(folder, before, done, kTableSaveUndoneText, kTableSaveFinishedText, seen);
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("basic-data save of every table killed at %d steps: %d left as before (%d said undone), %d as done "
                "(%d said finished)\n",
                run.steps, run.asBefore, seen.saidUndone, run.asDone, seen.saidFinished);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
    EXPECT_GT(seen.saidUndone, 0);
    EXPECT_GT(seen.saidFinished, 0);
    EXPECT_EQ(seen.checksFailed, 0) << "kelmor-cli check after the next start";
    // Every table was written by the whole save (its old file its backup).
    for (int number = 2; number <= 14; ++number) {
        const std::string file = SaveFileBaseName(number) + ".DAT";
        ASSERT_TRUE(fixture.count(file) && done.count(file)) << file;
        EXPECT_NE(done.at(file), fixture.at(file)) << file;
        EXPECT_EQ(done.count(SaveFileBaseName(number) + ".BAK") ? done.at(SaveFileBaseName(number) + ".BAK") : "",
                  fixture.at(file))
            << file;
    }
}

// kelmor-cli resave of a folder whose tables all need writing runs SaveAllDataFiles under the
// folder's lock: killed before each of its disk steps, the same.
TEST(WholeAfterKill, ResaveOfEveryTableIsAllOldOrAllNewAfterTheNextStart) {
    ScriptedMessages messages;
    StartedApp started(EndTableLinesWithLf);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const FolderState fixture = ReadFolderState(folder);

    FolderState before = fixture, done;
    NextStarts seen;
    StepCrashCase crash;
    crash.folder = folder;
    crash.setUp = [&] { PutFolderState(folder, fixture); };
    crash.operation = [&] {
        MarkAllTablesModified();
        return SaveAllDataFiles({}) == 0;
    };
    bool whole = true;
    crash.nextStart = [&] {
        if (whole) {
            done = ReadFolderState(folder);
            whole = false;
        }
        NextStartOf(folder, before, done, kTableSaveUndoneText, kTableSaveFinishedText, seen);
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("resave killed at %d steps: %d left as before (%d said undone), %d as done (%d said finished)\n",
                run.steps, run.asBefore, seen.saidUndone, run.asDone, seen.saidFinished);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
    EXPECT_GT(seen.saidUndone, 0);
    EXPECT_GT(seen.saidFinished, 0);
    EXPECT_EQ(seen.checksFailed, 0) << "kelmor-cli check after the next start";
    for (int number : SavedDataFileNumbers(g_settings.g_edition)) {
        const std::string file = SaveFileBaseName(number) + ".DAT";
        if (fixture.count(file) && done.count(file)) {
            EXPECT_NE(done.at(file), fixture.at(file)) << file;
        }
    }
}

// 時間割保存 under a new name: the pair and the period list that names it are one operation. Killed
// before each of their disk steps, the next start leaves the old list without the pair, or the pair
// with the list naming it (and says so where it made the list follow).
TEST(WholeAfterKill, TimetableSaveAndItsPeriodListAreAllOldOrAllNewAfterTheNextStart) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const FolderState fixture = ReadFolderState(folder);
    const std::string listBefore = ReadBytes(folder / kPeriodListFileName);

    FolderState done;
    NextStarts seen;
    StepCrashCase crash;
    crash.folder = folder;
    crash.setUp = [&] { PutFolderState(folder, fixture); };
    crash.operation = [&] { return SaveTimetableFile("NEWPLAN") == TimetableFileResult::kDone; };
    bool whole = true;
    crash.nextStart = [&] {
        if (whole) {
            done = ReadFolderState(folder);
            whole = false;
        }
        NextStartOf(folder, fixture, done, nullptr, kPeriodListFollowedText, seen);
        // The list names the pair exactly while the pair stands.
        const bool pairStands = fs::exists(folder / "NEWPLAN.KLM");
        EXPECT_EQ(ReadBytes(folder / kPeriodListFileName) != listBefore, pairStands);
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("timetable save with its period list killed at %d steps: %d left as before, %d as done (%d said "
                "finished)\n",
                run.steps, run.asBefore, run.asDone, seen.saidFinished);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
    EXPECT_GT(seen.saidFinished, 0) << "a kill between the pair's commit and the list";
    EXPECT_EQ(seen.checksFailed, 0) << "kelmor-cli check after the next start";
    EXPECT_NE(done.at(kPeriodListFileName).find("NEWPLAN"), std::string::npos);
}

// 時間割保存 under a new name in a program whose steps fail one at a time (the Nth disk step fails, N
// = 0, 1, 2 ...): wherever the pair got past its commit and the period list could not be written
// after it, the list's follow mark stays, and the next start makes the list name the pair. The mark
// went with the failed write, and the list kept naming the old timetable beside the new pair.
TEST(WholeAfterKill, ATimetableSaveWhoseListCannotBeWrittenLeavesItsMarkForTheNextStart) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const FolderState fixture = ReadFolderState(folder);
    const auto listNames = [&] { return ReadBytes(folder / kPeriodListFileName).find("NEWPLAN") != std::string::npos; };
    int listFailed = 0;
    bool whole = false;
    for (long step = 0; step < 200 && !whole; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " fails");
        PutFolderState(folder, fixture);
        // The save runs in a program of its own, which a failed step leaves as it leaves the user's.
        const int saved = RunAsAnotherProgram([step] {
            TestFileFaults().failStep = int(step);
            return SaveTimetableFile("NEWPLAN") == TimetableFileResult::kDone;
        });
        ASSERT_GE(saved, 0);
        whole = saved == 0 && listNames() && !fs::exists(folder / kPeriodListFollowMark);
        if (!fs::exists(folder / "NEWPLAN.KLM") || listNames()) continue;
        ++listFailed;
        EXPECT_TRUE(fs::exists(folder / kPeriodListFollowMark)) << "the pair stands and nothing makes the list follow";
        ScriptedMessages start;
        start.AllowUnexpected(IDOK);
        ASSERT_TRUE(RecoverSplitAndSavesAtStart(folder));
        EXPECT_TRUE(listNames()) << "the next start left the list on the old timetable";
        EXPECT_FALSE(fs::exists(folder / kPeriodListFollowMark));
    }
    EXPECT_TRUE(whole) << "the save never got through";
    EXPECT_GT(listFailed, 0) << "no step of the list's write failed after the pair's commit";
}

// The same save cut short past the pair's commit, then the window's real start: the data-setting
// dialog's ● is on the timetable the list is to follow, the start makes the list name it and says
// so, and opening the row picked writes nothing back. The dialog read the list before the start
// settled it, and the start then wrote the old name back over the box's words.
TEST(WholeAfterKill, AStartAfterATimetableSaveCutShortPastItsCommitKeepsTheListOnTheNewPair) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    const std::string name = Sjis("本番二");
    StartedApp started([&](const fs::path& folder) {
        SaveHonban(folder);
        // Past the commit: the new pair's last file waits under its second name, the mark stands.
        fs::copy_file(folder / "本番.KLM", folder / "本番二.KLM.new.$$$");
        WriteBytes(folder / kPeriodListFollowMark,
                   "period list follows a timetable save\r\n0\r\n.\r\n" + name + "\r\nend\r\n");
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    EXPECT_TRUE(fs::exists(folder / "本番二.KLM"));
    EXPECT_FALSE(fs::exists(folder / kPeriodListFollowMark));
    EXPECT_EQ(PeriodTimetableName(0), name);
    EXPECT_NE(ReadBytes(folder / kPeriodListFileName).find(name), std::string::npos) << "the list names the new pair";
    bool said = false;
    for (const auto& box : messages.boxes()) said |= box.text.rfind(kPeriodListFollowedText, 0) == 0;
    EXPECT_TRUE(said);
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
    EXPECT_NE(ReadBytes(folder / kPeriodListFileName).find(name), std::string::npos) << "after the end too";
}

}  // namespace
