// The exam timetable files: .SKN/.SKD read and written back byte for byte, slots in .SKD order,
// a backup per file, both files or neither on a failed save, and damaged input read safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/master/code_dict.h"
#include "models/exam/exam_files.h"
#include "models/exam/exam_table.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G";

std::string Field(const std::string& text) { return text + std::string(10 - text.size(), ' '); }
std::string SlotLine(int n, const std::string& name) {
    char code[16];
    std::snprintf(code, sizeof code, "D%04d", n);
    return Field(code) + "," + Field(name) + ",     ";
}
std::string CellLine(int slot, const std::string& cls, const std::string& subject, const std::string& teacher) {
    char code[16];
    std::snprintf(code, sizeof code, "D%04d", slot);
    return Field(code) + "," + Field(cls) + "," + Field(subject) + "," + Field(teacher);
}

class ExamFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 3;
        spec.lessons = {{{1}, {1}}, {{2}, {1}}};
        spec.pieces = {{1, 0, {1}}};
        engine_test::BuildSchool(spec);
        SortCodeDict();
        g_settings.g_fileFormatType = 16;
        EmptyExamTimetable();
    }
    fs::path Skn() { return dir / "exam.SKN"; }
    fs::path Skd() { return dir / "exam.SKD"; }
    TempDir dir;
    const std::string c1 = engine_test::Code('C', 1), c2 = engine_test::Code('C', 2), c3 = engine_test::Code('C', 3);
    const std::string t1 = engine_test::Code('T', 1), t3 = engine_test::Code('T', 3);
    const std::string s1 = engine_test::Code('L', 101), s2 = engine_test::Code('L', 102);
};

TEST_F(ExamFilesTest, RoundTripIsByteExactWithSupervisorOnlyCellsAndAnEmptySlot) {
    const std::string skd = CrLf({kHeader, SlotLine(0, "6/1 1st"), SlotLine(1, "empty"), SlotLine(2, "6/2 1st")});
    const std::string skn = CrLf({kHeader, CellLine(0, c1, s1, t1), CellLine(0, c3, "", t3), CellLine(2, c2, s2, "")});
    WriteBytes(Skd(), skd);
    WriteBytes(Skn(), skn);
    g_exam.g_examDirty = 1;
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(g_exam.g_examDirty, 0);
    EXPECT_EQ(g_exam.g_examSlotCount, 3);
    EXPECT_EQ(ExamSupervisorAt(2, 0), 3);
    EXPECT_EQ(ExamSubjectAt(2, 0), 0);
    EXPECT_EQ(ExamSubjectAt(1, 2), 2);
    EXPECT_EQ(ExamSlotName(1), Field("empty"));

    fs::remove(Skn());
    fs::remove(Skd());
    // A run that has read no exam timetable of the name writes it anew.
    ForgetReadFiles();
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ReadBytes(Skd()), skd);
    EXPECT_EQ(ReadBytes(Skn()), skn);

    // Insert before the first slot and delete the empty one: save, reopen, names and cells line up.
    ASSERT_EQ(InsertExamSlot(0, "new"), 0);
    ASSERT_EQ(DeleteExamSlot(2), 0);
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ReadBytes(Skd()), CrLf({kHeader, SlotLine(0, "new"), SlotLine(1, "6/1 1st"), SlotLine(2, "6/2 1st")}));
    EXPECT_EQ(ReadBytes(Skn()), CrLf({kHeader, CellLine(1, c1, s1, t1), CellLine(1, c3, "", t3), CellLine(2, c2, s2, "")}));
    EmptyExamTimetable();
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ExamSlotName(2), Field("6/2 1st"));
    EXPECT_EQ(ExamSubjectAt(1, 2), 2);
    EXPECT_EQ(ExamSupervisorAt(0, 1), 1);
}

TEST_F(ExamFilesTest, SlotsFollowTheSlotFileOrderWhateverItsCodes) {
    // Codes out of order, one repeated, no header: the first line is data; slots take the file's order.
    WriteBytes(Skd(), CrLf({SlotLine(7, "first"), SlotLine(3, "second"), SlotLine(7, "again")}));
    WriteBytes(Skn(), CrLf({CellLine(3, c1, s1, ""), CellLine(7, c2, s2, "")}));
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(g_exam.g_examSlotCount, 2);
    EXPECT_EQ(ExamSlotName(0), Field("first"));
    EXPECT_EQ(ExamSlotCode(1), "D0001     ");
    EXPECT_EQ(ExamSubjectAt(1, 0), 2);
    EXPECT_EQ(ExamSubjectAt(0, 1), 1);
    // A second load replaces the slots rather than shifting them.
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(g_exam.g_examSlotCount, 2);
    int dEntries = 0;
    for (int i = 0; i < g_store.g_codeDictCount; ++i) dEntries += g_store.g_codeDict[std::size_t(i)].code[0] == 'D';
    EXPECT_EQ(dEntries, 2);
}

