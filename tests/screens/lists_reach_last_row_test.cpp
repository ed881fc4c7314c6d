// Every drawn list that scrolls reaches its last row: each list host of the program (screens and
// dialogs, opened as the user opens them on a school with more rows than the list shows) is
// scrolled to its end with its scroll bar, and the last line of the list must be drawn whole where
// the user sees it: inside the surface that draws it, not cut off by the window's edge nor covered
// by a button, and holding the last row.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "app/child_frame.h"
#include "data/periods/periods.h"
#include "screens/exam/exam_dialogs.h"
#include "screens/common/print_target_dialog.h"
#include "screens/periods/period_dialogs.h"
#include "app/navigation_panel.h"
#include "app/timetable_file_dialog.h"
#include "bench/school_generator.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/elective_groups.h"
#include "data/master/meetings.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/timetable_load.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/master_list.h"
#include "models/basic/student_subjects.h"
#include "models/basic/subject_picker.h"
#include "models/creation/allocation.h"
#include "models/creation/inter_subject_rules.h"
#include "models/creation/piece_order.h"
#include "models/display/display_env.h"
#include "models/exam/free_teachers.h"
#include "models/pieces/piece_links.h"
#include "models/plan/curriculum_picture.h"
#include "models/plan/hour_count_table.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/basic/event_dialogs.h"
#include "screens/basic/master_list_view.h"
#include "screens/basic/other_names_view.h"
#include "screens/basic/senior_high_screens.h"
#include "screens/common/sort_key_dialog.h"
#include "screens/common/subject_dialogs.h"
#include "screens/creation/allocation_dialog.h"
#include "screens/creation/inter_subject_view.h"
#include "screens/creation/piece_order_view.h"
#include "screens/creation/violation_list_dialog.h"
#include "screens/exam/free_teacher_dialog.h"
#include "screens/pieces/add_lesson_dialog.h"
#include "screens/pieces/entity_load_view.h"
#include "screens/pieces/piece_check_view.h"
#include "screens/pieces/piece_detail_view.h"
#include "screens/pieces/piece_links_view.h"
#include "screens/pieces/special_subject_views.h"
#include "screens/plan/curriculum_view.h"
#include "screens/plan/hour_count_view.h"
#include "screens/plan/lesson_records_view.h"
#include "screens/plan/teaching_unit_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "tests/app/started_app.h"
#include "tests/screens/plan/created_timetable.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/master_list_painters.h"
#include "ui/selection_dialog.h"
#include "ui/slot_attribute_dialog.h"

namespace {

// ---- The school ----

// A junior high school of 21 classes and 50 teachers with its timetable planted (PLANTED.KLM),
// written once for the whole program: in each period some twenty teachers are free.
const fs::path& ListsSchool() {
    static TempDir dir;
    static const fs::path folder = [] {
        bench::SchoolSpec spec;
        spec.name = "lists";
        spec.edition = EDITION_JUNIOR_HIGH;
        spec.classes = 21;
        spec.grades = 3;
        spec.teachers = 50;
        spec.specialRooms = 8;
        spec.seed = 7;
        const fs::path at = dir / "lists";
        bench::GeneratedSchool school;
        std::string error;
        EXPECT_TRUE(bench::GenerateSchool(spec, at, school, error)) << error;
        EXPECT_EQ(bench::CheckPlantedTimetable(at, school.planted, "PLANTED"), std::vector<std::string>{});
        return at;
    }();
    return folder;
}

// ---- The check ----

// Calls the protected drawing of a drawn view on another context.
struct DrawAccess : DrawnView {
    static void Draw(DrawnView& view, IDrawContext& dc) { (view.*(&DrawAccess::OnDraw))(dc); }
};

// True when the rectangle of the widget shows whole in its window: inside the widget and every
// widget it stands in, and under no visible widget stacked above it.
bool ShownWhole(QWidget* widget, QRect rect) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!QRect(QPoint(0, 0), w->size()).contains(rect)) return false;
        if (w->isWindow()) return true;
        QWidget* parent = w->parentWidget();
        rect.translate(w->pos());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            if (above && above->isVisible() && !above->isWindow() && above->geometry().intersects(rect)) return false;
        }
    }
    return false;
}

struct DrawnText {
    int x, y;
    std::string text;
};

// How the lists are scrolled to their end: with the down arrow of their bar, or with the mouse
// wheel rolled over the list.
enum class Scrolling { kArrows, kWheel };
Scrolling g_scrolling = Scrolling::kArrows;

// Rolls the wheel one notch (delta 120 away from the user, -120 towards) with the pointer at a
// point of the window: the widget under the point gets it, as from the mouse.
void RollWheel(QWidget* window, QPoint at, int delta) {
    QWidget* under = window->childAt(at);
    if (!under) under = window;
    const QPointF local = under->mapFrom(window, at);
    QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
    Pump();
}

// Rolls the wheel towards the user over the list beside the bar (two pixels left of it, halfway
// down) until the bar is at its end: each notch moves it as far as the system's wheel lines of clicks
// on its down arrow would, and a notch more at the end moves nothing.
void RollToEnd(QScrollBar* bar) {
    QWidget* window = bar->window();
    const QPoint at = bar->mapTo(window, QPoint(-2, bar->height() / 2));
    const int lines = QApplication::wheelScrollLines();
    for (int guard = 0; bar->value() < bar->maximum() && guard < 10000; ++guard) {
        const int before = bar->value();
        RollWheel(window, at, -120);
        ASSERT_EQ(bar->value(), std::min(before + lines * bar->singleStep(), bar->maximum()))
            << "a notch of the wheel over the list scrolls it as " << lines << " clicks of its down arrow";
    }
    RollWheel(window, at, -120);
    ASSERT_EQ(bar->value(), bar->maximum());
}

// Scrolls the bar to its end as its down arrow scrolls it, or as the wheel over its list does.
void ScrollToEnd(QScrollBar* bar) {
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0) << "the list has no more rows than it shows";
    if (g_scrolling == Scrolling::kWheel) {
        ASSERT_NO_FATAL_FAILURE(RollToEnd(bar));
    }
    for (int guard = 0; bar->value() < bar->maximum() && guard < 10000; ++guard) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        Pump();
    }
    ASSERT_EQ(bar->value(), bar->maximum());
}

