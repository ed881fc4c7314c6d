/*
 * Provides the senior high school screens for courses, students' chosen subjects, elective groups
 * and the overlap of a group's subjects, with two dialogs that belong to them. The screens hand
 * the current course, student or group to one another through g_seniorHigh: it has to be set
 * before a screen opens, since OnInitialUpdate copies it into the view. Clicks and commands change
 * the shared store through model functions, and LayOut or Refill then reads the headings and rows
 * anew, so the views hold little data of their own. The detail screens reopen the screen they
 * belong to when they are destroyed. The group's settings dialog differs in that it collects its
 * changes and stores them at registration.
 */
#include "screens/basic/senior_high_screens.h"

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <QPushButton>
#include <QVBoxLayout>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/master/elective_groups.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/course_detail.h"
#include "models/basic/elective_group_detail.h"
#include "models/basic/master_list.h"
#include "models/basic/senior_high_views.h"
#include "models/basic/student_subjects.h"
#include "models/basic/subject_picker.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/basic/cell_form.h"
#include "screens/basic/name_dialogs.h"
#include "screens/common/display_format_dialog.h"
#include "screens/common/editable_list.h"
#include "screens/common/list_commands.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_printing.h"
#include "screens/common/screen_switch.h"
#include "screens/common/subject_dialogs.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/spin_button.h"

namespace {
constexpr int kScrollBarId = 418;
constexpr int kPickerChars = 38;
constexpr int kElectiveGroupDetailCommand = 194;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr char kGroupDetailCaption[] = "選択群詳細設定";

int Cw() { return g_frameFonts.g_charWidth; }
int Ch() { return g_frameFonts.g_lineHeight; }

// One caption and its value box, in characters across and lines down (halves as tenths).
struct HeadingItem {
    // Tenths allow half lines without fractions: with lines of 16, a top of 25 becomes 25 * 16 /
    // 10 = 40 pixels.
    const char* caption;
    int captionLeft, captionRight, valueLeft, valueRight;
    int top10, bottom10;
};

// Pairs the items with the values by position and adds two boxes for each, the caption and then
// its value. DetailHeading::Values depends on this order.
DetailHeading MakeHeading(int frameRight, int frameBottom10, const std::vector<HeadingItem>& items,
                          const std::vector<std::string>& values) {
    const int c = Cw(), l = Ch();
    DetailHeading heading;
    // The frame's line runs half a line below its top: at half a line from the view's top.
    heading.frame.SetRect(c, 0, frameRight * c, frameBottom10 * l / 10);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HeadingItem& item = items[i];
        CLabelBox caption, value;
        caption.SetRect(item.captionLeft * c, item.top10 * l / 10, item.captionRight * c, item.bottom10 * l / 10);
        caption.SetText(Utf8ToSjis(item.caption));
        caption.SetAttr(5, 0);
        caption.SetAttr(6, 9);
        caption.SetAttr(7, 1);
        value.SetRect(item.valueLeft * c, item.top10 * l / 10, item.valueRight * c, item.bottom10 * l / 10);
        // An item without a value still gets an empty box, so the pairs of caption and value stay
        // complete.
        value.SetText(i < values.size() ? values[i] : std::string());
        value.SetAttr(5, 0);
        value.SetAttr(6, 9);
        value.SetAttr(9, 1);
        value.SetColor(7, kBlue);
        heading.boxes.push_back(caption);
        heading.boxes.push_back(value);
    }
    return heading;
}

std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

bool Ask(const char* text, const char* caption) {
    // Anything but the yes button counts as a refusal.
    return ShowMessage(text, caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}
}  // namespace

void DetailHeading::Draw(IDrawContext& dc) {
    // The frame is drawn before the boxes so that they lie on top of it.
    frame.Draw(dc);
    for (CLabelBox& box : boxes) box.Draw(dc);
}

std::vector<std::string> DetailHeading::Values() const {
    std::vector<std::string> values;
    // Captions stand at the even places and values at the odd ones, so the texts come from boxes
    // 1, 3, 5 and so on.
    for (std::size_t i = 1; i < boxes.size(); i += 2) values.push_back(boxes[i].GetText());
    return values;
}

// ---- コース情報詳細表示 (806) ----

CScrCourse::CScrCourse(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    canvas_->onPress = [this](int x, int y) { OnPress(x, y); };
    add_ = new QPushButton(QString::fromUtf8("科目追加"), this);
    add_->setAutoDefault(false);
    // A press on the button leaves the keyboard focus where it was.
    add_->setFocusPolicy(Qt::NoFocus);
    SetDlgCtrlID(add_, kAddSubjectId);
    // The button's prompt in the main window's status bar while the pointer is on it.
    add_->setStatusTip(QString::fromUtf8("コマに科目の追加設定"));
    connect(add_, &QPushButton::clicked, this, [this] { OnAddSubject(); });
    AddCommands();
}

CScrCourse::~CScrCourse() = default;

void CScrCourse::OnInitialUpdate() {
    // Counts from 1; functions that take a position in the list get head_ - 1.
    head_ = g_seniorHigh.g_selCourse;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->setGeometry(rect());
    LayOut();
}

// Run after each change, because a toggled or added subject alters the counts in the heading as
// well as the rows.
void CScrCourse::LayOut() {
    const int c = Cw(), l = Ch();
    heading_ = MakeHeading(43, 35, {{"コース名", 2, 10, 11, 32, 10, 20}, {"科目数", 32, 38, 38, 42, 10, 20}},
                           CourseHeadingTexts(head_));
    // The nine widths, in characters, go with the nine header texts, each closed by "@"; a new
    // column needs both. The table ends four lines above the bottom, which leaves the button its
    // place from three lines up.
    LayOutListTable(list_, *canvas_, bar_, {3, 20, 3, 20, 8, 8, 3, 3, 3},
                    Sjis("選&択@科目名@略&号@選択群名@先  生@教  室@ｸﾗｽ&数@連&続@単&位@"),
                    int(ElectiveLessonRows().size()), {c, 4 * l, canvas_->width() - c, canvas_->height() - 4 * l});
    add_->setGeometry(c, canvas_->height() - 3 * l, 12 * c, 2 * l);
    canvas_->Redraw();
}

