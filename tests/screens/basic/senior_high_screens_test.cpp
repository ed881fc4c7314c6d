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
#include <QStatusBar>
#include <QToolBar>

#include "data/master/code_dict.h"
#include "data/master/courses.h"
#include "data/master/elective_groups.h"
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
#include "tests/screens/basic/basic_screen_fixture.h"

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

// A user's double click on a student: the first click opens the student's subjects, and the second
// lands on the screen that has just opened, on a subject row. It must not toggle that choice,
// however long the screen took to open.
TEST_F(SeniorHighScreens, DoubleClickThatOpensAStudentTogglesNoChoiceAndWritesNoStudentFile) {
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    const fs::path studentFile = started_.folder() / "KLMSTDB0.DAT";
    const std::string before = ReadBytes(studentFile);
    constexpr int kOpenColumn = 5;
    auto cellCentre = [](CMasterListView& list, int row) {
        CEditableListCtrl& table = list.List();
        const QRect cell = table.visualRect(table.model()->index(row, kOpenColumn));
        return table.viewport()->mapToGlobal(cell.center());
    };

    // Where the subject rows of the student screen lie, to choose a student whose cell is over one.
    auto* list = Open<CMasterListView>(CMD_STUDENTS);
    ASSERT_NE(list, nullptr);
    std::vector<QPoint> points;
    for (int row = 0; row < list->List().rowCount(); ++row) points.push_back(cellCentre(*list, row));
    list->OnCellClick(0, kOpenColumn);
    auto* probe = Active<CScrStudent>();
    ASSERT_NE(probe, nullptr);
    int student = -1;
    for (int row = 0; row < int(points.size()) && student < 0; ++row)
        if (probe->RowAtGlobal(points[std::size_t(row)]) >= 0) student = row;
    ASSERT_GE(student, 0) << "no student's cell lies over a subject row";
    CloseActive();
    list = Active<CMasterListView>();
    ASSERT_NE(list, nullptr);

    // The double click as the window system delivers it: the screen changes between its clicks.
    QWindow* window = frame().windowHandle();
    const QPoint global = cellCentre(*list, student);
    const QPointF local = window->mapFromGlobal(global);
    int time = QTest::lastMouseTimestamp + 10 * QTest::mouseDoubleClickInterval;
    auto click = [&](int pressTime) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            pressTime);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            pressTime + 20);
    };
    click(time);
    auto* opened = Active<CScrStudent>();
    ASSERT_NE(opened, nullptr);
    const int row = opened->RowAtGlobal(global);
    ASSERT_GE(row, 0);
    const std::vector<int> marks = opened->Marks();
    // A busy machine: the screen has taken longer than the double-click time to open. The second
    // click's own time is still 120 ms after the first's, and that alone makes it the end of the
    // double click; the sleep only lets the wall clock run past the double-click time.
    QTest::qSleep(QApplication::doubleClickInterval() + 10);
    click(time + 120);
    Pump();
    QTest::lastMouseTimestamp = time + 10 * QTest::mouseDoubleClickInterval;
    EXPECT_EQ(opened->Marks(), marks) << "row " << row << " was toggled by the double click";

    CloseActive();
    EXPECT_NE(Active<CMasterListView>(), nullptr);
    EXPECT_EQ(ReadBytes(studentFile), before);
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
