// The selection and order list dialog on the demo schools: ticking by click, by group and by the
// select-all and clear-all buttons; the buttons of each mode; moving entries and sorting tables in
// the print-layout mode with the print tool's layout saved and reloaded; the ways out, which never
// leave a move half done; and the students' list.
#include "ui/selection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <QPushButton>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/rooms.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"
#include "tests/ui/list_test_support.h"

namespace {
using namespace list_test;

// The print tool as the dialog sees it: every call remembered, the sort key given by the test.
class FakeServices : public ISelectionListServices {
public:
    // Registers itself for as long as it lives; the destructor takes the pointer out again, so
    // that no later dialog calls a destroyed object.
    FakeServices() { SetSelectionListServices(this); }
    ~FakeServices() override { SetSelectionListServices(nullptr); }
    // The folder is ignored and only the name recorded. The leading word tells the calls apart, so
    // a test can compare the whole sequence, order included.
    int SavePldMainFile(const fs::path&, const std::string& name) override {
        calls.push_back("main " + name);
        return 0;
    }
    int SavePldFile(const fs::path&, const std::string& name, int kind) override {
        calls.push_back("cells " + name + " " + std::to_string(kind));
        return 0;
    }
    fs::path WorkLayoutFolder() override { return "work"; }
    // Just one kind at a time counts as unsaved, the one the test puts in unsavedKind.
    int IsPrintToolUnsaved(int kind) override { return kind == unsavedKind ? 1 : 0; }
    void ReloadPrintToolLayout(int code, int argument) override {
        calls.push_back("reload " + std::to_string(code) + " " + std::to_string(argument));
    }
    // The key is written whatever the answer, so the dialog has to go by the return value to
    // notice a cancel.
    int RunSortKeyDialog(QWidget*, int listKind, int* key) override {
        calls.push_back("keys " + std::to_string(listKind));
        *key = sortKey;
        return sortAnswer;
    }
    std::vector<std::string> calls;
    int unsavedKind = 0;
    int sortKey = -1;
    // A test that sets no answer gets a cancelled key dialog.
    int sortAnswer = IDCANCEL;
};

// A class record holds a code; its name comes from the code dictionary. Ten bytes of the name are
// taken as a field and converted to UTF-8 for comparing.
std::string ClassName(int i) {
    std::array<char, 24> name;
    LookupCodeName(g_store.g_classes[std::size_t(i)].code, name);
    return Utf8(FieldText(name.data(), 10));
}

// Names in table order, so that two snapshots taken around a move or a sort show what changed
// place.
std::vector<std::string> ClassNames() {
    std::vector<std::string> names;
    for (int i = 0; i < g_store.g_classCount; ++i) names.push_back(ClassName(i));
    return names;
}

std::vector<std::string> RoomCodes() {
    std::vector<std::string> codes;
    // Codes are fixed fields of 10 bytes. The explicit length avoids relying on a terminating
    // zero.
    for (int i = 0; i < g_store.g_roomCount; ++i) codes.emplace_back(g_store.g_rooms[std::size_t(i)].code, 10);
    return codes;
}

class SelectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDemo("demo-jhs"); }

    // A point on a row of the main list or of the group list (fixed 13-pixel lines under a
    // 26-pixel header, at the top of 12).
    static int RowY(int row) { return 12 + 26 + row * 13 + 4; }
    // Ten pixels in from the left edge of each list. With RowY, row 2 of the main list is the
    // point (28, 68), since 12 + 26 + 2 * 13 + 4 = 68.
    static constexpr int kMainX = 18 + 10;
    static constexpr int kGroupX = 138 + 10;

    // The print-layout mode on a print-tool screen, the list opened as an order list.
    void OpenOrderList(int type, int screen, int area) {
        // Everything is set before InitDialog, which sets the list up from it. The argument 3
        // comes back as the second number of each expected reload.
        g_gridWork.g_printToolMode = 1;
        g_flags.g_curScreen = screen;
        dialog.listType = type;
        dialog.workArea = area;
        dialog.checkMode = 0;
        dialog.printToolArgument = 3;
        dialog.InitDialog();
    }

    // isHidden looks at the button's own state. isVisible would be false for every button here,
    // because most tests never show the dialog itself.
    bool Shown(int id) const { return !dialog.Button(id)->isHidden(); }

    // Declared before the dialog, so it is registered before the dialog is built and stays so
    // until the dialog is gone.
    FakeServices services;
    CSelectionListDlg dialog;
};

