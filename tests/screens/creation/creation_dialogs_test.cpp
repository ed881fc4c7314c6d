// The run dialogs of the creation screen in the started program: the automatic-creation dialog
// starts from its defaults every time, refuses a stop count outside 0 to 999 without a run, runs
// nothing with NO and NO, and takes Escape before 実行 as a stop request; the optimisation dialog's
// close box stops the loop instead of leaving it to run under a dialog that has gone.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include "data/timetable/grids.h"
#include "engine/creation_host.h"
#include "engine/placement.h"
#include "engine/store_verifier.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/violation_list_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/models/creation/counter_recount.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// Each test starts the program afresh and opens the creation screen, then works through view_.
// Answers to dialogs and message boxes are registered before a command is dispatched, because the
// boxes open while DispatchCommand is still running; the results are read once it has returned.
class CreationDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(started_.started(), 1);
        frame().DispatchCommand(CMD_CREATE);
        // The cast gives null when the active child shows some other view. A fatal assertion in
        // SetUp makes gtest skip the test body, so the tests use view_ without checking it again.
        view_ = dynamic_cast<CScr3c0v*>(frame().ActiveChild()->View());
        ASSERT_NE(view_, nullptr);
    }
    CMainFrame& frame() { return started_.frame(); }
    // Adds the unplaced counts of both counter rows as the view last drew them, so a comparison
    // also shows whether the screen followed the grids.
    int Unplaced() const { return view_->CountersDrawn()[0][SHOWN_UNPLACED] + view_->CountersDrawn()[1][SHOWN_UNPLACED]; }

    // Members are built in this order and destroyed in reverse, so the scripted messages are in
    // place before the program starts and outlive it.
    ScriptedMessages messages_;
    StartedApp started_;
    CScr3c0v* view_ = nullptr;
};

TEST_F(CreationDialogsTest, TheRunDialogStartsFromItsDefaultsAndRefusesABadStopCount) {
    // The baseline for "nothing was placed". If it were 0, the later equalities would hold
    // whatever the run did.
    const int everything = Unplaced();
    ASSERT_GT(everything, 0);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CAutoCreateDlg::kDialogId, [&](QDialog& d) {
            EXPECT_TRUE(IsDlgButtonChecked(&d, CAutoCreateDlg::kPlaceYes));
            EXPECT_TRUE(IsDlgButtonChecked(&d, CAutoCreateDlg::kOptimiseOnce));
            EXPECT_FALSE(GetDlgItem(&d, CAutoCreateDlg::kWeekGroup)->isVisible()) << "one week only";
            EXPECT_EQ(GetDlgItemText(&d, CAutoCreateDlg::kStopCountEdit), "0");
            // 1000 is refused with a message, and nothing runs.
            EXPECT_TRUE(SetDlgItemText(&d, CAutoCreateDlg::kStopCountEdit, "1000"));
            // 1000 is one past the largest count allowed. The click has to leave the dialog open
            // and the counters as they were, so the same dialog can be corrected and run below.
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Unplaced(), everything);
            // NO and NO: the run places nothing, the screen draws again.
            EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kPlaceNo, true));
            EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kOptimiseNo, true));
            // Both methods are read before 実行 is clicked again: checking a radio button has to
            // reach the engine's settings by itself.
            EXPECT_EQ(g_engine.g_placementMethod, PLACE_NONE);
            EXPECT_EQ(g_engine.g_optimiseMethod, OPTIMISE_NONE);
            EXPECT_TRUE(SetDlgItemText(&d, CAutoCreateDlg::kStopCountEdit, "5"));
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        // This answers the refusal of 1000. It is queued before the dispatch because the box opens
        // inside the dialog callback above.
        messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    // One box in all: the refused count raised it, and the second 実行 with 5 raised none.
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].caption, "自動作成");
    // The accepted 5 became the engine's limit, and the refused 1000 left nothing behind.
    EXPECT_EQ(g_engine.g_redLimit, 5);
    EXPECT_EQ(Unplaced(), everything);
    EXPECT_EQ(view_->CountersDrawn(), RecountCounters(0));

    // Opened again: YES and １回 again, stop count 0. Escape before 実行 asks the run to stop, and
    // it asks at its first look.
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CAutoCreateDlg::kDialogId, [](QDialog& d) {
            EXPECT_TRUE(IsDlgButtonChecked(&d, CAutoCreateDlg::kPlaceYes));
            EXPECT_TRUE(IsDlgButtonChecked(&d, CAutoCreateDlg::kOptimiseOnce));
            EXPECT_EQ(GetDlgItemText(&d, CAutoCreateDlg::kStopCountEdit), "0");
            // QDialog calls reject() for the Escape key. Here it only leaves a request behind: the
            // dialog stays up, and the question comes after 実行 has started the run.
            d.reject();
            EXPECT_TRUE(d.isVisible()) << "Escape does not close it";
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    EXPECT_EQ(messages_.boxes().back().text, "自動作成を中止しますか。");
    EXPECT_EQ(Unplaced(), everything) << "stopped before its first piece";
    EXPECT_TRUE(VerifyStore().empty());
}

