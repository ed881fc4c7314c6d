// The piece set-up screens in the started program on the junior-high demo: from the teachers' load
// list to the piece detail of one teacher and back, pieces added through the add-lesson dialog
// and deleted, and the piece check on a school with a lesson of an unknown teacher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/pieces/add_lesson.h"
#include "screens/pieces/piece_printing.h"
#include "models/pieces/entity_loads.h"
#include "platform/dialog_items.h"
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
    explicit PieceScreensTest(const std::function<void(const fs::path&)>& prepare = {}) : PieceScreenFixture(prepare) {}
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
