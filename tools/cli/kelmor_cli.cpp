// kelmor-cli: the data store without the window, for scripts, tests and benchmarks.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/cli/free_teachers_command.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/timetable_pair.h"
#include "data/files/settings_file.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/rooms.h"
#include "data/master/teachers.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/piece_counts.h"
#include "models/display/comparison.h"
#include "platform/program_start.h"
#include "platform/sjis_codec.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/create_command.h"
#include "tools/cli/export_command.h"
#include "tools/cli/hours_command.h"
#include "tools/cli/print_command.h"
#include "tools/cli/school_folder.h"
#include "tools/cli/terminal_text.h"

namespace fs = std::filesystem;

namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

// The help text of check, resave and pieces, with a short line for every other command. Usage
// prints it ahead of the texts of the view commands and free-teachers, while main prints it alone
// for --help after one of those three. The numbers it explains are the ones PrintLoad and Resave
// show, so a change of a load result, a column or an exit status has to be made here too.
const char kUsage[] =
    "usage: kelmor-cli <command> [--edition 2|3] DIR [options]\n"
    "\n"
    "DIR is the data folder, or the folder the program starts in: a folder whose klmdefs8.env\n"
    "names another folder ([PATH]=./data1, relative to DIR, or a whole path) is read as the data\n"
    "folder it names, as the program started there reads it (a line on standard error says so).\n"
    "\n"
    "commands:\n"
    "  check DIR    load every data file of the data folder DIR as the program's start-up does\n"
    "               and list each file: name, load result, records loaded, table capacity\n"
    "  resave DIR   load DIR as check does, then write every table back through the program's\n"
    "               savers (newest layout; each file through .$$$, the old one kept as .BAK;\n"
    "               a file that holds those bytes already is not written) and list each file\n"
    "               with its result (every table of the school level, so a missing event file\n"
    "               is written empty); nothing is written when check fails, nor when the\n"
    "               settings (klmdefs8.env) that read DIR switch writing off ([UPDATE]=-99)\n"
    "  pieces DIR (--teacher CODE | --class CODE | --room CODE)\n"
    "               load DIR as check does, link the tables and list the pieces (koma) of one\n"
    "               teacher, class or room as the piece screens list them: a heading line with\n"
    "               the kind of list, the code and the name, then one tab-separated line per\n"
    "               piece: piece code, kind, subject, teacher, class, room, block length,\n"
    "               units (and the week-2 units outside the weekly mode); a piece of several\n"
    "               teachers or rooms shows \"******\" there, a lesson without a room a blank\n"
    "               room; last a line \"total\" with the number of pieces and the units of the\n"
    "               ordinary (kind 1) pieces and of the others (and of week 2); nothing is written\n"
    "  create DIR   run automatic creation on DIR and write the timetable (kelmor-cli create --help)\n"
    "  print DIR    print a timetable view to a PDF file (see below)\n"
    "  export DIR   file a timetable view as text, CSV or XML (see below)\n"
    "  free-teachers DIR  the teachers free to supervise a self-study period (see below)\n"
    "  hours DIR    the hour counts of a grade or a teacher (kelmor-cli hours --help)\n"
    "\n"
    "options:\n"
    "  --edition 2|3  school level: 2 senior high (files 2 to 20), 3 junior high (files 2 to\n"
    "                 16); default: the key Edition of section [Kelmor] of the Kelmor.ini the\n"
    "                 program reads for the data folder: the one beside the klmdefs8.env that\n"
    "                 names it (in the program's folder given, in the data folder, or in the\n"
    "                 folder above it), else the data folder's own; else 2\n"
    "\n"
    "Load results: 0 loaded, 1 file missing, 2 not a data file (no header, or lines of another\n"
    "layout), 3 not read as written (damaged lines, records naming codes the tables do not hold,\n"
    "or lines ended by a carriage return alone; the line says which and how many), -1 table full\n"
    "or out of memory.\n"
    "Save results: 0 written, 1 not written, 2 write error.\n"
    "A data folder passes check when every file loads with 0 or, as in a school that the program's\n"
    "new data set (新規) made, is missing (1) and its table starts empty: every file but the basic\n"
    "settings (KLMBAS00) may be missing, unless other tables name records of it, which were then\n"
    "lost with it: the code dictionary the teachers, classes, rooms, grades, duties, meetings and\n"
    "subject areas; the pieces the lessons and the special subjects. A folder holding an import\n"
    "cut short (import_backup.new) is not read: the program's next start finishes or undoes the\n"
    "import. A period edit (期間's 新規, 変更 or 削除) cut short (period_edit.tmp or period_edit.new\n"
    "in DIR) is finished or undone before resave or create reads DIR, as the program's start does (a\n"
    "line on standard error says which); when writing is switched off ([UPDATE]=-99), or a step of\n"
    "it fails, the command reads nothing and its exit status is 1. A command that writes nothing\n"
    "settles nothing: while such a work folder stands (another program's edit in hand, or one cut\n"
    "short) it reads nothing, says why on standard error, and its exit status is 1.\n"
    "The commands write nothing else into DIR but what resave and create write: a file missing\n"
    "beside its .BAK is reported, not brought back (the program's start-up does that), and an\n"
    "output file of print or export is refused inside the data folder, on a settings file of an\n"
    "installation (klmdefs8.env, Kelmor.ini, their .BAK and .$$$, in any case of the name) and on\n"
    "an existing file of the program's own folder.\n"
    "Messages of the loaders and savers go to standard error.\n"
    "Exit status: 0 success, 1 a file failed to load or save (or pieces found no such teacher,\n"
    "class or room), 2 usage error.\n";

