// kelmor-shots: every picture starts from the state of a fresh program, so a picture taken alone is
// byte for byte the one taken with all the others.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

TEST(Shots, PictureTakenAloneIsTheOneOfTheFullRun) {
    const std::vector<std::string> names = ShotNames();
    ASSERT_FALSE(names.empty());
    TempDir dir;
    ASSERT_EQ(RunShots(Scratch(dir) + Quoted(dir / "all")).status, 0);
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(RunShots(Scratch(dir) + Quoted(dir / name) + " " + name).status, 0);
        const std::string all = ReadBytes(dir / "all" / (name + ".png"));
        const std::string alone = ReadBytes(dir / name / (name + ".png"));
        EXPECT_EQ(all.substr(0, pngSignature.size()), pngSignature);
        EXPECT_GT(all.size(), 1000u) << "a picture with something in it";
        EXPECT_TRUE(all == alone) << "the picture differs when taken alone";
    }
}

// Every label, button, drawn form label and dialog caption of every picture shows its whole text
// at the font the program uses: a text cut by its box is reported by name.
TEST(Shots, EveryTextFitsItsBox) {
    TempDir dir;
    const ProgramRun run = RunShots("--check-fit " + Scratch(dir) + Quoted(dir / "out"));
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
