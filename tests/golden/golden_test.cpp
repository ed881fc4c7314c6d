// Golden files: what the system exports and prints, compared byte for byte with the expected files
// kept beside a small input (tests/golden/<feature>/<case>/{input, expected}), so that a change of
// layout that no property names (a column one character wider, a header moved) fails.
//
// export/<case>/input: one line, the demo school and the arguments of kelmor-cli export without
// the folder and --out ("demo-jhs --screen 501 --format csv"); the export runs on a copy of the
// school at a fixed moment (2027-04-01 09:05) and its file must equal `expected`.
//
// master_lists/<case>/input: the demo school, its level (2 senior high, 3 junior high) and the
// list screen whose printed list is compared ("demo-jhs 3 208"): the title, the two headings and
// every row, one per line.
//
// print_tool/<case>/input: the demo school, its level, a print-layout screen and the day and
// period where piece 1 is placed ("demo-jhs 3 510 1 2"): the cell of its first class there is
// edited in the print-layout tool (two lines of text, a piece scope, every ruled line inside it
// solid), saved as the layout set GOLDEN, loaded into empty tables and printed: the cell file and
// every text of the first printed page (position and text, one per line) must equal `expected`.
//
// KELMOR_UPDATE_GOLDEN set in the environment writes the expected files instead of comparing them:
// run it only on purpose, look at the difference (git diff tests/golden) before committing it.
// CI never sets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/host/clock.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/display/display_views.h"
#include "models/print/content_edit.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "models/print/timetable_pages.h"
#include "models/print/master_lists.h"
#include "tests/support/test_support.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/export_command.h"
#include "tools/cli/view_command.h"

namespace {

const fs::path kGolden = fs::path(KELMOR_SOURCE_DIR) / "tests" / "golden";

bool Updating() { return std::getenv("KELMOR_UPDATE_GOLDEN") != nullptr; }

std::vector<std::string> Cases(const std::string& feature) {
    std::vector<std::string> cases;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kGolden / feature, ec))
        if (fs::exists(entry.path() / "input")) cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The first line where the two differ, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool moreE = bool(std::getline(e, le)), moreA = bool(std::getline(a, la));
        if (!moreE && !moreA) return "the same lines, other bytes";
        if (le != la || moreE != moreA)
            return "line " + std::to_string(line) + "\n  expected: " + (moreE ? le : "(end)") +
                   "\n  actual:   " + (moreA ? la : "(end)");
    }
}

// Compares the output with the case's expected file, or writes it there when updating.
void CheckGolden(const fs::path& caseFolder, const std::string& actual) {
    const fs::path expectedPath = caseFolder / "expected";
    if (Updating()) {
        WriteBytes(expectedPath, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing (KELMOR_UPDATE_GOLDEN=1 writes it)";
    const std::string expected = ReadBytes(expectedPath);
    EXPECT_TRUE(expected == actual) << caseFolder.lexically_relative(kGolden).string() << " differs at "
                                    << FirstDifference(expected, actual);
}

class ExportGolden : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override { SetClock(nullptr); }

    FixedClock clock_{LocalDateTime{2027, 4, 1, 9, 5, 0}};
    TempDir dir_;
};

TEST_P(ExportGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "export" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_GE(input.size(), 1u);
    const fs::path school = dir_ / input[0];
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / input[0], school, fs::copy_options::recursive);
    const fs::path out = dir_ / "out";
    std::vector<std::string> args = {"export", school.string()};
    args.insert(args.end(), input.begin() + 1, input.end());
    args.insert(args.end(), {"--out", out.string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_EQ(RunExportCommand(int(argv.size()) - 1, argv.data() + 1), 0);
    CheckGolden(caseFolder, ReadBytes(out));
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportGolden, ::testing::ValuesIn(Cases("export")), CaseName);

class MasterListGolden : public ::testing::TestWithParam<std::string> {
protected:
    TempDir dir_;
};

TEST_P(MasterListGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "master_lists" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 3u);
    const fs::path school = dir_ / input[0];
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / input[0], school, fs::copy_options::recursive);
    int edition = 0;
    ASSERT_TRUE(cli::ParseEdition(input[1], edition));
    ASSERT_EQ(LoadDataFolder(school, edition, {}), 0);
    const int screen = std::stoi(input[2]);
    ASSERT_TRUE(IsPrintedMasterList(screen));
    std::string title, heading1, heading2;
    MasterListHeadings(screen, title, heading1, heading2);
    std::string text = title + "\n" + heading1 + "\n" + heading2 + "\n";
    for (const std::string& row : MasterListRows(screen)) text += row + "\n";
    CheckGolden(caseFolder, text);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterListGolden, ::testing::ValuesIn(Cases("master_lists")), CaseName);

