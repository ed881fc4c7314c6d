#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/clock.h"
#include "data/host/file_progress.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G";

// A cell line as the files hold it.
std::string Line(const std::string& piece, int day, int period, int state, const std::string& classCode) {
    char day3[4], period3[4], state3[4];
    std::snprintf(day3, sizeof day3, "%3d", day);
    std::snprintf(period3, sizeof period3, "%3d", period);
    std::snprintf(state3, sizeof state3, "%3d", state);
    return "    ," + piece + "," + day3 + "," + period3 + "," + state3 + ",  " + classCode;
}

std::string ClassCode(int c) { return "C00000000" + std::to_string(c); }

// Every class cell of the cycle: piece and state.
std::vector<std::pair<int, int>> ClassCells() {
    std::vector<std::pair<int, int>> cells;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                cells.emplace_back(GetClassCellPiece(c, d, p), GetClassCellState(c, d, p));
    return cells;
}

// Cells of the whole class grid that hold a piece, inside the rows or not.
int OccupiedGridElements() {
    return int(std::count_if(g_grid.g_classGrid.begin(), g_grid.g_classGrid.end(), [](int v) { return v != 0; }));
}

void ClearTimetable() {
    ClearTimetableWeek(0);
    ClearTimetableWeek(1);
}

// Empties the class grids whole, before the week shape (and with it the row stride) changes.
void EmptyClassGrids() {
    for (auto* grid : {&g_grid.g_classGrid, &g_grid.g_classCellState, &g_grid.g_classCellFlags})
        std::fill(grid->begin(), grid->end(), 0);
}

// Remembers what the file progress window was asked to show.
class RecordingProgress : public IFileProgressHost {
public:
    RecordingProgress() { SetFileProgressHost(this); }
    ~RecordingProgress() override { SetFileProgressHost(nullptr); }
    void Open(int kind, int steps) override { opened.push_back({kind, steps}); }
    void Step(int done) override { last = done; }
    void Close() override { ++closed; }
    struct Opened {
        int kind, steps;
    };
    std::vector<Opened> opened;
    int last = -1;
    int closed = 0;
};

// A small school of three classes: P0001 a single period of class 1, P0002 a two-period block
// of class 2, P0003 one period shared by classes 1 and 3.
class TimetableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_fileFormatType = 16;
        g_settings.g_periodsPerDay = 6;
        SetShape(TT_MODE_WEEKLY, 0);
        for (int c = 1; c <= 3; ++c) {
            ClassRec& r = g_store.g_classes[std::size_t(g_store.g_classCount++)];
            SetField(r.code, ClassCode(c));
            SetField(r.gradeCode, "G000000001");
        }
        SetField(g_store.g_grades[std::size_t(g_store.g_gradeCount++)].code, "G000000001");
        for (int t = 1; t <= 2; ++t) {
            TeacherRec& r = g_store.g_teachers[std::size_t(g_store.g_teacherCount++)];
            SetField(r.code, "T00000000" + std::to_string(t));
            r.consecutiveLimit = r.periodsPerDay = 6;
            r.periodsPerWeek = 30;
            for (auto& m : r.meetings) SetField(m, "M999999999");
            for (auto& a : r.duties) SetField(a, "A999999999");
            SetField(r.homeroomClass, "C999999999");
        }
        SetField(g_store.g_rooms[std::size_t(g_store.g_roomCount++)].code, "R000000001");
        g_store.g_rooms[0].simultaneousLessons = 3;
        AddLesson("L000000001", 1, "T000000001");
        AddLesson("L000000002", 2, "T000000002");
        AddPiece("P000000001", 1, {1});
        AddPiece("P000000002", 2, {2});
        AddPiece("P000000003", 1, {1, 3});
    }

    static void SetShape(int mode, int alternateSaturday) {
        auto& s = g_settings;
        s.g_timetableMode = mode;
        s.g_alternateSaturday = alternateSaturday;
        s.g_week1Days = alternateSaturday ? 6 : 5;
        s.g_cycleDays = mode == TT_MODE_WEEKLY ? s.g_week1Days : s.g_week1Days + 5;
        s.g_slotsPerCycle = s.g_cycleDays * s.g_periodsPerDay;
        s.g_saturdayLinks = {};
        // Saturday of the fixed mode follows Monday of the second week.
        if (mode == TT_MODE_FIXED && alternateSaturday)
            for (int p = 1; p <= s.g_periodsPerDay; ++p) s.g_saturdayLinks[std::size_t(p)] = 70 + p;
    }
    static void AddLesson(const char* code, int block, const char* teacher) {
        LessonRec& l = g_store.g_lessons[std::size_t(g_store.g_lessonCount++)];
        SetField(l.code, code);
        SetField(l.subjectCode, code);
        SetField(l.teacherCode, teacher);
        SetField(l.roomCode, "R999999999");
        l.rowCount = 1;
        l.classCount = 1;
        l.blockLength = block;
        l.hours = 4;
    }
    static void AddPiece(const char* code, int lesson, const std::vector<int>& classes) {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec& p = g_store.g_pieces[std::size_t(g_store.g_pieceCount++)];
            SetField(p.code, i == 0 ? code : "CONT");
            SetField(p.lessonCode, i == 0 ? "L00000000" + std::to_string(lesson) : "");
            p.lessonIndex = i == 0 ? lesson : 0;
            p.shareCount = i == 0 ? int(classes.size()) : 0;
            p.classIndex = classes[i];
            SetField(p.classCode, ClassCode(classes[i]));
        }
    }
    // Puts a piece into class cells the way the placement leaves them.
    static void Cell(int classRow, int day, int period, int piece, int state) {
        ASSERT_EQ(SetClassCell(classRow, day, period, piece, state, -1), 0) << classRow << "/" << day << "/" << period;
    }

    std::string Klm(const std::string& name = "JIKAN") const { return ReadBytes(dir / (name + ".KLM")); }
    std::string Kl2(const std::string& name = "JIKAN") const { return ReadBytes(dir / (name + ".KL2")); }

    TempDir dir;
};

TEST_F(TimetableFileTest, CellLineHasItsColumnsAndLengthByFormatType) {
    Cell(1, 3, 2, 1, 4);
    Cell(3, 5, 6, 3, -1);
    char buffer[kTimetableLineBufferSize];
    struct Case {
        int formatType, classRow, day, period;
        std::string expected;
    } cases[] = {
        {16, 1, 3, 2, "    ,P000000001,  3,  2,  4,  C000000001\n"},
        {16, 3, 5, 6, "    ,P000000003,  5,  6, -1,  C000000003\n"},
        {4, 1, 3, 2, "    ,P000000001,  3,  2,  4,  C0000\n"},
    };
    for (const auto& c : cases) {
        g_settings.g_fileFormatType = c.formatType;
        ASSERT_EQ(FormatTimetableLine(c.classRow, c.day, c.period, buffer), 0);
        EXPECT_EQ(std::string(buffer), c.expected) << c.formatType;
    }
    EXPECT_EQ(FormatTimetableLine(1, 1, 1, buffer), -1);
    EXPECT_EQ(FormatTimetableLine(4, 3, 2, buffer), -1) << "a class outside the table holds nothing";
    EXPECT_EQ(FormatTimetableLine(0, 3, 2, buffer), -1);
}

TEST_F(TimetableFileTest, EmptyTimetableWritesHeaderOnlyAndTheSecondFileOnlyInTwoWeekModes) {
    for (int mode : {TT_MODE_WEEKLY, TT_MODE_CYCLE, TT_MODE_FIXED, TT_MODE_VARIABLE}) {
        SetShape(mode, 0);
        TempDir here;
        ASSERT_EQ(SaveTimetableFiles(here.path(), "EMPTY"), 0) << mode;
        EXPECT_EQ(ReadBytes(here / "EMPTY.KLM"), kHeader + "\r\n") << mode;
        EXPECT_EQ(FileExists(here / "EMPTY.KL2"), mode != TT_MODE_WEEKLY) << mode;
        if (mode != TT_MODE_WEEKLY) {
            EXPECT_EQ(ReadBytes(here / "EMPTY.KL2"), kHeader + "\r\n") << mode;
        }
        EXPECT_FALSE(FileExists(here / "EMPTY.$$$"));
    }
}

// Which file a cell goes to and the day it is written with, mode by mode.
TEST_F(TimetableFileTest, EachModeSplitsTheDaysBetweenTheTwoFiles) {
    struct Case {
        int mode, alternateSaturday;
        std::vector<std::string> klm, kl2;
    } cases[] = {
        {TT_MODE_WEEKLY, 1,
         {Line("P000000001", 1, 1, 3, ClassCode(1)), Line("P000000001", 6, 4, 2, ClassCode(1))},
         {}},
        {TT_MODE_CYCLE, 1,
         {Line("P000000001", 1, 1, 3, ClassCode(1)), Line("P000000001", 6, 4, 2, ClassCode(1))},
         {Line("P000000001", 2, 5, -1, ClassCode(1)), Line("P000000001", 5, 1, 0, ClassCode(1))}},
        {TT_MODE_CYCLE, 0,
         {Line("P000000001", 1, 1, 3, ClassCode(1))},
         {Line("P000000001", 1, 4, 2, ClassCode(1)), Line("P000000001", 3, 5, -1, ClassCode(1))}},
        {TT_MODE_VARIABLE, 1,
         {Line("P000000001", 1, 1, 3, ClassCode(1)), Line("P000000001", 6, 4, 2, ClassCode(1))},
         {Line("P000000001", 8, 5, -1, ClassCode(1)), Line("P000000001", 11, 1, 0, ClassCode(1))}},
        // The second file repeats the weekdays of the first week; the second week is linked to them.
        {TT_MODE_FIXED, 1,
         {Line("P000000001", 1, 1, 3, ClassCode(1)), Line("P000000001", 6, 4, 2, ClassCode(1))},
         {Line("P000000001", 1, 1, 3, ClassCode(1))}},
    };
    for (const auto& c : cases) {
        EmptyClassGrids();
        SetShape(c.mode, c.alternateSaturday);
        const int last = g_settings.g_cycleDays;
        Cell(1, 1, 1, 1, 3);
        Cell(1, 6, 4, 1, 2);
        if (last >= 8) Cell(1, 8, 5, 1, -1);
        if (last >= 11) Cell(1, 11, 1, 1, 0);
        TempDir here;
        ASSERT_EQ(SaveTimetableFiles(here.path(), "JIKAN"), 0);
        std::vector<std::string> klm = {kHeader}, kl2 = {kHeader};
        klm.insert(klm.end(), c.klm.begin(), c.klm.end());
        kl2.insert(kl2.end(), c.kl2.begin(), c.kl2.end());
        EXPECT_EQ(ReadBytes(here / "JIKAN.KLM"), CrLf(klm)) << c.mode << "/" << c.alternateSaturday;
        if (c.mode == TT_MODE_WEEKLY) {
            EXPECT_FALSE(FileExists(here / "JIKAN.KL2"));
        } else {
            EXPECT_EQ(ReadBytes(here / "JIKAN.KL2"), CrLf(kl2)) << c.mode << "/" << c.alternateSaturday;
        }
    }
}

