// The add-lesson registration: the pieces it makes for a teacher or a class (head and CONT rows in
// class-table order), the piece codes it chooses, the loads it adds, and the registrations it
// refuses with a message leaving no piece behind.
#include <gtest/gtest.h>

#include <cstring>

#include "models/pieces/add_lesson.h"
#include "tests/models/pieces/pieces_fixture.h"

using namespace pieces_test;

namespace {

class AddLessonTest : public PiecesSchool {};

// The row of lesson `lesson` (1-based in the school's lessons) in the teacher's list.
int TeacherRowOf(int teacher, int lessonHead) {
    for (int row = 0; row < CountAddLessonRows(ADD_TEACHER_LESSON, teacher); ++row)
        if (AddLessonChoiceOf(ADD_TEACHER_LESSON, row, teacher).row == lessonHead) return row;
    return -1;
}

TEST_F(AddLessonTest, TeacherLessonOfTwoClassesCutsFourMarkedClassesIntoTwoPiecesInClassOrder) {
    LessonAt(school_.lessons[0]).classCount = 2;
    const int row = TeacherRowOf(1, school_.lessons[0]);
    ASSERT_GE(row, 0);
    const int before = g_store.g_pieceCount;
    const int load = TeacherAt(1).assignedHours = 7;
    EXPECT_EQ(RegisterAddLesson(ADD_TEACHER_LESSON, row, 1, {5, 2, 4, 1}, true, "t"), 2);
    ASSERT_EQ(g_store.g_pieceCount, before + 4);
    EXPECT_EQ(CodeOf(before + 1), "P0004");
    EXPECT_EQ(CodeOf(before + 2), "CONT");
    EXPECT_EQ(CodeOf(before + 3), "P0006");
    EXPECT_EQ(CodeOf(before + 4), "CONT");
    EXPECT_EQ(ClassOf(before + 1), Code('C', 1));
    EXPECT_EQ(ClassOf(before + 2), Code('C', 2));
    EXPECT_EQ(ClassOf(before + 3), Code('C', 4));
    EXPECT_EQ(ClassOf(before + 4), Code('C', 5));
    for (int r = before + 1; r <= before + 4; ++r) {
        EXPECT_EQ(FieldText(PieceAt(r).lessonCode), "L0001");
        EXPECT_EQ(PieceAt(r).shareCount, 2);
    }
    EXPECT_EQ(PieceAt(before + 1).kind, ComputePieceKind(PieceAt(before + 1)));
    EXPECT_EQ(PieceAt(before + 2).kind, PIECE_KIND_NONE);
    // Twice the lesson's weekly units, once per piece.
    EXPECT_EQ(TeacherAt(1).assignedHours, load + 2 * 3);
    EXPECT_TRUE(messages_.boxes().empty());
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    EXPECT_TRUE(IsTableReadWhole(kPieceTable));
}

TEST_F(AddLessonTest, WrongNumberOfClassesIsRefusedWithItsMessageAndMakesNothing) {
    struct Case {
        int mode;
        int classCount;
        std::vector<int> marked;
        const char* text;
    };
    const Case cases[] = {
        {ADD_TEACHER_LESSON, 2, {1, 2, 3}, kClassesTooFewText},
        {ADD_TEACHER_LESSON, 2, {}, kClassesTooFewText},
        {ADD_CLASS_LESSON, 3, {1, 2, 3, 4}, kClassesTooManyText},
        {ADD_CLASS_LESSON, 3, {1, 2}, kClassesTooFewText},
    };
    for (const Case& c : cases) {
        LessonAt(school_.lessons[0]).classCount = c.classCount;
        const int row = c.mode == ADD_TEACHER_LESSON ? TeacherRowOf(1, school_.lessons[0]) : 0;
        const std::vector<PieceRec> before = Pieces();
        const int load = TeacherAt(1).assignedHours;
        const std::size_t seen = messages_.boxes().size();
        messages_.Answer(IDOK);
        EXPECT_EQ(RegisterAddLesson(c.mode, row, 1, c.marked, true, "クラス別コマ設定（詳細）"), 0);
        ASSERT_EQ(messages_.boxes().size(), seen + 1);
        EXPECT_EQ(messages_.boxes().back().text, c.text);
        EXPECT_EQ(messages_.boxes().back().caption, "クラス別コマ設定（詳細）");
        EXPECT_TRUE(SameRows(Pieces(), before));
        EXPECT_EQ(TeacherAt(1).assignedHours, load);
        EXPECT_EQ(g_store.g_piecesDirty, 0);
    }
}

TEST_F(AddLessonTest, ClassModeHeadsThePieceWithTheScreensClassAndCountsEveryClass) {
    LessonAt(school_.lessons[0]).classCount = 3;
    ASSERT_TRUE(AddLessonShowsClasses(ADD_CLASS_LESSON, AddLessonChoiceOf(ADD_CLASS_LESSON, 0, 4)));
    const int before = g_store.g_pieceCount;
    EXPECT_EQ(RegisterAddLesson(ADD_CLASS_LESSON, 0, 4, {1, 4, 5}, true, "t"), 1);
    ASSERT_EQ(g_store.g_pieceCount, before + 3);
    EXPECT_EQ(ClassOf(before + 1), Code('C', 4));
    EXPECT_EQ(ClassOf(before + 2), Code('C', 1));
    EXPECT_EQ(ClassOf(before + 3), Code('C', 5));
    for (int c : {1, 4, 5}) EXPECT_EQ(g_store.g_classes[std::size_t(c - 1)].lessonHours, 3) << c;
    EXPECT_EQ(g_store.g_classes[1].lessonHours, 0);

    // A lesson of one class shows no class list and makes one piece for the screen's class.
    LessonAt(school_.lessons[0]).classCount = 1;
    EXPECT_FALSE(AddLessonShowsClasses(ADD_CLASS_LESSON, AddLessonChoiceOf(ADD_CLASS_LESSON, 0, 2)));
    EXPECT_EQ(RegisterAddLesson(ADD_CLASS_LESSON, 0, 2, {}, false, "t"), 1);
    EXPECT_EQ(ClassOf(g_store.g_pieceCount), Code('C', 2));
    EXPECT_EQ(g_store.g_classes[1].lessonHours, 3);
}

TEST_F(AddLessonTest, PieceCodeIsTheRowCountPlusOneOrTheLowestFreeCode) {
    char code[10];
    ASSERT_TRUE(NextPieceCode(code));
    EXPECT_EQ(FieldText(code), "P0004");
    // P0004 taken by the second piece: the lowest free code is P0002.
    SetField(PieceAt(school_.pieces[1]).code, "P0004");
    ASSERT_TRUE(NextPieceCode(code));
    EXPECT_EQ(FieldText(code), "P0002");
    // With 41 pieces and P0042 free, P0042.
    while (g_store.g_pieceCount < 41) {
        PieceRec p = PieceAt(1);
        SetField(p.code, std::string("P").append(4 - std::to_string(g_store.g_pieceCount + 1).size(), '0') +
                             std::to_string(g_store.g_pieceCount + 1));
        ASSERT_EQ(AddPiece(p), 0);
    }
    SetField(PieceAt(school_.pieces[1]).code, "P0002");
    ASSERT_TRUE(NextPieceCode(code));
    EXPECT_EQ(FieldText(code), "P0042");
}

TEST_F(AddLessonTest, FullPieceTableRefusesTheWholeRegistrationWithAMessage) {
    LessonAt(school_.lessons[0]).classCount = 2;
    const int row = TeacherRowOf(1, school_.lessons[0]);
    // Room for three rows: the first piece of two would fit, the second not.
    g_settings.g_pieceCapacity = g_store.g_pieceCount + 3;
    const std::vector<PieceRec> before = Pieces();
    const int load = TeacherAt(1).assignedHours;
    messages_.Answer(IDOK);
    EXPECT_EQ(RegisterAddLesson(ADD_TEACHER_LESSON, row, 1, {1, 2, 3, 4}, true, "先生別コマ設定（詳細）"), 0);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, kPieceTableFullText);
    EXPECT_TRUE(SameRows(Pieces(), before));
    EXPECT_EQ(TeacherAt(1).assignedHours, load);
    EXPECT_EQ(g_store.g_piecesDirty, 0);
    // Two rows fit exactly.
    EXPECT_EQ(RegisterAddLesson(ADD_TEACHER_LESSON, row, 1, {1, 2}, true, "t"), 1);
}

