// What a click on a list cell asks for, by list and column and period, and the toggles and stored
// values that follow.
#include <gtest/gtest.h>

#include "data/store/data_store.h"
#include "models/basic/cell_actions.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// Checks how a click on a list cell is sorted by screen number, column and whether the row's
// subject name is known, and then what the click's action does to the stored record.
// ClassifyCellClick decides first; CellActionOf or DetailScreenOf is consulted for columns that go
// on or open a detail, and the toggle and store functions write the record. The answers also
// depend on shared globals: the current period, the timetable mode and the edition, which single
// tests change after the fixture has set up its school. EditedTables then shows which tables a
// change marked.
TEST_F(BasicSchool, ClicksByListAndColumn) {
    struct {
        int screen, column;
        // Matters for screen 209: without a known subject name, column 2 falls from Choice to
        // Nothing and column 6 from GoOn to Nothing, while column 3 still offers its choice.
        bool known;
        CellClick click;
    } cases[] = {
        {202, 1, true, CellClick::GoOn},        {202, 2, true, CellClick::Nothing},
        {204, 2, true, CellClick::GoOn},        {206, 2, true, CellClick::Choice},
        {206, 3, true, CellClick::GoOn},        {207, 3, true, CellClick::GoOn},
        {207, 5, true, CellClick::Nothing},     {208, 0, true, CellClick::GoOn},
        {208, 4, true, CellClick::Choice},      {208, 9, true, CellClick::Choice},
        {208, 13, true, CellClick::GoOn},       {208, 15, true, CellClick::Nothing},
        {209, 0, true, CellClick::Nothing},     {209, 2, true, CellClick::Choice},
        {209, 2, false, CellClick::Nothing},    {209, 3, false, CellClick::Choice},
        {209, 6, true, CellClick::GoOn},        {209, 6, false, CellClick::Nothing},
        {209, 9, true, CellClick::GoOn},        {209, 10, true, CellClick::Nothing},
        {301, 2, true, CellClick::OpenDetail},  {301, 6, true, CellClick::GoOn},
        {604, 1, true, CellClick::OpenDetail},  {605, 5, true, CellClick::OpenDetail},
        {605, 3, true, CellClick::Choice},      {606, 2, true, CellClick::OpenDetail},
        {101, 2, true, CellClick::GoOn},
    };
    // The rows share this one line, so the screen and column are printed to tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(ClassifyCellClick(c.screen, c.column, c.known), c.click) << c.screen << "/" << c.column;
    EXPECT_EQ(DetailScreenOf(605, 6), 807);
    EXPECT_EQ(DetailScreenOf(606, 1), 194);
    // Sorting a click shows no box while the fixture's whole-year period 0 is the current one.
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(BasicSchool, TheLessonsNinthColumnGoesOnInTheTwoWeekModeAlsoWithoutAKnownSubjectName) {
    struct Case {
        int mode;
        bool known;
        CellClick click;
    } cases[] = {
        {TT_MODE_VARIABLE, false, CellClick::GoOn}, {TT_MODE_VARIABLE, true, CellClick::GoOn},
        {TT_MODE_WEEKLY, false, CellClick::Nothing}, {TT_MODE_FIXED, false, CellClick::Nothing},
    };
    for (const Case& c : cases) {
        g_settings.g_timetableMode = c.mode;
        EXPECT_EQ(ClassifyCellClick(209, 9, c.known), c.click) << c.mode << " " << c.known;
    }
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    // Same mode and same unknown name as the first case, so only the column number can make the
    // difference.
    EXPECT_EQ(ClassifyCellClick(209, 8, false), CellClick::Nothing) << "only the ninth column";
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(BasicSchool, OutsideTheWholeYearNamesAreNotEditedButLimitsAre) {
    messages_.AllowUnexpected();
    g_periods.g_periodList.push_back(MakePeriodNode(1, "0401", "0731", 0, 0, 5));
    // Selects the period just appended at index 1; the refusal below hangs on this index and not
    // on the period's mere presence in the list.
    g_periods.g_curPeriod = 1;
    EXPECT_EQ(ClassifyCellClick(208, 1, true), CellClick::Nothing);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "期間内では変更できません。通年で変更してください。");
    EXPECT_EQ(messages_.boxes()[0].caption, "先生情報設定");
    EXPECT_EQ(ClassifyCellClick(208, 10, true), CellClick::GoOn);
    EXPECT_EQ(ClassifyCellClick(209, 6, true), CellClick::GoOn);
    // Still the one box from the name column: the two limit columns went on without adding
    // another.
    EXPECT_EQ(messages_.boxes().size(), 1u);
}

TEST_F(BasicSchool, ActionsOfTheColumnsThatGoOn) {
    EXPECT_EQ(CellActionOf(204, 2), CellAction::SlotAttributes);
    EXPECT_EQ(SlotAttributeKindOf(204), 6);
    EXPECT_EQ(SlotAttributeKindOf(207), 3);
    EXPECT_EQ(CellActionOf(208, 13), CellAction::TogglePartTime);
    EXPECT_EQ(CellActionOf(208, 12), CellAction::Editor);
    EXPECT_EQ(CellActionOf(209, 8), CellAction::LessonAttribute);
    EXPECT_EQ(CellActionOf(209, 9), CellAction::ToggleElective);
    // The edition is read on each call: column 9 gave ToggleElective just above and now gives
    // Editor. The lines after this one run as junior high too.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    EXPECT_EQ(CellActionOf(209, 9), CellAction::Editor) << "the junior-high 増減数";
    EXPECT_EQ(CellActionOf(605, 2), CellAction::ToggleSex);
    EXPECT_EQ(CellActionOf(301, 6), CellAction::SpecialSubjectAttribute);
}

TEST_F(BasicSchool, PartTimeToggleKeepsTheDayMask) {
    TeacherRec& t = g_store.g_teachers[0];
    // The toggle steps through three states and does not simply flip: 0x2005 gains 0x1000 and
    // becomes 0x3005, then both high bits go and 0x0005 is left. The low bits, here 5, must
    // survive each step.
    t.flags = 0x2000 | 0x0005;
    EXPECT_EQ(TogglePartTime(0), 1);
    EXPECT_EQ(t.flags, 0x3005);
    EXPECT_EQ(TogglePartTime(0), 1);
    EXPECT_EQ(t.flags, 0x0005);
    EXPECT_EQ(EditedTables(), std::vector<int>{4});
}

TEST_F(BasicSchool, ElectiveFlagIsNotClearedWhileSomethingChoosesTheLesson) {
    messages_.AllowUnexpected();
    EXPECT_EQ(ToggleLessonElective(0), 1);
    EXPECT_EQ(g_store.g_lessons[0].elective, 1);
    ASSERT_EQ(InsertCourseMember(1, 1), 0);
    EXPECT_EQ(ToggleLessonElective(0), 0);
    EXPECT_EQ(messages_.boxes().back().text, "コース情報で選択されている為に解除できません。");
    EXPECT_EQ(messages_.boxes().back().caption, "科目情報");
    // Takes the course's hold off the lesson, so that the next refusal can come only from the
    // elective group.
    g_store.g_courses[1].code[0] = 'Z';  // no longer a member row
    ASSERT_EQ(InsertElectiveGroupMember(0, 1), 0);
    EXPECT_EQ(ToggleLessonElective(0), 0);
    EXPECT_EQ(messages_.boxes().back().text, "選択群で選択されている為に解除できません。");
    EXPECT_EQ(g_store.g_lessons[0].elective, 1);
}

TEST_F(BasicSchool, AttributeAndSexStored) {
    EXPECT_EQ(StoreLessonPreference(0, 23), 1);
    EXPECT_EQ(g_store.g_lessons[0].preference, 23);
    EXPECT_EQ(StoreSpecialSubjectPreference(0, 5), 1);
    EXPECT_EQ(g_store.g_specialSubjects[0].preference, 5);
    EXPECT_EQ(ToggleStudentSex(0), 1);
    EXPECT_EQ(g_store.g_students[0].sex, 1);
    MarkSlotAttributesEdited(207);
    // One list for all the edits above. EditedTables scans the numbers upward, so the order of the
    // edits does not show; 7 is the lesson table and 8 the special subjects.
    EXPECT_EQ(EditedTables(), (std::vector<int>{6, 7, 8, 13, 17}));
}

}  // namespace
