// kelmor-cli create: loads a data folder as the program's start-up does, opens the creation screen's
// store as the screen does, runs automatic creation as the run dialog starts it (placement of every
// piece, then the chosen optimisation), rebuilds the grids as the screen does after a run, prints
// the counters of the screen and the condition counts, checks the store and writes the timetable.
#include "tools/cli/create_command.h"

#include "tools/cli/cli_common.h"
#include "tools/cli/school_folder.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/week_shape.h"
#include "engine/conditions.h"
#include "engine/creation_host.h"
#include "engine/creation_run.h"
#include "engine/store_verifier.h"

namespace fs = std::filesystem;

namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

const char kUsage[] =
    "usage: kelmor-cli create DIR [--edition 2|3] [--timetable NAME | --empty] [--seed N]\n"
    "                             [--optimise none|once|repeat] [--save NAME]\n"
    "\n"
    "Runs automatic creation on the data folder DIR as the creation screen does. The folder is\n"
    "loaded as check loads it and prepared as at start-up; then, as the program opens the\n"
    "timetable chosen at its start before the creation screen works on it, the timetable that\n"
    "the period list (klmkik00.dat) names for the whole year is opened, so that its fixed cells\n"
    "(確定) stay where they are and its other pieces are placed again around them. Without a\n"
    "period list, or when it names no timetable, the run starts from an empty timetable.\n"
    "Every piece is placed (作成 YES) and the timetable optimised (差替: none, once - the\n"
    "default - or repeat; repeated rounds end when a round improves nothing, no absolute\n"
    "violation is left, after 100 rounds, or on Ctrl-C), then the grids are rebuilt. Prints the\n"
    "twelve counters of the creation screen and, per condition, the class cells of the week\n"
    "whose placement breaks it; checks the store and writes the timetable into DIR as\n"
    "TEMP9999.KLM (with .KL2 in the two-week modes), or as NAME.KLM with --save. No data file\n"
    "of DIR is written.\n"
    "\n"
    "options:\n"
    "  --edition 2|3    school level (default: the Kelmor.ini the program reads for DIR, else 2)\n"
    "  --timetable NAME starts from the saved timetable NAME(.KLM) of DIR instead of the one the\n"
    "                   period list names; the name is taken as 時間割読込 of the window takes it\n"
    "                   (blanks after it cut, refused as --save refuses a name: status 2)\n"
    "  --empty          starts from an empty timetable, whatever the period list names\n"
    "  --seed N         starts the generator of the start slots at N (default 1, as every start\n"
    "                   of the program does); the same seed gives the same timetable\n"
    "  --optimise M     none, once or repeat\n"
    "  --save NAME      the timetable's name instead of TEMP9999, taken as 時間割保存 of the window\n"
    "                   takes it: blanks after it are cut and .klm dropped; a name that starts\n"
    "                   with a blank or holds one, has another extension, leaves DIR, is too long,\n"
    "                   holds a character Shift-JIS cannot hold, still ends in .klm (x.klm.klm) or\n"
    "                   is that of files of the program's own (KLMCODB0, klmkik00, Kelmor ...) is\n"
    "                   refused, with the reason (status 2). Refused too when DIR holds a data or\n"
    "                   settings file NAME.DAT, NAME.ENV or NAME.INI, whose backup NAME.BAK the\n"
    "                   timetable's save would replace (status 1)\n"
    "\n"
    "Progress goes to standard error. Exit status: 0 success; 1 the folder did not load, the\n"
    "timetable to start from could not be read, the store failed its check (nothing written) or\n"
    "the timetable could not be written, --save was refused, or the settings (klmdefs8.env)\n"
    "that read DIR switch writing off ([UPDATE]=-99: nothing is written); 2 usage.\n";

int Usage(std::FILE* out, int status) {
    std::fputs(kUsage, out);
    return status;
}

struct CreateArguments {
    fs::path folder;
    int edition = 0;  // 0: from Kelmor.ini
    bool seeded = false;
    unsigned seed = 1;
    int optimise = OPTIMISE_ONCE;
    std::string name = kWorkTimetableName;
    // The name given by --save (UTF-8), checked once the folder is known.
    bool saveGiven = false;
    std::string saveName;
    // The timetable to start from: given by --timetable (UTF-8 until checked, then its name), none
    // with --empty, else the period list's.
    bool timetableGiven = false;
    bool empty = false;
    std::string timetable;
};

bool ParseUnsigned(const std::string& text, unsigned& value) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
    if (n > 0xFFFFFFFFull) return false;
    value = unsigned(n);
    return true;
}

bool ParseOptimise(const std::string& text, int& method) {
    if (text == "none") method = OPTIMISE_NONE;
    else if (text == "once") method = OPTIMISE_ONCE;
    else if (text == "repeat") method = OPTIMISE_REPEAT;
    else return false;
    return true;
}

