/*
 * Builds the format dialog's controls and keeps them in step with a format model. Build makes the
 * controls once and ties them to model calls; after a call Show reads the model again and rewrites
 * the controls, so the widgets themselves are not the record of any setting. The showing_ flag
 * tells changes made by Show from changes made by the user. Typed text is checked on its way in,
 * and a refusal gives a message and puts the model's value back. The model has to be open before
 * Build and Show run, and how OK ends depends on whether the model changed and could be written.
 */
#include "screens/display/print_format_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "models/display/display_env.h"
#include "models/print/printer.h"
#include "models/print/template_save.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "screens/common/clipboard_picture_command.h"
#include "screens/common/export_commands.h"
#include "screens/common/print_font_dialog.h"
#include "screens/common/print_target_dialog.h"
#include "screens/display/template_save_dialog.h"

namespace {
constexpr char kCaption[] = "書式設定";
// Two converters for two kinds of text: the labels the model makes are UTF-8 and go through Q,
// while the name of the start day arrives as Shift-JIS and goes through FromSjis. Taking the wrong
// one garbles the Japanese.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// The label is the caption at build time; for FMT_MC, FMT_XSU and FMT_YSU Show replaces it with
// the model's wording, which depends on the format being edited.
struct FormatFieldText {
    FormatNumberField field;
    const char* label;
    const char* unit;
};
// The order of the rows decides the place on the screen, while ids and member arrays go by the
// enum value, so rows can be reordered. Each field below FMT_FIELD_COUNT needs a row here: Show
// walks that whole range and uses the edit and the range label without a null check.
constexpr FormatFieldText kFieldTexts[] = {
    {FMT_YLN, "縦幅", "mm"},    {FMT_XLN, "横幅", "mm"},      {FMT_LIN, "行数", ""},
    {FMT_COL, "桁数", ""},      {FMT_UMA, "上ﾏｰｼﾞﾝ", "mm"},   {FMT_DMA, "下ﾏｰｼﾞﾝ", "mm"},
    {FMT_LMA, "左ﾏｰｼﾞﾝ", "mm"}, {FMT_RMA, "右ﾏｰｼﾞﾝ", "mm"},   {FMT_MC, "ｸﾗｽ名の長さ", ""},
    {FMT_MM, "項目の長さ", ""}, {FMT_XSU, "ｸﾗｽ数/開始曜日", ""}, {FMT_YSU, "1ﾍﾟｰｼﾞ曜日数", ""},
    {FMT_XDS, "横の表間隔", "mm"}, {FMT_YDS, "縦の表間隔", "mm"},
};

// Returns the widget with its own type, so that it can be created, numbered and stored in one
// expression. The number is what GetDlgItem finds a control by later, as Show does for the arrows.
template <class Widget>
Widget* Item(Widget* widget, int id) {
    SetDlgCtrlID(widget, id);
    return widget;
}
}  // namespace

// Show reads the model and touches the widgets, so Open and Build both have to come before it.
CPrintFormatDlg::CPrintFormatDlg(QWidget* owner, const PrintFormatSetup& setup, const DisplayLayoutRec& layout,
                                 const PrintFormatRec& format)
    : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("書式"));
    g_drawing.g_pageOutput = 0;
    model_.Open(setup, layout, format);
    Build();
    Show();
}

// Refreshes once more as the window appears: Model() hands out a changeable model, so a caller may
// have altered it after the constructor filled the controls.
void CPrintFormatDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Show();
}

