// Closing screens and the program: the screens with unsaved input ask first whichever way they are
// closed (their close button, the toolbar's 閉じる, a pick of the navigation panel, the close of
// the program), and stay open when the answer is No, when a pick of the panel then opens nothing;
// the program asks last and stays open at No.
#include <gtest/gtest.h>

#include <QToolBar>
#include <QTreeWidget>

#include "app/navigation_panel.h"
#include "app/startup_steps.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/exam/exam_table.h"
#include "models/print/print_tool.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"

namespace {

// The program's own last question, compared as a whole text, so that a box of a screen cannot be
// taken for it.
constexpr char kQuit[] = "終了してよろしいですか。";

// One screen that can hold unsaved input: the command that opens it, the number its open flag is
// read by, the global that marks its input as unsaved, and the exact text it must ask. The flag
// points into global state and owns nothing.
struct Unsaved {
    int command;
    int screen;
    int* flag;
    const char* question;
};

// Builds the table anew on each call. A test writes 1 through a row's flag to make its screen
// count as edited, without typing anything into it.
std::vector<Unsaved> UnsavedScreens() {
    auto& a = g_app;
    return {
        {CMD_EVENTS, SCREEN_EVENTS, &a.g_eventsEdited, "行事が変更されています。"},
        {CMD_EXAM_TIMETABLE, SCREEN_EXAM_TIMETABLE, &g_exam.g_examDirty,
         "試験時間割が保存されていません。 このまま終了してよろしいですか。"},
        {CMD_TOOL_TEACHER, SCREEN_TOOL_TEACHER, &g_printTool.g_printToolUnsaved[4],
         "変更データがＰＬＤファイルに保存されていません。 このまま終了してよろしいですか。"},
    };
}

enum class Way { CloseButton, CloseCommand, NavigationPick, ProgramClose };

// Closes the screen the chosen way; true when the program itself closed.
bool CloseBy(Way way, StartedApp& started, CChildFrame* child) {
    // Only the close of the program reports a result. The other ways return false whether or not
    // the screen closed, so a caller has to look at the child frames and the open flag as well.
    switch (way) {
    case Way::CloseButton: child->close(); return false;
    case Way::CloseCommand: started.frame().DispatchCommand(CMD_CLOSE_SCREEN); return false;
    // Stands for a pick by closing this one screen directly;
    // NavigationPickStopsWhileAScreenKeepsItsInput goes through the panel itself.
    case Way::NavigationPick: started.frame().CloseScreens({child->Screen()}); return false;
    case Way::ProgramClose: return started.frame().close();
    }
    return false;
}

TEST(Closing, ScreensWithUnsavedInputAskEveryWayAndStayOpenAtNo) {
    // Four ways by three screens make twelve runs, each with a program of its own. The trace names
    // the way and the row, as the assertions are the same for all of them.
    for (Way way : {Way::CloseButton, Way::CloseCommand, Way::NavigationPick, Way::ProgramClose}) {
        for (std::size_t i = 0; i < UnsavedScreens().size(); ++i) {
            SCOPED_TRACE("way " + std::to_string(int(way)) + " case " + std::to_string(i));
            // The unsaved flags are globals and outlive the program of the run before, so each run
            // resets the state before it starts.
            ResetAllState();
            // Declared before the program, and so destroyed after it: a box raised while the
            // program is torn down still meets the script.
            ScriptedMessages messages;
            StandInScreens screens;
            StartedApp started;
            ASSERT_EQ(started.started(), 1);
            const Unsaved u = UnsavedScreens()[i];
            started.frame().DispatchCommand(u.command);
            CChildFrame* child = started.frame().ActiveChild();
            ASSERT_NE(child, nullptr);
            *u.flag = 1;

            // Answers are queued before the close, because the box is raised and answered inside
            // that call.
            messages.Answer(IDNO);
            EXPECT_FALSE(CloseBy(way, started, child));
            // For the close of the program, the single box also shows that a No to the screen ends
            // the attempt before 終了してよろしいですか。 is asked.
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_EQ(messages.boxes()[0].text, u.question);
            EXPECT_EQ(started.frame().ChildFrames().size(), 1u);
            EXPECT_EQ(ScreenOpenFlag(u.screen), 1);
            EXPECT_TRUE(started.frame().isVisible());

            messages.Answer(IDYES);
            // The close of the program asks twice, first for the screen and then for itself, so it
            // needs a second Yes; the other ways ask once.
            if (way == Way::ProgramClose) messages.Answer(IDYES);  // 終了してよろしいですか。
            // The child pointer still holds here because the No above kept the screen open. After
            // this call it must not be used.
            EXPECT_EQ(CloseBy(way, started, child), way == Way::ProgramClose);
            EXPECT_TRUE(started.frame().ChildFrames().empty());
            EXPECT_EQ(ScreenOpenFlag(u.screen), 0);
        }
    }
}

TEST(Closing, NavigationPickStopsWhileAScreenKeepsItsInput) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    ASSERT_NE(g_navigationPanel, nullptr);
    CNavigationPanelDlg& panel = *g_navigationPanel;
    // An ASSERT in the lambda leaves only the lambda: a missing item is recorded as a failure, but
    // the test goes on after the pick.
    auto pick = [&](const char* text) {
        QTreeWidgetItem* item = panel.FindItem(panel.TimetableTree(), QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        panel.PickItem(panel.TimetableTree(), item);
        // The pick posts its command instead of running it, so the events have to be processed
        // before the open flags are read.
        Pump();
    };
    pick("行事情報設定");
    ASSERT_EQ(ScreenOpenFlag(SCREEN_EVENTS), 1);
    g_app.g_eventsEdited = 1;

    messages.Answer(IDNO);
    pick("その他名称");
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "行事が変更されています。");
    EXPECT_EQ(ScreenOpenFlag(SCREEN_EVENTS), 1);
    EXPECT_EQ(ScreenOpenFlag(SCREEN_OTHER_NAMES), 0) << "the pick posted its command";
    EXPECT_EQ(started.frame().ChildFrames().size(), 1u);

