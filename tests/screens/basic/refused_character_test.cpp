// A character the school's files cannot hold (𠮷), pasted, typed or converted by the input method
// into an edit that is in progress, opens the refusal box as the window program shows it (a modal
// box that takes the focus while it waits) and changes nothing but itself: the edit goes on with
// the text it had, Escape still cancels it and Enter still commits it. In the in-place editors of
// the master lists (one editor for every list) and in the drawn forms' fields alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "app/child_frame.h"
#include "data/master/code_dict.h"
#include "data/sjis_fit.h"
#include "data/sjis_text.h"
#include "models/basic/events.h"
#include "screens/basic/cell_form.h"
#include "screens/basic/events_view.h"
#include "screens/basic/name_dialogs.h"
#include "screens/basic/other_names_view.h"
#include "platform/sjis_codec.h"
#include "screens/common/editable_list.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "tests/support/qt/window_message_boxes.h"

namespace {
using namespace basic_screen_test;

const std::string kRefused = "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）";

// The ways a character comes into a field.
struct InputWay {
    const char* name;
    std::function<void(QWidget&, const QString&)> input;
};
const InputWay kInputWays[] = {
    {"paste", [](QWidget& field, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
     }},
    {"key", [](QWidget& field, const QString& text) {
         QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, text, Qt::NoModifier);
     }},
    {"input method", [](QWidget& field, const QString& text) {
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(&field, &commit);
     }},
};

// Types a text one character at a time.
void TypeKeys(QWidget& field, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class RefusedCharacter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().showNormal();
        frame().resize(1200, 800);
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    CMainFrame& frame() { return started_.frame(); }

    // The editable list of the screen a command opens, in a child window of a fixed size.
    CEditableListCtrl* OpenList(int command) {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        if (!child) return nullptr;
        child->showNormal();
        child->setGeometry(0, 0, 1100, 600);
        Pump();
        return child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
    }
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }
    // Every text the list shows, row by row.
    static std::vector<std::string> Rows(const CEditableListCtrl& list) {
        std::vector<std::string> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < list.columnCount(); ++c) row += CellText(list, r, c) + "|";
            rows.push_back(row);
        }
        return rows;
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_{{}, SeniorDemoFolder()};
};

// Every master list with a name cell: the basic-data lists, courses, students and elective groups.
// In the name cell of its first row and in the new row of 新規, 佐々木 typed over the name, then 𠮷
// each way: the refusal box, after which the editor is still open with 佐々木, the focus in it, and
// Escape ends the edit with nothing stored and no row added; closing the screen writes nothing.
TEST_F(RefusedCharacter, ARefusedCharacterInAListsEditorLeavesTheEditOpenAndEscapeCancelsIt) {
    const struct {
        const char* screen;
        int command;
        int nameColumn;
        bool doubleClick;  // the list edits a cell on a double click
    } lists[] = {
        {"科目名", CMD_SUBJECT_NAMES, 0, false}, {"教科", CMD_SUBJECT_AREAS, 0, false},
        {"会議", CMD_MEETINGS, 0, false},        {"学年", CMD_GRADES, 0, false},
        {"クラス", CMD_CLASSES, 0, false},       {"教室", CMD_ROOMS, 0, false},
        {"先生", CMD_TEACHERS, 1, false},        {"コース", CMD_COURSES, 0, false},
        {"生徒", CMD_STUDENTS, 0, false},        {"選択群", CMD_ELECTIVE_GROUPS, 0, true},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        const auto before = FolderEntries(started_.folder());
        CEditableListCtrl* list = OpenList(l.command);
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> shown = Rows(*list);
        for (const InputWay& way : kInputWays) {
            for (const bool newRecord : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + (newRecord ? " 新規" : " first row"));
                if (!newRecord && shown.empty()) continue;  // a list the demo leaves empty
                if (newRecord) {
                    frame().DispatchCommand(CMD_NEW_RECORD);
                } else {
                    const QRect cell = list->visualRect(list->model()->index(0, l.nameColumn));
                    if (l.doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                    else QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                }
                ASSERT_TRUE(list->IsEditing());
                CInPlaceEdit& editor = *list->Editor();
                ASSERT_TRUE(editor.hasFocus());
                editor.selectAll();
                TypeKeys(editor, QStringLiteral("佐々木"));

                WindowMessageBoxes boxes(&frame());
                boxes.Answer(IDOK);
                way.input(editor, QStringLiteral("𠮷"));
                Pump();
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRefused});
                ASSERT_TRUE(list->IsEditing()) << "the edit goes on";
                EXPECT_EQ(editor.text(), QStringLiteral("佐々木"));
                ASSERT_EQ(QApplication::focusWidget(), &editor) << "the keys go on into the editor";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                EXPECT_FALSE(list->IsEditing());
                EXPECT_EQ(Rows(*list), shown) << "nothing stored, no row added";
            }
        }
        CloseActive();
        EXPECT_EQ(EntryDifferences(before, FolderEntries(started_.folder())), "");
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

