// The creation screen in the started program on the junior-high demo: a run answered through its
// dialog shows counters that a recount of the grids confirms, a stop asked for during the run ends
// it (or not) as the user answers, the close writes the working timetable that reloads to the same
// grids, fixed cells survive a close and a reopen, and the two-week mode works on the week chosen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QTimer>

#include "data/files/condition_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/store_verifier.h"
#include "engine/timetable_load.h"
#include "platform/dialog_items.h"
#include "screens/creation/creation_view.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/models/creation/counter_recount.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// Counts over classes, days and periods numbered from 1. The days run to g_cycleDays, so in the
// two-week mode both weeks are included. A cell marked fixed but holding no piece is not counted.
int FixedCells() {
    int fixed = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GetClassCellPiece(c, day, p) > 0 && GetClassCellState(c, day, p) == CELL_FIXED) ++fixed;
    return fixed;
}

// Joins the verifier's findings, one to a line. Comparing the text with "" makes a failing test
// print the findings themselves, where a check of empty() would print only false.
std::string Problems() {
    std::string text;
    for (const std::string& p : VerifyStore()) text += p + "\n";
    return text;
}

class CreationScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }

    // Gives null when no child opened, when the active child is another screen, or when its view
    // has another type. Fatal gtest assertions cannot be used in a function that returns a value,
    // so the callers assert on the result.
    CScr3c0v* Open() {
        frame().DispatchCommand(CMD_CREATE);
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != SCREEN_CREATE) return nullptr;
        return dynamic_cast<CScr3c0v*>(child->View());
    }
    // Pump lets events still pending after close() be handled before the caller looks at the
    // frames and files. A view pointer from Open() must not be used after this; open again to get
    // a new one.
    void Close() {
        CChildFrame* child = frame().ActiveChild();
        ASSERT_NE(child, nullptr);
        child->close();
        Pump();
    }
    // Dialog 289 answered with 実行 after the given choices.
    void AnswerRun(ScriptedDialogs& dialogs, std::function<void(QDialog&)> choose = {}) {
        // The choices are captured by value because the callback runs during a later dispatch,
        // when AnswerRun has returned and its parameter is gone.
        dialogs.Answer(CAutoCreateDlg::kDialogId, [choose](QDialog& d) {
            // Calling an empty std::function would throw, so the default of no choices goes
            // straight to 実行.
            if (choose) choose(d);
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
    }
    void ExpectCountersShownAsCounted(CScr3c0v& view) {
        // Index 1 is used only when the variable two-week mode targets its second week. Any other
        // mode is counted with 0, whatever the target week holds.
        const int w = g_settings.g_timetableMode == TT_MODE_VARIABLE && g_engine.g_targetWeek == 1 ? 1 : 0;
        const ShownCounters counted = RecountCounters(w);
        EXPECT_EQ(view.CountersDrawn(), counted);
        for (int row = 0; row < kCounterRowsShown; ++row)
            for (int column = 0; column < kCounterColumnsShown; ++column) {
                char text[16];
                // The screen's text is compared with its padding: a count of 7 has to read as
                // three spaces and a 7.
                std::snprintf(text, sizeof text, "%4d", counted[std::size_t(row)][std::size_t(column)]);
                EXPECT_EQ(view.CounterText(row, column), text) << row << " " << column;
            }
    }

    // Declared before the program so that the message script exists first and is destroyed last.
    ScriptedMessages messages_;
    StartedApp started_;
};

TEST_F(CreationScreenTest, ARunShowsTheCountersOfTheGridsAndTheCloseWritesTheWorkingTimetable) {
    CScr3c0v* view = Open();
    ASSERT_NE(view, nullptr);
    // The folder as it was before the run, to be compared after the close.
    const auto dataFiles = FolderContents(started_.folder());
    {
        ScriptedDialogs dialogs;
        AnswerRun(dialogs);
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    ExpectCountersShownAsCounted(*view);
    EXPECT_EQ(view->CountersDrawn()[0][SHOWN_UNPLACED], 0);
    EXPECT_EQ(view->CountersDrawn()[1][SHOWN_UNPLACED], 0);
    EXPECT_EQ(view->CountersDrawn()[0][SHOWN_GIVEN_UP] + view->CountersDrawn()[1][SHOWN_GIVEN_UP], 0);
    EXPECT_EQ(Problems(), "");
    EXPECT_FALSE(view->RunActive());
    EXPECT_EQ(g_app.g_creationRunActive, 0);

    // Copies, because the store itself is cleared and filled again from the file further down.
    const ZeroedVector<int> grid = g_grid.g_classGrid, states = g_grid.g_classCellState;
    Close();
    EXPECT_TRUE(frame().ChildFrames().empty());
    ASSERT_TRUE(fs::exists(started_.folder() / "TEMP9999.KLM"));
    EXPECT_FALSE(fs::exists(started_.folder() / "TEMP9999.KL2"));
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    // Nothing but the working timetable was written: no table changed.
    auto after = FolderContents(started_.folder());
    // rfind with position 0 finds the text only at the start of a name, so just the working
    // timetable's files are dropped from the comparison. A data file added, removed or changed
    // would still show.
    std::erase_if(after, [](const auto& f) { return f.first.rfind("TEMP9999", 0) == 0; });
    EXPECT_EQ(after, dataFiles);

    // The argument 2 empties the whole timetable. Without this the grids could match simply
    // because the load had changed nothing.
    ClearTimetableWeek(2);
    ASSERT_EQ(LoadTimetableFiles(started_.folder(), kWorkTimetableName, 0), 0);
    // The grids are compared only after the rebuild that follows each load in these tests.
    RebuildTimetable(nullptr);
    EXPECT_EQ(g_grid.g_classGrid, grid);
    EXPECT_EQ(g_grid.g_classCellState, states);
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(CreationScreenTest, ASwitchToAnotherScreenClosesThisOneAfterWritingTheWorkingTimetable) {
    ASSERT_NE(Open(), nullptr);
    {
        ScriptedDialogs dialogs;
        AnswerRun(dialogs);
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    // A manual screen stands in for the one not built yet: the creation screen goes, with the
    // working timetable written, and the manual screen opens.
    const StandInScreens manual({SCREEN_MANUAL});
    // One command does both halves: it closes the creation screen, which writes its file, and
    // opens the manual one. Nothing is asked on the way.
    frame().DispatchCommand(CMD_CREATE_MANUAL);
    Pump();
    ASSERT_EQ(frame().ChildFrames().size(), 1u);
    EXPECT_EQ(frame().ChildFrames()[0]->Screen(), SCREEN_MANUAL);
    EXPECT_TRUE(fs::exists(started_.folder() / "TEMP9999.KLM"));
    EXPECT_TRUE(messages_.boxes().empty());
    EXPECT_EQ(ScreenOpenFlag(SCREEN_CREATE), 0);
}

TEST_F(CreationScreenTest, AStopAnsweredYesEndsTheRunEarlyAndNoLetsItGoOn) {
    CScr3c0v* view = Open();
    ASSERT_NE(view, nullptr);
    // Keeps the unplaced count of the stopped run for the second pass, so the order true, then
    // false matters.
    int total = 0;
    for (const bool stop : {true, false}) {
        ScriptedDialogs dialogs;
        // 中止 is pressed as soon as the run lets the window's messages through.
        AnswerRun(dialogs, [](QDialog& d) {
            // The timer is set before AnswerRun clicks 実行, so it cannot fire until the run handles
            // events. The reference to the dialog stays good because the dialog is also the
            // timer's context object: Qt drops the call if the dialog is destroyed.
            QTimer::singleShot(0, &d, [&d] { EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kStopButton)); });
        });
        messages_.Answer(stop ? IDYES : IDNO);
        // Every run starts from an empty timetable.
        ClearTimetableWeek(2);
        // The slot tables have to follow the emptied grids before the next run reads them.
        RefreshSlotTables();
        frame().DispatchCommand(CMD_CREATE_AUTO);
        ASSERT_FALSE(messages_.boxes().empty());
        EXPECT_EQ(messages_.boxes().back().text, "自動作成を中止しますか。");
        EXPECT_EQ(messages_.boxes().back().caption, "自動作成");
        const int unplaced = view->CountersDrawn()[0][SHOWN_UNPLACED] + view->CountersDrawn()[1][SHOWN_UNPLACED];
        if (stop) {
            EXPECT_GT(unplaced, 0) << "the run ended at its first piece";
            total = unplaced;
        } else {
            EXPECT_EQ(unplaced, 0) << "the run went on to the end";
            // Shows that there were pieces to place, so 0 unplaced in this pass means the run
            // finished and not that it had nothing to do.
            EXPECT_GT(total, 0);
        }
        // Checked in both passes: a run cut short must also leave counters that agree with the
        // grids.
        ExpectCountersShownAsCounted(*view);
        EXPECT_EQ(Problems(), "");
    }
}

TEST_F(CreationScreenTest, FixedCellsSurviveACloseAndAReopenAndInitialiseKeepsThem) {
    CScr3c0v* view = Open();
    ASSERT_NE(view, nullptr);
    {
        ScriptedDialogs dialogs;
        AnswerRun(dialogs);
        frame().DispatchCommand(CMD_CREATE_AUTO);
        dialogs.Press(CPieceFixDlg::kDialogId, CPieceFixDlg::kFixAllButton);
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_FIX);
    }
    EXPECT_EQ(messages_.boxes().back().text, "全コマ確定してもよろしいですか。");
    const int fixed = FixedCells();
    // Guards the comparisons below, which would prove little if only a few cells had been fixed.
    ASSERT_GT(fixed, 100);
    ExpectCountersShownAsCounted(*view);
    // The fixed cells are split over the two counter rows, so only their sum can match the count
    // taken from the grid.
    EXPECT_EQ(view->CountersDrawn()[0][SHOWN_FIXED] + view->CountersDrawn()[1][SHOWN_FIXED], fixed);
    const ZeroedVector<int> grid = g_grid.g_classGrid;
    Close();

    // The next opening finds the store as the screen left it; a reload reads the fixes back.
    g_flags.g_dataChangeLevel = 3;
    // The pointer is taken anew because the earlier view went with its window.
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FixedCells(), fixed);
    EXPECT_EQ(g_grid.g_classGrid, grid);
    ExpectCountersShownAsCounted(*view);

    // 確定コマ以外初期化 keeps them; a new run goes around them.
    {
        ScriptedDialogs dialogs;
        dialogs.Press(CPieceInitDlg::kDialogId, CPieceInitDlg::kKeepFixedButton);
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_INITIALISE);
    }
    EXPECT_EQ(FixedCells(), fixed);
    // Every placed piece was fixed above, so clearing the others leaves the whole grid as it was.
    EXPECT_EQ(g_grid.g_classGrid, grid);
    // 全コマ初期化 clears everything, after its question; a No changes nothing.
    {
        ScriptedDialogs dialogs;
        dialogs.Press(CPieceInitDlg::kDialogId, CPieceInitDlg::kAllButton);
        messages_.Answer(IDNO);
        frame().DispatchCommand(CMD_CREATE_INITIALISE);
        EXPECT_EQ(FixedCells(), fixed);
        // The dialog opens a second time, so its button is scripted again.
        dialogs.Press(CPieceInitDlg::kDialogId, CPieceInitDlg::kAllButton);
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_INITIALISE);
    }
    EXPECT_EQ(FixedCells(), 0);
    ExpectCountersShownAsCounted(*view);
    EXPECT_GT(view->CountersDrawn()[0][SHOWN_UNPLACED], 0);
    EXPECT_EQ(Problems(), "");
}