std::vector<std::vector<std::string>> CScrCourse::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    // The rows are the elective lessons, whether or not the course has them, and a lesson counts
    // as a member when CourseMemberOf is above 0. The row number is thus a place in
    // ElectiveLessonRows and not in the course.
    for (int lesson : ElectiveLessonRows())
        rows.push_back(ElectiveLessonCells(lesson, CourseMemberOf(head_, g_store.g_lessons[std::size_t(lesson)].code) > 0));
    return rows;
}

void CScrCourse::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    heading_.Draw(dc);
    list_.DrawFrame(dc);
    DrawListCells(list_, dc, ShownRows());
    dc.SelectFont(previous);
}

int CScrCourse::RowAtGlobal(QPoint global) {
    // The table knows canvas coordinates, so a point of the desktop is converted first. A point
    // outside the rows gives a negative result.
    const QPoint at = canvas_->mapFromGlobal(global);
    return list_.HitTest(at.x(), at.y());
}

void CScrCourse::OnPress(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row >= 0) ClickRow(row);
}

void CScrCourse::ClickRow(int row) {
    // A negative result means that nothing was toggled, and the picture is left alone.
    if (ToggleCourseMember(head_, row) >= 0) LayOut();
}

void CScrCourse::OnAddSubject() {
    // Tested before the picker opens, so a full course table ends in a message instead of a
    // dialog.
    if (g_store.g_courseCount >= g_settings.g_courseCapacity) {
        ShowAppMessage(115);
        return;
    }
    CSubjectPickerDlg picker(this, kPickerCourse, head_);
    // The screen behind the picker follows each subject as it is added; the LayOut after DoModal
    // picks up whatever else changed by the time it closes.
    picker.onMemberAdded = [this](int) { LayOut(); };
    picker.x = kPickerChars * Cw();
    picker.DoModal();
    LayOut();
}

void CScrCourse::AddCommands() {
    commands_.Add(kRenameCommand, [this] {
        CCourseNameDlg dialog(this, head_, CourseHeadingTexts(head_)[0]);
        dialog.DoModal();
        LayOut();
    });
    commands_.Add(kSortCommand, [this] {
        // The order of the conditions matters: the sort runs after a yes, and the screen is laid
        // out again when the sort returns 0.
        if (Ask("選択群でソートしてもよろしいですか。", "コースのソート") && SortLessonsByElectiveGroup() == 0) LayOut();
    });
    // 上へ移動/下へ移動 move the course shown one place in the course list, as the list's own do.
    commands_.Add({CMD_MOVE_UP, CMD_MOVE_DOWN}, [this](int id) {
        // The list counts from 0 and head_ from 1: course 3 moved up goes from place 2 to place 1
        // and becomes course 2. Setting the shared selection too keeps the same course selected
        // outside this view.
        const int moved = MoveMasterRecord(SCREEN_COURSES, head_ - 1, id == CMD_MOVE_UP);
        if (moved < 0) return;
        head_ = g_seniorHigh.g_selCourse = moved + 1;
        LayOut();
    });
    // The print job is built when the command runs, so it shows the course and its members as they
    // are then.
    commands_.Add(CMD_PRINT, [this] { ScreenOnFilePrintConfirm(this, CourseDetailPrintJob(head_)); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewListJob(this, CourseDetailPrintJob(head_)); });
}

// Leaving the detail leads back to the course list.
void CScrCourse::OnScreenDestroy() { ReopenAfterClose(Frame(), SCREEN_COURSES); }

// ---- 生徒選択科目表示 (807) ----

CScrStudent::CScrStudent(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    canvas_->onPress = [this](int x, int y) { OnPress(x, y); };
    AddCommands();
}

CScrStudent::~CScrStudent() = default;

void CScrStudent::OnInitialUpdate() {
    head_ = g_seniorHigh.g_selStudent;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->setGeometry(rect());
    LayOut();
}

// Rebuilds the two heading rows and the table together, since a changed choice can alter the
// student's totals, the marks and the student count of a subject.
void CScrStudent::LayOut() {
    const int c = Cw(), l = Ch();
    heading_ = MakeHeading(59, 45,
                           {{"生徒名", 2, 8, 9, 30, 10, 20},
                            {"性別", 31, 36, 38, 40, 10, 20},
                            {"ｸﾗｽ名", 43, 48, 50, 58, 10, 20},
                            {"ｺｰｽ名", 2, 7, 10, 30, 25, 35},
                            {"科目数", 31, 37, 37, 41, 25, 35},
                            {"合計単位数", 42, 52, 53, 57, 25, 35}},
                           StudentHeadingTexts(head_));
    // Ten widths for ten header texts. The table starts at five lines, below the heading frame
    // that ends at four and a half.
    LayOutListTable(list_, *canvas_, bar_, {3, 20, 3, 20, 8, 8, 3, 3, 3, 4},
                    Sjis("選&択@科目名@略&号@選択群名@先  生@教  室@ｸﾗｽ&数@連&続@単&位@生徒&数@"),
                    int(ElectiveLessonRows().size()),
                    {c, 5 * l, canvas_->width() - c, canvas_->height() - 11 * l / 2});
    canvas_->Redraw();
}

