// kelmor-cli reads a timetable file missing beside its backup (NAME.KLM beside NAME.BAK, NAME.KL2
// beside NAME.BK2) from the backup, as every reader of the program does, and says so on standard
// error as it says a data file that only its .BAK holds: export, hours, free-teachers and create
// give what the same timetable gives with its files in place. A two-week timetable whose second
// week's file is missing with no backup is refused, the file named. Nothing is written into the
// data folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/plan_base_files.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "engine/creation_run.h"
#include "engine/timetable_load.h"
#include "models/display/comparison.h"
#include "models/plan/hour_counts.h"
#include "tests/cli/cli_run.h"
#include "tests/support/fault_steps.h"
#include "tests/support/file_reads.h"

namespace {

const std::string kName = "本番";

class CliTimetableReaders : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_ / "demo-jhs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder_, fs::copy_options::recursive);
        DemoInVariableTwoWeeks(folder_);
        ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 1 --optimise none --save " + kName).status, 0);
        ASSERT_TRUE(fs::exists(folder_ / (kName + ".KL2")));
        WriteBytes(folder_ / "klmkik00.dat", "01,0401,0331," + Sjis(kName) + "\r\n");
    }

    // Each command that reads the timetable the period list names, and what it gives: its
    // standard output, and for export the file it writes.
    struct Command {
        std::string name, arguments;
    };
    std::vector<Command> Commands() const {
        return {{"export", "export " + Quoted(folder_) + " --screen 501 --week 2 --format csv --out " + Quoted(Out())},
                {"hours", "hours " + Quoted(folder_) + " --grade 1"},
                {"free-teachers", "free-teachers " + Quoted(folder_) + " --date 0609 --period 2"},
                {"create", "create " + Quoted(folder_) + " --seed 1 --optimise none"}};
    }
    fs::path Out() const { return dir_ / "out.csv"; }
    std::string Gives(const Command& command) {
        fs::remove(Out());
        const ProgramRun run = RunCli(command.arguments);
        EXPECT_EQ(run.status, 0) << command.name;
        return run.output + (fs::exists(Out()) ? ReadBytes(Out()) : std::string());
    }

    TempDir dir_;
    fs::path folder_;
};

TEST_F(CliTimetableReaders, EveryCommandReadsAFileMissingBesideItsBackupFromItAndSaysSo) {
    std::map<std::string, std::string> whole;
    for (const Command& command : Commands()) whole[command.name] = Gives(command);
    // A save of an older version cut between its renames, in each file of the pair.
    fs::rename(folder_ / (kName + ".KLM"), folder_ / (kName + ".BAK"));
    fs::rename(folder_ / (kName + ".KL2"), folder_ / (kName + ".BK2"));
    const FolderState before = ReadFolderState(folder_);
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        EXPECT_EQ(Gives(command), whole[command.name]) << "the backups give what the pair gave";
        const std::string said = RunCliWithErrors(command.arguments).output;
        const std::string about = command.name == "hours" ? "period 1 (04010331): " : "";
        EXPECT_NE(said.find("kelmor-cli: " + about + kName + ".KLM missing; only its .BAK is there, read in its place\n"),
                  std::string::npos) << said;
        EXPECT_NE(said.find("kelmor-cli: " + about + kName + ".KL2 missing; only its .BK2 is there, read in its place\n"),
                  std::string::npos) << said;
    }
    fs::remove(Out());
    EXPECT_EQ(ReadFolderState(folder_), before) << "nothing is brought back: kelmor-cli writes nothing";
}

