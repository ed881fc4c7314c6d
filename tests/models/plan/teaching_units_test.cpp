// The teaching units of one teacher and subject: add, number, delete, move, and tangen.dat.
#include "models/plan/teaching_units.h"

#include <gtest/gtest.h>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "tests/support/test_support.h"

namespace {

// Exercises the in-memory list of teaching units and its tangen.dat file. Each test starts from
// reset state with a placeholder at index 0, then changes the list through the model's functions
// and compares the whole order as short strings. Those functions address a unit by its row within
// one teacher and subject, counted from 0, while direct access to the global list has to allow for
// the placeholder.
const char kT1[] = "T000000001", kT2[] = "T000000002";
const char kL1[] = "L000000001", kL2[] = "L000000002";

class TeachingUnits_ : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        g_periods.g_teachingUnits = {PlaceholderTeachingUnit()};
    }
    void TearDown() override { ResetAllState(); }
    // "teacher/subject/number/name" of every unit after the placeholder.
    static std::vector<std::string> List() {
        std::vector<std::string> out;
        for (std::size_t i = 1; i < g_periods.g_teachingUnits.size(); ++i) {
            const TeachingUnitRec& u = g_periods.g_teachingUnits[i];
            // The codes are ten characters long, so substr(9) keeps only the last one: T000000001
            // becomes "1".
            out.push_back(FieldText(u.teacherCode).substr(9) + "/" + FieldText(u.subjectCode).substr(9) + "/" +
                          FieldText(u.unitNo) + "/" + FieldText(u.unitName));
        }
        return out;
    }
    ScriptedMessages messages_;
    TempDir dir_;
};

TEST_F(TeachingUnits_, NewUnitsGoAfterTheirPairWithTheNextNumber) {
    EXPECT_EQ(AddTeachingUnit(kT1, kL1, "a", "A", 3), 0);
    EXPECT_EQ(AddTeachingUnit(kT1, kL2, "b", "B", 2), 0);
    EXPECT_EQ(AddTeachingUnit(kT2, kL1, "c", "C", 2), 0);
    // The second unit of teacher 1's subject 1 stands right after the first.
    EXPECT_EQ(AddTeachingUnit(kT1, kL1, "d", "D", 4), 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"1/1/1/a", "1/1/2/d", "1/2/1/b", "2/1/1/c"}));
    // Row 1 is included in the sum: 3 hours of "a" plus 4 of "d" make 7, and the pair's other
    // subject adds nothing.
    EXPECT_EQ(CumulativeUnitHours(kT1, kL1, 1), 7);
    // Hours must lie in 1 to 999, so 0 and 1000 fall just outside, and a refused unit leaves the
    // list at four.
    EXPECT_EQ(AddTeachingUnit(kT1, kL1, "e", "E", 0), kUnitBadHours);
    EXPECT_EQ(AddTeachingUnit(kT1, kL1, "e", "E", 1000), kUnitBadHours);
    EXPECT_EQ(AddTeachingUnit("          ", kL1, "e", "E", 1), kUnitNoPair);
    EXPECT_EQ(List().size(), 4u);
}

TEST_F(TeachingUnits_, DeleteRenumbersTheUnitsThatFollow) {
    for (const char* name : {"a", "b", "c"}) ASSERT_GE(AddTeachingUnit(kT1, kL1, name, "", 1), 0);
    ASSERT_GE(AddTeachingUnit(kT1, kL2, "x", "", 1), 0);
    // Row 1 is "b"; "c" drops from number 3 to 2, while "x" of the other subject keeps its 1.
    EXPECT_EQ(DeleteTeachingUnit(kT1, kL1, 1), 0);
    EXPECT_EQ(List(), (std::vector<std::string>{"1/1/1/a", "1/1/2/c", "1/2/1/x"}));
    EXPECT_EQ(DeleteTeachingUnit(kT1, kL1, 1), 0);
    // Only row 0 is left by now, so row 1 no longer exists and -1 comes back.
    EXPECT_EQ(DeleteTeachingUnit(kT1, kL1, 1), -1);
    EXPECT_EQ(List(), (std::vector<std::string>{"1/1/1/a", "1/2/1/x"}));
}

