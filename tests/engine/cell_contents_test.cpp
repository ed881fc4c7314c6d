// The texts, marks, colours and tooltips of timetable cells, and their drawing, on a small school.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/files/condition_file.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"
#include "engine/placement.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace {

using engine_test::BuildSchool;
using engine_test::Code;
using engine_test::LessonAt;
using engine_test::School;
using engine_test::SchoolSpec;

const std::string kMissing = "   ******   ";

using engine_test::Rename;

// A text without its trailing blanks, as UTF-8.
std::string Shown(const char* text, int n = CELL_TEXT_BYTES) { return Utf8(FieldText(text, n)); }

struct Texts {
    char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    std::string Subject() const { return Shown(subject); }
    std::string Teacher() const { return Shown(teacher); }
    std::string Class() const { return Shown(classText); }
    std::string Room() const { return Shown(room); }
    std::string RawTeacher() const { return std::string(teacher, CELL_TEXT_BYTES); }
};

DisplayLayoutRec Layout(int mm = 8) {
    DisplayLayoutRec layout{};
    layout.mm = mm;
    layout.ksu = 3;
    layout.kno1 = 1;
    layout.kno2 = 3;
    layout.kno3 = 4;
    return layout;
}

// Three classes, four teachers, three rooms. Pieces: 1 a single lesson of class 1; 2 a lesson of
// two rows (teachers 2 and 3, room 2 and no room); 3 a lesson without a room shared by all three
// classes; 4 a special subject of lessons 4 (teacher 2, room 3) and 5 (teacher 3, no room) for
// classes 1 and 2.
class CellContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolSpec spec;
        spec.classes = 3;
        spec.teachers = 4;
        spec.rooms = 3;
        spec.lessons = {
            {.teachers = {1}, .rooms = {1}, .hours = 4},
            {.teachers = {2, 3}, .rooms = {2, 0}, .hours = 2},
            {.teachers = {4}, .rooms = {}, .hours = 3},
            {.teachers = {2}, .rooms = {3}, .hours = 2},
            {.teachers = {3}, .rooms = {}, .hours = 2},
        };
        spec.specials = {{.members = {4, 5}, .hours = 2}};
        spec.pieces = {
            {.lesson = 1, .classes = {1}},
            {.lesson = 2, .classes = {1}},
            {.lesson = 3, .classes = {1, 2, 3}},
            {.special = 1, .classes = {1, 2}},
        };
        school = BuildSchool(spec);
        Rename(Code('T', 1), "Tanaka", "TNK");
        Rename(Code('T', 2), "Abe", "ABCDE");
        Rename(Code('T', 3), "Ito", "FGHIJ");
        Rename(Code('R', 2), "Lab", "LB");
    }
    int Piece(int n) const { return school.pieces[std::size_t(n - 1)]; }

    School school;
};

TEST_F(CellContentsTest, CategoryAndColourFollowTheThresholds) {
    g_rules.g_consideredThreshold = 3;
    g_rules.g_absoluteThreshold = 6;
    const COLORREF blue = HighlightColor(1), orange = HighlightColor(0), red = HighlightColor(2);
    const struct {
        int state, category;
        COLORREF colour;
    } cases[] = {
        {0, 5, blue},   {2, 5, blue},   {3, 6, orange}, {5, 6, orange}, {6, 2, red},  {40, 2, red},
        {-1, 7, 0},     {-90, 7, 0},    {-5, 2, red},   {-9, 2, red},   {-20, 2, red},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellColourCategory(c.state), c.category) << c.state;
        EXPECT_EQ(CellTextColour(c.category), c.colour) << c.state;
    }
    // Pages in black print are black whatever the category; colour print keeps the colours.
    g_drawing.g_pageOutput = 1;
    EXPECT_EQ(CellTextColour(CELL_CATEGORY_ABSOLUTE), RGB(0, 0, 0));
    g_settings.g_printColor = 1;
    EXPECT_EQ(CellTextColour(CELL_CATEGORY_ABSOLUTE), red);
}

