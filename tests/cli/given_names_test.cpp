// kelmor-cli takes every timetable name it is given as the window takes it: --timetable and
// --compare are tidied and refused as 時間割読込 tidies and refuses a typed name (a blank inside,
// the name of files of the program's own, a second .klm), before anything is read. A comparison
// keeps the current timetable aside outside the data folder, and resave and create write nothing
// where the settings that read the folder switch writing off. The data folder stays byte for byte
// as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_run.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kBlankInside[] = "時間割のファイル名に半角の空白は使えません。";
constexpr char kProgramFile[] = "この名前はシステムのファイルが使用しているため、\n時間割のファイル名には使えません。";

// A copy of the demo junior high with two saved timetables, 期末 and 二学期案, that differ.
class CliGivenNames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        school_ = new TempDir;
        const fs::path folder = *school_ / "demo-jhs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
        for (const char* saved : {"--seed 1 --save 期末", "--seed 2 --save 二学期案"})
            ASSERT_EQ(RunCli("create " + Quoted(folder) + " --optimise none " + saved).status, 0) << saved;
    }
    static void TearDownTestSuite() {
        delete school_;
        school_ = nullptr;
    }
    void SetUp() override {
        folder_ = dir_ / "demo-jhs";
        fs::copy(*school_ / "demo-jhs", folder_, fs::copy_options::recursive);
    }
    // print, when this build prints: kelmor-cli-print is built with Qt only.
    static bool Prints() {
        return RunCliWithErrors("print").output.find("needs the build with Qt") == std::string::npos;
    }

    static TempDir* school_;
    TempDir dir_;
    fs::path folder_;
};
TempDir* CliGivenNames::school_ = nullptr;

TEST_F(CliGivenNames, TimetableAndCompareNamesAreRefusedAsTheWindowRefusesThemWritingNothing) {
    const std::string d = Quoted(folder_), out = Quoted(dir_ / "out.csv"), pdf = Quoted(dir_ / "out.pdf");
    const std::string compare = " --screen 551 --timetable 期末 --compare ";
    const struct {
        std::string arguments;
        std::string refusal;
    } cases[] = {
        {"export " + d + compare + "'期末 案' --format csv --out " + out, "--compare does not take 期末 案: " + std::string(kBlankInside)},
        {"export " + d + compare + "klmkik00 --format csv --out " + out, "--compare does not take klmkik00: " + std::string(kProgramFile)},
        {"export " + d + " --screen 501 --timetable '期末 案' --format csv --out " + out, kBlankInside},
        {"export " + d + " --screen 501 --timetable KLMCODB0 --format csv --out " + out, kProgramFile},
        {"export " + d + " --screen 501 --timetable x.klm.klm --format csv --out " + out,
         "時間割のファイル名の終わりに\".klm\"を\n重ねることはできません。"},
        {"export " + d + " --screen 501 --timetable ' 期末' --format csv --out " + out, "ファイル名の先頭に空白は使えません。"},
        {"create " + d + " --timetable '期末 案'", "--timetable does not take 期末 案: " + std::string(kBlankInside)},
        {"create " + d + " --timetable kelmor.KLM", kProgramFile},
        // A control character other than a line break or a tab, as the window's fields refuse it.
        {"create " + d + " --timetable \"$(printf '期末\\a')\"",
         "制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）"},
        {"print " + d + compare + "'期末 案' --pdf " + pdf, "--compare does not take 期末 案: " + std::string(kBlankInside)},
    };
    const auto before = FolderEntries(folder_);
    const bool prints = Prints();
    for (const auto& c : cases) {
        if (c.arguments.starts_with("print") && !prints) continue;
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunCliWithErrors(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.refusal), std::string::npos) << run.output;
        EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
        EXPECT_FALSE(fs::exists(dir_ / "out.csv") || fs::exists(dir_ / "out.pdf"));
    }
}