TEST_F(TeachingUnits_, DragMovesAUnitInFrontOfTheDropRowKeepingNumbers) {
    for (const char* name : {"a", "b", "c"}) ASSERT_GE(AddTeachingUnit(kT1, kL1, name, "", 1), 0);
    EXPECT_EQ(MoveTeachingUnit(kT1, kL1, 0, 1), 0);  // onto the row below: nothing
    EXPECT_EQ(MoveTeachingUnit(kT1, kL1, 0, 0), 0);
    // The drop row is counted before the unit is taken out: "a" lands in front of "c", giving b,
    // a, c. The result 1 means the order changed, not the new row.
    EXPECT_EQ(MoveTeachingUnit(kT1, kL1, 0, 2), 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"1/1/2/b", "1/1/1/a", "1/1/3/c"}));
    EXPECT_EQ(MoveTeachingUnit(kT1, kL1, 2, 0), 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"1/1/3/c", "1/1/2/b", "1/1/1/a"}));
    EXPECT_EQ(EditTeachingUnit(kT1, kL1, 0, "z", "Z", 9), 0);
    EXPECT_EQ(List()[0], "1/1/3/z");
    // A colour part above 255 is clamped rather than wrapped: 300 is stored as 255.
    EXPECT_EQ(SetTeachingUnitColor(kT1, kL1, 0, 10, 20, 300), 0);
    EXPECT_EQ(g_periods.g_teachingUnits[1].colorBlue, 255);
}

TEST_F(TeachingUnits_, HoursTypedIntoTheDialog) {
    // 0 stands for refused input, which works because 0 is never a valid number of hours.
    const std::pair<const char*, int> cases[] = {{"  1", 1}, {"999", 999}, {"1000", 0}, {"0", 0},
                                                 {"-3", 0}, {"12a", 0}, {"", 0}, {" 42 ", 42}};
    for (const auto& [text, hours] : cases) EXPECT_EQ(ParseUnitHours(text), hours) << text;
}

TEST_F(TeachingUnits_, FileRoundTripIsByteExactAndDropsUnitsWithoutHours) {
    ASSERT_GE(AddTeachingUnit(kT1, kL1, Sjis("因数分解"), "IN", 12), 0);
    ASSERT_GE(AddTeachingUnit(kT1, kL1, "zero", "", 5), 0);
    ASSERT_GE(AddTeachingUnit(kT2, "J000000001", "sp", "S", 999), 0);
    // Set directly because AddTeachingUnit refuses 0 hours; index 2 is "zero", behind the
    // placeholder and the first unit.
    g_periods.g_teachingUnits[2].plannedHours = 0;
    ASSERT_EQ(WriteTeachingUnitFile(dir_.path()), 1);
    const std::string first = ReadBytes(dir_ / "tangen.dat");
    EXPECT_EQ(first.substr(0, 79), "$$$$%%%%__,$$$$%%%%__,1   ,$$$$%%%%__temp                ,$#,  1,  0,  0,  0,\r\n");
    // Three records of 79 bytes: the placeholder and the two units with hours.
    EXPECT_EQ(first.size(), 3u * 79u);
    // Nothing has been read back yet, so the write itself also removed "zero" from memory.
    EXPECT_EQ(List().size(), 2u);
    ASSERT_EQ(ReadTeachingUnitFile(dir_.path()), 0);
    ASSERT_EQ(WriteTeachingUnitFile(dir_.path()), 1);
    EXPECT_EQ(ReadBytes(dir_ / "tangen.dat"), first);
    EXPECT_EQ(Utf8(FieldText(g_periods.g_teachingUnits[1].unitName)), "因数分解");
}

TEST_F(TeachingUnits_, WriteFailureIsToldAndKeepsTheList) {
    ASSERT_GE(AddTeachingUnit(kT1, kL1, "a", "", 1), 0);
    messages_.Answer(IDOK);
    // The subfolder was never created, so the file can't be opened there; the answer is queued
    // beforehand because the box appears during this call.
    EXPECT_EQ(WriteTeachingUnitFile(dir_ / "missing"), 0);
    EXPECT_TRUE(messages_.Saw("単元情報ファイルは 作成できませんでした。"));
    EXPECT_EQ(List().size(), 1u);
}

}  // namespace
