// Dialog items found by their control ids, and logical fonts given to widgets.
#include "platform/dialog_items.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QWidget>

#include "platform/logical_font.h"
#include "tests/support/test_support.h"

namespace {
TEST(DialogItems, FoundByIdAtAnyDepth) {
    QWidget dialog;
    auto* group = new QWidget(&dialog);
    auto* label = new QLabel(group);
    SetDlgCtrlID(label, 1004);
    SetDlgCtrlID(group, 1100);
    EXPECT_EQ(GetDlgItem(&dialog, 1004), label);
    EXPECT_EQ(GetDlgItem(&dialog, 1100), group);
    EXPECT_EQ(GetDlgItem(&dialog, 1005), nullptr);
    EXPECT_EQ(GetDlgItem(&dialog, 0), nullptr);
    EXPECT_EQ(GetDlgCtrlID(label), 1004);
    EXPECT_EQ(GetDlgCtrlID(&dialog), 0);
    EXPECT_EQ(GetDlgCtrlID(nullptr), 0);
}

TEST(LogicalFont, CellHeightsGiveTheSameFontAsTheDrawingContext) {
    LOGFONTA font = MakeLogFont(Sjis("ＭＳ ゴシック"), 16);
    const QFont at96 = QFontOfLogFont(font, 96);
    const QFont at192 = QFontOfLogFont(font, 192);
    EXPECT_TRUE(QFontInfo(at96).family().contains(QStringLiteral("Gothic")) ||
                QFontInfo(at96).family().contains(QStringLiteral("ゴシック")));
    // A cell height is in pixels: the resolution does not change it.
    EXPECT_EQ(at96.pixelSize(), at192.pixelSize());
    // A character height (negative) is the pixel size itself.
    font.lfHeight = -20;
    EXPECT_EQ(QFontOfLogFont(font, 96).pixelSize(), 20);
}
}  // namespace
