#include "models/periods/period_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_pair.h"
#include "data/files/written_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/periods/period_edit_journal.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// klmbas00.dat of a 6-day weekly school whose line 20 carries the fixed mode's Saturday links.
std::vector<std::string> SettingsLines() {
    std::vector<std::string> lines{"* KELMOR/2-DATA-FILE-TYPE=A", ""};
    for (int n = 3; n <= 27; ++n) lines.push_back("  " + std::to_string(10 + n));
    lines[7] = "   6";
    lines[19] = "   2   1   2   3   4";
    lines[22] = "Title line";
    lines[26] = "   1";
    return lines;
}

std::string Dates(const PeriodRec& node) { return std::string(node.start, 4) + std::string(node.end, 4); }

class PeriodEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_schoolYear = 2024;
        g_settings.g_periodsPerDay = 6;
        g_periods.g_periodList.push_back(MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 1, 6));
        WriteBytes(dir_ / "klmbas00.dat", CrLf(SettingsLines()));
        WriteBytes(dir_ / "KLMTEAB0.DAT", CrLf({"* teachers", "T000000001"}));
        WriteBytes(dir_ / "klmromb0.dat", CrLf({"* rooms"}));
        // A lesson that the conversions to a new week shape rewrite.
        WriteBytes(dir_ / "KLMLESB0.DAT",
                   CrLf({"* KELMOR/2-DATA-FILE-TYPE=G",
                         "L000000001,L000000003,S000000001,  1,T000000001,R000000001,  1,  1,  3,  0,  1,  0"}));
        WriteBytes(dir_ / "klmaffb0.dat", CrLf({"* duties stay with the year"}));
        WriteBytes(dir_ / "klmevtb0.dat", CrLf({"* events stay with the year"}));
        messages_.AllowUnexpected(IDYES);
    }

    // A period added without looking at the result's details.
    void Add(const char* start, const char* end) {
        int position = 0;
        ASSERT_EQ(AddPeriod(start, end, PeriodWeekShape{}, position), PeriodEditResult::kDone) << start << end;
    }
    std::vector<std::string> ListDates() const {
        std::vector<std::string> dates;
        for (const PeriodRec& node : g_periods.g_periodList) dates.push_back(Dates(node));
        return dates;
    }

    TempDir dir_;
    ScriptedMessages messages_;
};

}  // namespace

TEST_F(PeriodEditsTest, AddCopiesOneFilePerNameAndPatchesOnlyTheWeekShape) {
    int position = 0;
    ASSERT_EQ(AddPeriod("0401", "0731", PeriodWeekShape{TT_MODE_WEEKLY, 0, 5}, position), PeriodEditResult::kDone);
    EXPECT_EQ(position, 1);
    const fs::path folder = dir_ / "04010731";
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContents(folder)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"KLMLESB0.DAT", "KLMTEAB0.DAT", "klmbas00.dat", "klmromb0.dat"}))
        << "duties and events stay with the year; no backups are left";
    EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.DAT"), ReadBytes(dir_ / "KLMTEAB0.DAT"));
    std::vector<std::string> expected = SettingsLines();
    expected[7] = "   5";
    expected[19] = "   0   1   2   3   4";  // the mode alone; the links stay
    expected[26] = "   0";
    EXPECT_EQ(ReadBytes(folder / "klmbas00.dat"), CrLf(expected));
    EXPECT_EQ(ReadBytes(dir_ / "klmbas00.dat"), CrLf(SettingsLines())) << "the year's own file is untouched";

    ASSERT_TRUE(WritePeriodListFile(dir_ / kPeriodListFileName));
    EXPECT_EQ(ReadBytes(dir_ / kPeriodListFileName), CrLf({"01,0401,0331,", "02,0401,0731,"}));
}

// Each edit of a week shape (新規 of a period, 変更 of another period, 変更 of the whole year) writes
// every line of the shape in the folder's klmbas00.dat as the shape gives it, and the list holds what
// the folder says: line 8 the days (in the two-week modes those of the first week, 5 + the alternate
// Saturday of line 27, whatever days the dialog still held), line 20 the mode, line 27 the alternate
// Saturday. 11サイクル made 10サイクル used to leave line 8 at 6 beside a line 27 of 0: a 10-day
// cycle of 6-day weeks.
TEST_F(PeriodEditsTest, EachEditWritesEveryLineOfTheWeekShapeAsTheShapeGivesIt) {
    const struct {
        const char* what;
        PeriodWeekShape shape;
        int days;  // line 8 as the shape gives it
    } steps[] = {
        {"11サイクル", {TT_MODE_CYCLE, 1, 6}, 6},
        {"10サイクル, the dialog holding 6 days", {TT_MODE_CYCLE, 0, 6}, 5},
        {"隔週 変動, the dialog holding 4 days", {TT_MODE_VARIABLE, 1, 4}, 6},
        {"週時間割 of 4 days", {TT_MODE_WEEKLY, 0, 4}, 4},
        {"6 + 5 固定", {TT_MODE_FIXED, 1, 4}, 6},
        {"5 + 5 変動", {TT_MODE_VARIABLE, 0, 6}, 5},
        {"週時間割 of 7 days", {TT_MODE_WEEKLY, 1, 7}, 7},
    };
    // The lines 8, 20 (its first field) and 27 of a folder's klmbas00.dat.
    const auto shapeLines = [](const fs::path& folder) {
        std::vector<std::string> lines;
        std::string bytes = ReadBytes(folder / "klmbas00.dat");
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return std::vector<std::string>{lines.at(7), lines.at(19).substr(0, 4), lines.at(26)};
    };
    const auto number = [](int value) {
        char field[8];
        std::snprintf(field, sizeof field, "%4d", value);
        return std::string(field);
    };
    Add("0401", "0731");
    int added = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<std::string> expected{number(step.days), number(step.shape.mode), number(step.shape.alternateSaturday)};
        const auto expectList = [&](int position, const fs::path& folder) {
            const PeriodRec& node = g_periods.g_periodList[std::size_t(position)];
            EXPECT_EQ(node.timetableMode, step.shape.mode);
            EXPECT_EQ(node.alternateSaturday, step.shape.alternateSaturday);
            EXPECT_EQ(node.daysPerWeek, step.days);
            PeriodRec read{};
            ASSERT_EQ(ReadPeriodWeekShape(folder, read), 0);
            EXPECT_EQ(read.daysPerWeek, step.days) << folder.filename();
        };
        int position = 0;
        ASSERT_EQ(ChangePeriod(1, "0401", "0731", step.shape, position), PeriodEditResult::kDone);
        EXPECT_EQ(shapeLines(dir_ / "04010731"), expected) << "変更 of a period";
        expectList(position, dir_ / "04010731");
        ASSERT_EQ(ChangeWholeYearMode(step.shape), PeriodEditResult::kDone);
        EXPECT_EQ(shapeLines(dir_.path()), expected) << "変更 of the whole year";
        expectList(0, dir_.path());
        const std::string month = "0" + std::to_string(added++ + 1);
        const std::string start = "09" + month.substr(month.size() - 2), end = "12" + month.substr(month.size() - 2);
        ASSERT_EQ(AddPeriod(start.c_str(), end.c_str(), step.shape, position), PeriodEditResult::kDone);
        EXPECT_EQ(shapeLines(dir_ / (start + end)), expected) << "新規";
        expectList(position, dir_ / (start + end));
        ASSERT_EQ(DeletePeriod(position), PeriodEditResult::kDone);
    }
}

