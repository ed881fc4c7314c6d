/*
 * Checks how the basic settings file is limited, written, read back and repaired. The tests work
 * on the shared g_settings: they set its fields, write the file and compare its bytes, or they
 * change a line or two of a sound 27-line sample, read it and look at the fields. Values left in
 * g_settings carry over from one step to the next, so tests that need a clean start within their
 * body call ResetAllState first. Damaged input is expected to fall back to defaults line by line,
 * while failed or refused writing must leave the folder as it was. The last group handles the
 * title of a file in another folder, which is read and replaced without loading the rest.
 */
#include "data/files/basic_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/host/clock.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

// Lines 1 to 27 of a basic settings file of a five-day week with six periods.
std::vector<std::string> SampleLines() {
    // The lines the tests change most are 8 (days, 5), 9 (periods, 6), 10 (morning periods, 4), 20
    // (timetable mode, 0), 22 (school year, 2023), 23 (title) and 27 (alternate Saturday, 0). The
    // year differs from the 2031 of the test clock, so a year taken from the file can be told from
    // the default one. The capacities equal the defaults, which lets a file that was read and
    // written again match the sample byte for byte.
    return {"* KELMOR/2-DATA-FILE-TYPE=G",
            "",
            " 999", "  12", " 100", " 999", " 999",
            "   5", "   6", "   4",
            "   5", "   4", "  20",
            "2000", " 999", " 999", " 999", " 999", " 999",
            "   0",
            " 999",
            "2023",
            "title",
            " 999", "20000", " 999",
            "   0"};
}

// Files are numbered by line as in the file: line n is element n - 1.
std::string& Line(std::vector<std::string>& lines, int n) { return lines[std::size_t(n - 1)]; }

// Each test runs on a new fixture object and so gets its own temporary folder. The fixture sets up
// the clock and the file faults but does not itself reset g_settings.
class BasicSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fault switches are global; one left on by an earlier test would make an unrelated
        // write fail here.
        TestFileFaults().Reset();
        SetClock(&clock_);
    }
    void TearDown() override {
        TestFileFaults().Reset();
        // The global clock pointer refers to a member of this fixture, so it has to be dropped
        // before the fixture is destroyed.
        SetClock(nullptr);
    }
    fs::path Dat() const { return dir_ / "KLMBAS00.DAT"; }
    int Read() { return ReadBasicSettingsFile(dir_.path(), kBasicSettingsBaseName); }
    int Write() { return WriteBasicSettingsFile(dir_.path(), kBasicSettingsBaseName); }

    // The week and the school year as they stand after the defaults.
    void ExpectDefaultWeek() {
        // Five days, six periods and four morning periods are fixed defaults; the year comes from
        // the fixture's clock.
        const auto& s = g_settings;
        EXPECT_EQ(s.g_cycleDays, 5);
        EXPECT_EQ(s.g_periodsPerDay, 6);
        EXPECT_EQ(s.g_morningPeriods, 4);
        EXPECT_EQ(s.g_schoolYear, 2031);
    }

    // A date in February with an expected year of 2031 also pins down that the default school year
    // is the clock's calendar year, with no step back for the first months.
    FixedClock clock_{LocalDateTime{2031, 2, 3, 10, 0, 0}};
    TempDir dir_;
};

// ---- SetCapacityLimit ----

struct LimitCase {
    const char* name;
    // Runs after the reset and before the call under test, to put in place the values the limit is
    // weighed against.
    void (*before)();
    int kind, value;
    // The value handed back: the stored one when the call is accepted, the requested one unchanged
    // when it is refused.
    int expectedResult;
    // A pointer to member lets one table check a different field of g_settings in each row.
    int SettingsState::*global;
    // After a refusal this is the value that stood there before the call.
    int expectedGlobal;
    bool accepted;  // sets the dirty flag
};

