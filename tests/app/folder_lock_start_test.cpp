// Two programs on one data folder: a second start while the first is held at any disk step of a
// 期間 変更, of a timetable's save or of an import (読込) leaves the first's files alone (the first's
// operation ends as it would alone) and says that another program works on the folder; an edit of
// the second is refused with the same words, and kelmor-cli reads nothing half imported. And the
// window's start goes on after its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup_steps.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/import_backup.h"
#include "data/store/startup_load.h"
#include "engine/creation_run.h"
#include "models/periods/period_edits.h"
#include "models/periods/shared_entry.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/layout_school.h"
#include "tests/support/test_support.h"

namespace {

// The words of the box that names the first program (its host and process; since when follows).
std::string BusyWords(long pid) {
    FolderLockHolder first;
    first.host = ThisProcessAsHolder().host;
    first.pid = pid;
    const std::string text = FolderBusyText(first);
    return text.substr(0, text.size() - std::string("）").size());
}

bool SawBoxStartingWith(const ScriptedMessages& messages, const std::string& words) {
    for (const auto& box : messages.boxes())
        if (box.text.rfind(words, 0) == 0) return true;
    return false;
}

// Runs the case's operation alone in a child process, then, for each of its disk steps, held
// there in a child while this process starts as a second program on the folder (second, given
// the first's process number): the first must then end as it did alone, every file as the run
// alone left it.
// With shares above 1, only the steps whose number leaves share when divided by shares are held, so
// that a long operation's steps are spread over several tests.
void HoldEachStepWhileASecondProgramStarts(const fs::path& folder, const std::function<void()>& setUp,
                                           const std::function<bool()>& operation,
                                           const std::function<void(long firstPid)>& second, long shares = 1,
                                           long share = 0) {
    setUp();
    const FolderState before = ReadFolderState(folder);
    {
        HeldChild alone(operation, -1);
        ASSERT_EQ(alone.Release(), 0) << "the operation fails alone";
    }
    const FolderState done = ReadFolderState(folder);
    ASSERT_TRUE(done != before) << "the operation changes nothing";
    int held = 0;
    for (long step = share;; step += shares) {
        setUp();
        HeldChild first(operation, step);
        if (!first.held()) {
            EXPECT_EQ(first.Release(), 0);
            break;
        }
        ++held;
        SCOPED_TRACE("first program held before step " + std::to_string(step));
        const FolderState whileHeld = ReadFolderState(folder);
        second(first.pid());
        EXPECT_TRUE(ReadFolderState(folder) == whileHeld) << "the second program changed the first's files";
        EXPECT_EQ(first.Release(), 0) << "the first program's operation failed";
        EXPECT_TRUE(ReadFolderState(folder) == done) << "the first program's operation did not end as alone";
    }
    std::printf("held at %d steps\n", held);
    EXPECT_GT(held, 5);
}

// The host name of a second computer on the folder.
constexpr char kOtherComputer[] = "schoolpc-2";

// Makes this process a program of another computer: its host name kOtherComputer, in a name space of
// its own. False where the system does not let it (the process then keeps this host's name).
bool BecomeAnotherComputer() {
    return ::unshare(CLONE_NEWUTS) == 0 && ::sethostname(kOtherComputer, sizeof kOtherComputer - 1) == 0;
}

// True when a child process can take another host name here.
bool AnotherComputerCanBeMade() {
    const pid_t child = fork();
    if (child == 0) _exit(BecomeAnotherComputer() ? 0 : 1);
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(FolderLockStart, ASecondStartDuringAPeriodChangeHeldAtAnyStepLeavesItAloneAndSaysAnotherProgramWorks) {
    TempDir dir;
    const fs::path folder = dir / "school";
    fs::copy(DemoFolder(), folder, fs::copy_options::recursive);
    ResetAllState();
    AddDemoPeriod(folder);
    const FolderState fixture = ReadFolderState(folder);
    const auto setUp = [&] {
        PutFolderState(folder, fixture);
        g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
        g_settings.g_updateSetting = 0;
        g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5),
                                  MakePeriodNode(1, "0401", "0930", TT_MODE_WEEKLY, 0, 5)};
        g_periods.g_curPeriod = 0;
    };
    // Dates and week shape both change: the folder's files rewritten, then the folder renamed and
    // the list written.
    const auto change = [] {
        int position = 0;
        return ChangePeriod(1, "0402", "0930", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position) ==
               PeriodEditResult::kDone;
    };
    HoldEachStepWhileASecondProgramStarts(folder, setUp, change, [&](long firstPid) {
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        EXPECT_TRUE(RecoverSplitAndSavesAtStart(folder));
        EXPECT_TRUE(SawBoxStartingWith(messages, BusyWords(firstPid))) << "the start does not say who works";
        // An edit of the second program is refused with the same words.
        const std::size_t boxes = messages.boxes().size();
        int position = 0;
        EXPECT_EQ(ChangePeriod(1, "0401", "0831", PeriodWeekShape{}, position), PeriodEditResult::kRefused);
        ASSERT_EQ(messages.boxes().size(), boxes + 1);
        EXPECT_EQ(messages.boxes().back().text.rfind(BusyWords(firstPid), 0), 0u) << messages.boxes().back().text;
    });
}

