// 時数計算 (406) in the window on a school year of three periods, each with its own saved timetable
// (the second one made by another creation run) and the demo's events with one of the test's own:
// the table the window shows, calculated by the toolbar's command, holds the numbers that
// kelmor-cli hours prints for the same folder.
#include <gtest/gtest.h>

#include "app/timetable_file_dialog.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "platform/sjis_codec.h"
#include "screens/plan/hour_count_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/screens/plan/command_line_hours.h"

namespace {

constexpr const char* kPeriods[][2] = {{"0401", "0731"}, {"0801", "1231"}, {"0101", "0331"}};

void RunCreate(const fs::path& folder, int seed) {
    ASSERT_EQ(RunProgram(std::string("\"").append(std::string(KELMOR_CLI_PATH)) + "\" create \"" + folder.string() + "\" --seed " +
                         std::to_string(seed) + " --optimise none >/dev/null 2>&1")
                  .status,
              0);
}

// The demo with a sports day of the test's own (grade 1, periods 1 to 4 of 3 July) beside the
// demo's events, a timetable for the whole year, and three periods that cover the year: the first
// and the last keep the whole year's timetable, the second has one of its own.
void ThreePeriodsWithEvents(const fs::path& folder) {
    const std::string sportsDay = Utf8ToSjis("球技大会") + std::string(12, ' ') + ", 7 3, 7 3,1234     0G000000001\r\n";
    WriteBytes(folder / "KLMEVTB0.DAT", ReadBytes(folder / "KLMEVTB0.DAT") + sportsDay);
    RunCreate(folder, 1);
    std::string list = "01,0401,0331,TEMP9999\r\n";
    int number = 2;
    for (const auto& [start, end] : kPeriods) {
        const fs::path period = folder / (std::string(start) + end);
        fs::create_directory(period);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() != ".lock")
                fs::copy_file(entry.path(), period / entry.path().filename());
        list += std::string("0").append(std::to_string(number++)) + "," + start + "," + end + ",TEMP9999\r\n";
    }
    RunCreate(folder / "08011231", 2);
    ASSERT_NE(ReadBytes(folder / "08011231" / "TEMP9999.KLM"), ReadBytes(folder / "TEMP9999.KLM"));
    WriteBytes(folder / "klmkik00.dat", list);
}

class HourCountOverPeriods : public PieceScreenFixture {
protected:
    HourCountOverPeriods() : PieceScreenFixture(ThreePeriodsWithEvents) {}
};

TEST_F(HourCountOverPeriods, TheWindowShowsTheNumbersOfTheCommandLine) {
    ASSERT_EQ(g_periods.g_periodList.size(), 4u);
    // The whole year works on its saved timetable, as the command line reads it.
    CTimetableFileDlg files(&frame());
    ASSERT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
    frame().DispatchCommand(CMD_HOUR_COUNT);
    auto* view = Active<CScr3X0v>(SCREEN_HOUR_COUNT);
    ASSERT_NE(view, nullptr);
    for (int grade : {1, 2}) {
        SCOPED_TRACE(grade);
        view->OnSelectTarget(grade - 1);
        // As the toolbar's 時数計算 sends it.
        frame().DispatchCommand(CScr3X0v::kCalculateCommand);
        const HourCountTable& table = view->Table();
        ASSERT_FALSE(table.rows.empty());
        ASSERT_EQ(table.counts.size(), table.rows.size());
        EXPECT_TRUE(table.unread.empty());

        const auto expected = CommandLineHours(started_.folder(), grade);
        ASSERT_EQ(expected.size(), table.rows.size() * table.classes.size());
        int total = 0;
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < table.classes.size(); ++c) {
                const std::string cls = FieldText(table.classes[c].code.data(), CODE_LEN);
                const std::string subject = FieldText(table.rows[r].code.data(), CODE_LEN);
                const auto it = expected.find({cls, subject});
                ASSERT_NE(it, expected.end()) << cls << " " << subject;
                EXPECT_EQ(table.counts[r][c], it->second) << cls << " " << subject;
                total += table.counts[r][c];
            }
        EXPECT_GT(total, 0);
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

}  // namespace
