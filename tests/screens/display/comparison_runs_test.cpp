// 比較 of the started program while another program compares on the same data folder, and after a
// comparison that was killed: the current timetable kept aside for the comparison is each run's
// own, in a folder of the run under the system's temporary folder that goes after use (or, left by
// a killed run, at the next start), and never in the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/timetable_file_dialog.h"
#include "data/files/run_folder.h"
#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "models/display/comparison.h"
#include "platform/dialog_items.h"
#include "screens/display/display_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The demo with the timetable of automatic creation as its working timetable.
void MakeWorkingTimetable(const fs::path& folder) {
    const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create '" + folder.string() + "' --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

// The system's temporary folder of the test: TMPDIR names a folder of its own, put back after.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : before_(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") {
        setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~OwnTemporaryFolder() {
        if (before_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", before_.c_str(), 1);
    }
    const fs::path& path() const { return dir_.path(); }
    // The comparison folders in the folder of the program's runs there.
    std::vector<std::string> ComparisonFolders() const {
        std::vector<std::string> names;
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(RunFoldersHome(), none))
            if (entry.path().filename().string().rfind(kComparisonFolderPrefix, 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempDir dir_;
    std::string before_;
};

// Saves the timetable in hand, with the lessons of 1年1組 in the first two periods of day exchanged,
// under name, and opens TEMP9999 again; the class grid of the saved timetable.
ZeroedVector<int> SaveWithTwoLessonsExchanged(const fs::path& folder, int day, const std::string& name) {
    const int a = GetClassCellPiece(1, day, 1), b = GetClassCellPiece(1, day, 2);
    EXPECT_TRUE(a > 0 && b > 0 && a != b);
    RemovePiece(nullptr, a, day, 1, 0);
    RemovePiece(nullptr, b, day, 2, 0);
    PlacePiece(nullptr, a, day, 2, 0, 0);
    PlacePiece(nullptr, b, day, 1, 0, 0);
    const ZeroedVector<int> saved = g_grid.g_classGrid;
    EXPECT_EQ(SaveTimetableFiles(folder, name), 0);
    EXPECT_EQ(OpenTimetableByName(folder, kWorkTimetableName, nullptr), 1);
    return saved;
}

// What the hook of the first program's read saw and what the second program did meanwhile.
fs::path g_comparedFolder;
fs::path g_keptAsideRead;
int g_secondProgram = -2;
ZeroedVector<int> g_secondTimetable, g_draftTimetable;

// The second program, on the same data folder with OTHER in hand: its 比較 with DRAFT, as the
// window's runs (the current timetable kept aside, DRAFT read, the current one put back). True
// when it got DRAFT as compared and OTHER back as its own.
bool SecondProgramCompares() {
    if (OpenTimetableByName(g_comparedFolder, "OTHER", nullptr) != 1 || g_grid.g_classGrid != g_secondTimetable) return false;
    if (LoadComparisonTimetable(g_comparedFolder, "DRAFT", nullptr) != COMPARE_LOADED) return false;
    return g_grid.g_classGrid == g_secondTimetable && g_grid.g_classGridCompare == g_draftTimetable;
}

// The first program held before it reads back the timetable it kept aside, as a slow share holds
// it, while the second compares from start to end.
void HoldFirstProgramWhileTheSecondCompares(const fs::path& path) {
    if (path.filename() != kPeriodTimetableFileName || !g_keptAsideRead.empty()) return;
    g_keptAsideRead = path;
    g_secondProgram = RunAsAnotherProgram(SecondProgramCompares);
}

}  // namespace

// Two programs compare on one data folder at once, the first held between the write of the
// timetable it keeps aside and its read: each gets its own timetable back and DRAFT as the compared
// one, and no ST_TEMP.$$$ stays in the data folder nor any folder of a comparison in the temporary
// folder. (With one ST_TEMP.$$$ of the data folder the first took the second's OTHER for its own.)
TEST(ComparisonRuns, TwoProgramsComparingOnOneFolderAtOnceEachKeepTheirOwnTimetable) {
    OwnTemporaryFolder temporary;
    ScriptedMessages messages;
    StartedApp started(MakeWorkingTimetable);
    ASSERT_EQ(started.started(), 1);
    g_comparedFolder = started.folder();
    ASSERT_EQ(OpenTimetableByName(g_comparedFolder, kWorkTimetableName, nullptr), 1);
    const ZeroedVector<int> mine = g_grid.g_classGrid;
    g_draftTimetable = SaveWithTwoLessonsExchanged(g_comparedFolder, 1, "DRAFT");
    g_secondTimetable = SaveWithTwoLessonsExchanged(g_comparedFolder, 2, "OTHER");
    ASSERT_EQ(g_grid.g_classGrid, mine);
    ASSERT_NE(g_secondTimetable, mine);
    g_keptAsideRead.clear();
    g_secondProgram = -2;

    auto* view = dynamic_cast<CDisplayView*>(started.OpenScreen(SCREEN_CMP_ALL_CLASSES));
    ASSERT_NE(view, nullptr);
    ScriptedDialogs dialogs;
    dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("DRAFT"));
        ClickDlgButton(&d, IDOK);
    });
    TestFileFaults().beforeRead = HoldFirstProgramWhileTheSecondCompares;
    started.frame().DispatchCommand(CMD_COMPARE);
    TestFileFaults().beforeRead = nullptr;

    ASSERT_FALSE(g_keptAsideRead.empty()) << "the first program read no timetable kept aside";
    EXPECT_EQ(g_secondProgram, 0) << "the second program's comparison";
    EXPECT_EQ(g_periods.g_compareLoaded, 1);
    EXPECT_TRUE(g_grid.g_classGrid == mine) << "the first program's own timetable, not the second's";
    EXPECT_TRUE(g_grid.g_classGridCompare == g_draftTimetable);
    EXPECT_TRUE(view->Frame().Window().windowTitle().endsWith(QStringLiteral("：DRAFT")));
    EXPECT_EQ(g_keptAsideRead.parent_path().parent_path(), RunFoldersHome()) << g_keptAsideRead;
    EXPECT_EQ(RunFoldersHome().parent_path(), temporary.path());
    EXPECT_EQ(g_keptAsideRead.parent_path().filename().string().rfind(RunFolderStem(kComparisonFolderPrefix, getpid()), 0), 0u)
        << g_keptAsideRead;
    EXPECT_FALSE(fs::exists(g_comparedFolder / kPeriodTimetableFileName));
    EXPECT_EQ(temporary.ComparisonFolders(), std::vector<std::string>{}) << "each folder went after use";
    EXPECT_TRUE(messages.boxes().empty());
}