// Each file of the pair is read from disk once by each of its readers: every command of
// kelmor-cli (and its print) opens each once; in this process, a command's load, the window's open
// (時間割読込, the start), a screen's load of the working timetable, the print tool's open, 比較
// and the hour counts open each once and read no more bytes than one reading of each file they
// open.
TEST_F(CliTimetableReaders, EveryReaderOpensAndReadsEachFileOfThePairOnce) {
    const std::string klm = kName + ".KLM", kl2 = kName + ".KL2";
    std::vector<Command> commands = Commands();
    commands.push_back({"print", "print " + Quoted(folder_) + " --screen 501 --pdf " + Quoted(dir_ / "print.pdf")});
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        FileReadWatch watch(folder_);
        EXPECT_EQ(RunCli(command.arguments).status, 0);
        watch.Stop();
        EXPECT_EQ(watch.Openings(klm), 1);
        EXPECT_EQ(watch.Openings(kl2), 1);
    }

    ResetAllState();
    ScriptedMessages messages;
    ASSERT_EQ(LoadCreationFolder(folder_, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    // The period list and the plan's files, as the window's start and kelmor-cli hours load them.
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    const std::string name = Sjis(kName);
    const struct {
        const char* what;
        std::function<void()> read;
    } readers[] = {
        {"a command's load", [&] { EXPECT_EQ(OpenStartTimetable(folder_, name), CREATION_RUN_DONE); }},
        {"the window's open", [&] { EXPECT_EQ(OpenTimetable(name, nullptr), 1); }},
        {"a screen's load of the working timetable", [&] { LoadWorkTimetable(nullptr); }},
        {"the print tool's open", [&] { EXPECT_EQ(OpenTimetableByName(folder_, name + ".KLM", nullptr), 1); }},
        {"a comparison",
         [&] {
             EXPECT_EQ(LoadComparisonTimetable(folder_, name, nullptr, folder_ / kPeriodTimetableFileName), COMPARE_LOADED);
         }},
        {"the hour counts",
         [&] {
             YearTimetables year;
             EXPECT_EQ(ReadYearTimetables(year, {false, folder_, name}), 0);
             EXPECT_FALSE(NoTimetableRead(year));
         }},
    };
    // The comparison keeps the current timetable in the data folder here, a write under the folder's
    // lock: held here for all the readers, so that the reading of the lock's own file (which is
    // removed by the time the bytes are counted) is not taken for a second reading of the pair.
    const FolderLock lock(folder_);
    ASSERT_TRUE(lock.Held());
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.what);
        FileReadWatch watch(folder_);
        reader.read();
        watch.Stop();
        EXPECT_EQ(watch.Openings(klm), 1);
        EXPECT_EQ(watch.Openings(kl2), 1);
        // What this process reads of /proc to count the bytes is the only other reading.
        EXPECT_LE(watch.BytesRead(), watch.BytesOfOpenings() + 512) << "a file read more than once in one opening";
    }
    EXPECT_TRUE(messages.boxes().empty());
    ResetAllState();
}

TEST_F(CliTimetableReaders, ATwoWeekTimetableWithoutItsSecondWeekFileIsRefusedWithTheFileNamed) {
    fs::remove(folder_ / (kName + ".KL2"));
    const FolderState before = ReadFolderState(folder_);
    const ProgramRun run = RunCliWithErrors(Commands()[0].arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("kelmor-cli: the timetable " + kName + " was read only in part: ２週目のファイル「" + kName +
                              ".KL2」がありません\n"),
              std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Out()));
    EXPECT_EQ(ReadFolderState(folder_), before);
}


// Another program (a second kelmor, a copy by hand) puts the files of another spelling of the name
// in place while a reader reads the pair, after its first week's file: the files of the spelling
// that came first are there before the reader looks for its second week's. Every reader reads the
// pair of the one spelling it chose for the name before it read, whichever order the folder lists
// them in, and opens no file of the other.
std::function<void()> g_otherProgramCopiesIn;
void OtherProgramCopiesInDuringTheRead(const fs::path& path) {
    if (!g_otherProgramCopiesIn || path.filename() == kPeriodTimetableFileName) return;
    std::exchange(g_otherProgramCopiesIn, nullptr)();
}

