#include <gtest/gtest.h>

#include <cstdlib>

#include "data/files/file_util.h"
#include "data/state.h"
#include "platform/program_start.h"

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
    // The tests start as the programs do: file names UTF-8 on disk.
    StartProgram();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
