// kelmor-cli free-teachers DIR --date MMDD --period N [--sort teacher|area|class|count]
#include "tools/cli/free_teachers_command.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/creation_run.h"
#include "models/exam/free_teachers.h"
#include "platform/sjis_codec.h"
#include "tools/cli/cli_common.h"

const char kFreeTeachersUsage[] =
    "\n"
    "free-teachers:\n"
    "  kelmor-cli free-teachers DIR --date MMDD --period N [--sort teacher|area|class|count]\n"
    "                           [--edition 2|3]\n"
    "      lists the teachers free to supervise a self-study period (自習監督検索): those without\n"
    "      a piece or a meeting in period N of the day of MMDD, in the timetable that the period\n"
    "      list (klmkik00.dat) names for that date (the data of the period's folder when it has\n"
    "      one), sorted as the sort dialog sorts (先生名 teacher code, 教科名 subject-area code,\n"
    "      クラス名 homeroom class code, 実績 self-study count; ties keep table order). One\n"
    "      tab-separated line per teacher: teacher code, name, subject-area code, homeroom class\n"
    "      code, self-study count. A date outside the school's days, or a period list that names\n"
    "      no timetable, is an error (1).\n";

namespace {

using cli::kExitFailed;
using cli::kExitOk;
using cli::kExitUsage;

struct FreeArguments {
    fs::path folder;
    int edition = 0;
    std::string date;
    int period = 0;
    int key = FREE_SORT_TEACHER;
};

bool ParseKey(const std::string& text, int& key) {
    static const char* const kKeys[] = {"teacher", "area", "class", "count"};
    for (int k = 0; k < 4; ++k)
        if (text == kKeys[k]) {
            key = k;
            return true;
        }
    return false;
}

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
    if (args.date.size() != 4 || !ParseMmdd(args.date.c_str(), month, day)) {
        std::fprintf(stderr, "kelmor-cli: --date takes a date as MMDD\n");
        return false;
    }
    return true;
}

// The node of the period list whose dates hold the date (a period before the whole year); the
// whole year when none does. -1 without a period list.
int NodeOfDate(const std::vector<PeriodRec>& list, const std::string& mmdd) {
    const int day = SchoolYearDateKey(mmdd.c_str());
    for (std::size_t n = 1; n < list.size(); ++n) {
        const std::string start(list[n].start, 4), end(list[n].end, 4);
        if (SchoolYearDateKey(start.c_str()) <= day && day <= SchoolYearDateKey(end.c_str())) return int(n);
    }
    return list.empty() ? -1 : 0;
}

std::string Trimmed(const char* field, int n) {
    std::string text = FieldText(field, n);
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string NameOf(const char* code) {
    std::array<char, 24> name{};
    return LookupCodeName(code, name) < 0 ? std::string() : SjisToUtf8(Trimmed(name.data(), 10));
}

// The day of the cycle on which the date falls: the weekday (Monday 1) in the weekly mode; in the
// two-week modes the weeks alternate from the week of the period's start. 0 when the school does
// not keep that day.
int CycleDayOfDate(const std::string& mmdd, const std::string& periodStart) {
    const auto& s = g_settings;
    std::chrono::sys_days date{}, start{};
    if (!MmddToTime(mmdd.c_str(), s.g_schoolYear, date)) return 0;
    const int weekday = int(std::chrono::weekday(date).iso_encoding());  // Monday 1 .. Sunday 7
    if (s.g_timetableMode == TT_MODE_WEEKLY || !MmddToTime(periodStart.c_str(), s.g_schoolYear, start)) {
        return weekday <= s.g_cycleDays ? weekday : 0;
    }
    const auto mondayOf = [](std::chrono::sys_days d) {
        return d - (std::chrono::weekday(d) - std::chrono::Monday);
    };
    const int weeks = int((mondayOf(date) - mondayOf(start)).count() / 7);
    const int week1Days = std::max(1, s.g_week1Days);
    const int inWeek = weeks % 2 == 0 ? week1Days : s.g_cycleDays - week1Days;
    if (weekday > inWeek) return 0;
    return (weeks % 2 == 0 ? 0 : week1Days) + weekday;
}

}  // namespace

int RunFreeTeachersCommand(int argc, char** argv) {
    FreeArguments args;
    if (!ParseFreeArguments(argc, argv, args)) {
        std::fputs(kFreeTeachersUsage, stderr);
        return kExitUsage;
    }
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    const int read = ReadPeriodListFile(ResolveExistingPath(args.folder, kPeriodListFileName), list, problems);
    const int node = read == 0 ? NodeOfDate(list, args.date) : -1;
    const std::string timetable = node >= 0 ? PeriodTimetableFileName(list[std::size_t(node)]) : std::string();
    if (timetable.empty()) {
        std::fprintf(stderr, "kelmor-cli: the period list of %s names no timetable for %s\n",
                     args.folder.string().c_str(), args.date.c_str());
        return kExitFailed;
    }
    // A period keeps its own data beside the whole year's when its folder is there.
    fs::path dataFolder = args.folder;
    if (node > 0) {
        g_settings.g_dataFolder = args.folder;
        const fs::path own = PeriodFolderForDates(list[std::size_t(node)].start, list[std::size_t(node)].end);
        std::error_code ec;
        if (!own.empty() && fs::is_directory(own, ec)) dataFolder = own;
    }
    const int loaded = LoadCreationFolder(dataFolder, args.edition, [](const DataFileReport& r) {
        std::fprintf(stderr, "kelmor-cli: %s did not load (%d)\n", r.fileName.c_str(), r.result);
    });
    if (loaded != CREATION_RUN_DONE) {
        std::fprintf(stderr, "kelmor-cli: the data folder %s did not load\n", dataFolder.string().c_str());
        return kExitFailed;
    }
    PrepareCreationStore();
    if (OpenStartTimetable(args.folder, timetable) != CREATION_RUN_DONE) {
        std::fprintf(stderr, "kelmor-cli: the timetable %s could not be read\n", timetable.c_str());
        return kExitFailed;
    }
    const std::string start = node >= 0 ? std::string(list[std::size_t(node)].start, 4) : std::string("0401");
    const int day = CycleDayOfDate(args.date, start);
    if (day == 0) {
        std::fprintf(stderr, "kelmor-cli: %s is not a day of the school's timetable\n", args.date.c_str());
        return kExitFailed;
    }
    if (args.period < 1 || args.period > g_settings.g_periodsPerDay) {
        std::fprintf(stderr, "kelmor-cli: the school has periods 1 to %d\n", g_settings.g_periodsPerDay);
        return kExitFailed;
    }
    for (int t : BuildFreeTeacherList(day, args.period, args.key)) {
        const TeacherRec& rec = g_store.g_teachers[std::size_t(t)];
        std::printf("%s\t%s\t%s\t%s\t%d\n", Trimmed(rec.code, CODE_LEN).c_str(), NameOf(rec.code).c_str(),
                    Trimmed(rec.subjectArea, CODE_LEN).c_str(), Trimmed(rec.homeroomClass, CODE_LEN).c_str(),
                    rec.selfStudyCount);
    }
    return kExitOk;
}