    // The same pick is made again, now with Yes: the events screen closes and the picked one opens
    // in its place, so the count of child frames stays 1.
    messages.Answer(IDYES);
    pick("その他名称");
    EXPECT_EQ(ScreenOpenFlag(SCREEN_EVENTS), 0);
    EXPECT_EQ(ScreenOpenFlag(SCREEN_OTHER_NAMES), 1);
    EXPECT_EQ(started.frame().ChildFrames().size(), 1u);
}

TEST(Closing, CreationScreenRefusesSilentlyWhileItRuns) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    started.frame().DispatchCommand(CMD_CREATE);
    CChildFrame* create = started.frame().ActiveChild();
    // Set by hand to stand for a creation in progress; no creation runs in this test. No answer is
    // queued either, since both attempts to close must be refused without a box.
    g_app.g_creationRunActive = 1;
    create->close();
    started.frame().DispatchCommand(CMD_CLOSE_SCREEN);
    EXPECT_EQ(started.frame().ChildFrames().size(), 1u);
    EXPECT_TRUE(messages.boxes().empty());
    // With only this flag put back, the same close goes through, which shows that the flag alone
    // held the screen.
    g_app.g_creationRunActive = 0;
    create->close();
    EXPECT_TRUE(started.frame().ChildFrames().empty());
}

TEST(Closing, ProgramAsksLastAndStaysOpenAtNo) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    // This screen has no unsaved input, so the first box must already be the program's own
    // question.
    started.frame().DispatchCommand(CMD_TEACHERS);
    messages.Answer(IDNO);
    EXPECT_FALSE(started.frame().close());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, kQuit);
    EXPECT_EQ(messages.boxes()[0].caption, "時間割作成システム");
    // The screen is still there after the No: a refused close of the program must not have closed
    // its screens on the way to the question.
    EXPECT_EQ(started.frame().ChildFrames().size(), 1u);
    messages.Answer(IDYES);
    EXPECT_TRUE(started.frame().close());
    EXPECT_TRUE(started.frame().ChildFrames().empty());
    EXPECT_EQ(g_app.g_mainFrameClosing, 0);
}

