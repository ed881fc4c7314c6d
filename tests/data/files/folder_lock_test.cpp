// The lock of a data folder: one program at a time, its file naming the computer (host, boot,
// process-number space), the process and since when; taken over by itself only from a holder that
// is gone, from another computer's only on the user's word; at most one holder whatever programs
// race for it; every commit of a file of the data folder under it; and the settling of what
// cut-short operations left, done only under it, leaving alone the files of another program's
// operation in hand.
#include "data/files/folder_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/clock.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

std::string TestLockText(const std::string& host, long pid, unsigned long long started) {
    return "KELMOR FOLDER LOCK\r\nhost," + host + "\r\npid," + std::to_string(pid) + "\r\nstarted," +
           std::to_string(started) + "\r\n";
}

// This process as another program of its own computer would be named in a lock.
FolderLockHolder SelfWith(long pid, unsigned long long started, const std::string& token) {
    FolderLockHolder holder = ThisProcessAsHolder();
    holder.pid = pid;
    holder.started = started;
    holder.token = token;
    return holder;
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

// The words in which a box names an error of the lock's own files, inside its sentence.
std::string ErrorWords(int error) {
    switch (error) {
    case EIO: return "読み書きのエラーが起きました";
    case EACCES: return "アクセスが許可されていません";
    case ENOSPC: return "ディスクに空きがありません";
    case EAGAIN: return "ファイルが使用中です";
    case ENOENT: return "ファイルまたはフォルダーがありません";
    default: return "?";
    }
}

// The names of the folder's entries that taking or letting go of the lock may leave.
std::vector<std::string> LockLeftovers(const fs::path& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(kFolderLockFileName) + ".", 0) == 0) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    return left;
}

