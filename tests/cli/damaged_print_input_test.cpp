// kelmor-cli print and export under damaged input, on copies of the demo schools: template values
// out of their ranges are refused with the field named (nothing written, nothing left behind, no
// hang), timetables read only in part are reported and neither printed nor exported as if whole,
// the export's temporary file is never followed through a link, and an empty --timetable is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G";
// Seconds of the processor after which a run is taken for a hang.
constexpr int kSpinLimit = 60;

std::string CellLine(const std::string& piece, int day, int period, const std::string& classCode) {
    char text[64];
    std::snprintf(text, sizeof text, "    ,%-10s,%3d,%3d,%3d,  %s", piece.c_str(), day, period, 0, classCode.c_str());
    return text;
}

class CliDamagedInputTest : public ::testing::Test {
protected:
    void UseDemo(const std::string& name) {
        folder_ = dir_ / name;
        fs::copy(fs::path(KELMOR_DEMO_DIR) / name, folder_, fs::copy_options::recursive);
    }
    void SetUp() override { UseDemo("demo-jhs"); }
    // The default template of the all-classes view (which the export reads too): the key lines.
    void WriteTemplate(const std::vector<std::string>& lines) {
        std::ofstream out(folder_ / "KLMPRN1-000.DAT", std::ios::binary);
        out << kHeader << "\r\n";
        for (const std::string& line : lines) out << Sjis(line) << "\r\n";
    }
    void WriteTimetable(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / (name + ".KLM"), std::ios::binary) << bytes;
    }
    // kelmor-cli on the folder; with a limit, stopped once it has used that many seconds of the
    // processor.
    ProgramRun Cli(const std::string& command, const std::string& options, const fs::path& out, int cpuSeconds = 0) {
        const std::string outOption = command == "print" ? " --pdf " : " --out ";
        const std::string limit = cpuSeconds > 0 ? "ulimit -t " + std::to_string(cpuSeconds) + "; " : "";
        return RunProgram(limit + Quoted(KELMOR_CLI_PATH) + " " + command + " " + Quoted(folder_) + " " + options +
                          outOption + Quoted(out) + " 2>&1");
    }
    bool PrintBuilt() {
        return RunProgram(Quoted(KELMOR_CLI_PATH) + " print 2>&1").output.find("needs the build with Qt") ==
               std::string::npos;
    }
    // Nothing but the data folder in the test's folder: no output, no temporary or part file.
    std::vector<std::string> Written() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path() != folder_) names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir_;
    fs::path folder_;
};

TEST_F(CliDamagedInputTest, TemplateValuesOutOfRangeAreRefusedWithTheFieldNamed) {
    struct Case {
        std::vector<std::string> lines;
        std::string field;  // "(key)" in the message
        bool paperOnly = false;  // what only a page needs: the export, which has no paper, runs
    };
    const std::vector<Case> cases = {
        {{"mm   "}, "(mm)"},                      // cut to blanks
        {{"mm   -5"}, "(mm)"},                    // negative
        {{"mm   999999999"}, "(mm)"},             // huge: the export once ate gigabytes
        {{"ksu  999999"}, "(ksu)"},               // the print once spun
        {{"ksu  -3"}, "(ksu)"},
        {{"FonS 999999"}, "(FonS)"},              // a font no page holds
        {{"siz  004", "yln  -50", "xln  -20"}, "(yln)"},  // a custom paper of negative size
        {{"uma  500", "dma  500"}, "(uma)", true},  // margins larger than the paper
        {{"xsu  999999"}, "(xsu)"},
        {{"ysu  999999"}, "(ysu)"},
        {{"til    7"}, "(til)"},
        {{"mc   000"}, "(mc)"},
    };
    const bool print = PrintBuilt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        WriteTemplate(c.lines);
        for (const char* command : {"export", "print"}) {
            if (std::string(command) == "print" && !print) continue;
            if (c.paperOnly && std::string(command) == "export") continue;
            SCOPED_TRACE(command);
            const std::string options = std::string("--screen 501") + (std::string(command) == "export" ? " --format csv" : "");
            // A hang spun for minutes; a refusal takes the load of the folder, half a second of the
            // processor. A run that spins is stopped by its processor time, which a machine busy with
            // other work does not lengthen, and ends with no status.
            const ProgramRun run = Cli(command, options, dir_ / "out", kSpinLimit);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(c.field), std::string::npos) << run.output;
            EXPECT_EQ(Written(), std::vector<std::string>{});
        }
    }
}

