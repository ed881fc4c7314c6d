// The user's timetable through looking and through the switches that empty the timetable store,
// in the real program on both demo schools: started with the working timetable TEMP9999 picked in
// the data-setting dialog, 時間割作成 opened and closed, the 刷匠 tab and back, ファイル > 期間 >
// 実行 on the current period and on another one. Every file of the data folder keeps its bytes
// (nothing made, nothing removed), and the timetable is on the screens again whenever the program
// is back in the period it belongs to.
//
// Each period keeps its own working timetable: a period added with 期間 > 新規 and worked in by
// 手動 leaves the whole year's TEMP9999 as it was, the year's work comes back on 通年 and the
// period's on the period. A deletion in 208, 209 or 206 (or of an elective group in 606) of pieces
// that are placed leaves TEMP9999 (the year's and a period's copy) holding every other line as it
// was, so that 時数計算 counts the other classes as before, kelmor-cli agrees, and the next start
// loads the timetable whole. With a change by hand not yet saved (手動 left open), such a deletion
// leaves every other cell with its own piece and the change with it, in the screens left open, in
// the TEMP9999 their close writes and at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <QFileDialog>
#include <QTest>
#include <QTreeWidget>

#include "app/navigation_panel.h"
#include "app/timetable_file_dialog.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/host/clock.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/school_calendar.h"
#include "data/periods/school_year.h"
#include "data/periods/work_timetable.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/lessons_left_out.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/basic/master_list.h"
#include "models/creation/piece_facts.h"
#include "models/files/timetable_files.h"
#include "models/periods/period_dialog_texts.h"
#include "models/periods/period_edits.h"
#include "models/print/default_templates.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/basic/master_list_view.h"
#include "screens/basic/senior_high_screens.h"
#include "screens/common/screen_printing.h"
#include "screens/creation/manual_creation_view.h"
#include "screens/creation/manual_exchange_view.h"
#include "screens/common/export_commands.h"
#include "screens/display/display_view.h"
#include "screens/periods/period_dialogs.h"
#include "screens/print/print_content_edit_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/screens/plan/command_line_hours.h"
#include "tests/screens/plan/files_hour_count.h"
#include "tests/screens/plan/window_hours.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/cell_edit_field.h"

namespace {

constexpr char kWorkKlm[] = "TEMP9999.KLM";
// The backup of the period list that every rewrite of it keeps.
constexpr char kPeriodListBackup[] = "klmkik00.BAK";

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

class TimetableKept : public ::testing::TestWithParam<bool> {
protected:
    fs::path Demo() const { return GetParam() ? SeniorDemoFolder() : DemoFolder(); }
};

TEST_P(TimetableKept, LookingAndSwitchingToThePrintToolAndToTheCurrentPeriodWriteNothing) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::map<std::string, std::string> before;
    const auto app = StartWithWorkTimetable(Demo(), before);
    StartedApp& started = *app;
    ASSERT_EQ(started.started(), 1);
    const int placed = PlacedClassCells();
    ASSERT_GT(placed, 100);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "the timetable picked at start";

    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "時間割作成 looked at";

    g_navigationPanel->SelectTab(1);
    EXPECT_EQ(g_gridWork.g_printToolMode, 1);
    g_navigationPanel->SelectTab(0);
    EXPECT_EQ(g_gridWork.g_printToolMode, 0);
    EXPECT_EQ(PlacedClassCells(), placed) << "the timetable is back from its working copy";
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "刷匠 and back";

    SwitchThroughThePeriodDialog(started, dialogs, 0);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(PlacedClassCells(), placed) << "the current period picked again changes nothing";
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "") << "期間 > 実行 on the current period";
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A 刷匠 sheet opened and closed without an edit writes nothing; after an edit is kept in the work
// set, opening and closing it again writes nothing either, so the backups keep the earlier state.
TEST_P(TimetableKept, APrintToolSheetOpenedAndClosedWithoutAnEditWritesNothing) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::map<std::string, std::string> before;
    const auto app = StartWithWorkTimetable(Demo(), before);
    StartedApp& started = *app;
    ASSERT_EQ(started.started(), 1);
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
    const int placed = PlacedClassCells();
    ASSERT_GT(placed, 100);

    // The period has no working timetable of its own: its store is empty, and looking at it
    // writes nothing over the whole year's.
    EXPECT_TRUE(started.frame().PeriodNoteText().isEmpty());
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(PlacedClassCells(), 0);
    // The status bar says why the screens show nothing placed.
    EXPECT_EQ(started.frame().PeriodNoteText(),
              QString::fromUtf8("この期間の時間割は開かれていません（作業中の時間割は通年のものです）"));
    {
        // A working timetable of the period, seen from another period without one of its own, is
        // named by the period's dates (04/01 to 09/30).
        const int work = g_flags.g_workTimetablePeriod;
        g_flags.g_workTimetablePeriod = 1;
        g_periods.g_periodList.push_back(MakePeriodNode(2, "1001", "1231", TT_MODE_WEEKLY, 0, 5));
        g_periods.g_curPeriod = 2;
        started.frame().UpdatePeriodNote();
        EXPECT_EQ(started.frame().PeriodNoteText(),
                  QString::fromUtf8("この期間の時間割は開かれていません（作業中の時間割は04/01-09/30のものです）"));
        g_periods.g_periodList.pop_back();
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
    EXPECT_EQ(PlacedClassCells(), placed) << "the whole year's timetable is back from its working copy";
    EXPECT_TRUE(started.frame().PeriodNoteText().isEmpty());
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(withoutList(before), withoutList(FolderEntries(started.folder()))), "");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A period's working timetable from an earlier run whose second week's file is missing: the
// switch to the period loads the first week and says which file is missing, once a run; nothing is
// written, so that no close writes the second week empty unseen.
TEST(TimetableKeptAcrossPeriods, APeriodsWorkWithoutItsSecondWeekFileIsToldTheFirstTimeItIsLoaded) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::map<std::string, std::string> before;
    StartedApp started([&](const fs::path& folder) {
        DemoInVariableTwoWeeks(folder);
        AddDemoPeriod(folder);
        const fs::path period = folder / kDemoPeriodFolder;
        const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + period.string() +
                                          "' --seed 1 --optimise none 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(fs::remove(period / "TEMP9999.KL2"));
    });
    ASSERT_EQ(started.started(), 1);
    before = FolderEntries(started.folder());
    auto withoutList = [](std::map<std::string, std::string> entries) {
        entries.erase(kPeriodListFileName);
        return entries;
    };
    messages.Answer(IDOK);
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "時間割ファイル「TEMP9999」は一部しか読み込めませんでした。\n"
                                        "２週目のファイル「TEMP9999.KL2」がありません。\n"
                                        "そのファイルのコマは置かれていません。");
    const int placed = PlacedClassCells();
    EXPECT_GT(placed, 0) << "the first week is read";

    SwitchThroughThePeriodDialog(started, dialogs, 0);
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    EXPECT_EQ(PlacedClassCells(), placed);
    EXPECT_EQ(messages.boxes().size(), 1u) << "told once a run";
    OpenAndCloseTheCreationScreen(started);
    EXPECT_EQ(EntryDifferences(withoutList(before), withoutList(FolderEntries(started.folder()))), "");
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
    const int placed = PlacedClassCells();

    // The screen closes with the switch, which empties the store it shows: its close keeps the change.
    g_navigationPanel->SelectTab(1);
    ASSERT_EQ(g_gridWork.g_printToolMode, 1);
    EXPECT_EQ(started.app().FrameOf(SCREEN_CREATE), nullptr) << "the screen closed with the switch";
    const std::string kept = ReadBytes(started.folder() / kWorkKlm);
    EXPECT_NE(kept, original) << "the change is in the working copy";
    g_navigationPanel->SelectTab(0);
    EXPECT_EQ(PlacedClassCells(), placed) << "the change came back with the timetable";
    ASSERT_NE(started.OpenScreen(SCREEN_CREATE), nullptr);
    started.CloseScreen(SCREEN_CREATE);
    EXPECT_EQ(ReadBytes(started.folder() / kWorkKlm), kept) << "written once, before the store was emptied";
    EXPECT_EQ(GetClassCellPiece(1, day, period), 0);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

constexpr char kAddedPeriod[] = "09011225";

// The demo with one period besides the whole year, the timetable of a creation run as the whole
// year's TEMP9999, named by the period list, and a copy of it as the period's own TEMP9999 (the
// period's pieces being those of the year).
void WorkTimetableInTheYearAndThePeriod(const fs::path& folder) {
    AddDemoPeriod(folder);
    CreateWorkTimetable(folder);
    fs::copy_file(folder / kWorkKlm, folder / kDemoPeriodFolder / kWorkKlm);
}

// The lines of a timetable file after its header.
// The box of a pair saved weekly that a change to a mode with an empty second week wrote whole, with
// the lessons its first week holds.
std::string EmptySecondWeekText(const std::string& name, int firstWeek) {
    return "週の形が２週になったため、時間割「" + name + "」の\n２週目のファイル「" + name +
           ".KL2」を書き込みました。\nこのモードでは、２週目は空のままです。\n週時間割で毎週あった１週目の " +
           std::to_string(firstWeek) + "コマが\n２週目にないため、２週ごとのコマは\n" + std::to_string(2 * firstWeek) +
           "コマから " + std::to_string(firstWeek) + "コマに減ります。\n（固定のモードなら、２週目は１週目で埋まります。）";
}

// The line every box of a change of the whole year's week shape begins with.
const std::string kWholeYearHeading = "期間 04/01-03/31：\n";

std::multiset<std::string> CellLines(const std::string& bytes) {
    std::multiset<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) lines.insert(line);
    return lines;
}

std::string PieceCodeOf(const std::string& line) { return line.substr(5, 10); }
std::string ClassCodeOf(const std::string& line) { return FieldText(line.substr(30, 10).c_str(), 10); }

// What 手動 changed: the piece put down in a cell, or (placed false) taken out of it.
struct Placement {
    int piece = 0, classRow = 0, day = 0, period = 0;
    bool placed = true;
};

// The days of the first week that the grid holds (a week made shorter than five days holds fewer).
int FirstWeekDays() { return std::min(g_settings.g_week1Days, g_settings.g_cycleDays); }

// A free cell of the class where the piece may go; 0 in day for none.
Placement FreeCell(int piece, int classRow) {
    for (int d = 1; d <= FirstWeekDays(); ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (GetClassCellPiece(classRow, d, p) == 0 && EvaluatePiecePair(piece, d, p) >= 0)
                return {piece, classRow, d, p};
    return {};
}

// 時間割作成 > 手動 in a window of a fixed size, on the 全ｸﾗｽ grid; nullptr (a failure) when it does not
// open.
CScr350v* OpenManualOnEveryClass(CMainFrame& frame) {
    frame.showNormal();
    frame.resize(1280, 800);
    frame.DispatchCommand(CMD_CREATE);
    frame.DispatchCommand(CMD_CREATE_MANUAL);
    Pump();
    CChildFrame* child = frame.ActiveChild();
    auto* view = child ? dynamic_cast<CScr350v*>(child->View()) : nullptr;
    if (!view) {
        ADD_FAILURE() << "手動 does not open";
        return nullptr;
    }
    child->resize(900, 700);
    Pump();
    frame.DispatchCommand(CMD_MANUAL_ALL_CLASSES);
    return view;
}

void ClickCell(CScr350v& view, int row, int day, int period, Qt::MouseButton button) {
    QTest::mouseClick(view.Canvas(), button, {}, view.CellPoint(row, day, period));
    Pump();
}

// The grid of every class shows the pieces of the teacher chosen: the piece's first teacher.
void ChooseTheTeacherOf(CScr350v& view, int piece) {
    int teacher = 1;
    while (teacher < g_store.g_teacherCount && !PieceHasTeacher(piece, teacher)) ++teacher;
    view.ChooseEntity(teacher);
}

// One change by hand in 時間割作成 > 手動, in the 全ｸﾗｽ grid with the mouse: a piece of a single period
// and class still to place is put down in a free cell of its class; in a timetable with none to
// place, a placed one is taken out with a right click. Then the screen is closed, as the user
// closes it.
Placement ChangeOnePieceByHand(CMainFrame& frame) {
    CScr350v* view = OpenManualOnEveryClass(frame);
    if (!view) return {};
    const auto click = [view](int row, int day, int period, Qt::MouseButton button) {
        ClickCell(*view, row, day, period, button);
    };
    const auto single = [](int piece) { return PieceBlockLength(piece) == 1 && PieceClasses(piece).size() == 1; };
    Placement done;
    for (int t = 1; t <= g_store.g_teacherCount && !done.piece; ++t) {
        view->ChooseEntity(t);
        const std::vector<int> listed = view->ListedPieces();
        for (std::size_t i = 0; i < listed.size() && !done.piece; ++i) {
            if (!single(listed[i])) continue;
            const Placement cell = FreeCell(listed[i], PieceClasses(listed[i]).front());
            if (cell.day == 0) continue;
            QTest::mouseClick(view->List()->viewport(), Qt::LeftButton, {}, view->ListRowPoint(int(i)));
            Pump();
            click(cell.classRow, cell.day, cell.period, Qt::LeftButton);
            done = cell;
            EXPECT_EQ(GetClassCellPiece(cell.classRow, cell.day, cell.period), cell.piece);
        }
    }
    for (int c = 1; c <= g_store.g_classCount && !done.piece; ++c)
        for (int d = 1; d <= FirstWeekDays() && !done.piece; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay && !done.piece; ++p) {
                const int piece = GetClassCellPiece(c, d, p);
                if (piece <= 0 || GetClassCellState(c, d, p) < 0 || !single(piece)) continue;
                ChooseTheTeacherOf(*view, piece);
                click(c, d, p, Qt::RightButton);
                done = {piece, c, d, p, false};
                EXPECT_EQ(GetClassCellPiece(c, d, p), 0);
            }
    EXPECT_GT(done.piece, 0) << "no piece could be changed";
    frame.ActiveChild()->close();
    Pump();
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    return done;
}

// 期間 > 新規 09/01-12/25, a weekly timetable.
void AddPeriodThroughTheList(CMainFrame& frame, ScriptedDialogs& dialogs) {
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
            d.TakePickedDate(false, 9, 1);
            d.TakePickedDate(true, 12, 25);
            CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceWeekly], true);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
        });
        ClickDlgButton(&list, CPeriodListDlg::kAddId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
}

// What changed in the folder besides what the test names: entries made, removed or rewritten.
std::string OtherChanges(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                         const std::set<std::string>& named) {
    std::string text;
    std::istringstream lines(EntryDifferences(before, after));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string name = line.substr(line.rfind(' ') + 1);
        if (!named.count(name) && name.rfind(std::string(kAddedPeriod), 0) != 0) text += line + "\n";
    }
    return text;
}

