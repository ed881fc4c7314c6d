// The period split of a new standard data set as the user works it: a period added through its
// cell and 期間入力, units entered on the keypad, the grade tabs. After every change the grid's
// picture is the picture of what it now holds (the new period's number, weeks and dates, the 計
// of the units, the reference units of the grade shown), not the picture it had before.
#include <gtest/gtest.h>

#include <QImage>
#include <QTabBar>
#include <QTest>

#include "data/state.h"
#include "models/periods/new_data_set.h"
#include "platform/dialog_items.h"
#include "screens/periods/period_split_dialog.h"
#include "shell/standard_data.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/cell_grid.h"
#include "ui/numeric_keypad.h"

namespace {

class PeriodSplitDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings.g_edition = 3;
        g_settings.g_schoolYear = 2027;
        std::string failure;
        ASSERT_TRUE(WriteStandardData(StandardDataFolder(), dir_.path(), {4, 4, 4}, kNamingDigits, failure)) << failure;
    }

    // The grid's picture is what drawing it afresh gives.
    static void ExpectPictureCurrent(CSelectCellGrid& grid, const char* after) {
        const QImage shown = grid.BackingImage();
        grid.Redraw();
        EXPECT_TRUE(shown == grid.BackingImage()) << "the grid shows an old picture after " << after;
    }

    TempDir dir_;
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
};

TEST_F(PeriodSplitDialogTest, TheGridIsDrawnAgainAfterEveryChange) {
    CPeriodSplitDlg dialog(nullptr, dir_.path());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CSelectCellGrid& grid = dialog.Grid();
    ExpectPictureCurrent(grid, "opening");

    // A period added through the first empty period column.
    messages_.Answer(IDYES);  // 期間を追加しますか？
    dialogs_.Answer<CPeriodEntryDlg>(CPeriodEntryDlg::kDialogId, [](CPeriodEntryDlg& entry) {
        entry.TakePickedDate(false, {2027, 4, 1});
        entry.TakePickedDate(true, {2027, 7, 31});
        ClickDlgButton(&entry, CPeriodEntryDlg::kDecideId);
    });
    dialog.EditCell(3, 1);
    ASSERT_EQ(dialog.Model().rows.size(), 2u);
    EXPECT_EQ(dialog.CellText(3, 0), "No.1");
    EXPECT_NE(dialog.CellText(3, 14), "");
    ExpectPictureCurrent(grid, "adding a period");

    // Units of the first subject in the new period: its 計 follows.
    dialogs_.Answer<CNumberInputDlg>(CNumberInputDlg::kDialogId, [](CNumberInputDlg& keypad) {
        keypad.EnterKey(3);
        keypad.accept();
    });
    dialog.EditCell(3, 1);
    EXPECT_EQ(dialog.CellText(3, 1), "3 ");
    EXPECT_EQ(dialog.CellText(6, 1), "3 ");
    ExpectPictureCurrent(grid, "entering units");

    // The 3年 tab clicked: the grade's own subjects and reference units.
    QTabBar* tabs = dialog.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_EQ(tabs->currentIndex(), 2);
    const SplitSubject& third = dialog.Model().subjects[std::size_t(dialog.Model().groups[2][0])];
    EXPECT_EQ(third.record.code[9], '3');
    EXPECT_EQ(dialog.CellText(6, 1), "0 ") << "no units of grade 3 were entered";
    ExpectPictureCurrent(grid, "changing the tab");
}

}  // namespace
