// The master-data list: its columns, its rows, the display orders the teacher list gives, the sort
// by a column, moving records and deleting them with their cascade.
#include <gtest/gtest.h>

#include "data/files/piece_file.h"
#include "data/master_table.h"
#include "data/store/data_store.h"
#include "data/timetable/grids.h"
#include "models/basic/master_list.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// Cell text is held in Shift-JIS. Converting it here lets the tests compare it with plain UTF-8
// literals.
std::vector<std::string> Cells(const MasterListRow& row) {
    std::vector<std::string> out;
    for (const auto& c : row.cells) out.push_back(Utf8(c));
    return out;
}

// The column count depends on both the edition and the timetable mode. LessonWeek2Column is the
// index of the last lesson column in both cases checked, 10 of 11 and then 9 of 10, so it has to
// move with the count.
TEST_F(BasicSchool, ColumnsFollowTheLevelAndTheTimetableMode) {
    EXPECT_EQ(MasterListColumns(208).size(), 15u);
    EXPECT_EQ(MasterListColumns(209).size(), 10u);
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    EXPECT_EQ(MasterListColumns(209).size(), 11u);
    EXPECT_EQ(LessonWeek2Column(), 10);
    // The variable mode set above stays on, so the drop from 11 lesson columns to 10 comes from
    // the edition alone.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    EXPECT_EQ(MasterListColumns(209).size(), 10u);
    EXPECT_EQ(LessonWeek2Column(), 9);
    EXPECT_STREQ(MasterListColumns(207)[3].heading, "同時学年数");
    EXPECT_EQ(MasterListColumns(207)[3].width, 120);
    EXPECT_TRUE(MasterListColumns(203).empty());
}

// The slot setters number records from 1 while rows count from 0: the slot set for class 2 marks
// classes[1], and the one set for teacher 1 marks teachers[0].
TEST_F(BasicSchool, RowsShowNamesCutAndTheAttributeMarks) {
    SetFamilySlotState(GRID_CLASS, 2, 1, 1, SLOT_HR);
    SetFamilySlotState(GRID_TEACHER, 1, 2, 3, CELL_UNDESIRABLE);
    SetGradeSlotState(1, 1, 1, -31);
    SetMeetingSlotState(1, 1, 1, 1);
    g_store.g_teachers[0].flags = TEACHER_FLAG_PART_TIME;
    auto classes = FillMasterList(206);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(Cells(classes[0]), (std::vector<std::string>{"1年1組", "1-1", "1年", "・"}));
    EXPECT_EQ(Cells(classes[1])[3], "＊");
    EXPECT_EQ(Cells(FillMasterList(205)[0])[2], "＊");
    EXPECT_EQ(Cells(FillMasterList(204)[0])[2], "＊");
    EXPECT_EQ(Cells(FillMasterList(207)[0]), (std::vector<std::string>{"理科室", "理", "   1", "   1", "・"}));

    auto teachers = FillMasterList(208);
    ASSERT_EQ(teachers.size(), 2u);
    // Abbreviations show 3 bytes; references not set show the none entry's name.
    const std::string none = "   ＊";
    // The fixture's teachers start without a display order, so the 10 in the first cell is given
    // by filling the list. Numbers are padded with blanks on the left.
    EXPECT_EQ(Cells(teachers[0]), (std::vector<std::string>{"10", "山田太郎", "山", "国語", none, none, none, none, none,
                                                           none, " 4", " 5", "20", "○", "＊"}));
    // A teacher without the part-time flag gets a full-width blank in this column, not an empty
    // cell.
    EXPECT_EQ(Cells(teachers[1])[13], "　");
}

// A student's name fills the dictionary's 10 bytes (family, full-width blank, given name): the
// student list shows it whole, where other lists show their names' first 8 bytes.
TEST_F(BasicSchool, StudentRowsShowTheWholeName) {
    // Two family characters, the full-width blank and two given characters make 4 + 2 + 4 = 10
    // bytes. A cut at 8 bytes would lose the last character.
    Entry("E000000002", "川口　大和", "川口");
    char code[10];
    SetField(code, "E000000002");
    StudentRec student{};
    ASSERT_EQ(NewStudent(code, student), 0);
    const auto rows = FillMasterList(605);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cells(rows[0])[0], "青木一郎");
    EXPECT_EQ(Cells(rows[1])[0], "川口　大和");
}

