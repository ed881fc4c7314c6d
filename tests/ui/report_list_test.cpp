// The report list: columns and rows, odd rows in light green, the cell under a point, and the
// editors' keys and losses of focus, each reported once as a key of the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "tests/support/test_support.h"
#include "ui/report_list.h"

namespace {

// Every test starts from a shown list of two columns and three rows. Both signals are recorded in
// the order they arrive, so a report sent twice appears as a second entry and fails the
// comparison.
class ReportList : public ::testing::Test {
protected:
    void SetUp() override {
        // The first width is wide enough for its heading and the second is not, which lets one
        // test see both outcomes.
        list.SetColumns({{QString::fromUtf8("先生名"), 80}, {QString::fromUtf8("ユーザ設定表示順"), 30}});
        for (const char* name : {"山田", "鈴木", "佐藤"}) list.AppendItem({Sjis(name), "1"});
        list.resize(400, 300);
        list.show();
        // Lets the events raised by show() run first, so that the tests read cell positions from a
        // list that is already laid out.
        QApplication::processEvents();
        QObject::connect(&list, &CReportListCtrl::listKey, [this](int key) {
            keys.push_back(key);
            // The host ends the edit as it commits.
            list.CloseEditors();
        });
        QObject::connect(&list, &CReportListCtrl::cellClick, [this](int row, int column) { clicks.push_back({row, column}); });
    }
    // sendEvent delivers at once and straight to the widget, whichever widget has the focus, so
    // any report is already in keys when this returns.
    static void Press(QWidget* w, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Only the event is sent; the real focus does not move. The reason is what the cases below
    // vary.
    static void FocusOut(QWidget* w, Qt::FocusReason reason) {
        QFocusEvent e(QEvent::FocusOut, reason);
        QApplication::sendEvent(w, &e);
    }

    CReportListCtrl list;
    std::vector<int> keys;
    std::vector<std::pair<int, int>> clicks;
};

TEST_F(ReportList, ColumnsGrowToTheirHeadingsAndRowsKeepShiftJisText) {
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.columnWidth(0), 80);
    // The exact width depends on the font in use, so only the growth beyond 30 is checked.
    EXPECT_GT(list.columnWidth(1), 30) << "the heading does not fit 30 pixels";
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), Sjis("鈴木"));
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    list.SetAlternateRowColors(true);
    EXPECT_TRUE(list.alternatingRowColors());
    EXPECT_EQ(list.palette().color(QPalette::AlternateBase), QColor(204, 255, 204));
}

TEST_F(ReportList, ClicksReportTheCellAndBelowTheRowsNoRow) {
    // The last row, so that the second click can go below it. visualRect gives viewport
    // coordinates, hence the events go to the viewport.
    const QRect cell = list.visualRect(list.model()->index(2, 1));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell.center()), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &press);
    // 40 pixels under the last row but at the same x: the row is reported as -1 while the column
    // is still 1. The selection stays on row 2.
    QMouseEvent below(QEvent::MouseButtonPress, QPointF(cell.center().x(), cell.bottom() + 40), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &below);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 1}, {-1, 1}}));
    EXPECT_EQ(list.GetSelectedItem(), 2);
    int column = -1;
    QObject::connect(&list, &CReportListCtrl::columnClick, [&](int c) { column = c; });
    emit list.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(column, 1);
}

TEST_F(ReportList, EditorKeysAndLossOfFocusAreReportedOnce) {
    // Rows and columns count from 0, so this is the second name. Without the second value in the
    // braces the editor takes text; with true, as further down, it takes numbers.
    list.OpenEditor(1, 0, {Sjis("鈴木")});
    ASSERT_TRUE(list.IsEditing());
    EXPECT_EQ(list.EditorText(), Sjis("鈴木"));
    EXPECT_EQ(list.Editor()->InputKind(), EditInputKind::Text);
    // The whole text is selected on opening, so typing replaces it.
    EXPECT_EQ(list.Editor()->selectedText().toStdString(), "鈴木");
    // Tab stays in the editor.
    Press(list.Editor(), Qt::Key_Tab);
    EXPECT_TRUE(list.IsEditing());
    EXPECT_TRUE(keys.empty());
    Press(list.Editor(), Qt::Key_Return);
    // The edit was already ended by Return. A second entry here would make the host commit twice.
    FocusOut(list.Editor(), Qt::MouseFocusReason);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Return});

    keys.clear();
    list.OpenEditor(0, 1, {"1", true});
    EXPECT_EQ(list.Editor()->InputKind(), EditInputKind::Number);
    // Its own context menu takes the focus without ending the edit.
    FocusOut(list.Editor(), Qt::PopupFocusReason);
    EXPECT_TRUE(keys.empty());
    FocusOut(list.Editor(), Qt::ActiveWindowFocusReason);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Return}) << "leaving the cell commits it";

    keys.clear();
    list.OpenEditor(0, 0, {Sjis("山田")});
    Press(list.Editor(), Qt::Key_Escape);
    // Were this loss of focus reported too, a Return would follow the Escape and commit what the
    // user had just dropped.
    FocusOut(list.Editor(), Qt::MouseFocusReason);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Escape});
}

TEST_F(ReportList, ChoiceReportsEnterEscapeAndItsLossOfFocus) {
    list.OpenChoice(2, 0, {Sjis("国語"), Sjis("数学"), Sjis("　　＊　　")}, 1);
    ASSERT_TRUE(list.IsChoosing());
    EXPECT_EQ(list.ChoiceIndex(), 1);
    EXPECT_EQ(list.ChoiceText(), Sjis("数学"));
    // The drop-down list opening is not a loss of focus.
    FocusOut(list.Choice(), Qt::PopupFocusReason);
    EXPECT_TRUE(keys.empty());
    QComboBox* choice = list.Choice();
    Press(choice, Qt::Key_Return);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Return});
    // The fixture's handler called CloseEditors, which closes a choice as well as a text editor.
    EXPECT_FALSE(list.IsChoosing());

    keys.clear();
    list.OpenChoice(2, 0, {Sjis("国語")}, 0);
    // As with the text editor, leaving the choice counts as Return; only Escape is reported as
    // itself.
    FocusOut(list.Choice(), Qt::MouseFocusReason);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Return});
    keys.clear();
    list.OpenChoice(2, 0, {Sjis("国語")}, 0);
    Press(list.Choice(), Qt::Key_Escape);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Escape});
}

TEST_F(ReportList, ListKeysAndTheTopRow) {
    list.SelectItem(1);
    Press(&list, Qt::Key_Delete);
    // The keypad's Enter arrives as Key_Return, so the host has one key to handle.
    Press(&list, Qt::Key_Enter);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Delete, Qt::Key_Return}));
    list.DeleteAllItems();
    // Sixty rows are more than the 300-pixel window holds, and enough follow row 30 for it to
    // reach the top.
    for (int i = 0; i < 60; ++i) list.AppendItem({std::to_string(i), ""});
    list.ScrollToTopIndex(30);
    EXPECT_EQ(list.GetTopIndex(), 30);
    // A point just inside the top must give the scrolled row, 30, and not row 0.
    EXPECT_EQ(list.SubItemHitTest(QPoint(5, 2)).row, 30);
}

}  // namespace
