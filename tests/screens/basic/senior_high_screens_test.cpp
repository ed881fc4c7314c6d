// The senior-high screens in the program started on the senior-high demo: a course's members by
// click and picker from the course list, a student's choices with a collision marked and コース設定,
// an elective group's slots, join marks and settings, and the pair counts of the subject selection
// view with the students behind a count.
#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStyleHints>
#include <QToolBar>

#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
#include "data/master/propagation.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "models/basic/cell_text.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/senior_high_views.h"
#include "models/basic/student_subjects.h"
#include "platform/dialog_items.h"
#include "screens/basic/master_list_view.h"
#include "screens/basic/senior_high_screens.h"
#include "screens/common/list_commands.h"
#include "screens/common/subject_dialogs.h"
#include "shell/screen_table.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/timed_mouse.h"

#include <QTest>
#include <QWindow>

namespace {
using namespace basic_screen_test;

constexpr int kScienceGroup = 1;  // 理科選択 of the demo: 物理 and 生物 on the same three slots

std::string Code(const char* field) { return std::string(field, 10); }

class SeniorHighScreens : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    template <class View>
    View* Active() {
        Pump();
        CChildFrame* child = frame().ActiveChild();
        return child ? dynamic_cast<View*>(child->View()) : nullptr;
    }
    template <class View>
    View* Open(int command) {
        frame().DispatchCommand(command);
        return Active<View>();
    }
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }
    // The list rows (ElectiveLessonRows order) of the two science lessons.
    static std::vector<int> ScienceRows() {
        std::vector<int> rows;
        const std::vector<int> lessons = ElectiveLessonRows();
        for (int m = 1; m <= 2; ++m) {
            const std::string code = ElectiveMemberLesson(kScienceGroup, m);
            for (std::size_t r = 0; r < lessons.size(); ++r)
                if (Code(g_store.g_lessons[std::size_t(lessons[r])].code) == code) rows.push_back(int(r));
        }
        return rows;
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    StartedApp started_{{}, SeniorDemoFolder()};
};

TEST_F(SeniorHighScreens, CourseMembersByClickAndPickerAndTheListComesBack) {
    auto* list = Open<CMasterListView>(CMD_COURSES);
    ASSERT_NE(list, nullptr);
    list->OnCellClick(0, 1);
    auto* course = Active<CScrCourse>();
    ASSERT_NE(course, nullptr) << "a click on 科目数 opens the course";
    EXPECT_EQ(course->Head(), 1);
    CourseRec head{};
    ASSERT_EQ(GetCourse(1, head), 0);
    const int members = head.rowCount;
    EXPECT_EQ(course->HeadingValues()[0], std::string(head.name, 20));

    const std::vector<std::vector<std::string>> rows = course->ShownRows();
    const auto free = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "   "; });
    ASSERT_NE(free, rows.end());
    const int row = int(free - rows.begin());
    course->ClickRow(row);
    EXPECT_EQ(course->ShownRows()[std::size_t(row)][0], "\x81\x9C ");
    EXPECT_EQ(course->HeadingValues()[1], FormatCellNumber("%4d", members + 1));
    const std::string added = Code(g_store.g_courses[1].lessonCode);
    EXPECT_EQ(added, Code(g_store.g_lessons[std::size_t(ElectiveLessonRows()[std::size_t(row)])].code))
        << "the member goes right after the head";
    course->ClickRow(row);
    EXPECT_EQ(course->ShownRows()[std::size_t(row)][0], "   ");
    ASSERT_EQ(GetCourse(1, head), 0);
    EXPECT_EQ(head.rowCount, members);

    // 科目追加: the picker adds the lesson picked; the same lesson a second time is refused.
    int picked = -1;
    dialogs_.Answer<CSubjectPickerDlg>(CSubjectPickerDlg::kDialogId, [&](CSubjectPickerDlg& picker) {
        for (int r = 0; r < CountPickerLessons(kPickerCourse) && picked < 0; ++r)
            if (CourseMemberOf(1, g_store.g_lessons[std::size_t(PickerLessonRow(kPickerCourse, r) - 1)].code) == 0) picked = r;
        picker.Table().SetSelectedRow(picked);
        EXPECT_EQ(picker.OnRegister(), 1);
        messages_.Answer(IDOK);
        EXPECT_EQ(picker.OnRegister(), 0);
        ClickDlgButton(&picker, CSubjectPickerDlg::kCloseId);
    });
    course->OnAddSubject();
    ASSERT_GE(picked, 0);
    ASSERT_EQ(GetCourse(1, head), 0);
    EXPECT_EQ(head.rowCount, members + 1);
    EXPECT_EQ(course->HeadingValues()[1], FormatCellNumber("%4d", members + 1));

    CloseActive();
    EXPECT_NE(Active<CMasterListView>(), nullptr) << "closing the course brings the course list back";
    EXPECT_EQ(g_store.g_coursesDirty, 0) << "the close saved the courses";
}

