#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/event_file.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
std::string Pad(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

std::string Code(char kind, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%09d", kind, n);
    return buffer;
}

// The fixed part of an event line (bytes 0-40): name, the two dates as 4-byte texts, the nine
// period bytes and the flag.
std::string EventHead(const std::string& name, const std::string& first, const std::string& last,
                      const std::string& periods = "         ", char flag = '0') {
    return Pad(name, 20) + "," + first + "," + last + "," + Pad(periods, 9) + flag;
}

std::string Targets(const std::vector<std::string>& codes) {
    std::string text;
    for (const auto& c : codes) text += (text.empty() ? "" : ",") + c;
    return text;
}

class EventFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        // Two classes more than an event can name: positions 101 and 102 exist but are no target.
        g_settings.g_classCapacity = 102;
        g_store.g_classes.resize(102);
        for (int i = 0; i < 102; ++i) std::memcpy(g_store.g_classes[std::size_t(i)].code, Code('C', i + 1).data(), 10);
        g_store.g_classCount = 102;
        for (int i = 0; i < 3; ++i) std::memcpy(g_store.g_grades[std::size_t(i)].code, Code('G', i + 1).data(), 10);
        g_store.g_gradeCount = 3;
    }

    int Load() { return LoadEvents(dir.path(), kEventFileBase); }
    int Save() { return SaveEvents(dir.path(), kEventFileBase); }
    fs::path File() const { return dir / "KLMEVTB0.DAT"; }
    const EventRec& Event(int n) const { return g_store.g_events[std::size_t(n - 1)]; }

    TempDir dir;
};

std::vector<std::string> AllClassCodes() {
    std::vector<std::string> codes;
    for (int c = 1; c <= EVENT_CLASS_TARGETS; ++c) codes.push_back(Code('C', c));
    return codes;
}

// What the writer writes under each format setting is read back and written again byte for byte:
// the whole school, two classes and a grade, no target, and far more than thirty targets.
TEST_F(EventFileTest, EveryWrittenLayoutRoundTrips) {
    std::vector<std::string> many = AllClassCodes();
    many.push_back(Code('G', 1));
    many.push_back(Code('G', 2));
    many.push_back(Code('G', 3));
    const std::vector<std::string> lines = {
        EventHead(Sjis("運動会"), " 4 1", " 4 1", "12   6   ") + Pad("A", 10),
        EventHead(Sjis("修学旅行"), "10 5", "10 7", "", '1') + Targets({Code('C', 1), Code('C', 31), Code('G', 2)}),
        EventHead(Sjis("終業式"), " 331", " 331", "123456789") + Pad("", 10),
        EventHead(Sjis("全校清掃"), "12 1", " 1 6") + Targets(many),
    };
    ASSERT_EQ(lines[0].size(), 51u);
    ASSERT_EQ(lines[1].size(), 73u);
    ASSERT_EQ(lines[2].size(), 51u);
    ASSERT_EQ(lines[3].size(), 40u + 11u * (EVENT_CLASS_TARGETS + 3u));

    for (const auto& l : kWrittenLayouts) {
        SCOPED_TRACE(l.setting);
        g_settings.g_fileFormatType = l.setting;
        std::vector<std::string> file = {Header(l.header)};
        file.insert(file.end(), lines.begin(), lines.end());
        WriteBytes(File(), CrLf(file));
        g_store.g_eventsDirty = 1;
        ASSERT_EQ(Load(), 0);
        EXPECT_EQ(g_store.g_eventsDirty, 0);
        ASSERT_EQ(g_store.g_eventCount, 4);

        EXPECT_EQ(Event(1).firstDay, 1);
        EXPECT_EQ(Event(1).targets, EVENT_TARGET_WHOLE_SCHOOL);
        EXPECT_EQ(Event(1).periodMask, 0b100011);
        EXPECT_EQ(Utf8(std::string(Event(1).name, 20)), Utf8(Pad(Sjis("運動会"), 20)));
        EXPECT_EQ(Event(2).firstDay, 183 + 5);
        EXPECT_EQ(Event(2).lastDay, 183 + 7);
        EXPECT_EQ(Event(2).classMasks[0], 1);
        EXPECT_EQ(Event(2).classMasks[1], 1);
        EXPECT_EQ(Event(2).targets, 1 << 2);
        EXPECT_EQ(Event(2).longTerm, 1);
        EXPECT_EQ(Event(3).lastDay, 365);
        EXPECT_EQ(Event(3).periodMask, 0x1FF);
        EXPECT_EQ(Event(3).targets | Event(3).classMasks[0] | Event(3).classMasks[1], 0);
        EXPECT_EQ(Event(4).lastDay, 275 + 6);

        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf(file));
    }
}