// The caller chooses the stream with the status: help that was asked for goes to stdout with 0, a
// wrong command line to stderr with 2. The status comes back unchanged, so that main can return
// the call itself.
int Usage(std::FILE* out, int status) {
    std::fputs(kUsage, out);
    std::fputs(kViewCommandsUsage, out);
    std::fputs(kFreeTeachersUsage, out);
    return status;
}

// The kinds of entity whose pieces the pieces command lists.
enum class EntityKind { None, Teacher, Class, Room };

// What ParseArguments fills for check, resave and pieces; the other commands read argv themselves.
// An entity of None means that no such option was given. entityCode holds the code as FromTerminal
// converted it, not as typed, so a message has to pass it through ToTerminal first.
struct Arguments {
    std::string command;
    fs::path folder;
    int edition = 0;  // 0: from Kelmor.ini
    EntityKind entity = EntityKind::None;
    std::string entityCode;
};

// Leaves kind untouched when it returns false. The caller's variable has no value until then, so
// it may be read only after a true result.
bool ParseEntityOption(const std::string& arg, EntityKind& kind) {
    if (arg == "--teacher") kind = EntityKind::Teacher;
    else if (arg == "--class") kind = EntityKind::Class;
    else if (arg == "--room") kind = EntityKind::Room;
    else return false;
    return true;
}

// False (after a message) when the arguments do not make a command.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    std::vector<std::string> operands;
    // Starts at 2 because argv[0] is the program and argv[1] the command, which main has already
    // stored in args.command. Options may stand before or after the folder.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        EntityKind kind;
        // The entity options exist for pieces alone. With check, --teacher falls through to the
        // unknown option message below.
        if (args.command == "pieces" && ParseEntityOption(arg, kind)) {
            // A second entity option is refused even when it repeats the first, since the listing
            // has one target and one heading.
            if (args.entity != EntityKind::None) {
                std::fprintf(stderr, "kelmor-cli: pieces lists one teacher, class or room\n");
                return false;
            }
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kelmor-cli: %s needs a code\n", arg.c_str());
                return false;
            }
            args.entity = kind;
            // The next argument is the code whatever it looks like: in "--teacher --class" the
            // text --class is taken as the teacher's code. Advancing i here keeps the code from
            // being read again as the folder.
            value = argv[++i];
            if (!cli::FromTerminal(value, args.entityCode)) {
                std::fprintf(stderr, "kelmor-cli: %s %s is no code\n", arg.c_str(), value.c_str());
                return false;
            }
            continue;
        }
        if (arg == "--edition") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kelmor-cli: --edition needs 2 or 3\n");
                return false;
            }
            value = argv[++i];
        } else if (arg.rfind("--edition=", 0) == 0) {
            // Both spellings meet in the ParseEdition call below: "--edition 3" and "--edition=3"
            // each leave value as "3". With nothing after the equals sign value is empty and goes
            // through the same test.
            value = arg.substr(std::strlen("--edition="));
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "kelmor-cli: unknown option %s\n", arg.c_str());
            return false;
        } else {
            // A single "-" also lands here, because an option must be longer than one character.
            // Operands are only gathered now and counted after the loop, so an unknown option is
            // reported before a missing or surplus folder.
            operands.push_back(arg);
            continue;
        }
        // Reached by the two edition spellings only; every other branch has continued or returned.
        if (!cli::ParseEdition(value, args.edition)) {
            std::fprintf(stderr, "kelmor-cli: --edition needs 2 or 3, not %s\n", value.c_str());
            return false;
        }
    }
    if (operands.size() != 1) {
        std::fprintf(stderr, "kelmor-cli: %s needs one data folder\n", args.command.c_str());
        return false;
    }
    args.folder = operands[0];
    if (args.command == "pieces" && args.entity == EntityKind::None) {
        std::fprintf(stderr, "kelmor-cli: pieces needs --teacher, --class or --room\n");
        return false;
    }
    return true;
}

