#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/class_room_file.h"
#include "data/files/data_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
std::string Field(const char* bytes, int n) { return std::string(bytes, std::size_t(n)); }

class ClassRoomFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // Every class and room of the fixtures has a name, except C000000009 and R000000009.
        SetDictionary({"C000000001", "C000000002", "C000000003", "C000000004", "C000100000", "C001200000",
                       "R000000001", "R000000002", "R000000003", "R000100000", "R000200000"});
    }

    static void SetDictionary(std::vector<std::string> codes) {
        std::sort(codes.begin(), codes.end());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            CodeDictRec& e = g_store.g_codeDict[i];
            std::memcpy(e.code, codes[i].data(), 10);
            std::memcpy(e.name, "name      ", 10);
            std::memcpy(e.abbreviation, "abbr ", 5);
        }
        g_store.g_codeDictCount = int(codes.size());
    }

    void Write(const std::string& base, const std::string& bytes) { WriteBytes(dir / (base + ".DAT"), bytes); }
    std::string Read(const std::string& base) { return ReadBytes(dir / (base + ".DAT")); }

    TempDir dir;
};

// What the writer writes under each format setting is read back and written again byte for byte.
TEST_F(ClassRoomFileTest, EveryWrittenLayoutRoundTrips) {
    struct Layout {
        int setting;
        char header;
    } layouts[] = {{4, '1'}, {5, '5'}, {8, '8'}, {12, 'C'}, {14, 'E'}, {15, 'F'}, {16, 'G'}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.setting);
        const bool narrow = l.setting == 4;
        const std::string classes =
            narrow ? CrLf({Header('1'), "C0001,G0001", "C0012,G9999"})
                   : CrLf({Header(l.header), "C000000001,G000000001", "C000000002,G999999999"});
        const std::string rooms = narrow ? CrLf({Header('1'), "R0001,  2,  1", "R0002, 12,999"})
                                         : CrLf({Header(l.header), "R000000001,  2,  1", "R000000003, 12,999"});
        Write(kClassFileBase, classes);
        Write(kRoomFileBase, rooms);
        ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
        ASSERT_EQ(LoadRooms(dir.path(), kRoomFileBase), 0);
        EXPECT_EQ(g_store.g_classCount, 2);
        EXPECT_EQ(g_store.g_roomCount, 2);
        EXPECT_EQ(g_store.g_classesDirty, narrow ? 1 : 0);
        EXPECT_EQ(g_store.g_roomsDirty, narrow ? 1 : 0);
        EXPECT_EQ(g_store.g_rooms[1].simultaneousLessons, 12);
        EXPECT_EQ(g_store.g_rooms[1].simultaneousGrades, 999);

        g_settings.g_fileFormatType = l.setting;
        ASSERT_EQ(SaveClasses(dir.path(), kClassFileBase), 0);
        ASSERT_EQ(SaveRooms(dir.path(), kRoomFileBase), 0);
        EXPECT_EQ(Read(kClassFileBase), classes);
        EXPECT_EQ(Read(kRoomFileBase), rooms);
        EXPECT_EQ(g_store.g_classesDirty, 0);
        EXPECT_EQ(g_store.g_roomsDirty, 0);
    }
}

TEST_F(ClassRoomFileTest, OldLayoutIsWidenedMarkedModifiedAndSavedInTheCurrentLayout) {
    Write(kClassFileBase, CrLf({Header('1'), "C0012,G9999", "C0001,G0003"}));
    Write(kRoomFileBase, CrLf({Header('1'), "R0001,  3", "R0002,  4,  2"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    ASSERT_EQ(LoadRooms(dir.path(), kRoomFileBase), 0);

    ASSERT_EQ(g_store.g_classCount, 2);
    EXPECT_EQ(Field(g_store.g_classes[0].code, 10), "C001200000");
    EXPECT_EQ(Field(g_store.g_classes[0].gradeCode, 10), "G999999999");
    EXPECT_EQ(Field(g_store.g_classes[1].gradeCode, 10), "G000300000");
    EXPECT_EQ(g_store.g_classesDirty, 1);
    // A room line with one number gives both capacities that number.
    ASSERT_EQ(g_store.g_roomCount, 2);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousLessons, 3);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousGrades, 3);
    EXPECT_EQ(g_store.g_rooms[1].simultaneousGrades, 2);
    EXPECT_EQ(g_store.g_roomsDirty, 1);

    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveClasses(dir.path(), kClassFileBase), 0);
    ASSERT_EQ(SaveRooms(dir.path(), kRoomFileBase), 0);
    EXPECT_EQ(Read(kClassFileBase), CrLf({Header('G'), "C001200000,G999999999", "C000100000,G000300000"}));
    EXPECT_EQ(Read(kRoomFileBase), CrLf({Header('G'), "R000100000,  3,  3", "R000200000,  4,  2"}));
    EXPECT_EQ(g_store.g_classesDirty, 0);
    EXPECT_EQ(g_store.g_roomsDirty, 0);
}

