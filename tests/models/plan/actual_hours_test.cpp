// The lesson records: jiseki.dat byte for byte, the order SetActualHours keeps, saving and reloading.
#include "models/plan/actual_hours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

// The line shows the layout of each record: three fields of 10 bytes, a unit number of 4, then
// week and hours right-aligned in 3, with a comma after every field. Its week of -1 matches no
// record set in these tests.
constexpr char kSentinelLine[] = "$$$$%%%%__,$$$$%%%%__,$$$$%%%%__,1   , -1,  1,";
// The two teacher codes differ only in their last character, as do the two subject codes, which
// lets Keys() name each by that one digit.
constexpr char kT1[] = "T000000001";
constexpr char kT2[] = "T000000002";
constexpr char kL1[] = "L000000001";
constexpr char kL2[] = "L000000002";
// Class names are written out to the full 10 bytes with blanks, as they stand in the file.
constexpr char kC1[] = "1-1       ";
constexpr char kC2[] = "1-2       ";

// Each test starts in an empty folder. The reader returns 1 there because the file is missing, and
// leaves a list that holds just the sentinel; the tests add their records behind it.
class ActualHours_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_settings.g_dataFolder = dir_.path();
        ASSERT_EQ(ReadActualHoursFile(dir_.path()), 1);
    }
    void TearDown() override { ResetAllState(); }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, so the
    // calling test runs on with the failure recorded.
    static void Set(const char* t, const char* s, const char* c, const char* unit, int week, int hours) {
        ASSERT_TRUE(SetActualHours(t, s, c, unit, week, hours));
    }
    // The list as "class/unit/week=hours" after the sentinel.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        const auto& list = g_periods.g_actualHoursList;
        // Starting at 1 skips the sentinel. If a real record stood at index 0 it would be missing
        // from the result, so the comparisons also depend on the sentinel being first.
        for (std::size_t i = 1; i < list.size(); ++i) {
            const ActualHoursRec& r = list[i];
            // The fields have fixed widths and need not end in a zero byte, so each part is taken
            // by length. Teacher 1, subject 1, class 1-1, unit 1, week 3 with 4 hours gives
            // "11/1-1/1/3=4".
            keys.push_back(std::string(r.teacherCode + 9, 1) + std::string(r.subjectCode + 9, 1) + "/" +
                           std::string(r.className, 3) + "/" + std::string(r.unitNumber, 1) + "/" +
                           std::to_string(r.weekNumber) + "=" + std::to_string(r.hours));
        }
        return keys;
    }
    ScriptedMessages messages_;
    TempDir dir_;
};

TEST_F(ActualHours_, RoundTripIsByteExact) {
    // Widths count bytes, not characters: the last class name has four two-byte characters, 8
    // bytes, and two blanks fill it up to 10.
    const std::string file = CrLf({kSentinelLine,
                                   "T000000001,L000000001,1-1       ,1   ,  3,  2,",
                                   "T000000001,L000000001,1-1       ,12  , 14, 12,",
                                   "T000000001,L000000001,\x82\x50\x94\x4e\x82\x50\x91\x67  ,3   , 52, 99,"});
    WriteBytes(dir_ / "jiseki.dat", file);
    ASSERT_EQ(ReloadActualHoursFile(dir_.path()), 0);
    // The three records and the sentinel, which was read from the file and not added a second
    // time.
    ASSERT_EQ(g_periods.g_actualHoursList.size(), 4u);
    EXPECT_TRUE(SaveActualHoursFile(dir_.path(), kActualHoursCloseFailure));
    EXPECT_EQ(ReadBytes(dir_ / "jiseki.dat"), file);
}

// With no records, a missing file would hold only its placeholder line: nothing is written.
TEST_F(ActualHours_, MissingFileWithNothingToHoldIsNotCreated) {
    // Writing nothing still counts as success, so the result is true even though no file appears.
    EXPECT_TRUE(SaveActualHoursFile(dir_.path(), kActualHoursCloseFailure));
    EXPECT_FALSE(fs::exists(dir_ / "jiseki.dat"));
}

TEST_F(ActualHours_, FieldsEndingInAZeroByteAreBlankPadded) {
    ActualHoursRec r{};
    // The code fills all 10 bytes and leaves no room for a zero byte, so the line must be built
    // from the field's width.
    std::memcpy(r.teacherCode, kT1, 10);
    std::memcpy(r.subjectCode, "L1", 2);  // the rest zero bytes
    std::memcpy(r.className, "A", 1);
    std::memcpy(r.unitNumber, "7", 1);
    r.weekNumber = 5;
    r.hours = 1;
    EXPECT_EQ(ActualHoursLine(r), "T000000001,L1        ,A         ,7   ,  5,  1,");
}

TEST_F(ActualHours_, FileWithoutTheSentinelGetsItFirst) {
    WriteBytes(dir_ / "jiseki.dat", CrLf({"T000000001,L000000001,1-1       ,1   ,  3,  2,"}));
    ASSERT_EQ(ReloadActualHoursFile(dir_.path()), 0);
    ASSERT_EQ(g_periods.g_actualHoursList.size(), 2u);
    EXPECT_TRUE(IsActualHoursSentinel(g_periods.g_actualHoursList[0]));
    // Same teacher, subject, class, unit and week as the record read, so its 2 hours are replaced
    // by 4 and no second record appears.
    Set(kT1, kL1, kC1, "1   ", 3, 4);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"11/1-1/1/3=4"}));
    EXPECT_TRUE(SaveActualHoursFile(dir_.path(), kActualHoursCloseFailure));
    EXPECT_EQ(ReadBytes(dir_ / "jiseki.dat"), CrLf({kSentinelLine, "T000000001,L000000001,1-1       ,1   ,  3,  4,"}));
}

