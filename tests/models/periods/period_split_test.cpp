// The period split: subjects grouped by grade, totals of units x weeks, periods kept in date
// order and free of overlaps, and the folders and the period list it writes, a failed period taken
// back while the others are written.
#include "models/periods/period_split.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/files/file_util.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/subject_name_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/periods/new_data_set.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

SplitDate D(int month, int day) { return {month < 4 ? 2025 : 2024, month, day}; }

class PeriodSplit : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        std::string failure;
        ASSERT_TRUE(WriteStandardData(fs::path(KELMOR_SOURCE_DIR) / kStandardDataFolderName, dir_.path(), {2, 2, 2},
                                      kNamingDigits, failure));
        fs::copy_file(fs::path(KELMOR_DEMO_DIR) / "demo-jhs" / "KLMBAS00.DAT", dir_ / "KLMBAS00.DAT");
        LoadSplitSubjects(model_, dir_.path());
        ASSERT_EQ(LoadSplitAnnualUnits(model_, dir_.path()), 1);
        FillAnnualRowFromTable(model_);
    }
    int AddPeriod(SplitDate start, SplitDate end, int weeks) {
        const int row = InsertSplitPeriod(model_, NewSplitPeriodRow(model_, start, end));
        EXPECT_TRUE(SetWeeks(model_, weeks, row));
        return row;
    }
    // The units of a subject code in a folder's subject-name file.
    int UnitsIn(const fs::path& folder, const char* code) {
        ResetAllState();
        g_store.g_subjectNames.assign(64, SubjectNameRec{});
        EXPECT_GE(LoadSubjectNames(folder, kSubjectNameFileBase), 0);
        for (int i = 0; i < g_store.g_subjectNameCount; ++i)
            if (std::memcmp(g_store.g_subjectNames[std::size_t(i)].code, code, 10) == 0)
                return g_store.g_subjectNames[std::size_t(i)].units;
        return -1;
    }

    TempDir dir_;
    SplitModel model_;
};

TEST_F(PeriodSplit, SubjectsAreGroupedByGradeWithTheirAnnualUnits) {
    // 12 subjects in each grade; the placeholder L999999999 is in no group.
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(model_.groups[std::size_t(g - 1)].size(), 12u);
    EXPECT_EQ(model_.subjects.size(), 37u);
    EXPECT_EQ(GetSubjectIndex(model_, 1, 12), -1);
    // 国語 of grade 1: 4 units a week, 140 a year.
    EXPECT_EQ(GetSplitUnits(model_, 1, 0, 0), 140);
    AnnualUnitRec entry;
    ASSERT_TRUE(GetSubjectAnnualUnit(model_, 1, 0, entry));
    EXPECT_EQ(entry.referenceMin, 140);
    EXPECT_EQ(GetGroupSum(model_, 1, 0), 35 * (4 + 3 + 4 + 3 + 1 + 1 + 3 + 2 + 4 + 1 + 1 + 2));
}

TEST_F(PeriodSplit, TotalsWeighUnitsByWeeksAndLimitsHold) {
    const int first = AddPeriod(D(4, 1), D(7, 31), 10);
    const int second = AddPeriod(D(9, 1), D(3, 31), 25);
    ASSERT_TRUE(SetSplitUnits(model_, 2, 1, 0, first));
    ASSERT_TRUE(SetSplitUnits(model_, 1, 1, 0, second));
    EXPECT_EQ(GetSubjectTotal(model_, 1, 0), 45);
    EXPECT_EQ(GetGroupSum(model_, 1, first), 2);
    EXPECT_FALSE(SetSplitUnits(model_, -1, 1, 0, first));
    EXPECT_FALSE(SetSplitUnits(model_, 100, 1, 0, first));
    EXPECT_TRUE(SetSplitUnits(model_, 999, 1, 0, 0));
    EXPECT_FALSE(SetSplitUnits(model_, 1000, 1, 0, 0));
    EXPECT_FALSE(SetWeeks(model_, 0, first));
    EXPECT_FALSE(SetWeeks(model_, 100, first));
    EXPECT_FALSE(RemoveSplitPeriod(model_, 0));
    EXPECT_TRUE(RemoveSplitPeriod(model_, first));
    EXPECT_EQ(GetSubjectTotal(model_, 1, 0), 25);
}

