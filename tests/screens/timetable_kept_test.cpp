// The user's timetable through looking and through the switches that empty the timetable store,
// in the real program on both demo schools: started with the working timetable TEMP9999 picked in
// the data-setting dialog, 時間割作成 opened and closed, the 刷匠 tab and back, ファイル > 期間 >
// 実行 on the current period and on another one. Every file of the data folder keeps its bytes
// (nothing made, nothing removed), and the timetable is on the screens again whenever the program
// is back in the period it belongs to.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/navigation_panel.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/print/default_templates.h"
#include "platform/dialog_items.h"
#include "screens/display/display_view.h"
#include "screens/periods/period_dialogs.h"
#include "screens/print/print_content_edit_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/cell_edit_field.h"

namespace {

constexpr char kWorkKlm[] = "TEMP9999.KLM";

// The demo copy with a timetable made by the automatic creation of kelmor-cli as TEMP9999, and
// what the program's first start adds to a folder: the period list and the default templates.
void CreateWorkTimetable(const fs::path& folder) {
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::exists(folder / kWorkKlm));
    // A school in use: its period list already names TEMP9999 as the whole year's timetable, as the
    // pick at start records it, so the start itself has nothing to write.
    std::string list = fs::exists(folder / kPeriodListFileName) ? ReadBytes(folder / kPeriodListFileName) : "01,0401,0331,\r\n";
    const std::size_t end = list.find("\r\n");
    ASSERT_EQ(list.compare(0, 13, "01,0401,0331,"), 0) << list;
    list.replace(13, end - 13, "TEMP9999");
    WriteBytes(folder / kPeriodListFileName, list);
    g_settings.g_dataFolder = folder;
    ASSERT_GT(CreateDefaultLayoutTemplates(folder), 0);
}

// The class cells that hold a piece.
int PlacedCells() {
    int placed = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) placed += GetClassCellPiece(c, day, p) > 0;
    return placed;
}

// ファイル > 期間, the row of the period picked, 実行.
void SwitchThroughThePeriodDialog(StartedApp& started, ScriptedDialogs& dialogs, int period) {
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [period](CPeriodListDlg& list) {
        list.Select(period);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
    });
    started.frame().DispatchCommand(CMD_PERIODS);
    Pump();
}

void OpenAndCloseTheCreationScreen(StartedApp& started) {
    ASSERT_NE(started.OpenScreen(SCREEN_CREATE), nullptr);
    started.CloseScreen(SCREEN_CREATE);
    ASSERT_EQ(started.app().FrameOf(SCREEN_CREATE), nullptr);
}

// The program started on a copy of demo (with one period besides the whole year when asked) with
// its timetable made as TEMP9999 and picked at start; before: the folder's entries just before.
std::unique_ptr<StartedApp> StartWithWorkTimetable(const fs::path& demo, std::map<std::string, std::string>& before,
                                                   bool withPeriod = false) {
    return std::make_unique<StartedApp>(
        [&](const fs::path& folder) {
            if (withPeriod) AddDemoPeriod(folder);
            CreateWorkTimetable(folder);
            before = FolderEntries(folder);
        },
        demo, kWorkKlm);
}

// The program started on the demo school of the parameter with its working timetable; before_: the
// folder's entries just before.
class TimetableKept : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        app_ = StartWithWorkTimetable(GetParam() ? SeniorDemoFolder() : DemoFolder(), before_);
        ASSERT_EQ(app_->started(), 1);
    }
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    std::map<std::string, std::string> before_;
    std::unique_ptr<StartedApp> app_;
};

