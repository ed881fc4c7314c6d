/*
 * Runs two table dialogs whose drawing and clicks go through a table pane. The picker adds the
 * selected lesson to its target through the model, reports each success to its owner by callback
 * and stays open for more. The attribute dialog splits a coded value into a table row and a level,
 * lets the user change both, and joins them again on registering. In both, initialisation sizes
 * the window from the frame font, lays out the table and then places the controls, so it has to
 * run before the modal loop.
 */
#include "screens/common/subject_dialogs.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "data/host/app_message.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// The picker goes this far right of the place it was asked for.
constexpr int kPickerShift = 150;
constexpr int kScreenMargin = 10;

}  // namespace

// ---- The subject picker ----

CSubjectPickerDlg::CSubjectPickerDlg(QWidget* owner, int ownerCode, int target)
    : QDialog(owner), ownerCode_(ownerCode), target_(target),
      pane_(this, list_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("追加（科目）"));
    // The flag for elective groups must match the one InitDialog lays the table out with, so that
    // rows are drawn for the same kind of list.
    pane_.drawRows = [this](IDrawContext& dc) { list_.DrawRows(dc, ownerCode_ == kPickerElectiveGroup ? 1 : 0); };
    // The row number can be ignored: the pane has already selected the row by the time it reports
    // the double click, and OnRegister reads the selection.
    pane_.onDoubleClick = [this](int) { OnRegister(); };
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    register_ = MakeDialogButton(this, "登 録(&E)", kRegisterId);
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
    // The table gets all but the last of these lines as its area; with a line of 16 pixels that is
    // 336 of 352.
    const int height = 22 * l;
    setFixedSize(width, height);
    pane_.Canvas()->setGeometry(0, 0, width, height);
    const int electiveOnly = ownerCode_ == kPickerElectiveGroup ? 1 : 0;
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        list_.SetProp(1, l);
        list_.SetProp(2, c);
        list_.SetupForEntity(*dc, {0, 0, width, height - l}, pane_.Bar(), electiveOnly);
    }
    // An empty list leaves nothing to register; OnRegister checks this again because a double
    // click does not pass through the button.
    register_->setEnabled(list_.rowCount > 0);
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);

    // Beside the owner's list when it asks for a place, else a third of the way down the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    CenterWindowHigh(this);
    // Each coordinate keeps its centred value unless the owner gave a positive one. With c = 8 the
    // width is 480, so in an area 1024 wide x is limited to 534; a request of 304 becomes 312, and
    // the shift below makes it 462.
    QPoint at = pos();
    if (x > 0) at.setX(std::min(x + c, area.width() - kScreenMargin - width));
    if (y > 0) at.setY(std::min(y, area.height() - kScreenMargin - height));
    move(at.x() + kPickerShift, at.y());
    pane_.Redraw();
    if (CountPickerLessons(kPickerSpecialSubject) == 0) ShowAppMessage(kMsgNoRegularSubjects);
}

const QImage& CSubjectPickerDlg::Picture() const { return pane_.Picture(); }

void CSubjectPickerDlg::OnLButtonDown(int px, int py) { pane_.Click(px, py); }

void CSubjectPickerDlg::OnLButtonDblClk(int px, int py) { pane_.DoubleClick(px, py); }

int CSubjectPickerDlg::OnRegister() {
    if (list_.rowCount <= 0) return 0;
    const int added = AddPickedLesson(ownerCode_, list_.selectedRow, target_);
    // Only an answer of 1 counts as an addition, so the owner is not told to refresh for a lesson
    // that was not added.
    if (added == 1 && onMemberAdded)
        onMemberAdded(ownerCode_ == kPickerElectiveGroup ? WM_GROUP_MEMBER_ADDED : WM_MEMBER_ADDED);
    // The dialog stays for the next lesson.
    activateWindow();
    return added;
}

// ---- The subject attribute dialog ----

CSubjectAttributeDlg::CSubjectAttributeDlg(QWidget* parent)
    : QDialog(parent), pane_(this, list_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("科目属性"));
    pane_.drawRows = [this](IDrawContext& dc) { list_.DrawRows(dc); };
    register_ = MakeDialogButton(this, "登 録(&E)", kRegisterId);
    absolute_ = new QRadioButton(QString::fromUtf8("絶対"), this);
    considered_ = new QRadioButton(QString::fromUtf8("考慮"), this);
    SetDlgCtrlID(absolute_, kAbsoluteId);
    SetDlgCtrlID(considered_, kConsideredId);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    // The level is kept in a field that the clicks update, so registering needs no look at the
    // buttons.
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
    // Closing with Esc leaves this value in place, so the caller can store returnValue without
    // asking how the dialog ended.
    returnValue = entryValue;
    const int rows = SubjectAttributeRowCount();
    // One column of 16 characters with its header and every row, the level and 登録 below.
    const int width = 28 * c;
    // Nine lines on top of the rows: four go to the table's area, five stay free below it. Six
    // rows with l = 16 give a height of 240 and a table area of 160.
    const int height = (rows + 9) * l;
    setFixedSize(width, height);
    pane_.Canvas()->setGeometry(0, 0, width, height);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        list_.SetProp(1, l);
        list_.SetProp(2, c);
        list_.Setup(*dc, {0, 0, width, height - 5 * l}, pane_.Bar());
        // The coded value holds both the row and the level; this takes the row out, and the level
        // follows further down.
        const int row = SubjectAttributeRowOf(entryValue);
        list_.SetSelectedRow(row);
        list_.SetProp(7, row);
        list_.UpdateScrollRange(pane_.Bar());
    }
    SetDisplayFont(this, kAbsoluteId);
    SetDisplayFont(this, kConsideredId);
    // Uses the top and height the table has after Setup, so the radio buttons can only be placed
    // once the table is laid out.
    const int radioTop = list_.top + list_.tableHeight + l / 2;
    absolute_->setGeometry(c, radioTop, 8 * c, l + 4);
    considered_->setGeometry(10 * c, radioTop, 8 * c, l + 4);
    // setChecked does not emit clicked, so the field has to be set here and not left to the
    // handlers.
    level_ = SubjectAttributeLevelOf(entryValue);
    absolute_->setChecked(level_ == kAttributeAbsolute);
    considered_->setChecked(level_ == kAttributeConsidered);
    PlaceBottomButton(this, register_, 0, 1, 0);
    CenterWindowHigh(this);
    pane_.Redraw();
}

const QImage& CSubjectAttributeDlg::Picture() const { return pane_.Picture(); }

void CSubjectAttributeDlg::OnLButtonDown(int px, int py) { pane_.Click(px, py); }

void CSubjectAttributeDlg::OnRegister() {
    // Reads the selection and level at this moment; until then returnValue is the entry value.
    returnValue = SubjectAttributeValue(list_.selectedRow, level_);
    accept();
}
