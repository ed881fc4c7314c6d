#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/read_files.h"
#include "data/files/slot_attribute_file.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {
// A 10-byte code whose last five digits are zeros, so that the 5-byte layout keeps it whole.
std::string Code(char kind, int n) {
    std::string digits = std::to_string(n);
    return std::string(1, kind) + std::string(4 - digits.size(), '0') + digits + "00000";
}

struct Entity {
    GridFamily family;
    std::string code;
};

// The entities of the fixture in the order of the file: the school, a grade, a duty, a meeting,
// two teachers, two classes and a room.
class SlotAttributeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        auto& d = g_store;
        SetField(d.g_grades[0].code, Code('G', 1));
        d.g_gradeCount = 1;
        SetField(d.g_duties[0].code, Code('A', 1));
        d.g_dutyCount = 1;
        SetField(d.g_meetings[0].code, Code('M', 1));
        d.g_meetingCount = 1;
        for (int i = 0; i < 2; ++i) {
            SetField(d.g_teachers[std::size_t(i)].code, Code('T', i + 1));
            SetField(d.g_classes[std::size_t(i)].code, Code('C', i + 1));
        }
        d.g_teacherCount = d.g_classCount = 2;
        SetField(d.g_rooms[0].code, Code('R', 1));
        d.g_roomCount = 1;
        entities_ = {{GRID_SCHOOL, "B0000     "},  {GRID_GRADE, Code('G', 1)},   {GRID_DUTY, Code('A', 1)},
                     {GRID_MEETING, Code('M', 1)}, {GRID_TEACHER, Code('T', 1)}, {GRID_TEACHER, Code('T', 2)},
                     {GRID_CLASS, Code('C', 1)},   {GRID_CLASS, Code('C', 2)},   {GRID_ROOM, Code('R', 1)}};
    }

    // Week shape: the mode, and for the weekly mode its days.
    void Shape(int mode, int alternateSaturday, int weeklyDays = 5, int periods = 6) {
        auto& s = g_settings;
        s.g_timetableMode = mode;
        s.g_alternateSaturday = alternateSaturday;
        s.g_periodsPerDay = periods;
        s.g_week1Days = alternateSaturday ? 6 : 5;
        s.g_cycleDays = mode == TT_MODE_WEEKLY ? weeklyDays : s.g_week1Days + 5;
    }

    // Letters that read back as themselves in a row of the family.
    static std::string Letters(GridFamily f) {
        return (f == GRID_CLASS || f == GRID_GRADE || f == GRID_SCHOOL) ? ".XAHDCGSTF" : ".XAF";
    }

    // A part written as the system writes it, every entity with its day lines in a pattern that
    // differs between entities, days and weeks.
    std::string Part(char typeChar, int week, int days) {
        const int width = typeChar == '1' ? 5 : 10;
        std::vector<std::string> lines{Header(typeChar)};
        for (std::size_t e = 0; e < entities_.size(); ++e) {
            lines.push_back(entities_[e].code.substr(0, std::size_t(width)));
            const std::string letters = Letters(entities_[e].family);
            for (int d = 1; d <= days; ++d) {
                std::string line = " ";
                for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                    line += letters[(e * 7 + std::size_t(d) * 3 + std::size_t(p) + std::size_t(week) * 5) % letters.size()];
                lines.push_back(line);
            }
        }
        return CrLf(lines);
    }

    std::vector<Entity> entities_;
    TempDir dir_;
};

int FormatTypeOfChar(char c) {
    switch (c) {
    case '1': return 4;
    case '5': return 5;
    case '8': return 8;
    case 'C': return 12;
    case 'E': return 14;
    case 'F': return 15;
    default: return 16;
    }
}
}  // namespace

