// The printed pages of the timetable views: which entities and days each page holds, found from
// the page number alone; the title and its rows; the rooms that need several rows; and a job
// stopped by 中 止, which leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/state.h"
#include "data/tables.h"
#include "data/week_shape.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/display/display_env.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/page_bounds.h"
#include "models/print/printer.h"
#include "models/print/print_jobs.h"
#include "models/print/timetable_pages.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

using print_test::PageTexts;

class TimetablePagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    void BuildSchool(int classes, int teachers, int rooms, int days = 5) {
        engine_test::SchoolSpec spec;
        spec.classes = classes;
        spec.teachers = teachers;
        spec.rooms = rooms;
        spec.days = days;
        spec.periods = 4;
        spec.morning = 2;
        spec.lessons = {{.teachers = {1}, .rooms = {1}}, {.teachers = {1}, .rooms = {1}}, {.teachers = {1}, .rooms = {1}}};
        spec.pieces = {{.lesson = 1, .classes = {1}}, {.lesson = 2, .classes = {2}}, {.lesson = 3, .classes = {3}}};
        engine_test::BuildSchool(spec);
        for (int kind = SHEET_CLASSES; kind <= SHEET_ROOMS; ++kind) {
            InitSelectionArray(AllEntityWorkArea(kind), 0);
            InitSelectionArray(OneEntityWorkArea(kind), 0);
        }
    }

    // The page drawn on a page of 300 dpi (A4 as the format says).
    std::vector<std::string> Page(int page, int screen, int week = 0) {
        print_test::RecordingPrinter printer(300, 0);
        std::unique_ptr<IPrinterDC> dc = printer.CreateDC(FormatDevMode(format_.siz, format_.ang, 0, 0));
        DrawTemplatePage(layout_, format_, week, page, screen, dc->DC());
        return PageTexts(static_cast<print_test::RecordingPrinterDC&>(*dc).Recording().calls);
    }
    // The entity names (of the dictionary) that a page shows.
    static std::vector<std::string> Names(const std::vector<std::string>& texts, int kind) {
        std::vector<std::string> names;
        for (int e = 1; e <= EntityCount(kind); ++e) {
            const std::string name = TrimmedText(EntityName(kind, e, false));
            if (std::find(texts.begin(), texts.end(), name) != texts.end()) names.push_back(Utf8(name));
        }
        return names;
    }
    static bool Holds(const std::vector<std::string>& texts, const std::string& utf8) {
        return std::find(texts.begin(), texts.end(), Sjis(utf8)) != texts.end();
    }
    // The top of the first text that is the entity's name.
    int NameTop(int page, int screen, int kind, int entity) {
        print_test::RecordingPrinter printer(300, 0);
        std::unique_ptr<IPrinterDC> dc = printer.CreateDC(FormatDevMode(0, 0, 0, 0));
        DrawTemplatePage(layout_, format_, 0, page, screen, dc->DC());
        const std::string name = TrimmedText(EntityName(kind, entity, false));
        for (const auto& call : static_cast<print_test::RecordingPrinterDC&>(*dc).Recording().calls)
            if (call.op == "text" && call.text == name) return call.rect.top;
        return -1;
    }

    DisplayLayoutRec layout_;
    PrintFormatRec format_;
};

TEST_F(TimetablePagesTest, EachPageOfAllClassesHoldsItsClassesAndDays) {
    BuildSchool(7, 1, 1);
    InitTemplateDefaults(1, layout_, format_);
    layout_.ysu = 3;  // classes a page
    layout_.xsu = 2;  // days a page
    format_.ang = 1;
    format_.yln = 210;
    format_.xln = 297;
    format_.col = 120;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 501, 0), 3 * 3);
    EXPECT_EQ(Names(Page(1, 501), SHEET_CLASSES), (std::vector<std::string>{"1-1", "1-2", "1-3"}));
    EXPECT_EQ(Names(Page(2, 501), SHEET_CLASSES), (std::vector<std::string>{"1-4", "1-5", "1-6"}));
    EXPECT_EQ(Names(Page(3, 501), SHEET_CLASSES), (std::vector<std::string>{"1-7"}));
    EXPECT_EQ(Names(Page(4, 501), SHEET_CLASSES), (std::vector<std::string>{"1-1", "1-2", "1-3"}));
    const std::vector<std::string> first = Page(1, 501), fourth = Page(4, 501), last = Page(9, 501);
    EXPECT_TRUE(Holds(first, "月") && Holds(first, "火") && !Holds(first, "水"));
    EXPECT_TRUE(Holds(fourth, "水") && Holds(fourth, "木") && !Holds(fourth, "月"));
    EXPECT_TRUE(Holds(last, "金") && !Holds(last, "木"));
    // A page drawn after others is the same page.
    EXPECT_EQ(Page(4, 501), fourth);
    EXPECT_TRUE(Page(10, 501).empty());
}

