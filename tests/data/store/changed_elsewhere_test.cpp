// Tables read before another program changed their folder are never written back over its work:
// every write path stops before its first write and names the files, and writes as before where
// nothing changed elsewhere.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/files/data_file.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/settings_file.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// Runs body in another process that names itself as a program of another computer in the
// folder's lock, as a second computer working in the same folder does; true when body answered
// true there.
bool AsOtherComputer(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        static FolderLockHolder other;
        other = ThisProcessAsHolder();
        other.host = "shokuinshitsu-2";
        other.pid = long(getpid());
        other.token = "other-computer";
        TestFolderLockHooks().identity = &other;
        // The other program knows the folder only from its own reads.
        ForgetReadFiles();
        std::_Exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The demo's events: records that a program which found no events' file does not hold (an empty
// table made there holds what it holds, and is no change to its saves).
std::string DemoEvents() { return ReadBytes(fs::path(KELMOR_DEMO_DIR) / "demo-jhs" / "KLMEVTB0.DAT"); }

// The other computer's import of shared entry as the folder sees it: master tables replaced,
// tables of teachers and pieces removed, and a table this program found missing made.
bool ImportElsewhere(const fs::path& folder) {
    const FolderLock lock(folder);
    if (!lock.Held()) return false;
    const std::string empty = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    std::error_code ec;
    return WriteDataFileBytes(folder, "KLMATRB0", empty) == 0 && WriteDataFileBytes(folder, "KLMRULB0", empty) == 0 && fs::remove(folder / "KLMTEAB0.DAT", ec) &&
           fs::remove(folder / "KLMPIEB0.DAT", ec) &&
           WriteDataFileBytes(folder, "KLMEVTB0", DemoEvents()) == 0;
}

class ChangedElsewhereTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder_, fs::copy_options::recursive);
        // The events' file is missing when this program reads the folder.
        fs::remove(folder_ / "KLMEVTB0.DAT");
        Load();
    }
    void TearDown() override { ResetAllState(); }

    void Load() {
        ASSERT_EQ(LoadDataFolder(folder_, ReadIniEdition(EDITION_JUNIOR_HIGH, folder_), [](const DataFileReport&) {}), 0);
        g_settings.g_updateSetting = kUpdateOnClose;
        g_fileBuffers.g_restoreFromBackup = true;
        RefusedChangedFiles().clear();
    }

    TempDir dir_;
    fs::path folder_ = dir_ / "school";
};

struct WritePath {
    const char* name;
    std::function<bool()> write;  // true when the write succeeded
    bool namesFiles;              // the save names the changed files in a box before any write
};

const WritePath kWritePaths[] = {
    {"table save", [] {
         g_store.g_teachersDirty = 1;
         return SaveDataFile(4) == 0;
     }, false},
    {"save of the modified tables (a screen's close, the quit)", [] {
         g_store.g_rulesDirty = 1;
         g_store.g_roomsDirty = 1;
         return SaveAllModifiedData() == 0;
     }, true},
    {"resave", [] {
         MarkAllTablesModified();
         return SaveAllDataFiles({}) == 0;
     }, true},
    {"the program's own rewrite", [] {
         return WriteDataFileBytes(g_settings.g_fileFolder, "KLMATRB0", ReadBytes(g_settings.g_fileFolder / "KLMATRB0.DAT") + "\r\n") == 0;
     }, false},
};

}  // namespace

