/*
 * Checks the cell grids of the timetable: how a row, day and period become an index, and how
 * class, teacher and room cells stay in step as pieces are placed and cleared. The fixture fills
 * the global store with small linked records, and the tests then drive the grid calls against
 * those globals, sometimes writing the arrays directly to set up a state. Records and rows are
 * numbered from 1, and a record's number is also its row in the grid of its family. Later tests
 * rebuild the slot codes from their sources, and swap, move, remove and copy whole rows, using
 * cell values that tell which row they came from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/condition_file.h"
#include "data/master_table.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/conditions.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/support/test_support.h"

namespace {
// Pads the number with zeros to nine digits behind the kind letter, so Code('C', 12) is
// C000000012. The pad length is an unsigned subtraction, so n must have at most nine digits.
std::string Code(char kind, int n) {
    std::string digits = std::to_string(n);
    return std::string(1, kind).append(9 - digits.size(), '0') + digits;
}

// A small store: classes, teachers and rooms by number, lessons with their teacher and room rows,
// and one-class pieces of those lessons.
class GridTest : public ::testing::Test {
protected:
    // With 5 days of 6 periods a row takes 30 cells: row 1 covers indexes 1 to 30 and row 2 starts
    // at 31. Tests that need another shape change the settings themselves.
    void SetUp() override {
        AllocateSmallTables();
        g_settings.g_cycleDays = 5;
        g_settings.g_periodsPerDay = 6;
        g_settings.g_slotsPerCycle = 30;
    }

    // Returns the class number, which is one more than its index in g_classes because the count is
    // raised while the record is taken. The default grade code matches none of the grades added
    // here, so such a class gets nothing from a grade.
    int AddClass(const std::string& grade = "G999999999") {
        auto& d = g_store;
        ClassRec& c = d.g_classes[std::size_t(d.g_classCount++)];
        SetField(c.code, Code('C', d.g_classCount));
        SetField(c.gradeCode, grade);
        return d.g_classCount;
    }
    // The codes ending in 999999999 stand for no meeting, no duty and no homeroom class. A test
    // that wants such a link overwrites single entries afterwards.
    int AddTeacher(int flags = 0) {
        auto& d = g_store;
        TeacherRec& t = d.g_teachers[std::size_t(d.g_teacherCount++)];
        SetField(t.code, Code('T', d.g_teacherCount));
        t.flags = flags;
        for (auto& m : t.meetings) SetField(m, "M999999999");
        for (auto& a : t.duties) SetField(a, "A999999999");
        SetField(t.homeroomClass, "C999999999");
        return d.g_teacherCount;
    }
    // An empty code asks for the numbered one. R999999999 is passed to get a room record that
    // takes no pieces.
    int AddRoom(const std::string& code = "") {
        auto& d = g_store;
        RoomRec& r = d.g_rooms[std::size_t(d.g_roomCount++)];
        SetField(r.code, code.empty() ? Code('R', d.g_roomCount) : code);
        return d.g_roomCount;
    }
    // The count goes up first so that the code's number and the row agree: the first record gets
    // number 1 and lies at index 0.
    int AddCodeRec(ZeroedVector<CodeRec>& table, int& count, char kind) {
        ++count;
        SetField(table[std::size_t(count - 1)].code, Code(kind, count));
        return count;
    }
    // A lesson whose rows carry the given teachers and rooms (row by row).
    int AddLesson(const std::vector<int>& teachers, const std::vector<int>& rooms, int block = 1, int hours = 3) {
        // The head number is taken before any row is added and is what AddPiece expects. As the
        // first lesson, two teachers take records 1 and 2, and the result is 1.
        auto& d = g_store;
        int head = d.g_lessonCount + 1;
        for (std::size_t i = 0; i < teachers.size(); ++i) {
            LessonRec& l = d.g_lessons[std::size_t(d.g_lessonCount++)];
            SetField(l.code, i == 0 ? std::string("L").append(std::to_string(1000 + head)) : "LCONT");
            // The head row alone carries the number of rows; continuation rows have 0. Two
            // teachers give 2 and 0.
            l.rowCount = i == 0 ? int(teachers.size()) : 0;
            l.teacherIndex = teachers[i];
            // When fewer rooms than teachers are given, the remaining rows get room 0, meaning no
            // room.
            l.roomIndex = i < rooms.size() ? rooms[i] : 0;
            l.blockLength = block;
            l.hours = hours;
        }
        return head;
    }
    int AddPiece(int lesson, int classRow) {
        auto& d = g_store;
        PieceRec& p = d.g_pieces[std::size_t(d.g_pieceCount++)];
        SetField(p.code, std::string("P").append(std::to_string(1000 + d.g_pieceCount)));
        // The code is rebuilt by the same rule as in AddLesson, so the lesson must be a head
        // number. The number of a continuation row would give a code that no lesson has.
        SetField(p.lessonCode, std::string("L").append(std::to_string(1000 + lesson)));
        p.lessonIndex = lesson;
        p.shareCount = 1;
        p.classIndex = classRow;
        return d.g_pieceCount;
    }
    // What the placement primitives do for a one-class, one-row piece.
    void Place(int piece, int classRow, int teacher, int room, int day, int period, int state = 0) {
        // Mask mode -1 makes the class cell take the current g_violationFlags in place of its old
        // flags. All three grids must be written, because ClearClassCell later takes the piece out
        // of the class, teacher and room cells together.
        SetClassCell(classRow, day, period, piece, state, -1);
        AddTeacherCellPiece(teacher, day, period, piece);
        AddRoomCellPiece(room, day, period, piece);
    }
};
}  // namespace

// The indexes must form one unbroken run over rows, days and periods. With 7 days of 9 periods,
// row 1 ends at 63 and row 2 starts at 64.
TEST_F(GridTest, SlotIndexLaysRowsEndToEndInEveryWeekShape) {
    struct Shape {
        int days, periods;
    } shapes[] = {{5, 6}, {6, 6}, {7, 9}, {1, 1}, {10, 6}, {11, 5}, {11, 9}, {14, 4}};
    for (const auto& shape : shapes) {
        g_settings.g_cycleDays = shape.days;
        g_settings.g_periodsPerDay = shape.periods;
        EXPECT_EQ(GridRowCells(), shape.days * shape.periods);
        // Numbering starts at 1, so index 0 belongs to no cell. The counter is not reset between
        // rows, so a gap or an overlap shows up at the first wrong cell.
        int expected = 1;
        for (int row = 1; row <= 3; ++row)
            for (int d = 1; d <= shape.days; ++d)
                for (int p = 1; p <= shape.periods; ++p)
                    ASSERT_EQ(SlotIndex(row, d, p), expected++) << shape.days << "x" << shape.periods;
    }
}

// Weeks count from 0. In variable mode week 0 runs from day 1 to week1Days and week 1 from the
// next day to the end of the cycle, so 6 of 11 days gives 1 to 6 and 7 to 11; week 2 gives the
// whole cycle. The weekly and fixed cases get the whole cycle even when asked for week 1.
TEST_F(GridTest, WeekRangesOfTheVariableMode) {
    auto& s = g_settings;
    struct Case {
        int mode, week1Days, cycleDays, week, first, last;
    } cases[] = {
        {TT_MODE_WEEKLY, 5, 6, 0, 1, 6},   {TT_MODE_WEEKLY, 5, 6, 1, 1, 6},    {TT_MODE_FIXED, 6, 11, 1, 1, 11},
        {TT_MODE_VARIABLE, 6, 11, 0, 1, 6}, {TT_MODE_VARIABLE, 6, 11, 1, 7, 11}, {TT_MODE_VARIABLE, 5, 10, 1, 6, 10},
        {TT_MODE_VARIABLE, 5, 10, 2, 1, 10},
    };
    for (const auto& c : cases) {
        s.g_timetableMode = c.mode;
        s.g_week1Days = c.week1Days;
        s.g_cycleDays = c.cycleDays;
        int first = 0, last = 0;
        WeekDayRange(c.week, first, last);
        EXPECT_EQ(first, c.first) << c.mode << " week " << c.week;
        EXPECT_EQ(last, c.last) << c.mode << " week " << c.week;
    }
}

TEST_F(GridTest, RowsOutsideTheTablesGiveTheirResultsAndTouchNothing) {
    int c = AddClass();
    AddRoom();
    SetClassCell(c, 1, 1, 7, 3, -1);
    EXPECT_EQ(GetClassCellPiece(c, 1, 1), 7);
    EXPECT_EQ(GetClassCellState(c, 1, 1), 3);
    // One class and one room exist, so rows 0, 2 and -1 are all out of range, and no teacher
    // exists at all. The refusals differ: the class getters answer 0, as for an empty cell, while
    // the room getters and the setters answer -1.
    for (int bad : {0, 2, -1}) {
        EXPECT_EQ(GetClassCellPiece(bad, 1, 1), 0);
        EXPECT_EQ(GetClassCellState(bad, 1, 1), 0);
        EXPECT_EQ(SetClassCell(bad, 1, 1, 9, 9, -1), -1);
        EXPECT_EQ(ClearClassCell(bad, 1, 1, 1, 1), -1);
        EXPECT_EQ(GetRoomCellPiece(bad, 1, 1), -1);
        EXPECT_EQ(GetRoomCellState(bad, 1, 1), -1);
        EXPECT_EQ(AddRoomCellPiece(bad, 1, 1, 7), -1);
        EXPECT_EQ(AddTeacherCellPiece(bad, 1, 1, 7), -1);
        EXPECT_EQ(SetTeacherCellState(bad, 1, 1, -9), -1);
    }
    // Class 2's rows hold nothing although class 1 wrote its cell.
    g_store.g_classCount = 2;
    EXPECT_EQ(GetClassCellPiece(2, 1, 1), 0);
}

TEST_F(GridTest, CellsOutsideTheRowAreNeverWritten) {
    int c1 = AddClass();
    int c2 = AddClass();
    // Day 6 of a five-day week and period 7 of a six-period day would land in the next row.
    EXPECT_EQ(SetClassCell(c1, 6, 1, 5, 0, -1), -1);
    EXPECT_EQ(SetClassCell(c1, 1, 7, 5, 0, -1), -1);
    EXPECT_EQ(SetClassCell(c1, 0, 1, 5, 0, -1), -1);
    // Day 6, period 1 of class 1 would compute to index 31, which is class 2's first cell, so a
    // missing day check would show here.
    EXPECT_EQ(GetClassCellPiece(c2, 1, 1), 0);
    EXPECT_EQ(GetClassCellPiece(c2, 1, 2), 0);
    SetSchoolSlotState(6, 1, CELL_UNUSABLE);
    // The array is read directly because day 6, period 1 computes to index 31, just past the
    // school's 30 cells.
    EXPECT_EQ(g_grid.g_schoolSlotState[std::size_t(SlotIndex(2, 1, 1))], 0);
    EXPECT_EQ(SetFamilySlotState(GRID_GRADE, 1, 1, 10, -10), -1);
    // With the longest rows the blocks allow, the last grade row of the capacity and no further.
    g_settings.g_cycleDays = 14;
    // No grade record was added, so these calls are bounded by the capacity and not by the grade
    // count. A row now has 14 x 6 = 84 cells, and day 14, period 6 is its last. One row further,
    // the setter returns -1 and the getter 0.
    const int lastGradeRow = g_settings.g_gradeCapacity;
    EXPECT_EQ(SetFamilySlotState(GRID_GRADE, lastGradeRow, 14, 6, -10), 0);
    EXPECT_EQ(GetFamilySlotState(GRID_GRADE, lastGradeRow, 14, 6), -10);
    EXPECT_EQ(SetFamilySlotState(GRID_GRADE, lastGradeRow + 1, 1, 1, -10), -1);
    EXPECT_EQ(GetFamilySlotState(GRID_GRADE, lastGradeRow + 1, 1, 1), 0);
}

TEST_F(GridTest, SetClassCellKeepsUnusableStateAndAppliesMaskModes) {
    int c = AddClass();
    // The state is written straight into the array so that SetClassCell finds an unusable cell. It
    // must still store the piece but not replace the state with 6.
    g_grid.g_classCellState[std::size_t(SlotIndex(c, 2, 3))] = CELL_UNUSABLE;
    SetClassCell(c, 2, 3, 4, 6, -1);
    EXPECT_EQ(GetClassCellPiece(c, 2, 3), 4);
    EXPECT_EQ(GetClassCellState(c, 2, 3), CELL_UNUSABLE);

    struct Case {
        // Modes -1, 0 and 1 replace the cell's flags with g_violationFlags, so 0x11 becomes 0x4.
        // Mode 2 merges them: 0x11 with 0x4 gives 0x15. Mode 7 keeps 0x1 when the new flags are 0,
        // where replacing would have cleared it.
        int maskMode, before, flags, after;
    } cases[] = {{-1, 0x11, 0x4, 0x4}, {0, 0x11, 0x4, 0x4}, {1, 0x11, 0x4, 0x4}, {2, 0x11, 0x4, 0x15}, {7, 0x1, 0x0, 0x1}};
    for (const auto& k : cases) {
        g_grid.g_classCellFlags[std::size_t(SlotIndex(c, 1, 1))] = k.before;
        g_conditions.g_violationFlags = k.flags;
        SetClassCell(c, 1, 1, 4, 2, k.maskMode);
        EXPECT_EQ(GetClassCellFlags(c, 1, 1), k.after) << "mask mode " << k.maskMode;
        EXPECT_EQ(GetClassCellState(c, 1, 1), 2);
    }
}

TEST_F(GridTest, TeacherCellShowsLastPieceAndFallsBackToTheFirstInClassOrder) {
    int c1 = AddClass(), c2 = AddClass();
    int t = AddTeacher();
    int r1 = AddRoom(), r2 = AddRoom();
    int p1 = AddPiece(AddLesson({t}, {r1}), c1);
    int p2 = AddPiece(AddLesson({t}, {r2}), c2);
    Place(p1, c1, t, r1, 3, 2);
    Place(p2, c2, t, r2, 3, 2);
    // Two pieces share the slot: the later one is shown and the count tells that there are two.
    EXPECT_EQ(GetTeacherCellPiece(t, 3, 2), p2);
    EXPECT_EQ(GetTeacherCellCount(t, 3, 2), 2);

    // The result is the state the class cell had before clearing, here 0. The teacher still has p1
    // in class 1, so that piece is shown again, whereas room r2 held nothing else and becomes
    // empty.
    EXPECT_EQ(ClearClassCell(c2, 3, 2, t, r2), 0);
    EXPECT_EQ(GetTeacherCellPiece(t, 3, 2), p1);
    EXPECT_EQ(GetTeacherCellCount(t, 3, 2), 1);
    EXPECT_EQ(GetRoomCellPiece(r2, 3, 2), 0);
    EXPECT_EQ(GetRoomCellCount(r2, 3, 2), 0);

    ClearClassCell(c1, 3, 2, t, r1);
    EXPECT_EQ(GetTeacherCellPiece(t, 3, 2), 0);
    EXPECT_EQ(GetTeacherCellCount(t, 3, 2), 0);

    // A count without any class cell of the teacher left empties the cell.
    SetTeacherCell(t, 4, 1, p1, 3);
    RemoveTeacherCellPiece(t, 4, 1);
    EXPECT_EQ(GetTeacherCellPiece(t, 4, 1), 0);
    EXPECT_EQ(GetTeacherCellCount(t, 4, 1), 0);
    // A negative count is left alone.
    SetTeacherCell(t, 4, 2, p1, -1);
    RemoveTeacherCellPiece(t, 4, 2);
    EXPECT_EQ(GetTeacherCellPiece(t, 4, 2), p1);

    // In print-tool mode adding a piece sets the count to 1, instead of raising the 4 to 5.
    g_gridWork.g_printToolMode = 1;
    SetTeacherCell(t, 5, 1, p1, 4);
    AddTeacherCellPiece(t, 5, 1, p2);
    EXPECT_EQ(GetTeacherCellCount(t, 5, 1), 1);
}

TEST_F(GridTest, RoomCellKeepsShowingTheFirstPiece) {
    int c1 = AddClass(), c2 = AddClass(), c3 = AddClass();
    int t1 = AddTeacher(), t2 = AddTeacher(), t3 = AddTeacher();
    int r = AddRoom();
    int noRoom = AddRoom("R999999999");
    int p1 = AddPiece(AddLesson({t1}, {r}), c1);
    int p2 = AddPiece(AddLesson({t2}, {r}), c2);
    int p3 = AddPiece(AddLesson({t3}, {r}), c3);
    Place(p1, c1, t1, r, 1, 1);
    Place(p2, c2, t2, r, 1, 1);
    // Unlike a teacher cell, a room cell goes on showing the piece that came first, and only the
    // count rises.
    EXPECT_EQ(GetRoomCellPiece(r, 1, 1), p1);
    EXPECT_EQ(GetRoomCellCount(r, 1, 1), 2);

    ClearClassCell(c2, 1, 1, t2, r);
    EXPECT_EQ(GetRoomCellPiece(r, 1, 1), p1);
    EXPECT_EQ(GetRoomCellCount(r, 1, 1), 1);

    // Removing the shown piece shows the next one found in class order.
    Place(p2, c2, t2, r, 1, 1);
    Place(p3, c3, t3, r, 1, 1);
    // The cell counted p1, p2 and p3. Taking p1 out leaves 2, and p2 is shown because class 2
    // comes before class 3.
    ClearClassCell(c1, 1, 1, t1, r);
    EXPECT_EQ(GetRoomCellPiece(r, 1, 1), p2);
    EXPECT_EQ(GetRoomCellCount(r, 1, 1), 2);

    // Adding has three results: 0 when the room takes no pieces and its cell stays empty, 1 when
    // the piece was added, and -1 for a row out of range.
    EXPECT_EQ(AddRoomCellPiece(noRoom, 2, 2, p1), 0);
    EXPECT_EQ(GetRoomCellPiece(noRoom, 2, 2), 0);
    EXPECT_EQ(GetRoomCellCount(noRoom, 2, 2), 0);
    EXPECT_EQ(AddRoomCellPiece(r, 2, 2, p1), 1);
}

TEST_F(GridTest, ClearClassCellOnAnUnusableSchoolSlotLeavesTheCellUnusable) {
    int c = AddClass();
    int t = AddTeacher();
    int r = AddRoom();
    int p = AddPiece(AddLesson({t}, {r}), c);
    // The piece is placed while the slot is still usable, and the school slot is closed under it
    // afterwards.
    Place(p, c, t, r, 2, 4, CELL_FIXED);
    SetSchoolSlotState(2, 4, CELL_UNUSABLE);
    // The caller gets back the old state, CELL_FIXED, while the emptied cell takes CELL_UNUSABLE
    // from the school slot instead of 0.
    EXPECT_EQ(ClearClassCell(c, 2, 4, t, r), CELL_FIXED);
    EXPECT_EQ(GetClassCellPiece(c, 2, 4), 0);
    EXPECT_EQ(GetClassCellState(c, 2, 4), CELL_UNUSABLE);
    EXPECT_EQ(GetTeacherCellPiece(t, 2, 4), 0);
}

TEST_F(GridTest, FindingPiecesInCells) {
    int c1 = AddClass(), c2 = AddClass();
    SetClassCell(c2, 3, 5, 8, 4, -1);
    SetClassCell(c2, 3, 6, 8, 1, -1);
    // Piece 8 now lies in the same slot of both classes with different states. The lookup must
    // give class 1's state 2, although class 2's cell was written first.
    SetClassCell(c1, 3, 6, 8, 2, -1);
    // The result is the period in which the day holds the piece, and 0 when it does not.
    EXPECT_EQ(FindPieceInDay(c2, 3, 8), 5);
    EXPECT_EQ(FindPieceInDay(c2, 2, 8), 0);
    EXPECT_EQ(GetPieceCellState(8, 3, 6), 2);  // the first class in class order
    EXPECT_EQ(GetPieceCellState(8, 3, 5), 4);
    EXPECT_EQ(GetPieceCellState(8, 1, 1), 0);
    EXPECT_EQ(GetPieceCellState(0, 1, 1), 0);
}

TEST_F(GridTest, ClearingRowsKeepsSlotCodes) {
    int c = AddClass();
    int t = AddTeacher();
    int r = AddRoom();
    auto& g = g_grid;
    // One state per period. Clearing must reset the fixed mark, the undesirable mark and the score
    // 4 to 0, because they belong to the placement, and keep the homeroom, forbidden and unusable
    // codes, which describe the slot.
    const int states[] = {CELL_FIXED, SLOT_HR, CELL_UNDESIRABLE, 4, CELL_FORBIDDEN, CELL_UNUSABLE};
    for (int p = 1; p <= 6; ++p) {
        std::size_t i = std::size_t(SlotIndex(c, 1, p));
        g.g_classGrid[i] = 10 + p;
        g.g_classCellFlags[i] = 0x80;
        g.g_classCellState[i] = states[p - 1];
    }
    g.g_teacherGrid[std::size_t(SlotIndex(t, 1, 1))] = 3;
    g.g_teacherCellCount[std::size_t(SlotIndex(t, 1, 1))] = 2;
    // A negative count is not a number of pieces and has to survive the clear, while the 2 in the
    // cell before it goes to 0.
    g.g_teacherCellCount[std::size_t(SlotIndex(t, 1, 2))] = -1;
    g.g_teacherCellState[std::size_t(SlotIndex(t, 1, 1))] = CELL_FORBIDDEN;
    g.g_roomGrid[std::size_t(SlotIndex(r, 1, 1))] = 3;
    g.g_roomCellCount[std::size_t(SlotIndex(r, 1, 1))] = 2;
    g.g_roomCellState[std::size_t(SlotIndex(r, 1, 1))] = CELL_FORBIDDEN;
    g_store.g_printToolSlotCell[std::size_t(SlotIndex(3, 5, 6))] = 9;
    g_store.g_printToolSlotLines[std::size_t(SlotIndex(1, 1, 1))] = 9;
    // With three classes, day 5, period 6 of row 3 at index 90 is the last cell of the last class
    // row, so the clear has to reach its end.
    g_store.g_classCount = 3;

    ClearTimetableWeek(0);
    const int expected[] = {0, SLOT_HR, 0, 0, CELL_FORBIDDEN, CELL_UNUSABLE};
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(GetClassCellPiece(c, 1, p), 0);
        EXPECT_EQ(GetClassCellFlags(c, 1, p), 0);
        EXPECT_EQ(GetClassCellState(c, 1, p), expected[p - 1]) << p;
    }
    EXPECT_EQ(GetTeacherCellPiece(t, 1, 1), 0);
    EXPECT_EQ(GetTeacherCellCount(t, 1, 1), 0);
    EXPECT_EQ(GetTeacherCellCount(t, 1, 2), -1);
    EXPECT_EQ(GetTeacherCellState(t, 1, 1), CELL_FORBIDDEN);
    EXPECT_EQ(GetRoomCellPiece(r, 1, 1), 0);
    EXPECT_EQ(GetRoomCellCount(r, 1, 1), 0);
    EXPECT_EQ(GetRoomCellState(r, 1, 1), CELL_FORBIDDEN);
    EXPECT_EQ(g_store.g_printToolSlotCell[std::size_t(SlotIndex(3, 5, 6))], 0);
    EXPECT_EQ(g_store.g_printToolSlotLines[std::size_t(SlotIndex(1, 1, 1))], 0);
}

TEST_F(GridTest, VariableModeWeekTwoClearsOnlyItsDays) {
    auto& s = g_settings;
    s.g_timetableMode = TT_MODE_VARIABLE;
    s.g_week1Days = 6;
    s.g_cycleDays = 11;
    int c = AddClass();
    for (int d = 1; d <= 11; ++d) SetClassCell(c, d, 1, 5, 1, -1);
    // Week 1 is the second week: days 7 to 11 are emptied and days 1 to 6 keep piece 5. The later
    // call with week 0 empties those.
    ClearClassRow(c, 1);
    for (int d = 1; d <= 11; ++d) EXPECT_EQ(GetClassCellPiece(c, d, 1), d <= 6 ? 5 : 0) << d;
    ClearClassRow(c, 0);
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(GetClassCellPiece(c, d, 1), 0) << d;
    // A row out of range does nothing.
    ClearClassRow(2, 0);
}

TEST_F(GridTest, CellMarks) {
    int c1 = AddClass(), c2 = AddClass();
    MarkCell(c2, 5, 6);
    MarkCell(c1, 1, 1);
    // There are two classes, so a mark for row 3 must be dropped.
    MarkCell(3, 1, 1);
    EXPECT_EQ(IsCellMarked(c2, 5, 6), 1);
    EXPECT_EQ(IsCellMarked(c1, 1, 2), 0);
    EXPECT_EQ(IsCellMarked(3, 1, 1), 0);
    // Index 0 belongs to no cell, so a refused mark must not end up there either.
    EXPECT_EQ(g_store.g_cellMarks[0], 0);
    ClearCellMarks();
    EXPECT_EQ(IsCellMarked(c2, 5, 6), 0);
    EXPECT_EQ(IsCellMarked(c1, 1, 1), 0);
}

TEST_F(GridTest, RebuildDerivesSlotCodesFromSchoolGradeDutyHomeroomAndMeetings) {
    auto& d = g_store;
    int grade = AddCodeRec(d.g_grades, d.g_gradeCount, 'G');
    int duty = AddCodeRec(d.g_duties, d.g_dutyCount, 'A');
    int m1 = AddCodeRec(d.g_meetings, d.g_meetingCount, 'M');
    int m2 = AddCodeRec(d.g_meetings, d.g_meetingCount, 'M');
    int c = AddClass(Code('G', grade));
    int ungraded = AddClass();
    int t = AddTeacher();
    TeacherRec& teacher = d.g_teachers[std::size_t(t - 1)];
    // The first duty entry and the second and third meeting entries stay unset, so the rebuild
    // must look past an empty entry instead of stopping at it.
    SetField(teacher.duties[1], Code('A', duty));
    SetField(teacher.homeroomClass, Code('C', c));
    SetField(teacher.meetings[0], Code('M', m1));
    SetField(teacher.meetings[3], Code('M', m2));
    int plain = AddTeacher();
    int r = AddRoom();

    // Each source has its own day, which keeps the results apart: day 1 the school, day 2 the
    // grade, day 3 the duty, day 4 the meetings, and day 5 what the cells held themselves.
    SetSchoolSlotState(1, 1, -22);
    SetSchoolSlotState(1, 2, -42);
    SetSchoolSlotState(1, 3, CELL_UNUSABLE);
    SetGradeSlotState(grade, 2, 1, -21);
    SetGradeSlotState(grade, 2, 2, CELL_UNDESIRABLE);
    SetDutySlotState(duty, 3, 1, -10);
    SetMeetingSlotState(m1, 4, 1, 1);
    SetMeetingSlotState(m1, 4, 2, 1);
    SetMeetingSlotState(m2, 4, 2, 1);
    SetFamilySlotState(GRID_CLASS, c, 5, 1, SLOT_MORAL);  // the class's own code
    // SetClassCell copies this mask into the cells it writes next. The rebuild has to drop the
    // score of such a cell and still keep its mask and piece.
    g_conditions.g_violationFlags = 0x20;
    SetClassCell(c, 5, 2, 3, 6, -1);  // a score
    SetClassCell(c, 5, 3, 3, CELL_FIXED, -1);
    SetTeacherCellState(t, 5, 4, 2);  // a meeting index of an earlier rebuild
    SetFamilySlotState(GRID_TEACHER, t, 5, 5, CELL_UNDESIRABLE);
    SetRoomCellState(r, 5, 6, -42);  // a school code of an earlier rebuild

    // Recomputes the states from their sources. A leftover score or code without a source goes to
    // 0, while fixed cells and a row's own codes stay.
    RebuildDerivedSlotTables();

    EXPECT_EQ(GetClassCellState(c, 1, 1), -22);
    EXPECT_EQ(GetClassCellState(ungraded, 1, 1), -22);
    EXPECT_EQ(GetClassCellState(c, 1, 3), CELL_UNUSABLE);
    EXPECT_EQ(GetClassCellState(c, 2, 1), -21);
    EXPECT_EQ(GetClassCellState(ungraded, 2, 1), 0);
    EXPECT_EQ(GetClassCellState(c, 2, 2), 0);  // a grade's △ is not copied
    EXPECT_EQ(GetClassCellState(c, 5, 1), SLOT_MORAL);
    EXPECT_EQ(GetClassCellState(c, 5, 2), 0);
    EXPECT_EQ(GetClassCellFlags(c, 5, 2), 0x20);  // the mask survives
    EXPECT_EQ(GetClassCellPiece(c, 5, 2), 3);
    EXPECT_EQ(GetClassCellState(c, 5, 3), CELL_FIXED);

    EXPECT_EQ(GetTeacherCellState(t, 1, 1), -22);  // through the homeroom class (the school's -22 alone is not copied)
    EXPECT_EQ(GetTeacherCellState(plain, 1, 1), 0);
    EXPECT_EQ(GetTeacherCellState(t, 1, 2), -42);
    EXPECT_EQ(GetTeacherCellState(t, 3, 1), -10);
    // The teacher's cell gets the number of the meeting, not the 1 stored in the meeting's own
    // grid. In period 2 both meetings apply and the cell ends with 2, the number of m2.
    EXPECT_EQ(GetTeacherCellState(t, 4, 1), m1);
    EXPECT_EQ(GetTeacherCellState(t, 4, 2), m2);  // the later meeting wins
    EXPECT_EQ(GetTeacherCellState(t, 5, 1), SLOT_MORAL);
    EXPECT_EQ(GetTeacherCellState(t, 5, 4), 0);
    EXPECT_EQ(GetTeacherCellState(t, 5, 5), CELL_UNDESIRABLE);

    // Of the school's codes, -42 reaches the room and -22 does not. The old -42 in day 5, period 6
    // goes because the school has no code there now.
    EXPECT_EQ(GetRoomCellState(r, 1, 1), 0);
    EXPECT_EQ(GetRoomCellState(r, 1, 2), -42);
    EXPECT_EQ(GetRoomCellState(r, 5, 6), 0);
}

TEST_F(GridTest, RebuildReadsTheStoredSlotAttributesAndNeverWritesThem) {
    auto& d = g_store;
    int meeting = AddCodeRec(d.g_meetings, d.g_meetingCount, 'M');
    int homeroom = AddClass();
    int t = AddTeacher();
    SetField(d.g_teachers[std::size_t(t - 1)].homeroomClass, Code('C', homeroom));
    SetField(d.g_teachers[std::size_t(t - 1)].meetings[0], Code('M', meeting));
    int r = AddRoom();

    SetSchoolSlotState(1, 1, -42);
    SetSchoolSlotState(1, 2, -22);
    SetMeetingSlotState(meeting, 2, 1, MEETING_HELD);
    SetFamilySlotState(GRID_TEACHER, t, 1, 1, CELL_FORBIDDEN);    // under the school's 全参ｸﾗﾌﾞ
    SetFamilySlotState(GRID_TEACHER, t, 2, 1, CELL_UNDESIRABLE);  // in a slot of the teacher's meeting
    SetFamilySlotState(GRID_TEACHER, t, 2, 2, CELL_FORBIDDEN);    // under the homeroom class's Ｈ．Ｒ．
    SetFamilySlotState(GRID_CLASS, homeroom, 2, 2, SLOT_HR);
    SetFamilySlotState(GRID_CLASS, homeroom, 1, 2, SLOT_HR);  // under the school's Ｈ．Ｒ．
    SetFamilySlotState(GRID_CLASS, homeroom, 3, 1, CELL_UNDESIRABLE);
    SetFamilySlotState(GRID_CLASS, homeroom, 3, 2, CELL_FORBIDDEN);
    SetFamilySlotState(GRID_ROOM, r, 1, 1, CELL_FORBIDDEN);
    SetFamilySlotState(GRID_ROOM, r, 3, 1, CELL_UNDESIRABLE);
    // g refers to the live grids, while the three vectors are copies taken before the rebuild, so
    // comparing them afterwards shows any write to the attributes.
    const auto& g = g_grid;
    const ZeroedVector<int> teachers = g.g_teacherSlotAttributes, classes = g.g_classSlotAttributes,
                           rooms = g.g_roomSlotAttributes;

    RebuildDerivedSlotTables();

    // The creation sees the merged codes...
    EXPECT_EQ(GetTeacherCellState(t, 1, 1), -42);
    EXPECT_EQ(GetTeacherCellState(t, 2, 1), meeting);
    EXPECT_EQ(GetTeacherCellState(t, 2, 2), SLOT_HR);
    EXPECT_EQ(GetClassCellState(homeroom, 1, 2), -22);
    // An undesirable mark on a class or room is not carried into its cell state, although a
    // forbidden one is. A teacher's undesirable mark does reach the cell when no other code covers
    // it.
    EXPECT_EQ(GetClassCellState(homeroom, 3, 1), 0);
    EXPECT_EQ(GetClassCellState(homeroom, 3, 2), CELL_FORBIDDEN);
    EXPECT_EQ(GetRoomCellState(r, 1, 1), -42);
    EXPECT_EQ(GetRoomCellState(r, 3, 1), 0);
    // ...while the stored attributes stay as the file and the basic-data screens have them.
    EXPECT_EQ(g.g_teacherSlotAttributes, teachers);
    EXPECT_EQ(g.g_classSlotAttributes, classes);
    EXPECT_EQ(g.g_roomSlotAttributes, rooms);

    // A wider code taken away gives the own attribute back; a cleared attribute leaves its cell.
    SetSchoolSlotState(1, 1, 0);
    SetFamilySlotState(GRID_CLASS, homeroom, 3, 2, 0);
    // CELL_FORBIDDEN can come back in day 1, period 1 because the first rebuild put -42 into the
    // cell states alone and left the stored attribute as it was.
    RebuildDerivedSlotTables();
    EXPECT_EQ(GetTeacherCellState(t, 1, 1), CELL_FORBIDDEN);
    EXPECT_EQ(GetRoomCellState(r, 1, 1), CELL_FORBIDDEN);
    EXPECT_EQ(GetClassCellState(homeroom, 3, 2), 0);
}

TEST_F(GridTest, PartTimeTeacherGapMarksAndRescoresTheDay) {
    // With the default levels the part-time gap scores 4.
    const int gapScore = g_rules.g_conditionLevels[12];
    int c = AddClass();
    int t = AddTeacher(TEACHER_FLAG_PART_TIME);
    int r = AddRoom();
    int lesson = AddLesson({t}, {r});
    // The variables are named after the period each piece goes to, while the pieces are created in
    // the order of placing: period 1, then 3, then 2.
    int p1 = AddPiece(lesson, c);
    int p3 = AddPiece(lesson, c);
    int p2 = AddPiece(lesson, c);
    Place(p1, c, t, r, 2, 1);
    EXPECT_EQ(GetClassCellFlags(c, 2, 1), 0);

    // Periods 1 and 3 busy, 2 free: the teacher's piece at period 1 gets the gap bit and its score.
    Place(p3, c, t, r, 2, 3);
    EXPECT_EQ(GetClassCellFlags(c, 2, 1), COND_PARTTIME_GAP);
    EXPECT_EQ(GetClassCellState(c, 2, 1), gapScore);

    // Period 2 closes the gap.
    Place(p2, c, t, r, 2, 2);
    EXPECT_EQ(GetClassCellFlags(c, 2, 1), 0);
    EXPECT_EQ(GetClassCellFlags(c, 2, 3), 0);
    EXPECT_EQ(GetClassCellState(c, 2, 1), 0);

    // A fixed cell keeps its state and mask.
    ClearClassCell(c, 2, 2, t, r);
    // Clearing period 2 opened the gap again, so the first cell is written anew as fixed. With
    // period 5 also busy, period 4 is a gap too: period 3 gets the bit and the score, while the
    // fixed period 1 stays untouched.
    SetClassCell(c, 2, 1, p1, CELL_FIXED, -1);
    Place(p2, c, t, r, 2, 5);
    EXPECT_EQ(GetClassCellState(c, 2, 1), CELL_FIXED);
    EXPECT_EQ(GetClassCellFlags(c, 2, 1), 0);
    EXPECT_EQ(GetClassCellFlags(c, 2, 3), COND_PARTTIME_GAP);
    EXPECT_EQ(GetClassCellState(c, 2, 3), gapScore);

    // A teacher who is not part-time is never re-scored: the first cell keeps the state it was given.
    int other = AddTeacher();
    int p4 = AddPiece(AddLesson({other}, {r}), c);
    // Periods 1 and 4 are busy with two free ones between them, which would count as a gap for a
    // part-time teacher. State 3 is a value that a re-score would overwrite.
    Place(p4, c, other, r, 4, 1, 3);
    Place(p4, c, other, r, 4, 4);
    EXPECT_EQ(GetClassCellState(c, 4, 1), 3);
    EXPECT_EQ(GetClassCellFlags(c, 4, 1), 0);
}

// ---------------------------------------------------------------------------------------------
// Rows owned by records

namespace {
// Every cell of row r of every grid of the family holds r x 1000 + its cell number.
void FillRows(GridFamily family, int rows) {
    // With 5 days of 6 periods, row 2, day 3, period 4 holds 2000 + 12 + 4 = 2016. A row must have
    // fewer than 1000 cells, or the cell number would run into the row number.
    for (int r = 1; r <= rows; ++r)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                SetFamilySlotState(family, r, d, p, r * 1000 + (d - 1) * g_settings.g_periodsPerDay + p);
}

// The row number that the cells of row r carry (0 when cleared, -1 when mixed).
int RowTag(GridFamily family, int r) {
    // -2 means that no cell has been looked at yet; the first cell sets the tag that the others
    // must match.
    int tag = -2;
    for (int d = 1; d <= g_settings.g_cycleDays; ++d) {
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) {
            int v = GetFamilySlotState(family, r, d, p);
            // The value must also sit in its own cell: 2016 gives 2 at day 3, period 4 and -1
            // anywhere else. A row that was only partly moved or cleared therefore counts as
            // mixed.
            int t = v == 0 ? 0 : (v % 1000 == (d - 1) * g_settings.g_periodsPerDay + p ? v / 1000 : -1);
            if (tag == -2) tag = t;
            else if (tag != t) return -1;
        }
    }
    return tag;
}

// Lists the tags from row 1 on, so 1, 4, 3, 2, 5 reads as rows 2 and 4 having changed places.
std::vector<int> Tags(GridFamily family, int rows) {
    std::vector<int> tags;
    for (int r = 1; r <= rows; ++r) tags.push_back(RowTag(family, r));
    return tags;
}
}  // namespace

TEST_F(GridTest, GridRowsFollowTheirRecords) {
    for (GridFamily family : {GRID_TEACHER, GRID_CLASS, GRID_ROOM, GRID_GRADE, GRID_DUTY, GRID_MEETING}) {
        SCOPED_TRACE(int(family));
        FillRows(family, 5);
        EXPECT_EQ(SwapGridRows(family, 2, 4), 0);
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{1, 4, 3, 2, 5}));
        // The last argument is the number of rows in use. Rows 3 to 5 move up by one and row 5,
        // now free, is cleared, so 1, 4, 3, 2, 5 becomes 1, 3, 2, 5, 0.
        EXPECT_EQ(RemoveGridRow(family, 2, 5), 0);
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{1, 3, 2, 5, 0}));
        EXPECT_EQ(ClearGridRow(family, 1), 0);
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{0, 3, 2, 5, 0}));
        // The rows are numbered afresh, so the moves below can be followed from 1, 2, 3, 4, 5.
        FillRows(family, 5);
        // The target is counted before the row is taken out: row 1 goes in front of the old row 4
        // and so ends up as row 3.
        EXPECT_EQ(MoveGridRow(family, 1, 4), 0);  // in front of row 4
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{2, 3, 1, 4, 5}));
        EXPECT_EQ(MoveGridRow(family, 4, 1), 0);
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{4, 2, 3, 1, 5}));
        // A target one past the last row stands for the end. Row 2 holds tag 2, which leaves its
        // place and comes out last.
        EXPECT_EQ(MoveGridRow(family, 2, 6), 0);  // to the end
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{4, 3, 1, 5, 2}));
        EXPECT_EQ(MoveGridRow(family, 3, 4), 0);  // its own place
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{4, 3, 1, 5, 2}));
        // There is no row after the last one to move up, so it is simply cleared.
        EXPECT_EQ(RemoveGridRow(family, 5, 5), 0);
        EXPECT_EQ(Tags(family, 5), (std::vector<int>{4, 3, 1, 5, 0}));
    }
    // Each grid of a family moves, not only its state grid.
    FillRows(GRID_CLASS, 2);
    g_grid.g_classGrid[std::size_t(SlotIndex(1, 1, 1))] = 11;
    g_grid.g_classCellFlags[std::size_t(SlotIndex(2, 1, 1))] = 22;
    SwapGridRows(GRID_CLASS, 1, 2);
    EXPECT_EQ(g_grid.g_classGrid[std::size_t(SlotIndex(2, 1, 1))], 11);
    EXPECT_EQ(g_grid.g_classCellFlags[std::size_t(SlotIndex(1, 1, 1))], 22);
}

// The copy of the grids that the comparison keeps holds every cell of the rows the tables hold and
// of the rows noted in use since the last clear (the last cell of each included), each grid at its
// own size; the rows past them, which a row coming into use has cleared first, are not copied.
TEST_F(GridTest, ACopyOfTheGridsInUseHoldsEveryRowTheTablesHold) {
    for (int i = 0; i < 3; ++i) AddClass();
    for (int i = 0; i < 2; ++i) AddTeacher();
    AddRoom();
    auto& g = g_grid;
    // Index of a row's last cell, 30 times the row number: 90 for class 3. A copy that stops one
    // cell short would miss it.
    const auto last = [](int row) { return std::size_t(SlotIndex(row, 5, 6)); };
    g.g_classGrid[last(3)] = 11;
    g.g_classCellFlags[1] = 12;
    g.g_classGridCompare[last(3)] = 13;
    g.g_teacherGrid[last(2)] = 21;
    g.g_teacherCellCount[last(1)] = 22;
    g.g_roomCellState[last(1)] = 31;
    g.g_schoolSlotState[last(1)] = 41;
    g.g_pieceOrder.back() = 51;
    ASSERT_EQ(ClearGridRow(GRID_CLASS, 5), 0);  // a row noted in use beyond the classes
    // Only three classes exist; row 5 is copied because clearing it noted it as in use. The value
    // is written after that clear, which would have wiped it.
    g.g_classSlotAttributes[last(5)] = 14;
    g.g_classGrid[last(6)] = 15;  // past every row in use: never read
    const GridState copy = CopyOfGridsInUse();
    EXPECT_EQ(copy.g_classGrid[last(3)], 11);
    EXPECT_EQ(copy.g_classCellFlags[1], 12);
    EXPECT_EQ(copy.g_classGridCompare[last(3)], 13);
    EXPECT_EQ(copy.g_teacherGrid[last(2)], 21);
    EXPECT_EQ(copy.g_teacherCellCount[last(1)], 22);
    EXPECT_EQ(copy.g_roomCellState[last(1)], 31);
    EXPECT_EQ(copy.g_schoolSlotState[last(1)], 41);
    EXPECT_EQ(copy.g_pieceOrder.back(), 51);
    EXPECT_EQ(copy.g_classSlotAttributes[last(5)], 14);
    // The write to row 6 went straight into the array, so the row was never noted as in use and
    // stays zero in the copy.
    EXPECT_EQ(copy.g_classGrid[last(6)], 0);
    EXPECT_EQ(copy.g_slotGridsInUse, g.g_slotGridsInUse);
    // The copy keeps the full sizes even though some rows are left out, so the same indexes work
    // in both.
    EXPECT_EQ(copy.g_classGrid.size(), g.g_classGrid.size());
    EXPECT_EQ(copy.g_meetingSlotState.size(), g.g_meetingSlotState.size());
    EXPECT_EQ(copy.g_pieceRemaining, g.g_pieceRemaining);
}

TEST_F(GridTest, GridRowOperationsRefuseRowsOutsideTheGrids) {
    // The vector has one extra element because index 0 is unused: 301 elements at 30 cells a row
    // would give 10 rows.
    const int gradeRows = int((g_grid.g_gradeSlotState.size() - 1) / std::size_t(GridRowCells()));
    FillRows(GRID_GRADE, 2);
    EXPECT_EQ(ClearGridRow(GRID_GRADE, 0), -1);
    EXPECT_EQ(ClearGridRow(GRID_GRADE, gradeRows + 1), -1);
    // Row 3 is refused because only two rows are said to be in use, although the grid itself has
    // room for it.
    EXPECT_EQ(RemoveGridRow(GRID_GRADE, 3, 2), -1);
    EXPECT_EQ(RemoveGridRow(GRID_GRADE, 1, gradeRows + 1), -1);
    EXPECT_EQ(SwapGridRows(GRID_GRADE, 1, gradeRows + 1), -1);
    // gradeRows + 2 is beyond even the place just after the last row. The tags checked next show
    // that none of the refused calls moved anything.
    EXPECT_EQ(MoveGridRow(GRID_GRADE, 1, gradeRows + 2), -1);
    EXPECT_EQ(Tags(GRID_GRADE, 2), (std::vector<int>{1, 2}));
    // With every row in use there is no further row to move into the last one, so it has to be
    // cleared without reading past the grid.
    EXPECT_EQ(RemoveGridRow(GRID_GRADE, 1, gradeRows), 0);
    EXPECT_EQ(RowTag(GRID_GRADE, gradeRows), 0);
}

TEST_F(GridTest, FindGridRowByCode) {
    auto& d = g_store;
    AddTeacher();
    int t2 = AddTeacher();
    AddRoom("R999999999");
    int room = AddRoom();
    EXPECT_EQ(FindGridRow(GRID_TEACHER, Code('T', 2).c_str()), t2);
    EXPECT_EQ(FindGridRow(GRID_TEACHER, Code('T', 3).c_str()), 0);
    EXPECT_EQ(FindGridRow(GRID_ROOM, Code('R', 2).c_str()), room);
    // Room 1 does carry this code, but the code stands for no room and so must not lead to a row.
    EXPECT_EQ(FindGridRow(GRID_ROOM, "R999999999"), 0);
    // The school has a single row, and its code, padded with blanks to ten characters, gives 1.
    EXPECT_EQ(FindGridRow(GRID_SCHOOL, "B0000     "), 1);
    EXPECT_EQ(FindGridRow(GRID_CLASS, Code('T', 2).c_str()), 0);
    EXPECT_EQ(d.g_teacherCount, 2);
}
