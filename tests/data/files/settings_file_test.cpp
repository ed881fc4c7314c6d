// The settings file klmdefs8.env and the profile file Kelmor.ini: reading every key, rewriting only
// the keys the screens change, refusing to write at -99, and leaving the files as they were when a
// write fails; a byte-order mark an editor saved before the first line hides no key.
#include "data/files/installation_files.h"
#include "data/files/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

#include "data/files/file_util.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

// Runs the readers and writers of the settings file and of Kelmor.ini against real files in a
// temporary folder, and compares both the global g_settings and the exact bytes left behind. A
// typical test writes the bytes, reads them into g_settings, changes fields, writes them out and
// looks at the file again. g_settings is shared by reader, writer and test, so tests that run
// several cases reset it or preset it between them; otherwise a key that was not taken would show
// the value of the case before. Write failures come from TestFileFaults, which is shared too.
class SettingsFileTest : public ::testing::Test {
protected:
    // Faults are cleared on both sides of a test: an ASSERT that ends a test early skips that
    // test's own Reset, but TearDown still runs, so an armed fault cannot fail the next test's
    // writes.
    void SetUp() override { TestFileFaults().Reset(); }
    void TearDown() override { TestFileFaults().Reset(); }

    // The extension is in capitals while the writer is given only "klmdefs8" and the folder, so
    // the tests that rewrite this file also depend on the lookup that ignores case.
    fs::path Env() const { return dir / "klmdefs8.ENV"; }
    // Passes on the reader's result: 1 when a file was read, 0 when there is none. Keys with
    // unusable values still give 1.
    int ReadText(const std::string& bytes) {
        WriteBytes(Env(), bytes);
        return ReadSettingsFile(Env());
    }

    TempDir dir;
};

// --- reading --------------------------------------------------------------------------------------

