// The layout sets of the print-layout tool: the cell file's lines and text groups, a byte-exact
// round trip, a cell whose run changed since saving, damaged files refused or read as far as they
// can be without anything lost on disk, failed writes that keep the old file, and the timetable a
// set names, blanks and dots included.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/periods/periods.h"
#include "data/store/data_store.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/print/content_edit.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "tests/models/print/print_tool_fixture.h"
#include "tests/support/test_support.h"

namespace {

using print_tool_test::SlotCell;
using print_tool_test::SlotLines;
using print_tool_test::ToolLayout;

class PldFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        print_tool_test::BuildToolSchool();
        g_settings.g_fileFormatType = 16;
        g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = dir_.path();
        g_timetableFiles.g_openedTimetableName = "JIKAN";
    }
    void TearDown() override {
        TestFileFaults().Reset();
        ResetAllState();
    }

    // Registers a cell edited at a slot: line 0 of the block gets text, the styles their choices.
    void Edit(int pat, int gridKind, int entity, int day, int period, int scope, const std::string& text,
              const std::vector<std::pair<int, int>>& styles = {}) {
        PrintContentEdit edit;
        ASSERT_EQ(edit.Open(ToolLayout(pat), gridKind, entity, day, period), 0);
        if (scope != EDIT_SCOPE_CELL) {
            ASSERT_TRUE(edit.ChooseScope(scope));
        }
        // The standard text of the other lines gives way to the typed line alone.
        for (int line = 0; line < edit.BlockLineCount(); ++line) edit.WriteEditorText(line, 0, 0, edit.Cols(), "");
        edit.WriteEditorText(0, 0, 0, 1, text);
        for (auto [boundary, choice] : styles) edit.SetBoundaryStyle(boundary, 0, 0, choice, false);
        edit.Register();
    }

    static std::string Header() { return DataFileHeaderLine(16); }
    static std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }

    TempDir dir_;
};

TEST_F(PldFileTest, AOneClassCellIsItsCodeLineAndOneTextLineOfSixtyBytes) {
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "NOTE");
    ASSERT_EQ(SavePldFile(dir_.path(), "SET", 2), kPldWritten);
    const std::string code = engine_test::Code('C', 1);
    EXPECT_EQ(ReadBytes(dir_ / "SET.PL2"),
              CrLf({Header(), "7C" + code + "13", "*NOTE" + Blanks(56)}));
}

TEST_F(PldFileTest, AMergedCellWritesItsStylesAndGroupsItsLinesAndReadsBackByteForByte) {
    Edit(11, 4, 2, 3, 1, EDIT_SCOPE_CELL, "BOTH", {{1, 4}, {1001, 5}});  // 点線, 太線
    Edit(11, 4, 1, 1, 4, EDIT_SCOPE_PIECE, Sjis("合同"));
    ASSERT_EQ(SavePldFile(dir_.path(), "SET", 1), kPldWritten);
    const std::string bytes = ReadBytes(dir_ / "SET.PL1");
    // Two rows and two columns: 7 lines of 42 bytes, 18 to a file line; the piece cell is the
    // piece in its first slot.
    const std::string first = "7C" + engine_test::Code('C', 2) + "31" + "34";
    const std::string piece(g_store.g_pieces[1].code, 10);
    std::string block(7 * 42, ' ');
    block.replace(0, 4, "BOTH");
    std::string pieceBlock(7 * 20, ' ');
    pieceBlock.replace(0, 4, Sjis("合同"));
    EXPECT_EQ(bytes, CrLf({Header(), first, "*" + block, "7B" + piece + "140", "*" + pieceBlock}));

    // Into empty tables, then written again.
    EmptyPrintToolCells();
    ClearPrintToolEdits(510);
    ASSERT_EQ(LoadPldFile(dir_.path(), "SET", 1), kPldMissing) << "no main file";
    ASSERT_EQ(SavePldMainFile(dir_.path(), "SET"), kPldWritten);
    ASSERT_EQ(LoadPldFile(dir_.path(), "SET", 1), kPldLoaded);
    EXPECT_EQ(g_printTool.g_printToolCellCount, 2);
    EXPECT_EQ(SlotCell(3, 3, 1), 1);
    EXPECT_EQ((SlotLines(3, 3, 1) >> 4) & 0xF, TOOL_LINE_DOTTED);
    EXPECT_EQ(SlotCell(1, 1, 4), 2);
    EXPECT_EQ(SlotCell(2, 1, 4), 2);
    ASSERT_EQ(SavePldFile(dir_.path(), "AGAIN", 1), kPldWritten);
    EXPECT_EQ(ReadBytes(dir_ / "AGAIN.PL1"), bytes);
    EXPECT_EQ(ReadBytes(dir_ / "SET.PLD"), CrLf({Header(), "JIKAN"}));
}