// After the refusal the keys go on into the editor, and Enter commits what it holds: 佐々 typed over
// a teacher's name, 𠮷 refused, 木 typed, Enter: the teacher is 佐々木.
TEST_F(RefusedCharacter, AfterARefusedCharacterTheKeysGoOnIntoTheListsEditorAndEnterCommits) {
    CEditableListCtrl* list = OpenList(CMD_TEACHERS);
    ASSERT_NE(list, nullptr);
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(list->IsEditing());
    const int record = list->records[0];
    list->Editor()->selectAll();
    TypeKeys(*list->Editor(), QStringLiteral("佐々"));
    {
        WindowMessageBoxes boxes(&frame());
        boxes.Answer(IDOK);
        kInputWays[0].input(*list->Editor(), QStringLiteral("𠮷"));
        Pump();
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, list->Editor());
    TypeKeys(*focus, QStringLiteral("木"));
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing());
    std::array<char, 20> name;
    LookupCodeName(g_store.g_teachers[std::size_t(record)].code, name);
    EXPECT_EQ(Utf8(FieldText(name.data(), 10)), "佐々木");
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
    EXPECT_TRUE(messages_.boxes().empty());
}

// A paste longer than the field is cut to what fits, as typing stops at the limit: 田中　一郎 (10
// bytes) pasted into a new teacher's name (8 bytes) leaves 田中　一, and Enter makes that teacher.
// A name left empty is refused with the list's message and what is missing. The paste was dropped
// whole without a word, and Enter then said only that the name could not be made.
TEST_F(RefusedCharacter, APasteLongerThanANewTeachersNameIsCutToWhatFitsAndAnEmptyNameIsSaid) {
    CEditableListCtrl* list = OpenList(CMD_TEACHERS);
    ASSERT_NE(list, nullptr);
    const int teachers = g_store.g_teacherCount;
    frame().DispatchCommand(CMD_NEW_RECORD);
    ASSERT_TRUE(list->IsEditing());
    CInPlaceEdit& editor = *list->Editor();
    ASSERT_EQ(editor.ByteLimit(), 8);
    QGuiApplication::clipboard()->setText(QStringLiteral("田中　一郎"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("田中　一"));
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing());
    ASSERT_EQ(g_store.g_teacherCount, teachers + 1);
    std::vector<std::string> names;
    for (int t = 0; t < g_store.g_teacherCount; ++t) {
        std::array<char, 20> name;
        LookupCodeName(g_store.g_teachers[std::size_t(t)].code, name);
        names.push_back(Utf8(FieldText(name.data(), 10)));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "田中　一"), names.end());
    EXPECT_TRUE(messages_.boxes().empty());

    frame().DispatchCommand(CMD_NEW_RECORD);
    ASSERT_TRUE(list->IsEditing());
    messages_.Answer(IDOK);
    QTest::keyClick(list->Editor(), Qt::Key_Return);
    Pump();
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "先生名の作成に失敗しました。\n先生名が入力されていません。");
    EXPECT_EQ(messages_.boxes()[0].caption, "先生情報設定");
    EXPECT_EQ(g_store.g_teacherCount, teachers + 1) << "no teacher made of an empty name";
}

