// The master-code list on the demo schools: the rows, headers and texts of every type, the rows
// left out (placeholder subject names, lesson and student continuation rows), names missing from
// the dictionary, the print-tool display orders, the marks it clears and its two layouts.
#include "ui/master_code_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/support/draw_test_support.h"
#include "tests/ui/list_test_support.h"
#include "ui/frame_fonts.h"

namespace {
using namespace list_test;

// The rows a list draws, laid out high enough to show them all; each row's column texts joined
// by "|".
std::vector<std::string> Rows(CMasterCodeList& list) {
    RecordingDrawContext dc;
    list.Layout(dc, {0, 0, 600, 4000 + 3 * g_frameFonts.g_lineHeight}, nullptr);
    list.DrawRows(dc);
    std::vector<std::string> rows;
    for (int r = 0; r < list.rowCount; ++r) {
        std::string joined;
        for (const std::string& text : RowTexts(dc, list, r)) joined += (joined.empty() ? "" : "|") + text;
        rows.push_back(joined);
    }
    // Nothing is drawn past the row count.
    EXPECT_EQ(CellText(dc, list, 0, list.rowCount), "<none>");
    return rows;
}

std::string Header(const CMasterCodeList& list) { return Utf8(std::string(list.HeaderText())); }

class MasterCodeListTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDemo("demo-jhs"); }
    CMasterCodeList list;
};

TEST_F(MasterCodeListTest, EachTypeListsItsTableWithItsHeaderAndWidth) {
    struct Case {
        int type;
        const char* header;
        int width, rows;
        const char* first;
    };
    const std::vector<Case> cases = {
        {PICK_LIST_CLASSES, " クラス @", 10, 12, " 1年1組"},
        {PICK_LIST_TEACHERS, " 先  生 @", 10, g_store.g_teacherCount, nullptr},
        {PICK_LIST_ROOMS, " 教  室 @", 10, g_store.g_roomCount, nullptr},
        {PICK_LIST_GRADES, " 学  年 @", 10, 3, nullptr},
        {PICK_LIST_SUBJECT_NAMES, " 科  目 @", 22, CountRealSubjectNames(), nullptr},
        {PICK_LIST_MONTHS, "  月  @", 10, 12, " ４月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        list.SetListType(c.type);
        const std::vector<std::string> rows = Rows(list);
        EXPECT_EQ(Header(list), c.header);
        EXPECT_EQ(list.columnCount, 1);
        EXPECT_EQ(list.columnWidths[0], c.width);
        ASSERT_EQ(int(rows.size()), c.rows);
        if (c.first) {
            EXPECT_EQ(rows[0], c.first);
        }
        for (const std::string& row : rows) EXPECT_EQ(row.rfind(" ", 0), 0u) << "one blank in: " << row;
    }
    // The class names are those of the dictionary, in table order.
    list.SetListType(PICK_LIST_CLASSES);
    const std::vector<std::string> classes = Rows(list);
    EXPECT_EQ(classes[11], " 3年4組");
    list.SetListType(PICK_LIST_MONTHS);
    const std::vector<std::string> months = Rows(list);
    EXPECT_EQ(months[6], " 10月");
    EXPECT_EQ(months[11], " ３月");
}

TEST_F(MasterCodeListTest, LessonsListHeadRowsInThreeColumns) {
    list.SetListType(PICK_LIST_LESSONS);
    const std::vector<std::string> rows = Rows(list);
    EXPECT_EQ(Header(list), "科  目@先  生@教  室@");
    EXPECT_EQ(list.columnCount, 3);
    int heads = 0;
    for (int i = 0; i < g_store.g_lessonCount; ++i)
        if (std::memcmp(g_store.g_lessons[std::size_t(i)].code, "LCONT", 5) != 0) ++heads;
    ASSERT_EQ(int(rows.size()), heads);
    // The first lesson: its subject and its teacher's name.
    const LessonRec& first = g_store.g_lessons[0];
    std::array<char, 24> teacher;
    std::array<char, 24> subject;
    LookupCodeName(first.subjectCode, subject);
    LookupCodeName(first.teacherCode, teacher);
    EXPECT_EQ(rows[0].substr(0, rows[0].find('|')), Utf8(FieldText(subject.data(), 10)));
    EXPECT_NE(rows[0].find(Utf8(FieldText(teacher.data(), 8))), std::string::npos) << rows[0];

    // A lesson of three rows (two continuation rows) is one row of the list.
    const int before = int(rows.size());
    ASSERT_LT(g_store.g_lessonCount + 3, int(g_store.g_lessons.size()));
    LessonRec head = g_store.g_lessons[0];
    SetField(head.code, "L9990");
    LessonRec cont = head;
    SetField(cont.code, "LCONT");
    for (const LessonRec& r : {head, cont, cont}) g_store.g_lessons[std::size_t(g_store.g_lessonCount++)] = r;
    EXPECT_EQ(int(Rows(list).size()), before + 1);
}

TEST_F(MasterCodeListTest, PlaceholderOnlySubjectNamesGiveAnEmptyList) {
    SubjectNameRec placeholder = g_store.g_subjectNames[0];
    SetField(placeholder.code, "L999999999");
    g_store.g_subjectNames[0] = placeholder;
    g_store.g_subjectNameCount = 1;
    list.SetListType(PICK_LIST_SUBJECT_NAMES);
    EXPECT_TRUE(Rows(list).empty());
}

TEST_F(MasterCodeListTest, ClassWithoutDictionaryEntryShowsABlankName) {
    SetField(g_store.g_classes[1].code, "C000000777");
    list.SetListType(PICK_LIST_CLASSES);
    const std::vector<std::string> rows = Rows(list);
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], " 1年3組");
}

