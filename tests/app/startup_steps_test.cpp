// The start-up's work on the tables: the purge of codes the basic data no longer hold, the event
// template of a new data set, the Saturday links of the fixed two-week mode, and the check of
// those links before the program closes.
#include "app/startup_steps.h"

#include <gtest/gtest.h>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/teachers.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/support/test_support.h"

namespace {

void Entry(const char* code) {
    char name[10], abbreviation[5];
    SetField(name, "x");
    SetField(abbreviation, "x");
    ASSERT_GT(AppendCodeDictEntry(code, name, abbreviation), 0);
}

std::string Codes() {
    std::string out;
    for (int i = 0; i < g_store.g_codeDictCount; ++i) {
        if (!out.empty()) out += " ";
        out += std::string(g_store.g_codeDict[std::size_t(i)].code, 10);
    }
    return out;
}

// One class and one teacher in the tables; the dictionary also names two classes and a teacher
// that are gone, a none code, a "9999" code of a gone kind and a lesson-name code.
class OrphanCodes : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
        for (const char* code : {"C000000001", "C000000002", "C000000003", "C999900001", "L000000001", "T000000001",
                                 "T000000007"})
            Entry(code);
        EnsureNoneCodeEntries();
        SortCodeDict();
        ClassRec k{};
        ASSERT_EQ(NewClass("C000000001", k), 0);
        TeacherRec t{};
        ASSERT_EQ(NewTeacher("T000000001", t), 0);
        g_store.g_codeDictDirty = 0;
    }
    const std::string kQuestion = "基礎情報に登録されていないコードを削除しますか。";
};

TEST_F(OrphanCodes, YesRemovesEveryOrphanIncludingNeighbours) {
    ScriptedMessages messages;
    messages.Answer(IDYES);
    const int before = g_store.g_codeDictCount;
    EXPECT_EQ(PurgeOrphanCodes(), 3);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, kQuestion);
    EXPECT_EQ(g_store.g_codeDictCount, before - 3);
    const std::string codes = Codes();
    for (const char* gone : {"C000000002", "C000000003", "T000000007"}) EXPECT_EQ(codes.find(gone), std::string::npos);
    for (const char* kept : {"C000000001", "C999900001", "L000000001", "T000000001", "C999999999"})
        EXPECT_NE(codes.find(kept), std::string::npos) << kept;
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

TEST_F(OrphanCodes, NoKeepsThemAll) {
    ScriptedMessages messages;
    messages.Answer(IDNO);
    const std::string before = Codes();
    EXPECT_EQ(PurgeOrphanCodes(), 0);
    EXPECT_EQ(Codes(), before);
    EXPECT_EQ(g_store.g_codeDictDirty, 0);
}

TEST_F(OrphanCodes, KindsWhoseFileWasNotReadWholeAreLeftAlone) {
    ScriptedMessages messages;
    messages.Answer(IDYES);
    g_tableLoads.g_notReadWhole[4] = 1;  // the teachers
    EXPECT_EQ(PurgeOrphanCodes(), 2);
    EXPECT_NE(Codes().find("T000000007"), std::string::npos);

    g_tableLoads.g_notReadWhole[4] = 0;
    g_tableLoads.g_notReadWhole[2] = 1;  // the dictionary itself: nothing is asked
    Entry("C000000009");
    SortCodeDict();
    EXPECT_EQ(PurgeOrphanCodes(), 0);
    EXPECT_EQ(messages.boxes().size(), 1u);
}

TEST(EventTemplate, CopiedIntoTheDataFolderOnlyWhenWritingIsOn) {
    TempDir dir;
    fs::create_directory(dir / "data");
    const std::string text = "* KELMOR/2-DATA-FILE-TYPE=G\r\n" + std::string(200, 'x') + "\r\n";
    WriteBytes(dir / "klmevts0.dat", text);
    EXPECT_EQ(CopyEventTemplate(dir.path(), dir / "data", "KLMEVTS0", "KLMEVTB0"), 1);
    EXPECT_EQ(ReadBytes(dir / "data" / "KLMEVTB0.DAT"), text) << "long lines are copied unchanged";
    fs::remove(dir / "data" / "KLMEVTB0.DAT");
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(CopyEventTemplate(dir.path(), dir / "data", "KLMEVTS0", "KLMEVTB0"), 0);
    EXPECT_FALSE(fs::exists(dir / "data" / "KLMEVTB0.DAT"));
    g_settings.g_updateSetting = 1;
    fs::remove(dir / "klmevts0.dat");
    EXPECT_EQ(CopyEventTemplate(dir.path(), dir / "data", "KLMEVTS0", "KLMEVTB0"), 0);
}

// The fixed two-week mode with alternate Saturdays: days 1 to 6 are the first week, 7 to 11 the
// second.
class SaturdayLinks : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = g_settings;
        s.g_timetableMode = TT_MODE_FIXED;
        s.g_alternateSaturday = 1;
        s.g_cycleDays = s.g_cycleDaysCopy = 11;
        s.g_week1Days = 6;
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
    }
};

