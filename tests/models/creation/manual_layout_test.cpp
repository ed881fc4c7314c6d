// The line styles of the manual creation screen go into the layout file its display mode reads (not
// under a name cut to eight characters that nothing reads), come back when the mode reads its layout
// again, and leave every other value of the file as it was; without a file each mode takes the
// defaults of the sheet it shows.
#include <gtest/gtest.h>

#include "data/state.h"
#include "models/creation/manual_layout.h"
#include "models/display/display_views.h"
#include "tests/support/test_support.h"

namespace {

class ManualLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_settings.g_dataFolder = dir_.path();
    }
    void TearDown() override { ResetAllState(); }
    TempDir dir_;
};

std::array<int, 9> Styles(const DisplayLayoutRec& l) {
    return {l.kei1, l.kei2, l.kei3, l.kei4, l.kei5, l.kei6, l.kei7, l.kei8, l.kei9};
}

TEST_F(ManualLayoutTest, LineStylesOfEveryModeAreReadBackFromTheFileTheModeReads) {
    const std::array<int, 9> styles = {4, 3, 2, 1, 2, 3, 4, 1, 2};
    for (int mode : {MANUAL_ALL_CLASSES, MANUAL_CLASS, MANUAL_TEACHER}) {
        ASSERT_EQ(WriteManualLineStyles(mode, styles), LAYOUT_FILE_WRITTEN) << mode;
        EXPECT_TRUE(fs::exists(dir_.path() / (ManualLayoutFileName(mode) + ".DAT"))) << mode;
        DisplayLayoutRec layout{};
        PrintFormatRec format;
        ASSERT_EQ(ReadManualLayout(mode, layout, format), LAYOUT_FILE_READ) << mode;
        EXPECT_EQ(Styles(layout), styles) << mode;
    }
    EXPECT_EQ(ManualLayoutFileName(MANUAL_ALL_CLASSES), "KLMPRN1-000");
    EXPECT_EQ(ManualLayoutFileName(MANUAL_CLASS), "KLMPRN2-000");
    EXPECT_EQ(ManualLayoutFileName(MANUAL_TEACHER), "KLMPRN4-000");
    // Nothing goes under a cut name.
    for (const char* cut : {"KLMPRN1-.DAT", "KLMPRN2-.DAT", "KLMPRN2T.DAT"})
        EXPECT_FALSE(fs::exists(dir_.path() / cut)) << cut;
}

// Without a file each mode reads the defaults of the sheet it shows: all classes (501), one class
// (502), one teacher (504).
TEST_F(ManualLayoutTest, WithoutAFileEachModeTakesTheDefaultsOfItsOwnSheet) {
    struct Case {
        int mode, screen, pattern;
    } cases[] = {
        {MANUAL_ALL_CLASSES, 501, 11},
        {MANUAL_CLASS, 502, 21},
        {MANUAL_TEACHER, 504, 22},
    };
    for (const Case& c : cases) {
        DisplayLayoutRec layout{}, expected{};
        PrintFormatRec format, expectedFormat;
        ASSERT_EQ(ReadManualLayout(c.mode, layout, format), LAYOUT_FILE_MISSING) << c.mode;
        InitDisplayDefaults(c.screen, expected, expectedFormat);
        EXPECT_EQ(layout.pat, c.pattern) << c.mode;
        EXPECT_TRUE(layout == expected) << c.mode;
        EXPECT_TRUE(format == expectedFormat) << c.mode;
    }
}

TEST_F(ManualLayoutTest, TheOtherValuesOfTheFileStayAsTheyWere) {
    DisplayLayoutRec layout{};
    PrintFormatRec format;
    ASSERT_EQ(ReadManualLayout(MANUAL_CLASS, layout, format), LAYOUT_FILE_MISSING);
    layout.mm = 11;
    layout.ksu = 3;
    format.siz = 2;
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN2-000", layout, format), LAYOUT_FILE_WRITTEN);

    ASSERT_EQ(WriteManualLineStyles(MANUAL_CLASS, {3, 3, 3, 3, 3, 3, 3, 3, 3}), LAYOUT_FILE_WRITTEN);
    DisplayLayoutRec read{};
    PrintFormatRec readFormat;
    ASSERT_EQ(ReadManualLayout(MANUAL_CLASS, read, readFormat), LAYOUT_FILE_READ);
    EXPECT_EQ(Styles(read), (std::array<int, 9>{3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(read.mm, 11);
    EXPECT_EQ(read.ksu, 3);
    EXPECT_EQ(readFormat.siz, 2);
}

TEST_F(ManualLayoutTest, AFileOfAnUnknownFormatIsNotWrittenOver) {
    const fs::path file = dir_.path() / "KLMPRN1-000.DAT";
    const std::string bytes = "* KELMOR/2-DATA-FILE-TYPE=#\r\nkei1   4\r\n";
    WriteBytes(file, bytes);
    EXPECT_EQ(WriteManualLineStyles(MANUAL_ALL_CLASSES, {2, 2, 2, 2, 2, 2, 2, 2, 2}), LAYOUT_FILE_NOT_WRITTEN);
    EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