TEST_F(SeniorHighScreens, StudentChoicesMarkTheCollisionAndCourseSettingReversesTheMembers) {
    auto* list = Open<CMasterListView>(CMD_STUDENTS);
    ASSERT_NE(list, nullptr);
    list->OnCellClick(0, 5);
    auto* student = Active<CScrStudent>();
    ASSERT_NE(student, nullptr);
    const int head = student->Head();
    ASSERT_EQ(head, GetStudentHeadIndex(1));

    // Both science lessons take the same slots of their group: each choice collides.
    const std::vector<int> science = ScienceRows();
    ASSERT_EQ(science.size(), 2u);
    for (int row : science)
        if (student->Marks()[std::size_t(row)] == kNotChosen) student->ClickRow(row);
    for (int row : science) EXPECT_EQ(student->Marks()[std::size_t(row)], kChosenColliding) << row;
    student->ClickRow(science[1]);
    EXPECT_EQ(student->Marks()[std::size_t(science[0])], kChosen) << "alone, the choice no longer collides";
    EXPECT_EQ(student->Marks()[std::size_t(science[1])], kNotChosen);

    // コース設定 replaces the choices by the course's members in reverse order.
    StudentRec record{};
    ASSERT_EQ(GetStudent(head, record), 0);
    const int course = FindCourse(record.courseCode, g_store.g_courseCount);
    ASSERT_GT(course, 0);
    CourseRec courseHead{};
    ASSERT_EQ(GetCourse(course, courseHead), 0);
    std::vector<std::string> members;
    for (int k = 1; k <= courseHead.rowCount; ++k) members.push_back(Code(g_store.g_courses[std::size_t(course - 1 + k)].lessonCode));
    ASSERT_FALSE(members.empty());
    messages_.Answer(IDYES);
    ASSERT_TRUE(frame().DispatchCommand(CScrStudent::kCourseCommand));
    EXPECT_EQ(messages_.boxes().back().text, "コースによる設定を行ってよろしいですか。");
    ASSERT_EQ(GetStudent(head, record), 0);
    std::vector<std::string> choices;
    for (int k = 1; k <= record.rowCount; ++k) choices.push_back(Code(g_store.g_students[std::size_t(head - 1 + k)].lessonCode));
    std::reverse(members.begin(), members.end());
    EXPECT_EQ(choices, members);
    EXPECT_EQ(student->HeadingValues()[4], FormatCellNumber("%4d", int(members.size())));

    CloseActive();
    EXPECT_NE(Active<CMasterListView>(), nullptr) << "closing the student brings the student list back";
}

