// The benchmark's schools: each small school is written as a data folder whose planted timetable
// the engine places completely without a × cell; the check of the planted timetable finds a
// planted timetable that is broken; the same seed writes the same folder.
#include "bench/school_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/support/test_support.h"

namespace {

const char* const kSmallSchools[] = {"easy-jhs", "easy-shs", "tight-15x24"};

int FilledSlots(const bench::SchoolSpec& spec) {
    const int slots = spec.days * spec.periods;
    return (slots * spec.fillPercent + 50) / 100;
}

TEST(SchoolGeneratorTest, PlantedTimetableOfEachSmallSchoolIsCompleteAndFreeOfCrosses) {
    for (const char* name : kSmallSchools) {
        SCOPED_TRACE(name);
        const bench::SchoolSpec* spec = bench::FindBenchmarkSchool(name);
        ASSERT_NE(spec, nullptr);
        TempDir dir;
        bench::GeneratedSchool school;
        std::string error;
        ASSERT_TRUE(bench::GenerateSchool(*spec, dir / name, school, error)) << error;
        EXPECT_EQ(int(school.planted.size()), school.units);
        EXPECT_EQ(school.units, spec->classes * FilledSlots(*spec));

        const std::vector<std::string> problems = bench::CheckPlantedTimetable(dir / name, school.planted, "PLANTED");
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
        EXPECT_TRUE(fs::exists(dir / name / "PLANTED.KLM"));

        // The store as the check left it: the school's shape, every class filled as planned, each
        // teacher's share of unavailable slots, none of them where the teacher teaches.
        ASSERT_EQ(g_store.g_classCount, spec->classes);
        ASSERT_EQ(g_store.g_teacherCount, spec->teachers);
        EXPECT_EQ(g_store.g_roomCount, spec->specialRooms);
        for (int c = 1; c <= spec->classes; ++c) {
            int filled = 0;
            for (int day = 1; day <= spec->days; ++day)
                for (int p = 1; p <= spec->periods; ++p) filled += GetClassCellPiece(c, day, p) > 0;
            EXPECT_EQ(filled, FilledSlots(*spec)) << "class " << c;
        }
        const int unavailable = spec->days * spec->periods * spec->unavailablePercent / 100;
        for (int t = 1; t <= spec->teachers; ++t) {
            int forbidden = 0;
            for (int day = 1; day <= spec->days; ++day)
                for (int p = 1; p <= spec->periods; ++p) {
                    if (GetTeacherCellState(t, day, p) != CELL_FORBIDDEN) continue;
                    ++forbidden;
                    EXPECT_EQ(GetTeacherCellCount(t, day, p), 0) << "teacher " << t << " at " << day << "/" << p;
                }
            EXPECT_EQ(forbidden, unavailable) << "teacher " << t;
        }
    }
}

TEST(SchoolGeneratorTest, UnitsOfAPieceFallOnDifferentDaysAndClassSlotsOnce) {
    const bench::SchoolSpec* spec = bench::FindBenchmarkSchool("easy-jhs");
    ASSERT_NE(spec, nullptr);
    TempDir dir;
    bench::GeneratedSchool school;
    std::string error;
    ASSERT_TRUE(bench::GenerateSchool(*spec, dir / "s", school, error)) << error;
    // Each unit of a piece on a day of its own; each slot of a class taken once.
    std::set<std::tuple<std::string, int>> pieceDays;
    std::set<std::tuple<int, int, int>> classSlots;
    for (const bench::PlantedUnit& u : school.planted) {
        EXPECT_TRUE(pieceDays.insert({u.pieceCode, u.day}).second) << u.pieceCode << " twice on day " << u.day;
        EXPECT_TRUE(classSlots.insert({u.classRow, u.day, u.period}).second) << "class " << u.classRow;
    }
}

TEST(SchoolGeneratorTest, CheckFindsAPieceTwiceInADay) {
    const bench::SchoolSpec* spec = bench::FindBenchmarkSchool("easy-jhs");
    ASSERT_NE(spec, nullptr);
    TempDir dir;
    bench::GeneratedSchool school;
    std::string error;
    ASSERT_TRUE(bench::GenerateSchool(*spec, dir / "s", school, error)) << error;
    // Units a and b of one piece, c of another piece of the same class on b's day: a and c change
    // slots, so that the piece stands twice on that day.
    std::vector<bench::PlantedUnit> broken = school.planted;
    bool swapped = false;
    for (std::size_t a = 0; a < broken.size() && !swapped; ++a)
        for (std::size_t b = 0; b < broken.size() && !swapped; ++b) {
            if (a == b || broken[b].pieceCode != broken[a].pieceCode || broken[b].day == broken[a].day) continue;
            for (std::size_t c = 0; c < broken.size() && !swapped; ++c) {
                if (broken[c].classRow != broken[a].classRow || broken[c].pieceCode == broken[a].pieceCode ||
                    broken[c].day != broken[b].day)
                    continue;
                std::swap(broken[a].day, broken[c].day);
                std::swap(broken[a].period, broken[c].period);
                swapped = true;
            }
        }
    ASSERT_TRUE(swapped);
    const std::vector<std::string> problems = bench::CheckPlantedTimetable(dir / "s", broken, "PLANTED");
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(fs::exists(dir / "s" / "PLANTED.KLM"));

    // A unit planted twice on one slot cannot be placed the second time.
    bool refused = false;
    for (const std::string& problem : bench::CheckPlantedTimetable(dir / "s", {school.planted[0], school.planted[0]}))
        refused = refused || problem.find("cannot be placed") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST(SchoolGeneratorTest, SameSeedWritesTheSameFolder) {
    bench::SchoolSpec spec = *bench::FindBenchmarkSchool("tight-15x24");
    TempDir dir;
    bench::GeneratedSchool first, second;
    std::string error;
    ASSERT_TRUE(bench::GenerateSchool(spec, dir / "a", first, error)) << error;
    ASSERT_TRUE(bench::GenerateSchool(spec, dir / "b", second, error)) << error;
    EXPECT_EQ(FolderContents(dir / "a"), FolderContents(dir / "b"));
    ASSERT_EQ(first.planted.size(), second.planted.size());
    for (std::size_t i = 0; i < first.planted.size(); ++i) {
        EXPECT_EQ(first.planted[i].pieceCode, second.planted[i].pieceCode);
        EXPECT_EQ(first.planted[i].day, second.planted[i].day);
        EXPECT_EQ(first.planted[i].period, second.planted[i].period);
    }
    spec.seed += 1;
    bench::GeneratedSchool other;
    ASSERT_TRUE(bench::GenerateSchool(spec, dir / "c", other, error)) << error;
    EXPECT_NE(FolderContents(dir / "a"), FolderContents(dir / "c"));
}

TEST(SchoolGeneratorTest, RefusesSchoolsThatCannotBePlanted) {
    struct Case {
        const char* what;
        int classes, teachers, fill, unavailable;
    };
    const Case cases[] = {
        {"fewer teachers than classes", 9, 8, 90, 0},
        {"more free periods than days", 9, 20, 50, 0},
        {"no room left for the unavailable slots", 15, 16, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench::SchoolSpec spec = *bench::FindBenchmarkSchool("easy-jhs");
        spec.classes = c.classes;
        spec.teachers = c.teachers;
        spec.fillPercent = c.fill;
        spec.unavailablePercent = c.unavailable;
        TempDir dir;
        bench::GeneratedSchool school;
        std::string error;
        EXPECT_FALSE(bench::GenerateSchool(spec, dir / "s", school, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(dir / "s"));
    }
}

}  // namespace
