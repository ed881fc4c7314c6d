// A file this window found missing is another program's once it appears. The working copy TEMP9999
// (.KLM, with its .KL2 in a two-week cycle) that the window found none of, at its start or in a
// period's folder after a switch, and a timetable of a name that 時間割保存's list showed none of, are
// made by another program (kelmor-cli, or a second window: a process of its own) before the window
// writes them. The window's write (a screen's close, 終了, a switch of the period, the save) names them
// in the changed-files box, which waits with the folder free, and writes nothing: the folder, hashed
// before and after, holds the other's files as it made them. The window had written over them, the
// other's work kept in a backup that no box named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/files/read_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "models/creation/creation_commands.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// kelmor-cli create on folder, a program of its own: the working copy TEMP9999 written, or the
// timetable name with --save.
void OtherProgramCreates(const fs::path& folder, const std::string& save = {}) {
    const ProgramRun run = RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                                      "' --seed 7 --optimise none" + (save.empty() ? "" : " --save '" + save + "'") + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
}

// A school whose period list names YEAR (made by kelmor-cli) for the whole year, the timetable that
// the start opens; no working copy TEMP9999 stands.
void YearNamedByTheList(const fs::path& folder) { SaveTimetableNamedByTheList(folder, "YEAR"); }

// The window's work changed as 全コマ初期化 changes it: every cell emptied, the work marked changed.
void InitialiseAllCells() {
    ASSERT_GE(InitialisePieces(nullptr, WEEK_CHOICE_BOTH, INITIALISE_ALL), 0);
    ASSERT_EQ(g_placement.g_timetableModified, 1);
}

// True when a box shown since the first one to look at names exactly files as changed by another
// program (ChangedFilesMessage, the offer to read the folder again after it), and waited with no
// folder held.
bool ToldChanged(const ScriptedMessages& messages, std::size_t since, const std::vector<std::string>& files) {
    std::vector<fs::path> named(files.begin(), files.end());
    const std::string words = ChangedFilesMessage(named);
    for (std::size_t b = since; b < messages.boxes().size(); ++b)
        if (messages.boxes()[b].text.rfind(words, 0) == 0) return !messages.boxes()[b].underLock;
    return false;
}

std::string Texts(const ScriptedMessages& messages) {
    std::string texts;
    for (const auto& box : messages.boxes()) texts += "[" + box.text + "]\n";
    return texts;
}

}  // namespace

// Started with YEAR and no TEMP9999 in the folder, the window empties every cell; kelmor-cli create
// then writes TEMP9999.KLM. The creation screen's close and 終了 each name the file, and the
// close is cancelled: the folder stays as the other program left it.
TEST(FilesMadeElsewhere, AWorkingCopyMadeAfterTheStartFoundNoneIsNotWrittenOverAtAScreensCloseNorAtTheEnd) {
    ScriptedMessages messages;
    StartedApp started(YearNamedByTheList);
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ASSERT_FALSE(fs::exists(folder / "TEMP9999.KLM"));
    ASSERT_NE(started.OpenScreen(SCREEN_CREATE), nullptr);
    InitialiseAllCells();
    OtherProgramCreates(folder);
    const auto made = FolderHashes(folder);

    std::size_t since = messages.boxes().size();
    messages.Answer(IDNO);  // データフォルダーを読み直しますか。
    started.CloseScreen(SCREEN_CREATE);
    EXPECT_TRUE(ToldChanged(messages, since, {"TEMP9999.KLM"})) << Texts(messages);
    EXPECT_EQ(EntryDifferences(made, FolderHashes(folder)), "");
    EXPECT_EQ(g_placement.g_timetableModified, 1) << "the work is kept for a save under a new name";

    since = messages.boxes().size();
    messages.Answer(IDYES);  // 終了してよろしいですか。
    messages.Answer(IDNO);   // データフォルダーを読み直しますか。
    EXPECT_FALSE(started.frame().close());
    EXPECT_TRUE(ToldChanged(messages, since, {"TEMP9999.KLM"})) << Texts(messages);
    EXPECT_EQ(EntryDifferences(made, FolderHashes(folder)), "");
}

