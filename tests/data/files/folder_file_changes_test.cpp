// The one place where a file of the data folder is renamed, removed or replaced: a known file that
// another program changed since is never renamed over, renamed away or removed; what this program
// moved is what it knows afterwards; a settling of a cut-short operation leaves what it knows as it
// was; and the bytes a check read under a hold of the folder's lock decide the compare of the save
// that follows, for that hold only.
#include "data/files/folder_file_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "tests/support/test_support.h"

namespace folder_file_changes_test {

class FolderFileChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetReadFiles();
        WriteBytes(file_, "read\r\n");
        NoteFileLoaded(file_, "read\r\n");
        WriteBytes(temp_, "mine\r\n");
    }
    void TearDown() override { ForgetReadFiles(); }

    TempDir dir_;
    const fs::path file_ = dir_ / "KLMTEAB0.DAT";
    const fs::path temp_ = dir_ / "KLMTEAB0.$$$";
    const fs::path backup_ = dir_ / "KLMTEAB0.BAK";
};

// Each change of a known file that another program changed (or removed) since is refused and the
// file named; the same changes of a file as this program left it go through.
TEST_F(FolderFileChangesTest, AKnownFileChangedElsewhereIsNeitherRenamedOverNorAwayNorRemoved) {
    struct Case {
        const char* what;
        bool (*change)(const fs::path& file, const fs::path& temp, const fs::path& backup);
    };
    const Case cases[] = {
        {"renamed over", [](const fs::path& f, const fs::path& t, const fs::path&) { return RenameFolderFile(t, f); }},
        {"renamed away", [](const fs::path& f, const fs::path&, const fs::path& b) { return RenameFolderFile(f, b); }},
        {"removed", [](const fs::path& f, const fs::path&, const fs::path&) { return RemoveFolderFile(f); }},
    };
    for (const Case& c : cases) {
        for (const char* theirs : {"theirs\r\n", "reax\r\n", ""}) {
            SCOPED_TRACE(std::string(c.what) + " after another program wrote \"" + theirs + "\"");
            SetUp();
            RefusedChangedFiles().clear();
            if (*theirs) WriteBytes(file_, theirs);
            else fs::remove(file_);
            EXPECT_FALSE(c.change(file_, temp_, backup_));
            EXPECT_EQ(RefusedChangedFiles(), std::vector<fs::path>{file_});
            if (*theirs) EXPECT_EQ(ReadBytes(file_), theirs);
            else EXPECT_FALSE(EntryExists(file_));
            EXPECT_EQ(ReadBytes(temp_), "mine\r\n");
            EXPECT_FALSE(EntryExists(backup_));
        }
        SCOPED_TRACE(std::string(c.what) + " as this program left it");
        SetUp();
        RefusedChangedFiles().clear();
        EXPECT_TRUE(c.change(file_, temp_, backup_));
        EXPECT_TRUE(RefusedChangedFiles().empty());
        fs::remove(backup_);
    }
}

// What a rename moved is what this program knows of its target: a file renamed over holds this
// program's bytes, one renamed away is missing (made there again by another, it is a change), and
// a removed file is missing; a file it never read is not known after a rename onto it either.
TEST_F(FolderFileChangesTest, TheRecordFollowsWhatWasMoved) {
    ASSERT_TRUE(RenameFolderFile(temp_, file_));
    EXPECT_FALSE(FileChangedSinceRead(file_));
    WriteBytes(temp_, "again\r\n");
    ASSERT_TRUE(RenameFolderFile(temp_, file_)) << "a second save follows the first";

    ASSERT_TRUE(RenameFolderFile(file_, backup_));
    EXPECT_FALSE(IsKnownFile(backup_));
    EXPECT_FALSE(FileChangedSinceRead(file_));
    WriteBytes(file_, "another program's\r\n");
    EXPECT_TRUE(FileChangedSinceRead(file_));
    EXPECT_FALSE(RemoveFolderFile(file_));

    NoteFileLoaded(file_, "another program's\r\n");
    EXPECT_TRUE(RemoveFolderFile(file_));
    WriteBytes(file_, "made again\r\n");
    EXPECT_TRUE(FileChangedSinceRead(file_));
}

// A settling finishes another program's cut-short save over a file this program read: not refused,
// and this program still knows what it read, so that its next save finds the other's change.
TEST_F(FolderFileChangesTest, ASettlingChangesWithoutTouchingTheRecord) {
    WriteBytes(file_, "theirs, half saved\r\n");
    {
        const FolderSettlingScope settling;
        ASSERT_TRUE(RenameFolderFile(temp_, file_));
        ASSERT_TRUE(RenameFolderFile(file_, backup_));
        ASSERT_TRUE(RenameFolderFile(backup_, file_));
    }
    EXPECT_TRUE(RefusedChangedFiles().empty());
    EXPECT_EQ(ReadBytes(file_), "mine\r\n");
    EXPECT_TRUE(FileChangedSinceRead(file_)) << "the settled file is not what this program read";
}

// Under one hold of the folder's lock, the bytes the check read decide the compare of the save that
// follows (the file is not read again: a program outside the lock that writes meanwhile is not
// seen); once the hold goes they are dropped, and the next hold reads the file again.
TEST_F(FolderFileChangesTest, TheCheckBytesServeTheCompareForTheirHoldOnly) {
    {
        const FolderLock lock(dir_.path());
        ASSERT_TRUE(lock.Held());
        ASSERT_TRUE(KnownFilesChangedIn(dir_.path()).empty());
        WriteBytes(file_, "outside the lock\r\n");
        EXPECT_TRUE(FileHoldsBytes(file_, "read\r\n"));
        EXPECT_FALSE(FileHoldsBytes(file_, "outside the lock\r\n"));
        EXPECT_FALSE(FileChangedSinceRead(file_));
    }
    EXPECT_FALSE(FileHoldsBytes(file_, "read\r\n"));
    EXPECT_TRUE(FileHoldsBytes(file_, "outside the lock\r\n"));
    {
        const FolderLock lock(dir_.path());
        EXPECT_TRUE(FileChangedSinceRead(file_));
        EXPECT_TRUE(FileHoldsBytes(file_, "outside the lock\r\n"));
    }
    // This program's own change under a hold drops what the check read of the file.
    NoteFileLoaded(file_, "outside the lock\r\n");
    {
        const FolderLock lock(dir_.path());
        ASSERT_FALSE(FileChangedSinceRead(file_));
        ASSERT_TRUE(RenameFolderFile(temp_, file_));
        EXPECT_TRUE(FileHoldsBytes(file_, "mine\r\n"));
        EXPECT_FALSE(FileChangedSinceRead(file_));
    }
}

}  // namespace folder_file_changes_test
