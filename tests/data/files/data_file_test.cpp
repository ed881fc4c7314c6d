#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/replace_file.h"
#include "data/state.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
// Loads a file with a parser that records the lines handed to it (trailing blanks cut).
struct Recorded {
    int result = 0;
    int formatType = -2;
    std::vector<std::string> lines;
};
Recorded LoadRecorded(const fs::path& folder, const std::string& base, int stopAfter = -1) {
    Recorded r;
    r.result = LoadDataFileWith(folder, base, "テスト", [&](const char* line, int, int) {
        if (stopAfter >= 0 && int(r.lines.size()) == stopAfter) return LineOutcome::Stop;
        std::string s(line, kDataLineWidth);
        s.erase(s.find_last_not_of(' ') + 1);
        r.lines.push_back(s);
        return LineOutcome::Taken;
    }, &r.formatType);
    return r;
}

int SaveLines(const fs::path& folder, const std::string& base, const std::vector<std::string>& lines, int& flag) {
    return SaveDataFileWith(folder, base, flag, [&](TextFileWriter& out) {
        for (const auto& l : lines)
            if (!out.WriteLine(l)) return false;
        return true;
    });
}
}  // namespace

TEST(DataFileHeaderTest, TypeCharactersReadAndWritten) {
    struct Case {
        char ch;
        int read;
    } cases[] = {{'1', 1}, {'5', 5}, {'8', 8}, {'C', 12}, {'E', 14}, {'F', 15}, {'G', 16}, {'H', 17}, {'X', -1}, {'4', -1}};
    for (const auto& c : cases) EXPECT_EQ(ReadDataFileHeader(Header(c.ch).c_str()), c.read) << c.ch;
    EXPECT_EQ(ReadDataFileHeader("T000000001,something else entirely"), 0);

    struct Written {
        int setting;
        char ch;
    } written[] = {{4, '1'}, {5, '5'}, {8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}, {17, 'G'}, {0, 'G'}};
    for (const auto& w : written) {
        g_settings.g_fileFormatType = w.setting;
        char buffer[40];
        WriteDataFileHeader(buffer);
        EXPECT_EQ(std::string(buffer), Header(w.ch) + "\n") << w.setting;
        // What is written can always be read back.
        EXPECT_GT(ReadDataFileHeader(buffer), 0);
    }
}

TEST(DataFileHeaderTest, CodeWidening) {
    struct Case {
        const char* narrow;
        const char* wide;
    } cases[] = {{"T0012", "T001200000"}, {"G9999", "G999999999"}, {"C0001", "C000100000"},
                 {"     ", "          "}};  // a field never set stays blank
    for (const auto& c : cases) {
        char wide[10];
        WidenCode(c.narrow, wide);
        EXPECT_EQ(std::string(wide, 10), c.wide);
        char narrow[5];
        NarrowCode(c.wide, narrow);
        EXPECT_EQ(std::string(narrow, 5), c.narrow);
    }
    EXPECT_EQ(CodeWidthOfType(1), 5);
    EXPECT_EQ(CodeWidthOfType(4), 5);
    EXPECT_EQ(CodeWidthOfType(16), 10);
}

TEST(DataFilePathTest, BuildersNameTheThreeFiles) {
    BuildDataFilePaths("/data/school", "KLMTEAB0");
    EXPECT_EQ(g_fileBuffers.g_dataFilePath, fs::path("/data/school/KLMTEAB0.DAT"));
    EXPECT_EQ(g_fileBuffers.g_backupFilePath, fs::path("/data/school/KLMTEAB0.BAK"));
    EXPECT_EQ(g_fileBuffers.g_tempFilePath, fs::path("/data/school/KLMTEAB0.$$$"));
    BuildDataFilePaths("/data/school/", "KLMTEAB0");
    EXPECT_EQ(g_fileBuffers.g_dataFilePath, fs::path("/data/school/KLMTEAB0.DAT"));
    BuildDataFilePaths("", "KLMTEAB0");
    EXPECT_EQ(g_fileBuffers.g_dataFilePath, fs::path("KLMTEAB0.DAT"));

    struct Case {
        int which, kind;
        const char* ext;
        const char* backup;  // each kind its own
    } cases[] = {{0, 0, ".KLM", ".BAK"}, {0, 1, ".KL2", ".BK2"}, {0, 7, "", ".BAK"},     {1, 0, ".PLD", ".BPD"},
                 {1, 1, ".PL1", ".BP1"}, {1, 9, ".PL9", ".BP9"}, {1, 99, ".PLC", ".BPC"}, {2, 0, ".SKN", ".BKN"},
                 {2, 1, ".SKD", ".BKD"}};
    for (const auto& c : cases) {
        if (c.which == 0) BuildTimetableFilePaths("/t", "WEEK", c.kind);
        if (c.which == 1) BuildPldFilePaths("/t", "WEEK", c.kind);
        if (c.which == 2) BuildExamFilePaths("/t", "WEEK", c.kind);
        EXPECT_EQ(g_fileBuffers.g_dataFilePath, fs::path(std::string("/t/WEEK") + c.ext)) << c.which << "/" << c.kind;
        EXPECT_EQ(g_fileBuffers.g_backupFilePath, fs::path(std::string("/t/WEEK") + c.backup)) << c.which << "/" << c.kind;
    }
}

