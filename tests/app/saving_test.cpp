// What the program writes: the modified tables when a screen closes (with the .BAK of the file
// before), the changes carried into the periods for the screen that closed, a close that comes
// while a save runs, and the save of the basic data into the current period's folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/save_modified.h"
#include "data/store/data_store.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "models/periods/shared_entry.h"
#include "platform/message_pump.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// Another program, knowing the folder only from its own reads, gives the first teacher two more
// periods a week and saves the teachers' file.
bool TeachersRewrittenElsewhere() {
    return RunAsAnotherProgram([] {
               ForgetReadFiles();
               g_store.g_teachers[0].periodsPerWeek += 2;
               return SaveDataFile(4) == 0;
           }) == 0;
}

CChildFrame* Open(StartedApp& started, int command) {
    started.frame().DispatchCommand(command);
    return started.frame().ActiveChild();
}

void EditFirstTeacher() {
    g_store.g_teachers[0].periodsPerWeek += 1;
    g_store.g_teachersDirty = 1;
}

TEST(Saving, EditedTableIsWrittenWithItsBackupWhenTheScreenCloses) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    const std::string before = ReadBytes(started.folder() / "KLMTEAB0.DAT");
    CChildFrame* teachers = Open(started, CMD_TEACHERS);
    EditFirstTeacher();
    teachers->close();
    EXPECT_NE(ReadBytes(started.folder() / "KLMTEAB0.DAT"), before);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.BAK"), before);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_FALSE(fs::exists(started.folder() / "KLMCLAB0.BAK")) << "an unchanged table is not written";
}

// Another program rewrote the teachers' file after this window read it: the save at the screen's
// close writes nothing, names the file and asks whether to read the folder again. At No the edit
// waits for the next save; at Yes (the next close) the window takes the teachers as the file holds
// them, and nothing is written.
TEST(Saving, ScreenCloseAfterAnotherProgramsRewriteWritesNothingAndOffersToReadTheFolderAgain) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    const fs::path folder = started.folder();
    const int last = g_store.g_teacherCount - 1;
    ASSERT_GT(last, 0);
    const int hours = g_store.g_teachers[std::size_t(last)].periodsPerWeek;
    // Another program gives the last teacher two more periods a week.
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  ForgetReadFiles();
                  g_store.g_teachers[std::size_t(last)].periodsPerWeek += 2;
                  return SaveDataFile(4) == 0;
              }),
              0);
    const auto rewritten = FolderEntries(folder);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        CChildFrame* screen = Open(started, CMD_TEACHERS);
        EditFirstTeacher();
        const std::size_t before = messages.boxes().size();
        messages.Answer(answer);
        // At No: not saved over the other's change either.
        if (answer == IDNO) messages.Answer(IDNO);
        screen->close();
        ASSERT_EQ(messages.boxes().size(), before + (answer == IDNO ? 2 : 1));
        EXPECT_EQ(messages.boxes()[before].text,
                  "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nKLMTEAB0.DAT\n保存を中止しました。\n\n"
                  "データフォルダーを読み直しますか。\n（このウィンドウで保存していない変更は失われます。）" +
                      std::string(kKeepWorkText));
        if (answer == IDNO) {
            EXPECT_EQ(messages.boxes()[before + 1].text.rfind(SaveOverChangesText("").substr(0, 60), 0), 0u);
        }
        EXPECT_EQ(EntryDifferences(rewritten, FolderEntries(folder)), "");
        EXPECT_EQ(g_store.g_teachersDirty, answer == IDYES ? 0 : 1);
    }
    EXPECT_EQ(g_store.g_teachers[std::size_t(last)].periodsPerWeek, hours + 2)
        << "the window does not show the teachers as the file holds them";
    // Read again, a close with nothing edited asks nothing and writes nothing.
    const std::size_t before = messages.boxes().size();
    Open(started, CMD_TEACHERS)->close();
    EXPECT_EQ(messages.boxes().size(), before);
    EXPECT_EQ(EntryDifferences(rewritten, FolderEntries(folder)), "");
}