// The reader used to stop after thirty target fields, so that an event for more classes lost the
// rest of them at the next save.
TEST_F(EventFileTest, TargetsBeyondThirtyAreReadBackNotCut) {
    EventRec& e = g_store.g_events[0];
    e = EventRec{};
    std::memcpy(e.name, Pad("exam", 20).data(), 20);
    e.firstDay = e.lastDay = 100;
    e.classMasks[0] = e.classMasks[1] = 0x3FFFFFFF;  // classes 1 to 60
    e.targets = 0b1110;                       // grades 1 to 3
    g_store.g_eventCount = 1;
    ASSERT_EQ(Save(), 0);
    const std::string written = ReadBytes(File());
    const std::string line = written.substr(written.find("\r\n") + 2);
    EXPECT_EQ(line.size(), 40u + 11u * 63u + 2u);

    g_store.g_events[0] = EventRec{};
    ASSERT_EQ(Load(), 0);
    ASSERT_EQ(g_store.g_eventCount, 1);
    EXPECT_EQ(Event(1).classMasks[0], 0x3FFFFFFF);
    EXPECT_EQ(Event(1).classMasks[1], 0x3FFFFFFF);
    EXPECT_EQ(Event(1).targets, 0b1110);
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), written);
}

// The longest line an event can have (every class and every grade position) is read whole.
TEST_F(EventFileTest, LongestLineIsReadWhole) {
    g_settings.g_gradeCapacity = 16;
    g_store.g_grades.resize(16);
    for (int i = 0; i < 16; ++i) std::memcpy(g_store.g_grades[std::size_t(i)].code, Code('G', i + 1).data(), 10);
    g_store.g_gradeCount = 16;
    std::vector<std::string> codes = AllClassCodes();
    for (int g = 1; g <= 16; ++g) codes.push_back(Code('G', g));
    const std::string line = EventHead("x", " 5 1", " 5 2") + Targets(codes);
    ASSERT_EQ(int(line.size()), kEventLineMax);
    const std::string file = CrLf({Header('G'), line});
    WriteBytes(File(), file);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Event(1).targets, 0x1FFFE);
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), file);
}

// Day numbers count from 1 April (day 1); 29 February is a day of a leap school year only, and in
// another year it falls on the day of 1 March (and is written back as such).
TEST_F(EventFileTest, DayNumbersOfTheSchoolYear) {
    struct Case {
        int schoolYear;
        const char* date;
        int day;
        const char* writtenBack;
    } cases[] = {
        {2024, " 4 1", 1, " 4 1"},     {2024, " 430", 30, " 430"},   {2024, " 5 1", 31, " 5 1"},
        {2024, "1231", 275, "1231"},   {2024, " 1 1", 276, " 1 1"},  {2024, " 331", 365, " 331"},
        {2024, " 229", 335, " 3 1"},   {2024, " 3 1", 335, " 3 1"},  {2023, " 229", 335, " 229"},
        {2023, " 3 1", 336, " 3 1"},   {2023, " 331", 366, " 331"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.schoolYear) + c.date);
        SetSchoolYearCalendar(c.schoolYear);
        WriteBytes(File(), CrLf({Header('G'), EventHead("day", c.date, c.date) + Pad("", 10)}));
        ASSERT_EQ(Load(), 0);
        EXPECT_EQ(Event(1).firstDay, c.day);
        EXPECT_EQ(Event(1).lastDay, c.day);
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()),
                  CrLf({Header('G'), EventHead("day", c.writtenBack, c.writtenBack) + Pad("", 10)}));
    }
}

// A month outside 1 to 12 used to index past the month table; such lines, and days that the month
// does not have, are now left out and reported, the other events staying.
TEST_F(EventFileTest, MonthsAndDaysOutsideTheCalendarAreRejected) {
    const char* dates[] = {" 0 1", "13 1", "99 1", "-4 1", " 4 0", " 431", " 230", "1232",
                           "** 1", " 4**", "    ", " 4 x", "4  1"};
    for (const char* date : dates) {
        SCOPED_TRACE(date);
        const std::string file = CrLf({Header('G'), EventHead("before", " 4 1", " 4 2") + Pad("A", 10),
                                       EventHead("bad", " 5 1", date) + Pad("A", 10),
                                       EventHead("after", " 6 1", " 6 2") + Pad("A", 10)});
        WriteBytes(File(), file);
        EXPECT_EQ(Load(), kLoadReadPartly);
        ASSERT_EQ(g_store.g_eventCount, 2);
        EXPECT_EQ(std::string(Event(1).name, 6), "before");
        EXPECT_EQ(std::string(Event(2).name, 5), "after");
        EXPECT_EQ(g_store.g_eventsDirty, 0);
        EXPECT_EQ(ReadBytes(File()), file);
    }
}

