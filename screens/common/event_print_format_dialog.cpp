/*
 * Shows an event calendar print format and sends each change to a model that decides what is
 * allowed. The constructor opens the model on a copy of the format and builds the controls; their
 * handlers change the model and mostly call Show, which writes the model's state back into the
 * controls. Selected grades and months are kept in shared work areas outside the format. OnFinish
 * closes the dialog only when the model accepts the title and finishes, after which
 * RunEventPrintFormatDialog copies the format out.
 */
#include "screens/common/event_print_format_dialog.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cstring>

#include "data/host/message_service.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/print/printer.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "screens/common/print_font_dialog.h"
#include "ui/selection_dialog.h"

namespace {
constexpr char kCaption[] = "書式設定";
constexpr int kGradeArea = 11, kMonthArea = 12;

// Hands the widget back with its own type, so that it can be created, numbered and stored in one
// expression.
template <class Widget>
Widget* Item(Widget* widget, int id) {
    SetDlgCtrlID(widget, id);
    return widget;
}

// One zero entry is enough for false: with three grades, 1, 0, 1 is not a full selection. Only
// entries that exist in both the grade count and the work area are looked at, and with none of
// them the answer is true.
bool AllGradesSelected() {
    const std::vector<int>& grades = g_store.g_workAreas[kGradeArea];
    const int count = std::min<int>(g_store.g_gradeCount, int(grades.size()));
    for (int i = 0; i < count; ++i)
        if (grades[std::size_t(i)] == 0) return false;
    return true;
}
}  // namespace

bool RunEventPrintFormatDialog(QWidget* owner, EventPrintFormatRec& format, int mode) {
    CEventPrintFormatDlg dialog(owner, format, mode);
    if (RunModalDialog(dialog) != QDialog::Accepted || !dialog.Model().Changed()) return false;
    format = dialog.Model().Format();
    return true;
}