TEST_F(SelectionDialogTest, MonthSelectionTicksByClickAndByTheButtons) {
    dialog.listType = PICK_LIST_MONTHS;
    dialog.workArea = 12;
    dialog.checkMode = 1;
    // The work area is the result itself: each row's tick is written straight into g_workAreas[12]
    // at the row's index, so it must be empty before the clicks are counted.
    ClearSelectionArray(12);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("月選択"));
    EXPECT_EQ(dialog.MainList().rowCount, 12);
    EXPECT_FALSE(dialog.GroupListShown());
    EXPECT_TRUE(dialog.GroupBar()->isHidden());
    dialog.OnLButtonDown(kMainX, RowY(2));
    EXPECT_EQ(g_store.g_workAreas[12][2], 1);
    dialog.OnLButtonDown(kMainX, RowY(2));
    EXPECT_EQ(g_store.g_workAreas[12][2], 0) << "a second click takes the tick away";
    dialog.Button(CSelectionListDlg::kSelectAllId)->click();
    for (int m = 0; m < 12; ++m) EXPECT_EQ(g_store.g_workAreas[12][std::size_t(m)], 1);
    dialog.Button(CSelectionListDlg::kClearAllId)->click();
    for (int m = 0; m < 12; ++m) EXPECT_EQ(g_store.g_workAreas[12][std::size_t(m)], 0);
    // A click below the rows ticks nothing.
    dialog.OnLButtonDown(kMainX, RowY(14));
    // RowY(14) is y = 224, while the twelfth row ends at 12 + 26 + 12 * 13 = 194.
    for (int m = 0; m < 12; ++m) EXPECT_EQ(g_store.g_workAreas[12][std::size_t(m)], 0);
    // Ticking never touches the print tool's layout; only moving and sorting do so in these tests.
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(SelectionDialogTest, DoModalShowsTheFilledListUntilTheCloseButton) {
    dialog.listType = PICK_LIST_CLASSES;
    dialog.workArea = 5;
    dialog.checkMode = 1;
    ClearSelectionArray(5);
    ScriptedDialogs dialogs;
    // The script has to be in place before DoModal, which does not return until the dialog is
    // closed. It runs while the dialog is up.
    dialogs.Answer<CSelectionListDlg>(CSelectionListDlg::kDialogId, [](CSelectionListDlg& shown) {
        EXPECT_EQ(shown.MainList().rowCount, g_store.g_classCount) << "filled before it is shown";
        EXPECT_TRUE(ClickDlgButton(&shown, CSelectionListDlg::kSelectAllId));
        // This click is what lets DoModal return. The ticks are checked afterwards, to show that
        // closing keeps them.
        EXPECT_TRUE(ClickDlgButton(&shown, CSelectionListDlg::kCloseId));
    });
    dialog.DoModal();
    EXPECT_FALSE(dialog.isVisible());
    for (int c = 0; c < g_store.g_classCount; ++c) EXPECT_EQ(g_store.g_workAreas[5][std::size_t(c)], 1) << c;
}

