// The navigation panel: the items of its trees by school level and file-group mode, the commands
// its picks post, the screens each pick closes, the switch between the timetable and the
// print-layout mode, and the shared-entry switch.
#include "app/navigation_panel.h"
#include "shell/app_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/support/test_support.h"

namespace {

// Drives a real navigation panel against a recording host, which notes the commands posted and the
// screens closed and lets a test set open screens, a running wizard or a refusal. Each pick looks
// an item up by its text and hands it to the panel, and the test then reads the host's record. The
// fixture builds its panel on the first call of panel(), so settings that shape the trees have to
// be assigned before that call. The mode switches are checked through global state, and message
// boxes are answered by a script instead of a user.
class RecordingHost : public INavigationHost {
public:
    bool AnyScreenOpen() override { return screensOpen; }
    bool EditPeriod(int index) override {
        edited.push_back(index);
        return true;
    }
    void PostCommand(int commandId) override { commands.push_back(commandId); }
    // A screen among `refusing` keeps its unsaved input: then nothing of the call is closed.
    bool CloseScreens(const std::vector<int>& screenCodes) override {
        for (int screen : screenCodes)
            if (std::find(refusing.begin(), refusing.end(), screen) != refusing.end()) return false;
        // Codes pile up over several calls, so a test sees all closings since the last Clear,
        // duplicates included.
        closed.insert(closed.end(), screenCodes.begin(), screenCodes.end());
        return true;
    }
    bool WizardOpen() override { return wizardOpen; }
    void ShowImportExportDialog() override { ++importExport; }

    bool Closed(int screen) const { return std::find(closed.begin(), closed.end(), screen) != closed.end(); }
    // Forgets what was closed and posted so far.
    void Clear() {
        // The switches, `refusing`, `edited` and the import/export count keep their values, so a
        // host set up for a case stays set up.
        closed.clear();
        commands.clear();
    }

