// Rules that the course, student and elective files share: heads with their continuation rows,
// the capacity, damaged lines, numbers that do not fit, and the junior-high level where their
// tables do not exist.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/files/course_file.h"
#include "data/files/elective_file.h"
#include "data/files/student_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/senior_file_lines.h"
#include "tests/support/test_support.h"

using namespace senior_lines;

namespace {
// One of the three files of heads and rows, seen through the same few operations.
struct BlockKind {
    const char* name;
    const char* base;
    int (*load)(const fs::path&, const std::string&);
    int (*save)(const fs::path&, const std::string&);
    std::function<std::string(int n, int rows)> head;
    std::function<std::string(int n)> row;
    int SettingsState::*capacity;
    std::function<int()> count;
    std::function<const char*(int i)> code;  // 0-based
    std::function<int&(int i)> rowCount;
    std::function<int&()> dirty;
    bool placeholder;  // courses add "Q999999999" at the end of a table that has room
};

std::vector<BlockKind> BlockKinds() {
    return {
        {"courses", kCourseFileBase, LoadCourses, SaveCourses,
         [](int n, int rows) { return CourseHead(Code('Q', n), "course", rows, n); },
         [](int n) { return CourseRow(n, n); }, &SettingsState::g_courseCapacity, [] { return g_store.g_courseCount; },
         [](int i) { return g_store.g_courses[std::size_t(i)].code; },
         [](int i) -> int& { return g_store.g_courses[std::size_t(i)].rowCount; },
         []() -> int& { return g_store.g_coursesDirty; }, true},
        {"students", kStudentFileBase, LoadStudents, SaveStudents,
         [](int n, int rows) { return StudentLine(Code('E', n), 0, rows, 0, 0, Code('C', 1), Code('Q', 1), ""); },
         [](int n) { return StudentLine("ECONT", 0, 0, 0, 2, "", "", LessonCode(n)); },
         &SettingsState::g_studentCapacity, [] { return g_store.g_studentCount; },
         [](int i) { return g_store.g_students[std::size_t(i)].code; },
         [](int i) -> int& { return g_store.g_students[std::size_t(i)].rowCount; },
         []() -> int& { return g_store.g_studentsDirty; }, false},
        {"elective groups", kElectiveGroupFileBase, LoadElectiveGroups, SaveElectiveGroups,
         [](int n, int rows) { return GroupLine(GroupCode(n), rows, 2, Num(0, 11), "group", "", 0); },
         [](int n) { return GroupLine("XCONT", 0, 2, Num(3, 11), "", LessonCode(n), 0); },
         &SettingsState::g_electiveGroupCapacity, [] { return g_store.g_electiveGroupCount; },
         [](int i) { return g_store.g_electiveGroups[std::size_t(i)].code; },
         [](int i) -> int& { return g_store.g_electiveGroups[std::size_t(i)].rowCount; },
         []() -> int& { return g_store.g_electiveGroupsDirty; }, false},
    };
}

class BlockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        FillLessons(20);
    }
    fs::path File(const BlockKind& k) const { return dir / (std::string(k.base) + ".DAT"); }

    // Lines from a plan: "H<n>" a head announcing n rows, "R" a row, "B" a blank line, "Z" a line of
    // another kind. Heads and rows are numbered in order.
    static std::string Lines(const BlockKind& k, const std::string& plan, char header = 'G') {
        std::vector<std::string> lines = {Header(header)};
        std::istringstream in(plan);
        std::string token;
        int heads = 0, rows = 0;
        while (in >> token) {
            if (token[0] == 'H') lines.push_back(k.head(++heads, std::stoi(token.substr(1))));
            else if (token == "R") lines.push_back(k.row(++rows));
            else if (token == "B") lines.push_back("");
            else lines.push_back(ClassLine(Code('Z', 1), 1, Code('C', 1)));
        }
        return CrLf(lines);
    }

    // The table as a plan: "H<count>" per head, "R" per row, "P" for the course placeholder.
    static std::string Layout(const BlockKind& k) {
        std::string out;
        for (int i = 0; i < k.count(); ++i) {
            const std::string code(k.code(i), 10);
            if (!out.empty()) out += ' ';
            if (code == kNoneCourseCode) out += 'P';
            else if (code[1] == 'C') out += 'R';
            else out += 'H' + std::to_string(k.rowCount(i));
        }
        return out;
    }

    static std::string WithPlaceholder(const BlockKind& k, const std::string& layout) {
        return k.placeholder ? layout + " P" : layout;
    }

    TempDir dir;
};

