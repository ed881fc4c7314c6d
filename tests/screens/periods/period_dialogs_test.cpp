// The period list of 期間 and the period bar's double-click in the started program on the demo:
// adding, refusing, changing and deleting periods through the dialogs reaches the folders, and the
// list file is written as the dialog closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "data/files/file_util.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/periods/period_dialog_texts.h"
#include "platform/dialog_items.h"
#include "screens/periods/period_dialogs.h"
#include "shell/command_ids.h"
#include "shell/screen_views.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/month_calendar.h"

namespace {

class PeriodDialogs : public PieceScreenFixture {
protected:
    // The period list opened by 期間, with what happens in it.
    void InList(const std::function<void(CPeriodListDlg&)>& action) {
        dialogs_.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [action](CPeriodListDlg& list) {
            action(list);
            ClickDlgButton(&list, CPeriodListDlg::kCancelId);
        });
        frame().DispatchCommand(CMD_PERIODS);
    }
    // The next dates dialog takes start-end (month and day each) and the week shape radio.
    void Dates(int sm, int sd, int em, int ed, int choice = kChoiceWeekly) {
        dialogs_.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [=](CPeriodDatesDlg& d) {
            d.TakePickedDate(false, sm, sd);
            d.TakePickedDate(true, em, ed);
            CheckDlgButton(&d, CWeekShapeBox::kRadioIds[choice], true);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
        });
    }
    std::string ListFile() { return ReadBytes(started_.folder() / "klmkik00.dat"); }

    ScriptedDialogs dialogs_;
};

TEST_F(PeriodDialogs, AddingNestedAndOverlappingPeriodsAndTheListFileOnCancel) {
    InList([&](CPeriodListDlg& list) {
        Dates(4, 1, 7, 31);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        Dates(5, 1, 5, 31);  // nested: accepted
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        Dates(6, 1, 8, 31);  // partly overlapping: refused
        messages_.Answer(IDOK);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        Dates(4, 1, 7, 31);  // identical: refused
        messages_.Answer(IDOK);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        ASSERT_EQ(list.RowCount(), 3);
        EXPECT_EQ(list.RowText(0), "01  通 年");
        EXPECT_EQ(list.RowText(1), "02  4月 1日～ 7月31日");
        EXPECT_EQ(list.RowText(2), "03  5月 1日～ 5月31日");
        EXPECT_EQ(list.Selected(), 0);
    });
    EXPECT_EQ(messages_.boxes().size(), 2u);
    EXPECT_TRUE(messages_.Saw("この期間は他の期間と重複しています。"));
    EXPECT_EQ(ListFile(), "01,0401,0331,\r\n02,0401,0731,\r\n03,0501,0531,\r\n");
    for (const char* name : {"04010731", "05010531"})
        EXPECT_TRUE(FileExists(ResolveExistingPath(started_.folder() / name, "klmbas00.dat"))) << name;
    EXPECT_EQ(g_periods.g_curPeriod, 0);
}

// 期間 driven by the keyboard: Tab from the list reaches 新規 and Enter presses 新規 (its dates
// dialog opens; the new period is listed and the list stays open), not 実行; Enter on ｷｬﾝｾﾙ closes
// the list without switching the period. Enter ran 実行 from whatever button had the focus.
TEST_F(PeriodDialogs, EnterOnAFocusedButtonPressesThatButtonNotExecute) {
    frame().show();
    bool listed = false;
    dialogs_.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&](CPeriodListDlg& list) {
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        auto* tree = list.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        tree->setFocus();
        QWidget* add = GetDlgItem(&list, CPeriodListDlg::kAddId);
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != add; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), add) << "Tab reaches 新規";
        Dates(4, 1, 7, 31);
        QTest::keyClick(add, Qt::Key_Return);
        ASSERT_TRUE(list.isVisible()) << "Enter on 新規 ran 実行";
        EXPECT_EQ(list.RowCount(), 2);
        listed = list.RowCount() == 2;
        QWidget* cancel = GetDlgItem(&list, CPeriodListDlg::kCancelId);
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != cancel; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_FALSE(list.isVisible()) << "Enter on ｷｬﾝｾﾙ closes the list";
    });
    frame().DispatchCommand(CMD_PERIODS);
    EXPECT_TRUE(listed);
    EXPECT_EQ(g_periods.g_curPeriod, 0) << "the period was not switched";
    EXPECT_EQ(ListFile(), "01,0401,0331,\r\n02,0401,0731,\r\n");
}

