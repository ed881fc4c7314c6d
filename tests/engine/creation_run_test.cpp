// The headless creation sequence: its stages and the run's phases in order, a complete run on the
// junior-high demo that writes nothing, and the folders it refuses.
#include "engine/creation_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/store_verifier.h"
#include "tests/support/test_support.h"

namespace {

// Copies the demo folder with its subfolders into the test's temporary directory and returns the
// copy's path, so a test can delete files there and leave the shared demo data alone.
fs::path CopyDemo(const TempDir& dir, const std::string& demo) {
    const fs::path folder = dir / demo;
    fs::copy(fs::path(KELMOR_DEMO_DIR) / demo, folder, fs::copy_options::recursive);
    return folder;
}

// Remembers the phases the run enters.
class PhaseRecordingHost : public HeadlessCreationHost {
public:
    PhaseRecordingHost() : HeadlessCreationHost(StopPolicy::AlwaysYes) {}
    // Only records the phase and doesn't call the base class, so the list holds the phases exactly
    // in the order entered, repeats included.
    void EnterPhase(CreationPhase phase) override { phases.push_back(phase); }
    std::vector<CreationPhase> phases;
};

TEST(CreationRunTest, RunsTheStagesAndPhasesInOrderAndWritesNothing) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir, "demo-jhs");
    // Taken before the run and compared at the end, so a file added, removed or changed by the run
    // would fail the test.
    const auto before = FolderContents(folder);
    // A known value, checked again after the run to show that the caller still finds its own
    // setting.
    g_settings.g_updateSetting = 1;

    PhaseRecordingHost host;
    CreationRunOptions options;
    options.folder = folder;
    options.optimise = OPTIMISE_REPEAT;
    options.seeded = true;
    options.seed = 7;
    std::vector<CreationStage> stages;
    options.onStage = [&](CreationStage stage) { stages.push_back(stage); };
    // Each call is a failure here, because the demo must load completely. ADD_FAILURE doesn't end
    // the test, so further failing files are named too.
    options.onFileFailed = [](const DataFileReport& r) { ADD_FAILURE() << r.fileName << " " << r.result; };
    CreationRunReport report;
    ASSERT_EQ(RunCreationSequence(host, options, report), CREATION_RUN_DONE);

    EXPECT_EQ(stages, (std::vector<CreationStage>{CreationStage::Loading, CreationStage::Linking,
                                                  CreationStage::Creating, CreationStage::Rebuilding}));
    // Placement, then the optimisation stage (its rounds' steps inside it), and the end.
    ASSERT_GE(host.phases.size(), 3u);
    // The size check above keeps these three reads in range: first, second and last entry.
    EXPECT_EQ(host.phases.front(), CreationPhase::Placement);
    EXPECT_EQ(host.phases[1], CreationPhase::Optimisation);
    EXPECT_EQ(host.phases.back(), CreationPhase::None);
    // Checks what lies between the second entry and the last one. With five phases it looks at i =
    // 2 and 3; with exactly three it checks nothing, so a run without rounds passes.
    for (std::size_t i = 2; i + 1 < host.phases.size(); ++i)
        EXPECT_TRUE(host.phases[i] == CreationPhase::Repair || host.phases[i] == CreationPhase::Exchange ||
                    host.phases[i] == CreationPhase::Rescoring)
            << i;

    EXPECT_TRUE(VerifyStore().empty());
    const auto& counters = g_pieceState.g_creationCounters;
    // The unplaced counts under both first indexes are added, so the check isn't limited to the
    // first half of the counters.
    EXPECT_EQ(counters[0][COUNTER_UNPLACED][0] + counters[1][COUNTER_UNPLACED][0], 0);
    EXPECT_EQ(report.givenUp, 0);
    EXPECT_EQ(g_settings.g_updateSetting, 1);
    EXPECT_EQ(FolderContents(folder), before);
}

TEST(CreationRunTest, StopsAfterTheLoadOfAFolderThatDidNotLoad) {
    TempDir dir;
    const fs::path folder = CopyDemo(dir, "demo-jhs");
    fs::remove(folder / "KLMTEAB0.DAT");
    // Taken after the removal, so the comparison at the end is against the already incomplete
    // folder.
    const auto before = FolderContents(folder);
    g_settings.g_updateSetting = 1;

    struct Case {
        fs::path folder;
        int result;
    };
    // Both refusals share one body: a path that was never created, and a copy lacking one file.
    // They differ in result code and in the failures reported.
    for (const Case& c : {Case{dir / "missing", CREATION_RUN_NO_FOLDER}, Case{folder, CREATION_RUN_NOT_LOADED}}) {
        SCOPED_TRACE(c.folder.string());
        // Host, options and lists are new for each case, so nothing recorded for the first can
        // satisfy the checks of the second.
        PhaseRecordingHost host;
        CreationRunOptions options;
        options.folder = c.folder;
        std::vector<CreationStage> stages;
        std::vector<std::string> failed;
        options.onStage = [&](CreationStage stage) { stages.push_back(stage); };
        // Names are kept in call order, and the comparison below depends on that order.
        options.onFileFailed = [&](const DataFileReport& r) { failed.push_back(r.fileName); };
        CreationRunReport report;
        EXPECT_EQ(RunCreationSequence(host, options, report), c.result);
        EXPECT_EQ(stages, std::vector<CreationStage>{CreationStage::Loading});
        EXPECT_TRUE(host.phases.empty());
        EXPECT_EQ(g_settings.g_updateSetting, 1);
        // The slot attributes of the missing teachers are dropped with them.
        if (c.result == CREATION_RUN_NOT_LOADED)
            EXPECT_EQ(failed, (std::vector<std::string>{"KLMTEAB0.DAT", "KLMATRB0.DAT"}));
        else EXPECT_TRUE(failed.empty());
    }
    EXPECT_EQ(FolderContents(folder), before);
    // The refused path must not be created as a side effect of trying to load it.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