// False (after a message) when the arguments do not make a command.
bool ParseCreateArguments(int argc, char** argv, CreateArguments& args) {
    std::vector<std::string> operands;
    const auto isFlag = [&](const std::string& arg) {
        if (arg != "--empty") return false;
        args.empty = true;
        return true;
    };
    const auto take = [&](const std::string& option, const std::string& value) {
        bool good = true;
        if (option == "--edition") {
            good = cli::ParseEdition(value, args.edition);
        } else if (option == "--seed") {
            good = ParseUnsigned(value, args.seed);
            args.seeded = true;
        } else if (option == "--optimise") {
            good = ParseOptimise(value, args.optimise);
        } else if (option == "--save") {
            args.saveGiven = true;
            args.saveName = value;
        } else if (option == "--timetable") {
            // Checked as the window's 時間割読込 checks it once the folder is known.
            args.timetable = value;
            args.timetableGiven = true;
        } else {
            return cli::OptionTaken::Unknown;
        }
        return good ? cli::OptionTaken::Taken : cli::OptionTaken::BadValue;
    };
    if (!cli::ReadOptions(argc, argv, isFlag, take, operands)) return false;
    if (operands.size() != 1) {
        std::fprintf(stderr, "kelmor-cli: create needs one data folder\n");
        return false;
    }
    if (args.empty && args.timetableGiven) {
        std::fprintf(stderr, "kelmor-cli: --empty and --timetable exclude each other\n");
        return false;
    }
    args.folder = operands[0];
    return true;
}

// Ctrl-C asks the run to stop, as the 中止 button of the run dialog does; a second one ends the
// program.
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

// The host of a run on the command line: progress on standard error (one line per pass when
// standard error is not a terminal), Ctrl-C as the stop request, every stop question answered Yes.
class CliCreationHost : public HeadlessCreationHost {
public:
    CliCreationHost() : HeadlessCreationHost(StopPolicy::AlwaysYes), m_terminal(isatty(STDERR_FILENO) == 1) {}

    void ShowProgress(int position, int count) override {
        HeadlessCreationHost::ShowProgress(position, count);
        if (m_terminal) {
            std::fprintf(stderr, "\rplacing %s", ProgressText().c_str());
            m_lineOpen = true;
        } else if (position == count) {
            std::fprintf(stderr, "placing %s\n", ProgressText().c_str());
        }
    }
    void PumpMessages() override {
        HeadlessCreationHost::PumpMessages();
        if (g_interrupted) {
            g_interrupted = 0;
            RequestStop();
        }
    }
    bool ConfirmStop(const std::string& text, const std::string& caption) override {
        EndLine();
        const bool yes = HeadlessCreationHost::ConfirmStop(text, caption);
        std::fprintf(stderr, "%s: %s %s\n", caption.c_str(), text.c_str(), yes ? "はい" : "いいえ");
        return yes;
    }
    // Ends a progress line that the terminal shows, before another message.
    void EndLine() {
        if (!m_lineOpen) return;
        std::fputc('\n', stderr);
        m_lineOpen = false;
    }

private:
    bool m_terminal;
    bool m_lineOpen = false;
};

void Stage(CliCreationHost& host, const char* text) {
    host.EndLine();
    std::fprintf(stderr, "kelmor-cli: %s\n", text);
}

const char* StageText(CreationStage stage) {
    switch (stage) {
    case CreationStage::Loading: return "loading the data folder";
    case CreationStage::Linking: return "linking the tables and rebuilding the timetable";
    case CreationStage::Opening: return "opening the timetable to start from";
    case CreationStage::Creating: return "automatic creation";
    case CreationStage::Rebuilding: return "rebuilding the timetable";
    }
    return "";
}

void PrintCounters(int givenUp) {
    const int w = CounterWeekShown();
    const auto& counters = g_pieceState.g_creationCounters;
    // The screen's columns: 未定, 確定, ○, △, ×, 不可.
    static const int kColumns[] = {0, 4, 1, 2, 3, 5};
    std::printf("counters\tweek %d\n", w + 1);
    std::printf("\t未定\t確定\t○\t△\t×\t不可\n");
    static const char* const kRows[] = {"普通", "特別"};
    for (std::size_t group = 0; group < 2; ++group) {
        std::printf("%s", kRows[group]);
        for (int column : kColumns) std::printf("\t%d", counters[group][std::size_t(column)][std::size_t(w)]);
        std::printf("\n");
    }
    std::printf("given up during the run\t%d\n", givenUp);
}

