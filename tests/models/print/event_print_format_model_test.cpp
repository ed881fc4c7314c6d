// The event calendar's print format without its window: the paper table, the margin rule, the
// limits of lines, columns, months and days, the arrows, typed numbers held to their ranges, and
// 終 了.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/state.h"
#include "models/basic/event_calendar.h"
#include "models/print/event_print_format_model.h"
#include "models/print/printer.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

class EventPrintFormatModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        format_.siz = 0;
        format_.yln = 297;
        format_.xln = 210;
        format_.uma = format_.dma = format_.lma = format_.rma = 20;
        format_.lin = 50;
        format_.col = 100;
        format_.evd = 2;
        format_.lni = 15;
        format_.mtd = 4;
        format_.dyd = 20;
        format_.font.lfHeight = 13;
        format_.headFont.lfHeight = 16;
    }
    void TearDown() override { ResetAllState(); }
    EventPrintFormatRec format_;
};

TEST_F(EventPrintFormatModelTest, PaperMarginsAndLimits) {
    print_test::RecordingPrinter printer;
    CEventPrintFormatModel model;
    ASSERT_TRUE(model.Open(format_, CEventPrintFormatModel::kYearly));
    // 257 mm of printable length are 10 whole inches.
    const int lineHeight = g_printer.g_printerLineHeight;
    EXPECT_EQ(model.Limits().linMax, 10 * 300 / (lineHeight + 1));
    EXPECT_EQ(model.Limits().linMin, model.Limits().linMax / 2);
    EXPECT_LE(model.Limits().colMax, 250);
    // 100 columns (on A4 landscape) and events of 15 characters: five months across.
    EventPrintFormatRec wide = format_;
    wide.ang = 1;
    wide.yln = 210;
    wide.xln = 297;
    CEventPrintFormatModel across;
    ASSERT_TRUE(across.Open(wide, CEventPrintFormatModel::kYearly));
    ASSERT_EQ(across.Format().col, 100);
    EXPECT_EQ(across.Limits().monthMax, 5);
    EXPECT_EQ(across.RangeLabel(EVF_MTD), "(  1～  5)");
    model.SetOrientation(1);
    model.SetPaper(2);
    EXPECT_EQ(model.Format().yln, 257);
    EXPECT_EQ(model.Format().xln, 364);
    model.SetPaper(4);
    EXPECT_EQ(model.Format().yln, 257) << "a free paper keeps the last dimensions";
    model.Step(EVF_YLN, true);
    EXPECT_EQ(model.Format().yln, 258);
    model.SetPaper(0);
    model.SetOrientation(0);
    // Raising the top margin with 20 mm at the bottom stops at 267.
    ASSERT_FALSE(model.Enter(EVF_UMA, 265).has_value());
    for (int i = 0; i < 5; ++i) model.Step(EVF_UMA, true);
    EXPECT_EQ(model.Format().uma, 267);
}

// The default yearly format (12 months of 31 days) is more than an A4 page holds: the dialog
// opens with months and days within the ranges it shows beside them.
TEST_F(EventPrintFormatModelTest, TheDefaultFormatOpensWithinItsRanges) {
    print_test::RecordingPrinter printer;
    EventPrintFormatRec defaults;
    SetDefaultEventPrintFormat(defaults, true);
    defaults.font.lfHeight = 13;
    defaults.headFont.lfHeight = 16;
    ASSERT_EQ(defaults.mtd, 12);
    CEventPrintFormatModel model;
    ASSERT_TRUE(model.Open(defaults, CEventPrintFormatModel::kYearly));
    EXPECT_EQ(model.Limits().monthMax, 84 / 25);
    EXPECT_EQ(model.Format().mtd, model.Limits().monthMax);
    ASSERT_GT(model.Limits().dayMax, 0);
    EXPECT_EQ(model.Format().dyd, std::min(31, model.Limits().dayMax));
    EXPECT_EQ(model.Value(EVF_MTD), 3);
}

TEST_F(EventPrintFormatModelTest, ArrowsTypedNumbersAndFinish) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    CEventPrintFormatModel model;
    ASSERT_TRUE(model.Open(format_, CEventPrintFormatModel::kYearly));
    std::vector<int> months;
    for (int i = 0; i < 10; ++i) {
        model.Step(EVF_START, true);
        months.push_back(model.StartMonth());
    }
    EXPECT_EQ(months, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    model.Step(EVF_START, false);
    model.Step(EVF_START, false);
    model.Step(EVF_START, false);
    EXPECT_EQ(model.StartMonth(), 11);
    model.Step(EVF_LNI, true);
    for (int i = 0; i < 15; ++i) model.Step(EVF_LNI, true);
    EXPECT_EQ(model.Format().lni, 2) << "30 wraps to 2";
    // A typed number outside its cell's range is refused with the field named.
    auto issue = model.Enter(EVF_LNI, 31);
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(issue->label, "行事の長さ");
    EXPECT_EQ(model.Format().lni, 2);
    ASSERT_FALSE(model.Enter(EVF_LNI, 15).has_value());
    // 表示月数 above its maximum is brought down when the dialog ends.
    EventPrintFormatRec many = format_;
    many.ang = 1;
    many.yln = 210;
    many.xln = 297;
    many.mtd = 12;
    CEventPrintFormatModel closing;
    ASSERT_TRUE(closing.Open(many, CEventPrintFormatModel::kYearly));
    closing.Step(EVF_END, true);
    ASSERT_TRUE(closing.Finish());
    EXPECT_TRUE(closing.Changed()) << "another end month";
    EXPECT_EQ(closing.Format().mtd, 5);
    EXPECT_EQ(closing.Format().til, 4);
    EXPECT_EQ(closing.Format().extra[0], 4);
    EXPECT_EQ(g_printer.g_selectedDevMode.dmFields, 0x10F);
    // 終 了 with nothing changed stores what the dialog opened with (months and days already
    // within the page): nothing to write.
    CEventPrintFormatModel unchanged;
    ASSERT_TRUE(unchanged.Open(many, CEventPrintFormatModel::kYearly));
    ASSERT_TRUE(unchanged.Finish());
    EXPECT_FALSE(unchanged.Changed());
    CEventPrintFormatModel monthly;
    ASSERT_TRUE(monthly.Open(format_, CEventPrintFormatModel::kMonthly));
    EXPECT_EQ(monthly.Format().evd, 1);
    EXPECT_FALSE(monthly.Shows(EVF_MTD));
}

TEST_F(EventPrintFormatModelTest, WithoutAPrinterFinishStaysOpen) {
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    CEventPrintFormatModel model;
    EXPECT_FALSE(model.Open(format_, CEventPrintFormatModel::kMonthly));
    EXPECT_EQ(model.Format().lin, 50) << "the values shown as they are";
    EXPECT_FALSE(model.Finish());
    EXPECT_TRUE(boxes.Saw("プリンタドライバが見つかりませんでした。"));
}

}  // namespace
