// kelmor-cli free-teachers DIR --date MMDD --period N [--sort teacher|area|class|count]
#include "tools/cli/free_teachers_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/master/code_dict.h"
#include "data/files/data_file.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/import_backup.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "engine/creation_run.h"
#include "models/exam/free_teachers.h"
#include "platform/sjis_codec.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/school_folder.h"

// Lists the teachers who are free in one period of one date. The arguments go into a
// FreeArguments, the year's folder is loaded, and the date becomes a day number and then a
// position in the period list. For a position above 0 that period's own data is loaded over the
// year's; then the timetable is opened and the list is built and printed. The steps hand their
// results on through g_settings, g_periods and g_store, so their order matters. Rows go to
// standard output and messages to standard error, so the list can be piped.
const char kFreeTeachersUsage[] =
    "\n"
    "free-teachers:\n"
    "  kelmor-cli free-teachers DIR --date MMDD --period N [--sort teacher|area|class|count]\n"
    "                           [--edition 2|3]\n"
    "      lists the teachers free to supervise a self-study period (自習監督検索): those without\n"
    "      a piece or a meeting in period N of the day of MMDD, in the timetable of the period\n"
    "      that gives the date in the hour counts (the data and timetable of the period's own\n"
    "      folder; week A or B as the hour counts place it), sorted as the sort dialog sorts (先生名 teacher code, 教科名 subject-area code,\n"
    "      クラス名 homeroom class code, 実績 self-study count; ties keep table order). One\n"
    "      tab-separated line per teacher: teacher code, name, subject-area code, homeroom class\n"
    "      code, self-study count. A folder that an import cut short left (import_backup.new), a\n"
    "      date outside the school's days, a period list that cannot be read whole or names no\n"
    "      timetable, or a period without its folder, is an error (1).\n";

namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

// An edition of 0 means that --edition was not given, and it is handed on as 0. A period of 0 is
// also what "--period 0" gives; the range check after the load refuses it.
struct FreeArguments {
    fs::path folder;
    int edition = 0;
    std::string date;
    int period = 0;
    int key = FREE_SORT_TEACHER;
};

// The position of the word in kKeys becomes the sort key, so "class" gives 2. The order of the
// words must therefore agree with the FREE_SORT_ constants that BuildFreeTeacherList takes. An
// unknown word leaves key as it was.
bool ParseKey(const std::string& text, int& key) {
    static const char* const kKeys[] = {"teacher", "area", "class", "count"};
    for (int k = 0; k < 4; ++k)
        if (text == kKeys[k]) {
            key = k;
            return true;
        }
    return false;
}

// Options and folder may come in either order, and a repeated option overrides its earlier value.
// An option that stands last without its value matches no branch and is refused as unexpected.
// Only the form of the values is checked here; what depends on the school waits until its folder
// is loaded.
bool ParseFreeArguments(int argc, char** argv, FreeArguments& args) {
    bool dateGiven = false, periodGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--date" && hasValue) {
            args.date = argv[++i];
            dateGiven = true;
        } else if (arg == "--period" && hasValue) {
            const std::string value = argv[++i];
            // At most two characters, all digits, so std::stoi below can neither throw nor
            // overflow: "07" gives 7, "123" is refused.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 2) {
                std::fprintf(stderr, "kelmor-cli: --period takes a period number\n");
                return false;
            }
            args.period = std::stoi(value);
            periodGiven = true;
        } else if (arg == "--sort" && hasValue) {
            if (!ParseKey(argv[++i], args.key)) {
                std::fprintf(stderr, "kelmor-cli: --sort takes teacher, area, class or count\n");
                return false;
            }
        } else if (arg == "--edition" && hasValue) {
            if (!cli::ParseEdition(argv[++i], args.edition)) {
                std::fprintf(stderr, "kelmor-cli: --edition takes 2 or 3\n");
                return false;
            }
        } else if (!arg.empty() && arg[0] != '-' && args.folder.empty()) {
            // Only the first bare word becomes the folder; a second one falls to the branch below.
            args.folder = arg;
        } else {
            std::fprintf(stderr, "kelmor-cli: free-teachers: unexpected %s\n", arg.c_str());
            return false;
        }
    }
    int month = 0, day = 0;
    if (args.folder.empty() || !dateGiven || !periodGiven) {
        std::fprintf(stderr, "kelmor-cli: free-teachers needs DIR, --date and --period\n");
        return false;
    }
    // The length is tested as well because the date is later cut by position into two characters
    // of month and the rest as day. The month and day read here are not kept.
    if (args.date.size() != 4 || !ParseMmdd(args.date.c_str(), month, day)) {
        std::fprintf(stderr, "kelmor-cli: --date takes a date as MMDD\n");
        return false;
    }
    return true;
}