// The loop calls the function without testing for null, so rows that need no preparation still
// have to name one.
void Nothing() {}
// These helpers assign the fields directly rather than through SetCapacityLimit, so the dirty flag
// is still 0 when the call under test starts.
void Days7() { g_settings.g_cycleDays = 7; }
void AlternateOn() { g_settings.g_alternateSaturday = 1; }
void Cycle11() { g_settings.g_cycleDays = 11; }

// Out-of-range values meet three fates. Some are refused, such as 8 days. Some are cut to a bound:
// 9 periods on an 11-day cycle become 63 / 11 = 5, while 9 periods on 7 days make exactly 63 and
// stay. The teacher limits of kinds 10 to 12 store a standard value instead, so 64 periods per
// week become 20. Days, periods and morning also limit one another: 3 periods are refused while
// the morning has 4, but 4 are taken.
const LimitCase kLimitCases[] = {
    {"days 7 with 6 periods", Nothing, 7, 7, 7, &SettingsState::g_cycleDays, 7, true},
    {"periods 10 refused", Days7, 8, 10, 10, &SettingsState::g_periodsPerDay, 6, false},
    {"periods 9 with 7 days fill 63", Days7, 8, 9, 9, &SettingsState::g_periodsPerDay, 9, true},
    {"periods cut to 63 / 11 days", Cycle11, 8, 9, 5, &SettingsState::g_periodsPerDay, 5, true},
    {"days 0 become 1", Nothing, 7, 0, 1, &SettingsState::g_cycleDays, 1, true},
    {"days 8 refused", Nothing, 7, 8, 8, &SettingsState::g_cycleDays, 5, false},
    {"periods below morning refused", Nothing, 8, 3, 3, &SettingsState::g_periodsPerDay, 6, false},
    {"periods equal to morning", Nothing, 8, 4, 4, &SettingsState::g_periodsPerDay, 4, true},
    {"morning above periods refused", Nothing, 9, 7, 7, &SettingsState::g_morningPeriods, 4, false},
    {"alternate Saturday 2 refused", AlternateOn, 24, 2, 2, &SettingsState::g_alternateSaturday, 1, false},
    {"alternate Saturday 0 kept as 0", AlternateOn, 24, 0, 0, &SettingsState::g_alternateSaturday, 0, true},
    {"alternate Saturday -1 refused", Nothing, 24, -1, -1, &SettingsState::g_alternateSaturday, 0, false},
    {"teacher periods per day 0 stores 5", Nothing, 10, 0, 5, &SettingsState::g_teacherPeriodsPerDay, 5, true},
    {"teacher consecutive 10 stores 4", Nothing, 11, 10, 4, &SettingsState::g_teacherConsecutiveLimit, 4, true},
    {"teacher periods per week 64 stores 20", Nothing, 12, 64, 20, &SettingsState::g_teacherPeriodsPerWeek, 20, true},
    {"teacher periods per week 63", Nothing, 12, 63, 63, &SettingsState::g_teacherPeriodsPerWeek, 63, true},
    {"teachers 1000 refused", Nothing, 2, 1000, 1000, &SettingsState::g_teacherCapacity, 999, false},
    {"teachers -5 become 1", Nothing, 2, -5, 1, &SettingsState::g_teacherCapacity, 1, true},
    {"grades 13 refused", Nothing, 3, 13, 13, &SettingsState::g_gradeCapacity, 12, false},
    {"classes 101 refused", Nothing, 4, 101, 101, &SettingsState::g_classCapacity, 100, false},
    {"dictionary 9999", Nothing, 13, 9999, 9999, &SettingsState::g_codeDictCapacity, 9999, true},
    {"special subjects 10000 refused", Nothing, 17, 10000, 10000, &SettingsState::g_specialSubjectCapacity, 999, false},
    {"events unbounded", Nothing, 19, 50000, 50000, &SettingsState::g_eventCapacity, 50000, true},
    {"school year 9999", Nothing, 20, 9999, 9999, &SettingsState::g_schoolYear, 9999, true},
    {"school year 10000 refused", Nothing, 20, 10000, 10000, &SettingsState::g_schoolYear, 0, false},
    {"students unbounded", Nothing, 22, 90000, 90000, &SettingsState::g_studentCapacity, 90000, true},
    {"kind 1 does nothing", Nothing, 1, 0, 0, &SettingsState::g_teacherCapacity, 999, false},
    {"kind 25 does nothing", Nothing, 25, 3, 3, &SettingsState::g_teacherCapacity, 999, false},
};

