/*
 * Runs a modal list dialog in which the user marks records, or changes their order by moving or
 * sorting them. DoModal calls InitDialog, which reads the caller's options, loads and lays out the
 * lists and chooses the buttons, and then starts the modal loop. Canvas passes mouse events to the
 * dialog, whose handlers change the marks in workArea or the order of the stored records and then
 * ask for a redraw that comes back through Paint. The progress of a move is kept in the global
 * g_selectionList, so it must be cleared at opening and at closing. Saving and reloading layouts
 * goes through the registered services and is skipped when there are none.
 */
#include "ui/selection_dialog.h"

#include <cstring>
#include <memory>

#include <QMouseEvent>
#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/record_table.h"
#include "data/master/rooms.h"
#include "data/master/students.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/basic/master_list.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

// g_moveState is 0 with no move under way, 1 while waiting for a click on the record to move and 2
// while waiting for a click on its destination. g_moveFrom and g_moveTo count rows from 1.
// g_moveDone turns 1 once a destination was clicked and tells the closing code that the layout has
// to be reloaded.
SelectionListState g_selectionList;

namespace {
[[maybe_unused]] StateResetter resetSelectionList([] { g_selectionList = SelectionListState{}; });

// Null until SetSelectionListServices is called, so each use must test it first. The pointer is
// not owned here, and the object must stay alive as long as it is registered.
ISelectionListServices* g_services = nullptr;

// Dialog 207 is 157 x 152 dialog units of its 8 x 16 font.
constexpr int kClientWidth = 314;
// A vertical dialog unit is an eighth of the font's height and a horizontal one a quarter of its
// width: 152 * 16 / 8 = 304 and 157 * 8 / 4 = 314.
constexpr int kClientHeight = 304;
constexpr int kListsBottomMargin = 12;
// Taken off in addition to kListsBottomMargin: the main list may reach down to 304 - 12 = 292, the
// group list to 292 - 36 = 256.
constexpr int kGroupBottomMargin = 36;
constexpr int kListTop = 12;
constexpr int kMainLeft = 18;
constexpr int kGroupLeft = 138;
constexpr char kWorkLayoutName[] = "TEMP9999";

// The group list's kind for a main list type: grades for classes, subject areas for teachers,
// classes for students; 0 for a type without one.
int GroupKindOf(int mainType) {
    switch (mainType) {
        case PICK_LIST_CLASSES: return 1;
        case PICK_LIST_TEACHERS: return 2;
        case PICK_LIST_STUDENTS: return 3;
        default: return 0;
    }
}

// Takes the type as the caller set it, before MainListType maps it, so both student types need a
// case here.
QString CaptionOf(int type) {
    switch (type) {
        case 0: return QStringLiteral("クラス一覧");
        case 1: return QStringLiteral("先生一覧");
        case 2: return QStringLiteral("教室一覧");
        case 3:
        case 10: return QStringLiteral("生徒一覧");
        case 6: return QStringLiteral("学年一覧");
        case 99: return QStringLiteral("月選択");
        default: return QStringLiteral("選択一覧");
    }
}

// The list kind of the sort-key dialog for the screen (classes, teachers or rooms), by the list's
// type when the screen is none of the timetable screens.
int SortKeyListKind(int screen, int type) {
    switch (screen) {
        case 501: case 502: case 510: case 511: case 516: return 206;
        case 503: case 504: case 512: case 513: case 517: return 208;
        case 505: case 506: case 514: case 515: case 518: return 207;
        default: return type == PICK_LIST_TEACHERS ? 208 : type == PICK_LIST_ROOMS ? 207 : 206;
    }
}

// Only the first five bytes of the code are compared. A record that carries the mark takes no row
// of its own in the student list, so rows and record indexes differ.
bool IsStudentHead(const StudentRec& rec) { return std::memcmp(rec.code, CONT_MARK_STUDENT, 5) != 0; }
}  // namespace

void SetSelectionListServices(ISelectionListServices* services) { g_services = services; }

ISelectionListServices* SelectionListServices() { return g_services; }

