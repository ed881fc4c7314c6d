// Every reader finds the same timetables, through the real main frame on both demo schools: a
// timetable whose .KLM is missing beside its .BAK (a save cut between its two renames), which
// kelmor-cli, print and the hour counts read from the backup, is listed by the data-setting dialog
// and by 時間割読込, and picking it opens it from the backup, writing nothing; a two-week timetable
// whose second week's file is missing opens with its first week and says which file is missing,
// at the start and at 時間割読込, writing nothing either.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "app/startup_dialog.h"
#include "app/timetable_file_dialog.h"
#include "data/files/timetable_file.h"
#include "data/timetable/grids.h"
#include "platform/dialog_items.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

const std::string kName = "本番";

// The store written as a timetable of its own, outside the data folder: the bytes of a file that
// holds what the store holds.
std::string StoreBytes(int file) {
    TempDir out;
    EXPECT_EQ(SaveTimetableFiles(out.path(), "STORE"), TIMETABLE_SAVED);
    return ReadBytes(out / (file == 0 ? "STORE.KLM" : "STORE.KL2"));
}

// The names 時間割読込 lists, and the one picked and opened: Yes to its question, then OK to the
// boxes told of the open.
std::vector<std::string> OpenThroughTheFileMenu(CMainFrame& frame, ScriptedMessages& messages, int told = 0) {
    std::vector<std::string> listed;
    messages.Answer(IDYES);
    for (int box = 0; box < told; ++box) messages.Answer(IDOK);
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        for (int row = 0; row < dialog.List()->rowCount(); ++row) listed.push_back(dialog.RowName(row));
        const auto at = std::find(listed.begin(), listed.end(), Sjis(kName));
        ASSERT_NE(at, listed.end()) << kName << " is not listed";
        dialog.List()->selectRow(int(at - listed.begin()));
        dialog.OnOK();
    });
    frame.DispatchCommand(CMD_TIMETABLE_LOAD);
    Pump();
    return listed;
}

class TimetableReaders : public ::testing::TestWithParam<bool> {
protected:
    fs::path Demo() const { return GetParam() ? ::SeniorDemoFolder() : ::DemoFolder(); }
};

TEST_P(TimetableReaders, AKlmMissingBesideItsBackupIsListedAndOpenedFromTheBackupWritingNothing) {
    std::string klm;
    FolderState before;
    ScriptedMessages messages;
    StartedApp started(
        [&](const fs::path& folder) {
            SaveHonban(folder);
            // A save cut between its renames: the old file became the backup, the new one is not in place.
            fs::rename(folder / (kName + ".KLM"), folder / (kName + ".BAK"));
            klm = ReadBytes(folder / (kName + ".BAK"));
            before = ReadFolderState(folder);
        },
        Demo(), kName + ".KLM");
    ASSERT_EQ(started.started(), 1) << "the data-setting dialog lists 本番.KLM and opens it";
    const fs::path& folder = started.folder();
    EXPECT_GT(PlacedClassCells(), 0);
    EXPECT_EQ(StoreBytes(0), klm) << "the store holds what the backup holds";
    const FolderState afterStart = ReadFolderState(folder);
    for (const auto& [path, bytes] : before) {
        const auto now = afterStart.find(path);
        EXPECT_TRUE(now != afterStart.end() && now->second == bytes) << path << " changed at the start";
    }
    EXPECT_FALSE(fs::exists(folder / (kName + ".KLM"))) << "the open writes no timetable";

    ClearTimetableWeek(0);
    ASSERT_EQ(PlacedClassCells(), 0);
    const std::vector<std::string> listed = OpenThroughTheFileMenu(started.frame(), messages);
    EXPECT_EQ(listed, std::vector<std::string>{Sjis(kName)}) << "no backup of a data file is a timetable";
    EXPECT_EQ(StoreBytes(0), klm);
    EXPECT_EQ(ReadFolderState(folder), afterStart) << "時間割読込 writes nothing";
    EXPECT_EQ(messages.boxes().size(), 1u) << "only the question before the load";
}