// A name echoed to the terminal shows its control characters as their codes: an ESC sequence that
// would set the terminal's title or clear its screen, a bell and a C1 control (U+009B, the one-byte
// CSI) reach the terminal as text, whichever command echoes them.
TEST_F(CliGivenNames, ControlCharactersOfAnEchoedNameReachTheTerminalAsTheirCodes) {
    const std::string d = Quoted(folder_);
    const struct {
        std::string arguments;
        std::string shown;  // what the terminal shows of the name
    } cases[] = {
        {"create " + d + " --save \"$(printf 'a\\033]0;owned\\007b')\"", "aU+001B]0;ownedU+0007b"},
        {"create " + d + " --timetable \"$(printf '\\033[2J期末')\"", "U+001B[2J期末"},
        {"export " + d + " --screen 501 --timetable \"$(printf 'x\\302\\233' )\" --format csv --out " +
             Quoted(dir_ / "out.csv"),
         "xU+009B"},
        {"\"$(printf 'check\\033[2J')\" " + d, "checkU+001B[2J"},
        {"print " + d + " --screen 501 --template \"$(printf 'ring\\a')\" --pdf " + Quoted(dir_ / "out.pdf"),
         "ringU+0007"},
    };
    const auto before = FolderEntries(folder_);
    const bool prints = Prints();
    for (const auto& c : cases) {
        if (c.arguments.starts_with("print") && !prints) continue;
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunCliWithErrors(c.arguments);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find_first_of(std::string("\x1B\x07", 2)), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("\xC2\x9B"), std::string::npos) << run.output;
        EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
    }
}

