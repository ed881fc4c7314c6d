// kelmor-cli on damaged copies of the junior-high demo: check names every file that could not be
// read whole and fails, resave then writes nothing, and neither touches a byte of the folder.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

fs::path CopyDemo(const TempDir& dir) {
    const fs::path copy = dir / "demo-jhs";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", copy, fs::copy_options::recursive);
    return copy;
}

std::string LineOf(const std::string& output, const std::string& file) {
    const std::size_t at = output.find("\n" + file + " ");
    if (at == std::string::npos) return {};
    return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

// The offset of the start of line n (0-based) of a text.
std::size_t LineStart(const std::string& text, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
    return at;
}

void Edit(const fs::path& file, const std::function<void(std::string&)>& edit) {
    std::string bytes = ReadBytes(file);
    edit(bytes);
    WriteBytes(file, bytes);
}

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    std::vector<std::string> failed;  // the files that check must name as failed
};

std::vector<Damage> Damages() {
    return {
        {"no header",
         [](const fs::path& f) { Edit(f / "KLMCLAB0.DAT", [](std::string& b) { b.erase(0, LineStart(b, 1)); }); },
         // The pieces of the classes that could not be read are dropped with them.
         {"KLMCLAB0.DAT", "KLMPIEB0.DAT"}},
        {"line ends of a lone CR",
         [](const fs::path& f) {
             Edit(f / "KLMCODB0.DAT", [](std::string& b) {
                 for (std::size_t at; (at = b.find("\r\n")) != std::string::npos;) b.erase(at + 1, 1);
             });
         },
         {"KLMCODB0.DAT"}},
        {"type-1 header over lines of the newest layout",
         [](const fs::path& f) { Edit(f / "KLMPIEB0.DAT", [](std::string& b) { b[26] = '1'; }); },
         {"KLMPIEB0.DAT"}},
        {"a class line cut short",
         [](const fs::path& f) {
             Edit(f / "KLMCLAB0.DAT", [](std::string& b) {
                 const std::size_t at = LineStart(b, 3);
                 b.erase(at + 15, b.find('\r', at) - at - 15);
             });
         },
         {"KLMCLAB0.DAT", "KLMPIEB0.DAT"}},
        {"a NUL in a teacher code",
         [](const fs::path& f) { Edit(f / "KLMTEAB0.DAT", [](std::string& b) { b[LineStart(b, 2) + 4] = '\0'; }); },
         {"KLMTEAB0.DAT", "KLMATRB0.DAT"}},
        {"a cut double-byte character in a class code",
         [](const fs::path& f) { Edit(f / "KLMCLAB0.DAT", [](std::string& b) { b[LineStart(b, 2) + 9] = '\x82'; }); },
         {"KLMCLAB0.DAT", "KLMPIEB0.DAT"}},
        {"a file truncated in the middle of a line",
         [](const fs::path& f) { fs::resize_file(f / "KLMTEAB0.DAT", 1000); },
         {"KLMTEAB0.DAT", "KLMATRB0.DAT"}},
        {"random bytes after the header",
         [](const fs::path& f) {
             Edit(f / "KLMLESB0.DAT", [](std::string& b) {
                 std::mt19937 random(7);
                 std::string noise;
                 for (int i = 0; i < 60; ++i) noise += char(random() % 256);
                 b.insert(LineStart(b, 1), noise + "\r\n");
             });
         },
         {"KLMLESB0.DAT"}},
        {"an event file without its header",
         [](const fs::path& f) { Edit(f / "KLMEVTB0.DAT", [](std::string& b) { b.erase(0, LineStart(b, 1)); }); },
         {"KLMEVTB0.DAT"}},
        // The scan of an event's targets ends at the whole school: a class after it would be lost.
        {"an event for the whole school that names a class after it",
         [](const fs::path& f) {
             Edit(f / "KLMEVTB0.DAT", [](std::string& b) {
                 const std::size_t at = b.find("0A         \r\n");
                 ASSERT_NE(at, std::string::npos);
                 b.insert(at + 11, ",C000000001");
             });
         },
         {"KLMEVTB0.DAT"}},
        // Bringing the file back is the program's start-up's work; a check only says so.
        {"a file that only its backup holds",
         [](const fs::path& f) { fs::rename(f / "KLMROMB0.DAT", f / "KLMROMB0.BAK"); },
         {"KLMROMB0.DAT"}},
    };
}

TEST(DamagedFolder, CheckNamesTheFilesAndResaveWritesNothing) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.what);
        TempDir dir;
        const fs::path copy = CopyDemo(dir);
        damage.apply(copy);
        const auto before = FolderContents(copy);

        const ProgramRun check = RunCli("check " + Quoted(copy));
        EXPECT_EQ(check.status, 1) << check.output;
        for (const std::string& file : damage.failed)
            EXPECT_NE(LineOf(check.output, file).find("FAILED"), std::string::npos) << file << "\n" << check.output;
        EXPECT_EQ(FolderContents(copy), before) << "check writes nothing";

        const ProgramRun resave = RunCli("resave " + Quoted(copy));
        EXPECT_EQ(resave.status, 1) << resave.output;
        EXPECT_EQ(FolderContents(copy), before) << "resave writes nothing";
    }
}

// The undamaged demo passes, so each case above fails for its damage alone.
TEST(DamagedFolder, TheUndamagedCopyPasses) {
    TempDir dir;
    const fs::path copy = CopyDemo(dir);
    const ProgramRun check = RunCli("check " + Quoted(copy));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("FAILED"), std::string::npos) << check.output;
}

}  // namespace
