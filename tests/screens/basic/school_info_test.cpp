// The school information dialog and screen in the started program: 実行 writes KLMBAS00.DAT, a
// refused value changes nothing, a write that fails is told; the screen's slot grid and Saturday
// links, and what its close checks and writes.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "app/startup_dialog.h"
#include "data/files/basic_settings.h"
#include "data/files/file_util.h"
#include "data/state.h"
#include "data/timetable/grids.h"
#include "platform/dialog_items.h"
#include "screens/basic/cell_form.h"
#include "screens/basic/school_info_dialog.h"
#include "screens/basic/school_info_view.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "ui/spin_button.h"

namespace {
using namespace basic_screen_test;

using SchoolInformation = BasicScreenTest;

// Runs the dialog in edit mode as 学校情報設定 of the data-setting dialog does.
void RunFromDataSettingDialog() {
    // The owner is only constructed, and its handler is called directly. The handler runs the
    // modal dialog, so a caller has to queue its dialogs_.Answer before calling this.
    CDataSettingDlg owner;
    owner.OnSchoolInfo();
}

TEST_F(SchoolInformation, ExecuteWithValidValuesWritesTheBasicSettings) {
    const fs::path file = started_.folder() / "KLMBAS00.DAT";
    // The bytes from before the run are kept so that a write can be told from no write, whatever
    // else the file holds.
    const std::string before = ReadBytes(file);
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        EXPECT_EQ(d.CellText(SI_PERIODS), "6");
        // The upper end of the morning hint follows the periods cell: it reads 6 here and 7 after
        // the one press up below, before anything is executed.
        EXPECT_EQ(d.HintText(SI_MORNING), "(1～   6)");
        d.Spin(SI_PERIODS)->Press(true);  // 7 periods
        d.Spin(SI_YEAR)->Press(false);
        EXPECT_EQ(d.CellText(SI_PERIODS), "7");
        EXPECT_EQ(d.HintText(SI_MORNING), "(1～   7)");
        EXPECT_TRUE(ClickDlgButton(&d, CSchoolInfoDlg::kExecuteId));
    });
    const int year = g_settings.g_schoolYear;
    RunFromDataSettingDialog();
    EXPECT_NE(ReadBytes(file), before);
    EXPECT_EQ(g_settings.g_periodsPerDay, 7);
    EXPECT_EQ(g_settings.g_schoolYear, year - 1);
    // The checks above look at the settings in memory. Reading the file into g_settings and
    // checking the same two values again shows that the file holds them too.
    ASSERT_EQ(ReadBasicSettingsFile(started_.folder(), kBasicSettingsBaseName), 0);
    EXPECT_EQ(g_settings.g_periodsPerDay, 7);
    EXPECT_EQ(g_settings.g_schoolYear, year - 1);
    EXPECT_TRUE(messages_.boxes().empty());
}

// A day of three periods with a morning of two, as a school sets it here, is the day the folder
// holds when it is read again (at the start that follows, by every reader). The periods were weighed
// against the morning of four that stands before the file's own is read, and the day read as six.
TEST_F(SchoolInformation, ADayOfThreePeriodsWithAMorningOfTwoReadsBackAsSet) {
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        // The morning goes down first, from 4 to 2, and then the periods from 6 to 3. In this
        // order the morning stays within its range of 1 to the number of periods at every press.
        for (int press = 0; press < 2; ++press) d.Spin(SI_MORNING)->Press(false);
        for (int press = 0; press < 3; ++press) d.Spin(SI_PERIODS)->Press(false);
        EXPECT_EQ(d.CellText(SI_PERIODS), "3");
        EXPECT_EQ(d.CellText(SI_MORNING), "2");
        EXPECT_TRUE(ClickDlgButton(&d, CSchoolInfoDlg::kExecuteId));
    });
    RunFromDataSettingDialog();
    ASSERT_EQ(ReadBasicSettingsFile(started_.folder(), kBasicSettingsBaseName), 0);
    EXPECT_EQ(g_settings.g_periodsPerDay, 3);
    EXPECT_EQ(g_settings.g_morningPeriods, 2);
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(SchoolInformation, ZeroPeriodsAreRefusedAndNothingChanges) {
    const fs::path file = started_.folder() / "KLMBAS00.DAT";
    const std::string before = ReadBytes(file);
    // A copy, because g_settings is the live state that the dialog works on. The checks at the end
    // compare the two.
    const SettingsState settings = g_settings;
    // Queued before the dialog runs, since the message box comes up inside the click on the
    // execute button.
    messages_.Answer(IDOK);
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        d.EditItem(SI_PERIODS);
        d.Form().Editor().setText("0");
        // Ending the edit puts the typed text into the cell. The cell accepts 0, so the refusal
        // has to come from the execute button and not from the editor.
        d.Form().EndCellEdit();
        EXPECT_EQ(d.CellText(SI_PERIODS), "0") << "the cell takes 0 to 999";
        ClickDlgButton(&d, CSchoolInfoDlg::kExecuteId);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // The modal run has to be ended by hand after a refusal. In edit mode quitting asks
        // nothing, which is why exactly one box is expected below.
        ClickDlgButton(&d, CSchoolInfoDlg::kQuitId);
    });
    RunFromDataSettingDialog();
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "１日時限数の入力にエラーがありました。");
    EXPECT_EQ(messages_.boxes()[0].caption, "学校情報");
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(g_settings.g_periodsPerDay, settings.g_periodsPerDay);
    EXPECT_EQ(g_settings.g_timetableMode, settings.g_timetableMode);
}