// The quit meets the same: its box names the file and the program stays open. At No the edit
// waits; at Yes it is given up for the file as it stands, and the quit then writes nothing.
TEST(Saving, QuitAfterAnotherProgramsRewriteStaysOpenAndOffersToReadTheFolderAgain) {
    ScriptedMessages messages;
    StartedApp started;
    const fs::path folder = started.folder();
    ASSERT_TRUE(TeachersRewrittenElsewhere());
    const auto rewritten = FolderEntries(folder);
    EditFirstTeacher();
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        const std::size_t before = messages.boxes().size();
        messages.Answer(IDYES);  // 終了してよろしいですか。
        messages.Answer(answer);
        if (answer == IDNO) messages.Answer(IDNO);  // not saved over the other's change either
        EXPECT_FALSE(started.frame().close()) << "the program ended with the edit unsaved";
        ASSERT_EQ(messages.boxes().size(), before + (answer == IDNO ? 3 : 2));
        EXPECT_EQ(messages.boxes()[before + 1].text.rfind("次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nKLMTEAB0.DAT\n", 0), 0u)
            << messages.boxes()[before + 1].text;
        EXPECT_EQ(EntryDifferences(rewritten, FolderEntries(folder)), "");
        EXPECT_EQ(g_store.g_teachersDirty, answer == IDYES ? 0 : 1);
    }
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
    EXPECT_EQ(EntryDifferences(rewritten, FolderEntries(folder)), "");
}

// kelmor-cli's resave of folder, a program of its own: true when it saved (it writes nothing where
// another program holds the folder).
bool AnotherProgramSaves(const fs::path& folder) {
    const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' resave '" + folder.string() + "' >/dev/null 2>&1";
    return RunProgram(cli).status == 0;
}

