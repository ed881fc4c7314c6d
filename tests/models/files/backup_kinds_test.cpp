// Every kind of file of one base name keeps its own backup: the timetable's two weeks, the files of
// a layout set and the two files of an exam timetable, all named TEMP9999 in one folder, are saved
// in turn (twice round), and after each save every backup of another kind is as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/exam/exam_files.h"
#include "models/exam/exam_table.h"
#include "models/print/pld_file.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kBase[] = "TEMP9999";

std::map<std::string, std::string> Backups(const fs::path& folder) {
    std::map<std::string, std::string> backups;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext.size() == 4 && (ext.compare(0, 3, ".BK") == 0 || ext.compare(0, 3, ".BP") == 0 || ext == ".BAK"))
            backups[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return backups;
}

TEST(BackupKinds, NamesThatCannotCollide) {
    const struct {
        const char* file;
        const char* backup;
    } cases[] = {
        {"KLMTEAB0.DAT", "KLMTEAB0.BAK"}, {"klmdefs8.env", "klmdefs8.BAK"}, {"week.KLM", "week.BAK"},
        {"week.kl2", "week.BK2"},         {"set.PLD", "set.BPD"},           {"set.PL1", "set.BP1"},
        {"set.pl9", "set.BP9"},           {"set.PLC", "set.BPC"},           {"exam.SKN", "exam.BKN"},
        {"exam.SKD", "exam.BKD"},         {"a.b.PL5", "a.b.BP5"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackupPathOf(fs::path("d") / c.file), fs::path("d") / c.backup) << c.file;
    // No backup is the file of another kind, nor the backup of two kinds.
    std::map<std::string, std::string> owner;
    std::vector<std::string> kinds{".DAT", ".KLM", ".KL2", ".PLD", ".PLC", ".SKN", ".SKD", ".ENV", ".INI", ".$$$"};
    for (int k = 1; k <= 9; ++k) kinds.push_back(".PL" + std::to_string(k));
    for (const std::string& ext : kinds) {
        const std::string backup = BackupExtensionOf(ext);
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), backup), kinds.end()) << ext;
        if (backup != ".BAK") {
            EXPECT_TRUE(owner.emplace(backup, ext).second) << ext << " and " << owner[backup];
        }
    }
}

TEST(BackupKinds, SavingEachKindOfOneNameKeepsTheBackupsOfTheOthers) {
    TempDir dir;
    const fs::path folder = dir / "school";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    // The two-week timetable has a file for each week; a save writes in the shape the folder says.
    DemoInTwoWeeks(folder, TT_MODE_FIXED, 0);
    ResetAllState();
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}), 0);
    RefreshPieceKinds();
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_FIXED;
    s.g_alternateSaturday = 0;
    s.g_week1Days = 5;
    s.g_cycleDays = s.g_cycleDaysCopy = 10;
    s.g_slotsPerCycle = 10 * s.g_periodsPerDay;
    s.g_timetableFolder = folder;
    ASSERT_EQ(AppendExamSlot("one"), 0);

    // The saves of the program, one kind after the other (the timetable's two weeks and the exam
    // timetable's two files are written together).
    std::vector<std::function<bool(const fs::path&)>> saves{
        [](const fs::path& f) { return SaveTimetableFiles(f, kBase) == TIMETABLE_SAVED; },
        [](const fs::path& f) { return SavePldMainFile(f, kBase) == kPldWritten; },
    };
    for (int k = 1; k <= 9; ++k)
        saves.push_back([k](const fs::path& f) { return SavePldFile(f, kBase, k) == kPldWritten; });
    saves.push_back([](const fs::path& f) { return SaveExamTimetable(f, kBase) == 0; });

    // Each file holds what no save writes, so that its backup shows whose it is.
    std::vector<std::string> files{".KLM", ".KL2", ".PLD", ".SKN", ".SKD"};
    for (int k = 1; k <= 9; ++k) files.push_back(".PL" + std::to_string(k));
    for (int round = 0; round < 2; ++round) {
        for (const std::string& ext : files) WriteBytes(folder / (kBase + ext), "before round " + std::to_string(round) + ext + "\r\n");
        // Written here as by the user's hand, not by another program's run: this one takes them as they stand.
        NoteFilesAsTheyStand(folder);
        for (std::size_t i = 0; i < saves.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", save " + std::to_string(i));
            const auto before = Backups(folder);
            ASSERT_TRUE(saves[i](folder));
            const auto after = Backups(folder);
            // Only the backups of the files just written changed, each to the file it replaced.
            for (const auto& [name, bytes] : after) {
                const auto was = before.find(name);
                if (was != before.end() && was->second == bytes) continue;
                const std::string ext = bytes.substr(bytes.find('.'), 4);
                EXPECT_EQ(bytes, "before round " + std::to_string(round) + ext + "\r\n") << name;
                EXPECT_EQ(name, kBase + BackupExtensionOf(ext));
            }
            for (const auto& [name, bytes] : before) EXPECT_TRUE(after.count(name)) << name << " is gone";
        }
    }
    // Every kind's backup holds its own file of the last round.
    const auto backups = Backups(folder);
    for (const std::string& ext : files)
        EXPECT_EQ(backups.at(kBase + BackupExtensionOf(ext)), "before round 1" + ext + "\r\n") << ext;
    EXPECT_EQ(backups.size(), files.size());
}

}  // namespace
