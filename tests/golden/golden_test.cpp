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
// timetable_page/<case>/input: the arguments of kelmor-cli print without --pdf, then the page
// ("demo-jhs --screen 501 1"): the view is printed as kelmor-cli print prints it, at a fixed
// moment, onto a recording printer of 300 dpi with 5 mm margins, and every drawing call of that
// page is compared, one a line (what, where, pen, brush, colour, font and text).
//
// print_tool/<case>/input: the demo school, its level, a print-layout screen and the day and
// period where piece 1 is placed ("demo-jhs 3 510 1 2"): the cell of its first class there is
// edited in the print-layout tool (two lines of text, a piece scope, every ruled line inside it
// solid), saved as the layout set GOLDEN, loaded into empty tables and printed: the cell file and
// every text of the first printed page (position and text, one per line) must equal `expected`.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/host/clock.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "models/display/display_views.h"
#include "models/print/clipboard_picture.h"
#include "models/print/content_edit.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "models/print/timetable_pages.h"
#include "models/print/layout_fields.h"
#include "models/print/master_lists.h"
#include "models/print/print_format_model.h"
#include "models/print/view_print.h"
#include "tests/models/print/recording_printer.h"
#include "models/exam/exam_grid.h"
#include "models/exam/exam_print.h"
#include "models/exam/exam_table.h"
#include "models/print/report_writer.h"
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

// A case that runs at a fixed moment (2027-04-01 09:05) on a copy of a demo school.
// A copy of a demo school of samples/ in the folder; its path.
fs::path CopySample(const fs::path& folder, const std::string& name) {
    const fs::path school = folder / name;
    fs::copy(fs::path(KELMOR_DEMO_DIR) / name, school, fs::copy_options::recursive);
    return school;
}

// Every text drawn on a page, at its place, one a line.
std::string PlacedTexts(const std::vector<RecordingDrawContext::Call>& calls) {
    std::string text;
    for (const auto& call : calls)
        if (call.op == "text" || call.op == "drawtext")
            text += std::to_string(call.rect.left) + "," + std::to_string(call.rect.top) + " " + Utf8(call.text) + "\n";
    return text;
}

class FixedMomentGolden : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override { SetClock(nullptr); }

    fs::path CopySchool(const std::string& name) { return CopySample(dir_.path(), name); }

    FixedClock clock_{LocalDateTime{2027, 4, 1, 9, 5, 0}};
    TempDir dir_;
};

// The arguments as a command's argv.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return argv;
}

class ExportGolden : public FixedMomentGolden {};

TEST_P(ExportGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "export" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_GE(input.size(), 1u);
    const fs::path school = CopySchool(input[0]);
    const fs::path out = dir_ / "out";
    std::vector<std::string> args = {"export", school.string()};
    args.insert(args.end(), input.begin() + 1, input.end());
    args.insert(args.end(), {"--out", out.string()});
    std::vector<char*> argv = Argv(args);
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
    const fs::path school = CopySample(dir_.path(), input[0]);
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

class TimetablePageGolden : public FixedMomentGolden {};

TEST_P(TimetablePageGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "timetable_page" / GetParam();
    std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_GE(input.size(), 2u);
    const int page = std::stoi(input.back());
    input.pop_back();
    std::vector<std::string> args = {CopySchool(input[0]).string()};
    args.insert(args.end(), input.begin() + 1, input.end());
    args.insert(args.end(), {"--pdf", (dir_ / "unused.pdf").string()});
    std::vector<char*> argv = Argv(args);
    cli::ViewArguments view;
    ASSERT_TRUE(cli::ParseViewArguments(int(argv.size()), argv.data(), "print", "--pdf", false, view));
    ASSERT_TRUE(cli::LoadView(view));
    print_test::RecordingPrinter printer(300, 5);
    ViewPrintOptions options;
    options.screen = view.screen;
    options.week = view.week;
    ASSERT_EQ(PrintTimetableView(options), PRINT_DONE);
    ASSERT_GE(int(printer.log.pages.size()), page);
    CheckGolden(caseFolder, print_test::PageCalls(printer.log.pages[std::size_t(page - 1)]));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimetablePageGolden, ::testing::ValuesIn(Cases("timetable_page")), CaseName);

// The cases whose input starts with the demo school, its level and the view's screen: the view
// loaded on a copy of the school, as kelmor-cli loads it.
class LoadedViewGolden : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { ResetAllState(); }

    void LoadCaseView(const std::vector<std::string>& input) {
        args_.folder = CopySample(dir_.path(), input[0]);
        ASSERT_TRUE(cli::ParseEdition(input[1], args_.edition));
        args_.screen = std::stoi(input[2]);
        ASSERT_TRUE(cli::LoadView(args_));
    }

    TempDir dir_;
    cli::ViewArguments args_;  // folder: the copy of the school
};

