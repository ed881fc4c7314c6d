// The lock of a data folder: one program at a time, its file naming the host and the process; taken
// over only from a holder that is gone; and the settling of what cut-short operations left, done
// only under it, leaving alone the files of another program's operation in hand.
#include "data/files/folder_lock.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

std::string TestLockText(const std::string& host, long pid, unsigned long long started) {
    return "KELMOR FOLDER LOCK\r\nhost," + host + "\r\npid," + std::to_string(pid) + "\r\nstarted," +
           std::to_string(started) + "\r\n";
}

// The start of a running process, in clock ticks since boot (field 22 of /proc/PID/stat).
unsigned long long ProcessStartOf(long pid) {
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    std::size_t at = stat.rfind(')') + 1;
    for (int field = 3; field <= 22; ++field) at = stat.find(' ', at) + 1;
    return std::stoull(stat.substr(at));
}

// The number of a process that has ended (and been waited for).
long EndedProcessNumber() {
    const pid_t child = fork();
    if (child == 0) std::_Exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return long(child);
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { g_settings.g_updateSetting = 0; }
    fs::path LockFile() const { return dir_ / kFolderLockFileName; }
    TempDir dir_;
};

}  // namespace

// Held, the lock is a file of the folder naming this host and process; holds nest; the last one
// removes it.
TEST_F(FolderLockTest, HoldsNestAndTheLastOneRemovesTheFileThatNamesTheProcess) {
    {
        const FolderLock outer(dir_.path());
        ASSERT_TRUE(outer.Held());
        const FolderLockHolder self = ThisProcessAsHolder();
        EXPECT_EQ(ReadBytes(LockFile()), TestLockText(self.host, self.pid, self.started));
        EXPECT_NE(self.started, 0u);
        {
            const FolderLock inner(dir_.path());
            EXPECT_TRUE(inner.Held());
        }
        EXPECT_TRUE(fs::exists(LockFile())) << "the inner hold let the outer one's lock go";
    }
    EXPECT_FALSE(fs::exists(LockFile()));
    // A period's folder is guarded by the data folder's lock.
    WriteBytes(dir_ / kPeriodListFileName, "01,0401,0331,\r\n");
    fs::create_directory(dir_ / "04010930");
    EXPECT_EQ(FolderLockFolderOf(dir_ / "04010930"), dir_.path());
    const FolderLock period(dir_ / "04010930");
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_FALSE(fs::exists(dir_ / "04010930" / kFolderLockFileName));
}

// A second process finds the lock held and is told who holds it; once the first lets it go, the
// second takes it.
TEST_F(FolderLockTest, AnotherProcessIsKeptOutWhileTheFirstHoldsTheLock) {
    HeldChild first(
        [&] {
            const FolderLock lock(dir_.path());
            return lock.Held() && WriteWholeFile(dir_ / "a.txt", dir_ / "a.$$$", "held");
        },
        0);
    ASSERT_TRUE(first.held());
    {
        const FolderLock second(dir_.path());
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Holder().pid, first.pid());
        EXPECT_EQ(second.Holder().host, ThisProcessAsHolder().host);
        EXPECT_NE(FolderBusyText(second.Holder()).find("プロセス " + std::to_string(first.pid())), std::string::npos);
    }
    EXPECT_EQ(first.Release(), 0);
    EXPECT_FALSE(fs::exists(LockFile()));
    const FolderLock after(dir_.path());
    EXPECT_TRUE(after.Held());
}

// A lock is taken over only when its holder is gone: of this host, with its process ended or its
// number now another process's (another start time). Another host's lock is never taken over.
TEST_F(FolderLockTest, OnlyALockWhoseHolderIsGoneIsTakenOver) {
    const FolderLockHolder self = ThisProcessAsHolder();
    const long parent = long(getppid());
    const struct {
        const char* name;
        std::string text;
        bool takenOver;
    } cases[] = {
        {"process ended", TestLockText(self.host, EndedProcessNumber(), 12345), true},
        {"process number reused", TestLockText(self.host, parent, 1), true},
        {"process still running", TestLockText(self.host, parent, ProcessStartOf(parent)), false},
        {"another host", TestLockText(self.host + "-other", EndedProcessNumber(), 1), false},
        {"another host's lock of this process number", TestLockText("schoolpc-2", self.pid, self.started), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(LockFile(), c.text);
        {
            const FolderLock lock(dir_.path());
            EXPECT_EQ(lock.Held(), c.takenOver);
            if (!c.takenOver) {
                EXPECT_EQ(ReadBytes(LockFile()), c.text) << "a lock not taken over was changed";
                EXPECT_FALSE(lock.Holder().host.empty());
            }
        }
        if (c.takenOver) {
            EXPECT_FALSE(fs::exists(LockFile()));
        }
        fs::remove(LockFile());
    }
}

// The lock file's name is the program's own: no timetable is saved under it.
TEST_F(FolderLockTest, TheLockFilesNameIsRefusedAsATimetableName) {
    for (std::string name : {std::string(kFolderLockBaseName), std::string("klmlock0")}) {
        std::string base;
        EXPECT_EQ(CheckTimetableName(name, dir_.path(), base), TimetableNameFault::kProgramFileName) << name;
    }
}

// Where another program holds the lock, the settling of the start and of kelmor-cli leaves every
// file of its operations in hand as it is: a rewrite's temporary file and parked backup, a save's
// temporary files.
TEST_F(FolderLockTest, SettlingLeavesAnotherProgramsFilesInHandAlone) {
    WriteBytes(dir_ / kPeriodListFileName, "01,0401,0331,\r\n");
    WriteBytes(dir_ / "KLMTEAB0.DAT", "teachers before");
    WriteBytes(dir_ / "KLMTEAB0.DAT.bak~", "teachers before");
    WriteBytes(dir_ / "KLMCLAB0.$$$", "classes being written");
    WriteBytes(dir_ / "本番.KLM.$$$", "a timetable being saved");
    WriteBytes(LockFile(), TestLockText("schoolpc-2", 4242, 99));
    const FolderState before = ReadFolderState(dir_.path());
    EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
    EXPECT_EQ(RecoverTimetableSaves(dir_.path()), 0);
    EXPECT_TRUE(ReadFolderState(dir_.path()) == before);
    // Gone, the holder's leftovers are settled.
    fs::remove(LockFile());
    EXPECT_EQ(RecoverTimetableSaves(dir_.path()), 0);
    EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
    for (const char* gone : {"KLMTEAB0.DAT.bak~", "KLMCLAB0.$$$", "本番.KLM.$$$", kFolderLockFileName})
        EXPECT_FALSE(fs::exists(dir_ / gone)) << gone;
}
