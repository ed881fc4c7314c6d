// The condition panel of a class cell: the box of each broken condition coloured by its level (the
// lunch-break box by the cell's score, the same-teacher box by its own level), every box clear on
// an empty cell, the title naming the class or the teacher, the week, the day and the period, and
// nothing but the frame for a cell outside the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "engine/conditions.h"
#include "models/display/violation_panel.h"
#include "platform/sjis_codec.h"
#include "tests/models/display/display_fixture.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

using namespace display_test;

namespace {

class ViolationPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        BuildDisplaySchool();
        g_rules.g_consideredThreshold = 2;
        g_rules.g_absoluteThreshold = 5;
    }
    void TearDown() override { ResetAllState(); }
};

TEST_F(ViolationPanelTest, EachBrokenConditionIsColouredByItsLevel) {
    // 理科 of １－２ on Tuesday 2 (score 6).
    auto& levels = g_rules.g_conditionLevels;
    levels[0] = 9;                          // 先生重複: absolute
    levels[3] = 3;                          // 先生連続: considered
    levels[4] = 1;                          // 一日: below the considered level
    levels[LEVEL_SAME_TEACHER_CLASS] = 1;   // 同曜先生: below too
    const int mask = COND_TEACHER_DOUBLE | COND_TEACHER_CONSECUTIVE | COND_TEACHER_DAILY | COND_DOUBLE_ACROSS_BREAK |
                     COND_SAME_TEACHER_CLASS_DAY;
    ASSERT_EQ(SetClassCellFlags(2, 2, 2, mask), 0);
    const auto colours = ViolationPanelColours(2, 2, 2);
    EXPECT_EQ(colours[0], kPanelAbsolute);
    EXPECT_EQ(colours[3], kPanelConsidered);
    EXPECT_EQ(colours[4], kPanelClear);
    EXPECT_EQ(colours[10], kPanelAbsolute);  // 連続開始 by the cell's score 6
    EXPECT_EQ(colours[15], kPanelClear);
    for (int n : {2, 3, 6, 7, 8, 9, 10, 12, 13, 14, 15}) EXPECT_EQ(colours[std::size_t(n - 1)], kPanelClear) << n;

    levels[LEVEL_SAME_TEACHER_CLASS] = 3;
    EXPECT_EQ(ViolationPanelColours(2, 2, 2)[15], kPanelConsidered);
    // An empty cell and a class outside the table show nothing broken.
    const auto clear = ViolationPanelColours(2, 3, 1);
    EXPECT_TRUE(std::all_of(clear.begin(), clear.end(), [](COLORREF c) { return c == kPanelClear; }));
    const auto outside = ViolationPanelColours(9, 2, 2);
    EXPECT_TRUE(std::all_of(outside.begin(), outside.end(), [](COLORREF c) { return c == kPanelClear; }));
}

TEST_F(ViolationPanelTest, ThePanelDrawsTheTitleAndTheSixteenShortNames) {
    RecordingDrawContext dc;
    ASSERT_EQ(DrawCellViolationPanel(dc, 2, 2, 2, 6, 0, 1, -1), 0);
    std::string all;
    for (const std::string& text : Texts(dc)) all += text + "|";
    for (const char* name : {"先生重複", "同曜先生", "先生連続", "一日", "教室容量", "同曜コマ", "科目", "教科",
                             "連続開始", "ｸﾗｽﾊﾞﾗﾝｽ", "非常勤", "科目属性", "科目条件"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_EQ(SjisToUtf8(ViolationPanelTitle(2, 2, 2, 1, -1)).substr(0, 9), "１－２");
    const std::string title = SjisToUtf8(ViolationPanelTitle(2, 2, 2, 1, -1));
    EXPECT_NE(title.find("１週目"), std::string::npos);
    // The teacher mode names the teacher; a cell outside the tables draws no title.
    EXPECT_EQ(SjisToUtf8(ViolationPanelTitle(2, 2, 2, 2, 1)).substr(0, 6), "佐藤");
    EXPECT_EQ(ViolationPanelTitle(0, 2, 2, 1, -1), "");
    RecordingDrawContext empty;
    EXPECT_EQ(DrawCellViolationPanel(empty, 0, 2, 2, 6, 0, 1, -1), -1);
    std::string none;
    for (const std::string& text : Texts(empty)) none += text;
    EXPECT_EQ(none.find("１－２"), std::string::npos);
}

}  // namespace