TEST_F(SettingsFileTest, ReadsEveryIntegerKeyWhateverTheCaseOfTheKey) {
    struct Case {
        const char* line;
        // A pointer to member, so that one loop can check a different field of g_settings for each
        // line.
        int SettingsState::*global;
        int expected;
    };
    // Numbers are read leniently: blanks before the number are skipped and reading stops at the
    // first byte that is not a digit, so "  -3x" gives -3. Text without a number gives 0 and not
    // the default of 8, and a number too large for an int stops at 2147483647.
    const Case cases[] = {
        {"[FONTSIZE]=12", &SettingsState::g_dispFontSize, 12},
        {"[fontsize]=  -3x", &SettingsState::g_dispFontSize, -3},
        {"[PFONT]=1", &SettingsState::g_printFont, 1},
        {"[PSize]=6", &SettingsState::g_printSizeIndex, 6},
        {"[pcolor]=1", &SettingsState::g_printColor, 1},
        {"[SLEN]=20", &SettingsState::g_subjectNameLen, 20},
        {"[Sex]=1", &SettingsState::g_defaultSex, 1},
        {"[dispfontmode]=2", &SettingsState::g_dispFontMode, 2},
        {"[FONTSIZECHG]=14", &SettingsState::g_changedFontSize, 14},
        {"[SEQENTIAL]=5", &SettingsState::g_wizardResumeStep, 5},
        {"[wizard]=0", &SettingsState::g_wizardAtStart, 0},
        {"[SLEN]=abc", &SettingsState::g_subjectNameLen, 0},
        {"[SLEN]=99999999999", &SettingsState::g_subjectNameLen, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Three of the cases set g_subjectNameLen, so each one has to start from the defaults for
        // its result to be its own.
        ResetAllState();
        // The line before the key starts with a semicolon and sets nothing; the key is found on
        // the second line.
        ASSERT_EQ(ReadText(CrLf({"; settings", c.line})), 1);
        EXPECT_EQ(g_settings.*c.global, c.expected);
    }
}

TEST_F(SettingsFileTest, ReadsTextKeysAndLeavesAbsentKeysAtTheirDefaults) {
    // The two blanks after DATA are there to be trimmed. They are not part of the folder name
    // expected below.
    ASSERT_EQ(ReadText(CrLf({"[path]=C:\\KELMOR\\DATA  ", "[FontName]=" + Sjis("ＭＳ ゴシック"),
                             "[FONTNAMECHG]=Arial"})),
              1);
    // The one [PATH] key fills all three folder fields.
    for (const fs::path* p : {&g_settings.g_dataFolder, &g_settings.g_fileFolder, &g_settings.g_timetableFolder})
        EXPECT_EQ(p->string(), "C:\\KELMOR\\DATA");
    EXPECT_EQ(FontNameText(g_settings.g_dispFontName), Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(FontNameText(g_settings.g_changedFontName), "Arial");
    // The field stays NUL-padded behind the name.
    EXPECT_EQ(g_settings.g_changedFontName[5], '\0');
    // "Arial" takes bytes 0 to 4 of the 30-byte field, so index 5 is the first byte of padding and
    // index 29 the last.
    EXPECT_EQ(g_settings.g_changedFontName[29], '\0');

    // None of the keys behind these fields is in the file just read, so the values expected from
    // here on are the defaults.
    EXPECT_EQ(g_settings.g_updateSetting, 1);
    EXPECT_EQ(g_settings.g_fileFormatType, 0);
    EXPECT_EQ(g_settings.g_printSizeIndex, 3);
    EXPECT_EQ(g_settings.g_subjectNameLen, 8);
    EXPECT_EQ(g_settings.g_wizardResumeStep, -1);
    EXPECT_EQ(g_settings.g_wizardAtStart, 1);
}

TEST_F(SettingsFileTest, MissingFileReadsAsZeroAndChangesNothing) {
    // 12 differs from the default of 8, so a reader that put the defaults back before it found the
    // file missing would be noticed.
    g_settings.g_subjectNameLen = 12;
    EXPECT_EQ(ReadSettingsFile(dir / "klmdefs8.env"), 0);
    EXPECT_EQ(g_settings.g_subjectNameLen, 12);
}

TEST_F(SettingsFileTest, FileIsFoundWhateverTheCaseOfItsName) {
    // The name on disk is all capitals and the name asked for is all small letters, which on a
    // case-sensitive file system are two different files unless the reader searches the folder.
    WriteBytes(dir / "KLMDEFS8.ENV", CrLf({"[SLEN]=11"}));
    EXPECT_EQ(ReadSettingsFile(dir / "klmdefs8.env"), 1);
    EXPECT_EQ(g_settings.g_subjectNameLen, 11);
}

TEST_F(SettingsFileTest, UpdateSwitchReadsTrueFalseOrRefusal) {
    // Only the start of the value counts, in either case, so "TrueX" is still true. A blank in
    // front is not skipped, and whatever is neither word, even an empty value, gives -99, the
    // value that turns writing off.
    const std::pair<const char*, int> cases[] = {
        {"TRUE", 1}, {"true", 1}, {"TrueX", 1}, {"FALSE", 0}, {"false", 0},
        {"yes", -99}, {"", -99}, {" TRUE", -99}, {"1", -99},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        ResetAllState();
        // A refused value does not make the read fail: the result is 1 for every case, and only
        // g_updateSetting tells them apart.
        ASSERT_EQ(ReadText(CrLf({std::string("[update]=") + value})), 1);
        EXPECT_EQ(g_settings.g_updateSetting, expected);
    }
}

TEST_F(SettingsFileTest, ModeTakesTheFormatTypeFromItsThirdCharacter) {
    // The third character counts on past 9 in capital letters: C is 12, E is 14 and G is 16. The
    // small g is not accepted, and neither is a digit outside the known types, such as the 1 of
    // "V21".
    const std::pair<const char*, int> cases[] = {
        {"V24", 4}, {"V25", 5}, {"V28", 8}, {"V2C", 12}, {"V2E", 14}, {"V2F", 15}, {"V2G", 16},
        // Anything else leaves the type as it was (17 is never chosen here).
        {"V2H", 99}, {"V2g", 99}, {"V2", 99}, {"", 99}, {"V21", 99},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        ResetAllState();
        // 99 is a value that no mode produces, so a type left alone can be told from one set back
        // to its default of 0.
        g_settings.g_fileFormatType = 99;
        ASSERT_EQ(ReadText(CrLf({std::string("[MODE]=") + value})), 1);
        EXPECT_EQ(g_settings.g_fileFormatType, expected);
    }
}

TEST_F(SettingsFileTest, LastLineWithoutLineFeedKeepsItsLastByte) {
    // If the last byte were dropped as though it were a line feed, the 12 would be read as 1. The
    // two reads below would likewise lose the last letter of DATA and of Arial.
    ReadText("[PFONT]=1\r\n[SLEN]=12");
    EXPECT_EQ(g_settings.g_subjectNameLen, 12);
    ResetAllState();
    // The first line ends in a bare line feed, which ends a line just as CR LF does.
    ReadText("[SLEN]=9\n[PATH]=D:\\DATA");
    EXPECT_EQ(g_settings.g_subjectNameLen, 9);
    EXPECT_EQ(g_settings.g_dataFolder.string(), "D:\\DATA");
    ResetAllState();
    ReadText("[FONTNAMECHG]=Arial");
    EXPECT_EQ(FontNameText(g_settings.g_changedFontName), "Arial");
}

TEST_F(SettingsFileTest, LongLineIsReadWholeNotSplitIntoTwoLines) {
    // A reader that cut lines at 255 bytes would take the tail of the first line as a key.
    const std::string longPath = "C:\\" + std::string(300, 'd');
    // The first line has 255 filler bytes and then "[SLEN]=15". Cut at 255, its tail would look
    // like a line of its own and set 15; read whole, it is no key and the default of 8 stays. The
    // path of 303 bytes must arrive uncut.
    ReadText(CrLf({std::string(255, 'x') + "[SLEN]=15", "[PATH]=" + longPath}));
    EXPECT_EQ(g_settings.g_subjectNameLen, 8);
    EXPECT_EQ(g_settings.g_dataFolder.string(), longPath);
}

TEST_F(SettingsFileTest, OverLongFontNameIsCutShiftJisSafeWithoutOverrun) {
    // 29 bytes and then a double-byte character on bytes 30 and 31.
    const std::string straddling = std::string(29, 'A') + Sjis("ゴシック");
    // Exactly 30 bytes: fills the field.
    const std::string exact = std::string(28, 'B') + Sjis("ゴ");
    // The second name is 30 bytes, 28 letters and one double-byte character, with 200 more behind
    // it. The cut falls just after the whole character, so that character is kept.
    ReadText(CrLf({"[FONTNAME]=" + straddling, "[FONTNAMECHG]=" + exact + std::string(200, 'Z')}));

    // Only the first half of the double-byte character would fit on byte 30, so the character is
    // dropped whole and a blank takes its place. FontNameText then leaves the blank off and
    // returns the 29 letters.
    EXPECT_EQ(std::string(g_settings.g_dispFontName, 30), std::string(29, 'A') + " ");
    EXPECT_EQ(FontNameText(g_settings.g_dispFontName), std::string(29, 'A'));
    EXPECT_EQ(std::string(g_settings.g_changedFontName, 30), exact);
    EXPECT_EQ(FontNameText(g_settings.g_changedFontName), exact);
    // The globals behind the fields are untouched.
    EXPECT_EQ(g_settings.g_dispFontSize, 0);
    // Both names were longer than their fields, so a copy without a limit could have run into the
    // sizes, which still have to be 0.
    EXPECT_EQ(g_settings.g_changedFontSize, 0);
}

TEST_F(SettingsFileTest, FontNameEndingInALineEndNulOrHalfCharacterReadsBackAsWritten) {
    // A carriage return where the 30-byte cut would have left it at the name's end, and a NUL or a
    // blank that would have been the second byte of the name's last character.
    const std::string name = std::string(29, 'A');
    // 0xF2 and 0xE0 are first bytes of double-byte characters and cannot end a name alone. 0xDF is
    // a complete single-byte character in Shift-JIS, so it stays when the 0xE0 behind it goes.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {"[FONTNAMECHG]=" + name + "\r\x03[FONTSIZECHG]=-2", name},
        {"[FONTNAMECHG]=AB\xF2" + std::string(2, '\0') + "\x07", "AB"},
        // The blank after 0xE0 stands as its second byte: taking it off leaves half a character.
        {"[FONTNAMECHG]=A\xDF\xE0    ", "A\xDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ResetAllState();
        // "[FONTNAMECHG]=" is 14 bytes long, so substr(14) is the bare value, and the same bytes
        // go into both font fields.
        ASSERT_EQ(ReadText(CrLf({"[FONTNAME]=" + c.line.substr(14), c.line})), 1);
        EXPECT_EQ(FontNameText(g_settings.g_dispFontName), c.expected);
        EXPECT_EQ(FontNameText(g_settings.g_changedFontName), c.expected);

        // The first write puts the shortened name into the file. Reading that file and writing it
        // again must leave the same bytes; otherwise the name would go on changing with each save.
        ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
        const std::string rewritten = ReadBytes(Env());
        ResetAllState();
        ASSERT_EQ(ReadSettingsFile(Env()), 1);
        EXPECT_EQ(FontNameText(g_settings.g_changedFontName), c.expected);
        ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
        EXPECT_EQ(ReadBytes(Env()), rewritten);
    }
}

// --- rewriting ----------------------------------------------------------------------------------

TEST_F(SettingsFileTest, RewriteReplacesOnlyTheWrittenKeysAndKeepsEveryOtherLine) {
    const std::string longLine = "; " + std::string(300, '-');
    // The lines mix CR LF and bare LF, the last one has no line end at all, and some keys are in
    // small letters. A carriage return alone, as in "odd\rline", does not end a line.
    WriteBytes(Env(), std::string("[PATH]=C:\\OLD\r\n") +
                          "; " + Sjis("設定ファイル") + "\r\n" +
                          "[FONTNAME]=" + Sjis("ＭＳ 明朝") + "\r\n" +
                          "[FONTSIZE]=10\n" +
                          "[update]=TRUE\r\n" +
                          "[MODE]=V2F\r\n" +
                          "\r\n" +
                          "[pfont]=0\r\n" +
                          "odd\rline\r\n" +
                          longLine + "\n" +
                          "[PSIZE]=3\r\n" +
                          "[PCOLOR]=0\r\n" +
                          "[SLEN]=8\r\n" +
                          "[SEX]=0\r\n" +
                          "[DISPFONTMODE]=0\r\n" +
                          "[FONTNAMECHG]=Old\r\n" +
                          "[FONTSIZECHG]=9\r\n" +
                          "[SEQENTIAL]=-1\r\n" +
                          "[WIZARD]=1\r\n" +
                          "[UNKNOWN]=keep");
    auto& s = g_settings;
    s.g_dataFolder = "E:\\NEW";
    // This field, the display font's name and size, the update switch and the format type are read
    // from the file but never written to it. Each is given a value that differs from its line, so
    // writing one by mistake would show.
    s.g_fileFolder = "E:\\ignored";
    SetFontName(s.g_dispFontName, "Ignored");
    s.g_dispFontSize = 77;
    // An update switch of 0 does not stop the writer; only -99 does.
    s.g_updateSetting = 0;
    s.g_fileFormatType = 8;
    s.g_printFont = 1;
    s.g_printSizeIndex = 6;
    s.g_printColor = 1;
    s.g_subjectNameLen = 20;
    s.g_defaultSex = 1;
    s.g_dispFontMode = 2;
    SetFontName(s.g_changedFontName, Sjis("ＭＳ ゴシック"));
    s.g_changedFontSize = 16;
    s.g_wizardResumeStep = 4;
    s.g_wizardAtStart = 0;

    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    // Every line comes out with CR LF, the last one included. Rewritten keys appear in capitals,
    // so "[pfont]" becomes "[PFONT]", while lines that are not rewritten, such as "[update]=TRUE",
    // keep their own spelling.
    const std::string expected = std::string("[PATH]=E:\\NEW\r\n") +
                                 "; " + Sjis("設定ファイル") + "\r\n" +
                                 "[FONTNAME]=" + Sjis("ＭＳ 明朝") + "\r\n" +
                                 "[FONTSIZE]=10\r\n" +
                                 "[update]=TRUE\r\n" +
                                 "[MODE]=V2F\r\n" +
                                 "\r\n" +
                                 "[PFONT]=1\r\n" +
                                 "odd\rline\r\n" +
                                 longLine + "\r\n" +
                                 "[PSIZE]=6\r\n" +
                                 "[PCOLOR]=1\r\n" +
                                 "[SLEN]=20\r\n" +
                                 "[SEX]=1\r\n" +
                                 "[DISPFONTMODE]=2\r\n" +
                                 "[FONTNAMECHG]=" + Sjis("ＭＳ ゴシック") + "\r\n" +
                                 "[FONTSIZECHG]=16\r\n" +
                                 "[SEQENTIAL]=4\r\n" +
                                 "[WIZARD]=0\r\n" +
                                 "[UNKNOWN]=keep\r\n";
    EXPECT_EQ(ReadBytes(Env()), expected);
    // The backup of the commit is deleted and no temporary file is left.
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
}

TEST_F(SettingsFileTest, MissingWizardKeyKeepsItsDefaultAndIsNotAdded) {
    ReadText(CrLf({"[PATH]=C:\\DATA", "[SLEN]=10"}));
    EXPECT_EQ(g_settings.g_wizardAtStart, 1);
    // The value now differs from the default, so there is something to save, yet the file has no
    // [WIZARD] line to take it. The writer replaces lines and adds none, so this change is not
    // stored.
    g_settings.g_wizardAtStart = 0;
    g_settings.g_subjectNameLen = 12;
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    EXPECT_EQ(ReadBytes(Env()), CrLf({"[PATH]=C:\\DATA", "[SLEN]=12"}));
}

// A file that holds the values already is not written again (a dialog confirmed unchanged writes
// nothing); a changed value is.
TEST_F(SettingsFileTest, ValuesTheFileHoldsAreNotWrittenAgain) {
    ASSERT_EQ(ReadText(CrLf({"[PATH]=.", "[SLEN]=10", "[WIZARD]=1"})), 1);
    // The file is dated an hour back, so that a rewrite would show as a newer time even if its
    // bytes came out the same.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(Env(), written);
    // SETTINGS_WRITTEN also means that the file held the values already; a caller cannot tell from
    // it whether the file was touched.
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    EXPECT_EQ(fs::last_write_time(Env()), written);
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
    g_settings.g_subjectNameLen = 12;
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    EXPECT_EQ(ReadBytes(Env()), CrLf({"[PATH]=.", "[SLEN]=12", "[WIZARD]=1"}));
}

TEST_F(SettingsFileTest, WrittenValuesReadBackUnchanged) {
    // Every key the writer can change needs a line here, because a value without its line would
    // not be saved and could not be read back.
    WriteBytes(Env(), CrLf({"[PATH]=x", "[PFONT]=0", "[PSIZE]=0", "[PCOLOR]=0", "[SLEN]=0", "[SEX]=0",
                            "[DISPFONTMODE]=0", "[FONTNAMECHG]=x", "[FONTSIZECHG]=0", "[SEQENTIAL]=0",
                            "[WIZARD]=1"}));
    SettingsState written;
    written.g_dataFolder = "C:\\" + Sjis("時間割");
    written.g_printFont = 1;
    written.g_printSizeIndex = 5;
    written.g_printColor = 1;
    written.g_subjectNameLen = 14;
    written.g_defaultSex = 1;
    written.g_dispFontMode = 3;
    // 29 letters and a double-byte character make 31 bytes, one more than the field holds, so
    // SetFontName keeps only the letters. That is why 29 letters are expected after the read.
    SetFontName(written.g_changedFontName, std::string(29, 'A') + Sjis("ゴ"));
    written.g_changedFontSize = -2;
    written.g_wizardResumeStep = 7;
    written.g_wizardAtStart = 0;
    g_settings = written;
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);

    // Clears the values just assigned, so that what is checked below can only have come from the
    // file.
    ResetAllState();
    ASSERT_EQ(ReadSettingsFile(Env()), 1);
    const auto& s = g_settings;
    // The timetable folder was not set before the write; it gets the saved data folder through the
    // one [PATH] key.
    EXPECT_EQ(s.g_timetableFolder, written.g_dataFolder);
    EXPECT_EQ(s.g_printFont, 1);
    EXPECT_EQ(s.g_printSizeIndex, 5);
    EXPECT_EQ(s.g_printColor, 1);
    EXPECT_EQ(s.g_subjectNameLen, 14);
    EXPECT_EQ(s.g_defaultSex, 1);
    EXPECT_EQ(s.g_dispFontMode, 3);
    EXPECT_EQ(FontNameText(s.g_changedFontName), std::string(29, 'A'));
    EXPECT_EQ(s.g_changedFontSize, -2);
    EXPECT_EQ(s.g_wizardResumeStep, 7);
    EXPECT_EQ(s.g_wizardAtStart, 0);
}

TEST_F(SettingsFileTest, RewritesTheExistingFileWhateverTheCaseOfItsName) {
    const fs::path lower = dir / "klmdefs8.env";
    WriteBytes(lower, CrLf({"[SLEN]=8"}));
    g_settings.g_subjectNameLen = 10;
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    auto files = FolderContents(dir.path());
    ASSERT_EQ(files.size(), 1u);
    // The file keeps the name it had on disk, and no second file in another case appears beside
    // it.
    EXPECT_EQ(files[0].first, "klmdefs8.env");
    EXPECT_EQ(files[0].second, CrLf({"[SLEN]=10"}));
}

TEST_F(SettingsFileTest, RefusedWritingLeavesTheFolderAsItWas) {
    WriteBytes(Env(), "[UPDATE]=yes\r\n[SLEN]=8\r\n");
    // A successful write replaces and then removes the backup, so an old one that is still there
    // with its bytes shows that the refusal came before any file was touched.
    WriteBytes(dir / "klmdefs8.BAK", "old backup");
    ASSERT_EQ(ReadSettingsFile(Env()), 1);
    ASSERT_EQ(g_settings.g_updateSetting, kUpdateOff);
    const auto before = FolderContents(dir.path());
    g_settings.g_subjectNameLen = 20;
    EXPECT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITING_OFF);
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(SettingsFileTest, MissingFileIsNotCreatedByTheWriter) {
    // The writer works from the lines of the existing file, so without one it reports
    // SETTINGS_NOT_WRITTEN. WriteDefaultSettingsFile is what makes the first file.
    EXPECT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_NOT_WRITTEN);
    EXPECT_TRUE(FolderContents(dir.path()).empty());
}

