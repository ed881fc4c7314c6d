// The master-data list on the demo data (teachers, lessons, courses, students and the others: their
// columns, headers, texts and day-and-period marks, only the visible rows computed) and the
// elective list with its band of numbered columns.
#include "ui/master_list_painters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/lessons.h"
#include "data/master/students.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "platform/table_scroll_bar.h"
#include "tests/ui/list_test_support.h"
#include "ui/frame_fonts.h"

namespace {
using namespace list_test;
using Row = std::vector<std::string>;

// Thirty-two lines of 13 pixels. By the arithmetic of the four-row case further down, where the
// header takes 26 pixels, 390 remain for 30 rows, so all 25 teachers fit and row 25 reads as not
// drawn.
constexpr DrawRect kTall{0, 0, 1600, 32 * 13};

// Numbers are right-aligned in their columns: the blanks before them go.
Row Trimmed(Row row) {
    for (std::string& text : row) text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    return row;
}

class MasterListJhsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemo("demo-jhs");
        // The padding expected in OtherCodedLists comes from this width: 8 / 3 is 2 in whole
        // numbers. The teacher list is the exception with 1.
        g_frameFonts.g_charWidth = 8;
    }

    // The kind must be set before Setup, and Setup must run before anything is drawn. The calls
    // pile up in dc_, so a test that draws the same table again needs a new context, or it may
    // find the earlier texts.
    void Show(CMasterListTable& t, int kind, const DrawRect& rect = kTall) {
        t.SetKind(kind);
        t.Setup(dc_, rect, nullptr);
        t.DrawFrame(dc_);
        t.DrawRows(dc_);
    }

    RecordingDrawContext dc_;
};

TEST_F(MasterListJhsTest, TeacherList) {
    CMasterListTable t;
    Show(t, MASTER_LIST_TEACHERS);
    EXPECT_EQ(t.GetKind(), 5);
    EXPECT_EQ(t.GetProp(3), 15);
    EXPECT_EQ(t.GetProp(10), 1) << "the teacher list has a padding of 1";
    EXPECT_EQ(t.GetProp(5), 25);
    EXPECT_EQ(t.HeaderText(), Sjis("No.@先生名@略&号@教科名@クラス名@会議名@会議名@会議名@会議名@会議名@連&続@"
                                   "１&日@持&ち@非&常@属&性@"));
    // Widths in characters, one for each '@' in the header text. Indexes 5 to 9 are the five
    // meeting columns, and 10 to 14 are the two-character columns whose titles break at '&'.
    const int widths[] = {9, 8, 3, 8, 8, 8, 8, 8, 8, 8, 2, 2, 2, 2, 2};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(t.GetProp(4, i), widths[i]) << i;
    EXPECT_EQ(t.HeaderCell(13).GetText(), Sjis("非&常"));
    // Row 2 is the third teacher, since rows count from 0 and the No. column from 1. The last two
    // texts are a full-width blank for 非常 and "・" for no mark under 属性.
    EXPECT_EQ(Trimmed(RowTexts(dc_, t, 2)),
              (Row{"3", "伊藤　真", "伊", "国語", "1年1組", "", "", "職員会議", "1年学年", "運営委員", "4", "5", "17",
                   "　", "・"}));
    EXPECT_EQ(Trimmed(RowTexts(dc_, t, 0))[3], "＊") << "a teacher without a subject area shows its none entry";
    EXPECT_EQ(CellText(dc_, t, 0, 24), "       25");
    EXPECT_EQ(CellText(dc_, t, 0, 25), "<none>");
}

// These wrappers fix the grid family, so that classes, rooms and teachers fit the same four-int
// setter pointer as the duty, meeting and grade setters. They write the stored attribute, not the
// cell state that the second half of the test sets.
int SetStoredClassAttribute(int c, int d, int p, int s) { return SetFamilySlotState(GRID_CLASS, c, d, p, s); }
int SetStoredRoomAttribute(int r, int d, int p, int s) { return SetFamilySlotState(GRID_ROOM, r, d, p, s); }
int SetStoredTeacherAttribute(int t, int d, int p, int s) { return SetFamilySlotState(GRID_TEACHER, t, d, p, s); }