TEST(Closing, PrintLayoutsAreAskedAboutOnceWhenTheProgramCloses) {
    ScriptedMessages messages;
    StandInScreens screens;
    StartedApp started;
    started.frame().DispatchCommand(CMD_TOOL_TEACHER);
    // In this mode the close of the program asks about the layouts in its own words, which differ
    // from the screen's question in UnsavedScreens. Two boxes in all, this one and the program's
    // question, show that the screen does not ask a second time.
    g_gridWork.g_printToolMode = 1;
    g_printTool.g_printToolUnsaved[4] = 1;
    messages.Answer(IDYES);
    messages.Answer(IDYES);
    EXPECT_TRUE(started.frame().close());
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].text, "変更データがＰＬＤファイルに保存されていません。終了してよろしいですか。");
    EXPECT_EQ(messages.boxes()[1].text, kQuit);
}

TEST(Closing, UnsetSaturdayCounterpartKeepsTheProgramOpen) {
    ScriptedMessages messages;
    StartedApp started;
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_FIXED;
    s.g_alternateSaturday = 1;
    s.g_cycleDays = 11;
    s.g_saturdayLinks[3] = 83;
    // Makes sure that the settings above do produce a complaint; otherwise the close below would
    // be tried with nothing to stop it.
    ASSERT_FALSE(SaturdayLinkCheckText().empty());
    messages.Answer(IDOK);
    EXPECT_FALSE(started.frame().close());
    // One box means that the close stopped at the check and did not reach the program's own
    // question.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "１週目 火曜日 ３時間\nに何かを設定してください。");
    // The low four bits of the flags hold the kind of buttons; the mask leaves the icon and other
    // bits out of the comparison. A lone OK gives the user no way to close regardless.
    EXPECT_EQ(messages.boxes()[0].flags & 0xF, unsigned(MB_OK));
}

// The close of a program whose work (a timetable changed since it was opened) cannot be written,
// another program of this computer holding the data folder: one box says so and asks whether to try
// again; No keeps the program open with the work in hand, Yes tries again. Once the folder is free,
// the close writes the work into TEMP9999 and ends.
TEST(Closing, AHeldFolderKeepsTheProgramOpenWithItsWork) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) { SaveTimetableNamedByTheList(folder, "案"); }, DemoFolder(),
                       "案.KLM");
    ASSERT_EQ(started.started(), 1);
    TakeOneLessonOut();
    // The close writes only changed work, so the test depends on the removed lesson having set
    // this flag.
    ASSERT_EQ(g_placement.g_timetableModified, 1);
    // Counted after the lesson was taken out, so that the later comparisons are with the changed
    // timetable and not with the saved one.
    const int placed = PlacedClassCells();
    const fs::path folder = started.folder(), lock = folder / kFolderLockFileName;
    // The child takes the lock and is then stopped at its first disk step, with the lock in hand.
    // The removal is there to give it such a step, and its result does not matter.
    HeldChild other([&] { const FolderLock held(folder); if (!held.Held()) return false;
        static_cast<void>(RemoveFile(folder / "none"));
        return true;
    }, 0);
    ASSERT_TRUE(other.held());
    // Read once the child holds the folder, so that what the child did there is not counted as
    // written by the close.
    const FolderState held = ReadFolderState(folder);
    // The box names the holder (and since when its lock stands) and why the program stays open.
    const std::string holder =
        "コンピューター " + ThisProcessAsHolder().host + "、プロセス " + std::to_string(other.pid());
    const std::string refusal = "\n変更したデータを書き込めないため、終了できません。";
    // The first Yes answers the program's question, and each later answer belongs to one failed
    // try. So Yes, No gives two boxes, and Yes, Yes, No gives three: the question, a refusal tried
    // again, and a refusal given up.
    for (const std::vector<int>& answers : {std::vector<int>{IDYES, IDNO}, std::vector<int>{IDYES, IDYES, IDNO}}) {
        // The boxes of both rounds pile up in one list, so each round counts from where it began:
        // the list grows by two, then by three.
        const std::size_t boxes = messages.boxes().size();
        for (int answer : answers) messages.Answer(answer);
        EXPECT_FALSE(started.frame().close());
        ASSERT_EQ(messages.boxes().size(), boxes + answers.size()) << "one box for each try";
        EXPECT_EQ(messages.boxes()[boxes].text, kQuit);
        for (std::size_t b = boxes + 1; b < messages.boxes().size(); ++b)
            EXPECT_TRUE(messages.boxes()[b].text.find(holder) != std::string::npos &&
                        messages.boxes()[b].text.find(refusal) != std::string::npos)
                << messages.boxes()[b].text;
        EXPECT_TRUE(started.frame().isVisible());
        EXPECT_EQ(PlacedClassCells(), placed) << "the work in hand is kept";
        EXPECT_TRUE(ReadFolderState(folder) == held) << "a refused close wrote into the folder";
    }
    // Lets the child finish and give up the folder. This has to come before the last close, for
    // which only one Yes is queued.
    EXPECT_EQ(other.Release(), 0);
    messages.Answer(IDYES);
    EXPECT_TRUE(started.frame().close());
    ASSERT_TRUE(fs::exists(folder / "TEMP9999.KLM")) << "the work was not written";
    // The saved timetable still has the lesson that was taken out, so equal bytes would mean that
    // the old state was written instead of the work in hand.
    EXPECT_NE(ReadBytes(folder / "TEMP9999.KLM"), ReadBytes(folder / "案.KLM"));
    EXPECT_FALSE(fs::exists(lock));
}

