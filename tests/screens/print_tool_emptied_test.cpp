// The timetable store that the switch to 刷匠 empties, through the real main frame on both demo
// schools, with the school's timetable saved as 本番 (the period list's, picked at start): the screens
// that read the timetable and were open close with the switch, and none of them opens on the emptied
// store (each says that no timetable is loaded); 時間割保存 opens with no name filled in and, asked to
// write over 本番, says that the timetable holds no lesson and how many 本番 holds; 時間割削除 of 本番
// keeps 本番's lessons, not the emptied store, as the working timetable. A timetable read in with
// 時間割読込, or the return to 翠環, brings the screens back with the school's lessons. The folder
// keeps every byte where nothing was asked to be written.
//
// The save dialog offered 本番 and wrote an empty timetable over it after its one question, the
// display screens, their exports and 自習監督検索 showed the emptied store as the school's, and the
// deletion wrote the emptied store as TEMP9999.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <QTableWidget>

#include "app/main_frame.h"
#include "app/navigation_panel.h"
#include "app/timetable_app.h"
#include "app/timetable_file_dialog.h"
#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The cell lines (lessons placed) of a timetable file's bytes.
int FileCellLines(const std::string& bytes) { return std::max(0, int(std::count(bytes.begin(), bytes.end(), '\n')) - 1); }

int LessonsOfPair(const fs::path& folder, const std::string& name) {
    int lessons = 0;
    for (const char* extension : {".KLM", ".KL2"})
        if (const fs::path path = folder / (name + extension); fs::exists(path)) lessons += FileCellLines(ReadBytes(path));
    return lessons;
}

// The demo with the automatic creation's timetable saved as 本番, which the period list names.
void SchoolWithHonbanPicked(const fs::path& folder) {
    const ProgramRun create = RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                                         "' --seed 3 --optimise none --save 本番 2>&1");
    ASSERT_EQ(create.status, 0) << create.output;
    ASSERT_TRUE(fs::exists(folder / "本番.KLM"));
    WriteBytes(folder / kPeriodListFileName, "01,0401,0331," + Sjis("本番") + "\r\n");
}

// Runs a command of the timetable file dialog: the name typed, OK, and the dialog left with
// キャンセル when OK left it open. offered and picked, when given, are what the dialog showed first.
void TimetableFileDialogCommand(StartedApp& started, ScriptedDialogs& dialogs, int command, const std::string& name,
                 std::string* offered = nullptr, int* picked = nullptr) {
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        if (offered) *offered = dialog.NameEdit()->text().toStdString();
        if (picked) *picked = int(dialog.List()->selectedItems().size());
        dialog.NameEdit()->SetSjisText(Sjis(name));
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(command);
    Pump();
}

class PrintToolEmptied : public ::testing::TestWithParam<bool> {
protected:
    fs::path Demo() const { return GetParam() ? SeniorDemoFolder() : DemoFolder(); }
};

