// The plan-and-actual screens in the started program on the junior-high demo: the term dialog of
// 学期設定, 時数計算 (406) against kelmor-cli hours on the same timetable, and 単元入力 (801).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <QTest>

#include "app/timetable_file_dialog.h"
#include "data/files/plan_base_files.h"
#include "data/files/read_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/teaching_units.h"
#include "models/plan/term_dates.h"
#include "platform/dialog_items.h"
#include "screens/common/list_commands.h"
#include "screens/common/screen_canvas.h"
#include "screens/plan/curriculum_view.h"
#include "screens/plan/hour_count_view.h"
#include "screens/plan/teaching_unit_view.h"
#include "screens/plan/term_settings_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/screens/pieces/piece_screen_fixture.h"
#include "tests/screens/plan/created_timetable.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/ui/list_test_support.h"
#include "ui/drawn_canvas.h"
#include "ui/spin_button.h"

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

// Another program registers its term dates while this window's 学期設定 is open. 登録 is refused,
// naming gakibo.dat in a box captioned as the menu names the dialog. はい (read the folder again)
// leaves the open dialog showing the other's dates, the file as the other left it. In a second
// round, No and then Yes to saving over the other's dates writes this window's (the question naming
// the date it undoes), and gakibo.BAK keeps the other's.
TEST_F(TermDialog, ARefusedRegisterShowsTheFoldersDatesWhenReadAgainOrSavesOverThemOnTheUsersWord) {
    const fs::path folder = started_.folder();
    const auto registerElsewhere = [&folder](int endDay) {
        return RunAsAnotherProgram([&folder, endDay] {
            ForgetReadFiles();
            TermDates dates = ReloadTermDates(folder);
            const std::string end = "07" + std::to_string(endDay);
            std::memcpy(dates.text.data() + 4 * TERM1_END, end.data(), 4);
            return RegisterTermDates(folder, dates) == 1;
        });
    };
    ScriptedDialogs dialogs;
    std::string theirs;
    dialogs.Answer<CTermSettingsDlg>(CTermSettingsDlg::kDialogId, [&](CTermSettingsDlg& d) {
        ASSERT_EQ(registerElsewhere(25), 0);
        theirs = ReadBytes(folder / "gakibo.dat");
        d.TakePickedDate(TERM1_END, 8, 5);
        messages_.Answer(IDYES);  // データフォルダーを読み直しますか。
        ClickDlgButton(&d, CTermSettingsDlg::kRegisterId);
        EXPECT_EQ(GetDlgItemText(&d, CTermSettingsDlg::kFirstFieldId + TERM1_END).toStdString(), " 7月25日  ");
        ClickDlgButton(&d, CTermSettingsDlg::kCancelId);
    });
    frame().DispatchCommand(CMD_TERM_SETTINGS);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].caption, "学期設定");
    EXPECT_NE(messages_.boxes()[0].text.find("\ngakibo.dat\n"), std::string::npos) << messages_.boxes()[0].text;
    EXPECT_EQ(ReadBytes(folder / "gakibo.dat"), theirs);
    EXPECT_EQ(TermBlock(), theirs);

    dialogs.Answer<CTermSettingsDlg>(CTermSettingsDlg::kDialogId, [&](CTermSettingsDlg& d) {
        ASSERT_EQ(registerElsewhere(28), 0);
        theirs = ReadBytes(folder / "gakibo.dat");
        d.TakePickedDate(TERM1_END, 8, 5);
        messages_.Answer(IDNO);   // データフォルダーを読み直しますか。
        messages_.Answer(IDYES);  // 別のプログラムの変更の上に保存しますか。
        ClickDlgButton(&d, CTermSettingsDlg::kRegisterId);
    });
    frame().DispatchCommand(CMD_TERM_SETTINGS);
    ASSERT_EQ(messages_.boxes().size(), 3u);
    EXPECT_NE(messages_.boxes()[2].text.find("gakibo.dat\n　学期：1学期の終わり 7/28 → 8/5\n"), std::string::npos)
        << messages_.boxes()[2].text;
    EXPECT_EQ(ReadBytes(folder / "gakibo.dat").substr(4 * TERM1_END, 4), "0805");
    EXPECT_EQ(ReadBytes(folder / "gakibo.BAK"), theirs);
}