CEventPrintFormatDlg::CEventPrintFormatDlg(QWidget* owner, const EventPrintFormatRec& format, int mode)
    : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("書式"));
    // Must come before the controls are built: the mode and Shows decide which of them are visible
    // or enabled.
    model_.Open(format, mode);
    const bool yearly = model_.Mode() == CEventPrintFormatModel::kYearly;
    auto* grid = new QGridLayout(this);

    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(new QLabel(QStringLiteral(" 用　紙 "), this));
    paper_ = Item(new QComboBox(this), kPaperCombo);
    // The order of the entries is the meaning of siz, since the index goes straight to SetPaper
    // and Show selects by it. The last entry, index 4, is the one that opens the two length
    // fields.
    for (const char* name : {" Ａ４", " Ｂ５", " Ｂ４", " Ａ３", " 自由"}) paper_->addItem(QString::fromUtf8(name));
    connect(paper_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Show sets the index itself, which raises this signal; without the test it would write
        // back to the model and call Show again from within Show.
        if (showing_) return;
        model_.SetPaper(index);
        Show();
    });
    paperRow->addWidget(paper_);
    paperRow->addStretch();
    grid->addLayout(paperRow, 0, 0);

    auto* orientation = new QGroupBox(QStringLiteral("用紙の向き"), this);
    auto* orientationRow = new QHBoxLayout(orientation);
    portrait_ = Item(new QRadioButton(QStringLiteral("縦"), orientation), kPortrait);
    landscape_ = Item(new QRadioButton(QStringLiteral("横"), orientation), kLandscape);
    orientationRow->addWidget(portrait_);
    orientationRow->addWidget(landscape_);
    // The radio buttons need no such test, because clicked is not raised when Show calls
    // setChecked.
    connect(portrait_, &QRadioButton::clicked, this, [this] { model_.SetOrientation(0); Show(); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { model_.SetOrientation(1); Show(); });
    grid->addWidget(orientation, 1, 0);

    auto* titleBox = new QGroupBox(QStringLiteral("タイトル出力"), this);
    auto* titleRow = new QGridLayout(titleBox);
    const char* outputs[] = {"全ﾍﾟｰｼﾞ", "先頭ﾍﾟｰｼﾞ", "出力なし"};
    for (int i = 0; i < 3; ++i) {
        // The loop index is both the offset of the control number, 1070 to 1072, and the value the
        // model stores.
        titleOutput_[i] = Item(new QRadioButton(QString::fromUtf8(outputs[i]), titleBox), kFirstTitleOutput + i);
        connect(titleOutput_[i], &QRadioButton::clicked, this, [this, i] { model_.SetTitleOutput(i); Show(); });
        titleRow->addWidget(titleOutput_[i], 0, i);
    }
    auto* font = Item(new QPushButton(QStringLiteral("ﾌｫﾝﾄ"), titleBox), kFont);
    auto* headingFont = Item(new QPushButton(QStringLiteral("見出ﾌｫﾝﾄ"), titleBox), kHeadingFont);
    connect(font, &QPushButton::clicked, this, [this] { OnFont(false); });
    connect(headingFont, &QPushButton::clicked, this, [this] { OnFont(true); });
    headingFont->setVisible(yearly);
    titleRow->addWidget(font, 0, 3);
    titleRow->addWidget(headingFont, 0, 4);
    titleRow->addWidget(new QLabel(QStringLiteral("タイトル名"), titleBox), 1, 0);
    title_ = Item(new SjisLineEdit(titleBox), kTitleEdit);
    // The limit counts bytes, and a full-width character takes two in Shift_JIS, so 25 of them
    // fill the title.
    title_->SetByteLimit(50);
    // A refused title only brings a message here and its text stays in the edit; OnFinish tries it
    // again and does not close on a refusal.
    connect(title_, &QLineEdit::editingFinished, this, [this] {
        if (auto issue = model_.SetTitle(title_->SjisText()))
            ShowMessage(LayoutFieldMessage(*issue), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    });
    titleRow->addWidget(title_, 1, 1, 1, 4);
    grid->addWidget(titleBox, 2, 0);

    auto* numbers = new QGroupBox(this);
    auto* numberGrid = new QGridLayout(numbers);
    numberGrid->setVerticalSpacing(2);
    // Places each number in the left (0) or right (1) half of the grid. Show goes through fields_
    // and ranges_ for every index below EVF_FIELD_COUNT, so a field missing from this table would
    // leave it a null pointer.
    const struct {
        EventFormatField field;
        int row, column;
        const char* unit;
    } places[] = {
        {EVF_YLN, 0, 0, "mm"}, {EVF_XLN, 1, 0, "mm"}, {EVF_LIN, 2, 0, ""},  {EVF_COL, 3, 0, ""},
        {EVF_UMA, 0, 1, "mm"}, {EVF_DMA, 1, 1, "mm"}, {EVF_LMA, 2, 1, "mm"}, {EVF_RMA, 3, 1, "mm"},
        {EVF_LNI, 4, 0, ""},   {EVF_MTD, 5, 0, ""},   {EVF_DYD, 6, 0, ""},  {EVF_START, 5, 1, ""},
        {EVF_END, 6, 1, ""},
    };
    for (const auto& place : places) {
        const EventFormatField field = place.field;
        // Each half is six grid columns wide: label, edit, two arrows, unit and range. The right
        // half therefore starts at grid column 6.
        const int c = place.column * 6;
        numberGrid->addWidget(new QLabel(QString::fromUtf8(CEventPrintFormatModel::FieldLabel(field)), numbers),
                              place.row, c);
        // A field of value 3 gets the numbers 1013, 1033 and 1053 for its edit and arrows. The
        // bases are 20 apart, so a field value of 20 or more would run into the next group.
        auto* edit = Item(new QLineEdit(numbers), kFirstField + field);
        edit->setFixedWidth(60);
        edit->setAlignment(Qt::AlignRight);
        // The comparison takes EVF_UMA to EVF_RMA as one unbroken run, so it depends on their
        // order in the enumeration.
        if ((field >= EVF_UMA && field <= EVF_RMA) || field == EVF_START || field == EVF_END)
            edit->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { OnEntered(field); });
        auto* up = Item(new QToolButton(numbers), kFirstUp + field);
        up->setArrowType(Qt::UpArrow);
        auto* down = Item(new QToolButton(numbers), kFirstDown + field);
        down->setArrowType(Qt::DownArrow);
        // The whole dialog is refreshed after a step, not just this edit, because the range labels
        // come from the model too.
        connect(up, &QToolButton::clicked, this, [this, field] { model_.Step(field, true); Show(); });
        connect(down, &QToolButton::clicked, this, [this, field] { model_.Step(field, false); Show(); });
        auto* range = new QLabel(numbers);
        range->setMinimumWidth(80);
        numberGrid->addWidget(edit, place.row, c + 1);
        numberGrid->addWidget(up, place.row, c + 2);
        numberGrid->addWidget(down, place.row, c + 3);
        numberGrid->addWidget(new QLabel(QString::fromUtf8(place.unit), numbers), place.row, c + 4);
        numberGrid->addWidget(range, place.row, c + 5);
        fields_[field] = edit;
        ranges_[field] = range;
        // Asked once here for the edit and its arrows; the range label is shown or hidden by Show
        // at each refresh.
        const bool shown = model_.Shows(field);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(up), static_cast<QWidget*>(down)})
            w->setVisible(shown);
        // The months shown across belong to the yearly calendar; the monthly one has no arrows for them.
        if (!yearly && (field == EVF_MTD || field == EVF_START || field == EVF_END)) {
            up->hide();
            down->hide();
        }
    }
    auto* perDay = new QHBoxLayout;
    perDay->addWidget(new QLabel(QStringLiteral("１日行事数"), numbers));
    const char* counts[] = {"１ ", "２ ", "３ "};
    for (int i = 0; i < 3; ++i) {
        eventsPerDay_[i] = Item(new QRadioButton(QString::fromUtf8(counts[i]), numbers), kFirstEventsPerDay + i);
        // The three buttons can be used in the yearly mode only, though Show marks the stored
        // count in either mode.
        eventsPerDay_[i]->setEnabled(yearly);
        // The model counts events from 1 while the buttons count from 0: the second button stores
        // 2, and Show checks it when evd is 2.
        connect(eventsPerDay_[i], &QRadioButton::clicked, this, [this, i] { model_.SetEventsPerDay(i + 1); Show(); });
        perDay->addWidget(eventsPerDay_[i]);
    }
    numberGrid->addLayout(perDay, 7, 0, 1, 6);
    grid->addWidget(numbers, 0, 1, 3, 1);

    auto* continuous = new QGroupBox(QStringLiteral("連続印字"), this);
    auto* continuousRow = new QHBoxLayout(continuous);
    allMonths_ = Item(new QRadioButton(QStringLiteral("全部"), continuous), kAllMonths);
    startToEnd_ = Item(new QRadioButton(QStringLiteral("開始・終了"), continuous), kStartToEnd);
    continuousRow->addWidget(allMonths_);
    continuousRow->addWidget(startToEnd_);
    connect(allMonths_, &QRadioButton::clicked, this, [this] { model_.SetContinuous(0); });
    connect(startToEnd_, &QRadioButton::clicked, this, [this] { model_.SetContinuous(1); });
    auto* months = Item(new QPushButton(QStringLiteral("月選択"), this), kSelectMonths);
    months->setVisible(!yearly);
    connect(months, &QPushButton::clicked, this, [this] {
        CSelectionListDlg select(this);
        select.listType = 99;
        // The months are selected in their own work area and no control of this dialog displays
        // them, so no Show follows.
        select.workArea = kMonthArea;
        select.DoModal();
    });
    auto* grades = new QGroupBox(QStringLiteral("学年選択"), this);
    auto* gradesRow = new QHBoxLayout(grades);
    allGrades_ = Item(new QRadioButton(QStringLiteral("全学年"), grades), kAllGrades);
    gradeUnits_ = Item(new QRadioButton(QStringLiteral("学年単位"), grades), kGradeUnits);
    gradesRow->addWidget(allGrades_);
    gradesRow->addWidget(gradeUnits_);
    // Shared by the radio button and the push button below. Show runs even after a cancelled
    // selection, because the click has already moved the radio mark and only the work area tells
    // which one is right.
    auto selectGrades = [this] {
        CSelectionListDlg select(this);
        select.listType = 6;
        select.workArea = kGradeArea;
        select.DoModal();
        Show();
    };
    // Show reads the work area again after this, so the mark stays on this button only if no
    // counted grade is zero.
    connect(allGrades_, &QRadioButton::clicked, this, [this] { (void)InitSelectionArray(kGradeArea, 0); Show(); });
    connect(gradeUnits_, &QRadioButton::clicked, this, selectGrades);
    auto* gradeButton = Item(new QPushButton(QStringLiteral("学年"), this), kSelectGrades);
    connect(gradeButton, &QPushButton::clicked, this, [this, selectGrades] {
        // setChecked does not raise clicked, so the selection has to be called separately and
        // opens just once.
        gradeUnits_->setChecked(true);
        selectGrades();
    });
    auto* lower = new QHBoxLayout;
    lower->addWidget(continuous);
    lower->addWidget(months);
    lower->addWidget(grades);
    lower->addWidget(gradeButton);
    lower->addStretch();
    grid->addLayout(lower, 3, 0, 1, 2);
    auto* finish = Item(new QPushButton(QStringLiteral("終 了"), this), kFinish);
    connect(finish, &QPushButton::clicked, this, [this] { OnFinish(); });
    grid->addWidget(finish, 4, 0, Qt::AlignLeft);
    // Fills the controls for the first time; until here they hold no values from the format.
    Show();
}

