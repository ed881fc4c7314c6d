// The template model: the templates of a print kind in file-name order (the default always among
// them), the one in use found by name, the printer's margins, the checks before a print, the page
// count, and the auto-calculation of a template for its paper.
#include <gtest/gtest.h>

#include <string>

#include "data/state.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "data/timetable/grids.h"
#include "models/display/display_env.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/print_templates.h"
#include "models/print/timetable_pages.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

class PrintTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 30;
        spec.days = 6;
        spec.periods = 6;
        engine_test::BuildSchool(spec);
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_fileFormatType = 16;
        InitSelectionArray(AllEntityWorkArea(SHEET_CLASSES), 0);
        InitSelectionArray(OneEntityWorkArea(SHEET_CLASSES), 0);
    }
    void TearDown() override { ResetAllState(); }

    // A template of all classes with its per-page counts.
    void WriteTemplate(const std::string& base, int across, int down, int type = TEMPLATE_USER) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitTemplateDefaults(1, layout, format);
        layout.xsu = across;
        layout.ysu = down;
        format.type = type;
        format.title = base;
        ASSERT_EQ(WriteLayoutFile(dir_.path(), base, layout, format), LAYOUT_FILE_WRITTEN);
    }
    CPrintTemplateModel Model(int screen = 501) {
        CPrintTemplateModel model;
        EXPECT_EQ(model.SetPrintKind(screen, false), 0);
        return model;
    }

    TempDir dir_;
};

TEST_F(PrintTemplatesTest, PrintKindsAndWeeks) {
    CPrintTemplateModel model;
    EXPECT_EQ(model.SetPrintKind(999, false), 1);
    EXPECT_EQ(model.PrintKind(), 501) << "unchanged";
    EXPECT_EQ(model.SetPrintKind(504, true), 0);
    EXPECT_EQ(model.PrintKind(), 517);
    EXPECT_EQ(model.FilePrefix(), "KLMPRN14-");
    EXPECT_EQ(model.SetPrintKind(558, false), 0);
    EXPECT_EQ(model.FilePrefix(), "");
    EXPECT_EQ(model.SetWeek(3), 1);
    EXPECT_EQ(model.SetWeek(2), 0);
    EXPECT_EQ(model.Week(), 2);
    model.SetMode(7);
    EXPECT_EQ(model.Mode(), 0);
}

// The list used to follow the folder's own order and stop at 16, while the default selected index
// 0 under the name of -000: the list is in file-name order, -000 is always in it, and the default
// is found by its name.
TEST_F(PrintTemplatesTest, TheListIsInNameOrderAndAlwaysHoldsTheDefault) {
    for (int n = 20; n >= 1; --n) {
        char base[32];
        std::snprintf(base, sizeof base, "KLMPRN1-%03d", n);
        WriteTemplate(base, 1, 14);
    }
    WriteTemplate("KLMPRN1-000", 1, 14, TEMPLATE_DEFAULT);
    WriteTemplate("KLMPRN10-001", 1, 14);  // another kind
    WriteBytes(dir_ / "KLMPRN1-000.DAT.ORG", "shipped");
    CPrintTemplateModel model = Model();
    model.LoadTemplateList();
    ASSERT_EQ(model.TemplateCount(), 16);
    EXPECT_EQ(model.GetTemplate(0)->fileName, "KLMPRN1-000.DAT");
    EXPECT_EQ(model.GetTemplate(1)->fileName, "KLMPRN1-001.DAT");
    EXPECT_EQ(model.GetTemplate(15)->fileName, "KLMPRN1-015.DAT");
    EXPECT_EQ(model.GetTemplate(16), nullptr);
    EXPECT_EQ(model.GetTemplate(-1), nullptr);
    EXPECT_EQ(model.GetTemplate(3)->date.size(), 10u);
    EXPECT_EQ(model.GetTemplate(3)->time.size(), 8u);

    model.SetCurrentName("KLMPRN1-007.DAT");
    model.SelectTemplateByName();
    EXPECT_EQ(model.GetSelectedIndex(), 7);
    model.SetCurrentName("");
    model.SelectTemplateByName();
    EXPECT_EQ(model.GetSelectedName(), "KLMPRN1-000.DAT");
    model.SetCurrentName("KLMPRN1-999.DAT");
    model.SelectTemplateByName();
    EXPECT_EQ(model.GetSelectedIndex(), 0);
    EXPECT_EQ(model.GetSelectedName(), "KLMPRN1-000.DAT");
}

