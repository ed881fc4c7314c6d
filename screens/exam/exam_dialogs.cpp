/*
 * Builds five modal dialogs in code and moves values between their controls and their public
 * members. Each constructor creates the controls and ends with the shared button row, which is
 * wired to accept and reject. Each DoModal fills the controls from the members the caller has set,
 * runs the dialog through RunExamDialog, and writes back only after OK, returning 1; otherwise it
 * returns 0 and the members keep their values. Shift-JIS names are converted to UTF-8 where Qt
 * widgets show them.
 */
#include "screens/exam/exam_dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "ui/layout.h"

namespace {

// The bottom row of buttons: OK on the left, 取消 on the right, with their control ids.
void BottomButtons(QDialog* dialog, QBoxLayout* layout, const char* ok, int okId, const char* cancel, int cancelId) {
    auto* row = new QHBoxLayout;
    auto* okButton = new QPushButton(QString::fromUtf8(ok), dialog);
    auto* cancelButton = new QPushButton(QString::fromUtf8(cancel), dialog);
    okButton->setObjectName("ok");
    cancelButton->setObjectName("cancel");
    // Enter presses the default button, so it acts as OK.
    okButton->setDefault(true);
    SetDlgCtrlID(okButton, okId);
    SetDlgCtrlID(cancelButton, cancelId);
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    layout->addLayout(row);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Runs a dialog of the screen modally, a third of the way down the screen; true on OK.
bool RunExamDialog(QDialog& dialog) {
    // The size is settled before the window is placed, because the position is worked out from it.
    dialog.adjustSize();
    CenterWindowHigh(&dialog);
    return RunModalDialog(dialog) == QDialog::Accepted;
}

// Takes exactly n bytes, so the field needs no terminator but must have n readable bytes. Only
// trailing blanks go: "AB  " with n = 4 gives "AB", and a field of blanks gives an empty string.
std::string Trimmed(const char* field, int n) {
    std::string text(field, std::size_t(n));
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

QString CodeName(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    // Of the 20-byte buffer only the first 10 bytes are used as the name.
    return QString::fromStdString(SjisToUtf8(Trimmed(name.data(), 10)));
}

}  // namespace

int CountOfText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // The cast below matters because a Shift-JIS byte can be a negative char, which isdigit must
    // not be given. Reading stops at the first other character: " 7" gives 7, "12a" gives 12 and
    // "-3" gives 0. The two-byte count cells keep the result at 99 or less.
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) value = value * 10 + (text[i++] - '0');
    return value;
}

CExamSlotNameDlg::CExamSlotNameDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("試験日設定"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("試験日時"), this));
    edit_ = new SjisLineEdit(this);
    // The limit counts Shift-JIS bytes, so eight allow four double-byte characters.
    edit_->SetByteLimit(8);
    SetDlgCtrlID(edit_, kNameEdit);
    row->addWidget(edit_);
    layout->addLayout(row);
    BottomButtons(this, layout, "登 録(&E)", kRegisterButton, "取 消(&C)", kCancelButton);
}

int CExamSlotNameDlg::DoModal() {
    // Trailing blanks are cut because they would use up the eight bytes and leave no room for
    // typing. The min keeps Trimmed from reading beyond a name shorter than eight bytes.
    edit_->SetSjisText(Trimmed(name.c_str(), int(std::min<std::size_t>(name.size(), 8))));
    edit_->setFocus();
    if (!RunExamDialog(*this)) return 0;
    name = edit_->SjisText();
    return 1;
}

