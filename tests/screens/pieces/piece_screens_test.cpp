// The piece set-up screens in the started program on the junior-high demo: from the teachers' load
// list to the piece detail of one teacher and back, pieces added through the add-lesson dialog
// and deleted, the piece check on a school with a lesson of an unknown teacher, and its student
// check on the senior-high demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>

#include "data/host/draw_context.h"
#include "data/master/code_dict.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/basic/cell_edit.h"
#include "models/pieces/add_lesson.h"
#include "models/pieces/piece_detail.h"
#include "screens/pieces/piece_printing.h"
#include "models/pieces/entity_loads.h"
#include "platform/dialog_items.h"
#include "screens/basic/master_list_view.h"
#include "screens/pieces/add_lesson_dialog.h"
#include "screens/pieces/entity_load_view.h"
#include "screens/pieces/piece_check_view.h"
#include "screens/pieces/piece_detail_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

class PieceScreensTest : public PieceScreenFixture {
protected:
    explicit PieceScreensTest(const std::function<void(const fs::path&)>& prepare = {},
                              const fs::path& demo = DemoFolder())
        : PieceScreenFixture(prepare, demo) {}
};

TEST_F(PieceScreensTest, TeacherDetailAddsSharedPiecesAndTheListComesBackWithTheNewLoads) {
    const std::string pieceFile = ReadBytes(started_.folder() / "KLMPIEB0.DAT");
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_TEACHER));
    auto* list = Active<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(int(list->Rows().size()), g_store.g_teacherCount);
    // The first teacher with a lesson of its own.
    int teacher = 0;
    for (int t = 1; t <= g_store.g_teacherCount && teacher == 0; ++t)
        if (CountAddLessonRows(ADD_TEACHER_LESSON, t) > 0) teacher = t;
    ASSERT_GT(teacher, 0);
    list->DoubleClickRow(teacher - 1);
    Pump();
    EXPECT_FALSE(IsOpen(SCREEN_LESSONS_BY_TEACHER));
    auto* detail = Active<CScr240v>(SCREEN_TEACHER_LESSON_DETAIL);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Entity(), teacher);
    EXPECT_EQ(frame().ActiveChild()->windowTitle().toStdString(), "先生別コマ設定（詳細）");

    // Its first lesson is given to two classes at once; the teacher is allowed one period more
    // than it has now, so that the new pieces take it over the limit.
    const AddLessonChoice choice = AddLessonChoiceOf(ADD_TEACHER_LESSON, 0, teacher);
    ASSERT_GT(choice.row, 0);
    g_store.g_lessons[std::size_t(choice.row - 1)].classCount = 2;
    const int units = g_store.g_lessons[std::size_t(choice.row - 1)].hours;
    TeacherRec& t = g_store.g_teachers[std::size_t(teacher - 1)];
    const int load = t.assignedHours & 0xFF;
    t.periodsPerWeek = load + 1;
    const int lines = int(detail->ShownLines().size());
    const int pieces = g_store.g_pieceCount;
    ASSERT_GE(g_store.g_classCount, 4);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CAddLessonDlg>(CAddLessonDlg::kDialogId, [](CAddLessonDlg& d) {
            d.ClickLessonRow(0);
            EXPECT_TRUE(d.ClassListShown());
            for (int row : {3, 0, 2, 1}) d.ClickClassRow(row);
            EXPECT_EQ(d.MarkedClasses(), (std::vector<int>{1, 2, 3, 4}));
            EXPECT_TRUE(ClickDlgButton(&d, CAddLessonDlg::kRegisterId));
            EXPECT_TRUE(d.MarkedClasses().empty());
            EXPECT_FALSE(d.ButtonsShown());
            EXPECT_TRUE(ClickDlgButton(&d, CAddLessonDlg::kCloseId));
        });
        ASSERT_TRUE(frame().DispatchCommand(CMD_ADD_LESSON));
    }
    ASSERT_EQ(g_store.g_pieceCount, pieces + 4);
    for (int k = 0; k < 4; ++k) {
        const PieceRec& p = g_store.g_pieces[std::size_t(pieces + k)];
        EXPECT_EQ(IsPieceContRow(p), k % 2 == 1);
        EXPECT_EQ(FieldText(p.classCode), FieldText(g_store.g_classes[std::size_t(k)].code));
        EXPECT_EQ(FieldText(p.lessonCode), FieldText(choice.code));
    }
    EXPECT_EQ(t.assignedHours & 0xFF, load + 2 * units);
    EXPECT_EQ(int(detail->ShownLines().size()), lines + 2);
    EXPECT_TRUE(messages_.boxes().empty());

    CloseActive();
    EXPECT_FALSE(IsOpen(SCREEN_TEACHER_LESSON_DETAIL));
    list = Active<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(list, nullptr);
    // Counted again on opening: the same load, now above the limit, so the row is red.
    EXPECT_EQ(t.assignedHours & 0xFF, load + 2 * units);
    EXPECT_EQ(list->SelectedRow(), teacher - 1);
    EXPECT_EQ(list->RowColour(teacher - 1), RGB(255, 0, 0));
    EXPECT_EQ(list->Rows()[std::size_t(teacher - 1)].colour, LOAD_OVER);
    // The close wrote the piece file with the new pieces.
    EXPECT_NE(ReadBytes(started_.folder() / "KLMPIEB0.DAT"), pieceFile);
}