TEST_F(PrintTemplatesTest, TheDefaultIsSelectedByNameWhereverItStands) {
    WriteTemplate("KLMPRN1-000", 1, 14, TEMPLATE_DEFAULT);
    for (int n = 1; n <= 20; ++n) {
        char base[32];
        std::snprintf(base, sizeof base, "klmprn1-%03d", n);  // lower case: listed before "KLMPRN"
        WriteTemplate(base, 1, 14);
    }
    CPrintTemplateModel model = Model();
    model.LoadTemplateList();
    ASSERT_EQ(model.TemplateCount(), 16);
    model.SelectDefaultTemplate();
    ASSERT_GE(model.GetSelectedIndex(), 0);
    EXPECT_EQ(model.GetTemplate(model.GetSelectedIndex())->fileName, "KLMPRN1-000.DAT");
}

TEST_F(PrintTemplatesTest, ThePrintersMarginsAreAddedToEachTemplate) {
    WriteTemplate("KLMPRN1-000", 1, 14, TEMPLATE_DEFAULT);
    print_test::RecordingPrinter printer(300, 5);
    CPrintTemplateModel model = Model();
    model.MeasurePrinterMargins();
    EXPECT_EQ(model.GetTopOffset(), 5);
    EXPECT_EQ(model.GetLeftOffset(), 5);
    EXPECT_EQ(model.GetRightMargin(), 5);
    EXPECT_EQ(model.GetBottomMargin(), 5);
    ASSERT_EQ(printer.log.modes.size(), 1u);
    EXPECT_EQ(printer.log.modes[0].dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(printer.log.modes[0].dmPaperSize, DMPAPER_A4);
    model.LoadTemplateList();
    ASSERT_EQ(model.TemplateCount(), 1);
    EXPECT_EQ(model.GetTemplate(0)->format.uma, 15);
    EXPECT_EQ(model.GetTemplate(0)->format.rma, 15);
}

TEST_F(PrintTemplatesTest, AKindWithoutTemplatesSaysSo) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    CPrintTemplateModel model = Model(558);
    model.LoadTemplateList();
    EXPECT_EQ(model.TemplateCount(), 0);
    EXPECT_TRUE(messages.Saw("メニュー番号が不正です。"));
}

TEST_F(PrintTemplatesTest, PagesOfAllClasses) {
    CPrintTemplateModel model = Model();
    PrintTemplateRec rec;
    InitTemplateDefaults(1, rec.layout, rec.format);
    rec.layout.ysu = 14;
    rec.layout.xsu = 1;
    ASSERT_EQ(model.ValidateTemplate(rec, true), 0);
    model.CountPages(rec);
    EXPECT_EQ(model.GetPageCount(), 3 * 6);
    rec.layout.xsu = 6;
    model.CountPages(rec);
    EXPECT_EQ(model.GetPageCount(), 3);
    // Weekly mode with the second week asked for still prints the whole cycle.
    ASSERT_EQ(model.SetWeek(1), 0);
    model.CountPages(rec);
    EXPECT_EQ(model.GetPageCount(), 3);
}

TEST_F(PrintTemplatesTest, ChecksBeforeAPrint) {
    ScriptedMessages messages;
    messages.AllowUnexpected();
    CPrintTemplateModel model = Model(502);
    PrintTemplateRec rec;
    InitTemplateDefaults(2, rec.layout, rec.format);
    rec.layout.xsu = 0;
    EXPECT_EQ(model.ValidateTemplate(rec, false), 1);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(model.ValidateTemplate(rec, true), 1);
    EXPECT_EQ(messages.boxes().back().text, "横、もしくは縦の表数の設定が0になっています。");
    model = Model(501);
    EXPECT_EQ(model.ValidateTemplate(rec, true), 1);
    EXPECT_EQ(messages.boxes().back().text, "1ページに印刷するクラス数、もしくは曜日数の設定が0になっています。");
    model = Model(503);
    g_store.g_teacherCount = 0;
    EXPECT_EQ(model.ValidateTemplate(rec, true), 1);
    EXPECT_EQ(messages.boxes().back().text, "先生情報が登録されていません。");
    EXPECT_EQ(messages.boxes().back().caption, "時間割表示");
}

TEST_F(PrintTemplatesTest, OnlyAutoCalculatingTemplatesAreFitted) {
    CPrintTemplateModel model = Model();
    PrintTemplateRec rec;
    InitTemplateDefaults(1, rec.layout, rec.format);
    const PrintTemplateRec before = rec;
    EXPECT_EQ(model.FitTemplateFont(rec), FIT_NOT_AUTO);
    EXPECT_EQ(rec.format, before.format);
}

