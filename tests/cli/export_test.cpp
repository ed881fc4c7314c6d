// kelmor-cli export on a copy of the demo junior high with a class renamed "A&B<Ⅰ>" (a Roman
// numeral of the Windows code page, outside Shift_JIS): the CSV holds
// the cells of the view in Shift-JIS, one row per class in table order, each cell under its day
// and period; the XML is well-formed, escapes the name, names its own style sheet (found by
// xsltproc from the file alone, whatever the file's name), and the style sheet written beside it
// lists every class through xsltproc; the text filing is headed by the school's name of a
// Kelmor.ini saved in Shift-JIS or in UTF-8; a write that fails, or an XML file that its own
// style sheet would write over, is told and never reported as finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

const std::vector<std::string> kClasses = {"1年1組", "1年2組", "1年3組", "1年4組", "2年1組", "2年2組",
                                           "2年3組", "2年4組", "3年1組", "A&B<Ⅰ>", "3年3組", "3年4組"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
        const std::size_t end = field.find_last_not_of(' ');
        fields.push_back(end == std::string::npos ? std::string() : field.substr(0, end + 1));
    }
    if (!line.empty() && line.back() == ',') fields.emplace_back();  // an empty last field
    return fields;
}

class CliExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_ / "demo-jhs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder_, fs::copy_options::recursive);
        // The names dictionary: 3年2組 becomes a name that XML must escape.
        const fs::path dict = folder_ / "KLMCODB0.DAT";
        std::string bytes = ReadFile(dict);
        const std::string old = Sjis("3年2組    ");
        const std::size_t at = bytes.find(old);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, old.size(), Sjis("A&B<Ⅰ>   "));
        std::ofstream(dict, std::ios::binary | std::ios::trunc) << bytes;
    }
    ProgramRun Export(const std::string& options, const fs::path& out) {
        return RunProgram(Quoted(KELMOR_CLI_PATH) + " export " + Quoted(folder_) + " " + options + " --out " +
                          Quoted(out) + " 2>&1");
    }

    // The page xsltproc made of an XML export of the classes names every class.
    static void ExpectEveryClass(const std::string& html) {
        for (std::string name : kClasses) {
            if (name == "A&B<Ⅰ>") name = "A&amp;B&lt;Ⅰ&gt;";
            EXPECT_NE(html.find(name), std::string::npos) << name;
        }
    }

    TempDir dir_;
    fs::path folder_;
};

TEST_F(CliExportTest, TheCsvHoldsTheCellsOfTheViewUnderTheirDaysAndPeriods) {
    KELMOR_NEED_TEST_TOOLS("iconv");
    const fs::path csv = dir_ / "all.csv", xml = dir_ / "one.xml";
    ASSERT_EQ(Export("--screen 501 --format csv", csv).status, 0);
    ASSERT_EQ(RunProgram("iconv -f CP932 -t UTF-8 " + Quoted(csv) + " >/dev/null && echo ok").output, "ok\n");
    const std::vector<std::string> lines = Lines(Utf8(ReadFile(csv)));
    ASSERT_GT(lines.size(), 2u);
    // Line 2 names the period of every column; a period 1 starts the next day.
    std::vector<std::string> periods;
    std::istringstream heading(lines[1]);
    for (std::string token; heading >> token;) periods.push_back(token);
    std::vector<std::pair<int, std::string>> slots;  // (day 0.., period)
    int day = -1;
    for (const std::string& p : periods) {
        if (p == "１") ++day;
        slots.push_back({day, p});
    }
    ASSERT_EQ(day, 4) << "five days";
    // One row per class, in table order, every row with a field per slot after the name.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines)
        for (const std::string& name : kClasses)
            if (line.rfind(name, 0) == 0) rows.push_back(Fields(line));
    ASSERT_EQ(rows.size(), kClasses.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], kClasses[i]);
        EXPECT_EQ(rows[i].size(), slots.size() + 1) << kClasses[i];
    }
    // The class's subjects stand where the one-class XML export puts them.
    ASSERT_EQ(Export("--screen 502 --entity C000000001 --format xml", xml).status, 0);
    const std::string text = Utf8(ReadFile(xml));
    const std::vector<std::string> days = {"月", "火", "水", "木", "金"};
    const std::regex piece("<day>([^<]*)</day>\\s*<period>([^<]*)</period>\\s*<subject>([^<]+)</subject>");
    int matched = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), piece); it != std::sregex_iterator(); ++it) {
        const std::string d = (*it)[1], p = (*it)[2], subject = (*it)[3];
        // A slot the school does not use is marked in the grid and left out of the sheet.
        if (subject.find("×") != std::string::npos) continue;
        const int dayIndex = int(std::find(days.begin(), days.end(), d) - days.begin());
        const auto slot = std::find(slots.begin(), slots.end(), std::make_pair(dayIndex, p));
        ASSERT_NE(slot, slots.end()) << d << p;
        EXPECT_EQ(rows[0][std::size_t(slot - slots.begin()) + 1], subject) << d << p;
        ++matched;
    }
    EXPECT_GT(matched, 0) << "the demo's fixed lessons of 1年1組";
}