TEST(DataFilePathTest, ExistingFilesAreFoundWhateverTheirCase) {
    TempDir dir;
    WriteBytes(dir / "klmbas00.dat", "x");
    WriteBytes(dir / "KlmBas00.bak", "y");
    BuildDataFilePaths(dir.path(), "KLMBAS00");
    EXPECT_EQ(g_fileBuffers.g_dataFilePath, dir / "klmbas00.dat");
    EXPECT_EQ(g_fileBuffers.g_backupFilePath, dir / "KlmBas00.bak");
    EXPECT_EQ(g_fileBuffers.g_tempFilePath, dir / "KLMBAS00.$$$");
}

TEST(ReplaceDataFileTest, CommitsAndKeepsThePreviousVersionAsBak) {
    TempDir dir;
    WriteBytes(dir / "A.DAT", "old");
    WriteBytes(dir / "A.BAK", "older");
    WriteBytes(dir / "A.$$$", "new");
    EXPECT_EQ(ReplaceDataFile(dir / "A.DAT", dir / "A.BAK", dir / "A.$$$"), 0);
    EXPECT_EQ(ReadBytes(dir / "A.DAT"), "new");
    EXPECT_EQ(ReadBytes(dir / "A.BAK"), "old");
    EXPECT_FALSE(fs::exists(dir / "A.$$$"));
    EXPECT_FALSE(fs::exists(dir / "A.BAK~"));
}

TEST(ReplaceDataFileTest, WithoutTempFileBringsBackTheBak) {
    TempDir dir;
    WriteBytes(dir / "A.BAK", "last good");
    EXPECT_EQ(ReplaceDataFile(dir / "A.DAT", dir / "A.BAK", dir / "A.$$$"), 1);
    EXPECT_EQ(ReadBytes(dir / "A.DAT"), "last good");
}

TEST(ReplaceDataFileTest, EachFailedRenameLeavesDatAndBakAsBefore) {
    for (int failing = 0; failing < 2; ++failing) {
        TempDir dir;
        WriteBytes(dir / "A.DAT", "old");
        WriteBytes(dir / "A.BAK", "older");
        WriteBytes(dir / "A.$$$", "new");
        TestFileFaults().failRename = failing;
        EXPECT_EQ(ReplaceDataFile(dir / "A.DAT", dir / "A.BAK", dir / "A.$$$"), 2) << failing;
        TestFileFaults().Reset();
        EXPECT_EQ(ReadBytes(dir / "A.DAT"), "old") << failing;
        EXPECT_EQ(ReadBytes(dir / "A.BAK"), "older") << failing;
    }
}

// A save of the bytes the file holds already writes nothing: the backup keeps the state before
// (a save of an unchanged table would otherwise turn its .BAK into a copy of the file), with either
// last step of the safe writer, whichever step of it fails.
TEST(ReplaceDataFileTest, TheBytesTheFileHoldsAlreadyAreNotWrittenAndTheBackupStays) {
    const std::vector<std::pair<std::string, std::string>> want = {{"A.BAK", "older"}, {"A.DAT", "same"}};
    for (int failing = -1; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        TempDir dir;
        WriteBytes(dir / "A.DAT", "same");
        WriteBytes(dir / "A.BAK", "older");
        TextFileWriter out;
        ASSERT_TRUE(out.Open(dir / "A.$$$"));
        ASSERT_TRUE(out.WriteRaw("same"));
        TestFileFaults().failStep = failing;
        const int result = CommitTempFile(out, dir / "A.DAT", dir / "A.BAK", dir / "A.$$$");
        TestFileFaults().Reset();
        // Failing, the step is the close (nothing committed) or the removal (the same bytes put in
        // place instead, the backup untouched).
        EXPECT_EQ(result, failing == 0 ? 2 : 0);
        EXPECT_EQ(FolderContents(dir.path()), want);
    }
    // Without a backup, and for the writer of files kept without one.
    TempDir dir;
    WriteBytes(dir / "B.TXT", "same");
    ASSERT_TRUE(WriteWholeFile(dir / "B.TXT", dir / "B.$$$", "same"));
    EXPECT_EQ(FolderContents(dir.path()), (std::vector<std::pair<std::string, std::string>>{{"B.TXT", "same"}}));
    // A link in the file's place is no file holding the bytes: it is replaced as before.
    fs::create_symlink(dir / "B.TXT", dir / "C.TXT");
    ASSERT_TRUE(WriteWholeFile(dir / "C.TXT", dir / "C.$$$", "same"));
    EXPECT_FALSE(fs::is_symlink(dir / "C.TXT"));
}

