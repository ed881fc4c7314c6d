#pragma once
// Fault injection at every disk step of an operation that changes several files: the Nth step
// (the creation or closing of a written file, a rename, the removal of a file or folder, the
// creation of a folder) fails, for N = 0, 1, 2, ... until the operation gets through, and after
// each failure every file and folder under the compared folder is checked against its state
// before the run. And the crash at every step: the operation ends before its Nth step as a kill
// ends it, and what the next start does must leave the folder as it was or as a whole run left it.
#include <functional>
#include <map>
#include <string>

#include "tests/support/test_support.h"

// Every entry under a folder by its relative path: a file with its bytes, a folder or a link with
// a mark of its own.
using FolderState = std::map<std::string, std::string>;
FolderState ReadFolderState(const fs::path& folder);
// Empties folder and puts every file and folder of state back in it (links are not made again).
void PutFolderState(const fs::path& folder, const FolderState& state);

struct StepFaultCase {
    // Compared whole after every run.
    fs::path folder;
    // Puts the fixture (files and tables) in place before every run.
    std::function<void()> setUp;
    // Runs the operation; true when it reports success.
    std::function<bool()> operation;
    // Relative paths the comparison leaves out: work folders whose contents the operation
    // documents as undefined after a failure.
    std::function<bool(const std::string&)> ignored;
    // Relative paths that a run which got through may leave behind when only a clean-up step of it
    // failed (a kept old copy that a later run removes). Every other name counts, those ending in
    // '~' included.
    std::function<bool(const std::string&)> leftover;
    // True when a run that got through told the user of a later write it could not make (a table
    // saved again after the edit, which stays modified and is saved at the next save): the folder
    // is then not compared with the run without a fault.
    std::function<bool()> toldOfLaterWrite;
    // Further checks after every run with a fault (the tables, a message), given the step and
    // whether the operation reported success.
    std::function<void(int step, bool succeeded)> check;
};

struct StepFaultRun {
    int steps = 0;     // the disk steps of the runs without a fault (with hard links and without)
    int failures = 0;  // runs in which the operation reported the fault
};

// A run without a fault first (it must succeed), then one run per step with that step failing. A
// run that reports failure must leave the folder as it was before it; one that reports success
// (only a clean-up step failed) must leave it as the run without a fault did. Every failure is
// reported through the test's expectations, naming the step. All of it twice: on a file system
// with hard links, and on one without, where every file set aside is a copy; a run without a fault
// leaves the same folder on both.
StepFaultRun FailEachStep(const StepFaultCase& c);

struct StepCrashCase {
    // Compared whole after the next start.
    fs::path folder;
    // Puts the fixture in place before every run.
    std::function<void()> setUp;
    // Runs the operation; true when it reports success. It runs in a child process that ends
    // before the disk step of the crash, with no clean-up and no destructor run.
    std::function<bool()> operation;
    // What the next start of the program does with the folder, in this process.
    std::function<void()> nextStart;
    // Relative paths the comparison leaves out (work folders).
    std::function<bool(const std::string&)> ignored;
};

struct StepCrashRun {
    int steps = 0;      // the crashes (the disk steps of the runs without a crash)
    int asBefore = 0;   // crashes after which the next start left the folder as it was
    int asDone = 0;     // crashes after which it left the folder as a whole run did
    int wholeRuns = 0;  // the runs without a crash, each followed by a next start
};

// A run without a crash first (it must succeed), then, for N = 0, 1, 2, ..., a run that ends before
// its Nth disk step followed by the next start: the folder must then be byte for byte as before the
// operation or as the run without a crash left it. Each failure is reported through the test's
// expectations, naming the step. All of it twice: on a file system with hard links, and on one
// without (a FAT or exFAT stick, a share), where every file set aside is a copy that a kill can cut
// short; a whole run leaves the same folder on both.
StepCrashRun CrashEachStep(const StepCrashCase& c);

// A second program on the same folder: the operation runs in a child process that is held before
// its disk step step (as a slow share or a stopped program holds it there) until Release, while this
// process works on the folder as another program would.
class HeldChild {
public:
    HeldChild(const std::function<bool()>& operation, long step);
    // Releases a child still held and waits for it.
    ~HeldChild();
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    // True when the child reached the step and waits there; false when it ended before (the
    // operation takes fewer steps), or could not be run.
    bool held() const { return held_; }
    // The child's process number.
    long pid() const { return long(pid_); }
    // Lets the child go on and waits for its end: 0 when the operation reported success, 1 when it
    // reported failure, -1 when the child did not end normally.
    int Release();

private:
    int pid_ = -1;
    int heldPipe_ = -1, goPipe_ = -1;
    bool held_ = false;
    int status_ = -1;
};

// Runs the operation in a child process that ends before the first disk step at which due() holds,
// with no clean-up and no destructor run, as kill -9 ends the program there: what it leaves on disk
// is what a kill at that point leaves. True when the child ended there.
bool KillWhen(const std::function<bool()>& operation, std::function<bool()> due);
// KillWhen that asks due() also at every step of taking or letting go of a folder's lock, which the
// disk steps do not count: the lock file made, locked, written, given the lock's name and its own
// name removed, a lock found looked at, marked and removed, the lock let go (the points of
// FolderLockTestHooks, and each look of the lock's code at a file).
bool KillWhenAtLockStepsToo(const std::function<bool()>& operation, std::function<bool()> due);
// The same at the steps of the lock alone: what a kill there leaves that the disk steps' kills
// (CrashEachStep) do not reach.
bool KillWhenAtLockSteps(const std::function<bool()>& operation, std::function<bool()> due);

// Runs the operation as another program working on the same folders: in a child process with no
// fault and no hook of this one's, while this one waits, held where it called this (a hook of
// FileFaults). 0 when the operation reported success, 1 when it reported failure, -1 when no child
// could be run or it did not end by itself.
int RunAsAnotherProgram(const std::function<bool()>& operation);