std::vector<std::vector<std::string>> CScrStudent::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    const std::vector<int> marks = Marks();
    const std::vector<int> lessons = ElectiveLessonRows();
    // The marks run parallel to the lessons by index; a lesson beyond the end of the marks is
    // shown as not chosen.
    for (std::size_t i = 0; i < lessons.size(); ++i)
        rows.push_back(StudentSubjectCells(lessons[i], i < marks.size() && marks[i] != kNotChosen));
    return rows;
}

// Worked out anew at each call, so a caller that loops over the rows should fetch the marks once,
// as Paint does.
std::vector<int> CScrStudent::Marks() const { return StudentChoiceMarks(head_); }

void CScrStudent::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    heading_.Draw(dc);
    list_.DrawFrame(dc);
    const std::vector<std::vector<std::string>> rows = ShownRows();
    const std::vector<int> marks = Marks();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows scrolled out of sight are skipped, but r stays the row's number in the whole list,
        // so the marks still match.
        if (!list_.IsRowVisible(int(r))) continue;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            // A choice that collides with another of its group is drawn in the alert colours.
            if (k == 0) list_.DrawCellAlert(dc, 0, int(r), rows[r][k], marks[r] == kChosenColliding ? 0 : 1);
            else list_.DrawCell(dc, int(k), int(r), rows[r][k]);
        }
    }
    // Follows the cells: it clears the part of the table that no row fills.
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

int CScrStudent::RowAtGlobal(QPoint global) {
    const QPoint at = canvas_->mapFromGlobal(global);
    return list_.HitTest(at.x(), at.y());
}

void CScrStudent::OnPress(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row >= 0) ClickRow(row);
}

void CScrStudent::ClickRow(int row) {
    // The row is passed on as its place among the elective lessons; a negative result leaves the
    // screen as it is.
    if (ToggleStudentChoice(head_, row) >= 0) LayOut();
}

void CScrStudent::AddCommands() {
    commands_.Add(kCourseCommand, [this] {
        // Setting the choices from the course happens after a yes, and the screen is then laid out
        // again whatever the call returns.
        if (Ask("コースによる設定を行ってよろしいですか。", "コース情報")) {
            (void)SetChoicesFromCourse(head_);
            LayOut();
        }
    });
    commands_.Add(kRenameCommand, [this] {
        StudentRec student{};
        // Without a student record there is no code to name, so the dialog does not open.
        if (GetStudent(head_, student) != 0) return;
        std::array<char, 24> name;
        std::array<char, 8> abbreviation;
        // Blanks go in before the lookups, so that what a lookup does not fill is blank instead of
        // undefined.
        name.fill(' ');
        abbreviation.fill(' ');
        LookupCodeName(student.code, name);
        LookupCodeAbbrev(student.code, abbreviation);
        CCodeNameDlg dialog(this);
        dialog.kind = SCREEN_STUDENTS;
        dialog.mode = 0;
        dialog.entryIndex = FindCodeDictIndex(student.code, g_store.g_codeDictCount);
        dialog.startField = 0;
        // Leaves out the first character and takes exactly the nine after it, with no regard to a
        // terminator: X000000012 gives 000000012.
        dialog.codeDigits = std::string(student.code + 1, 9);
        dialog.name = FieldHead(name.data(), 10, 8);
        dialog.abbreviation = FieldHead(abbreviation.data(), 5, 3);
        dialog.DoModal();
        LayOut();
    });
    commands_.Add(kSortCommand, [this] {
        if (Ask("選択群でソートしてもよろしいですか。", "科目のソート") && SortLessonsByElectiveGroup() == 0) LayOut();
    });
    // 上へ移動/下へ移動 move the student shown one place in the student list, as the list's own do.
    commands_.Add({CMD_MOVE_UP, CMD_MOVE_DOWN}, [this](int id) {
        const int moved = MoveMasterRecord(SCREEN_STUDENTS, head_ - 1, id == CMD_MOVE_UP);
        if (moved < 0) return;
        // The student's new number goes to the view and to the shared selection at once, so both
        // still mean the same student.
        head_ = g_seniorHigh.g_selStudent = moved + 1;
        LayOut();
    });
    commands_.Add(CMD_PRINT, [this] { ScreenOnFilePrintConfirm(this, StudentSubjectsPrintJob(head_)); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewListJob(this, StudentSubjectsPrintJob(head_)); });
}

void CScrStudent::OnScreenDestroy() { ReopenAfterClose(Frame(), SCREEN_STUDENTS); }

// ---- 選択群情報設定 (606) ----

CScr800v::CScr800v(IScreenFrame& frame) : CScreenView(frame) {
    list_ = new CEditableListCtrl(SCREEN_ELECTIVE_GROUPS, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->SetAlternateRowColors(true);
    connect(list_, &CReportListCtrl::cellDoubleClick, this, &CScr800v::OnCellDoubleClick);
    connect(list_, &CReportListCtrl::listKey, this, &CScr800v::OnListKey);
    connect(list_, &CReportListCtrl::columnClick, this, &CScr800v::OnColumnClick);
    list_->openDetail = [this](int, int record) {
        // The group's ordinal among the heads.
        ElectiveGroupRec head{};
        // The list hands over the row of the group's head record, while the detail screen wants
        // the group's place counted from 0. The head rows are asked for from 1, so the third group
        // is found at n = 2 through GetElectiveGroupHeadRow(3).
        for (int n = 0; GetNthElectiveGroup(n, head) > 0; ++n)
            if (GetElectiveGroupHeadRow(n + 1) == record) g_seniorHigh.g_selElectiveGroup = n;
        // Comes after the selection is stored, because the detail screen reads it as it opens.
        CloseAndOpen(*this, kElectiveGroupDetailCommand);
    };
    AddCommands();
}

// The list is a child widget and outlives this destructor's body; without the disconnect, a signal
// sent during its own destruction would reach a view that is already partly gone.
CScr800v::~CScr800v() { disconnect(list_, nullptr, this, nullptr); }

void CScr800v::OnInitialUpdate() {
    list_->SetColumns({{QString::fromUtf8("選択群名"), 100}, {QString::fromUtf8("科目数"), 60}, {QString::fromUtf8("合計単位数"), 120}});
    sortOrder_ = 0;
    Refill();
}

void CScr800v::Refill() {
    // Emptying the list loses the scroll position, so it is noted here and put back once the rows
    // are in.
    const int top = list_->GetTopIndex();
    list_->DeleteAllItems();
    list_->records.clear();
    const std::vector<std::vector<std::string>> rows = ElectiveGroupListRows();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        list_->AppendItem(rows[n]);
        // Keeps records parallel to the rows: place n holds the head row of the group shown in row
        // n. DeleteSelected checks its row against this list.
        list_->records.push_back(GetElectiveGroupHeadRow(int(n) + 1));
    }
    list_->FitColumnsToTexts();
    list_->ScrollToTopIndex(top);
}

