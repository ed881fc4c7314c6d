#include "tests/support/fault_steps.h"

#include <gtest/gtest.h>

#include "data/files/file_util.h"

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

StepFaultRun FailEachStep(const StepFaultCase& c) {
    StepFaultRun run;
    const auto ignored = [&](const std::string& name) { return c.ignored && c.ignored(name); };
    c.setUp();
    TestFileFaults().Reset();
    const bool cleanRun = c.operation();
    run.steps = int(TestFileFaults().steps);
    TestFileFaults().Reset();
    EXPECT_TRUE(cleanRun) << "the operation fails without a fault";
    const FolderState done = Without(ReadFolderState(c.folder), ignored);
    EXPECT_GT(run.steps, 0) << "the operation takes no disk step";

    for (int step = 0; step < run.steps; ++step) {
        c.setUp();
        const FolderState before = Without(ReadFolderState(c.folder), ignored);
        TestFileFaults().Reset();
        TestFileFaults().failStep = step;
        const bool succeeded = c.operation();
        const bool reached = TestFileFaults().failStep == -1;
        TestFileFaults().Reset();
        EXPECT_TRUE(reached) << "step " << step << " was not taken";
        const FolderState after = Without(ReadFolderState(c.folder), ignored);
        if (succeeded && c.toldOfLaterWrite && c.toldOfLaterWrite()) {
            // What the message names was not written; the rest is checked by the case.
        } else if (succeeded) {
            const auto isLeftover = [&](const std::string& name) {
                return (c.leftover && c.leftover(name)) || (!name.empty() && name.back() == '~');
            };
            const FolderState want = Without(done, isLeftover), have = Without(after, isLeftover);
            EXPECT_TRUE(want == have) << "step " << step << " failed, the operation reported success, and the "
                                      << "folder is not as a run without a fault leaves it:" << Differences(want, have);
        } else {
            ++run.failures;
            EXPECT_TRUE(before == after) << "step " << step << " failed and the folder is not as it was:"
                                         << Differences(before, after);
        }
        if (c.check) c.check(step, succeeded);
    }
    // With the fault beyond its last step the operation gets through and never meets it.
    c.setUp();
    TestFileFaults().Reset();
    TestFileFaults().failStep = run.steps;
    EXPECT_TRUE(c.operation()) << "the operation fails with the fault beyond its steps";
    EXPECT_EQ(TestFileFaults().failStep, 0) << "the operation takes another number of steps on a second run";
    TestFileFaults().Reset();
    return run;
}