TEST(BasicSettingsLimitTest, KindsStoreCutOrRefuse) {
    for (const auto& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        // The result depends on days, periods and morning already stored, so a row must not see
        // what the row before it left.
        ResetAllState();
        c.before();
        EXPECT_EQ(SetCapacityLimit(c.kind, c.value), c.expectedResult);
        EXPECT_EQ(g_settings.*c.global, c.expectedGlobal);
        // A value that was cut or replaced still counts as accepted and marks the settings as
        // modified; only a refusal leaves the flag at 0.
        EXPECT_EQ(g_settings.g_basicSettingsDirty, c.accepted ? 1 : 0);
    }
}

TEST(BasicSettingsLimitTest, ElectiveKindSetsBothCapacities) {
    // One kind serves two fields, so the table above, which checks a single field per row, cannot
    // cover it.
    EXPECT_EQ(SetCapacityLimit(23, 250), 250);
    EXPECT_EQ(g_settings.g_electiveClassCapacity, 250);
    EXPECT_EQ(g_settings.g_electiveGroupCapacity, 250);
}

// ---- Writing and reading back ----

TEST_F(BasicSettingsTest, WritesEveryLineAndReadsBackTheWeekShape) {
    // The reference is bound to the global itself, so after the reset further down it shows the
    // reset and newly read values.
    auto& s = g_settings;
    s.g_fileFormatType = 15;
    s.g_teacherCapacity = 120;
    s.g_gradeCapacity = 3;
    s.g_classCapacity = 18;
    s.g_lessonCapacity = 400;
    s.g_roomCapacity = 50;
    s.g_cycleDays = 6;
    s.g_periodsPerDay = 7;
    s.g_morningPeriods = 3;
    s.g_teacherPeriodsPerDay = 6;
    s.g_teacherConsecutiveLimit = 3;
    s.g_teacherPeriodsPerWeek = 18;
    s.g_codeDictCapacity = 2500;
    s.g_subjectNameCapacity = 300;
    s.g_dutyCapacity = 40;
    s.g_meetingCapacity = 30;
    s.g_specialSubjectCapacity = 500;
    s.g_interSubjectRuleCapacity = 200;
    s.g_timetableMode = TT_MODE_WEEKLY;
    s.g_saturdayLinks[1] = 61;  // not written outside the fixed two-week mode
    s.g_eventCapacity = 800;
    s.g_schoolYear = 2024;
    s.g_dataTitle = Sjis("翠環高校 令和6年度");
    s.g_courseCapacity = 700;
    s.g_studentCapacity = 12000;
    s.g_electiveGroupCapacity = 600;
    s.g_alternateSaturday = 1;
    s.g_basicSettingsDirty = 1;

    ASSERT_EQ(Write(), 0);
    EXPECT_EQ(s.g_basicSettingsDirty, 0);
    // Numbers are right-aligned in four characters, except that the student capacity of 12000
    // fills five. The comparison is made on bytes because the title is Shift-JIS and the line ends
    // must be CR LF.
    const std::string expected = "* KELMOR/2-DATA-FILE-TYPE=F\r\n"
                                 "\r\n"
                                 " 120\r\n"
                                 "   3\r\n"
                                 "  18\r\n"
                                 " 400\r\n"
                                 "  50\r\n"
                                 "   6\r\n"
                                 "   7\r\n"
                                 "   3\r\n"
                                 "   6\r\n"
                                 "   3\r\n"
                                 "  18\r\n"
                                 "2500\r\n"
                                 " 300\r\n"
                                 "  40\r\n"
                                 "  30\r\n"
                                 " 500\r\n"
                                 " 200\r\n"
                                 "   0\r\n"
                                 " 800\r\n"
                                 "2024\r\n" +
                                 Sjis("翠環高校 令和6年度") +
                                 "\r\n"
                                 " 700\r\n"
                                 "12000\r\n"
                                 " 600\r\n"
                                 "   1\r\n";
    EXPECT_EQ(ReadBytes(Dat()), expected);

    // Without the reset, values left from before the write would pass for values read from the
    // file.
    ResetAllState();
    g_settings.g_saturdayLinks[1] = 33;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(s.g_cycleDays, 6);
    EXPECT_EQ(s.g_periodsPerDay, 7);
    EXPECT_EQ(s.g_morningPeriods, 3);
    EXPECT_EQ(s.g_timetableMode, TT_MODE_WEEKLY);
    EXPECT_EQ(s.g_saturdayLinks[1], 33);
    EXPECT_EQ(s.g_schoolYear, 2024);
    EXPECT_EQ(s.g_dataTitle, Sjis("翠環高校 令和6年度"));
    EXPECT_EQ(s.g_alternateSaturday, 1);
    EXPECT_EQ(s.g_basicSettingsDirty, 0);
    // The capacity lines and the school defaults are not taken back.
    EXPECT_EQ(s.g_teacherCapacity, 999);
    // The defaults expected here differ from what was written: 12 against 3 for the grades, 2000
    // against 2500 for the dictionary, 5 against 6 teacher periods and 20000 against 12000
    // students.
    EXPECT_EQ(s.g_gradeCapacity, 12);
    EXPECT_EQ(s.g_codeDictCapacity, 2000);
    EXPECT_EQ(s.g_teacherPeriodsPerDay, 5);
    EXPECT_EQ(s.g_studentCapacity, 20000);
    EXPECT_EQ(s.g_electiveClassCapacity, 999);
}