TEST_F(TimetableFileTest, LinesRunByClassThenDayThenPeriod) {
    Cell(3, 1, 2, 3, 0);
    Cell(1, 2, 1, 1, 0);
    Cell(1, 1, 2, 3, 0);
    Cell(2, 1, 3, 2, 1);
    Cell(2, 1, 4, 2, 1);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_EQ(Klm(), CrLf({kHeader, Line("P000000003", 1, 2, 0, ClassCode(1)), Line("P000000001", 2, 1, 0, ClassCode(1)),
                           Line("P000000002", 1, 3, 1, ClassCode(2)), Line("P000000002", 1, 4, 1, ClassCode(2)),
                           Line("P000000003", 1, 2, 0, ClassCode(3))}));
}

TEST_F(TimetableFileTest, SaveKeepsTheOldFileAsBak) {
    Cell(1, 1, 1, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    const std::string first = Klm();
    Cell(1, 2, 2, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_EQ(ReadBytes(dir / "JIKAN.BAK"), first);
    EXPECT_NE(Klm(), first);
}

// The longest name the name check accepts is saved again and again where no hard links are made,
// its backup then set aside as a copy under the longest name a save writes (NAME.KLM.bak.$$$.cp~).
TEST_F(TimetableFileTest, TheLongestNameAcceptedSavesAgainOnceItHasABackupWithoutHardLinks) {
    std::string longest;
    for (std::size_t length = 300; length > 0 && longest.empty(); --length) {
        std::string name(length, 'N'), base;
        if (CheckTimetableName(name, dir.path(), base) == TimetableNameFault::kNone) longest = base;
    }
    ASSERT_FALSE(longest.empty());
    TestFileFaults().withoutHardLinks = true;
    for (int save = 1; save <= 3; ++save) {
        Cell(1, save, 1, 1, 0);
        EXPECT_EQ(SaveTimetableFiles(dir.path(), longest), TIMETABLE_SAVED) << "save " << save << " of " << longest.size();
    }
    TestFileFaults().Reset();
    EXPECT_TRUE(FileExists(dir / (longest + ".BAK")));
}

TEST_F(TimetableFileTest, SaveFindsAnExistingPairWhateverTheCaseOfItsName) {
    WriteBytes(dir / "jikan.klm", "old");
    Cell(1, 1, 1, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_FALSE(FileExists(dir / "JIKAN.KLM"));
    EXPECT_EQ(ReadBytes(dir / "jikan.klm"), CrLf({kHeader, Line("P000000001", 1, 1, 0, ClassCode(1))}));
}

TEST_F(TimetableFileTest, NothingIsWrittenWhenWritingIsSwitchedOff) {
    Cell(1, 1, 1, 1, 0);
    SetShape(TT_MODE_CYCLE, 0);
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), TIMETABLE_WRITING_OFF);
    EXPECT_EQ(WriteTimetableFile(dir / kPeriodTimetableFileName, 0), -2);
    EXPECT_TRUE(FolderContents(dir.path()).empty());
}

TEST_F(TimetableFileTest, NamesThatAreNotPlainFileNamesAreRefused) {
    Cell(1, 1, 1, 1, 0);
    const fs::path inner = dir / "inner";
    fs::create_directory(inner);
    const std::vector<std::string> names = {"",        ".",       "..",   "../JIKAN",
                                            "sub/JIKAN", "sub\\JIKAN", "C:JIKAN", "A\tB",
                                            std::string(kTimetableNameMaxBytes + 1, 'A'), std::string("\x95", 1)};
    for (const std::string& name : names) {
        EXPECT_FALSE(IsValidTimetableName(name)) << name;
        EXPECT_EQ(SaveTimetableFiles(inner, name), 1) << name;
    }
    EXPECT_TRUE(FolderContents(dir.path()).empty());
    // The second byte of a double-byte character may be a backslash.
    const std::string hyou = Sjis("時間表");
    ASSERT_NE(hyou.find('\\'), std::string::npos);
    EXPECT_TRUE(IsValidTimetableName(hyou));
    EXPECT_TRUE(IsValidTimetableName(std::string(kTimetableNameMaxBytes, 'A')));
    EXPECT_EQ(SaveTimetableFiles(inner, hyou), 0);
    EXPECT_TRUE(FileExists(inner / "時間表.KLM"));
}

TEST_F(TimetableFileTest, FailedSaveDeletesTheTemporaryFileAndKeepsTheOldPair) {
    SetShape(TT_MODE_CYCLE, 0);
    Cell(1, 1, 1, 1, 0);
    Cell(1, 7, 1, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    const auto before = FolderContents(dir.path());
    Cell(1, 2, 2, 1, 0);
    Cell(1, 8, 2, 1, 0);
    struct Case {
        const char* what;
        void (*arm)(FileFaults&);
        int result;
    } cases[] = {
        {"create", [](FileFaults& f) { f.failCreate = 0; }, 1},
        {"header", [](FileFaults& f) { f.failWriteLine = 0; }, 2},
        {"cell line", [](FileFaults& f) { f.failWriteLine = 1; }, 2},
        {"close", [](FileFaults& f) { f.failClose = 0; }, 2},
        {"rename of the old file", [](FileFaults& f) { f.failRename = 0; }, 2},
        {"rename of the new file", [](FileFaults& f) { f.failRename = 1; }, 2},
    };
    for (const auto& c : cases) {
        c.arm(TestFileFaults());
        EXPECT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), c.result) << c.what;
        TestFileFaults().Reset();
        EXPECT_EQ(FolderContents(dir.path()), before) << c.what;
    }
}

// A pair saved twice, so that its backups stand, and a new timetable in the store that differs from
// it in every week: of the cycle mode unless a test of each mode (PairSaveModeTest) says otherwise.
class PairSaveTest : public TimetableFileTest {
protected:
    virtual int Mode() const { return TT_MODE_CYCLE; }
    bool TwoWeeks() const { return Mode() != TT_MODE_WEEKLY; }
    // The files of the pair in this mode, and their backups.
    std::vector<std::string> Backups() const {
        return TwoWeeks() ? std::vector<std::string>{"JIKAN.BAK", "JIKAN.BK2"} : std::vector<std::string>{"JIKAN.BAK"};
    }
    void SetUp() override {
        TimetableFileTest::SetUp();
        SetShape(Mode(), 0);
        // A cell of each week, the second week's from day 6 on.
        const auto place = [&](int day, int period) {
            Cell(1, day, period, 1, 0);
            if (TwoWeeks()) Cell(1, day + 6, period, 1, 0);
        };
        place(1, 1);
        ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
        place(2, 2);
        ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
        old_ = ClassCells();
        fixture_ = ReadFolderState(dir.path());
        for (const std::string& backup : Backups()) ASSERT_TRUE(fixture_.count(backup)) << backup;
        PlaceNew();
        new_ = ClassCells();
        ASSERT_NE(new_, old_);
    }
    void PlaceNew() {
        ClearTimetable();
        for (auto [day, period] : {std::pair{3, 3}, std::pair{TwoWeeks() ? 9 : 4, 4}, std::pair{1, 1}})
            Cell(1, day, period, 1, 0);
    }
    // The cells that a reader reads from the pair now; the store then holds the new timetable again.
    std::vector<std::pair<int, int>> ReadBack() {
        ClearTimetable();
        EXPECT_EQ(CheckTimetableFiles(dir.path(), "JIKAN"), 0);
        EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
        const auto cells = ClassCells();
        PlaceNew();
        return cells;
    }
    std::vector<std::pair<int, int>> old_, new_;
    FolderState fixture_;
};

// The save of one file (the weekly mode's .KLM alone) and of two (the two-week modes): what follows
// holds for each, the commit of the one file (its NAME.KLM.new.$$$) and its recovery included.
struct PairMode {
    const char* name;
    int mode;
};
void PrintTo(const PairMode& mode, std::ostream* out) { *out << mode.name; }

class PairSaveModeTest : public PairSaveTest, public ::testing::WithParamInterface<PairMode> {
protected:
    int Mode() const override { return GetParam().mode; }
};

// Each disk step of a save of the pair fails in turn: the pair and its backups as they were, and
// the old pair read; or, a clean-up step failing, the new pair. A save that keeps the backups ends
// with them as they were either way.
TEST_P(PairSaveModeTest, ASaveFailingAtAnyStepLeavesTheOldPair) {
    for (const bool keepBackups : {false, true}) {
        SCOPED_TRACE(keepBackups ? "keeping the backups" : "");
        StepFaultCase fault;
        fault.folder = dir.path();
        fault.setUp = [&] { PutFolderState(dir.path(), fixture_); };
        fault.operation = [&] { return SaveTimetableFiles(dir.path(), "JIKAN", keepBackups) == TIMETABLE_SAVED; };
        // A backup kept aside during the save whose removal failed: the next save or start removes it
        // (or, kept to be put back, puts it back).
        fault.leftover = [](const std::string& name) {
            return name == "JIKAN.KLM.bak.$$$" || name == "JIKAN.KL2.bak.$$$" || name == "JIKAN.KLM.pin.$$$" ||
                   name == "JIKAN.KL2.pin.$$$";
        };
        fault.check = [&](int step, bool succeeded) {
            EXPECT_TRUE(ReadBack() == (succeeded ? new_ : old_)) << step;
            if (!keepBackups) return;
            EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
            for (const std::string& backup : Backups())
                EXPECT_EQ(ReadBytes(dir / backup), fixture_.at(backup)) << step << " " << backup;
        };
        const StepFaultRun run = FailEachStep(fault);
        std::printf("%s timetable save: %d steps, %d reported failures\n", GetParam().name, run.steps, run.failures);
        EXPECT_GT(run.failures, 0);
    }
}