TEST(FolderLockStart, ASecondStartDuringATimetableSaveHeldAtAnyStepLeavesItAloneAndSaysAnotherProgramWorks) {
    TempDir dir;
    const fs::path folder = dir / "school", other = dir / "other";
    WriteLayoutSchool(folder, {'G', 1, 3, false});
    fs::copy(folder, other, fs::copy_options::recursive);
    const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' create '";
    // The old pair saved twice, so that its backups stand; the new pair made in a copy.
    ASSERT_EQ(RunProgram(cli + folder.string() + "' --seed 1 --save JIKAN 2>/dev/null").status, 0);
    ASSERT_EQ(RunProgram(cli + folder.string() + "' --seed 3 --save JIKAN 2>/dev/null").status, 0);
    ASSERT_EQ(RunProgram(cli + other.string() + "' --seed 2 --save JIKAN 2>/dev/null").status, 0);
    const FolderState fixture = ReadFolderState(folder);
    ResetAllState();
    ASSERT_EQ(LoadCreationFolder(folder, 0, [](const DataFileReport&) {}), CREATION_RUN_DONE);
    PrepareCreationStore();
    ASSERT_EQ(OpenStartTimetable(other, "JIKAN"), CREATION_RUN_DONE);
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    const auto setUp = [&] { PutFolderState(folder, fixture); };
    const auto save = [&] { return SaveTimetableFiles(folder, "JIKAN") == TIMETABLE_SAVED; };
    HoldEachStepWhileASecondProgramStarts(folder, setUp, save, [&](long firstPid) {
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        EXPECT_TRUE(RecoverSplitAndSavesAtStart(folder));
        EXPECT_TRUE(SawBoxStartingWith(messages, BusyWords(firstPid))) << "the start does not say who works";
    });
}

// The window's start on a folder whose lock a computer that is now off left, beside what a save it
// was killed in left: the box names the computer and since when. At No (the answer of Enter) the
// start goes on without settling; at Yes the lock is taken over, the save settled and the lock's own
// leftovers removed.
TEST(FolderLockStart, TheWindowsStartTakesOverTheLockOfAComputerThatIsOffOnTheUsersWord) {
    const std::string vmLock =
        "KELMOR FOLDER LOCK\r\nhost,kyoumu-vm\r\npid,18585\r\nstarted,4711\r\nboot,boot-of-vm\r\ntoken,vm-run\r\n"
        "since,2026/12/14 16:30\r\n";
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        messages.Answer(answer);
        StartedApp started([&](const fs::path& folder) {
            WriteBytes(folder / kFolderLockFileName, vmLock);
            WriteBytes(folder / "KLMLOCK0.LCK.gone.18585", "");
            WriteBytes(folder / "本番.KLM.$$$", "a save the computer was killed in");
        });
        ASSERT_EQ(started.started(), 1);
        ASSERT_FALSE(messages.boxes().empty());
        // At No, the question said that the folder is held and the start goes on without settling: it
        // is the start's one box. No later box says it again, nor that the print templates or the
        // period list (the demo has none) wait for the holder.
        if (answer == IDNO) {
            EXPECT_EQ(messages.boxes().size(), 1u);
            for (std::size_t b = 1; b < messages.boxes().size(); ++b) ADD_FAILURE() << messages.boxes()[b].text;
        }
        const std::string& box = messages.boxes().front().text;
        EXPECT_EQ(box.rfind("別のプログラムがデータフォルダーで作業中です。\n（コンピューター kyoumu-vm、プロセス 18585、\nkyoumu-vm の時計で 2026/12/14 16:30 から）", 0), 0u)
            << box;
        EXPECT_NE(box.find("コンピューター kyoumu-vm で\nこのプログラムがもう動いていない"), std::string::npos) << box;
        // Enter answers No: the lock may be that computer's live work.
        EXPECT_NE(messages.boxes().front().flags & MB_DEFBUTTON2, 0u);
        const fs::path folder = started.folder();
        if (answer == IDYES) {
            EXPECT_FALSE(fs::exists(folder / "本番.KLM.$$$")) << "the save it left was not settled";
            EXPECT_FALSE(fs::exists(folder / "KLMLOCK0.LCK.gone.18585"));
            EXPECT_FALSE(fs::exists(folder / kFolderLockFileName)) << "the lock taken over was not let go";
        } else {
            EXPECT_TRUE(fs::exists(folder / "本番.KLM.$$$"));
            EXPECT_EQ(ReadBytes(folder / kFolderLockFileName), vmLock);
        }
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}

