// The saved files of a folder: listing by extension with size and time, the date and time texts,
// deleting a whole timetable pair, layout set or exam pair, and copying a layout set from the
// working set and the set last loaded.
#include "data/files/read_files.h"
#include "data/files/timetable_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "data/files/file_util.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_pair.h"
#include "data/state.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

TEST(SavedFiles, ListsOneExtensionOrderedByNameWithoutCase) {
    TempDir dir;
    WriteBytes(dir / "b.KLM", "12345");
    WriteBytes(dir / "A.klm", "");
    WriteBytes(dir / "c.kl2", "x");
    WriteBytes(dir / "d.klm.BAK", "x");
    fs::create_directories(dir / "e.klm");
    const std::vector<SavedFileEntry> files = ListSavedFiles(dir.path(), "klm");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "A.klm");
    EXPECT_EQ(files[1].name, "b.KLM");
    EXPECT_EQ(files[1].size, 5u);
    EXPECT_GT(files[1].modified.tm_year, 100) << "a time of this century";
    EXPECT_TRUE(ListSavedFiles(dir / "missing", "klm").empty());
}

std::vector<std::string> TimetableNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const SavedFileEntry& file : ListSavedTimetables(folder)) names.push_back(file.name);
    return names;
}

// The timetables listed are those the readers read (TimetablePairFileToRead): a .KLM missing beside
// its backup, or whose save was cut short after its commit, is one; a data or settings file's
// backup, a save cut short before its commit and a lone second week are none.
TEST(SavedFiles, ListsTheTimetablesEveryReaderReads) {
    TempDir dir;
    const std::map<std::string, std::string> files = {
        {"b.KLM", "12345"}, {"A.klm", ""},
        // A save of an older version cut between its two renames.
        {"gone.BAK", "backup"}, {"本番.BAK", "本番"},
        // A first save cut short after its commit; a save whose last file is the .KL2.
        {"cut.KLM.new.$$$", "new"}, {"two.KLM.$$$", "two"}, {"two.KL2.new.$$$", "two"},
        // The backups of the data and settings files; a save cut short before its commit.
        {"KLMBAS00.DAT", "d"}, {"KLMBAS00.BAK", "d"}, {"Kelmor.ini", "i"}, {"Kelmor.BAK", "i"}, {"stale.KLM.$$$", "s"},
        {"c.kl2", "x"}, {"d.klm.BAK", "x"},
        // One pair in two cases, read from its .KLM; an older folder's Shift-JIS name (時間).
        {"Case.klm", "case"}, {"CASE.BAK", "CASE"}, {"\x8e\x9e\x8a\xd4.KLM", "legacy"}};
    for (const auto& [name, bytes] : files) WriteBytes(dir / name, bytes);
    const auto before = ReadFolderState(dir.path());
    const std::vector<SavedFileEntry> listed = ListSavedTimetables(dir.path());
    EXPECT_EQ(TimetableNames(dir.path()),
              (std::vector<std::string>{"A.klm", "b.KLM", "Case.klm", "cut.KLM", "gone.KLM", "two.KLM",
                                        "\x8e\x9e\x8a\xd4.KLM", Sjis("本番") + ".KLM"}));
    for (const SavedFileEntry& file : listed) {
        const std::string base = NameWithoutExtension(file.name);
        EXPECT_EQ(dir / file.diskName, TimetablePairFileToRead(dir.path(), base, 0)) << base;
        EXPECT_EQ(file.size, files.at(file.diskName).size()) << base << ": the size of the file read";
    }
    EXPECT_EQ(ReadFolderState(dir.path()), before) << "listing writes nothing";
    EXPECT_TRUE(ListSavedTimetables(dir / "missing").empty());
}

TEST(SavedFiles, DateAndTimeTexts) {
    std::tm t{};
    t.tm_year = 2024 - 1900, t.tm_mon = 3, t.tm_mday = 1, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    EXPECT_EQ(SavedFileDateText(t), "24/ 4/ 1");
    EXPECT_EQ(SavedFileTimeText(t), "09:05:07");
    t.tm_year = 2009 - 1900, t.tm_mon = 11, t.tm_mday = 31;
    EXPECT_EQ(SavedFileDateText(t), "09/12/31");
    EXPECT_EQ(NameWithoutExtension("WEEK.A.KLM"), "WEEK.A");
    EXPECT_EQ(NameWithoutExtension("WEEK"), "WEEK");
}

