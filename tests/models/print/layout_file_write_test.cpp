// Writing the print layout files: every field of a template comes back as it was written, the
// writer refuses what its three characters cannot hold, the selection file names the template in
// use, the event calendar formats keep their own keys, and the default templates are made at start
// without ever replacing a template that is there.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "tests/support/test_support.h"

namespace {

// Writes print layout files into a temporary folder and checks the bytes on disk as well as what
// the readers make of them. Both folder settings point at that folder, so writers that are handed
// a folder and those that look it up work on the same files. Distinct supplies records to write,
// and Lines splits a written file so it can be compared by line number. The global state is reset
// around each test, because a later one would otherwise inherit the update switch and the print
// tool mode.
class LayoutFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        AllocateSmallTables(3);
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        g_settings.g_fileFormatType = 16;
    }
    void TearDown() override { ResetAllState(); }

    // A layout and a format with a different value in every field.
    static void Distinct(DisplayLayoutRec& l, PrintFormatRec& f) {
        // The counter runs on through the loops below: the 31 layout numbers get 1 to 31, the nine
        // styles start at 32 % 5 = 2, and the 13 format numbers start at 40 + 41 = 81. The lines
        // expected by the round-trip test rest on this order, so a field added here shifts those
        // numbers.
        int v = 1;
        for (std::int32_t* field : {&l.pat, &l.mm, &l.mc, &l.ml, &l.ksu, &l.kno1, &l.kno2, &l.kno3, &l.gouc, &l.gout,
                                    &l.gour, &l.xx, &l.yy, &l.xsu, &l.ysu, &l.xds, &l.yds, &l.hou, &l.ty, &l.flgl,
                                    &l.flgt, &l.flgc, &l.flgr, &l.flgs, &l.prn, &l.mch, &l.mcf, &l.sx, &l.sy, &l.dx,
                                    &l.dy})
            *field = v++;
        l.sy = -13;  // a negative value fits
        // The largest number three characters can hold replaces the 25 given by the loop.
        l.prn = 999;
        for (std::int8_t* style : {&l.kei1, &l.kei2, &l.kei3, &l.kei4, &l.kei5, &l.kei6, &l.kei7, &l.kei8, &l.kei9})
            *style = std::int8_t(v++ % 5);
        for (std::int32_t* field : {&f.siz, &f.ang, &f.yln, &f.xln, &f.lin, &f.col, &f.uma, &f.dma, &f.lma, &f.rma,
                                    &f.fno, &f.fsz, &f.til})
            *field = 40 + v++;
        f.font = MakeLogFont(Sjis("ＭＳ 明朝"), -16, 700);
        f.font.lfWidth = 7;
        f.font.lfEscapement = 9;
        f.font.lfOrientation = 11;
        f.font.lfItalic = 1;
        f.font.lfUnderline = 1;
        f.font.lfStrikeOut = 1;
        f.font.lfCharSet = 128;
        f.font.lfOutPrecision = 3;
        f.font.lfClipPrecision = 2;
        f.font.lfQuality = 1;
        f.font.lfPitchAndFamily = 49;
        const std::string ctl = Sjis("全クラス　前期");
        std::copy(ctl.begin(), ctl.end(), f.ctl);
        f.title = "title " + Sjis("職員室用");  // the word of the key inside the value
        f.type = TEMPLATE_USER;
    }

    // Splits at CR LF. A line end closing the file adds no empty last line, so the size is the
    // number of lines; text after the last line end still counts as one.
    std::vector<std::string> Lines(const std::string& name) {
        const std::string bytes = ReadBytes(dir_ / name);
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end == std::string::npos ? bytes.size() : end + 2;
        }
        return lines;
    }

    TempDir dir_;
};