TEST(EachPeriodsWork, AnotherPeriodsWorkNeverReplacesTheWholeYearsAndEachComesBack) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::map<std::string, std::string> start;
    StartedApp started(
        [&](const fs::path& folder) {
            CreateWorkTimetable(folder);
            start = FolderEntries(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    const fs::path folder = started.folder();
    const int yearPlaced = PlacedClassCells();
    ASSERT_GT(yearPlaced, 200);
    const std::string yearWork = ReadBytes(folder / kWorkKlm);

    AddPeriodThroughTheList(frame, dialogs);
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(PlacedClassCells(), 0) << "the new period has no timetable of its own yet";
    const Placement inPeriod = ChangeOnePieceByHand(frame);
    ASSERT_TRUE(inPeriod.placed);
    const fs::path periodWork = folder / kAddedPeriod / kWorkKlm;
    ASSERT_TRUE(fs::exists(periodWork)) << "the period's work is in its own folder";
    EXPECT_EQ(CellLines(ReadBytes(periodWork)).size(), 1u);
    EXPECT_EQ(ReadBytes(folder / kWorkKlm), yearWork) << "the whole year's working timetable is as it was";
    // Apart from the period list (the list before kept as its backup) and the period's own folder,
    // nothing of the folder changed.
    EXPECT_EQ(FolderEntries(folder).at(kPeriodListBackup), start.at(kPeriodListFileName));
    EXPECT_EQ(OtherChanges(start, FolderEntries(folder), {kPeriodListFileName, kPeriodListBackup}), "");

    SwitchThroughThePeriodDialog(started, dialogs, 0);
    ASSERT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(PlacedClassCells(), yearPlaced) << "the whole year's timetable is back";
    EXPECT_TRUE(frame.PeriodNoteText().isEmpty());
    const Placement inYear = ChangeOnePieceByHand(frame);
    const std::string yearChanged = ReadBytes(folder / kWorkKlm);
    EXPECT_NE(yearChanged, yearWork);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), yearWork) << "the year's own backup holds its state before";
    EXPECT_EQ(CellLines(ReadBytes(periodWork)).size(), 1u) << "the period's work is untouched by the year's";
    EXPECT_FALSE(fs::exists(folder / kAddedPeriod / "TEMP9999.BAK"));

    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(PlacedClassCells(), 1) << "the period's work is back";
    EXPECT_EQ(GetClassCellPiece(inPeriod.classRow, inPeriod.day, inPeriod.period), inPeriod.piece);
    EXPECT_TRUE(frame.PeriodNoteText().isEmpty());
    SwitchThroughThePeriodDialog(started, dialogs, 0);
    EXPECT_EQ(GetClassCellPiece(inYear.classRow, inYear.day, inYear.period), inYear.placed ? inYear.piece : 0);
    EXPECT_EQ(PlacedClassCells(), yearPlaced + (inYear.placed ? 1 : -1)) << "the year's work is back";
    EXPECT_EQ(ReadBytes(folder / kWorkKlm), yearChanged) << "switching back and forth writes nothing";
    EXPECT_EQ(OtherChanges(start, FolderEntries(folder), {kPeriodListFileName, kPeriodListBackup, kWorkKlm, "TEMP9999.BAK"}),
              "");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// The whole year's work of an earlier run (TEMP9999, which the period list names) that this run
// never opened: started with no row picked in the data-setting dialog (the data set opens without a
// timetable) or with another saved timetable picked. The first close of a screen that changed the
// timetable writes this run's work as TEMP9999 and keeps the earlier work whole as TEMP9999.BAK, and
// every later close of the run keeps it there; nothing else of the folder changes.
struct EarlierRun {
    const char* name;
    const char* picked;  // the row picked at start: none, or a saved timetable other than TEMP9999
};

void PrintTo(const EarlierRun& run, std::ostream* out) { *out << run.name; }

class EarlierRunsWork : public ::testing::TestWithParam<EarlierRun> {};

TEST_P(EarlierRunsWork, StaysWholeOnDiskThroughEveryCloseOfTheRun) {
    ScriptedMessages messages;
    std::map<std::string, std::string> start;
    const std::string picked = GetParam().picked;
    StartedApp started(
        [&](QDialog& dialog) {
            if (picked.empty()) PickNoTimetableAtStart(dialog);
            else PickTimetableAtStart(dialog, picked);
        },
        [&](const fs::path& folder) {
            CreateWorkTimetable(folder);
            const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() +
                                              "' --seed 7 --save DEMO1 2>&1");
            ASSERT_EQ(run.status, 0) << run.output;
            start = FolderEntries(folder);
        },
        DemoFolder());
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const std::string yearWork = start.at(kWorkKlm);
    ASSERT_NE(yearWork, start.at("DEMO1.KLM"));
    const bool nothingPicked = picked.empty();
    EXPECT_EQ(PlacedClassCells() == 0, nothingPicked);

    for (int close = 1; close <= 3; ++close) {
        SCOPED_TRACE(close);
        const Placement changed = ChangeOnePieceByHand(started.frame());
        ASSERT_GT(changed.piece, 0);
        const auto now = FolderEntries(folder);
        EXPECT_NE(now.at(kWorkKlm), yearWork) << "this run's work is the working timetable";
        ASSERT_TRUE(now.count("TEMP9999.BAK"));
        EXPECT_EQ(now.at("TEMP9999.BAK"), yearWork) << "the earlier run's work is whole on disk";
        // The pick names DEMO1 as the whole year's timetable in the period list, the list before
        // kept as its backup.
        std::set<std::string> named = {kWorkKlm, "TEMP9999.BAK"};
        if (!nothingPicked) {
            named.insert({kPeriodListFileName, kPeriodListBackup});
            ASSERT_TRUE(now.count(kPeriodListBackup));
            EXPECT_EQ(now.at(kPeriodListBackup), start.at(kPeriodListFileName));
        }
        EXPECT_EQ(OtherChanges(start, now, named), "");
    }
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

INSTANTIATE_TEST_SUITE_P(Starts, EarlierRunsWork,
                         ::testing::Values(EarlierRun{"NothingPicked", ""}, EarlierRun{"AnotherTimetablePicked", "DEMO1.KLM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a piece code teaches: its classes and the subject row of 時数計算 it counts in.
struct PieceFacts {
    std::set<std::string> classes;
    std::string subject;
};

std::map<std::string, PieceFacts> PiecesInMemory() {
    std::map<std::string, PieceFacts> pieces;
    PieceFacts* open = nullptr;
    for (int i = 0; i < g_store.g_pieceCount; ++i) {
        const PieceRec& p = g_store.g_pieces[std::size_t(i)];
        const std::string classCode = FieldText(p.classCode, CODE_LEN);
        if (IsPieceContRow(p)) {
            if (open) open->classes.insert(classCode);
            continue;
        }
        open = &pieces[std::string(p.code, CODE_LEN)];
        open->classes.insert(classCode);
        open->subject = FieldText(p.lessonCode, CODE_LEN);
        for (int l = 0; l < g_store.g_lessonCount; ++l)
            if (std::memcmp(g_store.g_lessons[std::size_t(l)].code, p.lessonCode, CODE_LEN) == 0)
                open->subject = FieldText(g_store.g_lessons[std::size_t(l)].subjectCode, CODE_LEN);
    }
    return pieces;
}

// The working copy file after a deletion holds every line of old (the file before it) whose piece is
// still there with the class the line names, and no other; its own backup holds old. The number of
// lines that went.
int ExpectOnlyLinesOfPiecesGoneLeft(const std::string& old, const fs::path& file,
                                    const std::map<std::string, PieceFacts>& piecesAfter) {
    std::multiset<std::string> expected;
    int gone = 0;
    for (const std::string& line : CellLines(old)) {
        const auto piece = piecesAfter.find(PieceCodeOf(line));
        if (piece == piecesAfter.end() || !piece->second.classes.count(ClassCodeOf(line))) ++gone;
        else expected.insert(line);
    }
    EXPECT_EQ(CellLines(ReadBytes(file)), expected);
    EXPECT_EQ(ReadBytes(fs::path(file).replace_extension(".BAK")), old);
    return gone;
}

// Every file that changed besides the working copies is a data file whose own backup holds it as it
// was.
void ExpectChangedFilesBackedUp(const std::map<std::string, std::string>& before,
                                const std::map<std::string, std::string>& after) {
    for (const auto& [name, bytes] : after) {
        if (before.count(name) && before.at(name) == bytes) continue;
        if (fs::path(name).extension() == ".BAK" || fs::path(name).filename() == kWorkKlm) continue;
        EXPECT_EQ(fs::path(name).extension(), ".DAT") << name;
        const std::string backup = fs::path(name).replace_extension(".BAK").generic_string();
        if (before.count(name) && after.count(backup)) {
            EXPECT_EQ(after.at(backup), before.at(name)) << name;
        }
    }
}

// A copy of the folder as the program left it, for the next start (without the instance lock).
void KeepForTheNextStart(const fs::path& folder, const fs::path& copy) {
    fs::copy(folder, copy, fs::copy_options::recursive);
    fs::remove(copy / "instance.lock");
}

// The next start on the folder with TEMP9999 picked: every line of it is placed.
std::unique_ptr<StartedApp> NextStartReadsTheWorkWhole(const fs::path& folder) {
    const std::string work = ReadBytes(folder / kWorkKlm);
    auto again = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, folder, kWorkKlm);
    EXPECT_EQ(again->started(), 1);
    EXPECT_EQ(PlacedClassCells(), int(CellLines(work).size()));
    return again;
}

struct Deletion {
    const char* name;
    int command;
    int screen;
    // The record of the screen to delete: its code.
    std::string (*code)();
    // The deletion is carried into the period (its pieces go there too).
    bool periodFollows;
};

// The teacher of the lesson of the first piece placed in class 1; that lesson; class 2.
std::string FirstPlacedLessonOfClass1() {
    for (int d = 1; d <= g_settings.g_cycleDays; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
            if (const int piece = GetClassCellPiece(1, d, p); piece > 0) {
                const char* lesson = g_store.g_pieces[std::size_t(piece - 1)].lessonCode;
                if (lesson[0] == 'L') return std::string(lesson, CODE_LEN);
            }
    return {};
}
std::string TeacherOfThatLesson() {
    const std::string lesson = FirstPlacedLessonOfClass1();
    for (int l = 0; l < g_store.g_lessonCount; ++l)
        if (std::string(g_store.g_lessons[std::size_t(l)].code, CODE_LEN) == lesson)
            return std::string(g_store.g_lessons[std::size_t(l)].teacherCode, CODE_LEN);
    return {};
}
std::string SecondClass() { return std::string(g_store.g_classes[1].code, CODE_LEN); }

void PrintTo(const Deletion& d, std::ostream* out) { *out << d.name; }

// 削除 on the record chosen in the active screen, its question answered 「はい」, then the screen
// closed: the question asked (a failure when there was none, or more than one box).
std::string DeleteTheChosenRecordAndClose(CMainFrame& frame, ScriptedMessages& messages) {
    const std::size_t asked = messages.boxes().size();
    messages.Answer(IDYES);
    frame.DispatchCommand(CMD_DELETE_RECORD);
    frame.ActiveChild()->close();
    Pump();
    if (messages.boxes().size() != asked + 1) {
        ADD_FAILURE() << messages.boxes().size() - asked << " boxes";
        return {};
    }
    return messages.boxes()[asked].text;
}

// The record deleted through its screen as the user deletes it: the screen opened by its command,
// the record's row chosen, 削除 answered 「はい」, the screen closed.
void DeleteThroughItsScreen(CMainFrame& frame, const Deletion& deletion, ScriptedMessages& messages) {
    frame.DispatchCommand(deletion.command);
    Pump();
    auto* view = dynamic_cast<CMasterListView*>(frame.ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    const std::string code = deletion.code();
    ASSERT_FALSE(code.empty());
    CEditableListCtrl& list = view->List();
    int row = -1;
    for (std::size_t i = 0; i < list.records.size() && row < 0; ++i)
        if (std::string(MasterRecordCode(deletion.screen, list.records[i]), CODE_LEN) == code) row = int(i);
    ASSERT_GE(row, 0) << code;
    list.SelectItem(row);
    const std::string text = DeleteTheChosenRecordAndClose(frame, messages);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "削除してよろしいですか。") << text;
}

class DeletionKeepsTheWorkingTimetable : public ::testing::TestWithParam<Deletion> {};

TEST_P(DeletionKeepsTheWorkingTimetable, TheOtherLinesStayTheHoursOfTheOthersStayAndTheNextStartReadsItWhole) {
    const Deletion& deletion = GetParam();
    TempDir kept;
    {
        ScriptedMessages messages;
        StartedApp started(WorkTimetableInTheYearAndThePeriod, DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        CMainFrame& frame = started.frame();
        const fs::path folder = started.folder();
        ClassSubjectHours hoursBefore[2];
        for (int grade : {1, 2}) hoursBefore[grade - 1] = WindowHours(frame, grade);
        const auto before = FolderEntries(folder);
        const auto piecesBefore = PiecesInMemory();

        ASSERT_NO_FATAL_FAILURE(DeleteThroughItsScreen(frame, deletion, messages));

        // The pieces that went, with what they taught.
        const auto piecesAfter = PiecesInMemory();
        std::set<std::string> goneCodes, touchedClasses, touchedSubjects;
        for (const auto& [pieceCode, facts] : piecesBefore)
            if (!piecesAfter.count(pieceCode)) {
                goneCodes.insert(pieceCode);
                touchedClasses.insert(facts.classes.begin(), facts.classes.end());
                touchedSubjects.insert(facts.subject);
            }
        ASSERT_FALSE(goneCodes.empty());

        // TEMP9999 of the whole year and of the period: every line but those of the pieces gone, and
        // its own backup holds it as it was.
        for (const std::string& work : {std::string(kWorkKlm), std::string(kDemoPeriodFolder) + "/" + kWorkKlm}) {
            SCOPED_TRACE(work);
            const std::string old = before.at(work);
            if (work != kWorkKlm && !deletion.periodFollows) {
                // A lesson deleted in the whole year stays in the period, with its pieces.
                EXPECT_EQ(ReadBytes(folder / work), old);
                continue;
            }
            EXPECT_GT(ExpectOnlyLinesOfPiecesGoneLeft(old, folder / work, piecesAfter), 0)
                << "the pieces deleted were placed";
        }
        ExpectChangedFilesBackedUp(before, FolderEntries(folder));

        // 時数計算 counts the other classes and subjects as before, as kelmor-cli counts them.
        for (int grade : {1, 2}) {
            SCOPED_TRACE(grade);
            const ClassSubjectHours now = WindowHours(frame, grade);
            EXPECT_EQ(now, CommandLineHours(folder, grade));
            int compared = 0;
            for (const auto& [key, count] : now) {
                if (touchedClasses.count(key.first) && touchedSubjects.count(key.second)) continue;
                ASSERT_TRUE(hoursBefore[grade - 1].count(key)) << key.first << " " << key.second;
                EXPECT_EQ(count, hoursBefore[grade - 1].at(key)) << key.first << " " << key.second;
                compared += count > 0;
            }
            EXPECT_GT(compared, 10);
        }
        EXPECT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
        KeepForTheNextStart(folder, kept.path() / "again");
    }

    // The next start reads the timetable whole, and so does the period's switch.
    ScriptedMessages messages;
    const auto again = NextStartReadsTheWorkWhole(kept.path() / "again");
    ScriptedDialogs dialogs;
    SwitchThroughThePeriodDialog(*again, dialogs, 1);
    ASSERT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(PlacedClassCells(), int(CellLines(ReadBytes(again->folder() / kDemoPeriodFolder / kWorkKlm)).size()));
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// The first elective group deleted in 選択群情報設定 (606) as the user deletes it, the screen closed.
void DeleteTheFirstElectiveGroup(CMainFrame& frame, ScriptedMessages& messages) {
    frame.DispatchCommand(CMD_ELECTIVE_GROUPS);
    Pump();
    auto* view = dynamic_cast<CScr800v*>(frame.ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    view->List()->SelectItem(0);
    EXPECT_EQ(DeleteTheChosenRecordAndClose(frame, messages), "削除してもよろしいですか。");
}

// An elective group deleted in 選択群情報設定 (606) of the senior-high demo: the special subjects and
// pieces made from it go, and so do their lines of TEMP9999; those of the other groups stay.
TEST(ElectiveGroupDeletion, KeepsTheWorkingTimetableInStepAndTheNextStartReadsItWhole) {
    TempDir kept;
    {
        ScriptedMessages messages;
        StartedApp started(CreateWorkTimetable, SeniorDemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        CMainFrame& frame = started.frame();
        const auto before = FolderEntries(started.folder());
        ASSERT_NO_FATAL_FAILURE(DeleteTheFirstElectiveGroup(frame, messages));
        const int gone = ExpectOnlyLinesOfPiecesGoneLeft(before.at(kWorkKlm), started.folder() / kWorkKlm, PiecesInMemory());
        EXPECT_GT(gone, 0) << "the group's pieces were placed";
        EXPECT_LT(gone, int(CellLines(before.at(kWorkKlm)).size()) / 4) << "only the group's";
        KeepForTheNextStart(started.folder(), kept.path() / "again");
    }
    ScriptedMessages messages;
    const auto again = NextStartReadsTheWorkWhole(kept.path() / "again");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// The lines of a timetable file whose day is at most lastDay.
int CellLinesUpToDay(const std::string& bytes, int lastDay) {
    int count = 0;
    for (const std::string& line : CellLines(bytes)) count += std::atoi(line.substr(16, 3).c_str()) <= lastDay;
    return count;
}

// 期間 > 通年 > 変更: the week shape chosen in 時間割作成モード, 実行, and the period list closed.
void ChangeTheWholeYearsWeekShape(CMainFrame& frame, ScriptedDialogs& dialogs,
                                  const std::function<void(CPeriodModeDlg&)>& choose) {
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs, choose](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodModeDlg>(CPeriodModeDlg::kDialogId, [choose](CPeriodModeDlg& d) {
            choose(d);
            ClickDlgButton(&d, CPeriodModeDlg::kExecuteId);
        });
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
}

// What the box of a load of TEMP9999 says becomes of the lines it did not place: a change of the
// week shape wrote TEMP9999 without them just now (written), or its next write leaves them out; its
// backups keep them until the timetable is saved.
std::string WorkLeavesOut(const std::string& backups, bool written = true) {
    if (written)
        return "作業中の時間割「TEMP9999」は、\nこれらの行を除いて書き込みました。\nこれらの行は、時間割を保存するまで\n控えの" +
               backups + "に残ります。";
    return "これらの行は、作業中の時間割「TEMP9999」を\n次に書き込むときに書き込まれず、\n控えの" + backups +
           "に残ります。\n控えは、時間割を保存するまで書き替えません。";
}

// The lessons of the first lines of the day in a timetable file, named as the store holds them
// while the day is there: as the box of the lessons a rebuild left out names them.
std::vector<std::string> NamedLinesOfDay(const std::string& bytes, int day) {
    std::vector<std::string> names;
    std::istringstream in(bytes);
    std::string line;
    std::getline(in, line);
    // In the order of the file, as the load meets them.
    while (std::getline(in, line)) {
        if (int(names.size()) == kOutsideWeekLinesKept) break;
        if (std::atoi(line.substr(16, 3).c_str()) != day) continue;
        const int period = std::atoi(line.substr(20, 3).c_str());
        int classRow = 0;
        for (int c = 1; c <= g_store.g_classCount && classRow == 0; ++c)
            if (line.compare(30, 10, g_store.g_classes[std::size_t(c - 1)].code, 10) == 0) classRow = c;
        names.push_back(LessonLeftOutText({classRow, day, period, GetClassCellPiece(classRow, day, period)}));
    }
    return names;
}

// The box that says what the load of TEMP9999 did not place: the lines of the days and periods the
// week no longer has, lines of them, the first of them named.
std::string NotPlacedBox(int lines, const std::vector<std::string>& named) {
    std::string box = "時間割ファイル「TEMP9999」の\n" + std::to_string(lines) +
                      "行のコマは置かれていません。\nいまの週にない日・時限の行 " + std::to_string(lines) + "\n";
    for (const std::string& name : named) box += "　" + name + "\n";
    if (lines > int(named.size())) box += "　ほか " + std::to_string(lines - int(named.size())) + "行\n";
    return box + WorkLeavesOut("「TEMP9999.BAK」");
}

// The text of a box without the lines that name lessons (those beginning with a wide blank), and
// how many there were.
std::string WithoutNamedLines(const std::string& text, int& named) {
    std::string kept;
    named = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("　", 0) == 0) ++named;
        else kept += (kept.empty() ? "" : "\n") + line;
    }
    return kept;
}

// The user gives the whole year (the current period) four days in place of five with 期間 > 通年 >
// 変更: the timetable in hand is still the work, in the four days (the fifth day's cells passed over,
// which the change says), TEMP9999 keeps every line, 時数計算 counts what the four days hold as
// kelmor-cli does, and the next start reads the timetable saying again what it does not place. The
// store was emptied by the change, and a later close of 時間割作成 after one placement wrote that
// empty timetable over TEMP9999; then the change and the start said nothing of the fifth day.
TEST(WeekMadeShorter, TheWorkStaysInHandInTheDaysLeftAndTheChangeAndTheNextStartSayWhatIsNotPlaced) {
    TempDir kept;
    int fifthDay = 0;
    std::vector<std::string> fifthDayNamed;
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        std::map<std::string, std::string> before;
        auto started = StartWithWorkTimetable(DemoFolder(), before, true);
        ASSERT_EQ(started->started(), 1);
        CMainFrame& frame = started->frame();
        const fs::path folder = started->folder();
        const std::string work = before.at(kWorkKlm);
        ASSERT_EQ(PlacedClassCells(), int(CellLines(work).size()));
        fifthDay = int(CellLines(work).size()) - CellLinesUpToDay(work, 4);
        ASSERT_GT(fifthDay, kOutsideWeekLinesKept);
        fifthDayNamed = NamedLinesOfDay(work, 5);

        messages.Answer(IDOK);
        ChangeTheWholeYearsWeekShape(frame, dialogs, [](CPeriodModeDlg& d) { d.WeekShape().StepDays(1); });
        ASSERT_EQ(g_settings.g_cycleDays, 4);
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes()[0].text, kWholeYearHeading + NotPlacedBox(fifthDay, fifthDayNamed));
        EXPECT_EQ(PlacedClassCells(), CellLinesUpToDay(work, 4)) << "the work in the days the week still has";
        // Written at once in the four days, the work before kept as the backup.
        EXPECT_EQ(int(CellLines(ReadBytes(folder / kWorkKlm)).size()), CellLinesUpToDay(work, 4));
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), work);
        for (int grade : {1, 2}) EXPECT_EQ(WindowHours(frame, grade), CommandLineHours(folder, grade)) << grade;
        KeepForTheNextStart(folder, kept.path() / "again");

        // 時間割作成 opened and closed after a change: TEMP9999 holds the four days' work.
        const Placement changed = ChangeOnePieceByHand(frame);
        const int changedLines = changed.placed ? 1 : -1;
        EXPECT_EQ(int(CellLines(ReadBytes(folder / kWorkKlm)).size()), CellLinesUpToDay(work, 4) + changedLines);
        EXPECT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
    }
    // Started again on the folder as the change left it: TEMP9999 holds the four days, read whole
    // without a word.
    ScriptedMessages messages;
    StartedApp again(std::function<void(const fs::path&)>{}, kept.path() / "again", kWorkKlm);
    EXPECT_EQ(again.started(), 1);
    EXPECT_EQ(PlacedClassCells(), int(CellLines(ReadBytes(again.folder() / kWorkKlm)).size()));
    EXPECT_GT(PlacedClassCells(), 200);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A cell line without its line end and without the state the placement gave it (a load scores the
// cells again).
std::string CellWithoutState(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(0, 24) + line.substr(27);
}

// The cell lines of a timetable file of the days first to last, without their states.
std::multiset<std::string> SavedCells(const std::string& bytes, int first, int last) {
    std::multiset<std::string> cells;
    for (const std::string& line : CellLines(bytes)) {
        const int day = std::atoi(line.substr(16, 3).c_str());
        if (day >= first && day <= last) cells.insert(CellWithoutState(line));
    }
    return cells;
}

// The class cells of the store over the days first to last as the files hold them (a second-week
// day of the cycle mode counted in its week), without their states.
std::multiset<std::string> StoreCells(int first, int last) {
    std::multiset<std::string> cells;
    char buffer[kTimetableLineBufferSize];
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = first; d <= last; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (FormatTimetableLine(c, d, p, buffer) == 0)
                    cells.insert(CellWithoutState(std::string(buffer, std::size_t(TimetableCellLineLength()))));
    return cells;
}

// The bytes of a timetable file without its cell lines of the day.
std::string WithoutDay(const std::string& bytes, int day) {
    std::string kept;
    for (std::size_t at = 0, end = 0; at < bytes.size(); at = end) {
        end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
        const std::string line = bytes.substr(at, end - at);
        if (at == 0 || line.size() < 19 || std::atoi(line.substr(16, 3).c_str()) != day) kept += line;
    }
    return kept;
}

// The text of the 全クラス sheet of the week (0 the first, 1 the second) as its 印刷ﾌﾟﾚﾋﾞｭｰ prints it
// to a PDF file outside the data folder; the sheet is closed again.
std::string PreviewedSheetText(StartedApp& started, ScriptedDialogs& dialogs, int week, const fs::path& pdf) {
    constexpr int kWeekCommands[] = {1009, 1006};  // １週目, ２週目 of the sheets' bar
    if (!started.OpenScreen(SCREEN_ALL_CLASSES)) {
        ADD_FAILURE() << "全クラス does not open";
        return {};
    }
    started.frame().DispatchCommand(kWeekCommands[week]);
    QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
    ScopedPrinterProvider use(printer);
    int pages = 0;
    dialogs.Answer<CPrintPreviewDlg>(CPrintPreviewDlg::kDialogId, [&pages](CPrintPreviewDlg& preview) {
        pages = preview.PageCount();
        ClickDlgButton(&preview, CPrintPreviewDlg::kPrintButton);
    });
    started.frame().DispatchCommand(CMD_PRINT_PREVIEW);
    Pump();
    started.CloseScreen(SCREEN_ALL_CLASSES);
    EXPECT_GT(pages, 0);
    const std::string text = RunProgram("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").output;
    fs::remove(pdf);
    return text;
}

// A two-week cycle of 6 + 5 days made 5 + 5 with 期間 > 通年 > 変更: the working timetable in hand keeps
// its second week where it was, and its first week's Saturday lines are passed over, which the
// change says; 手動, the printed second week and 時数計算 (as kelmor-cli counts it, and as the same
// timetable saved without its Saturday counts) show it so, and none of them writes a file. The first
// week's Saturday was read as the second week's Monday, whose own lessons then fell out as clashes.
TEST(WeekMadeShorter, ACycleOfSixAndFiveDaysMadeFiveAndFiveKeepsItsSecondWeekAndPassesOverTheSaturday) {
    KELMOR_NEED_TEST_TOOLS("pdftotext");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    FixedClock clock(LocalDateTime{2026, 9, 1, 9, 0, 0});
    SetClock(&clock);
    struct ClockBack {
        ~ClockBack() { SetClock(nullptr); }
    } clockBack;
    TempDir out;
    StartedApp started(
        [](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(g_settings.g_cycleDays, 11);
    CMainFrame& frame = started.frame();
    const fs::path folder = started.folder();
    const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
    ASSERT_GT(SavedCells(klm, 6, 6).size(), 10u) << "lessons on the Saturday";
    ASSERT_GT(SavedCells(kl2, 1, 1).size(), 10u) << "lessons on the second Monday";
    const std::vector<std::string> saturdayNamed = NamedLinesOfDay(klm, 6);
    const std::string secondWeekPrinted = PreviewedSheetText(started, dialogs, 1, out / "before.pdf");
    ASSERT_FALSE(secondWeekPrinted.empty());

    messages.Answer(IDOK);
    ChangeTheWholeYearsWeekShape(frame, dialogs, [](CPeriodModeDlg& d) {
        CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceCycle10], true);
    });
    ASSERT_EQ(g_settings.g_week1Days, 5);
    ASSERT_EQ(g_settings.g_cycleDays, 10);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, kWholeYearHeading + NotPlacedBox(int(SavedCells(klm, 6, 6).size()), saturdayNamed));
    // The change wrote the working timetable at once in the 5 + 5 week, without the Saturday; the pair
    // before is its backup.
    EXPECT_EQ(SavedCells(ReadBytes(folder / kWorkKlm), 1, 11), SavedCells(klm, 1, 5));
    EXPECT_EQ(SavedCells(ReadBytes(folder / "TEMP9999.KL2"), 1, 11), SavedCells(kl2, 1, 5));
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), klm);
    const auto before = FolderEntries(folder);
    // The work in hand: the first week's weekdays and the whole second week as saved.
    const auto expectTheWorkInHand = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(StoreCells(1, 5), SavedCells(klm, 1, 5));
        EXPECT_EQ(StoreCells(6, 10), SavedCells(kl2, 1, 5));
    };
    expectTheWorkInHand("after 変更");

    // 手動 opened on every class and closed.
    ASSERT_NE(OpenManualOnEveryClass(frame), nullptr);
    expectTheWorkInHand("手動");
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "手動";

    // The second week prints as it did.
    EXPECT_EQ(PreviewedSheetText(started, dialogs, 1, out / "after.pdf"), secondWeekPrinted);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "印刷ﾌﾟﾚﾋﾞｭｰ";

    // 時数計算 counts what the timetable saved without its Saturday counts.
    const fs::path reference = out / "reference";
    fs::copy(folder, reference, fs::copy_options::recursive);
    WriteBytes(reference / kWorkKlm, WithoutDay(klm, 6));
    ASSERT_EQ(SavedCells(ReadBytes(reference / kWorkKlm), 1, 11), SavedCells(klm, 1, 5));
    for (int grade : {1, 2, 3}) {
        SCOPED_TRACE(grade);
        const ClassSubjectHours window = WindowHours(frame, grade);
        EXPECT_EQ(window, CommandLineHours(folder, grade));
        EXPECT_EQ(window, CommandLineHours(reference, grade));
    }
    expectTheWorkInHand("時数計算");
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "時数計算";
    EXPECT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
}

// The class cells of the store in a week (0 the first, 1 the second), each as its class, its day in
// the week, its period and its piece.
std::multiset<std::string> WeekCells(int week) {
    const auto& s = g_settings;
    const int first = week == 0 ? 1 : s.g_week1Days + 1, last = week == 0 ? s.g_week1Days : s.g_cycleDays;
    std::multiset<std::string> cells;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = first; d <= last; ++d)
            for (int p = 1; p <= s.g_periodsPerDay; ++p)
                if (const int piece = GetClassCellPiece(c, d, p); piece > 0)
                    cells.insert(FieldText(g_store.g_classes[std::size_t(c - 1)].code, 10) + "/" + std::to_string(d - first + 1) +
                                 "/" + std::to_string(p) + "/" + FieldText(g_store.g_pieces[std::size_t(piece - 1)].code, 10));
    return cells;
}