TEST_F(CliDamagedInputTest, AValueInsideItsRangePrintsAndExportsEveryClass) {
    // The control: the template's own values, read back, print and export.
    WriteTemplate({"mm     8", "ksu    3", "uma   10"});
    ASSERT_EQ(Cli("export", "--screen 501 --format csv", dir_ / "all.csv").status, 0);
    EXPECT_NE(Utf8(ReadBytes(dir_ / "all.csv")).find("3年4組"), std::string::npos);
}

TEST_F(CliDamagedInputTest, TimetablesReadOnlyInPartAreReportedAndNotExported) {
    const std::string good = CellLine("P0001", 1, 2, "C000000001");
    struct Case {
        const char* what;
        std::string bytes;
        const char* firstLine;
    };
    const std::vector<Case> cases = {
        {"cut in the middle of a line", kHeader + "\r\n" + good + "\r\n" + good.substr(0, 20), "の 3行目"},
        {"random bytes after the header", kHeader + "\r\n" + good + "\r\n\x8f\x01zq\xff\xfe,,,\r\n", "の 3行目"},
        {"day 12, past any week", kHeader + "\r\n" + CellLine("P0001", 12, 2, "C000000001") + "\r\n", "の 2行目"},
        {"the piece of another class", kHeader + "\r\n" + CellLine("P0001", 1, 2, "C000000002") + "\r\n", "の 2行目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTimetable("JIKAN", c.bytes);
        const ProgramRun run = Cli("export", "--screen 501 --timetable JIKAN --format csv", dir_ / "out.csv");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("read only in part"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.firstLine), std::string::npos) << run.output;
        EXPECT_EQ(Written(), std::vector<std::string>{});
    }
    // The whole file exports.
    WriteTimetable("JIKAN", kHeader + "\r\n" + good + "\r\n");
    EXPECT_EQ(Cli("export", "--screen 501 --timetable JIKAN --format csv", dir_ / "out.csv").status, 0);
}

// Lines that name a cell the school no longer has are passed over, with a note, and the rest exports
// as the same timetable without them: lines of a piece or a class deleted after the timetable was
// saved, and (the week made four days of five periods for five of six since) lines of the days and
// periods gone.
TEST_F(CliDamagedInputTest, LinesOfCellsTheSchoolNoLongerHasArePassedOverAndTheRestExports) {
    const std::string good = CellLine("P0001", 1, 2, "C000000001");
    struct Case {
        const char* what;
        bool shorterWeek;
        std::vector<std::string> passedOver;
        const char* note;
    };
    const Case cases[] = {
        {"deleted since", false, {CellLine("P9999", 1, 3, "C000000001"), CellLine("P0001", 1, 2, "C000000099")},
         "2 lines of the timetable JIKAN name pieces or classes deleted since; passed over"},
        {"the week made shorter", true, {CellLine("P0001", 5, 2, "C000000001"), CellLine("P0001", 2, 6, "C000000001")},
         "2 lines of the timetable JIKAN name days or periods the week no longer has; passed over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shorterWeek) {
            std::string basic = ReadBytes(folder_ / "KLMBAS00.DAT");
            std::size_t line8 = 0;
            for (int n = 1; n < 8; ++n) line8 = basic.find('\n', line8) + 1;
            ASSERT_EQ(basic.substr(line8, 12), "   5\r\n   6\r\n");
            basic.replace(line8, 12, "   4\r\n   5\r\n");
            WriteBytes(folder_ / "KLMBAS00.DAT", basic);
        }
        WriteTimetable("JIKAN", kHeader + "\r\n" + good + "\r\n");
        ASSERT_EQ(Cli("export", "--screen 501 --timetable JIKAN --format csv", dir_ / "whole.csv").status, 0);
        std::string bytes = kHeader + "\r\n" + c.passedOver[0] + "\r\n" + good + "\r\n";
        for (std::size_t i = 1; i < c.passedOver.size(); ++i) bytes += c.passedOver[i] + "\r\n";
        WriteTimetable("JIKAN", bytes);
        const ProgramRun run = Cli("export", "--screen 501 --timetable JIKAN --format csv", dir_ / "out.csv");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.note), std::string::npos) << run.output;
        EXPECT_EQ(ReadBytes(dir_ / "out.csv"), ReadBytes(dir_ / "whole.csv"));
    }
}