// The kinds do not follow the order of the screen numbers: 516 is kind 2, while 511 is kind 7. The
// result 0 means that the screen has no print tool.
int PrintToolKindOfScreen(int screen) {
    switch (screen) {
        case 510: return 1;
        case 516: return 2;
        case 512: return 3;
        case 517: return 4;
        case 514: return 5;
        case 518: return 6;
        case 511: return 7;
        case 513: return 8;
        case 515: return 9;
        default: return 0;
    }
}

// Gives 510 to 518 for kinds 1 to 9, which is not the screen's own number: screen 516 is kind 2
// and gives 511. The result 0 tells ReloadLayout to do nothing.
int PrintToolReloadCode(int screen) {
    const int kind = PrintToolKindOfScreen(screen);
    return kind > 0 ? 509 + kind : 0;
}

// ---- The drawing surface ----

class CSelectionListDlg::Canvas : public DrawnView {
public:
    explicit Canvas(CSelectionListDlg* dialog) : DrawnView(dialog), dialog_(dialog) { SetBackground(g_drawing.g_btnFaceColor); }

protected:
    void OnDraw(IDrawContext& dc) override { dialog_->Paint(dc); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // The position is relative to the canvas, which InitDialog puts at 0,0 of the dialog,
            // so it needs no conversion before the lists' hit tests.
            const QPoint p = event->position().toPoint();
            dialog_->OnLButtonDown(p.x(), p.y());
        }
        DrawnView::mousePressEvent(event);
    }
    // Qt reports the first press of a double click as an ordinary press, so OnLButtonDown has
    // already run once for this point.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            const QPoint p = event->position().toPoint();
            dialog_->OnLButtonDblClk(p.x(), p.y());
        }
        DrawnView::mouseDoubleClickEvent(event);
    }

private:
    CSelectionListDlg* dialog_;
};

// ---- The dialog ----

