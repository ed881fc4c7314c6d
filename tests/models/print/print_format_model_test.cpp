// The print format dialog without its window: what fits a page (a table of papers, margins and
// fonts), the arrows and typed numbers held to the table of layout fields, the labels, and the
// commands OK, Cancel, 新規保存 and the clipboard's checks, with and without a printer.
#include <gtest/gtest.h>

#include <cstring>

#include "data/state.h"
#include "data/tables.h"
#include "models/display/display_env.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/page_bounds.h"
#include "models/print/print_format_model.h"
#include "models/print/printer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

// The bounds of a page: paper, margins and the print font on a 300 dpi printer give the lines and
// columns a page holds and how many days and classes of an all-class table fit on it.
TEST(PrintFormatBoundsTest, PapersMarginsAndFontsGiveTheLinesColumnsAndPageMaxima) {
    ResetAllState();
    engine_test::SchoolSpec spec;
    spec.classes = 30;
    spec.days = 6;
    spec.periods = 6;
    engine_test::BuildSchool(spec);
    struct Case {
        int siz, ang, margin, lineHeight, charWidth;
        int linMax, colMax, firstMax, secondMax;
    };
    const Case cases[] = {
        // A4 portrait, 10 mm margins: 267 mm down over lines of 50 pixels, 180 mm across over 25.
        {0, 0, 10, 50, 25, 63, 85, 2, 29},
        {0, 1, 10, 50, 25, 42, 126, 3, 19},   // A4 landscape
        {2, 1, 15, 50, 25, 51, 153, 4, 23},   // JIS B4 landscape, 15 mm margins
        {0, 0, 10, 100, 50, 31, 42, 1, 13},   // A4 portrait with a font twice as large
        {3, 1, 10, 50, 25, 63, 184, 5, 29},   // A3 landscape: six days would need 188 columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "siz " << c.siz << " ang " << c.ang << " lh " << c.lineHeight);
        DisplayLayoutRec l{};
        PrintFormatRec f;
        l.pat = 11;
        l.mm = 4;
        l.ml = 1;
        l.mc = 6;
        l.ksu = 2;
        l.ty = 1;
        l.xsu = l.ysu = 999;
        f.siz = c.siz;
        f.ang = c.ang;
        ASSERT_TRUE(PaperSizeMm(c.siz, c.ang, f.yln, f.xln));
        f.uma = f.dma = f.lma = f.rma = c.margin;
        f.lin = f.col = 999;
        const PrinterMetrics printer{300, 300, c.charWidth, c.lineHeight};
        PageBounds bounds;
        AdjustMargins(0, f, printer, false, bounds);
        RefreshPageBounds(501, 0, l, f, printer, false, bounds);
        EXPECT_EQ(bounds.linMax, c.linMax);
        EXPECT_EQ(bounds.colMax, c.colMax);
        EXPECT_EQ(f.lin, c.linMax);
        EXPECT_EQ(f.col, c.colMax);
        EXPECT_EQ(bounds.firstMax, c.firstMax);
        EXPECT_EQ(bounds.secondMax, c.secondMax);
        EXPECT_EQ(l.xsu, c.firstMax);
        EXPECT_EQ(l.ysu, c.secondMax);
    }
    ResetAllState();
}

class PrintFormatModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 12;
        spec.days = 6;
        spec.periods = 6;
        engine_test::BuildSchool(spec);
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_fileFormatType = 16;
        InitSelectionArray(AllEntityWorkArea(SHEET_CLASSES), 0);
        InitSelectionArray(OneEntityWorkArea(SHEET_CLASSES), 0);
    }
    void TearDown() override { ResetAllState(); }

    // The default template of a kind, written into the folder.
    void WriteDefault(int kind, int type = TEMPLATE_DEFAULT) {
        InitTemplateDefaults(kind, layout_, format_);
        format_.type = type;
        ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN" + std::to_string(kind) + "-000", layout_, format_),
                  LAYOUT_FILE_WRITTEN);
    }
    PrintFormatSetup Setup(int screen, const std::string& name = "KLMPRN1-000.DAT") {
        PrintFormatSetup setup;
        setup.screen = screen;
        setup.templateName = name;
        return setup;
    }

    TempDir dir_;
    DisplayLayoutRec layout_{};
    PrintFormatRec format_;
};

