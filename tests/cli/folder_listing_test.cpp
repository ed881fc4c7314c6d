// A command lists the data folder once, however many saved timetables it holds: every name it
// looks for in any case (the installation's files, a timetable pair with its backups and the
// files of a save, the period's timetable) is found in that one listing, and what the command
// writes itself is seen there without listing it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/folder_listings.h"
#include "tests/support/test_support.h"

namespace {

TEST(CommandFolderListingTest, EachCommandListsAFolderOfManySavedTimetablesOnce) {
    TempDir dir;
    const fs::path folder = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save 本番").status, 0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331," + Sjis("本番") + "\r\n");
    const std::string timetable = ReadBytes(folder / "本番.KLM");
    for (int i = 1; i <= 300; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), timetable);

    const std::string out = Quoted(dir / "書出.csv");
    // create last: it writes 本番 again (the old pair becoming its backups).
    for (const std::string& command : std::vector<std::string>{"check @", "hours @ --grade 1",
                                                               "export @ --screen 501 --timetable 本番 --format csv --out " + out,
                                                               "create @ --empty --save 本番"}) {
        const std::string arguments = command.substr(0, command.find('@')) + Quoted(folder) +
                                      command.substr(command.find('@') + 1);
        SCOPED_TRACE(arguments);
        FolderListingWatch watch(folder);
        EXPECT_EQ(RunCli(arguments).status, 0);
        EXPECT_EQ(watch.Listings(), 1);
    }
    EXPECT_TRUE(fs::exists(folder / "本番.BAK")) << "create wrote the pair again";
}

}  // namespace