TEST_F(MasterListJhsTest, MarksFollowTheDayAndPeriodAttributes) {
    // The entity counts from 1 and is drawn in row entity - 1. The mark column differs from list
    // to list, since 属性 comes after a different number of columns in each.
    struct Case {
        int kind;
        int column;
        int entity;
        std::vector<int> unmarking;  // states that leave the mark off
        std::vector<int> marking;
        int (*set)(int, int, int, int);
    };
    // The same number can mean opposite things in two lists: -20 marks a class or a room but not a
    // duty, a grade or a teacher, and -10 marks a duty or a grade but not a room or a teacher. For
    // meetings 1 marks and 2 does not. A change to one rule must therefore not be carried over to
    // the others.
    const Case cases[] = {
        {MASTER_LIST_DUTIES, 3, 1, {-9, -20, 5}, {-10, -21, -31, -41, -51, -61, -71, -76}, SetDutySlotState},
        {MASTER_LIST_MEETINGS, 3, 1, {0, 2}, {1}, SetMeetingSlotState},
        {MASTER_LIST_GRADES, 3, 1, {-9, -20}, {-10, -76}, SetGradeSlotState},
        {MASTER_LIST_CLASSES, 4, 1, {-21, -5}, {-20, -9}, SetStoredClassAttribute},
        {MASTER_LIST_ROOMS, 5, 1, {-10, -5}, {-20, -9}, SetStoredRoomAttribute},
        {MASTER_LIST_TEACHERS, 14, 1, {-20, -10}, {-9, -5}, SetStoredTeacherAttribute},
        {MASTER_LIST_TEACHER_CONDITIONS, 6, 1, {-20}, {-9, -5}, SetStoredTeacherAttribute},
    };
    // Duties exist only in old files: the demo has none, so one is added for the test.
    g_store.g_duties[0] = CodeRec{{'A', '0', '0', '0', '0', '0', '0', '0', '0', '1'}};
    g_store.g_dutyCount = 1;
    for (const Case& c : cases) {
        // Every slot of the entity's week cleared, then one slot set at a time.
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) c.set(c.entity, d, p, 0);
        // The state goes into the last period of the last day, so a scan of the week that stops
        // one slot short would miss it. Each call overwrites that slot and draws with a new table
        // and context, so no state or text is left from the call before.
        auto markOf = [&](int state) {
            c.set(c.entity, g_settings.g_cycleDays, g_settings.g_periodsPerDay, state);
            CMasterListTable t;
            RecordingDrawContext dc;
            t.SetKind(c.kind);
            t.Setup(dc, kTall, nullptr);
            t.DrawRows(dc);
            return CellText(dc, t, c.column, c.entity - 1);
        };
        for (int state : c.unmarking) EXPECT_EQ(markOf(state), "・") << c.kind << " " << state;
        for (int state : c.marking) EXPECT_EQ(markOf(state), "＊") << c.kind << " " << state;
    }

    // The codes that the rebuild merges into the cell states are not the entity's own attributes:
    // with its stored row free, a × or Ｈ．Ｒ． in every cell leaves the mark off.
    struct Derived {
        // Here two setters work on the same slot: family names the stored grid that is cleared,
        // and setCell writes the merged state that must not count as an attribute.
        int kind, column, state;
        GridFamily family;
        int (*setCell)(int, int, int, int);
    };
    const Derived derived[] = {
        {MASTER_LIST_CLASSES, 4, SLOT_HR, GRID_CLASS, SetClassCellState},
        {MASTER_LIST_ROOMS, 5, CELL_FORBIDDEN, GRID_ROOM, SetRoomCellState},
        {MASTER_LIST_TEACHERS, 14, CELL_FORBIDDEN, GRID_TEACHER, SetTeacherCellState},
    };
    for (const Derived& c : derived) {
        for (int d = 1; d <= g_settings.g_cycleDays; ++d) {
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
                // The loop above leaves its last marking state in the stored row of entity 1, for
                // teachers -5. Without this clearing the mark would come from there and the check
                // would say nothing about the cell states.
                SetFamilySlotState(c.family, 1, d, p, 0);
                c.setCell(1, d, p, c.state);
            }
        }
        CMasterListTable t;
        RecordingDrawContext dc;
        t.SetKind(c.kind);
        t.Setup(dc, kTall, nullptr);
        t.DrawRows(dc);
        EXPECT_EQ(CellText(dc, t, c.column, 0), "・") << c.kind;
    }
}

