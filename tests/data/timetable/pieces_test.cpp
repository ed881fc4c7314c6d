/*
 * Builds small timetables row by row in the global store and checks what the piece functions
 * compute from them: kinds, weekly units, staff rows, classes, row editing, placing order and the
 * counts still to place. The fixture's helpers append rows and return the head's row number,
 * counted from 1, which the next helper takes as its index. So a test makes lessons first, then
 * the special subjects that group them, then the pieces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "tests/support/test_support.h"

namespace {

// A store with lessons, special subjects, classes, teachers and pieces built row by row.
class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        for (int c = 1; c <= 3; ++c) {
            ClassRec r{};
            SetField(r.code, "C00" + std::to_string(c) + "00000");
            g_store.g_classes[std::size_t(g_store.g_classCount++)] = r;
        }
    }

    // A lesson head and its LCONT rows; teachers[i] and rooms[i] are row i + 1. Returns the head's row.
    static int Lesson(const char* code, int block, int hours, std::vector<int> teachers, std::vector<int> rooms = {},
                      int change = 0, const char* subject = "L000000001") {
        auto& d = g_store;
        const int head = d.g_lessonCount + 1;
        for (std::size_t i = 0; i < teachers.size(); ++i) {
            LessonRec l{};
            SetField(l.code, i == 0 ? code : "LCONT");
            SetField(l.subjectCode, i == 0 ? subject : "");
            // Only the head carries the row count, and it includes the head itself: two teachers
            // give 2, and the LCONT row gets 0.
            l.rowCount = i == 0 ? int(teachers.size()) : 0;
            l.blockLength = block;
            l.hours = hours;
            l.week2Change = change;
            l.teacherIndex = teachers[i];
            l.roomIndex = i < rooms.size() ? rooms[i] : 0;
            d.g_lessons[std::size_t(d.g_lessonCount++)] = l;
        }
        return head;
    }
    // A special-subject head with one JCONT row per member lesson row. Returns the head's row.
    static int Special(const char* code, int block, int hours, std::vector<int> members, int change = 0) {
        auto& d = g_store;
        const int head = d.g_specialSubjectCount + 1;
        SpecialSubjectRec h{};
        SetField(h.code, code);
        // Unlike a lesson's count, this one leaves the head out: two members give 2, yet take up
        // three rows.
        h.rowCount = int(members.size());
        h.blockLength = block;
        h.hours = hours;
        h.week2Change = change;
        d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = h;
        for (int m : members) {
            SpecialSubjectRec r{};
            SetField(r.code, "JCONT");
            std::memcpy(r.lessonCode, d.g_lessons[std::size_t(m - 1)].code, 10);
            r.lessonIndex = m;
            d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = r;
        }
        return head;
    }
    // A piece of one or more classes straight into the table (no kind computed). Returns its head row.
    static int Piece(const char* code, const char* lesson, int index, std::vector<int> classes, int kind = 1,
                     int staffRows = 1) {
        auto& d = g_store;
        const int head = d.g_pieceCount + 1;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? code : "CONT");
            SetField(p.lessonCode, i == 0 ? lesson : "");
            p.lessonIndex = i == 0 ? index : 0;
            p.kind = i == 0 ? kind : 0;
            p.staffRowCount = i == 0 ? staffRows : 0;
            // The share count goes into each row of the piece, whereas kind, lesson and staff rows
            // stand in the head alone.
            p.shareCount = int(classes.size());
            p.classIndex = classes[i];
            d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
        }
        return head;
    }
    static void Teacher(int usableSlots, int assignedHours) {
        TeacherRec t{};
        t.usableSlots = usableSlots;
        t.assignedHours = assignedHours;
        g_store.g_teachers[std::size_t(g_store.g_teacherCount++)] = t;
    }
    static PieceRec& Row(int n) { return g_store.g_pieces[std::size_t(n - 1)]; }
    static std::array<int, 2>& Remaining(int n) { return g_grid.g_pieceRemaining[std::size_t(n - 1)]; }
    static std::vector<int> Order() {
        return std::vector<int>(g_grid.g_pieceOrder.begin(), g_grid.g_pieceOrder.begin() + g_store.g_pieceCount);
    }
};

// With a block and a staff row count of at least 1, the kind is 1, plus 1 for a block of 2 or
// more, plus 2 for several staff rows, plus 4 for several shares: 2, 3 and 1 give 1 + 1 + 2 = 4. A
// block or staff row count of 0 drops the first two additions, so 3, 0 and 1 give 1, and 0, 0 and
// 2 give 5.
TEST_F(PiecesTest, KindFollowsBlockStaffRowsAndShares) {
    struct Case {
        int block, staffRows, shares, kind;
    } cases[] = {
        {1, 1, 1, 1}, {0, 1, 1, 1}, {2, 1, 1, 2}, {3, 0, 1, 1}, {1, 2, 1, 3}, {2, 3, 1, 4},
        {0, 2, 1, 1}, {1, 1, 2, 5}, {2, 1, 3, 6}, {1, 2, 2, 7}, {2, 2, 2, 8}, {0, 0, 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << "/" << c.staffRows << "/" << c.shares);
        g_store.g_lessonCount = 0;
        int lesson = Lesson("L0001", c.block, 4, {1});
        PieceRec p{};
        SetField(p.code, "P0001");
        SetField(p.lessonCode, "L0001");
        p.lessonIndex = lesson;
        p.staffRowCount = c.staffRows;
        p.shareCount = c.shares;
        EXPECT_EQ(ComputePieceKind(p), c.kind);
    }
}

// With a block of 2 and one staff row, the stale 9 becomes 2 for one class and the 1 becomes 6 for
// two classes. Kinds 11 and 120 are kept although the same lesson would give 2, and the
// continuation row stays at 0.
TEST_F(PiecesTest, RefreshRecomputesOnlyComputedKindsOfHeads) {
    int twoPeriods = Lesson("L0001", 2, 4, {1});
    Piece("P0001", "L0001", twoPeriods, {1}, 9);
    Piece("P0002", "L0001", twoPeriods, {1, 2}, 1);
    Piece("P0003", "L0001", twoPeriods, {3}, 11);
    Piece("P0004", "L0001", twoPeriods, {3}, 120);
    RefreshPieceKinds();
    std::vector<int> kinds;
    for (int i = 1; i <= g_store.g_pieceCount; ++i) kinds.push_back(Row(i).kind);
    EXPECT_EQ(kinds, (std::vector<int>{2, 6, 0, 11, 120}));
}

// Week 1 gets the hours and week 2 the hours plus the change: 4 and 1 give 5, 6 and -2 give 4. The
// lesson code decides which table the index is looked up in. An index outside that table is no
// error: the call still returns 0 and sets the outputs to 0.
TEST_F(PiecesTest, UnitsComeFromTheLessonOrSpecialSubject) {
    int lesson = Lesson("L0001", 2, 4, {1}, {}, 1);
    int special = Special("J0001", 3, 6, {lesson}, -2);
    int shrinking = Lesson("L0002", 1, 2, {1}, {}, -5);
    struct Case {
        const char* code;
        int index;
        int block, units1, units2;
    } cases[] = {
        {"L0001", lesson, 2, 4, 5},  {"J0001", special, 3, 6, 4}, {"L0001", 0, 0, 0, 0},
        {"L0001", -1, 0, 0, 0},      {"J0001", 99, 0, 0, 0},      {"L0001", 99, 0, 0, 0},
        // More periods taken from week 2 than the lesson has leave none, never a negative count.
        {"L0002", shrinking, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.index);
        PieceRec p{};
        SetField(p.lessonCode, c.code);
        p.lessonIndex = c.index;
        int block = -7, units1 = -7, units2 = -7;
        EXPECT_EQ(GetPieceUnits(p, block, units1, units2), 0);
        EXPECT_EQ(block, c.block);
        EXPECT_EQ(units1, c.units1);
        EXPECT_EQ(units2, c.units2);
    }
}

// Row n runs on through the member lessons: rows 1 and 2 of the special piece are the first
// lesson's, row 3 the second's. A positive result is the current lesson's row count while more of
// its rows follow; 0 marks that lesson's last row, not the piece's, so row 2 returns 0 although
// row 3 exists. Failures are negative and set the output to 0.
TEST_F(PiecesTest, StaffRowsAreCountedAcrossMemberLessons) {
    int two = Lesson("L0001", 1, 2, {4, 5}, {7, ROOM_INDEX_NO_ROOM});
    int one = Lesson("L0002", 1, 2, {6}, {8});
    int special = Special("J0001", 1, 2, {two, one});
    int lessonPiece = Piece("P0001", "L0001", two, {1});
    int specialPiece = Piece("P0002", "J0001", special, {1, 2}, 7, 3);
    int badLesson = Piece("P0003", "L0009", INDEX_UNKNOWN, {3});
    int badSpecial = Piece("P0004", "J0009", INDEX_UNKNOWN, {3});

    struct Case {
        int n, piece, result, teacher, room;
    } cases[] = {
        {1, specialPiece, 2, 4, 7},  {2, specialPiece, 0, 5, ROOM_INDEX_NO_ROOM}, {3, specialPiece, 0, 6, 8},
        {4, specialPiece, -1, 0, 0}, {0, specialPiece, -1, 0, 0},                 {1, lessonPiece, 2, 4, 7},
        {2, lessonPiece, 0, 5, ROOM_INDEX_NO_ROOM},                               {3, lessonPiece, -1, 0, 0},
        {1, specialPiece + 1, -1, 0, 0},  // a continuation row
        {1, badLesson, -2, 0, 0},    {1, badSpecial, -1, 0, 0},                   {1, 0, -1, 0, 0},
        {1, 99, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.n << " of piece " << c.piece);
        int teacher = -7, room = -7;
        EXPECT_EQ(GetPieceTeacher(c.n, c.piece, teacher), c.result);
        EXPECT_EQ(teacher, c.teacher);
        EXPECT_EQ(GetPieceRoom(c.n, c.piece, room), c.result);
        EXPECT_EQ(room, c.room);
    }

    int out = -7;
    // Asked directly, an unknown lesson row gives -2 for the teacher but -1 for the room, so a
    // caller can test for a negative result but not for one shared number.
    EXPECT_EQ(GetLessonTeacher(1, 99, out), -2);
    EXPECT_EQ(GetLessonRoom(1, 99, out), -1);
    EXPECT_EQ(GetLessonTeacher(2, one, out), -1);
    EXPECT_EQ(out, 0);

    // The member lessons' rows are added up, 2 + 1 = 3; a continuation row or an unknown lesson
    // counts as 0 rather than as an error.
    EXPECT_EQ(CountPieceStaffRows(Row(specialPiece)), 3);
    EXPECT_EQ(CountPieceStaffRows(Row(lessonPiece)), 2);
    EXPECT_EQ(CountPieceStaffRows(Row(specialPiece + 1)), 0);
    EXPECT_EQ(CountPieceStaffRows(Row(badLesson)), 0);
    EXPECT_EQ(CountPieceStaffRows(Row(badSpecial)), 0);
    EXPECT_EQ(GetPieceRowCount(specialPiece), 3);
    EXPECT_EQ(GetPieceRowCount(specialPiece + 1), 0);
    // The row count is the larger of the head's stored staff rows and shares: 3 and 2 gave 3
    // above, and now 1 and 5 give 5.
    Row(lessonPiece).shareCount = 5;
    EXPECT_EQ(GetPieceRowCount(lessonPiece), 5);
}

// The stored row count is limited by the rows in use. Row 1 therefore returns 0, as a last row
// does, despite the stored 3, and row 2 is refused because reading it would go past g_lessonCount.
TEST_F(PiecesTest, LessonRowsNeverRunPastTheTable) {
    int lesson = Lesson("L0001", 1, 2, {4});
    g_store.g_lessons[std::size_t(lesson - 1)].rowCount = 3;  // damaged: two rows it does not have
    int piece = Piece("P0001", "L0001", lesson, {1});
    int teacher = -7;
    EXPECT_EQ(GetPieceTeacher(1, piece, teacher), 0);
    EXPECT_EQ(teacher, 4);
    EXPECT_EQ(GetPieceTeacher(2, piece, teacher), -1);
    EXPECT_EQ(CountPieceStaffRows(Row(piece)), 1);
}

// Shares come in the order of their rows, here 3, 1, 2, not sorted by class. The result is the
// share count while further shares follow and 0 at the last one, so a piece of a single class
// returns 0 at once.
TEST_F(PiecesTest, ClassesAndSubjectCodeOfAPiece) {
    int lesson = Lesson("L0001", 1, 2, {1}, {}, 0, "L000000042");
    int special = Special("J0001", 1, 2, {lesson});
    int shared = Piece("P0001", "L0001", lesson, {3, 1, 2});
    int specialPiece = Piece("P0002", "J0001", special, {2});
    struct Case {
        int n, piece, result, classIndex;
    } cases[] = {{1, shared, 3, 3},  {2, shared, 3, 1},       {3, shared, 0, 2},        {4, shared, -1, 0},
                 {0, shared, -1, 0}, {1, shared + 1, -1, 0}, {1, specialPiece, 0, 2}, {1, 99, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "share " << c.n << " of piece " << c.piece);
        int classIndex = -7;
        EXPECT_EQ(GetPieceClass(c.n, c.piece, classIndex), c.result);
        EXPECT_EQ(classIndex, c.classIndex);
    }
    char code[11] = {};
    EXPECT_EQ(GetPieceSubjectCode(shared, code), 0);
    EXPECT_STREQ(code, "L000000042");
    // A piece of a special subject is refused even though its single member lesson has a subject
    // code.
    EXPECT_EQ(GetPieceSubjectCode(specialPiece, code), -1);
    EXPECT_EQ(GetPieceSubjectCode(shared + 1, code), -1);
    EXPECT_EQ(GetPieceSubjectCode(99, code), -1);
}

TEST_F(PiecesTest, RowsAreAddedPutDeletedAndFound) {
    int lesson = Lesson("L0001", 2, 4, {1, 2});
    g_settings.g_pieceCapacity = 3;

    PieceRec head{};
    SetField(head.code, "P0001");
    SetField(head.lessonCode, "L0001");
    head.lessonIndex = lesson;
    head.shareCount = 2;
    // Kind and flags start with values that adding must not keep: it fills in the lesson's 2 staff
    // rows, computes kind 8 from block 2, 2 staff rows and 2 shares, and clears the flags.
    head.kind = 99;
    head.flags = PIECE_FLAG_LOCKED | 3;
    PieceRec cont = head;
    SetField(cont.code, "CONT");
    ASSERT_EQ(AddPiece(head), 0);
    ASSERT_EQ(AddPiece(cont), 0);
    EXPECT_EQ(Row(1).staffRowCount, 2);
    EXPECT_EQ(Row(1).kind, 8);
    EXPECT_EQ(Row(1).flags, 0u);
    EXPECT_EQ(Row(2).kind, 0);
    EXPECT_EQ(Row(2).flags, 0u);
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);

    PieceRec other = head;
    SetField(other.code, "P0002");
    ASSERT_EQ(AddPiece(other), 0);
    EXPECT_EQ(AddPiece(other), -1);
    EXPECT_EQ(g_store.g_pieceCount, 3);

    // Codes are padded with spaces to their full ten characters for the search. A continuation row
    // can be found by its mark too, and 0 means not found, as rows count from 1.
    EXPECT_EQ(FindPieceByCode("P0002     "), 3);
    EXPECT_EQ(FindPieceByCode("CONT      "), 2);
    EXPECT_EQ(FindPieceByCode("P0009     "), 0);

    // A copy leaves the sort scratch and the reserved bytes of the destination alone.
    Row(1).savedRemaining = 11;
    Row(1).orderPosition = 4;
    PieceRec copy{};
    copy.savedRemaining = 77;
    std::memcpy(copy.reserved, "KEEP", 4);
    ASSERT_EQ(GetPiece(1, copy), 0);
    EXPECT_EQ(copy.savedRemaining, 77);
    EXPECT_EQ(std::string(copy.reserved, 4), "KEEP");
    EXPECT_EQ(copy.orderPosition, 4);
    EXPECT_EQ(std::string(copy.code, 10), "P0001     ");
    EXPECT_EQ(GetPiece(0, copy), -1);
    EXPECT_EQ(GetPiece(4, copy), -1);

    g_store.g_piecesDirty = 0;
    copy.flags = PIECE_FLAG_LOCKED;
    // Putting keeps the record's flags, where adding clears them, and only replaces an existing
    // row: row 4 is refused because three are in use.
    ASSERT_EQ(PutPiece(3, copy), 0);
    EXPECT_EQ(Row(3).flags, PIECE_FLAG_LOCKED);
    EXPECT_EQ(std::string(Row(3).code, 10), "P0001     ");
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    EXPECT_EQ(PutPiece(4, copy), -1);

    g_flags.g_dataChangeLevel = 0;
    // Exactly one row goes and the later rows move up, so the old row 2 becomes row 1 and the
    // locked row 3 becomes row 2. Row numbers held from before the call no longer fit.
    ASSERT_EQ(DeletePiece(1), 0);
    EXPECT_EQ(g_store.g_pieceCount, 2);
    EXPECT_EQ(std::string(Row(1).code, 10), "CONT      ");
    EXPECT_EQ(Row(2).flags, PIECE_FLAG_LOCKED);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
    EXPECT_EQ(DeletePiece(3), -1);
    EXPECT_EQ(DeletePiece(0), -1);
}

// The order is by falling key: 1006 for c, 1002 for f, 258 for e, 60 for d, 40 for b and 0 for a,
// whose teacher index is 0. Continuation rows rank below them all, and the returned count leaves
// them out.
TEST_F(PiecesTest, OrderPutsWideAndLongPiecesFirstThenBusyTeachers) {
    Teacher(30, 18);             // 18 periods over 30 slots: 60
    Teacher(30, 256 * 9 + 12);   // only the week-1 load counts: 40
    Teacher(0, 5);               // no usable slot: the units still to place decide
    int busy = Lesson("L0001", 1, 3, {1});
    int lessBusy = Lesson("L0002", 1, 3, {2});
    int noSlots = Lesson("L0003", 1, 3, {3});
    int noTeacher = Lesson("L0004", 1, 3, {0});
    int block2 = Lesson("L0005", 2, 4, {1});

    int a = Piece("P0001", "L0004", noTeacher, {1});
    int b = Piece("P0002", "L0002", lessBusy, {1});
    int c = Piece("P0003", "L0005", block2, {1, 2, 3}, 6);  // 3 shares x block 2 + 1000
    int d = Piece("P0004", "L0001", busy, {2});
    int e = Piece("P0005", "L0003", noSlots, {3});
    int f = Piece("P0006", "L0005", block2, {2}, 2);        // 1 x 2 + 1000
    for (int i = 1; i <= g_store.g_pieceCount; ++i) Remaining(i) = {i, 0};
    Remaining(e) = {2, 1};                                   // 2 + 256 x 1 = 258

    EXPECT_EQ(BuildPieceOrder(), 6);
    EXPECT_EQ(g_pieceState.g_orderedPieceCount, 6);
    // Continuation rows come last, in whatever order the exchanges left them.
    EXPECT_EQ(Order(), (std::vector<int>{c, f, e, d, b, a, c + 2, c + 1}));
    // orderPosition is the inverse of the order: the row listed at place j holds j, counted from
    // 1.
    for (int j = 1; j <= g_store.g_pieceCount; ++j) EXPECT_EQ(Row(Order()[std::size_t(j - 1)]).orderPosition, j);
    // The units still to place are as they were.
    EXPECT_EQ(Remaining(e), (std::array<int, 2>{2, 1}));
    EXPECT_EQ(Remaining(a), (std::array<int, 2>{1, 0}));
}

// The keys are 60, 60, 1002 and -1 in row order. At the first place 60 stays against the equal 60,
// then changes places with 1002, which gives 3, 2, 1, 4; a stable sort would give 3, 1, 2, 4.
TEST_F(PiecesTest, OrderLeavesEqualKeysAsTheExchangeSortDoes) {
    Teacher(30, 18);
    int lesson = Lesson("L0001", 1, 3, {1});
    int wide = Lesson("L0002", 1, 3, {1});
    Piece("P0001", "L0001", lesson, {1});
    Piece("P0002", "L0001", lesson, {2});
    Piece("P0003", "L0002", wide, {1, 2}, 5);
    // P0001 and P0002 both have 60; the exchange with P0003 carries P0001 behind P0002.
    EXPECT_EQ(BuildPieceOrder(), 3);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1, 4}));
}

// Remaining counts blocks, while the unplaced counters count periods times classes. The shared
// piece has 5 periods in blocks of 2, so 5 / 2 = 2 blocks remain, but 5 x 2 classes = 10 periods
// are unplaced; week 2 gives 6 / 2 = 3 and 12. Pieces with a link error, an unknown class or a
// block of 0 get 0 and add nothing to the counters.
TEST_F(PiecesTest, WeeklyCountsAndUnplacedCounters) {
    int five = Lesson("L0001", 2, 5, {1}, {}, 1);     // 2 blocks, one period left over
    int three = Lesson("L0002", 1, 3, {1}, {}, -1);
    int zeroBlock = Lesson("L0003", 0, 3, {1});
    int single = Piece("P0001", "L0002", three, {1});
    int shared = Piece("P0002", "L0001", five, {1, 2}, 6);
    int broken = Piece("P0003", "L0002", three, {2, 3}, 5);
    int noClass = Piece("P0004", "L0002", three, {INDEX_UNKNOWN});
    int noBlock = Piece("P0005", "L0003", zeroBlock, {3});
    Row(broken + 1).errorBits = LINK_ERR_CLASS;  // a bad continuation row takes its whole piece out

    struct Case {
        int mode, week;
        std::vector<std::array<int, 2>> before;
        std::vector<std::array<int, 2>> after;  // of single, shared, broken, noClass, noBlock
        int normal0, normal1, special0, special1;
    } cases[] = {
        {TT_MODE_WEEKLY, 0, {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}},
         {{3, 9}, {2, 9}, {0, 9}, {0, 9}, {0, 9}}, 3, 0, 10, 0},
        {TT_MODE_FIXED, 0, {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}},
         {{3, 2}, {2, 3}, {0, 0}, {0, 0}, {0, 0}}, 3, 2, 10, 12},
        {TT_MODE_VARIABLE, 1, {{7, 9}, {7, 9}, {7, 9}, {7, 9}, {7, 9}},
         {{7, 2}, {7, 3}, {7, 0}, {7, 0}, {7, 0}}, 0, 2, 0, 12},
        {TT_MODE_VARIABLE, 0, {{7, 9}, {7, 9}, {7, 9}, {7, 9}, {7, 9}},
         {{3, 9}, {2, 9}, {0, 9}, {0, 9}, {0, 9}}, 3, 0, 10, 0},
    };
    const int heads[] = {single, shared, broken, noClass, noBlock};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " week " << c.week);
        g_settings.g_timetableMode = c.mode;
        // Starting at -1 tells a column that was cleared to 0 from one that was not touched.
        for (auto& group : g_pieceState.g_creationCounters)
            for (auto& column : group) column = {-1, -1};
        for (std::size_t i = 0; i < 5; ++i) Remaining(heads[i]) = c.before[i];
        // Some piece's units are no whole number of blocks, and one piece has a block of 0.
        EXPECT_EQ(ComputePieceWeeklyCounts(c.week), 1);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Remaining(heads[i]), c.after[i]) << "piece " << heads[i];
        const auto& unplaced = g_pieceState.g_creationCounters;
        // Fixed mode fills both weeks whatever week is passed, variable mode the given one, weekly
        // mode week 0. Only filled weeks are compared, so the table's 0 for another week is not an
        // expectation.
        const bool both = c.mode == TT_MODE_FIXED;
        const int w = c.mode == TT_MODE_VARIABLE ? c.week : 0;
        if (both || w == 0) {
            EXPECT_EQ(unplaced[0][0][0], c.normal0);
            EXPECT_EQ(unplaced[1][0][0], c.special0);
        }
        if (both || w == 1) {
            EXPECT_EQ(unplaced[0][0][1], c.normal1);
            EXPECT_EQ(unplaced[1][0][1], c.special1);
        }
        // The other columns of the week are cleared too.
        EXPECT_EQ(unplaced[1][3][std::size_t(w)], 0);
    }
}

// 4 periods in blocks of 2 leave no remainder, so the result is 0. The 1 returned for a leftover
// is no abort: the counts are filled in then as well.
TEST_F(PiecesTest, WholeBlocksGiveACleanResult) {
    int lesson = Lesson("L0001", 2, 4, {1});
    int piece = Piece("P0001", "L0001", lesson, {1}, 2);
    EXPECT_EQ(ComputePieceWeeklyCounts(0), 0);
    EXPECT_EQ(Remaining(piece), (std::array<int, 2>{2, 0}));
}

}  // namespace
