// A timetable read or written by this program and changed since by another program (a line added,
// the pair or the school's tables removed by an import, a pair made where none stood) is never
// written over: the save stops before its first write, nothing on disk changes, and the box names
// the files. Where nothing changed elsewhere, or the name's files were never read here, it saves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/files/timetable_files.h"
#include "tests/models/files/timetable_school.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

class TimetableChangedElsewhereTest : public ::testing::Test {
public:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // A fresh run of this program on a copy of the junior-high demo data in its own folder.
    void Start(const std::string& at) {
        ResetAllState();
        folder = dir / at;
        LoadTimetableSchool(folder);
    }

    void PlaceAPiece() { PlaceFirstFittingPiece(); }

    // The files of the pair name that the mode writes, by name.
    std::vector<std::string> PairNames(const std::string& name) {
        std::vector<std::string> names{name + ".KLM"};
        if (g_settings.g_timetableMode != TT_MODE_WEEKLY) names.push_back(name + ".KL2");
        return names;
    }

    // Another program, under the folder's lock, as a second window or computer works in it.
    bool AsAnotherProgram(const std::function<bool()>& change) {
        return RunAsAnotherProgram([&] {
                   const FolderLock lock(folder);
                   return lock.Held() && change();
               }) == 0;
    }

    bool AddLine(const std::string& file) {
        const std::string bytes = ReadBytes(folder / file);
        const std::size_t lastLine = bytes.rfind('\n', bytes.size() - 2);
        WriteBytes(folder / file, bytes + bytes.substr(lastLine + 1));
        return true;
    }

    TempDir dir;
    fs::path folder;
};

struct ChangeElsewhere {
    const char* name;
    const char* timetable;
    // What this program did with the timetable before: saved it, opened it, or both.
    std::function<bool(TimetableChangedElsewhereTest&)> before;
    // What the other program did to the folder then.
    std::function<bool(TimetableChangedElsewhereTest&)> other;
    // The files the box names, in their order.
    std::function<std::vector<std::string>(TimetableChangedElsewhereTest&)> named;
};

TEST_F(TimetableChangedElsewhereTest, SaveStopsBeforeItsFirstWriteAndNamesWhatAnotherProgramChanged) {
    const auto saved = [](const char* name) {
        return [name](TimetableChangedElsewhereTest& t) {
            t.PlaceAPiece();
            return SaveTimetableFile(name) == TimetableFileResult::kDone;
        };
    };
    const ChangeElsewhere cases[] = {
        {"a line added to the pair this program saved", "JIKAN", saved("JIKAN"),
         [](TimetableChangedElsewhereTest& t) { return t.AddLine("JIKAN.KLM"); },
         [](TimetableChangedElsewhereTest&) { return std::vector<std::string>{"JIKAN.KLM"}; }},
        {"an import removed the pieces, the teachers and the pair this program opened", "SAMPLE01",
         [&](TimetableChangedElsewhereTest& t) {
             return saved("SAMPLE01")(t) && OpenTimetableByName(t.folder, "SAMPLE01", nullptr) == 1;
         },
         [](TimetableChangedElsewhereTest& t) {
             for (const std::string& file : t.PairNames("SAMPLE01")) fs::remove(t.folder / file);
             return fs::remove(t.folder / "KLMPIEB0.DAT") && fs::remove(t.folder / "KLMTEAB0.DAT");
         },
         [](TimetableChangedElsewhereTest& t) {
             std::vector<std::string> named = t.PairNames("SAMPLE01");
             named.insert(named.end(), {"KLMPIEB0.DAT", "KLMTEAB0.DAT"});
             return named;
         }},
        {"a pair made where this program opened none", "NEU",
         [](TimetableChangedElsewhereTest& t) {
             if (OpenTimetableByName(t.folder, "NEU", nullptr) != 1) return false;
             t.PlaceAPiece();
             return true;
         },
         [](TimetableChangedElsewhereTest& t) {
             WriteBytes(t.folder / "NEU.KLM", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
             return true;
         },
         [](TimetableChangedElsewhereTest&) { return std::vector<std::string>{"NEU.KLM"}; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("case" + std::to_string(n++));
        ASSERT_TRUE(c.before(*this));
        ASSERT_TRUE(AsAnotherProgram([&] { return c.other(*this); }));
        PlaceAPiece();
        const auto left = FolderEntries(folder);
        {
            ScriptedMessages messages;
            EXPECT_EQ(SaveTimetableFile(c.timetable), TimetableFileResult::kRefused);
            EXPECT_TRUE(messages.boxes().empty()) << "no box while the save holds the folder's lock";
        }
        EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
        std::vector<fs::path> named;
        for (const std::string& file : c.named(*this)) named.push_back(folder / file);
        ScriptedMessages messages;
        messages.Answer(IDOK);
        TellTimetableChangedElsewhere();
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes()[0].text, ChangedFilesMessage(named));
        EXPECT_EQ(messages.boxes()[0].caption, "時間割保存");
        // Told once: a later refusal for another reason names nothing left over.
        TellTimetableChangedElsewhere();
        EXPECT_EQ(messages.boxes().size(), 1u);
    }
}

TEST_F(TimetableChangedElsewhereTest, SavesWhereNothingChangedElsewhereOrTheNameWasNeverReadHere) {
    Start("school");
    PlaceAPiece();
    ASSERT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kDone);
    // Another program took the folder's lock and let it go without a change.
    ASSERT_TRUE(AsAnotherProgram([] { return true; }));
    ScriptedMessages messages;
    for (int round = 0; round < 2; ++round) {
        PlaceAPiece();
        EXPECT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kDone);
    }
    // A name another program wrote that this one never read: the dialog's question asks about
    // writing over it; the save itself goes on.
    ASSERT_TRUE(AsAnotherProgram([&] {
        WriteBytes(folder / "OTHER.KLM", ReadBytes(folder / "JIKAN.KLM"));
        return true;
    }));
    const std::string jikan = ReadBytes(folder / "JIKAN.KLM");
    PlaceAPiece();
    EXPECT_EQ(SaveTimetableFile("OTHER"), TimetableFileResult::kDone);
    EXPECT_NE(ReadBytes(folder / "OTHER.KLM"), jikan);
    // Deleted by this program, the name is a new one again.
    ASSERT_TRUE(DeleteTimetablePairFiles(folder, "JIKAN"));
    EXPECT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kDone);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(TimetableFilesChangedElsewhere().empty());
}

