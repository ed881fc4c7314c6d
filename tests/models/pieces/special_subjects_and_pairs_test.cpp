// Special subjects and inter-piece pairs: members added and removed (the listed row removes its
// own member when a member's lesson is missing), a special subject deleted with its pieces, the
// change dialog's checks, and pairs made, ordered and deleted with their kinds kept through a save
// and a reload of the piece file.
#include <gtest/gtest.h>

#include "data/files/piece_file.h"
#include "data/master/lessons.h"
#include "data/master/special_subjects.h"
#include "models/basic/subject_picker.h"
#include "models/pieces/piece_detail.h"
#include "models/pieces/piece_links.h"
#include "models/pieces/special_subject_setup.h"
#include "tests/models/pieces/pieces_fixture.h"

using namespace pieces_test;

namespace {

// Table rows are 1-based while g_specialSubjects is 0-based, so the head record sits at index
// Head() - 1 and index Head() is already its first member. Member rows follow their head directly,
// and the head's rowCount says how many there are.
class SpecialSubjectSetupTest : public PiecesSchool {
protected:
    int Head() const { return school_.specials[0]; }
    static std::string MemberCode(int row) { return FieldText(g_store.g_specialSubjects[std::size_t(row - 1)].lessonCode); }
};

// The index given to RemoveSpecialSubjectMember counts listed members, not table rows. With three
// members at rows Head() + 1 to Head() + 3 and the first one unlisted, index 1 means the row
// Head() + 3, where plain counting of rows would hit Head() + 2.
TEST_F(SpecialSubjectSetupTest, MembersAreAddedAndTheListedRowRemovesItsOwnMember) {
    // Lessons 1 and 3 are members; the picker adds lesson 4 (its row 3 of the lesson heads).
    ASSERT_EQ(AddPickedLesson(kPickerSpecialSubject, 3, Head()), 1);
    // The fixture starts this table as not read whole, so the next check passes only if the mark
    // has changed since then.
    MarkSpecialSubjectMembersChanged();
    EXPECT_TRUE(IsTableReadWhole(kSpecialSubjectTable));
    ASSERT_EQ(g_store.g_specialSubjects[std::size_t(Head() - 1)].rowCount, 3);
    // The first member's lesson goes missing: it is not listed, and the list's second row is the
    // third member.
    SetField(g_store.g_specialSubjects[std::size_t(Head())].lessonCode, "L9998");
    const std::vector<SpecialSubjectMember> members = SpecialSubjectMembers(Head());
    ASSERT_EQ(members.size(), 2u);
    const std::string second = MemberCode(members[1].row);
    // The answer is scripted before the call because the removal asks for confirmation while it
    // runs.
    messages_.Answer(IDYES);
    EXPECT_EQ(RemoveSpecialSubjectMember(Head(), 1), 1);
    EXPECT_EQ(messages_.boxes().back().caption, kSpecialSubjectDetailTitle);
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(Head() - 1)].rowCount, 2);
    // The removed lesson must be gone from both remaining rows, and the unlisted L9998 must still
    // be the first of them: a member that is left out of the list keeps its place in the table.
    for (int row = Head() + 1; row <= Head() + 2; ++row) EXPECT_NE(MemberCode(row), second);
    EXPECT_EQ(MemberCode(Head() + 1), "L9998");
    // No: nothing removed.
    messages_.Answer(IDNO);
    EXPECT_EQ(RemoveSpecialSubjectMember(Head(), 0), 0);
    EXPECT_EQ(g_store.g_specialSubjects[std::size_t(Head() - 1)].rowCount, 2);
}

// One of the fixture's three pieces belongs to this special subject, so the piece count falls by
// exactly one. Both tables start as not read whole, so the marks checked after the deletion show
// that it counts as an edit of each.
TEST_F(SpecialSubjectSetupTest, DeletingASpecialSubjectTakesItsPiecesAndAGeneratedOneIsRefused) {
    const int pieces = g_store.g_pieceCount;
    ASSERT_EQ(SpecialSubjectListRows().size(), 1u);
    messages_.Answer(IDYES);
    EXPECT_EQ(DeleteSpecialSubjectWithPieces(Head()), 1);
    EXPECT_EQ(g_store.g_pieceCount, pieces - 1);
    for (int row = 1; row <= g_store.g_pieceCount; ++row) EXPECT_NE(FieldText(PieceAt(row).lessonCode), "J0001");
    EXPECT_TRUE(SpecialSubjectListRows().empty());
    EXPECT_TRUE(IsTableReadWhole(kPieceTable));
    EXPECT_TRUE(IsTableReadWhole(kSpecialSubjectTable));

    SpecialSubjectRec group{};
    SetField(group.code, "JX0001");
    group.classCount = group.blockLength = group.hours = 1;
    // The deletion above emptied the table, so this record becomes row 1, the row passed to the
    // refused deletion below.
    ASSERT_EQ(AddSpecialSubject(group), 0);
    messages_.Answer(IDOK);
    EXPECT_EQ(DeleteSpecialSubjectWithPieces(1), 0);
    EXPECT_EQ(messages_.boxes().back().text,
              "この特別科目は選択群情報設定画面で登録されています。\n選択群情報設定画面で削除を行ってください。");
    EXPECT_EQ(g_store.g_specialSubjectCount, 1);
}