// The start-up reader itself (not only the reload of the breakdown dialog) puts the sentinel first:
// missing from the file, or found further down.
TEST_F(ActualHours_, StartUpReaderPutsTheSentinelFirst) {
    const std::string record = "T000000001,L000000001,1-1       ,1   ,  3,  2,";
    // In the second file the sentinel must be moved and not added again: the list has 2 entries in
    // both cases, the sentinel and the one record.
    for (const std::string& file : {CrLf({record}), CrLf({record, kSentinelLine})}) {
        WriteBytes(dir_ / "jiseki.dat", file);
        ASSERT_EQ(ReadActualHoursFile(dir_.path()), 0);
        ASSERT_EQ(g_periods.g_actualHoursList.size(), 2u);
        EXPECT_TRUE(IsActualHoursSentinel(g_periods.g_actualHoursList[0]));
        EXPECT_EQ(ActualHoursLine(g_periods.g_actualHoursList[1]), record);
    }
}

// The list is grouped by run, not sorted. The second week of class 1-1 goes in before class 1-2,
// although 1-2 was stored earlier, while the new subject of teacher 1 lands behind teacher 2's
// record.
TEST_F(ActualHours_, SetActualHoursKeepsRunsTogether) {
    Set(kT1, kL1, kC1, "1   ", 1, 2);
    Set(kT1, kL1, kC2, "1   ", 1, 3);
    Set(kT2, kL2, kC1, "1   ", 1, 1);
    Set(kT1, kL1, kC1, "1   ", 2, 2);   // a new week of an existing unit: after the unit's last record
    Set(kT1, kL1, kC1, "2   ", 2, 1);   // a new unit: after the class's last record
    Set(kT1, kL1, kC1, " 1  ", 1, 5);   // the unit number compared as a number: replaces
    Set(kT1, kL1, kC2, "2   ", 4, 0);   // 0 hours is stored until the next save
    Set(kT1, kL2, kC1, "1   ", 9, 2);   // a new subject: at the end
    EXPECT_EQ(Keys(), (std::vector<std::string>{"11/1-1/1/1=5", "11/1-1/1/2=2", "11/1-1/2/2=1", "11/1-2/1/1=3",
                                                "11/1-2/2/4=0", "22/1-1/1/1=1", "12/1-1/1/9=2"}));
    EXPECT_EQ(ActualHoursOf(kT1, kL1, kC1, "1   ", 1), 5);
    // A week without a record reads as 0 hours.
    EXPECT_EQ(ActualHoursOf(kT1, kL1, kC1, "1   ", 3), 0);
}

TEST_F(ActualHours_, SavingDropsRecordsWithoutHours) {
    Set(kT1, kL1, kC1, "1   ", 1, 2);
    Set(kT1, kL1, kC1, "1   ", 2, 0);
    Set(kT1, kL1, kC1, "1   ", 3, -1);   // two in a row, both dropped
    Set(kT1, kL1, kC1, "1   ", 4, 3);
    // Saving changes the list as well as the file: both records without hours are gone from memory
    // afterwards. Two neighbours are used because removing one moves the next into its place,
    // where a loop that steps on regardless would pass over it.
    EXPECT_TRUE(SaveActualHoursFile(dir_.path(), kActualHoursCloseFailure));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"11/1-1/1/1=2", "11/1-1/1/4=3"}));
    EXPECT_EQ(ReadBytes(dir_ / "jiseki.dat"),
              CrLf({kSentinelLine, "T000000001,L000000001,1-1       ,1   ,  1,  2,",
                    "T000000001,L000000001,1-1       ,1   ,  4,  3,"}));
}

TEST_F(ActualHours_, FailedSaveIsToldAndKeepsTheOldFile) {
    Set(kT1, kL1, kC1, "1   ", 1, 2);
    EXPECT_TRUE(SaveActualHoursFile(dir_.path(), kActualHoursCloseFailure));
    // This good save holds week 1 only. The record for week 2 is set after it and never reaches
    // the file, which tells the old contents from the new.
    const std::string before = ReadBytes(dir_ / "jiseki.dat");
    Set(kT1, kL1, kC1, "1   ", 2, 2);
    // The loop runs over pointers to members, so the same checks cover a failure on creating, on
    // closing and on renaming the file. Resetting first leaves a single fault set in each pass.
    for (int FileFaults::*step : {&FileFaults::failCreate, &FileFaults::failClose, &FileFaults::failRename}) {
        TestFileFaults().Reset();
        TestFileFaults().*step = 0;
        const std::size_t shown = messages_.boxes().size();
        messages_.Answer(IDOK);
        // The message text is the one passed in by the caller, here the registering one and not
        // the closing one used for the first save.
        EXPECT_FALSE(SaveActualHoursFile(dir_.path(), kActualHoursRegisterFailure));
        ASSERT_EQ(messages_.boxes().size(), shown + 1);
        EXPECT_EQ(messages_.boxes().back().text, kActualHoursRegisterFailure);
        EXPECT_EQ(messages_.boxes().back().caption, kActualHoursCaption);
        EXPECT_EQ(ReadBytes(dir_ / "jiseki.dat"), before);
        EXPECT_FALSE(fs::exists(dir_ / "jiseki.$$$"));
        // A failed save keeps the unsaved record in memory, so the save can be tried again.
        EXPECT_EQ(Keys().size(), 2u);
    }
    // The faults are reached through a shared object, so they are cleared before the reload and
    // before other tests use files.
    TestFileFaults().Reset();

    // Reloading throws the unsaved record away.
    ASSERT_EQ(ReloadActualHoursFile(dir_.path()), 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"11/1-1/1/1=2"}));
}

}  // namespace
