// A command lists the data folder once, however many saved timetables it holds: every name it
// looks for in any case (the installation's files, a timetable pair with its backups and the
// files of a save, the period's timetable) is found in that one listing, and what the command
// writes itself is seen there without listing it again.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/run_folder.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/creation_run.h"
#include "models/display/comparison.h"
#include "tests/cli/cli_run.h"
#include "tests/support/folder_listings.h"
#include "tests/support/test_support.h"

namespace {

TEST(CommandFolderListingTest, EachCommandListsAFolderOfManySavedTimetablesOnce) {
    TempDir dir;
    const fs::path folder = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save 本番").status, 0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331," + Sjis("本番") + "\r\n");
    const std::string timetable = ReadBytes(folder / "本番.KLM");
    for (int i = 1; i <= 300; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), timetable);

    // A table whose lines end in LF alone: resave writes it again, through the save of the tables.
    std::string teachers = ReadBytes(folder / "KLMTEAB0.DAT");
    std::erase(teachers, '\r');
    WriteBytes(folder / "KLMTEAB0.DAT", teachers);

    const std::string out = Quoted(dir / "書出.csv");
    // create last: it writes 本番 again (the old pair becoming its backups).
    for (const std::string& command : std::vector<std::string>{"check @", "hours @ --grade 1",
                                                               "export @ --screen 501 --timetable 本番 --format csv --out " + out,
                                                               "resave @", "create @ --empty --save 本番"}) {
        const std::string arguments = command.substr(0, command.find('@')) + Quoted(folder) +
                                      command.substr(command.find('@') + 1);
        SCOPED_TRACE(arguments);
        FolderListingWatch watch(folder);
        EXPECT_EQ(RunCli(arguments).status, 0);
        EXPECT_EQ(watch.Listings(), 1);
    }
    EXPECT_NE(ReadBytes(folder / "KLMTEAB0.DAT"), teachers) << "resave wrote the teachers again";
    EXPECT_TRUE(fs::exists(folder / "本番.BAK")) << "create wrote the pair again";
}

// A command never lists the system's temporary folder, however many entries it holds: what ended
// runs left is looked for only in the folder of the program's runs there, where an ended run's
// folder goes and a running one's stays, and the temporary folder's other entries stay as they are.
TEST(CommandFolderListingTest, ACommandLooksOnlyInTheFolderOfTheProgramsRunsUnderTheTemporaryFolder) {
    TempDir dir, temporary;
    const fs::path folder = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save 本番").status, 0);
    // The commands' temporary folder (TMPDIR) is one of the test's own, put back after.
    struct TemporaryFolderSet {
        explicit TemporaryFolderSet(const fs::path& folder) : had(std::getenv("TMPDIR") != nullptr) {
            if (had) kept = std::getenv("TMPDIR");
            setenv("TMPDIR", folder.c_str(), 1);
        }
        ~TemporaryFolderSet() {
            if (had) setenv("TMPDIR", kept.c_str(), 1);
            else unsetenv("TMPDIR");
        }
        bool had;
        std::string kept;
    } set(temporary.path());
    for (int i = 0; i < 300; ++i) WriteBytes(temporary / ("other" + std::to_string(i)), "");
    // A process that has ended, and this one, which runs.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const fs::path ended = RunFoldersHome() / (RunFolderStem(kComparisonFolderPrefix, child) + "-abcdef");
    const fs::path running = RunFoldersHome() / (RunFolderStem(kComparisonFolderPrefix, getpid()) + "-ghijkl");
    const fs::path outside = temporary / (RunFolderStem(kComparisonFolderPrefix, child) + "-mnopqr");
    for (const fs::path& made : {ended, running, outside}) fs::create_directories(made);
    ASSERT_EQ(RunFoldersHome().parent_path(), temporary.path());

    const std::string out = Quoted(dir / "書出.csv");
    for (const std::string& command : {std::string("check @"), "export @ --screen 551 --compare 本番 --format csv --out " + out}) {
        const std::string arguments = command.substr(0, command.find('@')) + Quoted(folder) +
                                      command.substr(command.find('@') + 1);
        SCOPED_TRACE(arguments);
        FolderListingWatch watch(temporary.path());
        EXPECT_EQ(RunCli(arguments).status, 0);
        EXPECT_EQ(watch.Listings(), 0);
    }
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(outside)) << "the temporary folder's own entries are no run's";
    EXPECT_EQ(std::distance(fs::directory_iterator(RunFoldersHome()), fs::directory_iterator()), 1)
        << "the comparison's folder went after use";
}

// A command (here in this process, with the scope kelmor-cli opens) lists the demo's folder as its
// load does, then another program acts in the folder before the command looks a timetable up.
class FolderChangedByAnotherProgram : public ::testing::TestWithParam<FolderSeen> {
protected:
    void SetUp() override {
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
        for (int i = 1; i <= 50; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), "saved");
        ResetAllState();
        SeeFolderChanges(GetParam());
    }
    void TearDown() override {
        TestFileFaults().Reset();
        ResetAllState();
    }
    void OtherProgram(const std::function<void()>& act) { ActInFolder(GetParam(), folder, act); }
    void LoadAsACommandDoes() {
        ASSERT_EQ(LoadCreationFolder(folder, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
        PrepareCreationStore();
    }
    // The folder's files whose names are name in any case.
    std::vector<std::string> FilesNamed(const std::string& name) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string listed = entry.path().filename().string();
            for (char& c : listed) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (listed == name) found.push_back(entry.path().filename().string());
        }
        return found;
    }
    TempDir dir;
    fs::path folder = dir / "demo-jhs";
};

// A second kelmor-cli saves jikan while this one works towards its save of JIKAN: the save
// replaces that file (kept as its backup), and the folder holds one timetable of the name.
TEST_P(FolderChangedByAnotherProgram, ASaveOfANameAnotherCommandSavedInOtherLettersReplacesThatFile) {
    const FolderListingScope command;
    LoadAsACommandDoes();
    OtherProgram([&] { ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save jikan").status, 0); });
    const std::string theirs = ReadBytes(folder / "jikan.KLM");
    ASSERT_EQ(SaveTimetableFiles(folder, "JIKAN"), TIMETABLE_SAVED);
    EXPECT_EQ(FilesNamed("jikan.klm"), std::vector<std::string>{"jikan.KLM"});
    const std::vector<std::string> backups = FilesNamed("jikan.bak");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(ReadBytes(folder / backups[0]) == theirs) << "the other command's save is the backup";
    EXPECT_FALSE(ReadBytes(folder / "jikan.KLM") == theirs);
}

// A colleague renames jikan.KLM to JIKAN.KLM after the command listed the folder: the command reads
// it (export and print read the timetable so), as it reads one that stood so from the start.
TEST_P(FolderChangedByAnotherProgram, ATimetableRenamedInItsLettersAfterTheListingIsRead) {
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save jikan").status, 0);
    const FolderListingScope command;
    LoadAsACommandDoes();
    OtherProgram([&] { fs::rename(folder / "jikan.KLM", folder / "JIKAN.KLM"); });
    EXPECT_EQ(OpenStartTimetable(folder, "jikan"), CREATION_RUN_DONE);
    int placed = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) placed += GetClassCellPiece(c, day, p) > 0;
    EXPECT_GT(placed, 100) << "the lessons of the timetable are placed";
}

INSTANTIATE_TEST_SUITE_P(Seen, FolderChangedByAnotherProgram, ::testing::ValuesIn(kFolderSeen), FolderSeenName);

}  // namespace