// Without a printer the auto-calculation used to report the font as fitted and the print went on
// with a template that was never fitted.
TEST_F(PrintTemplatesTest, NoPrinterStopsTheAutoCalculation) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    CPrintTemplateModel model = Model();
    PrintTemplateRec rec;
    InitTemplateDefaults(1, rec.layout, rec.format);
    rec.format.type = TEMPLATE_AUTO;
    EXPECT_EQ(model.FitTemplateFont(rec), FIT_NO_PRINTER);
    EXPECT_TRUE(messages.Saw("プリンタが利用できません。"));
}

TEST_F(PrintTemplatesTest, AnAutoTemplateGetsTheLargestFontThatFits) {
    print_test::RecordingPrinter printer(300, 0);
    CPrintTemplateModel model = Model(502);
    PrintTemplateRec rec;
    InitTemplateDefaults(2, rec.layout, rec.format);
    rec.format.type = TEMPLATE_AUTO;
    rec.format.ang = 1;
    rec.format.yln = 210;
    rec.format.xln = 297;
    ASSERT_EQ(model.FitTemplateFont(rec), FIT_FITTED);
    EXPECT_EQ(rec.layout.xsu, 1);
    EXPECT_EQ(rec.layout.ysu, 1);
    EXPECT_EQ(rec.format.col, 4 + 1 + 9 * 6 + 1);
    EXPECT_EQ(rec.format.lin, 3 * 6 + 6);
    EXPECT_GE(rec.format.font.lfHeight, 11) << "never below 8 points";
    EXPECT_EQ(rec.format.font.lfWidth, 0);
}

// The printed all-rooms sheet gives a room a row for each lesson of its fullest period: an auto
// template fitted for one row a room used to spill the last rooms onto a page of their own.
TEST_F(PrintTemplatesTest, AnAutoTemplateOfEveryRoomCountsTheRowsOfABusyRoom) {
    print_test::RecordingPrinter printer(300, 0);
    InitSelectionArray(AllEntityWorkArea(SHEET_ROOMS), 0);
    const int rooms = int(SelectedPrintEntities(SHEET_ROOMS, true).size());
    ASSERT_GE(rooms, 1);
    for (int piece = 1; piece <= 3; ++piece) ASSERT_GE(AddRoomCellPiece(1, 2, 3, piece), 0);
    ASSERT_EQ(GetRoomCellCount(1, 2, 3), 3);
    CPrintTemplateModel model = Model(505);
    PrintTemplateRec rec;
    InitTemplateDefaults(5, rec.layout, rec.format);
    rec.format.type = TEMPLATE_AUTO;
    (void)model.FitTemplateFont(rec);
    EXPECT_EQ(rec.layout.ysu, rooms + 2) << "the busy room takes three rows";
    EXPECT_EQ(rec.format.lin, rec.layout.ksu * (rooms + 2) + 4);
}

TEST_F(PrintTemplatesTest, ATooNarrowTemplateIsRetriedWithAbbreviationsThenCut) {
    print_test::RecordingPrinter printer(300, 0);
    CPrintTemplateModel model = Model();
    PrintTemplateRec rec;
    InitTemplateDefaults(1, rec.layout, rec.format);
    rec.format.type = TEMPLATE_AUTO;
    rec.layout.mm = 8;
    // Thirty classes of six days of six periods on B5 portrait do not fit.
    rec.format.siz = 1;
    rec.format.yln = 257;
    rec.format.xln = 182;
    ASSERT_EQ(model.FitTemplateFont(rec), FIT_TOO_SMALL);
    EXPECT_EQ(rec.layout.mm, 5);
    EXPECT_EQ(rec.layout.flgl, 1);
    EXPECT_EQ(rec.layout.flgs, 1);
    model.ComputeAutoLayout(rec);
    // A page takes as many classes as its lines hold under the title, and not one more: fewer
    // than the thirty classes, so the sheet goes on over pages.
    const DisplayLayoutRec& l = rec.layout;
    const int title = rec.format.til == 2 ? 2 : 4;
    EXPECT_GT(l.ysu, 0);
    EXPECT_LT(l.ysu, 30) << "fewer classes a page";
    EXPECT_LE(l.ysu * l.ksu + title, rec.format.lin);
    EXPECT_GT((l.ysu + 1) * l.ksu + title, rec.format.lin);
    // As many whole days across as the columns beside the class names hold, at most the week.
    const int day = (l.ml + l.mm) * g_settings.g_periodsPerDay;
    EXPECT_GT(l.xsu, 0);
    EXPECT_LE(l.xsu, g_settings.g_cycleDays);
    EXPECT_LE(l.xsu * day + l.mch + 2, rec.format.col);
    if (l.xsu < g_settings.g_cycleDays) {
        EXPECT_GT((l.xsu + 1) * day + l.mch + 2, rec.format.col);
    }
}

}  // namespace