TEST(SaveDataFileTest, WritesHeaderAndCrLfLinesThroughTheTempFile) {
    TempDir dir;
    g_settings.g_fileFormatType = 16;
    int flag = 1;
    EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000001", "G000000002"}, flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.DAT"), CrLf({Header('G'), "G000000001", "G000000002"}));
    EXPECT_FALSE(fs::exists(dir / "KLMGRAB0.$$$"));
    flag = 1;
    EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000003"}, flag), 0);
    EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.BAK"), CrLf({Header('G'), "G000000001", "G000000002"}));
}

TEST(SaveDataFileTest, SaveKeepsDatBakAndFlagWhenAnyStepFails) {
    enum Step { Create, Write, Close, RenameToBak, RenameToDat };
    struct Case {
        Step step;
        int expected;
    } cases[] = {{Create, 1}, {Write, 2}, {Close, 2}, {RenameToBak, 2}, {RenameToDat, 2}};
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / "KLMGRAB0.DAT", "current");
        WriteBytes(dir / "KLMGRAB0.BAK", "previous");
        auto& faults = TestFileFaults();
        switch (c.step) {
        case Create: faults.failCreate = 0; break;
        case Write: faults.failWriteLine = 1; break;
        case Close: faults.failClose = 0; break;
        case RenameToBak: faults.failRename = 0; break;
        case RenameToDat: faults.failRename = 1; break;
        }
        int flag = 1;
        EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000001", "G000000002"}, flag), c.expected) << c.step;
        faults.Reset();
        EXPECT_EQ(flag, 1) << c.step;
        EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.DAT"), "current") << c.step;
        EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.BAK"), "previous") << c.step;
        EXPECT_FALSE(fs::exists(dir / "KLMGRAB0.$$$")) << c.step;
    }
}

TEST(SaveDataFileTest, RefusedWritingTouchesNothing) {
    TempDir dir;
    WriteBytes(dir / "KLMGRAB0.DAT", "current");
    g_settings.g_updateSetting = kUpdateOff;
    int flag = 1;
    EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000001"}, flag), 1);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(FolderContents(dir.path()).size(), 1u);
    EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.DAT"), "current");
}

TEST(LoadDataFileTest, LinesAfterTheHeaderReachTheParser) {
    TempDir dir;
    WriteBytes(dir / "KLMGRAB0.DAT", CrLf({Header('G'), "G000000001", "G000000002"}));
    Recorded r = LoadRecorded(dir.path(), "KLMGRAB0");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.formatType, 16);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"G000000001", "G000000002"}));
}

TEST(LoadDataFileTest, HeaderAndBadInput) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::vector<std::string> lines;
    } cases[] = {
        {"unknown type", CrLf({Header('X'), "G000000001"}), 2, {}},
        // Without its header a file is not a data file: its first record is not taken for one.
        {"no header", CrLf({"G000000001", "G000000002"}), 2, {}},
        {"header cut", "* KELMOR/2-DATA", 2, {}},
        {"empty", "", 1, {}},
        // Every line is written with its line end: a last line without one was cut.
        {"last line without line feed", Header('G') + "\r\nG000000001\r\nG0000", 3, {"G000000001", "G0000"}},
        {"lone line feeds", Header('G') + "\nG000000001\nG000000002\n", 0, {"G000000001", "G000000002"}},
        // Read whole, but not as this system writes: a save would change every line end.
        {"lone carriage returns", Header('G') + "\rG000000001\rG000000002\r", 3, {"G000000001", "G000000002"}},
        {"blank lines", CrLf({Header('G'), "", "G000000001", "   ", "G000000002"}), 0, {"G000000001", "G000000002"}},
        {"control bytes", Header('G') + "\r\nG00\t0000001\r\nG000000002\r\n", 3, {"G000000002"}},
        {"NUL byte", Header('G') + "\r\nG00" + std::string(1, '\0') + "0000001\r\n", 2, {}},
        {"not Shift-JIS", CrLf({Header('G'), "G000000001", "\x81\x20\xFF"}), 3, {"G000000001"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / "KLMGRAB0.DAT", c.bytes);
        Recorded r = LoadRecorded(dir.path(), "KLMGRAB0");
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.lines, c.lines) << c.name;
        EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.DAT"), c.bytes) << c.name;
    }
}

