#include "screens/plan/teaching_unit_view.h"

#include <algorithm>
#include <cstdio>

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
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
#include "screens/common/list_commands.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"

namespace {

const ScreenViewRegistration kTeachingUnits{SCREEN_TEACHING_UNITS,
                                            [](IScreenFrame& frame) { return new SCRUNITINPUT(frame); }};

// Ｎｏ, 単元名, 略号, 時間, 累計時数, 表示色: widths in characters.
constexpr int kColumnChars[] = {4, 40, 4, 4, 5, 6};
// Two lines each: the part before and after "&".
const char* const kColumnTitles[] = {"Ｎｏ", "単元名", "略&号", "時&間", "累計&時数", "表示色"};
constexpr int kHeaderRows = 2;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSelected = RGB(198, 224, 255);

QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

std::string Number(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int ColumnLeft(int column) {
    int x = 5 * g_frameFonts.g_charWidth;
    for (int c = 0; c < column; ++c) x += kColumnChars[c] * g_frameFonts.g_charWidth;
    return x;
}

}  // namespace

// ---- The unit entry dialog ----

CUnitEntryDlg::CUnitEntryDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("単元入力"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("単元名"), this), 0, 0);
    name_ = new SjisLineEdit(this);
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

int CUnitEntryDlg::DoModal() {
    name_->SetSjisText(newMode ? std::string() : name);
    abbreviation_->SetSjisText(newMode ? std::string() : abbreviation);
    hours_->setValue(newMode ? 1 : std::clamp(hours, 1, kMaxUnitHours));
    name_->setFocus();
    return RunModalDialog(*this);
}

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
    connect(teacherBox_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnTeacherChosen(i); });
    connect(subjectBox_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSubjectChosen(i); });
    bar_ = new QScrollBar(Qt::Vertical, this);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        top_ = v;
        canvas_->Redraw();
    });
    canvas_->onDoubleClick = [this](int x, int y) { OnRowDoubleClick(x, y); };
    canvas_->installEventFilter(this);
    AddCommands();
}

SCRUNITINPUT::~SCRUNITINPUT() = default;

void SCRUNITINPUT::OnInitialUpdate() {
    teachers_ = UnitTeacherChoices();
    teacherBox_->clear();
    for (const UnitTeacherChoice& t : teachers_) teacherBox_->addItem(Q(t.name).trimmed());
    teacherBox_->setCurrentIndex(-1);
    LayOut();
}

const char* SCRUNITINPUT::Teacher() const {
    return teacherIndex_ >= 0 ? teachers_[std::size_t(teacherIndex_)].code : nullptr;
}

const char* SCRUNITINPUT::Subject() const {
    return subjectIndex_ >= 0 ? subjects_[std::size_t(subjectIndex_)].code : nullptr;
}

int SCRUNITINPUT::Rows() const {
    if (!Teacher() || !Subject()) return 0;
    return int(UnitRowsOfPair(Teacher(), Subject()).size());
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
    subjectIndex_ = -1;
    top_ = selected_ = 0;
    if (truncated)
        ShowMessage("科目が50を超えています。51番目からの科目は選べません。", kUnitCaption, MB_OK | MB_ICONINFORMATION);
    LayOut();
}

void SCRUNITINPUT::OnSubjectChosen(int index) {
    if (index < 0 || index >= int(subjects_.size())) return;
    subjectIndex_ = index;
    subjectBox_->setCurrentIndex(index);
    top_ = selected_ = 0;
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
    dialog.onRegister = [this](const std::string& name, const std::string& abbreviation, int hours) {
        const int row = AddTeachingUnit(Teacher(), Subject(), name, abbreviation, hours);
        if (row == -1) {
            ShowMessage("メモリ不足です", "単元情報", MB_OK | MB_ICONERROR);
            return;
        }
        if (row < 0) return;
        selected_ = row;
        top_ = std::max(0, Rows() - ShownRows());
        LayOut();
    };
    static_cast<void>(dialog.DoModal());
}

