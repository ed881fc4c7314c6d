/*
 * Tests how the special-subject table is read from, written to and rewritten in fixed-width text
 * files. Most tests build lines byte for byte, write them under a temporary folder, call the
 * loader and compare both its result code and the global table with what the lines should give.
 * Several then save and compare the bytes on disk. The rewrite tests change a file for another
 * period and check the backup and the side file of waiting preferences. The tests share g_store
 * and g_settings, so mode, format and capacity must be set before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/special_subject_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
// Dat() and the .BAK and .SAT checks spell this stem out again, so a new name has to be changed
// there too.
const char* const kBase = "KLMSPEB0";

// Fills with blanks on the right, but also cuts: a text longer than n loses its end without
// notice, which would make a line of the right length with the wrong content.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Lines of the 62-byte layout (types 5 and above).
std::string WideHead(const std::string& code, const std::string& name, const std::string& numbers,
                     const std::string& abbreviation) {
    // numbers: "count,rows,          ,block,hours,change,pref" as they stand in the file
    return Pad(code, 10) + "," + Pad(name, 8) + "  ," + numbers + "," + Pad(abbreviation, 5);
}
// The lesson code fills bytes 30 to 39, counted from 0. The row names no head; it belongs to the
// head above it purely by its place in the file.
std::string WideRow(const std::string& lesson) {
    return "JCONT     ,          ,  0,  0," + Pad(lesson, 10) + ",  0,  0,  0,  0,     ";
}
// Lines of the 52-byte layout (type 1 read, type 4 written).
std::string NarrowRow(const std::string& lesson) {
    // Both code columns hold 5 bytes here, so the lesson code starts at byte 25 and the line is 10
    // bytes shorter than the wide row.
    return "JCONT,          ,  0,  0," + Pad(lesson, 5) + ",  0,  0,  0,  0,     ";
}

// Gives each test its own folder and a lesson table with three known entries, and offers short
// views of the loaded special subjects for the comparisons.
class SpecialSubjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must be allocated before the lessons below are stored in them.
        AllocateSmallTables();
        // Lessons L0001 to L0003; special-subject rows resolve their member lessons among them.
        const char* codes[] = {"L0001", "L0002", "L0003"};
        for (const char* c : codes) {
            LessonRec l{};
            SetField(l.code, c);
            l.rowCount = 1;
            // The slot counts from 0, but the lessonIndex values that the tests expect count from
            // 1: L0001 lies in slot 0 and is found as index 1. This also relies on the lesson
            // table being empty at this point.
            g_store.g_lessons[std::size_t(g_store.g_lessonCount++)] = l;
        }
    }
    // Counts from 0 and checks no bounds, so a test should make sure of the load or of the count
    // before it looks at a record.
    const SpecialSubjectRec& Rec(int i) const { return g_store.g_specialSubjects[std::size_t(i)]; }
    std::string Code(int i) const { return FieldText(Rec(i).code); }
    // Codes and row counts of the loaded table, "code:rows" each.
    std::string Shape() const {
        // Heads and JCONT records share one table, so both appear here in file order. The number
        // after a head is the count of rows really attached, which can be lower than the count in
        // the file: a head announcing 2 rows but followed by one gives "J0001:1 JCONT:0".
        std::string s;
        for (int i = 0; i < g_store.g_specialSubjectCount; ++i)
            s += std::string(s.empty() ? "" : " ").append(Code(i)) + ":" + std::to_string(Rec(i).rowCount);
        return s;
    }
    fs::path Dat() const { return dir.path() / "KLMSPEB0.DAT"; }
    // Read for a caller's own, the file gives the rows and the result of the load just made (no
    // lesson row of the tables in memory), and the special-subject table stays as the load left it.
    void ExpectOwnRowsAsLoaded(int loadResult) const {
        // Takes the whole character arrays by their size, so padding bytes count in the comparison
        // too. lessonIndex is left out because the two ways of reading differ in it.
        const auto fields = [](const SpecialSubjectRec& r) {
            return std::string(r.code, sizeof r.code) + std::string(r.name, sizeof r.name) +
                   std::string(r.abbreviation, sizeof r.abbreviation) + std::string(r.lessonCode, sizeof r.lessonCode) +
                   "|" + std::to_string(r.classCount) + "|" + std::to_string(r.rowCount) + "|" +
                   std::to_string(r.blockLength) + "|" + std::to_string(r.hours) + "|" + std::to_string(r.week2Change) +
                   "|" + std::to_string(r.preference);
        };
        // Taken before the second read, so that a change to the global table by that read would
        // show in the comparison after it.
        const std::string loaded = Shape();
        std::vector<SpecialSubjectRec> rows;
        EXPECT_EQ(ReadSpecialSubjectRows(dir.path(), kBase, rows), loadResult);
        EXPECT_EQ(Shape(), loaded);
        // Must stop the check on a mismatch, since the loop uses positions of rows to index the
        // global table.
        ASSERT_EQ(int(rows.size()), g_store.g_specialSubjectCount);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(fields(rows[i]), fields(Rec(int(i)))) << i;
            // Reading for a caller does not look up lessons, so even a row whose lesson the load
            // resolved has 0 here.
            EXPECT_EQ(rows[i].lessonIndex, 0) << i;
        }
    }
    TempDir dir;
};

TEST_F(SpecialSubjectFileTest, RoundTripIsByteIdenticalInEveryWrittenLayout) {
    // Only the variable mode keeps a week-2 change. In another mode the 1 of J0001 would be loaded
    // as 0 and the bytes could not match.
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    const std::string name = Sjis("選択Ａ");
    // Covers a head with rows, one of the JS kind, and a ten-character code without rows. The
    // double-byte names check that padding goes by bytes: three characters take 6 of the 8 bytes.
    const std::vector<std::string> wide = {
        WideHead("J0001", name, "  2,  2,          ,  1,  3,  1, 29", Sjis("選Ａ")),
        WideRow("L0001"),
        WideRow("L0009"),  // a member lesson that is not in the table stays as it is
        WideHead("JS001", Sjis("少人数"), "  1,  1,          ,  2,  4,  0,  0", ""),
        WideRow("L0002"),
        WideHead("JX00000100", Sjis("群"), "  3,  0,          ,  1,  2,  0,  5", "JX"),
    };
    // Holds the same subjects without JX00000100, whose ten characters do not fit the 5-byte code
    // column, and with blanks where the wide layout has its abbreviation.
    const std::vector<std::string> narrow = {
        "J0001," + Pad(name, 8) + "  ,  2,  2,     ,  1,  3,  1, 29,     ",
        NarrowRow("L0001"),
        NarrowRow("L0009"),
        "JS001," + Pad(Sjis("少人数"), 8) + "  ,  1,  1,     ,  2,  4,  0,  0,     ",
        NarrowRow("L0002"),
    };
    // Guards the test data itself: a miscounted blank would otherwise look like a fault of the
    // loader.
    for (const auto& l : wide) ASSERT_EQ(l.size(), 62u) << l;
    for (const auto& l : narrow) ASSERT_EQ(l.size(), 52u) << l;

    // The header character continues after 9 with letters, so setting 12 gives 'C' and 16 gives
    // 'G'. Setting 4 is the exception: it goes with header '1' and the narrow lines, and such a
    // file is marked modified as soon as it is loaded.
    struct Case {
        int setting;
        char header;
        int dirtyAfterLoad;
    } cases[] = {{4, '1', 1}, {5, '5', 0}, {8, '8', 0}, {12, 'C', 0}, {14, 'E', 0}, {15, 'F', 0}, {16, 'G', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        g_settings.g_fileFormatType = c.setting;
        std::vector<std::string> lines = {Header(c.header)};
        for (const auto& l : c.setting == 4 ? narrow : wide) lines.push_back(l);
        const std::string bytes = CrLf(lines);
        WriteBytes(Dat(), bytes);

        ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
        EXPECT_EQ(g_store.g_specialSubjectsDirty, c.dirtyAfterLoad);
        if (c.setting == 4) EXPECT_EQ(Shape(), "J0001:2 JCONT:0 JCONT:0 JS001:1 JCONT:0");
        else EXPECT_EQ(Shape(), "J0001:2 JCONT:0 JCONT:0 JS001:1 JCONT:0 JX00000100:0");
        EXPECT_EQ(Rec(0).classCount, 2);
        EXPECT_EQ(Rec(0).hours, 3);
        EXPECT_EQ(Rec(0).week2Change, 1);
        EXPECT_EQ(Rec(0).preference, 29);
        EXPECT_EQ(Rec(1).lessonIndex, 1);
        // L0009 matches no lesson. The index says so while the code itself stays in the record,
        // which is what lets the row be written back unchanged.
        EXPECT_EQ(Rec(2).lessonIndex, INDEX_UNKNOWN);
        // Position 4 is the row under JS001, with lesson L0002.
        EXPECT_EQ(Rec(4).lessonIndex, 2);
        EXPECT_EQ(std::string(Rec(0).name, 8), Pad(name, 8));

        ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
        EXPECT_EQ(ReadBytes(Dat()), bytes);
        EXPECT_EQ(g_store.g_specialSubjectsDirty, 0);
    }
}

TEST_F(SpecialSubjectFileTest, TypeOneFileIsWidenedAndMarkedModified) {
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    // The first head carries no preference (byte 42 is not a comma), the second a week-2 change
    // above its hours, which an old file cannot mean.
    WriteBytes(Dat(), CrLf({Header('1'),
                            "J0001," + Pad("MATH", 8) + "  ,  1,  1,     ,  1,  3,  2",
                            NarrowRow("L0003"),
                            "J0002," + Pad("ART", 8) + "  ,  1,  0,     ,  1,  3,  5,  4,ABCDE"}));
    ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
    // The flag tells that the table in memory no longer matches the layout on disk.
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
    ASSERT_EQ(Shape(), "J0001:1 JCONT:0 J0002:0");
    // The 5-byte codes of the file are filled up to the 10 bytes of the record.
    EXPECT_EQ(std::string(Rec(0).code, 10), "J0001     ");
    EXPECT_EQ(std::string(Rec(1).lessonCode, 10), "L0003     ");
    EXPECT_EQ(Rec(1).lessonIndex, 3);
    EXPECT_EQ(Rec(0).preference, 0);
    EXPECT_EQ(Rec(0).week2Change, 2);
    EXPECT_EQ(Rec(2).preference, 4);
    // A change of 5 against 3 hours is dropped to 0, not cut down to 3.
    EXPECT_EQ(Rec(2).week2Change, 0);
    // The last five bytes of a type-1 head, here "ABCDE", are not taken as an abbreviation.
    EXPECT_EQ(std::string(Rec(2).abbreviation, 5), "     ");

    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('G'),
                                      WideHead("J0001", "MATH", "  1,  1,          ,  1,  3,  2,  0", ""),
                                      WideRow("L0003"),
                                      WideHead("J0002", "ART", "  1,  0,          ,  1,  3,  0,  4", "")}));
}

TEST_F(SpecialSubjectFileTest, RowsTravelWithTheirHeadAndStopAtTheNextHead) {
    // The second number is the announced row count, here 2. The heads below announce 3, 1 and 1,
    // and the cases play these counts against the rows that really follow.
    const std::string j1 = WideHead("J0001", "A", "  1,  2,          ,  1,  1,  0,  0", "");
    const std::string j1of3 = WideHead("J0001", "A", "  1,  3,          ,  1,  1,  0,  0", "");
    const std::string j2 = WideHead("J0002", "B", "  1,  1,          ,  1,  1,  0,  0", "");
    const std::string js = WideHead("JS001", "S", "  1,  1,          ,  1,  1,  0,  0", "");
    const std::string row = WideRow("L0001");
    // A head takes rows until its count is reached or another kind of line comes. With J0002
    // announcing 1, the second row after it is dropped; after the LCONT line, both rows are
    // dropped and J0001 keeps 0. Two heads with the same code are both kept.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool endWithLineFeed;
        const char* shape;
        int result;
    } cases[] = {
        {"a head ends the rows early", {j1, row, j2, row}, true, "J0001:1 JCONT:0 J0002:1 JCONT:0", kLoadReadPartly},
        {"the end of the file ends the rows", {j1of3, row}, true, "J0001:1 JCONT:0", kLoadReadPartly},
        {"rows as many as the count", {j1of3, row, row, row}, true, "J0001:3 JCONT:0 JCONT:0 JCONT:0", kLoadRead},
        // Every line is written with its line end: the last one without it was cut.
        {"a last line without its line feed", {j1of3, row, row}, false, "J0001:2 JCONT:0 JCONT:0", kLoadReadPartly},
        {"a JS head ends the rows of the head before it", {j1, row, js, row}, true,
         "J0001:1 JCONT:0 JS001:1 JCONT:0", kLoadReadPartly},
        {"rows beyond the row count are left out", {j2, row, row, j2}, true, "J0002:1 JCONT:0 J0002:0",
         kLoadReadPartly},
        {"lines before the first head and foreign lines are left out",
         {row, "X0001,whatever", j1, "", row, row}, true, "J0001:2 JCONT:0 JCONT:0", kLoadReadPartly},
        {"a foreign line ends the rows", {j1, "LCONT     ,", row, row}, true, "J0001:0", kLoadReadPartly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {Header('G')};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        std::string bytes = CrLf(lines);
        // Takes off the CR and LF of the last line. The row itself is complete and is still
        // attached, giving J0001:2.
        if (!c.endWithLineFeed) bytes.resize(bytes.size() - 2);
        WriteBytes(Dat(), bytes);
        EXPECT_EQ(LoadSpecialSubjects(dir.path(), kBase), c.result);
        EXPECT_EQ(Shape(), c.shape);
        ExpectOwnRowsAsLoaded(c.result);
    }
}

TEST_F(SpecialSubjectFileTest, WeekTwoChangeAndPreferenceAreKeptWithinTheirRanges) {
    // Preferences from 0 to 30 stay in whatever mode; 31, 45 and -9 become 0. The change is
    // limited to 99 in the variable mode and is 0 in the other three. The hours are 3 throughout,
    // so a change of 99 shows that this layout does not limit it by the hours.
    struct Case {
        int mode;
        const char* change;
        const char* preference;
        int expectedChange, expectedPreference;
    } cases[] = {
        {TT_MODE_VARIABLE, "150", " 30", 99, 30},  {TT_MODE_VARIABLE, "-99", " 45", -99, 0},
        {TT_MODE_VARIABLE, "  7", "  0", 7, 0},    {TT_MODE_WEEKLY, "150", " 31", 0, 0},
        {TT_MODE_FIXED, " -5", "  1", 0, 1},       {TT_MODE_CYCLE, "  3", " -9", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.change) + "/" + c.preference);
        // Has to precede the load, which already drops or keeps the change according to the mode.
        g_settings.g_timetableMode = c.mode;
        const std::string line = WideHead("J0001", "A", std::string("  1,  0,          ,  1,  3,") + c.change + "," +
                                                        c.preference, "");
        WriteBytes(Dat(), CrLf({Header('G'), line}));
        // A value out of range is corrected without making the load partial.
        ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
        EXPECT_EQ(Rec(0).week2Change, c.expectedChange);
        EXPECT_EQ(Rec(0).preference, c.expectedPreference);
    }
}

TEST_F(SpecialSubjectFileTest, OldFileWeekTwoChangeAboveNinetyNineReadsBackUnchanged) {
    // An old file keeps a change up to its hours; kept at 150, it was written so and read back as 99.
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    // With 200 hours, a change of 150 passes the type-1 check against the hours, and the general
    // limit then brings it to 99.
    WriteBytes(Dat(), CrLf({Header('1'), "J0001," + Pad("A", 8) + "  ,  1,  0,     ,  1,200,150,  0,     "}));
    ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(Rec(0).week2Change, 99);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
    const std::string saved = ReadBytes(Dat());
    ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(Rec(0).week2Change, 99);
    // Loading a type-G file leaves the flag at 0, so it is set by hand before the second save,
    // whose bytes must equal those of the first.
    g_store.g_specialSubjectsDirty = 1;
    ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(ReadBytes(Dat()), saved);
}

TEST_F(SpecialSubjectFileTest, DamagedLinesAreLeftOut) {
    // Placed as the eighth byte of the name, it makes the character's second byte fall on the
    // first of the two blanks that must follow the name.
    const std::string lead = "\x90";  // first byte of a double-byte character
    const std::string good = WideHead("J0009", "GOOD", "  1,  0,          ,  1,  2,  0,  0", "");
    const std::vector<std::string> damaged{
        "J0001     ,SHORT",  // cut after its name
        // the name runs into the two blanks after its 8 bytes
        "J0002     ,ABCDEFG" + lead + "\x41 ,  1,  0,          ,  1,  2,  0,  0," + Pad("X", 5),
        WideHead("J0003", "LONG", "  1,  1,          ,  1,  2,  0,  0", "") + std::string(300, 'Z'),
        WideHead("J0004", "\xFF\x80\xFD", "  1,  0,          ,  1,  2,  0,  0", "\xA0"),  // no Shift-JIS
        WideHead("J0005", "A", "  1,  0,          ,  1,  3,***,***", ""),                 // stars
        "JCONT     ,          ,  0,  0,L00",  // a row cut inside its lesson code
    };
    for (const auto& line : damaged) {
        SCOPED_TRACE(line);
        // The sound head comes first, so each case shows that a bad line costs just itself and not
        // what was read before it.
        WriteBytes(Dat(), CrLf({Header('G'), good, line}));
        const auto before = FolderContents(dir.path());
        ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), kLoadReadPartly);
        EXPECT_EQ(FolderContents(dir.path()), before);
        // A partial load must not ask to be saved, or the dropped line would be lost from the file
        // as well.
        EXPECT_EQ(g_store.g_specialSubjectsDirty, 0);
        EXPECT_EQ(Shape(), "J0009:0");
        ExpectOwnRowsAsLoaded(kLoadReadPartly);
    }
}

TEST_F(SpecialSubjectFileTest, CapacityStopsTheLoadKeepingWhatWasReadAndWritingNothing) {
    const std::string j1 = WideHead("J0001", "A", "  1,  2,          ,  1,  1,  0,  0", "");
    const std::string j2 = WideHead("J0002", "B", "  1,  0,          ,  1,  1,  0,  0", "");
    // Capacity counts heads and rows together. With 2, J0001 and its first row fill the table, and
    // the head's count is lowered from the announced 2 to the 1 row held.
    struct Case {
        int capacity;
        char header;
        const char* shape;
    } cases[] = {
        {3, 'G', "J0001:2 JCONT:0 JCONT:0"},      // the next head finds the table full
        {2, 'G', "J0001:1 JCONT:0"},              // full in the middle of a head's rows
        {1, 'G', "J0001:0"},                      // full right after a head
        {2, '1', "J0001:1 JCONT:0"},              // a cut type-1 load is not marked for saving
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::vector<std::string> lines = {Header(c.header)};
        if (c.header == '1') {
            lines.push_back("J0001," + Pad("A", 8) + "  ,  1,  2,     ,  1,  1,  0,  0,     ");
            lines.push_back(NarrowRow("L0001"));
            lines.push_back(NarrowRow("L0002"));
        } else {
            lines.insert(lines.end(), {j1, WideRow("L0001"), WideRow("L0002"), j2});
        }
        WriteBytes(Dat(), CrLf(lines));
        const auto before = FolderContents(dir.path());
        g_settings.g_specialSubjectCapacity = c.capacity;
        // Set beforehand to show that the load clears it. An incomplete table still marked as
        // modified could overwrite the full file.
        g_store.g_specialSubjectsDirty = 1;
        EXPECT_EQ(LoadSpecialSubjects(dir.path(), kBase), -1);
        EXPECT_EQ(Shape(), c.shape);
        // The caller's own read stops at the same capacity, with the same rows and result.
        ExpectOwnRowsAsLoaded(-1);
        EXPECT_EQ(g_store.g_specialSubjectsDirty, 0);
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST_F(SpecialSubjectFileTest, MissingAndForeignFilesLoadNothing) {
    // A false count left over from before, to show that even a load that finds no file empties the
    // table.
    g_store.g_specialSubjectCount = 5;
    EXPECT_EQ(LoadSpecialSubjects(dir.path(), kBase), 1);
    EXPECT_EQ(g_store.g_specialSubjectCount, 0);
    WriteBytes(Dat(), CrLf({Header('X'), WideRow("L0001")}));
    // A missing file gives 1, while a file with an unknown header gives 2 and is left as it is.
    EXPECT_EQ(LoadSpecialSubjects(dir.path(), kBase), 2);
    EXPECT_EQ(g_store.g_specialSubjectCount, 0);
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('X'), WideRow("L0001")}));
}

// Adds nothing to the fixture; it groups the rewrite tests under a name of their own and can still
// load and save through it.
class PeriodRewriteTest : public SpecialSubjectFileTest {};

TEST_F(PeriodRewriteTest, SaturdayPreferencesGoWhenThePeriodHasNoSaturday) {
    g_settings.g_fileFormatType = 16;
    // Deliberately differs from most of the periods below. Were the current mode used, the change
    // of -2 would be lost in the variable case too.
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    auto head = [](const char* code, const char* preference) {
        return WideHead(code, "A", std::string("  1,  0,          ,  1,  3, -2,") + preference, "");
    };
    const std::string foreign = "X0001,kept as it is";
    // Preferences 9, 10 and 29 are cleared without Saturday, while their neighbours 8 and 28 stay.
    // The lone "J" is too short for a head and disappears, but the foreign line is copied as it
    // stands.
    WriteBytes(Dat(), CrLf({Header('G'), head("J0001", "  9"), head("J0002", " 29"), head("J0003", " 10"),
                            head("J0004", "  8"), head("J0005", " 28"), WideRow("L0001"), "J", foreign}));
    // Preferences stay if the period is weekly or has alternate Saturdays; the other modes without
    // them clear.
    struct Case {
        int mode, alternateSaturday;
        bool cleared;
    } cases[] = {{TT_MODE_VARIABLE, 0, true}, {TT_MODE_FIXED, 0, true}, {TT_MODE_CYCLE, 0, true},
                 {TT_MODE_FIXED, 1, false}, {TT_MODE_WEEKLY, 0, false}};
    const std::string original = ReadBytes(Dat());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.alternateSaturday);
        WriteBytes(Dat(), original);
        // Otherwise the preferences put aside by one case could be restored in a later case that
        // has Saturday.
        fs::remove(dir.path() / "KLMSPEB0.SAT");
        PeriodRec period{};
        period.timetableMode = std::int8_t(c.mode);
        period.alternateSaturday = std::uint8_t(c.alternateSaturday);
        ASSERT_EQ(ClearPeriodSpecialSubjectAttributes(dir.path(), period), 0);
        // The period's own mode decides whether the week-2 change stays, not the current one.
        const char* change = c.mode == TT_MODE_VARIABLE ? " -2," : "  0,";
        auto expected = [&](const char* code, const char* preference, bool clearedHere) {
            return WideHead(code, "A", std::string("  1,  0,          ,  1,  3,") + change +
                                           (clearedHere ? "  0" : preference), "");
        };
        EXPECT_EQ(ReadBytes(Dat()),
                  CrLf({Header('G'), expected("J0001", "  9", c.cleared), expected("J0002", " 29", c.cleared),
                        expected("J0003", " 10", c.cleared), expected("J0004", "  8", false),
                        expected("J0005", " 28", false), WideRow("L0001"), foreign}));
        // The backup holds the file from before the rewrite, including the line that was dropped.
        EXPECT_EQ(ReadBytes(dir.path() / "KLMSPEB0.BAK"), original);
    }
}

// 6 days → 5 → 6: the Saturday preferences of the special subjects that the week without Saturday
// cleared wait in KLMSPEB0.SAT (not in the .BAK, here removed) and come back with Saturday, as the
// lessons' do; a special subject deleted meanwhile takes its own away, and one given another
// preference by hand keeps the user's. They used to be cleared for good.
TEST_F(PeriodRewriteTest, SaturdayPreferencesOfSpecialSubjectsComeBackWithSaturday) {
    g_settings.g_fileFormatType = 16;
    g_settings.g_timetableMode = TT_MODE_FIXED;
    g_settings.g_alternateSaturday = 0;
    auto head = [](const char* code, const char* preference) {
        return WideHead(code, "A", std::string("  1,  0,          ,  1,  3,  0,") + preference, "");
    };
    WriteBytes(Dat(), CrLf({Header('G'), head("J0001", "  9"), head("J0002", " 29"), head("J0003", " 10"),
                            head("J0004", "  8")}));
    SaturdayPreferenceChange change;
    ASSERT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0, &change), 0);
    EXPECT_EQ(change.cleared, 3);
    EXPECT_EQ(change.clearedNames, (std::vector<std::string>{"A", "A", "A"})) << "each by its name";
    EXPECT_EQ(change.restored, 0);
    // One line for each cleared preference: the code in 10 bytes, a comma and the number in 3.
    // J0004 with its 8 was not cleared and is missing here.
    EXPECT_EQ(ReadBytes(dir.path() / "KLMSPEB0.SAT"), "J0001     ,  9\r\nJ0002     , 29\r\nJ0003     , 10\r\n");
    fs::remove(dir.path() / "KLMSPEB0.BAK");

    ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
    ASSERT_EQ(Shape(), "J0001:0 J0002:0 J0003:0 J0004:0");
    // Stands for the user giving J0002 a new preference while its old 29 is waiting.
    g_store.g_specialSubjects[1].preference = 1;
    // J0004 moves over J0003 and the count drops to 3, which deletes J0003.
    g_store.g_specialSubjects[2] = g_store.g_specialSubjects[3];
    g_store.g_specialSubjectCount = 3;
    g_store.g_specialSubjectsDirty = 1;
    ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
    // The save prunes the waiting list: J0002 now has its own preference and J0003 is gone, so
    // just J0001 is left.
    EXPECT_EQ(ReadBytes(dir.path() / "KLMSPEB0.SAT"), "J0001     ,  9\r\n");

    // Reset so that the counts below belong to the second rewrite alone.
    change = {};
    ASSERT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 1, &change), 0);
    EXPECT_EQ(change.cleared, 0);
    EXPECT_EQ(change.restored, 1);
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('G'), head("J0001", "  9"), head("J0002", "  1"), head("J0004", "  8")}));
    // Once the last waiting preference is restored, the side file is removed.
    EXPECT_FALSE(EntryExists(dir.path() / "KLMSPEB0.SAT"));
}

TEST_F(PeriodRewriteTest, TypeOneFileKeepsItsRowsReadable) {
    g_settings.g_fileFormatType = 16;
    WriteBytes(Dat(), CrLf({Header('1'), "J0001," + Pad("A", 8) + "  ,  1,  1,     ,  1,  3,  0, 10,     ",
                            NarrowRow("L0002")}));
    ASSERT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0), 0);
    // The rewrite widens the head and changes the header to 'G', but copies the row in its narrow
    // form, so the file holds both layouts until the next save.
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('G'), WideHead("J0001", "A", "  1,  1,          ,  1,  3,  0,  0", ""),
                                      NarrowRow("L0002")}));
    // The 5-byte row is still taken as the head's row, and the next save writes it anew.
    ASSERT_EQ(LoadSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(Shape(), "J0001:1 JCONT:0");
    EXPECT_EQ(Rec(1).lessonIndex, 2);
    // The narrow row in a type-G file marks the table as modified, so that the following save
    // brings the row to the wide layout.
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
    ASSERT_EQ(SaveSpecialSubjects(dir.path(), kBase), 0);
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('G'), WideHead("J0001", "A", "  1,  1,          ,  1,  3,  0,  0", ""),
                                      WideRow("L0002")}));
}

TEST_F(PeriodRewriteTest, FailuresLeaveTheFileAsItWas) {
    EXPECT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0), 1);
    EXPECT_TRUE(FolderContents(dir.path()).empty());

    // An empty file and one with an unknown header give the same result, 3, and neither is
    // touched.
    struct Case {
        std::string bytes;
        int result;
    } cases[] = {{"", 3}, {CrLf({Header('X'), WideRow("L0001")}), 3}};
    for (const auto& c : cases) {
        WriteBytes(Dat(), c.bytes);
        EXPECT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0), c.result);
        EXPECT_EQ(ReadBytes(Dat()), c.bytes);
    }

    // The preference 9 would be cleared in a period without Saturday, so a rewrite that went
    // through would be visible in the bytes.
    const std::string good = CrLf({Header('G'), WideHead("J0001", "A", "  1,  0,          ,  1,  3,  0,  9", "")});
    WriteBytes(Dat(), good);
    const auto before = FolderContents(dir.path());
    TestFileFaults().failWriteLine = 1;  // the line after the header
    EXPECT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0), 2);
    // Has to be reset before the next rewrite, or the planned failure could reach it and hide the
    // result under test.
    TestFileFaults().Reset();
    // Compares the whole folder, so a left-over temporary file, backup or side file would show as
    // well.
    EXPECT_EQ(FolderContents(dir.path()), before);

    // With updating switched off the result is 1, the same as for a missing file, although the
    // file is there.
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(RewritePeriodSpecialSubjectFile(dir.path(), kBase, TT_MODE_FIXED, 0), 1);
    EXPECT_EQ(FolderContents(dir.path()), before);
}

}  // namespace

namespace {
// Lines that the layouts allow but our writer never writes, each loaded whole and written back in
// the writer's layout: blank numbers read as 0, a JCONT row of blank numbers, and a type-1 head
// that ends after its week-2 change with a row of the 5-byte layout.
TEST_F(SpecialSubjectFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    // Each case pairs the lines as found with those expected after a save, without the header
    // line, which is added in the loop.
    struct Case {
        const char* name;
        char header;
        std::vector<std::string> lines, written;
    } cases[] = {
        {"blank numbers",
         'G',
         {WideHead("J0001", "A", "  2,  1,          ,   ,  2,   ,   ", ""),
          "JCONT     ,          ,   ,   ,L0001     ,   ,   ,   ,   ,     "},
         {WideHead("J0001", "A", "  2,  1,          ,  0,  2,  0,  0", ""), WideRow("L0001")}},
        {"type 1 ending after its week-2 change",
         '1',
         {"J0001,AB        ,  2,  1,     ,  1,  3,  0", NarrowRow("L0002")},
         {WideHead("J0001", "AB", "  2,  1,          ,  1,  3,  0,  0", ""), WideRow("L0002")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines{Header(c.header)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        WriteBytes(Dat(), CrLf(lines));
        ASSERT_EQ(LoadSpecialSubjects(dir.path(), "KLMSPEB0"), kLoadRead);
        // A blank number or a short type-1 head must not be counted as damage, or a usable line
        // would be lost.
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(SaveSpecialSubjects(dir.path(), "KLMSPEB0"), 0);
        std::vector<std::string> written{Header('G')};
        written.insert(written.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(ReadBytes(Dat()), CrLf(written));
    }
}
}  // namespace
