// 書式テンプレート管理 without its window: the selected template's pages, the page shown, the
// picture and tool tip of a template, printing every page, and deleting only user templates.
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/tables.h"
#include "models/display/display_env.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/template_manager.h"
#include "platform/sjis_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

// Runs the template manager model over layout files that each test writes into its own temporary
// folder, for a school of 30 classes and six days of six periods. SetUp fills one default layout
// and format, and Write stores altered copies of them, so the files differ just in number, title,
// type and rows down. A test writes its files before it opens the model, then drives the model as
// the window would. The recording printer supplies margins and page counts, and the scripted
// message boxes supply answers and keep the texts shown.
class TemplateManagerTest : public ::testing::Test {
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
        InitTemplateDefaults(1, layout_, format_);
    }
    void TearDown() override { ResetAllState(); }
    void Write(int number, const std::string& title, int type, int down = 10) {
        PrintFormatRec f = format_;
        DisplayLayoutRec l = layout_;
        l.ysu = down;
        f.title = title;
        f.type = type;
        char base[32];
        // The number is padded to three digits, so 1 gives KLMPRN1-001; the name has no extension
        // here, while the file on disk ends in .DAT.
        std::snprintf(base, sizeof base, "KLMPRN1-%03d", number);
        // A failed ASSERT leaves just this helper, not the test that called it, so the test goes
        // on without the file.
        ASSERT_EQ(WriteLayoutFile(dir_.path(), base, l, f), LAYOUT_FILE_WRITTEN);
    }

    TempDir dir_;
    DisplayLayoutRec layout_{};
    PrintFormatRec format_;
};

TEST_F(TemplateManagerTest, PagesOfTheSelectedTemplateAndThePageShown) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    Write(0, "標準", TEMPLATE_DEFAULT, 10);
    Write(1, "five", TEMPLATE_USER, 5);
    CTemplateManagerModel model;
    // The file name chooses the template selected at the start: 001 is the second file written,
    // hence index 1. Open returns 0 when it succeeds.
    ASSERT_EQ(model.Open(501, false, 0, "KLMPRN1-001", 0), 0);
    ASSERT_EQ(model.Selected(), 1);
    ASSERT_GT(model.PageCount(), 1) << "30 classes, five a page";
    EXPECT_EQ(model.Page(), 1);
    model.LastPage();
    EXPECT_EQ(model.Page(), model.PageCount());
    // Already on the last page, so the step forward must leave the page where it is.
    model.NextPage();
    EXPECT_EQ(model.Page(), model.PageCount());
    // Pages count from 1, so 0 is just below the range; a refusal returns 1 and an accepted page
    // returns 0.
    EXPECT_EQ(model.ShowPage(0), 1);
    EXPECT_EQ(boxes.boxes().back().text,
              "ページ番号は、1～" + std::to_string(model.PageCount()) + "の値を指定してください。");
    EXPECT_EQ(model.ShowPage(2), 0);
    EXPECT_EQ(model.Page(), 2);
    // Kept before the selection changes, because PageCount follows the selected template.
    const int five = model.PageCount();
    ASSERT_EQ(model.Select(0), 0);
    // Template 0 puts ten classes down a page against five, so the same 30 classes need fewer
    // pages.
    EXPECT_LT(model.PageCount(), five);
    EXPECT_EQ(model.Select(5), 1);
    EXPECT_EQ(boxes.boxes().back().text, "不正なテンプレートが指定されました。");
    // Printing asks first and prints every page.
    boxes.Answer(IDYES);
    EXPECT_EQ(model.Print(HeadlessPrintJobHost()), PRINT_DONE);
    EXPECT_EQ(int(printer.log.pages.size()), model.PageCount());
    CTemplateManagerModel badWeek;
    EXPECT_EQ(badWeek.Open(501, false, 0, "", 5), 1);
    EXPECT_EQ(boxes.boxes().back().text, "不正な週番号が指定されました。");
}

