// kelmor-cli hours: loads a data folder as the program's start-up does (the data files, the period
// list and the term dates), chooses a grade or a teacher as the hour-count screen does and prints
// the table the screen shows, with the terms' hours beside each count.
#include "tools/cli/hours_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/files/settings_file.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "engine/creation_run.h"
#include "models/plan/hour_count_table.h"
#include "platform/sjis_codec.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/school_folder.h"

namespace fs = std::filesystem;

namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

// Prints how many lesson periods a grade or a teacher has per class and subject between two dates.
// The arguments are parsed into an HoursArguments and the folder is loaded into the shared
// g_settings and g_periods; an HourCountTable then gets its mode, its target and its dates, in
// that order. ReadYearTimetables gathers the timetables of all periods once, and each row is
// counted from that set. What could not be read or was passed over is told on standard error
// before the table is printed, so a table can appear even when the exit status is a failure.
const char kUsage[] =
    "usage: kelmor-cli hours DIR (--grade N|CODE | --teacher CODE) [--from MMDD --to MMDD]\n"
    "                            [--subject CODE] [--days] [--edition 2|3]\n"
    "\n"
    "Counts the lesson periods of every subject of a grade (all teachers) or of a teacher (that\n"
    "teacher's lessons) per class between two dates of the school year, as the hour-count screen\n"
    "(時数計算) does: over every period of the period list (klmkik00.dat) with its own saved\n"
    "timetable and week shape, less the periods that events take. DIR is loaded as check loads it;\n"
    "nothing is written.\n"
    "\n"
    "Every period, the whole year included, counts the saved timetable (NAME.KLM, with NAME.KL2 in\n"
    "the two-week modes) that its line of the period list names, as it stands on disk. The window\n"
    "counts the current period from the timetable in hand (the one open, changes not yet saved\n"
    "included), which this command does not have: a change counts here once it is saved under the\n"
    "name the period list gives; a working timetable (TEMP9999) counts only where the list names it.\n"
    "\n"
    "Output: a heading line (grade or teacher, its number or code, its name, the two dates), then\n"
    "one tab-separated line per class and subject row, classes in table order and within a class\n"
    "the rows of the screen (subject names, then special subjects): class code, subject-name (or\n"
    "special-subject) code, the hours between the dates, the hours of terms 1, 2 and 3\n"
    "(gakibo.dat). --days adds, after each such line, one line per day with a count: class code,\n"
    "subject code, MMDD, count.\n"
    "\n"
    "options:\n"
    "  --grade N|CODE  the N-th grade of the grade table (from 1), or the grade with that code\n"
    "  --teacher CODE  the teacher with that code\n"
    "  --from MMDD     first day counted (default 0401)\n"
    "  --to MMDD       last day counted (default 0331); before --from every count is 0\n"
    "  --subject CODE  only the row of that subject-name or special-subject code\n"
    "  --days          the counts per day\n"
    "  --edition 2|3   school level (default: the Kelmor.ini the program reads for DIR, else 2)\n"
    "\n"
    "A two-week timetable one of whose files (NAME.KLM, NAME.KL2) is missing or empty while the other\n"
    "is read counts the week read, as the program opens it, that file named on standard error (as\n"
    "when a whole year made a two-week cycle has no NAME.KL2 yet): the week of that file counts\n"
    "nothing.\n"
    "A period whose timetable is not read whole (its file missing, both files of a two-week pair,\n"
    "or a line that names no cell of the period's timetable), or another period whose lesson,\n"
    "special-subject or piece file is not read whole, counts 0 on its days; it is named on standard\n"
    "error with its first unreadable line and the exit status is 1. Lines that name pieces or\n"
    "classes deleted since the timetable was saved are passed over (their number is noted on\n"
    "standard error) and the rest counts. A period list or term dates that were not read as they\n"
    "stand count nothing.\n"
    "Exit status: 0 success; 1 the folder, its period list or its term dates did not load, no such\n"
    "grade, teacher or subject, or a period unread or none read; 2 usage.\n";

// Help goes to standard output and misuse to standard error with the same text. The status is
// handed back so that a caller can print and return in one statement.
int Usage(std::FILE* out, int status) {
    std::fputs(kUsage, out);
    return status;
}

// A mode of 0 means that no target was given yet. After a successful parse just one of grade,
// gradeCode and teacher is set. An edition of 0 leaves the choice to the ini file, an empty
// subject means all rows, and the default dates span the whole school year.
struct HoursArguments {
    fs::path folder;
    int edition = 0;
    int mode = 0;
    int grade = 0;          // the grade's position, or
    std::string gradeCode;  // its code
    std::string teacher, subject;
    std::string from = "0401", to = "0331";
    bool days = false;
};

