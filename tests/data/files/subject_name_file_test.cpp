#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/files/subject_name_file.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {

std::string Pad(const std::string& text, std::size_t n) {
    EXPECT_LE(text.size(), n) << text;
    return text + std::string(n - std::min(n, text.size()), ' ');
}

std::string Bytes(const char* field, std::size_t n) { return std::string(field, n); }

const SubjectNameRec& Subject(int n) { return g_store.g_subjectNames[std::size_t(n - 1)]; }

// The placeholder's 20-byte name: nine blanks, "＊", nine blanks.
std::string PlaceholderName() { return std::string(9, ' ') + "\x81\x96" + std::string(9, ' '); }

class SubjectNameFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    fs::path File() const { return dir_ / "KLMLCOB0.DAT"; }
    void Write(char type, const std::vector<std::string>& lines) {
        std::vector<std::string> all{Header(type)};
        all.insert(all.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(all));
    }
    int Load() { return LoadSubjectNames(dir_.path(), "KLMLCOB0"); }
    int Save() { return SaveSubjectNames(dir_.path(), "KLMLCOB0"); }

    TempDir dir_;
};

// Wide layout line (types 8 and above).
std::string WideLine(const std::string& code, const std::string& name, const std::string& counts,
                     const std::string& abbreviation) {
    return code + "," + Pad(name, 20) + "," + counts + "," + Pad(abbreviation, 5);
}

}  // namespace

// Every layout the writer can write is read back by the reader, and written again byte for byte.
TEST_F(SubjectNameFileTest, RoundTripPerWrittenLayout) {
    const std::string math = Sjis("数学Ａ"), mathAbbr = Sjis("数Ａ");
    const std::string jpn = Sjis("国語"), jpnAbbr = Sjis("国");
    struct Case {
        int setting;
        char header;
        std::vector<std::string> lines;
        int dirtyAfterLoad;
    };
    const std::string placeholderShort(10, ' ');  // the first 8 bytes of the placeholder name and 2 blanks
    const Case cases[] = {
        {4, '1',
         {"L0001," + Pad(math, 10) + ",  2,  4," + Pad(mathAbbr, 5),
          "L0002," + Pad(jpn, 10) + ",  1,  3," + Pad(jpnAbbr, 5),
          "L9999," + placeholderShort + ",  1,  0,     "},
         1},
        {5, '5',
         {"L000100000," + Pad(math, 10) + ",  2,  4," + Pad(mathAbbr, 5),
          "L000200000," + Pad(jpn, 10) + ",  1,  3," + Pad(jpnAbbr, 5),
          "L999999999," + placeholderShort + ",  1,  0,     "},
         0},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (auto [setting, header] : {std::pair{8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}})
        all.push_back({setting, header,
                       {WideLine("L000100000", math, "  2,  4", mathAbbr), WideLine("L000200000", jpn, "  1,  3", jpnAbbr),
                        WideLine("L999999999", PlaceholderName(), "  1,  0", "")},
                       0});

    for (const auto& c : all) {
        SCOPED_TRACE(c.setting);
        Write(c.header, c.lines);
        const std::string before = ReadBytes(File());
        ASSERT_EQ(Load(), 0);
        ASSERT_EQ(g_store.g_subjectNameCount, 3);
        EXPECT_EQ(Bytes(Subject(1).code, 10), "L000100000");
        EXPECT_EQ(Bytes(Subject(1).name, 20), Pad(math, 20));
        EXPECT_EQ(Bytes(Subject(1).abbreviation, 5), Pad(mathAbbr, 5));
        EXPECT_EQ(Subject(1).teacherCount, 2);
        EXPECT_EQ(Subject(1).units, 4);
        EXPECT_EQ(Bytes(Subject(2).code, 10), "L000200000");
        EXPECT_EQ(Subject(2).units, 3);
        EXPECT_EQ(Bytes(Subject(3).code, 10), "L999999999");
        EXPECT_EQ(g_store.g_subjectNamesDirty, c.dirtyAfterLoad);

        g_settings.g_fileFormatType = c.setting;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
    }
}

// Type 5 has its own layout (10-byte codes, the 10-byte name field); reading it with the wide
// layout took the name's blanks and the numbers as the name.
TEST_F(SubjectNameFileTest, Type5FileReadWithItsOwnLayout) {
    Write('5', {"L000300000," + Pad(Sjis("英語"), 10) + ",  3, 12," + Pad(Sjis("英"), 5)});
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_subjectNameCount, 2);
    EXPECT_EQ(Bytes(Subject(1).name, 20), Pad(Sjis("英語"), 20));
    EXPECT_EQ(Subject(1).teacherCount, 3);
    EXPECT_EQ(Subject(1).units, 12);
    EXPECT_EQ(Bytes(Subject(1).abbreviation, 5), Pad(Sjis("英"), 5));
}

