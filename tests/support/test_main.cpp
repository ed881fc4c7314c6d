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

namespace {
// Every test starts from the state of a fresh program.
class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ResetAllState();
        TestFileFaults().Reset();
    }
};
// The home of the test program, and of every program it runs: a fresh folder of its own in the
// temporary folder, with the configuration, cache, data, state and run-time folders below it, so
// that nothing a test does (a file dialog's history, a font cache) lands in the user's home, and a
// test sees no setting that an earlier run or the user left there; the temporary folder (TMPDIR) is
// one below it. ctest runs each test in a program of its own, so each test has its own home. It
// goes when the program ends.
class OwnHome {
public:
    OwnHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmor-test-home-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) return;
        root_ = name.data();
        owner_ = ::getpid();
        setenv("HOME", root_.c_str(), 1);
        // The temporary folder too: what the tests and the programs they run leave there (the
        // folders of their runs, a test's scratch folders) goes with the home.
        {
            const std::filesystem::path temporary = root_ / "tmp";
            if (::mkdir(temporary.c_str(), 0700) == 0) setenv("TMPDIR", temporary.c_str(), 1);
        }
        // The run-time folder must be the user's alone (0700), as mkdir gives it here.
        for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_CACHE_HOME", ".cache"},
                                               std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_STATE_HOME", ".local/state"},
                                               std::pair{"XDG_RUNTIME_DIR", "run"}}) {
            const std::filesystem::path path = root_ / folder;
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            ::mkdir(path.c_str(), 0700);
            setenv(variable, path.c_str(), 1);
        }
    }
    ~OwnHome() {
        // A child of the program (a death test's) leaves the folder to the program that made it.
        if (root_.empty() || ::getpid() != owner_) return;
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    std::filesystem::path root_;
    pid_t owner_ = 0;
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
    static OwnHome home;
    // The tests start as the programs do: file names UTF-8 on disk.
    StartProgram();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