TEST_F(TimetablePagesTest, TheTitleOfTheFirstPageMovesItsTableDown) {
    BuildSchool(4, 1, 1);
    InitTemplateDefaults(1, layout_, format_);
    layout_.ysu = 2;
    layout_.xsu = 5;
    format_.til = 1;
    const std::string title = Sjis("前期時間割");
    std::copy(title.begin(), title.end(), format_.ctl);
    const double row = (297 - 10 - 10 - 10) * (96 / 25.4) / format_.lin;
    const int first = NameTop(1, 501, SHEET_CLASSES, 1), second = NameTop(2, 501, SHEET_CLASSES, 3);
    EXPECT_NEAR(first - second, 3 * row, 1.5);
    EXPECT_TRUE(Holds(Page(1, 501), "前期時間割"));
    EXPECT_FALSE(Holds(Page(2, 501), "前期時間割"));
    format_.til = 0;
    EXPECT_TRUE(Holds(Page(2, 501), "前期時間割"));
    format_.til = 2;
    EXPECT_FALSE(Holds(Page(1, 501), "前期時間割"));
}

TEST_F(TimetablePagesTest, AVerticalTableSplitsItsTeachersAcrossPages) {
    BuildSchool(1, 7, 1);
    InitTemplateDefaults(3, layout_, format_);
    layout_.ty = 2;
    layout_.xsu = 5;  // teachers a page
    layout_.ysu = 5;  // every day
    format_.lin = 120;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 503, 0), 2);
    EXPECT_EQ(Names(Page(1, 503), SHEET_TEACHERS), (std::vector<std::string>{"Tchr1", "Tchr2", "Tchr3", "Tchr4", "Tchr5"}));
    EXPECT_EQ(Names(Page(2, 503), SHEET_TEACHERS), (std::vector<std::string>{"Tchr6", "Tchr7"}));
}

TEST_F(TimetablePagesTest, OneClassGridsOneAcrossTwoDown) {
    BuildSchool(5, 1, 1);
    InitTemplateDefaults(2, layout_, format_);
    layout_.xsu = 1;
    layout_.ysu = 2;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 502, 0), 3);
    EXPECT_EQ(Names(Page(1, 502), SHEET_CLASSES), (std::vector<std::string>{"1-1", "1-2"}));
    EXPECT_EQ(Names(Page(3, 502), SHEET_CLASSES), (std::vector<std::string>{"1-5"}));
    // Only the classes chosen for printing.
    std::vector<int>& chosen = OneEntitySelection(SHEET_CLASSES);
    std::fill(chosen.begin(), chosen.end(), 0);
    chosen[3] = 1;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 502, 0), 1);
    EXPECT_EQ(Names(Page(1, 502), SHEET_CLASSES), (std::vector<std::string>{"1-4"}));
    std::fill(chosen.begin(), chosen.end(), 0);
    EXPECT_EQ(CountTimetablePages(layout_, format_, 502, 0), 1) << "one empty page";
}

// A room holding several lessons at once takes a row for each: the rooms a page has no rows left
// for go on the next page instead of dropping out of the print.
TEST_F(TimetablePagesTest, RoomsWithSeveralLessonsAreNeverLeftOut) {
    BuildSchool(3, 1, 3);
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 2, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 3, 1, 1, 0, 0), 0);
    ASSERT_EQ(GetRoomCellCount(1, 1, 1), 3);
    InitTemplateDefaults(5, layout_, format_);
    layout_.ysu = 4;
    layout_.xsu = 5;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 505, 0), 2);
    EXPECT_EQ(Names(Page(1, 505), SHEET_ROOMS), (std::vector<std::string>{"Room1", "Room2"}));
    EXPECT_EQ(Names(Page(2, 505), SHEET_ROOMS), (std::vector<std::string>{"Room3"}));
}

