#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/lesson_file.h"
#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
std::string Field(const char* bytes, int n) { return std::string(bytes, std::size_t(n)); }

std::string Pad(const std::string& s, int width) {
    std::string r = s.substr(0, std::size_t(width));
    r.resize(std::size_t(width), ' ');
    return r;
}

std::string Num(int value) {
    char b[3];
    IntToField(value, 3, b);
    return std::string(b, 3);
}

// The fields of one line, composed independently of the writer.
struct LineFields {
    std::string code, subject, area;
    int rowCount;
    std::string teacher, room;
    int classes = 1, block = 1, hours = 2, preference = 0, week2 = 0, elective = 0;
};

std::string Line(const LineFields& f, int width = 10) {
    return Pad(f.code, width) + "," + Pad(f.subject, width) + "," + Pad(f.area, width) + "," + Num(f.rowCount) + "," +
           Pad(f.teacher, width) + "," + Pad(f.room, width) + "," + Num(f.classes) + "," + Num(f.block) + "," +
           Num(f.hours) + "," + Num(f.preference) + "," + Num(f.week2) + "," + Num(f.elective);
}

LineFields HeadFields(const std::string& code, int rowCount, int preference = 0) {
    return {code, "L000000001", "S000000001", rowCount, "T000000001", "R000000001", 1, 1, 2, preference};
}
LineFields ContFields(const std::string& teacher = "T000000002") {
    return {"LCONT", "", "S000000001", 0, teacher, "R999999999", 1, 1, 2};
}
std::string Head(const std::string& code, int rowCount, int preference = 0) {
    return Line(HeadFields(code, rowCount, preference));
}
std::string Cont(const std::string& teacher = "T000000002") { return Line(ContFields(teacher)); }

// The rows of the table as "code rowCount".
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < g_store.g_lessonCount; ++i) {
        const LessonRec& r = g_store.g_lessons[std::size_t(i)];
        rows.push_back(FieldText(r.code, 10) + " " + std::to_string(r.rowCount));
    }
    return rows;
}

class LessonFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        std::memcpy(g_store.g_teachers[0].code, "T000000001", 10);
        std::memcpy(g_store.g_teachers[1].code, "T000000002", 10);
        g_store.g_teacherCount = 2;
        std::memcpy(g_store.g_rooms[0].code, "R000000001", 10);
        g_store.g_roomCount = 1;
    }

    void Write(const std::string& bytes) { WriteBytes(dir / "KLMLESB0.DAT", bytes); }
    std::string Read() { return ReadBytes(dir / "KLMLESB0.DAT"); }
    int Load() { return LoadLessons(dir.path(), kLessonFileBase); }
    int Save() { return SaveLessons(dir.path(), kLessonFileBase); }
    // Read for a caller's own, the file gives the rows and the result of the load just made, naming
    // no teacher or room of the tables in memory, and the lesson table stays as the load left it.
    void ExpectOwnRowsAsLoaded(int loadResult) {
        const auto fields = [](const LessonRec& r) {
            return Field(r.code, 10) + Field(r.subjectCode, 10) + Field(r.subjectAreaCode, 10) +
                   Field(r.teacherCode, 10) + Field(r.roomCode, 10) + " " + std::to_string(r.rowCount) + " " +
                   std::to_string(r.classCount) + " " + std::to_string(r.blockLength) + " " + std::to_string(r.hours) +
                   " " + std::to_string(r.preference) + " " + std::to_string(r.week2Change) + " " +
                   std::to_string(r.elective);
        };
        const std::vector<std::string> loaded = Rows();
        std::vector<LessonRec> rows;
        EXPECT_EQ(ReadLessonRows(dir.path(), kLessonFileBase, rows), loadResult);
        EXPECT_EQ(Rows(), loaded);
        ASSERT_EQ(int(rows.size()), g_store.g_lessonCount);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(fields(rows[i]), fields(g_store.g_lessons[i])) << i;
            EXPECT_EQ(rows[i].teacherIndex, 0) << i;
            EXPECT_EQ(rows[i].roomIndex, 0) << i;
        }
    }

    TempDir dir;
};