TEST_F(SettingsFileTest, FailedWriteOrRenameLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        int FileFaults::*step;
        // How many calls of that step succeed before one fails: 2 for failWriteLine lets two lines
        // through and stops the third.
        int after;
    };
    // The commit makes two renames, first the old file to .BAK and then the .$$$ file to the real
    // name. With failRename at 1 the first has been done already, so the writer must also put the
    // backup back under its old name.
    const Case cases[] = {
        {"create", &FileFaults::failCreate, 0},
        {"first line", &FileFaults::failWriteLine, 0},
        {"third line", &FileFaults::failWriteLine, 2},
        {"close", &FileFaults::failClose, 0},
        {"rename to .BAK", &FileFaults::failRename, 0},
        {"rename of .$$$", &FileFaults::failRename, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string original = CrLf({"[PATH]=C:\\A", "x", "[SLEN]=8", "[WIZARD]=1"});
        WriteBytes(folder / "klmdefs8.env", original);
        const auto before = FolderContents(folder.path());
        // 20 differs from the 8 in the file. With values the file holds already nothing would be
        // written, and the fault might never be reached.
        g_settings.g_subjectNameLen = 20;
        TestFileFaults().Reset();
        TestFileFaults().*c.step = c.after;
        EXPECT_EQ(WriteSettingsFile("klmdefs8", folder.path()), SETTINGS_NOT_WRITTEN);
        TestFileFaults().Reset();
        // Names are compared as well as bytes, so a .BAK or .$$$ file left behind fails the test
        // just as a damaged file does.
        EXPECT_EQ(FolderContents(folder.path()), before);
    }
}

