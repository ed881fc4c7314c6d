// The subject picker adds lessons to special subjects, courses and elective groups (refusing a
// lesson already a member), and the subject attribute dialog's rows, levels and values.
#include <gtest/gtest.h>

#include "data/store/data_store.h"
#include "models/basic/subject_picker.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

TEST_F(BasicSchool, PickedLessonsJoinASpecialSubjectOnceOnly) {
    messages_.AllowUnexpected();
    EXPECT_EQ(CountPickerLessons(kPickerSpecialSubject), 2);
    // The picker's list counts from 0 and lesson rows from 1, so entry 1 is lesson row 2, the
    // L0002 checked below.
    EXPECT_EQ(PickerLessonRow(kPickerSpecialSubject, 1), 2);
    EXPECT_EQ(AddPickedLesson(kPickerSpecialSubject, 1, 1), 1);
    ASSERT_EQ(g_store.g_specialSubjectCount, 2);
    // Members are stored as rows behind their head: row 0 is the head, whose rowCount grows to 1,
    // and row 1 is the new member.
    EXPECT_EQ(Code(g_store.g_specialSubjects[1].lessonCode), "L0002");
    EXPECT_EQ(g_store.g_specialSubjects[0].rowCount, 1);
    EXPECT_EQ(EditedTables(), std::vector<int>{8});
    // The same lesson again is refused; files that hold duplicates still load.
    EXPECT_EQ(AddPickedLesson(kPickerSpecialSubject, 1, 1), 0);
    EXPECT_EQ(messages_.boxes().back().text, "この科目は既に選択されています。");
    EXPECT_EQ(g_store.g_specialSubjectCount, 2);
    EXPECT_EQ(AddPickedLesson(kPickerSpecialSubject, 0, 1), 1);
    g_settings.g_specialSubjectCapacity = g_store.g_specialSubjectCount;
    // Lesson 0 is a member by now and the table is full as well. The message is the one about the
    // limit, so the capacity is checked before the duplicate.
    EXPECT_EQ(AddPickedLesson(kPickerSpecialSubject, 0, 1), 0);
    EXPECT_EQ(messages_.boxes().back().text, "これ以上は設定できません。");
}

TEST_F(BasicSchool, PickedLessonsJoinACourseOnceOnly) {
    messages_.AllowUnexpected();
    EXPECT_EQ(AddPickedLesson(kPickerCourse, 0, 1), 1);
    EXPECT_EQ(g_store.g_courses[0].rowCount, 1);
    EXPECT_EQ(AddPickedLesson(kPickerCourse, 0, 1), 0);
    EXPECT_EQ(messages_.boxes().back().text, "この科目は既に選択されています。");
    EXPECT_EQ(g_store.g_courses[0].rowCount, 1);
    // The table is listed once: the accepted pick marks it and the refused one adds no entry.
    EXPECT_EQ(EditedTables(), std::vector<int>{16});
}

TEST_F(BasicSchool, ElectiveGroupsTakeOnlyElectiveLessonsThatFit) {
    messages_.AllowUnexpected();
    // Neither lesson is elective yet, so this picker has nothing to offer, although the special
    // subject picker lists both.
    EXPECT_EQ(CountPickerLessons(kPickerElectiveGroup), 0);
    g_store.g_lessons[0].elective = 1;  // 国語, 4 units
    g_store.g_lessons[1].elective = 1;  // 理科実験, 2 units
    EXPECT_EQ(CountPickerLessons(kPickerElectiveGroup), 2);
    // The 4 units of 国語 are too many for the group, while the 2 units of 理科実験 fit. The two
    // refusals also differ in their caption.
    EXPECT_EQ(AddPickedLesson(kPickerElectiveGroup, 0, 0), 0);
    EXPECT_EQ(messages_.boxes().back().text, "単位数は大きすぎます。");
    EXPECT_EQ(messages_.boxes().back().caption, "エラー");
    EXPECT_EQ(AddPickedLesson(kPickerElectiveGroup, 1, 0), 1);
    EXPECT_EQ(AddPickedLesson(kPickerElectiveGroup, 1, 0), 0);
    EXPECT_EQ(messages_.boxes().back().text, "この科目は既に選択されています。");
    EXPECT_EQ(messages_.boxes().back().caption, "選択群");
    // The count includes the head row: head and one member make 2, so neither refusal left a row
    // behind.
    EXPECT_EQ(g_store.g_electiveGroupCount, 2);
}

TEST_F(BasicSchool, AttributeDialogRowsLevelsAndValues) {
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    EXPECT_EQ(SubjectAttributeRowCount(), 11);
    // A stored value joins row and level: 1 to 10 is the considered level, and the absolute level
    // adds 20, so 23 is row 3, absolute. Row 0 is 0 at either level.
    EXPECT_EQ(SubjectAttributeRowOf(23), 3);
    EXPECT_EQ(SubjectAttributeLevelOf(23), kAttributeAbsolute);
    EXPECT_EQ(SubjectAttributeValue(3, kAttributeConsidered), 3);
    EXPECT_EQ(SubjectAttributeValue(3, kAttributeAbsolute), 23);
    EXPECT_EQ(SubjectAttributeValue(0, kAttributeAbsolute), 0);
    EXPECT_EQ(SubjectAttributeValue(0, kAttributeConsidered), 0);
    EXPECT_EQ(SubjectAttributeLevelOf(0), kAttributeAbsolute);
    EXPECT_EQ(SubjectAttributeLevelOf(5), kAttributeConsidered);
    // A cycle without Saturdays offers nine rows: a stored 土曜はだめ opens on " なし".
    g_settings.g_timetableMode = TT_MODE_CYCLE;
    g_settings.g_alternateSaturday = 0;
    EXPECT_EQ(SubjectAttributeRowCount(), 9);
    // Nine rows are 0 to 8. 30 means row 10 and 9 means row 9, both beyond the list, so they open
    // on row 0; 28 is row 8, the last one that fits.
    EXPECT_EQ(SubjectAttributeRowOf(30), 0);
    EXPECT_EQ(SubjectAttributeRowOf(9), 0);
    EXPECT_EQ(SubjectAttributeRowOf(28), 8);
}

}  // namespace
