// kelmor-bench: times automatic creation on the benchmark's schools.
//
//   kelmor-bench [--seeds N] [--optimise none|once|repeat] [--host headless|drawing|throttled|all]
//                [--work DIR] [--markdown FILE] [NAME...]
//
// Every school (or the ones named) is generated with its planted timetable, which is checked
// first. Then, for each seed 1..N, a child process runs the creation sequence of kelmor-cli create
// on the folder: load, link, automatic creation (placement, then the optimisation rounds: repair,
// exchange, scoring again, to their stop), rebuild. Each run reports CPU and wall time per step,
// the peak memory of its process, the units placed and left, the × cells and the twelve counters
// of the creation screen. Exit status: 0 done, 1 a school could not be made or a run failed, 2 usage.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_hosts.h"
#include "bench/quiet_stdout.h"
#include "bench/school_generator.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/creation_run.h"
#include "engine/store_verifier.h"
#include "platform/program_start.h"

namespace fs = std::filesystem;

namespace {

// main prints this on stdout for a lone --help or -h, and on stderr when ParseArguments refuses
// the command line. The defaults it states (5 seeds, repeat, headless) are the initial values in
// Options, so the two change together.
const char kUsage[] =
    "usage: kelmor-bench [--seeds N] [--optimise none|once|repeat] [--host headless|drawing|throttled|all]\n"
    "                    [--work DIR] [--markdown FILE] [NAME...]\n"
    "\n"
    "Generates the benchmark's schools (all, or those named) and runs automatic creation on each\n"
    "with seeds 1..N (default 5), each run in its own process. --optimise chooses the optimisation\n"
    "stage (default repeat: rounds to their stop). --host drawing draws the overview, the progress\n"
    "and the counters into a canvas in memory at every call, throttled at most once in 50 ms; all\n"
    "runs each seed with the three hosts (default: headless only). --work keeps\n"
    "the generated folders in DIR (default: a temporary folder, removed). --markdown also writes\n"
    "the tables to FILE.\n";

// The hosts a run can have.
constexpr int HOST_HEADLESS = 0;
// Both drawing kinds run the same DrawingHost; RunInChild turns the difference into its throttled
// flag.
constexpr int HOST_DRAWING = 1;
constexpr int HOST_THROTTLED = 2;

// The words match those that --host accepts. Any value other than the two drawing kinds reads as
// headless.
const char* HostName(int host) {
    return host == HOST_DRAWING ? "drawing" : host == HOST_THROTTLED ? "throttled" : "headless";
}

// The initial values stand for options that are not given. The schools are borrowed pointers,
// which Tables compares by address, so the specs must stay in place until the tables are built.
struct Options {
    int seeds = 5;
    int optimise = OPTIMISE_REPEAT;
    // Hosts to run each seed with: headless, drawing at every call, drawing throttled.
    std::vector<int> hosts{HOST_HEADLESS};
    // Empty means that main makes a temporary folder and removes it at the end.
    fs::path work;
    // Empty means that the tables go to stdout only.
    fs::path markdown;
    std::vector<const bench::SchoolSpec*> schools;
};

// Reads the arguments from left to right: a repeated option replaces its earlier value, while
// school names add up. A bad value returns false without a message of its own; main prints the
// usage after every refusal.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Whatever does not begin with "--" is taken as a school name, so "-h" beside other
        // arguments is looked up as a school.
        if (arg.rfind("--", 0) != 0) {
            const bench::SchoolSpec* spec = bench::FindBenchmarkSchool(arg);
            if (!spec) {
                std::fprintf(stderr, "kelmor-bench: no school %s\n", arg.c_str());
                return false;
            }
            options.schools.push_back(spec);
            continue;
        }
        // Every option takes a value, and this is checked before the option's name is. An unknown
        // option standing last is therefore reported as lacking a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelmor-bench: %s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--seeds") {
            // atoi gives 0 for text that does not start with a number, so "abc" falls below 1 and
            // is refused by the range check.
            options.seeds = std::atoi(value.c_str());
            if (options.seeds < 1 || options.seeds > 1000) return false;
        } else if (arg == "--optimise") {
            if (value == "none") options.optimise = OPTIMISE_NONE;
            else if (value == "once") options.optimise = OPTIMISE_ONCE;
            else if (value == "repeat") options.optimise = OPTIMISE_REPEAT;
            else return false;
        } else if (arg == "--host") {
            // Each choice replaces the whole list. "all" keeps headless first, because Tables
            // needs its median before it can compare the other hosts with it.
            if (value == "headless") options.hosts = {HOST_HEADLESS};
            else if (value == "drawing") options.hosts = {HOST_DRAWING};
            else if (value == "throttled") options.hosts = {HOST_THROTTLED};
            else if (value == "all") options.hosts = {HOST_HEADLESS, HOST_DRAWING, HOST_THROTTLED};
            else return false;
        } else if (arg == "--work") {
            options.work = value;
        } else if (arg == "--markdown") {
            options.markdown = value;
        } else {
            std::fprintf(stderr, "kelmor-bench: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    // No name given means all schools, in the order of the benchmark's list.
    if (options.schools.empty())
        for (const bench::SchoolSpec& s : bench::BenchmarkSchools()) options.schools.push_back(&s);
    return true;
}

// What a run's process sends back.
struct RunResult {
    // The whole struct crosses the pipe as raw bytes, so its members must stay plain values: a
    // string, a vector or a pointer would mean nothing in the parent.
    int ran = 0;       // 1 when the sequence ran to its end
    // Means something only when ran is 1; a sequence that stopped early leaves it 0 unchecked.
    int verified = 0;  // 1 when the store passed its check afterwards
    bench::StepTimes times;
    int counters[2][6] = {};  // [group][column]: 未定, ○, △, ×, 確定, 不可
    int givenUp = 0;
    int rounds = 0;
    // Counted by the host during the run. frames stays 0 for the headless host, which draws none.
    int progressCalls = 0, pumps = 0, counterDraws = 0, frames = 0;
};

// Filled in by the parent.
struct RunRecord {
    const bench::SchoolSpec* school = nullptr;
    int seed = 0;
    int host = HOST_HEADLESS;
    RunResult result;
    // Linux reports the peak in KiB; Tables divides it by 1024 for its MiB column.
    long peakKiB = 0;
};

// Does one run and fills in the result. It loads the school into the program's global tables and
// leaves them so, which is why RunSeed calls it only in a child that exits straight afterwards.
void RunInChild(const fs::path& folder, int seed, int optimise, int hostKind, RunResult& result) {
    // Declared before the host so that it outlives it: the host enters its phases on this clock.
    bench::PhaseClock clock;
    std::unique_ptr<bench::TimingHost> host;
    if (hostKind == HOST_HEADLESS) host = std::make_unique<bench::TimingHost>(clock);
    else host = std::make_unique<bench::DrawingHost>(clock, hostKind == HOST_THROTTLED);
    CreationRunOptions options;
    options.folder = folder;
    options.optimise = optimise;
    options.seeded = true;
    options.seed = unsigned(seed);
    // Two sources move the one clock: the sequence's stages through this callback, and the phases
    // within creation through the host's EnterPhase. The Creating stage counts as "other" until
    // the first phase is reported.
    options.onStage = [&](CreationStage stage) { clock.Enter(bench::StepOfStage(stage)); };
    CreationRunReport report;
    const int r = RunCreationSequence(*host, options, report);
    // Stopped before the store is verified, so the check costs the measured steps nothing.
    clock.Stop();
    result.times = clock.Times();
    // The times up to here are still sent, with ran 0 and all counters 0. The child exits normally
    // even so, and the run gets a row marked FAILED.
    if (r != CREATION_RUN_DONE) return;
    result.ran = 1;
    result.verified = VerifyStore().empty() ? 1 : 0;
    // The creation counters are kept per week as well; the result takes only the week the screen
    // shows.
    const int w = CounterWeekShown();
    for (int g = 0; g < 2; ++g)
        for (int c = 0; c < 6; ++c)
            result.counters[g][c] = g_pieceState.g_creationCounters[std::size_t(g)][std::size_t(c)][std::size_t(w)];
    result.givenUp = report.givenUp;
    result.rounds = host->Rounds();
    result.progressCalls = host->ProgressCalls();
    result.pumps = host->PumpCount();
    result.counterDraws = host->CounterDraws();
    // Only a DrawingHost counts frames; for the headless host the cast gives null.
    if (auto* drawing = dynamic_cast<bench::DrawingHost*>(host.get())) result.frames = drawing->Frames();
}

// write may take only part of the data, so this goes on from where it stopped until everything is
// out. A call interrupted by a signal is tried again.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 counts as failure too, or the loop could turn without end.
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// The counterpart of WriteAll, for a result that may arrive in pieces. False also when the pipe
// ends early, as it does when the child dies before it has written everything.
bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// Runs one seed in a child process, so that every run starts from a fresh process and its peak
// memory is its own.
bool RunSeed(const fs::path& folder, int seed, int optimise, int hostKind, RunResult& result, long& peakKiB) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    // Empties the output buffers before the fork; otherwise the child would inherit pending text
    // and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(pipeFds[0]);
        RunResult r;
        RunInChild(folder, seed, optimise, hostKind, r);
        // _exit skips the exit handlers and stream buffers inherited from the parent. Status 0
        // says only that the result was sent whole; whether the sequence succeeded is in the
        // result itself.
        _exit(WriteAll(pipeFds[1], &r, sizeof r) ? 0 : 1);
    }
    // The parent has to give up its own write end, or ReadAll would never see the end of the pipe
    // after a child's death and would wait forever.
    close(pipeFds[1]);
    // Read before waiting for the child: one that blocks on a full pipe cannot exit until somebody
    // reads.
    const bool read = ReadAll(pipeFds[0], &result, sizeof result);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage for all children would give the largest
    // peak of any run so far. The loop repeats a wait broken off by a signal.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    peakKiB = usage.ru_maxrss;
    // A child ended by a signal fails WIFEXITED, so a crash counts as a failed run even if its
    // result had arrived.
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Generates the school and checks its planted timetable, in a child process too (the parent keeps
// no tables).
bool MakeSchool(const bench::SchoolSpec& spec, const fs::path& folder) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        bench::GeneratedSchool school;
        std::string error;
        std::vector<std::string> problems;
        bool made = false;
        {
            // The inner block confines this object to the generation and the check; what they
            // yield is declared outside so that it can be reported afterwards.
            bench::QuietStdout quiet;
            made = bench::GenerateSchool(spec, folder, school, error);
            // A school that was not made has no timetable to check. Its list of problems stays
            // empty, so the exit status below has to test both.
            if (made) problems = bench::CheckPlantedTimetable(folder, school.planted, "PLANTED");
        }
        if (!made) std::fprintf(stderr, "kelmor-bench: %s: %s\n", spec.name.c_str(), error.c_str());
        for (const std::string& p : problems) std::fprintf(stderr, "kelmor-bench: %s: %s\n", spec.name.c_str(), p.c_str());
        // _exit flushes nothing, so buffered text must go out here.
        std::fflush(nullptr);
        _exit(made && problems.empty() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Nanoseconds to milliseconds: 1500000 gives 1.5.
double Ms(std::int64_t ns) { return double(ns) / 1e6; }

// CPU or wall time of the optimisation stage: its rounds' three steps and the rest of it.
std::int64_t OptimisationNs(const std::array<std::int64_t, bench::STEP_COUNT>& t) {
    // The clock books each moment to one step only, so the time of the rounds' three steps is not
    // in STEP_OPTIMISATION and the four add up without counting anything twice.
    return t[bench::STEP_OPTIMISATION] + t[bench::STEP_REPAIR] + t[bench::STEP_EXCHANGE] + t[bench::STEP_RESCORING];
}
std::int64_t CreationNs(const std::array<std::int64_t, bench::STEP_COUNT>& t) {
    return t[bench::STEP_PLACEMENT] + OptimisationNs(t);
}

// Sums columns 1 to 4 (○, △, ×, 確定) of both groups. A group with 2, 10, 3, 1, 20, 0 adds 34.
int Placed(const RunResult& r) {
    int n = 0;
    for (int g = 0; g < 2; ++g)
        for (int c = 1; c <= 4; ++c) n += r.counters[g][c];
    return n;
}
// Columns 0 and 5 (未定, 不可) of both groups; together with Placed this covers each column once.
int Left(const RunResult& r) { return r.counters[0][0] + r.counters[1][0] + r.counters[0][5] + r.counters[1][5]; }
// These units are in Placed as well: a × is a placed unit, not one left over.
int Crosses(const RunResult& r) { return r.counters[0][3] + r.counters[1][3]; }

// The counters of a group in the screen's column order: 未定 確定 ○ △ × 不可.
std::string CounterText(const RunResult& r, int group) {
    // Maps the screen's order to the stored one: counters stored as 2, 10, 3, 1, 20, 0 come out as
    // "2 20 10 3 1 0".
    static const int kColumns[] = {0, 4, 1, 2, 3, 5};
    std::string text;
    for (int column : kColumns) {
        if (!text.empty()) text += " ";
        text += std::to_string(r.counters[group][column]);
    }
    return text;
}

// The format must take exactly one double. A result longer than 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The tables, as Markdown.
std::string Tables(const std::vector<RunRecord>& records, const Options& options) {
    // Builds two tables: one row per run, then one per school and host over the seeds. Header,
    // alignment row and cells are written separately, so a column added or moved must change in
    // all three.
    std::string out;
    out += "### Runs\n\n";
    out += "CPU milliseconds per step; creation = placement + optimisation (repair, exchange, rescoring and the "
           "rest of the stage); wall milliseconds of creation; peak resident memory of the run's process.\n\n";
    out += "| school | seed | host | placement | repair | exchange | rescoring | optimisation | creation CPU | "
           "creation wall | rounds | load+link CPU | peak MiB | placed | left | × | 普通 未定 確定 ○ △ × 不可 | "
           "特別 未定 確定 ○ △ × 不可 | check |\n";
    out += "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|\n";
    for (const RunRecord& rec : records) {
        const auto& cpu = rec.result.times.cpuNs;
        const auto& wall = rec.result.times.wallNs;
        // An engine whose rounds do not report their steps leaves the whole stage undivided.
        const bool divided = rec.result.rounds > 0 || OptimisationNs(cpu) == 0;
        // Shows a dash where the stage took time but no round was reported. A run whose
        // optimisation took no time shows 0.0 instead.
        auto step = [&](int s) { return divided ? Format("%.1f", Ms(cpu[std::size_t(s)])) : std::string("–"); };
        out += "| " + rec.school->name + " | " + std::to_string(rec.seed) + " | " + HostName(rec.host) + " | " +
               Format("%.1f", Ms(cpu[bench::STEP_PLACEMENT])) + " | " + step(bench::STEP_REPAIR) + " | " +
               step(bench::STEP_EXCHANGE) + " | " + step(bench::STEP_RESCORING) + " | " +
               Format("%.1f", Ms(OptimisationNs(cpu))) + " | **" + Format("%.1f", Ms(CreationNs(cpu))) + "** | " +
               Format("%.1f", Ms(CreationNs(wall))) + " | " + (divided ? std::to_string(rec.result.rounds) : "–") + " | " +
               Format("%.1f", Ms(cpu[bench::STEP_LOAD] + cpu[bench::STEP_LINK])) + " | " +
               Format("%.1f", double(rec.peakKiB) / 1024.0) + " | " + std::to_string(Placed(rec.result)) + " | " +
               std::to_string(Left(rec.result)) + " | " + std::to_string(Crosses(rec.result)) + " | " +
               CounterText(rec.result, 0) + " | " + CounterText(rec.result, 1) + " | " +
               (rec.result.ran ? (rec.result.verified ? "ok" : "INCONSISTENT") : "FAILED") + " |\n";
    }

    out += "\n### Per school (over the seeds)\n\n";
    out += "| school | host | runs | creation CPU ms min / median / max | × headless | wall ms median | "
           "runs without × | × min / max | left min / max | pumps | progress | counter draws | frames |\n";
    out += "|---|---|---:|---|---:|---:|---:|---|---|---:|---:|---:|---:|\n";
    for (const bench::SchoolSpec* school : options.schools) {
        // Starts again for each school and is set by the headless row, which must therefore come
        // before the others. Without headless runs it stays 0 and the ratio column shows a dash.
        double headlessMedian = 0;
        for (int host : options.hosts) {
            std::vector<const RunRecord*> runs;
            for (const RunRecord& rec : records)
                if (rec.school == school && rec.host == host) runs.push_back(&rec);
            // A school that could not be made, or whose runs all failed to report, gets no row.
            if (runs.empty()) continue;
            std::vector<double> cpu, wall;
            // The minima start far above any real count, so the first run replaces them.
            int clean = 0, crossMin = 1 << 30, crossMax = 0, leftMin = 1 << 30, leftMax = 0;
            for (const RunRecord* rec : runs) {
                cpu.push_back(Ms(CreationNs(rec->result.times.cpuNs)));
                wall.push_back(Ms(CreationNs(rec->result.times.wallNs)));
                const int x = Crosses(rec->result), l = Left(rec->result);
                // Stricter than the column's heading: a run counts only when it has no × and no
                // unit left either.
                if (x == 0 && l == 0) ++clean;
                crossMin = std::min(crossMin, x);
                crossMax = std::max(crossMax, x);
                leftMin = std::min(leftMin, l);
                leftMax = std::max(leftMax, l);
            }
            std::sort(cpu.begin(), cpu.end());
            std::sort(wall.begin(), wall.end());
            // Pumps, progress calls, counter draws and frames are those of the last seed recorded,
            // not an average.
            const RunResult& last = runs.back()->result;
            // The upper middle for an even number: 5 runs take the third value, 4 runs the third
            // as well.
            const double median = cpu[cpu.size() / 2];
            if (host == HOST_HEADLESS) headlessMedian = median;
            // The ratio compares medians: 300 ms against a headless 200 ms gives 1.50, and the
            // headless row itself gives 1.00.
            out += "| " + school->name + " | " + HostName(host) + " | " + std::to_string(runs.size()) + " | " +
                   Format("%.1f", cpu.front()) + " / " + Format("%.1f", median) + " / " + Format("%.1f", cpu.back()) +
                   " | " + (headlessMedian > 0 ? Format("%.2f", median / headlessMedian) : std::string("–")) + " | " +
                   Format("%.1f", wall[wall.size() / 2]) + " | " +
                   std::to_string(clean) + " | " + std::to_string(crossMin) + " / " + std::to_string(crossMax) + " | " +
                   std::to_string(leftMin) + " / " + std::to_string(leftMax) + " | " + std::to_string(last.pumps) +
                   " | " + std::to_string(last.progressCalls) + " | " + std::to_string(last.counterDraws) + " | " +
                   std::to_string(last.frames) + " |\n";
        }
    }
    return out;
}

}  // namespace

// Makes each school once, then runs every seed with every host on its folder. A failure sets the
// exit status and the work goes on, so the tables still show whatever succeeded.
int main(int argc, char** argv) {
    StartProgram();
    Options options;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!ParseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    bool temporary = false;
    if (options.work.empty()) {
        // mkdtemp writes the folder's name over the X's, so this must be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kelmor-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "kelmor-bench: no temporary folder\n");
            return 1;
        }
        options.work = pattern;
        // Only a folder made here is removed at the end; one given by --work stays.
        temporary = true;
    }
    fs::create_directories(options.work, ec);

    int status = 0;
    std::vector<RunRecord> records;
    for (const bench::SchoolSpec* school : options.schools) {
        const fs::path folder = options.work / school->name;
        std::fprintf(stderr, "kelmor-bench: %s: generating\n", school->name.c_str());
        if (!MakeSchool(*school, folder)) {
            status = 1;
            continue;
        }
        for (int seed = 1; seed <= options.seeds; ++seed) {
            // The hosts of one seed run one after another, before the next seed.
            for (int host : options.hosts) {
                RunRecord rec;
                rec.school = school;
                rec.seed = seed;
                rec.host = host;
                // A run that sent back no result is only reported and gets no row. One that came
                // back unfinished or inconsistent also sets the status but keeps its row.
                if (!RunSeed(folder, seed, options.optimise, host, rec.result, rec.peakKiB)) {
                    std::fprintf(stderr, "kelmor-bench: %s seed %d: the run failed\n", school->name.c_str(), seed);
                    status = 1;
                    continue;
                }
                if (!rec.result.ran || !rec.result.verified) status = 1;
                // Progress goes to stderr, so that stdout carries the tables alone and can be
                // redirected.
                std::fprintf(stderr, "kelmor-bench: %s seed %d %s: creation %.1f ms CPU, %d ×, %d left\n",
                             school->name.c_str(), seed, HostName(host),
                             Ms(CreationNs(rec.result.times.cpuNs)), Crosses(rec.result), Left(rec.result));
                records.push_back(rec);
            }
        }
    }
    const std::string tables = Tables(records, options);
    std::fputs(tables.c_str(), stdout);
    if (!options.markdown.empty()) {
        if (std::FILE* f = std::fopen(options.markdown.string().c_str(), "wb")) {
            std::fputs(tables.c_str(), f);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "kelmor-bench: cannot write %s\n", options.markdown.string().c_str());
            status = 1;
        }
    }
    // The error code keeps a failed removal from throwing; the exit status is not touched by it.
    if (temporary) fs::remove_all(options.work, ec);
    return status;
}
