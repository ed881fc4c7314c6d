// The display option dialogs: the item buttons and the heading mode of the display mode dialog,
// the line-style dialog's buttons and notices, the display font and colours, and the display
// format dialog whose values reach the caller only with 実行.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "data/state.h"
#include "engine/overview_map.h"
#include "models/display/display_views.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/common/display_dialogs.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/frame_fonts.h"

namespace {

// The dialogs work on global settings, fonts and colours, so the state is reset on both sides of
// each test: a font mode 1 or a size of 12 left by one test would otherwise be the opening choice
// of the next.
class DisplayDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
};

DisplayLayoutRec TeacherGrid() {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    // InitDisplayDefaults fills a print format along with the layout; the tests here need the
    // layout alone, so the format is dropped.
    InitDisplayDefaults(504, layout, format);
    return layout;
}

TEST_F(DisplayDialogsTest, AnItemButtonStepsOverTheItemTheGridCannotShow) {
    CDisplayModeDlg dialog;
    dialog.SetLayout(TeacherGrid(), 1, 3);
    ScriptedDialogs dialogs;
    std::vector<int> seen;
    dialogs.Answer(CDisplayModeDlg::kDialogId, [&seen](QDialog& d) {
        auto& mode = dynamic_cast<CDisplayModeDlg&>(d);
        seen.push_back(mode.Item(0));
        // The opening value and the four presses give 2, 4, 0, 1, 2: the step from 2 goes over 3,
        // and the step from 4 comes round to 0.
        for (int press = 0; press < 4; ++press) {
            ClickDlgButton(&d, CDisplayModeDlg::kItem1);
            seen.push_back(mode.Item(0));
        }
        EXPECT_FALSE(GetDlgItem(&d, CDisplayModeDlg::kItem3)->isVisible()) << "two lines: two buttons";
        ClickDlgButton(&d, CDisplayModeDlg::kThreeItems);
        EXPECT_TRUE(GetDlgItem(&d, CDisplayModeDlg::kItem3)->isVisible());
        ClickDlgButton(&d, CDisplayModeDlg::kFinish);
    });
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 0, 1, 2}));
    EXPECT_EQ(dialog.layout.ksu, 3);
}

TEST_F(DisplayDialogsTest, HeadingModeZeroLeavesTheNameWidthAndTheGridsOwnForm) {
    DisplayLayoutRec layout = TeacherGrid();
    // Set before SetLayout, so the dialog opens on them. The answer tries to enter 8 as the
    // heading width, and 6 coming back shows that the disabled field took nothing.
    layout.mc = 6;
    layout.flgt = 0;
    CDisplayModeDlg dialog;
    dialog.SetLayout(layout, 0, 3);
    ScriptedDialogs dialogs;
    dialogs.Answer(CDisplayModeDlg::kDialogId, [](QDialog& d) {
        EXPECT_FALSE(SetDlgItemText(&d, CDisplayModeDlg::kHeadingWidth, QStringLiteral("8"))) << "disabled";
        SetDlgItemText(&d, CDisplayModeDlg::kContentWidth, QStringLiteral("12"));
        SetDlgItemText(&d, CDisplayModeDlg::kContentAbbrev, QString::fromUtf8("する"));
        ClickDlgButton(&d, CDisplayModeDlg::kFinish);
    });
    ASSERT_EQ(RunModalDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.layout.mc, 6);
    EXPECT_EQ(dialog.layout.flgt, 0);
    EXPECT_EQ(dialog.layout.mm, 12);
    // する comes back as 1, the same value that choice gives in the display format dialog.
    EXPECT_EQ(dialog.layout.flgc, 1);
    EXPECT_EQ(dialog.layout.flgl, 1);
    EXPECT_EQ(dialog.layout.flgr, 1);
}

TEST_F(DisplayDialogsTest, LineStylesCycleAndTellTheOwnerAtEveryPress) {
    // The button at kFirstLineButton + i belongs to styles[i]: entry 0 starts at 3 and is pressed,
    // entry 4 starts at 0 and has a hidden button.
    std::array<int, 9> styles = {3, 4, 4, 3, 0, 0, 0, 1, 2};
    int notices = 0;
    CGridLineStyleDlg dialog(nullptr, styles, 1, [&notices] { ++notices; });
    ScriptedDialogs dialogs;
    dialogs.Answer(CGridLineStyleDlg::kDialogId, [](QDialog& d) {
        int shown = 0;
        for (int id = CGridLineStyleDlg::kFirstLineButton; id < CGridLineStyleDlg::kFirstLineButton + 9; ++id)
            if (GetDlgItem(&d, id)->isVisible()) ++shown;
        EXPECT_EQ(shown, 6) << "a one-entity grid has no item lines";
        for (int press = 0; press < 4; ++press) ClickDlgButton(&d, CGridLineStyleDlg::kFirstLineButton);
        ClickDlgButton(&d, CGridLineStyleDlg::kFirstLineButton + 4);  // hidden: no press
        ClickDlgButton(&d, CGridLineStyleDlg::kFinish);
    });
    RunModalDialog(dialog);
    // Five clicks are scripted on line buttons, but the one on the hidden button counts as no
    // press and so sends no notice.
    EXPECT_EQ(notices, 4);
    EXPECT_EQ(styles[0], 3) << "four presses come round to the first style";
    EXPECT_EQ(styles[4], 0);
    // The flag is set although styles[0] is back at its opening 3, so it tells that a button was
    // pressed, not that a style differs.
    EXPECT_TRUE(dialog.IsChanged());
}