// The calendar of 新規's dates dialog, opened by its button and closed by Escape after a day was
// clicked in another month, leaves the date as it was: the start given, and the end not yet given
// (blank); nothing is written once the list is cancelled.
TEST_F(PeriodDialogs, EscapeClosesTheCalendarWithoutAChange) {
    const auto before = FolderEntries(started_.folder());
    const auto chooseADayThenEscape = [](CCalendarPopupDlg& popup) {
        const int frame = CCalendarPopupDlg::FrameWidth();
        QTest::mouseClick(&popup, Qt::LeftButton, {},
                          QPoint(popup.nextButton.left + frame + 3, popup.nextButton.top + frame + 3));
        const DrawRect cell = popup.CellRect(2, 3);
        QTest::mouseClick(&popup, Qt::LeftButton, {},
                          QPoint((cell.left + cell.right) / 2 + frame, (cell.top + cell.bottom) / 2 + frame));
        ASSERT_EQ(popup.chosen, 1);
        QTest::keyClick(&popup, Qt::Key_Escape);
        EXPECT_FALSE(popup.isVisible()) << "Escape closes the calendar";
    };
    InList([&](CPeriodListDlg& list) {
        dialogs_.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [&](CPeriodDatesDlg& d) {
            d.TakePickedDate(false, 9, 1);
            const std::string blankEnd = d.End();
            const QString blankEndText = GetDlgItemText(&d, CPeriodDatesDlg::kEndEdit);
            for (const int button : {CPeriodDatesDlg::kStartPick, CPeriodDatesDlg::kEndPick}) {
                dialogs_.Answer<CCalendarPopupDlg>(CCalendarPopupDlg::kDialogId, chooseADayThenEscape);
                QTest::mouseClick(GetDlgItem(&d, button), Qt::LeftButton);
            }
            EXPECT_EQ(d.Start(), "0901");
            EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kStartEdit), " 9月 1日");
            EXPECT_EQ(d.End(), blankEnd);
            EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kEndEdit), blankEndText);
            ClickDlgButton(&d, CPeriodDatesDlg::kCancelId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        EXPECT_EQ(list.RowCount(), 1);
    });
    EXPECT_TRUE(messages_.boxes().empty());
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started_.folder())), "");
}