// After a head the rows that follow are its rows, up to its count: a head or the end of the file
// ends them early, rows beyond the count or of no head stand outside every record, and blank lines
// are passed over. The head keeps the count of the rows it kept, and what is saved reads back the
// same. Every line left out, and a head whose rows stop early, makes the load a partial one.
TEST_F(BlockFileTest, ContinuationRowsStayWithTheirHeads) {
    struct Case {
        const char* plan;
        const char* layout;
        int result;
    } cases[] = {
        {"H2 R", "H1 R", kLoadReadPartly},
        {"H2 R H1 R", "H1 R H1 R", kLoadReadPartly},
        {"H1 R R H0", "H1 R H0", kLoadReadPartly},
        {"R H1 R", "H1 R", kLoadReadPartly},
        {"H2 R B R", "H2 R R", kLoadRead},
        {"H2 R Z R", "H2 R R", kLoadReadPartly},
        {"H0 R R", "H0", kLoadReadPartly},
        {"H3 R R R H0 H1 R", "H3 R R R H0 H1 R", kLoadRead},
    };
    for (const auto& k : BlockKinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.plan);
            WriteBytes(File(k), Lines(k, c.plan));
            k.dirty() = 1;
            ASSERT_EQ(k.load(dir.path(), k.base), c.result);
            EXPECT_EQ(k.dirty(), 0);
            EXPECT_EQ(Layout(k), WithPlaceholder(k, c.layout));
            ASSERT_EQ(k.save(dir.path(), k.base), 0);
            ASSERT_EQ(k.load(dir.path(), k.base), 0);
            EXPECT_EQ(Layout(k), WithPlaceholder(k, c.layout));
        }
    }
}

// A head whose count in memory disagrees with the rows after it is written with the rows that
// follow it, so that the reader gives every row back to its own head.
TEST_F(BlockFileTest, SaveWritesEachHeadWithTheRowsThatFollowIt) {
    for (const auto& k : BlockKinds()) {
        SCOPED_TRACE(k.name);
        WriteBytes(File(k), Lines(k, "H2 R R H1 R"));
        ASSERT_EQ(k.load(dir.path(), k.base), 0);
        k.rowCount(0) = 5;
        k.rowCount(3) = 0;
        ASSERT_EQ(k.save(dir.path(), k.base), 0);
        const std::string placeholder = CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0) + "\r\n";
        EXPECT_EQ(ReadBytes(File(k)), Lines(k, "H2 R R H1 R") + (k.placeholder ? placeholder : ""));
        ASSERT_EQ(k.load(dir.path(), k.base), 0);
        EXPECT_EQ(Layout(k), WithPlaceholder(k, "H2 R R H1 R"));
    }
}

// A full table stops the load at a head or at a row inside a block; the records read before stay,
// the last head with the rows that fitted.
TEST_F(BlockFileTest, CapacityStopsAtHeadsAndInsideBlocks) {
    struct Case {
        const char* plan;
        const char* layout;
    } cases[] = {{"H1 R H1 R", "H1 R H0"}, {"H3 R R R", "H2 R R"}, {"H1 R H0 H0", "H1 R H0"}};
    for (const auto& k : BlockKinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.plan);
            g_settings.*k.capacity = 3;
            const std::string file = Lines(k, c.plan);
            WriteBytes(File(k), file);
            EXPECT_EQ(k.load(dir.path(), k.base), -1);
            EXPECT_EQ(Layout(k), c.layout);
            EXPECT_EQ(ReadBytes(File(k)), file);
        }
    }
    g_settings.g_electiveClassCapacity = 2;
    const std::string classes = CrLf({Header('G'), ClassLine(GroupCode(1), 1, Code('C', 1)),
                                      ClassLine(GroupCode(2), 1, Code('C', 2)), ClassLine(GroupCode(3), 1, Code('C', 3))});
    WriteBytes(dir / "KLMSLCB0.DAT", classes);
    EXPECT_EQ(LoadElectiveClasses(dir.path(), kElectiveClassFileBase), -1);
    EXPECT_EQ(g_store.g_electiveClassCount, 2);
}