TEST_F(SlotAttributeFileTest, LettersAndValuesOfEveryFamily) {
    struct Case {
        char letter;
        int teacher, klass, room, grade, duty, meeting, school;
    } cases[] = {
        {'X', -9, -9, -9, -10, -10, 1, -11},     {'A', -5, -5, -5, -5, -5, -5, -5},
        {'H', 999, -20, 999, -21, 999, 999, -22}, {'D', 999, -30, 999, -31, 999, 999, -32},
        {'C', 999, -40, 999, -41, 999, 999, -42}, {'G', 999, -50, 999, -51, 999, 999, -52},
        {'S', 999, -60, 999, -61, 999, 999, -62}, {'T', 999, -70, 999, -71, 999, 999, -72},
        {'F', 999, -75, 999, -76, 999, 999, -77}, {'.', 0, 0, 0, 0, 0, 0, 0},
        {' ', 0, 0, 0, 0, 0, 0, 0},               {'x', 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int values[] = {c.teacher, c.klass, c.room, c.grade, c.duty, c.meeting, c.school};
        for (int f = GRID_TEACHER; f <= GRID_SCHOOL; ++f) {
            EXPECT_EQ(SlotAttributeValue(GridFamily(f), c.letter), values[f - 1]) << c.letter << " family " << f;
            // Family letters in a row without the family read as 999 and are written "F".
            char written = values[f - 1] == 999 ? 'F' : values[f - 1] == 0 ? '.' : c.letter;
            EXPECT_EQ(SlotAttributeLetter(GridFamily(f), values[f - 1]), written) << c.letter << " family " << f;
        }
    }
    EXPECT_EQ(SlotAttributeLetter(GRID_CLASS, 7), '.');  // a score is no slot code
    EXPECT_EQ(SlotAttributeLetter(GRID_CLASS, CELL_UNUSABLE), '.');
}

TEST_F(SlotAttributeFileTest, RoundTripIsByteIdenticalInEveryLayoutAndWeekShape) {
    struct ShapeCase {
        int mode, alternateSaturday, weeklyDays, periods;
    } shapes[] = {{TT_MODE_WEEKLY, 0, 5, 6},  {TT_MODE_WEEKLY, 0, 7, 9},   {TT_MODE_CYCLE, 0, 5, 6},
                  {TT_MODE_FIXED, 1, 5, 6},    {TT_MODE_VARIABLE, 1, 5, 5}, {TT_MODE_VARIABLE, 0, 5, 7}};
    for (const auto& shape : shapes) {
        for (char type : {'1', '5', '8', 'C', 'E', 'F', 'G'}) {
            SCOPED_TRACE(std::string("mode ") + std::to_string(shape.mode) + " type " + type);
            Shape(shape.mode, shape.alternateSaturday, shape.weeklyDays, shape.periods);
            g_settings.g_fileFormatType = FormatTypeOfChar(type);
            TempDir dir;
            const bool twoWeeks = shape.mode != TT_MODE_WEEKLY;
            const std::string week1 = Part(type, 0, twoWeeks ? g_settings.g_week1Days : shape.weeklyDays);
            const std::string week2 = Part(type, 1, 5);
            WriteBytes(dir / "KLMATRB0.DAT", week1);
            if (twoWeeks) WriteBytes(dir / "KLMATRB2.DAT", week2);

            ASSERT_EQ(LoadSlotAttributes(dir.path(), "KLMATRB0"), 0);
            EXPECT_EQ(g_store.g_slotAttributesDirty, type == '1' ? 1 : 0);
            ASSERT_EQ(SaveSlotAttributes(dir.path(), "KLMATRB0", 0), 0);
            EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
            EXPECT_EQ(ReadBytes(dir / "KLMATRB0.DAT"), week1);
            if (twoWeeks) EXPECT_EQ(ReadBytes(dir / "KLMATRB2.DAT"), week2);
            else EXPECT_FALSE(FileExists(dir / "KLMATRB2.DAT"));
        }
    }
}

TEST_F(SlotAttributeFileTest, WeekTwoFillsTheDaysAfterWeekOne) {
    Shape(TT_MODE_FIXED, 1);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('C', 2), " X.....", " ......", " ......", " ......",
                                            " ......", " .....H", Code('C', 1), " ......", " ......", " ......",
                                            " ......", " ......", " ......", " XXXXXX"}));
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('G'), Code('C', 2), " .X....", " ......", " ......", " ......",
                                            " .....D", "B0000", " ....XX"}));
    // The school's block of week 2 holds one day where the class before it held five: days were lost.
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadReadPartly);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 2, 1, 1), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 2, 6, 6), -20);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 2, 7, 2), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 2, 11, 6), -30);
    EXPECT_EQ(GetFamilySlotState(GRID_SCHOOL, 1, 7, 5), -11);
    // A seventh day line in week 1 is not taken for the first day of week 2.
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 7, p), 0) << p;
}