// A box that waits for the user keeps no other program from the folder: while the box that names
// the files another program changed waits (at 基礎データ保存, at a screen's close, at the quit),
// another program saves the folder, and no box of the window waits with the folder held. The box
// at a screen's close is captioned as the quit's, never with the folder's spelling.
TEST(Saving, AChangedFilesBoxLeftOpenLetsAnotherProgramSave) {
    struct Case {
        const char* name;
        const char* caption;
        std::function<void(StartedApp&, ScriptedMessages&)> act;
    };
    const Case cases[] = {
        {"basic data", "基礎データ保存",
         [](StartedApp& started, ScriptedMessages& messages) {
             EditFirstTeacher();
             messages.Answer(IDYES);  // データを保存してもよろしいですか。
             messages.Answer(IDNO);
             messages.Answer(IDNO);  // not saved over the other's change
             started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
         }},
        {"screen close", "時間割作成システム",
         [](StartedApp& started, ScriptedMessages& messages) {
             CChildFrame* screen = Open(started, CMD_TEACHERS);
             EditFirstTeacher();
             messages.Answer(IDNO);
             messages.Answer(IDNO);  // not saved over the other's change
             screen->close();
         }},
        {"quit", "時間割作成システム",
         [](StartedApp& started, ScriptedMessages& messages) {
             EditFirstTeacher();
             messages.Answer(IDYES);  // 終了してよろしいですか。
             messages.Answer(IDNO);
             messages.Answer(IDNO);  // not saved over the other's change
             EXPECT_FALSE(started.frame().close()) << "the program ended with the edit unsaved";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        StandInScreens screens;
        StartedApp started;
        const fs::path folder = started.folder();
        ASSERT_TRUE(TeachersRewrittenElsewhere());
        int changedBoxes = 0, otherSaves = 0;
        messages.whileShown = [&](const ScriptedMessages::Box& box) {
            if (box.text.rfind("次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nKLMTEAB0.DAT\n", 0) != 0) return;
            ++changedBoxes;
            EXPECT_EQ(box.caption, c.caption);
            otherSaves += AnotherProgramSaves(folder);
        };
        c.act(started, messages);
        messages.whileShown = nullptr;
        EXPECT_EQ(changedBoxes, 1);
        EXPECT_EQ(otherSaves, changedBoxes) << "another program was refused while the box waited";
        for (const auto& box : messages.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
        EXPECT_EQ(g_store.g_teachersDirty, 1) << "the edit waits for the next save";
    }
}

TEST(Saving, SubjectRenameReachesThePeriodsWhenAnotherScreenIsCurrent) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started(AddDemoPeriod);
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    CChildFrame* names = Open(started, CMD_SUBJECT_NAMES);
    Open(started, CMD_TEACHERS);
    ASSERT_EQ(g_flags.g_curScreen, SCREEN_TEACHERS);
    const std::string renamed = Sjis("改名した科目");
    SetField(g_store.g_subjectNames[0].name, renamed);
    g_store.g_subjectNamesDirty = 1;
    names->close();
    for (const fs::path& folder : {started.folder(), started.folder() / kDemoPeriodFolder}) {
        SCOPED_TRACE(folder.string());
        EXPECT_NE(ReadBytes(folder / "KLMLCOB0.DAT").find(renamed), std::string::npos);
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(Saving, CloseDuringASaveIsCarriedOutWhenTheSaveHasEnded) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    const std::string before = ReadBytes(started.folder() / "KLMTEAB0.DAT");
    CChildFrame* teachers = Open(started, CMD_TEACHERS);
    {
        LongOperationGuard save;
        EditFirstTeacher();
        teachers->close();
        started.frame().DispatchCommand(CMD_CLASSES);
        EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.DAT"), before);
        EXPECT_TRUE(started.frame().ChildFrames().empty()) << "the command waits too";
        EXPECT_FALSE(started.frame().close()) << "the program does not close under a running save";
    }
    Pump();
    EXPECT_NE(ReadBytes(started.folder() / "KLMTEAB0.DAT"), before);
    EXPECT_EQ(started.frame().ChildFrames().size(), 1u);
}

TEST(Saving, BasicDataGoesIntoTheCurrentPeriodsFolder) {
    ScriptedMessages messages;
    StartedApp started(AddDemoPeriod);
    const fs::path period = started.folder() / kDemoPeriodFolder;
    const std::string yearBefore = ReadBytes(started.folder() / "KLMTEAB0.DAT");
    const std::string periodBefore = ReadBytes(period / "KLMTEAB0.DAT");
    ASSERT_EQ(SwitchPeriod(1), 1);
    const fs::path fileFolder = g_settings.g_fileFolder;
    EditFirstTeacher();
    messages.Answer(IDYES);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "データを保存してもよろしいですか。");
    EXPECT_NE(ReadBytes(period / "KLMTEAB0.DAT"), periodBefore);
    EXPECT_EQ(ReadBytes(period / "KLMTEAB0.BAK"), periodBefore);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.DAT"), yearBefore);
    EXPECT_EQ(g_settings.g_fileFolder, fileFolder) << "the folders are put back";
}

TEST(Saving, BasicDataSaveReportsAFileThatCouldNotBeWritten) {
    ScriptedMessages messages;
    // A file read as it differs from what the save writes (one that holds those bytes is not
    // written).
    std::string before;
    StartedApp started([&](const fs::path& folder) {
        before = ReadBytes(folder / "KLMCODB0.DAT") + "\r\n";
        WriteBytes(folder / "KLMCODB0.DAT", before);
    });
    TestFileFaults().failRename = 0;
    messages.Answer(IDYES);
    messages.Answer(IDOK);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    TestFileFaults().Reset();
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[1].caption, "基礎データ保存");
    // The rename that failed is the commit of the set of tables: none is written.
    EXPECT_EQ(messages.boxes()[1].text, kTableSetNotWrittenText);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMCODB0.DAT"), before);
}

TEST(Saving, BasicDataSaveLeavesAnUnreadFileUntilItsTableIsEdited) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    const std::string damaged = "* KELMOR/2-DATA-FILE-TYPE=Z\r\n";
    // A file read as it differs from what the save writes (one that holds those bytes is not
    // written).
    std::string classes;
    StartedApp started([&](const fs::path& folder) {
        WriteBytes(folder / "KLMTEAB0.DAT", damaged);
        classes = ReadBytes(folder / "KLMCLAB0.DAT") + "\r\n";
        WriteBytes(folder / "KLMCLAB0.DAT", classes);
    });
    messages.Answer(IDYES);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.DAT"), damaged);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMCLAB0.BAK"), classes) << "the other files are written";

    // Edited on a screen, the table is saved like any other.
    MarkTableEdited(4);
    g_store.g_teachersDirty = 1;
    messages.Answer(IDYES);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    EXPECT_NE(ReadBytes(started.folder() / "KLMTEAB0.DAT"), damaged);
    EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.BAK"), damaged);
}