TEST_F(MasterListJhsTest, OnlyTheVisibleRowsAreComputed) {
    CMasterListTable t;
    // The first row is set before the table has a kind. The rows checked below show that SetKind
    // and Setup keep it.
    t.SetProp(7, 10);
    // Two header lines of 13 and four rows of 13, so with 10 as the first row the rows 10 to 13
    // are in view and 9 and 14 are not.
    Show(t, MASTER_LIST_TEACHERS, {0, 0, 1600, 26 + 4 * 13});
    EXPECT_EQ(t.GetProp(6), 4);
    EXPECT_EQ(CellText(dc_, t, 0, 9), "<none>");
    EXPECT_EQ(CellText(dc_, t, 0, 10), "       11");
    EXPECT_EQ(CellText(dc_, t, 0, 13), "       14");
    EXPECT_EQ(CellText(dc_, t, 0, 14), "<none>");
    int texts = 0;
    // Texts at or above the header's lower edge at 26 are left out. What remains must be 4 rows x
    // 15 columns = 60, so a row computed outside the view would show up here even if no cell check
    // looked at it.
    for (const Call& c : dc_.calls) texts += c.op == "text" && c.rect.top > 26;
    EXPECT_EQ(texts, 4 * 15);
}

TEST_F(MasterListJhsTest, OtherCodedLists) {
    struct Case {
        int kind;
        int rows;
        std::string header;
        int row;
        Row texts;
    };
    // Each case gives the row count, the header and one full row. Duties have no records in the
    // demo, so even row 0 has no text, though the header still has its four columns.
    const Case cases[] = {
        {MASTER_LIST_MEETINGS, 6, "No.@会議名@略&号@属&性@", 4, {"5", "運営委員", "運", "＊"}},
        {MASTER_LIST_GRADES, 3, "No.@学年名@略&号@属&性@", 2, {"3", "3年", "3年", "＊"}},
        {MASTER_LIST_CLASSES, 12, "No.@クラス名@略&号@学年名@属&性@", 5, {"6", "2年2組", "2-2", "2年", "・"}},
        {MASTER_LIST_ROOMS, 9, "No.@教室名@略&号@同時&数@同時&学年@属&性@", 8, {"9", "ｺﾝﾋﾟｭｰﾀ", "Ｐ", "1", "1", "・"}},
        {MASTER_LIST_TEACHER_CONDITIONS, 25, "No.@先生名@略&号@教科名@クラス名@非&常@属&性@授&業@実&績@", 2,
         {"3", "伊藤　真", "伊", "国語", "1年1組", "　", "・", "・", "0"}},
        {MASTER_LIST_DUTIES, 0, "No.@校務名@略&号@属&性@", 0, {"<none>", "<none>", "<none>", "<none>"}},
    };
    for (const Case& c : cases) {
        CMasterListTable t;
        RecordingDrawContext dc;
        t.SetKind(c.kind);
        t.Setup(dc, kTall, nullptr);
        t.DrawRows(dc);
        EXPECT_EQ(t.GetProp(5), c.rows) << c.kind;
        EXPECT_EQ(t.GetProp(10), 8 / 3) << c.kind;
        // The header is stored in Shift-JIS, hence the conversion of the expected text, while
        // RowTexts gives texts that compare with the literals as they stand. Setup alone fills the
        // header; no DrawFrame is needed.
        EXPECT_EQ(t.HeaderText(), Sjis(c.header)) << c.kind;
        EXPECT_EQ(Trimmed(RowTexts(dc, t, c.row)), c.texts) << c.kind;
    }
}

