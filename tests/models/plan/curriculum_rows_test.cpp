// The class rows of the curriculum display: units laid over day parts against the day counts.
#include "models/plan/curriculum_rows.h"

#include <gtest/gtest.h>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/plan/teaching_units.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kT1[] = "T000000001";
constexpr char kL1[] = "L000000001";

class CurriculumRows_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_periods.g_teachingUnits = {PlaceholderTeachingUnit()};
        for (int hours : {2, 4, 10}) ASSERT_GE(AddTeachingUnit(kT1, kL1, "u", "", hours), 0);
        counts_.days.resize(2);
        // School year 2026 (April 1 a Wednesday): class 0 has 3 lessons on Mondays and 2 on
        // Thursdays; class 1 none.
        for (int day = 1; day <= 365; ++day) {
            const int weekday = (3 + day - 1) % 7;
            counts_.days[0][std::size_t(day)] = weekday == 1 ? 3 : weekday == 4 ? 2 : 0;
        }
    }
    void TearDown() override { ResetAllState(); }
    std::vector<int> Widths(int entry, int firstWeek, int weeks, int* firstUnit = nullptr) {
        const CurriculumRowLayout row =
            ComputeCurriculumRowLayout(table_, counts_, entry, kT1, kL1, firstWeek, weeks, SplitWeekIntoDayParts(60));
        if (firstUnit) *firstUnit = row.firstUnit;
        std::vector<int> widths;
        for (const CurriculumRowBar& bar : row.bars) widths.push_back(bar.width);
        return widths;
    }
    CurriculumWeekTable table_ = BuildCurriculumWeekTable(2026, {});
    HourCounts counts_;
};

TEST_F(CurriculumRows_, DayParts) {
    EXPECT_EQ(SplitWeekIntoDayParts(60), (std::array<int, 6>{10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(SplitWeekIntoDayParts(64), (std::array<int, 6>{11, 11, 11, 11, 10, 10}));
}

TEST_F(CurriculumRows_, UnitsFollowEachOtherOverTheDays) {
    // From the partial first week (Wednesday, part 2): the 2-hour unit ends with Thursday's 2
    // lessons (2 parts); the 4-hour unit takes Friday, Saturday, Monday (3), Tuesday, Wednesday and
    // 1 of the next Thursday's lessons (5 parts, Sunday none); the last fills the row.
    int firstUnit = -1;
    EXPECT_EQ(Widths(0, 0, 2, &firstUnit), (std::vector<int>{20, 50, 30}));
    EXPECT_EQ(firstUnit, 0);
    // From Monday April 6: the 2 hours given before use up the first unit exactly.
    EXPECT_EQ(Widths(0, 1, 1, &firstUnit), (std::vector<int>{30, 30}));
    EXPECT_EQ(firstUnit, 1);
    // A class without lessons: the first unit takes the whole row.
    EXPECT_EQ(Widths(1, 1, 2), (std::vector<int>{120}));
    EXPECT_TRUE(Widths(5, 1, 2).empty());
}

TEST_F(CurriculumRows_, RemovedWeeksTakeNoPart) {
    // The week of April 6 removed: the row from the first week goes on in the week of April 13.
    EventRec e{};
    e.firstDay = 6;
    e.lastDay = 11;
    e.longTerm = 1;
    const EventRec events[] = {e};
    table_ = BuildCurriculumWeekTable(2026, events);
    // Unit 2 takes Friday and Saturday, then uses Monday to Wednesday of the removed week without
    // parts and ends within Thursday April 9; unit 3 takes the week of April 13 whole.
    EXPECT_EQ(Widths(0, 0, 2), (std::vector<int>{20, 20, 60}));
}

TEST_F(CurriculumRows_, HoursText) {
    EXPECT_EQ(FormatUnitHoursText(kT1, kL1, 1), "[4(6)]");
    EXPECT_EQ(FormatUnitHoursText(kT1, kL1, 2), "[10(16)]");
    EXPECT_EQ(FormatUnitHoursText(kT1, kL1, 3), "");
}

}  // namespace