// Another computer imports shared entry (分担作成 読込) into the folder this window read: the import
// deletes the teachers, pieces and lessons and replaces the master tables. The window's 基礎データ保存
// writes nothing, names the files and asks whether to read the folder again (Enter: No). At No the
// edit waits; at Yes the window takes the tables as the import left them, and after its next save
// the teachers and pieces the import removed stay removed.
TEST(Saving, BasicDataSaveAfterAnotherComputersImportWritesNothingAndOffersToReadTheFolderAgain) {
    TempDir dir;
    const fs::path theirs = dir / "theirs", parts = dir / "parts";
    ScriptedMessages messages;
    StartedApp started;
    const fs::path folder = started.folder();
    fs::copy(folder, theirs, fs::copy_options::recursive);
    fs::create_directory(parts);
    const int edition = g_settings.g_edition;
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  // A program of its own on another computer: it reads the folder as it stands and
                  // imports the rooms another teacher exported from a copy of the school.
                  static FolderLockHolder elsewhere;
                  elsewhere = ThisProcessAsHolder();
                  elsewhere.host = "shokuinshitsu-2";
                  elsewhere.pid = long(getpid());
                  elsewhere.token = "import-run";
                  const auto startAfresh = [] {
                      ResetAllState();
                      TestFolderLockHooks().identity = &elsewhere;
                  };
                  SharedSelection rooms{};
                  rooms[kSharedRooms] = true;
                  startAfresh();
                  if (LoadDataFolder(theirs, edition, {}) != 0 ||
                      !ExportSharedData(theirs, parts, rooms, CurrentSharedShape()))
                      return false;
                  startAfresh();
                  return LoadDataFolder(folder, edition, {}) == 0 &&
                         RunSharedImport(folder, parts, rooms, CurrentSharedShape()).result == ImportResult::kDone;
              }),
              0);
    ASSERT_FALSE(fs::exists(folder / "KLMTEAB0.DAT")) << "the import kept the teachers";
    const auto imported = FolderEntries(folder);
    EditFirstTeacher();
    const std::string named = "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\n";
    const std::string asked =
        "保存を中止しました。\n\nデータフォルダーを読み直しますか。\n（このウィンドウで保存していない変更は失われます。）" +
        std::string(kKeepWorkText);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        const std::size_t before = messages.boxes().size();
        messages.Answer(IDYES);
        messages.Answer(answer);
        if (answer == IDNO) messages.Answer(IDNO);  // not saved over the import either
        started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
        ASSERT_EQ(messages.boxes().size(), before + (answer == IDNO ? 3 : 2));
        const ScriptedMessages::Box& box = messages.boxes()[before + 1];
        EXPECT_EQ(box.caption, "基礎データ保存");
        EXPECT_EQ(box.text.rfind(named, 0), 0u) << box.text;
        EXPECT_NE(box.text.find("\nKLMTEAB0.DAT\n"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("\nKLMATRB0.DAT\n"), std::string::npos) << box.text;
        EXPECT_EQ(box.text.size() - box.text.rfind(asked), asked.size()) << box.text;
        EXPECT_EQ(box.flags & (MB_YESNO | MB_DEFBUTTON2), unsigned(MB_YESNO | MB_DEFBUTTON2));
        EXPECT_EQ(EntryDifferences(imported, FolderEntries(folder)), "");
    }
    EXPECT_EQ(g_store.g_teachersDirty, 0) << "the edit was not given up";
    EXPECT_EQ(g_store.g_teacherCount, 0) << "the window does not show the teachers as the import left them";
    // Read again, the tables save as the import left them, nothing more asked: the teachers and
    // pieces the import removed do not come back.
    const std::size_t before = messages.boxes().size();
    messages.Answer(IDYES);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    EXPECT_EQ(messages.boxes().size(), before + 1);
    ASSERT_EQ(SwitchPeriod(g_periods.g_curPeriod), 1);
    EXPECT_EQ(g_store.g_teacherCount, 0);
    EXPECT_EQ(g_store.g_pieceCount, 0);
}