// Rewrites the controls from the model, with showing_ set throughout so that the paper and number
// handlers ignore changes made here. The flag is cleared at the end, so an early return added in
// between would leave those handlers dead.
void CEventPrintFormatDlg::Show() {
    showing_ = true;
    const EventPrintFormatRec& f = model_.Format();
    // A stored siz outside 0 to 4 is displayed as the nearest entry, 7 as the last one, without
    // altering the format.
    paper_->setCurrentIndex(std::clamp(f.siz, 0, 4));
    portrait_->setChecked(f.ang == 0);
    landscape_->setChecked(f.ang == 1);
    for (int i = 0; i < EVF_FIELD_COUNT; ++i) {
        const auto field = EventFormatField(i);
        fields_[i]->setText(QString::number(model_.Value(field)));
        ranges_[i]->setText(QString::fromStdString(model_.RangeLabel(field)));
        ranges_[i]->setVisible(model_.Shows(field));
    }
    // These two lengths can be typed only for the free paper size, index 4.
    fields_[EVF_YLN]->setEnabled(f.siz == 4);
    fields_[EVF_XLN]->setEnabled(f.siz == 4);
    for (int i = 0; i < 3; ++i) {
        titleOutput_[i]->setChecked(model_.TitleOutput() == i);
        eventsPerDay_[i]->setChecked(f.evd == i + 1);
    }
    allMonths_->setChecked(model_.Continuous() == 0);
    startToEnd_->setChecked(model_.Continuous() == 1);
    // The grade mark is worked out from the work area each time, so picking every grade one by one
    // also ends up as 全学年.
    const bool all = AllGradesSelected();
    allGrades_->setChecked(all);
    gradeUnits_->setChecked(!all);
    // A title being typed is left alone while its edit has the focus. The length is bounded by the
    // array because ctl may be filled to its last byte with no terminating zero.
    if (!title_->hasFocus()) title_->SetSjisText(std::string(f.ctl, strnlen(f.ctl, sizeof f.ctl)));
    showing_ = false;
}

