/*
 * Runs the dialog that writes chosen categories of the basic data to a folder or reads them back
 * into the data folder. The folder and the check boxes are the only state; both directions read
 * them through Refused and Selection, then let the model functions check and do the file work.
 * Each stage can end the run with a message, so the order of the stages decides what the user is
 * told first. Export asks again only when files are already there, whereas import always asks
 * twice, the second time after the checks of the incoming data.
 */
#include "screens/periods/import_export_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/files/folder_lock.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/link_labels.h"

namespace {

constexpr char kCaption[] = "読込/書込";

// Only shows the error box; the caller still has to return by itself.
void Stop(const std::string& text) { ShowMessage(text, kCaption, MB_OK | MB_ICONERROR); }

// The initialiser runs at program start and stores the opener, so other code can open the dialog
// through the registered function without knowing this class. The constant itself exists only to
// make that happen.
const bool kInstalled = [] {
    RegisteredImportExportDialog() = [](QWidget* owner) {
        CImportExportDlg dialog(owner);
        static_cast<void>(dialog.DoModal());
    };
    return true;
}();

// One line for each ticked category, for use in the confirmation texts. An empty result means that
// nothing is ticked, and both OnExport and OnImport test for it that way.
std::string CategoryLines(const SharedSelection& selection) {
    std::string text;
    for (int c = 0; c < kSharedCategoryCount; ++c)
        if (selection[std::size_t(c)]) text += std::string(SharedCategoryText(c)) + "\r\n";
    return text;
}

}  // namespace

CImportExportDlg::CImportExportDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* folderRow = new QHBoxLayout;
    label_ = new CPathLabel(this);
    SetDlgCtrlID(label_, kFolderLabel);
    label_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 44);
    label_->setMinimumHeight(fontMetrics().height() + 6);
    folderRow->addWidget(label_, 1);
    auto* browse = new QPushButton(QStringLiteral("参照"), this);
    SetDlgCtrlID(browse, kBrowseId);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    auto* box = new QGroupBox(QStringLiteral("対象データ"), this);
    auto* grid = new QGridLayout(box);
    // The order is that of the category index: the same c picks the text, the control id and the
    // place in the selection, so a change of order must be made in all of them.
    static const char* const kTexts[kSharedCategoryCount] = {"科目名", "学校情報", "教科情報",
                                                             "会議情報", "学年情報、クラス情報", "教室情報"};
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        checks_[c] = new QCheckBox(QString::fromUtf8(kTexts[c]), box);
        SetDlgCtrlID(checks_[c], kCheckIds[c]);
        // Stays disabled until SetFolder has been given a folder.
        checks_[c]->setEnabled(false);
        // Two boxes to a row: index 3 goes to row 1, column 1.
        grid->addWidget(checks_[c], c / 2, c % 2);
    }
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* import = new QPushButton(QStringLiteral("読込"), this);
    SetDlgCtrlID(import, kImportId);
    auto* exportButton = new QPushButton(QStringLiteral("書出し"), this);
    SetDlgCtrlID(exportButton, kExportId);
    buttons->addWidget(import);
    buttons->addWidget(exportButton);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, &CImportExportDlg::OnBrowse);
    connect(import, &QPushButton::clicked, this, &CImportExportDlg::OnImport);
    connect(exportButton, &QPushButton::clicked, this, &CImportExportDlg::OnExport);
}

int CImportExportDlg::DoModal() { return RunModalDialog(*this); }

// Ticks made earlier stay when another folder is chosen, since only the enabled state is touched.
void CImportExportDlg::SetFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    label_->SetLabelPath(folder_);
    for (QCheckBox* check : checks_) check->setEnabled(true);
}

void CImportExportDlg::OnBrowse() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("データがあるフォルダを選択してください"),
        QString::fromStdString(g_settings.g_dataFolder.parent_path().string()), QFileDialog::ShowDirsOnly);
    // Cancelling returns an empty string, which leaves the former folder in place.
    if (!chosen.isEmpty()) SetFolder(std::filesystem::path(chosen.toStdString()));
}

SharedSelection CImportExportDlg::Selection() const {
    SharedSelection selection{};
    for (int c = 0; c < kSharedCategoryCount; ++c) selection[std::size_t(c)] = checks_[c]->isChecked();
    return selection;
}

// The checks common to both directions. It shows the message itself, so on true the caller just
// returns; the parameter carries the caller's own wording for a folder not yet chosen. With no
// shell the open-screen test is skipped.
bool CImportExportDlg::Refused(const char* emptyFolderText) {
    if (Shell() && Shell()->AnyScreenOpen()) {
        ShowMessage("「読込/書出」を利用するには全ての画面を閉じてください。", kCaption, MB_OK | MB_ICONWARNING);
        return true;
    }
    if (folder_.empty()) {
        Stop(emptyFolderText);
        return true;
    }
    // An empty string means no objection. The test above ensures that an empty path is not passed
    // on.
    const std::string refusal = SharedFolderRefusal(g_settings.g_dataFolder, folder_);
    if (!refusal.empty()) {
        Stop(refusal);
        return true;
    }
    return false;
}

