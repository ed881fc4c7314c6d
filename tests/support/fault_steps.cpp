#include "tests/support/fault_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"

namespace {

FolderState Without(const FolderState& state, const std::function<bool(const std::string&)>& dropped) {
    if (!dropped) return state;
    FolderState kept;
    for (const auto& [name, bytes] : state)
        if (!dropped(name)) kept.emplace(name, bytes);
    return kept;
}

// The entries that differ between two states, for the failure message.
std::string Differences(const FolderState& want, const FolderState& have) {
    std::string text;
    for (const auto& [name, bytes] : want) {
        const auto it = have.find(name);
        if (it == have.end()) text += "\n  missing: " + name;
        else if (it->second != bytes) text += "\n  changed: " + name;
    }
    for (const auto& [name, bytes] : have)
        if (!want.count(name)) text += "\n  added: " + name;
    return text;
}

// The exit status of a child process that ended at its crash step.
constexpr int kCrashed = 86;
long g_crashStep = -1;
// What ends the child before a step when it holds, besides the step's number.
std::function<bool()> g_crashWhen;

void CrashBeforeStep(long step) {
    if (step == g_crashStep || (g_crashWhen && g_crashWhen())) std::_Exit(kCrashed);
}

// Runs the operation in a child process that ends before disk step crashStep (-1: never), on a
// file system with hard links or without. The child's exit status: kCrashed, 0 when the operation
// reported success, 1 when it reported failure; -1 when no child could be run.
int RunInChild(const std::function<bool()>& operation, long crashStep, bool withoutHardLinks = false) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        TestFileFaults().Reset();
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        g_crashStep = crashStep;
        TestFileFaults().beforeStep = CrashBeforeStep;
        const bool succeeded = operation();
        TestFileFaults().beforeStep = nullptr;
        std::fflush(nullptr);
        std::_Exit(succeeded ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

FolderState ReadFolderState(const fs::path& folder) {
    FolderState state;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = fs::relative(it->path(), folder).generic_string();
        std::error_code e;
        const fs::file_status status = fs::symlink_status(it->path(), e);
        if (fs::is_symlink(status)) state[name] = "<link " + fs::read_symlink(it->path(), e).string() + ">";
        else if (fs::is_directory(status)) state[name] = "<folder>";
        else state[name] = ReadBytes(it->path());
    }
    return state;
}

void PutFolderState(const fs::path& folder, const FolderState& state) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : state)
        if (bytes == "<folder>") fs::create_directories(folder / name);
        else WriteBytes(folder / name, bytes);
}

namespace {

// One sweep of FailEachStep on a file system with hard links or without, added to run. The folder a
// run without a fault leaves.
// The case's files set up by the test, as a run of the program finds them: what it knew of the
// folder's files before (a run of the sweep before) is not taken for another program's change.
template <class Case>
void SetUpAsTheProgramFindsIt(const Case& c) {
    c.setUp();
    NoteFilesAsTheyStand(c.folder);
}

FolderState FailSweep(const StepFaultCase& c, bool withoutHardLinks, StepFaultRun& run) {
    const char* const fileSystem = withoutHardLinks ? " (without hard links)" : "";
    // Reset clears the file system's flags too: each reset of the sweep puts this one back.
    const auto reset = [&] {
        TestFileFaults().Reset();
        TestFileFaults().withoutHardLinks = withoutHardLinks;
    };
    const auto ignored = [&](const std::string& name) { return c.ignored && c.ignored(name); };
    SetUpAsTheProgramFindsIt(c);
    reset();
    const bool cleanRun = c.operation();
    const int steps = int(TestFileFaults().steps);
    run.steps += steps;
    reset();
    EXPECT_TRUE(cleanRun) << "the operation fails without a fault" << fileSystem;
    const FolderState done = Without(ReadFolderState(c.folder), ignored);
    EXPECT_GT(steps, 0) << "the operation takes no disk step" << fileSystem;

    for (int step = 0; step < steps; ++step) {
        SetUpAsTheProgramFindsIt(c);
        const FolderState before = Without(ReadFolderState(c.folder), ignored);
        reset();
        TestFileFaults().failStep = step;
        const bool succeeded = c.operation();
        const bool reached = TestFileFaults().failStep == -1;
        reset();
        EXPECT_TRUE(reached) << "step " << step << fileSystem << " was not taken";
        const FolderState after = Without(ReadFolderState(c.folder), ignored);
        if (succeeded && c.toldOfLaterWrite && c.toldOfLaterWrite()) {
            // What the message names was not written; the rest is checked by the case.
        } else if (succeeded) {
            const auto isLeftover = [&](const std::string& name) { return c.leftover && c.leftover(name); };
            const FolderState want = Without(done, isLeftover), have = Without(after, isLeftover);
            EXPECT_TRUE(want == have) << "step " << step << fileSystem << " failed, the operation reported success, and the "
                                      << "folder is not as a run without a fault leaves it:" << Differences(want, have);
        } else {
            ++run.failures;
            EXPECT_TRUE(before == after) << "step " << step << fileSystem << " failed and the folder is not as it was:"
                                         << Differences(before, after);
        }
        if (c.check) c.check(step, succeeded);
    }
    // With the fault beyond its last step the operation gets through and never meets it.
    SetUpAsTheProgramFindsIt(c);
    reset();
    TestFileFaults().failStep = steps;
    EXPECT_TRUE(c.operation()) << "the operation fails with the fault beyond its steps" << fileSystem;
    EXPECT_EQ(TestFileFaults().failStep, 0) << "the operation takes another number of steps on a second run" << fileSystem;
    TestFileFaults().Reset();
    return done;
}

}  // namespace