TEST_F(BasicSettingsTest, FixedTwoWeekModeKeepsSaturdayLinks) {
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_FIXED;
    // Links are counted from 1 like the periods; element 0 takes no part in the file.
    s.g_saturdayLinks = {0, 61, 62, 0, 0, 0, 0, 0, 0, 0};
    s.g_saturdayLinks[7] = 99;  // beyond the periods of the day: not written
    ASSERT_EQ(Write(), 0);
    std::string bytes = ReadBytes(Dat());
    // Mode 2 is followed by one four-character link for each of the six periods. The line ends on
    // both sides of the searched text make a seventh link, the 99, fail the search.
    EXPECT_NE(bytes.find("\r\n   2  61  62   0   0   0   0\r\n"), std::string::npos);

    ResetAllState();
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(s.g_timetableMode, TT_MODE_FIXED);
    std::array<int, 10> links{0, 61, 62, 0, 0, 0, 0, 0, 0, 0};
    // The whole array is compared, so the 99 set before the write must be gone as well.
    EXPECT_EQ(s.g_saturdayLinks, links);
}

TEST_F(BasicSettingsTest, LongCyclesAreWrittenAsTheirWeekDays) {
    const struct {
        int cycle;
        const char* line8;
    } cases[] = {{10, "   5"}, {11, "   6"}, {7, "   7"}};
    // A cycle of 10 days is written as 5 and one of 11 as 6, while 7 stays 7.
    for (const auto& c : cases) {
        g_settings.g_cycleDays = c.cycle;
        ASSERT_EQ(Write(), 0);
        std::string bytes = ReadBytes(Dat());
        std::size_t at = 0;
        for (int n = 1; n < 8; ++n) at = bytes.find("\r\n", at) + 2;
        // Six bytes cover the four-character number and its CR LF, which shows that nothing else
        // stands on the line.
        EXPECT_EQ(bytes.substr(at, 6), std::string(c.line8) + "\r\n") << c.cycle;
    }
}

