/*
 * Edits the school's year, days, periods, morning periods and timetable mode. InitDialog builds
 * the form and loads a working copy, values_, which typing, spin buttons and mode buttons change.
 * After a change the cells and range hints are written again from that copy. 実行 hands the copy to
 * the model and then writes the settings file, while leaving drops it. The newData flag decides
 * how strict leaving and a failed write are.
 */
#include "screens/basic/school_info_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "data/files/basic_settings.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/basic/cell_form.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/spin_button.h"

namespace {
constexpr int kHintLabelFirst = 5;  // labels 0-4 name the items, 5-7 are the hints of days, periods, morning
// The labels lie in a row: 0 to 3 for the shown items, 4 for the mode, then the hints. Cell k has
// its hint at 5 + k - 1, so cell 1 uses label 5 and cell 3 label 7; the year, cell 0, has none.
constexpr int kModeLabel = 4;

// The line (in halves of a line) of each shown item's row, and of the mode's rows.
constexpr int kRowHalfLines[] = {3, 9, 12, 15};
constexpr int kModeRowHalfLines[] = {21, 24};

// The default serves the mode's label, which InitDialog asks for with -1.
const char* ItemLabel(int item) {
    switch (item) {
    case SI_YEAR: return "年  度　(西暦)";
    case SI_DAYS: return "１サイクル日数";
    case SI_PERIODS: return "１ 日 時 限 数";
    case SI_MORNING: return "午前中の時限数";
    default: return "時間割作成ﾓｰﾄﾞ";
    }
}

void SetLabel(CLabelBox& label, int left, int top, int width, int height, const std::string& sjis, bool leftAlign) {
    label.SetAttr(CLabelBox::kTop, top);
    label.SetAttr(CLabelBox::kLeft, left);
    label.SetAttr(CLabelBox::kHeight, height);
    label.SetAttr(CLabelBox::kWidth, width);
    label.SetAttr(CLabelBox::kBorderLines, 0);
    label.SetAttr(CLabelBox::kStyle3d, 9);
    label.SetAttr(CLabelBox::kTransparent, 1);
    label.SetAttr(CLabelBox::kLeftAlign, leftAlign ? 1 : 0);
    label.SetText(sjis);
}
}  // namespace

CSchoolInfoDlg::CSchoolInfoDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("学校情報"));
    form_ = new CellDialogForm(this);
    SetDlgCtrlID(&form_->Editor(), kEditId);
    for (std::size_t k = 0; k < kShownItems.size(); ++k) {
        const int item = kShownItems[k];
        spins_[k] = new CSpinButton(this);
        SetDlgCtrlID(spins_[k], kFirstSpinId + item);
        // The item is captured by value, so each spin button keeps reporting its own item rather
        // than its position in the row.
        spins_[k]->onDelta = [this, item](int delta) { OnSpinDelta(item, delta); };
    }
    // The order is the numbering of the modes: index m is the value stored in values_.mode and the
    // offset of the button's id.
    const char* modeCaptions[] = {"なし", "11ｻｲｸﾙ", "固定", "変動"};
    for (int m = 0; m < 4; ++m) {
        modes_[std::size_t(m)] = new QRadioButton(QString::fromUtf8(modeCaptions[m]), this);
        SetDlgCtrlID(modes_[std::size_t(m)], kFirstModeId + m);
        // The clicked signal comes from a click, not from setChecked, so checking the loaded mode
        // in InitDialog does not run OnModeClicked.
        connect(modes_[std::size_t(m)], &QRadioButton::clicked, this, [this, m] { OnModeClicked(m); });
    }
    quit_ = new QPushButton(QString::fromUtf8("終 了(&X)"), this);
    execute_ = new QPushButton(QString::fromUtf8("実 行(&G)"), this);
    for (QPushButton* b : {quit_, execute_}) b->setAutoDefault(false);
    SetDlgCtrlID(quit_, kQuitId);
    SetDlgCtrlID(execute_, kExecuteId);
    connect(quit_, &QPushButton::clicked, this, [this] { OnQuit(); });
    connect(execute_, &QPushButton::clicked, this, [this] { OnExecute(); });
    // The year changes by its spin button only.
    form_->acceptsClick = [](int index) { return index != 0; };
    connect(form_, &InputCellForm::cellCommitted, this, [this](int index) { TakeCell(index, form_->EndingByTab()); });
}

CSchoolInfoDlg::~CSchoolInfoDlg() {
    // The edit field loses the focus as the window goes: its end is no longer this dialog's.
    disconnect(form_, nullptr, this, nullptr);
}

int CSchoolInfoDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