// The narrow layouts keep 8 bytes of the name: a double-byte character that the cut would halve
// becomes a blank instead of leaving its first byte before the blanks.
TEST_F(SubjectNameFileTest, ShortNameFieldNeverCutsACharacter) {
    SubjectNameRec r = NoneSubjectNameRec();
    std::memcpy(r.code, "L000100000", 10);
    const std::string name = Pad("ABC" + Sjis("数学Ａ"), 20);  // bytes 7 and 8 are "Ａ"
    std::memcpy(r.name, name.data(), 20);
    r.teacherCount = 1;
    char line[kSubjectNameLineMax + 1];
    for (int setting : {4, 5}) {
        g_settings.g_fileFormatType = setting;
        const int n = FormatSubjectNameLine(r, line);
        const int nameAt = setting == 4 ? 6 : 11;
        EXPECT_EQ(n, setting == 4 ? 30 : 35);
        EXPECT_EQ(std::string(line + nameAt, 10), Pad("ABC" + Sjis("数学"), 10)) << setting;
    }
}

TEST_F(SubjectNameFileTest, Type1LinesWidenedAndTableMarkedModified) {
    Write('1', {"L0012," + Pad(Sjis("数学Ａ"), 10) + ",  2,  5",       // ends after the units
                "L0013," + Pad(Sjis("国語"), 10) + ",  1,  3," + Pad(Sjis("国"), 5),
                "L9999," + std::string(10, ' ') + ",  1,  0,     "});
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_subjectNameCount, 3);
    EXPECT_EQ(Bytes(Subject(1).code, 10), "L001200000");
    EXPECT_EQ(Bytes(Subject(1).name, 20), Pad(Sjis("数学Ａ"), 20));
    // The abbreviation is the start of the name, cut before the character that 5 bytes would halve.
    EXPECT_EQ(Bytes(Subject(1).abbreviation, 5), Pad(Sjis("数学"), 5));
    EXPECT_EQ(Subject(1).units, 5);
    EXPECT_EQ(Bytes(Subject(2).abbreviation, 5), Pad(Sjis("国"), 5));
    EXPECT_EQ(Bytes(Subject(3).code, 10), "L999999999");
    EXPECT_EQ(g_store.g_subjectNamesDirty, 1);
    EXPECT_EQ(ParseSubjectNameLine(g_store.g_subjectNames[0], "L0012,x         ,  1,  1,     ", 1), 1);
}

TEST_F(SubjectNameFileTest, LoadRules) {
    Write('G', {WideLine("L000300000", "C", "  0,  2", "c"),     // teacher count 0 becomes 1
                "",                                              // blank line
                "; note",                                        // not a subject name
                WideLine("L000100000", "A", " -3, -2", "a"),     // negative counts clamped
                WideLine("L000300000", "C2", "  4,  4", "c2"),   // a repeated code: the first wins
                " L000200000,indented",                         // the kind letter is not at byte 0
                WideLine("L000200000", "B", "  2,  1", "b")});
    g_store.g_subjectNamesDirty = 1;
    // The two lines that are no subject names are left out: the load is a partial one.
    ASSERT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 2);
    ASSERT_EQ(g_store.g_subjectNameCount, 4);
    EXPECT_EQ(Bytes(Subject(1).code, 10), "L000100000");
    EXPECT_EQ(Subject(1).teacherCount, 1);
    EXPECT_EQ(Subject(1).units, 0);
    EXPECT_EQ(Bytes(Subject(2).name, 20), Pad("B", 20));
    EXPECT_EQ(Bytes(Subject(3).name, 20), Pad("C", 20));
    EXPECT_EQ(Subject(3).teacherCount, 1);
    EXPECT_EQ(Subject(3).units, 2);
    // The placeholder is added last, as the loader makes it.
    EXPECT_EQ(Bytes(Subject(4).code, 10), "L999999999");
    EXPECT_EQ(Bytes(Subject(4).name, 20), PlaceholderName());
    EXPECT_EQ(Subject(4).teacherCount, 0);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
}

// Codes that sort above the placeholder's digits still leave it last.
TEST_F(SubjectNameFileTest, PlaceholderStaysLastAfterSort) {
    Write('G', {WideLine("L999999999", PlaceholderName(), "  1,  0", ""), WideLine("L99999999A", "Z", "  1,  1", ""),
                WideLine("L000000001", "A", "  1,  1", "")});
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_subjectNameCount, 3);
    EXPECT_EQ(Bytes(Subject(1).code, 10), "L000000001");
    EXPECT_EQ(Bytes(Subject(2).code, 10), "L99999999A");
    EXPECT_EQ(Bytes(Subject(3).code, 10), "L999999999");
}

