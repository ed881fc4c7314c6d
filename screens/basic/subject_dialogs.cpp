/*
 * Two modal dialogs about subjects: one adds lessons picked from a scrolling list to an owner, the
 * other edits an attribute value made of a list row and a level. Both create their controls in the
 * constructor, then size and fill them in InitDialog, which DoModal runs before the modal loop.
 * Painting, clicks and scrolling go through list_, whose selectedRow is what the register handlers
 * read. The picker stays open after an addition and reports it through onMemberAdded, while the
 * attribute dialog closes and leaves its answer in returnValue.
 */
#include "screens/basic/subject_dialogs.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "data/app_message.h"
#include "data/state.h"
#include "data/styled_line.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr int kNoLessonMessage = 121;
// The picker goes this far right of the place it was asked for.
constexpr int kPickerShift = 150;
constexpr int kScreenMargin = 10;

// The dialog is the parent and so deletes the button. Auto-default is off, or Enter in the dialog
// could click it.
QPushButton* MakeButton(QDialog* dialog, const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), dialog);
    b->setAutoDefault(false);
    SetDlgCtrlID(b, id);
    return b;
}

DrawnCanvas* MakeCanvas(QDialog* dialog) {
    auto* canvas = new DrawnCanvas(dialog);
    canvas->SetBackground(g_drawing.g_btnFaceColor);
    return canvas;
}
}  // namespace

// ---- The subject picker ----

CSubjectPickerDlg::CSubjectPickerDlg(QWidget* owner, int ownerCode, int target)
    : QDialog(owner), ownerCode_(ownerCode), target_(target) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("追加（科目）"));
    canvas_ = MakeCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int px, int py) { OnLButtonDown(px, py); };
    canvas_->onDoubleClick = [this](int px, int py) { OnLButtonDblClk(px, py); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBarId);
    bar_->onScroll = [this](int code, int position) {
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) Redraw();
    };
    close_ = MakeButton(this, "終 了(&X)", kCloseId);
    register_ = MakeButton(this, "登 録(&E)", kRegisterId);
    // Closing undoes nothing: each lesson was handed to AddPickedLesson at the moment it was
    // registered.
    connect(close_, &QPushButton::clicked, this, [this] { accept(); });
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    list_.SetListKind(0);
}

CSubjectPickerDlg::~CSubjectPickerDlg() = default;

int CSubjectPickerDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CSubjectPickerDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    setWindowTitle(QString::fromUtf8(SubjectPickerCaption(ownerCode_)));
    // Six columns of 20, 8, 8, 3, 3 and 6 characters and their frame, 16 lines of rows.
    const int width = 60 * c;
    // With characters of 8 x 16 pixels the window is 480 x 352, and the list gets 352 - 16 = 336
    // of the height.
    const int height = 22 * l;
    setFixedSize(width, height);
    canvas_->setGeometry(0, 0, width, height);
    // Paint hands the same 1 or 0 to DrawRows. Change both together, or the list would be set up
    // for one case and drawn for the other.
    const int electiveOnly = ownerCode_ == kPickerElectiveGroup ? 1 : 0;
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        list_.SetProp(1, l);
        list_.SetProp(2, c);
        list_.SetupForEntity(*dc, {0, 0, width, height - l}, bar_, electiveOnly);
    }
    // Has to follow SetupForEntity, because rowCount describes the list only after that call.
    // OnRegister tests the count again for itself.
    register_->setEnabled(list_.rowCount > 0);
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);

    // Beside the owner's list when it asks for a place, else a third of the way down the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 x 768 area stands in, so the limits below still have numbers
    // to work with.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Centring comes first because it supplies the default for both coordinates. A positive x or y
    // then replaces its own coordinate, so a caller may give just one of them. These are fields of
    // the dialog that hide the QWidget functions of the same names.
    CenterWindowHigh(this);
    QPoint at = pos();
    if (x > 0) at.setX(std::min(x + c, area.width() - kScreenMargin - width));
    if (y > 0) at.setY(std::min(y, area.height() - kScreenMargin - height));
    move(at.x() + kPickerShift, at.y());
    Redraw();
    // Raised before the modal loop starts, and it does not stop the dialog from opening.
    if (CountPickerLessons(kPickerSpecialSubject) == 0) ShowAppMessage(kNoLessonMessage);
}

void CSubjectPickerDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    list_.DrawRows(dc, ownerCode_ == kPickerElectiveGroup ? 1 : 0);
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

void CSubjectPickerDlg::Redraw() { canvas_->Redraw(); }

const QImage& CSubjectPickerDlg::Picture() const { return canvas_->BackingImage(); }

