// The period bar: the boxes laid out from the period list, their colours, tips and hit test, and
// what a click and a double click on a box do.
#include "app/period_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "data/periods/periods.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

// Checks the period bar first through its free functions for layout, colour, tip text and hit
// test, then through a shown widget that is clicked, hovered and read back pixel by pixel. The
// layout takes its input from the global period list, school year and current period, which
// SetPeriods and the tests fill beforehand. In that list entry 0 is the whole year and the partial
// periods follow from 1, and box indexes match these numbers. The host says whether screens are
// open and stands in for the period edit, whose result decides whether the list is written.
class RecordingBarHost : public IPeriodBarHost {
public:
    bool AnyScreenOpen() override { return screensOpen; }
    // The edit is made unless `refuse` is set (a cancelled or refused edit).
    bool EditPeriod(int index) override {
        // Recorded before the result is decided, so a refused edit still shows up as a request.
        edited.push_back(index);
        return !refuse;
    }
    bool screensOpen = false;
    bool refuse = false;
    std::vector<int> edited;
};

// The whole year and the periods given as MMDD pairs.
void SetPeriods(const std::vector<std::pair<const char*, const char*>>& periods) {
    auto& list = g_periods.g_periodList;
    list.clear();
    list.push_back(MakePeriodNode(0, "0401", "0331", 0, 0, 5));
    // The size is read before the push, so the first pair given becomes period 1, the second
    // period 2.
    for (const auto& [start, end] : periods) list.push_back(MakePeriodNode(int(list.size()), start, end, 0, 0, 5));
}

TEST(PeriodBarLayout, SharesTheUnitsByDays) {
    g_settings.g_schoolYear = 2023;
    EXPECT_TRUE(LayoutPeriodBar(380).empty()) << "no period list, no boxes";

    SetPeriods({});
    std::vector<PeriodBarItem> items = LayoutPeriodBar(380);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].left, 5);
    EXPECT_EQ(items[0].right, 35);
    EXPECT_EQ(items[0].current, 1);

    // 30 and 60 days at W = 380: unit 10, 330 / 90 pixels a day.
    SetPeriods({{"0401", "0430"}, {"0501", "0629"}});
    g_periods.g_curPeriod = 2;
    items = LayoutPeriodBar(380);
    ASSERT_EQ(items.size(), 3u);
    // The whole-year box takes 30 of the 380 pixels, leaving 350. Each period gets one unit of 10
    // first, and the remaining 330 are shared over 90 days. Thirty days give 10 + 110 = 120 (35 to
    // 155), sixty give 10 + 220 = 230 (155 to 385).
    EXPECT_EQ(items[1].left, 35);
    EXPECT_EQ(items[1].right, 155);
    EXPECT_EQ(items[2].left, 155);
    EXPECT_EQ(items[2].right, 385);
    EXPECT_EQ(items[0].current, 0);
    EXPECT_EQ(items[2].current, 1);
    EXPECT_EQ(items[1].startMonth, 4);
    EXPECT_EQ(items[1].endDay, 30);
    EXPECT_EQ(items[2].endMonth, 6);
}

TEST(PeriodBarLayout, ThirtyFivePeriodsGetOneUnitEach) {
    g_settings.g_schoolYear = 2023;
    std::vector<std::pair<const char*, const char*>> periods;
    // The list of pairs holds pointers, not copies, so every date needs its own buffer that lives
    // until SetPeriods has run. Five bytes hold four digits and the terminator.
    static char dates[35][2][5];
    for (int i = 0; i < 35; ++i) {
        std::snprintf(dates[i][0], 5, "%02d%02d", 4 + i / 4, 1 + (i % 4) * 7);
        // Lengths alternate between 2 and 7 days: i = 0 gives 0401 to 0402, i = 1 gives 0408 to
        // 0414. The last, i = 34, gives 1215 to 1216, so the months stay within the year.
        std::snprintf(dates[i][1], 5, "%02d%02d", 4 + i / 4, 1 + (i % 4) * 7 + (i % 2 ? 6 : 1));
        periods.push_back({dates[i][0], dates[i][1]});
    }
    SetPeriods(periods);
    const std::vector<PeriodBarItem> items = LayoutPeriodBar(380);
    ASSERT_EQ(items.size(), 36u);
    // 35 units of 10 use up the 350 pixels beside the whole-year box. Nothing is left to share by
    // days, so short and long periods come out equally wide.
    for (int i = 1; i <= 35; ++i) EXPECT_EQ(items[std::size_t(i)].right - items[std::size_t(i)].left, 10) << i;
}

TEST(PeriodBarLayout, ColoursTipsAndHits) {
    // Index 0 has a colour of its own outside the cycle of five: 6 matches 1, not 0.
    EXPECT_EQ(PeriodBarColor(0), RGB(0, 0, 255));
    EXPECT_EQ(PeriodBarColor(1), RGB(0, 255, 0));
    EXPECT_EQ(PeriodBarColor(5), RGB(255, 255, 0));
    EXPECT_EQ(PeriodBarColor(6), RGB(0, 255, 0)) << "the colours start again after the fifth period";
    EXPECT_EQ(PeriodBarColor(7), RGB(255, 0, 0));

    PeriodBarItem item;
    item.startMonth = 9, item.startDay = 1, item.endMonth = 12, item.endDay = 31;
    EXPECT_EQ(PeriodTipText(item, 1), "9/1～12/31");
    // The same dates are passed again, so the index alone selects the whole-year text.
    EXPECT_EQ(PeriodTipText(item, 0), "通年");

    std::vector<PeriodBarItem> items(3);
    items[0].left = 5, items[0].right = 35;
    items[1].left = 35, items[1].right = 155;
    items[2].left = 160, items[2].right = 200;
    // x = 35 is both the right edge of box 0 and the left edge of box 1; the search order settles
    // it. The gap from 155 to 160 belongs to no box.
    EXPECT_EQ(PeriodBarHitTest(items, 30, 35, 10), 0) << "edges included, the first box wins";
    EXPECT_EQ(PeriodBarHitTest(items, 30, 36, 10), 1);
    EXPECT_EQ(PeriodBarHitTest(items, 30, 157, 10), -1) << "between boxes";
    EXPECT_EQ(PeriodBarHitTest(items, 30, 20, 4), -1) << "above the boxes";
    EXPECT_EQ(PeriodBarHitTest(items, 30, 20, 26), -1) << "below the boxes";
}

class PeriodBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_schoolYear = 2023;
        g_settings.g_dataFolder = dir.path();
        // The list has to be filled before the bar is created and drawn, since its boxes come from
        // it.
        SetPeriods({{"0401", "0731"}});
        // The folder name joins the period's start and end dates. It exists before a test switches
        // to period 1.
        fs::create_directories(dir / "04010731");
        bar = std::make_unique<CPeriodBarDlg>(nullptr, host);
        bar->resize(400, 30);
        bar->show();
        QApplication::processEvents();
        // Redrawn after the events have run, so the boxes and the backing image match the final
        // size of 400 by 30.
        bar->RedrawBar();
    }
    TempDir dir;
    RecordingBarHost host;
    std::unique_ptr<CPeriodBarDlg> bar;
};

TEST_F(PeriodBarTest, PaintsTheCurrentBoxWhiteAroundItsColour) {
    ASSERT_EQ(bar->Items().size(), 2u);
    const QImage& image = bar->BackingImage();
    const PeriodBarItem whole = bar->Items()[0];
    // Row 15 is the middle of the 30-pixel bar. The mask removes the alpha byte and leaves red,
    // green and blue.
    EXPECT_EQ(image.pixel(whole.left + 1, 15) & 0xFFFFFF, 0xFFFFFFu) << "the current box's white rim";
    EXPECT_EQ(image.pixel((whole.left + whole.right) / 2, 15) & 0xFFFFFF, 0x0000FFu) << "its colour inside";
    const PeriodBarItem first = bar->Items()[1];
    // Two pixels in, the fill has already begun, as a box that is not current has no white rim.
    EXPECT_EQ(image.pixel(first.left + 2, 15) & 0xFFFFFF, 0x00FF00u) << "another box filled with its colour";
    EXPECT_EQ(image.pixel(first.left, 15) & 0xFFFFFF, 0x000000u) << "the black outline";
}

TEST_F(PeriodBarTest, AClickSwitchesAfterAskingAndOnlyWithEveryScreenClosed) {
    ScriptedMessages boxes;
    bar->ClickItem(0);
    EXPECT_TRUE(boxes.boxes().empty()) << "the current box does nothing";

    host.screensOpen = true;
    boxes.Answer(IDOK);
    // Open screens are checked before the question is asked, so the period cannot change here
    // whatever the user would have answered.
    bar->ClickItem(1);
    EXPECT_TRUE(boxes.Saw("期間を変更する場合は、すべての画面を閉じてください。"));
    EXPECT_EQ(g_periods.g_curPeriod, 0);

    host.screensOpen = false;
    boxes.Answer(IDNO);
    bar->ClickItem(1);
    EXPECT_TRUE(boxes.Saw("実施期間を変更しますか"));
    EXPECT_EQ(g_periods.g_curPeriod, 0);

    boxes.Answer(IDYES);
    bar->ClickItem(1);
    EXPECT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(bar->Items()[1].current, 1) << "repainted with the new current box";
}

TEST_F(PeriodBarTest, ADoubleClickEditsThePeriodAndWritesTheListOnlyWhenTheEditWasMade) {
    ScriptedMessages boxes;
    host.screensOpen = true;
    boxes.Answer(IDOK);
    bar->DoubleClickItem(1);
    // The open screen stops the double click before the host is asked to edit.
    EXPECT_TRUE(host.edited.empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].flags & MB_ICONERROR, unsigned(MB_ICONERROR)) << "the hand icon";

    // A cancelled or refused edit writes no list.
    host.screensOpen = false;
    host.refuse = true;
    bar->DoubleClickItem(1);
    // The host was asked, but its false result keeps the list from being written.
    EXPECT_EQ(host.edited, std::vector<int>{1});
    EXPECT_FALSE(fs::exists(dir / "klmkik00.dat"));

    host.refuse = false;
    bar->DoubleClickItem(1);
    EXPECT_EQ(host.edited, (std::vector<int>{1, 1}));
    // File numbers are one higher than box indexes: the whole year at index 0 is written as 01,
    // the edited box 1 as 02. The complete list is written, not just the edited entry.
    EXPECT_EQ(ReadBytes(dir / "klmkik00.dat"), "01,0401,0331,\r\n02,0401,0731,\r\n");
}

TEST_F(PeriodBarTest, TheTipShowsTheDatesOverTheBox) {
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 15), QPointF(bar->mapToGlobal(QPoint(100, 15))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move at once, so the hover state can be read without running the
    // event loop. The point lies to the right of the whole-year box, over period 1.
    QApplication::sendEvent(bar.get(), &move);
    EXPECT_EQ(bar->HoverIndex(), 1);
    ASSERT_NE(bar->Tip(), nullptr);
    EXPECT_TRUE(bar->Tip()->isVisible());
    EXPECT_EQ(bar->Tip()->Text(), QStringLiteral("4/1～7/31"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.get(), &leave);
    EXPECT_EQ(bar->HoverIndex(), -1);
    // Leaving hides the tip but does not delete it, so the pointer can still be used here.
    EXPECT_FALSE(bar->Tip()->isVisible());
}

}  // namespace