// A folder an earlier release left with line 8 at 6 beside a line 27 of 0 in the cycle mode is read
// as every start reads it: a 10-day cycle of two 5-day weeks, the alternate Saturday deciding.
TEST_F(PeriodEditsTest, ALine8ThatDisagreesWithTheAlternateSaturdayIsReadAsTheSaturdaySays) {
    std::vector<std::string> lines = SettingsLines();
    lines[19] = "   1";
    lines[26] = "   0";
    for (const auto& [days, saturday, read] : {std::tuple{"   6", "   0", 5}, std::tuple{"   5", "   1", 6},
                                               std::tuple{"   4", "   0", 5}}) {
        lines[7] = days;
        lines[26] = saturday;
        WriteBytes(dir_ / "klmbas00.dat", CrLf(lines));
        PeriodRec node{};
        ASSERT_EQ(ReadPeriodWeekShape(dir_.path(), node), 0);
        EXPECT_EQ(node.timetableMode, TT_MODE_CYCLE);
        EXPECT_EQ(node.daysPerWeek, read) << days << saturday;
    }
}

TEST_F(PeriodEditsTest, OverlapRuleAcceptsNestedAndRefusesIdenticalOrPartlyOverlapping) {
    Add("0401", "0731");
    struct Case {
        const char* start;
        const char* end;
        bool overlaps;
    } cases[] = {
        {"0501", "0531", false},  // inside
        {"0501", "0731", false},  // inside, ending on its last day
        {"0401", "0630", false},  // inside, starting on its first day
        {"0401", "0331", false},  // around it (the whole year is never compared)
        {"0801", "0331", false},  // after it
        {"0401", "0731", true},   // identical
        {"0601", "0831", true},   // its end
        {"0301", "0331", false},  // before its start in the school year: March is last
        {"0731", "0801", true},   // one shared day
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodsOverlap(c.start, c.end), c.overlaps) << c.start << "-" << c.end;

    const auto before = FolderContents(dir_.path());
    int position = 0;
    EXPECT_EQ(AddPeriod("0601", "0831", PeriodWeekShape{}, position), PeriodEditResult::kRefused);
    EXPECT_TRUE(messages_.Saw("この期間は他の期間と重複しています。"));
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_periods.g_periodList.size(), 2u);
}

TEST_F(PeriodEditsTest, PeriodsAreKeptInSchoolYearOrderAndTheCurrentOneStaysCurrent) {
    Add("0901", "1231");
    g_periods.g_curPeriod = 1;
    Add("0110", "0320");
    Add("0401", "0731");
    Add("0401", "0531");
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"04010331", "04010731", "04010531", "09011231", "01100320"}));
    EXPECT_EQ(std::string(g_periods.g_periodList[4].number, 2), "05");
    EXPECT_EQ(g_periods.g_curPeriod, 3) << "the period of September is still current";
}

TEST_F(PeriodEditsTest, AddRefusesTheThirtySeventhNode) {
    auto& list = g_periods.g_periodList;
    for (int i = 1; i < kMaxPeriodNodes; ++i) {
        char day[8];
        std::snprintf(day, sizeof day, "%02d%02d", 5 + i / 28, 1 + i % 28);
        list.push_back(MakePeriodNode(i, day, day, TT_MODE_WEEKLY, 1, 5));
    }
    int position = 0;
    EXPECT_EQ(AddPeriod("0401", "0401", PeriodWeekShape{}, position), PeriodEditResult::kRefused);
    EXPECT_TRUE(messages_.Saw("これ以上設定できません。"));
}

TEST_F(PeriodEditsTest, DeleteRefusesTheWholeYearAndTheCurrentPeriodAndRemovesOnlyThePeriodsFolder) {
    Add("0401", "0731");
    Add("0901", "1231");
    g_periods.g_curPeriod = 2;
    EXPECT_EQ(DeletePeriod(0), PeriodEditResult::kRefused);
    EXPECT_TRUE(messages_.Saw("この期間を削除することはできません。"));
    EXPECT_EQ(DeletePeriod(2), PeriodEditResult::kRefused);
    EXPECT_TRUE(messages_.Saw("この期間は現在対象となっているために\n削除することはできません。"));
    EXPECT_TRUE(fs::exists(dir_ / "09011231"));

    WriteBytes(dir_ / "04010731" / "KLMTIME1.DAT", "a timetable");
    ASSERT_EQ(DeletePeriod(1), PeriodEditResult::kDone);
    EXPECT_FALSE(fs::exists(dir_ / "04010731"));
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"04010331", "09011231"}));
    EXPECT_EQ(g_periods.g_curPeriod, 1) << "the current period is found again";
    EXPECT_TRUE(fs::exists(dir_ / "KLMTEAB0.DAT")) << "the year's files stay";
    EXPECT_EQ(fs::directory_iterator(dir_ / "09011231") != fs::directory_iterator(), true);
}

TEST_F(PeriodEditsTest, DeleteAnsweredNoChangesNothing) {
    Add("0401", "0731");
    const auto before = FolderContents(dir_.path());
    ScriptedMessages answers;
    answers.Answer(IDNO);
    EXPECT_EQ(DeletePeriod(1), PeriodEditResult::kRefused);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_periods.g_periodList.size(), 2u);
}

