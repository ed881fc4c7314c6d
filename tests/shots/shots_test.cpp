// kelmor-shots: every picture starts from the state of a fresh program, so a picture taken alone is
// byte for byte the one taken with all the others, and every text it paints fits its box.
//
// The run of every picture is the costly part, and two tests read it: ctest takes it once before
// them (ShotsFullRun.EveryPictureIsTaken, a fixture) into the folder that KELMOR_SHOTS_FULL_RUN
// names; a test program run by hand takes it once for all its tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/test_support.h"

namespace {

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

ProgramRun RunShots(const std::string& arguments) {
    return RunProgram(Quoted(KELMOR_SHOTS_PATH) + " " + arguments + " 2>&1");
}

// The option that gives the runs of a test their own scratch folder: they wait for no other
// kelmor-shots on the machine (another test's, another checkout's) to end.
std::string Scratch(const TempDir& dir) { return "--scratch " + Quoted(dir / "scratch") + " "; }

// The names of the pictures, from the program's usage text ("names: a b c").
std::vector<std::string> ShotNames() {
    const ProgramRun usage = RunShots("");
    EXPECT_EQ(usage.status, 2);
    const std::size_t at = usage.output.find("names:");
    if (at == std::string::npos) return {};
    std::istringstream in(usage.output.substr(at + 6));
    std::vector<std::string> names;
    for (std::string name; in >> name;) names.push_back(name);
    return names;
}

// Every picture taken in one run, with --check-fit (which measures the texts and changes no pixel).
// A picture may show the data folder, so a picture taken alone is compared with one taken under the
// same scratch folder. The run's files: all/<name>.png, output, status and scratch (the scratch
// folder's path; the folder itself is made by each run and removed after it).
struct FullRun {
    fs::path pictures;
    fs::path scratch;
    int status = -1;
    std::string output;
};

void TakeFullRun(const fs::path& record, const fs::path& scratch) {
    fs::create_directories(record);
    const ProgramRun run = RunShots("--check-fit --scratch " + Quoted(scratch) + " " + Quoted(record / "all"));
    WriteBytes(record / "output", run.output);
    WriteBytes(record / "scratch", scratch.string());
    WriteBytes(record / "status", std::to_string(run.status));
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

FullRun ReadFullRun(const fs::path& record) {
    FullRun run;
    run.pictures = record / "all";
    run.scratch = ReadBytes(record / "scratch");
    const std::string status = ReadBytes(record / "status");
    run.status = status.empty() ? -1 : std::atoi(status.c_str());
    run.output = ReadBytes(record / "output");
    return run;
}

// The folder of the run that ctest's fixture took, or empty when the tests run without it.
fs::path SharedRecord() {
    const char* record = std::getenv("KELMOR_SHOTS_FULL_RUN");
    return record && *record ? fs::path(record) : fs::path();
}

// The run the tests read: the fixture's when it was taken, else one taken now for this process.
const FullRun& TheFullRun() {
    static const FullRun run = [] {
        const fs::path shared = SharedRecord();
        if (!shared.empty() && fs::exists(shared / "status")) return ReadFullRun(shared);
        static const TempDir own;
        TakeFullRun(own / "run", own / "scratch");
        return ReadFullRun(own / "run");
    }();
    return run;
}

// ctest's fixture: the run is taken into the shared folder before the tests that read it, and holds
// every picture. Its scratch folder lies in the shared folder too: the tests that take pictures
// alone under it run as programs of their own, with homes and temporary folders of their own, and
// the fixture's clean-up removes it with the rest.
TEST(ShotsFullRun, EveryPictureIsTaken) {
    const fs::path shared = SharedRecord();
    if (!shared.empty()) {
        std::error_code ec;
        fs::remove_all(shared, ec);
        TakeFullRun(shared, shared / "scratch-folder");
    }
    const FullRun& run = TheFullRun();
    // 3: a text does not fit its box, which Shots.EveryTextFitsItsBox names.
    EXPECT_TRUE(run.status == 0 || run.status == 3) << run.output;
    const std::vector<std::string> names = ShotNames();
    ASSERT_FALSE(names.empty());
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string all = ReadBytes(run.pictures / (name + ".png"));
        EXPECT_EQ(all.substr(0, pngSignature.size()), pngSignature);
        EXPECT_GT(all.size(), 1000u) << "a picture with something in it";
    }
}

// The pictures taken alone, a program run each, in shares (the names at share, share + kShares, ...):
// ctest runs each share as a test of its own, so that none comes near the suite's time limit on a
// busy machine. The runs under one scratch folder wait for each other (kelmor-shots locks it), so
// ctest runs the shares one after another, each timed alone.
constexpr int kShares = 12;
class ShotsTakenAlone : public ::testing::TestWithParam<int> {};

TEST_P(ShotsTakenAlone, PictureTakenAloneIsTheOneOfTheFullRun) {
    const FullRun& full = TheFullRun();
    const std::vector<std::string> names = ShotNames();
    ASSERT_GT(names.size(), std::size_t(kShares));
    TempDir dir;
    const std::string scratch = "--scratch " + Quoted(full.scratch) + " ";
    for (std::size_t i = std::size_t(GetParam()); i < names.size(); i += kShares) {
        const std::string& name = names[i];
        SCOPED_TRACE(name);
        ASSERT_EQ(RunShots(scratch + Quoted(dir / name) + " " + name).status, 0);
        const std::string all = ReadBytes(full.pictures / (name + ".png"));
        const std::string alone = ReadBytes(dir / name / (name + ".png"));
        EXPECT_GT(all.size(), 1000u) << "a picture with something in it";
        EXPECT_TRUE(all == alone) << "the picture differs when taken alone";
    }
}
INSTANTIATE_TEST_SUITE_P(Shares, ShotsTakenAlone, ::testing::Range(0, kShares));

// Every label, button, drawn form label and dialog caption of every picture shows its whole text
// at the font the program uses: a text cut by its box is reported by name.
TEST(Shots, EveryTextFitsItsBox) {
    const FullRun& run = TheFullRun();
    std::string cuts;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("cut: ", 0) == 0) cuts += line + "\n";
    EXPECT_EQ(cuts, "");
    EXPECT_EQ(run.status, 0);
}