// The masks used to stop at class 60 while a school may have 100 classes: an event for class 70
// of an 80-class school lost its target on loading.
TEST_F(EventFileTest, ClassTargetsBeyondSixtyAreKept) {
    const std::string file = CrLf({Header('G'), EventHead("x", " 4 1", " 4 1") + Targets({Code('C', 70), Code('C', 100)})});
    WriteBytes(File(), file);
    ASSERT_EQ(Load(), 0);
    EXPECT_TRUE(EventHasClass(Event(1), 70));
    EXPECT_TRUE(EventHasClass(Event(1), 100));
    EXPECT_FALSE(EventHasClass(Event(1), 40));
    g_store.g_eventsDirty = 1;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()), file);
}

// Codes that name no class at positions 1 to 100 and no grade are dropped, and the load says so:
// class 101 is neither kept on loading nor written.
TEST_F(EventFileTest, TargetsOutsideTheTablesAreDropped) {
    WriteBytes(File(), CrLf({Header('G'), EventHead("x", " 4 1", " 4 1") +
                                              Targets({Code('C', 101), Code('C', 2), Code('C', 199), Code('T', 1),
                                                       Code('G', 3)})}));
    ASSERT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().droppedRecords, 1);
    EXPECT_EQ(Event(1).classMasks[0], 0b10);
    EXPECT_EQ(Event(1).classMasks[1], 0);
    EXPECT_EQ(Event(1).targets, 1 << 3);
    g_store.g_events[0].classMasks[3] |= 1 << 10;  // position 101: no class an event can name
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadBytes(File()),
              CrLf({Header('G'), EventHead("x", " 4 1", " 4 1") + Targets({Code('C', 2), Code('G', 3)})}));
}

// A whole-school line that goes on after its "A" holds more than the event the reader takes from
// it: the event stays (for the whole school) and the line counts as damaged, so that the file is
// read in part and not written back without what followed; blanks after the "A" are padding.
TEST_F(EventFileTest, AWholeSchoolLineLongerThanItsEventIsReadInPart) {
    const std::string whole = EventHead("x", " 4 1", " 4 2") + Pad("A", 10);
    struct Case {
        const char* what;
        std::string line;
        int result;
    } cases[] = {
        {"a class after the whole school", whole + "," + Code('C', 5), kLoadReadPartly},
        {"bytes after the whole school", whole + "  xyz", kLoadReadPartly},
        {"blanks after the whole school", whole + std::string(300, ' '), kLoadRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = CrLf({Header('G'), whole, c.line});
        WriteBytes(File(), file);
        EXPECT_EQ(Load(), c.result);
        ASSERT_EQ(g_store.g_eventCount, 2);
        EXPECT_EQ(Event(2).targets, EVENT_TARGET_WHOLE_SCHOOL);
        EXPECT_EQ(Event(2).classMasks[0], 0);
        EXPECT_EQ(LastLoadTally().damagedLines, c.result == kLoadRead ? 0 : 1);
        EXPECT_EQ(LastLoadTally().firstDamagedLine, c.result == kLoadRead ? 0 : 3);
        EXPECT_EQ(ReadBytes(File()), file);
    }
}

// Damaged lines: each one is left out with result 2, every other event stays, nothing is written
// and the table is not marked modified.
TEST_F(EventFileTest, DamagedLinesAreLeftOutAndReported) {
    const std::string good = EventHead("x", " 4 1", " 4 2", "1", '1');
    std::string tooLong = good + Targets(AllClassCodes());
    for (int g = 1; g <= 17; ++g) tooLong += std::string(",").append(Code('G', g));
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"cut before the flag", good.substr(0, 38)},
        {"cut inside a target code", good + Code('C', 1) + "," + Code('C', 2).substr(0, 6)},
        {"longer than any written line", tooLong},
        {"name ends inside a character", Pad("abcdefghijklmnopqrs", 19) + Sjis("行").substr(0, 1) + good.substr(20)},
        {"invalid Shift-JIS byte", "\xFF" + good.substr(1)},
        {"lead byte without its trail byte", "\x81 " + good.substr(2)},
        {"comma missing", good.substr(0, 25) + "x" + good.substr(26)},
        {"stars in a date", good.substr(0, 21) + "****" + good.substr(25)},
        {"stray period byte", good.substr(0, 32) + "x" + good.substr(33)},
        {"flag neither 0 nor 1", good.substr(0, 40) + "2"},
        {"targets not separated by commas", good + Code('C', 1) + " " + Code('C', 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = CrLf({Header('G'), good + Pad("A", 10), c.line, good + Code('C', 5)});
        WriteBytes(File(), file);
        EXPECT_EQ(Load(), kLoadReadPartly);
        ASSERT_EQ(g_store.g_eventCount, 2);
        EXPECT_EQ(Event(1).targets, EVENT_TARGET_WHOLE_SCHOOL);
        EXPECT_EQ(Event(2).classMasks[0], 1 << 4);
        EXPECT_EQ(ReadBytes(File()), file);
        EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
    }
}

TEST_F(EventFileTest, FileStates) {
    const std::string line = EventHead("x", " 4 1", " 4 2") + Pad("A", 10);
    EXPECT_EQ(Load(), 1);  // missing
    WriteBytes(File(), "");
    EXPECT_EQ(Load(), 1);
    WriteBytes(File(), CrLf({Header('X'), line}));
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_eventCount, 0);
    // Without the header prefix the file is not an event file: its first event is not taken for a
    // header and lost at the next save.
    WriteBytes(File(), CrLf({line, line}));
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_store.g_eventCount, 0);
    // Blank lines are passed over; lines may end in LF alone, and in CR alone (then the file is
    // not written back until edited: a save would change its line ends).
    WriteBytes(File(), Header('G') + "\n" + line + "\n\n   \r\n" + line + "\n");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(g_store.g_eventCount, 2);
    WriteBytes(File(), Header('G') + "\r" + line + "\r" + line + "\r");
    EXPECT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(g_store.g_eventCount, 2);
    // A last line without its line end was cut.
    WriteBytes(File(), Header('G') + "\n" + line + "\n" + line);
    EXPECT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(g_store.g_eventCount, 1);
}