// Stands outside the fixture because the demo has to be turned into the variable two-week mode
// before the program starts.
TEST(TwoWeekCreationScreen, TheSecondWeekIsCreatedShownAndWrittenWithItsOwnFile) {
    ScriptedMessages messages;
    StartedApp started(DemoInVariableTwoWeeks);
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_VARIABLE);
    started.frame().DispatchCommand(CMD_CREATE);
    auto* view = dynamic_cast<CScr3c0v*>(started.frame().ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    // The target week counts from 0: 0 is the first week and 1 the second, which the dialog's
    // choice sets below.
    EXPECT_EQ(g_engine.g_targetWeek, 0);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CAutoCreateDlg::kDialogId, [](QDialog& d) {
            EXPECT_TRUE(GetDlgItem(&d, CAutoCreateDlg::kWeekGroup)->isVisible());
            EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kWeek2, true));
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        started.frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    EXPECT_EQ(g_engine.g_targetWeek, 1);
    // Week 2 is placed, week 1 untouched; the counters shown are those of week 2.
    int week1 = 0, week2 = 0;
    // Days run on through both weeks, and those above g_week1Days belong to the second. With 5
    // days in week 1, day 6 is the first day of week 2.
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (GetClassCellPiece(c, day, p) > 0) ++(day > g_settings.g_week1Days ? week2 : week1);
    EXPECT_EQ(week1, 0);
    EXPECT_GT(week2, 0);
    const ShownCounters counted = RecountCounters(1);
    EXPECT_EQ(view->CountersDrawn(), counted);
    EXPECT_EQ(counted[0][SHOWN_UNPLACED] + counted[1][SHOWN_UNPLACED], 0);
    EXPECT_EQ(Problems(), "");

    // The fix dialog shows the week it will act on: 2週目.
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CPieceFixDlg::kDialogId, [](QDialog& d) {
            EXPECT_TRUE(IsDlgButtonChecked(&d, CPieceWeekActionDlg::kWeek2));
            EXPECT_FALSE(IsDlgButtonChecked(&d, CPieceWeekActionDlg::kWeek1));
            EXPECT_TRUE(ClickDlgButton(&d, CPieceFixDlg::kFixAllButton));
        });
        messages.Answer(IDYES);
        started.frame().DispatchCommand(CMD_CREATE_FIX);
    }
    // Week 1 is empty, so fixing all of week 2 must give exactly the number of cells placed there.
    EXPECT_EQ(FixedCells(), week2);

    const ZeroedVector<int> grid = g_grid.g_classGrid;
    started.frame().ActiveChild()->close();
    Pump();
    ASSERT_TRUE(fs::exists(started.folder() / "TEMP9999.KLM"));
    ASSERT_TRUE(fs::exists(started.folder() / "TEMP9999.KL2"));
    // Both weeks are emptied, so the match below has to come from the two files together.
    ClearTimetableWeek(2);
    ASSERT_EQ(LoadTimetableFiles(started.folder(), kWorkTimetableName, 0), 0);
    RebuildTimetable(nullptr);
    EXPECT_EQ(g_grid.g_classGrid, grid);
    // The fixed states came back as well as the pieces.
    EXPECT_EQ(FixedCells(), week2);
}

}  // namespace

