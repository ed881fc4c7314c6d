// テンプレート保存 without its window: the next file number after the highest in use, the limit of
// sixteen templates a kind, the checks of the title, and the user template written.
#include <gtest/gtest.h>

#include "data/state.h"
#include "data/tables.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/template_save.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// Runs the template save model over a temporary folder of layout files, without its dialog. Each
// test writes the templates that already exist, opens the model and then calls Save, which answers
// with saved, refused or not saved and hands back the new file's name. Refusals are checked three
// ways: by the result, by the text of the last message box and by the file that must not appear.
// The last test repeats a plain save while its disk steps are made to fail.
class TemplateSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        engine_test::BuildSchool(spec);
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_fileFormatType = 16;
        InitTemplateDefaults(1, layout_, format_);
    }
    void TearDown() override { ResetAllState(); }
    void Write(int number, const std::string& title, int type = TEMPLATE_USER) {
        PrintFormatRec f = format_;
        f.title = title;
        f.type = type;
        char base[32];
        std::snprintf(base, sizeof base, "KLMPRN1-%03d", number);
        ASSERT_EQ(WriteLayoutFile(dir_.path(), base, layout_, f), LAYOUT_FILE_WRITTEN);
    }

    TempDir dir_;
    DisplayLayoutRec layout_{};
    PrintFormatRec format_;
};

TEST_F(TemplateSaveTest, TheNewFileTakesTheNumberAfterTheHighest) {
    Write(0, "標準", TEMPLATE_DEFAULT);
    Write(1, "one");
    // Numbers 2 to 6 stay free, yet the new file must become 008: the highest number counts, not
    // the first gap.
    Write(7, "seven");
    ScriptedMessages boxes;
    CTemplateSaveModel model;
    ASSERT_TRUE(model.Open(501, false));
    ASSERT_EQ(model.Rows().size(), 3u);
    EXPECT_EQ(model.Rows()[1].title, "one");
    EXPECT_EQ(model.Rows()[1].date.size(), 10u);
    std::string name;
    ASSERT_EQ(model.Save("  \x8f\x91\x8e\xae  ", layout_, format_, name), TEMPLATE_SAVED);  // 書式
    EXPECT_EQ(name, "KLMPRN1-008");
    DisplayLayoutRec l{};
    PrintFormatRec f;
    // The name handed back has no extension and can be passed to ReadLayoutFile as it is.
    ASSERT_EQ(ReadLayoutFile(dir_.path(), name, l, f), LAYOUT_FILE_READ);
    EXPECT_EQ(f.title, "\x8f\x91\x8e\xae") << "saved without the blanks around it";
    EXPECT_EQ(f.type, TEMPLATE_USER);
    EXPECT_EQ(l, layout_);
}

TEST_F(TemplateSaveTest, TitlesAreCheckedAndTheDialogStaysOpen) {
    Write(0, "標準", TEMPLATE_DEFAULT);
    // Stored with trailing blanks and tried below as \" same \", so the two match just when blanks
    // are left out of the comparison on both sides.
    Write(1, "same   ");
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    // One model takes all the refused titles and then the good one without being opened again, as
    // a dialog that stays open would.
    CTemplateSaveModel model;
    ASSERT_TRUE(model.Open(501, false));
    std::string name;
    struct Case {
        std::string title;
        const char* message;
    };
    // An empty title once trimmed, one character over the limit of 128, and a title already in
    // use.
    const Case refused[] = {
        {"   ", "タイトルを入力してください。"},
        {std::string(129, 'a'), "129文字以上は指定できません。"},
        {" same ", "タイトルが重複しています。"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(model.Save(c.title, layout_, format_, name), TEMPLATE_REFUSED) << c.message;
        EXPECT_EQ(boxes.boxes().back().text, c.message);
        EXPECT_TRUE(name.empty());
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "KLMPRN1-002.DAT"));
    // 128 double-byte characters are 128 characters.
    std::string wide;
    // Two bytes each, 256 bytes in all: a limit counted in bytes would refuse this title.
    for (int i = 0; i < 128; ++i) wide += "\x82\xa0";
    EXPECT_EQ(model.Save(wide, layout_, format_, name), TEMPLATE_SAVED);
    // The refused attempts used up no number: the highest on disk is still 1, so the next is 2.
    EXPECT_EQ(name, "KLMPRN1-002");
}