class PrintToolGolden : public LoadedViewGolden {};

TEST_P(PrintToolGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "print_tool" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 5u);
    ASSERT_NO_FATAL_FAILURE(LoadCaseView(input));
    const int day = std::stoi(input[3]), period = std::stoi(input[4]);
    ASSERT_EQ(PlacePiece(nullptr, 1, day, period, 0, 0), 0);
    g_gridWork.g_printToolMode = 1;
    g_timetableFiles.g_openedTimetableName = "GOLDEN";

    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(args_.screen, layout, format);
    const int kind = PrintToolKindOfScreenCode(args_.screen);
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
    ASSERT_EQ(SavePldMainFile(args_.folder, "GOLDEN"), kPldWritten);
    ASSERT_EQ(SavePldFile(args_.folder, "GOLDEN", kind), kPldWritten);
    EmptyPrintToolCells();
    ClearPrintToolEdits(args_.screen);
    ASSERT_EQ(LoadPldFile(args_.folder, "GOLDEN", kind), kPldLoaded);

    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = format.xln * 96 * 10 / 254;
    caps.vertRes = caps.physicalHeight = format.yln * 96 * 10 / 254;
    RecordingDrawContext page(caps);
    DrawTemplatePage(layout, format, 0, 1, args_.screen, page);
    std::string cellFile = ReadBytes(args_.folder / ("GOLDEN.PL" + std::to_string(kind)));
    cellFile.erase(std::remove(cellFile.begin(), cellFile.end(), '\r'), cellFile.end());
    std::string text = "== GOLDEN.PL" + std::to_string(kind) + " ==\n" + Utf8(cellFile) + "== page 1 ==\n";
    text += PlacedTexts(page.calls);
    CheckGolden(caseFolder, text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintToolGolden, ::testing::ValuesIn(Cases("print_tool")), CaseName);

// print_tool_lines/<case>/input: the demo school, its level, a print-layout screen, a piece code
// and the day and period where the piece is placed ("demo-shs 2 511 PX00000101 1 2"): the merged
// cell of the piece's first entity there is edited in the print-layout tool (its lines between
// rows 二重線, between columns 太線), saved as the layout set GOLDEN and loaded into empty tables,
// then the view prints as its 印刷 does: the cell file and every line of the first page (where,
// with which pen) must equal `expected`, and the page must be the one printed before the save.
class PrintToolLinesGolden : public LoadedViewGolden {
protected:
    // Every line drawn on the first printed page of the view, one a line.
    std::string PrintedLines() {
        print_test::RecordingPrinter printer(300, 5);
        ViewPrintOptions options;
        options.screen = args_.screen;
        EXPECT_EQ(PrintTimetableView(options), PRINT_DONE);
        if (printer.log.pages.empty()) return {};
        std::string text;
        for (const auto& call : printer.log.pages[0])
            if (call.op == "line") text += print_test::CallLine(call);
        return text;
    }
};