// A result of 1 means stored. A refusal comes back as -1 minus the field's number, so even field 0
// gives a negative value that cannot be taken for success.
TEST_F(SpecialSubjectSetupTest, ChangeDialogChecksItsNumbersAndCorrectsTheWeek2Difference) {
    SpecialSubjectValues v = SpecialSubjectValuesOf(Head());
    v.units = 5;
    // 5 units in blocks of 2 leave a remainder of 1, so the units field is the one refused.
    v.blockLength = 2;
    messages_.Answer(IDOK);
    EXPECT_EQ(StoreSpecialSubjectValues(Head(), v), -1 - SS_FIELD_UNITS);
    EXPECT_EQ(messages_.boxes().back().text, "単位数の入力が不正です。\n連続数の整数倍を入力して下さい。");
    // The units are still 5, but the block field is named now: a multiple means nothing until the
    // block length itself is valid.
    v.blockLength = 0;
    messages_.Answer(IDOK);
    EXPECT_EQ(StoreSpecialSubjectValues(Head(), v), -1 - SS_FIELD_BLOCK);
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 0);
    // 登録 of the values as they are: stored, nothing marked.
    EXPECT_EQ(StoreSpecialSubjectValues(Head(), SpecialSubjectValuesOf(Head())), 1);
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 0);

    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    v = SpecialSubjectValuesOf(Head());
    v.units = 98;
    // 98 units and a difference of 5 would make 103 for week 2. The difference is cut to 1, which
    // brings the sum to 99, and the values are stored instead of refused.
    v.week2Change = 5;
    v.abbreviation = "AB";
    EXPECT_EQ(StoreSpecialSubjectValues(Head(), v), 1);
    const SpecialSubjectRec& s = g_store.g_specialSubjects[std::size_t(Head() - 1)];
    EXPECT_EQ(s.week2Change, 1);
    EXPECT_EQ(std::string(s.abbreviation, 5), "AB   ");
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
    EXPECT_TRUE(IsTableReadWhole(kSpecialSubjectTable));
}

class PiecePairTest : public PiecesSchool {
protected:
    void SetUp() override {
        PiecesSchool::SetUp();
        // Six single pieces more, of lesson 1 for classes 1 to 5 and lesson 3 for class 1.
        for (int c = 1; c <= 6; ++c) {
            // Each new piece is a copy of row 1 with its own code and class: c = 1 gives P0011 for
            // class 1 at row 4, and c = 6 gives P0016 at row 9, again for class 1.
            PieceRec p = PieceAt(1);
            SetField(p.code, "P00" + std::to_string(10 + c));
            SetField(p.classCode, Code('C', c <= 5 ? c : 1));
            // The index is set together with the code because this set-up does not link the tables
            // again afterwards.
            p.classIndex = c <= 5 ? c : 1;
            ASSERT_EQ(AddPiece(p), 0);
        }
        g_store.g_piecesDirty = 0;
    }
    static int KindOf(int row) { return PieceAt(row).kind; }
};