// Why a name is refused is said as it is: a name that leaves the folder has no extension to speak
// of, a name given that starts with a blank is one, and a folder without a period list has no list
// to name a timetable.
TEST_F(CliGivenNames, ARefusalSaysItsOwnReason) {
    const std::string d = Quoted(folder_);
    const std::string separator = "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    const struct {
        std::string arguments;
        int status;
        std::string reason;
    } cases[] = {
        {"create " + d + " --save ..", 2, "--save does not take ..: " + separator},
        {"create " + d + " --save ../x", 2, "--save does not take ../x: " + separator},
        {"create " + d + " --save ../x.klm", 2, "--save does not take ../x.klm: " + separator},
        {"create " + d + " --save ' x'", 2, "--save does not take  x: ファイル名の先頭に空白は使えません。"},
        {"create " + d + " --timetable ../期末", 2, "--timetable does not take ../期末: " + separator},
        {"export " + d + " --screen 501 --timetable .. --format csv --out " + Quoted(dir_ / "out.csv"), 2, separator},
    };
    const auto before = FolderEntries(folder_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunCliWithErrors(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("拡張子"), std::string::npos) << run.output;
        EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.KLM") || fs::exists(dir_ / "out.csv"));

    // The period list: missing, or there and naming no timetable.
    const std::string hours = "hours " + d + " --grade 1 --from 0401 --to 0430";
    WriteBytes(folder_ / "klmkik00.dat", "01,0401,0331,\r\n");
    ProgramRun run = RunCliWithErrors(hours);
    EXPECT_NE(run.output.find("the period list (klmkik00.dat) names no timetable; every count is 0"), std::string::npos)
        << run.output;
    for (const char* list : {"klmkik00.dat", "klmkik00.BAK"}) fs::remove(folder_ / list);
    run = RunCliWithErrors(hours);
    EXPECT_NE(run.output.find("the period list (klmkik00.dat) is missing; every count is 0"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("names no timetable"), std::string::npos) << run.output;
}

// A timetable already on disk under a name that a file share could not hold (copied in on Linux)
// is read as any; only a save under such a name is refused, and writes nothing.
TEST_F(CliGivenNames, AnExistingTimetableNamedWithAStarIsReadButNoneIsSavedSoNamed) {
    const std::string d = Quoted(folder_);
    fs::copy_file(folder_ / "期末.KLM", folder_ / "a*b.KLM");
    const fs::path starred = dir_ / "starred.csv", named = dir_ / "named.csv";
    const ProgramRun run = RunCliWithErrors("export " + d + " --screen 501 --timetable 'a*b' --format csv --out " + Quoted(starred));
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(RunCli("export " + d + " --screen 501 --timetable 期末 --format csv --out " + Quoted(named)).status, 0);
    EXPECT_EQ(ReadBytes(starred), ReadBytes(named));

    const auto before = FolderEntries(folder_);
    const ProgramRun saved = RunCliWithErrors("create " + d + " --optimise none --timetable 'a*b' --save 'a*b'");
    EXPECT_EQ(saved.status, 2) << saved.output;
    EXPECT_NE(saved.output.find("--save does not take a*b: ファイル名に次の文字は使えません。\n\\ / : * ? \" < > |"),
              std::string::npos) << saved.output;
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
}

// Blanks after a name are cut, as the window cuts them before it reads: `期末  ` is 期末; a line
// break or a tab at the end (a name pasted from a spreadsheet cell) is dropped as the window drops it.
TEST_F(CliGivenNames, BlanksAfterANameAreCutAsTheWindowCutsThem) {
    const std::string d = Quoted(folder_);
    const fs::path tidied = dir_ / "tidied.csv", named = dir_ / "named.csv";
    ASSERT_EQ(RunCli("export " + d + " --screen 551 --timetable '期末  ' --compare '二学期案 ' --format csv --out " +
                     Quoted(tidied)).status, 0);
    ASSERT_EQ(RunCli("export " + d + " --screen 551 --timetable 期末 --compare 二学期案 --format csv --out " +
                     Quoted(named)).status, 0);
    EXPECT_EQ(ReadBytes(tidied), ReadBytes(named));
    EXPECT_EQ(RunCli("create " + d + " --optimise none --timetable '期末 ' --save 三学期").status, 0);
    EXPECT_EQ(RunCli("create " + d + " --optimise none --timetable \"$(printf '期末\\t')\" --save \"$(printf '四学期\\r')\"").status, 0);
    EXPECT_TRUE(fs::exists(folder_ / "四学期.KLM"));
}

// A comparison exported or printed reads both timetables and writes nothing into the data folder:
// the current timetable is kept aside elsewhere while the compared one is read.
TEST_F(CliGivenNames, AComparedExportOrPrintWritesNothingIntoTheDataFolder) {
    const std::string d = Quoted(folder_), compare = " --screen 551 --timetable 期末 --compare 二学期案";
    const auto before = FolderEntries(folder_);
    const ProgramRun exported = RunCliWithErrors("export " + d + compare + " --format csv --out " + Quoted(dir_ / "c.csv"));
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_NE(ReadBytes(dir_ / "c.csv").find(Sjis("↓")), std::string::npos) << "the differing cells show both lessons";
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
    if (!Prints()) return;
    const ProgramRun printed = RunCliWithErrors("print " + d + compare + " --pdf " + Quoted(dir_ / "c.pdf"));
    EXPECT_EQ(printed.status, 0) << printed.output;
    EXPECT_TRUE(fs::exists(dir_ / "c.pdf"));
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
}

// [UPDATE]=-99 in the settings that read the folder, its own or those of the program's folder that
// names it: resave and create say that writing is off and write nothing, where resave rewrote
// every file it would change (a file with LF line ends) and said "written".
TEST_F(CliGivenNames, ResaveAndCreateWriteNothingWhereTheSettingsSwitchWritingOff) {
    const fs::path settings = folder_ / "klmdefs8.env";
    std::string text = ReadBytes(settings);
    const std::string on = "[UPDATE]=TRUE", off = "[UPDATE]=-99";
    ASSERT_NE(text.find(on), std::string::npos);
    // Lines ended by LF alone, which resave would end with CR LF.
    std::string rooms = ReadBytes(folder_ / "KLMROMB0.DAT");
    for (std::size_t at; (at = rooms.find("\r\n")) != std::string::npos;) rooms.erase(at, 1);
    WriteBytes(folder_ / "KLMROMB0.DAT", rooms);

    const fs::path program = dir_ / "program";
    fs::create_directory(program);
    WriteBytes(program / "klmdefs8.env", CrLf({"[PATH]=" + folder_.string(), off}));
    const std::string offHere = std::string(text).replace(text.find(on), on.size(), off);
    for (const auto& [given, ownSettings] : {std::pair{folder_, offHere}, std::pair{program, text}}) {
        SCOPED_TRACE(given.string());
        WriteBytes(settings, ownSettings);
        const auto before = FolderEntries(folder_);
        for (const std::string command : {"resave", "create"}) {
            const ProgramRun run = RunCliWithErrors(command + " " + Quoted(given));
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find("writing is switched off"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("  written"), std::string::npos) << run.output;
            EXPECT_EQ(EntryDifferences(before, FolderEntries(folder_)), "");
        }
    }
    // Writing on, resave rewrites the file.
    WriteBytes(settings, text);
    EXPECT_EQ(RunCli("resave " + Quoted(folder_)).status, 0);
    EXPECT_NE(ReadBytes(folder_ / "KLMROMB0.DAT"), rooms);
}

}  // namespace