TEST_F(SlotAttributeFileTest, OldLayoutWithFiveByteCodesIsWidened) {
    Shape(TT_MODE_WEEKLY, 0, 2, 3);
    g_store.g_slotAttributesDirty = 0;
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('1'), "B0000", " ..X", " ...", "T0002", " X.A", " ..H", "C0001",
                                            " G..", " ..."}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    EXPECT_EQ(GetFamilySlotState(GRID_SCHOOL, 1, 1, 3), -11);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, 1, 1), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, 1, 3), -5);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, 2, 3), 999);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 1, 1), -50);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);

    // Written again in the current layout: the teacher's Ｈ．Ｒ. comes back as "F".
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    const std::string written = ReadBytes(dir_ / "KLMATRB0.DAT");
    EXPECT_NE(written.find(Code('T', 2) + "\r\n X.A\r\n ..F\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("B0000     \r\n ..X\r\n"), std::string::npos) << written;
}

TEST_F(SlotAttributeFileTest, MissingWeekTwoKeepsWeekOneAndMarksModified) {
    Shape(TT_MODE_CYCLE, 0);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('T', 1), " XXXXXX"}));
    g_store.g_slotAttributesDirty = 0;
    EXPECT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 1, 1, 6), -9);
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);

    // No file at all: the grids are cleared all the same.
    TempDir empty;
    g_store.g_slotAttributesDirty = 0;
    EXPECT_EQ(LoadSlotAttributes(empty.path(), "KLMATRB0"), 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 1, 1, 6), 0);
}

TEST_F(SlotAttributeFileTest, BadHeaderOrEmptyFileLoadsNothingFurtherAndChangesNoFile) {
    Shape(TT_MODE_VARIABLE, 0);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('C', 1), " ...X.."}));
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('X'), Code('C', 1), " X....."}));
    const auto before = FolderContents(dir_.path());
    EXPECT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 2);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 1, 4), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 6, 1), 0);
    EXPECT_EQ(FolderContents(dir_.path()), before);

    WriteBytes(dir_ / "KLMATRB2.DAT", "");
    g_store.g_slotAttributesDirty = 0;
    EXPECT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 1);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 0);  // the file is there; nothing was lost
}

TEST_F(SlotAttributeFileTest, UnknownEntitiesAreDroppedAndMakeTheLoadAPartialOne) {
    Shape(TT_MODE_WEEKLY, 0, 1, 3);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('C', 9), " XXX", Code('C', 2), Code('L', 1), " .X.",
                                            " AAA", "R999999999", " XXX"}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().droppedRecords, 2) << "the unknown class and its day";
    // A line of another kind ends the block before it: the days after it belong to no row.
    EXPECT_EQ(LastLoadTally().damagedLines, 3);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 1, 1), 0);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 2, 1, 2), 0);
    EXPECT_EQ(GetFamilySlotState(GRID_ROOM, 1, 1, 1), 0);
}

TEST_F(SlotAttributeFileTest, DamagedLinesNeverReachOutsideTheirRow) {
    Shape(TT_MODE_WEEKLY, 0, 2, 4);
    const std::string longLine = " " + std::string(300, 'X');
    WriteBytes(dir_ / "KLMATRB0.DAT",
               CrLf({Header('G'),
                     Code('T', 1), longLine, " X", " A.A.", " XXXX", " XXXX",  // an over-long line, a short one, too many
                     "T0002\x82\xA0" "000", " XXXX",                          // a code with a double-byte character
                     Code('C', 1), " \xFF\xFEX\x81",                           // invalid bytes, a cut lead byte
                     Code('C', 2) + "\x82", " \x82\xA0X."}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadReadPartly);
    // A damaged day line sets nothing but keeps its day, so the next line lands on the next day.
    const int t1[2][4] = {{0, 0, 0, 0}, {-9, 0, 0, 0}};
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 1, d, p), t1[d - 1][p - 1]) << d << p;
    // Neither teacher 1's surplus day lines nor the unknown code's fill anything of teacher 2.
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, d, p), 0) << d << p;
    const int c[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 1; k <= 2; ++k)
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(GetFamilySlotState(GRID_CLASS, k, 1, p), c[k - 1][p - 1]) << k << p;

    // A second week that the grid rows have no room for (the week shape says five days) is skipped.
    g_settings.g_timetableMode = TT_MODE_FIXED;
    g_settings.g_week1Days = 5;
    g_settings.g_cycleDays = 5;
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('T', 1), " ....", " ....", " ....", " ....", " ...."}));
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('G'), Code('T', 1), " XXXX", " XXXX", " XXXX", " XXXX", " XXXX"}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, d, 1), 0) << d;
    for (std::size_t i = 0; i < g_grid.g_teacherCellState.size(); ++i) ASSERT_EQ(g_grid.g_teacherCellState[i], 0) << i;
}