TEST_F(CliExportTest, TeacherRowsKeepTheirItemsInOneField) {
    // The default template of all teachers shows each teacher's subject area, homeroom and hours.
    std::ofstream(folder_ / "KLMPRN3-000.DAT", std::ios::binary) << "KELMOR PRINT TEMPLATE\r\nmcf  021\r\n";
    const fs::path csv = dir_ / "teachers.csv";
    ASSERT_EQ(Export("--screen 503 --format csv", csv).status, 0);
    const std::vector<std::string> lines = Lines(Utf8(ReadFile(csv)));
    const auto items = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("(", 0) == 0; });
    ASSERT_NE(items, lines.end()) << "a line of teacher items";
    EXPECT_NE(Fields(*items)[0].find('/'), std::string::npos) << *items;
    ASSERT_GT(lines.size(), 3u);
    // Every line below the two heading lines has the same fields: the name column and the slots.
    const std::size_t fields = Fields(lines[2]).size();
    EXPECT_GT(fields, 20u);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i]).size(), fields) << lines[i];
}

TEST_F(CliExportTest, XmlIsWellFormedAndItsStyleSheetListsTheClasses) {
    KELMOR_NEED_TEST_TOOLS("xmllint", "xsltproc");
    for (const char* screen : {"501", "502"}) {
        SCOPED_TRACE(screen);
        const fs::path xml = dir_ / (std::string("classes") + screen + ".xml");
        ASSERT_EQ(Export(std::string("--screen ") + screen + " --format xml", xml).status, 0);
        const std::string bytes = ReadFile(xml);
        EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n", 0), 0u);
        EXPECT_NE(bytes.find("href=\"classes" + std::string(screen) + ".xsl\""), std::string::npos);
        EXPECT_NE(bytes.find("<title>A&amp;B&lt;&#x2160;&gt;</title>"), std::string::npos);
        EXPECT_EQ(RunProgram("xmllint --noout " + Quoted(xml) + " 2>&1 && echo ok").output, "ok\n");
        ASSERT_TRUE(fs::exists(dir_ / (std::string("classes") + screen + ".xsl")));
        EXPECT_TRUE(fs::exists(dir_ / "style.css"));
        ExpectEveryClass(
            RunProgram("xsltproc " + Quoted(dir_ / (std::string("classes") + screen + ".xsl")) + " " + Quoted(xml)).output);
    }
}

TEST_F(CliExportTest, AnXmlFileOfAnyNameIsShownThroughTheStyleSheetItNames) {
    KELMOR_NEED_TEST_TOOLS("xsltproc");
    // A Japanese name, a blank, and characters that a URI holds only escaped (a colon that would
    // start a scheme, a character beyond Shift-JIS): xsltproc given the file alone finds the style
    // sheet written beside it.
    for (const std::string name : {"書出", "xml out", "c:𠮷 #1 50%"}) {
        SCOPED_TRACE(name);
        const fs::path xml = dir_ / (name + ".xml");
        const ProgramRun run = Export("--screen 501 --format xml", xml);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(fs::exists(dir_ / (name + ".xsl"))) << "the style sheet keeps the file's name";
        const ProgramRun shown = RunProgram("xsltproc " + Quoted(xml) + " 2>&1");
        EXPECT_EQ(shown.status, 0) << shown.output;
        ExpectEveryClass(shown.output);
    }
}

TEST_F(CliExportTest, TheStyleSheetNameAppendsOrReplacesTheExtension) {
    const fs::path bare = dir_ / "weekly";
    ASSERT_EQ(Export("--screen 502 --format xml", bare).status, 0);
    EXPECT_NE(ReadFile(bare).find("href=\"weekly.xsl\""), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "weekly.xsl"));
    const fs::path longer = dir_ / "week.html.xml";
    ASSERT_EQ(Export("--screen 502 --format xml", longer).status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "week.html.xsl"));
}

