/*
 * Three dialogs edit how timetables look, each returning its result in its own way. The mode
 * dialog works on a copied layout: SetLayout must run before it is shown, showEvent loads the
 * controls from the copy, and OnFinish writes them back. The line dialog changes the caller's
 * style array through a reference at each press and calls back at once. The font dialog keeps its
 * choices in its controls and colours_, and touches the global settings, display font and
 * highlight colours only in OnOk.
 */
#include "screens/common/display_dialogs.h"

#include <algorithm>

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "data/files/settings_file.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "engine/overview_map.h"
#include "models/display/display_views.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// Font faces are compared and stored in the settings as Shift-JIS, while the literals here are
// UTF-8.
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// Indexed by the item numbers held in kno1 to kno3, with 0 as the blank entry. kLastItem must
// remain the last index, because the clamps in showEvent and the wrap in AdvanceItem rely on it.
constexpr const char* kItemNames[] = {"        ", "科  目", "クラス", "先  生", "教  室"};
constexpr int kLastItem = 4;
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kMincho = "ＭＳ 明朝";

// The abbreviation switch that is a grid's own (its heading) and the three others (its content),
// by the grid's kind.
int* HeadingFlag(DisplayLayoutRec& l) {
    // The last decimal digit of pat gives the kind, so 2 and 12 both lead to flgt. Digits other
    // than 2 and 3 count as a class grid.
    switch (l.pat % 10) {
    case 2: return &l.flgt;
    case 3: return &l.flgr;
    default: return &l.flgc;
    }
}
// Yields the three switches that HeadingFlag does not return for the same kind, so writing the
// content never overwrites the heading. The pointers lead into l and are good only while it lives.
std::array<int*, 3> ContentFlags(DisplayLayoutRec& l) {
    switch (l.pat % 10) {
    case 2: return {&l.flgc, &l.flgl, &l.flgr};
    case 3: return {&l.flgc, &l.flgl, &l.flgt};
    default: return {&l.flgl, &l.flgr, &l.flgt};
    }
}
// The switch the content combo shows: the rooms' on class grids, the classes' on teacher grids,
// the teachers' on room grids.
int ShownContentFlag(const DisplayLayoutRec& l) {
    // One switch represents three: OnFinish writes the combo to all of them, so switches that
    // differed on entry come out equal.
    switch (l.pat % 10) {
    case 2: return l.flgc;
    case 3: return l.flgt;
    default: return l.flgr;
    }
}

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
    auto* label = new QLabel(Q(text), parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// A colour as the three ints of g_highlightColors hold it: green, blue, red.
std::array<int, 3> StoredColour(COLORREF c) { return {GetGValue(c), GetBValue(c), GetRValue(c)}; }

// A line button of the line-style dialog: its face carries a blue sample of its style.
class LineStyleButton : public QPushButton {
public:
    // Keeps a reference and not a copy, so a plain repaint shows the current style. The int has to
    // outlive the button.
    LineStyleButton(QWidget* parent, const int& style) : QPushButton(parent), style_(style) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first, or the button face would cover the sample.
        QPushButton::paintEvent(event);
        QPainter painter(this);
        QtDrawContext dc(painter);
        // The clamp affects the drawing alone: a stored 0 is drawn as style 1 and stays 0.
        DrawStyledLine(dc, 5, 10, 75, 10, RGB(0, 0, 255), std::clamp(style_, 1, 4));
    }

private:
    const int& style_;
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// 表示モード設定

CDisplayModeDlg::CDisplayModeDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("表示モード設定"));
    // The floors keep the controls at a usable size if the font metrics are tiny or still zero.
    const int c = std::max(g_frameFonts.g_charWidth, 6), l = std::max(g_frameFonts.g_lineHeight, 12);
    const int row = l + 10;
    // With c = 8 and l = 16 a row is 26 high and the dialog is 368 x 274.
    setFixedSize(46 * c, 9 * row + 40);
    const int labelWidth = 14 * c, fieldLeft = 16 * c;

    headingLabel_ = Label(this, "見出表示桁数", c, row / 2, labelWidth, l + 4);
    headingWidth_ = new QSpinBox(this);
    SetDlgCtrlID(headingWidth_, kHeadingWidth);
    // The same limits are used for the clamp in showEvent; change them together.
    headingWidth_->setRange(2, 8);
    headingWidth_->setGeometry(fieldLeft, row / 2, 8 * c, l + 6);
    headingAbbrevLabel_ = Label(this, "見出略号表示", c, row / 2 + row, labelWidth, l + 4);
    headingAbbrev_ = new QComboBox(this);
    SetDlgCtrlID(headingAbbrev_, kHeadingAbbrev);
    // The position in the combo is the number stored in the layout, so the order of the entries
    // matters. The third form, 2, exists for the heading only, which is why the two combos are
    // clamped differently.
    headingAbbrev_->addItems({Q("しない"), Q("する"), Q("合のみ")});
    headingAbbrev_->setGeometry(fieldLeft, row / 2 + row, 12 * c, l + 6);

    Label(this, "内容表示桁数", c, row / 2 + 2 * row, labelWidth, l + 4);
    contentWidth_ = new QSpinBox(this);
    SetDlgCtrlID(contentWidth_, kContentWidth);
    contentWidth_->setRange(2, 20);
    contentWidth_->setGeometry(fieldLeft, row / 2 + 2 * row, 8 * c, l + 6);
    Label(this, "内容略号表示", c, row / 2 + 3 * row, labelWidth, l + 4);
    contentAbbrev_ = new QComboBox(this);
    SetDlgCtrlID(contentAbbrev_, kContentAbbrev);
    contentAbbrev_->addItems({Q("しない"), Q("する")});
    contentAbbrev_->setGeometry(fieldLeft, row / 2 + 3 * row, 12 * c, l + 6);

    auto* group = new QGroupBox(Q("表示項目数"), this);
    group->setGeometry(c, row / 2 + 4 * row + 4, 44 * c, 4 * row + 4);
    const char* numbers[] = {"１", "２", "３"};
    const int radioIds[] = {kOneItem, kTwoItems, kThreeItems};
    const int buttonIds[] = {kItem1, kItem2, kItem3};
    const char* lineNumbers[] = {"1", "2", "3"};
    for (int k = 0; k < 3; ++k) {
        counts_[std::size_t(k)] = new QRadioButton(Q(numbers[k]), group);
        SetDlgCtrlID(counts_[std::size_t(k)], radioIds[k]);
        counts_[std::size_t(k)]->setGeometry(2 * c, row * k + row, 6 * c, l + 4);
        connect(counts_[std::size_t(k)], &QRadioButton::clicked, this, [this, k] {
            itemCount_ = k + 1;
            ShowItems();
        });
        itemLabels_[std::size_t(k)] = Label(group, lineNumbers[k], 12 * c, row * k + row, 2 * c, l + 4);
        itemButtons_[std::size_t(k)] = new QPushButton(group);
        SetDlgCtrlID(itemButtons_[std::size_t(k)], buttonIds[k]);
        itemButtons_[std::size_t(k)]->setGeometry(15 * c, row * k + row - 2, 14 * c, l + 8);
        connect(itemButtons_[std::size_t(k)], &QPushButton::clicked, this, [this, k] { AdvanceItem(k); });
    }
    auto* finish = new QPushButton(Q("終 了(&X)"), this);
    SetDlgCtrlID(finish, kFinish);
    PlaceBottomButton(this, finish, 0, 1, 0);
    finish->setDefault(true);
    connect(finish, &QPushButton::clicked, this, [this] { OnFinish(); });
}