TEST(SavedFiles, DeletesWholeGroupsAndNothingOutsideTheFolder) {
    TempDir dir;
    fs::create_directories(dir / "inner");
    for (const char* name : {"w.KLM", "w.kl2", "w.BAK", "w.bk2", "w.kpt", "w.b11", "w.B21", "w.B13", "x.KLM", "x.KPT",
                             "x.B11", "k.KLM", "k.BAK", "k.DAT",
                             "s.PLD", "s.PL1", "s.pl9", "s.PLC", "e.SKN", "e.skd"})
        WriteBytes(dir / "inner" / name, "x");
    WriteBytes(dir / "up.KLM", "x");
    EXPECT_TRUE(DeleteTimetablePair(dir / "inner", "W"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "w.KLM"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "w.kl2"));
    // A backup left beside its deleted file would be read, and listed, as the timetable.
    EXPECT_FALSE(fs::exists(dir / "inner" / "w.BAK")) << "the backups go with the pair";
    EXPECT_FALSE(fs::exists(dir / "inner" / "w.bk2"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "w.kpt")) << "the mark that kept the backups goes with them";
    for (const char* further : {"w.b11", "w.B21", "w.B13"})
        EXPECT_FALSE(fs::exists(dir / "inner" / further)) << further << ": the further backups go with them";
    EXPECT_TRUE(fs::exists(dir / "inner" / "x.KPT"));
    EXPECT_TRUE(fs::exists(dir / "inner" / "x.B11"));
    EXPECT_EQ(TimetableNames(dir / "inner"), (std::vector<std::string>{"k.KLM", "x.KLM"})) << "no reader finds w";
    EXPECT_TRUE(fs::exists(dir / "inner" / "x.KLM"));
    EXPECT_TRUE(DeleteTimetablePair(dir / "inner", "k"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "k.KLM"));
    EXPECT_TRUE(fs::exists(dir / "inner" / "k.BAK")) << "the backup of k.DAT, not of the timetable";
    EXPECT_TRUE(fs::exists(dir / "inner" / "k.DAT"));
    EXPECT_TRUE(DeleteLayoutSet(dir / "inner", "s"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "s.PL1"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "s.pl9"));
    EXPECT_TRUE(fs::exists(dir / "inner" / "s.PLC")) << "not a file of the set";
    EXPECT_TRUE(DeleteExamPair(dir / "inner", "E"));
    EXPECT_FALSE(fs::exists(dir / "inner" / "e.skd"));

    EXPECT_FALSE(DeleteTimetablePair(dir / "inner", "../up"));
    EXPECT_TRUE(fs::exists(dir / "up.KLM")) << "a name is never a way out of the folder";
    EXPECT_FALSE(DeleteTimetablePair(dir / "inner", ""));
}

