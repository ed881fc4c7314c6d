// 時数計算 (406) in the window on a school year of three periods, each with its own saved timetable
// (the second one made by another creation run) and the demo's events with one of the test's own:
// the table the window shows, calculated by the toolbar's command, holds the numbers that
// kelmor-cli hours prints for the same folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// The folder beside the data folder that holds what the counts must be.
fs::path ExpectedFolder(const fs::path& folder) { return folder.parent_path() / "expected"; }

// The three periods above after the user deleted a piece of grade 1 from the whole year's tables
// and from the first period's, its lines left in the saved timetables; beside the data folder, the
// same school with those lines taken out of the timetables too.
void ThreePeriodsWithAPieceDeletedSince(const fs::path& folder) {
    ThreePeriodsWithEvents(folder);
    const std::string timetable = ReadBytes(folder / "TEMP9999.KLM");
    const std::string piece = "," + timetable.substr(timetable.find('\n') + 1 + 5, 10) + ",";
    for (const fs::path& f : {folder, folder / "04010731"})
        WriteBytes(f / "KLMPIEB0.DAT", WithoutLinesHolding(ReadBytes(f / "KLMPIEB0.DAT"), piece));
    fs::copy(folder, ExpectedFolder(folder), fs::copy_options::recursive);
    for (const fs::path& f : {ExpectedFolder(folder), ExpectedFolder(folder) / "04010731"})
        WriteBytes(f / "TEMP9999.KLM", WithoutLinesHolding(ReadBytes(f / "TEMP9999.KLM"), piece));
    ASSERT_NE(ReadBytes(ExpectedFolder(folder) / "TEMP9999.KLM"), timetable);
}

class HourCountOverPeriods : public PieceScreenFixture {
protected:
    explicit HourCountOverPeriods(const std::function<void(const fs::path&)>& prepare = ThreePeriodsWithEvents)
        : PieceScreenFixture(prepare) {}
    // The whole year opened on its saved timetable, then 時数計算 of grades 1 and 2: the table the
    // window shows holds what kelmor-cli hours prints for the folder expected.
    void ExpectTheWindowShowsTheCommandLineOf(const fs::path& expected);
};

void HourCountOverPeriods::ExpectTheWindowShowsTheCommandLineOf(const fs::path& expected) {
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

        const auto hours = CommandLineHours(expected, grade);
        ASSERT_EQ(hours.size(), table.rows.size() * table.classes.size());
        int total = 0;
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < table.classes.size(); ++c) {
                const std::string cls = FieldText(table.classes[c].code.data(), CODE_LEN);
                const std::string subject = FieldText(table.rows[r].code.data(), CODE_LEN);
                const auto it = hours.find({cls, subject});
                ASSERT_NE(it, hours.end()) << cls << " " << subject;
                EXPECT_EQ(table.counts[r][c], it->second) << cls << " " << subject;
                total += table.counts[r][c];
            }
        EXPECT_GT(total, 0);
    }
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(HourCountOverPeriods, TheWindowShowsTheNumbersOfTheCommandLine) {
    ExpectTheWindowShowsTheCommandLineOf(started_.folder());
}

// Saved timetables that name a piece deleted since open without a word, and count as if its lines
// were not there: nothing says that no timetable is set, nor that one was read in part.
class HourCountAfterADeletion : public HourCountOverPeriods {
protected:
    HourCountAfterADeletion() : HourCountOverPeriods(ThreePeriodsWithAPieceDeletedSince) {}
};

TEST_F(HourCountAfterADeletion, TheWindowCountsTheRestAsTheCommandLineDoes) {
    ExpectTheWindowShowsTheCommandLineOf(ExpectedFolder(started_.folder()));
    EXPECT_EQ(CommandLineHours(started_.folder(), 1), CommandLineHours(ExpectedFolder(started_.folder()), 1));
}

}  // namespace