TEST_F(SchoolInformation, AFailedWriteIsToldAndKeepsANewDataSetOpen) {
    // A folder that does not exist makes the write fail while the started program's own files stay
    // as they are.
    g_settings.g_dataFolder = started_.folder() / "no-such-folder";
    // One answer for each of the two dialogs run below, as each meets the failed write once.
    messages_.Answer(IDOK);
    messages_.Answer(IDOK);
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        ClickDlgButton(&d, CSchoolInfoDlg::kExecuteId);
        EXPECT_TRUE(d.isVisible());
        // reject() leaves without the question that the quit button asks in a new data set. That
        // question would need a third answer and would upset the count of two boxes.
        d.reject();
    });
    CSchoolInfoDlg newData;
    // This flag alone separates the two runs: with it the failed write keeps the dialog open,
    // without it the same click closes the dialog as accepted.
    newData.newData = 1;
    EXPECT_EQ(newData.DoModal(), QDialog::Rejected);
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        ClickDlgButton(&d, CSchoolInfoDlg::kExecuteId);
    });
    CSchoolInfoDlg edit;
    EXPECT_EQ(edit.DoModal(), QDialog::Accepted) << "an existing data set goes on after the message";
    ASSERT_EQ(messages_.boxes().size(), 2u);
    EXPECT_EQ(messages_.boxes()[0].text, "KLMBAS00.DATが書き込めませんでした。");
}

TEST_F(SchoolInformation, QuitAsksInANewDataSetAndTabWalksTheCells) {
    // The answers are used in order: the first quit gets No and stays, the second gets Yes and
    // ends the modal run.
    messages_.Answer(IDNO);
    messages_.Answer(IDYES);
    dialogs_.Answer<CSchoolInfoDlg>(CSchoolInfoDlg::kDialogId, [](CSchoolInfoDlg& d) {
        EXPECT_EQ(GetDlgItemText(&d, CSchoolInfoDlg::kQuitId), "終 了(&X)");
        // A click on the year cell does nothing; the others edit.
        auto& form = d.Form();
        // The point lies two pixels inside the top left corner of cell 0, the year. The event goes
        // straight to the form, so the result does not depend on where the window stands.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(form.Cell(0).left + 2, form.Cell(0).top + 2),
                          QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &click);
        EXPECT_EQ(form.EditingIndex(), -1);
        d.EditItem(SI_MORNING);
        QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
        // The editor is sent a focus loss with the Tab reason instead of a key press; that reason
        // is what moves the edit on to the next cell.
        QApplication::sendEvent(&form.Editor(), &tab);
        EXPECT_EQ(form.EditingIndex(), 0) << "from the morning periods Tab goes back to the year";
        ClickDlgButton(&d, CSchoolInfoDlg::kQuitId);
        EXPECT_TRUE(d.isVisible()) << "No keeps it open";
        ClickDlgButton(&d, CSchoolInfoDlg::kQuitId);
    });
    CSchoolInfoDlg dialog;
    dialog.newData = 1;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(messages_.boxes().size(), 2u);
    EXPECT_EQ(messages_.boxes()[0].text, "終了してよろしいですか。");
}

TEST_F(SchoolInformation, ScreenStepsCellsAndSavesTheSlotAttributesOnClose) {
    const fs::path basic = started_.folder() / "KLMBAS00.DAT";
    // Both files are kept because the close is expected to write the slot attributes and leave the
    // basic settings alone.
    const std::string basicBefore = ReadBytes(basic);
    const std::string slotsBefore = ReadBytes(started_.folder() / "KLMATRB0.DAT");
    auto* view = Open<CSchoolInfoView>(CMD_SCHOOL_INFO);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(GetSchoolSlotState(2, 2), 0);
    const QPoint cell = view->GridCellCentre(2, 2);
    view->OnLButtonDown(cell.x(), cell.y());
    EXPECT_EQ(GetSchoolSlotState(2, 2), -11);
    view->OnLButtonDown(cell.x(), cell.y());
    EXPECT_EQ(GetSchoolSlotState(2, 2), -22);
    // After the right click a left click gives -11, the same step as from the 0 at the start, so
    // the cell does not go on from -22.
    view->OnRButtonDown(cell.x(), cell.y());
    view->OnLButtonDown(cell.x(), cell.y());
    EXPECT_EQ(GetSchoolSlotState(2, 2), -11);
    CloseActive();
    EXPECT_TRUE(frame().ChildFrames().empty());
    // The cell began at 0 and is left at -11, so the saved attributes must differ from those read
    // before.
    EXPECT_NE(ReadBytes(started_.folder() / "KLMATRB0.DAT"), slotsBefore);
    EXPECT_EQ(ReadBytes(basic), basicBefore) << "links unchanged: the basic settings are not rewritten";
}