// The backups that keep rows a change of the week shape passed over: the mark, the further backups
// numbered from the first number free of both files, copies of the pair as a reader reads it, which no
// listing takes for a timetable; the user's save of the name takes the mark and the further backups
// and nothing else, another name's stay.
TEST(KeptTimetableBackups, FurtherBackupsTakeTheFirstFreeNumberAndGoWithTheMarkWhenTheNameIsSaved) {
    TempDir dir;
    const std::string name = Sjis("本番");
    for (const auto& [file, bytes] : std::map<std::string, std::string>{{"本番.KLM", "week 1"}, {"本番.KL2", "week 2"},
                                                                       {"本番.BAK", "week 1 before"}, {"本番.B21", "taken"},
                                                                       {"他.KLM", "other"}, {"他.B11", "other kept"}})
        WriteBytes(dir / file, bytes);
    EXPECT_FALSE(TimetableBackupsKept(dir.path(), name));
    bool made = false;
    ASSERT_TRUE(MarkTimetableBackupsKept(dir.path(), name, made));
    EXPECT_TRUE(made);
    EXPECT_TRUE(TimetableBackupsKept(dir.path(), name));
    ASSERT_TRUE(MarkTimetableBackupsKept(dir.path(), name, made));
    EXPECT_FALSE(made) << "a mark that stands is not written again";
    WriteBytes(dir / "他.KPT", "");

    std::vector<std::string> written;
    int number = 0;
    ASSERT_EQ(KeepPairAsFurtherBackup(dir.path(), name, written, &number), 0);
    EXPECT_EQ(number, 2) << "1 is taken by 本番.B21";
    EXPECT_EQ(written, (std::vector<std::string>{"本番.B12", "本番.B22"}));
    EXPECT_EQ(ReadBytes(dir / "本番.B12"), "week 1");
    EXPECT_EQ(ReadBytes(dir / "本番.B22"), "week 2");
    // The .KLM missing beside its backup: the copy holds what a reader reads, the backup.
    fs::remove(dir / "本番.KLM");
    ASSERT_EQ(KeepPairAsFurtherBackup(dir.path(), name, written, &number), 0);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(ReadBytes(dir / "本番.B13"), "week 1 before");
    EXPECT_EQ(StandingTimetableBackups(dir.path(), name),
              (std::vector<std::string>{"本番.BAK", "本番.B21", "本番.B12", "本番.B22", "本番.B13", "本番.B23"}));
    EXPECT_EQ(TimetableNames(dir.path()), (std::vector<std::string>{Sjis("他") + ".KLM", name + ".KLM"}))
        << "no further backup is listed as a timetable";

    ReleaseKeptTimetableBackups(dir.path(), name);
    EXPECT_FALSE(TimetableBackupsKept(dir.path(), name));
    for (const char* gone : {"本番.B21", "本番.B12", "本番.B22", "本番.B13", "本番.B23"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    EXPECT_EQ(ReadBytes(dir / "本番.BAK"), "week 1 before");
    EXPECT_EQ(ReadBytes(dir / "本番.KL2"), "week 2");
    EXPECT_TRUE(fs::exists(dir / "他.KPT"));
    EXPECT_EQ(ReadBytes(dir / "他.B11"), "other kept");

    // Nine numbers taken: none left, nothing written.
    for (int n = 1; n <= kFurtherBackupsMax; ++n) WriteBytes(dir / ("本番.B1" + std::to_string(n)), "x");
    const auto before = ReadFolderState(dir.path());
    EXPECT_EQ(KeepPairAsFurtherBackup(dir.path(), name, written), 1);
    EXPECT_EQ(ReadFolderState(dir.path()), before);
}

// A timetable's deletion (時間割削除) killed before each of its disk steps (a child process ends
// there, as kill -9 ends the program), then the next start: the pair is whole with its backups or
// gone with them, never a .KL2 without its .KLM; the other timetable and the data file's backup stay.
TEST(SavedFiles, ADeletionKilledAtAnyStepLeavesThePairWholeOrGone) {
    TempDir dir;
    const FolderState fixture{{"本番.KLM", "week 1"},  {"本番.KL2", "week 2"},   {"本番.BAK", "week 1 before"},
                              {"本番.BK2", "week 2 before"}, {"本番.KPT", "backups kept"}, {"JIKAN.KLM", "another"},
                              {"KLMTEAB0.DAT", "teachers"},
                              {"KLMTEAB0.BAK", "teachers before"}};
    StepCrashCase crash;
    crash.folder = dir.path();
    crash.setUp = [&] { PutFolderState(dir.path(), fixture); };
    crash.operation = [&] { return DeleteTimetablePair(dir.path(), "本番"); };
    crash.nextStart = [&] { EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0); };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("deletion of 本番 killed at %d steps: %d left as before, %d as done\n", run.steps, run.asBefore,
                run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);

    // A save of the name after a deletion that was cut short finishes the deletion first.
    PutFolderState(dir.path(), {{"本番.KL2", "week 2"}, {"本番.KLM.del.$$$", ""}});
    EXPECT_TRUE(RecoverTimetablePair(dir.path(), "本番"));
    EXPECT_EQ(ReadFolderState(dir.path()), FolderState{});
}

// Two files of a folder that read as one name: the program's own 期末～案 beside 期末〜案 (U+301C,
// copied in by hand), jikan beside JIKAN, and R6～1 beside R6〜1 and a copy of R6～1 under its old
// Shift-JIS name. Each deletion of a timetable, a layout set and an exam timetable removes the
// files of the name picked (its old Shift-JIS copy of that very name too), never those of the other
// spelling: their bytes stay, their backups with them.
struct Twins {
    std::string picked;  // UTF-8, the name deleted
    std::string other;   // UTF-8 on disk, its files to stay
    bool olderCopy;      // the picked name also stands under its Shift-JIS bytes
};
const Twins kTwins[] = {{"期末～案", "期末〜案", false}, {"jikan", "JIKAN", false}, {"JIKAN", "jikan", false},
                        {"R6～1", "R6〜1", true}};

void ExpectOnlyThePickedGroupRemoved(const std::function<bool(const fs::path&, const std::string&)>& remove,
                                     const std::vector<std::string>& pickedExts, const std::vector<std::string>& otherExts) {
    for (const Twins& t : kTwins) {
        SCOPED_TRACE(t.picked + " beside " + t.other);
        TempDir dir;
        FolderState other;
        for (const std::string& ext : pickedExts) WriteBytes(dir / (t.picked + ext), "picked " + ext);
        if (t.olderCopy) WriteBytes(dir / (Sjis(t.picked) + pickedExts.front()), "older copy");
        for (const std::string& ext : otherExts) other[t.other + ext] = "other " + ext;
        for (const auto& [name, bytes] : other) WriteBytes(dir / name, bytes);
        EXPECT_TRUE(remove(dir.path(), Sjis(t.picked)));
        EXPECT_EQ(ReadFolderState(dir.path()), other) << "the other's files, and they alone, stand as they were";
    }
}

TEST(SavedFiles, ADeletionRemovesThePickedNamesFilesAndNotThoseOfATwinSpelling) {
    // The other's backups stand where the picked name has none: no look-up takes them for its own.
    ExpectOnlyThePickedGroupRemoved([](const fs::path& f, const std::string& n) { return DeleteTimetablePair(f, n); },
                                    {".KLM", ".KL2"}, {".KLM", ".KL2", ".BAK", ".BK2"});
    ExpectOnlyThePickedGroupRemoved([](const fs::path& f, const std::string& n) { return DeleteExamPair(f, n); },
                                    {".SKN", ".SKD"}, {".SKN", ".SKD"});
    ExpectOnlyThePickedGroupRemoved([](const fs::path& f, const std::string& n) { return DeleteLayoutSet(f, n); },
                                    {".PLD", ".PL1", ".PL9"}, {".PLD", ".PL1", ".PL2", ".PL9"});
}

// A lone file of another spelling is the name's own, as before: the deletion of 期末～案 removes
// 期末〜案.KLM when no file of the program's own spelling stands, and jikan takes JIKAN.KLM.
TEST(SavedFiles, ALoneFileOfAnotherSpellingIsStillTheNamesOwn) {
    for (const auto& [picked, lone] : {std::pair{"期末～案", "期末〜案"}, std::pair{"jikan", "JIKAN"}}) {
        SCOPED_TRACE(lone);
        TempDir dir;
        WriteBytes(dir / (std::string(lone) + ".KLM"), "week 1");
        WriteBytes(dir / (std::string(lone) + ".BAK"), "week 1 before");
        EXPECT_EQ(TimetablePairFileToRead(dir.path(), Sjis(picked), 0), dir / (std::string(lone) + ".KLM"));
        EXPECT_TRUE(DeleteTimetablePair(dir.path(), Sjis(picked)));
        EXPECT_EQ(ReadFolderState(dir.path()), FolderState{});
    }
}

// The deletion of 期末～案 and of jikan killed before each of their disk steps, then the next start:
// the picked pair whole or gone, the twin 期末〜案 (JIKAN) with its backup as it was at every step.
TEST(SavedFiles, ADeletionKilledAndFinishedAtTheNextStartLeavesTheTwinSpelling) {
    for (const auto& [picked, other] : {std::pair{"期末～案", "期末〜案"}, std::pair{"jikan", "JIKAN"}}) {
        SCOPED_TRACE(other);
        TempDir dir;
        const FolderState twin{{std::string(other) + ".KLM", "other week 1"},
                               {std::string(other) + ".KL2", "other week 2"},
                               {std::string(other) + ".BAK", "other before"}};
        FolderState fixture = twin;
        fixture[std::string(picked) + ".KLM"] = "week 1";
        fixture[std::string(picked) + ".KL2"] = "week 2";
        StepCrashCase crash;
        crash.folder = dir.path();
        crash.setUp = [&] { PutFolderState(dir.path(), fixture); };
        crash.operation = [&] { return DeleteTimetablePair(dir.path(), Sjis(picked)); };
        crash.nextStart = [&] {
            EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
            FolderState now = ReadFolderState(dir.path());
            for (const auto& [name, bytes] : twin) EXPECT_EQ(now[name], bytes) << name;
        };
        const StepCrashRun run = CrashEachStep(crash);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
        PutFolderState(dir.path(), fixture);
        ASSERT_TRUE(DeleteTimetablePair(dir.path(), Sjis(picked)));
        EXPECT_EQ(ReadFolderState(dir.path()), twin);
    }
}

// A file of the name's own spelling whose extension differs only in case (JIKAN.klm beside
// JIKAN.KLM) is a twin like any other, whichever order the folder is listed in: named beside the
// list's row, never read as the name's, left by its deletion, which removes the name's files alone.
TEST(SavedFiles, AFileWhoseExtensionDiffersInCaseIsATwinTheDeletionLeaves) {
    struct Case {
        std::vector<std::string> own, twins;
        std::function<bool(const fs::path&, const std::string&)> remove;
    };
    const Case cases[] = {
        {{"JIKAN.KLM", "JIKAN.KL2", "JIKAN.BAK"}, {"JIKAN.klm", "JIKAN.kL2"}, DeleteTimetablePair},
        {{"JIKAN.SKN", "JIKAN.SKD"}, {"JIKAN.skn", "JIKAN.sKD"}, DeleteExamPair},
        {{"JIKAN.PLD", "JIKAN.PL1"}, {"JIKAN.pld", "JIKAN.pL1"}, DeleteLayoutSet},
    };
    for (const Case& c : cases)
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(c.own.front() + (backwards ? ", listed backwards" : ""));
            TestFileFaults().listedBackwards = backwards;
            TempDir dir;
            FolderState twins;
            for (const std::string& name : c.own) WriteBytes(dir / name, "own " + name);
            for (const std::string& name : c.twins) twins[name] = "twin " + name;
            for (const auto& [name, bytes] : twins) WriteBytes(dir / name, bytes);
            const std::string ext = c.own.front().substr(c.own.front().size() - 3);
            const std::vector<SavedFileEntry> listed =
                ext == "KLM" ? ListSavedTimetables(dir.path()) : ListSavedFiles(dir.path(), ext);
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_EQ(listed[0].diskName, c.own.front());
            // A timetable's note names its second week's twin too.
            const std::vector<std::string> named =
                ext == "KLM" ? std::vector<std::string>{"JIKAN.kL2", "JIKAN.klm"} : std::vector<std::string>{c.twins.front()};
            EXPECT_EQ(listed[0].twins, named);
            if (ext == "KLM") {
                EXPECT_EQ(TimetablePairFileToRead(dir.path(), "JIKAN", 1), dir / "JIKAN.KL2");
                EXPECT_EQ(TimetableTwins(dir.path(), "JIKAN"), named);
            }
            EXPECT_TRUE(c.remove(dir.path(), "JIKAN"));
            EXPECT_EQ(ReadFolderState(dir.path()), twins);
            TestFileFaults().Reset();
        }
}