TEST_F(PrintFormatModelTest, ANumberOutsideTheTableIsRefusedWithItsFieldAndNothingChanges) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    const DisplayLayoutRec before = model.Layout();
    auto issue = model.Enter(FMT_MM, 0);
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(LayoutFieldMessage(*issue), "「項目の長さ」(mm)の値 0 が範囲（1～20）を外れています。");
    EXPECT_EQ(model.Layout(), before);
    issue = model.Enter(FMT_XDS, 1000);
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(issue->label, "横の表間隔");
    // Inside the table a typed number is brought within what the dialog holds.
    EXPECT_FALSE(model.Enter(FMT_MM, 1).has_value());
    EXPECT_EQ(model.Layout().mm, 2);
    EXPECT_FALSE(model.Enter(FMT_LIN, 999).has_value());
    EXPECT_EQ(model.Format().lin, model.Bounds().linMax);
    // The gap's arrow has no upper stop: at 999 the table refuses the next step.
    DisplayLayoutRec wide = layout_;
    wide.xds = 999;
    CPrintFormatModel gaps;
    ASSERT_TRUE(gaps.Open(Setup(501), wide, format_));
    issue = gaps.Step(FMT_XDS, true);
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(issue->key, "xds");
    EXPECT_EQ(gaps.Layout().xds, 999);
    // The top margin's arrow stops where 10 mm of the paper are left.
    PrintFormatRec tall = format_;
    tall.siz = 0;
    tall.ang = 0;
    tall.yln = 297;
    tall.xln = 210;
    tall.uma = 277;
    tall.dma = 10;
    CPrintFormatModel margins;
    ASSERT_TRUE(margins.Open(Setup(501), layout_, tall));
    ASSERT_FALSE(margins.Step(FMT_UMA, true).has_value());
    EXPECT_EQ(margins.Format().uma, 277);
}

TEST_F(PrintFormatModelTest, ArrowsFollowTheirRules) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    CPrintFormatModel table;
    ASSERT_TRUE(table.Open(Setup(501), layout_, format_));
    // 項目の長さ of a table reaches 1 and wraps 20 <-> 1; a grid's stops at 2.
    for (int i = 0; i < 25 && table.Layout().mm != 1; ++i) ASSERT_FALSE(table.Step(FMT_MM, false).has_value());
    EXPECT_EQ(table.Layout().mm, 1);
    ASSERT_FALSE(table.Step(FMT_MM, false).has_value());
    EXPECT_EQ(table.Layout().mm, 20);
    ASSERT_FALSE(table.Step(FMT_MM, true).has_value());
    EXPECT_EQ(table.Layout().mm, 1);
    // The name length wraps 8 -> 2.
    while (table.Layout().mc != 8) ASSERT_FALSE(table.Step(FMT_MC, true).has_value());
    ASSERT_FALSE(table.Step(FMT_MC, true).has_value());
    EXPECT_EQ(table.Layout().mc, 2);
    // 縦幅 changes only for 自由; the paper list resets it from the paper table.
    const int yln = table.Format().yln;
    ASSERT_FALSE(table.Step(FMT_YLN, true).has_value());
    EXPECT_EQ(table.Format().yln, yln);
    table.SetOrientation(0);
    table.SetPaper(3);
    EXPECT_EQ(table.Format().yln, 420);
    EXPECT_EQ(table.Format().xln, 297);
    table.SetOrientation(1);
    EXPECT_EQ(table.Format().yln, 297);
    table.SetPaper(4);
    ASSERT_FALSE(table.Step(FMT_YLN, true).has_value());
    EXPECT_EQ(table.Format().yln, 298);

    InitTemplateDefaults(2, layout_, format_);
    CPrintFormatModel grid;
    ASSERT_TRUE(grid.Open(Setup(502, "KLMPRN2-000.DAT"), layout_, format_));
    for (int i = 0; i < 40; ++i) {
        ASSERT_FALSE(grid.Step(FMT_MM, false).has_value());
        ASSERT_GE(grid.Layout().mm, 2);
    }
}

