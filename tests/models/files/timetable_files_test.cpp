// The timetable files without a window, on a copy of the junior-high demo data: the checks of a
// name and the message each refusal names, the question before a save and the save over a name
// already on disk, a save that writes nothing, and the delete (never the working timetable; the
// period's own timetable handed on to the one left), never a name the period list would cut.
#include "models/files/timetable_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/models/files/timetable_school.h"
#include "tests/support/test_support.h"

namespace {

class TimetableFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir / "demo";
        LoadTimetableSchool(folder);
    }

    void PlaceAPiece() { PlaceFirstFittingPiece(); }

    std::string Bytes(const std::string& name) { return ReadBytes(CurrentPeriodFolder() / name); }

    TempDir dir;
    fs::path folder;
};

TEST_F(TimetableFilesTest, NameChecksNameTheirMessage) {
    const std::string kLong(300, 'a');
    const std::string kTooLongForTheFolder(250, 'b');
    // 80 kanji: 160 bytes in Shift-JIS, room enough in the folder's path, but 240 in UTF-8, where
    // the copy of a save's backup set aside without hard links, NAME.KLM.bak.$$$.cp~, would pass
    // the file system's 255 bytes; 79 leave it room.
    std::string kTooLongOnDisk, kLongestOnDisk;
    for (int i = 0; i < 79; ++i) kLongestOnDisk += Sjis("本");
    kTooLongOnDisk = kLongestOnDisk + Sjis("本");
    const struct {
        int mode;
        std::string name;
        TimetableNameCheck check;
        int message;
    } cases[] = {
        {TFM_SAVE, "week", TimetableNameCheck::kAccepted, 0},
        {TFM_SAVE, "week.KLM", TimetableNameCheck::kAccepted, 0},
        {TFM_SAVE, "week.txt", TimetableNameCheck::kWrongExtension, 69},
        {TFM_SAVE, "../escape.klm", TimetableNameCheck::kBadFileName, 0},
        {TFM_SAVE, "sub/name", TimetableNameCheck::kBadFileName, 0},
        {TFM_SAVE, kTooLongForTheFolder, TimetableNameCheck::kTooLong, 70},
        {TFM_SAVE, kTooLongOnDisk, TimetableNameCheck::kTooLong, 70},
        {TFM_SAVE, kLongestOnDisk, TimetableNameCheck::kAccepted, 0},
        // The files of the program's own, whose backups and temporary files a timetable's would
        // replace, in any case; a name beside them is a name like any other.
        {TFM_SAVE, "KLMCODB0", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "klmkik00.klm", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "kelmor", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "KLMPRN3-012", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "Gakibo", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "KLMCODB1", TimetableNameCheck::kAccepted, 0},
        // The working files' name: the program writes over it as it works.
        {TFM_SAVE, "TEMP9999", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "temp9999x.klm", TimetableNameCheck::kReservedName, 0},
        {TFM_SAVE, "TEMP999", TimetableNameCheck::kAccepted, 0},
        // Every reader takes a .klm off the name: x.klm.klm would be saved as a pair no one reads.
        {TFM_SAVE, "x.klm.klm", TimetableNameCheck::kReservedName, 0},
        {TFM_OPEN, "x.KLM.klm", TimetableNameCheck::kReservedName, 0},
        {TFM_OPEN, "KLMTEAB0", TimetableNameCheck::kReservedName, 0},
        {TFM_DELETE, "klmkik00", TimetableNameCheck::kWorkingFile, 7},
        {TFM_OPEN, "week.txt", TimetableNameCheck::kWrongExtension, 69},
        // Opened, the timetable is named by the period list, which ends names at their first blank;
        // such a file is still deleted.
        {TFM_OPEN, "week end", TimetableNameCheck::kBlankInName, 0},
        {TFM_DELETE, "week end", TimetableNameCheck::kAccepted, 0},
        {TFM_DELETE, "temp9999.klm", TimetableNameCheck::kWorkingFile, 7},
        {TFM_DELETE, kTooLongForTheFolder, TimetableNameCheck::kAccepted, 0},
        {TFM_DELETE, kLong, TimetableNameCheck::kTooLong, 70},
        {TFM_PLD_SAVE, "set.txt", TimetableNameCheck::kWrongExtension, 116},
        // A layout set and an exam timetable are saved through NAME.$$$ and keep backups of the name,
        // as a timetable is: the same names of the program's own and the working name are refused.
        {TFM_PLD_SAVE, "TEMP9999", TimetableNameCheck::kReservedName, 0},
        {TFM_PLD_SAVE, "Temp9999.pld", TimetableNameCheck::kReservedName, 0},
        {TFM_PLD_SAVE, "ST_TEMP", TimetableNameCheck::kReservedName, 0},
        {TFM_PLD_SAVE, "set 1", TimetableNameCheck::kAccepted, 0},
        {TFM_PLD_OPEN, "ST_TEMP", TimetableNameCheck::kAccepted, 0},
        {TFM_EXAM_SAVE, "KLMCODB0.skn", TimetableNameCheck::kReservedName, 0},
        {TFM_EXAM_SAVE, "temp9999", TimetableNameCheck::kReservedName, 0},
        {TFM_EXAM_SAVE, "exam", TimetableNameCheck::kAccepted, 0},
        {TFM_PLD_DELETE, "temp9999.pld", TimetableNameCheck::kWorkingFile, 7},
        {TFM_EXAM_SAVE, "exam.sk", TimetableNameCheck::kWrongExtension, 117},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string base;
        const TimetableNameCheck check = CheckTimetableFileName(c.mode, c.name, base);
        EXPECT_EQ(check, c.check);
        EXPECT_EQ(TimetableNameMessage(check, c.mode), c.message);
    }
    std::string base;
    ASSERT_EQ(CheckTimetableFileName(TFM_SAVE, "week.klm", base), TimetableNameCheck::kAccepted);
    EXPECT_EQ(base, "week");
}