void SetChangeTimeBack(const fs::path& path, int seconds) {
    const struct timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Every entry of the folder changed seconds ago (ahead when negative): as the folder looks after a
// stop of that long, or to a program whose clock runs behind.
void SetEveryChangeTimeBack(const fs::path& folder, int seconds) {
    for (const auto& entry : fs::directory_iterator(folder)) SetChangeTimeBack(entry.path(), seconds);
}

// The file held under a byte-range lock of its own open file, as a running holder or maker holds it,
// until the object goes.
class ByteLocked {
public:
    explicit ByteLocked(const fs::path& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        locked_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &range) == 0;
    }
    ~ByteLocked() {
        if (fd_ >= 0) close(fd_);
    }
    ByteLocked(const ByteLocked&) = delete;
    ByteLocked& operator=(const ByteLocked&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

// A program held at a point of the lock's code: the child process that runs body stops at the
// first hold point named point (signalling the parent) until Go; it ends with body's answer.
class HeldAtLockPoint {
public:
    HeldAtLockPoint(const char* point, const std::function<bool()>& body) {
        int held[2], go[2];
        if (pipe(held) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(held[0]);
            close(go[1]);
            s_point = point;
            s_held = held[1];
            s_go = go[0];
            TestFolderLockHooks().holdPoint = [](const char* at) {
                if (s_point == nullptr || std::strcmp(at, s_point) != 0) return;
                s_point = nullptr;
                char c = 'h';
                if (write(s_held, &c, 1) != 1 || read(s_go, &c, 1) != 1) std::_Exit(3);
            };
            std::_Exit(body() ? 0 : 1);
        }
        close(held[1]);
        close(go[0]);
        goPipe_ = go[1];
        char c = 0;
        held_ = read(held[0], &c, 1) == 1;
        close(held[0]);
    }
    ~HeldAtLockPoint() {
        if (status_ == -2) static_cast<void>(Go());
    }
    bool held() const { return held_; }
    // Lets the child go on; its exit status (0 when body answered true).
    int Go() {
        char c = 'g';
        // A child killed meanwhile reads nothing: the write is let fail.
        const auto kept = signal(SIGPIPE, SIG_IGN);
        if (write(goPipe_, &c, 1) != 1) {}
        signal(SIGPIPE, kept);
        close(goPipe_);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    pid_t pid() const { return pid_; }

private:
    static inline const char* s_point = nullptr;
    static inline int s_held = -1, s_go = -1;
    pid_t pid_ = -1;
    int goPipe_ = -1;
    bool held_ = false;
    int status_ = -2;
};

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { g_settings.g_updateSetting = 0; }
    void TearDown() override {
        TestFolderLockHooks() = FolderLockTestHooks{};
        SetFolderLockTakeOverOffered(false);
        SetFolderSettling(nullptr);
        g_settings.g_dataFolder.clear();
        TestFileFaults().Reset();
    }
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
        // Named by its computer, process and run, and since when.
        EXPECT_EQ(ReadBytes(LockFile()).rfind(FolderLockText(self) + "since,", 0), 0u) << ReadBytes(LockFile());
        EXPECT_NE(self.started, 0u);
        EXPECT_FALSE(self.boot.empty());
        EXPECT_FALSE(self.token.empty());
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

// What is handed over to be said once the folder is free is said at once where this process holds
// no lock, else when its last hold (of any folder) goes, with the lock's file gone, in the order it
// was handed over.
TEST_F(FolderLockTest, WhatWaitsForTheLockIsSaidOnceTheLastHoldGoes) {
    TempDir other;
    std::vector<std::string> said;
    const auto sayer = [&](const std::string& what) {
        return [&said, what, this] {
            EXPECT_FALSE(AnyFolderLockHeldByThisProcess()) << what;
            EXPECT_FALSE(fs::exists(LockFile())) << what;
            said.push_back(what);
        };
    };
    EXPECT_FALSE(AnyFolderLockHeldByThisProcess());
    WhenFolderLockGoes(sayer("free"));
    EXPECT_EQ(said, std::vector<std::string>{"free"});
    said.clear();
    {
        const FolderLock outer(dir_.path());
        ASSERT_TRUE(outer.Held());
        EXPECT_TRUE(AnyFolderLockHeldByThisProcess());
        std::optional<FolderLock> second;
        second.emplace(other.path());
        {
            const FolderLock inner(dir_.path());
            WhenFolderLockGoes(sayer("first"));
            WhenFolderLockGoes(sayer("second"));
        }
        second.reset();
        EXPECT_TRUE(said.empty()) << "said while the outer hold stands";
    }
    EXPECT_EQ(said, (std::vector<std::string>{"first", "second"}));
}

// The lock's text is on disk before the lock's name is given to it (by the hard link, or where the
// folder has none before the lock is held): a crash of the computer just after never leaves another
// program an empty or cut lock file that it takes for one being written, nor a holder it cannot name.
// The sync is the system's, of the file that then holds the whole text.
TEST_F(FolderLockTest, TheLocksTextIsSyncedBeforeItTakesTheLocksName) {
    static int syncs, syncsWhenWriting, syncsWhenLinking;
    static std::string synced;
    for (const bool withoutHardLinks : {false, true}) {
        SCOPED_TRACE(withoutHardLinks ? "without hard links" : "with hard links");
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        syncs = 0;
        syncsWhenWriting = syncsWhenLinking = -1;
        synced.clear();
        TestFolderLockHooks().syncText = [](int fd) {
            ++syncs;
            struct stat info {};
            synced = "<not read>";
            if (::fstat(fd, &info) == 0) {
                std::string bytes(std::size_t(info.st_size), '\0');
                if (::pread(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size())) synced = bytes;
            }
            return ::fsync(fd);
        };
        TestFolderLockHooks().holdPoint = [](const char* point) {
            if (std::strcmp(point, "writing") == 0) syncsWhenWriting = syncs;
            if (std::strcmp(point, "linking") == 0) syncsWhenLinking = syncs;
        };
        const FolderLock lock(dir_.path());
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(syncsWhenWriting, 0);
        if (withoutHardLinks) EXPECT_EQ(syncsWhenLinking, -1) << "no link is made";
        else EXPECT_EQ(syncsWhenLinking, 1) << "the text was not synced before the link";
        EXPECT_EQ(syncs, 1);
        EXPECT_EQ(synced, ReadBytes(LockFile()));
        EXPECT_EQ(synced.rfind(FolderLockText(ThisProcessAsHolder()), 0), 0u) << synced;
        TestFolderLockHooks() = FolderLockTestHooks{};
    }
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

// A lock is taken over by itself only when its holder is gone: a lock of this computer (host, boot
// and process-number space) with its process ended, its number now another process's (another start
// time), or its number this process's own under another run, whether or not it says it kept a
// byte-range lock; one whose process runs is live though no byte lock is seen on it. A lock held
// under its byte-range lock is live, whoever it names. Another computer's lock that the system does not show held, one of the
// same host name with another boot or in another container included, is left to the user's word
// (MayBeTakenOver); so is a link or a folder under the lock's name. An empty lock is being written
// while its maker holds it, and its maker's leftover when not. Every file is ten minutes old: age
// decides nothing.
TEST_F(FolderLockTest, OnlyALockWhoseHolderIsGoneIsTakenOver) {
    const FolderLockHolder self = ThisProcessAsHolder();
    const long parent = long(getppid());
    const auto plant = [&](const std::string& text) { return [&, text] { WriteBytes(LockFile(), text); }; };
    FolderLockHolder otherBoot = SelfWith(self.pid, self.started, "other-run"), otherSpace = otherBoot;
    otherBoot.boot = "another-boot";
    otherSpace.space = "pid:[4026530000]";
    const struct {
        const char* name;
        std::function<void()> plant;
        bool takenOver;
        bool mayBeTakenOver;
        bool byteLocked = false;
    } cases[] = {
        {"process ended", plant(FolderLockText(SelfWith(EndedProcessNumber(), 12345, "t1"))), true, false},
        {"process number reused", plant(FolderLockText(SelfWith(parent, 1, "t2"))), true, false},
        {"this process's number under another run", plant(FolderLockText(SelfWith(self.pid, self.started, "t3"))), true, false},
        {"an older version's lock of an ended process", plant(TestLockText(self.host, EndedProcessNumber(), 12345)), true, false},
        {"an older version's lock of a running process", plant(TestLockText(self.host, parent, ProcessStartOf(parent))), false, false},
        // A mount that keeps byte-range locks per name does not show a holder's lock taken before the link.
        {"a running process whose byte lock is not seen", plant(FolderLockText(SelfWith(parent, ProcessStartOf(parent), "t4"))), false, false},
        {"an ended process's lock held under a byte lock", plant(FolderLockText(SelfWith(EndedProcessNumber(), 1, "t5"))), false, false, true},
        {"another host's lock held under a byte lock", plant(TestLockText("shokuin-pc2", 4242, 7)), false, false, true},
        {"another host", plant(TestLockText(self.host + "-other", EndedProcessNumber(), 1)), false, true},
        {"another host's lock of this process number", plant(TestLockText("schoolpc-2", self.pid, self.started)), false, true},
        {"the same host name after another boot", plant(FolderLockText(otherBoot)), false, true},
        {"the same host name in another container", plant(FolderLockText(otherSpace)), false, true},
        {"an empty lock being written", plant(""), false, false, true},
        {"a lock cut while it was written", plant("KELMOR FOLDER LOCK\r\nho"), false, false, true},
        {"an empty lock whose maker holds it no longer", plant(""), true, false},
        {"another host's lock of this version that no byte lock holds", plant(FolderLockText([&] {
             FolderLockHolder other = SelfWith(1, 1, "t7");
             other.host = "shokuin-pc2";
             return other;
         }())), false, true},
        {"a folder", [&] { fs::create_directories(LockFile() / "inside"); }, false, true},
        {"a link to nothing", [&] { fs::create_symlink(dir_ / "nowhere", LockFile()); }, false, true},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(LockFile().c_str(), 0644), 0); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        SetChangeTimeBack(LockFile(), 600);
        std::optional<ByteLocked> holder;
        if (c.byteLocked) {
            ASSERT_TRUE(holder.emplace(LockFile()).locked());
        }
        const std::string before = fs::is_regular_file(fs::symlink_status(LockFile())) ? ReadBytes(LockFile()) : "";
        {
            const FolderLock lock(dir_.path());
            EXPECT_EQ(lock.Held(), c.takenOver);
            if (!c.takenOver) {
                EXPECT_TRUE(fs::exists(fs::symlink_status(LockFile()))) << "a lock not taken over was removed";
                if (!before.empty()) {
                    EXPECT_EQ(ReadBytes(LockFile()), before) << "a lock not taken over was changed";
                }
                EXPECT_EQ(lock.MayBeTakenOver(), c.mayBeTakenOver);
                // A file names its holder and since when; an entry that is no file is said as what it is.
                const bool isFile = fs::is_regular_file(fs::symlink_status(LockFile()));
                EXPECT_EQ(lock.Holder().since.empty(), !isFile) << "the box cannot say since when";
                EXPECT_EQ(lock.Holder().entry.empty(), isFile);
                EXPECT_EQ(FolderBusyText(lock.Holder()).rfind("データフォルダーのロックの名前 KLMLOCK0.LCK に、\nロックのファイルではなく", 0) == 0,
                          !isFile)
                    << FolderBusyText(lock.Holder());
            }
        }
        if (c.takenOver) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(LockFile())));
        }
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        holder.reset();
        fs::remove_all(LockFile());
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
    // An exam timetable's and a layout set's deletion in hand, and an exam timetable's save past
    // its commit.
    WriteBytes(dir_ / "EXAMA.SKN", "cells");
    WriteBytes(dir_ / "EXAMA.SKN.del.$$$", "");
    WriteBytes(dir_ / "LAYA.PLD", "main");
    WriteBytes(dir_ / "LAYA.PLD.del.$$$", "");
    WriteBytes(dir_ / "EXAMB.SKN", "cells before");
    WriteBytes(dir_ / "EXAMB.SKN.new.$$$", "cells being saved");
    WriteBytes(LockFile(), TestLockText("schoolpc-2", 4242, 99));
    const FolderState before = ReadFolderState(dir_.path());
    EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
    EXPECT_EQ(RecoverTimetableSaves(dir_.path()), 0);
    EXPECT_EQ(RecoverSavedFileDeletions(dir_.path()), 0);
    EXPECT_FALSE(RecoverFileSetSave(dir_.path(), FileSetKind::kExam, "EXAMB"));
    EXPECT_FALSE(FinishExamPairDeletion(dir_.path(), "EXAMA"));
    EXPECT_TRUE(ReadFolderState(dir_.path()) == before);
    // Gone, the holder's leftovers are settled.
    fs::remove(LockFile());
    EXPECT_EQ(RecoverTimetableSaves(dir_.path()), 0);
    EXPECT_EQ(RecoverSavedFileDeletions(dir_.path()), 0);
    EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
    for (const char* gone : {"KLMTEAB0.DAT.bak~", "KLMCLAB0.$$$", "本番.KLM.$$$", "EXAMA.SKN", "EXAMA.SKN.del.$$$", "LAYA.PLD",
                             "LAYA.PLD.del.$$$", "EXAMB.SKN.new.$$$", kFolderLockFileName})
        EXPECT_FALSE(fs::exists(dir_ / gone)) << gone;
    EXPECT_EQ(ReadBytes(dir_ / "EXAMB.SKN"), "cells being saved");
    EXPECT_EQ(ReadBytes(dir_ / "EXAMB.BKN"), "cells before");
}

// A program that found the lock gone and is held before it touches it, while another program takes
// it over and holds it: going on, the first finds the lock made meanwhile, leaves it as it is and
// does not hold the folder. Held once it marked the dead lock for removal, it keeps the other out,
// which names it as the program at work (not nobody, nor the dead lock's holder).
TEST_F(FolderLockTest, ALockMadeWhileAnotherFoundTheDeadOneIsNeverTakenAway) {
    for (const char* point : {"found", "marked"}) {
        SCOPED_TRACE(point);
        const long dead = EndedProcessNumber();
        WriteBytes(LockFile(), FolderLockText(SelfWith(dead, 1, "dead")));
        HeldAtLockPoint first(point, [&] {
            const FolderLock lock(dir_.path());
            return lock.Held();
        });
        ASSERT_TRUE(first.held());
        std::string mine;
        {
            // Held at "marked", the first removes the dead lock itself once let go: this one waits.
            const FolderLock second(dir_.path());
            if (std::strcmp(point, "found") == 0) {
                ASSERT_TRUE(second.Held());
                mine = ReadBytes(LockFile());
                EXPECT_EQ(first.Go(), 1) << "both programs held the folder";
                EXPECT_EQ(ReadBytes(LockFile()), mine) << "the lock made meanwhile was taken away";
            } else {
                EXPECT_FALSE(second.Held());
                // The program at work is the one that removes the dead lock, not the dead lock's holder.
                EXPECT_EQ(second.Holder().host, ThisProcessAsHolder().host);
                EXPECT_EQ(second.Holder().pid, first.pid());
                EXPECT_NE(second.Holder().pid, dead);
                EXPECT_FALSE(second.MayBeTakenOver());
                EXPECT_EQ(first.Go(), 0);
            }
        }
        EXPECT_FALSE(fs::exists(LockFile()));
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
    }
}

// Three programs race for a dead lock (and, every other round, for a folder with none), each held a
// random moment at every point of the lock's code: at no time do two of them hold it, and in every
// round one does. Also on a mount that keeps byte-range locks per name (a FUSE mount that makes hard
// links), where a holder's lock is not seen through the lock's name.
TEST_F(FolderLockTest, ThreeProgramsRacingForADeadLockHoldItOneAtATime) {
    struct Shared {
        std::atomic<int> inside, most, holds;
    };
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared{{0}, {0}, {0}};
    constexpr int kRounds = 24;
    TempDir locksPerName;
    const std::string locksFolder = locksPerName.path().string();
    for (const bool perName : {false, true}) {
        SCOPED_TRACE(perName ? "locks kept per name" : "a local disk");
        TestFolderLockHooks().locksPerName = perName ? locksFolder.c_str() : nullptr;
        shared->most = 0;
        shared->holds = 0;
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 0) WriteBytes(LockFile(), FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")));
            int start[2];
            ASSERT_EQ(pipe(start), 0);
            pid_t racers[3];
            for (pid_t& racer : racers) {
                racer = fork();
                if (racer == 0) {
                    close(start[1]);
                    std::srand(unsigned(getpid()));
                    TestFolderLockHooks().holdPoint = [](const char*) { usleep(useconds_t(std::rand() % 400)); };
                    char c;
                    static_cast<void>(read(start[0], &c, 1));
                    {
                        const FolderLock lock(dir_.path());
                        if (lock.Held()) {
                            const int now = ++shared->inside;
                            for (int most = shared->most; now > most && !shared->most.compare_exchange_weak(most, now);) {}
                            ++shared->holds;
                            usleep(2000);
                            --shared->inside;
                        }
                    }
                    std::_Exit(0);
                }
            }
            close(start[0]);
            close(start[1]);
            for (pid_t racer : racers) {
                int status = 0;
                waitpid(racer, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            EXPECT_FALSE(fs::exists(LockFile())) << "round " << round;
        }
        EXPECT_EQ(shared->most.load(), 1) << "two programs held the folder at once";
        EXPECT_GE(shared->holds.load(), kRounds) << "a round in which no program held the folder";
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
    }
    munmap(memory, sizeof(Shared));
}

// Two computers of one host name (or two containers of one computer), the first holding the lock
// under a process number that is the second's own: the second does not take it, nor is it offered to
// the user while the system shows it held.
TEST_F(FolderLockTest, TwoComputersOfOneHostNameKeepEachOthersLock) {
    const FolderLockHolder self = ThisProcessAsHolder();
    const struct {
        const char* name;
        std::string boot, space;
    } cases[] = {{"another boot", "boot-of-the-second", self.space},
                 {"another process-number space", self.boot, "pid:[4026530000]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        static FolderLockHolder first, second;
        first = second = self;
        first.host = second.host = "kyoshitsu-pc";
        first.token = "first-run";
        second.token = "second-run";
        second.boot = c.boot;
        second.space = c.space;
        HeldAtLockPoint holder("releasing", [&] {
            TestFolderLockHooks().identity = &first;
            const FolderLock lock(dir_.path());
            return lock.Held();
        });
        ASSERT_TRUE(holder.held());
        const std::string firsts = ReadBytes(LockFile());
        TestFolderLockHooks().identity = &second;
        {
            const FolderLock lock(dir_.path());
            EXPECT_FALSE(lock.Held());
            EXPECT_FALSE(lock.MayBeTakenOver());
            EXPECT_EQ(lock.Holder().host, "kyoshitsu-pc");
        }
        TestFolderLockHooks().identity = nullptr;
        EXPECT_EQ(ReadBytes(LockFile()), firsts);
        EXPECT_EQ(holder.Go(), 0);
        EXPECT_FALSE(fs::exists(LockFile()));
    }
}

// A holder lets go only of the lock file it made: one that took its place (taken over on a user's
// word on another computer, or rewritten) stays, also when the other program acts while the holder
// is about to remove its own.
TEST_F(FolderLockTest, AReleaseLeavesALockThatIsNoLongerThisPrograms) {
    const std::string others = TestLockText("shokuin-pc2", 4242, 7);
    const struct {
        const char* name;
        std::function<void()> replace;
    } cases[] = {
        {"another file put in its place",
         [&] {
             WriteBytes(dir_ / "other.tmp", others);
             fs::rename(dir_ / "other.tmp", LockFile());
         }},
        {"rewritten in place", [&] { WriteBytes(LockFile(), others); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const FolderLock lock(dir_.path());
            ASSERT_TRUE(lock.Held());
            c.replace();
        }
        EXPECT_EQ(ReadBytes(LockFile()), others);
        fs::remove(LockFile());
    }
    // Another computer's holder, held as it lets go: its lock, held under its byte lock, is not
    // taken over, and goes with its release.
    static FolderLockHolder offComputer;
    offComputer = ThisProcessAsHolder();
    offComputer.host = "shokuin-pc2";
    HeldAtLockPoint holder("releasing", [&] {
        TestFolderLockHooks().identity = &offComputer;
        const FolderLock lock(dir_.path());
        return lock.Held();
    });
    ASSERT_TRUE(holder.held());
    const std::string others2 = ReadBytes(LockFile());
    {
        FolderLock lock(dir_.path());
        ASSERT_FALSE(lock.Held());
        EXPECT_FALSE(lock.TakeOver());
        EXPECT_EQ(ReadBytes(LockFile()), others2);
    }
    EXPECT_EQ(holder.Go(), 0);
    EXPECT_FALSE(fs::exists(LockFile()));
}

// A program killed while it made its lock leaves no lock that stops the next: it takes the folder at
// once, also where no hard links are made and the killed one left an empty lock file.
TEST_F(FolderLockTest, AProgramKilledWhileItMakesTheLockLeavesNoLockBehind) {
    for (const bool withoutHardLinks : {false, true})
    for (const char* point : {"creating", "writing", "found", "marked"}) {
        SCOPED_TRACE(std::string(point) + (withoutHardLinks ? " without hard links" : ""));
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        if (std::strcmp(point, "found") == 0 || std::strcmp(point, "marked") == 0)
            WriteBytes(LockFile(), FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")));
        HeldAtLockPoint killed(point, [&] {
            const FolderLock lock(dir_.path());
            return lock.Held();
        });
        ASSERT_TRUE(killed.held());
        kill(killed.pid(), SIGKILL);
        EXPECT_EQ(killed.Go(), -1);
        {
            const FolderLock lock(dir_.path());
            EXPECT_TRUE(lock.Held());
        }
        RemoveFolderLockLeftovers(dir_.path());
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
    }
}

namespace {
// A box answered as the user answers it, the lock file replaced first where the test says so.
class AnsweringBox : public IMessageService {
public:
    int Show(const std::string& text, const std::string&, unsigned flags) override {
        texts.push_back(text);
        shownFlags.push_back(flags);
        if (before) before();
        before = nullptr;
        return (flags & 0xF) == MB_YESNO ? answer : IDOK;
    }
    std::vector<std::string> texts;
    std::vector<unsigned> shownFlags;
    int answer = IDYES;
    std::function<void()> before;
};
std::vector<fs::path> g_settled;
}  // namespace

// A lock of a computer that is off: the box names the computer, its process and since when; the
// user who says that computer no longer runs the program takes the lock over, and what it left is
// settled. No, or without the offer (kelmor-cli), the operation is refused and the lock stays; a
// lock made while the box was open is not taken over. A folder or a link under the lock's name is
// met with the same words and taken over alike.
TEST_F(FolderLockTest, ALockOfAComputerThatIsOffIsTakenOverOnTheUsersWord) {
    FolderLockHolder vm;
    vm.host = "kyoumu-vm";
    vm.pid = 18585;
    vm.started = 4711;
    vm.boot = "boot-of-vm";
    vm.token = "vm-run";
    vm.since = "2026/12/14 16:30";
    const std::string vmLock = FolderLockText(vm);
    SetFolderSettling([](const fs::path& folder) { g_settled.push_back(folder); });
    // The time is the holder's clock's, which may differ from this computer's: said so.
    const std::string words = "別のプログラムがデータフォルダーで作業中です。\n（コンピューター kyoumu-vm、プロセス 18585、\nkyoumu-vm の時計で 2026/12/14 16:30 から）";
    EXPECT_EQ(FolderBusyText(vm), words);
    const struct {
        const char* name;
        bool offered;
        int answer;
        bool replacedMeanwhile;
        bool takenOver;
    } cases[] = {
        {"yes", true, IDYES, false, true},
        {"no", true, IDNO, false, false},
        {"not offered", false, IDYES, false, false},
        {"another lock made while the box was open", true, IDYES, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_settled.clear();
        WriteBytes(LockFile(), vmLock);
        SetFolderLockTakeOverOffered(c.offered);
        AnsweringBox box;
        box.answer = c.answer;
        const std::string other = TestLockText("shokuin-pc2", 4242, 7);
        if (c.replacedMeanwhile) box.before = [&] { WriteBytes(LockFile(), other); };
        SetMessageService(&box);
        bool goesOn = false;
        {
            FolderLock lock(dir_.path());
            ASSERT_FALSE(lock.Held());
            goesOn = TellFolderBusy(lock, "時間割作成システム");
            EXPECT_EQ(lock.Held(), goesOn);
            if (goesOn) {
                EXPECT_NE(ReadBytes(LockFile()).find("host," + ThisProcessAsHolder().host), std::string::npos);
            }
        }
        SetMessageService(nullptr);
        EXPECT_EQ(goesOn, c.takenOver);
        ASSERT_FALSE(box.texts.empty());
        EXPECT_EQ(box.texts[0].rfind(words, 0), 0u) << box.texts[0];
        EXPECT_EQ(box.texts[0].find("コンピューター kyoumu-vm で\nこのプログラムがもう動いていない") != std::string::npos, c.offered);
        // Enter answers No: the lock may be another computer's live work.
        EXPECT_EQ((box.shownFlags[0] & MB_DEFBUTTON2) != 0, c.offered);
        if (c.takenOver) {
            EXPECT_EQ(box.texts.size(), 1u);
            EXPECT_FALSE(fs::exists(LockFile()));
            EXPECT_EQ(g_settled, std::vector<fs::path>{dir_.path()});
        } else {
            EXPECT_EQ(ReadBytes(LockFile()), c.replacedMeanwhile ? other : vmLock);
            EXPECT_TRUE(g_settled.empty());
        }
        if (c.replacedMeanwhile) {
            ASSERT_EQ(box.texts.size(), 2u);
            EXPECT_NE(box.texts[1].find("コンピューター shokuin-pc2、プロセス 4242"), std::string::npos);
        }
        fs::remove(LockFile());
    }
    SetFolderLockTakeOverOffered(true);
    // An empty folder or a link to nothing goes on the user's word; a folder holding files is not
    // removed with them: they are named.
    for (const char* entry : {"an empty folder", "a link to nothing", "a folder holding a file"}) {
        SCOPED_TRACE(entry);
        const bool holdsFile = std::strcmp(entry, "a folder holding a file") == 0;
        if (std::strcmp(entry, "a link to nothing") == 0) fs::create_symlink(dir_ / "nowhere", LockFile());
        else fs::create_directories(holdsFile ? LockFile() / "inside" : LockFile());
        AnsweringBox box;
        SetMessageService(&box);
        {
            FolderLock lock(dir_.path());
            EXPECT_EQ(TellFolderBusy(lock, "期間"), !holdsFile);
        }
        SetMessageService(nullptr);
        ASSERT_EQ(box.texts.size(), holdsFile ? 2u : 1u);
        // Said as what it is, not as a program at work.
        const std::string what = std::strcmp(entry, "a link to nothing") == 0 ? "シンボリックリンク" : "フォルダー";
        EXPECT_EQ(box.texts[0].rfind("データフォルダーのロックの名前 KLMLOCK0.LCK に、\nロックのファイルではなく" + what + "があります。\n"
                                     "それを取り除いてから、もう一度行ってください。",
                                     0),
                  0u)
            << box.texts[0];
        EXPECT_NE(box.texts[0].find("KLMLOCK0.LCK の" + what + "を\nロックとして作ったプログラムがもう動いていない"), std::string::npos);
        EXPECT_EQ(fs::exists(fs::symlink_status(LockFile())), holdsFile);
        if (holdsFile) {
            EXPECT_EQ(box.texts[1], "データフォルダーのロックを取れませんでした（KLMLOCK0.LCK がフォルダーで、中に inside があります）。");
            EXPECT_TRUE(fs::exists(LockFile() / "inside"));
            fs::remove_all(LockFile());
        }
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
    }
}

// What a program killed while it took the lock over or let it go left beside it goes with the next
// start, however new: its maker holds it no longer. A mark or a lock being made that its maker holds
// stays, however old; so does an older version's mark that is a folder holding files.
TEST_F(FolderLockTest, LeftoversOfTakingTheLockGoWithTheNextStart) {
    const std::string boot = ThisProcessAsHolder().boot.substr(0, 8);
    WriteBytes(dir_ / "KLMLOCK0.LCK.gone.18585", "KELMOR FOLDER LOCK\r\n");
    fs::create_directories(dir_ / "KLMLOCK0.LCK.gone.77" / "inside");
    fs::create_directories(dir_ / "KLMLOCK0.LCK.gone.78");
    WriteBytes(dir_ / "KLMLOCK0.LCK.gone.18586.4242.0badf00d.1234abcd.1", "");
    WriteBytes(dir_ / "KLMLOCK0.LCK.new.18585.0badf00d", "");
    WriteBytes(dir_ / ("KLMLOCK0.LCK.new." + std::to_string(getppid()) + "." + boot + ".1234abcd.2"), "");
    const std::string heldMark = "KLMLOCK0.LCK.gone.18587." + std::to_string(getppid()) + "." + boot + ".1234abcd.3";
    const std::string heldNew = "KLMLOCK0.LCK.new." + std::to_string(getppid()) + "." + boot + ".1234abcd.4";
    WriteBytes(dir_ / heldMark, "");
    WriteBytes(dir_ / heldNew, "KELMOR FOLDER LOCK\r\n");
    const ByteLocked markHeld(dir_ / heldMark), newHeld(dir_ / heldNew);
    ASSERT_TRUE(markHeld.locked() && newHeld.locked());
    SetEveryChangeTimeBack(dir_.path(), 600);
    RemoveFolderLockLeftovers(dir_.path());
    EXPECT_EQ(LockLeftovers(dir_.path()), (std::vector<std::string>{heldMark, "KLMLOCK0.LCK.gone.77", heldNew}));
    EXPECT_TRUE(fs::exists(dir_ / "KLMLOCK0.LCK.gone.77" / "inside"));
}

// Every file the program commits in the data folder is written under the folder's lock: taken by
// the writer from its temporary file's creation to its rename where the caller holds none, and
// refused, naming the holder, where another program holds it. Writes outside the data folder take
// no lock.
TEST_F(FolderLockTest, EveryCommitOfAFileOfTheDataFolderHoldsTheLock) {
    g_settings.g_dataFolder = dir_.path();
    static fs::path lockFile;
    static int stepsUnlocked;
    lockFile = LockFile();
    stepsUnlocked = 0;
    TestFileFaults().beforeStep = [](long) {
        if (!fs::exists(lockFile)) ++stepsUnlocked;
    };
    ASSERT_TRUE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "written"));
    EXPECT_EQ(stepsUnlocked, 0);
    EXPECT_EQ(ReadBytes(dir_ / "本番.txt"), "written");
    EXPECT_FALSE(fs::exists(LockFile()));
    TestFileFaults().Reset();

    WriteBytes(LockFile(), TestLockText("shokuin-pc2", 4242, 7));
    ClearFolderLockRefusal();
    EXPECT_FALSE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "lost"));
    EXPECT_EQ(ReadBytes(dir_ / "本番.txt"), "written");
    EXPECT_FALSE(fs::exists(dir_ / "本番.$$$"));
    EXPECT_EQ(LastFolderLockRefusal().host, "shokuin-pc2");
    // A period's folder is the data folder's; a folder elsewhere is not.
    WriteBytes(dir_ / kPeriodListFileName, "01,0401,0331,\r\n");
    fs::create_directory(dir_ / "04010930");
    EXPECT_FALSE(WriteWholeFile(dir_ / "04010930" / "a.txt", dir_ / "04010930" / "a.$$$", "lost"));
    TempDir elsewhere;
    EXPECT_TRUE(WriteWholeFile(elsewhere / "書出.xml", elsewhere / "書出.$$$", "exported"));
    EXPECT_FALSE(fs::exists(elsewhere / kFolderLockFileName));
}

// Making, locking, writing or linking the lock failing with another error than "no hard links
// here" (a full disk, a flaky share, a refused right, a FUSE mount that cannot make the lock's long
// name and says it is not there) refuses, naming the error, never an unnamed program: with or without a
// live holder, nothing is written, and nothing of this program's lock is left. A lock this program
// may not read (another user's) is another program's live lock. The tests may run as root, whom no
// file's rights stop: the refusal to read is made by the hook.
TEST_F(FolderLockTest, ALockThatCannotBeMadeRefusesEveryWriteNamingTheError) {
    g_settings.g_dataFolder = dir_.path();
    WriteBytes(dir_ / "本番.txt", "before");
    for (const bool liveHolder : {false, true})
    for (const bool withoutHardLinks : {false, true})
    for (const char* step : {"create", "lock", "write", "link", "read"})
    for (const int error : {EIO, EACCES, ENOSPC, ENOENT}) {
        if (withoutHardLinks && std::strcmp(step, "link") == 0) continue;
        // Missing after it was made, the lock's file was removed by a program that removes what a
        // stalled maker left, and is made again; a lock found gone between two looks is looked at
        // again.
        if (error == ENOENT && std::strcmp(step, "create") != 0) continue;
        // A lock found is read only where one stands.
        if (!liveHolder && std::strcmp(step, "read") == 0) continue;
        SCOPED_TRACE(std::string(step) + " " + std::strerror(error) + (liveHolder ? ", a live holder" : "") +
                     (withoutHardLinks ? ", no hard links" : ""));
        std::optional<HeldChild> holder;
        if (liveHolder) {
            holder.emplace(
                [&] {
                    const FolderLock lock(dir_.path());
                    return lock.Held() && WriteWholeFile(dir_ / "a.txt", dir_ / "a.$$$", "held");
                },
                0);
            ASSERT_TRUE(holder->held());
        }
        const std::string lockBefore = liveHolder ? ReadBytes(LockFile()) : "";
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        TestFolderLockHooks().failAt = step;
        TestFolderLockHooks().failError = error;
        ClearFolderLockRefusal();
        EXPECT_FALSE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "lost"));
        EXPECT_EQ(ReadBytes(dir_ / "本番.txt"), "before");
        EXPECT_FALSE(fs::exists(dir_ / "本番.$$$"));
        {
            const FolderLock lock(dir_.path());
            EXPECT_FALSE(lock.Held());
            EXPECT_FALSE(lock.MayBeTakenOver());
            const bool readRefused = std::strcmp(step, "read") == 0;
            // Where no hard links are made, the lock's name is found taken before it is locked or written.
            const bool foundFirst = liveHolder && withoutHardLinks && (std::strcmp(step, "lock") == 0 || std::strcmp(step, "write") == 0);
            if ((readRefused && error == EACCES) || foundFirst) {
                EXPECT_EQ(lock.Holder().error, "");
                EXPECT_EQ(FolderBusyText(lock.Holder()).rfind("別のプログラムがデータフォルダーで作業中です。", 0), 0u);
            } else {
                const std::string named = ErrorWords(error);
                EXPECT_NE(lock.Holder().error.find(named), std::string::npos) << lock.Holder().error;
                EXPECT_EQ(FolderBusyText(lock.Holder()),
                          "データフォルダーのロックを取れませんでした（" + lock.Holder().error + "）。");
            }
        }
        TestFolderLockHooks() = FolderLockTestHooks{};
        TestFileFaults().Reset();
        if (liveHolder) {
            EXPECT_EQ(ReadBytes(LockFile()), lockBefore) << "the live holder's lock was touched";
            EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
            EXPECT_EQ(holder->Release(), 0);
        }
        // Where no hard links are made, an empty lock file this program could not lock stays (removed
        // by this program, it might be another's made meanwhile): the next program takes it for the
        // leftover it is.
        {
            const FolderLock after(dir_.path());
            EXPECT_TRUE(after.Held());
        }
        EXPECT_FALSE(fs::exists(LockFile()));
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
    }
}

