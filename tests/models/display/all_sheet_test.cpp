// The all-entity sheet on the recording context: the names, labels and cell texts at their rows
// and columns, the teacher items, the lines between groups, the second week of a cycle, the scroll
// clamp, the vertical form, the comparison sheet and the text export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/week_shape.h"
#include "engine/placement.h"
#include "models/display/all_sheet.h"
#include "models/display/display_views.h"
#include "models/display/entity_grid.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/display/display_fixture.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/small_capacities.h"
#include "tests/support/test_support.h"

using namespace display_test;

namespace {

constexpr int kTop = 16, kLeft = 16;

// Columns of the horizontal sheets (ml 2, mm 8, name column 8): 112 + 80 c; entity row r of three
// lines at 50 + 51 r, of two lines at 50 + 34 r.
int ColumnX(int column) { return 112 + 80 * column; }
// Turns a day and period, both counted from 1, into a column counted from 0. The factor 4 is the
// number of periods in a day, so it holds just for four-period schools: day 2 period 2 gives 1 x 4
// + 1 = 5, and day 5 period 1 gives 16.
int Column(int day, int period) { return (day - 1) * 4 + period - 1; }

// The tables, settings and selections these tests fill are globals, so the state is reset both
// before and after each test to keep one school from leaking into the next.
class AllSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }

    // Takes the defaults of the screen and then overrides the visible column count xx and row
    // count yy, so a test depends on no window size. InitDisplayDefaults fills a print format as
    // well, which is dropped here.
    DisplayLayoutRec Layout(int screen, int xx, int yy) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitDisplayDefaults(screen, layout, format);
        layout.xx = xx;
        layout.yy = yy;
        return layout;
    }
    void SelectAll(int kind) { InitSelectionArray(AllEntityWorkArea(kind), 0); }

    // Keeps every drawing call, which TextAt then searches by position. A test that checks the
    // texts of a second drawing points env.dc at a fresh context, otherwise texts left from the
    // first drawing could satisfy the check.
    RecordingDrawContext dc_;
};

TEST_F(AllSheetTest, ClassSheetShowsNamesLabelsAndCellsAtTheirRowsAndColumns) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    DisplayEnv env = Env(&dc_);
    // Twenty columns are five days of four periods, and two rows are both classes, so the whole
    // timetable is visible without scrolling.
    DisplayLayoutRec layout = Layout(501, 20, 2);
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    EXPECT_EQ(TextAt(dc_, 32, 50), "１－１");
    // One class row is three text lines of 17 pixels, so the second class starts at 50 + 51 = 101.
    EXPECT_EQ(TextAt(dc_, 32, 101), "１－２");
    EXPECT_EQ(TextAt(dc_, ColumnX(0), kTop), "月");
    EXPECT_EQ(TextAt(dc_, ColumnX(4), kTop), "火");
    EXPECT_EQ(TextAt(dc_, ColumnX(1), kTop), "") << "only a day's first column names the day";
    EXPECT_EQ(TextAt(dc_, ColumnX(1), kTop + 16), "２");
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 50), "国語");
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 66), "佐藤");
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 101), "数学");
    // The lines inside a cell stand 16 pixels apart: the subject at the row's top, the teacher at
    // + 16 and the room at + 32, so the room of class 2 is at 101 + 32 = 133.
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 133), "理科室");
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(2, 2)), 101), "理科");
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(5, 1)), 50), "Ｈ．Ｒ．");
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(3, 3)), 50), "体育");
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(3, 3)), 101), "体育");

    // With abbreviations the rows take the classes' short names and the cells the teachers'.
    RecordingDrawContext abbreviated;
    // The environment holds a pointer to its context, so changing it redirects the second drawing
    // while the rest of env stays as it was.
    env.dc = &abbreviated;
    layout.flgc = 1;
    layout.flgt = 1;
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    EXPECT_EQ(TextAt(abbreviated, 32, 50), "1-1");
    EXPECT_EQ(TextAt(abbreviated, ColumnX(0), 66), "佐");
}

