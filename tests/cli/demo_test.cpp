// kelmor-cli on the demo data folders of samples/ and on damaged copies of them: check lists every
// file with its load result, resave writes every table back byte for byte, and a folder that does
// not load is never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/file_reads.h"
#include "tests/support/test_support.h"

namespace {

fs::path DemoFolder(const std::string& name) { return fs::path(KELMOR_DEMO_DIR) / name; }

// A copy of a demo folder in a fresh temporary folder.
fs::path CopyDemo(const TempDir& dir, const std::string& name) {
    fs::path copy = dir / name;
    fs::copy(DemoFolder(name), copy, fs::copy_options::recursive);
    return copy;
}

// The listed line of a file in check's or resave's output: its name, then the result and the
// counts (check) or what was done (resave).
std::string LineOf(const std::string& output, const std::string& file) {
    const std::string text = "\n" + output;
    std::size_t at = text.find("\n" + file + " ");
    if (at == std::string::npos) return {};
    std::size_t end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

// The load result and the records of a file in check's output; result -99 when the file is not
// listed, records -1 when the line shows none.
struct Listed {
    int result = -99;
    int records = -1;
};
Listed ListedFile(const std::string& output, const std::string& file) {
    Listed listed;
    std::istringstream line(LineOf(output, file));
    std::string name, records;
    if (!(line >> name >> listed.result >> records)) return Listed{};
    if (records != "-") listed.records = std::stoi(records);
    return listed;
}
int ResultOf(const std::string& output, const std::string& file) { return ListedFile(output, file).result; }

const std::vector<std::string> kJuniorHighFiles = {
    "KLMBAS00.DAT", "KLMCODB0.DAT", "KLMLCOB0.DAT", "KLMTEAB0.DAT", "KLMCLAB0.DAT", "KLMROMB0.DAT",
    "KLMLESB0.DAT", "KLMSPEB0.DAT", "KLMPIEB0.DAT", "KLMGRAB0.DAT", "KLMAFFB0.DAT", "KLMMEEB0.DAT",
    "KLMATRB0.DAT", "KLMRULB0.DAT", "KLMEVTB0.DAT", "KLMSBJB0.DAT"};
const std::vector<std::string> kSeniorHighFiles = {"KLMCRSB0.DAT", "KLMSTDB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT"};

struct Demo {
    const char* folder;
    bool seniorHigh;
};
void PrintTo(const Demo& demo, std::ostream* os) { *os << demo.folder; }

class DemoFolderTest : public ::testing::TestWithParam<Demo> {};

TEST_P(DemoFolderTest, CheckLoadsEveryFileOfTheEdition) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, GetParam().folder);
    ProgramRun run = RunCli("check " + Quoted(copy));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const auto& file : kJuniorHighFiles) EXPECT_EQ(ResultOf(run.output, file), 0) << file << "\n" << run.output;
    for (const auto& file : kSeniorHighFiles)
        EXPECT_EQ(ResultOf(run.output, file), GetParam().seniorHigh ? 0 : -99) << file << "\n" << run.output;
    EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
    // Records were loaded, not only files found.
    for (const char* file : {"KLMCODB0.DAT", "KLMTEAB0.DAT", "KLMLESB0.DAT", "KLMPIEB0.DAT", "KLMEVTB0.DAT"})
        EXPECT_GT(ListedFile(run.output, file).records, 0) << file << "\n" << run.output;
}

// The word resave lists a file with: written, unchanged or FAILED.
std::string ResaveWordOf(const std::string& output, const std::string& file) {
    const std::string line = LineOf(output, file);
    return line.empty() ? "(not listed)" : line.substr(line.find_last_of(' ') + 1);
}