TEST_F(ChangedElsewhereTest, EveryWritePathRefusesFilesChangedByAnotherComputerAndWritesNothing) {
    ASSERT_TRUE(AsOtherComputer([&] { return ImportElsewhere(folder_); }));
    const auto left = FolderEntries(folder_);
    for (const auto& path : kWritePaths) {
        SCOPED_TRACE(path.name);
        ScriptedMessages messages;
        messages.AllowUnexpected();
        RefusedChangedFiles().clear();
        EXPECT_FALSE(path.write());
        EXPECT_EQ(EntryDifferences(left, FolderEntries(folder_)), "");
        if (path.namesFiles) {
            ASSERT_EQ(messages.boxes().size(), 1u);
            const std::string text = messages.boxes()[0].text;
            EXPECT_FALSE(messages.boxes()[0].underLock) << "the box waited with the folder held";
            EXPECT_EQ(text.rfind("次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\n", 0), 0u) << text;
            for (const char* name : {"KLMATRB0.DAT", "KLMRULB0.DAT", "KLMTEAB0.DAT", "KLMPIEB0.DAT", "KLMEVTB0.DAT"})
                EXPECT_NE(text.find(std::string("\n") + name + "\n"), std::string::npos) << name << "\n" << text;
            EXPECT_NE(text.find("\n保存を中止しました。"), std::string::npos) << text;
            EXPECT_EQ(text.find("KLMROMB0"), std::string::npos) << text;
        } else {
            ASSERT_EQ(RefusedChangedFiles().size(), 1u);
        }
    }
    // Read again, the folder is this program's to write.
    Load();
    ScriptedMessages messages;
    for (const auto& path : kWritePaths) {
        SCOPED_TRACE(path.name);
        EXPECT_TRUE(path.write());
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ChangedElsewhereTest, EveryWritePathWritesWhereNothingChangedElsewhere) {
    // Another computer took the lock and let it go without a change; this program's own writes
    // follow each other, each knowing the bytes the one before wrote.
    ASSERT_TRUE(AsOtherComputer([&] {
        const FolderLock lock(folder_);
        return lock.Held();
    }));
    ScriptedMessages messages;
    for (int round = 0; round < 2; ++round)
        for (const auto& path : kWritePaths) {
            SCOPED_TRACE(path.name);
            EXPECT_TRUE(path.write());
        }
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(RefusedChangedFiles().empty());
}

TEST_F(ChangedElsewhereTest, FileMadeByAnotherProgramWhereThisOneFoundNoneIsNotWrittenOver) {
    ASSERT_TRUE(AsOtherComputer([&] {
        const FolderLock lock(folder_);
        return lock.Held() && WriteDataFileBytes(folder_, "KLMEVTB0", DemoEvents()) == 0;
    }));
    const auto left = FolderEntries(folder_);
    ScriptedMessages messages;
    messages.AllowUnexpected();
    g_store.g_eventsDirty = 1;
    EXPECT_NE(SaveAllModifiedData(), 0);
    EXPECT_EQ(EntryDifferences(left, FolderEntries(folder_)), "");
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nKLMEVTB0.DAT\n保存を中止しました。");
}

namespace {
// A program that pays no heed to the folder's lock writes the table right after this program's
// commit renamed its new file into place, before the commit has ended.
fs::path g_outsideTarget;
std::string g_committed, g_outside;
bool g_wroteOutside = false;
void WriteOutsideAfterTheRename(long) {
    if (g_wroteOutside || ReadBytes(g_outsideTarget) != g_committed) return;
    g_wroteOutside = true;
    WriteBytes(g_outsideTarget, g_outside);
}
}  // namespace

TEST_F(ChangedElsewhereTest, WriteOutsideTheLockRightAfterTheRenameIsNotTakenForThisProgramsOwn) {
    const fs::path table = folder_ / "KLMATRB0.DAT";
    const std::string before = ReadBytes(table);
    g_outsideTarget = table;
    g_committed = before + "\r\n";
    g_outside = before + "\r\n\r\n";
    g_wroteOutside = false;
    TestFileFaults().beforeStep = &WriteOutsideAfterTheRename;
    EXPECT_EQ(WriteDataFileBytes(folder_, "KLMATRB0", g_committed), 0);
    TestFileFaults().Reset();
    ASSERT_TRUE(g_wroteOutside) << "the commit took no step after the rename";
    ASSERT_EQ(ReadBytes(table), g_outside);
    // The next write of this program finds the other's bytes, not its own: nothing is written.
    RefusedChangedFiles().clear();
    EXPECT_EQ(WriteDataFileBytes(folder_, "KLMATRB0", before), 2);
    EXPECT_EQ(ReadBytes(table), g_outside);
    ASSERT_EQ(RefusedChangedFiles().size(), 1u);
    EXPECT_EQ(RefusedChangedFiles()[0].filename(), "KLMATRB0.DAT");
}

// A save of the tables cut short before that this program cannot settle (a link stands at the name
// of one of its files, which nothing follows or removes) is no save of this program's to write over:
// the next save of the tables writes none of them, keeps its edit, and leaves what the earlier save
// left for the start that settles it. Its commit had gone on, the earlier save's waiting classes
// made the folder's file with it.
TEST_F(ChangedElsewhereTest, ATablesSaveStopsWhileASaveCutShortBeforeCannotBeSettled) {
    const std::string classes = ReadBytes(folder_ / "KLMCLAB0.DAT");
    WriteBytes(folder_ / "KLMCLAB0.$$$", classes.substr(0, classes.rfind('\n', classes.size() - 2) + 1));
    fs::create_symlink("KLMROMB0.DAT", folder_ / "KLMROMB0.$$$");
    const auto before = FolderEntriesWithLinks(folder_);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    g_store.g_teachers[0].periodsPerWeek += 1;
    g_store.g_teachersDirty = 1;
    EXPECT_NE(SaveAllModifiedData(), 0);
    EXPECT_EQ(EntryDifferences(before, FolderEntriesWithLinks(folder_)), "");
    EXPECT_EQ(g_store.g_teachersDirty, 1) << "the edit is kept for the next save";
}