// The week-1 load a list row shows.
int ShownLoad(const CScr210v& list, int teacher) { return std::stoi(list.Rows()[std::size_t(teacher - 1)].count); }

// A lesson given to another teacher in 普通科目情報設定 (209) counts for its new teacher at once: the
// teachers' load list open beside the lesson list counts it when it comes to the front again, and
// the new teacher's detail lists its pieces (before, the lesson kept the index of its old teacher
// until the next start, and both screens showed the new teacher without them).
TEST_F(PieceScreensTest, ALessonGivenToAnotherTeacherInTheLessonListCountsForItOnThePieceScreens) {
    const auto& d = g_store;
    const auto code = [](const char* field) { return std::string(field, CODE_LEN); };
    // A lesson of one teacher row that has pieces of its own, is no member of a special subject
    // and can be given to another teacher of its subject area.
    int lesson = -1, units = 0, after = 0;
    std::set<int> lessonPieces;
    CellChoice choice;
    for (int l = 0; l < d.g_lessonCount && lesson < 0; ++l) {
        const LessonRec& r = d.g_lessons[std::size_t(l)];
        if (IsLessonContRow(r.code) || r.rowCount != 1 || FindTeacher(r.teacherCode) <= 0) continue;
        if (BuildCellChoice(SCREEN_SUBJECTS, l, 3, false, choice) != CELL_CHOICE_SHOWN) continue;
        int other = 0;
        for (const std::string& c : choice.codes)
            if (const int t = FindTeacher(c.data()); other == 0 && t > 0 && t != FindTeacher(r.teacherCode)) other = t;
        if (other == 0) continue;
        bool member = false;
        for (int s = 0; s < d.g_specialSubjectCount; ++s)
            member = member || code(d.g_specialSubjects[std::size_t(s)].lessonCode) == code(r.code);
        std::set<int> pieces;
        int hours = 0;
        for (int p = 1; p <= d.g_pieceCount; ++p) {
            const PieceRec& piece = d.g_pieces[std::size_t(p - 1)];
            if (IsPieceContRow(piece) || code(piece.lessonCode) != code(r.code)) continue;
            int block = 0, week1 = 0, week2 = 0;
            GetPieceUnits(piece, block, week1, week2);
            hours += week1;
            pieces.insert(p);
        }
        if (member || pieces.empty()) continue;
        lesson = l;
        after = other;
        units = hours;
        lessonPieces = pieces;
    }
    ASSERT_GE(lesson, 0);
    const int before = FindTeacher(d.g_lessons[std::size_t(lesson)].teacherCode);

    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_TEACHER));
    auto* list = Active<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(list, nullptr);
    const int oldLoad = ShownLoad(*list, before), newLoad = ShownLoad(*list, after);

    // 209 beside it: the lesson's teacher cell chosen anew, as the user picks from its list.
    ASSERT_TRUE(frame().DispatchCommand(CMD_SUBJECTS));
    auto* lessons = Active<CMasterListView>(SCREEN_SUBJECTS);
    ASSERT_NE(lessons, nullptr);
    ASSERT_EQ(BuildCellChoice(SCREEN_SUBJECTS, lesson, 3, false, choice), CELL_CHOICE_SHOWN);
    const auto entry = std::find(choice.codes.begin(), choice.codes.end(), code(d.g_teachers[std::size_t(after - 1)].code));
    ASSERT_NE(entry, choice.codes.end());
    lessons->OnCellClick(lesson, 3);
    QComboBox* teachers = lessons->List().Choice();
    ASSERT_NE(teachers, nullptr);
    teachers->setCurrentIndex(int(entry - choice.codes.begin()));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(teachers, &enter);
    ASSERT_EQ(FindTeacher(d.g_lessons[std::size_t(lesson)].teacherCode), after);

    // The load list comes to the front again and counts the lesson for its new teacher.
    CChildFrame* loads = started_.app().FrameOf(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(loads, nullptr);
    loads->mdiArea()->setActiveSubWindow(loads);
    Pump();
    EXPECT_EQ(ShownLoad(*list, after), newLoad + units);
    EXPECT_EQ(ShownLoad(*list, before), oldLoad - units);

    // The new teacher's detail lists the lesson's pieces.
    list->DoubleClickRow(after - 1);
    Pump();
    auto* detail = Active<CScr240v>(SCREEN_TEACHER_LESSON_DETAIL);
    ASSERT_NE(detail, nullptr);
    std::set<int> listed;
    for (int line = 0; line < int(detail->ShownLines().size()); ++line) listed.insert(PieceOfDetailLine(line, false));
    for (int piece : lessonPieces) EXPECT_TRUE(listed.count(piece)) << "piece " << piece;
}

