/*
 * Takes a data folder through loading, linking, an optional start timetable and automatic
 * creation, and returns a result code. RunCreationSequence calls the steps in that order and
 * returns at the first that fails. They pass their results on through the global store, settings
 * and g_engine, not through arguments, so each relies on the one before. Loading, preparing and
 * opening run with writing switched off; the creation itself runs under the caller's setting.
 */
#include "engine/creation_run.h"

#include <system_error>
#include <vector>

#include "data/files/installation_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/master/code_dict.h"
#include "data/master/startup_conversions.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"

namespace {

// Counter column 不可.
constexpr int kColumnGivenUp = 5;

void Announce(const CreationRunOptions& options, CreationStage stage) {
    if (options.onStage) options.onStage(stage);
}

int GivenUpCells(int w) {
    const auto& counters = g_pieceState.g_creationCounters;
    return counters[0][kColumnGivenUp][std::size_t(w)] + counters[1][kColumnGivenUp][std::size_t(w)];
}

// Writing switched off for the lifetime of the guard.
class WritingOff {
public:
    // The earlier value is saved instead of assuming writing was on, so a guard inside another one
    // restores off.
    WritingOff() : m_saved(g_settings.g_updateSetting) { g_settings.g_updateSetting = kUpdateOff; }
    ~WritingOff() { g_settings.g_updateSetting = m_saved; }
    WritingOff(const WritingOff&) = delete;
    WritingOff& operator=(const WritingOff&) = delete;

private:
    int m_saved;
};

}  // namespace


int LoadCreationFolder(const fs::path& folder, int edition, const DataFileReporter& onFileFailed) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return CREATION_RUN_NO_FOLDER;
    WritingOff off;
    // Edition 0 means not given: the edition is then read from the folder.
    const int level = edition != 0 ? edition : ReadDataFolderEdition(EDITION_SENIOR_HIGH, folder);
    std::vector<DataFileReport> reports;
    const int result = LoadDataFolder(folder, level, [&](const DataFileReport& r) { reports.push_back(r); });
    if (result == kLoadFolderImportCutShort) return CREATION_RUN_IMPORT_CUT_SHORT;
    if (result != 0) return CREATION_RUN_NO_MEMORY;
    // A missing file is judged with the whole folder read: the pieces, read last, name the lessons.
    bool well = true;
    // The loop goes on after a failure, so the caller hears of every file that did not load, not
    // just the first.
    for (const DataFileReport& r : reports) {
        if (LoadedAsTheProgramTakesIt(r)) continue;
        if (onFileFailed) onFileFailed(r);
        well = false;
    }
    return well ? CREATION_RUN_DONE : CREATION_RUN_NOT_LOADED;
}

void PrepareCreationStore() {
    WritingOff off;
    RefreshPieceKinds();
    SyncOtherNames();
    RecodeDutiesAsMeetings();
    if (g_settings.g_timetableMode == TT_MODE_FIXED) {
        for (int p = 1; p <= g_settings.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p) {
            // A link packs two numbers as tens and units: 63 gives 6 and 3. Zero or less means no
            // link for that period.
            const int link = g_settings.g_saturdayLinks[std::size_t(p)];
            if (link > 0) SetSchoolSlotState(link / 10, link % 10, CELL_UNUSABLE);
        }
    }
    // A store that is already linked skips this, but the rebuild below runs either way.
    if (g_flags.g_linkState == 0) {
        RelinkAndRebuild();
        g_flags.g_dataChangeLevel = 0;
    }
    g_engine.g_targetWeek = 0;
    RebuildTimetable(nullptr);
}

int CounterWeekShown() {
    return g_settings.g_timetableMode == TT_MODE_VARIABLE && g_engine.g_targetWeek == 1 ? 1 : 0;
}

int OpenStartTimetable(const fs::path& folder, const std::string& name) {
    const std::string base = TimetablePairName(name);
    if (!IsValidTimetableName(base)) return CREATION_RUN_NO_TIMETABLE;
    WritingOff off;
    RefreshSlotTables();
    if (LoadTimetableFiles(folder, base, 0) != 0) {
        // Nothing of a pair that did not load whole stays placed.
        RefreshSlotTables();
        RebuildTimetable(nullptr);
        return CREATION_RUN_NO_TIMETABLE;
    }
    // The names are set only once the pair has loaded, so a failed opening leaves the earlier ones
    // in place.
    g_texts.g_timetableName = base;
    g_timetableFiles.g_openedTimetableName = base;
    g_flags.g_linkState = 1;
    g_flags.g_dataChangeLevel = 0;
    g_engine.g_targetWeek = 0;
    RebuildTimetable(nullptr);
    return CREATION_RUN_DONE;
}

// Scores what is already placed, runs the creation, then rebuilds and redraws. Returns the number
// of given-up cells of both piece groups in the counter week shown.
int RunCreationOnStore(CreationHost& host, const std::function<void()>& beforeRebuild) {
    ReevaluateTimetable(host.DrawContext());
    RunAutoCreation(host, g_engine.g_targetWeek);
    // Read before the rebuild, so the result is the count the run itself left, whatever the
    // rebuild does to the counters.
    const int givenUp = GivenUpCells(CounterWeekShown());
    if (beforeRebuild) beforeRebuild();
    RebuildTimetable(host.DrawContext());
    host.DrawOverview(g_engine.g_targetWeek);
    host.DrawCreationCounters();
    return givenUp;
}

int RunCreationSequence(CreationHost& host, const CreationRunOptions& options, CreationRunReport& report) {
    // Cleared first, so an early return leaves no figures of a previous run in the report.
    report = CreationRunReport{};
    Announce(options, CreationStage::Loading);
    const int loaded = LoadCreationFolder(options.folder, options.edition, options.onFileFailed);
    if (loaded != CREATION_RUN_DONE) return loaded;
    Announce(options, CreationStage::Linking);
    PrepareCreationStore();
    if (!options.timetable.empty()) {
        Announce(options, CreationStage::Opening);
        const int opened = OpenStartTimetable(g_settings.g_timetableFolder, options.timetable);
        if (opened != CREATION_RUN_DONE) return opened;
    }

    // The run dialog's defaults, with the optimisation chosen.
    g_engine.g_placementMethod = PLACE_ALL;
    g_engine.g_optimiseMethod = options.optimise;
    g_engine.g_targetWeek = 0;
    // A confirmed stop leaves its request standing, and without this line it would carry over into
    // the new run.
    g_engine.g_stopRequest = 0;
    g_engine.g_redLimit = 0;
    // Without a seed the generator goes on from where the last run left it, so two runs in one
    // process can differ.
    if (options.seeded) SeedEngineRand(options.seed);

    const int piecesDirty = g_store.g_piecesDirty;
    // The flag is set to 0 so that a nonzero value afterwards can only come from this run. If it
    // was 1 before and the run sets nothing, pairsSwapped is false and the flag still ends as 1,
    // because the old value is merged back below.
    g_store.g_piecesDirty = 0;
    Announce(options, CreationStage::Creating);
    report.givenUp = RunCreationOnStore(host, [&] { Announce(options, CreationStage::Rebuilding); });
    report.pairsSwapped = g_store.g_piecesDirty != 0;
    g_store.g_piecesDirty |= piecesDirty;
    // Cells given up do not make the run fail; the caller has to look at report.givenUp.
    return CREATION_RUN_DONE;
}
