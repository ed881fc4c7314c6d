// The home every test program makes for itself (TestProgramHome): a program that ctest killed
// leaves its home whole, and the next test program removes it; the home of a program that runs, and
// one not yet marked as a program's, stay.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace {

std::set<std::string> Homes(const fs::path& folder) {
    std::set<std::string> homes;
    for (const auto& entry : fs::directory_iterator(folder)) homes.insert(entry.path().filename().string());
    return homes;
}

}  // namespace

TEST(TestHome, TheHomeOfAProgramThatIsGoneGoesWithTheNextProgram) {
    // The temporary folder of the programs here.
    TempDir temporary;
    // A folder of the home's name that no program marked (one being made, or an older run's).
    fs::create_directory(temporary / "kelmor-test-home-unmarked");
    WriteBytes(temporary / "kelmor-test-home-unmarked" / "kept", "a file");
    int ready[2] = {-1, -1}, go[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // A test program that runs until it is killed, something left in its temporary folder.
    const pid_t program = fork();
    if (program == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        setenv("TMPDIR", temporary.path().c_str(), 1);
        const TestProgramHome* home = new TestProgramHome;
        WriteBytes(home->root() / "tmp" / "kelmor-tests" / "t1-0" / "file", "left");
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) _exit(1);
        // Waits to be killed.
        static_cast<void>(::read(go[0], &byte, 1));
        _exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ASSERT_GT(program, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const std::set<std::string> withTheProgram = Homes(temporary.path());
    ASSERT_EQ(withTheProgram.size(), 2u);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string next = "TMPDIR='" + temporary.path().string() + "' '" + self + "' --gtest_list_tests >/dev/null 2>&1";
    // Another test program, while the first runs: every home stays, and its own goes at its end.
    ASSERT_EQ(RunProgram(next).status, 0);
    EXPECT_EQ(Homes(temporary.path()), withTheProgram);
    // The first killed: the next program removes its home whole.
    ::kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ::close(go[1]);
    EXPECT_EQ(Homes(temporary.path()), withTheProgram) << "the kill took the home";
    ASSERT_EQ(RunProgram(next).status, 0);
    EXPECT_EQ(Homes(temporary.path()), (std::set<std::string>{"kelmor-test-home-unmarked"}));
    EXPECT_EQ(ReadBytes(temporary / "kelmor-test-home-unmarked" / "kept"), "a file");
}
