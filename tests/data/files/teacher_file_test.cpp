#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/teacher_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
std::string Bytes(const char* field, std::size_t n) { return std::string(field, n); }
const TeacherRec& Teacher(int n) { return g_store.g_teachers[std::size_t(n - 1)]; }

const std::string kHi = kTeacherPartTimeText;   // 非
const std::string kJo = kTeacherFullTimeText;   // 常

// The numbers from byte 88 of types 12 to 17: consecutive 4, per day 5, per week 20, part-time,
// supervision count 3, further counts 1 and 2.
std::string Tail(const std::string& partTime = kHi) { return "  4,  5, 20," + partTime + ",  3,  1,  2"; }

// Lines of each layout for teacher n (1 to 9), with duty, meeting and class codes of the same number.
std::string Type1Line(int n) {
    const std::string d = "000" + std::to_string(n);
    return "T" + d + ",A" + d + ",S" + d + ",M" + d + ",M9999,C" + d + "," + Tail();
}
std::string Type5Line(int n) {
    const std::string d = "000" + std::to_string(n) + "00000";
    return "T" + d + ",A" + d + ",S" + d + ",M" + d + ",M999999999,C" + d + "," + Tail();
}
std::string Type12Line(int n) {
    const std::string d = "000" + std::to_string(n) + "00000";
    return "T" + d + ",A" + d + ",A999999999,S" + d + ",M" + d + ",M000900000,M999999999,C" + d + "," + Tail();
}
std::string Type14Line(int n) {
    const std::string d = "000" + std::to_string(n) + "00000";
    return "T" + d + ",S" + d + ",M" + d + ",M000900000,M999999999,M000800000,M999999999,C" + d + "," + Tail();
}
std::string Type16Line(int n, const std::string& order = "   12") { return Type14Line(n) + "," + order; }

class TeacherFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // Teachers 1 to 5 and the none teacher have dictionary entries; teacher 6 has none.
        std::vector<std::string> codes{"T000100000", "T000200000", "T000300000", "T000400000", "T000500000", "T999999999"};
        std::sort(codes.begin(), codes.end());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            CodeDictRec e{};
            std::memcpy(e.code, codes[i].data(), 10);
            std::memset(e.name, ' ', sizeof e.name);
            std::memset(e.abbreviation, ' ', sizeof e.abbreviation);
            g_store.g_codeDict[i] = e;
        }
        g_store.g_codeDictCount = int(codes.size());
    }

    fs::path File() const { return dir_ / "KLMTEAB0.DAT"; }
    void Write(char type, const std::vector<std::string>& lines) {
        std::vector<std::string> all{Header(type)};
        all.insert(all.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(all));
    }
    int Load() { return LoadTeachers(dir_.path(), "KLMTEAB0"); }
    int Save() { return SaveTeachers(dir_.path(), "KLMTEAB0"); }

    TempDir dir_;
};

void ExpectCommonFields(const TeacherRec& t) {
    EXPECT_EQ(Bytes(t.code, 10), "T000100000");
    EXPECT_EQ(Bytes(t.subjectArea, 10), "S000100000");
    EXPECT_EQ(Bytes(t.meetings[0], 10), "M000100000");
    EXPECT_EQ(Bytes(t.homeroomClass, 10), "C000100000");
    EXPECT_EQ(t.consecutiveLimit, 4);
    EXPECT_EQ(t.periodsPerDay, 5);
    EXPECT_EQ(t.periodsPerWeek, 20);
    EXPECT_EQ(t.flags, TEACHER_FLAG_PART_TIME);
    EXPECT_EQ(t.selfStudyCount, 3);
    EXPECT_EQ(t.examCount, 1);
    EXPECT_EQ(t.annualExamCount, 2);
}

}  // namespace

// Every layout the writer can write is read back by the reader, and written again byte for byte.
TEST_F(TeacherFileTest, RoundTripPerWrittenLayout) {
    struct Case {
        int setting;
        char header;
        std::string (*line)(int);
        int dirtyAfterLoad;
        int displayOrder;
    } cases[] = {
        {4, '1', Type1Line, 1, 0},
        {5, '5', Type5Line, 0, 0},
        {8, '8', Type5Line, 0, 0},
        {12, 'C', Type12Line, 0, 0},
        {14, 'E', Type14Line, 0, 0},
        {15, 'F', [](int n) { return Type16Line(n); }, 0, 12},
        {16, 'G', [](int n) { return Type16Line(n); }, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Write(c.header, {c.line(1), c.line(2)});
        const std::string before = ReadBytes(File());
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_teacherCount, 2);
        ExpectCommonFields(Teacher(1));
        EXPECT_EQ(Bytes(Teacher(2).code, 10), "T000200000");
        EXPECT_EQ(Teacher(1).displayOrder, c.displayOrder);
        EXPECT_EQ(g_store.g_teachersDirty, c.dirtyAfterLoad);

        g_settings.g_fileFormatType = c.setting;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_EQ(g_store.g_teachersDirty, 0);
    }
}