TEST_F(SelectionDialogTest, ButtonsOfTheSelectionListAndOfTheOrderList) {
    dialog.listType = PICK_LIST_CLASSES;
    dialog.workArea = 8;
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("クラス一覧"));
    EXPECT_TRUE(Shown(CSelectionListDlg::kCloseId));
    EXPECT_TRUE(Shown(CSelectionListDlg::kClearAllId));
    EXPECT_TRUE(Shown(CSelectionListDlg::kSelectAllId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kMoveId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kSortId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kMoveEndId));

    CSelectionListDlg order;
    // The mode is a global and not a member of the dialog, so it is set before the second dialog
    // is initialised and after the first one has been checked.
    g_gridWork.g_printToolMode = 1;
    order.listType = PICK_LIST_CLASSES;
    order.workArea = 5;
    order.InitDialog();
    // The fixture's Shown looks at its own dialog, so the second one needs this counterpart.
    auto shown = [&](int id) { return !order.Button(id)->isHidden(); };
    EXPECT_TRUE(shown(CSelectionListDlg::kCloseId));
    EXPECT_TRUE(shown(CSelectionListDlg::kSortId));
    EXPECT_TRUE(shown(CSelectionListDlg::kMoveId));
    EXPECT_FALSE(shown(CSelectionListDlg::kClearAllId));
    EXPECT_FALSE(shown(CSelectionListDlg::kSelectAllId));
    // 終 了 rightmost, then ソート, then 移 動.
    EXPECT_GT(order.Button(CSelectionListDlg::kCloseId)->x(), order.Button(CSelectionListDlg::kSortId)->x());
    EXPECT_GT(order.Button(CSelectionListDlg::kSortId)->x(), order.Button(CSelectionListDlg::kMoveId)->x());
}

TEST_F(SelectionDialogTest, MoveTakesTheEntryToTheRowClickedNextAndMarksTheTableForSaving) {
    // Screen 511 works on layout kind 7. Marking that kind as unsaved makes the start of the move
    // save its cells besides the main file.
    services.unsavedKind = 7;
    OpenOrderList(PICK_LIST_CLASSES, 511, 5);
    const std::vector<std::string> before = ClassNames();
    // The three marks are cleared so that whatever they hold afterwards comes from the move.
    g_store.g_classesDirty = 0;
    g_flags.g_tableStructureChanged = 0;
    g_flags.g_dataChangeLevel = 0;
    dialog.Button(CSelectionListDlg::kMoveId)->click();
    // The state is 0 without a move, 1 while waiting for the entry to take, and 2 while waiting
    // for its new place. After each drop it returns to 1, so several entries can be moved in a
    // row.
    EXPECT_EQ(g_selectionList.g_moveState, 1);
    EXPECT_TRUE(Shown(CSelectionListDlg::kMoveEndId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kMoveId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kSortId));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999", "cells TEMP9999 7"}));

    dialog.OnLButtonDown(kMainX, RowY(3));
    EXPECT_EQ(g_selectionList.g_moveState, 2);
    // Positions count from 1 while rows count from 0: row 3 is position 4, and row 0 below is
    // position 1.
    EXPECT_EQ(g_selectionList.g_moveFrom, 4);
    dialog.OnLButtonDown(kMainX, RowY(0));
    EXPECT_EQ(g_selectionList.g_moveTo, 1);
    EXPECT_EQ(g_selectionList.g_moveState, 1) << "waiting for the next entry";
    const std::vector<std::string> after = ClassNames();
    // The entry is inserted, not swapped: A B C D E becomes D A B C E. The entries above its old
    // place shift down by one and those after it stay.
    EXPECT_EQ(after[0], before[3]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[4], before[4]);
    // The moved order is saved and the pieces are linked again.
    EXPECT_EQ(g_store.g_classesDirty, 1);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // At least 2, because other steps may raise the level further.
    EXPECT_GE(g_flags.g_dataChangeLevel, 2);

    // Drops the calls made at the start, so that only those of the end button are compared.
    services.calls.clear();
    dialog.Button(CSelectionListDlg::kMoveEndId)->click();
    EXPECT_EQ(g_selectionList.g_moveState, 0);
    EXPECT_EQ(g_selectionList.g_moveDone, 0);
    EXPECT_TRUE(Shown(CSelectionListDlg::kMoveId));
    EXPECT_FALSE(Shown(CSelectionListDlg::kMoveEndId));
    // The layout of screen 511 (kind 7) is reloaded, under 509 + 7.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"reload 516 3"}));
}