TEST_P(PrintToolLinesGolden, EditedLinesComeBackAfterTheLayoutSetIsSavedAndLoaded) {
    const fs::path caseFolder = kGolden / "print_tool_lines" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 6u);
    ASSERT_NO_FATAL_FAILURE(LoadCaseView(input));
    std::string code = input[3];
    code.resize(10, ' ');
    const int piece = FindPieceByCode(code.c_str());
    ASSERT_GT(piece, 0) << input[3];
    ASSERT_EQ(PlacePiece(nullptr, piece, std::stoi(input[4]), std::stoi(input[5]), 0, 0), 0);
    g_gridWork.g_printToolMode = 1;
    g_timetableFiles.g_openedTimetableName = "GOLDEN";
    const std::string plain = PrintedLines();

    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(args_.screen, layout, format);
    const int kind = PrintToolKindOfScreenCode(args_.screen);
    const int gridKind = PrintToolGridKind(kind);
    int entity = 0, day = 0, period = 0;
    ASSERT_TRUE(FindPieceFirstSlot(gridKind, piece, entity, day, period));
    {
        PrintContentEdit edit;
        ASSERT_EQ(edit.Open(layout, gridKind, entity, day, period), 0);
        ASSERT_GT(edit.Rows() + edit.Cols(), 2) << "a merged cell";
        ASSERT_TRUE(edit.ChooseScope(EDIT_SCOPE_CELL));
        edit.WriteEditorText(0, 0, 0, edit.Cols(), Sjis("選択授業"));
        if (edit.Rows() > 1) edit.SetBoundaryStyle(1, 0, 0, 6, true);
        if (edit.Cols() > 1) edit.SetBoundaryStyle(1001, 0, 0, 5, true);
        edit.Register();
    }
    const std::string edited = PrintedLines();
    EXPECT_NE(edited, plain) << "the edited lines are printed";
    // PLDﾌｧｲﾙ保存: the open screen's kind into the work set, the work set copied under the name.
    ASSERT_EQ(SavePrintToolWorkBeforeSetSave(kind), kPldWritten);
    ASSERT_EQ(CopyLayoutSet(WorkLayoutSetFolder(), NamedLayoutSetFolder(), "GOLDEN", g_printTool.g_printToolUnsaved), 0);
    EmptyPrintToolCells();
    ClearPrintToolEdits(args_.screen);
    ASSERT_EQ(PrintedLines(), plain) << "nothing edited in empty tables";
    // The screen opened again reads the named set.
    ASSERT_EQ(LoadPrintToolKind(args_.screen), kPldLoaded);
    const std::string loaded = PrintedLines();
    EXPECT_EQ(loaded, edited) << "the page printed before the save";

    std::string cellFile = ReadBytes(NamedLayoutSetFolder() / ("GOLDEN.PL" + std::to_string(kind)));
    cellFile.erase(std::remove(cellFile.begin(), cellFile.end(), '\r'), cellFile.end());
    CheckGolden(caseFolder, "== GOLDEN.PL" + std::to_string(kind) + " ==\n" + Utf8(cellFile) + "== page 1 ==\n" + loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintToolLinesGolden, ::testing::ValuesIn(Cases("print_tool_lines")), CaseName);

// format_change/<case>/input: the demo school, its level, the view's screen, then the paper (siz),
// the orientation (ang) and the presses of the 項目の長さ up arrow given in the format dialog, whose
// OK writes the view's template; expected: the values the template file holds afterwards and the
// texts of the first page the view then prints, each at its place.
class FormatChangeGolden : public LoadedViewGolden {};

