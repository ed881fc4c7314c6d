// kelmor-bench-start: one start of the window program, offscreen, as the user starts it: the
// data-setting dialog lists the data folder's saved timetables, the timetable named is picked in
// its list and 実行 pressed, the data folder and the timetable are loaded and the main window
// stands; then the program ends. scripts/bench-cli runs it under callgrind to count what a start
// costs in folders of few and of many saved timetables.
//
//   kelmor-bench-start FOLDER TIMETABLE
//   kelmor-bench-start FOLDER --no-timetable
//
// FOLDER is the installation folder (klmdefs8.env and Kelmor.ini), TIMETABLE the name of a saved
// timetable of its data folder without its extension. --no-timetable picks no row (as a press
// beside the rows does: the selection goes, also that of the timetable the period list names)
// and presses 実行, so that the start opens no timetable: what a start costs without the open.
// Exit status: 0 the timetable was listed, picked and opened (or none was picked and the start
// stood); 1 it was not listed or the start failed (said on standard error); 2 usage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>

#include "app/startup_dialog.h"
#include "app/timetable_app.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/program_start.h"

namespace {

// Picks the timetable in the data-setting dialog and presses 実行; any other dialog is closed as
// Escape closes it, and named on standard error.
class StartAnswers : public IDialogResponder {
public:
    // An empty row picks none.
    explicit StartAnswers(std::string row) : row_(std::move(row)) {}
    void Respond(int dialogId, QDialog& dialog) override {
        if (dialogId != CDataSettingDlg::kDialogId) {
            std::fprintf(stderr, "kelmor-bench-start: dialog %d closed\n", dialogId);
            return;
        }
        auto* list = qobject_cast<QTableWidget*>(GetDlgItem(&dialog, CDataSettingDlg::kTimetableList));
        if (row_.empty()) {
            listed = list ? list->rowCount() : 0;
            if (list) list->clearSelection();
            ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
            return;
        }
        for (int r = 0; list && r < list->rowCount(); ++r)
            if (list->item(r, 0) && list->item(r, 0)->text().toStdString() == row_) {
                listed = list->rowCount();
                list->selectRow(r);
                ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
                return;
            }
        std::fprintf(stderr, "kelmor-bench-start: %s is not in the list of the data-setting dialog\n", row_.c_str());
    }
    int listed = 0;

private:
    std::string row_;
};

}  // namespace

int main(int argc, char** argv) {
    StartProgram();
    if (argc != 3) {
        std::fputs("usage: kelmor-bench-start FOLDER TIMETABLE|--no-timetable\n", stderr);
        return 2;
    }
    const bool none = std::string(argv[2]) == "--no-timetable";
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = fs::absolute(argv[1]);
    QApplication qapp(argc, argv);
    StartAnswers answers(none ? std::string() : std::string(argv[2]) + ".KLM");
    SetDialogResponder(&answers);
    StartupOptions options;
    options.folder = folder;
    options.splash = false;
    // The single-instance lock outside the folder measured.
    options.lockFile = fs::temp_directory_path() / ("kelmor-bench-start-" + std::to_string(getpid()) + ".lock");
    int status = 1;
    {
        CTimetableApp app(options);
        if (app.InitInstance() != 0 && (answers.listed > 0 || none)) status = 0;
        app.ExitInstance();
    }
    SetDialogResponder(nullptr);
    if (status == 0) std::printf("%d timetables listed\n", answers.listed);
    return status;
}