// The course and student details, opened from their lists (which close), show their own toolbars;
// 上へ移動/下へ移動 there move the record shown one place in its list, as the list's own buttons do,
// and the detail goes on showing it.
TEST_F(SeniorHighScreens, CourseAndStudentDetailsShowTheirToolbarsAndMoveTheirRecordOnePlace) {
    auto* courses = Open<CMasterListView>(CMD_COURSES);
    ASSERT_NE(courses, nullptr);
    courses->OnCellClick(0, 1);
    auto* course = Active<CScrCourse>();
    ASSERT_NE(course, nullptr);
    const std::string first = course->HeadingValues()[0];
    EXPECT_FALSE(frame().ToolBar(209)->isHidden());
    frame().UpdateCommandUi();
    for (int command : {CMD_MOVE_UP, CMD_MOVE_DOWN}) {
        QAction* button = frame().ToolBarButton(209, command);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled()) << command;
    }
    ASSERT_TRUE(frame().DispatchCommand(CMD_MOVE_DOWN));
    EXPECT_GT(course->Head(), 1);
    EXPECT_EQ(g_seniorHigh.g_selCourse, course->Head());
    EXPECT_EQ(course->HeadingValues()[0], first) << "the detail shows the course it moved";
    CourseRec head{};
    ASSERT_EQ(GetCourse(1, head), 0);
    EXPECT_NE(std::string(head.name, 20), first) << "the next course is first now";
    ASSERT_TRUE(frame().DispatchCommand(CMD_MOVE_UP));
    EXPECT_EQ(course->Head(), 1);
    ASSERT_TRUE(frame().DispatchCommand(CMD_MOVE_UP));
    EXPECT_EQ(course->Head(), 1) << "the first course moves no higher";
    CloseActive();

    auto* students = Open<CMasterListView>(CMD_STUDENTS);
    ASSERT_NE(students, nullptr);
    students->OnCellClick(0, 5);
    auto* student = Active<CScrStudent>();
    ASSERT_NE(student, nullptr);
    const std::vector<std::string> shown = student->HeadingValues();
    EXPECT_FALSE(frame().ToolBar(129)->isHidden());
    ASSERT_TRUE(frame().DispatchCommand(CMD_MOVE_DOWN));
    EXPECT_EQ(student->Head(), GetStudentHeadIndex(2));
    EXPECT_EQ(g_seniorHigh.g_selStudent, student->Head());
    EXPECT_EQ(student->HeadingValues(), shown) << "the detail shows the student it moved";
    ASSERT_TRUE(frame().DispatchCommand(CMD_MOVE_UP));
    EXPECT_EQ(student->Head(), GetStudentHeadIndex(1));
    EXPECT_TRUE(messages_.boxes().empty());
}

// The pointer on a button of the detail screens shows what the button does in the status bar.
TEST_F(SeniorHighScreens, TheDetailScreensButtonsSayWhatTheyDoInTheStatusBar) {
    // Wide enough for every button of the toolbars.
    frame().showNormal();
    frame().resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    auto prompt = [this](QWidget* button) {
        EXPECT_NE(button, nullptr);
        if (!button) return std::string();
        QTest::mouseMove(button);
        QApplication::processEvents();
        return frame().statusBar()->currentMessage().toStdString();
    };
    auto toolButton = [this](int bar, int command) {
        QAction* action = frame().ToolBarButton(bar, command);
        return action ? frame().ToolBar(bar)->widgetForAction(action) : nullptr;
    };

    auto* courses = Open<CMasterListView>(CMD_COURSES);
    ASSERT_NE(courses, nullptr);
    courses->OnCellClick(0, 1);
    auto* course = Active<CScrCourse>();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(prompt(toolButton(209, CScrCourse::kSortCommand)), "登録情報の並べ替え");
    EXPECT_EQ(prompt(toolButton(209, CScrCourse::kRenameCommand)), "コース名称の変更");
    EXPECT_EQ(prompt(GetDlgItem(course, CScrCourse::kAddSubjectId)), "コマに科目の追加設定");
    CloseActive();
    CloseActive();

    auto* students = Open<CMasterListView>(CMD_STUDENTS);
    ASSERT_NE(students, nullptr);
    students->OnCellClick(0, 5);
    ASSERT_NE(Active<CScrStudent>(), nullptr);
    EXPECT_EQ(prompt(toolButton(129, CScrStudent::kRenameCommand)), "生徒名称の変更");
    EXPECT_EQ(prompt(toolButton(129, CScrStudent::kCourseCommand)), "ｺｰｽ情報の選択科目をもとに生徒の科目を選択します。");
    EXPECT_EQ(prompt(toolButton(129, CScrStudent::kSortCommand)), "登録情報の並べ替え");
    CloseActive();
    CloseActive();

    auto* groups = Open<CScr800v>(CMD_ELECTIVE_GROUPS);
    ASSERT_NE(groups, nullptr);
    groups->OnCellDoubleClick(kScienceGroup, 2);
    ASSERT_NE(Active<CScr800s>(), nullptr);
    EXPECT_EQ(prompt(toolButton(245, CScr800s::kChangeCommand)), "選択群名称の変更");
    EXPECT_TRUE(messages_.boxes().empty());
}