// The kinds of two pieces carry their pair's number: pair n uses 49 + 2n and 50 + 2n, with 100
// added when either order is allowed. Pair 1 is 51 and 52; pair 3 is 55 and 56, and 155 and 156
// after the toggle.
TEST_F(PiecePairTest, PairsAreMadeOrderedAndDeletedAndTheirKindsSurviveASave) {
    EXPECT_EQ(PiecePairCount(), 0);
    ASSERT_EQ(CreatePiecePair(1, 2), 1);
    EXPECT_EQ(KindOf(1), 51);
    EXPECT_EQ(KindOf(2), 52);
    EXPECT_TRUE(IsTableReadWhole(kPieceTable));
    ASSERT_EQ(CreatePiecePair(4, 5), 1);
    ASSERT_EQ(CreatePiecePair(6, 7), 1);
    EXPECT_EQ(PiecePairCount(), 3);
    EXPECT_EQ(PiecePairCells(1)[3], "\x81\xa8");
    EXPECT_EQ(TogglePiecePairOrder(3), 1);
    EXPECT_EQ(KindOf(6), 155);
    EXPECT_EQ(KindOf(7), 156);
    EXPECT_EQ(PiecePairCells(3)[3], "<>");

    // Deleting pair 2 gives its pieces their kinds back and moves pair 3 down, its order kept.
    EXPECT_EQ(DeletePiecePair(2), 1);
    EXPECT_EQ(KindOf(4), ComputePieceKind(PieceAt(4)));
    EXPECT_EQ(KindOf(5), ComputePieceKind(PieceAt(5)));
    // The former pair 3 is now pair 2, so 155 and 156 drop by 2 to 153 and 154, while the 100 for
    // either order stays.
    EXPECT_EQ(KindOf(6), 153);
    EXPECT_EQ(KindOf(7), 154);
    EXPECT_EQ(PiecePairCount(), 2);
    EXPECT_EQ(PiecePairOf(2).first, 6);
    EXPECT_TRUE(PiecePairOf(2).eitherOrder);

    TempDir dir;
    const std::vector<PieceRec> before = Pieces();
    ASSERT_EQ(SavePieces(dir.path(), "KLMPIEB0"), 0);
    // Emptying the table first makes sure that the rows compared below come from the file.
    g_store.g_pieceCount = 0;
    ASSERT_EQ(LoadPieces(dir.path(), "KLMPIEB0"), 0);
    ASSERT_EQ(g_store.g_pieceCount, int(before.size()));
    for (int row = 1; row <= g_store.g_pieceCount; ++row) EXPECT_EQ(KindOf(row), before[std::size_t(row - 1)].kind) << row;
    EXPECT_EQ(PiecePairCount(), 2);
}

TEST_F(PiecePairTest, DeletingAPieceOfAPairTakesThePairApart) {
    ASSERT_EQ(CreatePiecePair(4, 5), 1);
    ASSERT_EQ(CreatePiecePair(6, 7), 1);
    // The toggle makes the kinds of rows 6 and 7 153 and 154. Once pair 1 is gone they must be 151
    // and 152, on rows 5 and 6.
    ASSERT_EQ(TogglePiecePairOrder(2), 1);
    // Deleting row 4 shifts the later rows by one, so the partner is remembered by its code and
    // expected at row 4 afterwards.
    const std::string partner = CodeOf(5);
    EXPECT_EQ(DeleteDetailPiece(4), 1);
    EXPECT_EQ(PiecePairCount(), 1);
    ASSERT_EQ(CodeOf(4), partner);
    EXPECT_EQ(KindOf(4), ComputePieceKind(PieceAt(4)));
    // The later pair moved down, its order kept.
    EXPECT_EQ(KindOf(5), 151);
    EXPECT_EQ(KindOf(6), 152);
}

TEST_F(PiecePairTest, RefusedPairsChangeNothing) {
    ASSERT_EQ(CreatePiecePair(1, 2), 1);
    const std::vector<PieceRec> before = Pieces();
    struct Case {
        int first, second;
        const char* text;
    };
    // Row 0 stands for a piece not chosen and gets the first message on either side. Rows 1 and 2
    // already form a pair, and naming the free row 3 twice is refused with the same message as a
    // used piece.
    const Case cases[] = {
        {0, 3, "設定されていない項目があります。"},
        {1, 3, "指定のコマは他の属性ですでに使用しています。"},
        {3, 0, "設定されていない項目があります。"},
        {3, 2, "指定のコマは他の属性ですでに使用しています。"},
        {3, 3, "指定のコマは他の属性ですでに使用しています。"},
    };
    for (const Case& c : cases) {
        messages_.Answer(IDOK);
        EXPECT_EQ(CreatePiecePair(c.first, c.second), 0);
        EXPECT_EQ(messages_.boxes().back().text, c.text) << c.first << "," << c.second;
        EXPECT_TRUE(SameRows(Pieces(), before));
    }
    // The sixteenth pair.
    for (int row = 3; row <= 9; ++row) PieceAt(row).kind = 0;
    // Kind 80 is the second piece of pair 15, since 50 + 2 * 15 = 80. The count becomes 15
    // although no piece carries pairs 2 to 14, so it follows the highest number in use. Rows 4 and
    // 5 were just cleared, which leaves the limit as the reason for the refusal.
    PieceAt(3).kind = 80;
    EXPECT_EQ(PiecePairCount(), 15);
    messages_.Answer(IDOK);
    EXPECT_EQ(CreatePiecePair(4, 5), 0);
    EXPECT_EQ(messages_.boxes().back().text, "コマ間条件制限オーバー");
}

}  // namespace