TEST_F(SettingsFileTest, FileLostBetweenTheTwoRenamesIsBroughtBackFromItsBackup) {
    // Only the backup exists, which is the state after the first rename of a commit and before the
    // second. The reader renames it into place and then reads it, so a stopped save loses no
    // settings.
    WriteBytes(dir / "klmdefs8.BAK", CrLf({"[SLEN]=13"}));
    ASSERT_EQ(ReadSettingsFile(dir / "klmdefs8.env"), 1);
    EXPECT_EQ(g_settings.g_subjectNameLen, 13);
    EXPECT_EQ(ReadBytes(dir / "klmdefs8.env"), CrLf({"[SLEN]=13"}));
    EXPECT_FALSE(fs::exists(dir / "klmdefs8.BAK"));
}

// --- Kelmor.ini ---------------------------------------------------------------------------------

TEST_F(SettingsFileTest, IniReadResults) {
    // The stale text shows that the output string is emptied when nothing is found, so a caller
    // never goes on with an old value.
    std::string out = "stale";
    EXPECT_EQ(ReadIniSetting("Company", out, dir.path()), 3) << "missing file";
    EXPECT_EQ(out, "");

    // Company also stands in the section before [Kelmor] and Mode in the one after it, so a search
    // that ignored sections would find the wrong line. Blanks around the section name, the key and
    // the value are dropped, case is ignored and quotes around a value are taken off.
    WriteBytes(dir / "kelmor.INI", CrLf({"[Other]", "Company=Not this", "", " [ kelmor ] ",
                                         " company = " + Sjis("翠環高等学校") + " ", "Mode=", "Quoted=\"a b\"",
                                         "[Next]", "Mode=1"}));
    out = "stale";
    EXPECT_EQ(ReadIniSetting("Company", out, dir.path()), 0);
    EXPECT_EQ(out, Sjis("翠環高等学校"));
    EXPECT_EQ(ReadIniSetting("Quoted", out, dir.path()), 0);
    EXPECT_EQ(out, "a b");
    out = "stale";
    // An empty value counts as not found, and the search does not go on to the Mode=1 of the next
    // section.
    EXPECT_EQ(ReadIniSetting("Mode", out, dir.path()), 3) << "empty value in the section";
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadIniSetting("Absent", out, dir.path()), 3);
    // The results differ by cause: 0 for found, 1 for an unusable key, and 3 for a missing file,
    // key or value.
    EXPECT_EQ(ReadIniSetting("", out, dir.path()), 1);
}

