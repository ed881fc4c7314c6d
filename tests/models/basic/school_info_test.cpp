// The school information values: the days rule, the spin steps, the range hints, the mode buttons
// the Saturday rule allows, and 実行's checks, which store every value or none.
#include <gtest/gtest.h>

#include "data/files/basic_settings.h"
#include "data/state.h"
#include "models/basic/school_info.h"
#include "tests/support/test_support.h"

namespace {

// The tests write straight into the global g_settings, so the state is reset before each one. A
// test that expects a message box calls AllowUnexpected first.
class SchoolInfo : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_settings.g_schoolYear = 2024;
    }
    ScriptedMessages messages_;
};

TEST_F(SchoolInfo, DaysRuleClampsAWeekAndSetsACycle) {
    g_settings.g_alternateSaturday = 0;
    SchoolInfoValues v = LoadSchoolInfoValues();
    v.mode = TT_MODE_WEEKLY;
    v.items[SI_DAYS] = 7;
    v.items[SI_PERIODS] = 12;
    v.items[SI_MORNING] = 11;
    // With true the morning periods are brought into range too. The 12 periods come down to 9, and
    // the 11 morning periods follow to 9.
    ApplyDaysRule(v, true);
    EXPECT_EQ(v.items[SI_DAYS], 5);
    EXPECT_EQ(v.items[SI_PERIODS], 9);
    EXPECT_EQ(v.items[SI_MORNING], 9);
    v.mode = TT_MODE_CYCLE;
    // Set above the 9 periods on purpose, to show that passing false leaves this value untouched.
    v.items[SI_MORNING] = 11;
    ApplyDaysRule(v, false);
    EXPECT_EQ(v.items[SI_DAYS], 10);
    EXPECT_EQ(v.items[SI_MORNING], 11) << "a mode click leaves the morning periods";
    // A cycle has one possible number of days, so the hint shows that number instead of a range:
    // 10 under Saturday rule 0 and 11 under rule 1.
    EXPECT_EQ(Utf8(SchoolInfoRangeHint(v, SI_DAYS)), "(     10)");
    g_settings.g_alternateSaturday = 1;
    EXPECT_EQ(Utf8(SchoolInfoRangeHint(v, SI_DAYS)), "(     11)");
    v.mode = TT_MODE_WEEKLY;
    EXPECT_EQ(Utf8(SchoolInfoRangeHint(v, SI_DAYS)), "(1～   7)");
    v.items[SI_PERIODS] = 6;
    // The upper end of the morning hint is the current number of periods, not a fixed limit.
    EXPECT_EQ(Utf8(SchoolInfoRangeHint(v, SI_MORNING)), "(1～   6)");
    EXPECT_EQ(SchoolInfoRangeHint(v, SI_YEAR), "");
}

TEST_F(SchoolInfo, SpinStepsKeepToEachRange) {
    g_settings.g_alternateSaturday = 1;
    SchoolInfoValues v = LoadSchoolInfoValues();
    v.items[SI_YEAR] = 2036;
    // The year runs from 1990 to 2036. A step past either end returns false.
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_YEAR, true));
    v.items[SI_YEAR] = 1990;
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_YEAR, false));
    EXPECT_TRUE(StepSchoolInfoItem(v, SI_YEAR, true));
    EXPECT_EQ(v.items[SI_YEAR], 1991);
    // A cycle keeps its days in both directions.
    v.mode = TT_MODE_CYCLE;
    v.items[SI_DAYS] = 11;
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_DAYS, true));
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_DAYS, false));
    EXPECT_EQ(v.items[SI_DAYS], 11);
    v.mode = TT_MODE_WEEKLY;
    v.items[SI_DAYS] = 7;
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_DAYS, true));
    // Lowering the periods below the morning periods takes them down too.
    v.items[SI_PERIODS] = 4;
    v.items[SI_MORNING] = 4;
    // Periods go from 4 to 3, and the morning periods, which may not exceed them, go from 4 to 3
    // as well.
    EXPECT_TRUE(StepSchoolInfoItem(v, SI_PERIODS, false));
    EXPECT_EQ(v.items[SI_MORNING], 3);
    v.items[SI_PERIODS] = 1;
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_PERIODS, false));
    // The morning periods are still 3 while the periods were just set to 1, so there is no room to
    // step up.
    EXPECT_FALSE(StepSchoolInfoItem(v, SI_MORNING, true));
}

