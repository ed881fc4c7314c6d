// kelmor-cli print on copies of the demo junior high: the pages of a template's arithmetic, each
// page's text (pdftotext) holding exactly its classes and days, the title, the JIS B4 paper, the
// one-entity grids, and a stopped job that leaves no file.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

const std::vector<std::string> kClasses = {"1年1組", "1年2組", "1年3組", "1年4組", "2年1組", "2年2組",
                                           "2年3組", "2年4組", "3年1組", "3年2組", "3年3組", "3年4組"};
const std::vector<std::string> kDays = {"月", "火", "水", "木", "金"};

class CliPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunProgram(Quoted(KELMOR_CLI_PATH) + " print 2>&1").output.find("needs the build with Qt") != std::string::npos)
            GTEST_SKIP() << "kelmor-cli was built without Qt: no PDF printing";
        folder_ = dir_ / "demo-jhs";
        fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder_, fs::copy_options::recursive);
    }
    // A template of the kind k: the key lines given, CR LF, in Shift-JIS.
    void WriteTemplate(int kind, const std::string& number, const std::vector<std::string>& lines) {
        std::ofstream out(folder_ / ("KLMPRN" + std::to_string(kind) + "-" + number + ".DAT"), std::ios::binary);
        out << "KELMOR PRINT TEMPLATE\r\n";
        for (const std::string& line : lines) out << Sjis(line) << "\r\n";
    }
    ProgramRun Print(const std::string& options, const fs::path& pdf) {
        return RunCli("print " + Quoted(folder_) + " " + options + " --pdf " + Quoted(pdf));
    }
    static int Pages(const fs::path& pdf) {
        const std::string info = RunProgram("pdfinfo " + Quoted(pdf)).output;
        std::smatch m;
        return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
    }
    static std::string PageSize(const fs::path& pdf) {
        const std::string info = RunProgram("pdfinfo " + Quoted(pdf)).output;
        std::smatch m;
        return std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+ x [0-9.]+) pts")) ? std::string(m[1]) : "";
    }
    static std::string PageText(const fs::path& pdf, int page) {
        const std::string p = std::to_string(page);
        return RunProgram("pdftotext -layout -f " + p + " -l " + p + " " + Quoted(pdf) + " -").output;
    }
    static std::set<std::string> Found(const std::string& text, const std::vector<std::string>& names) {
        std::set<std::string> found;
        for (const std::string& n : names)
            if (text.find(n) != std::string::npos) found.insert(n);
        return found;
    }
    static std::set<std::string> Range(const std::vector<std::string>& names, std::size_t first, std::size_t count) {
        std::set<std::string> range;
        for (std::size_t i = first; i < names.size() && i < first + count; ++i) range.insert(names[i]);
        return range;
    }

    TempDir dir_;
    fs::path folder_;
};

TEST_F(CliPrintTest, AllClassesPagesFollowTheTemplateArithmetic) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    // Two days and five classes a page on JIS B4 landscape, the title on every page.
    WriteTemplate(1, "001", {"xsu  002", "ysu  005", "til  000", "type 002", "siz  002", "ang  001", "ctl  週の時間割"});
    const fs::path pdf = dir_ / "all.pdf";
    ASSERT_EQ(Print("--screen 501 --template 001", pdf).status, 0);
    // Days in groups of two (3 groups), classes in bands of five (3 bands): 9 pages, days first.
    ASSERT_EQ(Pages(pdf), 9);
    EXPECT_EQ(PageSize(pdf), "1032 x 729");
    for (int page = 1; page <= 9; ++page) {
        SCOPED_TRACE(page);
        const std::string text = PageText(pdf, page);
        const int group = (page - 1) / 3, band = (page - 1) % 3;
        EXPECT_EQ(Found(text, kClasses), Range(kClasses, std::size_t(band) * 5, 5));
        // The day names stand above the first class (a teacher's name may hold a day's character).
        EXPECT_EQ(Found(text.substr(0, text.find(kClasses[std::size_t(band) * 5])), kDays),
                  Range(kDays, std::size_t(group) * 2, 2));
        EXPECT_NE(text.find("週の時間割"), std::string::npos);
    }
}

// The vertical sheet once printed every day of the week down one page, as its format asks, and
// the days below the bottom edge never reached the paper.
TEST_F(CliPrintTest, AVerticalSheetPrintsEveryDayOfAClassWithinItsPages) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    const fs::path pdf = dir_ / "vertical.pdf";
    ASSERT_EQ(Print("--screen 511", pdf).status, 0);
    // Six periods of three lines: two days down an A4 page of 52 lines, one class across.
    ASSERT_EQ(Pages(pdf), 3 * int(kClasses.size()));
    std::set<std::string> days;
    for (int page = 1; page <= Pages(pdf); ++page) {
        const std::string text = PageText(pdf, page);
        if (text.find(kClasses[0]) == std::string::npos) continue;
        const std::set<std::string> found = Found(text, kDays);
        EXPECT_LE(found.size(), 2u) << page;
        days.insert(found.begin(), found.end());
    }
    EXPECT_EQ(days, Range(kDays, 0, kDays.size()));
}