TEST_F(LessonFileTest, LineLayoutOfHeadsAndRows) {
    LessonRec head{};
    SetField(head.code, "L0001");
    SetField(head.subjectCode, "L000700000");
    SetField(head.subjectAreaCode, "S000300000");
    SetField(head.teacherCode, "T001200000");
    SetField(head.roomCode, "R999999999");
    head.rowCount = 2;
    head.classCount = 3;
    head.blockLength = 2;
    head.hours = 4;
    head.preference = 21;
    head.week2Change = -2;
    head.elective = 1;
    char line[kDataLineWidth];
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(FormatLessonLine(head, line), 82);
    EXPECT_STREQ(line, "L0001     ,L000700000,S000300000,  2,T001200000,R999999999,  3,  2,  4, 21, -2,  1");
    g_settings.g_fileFormatType = 4;
    ASSERT_EQ(FormatLessonLine(head, line), 57);
    EXPECT_STREQ(line, "L0001,L0007,S0003,  2,T0012,R9999,  3,  2,  4, 21, -2,  1");
    // The helper that composes the fixtures agrees with these columns.
    EXPECT_EQ(Line({"L0001", "L000000007", "S000000003", 2, "T000000012", "R999999999", 3, 2, 4, 21, -2, 1}),
              "L0001     ,L000000007,S000000003,  2,T000000012,R999999999,  3,  2,  4, 21, -2,  1");
}

// Every layout the writer writes is read back and written again byte for byte, LCONT rows with
// their heads.
TEST_F(LessonFileTest, EveryWrittenLayoutRoundTrips) {
    struct Layout {
        int setting;
        char header;
    } layouts[] = {{4, '1'}, {5, '5'}, {8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.setting);
        const int width = l.setting == 4 ? 5 : 10;
        LineFields second = HeadFields("L0002", 1, 29);
        second.week2 = -3;
        second.elective = 1;
        second.teacher = "T999999999";
        LineFields cont = ContFields();
        cont.area = "S000000002";
        const std::string file = CrLf({l.setting == 4 ? Header('1') : Header(l.header),
                                       Line(HeadFields("L0001", 3, 5), width), Line(cont, width),
                                       Line(ContFields("T000000001"), width), Line(second, width)});
        Write(file);
        ASSERT_EQ(Load(), 0);
        // Lesson codes are a letter and four digits at every width; pieces refer to them so.
        const std::string l1 = "L0001", l2 = "L0002";
        EXPECT_EQ(Rows(), (std::vector<std::string>{l1 + " 3", "LCONT 0", "LCONT 0", l2 + " 1"}));
        EXPECT_EQ(g_store.g_lessonsDirty, l.setting == 4 ? 1 : 0);
        g_settings.g_fileFormatType = l.setting;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(Read(), file);
        EXPECT_EQ(g_store.g_lessonsDirty, 0);
    }
}