TEST_F(PeriodEditsTest, ChangeMovesTheFolderPatchesItsShapeAndResortsWithoutTouchingTheCurrentShape) {
    Add("0401", "0731");
    Add("0901", "1231");
    WriteBytes(dir_ / "04010731" / "KLMTIME1.DAT", "a timetable");
    std::memcpy(g_periods.g_periodList[1].timetableFile, "KLMTIME1", 8);
    const std::string settingsBefore = ReadBytes(dir_ / "04010731" / "klmbas00.dat");
    g_settings.g_cycleDays = 6;
    int position = 0;
    ASSERT_EQ(ChangePeriod(1, "0105", "0331", PeriodWeekShape{TT_MODE_WEEKLY, 1, 4}, position), PeriodEditResult::kDone);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"04010331", "09011231", "01050331"}));
    EXPECT_EQ(PeriodTimetableFileName(g_periods.g_periodList[2]), "KLMTIME1");
    EXPECT_FALSE(fs::exists(dir_ / "04010731"));
    EXPECT_EQ(ReadBytes(dir_ / "01050331" / "KLMTIME1.DAT"), "a timetable");
    std::vector<std::string> expected = SettingsLines();
    expected[7] = "   4";
    expected[19] = "   0   1   2   3   4";
    EXPECT_EQ(ReadBytes(dir_ / "01050331" / "klmbas00.dat"), CrLf(expected));
    // Rewritten as the basic settings are saved anywhere: the period's file before kept as its backup.
    EXPECT_EQ(ReadBytes(dir_ / "01050331" / "KLMBAS00.BAK"), settingsBefore);
    EXPECT_EQ(g_settings.g_cycleDays, 6) << "another period's shape does not reach the current one";
    EXPECT_EQ(g_periods.g_curPeriod, 0);
}

// The dates and the week shape a period already has (the whole year: its shape, the alternate
// Saturday of a weekly year included) change nothing: no file is written, the list stays.
TEST_F(PeriodEditsTest, AnEditToWhatThePeriodAlreadyIsWritesNothing) {
    Add("0401", "0731");
    g_periods.g_periodList[0].alternateSaturday = 0;
    const auto before = FolderContents(dir_.path());
    const auto list = ListDates();
    int position = 0;
    EXPECT_EQ(ChangePeriod(1, "0401", "0731", PeriodWeekShape{}, position), PeriodEditResult::kUnchanged);
    EXPECT_EQ(ChangeWholeYearMode(PeriodWeekShape{TT_MODE_WEEKLY, 0, 6}), PeriodEditResult::kUnchanged);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(ListDates(), list);
    // Another number of days of the weekly year is a change.
    EXPECT_EQ(ChangeWholeYearMode(PeriodWeekShape{TT_MODE_WEEKLY, 0, 5}), PeriodEditResult::kDone);
    // So is the other Saturday rule of the same cycle mode (1:1 to 1:0), which the period takes.
    ASSERT_EQ(ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 1, 5}, position), PeriodEditResult::kDone);
    EXPECT_EQ(ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position), PeriodEditResult::kDone);
    EXPECT_EQ(g_periods.g_periodList[std::size_t(position)].timetableMode, TT_MODE_CYCLE);
    EXPECT_EQ(g_periods.g_periodList[std::size_t(position)].alternateSaturday, 0);
}

// 期間 > 変更 keeps what a week shape drops. A 6 + 5 year made 5 + 5 keeps the Saturday × slots in
// KLMATRB0.BAK, and made 6 + 5 again takes them back from it (they came back blank); a two-week
// year made weekly keeps its second week's slot attributes as KLMATRB2.BAK. A file of six days
// saved by the slot screen is backed up as any file is.
TEST_F(PeriodEditsTest, ARowOfWeekShapeChangesKeepsTheSlotAttributesItDropsInTheirBackups) {
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G";
    const std::string sixDays = CrLf({header, "B0000     ", " ......", " ......", " ......", " ......", " ......", " XXXXXX"});
    const std::string secondWeek = CrLf({header, "B0000     ", " A.....", " ......", " ......", " ......", " ......"});
    g_periods.g_periodList[0] = MakePeriodNode(0, "0401", "0331", TT_MODE_CYCLE, 1, 5);
    WriteBytes(dir_ / "KLMATRB0.DAT", sixDays);
    WriteBytes(dir_ / "KLMATRB2.DAT", secondWeek);
    // The files as this program read them.
    NoteFilesAsTheyStand(dir_.path());
    const auto change = [](int mode, int alternateSaturday) {
        ASSERT_EQ(ChangeWholeYearMode(PeriodWeekShape{mode, alternateSaturday, 6}), PeriodEditResult::kDone);
    };

    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 0));
    const std::string fiveDays = ReadBytes(dir_ / "KLMATRB0.DAT");
    EXPECT_EQ(fiveDays, CrLf({header, "B0000     ", " ......", " ......", " ......", " ......", " ......"}));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), sixDays);
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 1));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), sixDays) << "the Saturday × slots back";
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), sixDays);
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_WEEKLY, 1));
    EXPECT_FALSE(fs::exists(dir_ / "KLMATRB2.DAT"));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB2.BAK"), secondWeek);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), sixDays);

    // Saved by the slot screen since, the file starts a row of its own.
    const std::string edited = CrLf({header, "B0000     ", " X.....", " ......", " ......", " ......", " ......", " ......"});
    WriteBytes(dir_ / "KLMATRB0.DAT", edited);
    NoteFilesAsTheyStand(dir_.path());
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 0));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), edited);
    // The second week's file comes back from its backup with the two weeks.
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB2.DAT"), secondWeek);
}

namespace {
// KLMATRB0.DAT of a 6 + 5 year whose Saturday the school forbids, and of the same year made 5 + 5.
std::string SixDaySlots() {
    return CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "B0000     ", " ......", " ......", " ......", " ......", " ......",
                 " XXXXXX", "T000000001", " ......", " ......", " ......", " ......", " ......", " ..AA.."});
}
std::string FiveDaySlots() {
    return CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "B0000     ", " ......", " ......", " ......", " ......", " ......",
                 "T000000001", " ......", " ......", " ......", " ......", " ......"});
}
}  // namespace

