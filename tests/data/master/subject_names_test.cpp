/*
 * Checks the table of subject names, whose placeholder record L999999999 has to stay behind the
 * real ones through adding, sorting and registering. The tests fill g_store.g_subjectNames through
 * Add and Placeholder, or write records directly when they need an order that Add would not
 * produce, and then compare the codes in table order. Registering joins the other parts: it checks
 * the name, picks a free code, stores the record and notes the code for propagation. The last test
 * follows the deletion of a subject's lessons into the pieces and courses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files/subject_name_file.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/propagation.h"
#include "data/master/subject_names.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/master/lesson_tables_fixture.h"
#include "tests/support/test_support.h"

using namespace lesson_fixture;

namespace {

class SubjectNamesTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    static int Add(const std::string& code, const std::string& name, const std::string& abbrev = "", int teachers = 1,
                   int units = 1) {
        // Fixed-size fields without room for a terminator: a code takes all ten bytes, so such a
        // field must be read with its length.
        char c[10], n[20], a[5];
        SetField(c, code);
        SetField(n, name);
        // Without an abbreviation the name serves as one, which keeps the calls short where a test
        // does not look at it.
        SetField(a, abbrev.empty() ? name : abbrev);
        // Passes on the result of AddSubjectName, which is the new number of records or -1, not
        // the place of the record.
        return AddSubjectName(c, n, a, teachers, units);
    }
    // A failing ASSERT leaves only this helper; the calling test goes on.
    static void Placeholder() { ASSERT_EQ(EnsureNoneSubjectName(), 0); }
    static const SubjectNameRec& Rec(int i) { return g_store.g_subjectNames[std::size_t(i - 1)]; }
    // Joins the codes in table order, so one comparison covers the order and the number of
    // records.
    static std::string Codes() {
        std::string out;
        for (int i = 1; i <= g_store.g_subjectNameCount; ++i) out += std::string((i > 1 ? " " : "")).append(FieldText(Rec(i).code));
        return out;
    }
};

}  // namespace

TEST_F(SubjectNamesTest, AddKeepsThePlaceholderLast) {
    ASSERT_EQ(Add("L000000001", "Japanese"), 1);
    Placeholder();
    EXPECT_EQ(FieldText(Rec(2).name), Sjis("         ＊"));
    // The result 3 is the record count. The new record itself is in position 2, because the
    // placeholder moved back to 3.
    ASSERT_EQ(Add("L000000002", "Math", "Ma", 2, 4), 3);
    EXPECT_EQ(Codes(), "L000000001 L000000002 L999999999");
    EXPECT_EQ(Rec(2).teacherCount, 2);
    EXPECT_EQ(Rec(2).units, 4);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 1);
    // With a placeholder already present the call still succeeds, but adds no second one.
    EXPECT_EQ(EnsureNoneSubjectName(), 0);
    EXPECT_EQ(g_store.g_subjectNameCount, 3);
}

TEST_F(SubjectNamesTest, AddToAFullTableReturnsMinusOne) {
    // The placeholder takes one of the two places, so only one real subject fits.
    g_settings.g_subjectNameCapacity = 2;
    Placeholder();
    ASSERT_EQ(Add("L000000001", "A"), 2);
    EXPECT_EQ(Add("L000000002", "B"), -1);
    EXPECT_EQ(Codes(), "L000000001 L999999999");
    SubjectNameRec r{};
    // The name and teacher count are valid here, so it is the full table that decides the result.
    EXPECT_EQ(RegisterSubjectName("Bio", 1, r), REGISTER_SUBJECT_FULL);
}

TEST_F(SubjectNamesTest, SortByEachColumnInBothOrdersLeavesThePlaceholderLast) {
    struct Case {
        int key, order;
        const char* expected;
    };
    // Keys 0 to 2 share their expected orders because all three columns rank alike. The last two
    // cases use an unknown key and an unknown order: the call returns 0 and the order of insertion
    // stays.
    const Case cases[] = {
        {0, 0, "L000000002 L000000003 L000000001 L999999999"},
        {0, 1, "L000000001 L000000003 L000000002 L999999999"},
        {1, 0, "L000000002 L000000003 L000000001 L999999999"},
        {1, 1, "L000000001 L000000003 L000000002 L999999999"},
        {2, 0, "L000000002 L000000003 L000000001 L999999999"},
        {2, 1, "L000000001 L000000003 L000000002 L999999999"},
        {5, 0, "L000000001 L000000002 L000000003 L999999999"},
        {1, 2, "L000000001 L000000002 L000000003 L999999999"},
    };
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        // Names, abbreviations and teacher counts all rank 2 < 3 < 1, each in its last compared
        // byte; the placeholder's blanks would come first if it were compared.
        Add("L000000001", std::string(19, 'n') + "c", "abbrc", 3);
        Add("L000000002", std::string(19, 'n') + "a", "abbra", 1);
        Add("L000000003", std::string(19, 'n') + "b", "abbrb", 2);
        Placeholder();
        EXPECT_EQ(SortSubjectNames(c.key, c.order), 0);
        EXPECT_EQ(Codes(), c.expected) << "key " << c.key << " order " << c.order;
    }
}

TEST_F(SubjectNamesTest, SortByCodeAndSwap) {
    Add("L000000003", "C");
    Add("L000000001", "A");
    Placeholder();
    Add("L000000002", "B");
    EXPECT_EQ(SortSubjectNamesByCode(), 0);
    EXPECT_EQ(Codes(), "L000000001 L000000002 L000000003 L999999999");
    // Positions count from 0 here: 0 and 2 are the first and third records, and 4 is past the last
    // index, 3.
    EXPECT_EQ(SwapSubjectNames(0, 2), 0);
    EXPECT_EQ(Codes(), "L000000003 L000000002 L000000001 L999999999");
    EXPECT_EQ(FieldText(Rec(1).name), "C") << "whole records are exchanged";
    EXPECT_EQ(SwapSubjectNames(0, 4), -1);
}

TEST_F(SubjectNamesTest, GetUpdateDeleteAndFind) {
    Add("L000000001", "A");
    Add("L000000002", "B");
    Placeholder();
    SubjectNameRec r{};
    ASSERT_EQ(GetSubjectName(2, r), 0);
    EXPECT_EQ(FieldText(r.code), "L000000002");
    EXPECT_EQ(GetSubjectName(4, r), -1);
    // UpdateSubjectName takes no code, so the record keeps the one it has and references to it
    // stay valid.
    char name[20], abbrev[5];
    SetField(name, "Renamed");
    SetField(abbrev, "Ren");
    // The adds above set the flag; without clearing it the check on the update would prove
    // nothing.
    g_store.g_subjectNamesDirty = 0;
    ASSERT_EQ(UpdateSubjectName(2, name, abbrev, 3, 5), 0);
    EXPECT_EQ(FieldText(Rec(2).name), "Renamed");
    EXPECT_EQ(FieldText(Rec(2).code), "L000000002");
    EXPECT_EQ(Rec(2).teacherCount, 3);
    EXPECT_EQ(g_store.g_subjectNamesDirty, 0) << "the update marks nothing";
    EXPECT_EQ(UpdateSubjectName(0, name, abbrev, 3, 5), -1);
    // The second argument limits how many records are searched: L000000002 is second, so it is
    // found with 3 and missed with 1. The result counts from 1, while FindSubjectNameIn below
    // counts from 0.
    EXPECT_EQ(FindSubjectName("L000000002", 3), 2);
    EXPECT_EQ(FindSubjectName("L000000002", 1), -1);
    EXPECT_EQ(FindSubjectNameIn("L000000002", g_store.g_subjectNames.data(), 3), 1);
    EXPECT_EQ(FindSubjectNameIn("L000000009", g_store.g_subjectNames.data(), 3), -1);
    EXPECT_EQ(DeleteSubjectName(1), 0);
    EXPECT_EQ(Codes(), "L000000002 L999999999");
    EXPECT_EQ(DeleteSubjectName(3), -1);
}

TEST_F(SubjectNamesTest, KeepNoneLastAndCountRealOnes) {
    Placeholder();
    EXPECT_EQ(CountRealSubjectNames(), 0);
    // The order of the copies matters: the placeholder goes to index 1 before index 0 gets a real
    // code. The result is real, placeholder, L999900001, an order that KeepNoneSubjectNameLast has
    // to repair.
    g_store.g_subjectNames[1] = g_store.g_subjectNames[0];
    SetField(g_store.g_subjectNames[0].code, "L000000001");
    g_store.g_subjectNames[2] = g_store.g_subjectNames[0];
    SetField(g_store.g_subjectNames[2].code, "L999900001");  // "9999" in characters 2 to 5 is no real one
    g_store.g_subjectNameCount = 3;
    EXPECT_EQ(CountRealSubjectNames(), 1);
    EXPECT_EQ(KeepNoneSubjectNameLast(), 0);
    EXPECT_EQ(Codes(), "L000000001 L999900001 L999999999");
    g_store.g_subjectNameCount = 0;
    EXPECT_EQ(KeepNoneSubjectNameLast(), -1);
}

TEST_F(SubjectNamesTest, NextFreeCodeFollowsTheRecordBeforeThePlaceholder) {
    struct Case {
        std::vector<std::string> codes;
        int n;
        const char* expected;
    };
    // The search starts after the last real record. In the first case that is 2, so 3 is next even
    // though 5 exists. In the second it is 4; 5 is taken, so the search starts again from 1, which
    // is free.
    const Case cases[] = {
        {{"L000000005", "L000000002", "L999999999"}, 3, "L000000003"},  // user order: the last one added
        {{"L000000005", "L000000003", "L000000004", "L999999999"}, 4, "L000000001"},
        {{"L999999999"}, 1, "L000000001"},
        {{}, 0, "L000000001"},
        {{"L000000001", "L000000002"}, 2, "L000000003"},  // no placeholder: counted from 1
        {{"L000000001", "L000000002", "L999999999"}, 1, "L000000002"},  // only the first record
    };
    for (const auto& c : cases) {
        ResetAllState();
        AllocateSmallTables();
        for (const auto& code : c.codes) {
            // Stored directly and not through Add, which would move the placeholder to the end and
            // could not build the cases without one.
            SubjectNameRec r = NoneSubjectNameRec();
            SetField(r.code, code);
            g_store.g_subjectNames[std::size_t(g_store.g_subjectNameCount++)] = r;
        }
        // Only the leading letter is given; the call fills in the nine digits. The array has no
        // terminator, hence the length in the comparison below.
        char code[10] = {'L'};
        ASSERT_EQ(NextFreeSubjectNameCode(code, c.n), 0);
        EXPECT_EQ(std::string(code, 10), c.expected) << c.codes.size() << " records, n " << c.n;
    }
    char code[10] = {'L'};
    EXPECT_EQ(NextFreeSubjectNameCode(code, -1), -1);
}

TEST_F(SubjectNamesTest, RegisterSubjectNameResults) {
    Add("L000000001", "A");
    Placeholder();
    SubjectNameRec r{};
    // Full-width blanks count as blank just like ASCII ones. These three refusals must not add a
    // record, which the count of 2 confirms.
    EXPECT_EQ(RegisterSubjectName(Sjis("　　　"), 1, r), REGISTER_SUBJECT_EMPTY_NAME);
    EXPECT_EQ(RegisterSubjectName("   ", 1, r), REGISTER_SUBJECT_EMPTY_NAME);
    EXPECT_EQ(RegisterSubjectName("Math", 0, r), REGISTER_SUBJECT_NO_TEACHER);
    EXPECT_EQ(g_store.g_subjectNameCount, 2);

    // r receives the stored record, so the caller learns the code that was chosen. The leading
    // full-width blank is kept in the name.
    ASSERT_EQ(RegisterSubjectName(Sjis("　数学"), 2, r), REGISTER_SUBJECT_DONE);
    EXPECT_EQ(FieldText(r.code), "L000000002");
    EXPECT_EQ(FieldText(r.name), Sjis("　数学"));
    // Five bytes would cut "学" in half: the abbreviation ends in a blank instead.
    EXPECT_EQ(std::string(r.abbreviation, 5), Sjis("　数") + " ");
    EXPECT_EQ(r.teacherCount, 2);
    EXPECT_EQ(r.units, 1);
    EXPECT_EQ(Codes(), "L000000001 L000000002 L999999999");
    // The new code is recorded so that the periods receive it.
    EXPECT_EQ(g_propagation.g_addedCodes, std::vector<std::string>{"L000000002"});

    // A name longer than 20 bytes is cut without splitting a character.
    ASSERT_EQ(RegisterSubjectName(Sjis("あいうえおかきくけこさ"), 1, r), REGISTER_SUBJECT_DONE);
    // Eleven characters of two bytes need 22 bytes; the first ten fill the field exactly.
    EXPECT_EQ(std::string(r.name, 20), Sjis("あいうえおかきくけこ"));
}

TEST_F(SubjectNamesTest, DeleteLessonsOfSubjectNameDeletesEachLessonWithItsCascade) {
    auto& d = g_store;
    AddClasses(1);
    AddTeachers(1);
    // Two teachers make this lesson two rows long, so L0002 starts in row 3 and L0003 in row 4.
    // These are the lesson rows given to AddPieceRows below.
    AddLessonRows({"L0001", {1, 1}, 2, "L000000001"});
    AddLessonRows({"L0002", {1}, 2, "L000000002"});
    // The same subject as L0001, with a lesson of another subject in between: the deletion has to
    // go on past L0002 although rows move up after the first hit.
    AddLessonRows({"L0003", {1}, 2, "L000000001"});
    AddPieceRows("P0001", "L0001", 1, {1});
    AddPieceRows("P0002", "L0002", 3, {1});
    AddPieceRows("P0003", "L0003", 4, {1});
    // The course loses its first member, L0003, and keeps L0002, so its count drops to 1.
    AddBlockRows(d.g_courses, d.g_courseCount, "Q000000001", "QCONT", {"L0003", "L0002"});
    char code[10];
    SetField(code, "L000000001");
    DeleteLessonsOfSubjectName(code);
    EXPECT_EQ(Lessons(), "L0002:1");
    EXPECT_EQ(Pieces(), "P0002(1)/1");
    EXPECT_EQ(Courses(), "Q000000001:1 QCONT");
    EXPECT_EQ(d.g_lessonsDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}