TEST_F(LessonFileTest, OldLayoutIsWidenedAndMarkedModified) {
    LineFields head{"L0001", "L0007", "S0003", 2, "T0001", "R9999", 3, 2, 4, 9};
    LineFields cont{"LCONT", "", "S0004", 0, "T9999", "R0001", 3, 2, 4};
    Write(CrLf({Header('1'), Line(head, 5), Line(cont, 5)}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_lessonCount, 2);
    const LessonRec& h = g_store.g_lessons[0];
    EXPECT_EQ(Field(h.code, 10), "L0001     ");
    EXPECT_EQ(Field(h.subjectCode, 10), "L000700000");
    EXPECT_EQ(Field(h.subjectAreaCode, 10), "S000300000");
    EXPECT_EQ(Field(h.teacherCode, 10), "T000100000");
    EXPECT_EQ(h.roomIndex, ROOM_INDEX_NO_ROOM);
    EXPECT_EQ(h.preference, 9);
    const LessonRec& c = g_store.g_lessons[1];
    EXPECT_EQ(Field(c.code, 10), "LCONT     ");
    EXPECT_EQ(Field(c.subjectCode, 10), "          ");
    EXPECT_EQ(Field(c.teacherCode, 10), "T999999999");
    EXPECT_EQ(g_store.g_lessonsDirty, 1);

    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(Read(), CrLf({Header('G'),
                            Line({"L0001", "L000700000", "S000300000", 2, "T000100000", "R999999999", 3, 2, 4, 9}),
                            Line({"LCONT", "", "S000400000", 0, "T999999999", "R000100000", 3, 2, 4})}));
}

// The subject area of an LCONT row is written in the old layout too, and was not read back.
TEST_F(LessonFileTest, OldLayoutContRowKeepsItsSubjectArea) {
    Write(CrLf({Header('1'), Line({"L0001", "L0007", "S0003", 2, "T0001", "R0001"}, 5),
                Line({"LCONT", "", "S0004", 0, "T0002", "R0001"}, 5)}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_lessonCount, 2);
    EXPECT_EQ(Field(g_store.g_lessons[1].subjectAreaCode, 10), "S000400000");

    // A blank subject area stays blank: widened, it once became "     00000".
    Write(CrLf({Header('1'), Line({"L0001", "L0007", "S0003", 2, "T0001", "R0001"}, 5),
                Line({"LCONT", "", "", 0, "T0002", "R0001"}, 5)}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Field(g_store.g_lessons[1].subjectAreaCode, 10), "          ");
}

TEST_F(LessonFileTest, FieldsOfHeadsAndRows) {
    LineFields head{"L0001", "L000000001", "S000000001", 2, "T000000002", "R000000009", 3, 2, 6, 45, -4, 1};
    LineFields cont{"LCONT", "L000000001", "S000000001", 7, "T000000009", "R000000001", 2, 1, 3, 25, 5, 1};
    Write(CrLf({Header('G'), Line(head), Line(cont)}));
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_lessonCount, 2);
    const LessonRec& h = g_store.g_lessons[0];
    EXPECT_EQ(h.rowCount, 2);
    EXPECT_EQ(h.teacherIndex, 2);
    EXPECT_EQ(h.roomIndex, INDEX_UNKNOWN);
    EXPECT_EQ(h.classCount, 3);
    EXPECT_EQ(h.blockLength, 2);
    EXPECT_EQ(h.hours, 6);
    EXPECT_EQ(h.preference, 0);  // 45 is no preference
    EXPECT_EQ(h.week2Change, -4);
    EXPECT_EQ(h.elective, 1);
    EXPECT_EQ(h.errorBits, 0);
    const LessonRec& c = g_store.g_lessons[1];
    EXPECT_EQ(c.rowCount, 0);
    EXPECT_EQ(c.preference, 0);
    EXPECT_EQ(Field(c.subjectCode, 10), "          ");
    EXPECT_EQ(c.teacherIndex, INDEX_UNKNOWN);
    EXPECT_EQ(c.roomIndex, 1);
    EXPECT_EQ(c.classCount, 2);
    EXPECT_EQ(c.hours, 3);

    // Preferences 1 to 30 are kept; a head counts itself at least; numbers with stars are damage.
    const std::string zeros = "L0002     ,L000000001,S000000001,  0,T000000001,R000000001,  0,  1,  0, 30,  0,  0";
    const std::string stars = "L0004     ,L000000001,S000000001,***,T000000001,R000000001,***,  1,***, 30,***,***";
    Write(CrLf({Header('G'), zeros, Head("L0003", 1, 1), stars}));
    ASSERT_EQ(Load(), kLoadReadPartly);
    ASSERT_EQ(g_store.g_lessonCount, 2);
    EXPECT_EQ(g_store.g_lessons[0].rowCount, 1);
    EXPECT_EQ(g_store.g_lessons[0].classCount, 0);
    EXPECT_EQ(g_store.g_lessons[0].preference, 30);
    EXPECT_EQ(g_store.g_lessons[1].preference, 1);
}

// LCONT rows stay with their head; a head's row count is set to the rows that follow it. Rows that
// disagree with their head's count, rows of no head and lines that are not lessons make the load a
// partial one.
TEST_F(LessonFileTest, ContRowsStayWithTheirHead) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
        int result;
    } cases[] = {
        {"fewer rows than the count, then a head",
         {Head("L0001", 3), Cont(), Head("L0002", 1)},
         {"L0001 2", "LCONT 0", "L0002 1"}, kLoadReadPartly},
        {"the file ends before the rows of the count",
         {Head("L0001", 2), Cont(), Head("L0002", 3), Cont()},
         {"L0001 2", "LCONT 0"}, kLoadReadPartly},
        {"rows before the first head", {Cont(), Cont(), Head("L0001", 1)}, {"L0001 1"}, kLoadReadPartly},
        {"rows of a head with the none subject name",
         {Line({"L0001", "L999999999", "S000000001", 2, "T000000001", "R000000001"}), Cont(), Head("L0002", 1)},
         {"L0002 1"}, kLoadReadPartly},
        {"rows of a line that is not a head",
         {Head("L0001", 1), Line({"L0002", "L000000001", "S000000001", 2, "          ", "R000000001"}), Cont()},
         {"L0001 1"}, kLoadReadPartly},
        {"more rows than the count", {Head("L0001", 1), Cont(), Cont(), Head("L0002", 2), Cont()},
         {"L0001 3", "LCONT 0", "LCONT 0", "L0002 2", "LCONT 0"}, kLoadReadPartly},
        {"a row count of stars", {Head("L0001", 1).replace(33, 3, "***"), Cont()}, {}, kLoadNotDataFile},
        {"a blank line inside the rows", {Head("L0001", 3), Cont(), "", Cont()}, {"L0001 3", "LCONT 0", "LCONT 0"},
         kLoadRead},
        {"a line of another kind ends the rows", {Head("L0001", 3), Cont(), "X", Cont()}, {"L0001 2", "LCONT 0"},
         kLoadReadPartly},
        {"rows as many as the count", {Head("L0001", 3), Cont(), Cont(), Head("L0002", 1)},
         {"L0001 3", "LCONT 0", "LCONT 0", "L0002 1"}, kLoadRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines{Header('G')};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write(CrLf(lines));
        EXPECT_EQ(Load(), c.result);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(g_store.g_lessonsDirty, 0);
    }
    // Without a line end after the last row the short lesson is dropped all the same.
    std::string bytes = CrLf({Header('G'), Head("L0001", 1), Head("L0002", 3), Cont()});
    Write(bytes.substr(0, bytes.size() - 2));
    EXPECT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"L0001 1"}));
}

