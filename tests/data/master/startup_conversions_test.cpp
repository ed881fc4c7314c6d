/*
 * Checks two file converters and one conversion of loaded tables. The first makes a lesson file
 * from the subject-name file and the second a piece file from lesson and class files, so the piece
 * tests prepare a lesson file beforehand; the third turns duties into meetings inside g_store.
 * File tests write their input into a temporary folder, through the program's savers or as raw
 * bytes, and compare the output. The shared setting g_fileFormatType is often set to another
 * layout than the files have, because a file's own header must decide.
 */
#include "data/master/startup_conversions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/files/class_room_file.h"
#include "data/files/file_util.h"
#include "data/files/lesson_file.h"
#include "data/files/piece_file.h"
#include "data/files/subject_name_file.h"
#include "data/master/code_dict.h"
#include "data/master/meetings.h"
#include "data/master/teachers.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

namespace {

// The teacher count decides how many rows the lesson made from the subject takes, two teachers
// giving a lesson row and one LCONT row; the units become the lesson's hours.
struct SubjectSpec {
    const char* code;
    const char* name;  // UTF-8
    int teachers;
    int units;
};

// Writes the subject-name file of the folder through its saver, in the layout of a format setting,
// with the placeholder at the end as the program keeps it; the setting is then put back to the
// newest layout so that a converter cannot lean on it.
void WriteSubjectNameFile(const fs::path& folder, const std::vector<SubjectSpec>& specs, int formatType) {
    auto& d = g_store;
    d.g_subjectNameCount = 0;
    for (const auto& s : specs) {
        SubjectNameRec r{};
        SetField(r.code, s.code);
        SetField(r.name, Sjis(s.name));
        // These kanji take two bytes each in Shift JIS, so four bytes keep two whole characters.
        SetField(r.abbreviation, Sjis(s.name).substr(0, 4));
        r.teacherCount = s.teachers;
        r.units = s.units;
        d.g_subjectNames[std::size_t(d.g_subjectNameCount++)] = r;
    }
    d.g_subjectNames[std::size_t(d.g_subjectNameCount++)] = NoneSubjectNameRec();
    g_settings.g_fileFormatType = formatType;
    // ASSERT_EQ returns from the enclosing function on failure, so the helper has to return void,
    // and the calling test still goes on.
    ASSERT_EQ(SaveSubjectNames(folder, kSubjectNameFileBase), 0);
    g_settings.g_fileFormatType = 16;
}

// Writes the class file of the folder through its saver: class code and grade code pairs.
void WriteClassFile(const fs::path& folder, const std::vector<std::pair<const char*, const char*>>& classes,
                    int formatType) {
    auto& d = g_store;
    d.g_classCount = 0;
    for (const auto& [code, grade] : classes) {
        ClassRec r{};
        SetField(r.code, code);
        SetField(r.gradeCode, grade);
        d.g_classes[std::size_t(d.g_classCount++)] = r;
    }
    g_settings.g_fileFormatType = formatType;
    ASSERT_EQ(SaveClasses(folder, kClassFileBase), 0);
    g_settings.g_fileFormatType = 16;
}

// "piece lesson class" of every piece line: the fields at the columns of the 10-byte layout.
std::vector<std::string> PieceSummary(const fs::path& file) {
    // The columns follow from the line layout: a 10-character number and a comma put the piece
    // code at 11, and the lesson and class codes start at 33 and 48. On a line shorter than 48
    // characters substr would throw.
    std::vector<std::string> out;
    std::string bytes = ReadBytes(file);
    std::size_t at = 0;
    bool header = true;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        // A last line without a line end runs to the end of the file; at then passes the size and
        // the loop stops.
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(at, end - at);
        at = end + 2;
        if (header) {
            header = false;
            continue;
        }
        out.push_back(FieldText(line.substr(11, 10).c_str(), 10) + " " + FieldText(line.substr(33, 10).c_str(), 10) +
                      " " + FieldText(line.substr(48, 10).c_str(), 10));
    }
    return out;
}

// Codes whose fifth and last characters agree, so that the grade they belong to reads the same in
// the 5-byte layouts (where the fifth is the last written) and in the 10-byte ones.
const std::vector<SubjectSpec> kThreeSubjects = {
    {"L000100001", "国語", 1, 3}, {"L001100001", "数学", 2, 4}, {"L000200002", "英語", 1, 2}};