TEST_F(ExamFilesTest, ASlotFileOfMoreThanFiftyLinesIsCutWithAMessage) {
    std::vector<std::string> lines{kHeader};
    for (int i = 0; i < 60; ++i) lines.push_back(SlotLine(i, std::string("s").append(std::to_string(i))));
    WriteBytes(Skd(), CrLf(lines));
    WriteBytes(Skn(), CrLf({kHeader, CellLine(49, c1, s1, t1), CellLine(55, c2, s2, t1)}));
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_TRUE(boxes.Saw(kExamSlotsCutText));
    EXPECT_EQ(g_exam.g_examSlotCount, EXAM_MAX_SLOTS);
    EXPECT_EQ(ExamSupervisorAt(0, 49), 1);
    EXPECT_EQ(ExamSupervisorAt(1, 49), 0);
}

TEST_F(ExamFilesTest, MissingDamagedAndForeignFilesLoadAsTheyCan) {
    EXPECT_EQ(LoadExamTimetable(dir.path(), "exam"), 1);
    WriteBytes(Skd(), CrLf({kHeader, SlotLine(0, "a")}));
    EXPECT_EQ(LoadExamTimetable(dir.path(), "exam"), 1);  // slot names stay without cells
    EXPECT_EQ(g_exam.g_examSlotCount, 1);
    WriteBytes(Skn(), CrLf({"* KELMOR/2-DATA-FILE-TYPE=?", CellLine(0, c1, s1, t1)}));
    g_exam.g_examDirty = 1;
    EXPECT_EQ(LoadExamTimetable(dir.path(), "exam"), 2);
    EXPECT_EQ(g_exam.g_examDirty, 1);
    // Unknown codes, a short line, bytes that are not text and a teacher named twice in one slot.
    WriteBytes(Skn(), CrLf({kHeader, CellLine(0, "C999", s1, t1), "D0000", std::string("\x81\x00\xff", 3),
                            CellLine(0, c1, "L77", t1), CellLine(0, c2, s2, t1)}));
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ExamSubjectAt(0, 0), 0);
    EXPECT_EQ(ExamSupervisorAt(0, 0), 1);
    EXPECT_EQ(ExamSubjectAt(1, 0), 2);
    EXPECT_EQ(ExamSupervisorAt(1, 0), 0);
}

TEST_F(ExamFilesTest, EachFileKeepsItsOwnBackup) {
    ASSERT_EQ(AppendExamSlot("one"), 0);
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    const std::string oldSkn = ReadBytes(Skn()), oldSkd = ReadBytes(Skd());
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 0, 0), -1);
    ASSERT_EQ(RenameExamSlot(0, "two"), 0);
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ReadBytes(dir / "exam.BKN"), oldSkn);
    EXPECT_EQ(ReadBytes(dir / "exam.BKD"), oldSkd);
    EXPECT_EQ(g_exam.g_examDirty, 0);
}

TEST_F(ExamFilesTest, AFailedSlotFileFailsTheSaveAndWritesNothing) {
    ASSERT_EQ(AppendExamSlot("one"), 0);
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    const auto before = FolderContents(dir.path());
    ASSERT_EQ(RenameExamSlot(0, "two"), 0);
    struct Case {
        int FileFaults::*step;
        int count;
        int result;
    };
    for (const Case& c : {Case{&FileFaults::failCreate, 1, 1}, Case{&FileFaults::failWriteLine, 1, 2},
                          Case{&FileFaults::failClose, 0, 2}, Case{&FileFaults::failRename, 0, 2}}) {
        TestFileFaults().Reset();
        TestFileFaults().*c.step = c.count;
        EXPECT_EQ(SaveExamTimetable(dir.path(), "exam"), c.result);
        TestFileFaults().Reset();
        EXPECT_EQ(FolderContents(dir.path()), before);
        EXPECT_EQ(g_exam.g_examDirty, 1);
    }
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SaveExamTimetable(dir.path(), "exam"), 1);
    EXPECT_EQ(FolderContents(dir.path()), before);
}