// The cells of a week's days up to lastDay.
std::multiset<std::string> UpToDay(const std::multiset<std::string>& cells, int lastDay) {
    std::multiset<std::string> kept;
    for (const std::string& cell : cells)
        if (std::atoi(cell.substr(cell.find('/') + 1).c_str()) <= lastDay) kept.insert(cell);
    return kept;
}

// The lines of the second-week file of a cycle pair that are not the first week's lesson of their
// weekday: the piece, day, period and class of no line of the first-week file.
int LinesNotRepeatingTheFirstWeek(const std::string& klm, const std::string& kl2) {
    const auto key = [](const std::string& line) { return line.substr(5, 18) + ClassCodeOf(line); };
    std::set<std::string> firstWeek;
    for (const std::string& line : CellLines(klm)) firstWeek.insert(key(line));
    int lines = 0;
    for (const std::string& line : CellLines(kl2)) lines += firstWeek.count(key(line)) == 0;
    return lines;
}

// The box's words for the lines of kl2 that LinesNotRepeatingTheFirstWeek counts: the first of them, in
// the file's order, by class, day of the second week, period and subject, then how many more.
std::string LinesNotRepeatingTheFirstWeekNamed(const std::string& klm, const std::string& kl2) {
    const auto key = [](const std::string& line) { return line.substr(5, 18) + ClassCodeOf(line); };
    std::set<std::string> firstWeek;
    for (const std::string& line : CellLines(klm)) firstWeek.insert(key(line));
    const auto rowOf = [](const auto& records, int count, const std::string& code) {
        for (int i = 0; i < count; ++i)
            if (FieldText(records[std::size_t(i)].code, 10) == code) return i + 1;
        return 0;
    };
    std::istringstream in(kl2);
    std::string line, text;
    std::getline(in, line);
    int count = 0;
    while (std::getline(in, line)) {
        if (firstWeek.count(key(line)) || count++ >= kOutsideWeekLinesKept) continue;
        const OutsideWeekLine named{rowOf(g_store.g_pieces, g_store.g_pieceCount, FieldText(PieceCodeOf(line).c_str(), 10)),
                                    rowOf(g_store.g_classes, g_store.g_classCount, ClassCodeOf(line)), 1,
                                    std::stoi(line.substr(16, 3)), std::stoi(line.substr(20, 3))};
        text += "　" + OutsideWeekLineText(named) + "\n";
    }
    if (count > kOutsideWeekLinesKept) text += "　ほか " + std::to_string(count - kOutsideWeekLinesKept) + "行\n";
    return text;
}

// The text of the 全クラス sheet of the week (0 the first, 1 the second) as its 書き出し files it in CSV
// to a file outside the data folder; the sheet is closed again.
std::string ExportedSheetText(StartedApp& started, ScriptedDialogs& dialogs, ScriptedMessages& messages, int week,
                              const fs::path& csv) {
    constexpr int kWeekCommands[] = {1009, 1006};  // １週目, ２週目 of the sheets' bar
    if (!started.OpenScreen(SCREEN_ALL_CLASSES)) {
        ADD_FAILURE() << "全クラス does not open";
        return {};
    }
    started.frame().DispatchCommand(kWeekCommands[week]);
    dialogs.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kOkButton);
    dialogs.Answer(kExportSaveDialogId, [csv](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(csv.string()));
        d.accept();
    });
    const std::size_t boxes = messages.boxes().size();
    messages.Answer(IDOK);  // ファイリングが終了しました。
    started.frame().DispatchCommand(CMD_EXPORT);
    Pump();
    started.CloseScreen(SCREEN_ALL_CLASSES);
    EXPECT_EQ(messages.boxes().size(), boxes + 1);
    const std::string text = fs::exists(csv) ? ReadBytes(csv) : std::string();
    EXPECT_FALSE(text.empty());
    fs::remove(csv);
    return text;
}

// A 6 + 5 cycle school made fixed with 期間 > 通年 > 変更 > 固定, whose second week repeats the first:
// the first week is the one saved, in 手動, in the printed and the exported first week, and in
// 時数計算 (as kelmor-cli counts the folder, and as the pair saved in the fixed mode counts); the
// second week repeats its weekdays; the change says how many second-week lines it passes over, and
// nothing writes a file. Every second-week lesson of a cell free in the first week was put into the
// first week, while 時数計算 counted the cycle's second week.
TEST(ModeChanged, ACycleMadeFixedKeepsItsFirstWeekEverywhereAndSaysWhatItPassesOver) {
    KELMOR_NEED_TEST_TOOLS("pdftotext");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    FixedClock clock(LocalDateTime{2026, 9, 1, 9, 0, 0});
    SetClock(&clock);
    struct ClockBack {
        ~ClockBack() { SetClock(nullptr); }
    } clockBack;
    TempDir out;
    StartedApp started(
        [](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    const fs::path folder = started.folder();
    const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
    const int passedOver = LinesNotRepeatingTheFirstWeek(klm, kl2);
    ASSERT_GT(passedOver, 100);
    const auto firstWeek = WeekCells(0);
    const std::string printed = PreviewedSheetText(started, dialogs, 0, out / "before.pdf");
    const std::string exported = ExportedSheetText(started, dialogs, messages, 0, out / "before.csv");
    ASSERT_FALSE(printed.empty());

    messages.Answer(IDOK);
    ChangeTheWholeYearsWeekShape(frame, dialogs, [](CPeriodModeDlg& d) {
        CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceFixed], true);
    });
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[1].text, kWholeYearHeading + "時間割ファイル「TEMP9999」の\n" + std::to_string(passedOver) +
                                            "行のコマは置かれていません。\n１週目をくり返す固定の２週目で、１週目と違う行 " +
                                            std::to_string(passedOver) + "\n" + LinesNotRepeatingTheFirstWeekNamed(klm, kl2) +
                                            WorkLeavesOut("「TEMP9999.BK2」"));
    // The change wrote the working timetable at once as the fixed mode saves it: the first week as it
    // was, and its weekdays as the second week, the second week before kept as its backup.
    EXPECT_EQ(ReadBytes(folder / kWorkKlm), klm);
    EXPECT_EQ(SavedCells(ReadBytes(folder / "TEMP9999.KL2"), 1, 11), SavedCells(klm, 1, 5));
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2);
    const auto before = FolderEntries(folder);
    const auto expectTheFirstWeekRepeated = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(WeekCells(0), firstWeek);
        EXPECT_EQ(WeekCells(1), UpToDay(firstWeek, 5));
    };
    expectTheFirstWeekRepeated("after 変更");

    ASSERT_NE(OpenManualOnEveryClass(frame), nullptr);
    expectTheFirstWeekRepeated("手動");
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    EXPECT_EQ(PreviewedSheetText(started, dialogs, 0, out / "after.pdf"), printed);
    EXPECT_EQ(ExportedSheetText(started, dialogs, messages, 0, out / "after.csv"), exported);

    // 時数計算 counts what the fixed mode saves: the first week, and its weekdays as the second week.
    const fs::path reference = out / "reference";
    fs::copy(folder, reference, fs::copy_options::recursive);
    WriteBytes(reference / kWorkKlm, klm);
    WriteBytes(reference / "TEMP9999.KL2", WithoutDay(klm, 6));
    for (int grade : {1, 2, 3}) {
        SCOPED_TRACE(grade);
        const ClassSubjectHours window = WindowHours(frame, grade);
        EXPECT_EQ(window, CommandLineHours(folder, grade));
        EXPECT_EQ(window, CommandLineHours(reference, grade));
    }
    expectTheFirstWeekRepeated("時数計算");
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
    EXPECT_EQ(messages.boxes().size(), 3u) << messages.boxes().back().text;
}

// A 6 + 5 cycle made fixed: the second week the fixed mode passes over leaves TEMP9999 at its next
// write (手動 closed after a change) for TEMP9999.BK2, which the run's later writes (another change of
// the week, another close of 手動) leave as it is until the user saves the timetable; the first write
// after the save makes its backup as every write does. The box said a save would leave those lines
// out, while the close of 手動 took them, and the next write took its backup.
TEST(ModeChanged, TheSecondWeekAFixedModePassesOverStaysInTheBackupUntilTheUserSaves) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started(
        [](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    const fs::path folder = started.folder();
    const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
    const auto choose = [](int choice) {
        return [choice](CPeriodModeDlg& d) { CheckDlgButton(&d, CWeekShapeBox::kRadioIds[choice], true); };
    };
    // What the changes leave out is said in boxes, which the user closes.
    messages.AllowUnexpected();
    ChangeTheWholeYearsWeekShape(frame, dialogs, choose(kChoiceFixed));
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    ASSERT_FALSE(messages.boxes().empty());
    const std::string box = messages.boxes().back().text;
    EXPECT_EQ(box.substr(box.size() - std::min(box.size(), WorkLeavesOut("「TEMP9999.BK2」").size())),
              WorkLeavesOut("「TEMP9999.BK2」"));
    ChangeOnePieceByHand(frame);
    EXPECT_NE(ReadBytes(folder / "TEMP9999.KL2"), kl2);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2) << "the second week passed over, in the backup";

    ChangeTheWholeYearsWeekShape(frame, dialogs, choose(kChoiceCycle11));
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    ChangeOnePieceByHand(frame);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2) << "still in the backup";
    // The change wrote the first week unchanged (so not at all): its backup, where one stands, is
    // the first week before.
    EXPECT_TRUE(!fs::exists(folder / "TEMP9999.BAK") || ReadBytes(folder / "TEMP9999.BAK") == klm);

    ASSERT_EQ(SaveTimetableFile(Sjis("本番")), TimetableFileResult::kDone);
    const std::string saved = ReadBytes(folder / kWorkKlm);
    ChangeOnePieceByHand(frame);
    EXPECT_NE(ReadBytes(folder / kWorkKlm), saved);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), saved) << "after the save, the backup of the write before";
}