// The save killed before each of its disk steps (a child process ends there): the pair is read as
// the old one or the new one, never a week of each, before anything is put right; the next start
// then leaves the folder byte for byte as before the save or as the whole save left it.
TEST_P(PairSaveModeTest, ASaveKilledAtAnyStepIsReadAsTheOldOrTheNewPairAndMadeWholeAtTheNextStart) {
    for (const bool keepBackups : {false, true}) {
        SCOPED_TRACE(keepBackups ? "keeping the backups" : "");
        StepCrashCase crash;
        crash.folder = dir.path();
        crash.setUp = [&] { PutFolderState(dir.path(), fixture_); };
        crash.operation = [&] { return SaveTimetableFiles(dir.path(), "JIKAN", keepBackups) == TIMETABLE_SAVED; };
        int readOld = 0, readNew = 0;
        crash.nextStart = [&] {
            const auto cells = ReadBack();
            readOld += cells == old_;
            readNew += cells == new_;
            EXPECT_TRUE(cells == old_ || cells == new_) << "a week of each save";
            EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
            // The backups a save keeps are back in place once the pair is made whole.
            if (!keepBackups) return;
            for (const std::string& backup : Backups()) EXPECT_EQ(ReadBytes(dir / backup), fixture_.at(backup)) << backup;
        };
        const StepCrashRun run = CrashEachStep(crash);
        // A next start follows each save that got through.
        std::printf("%s timetable save killed at %d steps: read %d old, %d new; %d left as before, %d as done\n",
                    GetParam().name, run.steps, readOld, readNew - run.wholeRuns, run.asBefore, run.asDone);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PairSaveModeTest,
                         ::testing::Values(PairMode{"weekly", TT_MODE_WEEKLY}, PairMode{"two-week", TT_MODE_CYCLE}),
                         [](const auto& info) { return std::string(info.param.mode == TT_MODE_WEEKLY ? "Weekly" : "TwoWeek"); });

// A weekly save of a two-week pair 本番 (its backups standing): the week of six days with a Saturday
// lesson, or the first week saved unchanged by a week of five.
struct WeeklySaveCase {
    const char* what;
    int alternateSaturday;
    std::vector<std::pair<int, int>> cells;  // the days and periods of class 1 that hold piece 1
};
void PrintTo(const WeeklySaveCase& c, std::ostream* out) { *out << c.what; }

class WeeklySaveOfAPairTest : public TimetableFileTest, public ::testing::WithParamInterface<WeeklySaveCase> {
protected:
    void SetUp() override {
        TimetableFileTest::SetUp();
        SetShape(TT_MODE_CYCLE, 0);
        Cell(1, 1, 1, 1, 0);
        Cell(1, 7, 1, 1, 0);
        ASSERT_EQ(SaveTimetableFiles(dir.path(), name_), 0);
        Cell(1, 2, 2, 1, 0);
        Cell(1, 8, 2, 1, 0);
        ASSERT_EQ(SaveTimetableFiles(dir.path(), name_), 0);
        before_ = ReadFolderState(dir.path());
        for (const char* ext : {".KLM", ".KL2", ".BAK", ".BK2"}) ASSERT_TRUE(before_.count(kName + ext)) << ext;
        EmptyClassGrids();
        SetShape(TT_MODE_WEEKLY, GetParam().alternateSaturday);
        for (auto [day, period] : GetParam().cells) Cell(1, day, period, 1, 0);
    }
    // What a whole weekly save leaves: the new .KLM, no .KL2, the pair before as its backups (or,
    // keeping the backups, the backups as they were).
    void ExpectSavedWhole(bool keepBackups, const std::string& step) const {
        const FolderState after = ReadFolderState(dir.path());
        EXPECT_FALSE(after.count(kName + ".KL2")) << step;
        const bool unchanged = after.at(kName + ".KLM") == before_.at(kName + ".KLM");
        EXPECT_EQ(after.at(kName + ".BK2"), before_.at(kName + (keepBackups ? ".BK2" : ".KL2"))) << step;
        EXPECT_EQ(after.at(kName + ".BAK"), before_.at(kName + (keepBackups || unchanged ? ".BAK" : ".KLM"))) << step;
    }

    const std::string kName = "本番";   // on disk
    const std::string name_ = Sjis(kName);  // as the program names it
    FolderState before_;
};

// Each disk step of the weekly save fails in turn: the folder as it was; or, a clean-up step
// failing, the save whole. A save that got through leaves no .KL2 beside the new .KLM.
TEST_P(WeeklySaveOfAPairTest, LeavesNoOldSecondWeekBesideTheNewKlmAtAnyStepFailing) {
    for (const bool keepBackups : {false, true}) {
        SCOPED_TRACE(keepBackups ? "keeping the backups" : "");
        StepFaultCase fault;
        fault.folder = dir.path();
        fault.setUp = [&] { PutFolderState(dir.path(), before_); };
        fault.operation = [&] { return SaveTimetableFiles(dir.path(), name_, keepBackups) == TIMETABLE_SAVED; };
        fault.leftover = [&](const std::string& name) {
            return name == kName + ".KLM.bak.$$$" || name == kName + ".KL2.bak.$$$" || name == kName + ".KLM.pin.$$$" ||
                   name == kName + ".KL2.pin.$$$" || name == kName + ".KL2.del.$$$";
        };
        fault.check = [&](int step, bool succeeded) {
            if (succeeded) {
                EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0);
                ExpectSavedWhole(keepBackups, std::to_string(step));
            }
        };
        const StepFaultRun run = FailEachStep(fault);
        EXPECT_GT(run.failures, 0);
        ExpectSavedWhole(keepBackups, "the run without a fault");
    }
}

// The weekly save killed before each of its disk steps: the next start leaves the folder as before
// the save or as the whole save left it, never the new .KLM beside the old .KL2.
TEST_P(WeeklySaveOfAPairTest, KilledAtAnyStepIsMadeWholeAtTheNextStartWithoutTheOldSecondWeek) {
    for (const bool keepBackups : {false, true}) {
        SCOPED_TRACE(keepBackups ? "keeping the backups" : "");
        StepCrashCase crash;
        crash.folder = dir.path();
        crash.setUp = [&] { PutFolderState(dir.path(), before_); };
        crash.operation = [&] { return SaveTimetableFiles(dir.path(), name_, keepBackups) == TIMETABLE_SAVED; };
        crash.nextStart = [&] { EXPECT_EQ(RecoverTimetableSaves(dir.path()), 0); };
        const StepCrashRun run = CrashEachStep(crash);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
    }
}

// Back to the cycle after the weekly save: the pair has no second week (said as a missing file), the
// old one is not read beside the first week of another shape; 本番.BK2 holds it. The weekly mode
// reopening the pair finds no second week to pass over.
TEST_P(WeeklySaveOfAPairTest, BackToTheCycleReadsNoOldSecondWeekWhichTheBk2Holds) {
    ASSERT_EQ(SaveTimetableFiles(dir.path(), name_), 0);
    const auto weekly = ClassCells();
    EmptyClassGrids();
    EXPECT_EQ(LoadTimetableFiles(dir.path(), name_, 0), 0);
    EXPECT_EQ(g_timetableFiles.g_unreadSecondWeekLines, 0);
    EXPECT_FALSE(TimetableLinesNotPlaced());
    EXPECT_TRUE(ClassCells() == weekly);
    const auto saved = ReadFolderState(dir.path());
    EmptyClassGrids();
    SetShape(TT_MODE_CYCLE, 0);
    EXPECT_EQ(LoadTimetableFiles(dir.path(), name_, 0), 1);
    EXPECT_EQ(g_timetableFiles.g_unreadTimetableFile, 1);
    EXPECT_EQ(UnreadTimetableFileText(), "２週目のファイル「本番.KL2」がありません。\n前の２週目は「本番.BK2」にあります");
    for (int day = 6; day <= 10; ++day)
        for (int period = 1; period <= 6; ++period) EXPECT_EQ(GetClassCellPiece(1, day, period), 0) << day << "/" << period;
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), 1);
    EXPECT_EQ(ReadBytes(dir / (kName + ".BK2")), before_.at(kName + ".KL2"));
    EXPECT_TRUE(ReadFolderState(dir.path()) == saved) << "reading writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Weeks, WeeklySaveOfAPairTest,
    ::testing::Values(WeeklySaveCase{"SixDaysWithASaturdayLesson", 1, {{1, 1}, {6, 3}}},
                      WeeklySaveCase{"TheFirstWeekUnchanged", 0, {{1, 1}, {2, 2}}}),
    [](const auto& info) { return std::string(info.param.what); });

// The file of a save cut between its two renames by an older version: JIKAN.KLM gone, its bytes in
// JIKAN.BAK, the new ones in JIKAN.$$$. The pair is read from the backup and nothing is written;
// the next save writes the file and keeps that backup.
TEST_F(PairSaveTest, AFileMissingBesideItsBackupIsReadFromIt) {
    fs::rename(dir / "JIKAN.KLM", dir / "JIKAN.BAK");
    WriteBytes(dir / "JIKAN.$$$", "the new first week, cut short");
    const auto before = ReadFolderState(dir.path());
    EXPECT_TRUE(ReadBack() == old_);
    EXPECT_TRUE(ReadFolderState(dir.path()) == before) << "reading writes nothing";
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_EQ(ReadBytes(dir / "JIKAN.BAK"), before.at("JIKAN.BAK"));
    EXPECT_TRUE(ReadBack() == new_);
}

// A save of the bytes the pair holds writes nothing: the backups keep the state before the last
// change. A change of one week writes only that week's file.
TEST_F(PairSaveTest, AFileSavedUnchangedIsNotWritten) {
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    const auto saved = ReadFolderState(dir.path());
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_TRUE(ReadFolderState(dir.path()) == saved);
    Cell(1, 4, 6, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    EXPECT_EQ(Kl2(), saved.at("JIKAN.KL2"));
    EXPECT_EQ(ReadBytes(dir / "JIKAN.BK2"), saved.at("JIKAN.BK2"));
    EXPECT_EQ(ReadBytes(dir / "JIKAN.BAK"), saved.at("JIKAN.KLM"));
    EXPECT_NE(Klm(), saved.at("JIKAN.KLM"));
}

TEST_F(TimetableFileTest, SaveShowsTheProgressOfTheWorkingOrANamedTimetable) {
    RecordingProgress progress;
    Cell(1, 1, 1, 1, 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), kWorkTimetableName), 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "temp9999"), 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "Temp9999"), 0);
    ASSERT_EQ(progress.opened.size(), 3u);
    EXPECT_EQ(progress.opened[0].kind, FILE_PROGRESS_WORK_TIMETABLE);
    EXPECT_EQ(progress.opened[1].kind, FILE_PROGRESS_WORK_TIMETABLE);
    EXPECT_EQ(progress.opened[2].kind, FILE_PROGRESS_TIMETABLE_WRITE);
    EXPECT_EQ(progress.opened[0].steps, 5 * 6 * 3);
    EXPECT_EQ(progress.last, 5 * 6 * 3);
    EXPECT_EQ(progress.closed, 3);
    EXPECT_TRUE(FileExists(dir / "TEMP9999.KLM"));
}

// ---------------------------------------------------------------------------------------------
// The period timetable file

class PeriodTimetableFileTest : public TimetableFileTest {
protected:
    void SetUp() override {
        TimetableFileTest::SetUp();
        SetClock(&clock);
        g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", TT_MODE_CYCLE, 0, 5),
                                  MakePeriodNode(1, "0901", "1224", TT_MODE_CYCLE, 0, 5)};
        g_periods.g_curPeriod = 1;
    }
    void TearDown() override { SetClock(nullptr); }
    FixedClock clock{{2024, 3, 7, 9, 5, 30}};
};

TEST_F(PeriodTimetableFileTest, HoldsTheTimeThePeriodAndTheWholeCycleWithItsOwnDays) {
    SetShape(TT_MODE_CYCLE, 1);
    Cell(1, 1, 1, 1, 3);
    Cell(1, 8, 2, 1, -1);
    Cell(3, 11, 6, 3, 0);
    const fs::path path = dir / kPeriodTimetableFileName;
    ASSERT_EQ(WriteTimetableFile(path, 0), 0);
    EXPECT_EQ(ReadBytes(path), CrLf({"        ,240307,090530,   , ", "09011224", Line("P000000001", 1, 1, 3, ClassCode(1)),
                                     Line("P000000001", 8, 2, -1, ClassCode(1)), Line("P000000003", 11, 6, 0, ClassCode(3))}));
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
}