// gtest builds a new fixture object for each test, so dir_ is a fresh folder and the files of one
// test do not reach the next.
class StartupConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables(EDITION_JUNIOR_HIGH);
        g_settings.g_fileFormatType = 16;
    }
    TempDir dir_;
};

}  // namespace

TEST_F(StartupConversionTest, ConvertOldLessonFileMakesOneLessonPerSubjectName) {
    WriteSubjectNameFile(dir_.path(), kThreeSubjects, 16);
    // The second subject has two teachers and so takes an extra LCONT row. The placeholder
    // appended by the helper becomes a lesson too, L0004 with no teachers.
    ASSERT_EQ(ConvertOldLessonFile(dir_.path()), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMLESB0.DAT"),
              CrLf({"* KELMOR/2-DATA-FILE-TYPE=G",
                    "L0001     ,L000100001,S999999999,  1,T999999999,R999999999,  1,  1,  3,  0,  0,  0",
                    "L0002     ,L001100001,S999999999,  2,T999999999,R999999999,  1,  1,  4,  0,  0,  0",
                    "LCONT     ,          ,          ,  0,T999999999,R999999999,  0,  0,  0,  0,  0,  0",
                    "L0003     ,L000200002,S999999999,  1,T999999999,R999999999,  1,  1,  2,  0,  0,  0",
                    "L0004     ,L999999999,S999999999,  0,T999999999,R999999999,  1,  1,  0,  0,  0,  0"}));
    // The output is built under the .$$$ name and then renamed, so that name must be gone after
    // success.
    EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.$$$"));

    // The lesson loader takes the lessons and leaves the placeholder's lesson alone.
    ASSERT_EQ(LoadLessons(dir_.path(), kLessonFileBase), 0);
    EXPECT_EQ(lesson_fixture::Lessons(), "L0001:1 L0002:2 LCONT L0003:1");
}

TEST_F(StartupConversionTest, ConvertOldLessonFileKeepsTheHeaderAndWritesItsCodeWidth) {
    // The subject-name file's own layout decides, whatever the current setting.
    for (int formatType : {4, 5, 8, 16}) {
        SCOPED_TRACE(formatType);
        TempDir dir;
        WriteSubjectNameFile(dir.path(), kThreeSubjects, formatType);
        const std::string input = ReadBytes(dir / "KLMLCOB0.DAT");
        // The setting is made to disagree with the file on purpose: 16 for a file of layout 4, and
        // 4 for the others. A converter that went by it would look for the fields at the wrong
        // columns.
        g_settings.g_fileFormatType = formatType == 4 ? 16 : 4;
        ASSERT_EQ(ConvertOldLessonFile(dir.path()), 0);
        const std::string output = ReadBytes(dir / "KLMLESB0.DAT");
        EXPECT_EQ(output.substr(0, output.find('\n')), input.substr(0, input.find('\n')));

        ASSERT_EQ(LoadLessons(dir.path(), kLessonFileBase), 0);
        EXPECT_EQ(lesson_fixture::Lessons(), "L0001:1 L0002:2 LCONT L0003:1");
        // Element 3 is L0003, because the LCONT row of L0002 takes element 2. With layout 4 the
        // code L000200002 is stored as L0002 and read back filled up with zeros.
        EXPECT_EQ(FieldText(g_store.g_lessons[3].subjectCode), formatType == 4 ? "L000200000" : "L000200002")
            << "a 5-byte layout keeps the first five characters";
        EXPECT_EQ(g_store.g_lessons[0].hours, 3);
    }
}

TEST_F(StartupConversionTest, ConvertOldLessonFileGivesAHeaderlessFileTheSettingsHeader) {
    // The line is laid out by hand: a code of 10 bytes, a name of 20 (4 for two kanji and 16
    // spaces), 2 teachers, 5 units and an abbreviation of 5 bytes. The file name is partly in
    // lower case and must be found all the same.
    WriteBytes(dir_ / "klmlcob0.DAT",
               "L000000007," + Sjis("国語") + std::string(16, ' ') + ",  2,  5," + Sjis("国") + "   \r\n\r\n");
    // Setting 15 gives the header letter F, while the newest layout gives G, so the result shows
    // that the letter came from the setting.
    g_settings.g_fileFormatType = 15;
    ASSERT_EQ(ConvertOldLessonFile(dir_.path()), 0);
    // Without a header line the first lesson is numbered L0000, where files with a header start at
    // L0001.
    EXPECT_EQ(ReadBytes(dir_ / "KLMLESB0.DAT"),
              CrLf({"* KELMOR/2-DATA-FILE-TYPE=F",
                    "L0000     ,L000000007,S999999999,  2,T999999999,R999999999,  1,  1,  5,  0,  0,  0",
                    "LCONT     ,          ,          ,  0,T999999999,R999999999,  0,  0,  0,  0,  0,  0"}))
        << "the blank line makes no lesson";
}

