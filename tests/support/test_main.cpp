#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/state.h"
#include "platform/program_start.h"
#include "tests/support/test_support.h"

namespace {
// Every test starts from the state of a fresh program.
class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ResetAllState();
        TestFileFaults().Reset();
    }
};
}  // namespace

int main(int argc, char** argv) {
    // Test programs run during the build too, where ctest's environment does not apply.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Every save syncs its file and its folder. On a disk that other work keeps busy each sync
    // waits its turn, and the tests that fail or kill an operation at each of its steps save some
    // thousand times: the tests' folders, and those of the programs they run, lie in memory unless
    // TMPDIR names another place.
    std::error_code error;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
        setenv("TMPDIR", "/dev/shm", 1);
    // Before anything reads the home (the Qt application of the widget tests is made later).
    static TestProgramHome home;
    // The tests start as the programs do: file names UTF-8 on disk.
    StartProgram();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
