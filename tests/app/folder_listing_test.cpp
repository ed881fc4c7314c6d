// The start of the window lists the data folder once before the data-setting dialog waits for the
// user and once after it, however many saved timetables the folder holds and names the start
// looks for; the window's commands list it again, so that a timetable copied in by hand while the
// program runs is listed and opened by 時間割読込.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <optional>
#include <string>

#include "app/main_frame.h"
#include "app/timetable_file_dialog.h"
#include "shell/command_ids.h"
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

}  // namespace