// 6 + 5 → 5 + 5 → 6 + 5, the program started again, → 5 + 5: the Saturday slots are still on disk
// (KLMATRB0.BAK), and the next 6 + 5 takes them back. The rule that kept the first change's backup
// lived in the run: after the restart the 5 + 5 change wrote the blank-Saturday file over the only
// copy of the school's Saturday. A change after the restart that cuts the days again finds the
// same; the backup also outlives a change that gives no day back (weekly with five days). The
// 土曜はだめ of a lesson that the 5 + 5 week clears is said, not cleared silently.
TEST_F(PeriodEditsTest, TheSaturdaySlotsACutWeekDroppedOutliveARestartAndComeBack) {
    // The program started on the folder with the whole year in the week shape given.
    const auto start = [&](int mode, int alternateSaturday) {
        ResetAllState();
        SetUp();
        g_periods.g_periodList[0] = MakePeriodNode(0, "0401", "0331", mode, alternateSaturday, 5);
    };
    const auto change = [](int mode, int alternateSaturday, int days = 5) {
        ASSERT_EQ(ChangeWholeYearMode(PeriodWeekShape{mode, alternateSaturday, days}), PeriodEditResult::kDone);
    };
    start(TT_MODE_CYCLE, 1);
    WriteBytes(dir_ / "KLMATRB0.DAT", SixDaySlots());
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 0));
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 1));
    start(TT_MODE_CYCLE, 1);
    WriteBytes(dir_ / "KLMLESB0.DAT",
               CrLf({"* KELMOR/2-DATA-FILE-TYPE=G",
                     "L000000001,L000000003,S000000001,  1,T000000001,R000000001,  1,  1,  3, 10,  1,  0"}));
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_CYCLE, 0));
    // Named by its subject and teacher where the code dictionary has them, else by its code.
    // Each box of the change begins with its period.
    EXPECT_TRUE(messages_.Saw("期間 04/01-03/31：\n土曜日のない週のため、1件の授業の\n「土曜に１コマ」「土曜はだめ」を解除しました。\n"
                              "　L000000001\n土曜日のある週にすると元に戻ります。"));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), FiveDaySlots());
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), SixDaySlots()) << "the school's Saturday";
    start(TT_MODE_CYCLE, 0);
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_WEEKLY, 1, 5));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), SixDaySlots());
    // The weekly week takes the lesson's 土曜はだめ back, as it takes every Saturday preference.
    EXPECT_TRUE(messages_.Saw("期間 04/01-03/31：\n週の形が変わったため、1件の授業の\n「土曜に１コマ」「土曜はだめ」を元に戻しました。"));
    EXPECT_NE(ReadBytes(dir_ / "KLMLESB0.DAT").find("L000000003,S000000001,  1,T000000001,R000000001,  1,  1,  3, 10,"),
              std::string::npos);
    start(TT_MODE_WEEKLY, 1);
    ASSERT_NO_FATAL_FAILURE(change(TT_MODE_FIXED, 1));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), SixDaySlots()) << "the Saturday × slots back";
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), SixDaySlots());
}

// The change back to six days after a restart, failing at each of its disk steps: every file of
// the folder is as it was, the Saturday still in KLMATRB0.BAK.
TEST_F(PeriodEditsTest, TheChangeThatGivesTheSaturdayBackFailingAtAnyStepLeavesTheFolderAsItWas) {
    StepFaultCase fault;
    fault.folder = dir_.path();
    fault.setUp = [&] {
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        ResetAllState();
        SetUp();
        g_periods.g_periodList[0] = MakePeriodNode(0, "0401", "0331", TT_MODE_CYCLE, 0, 5);
        WriteBytes(dir_ / "KLMATRB0.DAT", FiveDaySlots());
        WriteBytes(dir_ / "KLMATRB0.BAK", SixDaySlots());
        WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "B0000     ", " A.....", " ......",
                                                " ......", " ......", " ......"}));
    };
    std::size_t boxes = 0;
    fault.operation = [&] {
        boxes = messages_.boxes().size();
        return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, 1, 5}) == PeriodEditResult::kDone;
    };
    // The tables of the current period saved again after the change, a failure there told.
    fault.toldOfLaterWrite = [&] {
        for (std::size_t b = boxes; b < messages_.boxes().size(); ++b)
            if (messages_.boxes()[b].text.find("次のデータファイルに書き込めませんでした。") != std::string::npos) return true;
        return false;
    };
    // The work folder of an edit whose clean-up failed: the next edit or start removes it.
    fault.leftover = [](const std::string& name) { return name.rfind("period_edit.", 0) == 0; };
    fault.check = [&](int step, bool succeeded) {
        EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), SixDaySlots()) << "step " << step;
        EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), succeeded ? SixDaySlots() : FiveDaySlots()) << "step " << step;
    };
    const StepFaultRun run = FailEachStep(fault);
    EXPECT_GT(run.failures, 2);
}

// Another period than the current one loses its Saturday (10サイクル), then takes it back (11サイクル),
// each change failing at every step in turn: a change that fails leaves the period's lessons,
// special subjects and their kept Saturday preferences as they were (FailEachStep compares the
// whole folder), one that gets through keeps 土曜はだめ and 土曜に１コマ in KLMLESB0.SAT and
// KLMSPEB0.SAT, or gives them back and removes those files.
TEST_F(PeriodEditsTest, AnotherPeriodsSaturdayPreferencesWaitAndComeBackFailingAtAnyStep) {
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G";
    const auto lesson = [](const char* preference) {
        return std::string("L000000001,L000000003,S000000001,  1,T000000001,R000000001,  1,  1,  3,") + preference +
               ",  0,  0";
    };
    const auto special = [](const char* preference) {
        return std::string("J0001     ,A         ,  1,  0,          ,  1,  3,  0,") + preference + ",     ";
    };
    const fs::path period = dir_ / "04010731";
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "11サイクル" : "10サイクル");
        StepFaultCase fault;
        fault.folder = dir_.path();
        fault.setUp = [&] {
            for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
            ResetAllState();
            g_periods = PeriodState{};
            SetUp();
            Add("0401", "0731");
            g_periods.g_curPeriod = 0;
            WriteBytes(period / "KLMLESB0.DAT", CrLf({header, lesson(" 10")}));
            WriteBytes(period / "KLMSPEB0.DAT", CrLf({header, special("  9")}));
            int position = 0;
            if (back) {
                ASSERT_EQ(ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position),
                          PeriodEditResult::kDone);
            }
        };
        fault.operation = [&] {
            int position = 0;
            return ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, back ? 1 : 0, 5}, position) ==
                   PeriodEditResult::kDone;
        };
        fault.leftover = [](const std::string& name) { return name.rfind("period_edit.", 0) == 0; };
        fault.check = [&](int step, bool succeeded) {
            const bool saturday = back == succeeded;
            EXPECT_EQ(ReadBytes(period / "KLMLESB0.DAT"), CrLf({header, lesson(saturday ? " 10" : "  0")})) << step;
            EXPECT_EQ(ReadBytes(period / "KLMSPEB0.DAT"), CrLf({header, special(saturday ? "  9" : "  0")})) << step;
            if (saturday) {
                EXPECT_FALSE(EntryExists(period / "KLMLESB0.SAT")) << step;
                EXPECT_FALSE(EntryExists(period / "KLMSPEB0.SAT")) << step;
            } else {
                EXPECT_EQ(ReadBytes(period / "KLMLESB0.SAT"), "L000000001, 10\r\n") << step;
                EXPECT_EQ(ReadBytes(period / "KLMSPEB0.SAT"), "J0001     ,  9\r\n") << step;
            }
        };
        const StepFaultRun run = FailEachStep(fault);
        EXPECT_GT(run.failures, 2);
    }
}