TEST_F(MasterListJhsTest, TeacherWithLessonsPlacedShowsJu) {
    // Placing a piece into a teacher cell turns the 授業 column on.
    CMasterListTable t;
    RecordingDrawContext dc;
    t.SetKind(MASTER_LIST_TEACHER_CONDITIONS);
    t.Setup(dc, kTall, nullptr);
    // Teacher 2 is row 1 of the list. The cell is set after Setup and before DrawRows, so the test
    // also shows that the column is worked out while drawing and not when the table is set up.
    ASSERT_EQ(SetTeacherCell(2, 1, 1, 7, 1), 0);
    t.DrawRows(dc);
    EXPECT_EQ(CellText(dc, t, 7, 1), "授");
}

// Column counts of the lesson list by level and mode.
TEST_F(MasterListJhsTest, LessonColumnsByLevelAndMode) {
    struct Case {
        int edition, mode, columns;
    };
    // Nine columns are the base. The senior-high level adds 選択 and the variable mode adds 増減数, so
    // both together give 11, either one gives 10 and the junior-high cycle mode stays at 9.
    const Case cases[] = {
        {EDITION_SENIOR_HIGH, TT_MODE_VARIABLE, 11}, {EDITION_SENIOR_HIGH, TT_MODE_WEEKLY, 10},
        {EDITION_SENIOR_HIGH, TT_MODE_FIXED, 10},    {EDITION_JUNIOR_HIGH, TT_MODE_VARIABLE, 10},
        {EDITION_JUNIOR_HIGH, TT_MODE_CYCLE, 9},
    };
    for (const Case& c : cases) {
        g_settings.g_edition = c.edition;
        g_settings.g_timetableMode = c.mode;
        CMasterListTable t;
        RecordingDrawContext dc;
        t.SetKind(MASTER_LIST_LESSONS);
        t.Setup(dc, kTall, nullptr);
        EXPECT_EQ(t.GetProp(3), c.columns) << c.edition << " " << c.mode;
        const bool senior = c.edition == EDITION_SENIOR_HIGH;
        EXPECT_EQ(t.HeaderText().find(Sjis("選&択")) != std::string_view::npos, senior);
        EXPECT_EQ(t.HeaderText().find(Sjis("増減&数")) != std::string_view::npos, c.mode == TT_MODE_VARIABLE);
    }
    // A mode changed after a first SetKind is followed by the next.
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    // The edition is still junior high from the last case, so the count goes from 9 in weekly mode
    // to 10 in variable mode. Reordering the cases above could change the 10 expected here.
    CMasterListTable t;
    t.SetKind(MASTER_LIST_LESSONS);
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    t.SetKind(MASTER_LIST_LESSONS);
    EXPECT_EQ(t.columnCounts[MASTER_LIST_LESSONS], 10);
}