namespace {
// Leaves in folder what a program of this computer leaves when it is killed once it has marked the
// lock found there for removal (taking it over on the user's word where takeOver): the lock as it
// found it, beside the killed program's removal mark.
void KillWhileRemovingTheLock(const fs::path& folder, bool takeOver) {
    const pid_t child = fork();
    if (child == 0) {
        TestFolderLockHooks().holdPoint = [](const char* point) {
            if (std::strcmp(point, "marked") == 0) _exit(0);
        };
        FolderLock lock(folder);
        if (takeOver) static_cast<void>(lock.TakeOver(false));
        _exit(1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program was not killed with its mark made";
    bool marked = false;
    for (const auto& entry : fs::directory_iterator(folder))
        marked = marked || entry.path().filename().string().rfind("KLMLOCK0.LCK.gone.", 0) == 0;
    ASSERT_TRUE(marked) << "no removal mark was left";
}
}  // namespace

// The window's start after a program was killed while it removed the lock it found (its removal
// mark left beside the lock): a lock whose holder is gone (a program of this computer killed while it
// held the folder) is taken by the start itself, with no box, and what the killed programs left
// settled; another computer's lock (the killed program took it over on the user's word) is named by
// its holder in the question, and at Yes taken over and everything settled.
TEST(FolderLockStart, AStartAfterAProgramWasKilledRemovingTheLockNamesItsHolderAndSettles) {
    const std::string vmLock =
        "KELMOR FOLDER LOCK\r\nhost,kyoumu-vm\r\npid,18585\r\nstarted,4711\r\nboot,boot-of-vm\r\ntoken,vm-run\r\n"
        "since,2026/12/14 16:30\r\n";
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "another computer's lock" : "a lock of this computer whose holder was killed");
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        if (foreign) messages.Answer(IDYES);
        StartedApp started([&](const fs::path& folder) {
            g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
            if (foreign) {
                WriteBytes(folder / kFolderLockFileName, vmLock);
            } else {
                const pid_t holder = fork();
                if (holder == 0) {
                    const FolderLock lock(folder);
                    _exit(lock.Held() ? 0 : 1);
                }
                int status = -1;
                ASSERT_EQ(waitpid(holder, &status, 0), holder);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                ASSERT_TRUE(fs::exists(folder / kFolderLockFileName));
            }
            KillWhileRemovingTheLock(folder, foreign);
            WriteBytes(folder / "本番.KLM.$$$", "a save the computer was killed in");
        });
        ASSERT_EQ(started.started(), 1);
        if (foreign) {
            ASSERT_FALSE(messages.boxes().empty());
            const std::string& box = messages.boxes().front().text;
            EXPECT_EQ(box.rfind("別のプログラムがデータフォルダーで作業中です。\n（コンピューター kyoumu-vm、プロセス 18585、\nkyoumu-vm の時計で 2026/12/14 16:30 から）", 0), 0u)
                << box;
        }
        // No box says that the folder is held by anybody else, or names no holder.
        for (std::size_t b = foreign ? 1 : 0; b < messages.boxes().size(); ++b) {
            EXPECT_EQ(messages.boxes()[b].text.find("作業中"), std::string::npos) << messages.boxes()[b].text;
            EXPECT_EQ(messages.boxes()[b].text.find("ロック"), std::string::npos) << messages.boxes()[b].text;
        }
        const fs::path folder = started.folder();
        EXPECT_FALSE(fs::exists(folder / "本番.KLM.$$$")) << "the save it left was not settled";
        EXPECT_FALSE(fs::exists(folder / kFolderLockFileName)) << "the lock was not taken, or not let go";
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind("KLMLOCK0.LCK.", 0), 0u) << entry.path();
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}