void CSubjectPickerDlg::OnLButtonDown(int px, int py) {
    if (list_.HitTest(px, py) >= 0) Redraw();
}

void CSubjectPickerDlg::OnLButtonDblClk(int px, int py) {
    // A double click off the rows must not register the row that was selected earlier.
    if (list_.HitTest(px, py) < 0) return;
    Redraw();
    OnRegister();
}

// Returns 0 for an empty list, else the result of AddPickedLesson. Only a result of exactly 1
// notifies the owner, with one message for the elective group and another for the other owner
// codes. The callback may be left unset.
int CSubjectPickerDlg::OnRegister() {
    if (list_.rowCount <= 0) return 0;
    const int added = AddPickedLesson(ownerCode_, list_.selectedRow, target_);
    if (added == 1 && onMemberAdded)
        onMemberAdded(ownerCode_ == kPickerElectiveGroup ? WM_GROUP_MEMBER_ADDED : WM_MEMBER_ADDED);
    // The dialog stays for the next lesson.
    activateWindow();
    return added;
}

// ---- The subject attribute dialog ----

CSubjectAttributeDlg::CSubjectAttributeDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("科目属性"));
    canvas_ = MakeCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int px, int py) { OnLButtonDown(px, py); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBarId);
    bar_->onScroll = [this](int code, int position) {
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) Redraw();
    };
    register_ = MakeButton(this, "登 録(&E)", kRegisterId);
    absolute_ = new QRadioButton(QString::fromUtf8("絶対"), this);
    considered_ = new QRadioButton(QString::fromUtf8("考慮"), this);
    SetDlgCtrlID(absolute_, kAbsoluteId);
    SetDlgCtrlID(considered_, kConsideredId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    // clicked comes from the user's presses and not from setChecked, so InitDialog has to set
    // level_ itself.
    connect(absolute_, &QRadioButton::clicked, this, [this] { level_ = kAttributeAbsolute; });
    connect(considered_, &QRadioButton::clicked, this, [this] { level_ = kAttributeConsidered; });
    list_.SetListKind(0);
}

CSubjectAttributeDlg::~CSubjectAttributeDlg() = default;

int CSubjectAttributeDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CSubjectAttributeDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    // Leaving the dialog without registering hands the entry value back unchanged, since only
    // OnRegister replaces this.
    returnValue = entryValue;
    const int rows = SubjectAttributeRowCount();
    // One column of 16 characters with its header and every row, the level and 登録 below.
    const int width = 28 * c;
    // With 5 rows and 16 pixel lines the height is 14 * 16 = 224. The list takes 224 - 80 = 144 of
    // it, and the five lines left over hold the radios and the button.
    const int height = (rows + 9) * l;
    setFixedSize(width, height);
    canvas_->setGeometry(0, 0, width, height);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        list_.SetProp(1, l);
        list_.SetProp(2, c);
        list_.Setup(*dc, {0, 0, width, height - 5 * l}, bar_);
        // The entry value is taken apart here into a row and, further down, a level.
        // SubjectAttributeValue joins the two again in OnRegister.
        const int row = SubjectAttributeRowOf(entryValue);
        list_.SetSelectedRow(row);
        list_.SetProp(7, row);
        // The scroll bar is brought up to date last, once the row is in the list.
        list_.UpdateScrollRange(bar_);
    }
    SetDisplayFont(this, kAbsoluteId);
    SetDisplayFont(this, kConsideredId);
    // Uses the list's own top and height, so it must come after Setup. The radios start half a
    // line below the table.
    const int radioTop = list_.top + list_.tableHeight + l / 2;
    absolute_->setGeometry(c, radioTop, 8 * c, l + 4);
    considered_->setGeometry(10 * c, radioTop, 8 * c, l + 4);
    // OnRegister stores level_ and does not look at the radios, so both have to be set from the
    // same value.
    level_ = SubjectAttributeLevelOf(entryValue);
    absolute_->setChecked(level_ == kAttributeAbsolute);
    considered_->setChecked(level_ == kAttributeConsidered);
    PlaceBottomButton(this, register_, 0, 1, 0);
    CenterWindowHigh(this);
    Redraw();
}

void CSubjectAttributeDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    list_.DrawRows(dc);
    dc.SelectFont(previous);
}

void CSubjectAttributeDlg::Redraw() { canvas_->Redraw(); }

const QImage& CSubjectAttributeDlg::Picture() const { return canvas_->BackingImage(); }

void CSubjectAttributeDlg::OnLButtonDown(int px, int py) {
    if (list_.HitTest(px, py) >= 0) Redraw();
}

void CSubjectAttributeDlg::OnRegister() {
    returnValue = SubjectAttributeValue(list_.selectedRow, level_);
    accept();
}