TEST_F(SettingsFileTest, IniWriteCreatesReplacesAndKeepsOtherLines) {
    // Unlike the settings file, Kelmor.ini is created when it is missing, with its section line
    // first.
    EXPECT_EQ(WriteIniSetting("Mode", "1", dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "Kelmor.ini"), CrLf({"[Kelmor]", "Mode=1"}));

    WriteBytes(dir / "Kelmor.ini", "; school\r\n[Kelmor]\r\nmode=0\r\nCompany=X\r\n\r\n[Other]\nMode=5\n");
    EXPECT_EQ(WriteIniSetting("Mode", "1", dir.path()), 0);
    EXPECT_EQ(WriteIniSetting("Extra", Sjis("値"), dir.path()), 0);
    // "mode" is replaced on its own line in the caller's spelling. The new key goes after the
    // section's last entry, before the blank line, and the Mode of [Other] keeps its 5.
    EXPECT_EQ(ReadBytes(dir / "Kelmor.ini"), "; school\r\n[Kelmor]\r\nMode=1\r\nCompany=X\r\nExtra=" + Sjis("値") +
                                                 "\r\n\r\n[Other]\r\nMode=5\r\n");

    WriteBytes(dir / "Kelmor.ini", CrLf({"[Other]", "Mode=5"}));
    EXPECT_EQ(WriteIniSetting("Company", "Y", dir.path()), 0);
    // Without a [Kelmor] section the writer adds one at the end and leaves the sections before it
    // alone.
    EXPECT_EQ(ReadBytes(dir / "Kelmor.ini"), CrLf({"[Other]", "Mode=5", "[Kelmor]", "Company=Y"}));
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u) << "no backup or temporary file is left";
}