// Feeds the written lines one by one into fresh records. Comparing whole records also covers the
// fields that have no expected line of their own below.
TEST_F(LayoutFileWriteTest, EveryFieldComesBackAndTheLinesKeepTheirOrder) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    Distinct(layout, format);
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN3-004", layout, format), LAYOUT_FILE_WRITTEN);
    // Every line applied as it stands (the reader would refuse the values outside their ranges).
    const std::vector<std::string> lines = Lines("KLMPRN3-004.DAT");
    DisplayLayoutRec readLayout;
    PrintFormatRec readFormat;
    for (std::size_t i = 1; i < lines.size(); ++i) ParseLayoutLine(readLayout, readFormat, lines[i]);
    EXPECT_EQ(readLayout, layout);
    EXPECT_EQ(readFormat, format);

    // The seventy are 31 layout numbers, nine styles, 13 format numbers, ctl, two font lines,
    // twelve lf lines, title and type.
    ASSERT_EQ(lines.size(), 71u) << "the header and seventy keyword lines";
    EXPECT_EQ(lines[0], "* KELMOR/2-DATA-FILE-TYPE=G");
    // The key is padded to five characters and the number right-aligned in three, so sy with -13
    // fills its value completely.
    EXPECT_EQ(lines[1], "pat    1");
    EXPECT_EQ(lines[29], "sy   -13");
    EXPECT_EQ(lines[32], "kei1   2");
    EXPECT_EQ(lines[41], "siz   81");
    EXPECT_EQ(lines[54], "ctl  " + Sjis("全クラス　前期"));
    EXPECT_EQ(lines[55], "FonN " + Sjis("ＭＳ 明朝"));
    EXPECT_EQ(lines[56], "FonS -16");
    EXPECT_EQ(lines[60], "lfWeight 700");
    EXPECT_EQ(lines[64], "lfCharSet 128");
    EXPECT_EQ(lines[68], "lfPitchAndFamily  49");
    // Only the first word is the key; the second "title" belongs to the value and has to survive
    // reading.
    EXPECT_EQ(lines[69], "title title " + Sjis("職員室用"));
    EXPECT_EQ(lines[70], "type 2");
    EXPECT_TRUE(FileExists(dir_ / "KLMPRN3-004.DAT"));
    EXPECT_FALSE(FileExists(dir_ / "KLMPRN3-004.$$$"));
}

// A value changes between the two writes so that the files differ; otherwise a backup made from
// the new content would pass too.
TEST_F(LayoutFileWriteTest, ASecondWriteKeepsTheFirstAsBackup) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    Distinct(layout, format);
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1C", layout, format), LAYOUT_FILE_WRITTEN);
    const std::string first = ReadBytes(dir_ / "KLMPRN1C.DAT");
    layout.mm = 6;
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1C", layout, format), LAYOUT_FILE_WRITTEN);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1C.BAK"), first);
}

// A value of four characters used to lose its last one ("1000" stored as "100"): such a record
// is not written at all, and an edit clamps it first.
TEST_F(LayoutFileWriteTest, ValuesOutsideThreeCharactersAreRefusedNotCut) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    Distinct(layout, format);
    ASSERT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1-001", layout, format), LAYOUT_FILE_WRITTEN);
    const std::string before = ReadBytes(dir_ / "KLMPRN1-001.DAT");
    // Three characters hold -99 to 999, so 1000 and -100 are the nearest values that do not fit.
    // Each case spoils one value in a fresh copy.
    for (auto change : std::initializer_list<void (*)(DisplayLayoutRec&, PrintFormatRec&)>{
             [](DisplayLayoutRec& l, PrintFormatRec&) { l.mm = 1000; },
             [](DisplayLayoutRec& l, PrintFormatRec&) { l.dx = -100; },
             [](DisplayLayoutRec&, PrintFormatRec& f) { f.font.lfWeight = 1000; },
             [](DisplayLayoutRec&, PrintFormatRec& f) { f.font.lfHeight = -120; }}) {
        DisplayLayoutRec l = layout;
        PrintFormatRec f = format;
        change(l, f);
        EXPECT_FALSE(LayoutValuesInRange(l, f));
        EXPECT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1-001", l, f), LAYOUT_FILE_WRITE_ERROR);
        EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-001.DAT"), before);
        ClampLayoutValues(l, f);
        EXPECT_TRUE(LayoutValuesInRange(l, f));
    }
    layout.mm = 1000;
    format.font.lfHeight = -120;
    ClampLayoutValues(layout, format);
    EXPECT_EQ(layout.mm, 999);
    EXPECT_EQ(format.font.lfHeight, -99);
    EXPECT_EQ(layout.sy, -13) << "values in range stay";
}