// The pictures of the demo data find it wherever the program lies and whatever folder it runs in:
// here a copy of it, run in a folder outside the source tree.
TEST(Shots, DemoDataIsFoundOutsideTheSourceTree) {
    TempDir dir;
    const fs::path program = dir / "kelmor-shots";
    fs::copy_file(KELMOR_SHOTS_PATH, program);
    const ProgramRun run = RunProgram("cd " + Quoted(dir.path()) + " && " + Quoted(program) + " " + Scratch(dir) +
                                      "out list-table startup-dialog main-window 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"list-table", "startup-dialog", "main-window"})
        EXPECT_GT(ReadBytes(dir / "out" / (std::string(name) + ".png")).size(), 1000u) << name;
}

// The command line is read before anything is written: --help is the usage, an unknown option or
// a name that is no control is refused, and none of them makes a folder.
TEST(Shots, OptionsAreReadAndNothingIsWrittenForABadCommandLine) {
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "usage: kelmor-shots"},
        {"-h", 0, "usage: kelmor-shots"},
        {"--bogus out", 2, "unknown option --bogus"},
        {"out -x", 2, "unknown option -x"},
        {"out no-such-control", 2, "no control named no-such-control"},
        {"out --scratch", 2, "--scratch needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDir dir;
        const ProgramRun run = RunProgram("cd " + Quoted(dir.path()) + " && " + Quoted(KELMOR_SHOTS_PATH) + " " +
                                          c.arguments + " 2>&1");
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_TRUE(fs::is_empty(dir.path())) << "something was written";
    }
}

}  // namespace
