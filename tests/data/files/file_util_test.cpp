// The one safe writer: a temporary file is created exclusively (a stale file or a link planted
// under its name is removed, never followed), and ReplaceWithTempFile puts it in place by one
// rename, leaving the old file whole when a step fails.
#include "data/files/file_util.h"
#include "data/files/replace_file.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
