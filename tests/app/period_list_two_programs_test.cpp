// Two programs on one data folder and its period list: while this program's window is open, the
// other changes the periods (a period's end date, so that its folder takes a new name, or its
// removal) or names another timetable for the whole year. This program's own writes of the list (a
// timetable saved under a new name, another one opened, another period edited) start from the list
// on disk: the other's change stays, the list names every period's folder, and a change of this
// program that meets the other's is refused with a box that names what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/files/timetable_files.h"
#include "models/periods/period_edits.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The list on disk in UTF-8.
std::string ListOnDisk(const fs::path& folder) { return Utf8(ReadBytes(folder / kPeriodListFileName)); }

// The folders the list on disk names, and the period folders that stand (named by two MMDD).
std::vector<std::string> NamedFolders(const fs::path& folder) {
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    EXPECT_EQ(ReadPeriodListFile(folder / kPeriodListFileName, list, problems), 0);
    std::vector<std::string> named;
    for (std::size_t i = 1; i < list.size(); ++i) named.push_back(std::string(list[i].start, 4) + std::string(list[i].end, 4));
    std::sort(named.begin(), named.end());
    return named;
}
std::vector<std::string> StandingFolders(const fs::path& folder) {
    std::vector<std::string> standing;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.size() == 8 && name.find_first_not_of("0123456789") == std::string::npos)
            standing.push_back(name);
    }
    std::sort(standing.begin(), standing.end());
    return standing;
}

// The dates of this program's view of period n.
std::string ShownDates(int n) {
    const PeriodRec& node = g_periods.g_periodList.at(std::size_t(n));
    return std::string(node.start, 4) + std::string(node.end, 4);
}

// The other program: a child process with this program's state as the window read it, which
// changes period n's dates to start and end (its week shape kept).
bool OtherProgramChangesPeriod(int n, const char* start, const char* end) {
    return RunAsAnotherProgram([=] {
               const PeriodRec node = g_periods.g_periodList.at(std::size_t(n));
               int moved = 0;
               return ChangePeriod(n, start, end, PeriodWeekShape{node.timetableMode, node.alternateSaturday, node.daysPerWeek},
                                   moved) == PeriodEditResult::kDone;
           }) == 0;
}

// 時間割保存 under the name given, Yes to the question before the write.
void SaveAs(StartedApp& started, ScriptedMessages& messages, const std::string& name) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        dialog.NameEdit()->SetSjisText(Sjis(name));
        messages.Answer(IDYES);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
}

// 時間割読込 of the timetable named.
void Open(StartedApp& started, const std::string& name) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        int row = 0;
        while (row < dialog.List()->rowCount() && dialog.RowName(row) != Sjis(name)) ++row;
        ASSERT_LT(row, dialog.List()->rowCount()) << name << " is not listed";
        dialog.List()->selectRow(row);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_LOAD);
    Pump();
}

// The demo with two timetables, 案 (named for the whole year) and 別案, and two periods with their
// folders.
void PrepareTwoPeriods(const fs::path& folder) {
    ASSERT_EQ(RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                         "' --seed 5 --optimise none --save " + "別案 2>/dev/null")
                  .status,
              0);
    SaveTimetableNamedByTheList(folder, "案");
    for (const char* period : {"09041222", "01070331"}) {
        fs::create_directory(folder / period);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".DAT") fs::copy_file(entry.path(), folder / period / entry.path().filename());
    }
    WriteBytes(folder / kPeriodListFileName, Sjis("01,0401,0331,案\r\n02,0904,1222,\r\n03,0107,0331,\r\n"));
}

// A box shown since with the words, which waited with no folder held (another program could go on).
bool SawBoxWith(const ScriptedMessages& messages, std::size_t since, const std::string& words) {
    for (std::size_t b = since; b < messages.boxes().size(); ++b)
        if (messages.boxes()[b].text.find(words) != std::string::npos) return !messages.boxes()[b].underLock;
    return false;
}

}  // namespace