// The dialogs that 新規 and 変更 open stand over the list and cover it: no strip of the list, with
// its own buttons, shows below them (nor beside them) as if it were part of them.
TEST_F(PeriodDialogs, TheDatesAndModeDialogsCoverTheListLeavingNoStripBelow) {
    InList([&](CPeriodListDlg& list) {
        const auto covers = [&list](QDialog& d) {
            EXPECT_TRUE(d.frameGeometry().contains(list.frameGeometry()))
                << "list " << list.frameGeometry().y() << "+" << list.frameGeometry().height() << ", dialog "
                << d.frameGeometry().y() << "+" << d.frameGeometry().height();
        };
        dialogs_.Answer(CPeriodDatesDlg::kDialogId, [&](QDialog& d) {
            covers(d);
            ClickDlgButton(&d, CPeriodDatesDlg::kCancelId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        list.Select(0);
        dialogs_.Answer(CPeriodModeDlg::kDialogId, [&](QDialog& d) {
            covers(d);
            ClickDlgButton(&d, CPeriodModeDlg::kCancelId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
    });
}

TEST_F(PeriodDialogs, TheDatesDialogRefusesMissingAndReversedDatesAndCancelAddsNothing) {
    InList([&](CPeriodListDlg& list) {
        dialogs_.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [&](CPeriodDatesDlg& d) {
            EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kStartEdit).toStdString(), "  月  日");
            EXPECT_TRUE(IsDlgButtonChecked(&d, CWeekShapeBox::kRadioIds[kChoiceWeekly]));
            EXPECT_EQ(GetDlgItemText(&d, CWeekShapeBox::kDaysEdit).toStdString(), "5");
            messages_.Answer(IDOK);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
            d.TakePickedDate(false, 3, 31);
            messages_.Answer(IDOK);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
            d.TakePickedDate(true, 4, 1);
            messages_.Answer(IDOK);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
            EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kStartEdit).toStdString(), " 3月31日");
            // The spin takes the weekly choice and stops at 7.
            CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceCycle11], true);
            for (int i = 0; i < 4; ++i) d.WeekShape().StepDays(-1);
            EXPECT_TRUE(IsDlgButtonChecked(&d, CWeekShapeBox::kRadioIds[kChoiceWeekly]));
            EXPECT_EQ(GetDlgItemText(&d, CWeekShapeBox::kDaysEdit).toStdString(), "7");
            ClickDlgButton(&d, CPeriodDatesDlg::kCancelId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        EXPECT_EQ(list.RowCount(), 1);
    });
    ASSERT_EQ(messages_.boxes().size(), 3u);
    EXPECT_EQ(messages_.boxes()[0].text, "開始日付がありません。");
    EXPECT_EQ(messages_.boxes()[1].text, "終了日付がありません。");
    EXPECT_EQ(messages_.boxes()[2].text, "実施期間が正しくありません。");
    EXPECT_EQ(ListFile(), "01,0401,0331,\r\n");
}

TEST_F(PeriodDialogs, DeletingRefusesTheWholeYearAndTheCurrentPeriodAndRemovesAnother) {
    InList([&](CPeriodListDlg& list) {
        Dates(4, 1, 7, 31);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        Dates(9, 1, 12, 31);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        messages_.Answer(IDOK);
        ClickDlgButton(&list, CPeriodListDlg::kDeleteId);  // the whole year is selected
        list.Select(1);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);  // 04010731 becomes current and the list closes
    });
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    InList([&](CPeriodListDlg& list) {
        list.Select(1);
        messages_.Answer(IDOK);
        ClickDlgButton(&list, CPeriodListDlg::kDeleteId);
        list.Select(2);
        messages_.Answer(IDNO);
        ClickDlgButton(&list, CPeriodListDlg::kDeleteId);
        EXPECT_EQ(list.RowCount(), 3);
        list.Select(2);
        messages_.Answer(IDYES);
        ClickDlgButton(&list, CPeriodListDlg::kDeleteId);
        EXPECT_EQ(list.RowCount(), 2);
    });
    EXPECT_TRUE(messages_.Saw("この期間を削除することはできません。"));
    EXPECT_TRUE(messages_.Saw("この期間は現在対象となっているために\n削除することはできません。"));
    EXPECT_FALSE(fs::exists(started_.folder() / "09011231"));
    EXPECT_TRUE(FileExists(ResolveExistingPath(started_.folder() / "04010731", "klmbas00.dat")));
    EXPECT_EQ(ListFile(), "01,0401,0331,\r\n02,0401,0731,\r\n");
    EXPECT_EQ(g_periods.g_curPeriod, 1);
}

TEST_F(PeriodDialogs, TheBarsDoubleClickMovesAPeriodAndTheWholeYearsCancelWritesNothing) {
    InList([&](CPeriodListDlg& list) {
        Dates(9, 1, 12, 31);
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
    });
    const std::string settings = ReadBytes(started_.folder() / "klmbas00.dat");
    dialogs_.Press(CPeriodModeDlg::kDialogId, CPeriodModeDlg::kCancelId);
    EXPECT_FALSE(RegisteredPeriodEditor()(&frame(), 0));
    EXPECT_EQ(ReadBytes(started_.folder() / "klmbas00.dat"), settings);

    dialogs_.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
        EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kStartEdit).toStdString(), " 9月 1日");
        EXPECT_EQ(GetDlgItemText(&d, CPeriodDatesDlg::kEndEdit).toStdString(), "12月31日");
        d.TakePickedDate(false, 4, 1);
        d.TakePickedDate(true, 8, 31);
        CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceCycle10], true);
        ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
    });
    EXPECT_TRUE(RegisteredPeriodEditor()(&frame(), 1));
    EXPECT_FALSE(fs::exists(started_.folder() / "09011231"));
    ASSERT_TRUE(FileExists(ResolveExistingPath(started_.folder() / "04010831", "klmbas00.dat")));
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    EXPECT_EQ(g_periods.g_periodList[1].timetableMode, 1);
    EXPECT_EQ(g_periods.g_periodList[1].alternateSaturday, 0);
    // The current period (the whole year) keeps its own week shape.
    EXPECT_EQ(g_settings.g_timetableMode, g_periods.g_periodList[0].timetableMode);
}

}  // namespace
