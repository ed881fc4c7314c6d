// The slot attributes on the demo junior-high school: stepping and clearing the slots of every
// kind of entity, the refusals where a wider entity fixes a slot, the markers and their colours,
// placed pieces taken out whole, the change flags and the view and pick modes.
#include "models/basic/slot_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/classes.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "tests/support/slot_attribute_school.h"
#include "tests/support/test_support.h"

namespace {

using slot_test::Mark;
// Adds nothing to the shared school fixture; it only gives the tests below a suite name of their
// own.
class SlotAttributeTest : public slot_test::SlotAttributeSchool {};

// Each case starts from a cleared slot and clicks through one whole round. The room, class,
// teacher, grade and meeting rounds end at 0, while the school's goes from -72 straight back to
// -11, so that only a clear brings a school slot to 0.
TEST_F(SlotAttributeTest, EachEntityStepsThroughItsMarkersAndBackToZeroOrRound) {
    struct Case {
        int mode;
        // states and marks run in parallel: the loop is bounded by states.size() and indexes marks
        // with the same k, so both lists need the same length.
        std::vector<int> states;  // after each left click
        std::vector<std::string> marks;
    };
    // For example, a teacher slot goes 0, -9 (×), -5 (△), 0. The school row has eight entries
    // because its eighth click is the one that shows the wrap from -72 to -11.
    const std::vector<Case> cases = {
        {SLOT_MODE_SCHOOL, {-11, -22, -32, -42, -52, -62, -72, -11}, {"×", "学", "道", "CB", "集", "総", "選", "×"}},
        {SLOT_MODE_GRADE, {-10, -21, -31, 0}, {"×", "学", "道", ""}},
        {SLOT_MODE_ROOM, {-9, 0}, {"×", ""}},
        {SLOT_MODE_CLASS, {-9, -20, 0}, {"×", "学", ""}},
        {SLOT_MODE_TEACHER, {-9, -5, 0}, {"×", "△", ""}},
        {SLOT_MODE_MEETING, {1, 0}, {"○", ""}},
    };
    // Reads the stored attribute of day 2, period 3. The school has a single set of slots and
    // takes no index; the other modes read entity 1, and the meeting is the default branch.
    auto state = [](int mode) {
        switch (mode) {
            case SLOT_MODE_SCHOOL: return GetSchoolSlotState(2, 3);
            case SLOT_MODE_GRADE: return GetGradeSlotState(1, 2, 3);
            case SLOT_MODE_ROOM: return GetFamilySlotState(GRID_ROOM, 1, 2, 3);
            case SLOT_MODE_CLASS: return GetFamilySlotState(GRID_CLASS, 1, 2, 3);
            case SLOT_MODE_TEACHER: return GetFamilySlotState(GRID_TEACHER, 1, 2, 3);
            default: return GetMeetingSlotState(1, 2, 3);
        }
    };
    // The cell of a room, class or teacher takes its attribute at once, before any rebuild.
    auto cell = [&](int mode) {
        switch (mode) {
            case SLOT_MODE_ROOM: return GetRoomCellState(1, 2, 3);
            case SLOT_MODE_CLASS: return GetClassCellState(1, 2, 3);
            case SLOT_MODE_TEACHER: return GetTeacherCellState(1, 2, 3);
            // School, grade and meeting have no grid cell to compare here, so for them the cell
            // check repeats the check of the stored state.
            default: return state(mode);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (std::size_t k = 0; k < c.states.size(); ++k) {
            EXPECT_EQ(SetSlotAttribute(c.mode, 1, 2, 3, SLOT_ACTION_STEP), 0);
            EXPECT_EQ(state(c.mode), c.states[k]) << "click " << k + 1;
            EXPECT_EQ(cell(c.mode), c.states[k]) << "click " << k + 1;
            EXPECT_EQ(Mark(c.mode, 1, 2, 3), c.marks[k]) << "click " << k + 1;
        }
        // After the loop five of the modes stand at 0 and the school at -11. One more step makes
        // every one of them non-zero, so the clear below has something to remove.
        SetSlotAttribute(c.mode, 1, 2, 3, SLOT_ACTION_STEP);
        SetSlotAttribute(c.mode, 1, 2, 3, SLOT_ACTION_CLEAR);
        EXPECT_EQ(state(c.mode), 0) << "a right click clears";
    }
    // 裁量 of the school steps on to × like any other value.
    SetSchoolSlotState(4, 4, -77);
    SetSlotAttribute(SLOT_MODE_SCHOOL, 1, 4, 4, SLOT_ACTION_STEP);
    EXPECT_EQ(GetSchoolSlotState(4, 4), -11);
    // A duty steps 0 <-> -10 (the demo school has no duty: the table is given one).
    g_store.g_dutyCount = 1;
    // The duty is stepped outside the table because only its stored state is checked, neither a
    // marker nor a cell.
    SetSlotAttribute(SLOT_MODE_DUTY, 1, 2, 3, SLOT_ACTION_STEP);
    EXPECT_EQ(GetDutySlotState(1, 2, 3), -10);
    SetSlotAttribute(SLOT_MODE_DUTY, 1, 2, 3, SLOT_ACTION_STEP);
    EXPECT_EQ(GetDutySlotState(1, 2, 3), 0);
}

TEST_F(SlotAttributeTest, HomeroomMarkIsHrAtTheSeniorHighLevel) {
    // Two steps take the class slot from 0 over -9 to -20, the state whose marker depends on the
    // edition.
    SetSlotAttribute(SLOT_MODE_CLASS, 1, 1, 1, SLOT_ACTION_STEP);
    SetSlotAttribute(SLOT_MODE_CLASS, 1, 1, 1, SLOT_ACTION_STEP);
    EXPECT_EQ(Mark(SLOT_MODE_CLASS, 1, 1, 1), "学");
    // Only the edition changes between the two reads, so the text has to be chosen when the marker
    // is asked for, not when the slot is set.
    g_settings.g_edition = EDITION_SENIOR_HIGH;
    EXPECT_EQ(Mark(SLOT_MODE_CLASS, 1, 1, 1), "HR");
}

TEST_F(SlotAttributeTest, ClassSlotUnderSchoolAssemblyIsRefusedAndShowsRed) {
    // -52 is the 集 state of the school round above. It is written with the plain setter, so the
    // step below is the only click in this test.
    SetSchoolSlotState(1, 2, -52);
    SetSlotAttribute(SLOT_MODE_CLASS, 1, 1, 2, SLOT_ACTION_STEP);
    // A refused step has to leave no trace: the cell keeps 0, and neither the dirty flag nor the
    // change level is raised, so nothing is saved or rebuilt on its account.
    EXPECT_EQ(GetClassCellState(1, 1, 2), 0);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 0);
    // The class's own state is still 0; both the text and the colour of the marker come from the
    // school's state.
    const SlotMarker m = GetSlotMarker(SLOT_MODE_CLASS, 1, 1, 2);
    EXPECT_EQ(Utf8(m.text), "集");
    EXPECT_EQ(m.color, kSlotSchoolColor);
}

TEST_F(SlotAttributeTest, WiderEntitiesRefuseBothSettingAndClearing) {
    // One teacher with both a homeroom and a meeting lets the last two cases block the same
    // teacher's slot in two different ways.
    const int teacher = TeacherWithHomeroomAndMeeting();
    ASSERT_GT(teacher, 0);
    const int homeroom = GetTeacherHomeroomClass(teacher);
    const int meeting = GetTeacherMeeting(teacher, 1);
    const int grade = GetClassGrade(1);
    ASSERT_GT(grade, 0);
    struct Case {
        const char* what;
        int mode, index;
        // A plain function pointer takes only lambdas without captures, so the rows found above
        // are handed in as arguments and each case names just the one it uses.
        void (*fix)(int teacher, int homeroom, int meeting, int grade);
        std::string mark;
        COLORREF color;
    };
    // The colour tells who fixed the slot: kSlotSchoolColor for the school, kSlotGroupColor for a
    // grade, a meeting or a homeroom class.
    const std::vector<Case> cases = {
        {"school ×", SLOT_MODE_ROOM, 1, [](int, int, int, int) { SetSchoolSlotState(3, 2, -11); }, "×", kSlotSchoolColor},
        {"school 選択", SLOT_MODE_MEETING, 1, [](int, int, int, int) { SetSchoolSlotState(3, 2, -72); }, "選", kSlotSchoolColor},
        {"school Ｈ．Ｒ. over a grade", SLOT_MODE_GRADE, 1, [](int, int, int, int) { SetSchoolSlotState(3, 2, -22); }, "学",
         kSlotSchoolColor},
        {"school 道徳 over a class", SLOT_MODE_CLASS, 1, [](int, int, int, int) { SetSchoolSlotState(3, 2, -32); }, "道",
         kSlotSchoolColor},
        {"grade 集会 over its class", SLOT_MODE_CLASS, 1, [](int, int, int, int g) { SetGradeSlotState(g, 3, 2, -51); }, "集",
         kSlotGroupColor},
        {"meeting over its teacher", SLOT_MODE_TEACHER, teacher,
         [](int, int, int m, int) { SetMeetingSlotState(m, 3, 2, MEETING_HELD); }, "会", kSlotGroupColor},
        {"homeroom Ｈ．Ｒ. over its teacher", SLOT_MODE_TEACHER, teacher,
         [](int, int h, int, int) { SetFamilySlotState(GRID_CLASS, h, 3, 2, SLOT_HR); }, "学", kSlotGroupColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share day 3, period 2. Without this clear, the state fixed by the previous
        // case could refuse the setup step that follows.
        ClearSlot(3, 2);
        // The entity's own × was set before the wider entity fixed the slot.
        SetSlotAttribute(c.mode, c.index, 3, 2, SLOT_ACTION_STEP);
        // Reads what the entity itself has stored, unlike the marker, which shows the wider
        // entity's state while that one fixes the slot.
        auto own = [&] {
            switch (c.mode) {
                case SLOT_MODE_ROOM: return GetFamilySlotState(GRID_ROOM, c.index, 3, 2);
                case SLOT_MODE_MEETING: return GetMeetingSlotState(c.index, 3, 2);
                case SLOT_MODE_GRADE: return GetGradeSlotState(c.index, 3, 2);
                case SLOT_MODE_CLASS: return GetFamilySlotState(GRID_CLASS, c.index, 3, 2);
                default: return GetFamilySlotState(GRID_TEACHER, c.index, 3, 2);
            }
        };
        const int before = own();
        // The own state must not be 0 here: clearing a slot that holds 0 would look the same
        // whether it was refused or carried out.
        ASSERT_NE(before, 0);
        c.fix(teacher, homeroom, meeting, grade);
        // The setup step was a real change and raises the flag. It is reset so that the check
        // below sees only the two refused clicks.
        g_store.g_slotAttributesDirty = 0;
        EXPECT_EQ(IsSlotFixedByWiderEntity(c.mode, c.index, 3, 2), 1);
        SetSlotAttribute(c.mode, c.index, 3, 2, SLOT_ACTION_STEP);
        EXPECT_EQ(own(), before) << "stepping";
        SetSlotAttribute(c.mode, c.index, 3, 2, SLOT_ACTION_CLEAR);
        EXPECT_EQ(own(), before) << "clearing";
        EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
        const SlotMarker m = GetSlotMarker(c.mode, c.index, 3, 2);
        EXPECT_EQ(Utf8(m.text), c.mark);
        EXPECT_EQ(m.color, c.color);
    }
    // The school itself is never refused, and the school's 裁量 refuses nobody.
    ClearSlot(3, 2);
    // Unlike the school states used in the cases above, -77 leaves the class free to set its slot.
    SetSchoolSlotState(3, 2, -77);
    EXPECT_EQ(IsSlotFixedByWiderEntity(SLOT_MODE_CLASS, 1, 3, 2), 0);
    SetSlotAttribute(SLOT_MODE_SCHOOL, 1, 3, 2, SLOT_ACTION_CLEAR);
    EXPECT_EQ(GetSchoolSlotState(3, 2), 0);
}

TEST_F(SlotAttributeTest, ChangeRaisesTheChangeLevelWithoutLoweringIt) {
    SetSlotAttribute(SLOT_MODE_ROOM, 1, 1, 1, SLOT_ACTION_STEP);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 1);
    // Records were added since the last relink: that need must not be forgotten.
    g_flags.g_dataChangeLevel = 3;
    // A slot change asks for level 1 and the level only rises: 0 became 1 above, while 3 has to
    // stay 3 here.
    SetSlotAttribute(SLOT_MODE_ROOM, 1, 1, 1, SLOT_ACTION_CLEAR);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(SlotAttributeTest, ClassSlotOfPlacedPieceTakesTheWholePieceOutNotJustTheClassCell) {
    const int piece = PlaceSomePiece(2, 2);
    ASSERT_GT(piece, 0);
    const int c = ClassOf(piece), t = TeacherOf(piece);
    ASSERT_GT(c, 0);
    ASSERT_GT(t, 0);
    ASSERT_EQ(GetTeacherCellPiece(t, 2, 2), piece);
    // Pieces are numbered from 1 and the table from 0, hence piece - 1. The count is taken after
    // placing, so it must go up by one when the piece is taken out.
    const int remaining = g_grid.g_pieceRemaining[std::size_t(piece - 1)][0];
    // Reset after the placement, so that the flag checked at the end can only come from the slot
    // click.
    g_placement.g_timetableModified = 0;

    SetSlotAttribute(SLOT_MODE_CLASS, c, 2, 2, SLOT_ACTION_STEP);
    EXPECT_EQ(GetClassCellPiece(c, 2, 2), 0);
    // The state is expected in two places: in the grid cell at once, and in the stored class slot
    // that a later rebuild starts from.
    EXPECT_EQ(GetClassCellState(c, 2, 2), CELL_FORBIDDEN);
    EXPECT_EQ(GetFamilySlotState(GRID_CLASS, c, 2, 2), CELL_FORBIDDEN);
    EXPECT_EQ(GetTeacherCellPiece(t, 2, 2), 0) << "the teacher keeps no piece the class no longer has";
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(piece - 1)][0], remaining + 1) << "the unit is to place again";
    EXPECT_EQ(g_placement.g_timetableModified, 1);
}