// A room taller than a page used to give an empty page: the page stopped at its first table.
TEST_F(TimetablePagesTest, ARoomTallerThanAPageStillGetsItsPage) {
    BuildSchool(3, 1, 2);
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 2, 1, 1, 0, 0), 0);
    ASSERT_EQ(PlacePiece(nullptr, 3, 1, 1, 0, 0), 0);
    InitTemplateDefaults(6, layout_, format_);
    layout_.xsu = 1;
    layout_.ysu = 3;
    format_.lin = 8;  // fewer lines than the room's table needs
    ASSERT_EQ(CountTimetablePages(layout_, format_, 506, 0), 2);
    EXPECT_EQ(Names(Page(1, 506), SHEET_ROOMS), (std::vector<std::string>{"Room1"}));
    EXPECT_EQ(Names(Page(2, 506), SHEET_ROOMS), (std::vector<std::string>{"Room2"}));
}

TEST_F(TimetablePagesTest, TheSecondWeekStartsAfterTheFirstWeeksDays) {
    engine_test::SchoolSpec spec;
    spec.classes = 2;
    spec.days = 11;
    spec.mode = TT_MODE_CYCLE;
    spec.week1Days = 6;
    spec.periods = 4;
    engine_test::BuildSchool(spec);
    InitSelectionArray(AllEntityWorkArea(SHEET_CLASSES), 0);
    InitTemplateDefaults(1, layout_, format_);
    layout_.xsu = 1;
    layout_.ysu = 14;
    ASSERT_EQ(CountTimetablePages(layout_, format_, 501, 1), 5);
    // Day 7 of the cycle is the second week's Monday.
    EXPECT_TRUE(Holds(Page(1, 501, 1), "月"));
    EXPECT_TRUE(Holds(Page(5, 501, 1), "金"));
    EXPECT_EQ(CountTimetablePages(layout_, format_, 501, 0), 6);
}

// At the most lines the format allows for its font (A4 landscape), every line of a cell's text
// stays inside its cell: no ruled line runs through a text line (the third line of a cell, the
// day and period headers). A font of a set width keeps its proportions as it is made smaller.
TEST_F(TimetablePagesTest, AtTheMostLinesEveryTextLineStaysInsideItsRules) {
    BuildSchool(3, 1, 1);
    for (int piece = 1; piece <= 3; ++piece) ASSERT_EQ(PlacePiece(nullptr, piece, 1, 1, 0, 0), 0);
    for (const auto& [screen, width] : {std::pair{501, 0}, std::pair{502, 0}, std::pair{501, 12}}) {
        SCOPED_TRACE(testing::Message() << screen << ", font width " << width);
        InitTemplateDefaults(screen == 501 ? 1 : 2, layout_, format_);
        format_.font.lfWidth = width;
        format_.siz = 0;
        format_.ang = 1;
        format_.yln = 210;
        format_.xln = 297;
        ASSERT_EQ(layout_.ksu, 3);
        // The line maximum of the format dialog, from the print font on this printer.
        print_test::RecordingPrinter printer(300, 0);
        std::unique_ptr<IPrinterDC> measure = printer.CreateDC(FormatDevMode(0, 1, 0, 0));
        LOGFONTA font = format_.font;
        ScaleSizeToDevice(font, 96, 96, 300, 300);
        measure->DC().SelectFont(font);
        const TEXTMETRICA tm = measure->DC().GetTextMetrics();
        const PrinterMetrics metrics{300, 300, tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading};
        PageBounds bounds;
        ComputeLineBounds(format_, metrics, false, bounds);
        format_.lin = bounds.linMax;
        format_.col = std::min(bounds.colMax, 200);
        layout_.xsu = 1;
        layout_.ysu = 1;

        std::unique_ptr<IPrinterDC> dc = printer.CreateDC(FormatDevMode(0, 1, 0, 0));
        DrawTemplatePage(layout_, format_, 0, 1, screen, dc->DC());
        const auto& calls = static_cast<print_test::RecordingPrinterDC&>(*dc).Recording().calls;
        // A text line's box, in the page's units of 96 a inch: its top and the height of a line of
        // the font the page selected, measured on the printer.
        bool thirdLine = false;
        for (const auto& text : calls) {
            // The grid's name box is drawn apart from the cells.
            if (text.op != "text" || text.text == TrimmedText(EntityName(SHEET_CLASSES, 1, false))) continue;
            LOGFONTA printed = text.font;
            ScaleSizeToDevice(printed, 96, 96, 300, 300);
            measure->DC().SelectFont(printed);
            const TEXTMETRICA m = measure->DC().GetTextMetrics();
            const double height = (m.tmHeight + m.tmExternalLeading) * 96.0 / 300;
            const double top = text.rect.top, bottom = top + height;
            const int left = text.rect.left;
            thirdLine = thirdLine || text.text == TrimmedText(EntityName(SHEET_ROOMS, 1, false));
            EXPECT_NEAR(double(text.font.lfWidth) / text.font.lfHeight, double(width) / format_.font.lfHeight, 0.1)
                << Utf8(text.text) << " in a font " << text.font.lfWidth << " wide and " << text.font.lfHeight << " high";
            for (const auto& line : calls) {
                if (line.op != "line" || line.rect.top != line.rect.bottom) continue;
                if (left < std::min(line.rect.left, line.rect.right) || left >= std::max(line.rect.left, line.rect.right))
                    continue;
                EXPECT_FALSE(line.rect.top > top && line.rect.top < bottom - 0.5)
                    << Utf8(text.text) << " at " << top << "-" << bottom << " crossed by the rule at " << line.rect.top;
            }
        }
        EXPECT_TRUE(thirdLine) << "the room, a cell's third line";
    }
}

