/*
 * Reads names from a CSV file into the records of a list screen and writes a list's names out to
 * one. Both commands first test whether the screen may be edited now, then settle the file and the
 * data, and only then open a progress box around the work. Each refusal is told in a message and
 * ends the command before anything is imported or written. The model does the parsing, importing
 * and writing; the code here orders the steps and talks to the user.
 */
#include "screens/basic/name_file_commands.h"

#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QThread>

#include "data/files/file_util.h"
#include "data/host/message_service.h"
#include "models/basic/master_list.h"
#include "models/basic/name_file.h"
#include "platform/dialog_items.h"
#include "platform/message_pump.h"
#include "platform/modal_dialog.h"
#include "platform/output_file_dialog.h"
#include "ui/progress_dialogs.h"

namespace {
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
constexpr unsigned kStop = MB_OK | MB_ICONERROR | MB_TASKMODAL;
// The progress box stays this long after the last step, so that its end is seen.
constexpr int kProgressHoldMs = 500;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList NameFileFilters() { return {Q("CSVファイル(*.csv)"), Q("すべて(*.*)")}; }

// Waits without freezing the program: messages are pumped so that the box is still painted, and
// the sleep of 10 ms keeps the loop from using a whole processor. That makes at most about 50
// rounds in the 500 ms.
void HoldProgress() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kProgressHoldMs) {
        PumpMessages();
        QThread::msleep(10);
    }
}
}  // namespace

// Writes path only when a file was chosen, so a cancel leaves the caller's value as it was.
bool ChooseNameFileToRead(QWidget* owner, fs::path& path) {
    QFileDialog dialog(owner);
    SetDlgCtrlID(&dialog, kNameOpenDialogId);
    // Qt's own dialog is a widget that carries the id set above and runs through RunModalDialog;
    // the platform's native one would bypass both.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(NameFileFilters());
    dialog.setDefaultSuffix("csv");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModalDialog(dialog) != QDialog::Accepted) return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return false;
    path = fs::path(files.first().toStdString());
    return true;
}

bool ChooseNameFileToWrite(QWidget* owner, fs::path& path) {
    COutputFileDialog dialog(owner, kNameSaveDialogId, Q(kNameExportCaption), NameFileFilters(), QStringLiteral("csv"));
    return dialog.Choose(path);
}

// The tests run from cheapest to dearest, and each failure returns before ImportNames is called.
bool ImportNameFile(QWidget* owner, int screen) {
    if (!ScreenEditableNow(screen)) {
        ShowMessage(kPeriodNoAddText, kNameImportCaption, kInfo);
        return false;
    }
    fs::path path;
    if (!ChooseNameFileToRead(owner, path)) return false;
    std::vector<std::string> lines;
    NameFileFault fault;
    if (!ReadNameFileLines(path, lines, &fault)) {
        // The subject names show a read fault as information, the other lists as an error; the
        // text is the same for both.
        ShowMessage(NameFileFaultText(fault).c_str(), kNameImportCaption, screen == SCREEN_SUBJECT_NAMES ? kInfo : kStop);
        return false;
    }
    // A line without a name, or no name at all, is said before the progress box opens.
    if (!NameLinesImportable(lines)) return false;
    CProgressDlg progress;
    progress.Create(owner);
    // An upper end of at least 1 keeps the range from collapsing to 0 to 0.
    progress.SetRange(0, std::max(1, int(lines.size())));
    std::vector<ShortenedName> shortened;
    // The callback moves the bar with the count of names done, while the names that were cut are
    // collected to be told after the box has closed.
    const int imported = ImportNames(screen, lines, [&progress](int done) { progress.SetPos(done); }, &shortened);
    HoldProgress();
    progress.Close();
    // The rule keeps a record's length; a name it cut is said, so that no name is lost without a word.
    if (!shortened.empty()) ShowMessage(ShortenedNamesText(screen, shortened), kNameImportCaption, kInfo);
    // With no record added the result is false, and the caller has no reason to refill its list.
    return imported > 0;
}

void ExportNameFile(QWidget* owner, int screen) {
    if (!ScreenEditableNow(screen)) {
        // The subject names refuse it as an addition, the other lists as an output.
        ShowMessage(screen == SCREEN_SUBJECT_NAMES ? kPeriodNoAddText : "期間内では出力できません。通年で追加してください。",
                    kNameExportCaption, kInfo);
        return;
    }
    // The names are gathered before the file dialog, so an empty list is told without first asking
    // for a file. It also means the progress range below ends at 1 or more.
    const std::vector<std::string> names = ExportedNames(screen);
    if (names.empty()) {
        ShowMessage("データが登録されていません。", kNameExportCaption, kInfo);
        return;
    }
    fs::path path;
    if (!ChooseNameFileToWrite(owner, path)) return;
    CProgressDlg progress;
    progress.Create(owner);
    progress.SetRange(0, int(names.size()));
    // The write reports no steps, so the bar goes from start to end in one move, even on failure.
    // A result other than 0 is a failure, told once the box is closed.
    const int result = WriteNameFile(path, names);
    progress.SetPos(int(names.size()));
    HoldProgress();
    progress.Close();
    if (result != 0) ShowMessage("名称データの書出に失敗しました。", kNameExportCaption, kInfo);
}