TEST_F(MasterListJhsTest, LessonRows) {
    // The width of the first column follows this setting, which is why property 4 of column 0 is
    // expected to be 12. It has to be set before Show, as does the mode that brings in the tenth
    // column.
    g_settings.g_subjectNameLen = 12;
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    // Lesson codes are looked up padded with blanks to ten characters. The result counts from 1,
    // so both the store and the list row use it less 1.
    const int l22 = FindLesson("L0022     ");
    const int l1 = FindLesson("L0001     ");
    // Preference 23 shows as "(絶)１限目がよい" in column 8, and the week change of -1 shows with its
    // sign in column 9.
    g_store.g_lessons[std::size_t(l1 - 1)].preference = 23;
    g_store.g_lessons[std::size_t(l1 - 1)].week2Change = -1;
    CMasterListTable t;
    Show(t, MASTER_LIST_LESSONS);
    EXPECT_EQ(t.GetProp(5), 42) << "LCONT rows are rows of the list";
    EXPECT_EQ(t.GetProp(4, 0), 12);
    EXPECT_EQ(t.GetProp(4, 1), 5);
    EXPECT_EQ(Trimmed(RowTexts(dc_, t, l1 - 1)),
              (Row{"国語", "国", "国語", "伊藤　真", "＊", "1", "1", "4", "(絶)１限目がよい", "-1"}));
    EXPECT_EQ(Trimmed(RowTexts(dc_, t, l22 - 1)),
              (Row{"技術・家庭", "技家", "技術・家", "藤田　勇", "技術室", "1", "2", "2", "(考)午後がよい　", "0"}));
    // The LCONT row after it: only its teacher and room.
    EXPECT_EQ(Trimmed(RowTexts(dc_, t, l22)), (Row{"", "", "", "岡田　幸", "家庭科室", "", "", "", "", ""}));
    // Drawing again without a new Setup picks up the changed preference. The new context matters,
    // as the old one still holds the earlier text of the same cell.
    g_store.g_lessons[std::size_t(l1 - 1)].preference = 0;
    RecordingDrawContext dc;
    t.DrawRows(dc);
    EXPECT_EQ(CellText(dc, t, 8, l1 - 1), "なし");
}

TEST_F(MasterListJhsTest, UnknownKindKeepsTheKind) {
    CMasterListTable t;
    // Going through 3 first tells a kept kind from a fall back to some start value.
    t.SetKind(3);
    t.SetKind(12);
    EXPECT_EQ(t.GetKind(), 3);
    EXPECT_EQ(t.filterFlag, 0);
}

class MasterListShsTest : public ::testing::Test {
protected:
    // The character width is left as it is, unlike in the junior-high fixture, so the tests here
    // look at texts and counts and not at the padding.
    void SetUp() override { LoadDemo("demo-shs"); }
};

TEST_F(MasterListShsTest, CourseListLeavesThePlaceholderOut) {
    CMasterListTable t;
    RecordingDrawContext dc;
    t.SetKind(MASTER_LIST_COURSES);
    t.Setup(dc, kTall, nullptr);
    // The count takes in just the real courses, rows 0 to 2. Row 3 is then past the end and has no
    // text, so the placeholder is not merely moved to the bottom.
    EXPECT_EQ(t.GetProp(5), 3);
    EXPECT_EQ(t.HeaderText(), Sjis("コース名@科目&数@"));
    t.DrawRows(dc);
    EXPECT_EQ(Trimmed(RowTexts(dc, t, 0)), (Row{"普通科", "3"}));
    EXPECT_EQ(Trimmed(RowTexts(dc, t, 2)), (Row{"理系", "4"}));
    EXPECT_EQ(CellText(dc, t, 0, 3), "<none>");
}

TEST_F(MasterListShsTest, StudentListAndTheElectiveFilter) {
    CMasterListTable t;
    RecordingDrawContext dc;
    t.SetKind(MASTER_LIST_STUDENTS);
    t.Setup(dc, kTall, nullptr);
    // Kept to show at the end that leaving the filter brings back the full count, whatever the
    // size of the demo.
    const int students = t.GetProp(5);
    EXPECT_GT(students, 2);
    EXPECT_EQ(t.HeaderText(), Sjis("No.@生徒名@略&号@性&別@クラス名@コース名@科目&数@合計&単位@"));
    t.DrawRows(dc);
    const Row first = Trimmed(RowTexts(dc, t, 0));
    // An ASSERT, because the lines below index into the row and would read past its end if it were
    // shorter.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[3], "男");
    EXPECT_EQ(first[5], "普通科");
    EXPECT_EQ(first[6], "1");
    EXPECT_EQ(Trimmed(RowTexts(dc, t, 1))[3], "女");

    // Nobody fails the elective check yet; then the first student takes a second lesson of the
    // same group in the same period.
    t.SetKind(MASTER_LIST_STUDENTS_FAILING_ELECTIVES);
    EXPECT_EQ(t.GetKind(), 9);
    EXPECT_EQ(t.filterFlag, 1);
    // CountRows goes by the kind and flag as they are now, without a Setup, whereas property 5 is
    // read after the next Setup.
    EXPECT_EQ(t.CountRows(), 0);
    ASSERT_EQ(AddStudentChoice(1, FindLesson("L0024     ")), 0);
    RecordingDrawContext dc2;
    t.Setup(dc2, kTall, nullptr);
    EXPECT_EQ(t.GetProp(5), 1);
    t.DrawRows(dc2);
    // The same student as before with the added lesson: the subject count goes from 1 to 2, and
    // the other known columns must match the unfiltered row. The units read 4.
    EXPECT_EQ(Trimmed(RowTexts(dc2, t, 0)), (Row{"1", first[1], first[2], "男", first[4], "普通科", "2", "4"}));
    EXPECT_EQ(CellText(dc2, t, 0, 1), "<none>");
    t.SetKind(MASTER_LIST_STUDENTS);
    EXPECT_EQ(t.filterFlag, 0);
    EXPECT_EQ(t.CountRows(), students);
}

