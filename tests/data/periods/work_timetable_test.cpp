// The working copy TEMP9999 kept in step with a deletion: the lines of pieces and classes that are
// gone leave it, every other line keeps its bytes, the old pair stays as its backups, and a failed
// write leaves both files as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/timetable_pair.h"
#include "data/periods/work_timetable.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G";

std::string Line(const std::string& piece, int day, int period, const std::string& classCode) {
    char text[64];
    std::snprintf(text, sizeof text, "    ,%s,%3d,%3d,  0,  %s", piece.c_str(), day, period, classCode.c_str());
    return text;
}

// Three classes; P000000001 of class 1, P000000003 shared by classes 1 and 3 (P000000002 and class 2's
// share of P000000003 were deleted).
class PruneWorkTimetableTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        for (int c = 1; c <= 3; ++c) SetField(g_store.g_classes[std::size_t(g_store.g_classCount++)].code, Class(c));
        AddPiece("P000000001", {1});
        AddPiece("P000000003", {1, 3});
    }
    static std::string Class(int c) { return "C00000000" + std::to_string(c); }
    static void AddPiece(const char* code, const std::vector<int>& classes) {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec& p = g_store.g_pieces[std::size_t(g_store.g_pieceCount++)];
            SetField(p.code, i == 0 ? code : "CONT");
            p.classIndex = classes[i];
            SetField(p.classCode, Class(classes[i]));
        }
    }
    TempDir dir;
};

TEST_F(PruneWorkTimetableTest, LinesOfRemovedPiecesAndClassesGoAndTheRestKeepsItsBytes) {
    const std::vector<std::string> kept = {
        Line("P000000001", 1, 1, Class(1)),
        Line("P000000003", 2, 3, Class(3)),
        Line("P000000003", 9, 3, Class(1)),  // outside the week: not the deletion's to mend
        "    ;P000000002;  1;  1;  0;  C000000001",  // no cell line at all: kept as it is
        Line("P000000001", 4, 2, ""),        // written without its class
    };
    const std::string klm = kHeader + "\r\n" + kept[0] + "\r\n" + Line("P000000002", 1, 2, Class(1)) + "\r\n" +
                            kept[1] + "\r\n" + Line("P000000003", 2, 3, Class(2)) + "\r\n" + kept[2] + "\n" +
                            kept[3] + "\r\n" + kept[4] + "\r\n";
    const std::string kl2 = kHeader + "\n" + Line("P000000002", 3, 1, Class(2)) + "\n";
    WriteBytes(dir / "TEMP9999.KLM", klm);
    WriteBytes(dir / "TEMP9999.KL2", kl2);
    WriteBytes(dir / "OTHER.KLM", klm);

    ASSERT_EQ(PruneWorkTimetable(dir.path()), 3);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KLM"), kHeader + "\r\n" + kept[0] + "\r\n" + kept[1] + "\r\n" + kept[2] + "\n" +
                                                    kept[3] + "\r\n" + kept[4] + "\r\n");
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KL2"), kHeader + "\n");
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.BAK"), klm) << "each file keeps its state before as its own backup";
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.BK2"), kl2);
    EXPECT_EQ(ReadBytes(dir / "OTHER.KLM"), klm) << "a saved timetable is the user's own";

    // In step already: nothing is written, and the backups keep the state before the deletion.
    const auto before = FolderContents(dir.path());
    EXPECT_EQ(PruneWorkTimetable(dir.path()), 0);
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(PruneWorkTimetableTest, AFileThatIsNoTimetableOrNoFileAtAllIsLeftAlone) {
    const std::string notTimetable = Line("P000000002", 1, 1, Class(1)) + "\r\n";
    WriteBytes(dir / "TEMP9999.KLM", notTimetable);
    EXPECT_EQ(PruneWorkTimetable(dir.path()), 0);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KLM"), notTimetable);
    TempDir empty;
    EXPECT_EQ(PruneWorkTimetable(empty.path()), 0);
    EXPECT_TRUE(FolderContents(empty.path()).empty());
    g_settings.g_updateSetting = kUpdateOff;
    WriteBytes(dir / "TEMP9999.KLM", kHeader + "\r\n" + notTimetable);
    EXPECT_EQ(PruneWorkTimetable(dir.path()), 0) << "writing switched off";
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KLM"), kHeader + "\r\n" + notTimetable);
}

