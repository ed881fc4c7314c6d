// kelmor-cli create on copies of the demo data folders: every piece placed, the counters and the
// condition counts printed, only the timetable written, the same seed giving the same files.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

fs::path DemoFolder(const std::string& name) { return fs::path(KELMOR_DEMO_DIR) / name; }

fs::path CopyDemo(const TempDir& dir, const std::string& demo, const std::string& copy) {
    const fs::path folder = dir / copy;
    fs::copy(DemoFolder(demo), folder, fs::copy_options::recursive);
    return folder;
}

// The numbers of the output line that begins with label and a tab.
std::vector<int> NumbersOf(const std::string& output, const std::string& label) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(label + "\t", 0) != 0) continue;
        std::istringstream fields(line.substr(label.size() + 1));
        std::vector<int> numbers;
        for (std::string field; std::getline(fields, field, '\t');) numbers.push_back(std::stoi(field));
        return numbers;
    }
    return {};
}

int ConditionLines(const std::string& output) {
    int lines = 0;
    for (std::size_t at = output.find("\n0x"); at != std::string::npos; at = output.find("\n0x", at + 1)) ++lines;
    return lines;
}

}  // namespace

TEST(CliCreateTest, PlacesEveryPieceOfTheDemosAndWritesOnlyTheTimetable) {
    for (const std::string demo : {"demo-jhs", "demo-shs"}) {
        TempDir dir;
        const fs::path folder = CopyDemo(dir, demo, demo);
        const ProgramRun run = RunCli("create " + Quoted(folder));
        ASSERT_EQ(run.status, 0) << demo << "\n" << run.output;
        // Columns 未定 確定 ○ △ × 不可: nothing unplaced, nothing given up, every piece counted.
        for (const std::string row : {"普通", "特別"}) {
            const std::vector<int> counters = NumbersOf(run.output, row);
            ASSERT_EQ(counters.size(), 6u) << demo << " " << row << "\n" << run.output;
            EXPECT_EQ(counters[0], 0) << demo << " " << row;
            EXPECT_EQ(counters[5], 0) << demo << " " << row;
            EXPECT_GT(counters[2] + counters[3] + counters[4], 0) << demo << " " << row;
        }
        EXPECT_EQ(NumbersOf(run.output, "given up during the run"), std::vector<int>{0}) << demo;
        EXPECT_EQ(ConditionLines(run.output), 16) << demo;

        ASSERT_TRUE(fs::exists(folder / "TEMP9999.KLM")) << demo;
        auto written = FolderContents(folder);
        std::erase_if(written, [](const auto& f) { return f.first == "TEMP9999.KLM"; });
        EXPECT_EQ(written, FolderContents(DemoFolder(demo))) << demo;
    }
}

TEST(CliCreateTest, TheSameSeedGivesByteIdenticalTimetableFiles) {
    TempDir dir;
    const fs::path first = CopyDemo(dir, "demo-jhs", "first");
    const fs::path second = CopyDemo(dir, "demo-jhs", "second");
    const fs::path named = CopyDemo(dir, "demo-jhs", "named");
    const fs::path other = CopyDemo(dir, "demo-jhs", "other");
    ASSERT_EQ(RunCli("create " + Quoted(first) + " --seed 7 --optimise repeat").status, 0);
    ASSERT_EQ(RunCli("create --seed=7 --optimise=repeat " + Quoted(second)).status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(named) + " --seed 7 --optimise repeat --save plan.klm").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(other) + " --optimise repeat").status, 0);
    const std::string timetable = ReadBytes(first / "TEMP9999.KLM");
    ASSERT_FALSE(timetable.empty());
    EXPECT_EQ(ReadBytes(second / "TEMP9999.KLM"), timetable);
    EXPECT_EQ(ReadBytes(named / "plan.KLM"), timetable);
    EXPECT_FALSE(fs::exists(named / "TEMP9999.KLM"));
    // Without a seed the generator starts as at every start of the program, elsewhere than 7.
    EXPECT_NE(ReadBytes(other / "TEMP9999.KLM"), timetable);
}

TEST(CliCreateTest, TakesJapaneseNamesInUtf8AndWritesThemReadableOnDisk) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir, "demo-jhs", "demo");
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,\r\n");
    const ProgramRun run = RunCli("create " + Quoted(folder) + " --seed 5 --save 二学期案");
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(fs::exists(folder / "二学期案.KLM")) << "the name as ls shows it";
    const std::string klm = ReadBytes(folder / "二学期案.KLM");

    // A timetable whose name is in Shift-JIS bytes, copied from an older folder, is found by its
    // name typed in UTF-8, and takes the UTF-8 name when it is written again.
    const std::string old = Sjis("一学期案") + ".KLM";
    fs::rename(folder / "二学期案.KLM", folder / old);
    const ProgramRun again = RunCli("create " + Quoted(folder) + " --seed 5 --timetable 一学期案 --save 一学期案.klm");
    ASSERT_EQ(again.status, 0);
    EXPECT_TRUE(fs::exists(folder / "一学期案.KLM"));
    EXPECT_EQ(ReadBytes(folder / "一学期案.BAK"), klm) << "the old file is the backup";
    EXPECT_FALSE(fs::exists(folder / old)) << "no copy left under the old name";

    // A name that Shift-JIS cannot hold is no name.
    EXPECT_EQ(RunCli("create " + Quoted(folder) + " --save \xF0\x9F\x98\x80").status, 2);

    // A name is as long as its files on disk let it be: 79 本 (237 bytes in UTF-8) leave room for
    // the longest name a save writes, NAME.KLM.bak.$$$.cp~ (the copy that sets the backup aside
    // where no hard links are made), within the file system's 255 bytes; an 80th is refused before
    // anything is written, where the save failed at its last steps.
    std::string longest;
    for (int i = 0; i < 79; ++i) longest += "本";
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 5 --optimise none --save " + longest).status, 0);
    EXPECT_TRUE(fs::exists(folder / (longest + ".KLM")));
    const auto before = FolderContents(folder);
    const ProgramRun tooLong =
        RunProgram(Quoted(KELMOR_CLI_PATH) + " create " + Quoted(folder) + " --seed 5 --save " + longest + "本 2>&1");
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.output.find("ファイル名が長すぎます。"), std::string::npos) << tooLong.output;
    EXPECT_EQ(FolderContents(folder), before);
}