CExamConditionsDlg::CExamConditionsDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("条件設定"));
    auto* layout = new QVBoxLayout(this);
    // The order of the labels is the order of settings.enabled and of the control ids, so label,
    // switch and id must be moved together.
    static const char* const kLabels[] = {"同クラスに Ｎ 回行かないようにする", "Ｎ コマめは、担任が受け持つ",
                                          "年間監督回数のチェックをする", "受持ち以外のクラスに行かない"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        checks_[i] = new QCheckBox(QString::fromUtf8(kLabels[i]), this);
        SetDlgCtrlID(checks_[i], kFirstCheck + i);
        grid->addWidget(checks_[i], i, 0);
    }
    n1_ = new QSpinBox(this);
    n2_ = new QSpinBox(this);
    // A spin box pulls a value into its range, so a setting of 0 would show as 1 and be stored as
    // 1 on OK.
    for (QSpinBox* spin : {n1_, n2_}) spin->setRange(1, 10);
    SetDlgCtrlID(n1_, kN1);
    SetDlgCtrlID(n2_, kN2);
    grid->addWidget(new QLabel("N =", this), 0, 1);
    grid->addWidget(n1_, 0, 2);
    grid->addWidget(new QLabel("N =", this), 1, 1);
    grid->addWidget(n2_, 1, 2);
    layout->addLayout(grid);
    BottomButtons(this, layout, "確 定(&K)", kOkButton, "取 消(&C)", kCancelButton);
    Load();
}

void CExamConditionsDlg::Load() {
    for (int i = 0; i < 4; ++i) checks_[i]->setChecked(settings.enabled[std::size_t(i)] != 0);
    n1_->setValue(settings.n1);
    n2_->setValue(settings.n2);
}

int CExamConditionsDlg::DoModal() {
    // Loaded again here because the caller sets the settings after the constructor has already
    // shown the defaults.
    Load();
    if (!RunExamDialog(*this)) return 0;
    for (int i = 0; i < 4; ++i) settings.enabled[std::size_t(i)] = checks_[i]->isChecked() ? 1 : 0;
    settings.n1 = n1_->value();
    settings.n2 = n2_->value();
    return 1;
}

CExamDisplayDlg::CExamDisplayDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("表示"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    static const char* const kRows[] = {"クラス", "先　生", "科　目"};
    // Largest widths for classes, teachers and subjects, in the order of kRows; the smallest is 2
    // for each.
    static const int kMaximum[] = {8, 8, 20};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[i]), this), i, 0);
        abbreviate_[i] = new QCheckBox(QString::fromUtf8("略号表示する"), this);
        SetDlgCtrlID(abbreviate_[i], kFirstCheck + i);
        grid->addWidget(abbreviate_[i], i, 1);
        grid->addWidget(new QLabel(QString::fromUtf8("表示桁数"), this), i, 2);
        width_[i] = new QSpinBox(this);
        width_[i]->setRange(2, kMaximum[i]);
        SetDlgCtrlID(width_[i], kFirstWidth + i);
        grid->addWidget(width_[i], i, 3);
    }
    layout->addLayout(grid);
    BottomButtons(this, layout, "確 定(&K)", kOkButton, "取 消(&C)", kCancelButton);
    Load();
}

void CExamDisplayDlg::Load() {
    // Both arrays follow the row order of the constructor: classes, teachers, subjects. DoModal
    // repeats this order with pointers, and the two must agree or a value would return to another
    // row's setting.
    const int switches[] = {settings.abbreviateClasses, settings.abbreviateTeachers, settings.abbreviateSubjects};
    const int widths[] = {settings.classWidth, settings.teacherWidth, settings.subjectWidth};
    for (int i = 0; i < 3; ++i) {
        abbreviate_[i]->setChecked(switches[i] != 0);
        width_[i]->setValue(widths[i]);
    }
}

int CExamDisplayDlg::DoModal() {
    Load();
    // Pointers to the members let one loop write all three rows back, and they are written through
    // only after OK.
    int* switches[] = {&settings.abbreviateClasses, &settings.abbreviateTeachers, &settings.abbreviateSubjects};
    int* widths[] = {&settings.classWidth, &settings.teacherWidth, &settings.subjectWidth};
    if (!RunExamDialog(*this)) return 0;
    for (int i = 0; i < 3; ++i) {
        *switches[i] = abbreviate_[i]->isChecked() ? 1 : 0;
        *widths[i] = width_[i]->value();
    }
    return 1;
}

