/*
 * Turns the arguments after "print" into a PDF by one of two paths: the events calendar, or a
 * timetable view that is prepared first and then printed. Both set a PDF printer provider for the
 * length of their scope and run the job with a host that tells it when to stop. Standard output
 * gets the file's path on success alone; messages go to standard error.
 */
#include "tools/cli/print_command.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

#include "tools/cli/cli_common.h"
#include "tools/cli/view_command.h"
#include "models/basic/event_calendar.h"
#include "models/basic/event_calendar_pages.h"
#include "models/print/report_writer.h"
#include "models/print/view_print.h"
#include "platform/qt_printer.h"

namespace {

// A signal handler may portably write only a few kinds of object, this type among them. Nothing
// resets it, so one Ctrl-C holds for the rest of the process.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl-C stops the job between pages as 中 止 does; KELMOR_CLI_STOP_AFTER_PAGES=n stops it
// after n pages (the test of a stopped job).
class CliPrintJobHost : public IPrintJobHost {
public:
    CliPrintJobHost() {
        // atoi gives 0 for text that is no number, which stops the job from the first Pump on.
        if (const char* n = std::getenv("KELMOR_CLI_STOP_AFTER_PAGES")) stopAfter_ = std::atoi(n);
    }
    void Pump() override { ++pumps_; }
    // A negative stopAfter_ means no limit. With 2, the first two calls of Pump leave this false
    // and the third makes it true.
    bool StopRequested() override { return g_interrupted != 0 || (stopAfter_ >= 0 && pumps_ > stopAfter_); }

private:
    int stopAfter_ = -1;
    int pumps_ = 0;
};

// The events screen's calendar (--screen 210 --calendar year|month) printed as 印刷 prints it: the
// formats of the folder, every grade and, in the monthly calendar, every month.
int PrintEventCalendar(const cli::ViewArguments& args) {
    if (!cli::LoadEventsScreen(args)) return cli::kExitFailed;
    const bool yearly = args.calendar == "year";
    const EventPrintFormats formats = LoadEventPrintFormats();
    QtPdfPrinterProvider pdf(QString::fromLocal8Bit(args.output.c_str()));
    // Declared after pdf, so it is destroyed first and the provider outlives its use.
    ScopedPrinterProvider use(pdf);
    CliPrintJobHost host;
    std::signal(SIGINT, OnInterrupt);
    const int result = RunListPrint(EventPrintJob(formats, yearly ? kEventPrintYearly : kEventPrintMonthly, 4), host);
    // From here Ctrl-C ends the process again instead of only setting the flag.
    std::signal(SIGINT, SIG_DFL);
    switch (result) {
    case 0: std::printf("%s\n", args.output.c_str()); return cli::kExitOk;
    case 3: std::fprintf(stderr, "kelmor-cli: the print was stopped; no file written\n"); break;
    default: std::fprintf(stderr, "kelmor-cli: the print failed (%d)\n", result); break;
    }
    return cli::kExitFailed;
}

}  // namespace

int RunPrintCommand(int argc, char** argv) {
    if (cli::AsksForHelp(argc, argv)) return cli::ViewCommandHelp("print");
    cli::ViewArguments args;
    if (!cli::ParseViewArguments(argc, argv, "print", "--pdf", false, args)) {
        std::fputs(kViewCommandsUsage, stderr);
        return cli::kExitUsage;
    }
    if (!cli::OutputOutsideDataFolder(args)) return cli::kExitFailed;
    // Qt picks its platform plugin when the application object is built, so this comes before it.
    // "offscreen" needs no display; a value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to these, so they are declared before it and outlive it. It
    // gets a list of its own, and the command's arguments never reach Qt's parser.
    int qtArgc = 1;
    char name[] = "kelmor-cli";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    if (cli::PrintsEventCalendar(args)) return PrintEventCalendar(args);
    if (!cli::LoadView(args)) return cli::kExitFailed;

    QtPdfPrinterProvider pdf(QString::fromLocal8Bit(args.output.c_str()));
    ScopedPrinterProvider use(pdf);
    ViewPrintOptions options;
    options.screen = args.screen;
    options.week = args.week;
    options.templateName = args.templateName;
    options.templateRequired = true;
    TimetablePrintRequest request;
    int pages = 0;
    int result = PrepareViewPrint(options, request, &pages);
    // Here PRINT_DONE means only that the request is ready. Any other result skips the printing
    // and goes straight to the switch below, which serves both steps: PRINT_NO_PAGES, for one,
    // ends in "nothing to print" and a failed exit status.
    if (result == PRINT_DONE) {
        std::fprintf(stderr, "kelmor-cli: %d page(s) of screen %d\n", pages, request.screen);
        CliPrintJobHost host;
        std::signal(SIGINT, OnInterrupt);
        result = PrintTimetablePages(request, host);
        std::signal(SIGINT, SIG_DFL);
    }
    switch (result) {
    case PRINT_DONE: std::printf("%s\n", args.output.c_str()); return cli::kExitOk;
    case PRINT_NOT_PRINTABLE: std::fprintf(stderr, "kelmor-cli: screen %d prints no timetable\n", args.screen); break;
    case PRINT_NO_PAGES: std::fprintf(stderr, "kelmor-cli: nothing to print\n"); break;
    case PRINT_NO_TEMPLATE:
        std::fprintf(stderr, "kelmor-cli: no template of screen %d is named %s\n", args.screen,
                     cli::ToTerminal(args.templateName).c_str());
        break;
    case PRINT_STOPPED: std::fprintf(stderr, "kelmor-cli: the print was stopped; no file written\n"); break;
    case PRINT_REFUSED: std::fprintf(stderr, "kelmor-cli: the layout was refused (above); no file written\n"); break;
    default: std::fprintf(stderr, "kelmor-cli: the print failed (%d)\n", result); break;
    }
    return cli::kExitFailed;
}