void CScr800v::OnCellDoubleClick(int row, int column) {
    // CMD_NEW_RECORD also comes here, with -1 for row and column. The list is filled again just
    // when OpenCell reports true.
    if (list_->OpenCell(row, column)) Refill();
}

void CScr800v::OnListKey(int key) {
    // The list decides what a key means and calls back for a refill or a deletion.
    list_->HandleKey(key, [this] { Refill(); }, [this] { DeleteSelected("選択群科目の削除"); });
}

void CScr800v::OnColumnClick(int column) {
    // An open edit is stored before the sort, since afterwards its row may hold another group.
    list_->CommitEdit();
    SortElectiveGroupList(column, sortOrder_);
    // The direction turns at each header click, even when another column was clicked before.
    sortOrder_ = sortOrder_ == 0 ? 1 : 0;
    Refill();
}

void CScr800v::DeleteSelected(const char* caption) {
    const int row = list_->GetSelectedItem();
    // Covers the case without a selection as well as a row that has no record behind it.
    if (row < 0 || row >= int(list_->records.size())) return;
    if (!Ask("削除してもよろしいですか。", caption)) return;
    const int top = list_->GetTopIndex();
    // The deletion takes the row's place in the list, not the record number. After a deletion the
    // selection is dropped, as the next group would move into the selected row.
    if (DeleteElectiveGroupWithClasses(row)) list_->clearSelection();
    Refill();
    list_->ScrollToTopIndex(top);
}

void CScr800v::AddCommands() {
    commands_.Add(CMD_NEW_RECORD, [this] { OnCellDoubleClick(-1, -1); });
    // The command is enabled while the list has at least one row.
    commands_.Add(CMD_DELETE_RECORD, [this] { DeleteSelected("選択群情報"); },
                  [this] { return CommandUiState{list_->GetItemCount() > 0}; });
    commands_.Add(CMD_PRINT, [this] {
        if (ConfirmPrint("選択群設定")) PrintListJob(this, ElectiveGroupListPrintJob());
    });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewListJob(this, ElectiveGroupListPrintJob()); });
}

// Stores a cell edit that is still open when the screen goes away.
void CScr800v::OnScreenDestroy() { list_->CommitEdit(); }

// ---- 選択群詳細設定 (808) ----

CScr800s::CScr800s(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kVScrollId);
    hbar_ = new TableScrollBar(Qt::Horizontal, this);
    SetDlgCtrlID(hbar_, kHScrollId);
    hbar_->hide();
    hbar_->onScroll = [this](int code, int position) {
        // A result of 1 means that the shown columns moved; the header then has to be rebuilt,
        // because its numbers belong to the slots scrolled into view.
        if (list_.OnHScroll(code, position, hbar_) == 1) {
            list_.RebuildHeader();
            canvas_->Redraw();
        }
    };
    canvas_->onPress = [this](int x, int y) { OnPress(x, y); };
    AddCommands();
}

CScr800s::~CScr800s() = default;

void CScr800s::OnInitialUpdate() {
    group_ = g_seniorHigh.g_selElectiveGroup;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->setGeometry(rect());
    LayOut();
}

void CScr800s::LayOut() {
    const int c = Cw(), l = Ch();
    heading_ = MakeHeading(59, 45, {{"名称", 2, 8, 13, 33, 10, 20}, {"科目数", 36, 42, 43, 49, 10, 20},
                                    {"合計単位数", 2, 12, 13, 23, 25, 35}},
                           ElectiveGroupHeadingTexts(group_));
    ElectiveGroupRec head{};
    // A group that cannot be read gets no slot columns, and a stored total of 40 would be held at
    // 32, the number of bits in the mask that Paint passes to the separators.
    const int units = GetNthElectiveGroup(group_, head) > 0 ? std::clamp(head.totalUnits, 0, 32) : 0;
    // When the group is not found, head keeps its zeros, and the empty code then gives a table
    // without rows.
    const int members = units >= 0 && head.code[0] != '\0' ? head.rowCount : 0;
    const int nameWidth = std::clamp(g_settings.g_subjectNameLen, 8, 20);
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
    list_.SetProp(124, units);
    list_.SetProp(3, kElectiveFixedColumns + units);
    const int widths[4] = {nameWidth, 8, 6, 8};
    // The first four columns have widths of their own; the slot columns are two characters wide,
    // just enough for the two bytes of the ● mark.
    for (int i = 0; i < kListTableMaxColumns; ++i) list_.SetProp(4, i < 4 ? widths[i] : 2, i);
    list_.SetProp(1, 5 * l);
    list_.SetProp(2, c);
    DrawRect area{c, 5 * l, canvas_->width() - c, canvas_->height() - 9 * l / 2};
    // Measured with the full number of columns set, to learn how many fit. If some do not, the
    // table gives up one more line at the bottom for the horizontal bar: with lines of 16 it ends
    // 88 instead of 72 pixels above the edge. Layout then works with the columns that fit.
    const int fit = list_.CountVisibleColumns(area, *dc);
    const int columns = std::min(kElectiveFixedColumns + units, fit);
    if (columns < kElectiveFixedColumns + units) area.bottom = canvas_->height() - 11 * l / 2;
    list_.SetProp(3, columns);
    list_.RebuildHeader();
    list_.SetProp(5, members);
    list_.Layout(*dc, area, bar_, hbar_);
    list_.RebuildHeader();
    // The measuring context is released before the canvas draws.
    dc.reset();
    canvas_->Redraw();
}

