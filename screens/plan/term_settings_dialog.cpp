/*
 * Shows the six start and end dates of the three terms and lets the user change them through a
 * popup calendar. The dialog holds two copies: dates_ takes the picks, while read_ stays as loaded
 * and shows at registration whether anything changed. DoModal loads both before the dialog opens.
 * Each pick goes through the model's check, and the field is then drawn again from dates_.
 * Registration writes the dates only when the copies differ.
 */
#include "screens/plan/term_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/files/read_files.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "shell/command_ids.h"
#include "shell/screen_views.h"
#include "ui/month_calendar.h"

namespace {

// Which fields have a calendar button: not the start of term 1, not the end of term 3.
bool HasPicker(int field) { return field != TERM1_START && field != TERM3_END; }

const DialogCommandRegistration kTermSettings{CMD_TERM_SETTINGS, [](QWidget* owner) {
                                                   CTermSettingsDlg dialog(owner);
                                                   static_cast<void>(dialog.DoModal());
                                               }};

}  // namespace

CTermSettingsDlg::CTermSettingsDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("学期設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    static const char* const kRows[] = {"1学期", "2学期", "3学期"};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[row]), this), row, 0);
        for (int side = 0; side < 2; ++side) {
            // Start and end alternate, so the end of the second row is 1 * 2 + 1 = field 3. The
            // same number places the label and button IDs and indexes fields_.
            const int field = row * 2 + side;
            auto* label = new QLabel(this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00月00日  ")) + 8);
            label->setFocusPolicy(Qt::NoFocus);
            SetDlgCtrlID(label, kFirstFieldId + field);
            fields_[std::size_t(field)] = label;
            // Each side takes a label and a button column: 1 and 2 for the start, 4 and 5 for the
            // end, with column 3 between them for the mark.
            grid->addWidget(label, row, 1 + side * 3);
            if (HasPicker(field)) {
                auto* pick = new QToolButton(this);
                pick->setText(QStringLiteral("▼"));
                pick->setFocusPolicy(Qt::NoFocus);
                SetDlgCtrlID(pick, kFirstPickId + field);
                connect(pick, &QToolButton::clicked, this, [this, field] { PickTermDate(TermField(field)); });
                grid->addWidget(pick, row, 2 + side * 3);
            }
            if (side == 0) grid->addWidget(new QLabel(QStringLiteral("～"), this), row, 3);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* registerButton = new QPushButton(QStringLiteral("登録(&T)"), this);
    registerButton->setDefault(true);
    SetDlgCtrlID(registerButton, kRegisterId);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(registerButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(registerButton, &QPushButton::clicked, this, &CTermSettingsDlg::OnRegister);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CTermSettingsDlg::DoModal() {
    LoadTermFields();
    return RunModalDialog(*this);
}

void CTermSettingsDlg::LoadTermFields() {
    dates_ = read_ = ReloadTermDates(g_settings.g_dataFolder);
    for (int f = 0; f < TERM_FIELD_COUNT; ++f) ShowField(f);
}

void CTermSettingsDlg::ShowField(int field) {
    fields_[std::size_t(field)]->setText(QString::fromStdString(SjisToUtf8(TermFieldText(dates_.Field(field)))));
}

void CTermSettingsDlg::PickTermDate(TermField field) {
    const char* p = dates_.Field(field);
    // A field begins with four digits, month then day: "0408" opens the calendar at month 4, day
    // 8.
    const int month = (p[0] - '0') * 10 + (p[1] - '0');
    const int day = (p[2] - '0') * 10 + (p[3] - '0');
    QLabel* label = fields_[std::size_t(field)];
    const QPoint at = label->mapToGlobal(QPoint(-65, label->height() + 5));
    CCalendarPopupDlg popup(at.x(), at.y(), month, day, this);
    static_cast<void>(popup.DoModal());
    // Leaving the calendar by escape changes nothing; otherwise its month and day members hold the
    // pick.
    if (popup.escaped) return;
    TakePickedDate(field, popup.month, popup.day);
}

void CTermSettingsDlg::TakePickedDate(TermField field, int month, int day) {
    // A refused date is told by the model and the field keeps its former date.
    static_cast<void>(::PickTermDate(dates_, field, month, day, g_settings.g_schoolYear));
    ShowField(field);
}

void CTermSettingsDlg::OnRegister() {
    // The count is taken before the write, so that a difference afterwards shows that the folder
    // was read again in the meantime.
    const int reads = DataFolderReadsAgain();
    // Dates registered as they were read change nothing: the file (or its absence) stays.
    if (dates_.text == read_.text || RegisterTermDates(g_settings.g_dataFolder, dates_) == 1) {
        accept();
        return;
    }
    // Refused, the dates stay as the user picked them for another 登録; where the user had the folder
    // read again instead, the dialog shows the dates the folder holds now.
    if (DataFolderReadsAgain() == reads) return;
    // Both copies are replaced, so registering again without a new pick closes the dialog without
    // a write.
    dates_ = read_ = CurrentTermDates();
    for (int f = 0; f < TERM_FIELD_COUNT; ++f) ShowField(f);
}