// A program stopped at each step of taking a dead lock of its computer while another program, whose
// clock runs ahead, takes the folder and saves (another computer's, to which the dead lock is
// foreign, or one of the same computer, which takes the dead lock over itself); then the stop lasts
// ten minutes (every file of the folder that old), or the other's files look a minute newer than
// this computer's clock. Going on, the stopped program never writes while the other holds the
// folder, and the two never both hold it. Stopped once it holds the dead lock's removal under its
// mark, or its own lock under its byte lock, it keeps the other out however old its files look.
TEST_F(FolderLockTest, AStoppedProgramNeverWritesBesideAHolderWhateverTheClocks) {
    static FolderLockHolder otherComputer;
    otherComputer = ThisProcessAsHolder();
    otherComputer.host = "shokuin-pc2";
    otherComputer.boot = "boot-of-shokuin-pc2";
    FixedClock ahead(LocalDateTime{2031, 4, 1, 8, 1, 0});
    for (const bool sameComputer : {false, true})
    for (const int age : {600, -60})
    for (const bool withoutHardLinks : {false, true})
    for (const char* point : {"creating", "writing", "found", "marked"}) {
        SCOPED_TRACE(std::string(point) + ", files " + std::to_string(age) + " s old" +
                     (withoutHardLinks ? ", no hard links" : "") + (sameComputer ? ", the same computer" : ""));
        const auto at = [&](const char* name) { return std::strcmp(point, name) == 0; };
        // Where the other may take the folder: from the stopped one's own empty lock not yet locked
        // (no hard links); or, of the same computer, from the dead lock while the stopped one holds
        // neither its removal nor a lock standing under the lock's name.
        const bool otherHolds = (withoutHardLinks && at("creating")) ||
                                (sameComputer && !at("marked") && !(withoutHardLinks && at("writing")));
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        WriteBytes(LockFile(), FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")));
        HeldAtLockPoint stopped(point, [&] {
            const FolderLock lock(dir_.path());
            return lock.Held() && WriteWholeFile(dir_ / "stopped.txt", dir_ / "stopped.$$$", "stopped");
        });
        ASSERT_TRUE(stopped.held());
        if (!sameComputer) TestFolderLockHooks().identity = &otherComputer;
        SetClock(&ahead);
        {
            const FolderLock lock(dir_.path());
            EXPECT_EQ(lock.Held(), otherHolds);
            if (lock.Held()) {
                EXPECT_TRUE(WriteWholeFile(dir_ / "other.txt", dir_ / "other.$$$", "other"));
                EXPECT_NE(ReadBytes(LockFile()).find("since,2031/04/01 08:01"), std::string::npos);
            }
            SetEveryChangeTimeBack(dir_.path(), age);
            EXPECT_EQ(stopped.Go(), lock.Held() ? 1 : 0) << "both programs held the folder, or neither";
            EXPECT_EQ(fs::exists(dir_ / "stopped.txt"), !lock.Held()) << "written beside the holder";
        }
        SetClock(nullptr);
        TestFolderLockHooks().identity = nullptr;
        TestFileFaults().Reset();
        EXPECT_FALSE(fs::exists(LockFile()));
        RemoveFolderLockLeftovers(dir_.path());
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        fs::remove(dir_ / "stopped.txt");
        fs::remove(dir_ / "other.txt");
    }
}

// A hold is the folder's, whatever spelling of its path reaches it: a hold through a link to the
// folder joins the hold through its own path, and writes through either spelling commit under it.
TEST_F(FolderLockTest, AHoldIsTheFoldersWhateverSpellingReachesIt) {
    TempDir elsewhere;
    const fs::path link = elsewhere / "link";
    fs::create_directory_symlink(dir_.path(), link);
    {
        const FolderLock direct(dir_.path());
        ASSERT_TRUE(direct.Held());
        const std::string mine = ReadBytes(LockFile());
        {
            const FolderLock throughLink(link);
            EXPECT_TRUE(throughLink.Held());
            EXPECT_TRUE(WritesUnderFolderLock(link));
        }
        EXPECT_EQ(ReadBytes(LockFile()), mine) << "the hold through the link let the folder's go";
    }
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link / kFolderLockFileName)));
}