TEST_P(TimetableReaders, ATwoWeekTimetableWithoutItsSecondWeekFileIsToldAtEveryOpenWritingNothing) {
    const std::string told = "時間割ファイル「本番」は一部しか読み込めませんでした。\n"
                             "２週目のファイル「本番.KL2」がありません。\n"
                             "そのファイルのコマは置かれていません。";
    std::string klm;
    FolderState before;
    ScriptedMessages messages;
    messages.Answer(IDOK);
    StartedApp started(
        [&](const fs::path& folder) {
            DemoInVariableTwoWeeks(folder);
            SaveHonban(folder);
            fs::remove(folder / (kName + ".KL2"));
            klm = ReadBytes(folder / (kName + ".KLM"));
            before = ReadFolderState(folder);
        },
        Demo(), kName + ".KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path& folder = started.folder();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, told);
    EXPECT_GT(PlacedClassCells(), 0);
    EXPECT_EQ(StoreBytes(0), klm) << "the first week is read whole";
    EXPECT_EQ(StoreBytes(1), "* KELMOR/2-DATA-FILE-TYPE=G\r\n") << "the second week is empty";
    const FolderState afterStart = ReadFolderState(folder);
    for (const auto& [path, bytes] : before) {
        const auto now = afterStart.find(path);
        EXPECT_TRUE(now != afterStart.end() && now->second == bytes) << path << " changed at the start";
    }
    EXPECT_FALSE(fs::exists(folder / (kName + ".KL2"))) << "no empty second week written";

    OpenThroughTheFileMenu(started.frame(), messages, 1);
    ASSERT_EQ(messages.boxes().size(), 3u);
    EXPECT_EQ(messages.boxes()[2].text, told) << "時間割読込 says it again";
    EXPECT_EQ(StoreBytes(0), klm);
    EXPECT_EQ(ReadFolderState(folder), afterStart) << "時間割読込 writes nothing";
}

// The backup of a file the program keeps under its own name, missing beside its backup (the period
// list read from klmkik00.BAK, a data file that the load brings back from its .BAK), is that file's
// and no timetable: the data-setting dialog lists only the school's timetable, and so does
// 時間割読込. They listed klmkik00.KLM and KLMAFFB0.KLM too, and picking the first at the start
// opened an empty timetable and wrote a period list naming it.
TEST_P(TimetableReaders, TheBackupOfAFileOfTheProgramsOwnMissingBesideItIsNoTimetable) {
    std::vector<std::string> listedAtStart;
    ScriptedMessages messages;
    StartedApp started(
        [&listedAtStart](QDialog& dialog) {
            auto* list = qobject_cast<QTableWidget*>(GetDlgItem(&dialog, CDataSettingDlg::kTimetableList));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->rowCount(); ++row)
                listedAtStart.push_back(list->item(row, 0)->text().toStdString());
            PickTimetableAtStart(dialog, kName + ".KLM");
        },
        [](const fs::path& folder) {
            SaveHonban(folder);
            fs::rename(folder / "klmkik00.dat", folder / "klmkik00.BAK");
            fs::rename(folder / "KLMAFFB0.DAT", folder / "KLMAFFB0.BAK");
        },
        Demo());
    ASSERT_EQ(started.started(), 1);
    EXPECT_EQ(listedAtStart, std::vector<std::string>{kName + ".KLM"});
    EXPECT_EQ(Utf8(ReadBytes(started.folder() / "klmkik00.dat")), "01,0401,0331," + kName + "\r\n");
    EXPECT_EQ(OpenThroughTheFileMenu(started.frame(), messages), std::vector<std::string>{Sjis(kName)});
}

INSTANTIATE_TEST_SUITE_P(BothDemos, TimetableReaders, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Senior" : "Junior"; });

}  // namespace