std::vector<int> CScr800s::MemberColours() const {
    std::vector<int> colours;
    // Members count from 1 here, while the table's rows count from 0; the same shift appears in
    // Paint and OnPress.
    for (int m = 1; m <= list_.rowCount; ++m) colours.push_back(ElectiveMemberColour(group_, m));
    return colours;
}

void CScr800s::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    heading_.Draw(dc);
    list_.DrawFrame(dc);
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group_, head) > 0) list_.DrawColumnSeparators(dc, std::uint32_t(head.periodBits));
    // Without a selection the first row is taken, which also gives the delete command a row to
    // work on.
    if (list_.selectedRow < 0) list_.selectedRow = 0;
    for (int m = 1; m <= list_.rowCount; ++m) {
        const ElectiveMemberRow row = ElectiveMemberRowOf(group_, m);
        // A member whose lesson is not found keeps its row, but nothing is drawn in it.
        if (!row.lessonFound || !list_.IsRowVisible(m - 1)) continue;
        for (int k = 0; k < kElectiveFixedColumns; ++k) list_.DrawCell(dc, k, m - 1, row.cells[std::size_t(k)]);
        const int type = ElectiveMemberColour(group_, m);
        for (int column = kElectiveFixedColumns; column < list_.columnCount; ++column) {
            // Turns a visible column into its slot. If the view is scrolled so that firstNumbered
            // is 5, the first slot column shows slot 5 and the third slot 7.
            const int slot = list_.firstNumbered + column - kElectiveFixedColumns;
            list_.DrawCell(dc, column, m - 1, TestBit(row.mask, slot) ? "\x81\x9C" : "  ", type);  // ●
        }
    }
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

void CScr800s::OnPress(int x, int y) {
    const int hit = list_.HitTest(x, y);
    bool changed = false;
    // A negative hit comes from the header and carries the column with its sign turned. With
    // firstNumbered at 1, a hit of -(kElectiveFixedColumns + 2) is slot 3, and its join mark is
    // toggled.
    if (hit <= -kElectiveFixedColumns) {
        changed = ToggleElectiveJoinMark(group_, list_.firstNumbered + (-hit) - kElectiveFixedColumns);
    } else if (hit >= 0 && list_.selectedColumn >= kElectiveFixedColumns) {
        changed = ToggleElectiveMemberSlot(group_, hit + 1, list_.firstNumbered + list_.selectedColumn - kElectiveFixedColumns);
    }
    (void)changed;
    // Redrawn even when nothing was toggled, since HitTest may have moved the selection.
    canvas_->Redraw();
}

QPoint CScr800s::SlotCellPoint(int member, int slot) {
    const DrawPoint p = ListCellPoint(list_, bar_, member - 1, kElectiveFixedColumns + slot - list_.firstNumbered);
    return {p.x + 2, p.y};
}

QPoint CScr800s::JoinPoint(int slot) {
    const int column = kElectiveFixedColumns + slot - list_.firstNumbered;
    // The join mark is pressed at the border to the next column, hence the left edge of column +
    // 1, half a line down in the header.
    return {list_.ColumnX(column + 1), list_.top + Ch() / 2};
}

