// The painters of the smaller lists on the demo data: teaching units, planned against actual hours
// per class (with the test of who teaches a subject in a class), subject names and other names,
// lessons and special subjects, sort keys, choices and class names, as the texts they write per
// row and column.
#include "ui/list_painters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/master/lessons.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "tests/ui/list_test_support.h"
#include "ui/frame_fonts.h"

namespace {
using namespace list_test;
using Row = std::vector<std::string>;

// A rectangle of 30 body lines in the recording context's 13-pixel lines.
constexpr DrawRect kTall{0, 0, 800, 32 * 13};

std::string Code(const char* text) {
    std::string code(text);
    code.resize(CODE_LEN, ' ');
    return code;
}

void SetCode(char* field, const char* text) { std::memcpy(field, Code(text).data(), CODE_LEN); }

// The classes (1-based) in which the teacher teaches the subject.
std::vector<int> ClassesOf(int teacher, const char* subject) {
    std::vector<int> classes;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        if (ClassTeacherHasSubject(c, teacher, Code(subject).data()) == 1) classes.push_back(c);
    return classes;
}

class DemoJhsPainterTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDemo("demo-jhs"); }
};

TEST_F(DemoJhsPainterTest, ClassTeacherHasSubjectComparesWholeSubjectCodes) {
    // 伊藤 teaches 国語 of the first year (L000001001) in classes 1 to 3 and of the third year
    // (L000001003) in class 12: the two codes share their first eight bytes.
    EXPECT_EQ(ClassesOf(3, "L000001001"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ClassesOf(3, "L000001003"), (std::vector<int>{12}));
    EXPECT_EQ(ClassesOf(3, "L000001002"), (std::vector<int>{}));
    // Through a special subject: 保体1年 (J0001) joins classes 1 and 2, and 3 and 4; 石川 (22)
    // teaches its member L0035 of 保健体育 (L000007001).
    EXPECT_EQ(ClassesOf(22, "L000007001"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ClassesOf(22, "L000007002"), (std::vector<int>{5, 6, 7, 8}));
    // The second teacher of a lesson (an LCONT row) teaches it too.
    EXPECT_EQ(ClassesOf(25, "L000010002"), ClassesOf(24, "L000010002"));
    EXPECT_FALSE(ClassesOf(25, "L000010002").empty());
    EXPECT_EQ(ClassesOf(0, "L000001001"), (std::vector<int>{}));
}

ActualHoursRec Actual(const char* teacher, const char* subject, const std::string& className, int week, int hours) {
    ActualHoursRec a{};
    SetCode(a.teacherCode, teacher);
    SetCode(a.subjectCode, subject);
    std::string name = className;
    name.resize(10, ' ');
    std::memcpy(a.className, name.data(), 10);
    std::memcpy(a.unitNumber, "1   ", 4);
    a.weekNumber = week;
    a.hours = hours;
    return a;
}

class ClassHoursTest : public DemoJhsPainterTest {
protected:
    void SetUp() override {
        DemoJhsPainterTest::SetUp();
        const std::string c1 = Sjis("1年1組"), c2 = Sjis("1年2組"), c3 = Sjis("1年3組");
        g_periods.g_actualHoursList = {
            Actual("T000000001", "L000001001", c1, 3, 9),  // another teacher
            Actual("T000000003", "L000001001", c1, 2, 1),  // an earlier week: the total only
            Actual("T000000003", "L000001001", c1, 3, 2),
            Actual("T000000003", "L000001001", c1, 4, 5),  // a later week: nothing
            Actual("T000000003", "L000001001", c2, 3, 4),
            Actual("T000000003", "L000001003", c1, 3, 7),  // another subject
        };
        table_.SetProp(22, 0);
        SetCode(table_.teacherCode, "T000000003");
        SetCode(table_.subjectCode, "L000001001");
        table_.teacherNumber = 3;
        table_.weekIndex = 3;
        std::memcpy(table_.dateRange, "260420260426", 12);
        for (const std::string& name : {c3, c1, c2}) {
            std::string padded = name;
            padded.resize(10, ' ');
            std::memcpy(table_.classNames[std::size_t(table_.classNameCount++)].data(), padded.data(), 10);
        }
        counts_.days.resize(3);
        // Class 1年1組 (position 1 in the host's list): one lesson a day from 10 April (day 10).
        for (int d = 10; d < kHourCountDaySlots; ++d) counts_.days[1][std::size_t(d)] = 1;
        table_.dayHourCounts = &counts_;
        table_.planFlag = 0;
        table_.Setup(dc_, kTall, nullptr);
    }

    RecordingDrawContext dc_;
    CClassHoursTable table_;
    HourCounts counts_;
};

TEST_F(ClassHoursTest, PlannedAgainstActualPerClass) {
    EXPECT_EQ(table_.HeaderText(), Sjis("クラス@予定&時間数@実績&時間数@予定&累計@実績&累計@差異@"));
    table_.SetSelectedRow(1);
    table_.DrawRows(dc_);
    EXPECT_EQ(table_.GetProp(5), 3);
    // 20 to 26 April are days 20 to 26: seven lessons in the range, 17 from 1 April.
    EXPECT_EQ(RowTexts(dc_, table_, 0), (Row{"1年1組", "7", "2", "17", "3", "-14"}));
    EXPECT_EQ(RowTexts(dc_, table_, 1), (Row{"1年2組", "0", "4", "0", "4", "4"}));
    EXPECT_EQ(RowTexts(dc_, table_, 2), (Row{"1年3組", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(std::string(table_.selectedClass10, 10), Sjis("1年2組") + "    ");
    EXPECT_EQ(std::string(table_.selectedClass8, 8), Sjis("1年2組") + "  ");
}

TEST_F(ClassHoursTest, WithoutPlannedHoursThePlanColumnsShowZero) {
    table_.planFlag = -1;
    table_.DrawRows(dc_);
    EXPECT_EQ(RowTexts(dc_, table_, 0), (Row{"1年1組", "0", "2", "0", "3", "3"}));
}

TEST_F(ClassHoursTest, ARangeEndingBeforeItStartsPlansNothingButTheTotal) {
    std::memcpy(table_.dateRange, "260426260420", 12);
    table_.DrawRows(dc_);
    EXPECT_EQ(RowTexts(dc_, table_, 0), (Row{"1年1組", "0", "2", "11", "3", "-8"}));
}

// A record of the teacher, subject and class that the list keeps apart from the others of its
// class (a week entered later is added at the end) counts all the same.
TEST_F(ClassHoursTest, ARecordKeptApartFromItsClassCounts) {
    g_periods.g_actualHoursList.push_back(Actual("T000000003", "L000001001", Sjis("1年1組"), 3, 6));
    table_.DrawRows(dc_);
    EXPECT_EQ(RowTexts(dc_, table_, 0), (Row{"1年1組", "7", "8", "17", "9", "-8"}));
}

// In a school year whose February has 29 days, March's dates are the days after it: the range of
// 1 to 7 March is days 336 to 342.
TEST_F(ClassHoursTest, MarchOfALeapSchoolYearCountsItsOwnDays) {
    SetSchoolYearCalendar(2027);
    counts_.days[1] = {};
    for (int d = 336; d <= 342; ++d) counts_.days[1][std::size_t(d)] = 1;
    counts_.days[1][335] = 5;  // 29 February
    std::memcpy(table_.dateRange, "890301900307", 12);
    table_.DrawRows(dc_);
    EXPECT_EQ(RowTexts(dc_, table_, 0)[1], "7");
    EXPECT_EQ(RowTexts(dc_, table_, 0)[3], "12");
    SetSchoolYearCalendar(2026);
}

TEST_F(DemoJhsPainterTest, TeachingUnitsOfOneTeacherAndSubject) {
    auto unit = [](const char* teacher, const char* subject, const char* name, int hours, int r, int g, int b) {
        TeachingUnitRec u{};
        SetCode(u.teacherCode, teacher);
        SetCode(u.subjectCode, subject);
        std::memcpy(u.unitNo, "1   ", 4);
        std::string n = Sjis(name);
        n.resize(30, ' ');
        std::memcpy(u.unitName, n.data(), 30);
        std::memcpy(u.unitAbbrev, Sjis("詩").data(), 2);
        u.plannedHours = hours;
        u.colorRed = r;
        u.colorGreen = g;
        u.colorBlue = b;
        return u;
    };
    g_periods.g_teachingUnits = {
        unit("T000000003", "L000001003", "漢文", 9, 0, 0, 0),
        unit("T000000003", "L000001001", "詩の世界", 4, 255, 0, 0),
        unit("T000000003", "L000001001", "物語を読む", 6, 0, 128, 0),
        unit("T000000004", "L000001001", "説明文", 5, 0, 0, 255),
        // A unit of the pair that a file keeps apart from the others is its third row all the same,
        // as the unit operations number it.
        unit("T000000003", "L000001001", "古典", 2, 0, 0, 0),
    };
    CUnitListTable t;
    RecordingDrawContext dc;
    t.Setup(dc, kTall, nullptr);
    EXPECT_EQ(t.GetProp(3), 6);
    SetCode(t.teacherCode, "T000000003");
    SetCode(t.subjectCode, "L000001001");
    t.DrawRows(dc);
    EXPECT_EQ(t.GetProp(5), 3);
    EXPECT_EQ(RowTexts(dc, t, 0), (Row{"1", " 詩の世界", " 詩", " 4", " 4", "<none>"}));
    EXPECT_EQ(RowTexts(dc, t, 1), (Row{"2", " 物語を読む", " 詩", " 6", " 10", "<none>"}));
    EXPECT_EQ(RowTexts(dc, t, 2), (Row{"3", " 古典", " 詩", " 2", " 12", "<none>"}));
    // The swatch: the cell white, then the colour inside a margin.
    const DrawRect cell = CellRect(t, 5, 1);
    const DrawRect swatch{cell.left + 5, cell.top + 2, cell.right - 5, cell.bottom - 2};
    bool white = false, green = false;
    for (const Call& c : dc.calls) {
        white |= c.op == "fill" && c.rect == cell && c.color == RGB(255, 255, 255);
        green |= c.op == "fill" && c.rect == swatch && c.color == RGB(0, 128, 0);
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(green);

    // A narrower table puts the swatch into its last column all the same.
    CUnitListTable narrow;
    RecordingDrawContext dc2;
    narrow.Setup(dc2, kTall, nullptr);
    narrow.SetProp(3, 3);
    std::memcpy(narrow.teacherCode, t.teacherCode, 10);
    std::memcpy(narrow.subjectCode, t.subjectCode, 10);
    narrow.DrawRows(dc2);
    const DrawRect last = CellRect(narrow, 2, 0);
    bool red = false;
    for (const Call& c : dc2.calls)
        red |= c.op == "fill" && c.color == RGB(255, 0, 0) &&
               c.rect == DrawRect{last.left + 5, last.top + 2, last.right - 5, last.bottom - 2};
    EXPECT_TRUE(red);

    // A teacher and subject without units: no rows.
    SetCode(t.subjectCode, "L000001002");
    RecordingDrawContext dc3;
    t.DrawRows(dc3);
    EXPECT_EQ(t.GetProp(5), 0);
}

TEST_F(DemoJhsPainterTest, NameLists) {
    struct Case {
        int kind;
        int rows;
        Row first;
        Row last;
    };
    const Case cases[] = {
        // 38 subject names, the placeholder kept last not shown.
        {NAME_LIST_SUBJECT_NAMES, 37, {"1", " 国語", " 国", "     1", "     4"},
         {"37", " 総合的な学習の時間", " 総合", "     1", "     2"}},
        // 12 subject areas; the none entry is left out.
        {NAME_LIST_SUBJECT_AREAS, 12, {"1", " 国語", " 国"}, {"12", " 総合学習", " 総"}},
        {NAME_LIST_FIXED_NAMES, 20, {"1", " 月", ""}, {"20", " 選択", " 選"}},
    };
    for (const Case& c : cases) {
        CNameListTable t;
        t.SetListKind(c.kind);
        RecordingDrawContext dc;
        t.Setup(dc, {0, 0, 800, 60 * 13}, nullptr);
        EXPECT_EQ(t.GetProp(5), c.rows) << c.kind;
        t.DrawRows(dc);
        Row first = RowTexts(dc, t, 0), last = RowTexts(dc, t, c.rows - 1);
        // Numbers are right-aligned in their column.
        for (Row* r : {&first, &last}) (*r)[0].erase(0, (*r)[0].find_first_not_of(' '));
        EXPECT_EQ(first, c.first) << c.kind;
        EXPECT_EQ(last, c.last) << c.kind;
        EXPECT_EQ(CellText(dc, t, 0, c.rows), "<none>") << c.kind;
    }
    // The number column is as wide as its format.
    CNameListTable t;
    t.SetListKind(NAME_LIST_FIXED_NAMES);
    RecordingDrawContext dc;
    t.Setup(dc, kTall, nullptr);
    t.DrawRows(dc);
    EXPECT_EQ(TextCall(dc, t, 0, 0)->text, "           1");
    // An unknown kind leaves the table as it was.
    CNameListTable other;
    other.SetListKind(4);
    other.Setup(dc, kTall, nullptr);
    EXPECT_EQ(other.GetProp(3), 0);
    EXPECT_EQ(other.GetProp(5), 0);
}

TEST_F(DemoJhsPainterTest, LessonListsOfATeacher) {
    CLessonListTable t;
    t.SetListKind(1);
    t.SetEntity(24);
    RecordingDrawContext dc;
    g_frameFonts.g_lineHeight = 16;
    t.Setup(dc, {0, 0, 800, 26 + 10 * 13 + 3 * 16}, nullptr);
    EXPECT_EQ(t.GetProp(6), 10) << "three lines are left at the bottom";
    EXPECT_EQ(t.GetProp(5), 3);
    t.DrawRows(dc, 0);
    EXPECT_EQ(RowTexts(dc, t, 0), (Row{"技術分野", "藤田　勇", "技術室", " 1", " 1", " 1"}));
    // Two teachers and two rooms side by side, each name cut to three bytes.
    EXPECT_EQ(RowTexts(dc, t, 1), (Row{"技術・家庭", "藤 /岡", "技 /家", " 1", " 2", " 2"}));
    EXPECT_EQ(CellText(dc, t, 0, 3), "<none>");

    // Every lesson head; the entity 0 means every teacher.
    t.SetEntity(0);
    EXPECT_EQ(t.CountRows(0), 40);
    t.SetListKind(0);
    EXPECT_EQ(t.CountRows(0), 40);
    EXPECT_EQ(t.CountRows(1), 0) << "no elective lessons";
    g_store.g_lessons[0].elective = 1;
    EXPECT_EQ(t.CountRows(1), 1);
    t.SetupNarrow(dc, kTall, nullptr);
    EXPECT_EQ(t.GetProp(4, 0), 8);
    EXPECT_EQ(t.GetProp(5), 40);
}

TEST_F(DemoJhsPainterTest, LessonUnitsShowTheSecondWeekInTheVariableMode) {
    const int row = FindLesson(Code("L0001").data());
    ASSERT_GT(row, 0);
    g_store.g_lessons[std::size_t(row - 1)].hours = 3;
    g_store.g_lessons[std::size_t(row - 1)].week2Change = 1;
    for (int mode : {TT_MODE_WEEKLY, TT_MODE_FIXED, TT_MODE_VARIABLE}) {
        g_settings.g_timetableMode = mode;
        CLessonListTable t;
        RecordingDrawContext dc;
        t.Setup(dc, kTall, nullptr);
        t.DrawRows(dc, 0);
        ASSERT_NE(TextCall(dc, t, 5, 0), nullptr);
        EXPECT_EQ(TextCall(dc, t, 5, 0)->text, mode == TT_MODE_VARIABLE ? " 3( 4)" : " 3    ") << mode;
    }
}

TEST_F(DemoJhsPainterTest, SpecialSubjectLists) {
    CLessonListTable t;
    t.SetListKind(2);
    RecordingDrawContext dc;
    t.Setup(dc, kTall, nullptr);
    EXPECT_EQ(t.GetProp(5), 3);
    t.DrawRows(dc, 0);
    EXPECT_EQ(RowTexts(dc, t, 0), (Row{"保体1年", "石川　剛", "体育館", " 2", " 1", " 3"}));
    EXPECT_EQ(RowTexts(dc, t, 2), (Row{"保体3年", "石川　剛", "体育館", " 2", " 1", " 3"}));
    t.SetListKind(3);
    t.SetEntity(23);
    EXPECT_EQ(t.CountRows(0), 3);
    t.SetEntity(3);
    EXPECT_EQ(t.CountRows(0), 0);
    // The "JS" rows are the lists of kinds 4 and 5; the others leave them out.
    SpecialSubjectRec& js = g_store.g_specialSubjects[std::size_t(g_store.g_specialSubjectCount)];
    js = g_store.g_specialSubjects[0];
    SetCode(js.code, "JS0001");
    ++g_store.g_specialSubjectCount;
    t.SetListKind(2);
    EXPECT_EQ(t.CountRows(0), 3);
    t.SetListKind(4);
    EXPECT_EQ(t.CountRows(0), 1);
    RecordingDrawContext dc2;
    t.Setup(dc2, kTall, nullptr);
    t.DrawRows(dc2, 0);
    EXPECT_EQ(RowTexts(dc2, t, 0), (Row{"保体1年", "", "", " 2", " 1", " 3"})) << "no member row after it";
}

TEST(SortKeyList, KeysByKind) {
    struct Case {
        int kind;
        Row keys;
    };
    const Case cases[] = {
        {3, {" クラス名", " 学  年"}},
        {5, {" 先生名", " 教科名", " 担任ｸﾗｽ名", " 会議名１", " 会議名２", " 会議名３", " 会議名４", " 会議名５"}},
        {6, {"  科目名", "  教科名", "  先生名", "  教室名"}},
        {7, {"  先生名", "  教科名", " クラス名", "  実　績　"}},
        {8, {" 生徒名", " 性別", " クラス名"}},
        {4, {}},
    };
    for (const Case& c : cases) {
        CSortKeyListTable t;
        t.SetListKind(c.kind);
        RecordingDrawContext dc;
        t.Setup(dc, {0, 0, 100, 26 + 10 * 13}, nullptr);
        EXPECT_EQ(t.lineHeight, 13);
        EXPECT_EQ(t.GetProp(6), 10);
        EXPECT_EQ(t.GetProp(4, 0), 11);
        EXPECT_EQ(t.GetProp(5), int(c.keys.size()));
        EXPECT_EQ(t.HeaderText(), Sjis("ｿｰﾄ項目@"));
        t.DrawRows(dc);
        Row drawn;
        for (int row = 0; row < t.GetProp(5); ++row) drawn.push_back(CellText(dc, t, 0, row));
        EXPECT_EQ(drawn, c.keys) << c.kind;
    }
}

TEST_F(DemoJhsPainterTest, ChoiceLists) {
    CChoiceListTable t;
    RecordingDrawContext dc;
    t.Setup(dc, kTall, nullptr);
    EXPECT_EQ(t.GetProp(5), 11);
    EXPECT_EQ(t.HeaderText(), Sjis("科目属性@"));
    t.DrawRows(dc);
    EXPECT_EQ(CellText(dc, t, 0, 0), " なし");
    EXPECT_EQ(CellText(dc, t, 0, 1), " 午前中がよい");
    EXPECT_EQ(CellText(dc, t, 0, 10), " 土曜はだめ");
    // Without Saturdays outside the weekly mode the two Saturday attributes are not offered.
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    g_settings.g_alternateSaturday = 0;
    EXPECT_EQ(t.CountRows(), 9);
    g_settings.g_alternateSaturday = 1;
    EXPECT_EQ(t.CountRows(), 11);

    struct Case {
        int kind;
        int rows;
        std::string header, first, last;
    };
    const Case cases[] = {
        {1, 3, "学  年@", " 1年", " 3年"},
        {2, 13, "教  科@", " 国語", "    ＊"},
        {3, 12, "クラス@", " 1年1組", " 3年4組"},
    };
    for (const Case& c : cases) {
        CChoiceListTable list;
        list.SetListKind(c.kind);
        RecordingDrawContext dc2;
        list.Setup(dc2, kTall, nullptr);
        EXPECT_EQ(list.GetProp(5), c.rows) << c.kind;
        EXPECT_EQ(list.GetProp(4, 0), 10) << c.kind;
        EXPECT_EQ(list.HeaderText(), Sjis(c.header));
        list.DrawRows(dc2);
        EXPECT_EQ(CellText(dc2, list, 0, 0), c.first) << c.kind;
        EXPECT_EQ(CellText(dc2, list, 0, c.rows - 1), c.last) << c.kind;
    }
}

TEST_F(DemoJhsPainterTest, ClassNameList) {
    CClassNameListTable t;
    t.SetProp(3, 1);
    t.SetProp(4, 8, 0);
    t.SetProp(5, g_store.g_classCount);
    RecordingDrawContext dc;
    t.Layout(dc, {0, 0, 100, 26 + 5 * 13}, nullptr);
    t.SetProp(7, 4);
    t.DrawRows(dc);
    EXPECT_EQ(CellText(dc, t, 0, 3), "<none>");
    EXPECT_EQ(CellText(dc, t, 0, 4), "2年1組");
    EXPECT_EQ(CellText(dc, t, 0, 8), "3年1組");
}

}  // namespace
