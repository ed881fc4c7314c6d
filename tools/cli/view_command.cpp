/*
 * Reads the command line of print and export into a ViewArguments, checks it, and brings the
 * shared store to the state the chosen view needs. Parsing comes first: it reads the options, then
 * finds the data folder, then checks the timetable names against that folder. The output check and
 * the loaders take the finished ViewArguments and change nothing in it. A timetable view goes
 * through LoadView, which begins with LoadEventsScreen; the calendars of the events screen need
 * LoadEventsScreen alone. Loaded data and selections live in globals, so a process holds one view
 * at a time.
 */
#include "tools/cli/view_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "tools/cli/cli_common.h"
#include "tools/cli/print_command.h"
#include "tools/cli/school_folder.h"
#include "data/files/file_util.h"
#include "data/files/installation_files.h"
#include "data/files/run_folder.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/tables.h"
#include "engine/creation_run.h"
#include "models/display/comparison.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/timetable_text.h"
#include "models/print/view_print.h"
#include "shell/screen_table.h"

namespace cli {

namespace {
// Takes one to four decimal digits and no sign or blank, so atoi cannot overflow and "-1" fails on
// its hyphen. Leading zeros pass: "0501" gives 501. The value is written before the range is
// tested, so it may hold an out-of-range number when the result is false.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

// Works in two stages: the loop reads each option with its value, and the checks below it judge
// the combination, so that options may come in any order. An option given twice keeps its last
// value. Fields already filled stay filled when the result is false.
bool ReadViewArguments(int argc, char** argv, const char* command, const char* outputOption, bool withFormat,
                       ViewArguments& args) {
    std::vector<std::string> operands;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only a leading double hyphen makes an option. Anything else, "-x" included, counts as an
        // operand and is judged by the one-folder check after the loop.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            operands.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelmor-cli: %s needs a value\n", arg.c_str());
            return false;
        }
        // The next argument is the value whatever it looks like: in "--template --week" the
        // template name is "--week".
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--edition") ok = ParseEdition(value, args.edition);
        else if (arg == "--screen") ok = ParseNumber(value, 100, 999, args.screen);
        // An empty name names no timetable: refused rather than taken as none.
        else if (arg == "--timetable" || arg == "--compare") {
            // Checked as the window's 時間割読込 checks a name once the folder is known.
            (arg == "--timetable" ? args.timetable : args.compare) = value;
            ok = !value.empty();
        }
        else if (arg == "--template") ok = FromTerminal(value, args.templateName);
        else if (arg == "--entity") ok = FromTerminal(value, args.entity);
        else if (arg == "--week") ok = ParseNumber(value, 0, 2, args.week);
        else if (arg == outputOption) args.output = value;
        else if (!withFormat && arg == "--calendar") {
            // Reached only without withFormat; with it, --calendar falls through to the
            // unknown-option message, as --format and --filing-kind do for the command that has no
            // formats.
            args.calendar = value;
            ok = value == "year" || value == "month";
        }
        else if (withFormat && arg == "--format") {
            args.format = value;
            ok = value == "text" || value == "csv" || value == "xml";
        } else if (withFormat && arg == "--filing-kind") {
            args.filingKind = value;
            ok = value == "comma" || value == "space";
        } else {
            std::fprintf(stderr, "kelmor-cli: unknown option %s\n", arg.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "kelmor-cli: %s %s is not a valid value\n", arg.c_str(), value.c_str());
            return false;
        }
    }
    if (operands.size() != 1) {
        std::fprintf(stderr, "kelmor-cli: %s needs one data folder\n", command);
        return false;
    }
    args.folder = operands[0];
    // Screen 0 can only mean that --screen was not given, because ParseNumber accepts nothing
    // below 100. An output name given as an empty argument counts as missing too.
    if (args.screen == 0 || args.output.empty() || (withFormat && args.format.empty())) {
        std::fprintf(stderr, "kelmor-cli: %s needs --screen, %s%s\n", command, outputOption,
                     withFormat ? " and --format" : "");
        return false;
    }
    if (!args.filingKind.empty() && args.format != "text") {
        std::fprintf(stderr, "kelmor-cli: --filing-kind goes with --format text\n");
        return false;
    }
    // Either sign of the events screen leads in here, and then both are required: screen 501 with
    // a calendar is refused, and so is the events screen without one. A command with withFormat
    // can never have a calendar, so the events screen is refused for it here.
    if (args.screen == SCREEN_EVENTS || !args.calendar.empty()) {
        if (args.screen != SCREEN_EVENTS || args.calendar.empty()) {
            std::fprintf(stderr, "kelmor-cli: --calendar year|month goes with --screen %d\n", SCREEN_EVENTS);
            return false;
        }
        // Week 0 is also the default, so an explicit --week 0 cannot be told from none and passes.
        if (!args.timetable.empty() || !args.compare.empty() || !args.templateName.empty() || !args.entity.empty() ||
            args.week != 0) {
            std::fprintf(stderr, "kelmor-cli: screen %d prints its calendar alone: no timetable, template, entity "
                                 "or week\n", SCREEN_EVENTS);
            return false;
        }
        return true;
    }
    if (!FindDisplayScreen(args.screen)) {
        std::fprintf(stderr, "kelmor-cli: %d is no timetable view\n", args.screen);
        return false;
    }
    return true;
}
}  // namespace