TEST_F(BasicSettingsTest, RefusedWritingTouchesNothing) {
    auto lines = SampleLines();
    WriteBytes(Dat(), CrLf(lines));
    // The snapshot covers the names and contents of the folder, so a stray backup or temporary
    // file would show up as well as a changed settings file.
    const auto before = FolderContents(dir_.path());
    g_settings.g_updateSetting = kUpdateOff;
    g_settings.g_basicSettingsDirty = 1;
    g_settings.g_cycleDays = 6;
    // Only a result other than 0 is required here, whereas the title function must answer exactly
    // 1.
    EXPECT_NE(Write(), 0);
    EXPECT_EQ(ReplacePeriodTitle(dir_.path(), kBasicSettingsBaseName, "new"), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    // The change to 6 days never reached the disk, so it must still count as unsaved.
    EXPECT_EQ(g_settings.g_basicSettingsDirty, 1);
}

TEST_F(BasicSettingsTest, WriteErrorKeepsTheOldFile) {
    WriteBytes(Dat(), CrLf(SampleLines()));
    const auto before = FolderContents(dir_.path());
    g_settings.g_basicSettingsDirty = 1;
    // The fault strikes partway through the 27 lines. A writer that worked directly on the old
    // file would leave it cut short.
    TestFileFaults().failWriteLine = 5;
    EXPECT_EQ(Write(), 2);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    // With the flag kept at 1, the settings are still known to need saving after the error.
    EXPECT_EQ(g_settings.g_basicSettingsDirty, 1);
}

TEST_F(BasicSettingsTest, PeriodFolderKeepsItsLowerCaseName) {
    auto lines = SampleLines();
    // The file name is in lower case although the base name is asked for in upper case: reading
    // must find it, and writing must not put a second file beside it.
    WriteBytes(dir_ / "klmbas00.dat", CrLf(lines));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_dataTitle, "title");
    g_settings.g_cycleDays = 6;
    ASSERT_EQ(Write(), 0);
    auto contents = FolderContents(dir_.path());
    // An assertion that ends the test, because the elements are indexed right after it.
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].first, "KLMBAS00.BAK");
    EXPECT_EQ(contents[1].first, "klmbas00.dat");
    Line(lines, 8) = "   6";
    EXPECT_EQ(contents[1].second, CrLf(lines));
}

// ---- Reading damaged and unusual files ----

TEST_F(BasicSettingsTest, MissingFileKeepsDefaults) {
    // The edition decides the default number of grades: 3 here, against 12 in the tests that leave
    // it alone.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    // A value other than the default proves that the defaults are put in place even though there
    // is no file to read.
    g_settings.g_teacherCapacity = 5;
    EXPECT_EQ(Read(), 1);
    ExpectDefaultWeek();
    EXPECT_EQ(g_settings.g_teacherCapacity, 999);
    EXPECT_EQ(g_settings.g_gradeCapacity, 3);
    EXPECT_EQ(Read(), 1) << "an empty folder stays empty";
    EXPECT_TRUE(FolderContents(dir_.path()).empty());
    // A file of no bytes gives the same result as a missing one.
    WriteBytes(Dat(), "");
    EXPECT_EQ(Read(), 1);
}

TEST_F(BasicSettingsTest, DefaultPeriodsNotRefusedByPreviousDataSetsMorning) {
    // Left by a data set of nine periods with seven in the morning.
    g_settings.g_periodsPerDay = 9;
    // Seven morning periods exceed the default day of six. If the default periods were set while
    // this old morning still stood, they would be refused as below the morning and the nine would
    // remain.
    g_settings.g_morningPeriods = 7;
    EXPECT_EQ(Read(), 1);
    ExpectDefaultWeek();
}

