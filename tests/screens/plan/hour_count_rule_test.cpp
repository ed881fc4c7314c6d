// Which timetable each period's hours count is one rule, the same in 時数計算 (406) and in kelmor-cli
// hours whatever was chosen at start or cancelled before: the saved timetable that the period list
// names for the period. The school year has three periods: April to July with a timetable of its
// own, September to December naming none (its days keep the whole year's) and January to March
// naming the year's; the whole year names YEAR, and the working timetable TEMP9999 beside it is
// another one. The window's table, calculated by the toolbar's command, equals the command line's
// after a start without a timetable chosen, after 期間 closed with Esc, with YEAR chosen at start,
// and with TEMP9999 chosen at start (which makes it the whole year's).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include <QTest>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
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

// The demo's timetable saved with six periods a day, the day made five periods long since (line 9 of
// its basic settings): a block of two periods on the sixth and fifth is passed over whole by every
// reader. The window's table equals the command line's whether the timetable is in hand (picked at
// start, loaded into the store) or counted from its file, and kelmor-cli print passes over as many
// lines as kelmor-cli hours; the pick at start says how many it passes over.
void TimetableOfALongerDay(const fs::path& folder) {
    RunCreate(folder, 1, "");
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
    SetDemoBasicLine(folder, 9, 5);
}

// The number of lines that a kelmor-cli command says it passed over for the days or periods gone.
int LinesOutsideTheWeek(const std::string& command) {
    const ProgramRun run = RunProgram(command + " 2>&1 >/dev/null");
    const std::size_t at = run.output.find("kelmor-cli: ");
    std::size_t number = run.output.find_first_of("0123456789", at == std::string::npos ? 0 : at);
    // The hours name their period first: "period 1 (04010331): 13 lines ...".
    if (run.output.compare(at + 12, 7, "period ") == 0) number = run.output.find_first_of("0123456789", run.output.find("): ", at));
    return number == std::string::npos ? -1 : std::atoi(run.output.c_str() + number);
}

TEST(HourCountRuleOnAShorterDay, EveryReaderPassesOverTheBlockTheDayHasCut) {
    const std::string cli = "\"" + std::string(KELMOR_CLI_PATH) + "\" ";
    for (const char* picked : {"TEMP9999.KLM", ""}) {
        SCOPED_TRACE(picked);
        ScriptedMessages messages;
        if (*picked) messages.Answer(IDOK);
        const std::string pick = picked;
        StartedApp started(
            [&](QDialog& dialog) {
                if (pick.empty()) PickNoTimetableAtStart(dialog);
                else PickTimetableAtStart(dialog, pick);
            },
            TimetableOfALongerDay, DemoFolder());
        ASSERT_EQ(started.started(), 1);
        const std::string folder = "\"" + started.folder().string() + "\"";
        const int outside = LinesOutsideTheWeek(cli + "hours " + folder + " --grade 1");
        EXPECT_EQ(outside, LinesOutsideTheWeek(cli + "print " + folder + " --screen 501 --timetable TEMP9999 --pdf \"" +
                                               (started.folder().parent_path() / "all.pdf").string() + "\""));
        EXPECT_GT(outside, g_store.g_classCount) << "a sixth period in each class, and a block's fifth";
        for (int grade : {1, 2, 3}) {
            SCOPED_TRACE(grade);
            EXPECT_EQ(WindowHours(started.frame(), grade), CommandLineHours(started.folder(), grade));
        }
        ASSERT_EQ(messages.boxes().size(), *picked ? 1u : 0u);
        if (*picked) {
            EXPECT_NE(messages.boxes()[0].text.find("\nいまの週にない日・時限の行 " + std::to_string(outside) + "\n"),
                      std::string::npos)
                << messages.boxes()[0].text;
        }
    }
}

}  // namespace