// Every value other than EDITION_JUNIOR_HIGH reads as senior high.
const char* EditionName(int edition) { return edition == EDITION_JUNIOR_HIGH ? "junior high" : "senior high"; }

// A negative number stands for no count and shows as "-", so that the column is never mistaken for
// a real amount; 0 stays "0".
std::string Count(int n) { return n < 0 ? "-" : std::to_string(n); }

// Why a file failed, in a few words.
std::string FailureText(const DataFileReport& r) {
    if (r.backupOnly) return "missing; only its .BAK is there";
    if (r.result == kLoadMissing) {
        // A missing file is acceptable as an empty table unless records of it are named elsewhere.
        // For files 7 and 8 the pieces do the naming, for the others the code dictionary, and the
        // message says which, to show where the lost records are still referred to.
        const int named = RecordsNamedElsewhere(r.number);
        if (named == 0) return "missing";
        return "missing, but " + std::string(r.number == 7 || r.number == 8 ? "the pieces name " : "the code dictionary names ") +
               std::to_string(named) + " of its records";
    }
    std::string text;
    if (r.damagedLines > 0) {
        text = std::to_string(r.damagedLines) + " damaged line" + (r.damagedLines == 1 ? "" : "s");
        if (r.firstDamagedLine > 0) text += " (first: line " + std::to_string(r.firstDamagedLine) + ")";
    }
    if (r.droppedRecords > 0) {
        if (!text.empty()) text += ", ";
        text += std::to_string(r.droppedRecords) + " record" + (r.droppedRecords == 1 ? "" : "s") +
                " naming unknown codes";
    }
    if (r.loneCrLines > 0) {
        if (!text.empty()) text += ", ";
        text += std::to_string(r.loneCrLines) + " line" + (r.loneCrLines == 1 ? "" : "s") +
                " ended by a carriage return alone (read; resave would change the line ends)";
    }
    // The bare result is put into words only when no count explained it. A file with result 2 and
    // damaged lines shows the lines instead.
    if (text.empty() && r.result == 2) text = "not a data file";
    if (text.empty() && r.result == -1) text = "table full";
    return text;
}

// Three endings are possible: FAILED with its reason, a missing file that is accepted as an empty
// table, or no mark at all. The acceptance test comes first, so a missing file whose records are
// named elsewhere is marked FAILED. The column widths 26, 3, 7 and 7 are repeated in the heading
// that LoadFolder prints; change them together.
void PrintLoad(const DataFileReport& r) {
    std::string mark;
    if (!LoadedAsTheProgramTakesIt(r)) {
        const std::string why = FailureText(r);
        mark = "  FAILED" + (why.empty() ? "" : ": " + why);
    } else if (r.result == kLoadMissing) {
        mark = "  missing: an empty table";
    }
    std::printf("%-26s %3d %7s %7s%s\n", r.fileName.c_str(), r.result, Count(r.records).c_str(),
                Count(r.capacity).c_str(), mark.c_str());
}