class PrintToolGolden : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { ResetAllState(); }
    TempDir dir_;
};

TEST_P(PrintToolGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "print_tool" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 5u);
    const fs::path school = dir_ / input[0];
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / input[0], school, fs::copy_options::recursive);
    cli::ViewArguments args;
    args.folder = school;
    ASSERT_TRUE(cli::ParseEdition(input[1], args.edition));
    args.screen = std::stoi(input[2]);
    ASSERT_TRUE(cli::LoadView(args));
    const int day = std::stoi(input[3]), period = std::stoi(input[4]);
    ASSERT_EQ(PlacePiece(nullptr, 1, day, period, 0, 0), 0);
    g_gridWork.g_printToolMode = 1;
    g_timetableFiles.g_openedTimetableName = "GOLDEN";

    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(args.screen, layout, format);
    const int kind = PrintToolKindOfScreenCode(args.screen);
    const int gridKind = PrintToolGridKind(kind);
    int entity = 0, firstDay = 0, firstPeriod = 0;
    ASSERT_TRUE(FindPieceFirstSlot(gridKind, 1, entity, firstDay, firstPeriod));
    {
        PrintContentEdit edit;
        ASSERT_EQ(edit.Open(layout, gridKind, entity, firstDay, firstPeriod), 0);
        ASSERT_TRUE(edit.ChooseScope(EDIT_SCOPE_PIECE));
        edit.WriteEditorText(0, 0, 0, edit.Cols(), Sjis("試験監督"));
        edit.WriteEditorText(1, 0, 0, edit.Cols(), Sjis("（特別）"));
        edit.SetBoundaryStyle(1, 0, 0, 3, true);
        edit.SetBoundaryStyle(1001, 0, 0, 3, true);
        edit.Register();
    }
    ASSERT_EQ(SavePldMainFile(school, "GOLDEN"), kPldWritten);
    ASSERT_EQ(SavePldFile(school, "GOLDEN", kind), kPldWritten);
    EmptyPrintToolCells();
    ClearPrintToolEdits(args.screen);
    ASSERT_EQ(LoadPldFile(school, "GOLDEN", kind), kPldLoaded);

    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = format.xln * 96 * 10 / 254;
    caps.vertRes = caps.physicalHeight = format.yln * 96 * 10 / 254;
    RecordingDrawContext page(caps);
    DrawTemplatePage(layout, format, 0, 1, args.screen, page);
    std::string cellFile = ReadBytes(school / ("GOLDEN.PL" + std::to_string(kind)));
    cellFile.erase(std::remove(cellFile.begin(), cellFile.end(), '\r'), cellFile.end());
    std::string text = "== GOLDEN.PL" + std::to_string(kind) + " ==\n" + Utf8(cellFile) + "== page 1 ==\n";
    for (const auto& call : page.calls)
        if (call.op == "text" || call.op == "drawtext")
            text += std::to_string(call.rect.left) + "," + std::to_string(call.rect.top) + " " + Utf8(call.text) + "\n";
    CheckGolden(caseFolder, text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintToolGolden, ::testing::ValuesIn(Cases("print_tool")), CaseName);

}  // namespace