TEST_F(BasicSettingsTest, MissingFileIsBroughtBackFromBackup) {
    auto lines = SampleLines();
    Line(lines, 8) = "   6";
    WriteBytes(dir_ / "KLMBAS00.BAK", CrLf(lines));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_cycleDays, 6);
    // The backup is not merely read: the settings file exists again afterwards, and the read
    // answers 0 as for an ordinary file.
    EXPECT_TRUE(FileExists(Dat()));
}

TEST_F(BasicSettingsTest, BadHeaderTypeKeepsDefaults) {
    auto lines = SampleLines();
    Line(lines, 1) = "* KELMOR/2-DATA-FILE-TYPE=X";
    // A sound value behind the bad header, which must not be taken: the type is judged before the
    // lines count, so the days stay at 5.
    Line(lines, 8) = "   6";
    g_settings.g_dataTitle = "old";
    WriteBytes(Dat(), CrLf(lines));
    EXPECT_EQ(Read(), 2);
    ExpectDefaultWeek();
    EXPECT_EQ(g_settings.g_dataTitle, "old");
}

TEST_F(BasicSettingsTest, ShortFileKeepsDefaultsOfMissingLines) {
    auto lines = SampleLines();
    Line(lines, 8) = "   7";
    // This line is cut off again by the resize below, so the morning must come out as the default
    // 4 and not as 2.
    Line(lines, 10) = "   2";
    lines.resize(9);
    g_settings.g_dataTitle = "old";
    g_settings.g_alternateSaturday = 1;
    WriteBytes(Dat(), CrLf(lines));
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_cycleDays, 7);
    EXPECT_EQ(g_settings.g_periodsPerDay, 6);
    EXPECT_EQ(g_settings.g_morningPeriods, 4);
    EXPECT_EQ(g_settings.g_schoolYear, 2031);
    // The title and the alternate Saturday behave differently from the week: with their lines
    // missing they keep what was in memory, not a default.
    EXPECT_EQ(g_settings.g_dataTitle, "old");
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);
}

TEST_F(BasicSettingsTest, OutOfRangeLinesKeepTheirDefaults) {
    const struct {
        const char* name;
        int line;
        const char* text;
    } cases[] = {
        {"days 7 then periods 10", 9, "  10"},  // with line 8 = 7 below
        {"periods below morning", 9, "   3"},
        {"mode 5", 20, "   5"},
        {"mode -1", 20, "  -1"},
        {"alternate Saturday 2", 27, "   2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllState();
        // Starting from a third mode shows that a bad mode number ends in the weekly mode rather
        // than leaving the previous one.
        g_settings.g_timetableMode = TT_MODE_CYCLE;
        auto lines = SampleLines();
        Line(lines, 8) = "   7";
        Line(lines, c.line) = c.text;
        WriteBytes(Dat(), CrLf(lines));
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(g_settings.g_cycleDays, 7);
        EXPECT_EQ(g_settings.g_periodsPerDay, 6);
        EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
        EXPECT_EQ(g_settings.g_alternateSaturday, 0);
    }
}

// The periods of line 9 are weighed against the file's own morning of line 10, not against the
// default morning that stands while line 9 is read: a short day with a shorter morning is taken.
TEST_F(BasicSettingsTest, PeriodsAreWeighedAgainstTheFilesOwnMorning) {
    // With 3 periods and a morning of 2, weighing 3 against the default morning of 4 would wrongly
    // refuse it. With 2 periods and a morning of 3, the day falls back to the default 6, and the
    // morning of 3 then fits it.
    const struct {
        const char *periods, *morning;
        int readPeriods, readMorning;
    } cases[] = {
        {"   3", "   2", 3, 2},
        {"   1", "   1", 1, 1},
        {"   2", "   3", 6, 3},  // a morning past the day's periods: the day is refused
        {"   3", "   4", 6, 4},
        {"   8", "   7", 8, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.periods) + " periods, morning " + c.morning);
        ResetAllState();
        auto lines = SampleLines();
        Line(lines, 9) = c.periods;
        Line(lines, 10) = c.morning;
        WriteBytes(Dat(), CrLf(lines));
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(g_settings.g_periodsPerDay, c.readPeriods);
        EXPECT_EQ(g_settings.g_morningPeriods, c.readMorning);
        // Storing an accepted limit marks the settings as modified, but values that come from the
        // file are not changes to save.
        EXPECT_EQ(g_settings.g_basicSettingsDirty, 0);
    }
}

