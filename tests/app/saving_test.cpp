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
#include "data/store/data_store.h"
#include "data/tables.h"
#include "platform/message_pump.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"

namespace {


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
    EXPECT_EQ(messages.boxes()[1].text, "次のファイルに書き込めませんでした。\nKLMCODB0.DAT");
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

// Another computer imports into the folder while the window is open: the window's save of the
// basic data writes none of the tables it read before, and names the files the import changed.
TEST(Saving, BasicDataSaveAfterAnotherComputersImportWritesNothingAndNamesTheFiles) {
    ScriptedMessages messages;
    StartedApp started;
    const fs::path folder = started.folder();
    const pid_t other = fork();
    if (other == 0) {
        static FolderLockHolder elsewhere;
        elsewhere = ThisProcessAsHolder();
        elsewhere.host = "shokuinshitsu-2";
        elsewhere.pid = long(getpid());
        TestFolderLockHooks().identity = &elsewhere;
        ForgetReadFiles();
        const FolderLock lock(folder);
        std::error_code ec;
        const bool imported = lock.Held() &&
                              WriteDataFileBytes(folder, "KLMATRB0", "* KELMOR/2-DATA-FILE-TYPE=G\r\n") == 0 &&
                              fs::remove(folder / "KLMTEAB0.DAT", ec);
        std::_Exit(imported ? 0 : 1);
    }
    int status = 0;
    waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto imported = FolderEntries(folder);
    EditFirstTeacher();
    messages.Answer(IDYES);
    messages.Answer(IDOK);
    started.frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[1].caption, "基礎データ保存");
    EXPECT_EQ(messages.boxes()[1].text,
              "次のファイルは、読み込んだ後に別のプログラムが変更しました。\nKLMATRB0.DAT\nKLMTEAB0.DAT\n保存を中止しました。");
    EXPECT_EQ(EntryDifferences(imported, FolderEntries(folder)), "");
    EXPECT_EQ(g_store.g_teachersDirty, 1) << "the edit stays, unsaved";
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

}  // namespace