TEST_F(TimetableFilesTest, TypedNamesLoseTheirTrailingBlanksAndRefuseEmptyOnes) {
    const struct {
        int mode;
        std::string typed;
        TimetableNameCheck check;
        std::string kept;
    } cases[] = {
        {TFM_SAVE, "week   ", TimetableNameCheck::kAccepted, "week"},
        {TFM_SAVE, "week.k  ", TimetableNameCheck::kAccepted, "week.k"},
        {TFM_SAVE, "", TimetableNameCheck::kNotAName, ""},
        {TFM_SAVE, " lead", TimetableNameCheck::kNotAName, " lead"},
        {TFM_SAVE, std::string(257, 'a'), TimetableNameCheck::kTooLong, std::string(257, 'a')},
        {TFM_DELETE, "TEMP9999 ", TimetableNameCheck::kWorkingFile, "TEMP9999"},
        {TFM_OPEN, "TEMP9999", TimetableNameCheck::kAccepted, "TEMP9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string name = c.typed;
        EXPECT_EQ(CheckTypedTimetableName(c.mode, name), c.check);
        EXPECT_EQ(name, c.kept);
    }
}

// A save of the weekly mode over a name with a second week says first that the save sets that week
// aside as the pair's backup; a save of a two-week mode, or over a name without a second week, asks
// only the write question.
TEST_F(TimetableFilesTest, AWeeklySaveOverATwoWeekNameSaysTheSecondWeekIsSetAside) {
    const std::string name = Sjis("本番");
    WriteBytes(folder / "本番.KLM", "");
    const std::string plain = "データの書込をしてもよろしいですか。";
    EXPECT_EQ(TimetableSaveQuestion(folder, name), plain) << "no second week";
    WriteBytes(folder / "本番.KL2", "");
    EXPECT_EQ(TimetableSaveQuestion(folder, name),
              "週時間割には２週目がないため、\n２週目のファイル「本番.KL2」は\n「本番.BK2」に移して残します。\n" + plain);
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    EXPECT_EQ(TimetableSaveQuestion(folder, name), plain) << "the two-week modes write the second week";
}

TEST_F(TimetableFilesTest, SaveOverAnExistingNameAsksThenReplacesIt) {
    EXPECT_STREQ(TimetableFileQuestion(TFM_SAVE), "データの書込をしてもよろしいですか。");
    EXPECT_STREQ(TimetableFileQuestionCaption(TFM_SAVE), "時間割保存");
    EXPECT_STREQ(TimetableFileQuestionCaption(TFM_EXAM_SAVE), "試験ファイル保存");
    ASSERT_EQ(SaveTimetableFile("week"), TimetableFileResult::kDone);
    const std::string first = Bytes("week.KLM");
    ASSERT_FALSE(first.empty());
    PlaceAPiece();
    g_flags.g_timetableUnsaved = 1;
    ASSERT_EQ(SaveTimetableFile("week.klm"), TimetableFileResult::kDone);
    EXPECT_NE(Bytes("week.KLM"), first) << "the second save replaces the first";
    EXPECT_EQ(PeriodTimetableName(0), "week");
    EXPECT_EQ(g_flags.g_timetableUnsaved, 0);
}

TEST_F(TimetableFilesTest, ASaveThatWritesNothingLeavesThePeriodWithItsTimetable) {
    ASSERT_EQ(SaveTimetableFile("kept"), TimetableFileResult::kDone);
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SaveTimetableFile("lost"), TimetableFileResult::kNotWritten);
    EXPECT_EQ(PeriodTimetableName(0), "kept");
    EXPECT_EQ(SaveTimetableFile("../lost"), TimetableFileResult::kRefused);
}