TEST_F(PeriodSplit, PeriodsStayInDateOrderAndOverlapsAreFound) {
    AddPeriod(D(9, 1), D(12, 31), 1);
    AddPeriod(D(4, 1), D(5, 31), 1);
    AddPeriod(D(4, 1), D(7, 31), 1);  // same start, later end: before 4/1-5/31
    AddPeriod(D(1, 8), D(3, 31), 1);
    std::vector<std::string> order;
    for (std::size_t r = 1; r < model_.rows.size(); ++r) order.push_back(SplitPeriodText(model_.rows[r]));
    EXPECT_EQ(order, (std::vector<std::string>{"4/1-7/31", "4/1-5/31", "9/1-12/31", "1/8-3/31"}));
    struct Case {
        SplitDate start, end;
        int skipped;
        bool free;
    };
    const Case cases[] = {
        {D(10, 1), D(10, 31), -1, true},   // nested in 9/1-12/31
        {D(10, 1), D(12, 31), -1, true},   // nested, ending on its last day
        {D(9, 1), D(11, 30), -1, true},    // nested, starting on its first day
        {D(8, 1), D(12, 31), -1, true},    // around it, ending on its last day
        {D(9, 1), D(12, 31), -1, false},   // identical
        {D(9, 1), D(12, 31), 3, true},     // identical to the row skipped
        {D(11, 1), D(1, 31), -1, false},   // partly overlapping
        {D(8, 1), D(8, 31), -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSplitPeriod(model_, c.start, c.end, c.skipped), c.free) << c.start.month << "/" << c.start.day;
}

// The folders of a data folder that the period list does not name (the split's own work folders
// included), for the failures.
std::string UnnamedFolders(const fs::path& folder) {
    const std::string list = fs::exists(folder / "klmkik00.dat") ? ReadBytes(folder / "klmkik00.dat") : "";
    std::string unnamed;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory()) continue;
        const bool named = name.size() == 8 && list.find("," + name.substr(0, 4) + "," + name.substr(4, 4) + ",") != std::string::npos;
        if (!named) unnamed += " " + name;
    }
    return unnamed;
}