// A load starts every slot-attribute and cell-state grid from nothing: whatever the rows of the
// tables before it held (a period of more teachers, a longer week, a row added since, a row beyond
// the table's written through the slot setters), nothing of it is left for the rows of the tables
// after it, nor beyond them.
TEST_F(SlotAttributeFileTest, ALoadLeavesNothingOfWhatTheGridsHeldBefore) {
    auto& g = g_grid;
    const std::vector<const ZeroedVector<int>*> grids = {
        &g.g_teacherCellState, &g.g_classCellState,    &g.g_roomCellState,   &g.g_teacherSlotAttributes,
        &g.g_classSlotAttributes, &g.g_roomSlotAttributes, &g.g_gradeSlotState, &g.g_dutySlotState,
        &g.g_meetingSlotState, &g.g_schoolSlotState};
    struct Case {
        const char* name;
        int days, periods;  // the week of the tables after
        int teachers;       // the teachers after
    } cases[] = {{"fewer teachers", 7, 9, 1}, {"a shorter week", 5, 6, 2}, {"longer days", 7, 12, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fs::remove(dir_ / "KLMATRB0.DAT");
        Shape(TT_MODE_WEEKLY, 0, 7, 9);
        ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadMissing);
        // A third teacher added since the load.
        g_store.g_teacherCount = 3;
        SetField(g_store.g_teachers[2].code, Code('T', 3));
        ASSERT_EQ(ClearGridRow(GRID_TEACHER, 3), 0);
        for (int d = 1; d <= 7; ++d) {
            for (int p = 1; p <= 9; ++p) {
                for (int t = 1; t <= 3; ++t) {
                    ASSERT_EQ(SetFamilySlotState(GRID_TEACHER, t, d, p, -9), 0);
                    ASSERT_EQ(SetTeacherCellState(t, d, p, -9), 0);
                }
                for (int k = 1; k <= 2; ++k) {
                    ASSERT_EQ(SetFamilySlotState(GRID_CLASS, k, d, p, -20), 0);
                    ASSERT_EQ(SetClassCellState(k, d, p, -20), 0);
                }
                ASSERT_EQ(SetFamilySlotState(GRID_ROOM, 1, d, p, -5), 0);
                ASSERT_EQ(SetRoomCellState(1, d, p, -5), 0);
                for (GridFamily f : {GRID_GRADE, GRID_DUTY, GRID_MEETING}) {
                    ASSERT_EQ(SetFamilySlotState(f, 1, d, p, 1), 0);
                    ASSERT_EQ(SetFamilySlotState(f, 3, d, p, 1), 0) << "a row no record owns";
                }
                ASSERT_EQ(SetFamilySlotState(GRID_SCHOOL, 1, d, p, -22), 0);
            }
        }
        g_store.g_teacherCount = c.teachers;
        Shape(TT_MODE_WEEKLY, 0, c.days, c.periods);
        WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('T', 1), " " + std::string(std::size_t(c.periods), 'A')}));
        ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadRead);
        for (std::size_t k = 0; k < grids.size(); ++k) {
            const ZeroedVector<int>& grid = *grids[k];
            for (std::size_t i = 0; i < grid.size(); ++i) {
                const bool read = grids[k] == &g.g_teacherSlotAttributes && i >= 1 && i <= std::size_t(c.periods);
                ASSERT_EQ(grid[i], read ? CELL_UNDESIRABLE : 0) << "grid " << k << ", element " << i;
            }
        }
    }
}