// With the switch off, the writers of layouts, event formats and default templates report that
// nothing was written and leave the folder empty, without even a temporary file.
TEST_F(LayoutFileWriteTest, WritingOffWritesNoLayoutButStillTheTemplateChosen) {
    g_settings.g_updateSetting = kUpdateOff;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    EXPECT_EQ(WriteLayoutFile(dir_.path(), "KLMPRN1-000", layout, format), LAYOUT_FILE_NOT_WRITTEN);
    EventPrintFormatRec events;
    EXPECT_EQ(WriteEventPrintFormatFile(dir_.path(), "KLMPRNEY", events, true), LAYOUT_FILE_NOT_WRITTEN);
    EXPECT_EQ(CreateDefaultLayoutTemplates(dir_.path()), 0);
    EXPECT_TRUE(FolderContents(dir_.path()).empty());
    // The choice of a template is the one file written whatever the switch says.
    EXPECT_EQ(WriteSelectedTemplateName("KLMPRN1-002.DAT", 501), SELECTED_TEMPLATE_WRITTEN);
    const auto written = FolderContents(dir_.path());
    ASSERT_EQ(written.size(), 1u);
    // The number 501 passed above selects the 1 in this file name.
    EXPECT_EQ(written[0].first, "KLMPRN-SEL-1.DAT");
}

// WriteTemplateFile answers 1 when the type forbids writing, 0 when it wrote and 2 when the write
// failed, here because xx = 5000 needs four characters. The name stays the same, so the type alone
// decides between the first two results.
TEST_F(LayoutFileWriteTest, AnAutoCalculatingTemplateIsNeverWrittenBack) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    format.type = TEMPLATE_AUTO;
    WriteBytes(dir_ / "KLMPRN1-003.DAT", "as shipped");
    EXPECT_EQ(WriteTemplateFile(dir_.path(), "KLMPRN1-003", layout, format), 1);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-003.DAT"), "as shipped");
    format.type = TEMPLATE_USER;
    EXPECT_EQ(WriteTemplateFile(dir_.path(), "KLMPRN1-003", layout, format), 0);
    layout.xx = 5000;
    EXPECT_EQ(WriteTemplateFile(dir_.path(), "KLMPRN1-003", layout, format), 2);
}

// A page of no lines or no columns would divide by zero in every page and view.
TEST_F(LayoutFileWriteTest, NoLinesOrColumnsReadAsOne) {
    DisplayLayoutRec layout;
    PrintFormatRec format;
    // Zero and a negative count are both raised to 1 while reading, and the file still counts as
    // read.
    WriteBytes(dir_ / "KLMPRN2-000.DAT", CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "lin     0", "col    -5"}));
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN2-000", layout, format), LAYOUT_FILE_READ);
    EXPECT_EQ(format.lin, 1);
    EXPECT_EQ(format.col, 1);
}

// The byte comparison fixes the form: the header line, then the bare name. Bad arguments (an empty
// name, one of 513 characters, the number 999) get a different result from 558, for which no file
// is created.
TEST_F(LayoutFileWriteTest, SelectionFileNamesTheTemplateWithoutLineEnd) {
    EXPECT_EQ(WriteSelectedTemplateName("KLMPRN5-002.DAT", 505), SELECTED_TEMPLATE_WRITTEN);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN-SEL-5.DAT"), "* KELMOR/2-DATA-FILE-TYPE=G\r\nKLMPRN5-002.DAT");
    std::string name;
    ASSERT_EQ(ReadSelectedTemplateName(name, 505), SELECTED_TEMPLATE_READ);
    EXPECT_EQ(name, "KLMPRN5-002.DAT");
    EXPECT_EQ(WriteSelectedTemplateName("", 505), SELECTED_TEMPLATE_BAD_NAME);
    EXPECT_EQ(WriteSelectedTemplateName(std::string(513, 'a'), 505), SELECTED_TEMPLATE_BAD_NAME);
    EXPECT_EQ(WriteSelectedTemplateName("KLMPRN1-000.DAT", 999), SELECTED_TEMPLATE_BAD_NAME);
    EXPECT_EQ(WriteSelectedTemplateName("KLMPRN1-000.DAT", 558), SELECTED_TEMPLATE_NOT_CREATED);
    // In print tool mode 1 the number 506 leads to selection file 17, so the mode must be set
    // before the call.
    g_gridWork.g_printToolMode = 1;
    EXPECT_EQ(WriteSelectedTemplateName("KLMPRN17-001.DAT", 506), SELECTED_TEMPLATE_WRITTEN);
    EXPECT_TRUE(FileExists(dir_ / "KLMPRN-SEL-17.DAT"));
}

