// The special-subject list and detail and the inter-piece attributes in the started program on the
// junior-high demo: the 科目数 cell opens the detail, members are added through the picker and
// removed, the values changed in 特別科目修正, the list comes back when the detail closes; pairs
// are made in the pair dialog, switched by a double click and deleted.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/pieces/piece_links.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "screens/common/list_commands.h"
#include "screens/common/subject_dialogs.h"
#include "screens/pieces/piece_links_view.h"
#include "screens/pieces/special_subject_views.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// Adds nothing to the fixture and gives the tests their suite name. The tests drive screens
// through frame().DispatchCommand and the view pointers from Active, then check the outcome in
// g_store as well as on screen, so a view that shows a change without storing it fails.
class SpecialSubjectScreensTest : public PieceScreenFixture {};

TEST_F(SpecialSubjectScreensTest, DetailAddsAndRemovesMembersChangesValuesAndReturnsToTheList) {
    ASSERT_TRUE(frame().DispatchCommand(CMD_SPECIAL_SUBJECTS));
    auto* list = Active<CScr260v>(SCREEN_SPECIAL_SUBJECTS);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->List().GetItemCount(), 3);
    // The list holds Shift_JIS text: three kanji of two bytes and one digit make 7 bytes, within
    // the 8 passed. It is converted because the literals here are UTF-8.
    EXPECT_EQ(SjisToUtf8(FieldText(list->List().GetItemText(1, 0).c_str(), 8)), "保体2年");
    list->OnCellDoubleClick(1, 2);
    Pump();
    auto* detail = Active<CScr270v>(SCREEN_SPECIAL_SUBJECT_DETAIL);
    ASSERT_NE(detail, nullptr);
    // Head() counts from 1, so the store index is head - 1 throughout; a head of 2 is entry 1.
    const int head = detail->Head();
    EXPECT_EQ(FieldText(g_store.g_specialSubjects[std::size_t(head - 1)].code), "J0002");
    ASSERT_EQ(detail->ShownRows().size(), 2u);

    {
        // The answer is registered before the command is dispatched, because the picker opens and
        // closes inside that call and the rows are checked right after it.
        ScriptedDialogs dialogs;
        dialogs.Answer<CSubjectPickerDlg>(CSubjectPickerDlg::kDialogId, [](CSubjectPickerDlg& picker) {
            picker.Table().SetSelectedRow(0);
            EXPECT_EQ(picker.OnRegister(), 1);
            // Registering leaves the picker open, so it has to be closed separately.
            EXPECT_TRUE(ClickDlgButton(&picker, CSubjectPickerDlg::kCloseId));
        });
        ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    }
    ASSERT_EQ(detail->ShownRows().size(), 3u);
    // The stored count has to follow the rows shown, both after adding and after removing.
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(head - 1)].rowCount, 3);
    detail->SelectRow(0);
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_DELETE_RECORD));
    EXPECT_EQ(detail->ShownRows().size(), 2u);
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(head - 1)].rowCount, 2);

    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CSpecialSubjectDlg>(CSpecialSubjectDlg::kDialogId, [](CSpecialSubjectDlg& d) {
            // The store checks below show that field 4 is the hours and field 3 the block length.
            // 5 hours in blocks of 2 leave a remainder of 1 and are refused; 4 hours make two
            // whole blocks and are accepted.
            SetDlgItemText(&d, CSpecialSubjectDlg::kFieldIds[4], "5");
            SetDlgItemText(&d, CSpecialSubjectDlg::kFieldIds[3], "2");
            EXPECT_EQ(d.OnRegister(), 0);
            SetDlgItemText(&d, CSpecialSubjectDlg::kFieldIds[4], "4");
            EXPECT_TRUE(ClickDlgButton(&d, CSpecialSubjectDlg::kRegisterId));
        });
        // Answers the box raised by the refused 5 hours.
        messages_.Answer(IDOK);
        ASSERT_TRUE(frame().DispatchCommand(CMD_CHANGE_SPECIAL_SUBJECT));
    }
    // The refusal is still the last box, so the accepted change raised none after it.
    EXPECT_EQ(messages_.boxes().back().text, "単位数の入力が不正です。\n連続数の整数倍を入力して下さい。");
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(head - 1)].hours, 4);
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(head - 1)].blockLength, 2);

    CloseActive();
    // The list is fetched again, as the pointer taken before the detail opened need not be the
    // screen active now.
    list = Active<CScr260v>(SCREEN_SPECIAL_SUBJECTS);
    ASSERT_NE(list, nullptr);
    // Numbers are right-aligned to six characters. Two members remain after one was added and one
    // removed.
    EXPECT_EQ(list->List().GetItemText(1, 2), "     2");
    EXPECT_EQ(list->List().GetItemText(1, 5), "     4");
    // The file was written when the detail closed.
    EXPECT_NE(ReadBytes(started_.folder() / "KLMSPEB0.DAT").find("J0002"), std::string::npos);

    // 削除 of a special subject takes its pieces.
    list->List().SelectItem(0);
    messages_.Answer(IDYES);
    // Taken before the deletion: the loop below would also pass if J0001 had never had a piece, so
    // the count has to drop too.
    const int pieces = g_store.g_pieceCount;
    ASSERT_TRUE(frame().DispatchCommand(CMD_DELETE_RECORD));
    EXPECT_LT(g_store.g_pieceCount, pieces);
    // Only the first g_pieceCount entries are in use.
    for (int row = 0; row < g_store.g_pieceCount; ++row)
        EXPECT_NE(FieldText(g_store.g_pieces[std::size_t(row)].lessonCode), "J0001");
}