TEST_F(PldFileTest, TextOfACellWhoseRunChangedSinceSavingIsFittedToItsNewBlock) {
    // Saved as two rows of ten columns (L 7, W 218, three lines to a file line: 654, 654, 218
    // bytes); the slot now holds a cell of two rows and one column.
    std::string saved(7 * 218, '.');
    for (int line = 0; line < 7; ++line) saved.replace(std::size_t(line) * 218, 2, std::string("L").append(std::to_string(line)));
    const std::string cellLine = "7C" + engine_test::Code('C', 2) + "14" + "3" + std::string(9, '2');
    WriteBytes(dir_ / "SET.PLD", CrLf({Header(), "JIKAN"}));
    WriteBytes(dir_ / "SET.PL1", CrLf({Header(), cellLine, "*" + saved.substr(0, 654), "*" + saved.substr(654, 654),
                                      "*" + saved.substr(1308)}));
    ASSERT_EQ(LoadPldFile(dir_.path(), "SET", 1), kPldLoaded);
    PrintToolCellRec rec;
    ASSERT_TRUE(ReadPrintToolCell(1, rec));
    EXPECT_EQ(rec.rows, 2);
    EXPECT_EQ(rec.cols, 1);
    const char* block = g_store.g_printToolText.data() + rec.textOffset;
    for (int line = 0; line < 7; ++line)
        EXPECT_EQ(std::string(block + line * 20, 20), std::string("L").append(std::to_string(line)) + std::string(18, '.'));
    EXPECT_EQ(g_printTool.g_printToolTextUsed, 7 * 20);
    // Classes 1 and 2 share the slot: the saved line between the rows is the line above class 2.
    EXPECT_EQ((SlotLines(2, 1, 4) >> 4) & 0xF, TOOL_LINE_DOTTED);
    EXPECT_EQ(SlotLines(1, 1, 4), 0);
}

TEST_F(PldFileTest, DamagedCellsAreLeftOutWithTheirTextAndTheRestIsRead) {
    const std::string good = "7C" + engine_test::Code('C', 1) + "13";
    const std::string text = "*" + std::string(60, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> damaged;  // the lines of one damaged cell
    };
    const Case cases[] = {
        {"text cut short", {good, "*" + std::string(59, 'y')}},
        {"text too long", {good, "*" + std::string(61, 'y')}},
        {"bytes that are not Shift-JIS", {good, "*\x82 " + std::string(58, 'y')}},
        {"a control byte", {good, "*\x01" + std::string(59, 'y')}},
        {"an unknown class", {"7C" + engine_test::Code('C', 9) + "13", text}},
        {"a day outside the week", {"7C" + engine_test::Code('C', 1) + "63", text}},
        {"an over-long cell line", {good + std::string(5000, '0'), text}},
        {"a style that is no style", {"7C" + engine_test::Code('C', 1) + "119", text}},
        {"an unknown scope", {"7Z" + engine_test::Code('C', 1) + "13", text}},
    };
    WriteBytes(dir_ / "SET.PLD", CrLf({Header(), "JIKAN"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {Header()};
        lines.insert(lines.end(), c.damaged.begin(), c.damaged.end());
        lines.push_back("7C" + engine_test::Code('C', 2) + "12");
        lines.push_back("*" + std::string(60, 'z'));
        const std::string file = CrLf(lines);
        WriteBytes(dir_ / "SET.PL2", file);
        ClearPrintToolEdits(516);
        EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldLoadedPartly);
        EXPECT_EQ(g_printTool.g_printToolCellCount, 1) << "the good cell after it";
        EXPECT_EQ(SlotCell(2, 1, 2), 1);
        EXPECT_EQ(SlotCell(1, 1, 3), 0);
        EXPECT_EQ(LastPldLoadReport().firstSkippedLine, 2);
        EXPECT_NE(PldLoadProblemText().find("SET.PL2"), std::string::npos);
        EXPECT_EQ(ReadBytes(dir_ / "SET.PL2"), file) << "nothing is written over the file";
    }
}

TEST_F(PldFileTest, AFileWithoutHeaderOrWithoutItsFilesLoadsNothing) {
    WriteBytes(dir_ / "SET.PLD", CrLf({Header(), "JIKAN"}));
    EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldMissing);
    WriteBytes(dir_ / "SET.PL2", "");
    EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldMissing);
    WriteBytes(dir_ / "SET.PL2", CrLf({"7C" + engine_test::Code('C', 1) + "13", "*" + std::string(60, 'x')}));
    EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldNotLayoutFile);
    EXPECT_EQ(g_printTool.g_printToolCellCount, 0);
}