TEST_F(CliPrintTest, TheTitleOnTheFirstPageOnlyOrNowhere) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    WriteTemplate(1, "001", {"xsu  005", "ysu  006", "til  001", "type 002", "ctl  表題は最初だけ"});
    WriteTemplate(1, "002", {"xsu  005", "ysu  006", "til  002", "type 002", "ctl  表題なし"});
    const fs::path first = dir_ / "first.pdf", none = dir_ / "none.pdf";
    ASSERT_EQ(Print("--screen 501 --template 001", first).status, 0);
    ASSERT_EQ(Print("--screen 501 --template 002", none).status, 0);
    ASSERT_EQ(Pages(first), 2);
    EXPECT_NE(PageText(first, 1).find("表題は最初だけ"), std::string::npos);
    EXPECT_EQ(PageText(first, 2).find("表題は最初だけ"), std::string::npos);
    EXPECT_EQ(PageText(none, 1).find("表題なし"), std::string::npos);
    EXPECT_EQ(PageSize(first), "595 x 842");  // the template's default paper: A4 portrait
}

TEST_F(CliPrintTest, OneClassGridsOneAcrossTwoDown) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    WriteTemplate(2, "001", {"xsu  001", "ysu  002", "til  002", "type 002"});
    const fs::path all = dir_ / "grids.pdf", one = dir_ / "one.pdf";
    ASSERT_EQ(Print("--screen 502 --template klmprn2-001", all).status, 0) << "a name in any case";
    ASSERT_EQ(Pages(all), 6);
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(Found(PageText(all, page), kClasses), Range(kClasses, std::size_t(page - 1) * 2, 2));
    }
    ASSERT_EQ(Print("--screen 502 --template 001 --entity C000000010", one).status, 0) << "the code of 3年2組";
    ASSERT_EQ(Pages(one), 1);
    EXPECT_EQ(Found(PageText(one, 1), kClasses), std::set<std::string>{"3年2組"});
}

TEST_F(CliPrintTest, AStoppedJobLeavesNoFileAndSaysSoOnce) {
    const fs::path pdf = dir_ / "stopped.pdf";
    const ProgramRun run = RunProgram("KELMOR_CLI_STOP_AFTER_PAGES=2 " + Quoted(KELMOR_CLI_PATH) + " print " +
                                      Quoted(folder_) + " --screen 501 --pdf " + Quoted(pdf) + " 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(pdf));
    for (const auto& entry : fs::directory_iterator(dir_.path())) EXPECT_EQ(entry.path().extension(), "") << entry.path();
    std::size_t told = 0;
    const std::string stopped = "ユーザによって印字を中止させました。";
    for (std::size_t at = run.output.find(stopped); at != std::string::npos; at = run.output.find(stopped, at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << run.output;
}

TEST_F(CliPrintTest, AComparisonPrintsTheCellsThatDifferWithTheCompared) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 1").status, 0);
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 2 --save DRAFT2").status, 0);
    const fs::path plain = dir_ / "plain.pdf", compared = dir_ / "compared.pdf";
    ASSERT_EQ(Print("--screen 501 --timetable TEMP9999", plain).status, 0);
    EXPECT_EQ(Print("--screen 551 --timetable TEMP9999", compared).status, 1) << "nothing to compare with";
    ASSERT_EQ(Print("--screen 551 --timetable TEMP9999 --compare DRAFT2", compared).status, 0);
    EXPECT_EQ(Pages(compared), Pages(plain));
    const std::string text = PageText(compared, 1);
    EXPECT_EQ(Found(text, kClasses), Found(PageText(plain, 1), kClasses));
    EXPECT_NE(text.find("↓"), std::string::npos) << "a differing cell shows both lessons";
}

// The events screen's calendars: the yearly one in the default format holds every month and
// every day 1 to 31 on its pages, with the events of both ends of the year; the monthly one a page
// a month; a format file of the folder is used (one event line of 8 bytes, 6 months of 16 days
// a page: 2 x 2 pages).
TEST_F(CliPrintTest, TheEventCalendarsPrintEveryMonthAndDay) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    const fs::path year = dir_ / "year.pdf";
    ASSERT_EQ(Print("--screen 210 --calendar year", year).status, 0);
    std::string all;
    for (int page = 1; page <= Pages(year); ++page) all += PageText(year, page);
    for (int month = 1; month <= 12; ++month)
        EXPECT_NE(all.find(std::to_string(month) + "月"), std::string::npos) << month;
    for (int day = 1; day <= 31; ++day)
        EXPECT_TRUE(std::regex_search(all, std::regex("(^|\\D)" + std::to_string(day) + "\\s*[日月火水木金土]")))
            << day;
    for (const char* event : {"始業式", "修学旅行", "文化祭", "修了式"}) EXPECT_NE(all.find(event), std::string::npos) << event;

    const fs::path month = dir_ / "month.pdf";
    ASSERT_EQ(Print("--screen 210 --calendar month", month).status, 0);
    EXPECT_EQ(Pages(month), 12);
    EXPECT_NE(PageText(month, 6).find("9 月"), std::string::npos) << "April first: page 6 is September";

    // A4 landscape, 40 lines of 120 columns, one event line of 8 bytes a day, 6 months of 16 days.
    std::ofstream format(folder_ / "KLMPRNEY.DAT", std::ios::binary);
    format << "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    for (const char* line : {"siz    0", "ang    1", "yln  210", "xln  297", "lin   40", "col  120", "uma   10", "dma   10",
                             "lma   10", "rma   10", "evd    1", "lni    8", "mtd    6", "dyd   16", "fno    0", "fsz    0",
                             "til    4", "ctl  ", "FonN IPAGothic", "FonS  13", "FoN2 IPAGothic", "FoS2  13"})
        format << line << "\r\n";
    format.close();
    const fs::path own = dir_ / "own.pdf";
    ASSERT_EQ(Print("--screen 210 --calendar year", own).status, 0);
    EXPECT_EQ(Pages(own), 4);
    EXPECT_EQ(PageSize(own), "842 x 595") << "A4 landscape";
}