TEST(LoadDataFileTest, LineLongerThanTheWindowIsDamaged) {
    TempDir dir;
    std::string longLine = "G" + std::string(400, '7');
    WriteBytes(dir / "KLMGRAB0.DAT", CrLf({Header('G'), longLine, "G000000002"}));
    Recorded r = LoadRecorded(dir.path(), "KLMGRAB0");
    EXPECT_EQ(r.result, kLoadReadPartly);
    EXPECT_EQ(r.lines, std::vector<std::string>{"G000000002"});
    EXPECT_EQ(LastLoadTally().damagedLines, 1);
    EXPECT_EQ(LastLoadTally().firstDamagedLine, 2);
}

TEST(LoadDataFileTest, ShortLinesArePaddedWithBlanksNotTheNextLine) {
    std::string text = "ab\r\ncdef\r\n";
    char line[16];
    int pos = 0;
    ASSERT_NE(NextBufferLine(line, 16, text.data(), pos, int(text.size())), nullptr);
    EXPECT_EQ(std::string(line, 16), "ab" + std::string(14, ' '));
    ASSERT_NE(NextBufferLine(line, 16, text.data(), pos, int(text.size())), nullptr);
    EXPECT_EQ(std::string(line, 16), "cdef" + std::string(12, ' '));
    ASSERT_NE(NextBufferLine(line, 16, text.data(), pos, int(text.size())), nullptr);
    EXPECT_EQ(NextBufferLine(line, 16, text.data(), pos, int(text.size())), nullptr);
}

TEST(LoadDataFileTest, StopAtCapacityKeepsWhatWasRead) {
    TempDir dir;
    WriteBytes(dir / "KLMGRAB0.DAT", CrLf({Header('G'), "G000000001", "G000000002", "G000000003"}));
    Recorded r = LoadRecorded(dir.path(), "KLMGRAB0", 2);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.lines.size(), 2u);
}

TEST(LoadDataFileTest, MissingDatIsRestoredFromBak) {
    TempDir dir;
    EXPECT_EQ(LoadRecorded(dir.path(), "KLMGRAB0").result, 1);
    WriteBytes(dir / "KLMGRAB0.BAK", CrLf({Header('G'), "G000000001"}));
    Recorded r = LoadRecorded(dir.path(), "KLMGRAB0");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.lines.front(), "G000000001");
    EXPECT_TRUE(fs::exists(dir / "KLMGRAB0.DAT"));
}

TEST(ReadPaddedLineTest, PadsAndDiscardsTheTailOfLongLines) {
    TempDir dir;
    WriteBytes(dir / "f.txt", "abc\r\n0123456789ABCDEF\r\nxy");
    std::FILE* f = std::fopen((dir / "f.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[10];
    ASSERT_NE(ReadPaddedLine(line, 10, f), nullptr);
    EXPECT_EQ(std::string(line, 10), "abc       ");
    ASSERT_NE(ReadPaddedLine(line, 10, f), nullptr);
    EXPECT_EQ(std::string(line, 10), "01234567  ");
    ASSERT_NE(ReadPaddedLine(line, 10, f), nullptr);
    EXPECT_EQ(std::string(line, 10), "xy        ");
    EXPECT_EQ(ReadPaddedLine(line, 10, f), nullptr);
    std::fclose(f);
}

TEST(FileLineReaderTest, DropsOnlyACarriageReturnBeforeTheLineFeed) {
    TempDir dir;
    WriteBytes(dir / "f.txt", "ab\r\ncd\nef");
    CFileLineReader reader;
    EXPECT_EQ(reader.Load(dir / "missing.txt"), 1);
    ASSERT_EQ(reader.Load(dir / "f.txt"), 0);
    std::string line;
    std::vector<std::string> lines;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef"}));
}
