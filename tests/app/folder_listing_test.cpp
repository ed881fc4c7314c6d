// The start of the window lists the data folder once before the data-setting dialog waits for the
// user and once after it, however many saved timetables the folder holds and names the start
// looks for; the window's commands list it again, so that a timetable copied in by hand while the
// program runs is listed and opened by 時間割読込. Another program that renames or takes away the
// timetable picked after the start listed the folder is seen by the start.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "app/timetable_file_dialog.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "shell/command_ids.h"
#include "platform/sjis_line_edit.h"
#include "tests/app/started_app.h"
#include "tests/support/folder_listings.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"

namespace {

TEST(StartFolderListing, AFolderOfManySavedTimetablesIsListedOnceOnEachSideOfTheDialogAndAgainByACommand) {
    ScriptedMessages messages;
    std::optional<FolderListingWatch> watch;
    std::string timetable;
    StartedApp started(
        [&](const fs::path& folder) {
            ASSERT_EQ(RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" create \"" + folder.string() +
                                 "\" --seed 1 --optimise none --save 本番 >/dev/null 2>&1")
                          .status,
                      0);
            WriteBytes(folder / "klmkik00.dat", "01,0401,0331," + Sjis("本番") + "\r\n");
            timetable = ReadBytes(folder / "本番.KLM");
            for (int i = 1; i <= 300; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), timetable);
            watch.emplace(folder);
        },
        DemoFolder(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->Listings(), 2);

    // Copied in by hand, its name in small letters: 時間割読込 lists it and opens it by that name.
    WriteBytes(started.folder() / "hand.klm", timetable);
    std::string opened;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
            int row = -1;
            for (int r = 0; r < dialog.List()->rowCount(); ++r)
                if (dialog.RowName(r) == "hand") row = r;
            ASSERT_GE(row, 0) << "the timetable copied in is not listed";
            dialog.SelectRow(row);
            messages.AllowUnexpected(IDYES);
            dialog.OnOK();
            opened = dialog.chosenName;
        });
        started.frame().DispatchCommand(CMD_TIMETABLE_LOAD);
        Pump();
    }
    EXPECT_EQ(opened, "hand");
}

// Another program's act (a second kelmor-cli, a colleague sharing the folder), run once before the
// start's first disk step after the data-setting dialog: the start has listed the data folder
// again by then, and looks the timetable picked up later.
std::function<void()> g_otherProgram;
void OtherProgramActs(long) {
    TestFileFaults().beforeStep = nullptr;
    if (const std::function<void()> act = std::exchange(g_otherProgram, nullptr)) act();
}

// The demo with 本番, named by the period list, and jikan saved beside it and many others.
void TwoSavedTimetables(const fs::path& folder) {
    for (const char* name : {"本番", "jikan"})
        ASSERT_EQ(RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" create \"" + folder.string() + "\" --seed 1 " +
                             "--optimise none --save " + name + " >/dev/null 2>&1")
                      .status,
                  0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331," + Sjis("本番") + "\r\n");
    for (int i = 1; i <= 50; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), ReadBytes(folder / "jikan.KLM"));
}

// 時間割保存 and 時間割削除 in a folder of many saved timetables: each lists the folder for the
// dialog's list and once more for its step (the save of a new name and its deletion look for many
// names, most of them missing), however many files the folder holds.
TEST(StartFolderListing, ASaveAndADeletionInTheTimetableDialogListTheFolderOnceForTheirStep) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) {
        TwoSavedTimetables(folder);
        for (int i = 51; i <= 300; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), ReadBytes(folder / "jikan.KLM"));
    });
    ASSERT_EQ(started.started(), 1);
    for (const int command : {CMD_TIMETABLE_SAVE, CMD_TIMETABLE_DELETE}) {
        SCOPED_TRACE(command == CMD_TIMETABLE_SAVE ? "save" : "delete");
        FolderListingWatch watch(started.folder());
        ScriptedDialogs dialogs;
        dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
            dialog.NameEdit()->SetSjisText(Sjis("新規"));
            messages.Answer(IDYES);
            dialog.OnOK();
        });
        started.frame().DispatchCommand(command);
        Pump();
        EXPECT_EQ(fs::exists(started.folder() / "新規.KLM"), command == CMD_TIMETABLE_SAVE);
        EXPECT_EQ(watch.Listings(), 2);
    }
}

// Seen in each way (FolderSeen): the folder's times set back after the other program's act, as a
// coarse clock leaves them, with the system's notices of the folder's changes or without.
class StartWhileAnotherProgramActs : public ::testing::TestWithParam<FolderSeen> {
protected:
    void SetUp() override { SeeFolderChanges(GetParam()); }
    void TearDown() override {
        TestFileFaults().Reset();
        g_otherProgram = nullptr;
    }
    // Starts on the demo, jikan picked in the data-setting dialog; act runs as another program's.
    void Start(std::function<void(const fs::path&)> act) {
        started_ = std::make_unique<StartedApp>(
            [&, act](QDialog& dialog) {
                PickTimetableAtStart(dialog, "jikan.KLM");
                g_otherProgram = [this, act] { ActInFolder(GetParam(), folder_, [&] { act(folder_); }); };
                TestFileFaults().beforeStep = OtherProgramActs;
            },
            [&](const fs::path& folder) {
                TwoSavedTimetables(folder);
                folder_ = folder;
                list_ = ReadBytes(folder / "klmkik00.dat");
            },
            DemoFolder());
        ASSERT_EQ(started_->started(), 1);
        EXPECT_FALSE(g_otherProgram) << "the other program did not act during the start";
    }
    ScriptedMessages messages_;
    std::unique_ptr<StartedApp> started_;
    fs::path folder_;
    std::string list_;
};