TEST_F(SettingsFileTest, IniWriteRefusalsLeaveTheFileAsItWas) {
    WriteBytes(dir / "Kelmor.ini", CrLf({"[Kelmor]", "Mode=0"}));
    const auto before = FolderContents(dir.path());
    EXPECT_EQ(WriteIniSetting("", "1", dir.path()), 1);
    EXPECT_EQ(WriteIniSetting("Mode", "", dir.path()), 1);
    // A line break inside the value would put a further line into the file, here one that starts a
    // new section. An equals sign in the key, as in the next call, would blur where the key ends.
    EXPECT_EQ(WriteIniSetting("Mode", "1\r\n[Evil]", dir.path()), 1);
    EXPECT_EQ(WriteIniSetting("Mo=de", "1", dir.path()), 1);

    // Lets the first rename pass and fails the second, so the comparison below also needs the
    // backup to have been put back.
    TestFileFaults().failRename = 1;
    EXPECT_EQ(WriteIniSetting("Mode", "1", dir.path()), 3);
    TestFileFaults().Reset();
    EXPECT_EQ(FolderContents(dir.path()), before);

    // The update switch read from the settings file governs Kelmor.ini as well: with writing off
    // the result is 3, the same as for a failed write.
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(WriteIniSetting("Mode", "1", dir.path()), 3);
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(SettingsFileTest, StartUpKeysOfTheIniFile) {
    const std::pair<const char*, int> modes[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"on", 0}, {"", 0}};
    for (const auto& [mode, expected] : modes) {
        SCOPED_TRACE(mode);
        // 7 is not a possible result, so a 0 below must have been set by the read and not left
        // over. Only the exact value "1" turns the mode on.
        g_settings.g_fileGroupMode = 7;
        WriteBytes(dir / "Kelmor.ini", CrLf({"[Kelmor]", "Company=" + Sjis("翠環中学校"), std::string("Mode=") + mode}));
        ReadIniSettings(dir.path());
        EXPECT_EQ(g_settings.g_companyName, Sjis("翠環中学校"));
        EXPECT_EQ(g_settings.g_fileGroupMode, expected);
    }
    fs::remove(dir / "Kelmor.ini");
    // With the file gone, both fields must be cleared; the old school name and mode must not
    // outlast it.
    g_settings.g_companyName = "stale";
    g_settings.g_fileGroupMode = 1;
    ReadIniSettings(dir.path());
    EXPECT_EQ(g_settings.g_companyName, "");
    EXPECT_EQ(g_settings.g_fileGroupMode, 0);
}