TEST_F(PieceScreensTest, DetailDeletesTheSelectedPieceAfterTheQuestionAndTheRoomDetailOnlyShows) {
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_CLASS));
    auto* list = Active<CScr210v>(SCREEN_LESSONS_BY_CLASS);
    ASSERT_NE(list, nullptr);
    list->DoubleClickRow(0);
    Pump();
    auto* detail = Active<CScr240v>(SCREEN_CLASS_LESSON_DETAIL);
    ASSERT_NE(detail, nullptr);
    const int lines = int(detail->ShownLines().size());
    ASSERT_GT(lines, 0);
    detail->SetFullListing(true);
    EXPECT_GE(int(detail->ShownLines().size()), lines);
    detail->SetFullListing(false);
    detail->SelectLine(0);
    const int pieces = g_store.g_pieceCount;
    messages_.Answer(IDNO);
    ASSERT_TRUE(frame().DispatchCommand(CMD_DELETE_RECORD));
    EXPECT_EQ(g_store.g_pieceCount, pieces);
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CMD_DELETE_RECORD));
    EXPECT_LT(g_store.g_pieceCount, pieces);
    EXPECT_EQ(int(detail->ShownLines().size()), lines - 1);
    EXPECT_EQ(messages_.boxes().back().caption, "クラス別コマ設定（詳細）");
    // The print question carries the screen's title too.
    messages_.Answer(IDNO);
    ASSERT_TRUE(frame().DispatchCommand(CMD_PIECE_PRINT));
    EXPECT_EQ(messages_.boxes().back().text, "印字してもよろしいですか。");
    EXPECT_EQ(messages_.boxes().back().caption, "クラス別コマ設定（詳細）");
    CloseActive();
    ASSERT_NE(Active<CScr210v>(SCREEN_LESSONS_BY_CLASS), nullptr);
    CloseActive();

    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_ROOM));
    list = Active<CScr210v>(SCREEN_LESSONS_BY_ROOM);
    ASSERT_NE(list, nullptr);
    list->DoubleClickRow(0);
    Pump();
    auto* room = Active<CScr240v>(SCREEN_ROOM_LESSON_DETAIL);
    ASSERT_NE(room, nullptr);
    bool enabled = true, checked = false;
    for (int id : {CMD_ADD_LESSON, CMD_ADD_SPECIAL_SUBJECT, CMD_DELETE_RECORD, CMD_DELETE_ALL}) {
        ASSERT_TRUE(room->ScreenCommandState(id, enabled, checked));
        EXPECT_FALSE(enabled) << id;
    }
}