CSelectionListDlg::CSelectionListDlg(QWidget* parent) : QDialog(parent) {
    // Only the widgets are created here. Sizes, list contents and the choice of visible buttons
    // wait for InitDialog, because they depend on options such as listType and checkMode.
    setWindowTitle(QStringLiteral("選択一覧"));
    SetDlgCtrlID(this, kDialogId);
    canvas_ = new Canvas(this);
    mainBar_ = new TableScrollBar(Qt::Vertical, this);
    groupBar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(mainBar_, kMainBarId);
    SetDlgCtrlID(groupBar_, kGroupBarId);
    // Both bars share one handler, and the bar passed along tells the lists which of them was
    // moved.
    mainBar_->onScroll = [this](int code, int position) { OnVScroll(code, position, mainBar_); };
    groupBar_->onScroll = [this](int code, int position) { OnVScroll(code, position, groupBar_); };
    auto button = [this](const char* text, int id, void (CSelectionListDlg::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        SetDlgCtrlID(b, id);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    clearAll_ = button("全解除(&F)", kClearAllId, &CSelectionListDlg::OnClearAll);
    selectAll_ = button("全選択(&T)", kSelectAllId, &CSelectionListDlg::OnSelectAll);
    close_ = button("終 了(&X)", kCloseId, &CSelectionListDlg::OnClose);
    move_ = button("移 動(&M)", kMoveId, &CSelectionListDlg::OnMoveStart);
    moveEnd_ = button("移動終了(&E)", kMoveEndId, &CSelectionListDlg::OnMoveEnd);
    sort_ = button("ソート(&S)", kSortId, &CSelectionListDlg::OnSort);
}

CSelectionListDlg::~CSelectionListDlg() = default;

// The set-up is repeated at each call, so the options must be set before it.
int CSelectionListDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

// Loading, grouping, moving and sorting all go by this type; only the caption uses listType
// directly.
int CSelectionListDlg::MainListType() const {
    // The student timetable screens open the dialog with 3 for their students.
    return listType == PICK_LIST_SUBJECT_NAMES ? PICK_LIST_STUDENTS : listType;
}

QPushButton* CSelectionListDlg::Button(int id) const {
    switch (id) {
        case kClearAllId: return clearAll_;
        case kSelectAllId: return selectAll_;
        case kCloseId: return close_;
        case kMoveId: return move_;
        case kMoveEndId: return moveEnd_;
        case kSortId: return sort_;
        default: return nullptr;
    }
}

void CSelectionListDlg::InitDialog() {
    setWindowTitle(CaptionOf(listType));
    setFixedSize(kClientWidth, kClientHeight);
    canvas_->setGeometry(0, 0, kClientWidth, kClientHeight);
    // A dialog opens with no move under way, whatever an earlier one left behind.
    g_selectionList.g_moveState = 0;
    g_selectionList.g_moveDone = 0;
    ReloadMainList();

    const int groupKind = GroupKindOf(MainListType());
    // A list type without a group kind, such as rooms, never shows the group list, whatever
    // noGroupList says.
    groupShown_ = groupKind != 0 && noGroupList != 1;
    {
        // The context is needed only for measuring and is released at the end of this block,
        // before the canvas is redrawn.
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*canvas_);
        const DrawRect client{0, 0, kClientWidth, kClientHeight - kListsBottomMargin};
        main_.SetProp(22, 1);
        main_.SetProp(1, kListTop);
        main_.SetProp(2, kMainLeft);
        main_.LayoutFixed(*dc, client, mainBar_);
        if (groupShown_) {
            group_.SetListKind(groupKind);
            group_.SetProp(1, kListTop);
            group_.SetProp(2, kGroupLeft);
            DrawRect shorter = client;
            shorter.bottom -= kGroupBottomMargin;
            group_.Setup(*dc, shorter, groupBar_);
            group_.LayoutFixed(*dc, shorter, groupBar_);
        }
    }
    groupBar_->setVisible(groupShown_);

    moveEnd_->hide();
    // With the print tool mode on and no marking, the dialog serves to order the records: Sort and
    // Move take the places of Clear all and Select all.
    const bool orderList = g_gridWork.g_printToolMode == 1 && checkMode == 0;
    // An earlier opening may have hidden some of these, so all are shown first and the branches
    // below hide those that do not apply.
    for (QPushButton* b : {close_, clearAll_, selectAll_, move_, sort_}) b->show();
    if (orderList) {
        clearAll_->hide();
        selectAll_->hide();
        PlaceBottomButtonFixed(this, close_, 0, 3, 0);
        PlaceBottomButtonFixed(this, sort_, 1, 3, 0);
        PlaceBottomButtonFixed(this, move_, 2, 3, 0);
    } else {
        sort_->hide();
        move_->hide();
        PlaceBottomButtonFixed(this, close_, 0, 3, 0);
        PlaceBottomButtonFixed(this, clearAll_, 1, 3, 0);
        PlaceBottomButtonFixed(this, selectAll_, 2, 3, 0);
    }
    CenterWindowHigh(this);
    Redraw();
}

// Needed whenever the order of the records may have changed, after a move or a sort as well as at
// opening. Changes to the marks alone need just a Redraw, as in OnSelectAll and OnClearAll.
void CSelectionListDlg::ReloadMainList() {
    main_.SetListType(MainListType());
    main_.SelectMarkArray(workArea);
}

const QImage& CSelectionListDlg::Picture() const { return canvas_->BackingImage(); }

void CSelectionListDlg::Redraw() { canvas_->Redraw(); }

void CSelectionListDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    // The font is kept and put back at the end, so the context leaves here with the font it came
    // with.
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_smallFont);
    dc.SetBkMode(TRANSPARENT);
    main_.DrawFrame(dc);
    main_.DrawRows(dc);
    main_.ClearEmptyRows(dc);
    if (groupShown_) {
        group_.DrawFrame(dc);
        group_.DrawRows(dc);
        group_.ClearEmptyRows(dc);
    }
    dc.SelectFont(previous);
}

// Each list gets the moved bar together with its own and answers 1 when the picture must change.
// The group list is asked only when shown, since otherwise InitDialog has not set it up.
void CSelectionListDlg::OnVScroll(int code, int position, TableScrollBar* bar) {
    bool redraw = main_.OnVScroll(code, position, bar, mainBar_) == 1;
    if (groupShown_ && group_.OnVScroll(code, position, bar, groupBar_) == 1) redraw = true;
    if (redraw) Redraw();
}