TEST_F(MasterCodeListTest, PrintToolTypesFollowTheScreensDisplayOrder) {
    // Screen 510 shows the classes in the order of work area 5, here the reverse of the table.
    g_flags.g_curScreen = 510;
    for (int i = 0; i < g_store.g_classCount; ++i)
        g_store.g_workAreas[5][std::size_t(i)] = 10 * (g_store.g_classCount - 1 - i) + 1;
    list.SetListType(PICK_LIST_CLASS_ORDER);
    std::vector<std::string> rows = Rows(list);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], " 3年4組");
    EXPECT_EQ(rows[11], " 1年1組");
    // Screen 516 takes work area 8, in the natural order.
    g_flags.g_curScreen = 516;
    InitSelectionArray(8, 1);
    rows = Rows(list);
    EXPECT_EQ(rows[0], " 1年1組");
    EXPECT_EQ(MasterCodeListOrderArea(PICK_LIST_TEACHER_ORDER), -1);
    g_flags.g_curScreen = 517;
    EXPECT_EQ(MasterCodeListOrderArea(PICK_LIST_TEACHER_ORDER), 9);
    g_flags.g_curScreen = 518;
    EXPECT_EQ(MasterCodeListOrderArea(PICK_LIST_ROOM_ORDER), 10);
}

TEST_F(MasterCodeListTest, SettingTheTypeClearsTheMarksOfWorkAreaZero) {
    list.SetListType(PICK_LIST_CLASSES);
    list.SelectMarkArray(5);
    list.SetProp(22, 1);
    list.SetRowMark(2, 1);
    g_store.g_workAreas[0][3] = 1;
    list.SetListType(PICK_LIST_CLASSES);
    EXPECT_EQ(g_store.g_workAreas[0][3], 0);
    EXPECT_EQ(list.GetRowMark(2), 0) << "the marks are work area 0's again";
    EXPECT_EQ(g_store.g_workAreas[5][2], 1) << "the other work area keeps its marks";
}

TEST_F(MasterCodeListTest, LayoutsRaiseTheBottom) {
    g_frameFonts.g_lineHeight = 16;
    list.SetListType(PICK_LIST_CLASSES);
    RecordingDrawContext dc;
    // 13-pixel lines: 2 header lines and 10 body lines, less three display-font lines of 16.
    list.Layout(dc, {0, 0, 300, 12 * 13 + 48}, nullptr);
    EXPECT_EQ(list.visibleRows, 10);
    list.LayoutFixed(dc, {0, 0, 300, 12 * 13 + 36}, nullptr);
    EXPECT_EQ(list.visibleRows, 10);
    EXPECT_EQ(list.charWidth, 6);
    // A type outside the table only lays the table out.
    list.SetListType(42);
    list.LayoutFixed(dc, {0, 0, 300, 12 * 13 + 36}, nullptr);
    EXPECT_EQ(list.rowCount, 12);
    EXPECT_EQ(MasterCodeListRowCount(42), -1);
}

TEST(MasterCodeListStudents, StudentTypesListHeadRowsByName) {
    LoadDemo("demo-shs");
    int heads = 0;
    for (int i = 0; i < g_store.g_studentCount; ++i)
        if (std::memcmp(g_store.g_students[std::size_t(i)].code, "ECONT", 5) != 0) ++heads;
    ASSERT_GT(heads, 0);
    ASSERT_LT(heads, g_store.g_studentCount) << "the demo students have choice rows";
    CMasterCodeList ten, eleven;
    ten.SetListType(PICK_LIST_STUDENTS);
    eleven.SetListType(PICK_LIST_STUDENTS_TOO);
    const std::vector<std::string> rows = Rows(ten);
    EXPECT_EQ(int(rows.size()), heads);
    EXPECT_EQ(Rows(eleven), rows);
    EXPECT_EQ(Header(ten), " 生  徒 @");
    std::array<char, 24> name;
    LookupCodeName(g_store.g_students[0].code, name);
    EXPECT_EQ(rows[0], Utf8(FieldText(name.data(), 10))) << "the name without a blank before it";
}

}  // namespace