// ---- Elective list ----

class ElectiveListTest : public ::testing::Test {
protected:
    // Properties 1 and 2 are the top and left edges, so the body starts at y = 13 + 26 = 39.
    // Property 124 is the total of numbered columns. A column is 6 pixels a character plus 1 for
    // its line, so widths 8, 4 and 3 give 49, 25 and 19.
    void SetUp() override {
        g_frameFonts.g_charWidth = 6;
        t_.SetProp(124, 10);
        t_.SetProp(1, 13);
        t_.SetProp(2, 9);
        const int widths[] = {8, 8, 4, 4, 3};
        for (int i = 0; i < 5; ++i) t_.SetProp(4, widths[i], i);
    }

    // Fixed columns span 49 + 49 + 25 + 25 = 148 pixels; numbered columns 19.
    void LayOut(int columns) {
        // The argument counts the four fixed columns too. Column 4 has its width from SetUp, so
        // the loop starts at 5. The header is rebuilt before Layout, after the count and the
        // widths it depends on.
        t_.SetProp(3, columns);
        for (int i = 5; i < columns; ++i) t_.SetProp(4, 3, i);
        t_.RebuildHeader();
        t_.Layout(dc_, {0, 0, 400, 200}, &v_, &h_);
    }

    RecordingDrawContext dc_;
    CElectiveListTable t_;
    TableScrollBar v_{Qt::Vertical}, h_{Qt::Horizontal};
};

TEST_F(ElectiveListTest, CountVisibleColumns) {
    // (right - 4 x 6 - x(4)) / (3 x 6 + 1) numbered columns after the four fixed ones.
    EXPECT_EQ(t_.CountVisibleColumns({0, 0, 9 + 148 + 24 + 5 * 19, 100}, dc_), 4 + 5);
    // With right = 276 the room is 276 - 24 - 157 = 95, exactly five columns of 19. One pixel less
    // leaves 94 and the fifth column no longer fits.
    EXPECT_EQ(t_.CountVisibleColumns({0, 0, 9 + 148 + 24 + 5 * 19 - 1, 100}, dc_), 4 + 4);
    EXPECT_EQ(t_.CountVisibleColumns({0, 0, 50, 100}, dc_), 4) << "never fewer than the fixed columns";
    EXPECT_EQ(t_.CountVisibleColumns({0, 0, 100000, 100}, dc_), 40) << "never more than the table holds";
    // No Layout has run yet, so the line height was measured by CountVisibleColumns itself.
    EXPECT_EQ(t_.lineHeight, 13);
}