// The folder is settled before the timetable names, because GivenTimetableName checks a name
// against the data folder. Of the output path only the last component is checked here; where the
// file lies is the matter of OutputOutsideDataFolder.
bool ParseViewArguments(int argc, char** argv, const char* command, const char* outputOption, bool withFormat,
                        ViewArguments& args) {
    if (!ReadViewArguments(argc, argv, command, outputOption, withFormat, args)) return false;
    // The folder as the program reads it, once the arguments are read.
    args.given = args.folder;
    // The folder as typed has to be kept in args.given before this call, since args.folder stands
    // for the data folder afterwards. LoadEventsScreen needs both.
    args.iniFolder = TakeSchoolFolder(args.folder, args.edition);
    // The timetables named, each checked and tidied as the window takes a name.
    for (auto [option, name] : {std::pair{"--timetable", &args.timetable}, std::pair{"--compare", &args.compare}}) {
        // The typed text is copied because the same field receives the tidied name; the pairs hold
        // pointers, so the result lands in args. An option not given stays empty and is not
        // checked.
        const std::string given = *name;
        if (!given.empty() && !GivenTimetableName(option, given, args.folder, *name)) return false;
    }
    // The file written takes no control character in its name, as a timetable's name takes none.
    if (const FileNameProblem problem = CheckOutputFileName(fs::path(args.output).filename().string());
        problem != FILE_NAME_OK)
        return RefuseValue(outputOption, args.output, FileNameProblemText(problem));
    return true;
}

bool OutputOutsideDataFolder(const ViewArguments& args) {
    const fs::path folder = WholePath(args.folder), output = fs::path(args.output);
    std::error_code ec;
    // symlink_status looks at the link itself and does not follow it. A link may lie outside the
    // data folder and still point into it, so for a link the target is tested as well as the
    // folder that holds it. A file that does not exist yet is no link.
    const bool linked = fs::is_symlink(fs::symlink_status(output, ec));
    // A bare name such as "out.pdf" has an empty parent path, which stands for the current folder.
    if (IsWithinFolder(WholePath(output.parent_path().empty() ? fs::path(".") : output.parent_path()), folder) ||
        (linked && IsWithinFolder(WholePath(output), folder))) {
        std::fprintf(stderr, "kelmor-cli: %s lies in the data folder %s, into which print and export write nothing; "
                             "nothing written\n", args.output.c_str(), args.folder.string().c_str());
        return false;
    }
    // Nor on a file of the installation: its settings, wherever they lie, and the program's own files.
    const int kind = args.format == "xml" ? TIMETABLE_EXPORT_XML : TIMETABLE_EXPORT_CSV;
    // A print has no format and so asks with the CSV kind. Each path that the export would write
    // is tested, not only the one named, and the first one refused ends the check.
    for (const fs::path& written : ExportedFilesOf(output, kind))
        if (!OutputAllowed(written, args.folder)) return false;
    return true;
}

