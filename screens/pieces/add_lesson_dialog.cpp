/*
 * Adds lessons for a teacher or a class from a list, with a second list of classes beside it when
 * the choice calls for one. DoModal lays the lists out before the window runs, and a press on the
 * canvas goes to OnLButtonDown, which picks a lesson or marks a class. OnRegister hands the choice
 * to the model, tells the owner through onPiecesAdded and returns to the bare lesson list, so
 * several lessons can be added in one visit. The flags classListShown_ and buttonsShown_ decide
 * what is drawn and which presses count.
 */
#include "screens/pieces/add_lesson_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "models/pieces/add_lesson.h"
#include "models/pieces/piece_detail.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "screens/common/list_surface.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// The dialog in characters and lines; the class list starts this far from the left.
constexpr int kDialogChars = 70;
constexpr int kDialogLines = 24;
constexpr int kClassListLeft = 53;

}  // namespace

CAddLessonDlg::CAddLessonDlg(QWidget* owner, int mode, int ownerScreen, int entity)
    : QDialog(owner), mode_(mode), ownerScreen_(ownerScreen), entity_(entity) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(AddLessonCaption(mode)));
    canvas_ = new CScreenCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    lessonBar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(lessonBar_, kLessonBarId);
    // The list moves itself and reports 1 when its rows have shifted; the canvas is redrawn only
    // then.
    lessonBar_->onScroll = [this](int code, int position) {
        if (lessons_.OnVScroll(code, position, lessonBar_, lessonBar_) == 1) canvas_->Redraw();
    };
    classBar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(classBar_, kClassBarId);
    classBar_->onScroll = [this](int code, int position) {
        if (classes_.OnVScroll(code, position, classBar_, classBar_) == 1) canvas_->Redraw();
    };
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    register_ = MakeDialogButton(this, "登 録(&E)", kRegisterId);
    cancel_ = MakeDialogButton(this, "取 消(&C)", kCancelId);
    // Closing gives IDOK whatever was done before: each registration took effect at once, so
    // nothing is left to confirm or undo.
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    lessons_.SetListKind(AddLessonListKind(mode));
    // The list is tied to an entity in the two teacher modes; in the class modes it gets 0, and
    // entity_ serves to mark the screen's own class.
    lessons_.SetEntity(mode == ADD_TEACHER_LESSON || mode == ADD_TEACHER_SPECIAL ? entity : 0);
}

CAddLessonDlg::~CAddLessonDlg() = default;

int CAddLessonDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CAddLessonDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(kDialogChars * c, kDialogLines * l);
    // Reads the size that setFixedSize has just set, so it has to follow it.
    canvas_->setGeometry(0, 0, width(), height());
    classes_.SetListType(PICK_LIST_CLASSES);
    classes_.SetProp(22, 1);
    // The marks show which classes are taken; no row stands out as selected.
    classes_.SetProp(11, LIST_SELECT_NONE);
    ClearMarks();
    {
        // Setup and Layout work on a context that has the display font selected, the font Paint
        // uses. The block ends the context's life before ShowLessonOnly redraws the canvas.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        const LOGFONTA previous = dc->SelectFont(g_frameFonts.g_displayFont);
        lessons_.SetProp(1, l);
        lessons_.SetProp(2, c);
        // The lesson list ends one character before the class list begins.
        const DrawRect rect{c, l, (kClassListLeft - 1) * c, height() - l};
        if (mode_ == ADD_TEACHER_SPECIAL || mode_ == ADD_CLASS_SPECIAL)
            lessons_.SetupNarrow(*dc, rect, lessonBar_);
        else
            lessons_.Setup(*dc, rect, lessonBar_);
        classes_.SetProp(1, l);
        classes_.SetProp(2, kClassListLeft * c);
        classes_.Layout(*dc, {kClassListLeft * c, l, width() - c, height()}, classBar_);
        dc->SelectFont(previous);
    }
    ShowLessonOnly();
    CenterWindowHigh(this);
}

void CAddLessonDlg::ClearMarks() {
    for (int row = 0; row < classes_.rowCount; ++row) classes_.SetRowMark(row, 0);
}

// Returns to the state before a lesson was chosen. chosenRow_ and the marks stay as they are; with
// buttonsShown_ false, OnRegister ignores the old row. Callers that want the marks gone call
// ClearMarks first.
void CAddLessonDlg::ShowLessonOnly() {
    classListShown_ = false;
    buttonsShown_ = false;
    classBar_->hide();
    register_->hide();
    cancel_->hide();
    PlaceBottomButton(this, close_, 0, 1, 0);
    canvas_->Redraw();
}