// The demo made a fixed two-week arrangement before the start.
void FixedTwoWeeks(const fs::path& folder) {
    std::string text = ReadBytes(folder / "KLMBAS00.DAT");
    std::vector<std::string> lines;
    // Splits the text at each line end. The last line must end in \r\n as well, because start
    // always steps over that pair to reach the next line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // The indexes count from zero, so this is the eighth line. Numbers are right-aligned in fields
    // four characters wide, and the replacements have to keep that width.
    lines[7] = "   6";
    lines[19] = "   2   0   0   0   0   0   0";
    lines[26] = "   1";
    WriteBytes(folder / "KLMBAS00.DAT", CrLf(lines));
}

class FixedTwoWeekSchool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    ScriptedMessages messages_;
    // Members are built in the order they are declared, so messages_ exists before the program
    // starts and is destroyed after it.
    StartedApp started_{FixedTwoWeeks};
};

TEST_F(FixedTwoWeekSchool, LinksAreSteppedCheckedOnCloseAndWritten) {
    // Confirms that the edited lines were taken up at the start; the day steps below rely on a
    // cycle of 11 days.
    ASSERT_EQ(g_settings.g_timetableMode, TT_MODE_FIXED);
    ASSERT_EQ(g_settings.g_cycleDays, 11);
    const fs::path basic = started_.folder() / "KLMBAS00.DAT";
    started_.frame().DispatchCommand(CMD_SCHOOL_INFO);
    auto* view = dynamic_cast<CSchoolInfoView*>(started_.frame().ActiveChild()->View());
    ASSERT_NE(view, nullptr);
    // The day column steps Saturday period 3's empty link: day 1 period 1, day 2 period 1 ...
    const QPoint day = view->LinkCellCentre(3, 1);
    view->OnLButtonDown(day.x(), day.y());
    EXPECT_EQ(g_settings.g_saturdayLinks[3], 11);
    // A link is ten times the day plus the period. Six more clicks take 11 through 21, 31, 41, 51
    // and 71 to 81, passing over 61.
    for (int k = 0; k < 6; ++k) view->OnLButtonDown(day.x(), day.y());
    EXPECT_EQ(g_settings.g_saturdayLinks[3], 81) << "day 6 is skipped";
    // The period column steps within the day.
    const QPoint period = view->LinkCellCentre(3, 2);
    // Two clicks take 81 through 82 to 83: the day stays 8 and only the period changes.
    view->OnLButtonDown(period.x(), period.y());
    view->OnLButtonDown(period.x(), period.y());
    EXPECT_EQ(g_settings.g_saturdayLinks[3], 83);
    // Its target is marked at the next grid click, and is left alone by clicks.
    const QPoint cell = view->GridCellCentre(1, 1);
    // This click serves to refresh the grid: the link now points at day 8, period 3, and that cell
    // shows as -90 afterwards.
    view->OnLButtonDown(cell.x(), cell.y());
    EXPECT_EQ(GetSchoolSlotState(8, 3), -90);
    const QPoint target = view->GridCellCentre(8, 3);
    view->OnLButtonDown(target.x(), target.y());
    EXPECT_EQ(GetSchoolSlotState(8, 3), -90);

    // The partner cell (day 2, period 3) is empty: the screen stays and says where.
    messages_.Answer(IDOK);
    // Day 8 is the Tuesday of the second week, six days after day 2, so the message names Tuesday
    // of week 1, period 3.
    started_.frame().ActiveChild()->close();
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "１週目 火曜日 ３時間\nに何かを設定してください。");
    ASSERT_EQ(started_.frame().ChildFrames().size(), 1u);
    const QPoint partner = view->GridCellCentre(2, 3);
    // One click fills the empty partner cell, which is all the check asked for, so the next close
    // goes through without a message.
    view->OnLButtonDown(partner.x(), partner.y());
    started_.frame().ActiveChild()->close();
    Pump();
    EXPECT_TRUE(started_.frame().ChildFrames().empty());
    // Reads the links back from the file, so that the 83 checked next is not just the value left
    // in memory by the clicks.
    ASSERT_EQ(ReadBasicSettingsFile(started_.folder(), kBasicSettingsBaseName), 0);
    EXPECT_EQ(g_settings.g_saturdayLinks[3], 83) << "the links were written as the screen closed";
    // This is the row that began as 2 followed by zeros. Link 3 stands in its fourth field, and 83
    // fills that field as two blanks and two digits.
    EXPECT_NE(ReadBytes(basic).find("   2   0   0  83"), std::string::npos);
}

}  // namespace