struct ConditionLabel {
    int bit;
    const char* name;
};
const ConditionLabel kConditionLabels[] = {
    {COND_TEACHER_DOUBLE, "teacher-double"},
    {COND_TEACHER_FORBIDDEN, "teacher-forbidden"},
    {COND_TEACHER_UNDESIRABLE, "teacher-undesirable"},
    {COND_TEACHER_CONSECUTIVE, "teacher-consecutive"},
    {COND_TEACHER_DAILY, "teacher-daily"},
    {COND_ROOM_CAPACITY, "room-capacity"},
    {COND_ROOM_FORBIDDEN, "room-forbidden"},
    {COND_SAME_PIECE_DAY, "same-piece-day"},
    {COND_SAME_SUBJECT_DAY, "same-subject-day"},
    {COND_SAME_AREA_DAY, "same-area-day"},
    {COND_DOUBLE_ACROSS_BREAK, "double-across-break"},
    {COND_CLASS_BALANCE, "class-balance"},
    {COND_PARTTIME_GAP, "parttime-gap"},
    {COND_SUBJECT_ATTRIBUTE, "subject-attribute"},
    {COND_INTER_SUBJECT, "inter-subject"},
    {COND_SAME_TEACHER_CLASS_DAY, "same-teacher-class-day"},
};

// Per condition, the class cells of the target week that hold a piece and carry its bit.
void PrintConditionCounts() {
    int days = 0, offset = 0;
    GetTargetWeek(g_engine.g_targetWeek, days, offset);
    std::printf("condition\tcells\n");
    for (const ConditionLabel& label : kConditionLabels) {
        int cells = 0;
        for (int c = 1; c <= g_store.g_classCount; ++c)
            for (int day = offset + 1; day <= offset + days; ++day)
                for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                    if (GetClassCellPiece(c, day, p) > 0 && (GetClassCellFlags(c, day, p) & label.bit)) ++cells;
        std::printf("0x%04X\t%s\t%d\n", unsigned(label.bit), label.name, cells);
    }
}

// The name of --save as the window's 時間割保存 takes it (tidied as it tidies it) into name, the
// timetable saved into folder; false after the message that says why it is refused.
bool TakeSaveName(const std::string& given, const fs::path& folder, std::string& name) {
    std::string typed;
    if (!cli::NameFromTerminal("--save", given, typed)) return false;
    // The room a name leaves is that of the whole path, as the window's folder is.
    std::error_code error;
    const fs::path whole = fs::absolute(folder, error);
    std::string base;
    const TimetableNameFault fault = CheckTimetableName(typed, error ? folder : whole, base);
    if (fault != TimetableNameFault::kNone) return cli::RefuseValue("--save", given, TimetableNameFaultText(fault, base));
    name = base;
    return true;
}

// The name of --timetable (UTF-8) as the window's 時間割読込 takes it, into the name of the timetable
// of folder to start from; false after the message that says why it is refused.
bool TakeTimetableName(std::string& name, const fs::path& folder) {
    std::string base;
    if (!cli::GivenTimetableName("--timetable", name, folder, base)) return false;
    name = base;
    return true;
}

// True when the timetable files of name (NAME.KLM and its .BAK, NAME.KL2 and its .BK2) name no
// other file of the folder: a data or settings file of the same stem keeps its own backup as
// NAME.BAK, which a save of the timetable would replace. False after a message.
bool NamesNoFileOfTheFolder(const fs::path& folder, const std::string& name) {
    const fs::path other = FileKeepingTimetableBackup(folder, name);
    if (other.empty()) return true;
    std::fprintf(stderr, "kelmor-cli: --save %s would write %s, the backup of %s of the data folder; nothing written\n",
                 cli::ToTerminal(name).c_str(), cli::ToTerminal(name + ".BAK").c_str(), other.filename().string().c_str());
    return false;
}

}  // namespace

