#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/replace_file.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/table_set.h"
#include "data/state.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/fault_steps.h"
#include "tests/support/file_reads.h"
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
    EXPECT_EQ(FolderContents(dir.path()),
              (std::vector<std::pair<std::string, std::string>>{{"A.BAK", "old"}, {"A.DAT", "new"}}));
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

// A rewrite that keeps a backup, killed before each of its disk steps (a child process ends there,
// as kill -9 ends the program), then the next start: the folder holds the old file with its old
// backup or the new file with the old one as its backup, and nothing else. A data file, a file of
// a name the user gave, the period list with its backup and without one yet. On a file system
// without hard links too, where the old file is set aside by a copy that the kill can cut short.
TEST(ReplaceDataFileTest, ARewriteKilledAtAnyStepLeavesTheOldFileOrTheNewWithItsBackup) {
    const struct {
        const char* dat;
        const char* bak;
        const char* tmp;
        bool hadBak;
    } cases[] = {
        {"KLMTEAB0.DAT", "KLMTEAB0.BAK", "KLMTEAB0.$$$", true},
        {"本番.SKN", "本番.BKN", "本番.$$$", true},
        {"klmkik00.dat", "klmkik00.BAK", "klmkik00.$$$", true},
        {"klmkik00.dat", "klmkik00.BAK", "klmkik00.$$$", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dat);
        TempDir dir;
        FolderState fixture{{c.dat, "the file"}, {"KLMROMB0.DAT", "another file"}};
        if (c.hadBak) fixture[c.bak] = "the backup before";
        StepCrashCase crash;
        crash.folder = dir.path();
        crash.setUp = [&] { PutFolderState(dir.path(), fixture); };
        crash.operation = [&] {
            TextFileWriter out;
            return out.Open(dir / c.tmp) && out.WriteRaw("the new file") &&
                   CommitTempFile(out, dir / c.dat, dir / c.bak, dir / c.tmp) == 0;
        };
        crash.nextStart = [&] { EXPECT_EQ(RecoverCutShortRewrites(dir.path()), 0); };
        const StepCrashRun run = CrashEachStep(crash);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
        EXPECT_EQ(ReadBytes(dir / c.bak), "the file") << "the whole run keeps the file before as its backup";
    }
}

// What a rewrite cut short left, as the next start finds it: a file's second name and an older
// version's kept backup are settled, the temporary files of the system's rewrites removed; the
// comparison timetable, a timetable's save and a file of no rewrite stay.
TEST(ReplaceDataFileTest, TheNextStartSettlesWhatAKilledRewriteLeft) {
    TempDir dir;
    const FolderState left{
        // Cut after the new file took the name: the second name becomes the backup.
        {"KLMTEAB0.DAT", "new teachers"}, {"KLMTEAB0.BAK", "older teachers"}, {"KLMTEAB0.DAT.bak~", "teachers"},
        // An older version's kept backup beside a file that stands, and beside a missing backup.
        {"KLMROMB0.DAT", "rooms"}, {"KLMROMB0.BAK", "rooms before"}, {"KLMROMB0.BAK~", "rooms before that"},
        {"本番.SKN", "exam"}, {"本番.BKN~", "exam before"},
        // Cut while the file was copied aside (no hard links): the copy is no backup.
        {"KLMCLAB0.DAT", "classes"}, {"KLMCLAB0.BAK", "classes before"}, {"KLMCLAB0.DAT.bak~.cp~", ""},
        {"本番.SKD", "exam 2"}, {"本番.SKD.bak~.cp~", "exam"},
        // Temporary files of the system's rewrites.
        {"klmkik00.$$$", "a list cut short"}, {"KLMBAS00.DAT.$$$", "a copy cut short"}, {"本番.$$$", "cut short"},
        // No rewrite's.
        {"ST_TEMP.$$$", "the comparison's timetable"}, {"JIKAN.KLM.new.$$$", "a save's committed file"},
        {"メモ.$$$", "the user's"}, {"notes.txt~", "the user's"}};
    PutFolderState(dir.path(), left);
    EXPECT_EQ(RecoverCutShortRewrites(dir.path()), 0);
    const FolderState want{{"KLMTEAB0.DAT", "new teachers"}, {"KLMTEAB0.BAK", "teachers"},
                           {"KLMCLAB0.DAT", "classes"},      {"KLMCLAB0.BAK", "classes before"},
                           {"本番.SKD", "exam 2"},
                           {"KLMROMB0.DAT", "rooms"},        {"KLMROMB0.BAK", "rooms before"},
                           {"本番.SKN", "exam"},             {"本番.BKN", "exam before"},
                           {"ST_TEMP.$$$", "the comparison's timetable"},
                           {"JIKAN.KLM.new.$$$", "a save's committed file"},
                           {"メモ.$$$", "the user's"},       {"notes.txt~", "the user's"}};
    EXPECT_EQ(ReadFolderState(dir.path()), want);

    // The file missing beside an older version's kept backup: the read brings both back.
    TempDir cut;
    PutFolderState(cut.path(), {{"KLMLESB0.BAK", "lessons"}, {"KLMLESB0.BAK~", "lessons before"}});
    EXPECT_EQ(RecoverCutShortRewrites(cut.path()), 0);
    EXPECT_TRUE(RestoreMissingFromBackup(cut / "KLMLESB0.DAT", cut / "KLMLESB0.BAK"));
    EXPECT_EQ(ReadFolderState(cut.path()), (FolderState{{"KLMLESB0.BAK", "lessons before"}, {"KLMLESB0.DAT", "lessons"}}));

    // A temporary file whose only sibling is the backup just put back under its name is a
    // rewrite's, and goes.
    TempDir alone;
    PutFolderState(alone.path(), {{"予備.BKN~", "exam before"}, {"予備.$$$", "cut short"}});
    EXPECT_EQ(RecoverCutShortRewrites(alone.path()), 0);
    EXPECT_EQ(ReadFolderState(alone.path()), (FolderState{{"予備.BKN", "exam before"}}));
}