TEST_F(PieceScreensTest, TheLoadListsAskBeforePrintingUnderTheirTitles) {
    // The room list's window says 教室別コマ一覧, its title (the caption of its messages) 教室別コマ設定.
    const struct {
        int command, screen;
        const char* caption;
    } cases[] = {{CMD_LESSONS_BY_TEACHER, SCREEN_LESSONS_BY_TEACHER, "先生別コマ設定"},
                 {CMD_LESSONS_BY_CLASS, SCREEN_LESSONS_BY_CLASS, "クラス別コマ設定"},
                 {CMD_LESSONS_BY_ROOM, SCREEN_LESSONS_BY_ROOM, "教室別コマ設定"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(frame().DispatchCommand(c.command));
        ASSERT_NE(Active<CScr210v>(c.screen), nullptr);
        messages_.Answer(IDNO);
        ASSERT_TRUE(frame().DispatchCommand(CMD_PIECE_PRINT));
        EXPECT_EQ(messages_.boxes().back().text, "印字してもよろしいですか。");
        EXPECT_EQ(messages_.boxes().back().caption, c.caption);
        CloseActive();
    }
}

// A load list opens with the keyboard on its scroll bar: the arrow keys move the selected row, the
// page keys scroll five rows, Home and End leave the list as it is.
TEST_F(PieceScreensTest, TheLoadListTakesTheKeysOnItsBar) {
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_TEACHER));
    auto* list = Active<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(list, nullptr);
    frame().ActiveChild()->showNormal();
    frame().ActiveChild()->resize(800, 200);
    Pump();
    auto* bar = dynamic_cast<QScrollBar*>(GetDlgItem(list, 418));
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->maximum(), 5) << "the list shows all its rows";
    ASSERT_EQ(QApplication::focusWidget(), bar) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    const int first = list->SelectedRow();
    ASSERT_EQ(bar->value(), first);
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(list->SelectedRow(), first + 1);
    EXPECT_EQ(bar->value(), first) << "the selection is still in view";
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(list->SelectedRow(), first);
    for (int key : {int(Qt::Key_End), int(Qt::Key_Home)}) {
        QTest::keyClick(bar, Qt::Key(key));
        EXPECT_EQ(bar->value(), first) << key;
        EXPECT_EQ(list->SelectedRow(), first) << key;
    }
    QTest::keyClick(bar, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), std::min(first + 5, bar->maximum()));
    EXPECT_EQ(list->SelectedRow(), bar->value()) << "the selection comes to the first line in view";
}