int RunCreateCommand(int argc, char** argv) {
    if (cli::AsksForHelp(argc, argv)) return Usage(stdout, kExitOk);
    CreateArguments args;
    if (!ParseCreateArguments(argc, argv, args)) return Usage(stderr, kExitUsage);
    const fs::path given = args.folder;
    static_cast<void>(cli::TakeSchoolFolder(args.folder, args.edition));
    if (!cli::SettleCutShortPeriodEdit(given, args.folder)) return kExitFailed;
    if (args.saveGiven && !TakeSaveName(args.saveName, args.folder, args.name)) return kExitUsage;
    if (args.timetableGiven && !TakeTimetableName(args.timetable, args.folder)) return kExitUsage;
    if (!NamesNoFileOfTheFolder(args.folder, args.name)) return kExitFailed;
    // The program started on the folder writes nothing when its settings switch writing off.
    if (!cli::WritingAllowed(given, args.folder)) return kExitFailed;
    // A folder another program holds now is refused before the creation runs, not after it: the
    // lock is looked at and let go again, as the run may take minutes (its save holds it again).
    {
        const FolderLock lock(args.folder);
        if (!lock.Held()) {
            TellFolderBusy(lock.Holder(), "kelmor-cli");
            std::fprintf(stderr, "kelmor-cli: nothing written\n");
            return kExitFailed;
        }
        // What a run killed while it took or let go of the lock left beside it, as the window's start
        // removes it.
        RemoveFolderLockLeftovers(FolderLockFolderOf(args.folder));
    }

    CliCreationHost host;
    CreationRunOptions options;
    options.folder = args.folder;
    options.edition = args.edition;
    options.optimise = args.optimise;
    if (args.timetableGiven) {
        options.timetable = args.timetable;
    } else if (!args.empty) {
        options.timetable = cli::PeriodListTimetable(args.folder);
        if (!options.timetable.empty()) {
            std::fprintf(stderr, "kelmor-cli: the period list names the timetable %s\n",
                         cli::ToTerminal(options.timetable).c_str());
            cli::ReportTimetableTwins("the period list's timetable " + cli::ToTerminal(options.timetable), args.folder,
                                      TimetablePairName(options.timetable));
        }
    }
    options.seeded = args.seeded;
    options.seed = args.seed;
    options.onStage = [&](CreationStage stage) {
        Stage(host, StageText(stage));
        if (stage != CreationStage::Creating) return;
        // The timetable is read: what of it came from a backup is said before the run.
        if (!options.timetable.empty())
            cli::NoteTimetableBackupsRead(
                TimetableFilesReadFromBackup(g_settings.g_timetableFolder, TimetablePairName(options.timetable)));
        // Ctrl-C stops the run from here on, as the run dialog's 中止 does.
        std::signal(SIGINT, OnInterrupt);
    };
    options.onFileFailed = [](const DataFileReport& r) {
        std::fprintf(stderr, "kelmor-cli: %s did not load (%d)\n", r.fileName.c_str(), r.result);
    };
    CreationRunReport report;
    const int result = RunCreationSequence(host, options, report);
    std::signal(SIGINT, SIG_DFL);
    if (result != CREATION_RUN_DONE) {
        if (result == CREATION_RUN_NO_FOLDER)
            std::fprintf(stderr, "kelmor-cli: no data folder %s\n", args.folder.string().c_str());
        else if (result == CREATION_RUN_NO_MEMORY)
            std::fprintf(stderr, "kelmor-cli: the tables could not be allocated\n");
        else if (result == CREATION_RUN_IMPORT_CUT_SHORT)
            cli::ReportImportCutShort(args.folder.string());
        if (result == CREATION_RUN_NO_TIMETABLE) {
            cli::NoteTimetableBackupsRead(
                TimetableFilesReadFromBackup(g_settings.g_timetableFolder, TimetablePairName(options.timetable)));
            const std::string unread = cli::UnreadTimetableText();
            std::fprintf(stderr, "kelmor-cli: the timetable %s could not be read%s; nothing written\n",
                         cli::ToTerminal(options.timetable).c_str(), unread.empty() ? "" : (" whole: " + unread).c_str());
        }
        else
            std::fprintf(stderr, "kelmor-cli: the data folder did not load; nothing written\n");
        return kExitFailed;
    }
    if (report.pairsSwapped)
        std::fprintf(stderr,
                     "kelmor-cli: pairs of pieces were placed in the swapped order; their kinds changed in memory, "
                     "the piece file was not written\n");

    PrintCounters(report.givenUp);
    PrintConditionCounts();
    std::fflush(stdout);

    const std::vector<std::string> problems = VerifyStore();
    if (!problems.empty()) {
        for (const std::string& problem : problems) std::fprintf(stderr, "kelmor-cli: %s\n", problem.c_str());
        std::fprintf(stderr, "kelmor-cli: the timetable store is inconsistent; nothing written\n");
        return kExitFailed;
    }

    Stage(host, ("writing " + cli::ToTerminal(args.name)).c_str());
    g_texts.g_timetableName = args.name;
    ClearNameRefusedByFileSystem();
    const int saved = SaveTimetableFiles(g_settings.g_timetableFolder, args.name);
    if (saved != TIMETABLE_SAVED) {
        const std::string shown = cli::ToTerminal(args.name);
        if (saved == TIMETABLE_CHANGED_ELSEWHERE)
            std::fprintf(stderr, "%s\n", ChangedFilesMessage(TimetableFilesChangedElsewhere()).c_str());
        else if (!NameRefusedByFileSystem().empty())
            std::fprintf(stderr, "kelmor-cli: %s\n", NameRefusedByFileSystemText(shown).c_str());
        else if (args.name == kWorkTimetableName) std::fprintf(stderr, "TEMP9999が書き込めませんでした。\n");
        else std::fprintf(stderr, "kelmor-cli: %s could not be written (%d)\n", shown.c_str(), saved);
        return kExitFailed;
    }
    return kExitOk;
}