// A lock this computer's program left before the computer was restarted (its host name, another
// boot) is named so, not as another computer that may be off; it is taken over on the user's word,
// Enter answering No. The time is said as the holder's clock's.
TEST_F(FolderLockTest, ALockLeftBeforeThisComputerWasRestartedIsNamedSo) {
    FolderLockHolder before = SelfWith(18585, 4711, "run-before-restart");
    before.boot = "boot-before-restart";
    before.since = "2026/12/14 16:30";
    WriteBytes(LockFile(), FolderLockText(before));
    EXPECT_TRUE(FolderLockLeftBeforeRestart(before));
    FolderLockHolder otherComputer = before;
    otherComputer.host = "kyoumu-vm";
    EXPECT_FALSE(FolderLockLeftBeforeRestart(otherComputer));
    SetFolderLockTakeOverOffered(true);
    AnsweringBox box;
    box.answer = IDNO;
    SetMessageService(&box);
    {
        FolderLock lock(dir_.path());
        ASSERT_FALSE(lock.Held());
        EXPECT_TRUE(lock.MayBeTakenOver());
        EXPECT_FALSE(TellFolderBusy(lock, "時間割作成システム"));
    }
    SetMessageService(nullptr);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0].rfind("このコンピューターを再起動する前のプログラムのロックが\nデータフォルダーに残っています。\n（コンピューター " +
                                     before.host + "、プロセス 18585、\n" + before.host + " の時計で 2026/12/14 16:30 から）",
                                 0),
              0u)
        << box.texts[0];
    EXPECT_NE(box.texts[0].find("このコンピューターの再起動前のロックで、\nそのプログラムがもう動いていない\nときに限り"), std::string::npos);
    EXPECT_EQ(box.texts[0].find("電源が切れている"), std::string::npos);
    EXPECT_NE(box.shownFlags[0] & MB_DEFBUTTON2, 0u);
    EXPECT_EQ(ReadBytes(LockFile()), FolderLockText(before));
}

