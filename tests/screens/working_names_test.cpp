// The working files' name TEMP9999 and the names of the program's own files, given to a save of a
// timetable, of an exam timetable or of a layout set through the started program: each refused
// with the box of 時間割保存's program-file refusal, before any question, the data folder byte for
// byte as it was; and the print tool's working set listed by no layout-set list.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/files/file_util.h"
#include "models/print/pld_file.h"
#include "platform/dialog_items.h"
#include "platform/sjis_line_edit.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr char kProgramFile[] = "この名前はシステムのファイルが使用しているため、\n時間割のファイル名には使えません。";

// The demo with a layout set SETA of the user's and the print tool's working set TEMP9999, each with
// a kind file of its own: a save of the working set over itself would replace their backups.
void LayoutSets(const fs::path& folder) {
    WriteBytes(folder / "SETA.PLD", "main\r\n" + Sjis("本番") + "\r\n");
    WriteBytes(folder / "SETA.PL1", "seta kind 1\r\n");
    WriteBytes(folder / "TEMP9999.PLD", "main\r\n" + Sjis("本番") + "\r\n");
    WriteBytes(folder / "TEMP9999.PL2", "work kind 2\r\n");
}

// Runs command, whose timetable file dialog is given name and OK, then キャンセル when OK left it open.
void TypeNameAndOk(StartedApp& started, int command, const std::string& name) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        dialog.NameEdit()->SetSjisText(name);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(command);
    Pump();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// The names a command's dialog lists; the dialog then cancelled.
std::vector<std::string> ListedNames(StartedApp& started, int command) {
    std::vector<std::string> names;
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        for (int row = 0; row < dialog.List()->rowCount(); ++row) names.push_back(dialog.RowName(row));
        ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(command);
    Pump();
    return names;
}

}  // namespace

// PLDファイル保存 of TEMP9999 copied the working set over itself, and the set was then listed as the
// user's: every save refuses the working name in any case, and the names of the program's own files
// (whose NAME.$$$ and backups the save would write), with one box and no question.
TEST(WorkingNames, EverySaveRefusesTheWorkingNameAndTheProgramsOwnNamesWritingNothing) {
    const struct {
        int command;
        const char* what;
        std::vector<std::string> names;
    } cases[] = {
        {CMD_PLD_SAVE, "PLDファイル保存", {"TEMP9999", "temp9999.pld", "TEMP9999x", "ST_TEMP", "KLMCODB0.pld", "klmkik00"}},
        {CMD_TIMETABLE_SAVE, "時間割保存", {"TEMP9999", "temp9999.klm", "Temp9999案"}},
        {CMD_SCREEN_TIMETABLE_SAVE, "試験時間割ファイル保存", {"TEMP9999", "temp9999.skn", "ST_TEMP", "KLMCODB0.skn"}},
    };
    ScriptedMessages boxes;
    // A question is answered Yes, as a user going on would answer it.
    boxes.AllowUnexpected(IDYES);
    StartedApp started(LayoutSets);
    ASSERT_EQ(started.started(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command == CMD_SCREEN_TIMETABLE_SAVE) {
            started.frame().DispatchCommand(CMD_EXAM_TIMETABLE);
            Pump();
        }
        for (const std::string& name : c.names) {
            SCOPED_TRACE(name);
            const FolderState before = ReadFolderState(started.folder());
            const std::size_t first = boxes.boxes().size();
            TypeNameAndOk(started, c.command, Sjis(name));
            std::vector<std::string> shown;
            for (std::size_t i = first; i < boxes.boxes().size(); ++i) shown.push_back(boxes.boxes()[i].text);
            EXPECT_EQ(shown, std::vector<std::string>{kProgramFile}) << "one box, no question";
            EXPECT_TRUE(ReadFolderState(started.folder()) == before) << "the folder as it was";
        }
    }
}