TEST_F(PeriodTimetableFileTest, WeeklyModeWritesTheDaysOfTheWeek) {
    SetShape(TT_MODE_WEEKLY, 0);
    g_settings.g_cycleDays = 6;
    Cell(2, 6, 3, 2, 0);
    g_periods.g_curPeriod = 0;
    ASSERT_EQ(WriteTimetableFile(dir / kPeriodTimetableFileName, 0), 0);
    EXPECT_EQ(ReadBytes(dir / kPeriodTimetableFileName),
              CrLf({"        ,240307,090530,   , ", "04010331", Line("P000000002", 6, 3, 0, ClassCode(2))}));
}

TEST_F(PeriodTimetableFileTest, FailedWriteReportsMinusTwoAndKeepsTheOldFile) {
    const fs::path path = dir / kPeriodTimetableFileName;
    WriteBytes(path, "old");
    Cell(1, 1, 1, 1, 0);
    // Creating, the period line, the first cell line, closing, putting the file in place.
    for (auto arm : {+[](FileFaults& f) { f.failCreate = 0; }, +[](FileFaults& f) { f.failWriteLine = 1; },
                     +[](FileFaults& f) { f.failWriteLine = 2; }, +[](FileFaults& f) { f.failClose = 0; },
                     +[](FileFaults& f) { f.failRename = 0; }}) {
        arm(TestFileFaults());
        EXPECT_EQ(WriteTimetableFile(path, 0), -2);
        TestFileFaults().Reset();
        EXPECT_EQ(FolderContents(dir.path()), (std::vector<std::pair<std::string, std::string>>{{kPeriodTimetableFileName, "old"}}));
    }
}

TEST_F(PeriodTimetableFileTest, ShowsTheTimetableWriteProgressWhenAsked) {
    RecordingProgress progress;
    ASSERT_EQ(WriteTimetableFile(dir / kPeriodTimetableFileName, 0), 0);
    EXPECT_TRUE(progress.opened.empty());
    ASSERT_EQ(WriteTimetableFile(dir / kPeriodTimetableFileName, 1), 0);
    ASSERT_EQ(progress.opened.size(), 1u);
    EXPECT_EQ(progress.opened[0].kind, FILE_PROGRESS_TIMETABLE_WRITE);
    EXPECT_EQ(progress.closed, 1);
}


// ---------------------------------------------------------------------------------------------
// Reading

class TimetableLoadTest : public TimetableFileTest {
protected:
    // A timetable of every kind of cell the mode has: a scored single period, a fixed block that
    // ends the day, a shared piece on the last day of the first week, a Saturday period and, in
    // the cycle and variable modes, a cell of the second week.
    void PlaceSample() {
        const auto& s = g_settings;
        ASSERT_EQ(PutPieceCells(1, 1, 1, 3), 0);
        ASSERT_EQ(PutPieceCells(2, 2, 5, -1), 0);
        ASSERT_EQ(PutPieceCells(3, s.g_week1Days, 2, 0), 0);
        if (s.g_week1Days == 6) {
            ASSERT_EQ(PutPieceCells(1, 6, 4, 2), 0);
        }
        if (s.g_timetableMode == TT_MODE_CYCLE || s.g_timetableMode == TT_MODE_VARIABLE) {
            ASSERT_EQ(PutPieceCells(1, s.g_week1Days + 2, 3, -1), 0);
            ASSERT_EQ(PutPieceCells(3, s.g_cycleDays, 6, 4), 0);
        }
    }
};

TEST_F(TimetableLoadTest, PairReadsBackIntoTheSameCellsAndSavesByteForByteInEveryMode) {
    struct Case {
        int mode, alternateSaturday;
    } cases[] = {{TT_MODE_WEEKLY, 0}, {TT_MODE_WEEKLY, 1}, {TT_MODE_CYCLE, 0},    {TT_MODE_CYCLE, 1},
                 {TT_MODE_FIXED, 0},  {TT_MODE_FIXED, 1},  {TT_MODE_VARIABLE, 0}, {TT_MODE_VARIABLE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " alternate Saturday " << c.alternateSaturday);
        EmptyClassGrids();
        SetShape(c.mode, c.alternateSaturday);
        PlaceSample();
        const auto placed = ClassCells();
        TempDir first, second;
        ASSERT_EQ(SaveTimetableFiles(first.path(), "JIKAN"), 0);
        ClearTimetable();
        ASSERT_EQ(OccupiedGridElements(), 0);
        g_flags.g_dataChangeLevel = 0;

        EXPECT_EQ(LoadTimetableFiles(first.path(), "JIKAN", 0), 0);
        EXPECT_EQ(ClassCells(), placed);
        EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
        EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
        ASSERT_EQ(SaveTimetableFiles(second.path(), "JIKAN"), 0);
        EXPECT_EQ(FolderContents(second.path()), FolderContents(first.path()));
    }
}

TEST_F(TimetableLoadTest, AJapaneseNameIsUtf8OnDiskAndAnOlderShiftJisPairIsReadThenRenamedOnSave) {
    SetShape(TT_MODE_CYCLE, 0);
    PlaceSample();
    const auto placed = ClassCells();
    ASSERT_EQ(SaveTimetableFiles(dir.path(), Sjis("二学期案")), 0);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContents(dir.path())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"二学期案.KL2", "二学期案.KLM"})) << "readable in ls";

    // A pair copied from an older folder, its name in Shift-JIS bytes.
    const std::string old = Sjis("一学期案");
    fs::rename(dir / "二学期案.KLM", dir / (old + ".KLM"));
    fs::rename(dir / "二学期案.KL2", dir / (old + ".KL2"));
    const std::string klm = ReadBytes(dir / (old + ".KLM")), kl2 = ReadBytes(dir / (old + ".KL2"));
    ClearTimetable();
    ASSERT_EQ(CheckTimetableFiles(dir.path(), old), 0);
    ASSERT_EQ(LoadTimetableFiles(dir.path(), old, 0), 0);
    EXPECT_EQ(ClassCells(), placed);
    EXPECT_TRUE(FileExists(dir / (old + ".KLM"))) << "reading renames nothing";

    // Saved again unchanged, it takes its UTF-8 name and nothing is written.
    ASSERT_EQ(SaveTimetableFiles(dir.path(), old), 0);
    names.clear();
    for (const auto& [name, bytes] : FolderContents(dir.path())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"一学期案.KL2", "一学期案.KLM"}));
    EXPECT_EQ(ReadBytes(dir / "一学期案.KLM"), klm);
    EXPECT_EQ(ReadBytes(dir / "一学期案.KL2"), kl2);
    // Saved changed under its older name, it takes its UTF-8 name and keeps each old file as its own
    // backup (.BAK for the first week, .BK2 for the second), with no copy left.
    // (Put there by hand, the older pair is read again: a file this program renamed away and finds
    // back under the old name is another program's.)
    fs::rename(dir / "一学期案.KLM", dir / (old + ".KLM"));
    fs::rename(dir / "一学期案.KL2", dir / (old + ".KL2"));
    ClearTimetable();
    ASSERT_EQ(LoadTimetableFiles(dir.path(), old, 0), 0);
    ASSERT_EQ(PutPieceCells(1, 3, 1, 0), 0);
    ASSERT_EQ(PutPieceCells(1, 9, 1, 0), 0);
    ASSERT_EQ(SaveTimetableFiles(dir.path(), old), 0);
    names.clear();
    for (const auto& [name, bytes] : FolderContents(dir.path())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"一学期案.BAK", "一学期案.BK2", "一学期案.KL2", "一学期案.KLM"}));
    EXPECT_NE(ReadBytes(dir / "一学期案.KLM"), klm);
    EXPECT_NE(ReadBytes(dir / "一学期案.KL2"), kl2);
    EXPECT_EQ(ReadBytes(dir / "一学期案.BAK"), klm);
    EXPECT_EQ(ReadBytes(dir / "一学期案.BK2"), kl2);
}

TEST_F(TimetableLoadTest, CycleModeReadsTheSecondFileAfterTheFirstWeek) {
    SetShape(TT_MODE_CYCLE, 1);
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader}));
    WriteBytes(dir / "JIKAN.KL2", CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))}));
    ASSERT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 3), 1);
    EXPECT_EQ(OccupiedGridElements(), 1);
}