TEST_F(SelectionDialogTest, EndingTheMoveWithoutMovingReloadsNothing) {
    OpenOrderList(PICK_LIST_TEACHERS, 512, 6);
    dialog.OnMoveStart();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999"})) << "kind 3 has nothing unsaved";
    // Picks an entry but gives it no new place, so no move counts as done and neither way out has
    // a layout to reload.
    dialog.OnLButtonDown(kMainX, RowY(1));
    services.calls.clear();
    dialog.OnMoveEnd();
    dialog.OnClose();
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SelectionDialogTest, CancelAfterAMoveReloadsTheLayoutAndEndsTheMove) {
    OpenOrderList(PICK_LIST_ROOMS, 514, 7);
    dialog.OnMoveStart();
    // Row 2 goes to the top. This one finished move is enough to make the reload necessary on
    // leaving.
    dialog.OnLButtonDown(kMainX, RowY(2));
    dialog.OnLButtonDown(kMainX, RowY(0));
    dialog.OnLButtonDown(kMainX, RowY(1));  // the next entry is picked, then the user leaves
    services.calls.clear();
    // The dialog is left in state 2, with an entry in hand. Without a reset the next click in a
    // list would drop it.
    dialog.reject();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"reload 514 3"}));
    EXPECT_EQ(g_selectionList.g_moveState, 0);
    EXPECT_EQ(g_selectionList.g_moveDone, 0);
}

TEST_F(SelectionDialogTest, OpeningResetsAMoveLeftBehind) {
    // The move state is global and outlives the dialog that started it. If InitDialog kept these
    // values, the click on row 0 would be taken as the new place and move entry 3 to position 1.
    g_selectionList.g_moveState = 2;
    g_selectionList.g_moveFrom = 3;
    dialog.listType = PICK_LIST_CLASSES;
    dialog.workArea = 8;
    dialog.checkMode = 1;
    ClearSelectionArray(8);
    dialog.InitDialog();
    // Taken after InitDialog, so that only the click can make a difference.
    const std::vector<std::string> before = ClassNames();
    dialog.OnLButtonDown(kMainX, RowY(0));
    EXPECT_EQ(ClassNames(), before) << "a click ticks, it moves nothing";
    EXPECT_EQ(g_store.g_workAreas[8][0], 1);
}

TEST_F(SelectionDialogTest, SortAsksForAKeyAndReloadsTheScreensLayout) {
    OpenOrderList(PICK_LIST_CLASSES, 516, 8);
    // The demo's classes are in code order; put the last one first, so that a sort by code moves it.
    ASSERT_EQ(MoveClass(g_store.g_classCount, 1), 0);
    // The former last class now stands at index 0 and the former first one at index 1.
    const std::vector<std::string> shuffled = ClassNames();
    services.sortAnswer = IDCANCEL;
    dialog.OnSort();
    EXPECT_EQ(ClassNames(), shuffled);
    // The layout is saved before the key is asked for, so even a cancelled sort leaves that call
    // behind. Nothing was reordered, so no reload follows.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999", "keys 206"}));

    services.calls.clear();
    services.sortAnswer = IDOK;
    services.sortKey = 0;  // クラス名: by class code
    dialog.OnSort();
    // Sorting by code undoes the set-up move: the class at index 1 comes first again and the one
    // at index 0 goes back to the end.
    EXPECT_EQ(ClassNames()[0], shuffled[1]);
    EXPECT_EQ(ClassNames().back(), shuffled[0]);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // Screen 516 is kind 2: its own layout comes back, as after a move.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999", "keys 206", "reload 511 3"}));
}

