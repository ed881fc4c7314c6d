// The piece check and the piece detail lists: an unknown teacher makes the consistency check
// abnormal and nothing else, the checks leave every record as it was however often they run, the
// lists colour what is wrong, and deletions take whole pieces with their periods.
#include <gtest/gtest.h>

#include <cstring>

#include "data/master/teachers.h"
#include "data/store/linking.h"
#include "engine/piece_counts.h"
#include "models/pieces/entity_loads.h"
#include "models/pieces/piece_check.h"
#include "models/pieces/piece_detail.h"
#include "tests/models/pieces/pieces_fixture.h"

using namespace pieces_test;

namespace {

class PieceCheckTest : public PiecesSchool {
protected:
    void SetUp() override {
        PiecesSchool::SetUp();
        // Teacher 1 gets a group code: "GP" as its second and third characters.
        LinkTableReferences();
        RecountRemaining();
    }
    // Every record the checks could touch, as bytes.
    static std::string Records() {
        const auto& d = g_store;
        std::string bytes;
        auto add = [&bytes](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
        add(d.g_teachers.data(), sizeof(TeacherRec) * std::size_t(d.g_teacherCount));
        add(d.g_pieces.data(), sizeof(PieceRec) * std::size_t(d.g_pieceCount));
        add(d.g_classes.data(), sizeof(ClassRec) * std::size_t(d.g_classCount));
        add(d.g_lessons.data(), sizeof(LessonRec) * std::size_t(d.g_lessonCount));
        return bytes;
    }
};

TEST_F(PieceCheckTest, UnknownTeacherIsAbnormalForTheConsistencyCheckOnlyAndTheChecksTouchNoRecord) {
    PieceCheckResult clean = RunPieceChecks();
    EXPECT_FALSE(clean.consistency);
    EXPECT_FALSE(clean.teacherHours);
    EXPECT_FALSE(clean.slotTeachers);
    EXPECT_FALSE(clean.students);

    SetField(LessonAt(school_.lessons[0]).teacherCode, "T000000099");
    LinkTableReferences();
    const std::string before = Records();
    for (int run = 0; run < 2; ++run) {
        const PieceCheckResult r = RunPieceChecks();
        EXPECT_TRUE(r.consistency);
        EXPECT_FALSE(r.teacherHours);
        EXPECT_FALSE(r.slotTeachers);
        EXPECT_FALSE(r.students);
        (void)TeacherHoursRows();
        (void)ComputeSlotCounts();
        (void)ComputeClassDayCounts();
        const std::vector<AbnormalPieceRow> rows = AbnormalPieceRows();
        // The lesson's own piece and the piece of the special subject it is a member of.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].head, school_.pieces[0]);
        EXPECT_EQ(rows[1].head, school_.pieces[2]);
        EXPECT_TRUE(rows[1].red[2]);
        EXPECT_TRUE(rows[0].red[2]);
        EXPECT_FALSE(rows[0].red[1] || rows[0].red[3] || rows[0].red[5]);
        EXPECT_EQ(Records(), before) << "run " << run;
    }
    // 削除 takes the whole piece; afterwards nothing is abnormal.
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteAbnormalPieces(), 2);
    EXPECT_FALSE(AnyAbnormalPiece());
    EXPECT_TRUE(IsTableReadWhole(kPieceTable));
}

TEST_F(PieceCheckTest, ListsColourUnitsThatAreNoWholeBlocksAndAClassThatIsMissing) {
    // A piece of lesson 4 (blocks of 2) with 3 units, shared with a class that does not exist.
    LessonAt(school_.lessons[3]).hours = 3;
    PieceRec head{};
    SetField(head.code, "P0004");
    SetField(head.lessonCode, "L0004");
    SetField(head.classCode, Code('C', 1));
    head.shareCount = 2;
    ASSERT_EQ(AddPiece(head), 0);
    PieceRec cont = head;
    SetField(cont.code, "CONT");
    SetField(cont.classCode, "C000000077");
    ASSERT_EQ(AddPiece(cont), 0);
    LinkTableReferences();
    const std::vector<AbnormalPieceRow> rows = AbnormalPieceRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].red[5] && rows[0].red[6]);
    EXPECT_EQ(rows[1].head, rows[0].row);
    EXPECT_TRUE(rows[1].red[1]);
    EXPECT_EQ(rows[1].cells[0], rows[0].cells[0]);
    const int count = g_store.g_pieceCount;
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteAbnormalPieces(), 1);
    EXPECT_EQ(g_store.g_pieceCount, count - 2);
}

