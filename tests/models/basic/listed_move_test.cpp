// The selection dialog's move of a teacher, class, room or student (MoveListedRecord) on a copy of
// the junior-high demo data: the same marks as the list screen's move, so a whole teacher file is
// saved with its .BAK; a teacher file that was read only partly is left as it is on disk.
#include "models/basic/master_list.h"

#include <gtest/gtest.h>

#include <string>

#include "data/master/propagation.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

class ListedMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir / "demo";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    }

    // The save of the modified tables as a screen's close runs it, with writing on.
    int Save() {
        g_settings.g_updateSetting = 1;
        return SaveAllModifiedData();
    }

    std::string Code(int row) { return std::string(g_store.g_teachers[std::size_t(row)].code, CODE_LEN); }

    TempDir dir;
    fs::path folder;
    const std::string teachers = "KLMTEAB0.DAT";
};

TEST_F(ListedMoveTest, AWholeTeacherFileIsSavedWithItsBak) {
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}), 0);
    const std::string before = ReadBytes(folder / teachers);
    const std::string first = Code(0);
    ASSERT_EQ(MoveListedRecord(SCREEN_TEACHERS, 1, 4), 0);
    EXPECT_EQ(Code(2), first);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_GE(g_flags.g_dataChangeLevel, 2);
    ASSERT_EQ(Save(), 0);
    EXPECT_NE(ReadBytes(folder / teachers), before);
    EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.BAK"), before);
}

TEST_F(ListedMoveTest, APartlyReadTeacherFileIsLeftAsItIs) {
    // A last line without its line end makes the load a partial one.
    WriteBytes(folder / teachers, ReadBytes(folder / teachers) + "T9");
    const std::string before = ReadBytes(folder / teachers);
    static_cast<void>(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}));
    ASSERT_FALSE(IsTableReadWhole(4));
    ASSERT_EQ(MoveListedRecord(SCREEN_TEACHERS, 1, 4), 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    static_cast<void>(Save());
    EXPECT_EQ(ReadBytes(folder / teachers), before);
    EXPECT_FALSE(fs::exists(folder / "KLMTEAB0.BAK"));
}

TEST_F(ListedMoveTest, AMoveToTheSamePlaceMarksNothing) {
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, {}), 0);
    g_store.g_teachersDirty = 0;
    EXPECT_EQ(MoveListedRecord(SCREEN_TEACHERS, 2, 3), 0);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_EQ(MoveListedRecord(SCREEN_SUBJECTS, 1, 3), -1);
}

}  // namespace
