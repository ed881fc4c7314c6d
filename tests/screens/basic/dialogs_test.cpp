// The small dialogs of the basic-data screens as their commands open them: environment settings,
// other names, the code-name entry, the sort keys, the subject picker and the subject attribute.
#include <array>

#include <gtest/gtest.h>

#include <QLineEdit>

#include "data/files/settings_file.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "models/basic/subject_picker.h"
#include "platform/dialog_items.h"
#include "screens/basic/cell_form.h"
#include "screens/basic/env_settings_dialog.h"
#include "screens/basic/name_dialogs.h"
#include "screens/basic/other_names_view.h"
#include "screens/common/sort_key_dialog.h"
#include "screens/common/subject_dialogs.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "ui/frame_fonts.h"
#include "ui/spin_button.h"

namespace {
using namespace basic_screen_test;

using BasicDialogs = BasicScreenTest;

// One run of the dialog covers both the refused and the accepted OK. The dialog is modal, so the
// script is set up first and runs inside DispatchCommand. The settings are checked only after the
// dialog has closed.
TEST_F(BasicDialogs, EnvironmentSettingsKeepAWrongLengthOpenAndWriteTheSettingsFile) {
    // This single answer is for the box that the length 21 raises. The size check after the
    // dispatch proves that the second OK, with 20, raised none.
    messages_.Answer(IDOK);
    dialogs_.Answer(CEnvSettingsDlg::kDialogId, [](QDialog& d) {
        EXPECT_EQ(GetDlgItemText(&d, CEnvSettingsDlg::kLengthEditId), "8");
        EXPECT_FALSE(GetDlgItem(&d, CEnvSettingsDlg::kSexGroupId)->isVisible()) << "no students at the junior-high level";
        SetDlgItemText(&d, CEnvSettingsDlg::kLengthEditId, "21");
        ClickDlgButton(&d, CEnvSettingsDlg::kOkId);
        EXPECT_TRUE(d.isVisible());
        // The up-down control keeps to 8 to 20.
        auto* spin = static_cast<CEnvSettingsDlg&>(d).LengthSpin();
        // From 19 the first press gives 20 and the second must leave it there, so two presses show
        // the upper limit and not just a step.
        SetDlgItemText(&d, CEnvSettingsDlg::kLengthEditId, "19");
        spin->Press(true);
        spin->Press(true);
        EXPECT_EQ(GetDlgItemText(&d, CEnvSettingsDlg::kLengthEditId), "20");
        // The box takes the size as text, but the setting keeps an index: "14" is stored as 5.
        SetDlgItemText(&d, CEnvSettingsDlg::kSizeId, "14");
        CheckDlgButton(&d, CEnvSettingsDlg::kColorId, true);
        ClickDlgButton(&d, CEnvSettingsDlg::kOkId);
    });
    frame().DispatchCommand(CMD_ENV_SETTINGS);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "8 から 20 までの整数を入力してください。");
    EXPECT_EQ(g_settings.g_subjectNameLen, 20);
    EXPECT_EQ(g_settings.g_printSizeIndex, 5);
    EXPECT_EQ(g_settings.g_printColor, 1);
    // The program is still running here, so the file must have been written by the OK itself and
    // not at shutdown.
    const std::string file = ReadBytes(started_.folder() / kSettingsFileName);
    EXPECT_NE(file.find("[SLEN]=20"), std::string::npos);
    EXPECT_NE(file.find("[PCOLOR]=1"), std::string::npos);
}