TEST_F(DisplayDialogsTest, StandardFontIsGothicNineAndCancelKeepsTheColours) {
    // A copy, so it still holds the opening colours whatever the dialog does to the global ones.
    const auto colours = g_screenColors.g_highlightColors;
    {
        CDisplayFontDlg dialog;
        ScriptedDialogs dialogs;
        dialogs.Answer(CDisplayFontDlg::kDialogId, [](QDialog& d) {
            ClickDlgButton(&d, CDisplayFontDlg::kInitialColours);
            ClickDlgButton(&d, CDisplayFontDlg::kCancel);
        });
        RunModalDialog(dialog);
    }
    EXPECT_EQ(g_screenColors.g_highlightColors, colours);

    // The dialog opens on the changed font at 14 points, which makes the choice of 標準 a real
    // change: the size must become 9, and neither the 14 nor the refused 16 may remain.
    g_settings.g_dispFontMode = 1;
    g_settings.g_changedFontSize = 14;
    CDisplayFontDlg dialog;
    ScriptedDialogs dialogs;
    dialogs.Answer(CDisplayFontDlg::kDialogId, [](QDialog& d) {
        EXPECT_EQ(GetDlgItemText(&d, CDisplayFontDlg::kSize), QStringLiteral("14"));
        CheckDlgButton(&d, CDisplayFontDlg::kStandard, true);
        SetDlgItemText(&d, CDisplayFontDlg::kSize, QStringLiteral("16"));  // disabled under 標準
        ClickDlgButton(&d, CDisplayFontDlg::kOk);
    });
    ASSERT_EQ(RunModalDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(g_settings.g_dispFontMode, 0);
    EXPECT_EQ(g_settings.g_changedFontSize, 9);
    EXPECT_EQ(SjisToUtf8(FaceName(g_frameFonts.g_displayFont)), "ＭＳ ゴシック");

    // OK on the choices as they opened changes nothing (the size 標準 would set included).
    g_settings.g_changedFontSize = 12;
    CDisplayFontDlg unchanged;
    dialogs.Press(CDisplayFontDlg::kDialogId, CDisplayFontDlg::kOk);
    // The result is Rejected although OK was pressed: Accepted stands for a change that was taken
    // over, not for the button.
    EXPECT_EQ(RunModalDialog(unchanged), QDialog::Rejected);
    EXPECT_EQ(g_settings.g_dispFontMode, 0);
    EXPECT_EQ(g_settings.g_changedFontSize, 12);
}

TEST_F(DisplayDialogsTest, DisplayFormatValuesReachTheCallerOnlyWithExecute) {
    // Neither start value equals what the answers enter (1 for する, and 12), so a value written
    // through the references would show in either run.
    int abbreviation = 0, width = 8;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CDisplayFormatDlg::kDialogId, [](QDialog& d) {
            SetDlgItemText(&d, CDisplayFormatDlg::kWidth, QStringLiteral("12"));
            SetDlgItemText(&d, CDisplayFormatDlg::kAbbreviation, QString::fromUtf8("する"));
            ClickDlgButton(&d, CDisplayFormatDlg::kCancel);
        });
        EXPECT_FALSE(RunDisplayFormatDialog(nullptr, true, abbreviation, width));
    }
    EXPECT_EQ(width, 8) << "取消 keeps the width";
    EXPECT_EQ(abbreviation, 0);
    ScriptedDialogs dialogs;
    // The same entries as in the cancelled run; the closing button is the one difference, so it
    // alone decides whether the values are written.
    dialogs.Answer(CDisplayFormatDlg::kDialogId, [](QDialog& d) {
        SetDlgItemText(&d, CDisplayFormatDlg::kWidth, QStringLiteral("12"));
        SetDlgItemText(&d, CDisplayFormatDlg::kAbbreviation, QString::fromUtf8("する"));
        ClickDlgButton(&d, CDisplayFormatDlg::kExecute);
    });
    EXPECT_TRUE(RunDisplayFormatDialog(nullptr, true, abbreviation, width));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(abbreviation, 1);
}

}  // namespace