TEST_F(CliExportTest, TextFilingHasItsPageHeaderAndBlankSeparatedGrids) {
    const fs::path txt = dir_ / "grids.txt";
    const ProgramRun run = Export("--screen 502 --format text", txt);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("ファイリングが終了しました。"), std::string::npos);
    const std::vector<std::string> lines = Lines(Utf8(ReadFile(txt)));
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("☆", 0), 0u);
    EXPECT_NE(lines[0].find("頁    1"), std::string::npos);
    EXPECT_EQ(Utf8(ReadFile(txt)).find(','), std::string::npos);
    for (const std::string& name : kClasses) EXPECT_NE(Utf8(ReadFile(txt)).find(name), std::string::npos) << name;
}

TEST_F(CliExportTest, TheSchoolNameOfAKelmorIniSavedInUtf8HeadsTheFiledPages) {
    // Kelmor.ini as an editor saves it: the school's name in UTF-8, the lines ended by CR LF or LF,
    // and a byte-order mark before the first line or none.
    const std::pair<std::string, std::string> savings[] = {
        {"", "\r\n"}, {"\xEF\xBB\xBF", "\n"}, {"\xEF\xBB\xBF", "\r\n"}};
    for (const auto& [mark, ending] : savings) {
        SCOPED_TRACE((mark.empty() ? "no mark, " : "a mark, ") + std::string(ending == "\n" ? "LF" : "CR LF"));
        std::ofstream(folder_ / "Kelmor.ini", std::ios::binary | std::ios::trunc)
            << mark << "[Kelmor]" << ending << "Company=ケルモア学園中学校" << ending << "Mode=1" << ending
            << "Edition=3" << ending;
        const fs::path txt = dir_ / "学校名.txt";
        const ProgramRun run = Export("--screen 501 --format text", txt);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = Lines(Utf8(ReadFile(txt)));
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[1], "ケルモア学園中学校");
    }
}

TEST_F(CliExportTest, TextFilingTakesTheCommaKindAsTheFilingChoiceDoes) {
    const fs::path blanks = dir_ / "blanks.txt", commas = dir_ / "commas.txt";
    ASSERT_EQ(Export("--screen 501 --format text --filing-kind space", blanks).status, 0);
    const ProgramRun run = Export("--screen 501 --format text --filing-kind comma", commas);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> spaced = Lines(Utf8(ReadFile(blanks)));
    const std::vector<std::string> comma = Lines(Utf8(ReadFile(commas)));
    ASSERT_GT(comma.size(), 5u);
    EXPECT_EQ(comma[0].rfind("☆", 0), 0u) << "the page header comes with either kind";
    EXPECT_EQ(comma[1].rfind("翠環市立第一中学校", 0), 0u) << "the school's name of Kelmor.ini: " << comma[1];
    EXPECT_EQ(Utf8(ReadFile(blanks)).find(','), std::string::npos);
    // Every class's row holds its cells as fields, in the same order as the blank-separated file.
    for (const std::string& name : kClasses) {
        const auto row = std::find_if(comma.begin(), comma.end(),
                                      [&](const std::string& l) { return l.find(name) != std::string::npos; });
        ASSERT_NE(row, comma.end()) << name;
        EXPECT_GT(Fields(*row).size(), 5u) << *row;
    }
    // The kind goes only with text, and only comma or space.
    EXPECT_EQ(Export("--screen 501 --format csv --filing-kind comma", dir_ / "x.csv").status, 2);
    EXPECT_EQ(Export("--screen 501 --format text --filing-kind tab", dir_ / "x.txt").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "x.csv"));
}

TEST_F(CliExportTest, AnXmlFileUnderTheNameOfItsStyleSheetIsRefusedAndNothingWritten) {
    // The style sheet and style.css are written beside the file: under either name the timetable
    // would be written over by them, so the export is refused and the file there stays.
    for (const char* name : {"時間割.xsl", "style.css"}) {
        SCOPED_TRACE(name);
        const fs::path out = dir_ / "out", file = out / name;
        fs::create_directory(out);
        std::ofstream(file, std::ios::binary) << "kept";
        const ProgramRun run = Export("--screen 501 --format xml", file);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("XMLファイルはスタイルシート（.xsl、style.css）と\n同じ名前にはできません。"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("ファイリングが終了しました。"), std::string::npos) << run.output;
        EXPECT_EQ(ReadFile(file), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
        fs::remove_all(out);
    }
}

TEST_F(CliExportTest, AFailedWriteIsToldAndNeverReportedFinished) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // A device is written directly: the failure is told and the device stays.
    const ProgramRun run = Export("--screen 501 --format csv", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("ファイルの書き込みに失敗しました。"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ファイリングが終了しました。"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists("/dev/full"));
    const ProgramRun missing = Export("--screen 501 --format csv", dir_ / "no such folder" / "x.csv");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("ファイルの作成に失敗しました。"), std::string::npos) << missing.output;
}

}  // namespace