TEST_F(EventFileTest, CapacityStopsTheLoadKeepingTheEventsRead) {
    g_settings.g_eventCapacity = 2;
    std::vector<std::string> lines = {Header('G')};
    for (const char* name : {"one", "two", "three"}) lines.push_back(EventHead(name, " 4 1", " 4 2") + Pad("A", 10));
    WriteBytes(File(), CrLf(lines));
    EXPECT_EQ(Load(), -1);
    ASSERT_EQ(g_store.g_eventCount, 2);
    EXPECT_EQ(std::string(Event(2).name, 3), "two");
}

TEST_F(EventFileTest, SaveRefusesWhatItCannotWriteAndHonoursTheSaveSwitch) {
    const std::string file = CrLf({Header('G'), EventHead("x", " 4 1", " 4 2") + Pad("A", 10)});
    WriteBytes(File(), file);
    ASSERT_EQ(Load(), 0);
    for (int day : {0, 366, -5}) {
        SCOPED_TRACE(day);
        g_store.g_events[0].lastDay = day;
        g_store.g_eventsDirty = 1;
        EXPECT_EQ(Save(), 2);
        EXPECT_EQ(g_store.g_eventsDirty, 1);
        EXPECT_EQ(ReadBytes(File()), file);
        EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
    }
    g_store.g_events[0].lastDay = 2;
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
}
}  // namespace

namespace {
// Lines that the layout allows but our writer never writes: blank periods, a date's month or day
// without its leading blank, an event of no target whose line stops after its flag, and a type-1
// file (events have one layout whatever the header says). Each loads whole and is written back in
// the writer's layout.
TEST_F(EventFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    struct Case {
        const char* name;
        char header;
        std::string line, written;
    } cases[] = {
        {"blank periods", 'G', EventHead("a", " 5 1", " 5 2") + Pad("A", 10), EventHead("a", " 5 1", " 5 2") + Pad("A", 10)},
        {"no target, the line ends after its flag", 'G', EventHead("b", "10 9", "1010", "1 3"),
         EventHead("b", "10 9", "1010", "1 3") + Pad("", 10)},
        {"type 1 with two classes", '1', EventHead("c", " 4 6", " 4 6", "123") + Targets({Code('C', 1), Code('C', 2)}),
         EventHead("c", " 4 6", " 4 6", "123") + Targets({Code('C', 1), Code('C', 2)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), CrLf({Header(c.header), c.line}));
        ASSERT_EQ(Load(), kLoadRead);
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(Save(), 0);
        EXPECT_EQ(ReadBytes(File()), CrLf({Header('G'), c.written}));
    }
}
}  // namespace
