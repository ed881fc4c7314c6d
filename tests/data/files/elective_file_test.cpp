/*
 * Checks that elective groups and elective class entries survive a load and a save byte for byte,
 * and that lines which cannot be kept are left out. Each test writes raw file lines into a
 * temporary folder, loads them into the tables of the global g_store, looks at the records there,
 * then mostly saves and compares the bytes on disk. The format setting in g_settings has to agree
 * with the header letter of the file for that comparison to hold. Loading replaces the records of
 * the load before, so one test can run many files in a loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/elective_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/senior_file_lines.h"
#include "tests/support/test_support.h"

using namespace senior_lines;

namespace {
// Group and Entry count from 1, so Group(1) is element 0 of its vector. They do not check the
// range, which is why the tests assert the record count before they look at later records.
class ElectiveFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }
    int LoadGroups() { return LoadElectiveGroups(dir.path(), kElectiveGroupFileBase); }
    int SaveGroups() { return SaveElectiveGroups(dir.path(), kElectiveGroupFileBase); }
    int LoadClasses() { return LoadElectiveClasses(dir.path(), kElectiveClassFileBase); }
    int SaveClasses() { return SaveElectiveClasses(dir.path(), kElectiveClassFileBase); }
    fs::path GroupFile() const { return dir / "KLMSLLB0.DAT"; }
    fs::path ClassFile() const { return dir / "KLMSLCB0.DAT"; }
    const ElectiveGroupRec& Group(int n) const { return g_store.g_electiveGroups[std::size_t(n - 1)]; }
    const ElectiveClassRec& Entry(int n) const { return g_store.g_electiveClasses[std::size_t(n - 1)]; }

    TempDir dir;
};

TEST_F(ElectiveFileTest, EveryWrittenLayoutRoundTrips) {
    // A head is followed by its "XCONT" rows. The first head states 2 rows and has two below it;
    // the last states 0 and ends the file.
    const std::vector<std::string> groups = {
        GroupLine(GroupCode(1), 2, 3, Num(5, 11), Sjis("選択Ａ群"), "", 1),
        GroupLine("XCONT", 0, 3, Num(7, 11), "", LessonCode(1), 0),
        GroupLine("XCONT", 0, 3, Num(2, 11), "", LessonCode(2), 0),
        GroupLine(GroupCode(2), 0, 2, Num(0, 11), Sjis("選択Ｂ群"), "", 0),
    };
    // The entries are deliberately out of order, group 2 before group 1 and class 2 before class
    // 1, so sorting on load would show in the checks below.
    const std::vector<std::string> classes = {
        ClassLine(GroupCode(2), 1, Code('C', 3)),
        ClassLine(GroupCode(1), 2, Code('C', 2)),
        ClassLine(GroupCode(1), 2, Code('C', 1)),
    };
    for (const auto& l : kWrittenLayouts) {
        SCOPED_TRACE(l.setting);
        g_settings.g_fileFormatType = l.setting;
        std::vector<std::string> groupFile = {Header(l.header)}, classFile = {Header(l.header)};
        groupFile.insert(groupFile.end(), groups.begin(), groups.end());
        classFile.insert(classFile.end(), classes.begin(), classes.end());
        WriteBytes(GroupFile(), CrLf(groupFile));
        WriteBytes(ClassFile(), CrLf(classFile));
        // Both flags start at 1 so that the zeros checked below can only come from the loads.
        g_store.g_electiveGroupsDirty = g_store.g_electiveClassesDirty = 1;
        ASSERT_EQ(LoadGroups(), 0);
        ASSERT_EQ(LoadClasses(), 0);
        EXPECT_EQ(g_store.g_electiveGroupsDirty, 0);
        EXPECT_EQ(g_store.g_electiveClassesDirty, 0);

        ASSERT_EQ(g_store.g_electiveGroupCount, 4);
        EXPECT_EQ(Group(1).rowCount, 2);
        EXPECT_EQ(Group(1).totalUnits, 3);
        EXPECT_EQ(Group(1).periodBits, 5);
        EXPECT_EQ(Group(1).generationMark, 1);
        // Codes are fixed 10-byte fields, so the length is given explicitly and "XCONT" compares
        // with its five padding blanks.
        EXPECT_EQ(std::string(Group(2).code, 10), Pad("XCONT", 10));
        EXPECT_EQ(Group(2).periodBits, 7);
        EXPECT_EQ(std::string(Group(3).lessonCode, 10), LessonCode(2));
        ASSERT_EQ(g_store.g_electiveClassCount, 3);
        EXPECT_EQ(std::string(Entry(1).groupCode, 10), GroupCode(2));
        EXPECT_EQ(Entry(2).classCount, 2);
        EXPECT_EQ(std::string(Entry(3).classCode, 10), Code('C', 1));

        ASSERT_EQ(SaveGroups(), 0);
        ASSERT_EQ(SaveClasses(), 0);
        EXPECT_EQ(ReadBytes(GroupFile()), CrLf(groupFile));
        EXPECT_EQ(ReadBytes(ClassFile()), CrLf(classFile));
    }
}

// The period bits fill an 11-byte field: every value of an int reads and writes back unchanged;
// a number beyond an int cannot be kept and leaves its line out.
TEST_F(ElectiveFileTest, PeriodBitsOfElevenBytes) {
    // Each text is exactly 11 bytes, right-aligned; the lowest int fills the field with its sign
    // and ten digits.
    for (const char* bits : {"-2147483648", " 2147483647", "          0", "     -65536", "         31"}) {
        SCOPED_TRACE(bits);
        const std::string file = CrLf({Header('G'), GroupLine(GroupCode(1), 1, 3, "          1", "g", "", 0),
                                       GroupLine("XCONT", 0, 3, bits, "", LessonCode(1), 0)});
        WriteBytes(GroupFile(), file);
        ASSERT_EQ(LoadGroups(), 0);
        EXPECT_EQ(Group(2).periodBits, std::stoi(bits));
        ASSERT_EQ(SaveGroups(), 0);
        EXPECT_EQ(ReadBytes(GroupFile()), file);
    }
    // Eleven nines, one step past either end of int, digits split by a blank, and stars.
    for (const char* bits : {"99999999999", " 2147483648", "-2147483649", "  1 2      ", "***********"}) {
        SCOPED_TRACE(bits);
        WriteBytes(GroupFile(), CrLf({Header('G'), GroupLine(GroupCode(1), 1, 3, "          1", "g", "", 0),
                                      GroupLine("XCONT", 0, 3, bits, "", LessonCode(1), 0)}));
        EXPECT_EQ(LoadGroups(), kLoadReadPartly);
        ASSERT_EQ(g_store.g_electiveGroupCount, 1);
        // The head's line says 1 row, but its only row was left out, so the loaded count is 0 and
        // matches the rows kept.
        EXPECT_EQ(Group(1).rowCount, 0);
    }
}

// The generation mark belongs to heads: a row's mark is not read (and is written as 0).
TEST_F(ElectiveFileTest, GenerationMarkIsReadOnHeadsOnly) {
    WriteBytes(GroupFile(), CrLf({Header('G'), GroupLine(GroupCode(1), 1, 1, Num(1, 11), "g", "", 1),
                                  GroupLine("XCONT", 0, 1, Num(1, 11), "", LessonCode(1), 1)}));
    ASSERT_EQ(LoadGroups(), 0);
    EXPECT_EQ(Group(1).generationMark, 1);
    EXPECT_EQ(Group(2).generationMark, 0);
    ASSERT_EQ(SaveGroups(), 0);
    EXPECT_EQ(ReadBytes(GroupFile()), CrLf({Header('G'), GroupLine(GroupCode(1), 1, 1, Num(1, 11), "g", "", 1),
                                            GroupLine("XCONT", 0, 1, Num(1, 11), "", LessonCode(1), 0)}));
}

// Class entries are the lines that begin "X" with a second byte other than "C"; other lines are
// damaged. The writer writes only entries that the reader takes back.
TEST_F(ElectiveFileTest, ClassEntriesLeaveOtherLinesOut) {
    // Of the five lines after the header, two are entries, the empty one is passed over without
    // being counted, and "XCONT" and the line starting with a class code make the 2 damaged lines.
    WriteBytes(ClassFile(), CrLf({Header('G'), ClassLine(GroupCode(1), 1, Code('C', 1)), "",
                                  ClassLine("XCONT", 1, Code('C', 2)), ClassLine(Code('C', 1), 1, Code('C', 3)),
                                  ClassLine(GroupCode(2), 1, Code('C', 4))}));
    ASSERT_EQ(LoadClasses(), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 2);
    ASSERT_EQ(g_store.g_electiveClassCount, 2);
    EXPECT_EQ(std::string(Entry(2).classCode, 10), Code('C', 4));
    // Changes the first entry in memory so that its second byte is "C". The save still returns 0
    // but skips that entry, leaving only the one for group 2.
    std::memcpy(g_store.g_electiveClasses[0].groupCode, "XC00000100", 10);
    ASSERT_EQ(SaveClasses(), 0);
    EXPECT_EQ(ReadBytes(ClassFile()), CrLf({Header('G'), ClassLine(GroupCode(2), 1, Code('C', 4))}));
}
}  // namespace