// A list opened before anything derived the cell states from the stored slot attributes (right
// after start-up) marks the attributes all the same; a cell state the attributes do not hold marks
// nothing.
TEST_F(BasicSchool, AttributeMarksShowTheStoredAttributesBeforeTheCellStatesAreDerived) {
    // The column is the one that carries the attribute mark, the last in each of these lists.
    const struct {
        int screen;
        GridFamily family;
        int state;
        std::size_t column;
    } cases[] = {
        {208, GRID_TEACHER, CELL_FORBIDDEN, 14},
        {208, GRID_TEACHER, CELL_UNDESIRABLE, 14},
        {206, GRID_CLASS, CELL_FORBIDDEN, 3},
        {206, GRID_CLASS, SLOT_HR, 3},
        {207, GRID_ROOM, CELL_FORBIDDEN, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_EQ(SetFamilySlotState(c.family, 1, 3, 2, c.state), 0);
        EXPECT_EQ(Cells(FillMasterList(c.screen)[0])[c.column], "＊");
        // Clearing the slot matters because the cases share record 1: a mark left by the first
        // teacher case would let the second pass without its own attribute.
        ASSERT_EQ(SetFamilySlotState(c.family, 1, 3, 2, 0), 0);
    }
    // The stored attributes are all cleared by now, so only the derived cell states are set here.
    // A list that read those would show the filled mark.
    SetTeacherCellState(1, 3, 2, CELL_FORBIDDEN);
    SetClassCellState(1, 3, 2, SLOT_HR);
    SetRoomCellState(1, 3, 2, CELL_FORBIDDEN);
    EXPECT_EQ(Cells(FillMasterList(208)[0])[14], "・");
    EXPECT_EQ(Cells(FillMasterList(206)[0])[3], "・");
    EXPECT_EQ(Cells(FillMasterList(207)[0])[4], "・");
}

// Two records are added and neither is listed: one has the none code, the other has no dictionary
// entry to take a name from. A row's record field is the zero-based index in the table, which
// callers need because rows can be fewer than records.
TEST_F(BasicSchool, NoneCodesAndRecordsWithoutNamesAreNotListed) {
    char code[10];
    TeacherRec t{};
    SetField(code, "T999999999");
    ASSERT_EQ(NewTeacher(code, t), 0);
    SetField(code, "T000000007");  // no dictionary entry
    ASSERT_EQ(NewTeacher(code, t), 0);
    auto rows = FillMasterList(208);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].record, 1);
}

// The fixture holds L0001 in one row and L0002 in two, the second being a LCONT row. That row
// keeps only columns 3 and 4, here with the none mark, and leaves the rest empty.
TEST_F(BasicSchool, LessonRowsShowContinuationRowsWithoutTheirNumbers) {
    g_store.g_lessons[0].preference = 23;
    g_store.g_lessons[0].elective = 1;
    auto rows = FillMasterList(209);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"国語", "国語", "国語", "山田太郎", "   ＊", " 1", " 1", " 4",
                                                       "(絶)１限目がよい", "●"}));
    EXPECT_EQ(Cells(rows[1])[8], "なし");
    EXPECT_EQ(Cells(rows[2]), (std::vector<std::string>{"", "", "", "   ＊", "   ＊", "", "", "", "", ""}));
}

// The return value counts the teachers that were given a number. Only an order of 0 is replaced,
// so a second call finds nothing to do and returns 0.
TEST_F(BasicSchool, TeachersWithoutDisplayOrderAreNumberedByTensWithoutMarkingTheTable) {
    auto& t = g_store.g_teachers;
    g_store.g_teachersDirty = 0;
    EXPECT_EQ(AssignTeacherDisplayOrders(), 2);
    EXPECT_EQ(t[0].displayOrder, 10);
    EXPECT_EQ(t[1].displayOrder, 20);
    EXPECT_EQ(g_store.g_teachersDirty, 0) << "numbers given for the list alone write no teacher file";
    // An order takes part in the running maximum: 37 then 0 gives 40; near the top 65535.
    t[0].displayOrder = 37;
    // The new order is the next multiple of ten above the maximum, so 37 leads to 40 and not 47.
    t[1].displayOrder = 0;
    AssignTeacherDisplayOrders();
    EXPECT_EQ(t[1].displayOrder, 40);
    t[0].displayOrder = 65530;
    // The next ten after 65530 would be 65540, more than 16 bits hold, so the number stops at
    // 65535.
    t[1].displayOrder = 0;
    AssignTeacherDisplayOrders();
    EXPECT_EQ(t[1].displayOrder, 65535);
    EXPECT_EQ(AssignTeacherDisplayOrders(), 0);
}