TEST_F(PldFileTest, TheTablesFullStopTheLoadWithWhatFits) {
    WriteBytes(dir_ / "SET.PLD", CrLf({Header(), "JIKAN"}));
    WriteBytes(dir_ / "SET.PL2", CrLf({Header(), "7C" + engine_test::Code('C', 1) + "13", "*" + std::string(60, 'x')}));
    ASSERT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldLoaded);
    // A file of more cells than the table holds stops at the full table.
    std::vector<std::string> lines = {Header()};
    for (int n = 0; n <= kPrintToolMaxCells; ++n) {
        lines.push_back("7C" + engine_test::Code('C', 1) + "13");
        lines.push_back("*" + std::string(60, 'x'));
    }
    WriteBytes(dir_ / "SET.PL2", CrLf(lines));
    EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldLoadedPartly);
    EXPECT_TRUE(LastPldLoadReport().tableFull);
    EXPECT_EQ(g_printTool.g_printToolCellCount, kPrintToolMaxCells);
}

TEST_F(PldFileTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "OLD");
    ASSERT_EQ(SavePldFile(dir_.path(), "SET", 2), kPldWritten);
    const std::string old = ReadBytes(dir_ / "SET.PL2");
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "NEW");
    for (int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        TestFileFaults().Reset();
        if (step == 0) TestFileFaults().failWriteLine = 2;
        if (step == 1) TestFileFaults().failClose = 0;
        if (step == 2) TestFileFaults().failRename = 0;
        EXPECT_EQ(SavePldFile(dir_.path(), "SET", 2), kPldWriteFailed);
        EXPECT_EQ(ReadBytes(dir_ / "SET.PL2"), old);
        EXPECT_FALSE(FileExists(dir_ / "SET.$$$"));
    }
    TestFileFaults().Reset();
    TestFileFaults().failCreate = 0;
    EXPECT_EQ(SavePldFile(dir_.path(), "SET", 2), kPldNotWritten);
    TestFileFaults().Reset();
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SavePldFile(dir_.path(), "SET", 2), kPldNotWritten);
    EXPECT_EQ(SavePldMainFile(dir_.path(), "OTHER"), kPldNotWritten);
    EXPECT_FALSE(FileExists(dir_ / "OTHER.PLD"));
    EXPECT_EQ(ReadBytes(dir_ / "SET.PL2"), old);
}

TEST_F(PldFileTest, ASetLoadsTheTimetableItNamesBlanksAndDotsIncluded) {
    for (const std::string& name : {std::string("2 gakki"), std::string("v1.2 draft")}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(SaveTimetableFiles(dir_.path(), name), 0);
        WriteBytes(dir_ / "SET.PLD", CrLf({Header(), name + ".KLM  "}));
        WriteBytes(dir_ / "SET.PL2", CrLf({Header()}));
        g_timetableFiles.g_openedTimetableName = "JIKAN";
        EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldLoaded);
        EXPECT_EQ(g_timetableFiles.g_openedTimetableName, name);
    }
    // A main file whose first line is no header holds the timetable line there.
    WriteBytes(dir_ / "SET.PLD", CrLf({"2 gakki"}));
    g_timetableFiles.g_openedTimetableName = "JIKAN";
    EXPECT_EQ(LoadPldFile(dir_.path(), "SET", 2), kPldLoaded);
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, "2 gakki");
}