TEST_F(PieceCheckTest, TeacherGroupShortOfSlotsIsListedRedButLeavesTheCheckNormal) {
    SetField(TeacherAt(1).code, "TGP000001");
    SetField(LessonAt(school_.lessons[0]).teacherCode, "TGP000001");
    LessonAt(school_.lessons[0]).hours = 40;
    LinkTableReferences();
    RecountRemaining();
    const std::vector<TeacherHoursRow> rows = TeacherHoursRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].isShort);
    // Lesson 1 and lesson 2, which the teacher shares.
    EXPECT_EQ(rows[0].remaining, 42);
    EXPECT_FALSE(RunPieceChecks().teacherHours);
    SetField(TeacherAt(1).code, "T000000001");
    SetField(LessonAt(school_.lessons[0]).teacherCode, "T000000001");
    LinkTableReferences();
    EXPECT_TRUE(RunPieceChecks().teacherHours);
}

TEST_F(PieceCheckTest, SlotCountsCoverEveryDayOfTheCycleAndNothingBeyond) {
    const SlotCounts s = ComputeSlotCounts();
    EXPECT_EQ(s.days, 5);
    EXPECT_EQ(s.teachers.size(), std::size_t(5 * 6));
    EXPECT_EQ(s.Teachers(5, 6), 6);
    EXPECT_EQ(s.Classes(1, 1), 5);
    const ClassDayCounts c = ComputeClassDayCounts();
    ASSERT_EQ(c.counts.size(), 5u);
    // Class 1's one piece (teacher 1, free every day) counts on each day.
    for (int day = 0; day < 5; ++day) EXPECT_EQ(c.counts[0][std::size_t(day)], 1);
}

class PieceDetailTest : public PiecesSchool {};

TEST_F(PieceDetailTest, FullListingMapsEveryLineToItsPieceAndDeletionTakesTheWholePieceWithItsPeriods) {
    // A piece of lesson 2 (two teacher rows) shared by classes 1 and 2.
    PieceRec head{};
    SetField(head.code, "P0004");
    SetField(head.lessonCode, "L0002");
    head.lessonIndex = school_.lessons[1];
    SetField(head.classCode, Code('C', 1));
    head.classIndex = 1;
    head.shareCount = 2;
    ASSERT_EQ(AddPiece(head), 0);
    PieceRec cont = head;
    SetField(cont.code, "CONT");
    SetField(cont.classCode, Code('C', 2));
    cont.classIndex = 2;
    ASSERT_EQ(AddPiece(cont), 0);
    RecountEntityLoads();
    // Teacher 1: its lesson's piece, the special subject's (two staff rows) and the new one.
    ASSERT_EQ(FillPieceDetailList(308, 1), 3);
    EXPECT_EQ(PieceDetailLineCount(false), 3);
    EXPECT_EQ(PieceDetailLineCount(true), 5);
    EXPECT_EQ(PieceOfDetailLine(2, true), 3);
    EXPECT_EQ(PieceOfDetailLine(4, true), 4);
    EXPECT_EQ(PieceOfDetailLine(5, true), 0);
    EXPECT_EQ(PieceDetailCells(308, 1, 0, false)[0].substr(0, 3), PieceDetailCells(308, 1, 0, true)[0].substr(0, 3));

    const int t1 = TeacherAt(1).assignedHours, t2 = TeacherAt(2).assignedHours;
    const int c2 = g_store.g_classes[1].lessonHours;
    const int count = g_store.g_pieceCount;
    EXPECT_EQ(DeleteDetailPiece(PieceOfDetailLine(4, true)), 1);
    EXPECT_EQ(g_store.g_pieceCount, count - 2);
    EXPECT_EQ(TeacherAt(1).assignedHours, t1 - 2);
    EXPECT_EQ(TeacherAt(2).assignedHours, t2 - 2);
    EXPECT_EQ(g_store.g_classes[1].lessonHours, c2 - 2);
    EXPECT_TRUE(IsTableReadWhole(kPieceTable));
}

TEST_F(PieceDetailTest, DeleteAllKeepsGeneratedSpecialSubjectPiecesAndSharedPiecesGoWhole) {
    PieceRec head = PieceAt(1);
    SetField(head.code, "P0004");
    head.shareCount = 2;
    ASSERT_EQ(AddPiece(head), 0);
    PieceRec cont = head;
    SetField(cont.code, "CONT");
    SetField(cont.classCode, Code('C', 3));
    cont.classIndex = 3;
    ASSERT_EQ(AddPiece(cont), 0);
    SetField(PieceAt(3).lessonCode, "JX0001");
    PieceAt(3).classIndex = 1;
    ASSERT_EQ(FillPieceDetailList(309, 1), 3);
    EXPECT_EQ(DeleteAllDetailPieces(309), 2);
    ASSERT_EQ(g_store.g_pieceCount, 2);
    EXPECT_EQ(FieldText(PieceAt(2).lessonCode), "JX0001");
}

}  // namespace