// The placement writes the cell states of the rows the tables hold through setters that note
// nothing: a load clears every one of them, the last period of the last day of the last row too.
TEST_F(SlotAttributeFileTest, ALoadClearsTheCellStatesUpToTheLastSlotOfTheLastRow) {
    Shape(TT_MODE_WEEKLY, 0, 5, 6);
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadMissing);
    struct Family {
        const char* name;
        int rows;
        int (*set)(int, int, int, int);
        int (*get)(int, int, int);
    } families[] = {{"teachers", 2, SetTeacherCellState, GetTeacherCellState},
                    {"classes", 2, SetClassCellState, GetClassCellState},
                    {"rooms", 1, SetRoomCellState, GetRoomCellState}};
    for (const Family& f : families)
        for (int row = 1; row <= f.rows; ++row)
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 6; ++p) ASSERT_EQ(f.set(row, d, p, CELL_UNUSABLE), 0);
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadMissing);
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        for (int row = 1; row <= f.rows; ++row)
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 6; ++p) EXPECT_EQ(f.get(row, d, p), 0) << "row " << row << ", day " << d << ", period " << p;
    }
}

TEST_F(SlotAttributeFileTest, TypeFourWritesFiveByteCodesThatReadBack) {
    Shape(TT_MODE_WEEKLY, 0, 1, 2);
    SetFamilySlotState(GRID_TEACHER, 2, 1, 2, -9);
    SetFamilySlotState(GRID_MEETING, 1, 1, 1, 1);
    SetFamilySlotState(GRID_SCHOOL, 1, 1, 1, -22);
    g_settings.g_fileFormatType = 4;
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"),
              CrLf({Header('1'), "B0000", " H.", "G0001", " ..", "A0001", " ..", "M0001", " X.", "T0001", " ..",
                    "T0002", " .X", "C0001", " ..", "C0002", " ..", "R0001", " .."}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 2, 1, 2), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_MEETING, 1, 1, 1), 1);
    EXPECT_EQ(GetFamilySlotState(GRID_SCHOOL, 1, 1, 1), -22);
}

TEST_F(SlotAttributeFileTest, SavingPartsAndFailures) {
    Shape(TT_MODE_VARIABLE, 0);
    SetFamilySlotState(GRID_CLASS, 1, 8, 2, -9);

    // Only week 2.
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 1), 0);
    EXPECT_FALSE(FileExists(dir_ / "KLMATRB0.DAT"));
    EXPECT_NE(ReadBytes(dir_ / "KLMATRB2.DAT").find(Code('C', 1) + "\r\n ......\r\n ......\r\n .X....\r\n"),
              std::string::npos);

    // Writing refused: nothing changes.
    const auto before = FolderContents(dir_.path());
    g_settings.g_updateSetting = kUpdateOff;
    g_store.g_slotAttributesDirty = 1;
    EXPECT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);

    // Week 1 is committed, week 2 fails to write: the flag stays set and week 2 keeps its file.
    g_settings.g_updateSetting = 1;
    TestFileFaults().failWriteLine = 1 + 9 * 6 + 2;  // within week 2, after week 1's header and 9 blocks
    EXPECT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 2);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_TRUE(FileExists(dir_ / "KLMATRB0.DAT"));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB2.DAT"), before[0].second);
    EXPECT_FALSE(FileExists(dir_ / "KLMATRB2.$$$"));
}

TEST_F(SlotAttributeFileTest, ReshapeCutsAndFillsDayLines) {
    Shape(TT_MODE_WEEKLY, 0, 5, 5);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), "B0000     ", " XAHDCG", " ......", "junk line",
                                            Code('T', 1), " X.....", Code('Z', 1), " .A.A.A"}));
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('G'), Code('T', 1), " XXXXXX"}));
    PeriodRec period{};
    period.timetableMode = TT_MODE_WEEKLY;
    period.daysPerWeek = 3;
    ASSERT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"),
              CrLf({Header('G'), "B0000     ", " XAHDC", " .....", " .....", Code('T', 1), " X....", " .A.A.", " ....."}));
    EXPECT_FALSE(FileExists(dir_ / "KLMATRB2.DAT"));
    EXPECT_TRUE(FileExists(dir_ / "KLMATRB0.BAK"));

    // Into a two-week shape; an old 5-byte file is rewritten in the current layout.
    g_settings.g_fileFormatType = 16;
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('1'), "T0001", " XXXXXXXXX", " .", " .", " .", " .", " XXXXX",
                                            "T9999", " A"}));
    period.timetableMode = TT_MODE_FIXED;
    period.alternateSaturday = 1;
    ASSERT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB2.DAT"),
              CrLf({Header('G'), Code('T', 1), " XXXXX", " .....", " .....", " .....", " .....", "T999999999", " A....",
                    " .....", " .....", " .....", " ....."}));
    std::string week1 = ReadBytes(dir_ / "KLMATRB0.DAT");
    EXPECT_EQ(std::count(week1.begin(), week1.end(), '\n'), 1 + 2 * 7);
}