// Only trailing blanks go; a field of nothing but blanks gives an empty string.
std::string Trimmed(const char* field, int n) {
    std::string text = FieldText(field, n);
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The name is cut to 10 bytes while it is still Shift-JIS, since UTF-8 takes a different number of
// bytes per character. A code without a name gives an empty string, which still leaves its column
// in the output.
std::string NameOf(const char* code) {
    std::array<char, 24> name{};
    return LookupCodeName(code, name) < 0 ? std::string() : SjisToUtf8(Trimmed(name.data(), 10));
}

}  // namespace

int RunFreeTeachersCommand(int argc, char** argv) {
    if (cli::AsksForHelp(argc, argv)) {
        std::fputs("usage: kelmor-cli free-teachers DIR --date MMDD --period N [options]\n", stdout);
        std::fputs(kFreeTeachersUsage, stdout);
        return kExitOk;
    }
    FreeArguments args;
    if (!ParseFreeArguments(argc, argv, args)) {
        std::fputs(kFreeTeachersUsage, stderr);
        return kExitUsage;
    }
    // The folder as typed is kept because TakeSchoolFolder is handed args.folder and args.edition
    // to settle, and RefuseCutShortPeriodEdit needs both forms.
    const fs::path given = args.folder;
    static_cast<void>(cli::TakeSchoolFolder(args.folder, args.edition));
    // A folder that an import cut short left is no school yet: that comes before its period list.
    if (ImportCutShort(args.folder)) {
        cli::ReportImportCutShort(args.folder.string());
        return kExitFailed;
    }
    if (!cli::RefuseCutShortPeriodEdit(given, args.folder)) return kExitFailed;
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    cli::NotePeriodListBackup(args.folder);
    const int read = ReadPeriodListFile(PeriodListFileToRead(args.folder), list, problems);
    // An empty list is refused like a failed read, since no period could be found in it for the
    // date.
    if (read != 0 || list.empty()) {
        std::fprintf(stderr, "kelmor-cli: %s has no period list (%s) that can be read\n", args.folder.string().c_str(),
                     kPeriodListFileName);
        return kExitFailed;
    }
    // A period list read in part could give the date to the wrong period.
    if (!problems.empty()) {
        std::fprintf(stderr, "kelmor-cli: %s\n", PeriodListProblemText(problems).c_str());
        return kExitFailed;
    }
    // True only for CREATION_RUN_DONE. A cut-short import has its own report, so the general
    // message is left out for it.
    const auto load = [&](const fs::path& folder) {
        const int loaded = LoadCreationFolder(folder, args.edition, [](const DataFileReport& r) {
            std::fprintf(stderr, "kelmor-cli: %s did not load (%d)\n", r.fileName.c_str(), r.result);
        });
        if (loaded == CREATION_RUN_IMPORT_CUT_SHORT) cli::ReportImportCutShort(folder.string());
        else if (loaded != CREATION_RUN_DONE)
            std::fprintf(stderr, "kelmor-cli: the data folder %s did not load\n", folder.string().c_str());
        return loaded == CREATION_RUN_DONE;
    };
    // The school year (and so the day numbers) is the data folder's.
    if (!load(args.folder)) return kExitFailed;
    const int month = std::stoi(args.date.substr(0, 2)), dayOfMonth = std::stoi(args.date.substr(2));
    // This waits for the load because the answer depends on g_schoolYear: whether 0229 exists
    // changes with the year.
    if (!IsValidSchoolYearDate(month, dayOfMonth, g_settings.g_schoolYear)) {
        std::fprintf(stderr, "kelmor-cli: %s is not a date of the school year %d\n", args.date.c_str(),
                     g_settings.g_schoolYear);
        return kExitUsage;
    }
    const int dayNumber = SchoolYearDayOfDate(month, dayOfMonth);
    // The period whose timetable gives the date, as the hour counts take it.
    const int node = PeriodOfSchoolDay(list, dayNumber);
    const std::string timetable = node >= 0 ? PeriodTimetableFileName(list[std::size_t(node)]) : std::string();
    if (timetable.empty()) {
        std::fprintf(stderr, "kelmor-cli: the period list of %s names no timetable for %s\n",
                     args.folder.string().c_str(), args.date.c_str());
        return kExitFailed;
    }
    // The date's period is switched to as the program switches to it: its week shape, and the data
    // files of its own folder over those of the year. Its timetable lies in that folder too.
    fs::path dataFolder = args.folder;
    // Position 0 needs no switch: its data is the folder that was just loaded.
    if (node > 0) {
        // GetPeriodFolder and SwitchPeriod are given only a position, so the folder and the list
        // must stand in the shared state before they are called.
        g_settings.g_dataFolder = g_settings.g_fileFolder = args.folder;
        g_periods.g_periodList = list;
        // The week shapes are filled in before the switch. A failure here is passed over, because
        // only the period of the date has to have its folder, and that is tested below.
        for (int n = 1; n < int(list.size()); ++n)
            static_cast<void>(ReadPeriodWeekShape(GetPeriodFolder(n), g_periods.g_periodList[std::size_t(n)]));
        dataFolder = GetPeriodFolder(node);
        std::error_code ec;
        // The tests run left to right, so SwitchPeriod is not called for a folder that does not
        // exist.
        if (dataFolder.empty() || !fs::is_directory(dataFolder, ec) || SwitchPeriod(node, 0) != 1) {
            std::fprintf(stderr, "kelmor-cli: the period of %s has no folder %s\n", args.date.c_str(),
                         dataFolder.string().c_str());
            return kExitFailed;
        }
        bool whole = true;
        // A switch can succeed although a file was read only in part, so the load reports are gone
        // through as well. The loop does not stop at the first such file, so that each one is
        // named.
        for (int number = 2; number <= 20; ++number) {
            const DataFileReport report = LastLoadReport(number);
            if (!IsPartialLoadResult(report.result)) continue;
            std::fprintf(stderr, "kelmor-cli: %s of the period did not load (%d)\n", report.fileName.c_str(),
                         report.result);
            whole = false;
        }
        if (!whole) return kExitFailed;
    }
    // This stands after the switch, when the period's data is in place, and before the timetable
    // is opened. The hours command also prepares the store before opening.
    PrepareCreationStore();
    const int opened = OpenStartTimetable(dataFolder, timetable);
    cli::NoteTimetableBackupsRead(TimetableFilesReadFromBackup(dataFolder, TimetablePairName(timetable)));
    if (opened != CREATION_RUN_DONE) {
        // When the reader can tell which part was not read, the message goes on as "could not be
        // read whole: " with that text; otherwise it ends at "read".
        const std::string unread = cli::UnreadTimetableText();
        std::fprintf(stderr, "kelmor-cli: the timetable %s of %s could not be read%s\n", timetable.c_str(),
                     dataFolder.string().c_str(), unread.empty() ? "" : (" whole: " + unread).c_str());
        return kExitFailed;
    }
    const auto& s = g_settings;
    // The settings are read here, after the switch, so they are those of the date's period. A
    // result of 0 marks a date without a timetable day.
    const int day = SchoolYearCalendar().TimetableDay(dayNumber, s.g_timetableMode, s.g_alternateSaturday, s.g_cycleDays);
    if (day == 0) {
        std::fprintf(stderr, "kelmor-cli: %s is not a day of the school's timetable\n", args.date.c_str());
        return kExitFailed;
    }
    // The upper bound is known only now. The lower bound catches 0, which the parser lets through.
    if (args.period < 1 || args.period > g_settings.g_periodsPerDay) {
        std::fprintf(stderr, "kelmor-cli: the school has periods 1 to %d\n", g_settings.g_periodsPerDay);
        return kExitFailed;
    }
    // The list holds positions in g_store.g_teachers, already in the order of args.key, so it is
    // printed as it comes. When nobody is free nothing is printed and the status is still success.
    for (int t : BuildFreeTeacherList(day, args.period, args.key)) {
        const TeacherRec& rec = g_store.g_teachers[std::size_t(t)];
        std::printf("%s\t%s\t%s\t%s\t%d\n", Trimmed(rec.code, CODE_LEN).c_str(), NameOf(rec.code).c_str(),
                    Trimmed(rec.subjectArea, CODE_LEN).c_str(), Trimmed(rec.homeroomClass, CODE_LEN).c_str(),
                    rec.selfStudyCount);
    }
    return kExitOk;
}