TEST_F(SelectionDialogTest, RoomSortAsksAndANoStillRereadsTheList) {
    OpenOrderList(PICK_LIST_ROOMS, 518, 10);
    ScriptedMessages boxes;
    // Rooms are not sorted by a chosen key: a yes or no question takes the place of the key
    // dialog, which is why no "keys" call is expected.
    boxes.Answer(IDNO);
    // A leftover tick in work area 0, not the dialog's own area 10. Its disappearance is the sign
    // that the list was set up again.
    g_store.g_workAreas[0][0] = 1;
    ASSERT_EQ(MoveRoom(g_store.g_roomCount, 1), 0);
    // Cleared after the set-up move, so that only OnSort can set it.
    g_store.g_roomsDirty = 0;
    const std::vector<std::string> before = RoomCodes();
    dialog.OnSort();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ソートしてよろしいですか。");
    EXPECT_EQ(boxes.boxes()[0].caption, "順序");
    EXPECT_EQ(boxes.boxes()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    EXPECT_EQ(RoomCodes(), before);
    EXPECT_EQ(g_store.g_roomsDirty, 0);
    EXPECT_EQ(g_store.g_workAreas[0][0], 0) << "the list was set up again";
    // The save comes before the question and so happens even when the answer is no.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999"}));

    boxes.Answer(IDYES);
    services.calls.clear();
    dialog.OnSort();
    const std::vector<std::string> sorted = RoomCodes();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // The order before was known to be wrong, so a sort that did nothing cannot pass.
    EXPECT_NE(sorted, before);
    EXPECT_EQ(g_store.g_roomsDirty, 1);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // The first number names the layout and is not simply the screen: screen 518 gives 515 here,
    // while screen 514 gives 514.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main TEMP9999", "reload 515 3"}));
}

TEST_F(SelectionDialogTest, DoubleClickOnAGradeTicksItsClassesAndKeepsOtherTicks) {
    dialog.listType = PICK_LIST_CLASSES;
    dialog.workArea = 5;
    ClearSelectionArray(5);
    // A tick set before opening, to show that neither InitDialog nor the double click on a group
    // clears what is already there.
    g_store.g_workAreas[5][11] = 1;
    dialog.InitDialog();
    ASSERT_TRUE(dialog.GroupListShown());
    EXPECT_EQ(dialog.GroupList().rowCount, 3);
    dialog.OnLButtonDblClk(kGroupX, RowY(1));
    // RowY(1) is the second line of the group list, hence index 1.
    const char* grade = g_store.g_grades[1].code;
    for (int c = 0; c < g_store.g_classCount; ++c) {
        const bool member = std::memcmp(g_store.g_classes[std::size_t(c)].gradeCode, grade, 10) == 0;
        // The || binds tighter than the ?:, so 1 is expected for the members of the grade and for
        // class 11, and 0 for the others.
        EXPECT_EQ(g_store.g_workAreas[5][std::size_t(c)], member || c == 11 ? 1 : 0) << "class " << c;
    }
    // No group list when the opener says so.
    CSelectionListDlg plain;
    plain.listType = PICK_LIST_CLASSES;
    plain.workArea = 5;
    plain.noGroupList = 1;
    plain.InitDialog();
    EXPECT_FALSE(plain.GroupListShown());
    EXPECT_TRUE(plain.GroupBar()->isHidden());
}

TEST_F(SelectionDialogTest, ScrollReportsGoToTheListOfTheirBar) {
    dialog.listType = PICK_LIST_TEACHERS;
    dialog.workArea = 9;
    dialog.InitDialog();
    // Scrolling needs more teachers than fit in the window; otherwise the top row could not move.
    ASSERT_LT(dialog.MainList().visibleRows, dialog.MainList().rowCount);
    // The bar passed in decides which list scrolls, so the group list stays at its top row.
    dialog.OnVScroll(SB_LINEDOWN, 0, dialog.MainBar());
    EXPECT_EQ(dialog.MainList().topRow, 1);
    EXPECT_EQ(dialog.GroupList().topRow, 0);
    dialog.MainBar()->onScroll(SB_PAGEDOWN, 0);
    // A page is five lines here: from row 1 to row 6.
    EXPECT_EQ(dialog.MainList().topRow, 6);
}

// Stands outside the fixture because it needs the other demo school, so it has no FakeServices and
// writes its points out in full.
TEST(SelectionDialogStudents, StudentListsShowStudentsAndTickAClassWithOneDoubleClick) {
    LoadDemo("demo-shs");
    CSelectionListDlg dialog;
    dialog.listType = 3;  // the student timetable screens
    dialog.workArea = 13;
    dialog.checkMode = 1;
    ClearSelectionArray(13);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("生徒一覧"));
    EXPECT_EQ(dialog.MainListType(), PICK_LIST_STUDENTS);
    EXPECT_EQ(dialog.MainList().rowCount, MasterCodeListRowCount(PICK_LIST_STUDENTS));
    EXPECT_EQ(Utf8(std::string(dialog.MainList().HeaderText())), " 生  徒 @");
    ASSERT_TRUE(dialog.GroupListShown());
    EXPECT_EQ(dialog.GroupList().rowCount, g_store.g_classCount);

    // Class 2's students, counted by their head rows.
    std::vector<int> members;
    // A student can take several table rows: those with the code ECONT continue the student above.
    // Ticks go by student, so with the rows head, ECONT, head the second student is number 1
    // although its table row is 2.
    int head = 0;
    for (int i = 0; i < g_store.g_studentCount; ++i) {
        const StudentRec& s = g_store.g_students[std::size_t(i)];
        if (std::memcmp(s.code, "ECONT", 5) == 0) continue;
        // The number is noted before head is raised, so that it matches the student's row in the
        // list, counted from 0.
        if (std::memcmp(s.classCode, g_store.g_classes[1].code, 10) == 0) members.push_back(head);
        ++head;
    }
    ASSERT_FALSE(members.empty());
    // The second line of the group list, at y = 55, which is class index 1.
    dialog.OnLButtonDblClk(138 + 10, 12 + 26 + 13 + 4);
    int ticked = 0;
    for (int k = 0; k < head; ++k) ticked += g_store.g_workAreas[13][std::size_t(k)];
    // The total equals the number of members and each member is ticked, so no student of another
    // class was.
    EXPECT_EQ(ticked, int(members.size()));
    for (int k : members) EXPECT_EQ(g_store.g_workAreas[13][std::size_t(k)], 1);

    // In the order list the students move as students: the third comes first, with its choices.
    g_gridWork.g_printToolMode = 1;
    // Screen and mode are set before the order list is initialised, as in OpenOrderList.
    g_flags.g_curScreen = 557;
    CSelectionListDlg order;
    order.listType = 3;
    order.workArea = 14;
    order.InitDialog();
    // Read before the move. GetStudentHeadRow counts students from 1 and gives the table row where
    // that student begins.
    const std::string third(g_store.g_students[std::size_t(GetStudentHeadRow(3))].code, 10);
    const int rows = g_store.g_studentCount;
    order.OnMoveStart();
    // The third line is picked, then the first line is clicked as its new place.
    order.OnLButtonDown(18 + 10, 12 + 26 + 2 * 13 + 4);
    order.OnLButtonDown(18 + 10, 12 + 26 + 4);
    EXPECT_EQ(std::string(g_store.g_students[0].code, 10), third);
    // An unchanged row count shows that moving a student of several rows neither loses nor doubles
    // any of them.
    EXPECT_EQ(g_store.g_studentCount, rows);
    EXPECT_EQ(g_store.g_studentsDirty, 1);
}

}  // namespace