// Each file of a pair holds its own week: a line is read as a day of its file's week in the shape
// the school has now, or passed over when that week no longer has its day; never as a day of the
// other week. A second week the variable mode saved counts its days from the cycle's first, after
// the first week it was saved with (written: 0 when the pair's lines say nothing of it).
TEST_F(TimetableFileTest, EachFileOfAPairIsReadInItsOwnWeekOfTheShapeNow) {
    constexpr int kOutside = 0, kDamaged = -1;
    struct Case {
        const char* what;
        int file, mode, alternateSaturday, written, shownDay;
        int day;  // the day of the cycle, kOutside or kDamaged
    };
    const Case cases[] = {
        {"weekly", 0, TT_MODE_WEEKLY, 0, 0, 5, 5},
        {"weekly, a sixth day gone", 0, TT_MODE_WEEKLY, 0, 0, 6, kOutside},
        {"cycle 5+5, first week", 0, TT_MODE_CYCLE, 0, 0, 5, 5},
        {"cycle 6+5 made 5+5: the Saturday", 0, TT_MODE_CYCLE, 0, 0, 6, kOutside},
        {"cycle 5+5, second week Monday", 1, TT_MODE_CYCLE, 0, 0, 1, 6},
        {"cycle 5+5, second week Friday", 1, TT_MODE_CYCLE, 0, 0, 5, 10},
        {"cycle 6+5, first week Saturday", 0, TT_MODE_CYCLE, 1, 0, 6, 6},
        {"cycle 6+5, second week Monday", 1, TT_MODE_CYCLE, 1, 0, 1, 7},
        {"cycle 6+5, second week Friday", 1, TT_MODE_CYCLE, 1, 0, 5, 11},
        {"variable 6+5 read as cycle 5+5", 1, TT_MODE_CYCLE, 0, 6, 7, 6},
        {"variable 5+5 read as cycle 6+5", 1, TT_MODE_CYCLE, 1, 5, 10, 11},
        {"variable, day 11 after six days whatever is told", 1, TT_MODE_CYCLE, 0, 5, 11, 10},
        {"fixed 6+5, second week", 1, TT_MODE_FIXED, 1, 0, 1, 7},
        {"fixed 6+5, first week Saturday", 0, TT_MODE_FIXED, 1, 0, 6, 6},
        {"variable 5+5 unchanged", 1, TT_MODE_VARIABLE, 0, 5, 6, 6},
        {"variable 6+5 unchanged", 1, TT_MODE_VARIABLE, 1, 6, 8, 8},
        {"variable 6+5 made 5+5, Monday", 1, TT_MODE_VARIABLE, 0, 6, 7, 6},
        {"variable 6+5 made 5+5, Friday", 1, TT_MODE_VARIABLE, 0, 6, 11, 10},
        {"variable 6+5 made 5+5, the Saturday", 0, TT_MODE_VARIABLE, 0, 0, 6, kOutside},
        {"variable 5+5 made 6+5, Monday", 1, TT_MODE_VARIABLE, 1, 5, 6, 7},
        {"variable 5+5 made 6+5, Friday", 1, TT_MODE_VARIABLE, 1, 5, 10, 11},
        {"variable, day 6 after five days whatever is told", 1, TT_MODE_VARIABLE, 1, 0, 6, 7},
        {"nothing told: the shape now", 1, TT_MODE_VARIABLE, 1, 0, 9, 9},
        {"cycle 5+5 read as variable 5+5", 1, TT_MODE_VARIABLE, 0, 0, 1, 6},
        {"cycle 5+5 read as variable 6+5", 1, TT_MODE_VARIABLE, 1, 0, 5, 11},
        {"past any cycle, second week", 1, TT_MODE_VARIABLE, 0, 0, 12, kDamaged},
        {"past any cycle, first week", 0, TT_MODE_CYCLE, 1, 0, 12, kDamaged},
        {"day 0", 1, TT_MODE_CYCLE, 1, 0, 0, kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetShape(c.mode, c.alternateSaturday);
        const TimetableFileDays days = TimetableFileDaysOf(c.file, CurrentTimetableWeekShape(), c.written);
        std::string line = Line("P000000001", c.shownDay, 2, 0, ClassCode(1));
        line.resize(kDataLineWidth, ' ');
        TimetableCellLine cell;
        const int read = ReadTimetableCellLine(line.c_str(), days, g_settings.g_periodsPerDay, cell);
        const int day = read == TIMETABLE_LINE_CELL      ? cell.day
                        : read == TIMETABLE_LINE_OUTSIDE ? kOutside
                        : read == TIMETABLE_LINE_DAMAGED ? kDamaged
                                                         : -2;
        EXPECT_EQ(day, c.day);
    }
}

// A pair saved in one week shape and read in another, as 期間 > 変更 or 学校情報 leave it: every
// lesson stays on its day of its own week, as if placed by hand in the week now, and a first-week
// Saturday the week no longer has is passed over (counted apart, nothing called damage). The
// variable mode's second week learns the first week it was saved with from the pair's lines: its
// Monday of day 6 (five days), its Friday of day 11 or a first-week Saturday (six); saying nothing,
// the shape now.
TEST_F(TimetableLoadTest, AWeekMadeShorterOrLongerMovesNoLesson) {
    struct Shape {
        int mode, alternateSaturday;
    };
    struct Case {
        const char* what;
        Shape saved, read;
        bool saturday, secondFriday;
    };
    const Case cases[] = {
        {"cycle 6+5 made 5+5", {TT_MODE_CYCLE, 1}, {TT_MODE_CYCLE, 0}, true, true},
        {"cycle 5+5 made 6+5", {TT_MODE_CYCLE, 0}, {TT_MODE_CYCLE, 1}, false, true},
        {"variable 6+5 made 5+5", {TT_MODE_VARIABLE, 1}, {TT_MODE_VARIABLE, 0}, true, true},
        {"variable 6+5 made 5+5, told by the Saturday", {TT_MODE_VARIABLE, 1}, {TT_MODE_VARIABLE, 0}, true, false},
        {"variable 6+5 made 5+5, told by the Friday", {TT_MODE_VARIABLE, 1}, {TT_MODE_VARIABLE, 0}, false, true},
        {"variable 5+5 made 6+5", {TT_MODE_VARIABLE, 0}, {TT_MODE_VARIABLE, 1}, false, false},
        {"variable 6+5 kept, nothing told", {TT_MODE_VARIABLE, 1}, {TT_MODE_VARIABLE, 1}, false, false},
        {"cycle 6+5 made variable 5+5", {TT_MODE_CYCLE, 1}, {TT_MODE_VARIABLE, 0}, true, true},
        {"cycle 5+5 made variable 6+5", {TT_MODE_CYCLE, 0}, {TT_MODE_VARIABLE, 1}, false, true},
        {"variable 6+5 made cycle 5+5", {TT_MODE_VARIABLE, 1}, {TT_MODE_CYCLE, 0}, true, true},
        {"variable 5+5 made cycle 6+5", {TT_MODE_VARIABLE, 0}, {TT_MODE_CYCLE, 1}, false, true},
    };
    // The lessons of the two weeks: week (0 first, 1 second), day of the week, period, piece.
    struct Lesson {
        int week, day, period, piece;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Lesson> lessons = {{0, 1, 1, 1}, {0, 5, 5, 2}, {1, 1, 3, 3}, {1, 3, 1, 1}};
        if (c.saturday) lessons.push_back({0, 6, 2, 1});
        if (c.secondFriday) lessons.push_back({1, 5, 4, 1});
        // The lessons placed by hand in the week of the shape, those of the days it has.
        const auto place = [&](const Shape& shape) {
            EmptyClassGrids();
            SetShape(shape.mode, shape.alternateSaturday);
            for (const Lesson& l : lessons) {
                if (l.week == 0 && l.day > g_settings.g_week1Days) continue;
                const int day = l.week == 0 ? l.day : g_settings.g_week1Days + l.day;
                ASSERT_EQ(PutPieceCells(l.piece, day, l.period, 0), 0) << l.week << "/" << l.day;
            }
        };
        ASSERT_NO_FATAL_FAILURE(place(c.read));
        const auto expected = ClassCells();

        ASSERT_NO_FATAL_FAILURE(place(c.saved));
        TempDir saved;
        ASSERT_EQ(SaveTimetableFiles(saved.path(), "本番"), 0);
        const auto before = FolderContents(saved.path());

        EmptyClassGrids();
        SetShape(c.read.mode, c.read.alternateSaturday);
        EXPECT_EQ(LoadTimetableFiles(saved.path(), "本番", 0), 0);
        EXPECT_EQ(ClassCells(), expected);
        const bool saturdayGone = c.saturday && c.read.alternateSaturday == 0;
        EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, saturdayGone ? 1 : 0);
        EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
        EXPECT_EQ(FolderContents(saved.path()), before);
    }
}

// A pair of a mode with a second week of its own (cycle, variable) read in the fixed mode, whose
// second week repeats the first: the first week is read as it was saved, and a second-week line that
// is not the first week's lesson of its weekday is passed over, counted apart and not placed in the
// first week (a single period in an empty first-week cell, a block, a shared piece). Saved again,
// the first week's file is the same. The lines of the second week were placed in every free
// first-week cell they named.
TEST_F(TimetableLoadTest, TheFixedModePlacesNoSecondWeekLessonInTheFirstWeek) {
    for (const int savedMode : {TT_MODE_CYCLE, TT_MODE_VARIABLE}) {
        SCOPED_TRACE(savedMode);
        EmptyClassGrids();
        SetShape(savedMode, 0);
        ASSERT_EQ(PutPieceCells(1, 1, 1, 0), 0);
        ASSERT_EQ(PutPieceCells(2, 2, 1, 0), 0);
        ASSERT_EQ(PutPieceCells(1, 6, 1, 0), 0);  // the first week's Monday lesson, repeated
        ASSERT_EQ(PutPieceCells(1, 6, 4, 0), 0);  // free in the first week
        ASSERT_EQ(PutPieceCells(2, 9, 1, 0), 0);  // a block, free in the first week
        ASSERT_EQ(PutPieceCells(3, 8, 2, 0), 0);  // classes 1 and 3
        TempDir saved;
        ASSERT_EQ(SaveTimetableFiles(saved.path(), "本番"), 0);
        const std::string klm = ReadBytes(saved / "本番.KLM");

        EmptyClassGrids();
        SetShape(TT_MODE_FIXED, 0);
        ASSERT_EQ(PutPieceCells(1, 1, 1, 0), 0);
        ASSERT_EQ(PutPieceCells(2, 2, 1, 0), 0);
        const auto firstWeekRepeated = ClassCells();
        EmptyClassGrids();
        EXPECT_EQ(LoadTimetableFiles(saved.path(), "本番", 0), 0);
        EXPECT_EQ(ClassCells(), firstWeekRepeated);
        EXPECT_EQ(g_timetableFiles.g_unrepeatedSecondWeekLines, 5);
        EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, 0);
        EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
        EXPECT_TRUE(TimetableLinesNotPlaced());
        TempDir again;
        ASSERT_EQ(SaveTimetableFiles(again.path(), "本番"), 0);
        EXPECT_EQ(ReadBytes(again / "本番.KLM"), klm);
    }
}

// The first week this run saved or read a pair with is the one its second week is read after,
// whatever the shape has become since: a variable 5 + 5 pair whose second-week Monday is empty
// (nothing in its lines tells five days) read in 6 + 5 and back keeps every second-week lesson on
// its weekday. Every lesson moved a day earlier in 6 + 5, the Friday's onto Thursday.
TEST_F(TimetableLoadTest, APairTheRunSavedIsReadInTheShapeItWasSavedIn) {
    SetShape(TT_MODE_VARIABLE, 0);
    ASSERT_EQ(PutPieceCells(1, 1, 1, 0), 0);
    ASSERT_EQ(PutPieceCells(1, 7, 2, 0), 0);   // Tuesday of the second week
    ASSERT_EQ(PutPieceCells(3, 10, 3, 0), 0);  // its Friday
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    const auto pair = FolderContents(dir.path());
    for (const int alternateSaturday : {1, 0}) {
        SCOPED_TRACE(alternateSaturday);
        EmptyClassGrids();
        SetShape(TT_MODE_VARIABLE, alternateSaturday);
        const int week2 = g_settings.g_week1Days;
        EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
        EXPECT_EQ(GetClassCellPiece(1, 1, 1), 1);
        EXPECT_EQ(GetClassCellPiece(1, week2 + 2, 2), 1);
        EXPECT_EQ(GetClassCellPiece(3, week2 + 5, 3), 3);
        EXPECT_EQ(OccupiedGridElements(), 4);  // piece 3 in classes 1 and 3
        EXPECT_FALSE(g_timetableFiles.g_secondWeekShapeUntold);
        EXPECT_FALSE(TimetableLinesNotPlaced());
    }
    EXPECT_EQ(FolderContents(dir.path()), pair);
}

// A pair the run saved in the variable 5 + 5, its .KLM since written with a Saturday lesson beside
// the .KL2 it kept: read in 5 + 5 again, the second week stays on its days (the Saturday line is
// outside the week); the shape the run recorded wins over the Saturday line's guess of six days.
TEST_F(TimetableLoadTest, ARecordedShapeWinsOverASaturdayLineOfTheKlm) {
    SetShape(TT_MODE_VARIABLE, 0);
    ASSERT_EQ(PutPieceCells(1, 1, 1, 0), 0);
    ASSERT_EQ(PutPieceCells(1, 8, 2, 0), 0);   // Wednesday of the second week
    ASSERT_EQ(PutPieceCells(3, 10, 3, 0), 0);  // its Friday
    ASSERT_EQ(SaveTimetableFiles(dir.path(), Sjis("本番")), 0);
    WriteBytes(dir / "本番.KLM", kHeader + "\r\n" + Line("P000000001", 1, 1, 0, ClassCode(1)) + "\r\n" +
                                    Line("P000000001", 6, 4, 0, ClassCode(1)) + "\r\n");
    EmptyClassGrids();
    EXPECT_EQ(LoadTimetableFiles(dir.path(), Sjis("本番"), 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 8, 2), 1);
    EXPECT_EQ(GetClassCellPiece(3, 10, 3), 3);
    EXPECT_EQ(OccupiedGridElements(), 4);
    EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, 1);
    EXPECT_FALSE(g_timetableFiles.g_secondWeekShapeUntold);
}

