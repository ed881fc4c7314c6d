// The scroll bar of a drawn table: it reports what the user asked for and moves only when the
// table sets the position.
#include "platform/table_scroll_bar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using Report = std::pair<int, int>;

// Each test drives the bar through Qt's slider calls and compares the codes and positions it
// reports. The fixture records each report, then passes it to `follow`, where a test can play the
// table and set the position.
class TableScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.SetScrollRange(0, 10);
        bar.SetScrollPos(3);
        // Attached after the range and position are set, so the setup leaves nothing in `reports`.
        bar.onScroll = [this](int code, int position) {
            reports.emplace_back(code, position);
            // Empty unless a test sets it; calling an empty std::function would throw.
            if (follow) follow(code, position);
        };
    }
    TableScrollBar bar{Qt::Vertical};
    std::vector<Report> reports;
    std::function<void(int, int)> follow;
};

TEST_F(TableScrollBarTest, ArrowsAndTroughReportCodesWithoutMoving) {
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    // Each report carries the unmoved position, so even SB_BOTTOM gives 3, not 10.
    const std::vector<Report> expected{{SB_LINEDOWN, 3}, {SB_PAGEUP, 3}, {SB_LINEUP, 3}, {SB_PAGEDOWN, 3}, {SB_BOTTOM, 3}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(bar.GetScrollPos(), 3);
    EXPECT_EQ(bar.sliderPosition(), 3);
}

TEST_F(TableScrollBarTest, TheTableMovesTheBar) {
    follow = [this](int code, int) {
        if (code == SB_LINEDOWN) bar.SetScrollPos(bar.GetScrollPos() + 1);
    };
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.GetScrollPos(), 4);
    EXPECT_EQ(bar.sliderPosition(), 4);
}

TEST_F(TableScrollBarTest, DraggingTheThumbTracksAndDropsIt) {
    bar.setSliderDown(true);
    bar.setSliderPosition(7);
    EXPECT_EQ(bar.GetScrollPos(), 3) << "the table has not taken the position yet";
    bar.setSliderDown(false);
    // The thumb codes carry the dragged 7, but SB_ENDSCROLL carries the bar's own position, still
    // 3.
    const std::vector<Report> expected{{SB_THUMBTRACK, 7}, {SB_THUMBPOSITION, 7}, {SB_ENDSCROLL, 3}};
    EXPECT_EQ(reports, expected);
    // Not taken: the thumb goes back.
    EXPECT_EQ(bar.GetScrollPos(), 3);
    EXPECT_EQ(bar.sliderPosition(), 3);

    reports.clear();
    follow = [this](int code, int position) {
        // Takes the position at the drop only, before SB_ENDSCROLL is reported, so that last
        // report already says 8.
        if (code == SB_THUMBPOSITION) bar.SetScrollPos(position);
    };
    bar.setSliderDown(true);
    bar.setSliderPosition(8);
    bar.setSliderDown(false);
    EXPECT_EQ(bar.GetScrollPos(), 8);
    EXPECT_EQ(reports.back(), Report(SB_ENDSCROLL, 8));
}

TEST_F(TableScrollBarTest, PositionStaysInTheRange) {
    // Returns the previous position, 3, while 15 is clamped to the maximum, 10.
    EXPECT_EQ(bar.SetScrollPos(15), 3);
    EXPECT_EQ(bar.GetScrollPos(), 10);
    // A maximum below the minimum is raised to it: 2..1 becomes 2..2, which pulls the position
    // from 10 to 2.
    bar.SetScrollRange(2, 1);
    int minimum = -1, maximum = -1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(bar.GetScrollPos(), 2);
}
}  // namespace