TEST_F(SettingsFileTest, ACompanyLineSavedInUtf8IsReadAsShiftJis) {
    const std::string utf8Name = "翠環中学校";
    // Each pair holds the bytes in the file and the Shift-JIS expected in memory. Plain ASCII is
    // the same in both encodings, and a character without a Shift-JIS form becomes one question
    // mark, however many bytes it had.
    const std::pair<std::string, std::string> lines[] = {
        {Sjis("翠環中学校"), Sjis("翠環中学校")},
        {utf8Name, Sjis("翠環中学校")},
        {"Kelmor High", "Kelmor High"},
        // A character that Shift-JIS cannot hold is the one mark of the line.
        {"県立𠮷野高校", Sjis("県立") + "?" + Sjis("野高校")},
        // Its UTF-8 bytes form Shift-JIS too (F0 A0 AE B7 E9 87 ...): still read as UTF-8.
        {"𠮷野家中学校", "?" + Sjis("野家中学校")},
        // Shift-JIS whose bytes read as UTF-8 too (C3 BD C4 8D 5A, "ýčZ") stays as it is.
        {Sjis("ﾃｽﾄ校"), Sjis("ﾃｽﾄ校")},
    };
    for (const auto& [company, expected] : lines) {
        // The expected name is turned into UTF-8 only so that a failure message can be read.
        SCOPED_TRACE(Utf8(expected));
        WriteBytes(dir / "Kelmor.ini", CrLf({"[Kelmor]", "Company=" + company, "Mode=1"}));
        ReadIniSettings(dir.path());
        EXPECT_EQ(g_settings.g_companyName, expected);
        EXPECT_EQ(g_settings.g_fileGroupMode, 1);
    }
}

// A Linux or Windows editor may save either file with a UTF-8 byte-order mark before its first line,
// and with LF or CR LF: that line is read all the same (the data folder; the section [Kelmor] with
// the school's name, Mode and Edition), and the program's rewrites keep the mark and every line, the
// changed value in its place (no second [Kelmor] section after the one the mark hid).
TEST_F(SettingsFileTest, AByteOrderMarkBeforeTheFirstLineHidesNothingAndIsKeptByTheRewrites) {
    for (const bool marked : {false, true}) {
        for (const std::string ending : {"\r\n", "\n"}) {
            SCOPED_TRACE(std::string(marked ? "with" : "without") + " the mark, " + (ending == "\n" ? "LF" : "CR LF"));
            const std::string mark = marked ? "\xEF\xBB\xBF" : "";
            // Puts the mark, if there is one, before the first line only, and the chosen ending
            // after every line.
            const auto saved = [&](const std::vector<std::string>& lines) {
                std::string text = mark;
                for (const std::string& line : lines) text += line + ending;
                return text;
            };
            WriteBytes(dir / "Kelmor.ini", saved({"[Kelmor]", "Company=翠環中学校", "Mode=1", "Edition=2"}));
            WriteBytes(Env(), saved({"[PATH]=/data/本校", "[SLEN]=10"}));
            // The four rounds share g_settings, so these fields are cleared first; otherwise a
            // round that read nothing could pass on the values of the one before.
            g_settings.g_companyName.clear();
            g_settings.g_fileGroupMode = 0;
            g_settings.g_dataFolder.clear();

            ReadIniSettings(dir.path());
            EXPECT_EQ(g_settings.g_companyName, Sjis("翠環中学校"));
            EXPECT_EQ(g_settings.g_fileGroupMode, 1);
            // The edition passed in is the opposite of what the file says, so the answer must come
            // from the Edition=2 line.
            EXPECT_EQ(ReadIniEdition(EDITION_JUNIOR_HIGH, dir.path()), EDITION_SENIOR_HIGH);
            ASSERT_EQ(ReadSettingsFile(Env()), 1);
            EXPECT_EQ(g_settings.g_dataFolder, fs::path("/data/本校"));
            fs::path named;
            // This call hands the folder back through its argument, and it must look past the mark
            // just as the full read does.
            EXPECT_TRUE(ReadSettingsDataFolder(Env(), named));
            EXPECT_EQ(named, fs::path("/data/本校"));

            ASSERT_EQ(WriteIniSetting("Mode", "0", dir.path()), 0);
            // Bare LF becomes CR LF here too. The school's name stays in the UTF-8 it was saved
            // in, although g_companyName holds it in Shift-JIS, because only the Mode line is
            // replaced.
            EXPECT_EQ(ReadBytes(dir / "Kelmor.ini"), mark + CrLf({"[Kelmor]", "Company=翠環中学校", "Mode=0", "Edition=2"}));
            g_settings.g_dataFolder = "/data/分校";
            g_settings.g_subjectNameLen = 12;
            ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
            EXPECT_EQ(ReadBytes(Env()), mark + CrLf({"[PATH]=/data/分校", "[SLEN]=12"}));
        }
    }
}