// The length test guarantees that the later cuts at position 2 find month and day. Whether the
// date exists in the school year is left to CheckHourCountDates, which runs after the load.
bool IsMmdd(const std::string& text) {
    int month = 0, day = 0;
    return text.size() == 4 && ParseMmdd(text.c_str(), month, day);
}

// ReadOptions walks the arguments and calls isFlag for words without a value and take for those
// with one; words that are neither land in operands. Existence of the grade, teacher or subject
// cannot be checked yet, as no folder is loaded.
bool ParseHoursArguments(int argc, char** argv, HoursArguments& args) {
    std::vector<std::string> operands;
    // Besides answering, this sets args.days, so asking about the word also takes it.
    const auto isFlag = [&](const std::string& arg) {
        if (arg != "--days") return false;
        args.days = true;
        return true;
    };
    // Refused means that a message of its own was already printed; BadValue reports a malformed
    // value and Unknown an option that is not one of these.
    const auto take = [&](const std::string& option, const std::string& value) {
        // The mode is set as soon as one target was accepted, so "--grade 1 --grade 2" is refused
        // here just as a grade with a teacher is.
        if ((option == "--grade" || option == "--teacher") && args.mode != 0) {
            std::fprintf(stderr, "kelmor-cli: hours takes --grade or --teacher, not both (nor one twice)\n");
            return cli::OptionTaken::Refused;
        }
        bool good = true;
        if (option == "--edition") {
            good = cli::ParseEdition(value, args.edition);
        } else if (option == "--grade") {
            // The length and digit tests come before std::stoi, which therefore sees one to three
            // digits and cannot throw. "2" and "02" both give 2, while "0" is neither a number
            // from 1 nor a code.
            const bool number = !value.empty() && value.size() < 4 &&
                                value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) >= 1;
            // A code has the full CODE_LEN and begins with G, so no value can pass as both number
            // and code.
            const bool code = value.size() == CODE_LEN && value[0] == 'G';
            good = number || code;
            if (good) {
                args.mode = HOUR_TARGET_GRADE;
                if (number) args.grade = std::stoi(value);
                else args.gradeCode = value;
            }
        } else if (option == "--teacher") {
            // Only the length is judged; a teacher who does not exist is reported after the load.
            good = !value.empty() && value.size() <= CODE_LEN;
            if (good) {
                args.mode = HOUR_TARGET_TEACHER;
                args.teacher = value;
            }
        } else if (option == "--subject") {
            good = !value.empty() && value.size() <= CODE_LEN;
            args.subject = value;
        } else if (option == "--from") {
            good = IsMmdd(value);
            args.from = value;
        } else if (option == "--to") {
            good = IsMmdd(value);
            args.to = value;
        } else {
            return cli::OptionTaken::Unknown;
        }
        return good ? cli::OptionTaken::Taken : cli::OptionTaken::BadValue;
    };
    if (!cli::ReadOptions(argc, argv, isFlag, take, operands)) return false;
    // No folder and two folders are both refused.
    if (operands.size() != 1) {
        std::fprintf(stderr, "kelmor-cli: hours needs one data folder\n");
        return false;
    }
    if (args.mode == 0) {
        std::fprintf(stderr, "kelmor-cli: hours needs --grade or --teacher (one of them)\n");
        return false;
    }
    args.folder = operands[0];
    return true;
}

