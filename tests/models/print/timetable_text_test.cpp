// Filing and export beyond what kelmor-cli shows: a style sheet that cannot be copied is told
// (the timetable stays written), a failed write keeps the file that was there, filing honours the
// writing switch and takes one grid across.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/xml_text.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/timetable_text.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Binary mode leaves line ends and Shift-JIS bytes as they stand on disk. A file that cannot be
// opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a very small school, one lesson taught by the only teacher in the only room to
// the first of two classes, and a layout with the defaults of screen 502. The school and the
// settings are global state, so they are reset both before and after a test; otherwise one test's
// switches would leak into the next.
class TimetableTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 2;
        spec.teachers = 1;
        spec.rooms = 1;
        spec.lessons = {{.teachers = {1}, .rooms = {1}}};
        spec.pieces = {{.lesson = 1, .classes = {1}}};
        engine_test::BuildSchool(spec);
        for (int kind = SHEET_CLASSES; kind <= SHEET_ROOMS; ++kind) {
            InitSelectionArray(AllEntityWorkArea(kind), 0);
            InitSelectionArray(OneEntityWorkArea(kind), 0);
        }
        InitDisplayDefaults(502, layout_, format_);
    }
    void TearDown() override { ResetAllState(); }

    ScriptedMessages messages_;
    TempDir dir_;
    DisplayLayoutRec layout_;
    PrintFormatRec format_;
};

TEST_F(TimetableTextTest, AStyleSheetThatCannotBeCopiedIsTold) {
    messages_.Answer(IDOK);
    const fs::path xml = dir_ / "week.xml";
    // The last argument names a folder that is never made, so the style sheet has no source to be
    // copied from. The failure code must come back although the timetable itself has been written.
    EXPECT_EQ(ExportTimetableFile(layout_, format_, 502, 0, TIMETABLE_EXPORT_XML, xml, dir_ / "no program folder"),
              FILING_STYLE_FAILED);
    // Stops here when no box was shown, because the next line indexes the first one.
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "時間割は書き出しましたが、スタイルシートを書き出せませんでした。");
    // The closing tag shows that writing got to the end of a table and did not merely create the
    // file.
    EXPECT_NE(ReadBytes(xml).find("</table>"), std::string::npos);
}

TEST_F(TimetableTextTest, AFailedWriteKeepsTheFileThatWasThere) {
    // The export's part file cannot be made where a folder of its name stands.
    const fs::path csv = dir_ / "week.csv";
    // The unnamed stream is destroyed at the end of this statement, so the old content is flushed
    // and the file closed before the export runs.
    std::ofstream(csv, std::ios::binary) << "old";
    fs::create_directory(dir_ / "week.csv.$$$");
    messages_.Answer(IDOK);
    EXPECT_EQ(ExportTimetableFile(layout_, format_, 502, 0, TIMETABLE_EXPORT_CSV, csv, dir_.path()),
              FILING_CREATE_FAILED);
    EXPECT_EQ(messages_.boxes().at(0).text, "ファイルの作成に失敗しました。");
    EXPECT_EQ(ReadBytes(csv), "old");
}

TEST_F(TimetableTextTest, FilingHonoursTheWritingSwitchAndTakesOneGridAcross) {
    const fs::path txt = dir_ / "grids.txt";
    g_settings.g_updateSetting = kUpdateOff;
    // With the switch off the call returns before any message, which is why no answer has been
    // scripted yet.
    EXPECT_EQ(FileTimetable(layout_, format_, 502, 0, 1, txt), FILING_OFF);
    EXPECT_FALSE(fs::exists(txt));
    EXPECT_TRUE(messages_.boxes().empty());
    g_settings.g_updateSetting = 1;
    layout_.xsu = 2;
    messages_.Answer(IDOK);
    EXPECT_EQ(FileTimetable(layout_, format_, 502, 0, 1, txt), FILING_REFUSED);
    EXPECT_EQ(messages_.boxes().at(0).text, "ファイリングでは横の表数は１を指定してください。");
    // The refusal has to come before the file is created, or a refused filing would leave an empty
    // one behind.
    EXPECT_FALSE(fs::exists(txt));
    layout_.xsu = 1;
    messages_.Answer(IDOK);
    EXPECT_EQ(FileTimetable(layout_, format_, 502, 0, 1, txt), FILING_DONE);
    // Boxes add up over the whole test: index 0 is the refusal above, index 1 the closing message
    // of this call.
    EXPECT_EQ(messages_.boxes().at(1).text, "ファイリングが終了しました。");
    EXPECT_FALSE(ReadBytes(txt).empty());
    // The part file must be gone once the filing has succeeded, leaving just the finished file.
    EXPECT_FALSE(fs::exists(dir_ / "grids.txt.$$$"));
}