TEST_F(SlotAttributeFileTest, ReshapeResults) {
    PeriodRec period{};
    period.timetableMode = TT_MODE_CYCLE;
    EXPECT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 1);  // no files

    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G')}));
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('Q'), Code('T', 1), " X"}));
    EXPECT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 3);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB2.DAT"), CrLf({Header('Q'), Code('T', 1), " X"}));
    WriteBytes(dir_ / "KLMATRB2.DAT", "");
    EXPECT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 3);

    // A failed write of week 1 is reported even when week 2 succeeds.
    WriteBytes(dir_ / "KLMATRB2.DAT", CrLf({Header('G')}));
    const std::string week1 = CrLf({Header('G'), Code('T', 1), " X"});
    WriteBytes(dir_ / "KLMATRB0.DAT", week1);
    TestFileFaults().failWriteLine = 1;
    EXPECT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 2);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), week1);

    const auto before = FolderContents(dir_.path());
    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(ReshapePeriodSlotAttributes(dir_.path(), period), 1);
    EXPECT_EQ(FolderContents(dir_.path()), before);
}

namespace {
// Day lines that the layout allows but our writer never writes: an empty line within a block (a day
// of free slots, as a line that begins with a blank) and bytes other than the slot letters (free).
// The file loads whole and is written back with dots for the free slots.
TEST_F(SlotAttributeFileTest, ValidDayLinesLoadWholeAndAreResavedInTheWritersLayout) {
    Shape(TT_MODE_WEEKLY, 0, 2, 4);
    WriteBytes(dir_ / "KLMATRB0.DAT", CrLf({Header('G'), Code('T', 1), "", " x?X", Code('C', 1), " A  ", "   "}));
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), kLoadRead);
    EXPECT_EQ(LastLoadTally().damagedLines, 0);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, 1, 2, 3), -9);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, 1, 1, 1), -5);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    std::vector<std::string> written{Header('G')};
    for (const auto& e : entities_) {
        written.push_back(e.code);
        const bool teacher1 = e.code == Code('T', 1), class1 = e.code == Code('C', 1);
        written.push_back(class1 ? " A..." : " ....");
        written.push_back(teacher1 ? " ..X." : " ....");
    }
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), CrLf(written));
}
}  // namespace

namespace {
// The file with the first slot of the first teacher's Monday made letter.
std::string WithTeacherMonday(std::string file, char letter) {
    file[file.find(Code('T', 1) + "\r\n ") + 13] = letter;
    return file;
}
}  // namespace

// A 6 + 5 year made 5 + 5 keeps its six days in KLMATRB0.BAK; the slot screen's saves in the 5 + 5
// week leave that backup as it is (they wrote the five-day file before over it, and the Saturday
// was gone), and a 6 + 5 week takes the Saturday back from it, with the Monday the save wrote.
// Once the file has the days again, a save backs it up as any save does; a change that cuts days
// of the file makes the file before it the backup.
TEST_F(SlotAttributeFileTest, ACutWeeksBackupOutlivesTheSavesOfTheShorterWeek) {
    Shape(TT_MODE_CYCLE, 1);
    const std::string six = Part('G', 0, 6), week2 = Part('G', 1, 5);
    WriteBytes(dir_ / "KLMATRB0.DAT", six);
    WriteBytes(dir_ / "KLMATRB0.BAK", Part('G', 1, 6));
    WriteBytes(dir_ / "KLMATRB2.DAT", week2);
    ASSERT_EQ(ReshapeSlotAttributeFile(dir_.path(), "KLMATRB0", 5), 0);
    const std::string five = ReadBytes(dir_ / "KLMATRB0.DAT");
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), six);

    Shape(TT_MODE_CYCLE, 0);
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    const char letter = WithTeacherMonday(six, 'X') == six ? 'A' : 'X';
    SetFamilySlotState(GRID_TEACHER, 1, 1, 1, SlotAttributeValue(GRID_TEACHER, letter));
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), WithTeacherMonday(five, letter));
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), six) << "the Saturday";
    LastCommitTally() = {};
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    EXPECT_EQ(LastCommitTally().written, 0);
    EXPECT_EQ(LastCommitTally().unchanged, 2);

    Shape(TT_MODE_CYCLE, 1);
    ASSERT_EQ(ReshapeSlotAttributeFile(dir_.path(), "KLMATRB0", 6), 0);
    const std::string back = WithTeacherMonday(six, letter);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.DAT"), back);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), six);
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    SetFamilySlotState(GRID_TEACHER, 1, 1, 1, 0);
    ASSERT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), back);

    // Seven days kept, six in the file, cut to five: the six are the backup.
    Shape(TT_MODE_WEEKLY, 1, 7);
    WriteBytes(dir_ / "KLMATRB0.BAK", Part('G', 0, 7));
    const std::string sixNow = ReadBytes(dir_ / "KLMATRB0.DAT");
    ASSERT_EQ(ReshapeSlotAttributeFile(dir_.path(), "KLMATRB0", 5), 0);
    EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), sixNow);
}