// The check for a cut-short period edit comes before anything is loaded. The callback only reports
// files that did not load; whether the folder counts as loaded is decided by the returned status
// alone.
bool LoadEventsScreen(const ViewArguments& args) {
    if (!RefuseCutShortPeriodEdit(args.given, args.folder)) return false;
    const int loaded = LoadCreationFolder(args.folder, args.edition, [](const DataFileReport& r) {
        std::fprintf(stderr, "kelmor-cli: %s did not load (%d)\n", r.fileName.c_str(), r.result);
    });
    if (loaded == CREATION_RUN_NO_FOLDER) {
        std::fprintf(stderr, "kelmor-cli: %s is no folder\n", args.folder.string().c_str());
        return false;
    }
    // This only adds a message: the status is not CREATION_RUN_DONE, so the next line still
    // returns false.
    if (loaded == CREATION_RUN_IMPORT_CUT_SHORT) ReportImportCutShort(args.folder.string());
    if (loaded != CREATION_RUN_DONE) return false;
    // The school's name of Kelmor.ini heads printed and filed pages, as in the program.
    ReadIniSettings(args.iniFolder.empty() ? IniFolderOfDataFolder(args.folder) : args.iniFolder);
    return true;
}

// The order matters: folder, store, timetable, comparison, selections, each step resting on what
// the earlier ones put in the globals. A false result can leave the store partly filled, so the
// caller must not print or export from it.
bool LoadView(const ViewArguments& args) {
    if (!LoadEventsScreen(args)) return false;
    PrepareCreationStore();
    // The program has the timetable that the period list names in hand from its start.
    std::string timetable = args.timetable;
    // The local name is the timetable in use, while args.timetable stays empty to show that the
    // user named none. If the period list names none either, the opening step is skipped and the
    // view shows an empty timetable.
    if (timetable.empty()) {
        timetable = PeriodListTimetable(args.folder);
        if (timetable.empty())
            std::fprintf(stderr, "kelmor-cli: the period list names no timetable: an empty timetable\n");
        else {
            std::fprintf(stderr, "kelmor-cli: the period list names the timetable %s\n", ToTerminal(timetable).c_str());
            ReportTimetableTwins("the period list's timetable " + ToTerminal(timetable), args.folder,
                                 TimetablePairName(timetable));
        }
    }
    if (!timetable.empty()) {
        const int opened = OpenStartTimetable(args.folder, timetable);
        NoteTimetableBackupsRead(TimetableFilesReadFromBackup(args.folder, TimetablePairName(timetable)));
        if (opened != CREATION_RUN_DONE) {
            // A timetable read only in part is not printed or exported as if whole.
            if (const std::string unread = UnreadTimetableText(); !unread.empty())
                std::fprintf(stderr, "kelmor-cli: the timetable %s was read only in part: %s\n",
                             ToTerminal(timetable).c_str(), unread.c_str());
            else
                std::fprintf(stderr, "kelmor-cli: the timetable %s could not be read\n", ToTerminal(timetable).c_str());
            return false;
        }
    }
    // Tests args.timetable and not the local name, so passed-over lines are told here only for a
    // timetable the user named. The two notes after it cover the period list's timetable as well.
    if (!args.timetable.empty() && g_timetableFiles.g_passedOverTimetableLines > 0)
        std::fprintf(stderr, "kelmor-cli: %d lines of the timetable %s name pieces or classes deleted since; passed over\n",
                     g_timetableFiles.g_passedOverTimetableLines, ToTerminal(args.timetable).c_str());
    if (!timetable.empty() && g_timetableFiles.g_outsideWeekTimetableLines > 0)
        std::fprintf(stderr,
                     "kelmor-cli: %d lines of the timetable %s name days or periods the week no longer has; passed over\n",
                     g_timetableFiles.g_outsideWeekTimetableLines, ToTerminal(timetable).c_str());
    if (!timetable.empty()) NoteTimetableLinesNotPlaced(timetable);
    // The pointer is used untested: ReadViewArguments has refused codes that this lookup does not
    // know. The events screen skips that test there, so it must go to LoadEventsScreen and not
    // come here.
    const DisplayScreenInfo* info = FindDisplayScreen(args.screen);
    if (info->comparison) {
        // The comparison name is required only now, once the screen is known to be a comparison
        // view; the parser accepts such a screen without it.
        if (args.compare.empty()) {
            std::fprintf(stderr, "kelmor-cli: screen %d needs --compare NAME\n", args.screen);
            return false;
        }
        // The current timetable is kept aside in a folder of this run outside the data folder, into
        // which nothing is written; the folder goes once the comparison is read.
        const RunFolder scratch(kComparisonFolderPrefix);
        if (scratch.path().empty()) {
            std::fprintf(stderr, "kelmor-cli: no temporary folder to keep the timetable aside while comparing\n");
            return false;
        }
        const int compared =
            LoadComparisonTimetable(args.folder, args.compare, nullptr, scratch.path() / kPeriodTimetableFileName);
        NoteTimetableBackupsRead(TimetableFilesReadFromBackup(args.folder, TimetablePairName(args.compare)));
        if (compared != COMPARE_LOADED) {
            std::fprintf(stderr, "kelmor-cli: the timetable %s to compare with could not be read\n",
                         ToTerminal(args.compare).c_str());
            return false;
        }
    }
    // The views start with every entity of their kind selected.
    InitSelectionArray(AllEntityWorkArea(info->kind), 0);
    InitSelectionArray(OneEntityWorkArea(info->kind), 0);
    // Narrows the selections that were just reset to everything. Done before the reset, the choice
    // of one entity would be lost again.
    if (!args.entity.empty() && !SelectOnlyEntity(info->kind, args.entity, info->allEntities)) {
        std::fprintf(stderr, "kelmor-cli: no entity %s for screen %d\n", ToTerminal(args.entity).c_str(), args.screen);
        return false;
    }
    return true;
}