TEST_P(PrintToolEmptied, TheEmptiedTimetableIsNeitherShownNorSavedAsTheSchools) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    ScriptedDialogs dialogs;
    StartedApp started(SchoolWithHonbanPicked, Demo(), "本番.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const std::map<std::string, std::string> before = FolderEntries(folder);
    const int lessons = LessonsOfPair(folder, "本番");
    const int placed = PlacedClassCells();
    ASSERT_GT(placed, 100);
    // The boxes said since from, those of the print tool's refusal counted.
    const auto refusalsSince = [&](std::size_t from) {
        int refusals = 0;
        for (std::size_t b = from; b < messages.boxes().size(); ++b)
            refusals += messages.boxes()[b].text == kNoTimetableInPrintToolText && messages.boxes()[b].caption == "刷匠";
        return refusals;
    };

    ASSERT_NE(started.OpenScreen(SCREEN_ALL_TEACHERS), nullptr);
    g_navigationPanel->SelectTab(1);
    ASSERT_EQ(g_gridWork.g_printToolMode, 1);
    EXPECT_EQ(started.app().FrameOf(SCREEN_ALL_TEACHERS), nullptr) << "the display screen open before closes";
    EXPECT_EQ(PlacedClassCells(), 0);

    // Every screen that reads the timetable, through its menu command: refused with the words.
    for (const int screen : ScreensReadingTheTimetable()) {
        const ScreenInfo* row = FindScreen(screen);
        if (!row || row->command == row->code) continue;  // a sub-screen, opened by its screen
        SCOPED_TRACE(row->caption);
        const std::size_t boxes = messages.boxes().size();
        started.frame().DispatchCommand(row->command);
        Pump();
        EXPECT_EQ(started.app().FrameOf(screen), nullptr);
        EXPECT_EQ(refusalsSince(boxes), 1);
        EXPECT_EQ(messages.boxes().size(), boxes + 1) << messages.boxes().back().text;
    }
    // The print tool's own sheets still open on it, empty, as the print tool gives them.
    ASSERT_NE(started.OpenScreen(SCREEN_TOOL_ALL_CLASSES_H), nullptr);
    started.CloseScreen(SCREEN_TOOL_ALL_CLASSES_H);

    // 時間割保存: no name offered; over 本番, the question says the timetable is empty, and No keeps 本番.
    std::string offered = "(not shown)";
    int picked = -1;
    const std::size_t boxes = messages.boxes().size();
    messages.Answer(IDNO);
    TimetableFileDialogCommand(started, dialogs, CMD_TIMETABLE_SAVE, "本番", &offered, &picked);
    EXPECT_EQ(offered, "");
    EXPECT_EQ(picked, 0);
    ASSERT_EQ(messages.boxes().size(), boxes + 1);
    const std::string& question = messages.boxes()[boxes].text;
    EXPECT_EQ(question.rfind("「本番」はすでに存在します。上書きします。\n" + EmptyTimetableSaveWords(true, "本番", lessons), 0), 0u)
        << question;
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "刷匠 entered, the save answered No";

    // A timetable read in is the school's: its screens open on it.
    messages.Answer(IDYES);
    TimetableFileDialogCommand(started, dialogs, CMD_TIMETABLE_LOAD, "本番");
    EXPECT_EQ(PlacedClassCells(), placed);
    EXPECT_NE(started.OpenScreen(SCREEN_ALL_TEACHERS), nullptr) << "after 時間割読込";
    started.CloseScreen(SCREEN_ALL_TEACHERS);

    // Back to 翠環: the school's timetable, and its screens.
    g_navigationPanel->SelectTab(0);
    ASSERT_EQ(g_gridWork.g_printToolMode, 0);
    EXPECT_EQ(PlacedClassCells(), placed);
    EXPECT_NE(started.OpenScreen(SCREEN_SUPERVISOR_SEARCH), nullptr) << "back in 翠環";
    started.CloseScreen(SCREEN_SUPERVISOR_SEARCH);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "") << "刷匠 and back";

    // 時間割削除 of 本番, the working timetable, in 刷匠: its lessons, not the emptied store, become
    // TEMP9999, and the store stays empty for the print tool.
    g_navigationPanel->SelectTab(1);
    messages.Answer(IDYES);
    TimetableFileDialogCommand(started, dialogs, CMD_TIMETABLE_DELETE, "本番");
    EXPECT_FALSE(fs::exists(folder / "本番.KLM"));
    EXPECT_EQ(LessonsOfPair(folder, "TEMP9999"), lessons);
    EXPECT_EQ(PlacedClassCells(), 0);
    const std::size_t beforeAgain = messages.boxes().size();
    started.frame().DispatchCommand(CMD_ALL_CLASSES);
    Pump();
    EXPECT_EQ(refusalsSince(beforeAgain), 1) << "still emptied after the deletion";
    g_navigationPanel->SelectTab(0);
    EXPECT_EQ(PlacedClassCells(), placed);
}

INSTANTIATE_TEST_SUITE_P(BothDemoSchools, PrintToolEmptied, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "senior" : "junior"; });

}  // namespace