void CAddLessonDlg::ShowChoice(bool classes) {
    buttonsShown_ = true;
    register_->show();
    cancel_->show();
    // The close button moves from its place in a row of one to the first place in a row of three.
    PlaceBottomButton(this, close_, 0, 3, 0);
    PlaceBottomButton(this, cancel_, 1, 3, 0);
    PlaceBottomButton(this, register_, 2, 3, 0);
    classListShown_ = classes;
    classBar_->setVisible(classes);
    canvas_->Redraw();
}

void CAddLessonDlg::Paint(IDrawContext& dc) {
    // The whole area is painted first, so that no trace of the class list remains after it is
    // hidden.
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    lessons_.DrawFrame(dc);
    lessons_.DrawRows(dc, 0);
    lessons_.ClearEmptyRows(dc);
    if (classListShown_) {
        classes_.DrawFrame(dc);
        classes_.DrawRows(dc);
        classes_.ClearEmptyRows(dc);
    }
    dc.SelectFont(previous);
}

void CAddLessonDlg::OnLButtonDown(int x, int y) {
    // The lesson list is tried first, and a hit there starts a new choice. Marks set for the
    // previous lesson are kept, so the same classes can be used again.
    const int row = lessons_.HitTest(x, y);
    if (row >= 0) {
        chosenRow_ = row;
        ShowLessonOnly();
        const AddLessonChoice choice = AddLessonChoiceOf(mode_, row, entity_);
        const bool classes = AddLessonShowsClasses(mode_, choice);
        // In the class modes the screen's own class is always one of the classes.
        if (classes && (mode_ == ADD_CLASS_LESSON || mode_ == ADD_CLASS_SPECIAL)) classes_.SetRowMark(entity_ - 1, 1);
        ShowChoice(classes);
        return;
    }
    // A hidden class list still has its rows and would answer the hit test, so presses on its area
    // must stop here.
    if (!classListShown_) return;
    const int classRow = classes_.HitTest(x, y);
    if (classRow < 0) return;
    // The own class cannot be unmarked: rows count from 0 and entities from 1, so class 5 is row
    // 4.
    if ((mode_ == ADD_CLASS_LESSON || mode_ == ADD_CLASS_SPECIAL) && classRow == entity_ - 1) return;
    classes_.SetRowMark(classRow, classes_.GetRowMark(classRow) ? 0 : 1);
    canvas_->Redraw();
}

// Goes through the same hit test as a mouse press, so the visible state and the buttons follow in
// the same way.
void CAddLessonDlg::ClickLessonRow(int row) {
    const DrawPoint p = ListCellPoint(lessons_, lessonBar_, row);
    OnLButtonDown(p.x, p.y);
}

void CAddLessonDlg::ClickClassRow(int row) {
    const DrawPoint p = ListCellPoint(classes_, classBar_, row);
    OnLButtonDown(p.x, p.y);
}

// Gives class numbers in ascending order, counted from 1: marks on rows 0 and 2 give 1 and 3.
std::vector<int> CAddLessonDlg::MarkedClasses() const {
    std::vector<int> marked;
    for (int row = 0; row < classes_.rowCount; ++row)
        if (classes_.GetRowMark(row)) marked.push_back(row + 1);
    return marked;
}

// Returns how many were made, or 0 when no choice is open or nothing was made; the choice and
// marks then stay for another try.
int CAddLessonDlg::OnRegister() {
    if (chosenRow_ < 0 || !buttonsShown_) return 0;
    // With the class list hidden an empty list is passed, since marks from an earlier choice may
    // still be set.
    const int made = RegisterAddLesson(mode_, chosenRow_, entity_, classListShown_ ? MarkedClasses() : std::vector<int>{},
                                       classListShown_, PieceDetailTitle(ownerScreen_));
    if (made <= 0) return 0;
    if (onPiecesAdded) onPiecesAdded(WM_PIECES_ADDED);
    // Comes after the callback, so this window is the active one again whatever the owner did in
    // it.
    activateWindow();
    ClearMarks();
    ShowLessonOnly();
    return made;
}

// Drops the choice and the marks; the dialog itself stays open.
void CAddLessonDlg::OnCancel() {
    ClearMarks();
    ShowLessonOnly();
}

const QImage& CAddLessonDlg::Picture() const { return canvas_->BackingImage(); }

void CAddLessonDlg::keyPressEvent(QKeyEvent* event) {
    // Enter closes nothing here; Esc does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}