// A comparison killed after it kept the current timetable aside leaves its folder; the next start
// removes it, and leaves the folder of a run that still goes and one of another computer.
TEST(ComparisonRuns, AFolderThatAKilledComparisonLeftGoesAtTheNextStart) {
    OwnTemporaryFolder temporary;
    ScriptedMessages messages;
    const fs::path running = RunFoldersHome() / (RunFolderStem(kComparisonFolderPrefix, getppid()) + "-abcdef");
    const fs::path elsewhere = RunFoldersHome() / (std::string(kComparisonFolderPrefix) + "-otherhost-1-abcdef");
    {
        StartedApp started(MakeWorkingTimetable);
        ASSERT_EQ(started.started(), 1);
        ASSERT_EQ(OpenTimetableByName(started.folder(), kWorkTimetableName, nullptr), 1);
        SaveWithTwoLessonsExchanged(started.folder(), 1, "DRAFT");
        const fs::path folder = started.folder();
        // Killed at the first step once the kept timetable stands in a folder of the comparison.
        const bool killed = KillWhen([&] { return LoadComparisonTimetable(folder, "DRAFT", nullptr) == COMPARE_LOADED; },
                                     [&] {
                                         for (const std::string& name : temporary.ComparisonFolders())
                                             if (fs::exists(RunFoldersHome() / name / kPeriodTimetableFileName)) return true;
                                         return false;
                                     });
        ASSERT_TRUE(killed) << "the comparison kept nothing aside in a folder of its own";
        ASSERT_EQ(temporary.ComparisonFolders().size(), 1u);
        EXPECT_FALSE(fs::exists(folder / kPeriodTimetableFileName));
        fs::create_directories(running);
        WriteBytes(running / kPeriodTimetableFileName, "a run that goes on");
        fs::create_directories(elsewhere);
    }
    StartedApp next;
    ASSERT_EQ(next.started(), 1);
    std::vector<std::string> kept{elsewhere.filename().string(), running.filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporary.ComparisonFolders(), kept) << "the killed run's folder went, the others stay";
    EXPECT_EQ(ReadBytes(running / kPeriodTimetableFileName), "a run that goes on");
}