TEST(CliCreateTest, RefusesBadArgumentsAndMissingFoldersWritingNothing) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir, "demo-jhs", "demo");
    const auto before = FolderContents(folder);
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"create", 2, "create needs one data folder"},
        {"create " + Quoted(folder) + " " + Quoted(folder), 2, "create needs one data folder"},
        {"create " + Quoted(folder) + " --optimise sometimes", 2, "--optimise does not take sometimes"},
        {"create " + Quoted(folder) + " --seed=-1", 2, "--seed does not take -1"},
        {"create " + Quoted(folder) + " --seed", 2, "--seed needs a value"},
        {"create " + Quoted(folder) + " --save ../escape", 2, "--save does not take ../escape"},
        {"create " + Quoted(folder) + " --rounds 3", 2, "unknown option --rounds"},
        {"create " + Quoted(folder) + " --timetable base --empty", 2, "--empty and --timetable exclude each other"},
        {"create " + Quoted(dir / "missing"), 1, "missing"},
    };
    for (const auto& c : cases) {
        // With its standard error, where the reason is told.
        const ProgramRun run = RunProgram(Quoted(KELMOR_CLI_PATH) + " " + c.arguments + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(FolderContents(folder), before) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(dir / "escape.KLM"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

namespace {
// The cell lines of a timetable file (after its header line), keyed by class code, day and period,
// with the piece code and the state.
struct CellLine {
    std::string piece;
    int state;
};
std::map<std::string, CellLine> CellLines(const std::string& file) {
    std::map<std::string, CellLine> cells;
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (line.size() < 40 || line[4] != ',') continue;
        cells[line.substr(30, 10) + line.substr(16, 3) + line.substr(20, 3)] = {line.substr(5, 10),
                                                                               std::stoi(line.substr(24, 3))};
    }
    return cells;
}

// The file with every cell of day 1 fixed (state -1), and the number of cells fixed.
std::string FixDayOne(const std::string& file, int& fixed) {
    std::istringstream lines(file);
    std::string line, out;
    fixed = 0;
    for (bool header = true; std::getline(lines, line); header = false) {
        if (!header && line.size() >= 40 && line.substr(16, 3) == "  1") {
            line.replace(24, 3, " -1");
            ++fixed;
        }
        out += line + "\n";
    }
    return out;
}
}  // namespace

// The program opens the timetable chosen at its start before the creation screen works on it; the
// command line starts from the timetable the period list names in the same way, so that the fixed
// cells of that timetable stay where they are, unless --empty asks for an empty start.
TEST(CliCreateTest, StartsFromThePeriodListsTimetableAndKeepsItsFixedCells) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir, "demo-jhs", "demo");
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 3 --save base").status, 0);
    int fixed = 0;
    WriteBytes(folder / "base.KLM", FixDayOne(ReadBytes(folder / "base.KLM"), fixed));
    ASSERT_GT(fixed, 20);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,base\r\n");
    const auto kept = CellLines(ReadBytes(folder / "base.KLM"));

    const auto fixedCellsOf = [&](const fs::path& file) {
        int same = 0;
        const auto cells = CellLines(ReadBytes(file));
        for (const auto& [key, cell] : kept) {
            if (cell.state != -1) continue;
            const auto it = cells.find(key);
            if (it != cells.end() && it->second.piece == cell.piece && it->second.state == -1) ++same;
        }
        return same;
    };
    // Another seed would put the pieces elsewhere: the fixed ones stay.
    const ProgramRun run = RunCli("create " + Quoted(folder) + " --seed 11");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(NumbersOf(run.output, "普通")[1] + NumbersOf(run.output, "特別")[1], fixed) << run.output;
    EXPECT_EQ(fixedCellsOf(folder / "TEMP9999.KLM"), fixed);

    // --timetable names it directly; --empty starts without it and fixes nothing.
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,\r\n");
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 11 --timetable base.klm --save named").status, 0);
    EXPECT_EQ(fixedCellsOf(folder / "named.KLM"), fixed);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,base\r\n");
    const ProgramRun empty = RunCli("create " + Quoted(folder) + " --seed 11 --empty --save empty");
    ASSERT_EQ(empty.status, 0);
    EXPECT_EQ(NumbersOf(empty.output, "普通")[1] + NumbersOf(empty.output, "特別")[1], 0);
    EXPECT_EQ(fixedCellsOf(folder / "empty.KLM"), 0);

    // A timetable that cannot be read stops the run before anything is written.
    const auto before = FolderContents(folder);
    EXPECT_EQ(RunCli("create " + Quoted(folder) + " --timetable missing").status, 1);
    EXPECT_EQ(RunCli("create " + Quoted(folder) + " --timetable base --empty").status, 2);
    EXPECT_EQ(FolderContents(folder), before);
}