// A two-week cycle of 6 + 5 days made 5 + 5 (the week shape of the basic settings, as 期間 > 変更
// leaves it): the second week exports as it did, the first week's Saturday lines are passed over
// with a note, and the first week exports as the timetable saved without them; nothing in the data
// folder changes. The Saturday was read as the second week's Monday, whose own lines could then not
// be placed.
TEST_F(CliDamagedInputTest, ACycleOfSixAndFiveDaysMadeFiveAndFiveExportsItsSecondWeekAsBefore) {
    const auto setBasicLine = [this](int n, const char* value) {
        std::string basic = ReadBytes(folder_ / "KLMBAS00.DAT");
        std::size_t at = 0;
        for (int line = 1; line < n; ++line) at = basic.find('\n', at) + 1;
        basic.replace(at, 4, value);
        WriteBytes(folder_ / "KLMBAS00.DAT", basic);
    };
    const auto exported = [this](const std::string& timetable, int week) {
        const fs::path csv = dir_ / (timetable + std::to_string(week) + ".csv");
        const std::string options = "--screen 501 --timetable " + timetable + " --week " + std::to_string(week);
        const ProgramRun run = Cli("export", options + " --format csv", csv);
        EXPECT_EQ(run.status, 0) << run.output;
        std::string bytes = ReadBytes(csv);
        fs::remove(csv);
        return std::pair{bytes, run.output};
    };
    setBasicLine(20, "   1");  // the cycle mode; alternate Saturdays give it 6 + 5 days
    fs::copy_file(folder_ / "KLMATRB0.DAT", folder_ / "KLMATRB2.DAT");
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 3 --save 本番").status, 0);
    const std::string klm = ReadBytes(folder_ / "本番.KLM");
    // The same timetable saved without its Saturday lines.
    std::string withoutSaturday;
    int saturday = 0;
    for (std::size_t at = 0, end = 0; at < klm.size(); at = end) {
        end = std::min(klm.find('\n', at), klm.size() - 1) + 1;
        const bool onSaturday = at > 0 && klm.compare(at + 15, 5, ",  6,") == 0;
        saturday += onSaturday;
        if (!onSaturday) withoutSaturday += klm.substr(at, end - at);
    }
    ASSERT_GT(saturday, 10);
    WriteBytes(folder_ / "参照.KLM", withoutSaturday);
    fs::copy_file(folder_ / "本番.KL2", folder_ / "参照.KL2");
    const std::string secondWeek = exported("本番", 1).first;
    ASSERT_NE(Utf8(secondWeek).find("3年4組"), std::string::npos);

    setBasicLine(27, "   0");  // 5 + 5 days
    const auto before = FolderEntries(folder_);
    const auto [afterSecondWeek, note] = exported("本番", 1);
    EXPECT_EQ(afterSecondWeek, secondWeek);
    EXPECT_NE(note.find(std::to_string(saturday) +
                        " lines of the timetable 本番 name days or periods the week no longer has; passed over"),
              std::string::npos)
        << note;
    EXPECT_EQ(exported("本番", 0).first, exported("参照", 0).first);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
}

