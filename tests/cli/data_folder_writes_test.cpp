// kelmor-cli writes nothing into the data folder but what resave and create write: an output of
// print or export inside the folder (a data file's name, a timetable's, a period folder, a link
// into it) and a --save name whose backup is a data file's backup are refused with nothing written;
// and a folder that an import cut short left is read by no command; a folder another program holds
// is named by its holder and not written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

fs::path CopyDemo(const TempDir& dir) {
    const fs::path copy = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", copy, fs::copy_options::recursive);
    return copy;
}

TEST(DataFolderWrites, OutputsInsideTheDataFolderAreRefused) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    fs::create_directories(folder / "04010930");
    WriteBytes(folder / "SAMPLE02.KLM", "a saved timetable");
    WriteBytes(folder / "notes.DAT", "a file of the school's own");
    fs::create_symlink(folder / "KLMROMB0.DAT", dir / "rooms.csv");
    fs::create_directory_symlink(folder, dir / "school");
    const auto before = FolderContents(folder);
    const std::string d = Quoted(folder);
    const char* const export503 = " --screen 503 --format ";
    const std::string cases[] = {
        "print " + d + " --screen 501 --pdf " + Quoted(folder / "KLMCODB0.DAT"),
        "print " + d + " --screen 501 --pdf " + Quoted(folder / "classes.pdf"),
        "print " + d + " --screen 210 --calendar year --pdf " + Quoted(folder / "04010930" / "year.pdf"),
        "print " + d + " --screen 501 --pdf " + Quoted(dir / "school" / "classes.pdf"),
        "export " + d + export503 + "csv --out " + Quoted(folder / "SAMPLE02.KLM"),
        "export " + d + export503 + "xml --out " + Quoted(folder / "KLMTEAB0.DAT"),
        "export " + d + export503 + "text --out " + Quoted(folder / "04010930" / ".." / "KLMLESB0.DAT"),
        "export " + d + export503 + "csv --out " + Quoted(dir / "rooms.csv"),
        "create " + d + " --save notes",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunCliWithErrors(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
        EXPECT_EQ(FolderContents(folder), before);
    }
    // The names of the program's own files are refused by the name check, as the window refuses them.
    for (const char* name : {"KLMCODB0", "klmdefs8.klm"}) {
        const ProgramRun run = RunCliWithErrors("create " + d + " --save " + name);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string("--save does not take ") + name), std::string::npos) << run.output;
        EXPECT_EQ(FolderContents(folder), before);
    }
    EXPECT_EQ(fs::read_symlink(dir / "rooms.csv"), folder / "KLMROMB0.DAT");
    // Beside the folder the same outputs are written.
    EXPECT_EQ(RunCli("export " + d + export503 + "xml --out " + Quoted(dir / "KLMTEAB0.DAT")).status, 0);
    EXPECT_EQ(RunCli("create " + d + " --save KLMCODB1").status, 0);
    EXPECT_TRUE(fs::exists(folder / "KLMCODB1.KLM"));
}

// The import's backup whole and most data files gone, as a kill left it: every command refuses the
// folder, says why, and writes nothing.
TEST(DataFolderWrites, AFolderThatAnImportCutShortLeftIsReadByNoCommand) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    fs::create_directory(folder / "import_backup.new");
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / "import_backup.new" / entry.path().filename());
    for (const char* gone : {"KLMTEAB0.DAT", "KLMLESB0.DAT", "KLMPIEB0.DAT", "KLMROMB0.DAT", "KLMCLAB0.DAT"})
        fs::remove(folder / gone);
    WriteBytes(folder / "KLMCODB0.DAT", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    const auto before = FolderContents(folder);
    const std::string d = Quoted(folder);
    const std::string cases[] = {
        "check " + d,
        "resave " + d,
        "pieces " + d + " --teacher T000000001",
        "create " + d,
        "print " + d + " --screen 501 --pdf " + Quoted(dir / "classes.pdf"),
        "export " + d + " --screen 503 --format csv --out " + Quoted(dir / "rooms.csv"),
        "hours " + d + " --grade 1",
        // The folder has no period list: the import cut short is named first.
        "free-teachers " + d + " --date 0415 --period 1",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunCliWithErrors(arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("was cut short"), std::string::npos) << run.output;
        EXPECT_EQ(FolderContents(folder), before);
    }
    EXPECT_FALSE(fs::exists(dir / "classes.pdf"));
    EXPECT_FALSE(fs::exists(dir / "rooms.csv"));
}

// With another computer's lock on the folder, resave and create name the holder and write nothing:
// resave instead of failing file by file, create before it loads the folder or runs the creation.
TEST(DataFolderWrites, ResaveAndCreateOfAFolderAnotherProgramHoldsNameTheHolderAndWriteNothing) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    WriteBytes(folder / "KLMLOCK0.LCK", "KELMOR FOLDER LOCK\r\nhost,kyoumu-pc\r\npid,18585\r\nstarted,4711\r\nsince,2026/12/14 16:30\r\n");
    const auto before = FolderContents(folder);
    const std::string d = Quoted(folder);
    for (const std::string& arguments : {"resave " + d, "create " + d + " --seed 1 --save 案", "create " + d + " --seed 1"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = RunCliWithErrors(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("（コンピューター kyoumu-pc、プロセス 18585、\nkyoumu-pc の時計で 2026/12/14 16:30 から）"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("loading the data folder"), std::string::npos) << "the creation ran: " << run.output;
        EXPECT_EQ(FolderContents(folder), before);
    }
}

// What a run killed while it took or let go of the folder's lock left beside it (its lock file being
// made, its removal mark) goes with resave's and create's settling, as with the window's start; a
// file of the lock that a program at work holds stays.
TEST(DataFolderWrites, ResaveAndCreateRemoveTheLeftoversOfTheLockThatNoProgramHolds) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir);
    const std::string d = Quoted(folder);
    const std::string held = "KLMLOCK0.LCK.new.4242.0badf00d.1234abcd.9";
    for (const std::string& arguments : {"resave " + d, "create " + d + " --seed 1 --save 案"}) {
        SCOPED_TRACE(arguments);
        WriteBytes(folder / "KLMLOCK0.LCK.new.18585.0badf00d.1234abcd.1", "KELMOR FOLDER LOCK\r\nhost,kyoumu-pc\r\n");
        WriteBytes(folder / "KLMLOCK0.LCK.new.18585.0badf00d.1234abcd.2", "");
        WriteBytes(folder / "KLMLOCK0.LCK.gone.0123456789abcdef.18585.0badf00d.1234abcd.3", "");
        WriteBytes(folder / held, "KELMOR FOLDER LOCK\r\n");
        const int fd = open((folder / held).c_str(), O_RDWR | O_CLOEXEC);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &range), 0);
        const ProgramRun run = RunCliWithErrors(arguments);
        close(fd);
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("KLMLOCK0.LCK", 0) == 0) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{held});
        fs::remove(folder / held);
    }
}

}  // namespace
