/*
 * Each test writes a small unit file into a temporary folder, loads it into a table and compares
 * what the table then holds. The first follows single lines through parsing, limiting to 0 to 999
 * and lookup by code; the second covers the first line's role and loads that return 0.
 */
#include "models/periods/annual_units.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

struct AnnualUnitCase {
    const char* line;
    bool used;
    // Not compared when used is false, as the loop moves on before reading them.
    int annual, min, max;
};

}  // namespace

TEST(AnnualUnitTable, ReadsEntriesKeepingTheUnitsWithinRange) {
    TempDir dir;
    const AnnualUnitCase cases[] = {
        {"L000000001, 4, 3, 5", true, 4, 3, 5},
        {"L000000002,6,6,6,anything after", true, 6, 6, 6},
        {"L000000003,2,1", false, 0, 0, 0},        // three fields
        {"L000000004,-3,2,1200", true, 0, 2, 999},  // out of range
        {"L000000005,1000,5,3", true, 999, 3, 5},   // reversed range
        {"L000000006,x,,", true, 0, 0, 0},          // not numbers
        {"L000000001,9,9,9", false, 0, 0, 0},       // the first line of a code wins
    };
    // The load passes over the first line whatever it holds, so without this one L000000001 would
    // be lost.
    std::vector<std::string> lines{"* KELMOR/2-DATA-FILE-TYPE=G"};
    for (const auto& c : cases) lines.push_back(c.line);
    WriteBytes(dir / "KLMYLNB0.DAT", CrLf(lines));

    AnnualUnitTable table;
    ASSERT_EQ(LoadAnnualUnitTable(table, dir.path()), 1);
    for (const auto& c : cases) {
        const std::string code = std::string(c.line).substr(0, 10);
        AnnualUnitRec entry;
        if (!c.used) {
            // The repeated L000000001 is still found through its first line, whose own case has
            // checked 4, 3, 5.
            if (code != "L000000001") {
                EXPECT_FALSE(GetAnnualUnit(table, code, entry)) << c.line;
            }
            continue;
        }
        // Text after the ten-character code must not spoil the lookup.
        ASSERT_TRUE(GetAnnualUnit(table, code + "tail", entry)) << c.line;
        EXPECT_EQ(entry.annualUnits, c.annual) << c.line;
        EXPECT_EQ(entry.referenceMin, c.min) << c.line;
        EXPECT_EQ(entry.referenceMax, c.max) << c.line;
    }
    // Seven lines less the three-field one and the repeated code.
    EXPECT_EQ(table.size(), 5u);
}

TEST(AnnualUnitTable, AFirstLineWithoutHeaderIsPassedOverAndAnUnknownLayoutIsUnreadable) {
    TempDir dir;
    WriteBytes(dir / "klmylnb0.dat", CrLf({"L000000001,4,3,5", "L000000002,2,2,2"}));
    AnnualUnitTable table;
    ASSERT_EQ(LoadAnnualUnitTable(table, dir.path()), 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].code, "L000000002");

    WriteBytes(dir / "klmylnb0.dat", CrLf({"* KELMOR/2-DATA-FILE-TYPE=?", "L000000002,2,2,2"}));
    // The table still holds L000000002 from the load above, so a refused file must also empty it.
    EXPECT_EQ(LoadAnnualUnitTable(table, dir.path()), 0);
    EXPECT_TRUE(table.empty());
    TempDir empty;
    EXPECT_EQ(LoadAnnualUnitTable(table, empty.path()), 0);
}
