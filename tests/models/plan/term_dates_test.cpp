// The term dates: their check, the calendar's picks on the dialog's copy and gakibo.dat.
#include "models/plan/term_dates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// Checks a set of six term dates held as 24 characters of month and day, from its validation to
// its storage. An edit starts as a copy of the term block in g_store; PickTermDate changes one
// date of that copy, and RegisterTermDates writes it to gakibo.dat and to the block. SetUp puts
// the default dates into the block after the reset, so a test can compare with kDefaultTermDates
// to show that nothing was stored.
class TermDates_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        std::memcpy(g_store.g_termDates.data() + kTermDatesOffset, kDefaultTermDates, kTermDatesBytes);
    }
    void TearDown() override { ResetAllState(); }
    // Copies exactly 24 bytes, so the text must have at least that many; the terminator is not
    // carried over.
    static TermDates Dates(const char* text) {
        TermDates dates;
        std::memcpy(dates.text.data(), text, 24);
        return dates;
    }
    ScriptedMessages messages_;
    TempDir dir_;
};

TEST_F(TermDates_, ValidationOfTheSixDates) {
    struct Case {
        const char* dates;
        int schoolYear;
        int valid;
    };
    // Each text is start and end of terms 1 to 3 as MMDD: 0401-0731, 0901-1231, 0101-0331 in the
    // first row. January to March belong to the year after schoolYear, so 0229 is valid for 2023
    // and not for 2026.
    const Case cases[] = {
        {"040107310901123101010331", 2026, 1},
        {"040107310801123101010331", 2026, 1},  // term 2 starts the day after term 1 ends
        {"040107310731123101010331", 2026, 0},  // ... not on the same day
        {"040104010402040301010331", 2026, 1},  // terms of one day
        {"040107310901123101010229", 2023, 1},  // February 29, 2024
        {"040107310901123101010229", 2026, 0},  // February 2027 has 28 days
        {"040107311301123101010331", 2026, 0},  // month 13
        {"040107310931123101010331", 2026, 0},  // September 31
        {"040107310901123101020101", 2026, 0},  // term 3 ends before it starts
        {"040107310901010201010331", 2026, 0},  // term 2 runs into term 3
    };
    for (const Case& c : cases) EXPECT_EQ(ValidateTermDates(Dates(c.dates), c.schoolYear), c.valid) << c.dates;
}

TEST_F(TermDates_, RefusedPickKeepsTheFormerDateAndCancelLeavesTheBlock) {
    TermDates edit = CurrentTermDates();
    messages_.Answer(IDOK);
    // Term 1 ends on July 31 by default, so term 2 may not start that day; August 1, picked below,
    // is the earliest start allowed.
    EXPECT_EQ(PickTermDate(edit, TERM2_START, 7, 31, 2026), 0);
    EXPECT_TRUE(messages_.Saw("日付の入力にエラーがあります。"));
    EXPECT_EQ(messages_.boxes().back().caption, "学期入力");
    EXPECT_EQ(std::string(edit.text.data(), 24), kDefaultTermDates);
    EXPECT_EQ(PickTermDate(edit, TERM2_START, 8, 1, 2026), 1);
    // A field is four characters inside the longer text with no terminator of its own, hence the
    // explicit length.
    EXPECT_EQ(std::string(edit.Field(TERM2_START), 4), "0801");
    // Without 登録 the term block keeps the dates it had.
    EXPECT_EQ(std::string(CurrentTermDates().text.data(), 24), kDefaultTermDates);
}

TEST_F(TermDates_, RegisterWritesExactlyTwentyFourBytes) {
    WriteBytes(dir_ / "gakibo.dat", "040107200901122001080325");
    TermDates edit = ReloadTermDates(dir_.path());
    EXPECT_EQ(std::string(edit.text.data(), 24), "040107200901122001080325");
    // Only characters 5 to 8 change, from 0720 to 0725; the other five dates must come through as
    // they were read.
    ASSERT_EQ(PickTermDate(edit, TERM1_END, 7, 25, 2026), 1);
    ASSERT_EQ(RegisterTermDates(dir_.path(), edit), 1);
    // The whole file is compared, so a line end or terminator after the 24 characters would fail
    // here.
    EXPECT_EQ(ReadBytes(dir_ / "gakibo.dat"), "040107250901122001080325");
    EXPECT_EQ(std::string(CurrentTermDates().text.data(), 24), "040107250901122001080325");
    EXPECT_FALSE(fs::exists(dir_ / "gakibo.$$$"));
}

TEST_F(TermDates_, RegisterFailureIsToldAndChangesNothing) {
    TermDates edit = Dates("040107250901122001080325");
    messages_.Answer(IDOK);
    // The folder "missing" was never created, so the file cannot be written there; the result is 0
    // and one message.
    EXPECT_EQ(RegisterTermDates(dir_ / "missing", edit), 0);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_NE(messages_.boxes()[0].text.find("作成できませんでした。"), std::string::npos);
    EXPECT_EQ(std::string(CurrentTermDates().text.data(), 24), kDefaultTermDates);
}

TEST_F(TermDates_, MissingFileGivesTheDefaultsAndFieldsShowMonthAndDay) {
    const TermDates dates = ReloadTermDates(dir_.path());
    EXPECT_EQ(std::string(dates.text.data(), 24), kDefaultTermDates);
    // Month and day are each padded with a blank to two places, so 0401 and 1231 give texts of
    // equal width.
    EXPECT_EQ(Utf8(TermFieldText("0401")), " 4月 1日  ");
    EXPECT_EQ(Utf8(TermFieldText("1231")), "12月31日  ");
}

}  // namespace