TEST_F(CellContentsTest, SpecialSlotsShowTheirNamesOrShortForms) {
    const struct {
        int state;
        const char* name;
        const char* shortName;
        int result;
    } cases[] = {
        {-20, "Ｈ．Ｒ．", "HR", 7}, {-22, "Ｈ．Ｒ．", "HR", 7}, {-31, "道徳", "道", 7},
        {-40, "全参ｸﾗﾌﾞ", "CL", -1}, {-52, "集会", "集", -1},    {-60, "総合", "総", -1},
        {-71, "選択", "選", -1},     {-77, "裁量", "裁", -1},
    };
    for (const auto& c : cases) {
        Texts t;
        DisplayLayoutRec layout = Layout();
        CellTooltipParts tip;
        EXPECT_EQ(GetCellDisplay(0, c.state, layout, t.subject, t.teacher, t.classText, t.room, 2, -1, &tip), c.result)
            << c.state;
        EXPECT_EQ(t.Subject(), c.name) << c.state;
        EXPECT_EQ(Utf8(tip.subject), c.name) << c.state;
        layout.flgl = 1;
        GetCellDisplay(0, c.state, layout, t.subject, t.teacher, t.classText, t.room, 2, -1);
        EXPECT_EQ(t.Subject(), c.shortName) << c.state;
        layout = Layout(1);
        GetCellDisplay(0, c.state, layout, t.subject, t.teacher, t.classText, t.room, 2, -1);
        EXPECT_EQ(t.Subject(), c.shortName) << c.state;
    }
}

TEST_F(CellContentsTest, HomeroomSlotNamesTheFirstHomeroomTeacherOfTheClass) {
    Texts t;
    DisplayLayoutRec layout = Layout();
    // No homeroom teacher: only the slot text.
    EXPECT_EQ(GetCellDisplay(0, SLOT_HR, layout, t.subject, t.teacher, t.classText, t.room, 2, -1), 7);
    EXPECT_EQ(t.Subject(), "Ｈ．Ｒ．");
    EXPECT_EQ(t.Teacher(), "");
    SetField(engine_test::TeacherAt(3).homeroomClass, Code('C', 2));
    SetField(engine_test::TeacherAt(4).homeroomClass, Code('C', 2));
    CellTooltipParts tip;
    GetCellDisplay(0, SLOT_MORAL, layout, t.subject, t.teacher, t.classText, t.room, 2, -1, &tip);
    EXPECT_EQ(t.Teacher(), "Ito");
    EXPECT_EQ(tip.teacher, "Ito");
    layout.flgt = 1;
    GetCellDisplay(0, SLOT_HR, layout, t.subject, t.teacher, t.classText, t.room, 2, -1);
    EXPECT_EQ(t.Teacher(), "FGHIJ");
    // The other slot families name no teacher.
    GetCellDisplay(0, SLOT_INTEGRATED, layout, t.subject, t.teacher, t.classText, t.room, 2, -1);
    EXPECT_EQ(t.Teacher(), "");
}

TEST_F(CellContentsTest, ForbiddenSlotsAndOneCharacterCellsShowMarks) {
    Texts t;
    DisplayLayoutRec wide = Layout(8), narrow = Layout(1);
    for (int state : {-9, -10, -11}) {
        EXPECT_EQ(GetCellDisplay(0, state, wide, t.subject, t.teacher, t.classText, t.room, 1, -1), -1);
        EXPECT_EQ(std::string(t.subject, 5), Sjis("   ×"));
        EXPECT_EQ(GetCellDisplay(0, state, narrow, t.subject, t.teacher, t.classText, t.room, 1, -1), -1);
        EXPECT_EQ(t.Subject(), "X");
    }
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;
    const struct {
        int state;
        const char* mark;
    } marks[] = {{0, "o"}, {1, "o"}, {2, "+"}, {5, "?"}, {-1, "*"}};
    for (const auto& m : marks) {
        GetCellDisplay(Piece(1), m.state, narrow, t.subject, t.teacher, t.classText, t.room, 1, -1);
        EXPECT_EQ(t.Subject(), m.mark) << m.state;
        EXPECT_EQ(t.Teacher(), m.mark) << m.state;
        EXPECT_EQ(t.Room(), "") << m.state;
    }
    // An empty one-character cell shows nothing.
    GetCellDisplay(0, 0, narrow, t.subject, t.teacher, t.classText, t.room, 1, -1);
    EXPECT_EQ(t.Subject(), "");
}

