// The window program: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER]
// FOLDER is the installation folder holding klmdefs8.env and Kelmor.ini (the current directory
// when none is given); the program works in it. The exit status is 0 after a normal end (or a
// start the user cancelled), 1 when the program could not start (it said why in a box), 2 for a
// wrong command line.
#include <cstdio>
#include <string>

#include <QApplication>

#include "app/timetable_app.h"
#include "data/host/file_progress.h"
#include "data/host/message_service.h"
#include "platform/application_font.h"
#include "platform/qt_message_service.h"
#include "platform/qt_translations.h"
#include "platform/sjis_codec.h"
#include "ui/progress_dialogs.h"

int main(int argc, char** argv) {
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
    InstallFileNameCodec();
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
