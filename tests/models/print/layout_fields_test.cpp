// The one table of a print layout's fields and ranges: every kind's defaults lie inside it; a
// layout file's value outside it is refused when read, with the field and line named, the value
// before it standing; a print checks the records (table and page) before it starts; face names
// lose their control bytes when read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/state.h"
#include "data/tables.h"
#include "models/display/display_views.h"
#include "models/print/default_templates.h"
#include "models/print/layout_fields.h"
#include "models/print/layout_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Holds print layout records against one table of field ranges at the three points where values
// come in or are used: the built-in defaults, the reading of a layout file, and the check before a
// print. A refused line comes back as a LayoutFieldIssue, which CheckPrintLayout can later be
// given so that its message names the file and line. SetUp builds a small school, and the tests
// write their layout files to a temporary folder that is also the data folder.
class LayoutFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 6;
        spec.days = 6;
        spec.periods = 6;
        engine_test::BuildSchool(spec);
        g_settings.g_dataFolder = dir_.path();
        g_settings.g_fileFormatType = 16;
    }
    void TearDown() override { ResetAllState(); }

    void WriteLines(const std::vector<std::string>& lines) {
        std::ofstream out(dir_ / "KLMPRN1-001.DAT", std::ios::binary);
        out << "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
        for (const std::string& line : lines) out << line << "\r\n";
    }

    TempDir dir_;
};

TEST_F(LayoutFieldsTest, EveryKindsDefaultsLieInsideTheTable) {
    // The page check runs for each of the three week values as well, because a default that fits
    // the table could still fail on paper.
    for (int kind = 1; kind <= 17; ++kind) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitTemplateDefaults(kind, layout, format);
        EXPECT_EQ(LayoutFieldsOutOfRange(layout, format), std::vector<LayoutFieldIssue>{}) << "kind " << kind;
        for (int week = 0; week <= 2; ++week)
            EXPECT_EQ(LayoutPageIssues(layout, format, week, true), std::vector<LayoutFieldIssue>{}) << "kind " << kind;
    }
    for (int screen : {501, 502, 503, 504, 505, 506, 551, 552, 553, 554, 555, 556, 557, 560}) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        LoadDisplayLayout(screen, layout, format);
        EXPECT_EQ(LayoutFieldsOutOfRange(layout, format), std::vector<LayoutFieldIssue>{}) << "screen " << screen;
    }
}

TEST_F(LayoutFieldsTest, AValueOutsideItsRangeIsRefusedWhenReadAndTheValueBeforeStands) {
    struct Case {
        std::string line;
        std::string key;
        long long value;
    };
    // The value column is the number the issue must report, not the one that is kept: the line cut
    // to blanks reports 0, for example.
    const std::vector<Case> cases = {
        {"mm   ", "mm", 0},                     // cut to blanks
        {"mm   -5", "mm", -5},                  // negative
        {"mm   999999999", "mm", 999999999},    // huge
        {"ksu  0", "ksu", 0},                   // zero
        {"ksu  999999", "ksu", 999999},
        {"FonS 999999", "FonS", 999999},        // font size
        {"uma  -10", "uma", -10},               // margins
        {"siz  9", "siz", 9},                   // paper
        {"yln  -50", "yln", -50},
        {"xsu  999999", "xsu", 999999},         // counts
        {"ysu  -1", "ysu", -1},
        {"til  3", "til", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteLines({"mc     6", c.line, "ml     1"});
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitTemplateDefaults(1, layout, format);
        const DisplayLayoutRec defaults = layout;
        const PrintFormatRec defaultFormat = format;
        std::vector<LayoutFieldIssue> refused;
        // The result is still LAYOUT_FILE_READ; a refused value is told only through the list, so
        // a caller that wants to know must pass one.
        ASSERT_EQ(ReadCheckedLayoutFile(dir_.path(), "KLMPRN1-001", layout, format, &refused), LAYOUT_FILE_READ);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].key, c.key);
        EXPECT_EQ(refused[0].value, c.value);
        EXPECT_EQ(refused[0].line, 3);
        // The lines around it are taken; the refused field keeps the value it had.
        EXPECT_EQ(layout.mc, 6);
        EXPECT_EQ(layout.ml, 1);
        // Comparing whole records, with only mc and ml moved from the defaults, also catches a
        // refused value that ends up in some other field.
        DisplayLayoutRec expected = defaults;
        expected.mc = 6;
        expected.ml = 1;
        EXPECT_EQ(layout, expected);
        EXPECT_EQ(format, defaultFormat);
        EXPECT_NE(LayoutFieldMessage(refused[0], "KLMPRN1-001.DAT").find("(" + c.key + ")"), std::string::npos);
        EXPECT_EQ(LayoutFieldsOutOfRange(layout, format), std::vector<LayoutFieldIssue>{});
    }
}