// Loads the folder, listing every file when list is set; true when every file loaded well.
bool LoadFolder(const Arguments& args, bool list) {
    // The callback only collects the reports. They are judged after the load has returned, because
    // whether a missing file is acceptable depends on what other tables name.
    std::vector<DataFileReport> reports;
    const int edition = args.edition;
    // Nothing is written by a load: a file that only its .BAK holds is reported, not brought back.
    g_fileBuffers.g_restoreFromBackup = false;
    int result = LoadDataFolder(args.folder, edition, [&](const DataFileReport& r) { reports.push_back(r); });
    // Tested before anything is listed: with an import cut short, no table of the folder is shown
    // as a result.
    if (result == kLoadFolderImportCutShort) {
        cli::ReportImportCutShort(args.folder.string());
        return false;
    }
    // Some tables may be read new and the others old until the save is settled.
    if (TableSetSaveStanding(args.folder)) {
        std::fprintf(stderr,
                     "kelmor-cli: a save of the tables of %s was cut short; the next start of the program, or "
                     "resave, finishes or undoes it\n",
                     args.folder.string().c_str());
        return false;
    }
    if (list) {
        std::printf("folder:  %s\n", args.folder.string().c_str());
        std::printf("edition: %d (%s)\n", edition, EditionName(edition));
        std::printf("title:   %s\n", SjisToUtf8(g_settings.g_dataTitle).c_str());
        std::printf("%-26s %3s %7s %7s\n", "file", "res", "records", "cap");
        for (const auto& r : reports) PrintLoad(r);
    }
    // Comes after the listing, so check still shows the files reported up to the point where the
    // allocation failed.
    if (result != 0) {
        std::fprintf(stderr, "kelmor-cli: the tables could not be allocated\n");
        return false;
    }
    // The loop goes on after a failure, so one run names every file that did not load. With a list
    // the FAILED marks have said it already, hence the messages only without one.
    bool well = true;
    for (const auto& r : reports) {
        if (LoadedAsTheProgramTakesIt(r)) continue;
        well = false;
        if (!list)
            std::fprintf(stderr, "kelmor-cli: %s did not load (%d%s)\n", r.fileName.c_str(), r.result,
                         FailureText(r).empty() ? "" : (": " + FailureText(r)).c_str());
    }
    return well;
}

// The error_code form does not throw: a path that cannot be examined is reported like one that
// does not exist. A plain file is refused as well.
bool FolderExists(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    std::fprintf(stderr, "kelmor-cli: no data folder %s\n", folder.string().c_str());
    return false;
}

int Check(const Arguments& args) {
    if (!FolderExists(args.folder)) return kExitFailed;
    return LoadFolder(args, true) ? kExitOk : kExitFailed;
}

// given is the folder as typed, args.folder the data folder main settled on; the checks on
// settings and period edits need both. The steps run in a fixed order: writing switched off, lock,
// period edit, table save, load, save. Each failure returns before the first file is written by
// SaveAllDataFiles.
int Resave(const Arguments& args, const fs::path& given) {
    if (!FolderExists(args.folder)) return kExitFailed;
    // The program started on the folder writes nothing when its settings switch writing off, nor
    // takes the lock: a period edit cut short is then refused with its own words first.
    if (cli::WritingSwitchedOffFor(given, args.folder)) {
        // The answer of WritingAllowed is dropped because this branch fails either way.
        if (cli::SettleCutShortPeriodEdit(given, args.folder)) static_cast<void>(cli::WritingAllowed(given, args.folder));
        return kExitFailed;
    }
    // One hold of the folder's lock from the settling of a cut-short period edit and the load to the
    // last file written: no other program's change comes between, and where another program holds
    // it, the user is told whom.
    const FolderLock lock(args.folder);
    // The lock object lives until the function returns, which keeps the folder held through
    // SaveAllDataFiles. Moving it into an inner block would end the hold early.
    if (!lock.Held()) {
        TellFolderBusy(lock.Holder(), "kelmor-cli");
        std::fprintf(stderr, "kelmor-cli: nothing written\n");
        return kExitFailed;
    }
    // What a run killed while it took or let go of the lock left beside it, as the window's start removes it.
    RemoveFolderLockLeftovers(FolderLockFolderOf(args.folder));
    if (!cli::SettleCutShortPeriodEdit(given, args.folder)) return kExitFailed;
    // A save of the tables cut short is finished or undone before they are read.
    if (RecoverTableSetSave(args.folder) == TableSetRecovery::kFailed) {
        std::fprintf(stderr, "kelmor-cli: a save of the tables cut short could not be finished or undone; nothing written\n");
        return kExitFailed;
    }
    // One file that fails stops the whole command. All tables are marked as modified below, so
    // going on would write a table that was read only in part over the file it came from. No list
    // is asked for, which leaves standard output to the save results.
    if (!LoadFolder(args, false)) {
        std::fprintf(stderr, "kelmor-cli: nothing written\n");
        return kExitFailed;
    }
    // LoadFolder switched this off for its reading; it is set again before the savers run.
    g_fileBuffers.g_restoreFromBackup = true;
    MarkAllTablesModified();
    // A failure outranks the unchanged flag: "unchanged" and "written" appear only with result 0.
    int result = SaveAllDataFiles([](const DataFileReport& r) {
        std::printf("%-26s %3d  %s\n", r.fileName.c_str(), r.result,
                    r.result != 0 ? "FAILED" : r.unchanged ? "unchanged" : "written");
    });
    return result == 0 ? kExitOk : kExitFailed;
}