// An exam timetable's and a layout set's deletion killed before each of its disk steps, then the
// next start: the name's files, their backups with them, all there or all gone, its twin's as they
// were. Whole, the deletion leaves the twin alone.
TEST(SavedFiles, AnExamOrLayoutSetDeletionKilledAtEachStepIsWholeAfterTheNextStart) {
    struct Case {
        FolderState picked, twin;
        std::function<bool(const fs::path&, const std::string&)> remove;
    };
    const Case cases[] = {
        {{{"EXAMA.SKN", "cells"}, {"EXAMA.SKD", "slots"}, {"EXAMA.BKN", "cells before"}, {"EXAMA.BKD", "slots before"}},
         {{"exama.SKN", "twin cells"}, {"exama.SKD", "twin slots"}, {"exama.BKD", "twin slots before"}},
         DeleteExamPair},
        {{{"LAYA.PLD", "main"}, {"LAYA.PL1", "kind 1"}, {"LAYA.PL2", "kind 2"}, {"LAYA.BPD", "main before"}, {"LAYA.BP1", "1 before"}},
         {{"laya.PLD", "twin main"}, {"laya.PL1", "twin kind 1"}},
         DeleteLayoutSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.begin()->first);
        TempDir dir;
        FolderState fixture = c.twin;
        fixture.insert(c.picked.begin(), c.picked.end());
        const std::string name = NameWithoutExtension(c.picked.begin()->first);
        StepCrashCase crash;
        crash.folder = dir.path();
        crash.setUp = [&] { PutFolderState(dir.path(), fixture); };
        crash.operation = [&] { return c.remove(dir.path(), name); };
        crash.nextStart = [&] { EXPECT_EQ(RecoverSavedFileDeletions(dir.path()), 0); };
        const StepCrashRun run = CrashEachStep(crash);
        std::printf("deletion of %s killed at %d steps: %d left as before, %d as done\n", name.c_str(), run.steps,
                    run.asBefore, run.asDone);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
        PutFolderState(dir.path(), fixture);
        ASSERT_TRUE(c.remove(dir.path(), name));
        EXPECT_EQ(ReadFolderState(dir.path()), c.twin);
    }
}