// The sort reorders the table itself and not just the rows shown, which is why it marks the table
// for saving. In Shift-JIS 鈴 is 0x97E9 and 山 is 0x8E52, so descending order puts the second
// teacher first.
TEST_F(BasicSchool, SortByAColumnMarksTheTableAndItsStructure) {
    ASSERT_EQ(SortMasterList(208, 1, SORT_DESCENDING), 0);
    EXPECT_EQ(Code(g_store.g_teachers[0].code), "T000000002") << "鈴木 sorts after 山田 in Shift-JIS";
    EXPECT_EQ(EditedTables(), std::vector<int>{4});
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 2);
    // Reordering the classes also asks for the events to be loaded again.
    ASSERT_EQ(SortMasterList(206, 0, SORT_DESCENDING), 0);
    EXPECT_EQ(g_flags.g_eventsNeedReload, 1);
    EXPECT_EQ(SortMasterList(209, 9, SORT_ASCENDING), -1) << "選択 is not a key of the lesson sort";
}

// MoveMasterRecord returns the record's new index, or -1 when it cannot move. The last argument is
// true for up and false for down.
TEST_F(BasicSchool, MovingSwapsNeighboursAndKeepsTheNoneTeacherLast) {
    EXPECT_EQ(MoveMasterRecord(208, 0, true), -1);
    EXPECT_EQ(MoveMasterRecord(208, 0, false), 1);
    EXPECT_EQ(Code(g_store.g_teachers[1].code), "T000000001");
    EXPECT_TRUE(IsTableReadWhole(4));
    EXPECT_EQ(MoveMasterRecord(208, 1, false), -1) << "the last teacher";
    char code[10];
    TeacherRec t{};
    SetField(code, "T999999999");
    ASSERT_EQ(NewTeacher(code, t), 0);
    // Index 1 now has a neighbour below it, but that is the none teacher, which must stay last.
    // Moving up is still allowed.
    EXPECT_EQ(MoveMasterRecord(208, 1, false), -1) << "the teacher before the none teacher";
    EXPECT_EQ(MoveMasterRecord(208, 1, true), 0);
}

TEST_F(BasicSchool, LessonsMoveAsBlocks) {
    // L0001 (1 row), L0002 (2 rows): L0002 up puts it first with its LCONT row.
    EXPECT_EQ(MoveMasterRecord(209, 2, true), -1) << "a continuation row does not move";
    EXPECT_EQ(MoveMasterRecord(209, 1, true), 0);
    EXPECT_EQ(Code(g_store.g_lessons[0].code), "L0002");
    EXPECT_EQ(Code(g_store.g_lessons[1].code), "LCONT");
    EXPECT_EQ(Code(g_store.g_lessons[2].code), "L0001");
    // L0002 and its LCONT row step over the single row of L0001, so the new index is 1, the start
    // of the block.
    EXPECT_EQ(MoveMasterRecord(209, 0, false), 1);
    EXPECT_EQ(Code(g_store.g_lessons[1].code), "L0002");
    // The block now fills rows 1 and 2, and no lesson follows it to change places with.
    EXPECT_EQ(MoveMasterRecord(209, 1, false), -1);
}

// AddCourse puts the new course at index 1, ahead of the placeholder, so it can move up but not
// down.
TEST_F(BasicSchool, CoursesAndStudentsMoveAsBlocks) {
    CourseRec course{};
    SetField(course.code, "Q000000002");
    SetField(course.name, "B");
    ASSERT_EQ(AddCourse(course), 0);
    EXPECT_EQ(MoveMasterRecord(604, 1, false), -1) << "the placeholder stays last";
    EXPECT_EQ(MoveMasterRecord(604, 1, true), 0);
    EXPECT_EQ(Code(g_store.g_courses[0].code), "Q000000002");
}