// Sends real mouse events through the widget, where the test above calls OnCellDoubleClick
// directly.
TEST_F(SpecialSubjectScreensTest, AClickOnlySelectsARowAndADoubleClickOpensTheCell) {
    frame().resize(1280, 800);
    frame().show();
    // Cell positions and mouse events need a window that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    ASSERT_TRUE(frame().DispatchCommand(CMD_SPECIAL_SUBJECTS));
    Pump();
    auto* list = Active<CScr260v>(SCREEN_SPECIAL_SUBJECTS);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the list
    // widget.
    QWidget* cells = list->List().viewport();
    // A click on the 科目数 cell of a row, and one on its name: the row is selected for 削除, the
    // list stays and no cell is edited.
    for (int column : {2, 0}) {
        const QPoint at = list->List().visualRect(list->List().model()->index(1, column)).center();
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        Pump();
        // Comparing with the earlier pointer shows that the same list screen stayed open, and
        // stops the test before a stale one is used.
        ASSERT_EQ(Active<CScr260v>(SCREEN_SPECIAL_SUBJECTS), list) << "column " << column;
        EXPECT_FALSE(IsOpen(SCREEN_SPECIAL_SUBJECT_DETAIL));
        EXPECT_FALSE(list->List().IsEditing()) << "column " << column;
        EXPECT_EQ(list->List().currentRow(), 1);
    }
    // A double click on 科目数 opens the detail of the row.
    const QPoint count = list->List().visualRect(list->List().model()->index(1, 2)).center();
    QTest::mouseDClick(cells, Qt::LeftButton, {}, count);
    Pump();
    auto* detail = Active<CScr270v>(SCREEN_SPECIAL_SUBJECT_DETAIL);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(FieldText(g_store.g_specialSubjects[std::size_t(detail->Head() - 1)].code), "J0002");
    frame().hide();
}

TEST_F(SpecialSubjectScreensTest, PairsAreMadeInTheDialogSwitchedAndDeleted) {
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSON_LINKS));
    auto* links = Active<CScr290v>(SCREEN_LESSON_LINKS);
    ASSERT_NE(links, nullptr);
    // Later counts are relative to this, so the test does not depend on how many pairs the demo
    // holds. The new pair is appended, so its zero-based row equals this number: with 3 pairs
    // before, it is row 3 of 4.
    const int pairs = PiecePairCount();
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CPieceLinkDlg>(CPieceLinkDlg::kDialogId, [](CPieceLinkDlg& d) {
            // The first argument is the side of the pair. Classes are chosen before pieces, and
            // both sides must offer at least one piece for index 0 to be valid below.
            d.ChooseClass(0, 1);
            d.ChooseClass(1, 2);
            ASSERT_GT(d.PieceCount(0), 0);
            ASSERT_GT(d.PieceCount(1), 0);
            // Nothing chosen yet: refused.
            EXPECT_EQ(d.OnRegister(), 0);
            d.ChoosePiece(0, 0);
            d.ChoosePiece(1, 0);
            EXPECT_EQ(d.OnRegister(), 1);
            EXPECT_TRUE(ClickDlgButton(&d, CPieceLinkDlg::kCloseId));
        });
        messages_.Answer(IDOK);
        ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    }
    EXPECT_EQ(messages_.boxes().back().text, "設定されていない項目があります。");
    ASSERT_EQ(PiecePairCount(), pairs + 1);
    ASSERT_EQ(links->ShownRows().size(), std::size_t(pairs + 1));
    // The cell is compared as raw Shift_JIS bytes, hence the escapes.
    EXPECT_EQ(links->ShownRows().back()[3], "\x81\xa8");
    links->DoubleClickRow(pairs);
    EXPECT_EQ(links->ShownRows().back()[3], "<>");
    // The deletion acts on the selected row, so the new pair is selected and the demo's own pairs
    // stay.
    links->SelectRow(pairs);
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_DELETE_RECORD));
    EXPECT_EQ(PiecePairCount(), pairs);
}

}  // namespace