// The list of the bar, which has rows rows, each on a line of its own: scrolled to its end as the
// bar's down arrow scrolls it, its lines are drawn whole on the drawn view beside the bar (the bar
// stands beside the lines, one pixel taller for the closing line under the last), and the last line
// holds a row (one that shows lastRow, when given). The line that closes the last row shows too,
// unless the list's own bar of columns stands on it (underBar).
void ExpectLastRowDrawnWhole(QScrollBar* bar, int rows, const std::string& lastRow = {}, bool underBar = false) {
    ASSERT_NO_FATAL_FAILURE(ScrollToEnd(bar));
    const int lines = rows - bar->maximum();
    ASSERT_GT(lines, 0) << "the bar scrolls no further than the rows";
    const int pitch = (bar->height() - 1) / lines;
    EXPECT_EQ(pitch * lines, bar->height() - 1) << "the bar as high as the lines";
    // The surface: the drawn view of the bar's window under the point left of the bar's top.
    QWidget* window = bar->window();
    const QPoint barAt = bar->mapTo(window, QPoint(0, 0));
    DrawnView* surface = nullptr;
    for (DrawnView* view : window->findChildren<DrawnView*>())
        if (view->isVisible() && QRect(view->mapTo(window, QPoint(0, 0)), view->size()).contains(barAt - QPoint(2, -1)))
            surface = view;
    ASSERT_NE(surface, nullptr);
    const QPoint at = surface->mapFrom(window, barAt);
    const int bodyTop = at.y(), bodyBottom = at.y() + bar->height() - 1, lastTop = bodyBottom - pitch;
    EXPECT_TRUE(ShownWhole(surface, QRect(at.x() - 2, bodyTop, 2, bodyBottom - bodyTop + (underBar ? 0 : 1))))
        << "the lines' right edge, from the first line to the one closing the last row";
    RecordingDrawContext dc;
    DrawAccess::Draw(*surface, dc);
    bool lastLineHoldsText = false, lastRowFound = lastRow.empty();
    for (const auto& call : dc.calls) {
        if (call.op != "text" || call.rect.top < bodyTop || call.rect.top >= bodyBottom || call.rect.left >= at.x() ||
            call.text.find_first_not_of(' ') == std::string::npos)
            continue;
        const std::string text = SjisToUtf8(call.text);
        // A text stands below the top of its line and ends above the next one.
        const int lineBottom = bodyTop + ((call.rect.top - bodyTop) / pitch + 1) * pitch;
        EXPECT_TRUE(ShownWhole(surface, QRect(call.rect.left, call.rect.top, 1, lineBottom - call.rect.top))) << text;
        if (call.rect.top > lastTop) {
            lastLineHoldsText = true;
            lastRowFound = lastRowFound || text.find(lastRow) != std::string::npos;
        }
    }
    EXPECT_TRUE(lastLineHoldsText) << "the last line of the list holds a row";
    EXPECT_TRUE(lastRowFound) << lastRow << " on the last line";
}

// The scroll bar of the orientation that the view itself holds (not one of its drop-down lists).
QScrollBar* ViewBar(QWidget* view, Qt::Orientation orientation) {
    for (QScrollBar* bar : view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

// The row of a drawn screen that shows text (UTF-8) shows whole: from the top of the text down to
// the first horizontal line under it, which closes the row, inside the drawn surface of the view
// and under no widget.
void ExpectRowWithTextShownWhole(QWidget* view, const std::string& text) {
    ASSERT_NE(view, nullptr);
    DrawnView* surface = nullptr;
    for (DrawnView* v : view->findChildren<DrawnView*>())
        if (v->isVisible() && (!surface || v->width() * v->height() > surface->width() * surface->height())) surface = v;
    ASSERT_NE(surface, nullptr);
    RecordingDrawContext dc;
    DrawAccess::Draw(*surface, dc);
    const RecordingDrawContext::Call* found = nullptr;
    for (const auto& call : dc.calls)
        if (call.op == "text" && SjisToUtf8(call.text).find(text) != std::string::npos) found = &call;
    ASSERT_NE(found, nullptr) << text << " is not drawn";
    int closing = INT_MAX;
    for (const auto& call : dc.calls)
        if (call.op == "line" && call.rect.top == call.rect.bottom && call.rect.top > found->rect.top &&
            std::min(call.rect.left, call.rect.right) <= found->rect.left &&
            std::max(call.rect.left, call.rect.right) > found->rect.left)
            closing = std::min(closing, call.rect.top);
    ASSERT_NE(closing, INT_MAX) << "no line closes the row of " << text;
    EXPECT_TRUE(ShownWhole(surface, QRect(found->rect.left, found->rect.top, 1, closing - found->rect.top + 1)))
        << text << " from " << found->rect.top << " to its line at " << closing << " in a surface "
        << surface->height() << " high";
}

// The last row a list, tree or table of Qt shows: the last top-level row, or the last row
// below it while its tree is open there.
QModelIndex LastShownIndex(QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    QModelIndex last;
    for (QModelIndex parent = view->rootIndex();;) {
        const int rows = model->rowCount(parent);
        if (rows == 0) return last;
        last = model->index(rows - 1, 0, parent);
        auto* tree = qobject_cast<QTreeView*>(view);
        if (!tree || !tree->isExpanded(last)) return last;
        parent = last;
    }
}

// Every list, tree and table of Qt shown in the window (headers aside) shows whole in it, under
// no other widget; one that scrolls, scrolled to its end with its bar, shows its last row whole
// inside the list. The number of lists scrolled.
int ExpectItemViewsReachTheirLastRow(QWidget* window) {
    int scrolled = 0;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qobject_cast<QHeaderView*>(view) || !view->model()) continue;
        EXPECT_TRUE(ShownWhole(view, view->rect())) << view->metaObject()->className() << " is cut or covered";
        QScrollBar* bar = view->verticalScrollBar();
        if (bar->maximum() == 0) continue;
        ++scrolled;
        EXPECT_TRUE(bar->isVisible()) << view->metaObject()->className() << " scrolls without a bar";
        for (int guard = 0; bar->value() < bar->maximum() && guard < 10000; ++guard) {
            const int before = bar->value();
            if (g_scrolling == Scrolling::kWheel) {
                QWidget* port = view->viewport();
                RollWheel(port->window(), port->mapTo(port->window(), port->rect().center()), -120);
                EXPECT_GT(bar->value(), before) << view->metaObject()->className() << ": the wheel does not scroll it";
                if (bar->value() == before) break;
            } else {
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                Pump();
            }
        }
        const QModelIndex last = LastShownIndex(view);
        const QRect row = view->visualRect(last);
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < view->viewport()->height())
            << view->metaObject()->className() << ": its last row from " << row.top() << " to " << row.bottom()
            << " in a list " << view->viewport()->height() << " high";
        EXPECT_TRUE(ShownWhole(view->viewport(), QRect(std::max(row.left(), 0), row.top(), 1, row.height())))
            << view->metaObject()->className() << ": its last row is cut or covered";
    }
    return scrolled;
}

// ---- The hosts ----

class ListsReachTheirLastRowTest : public ::testing::Test {
public:
    void TearDown() override { g_scrolling = Scrolling::kArrows; }
    // Starts the program on a copy of the school: the generated one with its planted timetable
    // open, or the one given (prepared as given).
    void Start(const fs::path& school = {}, const std::function<void(const fs::path&)>& prepare = {}) {
        // The generated school is written (and its tables left in memory) before the program starts.
        const bool generated = school.empty();
        started_ = std::make_unique<StartedApp>(prepare, generated ? ListsSchool() : school);
        ASSERT_EQ(started_->started(), 1);
        if (generated) {
            ASSERT_EQ(OpenTimetableByName(started_->folder(), "PLANTED", nullptr), 1);
        }
        messages_.AllowUnexpected();
        frame().showNormal();
        frame().resize(1280, 800);
    }
    CMainFrame& frame() { return started_->frame(); }
    // Opens the screen through its command and makes its frame low, so that its list shows few rows;
    // its view.
    template <class View = QWidget>
    View* OpenSmall(int screen, int height = 300) {
        started_->OpenScreen(screen);
        return Shrunk<View>(screen, height);
    }
    // The view of the screen the command opens (as the active one).
    template <class View>
    View* OpenActive(int command) {
        frame().DispatchCommand(command);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        return child ? dynamic_cast<View*>(child->View()) : nullptr;
    }
    // 選択群詳細設定 of the senior-high demo's science group, opened from the group list after the
    // school's elective lessons were made members of the group rounds times over; its view.
    CScr800s* OpenScienceGroup(int rounds = 0) {
        auto* groups = OpenActive<CScr800v>(CMD_ELECTIVE_GROUPS);
        if (!groups) return nullptr;
        for (int round = 0; round < rounds; ++round)
            for (int lesson : ElectiveLessonRows()) EXPECT_EQ(InsertElectiveGroupMember(1, lesson + 1), 0);
        groups->OnCellDoubleClick(1, 2);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        return child ? dynamic_cast<CScr800s*>(child->View()) : nullptr;
    }
    // The open screen's frame made low (and wide enough for its lists); its view.
    template <class View = QWidget>
    View* Shrunk(int screen, int height = 300) {
        Pump();
        CChildFrame* child = started_->app().FrameOf(screen);
        if (!child) return nullptr;
        child->showNormal();
        child->resize(1000, height);
        Pump();
        return dynamic_cast<View*>(child->View());
    }