// A rewrite's leftover (the second name NAME.DAT.bak~, its copy cut short, an older NAME.BAK~, a
// temporary KLM....$$$) or a deletion's or save's mark (.KLM/.SKN/.PLD.del.$$$) that is a link, and
// a file whose second name stands while the file is a link: the start's settling leaves each as it
// is, reads and changes nothing through it, and notes the link. Nothing in the folder or elsewhere
// changes.
TEST(ReplaceDataFileTest, TheNextStartLeavesALinkedLeftoverOrMarkAsItIsAndNotesIt) {
    const struct {
        const char* link;
        const char* parked;  // a real leftover beside it, or none
    } cases[] = {
        {"KLMTEAB0.DAT.bak~", nullptr}, {"KLMTEAB0.DAT.bak~.cp~", nullptr}, {"KLMTEAB0.BAK~", nullptr},
        {"KLMTEAB0.$$$", nullptr},      {"YEAR.KLM.del.$$$", nullptr},      {"EXAM.SKN.del.$$$", nullptr},
        {"LAYOUT.PLD.del.$$$", nullptr}, {"YEAR.KL2.new.$$$", nullptr},     {"KLMROMB0.DAT", "KLMROMB0.DAT.bak~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TempDir dir, outside;
        WriteBytes(dir / "KLMTEAB0.DAT", "* teachers\r\n");
        WriteBytes(dir / "KLMTEAB0.BAK", "* teachers before\r\n");
        WriteBytes(dir / "YEAR.KLM", "* a timetable\r\n");
        WriteBytes(outside / "file", "* a file elsewhere\r\n");
        fs::create_symlink(outside / "file", dir / c.link);
        if (c.parked) WriteBytes(dir / c.parked, "* a file elsewhere\r\n");
        static_cast<void>(LinksLeftAsIs());
        const auto inside = FolderEntriesWithLinks(dir.path()), beyond = FolderEntriesWithLinks(outside.path());
        EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
        EXPECT_EQ(RecoverSavedFileDeletions(dir.path()), 0);
        EXPECT_EQ(RecoverCutShortRewrites(dir.path()), 0);
        EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(dir.path())), "") << "the folder changed";
        EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "") << "the file elsewhere changed";
        EXPECT_EQ(LinksLeftAsIs(), std::vector<fs::path>{dir / c.link});
    }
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

