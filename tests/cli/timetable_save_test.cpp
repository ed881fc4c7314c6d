// A two-week timetable's save (NAME.KLM with NAME.KL2) killed at each of its disk steps, as a kill
// ends kelmor-cli create --save: kelmor-cli export reads both weeks of the old pair or both of the
// new one, and after the next start the folder holds the old pair or the new one with their backups.
#include <gtest/gtest.h>

#include <string>

#include "data/files/folder_lock.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "engine/creation_run.h"
#include "tests/cli/cli_run.h"
#include "tests/support/fault_steps.h"
#include "tests/support/layout_school.h"
#include "tests/support/test_support.h"

namespace {

// The class view of the timetable JIKAN of folder, week 1 and week 2, as kelmor-cli exports it.
std::string ExportBothWeeks(const fs::path& folder, const fs::path& out) {
    std::string weeks;
    for (const char* week : {"1", "2"}) {
        const fs::path csv = out / (std::string("week") + week + ".csv");
        const ProgramRun run = RunCli("export " + Quoted(folder) + " --screen 501 --timetable JIKAN --week " + week +
                                      " --format csv --out " + Quoted(csv));
        EXPECT_EQ(run.status, 0) << run.output;
        weeks += "week " + std::string(week) + ":\n" + ReadBytes(csv);
    }
    return weeks;
}

TEST(TimetableSave, ATwoWeekSaveKilledAtAnyStepIsExportedAsTheOldOrTheNewPair) {
    TempDir dir;
    const fs::path folder = dir / "school", other = dir / "other", out = dir / "out";
    fs::create_directories(out);
    WriteLayoutSchool(folder, {'G', 1, 3, false});
    fs::copy(folder, other, fs::copy_options::recursive);
    // The old pair, saved twice so that its backups stand; the new pair, made in a copy.
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --save JIKAN").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 3 --save JIKAN").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(other) + " --seed 2 --save JIKAN").status, 0);
    const std::string oldPair = ExportBothWeeks(folder, out), newPair = ExportBothWeeks(other, out);
    for (int file : {0, 1})
        ASSERT_NE(ReadBytes(TimetablePairFileToRead(folder, "JIKAN", file)),
                  ReadBytes(TimetablePairFileToRead(other, "JIKAN", file)))
            << "the pairs differ in week " << file + 1;
    const FolderState fixture = ReadFolderState(folder);

    // The new pair in the store, as create holds it before its save.
    ResetAllState();
    ASSERT_EQ(LoadCreationFolder(folder, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    ASSERT_EQ(OpenStartTimetable(other, "JIKAN"), CREATION_RUN_DONE);
    StepCrashCase crash;
    crash.folder = folder;
    crash.setUp = [&] { PutFolderState(folder, fixture); };
    crash.operation = [&] { return SaveTimetableFiles(folder, "JIKAN") == TIMETABLE_SAVED; };
    int exportedOld = 0, exportedNew = 0;
    crash.nextStart = [&] {
        const std::string exported = ExportBothWeeks(folder, out);
        exportedOld += exported == oldPair;
        exportedNew += exported == newPair;
        EXPECT_TRUE(exported == oldPair || exported == newPair) << "a week of each pair";
        EXPECT_EQ(RecoverTimetableSaves(folder), 0);
    };
    const StepCrashRun run = CrashEachStep(crash);
    // A next start follows each save that got through.
    std::printf("two-week save of JIKAN killed at %d steps: exported %d old, %d new; %d left as before, %d as done\n",
                run.steps, exportedOld, exportedNew - run.wholeRuns, run.asBefore, run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
}

}  // namespace

// Two programs of one computer save one name (SAME) on a mount that keeps byte-range locks per name
// (a FUSE mount that makes hard links), where the first one's lock, taken before its link, is not
// seen through the lock's name. The first is held before each disk step of its save while the second
// saves: the second is refused, naming the first, and changes nothing; the first's save ends as it
// does alone, its timetable in SAME.KLM.
TEST(TimetableSave, OfTwoProgramsSavingOneNameWhereLocksAreKeptPerNameOneIsRefused) {
    TempDir dir, locksPerName;
    const fs::path folder = dir / "school";
    WriteLayoutSchool(folder, {'G', 1, 3, false});
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --save ONE").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 2 --save TWO").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 3 --save SAME").status, 0);
    ASSERT_NE(ReadBytes(folder / "ONE.KLM"), ReadBytes(folder / "TWO.KLM"));
    ResetAllState();
    ASSERT_EQ(LoadCreationFolder(folder, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    const std::string locksFolder = locksPerName.path().string();
    TestFolderLockHooks().locksPerName = locksFolder.c_str();
    const FolderState fixture = ReadFolderState(folder);
    const auto first = [&] {
        return OpenStartTimetable(folder, "ONE") == CREATION_RUN_DONE && SaveTimetableFiles(folder, "SAME") == TIMETABLE_SAVED;
    };
    {
        HeldChild alone(first, -1);
        ASSERT_EQ(alone.Release(), 0);
    }
    const FolderState done = ReadFolderState(folder);
    ASSERT_EQ(ReadBytes(folder / "SAME.KLM"), ReadBytes(folder / "ONE.KLM"));
    int held = 0;
    for (long step = 0;; ++step) {
        PutFolderState(folder, fixture);
        HeldChild held1(first, step);
        if (!held1.held()) {
            EXPECT_EQ(held1.Release(), 0);
            break;
        }
        ++held;
        SCOPED_TRACE("the first held before step " + std::to_string(step));
        const FolderState whileHeld = ReadFolderState(folder);
        {
            ScriptedMessages messages;
            messages.AllowUnexpected(IDOK);
            ASSERT_EQ(OpenStartTimetable(folder, "TWO"), CREATION_RUN_DONE);
            EXPECT_EQ(SaveTimetableFiles(folder, "SAME"), TIMETABLE_WRITE_ERROR) << "both programs saved SAME";
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_NE(messages.boxes()[0].text.find("プロセス " + std::to_string(held1.pid())), std::string::npos)
                << messages.boxes()[0].text;
        }
        EXPECT_TRUE(ReadFolderState(folder) == whileHeld) << "the second changed the first's files";
        EXPECT_EQ(held1.Release(), 0);
        EXPECT_TRUE(ReadFolderState(folder) == done) << "the first's save did not end as alone";
    }
    TestFolderLockHooks() = FolderLockTestHooks{};
    EXPECT_GT(held, 3);
}

namespace {
// The boxes of a program run in a child process, kept in a file for the test to read.
class BoxesToFile : public IMessageService {
public:
    explicit BoxesToFile(fs::path file) : file_(std::move(file)) {}
    int Show(const std::string& text, const std::string&, unsigned) override {
        WriteBytes(file_, (fs::exists(file_) ? ReadBytes(file_) : std::string()) + text + "\n--\n");
        return IDOK;
    }

private:
    fs::path file_;
};
}  // namespace

// A program stopped before any step of a timetable's save (SAME) while another removes its lock (by
// hand, or taken over from a computer that seemed off) and saves SAME itself: resumed, the first
// writes nothing more, whatever of its save stood (its temporary file, which the other's save removed,
// included). Its save is reported failed with the words that its lock was lost, unless it had put
// SAME in place before it was stopped; SAME holds the other's timetable.
TEST(TimetableSave, AProgramWhoseLockWasRemovedWhileItSavedWritesNothingMore) {
    TempDir dir, boxes;
    const fs::path folder = dir / "school", said = boxes / "said.txt";
    WriteLayoutSchool(folder, {'G', 1, 3, false});
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --save ONE").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 2 --save TWO").status, 0);
    const std::string one = ReadBytes(folder / "ONE.KLM"), two = ReadBytes(folder / "TWO.KLM"),
                      oneSecondWeek = ReadBytes(folder / "ONE.KL2");
    ASSERT_NE(one, two);
    ResetAllState();
    ASSERT_EQ(LoadCreationFolder(folder, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    const FolderState fixture = ReadFolderState(folder);
    const fs::path lockFile = folder / kFolderLockFileName;
    const std::string lost = "このプログラムのものではなくなっていました。";
    int held = 0;
    for (long step = 0;; ++step) {
        PutFolderState(folder, fixture);
        fs::remove(said);
        HeldChild first(
            [&] {
                BoxesToFile box(said);
                SetMessageService(&box);
                const bool saved =
                    OpenStartTimetable(folder, "ONE") == CREATION_RUN_DONE && SaveTimetableFiles(folder, "SAME") == TIMETABLE_SAVED;
                SetMessageService(nullptr);
                return saved;
            },
            step);
        if (!first.held()) {
            EXPECT_EQ(first.Release(), 0);
            break;
        }
        // Held while it takes the lock, the first has no lock to lose.
        if (!fs::exists(lockFile) || ReadBytes(lockFile).find("pid," + std::to_string(first.pid()) + "\r\n") == std::string::npos) {
            EXPECT_EQ(first.Release(), 0);
            continue;
        }
        ++held;
        SCOPED_TRACE("the first held before step " + std::to_string(step));
        const bool putInPlace = fs::exists(folder / "SAME.KLM") && ReadBytes(folder / "SAME.KLM") == one &&
                                fs::exists(folder / "SAME.KL2") && ReadBytes(folder / "SAME.KL2") == oneSecondWeek;
        fs::remove(lockFile);
        // The other program, in a process of its own, saves SAME as no lock stood.
        ASSERT_EQ(RunAsAnotherProgram([&] {
                      ScriptedMessages messages;
                      messages.AllowUnexpected(IDOK);
                      return OpenStartTimetable(folder, "TWO") == CREATION_RUN_DONE &&
                             SaveTimetableFiles(folder, "SAME") == TIMETABLE_SAVED;
                  }),
                  0);
        const FolderState others = ReadFolderState(folder);
        ASSERT_EQ(ReadBytes(folder / "SAME.KLM"), two);
        const int status = first.Release();
        const FolderState after = ReadFolderState(folder);
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(others.count(name) && others.at(name) == bytes) << name << ": written by the first after its lock was removed";
        for (const auto& [name, bytes] : others) EXPECT_TRUE(after.count(name)) << name << ": removed by the first after its lock was removed";
        EXPECT_EQ(status, putInPlace ? 0 : 1) << (putInPlace ? "the pair stood as the first saved it" : "the pair not yet in place");
        const std::string told = fs::exists(said) ? ReadBytes(said) : std::string();
        EXPECT_EQ(told.find(lost) != std::string::npos, status == 1) << told;
    }
    EXPECT_GT(held, 3);
}