void SCRUNITINPUT::OnDeleteUnit() {
    if (Rows() == 0) return;
    if (ShowMessage("この単元を削除してもよろしいですか。", kUnitCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    static_cast<void>(DeleteTeachingUnit(Teacher(), Subject(), selected_));
    selected_ = std::clamp(selected_, 0, std::max(Rows() - 1, 0));
    LayOut();
}

int SCRUNITINPUT::TableTop() const { return 3 * g_frameFonts.g_lineHeight; }

int SCRUNITINPUT::ShownRows() const {
    return std::max(1, (height() - TableTop() - 3 * g_frameFonts.g_lineHeight) / std::max(g_frameFonts.g_rowHeight, 1) - kHeaderRows);
}

int SCRUNITINPUT::RowAt(int y) const {
    const int line = (y - TableTop()) / std::max(g_frameFonts.g_rowHeight, 1) - kHeaderRows;
    if (y < TableTop() || line < 0 || line >= ShownRows()) return -1;
    const int row = top_ + line;
    return row < Rows() ? row : -1;
}

int SCRUNITINPUT::ColumnAt(int x) const {
    for (int c = 0; c < 6; ++c)
        if (x >= ColumnLeft(c) && x < ColumnLeft(c + 1)) return c;
    return -1;
}

void SCRUNITINPUT::OnRowDoubleClick(int x, int y) {
    dragRow_ = -1;
    const int row = RowAt(y);
    if (row < 0 || !Teacher() || !Subject()) return;
    const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(UnitRowsOfPair(Teacher(), Subject())[std::size_t(row)])];
    if (ColumnAt(x) == kColorColumn) {
        const QColor color = QColorDialog::getColor(Qt::black, this);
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

void SCRUNITINPUT::DragRow(int from, int to) {
    if (Teacher() && Subject()) static_cast<void>(MoveTeachingUnit(Teacher(), Subject(), from, to));
    canvas_->Redraw();
}

bool SCRUNITINPUT::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == canvas_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress: {
            const int row = RowAt(int(mouse->position().y()));
            dragRow_ = row;
            if (row >= 0) selected_ = row;
            canvas_->Redraw();
            break;
        }
        case QEvent::MouseMove:
            if (dragRow_ >= 0) {
                const int row = RowAt(int(mouse->position().y()));
                if (row >= 0 && row != selected_) {
                    selected_ = row;
                    canvas_->Redraw();
                }
            }
            break;
        case QEvent::MouseButtonRelease: {
            const int row = RowAt(int(mouse->position().y()));
            if (dragRow_ >= 0 && row >= 0) DragRow(dragRow_, row);
            dragRow_ = -1;
            break;
        }
        default: break;
        }
    }
    return CDrawnScreenView::eventFilter(watched, event);
}

void SCRUNITINPUT::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    teacherBox_->setGeometry(14 * w, h - 2, 12 * w, h + 8);
    subjectBox_->setGeometry(40 * w, h - 2, 24 * w, h + 8);
    const int right = ColumnLeft(6);
    bar_->setGeometry(right + 2, TableTop(), bar_->sizeHint().width(), (ShownRows() + kHeaderRows) * g_frameFonts.g_rowHeight);
    bar_->setRange(0, std::max(0, Rows() - ShownRows()));
    bar_->setPageStep(ShownRows());
    top_ = std::clamp(top_, 0, bar_->maximum());
    CDrawnScreenView::LayOut();
}

void SCRUNITINPUT::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight, rowH = g_frameFonts.g_rowHeight;
    dc.SetTextColor(kBlack);
    dc.TextOut(2 * w, h + 2, Utf8ToSjis(" 先生 "));
    dc.TextOut(28 * w, h + 2, Utf8ToSjis(" 科目 "));
    const int top = TableTop(), shown = ShownRows(), right = ColumnLeft(6);
    const int bottom = top + (shown + kHeaderRows) * rowH;
    dc.FillSolidRect({ColumnLeft(0), top, right, bottom}, kWhite);
    for (int c = 0; c < 6; ++c) {
        const std::string title = kColumnTitles[c];
        const auto amp = title.find('&');
        dc.TextOut(ColumnLeft(c) + 2, top + 2, Utf8ToSjis(title.substr(0, amp)));
        if (amp != std::string::npos) dc.TextOut(ColumnLeft(c) + 2, top + 2 + rowH, Utf8ToSjis(title.substr(amp + 1)));
    }
    const std::vector<int> rows = Teacher() && Subject() ? UnitRowsOfPair(Teacher(), Subject()) : std::vector<int>();
    for (int line = 0; line < shown && top_ + line < int(rows.size()); ++line) {
        const int row = top_ + line;
        const TeachingUnitRec& u = g_periods.g_teachingUnits[std::size_t(rows[std::size_t(row)])];
        const int y = top + (line + kHeaderRows) * rowH;
        if (row == selected_) dc.FillSolidRect({ColumnLeft(0), y, ColumnLeft(5), y + rowH}, kSelected);
        dc.TextOut(ColumnLeft(0) + 2, y + 2, Number("%3d", row + 1));
        dc.TextOut(ColumnLeft(1) + 2, y + 2, FieldText(u.unitName));
        dc.TextOut(ColumnLeft(2) + 2, y + 2, FieldText(u.unitAbbrev));
        dc.TextOut(ColumnLeft(3) + 2, y + 2, Number("%3d", u.plannedHours));
        dc.TextOut(ColumnLeft(4) + 2, y + 2, Number("%4d", CumulativeUnitHours(Teacher(), Subject(), row)));
        dc.FillSolidRect({ColumnLeft(5) + 5, y + 2, ColumnLeft(6) - 5, y + rowH - 2}, RGB(u.colorRed, u.colorGreen, u.colorBlue));
    }
    for (int line = 0; line <= shown + kHeaderRows; ++line) {
        if (line == 1) continue;
        dc.MoveTo(ColumnLeft(0), top + line * rowH);
        dc.LineTo(right, top + line * rowH);
    }
    for (int c = 0; c <= 6; ++c) {
        dc.MoveTo(ColumnLeft(c), top);
        dc.LineTo(ColumnLeft(c), bottom);
    }
    dc.SelectFont(previous);
}
