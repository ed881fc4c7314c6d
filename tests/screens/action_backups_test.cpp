// One user action writes each file once at the most, so that the backup of every file it rewrites
// holds the file as it was before the action, in the data folder and in the period folders alike.
// The real program is started on a demo school, every file of the folder (period folders included)
// is read before and after a deletion made and saved as the user makes it: the row selected in the
// screen's list, Delete pressed, the question answered Yes, the screen closed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/files/data_file.h"
#include "data/periods/periods.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "screens/basic/master_list_view.h"
#include "screens/basic/senior_high_screens.h"
#include "tests/screens/basic/basic_screen_fixture.h"

namespace {

using basic_screen_test::PressKey;

// What says that a backup does not hold the state before the action: a file rewritten without its
// backup, or whose backup is not its bytes before (it was written twice), and a backup that changed
// while its file kept its bytes (a save of the same bytes turned it). A line each; empty when none.
std::string BackupFaults(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
    std::string faults;
    for (const auto& [name, bytes] : after) {
        const std::string backup = BackupPathOf(fs::path(name)).generic_string();
        if (backup == name || bytes == "<folder>") continue;
        const auto was = before.find(name);
        const auto kept = after.find(backup);
        if (was == before.end()) continue;
        if (was->second != bytes) {
            if (kept == after.end()) faults += "  no backup of " + name + "\n";
            else if (kept->second != was->second) faults += "  the backup of " + name + " is not its state before\n";
        } else {
            const auto keptBefore = before.find(backup);
            const bool same = keptBefore == before.end() ? kept == after.end()
                                                         : kept != after.end() && kept->second == keptBefore->second;
            if (!same) faults += "  the backup of " + name + " changed, the file did not\n";
        }
    }
    return faults;
}

// The names of the files the action rewrote.
std::string Rewritten(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
    std::string names;
    for (const auto& [name, bytes] : after)
        if (const auto was = before.find(name); was != before.end() && was->second != bytes) names += name + " ";
    return names;
}

class ActionBackups : public ::testing::Test {
protected:
    CMainFrame& frame() { return started_->frame(); }
    // The list of the screen the command opens, its first row deleted as the user deletes it, and
    // the screen closed.
    template <class View>
    void DeleteTheFirstRow(int command) {
        frame().DispatchCommand(command);
        Pump();
        CChildFrame* child = frame().ActiveChild();
        ASSERT_NE(child, nullptr);
        auto* view = dynamic_cast<View*>(child->View());
        ASSERT_NE(view, nullptr);
        CReportListCtrl& list = ListOf(*view);
        ASSERT_GT(list.GetItemCount(), 1);
        list.SelectItem(0);
        const std::size_t asked = messages_.boxes().size();
        messages_.Answer(IDYES);
        PressKey(&list, Qt::Key_Delete);
        ASSERT_EQ(messages_.boxes().size(), asked + 1) << "the question, answered Yes";
        child->close();
        Pump();
        ASSERT_EQ(frame().ActiveChild(), nullptr);
    }
    static CReportListCtrl& ListOf(CMasterListView& view) { return view.List(); }
    static CReportListCtrl& ListOf(CScr800v& view) { return *view.List(); }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<StartedApp> started_;
};

// The senior high's elective group 1: its generated special subjects and pieces go with it.
TEST_F(ActionBackups, AnElectiveGroupDeletedLeavesEveryBackupAtTheStateBefore) {
    started_ = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{}, SeniorDemoFolder());
    ASSERT_EQ(started_->started(), 1);
    const std::string group(g_store.g_electiveGroups[0].code, CODE_LEN);
    const auto before = FolderEntries(started_->folder());
    DeleteTheFirstRow<CScr800v>(CMD_ELECTIVE_GROUPS);
    const auto after = FolderEntries(started_->folder());
    EXPECT_EQ(Rewritten(before, after), "KLMPIEB0.DAT KLMSLCB0.DAT KLMSLLB0.DAT KLMSPEB0.DAT ");
    EXPECT_EQ(BackupFaults(before, after), "");
    EXPECT_EQ(after.at("KLMSLLB0.DAT").find(group), std::string::npos) << "the group is deleted";
}

// A class, teacher or room deleted in the whole year: its lessons and pieces go in the whole year and
// in the period, and the code dictionary the periods share is written into the period's folder
// too, keeping its backup there as in the data folder.
TEST_F(ActionBackups, MasterDataDeletedInTheWholeYearLeavesEveryBackupAtTheStateBeforeInThePeriodsToo) {
    const std::string period = std::string(kDemoPeriodFolder) + "/";
    for (const int command : {CMD_CLASSES, CMD_TEACHERS, CMD_ROOMS}) {
        SCOPED_TRACE(command);
        started_.reset();
        started_ = std::make_unique<StartedApp>(AddDemoPeriod);
        ASSERT_EQ(started_->started(), 1);
        ASSERT_EQ(g_periods.g_periodList.size(), 2u);
        const auto before = FolderEntries(started_->folder());
        DeleteTheFirstRow<CMasterListView>(command);
        const auto after = FolderEntries(started_->folder());
        const std::string rewritten = Rewritten(before, after);
        EXPECT_NE(rewritten.find(period + "KLMCODB0.DAT"), std::string::npos) << rewritten;
        EXPECT_NE(rewritten.find("KLMCODB0.DAT"), rewritten.find(period + "KLMCODB0.DAT")) << rewritten;
        EXPECT_EQ(BackupFaults(before, after), "");
    }
}

}  // namespace
