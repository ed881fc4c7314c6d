/*
 * Loads a whole data folder as at program start, saves it again, and checks the report that a
 * callback receives for each file. A test first writes a basic settings file, which resets the
 * globals, and then loads the folder, so the values it checks come from disk. The edition decides
 * which files take part: 20 are loaded for senior high and 16 for junior high, and one fewer is
 * saved, because the basic settings are not among the saved tables. The last test reads the
 * edition from Kelmor.ini.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/basic_settings.h"
#include "data/files/settings_file.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "tests/support/test_support.h"

namespace {

// The basic settings file of a data folder with the week shape given; everything else default.
void WriteBasicSettings(const fs::path& folder, int days, int periods, int mode, int alternateSaturday,
                        int schoolYear = 2026) {
    auto& s = g_settings;
    // Reading first gives the settings that are not changed below their values; in a new folder
    // there is no file yet, and only result 2 counts as failure. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_NE(ReadBasicSettingsFile(folder, kBasicSettingsBaseName), 2);
    SetCapacityLimit(7, days);
    SetCapacityLimit(8, periods);
    SetCapacityLimit(20, schoolYear);
    SetCapacityLimit(24, alternateSaturday);
    s.g_timetableMode = mode;
    ASSERT_EQ(WriteBasicSettingsFile(folder, kBasicSettingsBaseName), 0);
    // Without the reset the values just set would still be in the globals, and a load that ignored
    // the file would pass.
    ResetAllState();
}

std::vector<DataFileReport> Load(const fs::path& folder, int edition) {
    std::vector<DataFileReport> reports;
    // The load as a whole returns 0 even when tables are missing or overflow; what went wrong with
    // one table is seen only in its report. The reports are copied, so they can be read after the
    // load has ended.
    EXPECT_EQ(LoadDataFolder(folder, edition, [&](const DataFileReport& r) { reports.push_back(r); }), 0);
    return reports;
}

// The pointer leads into the vector passed in, so that vector must outlive it. It is null for a
// number without a report, and the tests use it unchecked, so they ask only for numbers the
// edition loads.
const DataFileReport* Find(const std::vector<DataFileReport>& reports, int number) {
    for (const auto& r : reports)
        if (r.number == number) return &r;
    return nullptr;
}

std::string Header() { return "* KELMOR/2-DATA-FILE-TYPE=G\r\n"; }

}  // namespace

TEST(StartupLoadTest, ReportsEveryFileOfTheEditionInNumberOrder) {
    for (int edition : {EDITION_SENIOR_HIGH, EDITION_JUNIOR_HIGH}) {
        ResetAllState();
        TempDir dir;
        WriteBasicSettings(dir.path(), 5, 6, TT_MODE_WEEKLY, 0);
        auto reports = Load(dir.path(), edition);
        const int last = edition == EDITION_SENIOR_HIGH ? 20 : 16;
        // Stops the pass on a wrong count, because the loop below uses the number less one as an
        // index.
        ASSERT_EQ(int(reports.size()), last) << edition;
        for (int n = 1; n <= last; ++n) EXPECT_EQ(reports[std::size_t(n - 1)].number, n);
        EXPECT_EQ(reports[0].fileName, "KLMBAS00.DAT");
        EXPECT_EQ(reports[0].result, 0);
        // An empty folder: every table file is missing, the subject areas come from the dictionary.
        EXPECT_EQ(Find(reports, 4)->result, 1);
        EXPECT_EQ(Find(reports, 4)->fileName, "KLMTEAB0.DAT");
        EXPECT_EQ(Find(reports, 4)->capacity, 999);
        EXPECT_EQ(Find(reports, 16)->fileName, "KLMSBJB0.DAT");
        EXPECT_EQ(Find(reports, 16)->result, 0);
        // The slot attributes have no record count to give, so their report carries -1.
        EXPECT_EQ(Find(reports, 13)->records, -1);
        EXPECT_EQ(Find(reports, 10)->capacity, edition == EDITION_JUNIOR_HIGH ? 3 : 12);
        EXPECT_EQ(g_store.g_courses.empty(), edition == EDITION_JUNIOR_HIGH);
        EXPECT_EQ(g_settings.g_dataFolder, dir.path());
        EXPECT_EQ(g_settings.g_fileFolder, dir.path());
    }
}

TEST(StartupLoadTest, OverflowingTableShowsItsLimitMessageAndLoadingGoesOn) {
    TempDir dir;
    WriteBasicSettings(dir.path(), 5, 6, TT_MODE_WEEKLY, 0);
    std::string dict = Header(), grades = Header();
    // Four grades, one more than the three that junior high has room for.
    for (int g = 1; g <= 4; ++g) {
        std::string code = "G00000000" + std::to_string(g);
        // The name field is padded to 10 bytes: a digit and one two-byte character make 3, and 7
        // spaces follow. 職員会議 below makes 8 and gets 2.
        dict += code + "," + Sjis(std::to_string(g) + "年") + "       ,     \r\n";
        grades += code + "\r\n";
    }
    dict += "M000000001," + Sjis("職員会議") + "  ,     \r\n";
    WriteBytes(dir / "KLMCODB0.DAT", dict);
    WriteBytes(dir / "KLMGRAB0.DAT", grades);
    WriteBytes(dir / "KLMMEEB0.DAT", Header() + "M000000001\r\n");

    ScriptedMessages messages;
    messages.Answer(IDOK);
    auto reports = Load(dir.path(), EDITION_JUNIOR_HIGH);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "学年情報が制限を越えました。");
    EXPECT_EQ(messages.boxes()[0].caption, "時間割作成システム");
    // The table is full at 3 records when the fourth comes, so the result is -1 with 3 records.
    // The meetings, number 12, are still loaded after it.
    EXPECT_EQ(Find(reports, 10)->result, -1);
    EXPECT_EQ(Find(reports, 10)->records, 3);
    EXPECT_EQ(Find(reports, 10)->capacity, 3);
    EXPECT_EQ(Find(reports, 12)->result, 0);
    EXPECT_EQ(Find(reports, 12)->records, 1);
    // The shortened table must not count as modified, or the next save would write three grades
    // over a file that holds four.
    EXPECT_EQ(g_store.g_gradesDirty, 0);
}

TEST(StartupLoadTest, WeekShapeAndCalendarOfTheFolder) {
    struct Case {
        int days, periods, mode, alternateSaturday, schoolYear;
        int cycleDays, week1Days, marchStart;
        const char* slotAttributeFiles;
    };
    // Weekly mode has one week in the cycle, the other two modes here have two: 5 + 5 = 10 days,
    // or 6 + 5 = 11 when Saturdays alternate. March starts at day 334 counted from 1 April as day
    // 0, and at 335 in school year 2027, whose February has 29 days.
    const Case cases[] = {
        {5, 6, TT_MODE_WEEKLY, 0, 2026, 5, 5, 334, "KLMATRB0.DAT"},
        {6, 7, TT_MODE_WEEKLY, 1, 2027, 6, 6, 335, "KLMATRB0.DAT"},
        {5, 6, TT_MODE_CYCLE, 0, 2026, 10, 5, 334, "KLMATRB0.DAT KLMATRB2.DAT"},
        {5, 5, TT_MODE_FIXED, 1, 2026, 11, 6, 334, "KLMATRB0.DAT KLMATRB2.DAT"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        TempDir dir;
        WriteBasicSettings(dir.path(), c.days, c.periods, c.mode, c.alternateSaturday, c.schoolYear);
        auto reports = Load(dir.path(), EDITION_SENIOR_HIGH);
        const auto& s = g_settings;
        SCOPED_TRACE(c.mode * 100 + c.days);
        EXPECT_EQ(s.g_cycleDays, c.cycleDays);
        EXPECT_EQ(s.g_cycleDaysCopy, c.cycleDays);
        EXPECT_EQ(s.g_week1Days, c.week1Days);
        EXPECT_EQ(s.g_periodsPerDay, c.periods);
        EXPECT_EQ(s.g_slotsPerCycle, c.cycleDays * c.periods);
        EXPECT_EQ(g_schoolYearState.g_monthStartDay[11], c.marchStart);
        // Modes with a two-week cycle read two files for the slot attributes, and a single report
        // names both with a space between.
        EXPECT_EQ(Find(reports, 13)->fileName, c.slotAttributeFiles);
        // Room for the pieces of the longest cycle.
        const int longest = c.alternateSaturday ? 11 : 10;
        // The mode plays no part here: the second case has a cycle of 6 days, yet needs room for
        // 11 * 7 = 77 pieces per class.
        EXPECT_EQ(s.g_pieceCapacity, longest * c.periods * s.g_classCapacity);
        EXPECT_GE(int(g_store.g_pieces.size()), s.g_pieceCapacity);
    }
}

TEST(StartupLoadTest, SaveAllWritesEveryTableOfTheEdition) {
    for (int edition : {EDITION_SENIOR_HIGH, EDITION_JUNIOR_HIGH}) {
        ResetAllState();
        TempDir dir;
        WriteBasicSettings(dir.path(), 5, 6, TT_MODE_WEEKLY, 0);
        Load(dir.path(), edition);
        MarkAllTablesModified();
        // Tables the edition does not have are left unmarked, so the save below passes them over.
        EXPECT_EQ(g_store.g_electiveGroupsDirty, edition == EDITION_SENIOR_HIGH ? 1 : 0);
        std::vector<DataFileReport> saved;
        EXPECT_EQ(SaveAllDataFiles([&](const DataFileReport& r) { saved.push_back(r); }), 0);
        std::vector<int> numbers;
        for (const auto& r : saved) {
            numbers.push_back(r.number);
            EXPECT_EQ(r.result, 0) << r.fileName;
            EXPECT_FALSE(r.unchanged) << r.fileName;
            EXPECT_TRUE(fs::exists(dir / r.fileName)) << r.fileName;
        }
        // Compares the order as well as the numbers.
        EXPECT_EQ(numbers, SavedDataFileNumbers(edition));
        EXPECT_EQ(saved.size(), edition == EDITION_SENIOR_HIGH ? 19u : 15u);
        EXPECT_EQ(fs::exists(dir / "KLMCRSB0.DAT"), edition == EDITION_SENIOR_HIGH);
        EXPECT_EQ(g_store.g_teachersDirty, 0);
        EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
        // Saved again, every file holds its bytes already: none is written, and each says so.
        const auto before = FolderContents(dir.path());
        // The first save cleared the flags, so they have to be set again for the tables to be
        // considered at all.
        MarkAllTablesModified();
        saved.clear();
        EXPECT_EQ(SaveAllDataFiles([&](const DataFileReport& r) { saved.push_back(r); }), 0);
        for (const auto& r : saved) EXPECT_TRUE(r.unchanged) << r.fileName;
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST(StartupLoadTest, SaveAllReportsARefusedWriteAndWritesNothing) {
    TempDir dir;
    WriteBasicSettings(dir.path(), 5, 6, TT_MODE_WEEKLY, 0);
    Load(dir.path(), EDITION_JUNIOR_HIGH);
    MarkAllTablesModified();
    g_settings.g_updateSetting = kUpdateOff;
    int reported = 0;
    // With the switch off, each of the 15 files is reported with result 1 and the call returns 1.
    // SaveAllModifiedData differs: it returns 0 when the switch keeps it from writing.
    EXPECT_EQ(SaveAllDataFiles([&](const DataFileReport& r) {
        ++reported;
        EXPECT_EQ(r.result, 1) << r.fileName;
    }), 1);
    EXPECT_EQ(reported, 15);
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u);  // the basic settings only
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

TEST(StartupLoadTest, EditionOfKelmorIni) {
    struct Case {
        const char* value;  // nullptr: no key
        int edition;
    };
    // Only 2 and 3 are taken from the key. The fallback passed in is 7, which is neither, so the
    // result shows whether the value came from the file or from the caller.
    const Case cases[] = {{"2", 2}, {"3", 3}, {"4", 7}, {"junior", 7}, {"", 7}, {nullptr, 7}};
    for (const auto& c : cases) {
        TempDir dir;
        std::string ini = "[Kelmor]\r\nCompany=x\r\n";
        if (c.value) ini += std::string("Edition=") + c.value + "\r\n";
        WriteBytes(dir / "Kelmor.ini", ini);
        EXPECT_EQ(ReadIniEdition(7, dir.path()), c.edition) << (c.value ? c.value : "(none)");
    }
    // Without an ini file the fallback comes back as well.
    TempDir empty;
    EXPECT_EQ(ReadIniEdition(EDITION_SENIOR_HIGH, empty.path()), EDITION_SENIOR_HIGH);
}