namespace {
// The numbers a share gives files: every file one number (a number given again to the file made
// after one removed, as a share may), a number of this program's own for every file (another
// computer's client numbering a share's files its own way), or a new one at every look (numbers made
// up and forgotten).
std::atomic<unsigned long long> g_madeUpNumber{1000};
unsigned long long OneNumberForEveryFile(unsigned long long) { return 7; }
unsigned long long AnotherNumberForEveryFile(unsigned long long) { return 8; }
unsigned long long ANewNumberAtEveryLook(unsigned long long) { return ++g_madeUpNumber; }
}  // namespace

// A program stopped at each step of taking a dead lock of its computer, while another takes the
// folder and saves, on a share whose file numbers are not the files' own: numbers given again, each
// program numbering files its own way, or numbers made up at every look. Going on, the stopped
// program never removes the lock made meanwhile: one program holds the folder, and one writes. A
// program that finds another's removal of the dead lock in hand names that program as the one at
// work, not the dead lock's holder.
TEST_F(FolderLockTest, AStoppedRemoverNeverRemovesALockMadeMeanwhileWhateverTheFileNumbers) {
    const struct {
        const char* name;
        unsigned long long (*stopped)(unsigned long long);
        unsigned long long (*other)(unsigned long long);
    } numberings[] = {
        {"the files' own numbers", nullptr, nullptr},
        {"one number for every file, each program its own", OneNumberForEveryFile, AnotherNumberForEveryFile},
        {"one number for every file", OneNumberForEveryFile, OneNumberForEveryFile},
        {"a new number at every look", ANewNumberAtEveryLook, ANewNumberAtEveryLook},
    };
    static unsigned long long (*stoppedNumbers)(unsigned long long);
    for (const auto& numbering : numberings)
    for (const bool withoutHardLinks : {false, true})
    for (const char* point : {"creating", "writing", "linking", "found", "marked"}) {
        const auto at = [&](const char* name) { return std::strcmp(point, name) == 0; };
        if (withoutHardLinks && at("linking")) continue;
        SCOPED_TRACE(std::string(numbering.name) + ", stopped at " + point + (withoutHardLinks ? ", no hard links" : ""));
        // The other takes the folder unless the stopped one's removal of the dead lock is in hand, or
        // its own lock stands under the lock's name held.
        const bool otherHolds = !at("marked") && !(withoutHardLinks && at("writing"));
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        stoppedNumbers = numbering.stopped;
        WriteBytes(LockFile(), FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")));
        HeldAtLockPoint stopped(point, [&] {
            TestFolderLockHooks().fileNumber = stoppedNumbers;
            const FolderLock lock(dir_.path());
            return lock.Held() && WriteWholeFile(dir_ / "X.KLM", dir_ / "X.$$$", "stopped");
        });
        ASSERT_TRUE(stopped.held());
        TestFolderLockHooks().fileNumber = numbering.other;
        {
            const FolderLock lock(dir_.path());
            EXPECT_EQ(lock.Held(), otherHolds);
            const bool otherWrote = lock.Held() && WriteWholeFile(dir_ / "X.KLM", dir_ / "X.$$$", "other");
            EXPECT_EQ(otherWrote, otherHolds);
            if (at("marked")) {
                EXPECT_EQ(lock.Holder().pid, stopped.pid()) << "the refusal names the dead lock's holder";
                EXPECT_EQ(FolderBusyText(lock.Holder()).find("プロセス " + std::to_string(stopped.pid())) != std::string::npos, true);
            }
            EXPECT_EQ(stopped.Go(), otherHolds ? 1 : 0) << "both programs held the folder, or neither";
            EXPECT_EQ(ReadBytes(dir_ / "X.KLM"), otherHolds ? "other" : "stopped") << "written beside the holder";
            if (otherHolds) {
                EXPECT_NE(ReadBytes(LockFile()).find("host," + ThisProcessAsHolder().host), std::string::npos)
                    << "the other's lock was taken away";
            }
        }
        TestFolderLockHooks() = FolderLockTestHooks{};
        TestFileFaults().Reset();
        EXPECT_FALSE(fs::exists(fs::symlink_status(LockFile())));
        RemoveFolderLockLeftovers(dir_.path());
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        fs::remove(dir_ / "X.KLM");
    }
}

// A folder whose file system keeps no byte-range locks (every lock answers "No locks available"):
// the lock is made without one, and saves work, the user told once that the folder gives no locks.
// A lock found there is judged as another computer's: a live program's of this computer refuses,
// another computer's or one that stays cut is never taken over by itself but offered to the user,
// and one whose process of this computer is gone is taken back.
TEST_F(FolderLockTest, AFolderWithoutByteLocksSavesAndAsksAboutEveryLockItCannotTell) {
    g_settings.g_dataFolder = dir_.path();
    const FolderLockHolder self = ThisProcessAsHolder();
    for (const bool withoutHardLinks : {false, true})
    for (const int error : {ENOLCK, EINVAL, ENOSYS}) {
        SCOPED_TRACE(std::string(std::strerror(error)) + (withoutHardLinks ? ", no hard links" : ""));
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        TestFolderLockHooks().byteLockError = error;
        AnsweringBox box;
        SetMessageService(&box);
        const std::string told = FolderWithoutByteLocksText();
        {
            const FolderLock lock(dir_.path());
            ASSERT_TRUE(lock.Held());
            EXPECT_EQ(ReadBytes(LockFile()).find("lock,byte-range"), std::string::npos) << "a byte lock said that is not held";
            EXPECT_TRUE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "saved"));
            EXPECT_TRUE(box.texts.empty()) << "a box shown while the folder is held";
        }
        EXPECT_TRUE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "saved again"));
        EXPECT_EQ(ReadBytes(dir_ / "本番.txt"), "saved again");
        EXPECT_FALSE(fs::exists(LockFile()));
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        // Told once the folder is free, the first time of the run alone.
        const bool firstOfRun = error == ENOLCK && !withoutHardLinks;
        EXPECT_EQ(box.texts, firstOfRun ? std::vector<std::string>{told} : std::vector<std::string>{});

        // Another program of this computer at work, also without a byte lock: refused, named.
        HeldChild live(
            [&] {
                const FolderLock lock(dir_.path());
                return lock.Held() && WriteWholeFile(dir_ / "a.txt", dir_ / "a.$$$", "held");
            },
            0);
        ASSERT_TRUE(live.held());
        {
            const FolderLock lock(dir_.path());
            EXPECT_FALSE(lock.Held());
            EXPECT_FALSE(lock.MayBeTakenOver());
            EXPECT_EQ(lock.Holder().pid, live.pid());
        }
        EXPECT_EQ(live.Release(), 0);
        SetMessageService(nullptr);

        SetFolderLockTakeOverOffered(true);
        FolderLockHolder otherHost = SelfWith(4242, 7, "other-run");
        otherHost.host = "shokuin-pc2";
        const struct {
            const char* name;
            std::string text;
            bool takenBack;
        } found[] = {
            {"another computer's lock", FolderLockText(otherHost), false},
            {"this computer's lock of an ended process", FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")), true},
            {"a lock that stays cut", "KELMOR FOLDER LOCK\r\nho", false},
        };
        for (const auto& f : found)
        for (const int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(f.name) + (answer == IDYES ? ", yes" : ", no"));
            WriteBytes(LockFile(), f.text);
            SetEveryChangeTimeBack(dir_.path(), 600);
            AnsweringBox asked;
            asked.answer = answer;
            SetMessageService(&asked);
            {
                FolderLock lock(dir_.path());
                EXPECT_EQ(lock.Held(), f.takenBack);
                if (!f.takenBack) {
                    EXPECT_TRUE(lock.MayBeTakenOver());
                    EXPECT_EQ(ReadBytes(LockFile()), f.text) << "taken over by itself";
                    EXPECT_EQ(TellFolderBusy(lock, "時間割作成システム"), answer == IDYES);
                    EXPECT_EQ(lock.Held(), answer == IDYES);
                    ASSERT_FALSE(asked.texts.empty());
                    EXPECT_NE(asked.texts.back().find("ときに限り、「はい」を押してください。"), std::string::npos);
                }
            }
            SetMessageService(nullptr);
            EXPECT_EQ(fs::exists(LockFile()), !f.takenBack && answer == IDNO);
            fs::remove(LockFile());
            EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        }
        SetFolderLockTakeOverOffered(false);
        TestFolderLockHooks() = FolderLockTestHooks{};
        TestFileFaults().Reset();
    }
}

