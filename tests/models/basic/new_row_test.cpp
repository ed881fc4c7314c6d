// New rows of the editable lists: the record made from the typed name (code, cut name,
// abbreviation, defaults), the capacity refusals, and the codes recorded for the periods.
#include <gtest/gtest.h>

#include "data/store/data_store.h"
#include "models/basic/cell_edit.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// Sends one new-row commit through CommitCellEdit and returns its result, which these tests expect
// to be 1 for a row made and 0 for a refusal. Only the lesson screen 209 passes a choice and a
// chosen index; the other screens work from the typed text.
int NewRow(int screen, const std::string& utf8, const CellChoice* choice = nullptr, int chosen = -1) {
    CellCommit c;
    c.screen = screen;
    c.newRow = true;
    c.text = S(utf8);
    c.choice = choice;
    c.chosen = chosen;
    return CommitCellEdit(c);
}

// One row of the table below. The count is a pointer into g_store, so the test can read the same
// counter before and after the commit.
struct DictionaryKindCase {
    int screen;
    const char* newCode;
    int savedTable;
    int* count;
};

TEST_F(BasicSchool, NewRowOfEachDictionaryKindMakesCodeEntryAndRecord) {
    auto& d = g_store;
    const DictionaryKindCase cases[] = {
        {202, "S000000003", 20, &d.g_subjectAreaCount}, {204, "M000000002", 12, &d.g_meetingCount},
        {205, "G000000002", 10, &d.g_gradeCount},       {206, "C000000003", 5, &d.g_classCount},
        {207, "R000000002", 6, &d.g_roomCount},         {208, "T000000003", 4, &d.g_teacherCount},
        {605, "E000000002", 17, &d.g_studentCount},
    };
    // The cases share one store, so each new row adds to the dictionary that the next case meets.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const int before = *c.count;
        ASSERT_EQ(NewRow(c.screen, "新しい名前です"), 1);
        EXPECT_EQ(*c.count, before + 1);
        // The seven typed characters are cut to the first four for the name, and to one for the
        // abbreviation.
        EXPECT_EQ(DictName(c.newCode), "新しい名");
        EXPECT_EQ(DictAbbrev(c.newCode), "新");
        // Table 2 is checked for every kind, next to the kind's own table: the commit touches the
        // shared dictionary as well as the record.
        EXPECT_TRUE(IsTableReadWhole(2));
        EXPECT_TRUE(IsTableReadWhole(c.savedTable));
        // Students are not carried into the periods.
        if (c.screen != 605) {
            // The list of added codes grows from case to case, so only its last element belongs to
            // this row.
            EXPECT_EQ(g_propagation.g_addedCodes.back(), c.newCode);
        }
    }
    EXPECT_TRUE(messages_.boxes().empty());
    // A new teacher takes the school's default limits and none codes.
    const TeacherRec& t = d.g_teachers[2];
    EXPECT_EQ(Code(t.subjectArea), "S999999999");
    EXPECT_EQ(Code(t.homeroomClass), "C999999999");
    EXPECT_EQ(t.consecutiveLimit, 4);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(BasicSchool, NewRowRefusedWhenTheTableOrTheDictionaryIsFull) {
    messages_.AllowUnexpected();
    // A full meeting table refuses a meeting whatever the room table holds.
    g_settings.g_meetingCapacity = g_store.g_meetingCount;
    EXPECT_EQ(NewRow(204, "学年会"), 0);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "登録数の制限を越えました。");
    EXPECT_EQ(messages_.boxes()[0].caption, "会議情報設定");
    // This has to run before the dictionary capacity is lowered below, since a room needs a
    // dictionary entry too.
    EXPECT_EQ(NewRow(207, "視聴覚室"), 1);

    // From here no new code fits anywhere, and even the room screen, which accepted a row just
    // before, must refuse.
    g_settings.g_codeDictCapacity = g_store.g_codeDictCount;
    for (int screen : {101, 202, 207, 301, 604, 606}) {
        SCOPED_TRACE(screen);
        // Boxes pile up over the loop, so the count is taken each time to prove that one refusal
        // shows exactly one box.
        const int boxes = int(messages_.boxes().size());
        EXPECT_EQ(NewRow(screen, "名前"), 0);
        ASSERT_EQ(int(messages_.boxes().size()), boxes + 1);
        EXPECT_EQ(messages_.boxes().back().text, "登録数の制限を越えました。");
    }
}

TEST_F(BasicSchool, NewRowWithABlankNameIsRefusedSayingTheNameIsMissing) {
    messages_.AllowUnexpected();
    const int entries = g_store.g_codeDictCount;
    // The name is a full-width space followed by an ordinary one, and both count as blank.
    EXPECT_EQ(NewRow(206, "　 "), 0);
    EXPECT_EQ(messages_.boxes().back().text, "クラス名の作成に失敗しました。\nクラス名が入力されていません。");
    EXPECT_EQ(g_store.g_codeDictCount, entries);
    EXPECT_EQ(NewRow(101, ""), 0);
    EXPECT_EQ(messages_.boxes().back().text, "科目名の作成に失敗しました。\n科目名が入力されていません。");
    // A refusal must come before anything is written, so neither attempt may leave a table marked
    // as edited.
    EXPECT_TRUE(EditedTables().empty());
}