TEST_F(BasicDialogs, OtherNamesRenameThroughTheirDialogAndRefuseOutsideTheWholeYear) {
    auto* view = Open<COtherNamesView>(CMD_OTHER_NAMES);
    ASSERT_NE(view, nullptr);
    CNameListTable& table = view->Table();
    // The point lies four pixels inside column 1 of row 0. That row belongs to code ZC00100000 and
    // to entry 1 of g_weekdayNames, which the checks below read.
    const int x = table.ColumnX(1) + 4;
    const int y = table.RowY(0) + 4;
    dialogs_.Answer<COtherNameDlg>(COtherNameDlg::kDialogId, [](COtherNameDlg& d) {
        EXPECT_EQ(d.CurrentCell(), CNameEntryDlg::kNameCell) << "the name is edited from the start";
        d.Form().Editor().setText(QString::fromUtf8("げつ"));
        // Form().Editor() is the editor of the current cell. Without this move the next text would
        // replace the name just typed.
        d.EditCell(CNameEntryDlg::kAbbreviationCell);
        d.Form().Editor().setText("ABCDEFGH");
        ClickDlgButton(&d, CNameEntryDlg::kRegisterId);
    });
    view->OnLButtonDblClk(x, y);
    EXPECT_EQ(Utf8(g_texts.g_weekdayNames[1]), "げ") << "the fixed day name (two bytes) follows at once";
    std::array<char, 20> name;
    std::array<char, 6> abbreviation;
    LookupCodeAbbrev("ZC00100000", abbreviation);
    // Eight letters were typed and five are kept. Only those five bytes are compared, so the check
    // does not depend on the sixth.
    EXPECT_EQ(std::string(abbreviation.data(), 5), "ABCDE");
    LookupCodeName("ZC00100000", name);
    EXPECT_EQ(Utf8(FieldText(name.data(), 10)), "げつ");

    // A period from 1 April to 31 July becomes the current one. No dialog answer is queued,
    // because the double-click must end in the message box and not open the name dialog again.
    g_periods.g_periodList.push_back(MakePeriodNode(1, "0401", "0731", 0, 0, 5));
    g_periods.g_curPeriod = 1;
    messages_.Answer(IDOK);
    view->OnLButtonDblClk(x, y);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "期間内では変更できません。通年で変更してください。");
    // The whole year is current again before the node is removed, so g_curPeriod does not name a
    // period that is gone. It also means that the last click does nothing because of its place and
    // not because of the period.
    g_periods.g_curPeriod = 0;
    g_periods.g_periodList.pop_back();
    view->OnLButtonDblClk(x, table.RowY(table.rowCount + 2) + 4);  // below the rows: nothing
}

TEST_F(BasicDialogs, CodeNameEntryRefusesABlankNameAndStaysOpen) {
    std::array<char, 20> name;
    // The lookup gives a position counted from 1, while entryIndex counts from 0. A result of 0
    // would become -1 and stop the test at the next line.
    const int entry = LookupCodeName("T000000001", name) - 1;
    ASSERT_GE(entry, 0);
    messages_.Answer(IDOK);
    dialogs_.Answer<CCodeNameDlg>(CCodeNameDlg::kDialogId, [](CCodeNameDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "先生情報設定");
        // Two full-width spaces are not an empty string, but they must count as a blank name.
        d.Form().Editor().setText(QString::fromUtf8("　　"));
        ClickDlgButton(&d, CNameEntryDlg::kRegisterId);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.CurrentCell(), CNameEntryDlg::kNameCell);
        d.Form().Editor().setText(QString::fromUtf8("新名前"));
        // Tab from the name goes to the abbreviation.
        QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
        // The event is sent straight to the editor, so the step does not depend on which window
        // really has the focus.
        QApplication::sendEvent(&d.Form().Editor(), &tab);
        EXPECT_EQ(d.CurrentCell(), CNameEntryDlg::kAbbreviationCell);
        d.Form().Editor().setText(QString::fromUtf8("新"));
        ClickDlgButton(&d, CNameEntryDlg::kRegisterId);
    });
    CCodeNameDlg dialog;
    // The fields are the input of the dialog and must be set before DoModal.
    dialog.kind = 208;
    dialog.entryIndex = entry;
    dialog.name = "x";
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(messages_.boxes()[0].text, "名称の作成に失敗しました。");
    LookupCodeName("T000000001", name);
    EXPECT_EQ(Utf8(FieldText(name.data(), 10)), "新名前");
    // The new name is in the dictionary in memory, and the flag marks that dictionary as changed.
    EXPECT_EQ(g_store.g_codeDictDirty, 1);
}

