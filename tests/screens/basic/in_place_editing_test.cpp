// The in-place editors and drop-down choices of the master lists as a user meets them: the list in
// a shown window of a fixed size, driven by mouse clicks and key presses. An editor starts from the
// stored value and a cell left as it was writes nothing; number cells take digits only and refuse
// a number out of range with the field named; name cells take no more Shift-JIS bytes than the
// field keeps and no character Shift-JIS cannot hold; the drop-downs open and their choice reaches
// the table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "screens/basic/master_list_view.h"
#include "screens/common/list_commands.h"
#include "tests/screens/basic/basic_screen_fixture.h"

namespace {
using namespace basic_screen_test;

constexpr QSize kFrameSize(1200, 800);
constexpr QRect kScreenRect(0, 0, 1100, 600);

std::string DictName(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    return Utf8(FieldText(name.data(), 10));
}

class InPlaceEditing : public BasicScreenTest {
protected:
    // Opens a list screen in a window of a fixed size inside the shown main window.
    CMasterListView* OpenShown(int command) {
        frame().showNormal();
        frame().resize(kFrameSize);
        auto* view = Open<CMasterListView>(command);
        if (!view) return nullptr;
        CChildFrame* child = frame().ActiveChild();
        child->showNormal();
        child->setGeometry(kScreenRect);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::processEvents();
        return view;
    }
    // A click on a cell of the list.
    static void ClickCell(CEditableListCtrl& list, int row, int column) {
        const QRect cell = list.visualRect(list.model()->index(row, column));
        ASSERT_TRUE(list.viewport()->rect().contains(cell.center())) << "row " << row << " column " << column;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Types a text (UTF-8) into a widget one character at a time, as the keyboard or the input
    // method delivers it.
    static void TypeKeys(QWidget* widget, const QString& text) {
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(InPlaceEditing, AnEditorStartsFromWhatTheColumnKeepsAndACellLeftAsItWasWritesNothing) {
    CMasterListView* view = OpenShown(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const int record = list.records[0];
    const char* code = g_store.g_teachers[std::size_t(record)].code;
    ASSERT_EQ(DictName(code), "山本　浩二") << "a name of ten bytes, which the list shows cut";
    EXPECT_EQ(CellText(list, 0, 1), "山本　浩");
    const std::string dictionaryFile = ReadBytes(started_.folder() / "KLMCODB0.DAT");

    ClickCell(list, 0, 1);
    ASSERT_TRUE(list.IsEditing());
    // The editor holds what the eight-byte name column keeps; Enter on it unchanged keeps the name.
    EXPECT_EQ(list.Editor()->text().toStdString(), "山本　浩");
    EXPECT_EQ(list.Editor()->ByteLimit(), 8);
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(DictName(code), "山本　浩二");
    EXPECT_EQ(g_store.g_codeDictDirty, 0);

    // Leaving an unchanged number cell for another cell writes nothing either.
    const int periods = g_store.g_teachers[std::size_t(record)].periodsPerWeek;
    ClickCell(list, 0, 12);
    ASSERT_TRUE(list.IsEditing());
    EXPECT_EQ(list.Editor()->text().toStdString(), std::to_string(periods));
    ClickCell(list, 1, 1);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
    QTest::keyClick(list.Editor(), Qt::Key_Escape);

    CloseActive();
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMCODB0.DAT"), dictionaryFile);
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(InPlaceEditing, NumberCellsTakeDigitsOnlyAndRefuseANumberOutOfRange) {
    CMasterListView* view = OpenShown(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    TeacherRec& teacher = g_store.g_teachers[std::size_t(list.records[0])];

    ClickCell(list, 0, 12);  // 持ち
    ASSERT_TRUE(list.IsEditing());
    TypeKeys(list.Editor(), "abc");
    EXPECT_EQ(list.Editor()->text(), QString::number(teacher.periodsPerWeek)) << "letters are refused as typed";
    QTest::keyClick(list.Editor(), Qt::Key_End);
    QTest::keyClick(list.Editor(), Qt::Key_Backspace);
    QTest::keyClick(list.Editor(), Qt::Key_Backspace);
    TypeKeys(list.Editor(), "-7");
    EXPECT_EQ(list.Editor()->text(), "7") << "no sign where the range has none";
    TypeKeys(list.Editor(), "12");
    EXPECT_EQ(list.Editor()->text(), "71") << "no more digits than the range has";
    QTest::keyClick(list.Editor(), Qt::Key_Backspace);
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    EXPECT_EQ(teacher.periodsPerWeek, 7);

    // A number of the right digits but out of the range: refused with the field named.
    CMasterListView* rooms = nullptr;
    CloseActive();
    rooms = OpenShown(CMD_ROOMS);
    ASSERT_NE(rooms, nullptr);
    CEditableListCtrl& roomList = rooms->List();
    const RoomRec before = g_store.g_rooms[std::size_t(roomList.records[0])];
    ClickCell(roomList, 0, 2);  // 同時数, 1 to 99
    ASSERT_TRUE(roomList.IsEditing());
    TypeKeys(roomList.Editor(), "0");
    messages_.Answer(IDOK);
    QTest::keyClick(roomList.Editor(), Qt::Key_Return);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "同時数の入力が不正です。");
    EXPECT_EQ(g_store.g_rooms[std::size_t(roomList.records[0])].simultaneousLessons, before.simultaneousLessons);
    EXPECT_EQ(g_store.g_roomsDirty, 0);
}

TEST_F(InPlaceEditing, NameCellsTakeNoMoreBytesThanTheFieldKeepsAndOnlyShiftJis) {
    CMasterListView* view = OpenShown(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const int teachers = g_store.g_teacherCount;
    frame().DispatchCommand(CMD_NEW_RECORD);
    ASSERT_TRUE(list.IsEditing());
    messages_.Answer(IDOK);
    TypeKeys(list.Editor(), QString::fromUtf8("あい한うえおか"));
    EXPECT_EQ(list.Editor()->text().toStdString(), "あいうえ")
        << "a character Shift-JIS has no code for, and what passes the field's 8 bytes, are refused as typed";
    ASSERT_EQ(messages_.boxes().size(), 1u) << "the character refused is named; the bytes past the field are not";
    EXPECT_EQ(messages_.boxes()[0].text, "「한」はこのシステムでは使えない文字です。\n（文字コード U+D55C）");
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    ASSERT_EQ(g_store.g_teacherCount, teachers + 1);
    EXPECT_EQ(DictName(g_store.g_teachers[std::size_t(teachers)].code), "あいうえ");

    // The abbreviation keeps three bytes.
    const int row = list.GetItemCount() - 1;
    ClickCell(list, row, 2);
    ASSERT_TRUE(list.IsEditing());
    TypeKeys(list.Editor(), "ABCD");
    EXPECT_EQ(list.Editor()->text().toStdString(), "ABC");
    EXPECT_EQ(messages_.boxes().size(), 1u);
}

TEST_F(InPlaceEditing, TheSubjectAreaDropDownOpensAndItsChoiceReachesTheTable) {
    CMasterListView* view = OpenShown(CMD_TEACHERS);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    ASSERT_GE(g_store.g_subjectAreaCount, 2);
    TeacherRec& teacher = g_store.g_teachers[std::size_t(list.records[0])];
    const std::string area(teacher.subjectArea, 10);

    ClickCell(list, 0, 3);  // 教科名
    QComboBox* choice = list.Choice();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->isVisible());
    // A click on its arrow shows the list.
    QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(choice->width() - 5, choice->height() / 2));
    ASSERT_EQ(list.Choice(), choice) << "the choice stays";
    ASSERT_TRUE(choice->view()->isVisible()) << "the drop-down list is shown";
    // Another entry chosen with the keys reaches the teacher.
    const int chosen = choice->currentIndex() == 0 ? 1 : 0;
    choice->view()->setCurrentIndex(choice->model()->index(chosen, 0));
    QTest::keyClick(choice->view(), Qt::Key_Return);
    EXPECT_FALSE(list.IsChoosing());
    EXPECT_NE(std::string(teacher.subjectArea, 10), area);
    EXPECT_EQ(std::string(teacher.subjectArea, 10), std::string(g_store.g_subjectAreas[std::size_t(chosen)].code, 10));
    EXPECT_EQ(g_store.g_teachersDirty, 1);

    // F4 and Alt+Down open it as well.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)},
                                         std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        ClickCell(list, 1, 3);
        choice = list.Choice();
        ASSERT_NE(choice, nullptr);
        QTest::keyClick(choice, key, modifiers);
        EXPECT_EQ(list.Choice(), choice);
        EXPECT_TRUE(choice->view()->isVisible()) << "key " << key;
        QTest::keyClick(choice->view(), Qt::Key_Escape);
        EXPECT_FALSE(list.IsChoosing());
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(InPlaceEditing, ANewClassIsGivenItsGradeFromTheDropDown) {
    CMasterListView* view = OpenShown(CMD_CLASSES);
    ASSERT_NE(view, nullptr);
    CEditableListCtrl& list = view->List();
    const int classes = g_store.g_classCount;
    frame().DispatchCommand(CMD_NEW_RECORD);
    TypeKeys(list.Editor(), QString::fromUtf8("４年１組"));
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    ASSERT_EQ(g_store.g_classCount, classes + 1);
    const int row = list.GetItemCount() - 1;
    ASSERT_EQ(list.records[std::size_t(row)], classes);

    ClickCell(list, row, 2);  // 学年名
    QComboBox* choice = list.Choice();
    ASSERT_NE(choice, nullptr);
    QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, choice->rect().center());
    ASSERT_TRUE(choice->view()->isVisible());
    // The first grade, clicked in the shown list (after the time in which the list takes a click
    // for the end of the one that opened it).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect entry = choice->view()->visualRect(choice->model()->index(0, 0));
    QTest::mouseClick(choice->view()->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    QApplication::processEvents();
    EXPECT_FALSE(choice->view()->isVisible());
    // The choice stays until Enter takes it.
    ASSERT_TRUE(list.IsChoosing());
    QTest::keyClick(list.Choice(), Qt::Key_Return);
    EXPECT_EQ(std::string(g_store.g_classes[std::size_t(classes)].gradeCode, 10),
              std::string(g_store.g_grades[0].code, 10));
    EXPECT_TRUE(messages_.boxes().empty());
}

}  // namespace