StepFaultRun FailEachStep(const StepFaultCase& c) {
    StepFaultRun run;
    const FolderState done = FailSweep(c, false, run);
    // Once more where files are set aside by copies.
    const FolderState doneByCopies = FailSweep(c, true, run);
    EXPECT_TRUE(doneByCopies == done) << "a run without hard links leaves another folder:"
                                      << Differences(done, doneByCopies);
    return run;
}

namespace {

// One sweep of CrashEachStep on a file system with hard links or without (the next start too),
// added to run. The folder a whole run leaves, which the sweep without hard links must leave too.
FolderState CrashSweep(const StepCrashCase& c, bool withoutHardLinks, StepCrashRun& run) {
    const char* const fileSystem = withoutHardLinks ? " (without hard links)" : "";
    const auto ignored = [&](const std::string& name) { return c.ignored && c.ignored(name); };
    const bool withoutHardLinksBefore = TestFileFaults().withoutHardLinks;
    TestFileFaults().withoutHardLinks = withoutHardLinks;
    SetUpAsTheProgramFindsIt(c);
    const FolderState before = Without(ReadFolderState(c.folder), ignored);
    EXPECT_EQ(RunInChild(c.operation, -1, withoutHardLinks), 0) << "the operation fails without a crash" << fileSystem;
    const FolderState done = Without(ReadFolderState(c.folder), ignored);
    c.nextStart();
    ++run.wholeRuns;
    EXPECT_TRUE(Without(ReadFolderState(c.folder), ignored) == done)
        << "the next start changes a whole run's folder" << fileSystem;
    EXPECT_TRUE(before != done) << "the operation changes nothing" << fileSystem;

    for (long step = 0;; ++step) {
        SetUpAsTheProgramFindsIt(c);
        const int status = RunInChild(c.operation, step, withoutHardLinks);
        if (status == 0) break;
        if (status != kCrashed) {
            ADD_FAILURE() << "step " << step << fileSystem << ": the run ended with status " << status
                          << " before its crash";
            break;
        }
        ++run.steps;
        c.nextStart();
        const FolderState after = Without(ReadFolderState(c.folder), ignored);
        if (after == before) ++run.asBefore;
        else if (after == done) ++run.asDone;
        else
            ADD_FAILURE() << "crash before step " << step << fileSystem << ": after the next start the folder is "
                          << "neither as it was:" << Differences(before, after) << "\nnor as a whole run left it:"
                          << Differences(done, after);
    }
    TestFileFaults().withoutHardLinks = withoutHardLinksBefore;
    return done;
}

}  // namespace