namespace {

// Other week shapes: the counters the screen shows after a run on the week targeted are those of
// the timetable it writes.
struct WeekShape {
    // Also used as the test name's suffix, so it must be unique and hold only letters and digits.
    const char* name;
    int mode;
    int days;  // line 8 of the basic settings (the weekly mode's days)
    // Counted from 0, so 1 means that the dialog's second week is chosen.
    int week;  // the week targeted
};

// Holds no program of its own: the settings differ with each shape and must be written before the
// start.
class CreationWeekShapeTest : public ::testing::TestWithParam<WeekShape> {};

TEST_P(CreationWeekShapeTest, TheCountersShownAreThoseOfTheTimetableWritten) {
    const WeekShape shape = GetParam();
    ScriptedMessages messages;
    // The callback edits the demo's files before the program reads them; the mode is checked after
    // the start to show that the edit was taken up.
    StartedApp started([&](const fs::path& folder) {
        SetDemoBasicLine(folder, 20, shape.mode);
        SetDemoBasicLine(folder, 8, shape.days);
        // Every shape but the weekly one also gets a KLMATRB2.DAT, copied from KLMATRB0.DAT.
        // copy_file would throw if the target were already there.
        if (shape.mode != TT_MODE_WEEKLY) {
            SetDemoBasicLine(folder, 27, 0);  // the two-week shapes of 5 + 5 days
            fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT");
        }
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(g_settings.g_timetableMode, shape.mode);
    started.frame().DispatchCommand(CMD_CREATE);
    auto* view = dynamic_cast<CScr3c0v*>(started.frame().ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CAutoCreateDlg::kDialogId, [&](QDialog& d) {
            if (shape.week == 1) {
                EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kWeek2, true));
            }
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        started.frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    EXPECT_EQ(Problems(), "");
    // Taken by value before the close, since the view is gone afterwards.
    const ShownCounters shown = view->CountersDrawn();
    started.frame().ActiveChild()->close();
    Pump();
    ASSERT_TRUE(fs::exists(started.folder() / "TEMP9999.KLM"));
    // Compares two truths: the second file must exist in each mode except the weekly one, and must
    // be absent there.
    EXPECT_EQ(fs::exists(started.folder() / "TEMP9999.KL2"), shape.mode != TT_MODE_WEEKLY);

    // The timetable written, read into an empty store, counted again.
    ClearTimetableWeek(2);
    ASSERT_EQ(LoadTimetableFiles(started.folder(), kWorkTimetableName, 0), 0);
    RebuildTimetable(nullptr);
    // The target is set by hand so that the recount works on the same week as the run did.
    g_engine.g_targetWeek = shape.week;
    // Of the shapes below only VariableWeek2 gives 1; Cycle and FixedTwoWeeks are counted with 0
    // although they too write a second file.
    const int w = shape.mode == TT_MODE_VARIABLE && shape.week == 1 ? 1 : 0;
    const ShownCounters counted = RecountCounters(w);
    EXPECT_EQ(shown, counted);
    EXPECT_EQ(counted[0][SHOWN_UNPLACED] + counted[1][SHOWN_UNPLACED], 0) << shape.name;
    // An empty count would also show 0 unplaced, so some clean pieces are required as well.
    EXPECT_GT(counted[0][SHOWN_CLEAN] + counted[1][SHOWN_CLEAN], 0) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CreationWeekShapeTest,
                         ::testing::Values(WeekShape{"SixDays", TT_MODE_WEEKLY, 6, 0},
                                           WeekShape{"Cycle", TT_MODE_CYCLE, 5, 0},
                                           WeekShape{"FixedTwoWeeks", TT_MODE_FIXED, 5, 0},
                                           WeekShape{"VariableWeek2", TT_MODE_VARIABLE, 5, 1}),
                         [](const ::testing::TestParamInfo<WeekShape>& info) { return info.param.name; });

}  // namespace