TEST_F(LessonFileTest, FilesWithoutAHeaderOrOfAnotherTypeHoldNoLessons) {
    Write(CrLf({Head("L0001", 1), Head("L0002", 1)}));
    EXPECT_EQ(Load(), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_lessonCount, 0);
    Write(CrLf({Header('H'), Head("L0001", 1)}));
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(g_store.g_lessonCount, 1);
    Write(CrLf({Header('1'), Head("L0001", 1)}));
    EXPECT_EQ(Load(), kLoadNotDataFile) << "lines of the newest layout under a type-1 header";
    EXPECT_EQ(g_store.g_lessonCount, 0);
    Write(CrLf({Header('Z'), Head("L0001", 1)}));
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_lessonCount, 0);
    std::error_code ec;
    fs::remove(dir / "KLMLESB0.DAT", ec);
    EXPECT_EQ(Load(), 1);
}

// A lesson is kept whole or not at all when the table fills; the lessons before it stay.
TEST_F(LessonFileTest, FullTableKeepsWholeLessonsOnly) {
    struct Case {
        const char* what;
        int capacity;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    } cases[] = {
        {"full at a head", 3, {Head("L0001", 2), Cont(), Head("L0002", 1), Head("L0003", 1)},
         {"L0001 2", "LCONT 0", "L0002 1"}},
        {"full inside the rows of a lesson", 4, {Head("L0001", 2), Cont(), Head("L0002", 3), Cont(), Cont()},
         {"L0001 2", "LCONT 0"}},
        {"full at a row beyond the count", 2, {Head("L0001", 2), Cont(), Cont()}, {"L0001 2", "LCONT 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_settings.g_lessonCapacity = c.capacity;
        std::vector<std::string> lines{Header('G')};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write(CrLf(lines));
        const auto before = FolderContents(dir.path());
        EXPECT_EQ(Load(), -1);
        EXPECT_EQ(Rows(), c.rows);
        ExpectOwnRowsAsLoaded(-1);
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

// Damaged lines: a partial load, every good lesson kept, nothing written. A damaged line ends the
// lesson it interrupts.
TEST_F(LessonFileTest, DamagedLines) {
    const std::string head = Head("L0002", 2);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    } cases[] = {
        {"truncated head with its row", {head.substr(0, 60), Cont()}, {"L0001 1", "L0003 1"}},
        {"truncated row", {head, Cont().substr(0, 81)}, {"L0001 1", "L0002 1", "L0003 1"}},
        {"over-long head", {head + std::string(300, 'X') + Head("L0009", 1), Cont()}, {"L0001 1", "L0003 1"}},
        {"cut double-byte character", {head.substr(0, 31) + "\x82" + head.substr(32), Cont()}, {"L0001 1", "L0003 1"}},
        {"invalid Shift-JIS", {head.substr(0, 38) + "\x80\xFF\xFD" + head.substr(41), Cont()}, {"L0001 1", "L0003 1"}},
        {"NUL in a code", {head.substr(0, 40) + std::string(1, '\0') + head.substr(41), Cont()}, {"L0001 1", "L0003 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines{Header('G'), Head("L0001", 1)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back(Head("L0003", 1));
        Write(CrLf(lines));
        const auto before = FolderContents(dir.path());
        EXPECT_EQ(Load(), kLoadReadPartly);
        EXPECT_EQ(Rows(), c.rows);
        ExpectOwnRowsAsLoaded(kLoadReadPartly);
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST_F(LessonFileTest, SaveWritesLessonRowsOnly) {
    Write(CrLf({Header('G'), Head("L0001", 2), Cont()}));
    ASSERT_EQ(Load(), 0);
    // A row that is no lesson row is not written; a head whose teacher and room were never set is
    // written with the none codes, so that it is read back.
    g_store.g_lessons[2] = g_store.g_lessons[0];
    SetField(g_store.g_lessons[2].code, "");
    g_store.g_lessons[3] = g_store.g_lessons[0];
    SetField(g_store.g_lessons[3].code, "L0002");
    g_store.g_lessons[3].rowCount = 1;
    std::memset(g_store.g_lessons[3].teacherCode, 0, 10);
    SetField(g_store.g_lessons[3].roomCode, "");
    g_store.g_lessonCount = 4;
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Save(), 0);
    LineFields blankStaff = HeadFields("L0002", 1);
    blankStaff.teacher = "T999999999";
    blankStaff.room = "R999999999";
    EXPECT_EQ(Read(), CrLf({Header('G'), Head("L0001", 2), Cont(), Line(blankStaff)}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(g_store.g_lessonCount, 3);
}

TEST_F(LessonFileTest, SaveRefusedOrFailedLeavesTheFileAsItWas) {
    Write(CrLf({Header('G'), Head("L0001", 2), Cont()}));
    ASSERT_EQ(Load(), 0);
    g_store.g_lessonsDirty = 1;
    const auto before = FolderContents(dir.path());
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(FolderContents(dir.path()), before);
    g_settings.g_updateSetting = 1;
    TestFileFaults().failWriteLine = 2;
    EXPECT_EQ(Save(), 2);
    TestFileFaults().Reset();
    EXPECT_EQ(FolderContents(dir.path()), before);
    EXPECT_EQ(g_store.g_lessonsDirty, 1);
}

TEST_F(LessonFileTest, HeadLineMustBeComplete) {
    const std::string head = Head("L0001", 1);
    EXPECT_EQ(IsLessonHeadLine(head, 16), 1);
    EXPECT_EQ(IsLessonHeadLine(head.substr(0, 81), 16), 0);
    EXPECT_EQ(IsLessonHeadLine(Cont(), 16), 0);
    EXPECT_EQ(IsLessonHeadLine(head, 0), 0);
    const std::string old = Line({"L0001", "L0001", "S0001", 1, "T0001", "R0001"}, 5);
    EXPECT_EQ(IsLessonHeadLine(old, 1), 1);
    EXPECT_EQ(IsLessonHeadLine(old.substr(0, 56), 1), 0);
}

class LessonRewriteTest : public LessonFileTest {
protected:
    int Rewrite(int mode, int alternateSaturday) {
        return RewritePeriodLessonFile(dir.path(), kLessonFileBase, mode, alternateSaturday);
    }
};

// Without any Saturday the Saturday preferences (9, 10 and their absolute forms) are cleared.
TEST_F(LessonRewriteTest, SaturdayPreferencesClearedWhenThePeriodHasNoSaturday) {
    const std::string old = CrLf({Header('G'), Head("L0001", 2, 29), Cont(), Head("L0002", 1, 9),
                                  Head("L0003", 1, 10), Head("L0004", 1, 8), Head("L0005", 1, 28),
                                  "a line that is no lesson", Head("L0006", 1, 30).substr(0, 81)});
    Write(old);
    g_settings.g_fileFormatType = 16;
    // A period switched to a ten-day cycle without Saturdays.
    PeriodRec period{};
    period.timetableMode = TT_MODE_CYCLE;
    period.alternateSaturday = 0;
    SaturdayPreferenceChange change{-1, -1, false, {}};
    ASSERT_EQ(ClearPeriodLessonAttributes(dir.path(), period, &change), 0);
    EXPECT_EQ(change.cleared, 3) << "the lessons the change says it cleared";
    // Named where the change says it: a lesson the code dictionary does not name, by its code.
    EXPECT_EQ(change.clearedNames, (std::vector<std::string>{"L0001", "L0002", "L0003"}));
    EXPECT_EQ(change.restored, 0);
    // Lines that are no lessons are kept as they stand: the rewrite loses nothing.
    EXPECT_EQ(Read(), CrLf({Header('G'), Head("L0001", 2), Cont(), Head("L0002", 1), Head("L0003", 1),
                            Head("L0004", 1, 8), Head("L0005", 1, 28), "a line that is no lesson",
                            Head("L0006", 1, 30).substr(0, 81)}));
    EXPECT_EQ(ReadBytes(dir / "KLMLESB0.BAK"), old);

    // Weekly periods and cycles with alternate Saturdays keep them.
    const std::string kept = CrLf({Header('G'), Head("L0001", 2, 29), Cont(), Head("L0002", 1, 10)});
    for (auto [mode, alternate] : {std::pair{TT_MODE_WEEKLY, 0}, std::pair{TT_MODE_CYCLE, 1}}) {
        Write(kept);
        ASSERT_EQ(Rewrite(mode, alternate), 0);
        EXPECT_EQ(Read(), kept);
    }
}

// The lesson head of code with another subject code.
std::string HeadOfSubject(const std::string& code, const std::string& subject, int preference = 0) {
    LineFields fields = HeadFields(code, 1, preference);
    fields.subject = subject;
    return Line(fields);
}

// 11 → 10 → 10 again → 11 days, the lessons edited and saved between as a timetable officer does:
// the Saturday preferences the week without Saturday cleared wait in KLMLESB0.SAT and come back
// with Saturday to the lessons that still stand without a preference, whatever became of the
// .BAK (the saves replace it; here it is also removed, then damaged). A deleted lesson's goes with
// it (a new lesson of its code gets none), a lesson whose subject changed keeps its own, and a
// preference the user gave a lesson meanwhile holds. They used to wait in the .BAK alone.
TEST_F(LessonRewriteTest, SaturdayPreferencesComeBackWithSaturday) {
    g_settings.g_fileFormatType = 16;
    const std::string eleven = CrLf({Header('G'), Head("L0001", 2, 10), Cont(), Head("L0002", 1, 29),
                                     Head("L0003", 1, 9), Head("L0004", 1, 1), Head("L0006", 1, 10),
                                     HeadOfSubject("L0007", "L000000007", 9)});
    Write(eleven);
    const auto rewrite = [&](int alternateSaturday, SaturdayPreferenceChange expected) {
        SaturdayPreferenceChange change{-1, -1, true, {}};
        ASSERT_EQ(RewritePeriodLessonFile(dir.path(), kLessonFileBase, TT_MODE_CYCLE, alternateSaturday, &change), 0);
        EXPECT_EQ(change.cleared, expected.cleared);
        EXPECT_EQ(change.restored, expected.restored);
        EXPECT_EQ(change.unreadable, expected.unreadable);
    };
    const auto heads = [&] {
        std::vector<std::string> found;
        EXPECT_EQ(Load(), 0);
        for (int i = 0; i < g_store.g_lessonCount; ++i) {
            const LessonRec& r = g_store.g_lessons[std::size_t(i)];
            if (r.code[0] == 'L' && r.rowCount > 0 && std::memcmp(r.code, "LCONT", 5) != 0)
                found.push_back(FieldText(r.code, 10) + " " + std::to_string(r.preference));
        }
        return found;
    };
    const auto indexOf = [&](const char* code) {
        for (int i = 0; i < g_store.g_lessonCount; ++i)
            if (FieldText(g_store.g_lessons[std::size_t(i)].code, 10) == code) return i;
        ADD_FAILURE() << code;
        return 0;
    };
    rewrite(0, {5, 0, false, {}});
    EXPECT_EQ(ReadBytes(dir / "KLMLESB0.SAT"),
              "L0001     , 10\r\nL0002     , 29\r\nL0003     ,  9\r\nL0006     , 10\r\nL0007     ,  9\r\n");
    fs::remove(dir / "KLMLESB0.BAK");

    // The ten-day week: L0003 given another preference by hand, L0005 added, L0006 deleted and a
    // new lesson made that takes its code, L0007 given another subject; saved twice.
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    g_settings.g_alternateSaturday = 0;
    ASSERT_EQ(Load(), 0);
    g_store.g_lessons[std::size_t(indexOf("L0003"))].preference = SLOT_PREF_MORNING;
    std::memcpy(g_store.g_lessons[std::size_t(indexOf("L0007"))].subjectCode, "L000000008", 10);
    const int deleted = indexOf("L0006");
    for (int i = deleted; i + 1 < g_store.g_lessonCount; ++i) g_store.g_lessons[std::size_t(i)] = g_store.g_lessons[std::size_t(i + 1)];
    --g_store.g_lessonCount;
    std::string added = Head("L0005", 1);
    ParseLessonLine(g_store.g_lessons[std::size_t(g_store.g_lessonCount++)], added.c_str(), 16);
    // A new lesson made in the same sitting takes the deleted one's code.
    SubjectNameRec subject{};
    SetField(subject.code, "L000000001");
    LessonRec made;
    ASSERT_EQ(NewLesson("L0006     ", made, subject), 0);
    g_store.g_lessonsDirty = 1;
    ASSERT_EQ(Save(), 0);
    g_store.g_lessonsDirty = 1;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(dir / "KLMLESB0.SAT"), "L0001     , 10\r\nL0002     , 29\r\nL0007     ,  9\r\n");
    // Another change without Saturday clears nothing more and keeps what waits; the .BAK is damaged.
    rewrite(0, {0, 0, false, {}});
    WriteBytes(dir / "KLMLESB0.BAK", "\x01\x02 no lesson file");

    rewrite(1, {0, 3, false, {}});
    EXPECT_EQ(heads(), (std::vector<std::string>{"L0001 10", "L0002 29", "L0003 1", "L0004 1", "L0007 9", "L0005 0",
                                                 "L0006 0"}));
    EXPECT_FALSE(EntryExists(dir / "KLMLESB0.SAT")) << "all of it came back";

    // With Saturday the user takes 土曜はだめ away and saves; a later change keeps it away.
    g_settings.g_alternateSaturday = 1;
    ASSERT_EQ(Load(), 0);
    g_store.g_lessons[0].preference = SLOT_PREF_NONE;
    g_store.g_lessonsDirty = 1;
    ASSERT_EQ(Save(), 0);
    const std::string taken = Read();
    rewrite(0, {2, 0, false, {}});
    rewrite(1, {0, 2, false, {}});
    EXPECT_EQ(Read(), taken);
    rewrite(1, {0, 0, false, {}});
}

// A keeping file with a line that cannot be read gives back what it can, says so, and stays as it
// is for the user to see; one that is a folder gives back nothing and fails nothing.
TEST_F(LessonRewriteTest, UnreadableKeptSaturdaysAreSaidAndLeftAlone) {
    g_settings.g_fileFormatType = 16;
    Write(CrLf({Header('G'), Head("L0001", 1), Head("L0002", 1)}));
    const std::string kept = "L0001     , 10\r\nL0002 ten\r\n";
    WriteBytes(dir / "KLMLESB0.SAT", kept);
    SaturdayPreferenceChange change;
    ASSERT_EQ(RewritePeriodLessonFile(dir.path(), kLessonFileBase, TT_MODE_WEEKLY, 0, &change), 0);
    EXPECT_EQ(change.restored, 1);
    EXPECT_TRUE(change.unreadable);
    EXPECT_EQ(Read(), CrLf({Header('G'), Head("L0001", 1, 10), Head("L0002", 1)}));
    EXPECT_EQ(ReadBytes(dir / "KLMLESB0.SAT"), kept);

    fs::remove(dir / "KLMLESB0.SAT");
    fs::create_directory(dir / "KLMLESB0.SAT");
    change = {};
    ASSERT_EQ(RewritePeriodLessonFile(dir.path(), kLessonFileBase, TT_MODE_WEEKLY, 0, &change), 0);
    EXPECT_EQ(change.restored, 0);
    EXPECT_TRUE(change.unreadable);
}

// Rows copied as they stood would keep the old columns under the new header.
TEST_F(LessonRewriteTest, RewriteConvertsContRowsOfAnOldLayout) {
    Write(CrLf({Header('1'), Line({"L0001", "L0007", "S0003", 2, "T0001", "R0001", 1, 1, 2, 30}, 5),
                Line({"LCONT", "", "S0003", 0, "T0002", "R9999", 1, 1, 2}, 5)}));
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Rewrite(TT_MODE_FIXED, 0), 0);
    EXPECT_EQ(Read(), CrLf({Header('G'),
                            Line({"L0001", "L000700000", "S000300000", 2, "T000100000", "R000100000", 1, 1, 2}),
                            Line({"LCONT", "", "S000300000", 0, "T000200000", "R999999999", 1, 1, 2})}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"L0001 2", "LCONT 0"}));
}

TEST_F(LessonRewriteTest, FilesThatAreNotRewritten) {
    EXPECT_EQ(Rewrite(TT_MODE_CYCLE, 0), 1);
    Write("");
    EXPECT_EQ(Rewrite(TT_MODE_CYCLE, 0), 3);
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"unknown type", CrLf({Header('Z'), Head("L0001", 1, 9)}), 3},
        // A file without header holds no lessons that a load takes; rewriting it would lose them.
        {"no header", CrLf({Head("L0001", 1, 9), Head("L0002", 1, 9)}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        const auto before = FolderContents(dir.path());
        EXPECT_EQ(Rewrite(TT_MODE_CYCLE, 0), c.result);
        EXPECT_EQ(FolderContents(dir.path()), before);
    }

    Write(CrLf({Header('G'), Head("L0001", 1, 9)}));
    const auto before = FolderContents(dir.path());
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(Rewrite(TT_MODE_CYCLE, 0), 1);
    EXPECT_EQ(FolderContents(dir.path()), before);
    g_settings.g_updateSetting = 1;
    TestFileFaults().failWriteLine = 1;
    EXPECT_EQ(Rewrite(TT_MODE_CYCLE, 0), 2);
    TestFileFaults().Reset();
    EXPECT_EQ(FolderContents(dir.path()), before);
}
}  // namespace

// Lines that the layout allows but our writer never writes: blank numbers read as 0 (a blank row
// count counts the head alone), an LCONT row with a blank subject area, and a type-1 head with
// its LCONT row. Each loads whole and is written back in the writer's layout.
TEST_F(LessonFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    const std::string blanks = "   ";
    struct Case {
        const char* name;
        char header;
        std::vector<std::string> lines;
        std::vector<std::string> written;
    } cases[] = {
        {"blank numbers",
         'G',
         {"L0001     ,L000000001,S000000001,   ,T000000001,R000000001,  1,  1,  2,   ,   ,   "},
         {"L0001     ,L000000001,S000000001,  1,T000000001,R000000001,  1,  1,  2,  0,  0,  0"}},
        {"a row with blank numbers and no subject area",
         'G',
         {Head("L0001", 2), "LCONT     ,          ,          ,   ,T000000002,R999999999,  1,  1,  2,   ,   ,   "},
         {Head("L0001", 2), "LCONT     ,          ,          ,  0,T000000002,R999999999,  1,  1,  2,  0,  0,  0"}},
        {"type 1",
         '1',
         {"L0001,L0001,S0001,  2,T0001,R9999,  1,  1,  2,  0,  0,  0",
          "LCONT,     ,S0001,  0,T0002,R9999,  1,  1,  2,  0,  0,  0"},
         {"L0001     ,L000100000,S000100000,  2,T000100000,R999999999,  1,  1,  2,  0,  0,  0",
          "LCONT     ,          ,S000100000,  0,T000200000,R999999999,  1,  1,  2,  0,  0,  0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines{Header(c.header)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write(CrLf(lines));
        ASSERT_EQ(Load(), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        std::vector<std::string> written{Header('G')};
        written.insert(written.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(Read(), CrLf(written));
    }
}