// The older layouts lack meetings 3 to 5 (types 1, 5, 8) or 4 and 5 (type 12); left blank, they
// made the teacher unreadable once saved in the newest layout, which requires an M code in all five.
TEST_F(TeacherFileTest, OldLayoutTeacherKeptAfterResaveInNewestLayout) {
    struct Case {
        char header;
        std::string line;
        int firstLacking;  // meetings from this one (0-based) on are not in the layout
        const char* secondDuty;
    } cases[] = {
        {'1', Type1Line(1), 2, "A999999999"},
        {'5', Type5Line(1), 2, "A999999999"},
        {'8', Type5Line(1), 2, "A999999999"},
        {'C', Type12Line(1), 3, "A999999999"},
        {'E', Type14Line(1), 5, "          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Write(c.header, {c.line});
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_teacherCount, 1);
        for (int k = c.firstLacking; k < 5; ++k) EXPECT_EQ(Bytes(Teacher(1).meetings[k], 10), "M999999999") << k;
        EXPECT_EQ(Bytes(Teacher(1).duties[1], 10), c.secondDuty);

        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_teacherCount, 1);
        ExpectCommonFields(Teacher(1));
    }
}

// A teacher whose duties or meetings were never set (blank, as a new teacher's duties are) is
// written with none codes, so that every layout reads it back.
TEST_F(TeacherFileTest, NeverSetCodesWrittenAsNoneInEveryLayout) {
    TeacherRec t{};
    std::memcpy(t.code, "T000300000", 10);
    std::memcpy(t.subjectArea, "S000100000", 10);
    std::memcpy(t.homeroomClass, "C000100000", 10);
    std::memcpy(t.meetings[0], "M000100000", 10);
    std::memset(t.meetings[1], ' ', 10);
    std::memset(t.duties[0], ' ', 10);  // duty 2 and meetings 3 to 5 stay NUL bytes
    t.periodsPerDay = 5;
    for (int setting : {4, 5, 8, 12, 14, 15, 16}) {
        SCOPED_TRACE(setting);
        g_store.g_teachers[0] = t;
        g_store.g_teacherCount = 1;
        g_settings.g_fileFormatType = setting;
        ASSERT_EQ(Save(), 0);
        const std::string bytes = ReadBytes(File());
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_teacherCount, 1);
        EXPECT_EQ(Bytes(Teacher(1).code, 10), "T000300000");
        EXPECT_EQ(Bytes(Teacher(1).meetings[1], 10), "M999999999");
        EXPECT_EQ(Teacher(1).periodsPerDay, 5);
    }
}

TEST_F(TeacherFileTest, Type1CodesWidenedAndTableMarkedModified) {
    Write('1', {"T0012,A9999,S0001,M9999,M0002,C0003,  4,  5, 20",  // ends before the part-time text
                "T0001,A0001,S0001,M0001,M0002,C0001,  1,  2,  3," + kHi});  // ends before the counts
    g_store.g_codeDict[0] = CodeDictRec{};
    std::memcpy(g_store.g_codeDict[0].code, "T000100000", 10);
    std::memcpy(g_store.g_codeDict[1].code, "T001200000", 10);
    g_store.g_codeDictCount = 2;
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_teacherCount, 2);
    const TeacherRec& a = Teacher(1);
    EXPECT_EQ(Bytes(a.code, 10), "T001200000");
    EXPECT_EQ(Bytes(a.duties[0], 10), "A999999999");
    EXPECT_EQ(Bytes(a.subjectArea, 10), "S000100000");
    EXPECT_EQ(Bytes(a.meetings[0], 10), "M999999999");
    EXPECT_EQ(Bytes(a.meetings[1], 10), "M000200000");
    EXPECT_EQ(Bytes(a.homeroomClass, 10), "C000300000");
    EXPECT_EQ(a.periodsPerWeek, 20);
    EXPECT_EQ(a.flags, 0);
    EXPECT_EQ(a.selfStudyCount, 0);
    EXPECT_EQ(Teacher(2).flags, TEACHER_FLAG_PART_TIME);
    EXPECT_EQ(Teacher(2).selfStudyCount, 0);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