// A user's double click on a course or a student of its list: the first click opens the course's
// members (806) or the student's choices (807), and the second lands on the screen that has just
// opened, on a lesson row, wherever the hand moved between the clicks. Within the double-click time
// it changes no member or choice and no file is written, however long the screen took to open; a
// click after that time is the screen's.
TEST_F(SeniorHighScreens, DoubleClickThatOpensACourseOrAStudentChangesNothingThereWhereverItsSecondClickLands) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    const int interval = QApplication::doubleClickInterval();
    ASSERT_LT(QApplication::styleHints()->mouseDoubleClickDistance(), 8) << "8 px must lie past the distance";
    struct Case {
        const char* what;
        int listCommand;
        int openColumn;  // the column whose click opens the detail screen
        int after;       // ms of event time from the first press to the second
        QPoint move;     // from the first click's place to the second's
        bool taken;
    };
    const Case cases[] = {
        {"a course, the double click", CMD_COURSES, 1, 120, {}, false},
        {"a course, moved 8 px at the end of the double-click time", CMD_COURSES, 1, interval - 1, {8, 0}, false},
        {"a student, the double click", CMD_STUDENTS, 5, 120, {}, false},
        {"a student, moved 8 px at the end of the double-click time", CMD_STUDENTS, 5, interval - 1, {0, 8}, false},
        {"a student, a click after the double-click time", CMD_STUDENTS, 5, interval, {0, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool course = c.listCommand == CMD_COURSES;
        // The centre of a record's opening cell in the list screen now open (frame coordinates).
        auto cellPoint = [&](int row) {
            CEditableListCtrl& table = Active<CMasterListView>()->List();
            return table.viewport()->mapTo(&frame(), table.visualRect(table.model()->index(row, c.openColumn)).center());
        };
        // The detail screen's lesson row under a point of the frame (-1 none), and what it shows.
        auto rowAt = [&](QPoint at) {
            QWidget* view = frame().ActiveChild() ? frame().ActiveChild()->View() : nullptr;
            const QPoint global = frame().mapToGlobal(at);
            if (auto* detail = dynamic_cast<CScrCourse*>(view)) return detail->RowAtGlobal(global);
            if (auto* detail = dynamic_cast<CScrStudent*>(view)) return detail->RowAtGlobal(global);
            return -1;
        };
        // The marks of the lesson rows (a member of the course, a choice of the student).
        auto shown = [&] {
            std::vector<std::string> marks;
            for (const auto& row : course ? Active<CScrCourse>()->ShownRows() : Active<CScrStudent>()->ShownRows())
                marks.push_back(row[0]);
            return marks;
        };
        auto detailOpen = [&] { return course ? Active<CScrCourse>() != nullptr : Active<CScrStudent>() != nullptr; };

        // The first record's cell, moved, put in the middle of the detail screen's first lesson row:
        // the list's window is moved down as far as needed (the user may have put it anywhere).
        auto* list = Open<CMasterListView>(c.listCommand);
        ASSERT_NE(list, nullptr);
        const QPoint cell = cellPoint(0) + c.move;
        list->OnCellClick(0, c.openColumn);
        ASSERT_TRUE(detailOpen());
        int top = -1, bottom = -1;
        for (int y = 0; y < frame().height() && (top < 0 || bottom < 0); ++y) {
            const bool onFirstRow = rowAt({cell.x(), y}) == 0;
            if (top < 0 && onFirstRow) top = y;
            if (top >= 0 && !onFirstRow) bottom = y;
        }
        ASSERT_GE(top, 0) << "the detail screen shows no lesson row below the cell";
        CloseActive();
        ASSERT_NE(Active<CMasterListView>(), nullptr);
        CChildFrame* listWindow = frame().ActiveChild();
        ASSERT_GE((top + bottom) / 2, cell.y());
        listWindow->move(listWindow->pos() + QPoint(0, (top + bottom) / 2 - cell.y()));
        Pump();
        const int record = 0;
        const FolderState before = ReadFolderState(started_.folder());

        // The double click as the window system delivers it: the screen opens between its clicks.
        const int time = timed_mouse::TimeAfterAll();
        const QPoint at = cellPoint(record);
        timed_mouse::Send(frame(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, time);
        Pump();
        timed_mouse::Send(frame(), QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton, time + 20);
        ASSERT_TRUE(detailOpen());
        ASSERT_GE(rowAt(at + c.move), 0);
        const std::vector<std::string> rows = shown();
        // A busy machine: the screen took longer than the double-click time to open. The second
        // click's own time alone tells whether it ends the double click.
        QTest::qSleep(interval + 10);
        timed_mouse::Click(frame(), at + c.move, time + c.after, QPoint(2, 3));
        Pump();
        timed_mouse::LetQTestFollow(time + c.after);
        if (c.taken) {
            EXPECT_NE(shown(), rows) << "a click after the double-click time toggles the row";
        } else {
            EXPECT_EQ(shown(), rows) << "a row was toggled by the double click";
        }
        // The detail screen closes and brings its list back, which closes too.
        CloseActive();
        ASSERT_NE(Active<CMasterListView>(), nullptr);
        CloseActive();
        if (!c.taken) {
            EXPECT_TRUE(ReadFolderState(started_.folder()) == before) << "a file was written";
        }
    }
}

// A double click on the close box of a course's members (806) or a student's choices (807) shown
// maximized, whose box sits at the right of the main window's menu bar: the first click closes the
// screen and brings its list back, maximized, with its own box at the same place. The second click
// was the closed screen's: the list stays, whether it came back before the second press or after.
TEST_F(SeniorHighScreens, DoubleClickOnTheCloseBoxOfAMaximizedDetailClosesOnlyTheDetail) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    struct Case {
        const char* what;
        int listCommand;
        int openColumn;  // the column whose click opens the detail screen
        bool listBackBeforeTheSecondPress;
        int behind;  // the command of a screen open behind (0 none)
    };
    const Case cases[] = {
        {"a course's members, the list back between the clicks", CMD_COURSES, 1, true, 0},
        {"a student's choices, the list back between the clicks", CMD_STUDENTS, 5, true, 0},
        {"a course's members, the list back after the double click", CMD_COURSES, 1, false, 0},
        // The screen behind comes to the front with its close box where the detail's was, until
        // the list comes back.
        {"a course's members, the student list behind", CMD_COURSES, 1, false, CMD_STUDENTS},
    };
    auto open = [this](int screen) {
        int count = 0;
        for (IScreenFrame* f : frame().ScreenFrames())
            if (!f->Destroyed() && f->Screen() == screen) ++count;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int listScreen = c.listCommand == CMD_COURSES ? SCREEN_COURSES : SCREEN_STUDENTS;
        if (c.behind) {
            ASSERT_NE(Open<CMasterListView>(c.behind), nullptr);
        }
        auto* list = Open<CMasterListView>(c.listCommand);
        ASSERT_NE(list, nullptr);
        list->OnCellClick(0, c.openColumn);
        Pump();
        CChildFrame* detail = frame().ActiveChild();
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(detail->Screen(), listScreen);
        detail->showMaximized();
        Pump();
        QWidget* controls = frame().menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(controls, nullptr);
        ASSERT_TRUE(controls->isVisible()) << "the maximized screen's buttons are in the menu bar";
        // The close box: the last of the buttons.
        const QPoint box = controls->mapTo(&frame(), QPoint(controls->width() - 6, controls->height() / 2));
        const FolderState before = ReadFolderState(started_.folder());

        const int time = timed_mouse::TimeAfterAll();
        timed_mouse::Click(frame(), box, time, QPoint(0, 0));
        if (c.listBackBeforeTheSecondPress) {
            Pump();
            ASSERT_NE(frame().ActiveChild(), nullptr);
            ASSERT_EQ(frame().ActiveChild()->Screen(), listScreen) << "the first click closes the detail";
            ASSERT_TRUE(frame().ActiveChild()->isMaximized());
            QWidget* listControls = frame().menuBar()->cornerWidget(Qt::TopRightCorner);
            ASSERT_NE(listControls, nullptr);
            ASSERT_TRUE(listControls->isVisible());
            ASSERT_EQ(listControls->mapTo(&frame(), QPoint(listControls->width() - 6, listControls->height() / 2)), box)
                << "the list's close box is at the same place";
        }
        timed_mouse::Click(frame(), box, time + 150, QPoint(0, 0));
        Pump();
        timed_mouse::LetQTestFollow(time + 150);
        EXPECT_EQ(open(listScreen), 1) << "the list closed";
        if (c.behind) {
            EXPECT_EQ(open(SCREEN_STUDENTS), 1) << "the screen behind closed";
        }
        EXPECT_TRUE(ReadFolderState(started_.folder()) == before) << "a file was written";
        EXPECT_TRUE(messages_.boxes().empty());
        // A click on its close box after the double-click time closes the list.
        if (open(listScreen) == 1) {
            EXPECT_EQ(frame().ActiveChild()->Screen(), listScreen);
            timed_mouse::Click(frame(), box, time + 20 * QApplication::doubleClickInterval(), QPoint(0, 0));
            Pump();
            EXPECT_EQ(open(listScreen), 0);
        }
        timed_mouse::LetQTestFollow(time + 20 * QApplication::doubleClickInterval());
        while (frame().ActiveChild()) CloseActive();
    }
}

// A double click on the close box of a screen in front of another that was open already (the list
// of students behind the list of courses): the first click closes the front screen and the one behind
// comes up, its own close box at the same place (both maximized), or a cell of its list under the
// pointer (both shown normal, the front screen's close box over the first student's name). The
// second click was the closed screen's: the screen behind stays open and no edit begins in it,
// whether the second press comes once the front screen has gone or (maximized) before.
TEST_F(SeniorHighScreens, TheSecondClickOfADoubleClickThatClosedAScreenActsOnNothingBehindIt) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    const struct {
        const char* what;
        bool maximized;
        bool goneBeforeTheSecondPress;
    } cases[] = {
        {"maximized, gone before the second press", true, true},
        {"maximized, going", true, false},
        {"normal, gone before the second press", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* behind = Open<CMasterListView>(CMD_STUDENTS);
        ASSERT_NE(behind, nullptr);
        CChildFrame* behindFrame = frame().ActiveChild();
        auto* front = Open<CMasterListView>(CMD_COURSES);
        ASSERT_NE(front, nullptr);
        CChildFrame* frontFrame = frame().ActiveChild();
        QPoint box;
        CEditableListCtrl* list = &behind->List();
        if (c.maximized) {
            frontFrame->showMaximized();
            Pump();
            QWidget* controls = frame().menuBar()->cornerWidget(Qt::TopRightCorner);
            ASSERT_NE(controls, nullptr);
            box = controls->mapTo(&frame(), QPoint(controls->width() - 6, controls->height() / 2));
        } else {
            behindFrame->showNormal();
            behindFrame->setGeometry(0, 0, 1100, 600);
            frontFrame->showNormal();
            Pump();
            // The front screen's close box, put over the name of the first student behind.
            QStyleOptionTitleBar bar;
            bar.initFrom(frontFrame);
            bar.subControls = QStyle::SC_All;
            bar.titleBarFlags = frontFrame->windowFlags();
            bar.titleBarState = frontFrame->windowState();
            bar.rect = QRect(0, 0, 600, frontFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frontFrame));
            const QRect close =
                frontFrame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, frontFrame);
            ASSERT_FALSE(close.isEmpty());
            const QRect name = list->visualRect(list->model()->index(0, 0));
            const QPoint target = list->viewport()->mapTo(behindFrame->parentWidget(), name.center());
            frontFrame->setGeometry(QRect(target - close.center(), QSize(600, 400)));
            Pump();
            box = frontFrame->mapTo(&frame(), close.center());
        }
        const std::vector<std::string> rows = [&] {
            std::vector<std::string> all;
            for (int r = 0; r < list->GetItemCount(); ++r) all.push_back(CellText(*list, r, 0));
            return all;
        }();

        const int time = timed_mouse::TimeAfterAll();
        timed_mouse::Click(frame(), box, time, QPoint(0, 0));
        if (c.goneBeforeTheSecondPress) {
            Pump();
            ASSERT_EQ(frame().ActiveChild(), behindFrame) << "the first click closes the front screen";
        }
        timed_mouse::Click(frame(), box, time + 150, QPoint(0, 0));
        Pump();
        timed_mouse::LetQTestFollow(time + 150);
        ASSERT_EQ(frame().ActiveChild(), behindFrame) << "the screen behind closed";
        EXPECT_FALSE(list->IsEditing()) << "an edit began in the screen behind";
        std::vector<std::string> after;
        for (int r = 0; r < list->GetItemCount(); ++r) after.push_back(CellText(*list, r, 0));
        EXPECT_EQ(after, rows);
        EXPECT_TRUE(messages_.boxes().empty());
        while (frame().ActiveChild()) CloseActive();
    }
}