TEST_F(StartupConversionTest, ConvertOldLessonFileLeavesNoPartialFileOnError) {
    WriteSubjectNameFile(dir_.path(), kThreeSubjects, 16);
    const std::string old = CrLf({"* KELMOR/2-DATA-FILE-TYPE=G"});
    struct Fault {
        const char* what;
        int FileFaults::*counter;
        int value;
    } faults[] = {{"create", &FileFaults::failCreate, 0},
                  {"write of the LCONT row", &FileFaults::failWriteLine, 3},
                  {"close", &FileFaults::failClose, 0},
                  {"rename of .$$$", &FileFaults::failRename, 1}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        // Written afresh for each fault, so that a pass does not depend on what the one before it
        // left behind.
        WriteBytes(dir_ / "KLMLESB0.DAT", old);
        TestFileFaults().Reset();
        TestFileFaults().*f.counter = f.value;
        EXPECT_EQ(ConvertOldLessonFile(dir_.path()), 1);
        // The faults are switched off before the checks read the folder. After the failed rename
        // the old file must stand under its own name again.
        TestFileFaults().Reset();
        EXPECT_EQ(ReadBytes(dir_ / "KLMLESB0.DAT"), old);
        EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.$$$"));
    }

    // No lesson file at all: none appears.
    fs::remove(dir_ / "KLMLESB0.DAT");
    // The .BAK copy goes too, so nothing is left that could be put back as the lesson file.
    fs::remove(dir_ / "KLMLESB0.BAK");
    TestFileFaults().failWriteLine = 1;
    EXPECT_EQ(ConvertOldLessonFile(dir_.path()), 1);
    TestFileFaults().Reset();
    EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.DAT"));
    EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.$$$"));

    // With updates switched off the converter must refuse and create nothing, although its input
    // is complete.
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(ConvertOldLessonFile(dir_.path()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.DAT"));
}

TEST_F(StartupConversionTest, ConvertOldLessonFileRefusesMissingAndForeignInput) {
    // Comparing the folder's contents before and after also catches a stray temporary file.
    const auto empty = FolderContents(dir_.path());
    EXPECT_EQ(ConvertOldLessonFile(dir_.path()), 1);
    EXPECT_EQ(FolderContents(dir_.path()), empty);

    // An unknown layout letter is an error, unlike a missing header, which falls back on the
    // setting.
    WriteBytes(dir_ / "KLMLCOB0.DAT", CrLf({"* KELMOR/2-DATA-FILE-TYPE=Z", "L000000001,x"}));
    EXPECT_EQ(ConvertOldLessonFile(dir_.path()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "KLMLESB0.DAT"));
}

TEST_F(StartupConversionTest, BuildPieceFilePairsLessonsWithTheClassesOfTheirGrade) {
    WriteSubjectNameFile(dir_.path(), kThreeSubjects, 16);
    ASSERT_EQ(ConvertOldLessonFile(dir_.path()), 0);
    WriteClassFile(dir_.path(), {{"C000100000", "G000100001"}, {"C000200000", "G000200002"}}, 16);
    // A class goes with a lesson when the last characters of its grade code and of the subject
    // code agree: the grade ending in 1 takes L0001 and L0002, the one ending in 2 takes L0003.
    // L0002 has two teachers and so kind 3, the others kind 1. The placeholder's lesson yields no
    // piece.
    ASSERT_EQ(BuildPieceFileFromLessons(dir_.path()), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPIEB0.DAT"),
              CrLf({"* KELMOR/2-DATA-FILE-TYPE=H",
                    "         0,P0001     , 1,  1,   ,L0001     ,  1,C000100000,   ",
                    "         1,P0002     , 3,  3,   ,L0002     ,  1,C000100000,   ",
                    "         2,P0003     , 1,  1,   ,L0003     ,  1,C000200000,   "}));
    EXPECT_FALSE(fs::exists(dir_ / "KLMPIEB0.$$$"));
}

TEST_F(StartupConversionTest, BuildPieceFileReadsEachInputInItsOwnLayout) {
    for (int formatType : {4, 5, 16}) {
        SCOPED_TRACE(formatType);
        TempDir dir;
        WriteSubjectNameFile(dir.path(), kThreeSubjects, formatType);
        ASSERT_EQ(ConvertOldLessonFile(dir.path()), 0);
        WriteClassFile(dir.path(), {{"C000100000", "G000100001"}, {"C000200000", "G000200002"}}, formatType);
        g_settings.g_fileFormatType = formatType == 4 ? 16 : 4;
        ASSERT_EQ(BuildPieceFileFromLessons(dir.path()), 0);
        // The piece file has ten-character codes whatever layout the inputs had, so fixed columns
        // work here. The class codes end in zeros, so cutting them to five characters and filling
        // them up again changes nothing.
        EXPECT_EQ(PieceSummary(dir / "KLMPIEB0.DAT"),
                  (std::vector<std::string>{"P0001 L0001 C000100000", "P0002 L0002 C000100000",
                                            "P0003 L0003 C000200000"}));
    }
}

TEST_F(StartupConversionTest, PieceKindFromCountsFollowsThePieceKindRule) {
    // The cases fit a sum: 1, plus 1 for a block above 1, plus 2 for more than one teacher, plus 4
    // for more than one class. Three classes, two teachers and block 1 give 1 + 2 + 4 = 7. A class
    // count of 0 or less gives kind 0.
    struct Case {
        int classes, teachers, block, kind;
    } cases[] = {{1, 1, 1, 1}, {1, 1, 2, 2}, {1, 2, 1, 3}, {1, 3, 3, 4}, {2, 1, 1, 5},
                 {2, 1, 2, 6}, {3, 2, 1, 7}, {2, 2, 2, 8}, {0, 1, 1, 0}, {-1, 2, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PieceKindFromCounts(c.classes, c.teachers, c.block), c.kind)
            << c.classes << " " << c.teachers << " " << c.block;

    // A lesson of two classes, two teachers and block length 2 becomes a piece of kind 8 for each
    // class of its grade, with its class count as share count.
    lesson_fixture::LessonSpec spec;
    spec.code = "L0001";
    spec.teachers = {0, 0};
    spec.subject = "L000000001";
    spec.block = 2;
    lesson_fixture::AddLessonRows(spec);
    // The count has to be in the table before the save, because the converter takes the lesson
    // from the file. It comes out as the 2 after the lesson code.
    g_store.g_lessons[0].classCount = 2;
    ASSERT_EQ(SaveLessons(dir_.path(), kLessonFileBase), 0);
    WriteClassFile(dir_.path(), {{"C000000001", "G000000001"}}, 16);
    ASSERT_EQ(BuildPieceFileFromLessons(dir_.path()), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMPIEB0.DAT"),
              CrLf({"* KELMOR/2-DATA-FILE-TYPE=H", "         0,P0001     , 8,  8,   ,L0001     ,  2,C000000001,   "}));
}

TEST_F(StartupConversionTest, BuildPieceFileLeavesNoPartialFileOnError) {
    WriteSubjectNameFile(dir_.path(), kThreeSubjects, 16);
    ASSERT_EQ(ConvertOldLessonFile(dir_.path()), 0);
    const auto withoutClasses = FolderContents(dir_.path());
    // The lesson file is there but the class file is not, and the failed call must leave the
    // folder as it was.
    EXPECT_EQ(BuildPieceFileFromLessons(dir_.path()), 1) << "no class file";
    EXPECT_EQ(FolderContents(dir_.path()), withoutClasses);

    WriteClassFile(dir_.path(), {{"C000100000", "G000100001"}}, 16);
    const std::string old = CrLf({"* KELMOR/2-DATA-FILE-TYPE=H"});
    WriteBytes(dir_ / "KLMPIEB0.DAT", old);
    TestFileFaults().failWriteLine = 2;
    EXPECT_EQ(BuildPieceFileFromLessons(dir_.path()), 1);
    TestFileFaults().Reset();
    EXPECT_EQ(ReadBytes(dir_ / "KLMPIEB0.DAT"), old);
    EXPECT_FALSE(fs::exists(dir_ / "KLMPIEB0.$$$"));
}

// ---------------------------------------------------------------------------------------------
// Duties recoded as meetings

namespace {

// The slots (day x 10 + period) of a meeting row that hold the meeting.
std::vector<int> MeetingSlots(int row) {
    // Day 2, period 3 becomes 23. The numbers stay distinct as long as a day has no more than ten
    // periods.
    std::vector<int> out;
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
            if (GetMeetingSlotState(row, day, period) != 0) out.push_back(day * 10 + period);
    return out;
}

void Entry(const char* code, const char* name) {
    char n[10], a[5];
    SetField(n, Sjis(name));
    SetField(a, Sjis(name).substr(0, 2));
    AppendCodeDictEntry(code, n, a);
}

// Gives a fixed text for a missing code, so that one comparison checks both presence and name.
std::string DictName(const char* code) {
    std::array<char, 20> name;
    if (LookupCodeName(code, name) < 0) return "(none)";
    return Utf8(FieldText(name.data(), 10));
}

// Prepares the cases the recode must tell apart: duty rows in another order than the dictionary,
// slots marked at different levels, and teachers whose meetings are blank or name a duty.
class RecodeDutiesTest : public StartupConversionTest {
protected:
    void SetUp() override {
        StartupConversionTest::SetUp();
        auto& d = g_store;
        Entry("A000000001", "教務");
        Entry("A000000002", "生徒指導");
        Entry("M000000001", "職員会議");
        Entry("T000000001", "山田");
        Entry("T000000002", "佐藤");
        EnsureNoneCodeEntries();
        // Sorting comes after the last entry is added, so the recode starts from a dictionary in
        // code order.
        SortCodeDict();
        // The duty table lists the duties in another order than the dictionary.
        SetField(d.g_duties[0].code, "A000000002");
        SetField(d.g_duties[1].code, "A000000001");
        d.g_dutyCount = 2;
        // The two slots at group level, day 1 period 1 in row 1 and day 2 period 3 in row 2, are
        // the ones to be copied. The school-level slot and the plain mark at day 3 period 3 must
        // stay behind.
        SetDutySlotState(1, 1, 1, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
        SetDutySlotState(1, 4, 4, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_SCHOOL));
        SetDutySlotState(2, 2, 3, SlotCode(CELL_FORBIDDEN, SLOT_LEVEL_GROUP));
        SetDutySlotState(2, 3, 3, CELL_FORBIDDEN);
        TeacherRec t{};
        ASSERT_EQ(NewTeacher("T000000001", t), 0);
        SetField(d.g_teachers[0].duties[0], "A000000001");
        SetField(d.g_teachers[0].duties[1], "A000000002");
        // A duty code in a meeting field has to be cleared by the recode, or the teacher would
        // keep a code that has left the dictionary.
        SetField(d.g_teachers[0].meetings[2], "A000000001");
        ASSERT_EQ(NewTeacher("T000000002", t), 0);
        // Blank meetings must be filled with M999999999 even for a teacher who is given no duty
        // here.
        std::memset(d.g_teachers[1].meetings, ' ', sizeof d.g_teachers[1].meetings);
        CodeRec m{};
        ASSERT_EQ(NewMeeting("M000000001", m), 0);
        // The flags are cleared once the data stands, so a flag found set later comes from the
        // recode.
        d.g_teachersDirty = d.g_meetingsDirty = d.g_codeDictDirty = d.g_slotAttributesDirty = 0;
    }
};

}  // namespace

TEST_F(RecodeDutiesTest, RecodeCopiesSlotsFromTheDutysOwnRow) {
    // The result is the number of duties recoded. The codes leave the dictionary, but the duty
    // table and the teachers' duty fields keep them.
    EXPECT_EQ(RecodeDutiesAsMeetings(), 2);
    const auto& d = g_store;

    // The dictionary walk meets A000000001 first: it becomes M000000002, A000000002 M000000003.
    EXPECT_EQ(DictName("M000000002"), "教務");
    EXPECT_EQ(DictName("M000000003"), "生徒指導");
    EXPECT_EQ(DictName("A000000001"), "(none)");
    EXPECT_EQ(DictName("A000000002"), "(none)");
    // Strictly less also rules out two entries with the same code.
    for (int i = 1; i < d.g_codeDictCount; ++i)
        EXPECT_LT(std::memcmp(d.g_codeDict[std::size_t(i - 1)].code, d.g_codeDict[std::size_t(i)].code, 10), 0)
            << "sorted again";

    ASSERT_EQ(d.g_meetingCount, 3);
    EXPECT_EQ(FieldText(d.g_meetings[1].code), "M000000002");
    EXPECT_EQ(FieldText(d.g_meetings[2].code), "M000000003");
    // The meeting that existed before the recode gains no slots.
    EXPECT_EQ(MeetingSlots(1), std::vector<int>{});
    EXPECT_EQ(MeetingSlots(2), std::vector<int>{23}) << "A000000001's own row 2, × at duty level only";
    EXPECT_EQ(MeetingSlots(3), std::vector<int>{11}) << "A000000002's own row 1";

    const TeacherRec& yamada = d.g_teachers[0];
    EXPECT_EQ(FieldText(yamada.meetings[3]), "M000000002") << "first duty as meeting 4";
    EXPECT_EQ(FieldText(yamada.meetings[4]), "M000000003") << "second duty as meeting 5";
    EXPECT_EQ(FieldText(yamada.meetings[2]), "M999999999") << "a meeting 3 naming the duty is cleared";
    EXPECT_EQ(FieldText(yamada.duties[0]), "A000000001") << "the duties stay";
    for (const auto& meeting : d.g_teachers[1].meetings) EXPECT_EQ(FieldText(meeting), "M999999999");
    EXPECT_EQ(FieldText(d.g_duties[0].code), "A000000002");

    EXPECT_EQ(d.g_teachersDirty, 1);
    EXPECT_EQ(d.g_meetingsDirty, 1);
    EXPECT_EQ(d.g_codeDictDirty, 1);
    EXPECT_EQ(d.g_slotAttributesDirty, 1);
}

TEST_F(RecodeDutiesTest, RecodeWithoutDutiesOnlyFillsBlankMeetings) {
    auto& d = g_store;
    // The find gives an index from 0 and the delete takes a row from 1, hence the + 1. The duty
    // table still lists both duties, so the test also shows that the dictionary decides what is
    // recoded.
    for (const char* code : {"A000000001", "A000000002"})
        ASSERT_EQ(DeleteCodeDictEntry(FindCodeDictIndex(code, d.g_codeDictCount) + 1), 0) << code;
    d.g_codeDictDirty = 0;
    const auto dict = std::vector<CodeDictRec>(d.g_codeDict.begin(), d.g_codeDict.begin() + d.g_codeDictCount);
    // This teacher has no blank meetings, so the whole record must come through byte for byte.
    // Even the duty code in meeting 3 stays, as no duty is left to recode.
    const TeacherRec yamada = d.g_teachers[0];

    EXPECT_EQ(RecodeDutiesAsMeetings(), 0);
    ASSERT_EQ(d.g_codeDictCount, int(dict.size()));
    EXPECT_EQ(std::memcmp(d.g_codeDict.data(), dict.data(), dict.size() * sizeof(CodeDictRec)), 0);
    EXPECT_EQ(d.g_codeDictDirty, 0);
    EXPECT_EQ(d.g_meetingCount, 1);
    EXPECT_EQ(std::memcmp(&d.g_teachers[0], &yamada, sizeof yamada), 0);
    for (const auto& meeting : d.g_teachers[1].meetings) EXPECT_EQ(FieldText(meeting), "M999999999");
    // Set by the filling of the second teacher's meetings, although nothing was recoded.
    EXPECT_EQ(d.g_teachersDirty, 1);
}

TEST_F(RecodeDutiesTest, RecodeStopsWhenTheMeetingTableIsFull) {
    auto& d = g_store;
    // M000000001 already takes the single place, so the first new meeting fails.
    g_settings.g_meetingCapacity = 1;
    const auto dict = std::vector<CodeDictRec>(d.g_codeDict.begin(), d.g_codeDict.begin() + d.g_codeDictCount);
    ScriptedMessages messages;
    // The answer is queued before the call because the message box opens inside it.
    messages.Answer(IDOK);
    EXPECT_EQ(RecodeDutiesAsMeetings(), 0);
    // One box for two duties: the recode gives up at the first failure and does not try the second
    // duty.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "コードの作成に失敗しました。");
    EXPECT_EQ(messages.boxes()[0].caption, "翠環");
    EXPECT_EQ(std::memcmp(d.g_codeDict.data(), dict.data(), dict.size() * sizeof(CodeDictRec)), 0)
        << "no duty recoded";
    EXPECT_EQ(FieldText(d.g_teachers[0].meetings[3]), "M999999999");
    // The duty code in meeting 3 is cleared along with a successful recode, so after the failure
    // it is still there.
    EXPECT_EQ(FieldText(d.g_teachers[0].meetings[2]), "A000000001");
    for (const auto& meeting : d.g_teachers[1].meetings) EXPECT_EQ(FieldText(meeting), "M999999999")
        << "blank meetings are filled all the same";
}