TEST_F(PruneWorkTimetableTest, AFailureAtAnyStepLeavesThePairAsItWas) {
    const std::string klm = kHeader + "\r\n" + Line("P000000002", 1, 1, Class(1)) + "\r\n";
    const std::string kl2 = kHeader + "\r\n" + Line("P000000002", 7, 1, Class(1)) + "\r\n";
    StepFaultCase c;
    c.folder = dir.path();
    c.setUp = [&] {
        PutFolderState(dir.path(), {{"TEMP9999.KLM", klm}, {"TEMP9999.KL2", kl2}, {"TEMP9999.BK2", "the week 2 of before"}});
    };
    c.operation = [] { return PruneWorkTimetable(g_settings.g_dataFolder) >= 0; };
    // A backup kept aside during the pair's save whose removal failed: the next save or start removes it.
    c.leftover = [](const std::string& name) { return name == "TEMP9999.KLM.bak.$$$" || name == "TEMP9999.KL2.bak.$$$"; };
    g_settings.g_dataFolder = dir.path();
    const StepFaultRun run = FailEachStep(c);
    EXPECT_GE(run.steps, 4) << "two files, each made and committed";
    EXPECT_GT(run.failures, 0);
}

// The prune killed before each of its disk steps (a child process ends there): the pair is read as
// the one before the deletion or the one after, never a week of each, before anything is put right;
// the next start then leaves the folder byte for byte as before or as the whole prune left it.
TEST_F(PruneWorkTimetableTest, APruneKilledAtAnyStepIsReadAsTheOldOrTheNewPairAndMadeWholeAtTheNextStart) {
    const std::string keptLine = Line("P000000001", 2, 1, Class(1)) + "\r\n";
    const std::string klm = kHeader + "\r\n" + keptLine + Line("P000000002", 1, 1, Class(1)) + "\r\n";
    const std::string kl2 = kHeader + "\r\n" + Line("P000000002", 7, 1, Class(1)) + "\r\n" + keptLine;
    const auto pairRead = [&] {
        std::string both;
        for (int file = 0; file < 2; ++file) both += ReadBytes(TimetablePairFileToRead(dir.path(), "TEMP9999", file)) + "|";
        return both;
    };
    const std::string before = klm + "|" + kl2 + "|";
    const std::string after = kHeader + "\r\n" + keptLine + "|" + kHeader + "\r\n" + keptLine + "|";
    StepCrashCase crash;
    crash.folder = dir.path();
    crash.setUp = [&] {
        PutFolderState(dir.path(), {{"TEMP9999.KLM", klm},
                                    {"TEMP9999.KL2", kl2},
                                    {"TEMP9999.BAK", "the week 1 of before"},
                                    {"TEMP9999.BK2", "the week 2 of before"}});
    };
    crash.operation = [&] { return PruneWorkTimetable(dir.path()) == 2; };
    int readBefore = 0, readAfter = 0;
    crash.nextStart = [&] {
        const std::string read = pairRead();
        readBefore += read == before;
        readAfter += read == after;
        EXPECT_TRUE(read == before || read == after) << "a week of each: " << read;
        EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("prune of the working pair killed at %d steps: read %d before, %d after; %d left as before, %d as done\n",
                run.steps, readBefore, readAfter - run.wholeRuns, run.asBefore, run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
}

// A write of TEMP9999 after a load that left lines out (NoteWorkTimetableLeftOut) makes the pair
// before its backup and marks it (TEMP9999.KPT, written first): the run's later writes, and those of
// every later run, which know it from the mark alone, leave that backup as it is until the user saves
// (ReleaseLeftOutWork), and the next write then makes its backup as every write does.
TEST_F(PruneWorkTimetableTest, TheBackupOfWhatALoadLeftOutIsMarkedForEveryRunUntilTheUserSaves) {
    g_settings.g_dataFolder = dir.path();
    const std::string kept = Line("P000000001", 1, 1, Class(1)) + "\r\n";
    const std::string klm = kHeader + "\r\n" + kept + Line("P000000002", 1, 2, Class(1)) + "\r\n";
    WriteBytes(dir / "TEMP9999.KLM", klm);
    NoteWorkTimetableLeftOut(dir.path());
    ASSERT_EQ(PruneWorkTimetable(dir.path()), 1);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.BAK"), klm);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KPT"), "TEMP9999.BAK\r\nTEMP9999.BK2\r\n");
    EXPECT_TRUE(LeftOutWorkKept(dir.path()));

    // Nothing of the run before is known but what the folder holds: a start reads the mark.
    const std::string afterFirst = ReadBytes(dir / "TEMP9999.KLM");
    WriteBytes(dir / "TEMP9999.KLM", afterFirst + Line("P000000002", 2, 2, Class(1)) + "\r\n");
    EXPECT_TRUE(KeepsEarlierWork(dir.path()));
    ASSERT_EQ(PruneWorkTimetable(dir.path()), 1);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.KLM"), afterFirst);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.BAK"), klm) << "kept by the mark";

    ReleaseLeftOutWork(dir.path());
    EXPECT_FALSE(fs::exists(dir / "TEMP9999.KPT"));
    EXPECT_FALSE(KeepsEarlierWork(dir.path()));
    const std::string beforeLast = afterFirst + Line("P000000002", 3, 2, Class(1)) + "\r\n";
    WriteBytes(dir / "TEMP9999.KLM", beforeLast);
    ASSERT_EQ(PruneWorkTimetable(dir.path()), 1);
    EXPECT_EQ(ReadBytes(dir / "TEMP9999.BAK"), beforeLast) << "the backup of the write before";

    // Writing switched off: no mark is made, nothing is written.
    g_settings.g_updateSetting = kUpdateOff;
    NoteWorkTimetableLeftOut(dir.path());
    EXPECT_EQ(PruneWorkTimetable(dir.path()), 0);
    EXPECT_FALSE(fs::exists(dir / "TEMP9999.KPT"));
}

