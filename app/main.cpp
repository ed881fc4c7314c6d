// The window program: kelmor [--no-splash] [--accept-startup-dialog] [FOLDER], or kelmor --help
// FOLDER is the installation folder holding klmdefs8.env and Kelmor.ini (the current directory
// when none is given); the program works in it. The exit status is 0 after a normal end (or a
// start the user cancelled), 1 when the program could not start (it said why in a box, or on
// standard error when no display is set or the one set cannot be reached), 2 for a wrong command
// line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageLogger>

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
    "DISPLAY, WAYLAND_DISPLAY or a display-less QT_QPA_PLATFORM such as offscreen is set, or the\n"
    "display set cannot be reached), 2 for a wrong command line.\n";

const char kNoDisplay[] = "kelmor: ウィンドウを表示するディスプレイがないため、起動できません。\n";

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

// A display named in DISPLAY or WAYLAND_DISPLAY that cannot be reached (a closed ssh forwarding, a
// stale DISPLAY) is found only when Qt tries it, which then ends the program with an abort and
// the advice to reinstall it. While the window system is reached, what Qt says is held back: when
// the start fails the program says instead that it has no display, naming the one it could not
// reach, and ends with the start's failure; when it succeeds, what was held back is said as Qt
// would have said it.
class WindowSystemStart {
public:
    WindowSystemStart() { previous_ = qInstallMessageHandler(&WindowSystemStart::Hold); }
    ~WindowSystemStart() {
        qInstallMessageHandler(previous_);
        for (const Held& said : held_) {
            QMessageLogger logger(nullptr, 0, nullptr, said.category.c_str());
            if (said.type == QtDebugMsg) logger.debug("%s", said.text.c_str());
            else if (said.type == QtInfoMsg) logger.info("%s", said.text.c_str());
            else if (said.type == QtWarningMsg) logger.warning("%s", said.text.c_str());
            else logger.critical("%s", said.text.c_str());
        }
        held_.clear();
    }
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

private:
    struct Held {
        QtMsgType type;
        std::string category;
        std::string text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const std::string text = message.toStdString();
        if (type != QtFatalMsg) {
            held_.push_back({type, context.category ? context.category : "default", text});
            return;
        }
        const std::string reason = Unreached(text);
        std::fprintf(stderr, "%s（%s）\n", kNoDisplay, reason.c_str());
        std::fflush(stderr);
        // Qt aborts after a fatal message; the start's failure is an ordinary end.
        std::_Exit(kStartFailed);
    }

    // The displays that could not be reached, as Qt names them where it does, else as the
    // environment names them; else Qt's own first line. Qt names no display when it tried X11
    // without DISPLAY (only WAYLAND_DISPLAY set, its compositor gone): the environment's is named.
    static std::string Unreached(const std::string& fatal) {
        std::vector<std::string> names;
        const std::string prefix = "could not connect to display";
        for (const Held& said : held_) {
            const std::size_t at = said.text.find(prefix);
            if (at == std::string::npos) continue;
            std::string name = said.text.substr(at + prefix.size());
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            if (!name.empty()) names.push_back("ディスプレイ「" + name + "」に接続できませんでした");
        }
        if (names.empty())
            for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
                if (const char* value = std::getenv(variable); value && *value)
                    names.push_back(std::string(variable) + " のディスプレイ「" + value + "」に接続できませんでした");
        if (names.empty()) return fatal.substr(0, fatal.find('\n'));
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : "、") + name;
        return joined;
    }

    static inline std::vector<Held> held_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    StartProgram();
    if (AsksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return kStartEnded;
    }
    // Before the window system is reached, which aborts without a display.
    if (const std::string reason = MissingDisplayReason(argc, argv); !reason.empty()) {
        std::fprintf(stderr, "%s（%s）\n", kNoDisplay, reason.c_str());
        return kStartFailed;
    }
    std::optional<QApplication> application;
    {
        WindowSystemStart reaching;
        application.emplace(argc, argv);
    }
    QApplication& qapp = *application;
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