// The window's start while another program holds the folder: the box names it, and the start goes
// on to the main window without settling.
TEST(FolderLockStart, TheWindowsStartSaysAnotherProgramWorksAndGoesOn) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    std::unique_ptr<HeldChild> first;
    StartedApp started([&](const fs::path& folder) {
        AddDemoPeriod(folder);
        g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
        g_periods.g_curPeriod = 0;
        // Held once its first file of the period was rewritten (the .BAK kept beside it).
        first = std::make_unique<HeldChild>(
            [] {
                int position = 0;
                return ChangePeriod(1, "0402", "0930", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position) ==
                       PeriodEditResult::kDone;
            },
            8);
        ASSERT_TRUE(first->held());
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(SawBoxStartingWith(messages, BusyWords(first->pid())));
    EXPECT_TRUE(fs::exists(started.folder() / "period_edit.tmp")) << "the start took the first's edit";
    EXPECT_EQ(first->Release(), 0);
    EXPECT_TRUE(fs::exists(started.folder() / "04020930"));
    EXPECT_FALSE(fs::exists(started.folder() / "period_edit.tmp"));
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
}

// The window's start on either demo school while another program of this computer holds the folder
// (at work on a save): the start says so in one box, with what it leaves until the holder is done
// (the settling, the default print templates, the period list), and goes on; 終了 with nothing to
// write does not say it again. Nothing of the folder is written by the window.
TEST(FolderLockStart, AStartAgainstALiveHolderSaysItOnceAndNotAgainAtTheClose) {
    for (const fs::path& demo : {DemoFolder(), SeniorDemoFolder()}) {
        SCOPED_TRACE(demo.filename().string());
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        std::unique_ptr<HeldChild> holder;
        StartedApp started(
            [&](const fs::path& folder) {
                g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
                holder = std::make_unique<HeldChild>(
                    [folder] {
                        const FolderLock lock(folder);
                        return lock.Held() && WriteWholeFile(folder / "notes.txt", folder / "notes.$$$", "the holder's");
                    },
                    1);
                ASSERT_TRUE(holder->held());
            },
            demo);
        ASSERT_EQ(started.started(), 1);
        const FolderState whileHeld = ReadFolderState(started.folder());
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
        std::vector<std::string> busy;
        for (const auto& box : messages.boxes())
            if (box.text.find("別のプログラムがデータフォルダーで作業中です。") != std::string::npos) busy.push_back(box.text);
        ASSERT_FALSE(busy.empty());
        EXPECT_EQ(busy.front().rfind(BusyWords(holder->pid()), 0), 0u) << busy.front();
        // What the start leaves for the holder is said in that box.
        EXPECT_NE(busy.front().find("\n中断された処理の後始末をせずに起動します。\n印刷の既定のテンプレートは、\n次に起動したときに作ります。"),
                  std::string::npos)
            << busy.front();
        EXPECT_EQ(busy.size(), 1u) << "said again:\n" << [&] {
            std::string all;
            for (const std::string& text : busy) all += text + "\n--\n";
            return all;
        }();
        EXPECT_TRUE(ReadFolderState(started.folder()) == whileHeld) << "the window wrote beside the holder";
        EXPECT_EQ(holder->Release(), 0);
    }
}

// 終了 with nothing to write while another computer holds the data folder: the program ends, its box
// naming the holder and saying that nothing was to be written (not to try again once the other is
// done), with no question of taking the lock over; nothing of the folder is written.
TEST(FolderLockStart, AClosingWithNothingToWriteWhileTheFolderIsHeldSaysNothingWasToBeWritten) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    StartedApp started([&](const fs::path& folder) { g_settings.g_dataFolder = g_settings.g_fileFolder = folder; });
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder();
    WriteBytes(folder / kFolderLockFileName,
               "KELMOR FOLDER LOCK\r\nhost,kyoumu-vm\r\npid,18585\r\nstarted,4711\r\nboot,boot-of-vm\r\n"
               "since,2026/12/14 16:30\r\n");
    const auto before = FolderContents(folder);
    const std::size_t shown = messages.boxes().size();
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
    std::vector<std::string> after;
    for (std::size_t b = shown; b < messages.boxes().size(); ++b) after.push_back(messages.boxes()[b].text);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], "別のプログラムがデータフォルダーで作業中です。\n（コンピューター kyoumu-vm、プロセス 18585、\n"
                        "kyoumu-vm の時計で 2026/12/14 16:30 から）\n書き込む変更はなかったため、何も書き込んでいません。");
    EXPECT_EQ(FolderContents(folder), before);
}