// During a move, clicks pick rows and never change marks, because the move states are tested
// before checkMode. Clicking the fifth row and then the second sets g_moveFrom to 5 and g_moveTo
// to 2 and calls MoveEntry(5, 2).
void CSelectionListDlg::OnLButtonDown(int x, int y) {
    if (groupShown_ && group_.HitTest(x, y) >= 0) Redraw();
    const int row = main_.HitTest(x, y);
    if (row < 0) return;
    SelectionListState& s = g_selectionList;
    if (s.g_moveState == 1) {
        s.g_moveFrom = row + 1;
        s.g_moveState = 2;
    } else if (s.g_moveState == 2) {
        s.g_moveDone = 1;
        s.g_moveTo = row + 1;
        MoveEntry(s.g_moveFrom, s.g_moveTo);
        ReloadMainList();
        // Back to waiting for a record, so that several can be moved one after the other until the
        // move is ended.
        s.g_moveState = 1;
    } else if (checkMode == 1) {
        main_.SetRowMark(row, main_.GetRowMark(row) ? 0 : 1);
    }
    Redraw();
}

// Both positions count from 1. The list type selects the screen number by which MoveListedRecord
// knows the kind of record; other types move nothing.
void CSelectionListDlg::MoveEntry(int from, int to) {
    int screen = 0;
    switch (MainListType()) {
        case PICK_LIST_CLASSES: screen = SCREEN_CLASSES; break;
        case PICK_LIST_TEACHERS: screen = SCREEN_TEACHERS; break;
        case PICK_LIST_ROOMS: screen = SCREEN_ROOMS; break;
        case PICK_LIST_STUDENTS: screen = kStudentListScreen; break;
        default: return;
    }
    // A move that cannot be made leaves the list as it was; the list is read again either way.
    static_cast<void>(MoveListedRecord(screen, from, to));
}

void CSelectionListDlg::OnLButtonDblClk(int x, int y) {
    // Marking by group is off while a move is under way, when clicks stand for positions.
    if (!groupShown_ || g_selectionList.g_moveState != 0) return;
    const int group = group_.HitTest(x, y);
    if (group < 0) return;
    TickGroupMembers(group);
    Redraw();
}

// Marks are only set, never removed, so double clicks on several groups add up. The row number of
// the group is used as an index into the same stored order that the group list shows.
void CSelectionListDlg::TickGroupMembers(int group) {
    const auto& d = g_store;
    switch (MainListType()) {
        case PICK_LIST_CLASSES: {
            if (group >= d.g_gradeCount) return;
            const char* grade = d.g_grades[std::size_t(group)].code;
            for (int c = 0; c < d.g_classCount; ++c)
                if (std::memcmp(d.g_classes[std::size_t(c)].gradeCode, grade, CODE_LEN) == 0) main_.SetRowMark(c, 1);
            break;
        }
        case PICK_LIST_TEACHERS: {
            CodeDictRec area{};
            // The codes are counted from 1 here and the rows from 0, hence the + 1; a negative
            // result means that there is no such code.
            if (GetNthCodeOfKind(CODE_KIND_SUBJECT_AREA, group + 1, &area) < 0) return;
            for (int t = 0; t < d.g_teacherCount; ++t)
                if (std::memcmp(d.g_teachers[std::size_t(t)].subjectArea, area.code, CODE_LEN) == 0) main_.SetRowMark(t, 1);
            break;
        }
        case PICK_LIST_STUDENTS: {
            if (group >= d.g_classCount) return;
            const char* cls = d.g_classes[std::size_t(group)].code;
            // Counts the rows of the student list, which leaves out records that are not heads.
            // With a head, a marked continuation and another head, the third record has i = 2 but
            // head = 1, and row 1 is the one to mark.
            int head = 0;
            for (int i = 0; i < d.g_studentCount; ++i) {
                const StudentRec& rec = d.g_students[std::size_t(i)];
                if (!IsStudentHead(rec)) continue;
                if (std::memcmp(rec.classCode, cls, CODE_LEN) == 0) main_.SetRowMark(head, 1);
                ++head;
            }
            break;
        }
        default: break;
    }
}

void CSelectionListDlg::OnSelectAll() {
    InitSelectionArray(workArea, 0);
    Redraw();
}

void CSelectionListDlg::OnClearAll() {
    ClearSelectionArray(workArea);
    Redraw();
}

