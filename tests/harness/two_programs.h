#pragma once
// Two programs on one data folder, their reads and writes interleaved in an order drawn from a
// seed. Each program is a real process (a child of this one) that runs the program's own load and
// save code on a copy of the junior-high demo: it starts as the window starts, then edits and saves
// the tables (the save of every modified table), the plan file tangen.dat, the named timetable 本番
// (時間割保存), the working timetable TEMP9999 (a screen's close), the settings klmdefs8.env, or
// reads the folder again (読み直し; also after every save refused with a box, as the window offers).
// Each program stops before every step that changes the disk and before each operation, and this
// process lets one of them go on at a time. Where a program has just put a timetable file in place
// and holds the folder, a third writer outside the lock (an older program, an editor) may add a line
// to that file, as one may do between the rename and anything the program does after it.
//
// After the run, every version that a writer put on disk must be in the folder, or in a backup
// whose name a box of either program said, unless a later version of that file was written by a
// writer that had read it (its own writer, or a program that read the folder since): a version
// written over without being read, and kept in no backup that a box named, is lost.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The kinds of operation a program draws from (a bit each).
enum TwoProgramsKind : unsigned {
    kTwoProgramsTables = 1u << 0,
    kTwoProgramsPlan = 1u << 1,
    kTwoProgramsNamed = 1u << 2,
    kTwoProgramsWork = 1u << 3,
    kTwoProgramsSettings = 1u << 4,
    kTwoProgramsReload = 1u << 5,
    kTwoProgramsAll = (1u << 6) - 1,
};

struct TwoProgramsOptions {
    unsigned kinds = kTwoProgramsAll;
    int operationsPerProgram = 6;
    // Whether the writer outside the lock adds lines to timetable files the programs put in place.
    bool outsideWriter = true;
};

struct TwoProgramsRun {
    std::uint32_t seed = 0;
    // The order in which the writers went on, one entry a stretch ("1 work", "2 step", "0 adds a line
    // to 本番.KLM" ...), and each program's results and boxes.
    std::vector<std::string> log;
    // The versions lost, each said with who wrote it and who wrote over it.
    std::vector<std::string> lost;
    // What went wrong with the run itself (a program that died or stopped answering).
    std::string error;
    int versions = 0;       // versions put on disk by the programs and the outside writer
    int saves = 0;          // saves that the programs reported done
    int refused = 0;        // saves refused (with a box, or by the lock)
    int outsideLines = 0;   // lines the outside writer added
    int stretches = 0;      // times a writer was let go on
    bool Passed() const { return lost.empty() && error.empty(); }
    // The run said in lines: the seed, the losses, then the log's last lines.
    std::string Report(std::size_t logLines = 40) const;
};

// Runs the two programs on a fresh copy of the demo in folder (made, and left there for a look).
TwoProgramsRun RunTwoPrograms(const fs::path& demo, const fs::path& folder, std::uint32_t seed,
                              const TwoProgramsOptions& options = {});
