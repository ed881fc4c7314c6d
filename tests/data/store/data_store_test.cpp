/*
 * Saves and loads the numbered tables of the global store and checks the file names, the modified
 * flags and the bytes on disk. The calls under test take at most a number and read everything else
 * from g_store, g_settings and g_periods. So a test allocates the tables, fills them and points
 * the folders before it loads or saves. A test that goes round more than once resets the globals
 * before it allocates again, so that nothing is carried over from the pass before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "data/files/file_util.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {
// A small school in memory: a grade, two classes, a room, a meeting, a subject area and the
// dictionary entries that name them.
void FillSmallSchool() {
    // The tables must be allocated before this runs: the records below are written by index into
    // tables that already have their size, and only the counts are set here.
    auto& d = g_store;
    const char* entries[][3] = {{"C000000001", "1-1", "11"}, {"C000000002", "1-2", "12"},
                                {"G000000001", "1年", "1"},  {"M000000001", "職員会議", "職"},
                                {"R000000001", "理科室", "理"}, {"S000000001", "国語", "国"},
                                {"T000000001", "山田", "山"}};
    for (const auto& e : entries) {
        // The sizes are in Shift-JIS bytes, not characters: 職員会議 is four characters of two bytes,
        // so it takes 8 of the 10.
        char name[10], abbrev[5];
        SetField(name, Sjis(e[1]));
        SetField(abbrev, Sjis(e[2]));
        AppendCodeDictEntry(e[0], name, abbrev);
    }
    // Added before the sort, so that these entries are put in order together with the ones above.
    EnsureNoneCodeEntries();
    SortCodeDict();
    SetField(d.g_grades[0].code, "G000000001");
    d.g_gradeCount = 1;
    SetField(d.g_meetings[0].code, "M000000001");
    d.g_meetingCount = 1;
    SetField(d.g_subjectAreas[0].code, "S000000001");
    d.g_subjectAreaCount = 1;
    for (int i = 0; i < 2; ++i) {
        SetField(d.g_classes[std::size_t(i)].code, i == 0 ? "C000000001" : "C000000002");
        SetField(d.g_classes[std::size_t(i)].gradeCode, "G000000001");
    }
    d.g_classCount = 2;
    // Cleared after the dictionary calls. A flag left at 1 would make a save of the modified
    // tables write the dictionary too, and the test that expects a single file would find two.
    d.g_codeDictDirty = 0;
}

void MarkAllModified() {
    auto& d = g_store;
    // Nineteen flags, one for each number from 2 to 20. A new table needs its flag here as well.
    for (int* flag : {&d.g_codeDictDirty, &d.g_subjectNamesDirty, &d.g_teachersDirty, &d.g_classesDirty,
                      &d.g_roomsDirty, &d.g_lessonsDirty, &d.g_specialSubjectsDirty, &d.g_piecesDirty,
                      &d.g_gradesDirty, &d.g_dutiesDirty, &d.g_meetingsDirty, &d.g_slotAttributesDirty,
                      &d.g_rulesDirty, &d.g_eventsDirty, &d.g_subjectAreasDirty, &d.g_coursesDirty,
                      &d.g_studentsDirty, &d.g_electiveClassesDirty, &d.g_electiveGroupsDirty})
        *flag = 1;
}

void PointAt(const fs::path& folder) {
    // Saves and loads take their folder from these settings, so all three move together and
    // nothing lands outside the test's own folder.
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = folder;
}
}  // namespace

TEST(DataStoreTest, NumbersNameDifferentFilesForLoadAndSave) {
    struct Case {
        int number;
        const char* load;
        // The two numberings agree up to 15 and part at 16. A table loaded as 17 is saved as 16,
        // 18 as 17 and so on, while KLMSBJB0, loaded as 16, is saved last, as 20. Number 1 can
        // only be loaded.
        const char* save;
    } cases[] = {{1, "KLMBAS00", ""},          {2, "KLMCODB0", "KLMCODB0"}, {13, "KLMATRB0", "KLMATRB0"},
                 {16, "KLMSBJB0", "KLMCRSB0"}, {17, "KLMCRSB0", "KLMSTDB0"}, {18, "KLMSTDB0", "KLMSLCB0"},
                 {19, "KLMSLCB0", "KLMSLLB0"}, {20, "KLMSLLB0", "KLMSBJB0"}, {21, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFileBaseName(c.number), c.load) << c.number;
        EXPECT_EQ(SaveFileBaseName(c.number), c.save) << c.number;
    }
}

TEST(DataStoreTest, BothNumberingsNameTheSameFileAndFlag) {
    // Holds addresses, so two numbers that shared a flag would leave fewer than 19 entries; saving
    // one table would then mark the other as saved too.
    std::set<int*> flags;
    for (int save = 2; save <= 20; ++save) {
        const int load = LoadNumberOfSaved(save);
        EXPECT_EQ(SaveNumberOfLoaded(load), save);
        EXPECT_EQ(LoadFileBaseName(load), SaveFileBaseName(save)) << save;
        ASSERT_NE(SavedTableFlag(save), nullptr) << save;
        EXPECT_EQ(LoadedTableFlag(load), SavedTableFlag(save)) << save;
        flags.insert(SavedTableFlag(save));
    }
    EXPECT_EQ(flags.size(), 19u) << "every table has a flag of its own";
    EXPECT_EQ(LoadedTableFlag(16), &g_store.g_subjectAreasDirty);
    EXPECT_EQ(SavedTableFlag(16), &g_store.g_coursesDirty);
    // Number 1 has a file to load but no flag and no number for saving, so it counts as outside
    // here, like 0 and 21.
    for (int outside : {0, 1, 21}) {
        EXPECT_EQ(LoadNumberOfSaved(outside), 0);
        EXPECT_EQ(SaveNumberOfLoaded(outside), 0);
        EXPECT_EQ(SavedTableFlag(outside), nullptr);
        EXPECT_EQ(LoadedTableFlag(outside), nullptr);
    }
}

TEST(DataStoreTest, SaveAndLoadByNumberRoundTripByteIdentical) {
    TempDir made, first, second;
    AllocateSmallTables(EDITION_SENIOR_HIGH);
    FillSmallSchool();
    PointAt(made.path());
    for (int n = 2; n <= 20; ++n) EXPECT_EQ(SaveDataFile(n), 0) << n;
    // Loading adds the placeholder course and subject name; from then on a load and a save change
    // nothing.
    const fs::path* from = &made.path();
    // The first pass loads what was made and saves it to first; the second loads first and saves
    // to second. Only first and second are compared, because the made files still lack what
    // loading adds.
    for (const fs::path* to : {&first.path(), &second.path()}) {
        ResetAllState();
        AllocateSmallTables(EDITION_SENIOR_HIGH);
        PointAt(*from);
        for (int n = 2; n <= 20; ++n) EXPECT_EQ(LoadDataFile(n), 0) << n;
        EXPECT_EQ(g_store.g_classCount, 2);
        EXPECT_EQ(g_store.g_gradeCount, 1);
        EXPECT_EQ(g_store.g_subjectAreaCount, 1);
        // Moved only after the last load, since loading and saving read the same folder settings.
        PointAt(*to);
        for (int n = 2; n <= 20; ++n) EXPECT_EQ(SaveDataFile(n), 0) << n;
        from = to;
    }
    EXPECT_EQ(FolderContents(first.path()), FolderContents(second.path()));
}

TEST(DataStoreTest, SaveAllWritesOnlyModifiedTablesIntoTheCurrentPeriod) {
    TempDir data;
    AllocateSmallTables(EDITION_JUNIOR_HIGH);
    FillSmallSchool();
    PointAt(data.path());
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5), MakePeriodNode(1, "0401", "0731", 0, 0, 5)};
    // The period's folder is named by its first and last day, 0401 and 0731 joined.
    fs::create_directory(data / "04010731");
    g_periods.g_curPeriod = 1;
    g_store.g_classesDirty = 1;
    // Any value other than -1 would do; it shows that the save itself sets the screen to -1.
    g_flags.g_curScreen = 206;

    EXPECT_EQ(SaveAllModifiedData(), 0);
    EXPECT_EQ(g_flags.g_curScreen, -1);
    EXPECT_EQ(g_store.g_classesDirty, 0);
    auto files = FolderContents(data / "04010731");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "KLMCLAB0.DAT");
    EXPECT_EQ(FolderContents(data.path()).size(), 1u);  // only the period's file
    // The save goes to the period's folder, but the settings must name the data folder again
    // afterwards, or later calls would work in the wrong place.
    EXPECT_EQ(g_settings.g_fileFolder, data.path());
    EXPECT_EQ(g_settings.g_dataFolder, data.path());
}

TEST(DataStoreTest, SaveAllReportsAWriteErrorAndKeepsTheFlag) {
    TempDir data;
    AllocateSmallTables(EDITION_JUNIOR_HIGH);
    FillSmallSchool();
    PointAt(data.path());
    g_store.g_gradesDirty = 1;
    g_store.g_meetingsDirty = 1;
    TestFileFaults().failWriteLine = 1;  // the grade file's first record line
    ScriptedMessages boxes;
    // One answer for the box about the grade file and one for the box about the whole set.
    boxes.Answer(IDOK);
    boxes.Answer(IDOK);
    EXPECT_EQ(SaveAllModifiedData(), 1);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "学年情報データはファイルに書き込めませんでした。");
    EXPECT_EQ(boxes.boxes()[1].text, kTablesLeftAsBeforeText);
    for (const auto& box : boxes.boxes()) {
        EXPECT_EQ(box.caption, "時間割作成システム");
        EXPECT_FALSE(box.underLock) << "the box waited with the folder held";
    }
    // The tables of one save are one set: the others are not written either, and stay modified.
    EXPECT_EQ(g_store.g_gradesDirty, 1);
    EXPECT_EQ(g_store.g_meetingsDirty, 1);
    EXPECT_TRUE(FolderContents(data.path()).empty());
}

TEST(DataStoreTest, SaveAllWritesNothingUnlessTheSwitchSaysSo) {
    for (int setting : {0, -99}) {
        TempDir data;
        ResetAllState();
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
        FillSmallSchool();
        PointAt(data.path());
        g_settings.g_updateSetting = setting;
        // With every table modified, an empty folder can only come from the switch. The save still
        // returns 0, and the flags stay set because nothing was written.
        MarkAllModified();
        EXPECT_EQ(SaveAllModifiedData(), 0);
        EXPECT_TRUE(FolderContents(data.path()).empty()) << setting;
        EXPECT_EQ(g_store.g_classesDirty, 1);
    }
}
