// The creation conditions: values stored as entered within 0 to 9, the thresholds kept in order,
// values outside the keypad's range refused, the options marked modified only when they change,
// and the names classed by the thresholds.
#include <gtest/gtest.h>

#include "data/files/condition_file.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "models/creation/creation_conditions.h"

namespace {

// Checks how an entered creation condition reaches the global rules. StoreConditionField returns
// the value it really stored, which may differ from the one entered, or -1 when it refuses;
// StoreConditionOption returns whether the option changed. The tests then read the rules, the
// dirty flag and the data change level, and finally check how ConditionClassOf sorts levels by the
// two thresholds. Each test starts from reset state.
class CreationConditionsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllState(); }
    void TearDown() override { ResetAllState(); }
};

TEST_F(CreationConditionsTest, ThresholdsKeepTheirOrderAndValuesOutsideTheRangeAreRefused) {
    // A threshold entered on the wrong side of the other is moved next to it, not refused. With 2
    // and 5, entering 9 as considered stores 4, one below absolute; entering 0 as absolute stores
    // 3, one above considered. Considered also stops at 1, so 0 becomes 1.
    const struct {
        int considered, absolute;  // before
        int field, entered;
        int stored;                 // -1: refused
        int consideredAfter, absoluteAfter;
    } cases[] = {
        {2, 5, CONDITION_FIELD_CONSIDERED, 0, 1, 1, 5},
        {2, 5, CONDITION_FIELD_CONSIDERED, 4, 4, 4, 5},
        {2, 5, CONDITION_FIELD_CONSIDERED, 5, 4, 4, 5},
        {2, 5, CONDITION_FIELD_CONSIDERED, 9, 4, 4, 5},
        {2, 5, CONDITION_FIELD_ABSOLUTE, 2, 3, 2, 3},
        {2, 5, CONDITION_FIELD_ABSOLUTE, 0, 3, 2, 3},
        {2, 5, CONDITION_FIELD_ABSOLUTE, 9, 9, 2, 9},
        {2, 5, CONDITION_FIELD_ABSOLUTE, 10, -1, 2, 5},
        {2, 5, CONDITION_FIELD_CONSIDERED, -1, -1, 2, 5},
        {2, 5, 3, 12, -1, 2, 5},
    };
    for (const auto& c : cases) {
        // Reset for each row, or the dirty flag set by an accepted row would still be 1 at a
        // refused one.
        ResetAllState();
        g_rules.g_consideredThreshold = c.considered;
        g_rules.g_absoluteThreshold = c.absolute;
        // Storing a threshold, or refusing field 3, must leave all the condition levels as they
        // were.
        const auto levels = g_rules.g_conditionLevels;
        EXPECT_EQ(StoreConditionField(c.field, c.entered), c.stored) << c.field << " " << c.entered;
        EXPECT_EQ(g_rules.g_consideredThreshold, c.consideredAfter) << c.field << " " << c.entered;
        EXPECT_EQ(g_rules.g_absoluteThreshold, c.absoluteAfter) << c.field << " " << c.entered;
        EXPECT_EQ(g_rules.g_conditionLevels, levels);
        // An adjusted value counts as stored and marks the rules; only a refusal leaves the flag
        // at 0.
        EXPECT_EQ(g_store.g_rulesDirty, c.stored >= 0 ? 1 : 0) << c.field << " " << c.entered;
    }
}

TEST_F(CreationConditionsTest, ALevelIsStoredAndTheSameValueStillMarksTheFile) {
    g_flags.g_dataChangeLevel = 0;
    EXPECT_EQ(StoreConditionField(3, g_rules.g_conditionLevels[3]), g_rules.g_conditionLevels[3]);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 1) << "the scores are to be computed again";
    EXPECT_EQ(StoreConditionField(14, 7), 7);
    EXPECT_EQ(ConditionFieldValue(14), 7);
    // A change of the records waiting for its relink is not forgotten.
    g_flags.g_dataChangeLevel = 3;
    StoreConditionField(0, 8);
    EXPECT_EQ(g_flags.g_dataChangeLevel, 3);
}

TEST_F(CreationConditionsTest, AnOptionMarksTheFileOnlyWhenItChanges) {
    // The rest relies on option 1 being on after a reset: storing true is then no change, and
    // storing false is one.
    ASSERT_EQ(ConditionOption(1), 1);
    EXPECT_EQ(StoreConditionOption(1, true), 0);
    EXPECT_EQ(g_store.g_rulesDirty, 0);
    EXPECT_EQ(StoreConditionOption(1, false), 1);
    EXPECT_EQ(g_rules.g_optionBreakEndsRun(), 0);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
}

TEST_F(CreationConditionsTest, NamesAreClassedByTheThresholds) {
    g_rules.g_consideredThreshold = 3;
    g_rules.g_absoluteThreshold = 6;
    // A level equal to a threshold belongs to the higher class: with 3 and 6, level 3 is
    // considered, 5 still is, and 6 is absolute. Level 0 is ignored.
    g_rules.g_conditionLevels[0] = 0;
    g_rules.g_conditionLevels[1] = 3;
    g_rules.g_conditionLevels[2] = 5;
    g_rules.g_conditionLevels[3] = 6;
    EXPECT_EQ(ConditionClassOf(0), CONDITION_IGNORED);
    EXPECT_EQ(ConditionClassOf(1), CONDITION_CONSIDERED);
    EXPECT_EQ(ConditionClassOf(2), CONDITION_CONSIDERED);
    EXPECT_EQ(ConditionClassOf(3), CONDITION_ABSOLUTE);
}

}  // namespace