TEST_F(BasicSettingsTest, SchoolYearWiderThanItsFieldKeepsTheCurrentYear) {
    // Written in four characters, a five-digit year came back as stars and then as year 1.
    auto lines = SampleLines();
    // The widest year accepted is 9999, so this one is refused and the year set from the clock
    // stays.
    Line(lines, 22) = "20000";
    WriteBytes(Dat(), CrLf(lines));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_schoolYear, 2031);
    ASSERT_EQ(Write(), 0);
    auto written = SampleLines();
    Line(written, 22) = "2031";
    // The next save replaces the refused year with 2031 and leaves the other lines as they were.
    EXPECT_EQ(ReadBytes(Dat()), CrLf(written));
}

TEST_F(BasicSettingsTest, FourDigitSaturdayLinkKeepsTheFixedMode) {
    // The link follows the mode without a blank; read as one number they gave mode 24999.
    auto lines = SampleLines();
    // Split by width, the first four characters are mode 2 and the next four are link 4999.
    Line(lines, 20) = "   24999   0   0   0   0   0";
    WriteBytes(Dat(), CrLf(lines));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    EXPECT_EQ(g_settings.g_saturdayLinks[1], 4999);
    ASSERT_EQ(Write(), 0);
    // The writer must join the two fields in the same way, without adding a blank between them.
    EXPECT_EQ(ReadBytes(Dat()), CrLf(lines));
}

TEST_F(BasicSettingsTest, ReadsLinksFromLineFeedOnlyFile) {
    auto lines = SampleLines();
    Line(lines, 20) = "   2  61  62   0   0   0   0";
    Line(lines, 23) = Sjis("時間割 2023");
    std::string bytes;
    // Joined with bare line feeds, since the CrLf helper would add the carriage returns this test
    // is about doing without.
    for (const auto& l : lines) bytes += l + "\n";
    WriteBytes(Dat(), bytes);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    EXPECT_EQ(g_settings.g_saturdayLinks[1], 61);
    EXPECT_EQ(g_settings.g_saturdayLinks[2], 62);
    EXPECT_EQ(g_settings.g_saturdayLinks[3], 0);
    EXPECT_EQ(g_settings.g_dataTitle, Sjis("時間割 2023"));
    EXPECT_EQ(g_settings.g_schoolYear, 2023);
}

TEST_F(BasicSettingsTest, OverLongTitleIsCutOnACharacterBoundary) {
    auto lines = SampleLines();
    // 79 single bytes, then a double-byte character across the 80-byte bound, then more.
    const std::string head(79, 'A');
    // The first character after the head would occupy bytes 80 and 81. Only its first byte fits
    // the bound, and half a character must not stay in the title, so a blank takes its place.
    Line(lines, 23) = head + Sjis("時間割の題名");
    Line(lines, 27) = "   1";
    WriteBytes(Dat(), CrLf(lines));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_dataTitle, head + " ");
    // The rest of the long line is not taken for the lines after it.
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);

    // The writer keeps the title to one line of the same bound.
    g_settings.g_dataTitle = std::string(78, 'B') + Sjis("表") + "tail\r\nmore";
    // Here 78 single bytes and one double-byte character make exactly 80, so the character stays
    // whole and the tail is dropped along with its line break.
    ASSERT_EQ(Write(), 0);
    std::string title;
    ASSERT_EQ(ReadPeriodTitle(dir_.path(), kBasicSettingsBaseName, title), 0);
    EXPECT_EQ(title, std::string(78, 'B') + Sjis("表"));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);
}