TEST_F(SlotAttributeTest, WeekTwoCopyOfAFixedModePlacementTakesTheWeekOnePieceOutToo) {
    // The fixed two-week mode writes every week-1 placement again in week 2.
    g_settings.g_timetableMode = TT_MODE_FIXED;
    // With ten days and five in week 1, the copy of a placement on day d stands on day d + 5: the
    // piece put on day 2 below is also found on day 7.
    g_settings.g_cycleDays = 10;
    g_settings.g_week1Days = 5;
    // The cycle length has just changed, so the slot tables are refreshed before the slots of all
    // ten days are cleared.
    RefreshSlotTables();
    for (int d = 1; d <= 10; ++d)
        for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) ClearSlot(d, p);
    const int piece = PlaceSomePiece(2, 3);
    ASSERT_GT(piece, 0);
    const int c = ClassOf(piece), t = TeacherOf(piece);
    ASSERT_EQ(GetClassCellPiece(c, 7, 3), piece);
    const int remaining = g_grid.g_pieceRemaining[std::size_t(piece - 1)][0];
    // The click goes to the copy on day 7, not to the day 2 placement it was made from.
    SetSlotAttribute(SLOT_MODE_CLASS, c, 7, 3, SLOT_ACTION_STEP);
    EXPECT_EQ(GetClassCellPiece(c, 7, 3), 0);
    EXPECT_EQ(GetClassCellPiece(c, 2, 3), 0) << "no week-1 placement is left without its copy";
    EXPECT_EQ(GetTeacherCellPiece(t, 2, 3), 0);
    EXPECT_EQ(GetTeacherCellPiece(t, 7, 3), 0);
    // Four cells are emptied, two of the class and two of the teacher, yet the count rises by one
    // only: a placement and its copy are one unit.
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(piece - 1)][0], remaining + 1);
    EXPECT_EQ(GetClassCellState(c, 7, 3), CELL_FORBIDDEN);
}