// A save of the bytes the file holds already makes no temporary file: nothing is written or synced
// but the lock's, the file and its backup stay as they are, and the commit is counted unchanged. A
// file that differs, or a link in the file's place, is written through its temporary file as before.
TEST(SaveDataFileTest, TheBytesTheFileHoldsAlreadyMakeNoTemporaryFile) {
    TempDir dir;
    g_settings.g_fileFormatType = 16;
    const std::vector<std::string> lines = {"G000000001", "G000000002"};
    WriteBytes(dir / "KLMGRAB0.DAT", CrLf({Header('G'), "G000000001", "G000000002"}));
    WriteBytes(dir / "KLMGRAB0.BAK", "previous");
    const auto before = FolderContents(dir.path());
    const auto lockNames = [](std::set<std::string> names) {
        std::erase_if(names, [](const std::string& name) { return name.rfind("KLMLOCK0", 0) == 0; });
        return names;
    };
    int flag = 1;
    LastCommitTally() = {};
    const std::set<std::string> written =
        EntriesWrittenDuring(dir.path(), [&] { EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", lines, flag), 0); });
    EXPECT_EQ(lockNames(written), std::set<std::string>{});
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(LastCommitTally().unchanged, 1);
    EXPECT_EQ(LastCommitTally().written, 0);
    EXPECT_EQ(FolderContents(dir.path()), before);

    // One byte more: written through the temporary file, the file before kept as the backup.
    flag = 1;
    const std::set<std::string> changed = EntriesWrittenDuring(
        dir.path(), [&] { EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000001", "G000000003"}, flag), 0); });
    EXPECT_EQ(changed.count("KLMGRAB0.$$$"), 1u);
    EXPECT_EQ(changed.count("KLMGRAB0.DAT"), 1u);
    EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.BAK"), CrLf({Header('G'), "G000000001", "G000000002"}));
    EXPECT_EQ(LastCommitTally().written, 1);

    // A link in the file's place holds no bytes of the folder's: it is replaced by a file.
    TempDir outside;
    WriteBytes(outside / "file", CrLf({Header('G'), "G000000001"}));
    fs::remove(dir / "KLMGRAB0.DAT");
    fs::create_symlink(outside / "file", dir / "KLMGRAB0.DAT");
    EXPECT_EQ(SaveLines(dir.path(), "KLMGRAB0", {"G000000001"}, flag), 0);
    EXPECT_FALSE(fs::is_symlink(dir / "KLMGRAB0.DAT"));
    EXPECT_EQ(ReadBytes(dir / "KLMGRAB0.DAT"), CrLf({Header('G'), "G000000001"}));
}

TEST(SaveDataFileTest, SaveKeepsDatBakAndFlagWhenAnyStepFails) {
    enum Step { Create, Write, Close, RenameToDat, RenameToBak };
    struct Case {
        Step step;
        int expected;
    } cases[] = {{Create, 1}, {Write, 2}, {Close, 2}, {RenameToDat, 2}, {RenameToBak, 2}};
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / "KLMGRAB0.DAT", "current");
        WriteBytes(dir / "KLMGRAB0.BAK", "previous");
        auto& faults = TestFileFaults();
        switch (c.step) {
        case Create: faults.failCreate = 0; break;
        case Write: faults.failWriteLine = 1; break;
        case Close: faults.failClose = 0; break;
        case RenameToDat: faults.failRename = 0; break;
        case RenameToBak: faults.failRename = 1; break;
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

namespace {
// Two tables of a data folder, and another program's save of both as one set.
struct TwoTablesSaved {
    TempDir dir;
    const FolderState before{{"KLMCODB0.DAT", CrLf({Header('G'), "codes"})},
                             {"KLMTEAB0.DAT", CrLf({Header('G'), "teachers"})},
                             {"KLMTEAB0.BAK", CrLf({Header('G'), "teachers before"})}};
    const FolderState after{{"KLMCODB0.DAT", CrLf({Header('G'), "new codes"})},
                            {"KLMCODB0.BAK", CrLf({Header('G'), "codes"})},
                            {"KLMTEAB0.DAT", CrLf({Header('G'), "new teachers"})},
                            {"KLMTEAB0.BAK", CrLf({Header('G'), "teachers"})}};
    TwoTablesSaved() { g_settings.g_dataFolder = dir.path(); }
    ~TwoTablesSaved() { g_settings.g_dataFolder.clear(); }
    bool Save() const {
        const FolderLock lock(dir.path());
        if (!lock.Held()) return false;
        TableSetSave set(dir.path());
        return WriteDataFileBytes(dir.path(), "KLMCODB0", after.at("KLMCODB0.DAT")) == 0 &&
               WriteDataFileBytes(dir.path(), "KLMTEAB0", after.at("KLMTEAB0.DAT")) == 0 && set.Commit() == 0;
    }
    bool TeachersMissing() const { return !fs::exists(dir / "KLMTEAB0.DAT"); }
    // The folder but the lock's file, which a program killed while it held the lock leaves.
    FolderState Tables() const {
        FolderState state = ReadFolderState(dir.path());
        state.erase(kFolderLockFileName);
        return state;
    }
};
}  // namespace

// Another program (a real process) saves two tables as one set, held before each of its disk steps
// in turn while this program loads the teachers: the load reads the file as it stands, or, between
// the renames that set the old file aside as its backup and put the new one in place, finds it
// missing and leaves the backup alone. Once the save goes on, the folder is as the save leaves it.
TEST(LoadDataFileTest, ATableFoundMissingWhileAnotherProgramSavesItIsLeftToThatSave) {
    TwoTablesSaved tables;
    int missing = 0;
    for (long step = 0;; ++step) {
        SCOPED_TRACE(step);
        PutFolderState(tables.dir.path(), tables.before);
        ForgetReadFiles();
        HeldChild other([&] { return tables.Save(); }, step);
        if (!other.held()) {
            EXPECT_EQ(other.Release(), 0);
            EXPECT_EQ(ReadFolderState(tables.dir.path()), tables.after);
            break;
        }
        const bool foundMissing = tables.TeachersMissing();
        const Recorded r = LoadRecorded(tables.dir.path(), "KLMTEAB0");
        if (foundMissing) {
            ++missing;
            EXPECT_EQ(r.result, kLoadMissing);
            EXPECT_TRUE(LastLoadTally().backupOnly);
        } else {
            EXPECT_EQ(r.result, kLoadRead);
            EXPECT_TRUE(r.lines == std::vector<std::string>{"teachers"} || r.lines == std::vector<std::string>{"new teachers"});
        }
        EXPECT_EQ(other.Release(), 0);
        EXPECT_EQ(ReadFolderState(tables.dir.path()), tables.after);
    }
    EXPECT_GT(missing, 0) << "the save never stood between its renames";
}

// The same save killed there: its files are the next start's to settle (finished, as its commit was
// made), and a load meanwhile finds the table missing and changes nothing.
TEST(LoadDataFileTest, ATableSaveKilledBetweenItsRenamesIsLeftToTheNextStart) {
    TwoTablesSaved tables;
    PutFolderState(tables.dir.path(), tables.before);
    ASSERT_TRUE(KillWhen([&] { return tables.Save(); }, [&] { return tables.TeachersMissing(); }));
    const FolderState cut = tables.Tables();
    EXPECT_EQ(LoadRecorded(tables.dir.path(), "KLMTEAB0").result, kLoadMissing);
    EXPECT_TRUE(LastLoadTally().backupOnly);
    EXPECT_EQ(tables.Tables(), cut);
    EXPECT_EQ(RecoverTableSetSave(tables.dir.path()), TableSetRecovery::kFinished);
    EXPECT_EQ(ReadFolderState(tables.dir.path()), tables.after);
}

// A table of the data folder missing beside its backup, and no save at work: the backup is brought
// back, under the folder's lock, which is let go afterwards.
TEST(LoadDataFileTest, AMissingTableOfTheDataFolderIsBroughtBackUnderItsLock) {
    TwoTablesSaved tables;
    PutFolderState(tables.dir.path(), {{"KLMTEAB0.BAK", CrLf({Header('G'), "teachers"})}});
    static fs::path lock;
    static int renamesUnlocked;
    lock = tables.dir / kFolderLockFileName;
    renamesUnlocked = 0;
    TestFileFaults().beforeStep = [](long) { renamesUnlocked += fs::exists(lock) ? 0 : 1; };
    const Recorded r = LoadRecorded(tables.dir.path(), "KLMTEAB0");
    TestFileFaults().beforeStep = nullptr;
    EXPECT_EQ(r.result, kLoadRead);
    EXPECT_EQ(r.lines, std::vector<std::string>{"teachers"});
    EXPECT_EQ(renamesUnlocked, 0);
    EXPECT_EQ(ReadFolderState(tables.dir.path()), (FolderState{{"KLMTEAB0.DAT", CrLf({Header('G'), "teachers"})}}));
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
