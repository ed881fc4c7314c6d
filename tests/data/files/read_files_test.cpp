// What this program last read or wrote of a table's file decides whether another program changed it
// since: the file's bytes, never their count alone, and after each of this program's own writes the
// bytes that write left. A file changed elsewhere is never written over.
#include "data/files/read_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "tests/support/test_support.h"

namespace read_files_test {

class ReadFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetReadFiles(); }
    void TearDown() override { ForgetReadFiles(); }

    // This program's save of the whole file; true when it was written.
    bool Save(const std::string& bytes) { return WriteWholeFile(file_, temp_, bytes); }

    TempDir dir_;
    const fs::path file_ = dir_ / "KLMTEAB0.DAT";
    const fs::path temp_ = dir_ / "KLMTEAB0.$$$";
};

// Another program swaps two digits of a code: the file keeps its size (and the sum of its bytes),
// and is still a change that no save writes over.
TEST_F(ReadFilesTest, SameSizeChangeElsewhereIsSeenByItsBytes) {
    const std::string read = "* KELMOR/2-DATA-FILE-TYPE=G\r\nT000000012\r\n";
    const std::string theirs = "* KELMOR/2-DATA-FILE-TYPE=G\r\nT000000021\r\n";
    ASSERT_EQ(read.size(), theirs.size());
    WriteBytes(file_, read);
    NoteFileLoaded(file_, read);
    EXPECT_FALSE(FileChangedSinceRead(file_));

    WriteBytes(file_, theirs);
    EXPECT_TRUE(FileChangedSinceRead(file_));
    EXPECT_EQ(KnownFilesChangedIn(dir_.path()), std::vector<fs::path>{file_});
    EXPECT_FALSE(Save("* KELMOR/2-DATA-FILE-TYPE=G\r\nT000000099\r\n"));
    EXPECT_EQ(ReadBytes(file_), theirs);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp_)));
    EXPECT_EQ(RefusedChangedFiles(), std::vector<fs::path>{file_});
}

// This program's saves follow each other, each knowing what the one before left; another program's
// change between two of them stops the next, however many this program made before it.
TEST_F(ReadFilesTest, OwnWritesFollowEachOtherAndAChangeElsewhereBetweenThemIsRefused) {
    WriteBytes(file_, "read\r\n");
    NoteFileLoaded(file_, "read\r\n");
    ASSERT_TRUE(Save("first save\r\n"));
    EXPECT_FALSE(FileChangedSinceRead(file_));
    ASSERT_TRUE(Save("second save\r\n"));
    EXPECT_EQ(ReadBytes(file_), "second save\r\n");
    EXPECT_TRUE(RefusedChangedFiles().empty());

    WriteBytes(file_, "another program's\r\n");
    EXPECT_TRUE(FileChangedSinceRead(file_));
    EXPECT_FALSE(Save("third save\r\n"));
    EXPECT_EQ(ReadBytes(file_), "another program's\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp_)));
    EXPECT_EQ(RefusedChangedFiles(), std::vector<fs::path>{file_});

    // Removed elsewhere after this program wrote it: a save is refused too, and writes nothing.
    RefusedChangedFiles().clear();
    NoteFileLoaded(file_, "another program's\r\n");
    ASSERT_TRUE(Save("fourth save\r\n"));
    fs::remove(file_);
    EXPECT_FALSE(Save("fifth save\r\n"));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(RefusedChangedFiles(), std::vector<fs::path>{file_});
}

// The user's word to save over another program's change holds for the hold of the folder's lock
// that takes it up, and for what the files held when the box named them: a change made after that
// is found again, and once the hold has gone a file the save did not write is changed again.
TEST_F(ReadFilesTest, AWordToSaveOverAChangeHoldsOnlyForTheHoldThatTakesItUp) {
    const fs::path rooms = dir_ / "KLMROMB0.DAT";
    for (const fs::path& file : {file_, rooms}) {
        WriteBytes(file, "read\r\n");
        NoteFileLoaded(file, "read\r\n");
        WriteBytes(file, "theirs\r\n");
    }
    const std::vector<fs::path> both{rooms, file_};
    ASSERT_EQ(KnownFilesChangedIn(dir_.path()), both);
    SaveOverWord word = ChangesSeen(both);
    {
        // A word not given, and a given word not taken up, let nothing through.
        const FolderLock lock(dir_.path());
        ASSERT_TRUE(lock.Held());
        SaveOverUnderThisHold(word, dir_.path());
        EXPECT_EQ(KnownFilesChangedIn(dir_.path()), both);
        word.given = true;
        EXPECT_EQ(KnownFilesChangedIn(dir_.path()), both);
    }
    {
        const FolderLock lock(dir_.path());
        SaveOverUnderThisHold(word, dir_.path());
        EXPECT_TRUE(KnownFilesChangedIn(dir_.path()).empty());
        EXPECT_TRUE(Save("ours\r\n"));
        EXPECT_EQ(ReadBytes(file_), "ours\r\n");
    }
    EXPECT_EQ(KnownFilesChangedIn(dir_.path()), std::vector<fs::path>{rooms}) << "the word outlived its save";
    EXPECT_FALSE(FileChangedSinceRead(file_));
    // Taken up again, the word does not cover a change made after the box named the file.
    WriteBytes(rooms, "theirs again\r\n");
    const FolderLock lock(dir_.path());
    SaveOverUnderThisHold(word, dir_.path());
    EXPECT_EQ(KnownFilesChangedIn(dir_.path()), std::vector<fs::path>{rooms});
}

}  // namespace read_files_test
