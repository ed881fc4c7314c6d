// A timetable that automatic creation wrote as the working timetable TEMP9999, opened as the
// program opens the timetable picked at its start and saved again unchanged, is the same file byte
// for byte, on both demo schools and every school of the benchmark; opening the working copy
// itself writes nothing into the folder.
#include <gtest/gtest.h>

#include <string>

#include "bench/quiet_stdout.h"
#include "bench/school_generator.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "engine/creation_run.h"
#include "engine/timetable_load.h"
#include "tests/support/test_support.h"

namespace {

// The school's data folder written into folder: a demo of samples/ or a school of the benchmark.
void WriteSchool(const std::string& name, const fs::path& folder) {
    if (name.rfind("demo-", 0) == 0) {
        fs::copy(fs::path(KELMOR_DEMO_DIR) / name, folder, fs::copy_options::recursive);
        return;
    }
    const bench::SchoolSpec* spec = bench::FindBenchmarkSchool(name);
    ASSERT_NE(spec, nullptr);
    bench::GeneratedSchool school;
    std::string error;
    bool generated = false;
    {
        bench::QuietStdout quiet;  // the builder names every file it writes
        generated = bench::GenerateSchool(*spec, folder, school, error);
    }
    ASSERT_TRUE(generated) << error;
}

TEST(TimetableRoundTrip, OpenedAndSavedUnchangedIsTheSameFile) {
    for (const char* name : {"demo-jhs", "demo-shs", "easy-jhs", "easy-shs", "easy-large", "tight-15x24",
                             "tight-30x53", "tight-30x50"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path folder = dir / name;
        WriteSchool(name, folder);
        const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto created = FolderEntries(folder);

        ResetAllState();
        ASSERT_EQ(LoadCreationFolder(folder, 0, {}), CREATION_RUN_DONE);
        PrepareCreationStore();
        g_settings.g_updateSetting = kUpdateOnClose;
        {
            ScriptedMessages messages;
            ASSERT_EQ(OpenTimetable(kWorkTimetableName, nullptr), 1);
        }
        EXPECT_EQ(EntryDifferences(created, FolderEntries(folder)), "") << "opening the working copy";
        ASSERT_EQ(SaveTimetableFiles(folder, "COPY"), TIMETABLE_SAVED);
        for (const char* ext : {".KLM", ".KL2"}) {
            const bool kept = fs::exists(folder / (std::string(kWorkTimetableName) + ext));
            ASSERT_EQ(fs::exists(folder / (std::string("COPY") + ext)), kept) << ext;
            if (kept) {
                EXPECT_EQ(ReadBytes(folder / (std::string("COPY") + ext)),
                          ReadBytes(folder / (std::string(kWorkTimetableName) + ext)))
                    << ext;
            }
        }
    }
    ResetAllState();
}

}  // namespace