TEST_F(AllSheetTest, UnselectedEntitiesAreLeftOutAndTheNextMovesUp) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    // Selection flags are indexed from 0, so this clears the first class, １－１.
    AllEntitySelection(SHEET_CLASSES)[0] = 0;
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(501, 4, 2);
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    // １－２ takes the first row at 50 instead of keeping its own at 101, so a row's position follows
    // the count of selected entities before it and not the entity's number. The second row then
    // stays blank.
    EXPECT_EQ(TextAt(dc_, 32, 50), "１－２");
    EXPECT_EQ(TextAt(dc_, 32, 101), "");
}

TEST_F(AllSheetTest, TeacherRowsCarryTheirItemsAndADoubleBookingsMark) {
    BuildDisplaySchool();
    SelectAll(SHEET_TEACHERS);
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(503, 20, 3);
    DrawAllTable(env, layout, kTop, kLeft, SHEET_TEACHERS, 0);
    EXPECT_EQ(TextAt(dc_, 32, 50), "佐藤");
    // No subject area (blank initial), the homeroom class's abbreviation, the periods held.
    EXPECT_EQ(TextAt(dc_, 32, 67), "(  ,1-1,20)");
    // The name column is as wide as the items (11): columns at 136 + 80 c.
    auto columnX = [](int column) { return 136 + 80 * column; };
    EXPECT_EQ(TextAt(dc_, columnX(0), 50), "１－１");
    // Day 4 period 4 is column 15, at 136 + 80 x 15 = 1336. The mark is on the cell's second line,
    // 16 pixels below the first teacher's row top at 50.
    EXPECT_EQ(TextAt(dc_, columnX(Column(4, 4)), 66), " +++++++");
    // Teacher rows have two lines, so the second teacher starts at 50 + 34 = 84.
    EXPECT_EQ(TextAt(dc_, columnX(Column(3, 3)), 84), "１ /１") << "鈴木's joint 体育 names both classes";
}

TEST_F(AllSheetTest, ALineBetweenTwoGradesTakesItsOwnStyle) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    // Gives the second class a different grade from the first, which makes the boundary between
    // rows 1 and 2 a boundary between grades.
    SetField(g_store.g_classes[1].gradeCode, engine_test::Code('G', 2));
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(501, 8, 2);
    layout.kei5 = 2;  // dotted between rows of one grade
    layout.kei6 = 3;  // two pixels between grades
    DrawAllTableRules(env, layout, kTop, kLeft, 0, SHEET_CLASSES);
    // The line between rows 1 and 2 stands at top - 2 + 5 pitches, the second pixel above it.
    int at = 0, above = 0;
    // A horizontal line is recorded with equal top and bottom. With top 16 the boundary is at 16 -
    // 2 + 5 x 17 = 99: two header lines and the three lines of the first class. The second pixel
    // of the thick style is at 98.
    for (const auto& line : Ops(dc_, "line")) {
        if (line.rect.top == 99 && line.rect.bottom == 99) ++at;
        if (line.rect.top == 98 && line.rect.bottom == 98) ++above;
    }
    EXPECT_EQ(at, 1);
    EXPECT_EQ(above, 1);
    // Puts both classes in one grade again, so the same boundary must now take the style of kei5
    // instead of kei6.
    SetField(g_store.g_classes[1].gradeCode, engine_test::Code('G', 1));
    RecordingDrawContext same;
    env.dc = &same;
    DrawAllTableRules(env, layout, kTop, kLeft, 0, SHEET_CLASSES);
    int dotted = 0;
    for (const auto& line : Ops(same, "line"))
        if (line.rect.top == 99 && line.rect.bottom == 99) {
            EXPECT_EQ(line.pen.style, PS_DOT);
            ++dotted;
        }
    // Without this count the style check inside the loop would pass even if no line were drawn at
    // that height.
    EXPECT_EQ(dotted, 1);
}

