#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/course_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/senior_file_lines.h"
#include "tests/support/test_support.h"

using namespace senior_lines;

namespace {
class CourseFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        FillLessons(5);
    }
    int Load() { return LoadCourses(dir.path(), kCourseFileBase); }
    int Save() { return SaveCourses(dir.path(), kCourseFileBase); }
    fs::path File() const { return dir / "KLMCRSB0.DAT"; }
    const CourseRec& Row(int n) const { return g_store.g_courses[std::size_t(n - 1)]; }
    std::string CodeOf(int n) const { return std::string(Row(n).code, 10); }

    TempDir dir;
};

TEST_F(CourseFileTest, EveryWrittenLayoutRoundTrips) {
    const std::vector<std::string> lines = {
        CourseHead(Code('Q', 1), Sjis("普通科"), 2, 101), CourseRow(1, 1), CourseRow(3, 3),
        CourseHead(Code('Q', 2), Sjis("理数科"), 1, 7),   CourseRow(2, 2),
        CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0),
    };
    for (const auto& l : kWrittenLayouts) {
        SCOPED_TRACE(l.setting);
        g_settings.g_fileFormatType = l.setting;
        std::vector<std::string> file = {Header(l.header)};
        file.insert(file.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(file));
        g_store.g_coursesDirty = 1;
        ASSERT_EQ(Load(), 0);
        // The same columns in every type, a type-1 file included: nothing to widen, nothing modified.
        EXPECT_EQ(g_store.g_coursesDirty, 0);
        ASSERT_EQ(g_store.g_courseCount, 6);
        EXPECT_EQ(Row(1).rowCount, 2);
        EXPECT_EQ(Row(1).number, 101);
        EXPECT_EQ(Utf8(std::string(Row(1).name, 20)), Utf8(Pad(Sjis("普通科"), 20)));
        EXPECT_EQ(std::string(Row(1).lessonCode, 10), Pad("", 10));
        EXPECT_EQ(CodeOf(3), Pad("QCONT", 10));
        EXPECT_EQ(Row(3).number, 3);
        EXPECT_EQ(std::string(Row(3).lessonCode, 10), LessonCode(3));
        EXPECT_EQ(CodeOf(6), kNoneCourseCode);
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf(file));
    }
}

// A row's number is the row of its lesson in the lesson table, whatever the file said; a lesson
// that is not in the table keeps the number of the file (it used to become -1), so that the file
// is written back as it was read.
TEST_F(CourseFileTest, RowOfAnUnknownLessonKeepsItsNumberInsteadOfMinusOne) {
    const std::string file = CrLf({Header('G'), CourseHead(Code('Q', 1), "a", 2, 1), CourseRow(4, 4), CourseRow(9, 99),
                                   CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0)});
    WriteBytes(File(), file);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Row(2).number, 4);
    EXPECT_EQ(Row(3).number, 99);
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), file);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Row(3).number, 99);
    EXPECT_EQ(std::string(Row(3).lessonCode, 10), LessonCode(9));
    // A known lesson gives its row whatever the file said.
    WriteBytes(File(), CrLf({Header('G'), CourseHead(Code('Q', 1), "a", 1, 1), CourseRow(4, 999)}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Row(2).number, 4);
}

TEST_F(CourseFileTest, PlaceholderIsAddedWhenMissingAndKeptLast) {
    WriteBytes(File(), CrLf({Header('G'), CourseHead(Code('Q', 1), "a", 1, 1), CourseRow(1, 1)}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_courseCount, 3);
    EXPECT_EQ(CodeOf(3), kNoneCourseCode);
    EXPECT_EQ(std::string(Row(3).name, 20), kNoneCourseName);
    EXPECT_EQ(std::string(Row(3).lessonCode, 10), Pad("", 10));
    EXPECT_EQ(Row(3).rowCount, 0);

    // A placeholder in front is moved behind the courses, with a row that followed it, so that the
    // row is not handed to another course.
    WriteBytes(File(), CrLf({Header('G'), CourseHead(kNoneCourseCode, kNoneCourseName, 1, 0), CourseRow(2, 2),
                             CourseHead(Code('Q', 1), "a", 1, 1), CourseRow(1, 1)}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_courseCount, 4);
    EXPECT_EQ(CodeOf(1), Code('Q', 1));
    EXPECT_EQ(Row(1).rowCount, 1);
    EXPECT_EQ(std::string(Row(2).lessonCode, 10), LessonCode(1));
    EXPECT_EQ(CodeOf(3), kNoneCourseCode);
    EXPECT_EQ(std::string(Row(4).lessonCode, 10), LessonCode(2));
    EXPECT_EQ(g_store.g_coursesDirty, 0);

    // A missing file leaves the table empty.
    fs::remove(File());
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(g_store.g_courseCount, 0);
}

TEST_F(CourseFileTest, SeveralPlaceholdersKeepTheirOrderFromLoadToLoad) {
    // Moving only the first placeholder behind the others turned their order round at every load.
    const std::string first = CourseHead(kNoneCourseCode, kNoneCourseName, 1, 0);
    const std::string second = CourseHead(kNoneCourseCode, kNoneCourseName, 0, 1);
    const std::string course = CourseHead(Code('Q', 1), "a", 0, 2);
    WriteBytes(File(), CrLf({Header('G'), first, CourseRow(2, 2), second, course}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_courseCount, 4);
    EXPECT_EQ(CodeOf(1), Code('Q', 1));
    EXPECT_EQ(Row(2).rowCount, 1);
    EXPECT_EQ(std::string(Row(3).lessonCode, 10), LessonCode(2));
    EXPECT_EQ(Row(4).number, 1);

    g_store.g_coursesDirty = 1;
    ASSERT_EQ(Save(), 0);
    const std::string saved = ReadBytes(File());
    EXPECT_EQ(saved, CrLf({Header('G'), course, first, CourseRow(2, 2), second}));
    ASSERT_EQ(Load(), 0);
    g_store.g_coursesDirty = 1;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), saved);
}

TEST_F(CourseFileTest, SaveClearsOnlyTheCourseFlag) {
    WriteBytes(File(), CrLf({Header('G'), CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0)}));
    ASSERT_EQ(Load(), 0);
    g_store.g_coursesDirty = 1;
    g_store.g_specialSubjectsDirty = 1;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(g_store.g_coursesDirty, 0);
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
}
}  // namespace