// Tells the caller which loader to use. After a successful parse, true also means that
// args.calendar is set and the timetable options are empty.
bool PrintsEventCalendar(const ViewArguments& args) { return args.screen == SCREEN_EVENTS; }

// Only the first line is a format string and takes the command's name. The rest goes through
// fputs, so a percent sign added to the usage text would print as it stands.
int ViewCommandHelp(const char* command) {
    std::printf("usage: kelmor-cli %s DIR --screen CODE [options]\n", command);
    std::fputs(kViewCommandsUsage, stdout);
    return kExitOk;
}

}  // namespace cli

// ViewCommandHelp uses this array inside namespace cli, but it is defined outside it, so it must
// stay at global scope. The values listed for --week, --calendar, --format and --filing-kind
// repeat what ReadViewArguments accepts; change both together.
const char kViewCommandsUsage[] =
    "\n"
    "print and export:\n"
    "  kelmor-cli print DIR --screen CODE [--timetable NAME] [--compare NAME] [--template NAME]\n"
    "                   [--entity CODE] [--week 0|1|2] [--edition 2|3] --pdf FILE\n"
    "      prints the view CODE (501-506, 510-518, 551-557, 560) as its 印刷 does, through the\n"
    "      template of its kind whose file name contains NAME (default: the kind's -000), to\n"
    "      the PDF file FILE (nothing is written when the print fails or is stopped by Ctrl-C)\n"
    "  kelmor-cli print DIR --screen 210 --calendar year|month [--edition 2|3] --pdf FILE\n"
    "      prints the school's events as 年間行事印刷 (year) or 月別行事印刷 (month, every month)\n"
    "      of the events screen do, in the formats of DIR (KLMPRNEY.DAT, KLMPRNEM.DAT; the\n"
    "      defaults without them)\n"
    "  kelmor-cli export DIR --screen CODE [--timetable NAME] [--entity CODE] [--week 0|1|2]\n"
    "                    [--edition 2|3] --format text|csv|xml [--filing-kind comma|space] --out FILE\n"
    "      files the view's timetable as its ファイリング (text; --filing-kind as the filing-kind\n"
    "      choice: space-separated by default, or comma-separated) or its export (csv, xml)\n"
    "      does; an XML file gets its XSL style sheet (FILE with .xsl) and style.css beside it\n"
    "  --timetable NAME  the saved timetable NAME.klm of DIR (default: the timetable that the\n"
    "                    period list (klmkik00.dat) names for the whole year, which the program\n"
    "                    has in hand at its start and create starts from; an empty timetable,\n"
    "                    said on standard error, when the list names none)\n"
    "  --compare NAME    the comparison views (551-556): the timetable NAME.klm compared with\n"
    "                    the one printed, its differing cells under the current ones\n"    "                    (each NAME taken as 時間割読込 of the window takes a typed name: the blanks\n"
    "                    after it cut, .klm dropped; a name it refuses is refused, status 2)\n"
    "  --entity CODE     only the class, teacher, room or student CODE\n"
    "  --week 0|1|2      the week of a two-week timetable: 0 the first (the default), 1 the\n"
    "                    second, 2 both; a weekly timetable is printed whole whichever it is\n"
    "  DIR is the data folder or the program's folder (kelmor-cli --help); FILE is refused inside\n"
    "  the data folder and on a settings file of an installation (klmdefs8.env, Kelmor.ini)\n";