// Each disk step of a save over both files and their backups fails in turn: both files and both
// backups stay as they were.
TEST_F(ExamFilesTest, ASaveFailingAtAnyStepLeavesBothFilesAndBackupsAsTheyWere) {
    StepFaultCase fault;
    fault.folder = dir.path();
    fault.setUp = [&] {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        WriteBytes(Skd(), CrLf({kHeader, SlotLine(0, "one")}));
        WriteBytes(Skn(), CrLf({kHeader, CellLine(0, c1, s1, t1)}));
        WriteBytes(dir / "exam.BKD", "the slots before");
        WriteBytes(dir / "exam.BKN", "the cells before");
        ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
        ASSERT_EQ(RenameExamSlot(0, "two"), 0);
    };
    fault.operation = [&] { return SaveExamTimetable(dir.path(), "exam") == 0; };
    // A backup kept aside during the save whose removal failed: the next save or start removes it.
    fault.leftover = [](const std::string& name) { return name == "exam.SKD.bak.$$$" || name == "exam.SKN.bak.$$$"; };
    fault.check = [&](int step, bool succeeded) {
        if (!succeeded) {
            EXPECT_EQ(g_exam.g_examDirty, 1) << "step " << step;
            return;
        }
        EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
        EXPECT_FALSE(fs::exists(dir / "exam.SKD.bak.$$$")) << "step " << step;
        EXPECT_FALSE(fs::exists(dir / "exam.SKN.bak.$$$")) << "step " << step;
        EXPECT_EQ(ReadBytes(dir / "exam.BKD"), CrLf({kHeader, SlotLine(0, "one")})) << "step " << step;
    };
    const StepFaultRun run = FailEachStep(fault);
    std::printf("exam timetable save: %d steps, %d reported failures\n", run.steps, run.failures);
    EXPECT_GT(run.failures, 0);
}

// A save over both files and their backups killed before each of its disk steps (a child process
// ends there, as kill -9 ends the program), with hard links and without, then the next start (its
// settling of saves, deletions and rewrites, in its order): the slot names and the cells both old
// with their old backups, or both new with the old files as their backups; never the new slot names
// beside the old cells, which would name other slots.
TEST_F(ExamFilesTest, ASaveKilledAtAnyStepIsWholeAfterTheNextStart) {
    const std::string skd = CrLf({kHeader, SlotLine(0, "one")}), skn = CrLf({kHeader, CellLine(0, c1, s1, t1)});
    const auto setUp = [&] {
        PutFolderState(dir.path(), {{"exam.SKD", skd}, {"exam.SKN", skn}, {"exam.BKD", "the slots before"},
                                    {"exam.BKN", "the cells before"}});
        ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
        // A slot before the first: both files change, the cells naming their slots anew.
        ASSERT_EQ(InsertExamSlot(0, "new"), 0);
    };
    StepCrashCase crash;
    crash.folder = dir.path();
    crash.setUp = setUp;
    crash.operation = [&] { return SaveExamTimetable(dir.path(), "exam") == 0; };
    crash.nextStart = [&] {
        EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
        EXPECT_EQ(RecoverSavedFileDeletions(dir.path()), 0);
        EXPECT_EQ(RecoverCutShortRewrites(dir.path()), 0);
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("exam timetable save killed at %d steps: %d left as before, %d as done\n", run.steps, run.asBefore,
                run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
    // Whole, the save keeps the pair before as its backups.
    setUp();
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ReadFolderState(dir.path()),
              (FolderState{{"exam.SKD", CrLf({kHeader, SlotLine(0, "new"), SlotLine(1, "one")})},
                           {"exam.SKN", CrLf({kHeader, CellLine(1, c1, s1, t1)})},
                           {"exam.BKD", skd},
                           {"exam.BKN", skn}}));
}

TEST_F(ExamFilesTest, TheOldFiveByteCodesOfTypeFourReadBack) {
    g_settings.g_fileFormatType = 4;
    ASSERT_EQ(AppendExamSlot("one"), 0);
    ASSERT_EQ(SetExamCell(EXAM_CLASS_ROWS, EXAM_SET_SUPERVISOR, 0, 1, 2), -1);
    ASSERT_EQ(SaveExamTimetable(dir.path(), "exam"), 0);
    const std::string skd = ReadBytes(Skd());
    EXPECT_NE(skd.find("\r\nD0000,one       ,     \r\n"), std::string::npos) << skd;
    EmptyExamTimetable();
    ASSERT_EQ(LoadExamTimetable(dir.path(), "exam"), 0);
    EXPECT_EQ(ExamSupervisorAt(1, 0), 3);
}

}  // namespace