// The same 6 + 5 cycle made fixed (its second week the first week's repeat): the first week exports
// as before, and the second-week lines that are not the first week's lesson of their weekday are
// passed over with a note; made weekly, the second week's file is not read, which a note says.
// Nothing in the data folder changes. The fixed mode put those lines into the first week.
TEST_F(CliDamagedInputTest, ACycleMadeFixedOrWeeklyExportsItsFirstWeekAndNotesTheSecondWeekLeftOut) {
    const auto setBasicLine = [this](int n, const char* value) {
        std::string basic = ReadBytes(folder_ / "KLMBAS00.DAT");
        std::size_t at = 0;
        for (int line = 1; line < n; ++line) at = basic.find('\n', at) + 1;
        basic.replace(at, 4, value);
        WriteBytes(folder_ / "KLMBAS00.DAT", basic);
    };
    const auto exportedFirstWeek = [this] {
        const ProgramRun run = Cli("export", "--screen 501 --timetable 本番 --week 0 --format csv", dir_ / "out.csv");
        EXPECT_EQ(run.status, 0) << run.output;
        std::string bytes = ReadBytes(dir_ / "out.csv");
        fs::remove(dir_ / "out.csv");
        return std::pair{bytes, run.output};
    };
    // The cell lines of a file, each as its piece, day, period and class.
    const auto cells = [](const std::string& bytes) {
        std::vector<std::string> lines;
        for (std::size_t at = bytes.find('\n') + 1; at < bytes.size();) {
            const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
            lines.push_back(bytes.substr(at + 5, 18) + bytes.substr(at + 30, 10));
            at = end + 1;
        }
        return lines;
    };
    setBasicLine(20, "   1");
    fs::copy_file(folder_ / "KLMATRB0.DAT", folder_ / "KLMATRB2.DAT");
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 3 --save 本番").status, 0);
    const std::vector<std::string> firstWeek = cells(ReadBytes(folder_ / "本番.KLM"));
    const std::vector<std::string> secondWeek = cells(ReadBytes(folder_ / "本番.KL2"));
    const auto unrepeated = std::count_if(secondWeek.begin(), secondWeek.end(), [&](const std::string& cell) {
        return std::find(firstWeek.begin(), firstWeek.end(), cell) == firstWeek.end();
    });
    ASSERT_GT(unrepeated, 10);
    const std::string exported = exportedFirstWeek().first;

    setBasicLine(20, "   2");
    const auto before = FolderEntries(folder_);
    const auto [fixed, note] = exportedFirstWeek();
    EXPECT_EQ(fixed, exported);
    EXPECT_NE(note.find(std::to_string(unrepeated) + " second-week lines of the timetable 本番 are not the first week's "
                                                     "lessons, which the fixed mode's second week repeats; passed over"),
              std::string::npos)
        << note;
    setBasicLine(20, "   0");
    const std::string weekly = exportedFirstWeek().second;
    EXPECT_NE(weekly.find(std::to_string(secondWeek.size()) +
                          " lines of 本番.KL2, a second week the weekly timetable does not have, are not read"),
              std::string::npos)
        << weekly;
    setBasicLine(20, "   2");
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
}

TEST_F(CliDamagedInputTest, AnotherSchoolsTimetableIsReportedNotSpreadOverThisSchoolsClasses) {
    UseDemo("demo-shs");
    // Piece P0011 is a piece of the junior high's second class; here it belongs to the first.
    WriteTimetable("JHS", kHeader + "\r\n" + CellLine("P0011", 1, 2, "C000000002") + "\r\n");
    const ProgramRun run = Cli("export", "--screen 501 --timetable JHS --format csv", dir_ / "out.csv");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("read only in part"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

TEST_F(CliDamagedInputTest, AnEmptyTimetableNameIsRefused) {
    const ProgramRun run = Cli("export", "--screen 501 --timetable \"\" --format csv", dir_ / "out.csv");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
}

TEST_F(CliDamagedInputTest, TheExportNeverWritesThroughALinkedTemporaryFile) {
    // An unrelated file, and a link to it planted where the export makes its temporary file.
    const fs::path victim = dir_ / "victim.txt", out = dir_ / "x.csv";
    std::ofstream(victim, std::ios::binary) << "keep me";
    fs::path temp = out;
    temp += ".$$$";
    fs::create_symlink(victim, temp);
    ASSERT_EQ(Cli("export", "--screen 501 --format csv", out).status, 0);
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_NE(Utf8(ReadBytes(out)).find("1年1組"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

}  // namespace