// Another program holds the folder: the save asks nothing more than whether to save, says in one box
// who holds the folder, and writes nothing.
TEST(Saving, BasicDataSaveRefusedByAnotherProgramNamesItInOneBoxAndWritesNothing) {
    ScriptedMessages messages;
    StartedApp started;
    const fs::path folder = started.folder();
    EditFirstTeacher();
    // The other program holds the folder's lock before its first disk step.
    HeldChild other([&] { const FolderLock lock(folder); if (!lock.Held()) return false;
        static_cast<void>(RemoveFile(folder / "none"));
        return true;
    }, 0);
    ASSERT_TRUE(other.held());
    const FolderState before = ReadFolderState(folder);
    messages.Answer(IDYES);
    messages.Answer(IDOK);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    EXPECT_TRUE(ReadFolderState(folder) == before) << "a file was written while another program held the folder";
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[1].caption, "基礎データ保存");
    FolderLockHolder holder;
    holder.host = ThisProcessAsHolder().host;
    holder.pid = other.pid();
    const std::string named = FolderBusyText(holder);
    EXPECT_EQ(messages.boxes()[1].text.rfind(named.substr(0, named.size() - std::string("）").size()), 0), 0u)
        << messages.boxes()[1].text;
    EXPECT_EQ(other.Release(), 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1) << "the edit waits for the next save";
}

// The folder is the save's from its first table to its last: another program (kelmor-cli resave)
// started at each disk step of the save, and wherever the save takes a lock after its first, finds
// the folder held and writes nothing.
const fs::path* g_savedFolder = nullptr;
int g_otherRuns = 0, g_otherWrites = 0, g_locksTaken = 0;
void ResaveAsAnotherProgram() {
    ++g_otherRuns;
    const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' resave '" + g_savedFolder->string() + "' >/dev/null 2>&1";
    if (RunProgram(cli).status == 0) ++g_otherWrites;
}

TEST(Saving, BasicDataSaveLetsNoOtherProgramWriteBetweenItsTables) {
    ScriptedMessages messages;
    StartedApp started;
    const fs::path folder = started.folder();
    g_savedFolder = &folder;
    g_otherRuns = g_otherWrites = g_locksTaken = 0;
    // Two tables apart in the save differ from their files.
    EditFirstTeacher();
    ASSERT_FALSE(g_store.g_rooms.empty());
    g_store.g_rooms[0].simultaneousLessons += 1;
    g_store.g_roomsDirty = 1;
    messages.Answer(IDYES);
    TestFileFaults().beforeStep = [](long) { ResaveAsAnotherProgram(); };
    TestFolderLockHooks().holdPoint = [](const char* point) {
        if (std::string(point) == "writing" && g_locksTaken++ > 0) ResaveAsAnotherProgram();
    };
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    TestFileFaults().Reset();
    TestFolderLockHooks().holdPoint = nullptr;
    EXPECT_EQ(messages.boxes().size(), 1u) << "the save did not get through";
    EXPECT_EQ(g_locksTaken, 1) << "the save took the folder's lock more than once";
    EXPECT_GT(g_otherRuns, 2) << "the save wrote fewer tables than it should";
    EXPECT_EQ(g_otherWrites, 0) << "another program wrote between the save's tables";
    EXPECT_TRUE(fs::exists(folder / "KLMTEAB0.BAK"));
    EXPECT_TRUE(fs::exists(folder / "KLMROMB0.BAK"));
}

// kelmor-cli's resave of folder by a colleague, at the level given (empty: the folder's own).
bool ColleagueResaves(const fs::path& folder, const std::string& edition) {
    const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' resave " +
                            (edition.empty() ? "" : "--edition " + edition + " ") + "'" + folder.string() + "' >/dev/null 2>&1";
    return RunProgram(cli).status == 0;
}