// Only stores the values. The controls take them in showEvent, so a call while the dialog is
// visible does not alter what it shows.
void CDisplayModeDlg::SetLayout(const DisplayLayoutRec& source, int headingMode, int excludedItem) {
    layout = source;
    headingMode_ = headingMode;
    excludedItem_ = excludedItem;
}

// Loads everything from the layout at each show event, so unfinished edits are lost if the dialog
// is hidden and shown again.
void CDisplayModeDlg::showEvent(QShowEvent* event) {
    const bool heading = headingMode_ == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{headingLabel_, headingWidth_, headingAbbrevLabel_, headingAbbrev_})
        w->setEnabled(heading);
    headingWidth_->setValue(std::clamp(layout.mc, 2, 8));
    // Out-of-range values are pulled in for display, and OnFinish saves what is displayed: an mm
    // of 25 appears as 20 and is stored as 20.
    contentWidth_->setValue(std::clamp(layout.mm, 2, 20));
    headingAbbrev_->setCurrentIndex(std::clamp(*HeadingFlag(layout), 0, 2));
    contentAbbrev_->setCurrentIndex(std::clamp(ShownContentFlag(layout), 0, 1));
    // Must be 1 to 3, because itemCount_ - 1 indexes the radios on the next line.
    itemCount_ = std::clamp(layout.ksu, 1, 3);
    counts_[std::size_t(itemCount_ - 1)]->setChecked(true);
    // The clamps keep each number a valid index into kItemNames.
    items_ = {std::clamp(layout.kno1, 0, kLastItem), std::clamp(layout.kno2, 0, kLastItem),
              std::clamp(layout.kno3, 0, kLastItem)};
    ShowItems();
    QDialog::showEvent(event);
    CenterWindowHigh(this);
}