// Every master list with a name cell, the name of its first row edited: a paste that holds a bell
// is refused with the word and the editor keeps its text; a paste of spreadsheet cells and lines
// (CR LF, LF, a tab) shows its parts parted by blanks, and Enter stores what the editor showed. A
// new teacher (新規) takes a spreadsheet cell (its CR LF) as the office did. 基礎データ保存
// writes no control character but the line ends, and the next start shows every row as it was.
TEST_F(RefusedCharacter, APastesLineBreaksAndTabsNeverReachARecordAndTheNextStartReadsEveryRecord) {
    const struct {
        const char* screen;
        int command;
        int nameColumn;
        bool doubleClick;
    } lists[] = {
        {"科目名", CMD_SUBJECT_NAMES, 0, false}, {"教科", CMD_SUBJECT_AREAS, 0, false},
        {"会議", CMD_MEETINGS, 0, false},        {"学年", CMD_GRADES, 0, false},
        {"クラス", CMD_CLASSES, 0, false},       {"教室", CMD_ROOMS, 0, false},
        {"先生", CMD_TEACHERS, 1, false},        {"コース", CMD_COURSES, 0, false},
        {"生徒", CMD_STUDENTS, 0, false},        {"選択群", CMD_ELECTIVE_GROUPS, 0, true},
    };
    const std::string bell = "制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）";
    const auto paste = [](QWidget& field, const char* utf8) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    };
    std::vector<std::vector<std::string>> shown;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        CEditableListCtrl* list = OpenList(l.command);
        ASSERT_NE(list, nullptr);
        if (list->GetItemCount() == 0) {
            shown.push_back({});
            CloseActive();
            continue;
        }
        const QRect cell = list->visualRect(list->model()->index(0, l.nameColumn));
        if (l.doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        else QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_TRUE(list->IsEditing());
        CInPlaceEdit& editor = *list->Editor();
        editor.selectAll();
        TypeKeys(editor, QStringLiteral("ｶ"));
        {
            WindowMessageBoxes boxes(&frame());
            boxes.Answer(IDOK);
            editor.selectAll();
            paste(editor, "ﾍﾞﾙ\a");
            Pump();
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{bell});
        }
        ASSERT_TRUE(list->IsEditing());
        EXPECT_EQ(editor.text(), QStringLiteral("ｶ"));
        editor.selectAll();
        paste(editor, "ｱ\r\nｲ\nｳ\tｴ\r\n");
        const std::string whole = "ｱ ｲ ｳ ｴ";
        const std::string expected(SjisToUtf8(std::string(SjisFit(Utf8ToSjis(whole), std::size_t(editor.ByteLimit())))));
        EXPECT_EQ(editor.text().toStdString(), expected);
        const std::string showing = editor.text().toStdString();
        QTest::keyClick(&editor, Qt::Key_Return);
        Pump();
        if (list->IsEditing()) QTest::keyClick(list->Editor(), Qt::Key_Escape);
        bool stored = false;
        for (int r = 0; r < list->GetItemCount(); ++r)
            stored = stored || QString::fromStdString(CellText(*list, r, l.nameColumn)).trimmed().toStdString() == showing;
        EXPECT_TRUE(stored) << "the row shows what the editor showed: " << showing;
        if (l.command == CMD_TEACHERS) {
            frame().DispatchCommand(CMD_NEW_RECORD);
            ASSERT_TRUE(list->IsEditing());
            paste(*list->Editor(), "ﾀﾅｶ\r\n");
            EXPECT_EQ(list->Editor()->text(), QStringLiteral("ﾀﾅｶ"));
            QTest::keyClick(list->Editor(), Qt::Key_Return);
            Pump();
            if (list->IsEditing()) QTest::keyClick(list->Editor(), Qt::Key_Escape);
            bool made = false;
            for (int r = 0; r < list->GetItemCount(); ++r) made = made || CellText(*list, r, 1) == "ﾀﾅｶ";
            EXPECT_TRUE(made) << "a new teacher ﾀﾅｶ";
        }
        shown.push_back(Rows(*list));
        CloseActive();
    }
    messages_.Answer(IDYES);  // データを保存してもよろしいですか。
    frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    Pump();
    ASSERT_EQ(ControlByteInDataFiles(started_.folder()), "");
    while (frame().ActiveChild()) CloseActive();
    started_.Restart();
    ASSERT_EQ(started_.started(), 1);
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE(lists[i].screen);
        CEditableListCtrl* list = OpenList(lists[i].command);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Rows(*list), shown[i]) << "the next start reads every record as it was shown";
        CloseActive();
    }
}