// Before each of this window's writes of the list, the other program moves period 02's end date
// (its folder renamed): the save under a new name, the open of another timetable and the edit of
// period 03 each keep the other's change, and the window shows it.
TEST(PeriodListTwoPrograms, EachWriteOfTheListKeepsWhatAnotherProgramChanged) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    StartedApp started(PrepareTwoPeriods, DemoFolder(), "案.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ASSERT_EQ(ShownDates(1), "09041222");

    ASSERT_TRUE(OtherProgramChangesPeriod(1, "0904", "1220"));
    SaveAs(started, messages, "新案");
    EXPECT_EQ(ListOnDisk(folder), "01,0401,0331,新案\r\n02,0904,1220,\r\n03,0107,0331,\r\n");
    EXPECT_EQ(NamedFolders(folder), StandingFolders(folder));
    EXPECT_EQ(ShownDates(1), "09041220") << "the window shows the list as it stands";

    ASSERT_TRUE(OtherProgramChangesPeriod(1, "0904", "1218"));
    Open(started, "別案");
    EXPECT_EQ(ListOnDisk(folder), "01,0401,0331,別案\r\n02,0904,1218,\r\n03,0107,0331,\r\n");
    EXPECT_EQ(NamedFolders(folder), StandingFolders(folder));

    ASSERT_TRUE(OtherProgramChangesPeriod(1, "0904", "1215"));
    int moved = 0;
    ASSERT_EQ(ChangePeriod(2, "0108", "0331", PeriodWeekShape{g_periods.g_periodList[2].timetableMode,
                                                              g_periods.g_periodList[2].alternateSaturday,
                                                              g_periods.g_periodList[2].daysPerWeek},
                           moved),
              PeriodEditResult::kDone);
    ASSERT_TRUE(WritePeriodListFile(folder / kPeriodListFileName));
    EXPECT_EQ(ListOnDisk(folder), "01,0401,0331,別案\r\n02,0904,1215,\r\n03,0108,0331,\r\n");
    EXPECT_EQ(NamedFolders(folder), StandingFolders(folder));
    EXPECT_EQ(ShownDates(1), "09041215");
}

// A change of this window that meets the other program's is refused with a box that names what
// changed, and the list keeps the other's: the whole year named for another timetable there, the
// period to edit removed there.
TEST(PeriodListTwoPrograms, AChangeThatMeetsAnotherProgramsIsRefusedNamingWhatChanged) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    StartedApp started(PrepareTwoPeriods, DemoFolder(), "案.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();

    ASSERT_EQ(RunAsAnotherProgram([&] {
                  return SaveTimetableFile(Sjis("他案")) == TimetableFileResult::kDone &&
                         WritePeriodListFile(folder / kPeriodListFileName);
              }),
              0);
    std::size_t boxes = messages.boxes().size();
    SaveAs(started, messages, "新案");
    EXPECT_TRUE(SawBoxWith(messages, boxes, "実施期間情報は別のプログラムで変更されました（通年 の時間割）。"));
    EXPECT_EQ(ListOnDisk(folder), "01,0401,0331,他案\r\n02,0904,1222,\r\n03,0107,0331,\r\n");
    EXPECT_EQ(PeriodTimetableFileName(g_periods.g_periodList[0]), Sjis("他案")) << "the window shows the list as it stands";

    ASSERT_EQ(RunAsAnotherProgram([] { return DeletePeriod(2) == PeriodEditResult::kDone; }), 0);
    boxes = messages.boxes().size();
    int moved = 0;
    EXPECT_EQ(ChangePeriod(2, "0108", "0331", PeriodWeekShape{g_periods.g_periodList[2].timetableMode,
                                                              g_periods.g_periodList[2].alternateSaturday,
                                                              g_periods.g_periodList[2].daysPerWeek},
                           moved),
              PeriodEditResult::kRefused);
    EXPECT_TRUE(SawBoxWith(messages, boxes, "期間 01/07-03/31 は、別のプログラムで変更または削除されました。"));
    EXPECT_EQ(ListOnDisk(folder), "01,0401,0331,他案\r\n02,0904,1222,\r\n");
    EXPECT_EQ(NamedFolders(folder), StandingFolders(folder));
    EXPECT_EQ(g_periods.g_periodList.size(), 2u) << "the window shows the list as it stands";
}