TEST_F(ElectiveListTest, HorizontalBarOnlyWhenColumnsAreHidden) {
    LayOut(4 + 6);
    EXPECT_FALSE(h_.isHidden());
    // The bar starts at 24 characters x 6 + 9 = 153. That leaves out the four separator pixels, so
    // it is 4 pixels to the left of the first numbered column at 157. Its y is below the two
    // header lines and the visible rows.
    EXPECT_EQ(h_.geometry(), QRect(6 * 24 + 9, 13 + (t_.GetProp(6) + 2) * 13 + 1, 19 * 6, VScrollBarWidth()));
    int minimum = -1, maximum = -1;
    h_.GetScrollRange(&minimum, &maximum);
    // Ten numbered columns with six in view leave 10 - 6 = 4 as the highest first column.
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(h_.pageStep(), 6);
    EXPECT_EQ(t_.HeaderText(), Sjis("科目名@先生名@単位@生徒数@") + "1@2@3@4@5@6@");

    // A position left over from a narrower layout. With all ten columns in view it must go back to
    // 0, or the first seven could not be reached with the bar hidden.
    t_.firstNumbered = 7;
    LayOut(4 + 10);
    EXPECT_TRUE(h_.isHidden());
    EXPECT_EQ(t_.GetProp(125), 0) << "all numbered columns fit";
}