TEST_F(TimetableFilesTest, DeleteRefusesTheWorkingTimetableAndHandsThePeriodOn) {
    ASSERT_EQ(SaveWorkTimetableFiles(CurrentPeriodFolder()), TIMETABLE_SAVED);
    EXPECT_EQ(DeleteTimetableFile("temp9999.klm"), TimetableFileResult::kRefused);
    EXPECT_FALSE(Bytes("TEMP9999.KLM").empty()) << "the working timetable stays";

    ASSERT_EQ(SaveTimetableFile("other"), TimetableFileResult::kDone);
    ASSERT_EQ(SaveTimetableFile("own"), TimetableFileResult::kDone);
    ASSERT_EQ(PeriodTimetableName(0), "own");
    EXPECT_EQ(DeleteTimetableFile("own.klm"), TimetableFileResult::kDone);
    EXPECT_TRUE(Bytes("own.KLM").empty());
    const std::string handed = PeriodTimetableName(0);
    EXPECT_TRUE(handed == "other" || handed == "TEMP9999") << handed;

    EXPECT_EQ(AssignPeriodTimetable(0, "sub/x.klm"), TimetableNameCheck::kBadFileName);
    EXPECT_EQ(PeriodTimetableName(0), handed);
    EXPECT_EQ(AssignPeriodTimetable(0, "other.klm"), TimetableNameCheck::kAccepted);
    EXPECT_EQ(PeriodTimetableName(0), "other");
}

// The period names zikan, and ZIKAN.KLM, copied in by hand, stands beside zikan.KLM: the list of
// 時間割読込 shows the period's own spelling with the other named as its twin, whichever order the
// folder is listed in, and the deletion of ZIKAN leaves the period with zikan (it was handed on,
// the names being equal without case). The deletion of the period's JIKAN beside JIKAN.klm hands
// the period on to another timetable, never to the twin left.
TEST_F(TimetableFilesTest, ThePeriodKeepsItsSpellingAndIsNeverHandedATwin) {
    const fs::path period = CurrentPeriodFolder();
    ASSERT_EQ(SaveTimetableFile("zikan"), TimetableFileResult::kDone);
    WriteBytes(period / "ZIKAN.KLM", Bytes("zikan.KLM") + "\r\n");
    for (const bool backwards : {false, true}) {
        TestFileFaults().listedBackwards = backwards;
        int rows = 0;
        for (const SavedFileEntry& file : ListTimetableModeFiles(TFM_OPEN)) {
            if (!SameNameIgnoringCase(file.name, "zikan.KLM")) continue;
            ++rows;
            EXPECT_EQ(file.name, "zikan.KLM") << (backwards ? "listed backwards" : "");
            EXPECT_EQ(file.twins, std::vector<std::string>{"ZIKAN.KLM"});
        }
        EXPECT_EQ(rows, 1);
    }
    TestFileFaults().Reset();
    const std::string zikan = Bytes("zikan.KLM");
    EXPECT_EQ(DeleteTimetableFile("ZIKAN.KLM"), TimetableFileResult::kDone);
    EXPECT_FALSE(fs::exists(period / "ZIKAN.KLM"));
    EXPECT_EQ(Bytes("zikan.KLM"), zikan);
    EXPECT_EQ(PeriodTimetableName(0), "zikan");

    ASSERT_EQ(SaveTimetableFile("other"), TimetableFileResult::kDone);
    ASSERT_EQ(SaveTimetableFile("JIKAN"), TimetableFileResult::kDone);
    WriteBytes(period / "JIKAN.klm", Bytes("JIKAN.KLM"));
    EXPECT_EQ(DeleteTimetableFile("JIKAN.KLM"), TimetableFileResult::kDone);
    EXPECT_TRUE(fs::exists(period / "JIKAN.klm")) << "the twin stays";
    EXPECT_EQ(PeriodTimetableName(0), "other");
}