TEST(SavedFiles, LayoutSetTimetableIsTheSecondLineWithBlanksInsideTheName) {
    TempDir dir;
    WriteBytes(dir / "a.PLD", "head\r\n2 gakki  \r\n");
    WriteBytes(dir / "b.PLD", "head\n   \n");
    WriteBytes(dir / "c.PLD", "head only");
    WriteBytes(dir / "d.PLD", "head\r\nv1.2.klm\r\n");
    EXPECT_EQ(LayoutSetTimetableText(dir / "a.PLD"), "2 gakki.KLM");
    EXPECT_EQ(LayoutSetTimetableText(dir / "d.PLD"), "v1.2.KLM");
    EXPECT_EQ(LayoutSetTimetableText(dir / "b.PLD"), "--------");
    EXPECT_EQ(LayoutSetTimetableText(dir / "c.PLD"), "--------");
    EXPECT_EQ(LayoutSetTimetableText(dir / "missing.PLD"), "--------");
}

class CopyLayoutSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work);
        fs::create_directories(target);
        WriteBytes(work / "TEMP9999.PLD", "work main\nline 2\n");
        for (int k = 1; k <= 9; ++k) {
            WriteBytes(work / ("TEMP9999.PL" + std::to_string(k)), "work " + std::to_string(k) + "\n");
            WriteBytes(target / ("OLD.PL" + std::to_string(k)), "old " + std::to_string(k) + "\r\n");
        }
        WriteBytes(target / "OLD.PLD", "old main\r\n");
        g_layoutSets.g_pldSetName = "OLD";
    }
    TempDir dir;
    fs::path work = dir / "work", target = dir / "period";
    std::array<int, 10> unsaved{};
};