    // Runs check with the screen's frame as low as height, then a pixel lower each time through two
    // lines, so that once the list's lines fill its room exactly; stops at the first failure.
    void AtEveryHeight(int screen, int height, const std::function<void()>& check) {
        for (int h = height; h >= height - 2 * g_frameFonts.g_lineHeight && !HasFailure(); --h) {
            SCOPED_TRACE("frame " + std::to_string(h) + " high");
            Shrunk(screen, h);
            check();
        }
    }

    ScriptedMessages messages_;
    std::unique_ptr<StartedApp> started_;
};

// The short name of a teacher (0-based) as the lists show it.
std::string TeacherName(int t) {
    std::string name, abbreviation;
    CodedNameAndAbbreviation(g_store.g_teachers[std::size_t(t)].code, name, abbreviation);
    return SjisToUtf8(name.substr(0, name.find_last_not_of(' ') + 1));
}

// 空き先生情報 of 自習監督検索: a lesson of the first teacher chosen with the mouse in its 授業 column,
// in the period with the most free teachers; every one of them is seen, the last one in table order
// at the end of the list, also when the dialog is made taller.
void FreeTeachersOfASupervisorSearch(ListsReachTheirLastRowTest& t) {
    ASSERT_NO_FATAL_FAILURE(t.Start());
    CMainFrame& frame = t.frame();
    int day = 0, period = 0;
    std::size_t most = 0;
    for (int d = 1; d <= g_settings.g_cycleDays; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (GetTeacherCellPiece(1, d, p) > 0 && BuildFreeTeacherList(d, p, FREE_SORT_TEACHER).size() > most) {
                most = BuildFreeTeacherList(d, p, FREE_SORT_TEACHER).size();
                day = d;
                period = p;
            }
    ASSERT_GT(day, 0);
    const std::vector<int> free = BuildFreeTeacherList(day, period, FREE_SORT_TEACHER);
    frame.DispatchCommand(CMD_SUPERVISOR_SEARCH);
    Pump();
    QWidget* screen = t.started_->app().FrameOf(SCREEN_SUPERVISOR_SEARCH);
    ASSERT_NE(screen, nullptr);
    auto* canvas = screen->findChild<DrawnView*>();
    ASSERT_NE(canvas, nullptr);
    // The 授業 column of the first row: the list one line below the top, two characters in.
    CMasterListTable table;
    table.SetKind(MASTER_LIST_TEACHER_CONDITIONS);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas);
        table.SetProp(1, g_frameFonts.g_lineHeight);
        table.SetProp(2, 2 * g_frameFonts.g_charWidth);
        table.Setup(*dc, {0, 0, canvas->width(), canvas->height()}, nullptr);
    }
    ScriptedDialogs dialogs;
    dialogs.Answer<CSlotAttributeDlg>(CSlotAttributeDlg::kDialogId, [day, period](CSlotAttributeDlg& dlg) {
        const SlotGridGeometry g = dlg.Geometry();
        dlg.OnMouseDown(g.ColumnX(day - 1) + 2, g.RowY(period - 1) + 2, Qt::LeftButton);
    });
    dialogs.Answer<CFreeTeacherDlg>(CFreeTeacherDlg::kDialogId, [&](CFreeTeacherDlg& dlg) {
        EXPECT_EQ(dlg.List(), free);
        auto* bar = static_cast<TableScrollBar*>(GetDlgItem(&dlg, CFreeTeacherDlg::kScrollBarId));
        ExpectLastRowDrawnWhole(bar, int(free.size()), TeacherName(free.back()));
        // Made taller, the dialog shows more of them, and still the last one at the end.
        const int shown = int(free.size()) - bar->maximum();
        dlg.resize(dlg.width(), dlg.height() + 5 * g_frameFonts.g_lineHeight);
        Pump();
        EXPECT_GT(int(free.size()) - bar->maximum(), shown);
        ExpectLastRowDrawnWhole(bar, int(free.size()), TeacherName(free.back()));
        dlg.reject();
    });
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      QPoint(table.ColumnX(7) + table.ColumnSpan(7) / 2, table.RowY(0) + table.lineHeight / 2));
    Pump();
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// The vertical bar of a list in the host: the one of the id, or the host's only one.
TableScrollBar* ListBar(QWidget* host, int id = -1) {
    if (!host) return nullptr;
    if (id >= 0) return dynamic_cast<TableScrollBar*>(GetDlgItem(host, id));
    TableScrollBar* found = nullptr;
    for (TableScrollBar* bar : host->findChildren<TableScrollBar*>())
        if (bar->orientation() == Qt::Vertical) {
            EXPECT_EQ(found, nullptr) << "the host has more than one list";
            found = bar;
        }
    return found;
}

// Opens a dialog by open and checks it while it is shown; it is closed after.
template <class Dialog>
void WhenShown(int dialogId, const std::function<void()>& open, const std::function<void(Dialog&)>& check) {
    ScriptedDialogs dialogs;
    dialogs.Answer<Dialog>(dialogId, [&check](Dialog& d) {
        check(d);
        d.reject();
    });
    open();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// Runs the dialog as its opener runs it and checks it while it is shown.
template <class Dialog>
void WhileShown(Dialog& dialog, int dialogId, const std::function<void(Dialog&)>& check) {
    WhenShown<Dialog>(dialogId, [&dialog] { dialog.DoModal(); }, check);
}

// Twelve units (単元1 to 単元12) registered in 単元入力 (261), opened by open.
void AddUnitsInTheDialog(const std::function<void()>& open) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CUnitEntryDlg>(CUnitEntryDlg::kDialogId, [](CUnitEntryDlg& d) {
        for (int n = 1; n <= 12; ++n) {
            SetDlgItemText(&d, CUnitEntryDlg::kNameId, QString::fromUtf8("単元") + QString::number(n));
            SetDlgItemText(&d, CUnitEntryDlg::kHoursId, QStringLiteral("3"));
            d.OnRegister();
        }
        ClickDlgButton(&d, CUnitEntryDlg::kCloseId);
    });
    open();
    Pump();
}

// Every student of the senior-high demo chooses both lessons of its science group (物理 and 生物,
// which share their periods); the number of students.
int ChooseBothScienceLessons() {
    constexpr int kScienceGroup = 1;
    const std::vector<int> lessons = ElectiveLessonRows();
    std::vector<int> rows;
    for (int m = 1; m <= 2; ++m) {
        const std::string code = ElectiveMemberLesson(kScienceGroup, m);
        for (std::size_t r = 0; r < lessons.size(); ++r)
            if (std::string(g_store.g_lessons[std::size_t(lessons[r])].code, 10) == code) rows.push_back(int(r));
    }
    EXPECT_EQ(rows.size(), 2u);
    int students = 0;
    for (int n = 1; GetStudentHeadIndex(n) > 0; ++n, ++students)
        for (int m = 0; m < int(rows.size()); ++m) {
            const int head = GetStudentHeadIndex(n);
            if (StudentChoiceOf(head, ElectiveMemberLesson(kScienceGroup, m + 1).c_str()) == 0) {
                EXPECT_EQ(ToggleStudentChoice(head, rows[std::size_t(m)]), 1);
            }
        }
    return students;
}

