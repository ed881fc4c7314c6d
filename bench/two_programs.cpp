// kelmor-bench-two-programs: the two-programs harness (tests/harness/two_programs.h) over many
// seeds. Two real processes run the program's own load and save code on one copy of the demo, their
// steps interleaved in an order drawn from each seed; a run that loses a version is reported with
// what was lost and the order that lost it, and the seeds are summed up at the end.
//
//   kelmor-bench-two-programs DEMO WORK [FIRST [COUNT [KINDS [OPERATIONS]]]]
//
// DEMO is a demo school folder (made_demo/demo-jhs of the build), WORK a folder for the copies
// (emptied and made anew for each seed; the last copy stays for a look). FIRST the first seed (1),
// COUNT the number of seeds (100), KINDS the operations drawn, as a list of tables, plan, named,
// work, settings, reload separated by commas (all), OPERATIONS the operations of each program (6).
// Exit status: 0 every seed kept every version, 1 some did not, 2 usage.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "platform/program_start.h"
#include "tests/harness/two_programs.h"

int main(int argc, char** argv) {
    StartProgram();
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelmor-bench-two-programs DEMO WORK [FIRST [COUNT [KINDS [OPERATIONS]]]]\n");
        return 2;
    }
    const fs::path demo = argv[1], work = argv[2];
    const unsigned long first = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1;
    const unsigned long count = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 100;
    TwoProgramsOptions options;
    if (argc > 5) {
        static const std::map<std::string, unsigned> kNames = {
            {"tables", kTwoProgramsTables}, {"plan", kTwoProgramsPlan},         {"named", kTwoProgramsNamed},
            {"work", kTwoProgramsWork},     {"settings", kTwoProgramsSettings}, {"reload", kTwoProgramsReload}};
        options.kinds = 0;
        std::stringstream list(argv[5]);
        for (std::string name; std::getline(list, name, ',');) {
            const auto kind = kNames.find(name);
            if (kind == kNames.end()) {
                std::fprintf(stderr, "kelmor-bench-two-programs: no kind %s\n", name.c_str());
                return 2;
            }
            options.kinds |= kind->second;
        }
    }
    if (argc > 6) options.operationsPerProgram = std::atoi(argv[6]);
    int failed = 0, versions = 0, saves = 0, refused = 0, lines = 0;
    std::map<std::string, int> lostFiles;
    const auto start = std::chrono::steady_clock::now();
    for (unsigned long seed = first; seed < first + count; ++seed) {
        const TwoProgramsRun run = RunTwoPrograms(demo, work / "school", std::uint32_t(seed), options);
        versions += run.versions;
        saves += run.saves;
        refused += run.refused;
        lines += run.outsideLines;
        if (!run.Passed()) {
            ++failed;
            for (const std::string& lost : run.lost) ++lostFiles[lost.substr(0, lost.find(' '))];
            std::printf("%s\n", run.Report(60).c_str());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seeds %lu-%lu: %lu runs, %d lost a version; %d versions, %d saves, %d refused, %d lines added "
                "outside the lock; %.1f s\n",
                first, first + count - 1, count, failed, versions, saves, refused, lines, seconds);
    for (const auto& [file, n] : lostFiles) std::printf("  lost in %s: %d\n", file.c_str(), n);
    return failed == 0 ? 0 : 1;
}