// Damaged lines of every loader: a number field cut short, a line longer than its layout (also
// beyond the 256-byte reading window), a double-byte character cut by its field's end, bytes that
// are no Shift-JIS, a number that did not fit (stars), a comma out of place. Each line is left out
// with result 2; the records around it stay; nothing is written.
TEST_F(BlockFileTest, DamagedLinesAreLeftOutForEveryLoader) {
    auto set = [](std::string line, int at, const std::string& bytes) { return line.replace(std::size_t(at), bytes.size(), bytes); };
    struct FileCase {
        const char* name;
        const char* base;
        int (*load)(const fs::path&, const std::string&);
        std::function<std::string(int)> good;
        std::function<int()> count;
        int kept;  // records after loading good(1), the damaged line and good(2)
        std::vector<std::pair<const char*, std::string>> damaged;
    };
    auto& s = g_store;
    const std::string course = CourseHead(Code('Q', 9), Sjis("名前"), 0, 5);
    const std::string student = StudentLine(Code('E', 9), 1, 0, 0, 10, Code('C', 1), Code('Q', 1), "");
    const std::string group = GroupLine(GroupCode(9), 0, 2, Num(3, 11), Sjis("群"), "", 0);
    const std::string entry = ClassLine(GroupCode(9), 2, Code('C', 1));
    const std::string window(300, 'x');
    std::vector<FileCase> files = {
        {"courses", kCourseFileBase, LoadCourses, [](int n) { return CourseHead(Code('Q', n), "c", 0, n); },
         [&] { return s.g_courseCount; }, 3,
         {{"number cut short", course.substr(0, 37)}, {"longer than the layout", course + "x"},
          {"beyond the window", course + window}, {"name ends inside a character", set(course, 30, "\x88")},
          {"no Shift-JIS", set(course, 11, "\xFF")}, {"stars", set(course, 32, "***")},
          {"comma missing", set(course, 35, " ")}, {"code not ASCII", set(course, 3, "\x88\x9F")}}},
        {"students", kStudentFileBase, LoadStudents,
         [](int n) { return StudentLine(Code('E', n), 0, 0, 0, 0, "", "", ""); }, [&] { return s.g_studentCount; }, 2,
         {{"number cut short", student.substr(0, 22)}, {"longer than the layout", student + "x"},
          {"beyond the window", student + window}, {"code ends inside a character", set(student, 34, "\x88")},
          {"no Shift-JIS", set(student, 26, "\xFF")}, {"stars", set(student, 21, "***")},
          {"star for the sex", set(student, 11, "*")}, {"comma missing", set(student, 24, " ")}}},
        {"elective groups", kElectiveGroupFileBase, LoadElectiveGroups,
         [](int n) { return GroupLine(GroupCode(n), 0, 1, Num(0, 11), "g", "", 0); },
         [&] { return s.g_electiveGroupCount; }, 2,
         {{"mark cut off", group.substr(0, 63)}, {"longer than the layout", group + "x"},
          {"beyond the window", group + window}, {"name ends inside a character", set(group, 50, "\x88")},
          {"no Shift-JIS", set(group, 31, "\xFF")}, {"stars", set(group, 15, "***")},
          {"comma missing", set(group, 30, " ")}, {"negative row count", set(group, 11, " -1")}}},
        {"elective classes", kElectiveClassFileBase, LoadElectiveClasses,
         [](int n) { return ClassLine(GroupCode(n), 1, Code('C', n)); }, [&] { return s.g_electiveClassCount; }, 2,
         {{"number cut short", entry.substr(0, 13)}, {"longer than the layout", entry + "x"},
          {"beyond the window", entry + window}, {"code ends inside a character", set(entry, 24, "\x88")},
          {"no Shift-JIS", set(entry, 16, "\xFF")}, {"stars", set(entry, 11, "***")},
          {"comma missing", set(entry, 14, " ")}}},
    };
    for (const auto& f : files) {
        for (const auto& [what, line] : f.damaged) {
            SCOPED_TRACE(std::string(f.name) + ": " + what);
            TempDir folder;
            const std::string file = CrLf({Header('G'), f.good(1), line, f.good(2)});
            const fs::path path = folder / (std::string(f.base) + ".DAT");
            WriteBytes(path, file);
            EXPECT_EQ(f.load(folder.path(), f.base), kLoadReadPartly);
            EXPECT_EQ(f.count(), f.kept);
            EXPECT_EQ(ReadBytes(path), file);
            EXPECT_EQ(FolderContents(folder.path()).size(), 1u);
        }
    }
}

