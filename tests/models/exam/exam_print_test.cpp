// The pages of the printed exam timetable: column pages times row pages, column pages outside, and
// a page too small for one slot or one row refused.
#include <gtest/gtest.h>

#include "models/exam/exam_print.h"
#include "tests/support/test_support.h"

namespace {

// 10 x 20 units per character, 8-character cells: columns 83 wide, rows 44 high.
ExamPrintInput Page(int width, int height, int slots, int rows) {
    ExamPrintInput in;
    in.charWidth = 10;
    in.lineHeight = 20;
    in.cellChars = 8;
    in.pageWidth = width;
    in.pageHeight = height;
    in.printerDpiX = in.printerDpiY = in.screenDpiX = in.screenDpiY = 96;
    in.slotCount = slots;
    in.rowCount = rows;
    return in;
}

TEST(ExamPrintTest, PagesAreColumnPagesTimesRowPages) {
    // Width 10 + 100 + 6 + 5 x 83 fits 5 slots (3 per page); height 60 + 23 + 8 x 44 fits 8 rows (4).
    ExamPageLayout layout;
    ASSERT_EQ(ComputeExamPageLayout(Page(10 + 100 + 6 + 5 * 83, 60 + 23 + 8 * 44, 9, 7), layout), 0);
    EXPECT_EQ(layout.slotsPerPage, 3);
    EXPECT_EQ(layout.rowsPerPage, 4);
    EXPECT_EQ(layout.columnPages, 3);
    EXPECT_EQ(layout.rowPages, 2);
    EXPECT_EQ(layout.pages, 6);
    int slot = -1, row = -1;
    ASSERT_TRUE(ExamPageOrigin(layout, 3, slot, row));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(row, 0);
    ASSERT_TRUE(ExamPageOrigin(layout, 6, slot, row));
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(ExamPageOrigin(layout, 7, slot, row));
    // No slot: no page.
    ASSERT_EQ(ComputeExamPageLayout(Page(10 + 100 + 6 + 5 * 83, 60 + 23 + 8 * 44, 0, 7), layout), 0);
    EXPECT_EQ(layout.pages, 0);
}

TEST(ExamPrintTest, APageWithoutRoomOrWithoutResolutionIsRefused) {
    ExamPageLayout layout;
    EXPECT_EQ(ComputeExamPageLayout(Page(10 + 100 + 6 + 2 * 83, 2000, 9, 7), layout), -1);  // 0 slots per page
    EXPECT_EQ(ComputeExamPageLayout(Page(2000, 60 + 23 + 4 * 44, 9, 7), layout), -1);      // 0 rows per page
    ExamPrintInput in = Page(2000, 2000, 9, 7);
    in.screenDpiY = 0;
    EXPECT_EQ(ComputeExamPageLayout(in, layout), -1);
    EXPECT_EQ(layout.pages, 0);
    // A printer of 600 dpi over a screen of 96 scales by 6.25, not by 6.
    in = Page(10 + 100 + 6 + 100 * 83, 60 + 23 + 100 * 44, 9, 7);
    in.printerDpiX = in.printerDpiY = 600;
    ASSERT_EQ(ComputeExamPageLayout(in, layout), 0);
    EXPECT_EQ(layout.slotsPerPage, 16 - 2);
}

TEST(ExamPrintTest, ThePageHeaderCarriesDateTimeAndPage) {
    const std::string header = ExamPageHeader("2026/12/13", "04:05", 12);
    EXPECT_EQ(Utf8(header), "☆　  翠環　                       日付 26/12/13   時刻 04:05       　　頁   12");
    EXPECT_EQ(header.size(), 79u);
}

}  // namespace
