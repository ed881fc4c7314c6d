// Files of one folder that read as one name: the program's own 期末～案 beside 期末〜案 (U+301C,
// copied in by hand), JIKAN beside jikan. The started program opens, lists and deletes the name's
// own files through its commands (時間割削除, the exam screen's 時間割削除, PLDﾌｧｲﾙ削除), says
// each time that the other stands, naming its file, and never touches the other's bytes; kelmor-cli
// --timetable says the same.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/timetable_file_dialog.h"
#include "data/files/timetable_folder.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The size and a hash of the bytes of each named file of folder.
std::map<std::string, std::string> BytesOf(const fs::path& folder, const std::vector<std::string>& names) {
    std::map<std::string, std::string> bytes;
    for (const std::string& name : names) {
        if (!fs::exists(folder / name)) {
            bytes[name] = "(gone)";
            continue;
        }
        const std::string held = ReadBytes(folder / name);
        bytes[name] = std::to_string(held.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(held));
    }
    return bytes;
}

// What a file dialog showed: its rows' names (UTF-8) and the words under its list, and where the
// words stand when they do not all show (empty when every line shows).
struct Shown {
    std::vector<std::string> rows;
    std::string note;
    std::string cutOff;
};

// Empty when every line of the words under the list shows: their area holds the height the words
// take at its width, inside the dialog, between the list and the name's edit.
std::string WordsCutOff(CTimetableFileDlg& dialog) {
    const QLabel* note = dialog.TwinNote();
    const QWidget* area = note->parentWidget() ? note->parentWidget()->parentWidget() : nullptr;
    if (!area) return "the words stand in no area";
    const QRect room = area->geometry(), list = dialog.List()->geometry(), edit = dialog.NameEdit()->geometry();
    const int needed = note->heightForWidth(room.width());
    std::string where;
    if (needed > room.height())
        where += "the words take " + std::to_string(needed) + " pixels, their area " + std::to_string(room.height()) + "; ";
    if (!dialog.rect().contains(room)) where += "the area reaches out of the dialog; ";
    if (room.top() < list.bottom() || room.bottom() >= edit.top()) where += "the area overlaps the list or the edit; ";
    return where;
}

// Runs the file dialog that command opens, with the row of picked chosen and OK pressed (削除して
// もよろしいですか answered はい), and gives what it showed before.
Shown DeleteThroughDialog(CMainFrame& frame, int command, const std::string& picked) {
    Shown shown;
    ScriptedDialogs dialogs;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        int row = -1;
        for (int r = 0; r < dialog.List()->rowCount(); ++r) {
            shown.rows.push_back(dialog.List()->item(r, 0)->text().toStdString());
            if (dialog.RowName(r) == Sjis(picked)) row = r;
        }
        if (dialog.TwinNote()->isVisibleTo(&dialog)) {
            shown.note = dialog.TwinNote()->text().toStdString();
            shown.cutOff = WordsCutOff(dialog);
        }
        ASSERT_GE(row, 0) << picked << " is not listed";
        // The row clicked, as the user picks it (a layout set's name comes to the edit by the click).
        dialog.List()->selectRow(row);
        dialog.ClickRow(row);
        ClickDlgButton(&dialog, IDOK);
        if (dialog.isVisible()) ClickDlgButton(&dialog, IDCANCEL);
    });
    frame.DispatchCommand(command);
    Pump();
    return shown;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The timetable 期末～案 saved by the program and named by the period list; beside it 期末〜案.KLM
// with its backup copied in by hand, and JIKAN.KLM beside jikan.KLM and Jikan.KLM with their
// backups: six files left as they stand.
void SaveTwins(const fs::path& folder) {
    SaveTimetableNamedByTheList(folder, "期末～案");
    const std::string klm = ReadBytes(folder / "期末～案.KLM");
    WriteBytes(folder / "期末〜案.KLM", klm + "\r\n");
    WriteBytes(folder / "期末〜案.BAK", klm + "\r\n");
    WriteBytes(folder / "JIKAN.KLM", klm);
    WriteBytes(folder / "jikan.KLM", klm + "\r\n\r\n");
    WriteBytes(folder / "jikan.BAK", klm);
    WriteBytes(folder / "Jikan.KLM", klm + "\r\n\r\n\r\n");
    WriteBytes(folder / "Jikan.BAK", klm + "\r\n");
}

}  // namespace