// A variable 5 + 5 school whose second-week Monday is empty, changed by hand in 手動 (TEMP9999 written
// in 5 + 5), made 6 + 5 and back with 期間 > 通年 > 変更: each week keeps every lesson on its weekday
// in the store, without a word, and the files stay as the edit left them. The second week was read
// back after six days: every lesson a weekday earlier, the Friday's lost.
TEST(ModeChanged, AVariableRoundTripAfterAnEditKeepsTheSecondWeekWhoseMondayIsEmpty) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    StartedApp started(
        [](const fs::path& folder) {
            // A whole cycle made in the cycle mode, without its second-week Monday.
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 0);
            CreateWorkTimetable(folder);
            WriteBytes(folder / "TEMP9999.KL2", WithoutDay(ReadBytes(folder / "TEMP9999.KL2"), 1));
            SetDemoBasicLine(folder, 20, TT_MODE_VARIABLE);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    const fs::path folder = started.folder();
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_VARIABLE);
    ASSERT_EQ(g_settings.g_week1Days, 5);
    ChangeOnePieceByHand(frame);
    const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
    ASSERT_EQ(SavedCells(kl2, 6, 6).size(), 0u) << "the second-week Monday is empty";
    ASSERT_GT(SavedCells(kl2, 10, 10).size(), 10u);
    const auto firstWeek = WeekCells(0), secondWeek = WeekCells(1);
    const auto before = FolderEntries(folder);

    for (const int choice : {kChoiceVariable65, kChoiceVariable55}) {
        SCOPED_TRACE(choice);
        ChangeTheWholeYearsWeekShape(frame, dialogs, [choice](CPeriodModeDlg& d) {
            CheckDlgButton(&d, CWeekShapeBox::kRadioIds[choice], true);
        });
        ASSERT_EQ(g_settings.g_week1Days, choice == kChoiceVariable65 ? 6 : 5);
        EXPECT_EQ(WeekCells(0), firstWeek);
        EXPECT_EQ(WeekCells(1), secondWeek);
    }
    ASSERT_NE(OpenManualOnEveryClass(frame), nullptr);
    EXPECT_EQ(WeekCells(1), secondWeek);
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    // The changes write the week shape into the settings and the slot attributes, and the working
    // timetable in each shape (its backups the shape before), which is as the edit left it in 5 + 5.
    const auto withoutTheShapeFiles = [](std::map<std::string, std::string> entries) {
        std::erase_if(entries, [](const auto& entry) {
            return entry.first.rfind("KLMBAS00", 0) == 0 || entry.first.rfind("KLMATRB", 0) == 0 ||
                   entry.first == "TEMP9999.BAK" || entry.first == "TEMP9999.BK2";
        });
        return entries;
    };
    EXPECT_EQ(EntryDifferences(withoutTheShapeFiles(before), withoutTheShapeFiles(FolderEntries(folder))), "");
    EXPECT_EQ(ReadBytes(folder / kWorkKlm), klm);
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.KL2"), kl2);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A pair on disk whose lines cannot tell the first week its second week was saved after (a 6 + 5
// variable pair without a Saturday lesson and with an empty second-week Friday), opened at the start
// of a 5 + 5 variable school: its second week is read after the five days the school has now, and
// the start says so. Nothing is written.
TEST(ModeChanged, TheOpenOfAPairWhoseLinesCannotTellItsFirstWeekSaysItReadItInTheWeekNow) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    std::map<std::string, std::string> before;
    StartedApp started(
        [&before](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
            // As the variable mode saves it: the second week's days counted after six days.
            std::string kl2;
            for (const std::string& line : CellLines(WithoutDay(ReadBytes(folder / "TEMP9999.KL2"), 5))) {
                const std::string day = std::to_string(std::atoi(line.substr(16, 3).c_str()) + 6);
                kl2 += line.substr(0, 16) + std::string(3 - day.size(), ' ') + day + line.substr(19) + "\n";
            }
            WriteBytes(folder / "TEMP9999.KL2", "* KELMOR/2-DATA-FILE-TYPE=G\r\n" + kl2);
            WriteBytes(folder / kWorkKlm, WithoutDay(ReadBytes(folder / kWorkKlm), 6));
            SetDemoBasicLine(folder, 20, TT_MODE_VARIABLE);
            SetDemoBasicLine(folder, 27, 0);
            before = FolderEntries(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              "時間割ファイル「TEMP9999」は、いまの週の形で読みました。\n２週目の行からは、保存したときの１週目の日数がわかりません。\n"
              "２週目は、いまの１週目（5日）に続く日として読みました。\n"
              "そう読んで置けなかったコマ 7 は外れています。");
    // kelmor-cli says the guess and the same seven cells left out (a block of two among them), whether
    // it counts hours or prints.
    const std::string cli = "\"" + std::string(KELMOR_CLI_PATH) + "\" ";
    const std::string folder = "\"" + started.folder().string() + "\"";
    const std::string pdf = "\"" + (started.folder().parent_path() / "week.pdf").string() + "\"";
    for (const std::string& command : {cli + "hours " + folder + " --grade 1",
                                       cli + "print " + folder + " --screen 501 --pdf " + pdf}) {
        SCOPED_TRACE(command);
        const ProgramRun run = RunProgram(command + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("do not tell the first week its second week was saved"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("7 lessons of the timetable TEMP9999 so read could not be placed; left out: 1年"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "");
}

// The start opens the working timetable a 6 + 5 cycle saved, in the week the school has now: the
// lessons of the days it still has are placed, and one box says how many lines are not and why (a
// first-week Saturday the week no longer has, a second week the weekly mode does not read). Nothing
// is written. The start said nothing, and the next save wrote the timetable without them.
TEST(ModeChanged, TheOpenOfAPairWithLinesTheWeekNoLongerHasSaysSo) {
    struct Case {
        const char* what;
        int mode, alternateSaturday;
        bool secondWeekRead;
    };
    for (const Case& c : {Case{"made 5 + 5", TT_MODE_CYCLE, 0, true}, Case{"made weekly", TT_MODE_WEEKLY, 1, false}}) {
        SCOPED_TRACE(c.what);
        std::string klm, kl2;
        std::map<std::string, std::string> before;
        ScriptedMessages messages;
        messages.Answer(IDOK);
        StartedApp started(
            [&](const fs::path& folder) {
                DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
                CreateWorkTimetable(folder);
                SetDemoBasicLine(folder, 20, c.mode);
                SetDemoBasicLine(folder, 27, c.alternateSaturday);
                klm = ReadBytes(folder / kWorkKlm);
                kl2 = ReadBytes(folder / "TEMP9999.KL2");
                before = FolderEntries(folder);
            },
            DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        ASSERT_EQ(g_settings.g_cycleDays, c.mode == TT_MODE_WEEKLY ? 5 : 10);
        const int saturday = int(SavedCells(klm, 6, 6).size()), secondWeek = int(CellLines(kl2).size());
        ASSERT_GT(saturday, 10);
        const int passedOver = saturday + (c.secondWeekRead ? 0 : secondWeek);
        std::string box = "時間割ファイル「TEMP9999」の\n" + std::to_string(passedOver) +
                          "行のコマは置かれていません。\nいまの週にない日・時限の行 " + std::to_string(saturday) + "\n";
        if (!c.secondWeekRead)
            box += "週時間割にない２週目のファイル「TEMP9999.KL2」の行 " + std::to_string(secondWeek) + "\n";
        box += WorkLeavesOut(c.secondWeekRead ? "「TEMP9999.BAK」" : "「TEMP9999.BAK」と\n「TEMP9999.BK2」", false);
        ASSERT_EQ(messages.boxes().size(), 1u);
        // Its Saturday lessons named, the first five of them, and so are the second week's the weekly
        // mode does not read, each with the number of the rest.
        int named = 0;
        EXPECT_EQ(WithoutNamedLines(messages.boxes()[0].text, named), box);
        EXPECT_EQ(named, (kOutsideWeekLinesKept + 1) * (c.secondWeekRead ? 1 : 2)) << messages.boxes()[0].text;
        EXPECT_EQ(PlacedClassCells(), int(CellLines(klm).size()) - saturday + (c.secondWeekRead ? secondWeek : 0));
        EXPECT_EQ(EntryDifferences(before, FolderEntries(started.folder())), "");
    }
}

// The lessons of the store, each as its week (1 or 2), then as WeekCells gives it.
std::multiset<std::string> LessonsOfBothWeeks() {
    std::multiset<std::string> lessons;
    for (int week : {0, 1})
        for (const std::string& cell : WeekCells(week)) lessons.insert(std::to_string(week + 1) + ":" + cell);
    return lessons;
}

// The lessons of from that to does not hold.
std::multiset<std::string> LessonsMissing(const std::multiset<std::string>& from, const std::multiset<std::string>& to) {
    std::multiset<std::string> missing;
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::inserter(missing, missing.end()));
    return missing;
}

// What kelmor-cli gives for the folder: the second week of 全クラス exported in CSV, and the teachers
// free in the period of the date.
std::string CommandLineExport(const fs::path& folder, const fs::path& csv, int week = 2) {
    const ProgramRun run = RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" export \"" + folder.string() +
                                      "\" --screen 501 --week " + std::to_string(week) + " --format csv --out \"" +
                                      csv.string() + "\" 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string text = fs::exists(csv) ? ReadBytes(csv) : std::string();
    fs::remove(csv);
    return text;
}
std::string CommandLineFreeTeachers(const fs::path& folder, const std::string& date, int period) {
    const ProgramRun run = RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" free-teachers \"" + folder.string() +
                                      "\" --date " + date + " --period " + std::to_string(period) + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

// The first date of the school year (MMDD) that the timetable's day falls on.
std::string DateOfTimetableDay(int day) {
    const auto& s = g_settings;
    for (int number = 1; number <= 366; ++number) {
        int month = 0, dayOfMonth = 0;
        if (!SchoolYearDateOfDay(number, &month, &dayOfMonth)) break;
        if (SchoolYearCalendar().TimetableDay(number, s.g_timetableMode, s.g_alternateSaturday, s.g_cycleDays) != day)
            continue;
        char date[8];
        std::snprintf(date, sizeof date, "%02d%02d", month, dayOfMonth);
        return date;
    }
    return {};
}

// A round trip of the week shape: the choice of 時間割作成モード the school goes through, and whether
// the program is started again before the change back.
struct ShapeRoundTrip {
    const char* name;
    int via;
    bool restartBeforeTheChangeBack;
};

class ModeRoundTripAfterAHand : public ::testing::TestWithParam<ShapeRoundTrip> {};

// 期間 > 通年 > 変更 with the week shape of the choice.
void ChangeTheWholeYearTo(CMainFrame& frame, ScriptedDialogs& dialogs, int choice) {
    ChangeTheWholeYearsWeekShape(frame, dialogs, [choice](CPeriodModeDlg& d) {
        CheckDlgButton(&d, CWeekShapeBox::kRadioIds[choice], true);
    });
}

// The names of the entries that differ between two FolderEntries of one folder.
std::set<std::string> ChangedEntries(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
    std::set<std::string> changed;
    for (const auto& [name, bytes] : before)
        if (!after.count(name) || after.at(name) != bytes) changed.insert(name);
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) changed.insert(name);
    return changed;
}

// A 6 + 5 cycle (11サイクル) school made 5 + 5 変動 or 固定 with 期間 > 通年 > 変更, changed by hand in 手動
// (TEMP9999 written in that shape), started again or not, and made 11サイクル again: every lesson the
// screens showed before the last change comes back, or the change says how many did not; the working
// timetable then holds what the screens show (and nothing else is written but the week shape), so that 時数計算, kelmor-cli hours, export and free-teachers give what
// the same timetable written from the screens gives, and the next start shows it again without a
// word. The rebuild of the change left out lessons whose hours the new shape had used up without a
// word, and TEMP9999 kept them for every reader.
TEST_P(ModeRoundTripAfterAHand, SaysTheLessonsLeftOutAndTheWorkingTimetableHoldsWhatTheScreensShow) {
    TempDir kept;
    std::multiset<std::string> shown;
    {
        ScriptedMessages messages;
        messages.AllowUnexpected();
        ScriptedDialogs dialogs;
        auto started = std::make_unique<StartedApp>(
            [](const fs::path& folder) {
                DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
                CreateWorkTimetable(folder);
            },
            DemoFolder(), kWorkKlm);
        ASSERT_EQ(started->started(), 1);
        ChangeTheWholeYearTo(started->frame(), dialogs, GetParam().via);
        ASSERT_NE(g_settings.g_timetableMode, TT_MODE_CYCLE);
        ChangeOnePieceByHand(started->frame());
        if (GetParam().restartBeforeTheChangeBack) {
            KeepForTheNextStart(started->folder(), kept.path() / "edited");
            started.reset();
            started = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, kept.path() / "edited", kWorkKlm);
            ASSERT_EQ(started->started(), 1);
        }
        CMainFrame& frame = started->frame();
        const fs::path folder = started->folder();

        const auto before = LessonsOfBothWeeks();
        const auto entriesBefore = FolderEntries(folder);
        const std::size_t boxesBefore = messages.boxes().size();
        ChangeTheWholeYearTo(frame, dialogs, kChoiceCycle11);
        ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
        ASSERT_EQ(g_settings.g_cycleDays, 11);
        shown = LessonsOfBothWeeks();
        EXPECT_EQ(LessonsMissing(shown, before).size(), 0u) << "no lesson comes from nowhere";
        const auto missing = LessonsMissing(before, shown);
        std::string said;
        for (std::size_t b = boxesBefore; b < messages.boxes().size(); ++b) said += messages.boxes()[b].text + "\n";
        if (!missing.empty()) {
            EXPECT_NE(said.find("の " + std::to_string(missing.size()) + "コマは、いまの週の形では\n元の場所に置けないため置かれていません。"),
                      std::string::npos)
                << missing.size() << " lessons left out, said:\n" << said;
        }

        // The working timetable holds what the screens show, one line a lesson: the change wrote it.
        const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
        EXPECT_EQ(int(CellLines(klm).size() + CellLines(kl2).size()), PlacedClassCells());
        const auto entriesAfter = FolderEntries(folder);
        for (const std::string& name : ChangedEntries(entriesBefore, entriesAfter)) {
            const bool shape = name.rfind("KLMBAS00.", 0) == 0 || name.rfind("KLMATRB", 0) == 0;
            const bool work = name.rfind("TEMP9999.", 0) == 0;
            EXPECT_TRUE(shape || work) << name;
        }

        // Every reader gives what the timetable of the screens, written into a copy, gives.
        const fs::path reference = kept.path() / "reference";
        fs::copy(folder, reference, fs::copy_options::recursive);
        ASSERT_EQ(SaveTimetableFiles(reference, kWorkTimetableName), TIMETABLE_SAVED);
        for (int grade : {1, 2, 3}) {
            SCOPED_TRACE(grade);
            const ClassSubjectHours window = WindowHours(frame, grade);
            EXPECT_TRUE(window == CommandLineHours(reference, grade)) << "時数計算";
            EXPECT_TRUE(CommandLineHours(folder, grade) == CommandLineHours(reference, grade)) << "kelmor-cli hours";
        }
        EXPECT_EQ(CommandLineExport(folder, kept.path() / "out.csv"), CommandLineExport(reference, kept.path() / "out.csv"));
        // The teachers free in the period of the first lesson left out (week:class/day/period/piece).
        const std::string lesson = missing.empty() ? *shown.begin() : *missing.begin();
        std::istringstream fields(lesson.substr(2));
        std::string classCode, dayText, periodText;
        std::getline(fields, classCode, '/');
        std::getline(fields, dayText, '/');
        std::getline(fields, periodText, '/');
        const std::string date = DateOfTimetableDay(std::stoi(dayText) + (lesson[0] == '2' ? g_settings.g_week1Days : 0));
        ASSERT_FALSE(date.empty());
        EXPECT_EQ(CommandLineFreeTeachers(folder, date, std::stoi(periodText)),
                  CommandLineFreeTeachers(reference, date, std::stoi(periodText)));
        fs::remove_all(reference);
        KeepForTheNextStart(folder, kept.path() / "again");
    }
    ScriptedMessages messages;
    StartedApp again(std::function<void(const fs::path&)>{}, kept.path() / "again", kWorkKlm);
    ASSERT_EQ(again.started(), 1);
    EXPECT_EQ(LessonsOfBothWeeks(), shown);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

INSTANTIATE_TEST_SUITE_P(ModeChanged, ModeRoundTripAfterAHand,
                         ::testing::Values(ShapeRoundTrip{"ThroughVariableFiveAndFive", kChoiceVariable55, false},
                                           ShapeRoundTrip{"ThroughFixed", kChoiceFixed, false},
                                           ShapeRoundTrip{"ThroughVariableFiveAndFiveAndARestart", kChoiceVariable55, true},
                                           ShapeRoundTrip{"ThroughFixedAndARestart", kChoiceFixed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 手動 on the second week (the variable mode's ２週目; the cycle mode shows both weeks): every lesson
// of the first day of the second week that still holds one (its Monday, as the user empties a day)
// taken out of every class with a right click; then the screen is closed, which writes TEMP9999.
// The lessons taken out.
int EmptyASecondWeekDayByHand(CMainFrame& frame) {
    CScr350v* view = OpenManualOnEveryClass(frame);
    if (!view) return 0;
    const bool variable = g_settings.g_timetableMode == TT_MODE_VARIABLE;
    if (variable) {
        frame.DispatchCommand(CMD_MANUAL_WEEK2);
        Pump();
    }
    const auto removable = [](int c, int day, int p) {
        return GetClassCellPiece(c, day, p) > 0 && GetClassCellState(c, day, p) >= 0;
    };
    int taken = 0;
    for (int weekday = 1; weekday <= 5 && taken == 0; ++weekday) {
        const int day = g_settings.g_week1Days + weekday, shown = variable ? weekday : day;
        for (int c = 1; c <= g_store.g_classCount; ++c)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
                if (!removable(c, day, p)) continue;
                ChooseTheTeacherOf(*view, GetClassCellPiece(c, day, p));
                ClickCell(*view, c, shown, p, Qt::RightButton);
                taken += GetClassCellPiece(c, day, p) == 0;
            }
    }
    EXPECT_GT(taken, 0) << "no lesson of the second week could be taken out";
    frame.ActiveChild()->close();
    Pump();
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    return taken;
}

// The program ended and started again on a copy of its folder as the next day's start is: a new
// program state, nothing of the run before kept in memory; 実行 on the data-setting dialog as it
// opens (the timetable the period list names, TEMP9999).
std::unique_ptr<StartedApp> StartedAgainAsANewProgram(std::unique_ptr<StartedApp> started, const fs::path& copy) {
    KeepForTheNextStart(started->folder(), copy);
    started.reset();
    ResetAllState();
    return std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, copy);
}

// A sequence of week shapes a two-week school goes through with 期間 > 通年 > 変更, the program started
// again after each change.
struct ShapeSequence {
    const char* name;
    int mode, alternateSaturday;
    std::vector<int> choices;
};

class ShapeChangedThenStartedAgain : public ::testing::TestWithParam<ShapeSequence> {};

// Before each change the week is changed by hand (the second week's Monday emptied where the screens
// edit a second week, one lesson changed otherwise), and TEMP9999 written by the screens' close; after
// the change the timetable of the screens is written into a copy of the folder, the reference. The
// next start then shows what the screens showed, says nothing, and 時数計算, kelmor-cli hours, export
// and free-teachers give what the reference gives. The change wrote TEMP9999 only when it left a
// lesson out: a 5 + 5 second week without its Monday was read after a start as days following a
// 6-day first week, every lesson one weekday early, and a cycle's second week kept the days 7 to 11 the
// variable mode had written.
TEST_P(ShapeChangedThenStartedAgain, TheNextStartShowsAndCountsWhatTheScreensShowed) {
    TempDir kept;
    ScriptedMessages messages;
    messages.AllowUnexpected();
    ScriptedDialogs dialogs;
    const ShapeSequence& sequence = GetParam();
    auto started = std::make_unique<StartedApp>(
        [&sequence](const fs::path& folder) {
            // Both weeks made by the automatic creation of the cycle mode (the variable mode's fills its
            // first week alone), then the school's own mode.
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, sequence.alternateSaturday);
            CreateWorkTimetable(folder);
            SetDemoBasicLine(folder, 20, sequence.mode);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started->started(), 1);
    int step = 0;
    for (const int choice : sequence.choices) {
        SCOPED_TRACE("to choice " + std::to_string(choice) + " from mode " + std::to_string(g_settings.g_timetableMode) +
                     " of " + std::to_string(g_settings.g_cycleDays) + " days");
        if (g_settings.g_timetableMode == TT_MODE_VARIABLE || g_settings.g_timetableMode == TT_MODE_CYCLE)
            EmptyASecondWeekDayByHand(started->frame());
        else
            ChangeOnePieceByHand(started->frame());
        ChangeTheWholeYearTo(started->frame(), dialogs, choice);
        const std::multiset<std::string> shown = LessonsOfBothWeeks();
        const fs::path reference = kept.path() / "reference";
        fs::remove_all(reference);
        fs::copy(started->folder(), reference, fs::copy_options::recursive);
        fs::remove(reference / "instance.lock");
        ASSERT_EQ(SaveTimetableFiles(reference, kWorkTimetableName), TIMETABLE_SAVED);

        const std::size_t boxes = messages.boxes().size();
        started = StartedAgainAsANewProgram(std::move(started), kept.path() / ("step" + std::to_string(++step)));
        ASSERT_EQ(started->started(), 1);
        CMainFrame& frame = started->frame();
        const fs::path folder = started->folder();
        EXPECT_EQ(LessonsOfBothWeeks(), shown) << "the screens";
        for (std::size_t b = boxes; b < messages.boxes().size(); ++b) ADD_FAILURE() << "the start said " << messages.boxes()[b].text;
        for (int grade : {1, 2, 3}) {
            SCOPED_TRACE(grade);
            const ClassSubjectHours counted = CommandLineHours(reference, grade);
            EXPECT_TRUE(WindowHours(frame, grade) == counted) << "時数計算";
            EXPECT_TRUE(CommandLineHours(folder, grade) == counted) << "kelmor-cli hours";
        }
        const bool twoWeeks = g_settings.g_timetableMode != TT_MODE_WEEKLY;
        EXPECT_EQ(CommandLineExport(folder, kept.path() / "out.csv", twoWeeks ? 2 : 1),
                  CommandLineExport(reference, kept.path() / "out.csv", twoWeeks ? 2 : 1));
        // The second week's Monday and Friday (a weekly school's Monday and last day).
        const int friday = twoWeeks ? g_settings.g_week1Days + 5 : g_settings.g_cycleDays;
        for (const int day : {friday - 4, friday})
            for (const int period : {1, 3}) {
                const std::string date = DateOfTimetableDay(day);
                ASSERT_FALSE(date.empty()) << day;
                EXPECT_EQ(CommandLineFreeTeachers(folder, date, period), CommandLineFreeTeachers(reference, date, period))
                    << date << " period " << period;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModeChanged, ShapeChangedThenStartedAgain,
    ::testing::Values(ShapeSequence{"VariableOnToSixAndFiveThenCycleFixedWeekly", TT_MODE_VARIABLE, 0,
                                    {kChoiceVariable65, kChoiceCycle11, kChoiceFixed, kChoiceWeekly}},
                      ShapeSequence{"CycleToFixedVariableWeeklyAndCycleAgain", TT_MODE_CYCLE, 1,
                                    {kChoiceFixed, kChoiceVariable55, kChoiceWeekly, kChoiceCycle10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second week a change to 固定 passes over (a 6 + 5 cycle's, kept as TEMP9999.BK2 by the change's
// write) stays there across restarts until the user saves: started again (TEMP9999 picked), a change
// by hand in 手動 closed (TEMP9999 written), 期間 > 変更 back to the 6 + 5 cycle (written again), and
// started again, the backup still holds it, and the mark beside the pair says so to every run. After
// 時間割保存 the mark is gone and the next write makes its backup as every write does. The backup
// was kept in memory alone: the first write after a restart replaced it.
TEST(ModeChanged, TheSecondWeekAFixedModePassesOverStaysInTheBackupAcrossRestartsUntilTheUserSaves) {
    TempDir kept;
    ScriptedMessages messages;
    messages.AllowUnexpected();
    ScriptedDialogs dialogs;
    auto started = std::make_unique<StartedApp>(
        [](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started->started(), 1);
    const std::string kl2 = ReadBytes(started->folder() / "TEMP9999.KL2");
    const std::string mark = "TEMP9999.KPT";
    ChangeTheWholeYearTo(started->frame(), dialogs, kChoiceFixed);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    const std::string box = messages.boxes().back().text, said = WorkLeavesOut("「TEMP9999.BK2」");
    EXPECT_EQ(box.substr(box.size() - std::min(box.size(), said.size())), said) << box;
    ASSERT_EQ(ReadBytes(started->folder() / "TEMP9999.BK2"), kl2);
    // The first week stays as it was: only the second week's backup keeps rows, and only it is named.
    EXPECT_EQ(ReadBytes(started->folder() / mark), "TEMP9999.BK2\r\n");

    started = StartedAgainAsANewProgram(std::move(started), kept.path() / "first");
    ASSERT_EQ(started->started(), 1);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    const std::string fixedKlm = ReadBytes(started->folder() / kWorkKlm);
    ASSERT_NE(ChangeOnePieceByHand(started->frame()).piece, 0);
    ASSERT_NE(ReadBytes(started->folder() / kWorkKlm), fixedKlm) << "手動's close wrote TEMP9999";
    EXPECT_EQ(ReadBytes(started->folder() / "TEMP9999.BK2"), kl2) << "after the close";
    ChangeTheWholeYearTo(started->frame(), dialogs, kChoiceCycle11);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    EXPECT_EQ(ReadBytes(started->folder() / "TEMP9999.BK2"), kl2) << "after the change";

    started = StartedAgainAsANewProgram(std::move(started), kept.path() / "second");
    ASSERT_EQ(started->started(), 1);
    const fs::path folder = started->folder();
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2) << "after the second restart";
    ChangeOnePieceByHand(started->frame());
    EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2) << "after a close of 手動 in the run after";
    ASSERT_TRUE(fs::exists(folder / mark));

    ASSERT_EQ(SaveTimetableFile(Sjis("本番")), TimetableFileResult::kDone);
    EXPECT_FALSE(fs::exists(folder / mark)) << "released by the save";
    // The next write makes each file it changes the backup of the file before, as every write does.
    const std::string klmBefore = ReadBytes(folder / kWorkKlm), kl2Before = ReadBytes(folder / "TEMP9999.KL2");
    ASSERT_NE(ChangeOnePieceByHand(started->frame()).piece, 0);
    ASSERT_TRUE(ReadBytes(folder / kWorkKlm) != klmBefore || ReadBytes(folder / "TEMP9999.KL2") != kl2Before);
    if (ReadBytes(folder / kWorkKlm) != klmBefore) {
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), klmBefore);
    }
    if (ReadBytes(folder / "TEMP9999.KL2") != kl2Before) {
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), kl2Before);
    }
}

// Two programs on one school. Window 2 took a lesson of the second week's Monday out in 手動 ２週目
// (left open: not yet written) when window 1, a program of its own on the folder, changed the whole
// year from 6 + 5 to 5 + 5 変動. The program of window 2, with the lesson taken and the folder as
// window 1 left it.
struct SecondWindow {
    std::unique_ptr<StartedApp> started;
    int takenPiece = 0, takenPeriod = 0;
    std::map<std::string, std::string> leftByWindow1;
};
void StartTheSecondWindowThenChangeItsShapeInTheFirst(SecondWindow& window) {
    window.started = std::make_unique<StartedApp>(
        [](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            CreateWorkTimetable(folder);
            SetDemoBasicLine(folder, 20, TT_MODE_VARIABLE);
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(window.started->started(), 1);
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    ASSERT_EQ(g_settings.g_week1Days, 6);
    CScr350v* view = OpenManualOnEveryClass(frame);
    ASSERT_NE(view, nullptr);
    frame.DispatchCommand(CMD_MANUAL_WEEK2);
    Pump();
    const int monday = g_settings.g_week1Days + 1;
    for (int p = 1; p <= g_settings.g_periodsPerDay && !window.takenPiece; ++p) {
        const int piece = GetClassCellPiece(1, monday, p);
        if (piece <= 0 || GetClassCellState(1, monday, p) < 0 || PieceBlockLength(piece) != 1) continue;
        ChooseTheTeacherOf(*view, piece);
        ClickCell(*view, 1, 1, p, Qt::RightButton);
        if (GetClassCellPiece(1, monday, p) == 0) window.takenPiece = piece, window.takenPeriod = p;
    }
    ASSERT_GT(window.takenPiece, 0);
    const std::string shapeBefore = ReadBytes(folder / "KLMBAS00.DAT");
    // Window 1 has no change of its own in hand: its store is its working timetable.
    ASSERT_EQ(RunAsAnotherProgram([] {
                  g_placement.g_timetableModified = 0;
                  return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_VARIABLE, 0, 5}) == PeriodEditResult::kDone;
              }),
              0);
    window.leftByWindow1 = FolderEntries(folder);
    ASSERT_NE(ReadBytes(folder / "KLMBAS00.DAT"), shapeBefore);
}

// The close of window 2 after its work was saved under a new name: window 1's working copy, which
// window 2 never read in the new shape, is window 1's. The close names it and stays open; at the
// offer the folder is read again, and the next close ends the program with window 1's working copy as
// window 1 left it. (Picking the period again had taken window 1's TEMP9999 as window 2's own, and the
// close wrote window 2's work over it.)
void ClosesAfterNamingTheOtherWindowsWorkingCopy(CMainFrame& frame, const ScriptedMessages& messages,
                                                 const fs::path& folder, const std::map<std::string, std::string>& left) {
    const std::size_t before = messages.boxes().size();
    EXPECT_FALSE(frame.close()) << "window 1's working copy written over";
    bool named = false;
    for (std::size_t i = before; i < messages.boxes().size(); ++i)
        named |= messages.boxes()[i].text.rfind(ChangedFilesMessage({folder / "TEMP9999.KLM", folder / "TEMP9999.KL2"}), 0) == 0;
    EXPECT_TRUE(named);
    EXPECT_TRUE(frame.close()) << "the program ends";
    for (const char* name : {"TEMP9999.KLM", "TEMP9999.KL2"}) EXPECT_EQ(left.at(name), ReadBytes(folder / name)) << name;
}

int ShapeChangedRefusals(const ScriptedMessages& messages) {
    int count = 0;
    for (const auto& box : messages.boxes()) count += box.text.find("ほかのウィンドウで変更されています") != std::string::npos;
    return count;
}

// Window 2's close of 手動 and its 時間割保存 as CYCLE01 are refused, each with a word that says what
// the user can do, and the folder stays as window 1 left it, which the next start shows without a
// word. Window 2 wrote TEMP9999 in the 6 + 5 layout over window 1's and a CYCLE01 whose second week a
// reader of the folder reads a weekday off.
TEST(ShapeChangedByAnotherWindow, TheOldShapesCloseAndSaveAreRefusedAndTheFolderStaysAsTheOtherLeftIt) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    frame.ActiveChild()->close();
    Pump();
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    EXPECT_EQ(ShapeChangedRefusals(messages), 1) << "手動's close";
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("CYCLE01"));
        ClickDlgButton(&d, 1);
        if (d.isVisible()) d.reject();
    });
    frame.DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    EXPECT_EQ(ShapeChangedRefusals(messages), 2) << "時間割保存";
    EXPECT_EQ(messages.boxes().back().text,
              "時間割「CYCLE01」は保存しませんでした。\nこの期間の時間割作成モードは、\nほかのウィンドウで変更されています。\n"
              "ファイル ＞ 期間 で期間を選び直すと、\n変更されたモードで読み直します。\n"
              "そのとき、いまの作業を新しいモードで\n読める形にして新しい名前で保存するか、\n書き込まずに捨てるかを選べます。");
    EXPECT_EQ(EntryDifferences(window.leftByWindow1, FolderEntries(folder)), "");

    // The next start shows window 1's work whole: the second Monday with the lesson window 2 took out.
    const int lines = int(CellLines(ReadBytes(folder / kWorkKlm)).size() + CellLines(ReadBytes(folder / "TEMP9999.KL2")).size());
    const std::size_t boxes = messages.boxes().size();
    TempDir kept;
    auto again = StartedAgainAsANewProgram(std::move(window.started), kept.path() / "again");
    ASSERT_EQ(again->started(), 1);
    EXPECT_EQ(g_settings.g_week1Days, 5);
    EXPECT_EQ(PlacedClassCells(), lines);
    EXPECT_EQ(GetClassCellPiece(1, 6, window.takenPeriod), window.takenPiece);
    EXPECT_EQ(messages.boxes().size(), boxes) << messages.boxes().back().text;
}

// Window 2's refusal of 時間割保存, left open, keeps no other program from the folder: window 1 (a
// program of its own, kelmor-cli's resave here) saves while the box waits, and no box of window 2
// waits with the folder held.
TEST(ShapeChangedByAnotherWindow, TheSavesRefusalLeftOpenLetsAnotherProgramSave) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    const fs::path folder = window.started->folder();
    int refusals = 0, otherSaves = 0;
    messages.whileShown = [&](const ScriptedMessages::Box& box) {
        if (box.text.rfind("時間割「CYCLE01」は保存しませんでした。", 0) != 0) return;
        ++refusals;
        const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' resave '" + folder.string() + "' >/dev/null 2>&1";
        otherSaves += RunProgram(cli).status == 0;
    };
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("CYCLE01"));
        ClickDlgButton(&d, 1);
        if (d.isVisible()) d.reject();
    });
    const std::size_t before = messages.boxes().size();
    window.started->frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    messages.whileShown = nullptr;
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(otherSaves, refusals) << "the other program was refused while the box waited";
    for (std::size_t i = before; i < messages.boxes().size(); ++i)
        EXPECT_FALSE(messages.boxes()[i].underLock) << "a box waited with the folder held: " << messages.boxes()[i].text;
    EXPECT_FALSE(fs::exists(folder / "CYCLE01.KLM"));
}