TEST_F(AddLessonTest, ListRowsMapToTheirRecords) {
    // Teacher 1 has lessons 1 and 2 (lesson 2 names it once among its two rows); teacher 2 has
    // lessons 2 and 3, so each lesson is one row.
    EXPECT_EQ(CountAddLessonRows(ADD_TEACHER_LESSON, 1), 2);
    EXPECT_EQ(AddLessonChoiceOf(ADD_TEACHER_LESSON, 1, 1).row, school_.lessons[1]);
    LessonAt(school_.lessons[1] + 1).teacherIndex = 1;  // both rows of lesson 2 name teacher 1
    EXPECT_EQ(CountAddLessonRows(ADD_TEACHER_LESSON, 1), 2);
    EXPECT_EQ(AddLessonChoiceOf(ADD_TEACHER_LESSON, 2, 1).row, 0);
    // Special subjects: the teacher's own, and all ordinary ones with the generated ones skipped.
    EXPECT_EQ(CountAddLessonRows(ADD_TEACHER_SPECIAL, 2), 1);
    EXPECT_EQ(CountAddLessonRows(ADD_TEACHER_SPECIAL, 3), 0);
    SetField(g_store.g_specialSubjects[0].code, "JX0001");
    SpecialSubjectRec extra = g_store.g_specialSubjects[0];
    SetField(extra.code, "J0002");
    extra.rowCount = 0;
    extra.hours = 5;
    g_store.g_specialSubjects[std::size_t(g_store.g_specialSubjectCount++)] = extra;
    ASSERT_EQ(CountAddLessonRows(ADD_CLASS_SPECIAL, 1), 1);
    const AddLessonChoice choice = AddLessonChoiceOf(ADD_CLASS_SPECIAL, 0, 1);
    EXPECT_EQ(FieldText(choice.code), "J0002");
    EXPECT_EQ(choice.units1, 5);
}

}  // namespace