TEST_F(CopyLayoutSetTest, ChangedKindsComeFromTheWorkingSetTheOthersFromTheLoadedSet) {
    unsaved[2] = unsaved[5] = 1;
    unsaved[0] = 1;
    ASSERT_EQ(CopyLayoutSet(work, target, "NEW", unsaved), 0);
    EXPECT_EQ(ReadBytes(ResolveExistingPath(target, "NEW.PLD")), "work main\r\nline 2\r\n");
    for (int k = 1; k <= 9; ++k) {
        const std::string expected = (k == 2 || k == 5) ? "work " + std::to_string(k) + "\r\n" : "old " + std::to_string(k) + "\r\n";
        EXPECT_EQ(ReadBytes(ResolveExistingPath(target, "NEW.PL" + std::to_string(k))), expected) << k;
        EXPECT_EQ(unsaved[std::size_t(k)], 0);
    }
    EXPECT_EQ(unsaved[0], 1) << "the timetable's own flag is not the set's";
    EXPECT_EQ(g_layoutSets.g_pldSetName, "NEW");
    EXPECT_FALSE(FileExists(ResolveExistingPath(target, "NEW.$$$")));
}

TEST_F(CopyLayoutSetTest, AMissingSourceSkipsItsKind) {
    fs::remove(target / "OLD.PL3");
    ASSERT_EQ(CopyLayoutSet(work, target, "NEW", unsaved), 0);
    EXPECT_FALSE(FileExists(ResolveExistingPath(target, "NEW.PL3")));
    EXPECT_TRUE(FileExists(ResolveExistingPath(target, "NEW.PL4")));
}

// Before any print-layout sheet has left a working set there is nothing to save: nothing is
// written, and the set's name and the unsaved kinds stay as they were.
TEST_F(CopyLayoutSetTest, WithoutAWorkingSetNothingIsSaved) {
    fs::remove(work / "TEMP9999.PLD");
    unsaved[3] = 1;
    const FolderState before = ReadFolderState(dir.path());
    EXPECT_EQ(CopyLayoutSet(work, target, "LAYA", unsaved), 3);
    EXPECT_FALSE(HasLayoutWorkSet(work));
    EXPECT_EQ(ReadFolderState(dir.path()), before);
    EXPECT_EQ(g_layoutSets.g_pldSetName, "OLD");
    EXPECT_EQ(unsaved[3], 1);
}

TEST_F(CopyLayoutSetTest, RefusalsAndWriteErrorsKeepTheSetName) {
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(CopyLayoutSet(work, target, "NEW", unsaved), 1);
    EXPECT_FALSE(FileExists(ResolveExistingPath(target, "NEW.PLD")));
    g_settings.g_updateSetting = 1;
    EXPECT_EQ(CopyLayoutSet(work, target, "../NEW", unsaved), 1);
    EXPECT_FALSE(FileExists(dir / "NEW.PLD"));

    unsaved[4] = 1;
    TestFileFaults().failWriteLine = 3;
    EXPECT_EQ(CopyLayoutSet(work, target, "NEW", unsaved), 2);
    EXPECT_EQ(g_layoutSets.g_pldSetName, "OLD");
    EXPECT_EQ(unsaved[4], 1) << "the kind not yet copied stays unsaved";
    EXPECT_FALSE(FileExists(ResolveExistingPath(target, "NEW.$$$")));
}

// The loaded set's kinds copied into a save under a new name while another program puts a set of
// another spelling of the loaded set's name in place (after the save's first disk step): every kind
// comes from the spelling chosen before the save began, whichever order the folder lists them in.
std::function<void()> g_otherProgramPutsASet;
TEST_F(CopyLayoutSetTest, TheLoadedSetsKindsComeFromOneSpellingWhileAnotherProgramPutsAnotherInPlace) {
    struct Spellings {
        const char* loaded;  // the loaded set's name (UTF-8)
        const char* taken;   // the only spelling whose files stand when the save begins
        const char* comes;   // the spelling another program puts in place during the save
    };
    const Spellings spellings[] = {
        {"Old", "old", "OLD"},        // OLD comes first by its bytes
        {"Q6～1", "Q6〜1", "Q6～1"},  // the program's own spelling, as a second kelmor saves it
    };
    const fs::path stage = dir / "stage";
    for (const Spellings& s : spellings)
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(std::string(s.loaded) + " copied from " + s.taken + " while " + s.comes + " comes" +
                         (backwards ? ", listed backwards" : ""));
            fs::remove_all(target);
            fs::create_directories(target);
            fs::create_directories(stage);
            // A new folder: nothing of it read or written yet.
            ForgetReadFiles();
            for (int k = 0; k <= 9; ++k) {
                const std::string ext = k == 0 ? ".PLD" : ".PL" + std::to_string(k);
                WriteBytes(target / (s.taken + ext), "taken " + std::to_string(k) + "\r\n");
                WriteBytes(stage / (s.comes + ext), "comes " + std::to_string(k) + "\r\n");
            }
            g_layoutSets.g_pldSetName = Sjis(s.loaded);
            g_otherProgramPutsASet = [&] {
                for (const fs::directory_entry& entry : fs::directory_iterator(stage))
                    fs::rename(entry.path(), target / entry.path().filename());
            };
            TestFileFaults().listedBackwards = backwards;
            TestFileFaults().beforeStep = [](long) {
                if (const auto act = std::exchange(g_otherProgramPutsASet, nullptr)) act();
            };
            unsaved = {};
            unsaved[2] = 1;
            // The working set's kind 2 again: the save before took it into its set.
            WriteBytes(work / "TEMP9999.PL2", "work 2\n");
            ASSERT_EQ(CopyLayoutSet(work, target, "NEW", unsaved), 0);
            TestFileFaults().Reset();
            EXPECT_FALSE(g_otherProgramPutsASet) << "the other program did not act during the save";
            g_otherProgramPutsASet = nullptr;
            for (int k = 1; k <= 9; ++k) {
                const std::string expected = k == 2 ? "work 2\r\n" : "taken " + std::to_string(k) + "\r\n";
                EXPECT_EQ(ReadBytes(target / ("NEW.PL" + std::to_string(k))), expected) << k;
            }
        }
}