// Window 2, its work refused, picks its period again in 期間 and answers はい: the period is read in the
// 5 + 5 shape its folder says, with its work as a pair saved in 6 + 5 reads there (the second Monday
// without the lesson it took out), which it saves under a new name; the folder's TEMP9999 and shape
// stay as window 1 left them, and the program ends. The period was not read again: the old grid
// stayed, every save was refused again, and only a kill ended the program.
TEST(ShapeChangedByAnotherWindow, PickedAgainThePeriodIsReadInTheFoldersShapeAndTheWorkSavedUnderANewName) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    ASSERT_EQ(ShapeChangedRefusals(messages), 1) << "手動's close";

    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [](CPeriodListDlg& list) {
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
        if (list.isVisible()) list.reject();
    });
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("WINDOW2"));
        ClickDlgButton(&d, 1);
        if (d.isVisible()) d.reject();
    });
    const std::size_t boxes = messages.boxes().size();
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
    ASSERT_GT(messages.boxes().size(), boxes);
    EXPECT_EQ(messages.boxes()[boxes].text,
              "この期間の時間割作成モードは、\nほかのウィンドウで変更されています。\n"
              "期間を、変更されたモードで読み直します。\n\n"
              "作業中の時間割には、\nTEMP9999に書き込めない変更があります。\n"
              "「はい」：いまの作業を新しいモードで\n読める形にして、新しい名前で保存します\n"
              "（新しいモードに置けないコマは、捨てる前に聞きます）。\n"
              "「いいえ」：いまの作業を書き込まずに捨てて、\nフォルダーの作業中の時間割を読みます。\n"
              "「キャンセル」：読み直しません。");
    EXPECT_EQ(ShapeChangedRefusals(messages), 2) << "the question only";
    EXPECT_EQ(g_settings.g_week1Days, 5);
    EXPECT_EQ(g_settings.g_alternateSaturday, 0);
    EXPECT_EQ(GetClassCellPiece(1, 6, window.takenPeriod), 0) << "window 2's work, in the new shape";
    // Saved whole in the 5 + 5 layout: window 1's work of the same start without the lesson taken out.
    ASSERT_TRUE(fs::exists(folder / "WINDOW2.KLM"));
    ASSERT_TRUE(fs::exists(folder / "WINDOW2.KL2"));
    EXPECT_EQ(CellLines(ReadBytes(folder / "WINDOW2.KLM")), CellLines(ReadBytes(folder / kWorkKlm)));
    const auto saved = CellLines(ReadBytes(folder / "WINDOW2.KL2")), work = CellLines(ReadBytes(folder / "TEMP9999.KL2"));
    std::vector<std::string> gone;
    std::set_difference(work.begin(), work.end(), saved.begin(), saved.end(), std::back_inserter(gone));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(saved.size() + 1, work.size());
    EXPECT_EQ(PieceCodeOf(gone[0]), std::string(g_store.g_pieces[std::size_t(window.takenPiece - 1)].code, 10));
    for (const char* name : {"KLMBAS00.DAT", "TEMP9999.KLM", "TEMP9999.KL2"})
        EXPECT_EQ(window.leftByWindow1.at(name), FolderEntries(folder).at(name)) << name;
    ClosesAfterNamingTheOtherWindowsWorkingCopy(frame, messages, folder, window.leftByWindow1);
}

// Window 2 picks its period again after window 1, another program, changed 6 + 5 to 5 + 5 and saved
// the year as YEAR: the Saturday lessons of window 2's work, which the new shape cannot hold, are
// named in a question before anything is let go, and kept on the user's word: the work as it was made
// goes to the backups of the name it is saved under, whose mark names them. The save dialog opens
// empty (never with YEAR, which the other program holds), and the period list's new name is said.
// Window 2 said after the fact, in an OK-only box, that they were let go, no file held them, and the
// dialog offered YEAR, one はい from writing over window 1's save.
TEST(ShapeChangedByAnotherWindow, PickedAgainTheLessonsTheNewShapeCannotHoldAreNamedFirstAndKeptOnTheUsersWord) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    // Window 1 saves its work as YEAR, which the period list then names.
    ASSERT_EQ(RunAsAnotherProgram([] {
                  g_placement.g_timetableModified = 0;
                  return ReadPeriodAgainInShapeOfFolder(nullptr) == 1 && SaveTimetableFile("YEAR") == TimetableFileResult::kDone;
              }),
              0);
    const std::string yearSaved = ReadBytes(folder / "YEAR.KLM");
    // The other program's save named its timetable in the period list.
    ASSERT_NE(ReadBytes(folder / "klmkik00.dat").find("YEAR"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder / "YEAR.KLM"));
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    // Window 2's work as it was made, in 6 + 5: its Saturday lessons are what 5 + 5 has no cell for.
    const TimetablePairText made = StoreTimetablePairText(kWorkTimetableName);
    const int placed = PlacedClassCells();
    int saturday = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) saturday += GetClassCellPiece(c, 6, p) > 0;
    ASSERT_GT(saturday, 0);

    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [](CPeriodListDlg& list) {
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
        if (list.isVisible()) list.reject();
    });
    QString offered = QStringLiteral("(not shown)");
    int pickedRows = -1;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& d) {
        offered = d.NameEdit()->text();
        pickedRows = int(d.List()->selectedItems().size());
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("W2NEW"));
        ClickDlgButton(&d, 1);
        if (d.isVisible()) d.reject();
    });
    std::string question;
    messages.whileShown = [&](const ScriptedMessages::Box& box) {
        if (box.text.find("このモードには置けません") != std::string::npos) {
            question = box.text;
            // Asked before anything is let go: no file of the name yet.
            EXPECT_FALSE(fs::exists(folder / "W2NEW.KLM"));
        }
    };
    const std::size_t boxes = messages.boxes().size();
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
    messages.whileShown = nullptr;
    EXPECT_EQ(offered, QString()) << "the save dialog's name";
    EXPECT_EQ(pickedRows, 0);
    ASSERT_FALSE(question.empty());
    EXPECT_EQ(question.rfind("いまの作業を、変更されたモードで読みました。\n" + std::to_string(saturday) + "コマは、このモードには置けません。\n", 0), 0u)
        << question;
    EXPECT_NE(question.find("「はい」：これらのコマを残します。"), std::string::npos);
    EXPECT_EQ(messages.boxes()[boxes + 1].flags & 0xF, unsigned(MB_YESNO)) << messages.boxes()[boxes + 1].text;

    // Saved in 5 + 5 without them; the work as it was made, every lesson, in the name's backups.
    ASSERT_TRUE(fs::exists(folder / "W2NEW.KLM"));
    EXPECT_EQ(ReadBytes(folder / "W2NEW.BAK"), made.bytes[0]);
    EXPECT_EQ(ReadBytes(folder / "W2NEW.BK2"), made.bytes[1]);
    EXPECT_EQ(int(CellLines(made.bytes[0]).size() + CellLines(made.bytes[1]).size()), placed);
    EXPECT_EQ(ReadBytes(folder / "W2NEW.KPT"), "W2NEW.BAK\r\nW2NEW.BK2\r\n");
    const auto boxesShown = [&](std::size_t from) {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < messages.boxes().size(); ++i) texts.push_back(messages.boxes()[i].text);
        return texts;
    };
    const auto said = [&](const std::string& text) {
        for (std::size_t i = boxes; i < messages.boxes().size(); ++i)
            if (messages.boxes()[i].text == text) return !messages.boxes()[i].underLock;
        return false;
    };
    EXPECT_TRUE(said("いまのモードに置けなかった " + std::to_string(saturday) +
                     "コマは、\n前のモードで作業したときのまま、\n「W2NEW.BAK」と「W2NEW.BK2」に残しました。\n"
                     "時間割「W2NEW」を次に保存するまで残ります。"));
    EXPECT_TRUE(said("時間割を「W2NEW」で保存したため、\n期間の一覧（klmkik00.dat）の、この期間の時間割は\n"
                     "「YEAR」から「W2NEW」になりました。"))
        << testing::PrintToString(boxesShown(boxes));
    EXPECT_EQ(ReadBytes(folder / "YEAR.KLM"), yearSaved) << "the other program's save";
    EXPECT_NE(ReadBytes(folder / "klmkik00.dat").find("W2NEW"), std::string::npos);
    ClosesAfterNamingTheOtherWindowsWorkingCopy(frame, messages, folder, window.leftByWindow1);
}

// Window 2's work in 6 + 5 変動 holds a Saturday lesson and a few second-week lessons besides its
// first five days, when window 1, another program, makes the year 週時間割 of five days. Picked
// again, window 2's question names every コマ the week cannot hold, the second week's too, or the
// first of them and how many more. It named the Saturday's alone: the second week's were counted,
// not named, and no 「ほか」 said the rest.
TEST(ShapeChangedByAnotherWindow, PickedAgainTheQuestionNamesEveryLessonLetGoTheSecondWeeksToo) {
    // The lines of a timetable file whose piece is in no other line of the same day: no block's.
    const auto singleLines = [](const std::string& bytes) {
        std::vector<std::string> lines;
        std::map<std::string, int> perDay;
        std::istringstream in(bytes);
        std::string line;
        std::getline(in, line);
        std::vector<std::string> all;
        while (std::getline(in, line))
            if (line.size() > 20) all.push_back(line), ++perDay[line.substr(5, 10) + line.substr(16, 3)];
        for (const std::string& cell : all)
            if (perDay[cell.substr(5, 10) + cell.substr(16, 3)] == 1) lines.push_back(cell);
        return lines;
    };
    for (const int secondWeek : {2, 7}) {
        SCOPED_TRACE(std::to_string(secondWeek) + " second-week lessons");
        ScriptedMessages messages;
        messages.AllowUnexpected(IDYES);
        ScriptedDialogs dialogs;
        std::vector<std::string> secondWeekKept;
        StartedApp started(
            [&](const fs::path& folder) {
                DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
                CreateWorkTimetable(folder);
                SetDemoBasicLine(folder, 20, TT_MODE_VARIABLE);
                // The first week's five days whole, one Saturday lesson, secondWeek lessons of week 2.
                const std::string klm = ReadBytes(folder / kWorkKlm), kl2 = ReadBytes(folder / "TEMP9999.KL2");
                std::string first = klm.substr(0, klm.find('\n') + 1), second = kl2.substr(0, kl2.find('\n') + 1);
                std::istringstream lines(klm.substr(first.size()));
                for (std::string line; std::getline(lines, line);)
                    if (line.size() > 20 && line.substr(16, 3) != "  6") first += line + "\n";
                const std::vector<std::string> saturday = [&] {
                    std::vector<std::string> kept;
                    for (const std::string& line : singleLines(klm))
                        if (line.substr(16, 3) == "  6") kept.push_back(line);
                    return kept;
                }();
                ASSERT_FALSE(saturday.empty());
                first += saturday.front() + "\n";
                const std::vector<std::string> weekTwo = singleLines(kl2);
                ASSERT_GE(int(weekTwo.size()), secondWeek);
                for (int i = 0; i < secondWeek; ++i) second += weekTwo[std::size_t(i)] + "\n", secondWeekKept.push_back(weekTwo[std::size_t(i)]);
                WriteBytes(folder / kWorkKlm, first);
                WriteBytes(folder / "TEMP9999.KL2", second);
            },
            DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        CMainFrame& frame = started.frame();
        const fs::path folder = started.folder();
        ASSERT_EQ(g_settings.g_week1Days, 6);
        // Window 2 has a change in hand that its working copy does not hold.
        g_placement.g_timetableModified = 1;
        ASSERT_EQ(RunAsAnotherProgram([] {
                      g_placement.g_timetableModified = 0;
                      return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_WEEKLY, 0, 5}) == PeriodEditResult::kDone;
                  }),
                  0);
        dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [](CPeriodListDlg& list) {
            list.Select(0);
            ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
            if (list.isVisible()) list.reject();
        });
        dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
            SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("W2KEEP"));
            ClickDlgButton(&d, 1);
            if (d.isVisible()) d.reject();
        });
        std::string question;
        messages.whileShown = [&](const ScriptedMessages::Box& box) {
            if (box.text.find("このモードには置けません") != std::string::npos) question = box.text;
        };
        frame.DispatchCommand(CMD_PERIODS);
        Pump();
        messages.whileShown = nullptr;
        ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
        const int count = 1 + secondWeek;
        ASSERT_EQ(question.rfind("いまの作業を、変更されたモードで読みました。\n" + std::to_string(count) + "コマは、このモードには置けません。\n", 0), 0u)
            << question;
        // The lines named, each "　CLASS DAY SUBJECT", up to the blank line before the answers.
        std::vector<std::string> named;
        std::istringstream lines(question.substr(question.find("置けません。\n") + std::string("置けません。\n").size()));
        for (std::string line; std::getline(lines, line) && !line.empty();) named.push_back(line);
        const int shown = std::min(count, 5);
        const std::string more = "　ほか " + std::to_string(count - shown) + "コマ";
        ASSERT_EQ(int(named.size()), count > shown ? shown + 1 : shown) << question;
        if (count > shown) {
            EXPECT_EQ(named.back(), more);
        }
        int saturdays = 0, weekTwo = 0;
        for (int i = 0; i < shown; ++i) {
            saturdays += named[std::size_t(i)].find(" 土") != std::string::npos;
            weekTwo += named[std::size_t(i)].find(" ２週目 ") != std::string::npos;
        }
        EXPECT_EQ(saturdays, 1) << question;
        EXPECT_EQ(weekTwo, shown - 1) << question;
        // Each second-week lesson named on its own day and period: "２週目 月3".
        static const char* const kDays[] = {"月", "火", "水", "木", "金"};
        for (int i = 0; i < shown - 1; ++i) {
            const std::string& line = secondWeekKept[std::size_t(i)];
            int day = std::stoi(line.substr(16, 3));
            if (day > 5) day -= 6;
            const std::string when = std::string(" ２週目 ") + kDays[day - 1] + std::to_string(std::stoi(line.substr(20, 3))) + " ";
            EXPECT_NE(question.find(when), std::string::npos) << when << " in " << question;
        }
        EXPECT_TRUE(fs::exists(folder / "W2KEEP.KLM"));
        // The folder's TEMP9999, which window 1 wrote in the new shape, is window 1's: window 2 never
        // read it, so its close names it and writes nothing; read again (window 2's work is in W2KEEP),
        // the program ends.
        const std::string theirWork = ReadBytes(folder / kWorkKlm);
        EXPECT_FALSE(frame.close());
        ASSERT_FALSE(messages.boxes().empty());
        EXPECT_NE(messages.boxes().back().text.find("TEMP9999.KLM"), std::string::npos) << messages.boxes().back().text;
        EXPECT_EQ(ReadBytes(folder / kWorkKlm), theirWork);
        EXPECT_TRUE(frame.close()) << "the program ends";
        EXPECT_EQ(ReadBytes(folder / kWorkKlm), theirWork);
    }
}

// The same, answered いいえ: window 2's work is let go, and the period comes back in the 5 + 5 shape
// with window 1's work as the folder holds it (the second Monday with the lesson window 2 took out);
// nothing is written, and the program ends without a question.
TEST(ShapeChangedByAnotherWindow, PickedAgainThePeriodLetsTheWorkGoOnTheUsersWord) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    for (CChildFrame* open : frame.ChildFrames()) open->DestroyFrame();
    Pump();
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [](CPeriodListDlg& list) {
        list.Select(0);
        ClickDlgButton(&list, CPeriodListDlg::kSwitchId);
        if (list.isVisible()) list.reject();
    });
    const std::size_t boxes = messages.boxes().size();
    messages.Answer(IDNO);
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
    ASSERT_EQ(messages.boxes().size(), boxes + 1);
    EXPECT_EQ(g_settings.g_week1Days, 5);
    EXPECT_EQ(GetClassCellPiece(1, 6, window.takenPeriod), window.takenPiece) << "the folder's work";
    EXPECT_EQ(g_placement.g_timetableModified, 0);
    EXPECT_TRUE(frame.close()) << "the program ends";
    EXPECT_EQ(messages.boxes().size(), boxes + 2) << "終了してよろしいですか。 alone";
    EXPECT_EQ(EntryDifferences(window.leftByWindow1, FolderEntries(folder)), "");
}

// Window 2's 終了 with its work refused: the close says that the work cannot be written and what is
// lost, and ends without writing only on the user's word (いいえ goes on working); the folder stays as
// window 1 left it. Its close asked to write the work again and again: only a kill ended it.
TEST(ShapeChangedByAnotherWindow, ItsCloseEndsWithoutWritingOnTheUsersWordNamingWhatIsLost) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    SecondWindow window;
    ASSERT_NO_FATAL_FAILURE(StartTheSecondWindowThenChangeItsShapeInTheFirst(window));
    CMainFrame& frame = window.started->frame();
    const fs::path folder = window.started->folder();
    const std::string endWithoutWriting =
        "作業中の時間割の変更は、\nTEMP9999に書き込めません。\nこの期間の時間割作成モードは、\nほかのウィンドウで変更されています。\n"
        "ファイル ＞ 期間 で期間を選び直すと、\n変更されたモードで読み直します。\n"
        "そのとき、いまの作業を新しいモードで\n読める形にして新しい名前で保存するか、\n書き込まずに捨てるかを選べます。\n\n"
        "書き込まずに終了すると、作業中の時間割の、\nTEMP9999に書き込んでいない変更は失われます。\n"
        "書き込まずに終了しますか。\n"
        "「いいえ」を選ぶと終了を取り消します。作業を続け、\nファイル ＞ 期間 で期間を選び直すと、\n新しい名前で保存できます。";
    std::size_t boxes = messages.boxes().size();
    messages.Answer(IDYES);  // 終了してよろしいですか。
    messages.Answer(IDNO);
    EXPECT_FALSE(frame.close());
    ASSERT_EQ(messages.boxes().size(), boxes + 2);
    EXPECT_EQ(messages.boxes().back().text, endWithoutWriting);
    EXPECT_FALSE(messages.boxes().back().underLock) << "the question waited with the folder held";
    EXPECT_EQ(g_placement.g_timetableModified, 1) << "the work goes on";
    EXPECT_FALSE(frame.ChildFrames().empty()) << "手動 stays open";

    boxes = messages.boxes().size();
    messages.Answer(IDYES);  // 終了してよろしいですか。
    messages.Answer(IDYES);
    EXPECT_TRUE(frame.close()) << "the program ends";
    ASSERT_EQ(messages.boxes().size(), boxes + 2) << messages.boxes().back().text;
    EXPECT_EQ(messages.boxes().back().text, endWithoutWriting);
    EXPECT_FALSE(messages.boxes().back().underLock) << "the question waited with the folder held";
    EXPECT_EQ(ShapeChangedRefusals(messages), 2) << "no refusal of 手動's close besides";
    EXPECT_EQ(EntryDifferences(window.leftByWindow1, FolderEntries(folder)), "");
}