// Loads the folder as the start-up does; false after a message.
bool LoadHoursFolder(const HoursArguments& args) {
    std::error_code ec;
    if (!fs::is_directory(args.folder, ec)) {
        std::fprintf(stderr, "kelmor-cli: no data folder %s\n", args.folder.string().c_str());
        return false;
    }
    // An edition from the command line wins. Otherwise the ini file is asked, with
    // EDITION_SENIOR_HIGH handed to it as the default.
    const int edition = args.edition != 0 ? args.edition : ReadIniEdition(EDITION_SENIOR_HIGH, args.folder);
    // This is a shared setting, so it is switched off before the first file is read.
    g_fileBuffers.g_restoreFromBackup = false;
    std::vector<DataFileReport> reports;
    // The reports are only collected during the load and judged afterwards, so that one failed
    // file does not hide the next.
    const int result = LoadDataFolder(args.folder, edition, [&](const DataFileReport& r) { reports.push_back(r); });
    if (result == kLoadFolderImportCutShort) cli::ReportImportCutShort(args.folder.string());
    if (result != 0) return false;
    bool well = true;
    for (const DataFileReport& r : reports) {
        // A report with a result other than success can still be one the program accepts, so the
        // test is this function and not r.result alone.
        if (LoadedAsTheProgramTakesIt(r)) continue;
        std::fprintf(stderr, "kelmor-cli: %s did not load (%d)\n", r.fileName.c_str(), r.result);
        well = false;
    }
    if (!well) return false;
    // Counting reads only: the period list is not created when it is missing.
    g_settings.g_updateSetting = kUpdateOff;
    cli::NotePeriodListBackup(args.folder);
    // Success is 1 here, whereas LoadDataFolder above reports success as 0.
    if (LoadPeriodAndPlanData() != 1) return false;
    // Counts over a period list or term dates that were not read as they stand would look right
    // and be wrong.
    if (!g_periods.g_periodListProblems.empty()) {
        std::fprintf(stderr, "kelmor-cli: the period list (%s) was not read whole; nothing is counted\n",
                     kPeriodListFileName);
        return false;
    }
    // Only the result 2 stops the run; with any other the counting goes on.
    if (ReadTermDatesFile(args.folder) == 2) {
        std::fprintf(stderr, "kelmor-cli: the term dates (%s) could not be read; nothing is counted\n",
                     kTermDatesFileName);
        return false;
    }
    return true;
}

// Trailing blanks are cut before the conversion to UTF-8; a text of blanks alone gives an empty
// string.
std::string Text(const std::string& sjis) {
    const auto end = sjis.find_last_not_of(' ');
    return SjisToUtf8(end == std::string::npos ? std::string() : sjis.substr(0, end + 1));
}

// Stored codes are compared with those from the command line, and printed, in this form.
std::string CodeText(const Code10& code) { return FieldText(code.data(), CODE_LEN); }

// The target as the command line named it.
std::string TargetText(const HoursArguments& args) {
    if (args.mode == HOUR_TARGET_TEACHER) return args.teacher;
    // A grade given by position is shown as its number, so "--grade 02" appears as 2 in the
    // heading and the messages.
    return args.gradeCode.empty() ? std::to_string(args.grade) : args.gradeCode;
}

// The folder name of period position (MMDDMMDD) as the period list gives its dates.
std::string PeriodFolderText(int position) {
    // The position counts from 0 and must lie inside the list. The messages that use this text
    // print position + 1 beside it.
    const PeriodRec& node = g_periods.g_periodList[std::size_t(position)];
    return PeriodFolderForDates(node.start, node.end).filename().string();
}

// Turns a day number of the school year back into a date: month 4 and day 1 give "0401". A number
// without a date gives "0000", which keeps the column at four characters.
std::string MmddOfDay(int day) {
    int month = 0, dom = 0;
    if (!SchoolYearDateOfDay(day, &month, &dom)) return "0000";
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", month, dom);
    return text;
}

}  // namespace