TEST_F(PeriodSplit, TwoPeriodsAreWrittenWithTheirUnitsAndTheList) {
    const int first = AddPeriod(D(4, 1), D(7, 31), 15);
    const int second = AddPeriod(D(9, 1), D(3, 31), 20);
    ASSERT_TRUE(SetSplitUnits(model_, 5, 1, 0, first));
    ASSERT_TRUE(SetSplitUnits(model_, 3, 1, 0, second));
    const SplitWriteResult result = WriteSplit(model_, dir_.path());
    EXPECT_EQ(result.written, (std::vector<int>{1, 2}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(result.listWritten);
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.dat"), "01,0401,0331\r\n02,0401,0731,\r\n03,0901,0331,\r\n");
    EXPECT_EQ(UnnamedFolders(dir_.path()), "") << "the work folders are gone";
    for (const char* folder : {"04010731", "09010331"}) {
        for (const char* name : {"KLMBAS00.DAT", "KLMCODB0.DAT", "KLMCLAB0.DAT", "KLMGRAB0.DAT", "KLMROMB0.DAT",
                                 "KLMSBJB0.DAT", "KLMMEEB0.DAT", "KLMATRB0.DAT"})
            EXPECT_EQ(ReadBytes(ResolveExistingPath(dir_ / folder, name)), ReadBytes(dir_ / name)) << folder << "/" << name;
        EXPECT_FALSE(fs::exists(dir_ / folder / "KLMLESB0.DAT"));
    }
    EXPECT_EQ(UnitsIn(dir_ / "04010731", "L000001001"), 5);
    EXPECT_EQ(UnitsIn(dir_ / "09010331", "L000001001"), 3);
    EXPECT_EQ(UnitsIn(dir_ / "09010331", "L000002001"), 0);
    EXPECT_EQ(UnitsIn(dir_.path(), "L000001001"), 4) << "the whole year's file keeps its units";
}

// A period whose name stands as a file fails and the other is written; a folder of a period that
// stands there keeps its own files, the split's replacing those of the same name (the subject
// names kept as their backup).
TEST_F(PeriodSplit, AFailedPeriodIsReportedAndLeftOutWhileTheOtherIsWritten) {
    AddPeriod(D(4, 1), D(7, 31), 15);
    AddPeriod(D(9, 1), D(3, 31), 20);
    WriteBytes(dir_ / "04010731", "not a folder");
    fs::create_directories(dir_ / "09010331");
    WriteBytes(dir_ / "09010331" / "TERM.KLM", "a timetable of the period");
    WriteBytes(dir_ / "09010331" / "KLMLCOB0.DAT", "the period's subject names");
    // The period's lessons stay, and with them the Saturday preferences they keep for Saturday.
    WriteBytes(dir_ / "09010331" / "KLMLESB0.DAT", "the period's lessons");
    WriteBytes(dir_ / "09010331" / "KLMLESB0.SAT", "L0001     , 10\r\n");
    // A file beside one named as its temporary file (a save cut short): both are kept, in whichever
    // order the folder lists them.
    WriteBytes(dir_ / "09010331" / "TERM.KLM.$$$", "the new bytes of a save cut short");
    WriteBytes(dir_ / "09010331" / "本番.KLM.$$$", "the new bytes of another save cut short");
    WriteBytes(dir_ / "09010331" / "本番.KLM", "another timetable of the period");
    const SplitWriteResult result = WriteSplit(model_, dir_.path());
    EXPECT_EQ(result.failed, std::vector<int>{1});
    EXPECT_EQ(result.written, std::vector<int>{2});
    EXPECT_TRUE(result.listWritten);
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.dat"), "01,0401,0331\r\n02,0901,0331,\r\n");
    EXPECT_EQ(ReadBytes(dir_ / "04010731"), "not a folder");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "TERM.KLM"), "a timetable of the period");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "TERM.KLM.$$$"), "the new bytes of a save cut short");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "本番.KLM"), "another timetable of the period");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "本番.KLM.$$$"), "the new bytes of another save cut short");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "KLMLCOB0.BAK"), "the period's subject names");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "KLMLESB0.DAT"), "the period's lessons");
    EXPECT_EQ(ReadBytes(dir_ / "09010331" / "KLMLESB0.SAT"), "L0001     , 10\r\n");
    EXPECT_EQ(UnitsIn(dir_ / "09010331", "L000001001"), 0);
    EXPECT_EQ(UnnamedFolders(dir_.path()), "");

    // A write that fails inside a period takes back what that period wrote.
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    fs::remove(dir_ / "04010731");
    std::vector<int> written, failed;
    TestFileFaults().failRename = 9;   // the second period's first copy (8 copies and the subject names before it)
    EXPECT_FALSE(WriteSplitPeriods(model_, dir_.path(), work, written, failed));
    TestFileFaults().Reset();
    EXPECT_EQ(written, std::vector<int>{1});
    EXPECT_EQ(failed, std::vector<int>{2});
    EXPECT_TRUE(fs::exists(work / "04010731" / "KLMLCOB0.DAT"));
    EXPECT_FALSE(fs::exists(work / "09010331"));
}

TEST_F(PeriodSplit, TheAnnualRowAloneWritesNothing) {
    const auto before = ReadFolderState(dir_.path());
    const SplitWriteResult result = WriteSplit(model_, dir_.path());
    EXPECT_TRUE(result.written.empty());
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(ReadFolderState(dir_.path()) == before);
}

