// Reading the print layout files: a template or a view's display settings fills only the fields
// whose keys it holds, and the selection file names the template last used for a screen's kind.
#include <gtest/gtest.h>

#include <string>

#include "data/state.h"
#include "data/timetable/grids.h"
#include "models/print/layout_file.h"
#include "tests/support/test_support.h"

namespace {

// Reads small layout files written byte by byte and checks which fields they set, how lines and
// texts are cut, and which result each kind of file gives. The later tests follow the selection
// file, whose number comes from the screen and the print tool mode, to the template name it holds.
// Most files here start with this header line, since the first line is never read as a key.
const std::string kHeader = "* KELMOR/2-DATA-FILE-TYPE=G";

// The records are members, so what one Read sets is still there at the next one in the same test.
class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Overwrites the same file on each call and returns the result of the reading.
    int Read(const std::string& bytes) {
        WriteBytes(dir_ / "KLMPRN1-000.DAT", bytes);
        return ReadLayoutFile(dir_.path(), "KLMPRN1-000", layout_, format_);
    }

    TempDir dir_;
    DisplayLayoutRec layout_;
    PrintFormatRec format_;
};

TEST_F(LayoutFileTest, KeysFoundSetTheirFieldsAndTheRestKeepsTheCallersDefaults) {
    layout_.mm = 8;
    layout_.ksu = 3;
    format_.lin = 52;
    // Two numbers are too large for a byte: 260 is 256 + 4 and leaves 4 in kei4, and 384 is 256 +
    // 128 and leaves 128 in lfCharSet.
    ASSERT_EQ(Read(CrLf({kHeader, "pat   12", "mm     6", "kno2   4", "kei4 260", "sx    -3", "lin   50",
                         "FonS  -16", "lfWeight 700", "lfCharSet 384", "type 1"})),
              LAYOUT_FILE_READ);
    EXPECT_EQ(layout_.pat, 12);
    EXPECT_EQ(layout_.mm, 6);
    EXPECT_EQ(layout_.ksu, 3);  // no key: kept
    EXPECT_EQ(layout_.kno2, 4);
    EXPECT_EQ(layout_.kei4, 4);  // a line style keeps its low eight bits
    EXPECT_EQ(layout_.sx, -3);
    EXPECT_EQ(format_.lin, 50);
    EXPECT_EQ(format_.font.lfHeight, -16);
    EXPECT_EQ(format_.font.lfWeight, 700);
    EXPECT_EQ(format_.font.lfCharSet, 128);
    EXPECT_EQ(format_.type, TEMPLATE_AUTO);
}

TEST_F(LayoutFileTest, TextsRunToTheLineEndAndTheTitleKeepsItsOwnKeyword) {
    const std::string face = Sjis("ＭＳ 明朝");
    const std::string longTitle = Sjis("２０２４年度　第１学期　全クラス時間割表（職員室掲示用）");
    ASSERT_EQ(Read(CrLf({kHeader, "ctl  " + longTitle, "FonN " + face, "title my title and the word title here"})),
              LAYOUT_FILE_READ);
    // The limit counts bytes, not characters: the title has 28 two-byte characters, 56 bytes, and
    // keeps the first 25 of them.
    EXPECT_EQ(std::string(format_.ctl), longTitle.substr(0, 50));
    EXPECT_EQ(FaceName(format_.font), face);
    // Only the word at the start of the line is the key; the same word further on stays part of
    // the text.
    EXPECT_EQ(format_.title, "my title and the word title here");
}

TEST_F(LayoutFileTest, TheLaterOfTwoEqualKeysWins) {
    ASSERT_EQ(Read(CrLf({kHeader, "type 2", "mc    10", "type 0", "mc     7"})), LAYOUT_FILE_READ);
    EXPECT_EQ(format_.type, TEMPLATE_DEFAULT);
    EXPECT_EQ(layout_.mc, 7);
}

// A missing file, an empty one, a wrong type letter and a header alone each have their result, and
// none may touch the records. The mm line after the wrong letter must not be taken.
TEST_F(LayoutFileTest, FileResultsAndTheRecordsLeftAsTheyWere) {
    layout_.mm = 9;
    const DisplayLayoutRec before = layout_;
    EXPECT_EQ(ReadLayoutFile(dir_.path(), "NOSUCH", layout_, format_), LAYOUT_FILE_MISSING);
    EXPECT_EQ(Read(""), LAYOUT_FILE_EMPTY);
    EXPECT_EQ(Read(CrLf({"* KELMOR/2-DATA-FILE-TYPE=?", "mm     3"})), LAYOUT_FILE_BAD_HEADER);
    EXPECT_EQ(Read(CrLf({kHeader})), LAYOUT_FILE_READ);
    EXPECT_EQ(layout_, before);
}