    bool screensOpen = false;
    bool wizardOpen = false;
    // `refusing` is input filled by the test; the other three are the record.
    std::vector<int> edited, commands, closed, refusing;
    int importExport = 0;
};

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

int ChildCount(QTreeWidget* tree, const char* group) {
    // Without the recursive flag the search covers top-level items alone. A missing group gives
    // -1, which differs from the 0 of a group without children.
    const QList<QTreeWidgetItem*> found = tree->findItems(Q(group), Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.first()->childCount();
}

QStringList TopLevelTexts(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
    return texts;
}

class NavigationPanelTest : public ::testing::Test {
protected:
    // Picks the item of a tree by its text, as a double click does.
    void Pick(QTreeWidget* tree, const char* text) {
        QTreeWidgetItem* item = panel().FindItem(tree, Q(text));
        // A failed ASSERT leaves Pick but not the test that called it, so the test runs on without
        // the pick and its later expectations fail too.
        ASSERT_NE(item, nullptr) << text;
        panel().PickItem(tree, item);
    }
    void PickTimetable(const char* text) { Pick(panel().TimetableTree(), text); }

    CNavigationPanelDlg& panel() {
        // Creation is put off so that a test can first set, say, g_fileGroupMode = 1 and get the
        // trees of that mode.
        if (!panel_) panel_ = std::make_unique<CNavigationPanelDlg>(nullptr, host);
        return *panel_;
    }

    // Members are destroyed in reverse order, so the panel goes first, while the host it was given
    // still exists. Keep the host declared above it.
    RecordingHost host;
    std::unique_ptr<CNavigationPanelDlg> panel_;
};

TEST_F(NavigationPanelTest, TreesFollowTheSchoolLevelAndTheFileGroupMode) {
    struct Case {
        int edition, fileGroupMode;
        int basics, displays;
        QStringList groups;
    };
    const QStringList all = {Q("期間"), Q("基礎"), Q("コマ"), Q("作成"), Q("表示"), Q("入出"), Q("予実"), Q("ｵﾌﾟｼｮﾝ")};
    // The edition changes the child counts (13 and 8 against 10 and 6) and the file-group mode
    // changes the groups. Mode 0 keeps the first five, so 入出, 予実 and ｵﾌﾟｼｮﾝ drop out.
    const Case cases[] = {
        {EDITION_SENIOR_HIGH, 1, 13, 8, all},
        {EDITION_JUNIOR_HIGH, 1, 10, 6, all},
        {EDITION_SENIOR_HIGH, 0, 13, 8, all.mid(0, 5)},
        {EDITION_JUNIOR_HIGH, 0, 10, 6, all.mid(0, 5)},
    };
    for (const Case& c : cases) {
        // The reset comes before the assignments, so no case inherits state from the one before. A
        // new panel per case is needed as well, since the fixture's panel is built just once.
        ResetAllState();
        g_settings.g_edition = c.edition;
        g_settings.g_fileGroupMode = c.fileGroupMode;
        CNavigationPanelDlg panel(nullptr, host);
        QTreeWidget* tree = panel.TimetableTree();
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " mode " << c.fileGroupMode);
        EXPECT_EQ(TopLevelTexts(tree), c.groups);
        EXPECT_EQ(ChildCount(tree, "基礎"), c.basics);
        EXPECT_EQ(ChildCount(tree, "表示"), c.displays);
        // These two groups and the print tree's headings below are the same in all four cases.
        EXPECT_EQ(ChildCount(tree, "コマ"), 3);
        EXPECT_EQ(ChildCount(tree, "作成"), 5);
        EXPECT_EQ(TopLevelTexts(panel.PrintToolTree()), (QStringList{Q("ｸﾗｽ"), Q("先生"), Q("教室"), Q("入出")}));
        EXPECT_EQ(tree->currentItem()->text(0), Q("期間")) << "the root item is selected";
        EXPECT_TRUE(panel.PrintToolTree()->isHidden());
        EXPECT_EQ(g_gridWork.g_printToolMode, 0);
    }
}

TEST_F(NavigationPanelTest, EveryItemPostsItsMenuCommand) {
    // Mode 1 gives the full set of groups. In mode 0 the items of the last three would not be
    // found, and Pick would fail on them.
    g_settings.g_fileGroupMode = 1;
    const struct {
        bool printTool;
        const char* text;
        int command;
    } cases[] = {
        {false, "期間", 32812},           {false, "科目名称設定（分担可能）", 32768}, {false, "ｸﾗｽ情報設定（分担可能）", 32806},
        {false, "選択群情報設定", 32863}, {false, "ｸﾗｽ別ｺﾏ設定", 32783},            {false, "ｺﾏ順決定", 32800},
        {false, "時間割作成", 32788},     {false, "生徒別時間割", 32906},            {false, "時間割削除", 32798},
        {false, "ｶﾘｷｭﾗﾑ実績表示", 32904}, {false, "試験時間割作成", 32807},          {true, "全先生（縦：時間）", 32825},
        {true, "教室別時間割", 32829},    {true, "PLDﾌｧｲﾙ削除", 32810},
    };
    for (const auto& c : cases) {
        // Clearing first lets the comparison with a one-element list catch a second command as
        // well as a wrong one.
        host.Clear();
        // The print tree is picked from without switching tabs, so the command posted does not
        // depend on which tree is visible.
        Pick(c.printTool ? panel().PrintToolTree() : panel().TimetableTree(), c.text);
        EXPECT_EQ(host.commands, std::vector<int>{c.command}) << c.text;
    }
}

TEST_F(NavigationPanelTest, GroupHeadingsWizardAndExpandingPostNothing) {
    PickTimetable("基礎");
    EXPECT_TRUE(host.commands.empty()) << "a group heading opens nothing";

    // A double click that only expanded a branch opens nothing until the next click.
    QTreeWidget* tree = panel().TimetableTree();
    // Expanding from code stands in for the first effect of a double click on a branch. The panel
    // then ignores the pick that follows.
    tree->findItems(Q("作成"), Qt::MatchExactly).first()->setExpanded(true);
    PickTimetable("ｺﾏﾁｪｯｸ");
    EXPECT_TRUE(host.commands.empty());
    // Pick goes straight to PickItem and produces no mouse click, so the signal is emitted by hand
    // to end the wait left by the expansion.
    emit tree->itemClicked(panel().FindItem(tree, Q("ｺﾏﾁｪｯｸ")), 0);
    PickTimetable("ｺﾏﾁｪｯｸ");
    EXPECT_EQ(host.commands, std::vector<int>{32785});

    host.Clear();
    host.wizardOpen = true;
    // The same item posts 32788 when no wizard is open, so the empty list here is due to the
    // wizard alone.
    PickTimetable("時間割作成");
    EXPECT_TRUE(host.commands.empty()) << "the set-up wizard is open";
}

TEST_F(NavigationPanelTest, APickClosesTheScreensOfThePreviousItem) {
    PickTimetable("時間割作成");
    // 時間割作成 is now the previous item. Its own command and closings are dropped so that the checks
    // below see later picks only.
    host.Clear();
    // 期間 opens a dialog: it closes nothing of 時間割作成 and does not become the previous item.
    PickTimetable("期間");
    EXPECT_FALSE(host.Closed(405));
    PickTimetable("ｺﾏﾁｪｯｸ");
    // These are the screens of 時間割作成. They close on this pick although 期間 came in between, because
    // a dialog item leaves the previous item unchanged.
    for (int screen : {405, 410, 409, 407, 408}) EXPECT_TRUE(host.Closed(screen)) << screen;
    EXPECT_EQ(host.commands, (std::vector<int>{32812, 32785}));
    EXPECT_EQ(panel().PreviousItem(), Q("ｺﾏﾁｪｯｸ"));

    host.Clear();
    PickTimetable("ｺﾏﾁｪｯｸ");
    EXPECT_FALSE(host.Closed(401)) << "the same item twice closes none of its own screens";
    // The plan screens close on a repeated pick too, unlike the item's own screens.
    for (int screen : {801, 802, 803, 804, 805}) EXPECT_TRUE(host.Closed(screen)) << "plan screen " << screen;

    host.Clear();
    PickTimetable("特別科目情報設定");
    PickTimetable("先生別ｺﾏ設定");
    // Clear ran before the first of the two picks, so this list is the union of what both closed.
    for (int screen : {201, 206, 605, 101, 301, 306, 606, 809}) EXPECT_TRUE(host.Closed(screen)) << screen;
    EXPECT_FALSE(host.Closed(806)) << "only the special-subject item closes its detail";
}

TEST_F(NavigationPanelTest, ScreenThatKeepsItsInputStopsThePick) {
    g_settings.g_fileGroupMode = 1;
    PickTimetable("行事情報設定");
    host.Clear();
    // The events screen has unsaved input and the user answers No.
    host.refusing = {210};
    PickTimetable("その他名称");
    // The previous item's screens are asked first. Their refusal ends the pick before the plan
    // screens are tried, before the command is posted and before the previous item changes.
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(host.Closed(210));
    EXPECT_FALSE(host.Closed(801)) << "the plan screens are not closed either";
    EXPECT_EQ(panel().PreviousItem(), Q("行事情報設定"));

    // A refusing plan screen stops it as well.
    host.refusing = {801};
    PickTimetable("その他名称");
    EXPECT_TRUE(host.commands.empty());
    // Here 210 agreed and was closed before 801 refused. A stopped pick therefore does not undo
    // closings already made.
    EXPECT_TRUE(host.Closed(210));

    host.refusing.clear();
    PickTimetable("その他名称");
    // The record was not cleared since the refusals, so a single command also shows that neither
    // stopped pick posted late.
    EXPECT_EQ(host.commands, std::vector<int>{32769});
    EXPECT_EQ(panel().PreviousItem(), Q("その他名称"));
}

TEST_F(NavigationPanelTest, DisplayScreensStayAmongDisplaysAndCloseAfterOtherItems) {
    g_settings.g_fileGroupMode = 1;
    // The panel remembers which displays it opened. They stay through further display and dialog
    // items and close together on the first pick of another kind.
    PickTimetable("全ｸﾗｽ時間割");
    PickTimetable("生徒別時間割");
    EXPECT_FALSE(host.Closed(501)) << "a display item keeps the displays open";
    PickTimetable("期間");
    EXPECT_FALSE(host.Closed(501)) << "a dialog item closes nothing";
    PickTimetable("時間割作成");
    EXPECT_TRUE(host.Closed(501));
    EXPECT_TRUE(host.Closed(557));
    EXPECT_TRUE(host.Closed(502)) << "the per-student display takes the per-class display with it";
    EXPECT_FALSE(host.Closed(503)) << "only the displays the panel opened";

    host.Clear();
    PickTimetable("行事情報設定");
    // Clear empties the host's record, not the panel's memory. If the panel still counted 501 as
    // open, this pick would close it again and the code would reappear.
    EXPECT_FALSE(host.Closed(501)) << "the display flags were cleared when they were closed";
    EXPECT_TRUE(host.Closed(405)) << "the creation screens of the item before";
}

TEST_F(NavigationPanelTest, SwitchingToThePrintToolWritesTheChangedTablesAndBack) {
    TempDir dir;
    AllocateSmallTables(EDITION_SENIOR_HIGH);
    // All three folders point to the temporary directory, so the table files can be looked for in
    // one place.
    g_settings.g_dataFolder = g_settings.g_fileFolder = g_settings.g_timetableFolder = dir.path();
    g_flags.g_timetableUnsaved = 1;
    // Both names start non-empty so that the later checks can tell that the switch cleared them.
    g_timetableFiles.g_openedTimetableName = "A";
    g_layoutSets.g_pldSetName = "B";
    ScriptedMessages boxes;
    boxes.Answer(IDNO);
    panel().SelectTab(1);
    EXPECT_TRUE(boxes.Saw("時間割データを保存していません。続けてよろしいですか。"));
    EXPECT_EQ(panel().Tabs()->currentIndex(), 0) << "No stays in the timetable mode";
    EXPECT_EQ(g_gridWork.g_printToolMode, 0);
    EXPECT_TRUE(panel().SharedEntryButton()->isEnabled());
    EXPECT_FALSE(FileExists(ResolveExistingPath(dir.path(), "KLMTEAB0.DAT")));

    // Marking the teacher table alone as changed separates the files: KLMTEAB0.DAT must appear,
    // the other three must not.
    g_store.g_teachersDirty = 1;
    boxes.Answer(IDYES);
    panel().SelectTab(1);
    EXPECT_EQ(g_gridWork.g_printToolMode, 1);
    EXPECT_FALSE(panel().PrintToolTree()->isHidden());
    EXPECT_TRUE(panel().TimetableTree()->isHidden());
    EXPECT_FALSE(panel().SharedEntryButton()->isEnabled());
    EXPECT_TRUE(g_timetableFiles.g_openedTimetableName.empty());
    EXPECT_TRUE(g_layoutSets.g_pldSetName.empty());
    EXPECT_TRUE(FileExists(ResolveExistingPath(dir.path(), "KLMTEAB0.DAT"))) << "the table changed is written";
    for (const char* file : {"KLMCLAB0.DAT", "KLMSBJB0.DAT", "KLMSTDB0.DAT"})
        EXPECT_FALSE(FileExists(ResolveExistingPath(dir.path(), file))) << file << ": an unchanged table is not";

    panel().SelectTab(0);
    EXPECT_EQ(g_gridWork.g_printToolMode, 0);
    EXPECT_TRUE(panel().SharedEntryButton()->isEnabled());
    EXPECT_TRUE(panel().PrintToolTree()->isHidden());
}

TEST_F(NavigationPanelTest, SharedEntryRefusesThePrintToolAndSwitchesOnlyForTheWholeYear) {
    TempDir dir;
    g_settings.g_fileFolder = dir.path();
    ScriptedMessages boxes;

    // Without a period list nothing changes.
    panel().ToggleSharedEntry();
    EXPECT_EQ(g_app.g_sharedEntryMode, 0);

    host.screensOpen = true;
    // One record from 0401 to 0331 is the whole year, so the period list passes and the open
    // screen is what stops the switch.
    WriteBytes(dir / "klmkik00.dat", "01,0401,0331,\r\n");
    boxes.Answer(IDOK);
    panel().ToggleSharedEntry();
    EXPECT_TRUE(boxes.Saw("全ての画面を閉じてください。"));
    EXPECT_EQ(g_app.g_sharedEntryMode, 0);
    host.screensOpen = false;

    // The second record ends on 0731 and so is not a whole year. With the screens closed, it alone
    // blocks the switch.
    WriteBytes(dir / "klmkik00.dat", "01,0401,0331,\r\n02,0401,0731,\r\n");
    boxes.Answer(IDOK);
    panel().ToggleSharedEntry();
    EXPECT_TRUE(boxes.Saw("通年以外の期間が存在するため、分担作成モードを切り替えられません。"));
    EXPECT_EQ(g_app.g_sharedEntryMode, 0);

    // The file is rewritten under the same panel, so the toggle has to go by the list as it stands
    // on disk at that moment.
    WriteBytes(dir / "klmkik00.dat", "01,0401,0331,\r\n");
    boxes.Answer(IDYES);
    panel().ToggleSharedEntry();
    EXPECT_EQ(g_app.g_sharedEntryMode, 1);
    EXPECT_EQ(panel().SharedEntryButton()->text(), Q("分担作成（有効）"));
    EXPECT_TRUE(panel().ImportExportButton()->isEnabled());
    panel().ImportExportButton()->click();
    EXPECT_EQ(host.importExport, 1);

    boxes.Answer(IDOK);
    // The refusal must also put the tab back to 0, or the tab bar would disagree with the mode.
    panel().SelectTab(1);
    EXPECT_TRUE(boxes.Saw("分担作成モードが有効のため、切り替えられません。"));
    EXPECT_EQ(panel().Tabs()->currentIndex(), 0);
    EXPECT_EQ(g_gridWork.g_printToolMode, 0);

    boxes.Answer(IDNO);
    // Turning shared entry off asks as well, and both the mode and the import/export button follow
    // the answer.
    panel().ToggleSharedEntry();
    EXPECT_EQ(g_app.g_sharedEntryMode, 1) << "No keeps shared entry on";
    boxes.Answer(IDYES);
    panel().ToggleSharedEntry();
    EXPECT_EQ(g_app.g_sharedEntryMode, 0);
    EXPECT_EQ(panel().SharedEntryButton()->text(), Q("分担作成（無効）"));
    EXPECT_FALSE(panel().ImportExportButton()->isEnabled());
}

TEST_F(NavigationPanelTest, LayoutFollowsTheSize) {
    panel().resize(300, 500);
    panel().show();
    // Delivers the pending show and resize events, so the geometry read below is the final one.
    QApplication::processEvents();
    EXPECT_EQ(panel().PeriodBar()->geometry(), QRect(35, 10, 260, 30));
    // QRect takes x, y, width, height. At 300 by 500 the tree keeps 10 pixels left, right and
    // below: 300 - 20 = 280 and 500 - 120 - 10 = 370. The period bar ends at 35 + 260 = 295.
    EXPECT_EQ(panel().TimetableTree()->geometry(), QRect(10, 120, 280, 370));
    // Both trees share one rectangle, so switching modes swaps them in place.
    EXPECT_EQ(panel().PrintToolTree()->geometry(), panel().TimetableTree()->geometry());
}

}  // namespace