TEST_F(ElectiveListTest, HorizontalScrolling) {
    LayOut(4 + 4);
    // The result is 1 although the position is already 0: it tells that the report was handled,
    // not that something moved. The line down at the last position does the same.
    EXPECT_EQ(t_.OnHScroll(SB_LINEUP, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 0);
    EXPECT_EQ(t_.OnHScroll(SB_PAGEDOWN, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 4);
    // A page is the four columns in view: 0, 4, then 8 cut back to 10 - 4 = 6.
    EXPECT_EQ(t_.OnHScroll(SB_PAGEDOWN, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 6) << "not beyond the last page";
    // Scrolling changes the labels, not the columns: the same four now carry the numbers from
    // firstNumbered + 1 on.
    EXPECT_EQ(t_.HeaderText(), Sjis("科目名@先生名@単位@生徒数@") + "7@8@9@10@");
    EXPECT_EQ(t_.OnHScroll(SB_LINEDOWN, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 6);
    EXPECT_EQ(t_.OnHScroll(SB_LINEUP, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 5);
    EXPECT_EQ(h_.GetScrollPos(), 5);
    EXPECT_EQ(t_.OnHScroll(SB_PAGEUP, 0, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 1);
    EXPECT_EQ(t_.OnHScroll(SB_THUMBTRACK, 3, &h_), 1);
    EXPECT_EQ(t_.GetProp(125), 3);
    // Tracking has already moved the view, so the final thumb report and the end report give 0 and
    // leave the position at 3.
    EXPECT_EQ(t_.OnHScroll(SB_THUMBPOSITION, 5, &h_), 0);
    EXPECT_EQ(t_.OnHScroll(SB_ENDSCROLL, 5, &h_), 0);
    EXPECT_EQ(t_.GetProp(125), 3);
    EXPECT_EQ(t_.GetProp(124), 10);
}

TEST_F(ElectiveListTest, HeaderNeverOutgrowsItsText) {
    // 36 numbered columns numbered from 10000: six bytes each would need 26 + 216 bytes.
    t_.SetProp(124, 20000);
    t_.firstNumbered = 9999;
    t_.SetProp(3, 40);
    t_.RebuildHeader();
    EXPECT_LE(t_.HeaderText().size(), std::size_t(kListTableHeaderBytes));
    // The fixed titles take 26 bytes and a label such as "10000@" takes 6, so (199 - 26) / 6 = 28
    // labels fit and the table ends up with 32 columns instead of 40. Property 3 itself is
    // lowered, so columns and titles still agree.
    EXPECT_EQ(t_.GetProp(3), 4 + (199 - 26) / 6);
    EXPECT_EQ(t_.HeaderText().back(), '@');
}

TEST_F(ElectiveListTest, HeaderBoundaryHits) {
    LayOut(4 + 4);
    const int x6 = t_.ColumnX(6);
    // A boundary reports minus the number of the column to its left, and property 25 holds that
    // column. Here x6 is 9 + 148 + 2 x 19 = 195, and 3 pixels, half of a 6-pixel character, is the
    // furthest that still counts on either side.
    EXPECT_EQ(t_.HitTest(x6 + 3, 20), -5);
    EXPECT_EQ(t_.GetProp(25), 5);
    EXPECT_EQ(t_.HitTest(x6 - 3, 13), -5);
    EXPECT_EQ(t_.HitTest(t_.ColumnX(5), 30), -4);
    EXPECT_EQ(t_.HitTest(t_.ColumnX(7), 30), -6);
    EXPECT_EQ(t_.HitTest(x6 + 4, 20), -1) << "more than half a character off";
    EXPECT_EQ(t_.GetProp(25), -1);
    EXPECT_EQ(t_.HitTest(t_.ColumnX(8), 20), -1) << "the right edge is no boundary";
    EXPECT_EQ(t_.HitTest(t_.ColumnX(3), 20), -1) << "a fixed column's boundary is an ordinary miss";
    t_.SetProp(5, 3);
    EXPECT_EQ(t_.HitTest(x6, 13 + 26 + 14), 1) << "the body below a boundary is an ordinary hit";
    EXPECT_EQ(t_.GetProp(8), 6) << "the boundary pixel belongs to the column on its right";
}

TEST_F(ElectiveListTest, AlertTypesAndSeparators) {
    LayOut(4 + 4);
    t_.SetProp(5, 3);
    // With property 11 at 0 the selected cell differs from the rest of its row. Row 1 and column 5
    // are selected, so the calls below cover the selected cell, its row, and cells outside the
    // row.
    t_.SetProp(11, 0);
    t_.SetProp(9, 1);
    t_.selectedColumn = 5;
    RecordingDrawContext dc;
    t_.DrawCell(dc, 5, 1, "12", ELECTIVE_CELL_GREEN);
    t_.DrawCell(dc, 6, 1, "12", ELECTIVE_CELL_GREEN);
    t_.DrawCell(dc, 5, 2, "12", ELECTIVE_CELL_GREEN);
    t_.DrawCell(dc, 6, 2, "12", ELECTIVE_CELL_RED);
    t_.DrawCell(dc, 2, 2, "12", ELECTIVE_CELL_RED);
    // Colours are written blue, green, red from the high byte. The selected cell is thus cyan on
    // blue and its neighbour in the row yellow on cyan, while the cells of row 2 take plain green
    // and red from their type.
    EXPECT_EQ(TextCall(dc, t_, 5, 1)->color, 0xFFFF00u);
    EXPECT_EQ(CellFill(dc, t_, 5, 1), 0xFF0000);
    EXPECT_EQ(TextCall(dc, t_, 6, 1)->color, 0x00FFFFu);
    EXPECT_EQ(CellFill(dc, t_, 6, 1), 0xFFFF00);
    EXPECT_EQ(TextCall(dc, t_, 5, 2)->color, 0x00FF00u);
    EXPECT_EQ(TextCall(dc, t_, 6, 2)->color, 0x0000FFu);
    EXPECT_EQ(TextCall(dc, t_, 2, 2)->color, 0xFF0000u) << "a fixed column is drawn plain";

    t_.firstNumbered = 2;
    t_.SetColor(12, RGB(9, 9, 9));
    RecordingDrawContext lines;
    t_.DrawColumnSeparators(lines, 0x8);  // bit 3: the line after numbered column 3 (2 + 5 - 4)
    std::vector<std::pair<int, int>> drawn;  // x, pen style
    for (const Call& c : lines.calls)
        if (c.op == "line") drawn.push_back({c.rect.left, c.pen.style});
    // Three lines lie between the four numbered columns, after numbers 2, 3 and 4. The mask 0x8
    // has bit 3 set, so the middle one, at the left of column 6, is dotted and the others stay
    // solid.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{
                         {t_.ColumnX(5), PS_SOLID}, {t_.ColumnX(6), PS_DOT}, {t_.ColumnX(7), PS_SOLID}}));
}

}  // namespace