// A click on the cell of a course or a student that opens its detail screen, and a second press on
// the list before the list has gone (its close comes from the event loop, after the press already
// waiting): below the rows, where a press begins a new row, or on another row. The list is going: the
// press does nothing there, no row is begun or committed, no message shows and no file is written.
TEST_F(SeniorHighScreens, APressOnAListThatHasPostedItsCloseDoesNothing) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    struct Case {
        const char* what;
        int listCommand;
        int openColumn;  // the column whose click opens the detail screen
        bool belowTheRows;  // else on the second row's name
    };
    const Case cases[] = {
        {"a course, then below the rows", CMD_COURSES, 1, true},
        {"a course, then the second row", CMD_COURSES, 1, false},
        {"a student, then below the rows", CMD_STUDENTS, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool course = c.listCommand == CMD_COURSES;
        auto* list = Open<CMasterListView>(c.listCommand);
        ASSERT_NE(list, nullptr);
        frame().ActiveChild()->showMaximized();
        Pump();
        CEditableListCtrl& table = list->List();
        ASSERT_GE(table.rowCount(), 2);
        auto cellPoint = [&](int row, int column) {
            return table.viewport()->mapTo(&frame(), table.visualRect(table.model()->index(row, column)).center());
        };
        const QPoint open = cellPoint(0, c.openColumn);
        const QPoint last = cellPoint(table.rowCount() - 1, 0);
        const QPoint second = c.belowTheRows ? last + QPoint(0, 3 * table.rowHeight(0)) : cellPoint(1, 0);
        ASSERT_LT(table.viewport()->mapFrom(&frame(), second).y(), table.viewport()->height());
        const int records = course ? g_store.g_courseCount : g_store.g_studentCount;
        const std::size_t boxes = messages_.boxes().size();
        const FolderState before = ReadFolderState(started_.folder());

        const int time = timed_mouse::TimeAfterAll();
        timed_mouse::Click(frame(), open, time, QPoint(0, 0));
        timed_mouse::Click(frame(), second, time + 150, QPoint(0, 0));
        Pump();
        timed_mouse::LetQTestFollow(time + 150);
        EXPECT_EQ(messages_.boxes().size(), boxes) << messages_.boxes().back().text;
        EXPECT_EQ(course ? g_store.g_courseCount : g_store.g_studentCount, records);
        EXPECT_TRUE(ReadFolderState(started_.folder()) == before) << "a file was written";
        EXPECT_EQ(course ? g_seniorHigh.g_selCourse : g_seniorHigh.g_selStudent, 1);
        ASSERT_NE(frame().ActiveChild(), nullptr);
        EXPECT_EQ(course ? Active<CScrCourse>() != nullptr : Active<CScrStudent>() != nullptr, true)
            << "the detail screen opens";
        while (frame().ActiveChild()) CloseActive();
    }
}

