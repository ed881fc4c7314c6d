// The printed lists: the master lists page by page at their columns, a lesson list over the pages
// of its entity, the course detail, and the abnormal-piece list with its "five or more" line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/host/clock.h"
#include "data/files/condition_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "models/print/lesson_lists.h"
#include "models/print/master_lists.h"
#include "models/print/report_writer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/models/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace {

using print_test::PageTexts;

// Checks the printed lists by recording what they draw instead of sending it to a printer. A test
// builds a small school from a SchoolSpec, adjusts the global stores directly, then calls a list
// function and compares the text at fixed columns. The page-by-page lists draw into a
// RecordingDrawContext, while the abnormal-piece tests go through BeginReport, ReportDC and
// EndReport with a RecordingPrinter in place. Rows are Shift-JIS, so offsets and lengths count
// bytes and a kanji takes two; cut a row first and convert the piece with Utf8 afterwards. The
// stores are global, so they are reset before and after a test.
class PrintListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SetClock(&clock_);
        g_settings.g_dataTitle = "School";
    }
    void TearDown() override {
        // The clock is a member of the fixture, so it is unhooked here, before the fixture is
        // destroyed and the pointer would dangle.
        SetClock(nullptr);
        ResetAllState();
    }
    // The lines of a page (the header's eight lines and the rows), empty lines left out.
    static std::vector<std::string> Lines(RecordingDrawContext& dc) {
        std::vector<std::string> lines = PageTexts(dc.calls);
        // Clearing the recorded calls lets a test draw its next page into the same context and
        // read that page alone.
        dc.calls.clear();
        return lines;
    }
    // The rows of a page: the lines after the header's five drawn lines.
    static std::vector<std::string> Rows(RecordingDrawContext& dc) {
        std::vector<std::string> lines = Lines(dc);
        // The min keeps the erase inside the vector when a page drew fewer than five lines; the
        // result is then empty and the size check in the test fails cleanly.
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(5, lines.size()));
        return lines;
    }

    FixedClock clock_{{2025, 4, 1, 8, 30, 0}};
};

TEST_F(PrintListsTest, TeachersPageByPageWithoutTheNoneCode) {
    engine_test::SchoolSpec spec;
    spec.teachers = 5;
    engine_test::BuildSchool(spec);
    engine_test::Rename(engine_test::Code('T', 2), "鈴木一郎", "鈴");
    TeacherRec& part = engine_test::TeacherAt(2);
    part.flags |= TEACHER_FLAG_PART_TIME;
    part.consecutiveLimit = 3;
    part.periodsPerDay = 4;
    part.periodsPerWeek = 12;
    // The fifth teacher takes the code that the list leaves out, so four rows remain; at three a
    // page they split into 3 and 1.
    SetField(engine_test::TeacherAt(5).code, "T999999999");
    g_report.g_listRowsPerPage = 3;
    EXPECT_EQ(MasterListRows(208).size(), 4u);
    RecordingDrawContext dc;
    ASSERT_EQ(PrintMasterInfoPage(dc, 208, 1), 1);
    const std::vector<std::string> page1 = Rows(dc);
    ASSERT_EQ(page1.size(), 3u);
    const std::string& row = page1[1];
    EXPECT_EQ(row.substr(0, 1), "*");
    // Byte 0 is the part-time mark, the four kanji of the name fill bytes 1 to 8, and the short
    // name follows at 9.
    EXPECT_EQ(Utf8(row.substr(1, 8)), "鈴木一郎");
    EXPECT_EQ(Utf8(row.substr(9, 2)), "鈴");
    // Three numbers, right-aligned in four bytes each: the consecutive limit, the periods a day
    // and the periods a week. They end at 83 + 12 = 95, the full row length checked next.
    EXPECT_EQ(row.substr(83, 12), "   3   4  12");
    EXPECT_EQ(row.size(), 95u);
    ASSERT_EQ(PrintMasterInfoPage(dc, 208, 2), 1);
    const std::vector<std::string> page2 = Rows(dc);
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_EQ(page2[0].substr(1, 5), "Tchr4");
    ListPrintJob job = MasterListPrintJob(208);
    EXPECT_EQ(job.pageCount(3), 2);
    EXPECT_EQ(job.pageCount(4), 1);
}