TEST_F(SubjectNameFileTest, MissingEmptyAndForeignFilesLoadNothing) {
    g_store.g_subjectNamesDirty = 1;
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(g_store.g_subjectNameCount, 0);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 0);

    WriteBytes(File(), "");
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(g_store.g_subjectNameCount, 0);

    Write('X', {WideLine("L000100000", "A", "  1,  1", "")});
    g_store.g_subjectNamesDirty = 1;
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_subjectNameCount, 0);
    // A file that could not be read is never replaced by the empty table.
    EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

TEST_F(SubjectNameFileTest, CapacityStopsTheLoadAndKeepsWhatWasRead) {
    g_settings.g_subjectNameCapacity = 3;
    struct Case {
        std::vector<std::string> lines;
        int result, count;
        bool placeholder;
    } cases[] = {
        // more records than the capacity: the first three stay, no room for the placeholder
        {{WideLine("L000400000", "D", "  1,  1", ""), WideLine("L000100000", "A", "  1,  1", ""),
          WideLine("L000200000", "B", "  1,  1", ""), WideLine("L000300000", "C", "  1,  1", ""),
          WideLine("L999999999", PlaceholderName(), "  1,  0", "")},
         -1, 3, false},
        // exactly full without the placeholder
        {{WideLine("L000100000", "A", "  1,  1", ""), WideLine("L000200000", "B", "  1,  1", ""),
          WideLine("L000300000", "C", "  1,  1", "")},
         -1, 3, false},
        // a repeated code takes no room
        {{WideLine("L000100000", "A", "  1,  1", ""), WideLine("L000100000", "A", "  1,  1", ""),
          WideLine("L000200000", "B", "  1,  1", ""), WideLine("L999999999", PlaceholderName(), "  1,  0", "")},
         0, 3, true},
        // room left: the placeholder is added
        {{WideLine("L000100000", "A", "  1,  1", ""), WideLine("L000200000", "B", "  1,  1", "")}, 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.result);
        Write('G', c.lines);
        const auto before = FolderContents(dir_.path());
        EXPECT_EQ(Load(), c.result);
        ASSERT_EQ(g_store.g_subjectNameCount, c.count);
        EXPECT_EQ(Bytes(Subject(1).code, 10), "L000100000");
        EXPECT_EQ(Bytes(Subject(c.count).code, 10) == "L999999999", c.placeholder);
        EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
        EXPECT_EQ(FolderContents(dir_.path()), before);
    }
}

// A table cut by its capacity from a type-1 file is not marked for writing: the records it could
// not hold stay in the file.
TEST_F(SubjectNameFileTest, CapacityCutType1TableNotMarkedModified) {
    g_settings.g_subjectNameCapacity = 1;
    Write('1', {"L0001,A         ,  1,  1,     ", "L0002,B         ,  1,  1,     "});
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(g_store.g_subjectNameCount, 1);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
}

TEST_F(SubjectNameFileTest, DamagedLinesAreLeftOut) {
    const std::string overLong = WideLine("L000200000", "Long", "  1,  3", "lg") + std::string(250, 'x');
    const std::string cutAtFieldEnd = "L000300000," + std::string(19, 'N') + "\x8A" + ",  1,  2,abc  ";
    const std::string invalid = WideLine("L000500000", "\x80\xFD\xFF", "  1,  1", "\xFD");
    for (const std::string& line : {
             "L000100000," + Sjis("国語"),              // truncated after the name
             overLong,
             cutAtFieldEnd,                             // the name's last byte starts a character
             "L000400000,A" + Sjis("数").substr(0, 1),  // the line ends inside a character
             invalid,                                   // bytes that are no Shift-JIS text
             WideLine("L000600000", "Stars", "***,***", ""),
             std::string("L0007"),                      // truncated inside the code
         }) {
        SCOPED_TRACE(line);
        Write('G', {WideLine("L000900000", "Good", "  1,  1", ""), line});
        const auto before = FolderContents(dir_.path());
        ASSERT_EQ(Load(), kLoadReadPartly);
        ASSERT_EQ(g_store.g_subjectNameCount, 2) << "the good name and the placeholder";
        EXPECT_EQ(Bytes(Subject(1).code, 10), "L000900000");
        EXPECT_EQ(g_store.g_subjectNamesDirty, 0);
        EXPECT_EQ(FolderContents(dir_.path()), before);
    }
}