// Two windows started on a two-week school without a working copy: the other window's screen close
// writes TEMP9999.KLM and .KL2 first. This window's close names both and moves nothing aside: the
// one that wrote second had no box, and the other's pair went to TEMP9999.BAK and .BK2.
TEST(FilesMadeElsewhere, TheSecondOfTwoWindowsToWriteItsWorkingCopyNamesBothFilesOfThePair) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) {
        DemoInTwoWeeks(folder, TT_MODE_CYCLE, 1);
        YearNamedByTheList(folder);
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ASSERT_NE(started.OpenScreen(SCREEN_CREATE), nullptr);
    InitialiseAllCells();
    // The other window, as this one stands (its own start found no working copy either).
    ASSERT_EQ(RunAsAnotherProgram([] { return KeepWorkTimetable(); }), 0);
    ASSERT_TRUE(fs::exists(folder / "TEMP9999.KLM"));
    ASSERT_TRUE(fs::exists(folder / "TEMP9999.KL2"));
    const auto made = FolderHashes(folder);

    const std::size_t since = messages.boxes().size();
    messages.Answer(IDNO);  // データフォルダーを読み直しますか。
    started.CloseScreen(SCREEN_CREATE);
    EXPECT_TRUE(ToldChanged(messages, since, {"TEMP9999.KLM", "TEMP9999.KL2"})) << Texts(messages);
    EXPECT_EQ(EntryDifferences(made, FolderHashes(folder)), "");
}

// In a period whose folder held no working copy when the window switched to it (YEAR opened there),
// another window of the period writes its TEMP9999 there. The switch back to the whole year, which writes the period's work
// first, names the file and stays in the period.
TEST(FilesMadeElsewhere, APeriodsWorkingCopyMadeAfterTheSwitchIsNotWrittenOverByTheSwitchBack) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) {
        AddDemoPeriod(folder);
        OtherProgramCreates(folder, "YEAR");
        fs::copy_file(folder / "YEAR.KLM", folder / kDemoPeriodFolder / "YEAR.KLM");
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    ASSERT_EQ(SwitchPeriodKeepingWork(1, nullptr), 1);
    ASSERT_FALSE(fs::exists(folder / kDemoPeriodFolder / "TEMP9999.KLM"));
    ASSERT_EQ(OpenTimetable("YEAR", nullptr), 1);
    InitialiseAllCells();
    ASSERT_EQ(RunAsAnotherProgram([] { return KeepWorkTimetable(); }), 0);
    ASSERT_TRUE(fs::exists(folder / kDemoPeriodFolder / "TEMP9999.KLM"));
    const auto made = FolderHashes(folder);

    const std::size_t since = messages.boxes().size();
    messages.Answer(IDNO);  // データフォルダーを読み直しますか。
    EXPECT_EQ(SwitchPeriodKeepingWork(0, nullptr), 0);
    EXPECT_TRUE(ToldChanged(messages, since, {"TEMP9999.KLM"})) << Texts(messages);
    EXPECT_EQ(g_periods.g_curPeriod, 1);
    EXPECT_EQ(EntryDifferences(made, FolderHashes(folder)), "");
}

// 時間割保存 under a name the dialog's list shows no timetable of: while the question before the write
// waits, kelmor-cli create --save makes that timetable. The save names its file and writes nothing.
TEST(FilesMadeElsewhere, ATimetableMadeWhileTheSaveQuestionWaitsIsNotWrittenOver) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const std::string name = "新案";
    std::map<std::string, std::string> made;
    messages.whileShown = [&](const ScriptedMessages::Box& box) {
        if (made.empty() && box.text.find("データの書込をしてもよろしいですか。") != std::string::npos) {
            OtherProgramCreates(folder, name);
            made = FolderHashes(folder);
        }
    };
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        dialog.NameEdit()->SetSjisText(Sjis(name));
        messages.Answer(IDYES);  // データの書込をしてもよろしいですか。
        messages.Answer(IDNO);   // データフォルダーを読み直しますか。
        messages.Answer(IDNO);   // 新しい名前の写しとして保存しますか。
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    const std::size_t since = messages.boxes().size();
    started.frame().DispatchCommand(CMD_TIMETABLE_SAVE);
    Pump();
    ASSERT_FALSE(made.empty()) << "no question before the write";
    EXPECT_TRUE(ToldChanged(messages, since, {name + ".KLM"})) << Texts(messages);
    EXPECT_EQ(EntryDifferences(made, FolderHashes(folder)), "");
}
