// An exam timetable (.SKD/.SKN) or a layout set (.PLD/.PLn) that this program read or wrote, and that
// another program changed since (a line added, a file made where this one found none, the school's
// tables removed by an import), is never written over: the save stops before its first write,
// nothing on disk changes, and the files are named. A table that another program rewrote with the
// very records this program holds stops nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "models/exam/exam_files.h"
#include "models/exam/exam_table.h"
#include "models/print/pld_file.h"
#include "tests/models/files/timetable_school.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace file_sets_elsewhere {

class FileSetsChangedElsewhereTest : public ::testing::Test {
public:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    void Start(const std::string& at) {
        ResetAllState();
        folder = dir / at;
        LoadTimetableSchool(folder);
        EmptyExamTimetable();
        ASSERT_EQ(AppendExamSlot("mid"), 0);
        work = folder / "work";
        fs::create_directories(work);
        WriteBytes(work / "TEMP9999.PLD", "* KELMOR/2-DATA-FILE-TYPE=G\r\nJIKAN\r\n");
        WriteBytes(work / "TEMP9999.PL2", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
    }

    // Another program, under the folder's lock, as a second window or computer works in it.
    bool AsAnotherProgram(const std::function<bool()>& change) {
        return RunAsAnotherProgram([&] {
                   const FolderLock lock(folder);
                   return lock.Held() && change();
               }) == 0;
    }

    bool AddLine(const std::string& file) {
        const fs::path path = ResolveExistingPath(folder, file);
        WriteBytes(path, ReadBytes(path) + "* another program's line\r\n");
        return true;
    }

    int SaveExam() { return SaveExamTimetable(folder, "EXAM"); }
    int SaveLayout() {
        std::array<int, 10> unsaved{};
        unsaved[2] = 1;
        return CopyLayoutSet(work, folder, "SET", unsaved);
    }

    TempDir dir;
    fs::path folder, work;
};

struct SetChange {
    const char* name;
    bool exam;  // else the layout set
    // What this program did with the set before.
    std::function<bool(FileSetsChangedElsewhereTest&)> before;
    // What the other program did to the folder then.
    std::function<bool(FileSetsChangedElsewhereTest&)> other;
    std::vector<std::string> named;
};

TEST_F(FileSetsChangedElsewhereTest, SaveStopsBeforeItsFirstWriteAndNamesWhatAnotherProgramChanged) {
    const SetChange cases[] = {
        {"a line added to the exam timetable this program saved", true,
         [](FileSetsChangedElsewhereTest& t) { return t.SaveExam() == 0; },
         [](FileSetsChangedElsewhereTest& t) { return t.AddLine("EXAM.SKN"); }, {"EXAM.SKN"}},
        {"an exam timetable made where this program opened none", true,
         [](FileSetsChangedElsewhereTest& t) { return LoadExamTimetable(t.folder, "EXAM") == 1; },
         [](FileSetsChangedElsewhereTest& t) {
             WriteBytes(t.folder / "EXAM.SKD", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
             return true;
         },
         {"EXAM.SKD"}},
        {"an import removed the teachers that the exam timetable's supervisors name", true,
         [](FileSetsChangedElsewhereTest& t) { return t.SaveExam() == 0; },
         [](FileSetsChangedElsewhereTest& t) { return fs::remove(t.folder / "KLMTEAB0.DAT"); }, {"KLMTEAB0.DAT"}},
        {"a line added to the layout set this program saved", false,
         [](FileSetsChangedElsewhereTest& t) { return t.SaveLayout() == 0; },
         [](FileSetsChangedElsewhereTest& t) { return t.AddLine("SET.PL2"); }, {"SET.PL2"}},
        {"a kind of the layout set this program read, made where it found none", false,
         [](FileSetsChangedElsewhereTest& t) {
             WriteBytes(t.folder / "SET.PLD", "* KELMOR/2-DATA-FILE-TYPE=G\r\n\r\n");
             return LoadPldFile(t.folder, "SET", 2) == kPldMissing;
         },
         [](FileSetsChangedElsewhereTest& t) {
             WriteBytes(t.folder / "SET.PL2", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
             return true;
         },
         {"SET.PL2"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("case" + std::to_string(n++));
        ASSERT_TRUE(c.before(*this));
        ASSERT_TRUE(AsAnotherProgram([&] { return c.other(*this); }));
        const auto left = FolderEntries(folder);
        ScriptedMessages messages;
        std::vector<fs::path> named;
        for (const std::string& file : c.named) named.push_back(folder / file);
        if (c.exam) {
            EXPECT_EQ(SaveExam(), kExamChangedElsewhere);
            EXPECT_EQ(ExamFilesChangedElsewhere(), named);
        } else {
            EXPECT_EQ(SaveLayout(), kLayoutSetChangedElsewhere);
            EXPECT_EQ(LayoutSetChangedElsewhere(), named);
        }
        EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
        EXPECT_TRUE(messages.boxes().empty()) << "no box while the save holds the folder's lock";
    }
}

// Where nothing changed elsewhere, or another program rewrote a table with the records this one
// holds (a resave of the same school), the sets are saved, and saved again.
TEST_F(FileSetsChangedElsewhereTest, SavesWhereNothingChangedElsewhereOrATableHoldsWhatThisProgramHolds) {
    Start("school");
    ASSERT_EQ(SaveExam(), 0);
    ASSERT_EQ(SaveLayout(), 0);
    ASSERT_TRUE(AsAnotherProgram([] { return true; }));
    // This program gives the first teacher a period more, unsaved; another program makes the same
    // change and saves the teachers.
    g_store.g_teachers[0].periodsPerWeek += 1;
    g_store.g_teachersDirty = 1;
    const std::string teachers = ReadBytes(folder / "KLMTEAB0.DAT");
    ASSERT_TRUE(AsAnotherProgram([&] {
        ForgetReadFiles();
        return SaveDataFile(4) == 0;
    }));
    ASSERT_NE(ReadBytes(folder / "KLMTEAB0.DAT"), teachers);
    ScriptedMessages messages;
    ASSERT_EQ(AppendExamSlot("end"), 0);
    EXPECT_EQ(SaveExam(), 0);
    EXPECT_NE(ReadBytes(folder / "EXAM.SKD").find("end"), std::string::npos);
    EXPECT_EQ(SaveLayout(), 0);
    // Deleted by this program, the names are new ones again.
    ASSERT_TRUE(DeleteExamPair(folder, "EXAM"));
    ASSERT_TRUE(DeleteLayoutSet(folder, "SET"));
    EXPECT_EQ(SaveExam(), 0);
    EXPECT_EQ(SaveLayout(), 0);
    EXPECT_TRUE(messages.boxes().empty());
}

}  // namespace file_sets_elsewhere
