// The hour counts of the window count the timetable in hand: after 全コマ初期化 on 時間割作成, 授業実績入力
// (803) and 学期実績表示 (805) show no planned hour, while the screen is still open and after it
// closed, though the period list still names the saved timetable picked at start (which kelmor-cli
// hours, without a timetable in hand, goes on counting).
#include <gtest/gtest.h>

#include <numeric>

#include "screens/creation/creation_dialogs.h"
#include "screens/plan/lesson_records_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/screens/plan/command_line_hours.h"
#include "tests/screens/plan/window_hours.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The demo with the timetable of a creation run saved as DEMO1, which the period list names.
void SavedAsDemo1(const fs::path& folder) {
    ASSERT_EQ(RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" create \"" + folder.string() +
                         "\" --seed 1 --optimise none --save DEMO1 >/dev/null 2>&1")
                  .status,
              0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,DEMO1\r\n");
}

// 803 for the demo's third teacher and first subject: its planned hours of the year, summed over
// its classes; then 805 from its toolbar: the planned hours of its three terms, summed. Both are
// closed again.
std::pair<int, int> PlannedHours(CMainFrame& frame) {
    frame.DispatchCommand(CMD_LESSON_RECORDS);
    Pump();
    auto* records = dynamic_cast<Scrreal*>(frame.ActiveChild()->View());
    if (!records) {
        ADD_FAILURE() << "授業実績入力 does not open";
        return {-1, -1};
    }
    records->OnTeacherChosen(2);
    records->OnSubjectChosen(0);
    EXPECT_GT(records->Table().rowCount, 0);
    int planned = 0;
    for (int row = 0; row < records->Table().rowCount; ++row) planned += SumDayRange(records->Counts(), row, 1, 366);
    records->OnTermResults();
    Pump();
    auto* terms = dynamic_cast<CScr190pv*>(frame.ActiveChild()->View());
    if (!terms) {
        ADD_FAILURE() << "学期実績表示 does not open";
        return {planned, -1};
    }
    int termPlanned = 0;
    for (const TermResultRow& row : terms->Rows()) termPlanned += std::accumulate(row.planned.begin(), row.planned.end(), 0);
    frame.ActiveChild()->DestroyFrame();
    Pump();
    frame.ActiveChild()->DestroyFrame();
    Pump();
    return {planned, termPlanned};
}

TEST(HoursOfTheTimetableInHand, AllPiecesTakenOutShowInLessonRecordsAndTermResultsSavedOrNot) {
    ScriptedMessages messages;
    StartedApp started(SavedAsDemo1, DemoFolder(), "DEMO1.KLM");
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    const auto [planned, termPlanned] = PlannedHours(frame);
    ASSERT_GT(planned, 0);
    ASSERT_GT(termPlanned, 0);

    // 時間割作成 > 初期化 > 全コマ初期化, and Yes to its question; the screen stays open.
    frame.DispatchCommand(CMD_CREATE);
    Pump();
    {
        ScriptedDialogs dialogs;
        dialogs.Press(CPieceInitDlg::kDialogId, CPieceInitDlg::kAllButton);
        messages.Answer(IDYES);
        frame.DispatchCommand(CMD_CREATE_INITIALISE);
    }
    EXPECT_EQ(PlannedHours(frame), std::make_pair(0, 0)) << "the change shows before it is written";

    // Closed, the screen writes TEMP9999; the period list still names DEMO1, but the working
    // timetable is the timetable in hand.
    started.CloseScreen(SCREEN_CREATE);
    ASSERT_EQ(started.app().FrameOf(SCREEN_CREATE), nullptr);
    EXPECT_EQ(PlannedHours(frame), std::make_pair(0, 0)) << "and after it is written";
    for (int grade : {1, 2}) {
        const ClassSubjectHours window = WindowHours(frame, grade);
        EXPECT_FALSE(window.empty());
        for (const auto& [key, count] : window) EXPECT_EQ(count, 0) << key.first << " " << key.second;
        // kelmor-cli has no timetable in hand: it counts DEMO1 as the period list names it.
        int saved = 0;
        for (const auto& [key, count] : CommandLineHours(started.folder(), grade)) saved += count;
        EXPECT_GT(saved, 0);
    }
    // No box says that no period has a timetable: the emptied one is set.
    EXPECT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
}

}  // namespace