// A pair on disk that this run has not saved or read, its second week counted from the cycle's
// first day: when its lines do not tell the first week it was saved with, its second week is read
// after the first week now and the load says so; a line that tells leaves nothing to say.
TEST_F(TimetableLoadTest, ASecondWeekWhoseLinesCannotTellItsFirstWeekIsReadInTheShapeNowAndSaidSo) {
    struct Case {
        const char* what;
        std::vector<std::string> klm, kl2;
        int alternateSaturday;
        int day;  // the day of the cycle of P000000001 period 2
        bool untold;
    };
    const std::string monday6 = Line("P000000003", 6, 1, 0, ClassCode(1));
    const std::string friday11 = Line("P000000003", 11, 1, 0, ClassCode(1));
    const std::string saturday = Line("P000000003", 6, 1, 0, ClassCode(1));
    const std::string day8 = Line("P000000001", 8, 2, 0, ClassCode(1));
    const Case cases[] = {
        {"5 + 5 now, nothing told", {}, {day8}, 0, 8, true},
        {"6 + 5 now, nothing told", {}, {day8}, 1, 8, true},
        {"a second-week Monday of day 6", {}, {monday6, day8}, 1, 9, false},
        {"a Friday of day 11", {}, {day8, friday11}, 0, 7, false},
        {"a first-week Saturday", {saturday}, {day8}, 0, 7, false},
        {"days of the cycle mode", {}, {Line("P000000001", 3, 2, 0, ClassCode(1))}, 1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllState();
        SetUp();
        SetShape(TT_MODE_VARIABLE, c.alternateSaturday);
        std::vector<std::string> klm{kHeader}, kl2{kHeader};
        klm.insert(klm.end(), c.klm.begin(), c.klm.end());
        kl2.insert(kl2.end(), c.kl2.begin(), c.kl2.end());
        TempDir folder;
        WriteBytes(folder / "JIKAN.KLM", CrLf(klm));
        WriteBytes(folder / "JIKAN.KL2", CrLf(kl2));
        EXPECT_EQ(LoadTimetableFiles(folder.path(), "JIKAN", 0), 0);
        EXPECT_EQ(GetClassCellPiece(1, c.day, 2), 1);
        EXPECT_EQ(g_timetableFiles.g_secondWeekShapeUntold, c.untold);
        EXPECT_EQ(TimetableLinesNotPlaced(), c.untold || (c.klm.size() == 1 && c.alternateSaturday == 0));
        // Read again in this run, the pair is read as it was read first, and nothing is left to say.
        EmptyClassGrids();
        SetShape(TT_MODE_VARIABLE, 1 - c.alternateSaturday);
        EXPECT_EQ(LoadTimetableFiles(folder.path(), "JIKAN", 0), 0);
        EXPECT_FALSE(g_timetableFiles.g_secondWeekShapeUntold);
    }
}

// In the weekly mode a pair's second-week file is not read: its cell lines are counted, so that the
// open can say that a save leaves that week out.
TEST_F(TimetableLoadTest, TheWeeklyModeCountsTheLinesOfASecondWeekItDoesNotRead) {
    SetShape(TT_MODE_WEEKLY, 0);
    WriteBytes(dir / "本番.KLM", CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))}));
    EXPECT_EQ(LoadTimetableFiles(dir.path(), Sjis("本番"), 0), 0);
    EXPECT_EQ(g_timetableFiles.g_unreadSecondWeekLines, 0);
    EXPECT_FALSE(TimetableLinesNotPlaced());
    WriteBytes(dir / "本番.KL2", CrLf({kHeader, Line("P000000001", 2, 4, 0, ClassCode(1)),
                                       Line("P000000003", 1, 1, 0, ClassCode(3)), "not a cell line"}));
    const auto before = FolderContents(dir.path());
    ClearTimetable();
    EXPECT_EQ(LoadTimetableFiles(dir.path(), Sjis("本番"), 0), 0);
    EXPECT_EQ(OccupiedGridElements(), 1);
    EXPECT_EQ(g_timetableFiles.g_unreadSecondWeekLines, 2);
    EXPECT_EQ(g_timetableFiles.g_unreadSecondWeekFileName, "本番.KL2");
    EXPECT_TRUE(TimetableLinesNotPlaced());
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(TimetableLoadTest, MissingSecondFileLoadsTheFirstWeekAndReturnsOne) {
    SetShape(TT_MODE_VARIABLE, 0);
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))}));
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 1);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1);
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "NONE", 0), 1);
}

// A file of a two-week pair that gives nothing (missing or empty) does not keep the other from
// being read: its week is the user's work. The result stays 1, and the file is named, so that the
// open can say which week was not read before a save writes that week empty.
TEST_F(TimetableLoadTest, AFileOfATwoWeekPairThatGivesNothingIsNamedAndTheOtherWeekIsRead) {
    const std::string week1 = CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))});
    const std::string week2 = CrLf({kHeader, Line("P000000001", 2, 4, 0, ClassCode(1))});
    struct Case {
        const char* klm;  // nullptr: missing
        const char* kl2;
        int result;
        std::vector<std::pair<int, int>> cells;  // the days and periods of class 1 that hold piece 1
        std::string unread;
    } cases[] = {
        {"1", "2", 0, {{2, 3}, {7, 4}}, ""},
        {"1", nullptr, 1, {{2, 3}}, "２週目のファイル「JIKAN.KL2」がありません"},
        {"1", "", 1, {{2, 3}}, "２週目のファイル「JIKAN.KL2」は空です"},
        {nullptr, "2", 1, {{7, 4}}, "１週目のファイル「JIKAN.KLM」がありません"},
        {nullptr, nullptr, 1, {}, ""},
    };
    SetShape(TT_MODE_CYCLE, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.klm ? c.klm : "-") << " " << (c.kl2 ? c.kl2 : "-"));
        TempDir folder;
        if (c.klm) WriteBytes(folder / "JIKAN.KLM", week1);
        if (c.kl2) WriteBytes(folder / "JIKAN.KL2", *c.kl2 ? week2 : "");
        ClearTimetable();
        EXPECT_EQ(LoadTimetableFiles(folder.path(), "JIKAN", 0), c.result);
        std::vector<std::pair<int, int>> cells;
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
                if (GetClassCellPiece(1, day, period) == 1) cells.emplace_back(day, period);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(UnreadTimetableFileText(), c.unread);
        EXPECT_EQ(TimetableReadInPart(c.result), !c.unread.empty());
    }
    // The weekly mode has one file: missing, there is no timetable.
    SetShape(TT_MODE_WEEKLY, 0);
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "NONE", 0), 1);
    EXPECT_FALSE(TimetableReadInPart(1));
}

TEST_F(TimetableLoadTest, FileWithoutAValidHeaderIsRefusedAndPlacesNothing) {
    const std::string body = Line("P000000001", 2, 3, 0, ClassCode(1)) + "\r\n";
    struct Case {
        std::string bytes;
        int result;
    } cases[] = {
        {"", 1},
        {"* KELMOR/2-DATA-FILE-TYPE=Z\r\n" + body, 2},
        {"* KELMOR/2-DATA\r\n" + body, 2},
        {body + body, 2},
        {"\r\n" + body, 2},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "JIKAN.KLM", c.bytes);
        const auto before = FolderContents(dir.path());
        EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), c.result) << c.bytes;
        EXPECT_EQ(OccupiedGridElements(), 0) << c.bytes;
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST_F(TimetableLoadTest, DamagedSecondFileKeepsTheFirstWeekPlaced) {
    SetShape(TT_MODE_CYCLE, 0);
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))}));
    WriteBytes(dir / "JIKAN.KL2", CrLf({"KELMOR", Line("P000000001", 2, 4, 0, ClassCode(1))}));
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 2);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1);
    EXPECT_EQ(OccupiedGridElements(), 1);
}

// What the read lines of the two tests below place, and nothing else: piece 1 fixed on day 2 period
// 3, the shared piece 3 in classes 1 and 3 on day 5 period 6, and piece 1 on day 10 period 1 (the
// second file's day 5 in a cycle of 5 + 5 days).
void ExpectReadLinesPlaced() {
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1);
    EXPECT_EQ(GetClassCellState(1, 2, 3), CELL_FIXED);
    EXPECT_EQ(GetClassCellPiece(1, 5, 6), 3);
    EXPECT_EQ(GetClassCellPiece(3, 5, 6), 3);
    EXPECT_EQ(GetClassCellPiece(1, 10, 1), 1);
    EXPECT_EQ(OccupiedGridElements(), 4);
}

// Lines that cannot name a cell of the grid are skipped and counted; the others are placed.
TEST_F(TimetableLoadTest, LinesOutsideEveryWeekOrCutShortAreSkipped) {
    SetShape(TT_MODE_CYCLE, 0);
    const std::string good = Line("P000000001", 2, 3, -1, ClassCode(1));
    const std::vector<std::string> bad = {
        good.substr(0, 23),                          // cut before the state
        good.substr(0, 26),                          // cut inside the state
        Line("P000000001", 0, 3, 0, ClassCode(1)),   // day 0
        Line("P000000001", 12, 3, 0, ClassCode(1)),  // past the longest cycle of any week
        Line("P000000001", 2, 0, 0, ClassCode(1)),   // period 0
        Line("P000000001", 2, 10, 0, ClassCode(1)),  // past the longest day of any week
        Line("P000000001", -3, 3, 0, ClassCode(1)),  // negative day
        Line("CONT      ", 2, 3, 0, ClassCode(3)),   // a continuation row is no piece
        Line(Sjis("Ｐ００１  "), 2, 3, 0, ClassCode(1)), // bytes that are no piece code
        "    ,P000000001,  x,  3,  0,  C000000001",  // not a number
        "    ,P000000001,999999,  3,  0,  C000000001",
        Sjis("    ,P000000001,　 ,  3,  0,  C000000001"),
    };
    std::vector<std::string> klm = {kHeader, good};
    klm.insert(klm.end(), bad.begin(), bad.end());
    klm.push_back("");
    klm.push_back(Line("P000000003", 5, 6, 2, ClassCode(1)));
    WriteBytes(dir / "JIKAN.KLM", CrLf(klm));
    // A second week's day 12 lies past any cycle, whether counted from the week's first day or the cycle's.
    WriteBytes(dir / "JIKAN.KL2", CrLf({kHeader, Line("P000000001", 12, 1, 0, ClassCode(1)),
                                        Line("P000000001", 5, 1, 0, ClassCode(1))}));
    const auto before = FolderContents(dir.path());

    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), kTimetableReadPartly);
    EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, int(bad.size()) + 1);
    EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, 0);
    EXPECT_EQ(g_timetableFiles.g_firstSkippedTimetableLine, 3);
    EXPECT_EQ(g_timetableFiles.g_firstSkippedTimetableFile, "JIKAN.KLM");
    ExpectReadLinesPlaced();
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(TimetableLoadTest, SlotCodeStateOfADamagedLineComesInFree) {
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, Line("P000000001", 1, 1, -90, ClassCode(1)),
                                        Line("P000000001", 1, 2, -20, ClassCode(1))}));
    ASSERT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), 1);
    EXPECT_EQ(GetClassCellState(1, 1, 1), CELL_FREE);
    EXPECT_EQ(GetClassCellState(1, 1, 2), CELL_FREE);
}