void CScr800s::AddCommands() {
    commands_.Add(CMD_NEW_RECORD, [this] {
        CSubjectPickerDlg picker(this, kPickerElectiveGroup, group_);
        picker.onMemberAdded = [this](int) { LayOut(); };
        picker.x = kPickerChars * Cw();
        picker.DoModal();
        LayOut();
    });
    commands_.Add(CMD_DELETE_RECORD, [this] {
        // The question comes first and the removal second, so a refusal changes nothing. The
        // selection then goes up one row and stops at 0.
        if (Ask("削除してもよろしいですか。", "選択群科目の削除") && RemoveElectiveGroupMember(group_, list_.selectedRow)) {
            list_.selectedRow = std::max(0, list_.selectedRow - 1);
            LayOut();
        }
    });
    commands_.Add(kChangeCommand, [this] {
        CElectiveGroupDlg dialog(this, group_);
        if (dialog.DoModal() == IDOK) LayOut();
    });
    commands_.Add(kSelectionCommand, [this] {
        // Has to be cleared before the close: OnScreenDestroy would otherwise reopen the group
        // list while the subject selection is to take its place.
        reopenList_ = false;
        CloseAndOpen(*this, CMD_SUBJECT_SELECTION);
    });
    commands_.Add(CMD_PRINT, [this] { ScreenOnFilePrintConfirm(this, ElectiveGroupDetailPrintJob(group_)); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { PreviewListJob(this, ElectiveGroupDetailPrintJob(group_)); });
}

void CScr800s::OnScreenDestroy() {
    if (reopenList_) ReopenAfterClose(Frame(), SCREEN_ELECTIVE_GROUPS);
}

// ---- 選択情報群設定 (192) ----

CElectiveGroupDlg::CElectiveGroupDlg(QWidget* parent, int group)
    : QDialog(parent), group_(group), pane_(this, classes_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("選択情報群設定"));
    form_ = new CellDialogForm(this);
    SetDlgCtrlID(&form_->Editor(), 1000);
    spin_ = new CSpinButton(this);
    SetDlgCtrlID(spin_, kSpinId);
    // The button's delta is turned round, so a delta of -1 raises the units by one.
    spin_->onDelta = [this](int delta) { StepUnits(-delta); };
    register_ = new QPushButton(QString::fromUtf8("登 録(&E)"), this);
    cancel_ = new QPushButton(QString::fromUtf8("取 消(&C)"), this);
    // Keeps Qt from making these the default buttons, so Enter in a cell does not press one of
    // them.
    for (QPushButton* b : {register_, cancel_}) b->setAutoDefault(false);
    SetDlgCtrlID(register_, kRegisterId);
    SetDlgCtrlID(cancel_, kCancelId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    pane_.drawRows = [this](IDrawContext& dc) { classes_.DrawRows(dc); };
}

// The form is a child and is destroyed after this body has run; cutting its signals keeps them
// from reaching a dialog that is being taken apart.
CElectiveGroupDlg::~CElectiveGroupDlg() { disconnect(form_, nullptr, this, nullptr); }

int CElectiveGroupDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

// Loads the group into the cells and the class marks; from here on the dialog works on these
// copies. The cells and the table have to exist before the first redraw and before the name's edit
// begins.
void CElectiveGroupDlg::InitDialog() {
    const int c = Cw(), l = Ch();
    setFixedSize(36 * c, 24 * l);
    // Starts as zeros, so a group that cannot be read gives no name and 0 units.
    ElectiveGroupRec head{};
    (void)GetNthElectiveGroup(group_, head);
    units_ = head.totalUnits;
    form_->setGeometry(0, 0, width(), 7 * l);
    form_->labels.assign(2, CLabelBox{});
    const char* captions[2] = {"名　称　　", "合計単位数"};
    for (int i = 0; i < 2; ++i) {
        CLabelBox& label = form_->labels[std::size_t(i)];
        // Six characters wide, or as wide as the caption's characters when they are more.
        const std::string caption = Utf8ToSjis(captions[i]);
        std::string_view shown = caption;  // the blanks at its end show nothing
        while (shown.ends_with(' ') || shown.ends_with("\x81\x40")) shown.remove_suffix(shown.back() == ' ' ? 1 : 2);
        const int width = std::max(6 * c, int(shown.size()) * c + 2);
        label.SetRect(2 * c + 10, (1 + 3 * i) * l, 2 * c + 10 + width, (1 + 3 * i) * l + 3 * l / 2);
        label.SetText(caption);
        label.SetAttr(5, 0);
        label.SetAttr(7, 1);
    }
    auto name = std::make_unique<CInputCell>();
    name->SetRect(10 * c, l, 31 * c, l + g_frameFonts.g_rowHeight);
    name->SetAttr(9, 20);
    name->SetColor(7, kBlue);
    name->SetText(FieldText(head.name, 20));
    // The order of the two AddCell calls fixes the cell numbers: the name is kNameCell and the
    // units, added next, are kUnitsCell.
    form_->AddCell(std::move(name));
    auto units = std::make_unique<CInputCell>();
    units->SetRect(14 * c, 4 * l, 18 * c, 4 * l + g_frameFonts.g_rowHeight);
    units->SetAttr(9, 3);
    units->SetColor(7, kBlue);
    char text[8];
    // Right-aligned in three places to suit the cell's length; StepUnits writes the same form.
    std::snprintf(text, sizeof text, "%3d", units_);
    units->SetText(text);
    form_->AddCell(std::move(units));
    spin_->setGeometry(18 * c, 4 * l, 2 * c, g_frameFonts.g_rowHeight);
    // The class list, marked for the classes the group is open to.
    classes_.SetProp(22, 1);
    classes_.SelectMarkArray(2);
    // Bounded by the table's real size as well as by the count, because the loop below reads
    // g_classes by index.
    const int classCount = std::min(g_store.g_classCount, int(g_store.g_classes.size()));
    pane_.Canvas()->setGeometry(0, 7 * l, width(), height() - 7 * l - 3 * l);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        classes_.SetProp(1, 0);
        classes_.SetProp(2, 2 * c + 20);
        classes_.SetProp(3, 1);
        classes_.SetProp(4, 20, 0);
        classes_.SetProp(5, classCount);
        classes_.SetProp(11, LIST_SELECT_CELL);
        classes_.SetHeader(Sjis("  対象クラス  @"));
        classes_.Layout(*dc, {2 * c + 20, 0, width() - 2 * c, pane_.Canvas()->height()}, pane_.Bar());
    }
    // The marks start from what is stored: 1 for a class that has the group now. The rows were set
    // up just before, so each mark has its row.
    for (int r = 0; r < classCount; ++r)
        classes_.SetRowMark(r, ClassHasElectiveGroup(g_store.g_classes[std::size_t(r)].code, head.code) ? 1 : 0);
    pane_.Canvas()->onLeftPress = [this](int x, int y) {
        const int row = classes_.HitTest(x, y);
        if (row >= 0) ToggleClass(row);
    };
    PlaceBottomButton(this, cancel_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);
    CenterWindowHigh(this);
    form_->RedrawAll();
    pane_.Redraw();
    form_->BeginCellEdit(kNameCell);
}

void CElectiveGroupDlg::SetName(const std::string& utf8) {
    // Closes a running edit first, so the text is not changed beneath an open editor.
    form_->EndCellEdit();
    form_->Cell(kNameCell).SetText(Utf8ToSjis(utf8));
    form_->RedrawAll();
}

void CElectiveGroupDlg::SetUnits(const std::string& utf8) {
    form_->EndCellEdit();
    form_->Cell(kUnitsCell).SetText(Utf8ToSjis(utf8));
    const int value = std::atoi(utf8.c_str());
    // The cell shows the text as given, but units_ takes it just from 1 to 32. With units_ at 4, a
    // text of 40 stays visible, and a step up then gives 5.
    if (value >= 1 && value <= 32) units_ = value;
    form_->RedrawAll();
}

