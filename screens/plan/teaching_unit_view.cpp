/*
 * Shows and edits the teaching units of one teacher and subject, with a small entry dialog for a
 * unit's name, abbreviation and hours. The chosen indexes give the pair's codes, and the model
 * functions find, add, change, move or delete units by that pair and a row within it. The list
 * keeps only its scroll position and selection, so the number of rows is asked from the model
 * whenever it is needed. After a new choice, an addition or a deletion, LayOut must run to give
 * the table its codes and row count again. Closing the screen writes the units to the data folder.
 */
#include "screens/plan/teaching_unit_view.h"

#include <algorithm>
#include <cstring>

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_commands.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

const ScreenViewRegistration kTeachingUnits{SCREEN_TEACHING_UNITS,
                                            [](IScreenFrame& frame) { return new SCRUNITINPUT(frame); }};

QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

}  // namespace

// ---- The unit entry dialog ----

CUnitEntryDlg::CUnitEntryDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("単元入力"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("単元名"), this), 0, 0);
    name_ = new SjisLineEdit(this);
    // The limit counts Shift-JIS bytes, not characters: 30 bytes hold 15 double-byte characters,
    // and the 2 of the abbreviation hold one.
    name_->SetByteLimit(30);
    name_->setStyleSheet(QStringLiteral("color: blue"));
    SetDlgCtrlID(name_, kNameId);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("略号"), this), 1, 0);
    abbreviation_ = new SjisLineEdit(this);
    abbreviation_->SetByteLimit(2);
    abbreviation_->setStyleSheet(QStringLiteral("color: blue"));
    SetDlgCtrlID(abbreviation_, kAbbreviationId);
    grid->addWidget(abbreviation_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("時間数"), this), 2, 0);
    hours_ = new QSpinBox(this);
    // The file keeps three digits of hours.
    hours_->setRange(1, kMaxUnitHours);
    hours_->setStyleSheet(QStringLiteral("color: blue"));
    SetDlgCtrlID(hours_, kHoursId);
    grid->addWidget(hours_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* registerButton = new QPushButton(QStringLiteral("登 録(&T)"), this);
    SetDlgCtrlID(registerButton, kRegisterId);
    auto* close = new QPushButton(QStringLiteral("終了(&C)"), this);
    SetDlgCtrlID(close, kCloseId);
    buttons->addWidget(registerButton);
    buttons->addWidget(close);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Enter neither registers nor closes.
    registerButton->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(registerButton, &QPushButton::clicked, this, &CUnitEntryDlg::OnRegister);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The public members carry the values in and out. Edit mode shows what the caller put there, with
// hours brought into range (0 is shown as 1); new mode ignores them and starts with empty texts
// and 1 hour.
int CUnitEntryDlg::DoModal() {
    name_->SetSjisText(newMode ? std::string() : name);
    abbreviation_->SetSjisText(newMode ? std::string() : abbreviation);
    hours_->setValue(newMode ? 1 : std::clamp(hours, 1, kMaxUnitHours));
    name_->setFocus();
    return RunModalDialog(*this);
}

// The hours are parsed from the text in the box, and a result below 1 keeps the dialog open with
// the members unchanged. In edit mode the caller reads the members after accept; in new mode the
// callback receives them and the focus is already back on the name for the next unit.
void CUnitEntryDlg::OnRegister() {
    const int value = ParseUnitHours(hours_->text().toStdString());
    if (value < 1) {
        ShowMessage("時間数の入力にエラーがあります。", kUnitCaption, MB_OK | MB_ICONINFORMATION);
        hours_->setFocus();
        return;
    }
    name = name_->SjisText();
    abbreviation = abbreviation_->SjisText();
    hours = value;
    name_->setFocus();
    if (!newMode) {
        accept();
        return;
    }
    if (onRegister) onRegister(name, abbreviation, hours);
}

// ---- The screen ----

SCRUNITINPUT::SCRUNITINPUT(IScreenFrame& frame) : CDrawnScreenView(frame) {
    teacherBox_ = new QComboBox(this);
    SetDlgCtrlID(teacherBox_, kTeacherBoxId);
    subjectBox_ = new QComboBox(this);
    SetDlgCtrlID(subjectBox_, kSubjectBoxId);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the
    // handlers can set the index of their own box without being called again.
    connect(teacherBox_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnTeacherChosen(i); });
    connect(subjectBox_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSubjectChosen(i); });
    bar_ = new TableScrollBar(Qt::Vertical, this);
    bar_->onScroll = [this](int code, int position) {
        if (table_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    canvas_->onDoubleClick = [this](int x, int y) { OnRowDoubleClick(x, y); };
    // The canvas receives the mouse events of the list, so this view watches them through
    // eventFilter to follow a drag.
    canvas_->installEventFilter(this);
    AddCommands();
}

SCRUNITINPUT::~SCRUNITINPUT() = default;

void SCRUNITINPUT::OnInitialUpdate() {
    teachers_ = UnitTeacherChoices();
    teacherBox_->clear();
    for (const UnitTeacherChoice& t : teachers_) teacherBox_->addItem(Q(t.name).trimmed());
    // Qt selects the first item added to an empty box. Setting -1 keeps the box blank until a
    // teacher is chosen, in step with teacherIndex_.
    teacherBox_->setCurrentIndex(-1);
    LayOut();
}

// Null until a teacher is chosen, as Subject is for subjects; callers test both before they use
// the pair.
const char* SCRUNITINPUT::Teacher() const {
    return teacherIndex_ >= 0 ? teachers_[std::size_t(teacherIndex_)].code : nullptr;
}

const char* SCRUNITINPUT::Subject() const {
    return subjectIndex_ >= 0 ? subjects_[std::size_t(subjectIndex_)].code : nullptr;
}

// Counted anew from the model at each call, so the result is right directly after a unit is added
// or deleted.
int SCRUNITINPUT::Rows() const {
    if (!Teacher() || !Subject()) return 0;
    return int(UnitRowsOfPair(Teacher(), Subject()).size());
}

void SCRUNITINPUT::SetSelectedRow(int row) {
    table_.SetSelectedRow(row);
    canvas_->Redraw();
}

void SCRUNITINPUT::OnTeacherChosen(int index) {
    // A list closed without a choice, or on the same teacher, changes nothing.
    if (index < 0 || index >= int(teachers_.size()) || index == teacherIndex_) return;
    teacherIndex_ = index;
    teacherBox_->setCurrentIndex(index);
    bool truncated = false;
    subjects_ = UnitSubjectChoices(teachers_[std::size_t(index)], truncated);
    subjectBox_->clear();
    for (const UnitSubjectChoice& s : subjects_) subjectBox_->addItem(Q(s.shown));
    subjectBox_->setCurrentIndex(-1);
    // The old index belonged to the former teacher's subjects. It must be cleared before LayOut,
    // which would otherwise use it to look up a code in the new list.
    subjectIndex_ = -1;
    // SetUpTable keeps the top and selected rows, so a new pair has to start from row 0 here.
    table_.topRow = table_.selectedRow = 0;
    if (truncated)
        ShowMessage("科目が50を超えています。51番目からの科目は選べません。", kUnitCaption, MB_OK | MB_ICONINFORMATION);
    LayOut();
}

// Unlike the teacher, choosing the same subject again is not ignored: it takes the list back to
// its first row.
void SCRUNITINPUT::OnSubjectChosen(int index) {
    if (index < 0 || index >= int(subjects_.size())) return;
    subjectIndex_ = index;
    subjectBox_->setCurrentIndex(index);
    table_.topRow = table_.selectedRow = 0;
    LayOut();
}

void SCRUNITINPUT::AddCommands() {
    // 新規 waits for a teacher and a subject to be chosen; 削除 is offered while there is a unit.
    commands_.Add(CMD_NEW_RECORD, [this] { OnNewUnits(); });
    commands_.Add(CMD_DELETE_RECORD, [this] { OnDeleteUnit(); }, [this] { return CommandUiState{Rows() > 0}; });
}

void SCRUNITINPUT::OnScreenDestroy() { static_cast<void>(WriteTeachingUnitFile(g_settings.g_dataFolder)); }

void SCRUNITINPUT::OnNewUnits() {
    if (!Teacher() || !Subject()) return;
    CUnitEntryDlg dialog(this);
    dialog.newMode = true;
    // Runs while the entry dialog is still open, once for each registration, so the list behind it
    // grows as units are entered.
    dialog.onRegister = [this](const std::string& name, const std::string& abbreviation, int hours) {
        const int row = AddTeachingUnit(Teacher(), Subject(), name, abbreviation, hours);
        if (row == -1) {
            ShowMessage("メモリ不足です", "単元情報", MB_OK | MB_ICONERROR);
            return;
        }
        // Only -1 is reported as lack of memory; other negative results leave the list as it is
        // without a message.
        if (row < 0) return;
        // The new unit is the pair's last row: the list shows its end with the unit selected.
        table_.selectedRow = row;
        // With 12 units and 10 visible rows the top row becomes 2; with fewer units than visible
        // rows it stays 0.
        table_.topRow = std::max(0, Rows() - table_.visibleRows);
        LayOut();
    };
    static_cast<void>(dialog.DoModal());
}

void SCRUNITINPUT::OnDeleteUnit() {
    if (Rows() == 0) return;
    if (ShowMessage("この単元を削除してもよろしいですか。", kUnitCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    static_cast<void>(DeleteTeachingUnit(Teacher(), Subject(), table_.selectedRow));
    // The selection stays at the same position, which now holds the following unit. After the last
    // of 5 units is deleted, row 4 becomes row 3; when none is left it becomes 0.
    table_.selectedRow = std::clamp(table_.selectedRow, 0, std::max(Rows() - 1, 0));
    LayOut();
}

// The hit test also moves the table's selection, so callers can read the selected column
// afterwards. A point on an empty line below the last unit gives -1 here.
int SCRUNITINPUT::HitRow(int x, int y) {
    if (!Teacher() || !Subject()) return -1;
    const int row = table_.HitTest(x, y);
    return row >= 0 && row < Rows() ? row : -1;
}

void SCRUNITINPUT::OnRowDoubleClick(int x, int y) {
    // The release that ends the double click still reaches OnRowDrop; with no row held it moves
    // nothing.
    dragRow_ = -1;
    const int row = HitRow(x, y);
    if (row < 0) return;
    // A list row counts within the pair, while the array holds the units of all pairs. If the
    // pair's units stand at 3, 7 and 9, row 1 is element 7.
    const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(UnitRowsOfPair(Teacher(), Subject())[std::size_t(row)])];
    if (table_.selectedColumn == kColorColumn) {
        const QColor color = QColorDialog::getColor(Qt::black, this);
        // A cancelled colour dialog returns an invalid colour, and the unit keeps the one it has.
        if (color.isValid())
            static_cast<void>(SetTeachingUnitColor(Teacher(), Subject(), row, color.red(), color.green(), color.blue()));
    } else {
        CUnitEntryDlg dialog(this);
        dialog.newMode = false;
        dialog.name = FieldText(unit.unitName);
        dialog.abbreviation = FieldText(unit.unitAbbrev);
        dialog.hours = unit.plannedHours;
        if (dialog.DoModal() == QDialog::Accepted)
            static_cast<void>(EditTeachingUnit(Teacher(), Subject(), row, dialog.name, dialog.abbreviation, dialog.hours));
    }
    canvas_->Redraw();
}

void SCRUNITINPUT::OnRowPress(int x, int y) {
    dragRow_ = HitRow(x, y);
    canvas_->Redraw();
}

void SCRUNITINPUT::OnRowDrag(int x, int y) {
    // Moves arrive here without a check of the button; dragRow_ is 0 or more only between a press
    // on a unit and its release.
    if (dragRow_ < 0) return;
    // On the first or the last visible line the list scrolls on by two rows.
    const int line = table_.HitTest(x, y) - table_.topRow;
    if (line == 0 && table_.topRow > 0) {
        table_.topRow -= 1;
        static_cast<void>(table_.OnVScroll(SB_LINEUP, 0, bar_, bar_));
    } else if (line == table_.visibleRows - 1 && table_.topRow + line < Rows()) {
        // One row is added here and the scroll message asks for another. The limit keeps the list
        // from passing its end: with 20 units and 10 visible rows the top goes no further than 10.
        table_.topRow = std::min(table_.topRow + 1, std::max(Rows() - table_.visibleRows, 0));
        static_cast<void>(table_.OnVScroll(SB_LINEDOWN, 0, bar_, bar_));
    }
    // Tested again because scrolling may have put another unit under the pointer.
    const int row = HitRow(x, y);
    if (row >= 0 && row != dragRow_) table_.selectedRow = row;
    canvas_->Redraw();
}

void SCRUNITINPUT::OnRowDrop(int x, int y) {
    // The held row is taken and cleared first, so the drag ends even when the release is outside
    // the units; the order then stays as it was.
    const int from = dragRow_;
    dragRow_ = -1;
    if (from < 0) return;
    const int row = HitRow(x, y);
    if (row >= 0) DragRow(from, row);
}

void SCRUNITINPUT::DragRow(int from, int to) {
    if (Teacher() && Subject()) static_cast<void>(MoveTeachingUnit(Teacher(), Subject(), from, to));
    canvas_->Redraw();
}

bool SCRUNITINPUT::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == canvas_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) OnRowPress(p.x(), p.y());
        if (type == QEvent::MouseMove) OnRowDrag(p.x(), p.y());
        if (type == QEvent::MouseButtonRelease) OnRowDrop(p.x(), p.y());
    }
    // The events are only observed: the base class still gets each of them, and its answer decides
    // whether the canvas handles them.
    return CDrawnScreenView::eventFilter(watched, event);
}