// 期間 > 変更 of a period that is not the current one (04/01-09/30, a 6 + 5 cycle) to 固定 while the
// whole year is current: the change says at once, for each timetable of the period, its working
// TEMP9999 of an earlier run and its saved 秋期, what the new shape no longer holds (the second-week
// lines that do not repeat the first week). The working TEMP9999 is written in the fixed shape (the
// second week the first week's weekdays, the one before as its backup), and so is 秋期 (its second
// week before as 秋期.BK2, which its box names); the year's work is in hand again, its files as
// they were. The change said nothing of the period's
// timetables, whose lessons then stopped counting unsaid.
TEST(AnotherPeriodsShapeChanged, TheChangeSaysAtOnceWhatEachOfItsTimetablesNoLongerHolds) {
    ScriptedMessages messages;
    messages.AllowUnexpected();
    ScriptedDialogs dialogs;
    const std::string autumn = "秋期";
    StartedApp started(
        [&autumn](const fs::path& folder) {
            DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
            WorkTimetableInTheYearAndThePeriod(folder);
            const fs::path period = folder / kDemoPeriodFolder;
            fs::copy_file(folder / "TEMP9999.KL2", period / "TEMP9999.KL2");
            fs::copy_file(folder / kWorkKlm, period / (autumn + ".KLM"));
            fs::copy_file(folder / "TEMP9999.KL2", period / (autumn + ".KL2"));
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(g_periods.g_curPeriod, 0);
    const fs::path folder = started.folder(), period = folder / kDemoPeriodFolder;
    const std::string klm = ReadBytes(period / kWorkKlm), kl2 = ReadBytes(period / "TEMP9999.KL2");
    const int passedOver = LinesNotRepeatingTheFirstWeek(klm, kl2);
    ASSERT_GT(passedOver, 100);
    const auto yearEntries = FolderEntries(folder);
    const auto yearLessons = LessonsOfBothWeeks();
    ASSERT_FALSE(yearLessons.empty());

    const std::size_t boxesBefore = messages.boxes().size();
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
            CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceFixed], true);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
        });
        list.Select(1);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    started.frame().DispatchCommand(CMD_PERIODS);
    Pump();
    std::set<std::string> said;
    for (std::size_t b = boxesBefore; b < messages.boxes().size(); ++b) said.insert(messages.boxes()[b].text);
    std::set<std::string> expected;
    for (const std::string& name : {std::string("TEMP9999"), autumn})
        expected.insert("期間 04/01-09/30：\n時間割ファイル「" + name + "」の\n" + std::to_string(passedOver) +
                        "行のコマは置かれていません。\n１週目をくり返す固定の２週目で、１週目と違う行 " +
                        std::to_string(passedOver) + "\n" + LinesNotRepeatingTheFirstWeekNamed(klm, kl2) +
                        (name == "TEMP9999" ? WorkLeavesOut("「TEMP9999.BK2」") : LeftOutWrittenAsSaved(Sjis(name), false, true)));
    EXPECT_EQ(said, expected);

    EXPECT_EQ(SavedCells(ReadBytes(period / kWorkKlm), 1, 11), SavedCells(klm, 1, 6));
    EXPECT_EQ(SavedCells(ReadBytes(period / "TEMP9999.KL2"), 1, 11), SavedCells(klm, 1, 5));
    EXPECT_EQ(ReadBytes(period / "TEMP9999.BK2"), kl2);
    // The saved pair, written at once in the fixed shape as the working copy is: its first week holds
    // its bytes (and is not written), its second week before is in its backup, byte for byte.
    EXPECT_EQ(ReadBytes(period / (autumn + ".KLM")), klm);
    EXPECT_FALSE(fs::exists(period / (autumn + ".BAK")));
    EXPECT_EQ(ReadBytes(period / (autumn + ".KL2")), ReadBytes(period / "TEMP9999.KL2"));
    EXPECT_EQ(ReadBytes(period / (autumn + ".BK2")), kl2);
    EXPECT_EQ(g_periods.g_curPeriod, 0);
    EXPECT_EQ(LessonsOfBothWeeks(), yearLessons) << "the year's work in hand again";
    auto yearAfter = FolderEntries(folder);
    std::erase_if(yearAfter, [](const auto& entry) { return entry.first.rfind(kDemoPeriodFolder, 0) == 0; });
    auto yearBefore = yearEntries;
    std::erase_if(yearBefore, [](const auto& entry) { return entry.first.rfind(kDemoPeriodFolder, 0) == 0; });
    EXPECT_EQ(EntryDifferences(yearBefore, yearAfter), "");
}

// A timetable pair whose second week holds two lines of one class cell (another program's file, or
// one edited by hand): the first cell line of the .KL2, then a lesson of another piece of the same
// class, of one period, put on the same cell. Read in a weekly school the .KL2 is not placed; a
// change to the 5 + 5 cycle reads it. The lesson that lost its cell to the first line; the pair's
// .KL2 with the line added.
struct TwoLinesOfOneCell {
    LessonLeftOut lost;
    std::string kl2;
};
TwoLinesOfOneCell AddALineOnATakenCell(const fs::path& folder) {
    TwoLinesOfOneCell made;
    const std::string kl2 = ReadBytes(folder / "TEMP9999.KL2");
    std::vector<std::string> lines;
    std::istringstream in(kl2);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    if (lines.size() < 3) return made;
    const std::string first = lines[1];
    const int firstPiece = FindPieceByCode(first.substr(5, 10).c_str());
    for (std::size_t i = 2; i < lines.size() && !made.lost.piece; ++i) {
        if (lines[i].compare(30, 10, first, 30, 10) != 0) continue;
        const int piece = FindPieceByCode(lines[i].substr(5, 10).c_str());
        if (piece <= 0 || piece == firstPiece || PieceBlockLength(piece) != 1 || PieceClasses(piece).size() != 1) continue;
        // The other lesson's line, on the first line's day and period.
        const std::string added = lines[i].substr(0, 16) + first.substr(16, 8) + lines[i].substr(24);
        lines.insert(lines.begin() + 2, added);
        // A day of the second week of the 5 + 5 cycle.
        made.lost = {PieceClasses(piece).front(), 5 + std::atoi(first.substr(16, 3).c_str()),
                     std::atoi(first.substr(20, 3).c_str()), piece};
    }
    for (const std::string& line : lines) made.kl2 += line;
    WriteBytes(folder / "TEMP9999.KL2", made.kl2);
    return made;
}

// 期間 > 変更 from the weekly week to the 10-day cycle, of the whole year while it is current and of a
// period that is not (04/01-09/30, the whole year current), on working timetables whose second week
// holds two lines of one class cell: the change names the lesson that lost its cell among those it
// leaves out (class, day, period, subject), and TEMP9999, written at once, holds every other line of
// the second week and not that one, which 時数計算 and kelmor-cli then count alike. The lesson was
// dropped at the load without a word, and the next write took its line.
TEST(ShapeChanged, ALessonWhoseCellAnotherLineTookIsNamedAsLeftOutAndTheWorkingTimetableHoldsTheRest) {
    for (const bool anotherPeriod : {false, true}) {
        SCOPED_TRACE(anotherPeriod ? "another period" : "the whole year");
        TempDir out;
        ScriptedMessages messages;
        messages.AllowUnexpected();
        ScriptedDialogs dialogs;
        StartedApp started(
            [](const fs::path& folder) {
                // Both weeks made in the 5 + 5 cycle, then the school's week made weekly.
                DemoInTwoWeeks(folder, TT_MODE_CYCLE, 0);
                WorkTimetableInTheYearAndThePeriod(folder);
                fs::copy_file(folder / "TEMP9999.KL2", folder / kDemoPeriodFolder / "TEMP9999.KL2");
                for (const fs::path& f : {folder, folder / kDemoPeriodFolder}) SetDemoBasicLine(f, 20, TT_MODE_WEEKLY);
            },
            DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
        CMainFrame& frame = started.frame();
        const fs::path folder = anotherPeriod ? started.folder() / kDemoPeriodFolder : started.folder();
        const std::string kl2 = ReadBytes(folder / "TEMP9999.KL2");
        const TwoLinesOfOneCell made = AddALineOnATakenCell(folder);
        const std::string klmBefore = ReadBytes(folder / kWorkKlm);
        ASSERT_GT(made.lost.piece, 0);

        const std::size_t boxes = messages.boxes().size();
        if (anotherPeriod) {
            dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
                dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
                    CheckDlgButton(&d, CWeekShapeBox::kRadioIds[kChoiceCycle10], true);
                    ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
                });
                list.Select(1);
                ClickDlgButton(&list, CPeriodListDlg::kChangeId);
                ClickDlgButton(&list, CPeriodListDlg::kCancelId);
            });
            frame.DispatchCommand(CMD_PERIODS);
            Pump();
            ASSERT_EQ(g_periods.g_curPeriod, 0);
            // The lesson named as the period's shape reads it.
            ASSERT_NE(SwitchPeriod(1, 0), 0);
        } else {
            ChangeTheWholeYearTo(frame, dialogs, kChoiceCycle10);
        }
        ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
        EXPECT_NE(LessonLeftOutText(made.lost).find(" ２週目 "), std::string::npos) << LessonLeftOutText(made.lost);
        std::vector<std::string> said;
        for (std::size_t b = boxes; b < messages.boxes().size(); ++b) said.push_back(messages.boxes()[b].text);
        // The box names the backups that keep the pair before (the files the write replaced), which
        // stay until the user saves.
        std::vector<std::string> backups;
        if (ReadBytes(folder / kWorkKlm) != klmBefore) backups.push_back("TEMP9999.BAK");
        backups.push_back("TEMP9999.BK2");
        const std::string box =
            LessonsLeftOutText(kWorkTimetableName, {made.lost}, LeftOutWrittenKeeping(kWorkTimetableName, backups));
        EXPECT_TRUE(fs::exists(folder / "TEMP9999.KPT"));
        EXPECT_EQ(said, std::vector<std::string>{(anotherPeriod ? "期間 04/01-09/30：\n" : kWholeYearHeading) + box});
        if (anotherPeriod) {
            ASSERT_NE(SwitchPeriod(0, 0), 0);
        }

        // What the box says is kept is what TEMP9999 holds: the second week as it was, the first as well.
        EXPECT_EQ(SavedCells(ReadBytes(folder / "TEMP9999.KL2"), 1, 11), SavedCells(kl2, 1, 11));
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.BK2"), made.kl2) << "the pair before, in its backup";
        if (anotherPeriod) continue;
        const fs::path reference = out.path() / "reference";
        fs::copy(started.folder(), reference, fs::copy_options::recursive);
        fs::remove(reference / "instance.lock");
        WriteBytes(reference / "TEMP9999.KL2", kl2);
        for (int grade : {1, 2, 3}) {
            SCOPED_TRACE(grade);
            const ClassSubjectHours counted = CommandLineHours(reference, grade);
            EXPECT_TRUE(WindowHours(frame, grade) == counted) << "時数計算";
            EXPECT_TRUE(CommandLineHours(started.folder(), grade) == counted) << "kelmor-cli hours";
        }
    }
}

// 変更 of the current period's dates (04/01-09/30 to 04/01-07/31) moves its folder: its working
// timetable moves with it and is in hand again, and the folder holds it byte for byte.
TEST(PeriodDatesChanged, TheCurrentPeriodsWorkMovesWithItsFolderAndStaysInHand) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // The period's TEMP9999.BAK keeps lines a load left out (marked by TEMP9999.KPT) until the user saves.
    const std::string keptBackup = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    StartedApp started(
        [&keptBackup](const fs::path& folder) {
            WorkTimetableInTheYearAndThePeriod(folder);
            WriteBytes(folder / kDemoPeriodFolder / "TEMP9999.BAK", keptBackup);
            WriteBytes(folder / kDemoPeriodFolder / "TEMP9999.KPT", "TEMP9999.BAK\r\nTEMP9999.BK2\r\n");
        },
        DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const std::string work = ReadBytes(folder / kDemoPeriodFolder / kWorkKlm);
    SwitchThroughThePeriodDialog(started, dialogs, 1);
    ASSERT_EQ(PlacedClassCells(), int(CellLines(work).size()));

    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs](CPeriodListDlg& list) {
        dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [](CPeriodDatesDlg& d) {
            d.TakePickedDate(true, 7, 31);
            ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
        });
        list.Select(1);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    started.frame().DispatchCommand(CMD_PERIODS);
    Pump();
    ASSERT_TRUE(fs::exists(folder / "04010731"));
    EXPECT_EQ(PlacedClassCells(), int(CellLines(work).size()));
    EXPECT_EQ(ReadBytes(folder / "04010731" / kWorkKlm), work);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
    // The kept backup moved with the folder, and a write of the period's work leaves it as it is.
    ASSERT_NE(ChangeOnePieceByHand(started.frame()).piece, 0);
    EXPECT_NE(ReadBytes(folder / "04010731" / kWorkKlm), work);
    EXPECT_EQ(ReadBytes(folder / "04010731" / "TEMP9999.BAK"), keptBackup);
    EXPECT_TRUE(fs::exists(folder / "04010731" / "TEMP9999.KPT"));
}

