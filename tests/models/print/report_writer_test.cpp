// The report writer: the header of every page at its byte columns, lines in character columns
// without the ruled-line characters, pages that break before they are full and always start with
// their header, a job stopped by 中 止 that leaves nothing, and a job that could not begin that
// leaves no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/host/clock.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "models/print/report_writer.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

using print_test::PageTexts;

std::string IntField(int value) {
    char field[8];
    IntToField(value, 4, field);
    return std::string(field, 4);
}

class ReportWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        AllocateSmallTables(3);
        g_settings.g_dataTitle = Sjis("翠環市立第一中学校");
        SetClock(&clock_);
    }
    void TearDown() override {
        SetClock(nullptr);
        ResetAllState();
    }

    FixedClock clock_{{2026, 12, 8, 9, 5, 0}};
};

TEST_F(ReportWriterTest, TheHeaderStandsAtItsColumns) {
    print_test::RecordingPrinter printer;
    ASSERT_EQ(BeginReport(1, -1), 1);
    IDrawContext& dc = *ReportDC();
    std::string title, heading1, heading2;
    BlankFill80(heading1);
    PutColumn(heading1, 0, Sjis("クラス名"));
    BlankFill80(heading2);
    PrintReportPageHeader(dc, 12, Sjis("クラス  情 報 一 覧 ") + std::string(60, 'x'), heading1, heading2);
    ASSERT_EQ(EndReport(), 0);
    ASSERT_EQ(printer.log.pages.size(), 1u);
    const std::vector<std::string> lines = PageTexts(printer.log.pages[0]);
    ASSERT_EQ(lines.size(), 5u) << "the empty lines draw nothing";
    const std::string& first = lines[0];
    ASSERT_EQ(first.size(), 79u);
    EXPECT_EQ(Utf8(first.substr(0, 40)), "☆　  翠環　                       日付 ");
    EXPECT_EQ(first.substr(40, 8), "26/12/08");
    EXPECT_EQ(first.substr(56, 5), "09:05");
    EXPECT_EQ(first.substr(75, 4), "  12");
    EXPECT_EQ(Utf8(lines[1]), "翠環市立第一中学校");
    EXPECT_EQ(lines[2].substr(0, 25), std::string(25, ' '));
    EXPECT_EQ(lines[2].size(), 75u) << "the title is cut to 50 bytes";
    EXPECT_EQ(Utf8(lines[3].substr(0, 8)), "クラス名");
    EXPECT_EQ(lines[4], std::string(79, ' '));
    EXPECT_EQ(printer.log.modes[0].dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(printer.log.modes[0].dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(ReportWriterTest, RuledLineCharactersAreLeftOutAndColumnsKept) {
    RecordingDrawContext dc;
    g_report.g_reportCharWidth = 7;
    DrawReportText(dc, 0, 0, "0123456789\x84\x9F" "abc", 15);
    ASSERT_EQ(dc.calls.size(), 2u);
    EXPECT_EQ(dc.calls[0].text, "0123456789");
    EXPECT_EQ(dc.calls[0].rect.left, 0);
    EXPECT_EQ(dc.calls[1].text, "abc");
    EXPECT_EQ(dc.calls[1].rect.left, 12 * 7);
    dc.calls.clear();
    DrawReportText(dc, 0, 0, "ab\xFE" "cd", 5);
    ASSERT_EQ(dc.calls.size(), 2u);
    EXPECT_EQ(dc.calls[1].rect.left, 3 * 7);
}

// A second byte of 0x84 followed by a half-width kana used to read as a ruled line and drop them.
TEST_F(ReportWriterTest, ASecondByteIsNeverTakenForARuledLine) {
    RecordingDrawContext dc;
    g_report.g_reportCharWidth = 7;
    const std::string text = "\x82\x84\xA1\xB1";  // ｄ (full width) then ｡ｱ
    DrawReportText(dc, 0, 0, text, 4);
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_EQ(dc.calls[0].text, text);
}

// Lines per page came from the whole sheet, and a full page broke without its header: every page
// now holds what its printable height holds and starts with the header.
TEST_F(ReportWriterTest, FullPagesBreakWithTheirHeaderAndNothingBelowThem) {
    print_test::RecordingPrinter printer(300, 10);
    ASSERT_EQ(BeginReport(1, 1), 1);
    IDrawContext& dc = *ReportDC();
    const int pageHeight = MulDiv(printer.Caps(ReportDevMode(1, 1)).vertRes, 96, 300);  // printable, logical units
    EXPECT_EQ(g_report.g_reportLinesPerPage, pageHeight / g_report.g_reportLineHeight - 2);
    std::string heading;
    BlankFill80(heading);
    PrintReportPageHeader(dc, 1, "list", heading, heading);
    for (int i = 0; i < 200; ++i) {
        std::string line;
        BlankFillLine(line);
        PutColumn(line, 0, "line " + std::to_string(i));
        PrintReportLine(line, dc);
        EndReportLine(dc);
    }
    ASSERT_EQ(EndReport(), 0);
    ASSERT_GT(printer.log.pages.size(), 2u);
    int lines = 0;
    for (std::size_t p = 0; p < printer.log.pages.size(); ++p) {
        const std::vector<std::string> texts = PageTexts(printer.log.pages[p]);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].substr(75, 4), IntField(int(p) + 1)) << "page " << p + 1;
        for (const auto& call : printer.log.pages[p]) {
            if (call.op != "text") continue;
            EXPECT_LE(call.rect.top + g_report.g_reportLineHeight, pageHeight);
            if (call.text.rfind("line ", 0) == 0) ++lines;
        }
    }
    EXPECT_EQ(lines, 200);
}

TEST_F(ReportWriterTest, APageBreaksExactlyAtItsLineCount) {
    // A body line takes its row and the empty row below it; the page holds rows 0 to count - 1,
    // so its last line stands on the last even row below the count, whatever the count's parity.
    for (int count : {20, 21}) {
        SCOPED_TRACE(count);
        print_test::RecordingPrinter printer(300, 10);
        ASSERT_EQ(BeginReport(1, 1), 1);
        IDrawContext& dc = *ReportDC();
        g_report.g_reportLinesPerPage = count;
        std::string heading;
        BlankFill80(heading);
        PrintReportPageHeader(dc, 1, "list", heading, heading);
        for (int i = 0; i < 30; ++i) {
            std::string line;
            BlankFillLine(line);
            PutColumn(line, 0, "line " + std::to_string(i));
            PrintReportLine(line, dc);
            EndReportLine(dc);
        }
        ASSERT_EQ(EndReport(), 0);
        ASSERT_GE(printer.log.pages.size(), 2u);
        int lastRow = -1, bodyLines = 0;
        for (const auto& call : printer.log.pages[0]) {
            if (call.op != "text" || call.text.rfind("line ", 0) != 0) continue;
            lastRow = std::max(lastRow, call.rect.top / g_report.g_reportLineHeight);
            ++bodyLines;
        }
        EXPECT_EQ(lastRow, count % 2 == 0 ? count - 2 : count - 1);
        EXPECT_EQ(bodyLines, (lastRow - 8) / 2 + 1) << "the eight header lines, then a line every second row";
        const std::vector<std::string> second = PageTexts(printer.log.pages[1]);
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(second[0].substr(75, 4), IntField(2)) << "the next page opens with its header";
    }
}

TEST_F(ReportWriterTest, AStoppedReportLeavesNothingAndSaysSoOnce) {
    print_test::RecordingPrinter printer;
    print_test::StoppingHost host(5);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    ASSERT_EQ(BeginReport(1, 1, host), 1);
    IDrawContext& dc = *ReportDC();
    for (int i = 0; i < 100; ++i) {
        PrintReportLine("a line", dc);
        EndReportLine(dc);
    }
    EndReport();
    EXPECT_TRUE(printer.log.pages.empty());
    EXPECT_EQ(printer.log.aborted, 1);
    EXPECT_EQ(printer.log.ended, 0);
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "ユーザによって印字を中止させました。");
    EXPECT_EQ(g_report.g_printCancelled, 0);
}