TEST_F(CreationDialogsTest, TheOptimisationDialogsCloseBoxStopsTheLoopWhichEndsBeforeTheDialog) {
    {
        ScriptedDialogs dialogs;
        // A run with the default choices comes first, so the optimisation has a placed timetable
        // to work on.
        dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        frame().DispatchCommand(CMD_CREATE_AUTO);
        // いいえ: nothing runs.
        dialogs.Press(COptimiseDlg::kDialogId, COptimiseDlg::kNoButton);
        frame().DispatchCommand(CMD_CREATE_OPTIMISE);
    }
    EXPECT_EQ(view_->DialogModeNow(), CScr3c0v::MODE_REST);
    EXPECT_TRUE(messages_.boxes().empty());

    // These live outside the callbacks because the timer fills them in during the dispatch and
    // they are checked after it.
    bool runningWhenClosed = false, stillOpenAfterClose = false;
    {
        ScriptedDialogs dialogs;
        // The typed form hands over the COptimiseDlg itself, which the callback needs in order to
        // call Running().
        dialogs.Answer<COptimiseDlg>(COptimiseDlg::kDialogId, [&](COptimiseDlg& d) {
            // The close box, as soon as the loop lets the window's messages through.
            QTimer::singleShot(0, &d, [&] {
                runningWhenClosed = d.Running();
                d.close();
                stillOpenAfterClose = d.isVisible();
            });
            // The click returns only when the loop has ended. The zero timer set above therefore
            // fires inside this call, once the loop handles events, and Running() is already false
            // on the next line.
            EXPECT_TRUE(ClickDlgButton(&d, COptimiseDlg::kYesButton));
            EXPECT_FALSE(d.Running());
            // The stopped loop still ends the dialog with 1, the value of QDialog::Accepted, and
            // not with the 0 of a rejected one.
            EXPECT_EQ(d.result(), 1);
        });
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_OPTIMISE);
    }
    EXPECT_TRUE(runningWhenClosed);
    EXPECT_TRUE(stillOpenAfterClose) << "the dialog stays until the loop has returned";
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "最適化を中止しますか。");
    EXPECT_EQ(messages_.boxes()[0].caption, "最適化");
    EXPECT_FALSE(view_->RunActive());
    EXPECT_EQ(view_->DialogModeNow(), CScr3c0v::MODE_REST);
    EXPECT_EQ(view_->CountersDrawn(), RecountCounters(0));
    EXPECT_TRUE(VerifyStore().empty());
}

TEST_F(CreationDialogsTest, TheViolationListShowsTheRowsOfTheChosenKind) {
    KELMOR_NEED_TEST_TOOLS("pdftotext");
    {
        ScriptedDialogs dialogs;
        // Placement only: conditions are left broken.
        dialogs.Answer(CAutoCreateDlg::kDialogId, [](QDialog& d) {
            EXPECT_TRUE(CheckDlgButton(&d, CAutoCreateDlg::kOptimiseNo, true));
            EXPECT_TRUE(ClickDlgButton(&d, CAutoCreateDlg::kExecuteButton));
        });
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    // The expected lists are collected before the dialog opens, one for each threshold, and are
    // compared below with what it shows.
    const std::vector<ViolationRow> considered = CollectViolationRows(g_rules.g_consideredThreshold);
    const std::vector<ViolationRow> absolute = CollectViolationRows(g_rules.g_absoluteThreshold);
    // The considered list must be strictly longer, or switching to the red rows could pass without
    // changing anything. The next check keeps the comparisons from running on empty lists.
    ASSERT_GT(considered.size(), absolute.size());
    ASSERT_FALSE(absolute.empty());
    TempDir out;
    const fs::path pdf = out / "abnormal.pdf";
    {
        // The provider is declared before its scoped use, so it is destroyed after that use has
        // ended.
        QtPdfPrinterProvider printer(QString::fromStdString(pdf.string()));
        ScopedPrinterProvider use(printer);
        ScriptedDialogs dialogs;
        dialogs.Answer<CAbnormalPieceListDlg>(CAbnormalPieceListDlg::kDialogId, [&](CAbnormalPieceListDlg& d) {
            EXPECT_EQ(d.Kind(), CAbnormalPieceListDlg::KIND_CONSIDERED);
            ASSERT_EQ(d.ShownCells().size(), considered.size());
            EXPECT_EQ(d.ShownCells().front(), ViolationRowColumns(considered.front().line));
            // Checking the button has to refill the list at once, since the cells and rows are
            // read straight afterwards.
            EXPECT_TRUE(CheckDlgButton(&d, CAbnormalPieceListDlg::kRedOnly, true));
            ASSERT_EQ(d.ShownCells().size(), absolute.size());
            for (const ViolationRow& row : d.Rows()) EXPECT_GE(row.level, g_rules.g_absoluteThreshold);
            // The printed list, after the question, on the printer.
            EXPECT_TRUE(ClickDlgButton(&d, CAbnormalPieceListDlg::kPrintButton));
            EXPECT_TRUE(ClickDlgButton(&d, CAbnormalPieceListDlg::kCloseButton));
        });
        messages_.Answer(IDYES);
        frame().DispatchCommand(CMD_CREATE_VIOLATIONS);
    }
    EXPECT_EQ(messages_.boxes().back().text, "印字してもよろしいですか。");
    ASSERT_TRUE(fs::exists(pdf));
    // The "-" makes pdftotext write to standard output. The title is searched for with the spaces
    // between its characters, as it is printed.
    EXPECT_NE(RunProgram("pdftotext '" + pdf.string() + "' - 2>/dev/null").output.find("異 常 コ マ 情 報 一 覧"),
              std::string::npos);
    EXPECT_EQ(view_->DialogModeNow(), CScr3c0v::MODE_REST);

    // With nothing broken at all the list says so and shows nothing.
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) SetClassCellFlags(c, day, p, 0);
    // The flags were cleared in the grid alone, so the command has to collect its rows anew to
    // notice. No dialog is scripted here, only the message.
    messages_.Answer(IDOK);
    frame().DispatchCommand(CMD_CREATE_VIOLATIONS);
    EXPECT_EQ(messages_.boxes().back().text, "異常コマはありません。");
}

}  // namespace