// The writer's last argument decides whether the heading font goes into the file. With false, the
// keys FoN2 and FoS2 are still written but stay empty, and reading them gives height 0 and no face
// name, although the record passed in has a heading font.
TEST_F(LayoutFileWriteTest, EventFormatsRoundTripWithTheHeadingFontOnlyInTheYearlyFile) {
    EventPrintFormatRec yearly;
    int v = 1;
    for (std::int32_t* f : {&yearly.siz, &yearly.ang, &yearly.yln, &yearly.xln, &yearly.lin, &yearly.col, &yearly.uma,
                            &yearly.dma, &yearly.lma, &yearly.rma, &yearly.evd, &yearly.lni, &yearly.mtd, &yearly.dyd,
                            &yearly.fno, &yearly.fsz, &yearly.til})
        *f = v++ * 3;
    yearly.extra[0] = 9;  // 終了月
    yearly.extra[1] = 1;  // 連続印字 開始・終了
    yearly.extra[2] = 2;  // タイトル出力 出力なし
    std::copy_n("2025", 4, yearly.ctl);
    SetFaceName(yearly.font, Sjis("ＭＳ ゴシック"));
    yearly.font.lfHeight = -13;
    SetFaceName(yearly.headFont, Sjis("ＭＳ 明朝"));
    yearly.headFont.lfHeight = 24;
    ASSERT_EQ(WriteEventPrintFormatFile(dir_.path(), "KLMPRNEY", yearly, true), LAYOUT_FILE_WRITTEN);
    EventPrintFormatRec read;
    ASSERT_EQ(ReadEventPrintFormatFile(dir_.path(), "KLMPRNEY", read), LAYOUT_FILE_READ);
    EXPECT_EQ(read, yearly);
    const std::vector<std::string> lines = Lines("KLMPRNEY.DAT");
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[1], "siz    3");
    EXPECT_EQ(lines[18], "enm    9");
    EXPECT_EQ(lines[19], "cnp    1");
    EXPECT_EQ(lines[20], "tio    2");
    EXPECT_EQ(lines[25], "FoS2  24");

    ASSERT_EQ(WriteEventPrintFormatFile(dir_.path(), "KLMPRNEM", yearly, false), LAYOUT_FILE_WRITTEN);
    const std::vector<std::string> monthly = Lines("KLMPRNEM.DAT");
    EXPECT_EQ(monthly[24], "FoN2 ");
    EXPECT_EQ(monthly[25], "FoS2 ");
    EventPrintFormatRec month;
    ASSERT_EQ(ReadEventPrintFormatFile(dir_.path(), "KLMPRNEM", month), LAYOUT_FILE_READ);
    EXPECT_EQ(month.headFont.lfHeight, 0);
    EXPECT_EQ(FaceName(month.headFont), "");
}