void CDisplayModeDlg::ShowItems() {
    for (int k = 0; k < 3; ++k) {
        itemButtons_[std::size_t(k)]->setText(Q(kItemNames[items_[std::size_t(k)]]));
        // Hiding a line does not clear its item. Going from three lines to one and back shows the
        // old items again, and OnFinish stores all three numbers whatever the count.
        itemButtons_[std::size_t(k)]->setVisible(k < itemCount_);
        itemLabels_[std::size_t(k)]->setVisible(k < itemCount_);
    }
}

void CDisplayModeDlg::AdvanceItem(int line) {
    int& item = items_[std::size_t(line)];
    // Steps to the next item and passes over the excluded one: with 2 excluded, 1 goes to 3, and 4
    // wraps to 0. The blank item 0 always ends the loop, which also covers an excludedItem_ of 0.
    do {
        item = item >= kLastItem ? 0 : item + 1;
    } while (item != 0 && item == excludedItem_);
    ShowItems();
}

void CDisplayModeDlg::OnFinish() {
    // With other heading modes the disabled controls may show clamped values, so the heading
    // fields are left as they came.
    if (headingMode_ == 1) {
        layout.mc = headingWidth_->value();
        *HeadingFlag(layout) = headingAbbrev_->currentIndex();
    }
    layout.mm = contentWidth_->value();
    for (int* flag : ContentFlags(layout)) *flag = contentAbbrev_->currentIndex();
    layout.ksu = itemCount_;
    layout.kno1 = items_[0];
    layout.kno2 = items_[1];
    layout.kno3 = items_[2];
    accept();
}

// ---------------------------------------------------------------------------------------------
// 罫線