TEST_P(FormatChangeGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "format_change" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 6u);
    ASSERT_NO_FATAL_FAILURE(LoadCaseView(input));
    g_settings.g_updateSetting = 1;
    print_test::RecordingPrinter printer(300, 5);
    DisplayLayoutRec layout;
    PrintFormatRec format;
    const std::string name = LoadDisplayLayout(args_.screen, layout, format);
    PrintFormatSetup setup;
    setup.screen = args_.screen;
    setup.templateName = name;
    CPrintFormatModel dialog;
    ASSERT_TRUE(dialog.Open(setup, layout, format));
    dialog.SetOrientation(std::stoi(input[4]));
    dialog.SetPaper(std::stoi(input[3]));
    for (int press = 0; press < std::stoi(input[5]); ++press) ASSERT_FALSE(dialog.Step(FMT_MM, true).has_value());
    ASSERT_TRUE(dialog.Ok(g_settings.g_dataFolder));

    DisplayLayoutRec written;
    PrintFormatRec writtenFormat;
    ASSERT_EQ(ReadLayoutFile(g_settings.g_dataFolder, name, written, writtenFormat), LAYOUT_FILE_READ);
    std::string text = "== " + name + " ==\n";
    for (const LayoutField& field : LayoutFieldTable())
        text += std::string(field.key) + " " + std::to_string(field.value(written, writtenFormat)) + "\n";
    ViewPrintOptions options;
    options.screen = args_.screen;
    options.templateName = name;
    TimetablePrintRequest request;
    int pages = 0;
    ASSERT_EQ(PrepareViewPrint(options, request, &pages), PRINT_DONE);
    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = request.format.xln * 96 * 10 / 254;
    caps.vertRes = caps.physicalHeight = request.format.yln * 96 * 10 / 254;
    RecordingDrawContext page(caps);
    DrawTemplatePage(request.layout, request.format, request.week, 1, request.screen, page);
    text += "== page 1 of " + std::to_string(pages) + " ==\n";
    text += PlacedTexts(page.calls);
    CheckGolden(caseFolder, text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatChangeGolden, ::testing::ValuesIn(Cases("format_change")), CaseName);

// clipboard_picture/<case>/input: the demo school, its level, a view's screen and the day and
// period where piece 1 is placed ("demo-jhs 3 501 1 2"): the view's picture for the clipboard
// (its display layout and format), answered Yes, drawn at a fixed moment on a picture of three
// pixels a millimetre; every drawing call, one a line.
class ClipboardPictureGolden : public LoadedViewGolden {
protected:
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override {
        SetClock(nullptr);
        LoadedViewGolden::TearDown();
    }
    FixedClock clock_{LocalDateTime{2027, 4, 1, 9, 5, 0}};
};

TEST_P(ClipboardPictureGolden, MatchesItsExpectedFile) {
    const fs::path caseFolder = kGolden / "clipboard_picture" / GetParam();
    const std::vector<std::string> input = Words(ReadBytes(caseFolder / "input"));
    ASSERT_EQ(input.size(), 5u);
    ASSERT_NO_FATAL_FAILURE(LoadCaseView(input));
    ASSERT_EQ(PlacePiece(nullptr, 1, std::stoi(input[3]), std::stoi(input[4]), 0, 0), 0);
    DisplayLayoutRec layout;
    PrintFormatRec format;
    LoadDisplayLayout(args_.screen, layout, format);
    const ClipboardPictureSize size = ClipboardPictureSizeOf(format);
    DeviceCaps caps;
    caps.horzRes = caps.physicalWidth = size.width;
    caps.vertRes = caps.physicalHeight = size.height;
    caps.logPixelsX = caps.logPixelsY = 76;  // three pixels a millimetre
    RecordingDrawContext picture(caps);
    ScriptedMessages messages;
    messages.Answer(IDYES);
    ASSERT_EQ(DrawClipboardPicture(picture, layout, format, args_.screen, 0), 1);
    const std::string calls = print_test::PageCalls(picture.calls);
    EXPECT_NE(calls.find("☆"), std::string::npos) << "the picture header";
    EXPECT_NE(calls.find("27/04/01"), std::string::npos);
    CheckGolden(caseFolder, calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardPictureGolden, ::testing::ValuesIn(Cases("clipboard_picture")), CaseName);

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
    const fs::path school = CopySample(dir_.path(), input[0]);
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
    CheckGolden(caseFolder, print_test::PageCalls(printer.log.pages[0]));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExamPageGolden, ::testing::ValuesIn(Cases("exam_page")), CaseName);

}  // namespace