// A job that fails after it has taken the owner used to leave it taken, with its box and an open
// document: every step is undone.
TEST_F(ReportWriterTest, AJobThatCannotBeginLeavesNoTrace) {
    class FailingPrinter : public print_test::RecordingPrinter {
    public:
        std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec& mode) override {
            class Dc : public print_test::RecordingPrinterDC {
            public:
                using RecordingPrinterDC::RecordingPrinterDC;
                bool StartPage() override { return false; }
            };
            return std::make_unique<Dc>(Caps(mode), log);
        }
    } printer;
    print_test::StoppingHost host(1000);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    EXPECT_EQ(BeginReport(1, 1, host), 0);
    EXPECT_EQ(ReportDC(), nullptr);
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(printer.log.aborted, 1);
    EXPECT_TRUE(messages.Saw("プリンタが利用できません。"));
    EXPECT_EQ(EndReport(), 0) << "nothing left to close";
}

TEST_F(ReportWriterTest, PaperKindsOfReports) {
    g_printer.g_customPaperLength = 2500;
    g_printer.g_customPaperWidth = 1800;
    EXPECT_EQ(ReportDevMode(1, 3).dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(ReportDevMode(2, 2).dmOrientation, DMORIENT_LANDSCAPE);
    const DevModeRec user = ReportDevMode(1, 5);
    EXPECT_EQ(user.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(user.dmPaperLength, 2500);
    EXPECT_EQ(user.dmPaperWidth, 1800);
    EXPECT_EQ(user.dmFields, 0x10F);
    EXPECT_EQ(ReportDevMode(1, 6).dmPaperSize, DMPAPER_A4) << "the printer's own paper";
    g_report.g_exportKind = EXPORT_TEXT;
    std::string line;
    BlankFillLine(line);
    EXPECT_EQ(line.size(), 4095u);
    g_report.g_exportKind = EXPORT_NONE;
    BlankFillLine(line);
    EXPECT_EQ(line.size(), 299u);
}

}  // namespace