StepCrashRun CrashEachStep(const StepCrashCase& c) {
    StepCrashRun run;
    const FolderState done = CrashSweep(c, false, run);
    // Once more where files are set aside by copies, which a kill can cut short.
    const FolderState doneByCopies = CrashSweep(c, true, run);
    EXPECT_TRUE(doneByCopies == done) << "a whole run without hard links leaves another folder:"
                                      << Differences(done, doneByCopies);
    return run;
}

int RunAsAnotherProgram(const std::function<bool()>& operation) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        TestFileFaults().Reset();
        const bool succeeded = operation();
        std::fflush(nullptr);
        std::_Exit(succeeded ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

namespace {
long g_holdStep = -1;
int g_heldWrite = -1, g_goRead = -1;

void HoldBeforeStep(long step) {
    if (step != g_holdStep) return;
    char mark = 'H';
    if (::write(g_heldWrite, &mark, 1) != 1) std::_Exit(2);
    if (::read(g_goRead, &mark, 1) != 1) std::_Exit(2);
}
}  // namespace

HeldChild::HeldChild(const std::function<bool()>& operation, long step) {
    int held[2], go[2];
    if (::pipe(held) != 0) return;
    if (::pipe(go) != 0) {
        ::close(held[0]);
        ::close(held[1]);
        return;
    }
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        ::close(held[0]);
        ::close(go[1]);
        TestFileFaults().Reset();
        g_holdStep = step;
        g_heldWrite = held[1];
        g_goRead = go[0];
        TestFileFaults().beforeStep = HoldBeforeStep;
        const bool succeeded = operation();
        TestFileFaults().beforeStep = nullptr;
        std::fflush(nullptr);
        std::_Exit(succeeded ? 0 : 1);
    }
    ::close(held[1]);
    ::close(go[0]);
    heldPipe_ = held[0];
    goPipe_ = go[1];
    if (pid_ < 0) return;
    char mark = 0;
    held_ = ::read(heldPipe_, &mark, 1) == 1 && mark == 'H';
}

int HeldChild::Release() {
    if (pid_ <= 0) return status_;
    if (held_) {
        const char mark = 'G';
        static_cast<void>(::write(goPipe_, &mark, 1));
    }
    ::close(goPipe_);
    ::close(heldPipe_);
    goPipe_ = heldPipe_ = -1;
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) status_ = WEXITSTATUS(status);
    pid_ = -1;
    return status_;
}

HeldChild::~HeldChild() { static_cast<void>(Release()); }

bool KillWhen(const std::function<bool()>& operation, std::function<bool()> due) {
    g_crashWhen = std::move(due);
    const int status = RunInChild(operation, -1);
    g_crashWhen = nullptr;
    return status == kCrashed;
}

namespace {
std::function<bool()> g_lockCrashWhen;

void CrashWhenDue() {
    if (g_lockCrashWhen && g_lockCrashWhen()) std::_Exit(kCrashed);
}

// KillWhen whose due() is asked at the lock's steps, and at the disk steps too where diskSteps.
bool KillAtLockSteps(const std::function<bool()>& operation, std::function<bool()> due, bool diskSteps) {
    g_lockCrashWhen = due;
    if (diskSteps) g_crashWhen = std::move(due);
    const int status = RunInChild(
        [&] {
            // In the child alone: its lock's steps end it as its disk steps do.
            FolderLockTestHooks& hooks = TestFolderLockHooks();
            hooks.holdPoint = [](const char*) { CrashWhenDue(); };
            hooks.fileNumber = [](unsigned long long number) {
                CrashWhenDue();
                return number;
            };
            return operation();
        },
        -1);
    g_crashWhen = g_lockCrashWhen = nullptr;
    return status == kCrashed;
}
}  // namespace

bool KillWhenAtLockStepsToo(const std::function<bool()>& operation, std::function<bool()> due) {
    return KillAtLockSteps(operation, std::move(due), true);
}

bool KillWhenAtLockSteps(const std::function<bool()>& operation, std::function<bool()> due) {
    return KillAtLockSteps(operation, std::move(due), false);
}
