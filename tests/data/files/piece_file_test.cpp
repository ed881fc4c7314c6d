/*
 * Checks how the piece file is read into the global piece table and written back, with files built
 * byte by byte in a temporary folder. The fixture first fills the class, lesson and special
 * subject tables, because a load looks up the codes of the rows there and computes small kinds
 * from what it finds. A test then writes a file with the line builders, loads it and compares the
 * result code, the table as short text and often the changed flag or the folder. Some tests save
 * again and compare bytes; others expect ReadPieceRows to agree with the load just made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/piece_file.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
// The file name without its extension, as the load, the save and ReadPieceRows take it. Dat()
// spells out the same file in full, so the two must be changed together.
const char* const kBase = "KLMPIEB0";

// Fills with blanks up to n bytes and cuts what is longer, so a long text cannot shift the columns
// after it. It counts bytes, which lets a test put raw Shift-JIS into a field.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// Sets s against the right edge of n bytes. s must fit, because the subtraction is unsigned and
// would wrap for a longer text.
std::string Right(const std::string& s, std::size_t n) { return std::string(n - s.size(), ' ') + s; }

// A line of the 62-byte layout; the kinds and the share count as they stand in the file.
std::string Wide(int position, const std::string& code, const std::string& kind2, const std::string& kind3,
                 const std::string& lesson, const std::string& shares, const std::string& classCode) {
    // The share count ends just before offset 47 and the class code fills offsets 48 to 57,
    // counted from zero; the damage test cuts its lines at these places. Kinds and shares are not
    // padded here, so callers must pass them two, three and three bytes wide.
    return Right(std::to_string(position), 10) + "," + Pad(code, 10) + "," + kind2 + "," + kind3 + ",   ," +
           Pad(lesson, 10) + "," + shares + "," + Pad(classCode, 10) + ",   ";
}
// A line of the 47-byte layout (type 1 read, type 4 written).
std::string Narrow(int position, const std::string& code, const std::string& kind2, const std::string& kind3,
                   const std::string& lesson, const std::string& shares, const std::string& classCode) {
    // Position, lesson code and class code shrink from ten bytes to five each, which takes the
    // line from 62 bytes to 47. The piece code keeps its ten.
    return Right(std::to_string(position), 5) + "," + Pad(code, 10) + "," + kind2 + "," + kind3 + ",   ," +
           Pad(lesson, 5) + "," + shares + "," + Pad(classCode, 5) + ",   ";
}

// gtest builds a new fixture for each test, so each has its own folder. The tables and settings
// are global, and SetUp must fill them before a file is loaded.
class PieceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateSmallTables();
        auto& d = g_store;
        for (const char* c : {"C000100000", "C000200000", "C000300000"}) {
            ClassRec r{};
            SetField(r.code, c);
            // The count is the next free slot and grows with it, so the order of adding fixes the
            // indexes the tests expect: C000300000 is class 3, counted from one.
            d.g_classes[std::size_t(d.g_classCount++)] = r;
        }
        // L0001: one period, two teacher rows; L0002: blocks of two, one row.
        AddLesson("L0001", 2, 1, 3);
        // A continuation row takes a slot of its own: it is the second row of L0001 and moves
        // L0002 to lesson index 3.
        AddLesson("LCONT", 0, 0, 0);
        AddLesson("L0002", 1, 2, 4);
        // J0001 binds L0001 and L0002: three staff rows, one period.
        AddSpecial("J0001", 2, 1, 2, "");
        // The two member rows match the row count 2 of their head and carry the lessons it binds.
        // Staff rows add up over those lessons: two of L0001 and one of L0002 give the 3 expected
        // of a piece of J0001.
        AddSpecial("JCONT", 0, 0, 0, "L0001");
        AddSpecial("JCONT", 0, 0, 0, "L0002");
    }
    static void AddLesson(const char* code, int rows, int block, int hours) {
        LessonRec l{};
        SetField(l.code, code);
        l.rowCount = rows;
        l.blockLength = block;
        l.hours = hours;
        g_store.g_lessons[std::size_t(g_store.g_lessonCount++)] = l;
    }
    // A head passes an empty lesson code and its own numbers; a member row passes zeros and the
    // lesson it stands for.
    static void AddSpecial(const char* code, int rows, int block, int hours, const char* lesson) {
        SpecialSubjectRec s{};
        SetField(s.code, code);
        SetField(s.lessonCode, lesson);
        s.rowCount = rows;
        s.blockLength = block;
        s.hours = hours;
        g_store.g_specialSubjects[std::size_t(g_store.g_specialSubjectCount++)] = s;
    }
    const PieceRec& Rec(int i) const { return g_store.g_pieces[std::size_t(i)]; }
    // "code:shares:kind" of every loaded row.
    std::string Shape() const {
        // After a load the head shows the number of classes really read, while a CONT row shows
        // the count of its own line. "P0001:2:6 CONT:3:0" is therefore a piece that announced
        // three classes and got two.
        std::string s;
        for (int i = 0; i < g_store.g_pieceCount; ++i)
            s += std::string(s.empty() ? "" : " ").append(FieldText(Rec(i).code)) + ":" +
                 std::to_string(Rec(i).shareCount) + ":" + std::to_string(Rec(i).kind);
        return s;
    }
    fs::path Dat() const { return dir.path() / "KLMPIEB0.DAT"; }
    // Read for a caller's own, the file gives the rows and the result of the load just made (kinds
    // as read, no lesson row of the tables in memory), and the piece table stays as the load left it.
    void ExpectOwnRowsAsLoaded(int loadResult) const {
        // The kind is left out of the comparison because the load recomputes small kinds and
        // ReadPieceRows gives them as they stand: a 5 in the file can be a 6 in the table.
        const auto fields = [](const PieceRec& r) {
            return FieldText(r.code) + "|" + FieldText(r.lessonCode) + "|" + FieldText(r.classCode) + "|" +
                   std::to_string(r.shareCount) + "|" + std::to_string(r.classIndex);
        };
        const std::string loaded = Shape();
        std::vector<PieceRec> rows;
        // This reads the file a second time, so the file and the capacity must still be those of
        // the load being compared.
        EXPECT_EQ(ReadPieceRows(dir.path(), kBase, rows), loadResult);
        EXPECT_EQ(Shape(), loaded);
        // Stops here on a difference, since the loop below uses one index for both lists.
        ASSERT_EQ(int(rows.size()), g_store.g_pieceCount);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(fields(rows[i]), fields(Rec(int(i)))) << i;
            EXPECT_EQ(rows[i].lessonIndex, 0) << i;
        }
    }
    TempDir dir;
};

TEST_F(PieceFileTest, RoundTripIsByteIdenticalInEveryWrittenLayout) {
    // Kinds as they are computed (2 and 7), a pair half (51) and a kind of three digits (120): the
    // 3-digit field holds every kind, the 2-digit one those below 100.
    struct Row {
        const char *code, *kind2, *kind3, *lesson, *shares, *classCode;
    } rows[] = {
        {"P0001", " 2", "  2", "L0002", "  1", "C000100000"}, {"P0002", " 7", "  7", "L0001", "  3", "C000100000"},
        {"CONT", " 0", "  0", "", "  3", "C000200000"},        {"CONT", " 0", "  0", "", "  3", "C000300000"},
        {"P0003", "  ", "120", "J0001", "  1", "C000200000"},   {"P0004", "51", " 51", "L0001", "  1", "C000300000"},
        {"P0005", " 7", "  7", "J0001", "  2", "C000100000"}, {"CONT", " 0", "  0", "", "  2", "C000300000"},
    };
    // The setting picks the layout that is saved, and header is the type character that goes with
    // it: 4 gives '1', 12 gives 'C', 16 gives 'G'. Only the 47-byte type leaves the table marked
    // as changed after loading, its short codes having been widened in memory.
    struct Case {
        int setting;
        char header;
        int dirtyAfterLoad;
    } cases[] = {{4, '1', 1}, {5, '5', 0}, {8, '8', 0}, {12, 'C', 0}, {14, 'E', 0}, {15, 'F', 0}, {16, 'G', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        g_settings.g_fileFormatType = c.setting;
        std::vector<std::string> lines = {Header(c.header)};
        // Positions must run from 0 without a gap: the save numbers the rows anew, and other
        // numbers would break the comparison of bytes.
        int position = 0;
        for (const auto& r : rows) {
            // The narrow file holds only "C0001" of "C000100000"; the checks after the load still
            // expect the full ten bytes.
            if (c.setting == 4)
                lines.push_back(Narrow(position++, r.code, r.kind2, r.kind3, r.lesson, r.shares,
                                       std::string(r.classCode, 5)));
            else
                lines.push_back(Wide(position++, r.code, r.kind2, r.kind3, r.lesson, r.shares, r.classCode));
        }
        const std::string bytes = CrLf(lines);
        WriteBytes(Dat(), bytes);

        ASSERT_EQ(LoadPieces(dir.path(), kBase), 0);
        EXPECT_EQ(g_store.g_piecesDirty, c.dirtyAfterLoad);
        // 51 and 120 stay as read because they are above ten. The others are computed: L0002 in
        // one class gives 2, L0001 in three classes and J0001 in two give 7.
        EXPECT_EQ(Shape(), "P0001:1:2 P0002:3:7 CONT:3:0 CONT:3:0 P0003:1:120 P0004:1:51 P0005:2:7 CONT:2:0");
        EXPECT_EQ(std::string(Rec(2).classCode, 10), "C000200000");
        EXPECT_EQ(Rec(3).classIndex, 3);
        EXPECT_EQ(Rec(4).lessonIndex, 1);  // the special subject's row
        EXPECT_EQ(Rec(4).staffRowCount, 3);
        // P0002 has index 1 like P0003, but in another table: here it is the lesson L0001 with its
        // two teacher rows.
        EXPECT_EQ(Rec(1).lessonIndex, 1);
        EXPECT_EQ(Rec(1).staffRowCount, 2);
        EXPECT_EQ(Rec(0).lessonIndex, 3);
        // A CONT row names no lesson. Real indexes start at 1, which leaves 0 free to mean none.
        EXPECT_EQ(Rec(2).lessonIndex, 0);

        ASSERT_EQ(SavePieces(dir.path(), kBase), 0);
        // Equal bytes also show that 120 was written with a blank 2-digit field, and that the
        // narrow type cut its class codes back to five bytes.
        EXPECT_EQ(ReadBytes(Dat()), bytes);
        EXPECT_EQ(g_store.g_piecesDirty, 0);
    }
}

TEST_F(PieceFileTest, KindIsTakenFromTheThreeDigitFieldAndComputedUpToTen) {
    // L0002 alone in one class computes kind 2. The 3-digit kind, when it is there, replaces the
    // 2-digit one; "**" and blanks read as 0. Only a kind that is no number is damage.
    struct Case {
        // Ten is the last kind that is recomputed: "10" becomes 2 while "11" stays. With " 7"
        // beside "  1" the 3-digit 1 is taken first and then computed to 2. Stars pass only in the
        // 2-digit field, so "***" damages the line even next to a good "99".
        const char *kind2, *kind3;
        int kind;  // 0: the line is damaged
    } cases[] = {{" 1", "   ", 2},  {"10", "   ", 2},  {"11", "   ", 11}, {"51", "   ", 51}, {"  ", "120", 120},
                 {"**", "   ", 2},  {"  ", "   ", 2},  {" 1", " 52", 52}, {"**", "120", 120}, {" 7", "  1", 2},
                 {"99", "***", 0},  {"x1", "   ", 0},  {"  ", "1 2", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind2) + "|" + c.kind3);
        WriteBytes(Dat(), CrLf({Header('G'), Wide(0, "P0001", c.kind2, c.kind3, "L0002", "  1", "C000100000")}));
        // The file has a single line after its header. When that line is damaged no row is left,
        // and the result is that of a file of another sort, not of a partial read.
        ASSERT_EQ(LoadPieces(dir.path(), kBase), c.kind ? kLoadRead : kLoadNotDataFile);
        if (c.kind) {
            EXPECT_EQ(Rec(0).kind, c.kind);
        }
    }
}

// Lines that the record layout allows but our writer never writes: each loads whole and is
// written back in the writer's layout (one kind field, the kind as read or computed).
TEST_F(PieceFileTest, EveryValidVariantLoadsWholeAndIsResavedInTheWritersLayout) {
    // Positions 7, 8 and 9 are saved as 0, 1 and 2, and a blank share count loads as 1. The
    // 3-digit 150 wins over the 12 beside it, and the 12 is gone after saving. The substr(10) case
    // swaps the ten position bytes for blanks, so the line keeps its length.
    struct Case {
        const char* name;
        char header;
        std::vector<std::string> lines;
        const char* shape;
        std::vector<std::string> written;  // in the newest layout, the 3-digit kind always filled
    } cases[] = {
        {"both kind fields filled", 'G', {Wide(0, "P0001", " 1", "  1", "L0002", "  1", "C000100000")}, "P0001:1:2",
         {Wide(0, "P0001", " 2", "  2", "L0002", "  1", "C000100000")}},
        {"a kind of stars", 'G', {Wide(0, "P0001", "**", "   ", "L0002", "  1", "C000100000")}, "P0001:1:2",
         {Wide(0, "P0001", " 2", "  2", "L0002", "  1", "C000100000")}},
        {"the 3-digit kind only", 'G', {Wide(0, "P0001", "  ", " 51", "L0002", "  1", "C000100000")}, "P0001:1:51",
         {Wide(0, "P0001", "51", " 51", "L0002", "  1", "C000100000")}},
        {"a kind above 100 beside a 2-digit kind", 'G',
         {Wide(0, "P0001", "12", "150", "L0002", "  1", "C000100000")}, "P0001:1:150",
         {Wide(0, "P0001", "  ", "150", "L0002", "  1", "C000100000")}},
        {"CONT rows with both kind fields blank or filled", 'G',
         {Wide(7, "P0001", " 5", "   ", "L0002", "  3", "C000100000"),
          Wide(8, "CONT", "  ", "   ", "", "  3", "C000200000"), Wide(9, "CONT", " 0", "  0", "", "  3", "C000300000")},
         "P0001:3:6 CONT:3:0 CONT:3:0",
         {Wide(0, "P0001", " 6", "  6", "L0002", "  3", "C000100000"), Wide(1, "CONT", " 0", "  0", "", "  3", "C000200000"),
          Wide(2, "CONT", " 0", "  0", "", "  3", "C000300000")}},
        {"a blank position and a blank share count", 'G',
         {"          " + Wide(0, "P0001", " 2", "   ", "L0002", "   ", "C000100000").substr(10)}, "P0001:1:2",
         {Wide(0, "P0001", " 2", "  2", "L0002", "  1", "C000100000")}},
        {"type 1 with 5-byte codes and both kinds", '1',
         {Narrow(0, "P0001", " 1", "  1", "L0002", "  2", "C0001"), Narrow(1, "CONT", "  ", "   ", "", "  2", "C0002"),
          Narrow(2, "P0002", "**", "   ", "J0001", "  1", "C0003")},
         "P0001:2:6 CONT:2:0 P0002:1:3",
         {Wide(0, "P0001", " 6", "  6", "L0002", "  2", "C000100000"), Wide(1, "CONT", " 0", "  0", "", "  2", "C000200000"),
          Wide(2, "P0002", " 3", "  3", "J0001", "  1", "C000300000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {Header(c.header)};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        WriteBytes(Dat(), CrLf(lines));
        ASSERT_EQ(LoadPieces(dir.path(), kBase), kLoadRead);
        // Unusual lines are not damage: besides the full result, the tally must stay at zero.
        EXPECT_EQ(LastLoadTally().damagedLines, 0);
        EXPECT_EQ(Shape(), c.shape);
        // The save follows this setting, the load follows the file's header: the last case loads a
        // type '1' file while the setting is already 16.
        g_settings.g_fileFormatType = 16;
        ASSERT_EQ(SavePieces(dir.path(), kBase), 0);
        std::vector<std::string> written = {Header('G')};
        written.insert(written.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(ReadBytes(Dat()), CrLf(written));
    }
}

TEST_F(PieceFileTest, ContRowsFollowTheirHeadUpToItsShareCount) {
    // These four lines all have position 0, so rows can only be tied to their head by the order of
    // the lines. The head's 5 is recomputed: 6 with two or three classes, 2 with one.
    const std::string p1of3 = Wide(0, "P0001", " 5", "   ", "L0002", "  3", "C000100000");
    const std::string p2 = Wide(0, "P0002", " 2", "   ", "L0002", "  1", "C000200000");
    const std::string cont2 = Wide(0, "CONT", " 0", "   ", "", "  3", "C000200000");
    const std::string cont3 = Wide(0, "CONT", " 0", "   ", "", "  3", "C000300000");
    // A head that is refused takes its CONT rows along: cont3 after P0009 or P0007 must not join
    // the piece before it. C000900000 is refused because SetUp adds no such class. p2 announces
    // one class, its own, so a CONT row behind it is already one too many.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* shape;
    } cases[] = {
        {"the next head ends the rows early", {p1of3, cont2, p2}, "P0001:2:6 CONT:3:0 P0002:1:2"},
        {"the end of the file ends the rows", {p1of3, cont2}, "P0001:2:6 CONT:3:0"},
        {"a piece of an unknown class goes with its rows",
         {Wide(0, "P0009", " 6", "   ", "L0002", "  2", "C000900000"), cont3, p2}, "P0002:1:2"},
        {"a P line without a class ends the rows and is skipped",
         {p1of3, Wide(0, "P0007", " 2", "   ", "L0002", "  1", "X000100000"), cont3, p2}, "P0001:1:2 P0002:1:2"},
        {"rows beyond the share count are left out", {p2, cont2, p2}, "P0002:1:2 P0002:1:2"},
        {"rows before any head are left out", {cont2, "garbage", p2}, "P0002:1:2"},
    };
    // Each of these files holds lines that could not be read whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {Header('G')};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        WriteBytes(Dat(), CrLf(lines));
        EXPECT_EQ(LoadPieces(dir.path(), kBase), kLoadReadPartly);
        EXPECT_EQ(Shape(), c.shape);
        ExpectOwnRowsAsLoaded(kLoadReadPartly);
    }
    // The counterpart with all three classes present: no line is lost, so the read is full and the
    // head keeps its 3.
    WriteBytes(Dat(), CrLf({Header('G'), p1of3, cont2, cont3, p2}));
    EXPECT_EQ(LoadPieces(dir.path(), kBase), kLoadRead);
    EXPECT_EQ(Shape(), "P0001:3:6 CONT:3:0 CONT:3:0 P0002:1:2");
    ExpectOwnRowsAsLoaded(kLoadRead);
}

TEST_F(PieceFileTest, AContRowWithNoPieceBeforeItIsDamageNotDropped) {
    // The first line after the header continues nothing: the load is partial and names the line.
    const std::string cont2 = Wide(0, "CONT", " 0", "   ", "", "  3", "C000200000");
    const std::string p2 = Wide(1, "P0002", " 2", "   ", "L0002", "  1", "C000200000");
    WriteBytes(Dat(), CrLf({Header('G'), cont2, p2}));
    EXPECT_EQ(LoadPieces(dir.path(), kBase), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 1);
    EXPECT_EQ(LastLoadTally().firstDamagedLine, 2);
    EXPECT_EQ(Shape(), "P0002:1:2");
}

TEST_F(PieceFileTest, TypeOneFileIsWidenedAndOtherTypesHoldNoPieces) {
    // Positions 77 and 78 are not kept; the saved file below has 0 and 1.
    WriteBytes(Dat(), CrLf({Header('1'), Narrow(77, "P0001", " 5", "   ", "L0002", "  2", "C0002"),
                            Narrow(78, "CONT", " 0", "   ", "", "  2", "C0003")}));
    ASSERT_EQ(LoadPieces(dir.path(), kBase), 0);
    EXPECT_EQ(g_store.g_piecesDirty, 1);
    ASSERT_EQ(Shape(), "P0001:2:6 CONT:2:0");
    // In memory the codes are ten bytes wide. Piece and lesson codes are filled up with blanks,
    // but the class code "C0002" becomes the "C000200000" of the class table.
    EXPECT_EQ(std::string(Rec(0).code, 10), "P0001     ");
    EXPECT_EQ(std::string(Rec(0).lessonCode, 10), "L0002     ");
    EXPECT_EQ(std::string(Rec(0).classCode, 10), "C000200000");
    EXPECT_EQ(Rec(1).classIndex, 3);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SavePieces(dir.path(), kBase), 0);
    EXPECT_EQ(ReadBytes(Dat()), CrLf({Header('G'), Wide(0, "P0001", " 6", "  6", "L0002", "  2", "C000200000"),
                                      Wide(1, "CONT", " 0", "  0", "", "  2", "C000300000")}));

    // A file without a header is no data file: its pieces are not read.
    WriteBytes(Dat(), CrLf({Wide(0, "P0001", " 2", "   ", "L0002", "  1", "C000100000"),
                            Wide(1, "P0002", " 2", "   ", "L0002", "  1", "C000100000")}));
    // Set by hand so that the 0 below proves the load cleared it. The two rows left from the load
    // above do the same for the piece count.
    g_store.g_piecesDirty = 1;
    EXPECT_EQ(LoadPieces(dir.path(), kBase), kLoadNotDataFile);
    EXPECT_EQ(g_store.g_pieceCount, 0);
    EXPECT_EQ(g_store.g_piecesDirty, 0);
}

TEST_F(PieceFileTest, DamagedLinesAreLeftOut) {
    const std::string cont = Wide(0, "CONT", " 0", "   ", "", "  2", "C000200000");
    // The first 62 bytes would make a record by themselves, yet the line is left out and not cut
    // to size.
    const std::string overLong = Wide(0, "P0003", " 2", "   ", "L0002", "  2", "C000100000") + std::string(400, '9');
    // In the last entry the lead byte 0x90 sits at offset 57, the end of the class code, and 0x41
    // takes the place of the comma. The line still has 62 bytes, so its length does not show the
    // damage.
    const std::vector<std::string> damaged{
        // cut before its class code
        Wide(0, "P0001", " 2", "   ", "L0002", "  1", "C000100000").substr(0, 47),
        // share count of stars
        Wide(0, "P0002", " 5", "   ", "L0002", "***", "C000100000"),
        overLong,
        // a row cut inside its class code
        cont.substr(0, 52),
        // a lesson code of Shift-JIS bytes, one of them invalid
        Wide(0, "P0004", " 1", "   ", "\x8A\x77\xFF", "  1", "C000300000"),
        // the class code ends in a character that runs into the comma after it
        Wide(0, "P0005", " 1", "   ", "L0002", "  1", "C00010000").substr(0, 57) + "\x90" + "\x41" + "   ",
    };
    for (const auto& line : damaged) {
        SCOPED_TRACE(line);
        // A good piece comes first, so one bad line makes the load partial instead of having the
        // whole file turned away.
        WriteBytes(Dat(), CrLf({Header('G'), Wide(0, "P0009", " 2", "   ", "L0002", "  1", "C000100000"), line}));
        const auto before = FolderContents(dir.path());
        ASSERT_EQ(LoadPieces(dir.path(), kBase), kLoadReadPartly);
        // Loading must not rewrite the file: the lines that were left out are still only there.
        // For the same reason the table is not marked as changed.
        EXPECT_EQ(FolderContents(dir.path()), before);
        EXPECT_EQ(g_store.g_piecesDirty, 0);
        EXPECT_EQ(Shape(), "P0009:1:2");
        ExpectOwnRowsAsLoaded(kLoadReadPartly);
    }
}

TEST_F(PieceFileTest, CapacityStopsTheLoadKeepingWhatWasReadAndWritingNothing) {
    const std::vector<std::string> lines = {
        Header('G'),
        Wide(0, "P0001", " 6", "   ", "L0002", "  3", "C000100000"),
        Wide(1, "CONT", " 0", "   ", "", "  3", "C000200000"),
        Wide(2, "CONT", " 0", "   ", "", "  3", "C000300000"),
        Wide(3, "P0002", " 2", "   ", "L0002", "  1", "C000200000"),
    };
    // Capacity counts rows, CONT rows included, and the file needs four. With 2, the head and one
    // CONT row fit, so the head's 3 drops to 2; with 1 it drops to 1 and the kind becomes 2.
    struct Case {
        int capacity;
        const char* shape;
    } cases[] = {
        {3, "P0001:3:6 CONT:3:0 CONT:3:0"},  // the next head finds the table full
        {2, "P0001:2:6 CONT:3:0"},           // full among the rows: the piece keeps the classes read
        {1, "P0001:1:2"},                    // full right after the head: a piece of one class
    };
    WriteBytes(Dat(), CrLf(lines));
    const auto before = FolderContents(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        g_settings.g_pieceCapacity = c.capacity;
        // Set before each round, since a load that stops early must clear the flag as well.
        g_store.g_piecesDirty = 1;
        EXPECT_EQ(LoadPieces(dir.path(), kBase), -1);
        EXPECT_EQ(Shape(), c.shape);
        // ReadPieceRows keeps to the same capacity and stops at the same row with the same result.
        ExpectOwnRowsAsLoaded(-1);
        EXPECT_EQ(g_store.g_piecesDirty, 0);
        EXPECT_EQ(FolderContents(dir.path()), before);
    }
}

TEST_F(PieceFileTest, MissingAndForeignFilesLoadNothing) {
    // A stale count with no rows set behind it: the load must empty the table even when there is
    // no file to read.
    g_store.g_pieceCount = 4;
    EXPECT_EQ(LoadPieces(dir.path(), kBase), 1);
    EXPECT_EQ(g_store.g_pieceCount, 0);
    const std::string bytes = CrLf({Header('Z'), Wide(0, "P0001", " 2", "   ", "L0002", "  1", "C000100000")});
    WriteBytes(Dat(), bytes);
    // 1 means there is no file, 2 that its header type is not accepted. The foreign file must keep
    // its bytes.
    EXPECT_EQ(LoadPieces(dir.path(), kBase), 2);
    EXPECT_EQ(g_store.g_pieceCount, 0);
    EXPECT_EQ(ReadBytes(Dat()), bytes);
}

}  // namespace
