// The plan-and-actual screens in the started program on the junior-high demo: the term dialog of
// 学期設定, 時数計算 (406) against kelmor-cli hours on the same timetable, and 単元入力 (801).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "app/timetable_file_dialog.h"
#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/dialog_items.h"
#include "screens/common/list_commands.h"
#include "screens/plan/hour_count_view.h"
#include "screens/plan/teaching_unit_view.h"
#include "screens/plan/term_settings_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/screens/plan/created_timetable.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

std::string TermBlock() { return std::string(g_store.g_termDates.data() + kTermDatesOffset, kTermDatesBytes); }

class TermDialog : public PieceScreenFixture {};

TEST_F(TermDialog, CancelOrRegisterUnchangedKeepsTheDatesAndRegisterWritesThem) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CTermSettingsDlg>(CTermSettingsDlg::kDialogId, [](CTermSettingsDlg& d) {
        d.TakePickedDate(TERM1_END, 8, 5);
        EXPECT_EQ(GetDlgItemText(&d, CTermSettingsDlg::kFirstFieldId + TERM1_END).toStdString(), " 8月 5日  ");
        ClickDlgButton(&d, CTermSettingsDlg::kCancelId);
    });
    frame().DispatchCommand(CMD_TERM_SETTINGS);
    EXPECT_EQ(TermBlock(), kDefaultTermDates);
    EXPECT_FALSE(fs::exists(started_.folder() / "gakibo.dat"));
    dialogs.Press(CTermSettingsDlg::kDialogId, CTermSettingsDlg::kRegisterId);
    frame().DispatchCommand(CMD_TERM_SETTINGS);
    EXPECT_FALSE(fs::exists(started_.folder() / "gakibo.dat")) << "登録 of the dates as read writes nothing";

    messages_.Answer(IDOK);
    dialogs.Answer<CTermSettingsDlg>(CTermSettingsDlg::kDialogId, [](CTermSettingsDlg& d) {
        d.TakePickedDate(TERM2_START, 7, 31);  // the day term 1 ends: refused
        d.TakePickedDate(TERM1_END, 7, 20);
        EXPECT_EQ(GetDlgItem(&d, CTermSettingsDlg::kFirstPickId + TERM1_START), nullptr);
        ClickDlgButton(&d, CTermSettingsDlg::kRegisterId);
    });
    frame().DispatchCommand(CMD_TERM_SETTINGS);
    EXPECT_TRUE(messages_.Saw("日付の入力にエラーがあります。"));
    EXPECT_EQ(ReadBytes(started_.folder() / "gakibo.dat"), "040107200901123101010331");
    EXPECT_EQ(TermBlock(), "040107200901123101010331");
}

class HourCountScreen : public PieceScreenFixture {
protected:
    HourCountScreen() : PieceScreenFixture(CreatedTimetable) {}
};

TEST_F(HourCountScreen, GradeOneTableEqualsTheCommandLine) {
    // The working timetable is the saved one: the screen counts it through its period timetable file.
    CTimetableFileDlg files(&frame());
    ASSERT_EQ(files.OpenTimetableFile("TEMP9999"), 1);
    frame().DispatchCommand(CMD_HOUR_COUNT);
    auto* view = Active<CScr3X0v>(SCREEN_HOUR_COUNT);
    ASSERT_NE(view, nullptr);
    view->OnSelectTarget(0);
    for (int k = 0; k < 8; ++k) view->OnDateSpin(2, false);
    ASSERT_EQ(view->Table().endMonth, 7);
    view->OnCalculate();
    const HourCountTable& table = view->Table();
    ASSERT_EQ(table.counts.size(), table.rows.size());
    ASSERT_FALSE(table.rows.empty());

    const ProgramRun run = RunProgram(std::string("\"").append(std::string(KELMOR_CLI_PATH)) + "\" hours \"" + started_.folder().string() +
                                      "\" --grade 1 --from 0401 --to 0731 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    std::istringstream in(run.output);
    std::string line;
    std::getline(in, line);
    int lines = 0, nonZero = 0;
    for (std::size_t c = 0; c < table.classes.size(); ++c)
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            ASSERT_TRUE(std::getline(in, line));
            std::istringstream fields(line);
            std::string cls, subject, hours;
            std::getline(fields, cls, '\t');
            std::getline(fields, subject, '\t');
            std::getline(fields, hours, '\t');
            EXPECT_EQ(cls, FieldText(table.classes[c].code.data(), CODE_LEN));
            EXPECT_EQ(std::stoi(hours), table.counts[r][c]) << cls << " " << subject;
            ++lines;
            if (table.counts[r][c] > 0) ++nonZero;
        }
    EXPECT_GT(nonZero, lines / 2);
    // ﾌｧｲﾙ > 印刷 asks first; No prints nothing.
    messages_.Answer(IDNO);
    frame().DispatchCommand(CMD_PRINT);
    EXPECT_TRUE(messages_.Saw("印字してもよろしいですか。"));
    // Switching to the teachers empties the table.
    view->OnScreenCommand(CScr3X0v::kTeacherModeCommand);
    EXPECT_TRUE(view->Table().counts.empty());
    EXPECT_TRUE(view->Table().rows.empty());
}

class TeachingUnitScreen : public PieceScreenFixture {};

TEST_F(TeachingUnitScreen, UnitsAddedInTheDialogAreWrittenAsTheScreenCloses) {
    frame().DispatchCommand(CMD_TEACHING_UNITS);
    auto* view = Active<SCRUNITINPUT>(SCREEN_TEACHING_UNITS);
    ASSERT_NE(view, nullptr);
    view->OnTeacherChosen(2);
    view->OnSubjectChosen(0);
    ScriptedDialogs dialogs;
    dialogs.Answer<CUnitEntryDlg>(CUnitEntryDlg::kDialogId, [](CUnitEntryDlg& d) {
        for (const char* name : {"説明文", "詩", "漢字"}) {
            SetDlgItemText(&d, CUnitEntryDlg::kNameId, QString::fromUtf8(name));
            SetDlgItemText(&d, CUnitEntryDlg::kHoursId, QStringLiteral("12"));
            d.OnRegister();
        }
        ClickDlgButton(&d, CUnitEntryDlg::kCloseId);
    });
    view->OnNewUnits();
    EXPECT_EQ(view->Rows(), 3);
    view->DragRow(0, 2);
    messages_.Answer(IDYES);
    view->SetSelectedRow(2);
    view->OnDeleteUnit();
    EXPECT_EQ(view->Rows(), 2);
    CloseActive();
    const std::string file = ReadBytes(started_.folder() / "tangen.dat");
    // The placeholder, then 詩 (number 2) and 説明文 (number 1): the drag keeps the numbers.
    ASSERT_EQ(file.size(), 3u * 79u);
    EXPECT_EQ(file.substr(79 + 22, 4), "2   ");
    EXPECT_EQ(file.substr(2 * 79 + 22, 4), "1   ");
    EXPECT_EQ(file.substr(79 + 61, 3), " 12");
}

}  // namespace