// A damaged row is left out; its head keeps the rows around it.
TEST_F(BlockFileTest, DamagedRowIsLeftOutOfItsBlock) {
    for (const auto& k : BlockKinds()) {
        SCOPED_TRACE(k.name);
        WriteBytes(File(k), CrLf({Header('G'), k.head(1, 3), k.row(1), k.row(2) + "x", k.row(3), k.head(2, 0)}));
        EXPECT_EQ(k.load(dir.path(), k.base), kLoadReadPartly);
        EXPECT_EQ(Layout(k), WithPlaceholder(k, "H2 R R H0"));
    }
}

// A number that does not fit its field would be written as stars that nothing reads back: the
// save fails, the file and the modified flag stay as they were.
TEST_F(BlockFileTest, SaveRefusesNumbersThatDoNotFit) {
    auto& s = g_store;
    struct Case {
        const char* name;
        const char* base;
        std::string file;
        int (*load)(const fs::path&, const std::string&);
        int (*save)(const fs::path&, const std::string&);
        std::function<void()> spoil;
        std::function<int&()> dirty;
    } cases[] = {
        {"courses", kCourseFileBase, CrLf({Header('G'), CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0)}),
         LoadCourses, SaveCourses, [&] { s.g_courses[0].number = 1000; }, [&]() -> int& { return s.g_coursesDirty; }},
        {"students", kStudentFileBase, CrLf({Header('G'), StudentLine(Code('E', 1), 0, 0, 0, 0, "", "", "")}),
         LoadStudents, SaveStudents, [&] { s.g_students[0].sex = 10; }, [&]() -> int& { return s.g_studentsDirty; }},
        {"elective groups", kElectiveGroupFileBase,
         CrLf({Header('G'), GroupLine(GroupCode(1), 0, 1, Num(0, 11), "", "", 0)}), LoadElectiveGroups,
         SaveElectiveGroups, [&] { s.g_electiveGroups[0].totalUnits = -100; },
         [&]() -> int& { return s.g_electiveGroupsDirty; }},
        {"elective classes", kElectiveClassFileBase, CrLf({Header('G'), ClassLine(GroupCode(1), 1, Code('C', 1))}),
         LoadElectiveClasses, SaveElectiveClasses, [&] { s.g_electiveClasses[0].classCount = 1000; },
         [&]() -> int& { return s.g_electiveClassesDirty; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.base) + ".DAT");
        WriteBytes(path, c.file);
        ASSERT_EQ(c.load(dir.path(), c.base), 0);
        c.spoil();
        c.dirty() = 1;
        EXPECT_EQ(c.save(dir.path(), c.base), 2);
        EXPECT_EQ(c.dirty(), 1);
        EXPECT_EQ(ReadBytes(path), c.file);
    }
    EXPECT_EQ(FolderContents(dir.path()).size(), 4u);
}

