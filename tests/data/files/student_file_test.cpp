#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/student_file.h"
#include "data/store/data_store.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/senior_file_lines.h"
#include "tests/support/test_support.h"

using namespace senior_lines;

namespace {
class StudentFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }
    int Load() { return LoadStudents(dir.path(), kStudentFileBase); }
    int Save() { return SaveStudents(dir.path(), kStudentFileBase); }
    fs::path File() const { return dir / "KLMSTDB0.DAT"; }
    const StudentRec& Row(int n) const { return g_store.g_students[std::size_t(n - 1)]; }

    TempDir dir;
};

// Rows carry every field of the layout, and the head's counts are read as they stand.
TEST_F(StudentFileTest, EveryWrittenLayoutRoundTrips) {
    const std::vector<std::string> lines = {
        StudentLine(Code('E', 1), 1, 2, 3, 12, Code('C', 1), Code('Q', 1), ""),
        StudentLine("ECONT", 0, 0, 0, 2, Code('C', 1), Code('Q', 1), LessonCode(1)),
        StudentLine("ECONT", 0, 0, -5, 4, "", "", LessonCode(2)),
        StudentLine(Code('E', 2), 0, 0, 0, 0, "C999999999", "Q999999999", ""),
    };
    for (const auto& l : kWrittenLayouts) {
        SCOPED_TRACE(l.setting);
        g_settings.g_fileFormatType = l.setting;
        std::vector<std::string> file = {Header(l.header)};
        file.insert(file.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(file));
        g_store.g_studentsDirty = 1;
        ASSERT_EQ(Load(), 0);
        EXPECT_EQ(g_store.g_studentsDirty, 0);
        ASSERT_EQ(g_store.g_studentCount, 4);
        EXPECT_EQ(Row(1).sex, 1);
        EXPECT_EQ(Row(1).rowCount, 2);
        EXPECT_EQ(Row(1).extraCount, 3);
        EXPECT_EQ(Row(1).unitTotal, 12);
        EXPECT_EQ(std::string(Row(1).classCode, 10), Code('C', 1));
        EXPECT_EQ(std::string(Row(1).courseCode, 10), Code('Q', 1));
        EXPECT_EQ(std::string(Row(3).code, 10), Pad("ECONT", 10));
        EXPECT_EQ(Row(3).extraCount, -5);
        EXPECT_EQ(Row(3).unitTotal, 4);
        EXPECT_EQ(std::string(Row(3).lessonCode, 10), LessonCode(2));
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf(file));
    }
}

// The none student is no student: its line and its rows are left out, and the load is partial, so
// that a save does not write the file without them. A type-1 file names it with four 9s, so there
// any code that begins "E9999" is left out; elsewhere only the full one.
TEST_F(StudentFileTest, NoneStudentIsNotLoadedAndTheLoadIsPartial) {
    const std::vector<std::string> body = {
        StudentLine(Code('E', 1), 0, 1, 0, 0, "", "", ""),
        StudentLine("ECONT", 0, 0, 0, 0, "", "", LessonCode(1)),
        StudentLine("E999999999", 0, 1, 0, 0, "", "", ""),
        StudentLine("ECONT", 0, 0, 0, 0, "", "", LessonCode(2)),
        StudentLine("E999900001", 0, 0, 0, 0, "", "", ""),
    };
    std::vector<std::string> file = {Header('G')};
    file.insert(file.end(), body.begin(), body.end());
    WriteBytes(File(), CrLf(file));
    ASSERT_EQ(Load(), kLoadReadPartly);
    ASSERT_EQ(g_store.g_studentCount, 3);
    EXPECT_EQ(std::string(Row(2).lessonCode, 10), LessonCode(1));
    EXPECT_EQ(std::string(Row(3).code, 10), "E999900001");

    file[0] = Header('1');
    WriteBytes(File(), CrLf(file));
    ASSERT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(g_store.g_studentCount, 2);
}

// A file whose every record names the none student loads nothing, and was once reported as read
// whole and then written back empty: the store keeps its file.
TEST_F(StudentFileTest, FileOfNoneStudentsOnlyIsAPartialLoadAndIsNotWrittenBackEmpty) {
    const std::string file = CrLf({Header('G'), StudentLine("E999999999", 0, 1, 0, 0, "", "", ""),
                                   StudentLine("ECONT", 0, 0, 0, 0, "", "", LessonCode(1)),
                                   StudentLine("E999999999", 1, 0, 0, 0, "", "", "")});
    WriteBytes(File(), file);
    g_settings.g_dataFolder = g_settings.g_fileFolder = dir.path();
    EXPECT_EQ(LoadDataFile(18), kLoadReadPartly);
    EXPECT_EQ(g_store.g_studentCount, 0);
    EXPECT_EQ(LastLoadTally().droppedRecords, 3);
    EXPECT_NE(SaveDataFile(17), 0);
    EXPECT_EQ(ReadBytes(File()), file);
}
}  // namespace