TEST_F(BasicSchool, NewSubjectNameTakesTheNextCodeAndFiveBytesOfItsName) {
    // The blanks around the typed name are dropped before it is stored.
    ASSERT_EQ(NewRow(101, "  保健体育実技  "), 1);
    const auto& d = g_store;
    ASSERT_EQ(d.g_subjectNameCount, 5);
    // The new row goes in at index 3, before the placeholder, which moves up to index 4.
    const SubjectNameRec& s = d.g_subjectNames[3];
    EXPECT_EQ(Code(s.code), "L000000004");
    EXPECT_EQ(Utf8(FieldText(s.name, 20)), "保健体育実技");
    // Each of these characters takes two bytes, so five bytes hold two of them; a third would need
    // a sixth byte and is left out whole.
    EXPECT_EQ(Utf8(FieldText(s.abbreviation, 5)), "保健");
    EXPECT_EQ(s.teacherCount, 1);
    EXPECT_EQ(Code(d.g_subjectNames[4].code), "L999999999") << "the placeholder stays last";
    EXPECT_EQ(g_propagation.g_addedCodes, std::vector<std::string>{"L000000004"});
    EXPECT_EQ(EditedTables(), std::vector<int>{3});
}

TEST_F(BasicSchool, NewLessonFromTheChosenSubjectName) {
    CellChoice choice;
    // The choice list has to be built first, because the commit finds the subject name by its
    // index in it.
    ASSERT_EQ(BuildCellChoice(209, -1, 0, true, choice), CELL_CHOICE_SHOWN);
    // 理科実験 has two teachers: a head and one LCONT row.
    ASSERT_EQ(NewRow(209, "", &choice, 1), 1);
    const auto& d = g_store;
    ASSERT_EQ(d.g_lessonCount, 5);
    // Three lessons were there, so the code comes from the count: 3 + 1 gives L0004. The LCONT row
    // also counts as a lesson row.
    EXPECT_EQ(Code(d.g_lessons[3].code), "L0004");
    EXPECT_EQ(Code(d.g_lessons[3].subjectCode), "L000000002");
    EXPECT_EQ(Code(d.g_lessons[4].code), "LCONT");
    EXPECT_EQ(EditedTables(), std::vector<int>{7});
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // The count's code is taken: the first free one is used.
    g_store.g_lessons[0].code[4] = '6';  // L0006
    ASSERT_EQ(NewRow(209, "", &choice, 0), 1);
    EXPECT_EQ(Code(d.g_lessons[5].code), "L0001");
}

TEST_F(BasicSchool, NewLessonAtCapacityIsRefusedWithTheLimitMessage) {
    messages_.AllowUnexpected();
    CellChoice choice;
    ASSERT_EQ(BuildCellChoice(209, -1, 0, true, choice), CELL_CHOICE_SHOWN);
    // Room for one row, but 理科実験 needs two.
    g_settings.g_lessonCapacity = g_store.g_lessonCount + 1;
    EXPECT_EQ(NewRow(209, "", &choice, 1), 0);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "登録数の制限を越えました。");
    EXPECT_EQ(messages_.boxes()[0].caption, "普通科目情報設定");
    // The count still being 3 shows that no head row was added without its LCONT row.
    EXPECT_EQ(g_store.g_lessonCount, 3);
    EXPECT_EQ(NewRow(209, "", &choice, 0), 1) << "a lesson of one row still fits";
}

TEST_F(BasicSchool, NewSpecialSubjectCourseAndElectiveGroup) {
    const auto& d = g_store;
    ASSERT_EQ(NewRow(301, "総合学習の時間"), 1);
    const SpecialSubjectRec& j = d.g_specialSubjects[1];
    EXPECT_EQ(Code(j.code), "J0002");
    EXPECT_EQ(Code(j.lessonCode), "J0002");
    // Eight bytes hold four of the two-byte characters, so the rest of the typed name is cut off.
    EXPECT_EQ(Utf8(FieldText(j.name, 8)), "総合学習");
    EXPECT_EQ(Utf8(FieldText(j.abbreviation, 5)), "総合");
    // Three defaults are checked in one sum: each of them at 1 gives 3.
    EXPECT_EQ(j.classCount + j.blockLength + j.hours, 3);

    ASSERT_EQ(NewRow(604, "理数コース"), 1);
    ASSERT_EQ(d.g_courseCount, 3);
    EXPECT_EQ(Utf8(FieldText(d.g_courses[1].name, 20)), "理数コース");
    EXPECT_EQ(Code(d.g_courses[2].code), "Q999999999");

    ASSERT_EQ(NewRow(606, "選択Ｂ群"), 1);
    EXPECT_EQ(Code(d.g_electiveGroups[1].code), "XX00000200");
    // The list gathers the tables of all three commits above, not just those of the last one.
    EXPECT_EQ(EditedTables(), (std::vector<int>{8, 16, 18, 19}));
}

TEST_F(BasicSchool, FirstCourseOfAnEmptyTableBringsThePlaceholder) {
    // This removes the placeholder as well, so a single commit has to add two rows.
    g_store.g_courseCount = 0;
    ASSERT_EQ(NewRow(604, "普通科"), 1);
    ASSERT_EQ(g_store.g_courseCount, 2);
    EXPECT_EQ(Utf8(FieldText(g_store.g_courses[0].name, 20)), "普通科");
    EXPECT_EQ(Code(g_store.g_courses[1].code), "Q999999999");
    // The raw 20 bytes are compared, blanks included: nine spaces, the two-byte mark and nine
    // spaces.
    EXPECT_EQ(Utf8(std::string(g_store.g_courses[1].name, 20)), "         ＊         ");
}

}  // namespace