void CImportExportDlg::OnExport() {
    if (Refused("「書出し」対象のディレクトリが指定されていません。")) return;
    const SharedSelection selection = Selection();
    const std::string categories = CategoryLines(selection);
    if (categories.empty()) {
        Stop("「書出し」対象のデータが指定されていません。");
        return;
    }
    if (ShowMessage("以下の対象データを書出します。よろしいですか？\r\n\r\n" + categories, kCaption,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A category without data would leave empty exchange files that an import then reads as data.
    if (const std::string empty = EmptyExportCategories(selection); !empty.empty()) {
        Stop("以下の情報にデータが存在しませんでした。\r\n\r\n" + empty);
        return;
    }
    // Taken once, so the search for existing files and the export itself work from the same shape.
    const SharedShape shape = CurrentSharedShape();
    // The last argument is true for every mode except the weekly one. The names that come back are
    // listed in a second question, and any answer but yes ends the export before it starts.
    const std::string existing = ExistingExportCategories(folder_, selection, shape.mode != TT_MODE_WEEKLY);
    if (!existing.empty() &&
        ShowMessage("指定したフォルダに既にファイルが存在します。\r\n「書出」を実行してもよろしいですか？\r\n\r\n" + existing,
                    kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!ExportSharedData(g_settings.g_dataFolder, folder_, selection, shape)) {
        Stop("「書出し」処理に失敗しました。");
        return;
    }
    ShowMessage("「書出し」が正常に完了しました。", kCaption, MB_OK | MB_ICONINFORMATION);
}

void CImportExportDlg::OnImport() {
    if (Refused("「読込」対象のディレクトリが指定されていません。")) return;
    const SharedSelection selection = Selection();
    const std::string missing = MissingImportFiles(folder_, selection);
    if (!missing.empty()) {
        Stop("以下の情報のデータが存在しませんでした。読込ファイルを確認ください。\r\n\r\n" + missing);
        return;
    }
    const std::string categories = CategoryLines(selection);
    if (categories.empty()) {
        Stop("「読込」対象のデータが指定されていません。");
        return;
    }
    if (ShowMessage("以下の対象データを読み込みます。よろしいですか？\r\n\r\n" + categories, kCaption,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A copy, so the checks, the import and the closing message all refer to one folder even if
    // the setting changes in between.
    const fs::path data = g_settings.g_dataFolder;
    const SharedShape shape = CurrentSharedShape();
    // Nothing changes before the user has seen the last warning and the parts fit.
    std::string refusal = ImportMismatch(data, folder_, selection, shape);
    // Asked only if the comparison before it found nothing, so the user sees one reason at a time.
    if (refusal.empty()) refusal = ImportPartsRefusal(data, folder_, selection, shape);
    if (!refusal.empty()) {
        Stop(refusal);
        return;
    }
    if (ShowMessage("「読込」を行うと、既存の基礎情報を上書きし、既存のコマ情報・時間割を削除します。\r\n"
                    "時間割データのバックアップを行った後、「読込」することをお勧めします。\r\n「読込」を開始しますか？",
                    kCaption, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const ImportOutcome outcome = RunSharedImport(data, folder_, selection, shape);
    std::string text;
    // Busy and done report for themselves and return. The other results only choose a text and go
    // on to the part below, which adds what became of the old data.
    switch (outcome.result) {
    case ImportResult::kBusy: TellFolderBusy(outcome.holder, kCaption); return;
    case ImportResult::kBackupFailed: text = "既存のデータのバックアップに失敗しました。"; break;
    case ImportResult::kUpdateFailed: text = "既存情報の削除・更新に失敗しました。"; break;
    case ImportResult::kExtractFailed: text = "読込ファイルの抽出に失敗しました。"; break;
    case ImportResult::kReloadFailed:
        // Both wordings end with the problems found; the one for data not put back is also
        // followed by the addition below.
        text = outcome.restored ? "読込後のデータが読み込めないため、読込前のデータに戻しました。\r\n\r\n" + outcome.problems
                                : "読込後のデータが読み込めませんでした。\r\n\r\n" + outcome.problems;
        break;
    case ImportResult::kDone: ShowMessage("読込が正常に完了しました。", kCaption, MB_OK | MB_ICONINFORMATION); return;
    }
    // A folder that could not be put back is left as it stands: the user is told where its data is.
    if (!outcome.restored)
        text += ImportCutShort(data) ? "\r\n\r\n読込前のデータに戻せませんでした。\r\n読込前のデータはフォルダ import_backup.new にあります。"
                                     : "\r\n\r\n読込前のデータのバックアップがないため、データフォルダーは今の状態のままです。";
    // A failed extraction with the old data restored shows just its one sentence. Without the
    // restore a second part follows, and ImportCutShort decides whether it names the backup folder
    // or says that there is no backup.
    Stop(text);
}
