// The window program: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER], or kelmor --help
// FOLDER is the installation folder holding klmdefs8.env and Kelmor.ini (the current directory
// when none is given); the program works in it. The exit status is 0 after a normal end (or a
// start the user cancelled), 1 when the program could not start (it said why in a box), 2 for a
// wrong command line.
#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>

#include "app/timetable_app.h"
#include "data/host/file_progress.h"
#include "data/host/message_service.h"
#include "platform/application_font.h"
#include "platform/qt_message_service.h"
#include "platform/qt_translations.h"
#include "platform/program_start.h"
#include "ui/progress_dialogs.h"

namespace {

const char kUsage[] =
    "usage: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER]\n"
    "\n"
    "Starts the timetable program in FOLDER, the installation folder holding klmdefs8.env and\n"
    "Kelmor.ini (the current directory when none is given); the program works in it.\n"
    "\n"
    "options:\n"
    "  --no-splash              no splash window at the start\n"
    "  --accept-startup-dialog  the data-setting dialog is answered with its 実行 on the folder\n"
    "                           of the settings, as if the user had pressed it\n"
    "  --help, -h               this usage\n"
    "\n"
    "Exit status: 0 after a normal end (or a start the user cancelled), 1 when the program could\n"
    "not start (it said why in a box), 2 for a wrong command line.\n";

// True when an argument asks for the usage. It is answered before the window system is reached,
// so that it works without a display.
bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    StartProgram();
    if (AsksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return kStartEnded;
    }
    QApplication qapp(argc, argv);
    StartupOptions options;
    std::string error;
    if (!ParseStartupOptions(qapp.arguments(), options, error)) {
        std::fprintf(stderr, "kelmor: %s\nusage: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER]\n",
                     error.c_str());
        return kStartUsage;
    }
    SetupApplicationFont(qapp);
    InstallQtTranslations(qapp);
    QtMessageService messages;
    SetMessageService(&messages);
    FileProgressWindowHost fileProgress;
    SetFileProgressHost(&fileProgress);
    int result = 0;
    {
        CTimetableApp app(options);
        if (app.InitInstance() != 0) {
            result = qapp.exec();
            // Saves that were waiting for the event loop run before the data go.
            QCoreApplication::sendPostedEvents();
        } else {
            result = app.ExitStatus();
        }
        app.ExitInstance();
    }
    SetFileProgressHost(nullptr);
    SetMessageService(nullptr);
    return result;
}