TEST_F(PeriodEditsTest, ChangeOntoAnExistingFolderIsRefusedWithNothingChanged) {
    Add("0401", "0731");
    fs::create_directory(dir_ / "09011231");
    const auto before = FolderContents(dir_.path());
    const auto list = ListDates();
    int position = 0;
    EXPECT_EQ(ChangePeriod(1, "0901", "1231", PeriodWeekShape{}, position), PeriodEditResult::kRefused);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(ListDates(), list);
    EXPECT_TRUE(fs::exists(dir_ / "04010731"));
}

// Every step that writes a file is made to fail in turn: the edit reports it and leaves every file
// and the list as they were. An edit that got through is undone before the next round.
TEST_F(PeriodEditsTest, AnInjectedFailureLeavesEveryFileAsItWas) {
    Add("0401", "0731");
    WriteBytes(dir_ / "04010731" / "KLMTIME1.DAT", "a timetable");
    int position = 0;
    const std::function<PeriodEditResult()> edits[] = {
        [&] { return AddPeriod("0901", "1231", PeriodWeekShape{TT_MODE_FIXED, 1, 5}, position); },
        [&] { return ChangePeriod(1, "0402", "0731", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position); },
        [&] { return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, 0, 5}); },
        [&] { return DeletePeriod(1); },
    };
    for (int edit = 0; edit < 4; ++edit) {
        int failures = 0;
        for (int kind = 0; kind < 3; ++kind) {
            for (int n = 0; n < 8; ++n) {
                const auto before = FolderContents(dir_.path());
                const auto list = ListDates();
                const PeriodRec wholeYear = g_periods.g_periodList[0];
                TestFileFaults().Reset();
                int& counter = kind == 0   ? TestFileFaults().failCreate
                               : kind == 1 ? TestFileFaults().failClose
                                           : TestFileFaults().failRename;
                counter = n;
                const PeriodEditResult result = edits[edit]();
                TestFileFaults().Reset();
                if (result == PeriodEditResult::kDone) {
                    // Back to the starting point, with the backups the saves keep.
                    PeriodEditResult undone = PeriodEditResult::kDone;
                    if (edit == 0) undone = DeletePeriod(2);
                    if (edit == 1) undone = ChangePeriod(1, "0401", "0731", PeriodWeekShape{}, position);
                    if (edit == 2) undone = ChangeWholeYearMode(PeriodWeekShape{TT_MODE_WEEKLY, 1, 6});
                    if (edit == 3) Add("0401", "0731");
                    ASSERT_EQ(undone, PeriodEditResult::kDone) << "edit " << edit;
                    continue;
                }
                ASSERT_EQ(result, PeriodEditResult::kFailed) << "edit " << edit;
                ++failures;
                EXPECT_EQ(FolderContents(dir_.path()), before) << "edit " << edit << ", fault kind " << kind << " at " << n;
                EXPECT_EQ(ListDates(), list) << "edit " << edit << ", fault kind " << kind << " at " << n;
                EXPECT_EQ(g_periods.g_periodList[0].timetableMode, wholeYear.timetableMode);
            }
        }
        if (edit < 3) {
            EXPECT_GE(failures, 3) << "the faults reached edit " << edit;
        }
    }
}

namespace {
// Every file of folder as this program read it.
void TakeAsRead(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) NoteFileLoaded(entry.path(), ReadBytes(entry.path()));
}
// The files of the data folder and its period folders that this program would take for another
// program's change (FilesChangedSinceRead), one a line.
std::string FilesTakenAsChangedElsewhere(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::string names;
    for (const fs::path& file : FilesChangedSinceRead(files)) names += file.lexically_relative(folder).generic_string() + "\n";
    return names;
}
}  // namespace

// Each disk step of each edit fails in turn (the creation of the period's folder, every copy, every
// conversion, the files kept aside and their removal): the edit reports it, and every file and
// folder and the period list are as they were; what this program knows of the files is what they
// hold, so that its own next save of them is not taken for a save over another program's change.
TEST_F(PeriodEditsTest, EachEditFailingAtAnyStepLeavesTheFolderAsItWas) {
    int position = 0;
    struct Edit {
        const char* name;
        std::function<PeriodEditResult()> run;
    };
    const Edit edits[] = {
        {"add", [&] { return AddPeriod("0901", "1231", PeriodWeekShape{TT_MODE_FIXED, 1, 5}, position); }},
        {"change", [&] { return ChangePeriod(1, "0402", "0731", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position); }},
        {"change of shape only",
         [&] { return ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position); }},
        {"whole-year mode", [&] { return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, 0, 5}); }},
        {"delete", [&] { return DeletePeriod(1); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::vector<std::string> list;
        StepFaultCase fault;
        fault.folder = dir_.path();
        fault.setUp = [&] {
            for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
            g_periods = PeriodState{};
            SetUp();
            Add("0401", "0731");
            WriteBytes(dir_ / "04010731" / "KLMTIME1.DAT", "a timetable");
            TakeAsRead(dir_.path());
            TakeAsRead(dir_ / "04010731");
            list = ListDates();
        };
        std::size_t boxes = 0;
        fault.operation = [&] {
            boxes = messages_.boxes().size();
            return edit.run() == PeriodEditResult::kDone;
        };
        fault.toldOfLaterWrite = [&] {
            for (std::size_t b = boxes; b < messages_.boxes().size(); ++b)
                if (messages_.boxes()[b].text.find("次のデータファイルに書き込めませんでした。") != std::string::npos) return true;
            return false;
        };
        // The work folder of an edit that got through, kept by a failed removal (a deleted period's
        // files in it are named): the next edit or start removes it. A backup that a new period's
        // conversion left and that could not be removed stays.
        fault.leftover = [](const std::string& name) {
            return name.rfind("period_edit.", 0) == 0 || (name.size() > 4 && name.substr(name.size() - 4) == ".BAK");
        };
        fault.check = [&](int step, bool succeeded) {
            if (!succeeded) {
                EXPECT_EQ(ListDates(), list) << "step " << step;
            }
            EXPECT_EQ(FilesTakenAsChangedElsewhere(dir_.path()), "") << "step " << step;
        };
        const StepFaultRun run = FailEachStep(fault);
        std::printf("period %s: %d steps, %d reported failures\n", edit.name, run.steps, run.failures);
        EXPECT_GT(run.failures, 0);
    }
}