TEST_F(BasicDialogs, SortKeyAnsweredNoGivesNoKey) {
    CSortKeyDlg dialog;
    dialog.listKind = 208;
    dialogs_.Answer<CSortKeyDlg>(CSortKeyDlg::kDialogId, [](CSortKeyDlg& d) {
        EXPECT_EQ(d.Table().rowCount, 8) << "the teacher keys, the five meetings among them";
        // A double-click on a row is enough to reach the question. The second run below gets there
        // by selecting a row and pressing the execute button.
        d.OnLButtonDblClk(d.Table().left + 10, d.Table().RowY(2) + 4);
    });
    messages_.Answer(IDNO);
    // DoModal returns IDOK after No as well, so a caller has to look at result: -1 means that no
    // key was chosen.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.result, -1);
    dialogs_.Answer<CSortKeyDlg>(CSortKeyDlg::kDialogId, [](CSortKeyDlg& d) {
        d.OnLButtonDown(d.Table().left + 10, d.Table().RowY(3) + 4);
        ClickDlgButton(&d, CSortKeyDlg::kExecuteId);
    });
    messages_.Answer(IDYES);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The result is the index of the selected row. The same dialog object is used again, so the -1
    // of the first run must be replaced.
    EXPECT_EQ(dialog.result, 3);
    EXPECT_EQ(messages_.boxes()[0].caption, "ソート");
}

TEST_F(BasicDialogs, PickerAddsLessonsOnceAndTellsItsOwner) {
    // The refusal of the second press is not scripted with an answer, so unexpected boxes are
    // allowed here and the text is looked up at the end with Saw.
    messages_.AllowUnexpected();
    std::vector<int> told;
    CSubjectPickerDlg picker(nullptr, kPickerSpecialSubject, 1);
    picker.onMemberAdded = [&](int message) { told.push_back(message); };
    const int before = g_store.g_specialSubjectCount;
    dialogs_.Answer<CSubjectPickerDlg>(CSubjectPickerDlg::kDialogId, [](CSubjectPickerDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "特別科目設定");
        ClickDlgButton(&d, CSubjectPickerDlg::kRegisterId);
        ClickDlgButton(&d, CSubjectPickerDlg::kRegisterId);
        ClickDlgButton(&d, CSubjectPickerDlg::kCloseId);
    });
    EXPECT_EQ(picker.DoModal(), QDialog::Accepted);
    // Two presses but one message: the owner is told only of the lesson that was really added.
    EXPECT_EQ(told, std::vector<int>{WM_MEMBER_ADDED});
    EXPECT_EQ(g_store.g_specialSubjectCount, before + 1) << "the second press is refused";
    EXPECT_TRUE(messages_.Saw("この科目は既に選択されています。"));

    // An elective group with no elective lesson: 登録 is disabled.
    CSubjectPickerDlg groupPicker(nullptr, kPickerElectiveGroup, 0);
    dialogs_.Answer<CSubjectPickerDlg>(CSubjectPickerDlg::kDialogId, [](CSubjectPickerDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "選択群情報設定");
        EXPECT_FALSE(GetDlgItem(&d, CSubjectPickerDlg::kRegisterId)->isEnabled());
        // The register button cannot be used, so the script closes the dialog directly.
        d.accept();
    });
    groupPicker.DoModal();
}

TEST_F(BasicDialogs, AttributeDialogOpensOnItsValueAndReturnsTheChosenOne) {
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    CSubjectAttributeDlg dialog;
    // The value joins the row and the choice between absolute and considered. 23 opens as row 3
    // with absolute checked, and the same row with considered comes back as 3, so absolute adds
    // 20.
    dialog.entryValue = 23;
    dialogs_.Answer<CSubjectAttributeDlg>(CSubjectAttributeDlg::kDialogId, [](CSubjectAttributeDlg& d) {
        EXPECT_EQ(d.SelectedRow(), 3);
        EXPECT_TRUE(IsDlgButtonChecked(&d, CSubjectAttributeDlg::kAbsoluteId));
        ClickDlgButton(&d, CSubjectAttributeDlg::kConsideredId);
        ClickDlgButton(&d, CSubjectAttributeDlg::kRegisterId);
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.returnValue, 3);
    // Escape hands the entry value back.
    dialog.entryValue = 5;
    dialogs_.Answer(CSubjectAttributeDlg::kDialogId, [](QDialog& d) { d.reject(); });
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    // The first run ended with 3, so a value left over from it would fail here.
    EXPECT_EQ(dialog.returnValue, 5);
}

}  // namespace