TEST_F(TemplateManagerTest, PictureAndToolTipOfATemplate) {
    print_test::RecordingPrinter printer;
    Write(0, "", TEMPLATE_DEFAULT);
    CTemplateManagerModel model;
    ASSERT_EQ(model.Open(501, false, 0, "", 0), 0);
    // A copy, so the fields changed below don't reach the template held by the model.
    PrintTemplateRec rec = *model.Templates().GetTemplate(0);
    rec.layout.ksu = 2;
    rec.layout.kno1 = 1;
    rec.layout.kno2 = 3;
    rec.layout.flgl = 0;
    rec.layout.flgt = 2;
    rec.layout.ty = 1;
    // The whole title, trailing blanks cut: the picture fits it to its width.
    rec.format.title = "a very long template title over twenty  ";
    const TemplatePicture picture = model.Picture(rec);
    EXPECT_EQ(picture.title, "a very long template title over twenty");
    EXPECT_EQ(picture.across, "時限");
    EXPECT_EQ(picture.down, "クラス");
    EXPECT_EQ(picture.items, (std::vector<std::string>{"科目(名称)", "先生(合略)"}));
    rec.format.siz = 2;
    rec.format.ang = 1;
    // The tool tip shows the size in points: 16 units at 96 an inch are 16 * 72 / 96 = 12.
    rec.format.font.lfHeight = 16;
    EXPECT_EQ(model.ToolTip(rec, "Gothic"), "用紙サイズ : B4\n用紙向き : 横\nフォント名 : Gothic\nフォントサイズ：12");
}

// The question quotes the title as text, never its Shift-JIS bytes.
TEST_F(TemplateManagerTest, OnlyUserTemplatesAreDeletedAfterAQuestionThatShowsTheTitle) {
    print_test::RecordingPrinter printer;
    ScriptedMessages boxes;
    Write(0, "標準", TEMPLATE_DEFAULT);
    Write(1, "auto", TEMPLATE_AUTO);
    // Given in Shift-JIS while the question is compared in UTF-8 below, so the test fails if the
    // title is quoted without conversion.
    Write(2, Utf8ToSjis("学年別・縦"), TEMPLATE_USER);
    CTemplateManagerModel model;
    ASSERT_EQ(model.Open(501, false, 0, "KLMPRN1-000", 0), 0);
    // Boxes without a scripted answer get No, which is what makes the first Delete of the user
    // template stop at its question.
    boxes.AllowUnexpected(IDNO);
    for (int index : {0, 1}) {
        ASSERT_EQ(model.Select(index), 0);
        EXPECT_FALSE(model.Delete());
        EXPECT_EQ(boxes.boxes().back().text, "本テンプレートは削除できません。");
    }
    EXPECT_TRUE(fs::exists(dir_.path() / "KLMPRN1-000.DAT"));
    EXPECT_TRUE(fs::exists(dir_.path() / "KLMPRN1-001.DAT"));
    ASSERT_EQ(model.Select(2), 0);
    EXPECT_FALSE(model.Delete()) << "answered No";
    EXPECT_TRUE(fs::exists(dir_.path() / "KLMPRN1-002.DAT"));
    boxes.Answer(IDYES);
    EXPECT_TRUE(model.Delete());
    // The question is still the last box, so a successful delete shows no further message.
    EXPECT_EQ(boxes.boxes().back().text, "「学年別・縦」を削除してもよろしいですか？");
    EXPECT_FALSE(fs::exists(dir_.path() / "KLMPRN1-002.DAT"));
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Selected(), 0) << "the default is selected again";
}

TEST_F(TemplateManagerTest, EditCopiesTakeThePrinterMarginsOff) {
    // The second argument is the unprintable margin in millimetres, the same 5 that is expected on
    // top of uma at the end.
    print_test::RecordingPrinter printer(300, 5);
    Write(0, "標準", TEMPLATE_DEFAULT);
    CTemplateManagerModel model;
    ASSERT_EQ(model.Open(501, false, 0, "", 0), 0);
    DisplayLayoutRec l{};
    PrintFormatRec f;
    std::string name;
    ASSERT_TRUE(model.EditCopies(l, f, name));
    EXPECT_EQ(name, "KLMPRN1-000.DAT");
    EXPECT_EQ(f.uma, format_.uma);
    EXPECT_EQ(f.lma, format_.lma);
    // The model's own record keeps the printer margin added; the copies handed out for editing are
    // back at the values in the file, so saving them doesn't add the margin twice.
    EXPECT_EQ(model.Templates().GetTemplate(0)->format.uma, format_.uma + 5);
}

}  // namespace