void CElectiveGroupDlg::StepUnits(int step) {
    form_->EndCellEdit();
    // Held between 1 and 32, so a step up from 32 stays there.
    units_ = std::clamp(units_ + step, 1, 32);
    char text[8];
    std::snprintf(text, sizeof text, "%3d", units_);
    form_->Cell(kUnitsCell).SetText(text);
    form_->RedrawAll();
}

void CElectiveGroupDlg::ToggleClass(int row) {
    // Rows outside the table are ignored. The change touches the mark alone; the class's own
    // record waits for OnRegister.
    if (row < 0 || row >= classes_.rowCount) return;
    classes_.SetRowMark(row, ClassMarked(row) ? 0 : 1);
    pane_.Redraw();
}

bool CElectiveGroupDlg::ClassMarked(int row) const { return classes_.GetRowMark(row) == 1; }

std::string CElectiveGroupDlg::UnitsText() {
    // Digits still in the editor reach the cell this way, which is why reading the text is not a
    // const operation.
    form_->EndCellEdit();
    return form_->Cell(kUnitsCell).GetText();
}

// Collects the marked rows and hands name, units and classes over in one call. Result 0 closes the
// dialog with IDOK; any other result keeps it open with the entries as they are and goes back to
// the caller.
int CElectiveGroupDlg::OnRegister() {
    form_->EndCellEdit();
    std::vector<int> marked;
    for (int r = 0; r < classes_.rowCount; ++r)
        if (ClassMarked(r)) marked.push_back(r);
    const int result = RegisterElectiveGroupSettings(group_, form_->Cell(kNameCell).GetText(), UnitsText(), marked);
    if (result == 0) {
        done(IDOK);
        return 0;
    }
    // This result puts the user back into the units cell to correct it.
    if (result == 222) form_->BeginCellEdit(kUnitsCell);
    return result;
}

// ---- 選択一覧 (809) ----

WLsSelect::WLsSelect(IScreenFrame& frame) : CDrawnScreenView(frame) {
    vbar_ = new TableScrollBar(Qt::Vertical, this);
    hbar_ = new TableScrollBar(Qt::Horizontal, this);
    SetDlgCtrlID(vbar_, kVScrollId);
    SetDlgCtrlID(hbar_, kHScrollId);
    vbar_->onScroll = [this](int code, int position) {
        if (matrix_.OnVScroll(code, position, vbar_, vbar_) == 1) canvas_->Redraw();
    };
    hbar_->onScroll = [this](int code, int position) {
        if (matrix_.OnHScroll(code, position, hbar_, hbar_) == 1) canvas_->Redraw();
    };
    // A single press moves the selection and nothing more, so the canvas is redrawn without
    // looking at the result.
    canvas_->onPress = [this](int x, int y) {
        matrix_.HitTest(x, y);
        canvas_->Redraw();
    };
    canvas_->onDoubleClick = [this](int x, int y) {
        // HitTest has to run before property 8 is read, as it leaves the column of the hit there;
        // the returned value is just the row.
        const int row = matrix_.HitTest(x, y);
        canvas_->Redraw();
        if (row >= 0) DoubleClickCell(row, matrix_.GetProp(8));
    };
    AddCommands();
}

WLsSelect::~WLsSelect() = default;

void WLsSelect::OnInitialUpdate() {
    group_ = g_seniorHigh.g_selElectiveGroup;
    ElectiveGroupRec head{};
    // The matrix is square: the group's members are both its rows and its columns, and a group
    // that is not found gives none. The count is read once as the screen opens.
    members_ = GetNthElectiveGroup(group_, head) > 0 ? head.rowCount : 0;
    abbreviation_ = false;
    width_ = 8;
    canvas_->setGeometry(rect());
    LayOut();
}

void WLsSelect::SetDisplay(bool abbreviation, int width) {
    abbreviation_ = abbreviation;
    // Limits the cells to between 1 and 20 characters, whatever width the caller passes.
    width_ = std::clamp(width, 1, 20);
    LayOut();
}

void WLsSelect::LayOut() {
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
    matrix_.SetProp(1, Ch());
    matrix_.SetProp(2, 2 * Cw());
    matrix_.SetProp(3, 1);
    // Rows and columns get the same count, and the two widths are equal too, because the same
    // subjects head both directions.
    matrix_.SetProp(5, members_);
    matrix_.SetProp(24, members_);
    matrix_.SetProp(27, width_);
    matrix_.SetProp(28, width_);
    matrix_.SetProp(11, 0);
    // The corner's header is blank: a width of 8 gives eight spaces and the closing "@".
    matrix_.SetHeader(std::string(std::size_t(width_), ' ') + "@");
    // The rows and columns that fit from the matrix's corner to the surface's edges: the last row
    // and the bar under it show whole.
    matrix_.Layout(*dc, {2 * Cw(), Ch(), canvas_->width(), canvas_->height()}, vbar_, hbar_);
    dc.reset();
    canvas_->Redraw();
}

std::vector<std::string> WLsSelect::RowHeaders() const {
    std::vector<std::string> headers;
    // One text for each member, used for its row and its column alike.
    for (int m = 1; m <= members_; ++m) headers.push_back(SubjectSelectionHeader(group_, m, abbreviation_, width_));
    return headers;
}

std::vector<std::vector<std::string>> WLsSelect::CellTexts() const {
    const std::vector<std::vector<int>> counts = SubjectSelectionCounts(group_);
    std::vector<std::vector<std::string>> texts;
    for (const std::vector<int>& row : counts) {
        texts.emplace_back();
        // Counts become texts of the current width, so a new width needs no fresh layout of the
        // data, just another paint.
        for (int count : row) texts.back().push_back(SubjectSelectionCell(count, width_));
    }
    return texts;
}