CGridLineStyleDlg::CGridLineStyleDlg(QWidget* owner, std::array<int, 9>& styles, int mode, std::function<void()> changed)
    : QDialog(owner), styles_(styles), notify_(std::move(changed)) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("罫線"));
    // The position ties together the caption, the style, the label id and the button id, so the
    // arrays must keep the same order.
    const char* captions[] = {"外枠",     "曜日見出し線", "時限見出し線", "午前午後区切り", "項目区切り線",
                              "項目種別区切り線", "項目見出し線", "時限区切り線", "曜日区切り線"};
    const int labelIds[] = {0, 0, 0, 0, 1086, 1084, 1085, 0, 0};
    const int rowHeight = 28;
    int shown = 0;
    for (int k = 0; k < 9; ++k) {
        // Hidden kinds still get a label and a button, since PressLine updates every entry of
        // buttons_. They take no row, as shown grows only for visible ones.
        const bool hidden = (mode == 1 && k >= 4 && k <= 6) || (mode == 2 && k == 5);
        auto* label = new QLabel(Q(captions[k]), this);
        if (labelIds[k] != 0) SetDlgCtrlID(label, labelIds[k]);
        // Refers straight into the caller's array, which therefore has to outlive the dialog.
        auto* button = new LineStyleButton(this, styles_[std::size_t(k)]);
        SetDlgCtrlID(button, kFirstLineButton + k);
        buttons_[std::size_t(k)] = button;
        const int y = 10 + shown * rowHeight;
        label->setGeometry(10, y, 130, 22);
        button->setGeometry(145, y, 80, 22);
        label->setVisible(!hidden);
        button->setVisible(!hidden);
        button->setEnabled(!hidden);
        if (!hidden) ++shown;
        connect(button, &QPushButton::clicked, this, [this, k] { PressLine(k); });
    }
    auto* finish = new QPushButton(Q("終了"), this);
    SetDlgCtrlID(finish, kFinish);
    // Nine visible kinds give a height of 10 + 252 + 45 = 307, mode 1 with six gives 223 and mode
    // 2 with eight gives 279.
    setFixedSize(240, 10 + shown * rowHeight + 45);
    PlaceBottomButton(this, finish, 0, 1, 0);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void CGridLineStyleDlg::PressLine(int kind) {
    int& style = styles_[std::size_t(kind)];
    // Runs 1, 2, 3, 4 and back to 1. A value outside that range, such as 0 or 7, also becomes 1.
    style = style >= 4 || style < 1 ? 1 : style + 1;
    // Stays true even when further presses bring the style back to where it began.
    changed_ = true;
    // Called after the style is stored, so the owner can redraw with the new value.
    if (notify_) notify_();
    setFocus();
    for (QPushButton* button : buttons_) button->update();
}

// ---------------------------------------------------------------------------------------------
// 表示フォント設定

CDisplayFontDlg::CDisplayFontDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("表示フォント設定"));
    setFixedSize(250, 215);
    auto* group = new QGroupBox(Q("表示フォント"), this);
    group->setGeometry(8, 6, 234, 96);
    standard_ = new QRadioButton(Q("標準"), group);
    SetDlgCtrlID(standard_, kStandard);
    standard_->setGeometry(10, 24, 90, 22);
    chosen_ = new QRadioButton(Q("フォント指定"), group);
    SetDlgCtrlID(chosen_, kChosenFont);
    chosen_->setGeometry(10, 56, 100, 22);
    Label(group, "ﾌｫﾝﾄ名", 112, 8, 60, 16);
    face_ = new QComboBox(group);
    SetDlgCtrlID(face_, kFace);
    face_->addItems({Q(kGothic), Q(kMincho)});
    face_->setGeometry(112, 24, 116, 24);
    Label(group, "ｻｲｽﾞ", 112, 52, 60, 16);
    size_ = new QComboBox(group);
    SetDlgCtrlID(size_, kSize);
    // Entry 0 is the smallest size, so a size of p points sits at index p - kDisplayFontMinPoints,
    // as the selection further down assumes.
    for (int points = kDisplayFontMinPoints; points <= kDisplayFontMaxPoints; ++points)
        size_->addItem(QString::number(points));
    size_->setGeometry(112, 68, 60, 24);
    connect(standard_, &QRadioButton::toggled, this, [this] { EnableFontChoice(); });
    connect(chosen_, &QRadioButton::toggled, this, [this] { EnableFontChoice(); });

    const struct {
        int id;
        const char* text;
        int x;
    } buttons[] = {{kRed, "赤コマ", 10}, {kBlue, "青コマ", 67}, {kYellow, "黄コマ", 122}, {kInitialColours, "初期色", 185}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Q(b.text), this);
        SetDlgCtrlID(button, b.id);
        button->setGeometry(b.x, 118, 56, 26);
        // Copied because b refers to a local array that is gone by the time a click arrives.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == kInitialColours) {
                // Resets the working colours only; the highlight colours wait for OK.
                colours_ = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 128, 0)};
                update();
            } else {
                // Relies on kRed, kBlue and kYellow being consecutive: kYellow gives 5 - 3 = 2,
                // the third colour.
                ChooseColour(id - kRed);
            }
        });
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, kOk);
    auto* cancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(cancel, kCancel);
    PlaceBottomButtonFixed(this, cancel, 0, 2, 0);
    PlaceBottomButtonFixed(this, ok, 1, 2, 0);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The working colours: red, blue and yellow from the highlight colours (red 2, blue 1, orange 0).
    colours_ = {HighlightColor(2), HighlightColor(1), HighlightColor(0)};
    const auto& s = g_settings;
    const bool chosen = s.g_dispFontMode == 1;
    const std::string face = FontNameText(s.g_changedFontName);
    // Any chosen face other than the Gothic one selects the second entry. In standard mode the
    // first entry is selected whatever name is stored.
    face_->setCurrentIndex(chosen && face != Sjis(kGothic) ? 1 : 0);
    size_->setCurrentIndex(chosen ? std::clamp(s.g_changedFontSize, kDisplayFontMinPoints, kDisplayFontMaxPoints) -
                                        kDisplayFontMinPoints
                                  : 0);
    (chosen ? chosen_ : standard_)->setChecked(true);
    EnableFontChoice();
    // Must stay last: a control or colour set after this snapshot would make an untouched dialog
    // look edited in OnOk.
    opened_ = Choice();
}