// 追加：普通科目 of the piece detail of the first teacher or class (the load list screen given),
// checked while it is shown.
void ExpectAddLessonListReachesItsEnd(ListsReachTheirLastRowTest& t, int loadScreen,
                                      const std::function<void(CAddLessonDlg&)>& check) {
    ASSERT_NO_FATAL_FAILURE(t.Start());
    auto* loads = t.OpenSmall<CScr210v>(loadScreen);
    ASSERT_NE(loads, nullptr);
    loads->DoubleClickRow(0);
    Pump();
    WhenShown<CAddLessonDlg>(CAddLessonDlg::kDialogId, [&t] { ASSERT_TRUE(t.frame().DispatchCommand(CMD_ADD_LESSON)); },
                             check);
}

// The detail of the first record of a senior-high list (コース, 生徒), opened by a click on its
// column, lists the school's elective lessons to its end.
template <class Detail>
void ExpectRecordDetailReachesItsEnd(ListsReachTheirLastRowTest& t, int listCommand, int column) {
    ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
    auto* list = t.OpenActive<CMasterListView>(listCommand);
    ASSERT_NE(list, nullptr);
    list->OnCellClick(0, column);
    const int screen = listCommand == CMD_COURSES ? SCREEN_COURSE_DETAIL : SCREEN_STUDENT_SUBJECTS;
    auto* detail = t.Shrunk<Detail>(screen);
    ASSERT_NE(detail, nullptr);
    t.AtEveryHeight(screen, 300, [detail] { ExpectLastRowDrawnWhole(ListBar(detail), int(detail->ShownRows().size())); });
}

// 授業実績入力 (in a low frame) of the demo's first lesson (国語 of its third teacher), given to
// every class of the school and timetabled; its view.
Scrreal* OpenLessonRecordsOfEveryClass(ListsReachTheirLastRowTest& t) {
    t.Start(DemoFolder(), [](const fs::path& folder) {
        std::string pieces = ReadBytes(folder / "KLMPIEB0.DAT");
        for (int c = 4; c <= 12; ++c) {
            char line[80];
            std::snprintf(line, sizeof line, "%10d,P9%03d     , 1,  1,   ,L0001     ,  1,C%09d,   \r\n", 900 + c, c, c);
            pieces += line;
        }
        WriteBytes(folder / "KLMPIEB0.DAT", pieces);
        CreatedTimetable(folder);
    });
    if (::testing::Test::HasFatalFailure()) return nullptr;
    CTimetableFileDlg files(&t.frame());
    EXPECT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
    auto* view = t.OpenSmall<Scrreal>(SCREEN_LESSON_RECORDS, 200);
    if (!view) return nullptr;
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    Pump();
    return view;
}

// カリキュラム表示 (802) or カリキュラム実績表示 (804), opened by its command in a low frame for the
// demo's first lesson given to every class: scrolled to its end, the last class's row shows whole
// above the bar of the weeks, whatever the frame's height (one row's height of them is tried, the
// one where the rows fill the room exactly among them).
void ExpectCurriculumReachesItsLastClass(ListsReachTheirLastRowTest& t, int command) {
    ASSERT_NE(OpenLessonRecordsOfEveryClass(t), nullptr);
    auto* view = t.OpenActive<CCurriculumView>(command);
    ASSERT_NE(view, nullptr);
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    const std::vector<std::string>& classes = view->State().classNames;
    ASSERT_EQ(classes.size(), 12u);
    std::string last = SjisToUtf8(classes.back());
    last.erase(last.find_last_not_of(' ') + 1);
    QWidget* child = t.frame().ActiveChild();
    for (int height = 360; height <= 360 + CurriculumRowLines(view->State()) * g_frameFonts.g_lineHeight; ++height) {
        SCOPED_TRACE(height);
        child->resize(1000, height);
        Pump();
        ASSERT_NO_FATAL_FAILURE(ScrollToEnd(ViewBar(view, Qt::Vertical)));
        ExpectRowWithTextShownWhole(view, last);
    }
}

// count records added by add (given each one's code, of the kind's letter), each named in the code
// dictionary as prefix and its number ("AREA 01").
void AddNamedRecords(char kind, const char* prefix, int count, const std::function<int(const char* code)>& add) {
    for (int k = 1; k <= count; ++k) {
        const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
        const std::string code = kind + std::string("0000009") + number;
        std::string name = prefix + (" " + number);
        name.resize(10, ' ');
        ASSERT_EQ(add(code.c_str()), 0);
        ASSERT_GT(AppendCodeDictEntry(code.c_str(), name.c_str(), "     "), 0);
    }
    SortCodeDict();
}

// A timetable of all the school's classes or teachers (the screen given), in a low frame at every
// height through two lines: scrolled to its end, the row of the last one shows whole above the bar
// of the periods.
void ExpectAllTimetableReachesItsEnd(ListsReachTheirLastRowTest& t, int screen, int sheet) {
    ASSERT_NO_FATAL_FAILURE(t.Start());
    QWidget* view = t.OpenSmall(screen);
    ASSERT_NE(view, nullptr);
    const int count = sheet == SHEET_CLASSES ? g_store.g_classCount : g_store.g_teacherCount;
    std::string last = SjisToUtf8(EntityName(sheet, count, false).substr(0, 10));
    last.erase(last.find_last_not_of(' ') + 1);
    t.AtEveryHeight(screen, 300, [view, &last] {
        QScrollBar* rows = nullptr;
        for (QScrollBar* bar : view->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) rows = bar;
        ASSERT_NO_FATAL_FAILURE(ScrollToEnd(rows));
        ExpectRowWithTextShownWhole(view, last);
    });
}

struct ListHost {
    const char* name;
    std::function<void(ListsReachTheirLastRowTest&)> check;
};
void PrintTo(const ListHost& host, std::ostream* os) { *os << host.name; }

