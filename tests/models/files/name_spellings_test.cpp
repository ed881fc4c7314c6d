// One name, one set of files. A folder holds a name's files only under two spellings other than
// the program's own (another case of its letters; 〜 where the program writes ～), and the name is
// saved and then deleted through each kind's own operation (a two-week timetable, an exam
// timetable, a layout set): both take the files of one spelling, the one the list shows, for every
// ending. The other spelling's files, their backups included, keep their bytes, whichever order
// the folder is listed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/exam/exam_files.h"
#include "models/exam/exam_table.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

struct Kind {
    const char* label;
    std::vector<std::string> files;  // what a save writes; each keeps its backup (BackupExtensionOf)
    const char* listed;              // the extension its list shows
    std::function<bool(const fs::path&, const std::string&)> save, remove;
};

// The spellings of one name: as typed (the program's own spelling, of which no file stands), the
// spelling whose files are the name's, and the other, left alone.
struct Spellings {
    const char* typed;
    const char* taken;
    const char* other;
};
const Spellings kSpellings[] = {
    {"Exama", "EXAMA", "exama"},  // the first by its bytes
    {"Q6～1", "Q6〜1", "q6〜1"},  // both in the other Unicode form
    {"Q6～1", "q6～1", "Q6〜1"},  // the program's form before the first by bytes
};

class NameSpellings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        const fs::path school = dir / "school";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", school, fs::copy_options::recursive);
        ASSERT_EQ(LoadDataFolder(school, EDITION_JUNIOR_HIGH, {}), 0);
        RefreshPieceKinds();
        // The two-week timetable has a file for each week.
        auto& s = g_settings;
        s.g_timetableMode = TT_MODE_FIXED;
        s.g_alternateSaturday = 0;
        s.g_week1Days = 5;
        s.g_cycleDays = s.g_cycleDaysCopy = 10;
        s.g_slotsPerCycle = 10 * s.g_periodsPerDay;
        ASSERT_EQ(AppendExamSlot("one"), 0);
        fs::create_directories(work);
        fs::create_directories(folder);
        for (const char* ext : {".PLD", ".PL1", ".PL2"}) WriteBytes(work / (std::string("TEMP9999") + ext), std::string("work ") + ext + "\r\n");
    }
    void TearDown() override { TestFileFaults().Reset(); }

    std::vector<Kind> Kinds() {
        return {
            {"timetable", {".KLM", ".KL2"}, ".KLM",
             [](const fs::path& f, const std::string& n) { return SaveTimetableFiles(f, n) == TIMETABLE_SAVED; },
             [](const fs::path& f, const std::string& n) { return DeleteTimetablePair(f, n); }},
            {"exam timetable", {".SKN", ".SKD"}, ".SKN",
             [](const fs::path& f, const std::string& n) { return SaveExamTimetable(f, n) == 0; },
             [](const fs::path& f, const std::string& n) { return DeleteExamPair(f, n); }},
            {"layout set", {".PLD", ".PL1", ".PL2"}, ".PLD",
             [this](const fs::path& f, const std::string& n) {
                 // A set's save takes the working set's edits it saved out of the working set: each
                 // save has edits of its own.
                 for (const char* ext : {".PLD", ".PL1", ".PL2"})
                     WriteBytes(work / (std::string("TEMP9999") + ext), std::string("work ") + ext + "\r\n");
                 std::array<int, 10> unsaved{};
                 unsaved[1] = unsaved[2] = 1;
                 return CopyLayoutSet(work, f, n, unsaved) == 0;
             },
             [](const fs::path& f, const std::string& n) { return DeleteLayoutSet(f, n); }},
        };
    }

    TempDir dir;
    fs::path work = dir / "work", folder = dir / "saved";
};

TEST_F(NameSpellings, ASaveAndADeletionTakeTheFilesOfOneSpellingForEveryEnding) {
    for (const Kind& kind : Kinds())
        for (const Spellings& s : kSpellings)
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(std::string(kind.label) + ": " + s.typed + " beside " + s.taken + " and " + s.other +
                             (backwards ? ", listed backwards" : ""));
                TestFileFaults().listedBackwards = backwards;
                // The spelling taken holds the files alone; the other also their backups, which a
                // look-up of each ending on its own took for the name's.
                FolderState before;
                for (const std::string& ext : kind.files) {
                    before[s.taken + ext] = std::string("taken ") + ext + "\r\n";
                    before[s.other + ext] = std::string("other ") + ext + "\r\n";
                    before[s.other + BackupExtensionOf(ext)] = std::string("other backup ") + ext + "\r\n";
                }
                PutFolderState(folder, before);
                // Put by the test as the program finds them, not by another program's run.
                NoteFilesAsTheyStand(folder);

                // The list shows the spelling taken, and names the other's file as its twin.
                const std::vector<SavedFileEntry> listed =
                    kind.files.front() == ".KLM" ? ListSavedTimetables(folder) : ListSavedFiles(folder, kind.listed + 1);
                ASSERT_EQ(listed.size(), 1u);
                EXPECT_EQ(listed[0].diskName, s.taken + std::string(kind.listed));
                std::vector<std::string> twins{s.other + std::string(kind.listed)};
                // Every file of a timetable pair of another spelling is named, its backups too.
                if (kind.files.front() == ".KLM")
                    for (const char* ext : {".BAK", ".BK2", ".KL2"}) twins.insert(twins.end() - 1, std::string(s.other) + ext);
                EXPECT_EQ(listed[0].twins, twins);

                ASSERT_TRUE(kind.save(folder, Sjis(s.typed)));
                FolderState after = ReadFolderState(folder);
                FolderState expected = before;
                for (const std::string& ext : kind.files) {
                    expected[s.taken + BackupExtensionOf(ext)] = before[s.taken + ext];
                    EXPECT_NE(after[s.taken + ext], before[s.taken + ext]) << s.taken + ext << " is not the one written";
                    expected[s.taken + ext] = after[s.taken + ext];
                }
                EXPECT_EQ(after, expected) << "the save wrote the spelling taken, each old file its backup";

                ASSERT_TRUE(kind.remove(folder, Sjis(s.typed)));
                FolderState others;
                for (const auto& [name, bytes] : before)
                    if (name.compare(0, std::string(s.other).size(), s.other) == 0) others[name] = bytes;
                EXPECT_EQ(ReadFolderState(folder), others) << "the deletion took the spelling taken, its backups with it";
            }
}