TEST(TimetableTwins, EachDeletionRemovesThePickedFilesOnlyAndEveryListAndOpenNamesTheOther) {
    ScriptedMessages boxes;
    boxes.AllowUnexpected(IDYES);
    StartedApp started(SaveTwins, DemoFolder(), "期末～案.KLM");
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    CMainFrame& frame = started.frame();
    const std::string kimatsuTwin = TwinFileText("期末〜案.KLM", Sjis("期末～案"));
    EXPECT_TRUE(boxes.Saw(TwinFileText("期末〜案.BAK", Sjis("期末～案")) + "\n" + kimatsuTwin))
        << "the start's open of 期末～案, picked in the data-setting dialog, names the other's files";

    // kelmor-cli --timetable reads the name's own file and names the other.
    TempDir out;
    const auto folderBefore = FolderEntries(folder);
    const ProgramRun run =
        RunProgram(Quoted(KELMOR_CLI_PATH) + " export " + Quoted(folder) + " --screen 501 --format csv --timetable 期末～案 --out " +
                   Quoted(out / "x.csv") + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Holds(run.output, "--timetable 期末～案: 期末〜案.KLM reads as the same name in another spelling"))
        << run.output;
    EXPECT_EQ(EntryDifferences(folderBefore, FolderEntries(folder)), "");

    // 時間割削除: one row for each name, the other files named under the list, every line of the
    // six shown; JIKAN deleted, jikan, Jikan and their backups as they were.
    const std::vector<std::string> others{"期末〜案.KLM", "期末〜案.BAK", "jikan.KLM", "jikan.BAK", "Jikan.KLM", "Jikan.BAK"};
    const auto before = BytesOf(folder, others);
    Shown shown = DeleteThroughDialog(frame, CMD_TIMETABLE_DELETE, "JIKAN");
    EXPECT_EQ(std::count(shown.rows.begin(), shown.rows.end(), "JIKAN") +
                  std::count(shown.rows.begin(), shown.rows.end(), "jikan") +
                  std::count(shown.rows.begin(), shown.rows.end(), "Jikan"),
              1);
    EXPECT_TRUE(Holds(shown.note, kimatsuTwin)) << shown.note;
    EXPECT_TRUE(Holds(shown.note, TwinFileText("期末〜案.BAK", Sjis("期末～案")))) << shown.note;
    for (const char* twin : {"jikan.KLM", "jikan.BAK", "Jikan.KLM", "Jikan.BAK"})
        EXPECT_TRUE(Holds(shown.note, TwinFileText(twin, "JIKAN"))) << twin << "\n" << shown.note;
    EXPECT_EQ(shown.cutOff, "");
    EXPECT_TRUE(boxes.Saw("削除してもよろしいですか。"));
    EXPECT_FALSE(fs::exists(folder / "JIKAN.KLM"));
    EXPECT_EQ(BytesOf(folder, others), before);
    // Then the period's own 期末～案: 期末〜案.KLM stays, and is now the name's only file.
    shown = DeleteThroughDialog(frame, CMD_TIMETABLE_DELETE, "期末～案");
    EXPECT_FALSE(fs::exists(folder / "期末～案.KLM"));
    EXPECT_EQ(BytesOf(folder, others), before);

    // The exam screen's 時間割削除 and PLDﾌｧｲﾙ削除 alike.
    const fs::path exams = g_settings.g_timetableFolder;
    const std::vector<std::string> examOthers{"期末〜案.SKN", "期末〜案.SKD", "jikan.SKN", "jikan.SKD"};
    for (const char* name : {"期末～案", "期末〜案", "JIKAN", "jikan"})
        for (const char* ext : {".SKN", ".SKD"}) WriteBytes(exams / (std::string(name) + ext), std::string(name) + ext);
    std::vector<std::string> layoutOthers{"期末〜案.PLD", "期末〜案.PL1", "jikan.PLD", "jikan.PL1"};
    for (const char* name : {"期末～案", "期末〜案", "JIKAN", "jikan"})
        for (const char* ext : {".PLD", ".PL1"})
            WriteBytes(folder / (std::string(name) + ext), std::string("head\r\n") + name + ext + "\r\n");
    const auto examBefore = BytesOf(exams, examOthers);

    frame.DispatchCommand(CMD_EXAM_TIMETABLE);
    Pump();
    for (const char* picked : {"期末～案", "JIKAN"}) {
        SCOPED_TRACE(picked);
        shown = DeleteThroughDialog(frame, CMD_SCREEN_TIMETABLE_DELETE, picked);
        if (std::string(picked) == "期末～案") {
            // Every file of a twin, not only its main one.
            for (const char* twin : {"期末〜案.SKN", "期末〜案.SKD"})
                EXPECT_TRUE(Holds(shown.note, TwinFileText(twin, Sjis("期末～案")))) << twin << "\n" << shown.note;
            for (const char* twin : {"jikan.SKN", "jikan.SKD"})
                EXPECT_TRUE(Holds(shown.note, TwinFileText(twin, "JIKAN"))) << twin << "\n" << shown.note;
            EXPECT_EQ(shown.cutOff, "");
        }
        EXPECT_FALSE(fs::exists(exams / (std::string(picked) + ".SKN")));
        EXPECT_FALSE(fs::exists(exams / (std::string(picked) + ".SKD")));
        EXPECT_EQ(BytesOf(exams, examOthers), examBefore);
    }
    WriteBytes(folder / "jikan.BPD", "head\r\nan older jikan.PLD\r\n");
    layoutOthers.push_back("jikan.BPD");
    const auto layoutBefore = BytesOf(folder, layoutOthers);
    shown = DeleteThroughDialog(frame, CMD_PLD_DELETE, "JIKAN");
    for (const char* twin : {"期末〜案.PLD", "期末〜案.PL1"})
        EXPECT_TRUE(Holds(shown.note, TwinFileText(twin, Sjis("期末～案")))) << twin << "\n" << shown.note;
    for (const char* twin : {"jikan.PLD", "jikan.PL1", "jikan.BPD"})
        EXPECT_TRUE(Holds(shown.note, TwinFileText(twin, "JIKAN"))) << twin << "\n" << shown.note;
    EXPECT_EQ(shown.cutOff, "");
    shown = DeleteThroughDialog(frame, CMD_PLD_DELETE, "期末～案");
    for (const char* picked : {"期末～案", "JIKAN"}) {
        EXPECT_FALSE(fs::exists(folder / (std::string(picked) + ".PLD"))) << picked;
        EXPECT_FALSE(fs::exists(folder / (std::string(picked) + ".PL1"))) << picked;
    }
    EXPECT_EQ(BytesOf(folder, layoutOthers), layoutBefore);
}