class TargetClassDialog : public PieceScreenFixture {};

// 対象ｸﾗｽ選択: a click on a row of the band list switches its mark; the spin buttons step the months
// within 1 to 12; 実 行 refuses an end before the start in school-year order; 取 消 puts every mark and
// month back.
TEST_F(TargetClassDialog, MarksAndMonthsAreTakenOnRunAndPutBackOnCancel) {
    const std::vector<std::string> names = {Sjis("1年1組"), Sjis("1年2組"), Sjis("1年3組")};
    std::vector<int> marks(3, 1);
    int start = 4, end = 3;
    CTargetClassDlg dialog(names, marks, start, end, true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CBandListTable& table = dialog.Table();
    EXPECT_EQ(table.rowCount, 3);
    EXPECT_EQ(table.columnCount, 2);
    DrawRect cell{};
    table.GetCellRect(&cell, 1, 1, 0);
    QTest::mouseClick(dialog.Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 2, cell.top + 2));
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 1}));
    // A click on the header switches nothing.
    QTest::mouseClick(dialog.Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 2, table.top + 2));
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 1}));

    auto* startSpin = static_cast<CSpinButton*>(GetDlgItem(&dialog, CTargetClassDlg::kStartMonthId));
    ASSERT_NE(startSpin, nullptr);
    ASSERT_TRUE(startSpin->isVisible());
    for (int k = 0; k < 3; ++k) startSpin->Press(false);  // 4 to 1
    startSpin->Press(false);
    EXPECT_EQ(dialog.StartMonth(), 1) << "the month stops at 1";
    auto* endSpin = static_cast<CSpinButton*>(GetDlgItem(&dialog, CTargetClassDlg::kEndMonthId));
    for (int k = 0; k < 10; ++k) endSpin->Press(true);  // 3 to 12
    EXPECT_EQ(dialog.EndMonth(), 12) << "the month stops at 12";
    messages_.Answer(IDOK);
    dialog.OnRun();
    EXPECT_TRUE(messages_.Saw("終了月は開始月の関係に誤りがあります。")) << "January follows December";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(start, 4);

    ClickDlgButton(&dialog, CTargetClassDlg::kCancelId);
    EXPECT_EQ(marks, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 3);

    // The display mode shows no months: its spin buttons are hidden, and 実 行 takes the marks.
    CTargetClassDlg shown(names, marks, start, end, false);
    shown.show();
    EXPECT_FALSE(GetDlgItem(&shown, CTargetClassDlg::kStartMonthId)->isVisible());
    shown.ToggleClass(0);
    ClickDlgButton(&shown, CTargetClassDlg::kRunId);
    EXPECT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 1}));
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

class TeachingUnitScreen : public PieceScreenFixture {
protected:
    // Opens 単元入力 through its command, picks the second teacher's first subject and enters the
    // units named, 12 hours each, in the entry dialog; the screen's view (nullptr when none opened).
    SCRUNITINPUT* EnterUnits(std::initializer_list<const char*> names) {
        frame().DispatchCommand(CMD_TEACHING_UNITS);
        auto* view = Active<SCRUNITINPUT>(SCREEN_TEACHING_UNITS);
        if (!view) return nullptr;
        view->OnTeacherChosen(2);
        view->OnSubjectChosen(0);
        ScriptedDialogs dialogs;
        dialogs.Answer<CUnitEntryDlg>(CUnitEntryDlg::kDialogId, [&](CUnitEntryDlg& d) {
            for (const char* name : names) {
                SetDlgItemText(&d, CUnitEntryDlg::kNameId, QString::fromUtf8(name));
                SetDlgItemText(&d, CUnitEntryDlg::kHoursId, QStringLiteral("12"));
                d.OnRegister();
            }
            ClickDlgButton(&d, CUnitEntryDlg::kCloseId);
        });
        view->OnNewUnits();
        return view;
    }
    // Another window on the same folder enters the unit "other" and closes its screen: 0 once
    // tangen.dat holds it.
    int AnotherProgramSavesItsUnit() {
        const fs::path folder = started_.folder();
        return RunAsAnotherProgram([folder] {
            ForgetReadFiles();
            return ReadTeachingUnitFile(folder) == 1 && AddTeachingUnit("T000000001", "L000000001", "other", "O", 3) == 0 &&
                   WriteTeachingUnitFile(folder) == 1;
        });
    }
};

