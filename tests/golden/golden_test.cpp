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
// exam_page/<case>/input: the demo school and its level ("demo-jhs 3"); an exam timetable of three
// slots with a few cells is made on it and the first printed page's drawing calls, one per line,
// must equal `expected`.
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
#include "data/store/startup_load.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_print.h"
#include "models/exam/exam_table.h"
#include "models/print/master_lists.h"
#include "models/print/report_writer.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/export_command.h"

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

class ExamPageGolden : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override {
        SetClock(nullptr);
        EmptyExamTimetable();
    }

    FixedClock clock_{LocalDateTime{2027, 7, 1, 8, 30, 0}};
    TempDir dir_;
};

TEST_P(ExamPageGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "exam_page" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 2u);
    const fs::path school = dir_ / input[0];
    fs::copy(fs::path(KELMOR_SOURCE_DIR) / "samples" / input[0], school, fs::copy_options::recursive);
    int edition = 0;
    ASSERT_TRUE(cli::ParseEdition(input[1], edition));
    ASSERT_EQ(LoadDataFolder(school, edition, {}), 0);
    EmptyExamTimetable();
    for (const char* name : {"7/1 1", "7/1 2", "7/2 1"}) ASSERT_EQ(AppendExamSlot(name), 0);
    // Subjects of the first three classes, a supervisor in each of the first slot's cells.
    for (int c = 0; c < 3; ++c)
        for (int slot = 0; slot < 3; ++slot) ASSERT_GE(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUBJECT, slot, c, c + slot), -1);
    for (int c = 0; c < 3; ++c) ASSERT_GE(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, c, 2 * c), -1);

    print_test::RecordingPrinter printer;
    ExamGridView view;
    view.display.subjectWidth = 8;
    ASSERT_EQ(RunListPrint(MakeExamPrintJob(view)), 0);
    ASSERT_GE(printer.log.pages.size(), 1u);
    CheckGolden(caseFolder, DescribeCalls(printer.log.pages[0]));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExamPageGolden, ::testing::ValuesIn(Cases("exam_page")), CaseName);

}  // namespace