// A field of Shift-JIS bytes without its trailing blanks, as UTF-8.
std::string Text(const char* field, int n) { return SjisToUtf8(FieldText(field, n)); }

// A column text of a list row without its surrounding blanks, as UTF-8.
std::string Column(const char* text) {
    // Trimming works on the Shift-JIS bytes before the conversion. That cannot split a character,
    // because 0x20 is never the second byte of one. With two blanks, "ab" and two more blanks,
    // first is 2 and the last non-blank 3, so 3 - 2 + 1 = 2 bytes remain. A text of blanks alone
    // has to return early, since it has no first position to cut from.
    std::string bytes(text);
    const auto first = bytes.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return SjisToUtf8(bytes.substr(first, bytes.find_last_not_of(' ') - first + 1));
}

// The dictionary name of a master code, as UTF-8 ("" when it has none).
std::string NameOfCode(const char* code10) {
    // A negative lookup result means that there is no name. The buffer starts zeroed and is larger
    // than the 10 bytes taken as the name.
    std::array<char, 24> name{};
    return LookupCodeName(code10, name) < 0 ? std::string() : Text(name.data(), 10);
}

// Runs in the order load, link, find the code, list, format. The List calls return just the number
// of pieces; the rows and totals are then read from the shared g_pieceListing, so no other listing
// may run in between.
int Pieces(const Arguments& args) {
    if (!FolderExists(args.folder)) return kExitFailed;
    if (!LoadFolder(args, false)) {
        std::fprintf(stderr, "kelmor-cli: the data folder did not load\n");
        return kExitFailed;
    }
    // Listing reads only: the generation of elective special subjects while linking writes nothing.
    g_settings.g_updateSetting = kUpdateOff;
    // The tables have to be linked before the List calls below, and g_updateSetting has to be off
    // before this linking starts.
    RefreshSlotTables();
    RefreshPieceKinds();

    // The code is a field of fixed width without a byte set aside for a closing zero, so it is
    // printed through Text with its length and not as a plain string.
    char code[CODE_LEN];
    SetField(code, CODE_LEN, args.entityCode);
    int index = -1, count = -1, type = LIST_TARGET_TEACHER;
    const char* heading = "teacher";
    // The Find functions give numbers that start at 1, so only an index above 0 is listed. The
    // values set before the switch are those of a teacher; the other cases replace heading and
    // type, which must match the list that was made.
    switch (args.entity) {
    case EntityKind::Teacher:
        index = FindTeacher(code);
        if (index > 0) count = ListPiecesOfTeacherOrRoom(index, 1, 0);
        break;
    case EntityKind::Room:
        heading = "room";
        type = LIST_TARGET_ROOM;
        index = FindRoom(code);
        if (index > 0) count = ListPiecesOfTeacherOrRoom(index, 0, 0);
        break;
    // This is the class case. None does not get here, since ParseArguments refuses pieces without
    // an entity option.
    default:
        heading = "class";
        type = LIST_TARGET_CLASS;
        index = FindClass(code);
        if (index > 0) count = ListPiecesOfClass(index, 0);
        break;
    }
    if (index < 1) {
        std::fprintf(stderr, "kelmor-cli: no %s %s in %s\n", heading, cli::ToTerminal(args.entityCode).c_str(),
                     args.folder.string().c_str());
        return kExitFailed;
    }
    std::printf("%s\t%s\t%s\n", heading, Text(code, CODE_LEN).c_str(), NameOfCode(code).c_str());

    const bool twoWeeks = g_settings.g_timetableMode != TT_MODE_WEEKLY;
    const PieceList& list = g_pieceListing.g_pieceLists[0];
    for (int k = 0; k < count; ++k) {
        const int piece = list.pieces[std::size_t(k)];
        // columns receives four texts that start 22 bytes apart: subject at 0, teacher at 22,
        // class at 44 and room at 66. Column reads each up to its zero byte. row is needed for the
        // call but is not printed.
        char row[PIECE_LIST_ROW_BYTES + 1];
        char columns[PIECE_LIST_COLUMN_BYTES];
        if (FormatPieceListColumns(row, piece, 1, index, 0, 0, type, 0, columns) != 0) continue;
        // The list holds piece numbers that start at 1, so piece 1 is g_pieces[0].
        const PieceRec& p = g_store.g_pieces[std::size_t(piece - 1)];
        int block, units1, units2;
        GetPieceUnits(piece, block, units1, units2);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%d\t%d", FieldText(p.code, CODE_LEN).c_str(),
                    Text(PieceKindLabel(p.kind), 4).c_str(), Column(columns).c_str(), Column(columns + 22).c_str(),
                    Column(columns + 44).c_str(), Column(columns + 66).c_str(), block, units1);
        // A line has eight fields in weekly mode and nine otherwise. The total line follows the
        // same twoWeeks flag, so a script can tell the layout from either.
        if (twoWeeks) std::printf("\t%d", units2);
        std::printf("\n");
    }
    const auto& totals = g_pieceListing.g_pieceListTotals;
    std::printf("total\tpieces %d\tnormal %d\tother %d", count, totals[TOTAL_NORMAL], totals[TOTAL_OTHER]);
    if (twoWeeks) std::printf("\tnormal2 %d\tother2 %d", totals[TOTAL_NORMAL_WEEK2], totals[TOTAL_OTHER_WEEK2]);
    std::printf("\n");
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A name or a text of a file echoed to the terminal shows its control characters, never does them.
    static_cast<void>(cli::PlainTerminalOutput());
    StartProgram();
    // A command lists each folder it looks in once, however many names it looks for there; what
    // it writes itself is seen at once, and the next command lists the folder again.
    const FolderListingScope listing;
    // What a killed comparison of an earlier run kept aside goes.
    static_cast<void>(RemoveComparisonFoldersOfEndedRuns());
    // Has to come before argv[1] is read. A call without a command is a usage error, while an
    // explicit help command below exits with 0.
    if (argc < 2) return Usage(stderr, kExitUsage);
    Arguments args;
    args.command = argv[1];
    if (args.command == "-h" || args.command == "--help" || args.command == "help") return Usage(stdout, kExitOk);
    // --help after check, resave or pieces: their usage is the general one.
    const bool generalUsage = args.command == "check" || args.command == "resave" || args.command == "pieces";
    // Asked before ParseArguments, which would refuse --help as an unknown option. argc is at
    // least 2 here, so argc - 2 is never negative.
    if (generalUsage && cli::AsksForHelp(argc - 2, argv + 2)) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    // These commands get the arguments after their own name and return from here, so neither
    // ParseArguments nor the folder steps below run for them.
    if (args.command == "create") return RunCreateCommand(argc - 2, argv + 2);
    if (args.command == "export") return RunExportCommand(argc - 2, argv + 2);
    if (args.command == "free-teachers") return RunFreeTeachersCommand(argc - 2, argv + 2);
    if (args.command == "hours") return RunHoursCommand(argc - 2, argv + 2);
    if (args.command == "print") return RunPrintProgram(argc - 2, argv + 2);
    // Checked before the arguments, so that a mistyped command is named as such instead of being
    // told that it needs a data folder.
    if (args.command != "check" && args.command != "resave" && args.command != "pieces") {
        std::fprintf(stderr, "kelmor-cli: unknown command %s\n", args.command.c_str());
        return Usage(stderr, kExitUsage);
    }
    if (!ParseArguments(argc, argv, args)) return Usage(stderr, kExitUsage);
    // Copied before TakeSchoolFolder gets args.folder, which it may replace with the folder the
    // settings name. The later checks need the path as typed beside the result.
    const fs::path given = args.folder;
    static_cast<void>(cli::TakeSchoolFolder(args.folder, args.edition));
    // resave settles under the hold it writes under.
    if (args.command == "resave") return Resave(args, given);
    // check and pieces write nothing, so a cut-short period edit makes them stop here, where
    // resave would settle it. This test must therefore stay below the resave branch.
    if (!cli::RefuseCutShortPeriodEdit(given, args.folder)) return kExitFailed;
    if (args.command == "pieces") return Pieces(args);
    return Check(args);
}