TEST_F(CellContentsTest, LessonPieceTextsByNameForm) {
    Texts t;
    DisplayLayoutRec layout = Layout();
    CellTooltipParts tip;
    EXPECT_EQ(GetCellDisplay(Piece(1), 0, layout, t.subject, t.teacher, t.classText, t.room, 1, -1, &tip), 5);
    EXPECT_EQ(t.Subject(), "S101");
    EXPECT_EQ(t.Teacher(), "Tanaka");
    EXPECT_EQ(t.Class(), "1-1");
    EXPECT_EQ(t.Room(), "Room1");
    EXPECT_EQ(tip.subject, "S101");
    EXPECT_EQ(tip.teacher, "Tanaka");
    EXPECT_EQ(tip.room, "Room1");
    EXPECT_EQ(tip.classText, "1-1");
    layout.flgt = 1;
    layout.flgr = 1;
    FormatPieceCellTexts(Piece(1), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "TNK");
    EXPECT_EQ(t.Room(), "Room1");  // the fixture's abbreviation is the name's first five bytes
}

TEST_F(CellContentsTest, SeveralTeachersFollowTheLayoutsChoice) {
    Texts t;
    DisplayLayoutRec layout = Layout(8);
    CellTooltipParts tip;
    // 0: the texts keep the mark of a piece whose rows name several teachers and rooms.
    FormatPieceCellTexts(Piece(2), layout, t.subject, t.teacher, t.classText, t.room, -1, &tip);
    EXPECT_EQ(t.RawTeacher(), kMissing + std::string(10, ' '));
    EXPECT_EQ(std::string(t.room, 12), kMissing);
    EXPECT_EQ(tip.teacher, "Abe/Ito");
    EXPECT_EQ(tip.room, "Lab");  // the row without a room adds nothing
    // 1: side by side, (8 - 2 + 1) / 2 = 3 bytes each.
    layout.gout = 1;
    layout.gour = 1;
    FormatPieceCellTexts(Piece(2), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "Abe/Ito");
    EXPECT_EQ(t.Room(), "Lab/");
    // Abbreviations side by side take at most 3 bytes even in a wide cell.
    layout.mm = 20;
    layout.flgt = 1;
    FormatPieceCellTexts(Piece(2), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "ABC/FGH");
    // 2: the first row; 99: the head row's teacher and room whatever gour says.
    layout = Layout(8);
    layout.gout = 2;
    FormatPieceCellTexts(Piece(2), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "Abe");
    EXPECT_EQ(std::string(t.room, 12), kMissing);
    layout.gout = 99;
    FormatPieceCellTexts(Piece(2), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "Abe");
    EXPECT_EQ(t.Room(), "Lab");
}

TEST_F(CellContentsTest, UnresolvedReferencesShowStarsAndNoRoomShowsBlank) {
    Texts t;
    const DisplayLayoutRec layout = Layout();
    FormatPieceCellTexts(Piece(3), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Teacher(), "Tchr4");
    EXPECT_EQ(t.Room(), "");  // R999999999: the lesson needs no room
    SetField(LessonAt(school.lessons[0]).teacherCode, Code('T', 77));
    SetField(LessonAt(school.lessons[0]).subjectCode, Code('L', 77));
    FormatPieceCellTexts(Piece(1), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.RawTeacher(), kMissing + std::string(10, ' '));
    EXPECT_EQ(std::string(t.subject, 12), kMissing);
    EXPECT_EQ(t.Room(), "Room1");
    // A piece outside the table leaves every text blank.
    for (int piece : {0, -3, g_store.g_pieceCount + 1}) {
        FormatPieceCellTexts(piece, layout, t.subject, t.teacher, t.classText, t.room, -1);
        EXPECT_EQ(t.Subject() + t.Teacher() + t.Class() + t.Room(), "") << piece;
    }
}

