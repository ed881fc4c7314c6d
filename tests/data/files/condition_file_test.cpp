/*
 * Loads and saves the rules file KLMRULB0.DAT, which holds condition levels, two thresholds and
 * inter-subject rules. Number lines are taken in order: five lines of four levels, then one with
 * the thresholds; lines beginning with L are rules and may stand between them. A load always
 * empties the rule table but replaces levels and thresholds only where the file gives a usable
 * value, so several tests set values beforehand to see what survives.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/files/condition_file.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/data/files/data_file_lines.h"
#include "tests/support/test_support.h"

namespace {
// The twenty levels fill five lines of four in the file, from "  9,  6,  3,  2" to "  1,  1,  1,
// 1".
const std::array<int, 20> kDefaultLevels{9, 6, 3, 2, 2, 6, 6, 6, 5, 4, 5, 2, 4, 2, 1, 1, 1, 1, 1, 1};

// Takes all ten bytes, so a second subject not yet chosen reads as ten blanks.
std::string RuleCode(const InterSubjectRuleRec& r, bool second) {
    return std::string(second ? r.secondCode : r.firstCode, 10);
}

class ConditionFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllocateSmallTables(); }

    int Load() { return LoadRules(dir_.path(), "KLMRULB0"); }
    fs::path File() const { return dir_ / "KLMRULB0.DAT"; }

    TempDir dir_;
};

// Five level lines and the thresholds 3 and 7, each number right-aligned in three columns. Entry
// 10 is the -1 of the third line and entry 19 the 8 that ends the fifth.
const std::vector<std::string> kLevelLines{"  1,  2,  3,  4", "  5,  6,  7,  8", "  9,  0, -1, 12",
                                           " 13, 14,  1,  0", "  1,  0,  7,  8", "  3,  7"};
}  // namespace

TEST_F(ConditionFileTest, DefaultsBeforeAnyFileIsRead) {
    EXPECT_EQ(g_rules.g_conditionLevels, kDefaultLevels);
    EXPECT_EQ(g_rules.g_consideredThreshold, 2);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 5);
    EXPECT_EQ(g_rules.g_conditionCount, 15);
    EXPECT_EQ(g_rules.g_optionMeetingsInLimits(), 1);
    EXPECT_EQ(g_rules.g_optionBreakEndsRun(), 1);
    EXPECT_EQ(g_rules.g_optionHomeroomSlots(), 1);
    // The option functions return references into the level array, this one to entry 16, so an
    // assignment changes the level that is saved to the file.
    g_rules.g_optionBreakEndsRun() = 0;
    EXPECT_EQ(g_rules.g_conditionLevels[16], 0);
    // The defaults come back only through a reset; a load does not restore them.
    ResetAllState();
    EXPECT_EQ(g_rules.g_conditionLevels[16], 1);
}

TEST_F(ConditionFileTest, HeaderOnlyKeepsDefaultsAndLoadsNoRule) {
    // Stale values, so the zeros checked below have to come from the load.
    g_store.g_interSubjectRuleCount = 3;
    g_store.g_rulesDirty = 1;
    WriteBytes(File(), CrLf({Header('G')}));
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(g_rules.g_conditionLevels, kDefaultLevels);
    EXPECT_EQ(g_rules.g_consideredThreshold, 2);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 5);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 0);
    EXPECT_EQ(g_store.g_rulesDirty, 0);
}

TEST_F(ConditionFileTest, RoundTripIsByteIdenticalInEveryLayout) {
    struct Layout {
        char ch;
        int setting;
    } layouts[] = {{'1', 4}, {'5', 5}, {'8', 8}, {'C', 12}, {'E', 14}, {'F', 15}, {'G', 16}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.ch);
        ResetAllState();
        AllocateSmallTables();
        // The save picks its layout from this setting, so it has to match the header character for
        // the bytes to come out the same.
        g_settings.g_fileFormatType = layout.setting;
        std::vector<std::string> lines{Header(layout.ch)};
        lines.insert(lines.end(), kLevelLines.begin(), kLevelLines.end());
        // Type 1 has five-byte codes, with five blanks for a missing second subject. The wider
        // layouts can also hold L000200007, whose last digit the short form has no room for.
        if (layout.ch == '1') lines.insert(lines.end(), {"L0001,L0002,  2", "L0003,     ,  0", "L0002,L0001,  1"});
        else lines.insert(lines.end(), {"L000100000,L000200000,  2", "L000300000,          ,  0", "L000200007,L000100000,  1"});
        const std::string bytes = CrLf(lines);
        WriteBytes(File(), bytes);
        ASSERT_EQ(Load(), 0);
        // Only the widened type-1 codes leave the rules modified.
        EXPECT_EQ(g_store.g_rulesDirty, layout.ch == '1' ? 1 : 0);
        ASSERT_EQ(g_store.g_interSubjectRuleCount, 3);
        EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[0], false), "L000100000");
        EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[1], true), "          ");
        EXPECT_EQ(g_store.g_interSubjectRules[0].level, 2);
        EXPECT_EQ(g_rules.g_conditionLevels[10], -1);
        EXPECT_EQ(g_rules.g_conditionLevels[19], 8);
        EXPECT_EQ(g_rules.g_absoluteThreshold, 7);
        ASSERT_EQ(SaveRules(dir_.path(), "KLMRULB0"), 0);
        EXPECT_EQ(g_store.g_rulesDirty, 0);
        EXPECT_EQ(ReadBytes(File()), bytes);
    }
}

TEST_F(ConditionFileTest, OldLayoutIsWidenedAndWrittenInTheCurrentOne) {
    // There are no level lines, so the save below has to write the defaults still in memory.
    WriteBytes(File(), CrLf({Header('1'), "L0001,L9999,  1"}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[0], false), "L000100000");
    // A short code ending in 9999 is filled up with nines, while others get zeros: L9999 becomes
    // L999999999 but L0001 becomes L000100000.
    EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[0], true), "L999999999");
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveRules(dir_.path(), "KLMRULB0"), 0);
    EXPECT_EQ(ReadBytes(File()),
              CrLf({Header('G'), "  9,  6,  3,  2", "  2,  6,  6,  6", "  5,  4,  5,  2", "  4,  2,  1,  1",
                    "  1,  1,  1,  1", "  2,  5", "L000100000,L999999999,  1"}));
}

TEST_F(ConditionFileTest, RuleLinesMayStandAnywhere) {
    // Three rules stand before, between and after the number lines, and must not shift the count
    // that decides which levels a number line fills.
    WriteBytes(File(), CrLf({Header('G'), "L000100000,L000200000,  1", "  1,  1,  1,  1", "L000300000,L000400000,  2",
                             "  2,  2,  2,  2", "  3,  3,  3,  3", "  4,  4,  4,  4", "  5,  5,  5,  5", "  3,  4",
                             "  7,  7,  7,  7", "L000500000,L000600000,  1"}));
    // A level line after the thresholds holds nothing that is read: it is damaged.
    ASSERT_EQ(Load(), kLoadReadPartly);
    EXPECT_EQ(LastLoadTally().damagedLines, 1);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 3);
    // The line holding entry i carries i / 4 + 1: entries 0 to 3 are 1 and entries 16 to 19 are 5.
    // The sevens of the surplus line must not appear.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g_rules.g_conditionLevels[std::size_t(i)], i / 4 + 1) << i;
    EXPECT_EQ(g_rules.g_consideredThreshold, 3);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 4);
    EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[2], false), "L000500000");
}

TEST_F(ConditionFileTest, FewerLevelLinesLeaveTheRestAsTheyWere) {
    // Differs from the default of 4, so a load that first restored the defaults would be noticed.
    g_rules.g_conditionLevels[12] = 7;
    // Two lines cover entries 0 to 7; entry 8 keeps its default 5 and entry 12 the 7 set above.
    WriteBytes(File(), CrLf({Header('G'), "  0,  0,  0,  0", "  0,  0,  0,  0"}));
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(g_rules.g_conditionLevels[7], 0);
    EXPECT_EQ(g_rules.g_conditionLevels[8], 5);
    EXPECT_EQ(g_rules.g_conditionLevels[12], 7);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 5);
}

TEST_F(ConditionFileTest, DamagedFieldsAndLinesKeepWhatWasThere) {
    const std::string longRule = "L000100000,L000200000,  2" + std::string(300, 'x');
    WriteBytes(File(),
               CrLf({Header('G'),
                     "***,  4,abc,  7",            // stars and letters keep their entries
                     "  5",                        // a truncated line sets what it has
                     "", "***,  8, 9x",             // a blank line is no level line; "9x" is no number
                     longRule,
                     "L000300000,L0004",           // truncated rule
                     "L000500000,L000600000,***",  // stars for a level
                     "L0007,L0008,x",              // a 5-byte rule without a level
                     "L\x82\xA0" "0000000,L\x82",   // a cut double-byte character
                     "L00090000\x82,L000900000,  1",
                     "L001000000,          ,  1"}));  // the second subject not chosen yet
    // Every damaged line is left out as a whole, but for the numbers of the level lines.
    ASSERT_EQ(Load(), kLoadReadPartly);
    // Three number lines and six rule lines. The empty line is not counted and takes no place
    // among the level lines, so "***,  8, 9x" fills the third group, entries 8 to 11.
    EXPECT_EQ(LastLoadTally().damagedLines, 9);
    // Stars leave the default 9 here, while the 4 and the 7 from the same line are taken: a bad
    // number spoils only its own entry.
    EXPECT_EQ(g_rules.g_conditionLevels[0], 9);
    EXPECT_EQ(g_rules.g_conditionLevels[1], 4);
    EXPECT_EQ(g_rules.g_conditionLevels[2], 3);
    EXPECT_EQ(g_rules.g_conditionLevels[3], 7);
    EXPECT_EQ(g_rules.g_conditionLevels[4], 5);
    EXPECT_EQ(g_rules.g_conditionLevels[5], 6);
    EXPECT_EQ(g_rules.g_conditionLevels[8], 5);
    // Entry 9 gets the 8 from the file, while its neighbours, given as stars and "9x", keep their
    // default 5.
    EXPECT_EQ(g_rules.g_conditionLevels[9], 8);
    EXPECT_EQ(g_rules.g_conditionLevels[10], 5);
    ASSERT_EQ(g_store.g_interSubjectRuleCount, 1);
    EXPECT_EQ(RuleCode(g_store.g_interSubjectRules[0], false), "L001000000");
    // Even a partial load leaves the flag clear, so the damaged lines are not lost to an automatic
    // save.
    EXPECT_EQ(g_store.g_rulesDirty, 0);
}

TEST_F(ConditionFileTest, MoreRulesThanTheTableHoldsIsReportedAndLosesNothing) {
    const int capacity = g_settings.g_interSubjectRuleCapacity;
    std::vector<std::string> lines{Header('G')};
    for (int i = 1; i <= capacity + 2; ++i) {
        // Starting from 1001 keeps the number at four digits, so every code is ten bytes long: i =
        // 1 gives L000100100.
        std::string n = std::to_string(1000 + i);
        lines.push_back("L000" + n + "00," + "L000" + n + "00,  1");
    }
    lines.insert(lines.end(), kLevelLines.begin(), kLevelLines.end());
    const std::string bytes = CrLf(lines);
    WriteBytes(File(), bytes);
    g_store.g_rulesDirty = 1;
    // The overflow is reported, but unlike a code list the file is read on to its end, since
    // levels and thresholds may follow the rules.
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, capacity);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 7);  // the lines after the rules were read
    // Set to 1 before the load and cleared by it, so the shortened rule table is not marked for
    // saving over the complete file.
    EXPECT_EQ(g_store.g_rulesDirty, 0);
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(ConditionFileTest, MissingOrForeignFile) {
    // Not the default 9, so that a kept value can be told from a restored one.
    g_rules.g_conditionLevels[0] = 4;
    g_store.g_interSubjectRuleCount = 2;
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(g_rules.g_conditionLevels[0], 4);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 0);

    // The level line is well formed, so entry 0 would become 1 if the lines under an unknown
    // header were read.
    WriteBytes(File(), CrLf({Header('Z'), "  1,  1,  1,  1"}));
    EXPECT_EQ(Load(), 2);
    EXPECT_EQ(g_rules.g_conditionLevels[0], 4);
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);
}

TEST_F(ConditionFileTest, FailedSavesKeepTheFileAndTheFlag) {
    const std::string old = CrLf({Header('G'), "  1,  1,  1,  1"});
    WriteBytes(File(), old);
    g_store.g_rulesDirty = 1;

    g_settings.g_updateSetting = kUpdateOff;
    EXPECT_EQ(SaveRules(dir_.path(), "KLMRULB0"), 1);
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);

    g_settings.g_updateSetting = 1;
    // The write breaks off after it has begun; the old bytes, the dirty flag and a folder with a
    // single file show that nothing half-written took the file's place.
    TestFileFaults().failWriteLine = 3;
    EXPECT_EQ(SaveRules(dir_.path(), "KLMRULB0"), 2);
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    EXPECT_EQ(FolderContents(dir_.path()).size(), 1u);
}

namespace {
// Blank levels and thresholds read as 0, a type-1 rule, and a rule whose second subject is blank:
// the file loads whole and is written back in the writer's layout.
TEST_F(ConditionFileTest, ValidVariantsLoadWholeAndAreResavedInTheWritersLayout) {
    // Blank numbers count as 0, unlike stars, which are damage and keep the old value. The other
    // levels rise from 1 to 19 by position, so a value put in the wrong place would show.
    WriteBytes(File(), CrLf({Header('1'), "  1,   ,  3,  4", "  5,  6,  7,  8", "  9, 10, 11, 12", " 13, 14, 15, 16",
                             " 17, 18, 19,   ", "   ,  5", "L0001,L0002,  2", "L0003,     ,   "}));
    ASSERT_EQ(Load(), kLoadRead);
    EXPECT_EQ(LastLoadTally().damagedLines, 0);
    g_settings.g_fileFormatType = 16;
    ASSERT_EQ(SaveRules(dir_.path(), "KLMRULB0"), 0);
    // The blanks come back as written zeros: entries 1 and 19, the first threshold and the level
    // of the second rule. Its missing subject becomes ten blanks instead of five.
    EXPECT_EQ(ReadBytes(File()),
              CrLf({Header('G'), "  1,  0,  3,  4", "  5,  6,  7,  8", "  9, 10, 11, 12", " 13, 14, 15, 16",
                    " 17, 18, 19,  0", "  0,  5", "L000100000,L000200000,  2", "L000300000,          ,  0"}));
}
}  // namespace
