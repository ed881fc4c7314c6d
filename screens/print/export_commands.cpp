/*
 * Exports a timetable as CSV or XML: the user picks the format, then the file, and the export
 * function writes it. Giving up in either dialog ends the command before anything is changed. For
 * a view of a single entity, the shared selection is narrowed to that entity during the export and
 * put back afterwards.
 */
#include "screens/print/export_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/timetable_text.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The path is set only when true is returned.
bool ChooseExportFile(QWidget* owner, bool xml, fs::path& path) {
    QFileDialog dialog(owner);
    SetDlgCtrlID(&dialog, kExportSaveDialogId);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({xml ? Q("XMLファイル(*.XML)") : Q("CSV （カンマ区切り）(*.csv)")});
    // Added when the user types a name without an extension: "plan" becomes "plan.csv".
    dialog.setDefaultSuffix(xml ? QStringLiteral("XML") : QStringLiteral("csv"));
    // The process's current folder stays what it was.
    const QString current = QDir::currentPath();
    const int result = RunModalDialog(dialog);
    QDir::setCurrent(current);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = fs::path(dialog.selectedFiles().first().toStdString());
    return true;
}
}  // namespace

CExportFormatDlg::CExportFormatDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("ファイル形式選択"));
    csv_ = new QRadioButton(Q("CSV形式（カンマ区切り）で書き出し"), this);
    xml_ = new QRadioButton(Q("XML形式で書き出し"), this);
    SetDlgCtrlID(csv_, kCsvRadio);
    SetDlgCtrlID(xml_, kXmlRadio);
    auto* ok = new QPushButton(Q("OK"), this);
    auto* cancel = new QPushButton(Q("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(ok, kOkButton);
    SetDlgCtrlID(cancel, kCancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(csv_);
    layout->addWidget(new QLabel(Q("　　表計算ソフト等にインポートして利用できます。"), this));
    layout->addWidget(xml_);
    layout->addWidget(new QLabel(Q("　　Webブラウザで時間割を表示できます。"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The clicked signal follows the user's click and not setChecked, so DoModal can set the
    // buttons without changing the format.
    connect(csv_, &QRadioButton::clicked, this, [this] { format = 0; });
    connect(xml_, &QRadioButton::clicked, this, [this] { format = 1; });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CExportFormatDlg::DoModal() {
    csv_->setChecked(format == 0);
    xml_->setChecked(format == 1);
    return RunModalDialog(*this);
}

void ExportTimetableCommand(QWidget* owner, int screen, const DisplayLayoutRec& layout, const PrintFormatRec& format,
                            int week, int entity) {
    CExportFormatDlg choice(owner);
    choice.format = 0;
    // A negative format leaves both buttons unchecked in DoModal and counts as no choice.
    if (choice.DoModal() != QDialog::Accepted || choice.format < 0) return;
    const bool xml = choice.format == 1;
    fs::path path;
    if (!ChooseExportFile(owner, xml, path)) return;
    const DisplayScreenInfo* info = FindDisplayScreen(screen);
    std::vector<int>* selection = nullptr;
    std::vector<int> kept;
    // Entity numbers start at 1, and 0 or less means no single entity. Screens that show all
    // entities, or that are not found, keep the selection as it is.
    if (entity > 0 && info && !info->allEntities) {
        // The one-entity view files the entity it shows.
        selection = &OneEntitySelection(info->kind);
        // The selection is a reference to a list kept elsewhere, so its contents are copied before
        // they are overwritten. With five entries and entity 3 it becomes 0, 0, 1, 0, 0.
        kept = *selection;
        for (std::size_t i = 0; i < selection->size(); ++i) (*selection)[i] = int(i) + 1 == entity ? 1 : 0;
    }
    static_cast<void>(ExportTimetableFile(layout, format, screen, week,
                                          xml ? TIMETABLE_EXPORT_XML : TIMETABLE_EXPORT_CSV, path,
                                          fs::path(QCoreApplication::applicationDirPath().toStdString())));
    // Put back whatever the export returned; otherwise the other entities would stay deselected
    // after the command.
    if (selection) *selection = kept;
}