// Takes a typed number into the model. Leaving a field with its value unchanged ends early, so
// merely tabbing through the dialog enters nothing.
void CEventPrintFormatDlg::OnEntered(EventFormatField field) {
    if (showing_) return;
    bool ok = false;
    const long long value = fields_[field]->text().trimmed().toLongLong(&ok);
    if (ok && value == model_.Value(field)) return;
    // Text that is no number, or is too large for a long long, goes to the model as -1, which
    // leaves both the verdict and the message to the model.
    if (auto issue = ok ? model_.Enter(field, value) : model_.Enter(field, -1))
        ShowMessage(LayoutFieldMessage(*issue), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    // Puts the model's value back into the edit, so a refused entry does not stay on screen.
    Show();
}

void CEventPrintFormatDlg::OnFont(bool heading) {
    // The font dialog works on a local copy, so leaving it without a choice changes nothing in the
    // model.
    LOGFONTA font = heading ? model_.Format().headFont : model_.Format().font;
    if (!ChoosePrintFont(this, heading ? kHeadingFontDialogId : kFontDialogId, font)) return;
    model_.SetFont(font, heading);
    Show();
}

void CEventPrintFormatDlg::OnFinish() {
    // The title is entered again because a refusal on leaving the edit did not stop the user; here
    // it keeps the dialog open.
    if (auto issue = model_.SetTitle(title_->SjisText())) {
        ShowMessage(LayoutFieldMessage(*issue), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    // When Finish returns false the dialog also stays open, with the entries still in the model.
    if (model_.Finish()) accept();
}