TEST_F(TeachingUnitScreen, UnitsAddedInTheDialogAreWrittenAsTheScreenCloses) {
    auto* view = EnterUnits({"説明文", "詩", "漢字"});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Rows(), 3);
    // The list's painter draws the pair's units with the running total of their hours.
    {
        RecordingDrawContext dc;
        view->Table().DrawRows(dc);
        EXPECT_EQ(list_test::RowTexts(dc, view->Table(), 2), (std::vector<std::string>{"3", " 漢字", "", " 12", " 36", "<none>"}));
    }
    // A drag with the mouse from the first row onto the third puts the unit in front of it.
    auto* canvas = view->findChild<CScreenCanvas*>();
    ASSERT_NE(canvas, nullptr);
    const DrawPoint from = ListCellPoint(view->Table(), view->Bar(), 0, 1);
    const DrawPoint to = ListCellPoint(view->Table(), view->Bar(), 2, 1);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
    QTest::mouseMove(canvas, QPoint(to.x, to.y));
    EXPECT_EQ(view->SelectedRow(), 2);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    {
        RecordingDrawContext dc;
        view->Table().DrawRows(dc);
        EXPECT_EQ(list_test::CellText(dc, view->Table(), 1, 1), " 説明文");
    }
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

TEST_F(TeachingUnitScreen, CloseAfterAnotherProgramSavedItsUnitsWritesNothingAndNamesTheFile) {
    auto* view = EnterUnits({"説明文"});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Rows(), 1);
    // Another window on the same folder enters a unit of its own and closes its screen.
    const fs::path folder = started_.folder();
    ASSERT_EQ(AnotherProgramSavesItsUnit(), 0);
    const std::string theirs = ReadBytes(folder / "tangen.dat");
    ASSERT_NE(theirs.find("other"), std::string::npos);
    const auto before = FolderEntries(folder);
    messages_.Answer(IDNO);  // データフォルダーを読み直しますか。
    messages_.Answer(IDNO);  // 別のプログラムの変更の上に保存しますか。
    CloseActive();
    ASSERT_GE(messages_.boxes().size(), 2u);
    const ScriptedMessages::Box& box = messages_.boxes()[messages_.boxes().size() - 2];
    EXPECT_EQ(box.caption, "単元情報");
    EXPECT_EQ(box.text.rfind("次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\ntangen.dat\n保存を中止しました。", 0),
              0u)
        << box.text;
    EXPECT_NE(box.text.find("データフォルダーを読み直しますか。"), std::string::npos) << box.text;
    EXPECT_EQ(EntryDifferences(before, FolderEntries(folder)), "");
    // At No the window keeps its unit (the placeholder and the one entered), not the other's.
    EXPECT_EQ(g_periods.g_teachingUnits.size(), 2u);
}

// Whether the window's units hold one named so (its name's first bytes).
bool HoldsUnit(const std::string& name) {
    const std::string bytes = Sjis(name);
    for (const TeachingUnitRec& unit : g_periods.g_teachingUnits)
        if (std::string(unit.unitName, sizeof unit.unitName).rfind(bytes, 0) == 0) return true;
    return false;
}