void WLsSelect::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    matrix_.DrawFixedHeaders(dc);
    const std::vector<std::string> headers = RowHeaders();
    const int top = matrix_.GetProp(7), first = matrix_.GetProp(26);
    const int rows = matrix_.GetProp(6), columns = matrix_.GetProp(25);
    // One loop serves both headers. It runs on past the last member to the visible rows: with 3
    // members and 10 rows in view, places 3 to 9 get blank headers.
    for (int m = 0; m < std::max(members_, rows); ++m) {
        const std::string text = m < int(headers.size()) ? headers[std::size_t(m)] : std::string();
        if (m >= top && m < top + rows) matrix_.DrawRowHeader(dc, m, text);
        if (m >= first && m < first + columns) matrix_.DrawColumnHeader(dc, m, text);
    }
    const std::vector<std::vector<std::string>> cells = CellTexts();
    // Stops at the member count, since there are no cells beyond it although more rows or columns
    // may fit in view.
    for (int r = top; r < std::min(top + rows, members_); ++r)
        for (int c = first; c < std::min(first + columns, members_); ++c)
            matrix_.DrawCell(dc, c, r, cells[std::size_t(r)][std::size_t(c)]);
    dc.SelectFont(previous);
}

QPoint WLsSelect::CellPoint(int row, int column) const {
    return {matrix_.ColumnX(column) + matrix_.MatrixSpan() / 2, matrix_.RowY(row) + matrix_.lineHeight / 2};
}

bool WLsSelect::DoubleClickCell(int row, int column) {
    // Each pair of subjects appears twice in the square, and just the half above the diagonal
    // opens the list: row 2 with column 5 does, row 5 with column 2 does not. The diagonal pairs a
    // subject with itself and is refused too.
    if (row < 0 || column < 0 || row >= column || column >= members_) return false;
    const std::string a = ElectiveMemberLesson(group_, row + 1), b = ElectiveMemberLesson(group_, column + 1);
    // A pair without common students is refused, so the dialog does not open with an empty list.
    if (a.empty() || b.empty() || LessonPairCount(a.c_str(), b.c_str()) <= 0) return false;
    CSelectedStudentsDlg dialog(this, a, b);
    dialog.DoModal();
    return true;
}

void WLsSelect::AddCommands() {
    commands_.Add(kFormatCommand, [this] {
        // The dialog works on copies, and the screen takes them over when it reports success.
        int abbreviation = abbreviation_ ? 1 : 0, width = width_;
        if (RunDisplayFormatDialog(this, true, abbreviation, width)) SetDisplay(abbreviation == 1, width);
    });
}

// Goes back to the group's detail screen, not to the list of groups.
void WLsSelect::OnScreenDestroy() { ReopenAfterClose(Frame(), SCREEN_ELECTIVE_GROUP_DETAIL); }

// ---- 選択生徒一覧 (285) ----

CSelectedStudentsDlg::CSelectedStudentsDlg(QWidget* parent, const std::string& rowLesson, const std::string& columnLesson)
    : QDialog(parent), rows_(SelectedStudentRows(rowLesson.c_str(), columnLesson.c_str())),
      pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("選択生徒一覧"));
    // The rows were fetched once in the initialiser list; painting uses this copy and InitDialog
    // its size for the table.
    pane_.drawRows = [this](IDrawContext& dc) { DrawListCells(table_, dc, rows_); };
    end_ = new QPushButton(QString::fromUtf8("終 了(&X)"), this);
    end_->setAutoDefault(false);
    SetDlgCtrlID(end_, kEndId);
    connect(end_, &QPushButton::clicked, this, [this] { done(IDOK); });
}

CSelectedStudentsDlg::~CSelectedStudentsDlg() = default;

int CSelectedStudentsDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CSelectedStudentsDlg::InitDialog() {
    const int c = Cw(), l = Ch();
    setFixedSize(46 * c + VScrollBarWidth(), 20 * l);
    // The canvas leaves three lines at the bottom for the button, and the table ends one line
    // above the canvas's edge.
    pane_.Canvas()->setGeometry(0, 0, width(), height() - 3 * l);
    LayOutListTable(table_, *pane_.Canvas(), pane_.Bar(), {8, 2, 8, 20}, Sjis("生徒名@性&別@クラス@コース@"),
                    int(rows_.size()), {c, l, width() - c, height() - 4 * l});
    PlaceBottomButton(this, end_, 0, 1, 0);
    CenterWindowHigh(this);
    pane_.Redraw();
}

namespace {
// These objects register the five views during static initialisation. Each links a screen number
// to a function that creates a fresh view, so a reopened screen starts from its constructor and
// reads the shared selection again.
const ScreenViewRegistration kCourseDetail{SCREEN_COURSE_DETAIL, [](IScreenFrame& frame) -> QWidget* { return new CScrCourse(frame); }};
const ScreenViewRegistration kStudentSubjects{SCREEN_STUDENT_SUBJECTS,
                                              [](IScreenFrame& frame) -> QWidget* { return new CScrStudent(frame); }};
const ScreenViewRegistration kElectiveGroups{SCREEN_ELECTIVE_GROUPS,
                                             [](IScreenFrame& frame) -> QWidget* { return new CScr800v(frame); }};
const ScreenViewRegistration kElectiveGroupDetail{SCREEN_ELECTIVE_GROUP_DETAIL,
                                                  [](IScreenFrame& frame) -> QWidget* { return new CScr800s(frame); }};
const ScreenViewRegistration kSubjectSelection{SCREEN_SUBJECT_SELECTION,
                                               [](IScreenFrame& frame) -> QWidget* { return new WLsSelect(frame); }};
}  // namespace