namespace {
// The hook of the save's disk steps: once the pair's .KLM holds bytes other than before (the save's
// rename is done), another program adds a line to it, as a program that takes no lock does right
// after the rename.
fs::path g_renamedKlm;
std::string g_klmBefore;
bool g_lineAdded = false;
void AddLineOnceRenamed(long) {
    if (g_lineAdded || !fs::exists(g_renamedKlm) || ReadBytes(g_renamedKlm) == g_klmBefore) return;
    g_lineAdded = RunAsAnotherProgram([] {
                      const std::string bytes = ReadBytes(g_renamedKlm);
                      WriteBytes(g_renamedKlm, bytes + bytes.substr(bytes.rfind('\n', bytes.size() - 2) + 1));
                      return true;
                  }) == 0;
}
}  // namespace

// What a save wrote is known from the bytes it wrote: a line another program adds between the
// save's rename and its end is that program's change, which the next save finds: it stops before
// its first write and names the file. Read back from disk after the rename, the record took the
// line as this program's own, and the next save wrote over it without a word.
TEST_F(TimetableChangedElsewhereTest, ALineAddedRightAfterTheSavesRenameIsFoundByTheNextSave) {
    Start("school");
    // Saved twice before, the pair has a backup, which the save under test sets aside before its
    // renames and removes after them: a disk step between the rename and the save's end.
    for (int round = 0; round < 2; ++round) {
        PlaceAPiece();
        ASSERT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kDone);
    }
    g_renamedKlm = folder / "JIKAN.KLM";
    g_klmBefore = ReadBytes(g_renamedKlm);
    g_lineAdded = false;
    PlaceAPiece();
    TestFileFaults().beforeStep = &AddLineOnceRenamed;
    const TimetableFileResult saved = SaveTimetableFile("JIKAN");
    TestFileFaults().Reset();
    ASSERT_EQ(saved, TimetableFileResult::kDone);
    ASSERT_TRUE(g_lineAdded) << "no disk step after the rename";

    PlaceAPiece();
    const auto left = FolderEntries(folder);
    {
        ScriptedMessages messages;
        EXPECT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kRefused);
    }
    EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "") << "the other's line was written over";
    ScriptedMessages messages;
    messages.Answer(IDOK);
    TellTimetableChangedElsewhere();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, ChangedFilesMessage({g_renamedKlm}));
}

TEST_F(TimetableChangedElsewhereTest, WorkingCopyChangedByAnotherProgramIsNotWrittenAgain) {
    Start("school");
    PlaceAPiece();
    ASSERT_TRUE(KeepWorkTimetable());
    const std::string klm = std::string(kWorkTimetableName) + ".KLM";
    ASSERT_TRUE(AsAnotherProgram([&] { return AddLine(klm); }));
    PlaceAPiece();
    ASSERT_EQ(g_placement.g_timetableModified, 1);
    const auto left = FolderEntries(folder);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_FALSE(KeepWorkTimetable());
    EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, ChangedFilesMessage({folder / klm}));
    // The work is still the store's, to be saved under a new name.
    EXPECT_EQ(g_placement.g_timetableModified, 1);
}

}  // namespace