// A byte-range lock that the file system refuses on the program's own new lock file (EACCES, EAGAIN)
// with no other program holding one is the error it is, named, not another program at work; and no
// attempt leaves a file of the lock behind.
TEST_F(FolderLockTest, AByteLockRefusedOnTheProgramsOwnFileIsNamedAsTheError) {
    g_settings.g_dataFolder = dir_.path();
    WriteBytes(dir_ / "本番.txt", "before");
    for (const bool withoutHardLinks : {false, true})
    for (const int error : {EACCES, EAGAIN}) {
        SCOPED_TRACE(std::string(std::strerror(error)) + (withoutHardLinks ? ", no hard links" : ""));
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        TestFolderLockHooks().byteLockError = error;
        for (int attempt = 0; attempt < 2; ++attempt) {
            ClearFolderLockRefusal();
            EXPECT_FALSE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "lost"));
            EXPECT_EQ(LastFolderLockRefusal().error, ErrorWords(error));
            EXPECT_EQ(FolderBusyText(LastFolderLockRefusal()), "データフォルダーのロックを取れませんでした（" + ErrorWords(error) + "）。");
            EXPECT_EQ(ReadBytes(dir_ / "本番.txt"), "before");
            EXPECT_FALSE(fs::exists(fs::symlink_status(LockFile())));
            EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        }
        TestFolderLockHooks() = FolderLockTestHooks{};
        TestFileFaults().Reset();
    }
}