// The size, labels and cells must exist before the values are loaded, because ShowValues writes
// into them.
void CSchoolInfoDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    for (QRadioButton* radio : modes_) SetDisplayFont(this, GetDlgCtrlID(radio));
    // For an existing data set the button reads as a cancel; OnQuit then leaves without a
    // question.
    if (newData == 0) quit_->setText(QString::fromUtf8("取り消し(&X)"));
    ReadSchoolInfoShape(g_settings.g_dataFolder);

    setFixedSize(50 * c, 18 * l);
    form_->setGeometry(0, 0, width(), height());
    // Three panels: the year; the days, periods and morning periods; the mode.
    form_->frames.assign(3, CFrameBox{});
    // Each frame is given as left, top, right and bottom. With a line of 16 the panels run from 8
    // to 40, 56 to 136 and 152 to 216, around the rows placed below.
    form_->frames[0].SetRect(c, l / 2, 48 * c, 2 * l + l / 2);
    form_->frames[1].SetRect(c, 3 * l + l / 2, 48 * c, 8 * l + l / 2);
    form_->frames[2].SetRect(c, 9 * l + l / 2, 48 * c, 13 * l + l / 2);
    form_->labels.assign(8, CLabelBox{});
    for (std::size_t k = 0; k < kShownItems.size(); ++k) {
        const int top = kRowHalfLines[k] * l / 2 - l / 2;
        SetLabel(form_->labels[k], 2 * c, top, 16 * c, l + 4, Utf8ToSjis(ItemLabel(kShownItems[k])), true);
        auto cell = std::make_unique<CInputCell>();
        cell->SetAttr(CInputCell::kTop, top);
        cell->SetAttr(CInputCell::kLeft, 19 * c);
        cell->SetAttr(CInputCell::kHeight, l + 4);
        cell->SetAttr(CInputCell::kWidth, 4 * c + 2);
        cell->SetAttr(CInputCell::kNumeric, 1);
        cell->SetAttr(CInputCell::kFieldWidth, 4);
        cell->SetAttr(CInputCell::kMaximum, 999);
        cell->SetAttr(CInputCell::kMinimum, 0);
        cell->SetColor(CInputCell::kTextColor, RGB(0, 0, 255));
        form_->AddCell(std::move(cell));
        spins_[k]->setGeometry(23 * c + 3, top, 3 * c / 2, l + 4);
        if (k > 0) SetLabel(form_->labels[kHintLabelFirst + k - 1], 26 * c, top, 10 * c, l + 4, "", true);
    }
    SetLabel(form_->labels[kModeLabel], 2 * c, kModeRowHalfLines[0] * l / 2 - l / 2, 16 * c, l + 4,
             Utf8ToSjis(ItemLabel(-1)), true);
    for (int m = 0; m < 4; ++m) {
        const int row = m / 2;
        // Two buttons to a row: modes 0 and 1 stand at columns 19 and 31 of the first row, modes 2
        // and 3 at the same columns of the second.
        modes_[std::size_t(m)]->setGeometry((19 + (m % 2) * 12) * c, kModeRowHalfLines[row] * l / 2 - l / 2,
                                            11 * c, l + 6);
    }
    PlaceBottomButton(this, quit_, 0, 2, 0);
    PlaceBottomButton(this, execute_, 1, 2, 0);

    values_ = LoadSchoolInfoValues();
    // The mode is used as an index, so the loaded value has to lie between 0 and 3.
    modes_[std::size_t(values_.mode)]->setChecked(true);
    ApplyDaysRule(values_, true);
    // The choice of enabled buttons is made once from the loaded mode; later clicks on a mode do
    // not change it.
    const SchoolInfoModeButtons buttons = SchoolInfoModes(values_.mode);
    for (int m = 0; m < 4; ++m) modes_[std::size_t(m)]->setEnabled(buttons.enabled[std::size_t(m)]);
    if (buttons.tenDayCycle) modes_[TT_MODE_CYCLE]->setText(QString::fromUtf8("10ｻｲｸﾙ"));
    ShowValues();
    CenterWindowHigh(this);
}

// Turns an item number into its cell position. An item that is not shown gives -1, which callers
// test before they index.
int CSchoolInfoDlg::CellOf(int item) const {
    for (std::size_t k = 0; k < kShownItems.size(); ++k)
        if (kShownItems[k] == item) return int(k);
    return -1;
}

CSpinButton* CSchoolInfoDlg::Spin(int item) const {
    const int k = CellOf(item);
    return k < 0 ? nullptr : spins_[std::size_t(k)];
}