// Files under the old Shift-JIS form of the name (copied from an older folder) beside the save of
// the name: the old file of the very name takes its UTF-8 name and is the backup, whatever stands
// in another case beside it; an old file of the name in another case of its letters is another
// spelling's, written under its own name. Every reader then reads what the save wrote, and no other
// file changes.
TEST_F(NameSpellings, ASaveBesideOldShiftJisFilesWritesTheFilesEveryReaderReads) {
    struct Case {
        const char* label;
        std::string typed;       // the name saved (Shift-JIS)
        std::string oldTaken;    // the old Shift-JIS file name the save takes
        std::string takenAfter;  // the name its files stand under after the save
        std::string other;       // a file of another spelling beside it (empty: none)
    };
    const Case cases[] = {
        {"an old file of the name in another case", Sjis("本番A"), Sjis("本番a"), Sjis("本番a"), ""},
        {"an old file of the very name beside a UTF-8 file in another case", Sjis("本番A"), Sjis("本番A"), "本番A",
         "本番a"},
    };
    for (const Kind& kind : Kinds())
        for (const Case& c : cases)
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(std::string(kind.label) + ": " + c.label + (backwards ? ", listed backwards" : ""));
                TestFileFaults().listedBackwards = backwards;
                FolderState before;
                for (const std::string& ext : kind.files) {
                    before[c.oldTaken + ext] = std::string("old ") + ext + "\r\n";
                    if (!c.other.empty()) {
                        before[c.other + ext] = std::string("other ") + ext + "\r\n";
                        before[c.other + BackupExtensionOf(ext)] = std::string("other backup ") + ext + "\r\n";
                    }
                }
                PutFolderState(folder, before);
                // Put by the test as the program finds them, not by another program's run.
                NoteFilesAsTheyStand(folder);

                ASSERT_TRUE(kind.save(folder, c.typed));
                FolderState after = ReadFolderState(folder);
                FolderState expected = before;
                for (const std::string& ext : kind.files) {
                    expected.erase(c.oldTaken + ext);
                    expected[c.takenAfter + BackupExtensionOf(ext)] = before[c.oldTaken + ext];
                    EXPECT_NE(after[c.takenAfter + ext], before[c.oldTaken + ext]) << c.takenAfter + ext << " is not the one written";
                    expected[c.takenAfter + ext] = after[c.takenAfter + ext];
                    // What every reader of the name reads.
                    EXPECT_EQ(ReadBytes(UserFileGroup(folder, c.typed, UserFileEndingsOf(ext)).File(ext)),
                              after[c.takenAfter + ext])
                        << ext << ": a reader of the name reads what the save wrote";
                }
                EXPECT_EQ(after, expected) << "the save wrote the name's files, each old file its backup";
            }
}

// A deletion of the name cut short (its mark standing, some of its files left, as a kill leaves them
// before the next start) is finished by the next save of the name before it writes: no file of the
// exam timetable or the layout set deleted, nor a backup of one, joins the one saved.
TEST_F(NameSpellings, ASaveFinishesADeletionOfItsNameCutShortFirst) {
    struct Case {
        FolderState left;
        std::vector<std::string> saved;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {{{"EXAMA.SKN.del.$$$", ""}, {"EXAMA.SKN", "cells deleted"}, {"EXAMA.BKN", "cells before"}},
         {"EXAMA.SKD", "EXAMA.SKN"},
         [this] { return SaveExamTimetable(folder, "EXAMA") == 0; }},
        {{{"LAYA.PLD.del.$$$", ""}, {"LAYA.PLD", "main deleted"}, {"LAYA.PL2", "kind 2 deleted"}, {"LAYA.BP1", "kind 1 before"}},
         {"LAYA.PL1", "LAYA.PLD"},
         [this] {
             std::array<int, 10> unsaved{};
             unsaved[1] = 1;
             return CopyLayoutSet(work, folder, "LAYA", unsaved) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.front());
        PutFolderState(folder, c.left);
        ASSERT_TRUE(c.save());
        std::vector<std::string> names;
        for (const auto& [name, bytes] : ReadFolderState(folder)) names.push_back(name);
        EXPECT_EQ(names, c.saved);
    }
}

}  // namespace
