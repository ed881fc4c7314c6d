/*
 * Checks how codes in the school tables are resolved into row numbers and error bits, how the slot
 * tables are rebuilt from linked pieces, and how elective groups are turned into special subjects
 * and pieces. The fixture helpers append raw rows to the global g_store, an engine call works on
 * them, and the tests compare the rows, flags, counters and files it leaves behind. Links are row
 * numbers counted from 1, so the order in which a test adds its rows decides the indexes it
 * expects. Subjects and pieces generated from electives go through the same linking as rows
 * entered by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "tests/support/test_support.h"

namespace {

// Code fields have a fixed width and need not end in a null, so the length is passed explicitly.
// Trailing spaces stay in the result, which is why expected marks are written like "JCONT     ".
std::string Code(const char* field) { return std::string(field, CODE_LEN); }
// The text may be at most CODE_LEN characters: the subtraction is unsigned, so a longer text would
// ask for an enormous run of spaces.
std::string Padded(const std::string& text) { return text + std::string(CODE_LEN - text.size(), ' '); }

// A small school built record by record: teachers T1..T3, rooms R1..R2, classes C1..C3 in grade
// G1, and whatever lessons, special subjects, pieces and elective groups a test adds.
class LinkingTest : public ::testing::Test {
protected:
    // The tables are allocated first because the loops below write rows by index. Each row goes in
    // at the current count, which then grows, so a second run without a reset would append a
    // second school instead of replacing the first.
    void SetUp() override {
        AllocateSmallTables(EDITION_SENIOR_HIGH);
        // Both folders point into the test's temporary folder, so files written by the generation
        // land there and can be counted.
        g_settings.g_dataFolder = g_settings.g_fileFolder = dir_.path();
        auto& d = g_store;
        for (int i = 1; i <= 3; ++i) SetField(d.g_teachers[std::size_t(d.g_teacherCount++)].code, "T00000000" + std::to_string(i));
        for (int i = 1; i <= 2; ++i) SetField(d.g_rooms[std::size_t(d.g_roomCount++)].code, "R00000000" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) {
            ClassRec& c = d.g_classes[std::size_t(d.g_classCount++)];
            SetField(c.code, "C00000000" + std::to_string(i));
            SetField(c.gradeCode, "G000000001");
        }
    }

    // A lesson head with one LCONT row per further (teacher, room) pair.
    static void Lesson(const char* code, int block, int hours, std::vector<std::pair<const char*, const char*>> staff) {
        // The first pair becomes the head row with the lesson's code, and its rowCount counts the
        // pairs including itself. Further pairs become rows with the continuation mark and a
        // rowCount of 0. A lesson with two pairs therefore takes two row numbers, which shifts the
        // index of each lesson added after it.
        auto& d = g_store;
        for (std::size_t i = 0; i < staff.size(); ++i) {
            LessonRec l{};
            SetField(l.code, i == 0 ? code : CONT_MARK_LESSON);
            l.rowCount = i == 0 ? int(staff.size()) : 0;
            l.classCount = 1;
            l.blockLength = block;
            l.hours = hours;
            l.teacherIndex = 77;  // stale values that linking must replace
            l.roomIndex = 77;
            l.errorBits = 0x40;
            SetField(l.teacherCode, staff[i].first);
            SetField(l.roomCode, staff[i].second);
            d.g_lessons[std::size_t(d.g_lessonCount++)] = l;
        }
    }
    static void Special(const char* code, int block, int hours, std::vector<const char*> members) {
        auto& d = g_store;
        SpecialSubjectRec h{};
        SetField(h.code, code);
        // Unlike a lesson, the head of a special subject carries no member itself, so rowCount
        // leaves it out: two members give rowCount 2 but take three rows.
        h.rowCount = int(members.size());
        h.classCount = 1;
        h.blockLength = block;
        h.hours = hours;
        d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = h;
        for (const char* m : members) {
            SpecialSubjectRec r{};
            SetField(r.code, CONT_MARK_SPECIAL_SUBJECT);
            SetField(r.lessonCode, m);
            // A stale index and a stale error bit, so a test can tell that linking overwrote them
            // and did not merely add to them.
            r.lessonIndex = 55;
            r.errorBits = 0x40;
            d.g_specialSubjects[std::size_t(d.g_specialSubjectCount++)] = r;
        }
    }
    // A piece of one class per entry of classes; returns its head row.
    static int Piece(const char* code, const char* lesson, std::vector<const char*> classes) {
        auto& d = g_store;
        // Row numbers count from 1, so the head about to be written at index g_pieceCount has
        // number g_pieceCount + 1. This is the number that P, the grid cells and the piece order
        // use.
        const int head = d.g_pieceCount + 1;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            PieceRec p{};
            SetField(p.code, i == 0 ? code : CONT_MARK_PIECE);
            SetField(p.lessonCode, lesson);
            SetField(p.classCode, classes[i]);
            p.shareCount = int(classes.size());
            p.kind = i == 0 ? 1 : 0;
            // Stale on purpose: linking replaces the index on the head row but leaves 66 on
            // continuation rows, which the link test relies on to show that they are not touched.
            p.lessonIndex = 66;
            p.errorBits = 0x8;
            d.g_pieces[std::size_t(d.g_pieceCount++)] = p;
        }
        return head;
    }
    // An elective group head with member rows (lesson code, slot mask).
    static void Group(const char* code, const std::string& name, int slots, int joinMask,
                      std::vector<std::pair<std::string, int>> members, int built = 0) {
        // The same field periodBits has two meanings. On the head, bit i joins slot i with slot i
        // + 1, so 0b011 makes one block of slots 0 to 2. On a member row, bit i says that the
        // lesson is taught in slot i.
        auto& d = g_store;
        ElectiveGroupRec h{};
        SetField(h.code, code);
        SetField(h.name, name);
        h.totalUnits = slots;
        h.rowCount = int(members.size());
        h.periodBits = joinMask;
        h.generationMark = built;
        d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = h;
        for (const auto& [lesson, mask] : members) {
            ElectiveGroupRec r{};
            SetField(r.code, CONT_MARK_ELECTIVE_GROUP);
            SetField(r.name, "");
            SetField(r.lessonCode, lesson);
            r.periodBits = mask;
            d.g_electiveGroups[std::size_t(d.g_electiveGroupCount++)] = r;
        }
    }
    // Adds one row per class that may choose the group, each carrying the full number of classes.
    // The generated pieces get one row for each of these classes.
    static void OpenTo(const char* group, std::vector<const char*> classes) {
        auto& d = g_store;
        for (const char* c : classes) {
            ElectiveClassRec r{};
            r.classCount = int(classes.size());
            SetField(r.groupCode, group);
            SetField(r.classCode, c);
            d.g_electiveClasses[std::size_t(d.g_electiveClassCount++)] = r;
        }
    }
    // These three accessors take row numbers counted from 1, as the links store them, and 0 is not
    // a valid argument: it would wrap to a huge index.
    static const LessonRec& L(int n) { return g_store.g_lessons[std::size_t(n - 1)]; }
    static const SpecialSubjectRec& J(int n) { return g_store.g_specialSubjects[std::size_t(n - 1)]; }
    static const PieceRec& P(int n) { return g_store.g_pieces[std::size_t(n - 1)]; }
    // Continuation rows are included, so one comparison checks the number of subjects, their order
    // and how many members each has.
    static std::vector<std::string> SpecialCodes() {
        std::vector<std::string> codes;
        for (int i = 1; i <= g_store.g_specialSubjectCount; ++i) codes.push_back(Code(J(i).code));
        return codes;
    }
    static std::vector<std::string> PieceCodes() {
        std::vector<std::string> codes;
        for (int i = 1; i <= g_store.g_pieceCount; ++i) codes.push_back(Code(P(i).code));
        return codes;
    }

    TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// Resolving codes

TEST_F(LinkingTest, LinkResolvesCodesIntoRowsAndMarksEveryUnresolvedReference) {
    Lesson("L000000001", 1, 3, {{"T000000001", "R000000002"}});                               // lesson 1
    Lesson("L000000002", 1, 2, {{"T000000009", "R000000001"}, {"T000000002", "R000000009"}});  // 2, 3
    Lesson("L000000003", 2, 4, {{"T999999999", "R999999999"}});                               // 4
    Lesson("L000000004", 2, 5, {{"T000000003", "R000000001"}});                               // 5
    Special("J000000001", 1, 2, {"L000000001", "L000000002"});         // rows 1-3
    Special("J000000002", 1, 1, {"L000000003", "L000000099"});         // rows 4-6
    const int good = Piece("P0001", "L000000001", {"C000000001", "C000000002"});
    const int badStaff = Piece("P0002", "L000000002", {"C000000003"});
    const int noLesson = Piece("P0003", "L000000099", {"C000000001"});
    const int special = Piece("P0004", "J000000001", {"C000000002"});
    const int noSpecial = Piece("P0005", "J000000099", {"C000000003"});
    const int noClass = Piece("P0006", "L000000003", {"C000000001", "C000000099"});
    const int oddUnits = Piece("P0007", "L000000004", {"C000000002"});
    const int brokenMember = Piece("P0008", "J000000002", {"C000000003"});
    // Raised beforehand so that the check after linking can show the flag being cleared.
    g_flags.g_tableStructureChanged = 1;

    // Unknown: lesson 2's teacher and its LCONT row's room; member L000000099; pieces' lessons
    // L000000099 and J000000099 and class C000000099. Units that are not whole blocks are not counted.
    EXPECT_EQ(LinkTableReferences(), 6);
    EXPECT_EQ(g_flags.g_tableStructureChanged, 0);

    struct LessonCase {
        int row, teacher, room, errors;
    } lessons[] = {
        {1, 1, 2, 0},
        {2, INDEX_UNKNOWN, 1, LINK_ERR_TEACHER | LINK_ERR_ROOM},  // the LCONT row's room marks the head
        {3, 2, INDEX_UNKNOWN, 0},
        {4, 0, ROOM_INDEX_NO_ROOM, 0},  // "T9999" stays 0, "R9999" is no room
        {5, 3, 1, 0},
    };
    // Indexes are checked on each row. Lesson 2 fills rows 2 and 3, so lesson 3 sits on row 4 and
    // lesson 4 on row 5, and the special subjects and pieces below must link to those row numbers.
    for (const auto& c : lessons) {
        SCOPED_TRACE(testing::Message() << "lesson row " << c.row);
        EXPECT_EQ(L(c.row).teacherIndex, c.teacher);
        EXPECT_EQ(L(c.row).roomIndex, c.room);
        if (c.row != 3) {
            EXPECT_EQ(L(c.row).errorBits, c.errors);  // an LCONT row's errors go to its head
        }
    }

    EXPECT_EQ(J(2).lessonIndex, 1);
    EXPECT_EQ(J(2).errorBits, 0);
    EXPECT_EQ(J(3).lessonIndex, 2);
    // The member's own code was found, yet it takes over the error bits of the lesson it points
    // to. The faults of lesson 2 thus reach row 3 of the special subjects and, through them, the
    // piece P0004.
    EXPECT_EQ(J(3).errorBits, LINK_ERR_TEACHER | LINK_ERR_ROOM);
    EXPECT_EQ(J(5).lessonIndex, 4);
    EXPECT_EQ(J(5).errorBits, 0);
    EXPECT_EQ(J(6).lessonIndex, INDEX_UNKNOWN);
    EXPECT_EQ(J(6).errorBits, LINK_ERR_LESSON);
    EXPECT_EQ(J(1).lessonIndex, 0) << "heads are not linked";

    struct PieceCase {
        int row, index, classIndex, errors;
    } pieces[] = {
        {good, 1, 1, 0},
        {good + 1, 66, 2, 0},  // a CONT row keeps its index and links its class
        {badStaff, 2, 3, LINK_ERR_TEACHER | LINK_ERR_ROOM},
        {noLesson, INDEX_UNKNOWN, 1, LINK_ERR_LESSON | LINK_ERR_UNITS},
        {special, 1, 2, LINK_ERR_TEACHER | LINK_ERR_ROOM},
        {noSpecial, INDEX_UNKNOWN, 3, LINK_ERR_SPECIAL_SUBJECT | LINK_ERR_UNITS},
        {noClass, 4, 1, 0},
        {noClass + 1, 66, INDEX_UNKNOWN, LINK_ERR_CLASS},
        {oddUnits, 5, 2, LINK_ERR_UNITS},
        {brokenMember, 4, 3, LINK_ERR_LESSON},
    };
    // Class errors stay on the row that names the class, so P0006 has a clean head and a marked
    // second row. Lesson and unit errors go to the head. A piece whose lesson is unknown also gets
    // the units error, while P0007 gets it because 5 hours do not divide into blocks of 2.
    for (const auto& c : pieces) {
        SCOPED_TRACE(testing::Message() << "piece row " << c.row);
        EXPECT_EQ(P(c.row).lessonIndex, c.index);
        EXPECT_EQ(P(c.row).classIndex, c.classIndex);
        EXPECT_EQ(P(c.row).errorBits, c.errors);
    }
}

// Linking must start from cleared error bits and indexes each time. Bits or counts carried over
// from the first run would show up in the second result.
TEST_F(LinkingTest, LinkingTwiceGivesTheSameResult) {
    Lesson("L000000001", 1, 3, {{"T000000009", "R000000001"}});
    Piece("P0001", "L000000001", {"C000000001"});
    EXPECT_EQ(LinkTableReferences(), 1);
    const auto lessons = g_store.g_lessons;
    const auto pieces = g_store.g_pieces;
    EXPECT_EQ(LinkTableReferences(), 1);
    // Compares the tables over their full size, not just the rows in use, so a stray write behind
    // the last row would also be noticed.
    EXPECT_EQ(0, std::memcmp(lessons.data(), g_store.g_lessons.data(), sizeof(LessonRec) * lessons.size()));
    EXPECT_EQ(0, std::memcmp(pieces.data(), g_store.g_pieces.data(), sizeof(PieceRec) * pieces.size()));
}

TEST_F(LinkingTest, RefreshCountsOnlyLinkedPiecesAndEmptiesTheWeek) {
    Lesson("L000000001", 1, 3, {{"T000000001", "R000000001"}});
    Lesson("L000000002", 1, 2, {{"T000000009", "R000000001"}});
    Lesson("L000000003", 2, 5, {{"T000000002", "R000000002"}});
    const int good = Piece("P0001", "L000000001", {"C000000001", "C000000002"});
    const int badTeacher = Piece("P0002", "L000000002", {"C000000003"});
    const int oddUnits = Piece("P0003", "L000000003", {"C000000003"});
    // Places the good piece in a class cell and a teacher cell beforehand. Without that, the
    // checks for 0 below would pass even if the refresh emptied nothing.
    SetClassCell(1, 2, 3, good, 4, 0);
    SetTeacherCell(1, 2, 3, good, 1);

    RefreshSlotTables();
    EXPECT_EQ(GetClassCellPiece(1, 2, 3), 0);
    EXPECT_EQ(GetTeacherCellPiece(1, 2, 3), 0);
    // The remaining count is in blocks per week, here 3 hours in blocks of 1. The piece array is
    // indexed from 0, hence good - 1, while the cells and the piece order hold the number counted
    // from 1.
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(good - 1)][0], 3);
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(badTeacher - 1)][0], 0) << "a piece with link errors is not counted";
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(oddUnits - 1)][0], 0);
    // Three units for each of the good piece's two classes.
    EXPECT_EQ(g_pieceState.g_creationCounters[COUNTER_GROUP_NORMAL][COUNTER_UNPLACED][0] +
                  g_pieceState.g_creationCounters[COUNTER_GROUP_SPECIAL][COUNTER_UNPLACED][0],
              6);
    // The good piece comes first in the order although two further pieces with link errors exist.
    EXPECT_EQ(g_grid.g_pieceOrder[0], good) << "the order is built";
}

TEST_F(LinkingTest, RelinkAndRebuildReportsLinkErrorsAndUnitsThatAreNotWholeBlocks) {
    // A ten-day cycle split after day 5 gives two weeks, so the second column of g_pieceRemaining
    // is filled with a count of its own.
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    g_settings.g_cycleDays = 10;
    g_settings.g_week1Days = 5;
    Lesson("L000000001", 2, 4, {{"T000000009", "R000000001"}});
    Lesson("L000000002", 2, 4, {{"T000000001", "R000000001"}});
    g_store.g_lessons[1].week2Change = 1;  // five units in week 2: not whole blocks
    Piece("P0001", "L000000001", {"C000000001"});
    const int odd = Piece("P0002", "L000000002", {"C000000002"});
    g_flags.g_linkState = 0;
    // One unknown teacher, and the week-2 count of a piece whose units are not whole blocks.
    EXPECT_EQ(RelinkAndRebuild(), 2);
    // The link state is set even though two problems were reported, so it does not mean that the
    // tables are free of errors. Callers need the return value for that.
    EXPECT_EQ(g_flags.g_linkState, 1);
    // Week 1 has 4 units in blocks of 2, so 2 blocks remain. Week 2 has 4 + 1 = 5 units, and 5 / 2
    // also gives 2: the odd unit is dropped from the count and shows only in the returned number
    // of problems.
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(odd - 1)][0], 2);
    EXPECT_EQ(g_grid.g_pieceRemaining[std::size_t(odd - 1)][1], 2);
}

// ---------------------------------------------------------------------------------------------
// Elective special subjects

class ElectiveTest : public LinkingTest {
protected:
    // The base tables must exist before lessons are added. Each lesson takes one row, so lesson n
    // is on row n, and its teacher and the no-room code resolve without errors. Errors found after
    // generation would therefore come from the generated rows.
    void SetUp() override {
        LinkingTest::SetUp();
        for (int i = 1; i <= 4; ++i) Lesson(("L00000000" + std::to_string(i)).c_str(), 1, 1, {{"T000000001", "R999999999"}});
    }
};

TEST_F(ElectiveTest, JoinedSlotsMakeOneBlockAndEqualSingleSlotsAddHours) {
    // Four slots, slot 0 joined with slot 1; both members take every slot.
    Group("XX12345600", Sjis("選択Ａ群テスト"), 4, 0b0001, {{"L000000001", 0b1111}, {"L000000002", 0b1111}});
    OpenTo("XX12345600", {"C000000001", "C000000003"});

    // Slots 0 and 1 form one block of 2 with 2 hours. Slots 2 and 3 are single but have equal
    // members, so they share one subject with block 1 and 2 hours. The last two digits of the code
    // name a slot: the last one of a joined block, here 01, and the first one of equal single
    // slots, here 02.
    BuildElectiveSpecialSubjects();
    ASSERT_EQ(SpecialCodes(), (std::vector<std::string>{"JX12345601", "JCONT     ", "JCONT     ", "JX12345602",
                                                         "JCONT     ", "JCONT     "}));
    struct Case {
        int row, block, hours;
    } heads[] = {{1, 2, 2}, {4, 1, 2}};
    for (const auto& c : heads) {
        SCOPED_TRACE(c.row);
        const SpecialSubjectRec& h = J(c.row);
        EXPECT_EQ(h.blockLength, c.block);
        EXPECT_EQ(h.hours, c.hours);
        EXPECT_EQ(h.rowCount, 2);
        EXPECT_EQ(h.classCount, 2);
        EXPECT_EQ(h.week2Change, 0);
        EXPECT_EQ(h.preference, 0);
        // The name is checked over its first 8 bytes, which are four double-byte characters. The
        // abbreviation keeps just the first character, 2 bytes, and fills up with spaces, so no
        // character is cut in half.
        EXPECT_EQ(std::string(h.name, 8), Sjis("選択Ａ群"));
        EXPECT_EQ(std::string(h.abbreviation, 5), Sjis("選") + "   ");
        EXPECT_EQ(Code(J(c.row + 1).lessonCode), "L000000001");
        EXPECT_EQ(J(c.row + 1).lessonIndex, 1);
        EXPECT_EQ(Code(J(c.row + 2).lessonCode), "L000000002");
        EXPECT_EQ(J(c.row + 2).lessonIndex, 2);
    }
    ASSERT_EQ(PieceCodes(), (std::vector<std::string>{"PX12345601", "CONT      ", "PX12345602", "CONT      "}));
    // Each piece has two classes and so two rows, which puts the heads on rows 1 and 3. Their
    // subjects have one head and two members, which puts those heads on rows 1 and 4.
    for (int head : {1, 3}) {
        SCOPED_TRACE(head);
        EXPECT_EQ(Code(P(head).lessonCode), Code(J(head == 1 ? 1 : 4).code));
        EXPECT_EQ(P(head).lessonIndex, head == 1 ? 1 : 4);
        EXPECT_EQ(P(head).shareCount, 2);
        EXPECT_EQ(Code(P(head).classCode), "C000000001");
        // The kind is a sum: an offset for a piece shared by several classes plus a base kind that
        // depends on whether the subject's block is longer than one slot.
        EXPECT_EQ(P(head).kind, PIECE_KIND_SHARED_OFFSET + (head == 1 ? PIECE_KIND_TEAM_BLOCK : PIECE_KIND_TEAM));
        EXPECT_EQ(Code(P(head + 1).classCode), "C000000003");
        EXPECT_EQ(P(head + 1).shareCount, 2);
    }
    EXPECT_EQ(g_store.g_electiveGroups[0].generationMark, 1);
    for (const char* file : {"KLMSPEB0.DAT", "KLMPIEB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT"})
        EXPECT_TRUE(fs::exists(dir_ / file)) << file;
    // Saving clears the dirty marks, so the sum is 0 only if none of the three tables still waits
    // to be written.
    EXPECT_EQ(g_store.g_specialSubjectsDirty + g_store.g_piecesDirty + g_store.g_electiveGroupsDirty, 0);

    // The generated pieces link like any other.
    EXPECT_EQ(LinkTableReferences(), 0);
    EXPECT_EQ(P(1).errorBits, 0);
    // Class C000000003 is second in the piece but third in the class table, and the link holds the
    // table row.
    EXPECT_EQ(P(2).classIndex, 3);
    EXPECT_EQ(g_store.g_specialSubjectCount, 6) << "a built group is not generated again";
}

TEST_F(ElectiveTest, SingleSlotsWithDifferentMembersMakeSubjectsOfTheirOwn) {
    // Slot 1 has no member and makes nothing; slot 3 repeats slot 0.
    Group("XX00000100", "A", 4, 0, {{"L000000001", 0b1001}, {"L000000002", 0b0100}, {"L000000003", 0b1101}});
    OpenTo("XX00000100", {"C000000002"});
    // Slot 0 has lessons 1 and 3, slot 2 has lessons 2 and 3, and slot 3 has lessons 1 and 3
    // again. Slots 0 and 3 therefore merge into JX00000100 with 2 hours, although they are not
    // neighbours, and slot 2 becomes JX00000102 with 1 hour.
    BuildElectiveSpecialSubjects();
    ASSERT_EQ(SpecialCodes(), (std::vector<std::string>{"JX00000100", "JCONT     ", "JCONT     ", "JX00000102",
                                                         "JCONT     ", "JCONT     "}));
    EXPECT_EQ(J(1).hours, 2);
    EXPECT_EQ(J(4).hours, 1);
    EXPECT_EQ(Code(J(5).lessonCode), "L000000002");
    EXPECT_EQ(Code(J(6).lessonCode), "L000000003");
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{"PX00000100", "PX00000102"}));
}

TEST_F(ElectiveTest, AJoinedBlockTakesEachLessonOnce) {
    Group("XX00000200", "B", 3, 0b011, {{"L000000001", 0b111}, {"L000000002", 0b100}, {"L000000001", 0b010}});
    OpenTo("XX00000200", {"C000000001"});
    // The members of a block are those of its slots taken together. Lesson 2 is taught in slot 2
    // only but belongs to the whole block, and lesson 1 appears on two member rows but is taken
    // once, which leaves two members.
    BuildElectiveSpecialSubjects();
    ASSERT_EQ(SpecialCodes(), (std::vector<std::string>{"JX00000202", "JCONT     ", "JCONT     "}));
    EXPECT_EQ(J(1).blockLength, 3);
    EXPECT_EQ(J(1).hours, 3);
    EXPECT_EQ(J(1).rowCount, 2);
}

TEST_F(ElectiveTest, MemberSetsTellApartMemberRowsBeyondThirtyTwo) {
    // Forty member rows: slot 0 is taught by rows 0 and 34, slot 1 by rows 0 and 2. A member set of
    // 32 bits would take row 34 for row 2 and merge the two slots into one subject.
    for (int i = 5; i <= 40; ++i) {
        // The code is a letter and nine digits, ten characters, and the buffer leaves room for the
        // closing null.
        char code[16];
        std::snprintf(code, sizeof code, "L%09d", i);
        Lesson(code, 1, 1, {{"T000000001", "R999999999"}});
    }
    std::vector<std::pair<std::string, int>> members;
    for (int i = 1; i <= 40; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "L%09d", i);
        // Row numbers here count from 0, so i == 35 is row 34 and i == 3 is row 2. The other 37
        // rows have an empty mask and belong to neither slot.
        int mask = (i == 1 ? 0b11 : 0) | (i == 35 ? 0b01 : 0) | (i == 3 ? 0b10 : 0);
        members.emplace_back(code, mask);
    }
    // The group needs 41 rows, one head and forty members, so the capacity is set above that.
    g_settings.g_electiveGroupCapacity = 50;
    Group("XX00000300", "C", 2, 0, members);
    OpenTo("XX00000300", {"C000000001"});
    BuildElectiveSpecialSubjects();
    ASSERT_EQ(SpecialCodes(), (std::vector<std::string>{"JX00000300", "JCONT     ", "JCONT     ", "JX00000301",
                                                         "JCONT     ", "JCONT     "}));
    EXPECT_EQ(Code(J(3).lessonCode), "L000000035");
    EXPECT_EQ(Code(J(6).lessonCode), "L000000003");
    EXPECT_EQ(J(1).hours, 1);
}

TEST_F(ElectiveTest, SlotsBeyondTheMaskBitsMakeNothing) {
    // The slot masks hold 32 slots; a group that claims more generates only from those.
    Group("XX00000400", "D", 40, 0, {{"L000000001", 1}, {"L000000002", int(0x80000000u)}});
    OpenTo("XX00000400", {"C000000001"});
    BuildElectiveSpecialSubjects();
    // The two lessons sit at the ends of the mask, bit 0 and bit 31, which is the sign bit of the
    // int. The codes end in 00 and 31, and slots 32 to 39 add neither a subject nor an hour.
    EXPECT_EQ(SpecialCodes(), (std::vector<std::string>{"JX00000400", "JCONT     ", "JX00000431", "JCONT     "}));
    EXPECT_EQ(J(3).hours, 1);
}

TEST_F(ElectiveTest, GroupsBuiltWithoutMembersOrClassesAreLeftAlone) {
    Group("XX00000500", "built", 2, 0, {{"L000000001", 0b11}}, 1);
    Group("XX00000600", "empty", 2, 0, {});
    Group("XX00000700", "no classes", 2, 0, {{"L000000001", 0b11}});
    OpenTo("XX00000500", {"C000000001"});
    OpenTo("XX00000600", {"C000000001"});
    BuildElectiveSpecialSubjects();
    EXPECT_EQ(g_store.g_specialSubjectCount, 0);
    EXPECT_EQ(g_store.g_pieceCount, 0);
    // Index 2 is the head of the group without members, since the built group fills rows 0 and 1.
    // It must not be marked as built, or members added later would never be generated.
    EXPECT_EQ(g_store.g_electiveGroups[2].generationMark, 0);
    EXPECT_TRUE(FolderContents(dir_.path()).empty()) << "nothing generated, nothing written";
}

TEST_F(ElectiveTest, JuniorHighGeneratesNothing) {
    Group("XX00000100", "A", 1, 0, {{"L000000001", 1}});
    OpenTo("XX00000100", {"C000000001"});
    // The edition is changed after the tables were allocated for a senior high school, so the
    // group data is present and the edition alone decides. The call goes through linking, which
    // must not generate anything either.
    g_settings.g_edition = EDITION_JUNIOR_HIGH;
    EXPECT_EQ(LinkTableReferences(), 0);
    EXPECT_EQ(g_store.g_specialSubjectCount, 0);
    EXPECT_TRUE(FolderContents(dir_.path()).empty());
}

TEST_F(ElectiveTest, GenerationChecksTheExactRoomItNeeds) {
    // Two single slots of three members each need two heads and six member rows.
    auto setUp = [] {
        Group("XX00000100", "A", 2, 0, {{"L000000001", 0b01}, {"L000000002", 0b11}, {"L000000003", 0b11},
                                        {"L000000004", 0b10}});
        OpenTo("XX00000100", {"C000000001"});
    };
    for (int free : {8, 7}) {
        SCOPED_TRACE(free);
        TempDir folder;
        // The state is cleared before SetUp because SetUp appends to the tables. The folder is set
        // after it, since SetUp points both folders back at the fixture's own directory.
        ResetAllState();
        SetUp();
        g_settings.g_dataFolder = g_settings.g_fileFolder = folder.path();
        setUp();
        g_settings.g_specialSubjectCapacity = free;
        ScriptedMessages boxes;
        // An answer is scripted only for the pass that must show a box. The pass with exact room
        // also checks that no box appeared.
        if (free == 7) boxes.Answer(IDOK);
        BuildElectiveSpecialSubjects();
        if (free == 8) {
            EXPECT_EQ(g_store.g_specialSubjectCount, 8);
            EXPECT_EQ(g_store.g_electiveGroups[0].generationMark, 1);
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text,
                      "特別科目情報の制限を越えます\nシステムを再起動し\n学校情報の特別科目数を大きくしてください");
            EXPECT_EQ(boxes.boxes()[0].caption, "翠環高等学校");
            // Each subject takes 4 rows, so the first would have fitted into the 7 free ones. The
            // group is kept whole or not at all.
            EXPECT_EQ(g_store.g_specialSubjectCount, 0) << "nothing of a group that does not fit";
            EXPECT_EQ(g_store.g_pieceCount, 0);
            EXPECT_EQ(g_store.g_electiveGroups[0].generationMark, 0);
            EXPECT_TRUE(FolderContents(folder.path()).empty());
        }
    }
}

TEST_F(ElectiveTest, AFullTableStopsTheGenerationWithTheGroupsBeforeItBuiltButNothingSaved) {
    Group("XX00000100", "A", 1, 0, {{"L000000001", 1}});
    Group("XX00000200", "B", 1, 0, {{"L000000002", 1}});
    OpenTo("XX00000100", {"C000000001"});
    OpenTo("XX00000200", {"C000000001", "C000000002"});
    // Room for the first group's piece and one row of the second's two.
    g_settings.g_pieceCapacity = 2;
    ScriptedMessages boxes;
    boxes.Answer(IDOK);
    BuildElectiveSpecialSubjects();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "コマ情報が制限を越えました。");
    // The second group's subject is absent too, although only the piece table was full. A subject
    // without its piece must not be left behind.
    EXPECT_EQ(SpecialCodes(), (std::vector<std::string>{"JX00000100", "JCONT     "}));
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{"PX00000100"}));
    // The first group stays marked as built in memory, but no file was written, so at this point
    // the tables differ from what is on disk.
    EXPECT_EQ(g_store.g_electiveGroups[0].generationMark, 1);
    EXPECT_EQ(g_store.g_electiveGroups[2].generationMark, 0);
    EXPECT_TRUE(FolderContents(dir_.path()).empty());
}

TEST_F(ElectiveTest, GenerationWritesIntoTheCurrentPeriodsFolder) {
    g_periods.g_periodList = {MakePeriodNode(0, "0401", "0331", 0, 0, 5), MakePeriodNode(1, "0401", "0731", 0, 0, 5)};
    // The folder name joins the two date strings of period 1. Its four files are those that a
    // generation without periods writes into the data folder itself.
    fs::create_directory(dir_ / "04010731");
    g_periods.g_curPeriod = 1;
    Group("XX00000100", "A", 1, 0, {{"L000000001", 1}});
    OpenTo("XX00000100", {"C000000001"});
    BuildElectiveSpecialSubjects();
    EXPECT_EQ(FolderContents(dir_ / "04010731").size(), 4u);
    EXPECT_FALSE(fs::exists(dir_ / "KLMSPEB0.DAT"));
    // The folder settings must come out unchanged, because later reads and writes would otherwise
    // go to the period's folder.
    EXPECT_EQ(g_settings.g_fileFolder, dir_.path());
    EXPECT_EQ(g_settings.g_dataFolder, dir_.path());
}

TEST_F(ElectiveTest, RemovingGeneratedDataKeepsEverythingElse) {
    Special("J000000001", 1, 1, {"L000000001"});
    Group("XX00000100", "A", 2, 0, {{"L000000001", 0b01}, {"L000000002", 0b10}});
    OpenTo("XX00000100", {"C000000001", "C000000002"});
    Piece("P0001", "L000000001", {"C000000001", "C000000002"});
    // Generation runs between the entries made by hand, so its rows lie in the middle of both
    // tables. Removal then has to close a gap, not just shorten the table.
    BuildElectiveSpecialSubjects();
    Special("J000000002", 1, 1, {"L000000002", "L000000003"});
    Piece("P0002", "J000000001", {"C000000003"});
    // The 9 rows are 2 for the first subject, 4 for two generated subjects of one member each, and
    // 3 for the last. The 7 piece rows are 2, then two generated pieces of two classes, then 1.
    ASSERT_EQ(g_store.g_specialSubjectCount, 9);
    ASSERT_EQ(g_store.g_pieceCount, 7);
    g_flags.g_tableStructureChanged = 0;

    RemoveGeneratedElectiveData();
    EXPECT_EQ(SpecialCodes(), (std::vector<std::string>{"J000000001", "JCONT     ", "J000000002", "JCONT     ",
                                                         "JCONT     "}));
    EXPECT_EQ(PieceCodes(), (std::vector<std::string>{Padded("P0001"), "CONT      ", Padded("P0002")}));
    // Rows behind the gap move up: J000000002 goes from row 7 to row 3. Links that hold the old
    // row numbers no longer fit, so the flag is raised, and LinkTableReferences clears it when it
    // resolves the codes again.
    EXPECT_EQ(g_flags.g_tableStructureChanged, 1);
    // The generation above saved its tables and cleared these marks, so here they come from the
    // removal, which changes the tables in memory and leaves the saving to a later step.
    EXPECT_EQ(g_store.g_specialSubjectsDirty, 1);
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    EXPECT_EQ(Code(g_store.g_specialSubjects[5].code), std::string(CODE_LEN, '\0')) << "freed rows are cleared";
}

}  // namespace