TEST_F(TemplateSaveTest, SixteenTemplatesRefuseASeventeenth) {
    Write(0, "標準", TEMPLATE_DEFAULT);
    // With the default at 0 this makes files 000 to 015, exactly sixteen.
    for (int n = 1; n < 16; ++n) Write(n, std::string("t").append(std::to_string(n)));
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    CTemplateSaveModel model;
    ASSERT_TRUE(model.Open(501, false));
    std::string name;
    // The title is new and valid, so the number of templates is the reason for the refusal.
    EXPECT_EQ(model.Save("new", layout_, format_, name), TEMPLATE_REFUSED);
    EXPECT_EQ(boxes.boxes().back().text,
              "テンプレートは17個以上作成することができません。\n不要なテンプレートを削除してください。");
    EXPECT_FALSE(fs::exists(dir_.path() / "KLMPRN1-016.DAT"));
}

TEST_F(TemplateSaveTest, NumbersUsedUpAndWritingOffAreTold) {
    Write(0, "標準", TEMPLATE_DEFAULT);
    // The highest number three digits can hold. Just two templates exist, so the limit of sixteen
    // plays no part here.
    Write(999, "last");
    ScriptedMessages boxes;
    boxes.AllowUnexpected();
    CTemplateSaveModel model;
    ASSERT_TRUE(model.Open(501, false));
    std::string name;
    EXPECT_EQ(model.Save("new", layout_, format_, name), TEMPLATE_REFUSED);
    EXPECT_EQ(boxes.boxes().back().text, "これ以上テンプレートファイルを作成することはできません。");
    fs::remove(dir_.path() / "KLMPRN1-999.DAT");
    // Opened again after the removal; the highest number is now 0, so the save below would write
    // 001.
    ASSERT_TRUE(model.Open(501, false));
    // Switched off after Open, so the title and number pass their checks and it is the writing
    // that fails: not saved, rather than refused.
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(model.Save("new", layout_, format_, name), TEMPLATE_NOT_SAVED);
    EXPECT_EQ(boxes.boxes().back().text, "テンプレートの保存に失敗しました。");
    EXPECT_FALSE(fs::exists(dir_.path() / "KLMPRN1-001.DAT"));
    CTemplateSaveModel comparison;
    EXPECT_FALSE(comparison.Open(551, false));
}

// Each disk step of the save fails in turn: the templates in the folder stay as they were.
TEST_F(TemplateSaveTest, ASaveFailingAtAnyStepLeavesTheTemplatesAsTheyWere) {
    StepFaultCase fault;
    fault.folder = dir_.path();
    fault.setUp = [&] {
        // SetUp resets the program's state but leaves the temporary folder as it is, so files from
        // an earlier run are removed here first.
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        SetUp();
        Write(0, "標準", TEMPLATE_DEFAULT);
        Write(1, "one");
    };
    fault.operation = [&] {
        ScriptedMessages boxes;
        boxes.AllowUnexpected(IDOK);
        CTemplateSaveModel model;
        std::string name;
        // True just when both the opening and the save succeed, so a fault in either counts as a
        // reported failure.
        return model.Open(501, false) && model.Save("new", layout_, format_, name) == TEMPLATE_SAVED;
    };
    const StepFaultRun run = FailEachStep(fault);
    std::printf("template save: %d steps, %d reported failures\n", run.steps, run.failures);
    // Guards against an empty proof: if no fault had reached the save, unchanged templates would
    // show nothing.
    EXPECT_GT(run.failures, 0);
}

}  // namespace
