// The window program: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER]
// FOLDER is the installation folder holding klmdefs8.env and Kelmor.ini (the current directory
// when none is given); the program works in it.
#include <cstdio>
#include <string>

#include <QApplication>

#include "app/timetable_app.h"
#include "data/file_progress.h"
#include "data/message_service.h"
#include "platform/application_font.h"
#include "platform/qt_message_service.h"
#include "ui/progress_dialogs.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    StartupOptions options;
    std::string error;
    if (!ParseStartupOptions(qapp.arguments(), options, error)) {
        std::fprintf(stderr, "kelmor: %s\nusage: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER]\n",
                     error.c_str());
        return 2;
    }
    SetupApplicationFont(qapp);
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
        }
        app.ExitInstance();
    }
    SetFileProgressHost(nullptr);
    SetMessageService(nullptr);
    return result;
}