TEST_F(TeacherFileTest, SkipRules) {
    std::string blankHomeroom = Type16Line(3);
    blankHomeroom.replace(77, 10, std::string(10, ' '));
    std::string wrongMeeting = Type16Line(4);
    wrongMeeting[44] = 'X';
    std::string shifted = std::string(" ").append(Type16Line(5));
    Write('G', {
                   Type16Line(1),
                   Type16Line(6),        // no dictionary entry
                   Type16Line(2),
                   "T999999999,S999999999,M999999999,M999999999,M999999999,M999999999,M999999999,C999999999," +
                       Tail() + ",    0",  // the none teacher
                   blankHomeroom,
                   wrongMeeting,
                   shifted,
                   "",
                   "; a remark",
               });
    // The none teacher holds no record; the others are left out and make the load a partial one.
    ASSERT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 4);
    EXPECT_EQ(LastLoadTally().droppedRecords, 1);
    ASSERT_EQ(g_store.g_teacherCount, 2);
    EXPECT_EQ(Bytes(Teacher(1).code, 10), "T000100000");
    EXPECT_EQ(Bytes(Teacher(2).code, 10), "T000200000");

    // The kind letters are looked for where the file's type puts them: a type-14 line in a type-12
    // file is not a teacher, nor is any line of a file without a header.
    Write('C', {Type14Line(1), Type12Line(2)});
    ASSERT_EQ(Load(), kLoadReadPartly);
    ASSERT_EQ(g_store.g_teacherCount, 1);
    EXPECT_EQ(Bytes(Teacher(1).code, 10), "T000200000");
    WriteBytes(File(), CrLf({Type16Line(1), Type16Line(2)}));
    EXPECT_EQ(Load(), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_teacherCount, 0);
}

TEST_F(TeacherFileTest, PartTimeText) {
    struct Case {
        std::string text;
        int flags;
    } cases[] = {{kHi, TEACHER_FLAG_PART_TIME}, {kJo, 0}, {"  ", 0}};
    for (const auto& c : cases) {
        Write('G', {Type14Line(1).substr(0, 88) + Tail(c.text) + ",    1"});
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_teacherCount, 1);
        EXPECT_EQ(Teacher(1).flags, c.flags) << Utf8(c.text);

        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()).substr(29 + 100, 2), c.flags ? kHi : kJo);
    }
    // Bytes that are no Shift-JIS text are damage.
    for (const std::string& text : {kHi.substr(0, 1) + " ", std::string("\xFF\xFF")}) {
        Write('G', {Type14Line(1).substr(0, 88) + Tail(text) + ",    1"});
        EXPECT_EQ(Load(), kLoadNotDataFile);
        EXPECT_EQ(g_store.g_teacherCount, 0);
    }
}

TEST_F(TeacherFileTest, DisplayOrderKeptOnlyByNewestLayouts) {
    Write('G', {Type16Line(1, "  345"), Type16Line(2, "   -7")});
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Teacher(1).displayOrder, 345);
    EXPECT_EQ(Teacher(2).displayOrder, -7);

    g_settings.g_fileFormatType = 14;
    ASSERT_EQ(Save(), 0);
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_teacherCount, 2);
    EXPECT_EQ(Teacher(1).displayOrder, 0);
}

// A type-12 teacher saved in the newest layout loses its duties and keeps its three meetings;
// meetings 4 and 5 are written as the record holds them.
TEST_F(TeacherFileTest, Type12ToNewestLayout) {
    Write('C', {Type12Line(1)});
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Bytes(Teacher(1).duties[0], 10), "A000100000");
    EXPECT_EQ(Bytes(Teacher(1).meetings[1], 10), "M000900000");
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()),
              CrLf({Header('G'), "T000100000,S000100000,M000100000,M000900000,M999999999,M999999999,M999999999,"
                                 "C000100000," + Tail() + ",    0"}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Bytes(Teacher(1).duties[0], 10), "          ");
}