TEST_F(CellContentsTest, SpecialSubjectShowsItsNameAndItsMembersOnlyWhenAsked) {
    Texts t;
    DisplayLayoutRec layout = Layout();
    FormatPieceCellTexts(Piece(4), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Subject(), "SP1");
    EXPECT_EQ(std::string(t.teacher, 12), kMissing);
    EXPECT_EQ(std::string(t.room, 12), kMissing);
    layout.flgl = 1;
    layout.gout = 2;
    FormatPieceCellTexts(Piece(4), layout, t.subject, t.teacher, t.classText, t.room, -1);
    EXPECT_EQ(t.Subject(), "SP");
    EXPECT_EQ(t.Teacher(), "Abe");  // the first member lesson
    EXPECT_EQ(t.Room(), "Room3");
}

TEST_F(CellContentsTest, ClassTextsOfJointPieces) {
    Texts t;
    char third[CELL_TEXT_BYTES];
    DisplayLayoutRec layout = Layout(10);
    const struct {
        int gouc;
        const char* text;
    } cases[] = {{1, "1-/1-/1-"}, {2, "1-1"}, {3, "1-1/1/1"}, {0, ""}};
    for (const auto& c : cases) {
        layout.gouc = c.gouc;
        EXPECT_EQ(FormatPieceClassTexts(Piece(3), 4, CELL_TARGET_TEACHER, layout, t.subject, t.classText, third), 0);
        EXPECT_EQ(t.Class(), c.text) << c.gouc;
    }
    // Double-byte names are cut on whole characters: "1年1組" in 2 bytes is "1" and a blank.
    for (int c = 1; c <= 3; ++c) Rename(Code('C', c), "1年" + std::to_string(c) + "組", "1-" + std::to_string(c));
    layout.gouc = 1;
    FormatPieceClassTexts(Piece(3), 4, CELL_TARGET_TEACHER, layout, t.subject, t.classText, third);
    EXPECT_EQ(std::string(t.classText, 8), "1 /1 /1 ");
    // A single share is cut to the cell width, at most 10 bytes.
    layout.mm = 5;
    FormatPieceClassTexts(Piece(1), 1, CELL_TARGET_TEACHER, layout, t.subject, t.classText, third);
    EXPECT_EQ(std::string(t.classText, 6), Sjis("1年1 ") + " ");
    // Pieces outside the table and continuation rows are refused.
    EXPECT_EQ(FormatPieceClassTexts(0, 1, CELL_TARGET_TEACHER, layout, t.subject, t.classText, third), -1);
    EXPECT_EQ(FormatPieceClassTexts(Piece(3) + 1, 1, CELL_TARGET_TEACHER, layout, t.subject, t.classText, third), -1);
}

TEST_F(CellContentsTest, TeacherAndRoomCellsTakeTheRowOfTheirEntity) {
    char subject[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], third[CELL_TEXT_BYTES];
    const DisplayLayoutRec layout = Layout();
    // Teacher 3 is the second row of lesson 2: its room is none.
    FormatPieceClassTexts(Piece(2), 3, CELL_TARGET_TEACHER, layout, subject, classText, third);
    EXPECT_EQ(Shown(subject), "S102");
    EXPECT_EQ(Shown(third), "");
    // Room 2 is named by the first row: its teacher.
    FormatPieceClassTexts(Piece(2), 2, CELL_TARGET_ROOM, layout, subject, classText, third);
    EXPECT_EQ(Shown(third), "Abe");
    // A special subject answers with the member lesson that names the teacher.
    CellTooltipParts tip;
    FormatPieceClassTexts(Piece(4), 2, CELL_TARGET_TEACHER, layout, subject, classText, third, &tip);
    EXPECT_EQ(Shown(subject), "S104");
    EXPECT_EQ(Shown(third), "Room3");
    EXPECT_EQ(tip.classText, "1-1/1-2");
    EXPECT_EQ(tip.room, "Room3");
    // A teacher that no member names: the special subject's name and the missing mark.
    FormatPieceClassTexts(Piece(4), 1, CELL_TARGET_TEACHER, layout, subject, classText, third);
    EXPECT_EQ(Shown(subject), "SP1");
    EXPECT_EQ(std::string(third, 12), kMissing);
}