CExamPickDlg::CExamPickDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    SetDlgCtrlID(list_, kList);
    // Tall enough for about sixteen lines of text in the list's font.
    list_->setMinimumHeight(16 * list_->fontMetrics().height());
    layout->addWidget(list_);
    BottomButtons(this, layout, "確 定(&K)", kOkButton, "取 消(&C)", kCancelButton);
    // A double click on an entry closes the dialog as OK does.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int CExamPickDlg::DoModal() {
    static const char* const kCaptions[] = {"", "科目選択", "クラス選択", "先生選択"};
    // The clamp keeps the index inside the captions, whose entry 0 is only a filler because the
    // kinds start at 1.
    setWindowTitle(QString::fromUtf8(kCaptions[std::clamp(pickKind, 1, 3)]));
    list_->clear();
    const auto& d = g_store;
    if (pickKind == kSubjects) {
        for (int i = 0; i < std::min(d.g_subjectNameCount, int(d.g_subjectNames.size())); ++i) {
            const SubjectNameRec& rec = d.g_subjectNames[std::size_t(i)];
            // The placeholder subject is not offered.
            if (std::string(rec.code, 10) == "L999999999") continue;
            auto* item = new QListWidgetItem(QString::fromStdString(SjisToUtf8(SubjectNameWithGrade(rec.code, rec.name, 20))), list_);
            // The table index is stored with the item because skipping the placeholder shifts the
            // list rows. With the placeholder at index 2, the subject at index 3 stands in list
            // row 2, yet chosen must become 3.
            item->setData(Qt::UserRole, i);
        }
    } else {
        const bool classes = pickKind == kClasses;
        // The smaller of the record count and the array size bounds the loop, so a count beyond
        // the array is never followed.
        const int n = classes ? std::min(d.g_classCount, int(d.g_classes.size()))
                              : std::min(d.g_teacherCount, int(d.g_teachers.size()));
        for (int i = 0; i < n; ++i) {
            auto* item = new QListWidgetItem(CodeName(classes ? d.g_classes[std::size_t(i)].code
                                                              : d.g_teachers[std::size_t(i)].code),
                                             list_);
            item->setData(Qt::UserRole, i);
        }
    }
    if (list_->count() > 0) list_->setCurrentRow(0);
    // With an empty list there is no current item, so even OK returns 0 and chosen stays as it
    // was.
    if (!RunExamDialog(*this) || !list_->currentItem()) return 0;
    chosen = list_->currentItem()->data(Qt::UserRole).toInt();
    return 1;
}

CSupervisionCountDlg::CSupervisionCountDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("実績・年間監督数変更"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    done_ = new SjisLineEdit(this);
    annual_ = new SjisLineEdit(this);
    for (SjisLineEdit* edit : {done_, annual_}) {
        // Two digits at most, which matches the 0 to 99 that Load puts into the cells.
        edit->SetByteLimit(2);
        edit->SetInputKind(EditInputKind::Number);
    }
    SetDlgCtrlID(done_, kExamCountEdit);
    SetDlgCtrlID(annual_, kAnnualCountEdit);
    row->addWidget(new QLabel(QString::fromUtf8("(実績"), this));
    row->addWidget(done_);
    row->addWidget(new QLabel(QString::fromUtf8(")/(年間監督数"), this));
    row->addWidget(annual_);
    row->addWidget(new QLabel(")", this));
    layout->addLayout(row);
    BottomButtons(this, layout, "確 定(&K)", kOkButton, "取 消(&C)", kCancelButton);
    // Tab moves between the two cells, then to the buttons.
    setTabOrder(done_, annual_);
    Load();
}

void CSupervisionCountDlg::Load() {
    char text[8];
    // The width of two pads a single digit, so 7 is shown as " 7", and CountOfText skips that
    // blank when reading it back. A count above 99 is shown as 99 and is stored as 99 on OK.
    std::snprintf(text, sizeof text, "%2d", std::clamp(examCount, 0, 99));
    done_->SetSjisText(text);
    std::snprintf(text, sizeof text, "%2d", std::clamp(annualExamCount, 0, 99));
    annual_->SetSjisText(text);
}

int CSupervisionCountDlg::DoModal() {
    Load();
    done_->setFocus();
    if (!RunExamDialog(*this)) return 0;
    // An emptied cell reads as 0.
    examCount = CountOfText(done_->SjisText());
    annualExamCount = CountOfText(annual_->SjisText());
    return 1;
}