// Rewrites all cells and hints, not only the changed one, because a hint is worked out from the
// whole set of values and may follow a change in another item.
void CSchoolInfoDlg::ShowValues() {
    for (std::size_t k = 0; k < kShownItems.size(); ++k) {
        form_->Cell(int(k)).SetAttr(CInputCell::kValue, values_.items[std::size_t(kShownItems[k])]);
        if (k > 0) form_->labels[kHintLabelFirst + k - 1].SetText(SchoolInfoRangeHint(values_, kShownItems[k]));
    }
    form_->RedrawAll();
}

QString CSchoolInfoDlg::CellText(int item) const {
    const int k = CellOf(item);
    if (k < 0) return {};
    // The cast is needed because Cell is not const; the value is only read.
    return QString::number(const_cast<CellDialogForm*>(form_)->Cell(k).GetAttr(12));
}

// Position 0 is refused along with -1, since the year has no hint label and the sum would point at
// the mode's label.
QString CSchoolInfoDlg::HintText(int item) const {
    const int k = CellOf(item);
    if (k <= 0) return {};
    return QString::fromStdString(SjisToUtf8(form_->labels[std::size_t(kHintLabelFirst + k - 1)].GetText()));
}

// Takes the ended cell's number into the working copy without a range test of its own;
// StoreSchoolInfo has the last word on 実行. The index is a cell position and is turned into an item
// number first. With four cells, Tab from cell 3 gives (3 + 1) % 4 = 0.
void CSchoolInfoDlg::TakeCell(int index, bool byTab) {
    if (index < 0 || index >= int(kShownItems.size())) return;
    values_.items[std::size_t(kShownItems[std::size_t(index)])] = form_->Cell(index).GetAttr(12);
    ShowValues();
    // Tab goes on to the next shown cell, from the morning periods back to the year.
    if (byTab) form_->BeginCellEdit((index + 1) % int(kShownItems.size()));
}

void CSchoolInfoDlg::EditItem(int item) {
    const int k = CellOf(item);
    if (k >= 0) form_->BeginCellEdit(k);
}

void CSchoolInfoDlg::OnSpinDelta(int item, int delta) {
    // Ending the edit sends a typed number through TakeCell into values_ before the step. If 6 was
    // overtyped with 7, the step starts from 7; otherwise the redraw would lose the typing.
    form_->EndCellEdit();
    // A delta of 0 or less is the up arrow.
    if (StepSchoolInfoItem(values_, item, delta <= 0)) ShowValues();
}

void CSchoolInfoDlg::OnModeClicked(int mode) {
    form_->EndCellEdit();
    values_.mode = mode;
    // The rule works on values_, so the new mode must be in it first. The rule may alter the
    // items, hence the full redraw afterwards.
    ApplyDaysRule(values_, false);
    ShowValues();
}

// Ends the edit so that a number still being typed is included, then takes the mode from the
// checked button. If none is checked, values_.mode keeps its value.
void CSchoolInfoDlg::OnExecute() {
    form_->EndCellEdit();
    for (int m = 0; m < 4; ++m)
        if (modes_[std::size_t(m)]->isChecked()) {
            values_.mode = m;
            break;
        }
    // A result other than 1 leaves the dialog open with the values as entered, and no file is
    // written.
    if (StoreSchoolInfo(values_) != 1) return;
    const int written = WriteBasicSettingsFile(g_settings.g_dataFolder, kBasicSettingsBaseName);
    if (written != 0) {
        // The settings are kept; a new data set cannot go on without its file.
        ShowMessage("KLMBAS00.DATが書き込めませんでした。", "学校情報", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        if (newData == 1) return;
    }
    accept();
}

// The question is asked only for a new data set; an answer other than yes keeps the dialog open.
void CSchoolInfoDlg::OnQuit() {
    if (newData == 1 &&
        ShowMessage("終了してよろしいですか。", "時間割作成システム", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    reject();
}

// Enter is stopped before QDialog sees it, which could otherwise press a default button. Esc goes
// on to QDialog, which calls reject directly and so passes by OnQuit and its question.
void CSchoolInfoDlg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing; Esc cancels without asking.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

namespace {
// The data-setting dialog's 学校情報設定 opens the dialog on the data set of the folder.
[[maybe_unused]] const bool kInstalled = [] {
    // Registered during static initialisation, so the caller needs no link to this class. With
    // newData at 0, leaving asks nothing and a failed file write still closes the dialog after its
    // message.
    RegisteredSchoolInfoDialog() = [](QWidget* owner) {
        CSchoolInfoDlg dialog(owner);
        dialog.newData = 0;
        dialog.DoModal();
    };
    return true;
}();
}  // namespace