TEST_F(SchoolInfo, ModeButtonsFollowTheSaturdayRule) {
    g_settings.g_alternateSaturday = 0;
    // Under rule 0 only the second and fourth buttons can be used, and the cycle is the ten-day
    // one.
    auto b = SchoolInfoModes(TT_MODE_CYCLE);
    EXPECT_EQ(b.enabled, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_TRUE(b.tenDayCycle);
    g_settings.g_alternateSaturday = 1;
    // Under rule 1 the buttons depend on the mode passed in: the weekly mode leaves only its own
    // group of one, the fixed mode only the other three.
    EXPECT_EQ(SchoolInfoModes(TT_MODE_WEEKLY).enabled, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(SchoolInfoModes(TT_MODE_FIXED).enabled, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_FALSE(SchoolInfoModes(TT_MODE_FIXED).tenDayCycle);
}

TEST_F(SchoolInfo, ShapeOfANewDataSetFollowsTheNewDataChoice) {
    TempDir dir;
    g_settings.g_alternateSaturday = 2;  // 週時間割
    // The folder holds no file yet, so g_alternateSaturday carries the new-data choice into the
    // call. The call then overwrites it with the real Saturday rule, here 2 with 1, so it must be
    // set again before the next call.
    ReadSchoolInfoShape(dir.path());
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);
    g_settings.g_alternateSaturday = 0;  // 完全学校週5日制
    ReadSchoolInfoShape(dir.path());
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    // An existing file: line 20 gives the mode, line 27 the Saturday rule (1 without it).
    std::vector<std::string> lines(27, "   0");
    lines[0] = "* KELMOR/2-DATA-FILE-TYPE=G";
    lines[19] = "   3";
    lines[26] = "   0";
    WriteBytes(dir / "KLMBAS00.DAT", CrLf(lines));
    ReadSchoolInfoShape(dir.path());
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_VARIABLE);
    EXPECT_EQ(g_settings.g_alternateSaturday, 0);
    lines.resize(26);
    WriteBytes(dir / "KLMBAS00.DAT", CrLf(lines));
    ReadSchoolInfoShape(dir.path());
    EXPECT_EQ(g_settings.g_alternateSaturday, 1);
}

TEST_F(SchoolInfo, StoreTakesEveryValueWithTheCycleDays) {
    g_settings.g_alternateSaturday = 1;
    SchoolInfoValues v = LoadSchoolInfoValues();
    v.mode = TT_MODE_FIXED;
    v.items[SI_YEAR] = 2025;
    v.items[SI_PERIODS] = 7;
    v.items[SI_MORNING] = 4;
    v.items[SI_STUDENTS] = 300;
    // Zero is accepted for the electives and the teachers, but the capacities are stored as at
    // least 1.
    v.items[SI_ELECTIVES] = 0;
    v.items[SI_TEACHERS] = 0;
    ASSERT_EQ(StoreSchoolInfo(v), 1);
    const auto& s = g_settings;
    EXPECT_EQ(s.g_timetableMode, TT_MODE_FIXED);
    EXPECT_EQ(s.g_schoolYear, 2025);
    EXPECT_EQ(s.g_periodsPerDay, 7);
    // The days were never set in this test: 11 follows from the fixed mode together with Saturday
    // rule 1.
    EXPECT_EQ(s.g_cycleDays, 11);
    EXPECT_EQ(s.g_cycleDaysCopy, 11);
    EXPECT_EQ(s.g_week1Days, 6);
    // The student capacity is stored as ten times the entered number, so 300 becomes 3000.
    EXPECT_EQ(s.g_studentCapacity, 3000);
    // The one electives value feeds two capacities, for the groups and for the classes.
    EXPECT_EQ(s.g_electiveGroupCapacity, 1);
    EXPECT_EQ(s.g_electiveClassCapacity, 1);
    EXPECT_EQ(s.g_teacherCapacity, 1);
    EXPECT_EQ(s.g_basicSettingsDirty, 1);
    EXPECT_TRUE(messages_.boxes().empty());
}

// One value that StoreSchoolInfo must refuse. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct RefusedCase {
    const char* name;
    int item;
    int value;
    const char* message;  // nullptr: refused without one
};