CDisplayFontDlg::ShownChoice CDisplayFontDlg::Choice() const {
    return {chosen_->isChecked(), face_->currentIndex(), size_->currentIndex(), colours_};
}

void CDisplayFontDlg::EnableFontChoice() {
    face_->setEnabled(chosen_->isChecked());
    size_->setEnabled(chosen_->isChecked());
}

void CDisplayFontDlg::ChooseColour(int k) {
    QColorDialog dialog(this);
    SetDlgCtrlID(&dialog, kColourDialogId);
    const COLORREF c = colours_[std::size_t(k)];
    dialog.setCurrentColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    // Leaving the colour dialog without accepting keeps the previous colour.
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const QColor chosen = dialog.currentColor();
    colours_[std::size_t(k)] = RGB(chosen.red(), chosen.green(), chosen.blue());
    update();
}

void CDisplayFontDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    QtDrawContext dc(painter);
    // Each swatch starts 8 pixels right of its button's left edge and 11 below the buttons, which
    // end at 118 + 26 = 144. Moving the buttons means moving these too.
    const DrawRect swatches[] = {{18, 155, 58, 165}, {75, 155, 115, 165}, {130, 155, 170, 165}};
    for (int k = 0; k < 3; ++k) dc.FillSolidRect(swatches[k], colours_[std::size_t(k)]);
}

void CDisplayFontDlg::OnOk() {
    // OK on the font and colours as they opened changes nothing, as ｷｬﾝｾﾙ.
    if (Choice() == opened_) {
        reject();
        return;
    }
    auto& highlight = g_screenColors.g_highlightColors;
    // The constructor read these in the same crossed order, first colour from entry 2 and third
    // from entry 0. Both places must agree, or red and yellow would swap at each OK.
    highlight[2] = StoredColour(colours_[0]);
    highlight[1] = StoredColour(colours_[1]);
    highlight[0] = StoredColour(colours_[2]);
    auto& s = g_settings;
    if (chosen_->isChecked()) {
        const std::string face = Utf8ToSjis(face_->currentText().toStdString());
        // The entries were made with QString::number, so the text converts back to the same size.
        const int points = size_->currentText().toInt();
        s.g_dispFontMode = 1;
        CreatePointFont(this, &g_frameFonts.g_displayFont, face, points);
        s.g_changedFontSize = points;
        SetFontName(s.g_changedFontName, face);
    } else {
        // The stored face name is left as it is; in mode 0 the constructor does not use it to pick
        // an entry.
        s.g_dispFontMode = 0;
        CreatePointFont(this, &g_frameFonts.g_displayFont, Sjis(kGothic), 9);
        s.g_changedFontSize = 9;
    }
    accept();
}

