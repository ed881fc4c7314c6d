// Opening a timetable rebuilds the grids, which merges the school's, the duties', the homeroom
// classes' and the meetings' codes into the teachers', classes' and rooms' cells. Saving the basic
// data afterwards must write the slot attributes as they were stored, not the merged cells: a
// teacher's own × under a meeting or a school slot and a room's △ once went missing that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/files/basic_settings.h"
#include "data/files/slot_attribute_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "engine/creation_run.h"
#include "engine/timetable_load.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
    const char* demo;
    int mode;  // TT_MODE_WEEKLY: the demo as it is; otherwise turned into this two-week mode
    int alternateSaturday;
};

fs::path CopyDemo(const TempDir& dir, const std::string& demo) {
    const fs::path folder = dir / demo;
    fs::copy(fs::path(KELMOR_DEMO_DIR) / demo, folder, fs::copy_options::recursive);
    return folder;
}

// Turns the copy into a two-week mode: the basic settings rewritten, week 1 of the slot attributes
// reshaped to its days and week 2 filled with the attributes of the first five days.
void MakeTwoWeeks(const fs::path& folder, int mode, int alternateSaturday) {
    ResetAllState();
    ASSERT_EQ(ReadBasicSettingsFile(folder, kBasicSettingsBaseName), 0);
    SetCapacityLimit(24, alternateSaturday);
    g_settings.g_timetableMode = mode;
    ASSERT_EQ(WriteBasicSettingsFile(folder, kBasicSettingsBaseName), 0);
    ASSERT_EQ(ReshapeSlotAttributeFile(folder, "KLMATRB0", DaysPerWeek(alternateSaturday)), 0);
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT", fs::copy_options::overwrite_existing);
    ASSERT_EQ(ReshapeSlotAttributeFile(folder, "KLMATRB2", 5), 0);
    for (const char* bak : {"KLMBAS00.BAK", "KLMATRB0.BAK", "KLMATRB2.BAK"}) fs::remove(folder / bak);
    ResetAllState();
}

std::vector<std::string> SlotAttributeParts(int mode) {
    if (mode == TT_MODE_WEEKLY) return {"KLMATRB0.DAT"};
    return {"KLMATRB0.DAT", "KLMATRB2.DAT"};
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines in which the written file differs from the one before, numbered from 1.
std::string ChangedLines(const std::string& before, const std::string& after) {
    const std::vector<std::string> a = Lines(before), b = Lines(after);
    std::string changes;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string lineA = i < a.size() ? a[i] : "(none)", lineB = i < b.size() ? b[i] : "(none)";
        if (lineA != lineB) changes += "line " + std::to_string(i + 1) + ": \"" + lineA + "\" became \"" + lineB + "\"\n";
    }
    return changes;
}

}  // namespace

TEST(StoredSlotAttributes, OpeningATimetableAndSavingTheBasicDataKeepsTheSlotAttributeFiles) {
    const Case cases[] = {
        {"demo-jhs", TT_MODE_WEEKLY, 0},
        {"demo-shs", TT_MODE_WEEKLY, 0},
        {"demo-jhs", TT_MODE_VARIABLE, 0},
        {"demo-shs", TT_MODE_FIXED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.demo) + " mode " + std::to_string(c.mode));
        TempDir dir;
        const fs::path folder = CopyDemo(dir, c.demo);
        if (c.mode != TT_MODE_WEEKLY) MakeTwoWeeks(folder, c.mode, c.alternateSaturday);
        if (HasFatalFailure()) return;
        std::vector<std::string> before;
        for (const std::string& part : SlotAttributeParts(c.mode)) before.push_back(ReadBytes(folder / part));

        // A timetable made and saved as X1, then opened again.
        ResetAllState();
        HeadlessCreationHost host;
        CreationRunOptions options;
        options.folder = folder;
        options.seeded = true;
        options.seed = 7;
        CreationRunReport report;
        ASSERT_EQ(RunCreationSequence(host, options, report), CREATION_RUN_DONE);
        ASSERT_EQ(g_settings.g_timetableMode, c.mode);
        ASSERT_EQ(SaveTimetableFiles(g_settings.g_timetableFolder, "X1"), 0);
        ASSERT_EQ(OpenTimetable("X1", nullptr), 1);

        // 基礎データ保存: files 2 to 14.
        for (int number = 2; number <= 14; ++number) EXPECT_EQ(SaveDataFile(number), 0) << number;
        const std::vector<std::string> parts = SlotAttributeParts(c.mode);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(ChangedLines(before[i], ReadBytes(folder / parts[i])), "") << parts[i];
            // Written or not (a file that holds the bytes already is not), its backup is the state before.
            const fs::path backup = folder / (parts[i].substr(0, 8) + ".BAK");
            if (fs::exists(backup)) {
                EXPECT_EQ(ReadBytes(backup), before[i]) << parts[i];
            }
        }
    }
}
