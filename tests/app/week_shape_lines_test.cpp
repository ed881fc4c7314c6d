// A folder an earlier release left with the lines of its week shape disagreeing: 10サイクル (line 20 the
// cycle mode, line 27 no alternate Saturday) with line 8, the days, at 6, as its 期間 変更 from
// 11サイクル left it. The alternate Saturday decides, as every start of that release read it: the
// window's start reads a 10-day cycle of two 5-day weeks with the school's timetable whole, 期間's list
// reads 5 days from such a folder, and kelmor-cli checks the folder and exports byte for byte what it exports of the same
// school with line 8 at 5. Nothing is written by reading it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/app/started_app.h"

namespace {

// The cell lines of the pair name of folder.
int CellLinesOfPair(const fs::path& folder, const std::string& name) {
    int lessons = 0;
    for (const char* extension : {".KLM", ".KL2"})
        if (const fs::path path = folder / (name + extension); fs::exists(path)) {
            const std::string bytes = ReadBytes(path);
            lessons += int(std::count(bytes.begin(), bytes.end(), '\n')) - 1;
        }
    return lessons;
}

// The demo in 10サイクル with the automatic creation's timetable saved as 本番, which the period list
// names, and line 8 at days.
void CycleOfTenDays(const fs::path& folder, int days) {
    DemoInTwoWeeks(folder, TT_MODE_CYCLE, 0);
    const ProgramRun create = RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                                         "' --seed 3 --optimise none --save 本番 2>&1");
    ASSERT_EQ(create.status, 0) << create.output;
    WriteBytes(folder / kPeriodListFileName, "01,0401,0331," + Sjis("本番") + "\r\n");
    SetDemoBasicLine(folder, 8, days);
}

ProgramRun RunCli(const std::string& arguments) {
    return RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' " + arguments + " 2>&1");
}

}  // namespace

TEST(WeekShapeLines, ALine8ThatDisagreesWithTheAlternateSaturdayIsReadAsTheSaturdaySaysEverywhere) {
    TempDir outside;
    std::map<std::string, std::string> before;
    StartedApp started(
        [&](const fs::path& folder) {
            CycleOfTenDays(folder, 6);
            before = FolderEntries(folder);
        },
        DemoFolder(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    EXPECT_EQ(g_settings.g_timetableMode, TT_MODE_CYCLE);
    EXPECT_EQ(g_settings.g_alternateSaturday, 0);
    EXPECT_EQ(g_settings.g_cycleDays, 10);
    EXPECT_EQ(g_settings.g_week1Days, 5);
    PeriodRec read{};
    ASSERT_EQ(ReadPeriodWeekShape(folder, read), 0);
    EXPECT_EQ(read.daysPerWeek, 5) << "as 期間's list reads a period's folder";
    EXPECT_EQ(PlacedClassCells(), CellLinesOfPair(folder, "本番"));
    for (const char* name : {"KLMBAS00.DAT", "本番.KLM", "本番.KL2"})
        EXPECT_EQ(FolderEntries(folder).at(name), before.at(name)) << name;

    // kelmor-cli reads it as the same school with line 8 at 5.
    const fs::path agreeing = outside / "agreeing";
    fs::copy(folder, agreeing, fs::copy_options::recursive);
    SetDemoBasicLine(agreeing, 8, 5);
    std::string exported[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path dir = i == 0 ? folder : agreeing;
        SCOPED_TRACE(dir.filename().string());
        const ProgramRun check = RunCli("check '" + dir.string() + "'");
        EXPECT_EQ(check.status, 0) << check.output;
        const fs::path out = outside / ("全クラス" + std::to_string(i) + ".csv");
        const ProgramRun run = RunCli("export '" + dir.string() + "' --screen 501 --week 2 --format csv --out '" + out.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        exported[i] = ReadBytes(out);
    }
    EXPECT_FALSE(exported[0].empty());
    EXPECT_EQ(exported[0], exported[1]);
    EXPECT_EQ(FolderEntries(folder).at("KLMBAS00.DAT"), before.at("KLMBAS00.DAT")) << "read, never written";
}
