// The load lists: the colour of a count against its limit (week 2 deciding where its bytes
// differ, for classes and rooms in the variable mode), and the rows with their counts recounted
// from the pieces.
#include <gtest/gtest.h>

#include "models/pieces/entity_loads.h"
#include "tests/models/pieces/pieces_fixture.h"

using namespace pieces_test;

namespace {

TEST(LoadColour, CountAgainstLimit) {
    struct Case {
        int limit, count;
        bool week2;
        int colour;
    };
    const Case cases[] = {
        {20, 19, false, LOAD_UNDER},
        {20, 20, false, LOAD_NORMAL},
        {20, 21, false, LOAD_OVER},
        // Equal in week 1, one more in week 2 than its slots: red in the variable mode only.
        {20 + 256 * 10, 20 + 256 * 11, true, LOAD_OVER},
        {20 + 256 * 10, 20 + 256 * 11, false, LOAD_NORMAL},
        {20 + 256 * 10, 21 + 256 * 9, true, LOAD_UNDER},
        {20 + 256 * 10, 21 + 256 * 10, true, LOAD_OVER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadColourOf(c.limit, c.count, c.week2), c.colour) << c.limit << " " << c.count << " " << c.week2;
}

class EntityLoadsTest : public PiecesSchool {};

TEST_F(EntityLoadsTest, RowsShowTheRecountedLoadsOfEveryEntity) {
    TeacherAt(1).periodsPerWeek = 5;
    RecountEntityLoads();
    const std::vector<EntityLoadRow> teachers = EntityLoadRows(302);
    ASSERT_EQ(teachers.size(), 6u);
    // Teacher 1: lesson 1 (3 periods) and the special subject of lessons 1 and 3 (2 periods).
    EXPECT_EQ(teachers[0].count, "          5 ");
    EXPECT_EQ(teachers[0].limit, "      5 ");
    EXPECT_EQ(teachers[0].colour, LOAD_NORMAL);
    EXPECT_EQ(teachers[5].colour, LOAD_UNDER);
    const std::vector<EntityLoadRow> classes = EntityLoadRows(303);
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_EQ(classes[0].count, "          3 ");
    EXPECT_EQ(EntityLoadRows(304).size(), 2u);

    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    EXPECT_EQ(EntityLoadRows(303)[0].count, "    3(   0) ");
}

}  // namespace