// ---- The title of another folder ----

class BasicSettingsTitleTest : public BasicSettingsTest {
protected:
    void SetUp() override {
        // The base set-up has to be called by name, because this override replaces it and the
        // clock and faults would otherwise not be prepared.
        BasicSettingsTest::SetUp();
        period_ = dir_ / "04010731";
        lines_ = SampleLines();
        // Links that g_settings does not hold: if the title were replaced by way of the settings
        // in memory, this line would come out changed.
        Line(lines_, 20) = "   2  61  62   0   0   0   0";
        Line(lines_, 23) = Sjis("前期");
        WriteBytes(period_ / "klmbas00.dat", CrLf(lines_));
    }
    fs::path period_;
    // Kept as written to disk, so the tests can derive the expected file and backup from it.
    std::vector<std::string> lines_;
};

TEST_F(BasicSettingsTitleTest, ReplacesOnlyTheTitleLine) {
    std::string title = "unchanged";
    ASSERT_EQ(ReadPeriodTitle(period_, kBasicSettingsBaseName, title), 0);
    EXPECT_EQ(title, Sjis("前期"));

    ASSERT_EQ(ReplacePeriodTitle(period_, kBasicSettingsBaseName, Sjis("前期（改）")), 0);
    auto expected = lines_;
    Line(expected, 23) = Sjis("前期（改）");
    EXPECT_EQ(ReadBytes(period_ / "klmbas00.dat"), CrLf(expected));
    // The backup holds the file as it was before the replacement.
    EXPECT_EQ(ReadBytes(period_ / "KLMBAS00.BAK"), CrLf(lines_));
    EXPECT_FALSE(FileExists(period_ / "KLMBAS00.DAT"));
    ASSERT_EQ(ReadPeriodTitle(period_, kBasicSettingsBaseName, title), 0);
    EXPECT_EQ(title, Sjis("前期（改）"));
}

TEST_F(BasicSettingsTitleTest, FailedRenameLeavesTheFileAsItWas) {
    // An older backup is already there, so the snapshot also shows that the failed attempt neither
    // loses nor overwrites it.
    WriteBytes(period_ / "klmbas00.BAK", "older");
    const auto before = FolderContents(period_);
    // Makes a rename fail, the step in which the finished new file would take the place of the old
    // one.
    TestFileFaults().failRename = 0;
    EXPECT_EQ(ReplacePeriodTitle(period_, kBasicSettingsBaseName, "new"), 2);
    EXPECT_EQ(FolderContents(period_), before);
}

TEST_F(BasicSettingsTitleTest, ShortAndMissingFiles) {
    std::string title = "unchanged";
    EXPECT_EQ(ReadPeriodTitle(dir_ / "nowhere", kBasicSettingsBaseName, title), 1);
    EXPECT_EQ(ReplacePeriodTitle(dir_ / "nowhere", kBasicSettingsBaseName, "new"), 1);
    // Neither call may create the folder it was asked about.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));

    auto shortLines = lines_;
    shortLines.resize(10);
    WriteBytes(period_ / "klmbas00.dat", CrLf(shortLines));
    EXPECT_EQ(ReadPeriodTitle(period_, kBasicSettingsBaseName, title), 0);
    EXPECT_EQ(title, "unchanged");

    // Missing lines are written as empty lines around the new title.
    ASSERT_EQ(ReplacePeriodTitle(period_, kBasicSettingsBaseName, "new"), 0);
    auto expected = shortLines;
    // The file grows from 10 to 27 lines: 11 to 22 and 24 to 27 are empty, and the first ten stay
    // as they were.
    expected.resize(27);
    Line(expected, 23) = "new";
    EXPECT_EQ(ReadBytes(period_ / "klmbas00.dat"), CrLf(expected));
}

}  // namespace