// Another program changes the title in the settings of a period this program read and does not
// work in; this program's change of that period's week shape rewrites the file from what the other
// left (the title kept), and the file stays one that another program changed since this program
// read it: a later save of it by this program names the change instead of writing over it.
TEST_F(PeriodEditsTest, AFileAnotherProgramChangedStaysChangedAfterTheEditRewritesIt) {
    Add("0401", "0731");
    const fs::path period = dir_ / "04010731";
    TakeAsRead(dir_.path());
    TakeAsRead(period);
    std::vector<std::string> theirs = SettingsLines();
    theirs[22] = "Another title";
    WriteBytes(period / "klmbas00.dat", CrLf(theirs));
    int position = 0;
    ASSERT_EQ(ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position), PeriodEditResult::kDone);
    const std::string rewritten = ReadBytes(period / "klmbas00.dat");
    EXPECT_NE(rewritten, CrLf(theirs)) << "the edit did not rewrite the settings";
    EXPECT_NE(rewritten.find("\r\nAnother title\r\n"), std::string::npos);
    EXPECT_EQ(FilesTakenAsChangedElsewhere(dir_.path()), "04010731/klmbas00.dat\n");
}

namespace {

// The periods klmkik00.dat of folder names (their folders' names), and the period folders that
// stand in folder: the same after every start.
std::vector<std::string> ListedPeriodFolders(const fs::path& folder) {
    std::vector<std::string> names;
    const std::vector<std::string> lines = TextLines(ReadBytes(folder / kPeriodListFileName));
    for (std::size_t n = 1; n < lines.size(); ++n)
        if (lines[n].size() >= 12) names.push_back(lines[n].substr(3, 4) + lines[n].substr(8, 4));
    std::sort(names.begin(), names.end());
    return names;
}
std::vector<std::string> StandingPeriodFolders(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The edits killed below: add, add into a folder that stands, change, change of dates only, change of
// shape only, whole-year mode, delete.
constexpr int kKilledEdits = 7;

// Each edit of a school of three periods killed before each of its disk steps (a child process
// ends there, as kill -9 ends the program), then the next start: the data folder is byte for byte
// as before the edit or as the whole edit left it (a rewritten file with its backup), the period
// list names exactly the period folders that stand, and nothing else is left.
// One test for each edit, so that each stays well within the suite's time on a busy machine.
class PeriodEditKilled : public PeriodEditsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PeriodEditKilled, AtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    int position = 0;
    const struct {
        const char* name;
        std::function<PeriodEditResult()> run;
    } edits[] = {
        {"add", [&] { return AddPeriod("1001", "1031", PeriodWeekShape{TT_MODE_FIXED, 1, 5}, position); }},
        {"add into a folder that stands", [&] { return AddPeriod("0901", "0930", PeriodWeekShape{}, position); }},
        {"change", [&] { return ChangePeriod(1, "0402", "0731", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position); }},
        {"change of dates only", [&] { return ChangePeriod(1, "0401", "0831", PeriodWeekShape{}, position); }},
        {"change of shape only",
         [&] { return ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position); }},
        {"whole-year mode", [&] { return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, 0, 5}); }},
        {"delete", [&] { return DeletePeriod(1); }},
    };
    static_assert(std::size(edits) == kKilledEdits);
    {
        const auto& edit = edits[GetParam()];
        SCOPED_TRACE(edit.name);
        StepCrashCase crash;
        crash.folder = dir_.path();
        crash.setUp = [&] {
            for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
            g_periods = PeriodState{};
            SetUp();
            Add("0401", "0731");
            Add("0901", "1231");
            Add("0101", "0331");
            // The first period's timetable, named in the list, and a file of its own.
            std::memcpy(g_periods.g_periodList[1].timetableFile, "\x96\x7B\x94\xD4", 4);  // 本番
            ASSERT_TRUE(WritePeriodListFile(dir_ / kPeriodListFileName));
            WriteBytes(dir_ / "04010731" / "本番.KLM", "a timetable");
            WriteBytes(dir_ / "04010731" / "KLMLESB0.BAK", "the lessons before");
            fs::create_directory(dir_ / "09010930");
            WriteBytes(dir_ / "09010930" / "メモ.txt", "a file of the folder that stood");
            g_periods.g_curPeriod = 3;
        };
        // The edit, then the close of the list dialog.
        crash.operation = [&] {
            return edit.run() == PeriodEditResult::kDone && WritePeriodListFile(dir_ / kPeriodListFileName);
        };
        crash.nextStart = [&] {
            EXPECT_NE(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kFailed);
            for (const std::string& folder : StandingPeriodFolders(dir_.path())) {
                EXPECT_EQ(RecoverTimetableSaves(dir_ / folder), 0);
                EXPECT_EQ(RecoverCutShortRewrites(dir_ / folder), 0);
            }
            EXPECT_EQ(RecoverCutShortRewrites(dir_.path()), 0);
            std::vector<std::string> standing = StandingPeriodFolders(dir_.path());
            // A folder of its own that no period names stands before an add that takes it.
            standing.erase(std::remove(standing.begin(), standing.end(), "09010930"), standing.end());
            std::vector<std::string> listed = ListedPeriodFolders(dir_.path());
            listed.erase(std::remove(listed.begin(), listed.end(), "09010930"), listed.end());
            EXPECT_EQ(listed, standing);
        };
        const StepCrashRun run = CrashEachStep(crash);
        std::printf("period %s killed at %d steps: %d left as before, %d as done\n", edit.name, run.steps,
                    run.asBefore, run.asDone);
        EXPECT_GT(run.asBefore, 0);
        EXPECT_GT(run.asDone, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PeriodEditsTest, PeriodEditKilled, ::testing::Range(0, kKilledEdits));

// The folders an older version's edits left beside the period folders (a period's files kept aside,
// a deleted period's folder on its way out) go at the next start; a folder of the user's stays.
TEST_F(PeriodEditsTest, TheNextStartRemovesTheFoldersAnOlderVersionsEditsLeft) {
    Add("0401", "0731");
    const std::string dataFolderName = dir_.path().filename().string();
    for (const std::string& left : {std::string("04010731.$0"), std::string("09011231.$12"), dataFolderName + ".$1"})
        WriteBytes(dir_ / left / "KLMLESB0.DAT", "kept aside");
    WriteBytes(dir_ / "資料.$0" / "メモ.txt", "the user's");
    WriteBytes(dir_ / "04010731.$123" / "メモ.txt", "the user's");
    const FolderState kept = ReadFolderState(dir_.path());
    EXPECT_EQ(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kNothing);
    FolderState want;
    for (const auto& [name, bytes] : kept)
        if (name.rfind("04010731.$0", 0) != 0 && name.rfind("09011231.$12", 0) != 0 &&
            name.rfind(dataFolderName + ".$1", 0) != 0)
            want.emplace(name, bytes);
    EXPECT_EQ(ReadFolderState(dir_.path()), want);
}

// An edit whose start finishes an earlier edit cut short (a change killed once the folder had its
// new name, the list in memory still the one before it) commits the list as the disk then holds
// it with its own change: the earlier edit's period keeps its new dates, and its folder is named.
TEST_F(PeriodEditsTest, AnEditThatFinishesAnEarlierOneCommitsTheListReadAgainNotTheStaleOne) {
    Add("0401", "0731");
    const std::vector<PeriodRec> before = g_periods.g_periodList;
    ASSERT_TRUE(KillWhen(
        [] {
            int position = 0;
            return ChangePeriod(1, "0402", "0731", PeriodWeekShape{}, position) == PeriodEditResult::kDone;
        },
        [&] { return !fs::exists(dir_ / "04010731"); }));
    ASSERT_TRUE(fs::exists(dir_ / "period_edit.new"));
    g_periods.g_periodList = before;
    int position = 0;
    ASSERT_EQ(AddPeriod("0901", "1231", PeriodWeekShape{}, position), PeriodEditResult::kDone);
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"04010331", "04020731", "09011231"}));
    std::vector<std::string> listed = ListedPeriodFolders(dir_.path());
    EXPECT_EQ(listed, (std::vector<std::string>{"04020731", "09011231"}));
    EXPECT_EQ(StandingPeriodFolders(dir_.path()), listed);
    // A change of the period the earlier edit moved is refused: its row is to be picked again.
    ASSERT_TRUE(KillWhen(
        [] {
            int position = 0;
            return ChangePeriod(1, "0403", "0731", PeriodWeekShape{}, position) == PeriodEditResult::kDone;
        },
        [&] { return !fs::exists(dir_ / "04020731"); }));
    const std::size_t boxes = messages_.boxes().size();
    EXPECT_EQ(ChangePeriod(1, "0402", "0831", PeriodWeekShape{}, position), PeriodEditResult::kRefused);
    EXPECT_GT(messages_.boxes().size(), boxes);
    EXPECT_EQ(ListDates(), (std::vector<std::string>{"04010331", "04030731", "09011231"}));
    EXPECT_EQ(ListedPeriodFolders(dir_.path()), StandingPeriodFolders(dir_.path()));
    EXPECT_FALSE(fs::exists(dir_ / "period_edit.tmp"));
}