// The arrows of 行数 and 桁数 (the dialog's up and down buttons) step up to the page's maximum and
// down to its minimum and stop there silently, however often they are pressed.
TEST_F(PrintFormatModelTest, RowAndColumnArrowsStopAtTheRangeOfThePage) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    struct Field {
        FormatNumberField field;
        int low, high;
    } fields[] = {{FMT_LIN, model.Bounds().linMin, model.Bounds().linMax},
                  {FMT_COL, model.Bounds().colMin, model.Bounds().colMax}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.field == FMT_LIN ? "lin" : "col");
        ASSERT_LT(f.low, f.high);
        for (int i = 0; i < f.high - f.low + 5; ++i) ASSERT_FALSE(model.Step(f.field, true).has_value());
        EXPECT_EQ(model.Value(f.field), f.high);
        for (int i = 0; i < f.high - f.low + 5; ++i) ASSERT_FALSE(model.Step(f.field, false).has_value());
        EXPECT_EQ(model.Value(f.field), f.low);
        ASSERT_FALSE(model.Step(f.field, true).has_value());
        EXPECT_EQ(model.Value(f.field), f.low + 1);
    }
}

TEST_F(PrintFormatModelTest, ItemsNeverNameTheEntityOfTheTimetable) {
    print_test::RecordingPrinter printer;
    struct Case {
        int screen, own;
    };
    for (const Case c : {Case{502, 2}, Case{504, 3}, Case{506, 4}}) {
        SCOPED_TRACE(c.screen);
        InitTemplateDefaults(ScreenOfPrintKind(2), layout_, format_);
        layout_.kno1 = c.own;
        layout_.ksu = 3;
        CPrintFormatModel model;
        ASSERT_TRUE(model.Open(Setup(c.screen, ""), layout_, format_));
        EXPECT_NE(model.Layout().kno1, c.own) << "stepped on at opening";
        for (int press = 0; press < 12; ++press) {
            model.StepItem(press % 3);
            EXPECT_NE(model.Layout().kno1, c.own);
            EXPECT_NE(model.Layout().kno2, c.own);
            EXPECT_NE(model.Layout().kno3, c.own);
        }
    }
}

// Drawing the comparison radio labels used to set kno2 to 0..3 in turn: the labels are texts
// only, and kno2 stays what the layout holds.
TEST_F(PrintFormatModelTest, ComparisonLabelsNeverWriteTheSecondItem) {
    print_test::RecordingPrinter printer;
    InitTemplateDefaults(1, layout_, format_);
    layout_.kno2 = 1;
    for (int screen : {551, 553, 555, 563}) {
        CPrintFormatModel model;
        ASSERT_TRUE(model.Open(Setup(screen, ""), layout_, format_));
        const auto labels = model.ComparisonLabels();
        EXPECT_EQ(labels[0], "科目");
        EXPECT_EQ(model.Layout().kno2, 1) << screen;
        EXPECT_FALSE(model.Controls().itemButtons);
        model.SetComparisonItem(2);
        EXPECT_EQ(model.Layout().kno1, 2);
        EXPECT_EQ(model.Layout().kno2, 1);
    }
    CPrintFormatModel teachers;
    ASSERT_TRUE(teachers.Open(Setup(553, ""), layout_, format_));
    EXPECT_EQ(teachers.ComparisonLabels(), (std::array<std::string, 3>{"科目", "ｸﾗｽ", "教室"}));
}