const ListHost kListHosts[] = {
    {"FreeTeachers", FreeTeachersOfASupervisorSearch},
    {"SupervisorSearch",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         QWidget* view = t.OpenSmall(SCREEN_SUPERVISOR_SEARCH);
         t.AtEveryHeight(SCREEN_SUPERVISOR_SEARCH, 300, [view] {
             ExpectLastRowDrawnWhole(ListBar(view), g_store.g_teacherCount, TeacherName(g_store.g_teacherCount - 1));
         });
     }},
    {"TeacherLoads",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<CScr210v>(SCREEN_LESSONS_BY_TEACHER);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSONS_BY_TEACHER, 300, [view] {
             ExpectLastRowDrawnWhole(ListBar(view), int(view->Rows().size()), TeacherName(g_store.g_teacherCount - 1));
         });
     }},
    {"ClassLoads",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<CScr210v>(SCREEN_LESSONS_BY_CLASS);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSONS_BY_CLASS, 300,
                         [view] { ExpectLastRowDrawnWhole(ListBar(view), int(view->Rows().size())); });
     }},
    {"RoomLoads",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<CScr210v>(SCREEN_LESSONS_BY_ROOM, 200);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSONS_BY_ROOM, 200,
                         [view] { ExpectLastRowDrawnWhole(ListBar(view), int(view->Rows().size())); });
     }},
    {"ClassPieceDetail",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* loads = t.OpenSmall<CScr210v>(SCREEN_LESSONS_BY_CLASS);
         ASSERT_NE(loads, nullptr);
         loads->DoubleClickRow(0);
         Pump();
         auto* detail = t.Shrunk<CScr240v>(SCREEN_CLASS_LESSON_DETAIL);
         ASSERT_NE(detail, nullptr);
         t.AtEveryHeight(SCREEN_CLASS_LESSON_DETAIL, 300,
                         [detail] { ExpectLastRowDrawnWhole(ListBar(detail), int(detail->ShownLines().size())); });
     }},
    {"PieceOrder",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<CScr3g0v>(SCREEN_LESSON_ORDER);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSON_ORDER, 300,
                         [view] { ExpectLastRowDrawnWhole(ListBar(view), int(view->ShownRows().size())); });
     }},
    {"PieceLinks",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         for (int c = 1; c <= 12; ++c) {
             const std::vector<int> pieces = ClassPieces(c);
             ASSERT_GE(pieces.size(), 2u);
             ASSERT_GT(CreatePiecePair(pieces[0], pieces[1]), 0);
         }
         auto* view = t.OpenSmall<CScr290v>(SCREEN_LESSON_LINKS, 220);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSON_LINKS, 220, [view] { ExpectLastRowDrawnWhole(ListBar(view), PiecePairCount()); });
     }},
    {"SpecialSubjectMembers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder()));
         ASSERT_TRUE(t.frame().DispatchCommand(CMD_SPECIAL_SUBJECTS));
         Pump();
         auto* list = dynamic_cast<CScr260v*>(t.started_->app().FrameOf(SCREEN_SPECIAL_SUBJECTS)->View());
         ASSERT_NE(list, nullptr);
         list->OnCellDoubleClick(1, 2);
         Pump();
         auto* detail = t.Shrunk<CScr270v>(SCREEN_SPECIAL_SUBJECT_DETAIL, 200);
         ASSERT_NE(detail, nullptr);
         // Members added as the picker adds them, until they outnumber the lines.
         for (int row = 0; row < CountPickerLessons(kPickerSpecialSubject) && detail->ShownRows().size() < 8; ++row)
             if (AddPickedLesson(kPickerSpecialSubject, row, detail->Head()) == 1) detail->OnMemberAdded();
         Pump();
         t.AtEveryHeight(SCREEN_SPECIAL_SUBJECT_DETAIL, 200,
                         [detail] { ExpectLastRowDrawnWhole(ListBar(detail), int(detail->ShownRows().size())); });
     }},
    {"TeacherHoursCheck",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* check = t.OpenSmall<CScr390v>(SCREEN_LESSON_CHECK);
         ASSERT_NE(check, nullptr);
         WhenShown<CCheckListDlg>(CScr390v::kTeacherHoursDialog, [check] { check->Show(1); }, [](CCheckListDlg& d) {
             ExpectLastRowDrawnWhole(ListBar(&d), int(d.Shown().size()));
         });
     }},
    {"AddLessonLessons",
     [](ListsReachTheirLastRowTest& t) {
         ExpectAddLessonListReachesItsEnd(t, SCREEN_LESSONS_BY_CLASS, [](CAddLessonDlg& d) {
             ExpectLastRowDrawnWhole(ListBar(&d, CAddLessonDlg::kLessonBarId), d.LessonRowCount());
         });
     }},
    {"AddLessonClasses",
     [](ListsReachTheirLastRowTest& t) {
         ExpectAddLessonListReachesItsEnd(t, SCREEN_LESSONS_BY_TEACHER, [](CAddLessonDlg& d) {
             // A lesson given to classes lists every class beside it.
             d.ClickLessonRow(0);
             ASSERT_TRUE(d.ClassListShown());
             ExpectLastRowDrawnWhole(ListBar(&d, CAddLessonDlg::kClassBarId), g_store.g_classCount);
         });
     }},
    {"AllocationTeachers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         const int piece = GetClassCellPiece(1, 1, 1);
         ASSERT_GT(piece, 0);
         CAllocationDlg dialog(&t.frame(), ALLOCATE_TEACHERS, 1, 1, 1, piece);
         WhileShown<CAllocationDlg>(dialog, CAllocationDlg::kDialogId, [](CAllocationDlg& d) {
             ExpectLastRowDrawnWhole(ListBar(&d), g_store.g_teacherCount, TeacherName(g_store.g_teacherCount - 1));
         });
     }},
    {"EventTargetClasses",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CEventTargetDlg dialog(&t.frame(), true, 0, {});
         WhileShown<CEventTargetDlg>(dialog, CEventTargetDlg::kDialogId, [](CEventTargetDlg& d) {
             ExpectLastRowDrawnWhole(ListBar(&d), d.RowCount());
         });
     }},
    {"SelectionTeachers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CSelectionListDlg dialog(&t.frame());
         dialog.listType = PICK_LIST_TEACHERS;
         WhileShown<CSelectionListDlg>(dialog, CSelectionListDlg::kDialogId, [](CSelectionListDlg& d) {
             ExpectLastRowDrawnWhole(d.MainBar(), g_store.g_teacherCount, TeacherName(g_store.g_teacherCount - 1));
         });
     }},
    {"SelectionTeacherAreas",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Subject areas beside the school's, more than the group list shows.
         ASSERT_NO_FATAL_FAILURE(AddNamedRecords('S', "AREA", 20, [](const char* code) {
             CodeRec rec{};
             return NewSubjectArea(code, rec);
         }));
         CSelectionListDlg dialog(&t.frame());
         dialog.listType = PICK_LIST_TEACHERS;
         WhileShown<CSelectionListDlg>(dialog, CSelectionListDlg::kDialogId, [](CSelectionListDlg& d) {
             ASSERT_TRUE(d.GroupListShown());
             // The areas, then ＊ for the teachers of none.
             ASSERT_EQ(d.GroupList().rowCount, g_store.g_subjectAreaCount + 1);
             ExpectLastRowDrawnWhole(d.GroupBar(), d.GroupList().rowCount, "＊");
         });
     }},
    {"PieceOrderTeachers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CPieceOrderDlg dialog(ORDER_MODE_ORDER, &t.frame());
         WhileShown<CPieceOrderDlg>(dialog, CPieceOrderDlg::kDialogId, [](CPieceOrderDlg& d) {
             d.ClickRow(KEY_TEACHER);
             ASSERT_TRUE(d.EntryListShown());
             ExpectLastRowDrawnWhole(ListBar(&d), g_store.g_teacherCount, TeacherName(g_store.g_teacherCount - 1));
         });
     }},
    {"SubjectPairs",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CSubjectPairDlg dialog(&t.frame());
         WhileShown<CSubjectPairDlg>(dialog, CSubjectPairDlg::kDialogId,
                                     [](CSubjectPairDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), PickableSubjectCount()); });
     }},
    {"ViolationList",
     [](ListsReachTheirLastRowTest& t) {
         // The demo's pieces placed without optimising: conditions are left broken.
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder(), CreatedTimetable));
         CTimetableFileDlg files(&t.frame());
         ASSERT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
         CAbnormalPieceListDlg dialog(&t.frame());
         WhileShown<CAbnormalPieceListDlg>(dialog, CAbnormalPieceListDlg::kDialogId, [](CAbnormalPieceListDlg& d) {
             // Made lower until its rows outnumber its lines.
             TableScrollBar* bar = ListBar(&d);
             ASSERT_NE(bar, nullptr);
             for (int height = d.height(); bar->maximum() == 0 && height > 100; height -= 8) {
                 d.resize(d.width(), height);
                 Pump();
             }
             ExpectLastRowDrawnWhole(bar, int(d.Rows().size()));
         });
     }},
    {"EveryEvent",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder()));
         ASSERT_GT(g_store.g_eventCount, 0);
         // The school's events twice over and more, until they outnumber the lines.
         while (g_store.g_eventCount < 40) {
             g_store.g_events[std::size_t(g_store.g_eventCount)] = g_store.g_events[0];
             ++g_store.g_eventCount;
         }
         CEventListDlg dialog(&t.frame(), -1);
         WhileShown<CEventListDlg>(dialog, CEventListDlg::kDialogId,
                                   [](CEventListDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), int(d.Listed().size())); });
     }},
    {"SubjectPickerLessons",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder()));
         CSubjectPickerDlg dialog(&t.frame(), kPickerSpecialSubject, 1);
         WhileShown<CSubjectPickerDlg>(dialog, CSubjectPickerDlg::kDialogId,
                                       [](CSubjectPickerDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), d.Table().rowCount); });
     }},
    {"TeachingUnits",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder()));
         auto* view = t.OpenSmall<SCRUNITINPUT>(SCREEN_TEACHING_UNITS);
         ASSERT_NE(view, nullptr);
         view->OnTeacherChosen(2);
         view->OnSubjectChosen(0);
         AddUnitsInTheDialog([view] { view->OnNewUnits(); });
         t.AtEveryHeight(SCREEN_TEACHING_UNITS, 300,
                         [view] { ExpectLastRowDrawnWhole(view->Bar(), view->Rows(), "単元12"); });
     }},
    {"LessonRecordClasses",
     [](ListsReachTheirLastRowTest& t) {
         Scrreal* view = OpenLessonRecordsOfEveryClass(t);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_LESSON_RECORDS, 200,
                         [view] { ExpectLastRowDrawnWhole(view->Bar(), view->Table().rowCount); });
     }},
    {"TermResultClasses",
     [](ListsReachTheirLastRowTest& t) {
         Scrreal* records = OpenLessonRecordsOfEveryClass(t);
         ASSERT_NE(records, nullptr);
         records->OnTermResults();
         Pump();
         CChildFrame* child = t.started_->app().FrameOf(SCREEN_TERM_RESULTS);
         ASSERT_NE(child, nullptr);
         auto* view = dynamic_cast<CScr190pv*>(child->View());
         ASSERT_NE(view, nullptr);
         ASSERT_EQ(view->Rows().size(), 12u);
         std::string last = SjisToUtf8(FieldText(view->Rows().back().className.data(), CODE_LEN));
         last.erase(last.find_last_not_of(' ') + 1);
         // Maximised in a main window lower than the table: fewer rows, and the bar reaches the last.
         t.frame().resize(1280, 300);
         child->showMaximized();
         Pump();
         ASSERT_LT(view->VisibleRows(), 12);
         ExpectLastRowDrawnWhole(view->findChild<QScrollBar*>(), 12, last);
         // Made tall again, the table shows its twelve rows from the first.
         t.frame().resize(1280, 900);
         Pump();
         EXPECT_EQ(view->VisibleRows(), 12);
         EXPECT_EQ(view->FirstRow(), 0);
     }},
    {"LessonRecordUnits",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder(), CreatedTimetable));
         CTimetableFileDlg files(&t.frame());
         ASSERT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
         auto* units = t.OpenSmall<SCRUNITINPUT>(SCREEN_TEACHING_UNITS);
         ASSERT_NE(units, nullptr);
         units->OnTeacherChosen(2);
         units->OnSubjectChosen(0);
         AddUnitsInTheDialog([units] { units->OnNewUnits(); });
         auto* view = t.OpenSmall<Scrreal>(SCREEN_LESSON_RECORDS);
         ASSERT_NE(view, nullptr);
         view->OnTeacherChosen(2);
         view->OnSubjectChosen(0);
         ScriptedDialogs dialogs;
         dialogs.Answer<CWeekCalendarDlg>(CWeekCalendarDlg::kDialogId, [](CWeekCalendarDlg& d) {
             d.NextMonth();
             EXPECT_TRUE(d.ChooseRow(2));
             ClickDlgButton(&d, CWeekCalendarDlg::kChooseId);
         });
         view->OnPickWeek();
         dialogs.Answer<CUnitBreakdownDlg>(CUnitBreakdownDlg::kDialogId, [](CUnitBreakdownDlg& d) {
             ExpectLastRowDrawnWhole(d.Bar(), int(d.Rows().size()), "単元12");
             d.reject();
         });
         view->OpenBreakdown();
         EXPECT_EQ(dialogs.shown().size(), 2u);
     }},
    {"CurriculumTargetClasses",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         std::vector<std::string> names;
         for (int c = 0; c < g_store.g_classCount; ++c) names.push_back(EntityName(SHEET_CLASSES, c + 1, false).substr(0, 10));
         std::vector<int> marks(names.size(), 1);
         int start = 4, end = 3;
         CTargetClassDlg dialog(names, marks, start, end, true, &t.frame());
         WhileShown<CTargetClassDlg>(dialog, CTargetClassDlg::kDialogId, [&names](CTargetClassDlg& d) {
             ExpectLastRowDrawnWhole(ListBar(&d), int(names.size()), SjisToUtf8(names.back().substr(0, names.back().find_last_not_of(' ') + 1)));
         });
     }},
    {"CurriculumClasses", [](ListsReachTheirLastRowTest& t) { ExpectCurriculumReachesItsLastClass(t, CMD_CURRICULUM); }},
    {"CurriculumResultClasses",
     [](ListsReachTheirLastRowTest& t) { ExpectCurriculumReachesItsLastClass(t, CMD_CURRICULUM_RESULTS); }},
    {"ManualSwapClasses",
     [](ListsReachTheirLastRowTest& t) {
         // 手差替 at the least height its frame takes: the table of all classes below the parking
         // slots and the advice box still shows rows, and its bar reaches the last class; so too
         // after 拡大 twice, made as low again.
         ASSERT_NO_FATAL_FAILURE(t.Start());
         QWidget* view = t.OpenSmall(SCREEN_MANUAL_SWAP, 1);
         ASSERT_NE(view, nullptr);
         std::string last = SjisToUtf8(EntityName(SHEET_CLASSES, g_store.g_classCount, false).substr(0, 10));
         last.erase(last.find_last_not_of(' ') + 1);
         for (int zoom = 0; zoom < 2; ++zoom) {
             SCOPED_TRACE(zoom == 0 ? "as it opens" : "after 拡大 twice");
             if (zoom == 1) {
                 for (int k = 0; k < 2; ++k) t.frame().DispatchCommand(CMD_MANUAL_ZOOM_IN);
                 t.Shrunk(SCREEN_MANUAL_SWAP, 1);
             }
             QScrollBar* rows = ViewBar(view, Qt::Vertical);
             ASSERT_NE(rows, nullptr);
             EXPECT_LE(rows->maximum(), g_store.g_classCount - 2) << "fewer than two rows of the table shown";
             // Its bars show whole: the rows' beside the table, the columns' under it.
             for (QScrollBar* bar : view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
                 EXPECT_TRUE(!bar->isVisible() || ShownWhole(bar, bar->rect())) << bar->orientation();
             ASSERT_NO_FATAL_FAILURE(ScrollToEnd(rows));
             ExpectRowWithTextShownWhole(view, last);
         }
     }},
    {"ExamTimetableClasses",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         QWidget* view = t.OpenSmall(SCREEN_EXAM_TIMETABLE);
         ASSERT_NE(view, nullptr);
         std::string last = SjisToUtf8(EntityName(SHEET_CLASSES, g_store.g_classCount, false).substr(0, 10));
         last.erase(last.find_last_not_of(' ') + 1);
         t.AtEveryHeight(SCREEN_EXAM_TIMETABLE, 300, [view, &last] {
             ASSERT_NO_FATAL_FAILURE(ScrollToEnd(ViewBar(view, Qt::Vertical)));
             ExpectRowWithTextShownWhole(view, last);
         });
     }},
    {"AllClassesTimetable", [](ListsReachTheirLastRowTest& t) { ExpectAllTimetableReachesItsEnd(t, 501, SHEET_CLASSES); }},
    {"AllTeachersTimetable", [](ListsReachTheirLastRowTest& t) { ExpectAllTimetableReachesItsEnd(t, 503, SHEET_TEACHERS); }},
    {"AllTeachersTimetableByHour",
     [](ListsReachTheirLastRowTest& t) { ExpectAllTimetableReachesItsEnd(t, 512, SHEET_TEACHERS); }},
    {"HourCountRows",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<CScr3X0v>(SCREEN_HOUR_COUNT);
         ASSERT_NE(view, nullptr);
         view->OnSelectTarget(0);
         view->OnCalculate();
         const HourCountTable& table = view->Table();
         ASSERT_GT(table.rows.size(), 8u);
         const std::string last = SjisToUtf8(HourCountRowLabel(table, int(table.rows.size()) - 1));
         t.AtEveryHeight(SCREEN_HOUR_COUNT, 300, [view, &last] {
             ASSERT_NO_FATAL_FAILURE(ScrollToEnd(ViewBar(view, Qt::Vertical)));
             ExpectRowWithTextShownWhole(view, last.substr(0, last.find_last_not_of(' ') + 1));
         });
     }},
    {"CourseLessons", [](ListsReachTheirLastRowTest& t) { ExpectRecordDetailReachesItsEnd<CScrCourse>(t, CMD_COURSES, 1); }},
    {"StudentLessons", [](ListsReachTheirLastRowTest& t) { ExpectRecordDetailReachesItsEnd<CScrStudent>(t, CMD_STUDENTS, 5); }},
    {"ElectiveGroupLessons",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         ASSERT_NE(t.OpenScienceGroup(1), nullptr);
         auto* detail = t.Shrunk<CScr800s>(SCREEN_ELECTIVE_GROUP_DETAIL, 260);
         ASSERT_NE(detail, nullptr);
         TableScrollBar* bar = nullptr;
         for (TableScrollBar* b : detail->findChildren<TableScrollBar*>())
             if (b->orientation() == Qt::Vertical) bar = b;
         t.AtEveryHeight(SCREEN_ELECTIVE_GROUP_DETAIL, 260,
                         [bar, detail] { ExpectLastRowDrawnWhole(bar, detail->List().rowCount); });
     }},
    {"ElectiveGroupClasses",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         ASSERT_NE(t.OpenScienceGroup(), nullptr);
         // Ten classes more than the school's six.
         ASSERT_NO_FATAL_FAILURE(AddNamedRecords('C', "CLASS", 10, [](const char* code) {
             ClassRec rec{};
             return NewClass(code, rec);
         }));
         WhenShown<CElectiveGroupDlg>(
             CElectiveGroupDlg::kDialogId, [&t] { ASSERT_TRUE(t.frame().DispatchCommand(CScr800s::kChangeCommand)); },
             [](CElectiveGroupDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), g_store.g_classCount, "CLASS 10"); });
     }},
    {"StudentsChoosingBoth",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         ASSERT_NE(t.OpenScienceGroup(), nullptr);
         const int students = ChooseBothScienceLessons();
         ASSERT_TRUE(t.frame().DispatchCommand(CScr800s::kSelectionCommand));
         auto* selection = t.Shrunk<WLsSelect>(SCREEN_SUBJECT_SELECTION, 220);
         ASSERT_NE(selection, nullptr);
         WhenShown<CSelectedStudentsDlg>(
             CSelectedStudentsDlg::kDialogId, [selection] { EXPECT_TRUE(selection->DoubleClickCell(0, 1)); },
             [students](CSelectedStudentsDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), students); });
     }},
    {"StudentSelectionCheck",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         const int students = ChooseBothScienceLessons();
         auto* check = t.OpenSmall<CScr390v>(SCREEN_LESSON_CHECK);
         ASSERT_NE(check, nullptr);
         WhenShown<CStudentSelectionCheckDlg>(
             CStudentSelectionCheckDlg::kDialogId, [check] { check->Show(4); },
             [students](CStudentSelectionCheckDlg& d) { ExpectLastRowDrawnWhole(ListBar(&d), students); });
     }},
    {"SelectionStudents",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         CSelectionListDlg dialog(&t.frame());
         dialog.listType = PICK_LIST_STUDENTS;
         WhileShown<CSelectionListDlg>(dialog, CSelectionListDlg::kDialogId, [](CSelectionListDlg& d) {
             ExpectLastRowDrawnWhole(d.MainBar(), d.MainList().rowCount);
         });
     }},
    {"InterSubjectRules",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(DemoFolder()));
         // Pairs of subjects picked as the pair dialog picks them.
         SubjectPairPicker picker;
         for (int row = 0; row < 12; ++row) picker.Pick(row);
         auto* view = t.OpenSmall<CScr3A0v>(SCREEN_SUBJECT_CONDITIONS, 220);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_SUBJECT_CONDITIONS, 220,
                         [view] { ExpectLastRowDrawnWhole(ListBar(view), g_store.g_interSubjectRuleCount); });
     }},
    {"SubjectSelectionMatrix",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start(SeniorDemoFolder()));
         ASSERT_NE(t.OpenScienceGroup(2), nullptr);
         ASSERT_TRUE(t.frame().DispatchCommand(CScr800s::kSelectionCommand));
         auto* selection = t.Shrunk<WLsSelect>(SCREEN_SUBJECT_SELECTION, 220);
         ASSERT_NE(selection, nullptr);
         t.AtEveryHeight(SCREEN_SUBJECT_SELECTION, 220, [selection] {
             // The columns' bar stands on the line under the last row.
             ExpectLastRowDrawnWhole(ListBar(selection, WLsSelect::kVScrollId), int(selection->RowHeaders().size()), {},
                                     true);
             // The columns' bar under the rows shows whole too.
             auto* columns = ListBar(selection, WLsSelect::kHScrollId);
             ASSERT_NE(columns, nullptr);
             EXPECT_TRUE(ShownWhole(columns, columns->rect()));
         });
     }},
    {"TimetableFiles",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // Thirty timetables beside the planted one.
         for (int k = 1; k <= 30; ++k)
             fs::copy_file(t.started_->folder() / "PLANTED.KLM",
                           t.started_->folder() / ("TT" + std::to_string(100 + k) + ".KLM"));
         CTimetableFileDlg dialog(&t.frame());
         WhenShown<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&dialog] { dialog.exec(); },
                                      [](CTimetableFileDlg& d) {
                                          ASSERT_GT(d.List()->rowCount(), 30);
                                          EXPECT_EQ(ExpectItemViewsReachTheirLastRow(&d), 1);
                                      });
     }},
    {"PeriodList",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         // The whole year and one period a fortnight from April to December.
         auto& list = g_periods.g_periodList;
         list = {MakePeriodNode(0, "0401", "0331", 0, 0, 5)};
         for (int k = 0; k < 18; ++k) {
             char start[5], end[5];
             std::snprintf(start, sizeof start, "%02d%02d", 4 + k / 2, k % 2 == 0 ? 1 : 16);
             std::snprintf(end, sizeof end, "%02d%02d", 4 + k / 2, k % 2 == 0 ? 15 : 28);
             list.push_back(MakePeriodNode(int(list.size()), start, end, 0, 0, 5));
         }
         CPeriodListDlg dialog(&t.frame());
         WhileShown<CPeriodListDlg>(dialog, CPeriodListDlg::kDialogId, [](CPeriodListDlg& d) {
             ASSERT_EQ(d.RowCount(), 19);
             EXPECT_EQ(ExpectItemViewsReachTheirLastRow(&d), 1);
         });
     }},
    {"PrintTargetTeachers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CPrintTargetDlg dialog(&t.frame());
         dialog.entityKind = TARGET_TEACHERS;
         WhileShown<CPrintTargetDlg>(dialog, CPrintTargetDlg::kDialogId,
                                     [](CPrintTargetDlg& d) { EXPECT_GE(ExpectItemViewsReachTheirLastRow(&d), 1); });
     }},
    {"ExamPickTeachers",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         CExamPickDlg dialog(&t.frame());
         dialog.pickKind = CExamPickDlg::kTeachers;
         WhileShown<CExamPickDlg>(dialog, CExamPickDlg::kDialogId, [](CExamPickDlg& d) {
             ASSERT_EQ(d.List()->count(), g_store.g_teacherCount);
             EXPECT_EQ(ExpectItemViewsReachTheirLastRow(&d), 1);
         });
     }},
    {"NavigationTrees",
     [](ListsReachTheirLastRowTest& t) {
         // The panel's trees in a main window lower than they are, each opened whole.
         ASSERT_NO_FATAL_FAILURE(t.Start());
         ASSERT_NE(g_navigationPanel, nullptr);
         t.frame().resize(1280, 360);
         for (QTreeWidget* tree : {g_navigationPanel->TimetableTree(), g_navigationPanel->PrintToolTree()}) {
             tree->expandAll();
             Pump();
             for (QTreeWidget* other : {g_navigationPanel->TimetableTree(), g_navigationPanel->PrintToolTree()})
                 if (other != tree) other->hide();
             tree->show();
             Pump();
             EXPECT_EQ(ExpectItemViewsReachTheirLastRow(&t.frame()), 1);
         }
     }},
    {"OtherNames",
     [](ListsReachTheirLastRowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.Start());
         auto* view = t.OpenSmall<COtherNamesView>(SCREEN_OTHER_NAMES);
         ASSERT_NE(view, nullptr);
         t.AtEveryHeight(SCREEN_OTHER_NAMES, 300,
                         [view] { ExpectLastRowDrawnWhole(ListBar(view), view->Table().rowCount); });
     }},
};