// "a b.KLM", copied in by hand, comes first in the folder: the period list, which would cut its name
// to "a", is never made to name it, neither when the period's own timetable is deleted nor when it
// is assigned.
// A layout set and an exam timetable copied in by hand under another spelling of a listed name
// (期末〜案 beside the program's 期末～案, kimatsu beside KIMATSU) leave every file of theirs as it
// stands: the list names each of them as a twin, the kinds and backups as the main file.
TEST_F(TimetableFilesTest, EveryFileOfATwinSetIsNamedNotOnlyItsMainFile) {
    struct Case {
        int mode;
        std::vector<std::string> own;
        std::vector<std::string> others;
        std::map<std::string, std::vector<std::string>> twins;  // by the listed name (UTF-8)
    };
    const Case cases[] = {
        {TFM_PLD_DELETE,
         {"期末～案.PLD", "期末～案.PL1", "KIMATSU.PLD"},
         {"期末〜案.PLD", "期末〜案.PL1", "期末〜案.PL2", "期末〜案.BPD", "期末〜案.BP1", "kimatsu.BP2"},
         {{"期末～案", {"期末〜案.BP1", "期末〜案.BPD", "期末〜案.PL1", "期末〜案.PL2", "期末〜案.PLD"}},
          {"KIMATSU", {"kimatsu.BP2"}}}},
        {TFM_EXAM_OPEN,
         {"期末～案.SKN", "期末～案.SKD"},
         {"期末〜案.SKN", "期末〜案.SKD", "期末〜案.BKN", "期末〜案.BKD"},
         {{"期末～案", {"期末〜案.BKD", "期末〜案.BKN", "期末〜案.SKD", "期末〜案.SKN"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const fs::path where = TimetableFileModeFolder(c.mode);
        for (const std::string& name : c.own) WriteBytes(where / name, "own " + name);
        for (const std::string& name : c.others) WriteBytes(where / name, "other " + name);
        std::map<std::string, std::vector<std::string>> listed;
        for (const SavedFileEntry& file : ListTimetableModeFiles(c.mode))
            if (!file.twins.empty()) listed[Utf8(NameWithoutExtension(file.name))] = file.twins;
        EXPECT_EQ(listed, c.twins);
    }
}

TEST_F(TimetableFilesTest, APeriodIsNeitherHandedNorAssignedATimetableWhoseNameHoldsABlank) {
    ASSERT_EQ(SaveTimetableFile("other"), TimetableFileResult::kDone);
    ASSERT_EQ(SaveTimetableFile("own"), TimetableFileResult::kDone);
    WriteBytes(folder / "a b.KLM", Bytes("other.KLM"));
    EXPECT_EQ(DeleteTimetableFile("own"), TimetableFileResult::kDone);
    EXPECT_EQ(PeriodTimetableName(0), "other");
    EXPECT_EQ(AssignPeriodTimetable(0, "a b.klm"), TimetableNameCheck::kBlankInName);
    EXPECT_EQ(PeriodTimetableName(0), "other");
    EXPECT_EQ(AssignPeriodTimetable(0, "KLMCODB0.klm"), TimetableNameCheck::kReservedName);
    EXPECT_EQ(PeriodTimetableName(0), "other");
}

}  // namespace