TEST_F(PrintFormatModelTest, AxesWritingDirectionNameFormsAndLabels) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    ASSERT_EQ(model.Layout().ty, 1);
    EXPECT_EQ(model.XsuLabel(), "曜日数/開始曜日");
    EXPECT_EQ(model.YsuLabel(), "1ﾍﾟｰｼﾞｸﾗｽ数");
    model.ToggleWritingDirection();
    EXPECT_EQ(model.Layout().hou, 1) << "nothing while ty is 1";
    model.SwapAxes();
    EXPECT_EQ(model.Layout().ty, 2);
    EXPECT_EQ(model.XsuLabel(), "ｸﾗｽ数/開始曜日");
    EXPECT_EQ(model.YsuLabel(), "1ﾍﾟｰｼﾞ曜日数");
    EXPECT_GE(model.Layout().xsu, 1);
    EXPECT_GE(model.Layout().ysu, 1);
    // With ty 2, 項目の長さ stepped to 2 writes vertically and disables subject area and hours.
    while (model.Layout().mm != 2) ASSERT_FALSE(model.Step(FMT_MM, false).has_value());
    EXPECT_EQ(model.Layout().hou, 2);
    EXPECT_EQ(model.DirectionLabel(), "縦書");
    EXPECT_FALSE(model.Controls().subjectAndHoursEnabled);
    model.SwapAxes();
    EXPECT_EQ(model.Layout().hou, 1);
    EXPECT_TRUE(model.Controls().subjectAndHoursEnabled);
    // The name-form grid: 合略 of 科目 changes nothing and shows "―"; 合同 of ｸﾗｽ steps 0..3.
    const DisplayLayoutRec before = model.Layout();
    model.PressNameForm(NAME_SUBJECT, FORM_JOINT_ABBREV);
    EXPECT_EQ(model.Layout(), before);
    EXPECT_EQ(model.NameFormCell(NAME_SUBJECT, FORM_JOINT_ABBREV), "―");
    model.PressNameForm(NAME_TEACHER, FORM_ABBREV);
    EXPECT_EQ(model.Layout().flgt, 1);
    EXPECT_EQ(model.NameFormCell(NAME_TEACHER, FORM_ABBREV), " **");
    EXPECT_EQ(model.NameFormCell(NAME_TEACHER, FORM_NAME), "");
    std::vector<std::string> joint;
    for (int i = 0; i < 4; ++i) {
        model.PressNameForm(NAME_CLASS, FORM_JOINT);
        joint.push_back(model.NameFormCell(NAME_CLASS, FORM_JOINT));
    }
    const int start = before.gouc;
    EXPECT_EQ(model.Layout().gouc, start);
    EXPECT_EQ(joint.size(), 4u);
    EXPECT_EQ(model.NameLengthLabel(), "ｸﾗｽ名の長さ");
    EXPECT_EQ(model.SelectionLabels()[2], "ｸﾗｽ単位");
    EXPECT_EQ(model.RangeLabel(FMT_XSU).substr(0, 4), "(  1");
}

TEST_F(PrintFormatModelTest, StartDayCyclesThroughThePrintedWeek) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    g_texts.g_weekdayNames[1] = "\x8c\x8e";  // 月
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    EXPECT_EQ(model.StartDayWeekLabel(), "１週 ");
    EXPECT_EQ(model.StartDayName(), "\x8c\x8e");
    for (int i = 0; i < 5; ++i) model.NextStartDay();
    EXPECT_EQ(model.Layout().dx, 5);
    model.NextStartDay();
    EXPECT_EQ(model.Layout().dx, 0) << "past the sixth day of the week";
}

// The format as the dialog opened it (its own adjustments made) is unchanged; a value the user
// changes, and only that, makes it changed.
TEST_F(PrintFormatModelTest, TheFormatAsOpenedIsUnchanged) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    EXPECT_FALSE(model.Changed());
    model.SetOrientation(model.Format().ang == 0 ? 1 : 0);
    EXPECT_TRUE(model.Changed());
    CPrintFormatModel titled;
    ASSERT_TRUE(titled.Open(Setup(501), layout_, format_));
    ASSERT_FALSE(titled.SetTitle("NEW").has_value());
    EXPECT_TRUE(titled.Changed());
}

TEST_F(PrintFormatModelTest, OkWritesTheTemplateAndTheNextPrintUsesIt) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    WriteDefault(1);
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    model.SetPaper(2);
    model.SetOrientation(1);
    LOGFONTA font = model.Format().font;
    font.lfHeight = -16;
    model.SetFont(font);
    ASSERT_TRUE(model.Ok(dir_.path()));
    EXPECT_TRUE(boxes.boxes().empty());
    DisplayLayoutRec l{};
    PrintFormatRec f;
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN1-000", l, f), LAYOUT_FILE_READ);
    EXPECT_EQ(f.siz, 2);
    EXPECT_EQ(f.ang, 1);
    EXPECT_EQ(f.yln, 257);
    EXPECT_EQ(f.xln, 364);
    EXPECT_EQ(f.font.lfHeight, 16) << "kept positive in screen units";
    EXPECT_EQ(g_printer.g_selectedDevMode, FormatDevMode(2, 1, 257, 364));
}