TEST_P(DemoFolderTest, ResaveRewritesEveryFileByteForByte) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, GetParam().folder);
    ProgramRun run;
    std::set<std::string> written = EntriesWrittenDuring(copy, [&] { run = RunCli("resave " + Quoted(copy)); });
    ASSERT_EQ(run.status, 0) << run.output;
    // Every table went through its saver and the run listed it; each file held the bytes already,
    // so none was written, no backup made, and the list says so. Nothing was made in the folder but
    // the lock's files, not even a temporary file to find the bytes equal.
    std::erase_if(written, [](const std::string& name) { return name.rfind("KLMLOCK0", 0) == 0; });
    EXPECT_EQ(written, std::set<std::string>{});
    std::vector<std::string> saved(kJuniorHighFiles.begin() + 1, kJuniorHighFiles.end());
    if (GetParam().seniorHigh) saved.insert(saved.end(), kSeniorHighFiles.begin(), kSeniorHighFiles.end());
    for (const auto& file : saved) EXPECT_EQ(ResaveWordOf(run.output, file), "unchanged") << file << "\n" << run.output;
    EXPECT_EQ(FolderContents(copy), FolderContents(DemoFolder(GetParam().folder)));

    // The teachers' file as an editor of Linux saves it, its lines ended by a line feed alone: read
    // whole, and written back with CR LF, the file before kept as its backup; the rest unchanged.
    const std::string teachers = ReadBytes(copy / "KLMTEAB0.DAT");
    std::string lineFeeds = teachers;
    std::erase(lineFeeds, '\r');
    ASSERT_NE(lineFeeds, teachers);
    WriteBytes(copy / "KLMTEAB0.DAT", lineFeeds);
    run = RunCli("resave " + Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& file : saved)
        EXPECT_EQ(ResaveWordOf(run.output, file), file == "KLMTEAB0.DAT" ? "written" : "unchanged") << file << "\n" << run.output;
    auto expected = FolderContents(DemoFolder(GetParam().folder));
    expected.emplace_back("KLMTEAB0.BAK", lineFeeds);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderContents(copy), expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, DemoFolderTest,
                         ::testing::Values(Demo{"demo-jhs", false}, Demo{"demo-shs", true}),
                         [](const auto& info) { return std::string(info.param.seniorHigh ? "SeniorHigh" : "JuniorHigh"); });

TEST(CliTest, ResaveOfAFolderWithoutItsSeniorTablesSettlesInOneRun) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, "demo-jhs");
    ProgramRun run = RunCli("resave --edition 2 " + Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& file : kSeniorHighFiles) EXPECT_EQ(ResaveWordOf(run.output, file), "written") << file << "\n" << run.output;
    const auto first = FolderContents(copy);
    // The tables it made read back as they were written: a second run writes nothing.
    run = RunCli("resave --edition 2 " + Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& file : kSeniorHighFiles) EXPECT_EQ(ResaveWordOf(run.output, file), "unchanged") << file << "\n" << run.output;
    EXPECT_EQ(FolderContents(copy), first);
}

TEST(CliTest, EditionOptionOverridesTheFoldersSetting) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, "demo-shs");
    ProgramRun run = RunCli("check --edition 3 " + Quoted(copy));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ResultOf(run.output, "KLMSBJB0.DAT"), 0);
    for (const auto& file : kSeniorHighFiles) EXPECT_EQ(ResultOf(run.output, file), -99) << file;
    EXPECT_EQ(ListedFile(run.output, "KLMGRAB0.DAT").records, 2);
}

TEST(CliTest, MissingEventFileIsAllowed) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, "demo-jhs");
    fs::remove(copy / "KLMEVTB0.DAT");
    ProgramRun run = RunCli("check " + Quoted(copy));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ResultOf(run.output, "KLMEVTB0.DAT"), 1);
}

TEST(CliTest, MissingRequiredFileFailsCheck) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, "demo-jhs");
    fs::remove(copy / "KLMLESB0.DAT");
    ProgramRun run = RunCli("check " + Quoted(copy));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(ResultOf(run.output, "KLMLESB0.DAT"), 1);
    EXPECT_NE(LineOf(run.output, "KLMLESB0.DAT").find("FAILED"), std::string::npos);
}