TEST_F(PieceScreensTest, TeacherWithoutLessonsIsToldSoAndACleanSchoolHasNoAbnormalPieceToShow) {
    int teacher = 0;
    for (int t = 1; t <= g_store.g_teacherCount && teacher == 0; ++t)
        if (CountAddLessonRows(ADD_TEACHER_LESSON, t) == 0) teacher = t;
    ASSERT_GT(teacher, 0);
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSONS_BY_TEACHER));
    auto* list = Active<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
    ASSERT_NE(list, nullptr);
    list->DoubleClickRow(teacher - 1);
    Pump();
    ASSERT_NE(Active<CScr240v>(SCREEN_TEACHER_LESSON_DETAIL), nullptr);
    messages_.Answer(IDOK);
    {
        ScriptedDialogs none;
        ASSERT_TRUE(frame().DispatchCommand(CMD_ADD_LESSON));
    }
    EXPECT_EQ(messages_.boxes().back().text, "科目がありません。");
    EXPECT_EQ(messages_.boxes().back().caption, "先生別コマ設定（詳細）");
    CloseActive();
    CloseActive();

    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSON_CHECK));
    auto* check = Active<CScr390v>(SCREEN_LESSON_CHECK);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->StatusText(0), "正 常");
    messages_.Answer(IDOK);
    {
        ScriptedDialogs none;
        check->Show(0);
    }
    EXPECT_EQ(messages_.boxes().back().text, "異常コマはありません。");
}

// The demo with its first lesson given to a teacher the school does not have.
class PieceCheckScreenTest : public PieceScreensTest {
protected:
    PieceCheckScreenTest()
        : PieceScreensTest([](const fs::path& folder) {
              const fs::path file = folder / "KLMLESB0.DAT";
              std::string bytes = ReadBytes(file);
              const std::string line = "L0001     ,L000001001,S000000001,  1,T000000003,";
              const std::size_t at = bytes.find(line);
              ASSERT_NE(at, std::string::npos);
              bytes.replace(at + line.size() - 11, 10, "T000000999");
              WriteBytes(file, bytes);
          }) {}
};

TEST_F(PieceCheckScreenTest, UnknownTeacherMakesTheConsistencyCheckAbnormalAloneAndTheCheckChangesNoFile) {
    const std::map<std::string, std::string> before = FolderBytes(started_.folder());
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(frame().DispatchCommand(CMD_LESSON_CHECK));
        auto* check = Active<CScr390v>(SCREEN_LESSON_CHECK);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->StatusText(0), "異 常");
        EXPECT_EQ(check->StatusColour(0), RGB(255, 0, 0));
        for (int other : {1, 2}) {
            EXPECT_EQ(check->StatusText(other), "正 常") << other;
            EXPECT_EQ(check->StatusColour(other), RGB(0, 0, 255));
        }
        // Junior high: no student check, and the class-day check has no status.
        EXPECT_EQ(check->StatusText(3), "");
        EXPECT_EQ(check->StatusText(4), "");
        {
            ScriptedDialogs dialogs;
            dialogs.Answer<CCheckListDlg>(CScr390v::kConsistencyDialog, [](CCheckListDlg& d) {
                ASSERT_FALSE(d.Shown().empty());
                EXPECT_TRUE(d.Shown()[0].red[2]);
                EXPECT_TRUE(ClickDlgButton(&d, CCheckListDlg::kCloseId));
            });
            for (int dialog : {CScr390v::kTeacherHoursDialog, CScr390v::kSlotTeachersDialog, CScr390v::kClassDayDialog})
                dialogs.Press(dialog, dialog == CScr390v::kSlotTeachersDialog ? CSlotTeacherCheckDlg::kCloseId : CCheckListDlg::kCloseId);
            for (int i = 0; i < 4; ++i) check->Show(i);
        }
        EXPECT_EQ(check->StatusText(0), "異 常");
        CloseActive();
        EXPECT_EQ(FolderBytes(started_.folder()), before) << "run " << run;
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

// A drawn text without the blanks around it, in UTF-8.
std::string Trimmed(const std::string& sjis) {
    const std::size_t first = sjis.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return Utf8(sjis.substr(first, sjis.find_last_not_of(' ') - first + 1));
}