TEST_F(SubjectNameFileTest, SaveWritesSubjectNamesInTableOrder) {
    Write('G', {WideLine("L000200000", "B", "  1,  2", "b"), WideLine("L000100000", "A", "  1,  1", "a")});
    ASSERT_EQ(Load(), 0);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), CrLf({Header('G'), WideLine("L000100000", "A", "  1,  1", "a"),
                                       WideLine("L000200000", "B", "  1,  2", "b"),
                                       WideLine("L999999999", PlaceholderName(), "  0,  0", "")}));
    EXPECT_TRUE(fs::exists(dir_ / "KLMLCOB0.BAK"));

    g_settings.g_updateSetting = kUpdateOff;
    g_store.g_subjectNamesDirty = 1;
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 1);
}

TEST_F(SubjectNameFileTest, SubjectNameListCountsDistinctCodes) {
    Write('1', {"L0001,A         ,  1,  1,     ", "L0001,A again   ,  1,  1,     ", "L0002,B         ,  1,  1,     ",
                "T0001,not a subject name"});
    g_store.g_subjectNameCount = 1;
    g_store.g_subjectNames[0] = NoneSubjectNameRec();
    EXPECT_EQ(LoadSubjectNameList(dir_.path(), "KLMLCOB0"), 2);
    // The table is left alone.
    EXPECT_EQ(g_store.g_subjectNameCount, 1);
    EXPECT_EQ(Bytes(Subject(1).code, 10), "L999999999");

    Write('G', {});
    EXPECT_EQ(LoadSubjectNameList(dir_.path(), "KLMLCOB0"), 0);
    WriteBytes(File(), "");
    EXPECT_EQ(LoadSubjectNameList(dir_.path(), "KLMLCOB0"), -2);
    Write('X', {WideLine("L000100000", "A", "  1,  1", "")});
    EXPECT_EQ(LoadSubjectNameList(dir_.path(), "KLMLCOB0"), -3);
    fs::remove(File());
    EXPECT_EQ(LoadSubjectNameList(dir_.path(), "KLMLCOB0"), 1);
}

TEST_F(SubjectNameFileTest, LookupsByCode) {
    Write('G', {WideLine("L000100000", Sjis("数学"), "  1,  4", Sjis("数")), WideLine("L000200000", "B", "  1,  2", "b")});
    ASSERT_EQ(Load(), 0);

    char name[21];
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(LookupSubjectName("L000200000", name), 2);
    EXPECT_EQ(std::string(name, 20), Pad("B", 20));
    EXPECT_EQ(name[20], '#');
    EXPECT_EQ(LookupSubjectName("L000900000", name), -1);
    EXPECT_EQ(std::string(name, 20), std::string(20, ' '));
    EXPECT_EQ(name[20], '#');

    char abbrev[6];
    std::memset(abbrev, '#', sizeof abbrev);
    EXPECT_EQ(LookupSubjectAbbrev("L000100000", abbrev), 1);
    EXPECT_EQ(std::string(abbrev, 5), Pad(Sjis("数"), 5));
    EXPECT_EQ(abbrev[5], '#');
    EXPECT_EQ(LookupSubjectAbbrev("L000900000", abbrev), -1);
    EXPECT_EQ(std::string(abbrev, 5), "     ");

    // The code dictionary hands kind L to these look-ups.
    EXPECT_EQ(LookupCodeName("L000100000", name), 1);
    EXPECT_EQ(std::string(name, 20), Pad(Sjis("数学"), 20));
    EXPECT_EQ(LookupCodeAbbrev("L999999999", abbrev), 3);
    EXPECT_EQ(std::string(abbrev, 5), "     ");
}

namespace {
// Lines that the layouts allow but our writer never writes, each loaded whole and written back in
// the writer's layout (with the placeholder added): blank counts read as 0 (a teacher count of 0
// becomes 1), a type-1 line without its abbreviation, and a type-5 file of the newest layout.
TEST_F(SubjectNameFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    const std::string placeholder = "L999999999," + PlaceholderName() + ",  0,  0,     ";
    struct Case {
        const char* name;
        char header;
        std::string line, written;
    } cases[] = {
        {"blank counts", 'G', WideLine("L000100000", "a", "   ,   ", "b"), WideLine("L000100000", "a", "  1,  0", "b")},
        {"type 1 without its abbreviation", '1', "L0001,abcdefgh  ,  2,  3",
         WideLine("L000100000", "abcdefgh", "  2,  3", "abcde")},
        {"type 5 in the newest layout", '5', WideLine("L000100000", "name", "  1,  4", "nm"),
         WideLine("L000100000", "name", "  1,  4", "nm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.header, {c.line});
        ASSERT_EQ(Load(), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf({Header('G'), c.written, placeholder}));
    }
}
}  // namespace