// The homeroom and the piece are set up so that the cascade has a reference to reset and a record
// to remove.
TEST_F(BasicSchool, DeletingAClassTakesItsPiecesAndHomeroomsAfterYes) {
    SetField(g_store.g_teachers[1].homeroomClass, "C000000001");
    PieceRec piece{};
    SetField(piece.code, "P0001");
    SetField(piece.lessonCode, "L0001");
    SetField(piece.classCode, "C000000001");
    piece.shareCount = 1;
    g_store.g_pieces[0] = piece;
    g_store.g_pieceCount = 1;

    // Each call shows its own question. After No the call returns 0 and the class stays; the box
    // checked below at index 1 belongs to the second call.
    messages_.Answer(IDNO);
    EXPECT_EQ(DeleteMasterRecord(206, 0), 0);
    EXPECT_EQ(g_store.g_classCount, 2);
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteMasterRecord(206, 0), 1);
    ASSERT_EQ(messages_.boxes().size(), 2u);
    EXPECT_EQ(messages_.boxes()[1].text, "他の期間で使用されている可能性がありますが\n削除してよろしいですか。");
    EXPECT_EQ(messages_.boxes()[1].caption, "クラス情報設定");
    EXPECT_EQ(g_store.g_classCount, 1);
    EXPECT_EQ(g_store.g_pieceCount, 0);
    // The teacher stays and the homeroom falls back to the none code, while the piece is removed.
    EXPECT_EQ(Code(g_store.g_teachers[1].homeroomClass), "C999999999");
    EXPECT_EQ(DictName("C000000001"), "");
    EXPECT_EQ(g_propagation.g_removedCodes, std::vector<std::string>{"C000000001"});
    // Table 2 is the code dictionary and table 4 the teachers, both changed by the cascade along
    // with the class's own record.
    for (int table : {2, 4, 5, 9}) EXPECT_TRUE(IsTableReadWhole(table)) << table;
}

// Unlike pieces on the deletion of a class, lessons outlive their room. Rows 0 and 1 are L0001 and
// the first row of L0002.
TEST_F(BasicSchool, DeletingARoomClearsItFromTheLessonsThatNamedIt) {
    SetField(g_store.g_lessons[0].roomCode, "R000000001");
    SetField(g_store.g_lessons[1].roomCode, "R000000001");
    const int lessons = g_store.g_lessonCount;
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteMasterRecord(SCREEN_ROOMS, 0), 1);
    EXPECT_EQ(g_store.g_roomCount, 0);
    // The lessons stay, without the room (its none code).
    EXPECT_EQ(g_store.g_lessonCount, lessons);
    for (int l = 0; l < 2; ++l) EXPECT_EQ(Code(g_store.g_lessons[std::size_t(l)].roomCode), "R999999999") << l;
    // No lesson row was removed, yet the table must be saved because its room codes changed.
    EXPECT_EQ(g_store.g_lessonsDirty, 1);
    EXPECT_EQ(DictName("R000000001"), "");
    EXPECT_EQ(g_propagation.g_removedCodes, std::vector<std::string>{"R000000001"});
}

// A refusal returns 0, the same as a No, so the tests tell them apart by the message. Index 2 is
// the none teacher in the teacher list and the LCONT row in the lesson list.
TEST_F(BasicSchool, DeletionRefusals) {
    messages_.AllowUnexpected();
    char code[10];
    TeacherRec t{};
    SetField(code, "T999999999");
    ASSERT_EQ(NewTeacher(code, t), 0);
    EXPECT_EQ(DeleteMasterRecord(208, 2), 0);
    EXPECT_EQ(messages_.boxes().back().text, "このコードは削除できません。");
    EXPECT_EQ(DeleteMasterRecord(209, 2), 0);
    EXPECT_EQ(messages_.boxes().back().text, "この行は削除できません。");
    // Outside the whole year only the lesson list deletes.
    g_periods.g_periodList.push_back(MakePeriodNode(1, "0401", "0731", 0, 0, 5));
    g_periods.g_curPeriod = 1;
    EXPECT_EQ(DeleteMasterRecord(208, 0), 0);
    EXPECT_EQ(messages_.boxes().back().text, "期間内では削除できません。通年で削除してください。");
    EXPECT_EQ(messages_.boxes().back().caption, "先生情報設定");
    // Counting the boxes first gives the index of the question that the next call shows.
    const int boxes = int(messages_.boxes().size());
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteMasterRecord(209, 0), 1);
    EXPECT_EQ(messages_.boxes()[std::size_t(boxes)].text, "削除してよろしいですか。");
    // Only L0001 is gone, leaving L0002 with its LCONT row. The three teachers include the none
    // teacher added above.
    EXPECT_EQ(g_store.g_lessonCount, 2);
    EXPECT_EQ(g_store.g_teacherCount, 3);
}

}  // namespace