TEST_F(LayoutFileTest, AFirstLineWithoutHeaderIsSkippedAndLFAloneEndsLines) {
    ASSERT_EQ(Read("mm     3\nmc     5\n"), LAYOUT_FILE_READ);
    // The mm line is used up as the first line, so the field keeps its initial 0. Unlike a header
    // with a wrong type letter, a first line that is no header does not refuse the file.
    EXPECT_EQ(layout_.mm, 0);
    EXPECT_EQ(layout_.mc, 5);
}

// The key and its two blanks are 5 characters and the 250 letters make 255, so "mm    11" begins
// the second piece and is read as a line.
TEST_F(LayoutFileTest, ALineLongerThan255CharactersIsReadInPieces) {
    // The piece after the first 255 characters starts with a key of its own.
    ASSERT_EQ(Read(CrLf({kHeader, "ctl  " + std::string(250, 'a') + "mm    11"})), LAYOUT_FILE_READ);
    EXPECT_EQ(layout_.mm, 11);
    EXPECT_EQ(std::string(format_.ctl), std::string(50, 'a'));
}

TEST_F(LayoutFileTest, TheFileIsFoundWhateverTheCaseOfItsName) {
    // Written in lower case and asked for in upper case, which on a case-sensitive file system
    // needs a search of the folder.
    WriteBytes(dir_ / "klmprn2-000.dat", CrLf({kHeader, "ml     1"}));
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN2-000", layout_, format_), LAYOUT_FILE_READ);
    EXPECT_EQ(layout_.ml, 1);
}

// The name is set only with SELECTED_TEMPLATE_READ; after the other results the caller still has
// its own text.
TEST_F(LayoutFileTest, SelectedTemplateNameOfAScreen) {
    g_settings.g_dataFolder = dir_.path();
    std::string name = "unchanged";
    EXPECT_EQ(ReadSelectedTemplateName(name, 999), SELECTED_TEMPLATE_UNKNOWN_SCREEN);
    EXPECT_EQ(ReadSelectedTemplateName(name, 558), SELECTED_TEMPLATE_NO_FILE);
    EXPECT_EQ(ReadSelectedTemplateName(name, 503), SELECTED_TEMPLATE_NO_FILE);
    WriteBytes(dir_ / "KLMPRN-SEL-3.DAT", kHeader + "\r\n");
    EXPECT_EQ(ReadSelectedTemplateName(name, 503), SELECTED_TEMPLATE_EMPTY);
    EXPECT_EQ(name, "unchanged");
    // The last line has no line end and must still be read whole.
    WriteBytes(dir_ / "KLMPRN-SEL-3.DAT", kHeader + "\r\nKLMPRN3-004.DAT");
    EXPECT_EQ(ReadSelectedTemplateName(name, 503), SELECTED_TEMPLATE_READ);
    EXPECT_EQ(name, "KLMPRN3-004.DAT");
}

TEST_F(LayoutFileTest, PrintLayoutModeTakesTheOneEntityScreensAsItsOwn) {
    struct Case {
        int screen;
        bool tool;
        int kind;
    };
    // The tool flag changes the kind for the same screen: 502 gives 2 without it and 11 with it.
    // Kind 0 stands for a screen without a selection.
    for (const Case& c : {Case{501, false, 1}, Case{502, false, 2}, Case{502, true, 11}, Case{504, true, 14},
                          Case{506, true, 17}, Case{511, false, 10}, Case{557, false, 8}, Case{560, false, 7},
                          Case{551, false, 0}})
        EXPECT_EQ(SelectedTemplateKind(c.screen, c.tool), c.kind) << c.screen << (c.tool ? " tool" : "");
    g_settings.g_dataFolder = dir_.path();
    // ReadSelectedTemplateName has no parameter for the mode and takes it from here, so screen 502
    // now reads KLMPRN-SEL-11.DAT.
    g_gridWork.g_printToolMode = 1;
    WriteBytes(dir_ / "KLMPRN-SEL-11.DAT", kHeader + "\r\nKLMPRN11-001.DAT\r\n");
    std::string name;
    EXPECT_EQ(ReadSelectedTemplateName(name, 502), SELECTED_TEMPLATE_READ);
    EXPECT_EQ(name, "KLMPRN11-001.DAT");
}

}  // namespace