// At the junior-high level the four tables do not exist: loaders and savers answer 1 and touch
// neither the tables nor the disk.
TEST(SeniorHighFilesAtJuniorHighTest, NothingIsTouched) {
    AllocateSmallTables(EDITION_JUNIOR_HIGH);
    TempDir dir;
    const std::string file = CrLf({Header('G'), CourseHead(Code('Q', 1), "c", 0, 1)});
    for (const char* base : {kCourseFileBase, kStudentFileBase, kElectiveClassFileBase, kElectiveGroupFileBase})
        WriteBytes(dir / (std::string(base) + ".DAT"), file);
    const auto before = FolderContents(dir.path());

    EXPECT_EQ(LoadCourses(dir.path(), kCourseFileBase), 1);
    EXPECT_EQ(LoadStudents(dir.path(), kStudentFileBase), 1);
    EXPECT_EQ(LoadElectiveClasses(dir.path(), kElectiveClassFileBase), 1);
    EXPECT_EQ(LoadElectiveGroups(dir.path(), kElectiveGroupFileBase), 1);
    g_store.g_courseCount = g_store.g_studentCount = g_store.g_electiveClassCount = g_store.g_electiveGroupCount = 1;
    EXPECT_EQ(SaveCourses(dir.path(), kCourseFileBase), 1);
    EXPECT_EQ(SaveStudents(dir.path(), kStudentFileBase), 1);
    EXPECT_EQ(SaveElectiveClasses(dir.path(), kElectiveClassFileBase), 1);
    EXPECT_EQ(SaveElectiveGroups(dir.path(), kElectiveGroupFileBase), 1);

    EXPECT_TRUE(g_store.g_courses.empty());
    EXPECT_TRUE(g_store.g_students.empty());
    EXPECT_TRUE(g_store.g_electiveClasses.empty());
    EXPECT_TRUE(g_store.g_electiveGroups.empty());
    EXPECT_EQ(FolderContents(dir.path()), before);
}

TEST_F(BlockFileTest, MissingFileAndForeignHeader) {
    for (const auto& k : BlockKinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.load(dir.path(), k.base), 1);
        EXPECT_EQ(k.count(), 0);
        WriteBytes(File(k), CrLf({Header('X'), k.head(1, 0)}));
        EXPECT_EQ(k.load(dir.path(), k.base), 2);
        EXPECT_EQ(k.count(), 0);
        fs::remove(File(k));
    }
}
}  // namespace

namespace {
// Blank numbers read as 0 in every file of heads and rows and in the elective-group class entries
// (a type-1 header changes nothing: these files have one layout); each file loads whole and is
// written back with the numbers written out.
TEST_F(BlockFileTest, BlankNumbersLoadWholeAndAreResavedAsZero) {
    struct Case {
        const char* base;
        int (*load)(const fs::path&, const std::string&);
        int (*save)(const fs::path&, const std::string&);
        std::string line, written;
    } cases[] = {
        {kCourseFileBase, LoadCourses, SaveCourses, Code('Q', 1) + "," + Pad("c", 20) + ",   ,   ," + Pad("", 10),
         CourseHead(Code('Q', 1), "c", 0, 0)},
        {kStudentFileBase, LoadStudents, SaveStudents,
         Code('E', 1) + ", ,   ,   ,   ," + Code('C', 1) + "," + Code('Q', 1) + "," + Pad("", 10),
         StudentLine(Code('E', 1), 0, 0, 0, 0, Code('C', 1), Code('Q', 1), "")},
        {kElectiveGroupFileBase, LoadElectiveGroups, SaveElectiveGroups,
         GroupCode(1) + ",   ,   ," + Pad("", 11) + "," + Pad("g", 20) + "," + Pad("", 10) + ", ",
         GroupLine(GroupCode(1), 0, 0, Num(0, 11), "g", "", 0)},
        {kElectiveClassFileBase, LoadElectiveClasses, SaveElectiveClasses, GroupCode(1) + ",   ," + Code('C', 1),
         ClassLine(GroupCode(1), 0, Code('C', 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const fs::path file = dir / (std::string(c.base) + ".DAT");
        WriteBytes(file, CrLf({Header('1'), c.line}));
        ASSERT_EQ(c.load(dir.path(), c.base), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(c.save(dir.path(), c.base), 0);
        std::vector<std::string> written{Header('G'), c.written};
        // The courses keep their placeholder last.
        if (std::string(c.base) == kCourseFileBase) written.push_back(CourseHead(kNoneCourseCode, kNoneCourseName, 0, 0));
        EXPECT_EQ(ReadBytes(file), CrLf(written));
    }
}
}  // namespace