// The same close where another computer holds the folder, which may be off: the box names it and
// offers to take its lock over. No keeps the program open with its work and writes nothing; Yes
// takes the lock over, writes the work and ends.
TEST(Closing, AFolderHeldByAnotherComputerIsOfferedForTakeOverAtTheClose) {
    ScriptedMessages messages;
    StartedApp started([](const fs::path& folder) { SaveTimetableNamedByTheList(folder, "案"); }, DemoFolder(),
                       "案.KLM");
    ASSERT_EQ(started.started(), 1);
    TakeOneLessonOut();
    const int placed = PlacedClassCells();
    // No second process is needed: a lock file that names another host is enough, since this
    // computer cannot look up whether that host's process still runs.
    FolderLockHolder other;
    other.host = "schoolpc-2";
    other.pid = 4242;
    other.started = 1;
    const fs::path lock = started.folder() / kFolderLockFileName;
    WriteBytes(lock, FolderLockText(other));
    const FolderState held = ReadFolderState(started.folder());
    // Yes to the program's question, then No to the offer to take the lock over.
    messages.Answer(IDYES);
    messages.Answer(IDNO);
    EXPECT_FALSE(started.frame().close());
    ASSERT_EQ(messages.boxes().size(), 2u);
    const std::string& offer = messages.boxes()[1].text;
    EXPECT_NE(offer.find("コンピューター schoolpc-2、プロセス 4242"), std::string::npos) << offer;
    EXPECT_NE(offer.find("コンピューター schoolpc-2 で\nこのプログラムがもう動いていない"), std::string::npos) << offer;
    EXPECT_EQ(PlacedClassCells(), placed) << "the work in hand is kept";
    EXPECT_TRUE(ReadFolderState(started.folder()) == held) << "a refused close wrote into the folder";

    // Yes to the question and Yes to the offer. With the two boxes of the refused close, that
    // makes the four counted below.
    messages.Answer(IDYES);
    messages.Answer(IDYES);
    EXPECT_TRUE(started.frame().close());
    ASSERT_EQ(messages.boxes().size(), 4u);
    ASSERT_TRUE(fs::exists(started.folder() / "TEMP9999.KLM")) << "the work was not written";
    EXPECT_NE(ReadBytes(started.folder() / "TEMP9999.KLM"), ReadBytes(started.folder() / "案.KLM"));
    EXPECT_FALSE(fs::exists(lock)) << "the lock taken over was not let go";
}

}  // namespace