TEST_F(CliTimetableReaders, EveryReaderTakesOneSpellingWhileAnotherProgramPutsAnotherInPlace) {
    // The name's pair, saved by the program as jikan, and another timetable's bytes for the twin.
    for (const char* saved : {"jikan", "other"})
        ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed " + (saved[0] == 'j' ? "1" : "2") +
                         " --optimise none --save " + saved)
                      .status,
                  0);
    std::map<std::string, std::string> pair, otherPair;
    for (const char* ext : {".KLM", ".KL2"}) {
        pair[ext] = ReadBytes(folder_ / (std::string("jikan") + ext));
        otherPair[ext] = ReadBytes(folder_ / (std::string("other") + ext));
        fs::remove(folder_ / (std::string("jikan") + ext));
        fs::remove(folder_ / (std::string("other") + ext));
    }
    ResetAllState();
    ScriptedMessages messages;
    messages.AllowUnexpected();
    // The lock below is the test's, held around the reads it counts.
    messages.AllowBoxesUnderTheTestsLock();
    ASSERT_EQ(LoadCreationFolder(folder_, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    const FolderLock lock(folder_);
    ASSERT_TRUE(lock.Held());

    struct Spellings {
        const char* asked;  // the name the reader is given (UTF-8)
        const char* taken;  // the only spelling whose files stand when the read begins
        const char* comes;  // the spelling another program puts in place during the read
    };
    const Spellings spellings[] = {
        {"Jikan", "jikan", "JIKAN"},  // JIKAN comes first by its bytes
        {"Q6～1", "Q6〜1", "Q6～1"},  // the program's own spelling, as a second kelmor saves it
    };
    const struct {
        const char* what;
        std::function<void(const std::string&)> read;
    } readers[] = {
        {"a command's load", [&](const std::string& name) { static_cast<void>(OpenStartTimetable(folder_, name)); }},
        {"the window's open", [&](const std::string& name) { static_cast<void>(OpenTimetable(name, nullptr)); }},
        {"the print tool's open",
         [&](const std::string& name) { static_cast<void>(OpenTimetableByName(folder_, name + ".KLM", nullptr)); }},
        {"a comparison",
         [&](const std::string& name) {
             static_cast<void>(LoadComparisonTimetable(folder_, name, nullptr, folder_ / kPeriodTimetableFileName));
         }},
        {"the hour counts",
         [&](const std::string& name) {
             YearTimetables year;
             EXPECT_EQ(ReadYearTimetables(year, {false, folder_, name}), 0);
         }},
    };
    const fs::path stage = dir_ / "stage";
    for (const auto& reader : readers)
        for (const Spellings& s : spellings)
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(std::string(reader.what) + ": " + s.asked + " read from " + s.taken + " while " + s.comes +
                             " comes" + (backwards ? ", listed backwards" : ""));
                for (const auto& [ext, bytes] : pair) WriteBytes(folder_ / (s.taken + ext), bytes);
                fs::create_directories(stage);
                for (const auto& [ext, bytes] : otherPair) WriteBytes(stage / (s.comes + ext), bytes);
                // Renamed in, so that only the reader's openings are counted.
                g_otherProgramCopiesIn = [&] {
                    for (const auto& [ext, bytes] : otherPair) fs::rename(stage / (s.comes + ext), folder_ / (s.comes + ext));
                };
                TestFileFaults().listedBackwards = backwards;
                TestFileFaults().beforeRead = OtherProgramCopiesInDuringTheRead;
                FileReadWatch watch(folder_);
                reader.read(Sjis(s.asked));
                watch.Stop();
                TestFileFaults().Reset();
                EXPECT_FALSE(g_otherProgramCopiesIn) << "the other program did not act during the read";
                g_otherProgramCopiesIn = nullptr;
                for (const char* ext : {".KLM", ".KL2"}) {
                    EXPECT_EQ(watch.Openings(s.taken + std::string(ext)), 1) << s.taken << ext;
                    EXPECT_EQ(watch.Openings(s.comes + std::string(ext)), 0) << s.comes << ext << " read as the name's";
                }
                for (const char* spelling : {s.taken, s.comes})
                    for (const char* ext : {".KLM", ".KL2"}) fs::remove(folder_ / (spelling + std::string(ext)));
            }
    ResetAllState();
}


// The timetable the period list names beside a file of another spelling of its name (JIKAN.KLM
// copied in beside jikan): every command that reads it without --timetable says which file it
// leaves, as the window's open does.
TEST_F(CliTimetableReaders, EveryCommandReadingThePeriodListsTimetableNamesItsTwin) {
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 1 --optimise none --save jikan").status, 0);
    WriteBytes(folder_ / "JIKAN.KLM", ReadBytes(folder_ / "jikan.KLM"));
    WriteBytes(folder_ / "klmkik00.dat", "01,0401,0331,jikan\r\n");
    std::vector<Command> commands = Commands();
    commands.push_back({"print", "print " + Quoted(folder_) + " --screen 501 --pdf " + Quoted(dir_ / "print.pdf")});
    for (const Command& command : commands) {
        if (command.name == "hours" || command.name == "free-teachers") continue;  // every period's, not one
        SCOPED_TRACE(command.name);
        const ProgramRun run = RunCliWithErrors(command.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("kelmor-cli: the period list's timetable jikan: JIKAN.KLM reads as the same name in "
                                  "another spelling; it is neither read nor written\n"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
