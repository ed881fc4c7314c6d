/*
 * Runs a save dialog and decides whether the name the user accepts may be written. The constructor
 * sets the options and the starting folder, Choose() runs the dialog, and accept() checks the name
 * while the dialog is still up, so a refused name returns early and leaves it open. The folder of
 * a chosen file is kept in g_lastOutputFolder, where the next dialog starts. A caller sets
 * alsoWritten and refusal before Choose(), since accept() reads them while the dialog runs.
 */
#include "platform/output_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/output_files.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;

namespace {
// The folder the last output went to in this run of the program.
QString g_lastOutputFolder;
[[maybe_unused]] StateResetter resetLastOutputFolder([] { g_lastOutputFolder.clear(); });

fs::path ToPath(const QString& text) { return fs::path(text.toStdString()); }
QString FromPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// A folder that is there and lies outside the data folder.
bool UsableStartFolder(const QString& folder, const fs::path& data) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // An empty data path rules nothing out: any existing folder will do.
    return data.empty() || !IsWithinFolder(WholePath(ToPath(folder)), data);
}
}  // namespace

std::string OutputRefusalNow(const fs::path& path) { return OutputFileRefusal(path, CurrentProgramFolders(ProgramFolder())); }

QString OutputStartFolder() {
    const fs::path data = WholeDataFolder(CurrentProgramFolders(ProgramFolder()));
    // The first usable folder wins. The remembered one is empty at first and may have been deleted
    // since; either way the search moves on to the next.
    for (const QString& folder : {g_lastOutputFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                  QDir::homePath()})
        if (UsableStartFolder(folder, data)) return QFileInfo(folder).absoluteFilePath();
    return QDir::rootPath();
}

void RememberOutputFolder(const fs::path& file) {
    g_lastOutputFolder = QFileInfo(FromPath(file)).absolutePath();
}

COutputFileDialog::COutputFileDialog(QWidget* owner, int dialogId, const QString& caption, const QStringList& filters,
                                     const QString& defaultSuffix)
    : QFileDialog(owner) {
    // RunModalDialog hands this id to an installed responder, so it must be set before the dialog
    // runs.
    SetDlgCtrlID(this, dialogId);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("名前を付けて保存") : caption);
    // Qt's own widget dialog calls the virtual accept() while it is still open, which is what lets
    // a name be refused there.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The question whether a file may be replaced is the program's own, after the check of the name.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(filters);
    setDefaultSuffix(defaultSuffix);
    setDirectory(OutputStartFolder());
}

void COutputFileDialog::accept() {
    const QStringList files = selectedFiles();
    // A folder typed or chosen is entered, as the dialog does.
    if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The default suffix is already on the name here: "plan" with the suffix "pdf" is checked as
    // "plan.pdf".
    const fs::path path = ToPath(files.first());
    // The named file goes first, so its refusal is told before that of a file written beside it.
    // alsoWritten runs ahead of the name check and may be given a name that is then refused.
    std::vector<fs::path> written = alsoWritten ? alsoWritten(path) : std::vector<fs::path>{};
    written.insert(written.begin(), path);
    const std::string caption = windowTitle().toStdString();
    // A control character in the name is refused as in a timetable's name.
    if (const FileNameProblem problem = CheckOutputFileName(path.filename().string()); problem != FILE_NAME_OK) {
        ShowMessage(FileNameProblemText(problem), caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    for (const fs::path& file : written) {
        const std::string refused = OutputRefusalNow(file);
        if (refused.empty()) continue;
        ShowMessage(refused, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    // Asked after the general checks, so the callback sees only a path that passed them.
    if (const std::string own = refusal ? refusal(path) : std::string(); !own.empty()) {
        ShowMessage(own, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    // Any answer but yes returns to the open dialog.
    if (FileExists(path) &&
        ShowMessage(path.filename().string() + " は既に存在します。\n上書きしてよろしいですか。", caption,
                    MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    QFileDialog::accept();
}

bool COutputFileDialog::Choose(fs::path& path) {
    // The process's current folder stays what it was.
    const QString current = QDir::currentPath();
    const int result = RunModalDialog(*this);
    QDir::setCurrent(current);
    // On a cancelled dialog the caller's path is left untouched.
    if (result != QDialog::Accepted || selectedFiles().isEmpty()) return false;
    path = ToPath(selectedFiles().first());
    RememberOutputFolder(path);
    return true;
}