// The senior-high demo with its first student choosing two lessons of one elective group (芸術選択,
// whose three lessons share their periods).
class StudentCheckScreenTest : public PieceScreensTest {
protected:
    StudentCheckScreenTest()
        : PieceScreensTest(
              [](const fs::path& folder) {
                  const fs::path file = folder / "KLMSTDB0.DAT";
                  std::string bytes = ReadBytes(file);
                  const std::string first = "E000000001,0,  1,  0,  2,C000000001,Q000000001,          \r\n"
                                            "ECONT     ,0,  0,  0,  0,          ,          ,L0025     \r\n";
                  const std::size_t at = bytes.find(first);
                  ASSERT_NE(at, std::string::npos);
                  bytes.replace(at, first.size(),
                                "E000000001,0,  2,  0,  4,C000000001,Q000000001,          \r\n"
                                "ECONT     ,0,  0,  0,  0,          ,          ,L0025     \r\n"
                                "ECONT     ,0,  0,  0,  0,          ,          ,L0024     \r\n");
                  WriteBytes(file, bytes);
              },
              SeniorDemoFolder()) {}
};

TEST_F(StudentCheckScreenTest, StudentListShowsTheMasterColumnsOfTheConflictingStudentsOnly) {
    ASSERT_TRUE(frame().DispatchCommand(CMD_LESSON_CHECK));
    auto* check = Active<CScr390v>(SCREEN_LESSON_CHECK);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->StatusText(4), "異 常");
    std::vector<std::string> texts;
    int rows = -1;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CStudentSelectionCheckDlg>(CStudentSelectionCheckDlg::kDialogId, [&](CStudentSelectionCheckDlg& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "生徒選択状況チェック");
            CMasterListTable table = d.Table();
            rows = table.rowCount;
            EXPECT_EQ(Utf8(std::string(table.HeaderText())),
                      "No.@生徒名@略&号@性&別@クラス名@コース名@科目&数@合計&単位@");
            EXPECT_EQ(table.selectedRow, -1) << "no row is drawn as the selected one";
            RecordingDrawContext dc;
            table.DrawRows(dc);
            for (const auto& call : dc.calls)
                if (call.op == "text") texts.push_back(Trimmed(call.text));
            EXPECT_TRUE(ClickDlgButton(&d, CStudentSelectionCheckDlg::kCloseId));
        });
        check->Show(4);
    }
    ASSERT_EQ(rows, 1) << "only the student whose choices share a period";
    // No., name, abbreviation, sex, class, course, subjects, units.
    std::array<char, 20> name{}, className{};
    LookupCodeName(g_store.g_students[0].code, name);
    LookupCodeName(g_store.g_students[0].classCode, className);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], Trimmed(std::string(name.data(), 8)));
    EXPECT_EQ(texts[3], "男");
    EXPECT_EQ(texts[4], Trimmed(std::string(className.data(), 10)));
    EXPECT_EQ(texts[6], "2");
    EXPECT_EQ(texts[7], "4");
}

}  // namespace

namespace {

TEST(SlotTeacherGrid, TenDayCycleShowsSevenDaysAndScrollsNoFurtherThanTheLastDay) {
    SlotCounts counts;
    counts.days = 10;
    counts.periods = 2;
    counts.teachers.assign(20, 3);
    counts.classes.assign(20, 2);
    counts.classes[std::size_t(9 * 2 + 1)] = 4;  // day 10, period 2
    CSlotTeacherCheckDlg dialog(counts);
    dialog.InitDialog();
    EXPECT_EQ(dialog.DaysShown(), 7);
    dialog.ScrollTo(5);
    EXPECT_EQ(dialog.FirstDay(), 3);
    EXPECT_EQ(dialog.CellText(10, 2, 0), "  3 ");
    EXPECT_EQ(dialog.CellText(10, 2, 1), "/  4");
    EXPECT_TRUE(dialog.CellShort(10, 2));
    EXPECT_FALSE(dialog.CellShort(10, 1));
}

}  // namespace