// The lists of a fixed set of rows, whatever the school (the sort keys of each list, the subject
// attributes of a week with Saturday, the keys of the order dialog in each mode), show every row
// at their dialog's size: they have nowhere to scroll to.
TEST_F(ListsReachTheirLastRowTest, ListsOfAFixedSetOfRowsShowThemAll) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int kind : {int(SCREEN_CLASSES), int(SCREEN_TEACHERS), int(SCREEN_SUBJECTS), 701, int(kStudentListScreen)}) {
        CSortKeyDlg dialog(&frame());
        dialog.listKind = kind;
        WhileShown<CSortKeyDlg>(dialog, CSortKeyDlg::kDialogId, [kind](CSortKeyDlg& d) {
            EXPECT_GT(d.Table().rowCount, 1) << kind;
            EXPECT_LE(d.Table().rowCount, d.Table().visibleRows) << kind;
        });
    }
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    CSubjectAttributeDlg attributes(&frame());
    WhileShown<CSubjectAttributeDlg>(attributes, CSubjectAttributeDlg::kDialogId, [](CSubjectAttributeDlg& d) {
        EXPECT_EQ(d.Table().rowCount, SubjectAttributeRowCount());
        EXPECT_LE(d.Table().rowCount, d.Table().visibleRows);
    });
    for (int mode : {ORDER_MODE_ORDER, ORDER_MODE_SELECT, ORDER_MODE_EXCLUDE}) {
        CPieceOrderDlg dialog(mode, &frame());
        WhileShown<CPieceOrderDlg>(dialog, CPieceOrderDlg::kDialogId, [mode](CPieceOrderDlg& d) {
            ASSERT_FALSE(d.EntryListShown());
            EXPECT_EQ(ListBar(&d)->maximum(), 0) << "the keys of mode " << mode << " scroll";
        });
    }
}

