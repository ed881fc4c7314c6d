// The window program: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER], or kelmor --help
// FOLDER is the installation folder holding klmdefs8.env and Kelmor.ini (the current directory
// when none is given); the program works in it. The exit status is 0 after a normal end (or a
// start the user cancelled), 1 when the program could not start (it said why in a box, or on
// standard error when no display is reachable), 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    "not start (it said why in a box, or on standard error where no display is reachable: none of\n"
    "DISPLAY, WAYLAND_DISPLAY or a display-less QT_QPA_PLATFORM such as offscreen), 2 for a wrong\n"
    "command line.\n";

// Why the window cannot be shown here, in the words of the start (empty when it can): on Linux the
// window system is named by QT_QPA_PLATFORM (a platform of its own, such as offscreen, minimal or
// vnc, needs no display), else reached through DISPLAY (X11) or WAYLAND_DISPLAY. Without any of
// them Qt would end the program with an abort; the start says instead that a display is needed.
// A platform given on the command line (-platform) is left to Qt.
std::string MissingDisplayReason(int argc, char** argv) {
#ifdef __linux__
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return std::string();
    const auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    if (set("QT_QPA_PLATFORM")) {
        // A list of platforms tried in turn ("wayland;xcb"), each with its options after ':'.
        const std::string platforms = std::getenv("QT_QPA_PLATFORM");
        std::size_t at = 0;
        while (at <= platforms.size()) {
            const std::size_t end = std::min(platforms.find(';', at), platforms.size());
            const std::string entry = platforms.substr(at, end - at);
            const std::string name = entry.substr(0, entry.find(':'));
            if (name == "xcb" ? set("DISPLAY") : name.rfind("wayland", 0) == 0 ? set("WAYLAND_DISPLAY") : !name.empty())
                return std::string();
            at = end + 1;
        }
        return "QT_QPA_PLATFORM=" + platforms + " ですが、その表示先（DISPLAY または WAYLAND_DISPLAY）が設定されていません";
    }
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return std::string();
    return "DISPLAY、WAYLAND_DISPLAY、QT_QPA_PLATFORM のどれも設定されていません";
#else
    static_cast<void>(argc);
    static_cast<void>(argv);
    return std::string();
#endif
}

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
    // Before the window system is reached, which aborts without a display.
    if (const std::string reason = MissingDisplayReason(argc, argv); !reason.empty()) {
        std::fprintf(stderr,
                     "kelmor: ウィンドウを表示するディスプレイがないため、起動できません。\n"
                     "（%s）\n",
                     reason.c_str());
        return kStartFailed;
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