// Sets maxima of 2 across and 3 down and files with counts at and past them. A count equal to its
// maximum is filed: 2x3 passes on screen 501. Screen 502 refuses 2x1 although 2 is within the
// maximum, because its one-grid rule is stricter.
TEST_F(TimetableTextTest, FilingRefusesAcrossOrDownBeyondThePageMaxima) {
    PageBounds maxima;
    maxima.firstMax = 2;
    maxima.secondMax = 3;
    const struct {
        int screen, xsu, ysu;
        const char* refusal;  // nullptr: filed
    } cases[] = {
        {501, 2, 3, nullptr},
        {501, 3, 1, "横の表数が制限値を越えています。"},
        {501, 1, 4, "縦の表数が制限値を越えています。"},
        {501, 3, 4, "横の表数が制限値を越えています。"},  // across is told first
        {502, 2, 1, "ファイリングでは横の表数は１を指定してください。"},
        {502, 1, 4, "縦の表数が制限値を越えています。"},
        {502, 1, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.xsu << "x" << c.ysu);
        const fs::path txt = dir_ / "bounds.txt";
        // A row that was filed leaves its file behind. Without this removal the second row would
        // find the first row's file and fail its check that nothing was written.
        fs::remove(txt);
        InitDisplayDefaults(c.screen, layout_, format_);
        // The counts go in after the defaults, so that loading the defaults cannot overwrite them.
        layout_.xsu = c.xsu;
        layout_.ysu = c.ysu;
        // The box list is not cleared between rows, so each row checks that it grew by exactly
        // one, whether filed or refused.
        const std::size_t seen = messages_.boxes().size();
        messages_.Answer(IDOK);
        const int result = FileTimetable(layout_, format_, c.screen, 0, FILING_BLANKS, txt, &maxima);
        ASSERT_EQ(messages_.boxes().size(), seen + 1);
        const auto& box = messages_.boxes().back();
        if (c.refusal) {
            EXPECT_EQ(result, FILING_REFUSED);
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_EQ(box.caption, "書式設定");
            EXPECT_FALSE(fs::exists(txt));
        } else {
            EXPECT_EQ(result, FILING_DONE);
            EXPECT_EQ(box.text, "ファイリングが終了しました。");
        }
    }
    // Without page maxima (no printer measured) only the one-grid rule holds.
    layout_.xsu = 1;
    // Nine down is three times the maximum used above, yet it is filed because no maxima are
    // passed. The layout is still that of the last row, which was for screen 502.
    layout_.ysu = 9;
    messages_.Answer(IDOK);
    EXPECT_EQ(FileTimetable(layout_, format_, 502, 0, FILING_BLANKS, dir_ / "free.txt"), FILING_DONE);
}

}  // namespace

TEST_F(TimetableTextTest, TheCsvKeepsATeachersItemsInOneField) {
    // The all-teachers table with the subject area, the homeroom and the hours beside each name.
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(503, layout, format);
    // 0x15 has three bits set (1 + 4 + 16), matching the three items expected in the field below.
    layout.mcf = 0x15;
    // Gives the fixture's only teacher a known number of hours, which the search for "12)" relies
    // on.
    g_store.g_teachers[0].periodsPerWeek = 12;
    const fs::path csv = dir_ / "teachers.csv";
    messages_.Answer(IDOK);
    ASSERT_EQ(ExportTimetableFile(layout, format, 503, 0, TIMETABLE_EXPORT_CSV, csv, dir_.path()), FILING_DONE);
    std::ifstream file(csv, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Splits at the line feed and cuts a carriage return off the end; when there is none, find
    // gives npos and the whole line is kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
    // Counts commas plus one and knows nothing of quoting, so a comma inside a field would count
    // as a separator.
    auto fields = [](const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; };
    const auto items = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("(", 0) == 0; });
    ASSERT_NE(items, lines.end()) << text;
    // "(subject/homeroom/12)": the three items in the name's field, separated by slashes.
    const std::string first = items->substr(0, items->find(','));
    EXPECT_EQ(std::count(first.begin(), first.end(), '/'), 2) << *items;
    EXPECT_NE(first.find("12)"), std::string::npos) << *items;
    ASSERT_GT(lines.size(), 2u);
    // The first two lines are left out; from the third on, every line must have as many fields as
    // the third, so that the columns stay aligned.
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(fields(lines[i]), fields(lines[2])) << lines[i];
}

// Each text goes from UTF-8 to Shift-JIS, is escaped there and comes back for comparison. The
// user-defined pair checks both ends of the range: lead bytes F0 to F9 with 188 second bytes each
// make 1880 characters, so the last is U+E000 + 1879 = U+E757.
TEST(XmlTextTest, ElementTextIsEscapedAndTheCodePagesOwnCharactersAreReferenced) {
    const struct {
        const char* text;  // UTF-8, as Shift-JIS bytes when converted
        const char* xml;
    } cases[] = {
        {"A&B<2>\"", "A&amp;B&lt;2&gt;&quot;"},
        {"数学Ⅰ", "数学&#x2160;"},  // row 13
        {"①②", "&#x2460;&#x2461;"},
        {"ⅰ", "&#x2170;"},          // the IBM extension of small Roman numerals
        {"表示ソ", "表示ソ"},       // second bytes 0x5C are no backslash to escape
        {"ｶﾅ&", "ｶﾅ&amp;"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8(XmlEscaped(Sjis(c.text))), c.xml) << c.text;
    // A user-defined character becomes its private-use code point.
    EXPECT_EQ(XmlEscaped("\xF0\x40\xF9\xFC"), "&#xE000;&#xE757;");
    // The string ends where the second byte would be, so the escaper must not take a pair here.
    EXPECT_EQ(XmlEscaped("\x82"), "\x82") << "a lead byte at the end is kept as it is";
}