// Another program saved a unit of its own while this window entered one. At the close's refusal,
// はい (read the folder again) leaves the window showing the other's unit and none of its own, the
// folder as the other left it; the next close then saves on the other's file asking nothing. Before,
// the read again took the period's tables alone: the window kept its unit and every later close was
// refused until the program was started again.
TEST_F(TeachingUnitScreen, ReadingTheFolderAgainAfterARefusedCloseShowsTheOthersUnitsAndTheNextCloseSaves) {
    ASSERT_NE(EnterUnits({"説明文"}), nullptr);
    const fs::path folder = started_.folder();
    ASSERT_EQ(AnotherProgramSavesItsUnit(), 0);
    const auto theirs = FolderEntries(folder);
    const std::size_t boxes = messages_.boxes().size();
    messages_.Answer(IDYES);  // データフォルダーを読み直しますか。
    CloseActive();
    ASSERT_EQ(messages_.boxes().size(), boxes + 1);
    EXPECT_EQ(EntryDifferences(theirs, FolderEntries(folder)), "");
    EXPECT_TRUE(HoldsUnit("other"));
    EXPECT_FALSE(HoldsUnit("説明文"));

    ASSERT_NE(EnterUnits({"詩"}), nullptr);
    CloseActive();
    EXPECT_EQ(messages_.boxes().size(), boxes + 1) << messages_.boxes().back().text;
    const std::string file = ReadBytes(folder / "tangen.dat");
    EXPECT_NE(file.find("other"), std::string::npos);
    EXPECT_NE(file.find(Sjis("詩")), std::string::npos);
    EXPECT_EQ(file.find(Sjis("説明文")), std::string::npos);
}

// A unit kept after its refusal (No, No) waits in the window: the next close is refused again and
// writes nothing; at No and then Yes to saving over the other's file, the close writes the window's
// units, the question naming the other's unit that goes, and tangen.BAK keeps the other's file.
TEST_F(TeachingUnitScreen, AUnitKeptAfterARefusedCloseIsSavedOverTheOthersOnTheUsersWord) {
    ASSERT_NE(EnterUnits({"説明文"}), nullptr);
    const fs::path folder = started_.folder();
    ASSERT_EQ(AnotherProgramSavesItsUnit(), 0);
    const std::string theirs = ReadBytes(folder / "tangen.dat");
    const auto left = FolderEntries(folder);
    messages_.Answer(IDNO);  // データフォルダーを読み直しますか。
    messages_.Answer(IDNO);  // 別のプログラムの変更の上に保存しますか。
    CloseActive();
    EXPECT_EQ(EntryDifferences(left, FolderEntries(folder)), "");
    EXPECT_TRUE(HoldsUnit("説明文")) << "the unit kept was dropped";

    frame().DispatchCommand(CMD_TEACHING_UNITS);
    ASSERT_NE(Active<SCRUNITINPUT>(SCREEN_TEACHING_UNITS), nullptr);
    const std::size_t boxes = messages_.boxes().size();
    messages_.Answer(IDNO);
    messages_.Answer(IDYES);
    CloseActive();
    ASSERT_EQ(messages_.boxes().size(), boxes + 2);
    EXPECT_EQ(messages_.boxes()[boxes].caption, "単元情報");
    const std::string& question = messages_.boxes()[boxes + 1].text;
    EXPECT_NE(question.find("tangen.dat\n"), std::string::npos) << question;
    EXPECT_NE(question.find("：別のプログラムのファイルにだけある記録（保存すると消えます）"), std::string::npos) << question;
    EXPECT_NE(question.find("tangen.BAK に残りますが"), std::string::npos) << question;
    EXPECT_EQ(ReadBytes(folder / "tangen.BAK"), theirs);
    EXPECT_NE(ReadBytes(folder / "tangen.dat").find(Sjis("説明文")), std::string::npos);
    for (const auto& box : messages_.BoxesUnderLock()) ADD_FAILURE() << "a box waited with the folder held: " << box.text;
}

}  // namespace