TEST(CliTest, ResaveWritesNothingWhenAFileDoesNotLoad) {
    TempDir dir;
    fs::path copy = CopyDemo(dir, "demo-shs");
    // A teacher file whose header names no known layout: the teachers would be lost by a save.
    std::string teachers = ReadBytes(copy / "KLMTEAB0.DAT");
    teachers[26] = 'Z';
    WriteBytes(copy / "KLMTEAB0.DAT", teachers);
    auto before = FolderContents(copy);
    ProgramRun run = RunCli("resave " + Quoted(copy));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(FolderContents(copy), before);
}

TEST(CliTest, ArgumentErrors) {
    TempDir dir;
    struct Case {
        std::string arguments;
        int status;
    };
    const Case cases[] = {
        {"", 2},
        {"frobnicate " + Quoted(dir.path()), 2},
        {"check", 2},
        {"check --edition 4 " + Quoted(dir.path()), 2},
        {"check --edition", 2},
        {"check --verbose " + Quoted(dir.path()), 2},
        {"check " + Quoted(dir.path()) + " " + Quoted(dir.path()), 2},
        {"check " + Quoted(dir / "missing"), 1},
        {"resave " + Quoted(dir / "missing"), 1},
        {"--help", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCli(c.arguments).status, c.status) << c.arguments;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A timetable's name that the school's files cannot hold, given to create, print or export, is
// refused with the character named, in the words create --save refuses it with; nothing is written.
TEST(CliTest, ATimetableNameShiftJisCannotHoldIsRefusedSayingWhichCharacter) {
    TempDir dir;
    const fs::path copy = CopyDemo(dir, "demo-jhs");
    const auto before = FolderContents(copy);
    const std::string folder = Quoted(copy), out = Quoted(dir / "out");
    const std::string gaiji = "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）";
    const struct {
        std::string arguments, says;
    } cases[] = {
        {"create " + folder + " --timetable 𠮷田", "--timetable does not take 𠮷田: " + gaiji},
        {"print " + folder + " --screen 501 --timetable 𠮷田 --pdf " + out, "--timetable does not take 𠮷田: " + gaiji},
        {"export " + folder + " --screen 501 --format text --timetable 𠮷田 --out " + out,
         "--timetable does not take 𠮷田: " + gaiji},
        {"print " + folder + " --screen 551 --compare 案😀 --pdf " + out,
         "--compare does not take 案😀: 「😀」はこのシステムでは使えない文字です。\n（文字コード U+1F600）"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunCliWithErrors(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find("kelmor-cli: " + c.says + "\n"), std::string::npos) << c.arguments << "\n" << run.output;
    }
    EXPECT_EQ(FolderContents(copy), before);
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(CliTest, HelpOnEverySubcommandPrintsItsUsageAndSucceeds) {
    TempDir dir;
    struct Case {
        const char* command;
        const char* usage;  // a line of the subcommand's usage
    };
    const Case cases[] = {
        {"check", "check DIR"},         {"resave", "resave DIR"},       {"pieces", "pieces DIR"},
        {"create", "kelmor-cli create DIR"}, {"print", "kelmor-cli print DIR"}, {"export", "kelmor-cli export DIR"},
        {"free-teachers", "kelmor-cli free-teachers DIR"}, {"hours", "kelmor-cli hours DIR"},
    };
    for (const Case& c : cases)
        for (const std::string& rest :
             {std::string(" --help"), std::string(" ").append(Quoted(dir.path())) + " --help", std::string(" -h")}) {
            const std::string line = std::string(c.command) + rest;
            // Standard error joins the output: nothing may be said there.
            const ProgramRun run = RunProgram(Quoted(KELMOR_CLI_PATH) + " " + line + " 2>&1");
            EXPECT_EQ(run.status, 0) << line << "\n" << run.output;
            EXPECT_EQ(run.output.rfind("usage", 0), 0u) << line << "\n" << run.output;
            EXPECT_NE(run.output.find(c.usage), std::string::npos) << line;
            EXPECT_EQ(run.output.find("needs a value"), std::string::npos) << line;
        }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