TEST_F(PrintListsTest, SubjectsShowTheirRowsAndTheSecondWeekOnlyInTheVariableMode) {
    engine_test::SchoolSpec spec;
    spec.teachers = 3;
    spec.rooms = 2;
    // Three teachers against two rooms: the longer list decides the height, so the subject takes
    // three rows and its last one has no room.
    spec.lessons = {{.teachers = {1, 2, 3}, .rooms = {1, 2, 0}, .block = 2, .hours = 4}};
    engine_test::BuildSchool(spec);
    g_store.g_lessons[0].classCount = 1;
    g_store.g_lessons[0].elective = 1;
    const std::vector<std::string> rows = MasterListRows(209);
    ASSERT_EQ(rows.size(), 3u) << "the head and its two rows";
    EXPECT_EQ(rows[0].substr(51, 4), "   1");
    EXPECT_EQ(rows[0].substr(58, 4), "   2");
    EXPECT_EQ(rows[0].substr(64, 4), "   4");
    EXPECT_EQ(Utf8(rows[0].substr(72, 2)), "●");
    // The elective mark at 72 is two bytes wide and closes the row at 74; the second week's change
    // at 77 appears only once the mode is variable.
    EXPECT_EQ(rows[0].size(), 74u);
    EXPECT_EQ(rows[1].substr(30, 5), "Tchr2");
    EXPECT_EQ(rows[1].substr(40, 5), "Room2");
    EXPECT_EQ(rows[1].substr(0, 30), std::string(30, ' '));
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    g_store.g_lessons[0].week2Change = -1;
    EXPECT_EQ(MasterListRows(209)[0].substr(77, 2), "-1");
    std::string title, heading1, heading2;
    MasterListHeadings(209, title, heading1, heading2);
    EXPECT_NE(Utf8(heading1).find("選択  増減"), std::string::npos);
}

TEST_F(PrintListsTest, ALessonListRunsOverTheEntitysPages) {
    engine_test::SchoolSpec spec;
    spec.classes = 2;
    spec.teachers = 2;
    spec.lessons = {{.teachers = {1}, .rooms = {}}, {.teachers = {1}, .rooms = {}}, {.teachers = {1}, .rooms = {}}};
    // Three pieces of two classes each: two rows a piece.
    spec.pieces = {{.lesson = 1, .classes = {1, 2}}, {.lesson = 2, .classes = {1, 2}}, {.lesson = 3, .classes = {1, 2}}};
    engine_test::BuildSchool(spec);
    // Three pieces of two classes give 3 x 2 = 6 rows, so at four rows a page the first page holds
    // four and the second two.
    ASSERT_EQ(FillLessonList(1, LESSON_LIST_TEACHER), 6);
    RecordingDrawContext dc;
    ASSERT_EQ(PrintEntityLessonList(dc, 1, LESSON_LIST_TEACHER, 1, 4, 0), 1);
    const std::vector<std::string> first = Lines(dc);
    EXPECT_EQ(Utf8(first[2].substr(25, 20)), "Tchr1   先生コマ一覧");
    const std::vector<std::string> rows(first.begin() + 5, first.end());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].substr(58, 4), "    ") << "the kind on a piece's first row";
    EXPECT_EQ(rows[1].substr(58, 18), std::string(18, ' ')) << "nothing more on its second";
    ASSERT_EQ(PrintEntityLessonList(dc, 1, LESSON_LIST_TEACHER, 2, 4, 1), 1);
    EXPECT_EQ(Rows(dc).size(), 2u);
    ListPrintJob job = LessonListPrintJob(LESSON_LIST_TEACHER, {1, 2}, false);
    EXPECT_EQ(job.pageCount(4), 3) << "two pages of the first teacher, one (empty) of the second";
}

TEST_F(PrintListsTest, EveryCourseTakesThePagesItsLessonsNeed) {
    engine_test::SchoolSpec spec;
    spec.lessons = {{.teachers = {1}, .rooms = {}}, {.teachers = {1}, .rooms = {}}, {.teachers = {1}, .rooms = {}}};
    engine_test::BuildSchool(spec);
    auto& courses = g_store.g_courses;
    courses.resize(8);  // the junior-high level keeps no courses
    // Appends one record at the current course count. The order of the calls matters: a QCONT
    // record belongs to the course head added before it, and only a head gets a name.
    auto add = [&](const char* code, int rows, const char* lesson) {
        CourseRec rec{};
        SetField(rec.code, code);
        rec.rowCount = rows;
        SetField(rec.name, rows >= 0 && code[0] == 'Q' && code[1] != 'C' ? "Futsu" : "");
        SetField(rec.lessonCode, lesson);
        courses[std::size_t(g_store.g_courseCount++)] = rec;
    };
    add("Q000000001", 3, "");
    add("QCONT", 0, g_store.g_lessons[0].code);
    add("QCONT", 0, g_store.g_lessons[1].code);
    add("QCONT", 0, "L9876");  // no such lesson: an empty row
    add("Q000000002", 1, "");
    add("QCONT", 0, g_store.g_lessons[2].code);
    const std::vector<int> pages = CoursePageTable(2);
    // An entry per printed page, holding the course it shows: three lessons at two a page take two
    // pages for course 1, and the single lesson of course 2 takes one.
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 2}));
    // The same two rows a page the table was built with, so page 2 starts at the third lesson of
    // course 1, the code that matches no lesson. Only the five header lines are then left.
    g_report.g_listRowsPerPage = 2;
    RecordingDrawContext dc;
    ASSERT_EQ(PrintCourseDetailPage(dc, pages, 2), 1);
    const std::vector<std::string> lines = Lines(dc);
    EXPECT_EQ(Utf8(lines[2].substr(25, 5)), "Futsu");
    EXPECT_EQ(lines.size(), 5u) << "the row of the missing lesson stays empty";
}

