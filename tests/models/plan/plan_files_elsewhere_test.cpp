// The plan-and-actual files are written as the tables are: another program's save since this one
// read a file is never written over (the box names the file and nothing changes on disk), and a
// write where nothing changed elsewhere keeps the old file as its .BAK.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/files/read_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "models/plan/actual_hours.h"
#include "models/plan/curriculum_format.h"
#include "models/plan/teaching_units.h"
#include "models/plan/term_dates.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace plan_files_elsewhere {

constexpr char kT1[] = "T000000001";
constexpr char kL1[] = "L000000001";
constexpr char kC1[] = "1-1       ";

// One plan file as a screen edits it: read when the period is loaded, one entry of the user's own
// made in memory, written at the screen's close or its 登録.
struct PlanFileCase {
    const char* file;
    const char* caption;
    std::function<void(const fs::path&)> read;
    // An entry that differs with n (each program makes its own), in memory.
    std::function<void(int n)> edit;
    std::function<bool(const fs::path&)> write;  // true when written
    // Whether the entry n is in memory, for a file of many entries; none for a file of one setting.
    std::function<bool(int n)> holds;
};

TermDates g_termEdit;
CurriculumFormat g_format;

const PlanFileCase kCases[] = {
    {"tangen.dat", kUnitFileCaption, [](const fs::path& f) { static_cast<void>(ReadTeachingUnitFile(f)); },
     [](int n) { ASSERT_GE(AddTeachingUnit(kT1, kL1, "unit" + std::to_string(n), "U", n), 0); },
     [](const fs::path& f) { return WriteTeachingUnitFile(f) == 1; },
     [](int n) {
         for (const TeachingUnitRec& u : g_periods.g_teachingUnits)
             if (FieldText(u.unitName) == "unit" + std::to_string(n)) return true;
         return false;
     }},
    {"jiseki.dat", kActualHoursCaption, [](const fs::path& f) { static_cast<void>(ReloadActualHoursFile(f)); },
     [](int n) { ASSERT_TRUE(SetActualHours(kT1, kL1, kC1, "1   ", n, n)); },
     [](const fs::path& f) { return SaveActualHoursFile(f, kActualHoursCloseFailure); },
     [](int n) { return ActualHoursOf(kT1, kL1, kC1, "1   ", n) == n; }},
    {"gakibo.dat", kTermSettingsCaption, [](const fs::path& f) { g_termEdit = ReloadTermDates(f); },
     [](int n) { ASSERT_EQ(PickTermDate(g_termEdit, TERM1_END, 7, 20 + n, 2026), 1); },
     [](const fs::path& f) { return RegisterTermDates(f, g_termEdit) == 1; }, nullptr},
    {"print1.dat", "書式設定",
     [](const fs::path& f) { static_cast<void>(ReadCurriculumFormat(f, CURRICULUM_DISPLAY_FORMAT, g_format)); },
     [](int n) { g_format.pages[0].topMargin = 10 + n; },
     [](const fs::path& f) {
         return WriteCurriculumFormat(f, CURRICULUM_DISPLAY_FORMAT, g_format) == PlanFileWrite::kWritten;
     },
     nullptr},
};

class PlanFilesElsewhere : public ::testing::TestWithParam<PlanFileCase> {
protected:
    void SetUp() override {
        ResetAllState();
        g_settings.g_dataFolder = dir_.path();
        g_settings.g_updateSetting = kUpdateOnClose;
        g_format = CurriculumFormat{};
        // The file as a save before left it: one entry already there.
        const PlanFileCase& c = GetParam();
        c.read(dir_.path());
        c.edit(1);
        ASSERT_TRUE(c.write(dir_.path()));
        ResetAllState();
        g_settings.g_dataFolder = dir_.path();
        g_settings.g_updateSetting = kUpdateOnClose;
        c.read(dir_.path());
        first_ = ReadBytes(dir_ / c.file);
    }
    void TearDown() override { ResetAllState(); }

    // Another program reads the file, makes its own entry and writes it: its bytes.
    std::string SavedElsewhere() {
        const PlanFileCase& c = GetParam();
        const fs::path folder = dir_.path();
        EXPECT_EQ(RunAsAnotherProgram([&] {
                      ResetAllState();
                      g_settings.g_dataFolder = folder;
                      g_settings.g_updateSetting = kUpdateOnClose;
                      c.read(folder);
                      c.edit(2);
                      return c.write(folder);
                  }),
                  0);
        return ReadBytes(dir_ / c.file);
    }

    TempDir dir_;
    std::string first_;
};

TEST_P(PlanFilesElsewhere, AnotherProgramsSaveSinceTheReadIsNotWrittenOverAndTheBoxNamesTheFile) {
    const PlanFileCase& c = GetParam();
    c.edit(3);
    const std::string theirs = SavedElsewhere();
    ASSERT_NE(theirs, first_) << "the other program wrote nothing";
    // Another window's plan file is no reason to stop a save of this window's tables.
    EXPECT_TRUE(KnownFilesChangedIn(dir_.path()).empty());
    const auto before = FolderEntries(dir_.path());
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_FALSE(c.write(dir_.path()));
    EXPECT_EQ(EntryDifferences(before, FolderEntries(dir_.path())), "");
    ASSERT_EQ(messages.boxes().size(), 1u);
    const ScriptedMessages::Box& box = messages.boxes()[0];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_FALSE(box.underLock) << "the box kept the folder from every other program";
    EXPECT_EQ(box.text, std::string("次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\n") + c.file +
                            "\n保存を中止しました。");

    // Read again, the user's entry made again is written beside the other's, whose file is the
    // backup.
    c.read(dir_.path());
    c.edit(3);
    EXPECT_TRUE(c.write(dir_.path()));
    EXPECT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(ReadBytes(fs::path(dir_ / c.file).replace_extension(".BAK")), theirs);
    EXPECT_NE(ReadBytes(dir_ / c.file), theirs);
    if (c.holds) {
        ResetAllState();
        c.read(dir_.path());
        EXPECT_TRUE(c.holds(1) && c.holds(2) && c.holds(3)) << "an entry was lost";
    }
}

TEST_P(PlanFilesElsewhere, WriteWhereNothingChangedElsewhereKeepsTheOldFileAsItsBackup) {
    const PlanFileCase& c = GetParam();
    ScriptedMessages messages;
    c.edit(3);
    ASSERT_TRUE(c.write(dir_.path()));
    EXPECT_EQ(ReadBytes(fs::path(dir_ / c.file).replace_extension(".BAK")), first_);
    const std::string mine = ReadBytes(dir_ / c.file);
    EXPECT_NE(mine, first_);
    // Written again unchanged: nothing is written, the backup keeps the state before.
    ASSERT_TRUE(c.write(dir_.path()));
    EXPECT_EQ(ReadBytes(dir_ / c.file), mine);
    EXPECT_EQ(ReadBytes(fs::path(dir_ / c.file).replace_extension(".BAK")), first_);
    // The next edit after this program's own write is this program's to write.
    c.edit(4);
    ASSERT_TRUE(c.write(dir_.path()));
    EXPECT_EQ(ReadBytes(fs::path(dir_ / c.file).replace_extension(".BAK")), mine);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_FALSE(fs::exists(fs::path(dir_ / c.file).replace_extension(".$$$")));
}

INSTANTIATE_TEST_SUITE_P(PlanFiles, PlanFilesElsewhere, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(fs::path(info.param.file).stem()); });

}  // namespace plan_files_elsewhere