// Lines that hold no record of the layout are damaged; a class or room whose code has no name in
// the dictionary is dropped. Either makes the load a partial one; the none codes hold no record.
TEST_F(ClassRoomFileTest, LinesThatAreNotRecordsAreLeftOut) {
    Write(kClassFileBase, CrLf({Header('G'),
                                "C999999999,G999999999",  // the none class
                                "C000000009,G000000001",  // no dictionary entry: dropped
                                "C000000001,G999999999",  // a none grade still stands in place
                                "C000000002,X000000001",  // no grade code
                                "C000000003,          ",  // blank grade
                                "R000000001,  1,  1",     // another kind
                                "",
                                "C000000004,G000000002"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 3);
    EXPECT_EQ(LastLoadTally().droppedRecords, 1);
    ASSERT_EQ(g_store.g_classCount, 2);
    EXPECT_EQ(Field(g_store.g_classes[0].code, 10), "C000000001");
    EXPECT_EQ(Field(g_store.g_classes[1].code, 10), "C000000004");
    EXPECT_EQ(Field(g_store.g_classes[1].gradeCode, 10), "G000000002");

    Write(kRoomFileBase, CrLf({Header('G'), "R999999999,  1,  1", "R000000009,  5,  5", "R000000002,  6,  1"}));
    ASSERT_EQ(LoadRooms(dir.path(), kRoomFileBase), kLoadReadPartly);
    ASSERT_EQ(g_store.g_roomCount, 1);
    EXPECT_EQ(Field(g_store.g_rooms[0].code, 10), "R000000002");
    EXPECT_EQ(g_store.g_rooms[0].simultaneousLessons, 6);

    // The old none code is "C9999".
    Write(kClassFileBase, CrLf({Header('1'), "C9999,G0001", "C0001,G0001"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    EXPECT_EQ(g_store.g_classCount, 1);
    // Without a header the file is not a data file, and the type-1 layout does not fit new lines.
    Write(kClassFileBase, CrLf({"C000000001,G000000001", "C000000002,G000000001"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_classCount, 0);
    Write(kClassFileBase, CrLf({Header('1'), "C000000001,G000000001", "C000000002,G000000001"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_classCount, 0);
    Write(kClassFileBase, CrLf({Header('H'), "C000000001,G000000001"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    EXPECT_EQ(g_store.g_classCount, 1);
}

TEST_F(ClassRoomFileTest, MissingEmptyAndForeignFiles) {
    g_store.g_classCount = 5;
    EXPECT_EQ(LoadClasses(dir.path(), kClassFileBase), 1);
    EXPECT_EQ(g_store.g_classCount, 0);
    Write(kRoomFileBase, "");
    EXPECT_EQ(LoadRooms(dir.path(), kRoomFileBase), 1);
    Write(kRoomFileBase, CrLf({Header('X'), "R000000001,  1,  1"}));
    EXPECT_EQ(LoadRooms(dir.path(), kRoomFileBase), 2);
    EXPECT_EQ(g_store.g_roomCount, 0);
    // The name is found whatever its case.
    WriteBytes(dir / "klmclab0.dat", CrLf({Header('G'), "C000000001,G000000001"}));
    EXPECT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    EXPECT_EQ(g_store.g_classCount, 1);
}

// Damaged lines: the load gives a definite result, keeps every good record and writes nothing.
TEST_F(ClassRoomFileTest, DamagedClassAndRoomLines) {
    struct Case {
        const char* what;
        std::vector<std::string> classLines, roomLines;
        int classes, rooms;  // records expected around the damaged line
    };
    const std::string longTail(260, 'X');
    const Case cases[] = {
        {"truncated", {"C000000003,G0000"}, {"R000000003,  1,", "R0001,  1,  "}, 2, 2},
        // A line longer than the window is damaged whole, and nothing after the window is taken
        // for a line of its own.
        {"over-long",
         {"C000000003,G000000001" + longTail + "C000000004,G000000001"},
         {"R000000003,  1,  2" + longTail + "R000000001,  1,  1"},
         2, 2},
        {"NUL in a code", {std::string("C0000\0") + "0003,G000000001"}, {std::string("R00\0") + "000003,  1,  1"}, 2, 2},
        {"more after the record", {"C000000003,G000000001,x"}, {"R000000003,  1,  1  9"}, 2, 2},
        {"cut double-byte character", {"C00000000\x82,G000000001"}, {"R00000000\x82,  1,  1"}, 2, 2},
        {"invalid Shift-JIS", {"C\xFF\x80\xA0\xFD" "00000,G000000001"}, {"R\x80\xFF" "0000000,  1,  1"}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> classLines{Header('G'), "C000000001,G000000001"};
        classLines.insert(classLines.end(), c.classLines.begin(), c.classLines.end());
        classLines.push_back("C000000002,G000000002");
        std::vector<std::string> roomLines{Header('G'), "R000000001,  1,  1"};
        roomLines.insert(roomLines.end(), c.roomLines.begin(), c.roomLines.end());
        roomLines.push_back("R000000002,  2,  2");
        Write(kClassFileBase, CrLf(classLines));
        Write(kRoomFileBase, CrLf(roomLines));
        const auto before = FolderContents(dir.path());

        EXPECT_EQ(LoadClasses(dir.path(), kClassFileBase), kLoadReadPartly);
        EXPECT_EQ(LoadRooms(dir.path(), kRoomFileBase), kLoadReadPartly);
        ASSERT_EQ(g_store.g_classCount, c.classes);
        ASSERT_EQ(g_store.g_roomCount, c.rooms);
        EXPECT_EQ(Field(g_store.g_classes[0].code, 10), "C000000001");
        EXPECT_EQ(Field(g_store.g_classes[std::size_t(c.classes - 1)].code, 10), "C000000002");
        EXPECT_EQ(Field(g_store.g_rooms[std::size_t(c.rooms - 1)].code, 10), "R000000002");
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST_F(ClassRoomFileTest, CodeHoldingACharacterIsDamaged) {
    // Read, a code that ends inside a character would lose its cut byte and be written back with a
    // blank where the line must end in a code byte; a code holds its kind letter and digits only.
    const struct {
        char header;
        const char* line;
    } cases[] = {{'G', "C000000003,G00000000\x82"}, {'1', "C0001,G000\x82"}, {'G', "C000000003,G0000000\x82\x40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write(kClassFileBase, CrLf({Header(c.header), "C000000001,G000000001", c.line}));
        ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), c.header == '1' ? kLoadNotDataFile : kLoadReadPartly);
        EXPECT_EQ(g_store.g_classCount, c.header == '1' ? 0 : 1);
    }
}

TEST_F(ClassRoomFileTest, NumbersWithStarsAreDamaged) {
    Write(kRoomFileBase, CrLf({Header('G'), "R000000001,***,  2", "R000000002,  4,***", "R000000003,  4,  1"}));
    ASSERT_EQ(LoadRooms(dir.path(), kRoomFileBase), kLoadReadPartly);
    ASSERT_EQ(g_store.g_roomCount, 1);
    EXPECT_EQ(g_store.g_rooms[0].simultaneousLessons, 4);
    // A number too wide for its field is written as stars.
    g_store.g_rooms[0].simultaneousLessons = 1000;
    g_store.g_rooms[0].simultaneousGrades = -100;
    char line[kDataLineWidth];
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(FormatRoomLine(g_store.g_rooms[0], line), 18);
    EXPECT_STREQ(line, "R000000003,***,***");
}

TEST_F(ClassRoomFileTest, FullTableStopsTheLoadKeepingTheRecordsRead) {
    g_settings.g_classCapacity = 2;
    g_settings.g_roomCapacity = 1;
    Write(kClassFileBase, CrLf({Header('G'), "C000000001,G000000001", "C000000002,G000000001", "C000000003,G000000001"}));
    Write(kRoomFileBase, CrLf({Header('1'), "R0001,  1,  1", "R0002,  1,  1"}));
    const auto before = FolderContents(dir.path());
    EXPECT_EQ(LoadClasses(dir.path(), kClassFileBase), -1);
    EXPECT_EQ(LoadRooms(dir.path(), kRoomFileBase), -1);
    ASSERT_EQ(g_store.g_classCount, 2);
    EXPECT_EQ(Field(g_store.g_classes[1].code, 10), "C000000002");
    ASSERT_EQ(g_store.g_roomCount, 1);
    EXPECT_EQ(g_store.g_roomsDirty, 1);
    EXPECT_EQ(FolderContents(dir.path()), before);

    // Exactly as many records as the capacity is a complete load.
    Write(kClassFileBase, CrLf({Header('G'), "C000000001,G000000001", "C000000002,G000000001"}));
    EXPECT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
}

TEST_F(ClassRoomFileTest, SaveWritesRecordsOfTheirKindOnly) {
    g_settings.g_fileFormatType = 16;
    auto setClass = [](int i, const char* code, const char* grade) {
        std::memcpy(g_store.g_classes[std::size_t(i)].code, code, 10);
        std::memcpy(g_store.g_classes[std::size_t(i)].gradeCode, grade, 10);
    };
    setClass(0, "C000000001", "G000000001");
    setClass(1, "          ", "G000000001");
    // A class whose grade was never set keeps its line readable.
    setClass(2, "C000000002", "          ");
    g_store.g_classCount = 3;
    g_store.g_classesDirty = 1;
    ASSERT_EQ(SaveClasses(dir.path(), kClassFileBase), 0);
    EXPECT_EQ(Read(kClassFileBase), CrLf({Header('G'), "C000000001,G000000001", "C000000002,G999999999"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    EXPECT_EQ(g_store.g_classCount, 2);
}

TEST_F(ClassRoomFileTest, SaveRefusedOrFailedLeavesTheFilesAsTheyWere) {
    Write(kClassFileBase, CrLf({Header('G'), "C000000001,G000000001"}));
    ASSERT_EQ(LoadClasses(dir.path(), kClassFileBase), 0);
    g_store.g_classesDirty = 1;
    const auto before = FolderContents(dir.path());

    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SaveClasses(dir.path(), kClassFileBase), 1);
    EXPECT_EQ(FolderContents(dir.path()), before);
    EXPECT_EQ(g_store.g_classesDirty, 1);

    g_settings.g_updateSetting = 1;
    TestFileFaults().failWriteLine = 1;
    EXPECT_EQ(SaveClasses(dir.path(), kClassFileBase), 2);
    TestFileFaults().Reset();
    EXPECT_EQ(FolderContents(dir.path()), before);
    EXPECT_EQ(g_store.g_classesDirty, 1);
}
}  // namespace

namespace {
// Lines that the layouts allow but our writer never writes, each loaded whole and written back in
// the writer's layout: blank capacities read as 0, a type-1 room with one capacity for both, the
// none class and room lines alone, and a type-1 class.
TEST_F(ClassRoomFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    struct Case {
        const char* name;
        const char* base;
        char header;
        std::vector<std::string> lines, written;
    } cases[] = {
        {"blank capacities", "KLMROMB0", 'G', {"R000000001,   ,   "}, {"R000000001,  0,  0"}},
        {"type 1, one capacity", "KLMROMB0", '1', {"R0001,  3"}, {"R000100000,  3,  3"}},
        {"the none room alone", "KLMROMB0", 'G', {"R999999999", "R000000002,  1,  2"}, {"R000000002,  1,  2"}},
        {"type 1 class", "KLMCLAB0", '1', {"C0001,G0002"}, {"C000100000,G000200000"}},
        {"the none class alone", "KLMCLAB0", 'G', {"C999999999", "C000000001,G000000001"}, {"C000000001,G000000001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines{Header(c.header)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write(c.base, CrLf(lines));
        const bool rooms = std::string(c.base) == "KLMROMB0";
        ASSERT_EQ(rooms ? LoadRooms(dir.path(), c.base) : LoadClasses(dir.path(), c.base), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(rooms ? SaveRooms(dir.path(), c.base) : SaveClasses(dir.path(), c.base), 0);
        std::vector<std::string> written{Header('G')};
        written.insert(written.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(Read(c.base), CrLf(written));
    }
}
}  // namespace