// An import (読込) into the data folder, run by another computer and held before each of its disk
// steps while this computer starts the window on the folder (and, at a spread of the steps, runs
// kelmor-cli check there): the import ends as it would alone, and nothing of the folder is lost. Once the import has begun to
// change the data files, the start ends after a box that names the other computer, and kelmor-cli
// says that another program is importing, never that a start would settle it; before, both read
// the folder as it is.
// The import's steps are shared among four tests, each well within the suite's time on a busy machine.
class ImportHeldAtAnyStep : public ::testing::TestWithParam<long> {};
constexpr long kImportStepShares = 4;

TEST_P(ImportHeldAtAnyStep, IsLeftAloneByAStartAndKelmorCliOfAnotherComputer) {
    TempDir dir;
    const fs::path folder = dir / "school", parts = dir / "parts", theirs = dir / "theirs";
    fs::copy(DemoFolder(), folder, fs::copy_options::recursive);
    fs::copy(DemoFolder(), theirs, fs::copy_options::recursive);
    // The rooms another teacher exported from a copy of the school.
    SharedSelection rooms{};
    rooms[kSharedRooms] = true;
    const int edition = ReadIniEdition(EDITION_JUNIOR_HIGH, folder);
    ResetAllState();
    ASSERT_EQ(LoadDataFolder(theirs, edition, {}), 0);
    fs::create_directory(parts);
    ASSERT_TRUE(ExportSharedData(theirs, parts, rooms, CurrentSharedShape()));
    const FolderState fixture = ReadFolderState(folder);
    const bool otherHost = AnotherComputerCanBeMade();
    if (!otherHost) std::printf("no host name of its own for a child here: the importer keeps this one\n");
    const auto setUp = [&] {
        PutFolderState(folder, fixture);
        ResetAllState();
        ASSERT_EQ(LoadDataFolder(folder, edition, {}), 0);
    };
    const auto import = [&] {
        BecomeAnotherComputer();
        return RunSharedImport(folder, parts, rooms, CurrentSharedShape()).result == ImportResult::kDone;
    };
    int refused = 0, read = 0, held = 0;
    bool lastBegun = false;
    const std::string cli = "'" + std::string(KELMOR_CLI_PATH) + "' check '" + folder.string() + "' 2>&1";
    HoldEachStepWhileASecondProgramStarts(folder, setUp, import, [&](long firstPid) {
        const FolderLock look(folder);
        ASSERT_FALSE(look.Held()) << "the import does not hold the folder";
        EXPECT_EQ(look.Holder().pid, firstPid);
        if (otherHost) {
            EXPECT_EQ(look.Holder().host, kOtherComputer);
        }
        const std::string busy = FolderBusyText(look.Holder());
        const bool begun = ImportCutShort(folder);
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        // The window's start: the import's folders and the data files left alone.
        const bool started = RecoverImportAtStart(folder) && RecoverSplitAndSavesAtStart(folder);
        EXPECT_EQ(started, !begun);
        EXPECT_TRUE(SawBoxStartingWith(messages, busy)) << "the start does not say who works";
        // kelmor-cli at every fourth step and at each step where the import has begun or ended its
        // change of the data files, so that the test stays within the suite's time.
        const bool cliHere = held % 4 == 0 || begun != lastBegun;
        ++held;
        lastBegun = begun;
        if (!cliHere) return;
        const ProgramRun checked = RunProgram(cli);
        EXPECT_EQ(checked.output.find("next start"), std::string::npos) << checked.output;
        if (begun) {
            ++refused;
            EXPECT_NE(checked.status, 0);
            EXPECT_NE(checked.output.find("another program (computer " + look.Holder().host), std::string::npos)
                << checked.output;
        } else {
            ++read;
            EXPECT_EQ(checked.status, 0) << checked.output;
        }
    }, kImportStepShares, GetParam());
    std::printf("kelmor-cli refused at %d steps, read the folder at %d\n", refused, read);
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

INSTANTIATE_TEST_SUITE_P(FolderLockStart, ImportHeldAtAnyStep, ::testing::Range(0L, kImportStepShares));