namespace {

// The store written as a timetable of its own, outside the data folder: the bytes of the .KLM that
// holds what the store holds.
std::string StoreKlm() {
    TempDir out;
    EXPECT_EQ(SaveTimetableFiles(out.path(), "STORE"), TIMETABLE_SAVED);
    return ReadBytes(out / "STORE.KLM");
}

// kelmor-cli export of the class timetables (the period list's timetable, or the one named).
std::string ExportedByCli(const fs::path& folder, const std::string& timetable) {
    TempDir out;
    const ProgramRun run = RunProgram(Quoted(KELMOR_CLI_PATH) + " export " + Quoted(folder) + " --screen 501 --format csv" +
                                      (timetable.empty() ? "" : " --timetable " + timetable) + " --out " +
                                      Quoted(out / "x.csv") + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadBytes(out / "x.csv");
}

// The period list names zikan; ZIKAN.KLM, another timetable, stands beside zikan.KLM. The
// data-setting dialog's 実行 opens zikan.KLM, as kelmor-cli reads it, and the list keeps naming
// zikan: after the start, after the deletion of ZIKAN and after the next start. The start opened
// ZIKAN.KLM and rewrote the list to name it, while kelmor-cli read zikan.KLM.
TEST(TimetableTwins, ThePeriodListsSpellingIsTheOneTheWindowAndKelmorCliRead) {
    const std::string listed = "01,0401,0331,zikan\r\n";
    StartedApp started([](const fs::path& folder) {
        // Another timetable first, made by kelmor-cli under a name of its own, then copied in as ZIKAN.
        ASSERT_EQ(RunProgram(Quoted(KELMOR_CLI_PATH) + " create " + Quoted(folder) +
                             " --seed 4 --optimise none --save other4 2>/dev/null")
                      .status,
                  0);
        SaveTimetableNamedByTheList(folder, "zikan");
        fs::rename(folder / "other4.KLM", folder / "ZIKAN.KLM");
    });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    const std::string zikan = ReadBytes(folder / "zikan.KLM"), upper = ReadBytes(folder / "ZIKAN.KLM");
    ASSERT_NE(zikan, upper);
    EXPECT_EQ(ReadBytes(folder / "klmkik00.dat"), listed);
    EXPECT_EQ(StoreKlm(), zikan) << "実行 opened the list's spelling";
    const std::string exported = ExportedByCli(folder, "");
    EXPECT_EQ(exported, ExportedByCli(folder, "zikan"));
    EXPECT_NE(exported, ExportedByCli(folder, "ZIKAN")) << "kelmor-cli reads zikan.KLM too";

    // 時間割削除 of ZIKAN (its name typed into the dialog's edit, as no row shows it): the period's
    // zikan stays named, its file as it was.
    ScriptedMessages boxes;
    boxes.AllowUnexpected(IDYES);
    ScriptedDialogs dialogs;
    std::vector<std::string> rows;
    int marked = -1;
    dialogs.Answer<CTimetableFileDlg>(CTimetableFileDlg::kDialogId, [&](CTimetableFileDlg& dialog) {
        for (int r = 0; r < dialog.List()->rowCount(); ++r) rows.push_back(dialog.RowName(r));
        marked = dialog.MarkedRow();
        EXPECT_EQ(dialog.DeleteTimetable("ZIKAN.KLM"), 1);
        ClickDlgButton(&dialog, IDCANCEL);
    });
    started.frame().DispatchCommand(CMD_TIMETABLE_DELETE);
    Pump();
    ASSERT_GE(marked, 0);
    EXPECT_EQ(rows[std::size_t(marked)], "zikan") << "the ● on the list's spelling";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "ZIKAN"), 0);
    EXPECT_FALSE(fs::exists(folder / "ZIKAN.KLM"));
    EXPECT_EQ(ReadBytes(folder / "zikan.KLM"), zikan);
    EXPECT_EQ(ReadBytes(folder / "klmkik00.dat"), listed);

    started.Restart();
    ASSERT_EQ(started.started(), 1);
    EXPECT_EQ(ReadBytes(folder / "klmkik00.dat"), listed);
    EXPECT_EQ(StoreKlm(), zikan);
}

}  // namespace