// Each disk step of a save over an existing set fails in turn: every file of the set and its backup
// stay as they were, and so do the set's name and the unsaved kinds.
TEST_F(CopyLayoutSetTest, ASaveFailingAtAnyStepLeavesTheSetAsItWas) {
    StepFaultCase fault;
    fault.folder = target;
    fault.setUp = [&] {
        fs::remove_all(work);
        fs::remove_all(target);
        SetUp();
        WriteBytes(target / "NEW.PLD", "new main before\r\n");
        WriteBytes(target / "NEW.PL4", "new 4 before\r\n");
        WriteBytes(target / "NEW.BAK", "a backup before\r\n");
        unsaved = {};
        unsaved[4] = unsaved[7] = 1;
    };
    fault.operation = [&] { return CopyLayoutSet(work, target, "NEW", unsaved) == 0; };
    fault.check = [&](int step, bool succeeded) {
        if (succeeded) return;
        EXPECT_EQ(g_layoutSets.g_pldSetName, "OLD") << "step " << step;
        EXPECT_EQ(unsaved[4] + unsaved[7], 2) << "step " << step;
    };
    const StepFaultRun run = FailEachStep(fault);
    std::printf("layout-set save: %d steps, %d reported failures\n", run.steps, run.failures);
    EXPECT_GT(run.failures, 0);
}

// The start's settling of what cut-short saves and deletions left, in its order.
void SettleAsTheStartDoes(const fs::path& folder) {
    EXPECT_EQ(RecoverTimetableSaves(folder), 0);
    EXPECT_EQ(RecoverSavedFileDeletions(folder), 0);
    EXPECT_EQ(RecoverCutShortRewrites(folder), 0);
}