TEST_F(AllSheetTest, SecondWeekOfATenDayCycleShowsItsOwnDaysAndCells) {
    BuildDisplaySchool(10, TT_MODE_CYCLE);
    SelectAll(SHEET_CLASSES);
    // 国語 of １－１ on the second week's Tuesday, period 3.
    ASSERT_EQ(PlacePiece(nullptr, 1, 7, 3, 0, 0), 0);
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(501, 20, 2);
    // The last argument is the week counted from 0, so 1 shows days 6 to 10. Day 7 period 3
    // becomes column (7 - 6) x 4 + 2 = 6.
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 1);
    EXPECT_EQ(TextAt(dc_, ColumnX(0), kTop), "月");
    EXPECT_EQ(TextAt(dc_, ColumnX(4), kTop), "火");
    EXPECT_EQ(TextAt(dc_, ColumnX(6), 50), "国語") << "day 7 period 3 is column 6 of the second week";
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 50), "") << "the first week's Monday is not shown";

    RecordingDrawContext grid;
    env.dc = &grid;
    // The grid of a single entity must shift by the same week. Here days are columns 72 pixels
    // apart and periods are rows of 51 pixels, so Tuesday is one column to the right and period 3
    // is two rows down, at 65 + 102 = 167.
    DisplayLayoutRec one = Layout(502, 5, 4);
    DrawEntityGridHeaders(env, one, 48, 16, 1);
    DrawClassGridCells(env, 1, 48, 16, one, 1);
    EXPECT_EQ(TextAt(grid, 88 + 72, 48), "火");
    EXPECT_EQ(TextAt(grid, 64 + 72, 65 + 2 * 51), "国語");
}

TEST_F(AllSheetTest, ScrollingPastTheEndStopsAtTheLastColumns) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(501, 6, 2);
    // Far beyond the 20 columns there are. The drawing corrects sx in the caller's layout, so the
    // value can be read back afterwards.
    layout.sx = 100;
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    EXPECT_EQ(layout.sx, 20 - 6);
    // With sx at 14, column 16 is drawn as visible column 16 - 14 = 2.
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(5, 1) - 14), 50), "Ｈ．Ｒ．");
    // More visible columns than exist: 20 - 30 would be -10, so the clamp has to stop at 0.
    layout.xx = 30;
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    EXPECT_EQ(layout.sx, 0) << "never negative";
}

TEST_F(AllSheetTest, FittingAWindowGivesTheVisibleColumnsAndRows) {
    ResetAllState();
    // Five days of six periods give at most 30 columns on the horizontal sheets. No school is
    // built, because the fitting needs just these settings and the layout.
    g_settings.g_cycleDays = 5;
    g_settings.g_periodsPerDay = 6;
    RecordingDrawContext dc;
    const DisplayEnv env = Env(&dc);
    struct Case {
        int screen, width, height, xx, yy, mch;
    };
    // 501: (width - (2 + 8) 8) / 80 columns, (height - 17) / 51 rows. 503: the name column holds the
    // teacher items (11). 502: (width - 5 x 8) / 72 days, (height - 34) / 51 periods, both capped.
    for (const Case& c : {Case{501, 560, 300, 6, 5, 8}, Case{501, 5000, 300, 30, 5, 8}, Case{503, 560, 300, 5, 8, 11},
                          Case{502, 350, 300, 4, 5, 4}, Case{502, 2000, 2000, 5, 6, 4}, Case{501, 10, 10, 0, 0, 8}}) {
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitDisplayDefaults(c.screen, layout, format);
        // For 501 at 560 x 300, (560 - 80) / 80 = 6 columns and (300 - 17) / 51 = 5 rows. For 503
        // the margin is 13 x 8 = 104 and rows are 34 high, giving 5 and 8. A 10 x 10 window is
        // smaller than the margins and must give 0 and 0, not negative counts.
        FitGridToWindow(env, layout, c.width, c.height, 0);
        EXPECT_EQ(layout.xx, c.xx) << c.screen << " " << c.width;
        EXPECT_EQ(layout.yy, c.yy) << c.screen << " " << c.height;
        EXPECT_EQ(layout.mch, c.mch) << c.screen;
    }
}