TEST_F(PrintFormatModelTest, CancelLeavesTheTemplateAsItWasWithAndWithoutAPrinter) {
    WriteDefault(1);
    const std::string before = ReadBytes(dir_.path() / "KLMPRN1-000.DAT");
    for (bool withPrinter : {true, false}) {
        SCOPED_TRACE(withPrinter);
        std::unique_ptr<print_test::RecordingPrinter> printer;
        if (withPrinter) printer = std::make_unique<print_test::RecordingPrinter>();
        ScriptedMessages boxes;
        boxes.AllowUnexpected();
        CPrintFormatModel model;
        EXPECT_EQ(model.Open(Setup(501), layout_, format_), withPrinter);
        model.SetPaper(3);
        // The dialog closes on Cancel without calling the model: the template file is untouched.
        EXPECT_EQ(ReadBytes(dir_.path() / "KLMPRN1-000.DAT"), before);
    }
}

// Without a printer the dialog used to open without its values and OK closed without writing:
// the values are the records', and OK writes the template and says that the paper was not set.
TEST_F(PrintFormatModelTest, WithoutAPrinterTheValuesShowAndOkStillWritesTheTemplate) {
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    WriteDefault(1);
    CPrintFormatModel model;
    EXPECT_FALSE(model.Open(Setup(501), layout_, format_));
    EXPECT_TRUE(boxes.Saw("プリンタが利用できません。"));
    EXPECT_EQ(model.Format().lin, format_.lin);
    EXPECT_EQ(model.Layout().xsu, layout_.xsu);
    ASSERT_FALSE(model.Step(FMT_MC, true).has_value());
    ASSERT_TRUE(model.Ok(dir_.path()));
    EXPECT_TRUE(boxes.Saw("プリンタドライバが見つかりませんでした。\n用紙サイズと用紙の向きは、設定されません。"));
    DisplayLayoutRec l{};
    PrintFormatRec f;
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN1-000", l, f), LAYOUT_FILE_READ);
    EXPECT_EQ(l.mc, model.Layout().mc);
}

TEST_F(PrintFormatModelTest, OkRefusesAnAutoTemplateAndARecordOutsideTheTable) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    WriteDefault(1, TEMPLATE_AUTO);
    const std::string before = ReadBytes(dir_.path() / "KLMPRN1-000.DAT");
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    EXPECT_FALSE(model.Ok(dir_.path())) << "the dialog stays open";
    EXPECT_TRUE(boxes.boxes().back().text.find("新規保存のうえ") != std::string::npos);
    DisplayLayoutRec wrong = layout_;
    wrong.gouc = 7;
    PrintFormatRec user = format_;
    user.type = TEMPLATE_USER;
    CPrintFormatModel outside;
    ASSERT_TRUE(outside.Open(Setup(501), wrong, user));
    EXPECT_FALSE(outside.Ok(dir_.path()));
    EXPECT_EQ(boxes.boxes().back().text, "「ｸﾗｽの合同」(gouc)の値 7 が範囲（0～3）を外れています。");
    EXPECT_EQ(ReadBytes(dir_.path() / "KLMPRN1-000.DAT"), before);
}

TEST_F(PrintFormatModelTest, OkWithAUserPaperSetsTheUserSizeInTenthsOfAMillimetre) {
    print_test::RecordingPrinter printer;
    WriteDefault(1);
    format_.siz = 4;
    format_.yln = 250;
    format_.xln = 180;
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    ASSERT_TRUE(model.Ok(dir_.path()));
    EXPECT_EQ(g_printer.g_selectedDevMode.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(g_printer.g_selectedDevMode.dmPaperLength, 2500);
    EXPECT_EQ(g_printer.g_selectedDevMode.dmPaperWidth, 1800);
}

TEST_F(PrintFormatModelTest, ClipboardChecksAndNewTemplateKinds) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    WriteDefault(1);
    format_.siz = 0;
    format_.ang = 1;
    CPrintFormatModel model;
    ASSERT_TRUE(model.Open(Setup(501), layout_, format_));
    EXPECT_TRUE(model.CheckClipboard());
    EXPECT_TRUE(model.CanSaveNewTemplate());
    CPrintFormatModel comparison;
    ASSERT_TRUE(comparison.Open(Setup(551, ""), layout_, format_));
    EXPECT_FALSE(comparison.CanSaveNewTemplate());
    EXPECT_EQ(boxes.boxes().back().text, "不正なメニュー番号が指定されました。");
}

}  // namespace