TEST_F(TimetableLoadTest, NamesOutsideTheFolderAreNeverRead) {
    const fs::path inner = dir / "inner";
    fs::create_directory(inner);
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, Line("P000000001", 2, 3, 0, ClassCode(1))}));
    EXPECT_EQ(LoadTimetableFiles(inner, "../JIKAN", 0), 1);
    EXPECT_EQ(LoadTimetableFiles(fs::path(), "JIKAN", 0), 1);
    EXPECT_EQ(OccupiedGridElements(), 0);
}

TEST_F(TimetableLoadTest, ReadsAPairWhateverTheCaseOfItsNameAndLineEnds) {
    SetShape(TT_MODE_CYCLE, 0);
    WriteBytes(dir / "jikan.klm", kHeader + "\n" + Line("P000000001", 2, 3, 0, ClassCode(1)) + "\n");
    WriteBytes(dir / "jikan.Kl2", kHeader + "\n" + Line("P000000001", 2, 3, 0, ClassCode(1)));
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1);
    EXPECT_EQ(GetClassCellPiece(1, 7, 3), 1);
}

TEST_F(TimetableLoadTest, ReadShowsTheTimetableReadProgressWhenAsked) {
    SetShape(TT_MODE_CYCLE, 0);
    PlaceSample();
    ASSERT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
    RecordingProgress progress;
    ASSERT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_TRUE(progress.opened.empty());
    ASSERT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 1), 0);
    ASSERT_EQ(progress.opened.size(), 1u);
    EXPECT_EQ(progress.opened[0].kind, FILE_PROGRESS_TIMETABLE_READ);
    EXPECT_EQ(progress.opened[0].steps, 10 * 6 * 3 * 2 / 10);
    EXPECT_EQ(progress.closed, 1);
}

TEST_F(PeriodTimetableFileTest, ReadsBackTheWholeCycleWithItsOwnDays) {
    for (int mode : {TT_MODE_WEEKLY, TT_MODE_CYCLE, TT_MODE_FIXED, TT_MODE_VARIABLE}) {
        SCOPED_TRACE(mode);
        EmptyClassGrids();
        SetShape(mode, 1);
        ASSERT_EQ(PutPieceCells(1, 1, 1, 3), 0);
        ASSERT_EQ(PutPieceCells(2, 6, 2, -1), 0);
        if (mode != TT_MODE_WEEKLY) {
            ASSERT_EQ(PutPieceCells(3, 9, 6, 0), 0);
        }
        const auto placed = ClassCells();
        const fs::path path = dir / kPeriodTimetableFileName;
        ASSERT_EQ(WriteTimetableFile(path, 0), 0);
        const std::string written = ReadBytes(path);
        ClearTimetable();
        g_flags.g_dataChangeLevel = 0;
        EXPECT_EQ(LoadTimetableFromPath(path, 0), 0);
        EXPECT_EQ(ClassCells(), placed);
        EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
        EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
        ASSERT_EQ(WriteTimetableFile(path, 0), 0);
        EXPECT_EQ(ReadBytes(path), written);
    }
    EXPECT_EQ(LoadTimetableFromPath(dir / "NONE.$$$", 0), 1);
}


// ---------------------------------------------------------------------------------------------
// Opening a timetable

class OpenTimetableTest : public TimetableLoadTest {
protected:
    void SetUp() override {
        TimetableLoadTest::SetUp();
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir.path();
        g_settings.g_timetableFolder = dir / "work";
        fs::create_directory(g_settings.g_timetableFolder);
        g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5)};
        PlaceSample();
        EXPECT_EQ(SaveTimetableFiles(dir.path(), "JIKAN"), 0);
        ClearTimetable();
    }
    // The saved sample is in place: the fixed block with its teacher, the others in their class cells.
    static void ExpectSampleOpened() {
        EXPECT_EQ(GetClassCellPiece(2, 2, 5), 2);
        EXPECT_EQ(GetClassCellPiece(2, 2, 6), 2);
        EXPECT_EQ(GetClassCellState(2, 2, 5), CELL_FIXED);
        EXPECT_EQ(GetTeacherCellPiece(2, 2, 5), 2);
        EXPECT_EQ(GetClassCellPiece(1, 1, 1), 1);
        EXPECT_EQ(GetClassCellPiece(3, 5, 2), 3);
        EXPECT_EQ(g_flags.g_linkState, 2);
        EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
        EXPECT_EQ(g_flags.g_timetableUnsaved, 0);
        EXPECT_EQ(g_flags.g_workTimetableValid, 1);
    }
    ScriptedMessages messages;
};