// The print tool's working set is written over by the next work on a kind: PLDファイル読込 and
// PLDファイル削除 list the user's sets only. The working timetable TEMP9999 stays in the timetable
// lists, where the work is taken up again.
TEST(WorkingNames, TheLayoutSetListsLeaveOutTheWorkingSet) {
    ScriptedMessages boxes;
    // The working set's kind 2, saved in no set, is said at the start.
    boxes.Answer(IDOK);
    StartedApp started([](const fs::path& folder) {
        LayoutSets(folder);
        SaveHonban(folder);
        fs::copy_file(folder / "本番.KLM", folder / "TEMP9999.KLM");
    });
    ASSERT_EQ(started.started(), 1);
    for (const int command : {CMD_PLD_LOAD, CMD_PLD_DELETE, CMD_PLD_SAVE})
        EXPECT_EQ(ListedNames(started, command), std::vector<std::string>{"SETA"}) << command;
    EXPECT_EQ(ListedNames(started, CMD_TIMETABLE_LOAD), (std::vector<std::string>{"TEMP9999", Sjis("本番")}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kLayoutWorkLeftUnsavedText);
}

// A run killed with print-layout edits in the working set (TEMP9999.PLD and .PL2 written by the
// close of a sheet, no PLDﾌｧｲﾙ保存 yet): the next start says the working set holds edits saved in no
// set, and PLDﾌｧｲﾙ保存 then writes them into the set before it says 「ＰＬＤファイルに保存されました。」.
// The save passed over them and said so all the same. Once saved, the start after says nothing.
TEST(WorkingNames, EditsAKilledRunLeftInTheWorkingSetAreSaidAtTheStartAndSavedByTheNextSave) {
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    StartedApp started([](const fs::path& folder) {
        SaveHonban(folder);
        WriteBytes(folder / "TEMP9999.PLD", "* KELMOR/2-DATA-FILE-TYPE=A\r\n" + Sjis("本番") + "\r\n");
        WriteBytes(folder / "TEMP9999.PL2", "work kind 2\r\n");
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kLayoutWorkLeftUnsavedText);
    EXPECT_EQ(boxes.boxes()[0].caption, "刷匠");

    boxes.Answer(IDYES);  // データの書込をしてもよろしいですか。
    boxes.Answer(IDOK);
    TypeNameAndOk(started, CMD_PLD_SAVE, "SETB");
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[2].text, "ＰＬＤファイルに保存されました。");
    EXPECT_EQ(ReadBytes(ResolveExistingPath(started.folder(), "SETB.PL2")), "work kind 2\r\n") << "the edits are in the set";
    EXPECT_TRUE(fs::exists(ResolveExistingPath(started.folder(), "SETB.PLD")));
    EXPECT_FALSE(fs::exists(started.folder() / "TEMP9999.PL2")) << "the set holds them now";

    const FolderState saved = ReadFolderState(started.folder());
    started.Restart();
    ASSERT_EQ(started.started(), 1);
    EXPECT_EQ(boxes.boxes().size(), 3u) << "nothing left unsaved is said";
    EXPECT_EQ(ReadFolderState(started.folder()), saved);
}

// In a new window, before any print-layout sheet has left a working set, PLDﾌｧｲﾙ保存 says that there
// is nothing to save, asks for no name and writes nothing, on both demo schools. It said
// 「ＰＬＤファイルに保存されました。」 with nothing written.
TEST(WorkingNames, ALayoutSetSaveWithoutAWorkingSetSaysSoAndWritesNothing) {
    for (const fs::path& demo : {DemoFolder(), SeniorDemoFolder()}) {
        SCOPED_TRACE(demo.filename().string());
        ScriptedMessages boxes;
        boxes.Answer(IDOK);
        StartedApp started({}, demo);
        ASSERT_EQ(started.started(), 1);
        const FolderState before = ReadFolderState(started.folder());
        ScriptedDialogs dialogs;
        started.frame().DispatchCommand(CMD_PLD_SAVE);
        Pump();
        EXPECT_TRUE(dialogs.shown().empty()) << "no name is asked for";
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, kNoLayoutToSaveText);
        EXPECT_EQ(ReadFolderState(started.folder()), before);
    }
}