// The save of both weeks in the 5 + 5 year, failing at each of its disk steps: the files are as
// they were, and the six days stay in KLMATRB0.BAK whether the save went through or not.
TEST_F(SlotAttributeFileTest, ASaveFailingAtAnyStepKeepsTheCutWeeksBackup) {
    Shape(TT_MODE_CYCLE, 1);
    const std::string six = Part('G', 0, 6), five = Part('G', 0, 5);
    StepFaultCase fault;
    fault.folder = dir_.path();
    fault.setUp = [&] {
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        Shape(TT_MODE_CYCLE, 0);
        WriteBytes(dir_ / "KLMATRB0.DAT", five);
        WriteBytes(dir_ / "KLMATRB0.BAK", six);
        WriteBytes(dir_ / "KLMATRB2.DAT", Part('G', 1, 5));
        ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
        SetFamilySlotState(GRID_SCHOOL, 1, 3, 2, SlotAttributeValue(GRID_SCHOOL, 'X'));
        SetFamilySlotState(GRID_CLASS, 1, 8, 2, SlotAttributeValue(GRID_CLASS, 'X'));
    };
    fault.operation = [&] { return SaveSlotAttributes(dir_.path(), "KLMATRB0", 0) == 0; };
    fault.check = [&](int step, bool) { EXPECT_EQ(ReadBytes(dir_ / "KLMATRB0.BAK"), six) << "step " << step; };
    const StepFaultRun run = FailEachStep(fault);
    EXPECT_GT(run.failures, 2);
}

// Another program changes the week-1 file after this program read it, within its size: the save that
// keeps the cut week's backup writes nothing over it, leaves the backup as it was, and names the file.
TEST_F(SlotAttributeFileTest, ACutWeeksSaveLeavesAFileAnotherProgramChangedAsItIs) {
    Shape(TT_MODE_CYCLE, 1);
    const std::string six = Part('G', 0, 6), five = Part('G', 0, 5), week2 = Part('G', 1, 5);
    Shape(TT_MODE_CYCLE, 0);
    WriteBytes(dir_ / "KLMATRB0.DAT", five);
    WriteBytes(dir_ / "KLMATRB0.BAK", six);
    WriteBytes(dir_ / "KLMATRB2.DAT", week2);
    ASSERT_EQ(LoadSlotAttributes(dir_.path(), "KLMATRB0"), 0);
    const std::string theirs = WithTeacherMonday(five, WithTeacherMonday(five, 'X') == five ? 'A' : 'X');
    ASSERT_EQ(theirs.size(), five.size());
    WriteBytes(dir_ / "KLMATRB0.DAT", theirs);
    SetFamilySlotState(GRID_SCHOOL, 1, 3, 2, SlotAttributeValue(GRID_SCHOOL, 'X'));
    g_store.g_slotAttributesDirty = 1;
    const auto before = FolderEntries(dir_.path());

    RefusedChangedFiles().clear();
    EXPECT_EQ(SaveSlotAttributes(dir_.path(), "KLMATRB0", 0), 2);
    EXPECT_EQ(EntryDifferences(before, FolderEntries(dir_.path())), "");
    EXPECT_EQ(RefusedChangedFiles(), std::vector<fs::path>{dir_ / "KLMATRB0.DAT"});
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
}