TEST_F(PrintListsTest, FiveTeachersAtFaultPrintFourLinesAndTheFifthAsMore) {
    engine_test::SchoolSpec spec;
    spec.classes = 6;
    spec.teachers = 5;
    spec.lessons = {{.teachers = {1, 2, 3, 4, 5}, .rooms = {}}, {.teachers = {1}, .rooms = {}}, {.teachers = {2}, .rooms = {}},
                    {.teachers = {3}, .rooms = {}},               {.teachers = {4}, .rooms = {}}, {.teachers = {5}, .rooms = {}}};
    spec.pieces = {{.lesson = 1, .classes = {1}}, {.lesson = 2, .classes = {2}}, {.lesson = 3, .classes = {3}},
                   {.lesson = 4, .classes = {4}}, {.lesson = 5, .classes = {5}}, {.lesson = 6, .classes = {6}}};
    engine_test::BuildSchool(spec);
    // All six pieces go into the same period. Piece 1 has all five teachers and pieces 2 to 6 one
    // of them each, so every teacher is booked twice.
    for (int piece = 1; piece <= 6; ++piece) ASSERT_EQ(PlacePiece(nullptr, piece, 1, 1, 0, 0), 0);
    // The flags are cleared and then set for class 1 alone, so that the faults reported come from
    // piece 1 and not again from the other five.
    for (int c = 1; c <= 6; ++c) SetClassCellFlags(c, 1, 1, 0);
    SetClassCellFlags(1, 1, 1, 0x1);  // the teachers' double booking, in class 1's cell
    // Level n belongs to flag bit n: index 0 goes with 0x1 here, and index 7 with 0x80 in the next
    // test. A level of 5 reaches the absolute threshold of 5.
    g_rules.g_conditionLevels[0] = 5;
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;

    print_test::RecordingPrinter printer;
    ASSERT_EQ(BeginReport(1, -1), 1);
    EXPECT_EQ(PrintAbnormalPieceList(*ReportDC(), g_rules.g_absoluteThreshold), 5);
    ASSERT_EQ(EndReport(), 0);
    ASSERT_EQ(printer.log.pages.size(), 1u) << "no empty page after the list";
    const std::vector<std::string> lines = PageTexts(printer.log.pages[0]);
    int doubles = 0;
    std::string more;
    for (const std::string& line : lines) {
        if (Utf8(line).find("先生ダブリ") != std::string::npos) ++doubles;
        if (Utf8(line).find("５つ以上が異常です") != std::string::npos) more = line;
    }
    EXPECT_EQ(doubles, 4);
    // Stops the test before the substr calls below, which would throw on an empty string if the
    // closing line had not been printed.
    ASSERT_FALSE(more.empty());
    EXPECT_EQ(Utf8(more.substr(34, 2)), "×");
    // Nine double-byte characters make 18 bytes, right after the two-byte mark at 34.
    EXPECT_EQ(Utf8(more.substr(36, 18)), "５つ以上が異常です");
    EXPECT_EQ(Utf8(lines[2].substr(25)), "異 常 コ マ 情 報 一 覧");
}

TEST_F(PrintListsTest, ConditionsBelowTheThresholdPrintNothing) {
    engine_test::SchoolSpec spec;
    spec.lessons = {{.teachers = {1}, .rooms = {}}};
    spec.pieces = {{.lesson = 1, .classes = {1}}};
    engine_test::BuildSchool(spec);
    ASSERT_EQ(PlacePiece(nullptr, 1, 1, 1, 0, 0), 0);
    SetClassCellFlags(1, 1, 1, 0x80);  // the same piece twice a day
    // Level 3 lies between the two thresholds: 3 < 5 prints nothing at the absolute one, 3 >= 2
    // prints at the considered one, with a triangle instead of the cross.
    g_rules.g_conditionLevels[7] = 3;
    g_rules.g_consideredThreshold = 2;
    g_rules.g_absoluteThreshold = 5;
    print_test::RecordingPrinter printer;
    ASSERT_EQ(BeginReport(1, -1), 1);
    EXPECT_EQ(PrintAbnormalPieceList(*ReportDC(), g_rules.g_absoluteThreshold), 0);
    EXPECT_EQ(PrintAbnormalPieceList(*ReportDC(), g_rules.g_consideredThreshold), 1);
    EndReport();
    // The first call drew no row, so the last line of page 0 is the one row of the second call.
    const std::vector<std::string> lines = PageTexts(printer.log.pages.at(0));
    EXPECT_EQ(Utf8(lines.back().substr(34, 2)), "△");
}

}  // namespace