TEST_F(AllSheetTest, VerticalFormPutsEntitiesInColumnsAndSlotsInRows) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(511, 20, 2);
    // The direction is set before the fitting, since the layout that FitGridToWindow adjusts is
    // the one DrawAllTable then uses.
    layout.ty = 2;
    FitGridToWindow(env, layout, 1000, 2000, 0);
    EXPECT_EQ(layout.mch, 1);
    // xx still counts slots although they now run downwards, so it stops at the 20 slots of the
    // week.
    EXPECT_EQ(layout.xx, 20);
    DrawAllTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    // Entity column k at 16 + (3 ml + 4 + 10 k) 8 = 96 + 80 k; slot row r at 16 + (1 + 3 r) 17.
    EXPECT_EQ(TextAt(dc_, 96, kTop), "１－１");
    EXPECT_EQ(TextAt(dc_, 176, kTop), "１－２");
    EXPECT_EQ(TextAt(dc_, 96, 33), "国語");
    // Slot 5, day 2 period 2, is at 33 + 51 x 5 = 288.
    EXPECT_EQ(TextAt(dc_, 176, 33 + 51 * Column(2, 2)), "理科");
    EXPECT_EQ(TextAt(dc_, kLeft + 16, 33), "月");
    EXPECT_EQ(TextAt(dc_, kLeft + 48, 33 + 51), "２");
}

TEST_F(AllSheetTest, ComparisonSheetDrawsExactlyTheCellsThatDiffer) {
    BuildDisplaySchool();
    SelectAll(SHEET_CLASSES);
    // Starts from an exact copy, so the two slots changed below are the only differences the sheet
    // can find.
    g_grid.g_classGridCompare = g_grid.g_classGrid;
    g_grid.g_classGridCompare[std::size_t(SlotIndex(2, 1, 1))] = 3;    // 理科, not 数学, on Monday 1
    g_grid.g_classGridCompare[std::size_t(SlotIndex(1, 2, 4))] = 1;    // 国語 on Tuesday 4
    // Set by hand because no file is read here; a successful LoadComparisonTimetable leaves the
    // same value.
    g_periods.g_compareLoaded = 1;
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(551, 20, 2);
    DrawAllCompareTable(env, layout, kTop, kLeft, SHEET_CLASSES, 0);
    std::vector<std::string> cells;
    // The limits drop the entity names left of x 112 and the day and period labels above y 50,
    // leaving just cell texts in drawing order.
    for (const auto& call : dc_.calls)
        if (call.op == "text" && call.rect.left >= 112 && call.rect.top >= 50) cells.push_back(Utf8(call.text));
    // A differing cell has the current subject, an arrow and the compared subject on its three
    // lines. Tuesday 4 of class 1 is empty at present, so its first line gives no text and the
    // list begins with an arrow.
    EXPECT_EQ(cells, (std::vector<std::string>{"   ↓", "国語", "数学", "   ↓", "理科"}));
    EXPECT_EQ(TextAt(dc_, ColumnX(Column(2, 4)), 50 + 32), "国語");
}