TEST_F(SaturdayLinks, NamedSlotsBecomeUnusableAtStart) {
    g_settings.g_saturdayLinks[4] = 84;
    MarkSaturdayLinkSlots();
    EXPECT_EQ(GetSchoolSlotState(8, 4), -90);
    EXPECT_EQ(GetSchoolSlotState(8, 3), 0);
}

TEST_F(SaturdayLinks, CloseCheckNamesEveryFreeCounterpart) {
    auto& links = g_settings.g_saturdayLinks;
    links[3] = 83;  // week 2 Tuesday, period 3: week 1 Tuesday period 3 is free
    EXPECT_EQ(SaturdayLinkCheckText(), "１週目 火曜日 ３時間\nに何かを設定してください。");
    SetSchoolSlotState(2, 3, 1);
    EXPECT_EQ(SaturdayLinkCheckText(), "");
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    SetSchoolSlotState(2, 3, 0);
    EXPECT_EQ(SaturdayLinkCheckText(), "") << "only the fixed mode is checked";
}

TEST_F(SaturdayLinks, CloseCheckNamesTheWeekTwoWeekdayWithinTheWeekdayTable) {
    auto& links = g_settings.g_saturdayLinks;
    links[1] = 51;  // week 1 Friday period 1: its counterpart is week 2 Friday, day 11
    links[2] = 62;  // week 1 Saturday: the second week has none
    EXPECT_EQ(SaturdayLinkCheckText(), "２週目 金曜日 １時間\nに何かを設定してください。");
    links[5] = 111;  // a link naming the counterpart itself: it needs nothing
    EXPECT_EQ(SaturdayLinkCheckText(), "");
}

}  // namespace

// Each work folder, mark and leftover that the start settles, found to be a link (to a folder or a
// file elsewhere): the start names it in a box, leaves it as it is and follows nothing through it;
// no entry of the data folder nor of the place elsewhere changes.
TEST(StartSettling, EachSettledEntryThatIsALinkIsNamedAndLeftAsItIsNothingFollowed) {
    const struct {
        const char* name;  // in the data folder
        bool folder;       // a link to a folder (else to a file)
    } cases[] = {
        {"period_edit.tmp", true},        {"period_edit.new", true},           {"period_edit.del", true},
        {"import_backup.new", true},      {"import_backup.tmp", true},         {"import_backup.del", true},
        {"import_backup.old", true},      {"period_split.tmp", true},          {"period_split.new", true},
        {"period_split.del", true},       {"YEAR.KLM.del.$$$", false},         {"EXAM.SKN.del.$$$", false},
        {"LAYOUT.PLD.del.$$$", false},    {"KLMTEAB0.DAT.bak~", false},        {"KLMTEAB0.DAT.bak~.cp~", false},
        {"KLMTEAB0.BAK~", false},         {"KLMTEAB0.$$$", false},             {"04010731/KLMTEAB0.DAT.bak~", false},
        {"04010731/YEAR.KLM.del.$$$", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllState();
        TempDir outside, data;
        const fs::path elsewhere = outside / "elsewhere";
        fs::create_directories(elsewhere / "kept");
        WriteBytes(elsewhere / "plan", "folder,.\r\nkept,0,KLMTEAB0.DAT\r\n");
        WriteBytes(elsewhere / "kept" / "0", "* the teachers of another school\r\n");
        WriteBytes(elsewhere / "KLMTEAB0.DAT", "* a file elsewhere\r\n");
        WriteBytes(elsewhere / "KLMKIK00.DAT", "01,0401,0331,\r\n");
        WriteBytes(outside / "file", "* a file elsewhere\r\n");
        for (const fs::path& folder : {data.path(), data / "04010731"}) {
            fs::create_directories(folder);
            WriteBytes(folder / "KLMTEAB0.DAT", "* teachers\r\nT000000001\r\n");
            WriteBytes(folder / "KLMTEAB0.BAK", "* teachers before\r\n");
            WriteBytes(folder / "YEAR.KLM", "* a timetable\r\n");
        }
        WriteBytes(data / "KLMKIK00.DAT", "01,0401,0331,YEAR\r\n02,0401,0731,YEAR\r\n");
        if (c.folder) fs::create_directory_symlink(elsewhere, data / c.name);
        else fs::create_symlink(outside / "file", data / c.name);
        const auto inside = FolderEntriesWithLinks(data.path()), beyond = FolderEntriesWithLinks(outside.path());
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        SettleAfterTakeOver(data.path());
        bool named = false;
        for (const auto& box : messages.boxes())
            named = named || (box.text.find("シンボリックリンクのため") != std::string::npos &&
                              box.text.find("\n" + std::string(c.name) + "\n") != std::string::npos);
        EXPECT_TRUE(named) << (messages.boxes().empty() ? std::string("no box") : messages.boxes()[0].text);
        EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(data.path())), "") << "the data folder changed";
        EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "") << "the place elsewhere changed";
    }
}