// A period list that names each period's saved timetable with its extension ("YEAR.KLM",
// "TERM.KLM", as a list written by hand or by another program does): 時数計算 counts every period
// from those files as kelmor-cli does, and the pick of YEAR.KLM at start leaves the list as it was.
// The hour counts looked for YEAR.KLM.KLM and counted the periods 0.
TEST(PeriodListNames, TimetablesNamedWithTheirExtensionAreCountedAndTheListIsLeftAsItIs) {
    const std::string list = "01,0401,0331,YEAR.KLM\r\n02,0401,0930,term.klm\r\n";
    ScriptedMessages messages;
    StartedApp started(
        [&list](const fs::path& folder) {
            AddDemoPeriod(folder);
            for (const auto& [dir, name] : {std::pair{folder, "YEAR"}, std::pair{folder / kDemoPeriodFolder, "term"}}) {
                const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + dir.string() +
                                                  "' --seed 3 --optimise none --save " + name + " 2>&1");
                ASSERT_EQ(run.status, 0) << run.output;
            }
            WriteBytes(folder / kPeriodListFileName, list);
            g_settings.g_dataFolder = folder;
            ASSERT_GT(CreateDefaultLayoutTemplates(folder), 0);
        },
        DemoFolder(), "YEAR.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    EXPECT_EQ(ReadBytes(folder / kPeriodListFileName), list);
    for (int grade : {1, 3}) {
        const ClassSubjectHours window = WindowHours(started.frame(), grade), cli = CommandLineHours(folder, grade);
        EXPECT_EQ(window, cli) << grade;
        int total = 0;
        for (const auto& entry : cli) total += entry.second;
        EXPECT_GT(total, 30 * 4 * 25) << "every week of the year counts";
    }
    EXPECT_EQ(ReadBytes(folder / kPeriodListFileName), list);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

const Deletion kDeletions[] = {
    {"TeacherIn208", CMD_TEACHERS, SCREEN_TEACHERS, TeacherOfThatLesson, true},
    {"LessonIn209", CMD_SUBJECTS, SCREEN_SUBJECTS, FirstPlacedLessonOfClass1, false},
    {"ClassIn206", CMD_CLASSES, SCREEN_CLASSES, SecondClass, true},
};

INSTANTIATE_TEST_SUITE_P(MasterScreens, DeletionKeepsTheWorkingTimetable, ::testing::ValuesIn(kDeletions),
                         [](const auto& info) { return std::string(info.param.name); });

// A cell of the timetable as the user sees it (the class's code, the day, the period), with the code
// of the piece it holds.
using CellKey = std::tuple<std::string, int, int>;
using TimetableCells = std::map<CellKey, std::string>;

std::string ClassCodeOfRow(int classRow) { return FieldText(g_store.g_classes[std::size_t(classRow - 1)].code, CODE_LEN); }

// The placed cells of the timetable store.
TimetableCells StoreCells() {
    TimetableCells cells;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (const int piece = GetClassCellPiece(c, d, p); piece > 0)
                    cells[{ClassCodeOfRow(c), d, p}] = std::string(g_store.g_pieces[std::size_t(piece - 1)].code, CODE_LEN);
    return cells;
}

// The cells a timetable file's lines name.
TimetableCells FileCells(const std::string& bytes) {
    TimetableCells cells;
    for (const std::string& line : CellLines(bytes))
        cells[{ClassCodeOf(line), std::stoi(line.substr(16, 3)), std::stoi(line.substr(20, 3))}] = PieceCodeOf(line);
    return cells;
}

// The cells where two timetables differ (the first few): the cell, then each one's piece.
std::string CellDifferences(const TimetableCells& actual, const TimetableCells& expected) {
    std::ostringstream out;
    int shown = 0, differ = 0;
    auto show = [&](const CellKey& cell, const std::string& a, const std::string& e) {
        if (++differ > 8) return;
        out << std::get<0>(cell) << " day " << std::get<1>(cell) << " period " << std::get<2>(cell) << ": '" << a
            << "' where '" << e << "'\n";
        ++shown;
    };
    for (const auto& [cell, code] : actual)
        if (const auto e = expected.find(cell); e == expected.end() || e->second != code)
            show(cell, code, e == expected.end() ? "" : e->second);
    for (const auto& [cell, code] : expected)
        if (!actual.count(cell)) show(cell, "", code);
    if (differ > shown) out << differ - shown << " more\n";
    return out.str();
}

// The cells whose piece is still there with the cell's class among its classes.
TimetableCells OfPiecesLeft(const TimetableCells& cells, const std::map<std::string, PieceFacts>& pieces) {
    TimetableCells left;
    for (const auto& [cell, code] : cells)
        if (const auto piece = pieces.find(code); piece != pieces.end() && piece->second.classes.count(std::get<0>(cell)))
            left[cell] = code;
    return left;
}

// A change by hand left unsaved: the piece, the cell it left and the cell it went to.
struct HandMove {
    std::string piece;
    CellKey from, to;
};

// 時間割作成 > 手動, left open: in the 全ｸﾗｽ grid a placed piece of one period and one class of the last
// class is taken out with a right click and put down in another free cell of the class where it
// fits, with the mouse.
HandMove MoveOnePieceByHand(CMainFrame& frame) {
    CScr350v* view = OpenManualOnEveryClass(frame);
    if (!view) return {};
    const auto click = [view](int row, int day, int period, Qt::MouseButton button) {
        ClickCell(*view, row, day, period, button);
    };
    const int c = g_store.g_classCount;
    for (int d = 1; d <= g_settings.g_week1Days; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            const int piece = GetClassCellPiece(c, d, p);
            if (piece <= 0 || GetClassCellState(c, d, p) < 0 || PieceBlockLength(piece) != 1 || PieceClasses(piece).size() != 1)
                continue;
            ChooseTheTeacherOf(*view, piece);
            // The right click takes it out and keeps it in hand; a click on a cell puts it down.
            click(c, d, p, Qt::RightButton);
            EXPECT_EQ(GetClassCellPiece(c, d, p), 0);
            for (int d2 = 1; d2 <= g_settings.g_week1Days; ++d2)
                for (int p2 = 1; p2 <= g_settings.g_periodsPerDay; ++p2) {
                    if ((d2 == d && p2 == p) || GetClassCellPiece(c, d2, p2) != 0 || EvaluatePiecePair(piece, d2, p2) < 0)
                        continue;
                    click(c, d2, p2, Qt::LeftButton);
                    EXPECT_EQ(GetClassCellPiece(c, d2, p2), piece);
                    return {std::string(g_store.g_pieces[std::size_t(piece - 1)].code, CODE_LEN),
                            {ClassCodeOfRow(c), d, p}, {ClassCodeOfRow(c), d2, p2}};
                }
        }
    ADD_FAILURE() << "no piece of the last class could be moved";
    return {};
}

// Closes every screen as the user closes them: the creation screens write the work they hold.
void CloseEveryScreen(CMainFrame& frame) {
    while (CChildFrame* child = frame.ActiveChild()) {
        child->close();
        Pump();
        if (frame.ActiveChild() == child) {
            ADD_FAILURE() << "a screen does not close";
            return;
        }
    }
}

struct DeletionUnderWork {
    const char* name;
    bool seniorHigh;
    // The school has a period besides the whole year, with a copy of the year's TEMP9999 as its own.
    bool withPeriod;
    // The change by hand and the deletion are made in that period rather than in the whole year.
    bool inPeriod;
    void (*remove)(CMainFrame&, ScriptedMessages&);
    // A deletion in the whole year that takes the pieces from the period too, and their lines from
    // its TEMP9999.
    bool periodFollows;
};

void PrintTo(const DeletionUnderWork& d, std::ostream* out) { *out << d.name; }

class DeletionUnderUnsavedWork : public ::testing::TestWithParam<DeletionUnderWork> {};

// With a change by hand not yet saved (手動 left open over 時間割作成), a deletion of placed pieces in
// another screen leaves the timetable the user has in hand: every cell keeps its piece unless the
// piece (or its class) went, the screens still open show it, the close writes it as the period's
// TEMP9999, and the next start reads it whole. No line of TEMP9999 ever names a piece its cell did
// not hold.
TEST_P(DeletionUnderUnsavedWork, KeepsTheChangeAndEveryOtherCellWithItsOwnPiece) {
    const DeletionUnderWork& deletion = GetParam();
    const std::string work = deletion.inPeriod ? std::string(kDemoPeriodFolder) + "/" + kWorkKlm : kWorkKlm;
    const std::string periodWork = std::string(kDemoPeriodFolder) + "/" + kWorkKlm;
    TempDir kept;
    TimetableCells expected;
    {
        ScriptedMessages messages;
        StartedApp started(deletion.withPeriod ? WorkTimetableInTheYearAndThePeriod : CreateWorkTimetable,
                           deletion.seniorHigh ? SeniorDemoFolder() : DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        CMainFrame& frame = started.frame();
        const fs::path folder = started.folder();
        if (deletion.inPeriod) {
            ScriptedDialogs dialogs;
            SwitchThroughThePeriodDialog(started, dialogs, 1);
            ASSERT_EQ(g_periods.g_curPeriod, 1);
        }
        const auto before = FolderEntries(folder);
        ASSERT_EQ(CellDifferences(StoreCells(), FileCells(before.at(work))), "");

        const HandMove move = MoveOnePieceByHand(frame);
        ASSERT_FALSE(move.piece.empty());
        const TimetableCells inHand = StoreCells();
        ASSERT_EQ(inHand.count(move.from), 0u);
        ASSERT_EQ(inHand.at(move.to), move.piece);
        EXPECT_EQ(ReadBytes(folder / work), before.at(work)) << "the change is not saved yet";

        ASSERT_NO_FATAL_FAILURE(deletion.remove(frame, messages));
        const auto piecesAfter = PiecesInMemory();
        expected = OfPiecesLeft(inHand, piecesAfter);
        ASSERT_LT(expected.size(), inHand.size()) << "the pieces deleted were placed";
        ASSERT_EQ(expected.count(move.to), 1u) << "the piece moved is not one of those deleted";
        EXPECT_EQ(CellDifferences(StoreCells(), expected), "") << "the screens still open show the work without the pieces gone";
        // The whole year's working copy holds the work already when a carry into the period emptied
        // the store on its way; else the file as it was, without the lines of the pieces gone.
        const bool keptFirst = deletion.withPeriod && !deletion.inPeriod;
        EXPECT_EQ(CellDifferences(FileCells(ReadBytes(folder / work)),
                                  keptFirst ? expected : OfPiecesLeft(FileCells(before.at(work)), piecesAfter)),
                  "");
        if (deletion.periodFollows) {
            SCOPED_TRACE("the period's TEMP9999");
            ExpectOnlyLinesOfPiecesGoneLeft(before.at(periodWork), folder / periodWork, piecesAfter);
        }

        CloseEveryScreen(frame);
        EXPECT_EQ(CellDifferences(FileCells(ReadBytes(folder / work)), expected), "") << "the close writes the work in hand";
        if (deletion.inPeriod) {
            EXPECT_EQ(ReadBytes(folder / kWorkKlm), before.at(kWorkKlm)) << "the year's work is its own";
        }
        ExpectChangedFilesBackedUp(before, FolderEntries(folder));
        EXPECT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
        KeepForTheNextStart(folder, kept.path() / "again");
    }
    ScriptedMessages messages;
    const auto again = NextStartReadsTheWorkWhole(kept.path() / "again");
    if (deletion.inPeriod) {
        ScriptedDialogs dialogs;
        SwitchThroughThePeriodDialog(*again, dialogs, 1);
        ASSERT_EQ(g_periods.g_curPeriod, 1);
    }
    EXPECT_EQ(CellDifferences(StoreCells(), expected), "");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

template <int n>
void DeleteOf(CMainFrame& frame, ScriptedMessages& messages) {
    DeleteThroughItsScreen(frame, kDeletions[n], messages);
}

const DeletionUnderWork kDeletionsUnderWork[] = {
    {"TeacherIn208WithAPeriod", false, true, false, DeleteOf<0>, true},
    {"LessonIn209WithAPeriod", false, true, false, DeleteOf<1>, false},
    {"ClassIn206WithAPeriod", false, true, false, DeleteOf<2>, true},
    {"LessonIn209InThePeriod", false, true, true, DeleteOf<1>, false},
    {"TeacherIn208", false, false, false, DeleteOf<0>, false},
    {"ClassIn206", false, false, false, DeleteOf<2>, false},
    {"ElectiveGroupIn606WithAPeriod", true, true, false, DeleteTheFirstElectiveGroup, false},
    {"ElectiveGroupIn606", true, false, false, DeleteTheFirstElectiveGroup, false},
};

INSTANTIATE_TEST_SUITE_P(WithAChangeByHand, DeletionUnderUnsavedWork, ::testing::ValuesIn(kDeletionsUnderWork),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Long runs of a school's work on a two-week school of three periods (the whole year, 前期 04/01 -
// 07/31 and 後期 12/01 - 03/31, each with its own folder and saved pair): week-shape changes of the
// current period and of another, changes by hand in the first and the second week, saves under a
// name, opens of a saved pair, period switches and restarts, picked by a seeded generator. After
// every step the hours that the files alone give (read without the program's readers) are those of
// kelmor-cli hours, and those of 時数計算, which counts the current period's timetable in hand; after
// every restart the screens show what they showed before it.

constexpr char kSpringPeriod[] = "04010731";
constexpr char kWinterPeriod[] = "12010331";

// The school: both weeks made by the automatic creation in the cycle mode of its Saturdays, saved
// pairs 前期 and 後期 of that timetable in their periods (with the working copy TEMP9999 beside
// them), and no events (the files' count takes none off).
void TwoWeekSchoolOfThreePeriods(const fs::path& folder, int alternateSaturday) {
    DemoInTwoWeeks(folder, TT_MODE_CYCLE, alternateSaturday);
    const std::string events = ReadBytes(folder / "KLMEVTB0.DAT");
    WriteBytes(folder / "KLMEVTB0.DAT", events.substr(0, events.find('\n') + 1));
    CreateWorkTimetable(folder);
    std::string list = ReadBytes(folder / kPeriodListFileName);
    list = list.substr(0, list.find("\r\n") + 2);
    for (const auto& [period, name, row] : {std::tuple{kSpringPeriod, "前期", "02"}, std::tuple{kWinterPeriod, "後期", "03"}}) {
        const fs::path dir = folder / period;
        fs::create_directory(dir);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".DAT") fs::copy_file(entry.path(), dir / entry.path().filename());
        for (const char* extension : {".KLM", ".KL2"}) {
            fs::copy_file(folder / (std::string("TEMP9999") + extension), dir / (std::string("TEMP9999") + extension));
            fs::copy_file(folder / (std::string("TEMP9999") + extension), dir / (std::string(name) + extension));
        }
        list += std::string(row) + "," + std::string(period, 4) + "," + std::string(period + 4, 4) + "," + Sjis(name) + "\r\n";
    }
    WriteBytes(folder / kPeriodListFileName, list);
}

// 期間 > 変更 of the period at the list's row: the week shape of the choice (a weekly choice with
// days), 実行, and the period list closed.
void ChangeTheShapeOfAPeriod(CMainFrame& frame, ScriptedDialogs& dialogs, int row, int choice, int weeklyDays) {
    const auto choose = [choice, weeklyDays](QWidget& d) {
        CheckDlgButton(&d, CWeekShapeBox::kRadioIds[choice], true);
        if (choice == kChoiceWeekly)
            if (auto* box = d.findChild<CWeekShapeBox*>())
                while (box->Days() != weeklyDays) box->StepDays(box->Days() < weeklyDays ? 0 : 1);
    };
    dialogs.Answer<CPeriodListDlg>(CPeriodListDlg::kDialogId, [&dialogs, choose, row](CPeriodListDlg& list) {
        if (row == 0)
            dialogs.Answer<CPeriodModeDlg>(CPeriodModeDlg::kDialogId, [choose](CPeriodModeDlg& d) {
                choose(d);
                ClickDlgButton(&d, CPeriodModeDlg::kExecuteId);
            });
        else
            dialogs.Answer<CPeriodDatesDlg>(CPeriodDatesDlg::kDialogId, [choose](CPeriodDatesDlg& d) {
                choose(d);
                ClickDlgButton(&d, CPeriodDatesDlg::kExecuteId);
            });
        list.Select(row);
        ClickDlgButton(&list, CPeriodListDlg::kChangeId);
        ClickDlgButton(&list, CPeriodListDlg::kCancelId);
    });
    frame.DispatchCommand(CMD_PERIODS);
    Pump();
}

// 時間割保存 or 時間割読込 of the name in the timetable file dialog.
void TimetableFileCommand(CMainFrame& frame, ScriptedDialogs& dialogs, int command, const std::string& name) {
    dialogs.Answer(CTimetableFileDlg::kDialogId, [name](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QString::fromStdString(name));
        ClickDlgButton(&d, 1);
        if (d.isVisible()) d.reject();
    });
    frame.DispatchCommand(command);
    Pump();
}

// The hours of every grade, its counts of 0 left out.
ClassSubjectHours HoursOfEveryGrade(const std::function<ClassSubjectHours(int)>& ofGrade) {
    ClassSubjectHours all;
    for (int grade : {1, 2, 3}) {
        const ClassSubjectHours hours = files_count::NotZero(ofGrade(grade));
        all.insert(hours.begin(), hours.end());
    }
    return all;
}

// The files' count equals kelmor-cli hours, and (with the window up) 時数計算, which counts the
// current period's working timetable.
void ExpectTheFilesCountedAlike(CMainFrame* frame, const fs::path& folder) {
    const int year = g_settings.g_schoolYear;
    const files_count::Count files = files_count::CountHoursFromTheFiles(folder, year);
    EXPECT_TRUE(files.problems.empty()) << files.problems.size() << " lines not read, the first: " << files.problems.front();
    ASSERT_FALSE(files.hours.empty());
    const ClassSubjectHours cli = HoursOfEveryGrade([&folder](int grade) { return CommandLineHours(folder, grade); });
    const std::string cliDiffers = files_count::Differences(files.hours, cli);
    EXPECT_TRUE(cliDiffers.empty()) << "kelmor-cli hours:\n" << cliDiffers;
    // Day by day for one subject of grade 1 (国語), as kelmor-cli hours --days prints it.
    const char* subject = "L000001001";
    const ProgramRun days = RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" hours \"" + folder.string() +
                                       "\" --grade 1 --subject " + subject + " --days 2>/dev/null");
    EXPECT_EQ(days.status, 0);
    std::map<std::pair<std::string, std::string>, int> cliDays, filesDays;
    std::istringstream lines(days.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() == 4) cliDays[{f[0], f[2]}] = std::stoi(f[3]);
    }
    for (const auto& [key, byDate] : files.days)
        if (key.second == subject)
            for (const auto& [date, periods] : byDate) filesDays[{key.first, date}] = periods;
    EXPECT_FALSE(cliDays.empty());
    EXPECT_TRUE(cliDays == filesDays) << "kelmor-cli hours --days: " << cliDays.size() << " class days, the files "
                                      << filesDays.size();
    if (!frame) return;
    // The working timetable: the pair last opened, saved or written as TEMP9999 in the period.
    const WorkTimetableFile work = WorkTimetableOf(g_periods.g_curPeriod);
    const files_count::Count inHand =
        files_count::CountHoursFromTheFiles(folder, year, g_periods.g_curPeriod, Utf8(work.name));
    const ClassSubjectHours window = HoursOfEveryGrade([frame](int grade) { return WindowHours(*frame, grade); });
    const std::string windowDiffers = files_count::Differences(inHand.hours, window);
    EXPECT_TRUE(windowDiffers.empty()) << "時数計算 in period " << g_periods.g_curPeriod << ":\n" << windowDiffers;
}

// 手動 edits a second week of its own (the cycle and variable modes) and it holds a lesson not fixed.
bool ASecondWeekLessonCanBeTakenOut() {
    const auto& s = g_settings;
    if (s.g_timetableMode != TT_MODE_CYCLE && s.g_timetableMode != TT_MODE_VARIABLE) return false;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = s.g_week1Days + 1; day <= s.g_week1Days + 5; ++day)
            for (int p = 1; p <= s.g_periodsPerDay; ++p)
                if (GetClassCellPiece(c, day, p) > 0 && GetClassCellState(c, day, p) >= 0) return true;
    return false;
}

enum class WorkStep { kShapeOfCurrent, kShapeOfAnother, kHandWeek1, kHandWeek2, kSave, kOpen, kSwitch, kRestart };

const char* StepName(WorkStep step) {
    switch (step) {
        case WorkStep::kShapeOfCurrent: return "shape of the current period";
        case WorkStep::kShapeOfAnother: return "shape of another period";
        case WorkStep::kHandWeek1: return "手動 week 1";
        case WorkStep::kHandWeek2: return "手動 week 2";
        case WorkStep::kSave: return "時間割保存";
        case WorkStep::kOpen: return "時間割読込";
        case WorkStep::kSwitch: return "period switch";
        case WorkStep::kRestart: return "restart";
    }
    return "";
}

struct WorkRun {
    unsigned seed;
    int alternateSaturday;
    int steps;
};

class LongWorkOnThreePeriods : public ::testing::TestWithParam<WorkRun> {};

TEST_P(LongWorkOnThreePeriods, EveryStepCountsAlikeFromTheFilesTheCommandLineAndTheWindow) {
    TempDir kept;
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    const WorkRun run = GetParam();
    auto started = std::make_unique<StartedApp>(
        [&run](const fs::path& folder) { TwoWeekSchoolOfThreePeriods(folder, run.alternateSaturday); }, DemoFolder(),
        kWorkKlm);
    ASSERT_EQ(started->started(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started->frame(), started->folder()));
    // The names saved in each period (by list row), which 時間割読込 may open.
    std::map<int, std::vector<std::string>> saved{{1, {"前期"}}, {2, {"後期"}}};
    std::minstd_rand pick(run.seed);
    const auto below = [&pick](int n) { return int(pick() % unsigned(n)); };
    int restarts = 0;
    std::string done;
    for (int step = 1; step <= run.steps; ++step) {
        static const WorkStep kSteps[] = {WorkStep::kShapeOfCurrent, WorkStep::kShapeOfCurrent, WorkStep::kShapeOfCurrent,
                                          WorkStep::kShapeOfAnother, WorkStep::kHandWeek1,      WorkStep::kHandWeek1,
                                          WorkStep::kHandWeek2,      WorkStep::kHandWeek2,      WorkStep::kSave,
                                          WorkStep::kOpen,           WorkStep::kSwitch,         WorkStep::kRestart};
        WorkStep what = kSteps[below(int(std::size(kSteps)))];
        const int current = g_periods.g_curPeriod;
        if (what == WorkStep::kHandWeek2 && !ASecondWeekLessonCanBeTakenOut()) what = WorkStep::kHandWeek1;
        if (what == WorkStep::kRestart && restarts == 3) what = WorkStep::kSave;
        if (what == WorkStep::kOpen && saved[current].empty()) what = WorkStep::kSave;
        CMainFrame& frame = started->frame();
        std::string said;
        switch (what) {
            case WorkStep::kShapeOfCurrent:
            case WorkStep::kShapeOfAnother: {
                const int row = what == WorkStep::kShapeOfCurrent ? current : (current + 1 + below(2)) % 3;
                const int choice = below(6), days = 5 + below(2);
                said = " row " + std::to_string(row) + " choice " + std::to_string(choice) +
                       (choice == kChoiceWeekly ? " " + std::to_string(days) + " days" : "");
                ChangeTheShapeOfAPeriod(frame, dialogs, row, choice, days);
                break;
            }
            case WorkStep::kHandWeek1:
                ChangeOnePieceByHand(frame);
                break;
            case WorkStep::kHandWeek2:
                EmptyASecondWeekDayByHand(frame);
                break;
            case WorkStep::kSave: {
                const std::string name = below(2) == 0 ? "本番" : "案A";
                said = " " + name;
                TimetableFileCommand(frame, dialogs, CMD_TIMETABLE_SAVE, name);
                auto& names = saved[current];
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
                break;
            }
            case WorkStep::kOpen: {
                const std::string name = saved[current][std::size_t(below(int(saved[current].size())))];
                said = " " + name;
                TimetableFileCommand(frame, dialogs, CMD_TIMETABLE_LOAD, name);
                break;
            }
            case WorkStep::kSwitch: {
                const int to = (current + 1 + below(2)) % 3;
                said = " to " + std::to_string(to);
                SwitchThroughThePeriodDialog(*started, dialogs, to);
                break;
            }
            case WorkStep::kRestart: {
                // The next day's start on the whole year's working timetable, as the screens show it.
                if (current != 0) SwitchThroughThePeriodDialog(*started, dialogs, 0);
                const std::multiset<std::string> shown = LessonsOfBothWeeks();
                // The user picks the working timetable at the start.
                const std::string picked = Utf8(WorkTimetableOf(0).name) + ".KLM";
                const fs::path copy = kept.path() / ("start" + std::to_string(++restarts));
                KeepForTheNextStart(started->folder(), copy);
                started.reset();
                ResetAllState();
                started = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, copy, picked);
                ASSERT_EQ(started->started(), 1);
                EXPECT_EQ(LessonsOfBothWeeks(), shown) << "the screens after the restart";
                break;
            }
        }
        done += std::to_string(step) + ": " + StepName(what) + said + " (period " + std::to_string(g_periods.g_curPeriod) +
                ", mode " + std::to_string(g_settings.g_timetableMode) + ", " + std::to_string(g_settings.g_cycleDays) +
                " days)\n";
        SCOPED_TRACE(done);
        ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started->frame(), started->folder()));
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, LongWorkOnThreePeriods,
                         ::testing::Values(WorkRun{1, 1, 10}, WorkRun{2, 0, 10}, WorkRun{3, 1, 12}, WorkRun{4, 0, 12},
                                           WorkRun{5, 1, 10}, WorkRun{6, 1, 12}, WorkRun{7, 0, 12}, WorkRun{8, 1, 12},
                                           WorkRun{9, 0, 12}, WorkRun{10, 1, 12}, WorkRun{11, 0, 12}, WorkRun{12, 1, 12}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

// 期間 > 変更 of a period's week shape writes each pair saved in its folder in the new shape's layout
// at once, with what the new shape holds, its files before kept as its backups byte for byte (.BAK,
// .BK2), so that the files alone, kelmor-cli hours and 時数計算 count it alike, the pair the period list
// names included, at this start and the next. A pair the new shape cannot hold whole (本番's Saturday
// under 10サイクル or 5 + 5 変動) is written too, and its box says so and names the backups. 前期 saved
// in 10サイクル kept its .KL2 days 1 to 5 under 6 + 5 変動, whose files number them 7 to 11, and 本番
// saved in 11サイクル its Saturday and days 1 to 5 under 5 + 5 変動 (6 to 10): the files alone did not
// count them, the program did.
TEST(SavedPairOfAChangedPeriod, IsWrittenInTheNewShapeWithWhatItHoldsItsFilesBeforeInItsBackups) {
    struct Case {
        const char* what;
        int alternateSaturday;
        bool saveHonban;
        int row, choice;
        const char* folder;
        const char* pair;
        bool whole;
        int secondWeekMonday;  // the first day of the .KL2 after the change (1: as before)
    };
    for (const Case& c :
         {Case{"前期 of period 02 made 6 + 5 変動", 0, false, 1, kChoiceVariable65, kSpringPeriod, "前期", true, 7},
          Case{"本番 saved, the whole year made 6 + 5 変動", 0, true, 0, kChoiceVariable65, "", "本番", true, 7},
          Case{"本番 saved, the whole year made 10サイクル", 1, true, 0, kChoiceCycle10, "", "本番", false, 1},
          Case{"本番 saved, the whole year made 5 + 5 変動", 1, true, 0, kChoiceVariable55, "", "本番", false, 6},
          Case{"後期 of period 03 made 5 + 5 変動", 1, false, 2, kChoiceVariable55, kWinterPeriod, "後期", false, 6}}) {
        SCOPED_TRACE(c.what);
        ScriptedMessages messages;
        messages.AllowUnexpected(IDYES);
        ScriptedDialogs dialogs;
        StartedApp started([&c](const fs::path& folder) { TwoWeekSchoolOfThreePeriods(folder, c.alternateSaturday); },
                           DemoFolder(), kWorkKlm);
        ASSERT_EQ(started.started(), 1);
        if (c.saveHonban) TimetableFileCommand(started.frame(), dialogs, CMD_TIMETABLE_SAVE, "本番");
        const fs::path folder = started.folder(), pairFolder = folder / c.folder;
        const auto file = [&](const char* extension) { return pairFolder / (std::string(c.pair) + extension); };
        const std::string klm = ReadBytes(file(".KLM")), kl2 = ReadBytes(file(".KL2"));
        ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
        const std::size_t boxes = messages.boxes().size();
        ChangeTheShapeOfAPeriod(started.frame(), dialogs, c.row, c.choice, 5);
        ExpectTheFilesCountedAlike(&started.frame(), folder);
        const std::string klmAfter = ReadBytes(file(".KLM")), kl2After = ReadBytes(file(".KL2"));
        // Each lesson on its weekday: the second week's days 1 to 5 before, from its Monday now.
        const auto byWeekday = [](const std::string& bytes, int monday) {
            std::multiset<std::string> cells;
            for (const std::string& line : CellLines(bytes)) {
                const int weekday = std::atoi(line.substr(16, 3).c_str()) - monday + 1;
                cells.insert(std::to_string(weekday) + ":" + PieceCodeOf(line) + line.substr(19, 4) + ClassCodeOf(line));
            }
            return cells;
        };
        EXPECT_EQ(byWeekday(kl2After, c.secondWeekMonday), byWeekday(kl2, 1)) << "the second week on its weekdays";
        EXPECT_EQ(SavedCells(kl2After, c.secondWeekMonday, c.secondWeekMonday + 4).size(), CellLines(kl2After).size());
        // The first week: as it was, or without its Saturday.
        EXPECT_EQ(SavedCells(klmAfter, 1, 5), SavedCells(klm, 1, 5));
        EXPECT_EQ(SavedCells(klmAfter, 1, 5).size(), CellLines(klmAfter).size()) << "no Saturday line";
        EXPECT_EQ(c.whole, SavedCells(klm, 6, 6).empty());
        // The files before, byte for byte in the backups of the files the write replaced.
        if (klmAfter != klm) {
            EXPECT_EQ(ReadBytes(file(".BAK")), klm);
        }
        if (kl2After != kl2) {
            EXPECT_EQ(ReadBytes(file(".BK2")), kl2);
        }
        EXPECT_EQ(kl2After != kl2, c.secondWeekMonday != 1);
        EXPECT_EQ(klmAfter != klm, !c.whole);
        // A pair not held whole is said, with what became of it.
        const std::string closing = LeftOutWrittenAsSaved(Sjis(c.pair), klmAfter != klm, kl2After != kl2);
        int said = 0;
        for (std::size_t b = boxes; b < messages.boxes().size(); ++b) {
            const std::string& text = messages.boxes()[b].text;
            if (text.find("時間割ファイル「" + std::string(c.pair) + "」") == std::string::npos) continue;
            ++said;
            EXPECT_TRUE(text.ends_with(closing)) << text;
        }
        EXPECT_EQ(said > 0, !c.whole);
        // The next start reads the folder as it stands and counts it alike.
        TempDir kept;
        KeepForTheNextStart(folder, kept.path() / "again");
        ExpectTheFilesCountedAlike(nullptr, kept.path() / "again");
    }
}

// A saved pair the change cannot write in the new shape stays as it was, and its box says so: 後期 of
// period 03 without its .KL2 (read only in part, which a write would take the place of), its
// Saturday lines passed over by 5 + 5 変動.
TEST(SavedPairOfAChangedPeriod, ReadOnlyInPartStaysAsItWasAndItsBoxSaysItWasNotWritten) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    StartedApp started([](const fs::path& folder) { TwoWeekSchoolOfThreePeriods(folder, 1); }, DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    const fs::path period = started.folder() / kWinterPeriod;
    ASSERT_TRUE(fs::remove(period / "後期.KL2"));
    const std::string klm = ReadBytes(period / "後期.KLM");
    ASSERT_FALSE(SavedCells(klm, 6, 6).empty());
    const auto entries = FolderEntries(period);
    const std::size_t boxes = messages.boxes().size();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 2, kChoiceVariable55, 5);
    EXPECT_EQ(ReadBytes(period / "後期.KLM"), klm);
    EXPECT_FALSE(fs::exists(period / "後期.BAK"));
    EXPECT_FALSE(fs::exists(period / "後期.KL2"));
    int said = 0;
    for (std::size_t b = boxes; b < messages.boxes().size(); ++b) {
        const std::string& text = messages.boxes()[b].text;
        if (text.find("時間割ファイル「後期」") == std::string::npos) continue;
        ++said;
        EXPECT_TRUE(text.ends_with(LeftOutNotWritten(Sjis("後期")))) << text;
    }
    EXPECT_GT(said, 0);
    // Only the working copy and the folder's data files (its week shape) were written.
    const auto pairsOf = [](std::map<std::string, std::string> listed) {
        std::erase_if(listed, [](const auto& e) {
            return e.first.rfind("TEMP9999", 0) == 0 || e.first.rfind("KLM", 0) == 0 || e.first.rfind("klm", 0) == 0;
        });
        return listed;
    };
    EXPECT_EQ(EntryDifferences(pairsOf(entries), pairsOf(FolderEntries(period))), "");
}