TEST_F(LayoutFieldsTest, APrintIsRefusedWithTheFieldNamedBeforeItStarts) {
    ScriptedMessages messages;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitTemplateDefaults(1, layout, format);
    EXPECT_EQ(CheckPrintLayout(layout, format, 0, true), 0);
    // spoil puts one fault into a fresh copy of good records. onPaperOnly marks faults that matter
    // only against a page, such as margins, and that an export must let pass.
    struct Case {
        void (*spoil)(DisplayLayoutRec&, PrintFormatRec&);
        bool onPaperOnly;
        const char* named;
    };
    // In the fifth case neither margin is named for its own size alone: 150 and 60 add up to 210.
    // The last case shortens the page to 15, yet the message names the top margin.
    const std::vector<Case> cases = {
        {[](DisplayLayoutRec& l, PrintFormatRec&) { l.mm = 40; }, false, "「項目の長さ」(mm)の値 40 が範囲（1～20）を外れています。"},
        {[](DisplayLayoutRec&, PrintFormatRec& f) { f.font.lfHeight = -5000; }, false, "(FonS)"},
        {[](DisplayLayoutRec& l, PrintFormatRec&) { l.dx = 6; }, false, "(dx)"},
        {[](DisplayLayoutRec&, PrintFormatRec& f) { f.uma = 500; }, true, "(uma)"},
        {[](DisplayLayoutRec&, PrintFormatRec& f) { f.rma = 150; f.lma = 60; }, true, "(rma)"},
        {[](DisplayLayoutRec& l, PrintFormatRec&) { l.yds = 400; }, true, "(yds)"},
        {[](DisplayLayoutRec&, PrintFormatRec& f) { f.siz = 4; f.yln = 15; }, true, "(uma)"},
    };
    for (const Case& c : cases) {
        DisplayLayoutRec l = layout;
        PrintFormatRec f = format;
        c.spoil(l, f);
        SCOPED_TRACE(c.named);
        // One answer is queued for the one message expected in each case, before the call that
        // shows it.
        messages.Answer(IDOK);
        EXPECT_EQ(CheckPrintLayout(l, f, 0, true), 1);
        ASSERT_FALSE(messages.boxes().empty());
        EXPECT_NE(messages.boxes().back().text.find(c.named), std::string::npos) << messages.boxes().back().text;
        // The same records are checked again without paper: a page fault gives 0, while a fault in
        // the table is refused there too.
        if (c.onPaperOnly) EXPECT_EQ(CheckPrintLayout(l, f, 0, false), 0) << "an export has no paper";
        else EXPECT_EQ(CheckPrintLayout(l, f, 0, false, {}, "", false), 1);
    }
    // A value refused when its file was read is named with the file and its line.
    const LayoutFieldIssue refused{"ksu", "印字項目数", 9, 1, 3, 4};
    messages.Answer(IDOK);
    // The records themselves are in range, as the first check of this test showed, so the refusal
    // comes only from the list passed in.
    EXPECT_EQ(CheckPrintLayout(layout, format, 0, true, {refused}, "KLMPRN1-001.DAT"), 1);
    // rfind from position 0 compared with 0 means that the message begins with this text, so file
    // and line come before the field.
    EXPECT_EQ(messages.boxes().back().text.rfind("書式ファイル「KLMPRN1-001.DAT」の4行目：「印字項目数」(ksu)の値 9 が", 0), 0u)
        << messages.boxes().back().text;
}

TEST_F(LayoutFieldsTest, AFaceNameWithAControlByteReadsTheSameAfterItIsWrittenBack) {
    // The CR inside the face name has no LF after it and must not end the line; the tab and the
    // byte 1 are dropped in the same way.
    WriteLines({"FonN MS\rGothic", "ctl  Title\tOne", "title Mine\x01"});
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitTemplateDefaults(1, layout, format);
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN1-001", layout, format), LAYOUT_FILE_READ);
    EXPECT_EQ(FaceName(format.font), "MSGothic");
    EXPECT_EQ(std::string(format.ctl), "TitleOne");
    EXPECT_EQ(format.title, "Mine");
    // Saved under a second name, so the reading below cannot pick up the file that still has the
    // control bytes.
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1-002", layout, format), LAYOUT_FILE_WRITTEN);
    DisplayLayoutRec again;
    PrintFormatRec againFormat;
    // The second pair starts from the defaults again; reusing the first pair would hide a field
    // that was not written.
    InitTemplateDefaults(1, again, againFormat);
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN1-002", again, againFormat), LAYOUT_FILE_READ);
    EXPECT_EQ(againFormat, format);
    EXPECT_EQ(again, layout);
}

}  // namespace