// The timetable the window saves as 本番 is 本番.KLM in UTF-8 on disk, and the period list names it
// in Shift-JIS: the print reads it whether named on the command line or by the list, as it reads
// an older file whose name is still in Shift-JIS bytes, and prints it as the same timetable under
// a plain name.
TEST_F(CliPrintTest, PrintsATimetableNamedInJapaneseByTheListOrByName) {
    KELMOR_NEED_TEST_TOOLS("pdftotext", "pdfinfo");
    ASSERT_EQ(RunCli("create " + Quoted(folder_) + " --seed 3 --optimise none --save 本番").status, 0);
    fs::copy_file(folder_ / "本番.KLM", dir_ / "plain.KLM");
    const auto text = [&](const std::string& options) {
        const fs::path pdf = dir_ / "本番.pdf";
        fs::remove(pdf);
        const ProgramRun run = RunCliWithErrors("print " + Quoted(folder_) + " --screen 501 " + options + " --pdf " +
                                                Quoted(pdf));
        EXPECT_EQ(run.status, 0) << options << "\n" << run.output;
        return fs::exists(pdf) ? PageText(pdf, 1) : std::string();
    };
    // The same lessons printed from a plain name, and an empty timetable, to tell them apart.
    fs::copy_file(dir_ / "plain.KLM", folder_ / "plain.KLM");
    const std::string expected = text("--timetable plain");
    fs::remove(folder_ / "plain.KLM");
    WriteBytes(folder_ / "klmkik00.dat", "01,0401,0331,\r\n");
    const std::string empty = text("");
    ASSERT_NE(expected, empty) << "the timetable's lessons are printed";

    WriteBytes(folder_ / "klmkik00.dat", "01,0401,0331," + Sjis("本番") + "\r\n");
    for (const std::string& name : {std::string("本番.KLM"), Sjis("本番") + ".KLM"}) {
        if (!fs::exists(folder_ / name)) fs::rename(folder_ / "本番.KLM", folder_ / name);
        EXPECT_EQ(text(""), expected) << "named by the period list";
        EXPECT_EQ(text("--timetable 本番"), expected) << "named on the command line";
    }
}

TEST_F(CliPrintTest, RefusesWhatItCannotPrint) {
    EXPECT_EQ(Print("--screen 999", dir_ / "x.pdf").status, 2);
    EXPECT_EQ(Print("--screen 502 --entity NOSUCH", dir_ / "x.pdf").status, 1);
    EXPECT_EQ(Print("--screen 501 --template NOSUCH", dir_ / "x.pdf").status, 1) << "no template of that name";
    EXPECT_EQ(Print("--screen 210", dir_ / "x.pdf").status, 2) << "the events screen prints a calendar";
    EXPECT_EQ(Print("--screen 501 --calendar year", dir_ / "x.pdf").status, 2);
    EXPECT_EQ(Print("--screen 210 --calendar week", dir_ / "x.pdf").status, 2);
    EXPECT_EQ(Print("--screen 210 --calendar year --template 001", dir_ / "x.pdf").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

}  // namespace
