// Which timetable each period's hours count is one rule, the same in 時数計算 (406) and in kelmor-cli
// hours whatever was chosen at start or cancelled before: the saved timetable that the period list
// names for the period. The school year has three periods: April to July with a timetable of its
// own, September to December naming none (its days keep the whole year's) and January to March
// naming the year's; the whole year names YEAR, and the working timetable TEMP9999 beside it is
// another one. The window's table, calculated by the toolbar's command, equals the command line's
// after a start without a timetable chosen, after 期間 closed with Esc, with YEAR chosen at start,
// and with TEMP9999 chosen at start (which makes it the whole year's).
#include <gtest/gtest.h>

#include <ostream>

#include <QTest>

#include "data/sjis_text.h"
#include "screens/periods/period_dialogs.h"
#include "screens/plan/hour_count_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/screens/plan/command_line_hours.h"
#include "tests/screens/plan/window_hours.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

void RunCreate(const fs::path& folder, int seed, const std::string& saveAs) {
    ASSERT_EQ(RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" create \"" + folder.string() + "\" --seed " +
                         std::to_string(seed) + " --optimise none" + (saveAs.empty() ? "" : " --save " + saveAs) +
                         " >/dev/null 2>&1")
                  .status,
              0);
}

void YearOfThreePeriods(const fs::path& folder) {
    RunCreate(folder, 1, "YEAR");
    RunCreate(folder, 2, "");
    ASSERT_NE(ReadBytes(folder / "YEAR.KLM"), ReadBytes(folder / "TEMP9999.KLM"));
    for (const char* period : {"04010731", "09011231", "01010331"}) {
        fs::create_directory(folder / period);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() != ".lock")
                fs::copy_file(entry.path(), folder / period / entry.path().filename());
    }
    RunCreate(folder / "04010731", 3, "");
    WriteBytes(folder / "klmkik00.dat",
               "01,0401,0331,YEAR\r\n02,0401,0731,TEMP9999\r\n03,0901,1231,\r\n04,0101,0331,YEAR\r\n");
}

using Hours = ClassSubjectHours;

int Total(const Hours& hours) {
    int total = 0;
    for (const auto& [key, count] : hours) total += count;
    return total;
}

struct Sequence {
    const char* name;
    std::string picked;   // the timetable chosen in the data-setting dialog
    bool periodsEscape;   // 期間 opened and closed with Esc first
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

class HourCountRule : public ::testing::TestWithParam<Sequence> {};

TEST_P(HourCountRule, TheWindowCountsWhatTheCommandLineCounts) {
    const Sequence& sequence = GetParam();
    ScriptedMessages messages;
    StartedApp started(YearOfThreePeriods, DemoFolder(), sequence.picked);
    ASSERT_EQ(started.started(), 1);
    if (sequence.periodsEscape) {
        ScriptedDialogs dialogs;
        dialogs.Answer(CPeriodListDlg::kDialogId, [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        started.frame().DispatchCommand(CMD_PERIODS);
        Pump();
    }
    for (int grade : {1, 2}) {
        SCOPED_TRACE(grade);
        const Hours window = WindowHours(started.frame(), grade);
        const Hours command = CommandLineHours(started.folder(), grade);
        EXPECT_EQ(window, command);
        EXPECT_GT(Total(window), 0);
    }
    EXPECT_TRUE(messages.boxes().empty());
}

const Sequence kSequences[] = {
    {"NothingChosen", "", false},
    {"NothingChosenThenPeriodsEscape", "", true},
    {"YearChosen", "YEAR.KLM", false},
    {"WorkingTimetableChosenThenPeriodsEscape", "TEMP9999.KLM", true},
};

INSTANTIATE_TEST_SUITE_P(StartUpChoices, HourCountRule, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

}  // namespace