// Renamed JIKAN.KLM after the start listed the folder: the timetable picked is opened from it, and
// the period list names it, as a start after the rename does.
TEST_P(StartWhileAnotherProgramActs, APickedTimetableRenamedInItsLettersIsOpened) {
    std::string jikan;
    Start([&](const fs::path& folder) {
        jikan = ReadBytes(folder / "jikan.KLM");
        fs::rename(folder / "jikan.KLM", folder / "JIKAN.KLM");
    });
    EXPECT_TRUE(messages_.boxes().empty());
    EXPECT_EQ(g_timetableFiles.g_openedTimetableName, "jikan");
    EXPECT_GT(PlacedClassCells(), 100) << "the lessons of jikan are placed";
    EXPECT_EQ(ReadBytes(folder_ / "klmkik00.dat"), "01,0401,0331,jikan\r\n");
    EXPECT_TRUE(ReadBytes(folder_ / "JIKAN.KLM") == jikan) << "nothing written over it";
}

// Taken out of the folder after the start listed it: the start says so and opens no new, empty
// timetable under its name; the period list keeps 本番.
TEST_P(StartWhileAnotherProgramActs, APickedTimetableTakenAwayIsSaidAndNotOpenedAsNew) {
    messages_.AllowUnexpected();
    TempDir elsewhere;
    Start([&](const fs::path& folder) { fs::rename(folder / "jikan.KLM", elsewhere / "jikan.KLM"); });
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_NE(messages_.boxes()[0].text.find("jikan.KLM"), std::string::npos) << messages_.boxes()[0].text;
    EXPECT_NE(g_timetableFiles.g_openedTimetableName, "jikan");
    EXPECT_EQ(ReadBytes(folder_ / "klmkik00.dat"), list_);
    for (const char* name : {"jikan.KLM", "JIKAN.KLM", "jikan.BAK", "JIKAN.BAK"})
        EXPECT_FALSE(fs::exists(folder_ / name)) << name << ": nothing written under the name";
}

// 時間割保存 of JIKAN while a second kelmor-cli saves jikan, after the dialog listed the folder without
// it and before the save's first disk step: the timetable the other program made is its own, in
// whatever letters: the save names it, writes nothing, and the folder holds the other's timetable
// alone, however the program sees the other's change. (The save had replaced it, and only a backup
// that no box named kept it.)
class WindowSaveWhileAnotherProgramActs : public ::testing::TestWithParam<FolderSeen> {
protected:
    void SetUp() override { SeeFolderChanges(GetParam()); }
    void TearDown() override {
        TestFileFaults().Reset();
        g_otherProgram = nullptr;
    }
};

TEST_P(WindowSaveWhileAnotherProgramActs, ASaveOfJIKANAfterAnotherProgramSavedJikanLeavesThatFile) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) {
        for (int i = 1; i <= 50; ++i) WriteBytes(folder / ("T" + std::to_string(1000 + i) + ".KLM"), "saved");
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    std::string theirs;
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        dialog.NameEdit()->SetSjisText("JIKAN");
        messages.Answer(IDYES);
        messages.Answer(IDNO);  // データフォルダーを読み直しますか。
        messages.Answer(IDNO);  // 新しい名前の写しとして保存しますか。
        g_otherProgram = [&] {
            ActInFolder(GetParam(), folder, [&] {
                ASSERT_EQ(RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" create \"" + folder.string() +
                                     "\" --seed 1 --optimise none --save jikan >/dev/null 2>&1")
                              .status,
                          0);
            });
            theirs = ReadBytes(folder / "jikan.KLM");
        };
        // The other program saves once the dialog has listed the folder, before this save holds the
        // data folder's lock (a save of another program while it holds it is refused).
        OtherProgramActs(0);
        dialog.OnOK();
        if (dialog.isVisible()) dialog.reject();
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    ASSERT_FALSE(g_otherProgram) << "the other program did not act during the save";
    ASSERT_EQ(messages.boxes().size(), 3u);
    EXPECT_EQ(messages.boxes()[1].text.rfind(ChangedFilesMessage({folder / "jikan.KLM"}), 0), 0u) << messages.boxes()[1].text;
    EXPECT_EQ(messages.boxes()[2].caption, "時間割保存") << "the way on offered is a copy under a new name";
    std::vector<std::string> timetables, backups;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::string folded = name;
        for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (folded == "jikan.klm") timetables.push_back(name);
        if (folded == "jikan.bak") backups.push_back(name);
    }
    EXPECT_EQ(timetables, std::vector<std::string>{"jikan.KLM"});
    EXPECT_TRUE(backups.empty());
    EXPECT_TRUE(ReadBytes(folder / "jikan.KLM") == theirs) << "the other program's save was written over";
}

INSTANTIATE_TEST_SUITE_P(Seen, WindowSaveWhileAnotherProgramActs, ::testing::ValuesIn(kFolderSeen), FolderSeenName);

INSTANTIATE_TEST_SUITE_P(Seen, StartWhileAnotherProgramActs, ::testing::ValuesIn(kFolderSeen), FolderSeenName);

}  // namespace