TEST_P(TimetableKept, LookingAndSwitchingToThePrintToolAndToTheCurrentPeriodWriteNothing) {
    auto& messages = messages_;
    auto& dialogs = dialogs_;
    const auto& before = before_;
    StartedApp& started = *app_;
    const int placed = PlacedCells();
    ASSERT_GT(placed, 100);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "the timetable picked at start";

    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "時間割作成 looked at";

    g_navigationPanel->SelectTab(1);
    EXPECT_EQ(g_gridWork.g_printToolMode, 1);
    g_navigationPanel->SelectTab(0);
    EXPECT_EQ(g_gridWork.g_printToolMode, 0);
    EXPECT_EQ(PlacedCells(), placed) << "the timetable is back from its working copy";
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "刷匠 and back";

    SwitchThroughThePeriodDialog(started, dialogs, 0);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(PlacedCells(), placed) << "the current period picked again changes nothing";
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "期間 > 実行 on the current period";
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A 刷匠 sheet opened and closed without an edit writes nothing; after an edit is kept in the work
// set, opening and closing it again writes nothing either, so the backups keep the earlier state.
TEST_P(TimetableKept, APrintToolSheetOpenedAndClosedWithoutAnEditWritesNothing) {
    auto& messages = messages_;
    auto& dialogs = dialogs_;
    const auto& before = before_;
    StartedApp& started = *app_;
    g_navigationPanel->SelectTab(1);
    ASSERT_EQ(g_gridWork.g_printToolMode, 1);
    const auto openAndClose = [&] {
        ASSERT_NE(started.OpenScreen(SCREEN_TOOL_ALL_CLASSES_H), nullptr);
        started.CloseScreen(SCREEN_TOOL_ALL_CLASSES_H);
        ASSERT_EQ(started.app().FrameOf(SCREEN_TOOL_ALL_CLASSES_H), nullptr);
    };
    for (int time = 1; time <= 2; ++time) {
        openAndClose();
        EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "opened and closed " << time;
    }

    // An edit of a cell's printed text, kept in the work set when the sheet closes.
    auto* view = dynamic_cast<CDisplayView*>(started.OpenScreen(SCREEN_TOOL_ALL_CLASSES_H));
    ASSERT_NE(view, nullptr);
    dialogs.Answer<CPrintContentEditDlg>(CPrintContentEditDlg::kDialogId, [](CPrintContentEditDlg& d) {
        d.BeginLineEdit(0);
        d.Editor()->setText(QStringLiteral("理科室"));
        ClickDlgButton(&d, CPrintContentEditDlg::kRegisterId);
    });
    for (int y = 0; y < view->Canvas()->height() && dialogs.shown().empty(); y += 4)
        for (int x = 0; x < view->Canvas()->width() && dialogs.shown().empty(); x += 8) view->Canvas()->click(x, y);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    started.CloseScreen(SCREEN_TOOL_ALL_CLASSES_H);
    const auto edited = FolderEntries(started.folder());
    ASSERT_TRUE(edited.count("TEMP9999.PL1")) << EntryDifferences(before, edited);
    for (int time = 1; time <= 2; ++time) {
        openAndClose();
        EXPECT_EQ(EntryDifferences(edited, FolderEntries(started.folder())), "") << "opened and closed " << time;
    }
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

INSTANTIATE_TEST_SUITE_P(BothDemoSchools, TimetableKept, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

TEST(TimetableKeptAcrossPeriods, AnotherPeriodLeavesTheWorkOnDiskAndTheWholeYearBringsItBack) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::map<std::string, std::string> before;
    const auto app = StartWithWorkTimetable(DemoFolder(), before, true);
    StartedApp& started = *app;
    ASSERT_EQ(started.started(), 1);
    const int placed = PlacedCells();
    ASSERT_GT(placed, 100);

    // The period has no working timetable of its own: its store is empty, and looking at it
    // writes nothing over the whole year's.
    EXPECT_TRUE(started.frame().PeriodNoteText().isEmpty());
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(PlacedCells(), 0);
    // The status bar says why the screens show nothing placed.
    EXPECT_EQ(started.frame().PeriodNoteText(),
              QString::fromUtf8("この期間の時間割は開かれていません（作業中の時間割は通年のものです）"));
    {
        // A working timetable of the period, seen from the whole year, is named by the period's
        // dates (04/01 to 09/30).
        const int work = g_flags.g_workTimetablePeriod;
        g_flags.g_workTimetablePeriod = 1;
        g_periods.g_curPeriod = 0;
        started.frame().UpdatePeriodNote();
        EXPECT_EQ(started.frame().PeriodNoteText(),
                  QString::fromUtf8("この期間の時間割は開かれていません（作業中の時間割は04/01-09/30のものです）"));
        g_flags.g_workTimetablePeriod = work;
        g_periods.g_curPeriod = 1;
        started.frame().UpdatePeriodNote();
    }
    OpenAndCloseTheCreationScreen(started);
    // The list names the open timetable as the dialog closes; the list file is not the timetable.
    auto withoutList = [](std::map<std::string, std::string> entries) {
        entries.erase(kPeriodListFileName);
        return entries;
    };
    EXPECT_EQ(EntryDifferences(withoutList(before), withoutList(FolderEntries(started.folder()))), "");

    SwitchThroughThePeriodDialog(started, dialogs, 0);
    ASSERT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(PlacedCells(), placed) << "the whole year's timetable is back from its working copy";
    EXPECT_TRUE(started.frame().PeriodNoteText().isEmpty());
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(withoutList(before), withoutList(FolderEntries(started.folder()))), "");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

TEST(TimetableKeptAcrossModes, ChangesOfACreationScreenLeftOpenAreKeptThroughThePrintTool) {
    ScriptedMessages messages;
    StartedApp started(CreateWorkTimetable, DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    const std::string original = ReadBytes(started.folder() / kWorkKlm);
    ASSERT_NE(started.OpenScreen(SCREEN_CREATE), nullptr);
    // The user takes a piece out of the timetable on the open screen.
    int piece = 0, day = 0, period = 0;
    for (int d = 1; d <= g_settings.g_cycleDays && !piece; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay && !piece; ++p)
            if (const int at = GetClassCellPiece(1, d, p); at > 0 && GetClassCellState(1, d, p) >= 0) {
                piece = at;
                day = d;
                period = p;
            }
    ASSERT_GT(piece, 0);
    ASSERT_GE(ErasePieceCells(nullptr, piece, day, period, 0), 0);
    const int placed = PlacedCells();

    g_navigationPanel->SelectTab(1);
    ASSERT_EQ(g_gridWork.g_printToolMode, 1);
    const std::string kept = ReadBytes(started.folder() / kWorkKlm);
    EXPECT_NE(kept, original) << "the change is in the working copy";
    g_navigationPanel->SelectTab(0);
    EXPECT_EQ(PlacedCells(), placed) << "the change came back with the timetable";
    ASSERT_NE(started.app().FrameOf(SCREEN_CREATE), nullptr) << "the screen stayed open";
    started.CloseScreen(SCREEN_CREATE);
    EXPECT_EQ(ReadBytes(started.folder() / kWorkKlm), kept) << "written once, before the store was emptied";
    EXPECT_EQ(GetClassCellPiece(1, day, period), 0);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

}  // namespace