// 先生情報設定's 連続 (two digits) in the first teacher's row: 123 pasted is refused with the reason
// and the cell keeps its number; one spreadsheet cell's 5<LF> is the number 5, which Enter stores.
TEST_F(RefusedCharacter, APasteRefusedInANumberCellSaysWhyAndACellsLineBreakIsNoReason) {
    constexpr int kBlockColumn = 10;
    CEditableListCtrl* list = OpenList(CMD_TEACHERS);
    ASSERT_NE(list, nullptr);
    const QRect cell = list->visualRect(list->model()->index(0, kBlockColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(list->IsEditing());
    CInPlaceEdit& editor = *list->Editor();
    const QString before = editor.text();
    {
        WindowMessageBoxes boxes(&frame());
        boxes.Answer(IDOK);
        editor.selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"「123」は入力できません。\nこの欄の数字は2桁までです。"});
    }
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(editor.text(), before);
    editor.selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("5\n"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.text().trimmed(), QStringLiteral("5"));
    QTest::keyClick(&editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(QString::fromStdString(CellText(*list, 0, kBlockColumn)).trimmed(), QStringLiteral("5"));
    EXPECT_TRUE(messages_.boxes().empty());
}

// The drawn forms share one edit field: in 行事情報設定 the name of a new event (新規), and in
// その他名称設定 the name of a day renamed. 𠮷 each way leaves the field open with its text and
// the focus, the keys going on into it; closing without registering writes nothing.
TEST_F(RefusedCharacter, ARefusedCharacterInADrawnFormsFieldLeavesTheEditOpen) {
    const auto before = FolderEntries(started_.folder());
    const int events = g_store.g_eventCount;
    // Checks the field after each way of putting 𠮷 into it.
    const auto refuseEachWay = [this](CellEditField& field, QWidget* owner, const std::function<int()>& editing) {
        const int cell = editing();
        ASSERT_GE(cell, 0);
        ASSERT_TRUE(field.hasFocus());
        field.selectAll();
        TypeKeys(field, QStringLiteral("文化"));
        for (const InputWay& way : kInputWays) {
            SCOPED_TRACE(way.name);
            WindowMessageBoxes boxes(owner);
            boxes.Answer(IDOK);
            way.input(field, QStringLiteral("𠮷"));
            Pump();
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRefused});
            ASSERT_EQ(editing(), cell) << "the edit goes on";
            EXPECT_EQ(field.text(), QStringLiteral("文化"));
            ASSERT_EQ(QApplication::focusWidget(), &field);
        }
        TypeKeys(*QApplication::focusWidget(), QStringLiteral("祭"));
        EXPECT_EQ(field.text(), QStringLiteral("文化祭"));
    };

    frame().DispatchCommand(CMD_EVENTS);
    Pump();
    auto* view = dynamic_cast<CScr170v*>(frame().ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    auto* form = view->findChild<InputCellForm*>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(frame().DispatchCommand(CMD_NEW_RECORD));
    ASSERT_EQ(form->EditingIndex(), kEventNameCell);
    refuseEachWay(form->Editor(), &frame(), [form] { return form->EditingIndex(); });
    messages_.Answer(IDYES);  // 行事が変更されています。: closed without registering
    CloseActive();
    EXPECT_EQ(g_store.g_eventCount, events);

    const std::string weekday = Utf8(g_texts.g_weekdayNames[1]);
    frame().DispatchCommand(CMD_OTHER_NAMES);
    auto* names = dynamic_cast<COtherNamesView*>(frame().ActiveChild()->View());
    ASSERT_NE(names, nullptr);
    dialogs_.Answer<COtherNameDlg>(COtherNameDlg::kDialogId, [&](COtherNameDlg& d) {
        // The dialog is the active window once the events of its showing are done.
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        refuseEachWay(d.Form().Editor(), &d, [&d] { return d.CurrentCell(); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Escape closes the dialog unregistered";
    });
    names->OnLButtonDblClk(names->Table().ColumnX(1) + 4, names->Table().RowY(0) + 4);
    EXPECT_EQ(Utf8(g_texts.g_weekdayNames[1]), weekday);
    CloseActive();
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started_.folder())), "");
}

}  // namespace

namespace {
// The first teacher's name in the dictionary (its ten bytes without the blanks after it).
std::string FirstTeacherName() {
    std::array<char, 20> name;
    LookupCodeName(g_store.g_teachers[0].code, name);
    return Utf8(FieldText(name.data(), 10));
}
}  // namespace

// A teacher's dictionary name of ten bytes (橋本　彩花) under the eight-byte name column: the editor
// holds eight bytes and shows what a commit keeps (橋本　彩); Enter on it unchanged leaves the name as
// it was; a key typed at the limit is stopped; 橋本<LF>彩花 pasted over it shows 橋本 彩, which is
// what Enter stores.
TEST_F(RefusedCharacter, TheListsEditorTakesAsManyBytesAsTheNameColumnKeepsWhateverTheOldNameHeld) {
    CEditableListCtrl* list = OpenList(CMD_TEACHERS);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(g_store.g_teacherCount, 0);
    char name[10], abbreviation[5];
    SetField(name, Utf8ToSjis("橋本　彩花"));
    SetField(abbreviation, Utf8ToSjis("橋本"));
    std::array<char, 20> looked;
    ASSERT_EQ(SetCodeDictEntry(LookupCodeName(g_store.g_teachers[0].code, looked), name, abbreviation), 0);
    const auto openName = [&] {
        const QRect cell = list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return list->IsEditing() ? list->Editor() : nullptr;
    };
    CInPlaceEdit* editor = openName();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ByteLimit(), 8);
    EXPECT_EQ(editor->text(), QStringLiteral("橋本　彩"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(FirstTeacherName(), "橋本　彩花") << "confirmed unchanged, the name stays whole";

    editor = openName();
    ASSERT_NE(editor, nullptr);
    editor->end(false);
    TypeKeys(*editor, QStringLiteral("子"));
    EXPECT_EQ(editor->text(), QStringLiteral("橋本　彩")) << "a key past eight bytes is stopped";
    editor->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("橋本\n彩花"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("橋本 彩"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(FirstTeacherName(), "橋本 彩") << "the record keeps what the editor showed";
    EXPECT_TRUE(messages_.boxes().empty());
}
