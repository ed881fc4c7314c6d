/*
 * Asks for a name form and a display width in a small modal dialog. RunDisplayFormatDialog copies
 * the caller's values into the public fields, showEvent moves them into the controls, and
 * OnExecute moves them back before the dialog ends, so the controls hold nothing of the caller's
 * until the dialog is shown.
 */
#include "screens/common/display_format_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
    auto* label = new QLabel(Q(text), parent);
    label->setGeometry(x, y, w, h);
    return label;
}
}  // namespace

CDisplayFormatDlg::CDisplayFormatDlg(QWidget* owner, bool withAbbreviation)
    : QDialog(owner), withAbbreviation_(withAbbreviation) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("表示変更"));
    // The floors keep the layout usable when the font measures are small or still zero: with 6 and
    // 12 the dialog is 204 by 116 pixels.
    const int c = std::max(g_frameFonts.g_charWidth, 6), l = std::max(g_frameFonts.g_lineHeight, 12);
    setFixedSize(34 * c, 3 * (l + 10) + 50);
    auto* abbreviationLabel = Label(this, "略号表示", c, l / 2, 10 * c, l + 4);
    abbreviation_ = new QComboBox(this);
    SetDlgCtrlID(abbreviation_, kAbbreviation);
    abbreviation_->addItems({Q("しない"), Q("する")});
    abbreviation_->setGeometry(12 * c, l / 2, 12 * c, l + 6);
    // The row is hidden, not removed: the positions below are fixed, and showEvent still sets the
    // combo box.
    abbreviationLabel->setVisible(withAbbreviation);
    abbreviation_->setVisible(withAbbreviation);
    Label(this, "表示桁数", c, l / 2 + l + 10, 10 * c, l + 4);
    width_ = new QSpinBox(this);
    SetDlgCtrlID(width_, kWidth);
    width_->setRange(3, 20);
    width_->setGeometry(12 * c, l / 2 + l + 10, 8 * c, l + 6);
    auto* execute = new QPushButton(Q("実行(&G)"), this);
    SetDlgCtrlID(execute, kExecute);
    auto* cancel = new QPushButton(Q("取消(&C)"), this);
    SetDlgCtrlID(cancel, kCancel);
    PlaceBottomButton(this, execute, 1, 2, 0);
    PlaceBottomButton(this, cancel, 0, 2, 0);
    execute->setDefault(true);
    connect(execute, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDisplayFormatDlg::showEvent(QShowEvent* event) {
    // The fields are assigned after construction, so this is the first point where they can be
    // shown. Out-of-range values are pulled in: a width of 1 appears as 3, and 25 as 20.
    abbreviation_->setCurrentIndex(std::clamp(abbreviation, 0, 1));
    width_->setValue(std::clamp(width, 3, 20));
    QDialog::showEvent(event);
    CenterWindowHigh(this);
}

void CDisplayFormatDlg::OnExecute() {
    width = width_->value();
    // Without the abbreviation row the field keeps the value it came with, not the clamped index
    // of the hidden combo box.
    if (withAbbreviation_) abbreviation = abbreviation_->currentIndex();
    accept();
}

bool RunDisplayFormatDialog(QWidget* owner, bool withAbbreviation, int& abbreviation, int& width) {
    CDisplayFormatDlg dialog(owner, withAbbreviation);
    dialog.abbreviation = abbreviation;
    dialog.width = width;
    if (RunModalDialog(dialog) != QDialog::Accepted) return false;
    abbreviation = dialog.abbreviation;
    width = dialog.width;
    return true;
}
