// Two programs (real processes running the program's own load and save code) work on one copy of
// the demo, their reads and writes interleaved in an order drawn from a seed, with a writer outside
// the lock adding lines to timetable files: after each run every version that was saved is in the
// folder, in a backup that a box named, or was read by whoever wrote over it
// (tests/harness/two_programs.h). bench/two_programs.cpp runs many more seeds.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/harness/two_programs.h"
#include "tests/support/test_support.h"

namespace {

fs::path Demo() { return fs::path(KELMOR_DEMO_DIR) / "demo-jhs"; }

void ExpectNothingLost(std::uint32_t seed, const TwoProgramsOptions& options = {}) {
    SCOPED_TRACE(seed);
    TempDir dir;
    const TwoProgramsRun run = RunTwoPrograms(Demo(), dir / "school", seed, options);
    EXPECT_TRUE(run.Passed()) << run.Report(60);
    EXPECT_GT(run.saves, 0) << run.Report(60);
}

// The timetables alone, with more operations a program: the orders where a timetable file made or
// changed by another writer meets this program's next save.
TwoProgramsOptions Timetables() {
    TwoProgramsOptions options;
    options.kinds = kTwoProgramsNamed | kTwoProgramsWork | kTwoProgramsReload;
    options.operationsPerProgram = 8;
    return options;
}

}  // namespace

// Every kind of operation, lines added outside the lock in each of these orders.
TEST(TwoPrograms, EveryVersionSavedIsKeptOrNamedInOrdersDrawnFromSeeds) {
    for (const std::uint32_t seed : {8u, 10u, 11u, 13u, 16u}) ExpectNothingLost(seed);
}

// The orders below each lost a version once; each is named for what it found.

// Program 1 saves the working timetable TEMP9999, which program 2 found missing when it read the
// folder: program 2's screen close must not write its own over it with no box (program 1's work
// left only in TEMP9999.BAK, which no box names).
TEST(TwoPrograms, AWorkingTimetableMadeMeanwhileIsNotWrittenOver) { ExpectNothingLost(21, Timetables()); }

// Program 2 saves 本番; another writer adds a line right after the rename puts the file in place,
// before the save's last step: program 2 must not take the line for its own and write over it at
// its next save.
TEST(TwoPrograms, ALineAddedRightAfterASaveIsNotTakenForTheProgramsOwn) { ExpectNothingLost(10, Timetables()); }

// Program 2's 環境設定 must not write klmdefs8.env over the settings program 1 saved since program 2
// read them.
TEST(TwoPrograms, SettingsSavedByAnotherProgramAreNotWrittenOver) { ExpectNothingLost(27); }

// Program 1 reads the folder again while program 2's save of the tables stands between its two
// renames (KLMTEAB0.DAT set aside as KLMTEAB0.BAK, the new file not yet in place): the load finds
// the table missing and leaves its backup where it is, so that program 2's new file takes its place.
TEST(TwoPrograms, ATableFoundMissingInAnotherProgramsSaveIsNotBroughtBackOverIt) { ExpectNothingLost(1); }