// The marked write failed at any of its steps (the mark's, the pair's): the pair, its backups and the
// folder are as they were, no mark left behind.
TEST_F(PruneWorkTimetableTest, AMarkedWriteThatFailsAtAnyStepLeavesTheFolderAsItWas) {
    const std::string klm = kHeader + "\r\n" + Line("P000000002", 1, 1, Class(1)) + "\r\n";
    const std::string kl2 = kHeader + "\r\n" + Line("P000000002", 7, 1, Class(1)) + "\r\n";
    StepFaultCase c;
    c.folder = dir.path();
    c.setUp = [&] {
        PutFolderState(dir.path(), {{"TEMP9999.KLM", klm}, {"TEMP9999.KL2", kl2}, {"TEMP9999.BK2", "the week 2 of before"}});
        NoteWorkTimetableLeftOut(dir.path());
    };
    c.operation = [] { return PruneWorkTimetable(g_settings.g_dataFolder) >= 0; };
    c.leftover = [](const std::string& name) { return name == "TEMP9999.KLM.bak.$$$" || name == "TEMP9999.KL2.bak.$$$"; };
    c.check = [this](int, bool succeeded) {
        EXPECT_EQ(fs::exists(dir / "TEMP9999.KPT"), succeeded);
    };
    g_settings.g_dataFolder = dir.path();
    const StepFaultRun run = FailEachStep(c);
    EXPECT_GE(run.steps, 5) << "the mark, then two files, each made and committed";
    EXPECT_GT(run.failures, 0);
}

}  // namespace