// Any failure up to the reading of the year's timetables ends the command before anything is
// printed on standard output. From there on, faults in single periods are told and counting
// continues; they are weighed at the end for the exit status.
int RunHoursCommand(int argc, char** argv) {
    if (cli::AsksForHelp(argc, argv)) return Usage(stdout, kExitOk);
    HoursArguments args;
    if (!ParseHoursArguments(argc, argv, args)) return Usage(stderr, kExitUsage);
    // Kept before TakeSchoolFolder is handed args.folder, because the check for a cut-short period
    // edit needs the folder as typed too.
    const fs::path given = args.folder;
    static_cast<void>(cli::TakeSchoolFolder(args.folder, args.edition));
    if (!cli::RefuseCutShortPeriodEdit(given, args.folder)) return kExitFailed;
    if (!LoadHoursFolder(args)) {
        std::fprintf(stderr, "kelmor-cli: the data folder did not load\n");
        return kExitFailed;
    }

    HourCountTable table;
    // The mode comes before the target: the targets offered below are those of this mode, and the
    // table's rows are looked at only after a target has been selected.
    SwitchHourCountMode(table, args.mode);
    // The pointer below points into this vector and is used until the heading is printed, so the
    // vector must stay alive and unchanged until then.
    const std::vector<HourTarget> targets = HourCountTargets(args.mode);
    const HourTarget* target = nullptr;
    for (const HourTarget& t : targets) {
        // A grade is matched by its number unless a code was given. For a teacher this value is
        // computed but not used; the next line compares the code instead.
        const bool grade = args.gradeCode.empty() ? t.number == args.grade : CodeText(t.code) == args.gradeCode;
        if (args.mode == HOUR_TARGET_GRADE ? grade : CodeText(t.code) == args.teacher) target = &t;
    }
    if (!target) {
        std::fprintf(stderr, "kelmor-cli: no %s %s in %s\n", args.mode == HOUR_TARGET_GRADE ? "grade" : "teacher",
                     TargetText(args).c_str(), args.folder.string().c_str());
        return kExitFailed;
    }
    SelectHourCountTarget(table, *target);
    // The subject is checked here and not in the parser because the rows depend on the target.
    // Without this test a mistyped code would print a heading and no rows.
    if (!args.subject.empty() &&
        std::none_of(table.rows.begin(), table.rows.end(), [&](const auto& row) { return CodeText(row.code) == args.subject; })) {
        std::fprintf(stderr, "kelmor-cli: no subject %s among the rows of %s %s\n", args.subject.c_str(),
                     args.mode == HOUR_TARGET_GRADE ? "grade" : "teacher", TargetText(args).c_str());
        return kExitFailed;
    }
    // "0401" is cut into 4 and 1. Both dates passed the MMDD test or are the defaults, so the cuts
    // find their digits.
    table.startMonth = std::stoi(args.from.substr(0, 2));
    table.startDay = std::stoi(args.from.substr(2));
    table.endMonth = std::stoi(args.to.substr(0, 2));
    table.endDay = std::stoi(args.to.substr(2));
    if (CheckHourCountDates(table) != 0) {
        // The check is asked again only to tell which date to name: 126 stands for the first date,
        // any other nonzero result for the last.
        std::fprintf(stderr, "kelmor-cli: %s is not a date of the school year %d\n",
                     CheckHourCountDates(table) == 126 ? args.from.c_str() : args.to.c_str(), g_settings.g_schoolYear);
        return kExitUsage;
    }

    // Filled once and used for all rows. Periods that could not be read are in year.unread with a
    // reason, apart from those in year.periods.
    YearTimetables year;
    if (ReadYearTimetables(year) != 0) {
        std::fprintf(stderr, "kelmor-cli: no period list\n");
        return kExitFailed;
    }
    // These entries make the exit status a failure at the end, although the table is still
    // printed. Position 0 is shown as period 1.
    for (const auto& [position, why] : year.unread)
        std::fprintf(stderr, "kelmor-cli: period %d (%s): %s; its days count 0\n", position + 1,
                     PeriodFolderText(position).c_str(), why.c_str());
    // Here one week of the pair was read and counts, so this note does not change the exit status.
    for (const PeriodTimetable& period : year.periods)
        if (!period.unreadFileText.empty())
            std::fprintf(stderr, "kelmor-cli: period %d (%s): %s; the week of that file counts nothing\n",
                         period.position + 1, PeriodFolderText(period.position).c_str(), period.unreadFileText.c_str());
    // The prefix names the period, since the same kind of note could otherwise come from several
    // of them.
    for (const PeriodTimetable& period : year.periods)
        cli::NoteTimetableBackupsRead(period.filesReadFromBackup, "period " + std::to_string(period.position + 1) + " (" +
                                                                      PeriodFolderText(period.position) + "): ");
    // This loop and the two after it report tallies that were gathered while the timetables were
    // read. The lines are already left out, and none of the tallies changes the exit status.
    for (const PeriodTimetable& period : year.periods)
        if (period.passedOverLines > 0)
            std::fprintf(stderr, "kelmor-cli: period %d (%s): %d lines name pieces or classes deleted since; passed over\n",
                         period.position + 1, PeriodFolderText(period.position).c_str(), period.passedOverLines);
    for (const PeriodTimetable& period : year.periods)
        if (period.outsideWeekLines > 0)
            std::fprintf(stderr,
                         "kelmor-cli: period %d (%s): %d lines name days or periods the week no longer has; passed over\n",
                         period.position + 1, PeriodFolderText(period.position).c_str(), period.outsideWeekLines);
    for (const PeriodTimetable& period : year.periods)
        if (period.unrepeatedLines > 0)
            std::fprintf(stderr,
                         "kelmor-cli: period %d (%s): %d second-week lines are not the first week's lessons, which the "
                         "fixed mode's second week repeats; passed over\n",
                         period.position + 1, PeriodFolderText(period.position).c_str(), period.unrepeatedLines);
    // The first week's length in the message tells the user which shape the second week was
    // counted after, so that it can be compared with the shape it was saved under.
    for (const PeriodTimetable& period : year.periods)
        if (period.secondWeekShapeUntold)
            std::fprintf(stderr,
                         "kelmor-cli: period %d (%s): the lines of its timetable do not tell the first week its second "
                         "week was saved after; counted after the first week of %d days now\n",
                         period.position + 1, PeriodFolderText(period.position).c_str(), period.week1Days);
    // The period whose tables are in hand is placed as the window places it, so that the lessons its
    // guessed second week could not give a cell are said as the window says them.
    for (const PeriodTimetable& period : year.periods)
        if (period.secondWeekShapeUntold && period.position == g_periods.g_curPeriod) {
            // This places a timetable in the shared store only for the sake of the note. It stands
            // after ReadYearTimetables, so the set handed to the counting below is already
            // complete.
            const std::string name = PeriodTimetableFileName(g_periods.g_periodList[std::size_t(period.position)]);
            PrepareCreationStore();
            // If the timetable cannot be opened, the note is simply left out and the counting goes
            // on.
            if (OpenStartTimetable(CurrentPeriodFolder(), name) == CREATION_RUN_DONE)
                cli::NoteLessonsLeftOutOfAGuessedShape(
                    name, "period " + std::to_string(period.position + 1) + " (" + PeriodFolderText(period.position) + "): ");
        }
    // Kept in a variable because it also decides the exit status. The chain below prints one cause
    // at most, the most basic first: no list, then no timetable named, then none read.
    const bool nothingRead = NoTimetableRead(year);
    // A folder without a period list has none to name a timetable: the list is what is missing.
    if (!FileExists(PeriodListFileToRead(args.folder)))
        std::fprintf(stderr, "kelmor-cli: the period list (%s) is missing; every count is 0\n", kPeriodListFileName);
    else if (NoTimetableSet(year))
        std::fprintf(stderr, "kelmor-cli: the period list (klmkik00.dat) names no timetable; every count is 0\n");
    else if (nothingRead)
        std::fprintf(stderr, "kelmor-cli: the period list (klmkik00.dat) names no timetable that was read; every count is 0\n");

    std::printf("%s\t%s\t%s\t%s\t%s\n", args.mode == HOUR_TARGET_GRADE ? "grade" : "teacher",
                TargetText(args).c_str(), Text(target->name).c_str(), args.from.c_str(), args.to.c_str());
    // The dates are compared as day numbers, because the school year runs over the new year: 0331
    // is smaller than 0401 as a number but is the later day.
    const int first = SchoolYearDayNumber(args.from.c_str());
    const int last = SchoolYearDayNumber(args.to.c_str());
    // One HourCounts holds a row's counts for all classes, so each row is computed once here,
    // before the output turns the order round to class by class.
    std::vector<HourCounts> rows(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) (void)ComputeHourCountRow(table, year, int(r), rows[r]);
    for (std::size_t c = 0; c < table.classes.size(); ++c) {
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const std::string subject = CodeText(table.rows[r].code);
            // The choice of subject applies only to the output; the other rows were computed as
            // well.
            if (!args.subject.empty() && subject != args.subject) continue;
            // The terms start at zero, so a sum that fills nothing prints 0. They are summed from
            // "0401" and not from args.from, so --from and --to do not narrow these three columns.
            std::array<int, 3> terms{};
            (void)SumHourCounts(rows[r], int(c), "0401", terms);
            const std::string classCode = CodeText(table.classes[c].code);
            std::printf("%s\t%s\t%d\t%d\t%d\t%d\n", classCode.c_str(), subject.c_str(),
                        SumDayRange(rows[r], int(c), first, last), terms[0], terms[1], terms[2]);
            // A row without any day counts has no class entries, so this must come before days is
            // indexed by class.
            if (!args.days || rows[r].days.empty()) continue;
            // Both ends are included. When --to lies before --from the loop does not run at all.
            for (int d = first; d <= last; ++d) {
                // The first index is the class and the second the day number of the school year;
                // days without lessons are not printed.
                const int count = rows[r].days[c][std::size_t(d)];
                if (count > 0)
                    std::printf("%s\t%s\t%s\t%d\n", classCode.c_str(), subject.c_str(), MmddOfDay(d).c_str(), count);
            }
        }
    }
    // Success needs both: no period left unread and at least one timetable that was read. By now
    // the table is printed, so a caller has to look at the status to know whether the counts are
    // complete.
    return year.unread.empty() && !nothingRead ? kExitOk : kExitFailed;
}
