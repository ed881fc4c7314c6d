/*
 * Shows the environment settings and stores them on OK. The constructor only builds the controls;
 * DoModal fills them from LoadEnvSettings through InitDialog and then runs the dialog. OnOK
 * collects the controls into one EnvSettingsValues and leaves the range check to StoreEnvSettings,
 * whose answer decides whether the dialog closes. The dialog is opened through a function
 * registered at program start, so its callers need not know the class.
 */
#include "screens/basic/env_settings_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "data/host/message_service.h"
#include "data/state.h"
#include "models/basic/cell_text.h"
#include "models/basic/env_settings.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "shell/screen_views.h"
#include "ui/layout.h"
#include "ui/spin_button.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// Returns the widget with its own type, so that a control can be created, numbered and kept in a
// member in one expression.
template <class W>
W* Item(W* widget, int id) {
    SetDlgCtrlID(widget, id);
    return widget;
}
}  // namespace

CEnvSettingsDlg::CEnvSettingsDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("環境設定"));
    auto* layout = new QGridLayout(this);

    auto* print = new QGroupBox(this);
    auto* printLayout = new QGridLayout(print);
    font_ = Item(new QComboBox(print), kFontId);
    size_ = Item(new QComboBox(print), kSizeId);
    printLayout->addWidget(new QLabel(Q("ﾌｫﾝﾄ名"), print), 0, 0);
    printLayout->addWidget(font_, 0, 1);
    printLayout->addWidget(new QLabel(Q("ｻｲｽﾞ"), print), 1, 0);
    printLayout->addWidget(size_, 1, 1);
    layout->addWidget(print, 0, 0, 1, 2);

    auto* colours = new QGroupBox(Q("時間割の印刷色"), this);
    auto* coloursLayout = new QHBoxLayout(colours);
    black_ = Item(new QRadioButton(Q("黒"), colours), kBlackId);
    color_ = Item(new QRadioButton(Q("カラー"), colours), kColorId);
    coloursLayout->addWidget(black_);
    coloursLayout->addWidget(color_);
    layout->addWidget(colours, 1, 0);

    auto* length = new QGroupBox(Q("科目名称の表示長さ"), this);
    auto* lengthLayout = new QHBoxLayout(length);
    length_ = Item(new SjisLineEdit(length), kLengthEditId);
    length_->SetInputKind(EditInputKind::Number);
    // Two digits are enough for the longest length, 20.
    length_->SetByteLimit(2);
    length_->setFixedWidth(4 * length_->fontMetrics().horizontalAdvance('0') + 12);
    spin_ = Item(new CSpinButton(length), kLengthSpinId);
    spin_->setFixedSize(16, length_->sizeHint().height());
    spin_->onDelta = [this](int delta) {
        // The up arrow lengthens, the down arrow shortens, within 8 to 20.
        const int value = StepSubjectNameLength(ParseCellNumber(length_->SjisText()), delta < 0);
        length_->setText(QString::number(value));
        length_->selectAll();
    };
    lengthLayout->addWidget(new QLabel(Q("表示桁数"), length));
    lengthLayout->addWidget(length_);
    lengthLayout->addWidget(spin_);
    lengthLayout->addStretch();
    layout->addWidget(length, 1, 1);

    sexGroup_ = Item(new QGroupBox(Q("生徒情報の性別"), this), kSexGroupId);
    auto* sexLayout = new QHBoxLayout(sexGroup_);
    male_ = Item(new QRadioButton(Q("男"), sexGroup_), kMaleId);
    female_ = Item(new QRadioButton(Q("女"), sexGroup_), kFemaleId);
    sexLayout->addWidget(male_);
    sexLayout->addWidget(female_);
    layout->addWidget(sexGroup_, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* ok = Item(new QPushButton(Q("OK"), this), kOkId);
    auto* cancel = Item(new QPushButton(Q("ｷｬﾝｾﾙ"), this), kCancelId);
    ok->setDefault(true);
    // Goes through OnOK and not straight to accept, so that a wrong length can keep the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
}

int CEnvSettingsDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CEnvSettingsDlg::InitDialog() {
    const EnvSettingsValues v = LoadEnvSettings();
    // The lists are emptied first, so that a second InitDialog on the same object does not double
    // the entries.
    font_->clear();
    for (const std::string& entry : PrintFontEntries()) font_->addItem(FromSjis(entry));
    size_->clear();
    for (const std::string& entry : PrintSizeEntries()) size_->addItem(FromSjis(entry));
    // The stored values are positions in the lists, so they can be selected only after the entries
    // are in.
    font_->setCurrentIndex(v.fontIndex);
    size_->setCurrentIndex(v.sizeIndex);
    (v.color == 1 ? color_ : black_)->setChecked(true);
    (v.sex == 1 ? female_ : male_)->setChecked(true);
    length_->setText(QString::number(v.subjectNameLen));
    // Students, and the sex they are given, exist at the senior-high level only.
    sexGroup_->setVisible(g_settings.g_edition != EDITION_JUNIOR_HIGH);
    // Sizing waits until the sex group is shown or hidden, and centring comes after it because it
    // depends on the final size.
    adjustSize();
    CenterWindowHigh(this);
}

void CEnvSettingsDlg::OnOK() {
    EnvSettingsValues v;
    v.fontIndex = font_->currentIndex();
    v.sizeIndex = size_->currentIndex();
    v.color = color_->isChecked() ? 1 : 0;
    // Where the group is hidden, the buttons still hold what InitDialog loaded, so OK writes the
    // same sex back.
    v.sex = female_->isChecked() ? 1 : 0;
    const std::string text = TrimBlanks(length_->SjisText());
    // Anything but plain digits becomes 0, which lies outside 8 to 20 and is refused below: " 12 "
    // gives 12, while an empty field or "1a" gives 0.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    v.subjectNameLen = digits ? ParseCellNumber(text) : 0;
    // On a refusal the dialog stays open with the field selected, so that the next key replaces
    // the wrong number.
    if (StoreEnvSettings(v) != 1) {
        ShowMessage("8 から 20 までの整数を入力してください。", "環境設定", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        length_->setFocus();
        length_->selectAll();
        return;
    }
    accept();
}

namespace {
// The initializer runs before main and exists for its side effect, the registration; the constant
// itself is not read. The registered function returns true only when the dialog was closed by OK,
// that is, after the settings were stored.
[[maybe_unused]] const bool kInstalled = [] {
    RegisteredEnvironmentSettingsDialog() = [](QWidget* owner) {
        CEnvSettingsDlg dialog(owner);
        return dialog.DoModal() == QDialog::Accepted;
    };
    return true;
}();
}  // namespace