// On a mount that keeps byte-range locks per name (a FUSE mount that makes hard links), the lock a
// holder took on its file before the link is not seen through the lock's name. A holder of this
// computer is then known by its process: while it runs (at work, or stopped), no program of this
// computer takes the folder, and another computer's is offered it on the user's word alone. The
// holder, finding its lock not seen through the lock's name, makes its lock as on a file system
// without byte-range locks (its file says none) and tells the user so once the folder is free.
TEST_F(FolderLockTest, AHolderWhoseByteLockIsNotSeenThroughTheLocksNameIsKnownByItsProcess) {
    TempDir locksPerName;
    const std::string locksFolder = locksPerName.path().string();
    TestFolderLockHooks().locksPerName = locksFolder.c_str();
    AnsweringBox box;
    SetMessageService(&box);
    {
        const FolderLock lock(dir_.path());
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(ReadBytes(LockFile()).find("lock,byte-range"), std::string::npos) << "a byte lock said that is not seen";
        EXPECT_TRUE(box.texts.empty()) << "a box shown while the folder is held";
    }
    SetMessageService(nullptr);
    EXPECT_EQ(box.texts, std::vector<std::string>{FolderWithoutByteLocksText()});
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_TRUE(LockLeftovers(dir_.path()).empty());

    static FolderLockHolder otherComputer;
    otherComputer = ThisProcessAsHolder();
    otherComputer.host = "shokuin-pc2";
    otherComputer.boot = "boot-of-shokuin-pc2";
    HeldChild holder(
        [&] {
            const FolderLock lock(dir_.path());
            return lock.Held() && WriteWholeFile(dir_ / "X.KLM", dir_ / "X.$$$", "holder");
        },
        1);
    ASSERT_TRUE(holder.held());
    const std::string holders = ReadBytes(LockFile());
    for (const bool sameComputer : {true, false}) {
        SCOPED_TRACE(sameComputer ? "this computer" : "another computer");
        TestFolderLockHooks().identity = sameComputer ? nullptr : &otherComputer;
        const FolderLock lock(dir_.path());
        EXPECT_FALSE(lock.Held()) << "the folder taken from a live holder";
        EXPECT_EQ(lock.Holder().pid, holder.pid());
        EXPECT_EQ(lock.MayBeTakenOver(), !sameComputer);
        EXPECT_EQ(ReadBytes(LockFile()), holders);
    }
    TestFolderLockHooks().identity = nullptr;
    EXPECT_EQ(holder.Release(), 0);
    EXPECT_EQ(ReadBytes(dir_ / "X.KLM"), "holder");
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
}

namespace {
// The boxes of a program run in a child process, kept in a file for the test to read.
class BoxesToFile : public IMessageService {
public:
    explicit BoxesToFile(fs::path file) : file_(std::move(file)) {}
    int Show(const std::string& text, const std::string&, unsigned) override {
        WriteBytes(file_, ReadBytesIfAny(file_) + text + "\n--\n");
        return IDOK;
    }
    static std::string ReadBytesIfAny(const fs::path& file) { return fs::exists(file) ? ReadBytes(file) : std::string(); }

private:
    fs::path file_;
};
}  // namespace