// Runs once, from the constructor. The widgets get a Qt parent, which deletes them; the members
// are plain pointers for Show to write through. Captions and visibility that depend on the format
// are left to Show.
void CPrintFormatDlg::Build() {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);

    // Paper.
    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), this);
    auto* paperLayout = new QGridLayout(paperBox);
    paper_ = Item(new QComboBox(paperBox), kPaperCombo);
    // The position in this list is the paper number stored in siz, and 4, the free size, is the
    // one that opens the height and width for typing. The items go in before the connect below,
    // since adding the first one already changes the current index.
    for (const char* name : {" Ａ４", " Ｂ５", " Ｂ４", " Ａ３", " 自由"}) paper_->addItem(QString::fromUtf8(name));
    // currentIndexChanged also fires when Show sets the index, hence the test of showing_. The
    // radios, check boxes and buttons use clicked, which Qt sends for a user's click and not for
    // setChecked, so their handlers need no such test.
    connect(paper_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (showing_) return;
        model_.SetPaper(index);
        Show();
    });
    paperLayout->addWidget(paper_, 0, 0, 1, 2);
    // A group box of its own makes these two radios exclusive, because Qt treats radios with the
    // same parent as one set.
    auto* orientation = new QGroupBox(QStringLiteral("用紙の向き"), paperBox);
    auto* orientationLayout = new QHBoxLayout(orientation);
    portrait_ = Item(new QRadioButton(QStringLiteral("縦"), orientation), kPortrait);
    landscape_ = Item(new QRadioButton(QStringLiteral("横"), orientation), kLandscape);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    connect(portrait_, &QRadioButton::clicked, this, [this] { model_.SetOrientation(0); Show(); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { model_.SetOrientation(1); Show(); });
    paperLayout->addWidget(orientation, 1, 0, 1, 2);
    grid->addWidget(paperBox, 0, 0);

    // The number fields: label, edit, arrows, unit and range.
    auto* numbers = new QGroupBox(QStringLiteral("ページ"), this);
    auto* numberLayout = new QGridLayout(numbers);
    numberLayout->setVerticalSpacing(2);
    int row = 0;
    for (const FormatFieldText& text : kFieldTexts) {
        // Copied out of the table so that the lambdas below capture a plain value.
        const FormatNumberField field = text.field;
        auto* label = new QLabel(QString::fromUtf8(text.label), numbers);
        auto* edit = Item(new QLineEdit(numbers), kFirstField + field);
        edit->setFixedWidth(60);
        edit->setAlignment(Qt::AlignRight);
        // editingFinished comes on Enter or when the focus leaves, not on each key, so a
        // half-typed number such as the 2 of 210 is not checked against the range.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { OnEntered(field); });
        auto* up = Item(new QToolButton(numbers), kFirstUp + field);
        up->setArrowType(Qt::UpArrow);
        auto* down = Item(new QToolButton(numbers), kFirstDown + field);
        down->setArrowType(Qt::DownArrow);
        connect(up, &QToolButton::clicked, this, [this, field] { OnStep(field, true); });
        connect(down, &QToolButton::clicked, this, [this, field] { OnStep(field, false); });
        auto* range = Item(new QLabel(numbers), kFirstRange + field);
        range->setMinimumWidth(80);
        // Seven fields to a block and six grid columns to a field: FMT_MM is row 9 of the table,
        // so it lands in grid row 2 with its label in column 6, the edit in 7, the arrows in 8 and
        // 9, the unit in 10 and the range in 11.
        const int r = row % 7, c = (row / 7) * 6;
        numberLayout->addWidget(label, r, c);
        numberLayout->addWidget(edit, r, c + 1);
        numberLayout->addWidget(up, r, c + 2);
        numberLayout->addWidget(down, r, c + 3);
        units_[field] = new QLabel(QString::fromUtf8(text.unit), numbers);
        numberLayout->addWidget(units_[field], r, c + 4);
        numberLayout->addWidget(range, r, c + 5);
        fields_[field] = edit;
        fieldLabels_[field] = label;
        ranges_[field] = range;
        fieldRows_[field] = edit;
        ++row;
    }
    nameLength_ = fieldLabels_[FMT_MC];
    grid->addWidget(numbers, 0, 1, 2, 2);

    // Font and title.
    auto* titleBox = new QGroupBox(QStringLiteral("ﾀｲﾄﾙ・ﾌｫﾝﾄ"), this);
    auto* titleLayout = new QGridLayout(titleBox);
    auto* fontButton = Item(new QPushButton(QStringLiteral("印刷ﾌｫﾝﾄ"), titleBox), kFontButton);
    connect(fontButton, &QPushButton::clicked, this, [this] { OnFont(); });
    fontLabel_ = Item(new QLabel(titleBox), kFontLabel);
    titleLayout->addWidget(fontButton, 0, 0);
    titleLayout->addWidget(fontLabel_, 0, 1, 1, 3);
    titleLayout->addWidget(new QLabel(QStringLiteral("ﾀｲﾄﾙ出力"), titleBox), 1, 0);
    const char* outputs[] = {"全ﾍﾟｰｼﾞ", "先頭ﾍﾟｰｼﾞ", "出力なし"};
    // The index of the radio is the value of til, so the order of the captions above must stay as
    // it is.
    for (int i = 0; i < 3; ++i) {
        titleOutput_[i] = Item(new QRadioButton(QString::fromUtf8(outputs[i]), titleBox), kFirstTitleOutput + i);
        connect(titleOutput_[i], &QRadioButton::clicked, this, [this, i] { model_.SetTitleOutput(i); Show(); });
        titleLayout->addWidget(titleOutput_[i], 1, 1 + i);
    }
    titleLayout->addWidget(new QLabel(QStringLiteral("ﾀｲﾄﾙ名"), titleBox), 2, 0);
    title_ = Item(new SjisLineEdit(titleBox), kTitleEdit);
    // The limit counts bytes, not characters: with two bytes for a full-width character in
    // Shift-JIS, 50 bytes hold 25 of them.
    title_->SetByteLimit(50);
    // An accepted title changes nothing else on the dialog, so there is no refresh here; a refused
    // one is reported.
    connect(title_, &QLineEdit::editingFinished, this, [this] {
        if (auto issue = model_.SetTitle(title_->SjisText())) Refuse(*issue);
    });
    titleLayout->addWidget(title_, 2, 1, 1, 3);
    grid->addWidget(titleBox, 1, 0);

    // The cells: lines, rules, items, axes.
    auto* cellBox = new QGroupBox(QStringLiteral("表"), this);
    auto* cellLayout = new QGridLayout(cellBox);
    cellLayout->addWidget(new QLabel(QStringLiteral("印字項目数"), cellBox), 0, 0);
    cellLayout->addWidget(new QLabel(QStringLiteral("罫線ﾊﾞｲﾄ数"), cellBox), 1, 0);
    // The lines, the rule widths and the comparison items are all radios with cellBox as parent.
    // Without a button group for each set Qt would treat the nine as one, and choosing a rule
    // width would clear the number of lines.
    auto* linesGroup = new QButtonGroup(cellBox);
    auto* rulesGroup = new QButtonGroup(cellBox);
    for (int i = 0; i < 3; ++i) {
        lines_[i] = Item(new QRadioButton(QString::number(i + 1), cellBox), kFirstLines + i);
        linesGroup->addButton(lines_[i]);
        // The lines count from 1 and the rule widths from 0: the middle radio stores 2 for the
        // lines but 1 for the rule width.
        connect(lines_[i], &QRadioButton::clicked, this, [this, i] { model_.SetLinesPerCell(i + 1); Show(); });
        cellLayout->addWidget(lines_[i], 0, 1 + i);
        ruleWidth_[i] = Item(new QRadioButton(QString::number(i), cellBox), kFirstRuleWidth + i);
        rulesGroup->addButton(ruleWidth_[i]);
        connect(ruleWidth_[i], &QRadioButton::clicked, this, [this, i] { model_.SetRuleWidth(i); Show(); });
        cellLayout->addWidget(ruleWidth_[i], 1, 1 + i);
    }
    topAxis_ = Item(new QPushButton(cellBox), kTopAxis);
    leftAxis_ = Item(new QPushButton(cellBox), kLeftAxis);
    // Either axis button makes the same swap, as moving one axis moves the other.
    for (QPushButton* axis : {topAxis_, leftAxis_})
        connect(axis, &QPushButton::clicked, this, [this] { model_.SwapAxes(); Show(); });
    cellLayout->addWidget(topAxis_, 2, 1, 1, 3);
    cellLayout->addWidget(leftAxis_, 3, 0, 3, 1);
    auto* compareGroup = new QButtonGroup(cellBox);
    for (int i = 0; i < 3; ++i) {
        // The item button and the comparison radio of the same index share one grid place. Show
        // makes one of the two visible by controls.itemButtons, so both must stay in the same
        // cells.
        items_[i] = Item(new QPushButton(cellBox), kFirstItem + i);
        connect(items_[i], &QPushButton::clicked, this, [this, i] { model_.StepItem(i); Show(); });
        cellLayout->addWidget(items_[i], 3 + i, 1, 1, 3);
        compareItems_[i] = Item(new QRadioButton(cellBox), kFirstCompareItem + i);
        compareGroup->addButton(compareItems_[i]);
        connect(compareItems_[i], &QRadioButton::clicked, this, [this, i] { model_.SetComparisonItem(i); Show(); });
        cellLayout->addWidget(compareItems_[i], 3 + i, 1, 1, 3);
    }
    direction_ = Item(new QPushButton(cellBox), kDirection);
    connect(direction_, &QPushButton::clicked, this, [this] { model_.ToggleWritingDirection(); Show(); });
    cellLayout->addWidget(direction_, 6, 1);
    startDay_ = Item(new QPushButton(cellBox), kStartDay);
    connect(startDay_, &QPushButton::clicked, this, [this] { model_.NextStartDay(); Show(); });
    cellLayout->addWidget(startDay_, 6, 2, 1, 2);
    grid->addWidget(cellBox, 2, 0);

    // The name forms.
    auto* formBox = new QGroupBox(QStringLiteral("出力"), this);
    auto* formLayout = new QGridLayout(formBox);
    formLayout->setSpacing(1);
    const char* columns[] = {"名称", "略号", "合略", "合同"};
    const char* rows[] = {"科目", "先生", "ｸﾗｽ", "教室", "生徒"};
    for (int c = 0; c < 4; ++c) formLayout->addWidget(new QLabel(QString::fromUtf8(columns[c]), formBox), 0, 1 + c, Qt::AlignCenter);
    for (int r = 0; r < 5; ++r) {
        formLayout->addWidget(new QLabel(QString::fromUtf8(rows[r]), formBox), 1 + r, 0);
        for (int c = 0; c < 4; ++c) {
            // The ids run row by row: row 2, column 3 gives 1120 + 2 * 4 + 3 = 1131. The last cell
            // gets 1139, right before kFirstHomeroom, so a sixth row would collide with the
            // homeroom radios.
            auto* cell = Item(new QPushButton(formBox), kFirstNameForm + r * 4 + c);
            cell->setMinimumWidth(44);
            connect(cell, &QPushButton::clicked, this, [this, r, c] { model_.PressNameForm(r, c); Show(); });
            formLayout->addWidget(cell, 1 + r, 1 + c);
            nameForms_[r][c] = cell;
        }
    }
    grid->addWidget(formBox, 2, 1);

    // The headers of teacher tables and the marks.
    auto* marks = new QGroupBox(QStringLiteral("印字"), this);
    auto* marksLayout = new QVBoxLayout(marks);
    homeroomGroup_ = new QGroupBox(QStringLiteral("担任ｸﾗｽの印字"), marks);
    auto* homeroomLayout = new QHBoxLayout(homeroomGroup_);
    const char* homerooms[] = {"する", "略号", "しない"};
    // Values of the two homeroom bits in mcf: 4 prints the class, 12 (4 and 8 together) prints its
    // short form, 0 prints none. Show reads them back with the mask 0xC.
    const int bits[] = {4, 12, 0};
    for (int i = 0; i < 3; ++i) {
        homeroom_[i] = Item(new QRadioButton(QString::fromUtf8(homerooms[i]), homeroomGroup_), kFirstHomeroom + i);
        // Captured by value, because the array is local and gone once Build returns.
        const int value = bits[i];
        connect(homeroom_[i], &QRadioButton::clicked, this, [this, value] { model_.SetHomeroom(value); Show(); });
        homeroomLayout->addWidget(homeroom_[i]);
    }
    marksLayout->addWidget(homeroomGroup_);
    subjectArea_ = Item(new QCheckBox(QStringLiteral("教科を印字する"), marks), kSubjectArea);
    hours_ = Item(new QCheckBox(QStringLiteral("持ち時間数を印字する"), marks), kHours);
    crossMark_ = Item(new QCheckBox(QStringLiteral("先生の「×」を印字する"), marks), kCrossMark);
    // This box works the other way round from the three above: checked means that the mark is left
    // out.
    schoolMark_ = Item(new QCheckBox(QStringLiteral("学校の[×]を印字しない"), marks), kSchoolMark);
    connect(subjectArea_, &QCheckBox::clicked, this, [this](bool on) { model_.SetSubjectArea(on); Show(); });
    connect(hours_, &QCheckBox::clicked, this, [this](bool on) { model_.SetHours(on); Show(); });
    connect(crossMark_, &QCheckBox::clicked, this, [this](bool on) { model_.SetCrossMark(on); Show(); });
    connect(schoolMark_, &QCheckBox::clicked, this, [this](bool on) { model_.SetSchoolMark(on); Show(); });
    for (QCheckBox* box : {subjectArea_, hours_, crossMark_, schoolMark_}) marksLayout->addWidget(box);
    // Title and radio captions stay empty here; Show fills them from SelectionLabels, as their
    // wording depends on the model.
    selectionGroup_ = new QGroupBox(marks);
    auto* selectionLayout = new QHBoxLayout(selectionGroup_);
    selectAll_ = Item(new QRadioButton(selectionGroup_), kSelectAll);
    selectUnits_ = Item(new QRadioButton(selectionGroup_), kSelectUnits);
    selectionLayout->addWidget(selectAll_);
    selectionLayout->addWidget(selectUnits_);
    connect(selectAll_, &QRadioButton::clicked, this, [this] { OnSelection(true); });
    connect(selectUnits_, &QRadioButton::clicked, this, [this] { OnSelection(false); });
    marksLayout->addWidget(selectionGroup_);
    grid->addWidget(marks, 2, 2);

    // The commands.
    auto* buttons = new QHBoxLayout;
    filing_ = Item(new QPushButton(QStringLiteral("ﾌｧｲﾘﾝｸﾞ(&F)"), this), kFiling);
    auto* clipboard = Item(new QPushButton(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ(&B)"), this), kClipboard);
    auto* newTemplate = Item(new QPushButton(QStringLiteral("新規保存(&N)"), this), kNewTemplate);
    auto* ok = Item(new QPushButton(QStringLiteral("OK"), this), kOk);
    auto* cancel = Item(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), kCancel);
    // Enter in an edit first ends the edit, so its value goes to the model, and then presses this
    // default button.
    ok->setDefault(true);
    // The bounds are passed only where the model has a printer, otherwise a null pointer goes in
    // their place. The pointer is to a local and holds for the length of the call.
    connect(filing_, &QPushButton::clicked, this, [this] {
        const PageBounds bounds = model_.Bounds();
        FileTimetableCommand(this, model_.Setup().screen, model_.Layout(), model_.Format(), model_.Setup().week,
                             model_.HasPrinter() ? &bounds : nullptr);
    });
    connect(clipboard, &QPushButton::clicked, this, [this] { OnClipboard(); });
    connect(newTemplate, &QPushButton::clicked, this, [this] { OnNewTemplate(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    // Cancel always closes: the view keeps its own records.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(filing_);
    buttons->addWidget(clipboard);
    buttons->addWidget(newTemplate);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
}

// Writes the state of the model into the controls; it does not open the window, which is Qt's own
// show(). It may be called after any change, as it stores nothing in the model.
void CPrintFormatDlg::Show() {
    // Setting a control can set off a handler, and disabling or hiding an edit that has the focus
    // can end its editing. The flag stops such calls from starting a second refresh or from
    // writing shown values back as if typed.
    if (showing_) return;
    showing_ = true;
    const DisplayLayoutRec& l = model_.Layout();
    const PrintFormatRec& f = model_.Format();
    const FormatControls controls = model_.Controls();
    // A siz outside 0 to 4 is shown as the nearest paper, so 7 shows as 自由. The record keeps its
    // 7, because the index handler ignores changes made here.
    paper_->setCurrentIndex(std::clamp(f.siz, 0, 4));
    portrait_->setChecked(f.ang == 0);
    landscape_->setChecked(f.ang == 1);
    // All the numbers and ranges are rewritten, not just the one touched, so that whatever the
    // model adjusted along with it appears too.
    for (int field = 0; field < FMT_FIELD_COUNT; ++field) {
        const auto which = FormatNumberField(field);
        fields_[field]->setText(QString::number(model_.Value(which)));
        ranges_[field]->setText(Q(model_.RangeLabel(which)));
    }
    // Named papers have fixed measures, so height and width can be typed only for the free size.
    for (FormatNumberField field : {FMT_YLN, FMT_XLN}) fields_[field]->setEnabled(f.siz == 4);
    fieldLabels_[FMT_MC]->setText(Q(model_.NameLengthLabel()));
    fieldLabels_[FMT_XSU]->setText(Q(model_.XsuLabel()));
    fieldLabels_[FMT_YSU]->setText(Q(model_.YsuLabel()));
    // The arrows are looked up by id because Build keeps no member for them.
    for (FormatNumberField field : {FMT_XDS, FMT_YDS}) {
        fieldLabels_[field]->setVisible(controls.gaps);
        fields_[field]->setVisible(controls.gaps);
        GetDlgItem(this, kFirstUp + field)->setVisible(controls.gaps);
        GetDlgItem(this, kFirstDown + field)->setVisible(controls.gaps);
        units_[field]->setVisible(controls.gaps);
    }
    // The face the page is printed in: the named one, or the system's stand-in where it is not
    // installed, which is also the face the font dialog opens at.
    const QString face = QFontInfo(QFontOfLogFont(f.font, std::max(g_printer.g_screenDpiY, 1))).family();
    fontLabel_->setText(face + QStringLiteral("  ") + QString::number(model_.FontPoints()) + QStringLiteral("points"));
    // Qt ignores setChecked(false) on the checked radio of an exclusive set; the mark moves when
    // another one gets true. With ksu 2 the middle radio gets true and the old one clears by
    // itself, while a value that fits no radio leaves the old mark standing.
    for (int i = 0; i < 3; ++i) {
        titleOutput_[i]->setChecked(f.til == i);
        ruleWidth_[i]->setChecked(l.ml == i);
        lines_[i]->setChecked(l.ksu == i + 1);
    }
    // A title being typed is left alone, since a refresh would overwrite text the model has not
    // yet received. strnlen is used because ctl is a fixed array that a full-length title can fill
    // without a closing zero.
    if (!title_->hasFocus()) title_->SetSjisText(std::string(f.ctl, strnlen(f.ctl, sizeof f.ctl)));
    topAxis_->setText(Q(model_.TopAxisLabel()));
    leftAxis_->setText(Q(model_.LeftAxisLabel()));
    const auto compareLabels = model_.ComparisonLabels();
    for (int i = 0; i < 3; ++i) {
        items_[i]->setText(Q(model_.ItemLabel(i)));
        items_[i]->setVisible(controls.itemButtons);
        compareItems_[i]->setText(Q(compareLabels[std::size_t(i)]));
        compareItems_[i]->setVisible(!controls.itemButtons);
        compareItems_[i]->setChecked(l.kno1 == i);
    }
    direction_->setText(Q(model_.DirectionLabel()));
    direction_->setVisible(controls.writingDirection);
    // Joins two encodings: the week label is UTF-8, the day name Shift-JIS.
    startDay_->setText(Q(model_.StartDayWeekLabel()) + FromSjis(model_.StartDayName()));
    startDay_->setVisible(controls.startDay);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) nameForms_[r][c]->setText(Q(model_.NameFormCell(r, c)));
    homeroomGroup_->setVisible(controls.homeroom);
    // mcf packs several settings, so each is masked out. With mcf 0x1D the mask leaves 12, the
    // short form, and bits 0x1 and 0x10 also check the subject area and the hours. A lone 8
    // matches neither value and falls to しない, so one radio gets true whatever the bits are.
    const int homeroomBits = l.mcf & 0xC;
    homeroom_[0]->setChecked(homeroomBits == 4);
    homeroom_[1]->setChecked(homeroomBits == 12);
    homeroom_[2]->setChecked(homeroomBits != 4 && homeroomBits != 12);
    subjectArea_->setChecked(l.mcf & 0x1);
    hours_->setChecked(l.mcf & 0x10);
    crossMark_->setChecked(l.prn & 0x2);
    schoolMark_->setChecked(l.prn & 0x1);
    subjectArea_->setVisible(controls.subjectArea);
    hours_->setVisible(controls.hours);
    subjectArea_->setEnabled(controls.subjectAndHoursEnabled);
    hours_->setEnabled(controls.subjectAndHoursEnabled);
    crossMark_->setVisible(controls.crossMark);
    // One check box serves teacher and room sheets; only its wording follows the entity.
    crossMark_->setText(model_.Entity() == SHEET_ROOMS ? QStringLiteral("教室の「×」を印字する")
                                                       : QStringLiteral("先生の「×」を印字する"));
    schoolMark_->setVisible(controls.schoolMark);
    const auto selection = model_.SelectionLabels();
    selectionGroup_->setTitle(Q(selection[0]));
    selectAll_->setText(Q(selection[1]));
    selectUnits_->setText(Q(selection[2]));
    const bool all = model_.AllSelected();
    selectAll_->setChecked(all);
    selectUnits_->setChecked(!all);
    filing_->setVisible(controls.filing);
    // Must be reached on each pass: a return added above would leave the flag set, and from then
    // on Show would do nothing and typed numbers and paper choices would be ignored.
    showing_ = false;
}

// The refresh after the message puts the model's value back over the refused one. A title that
// still has the focus is the exception: Show skips it, so the user can go on correcting the text.
void CPrintFormatDlg::Refuse(const LayoutFieldIssue& issue) {
    ShowMessage(LayoutFieldMessage(issue), kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    Show();
}

void CPrintFormatDlg::OnStep(FormatNumberField field, bool up) {
    if (auto issue = model_.Step(field, up)) Refuse(*issue);
    Show();
}

// Takes a typed number to the model. Text that is no number is refused with the field's range, an
// unchanged number is dropped, and the rest goes to Enter, which may refuse it or keep a different
// number.
void CPrintFormatDlg::OnEntered(FormatNumberField field) {
    if (showing_) return;
    bool ok = false;
    // Read as 64 bits so that a number too large for int, such as 3000000000, still reaches the
    // model's own range check instead of counting as no number.
    const long long value = fields_[field]->text().trimmed().toLongLong(&ok);
    if (!ok) {
        // The row is looked up for its label and its limits, which the message quotes. Without a
        // matching row the old value comes back with no message.
        const LayoutField* row = nullptr;
        for (const LayoutField& f : LayoutFieldTable())
            if (std::strcmp(f.key, FormatFieldKey(field)) == 0) row = &f;
        if (row) Refuse(LayoutFieldIssue{row->key, row->label, 0, row->min, row->max, 0});
        Show();
        return;
    }
    // Leaving a field untouched also ends its editing, so this keeps a mere walk through the
    // fields from entering values.
    if (value == model_.Value(field)) return;
    if (auto issue = model_.Enter(field, value)) Refuse(*issue);
    Show();
    // A number taken other than typed is said, with the field as the dialog labels it.
    if (const auto& cut = model_.LastCut()) {
        // Read after the refresh, so the message names the field by its present caption, and the
        // edit behind the message already shows the number kept.
        const std::string label = fieldLabels_[cut->field]->text().toStdString();
        ShowMessage("「" + label + "」の " + std::to_string(cut->typed) + " は、この用紙と書式には納まらないため " +
                        std::to_string(cut->kept) + " にしました。",
                    kCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    }
}

// The font dialog works on a copy, so leaving it without a choice changes nothing in the model.
void CPrintFormatDlg::OnFont() {
    LOGFONTA font = model_.Format().font;
    if (!ChoosePrintFont(this, kFontDialogId, font)) return;
    model_.SetFont(font);
    Show();
}

// The result of the target dialog is not looked at. Show asks the model afterwards whether all are
// selected, so the radio goes back to the first choice if the user left everything selected.
void CPrintFormatDlg::OnSelection(bool all) {
    if (all) {
        model_.SelectAll();
    } else {
        CPrintTargetDlg targets(this);
        // The targets' settings have to be in place before DoModal opens the dialog.
        targets.entityKind = PrintTargetEntityKind(model_.Entity());
        targets.allEntities = model_.Family() == FAMILY_TABLE;
        targets.groupClickOff = true;
        targets.DoModal();
    }
    Show();
}

// Ends in one of three ways: reject for an unchanged format, accept once the model has written it,
// or staying open with refreshed controls when the writing did not succeed.
void CPrintFormatDlg::OnOk() {
    // OK can be pressed without the focus leaving the title, and then its text has not been stored
    // yet. A refused title keeps the dialog open.
    if (title_->hasFocus()) {
        if (auto issue = model_.SetTitle(title_->SjisText())) {
            Refuse(*issue);
            return;
        }
    }
    // OK on the format as it opened writes nothing and ends as ｷｬﾝｾﾙ: the caller keeps its own.
    if (!model_.Changed()) reject();
    else if (model_.Ok(g_settings.g_dataFolder)) accept();
    else Show();
}

// Saves the format as it stands in the dialog under a new name. The name is kept only for an
// accepted save and survives a later ｷｬﾝｾﾙ, so the caller can still pick up the new template; a
// second save replaces the first name.
void CPrintFormatDlg::OnNewTemplate() {
    if (!model_.CanSaveNewTemplate()) return;
    CTemplateSaveDlg save(this, model_.Setup().screen, model_.Setup().printToolMode, model_.Layout(), model_.Format());
    if (save.DoModal() == QDialog::Accepted && !save.ResultName().empty()) newTemplate_ = save.ResultName();
}

// The model checks first whether the format can be copied; if not, the controls are refreshed and
// nothing is copied. The closing message belongs to the result 1, and for other results nothing is
// said here.
void CPrintFormatDlg::OnClipboard() {
    if (!model_.CheckClipboard()) {
        Show();
        return;
    }
    if (CopyTimetablePicture(model_.Setup().screen, model_.Setup().week, model_.Layout(), model_.Format()) == 1)
        ShowMessage("クリップボードへの編集が終了しました。", kCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
