// The master-data list screens in the started program: typing a new teacher, deleting a class,
// sorting and moving, and what the close of the screen writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include <QApplication>
#include <QMdiArea>

#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/store/data_store.h"
#include "models/basic/master_list.h"
#include "platform/dialog_items.h"
#include "screens/basic/master_list_view.h"
#include "screens/common/list_commands.h"
#include "screens/common/subject_dialogs.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "tests/support/qt/timed_mouse.h"
#include "ui/slot_attribute_dialog.h"

namespace {
using namespace basic_screen_test;

// Copies just the records in use, the first g_teacherCount of the table, so the result keeps its
// values when LoadDataFile later fills the same table again.
std::vector<TeacherRec> Teachers() {
    return {g_store.g_teachers.begin(), g_store.g_teachers.begin() + g_store.g_teacherCount};
}
std::vector<CodeDictRec> Dictionary() {
    return {g_store.g_codeDict.begin(), g_store.g_codeDict.begin() + g_store.g_codeDictCount};
}
// The sizes are compared first, so memcmp never runs past the shorter vector. The comparison is of
// raw bytes, not field by field, so every byte of a record counts.
bool SameBytes(const auto& a, const auto& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}
// Looks the name up in the dictionary in memory and turns its first ten bytes into UTF-8, so that
// it can be compared with the literals of these tests.
std::string Name(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    return Utf8(FieldText(name.data(), 10));
}

using MasterListScreen = BasicScreenTest;

TEST_F(MasterListScreen, NewTeacherTypedIsCutAndSavedWithItsDictionaryEntry) {
    auto* view = Open<CMasterListView>(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    // The count before the new record is also the index the record gets in the table and the row
    // it gets in the list, which is how the checks below find it.
    const int teachers = g_store.g_teacherCount;
    ASSERT_EQ(list.GetItemCount(), teachers);

    frame().DispatchCommand(CMD_NEW_RECORD);
    ASSERT_TRUE(list.IsEditing()) << "the new-record command opens the editor on the new row";
    EXPECT_EQ(list.EditRow(), teachers);
    EXPECT_EQ(list.EditColumn(), 1) << "the teacher's name, after the display order";
    Type(list, "あいうえおか");  // 12 bytes
    PressKey(list.Editor(), Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    ASSERT_EQ(g_store.g_teacherCount, teachers + 1);
    const TeacherRec added = g_store.g_teachers[std::size_t(teachers)];
    EXPECT_EQ(std::string(added.code, 1), "T");
    // Six characters of two bytes each were typed; the eight bytes the column keeps hold the first
    // four.
    EXPECT_EQ(Name(added.code), "あいうえ");
    std::array<char, 6> abbreviation;
    LookupCodeAbbrev(added.code, abbreviation);
    // Nothing was typed into the abbreviation. The commit of the name fills it with the name's
    // first character.
    EXPECT_EQ(Utf8(FieldText(abbreviation.data(), 5)), "あ");
    ASSERT_EQ(list.GetItemCount(), teachers + 1);
    EXPECT_EQ(CellText(list, teachers, 1), "あいうえ");
    // The loop stops before the added teacher, so the highest order is that of the old ones.
    // Integer division drops the units: a highest order of 125 gives 125 / 10 * 10 + 10 = 130, and
    // so does 120.
    int highest = 0;
    for (int i = 0; i < teachers; ++i) highest = std::max(highest, g_store.g_teachers[std::size_t(i)].displayOrder);
    EXPECT_EQ(CellText(list, teachers, 0), std::to_string(highest / 10 * 10 + 10)) << "the next display order by tens";

    // The close writes the teachers and the dictionary; read again they are what was in memory.
    const std::string teachersBefore = ReadBytes(started_.folder() / "KLMTEAB0.DAT");
    const std::string dictionaryBefore = ReadBytes(started_.folder() / "KLMCODB0.DAT");
    CloseActive();
    EXPECT_NE(ReadBytes(started_.folder() / "KLMTEAB0.DAT"), teachersBefore);
    EXPECT_NE(ReadBytes(started_.folder() / "KLMCODB0.DAT"), dictionaryBefore);
    // The copies are taken before the two loads, because LoadDataFile puts what it reads into the
    // same tables. Taken later, they would only be compared with themselves.
    const auto teachersSaved = Teachers();
    const auto dictionarySaved = Dictionary();
    ASSERT_EQ(LoadDataFile(4), 0);
    ASSERT_EQ(LoadDataFile(2), 0);
    const auto teachersRead = Teachers();
    ASSERT_EQ(teachersRead.size(), teachersSaved.size());
    // Only the code, the display order and the periods of each teacher are compared here, while
    // the dictionary below is compared byte for byte.
    for (std::size_t i = 0; i < teachersRead.size(); ++i) {
        EXPECT_EQ(std::memcmp(teachersRead[i].code, teachersSaved[i].code, 10), 0);
        EXPECT_EQ(teachersRead[i].displayOrder, teachersSaved[i].displayOrder);
        EXPECT_EQ(teachersRead[i].periodsPerWeek, teachersSaved[i].periodsPerWeek);
    }
    EXPECT_TRUE(SameBytes(Dictionary(), dictionarySaved));
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(MasterListScreen, EscapeDropsTheNewRowAndLeavingTheCellCommitsOnce) {
    auto* view = Open<CMasterListView>(CMD_ROOMS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const int rooms = g_store.g_roomCount;
    view->OnNew();
    Type(list, "視聴覚室");
    PressKey(list.Editor(), Qt::Key_Escape);
    // Both the table and the list are checked, since the new record must be gone from the store as
    // well as from the screen.
    EXPECT_EQ(g_store.g_roomCount, rooms);
    EXPECT_EQ(list.GetItemCount(), rooms);

    // A cell left for another commits it, once, however many focus losses follow.
    view->OnCellClick(0, 2);
    ASSERT_TRUE(list.IsEditing());
    Type(list, "3");
    // The event is sent straight to the editor, so the loss of focus is tested without the window
    // having to hold the real keyboard focus. The same event object serves the later sends too.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(list.Editor(), &out);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousLessons, 3);
    EXPECT_FALSE(list.IsEditing());
    // The stored value is changed behind the list's back. If the next focus loss or the Return
    // committed the old text again, the 3 would come back in place of this 1.
    g_store.g_rooms[0].simultaneousLessons = 1;
    QApplication::sendEvent(list.Editor(), &out);
    PressKey(&list, Qt::Key_Return);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousLessons, 1) << "nothing is committed a second time";

    // Enter then the loss of focus that follows it: one commit.
    view->OnCellClick(0, 2);
    Type(list, "0");
    // One answer is queued for one refusal. The focus loss after the Return must not check the 0
    // again, or a second box would be counted below.
    messages_.Answer(IDOK);
    PressKey(list.Editor(), Qt::Key_Return);
    QApplication::sendEvent(list.Editor(), &out);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "同時数の入力が不正です。");
}

TEST_F(MasterListScreen, DeletingAClassTakesItsPiecesAndHomerooms) {
    auto* view = Open<CMasterListView>(CMD_CLASSES);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    // The code is copied with its length of ten bytes before the deletion, because afterwards the
    // first place in the table no longer holds this class.
    const std::string code(g_store.g_classes[0].code, 10);
    // The two counting functions read the tables afresh at each call, so the same call gives the
    // number before and after the deletion.
    auto pieces = [&] {
        int n = 0;
        for (int i = 0; i < g_store.g_pieceCount; ++i)
            if (std::memcmp(g_store.g_pieces[std::size_t(i)].classCode, code.data(), 10) == 0) ++n;
        return n;
    };
    auto homerooms = [&] {
        int n = 0;
        for (int i = 0; i < g_store.g_teacherCount; ++i)
            if (std::memcmp(g_store.g_teachers[std::size_t(i)].homeroomClass, code.data(), 10) == 0) ++n;
        return n;
    };
    // The class must have pieces and a homeroom teacher to begin with; otherwise the zeros
    // expected after the deletion would prove nothing.
    ASSERT_GT(pieces(), 0);
    ASSERT_GT(homerooms(), 0);
    // C999999999 is the code a teacher's record holds when no class is its homeroom. These
    // teachers are counted first, as there may be some already.
    const int noneHomerooms = [&] {
        int n = 0;
        for (int i = 0; i < g_store.g_teacherCount; ++i)
            if (std::memcmp(g_store.g_teachers[std::size_t(i)].homeroomClass, "C999999999", 10) == 0) ++n;
        return n;
    }();
    list.SelectItem(0);
    // The answer has to be queued before the key press, since the question comes up while the key
    // is being handled.
    messages_.Answer(IDYES);
    PressKey(&list, Qt::Key_Delete);
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(homerooms(), 0);
    int nowNone = 0;
    for (int i = 0; i < g_store.g_teacherCount; ++i)
        if (std::memcmp(g_store.g_teachers[std::size_t(i)].homeroomClass, "C999999999", 10) == 0) ++nowNone;
    // The teacher who lost the class now carries the code for none. The one more expected here
    // relies on the test data giving this class exactly one homeroom teacher; with two it would be
    // two more.
    EXPECT_EQ(nowNone, noneHomerooms + 1);
    EXPECT_EQ(list.GetItemCount(), g_store.g_classCount);
    CloseActive();
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMPIEB0.DAT").find(code), std::string::npos);
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMCLAB0.DAT").find(code), std::string::npos);
}

TEST_F(MasterListScreen, SortAndMovesAreSavedWhenTheScreenCloses) {
    auto* view = Open<CMasterListView>(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const std::string first(g_store.g_teachers[0].code, 10);
    // The first click on a header sorts in order 1 (descending), the next in order 0.
    emit list.columnClick(0);
    // SortOrder gives the order the next click will use, not the one just applied: the list is now
    // in descending order and the value is already 0.
    EXPECT_EQ(view->SortOrder(), 0);
    EXPECT_GT(g_store.g_teachers[0].displayOrder, g_store.g_teachers[1].displayOrder);
    // Read again after the sort, because the sort rearranges the teacher table itself and not only
    // the rows shown.
    const std::string top(g_store.g_teachers[0].code, 10);
    list.SelectItem(0);
    frame().DispatchCommand(CMD_MOVE_DOWN);
    EXPECT_EQ(std::string(g_store.g_teachers[1].code, 10), top);
    EXPECT_EQ(list.GetSelectedItem(), 1) << "the moved teacher stays selected";
    // The order is noted before the close and the load, as the load fills the same table from the
    // file.
    std::vector<std::string> order;
    for (int i = 0; i < g_store.g_teacherCount; ++i) order.emplace_back(g_store.g_teachers[std::size_t(i)].code, 10);
    CloseActive();
    ASSERT_EQ(LoadDataFile(4), 0);
    std::vector<std::string> read;
    for (int i = 0; i < g_store.g_teacherCount; ++i) read.emplace_back(g_store.g_teachers[std::size_t(i)].code, 10);
    EXPECT_EQ(read, order);
    EXPECT_NE(read.front(), first);
}

TEST_F(MasterListScreen, OutsideTheWholeYearNamesRefuseAndLimitsEdit) {
    // A second period is added and made the current one. With g_curPeriod at 0 the screens work on
    // the whole year, where names may be changed.
    g_periods.g_periodList.push_back(MakePeriodNode(1, "0401", "0731", 0, 0, 5));
    g_periods.g_curPeriod = 1;
    auto* view = Open<CMasterListView>(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    messages_.Answer(IDOK);
    view->OnCellClick(0, 1);
    EXPECT_FALSE(view->List().IsEditing());
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "期間内では変更できません。通年で変更してください。");
    // The same row in a column of limits: here the editor opens in a single period as well, and no
    // answer is queued because no box is expected.
    view->OnCellClick(0, 10);
    EXPECT_TRUE(view->List().IsEditing());
    view->List().EndEdit();
    // The periods are global, so they are put back for the tests that follow. The current period
    // returns to 0 before its node is removed, so that it never names a node that is gone.
    g_periods.g_curPeriod = 0;
    g_periods.g_periodList.pop_back();
}

TEST_F(MasterListScreen, NewLessonFromTheSubjectChoiceAndItsAttribute) {
    auto* view = Open<CMasterListView>(CMD_SUBJECTS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const int rows = g_store.g_lessonCount;
    view->OnNew();
    ASSERT_TRUE(list.IsChoosing()) << "a new lesson starts from the subject-name choice";
    QComboBox* choice = list.Choice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentIndex(), 0);
    // Entry 0 is already selected when the choice opens. Taking entry 1 shows that the user's
    // choice is stored and not the preset one.
    choice->setCurrentIndex(1);
    // The text is kept before the Return, which ends the choice.
    const std::string subject = choice->currentText().toStdString();
    PressKey(choice, Qt::Key_Return);
    EXPECT_FALSE(list.IsChoosing());
    ASSERT_GT(g_store.g_lessonCount, rows);
    EXPECT_EQ(CellText(list, rows, 0), subject);

    // 科目属性: the subject attribute dialog on the new lesson.
    dialogs_.Answer<CSubjectAttributeDlg>(CSubjectAttributeDlg::kDialogId, [](CSubjectAttributeDlg& d) {
        // The small offsets put the click inside the third row of the dialog's table (rows count
        // from 0) rather than on its edge. Registering that row is what gives the preference 22
        // checked below.
        d.OnLButtonDown(d.Table().left + 10, d.Table().RowY(2) + 4);
        ClickDlgButton(&d, CSubjectAttributeDlg::kRegisterId);
    });
    view->OnCellClick(rows, 8);
    EXPECT_EQ(g_store.g_lessons[std::size_t(rows)].preference, 22);
    EXPECT_EQ(CellText(list, rows, 8), "(絶)午後がよい");

    // The teacher choice: Escape leaves the lesson as it was.
    const std::string teacher(g_store.g_lessons[std::size_t(rows)].teacherCode, 10);
    view->OnCellClick(rows, 3);
    ASSERT_TRUE(list.IsChoosing());
    // Moving the selection writes nothing by itself; the lesson changes only when the choice is
    // taken. So the Escape that follows must leave the old teacher code.
    list.Choice()->setCurrentIndex(0);
    PressKey(list.Choice(), Qt::Key_Escape);
    EXPECT_EQ(std::string(g_store.g_lessons[std::size_t(rows)].teacherCode, 10), teacher);
    // ... and the choice left for another cell takes its entry, once.
    view->OnCellClick(rows, 3);
    list.Choice()->setCurrentIndex(0);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(list.Choice(), &out);
    EXPECT_NE(std::string(g_store.g_lessons[std::size_t(rows)].teacherCode, 10), teacher);
    EXPECT_FALSE(list.IsChoosing());

    // Deleting the lesson asks first.
    list.SelectItem(rows);
    messages_.Answer(IDYES);
    frame().DispatchCommand(CMD_DELETE_RECORD);
    EXPECT_EQ(messages_.boxes().back().text, "削除してよろしいですか。");
    EXPECT_EQ(g_store.g_lessonCount, rows);
}

// A subject area renamed in 教科情報設定 (202) while 普通科目情報設定 (209) is open beside it: the
// lesson list shows the new name once it comes to the front again.
TEST_F(MasterListScreen, TheLessonListBesideShowsASubjectAreaRenamedMeanwhile) {
    auto* lessons = Open<CMasterListView>(CMD_SUBJECTS);
    ASSERT_NE(lessons, nullptr);
    // The frame is kept now, because opening the second screen makes that one the active child.
    CChildFrame* lessonFrame = frame().ActiveChild();
    const std::string area(g_store.g_lessons[0].subjectAreaCode, CODE_LEN);
    const std::string shown = CellText(lessons->List(), 0, 2);
    ASSERT_FALSE(shown.empty());

    auto* areas = Open<CMasterListView>(CMD_SUBJECT_AREAS);
    ASSERT_NE(areas, nullptr);
    CEditableListCtrl& list = areas->List();
    int row = -1;
    // The row is searched by code through list.records, which gives the table index of each row,
    // so the test does not depend on how the subject areas are sorted. The loop ends at the first
    // match.
    for (std::size_t i = 0; i < list.records.size() && row < 0; ++i)
        if (std::string(MasterRecordCode(SCREEN_SUBJECT_AREAS, list.records[i]), CODE_LEN) == area) row = int(i);
    ASSERT_GE(row, 0);
    areas->OnCellClick(row, 0);
    Type(list, "新教科");
    PressKey(list.Editor(), Qt::Key_Return);
    ASSERT_EQ(CellText(list, row, 0), "新教科");

    // Bringing the window to the front is what refreshes the list, and Pump lets the pending
    // events run before the cell is read.
    lessonFrame->mdiArea()->setActiveSubWindow(lessonFrame);
    Pump();
    EXPECT_EQ(CellText(lessons->List(), 0, 2), "新教科");
}

TEST_F(MasterListScreen, TeacherSlotAttributesAndPartTimeFromTheirColumns) {
    auto* view = Open<CMasterListView>(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    // Cleared first, so that the 1 found after the dialog can only come from this visit. The
    // dialog is merely closed, and that alone sets the mark.
    g_store.g_slotAttributesDirty = 0;
    dialogs_.Answer<CSlotAttributeDlg>(CSlotAttributeDlg::kDialogId, [](CSlotAttributeDlg& d) {
        EXPECT_EQ(d.mode, SLOT_MODE_TEACHER);
        // The dialog counts teachers from 1, so the list's row 1 is its teacher 2.
        EXPECT_EQ(d.entityIndex, 2);
        ClickDlgButton(&d, CSlotAttributeDlg::kCloseId);
    });
    view->OnCellClick(1, 14);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    const int flags = g_store.g_teachers[1].flags;
    view->OnCellClick(1, 13);
    // Only the part-time bit is compared, since the click is to flip that one whatever it was. If
    // it was set, the cell now shows a full-width blank; if not, the circle.
    EXPECT_NE(g_store.g_teachers[1].flags & TEACHER_FLAG_PART_TIME, flags & TEACHER_FLAG_PART_TIME);
    EXPECT_EQ(CellText(view->List(), 1, 13), (flags & TEACHER_FLAG_PART_TIME) ? "　" : "○");
}

// A click on a teacher's 時間割属性 cell opens the slot dialog; the second click of the user's double
// click lands on a slot of the dialog, moved past the double-click distance, at the end of the
// double-click time. It marks no slot; a click of its own a moment later does.
TEST_F(MasterListScreen, DoubleClickThatOpensTheSlotDialogMarksNoSlot) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    auto* view = Open<CMasterListView>(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& table = view->List();
    // The column may lie outside the visible part of the list, so it is scrolled into view before
    // its rectangle is taken.
    table.scrollTo(table.model()->index(1, 14));
    const QRect shown = table.visualRect(table.model()->index(1, 14));
    ASSERT_TRUE(table.viewport()->rect().contains(shown.center()));
    const QPoint cell = table.viewport()->mapTo(&frame(), shown.center());
    const int interval = QApplication::doubleClickInterval();
    const int time = timed_mouse::TimeAfterAll();
    // The checks sit inside the dialog's answer and would be skipped without a word if no dialog
    // opened; this flag makes that a failure.
    bool answered = false;
    dialogs_.Answer<CSlotAttributeDlg>(CSlotAttributeDlg::kDialogId, [&](CSlotAttributeDlg& dialog) {
        answered = true;
        // The press alone opens the dialog, so the release of the first click comes while the
        // dialog is already up.
        timed_mouse::Send(frame(), QEvent::MouseButtonRelease, cell, Qt::NoButton, Qt::LeftButton, time + 20);
        // The dialog where its first slot lies under the second click, 8 px from the first.
        auto* canvas = dialog.findChild<DrawnView*>();
        ASSERT_NE(canvas, nullptr);
        const SlotGridGeometry grid = dialog.Geometry();
        const QPoint slot(grid.ColumnX(0) + 4, grid.RowY(0) + 4);
        const QPoint second = frame().mapToGlobal(cell + QPoint(8, 0));
        // Moves the dialog by the distance between the slot and the second click. With the slot at
        // (500, 400) on the screen and the click at (620, 430), the dialog moves by (120, 30).
        dialog.move(dialog.pos() + second - canvas->mapToGlobal(slot));
        ASSERT_EQ(canvas->mapToGlobal(slot), second);
        // A copy, so that later drawing in the dialog cannot change the picture compared with.
        const QImage unmarked = dialog.Picture().copy();
        // The times are given with the events, so nothing waits. With an interval of 400 ms this
        // click comes 399 ms after the press, still within the double click; the next, at 1200 ms,
        // is well outside it.
        timed_mouse::Click(*canvas, slot, time + interval - 1);
        EXPECT_EQ(dialog.Picture(), unmarked) << "the second click of the double click marked the slot";
        timed_mouse::Click(*canvas, slot, time + 3 * interval);
        EXPECT_NE(dialog.Picture(), unmarked) << "a click of the dialog's own marks it";
        timed_mouse::LetQTestFollow(time + 3 * interval);
        ClickDlgButton(&dialog, CSlotAttributeDlg::kCloseId);
    });
    timed_mouse::Send(frame(), QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton, time);
    Pump();
    EXPECT_TRUE(answered);
}

TEST_F(MasterListScreen, ACellStillEditedWhenTheScreenClosesIsTaken) {
    auto* view = Open<CMasterListView>(CMD_ROOMS);
    ASSERT_NE(view, nullptr);
    view->OnCellClick(0, 3);
    Type(view->List(), "2");
    // No Return is sent: the close itself has to take the text still in the editor, and do so
    // before it writes the file.
    CloseActive();
    EXPECT_EQ(g_store.g_rooms[0].simultaneousGrades, 2);
    // Reading the file again replaces the value in memory, so the second check is of what was
    // saved.
    ASSERT_EQ(LoadDataFile(6), 0);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousGrades, 2) << "and saved with the close";
}

// A room file with a damaged line: its table is written back only once the user edits it.
struct AllowingMessages : ScriptedMessages {
    AllowingMessages() { AllowUnexpected(); }
};

class DamagedRoomFile : public ::testing::Test {
protected:
    static void Damage(const fs::path& folder) {
        const fs::path file = folder / "KLMROMB0.DAT";
        // The bad line is added after the existing ones, so the other rooms can still be read and
        // shown.
        WriteBytes(file, ReadBytes(file) + "R00000X,,\r\n");
    }
    // Declared before started_ because members are built in this order: the message boxes must be
    // scripted before the program starts and reads the damaged file.
    AllowingMessages messages_;
    StartedApp started_{Damage};
};

TEST_F(DamagedRoomFile, IsWrittenOnlyAfterTheUserEditsIt) {
    ASSERT_EQ(started_.started(), 1);
    ASSERT_FALSE(IsTableReadWhole(6));
    const fs::path file = started_.folder() / "KLMROMB0.DAT";
    const std::string damaged = ReadBytes(file);
    CMainFrame& frame = started_.frame();
    frame.DispatchCommand(CMD_ROOMS);
    auto* view = dynamic_cast<CMasterListView*>(frame.ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    g_store.g_roomsDirty = 1;  // a change the program made on its own
    frame.ActiveChild()->close();
    Pump();
    EXPECT_EQ(ReadBytes(file), damaged) << "not written over before the user edits the rooms";

    frame.DispatchCommand(CMD_ROOMS);
    // The view is fetched anew, as the earlier one went with its closed window.
    view = dynamic_cast<CMasterListView*>(frame.ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    view->OnCellClick(0, 2);
    Type(view->List(), "2");
    PressKey(view->List().Editor(), Qt::Key_Return);
    // The table counts as read whole as soon as the user's edit is committed, though nothing was
    // read again. That is what lets the close below write the file.
    EXPECT_TRUE(IsTableReadWhole(6));
    frame.ActiveChild()->close();
    Pump();
    EXPECT_NE(ReadBytes(file), damaged);
    // The file is written from the records in memory, so the line that could not be read is not
    // carried over.
    EXPECT_EQ(ReadBytes(file).find("R00000X"), std::string::npos);
}

}  // namespace