TEST_F(SettingsFileTest, WithoutCurrentDirectoryNothingIsReadOrWritten) {
    const fs::path home = fs::current_path();
    const fs::path gone = dir / "gone";
    fs::create_directory(gone);
    // The process enters a folder and then deletes it, so on Linux asking for the current
    // directory fails. The calls below leave out the folder argument and so depend on it.
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    fs::remove(gone);
    std::string out = "stale";
    // The results are only stored here and checked after the return to the old directory, since an
    // assertion that ended the test at this point would leave later tests without a working
    // directory.
    const int read = ReadIniSetting("Company", out);
    const int write = WriteIniSetting("Mode", "1");
    const int settings = WriteSettingsFile("klmdefs8");
    ASSERT_EQ(::chdir(home.c_str()), 0);
    // 2 is the result for a missing current directory, apart from the 3 for a missing file or key.
    // The settings writer has no such code and reports SETTINGS_NOT_WRITTEN.
    EXPECT_EQ(read, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(write, 2);
    EXPECT_EQ(settings, SETTINGS_NOT_WRITTEN);
    EXPECT_TRUE(FolderContents(dir.path()).empty());
}

}  // namespace

namespace {

// A first start writes the installation's files; what they hold reads back as the installation's
// settings, and a file that is there (or its .BAK) is never replaced.
TEST_F(SettingsFileTest, DefaultInstallationFilesReadBackAndNeverReplaceOnes) {
    ASSERT_TRUE(WriteDefaultSettingsFile(dir.path()));
    ASSERT_TRUE(WriteDefaultIniFile(dir.path(), EDITION_JUNIOR_HIGH));
    // Set to the opposite of what the file should say, so that the 1 expected below must come from
    // its [WIZARD] line.
    g_settings.g_wizardAtStart = 0;
    ASSERT_EQ(ReadSettingsFile(dir / "klmdefs8.env"), 1);
    const auto& s = g_settings;
    EXPECT_EQ(s.g_dataFolder, ".");
    EXPECT_EQ(s.g_updateSetting, 1);
    // 16 is the type that a mode of V2G gives.
    EXPECT_EQ(s.g_fileFormatType, 16);
    EXPECT_EQ(FontNameText(s.g_dispFontName), Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(s.g_wizardAtStart, 1);
    EXPECT_EQ(s.g_wizardResumeStep, -1);
    // The other edition is passed in, so the junior high answer shows that the file written above
    // names its edition.
    EXPECT_EQ(ReadIniEdition(EDITION_SENIOR_HIGH, dir.path()), EDITION_JUNIOR_HIGH);
    ReadIniSettings(dir.path());
    EXPECT_EQ(s.g_fileGroupMode, 1);
    // Every key is in the file, so the settings a screen changes are written back.
    g_settings.g_subjectNameLen = 12;
    ASSERT_EQ(WriteSettingsFile("klmdefs8", dir.path()), SETTINGS_WRITTEN);
    EXPECT_NE(ReadBytes(dir / "klmdefs8.env").find("[SLEN]=12\r\n"), std::string::npos);

    const auto before = FolderContents(dir.path());
    // Both calls now find their file and return false. The second asks for the other edition, so
    // an overwrite would show in the bytes compared below.
    EXPECT_FALSE(WriteDefaultSettingsFile(dir.path()));
    EXPECT_FALSE(WriteDefaultIniFile(dir.path(), EDITION_SENIOR_HIGH));
    EXPECT_EQ(FolderContents(dir.path()), before);
}

}  // namespace