TEST_F(CellContentsTest, LessonRowTextsFindTheRowOfTheKey) {
    char subject[CELL_TEXT_BYTES], third[CELL_TEXT_BYTES];
    const DisplayLayoutRec layout = Layout();
    const int lesson2 = school.lessons[1];
    EXPECT_EQ(FormatLessonRowTexts(lesson2, 2, 1, layout, subject, third), 0);
    EXPECT_EQ(Shown(third), "Lab");
    EXPECT_EQ(FormatLessonRowTexts(lesson2, 2, 2, layout, subject, third), 0);
    EXPECT_EQ(Shown(third), "Abe");
    // The second row naming room 2 does not exist: the rows passed, texts marked missing.
    EXPECT_EQ(FormatLessonRowTexts(lesson2, 2, 4, layout, subject, third), 2);
    EXPECT_EQ(Shown(subject), "S102");
    EXPECT_EQ(std::string(third, 12), kMissing);
    EXPECT_EQ(FormatLessonRowTexts(lesson2, 4, 1, layout, subject, third), 2);
    EXPECT_EQ(FormatLessonRowTexts(g_store.g_lessonCount + 1, 1, 1, layout, subject, third), -1);
    EXPECT_EQ(std::string(subject, 12), kMissing);
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::vector<RecordingDrawContext::Call> TextCalls(const RecordingDrawContext& dc) {
    std::vector<RecordingDrawContext::Call> texts;
    for (const auto& call : dc.calls)
        if (call.op == "text") texts.push_back(call);
    return texts;
}

TEST_F(CellContentsTest, DrawTimetableCellWritesTheItemsOfTheLinesInTheCategoryColour) {
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;
    DisplayLayoutRec layout = Layout(4);
    layout.kno2 = 2;  // the class item is a blank line in a class cell
    RecordingDrawContext dc;
    TimetableCellRec cell;
    cell.piece = Piece(1);
    cell.state = 3;
    cell.classRow = 1;
    cell.x = 10;
    cell.y = 20;
    cell.lineHeight = 13;
    cell.layout = &layout;
    cell.dc = &dc;
    EXPECT_EQ(DrawTimetableCell(cell), 0);
    auto texts = TextCalls(dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "S101");
    EXPECT_EQ(texts[0].rect.left, 10);
    EXPECT_EQ(texts[0].rect.top, 20);
    EXPECT_EQ(texts[1].text, "Room");  // cut to the cell width
    EXPECT_EQ(texts[1].rect.top, 20 + 2 * 13);
    for (const auto& call : texts) EXPECT_EQ(call.color, HighlightColor(0));
    EXPECT_EQ(dc.textColor, RGB(0, 0, 0));  // the colour before is restored

    // Lines edited in the print-layout mode replace the texts, in black.
    const std::array<std::string, 3> edited{"ed1", "ed2", ""};
    cell.editedLines = &edited;
    dc.calls.clear();
    DrawTimetableCell(cell);
    texts = TextCalls(dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "ed2");
    EXPECT_EQ(texts[1].color, RGB(0, 0, 0));
}

TEST_F(CellContentsTest, DrawTimetableCellExportsTextAndXml) {
    DisplayLayoutRec layout = Layout(6);
    layout.ml = 1;
    CellTextOutput out;
    out.kind = CELL_EXPORT_TEXT;
    TimetableCellRec cell;
    cell.piece = Piece(1);
    cell.layout = &layout;
    cell.textColumn = 3;
    cell.output = &out;
    RecordingDrawContext dc;
    cell.dc = &dc;
    DrawTimetableCell(cell);
    EXPECT_TRUE(dc.calls.empty());
    EXPECT_EQ(out.lines[0], "   ,S101  ");
    EXPECT_EQ(out.lines[1], "   ,Tanaka");
    EXPECT_EQ(out.lines[2], "   ,Room1 ");

    CellTextOutput xml;
    xml.kind = CELL_EXPORT_XML;
    layout.kno2 = 2;
    cell.output = &xml;
    DrawTimetableCell(cell);
    EXPECT_EQ(xml.lines[0], "<subject>S101</subject>");
    EXPECT_EQ(xml.lines[1], "<null></null>");
    EXPECT_EQ(xml.lines[2], "<room>Room1</room>");
}

TEST_F(CellContentsTest, TooltipListsTheNamesAndTheViolationReasons) {
    // The piece stands twice on day 1 of class 1: the second cell breaks the same-piece rule.
    ASSERT_EQ(SetClassCell(1, 1, 1, Piece(2), 0, 0), 0);
    g_conditions.g_violationFlags = COND_SAME_PIECE_DAY;
    ASSERT_EQ(SetClassCell(1, 1, 2, Piece(2), 6, 0), 0);
    DisplayLayoutRec layout = Layout();
    RecordingDrawContext dc;
    std::string tooltip;
    TimetableCellRec cell;
    cell.piece = Piece(2);
    cell.state = 6;
    cell.classRow = 1;
    cell.day = 1;
    cell.period = 2;
    cell.layout = &layout;
    cell.dc = &dc;
    cell.tooltip = &tooltip;
    DrawTimetableCell(cell);
    std::string reasons;
    ASSERT_EQ(BuildViolationReasons(REASONS_PLAIN, Piece(2), 1, 1, 2, reasons), 1);
    const std::string names = Sjis("科目名\t：S102\r\n先生名\t：Abe/Ito\r\n教室名\t：Lab\r\nコマ情報：");
    EXPECT_EQ(tooltip, names + reasons);
    // The timetable screens ask for the reasons under their heading.
    cell.reasonLayout = REASONS_UNDER_HEADING;
    DrawTimetableCell(cell);
    EXPECT_EQ(tooltip, names + "\r\n" + Sjis("違反理由：") + "\r\n\t" + reasons);
    cell.reasonLayout = REASONS_PLAIN;
    // A layout that shows the class item lists the class too.
    layout.kno2 = 2;
    DrawTimetableCell(cell);
    EXPECT_NE(tooltip.find(Sjis("\r\nクラス名\t：1-1\r\nコマ情報：")), std::string::npos);
    // Pages and exports get no tooltip, nor does an empty cell.
    tooltip.clear();
    g_drawing.g_pageOutput = 1;
    DrawTimetableCell(cell);
    g_drawing.g_pageOutput = 0;
    cell.piece = 0;
    cell.state = 0;
    DrawTimetableCell(cell);
    EXPECT_EQ(tooltip, "");
}

TEST_F(CellContentsTest, ComparisonCellShowsBothTextsInBlue) {
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;
    DisplayLayoutRec layout = Layout(6);
    RecordingDrawContext dc;
    ComparisonCellRec cell;
    cell.piece = Piece(1);
    cell.comparedPiece = Piece(3);
    cell.state = 7;  // red in a timetable view
    cell.classRow = 1;
    cell.lineHeight = 10;
    cell.layout = &layout;
    cell.dc = &dc;
    EXPECT_EQ(DrawComparisonCell(cell), 0);
    auto texts = TextCalls(dc);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "S101");
    EXPECT_EQ(texts[1].text, Sjis("  ↓"));
    EXPECT_EQ(texts[2].text, "S103");
    EXPECT_EQ(texts[2].rect.top, 20);
    for (const auto& call : texts) EXPECT_EQ(call.color, HighlightColor(1));

    // Two lines: the compared teacher right under the current one.
    layout.ksu = 2;
    cell.compareChoice = 1;
    dc.calls.clear();
    DrawComparisonCell(cell);
    texts = TextCalls(dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Tanaka");
    EXPECT_EQ(texts[1].text, "Tchr4");

    // A forbidden slot shows its mark on the second line.
    cell.piece = 0;
    cell.state = CELL_FORBIDDEN;
    dc.calls.clear();
    DrawComparisonCell(cell);
    texts = TextCalls(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, Sjis("  ×"));
    EXPECT_EQ(texts[0].rect.top, 10);
}

}  // namespace