// A change of the week shape that passes over rows of a saved pair keeps them in the backups its box
// names, and those backups stay as they are until the user saves the name: a later change, restarts
// and the starts' loads leave them; a later change that passes over rows again keeps the pair before
// it in further backups of its own (NAME.B11, NAME.B21), which its box names. Two pairs of an
// 11サイクル school, CYCLE01 (opened at start, no TEMP9999 written before) and CYCLE02 (never opened).

// The files a box names for the pair: each 「NAME.EXT」 whose extension is no file of the pair itself.
std::set<std::string> BackupsNamed(const std::string& text, const std::string& pair) {
    std::set<std::string> named;
    const std::string open = "「" + pair + ".";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t from = at + std::string("「").size(), end = text.find("」", from);
        const std::string file = text.substr(from, end - from);
        if (!file.ends_with(".KLM") && !file.ends_with(".KL2")) named.insert(file);
    }
    return named;
}

// The school: 11サイクル, CYCLE01 and CYCLE02 two copies of the automatic creation's pair, no working
// copy, no events (the files' count takes none off); the period list names CYCLE01.
void CycleSchoolOfTwoPairs(const fs::path& folder) {
    DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
    const std::string events = ReadBytes(folder / "KLMEVTB0.DAT");
    WriteBytes(folder / "KLMEVTB0.DAT", events.substr(0, events.find('\n') + 1));
    CreateWorkTimetable(folder);
    for (const char* extension : {".KLM", ".KL2"}) {
        const fs::path work = folder / (std::string("TEMP9999") + extension);
        fs::copy_file(work, folder / (std::string("CYCLE02") + extension));
        fs::rename(work, folder / (std::string("CYCLE01") + extension));
    }
    std::string list = ReadBytes(folder / kPeriodListFileName);
    list.replace(list.find("TEMP9999"), 8, "CYCLE01");
    WriteBytes(folder / kPeriodListFileName, list);
}

struct ChangesInARow {
    const char* what;
    int first, second, secondDays;
    bool secondPassesOver;  // the second change passes over rows of the pairs too
};

TEST(KeptBackups, RowsTheFirstChangePassedOverStayInTheFilesItsBoxNamedUntilTheNameIsSaved) {
    for (const ChangesInARow& c : {ChangesInARow{"固定 then 隔週 変動", kChoiceFixed, kChoiceVariable65, 5, false},
                                   ChangesInARow{"5 + 5 変動 then 6 + 5 変動", kChoiceVariable55, kChoiceVariable65, 5, false},
                                   ChangesInARow{"固定 then 週時間割", kChoiceFixed, kChoiceWeekly, 5, true},
                                   ChangesInARow{"週時間割 then 5 + 5 変動", kChoiceWeekly, kChoiceVariable55, 4, false}}) {
        SCOPED_TRACE(c.what);
        ScriptedMessages messages;
        messages.AllowUnexpected(IDYES);
        ScriptedDialogs dialogs;
        StartedApp started(CycleSchoolOfTwoPairs, DemoFolder(), "CYCLE01.KLM");
        ASSERT_EQ(started.started(), 1);
        const fs::path folder = started.folder();
        ASSERT_FALSE(fs::exists(folder / kWorkKlm));
        const char* const pairs[] = {"CYCLE01", "CYCLE02"};
        std::map<std::string, std::string> original;
        for (const char* pair : pairs)
            for (const char* extension : {".KLM", ".KL2"})
                original[std::string(pair) + extension] = ReadBytes(folder / (std::string(pair) + extension));

        // The boxes of a change that name files of each pair, and the files they name with their bytes now.
        const auto namedSince = [&](std::size_t boxes) {
            std::map<std::string, std::string> named;
            for (std::size_t b = boxes; b < messages.boxes().size(); ++b)
                for (const char* pair : pairs)
                    for (const std::string& file : BackupsNamed(messages.boxes()[b].text, pair))
                        named[file] = fs::exists(folder / file) ? ReadBytes(folder / file) : "(missing)";
            // A box names a backup for the rows it holds: never one of a header alone.
            for (const auto& [file, bytes] : named)
                EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 1) << file << " holds no row";
            return named;
        };
        std::size_t boxes = messages.boxes().size();
        ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, c.first, 5);
        const std::map<std::string, std::string> first = namedSince(boxes);
        // Each pair's box names the files before the change that its write replaced, byte for byte.
        for (const char* pair : pairs) {
            SCOPED_TRACE(pair);
            int replaced = 0;
            for (const char* extension : {".KLM", ".KL2"}) {
                const std::string file = std::string(pair) + extension;
                if (fs::exists(folder / file) && ReadBytes(folder / file) == original[file]) continue;
                ++replaced;
                EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const auto& n) { return n.second == original[file]; }))
                    << file << " before the change is in no file a box named";
            }
            EXPECT_GT(replaced, 0);
            EXPECT_TRUE(fs::exists(folder / (std::string(pair) + ".KPT")));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
        const auto expectKept = [&](const std::map<std::string, std::string>& named, const std::string& prefix,
                                    const char* when) {
            SCOPED_TRACE(when);
            for (const auto& [file, bytes] : named) {
                if (file.starts_with(prefix)) {
                    EXPECT_TRUE(ReadBytes(folder / file) == bytes) << file << " is no longer what the box named";
                }
            }
        };

        started.Restart();
        ASSERT_EQ(started.started(), 1);
        expectKept(first, "", "after a restart");
        boxes = messages.boxes().size();
        const std::map<std::string, std::string> pairsBefore = [&] {
            std::map<std::string, std::string> bytes;
            for (const char* pair : pairs)
                for (const char* extension : {".KLM", ".KL2"})
                    if (const fs::path path = folder / (std::string(pair) + extension); fs::exists(path))
                        bytes[path.filename().string()] = ReadBytes(path);
            return bytes;
        }();
        ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, c.second, c.secondDays);
        expectKept(first, "", "after the second change");
        // The second change says where the rows the first passed over are, and where its own are.
        std::map<std::string, std::string> second = namedSince(boxes);
        for (const auto& [file, bytes] : first) EXPECT_TRUE(second.count(file)) << file << " not named again";
        for (const auto& [file, bytes] : first) second.erase(file);
        EXPECT_EQ(second.empty(), !c.secondPassesOver);
        // Each pair's mark names every backup a box named for it, the further ones of the second
        // change too (CYCLE01.B11, CYCLE01.B21). It named only the .BAK and .BK2.
        for (const char* pair : pairs) {
            const std::string mark = ReadBytes(folder / (std::string(pair) + ".KPT"));
            for (const std::map<std::string, std::string>* named : {&first, static_cast<const std::map<std::string, std::string>*>(&second)})
                for (const auto& [file, bytes] : *named) {
                    if (file.starts_with(pair)) {
                        EXPECT_NE(mark.find(file + "\r\n"), std::string::npos) << pair << ".KPT does not name " << file << ":\n" << mark;
                    }
                }
        }
        for (const auto& [file, bytes] : second) {
            EXPECT_TRUE(file.find(".B1") != std::string::npos || file.find(".B2") != std::string::npos) << file;
            EXPECT_TRUE(std::any_of(pairsBefore.begin(), pairsBefore.end(), [&](const auto& p) { return p.second == bytes; }))
                << file << " holds no file of the pair before the second change";
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));

        started.Restart();
        ASSERT_EQ(started.started(), 1);
        expectKept(first, "", "after the second restart");
        expectKept(second, "", "after the second restart");

        // 時間割保存 of CYCLE01: its backups are ordinary backups again; CYCLE02's stay as they were.
        TimetableFileCommand(started.frame(), dialogs, CMD_TIMETABLE_SAVE, "CYCLE01");
        EXPECT_FALSE(fs::exists(folder / "CYCLE01.KPT"));
        for (const auto& [file, bytes] : second) {
            if (file.starts_with("CYCLE01")) {
                EXPECT_FALSE(fs::exists(folder / file)) << file;
            }
        }
        EXPECT_TRUE(fs::exists(folder / "CYCLE02.KPT"));
        expectKept(first, "CYCLE02", "after CYCLE01 was saved");
        expectKept(second, "CYCLE02", "after CYCLE01 was saved");
        ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
    }
}

// A period made two-week by a change of its week shape has each of its pairs saved in the weekly mode
// written whole, the second week as the mode has it (the cycle mode's empty), and said so with the
// lessons the empty week loses, its working timetable too, with no box that a .KL2 is missing; the
// files alone, kelmor-cli hours and 時数計算 count it alike. Period 02 (another period) made 週時間割
// then 11サイクル; the whole year (the current period) made 週時間割 of 6 days, 本番 saved, restarted,
// then 11サイクル.
TEST(TwoWeekShapeAgain, EveryPairOfThePeriodIsWrittenWholeSaidAndCountedAlike) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    StartedApp started([](const fs::path& folder) { TwoWeekSchoolOfThreePeriods(folder, 1); }, DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder(), spring = folder / kSpringPeriod;
    const auto saidSince = [&](std::size_t boxes, const std::string& text) {
        int said = 0;
        for (std::size_t b = boxes; b < messages.boxes().size(); ++b)
            if (messages.boxes()[b].text == text) ++said;
        return said;
    };
    // The cycle mode leaves the second week empty: the box says so, with the lessons it loses.
    const auto secondWeekText = [](const std::string& name, const fs::path& dir) {
        EXPECT_EQ(CellLines(ReadBytes(dir / (name + ".KL2"))).size(), 0u) << name;
        const int week = int(CellLines(ReadBytes(dir / (name + ".KLM"))).size());
        return EmptySecondWeekText(name, week);
    };

    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 1, kChoiceWeekly, 5);
    ASSERT_FALSE(fs::exists(spring / "前期.KL2"));
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
    std::size_t boxes = messages.boxes().size();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 1, kChoiceCycle11, 5);
    EXPECT_TRUE(fs::exists(spring / "前期.KL2"));
    EXPECT_TRUE(fs::exists(spring / "TEMP9999.KL2"));
    EXPECT_EQ(saidSince(boxes, "期間 04/01-07/31：\n" + secondWeekText("前期", spring)), 1);
    EXPECT_EQ(saidSince(boxes, "期間 04/01-07/31：\n" + secondWeekText("TEMP9999", spring)), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
    {
        TempDir kept;
        KeepForTheNextStart(folder, kept.path() / "again");
        ExpectTheFilesCountedAlike(nullptr, kept.path() / "again");
    }

    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, kChoiceWeekly, 6);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_WEEKLY);
    TimetableFileCommand(started.frame(), dialogs, CMD_TIMETABLE_SAVE, "本番");
    ASSERT_TRUE(fs::exists(folder / "本番.KLM"));
    ASSERT_FALSE(fs::exists(folder / "本番.KL2"));
    started.Restart();
    ASSERT_EQ(started.started(), 1);
    boxes = messages.boxes().size();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, kChoiceCycle11, 5);
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    EXPECT_TRUE(fs::exists(folder / "本番.KL2"));
    EXPECT_EQ(saidSince(boxes, kWholeYearHeading + secondWeekText("本番", folder)), 1);
    // No box says a second-week file is missing.
    for (std::size_t b = boxes; b < messages.boxes().size(); ++b)
        EXPECT_EQ(messages.boxes()[b].text.find("がありません"), std::string::npos) << messages.boxes()[b].text;
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
    started.Restart();
    ASSERT_EQ(started.started(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
}

}  // namespace

// A chain of shape changes of another period and of the current one, looked at after each change:
// every box of a change begins with its period; a pair saved weekly whose period becomes 5 + 5 変動 is
// said to have an empty second week, with the lessons it no longer has every two weeks, and the
// working timetable the chain itself wrote weekly gets no box that its .KL2 is missing; the backups a
// change keeps, and the mark that names them, are files that stand and hold the rows passed over: a
// change that passes over nothing makes no further backup. The boxes of another period's rows did not
// name it; the weekly pair's box said its second week was filled; TEMP9999 was said to be read in part;
// and 変動 → 週時間割 made .B12/.B22 copies of an unchanged .KLM and an empty .KL2.
TEST(ShapeChangeBoxes, NameTheirPeriodSayAnEmptySecondWeekAndNameOnlyBackupsThatHoldTheRows) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    StartedApp started([](const fs::path& folder) { TwoWeekSchoolOfThreePeriods(folder, 1); }, DemoFolder(), kWorkKlm);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder(), spring = folder / kSpringPeriod;
    TimetableFileCommand(started.frame(), dialogs, CMD_TIMETABLE_SAVE, "本番");
    ASSERT_TRUE(fs::exists(folder / "本番.KL2"));
    const auto boxesSince = [&](std::size_t from) {
        std::vector<std::string> texts;
        for (std::size_t b = from; b < messages.boxes().size(); ++b) texts.push_back(messages.boxes()[b].text);
        return texts;
    };
    // Each backup a box names as 「NAME.BAK」 (.BK2, .B1n, .B2n) stands in dir.
    const auto namedFilesStand = [](const std::string& text, const fs::path& dir) {
        for (std::size_t at = text.find("「"); at != std::string::npos; at = text.find("「", at + 1)) {
            const std::size_t end = text.find("」", at);
            const std::string name = text.substr(at + 3, end - at - 3);
            const std::size_t dot = name.rfind('.');
            if (dot == std::string::npos || name.compare(dot, 2, ".B") != 0) continue;
            EXPECT_TRUE(fs::exists(dir / name)) << name << " named in: " << text;
        }
    };
    // Each backup a mark of dir names stands.
    const auto marksNameStandingFiles = [](const fs::path& dir) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".KPT") continue;
            std::istringstream lines(ReadBytes(entry.path()));
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                EXPECT_TRUE(fs::exists(dir / line)) << line << " named by " << entry.path().filename();
            }
        }
    };
    const std::string springDates = "期間 04/01-07/31：\n";
    const std::string yearDates = "期間 " + PeriodDatesText(g_periods.g_periodList[0]) + "：\n";

    // Another period: weekly, then 5 + 5 変動.
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 1, kChoiceWeekly, 5);
    ASSERT_FALSE(fs::exists(spring / "前期.KL2"));
    std::size_t boxes = messages.boxes().size();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 1, kChoiceVariable55, 5);
    ASSERT_TRUE(fs::exists(spring / "前期.KL2"));
    EXPECT_EQ(CellLines(ReadBytes(spring / "前期.KL2")).size(), 0u) << "the 変動 mode's second week";
    const int firstWeek = int(CellLines(ReadBytes(spring / "前期.KLM")).size());
    ASSERT_GT(firstWeek, 0);
    const std::vector<std::string> springBoxes = boxesSince(boxes);
    EXPECT_NE(std::find(springBoxes.begin(), springBoxes.end(),
                        springDates + EmptySecondWeekText("前期", firstWeek)),
              springBoxes.end());
    for (const std::string& text : springBoxes) {
        EXPECT_EQ(text.rfind(springDates, 0), 0u) << text;
        EXPECT_EQ(text.find("がありません"), std::string::npos) << text;
        namedFilesStand(text, spring);
    }
    marksNameStandingFiles(spring);

    // The current period: weekly of 6 days (its second weeks passed over), 5 + 5 変動 (its Saturdays
    // passed over), then weekly of 5 days, which passes over nothing: 本番's second week is empty.
    for (const auto& [choice, days] : {std::pair{kChoiceWeekly, 6}, std::pair{kChoiceVariable55, 5}, std::pair{kChoiceWeekly, 5}}) {
        SCOPED_TRACE(std::to_string(choice) + "/" + std::to_string(days));
        const std::map<std::string, std::string> before = FolderEntries(folder);
        boxes = messages.boxes().size();
        ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, choice, days);
        for (const std::string& text : boxesSince(boxes)) {
            EXPECT_EQ(text.rfind(yearDates, 0), 0u) << text;
            EXPECT_EQ(text.find("がありません"), std::string::npos) << text;
            namedFilesStand(text, folder);
        }
        marksNameStandingFiles(folder);
        if (choice == kChoiceWeekly && days == 5) {
            // Nothing passed over: no further backup is made, of 本番 nor of TEMP9999.
            for (const auto& [file, bytes] : FolderEntries(folder))
                if (file.size() > 4 && file[file.size() - 3] == 'B' && (file.back() >= '1' && file.back() <= '9') &&
                    (file[file.size() - 2] == '1' || file[file.size() - 2] == '2')) {
                    EXPECT_TRUE(before.count(file)) << file << " made by a change that passed over nothing";
                }
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheFilesCountedAlike(&started.frame(), folder));
}

// A weekly school whose automatic creation is saved as WEEK01, which the period list names.
void WeeklySchoolOfOnePair(const fs::path& folder) {
    CreateWorkTimetable(folder);
    fs::rename(folder / kWorkKlm, folder / "WEEK01.KLM");
    std::string list = ReadBytes(folder / kPeriodListFileName);
    list.replace(list.find("TEMP9999"), 8, "WEEK01");
    WriteBytes(folder / kPeriodListFileName, list);
}

// A weekly pair in 5 + 5 変動 (its second week written with its header alone), then 週時間割 of four
// days, which passes over the Fridays: the boxes and the pair's mark name only backups that hold
// rows. The second week's backup, a header alone, used to be named and marked with the first's.
TEST(KeptBackups, ABackupOfAWeekWithoutRowsIsNeitherNamedNorMarked) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    StartedApp started(WeeklySchoolOfOnePair, DemoFolder(), "WEEK01.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, kChoiceVariable55, 5);
    const std::string second = ReadBytes(folder / "WEEK01.KL2");
    ASSERT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << "WEEK01.KL2 holds its header alone";
    ASSERT_FALSE(fs::exists(folder / "WEEK01.KPT"));
    const std::size_t boxes = messages.boxes().size();
    ChangeTheShapeOfAPeriod(started.frame(), dialogs, 0, kChoiceWeekly, 4);
    int named = 0;
    for (std::size_t b = boxes; b < messages.boxes().size(); ++b)
        for (const std::string& file : BackupsNamed(messages.boxes()[b].text, "WEEK01")) {
            ++named;
            ASSERT_TRUE(fs::exists(folder / file)) << file;
            const std::string bytes = ReadBytes(folder / file);
            EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 1) << file << " holds no row";
        }
    EXPECT_GT(named, 0) << "the Fridays passed over are named";
    ASSERT_TRUE(fs::exists(folder / "WEEK01.KPT"));
    std::istringstream lines(ReadBytes(folder / "WEEK01.KPT"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string bytes = fs::exists(folder / line) ? ReadBytes(folder / line) : std::string();
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), '\n'), 1) << "WEEK01.KPT names " << line;
    }
}