// Another program puts a set of another spelling of the name in place while the load opens the
// timetable its main file names (after the main file was read): the kind's file is of the spelling
// whose main file was read, whichever order the folder lists them in, never the new set's.
void (*g_otherProgramPutsASetInPlace)() = nullptr;
TEST_F(PldFileTest, AKindIsReadFromTheSpellingOfTheMainFileWhileAnotherProgramPutsAnotherInPlace) {
    ASSERT_EQ(SaveTimetableFiles(dir_.path(), "JIKAN2"), 0);
    static fs::path stage, folder;
    stage = dir_ / "stage";
    folder = dir_.path();
    struct Spellings {
        const char* asked;  // the set's name given to the load (UTF-8)
        const char* taken;  // the only spelling whose files stand when the load begins
        const char* comes;  // the spelling another program puts in place during the load
    };
    static const Spellings* current = nullptr;
    const Spellings spellings[] = {
        {"Laya", "laya", "LAYA"},     // LAYA comes first by its bytes
        {"Q6～1", "Q6〜1", "Q6～1"},  // the program's own spelling, as a second kelmor saves it
    };
    const std::string cell = "7C" + engine_test::Code('C', 1) + "13";
    for (const Spellings& s : spellings)
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(std::string(s.asked) + " read from " + s.taken + " while " + s.comes + " comes" +
                         (backwards ? ", listed backwards" : ""));
            current = &s;
            WriteBytes(dir_ / (s.taken + std::string(".PLD")), CrLf({Header(), "JIKAN2"}));
            WriteBytes(dir_ / (s.taken + std::string(".PL2")), CrLf({Header(), cell, "*" + std::string(60, 'x')}));
            fs::create_directories(stage);
            // Its main file names no timetable, its kind file is none of the tool's.
            WriteBytes(stage / (s.comes + std::string(".PLD")), CrLf({Header(), ""}));
            WriteBytes(stage / (s.comes + std::string(".PL2")), "not a layout\r\n");
            g_otherProgramPutsASetInPlace = [] {
                for (const char* ext : {".PLD", ".PL2"})
                    fs::rename(stage / (current->comes + std::string(ext)), folder / (current->comes + std::string(ext)));
            };
            TestFileFaults().listedBackwards = backwards;
            TestFileFaults().beforeRead = [](const fs::path&) {
                if (const auto act = std::exchange(g_otherProgramPutsASetInPlace, nullptr)) act();
            };
            g_timetableFiles.g_openedTimetableName = "JIKAN";
            EXPECT_EQ(LoadPldFile(dir_.path(), Sjis(s.asked), 2), kPldLoaded);
            TestFileFaults().Reset();
            EXPECT_FALSE(g_otherProgramPutsASetInPlace) << "the other program did not act during the load";
            g_otherProgramPutsASetInPlace = nullptr;
            EXPECT_EQ(LastPldLoadReport().fileName, s.taken + std::string(".PL2"));
            EXPECT_EQ(g_printTool.g_printToolCellCount, 1);
            for (const char* spelling : {s.taken, s.comes})
                for (const char* ext : {".PLD", ".PL2"}) fs::remove(dir_ / (spelling + std::string(ext)));
        }
}

TEST_F(PldFileTest, TimetableNamesLoseOnlyTheirExtensionAndTrailingBlanks) {
    EXPECT_EQ(ExtractTimetableName("JIKAN.KLM\r\n"), "JIKAN");
    EXPECT_EQ(ExtractTimetableName("2 gakki.klm   "), "2 gakki");
    EXPECT_EQ(ExtractTimetableName("v1.2 draft"), "v1.2 draft");
    EXPECT_EQ(ExtractTimetableName("   "), "");
}