TEST_F(TimetablePagesTest, APrintedJobSendsEveryPage) {
    BuildSchool(5, 1, 1);
    InitTemplateDefaults(2, layout_, format_);
    layout_.xsu = 1;
    layout_.ysu = 2;
    format_.siz = 2;
    format_.ang = 1;
    print_test::RecordingPrinter printer;
    TimetablePrintRequest request{layout_, format_, 502, 0};
    ASSERT_EQ(PrintTimetablePages(request), PRINT_DONE);
    EXPECT_EQ(printer.log.pages.size(), 3u);
    EXPECT_EQ(printer.log.ended, 1);
    EXPECT_EQ(printer.log.documents, (std::vector<std::string>{"翠環時間割"}));
    EXPECT_EQ(printer.log.modes.back().dmPaperSize, DMPAPER_B4);
    EXPECT_EQ(printer.log.modes.back().dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(TimetablePagesTest, AStoppedJobLeavesNothingAndSaysSoOnce) {
    BuildSchool(5, 1, 1);
    InitTemplateDefaults(2, layout_, format_);
    layout_.xsu = 1;
    layout_.ysu = 1;
    print_test::RecordingPrinter printer;
    ScriptedMessages messages;
    messages.Answer(IDOK);
    print_test::StoppingHost host(3);
    TimetablePrintRequest request{layout_, format_, 502, 0};
    EXPECT_EQ(PrintTimetablePages(request, host), PRINT_STOPPED);
    EXPECT_TRUE(printer.log.pages.empty());
    EXPECT_EQ(printer.log.aborted, 1);
    EXPECT_EQ(printer.log.ended, 0);
    EXPECT_EQ(host.ended, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "ユーザによって印字を中止させました。");
}

TEST_F(TimetablePagesTest, NoPrinterPrintsNothing) {
    BuildSchool(2, 1, 1);
    InitTemplateDefaults(1, layout_, format_);
    ScriptedMessages messages;
    messages.Answer(IDOK);
    TimetablePrintRequest request{layout_, format_, 501, 0};
    EXPECT_EQ(PrintTimetablePages(request), PRINT_NO_PRINTER);
    EXPECT_TRUE(messages.Saw("プリンタドライバが見つかりませんでした。"));
}

}  // namespace