// The end month, continuous printing and title output that the format dialog sets were once left
// out of the file, so that a calendar printed differently after the events screen was opened again.
TEST_F(LayoutFileWriteTest, EventFormatExtrasAreKeptAndAFileWithoutThemOrOutOfRangeKeepsTheDefaults) {
    // These values are in the record before each read, so a key that is missing or refused shows
    // by its value being unchanged.
    EventPrintFormatRec defaults;
    defaults.extra[0] = 3;
    defaults.extra[1] = 0;
    defaults.extra[2] = 1;
    const std::string header = DataFileHeaderLine(g_settings.g_fileFormatType) + "\r\n";
    // The last two cases try both sides of the limits, 13 and 0 for enm and -1 and 3 for tio, and
    // a value that is no number. A refused value does not fail the read; it only leaves that one
    // field alone.
    const struct {
        const char* lines;
        std::array<int, 3> extras;
    } cases[] = {
        {"siz    0\r\ntil    4\r\nctl  \r\n", {3, 0, 1}},                       // an older file
        {"enm    9\r\ncnp    1\r\ntio    0\r\n", {9, 1, 0}},
        {"enm   13\r\ncnp    2\r\ntio   -1\r\n", {3, 0, 1}},                    // out of range
        {"enm    0\r\ncnp  abc\r\ntio    3\r\n", {3, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteBytes(dir_ / "KLMPRNEY.DAT", header + c.lines);
        EventPrintFormatRec read = defaults;
        ASSERT_EQ(ReadEventPrintFormatFile(dir_.path(), "KLMPRNEY", read), LAYOUT_FILE_READ);
        EXPECT_EQ((std::array<int, 3>{read.extra[0], read.extra[1], read.extra[2]}), c.extras);
    }
}

// The program folder named here does not exist, so there is nothing to copy from it and the result
// counts just the 17 templates made from defaults.
TEST_F(LayoutFileWriteTest, AFreshDataFolderGetsEveryDefaultTemplate) {
    EXPECT_EQ(CreateDefaultLayoutTemplates(dir_ / "no program folder"), 17);
    for (int kind = 1; kind <= 17; ++kind) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        const std::string base = "KLMPRN" + std::to_string(kind) + "-000";
        ASSERT_EQ(ReadLayoutFile(dir_.path(), base, layout, format), LAYOUT_FILE_READ) << base;
        EXPECT_EQ(format.type, TEMPLATE_DEFAULT);
        EXPECT_EQ(Utf8(format.title), "デフォルトテンプレート");
        // Writing over an existing layout file leaves a .BAK, so its absence shows that the
        // template was not written twice.
        EXPECT_FALSE(FileExists(dir_ / (base + ".BAK")));
        DisplayLayoutRec defaults;
        PrintFormatRec defaultFormat;
        InitTemplateDefaults(kind, defaults, defaultFormat);
        EXPECT_EQ(layout.ysu, defaults.ysu) << base;
        EXPECT_EQ(layout.ty, kind == 10 || kind == 13 || kind == 16 ? 2 : 1) << base;
    }
}

// Puts several starting situations side by side: old view settings for kind 1, an edited template
// for kind 3, and .ORG files in a program folder. The old KLMPRN1C settings become KLMPRN1-000 and
// are then removed together with their backup.
TEST_F(LayoutFileWriteTest, DefaultTemplatesComeFromTheViewsSettingsAndNeverReplaceAUsersEdits) {
    const std::string settings = CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "mm     6", "title old", "type 2"});
    WriteBytes(dir_ / "KLMPRN1C.DAT", settings);
    WriteBytes(dir_ / "KLMPRN1C.BAK", settings);
    const std::string edited = CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "mm     4", "title mine", "type 0"});
    WriteBytes(dir_ / "KLMPRN3-000.DAT", edited);
    WriteBytes(dir_ / "KLMPRN1T.DAT", settings);
    WriteBytes(dir_ / "KLMPRN1X.DAT", settings);  // a comparison view's: kept
    const fs::path program = dir_ / "program";
    fs::create_directories(program);
    WriteBytes(program / "KLMPRN1-900.DAT.ORG", CrLf({"* KELMOR/2-DATA-FILE-TYPE=G", "type 1"}));
    WriteBytes(program / "KLMPRN2-900.dat.org", "second");
    WriteBytes(program / "README.ORG", "not a template");

    CreateDefaultLayoutTemplates(program);
    // The old settings are taken over byte for byte and two lines are appended. The earlier title
    // and type lines stay in the file, and the later type 0 overrides their type 2.
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-000.DAT"), settings + Sjis("title デフォルトテンプレート") + "\r\ntype 0\r\n");
    DisplayLayoutRec layout;
    PrintFormatRec format;
    ASSERT_EQ(ReadLayoutFile(dir_.path(), "KLMPRN1-000", layout, format), LAYOUT_FILE_READ);
    EXPECT_EQ(layout.mm, 6);
    EXPECT_EQ(format.type, TEMPLATE_DEFAULT) << "the appended line wins";
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN3-000.DAT"), edited);
    EXPECT_FALSE(FileExists(dir_ / "KLMPRN1C.DAT"));
    EXPECT_FALSE(FileExists(dir_ / "KLMPRN1C.BAK"));
    EXPECT_FALSE(FileExists(dir_ / "KLMPRN1T.DAT"));
    EXPECT_TRUE(FileExists(dir_ / "KLMPRN1X.DAT"));
    // Only the .ORG ending is dropped, in capitals or small letters, and the rest of the name
    // keeps its spelling. README.ORG shows that the ending alone is not enough.
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-900.DAT"), ReadBytes(program / "KLMPRN1-900.DAT.ORG"));
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN2-900.dat"), "second");
    EXPECT_FALSE(FileExists(dir_ / "README"));

    // A later start changes nothing the user edited.
    WriteBytes(dir_ / "KLMPRN1-000.DAT", edited);
    // The .ORG file of this name is still in the program folder, so the second run has a source to
    // copy and must still leave the edit alone.
    WriteBytes(dir_ / "KLMPRN1-900.DAT", edited);
    CreateDefaultLayoutTemplates(program);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-000.DAT"), edited);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPRN1-900.DAT"), edited);
}

}  // namespace