// A sheet closed without an edit writes no work set; closed again after its edits were written,
// it writes nothing either, and the backups keep the state before the edits.
TEST_F(PldFileTest, ClosingWithoutANewEditWritesNothing) {
    const auto before = FolderContents(dir_.path());
    ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
    EXPECT_EQ(FolderContents(dir_.path()), before) << "no edit";
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "WORK");
    ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
    WriteBytes(dir_ / "TEMP9999.BP2", "the state before the edits");
    const auto written = FolderContents(dir_.path());
    for (int close = 0; close < 2; ++close) {
        ASSERT_EQ(LoadPrintToolKind(516), kPldLoaded);
        ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
        EXPECT_EQ(FolderContents(dir_.path()), written) << close;
    }
    // The layout-set save needs the work set's main file whatever the kind holds.
    fs::remove(dir_ / "TEMP9999.PLD");
    g_printTool.g_printToolUnsaved[2] = 0;
    ASSERT_EQ(SavePrintToolWorkBeforeSetSave(2), kPldWritten);
    EXPECT_TRUE(FileExists(dir_ / "TEMP9999.PLD"));
}

TEST_F(PldFileTest, TheWorkSetCarriesAnUnsavedKindToTheNextOpening) {
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "WORK");
    ASSERT_EQ(g_printTool.g_printToolUnsaved[2], 1);
    ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
    EXPECT_TRUE(FileExists(dir_ / "TEMP9999.PLD"));
    EXPECT_TRUE(FileExists(dir_ / "TEMP9999.PL2"));
    ClearPrintToolEdits(516);
    EmptyPrintToolCells();
    ASSERT_EQ(LoadPrintToolKind(516), kPldLoaded);
    EXPECT_EQ(SlotCell(1, 1, 3), 1);
    g_printTool.g_printToolUnsaved[2] = 0;
    EXPECT_EQ(LoadPrintToolKind(516), kPldMissing) << "no named set yet";
    EXPECT_EQ(SlotCell(1, 1, 3), 0);
}

// Each period keeps its own work set: the work of a period is written in its own folder, never over
// the whole year's, and a switch brings back the unsaved kinds of the period it comes to.
TEST_F(PldFileTest, EachPeriodKeepsItsOwnWorkSetAcrossASwitch) {
    const fs::path period = dir_ / "09011225";
    for (const fs::path& folder : {dir_.path(), period}) {
        fs::create_directories(folder);
        ScopedPeriodFolders to(folder, false);
        for (int number = 2; number <= 15; ++number) ASSERT_EQ(SaveDataFile(number), 0) << number;
    }
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5),
                              MakePeriodNode(1, "0901", "1225", TT_MODE_WEEKLY, 0, 5)};
    g_periods.g_curPeriod = 0;
    Edit(21, 1, 1, 1, 3, EDIT_SCOPE_CELL, "YEAR");
    ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
    const std::string yearWork = ReadBytes(dir_ / "TEMP9999.PL2");

    ASSERT_EQ(SwitchPeriodKeepingAllWork(1, nullptr), 1);
    EXPECT_EQ(WorkLayoutSetFolder(), period);
    EXPECT_EQ(g_printTool.g_printToolUnsaved[2], 0) << "the period has no unsaved work of its own";
    EXPECT_EQ(LoadPrintToolKind(516), kPldMissing);
    Edit(21, 1, 1, 2, 3, EDIT_SCOPE_CELL, "TERM");
    ASSERT_EQ(SavePrintToolWork(2), kPldWritten);
    EXPECT_TRUE(FileExists(period / "TEMP9999.PL2"));
    EXPECT_EQ(ReadBytes(dir_ / "TEMP9999.PL2"), yearWork) << "the whole year's work set is as it was";
    EXPECT_FALSE(FileExists(dir_ / "TEMP9999.BP2"));

    for (const auto& [n, kept, other] : {std::tuple{0, 1, 2}, {1, 2, 1}, {0, 1, 2}}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(SwitchPeriodKeepingAllWork(n, nullptr), 1);
        EXPECT_EQ(g_printTool.g_printToolUnsaved[2], 1);
        ASSERT_EQ(LoadPrintToolKind(516), kPldLoaded);
        EXPECT_NE(SlotCell(1, kept, 3), 0) << "the period's own edit";
        EXPECT_EQ(SlotCell(1, other, 3), 0) << "not the other period's";
    }
}

}  // namespace