class SchoolInfoRefusal : public SchoolInfo, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SchoolInfoRefusal, ChangesNothingAndSaysWhy) {
    const RefusedCase& c = GetParam();
    messages_.AllowUnexpected();
    // A full copy taken before the store, so that the fields compared at the end do not depend on
    // particular default values.
    const SettingsState before = g_settings;
    SchoolInfoValues v = LoadSchoolInfoValues();
    // Values before the refused one would be stored by a store that goes step by step.
    v.mode = TT_MODE_VARIABLE;
    v.items[SI_TEACHERS] = 55;
    v.items[SI_LESSONS] = 77;
    // Written after the valid changes so that it is the only bad value, whichever item the case
    // picks.
    v.items[std::size_t(c.item)] = c.value;
    EXPECT_EQ(StoreSchoolInfo(v), 0);
    if (c.message) {
        ASSERT_EQ(messages_.boxes().size(), 1u);
        EXPECT_EQ(messages_.boxes()[0].text, c.message);
        EXPECT_EQ(messages_.boxes()[0].caption, "学校情報");
    } else {
        EXPECT_TRUE(messages_.boxes().empty());
    }
    EXPECT_EQ(g_settings.g_timetableMode, before.g_timetableMode);
    EXPECT_EQ(g_settings.g_teacherCapacity, before.g_teacherCapacity);
    EXPECT_EQ(g_settings.g_lessonCapacity, before.g_lessonCapacity);
    EXPECT_EQ(g_settings.g_periodsPerDay, before.g_periodsPerDay);
    EXPECT_EQ(g_settings.g_basicSettingsDirty, before.g_basicSettingsDirty);
}

// Several values lie just outside their range: 10 periods where 9 is the most, year 1989 where
// 1990 is the first, and zero where counting starts at 1. Too many consecutive periods for a
// teacher is the one case refused without a message.
INSTANTIATE_TEST_SUITE_P(
    Checks, SchoolInfoRefusal,
    ::testing::Values(RefusedCase{"Grades", SI_GRADES, 13, "学年数の入力にエラーがありました。"},
                      RefusedCase{"Classes", SI_CLASSES, 101, "全クラス数の入力にエラーがありました。"},
                      RefusedCase{"Periods", SI_PERIODS, 10, "１日時限数の入力にエラーがありました。"},
                      RefusedCase{"ZeroPeriods", SI_PERIODS, 0, "１日時限数の入力にエラーがありました。"},
                      RefusedCase{"ZeroDays", SI_DAYS, 0, "１日サイクル日数の入力にエラーがありました。"},
                      RefusedCase{"Morning", SI_MORNING, 7, "午前中(迄)の入力にエラーがありました。"},
                      RefusedCase{"ZeroMorning", SI_MORNING, 0, "午前中(迄)の入力にエラーがありました。"},
                      RefusedCase{"TeacherPerDay", SI_TEACHER_PER_DAY, 10, "先生１日時限数の入力にエラーがありました。"},
                      RefusedCase{"TeacherConsecutive", SI_TEACHER_CONSECUTIVE, 10, nullptr},
                      RefusedCase{"TeacherPerWeek", SI_TEACHER_PER_WEEK, 64, "先生持ち時限数の入力にエラーがありました。"},
                      RefusedCase{"Year", SI_YEAR, 1989, "年度の入力にエラーがありました。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchoolInfo, JuniorHighAllowsSixGrades) {
    messages_.AllowUnexpected();
    // The edition decides the highest grade count, so it is set before the values are loaded and
    // stored.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    SchoolInfoValues v = LoadSchoolInfoValues();
    v.items[SI_GRADES] = 7;
    EXPECT_EQ(StoreSchoolInfo(v), 0);
    // The refused store leaves v usable: correcting the one item is enough for the next attempt to
    // succeed.
    v.items[SI_GRADES] = 6;
    EXPECT_EQ(StoreSchoolInfo(v), 1);
    EXPECT_EQ(g_settings.g_gradeCapacity, 6);
}

TEST_F(SchoolInfo, WeeklyDaysAboveSevenAreRefused) {
    messages_.AllowUnexpected();
    SchoolInfoValues v = LoadSchoolInfoValues();
    v.mode = TT_MODE_WEEKLY;
    // One above the weekly limit of 7. The store refuses it and does not clamp it as ApplyDaysRule
    // does.
    v.items[SI_DAYS] = 8;
    EXPECT_EQ(StoreSchoolInfo(v), 0);
    EXPECT_TRUE(messages_.Saw("１日サイクル日数の入力にエラーがありました。"));
}

}  // namespace