TEST_F(SlotAttributeTest, ClearingATeacherSlotOfPlacedPieceTakesTheWholePieceOut) {
    const int piece = PlaceSomePiece(3, 4);
    ASSERT_GT(piece, 0);
    const int c = ClassOf(piece), t = TeacherOf(piece);
    // The state is set both in the stored slot and in the grid cell, so that the clear has a value
    // to reset in each.
    SetFamilySlotState(GRID_TEACHER, t, 3, 4, CELL_UNDESIRABLE);
    SetTeacherCellState(t, 3, 4, CELL_UNDESIRABLE);
    SetSlotAttribute(SLOT_MODE_TEACHER, t, 3, 4, SLOT_ACTION_CLEAR);
    EXPECT_EQ(GetFamilySlotState(GRID_TEACHER, t, 3, 4), 0);
    EXPECT_EQ(GetTeacherCellPiece(t, 3, 4), 0);
    // A teacher cell carries a piece, a count and a state; all three have to go back to 0
    // together.
    EXPECT_EQ(GetTeacherCellCount(t, 3, 4), 0);
    EXPECT_EQ(GetTeacherCellState(t, 3, 4), 0);
    EXPECT_EQ(GetClassCellPiece(c, 3, 4), 0) << "the class cell of the piece is emptied with it";
    // A room slot only carries its state: the pieces in the room stay.
    const int other = PlaceSomePiece(3, 5);
    ASSERT_GT(other, 0);
    // Stays 0 when the piece has no room, and the room check below is then skipped.
    int room = 0;
    GetPieceRoom(1, other, room);
    if (room > 0) {
        SetSlotAttribute(SLOT_MODE_ROOM, room, 3, 5, SLOT_ACTION_STEP);
        EXPECT_EQ(GetRoomCellState(room, 3, 5), CELL_FORBIDDEN);
        // The contrast to the class and teacher slots above: the room becomes forbidden while the
        // piece keeps its class cell.
        EXPECT_EQ(GetClassCellPiece(ClassOf(other), 3, 5), other);
    }
}

TEST_F(SlotAttributeTest, ViewAndPickModesChangeNothing) {
    const int piece = PlaceSomePiece(1, 3);
    ASSERT_GT(piece, 0);
    const int t = TeacherOf(piece);
    // All four pairs of mode and action run one after the other on a slot that holds a piece,
    // where a real step or clear would take the piece out.
    for (int mode : {SLOT_MODE_TEACHER_VIEW, SLOT_MODE_TEACHER_PICK})
        for (int action : {SLOT_ACTION_STEP, SLOT_ACTION_CLEAR}) SetSlotAttribute(mode, t, 1, 3, action);
    EXPECT_EQ(GetTeacherCellState(t, 1, 3), 0);
    EXPECT_EQ(GetTeacherCellPiece(t, 1, 3), piece);
    EXPECT_EQ(g_store.g_slotAttributesDirty, 0);
    // The pick mode marks the period in which the teacher has the piece with 授 and leaves the next
    // period blank.
    EXPECT_EQ(Mark(SLOT_MODE_TEACHER_PICK, t, 1, 3), "授");
    EXPECT_EQ(Mark(SLOT_MODE_TEACHER_PICK, t, 1, 4), "");
}

}  // namespace