TEST_F(SeniorHighScreens, GroupSlotsJoinMarksSettingsAndThePairCountsBehindThem) {
    auto* groups = Open<CScr800v>(CMD_ELECTIVE_GROUPS);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->List()->GetItemCount(), 4);
    groups->OnCellDoubleClick(kScienceGroup, 2);
    auto* detail = Active<CScr800s>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->Group(), kScienceGroup);
    EXPECT_EQ(detail->MemberColours(), (std::vector<int>{kElectivePlain, kElectivePlain}));

    // A click on a slot cell takes the slot from the member: its slots no longer match its units.
    QPoint p = detail->SlotCellPoint(1, 0);
    detail->OnPress(p.x(), p.y());
    ElectiveGroupRec member{};
    ASSERT_GE(GetElectiveGroupMember(kScienceGroup, 1, member), 0);
    EXPECT_FALSE(TestBit(std::uint32_t(member.periodBits), 0));
    EXPECT_EQ(detail->MemberColours()[0], kElectiveSlotsUnset);
    detail->OnPress(p.x(), p.y());
    // A click on the boundary after slot 1 in the header joins slots 1 and 2.
    ElectiveGroupRec head{};
    ASSERT_GT(GetNthElectiveGroup(kScienceGroup, head), 0);
    const bool joined = TestBit(std::uint32_t(head.periodBits), 0);
    p = detail->JoinPoint(0);
    detail->OnPress(p.x(), p.y());
    ASSERT_GT(GetNthElectiveGroup(kScienceGroup, head), 0);
    EXPECT_NE(TestBit(std::uint32_t(head.periodBits), 0) != 0, joined);

    // Two students choose both members, whose slots overlap: both turn to colour type 2.
    const std::vector<int> science = ScienceRows();
    for (int n : {1, 2}) {
        for (int m : {1, 2}) {
            const int head = GetStudentHeadIndex(n);
            if (StudentChoiceOf(head, ElectiveMemberLesson(kScienceGroup, m).c_str()) == 0) {
                ASSERT_EQ(ToggleStudentChoice(head, science[std::size_t(m - 1)]), 1);
            }
        }
    }
    EXPECT_EQ(detail->MemberColours(), (std::vector<int>{kElectiveCollision, kElectiveCollision}));

    // Dialog 192 renames the group and sets its units.
    dialogs_.Answer<CElectiveGroupDlg>(CElectiveGroupDlg::kDialogId, [](CElectiveGroupDlg& d) {
        d.SetName("理科選択Ｂ");
        d.SetUnits("4");
        EXPECT_EQ(d.OnRegister(), 0);
    });
    ASSERT_TRUE(frame().DispatchCommand(CScr800s::kChangeCommand));
    EXPECT_EQ(Utf8(FieldText(detail->HeadingValues()[0].c_str(), 20)), "理科選択Ｂ");
    EXPECT_EQ(detail->HeadingValues()[2], "   4");

    // 選択一覧: the pair counts equal a count made from the student file itself.
    ASSERT_TRUE(frame().DispatchCommand(CScr800s::kSelectionCommand));
    auto* selection = Active<WLsSelect>();
    ASSERT_NE(selection, nullptr);
    const std::string a = ElectiveMemberLesson(kScienceGroup, 1), b = ElectiveMemberLesson(kScienceGroup, 2);
    std::vector<std::string> both;
    int count = 0;
    for (int i = 0; i < g_store.g_studentCount;) {
        const StudentRec& s = g_store.g_students[std::size_t(i)];
        std::set<std::string> chosen;
        for (int k = 1; k <= s.rowCount; ++k) chosen.insert(Code(g_store.g_students[std::size_t(i + k)].lessonCode));
        if (chosen.count(a) && chosen.count(b)) {
            ++count;
            std::array<char, 24> name;
            name.fill(' ');
            LookupCodeName(s.code, name);
            both.push_back(FieldText(name.data(), 8));
        }
        i += s.rowCount + 1;
    }
    ASSERT_EQ(count, 2);
    const std::vector<std::vector<std::string>> cells = selection->CellTexts();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0][1], "       2");
    EXPECT_EQ(cells[0][0], "    -   ");
    EXPECT_EQ(selection->RowHeaders()[0], SubjectSelectionHeader(kScienceGroup, 1, false, 8));

    std::vector<std::string> listed;
    dialogs_.Answer<CSelectedStudentsDlg>(CSelectedStudentsDlg::kDialogId, [&](CSelectedStudentsDlg& d) {
        for (const auto& row : d.Rows()) listed.push_back(FieldText(row[0].c_str(), 8));
        ClickDlgButton(&d, CSelectedStudentsDlg::kEndId);
    });
    EXPECT_FALSE(selection->DoubleClickCell(1, 0)) << "below the diagonal nothing opens";
    EXPECT_TRUE(selection->DoubleClickCell(0, 1));
    EXPECT_EQ(listed, both);

    // 表示変更 to abbreviations of width 2: the counts no longer fit and the cells are blank.
    selection->SetDisplay(true, 2);
    EXPECT_EQ(selection->CellTexts()[0][1], "  ");
    CloseActive();
    EXPECT_NE(Active<CScr800s>(), nullptr) << "closing the selection view brings the group back";
}
}  // namespace