TEST_F(OpenTimetableTest, ByNameTakesTheNameWithOrWithoutItsExtension) {
    for (const std::string name : {"JIKAN", "JIKAN.klm", "JIKAN.KLM", "JIKAN.Klm"}) {
        SCOPED_TRACE(name);
        ClearTimetable();
        g_flags = ChangeFlagState{};
        g_flags.g_timetableUnsaved = 1;
        ASSERT_EQ(OpenTimetableByName(dir.path(), name, nullptr), 1);
        EXPECT_EQ(g_texts.g_timetableName, "JIKAN");
        EXPECT_EQ(g_timetableFiles.g_openedTimetableName, "JIKAN");
        ExpectSampleOpened();
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(OpenTimetableTest, ByNameRefusesWrongExtensionsLongNamesAndPathsWithAMessage) {
    struct Case {
        std::string name, message;
    } cases[] = {
        {"JIKAN.txt", "拡張子は、\".klm\"をつけて下さい。"},
        {"JIKAN.", "拡張子は、\".klm\"をつけて下さい。"},
        // The extension is the part after the last dot: this name's folder part is what is wrong.
        {"../JIKAN.klm", "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。"},
        {"v1.2.klm.txt", "拡張子は、\".klm\"をつけて下さい。"},
        {std::string(254, 'A') + ".klm", "ファイル名が長すぎます。"},
        {"work/JIKAN.klm", "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。"},
        {"", "ファイル名を入れて下さい。"},
    };
    g_texts.g_timetableName = "KLMTIME0";
    for (const auto& c : cases) {
        messages.Answer(IDOK);
        EXPECT_EQ(OpenTimetableByName(dir.path(), c.name, nullptr), 0) << c.name;
        ASSERT_EQ(messages.boxes().size(), std::size_t(&c - cases + 1));
        EXPECT_EQ(messages.boxes().back().text, c.message) << c.name;
        EXPECT_EQ(messages.boxes().back().caption, "翠環高等学校");
    }
    EXPECT_EQ(g_texts.g_timetableName, "KLMTIME0");
    EXPECT_EQ(OccupiedGridElements(), 0);
    EXPECT_EQ(g_flags.g_workTimetableValid, 0);
}

// A variable pair 本番 whose second-week lines cannot tell its first week (no second-week Monday),
// opened in 6 + 5: its second week is read after the first week now, and the lessons so read that
// the placing then drops (more of piece 1 than a week holds) are said in the same box, by number.
TEST_F(OpenTimetableTest, AGuessedSecondWeekIsSaidWithTheLessonsItsPlacingDropped) {
    EmptyClassGrids();
    SetShape(TT_MODE_VARIABLE, 1);
    std::string kl2 = kHeader + "\r\n";
    int lines = 1;
    for (int day = 7; day <= 10; ++day)
        for (int period : {1, 3}) {
            kl2 += Line("P000000001", day, period, 0, ClassCode(1)) + "\r\n";
            ++lines;
        }
    WriteBytes(dir / "本番.KLM", kHeader + "\r\n" + Line("P000000001", 1, 1, 0, ClassCode(1)) + "\r\n");
    WriteBytes(dir / "本番.KL2", kl2);
    const auto before = ReadFolderState(dir.path());
    messages.Answer(IDOK);
    ASSERT_EQ(OpenTimetableByName(dir.path(), Sjis("本番"), nullptr), 1);
    EXPECT_TRUE(g_timetableFiles.g_secondWeekShapeUntold);
    int placed = 0;
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) placed += GetClassCellPiece(1, day, period) == 1;
    ASSERT_LT(placed, lines) << "the placing drops lessons of the guessed week";
    ASSERT_EQ(messages.boxes().size(), 1u);
    const std::string& text = messages.boxes().back().text;
    EXPECT_NE(text.find("いまの１週目（6日）に続く日として読みました。"), std::string::npos) << text;
    EXPECT_NE(text.find("そう読んで置けなかったコマ " + std::to_string(lines - placed) + " は外れています。"), std::string::npos)
        << text;
    EXPECT_TRUE(ReadFolderState(dir.path()) == before) << "opening writes nothing";
}

TEST_F(OpenTimetableTest, OpenMakesThePeriodsWorkingTimetableAndWritesNothing) {
    const fs::path work = g_settings.g_timetableFolder / "TEMP9999.KLM";
    WriteBytes(work, "work of yesterday");
    ASSERT_EQ(OpenTimetable("JIKAN.klm", nullptr), 1);
    ExpectSampleOpened();
    EXPECT_EQ(g_texts.g_timetableName, kWorkTimetableName);
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, "JIKAN");
    EXPECT_EQ(std::string(g_periods.g_periodList[0].timetableFile), "JIKAN");
    EXPECT_EQ(g_placement.g_timetableModified, 0) << "nothing for a close to write";
    EXPECT_EQ(ReadBytes(work), "work of yesterday") << "the working copy is not written over";
    EXPECT_FALSE(FileExists(g_settings.g_timetableFolder / "TEMP9999.BAK"));

    // Emptied, the store comes back from the timetable opened; once changed and written, from the
    // working copy.
    ClearTimetable();
    ASSERT_TRUE(RestoreWorkTimetable(nullptr));
    ExpectSampleOpened();
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    ASSERT_GE(ErasePieceCells(nullptr, 1, 1, 1, 0), 0);
    ASSERT_EQ(SaveWorkTimetable(), TIMETABLE_SAVED);
    EXPECT_EQ(ReadBytes(work).find(Line("P000000001", 1, 1, 0, ClassCode(1))), std::string::npos);
    EXPECT_NE(ReadBytes(work).find(Line("P000000002", 2, 5, -1, ClassCode(2))), std::string::npos);
    ClearTimetable();
    ASSERT_TRUE(RestoreWorkTimetable(nullptr));
    EXPECT_EQ(GetClassCellPiece(1, 1, 1), 0);
    EXPECT_EQ(GetClassCellPiece(2, 2, 5), 2);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(OpenTimetableTest, PrintLayoutModeLeavesTheWorkingTimetableAlone) {
    g_gridWork.g_printToolMode = 1;
    ASSERT_EQ(OpenTimetable("JIKAN", nullptr), 1);
    ExpectSampleOpened();
    EXPECT_FALSE(FileExists(g_settings.g_timetableFolder / "TEMP9999.KLM"));
    EXPECT_NE(g_texts.g_timetableName, kWorkTimetableName);
    EXPECT_FALSE(WorkTimetableBelongsHere());
}

// A change not yet written goes into TEMP9999 before the switch empties the store: the file holds
// the changed timetable, never the emptied store.
TEST_F(OpenTimetableTest, ASwitchWritesTheChangedTimetableBeforeItEmptiesTheStore) {
    ASSERT_EQ(OpenTimetable("JIKAN", nullptr), 1);
    ASSERT_GE(ErasePieceCells(nullptr, 1, 1, 1, 0), 0);
    ASSERT_EQ(SwitchPeriodKeepingWork(0, nullptr), 1);
    const std::string work = ReadBytes(g_settings.g_timetableFolder / "TEMP9999.KLM");
    EXPECT_EQ(work.find(Line("P000000001", 1, 1, 0, ClassCode(1))), std::string::npos) << "the change is written";
    EXPECT_NE(work.find(Line("P000000002", 2, 5, -1, ClassCode(2))), std::string::npos) << "with the rest";
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(OpenTimetableTest, WorkingTimetableThatCannotBeWrittenStopsTheSwitch) {
    ASSERT_EQ(OpenTimetable("JIKAN", nullptr), 1);
    ASSERT_GE(ErasePieceCells(nullptr, 1, 1, 1, 0), 0);
    messages.Answer(IDOK);
    TestFileFaults().failCreate = 0;
    EXPECT_EQ(SwitchPeriodKeepingWork(0, nullptr), 0);
    TestFileFaults().Reset();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "TEMP9999が書き込めませんでした。");
    EXPECT_EQ(messages.boxes()[0].caption, "終了");
    EXPECT_EQ(g_placement.g_timetableModified, 1) << "the change is still to be written";
    EXPECT_EQ(GetClassCellPiece(2, 2, 5), 2) << "the store was not emptied";
    EXPECT_FALSE(FileExists(g_settings.g_timetableFolder / "TEMP9999.$$$"));
}

// Work of an earlier run in TEMP9999 that this run has not brought in whole (nothing opened, another
// timetable opened, TEMP9999 read only in part) becomes the pair's backup at the first write over
// it and stays so through every later write of the run, a deletion's included. Work the run brought
// in whole is backed up as any file is: the backup holds the state before the last write.
struct EarlierWorkCase {
    const char* name;
    std::string opened;  // the timetable opened before the changes; none when empty
    bool damaged;        // TEMP9999 holds a line that cannot be read
    bool keptAsBackup;
};

class EarlierWorkTest : public OpenTimetableTest, public ::testing::WithParamInterface<EarlierWorkCase> {};

TEST_P(EarlierWorkTest, StaysWholeAsTheBackupThroughTheRunsWrites) {
    const EarlierWorkCase& c = GetParam();
    // The whole year's timetables and its working copy in the data folder, as a school has them.
    const fs::path folder = g_settings.g_timetableFolder = dir.path();
    // Yesterday's work: the sample with one more piece.
    std::string earlier = Klm() + Line("P000000001", 3, 3, 0, ClassCode(1)) + "\n";
    if (c.damaged) earlier += "this line is no cell line\n";
    WriteBytes(folder / "TEMP9999.KLM", earlier);
    if (c.damaged) messages.Answer(IDOK);
    if (!c.opened.empty()) {
        ASSERT_EQ(OpenTimetable(c.opened, nullptr), 1);
    }
    const auto change = [](int piece, int day, int period) {
        ASSERT_EQ(PutPieceCells(piece, day, period, 0), 0);
        g_placement.g_timetableModified = 1;
        ASSERT_EQ(SaveWorkTimetable(), TIMETABLE_SAVED);
    };
    change(3, 4, 4);
    const std::string first = ReadBytes(folder / "TEMP9999.KLM");
    change(1, 4, 5);
    const std::string second = ReadBytes(folder / "TEMP9999.KLM");
    ASSERT_NE(second, first);
    // P000000003 deleted: its lines leave the working copy.
    g_store.g_pieceCount = 2;
    ASSERT_GT(PruneWorkTimetable(folder), 0);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.KLM").find("P000000003"), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), c.keptAsBackup ? earlier : second);
    EXPECT_EQ(KeepsEarlierWork(folder), c.keptAsBackup);
    EXPECT_FALSE(FileExists(folder / "TEMP9999.KLM.pin.$$$"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EarlierWorkTest,
    ::testing::Values(EarlierWorkCase{"NothingOpened", "", false, true},
                      EarlierWorkCase{"AnotherTimetableOpened", "JIKAN", false, true},
                      EarlierWorkCase{"WorkReadInPart", "TEMP9999", true, true},
                      EarlierWorkCase{"WorkReadWhole", "TEMP9999", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenTimetableTest, OpenRefusesNamesTheTimetableFolderCannotHold) {
    const int room = 252 - int(g_settings.g_timetableFolder.string().size());
    struct Case {
        std::string name, message;
    } cases[] = {
        {"JIKAN.txt", "拡張子は、\".klm\"をつけて下さい。"},
        {std::string(std::size_t(room + 1), 'A') + ".klm", "ファイル名が長すぎます。"},
        {"a/JIKAN", "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。"},
        {".klm", "ファイル名を入れて下さい。"},
        // The period list, which names the timetable opened, would end the name at its blank.
        {"JIKAN AN", "時間割のファイル名に半角の空白は使えません。"},
    };
    for (const auto& c : cases) {
        messages.Answer(IDOK);
        EXPECT_EQ(OpenTimetable(c.name, nullptr), 0) << c.name;
        EXPECT_EQ(messages.boxes().back().text, c.message) << c.name;
    }
    EXPECT_EQ(messages.boxes().size(), std::size(cases));
    EXPECT_EQ(OccupiedGridElements(), 0);
    EXPECT_FALSE(FileExists(g_settings.g_timetableFolder / "TEMP9999.KLM"));
}

}  // namespace

namespace {
TEST_F(TimetableLoadTest, LinesOfAnotherSchoolAndALastLineCutShortAreCountedNotPlaced) {
    const std::string good = Line("P000000001", 2, 3, 0, ClassCode(1));
    struct Case {
        const char* what;
        std::string bytes;
        int firstSkipped;  // 0: read whole
    };
    const Case cases[] = {
        {"the piece of another class", CrLf({kHeader, good, Line("P000000001", 2, 4, 0, ClassCode(2))}), 3},
        {"a class code that is no code", CrLf({kHeader, good, Line("P000000001", 2, 4, 0, Sjis("１組"))}), 3},
        {"cut short", kHeader + "\r\n" + good + "\r\n" + good.substr(0, 29), 3},
        {"whole without its line end", kHeader + "\r\n" + good, 0},
        {"without the class code", CrLf({kHeader, good.substr(0, 28)}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyClassGrids();
        WriteBytes(dir / "JIKAN.KLM", c.bytes);
        EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), c.firstSkipped ? kTimetableReadPartly : 0);
        EXPECT_EQ(g_timetableFiles.g_firstSkippedTimetableLine, c.firstSkipped);
        EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1) << "the good lines are placed";
        EXPECT_EQ(GetClassCellPiece(1, 2, 4), 0);
    }
}

// A timetable saved before the user deleted a piece (with its lesson, teacher or class), or a class
// from a piece of several classes, names what the tables no longer hold: those lines are passed
// over, counted apart, and the pair is read (nothing says it was read in part).
TEST_F(TimetableLoadTest, LinesOfAPieceOrClassDeletedSinceArePassedOverAndThePairIsRead) {
    SetShape(TT_MODE_CYCLE, 0);
    const std::string good = Line("P000000001", 2, 3, -1, ClassCode(1));
    const std::string shared = Line("P000000003", 5, 6, 2, ClassCode(3));
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, good,
                                        Line("P000000009", 2, 4, 0, ClassCode(1)),   // a piece deleted
                                        Line("P000000003", 5, 6, 2, "C000000077"),   // a class deleted
                                        shared}));
    WriteBytes(dir / "JIKAN.KL2", CrLf({kHeader, Line("PX00000009", 1, 1, 0, "C000000009"),
                                        Line("P000000001", 5, 1, 0, ClassCode(1))}));
    const auto before = FolderContents(dir.path());
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_EQ(g_timetableFiles.g_passedOverTimetableLines, 3);
    EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
    ExpectReadLinesPlaced();
    EXPECT_EQ(FolderContents(dir.path()), before);

    // Beside a line that cannot be read they are still passed over; the damage alone is counted.
    WriteBytes(dir / "JIKAN.KL2", CrLf({kHeader, "\x82\xA0\xFF garbage"}));
    EmptyClassGrids();
    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), kTimetableReadPartly);
    EXPECT_EQ(g_timetableFiles.g_passedOverTimetableLines, 2);
    EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 1);
    EXPECT_EQ(SkippedTimetableLinesText(), "読めない行 1（JIKAN.KL2 の 2行目から）");
}

// The user made the week shorter (fewer days or periods, or ten days for eleven) after the file was
// saved: its cells of the days and periods gone, and a block that would now run past the day's last
// period, are passed over and counted apart; the rest is read whole, and nothing is called damage.
TEST_F(TimetableLoadTest, CellsOfTheDaysAndPeriodsTheWeekNoLongerHasArePassedOver) {
    SetShape(TT_MODE_CYCLE, 0);
    g_settings.g_periodsPerDay = 5;
    g_settings.g_slotsPerCycle = g_settings.g_cycleDays * 5;
    const std::string good = Line("P000000001", 2, 3, -1, ClassCode(1));
    WriteBytes(dir / "JIKAN.KLM", CrLf({kHeader, good,
                                        Line("P000000001", 2, 6, 0, ClassCode(1)),   // the sixth period
                                        Line("P000000002", 3, 5, 0, ClassCode(2)),   // a block of periods 5-6
                                        Line("P000000002", 3, 6, 0, ClassCode(2)),
                                        Line("P000000002", 4, 1, 0, ClassCode(2)),   // a block that still fits
                                        Line("P000000002", 4, 2, 0, ClassCode(2)),
                                        Line("P000000003", 5, 5, 2, ClassCode(1)),
                                        // The Saturday of a first week of six days, read in one of five.
                                        Line("P000000001", 6, 1, 0, ClassCode(1))}));
    WriteBytes(dir / "JIKAN.KL2", CrLf({kHeader, Line("P000000001", 5, 1, 0, ClassCode(1))}));
    const auto before = FolderContents(dir.path());

    EXPECT_EQ(LoadTimetableFiles(dir.path(), "JIKAN", 0), 0);
    EXPECT_EQ(g_timetableFiles.g_outsideWeekTimetableLines, 4);
    EXPECT_EQ(g_timetableFiles.g_skippedTimetableLines, 0);
    EXPECT_EQ(g_timetableFiles.g_passedOverTimetableLines, 0);
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 1);
    EXPECT_EQ(GetClassCellPiece(2, 4, 1), 2);
    EXPECT_EQ(GetClassCellPiece(2, 4, 2), 2);
    EXPECT_EQ(GetClassCellPiece(2, 3, 5), 0) << "no half of a block";
    EXPECT_EQ(GetClassCellPiece(1, 5, 5), 3);
    EXPECT_EQ(GetClassCellPiece(3, 5, 5), 3);
    EXPECT_EQ(GetClassCellPiece(1, 10, 1), 1);
    EXPECT_EQ(OccupiedGridElements(), 6);
    EXPECT_EQ(FolderContents(dir.path()), before);
}
}  // namespace