// A colleague's kelmor-cli resave writes the senior-high tables (KLMCRSB0, KLMSTDB0, KLMSLCB0,
// KLMSLLB0) that the window read as missing, empty as the window holds them: of the junior-high
// school at the senior-high level (the window neither reads nor writes them), or of a senior-high
// school whose folder had none. The window's 基礎データ保存, and 終了, then write the teacher's
// edit asking nothing more; a second resave writes nothing.
TEST(Saving, AColleaguesResaveOfTablesTheWindowReadAsMissingStopsNoSave) {
    const char* const senior[] = {"KLMCRSB0.DAT", "KLMSTDB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT"};
    const auto withoutSeniorTables = [&senior](const fs::path& folder) {
        for (const char* file : senior) fs::remove(folder / file);
    };
    struct Case {
        const char* name;
        fs::path demo;
        const char* resaveEdition;
        bool quit;
    };
    const Case cases[] = {
        {"junior-high, 基礎データ保存", DemoFolder(), "2", false},
        {"junior-high, 終了", DemoFolder(), "2", true},
        {"senior-high without its tables, 基礎データ保存", SeniorDemoFolder(), "", false},
        {"senior-high without its tables, 終了", SeniorDemoFolder(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        StandInScreens screens;
        StartedApp started(withoutSeniorTables, c.demo);
        const fs::path folder = started.folder();
        // A senior-high window read the tables as missing: another program's file there is a change.
        if (g_settings.g_edition == EDITION_SENIOR_HIGH) {
            for (const char* file : senior) ASSERT_TRUE(IsKnownFile(folder / file)) << file;
        }
        EditFirstTeacher();
        const std::string teachers = ReadBytes(folder / "KLMTEAB0.DAT");
        ASSERT_TRUE(ColleagueResaves(folder, c.resaveEdition));
        for (const char* file : senior) EXPECT_TRUE(fs::exists(folder / file)) << "resave left out " << file;
        EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.DAT"), teachers);
        const auto resaved = FolderEntries(folder);
        ASSERT_TRUE(ColleagueResaves(folder, c.resaveEdition));
        EXPECT_EQ(EntryDifferences(resaved, FolderEntries(folder)), "") << "a second resave wrote";
        messages.Answer(IDYES);  // データを保存してもよろしいですか。 or 終了してよろしいですか。
        if (c.quit) EXPECT_TRUE(started.frame().close());
        else started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
        ASSERT_EQ(messages.boxes().size(), 1u) << messages.boxes().back().text;
        EXPECT_NE(ReadBytes(folder / "KLMTEAB0.DAT"), teachers) << "the edit was not written";
        EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.BAK"), teachers);
        EXPECT_EQ(g_store.g_teachersDirty, 0);
        for (const char* file : senior) EXPECT_FALSE(fs::exists(folder / (std::string(file, 8) + ".BAK"))) << file;
    }
}

// Where another program's change matters (it rewrote the teachers this window edited), the box
// offers to save over it: at Yes the window's edit is written and the other's file is kept as the
// backup; a change made while the question waited is not written over, and is named again.
TEST(Saving, BasicDataSavedOverAnotherProgramsChangeOnTheUsersWordKeepsItAsTheBackup) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    const fs::path folder = started.folder();
    ASSERT_TRUE(TeachersRewrittenElsewhere());
    EditFirstTeacher();
    // Another program changes the teachers again while the question waits: not written over.
    messages.whileShown = [&](const ScriptedMessages::Box& box) {
        if (box.text.rfind(SaveOverChangesText("").substr(0, 60), 0) == 0) {
            ASSERT_TRUE(TeachersRewrittenElsewhere());
        }
    };
    messages.Answer(IDYES);  // データを保存してもよろしいですか。
    messages.Answer(IDNO);   // 読み直しますか。
    messages.Answer(IDYES);  // 上書き
    messages.Answer(IDNO);
    messages.Answer(IDNO);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    messages.whileShown = nullptr;
    ASSERT_EQ(messages.boxes().size(), 5u);
    EXPECT_EQ(messages.boxes()[2].text.rfind(SaveOverChangesText("").substr(0, 60), 0), 0u);
    EXPECT_EQ(messages.boxes()[3].text, messages.boxes()[1].text) << "the later change was not named";
    const std::string theirs = ReadBytes(folder / "KLMTEAB0.DAT");
    EXPECT_EQ(g_store.g_teachersDirty, 1);
    // Saved over the change the box named, and no later one.
    messages.Answer(IDYES);
    messages.Answer(IDNO);
    messages.Answer(IDYES);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    ASSERT_EQ(messages.boxes().size(), 8u);
    EXPECT_EQ(ReadBytes(folder / "KLMTEAB0.BAK"), theirs);
    EXPECT_NE(ReadBytes(folder / "KLMTEAB0.DAT"), theirs);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    for (const auto& box : messages.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
}

}  // namespace