void SCRUNITINPUT::SetUpTable() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // Saved before the setup and put back after the row count, so that laying out again leaves the
    // list where the user had it.
    const int top = table_.topRow, selected = table_.selectedRow;
    // The codes are fixed fields of CODE_LEN bytes without a terminator; blanks stand for no pair.
    std::memset(table_.teacherCode, ' ', sizeof table_.teacherCode);
    std::memset(table_.subjectCode, ' ', sizeof table_.subjectCode);
    if (Teacher() && Subject()) {
        std::memcpy(table_.teacherCode, Teacher(), CODE_LEN);
        std::memcpy(table_.subjectCode, Subject(), CODE_LEN);
    }
    table_.SetProp(1, 3 * h);
    table_.SetProp(2, 5 * w);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        // The bounds are left, top, right and bottom. With a line height of 20 and a canvas 600
        // high, the table reaches from 60 to 540.
        table_.Setup(*dc, {5 * w, 3 * h, canvas_->width(), canvas_->height() - 3 * h}, bar_);
    }
    table_.SetProp(5, Rows());
    table_.SetProp(7, top);
    table_.SetProp(9, selected);
    static_cast<void>(table_.UpdateScrollRange(bar_));
}

void SCRUNITINPUT::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    teacherBox_->setGeometry(14 * w, h - 2, 12 * w, h + 8);
    subjectBox_->setGeometry(40 * w, h - 2, 24 * w, h + 8);
    SetUpTable();
    CDrawnScreenView::LayOut();
}

void SCRUNITINPUT::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(2 * w, h + 2, Utf8ToSjis(" 先生 "));
    dc.TextOut(28 * w, h + 2, Utf8ToSjis(" 科目 "));
    table_.DrawFrame(dc);
    const int rows = table_.rowCount;
    table_.DrawRows(dc);
    // Drawing may change the table's row count, and the scroll bar must then follow it.
    if (table_.rowCount != rows) static_cast<void>(table_.UpdateScrollRange(bar_));
    dc.SelectFont(previous);
}