// The fixture of the failures and the crashes: a period list naming the whole year and a period
// whose folder holds a file of its own, with the backup of an earlier list; the split makes a new
// period and writes the listed one again.
class PeriodSplitSteps : public PeriodSplit {
protected:
    void SetUp() override {
        PeriodSplit::SetUp();
        AddPeriod(D(4, 1), D(8, 31), 18);
        AddPeriod(D(9, 1), D(3, 31), 20);
        WriteBytes(dir_ / "klmkik00.dat", kListBefore);
        WriteBytes(dir_ / "klmkik00.BAK", "01,0401,0331\r\n");
        fs::create_directories(dir_ / "09010331");
        WriteBytes(dir_ / "09010331" / "TERM.KLM", "a timetable of the period");
        fixture_ = ReadFolderState(dir_.path());
    }
    void PutFixture() { PutFolderState(dir_.path(), fixture_); }
    static constexpr char kListBefore[] = "01,0401,0331\r\n02,0901,0331,TERM\r\n";
    FolderState fixture_;
};

// The list that stood there before the split is kept as its backup, as every rewrite of it keeps one.
TEST_F(PeriodSplitSteps, TheListBeforeTheSplitIsKeptAsItsBackup) {
    const SplitWriteResult result = WriteSplit(model_, dir_.path());
    ASSERT_EQ(result.written, (std::vector<int>{1, 2}));
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.dat"), "01,0401,0331\r\n02,0401,0831,\r\n03,0901,0331,\r\n");
    EXPECT_EQ(ReadBytes(dir_ / "klmkik00.BAK"), kListBefore);
    EXPECT_FALSE(fs::exists(dir_ / "klmkik00.dat.bak~"));
}

// Each disk step of a split of one period fails in turn (a period that fails leaves the others
// written, so one period makes a failure the split's): the data folder stays as it was, the
// period's folder and files included, or the split reports the period written. The period is a
// new one, or the listed one whose folder stands.
TEST_F(PeriodSplitSteps, ASplitFailingAtAnyStepLeavesTheFolderAsItWas) {
    for (int removed : {2, 1}) {
        SplitModel model = model_;
        ASSERT_TRUE(RemoveSplitPeriod(model, removed));
        SCOPED_TRACE(SplitPeriodText(model.rows[1]));
        StepFaultCase fault;
        fault.folder = dir_.path();
        fault.setUp = [&] { PutFixture(); };
        fault.operation = [&] {
            const SplitWriteResult result = WriteSplit(model, dir_.path());
            EXPECT_EQ(result.written.size() + result.failed.size(), 1u);
            return result.failed.empty() && result.listWritten;
        };
        // The work folder of a split that got through, kept by a failed removal: the next split or
        // start removes it.
        fault.leftover = [](const std::string& name) { return name.rfind("period_split.", 0) == 0; };
        const StepFaultRun run = FailEachStep(fault);
        std::printf("period split of %s: %d steps, %d reported failures\n", SplitPeriodText(model.rows[1]).c_str(),
                    run.steps, run.failures);
        EXPECT_GT(run.failures, 0);
    }
}

// The split killed before each of its disk steps (a child process ends there, as kill -9 ends the
// program), then the next start: the data folder is byte for byte as before the split or as the
// whole split left it, and holds no folder that the period list does not name.
TEST_F(PeriodSplitSteps, ASplitKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    StepCrashCase crash;
    crash.folder = dir_.path();
    crash.setUp = [&] { PutFixture(); };
    crash.operation = [&] {
        const SplitWriteResult result = WriteSplit(model_, dir_.path());
        return result.failed.empty() && result.listWritten;
    };
    crash.nextStart = [&] {
        const SplitRecovery recovered = RecoverCutShortSplit(dir_.path());
        EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
        EXPECT_TRUE(recovered != SplitRecovery::kFailed && recovered != SplitRecovery::kWritingOff);
        EXPECT_EQ(UnnamedFolders(dir_.path()), "");
    };
    const StepCrashRun run = CrashEachStep(crash);
    std::printf("period split killed at %d steps: %d left as before, %d as done\n", run.steps, run.asBefore,
                run.asDone);
    EXPECT_GT(run.asBefore, 0);
    EXPECT_GT(run.asDone, 0);
}

}  // namespace