TEST_F(AllSheetTest, StudentRowsShowTheirClassesTimetableUnderTheirOwnNames) {
    BuildDisplaySchool();
    // Two students of １－２ (the second with a choice row) and one of a class that is gone.
    auto& students = g_store.g_students;
    students.resize(6);
    const char* rows[][2] = {{"E000000001", "C000000002"}, {"E000000002", "C000000002"}, {"ECONT     ", ""},
                             {"E000000003", "C000000077"}};
    for (int r = 0; r < 4; ++r) {
        students[std::size_t(r)] = StudentRec{};
        SetField(students[std::size_t(r)].code, rows[r][0]);
        SetField(students[std::size_t(r)].classCode, rows[r][1]);
    }
    // Says that the second student has one further row. That row, the third in the table, belongs
    // to the same student and must not count as another one.
    students[1].rowCount = 1;
    // Counts table rows, not students: four rows hold three students.
    g_store.g_studentCount = 4;
    const char* names[] = {"青木", "井上", "上田"};
    for (int s = 0; s < 3; ++s) {
        char name[10], abbreviation[5];
        SetField(name, Sjis(names[s]));
        SetField(abbreviation, "E");
        // The third student's code is in row index 3, because index 2 is the choice row, so the
        // index skips it.
        ASSERT_GE(AppendCodeDictEntry(rows[s == 2 ? 3 : s][0], name, abbreviation), 0);
    }
    SortCodeDict();
    EXPECT_EQ(EntityCount(SHEET_STUDENTS), 3);
    // Students and rows are both counted from 1 here. The choice row pushes the third student's
    // head row from 3 to 4.
    EXPECT_EQ(StudentHeadRow(3), 4);
    EXPECT_EQ(StudentClassRow(2), 2);
    // The class code has no entry among the classes, and 0 stands for no class, which leaves the
    // student's row without lessons.
    EXPECT_EQ(StudentClassRow(3), 0);
    SelectAll(SHEET_STUDENTS);
    DisplayEnv env = Env(&dc_);
    DisplayLayoutRec layout = Layout(560, 20, 3);
    DrawAllTable(env, layout, kTop, kLeft, SHEET_STUDENTS, 0);
    EXPECT_EQ(TextAt(dc_, 32, 50), "青木");
    EXPECT_EQ(TextAt(dc_, 32, 101), "井上");
    EXPECT_EQ(TextAt(dc_, 32, 152), "上田");
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 101), "数学") << "the timetable of the student's class";
    EXPECT_EQ(TextAt(dc_, ColumnX(0), 152), "") << "a student whose class is gone shows no lessons";
}

// Holds the exported lines in memory at their full length and accepts each one, so the export
// never meets a failed write.
class CollectingWriter : public ISheetTextWriter {
public:
    bool WriteLine(const std::string& line) override {
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;
};

TEST_F(AllSheetTest, TextExportOfManyTeachersKeepsEveryColumnPastFourThousandBytes) {
    SetSmallCapacities(EDITION_JUNIOR_HIGH);
    // Raises the small capacities before InitDataTables sets up the tables, since 450 teachers and
    // their dictionary entries have to fit.
    g_settings.g_teacherCapacity = 999;
    g_settings.g_codeDictCapacity = 1200;
    InitConstantTexts();
    ASSERT_EQ(InitDataTables(), 0);
    g_settings.g_cycleDays = 5;
    g_settings.g_periodsPerDay = 4;
    const int teachers = 450;
    for (int t = 1; t <= teachers; ++t) {
        SetField(g_store.g_teachers[std::size_t(t - 1)].code, engine_test::Code('T', t));
        char name[10], abbreviation[5];
        SetField(name, std::string("T").append(std::to_string(t)));
        SetField(abbreviation, "T");
        ASSERT_GE(AppendCodeDictEntry(engine_test::Code('T', t).c_str(), name, abbreviation), 0);
    }
    g_store.g_teacherCount = teachers;
    SortCodeDict();
    SelectAll(SHEET_TEACHERS);
    CellTextOutput output;
    output.kind = CELL_EXPORT_TEXT;
    CollectingWriter writer;
    // No drawing context is set: the text goes through the writer.
    DisplayEnv env;
    env.output = &output;
    env.writer = &writer;
    DisplayLayoutRec layout;
    PrintFormatRec format;
    InitDisplayDefaults(513, layout, format);
    // The vertical form puts teachers in columns, so the first line carries all their names and
    // grows with their number.
    layout.ty = 2;
    layout.mcf = 0;
    layout.xx = 20;
    EXPECT_EQ(WriteAllTableText(env, layout, 0, 0, SHEET_TEACHERS, 0), teachers);
    ASSERT_FALSE(writer.lines.empty());
    const std::string& names = writer.lines.front();
    // Ten characters of labels come first and each teacher takes ten more, so the last name starts
    // at 10 + 10 x 449 = 4500, beyond the 4096 mark checked next.
    const std::size_t last = 10 + 10 * (teachers - 1);
    ASSERT_GT(names.size(), 4096u);
    EXPECT_EQ(names.substr(last, 4), "T450");
}

}  // namespace