// Called before the order is changed. The main file is written each time, the print tool's own
// file only when the current screen has a tool and that tool reports unsaved changes.
void CSelectionListDlg::SaveWorkLayout() {
    if (!g_services) return;
    const fs::path folder = g_services->WorkLayoutFolder();
    g_services->SavePldMainFile(folder, kWorkLayoutName);
    const int kind = PrintToolKindOfScreen(g_flags.g_curScreen);
    if (kind > 0 && g_services->IsPrintToolUnsaved(kind) == 1) g_services->SavePldFile(folder, kWorkLayoutName, kind);
}

void CSelectionListDlg::ReloadLayout() {
    const int code = PrintToolReloadCode(g_flags.g_curScreen);
    if (g_services && code > 0) g_services->ReloadPrintToolLayout(code, printToolArgument);
}

// Close stays available next to the end button; leaving that way in the middle of a move is
// handled by EndOrderFunction.
void CSelectionListDlg::OnMoveStart() {
    g_selectionList.g_moveState = 1;
    g_selectionList.g_moveDone = 0;
    for (QPushButton* b : {clearAll_, selectAll_, sort_, move_}) b->hide();
    moveEnd_->show();
    PlaceBottomButtonFixed(this, close_, 0, 2, 0);
    PlaceBottomButtonFixed(this, moveEnd_, 1, 2, 1);
    SaveWorkLayout();
}

void CSelectionListDlg::OnMoveEnd() {
    g_selectionList.g_moveState = 0;
    // Clear all and Select all stay hidden, because the Move button is shown only in the ordering
    // form of the dialog, which does without them.
    for (QPushButton* b : {moveEnd_, clearAll_, selectAll_}) b->hide();
    move_->show();
    sort_->show();
    PlaceBottomButtonFixed(this, close_, 0, 3, 0);
    PlaceBottomButtonFixed(this, sort_, 1, 3, 0);
    PlaceBottomButtonFixed(this, move_, 2, 3, 0);
    // One reload covers all the moves made since OnMoveStart. Clearing g_moveDone afterwards keeps
    // EndOrderFunction from reloading again at closing.
    if (g_selectionList.g_moveDone == 1) ReloadLayout();
    g_selectionList.g_moveDone = 0;
}

// Completes a move session that was not ended with its button. The state is global and outlives
// the dialog, so it is cleared even when nothing has to be reloaded.
void CSelectionListDlg::EndOrderFunction() {
    if (g_gridWork.g_printToolMode == 1 && g_selectionList.g_moveDone == 1) ReloadLayout();
    g_selectionList.g_moveState = 0;
    g_selectionList.g_moveDone = 0;
}

void CSelectionListDlg::OnClose() {
    EndOrderFunction();
    accept();
}

// Escape and the window's close box arrive here and not in OnClose, so the order work has to be
// completed on this path too.
void CSelectionListDlg::reject() {
    EndOrderFunction();
    QDialog::reject();
}

void CSelectionListDlg::OnSort() {
    // Saved before the user is asked anything, so the files are written even when the sort is then
    // cancelled.
    SaveWorkLayout();
    const int type = MainListType();
    if (type == PICK_LIST_CLASSES || type == PICK_LIST_TEACHERS) {
        // Stays -1 unless the dialog stores a choice, so an OK without a key sorts nothing. The
        // sort functions count keys from 1: key 0 is passed as 1.
        int key = -1;
        const int listKind = SortKeyListKind(g_flags.g_curScreen, type);
        if (g_services && g_services->RunSortKeyDialog(this, listKind, &key) == IDOK && key >= 0) {
            if (type == PICK_LIST_CLASSES)
                (void)ReorderClasses(key + 1);  // key is 0 or 1: the key list holds two keys
            else
                SortTeachersByField(key + 1);
            ReloadLayout();
        }
    } else if (type == PICK_LIST_ROOMS) {
        if (ShowMessage("ソートしてよろしいですか。", "順序", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES) {
            SortListedRoomsByCode();
            ReloadLayout();
        }
    }
    // Reached also after a cancelled sort and for types that have no sort, where the list is
    // simply read again.
    ReloadMainList();
    Redraw();
}
