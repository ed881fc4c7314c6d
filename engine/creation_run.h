#pragma once
// Automatic creation on a data folder without the window: the folder loaded as the program's
// start-up loads it, the store brought up to date as the creation screen does when it opens, one
// run as the run dialog starts it (placement of every piece, then the chosen optimisation) and the
// grids rebuilt as the screen does after a run. The command line's create and the benchmark run
// this same sequence; what they print, check and write afterwards is theirs.
//
// No data file of the folder is written: the loaders' restorations, the start-up conversions and
// the linking run with writing switched off.
#include <filesystem>
#include <functional>
#include <string>

#include "data/store/startup_load.h"
#include "engine/creation_host.h"

namespace fs = std::filesystem;

// The steps of the sequence, each announced before it begins.
enum class CreationStage { Loading, Linking, Opening, Creating, Rebuilding };

struct CreationRunOptions {
    fs::path folder;
    // EDITION_SENIOR_HIGH or EDITION_JUNIOR_HIGH; 0: the Kelmor.ini read for the folder, else senior high
    int edition = 0;
    int optimise = OPTIMISE_ONCE;
    // The saved timetable of the folder to start from (its name, with or without ".klm"), opened
    // after the load as the start-up opens the timetable chosen there, so that its fixed cells
    // stay fixed; empty: an empty timetable.
    std::string timetable;
    // Starts the engine's generator at seed before the run; otherwise it goes on from where it is
    // (the sequence of a fresh start in a new process).
    bool seeded = false;
    unsigned seed = 1;
    std::function<void(CreationStage)> onStage;
    // Each data file that did not load (a file missing as a school may lack it is not reported:
    // LoadedAsTheProgramTakesIt).
    DataFileReporter onFileFailed;
};

// Results of LoadCreationFolder and RunCreationSequence.
inline constexpr int CREATION_RUN_DONE = 0;
inline constexpr int CREATION_RUN_NO_FOLDER = 1;   // the folder does not exist
inline constexpr int CREATION_RUN_NOT_LOADED = 2;  // a data file did not load (all were tried)
inline constexpr int CREATION_RUN_NO_MEMORY = 3;   // the tables could not be allocated
inline constexpr int CREATION_RUN_NO_TIMETABLE = 4;  // the timetable to start from could not be read
inline constexpr int CREATION_RUN_IMPORT_CUT_SHORT = 5;  // the folder holds an import cut short: nothing loaded

struct CreationRunReport {
    // 不可 cells of the counter week when the run ended, before the rebuild returned them.
    int givenUp = 0;
    // The run placed pairs of pieces in the swapped order: their kinds changed in memory and the
    // piece table is marked modified.
    bool pairsSwapped = false;
};

// Loads the folder at the edition (0: the Kelmor.ini the program reads for the folder, else senior
// high: ReadDataFolderEdition) with writing switched off. One of the CREATION_RUN_ results.
[[nodiscard]] int LoadCreationFolder(const fs::path& folder, int edition, const DataFileReporter& onFileFailed);

// What the start-up does after loading (the piece kinds, the fixed names, the duties recoded as
// meetings, the unused Saturday periods of the fixed two-week mode), then what the creation screen
// does when it opens: the tables linked when they never were, week 0 targeted and the timetable
// rebuilt. Writes nothing.
void PrepareCreationStore();

// The counter week that the creation screen shows for the target week.
int CounterWeekShown();

// Opens the saved timetable name (".klm" may end it) of folder over the prepared store, as the
// start-up opens the timetable chosen in its data dialog, then brings the store up to date as the
// creation screen does when it opens (the piece order built, week 0 targeted). The fixed cells of
// the file stay fixed. CREATION_RUN_DONE, or CREATION_RUN_NO_TIMETABLE when the name is not a
// timetable name or its .KLM file (or the .KL2 of the two-week modes) is missing or damaged; the
// timetable is then empty.
int OpenStartTimetable(const fs::path& folder, const std::string& name);

// One run on the store as the creation screen starts it: every placed piece scored again, the run
// with the options of g_engine on the target week (RunAutoCreation), then the grids rebuilt as the
// screen rebuilds them after a run and the overview and the counters drawn through the host. The
// 不可 cells of the counter week when the run ended, before the rebuild returned them.
// beforeRebuild, when given, is called between the run and the rebuild.
int RunCreationOnStore(CreationHost& host, const std::function<void()>& beforeRebuild = {});

// The whole sequence: load, prepare, the timetable to start from opened (when one is named), the
// run with the run dialog's defaults and the chosen optimisation (RunCreationOnStore).
// Automatic creation never writes data files; the caller saves the timetable when it wants it.
// One of the CREATION_RUN_ results; nothing after the load runs unless it is CREATION_RUN_DONE.
int RunCreationSequence(CreationHost& host, const CreationRunOptions& options, CreationRunReport& report);