// A whole edit's work folder whose plan moves a folder but whose period list is missing is damaged:
// the next start does nothing of it (the folder keeps its name) and says it could not finish it.
TEST_F(PeriodEditsTest, ADamagedJournalWithAMoveButNoListIsNotHalfApplied) {
    Add("0401", "0731");
    WriteBytes(dir_ / "period_edit.new" / "plan", "folder,04010731\r\nmove,04020731\r\n");
    const FolderState before = ReadFolderState(dir_.path());
    EXPECT_EQ(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kFailed);
    EXPECT_TRUE(ReadFolderState(dir_.path()) == before);
}

namespace {
// A change of the first period's week shape killed once its folder's settings were rewritten in
// place (the work folder period_edit.tmp holding their originals), or, whole, once the work folder
// became period_edit.new.
void KillAChangeOfShape(const fs::path& dataFolder, bool whole) {
    const fs::path settings = dataFolder / "04010731" / "klmbas00.dat";
    const std::string before = ReadBytes(settings);
    ASSERT_TRUE(KillWhen(
        [] {
            int position = 0;
            return ChangePeriod(1, "0401", "0731", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position) ==
                   PeriodEditResult::kDone;
        },
        [&] {
            if (whole) return fs::exists(dataFolder / "period_edit.new");
            return fs::exists(dataFolder / "period_edit.tmp" / "plan") && ReadBytes(settings) != before;
        }));
    // The killed program's lock, which the next start takes over, is no part of the edit.
    fs::remove(dataFolder / kFolderLockFileName);
}
}  // namespace