// Every screen of both levels, opened by its command at the least height its frame takes and at a
// tall one: every scroll bar it shows is whole in the window, and every list of Qt in it, scrolled
// to its end with its bar, shows its last row whole.
class EveryScreenTest : public ListsReachTheirLastRowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryScreenTest, AtItsLeastHeightShowsItsBarsAndItsListsReachTheirLastRow) {
    if (GetParam()) ASSERT_NO_FATAL_FAILURE(Start(SeniorDemoFolder()));
    else ASSERT_NO_FATAL_FAILURE(Start());
    int screens = 0, scrolled = 0;
    for (const ScreenInfo& info : ScreenTable()) {
        if (!IsScreenBuilt(info.code) || !frame().DispatchCommand(info.command)) continue;
        Pump();
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != info.code) continue;
        ++screens;
        for (int height : {1, 700}) {
            SCOPED_TRACE("screen " + std::to_string(info.code) + " in a frame " + std::to_string(height) + " high");
            child->showNormal();
            child->resize(900, height);
            Pump();
            for (QScrollBar* bar : child->findChildren<QScrollBar*>())
                EXPECT_TRUE(!bar->isVisible() || ShownWhole(bar, bar->rect()))
                    << (bar->orientation() == Qt::Vertical ? "vertical" : "horizontal") << " bar at " << bar->y();
            scrolled += ExpectItemViewsReachTheirLastRow(child);
        }
        child->close();
        Pump();
    }
    EXPECT_GT(screens, 50);
    EXPECT_GT(scrolled, 5) << "lists of Qt scrolled";
}

INSTANTIATE_TEST_SUITE_P(BothLevels, EveryScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SeniorHigh" : "JuniorHigh");
                         });

class ListHostTest : public ListsReachTheirLastRowTest, public ::testing::WithParamInterface<ListHost> {};

TEST_P(ListHostTest, ScrolledToItsEndShowsItsLastRowWhole) { GetParam().check(*this); }

// The same hosts, each list rolled to its end with the mouse wheel over it.
TEST_P(ListHostTest, RolledToItsEndWithTheWheelShowsItsLastRowWhole) {
    g_scrolling = Scrolling::kWheel;
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ListHostTest, ::testing::ValuesIn(kListHosts),
                         [](const ::testing::TestParamInfo<ListHost>& info) { return std::string(info.param.name); });

}  // namespace
