// kelmor-bench-gen: writes the benchmark's schools as data folders, each with its planted
// timetable checked and saved in the folder as PLANTED.KLM.
//
//   kelmor-bench-gen OUTDIR [NAME...]
//
// Without names every school of the creation benchmark is written (OUTDIR/NAME); the command-line
// benchmark's own schools (large-66, jhs-36, jhs-99) only when named. Exit status: 0 every school
// written and its planted timetable clean; 1 a school failed; 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/quiet_stdout.h"
#include "bench/school_generator.h"
#include "platform/program_start.h"

namespace {

const char kUsage[] =
    "usage: kelmor-bench-gen OUTDIR [NAME...]\n"
    "\n"
    "Writes the benchmark's schools into OUTDIR/NAME, each with a planted timetable that places\n"
    "every piece without a × cell (checked with the engine, saved as PLANTED.KLM). Schools:\n";

int Usage() {
    std::fputs(kUsage, stderr);
    for (const bench::SchoolSpec& s : bench::BenchmarkSchools()) std::fprintf(stderr, "  %s\n", s.name.c_str());
    for (const bench::SchoolSpec& s : bench::CommandLineSchools()) std::fprintf(stderr, "  %s (when named)\n", s.name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    StartProgram();
    if (argc < 2 || argv[1][0] == '-') return Usage();
    const fs::path out = argv[1];
    std::vector<const bench::SchoolSpec*> schools;
    for (int i = 2; i < argc; ++i) {
        const bench::SchoolSpec* spec = bench::FindBenchmarkSchool(argv[i]);
        if (!spec) {
            std::fprintf(stderr, "kelmor-bench-gen: no school %s\n", argv[i]);
            return Usage();
        }
        schools.push_back(spec);
    }
    if (schools.empty())
        for (const bench::SchoolSpec& s : bench::BenchmarkSchools()) schools.push_back(&s);

    int status = 0;
    std::printf("school\tclasses\tteachers\trooms\tdays x periods\tlessons\tpieces\tunits\tteacher load\tunavailable\n");
    for (const bench::SchoolSpec* spec : schools) {
        const fs::path folder = out / spec->name;
        bench::GeneratedSchool school;
        std::string error;
        bool made = false;
        std::vector<std::string> problems;
        {
            bench::QuietStdout quiet;
            made = bench::GenerateSchool(*spec, folder, school, error);
            if (made) problems = bench::CheckPlantedTimetable(folder, school.planted, "PLANTED");
        }
        if (!made) {
            std::fprintf(stderr, "kelmor-bench-gen: %s: %s\n", spec->name.c_str(), error.c_str());
            status = 1;
            continue;
        }
        for (const std::string& problem : problems)
            std::fprintf(stderr, "kelmor-bench-gen: %s: %s\n", spec->name.c_str(), problem.c_str());
        if (!problems.empty()) status = 1;
        std::printf("%s\t%d\t%d\t%d\t%d x %d\t%d\t%d\t%d\t%d-%d\t%d\n", spec->name.c_str(), spec->classes, spec->teachers,
                    spec->specialRooms, spec->days, spec->periods, school.lessons, school.pieces, school.units,
                    school.minTeacherLoad, school.maxTeacherLoad, school.unavailableSlots);
    }
    return status;
}