TEST_F(TeacherFileTest, CapacityStopsTheLoadAndKeepsWhatWasRead) {
    g_settings.g_teacherCapacity = 2;
    Write('1', {Type1Line(1), Type1Line(6), Type1Line(2), Type1Line(6), Type1Line(3), Type1Line(4)});
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Load(), -1);
    ASSERT_EQ(g_store.g_teacherCount, 2);
    EXPECT_EQ(Bytes(Teacher(1).code, 10), "T000100000");
    EXPECT_EQ(Bytes(Teacher(2).code, 10), "T000200000");
    // The cut table is not marked for writing, though the file is of type 1: the teachers it could
    // not hold stay in the file.
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_EQ(FolderContents(dir_.path()), before);

    // A teacher without a dictionary entry would not be kept and so does not stop the load.
    Write('1', {Type1Line(1), Type1Line(2), Type1Line(6)});
    EXPECT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(g_store.g_teacherCount, 2);
}

TEST_F(TeacherFileTest, MissingAndForeignFilesLoadNothing) {
    g_store.g_teachersDirty = 1;
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(g_store.g_teacherCount, 0);
    EXPECT_EQ(g_store.g_teachersDirty, 0);

    Write('X', {Type16Line(1)});
    g_store.g_teachersDirty = 1;
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_teacherCount, 0);
    EXPECT_EQ(g_store.g_teachersDirty, 0);
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

TEST_F(TeacherFileTest, DamagedLinesAreLeftOut) {
    std::string stars = Type16Line(3);
    stars.replace(88, 3, "***");
    stars.replace(115, 5, "*****");
    std::string cutPartTime = Type16Line(4);
    cutPartTime.replace(100, 2, kHi.substr(0, 1) + ",");  // a lead byte before the comma
    const std::string invalid = Type14Line(5).substr(0, 88) + Tail("\x80\xFD") + ",    1";
    std::string nul = Type16Line(3);
    nul[5] = '\0';
    for (const std::string& line : {
             Type16Line(1).substr(0, 77),            // truncated before the homeroom
             Type16Line(1).substr(0, 91),            // truncated after the consecutive limit
             Type16Line(1).substr(0, 119),           // truncated inside the display order
             Type16Line(2) + std::string(300, 'x'),  // over-long
             stars, cutPartTime, invalid, nul}) {
        SCOPED_TRACE(line);
        Write('G', {Type16Line(5), line});
        const auto before = FolderContents(dir_.path());
        ASSERT_EQ(Load(), kLoadReadPartly);
        ASSERT_EQ(g_store.g_teacherCount, 1);
        EXPECT_EQ(Bytes(Teacher(1).code, 10), "T000500000");
        EXPECT_EQ(g_store.g_teachersDirty, 0);
        EXPECT_EQ(FolderContents(dir_.path()), before);
    }
}

TEST_F(TeacherFileTest, SaveWritesOnlyTeachersAndHonoursWriteRefusal) {
    Write('G', {Type16Line(2), Type16Line(1)});
    ASSERT_EQ(Load(), 0);
    std::memcpy(g_store.g_teachers[2].code, "X000000001", 10);  // a record that is no teacher
    g_store.g_teacherCount = 3;
    g_settings.g_fileFormatType = 0;  // no layout set: the newest is written
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), CrLf({Header('G'), Type16Line(2), Type16Line(1)}));

    g_settings.g_updateSetting = kUpdateOff;
    g_store.g_teachersDirty = 1;
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_store.g_teachersDirty, 1);
}

namespace {
// Lines that the layouts allow but our writer never writes, each loaded whole and written back in
// the writer's layout: blank numbers read as 0, type-1 lines that end after the weekly limit or
// after the part-time text, and the none teacher's line alone.
TEST_F(TeacherFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    const std::string codes16 = "T000100000,S000100000,M000100000,M999999999,M999999999,M999999999,M999999999,C000100000,";
    const std::string codes1 = "T0001,A0001,S0001,M0001,M9999,C0001,";
    struct Case {
        const char* name;
        char header;
        std::vector<std::string> lines;
        std::string written;
    } cases[] = {
        {"blank numbers", 'G', {codes16 + "   ,   ,   ," + kJo + ",   ,   ,   ,     "},
         codes16 + "  0,  0,  0," + kJo + ",  0,  0,  0,    0"},
        {"type 1 ending after the weekly limit", '1', {codes1 + "  4,  5, 20"},
         codes16 + "  4,  5, 20," + kJo + ",  0,  0,  0,    0"},
        {"type 1 ending after the part-time text", '1', {codes1 + "  4,  5, 20," + kHi},
         codes16 + "  4,  5, 20," + kHi + ",  0,  0,  0,    0"},
        {"the none teacher alone", 'G', {"T999999999", Type16Line(1, "    0")}, Type16Line(1, "    0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.header, c.lines);
        ASSERT_EQ(Load(), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf({Header('G'), c.written}));
    }
}
}  // namespace
