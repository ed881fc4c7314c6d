// The whole year of the junior-high demo made a two-week school (11サイクル) whose Saturday the
// school forbids, its week shape changed through 期間 in the started program, and the program
// started again on the same folder: the Saturday × slots stay on disk and come back with six days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/written_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "models/periods/period_dialog_texts.h"
#include "platform/dialog_items.h"
#include "screens/periods/period_dialogs.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The demo's slot attributes with a sixth day for every entity: the school's all ×, the others free.
std::string SixDays(const std::string& fiveDays) {
    const std::vector<std::string> lines = TextLines(fiveDays);
    std::vector<std::string> six{lines[0]};
    bool school = false;
    const auto saturday = [&] { six.push_back(school ? " XXXXXX" : " ......"); };
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n][0] != ' ') {
            if (n > 1) saturday();
            school = lines[n].rfind("B0000", 0) == 0;
        }
        six.push_back(lines[n]);
    }
    saturday();
    return CrLf(six);
}

// The demo's whole year made 11サイクル (mode 1 on line 20, alternate Saturdays on line 27), its
// KLMATRB0.DAT of six days and a KLMATRB2.DAT of five.
void MakeElevenDayCycle(const fs::path& folder) {
    const fs::path settings = ResolveExistingPath(folder, "klmbas00.dat");
    std::vector<std::string> lines = TextLines(ReadBytes(settings));
    lines[19] = "   1" + lines[19].substr(4);
    lines[26] = "   1" + lines[26].substr(4);
    WriteBytes(settings, CrLf(lines));
    const std::string week = ReadBytes(folder / "KLMATRB0.DAT");
    WriteBytes(folder / "KLMATRB0.DAT", SixDays(week));
    WriteBytes(folder / "KLMATRB2.DAT", week);
}

// The whole year's row of 期間's list changed to the week shape choice.
void ChangeWholeYear(StartedApp& app, ScriptedDialogs& dialogs, int choice) {
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs, choice](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodModeDlg>(CPeriodModeDlg::kDialogId, [choice](CPeriodModeDlg& mode) {
            CheckDlgButton(&mode, CWeekShapeBox::kRadioIds[choice], true);
            ClickDlgButton(&mode, CPeriodModeDlg::kExecuteId);
        });
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    app.frame().DispatchCommand(CMD_PERIODS);
}

}  // namespace

// 10サイクル → 11サイクル → the program started again → 10サイクル: the school's Saturday slots are
// still in KLMATRB0.BAK, and 11サイクル gives them back. The rule that kept them lived in the run:
// after the restart 10サイクル wrote the blank-Saturday file over the only copy of them.
TEST(WeekShapeBackup, TheSaturdaySlotsOutliveARestartAndComeBackWithElevenDays) {
    TempDir kept;
    std::string original;
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        StartedApp app(MakeElevenDayCycle);
        ASSERT_EQ(app.started(), 1);
        original = ReadBytes(app.folder() / "KLMATRB0.DAT");
        ASSERT_NE(original.find("B0000     \r\n .....D\r\n ......\r\n .....X\r\n ....SS\r\n ......\r\n XXXXXX\r\n"),
                  std::string::npos);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        ChangeWholeYear(app, dialogs, kChoiceCycle10);
        ASSERT_EQ(g_settings.g_week1Days, 5);
        EXPECT_EQ(ReadBytes(app.folder() / "KLMATRB0.BAK"), original);
        ChangeWholeYear(app, dialogs, kChoiceCycle11);
        ASSERT_EQ(g_settings.g_week1Days, 6);
        messages.Answer(IDYES);  // 終了してよろしいですか。
        ASSERT_TRUE(app.frame().close());
        fs::copy(app.folder(), kept.path() / "school", fs::copy_options::recursive);
    }
    // A new process: nothing of the first run's memory is left.
    ResetAllState();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp again({}, kept.path() / "school");
    ASSERT_EQ(again.started(), 1);
    ASSERT_EQ(g_settings.g_week1Days, 6);
    ChangeWholeYear(again, dialogs, kChoiceCycle10);
    ASSERT_EQ(g_settings.g_week1Days, 5);
    EXPECT_EQ(ReadBytes(again.folder() / "KLMATRB0.BAK"), original) << "the school's Saturday";
    ChangeWholeYear(again, dialogs, kChoiceCycle11);
    EXPECT_EQ(ReadBytes(again.folder() / "KLMATRB0.DAT"), original) << "the Saturday × slots back";
    EXPECT_NE(GetFamilySlotState(GRID_SCHOOL, 1, 6, 1), 0) << "the Saturday × in the grids";
}