// A holder stopped before any step of a save of two files (a computer put to sleep, a program
// stopped), whose lock another program removes meanwhile (deleted by hand, or taken over from
// another computer on the user's word where the holder's byte lock is not seen), and which then
// takes the folder and saves the same file: resumed, the holder commits nothing, for before each
// commit it looks whether the lock under the lock's name is still its own; it says so once the
// folder is free. The other's file and lock stay.
TEST_F(FolderLockTest, AHolderThatFindsItsLockGoneCommitsNothing) {
    TempDir locksPerName, boxes;
    const std::string locksFolder = locksPerName.path().string();
    const fs::path said = boxes / "said.txt";
    static FolderLockHolder otherComputer;
    otherComputer = ThisProcessAsHolder();
    otherComputer.host = "shokuin-pc2";
    otherComputer.boot = "boot-of-shokuin-pc2";
    const std::string lost = "作業の途中で、データフォルダーのロック KLMLOCK0.LCK が\nこのプログラムのものではなくなっていました。\n";
    for (const bool takenOver : {false, true}) {
        int held = 0;
        for (long step = 0;; ++step) {
            SCOPED_TRACE(std::string(takenOver ? "taken over from another computer" : "deleted by hand") + ", stopped before step " +
                         std::to_string(step));
            for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
            fs::remove(said);
            TestFolderLockHooks().locksPerName = takenOver ? locksFolder.c_str() : nullptr;
            HeldChild stopped(
                [&] {
                    BoxesToFile box(said);
                    SetMessageService(&box);
                    bool wrote = false;
                    {
                        const FolderLock lock(dir_.path());
                        wrote = lock.Held() && WriteWholeFile(dir_ / "HOLDB.KLM", dir_ / "HOLDB.$$$", "stopped") &&
                                WriteWholeFile(dir_ / "HOLDB.KL2", dir_ / "HOLDB.$$2", "stopped");
                    }
                    SetMessageService(nullptr);
                    return wrote;
                },
                step);
            if (!stopped.held()) {
                EXPECT_EQ(stopped.Release(), 0) << "the save fails alone";
                break;
            }
            ++held;
            ASSERT_TRUE(fs::exists(LockFile()));
            std::string others;
            {
                if (takenOver) TestFolderLockHooks().identity = &otherComputer;
                else fs::remove(LockFile());
                FolderLock lock(dir_.path());
                if (takenOver) {
                    ASSERT_FALSE(lock.Held());
                    ASSERT_TRUE(lock.MayBeTakenOver());
                    ASSERT_TRUE(lock.TakeOver(false));
                }
                ASSERT_TRUE(lock.Held());
                ASSERT_TRUE(WriteWholeFile(dir_ / "HOLDB.KLM", dir_ / "HOLDB.$$$", "other"));
                others = ReadBytes(LockFile());
                EXPECT_EQ(stopped.Release(), 1) << "the stopped holder's save got through";
                EXPECT_EQ(ReadBytes(dir_ / "HOLDB.KLM"), "other") << "written over the other's save";
                EXPECT_FALSE(fs::exists(dir_ / "HOLDB.KL2")) << "written beside the other";
                EXPECT_EQ(ReadBytes(LockFile()), others) << "the other's lock was touched";
            }
            TestFolderLockHooks().identity = nullptr;
            // Said once, in a box of its own (the holder that sees no byte lock through the lock's name
            // also says that once).
            const std::string told = BoxesToFile::ReadBytesIfAny(said);
            const std::size_t at = told.find(lost);
            EXPECT_TRUE(at == 0 || (at != std::string::npos && told.compare(at - 3, 3, "--\n") == 0)) << told;
            EXPECT_EQ(told.find(lost, at + 1), std::string::npos) << "said more than once: " << told;
            EXPECT_FALSE(fs::exists(LockFile()));
        }
        EXPECT_GT(held, 4);
    }
}

// Where the folder's file system keeps no byte-range locks, a program killed as it removed a lock
// whose holder is gone, its removal mark made (still empty, or written), leaves nothing that keeps
// the folder: the mark's name says its computer, process and boot, and a mark of this computer whose
// process is gone is judged gone as a lock is. A mark whose maker still runs keeps the folder, and the
// refusal names its computer, its process and the mark's file.
TEST_F(FolderLockTest, WithoutByteLocksARemoverKilledAsItMarkedTheLockLeavesTheFolderFree) {
    TestFolderLockHooks().byteLockError = ENOLCK;
    for (const char* point : {"marking", "marked"})
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(std::string(point) + (killed ? ", killed" : ", at work"));
        WriteBytes(LockFile(), FolderLockText(SelfWith(EndedProcessNumber(), 1, "dead")));
        HeldAtLockPoint remover(point, [&] {
            const FolderLock lock(dir_.path());
            return lock.Held();
        });
        ASSERT_TRUE(remover.held());
        std::string mark;
        for (const std::string& name : LockLeftovers(dir_.path()))
            if (name.rfind("KLMLOCK0.LCK.gone.", 0) == 0) mark = name;
        ASSERT_FALSE(mark.empty());
        if (killed) {
            kill(remover.pid(), SIGKILL);
            EXPECT_EQ(remover.Go(), -1);
        }
        {
            const FolderLock lock(dir_.path());
            EXPECT_EQ(lock.Held(), killed) << FolderBusyText(lock.Holder());
            if (!killed) {
                EXPECT_FALSE(lock.MayBeTakenOver());
                EXPECT_EQ(lock.Holder().pid, remover.pid());
                const std::string words = FolderBusyText(lock.Holder());
                EXPECT_EQ(words.rfind("別のプログラムがデータフォルダーで作業中です。\n（コンピューター " + ThisProcessAsHolder().host +
                                          "、プロセス " + std::to_string(remover.pid()),
                                      0),
                          0u)
                    << words;
                // The mark's name, broken after its key where its maker's process begins.
                std::string shown = mark;
                shown.insert(shown.find('.', std::strlen("KLMLOCK0.LCK.gone.")) + 1, "\n");
                EXPECT_NE(words.find("、\nファイル " + shown + "）"), std::string::npos) << words;
                EXPECT_NE(shown.find("\n" + std::to_string(remover.pid()) + "."), std::string::npos) << shown;
            }
        }
        if (!killed) {
            EXPECT_EQ(remover.Go(), 0);
        }
        {
            const FolderLock lock(dir_.path());
            EXPECT_TRUE(lock.Held());
            RemoveFolderLockLeftovers(dir_.path());
        }
        EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        EXPECT_FALSE(fs::exists(LockFile()));
    }
}

// A file system that cannot make the long name of the file the lock is written under before its
// link (a FUSE FAT mount that says it is missing, or a name too long) makes the lock under the lock's
// own name at once, as one without hard links does: the folder is held and saved in, nothing of the
// lock is left, and another program is refused while it is held.
TEST_F(FolderLockTest, AFileSystemThatCannotMakeTheLocksLongNameMakesTheLockUnderItsOwnName) {
    g_settings.g_dataFolder = dir_.path();
    for (const int error : {ENOENT, ENAMETOOLONG}) {
        SCOPED_TRACE(std::strerror(error));
        TestFolderLockHooks().failAt = "name";
        TestFolderLockHooks().failError = error;
        {
            const FolderLock lock(dir_.path());
            ASSERT_TRUE(lock.Held()) << FolderBusyText(lock.Holder());
            EXPECT_EQ(ReadBytes(LockFile()).rfind(FolderLockText(ThisProcessAsHolder()), 0), 0u);
            EXPECT_TRUE(WriteWholeFile(dir_ / "本番.txt", dir_ / "本番.$$$", "saved"));
            EXPECT_TRUE(LockLeftovers(dir_.path()).empty());
        }
        EXPECT_FALSE(fs::exists(LockFile()));
        HeldChild holder(
            [&] {
                const FolderLock lock(dir_.path());
                return lock.Held() && WriteWholeFile(dir_ / "a.txt", dir_ / "a.$$$", "held");
            },
            0);
        ASSERT_TRUE(holder.held());
        {
            const FolderLock lock(dir_.path());
            EXPECT_FALSE(lock.Held());
            EXPECT_EQ(lock.Holder().pid, holder.pid());
        }
        EXPECT_EQ(holder.Release(), 0);
        EXPECT_FALSE(fs::exists(LockFile()));
        TestFolderLockHooks() = FolderLockTestHooks{};
    }
}
