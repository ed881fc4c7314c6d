// The one safe writer: a temporary file is created exclusively (a stale file or a link planted
// under its name is removed, never followed), and ReplaceWithTempFile puts it in place by one
// rename, leaving the old file whole when a step fails. Names found whatever their case, with the
// folder listed once per load.
#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/timetable_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/folder_listings.h"
#include "tests/support/test_support.h"

namespace {

class SafeWriterTest : public ::testing::Test {
protected:
    void TearDown() override { TestFileFaults().Reset(); }
    TempDir dir_;
};

TEST_F(SafeWriterTest, ATemporaryFileIsNeverWrittenThroughALinkOrOverAStaleFile) {
    const fs::path victim = dir_ / "victim", linked = dir_ / "linked.$$$", stale = dir_ / "stale.$$$";
    std::ofstream(victim, std::ios::binary) << "keep me";
    fs::create_symlink(victim, linked);
    std::ofstream(stale, std::ios::binary) << "an older save's leftovers, longer than the new text";
    for (const fs::path& temp : {linked, stale}) {
        SCOPED_TRACE(temp.filename().string());
        TextFileWriter out;
        ASSERT_TRUE(out.Open(temp));
        ASSERT_TRUE(out.WriteLine("new"));
        ASSERT_TRUE(out.Close());
        EXPECT_FALSE(fs::is_symlink(temp));
        EXPECT_EQ(ReadBytes(temp), "new\r\n");
    }
    EXPECT_EQ(ReadBytes(victim), "keep me");
}

TEST_F(SafeWriterTest, TheTemporaryFileReplacesTheTargetByOneRenameOrNotAtAll) {
    const fs::path target = dir_ / "out.txt", temp = dir_ / "out.txt.$$$";
    std::ofstream(target, std::ios::binary) << "old";
    for (int fault : {0, 1}) {
        SCOPED_TRACE(fault);
        TextFileWriter out;
        ASSERT_TRUE(out.Open(temp));
        ASSERT_TRUE(out.WriteRaw("new"));
        if (fault == 0) TestFileFaults().failClose = 0;
        else TestFileFaults().failRename = 0;
        EXPECT_FALSE(ReplaceWithTempFile(out, temp, target));
        EXPECT_EQ(ReadBytes(target), "old");
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    }
    TextFileWriter out;
    ASSERT_TRUE(out.Open(temp));
    ASSERT_TRUE(out.WriteRaw("new"));
    ASSERT_TRUE(ReplaceWithTempFile(out, temp, target));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

// What a folder lists, as ResolveExistingPath finds it, outside a load and inside one.
TEST(FolderListingTest, ANameIsFoundWhateverTheCaseOfItsLettersInsideALoadAndOutside) {
    TempDir dir;
    std::ofstream(dir / "klmteab0.dat") << "x";
    std::ofstream(dir / "PLANTED.KLM") << "x";
    std::ofstream(dir / "\x8e\x9e\x8a\xd4.KLM") << "x";  // a Shift-JIS name of an older folder
    for (bool inLoad : {false, true}) {
        SCOPED_TRACE(inLoad ? "in a load" : "outside");
        std::optional<FolderListingScope> scope;
        if (inLoad) scope.emplace();
        EXPECT_EQ(ResolveExistingPath(dir.path(), "KLMTEAB0.DAT"), dir / "klmteab0.dat");
        EXPECT_EQ(ResolveExistingPath(dir.path(), "planted.klm"), dir / "PLANTED.KLM");
        EXPECT_EQ(ResolveExistingPath(dir.path(), "PLANTED.KLM"), dir / "PLANTED.KLM");
        EXPECT_EQ(ResolveExistingPath(dir.path(), "\x8e\x9e\x8a\xd4.klm"), dir / "\x8e\x9e\x8a\xd4.KLM");
        EXPECT_EQ(ResolveExistingPath(dir.path(), "KLMROOB0.DAT"), dir / "KLMROOB0.DAT") << "missing: as given";
        EXPECT_EQ(ResolveExistingPath(dir / "none", "KLMTEAB0.DAT"), dir / "none" / "KLMTEAB0.DAT");
    }
}

// A folder of thousands of names is read in several blocks of the system's records: every name comes
// back whole, found in any case, and a walk that passes over the files meets only the others.
TEST(FolderListingTest, AFolderOfThousandsOfNamesIsListedWholeAndAWalkPastItsFilesMeetsTheRest) {
    TempDir dir;
    std::vector<std::string> made;
    for (int i = 0; i < 3000; ++i) {
        const std::string number = std::to_string(i);
        made.push_back(i % 2 ? "T" + number + ".KLM" : "時間割～" + number + std::string(i % 7, 'x') + ".BAK");
        std::ofstream(dir / made.back()) << "x";
    }
    fs::create_directory(dir / "2024.$1");
    fs::create_symlink(dir / made.front(), dir / "link.KLM");
    made.push_back("2024.$1");
    made.push_back("link.KLM");
    std::sort(made.begin(), made.end());
    for (bool inScope : {false, true}) {
        SCOPED_TRACE(inScope ? "in a scope" : "outside");
        std::optional<FolderListingScope> scope;
        if (inScope) scope.emplace();
        std::vector<std::string> listed = FolderEntryNames(dir.path());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, made);
        EXPECT_EQ(ResolveExistingPath(dir.path(), "t2999.klm"), dir / "T2999.KLM");
        std::vector<std::string> others;
        EXPECT_FALSE(AnyFolderEntryButFiles(dir.path(), [&](std::string_view name) {
            others.emplace_back(name);
            return false;
        }));
        std::sort(others.begin(), others.end());
        EXPECT_EQ(others, (std::vector<std::string>{"2024.$1", "link.KLM"}));
    }
}

// The names that differ from one only in case are found among thousands, by a kept listing's index
// as by a fresh read, with one the program writes in the scope; a visit that answers true ends it.
TEST(FolderListingTest, TheNamesOfOneInAnyCaseAreFoundAmongThousands) {
    TempDir dir;
    for (int i = 0; i < 2000; ++i) std::ofstream(dir / ("T" + std::to_string(i) + ".KLM")) << "x";
    for (const char* name : {"時間割.KLM", "時間割.klm", "時間割.KLM.BAK", "時間割X.KLM"}) std::ofstream(dir / name) << "x";
    for (bool inScope : {false, true}) {
        SCOPED_TRACE(inScope ? "in a scope" : "outside");
        std::optional<FolderListingScope> scope;
        if (inScope) scope.emplace();
        const auto found = [&](std::string_view name) {
            std::vector<std::string> names;
            EXPECT_FALSE(AnyFolderEntryIgnoringCase(dir.path(), name, [&](std::string_view entry) {
                names.emplace_back(entry);
                return false;
            }));
            std::sort(names.begin(), names.end());
            return names;
        };
        EXPECT_EQ(found("時間割.Klm"), (std::vector<std::string>{"時間割.KLM", "時間割.klm"}));
        EXPECT_EQ(found("t1999.klm"), (std::vector<std::string>{"T1999.KLM"}));
        EXPECT_EQ(found("T2000.KLM"), (std::vector<std::string>{}));
        int visits = 0;
        EXPECT_TRUE(AnyFolderEntryIgnoringCase(dir.path(), "時間割.KLM", [&](std::string_view) { return ++visits > 0; }));
        EXPECT_EQ(visits, 1);
        if (inScope) {
            TextFileWriter out;
            ASSERT_TRUE(out.Open(dir / "t2000.klm.$$$"));
            ASSERT_TRUE(out.Close());
            ASSERT_TRUE(RenameFile(dir / "t2000.klm.$$$", dir / "t2000.klm"));
            EXPECT_EQ(found("T2000.KLM"), (std::vector<std::string>{"t2000.klm"})) << "written in the scope";
        }
    }
}

// A load keeps the names it listed; whatever the program itself writes, renames or removes meanwhile
// is seen at once.
TEST(FolderListingTest, WhatTheProgramChangesDuringALoadIsSeenAtOnce) {
    TempDir dir;
    const FolderListingScope load;
    EXPECT_EQ(ResolveExistingPath(dir.path(), "A.DAT"), dir / "A.DAT");
    TextFileWriter out;
    ASSERT_TRUE(out.Open(dir / "a.dat.$$$"));
    ASSERT_TRUE(out.Close());
    ASSERT_TRUE(RenameFile(dir / "a.dat.$$$", dir / "a.dat"));
    EXPECT_EQ(ResolveExistingPath(dir.path(), "A.DAT"), dir / "a.dat") << "written";
    ASSERT_TRUE(RenameFile(dir / "a.dat", dir / "b.dat"));
    EXPECT_EQ(ResolveExistingPath(dir.path(), "A.DAT"), dir / "A.DAT") << "renamed away";
    EXPECT_EQ(ResolveExistingPath(dir.path(), "B.DAT"), dir / "b.dat") << "renamed to";
    ASSERT_TRUE(RemoveFile(dir / "b.dat"));
    EXPECT_EQ(ResolveExistingPath(dir.path(), "B.DAT"), dir / "B.DAT") << "removed";
    ASSERT_TRUE(MakeFolder(dir / "sub"));
    EXPECT_EQ(ResolveExistingPath(dir.path(), "SUB"), dir / "sub") << "folder made";
}

// The names of a folder as the disk holds them now, in order.
std::vector<std::string> NamesOnDisk(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesOf(const std::vector<fs::path>& files) {
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(file.filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A timetable pair saved in a command, over a file whose name is in small letters, among many:
// every look-up after it finds what the save left (the new file under the old name, the backup
// under the name the save gave it, no temporary file), as the folder listed again would.
TEST(FolderListingTest, WhatAPairSaveLeavesIsFoundByTheNextLookUpWithoutListingAgain) {
    TempDir dir;
    for (int i = 0; i < 50; ++i) WriteBytes(dir / ("T" + std::to_string(100 + i) + ".KLM"), "saved");
    WriteBytes(dir / "old.klm", "first");
    FolderListingWatch watch(dir.path());
    int ownListings = 0;
    const auto onDisk = [&] {
        ++ownListings;
        return NamesOnDisk(dir.path());
    };
    const FolderListingScope command;
    EXPECT_EQ(TimetablePairFileToRead(dir.path(), "OLD", 0), dir / "old.klm");
    EXPECT_EQ(ResolveExistingPath(dir.path(), "OLD.BAK"), dir / "OLD.BAK") << "no backup yet";
    for (const char* bytes : {"second", "third"}) {
        SCOPED_TRACE(bytes);
        TextFileWriter out;
        ASSERT_TRUE(out.Open(TimetablePairTempPath(dir.path(), "OLD", 0)));
        ASSERT_TRUE(out.WriteRaw(bytes));
        ASSERT_TRUE(out.Close());
        ASSERT_EQ(CommitTimetablePair(dir.path(), "OLD", 1), 0);
        const fs::path read = TimetablePairFileToRead(dir.path(), "OLD", 0);
        EXPECT_EQ(read, dir / "old.klm");
        EXPECT_EQ(ReadBytes(read), bytes);
        const fs::path backup = ResolveExistingPath(dir.path(), "old.bak");
        EXPECT_TRUE(FileExists(backup)) << backup;
        EXPECT_EQ(NamesOf(RegularFilesIn(dir.path())), onDisk());
    }
    ASSERT_TRUE(RenameFile(dir / "old.klm", dir / "New.klm"));
    EXPECT_EQ(ResolveExistingPath(dir.path(), "NEW.KLM"), dir / "New.klm") << "renamed";
    EXPECT_EQ(ResolveExistingPath(dir.path(), "OLD.KLM"), dir / "OLD.KLM") << "renamed away";
    EXPECT_EQ(NamesOf(RegularFilesIn(dir.path())), onDisk());
    EXPECT_EQ(watch.Listings() - ownListings, 1);
}

// A file copied in by hand while the program waits for the user (a dialog, a box) is found then
// and after, however the folder was listed before.
TEST(FolderListingTest, AFileCopiedInWhileTheProgramWaitsForTheUserIsFound) {
    TempDir dir;
    const FolderListingScope start;
    EXPECT_EQ(ResolveExistingPath(dir.path(), "HAND.KLM"), dir / "HAND.KLM");
    {
        const FolderListingPause waiting;
        std::ofstream(dir / "hand.klm") << "x";
        EXPECT_EQ(ResolveExistingPath(dir.path(), "HAND.KLM"), dir / "hand.klm") << "while it waits";
        std::ofstream(dir / "more.klm") << "x";
        EXPECT_EQ(ResolveExistingPath(dir.path(), "MORE.KLM"), dir / "more.klm") << "nothing kept while it waits";
    }
    EXPECT_EQ(ResolveExistingPath(dir.path(), "MORE.KLM"), dir / "more.klm") << "after";
}

// Another program (a second kelmor-cli, a colleague's file manager) changes the folder after a
// command listed it, before or after the command writes there itself: the next look-up finds what
// the disk holds, never what the listing held. So also where the folder's times say nothing of the
// change (set back, as a coarse clock leaves them), and where the system gives no notice of a
// folder's changes (a folder that other computers share).
TEST(FolderListingTest, WhatAnotherProgramChangesAfterTheListingIsFoundByTheNextLookUp) {
    struct Case {
        const char* what;
        const char* standing;  // the file before the listing ("" none)
        std::function<void(const fs::path&)> otherProgram;
        const char* lookedFor;
        const char* found;  // the path ResolveExistingPath gives
        bool exists;
    };
    const Case cases[] = {
        {"renamed in its letters", "jikan.KLM", [](const fs::path& d) { fs::rename(d / "jikan.KLM", d / "JIKAN.KLM"); },
         "jikan.KLM", "JIKAN.KLM", true},
        {"added in other letters", "", [](const fs::path& d) { WriteBytes(d / "Jikan.KLM", "theirs"); }, "JIKAN.KLM",
         "Jikan.KLM", true},
        {"added under the name looked for", "", [](const fs::path& d) { WriteBytes(d / "本番.KLM", "theirs"); },
         "本番.KLM", "本番.KLM", true},
        {"removed", "jikan.KLM", [](const fs::path& d) { fs::remove(d / "jikan.KLM"); }, "JIKAN.KLM", "JIKAN.KLM", false},
    };
    const struct ResetFaults {
        ~ResetFaults() { TestFileFaults().Reset(); }
    } resetFaults;
    for (const FolderSeen& seen : kFolderSeen) {
        for (const Case& c : cases)
            for (bool ownWriteBetween : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", seen " + seen.name +
                             (ownWriteBetween ? ", then the program writes in the folder" : ""));
                TestFileFaults().Reset();
                SeeFolderChanges(seen);
                TempDir dir;
                for (int i = 0; i < 20; ++i) WriteBytes(dir / ("T" + std::to_string(100 + i) + ".KLM"), "saved");
                if (*c.standing) WriteBytes(dir / c.standing, "ours");
                const FolderListingScope command;
                // A file the school does not have, looked for as a load looks for many: the folder is listed.
                EXPECT_EQ(ResolveExistingPath(dir.path(), "KLMROMB0.BAK"), dir / "KLMROMB0.BAK");
                EXPECT_EQ(FileExists(ResolveExistingPath(dir.path(), c.lookedFor)), *c.standing != '\0');
                ActInFolder(seen, dir.path(), [&] { c.otherProgram(dir.path()); });
                if (ownWriteBetween) {
                    // What the program writes itself is entered in the listing: it must not pass for
                    // all that changed.
                    TextFileWriter out;
                    ASSERT_TRUE(out.Open(dir / "KLMTEAB0.DAT.$$$"));
                    ASSERT_TRUE(out.Close());
                    ASSERT_TRUE(RemoveFile(dir / "KLMTEAB0.DAT.$$$"));
                }
                const fs::path path = ResolveExistingPath(dir.path(), c.lookedFor);
                EXPECT_EQ(path, dir / c.found);
                EXPECT_EQ(FileExists(path), c.exists);
            }
    }
}

// A dialog waits for the user (the program keeps no listing meanwhile); what one of its steps
// looks for in a folder of many files (a save, a deletion and the list made again) is found in
// one listing of that step.
TEST(FolderListingTest, AStepTakenWhileTheProgramWaitsForTheUserListsTheFolderOnce) {
    TempDir dir;
    for (int i = 0; i < 100; ++i) WriteBytes(dir / ("T" + std::to_string(100 + i) + ".KLM"), "saved");
    const FolderListingScope start;
    const FolderListingPause waiting;
    FolderListingWatch watch(dir.path());
    {
        const FolderListingScope step;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(ResolveExistingPath(dir.path(), "t" + std::to_string(100 + i) + ".bak"),
                      dir / ("t" + std::to_string(100 + i) + ".bak"));
    }
    EXPECT_EQ(watch.Listings(), 1);
}

// What another program adds between two loads is seen by the second.
TEST(FolderListingTest, TheNextLoadListsTheFolderAgain) {
    TempDir dir;
    {
        const FolderListingScope load;
        EXPECT_EQ(ResolveExistingPath(dir.path(), "C.DAT"), dir / "C.DAT");
    }
    std::ofstream(dir / "c.dat") << "x";
    const FolderListingScope load;
    EXPECT_EQ(ResolveExistingPath(dir.path(), "C.DAT"), dir / "c.dat");
}

// Where the system gives no notice of a folder's changes, another program adds a file after a
// command listed the folder, and the folder's times moved; then the program writes there itself.
// Its own write brings the listing in line with the folder's times: it must not hide the other
// program's file, which the folder's next listing holds.
TEST(FolderListingTest, AnotherProgramsFileIsListedAfterTheProgramsOwnWriteWhereNoNoticesCome) {
    const struct ResetFaults {
        ~ResetFaults() { TestFileFaults().Reset(); }
    } resetFaults;
    TestFileFaults().withoutFolderNotices = true;
    TempDir dir;
    WriteBytes(dir / "T100.KLM", "saved");
    const FolderListingScope command;
    EXPECT_EQ(NamesOf(RegularFilesIn(dir.path())), std::vector<std::string>{"T100.KLM"});
    // The other program's change, and the folder's times unlike those of the listing.
    WriteBytes(dir / "theirs.klm", "theirs");
    fs::last_write_time(dir.path(), fs::last_write_time(dir.path()) - std::chrono::hours(24));
    TextFileWriter out;
    ASSERT_TRUE(out.Open(dir / "KLMTEAB0.DAT.$$$"));
    ASSERT_TRUE(out.Close());
    ASSERT_TRUE(RenameFile(dir / "KLMTEAB0.DAT.$$$", dir / "KLMTEAB0.DAT"));
    EXPECT_EQ(NamesOf(RegularFilesIn(dir.path())), NamesOnDisk(dir.path()));
    EXPECT_EQ(NamesOnDisk(dir.path()), (std::vector<std::string>{"KLMTEAB0.DAT", "T100.KLM", "theirs.klm"}));
}

// The system lost notices (more changes came than it holds before the program read them): the other
// program's change to a listed folder whose times it set back is among those lost. Nothing the
// program kept is trusted then, and the folder's next listing holds the change.
TEST(FolderListingTest, AChangeWhoseNoticeWasLostIsFoundByTheNextLookUp) {
    long queued = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    if (queued <= 0 || queued > (1L << 20)) GTEST_SKIP() << "the system's queue of notices is not known to be small";
    const struct ResetFaults {
        ~ResetFaults() { TestFileFaults().Reset(); }
    } resetFaults;
    TestFileFaults().folderChangeTimeIsWriteTime = true;
    TempDir listed, busy;
    WriteBytes(listed / "T100.KLM", "saved");
    const FolderListingScope command;
    EXPECT_EQ(NamesOf(RegularFilesIn(listed.path())), std::vector<std::string>{"T100.KLM"});
    EXPECT_TRUE(NamesOf(RegularFilesIn(busy.path())).empty());
    ASSERT_NE(FolderListingVersion(listed.path()), 0u) << "no notices come of the folder";
    // Another folder the program watches fills the queue: each file made and removed is two notices.
    const std::string passing = (busy / "passing").string();
    for (long i = 0; i <= queued / 2; ++i) {
        const int fd = ::open(passing.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::unlink(passing.c_str()), 0);
    }
    ActLeavingFolderTimes(listed.path(), [&] { WriteBytes(listed / "theirs.klm", "theirs"); });
    EXPECT_EQ(NamesOf(RegularFilesIn(listed.path())), NamesOnDisk(listed.path()));
    EXPECT_TRUE(FileExists(ResolveExistingPath(listed.path(), "THEIRS.KLM")));
}

}  // namespace