// A plan that cannot be read, in a work folder of either kind, is kept with the originals it kept:
// the settling does nothing and says it could not finish the edit. The edit's work is neither
// removed nor taken for an edit that changed nothing.
TEST_F(PeriodEditsTest, AWorkFolderWhosePlanCannotBeReadIsKeptWithItsOriginals) {
    const struct {
        const char* name;
        bool whole;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"a line of no plan", false, [](const std::string& plan) { return plan + "rename,04020731\r\n"; }},
        {"a kept file's name that leaves the folder", false,
         [](const std::string& plan) {
             const std::size_t at = plan.find("klmbas00.dat");
             return at == std::string::npos ? plan : plan.substr(0, at) + "../klmbas00.dat" + plan.substr(at + 12);
         }},
        {"a line of no plan, the edit whole", true, [](const std::string& plan) { return plan + "unknown\r\n"; }},
        // ".." is no name of a file of the folder: the kept copy would be put back over the folder above.
        {"a kept file's name that is the folder above", false,
         [](const std::string& plan) {
             const std::size_t at = plan.find("klmbas00.dat");
             return at == std::string::npos ? plan : plan.substr(0, at) + ".." + plan.substr(at + 12);
         }},
        {"a new file's name that is the folder above", false, [](const std::string& plan) { return plan + "new,..\r\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        g_periods = PeriodState{};
        SetUp();
        Add("0401", "0731");
        KillAChangeOfShape(dir_.path(), c.whole);
        const fs::path plan = dir_ / (c.whole ? "period_edit.new" : "period_edit.tmp") / "plan";
        const std::string damaged = c.damage(ReadBytes(plan));
        ASSERT_NE(damaged, ReadBytes(plan));
        WriteBytes(plan, damaged);
        const FolderState before = ReadFolderState(dir_.path());
        EXPECT_EQ(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kFailed);
        EXPECT_EQ(EntryDifferences(before, ReadFolderState(dir_.path())), "") << "the work folder or the period's files changed";
    }
}

// The work folder of another program's edit is in its hands: while another computer's lock stands,
// the settling leaves the folder as it is; once the lock is gone, it undoes the edit.
TEST_F(PeriodEditsTest, AnEditCutShortIsSettledOnlyUnderTheFoldersLock) {
    Add("0401", "0731");
    const FolderState unedited = ReadFolderState(dir_.path());
    KillAChangeOfShape(dir_.path(), false);
    FolderLockHolder other;
    other.host = "schoolpc-2";
    other.pid = 4242;
    other.started = 1;
    WriteBytes(dir_ / kFolderLockFileName, FolderLockText(other));
    const FolderState held = ReadFolderState(dir_.path());
    EXPECT_EQ(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kFailed);
    EXPECT_TRUE(ReadFolderState(dir_.path()) == held) << "another program's edit was settled";
    fs::remove(dir_ / kFolderLockFileName);
    EXPECT_EQ(RecoverCutShortPeriodEdit(dir_.path()), PeriodEditRecovery::kUndone);
    EXPECT_EQ(EntryDifferences(unedited, ReadFolderState(dir_.path())), "");
}

// A link that holds a work folder's name (to a folder elsewhere holding a plan that names a kept
// copy of KLMTEAB0.DAT), or a link where a real work folder's plan leads, is never followed: the
// settling changes no entry of the data folder nor of the folder elsewhere, and notes each link
// for the words that name it. A plan naming a path out of the folder is no plan either.
TEST_F(PeriodEditsTest, ALinkedWorkFolderOrALinkItsPlanLeadsThroughIsLeftAsItIsNothingFollowed) {
    using Make = std::function<void(const fs::path& data, const fs::path& elsewhere)>;
    const auto work = [](const fs::path& data, const char* name, const std::string& plan) {
        fs::create_directories(data / name / "kept");
        WriteBytes(data / name / "plan", plan);
        WriteBytes(data / name / "kept" / "0", "* a kept copy\r\n");
    };
    const std::string keptTeachers = "folder,.\r\nkept,0,KLMTEAB0.DAT\r\n";
    const struct {
        const char* name;
        Make make;
        PeriodEditRecovery expected;
        std::vector<std::string> links;
    } cases[] = {
        {"period_edit.tmp a link",
         [](const fs::path& data, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, data / "period_edit.tmp"); },
         PeriodEditRecovery::kNothing, {"period_edit.tmp"}},
        {"period_edit.new a link",
         [](const fs::path& data, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, data / "period_edit.new"); },
         PeriodEditRecovery::kNothing, {"period_edit.new"}},
        {"period_edit.del a link",
         [](const fs::path& data, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, data / "period_edit.del"); },
         PeriodEditRecovery::kNothing, {"period_edit.del"}},
        {"the plan a link",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.tmp", keptTeachers);
             fs::remove(data / "period_edit.tmp" / "plan");
             fs::create_symlink(elsewhere / "plan", data / "period_edit.tmp" / "plan");
         },
         PeriodEditRecovery::kFailed, {"period_edit.tmp/plan"}},
        {"the kept folder a link",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.tmp", keptTeachers);
             fs::remove_all(data / "period_edit.tmp" / "kept");
             fs::create_directory_symlink(elsewhere / "kept", data / "period_edit.tmp" / "kept");
         },
         PeriodEditRecovery::kFailed, {"period_edit.tmp/kept"}},
        {"a kept copy a link",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.tmp", keptTeachers);
             fs::remove(data / "period_edit.tmp" / "kept" / "0");
             fs::create_symlink(elsewhere / "kept" / "0", data / "period_edit.tmp" / "kept" / "0");
         },
         PeriodEditRecovery::kFailed, {"period_edit.tmp/kept/0"}},
        {"the list of a whole edit a link",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.new", "folder,.\r\n");
             fs::create_symlink(elsewhere / "KLMKIK00.DAT", data / "period_edit.new" / kPeriodListFileName);
         },
         PeriodEditRecovery::kFailed, {std::string("period_edit.new/") + kPeriodListFileName}},
        {"the period folder a whole edit removes a link",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.new", "folder,04010731\r\nremove\r\n");
             WriteBytes(data / "period_edit.new" / kPeriodListFileName, "01,0401,0331,\r\n");
             fs::create_directory_symlink(elsewhere, data / "04010731");
         },
         PeriodEditRecovery::kFailed, {"04010731"}},
        {"a plan naming a folder by its whole path",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.tmp", "folder," + elsewhere.string() + "\r\nkept,0,KLMTEAB0.DAT\r\n");
         },
         PeriodEditRecovery::kFailed, {}},
        {"a plan naming a kept file by its whole path",
         [&](const fs::path& data, const fs::path& elsewhere) {
             work(data, "period_edit.tmp", "folder,.\r\nkept,0," + (elsewhere / "KLMTEAB0.DAT").string() + "\r\n");
         },
         PeriodEditRecovery::kFailed, {}},
        {"a plan naming a kept file above the folder",
         [&](const fs::path& data, const fs::path&) { work(data, "period_edit.tmp", "folder,.\r\nkept,0,../KLMTEAB0.DAT\r\n"); },
         PeriodEditRecovery::kFailed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir outside;
        const fs::path elsewhere = outside / "elsewhere";
        fs::create_directories(elsewhere / "kept");
        WriteBytes(elsewhere / "plan", keptTeachers);
        WriteBytes(elsewhere / "kept" / "0", "* the teachers of another school\r\n");
        WriteBytes(elsewhere / "KLMTEAB0.DAT", "* a file elsewhere\r\n");
        WriteBytes(elsewhere / "KLMKIK00.DAT", "01,0401,0331,\r\n");
        const TempDir data;
        WriteBytes(data / "KLMTEAB0.DAT", CrLf({"* teachers", "T000000001"}));
        WriteBytes(data / "KLMKIK00.DAT", "01,0401,0331,\r\n02,0401,0731,\r\n");
        c.make(data.path(), elsewhere);
        static_cast<void>(LinksLeftAsIs());
        const auto inside = FolderEntriesWithLinks(data.path()), beyond = FolderEntriesWithLinks(outside.path());
        EXPECT_EQ(RecoverCutShortPeriodEdit(data.path()), c.expected);
        EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(data.path())), "") << "the data folder changed";
        EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "") << "the folder elsewhere changed";
        std::vector<std::string> noted;
        for (const fs::path& link : LinksLeftAsIs()) noted.push_back(link.lexically_relative(data.path()).generic_string());
        EXPECT_EQ(noted, c.links);
    }
}

// An edit begun while a link holds the work folder's name is refused: the link stays, nothing
// elsewhere is touched, and no file of the folder changes.
TEST_F(PeriodEditsTest, AnEditIsRefusedWhileALinkHoldsItsWorkFoldersName) {
    TempDir outside;
    fs::create_directories(outside / "kept");
    WriteBytes(outside / "plan", "folder,.\r\nkept,0,KLMTEAB0.DAT\r\n");
    WriteBytes(outside / "kept" / "0", "* the teachers of another school\r\n");
    fs::create_directory_symlink(outside.path(), dir_ / "period_edit.tmp");
    const auto inside = FolderEntriesWithLinks(dir_.path()), beyond = FolderEntriesWithLinks(outside.path());
    int position = 0;
    EXPECT_NE(AddPeriod("0401", "0731", PeriodWeekShape{}, position), PeriodEditResult::kDone);
    EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(dir_.path())), "");
    EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "");
    static_cast<void>(LinksLeftAsIs());
}