// A save over the loaded set (PLDﾌｧｲﾙ保存) killed before each of its disk steps (a child process
// ends there, as kill -9 ends the program), with hard links and without, then the next start: the
// main file and its kinds all old with their old backups, or all new with the old files as their
// backups; never the new main file beside the old kinds. The twin's files stay as they were.
TEST_F(CopyLayoutSetTest, ASaveKilledAtAnyStepIsWholeAfterTheNextStart) {
    const FolderState before{{"LAYA.PLD", "main before\r\n"}, {"LAYA.PL1", "1 before\r\n"},
                             {"LAYA.PL2", "2 before\r\n"},    {"LAYA.BPD", "main earlier\r\n"},
                             {"LAYA.BP1", "1 earlier\r\n"},   {"laya.PL1", "the twin's 1\r\n"}};
    const auto setUp = [&] {
        fs::remove_all(work);
        fs::remove_all(target);
        SetUp();
        PutFolderState(target, before);
        g_layoutSets.g_pldSetName = "LAYA";
        unsaved = {};
        unsaved[1] = unsaved[2] = 1;
    };
    StepCrashCase crash;
    crash.folder = target;
    crash.setUp = setUp;
    crash.operation = [&] { return CopyLayoutSet(work, target, "LAYA", unsaved) == 0; };
    // The working set's edits are never lost: while the set does not hold them, their cell files
    // stand in the working set, and the start takes them up as not saved.
    int takenUp = 0;
    crash.nextStart = [&] {
        SettleAsTheStartDoes(target);
        const std::array<int, 10> left = LayoutWorkSetKindsNotSaved(work);
        for (const int kind : {1, 2}) {
            const std::string k = std::to_string(kind);
            const bool inSet = ReadBytes(target / ("LAYA.PL" + k)) == "work " + k + "\r\n";
            EXPECT_TRUE(inSet || left[std::size_t(kind)] == 1) << "kind " << k;
            EXPECT_EQ(left[std::size_t(kind)] == 1, fs::exists(work / ("TEMP9999.PL" + k))) << "kind " << k;
            takenUp += left[std::size_t(kind)];
        }
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("layout-set save killed at %d steps: %d left as before, %d as done\n", run.steps, run.asBefore,
                run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
    EXPECT_GT(takenUp, 0);
    // Whole, the save keeps the set before as its backups, and the working set keeps only the edits
    // no set holds.
    setUp();
    ASSERT_EQ(CopyLayoutSet(work, target, "LAYA", unsaved), 0);
    EXPECT_EQ(ReadFolderState(target),
              (FolderState{{"LAYA.PLD", "work main\r\nline 2\r\n"}, {"LAYA.PL1", "work 1\r\n"}, {"LAYA.PL2", "work 2\r\n"},
                           {"LAYA.BPD", "main before\r\n"}, {"LAYA.BP1", "1 before\r\n"}, {"LAYA.BP2", "2 before\r\n"},
                           {"laya.PL1", "the twin's 1\r\n"}}));
    const std::array<int, 10> left = LayoutWorkSetKindsNotSaved(work);
    EXPECT_EQ(left, (std::array<int, 10>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(HasLayoutWorkSet(work)) << "the working set's main file stays";
}

// A save killed once past its commit (its last file waiting as LAYA.PL2.new.$$$) and not yet
// settled by a start is finished by the next save of the name before that one writes: the backups
// then hold the set the killed save wrote, never a mix of it and the set before.
TEST_F(CopyLayoutSetTest, TheNextSaveOfTheNameFinishesASaveKilledPastItsCommit) {
    for (const bool withoutHardLinks : {false, true}) {
        SCOPED_TRACE(withoutHardLinks ? "without hard links" : "with hard links");
        fs::remove_all(target);
        fs::create_directories(target);
        // A new folder: nothing of it read or written yet.
        ForgetReadFiles();
        PutFolderState(target, {{"LAYA.PLD", "main before\r\n"}, {"LAYA.PL1", "1 before\r\n"}, {"LAYA.PL2", "2 before\r\n"}});
        g_layoutSets.g_pldSetName = "LAYA";
        unsaved = {};
        unsaved[1] = unsaved[2] = 1;
        TestFileFaults().withoutHardLinks = withoutHardLinks;
        ASSERT_TRUE(KillWhen([&] { return CopyLayoutSet(work, target, "LAYA", unsaved) == 0; },
                             [&] { return fs::exists(target / "LAYA.PL2.new.$$$"); }));
        EXPECT_EQ(ReadBytes(target / "LAYA.PLD"), "main before\r\n") << "killed before its first file took its place";
        WriteBytes(work / "TEMP9999.PLD", "second main\n");
        WriteBytes(work / "TEMP9999.PL1", "second 1\n");
        WriteBytes(work / "TEMP9999.PL2", "second 2\n");
        ASSERT_EQ(CopyLayoutSet(work, target, "LAYA", unsaved), 0);
        TestFileFaults().Reset();
        EXPECT_EQ(ReadFolderState(target),
                  (FolderState{{"LAYA.PLD", "second main\r\n"}, {"LAYA.PL1", "second 1\r\n"}, {"LAYA.PL2", "second 2\r\n"},
                               {"LAYA.BPD", "work main\r\nline 2\r\n"}, {"LAYA.BP1", "work 1\r\n"},
                               {"LAYA.BP2", "work 2\r\n"}}));
        // The working set as SetUp makes it, for the next round.
        WriteBytes(work / "TEMP9999.PLD", "work main\nline 2\n");
        WriteBytes(work / "TEMP9999.PL1", "work 1\n");
        WriteBytes(work / "TEMP9999.PL2", "work 2\n");
    }
}

// A deletion of the name after a save killed past its commit, before any start: the deletion
// settles the save first, and the set is gone for good, the next start bringing nothing of the
// killed save back. So too where a deletion was cut short beside a save's files (its mark
// standing): the start leaves nothing of either.
TEST_F(CopyLayoutSetTest, ADeletionAfterASaveKilledPastItsCommitLeavesNothingOfTheSave) {
    PutFolderState(target, {{"LAYA.PLD", "main before\r\n"}, {"LAYA.PL1", "1 before\r\n"}, {"LAYA.PL2", "2 before\r\n"}});
    g_layoutSets.g_pldSetName = "LAYA";
    unsaved[1] = unsaved[2] = 1;
    ASSERT_TRUE(KillWhen([&] { return CopyLayoutSet(work, target, "LAYA", unsaved) == 0; },
                         [&] { return fs::exists(target / "LAYA.PL2.new.$$$"); }));
    ASSERT_TRUE(DeleteLayoutSet(target, "LAYA"));
    SettleAsTheStartDoes(target);
    EXPECT_EQ(ReadFolderState(target), FolderState{});

    PutFolderState(target, {{"LAYA.PLD", "main before\r\n"}, {"LAYA.PL1", "1 before\r\n"}, {"LAYA.PLD.$$$", "main\r\n"},
                            {"LAYA.PL1.$$$", "1\r\n"}, {"LAYA.PL2.new.$$$", "2\r\n"}, {"LAYA.PLD.del.$$$", ""}});
    SettleAsTheStartDoes(target);
    EXPECT_EQ(ReadFolderState(target), FolderState{});
}

}  // namespace
