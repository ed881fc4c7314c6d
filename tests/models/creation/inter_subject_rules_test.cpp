// The inter-subject rules: rules made by picking A then B (several in one visit), a rule left with
// A only removed when the dialog closes, a full table refusing A and then leaving every rule alone
// at the pick of B, the level cycled off, 考慮, 絶対, and the list's cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/master/rooms.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "models/creation/inter_subject_rules.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

using namespace engine_test;

namespace {

// Drives the rule dialog's logic without a dialog. SubjectPairPicker turns alternate picks of
// subject rows into the A and B of a rule in the global store, and Finish drops a rule that never
// got its B. Other functions change a rule's level, remove it and give its list cells. Rules are
// numbered from 1, while picked rows start at 0. SetUp builds three lessons with different
// subjects, which supply the three rows.
class InterSubjectRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        SchoolSpec spec;
        spec.lessons = {{{1}, {1}, 1, 1, 1}, {{1}, {1}, 1, 1, 2}, {{1}, {1}, 1, 1, 3}};
        BuildSchool(spec);
        g_settings.g_subjectNameLen = 8;
    }
    void TearDown() override { ResetAllState(); }

    static InterSubjectRuleRec Rule(int n) {
        InterSubjectRuleRec rule{};
        EXPECT_EQ(GetInterSubjectRule(n, rule), 0);
        return rule;
    }
    static std::string Codes(int n) {
        const InterSubjectRuleRec rule = Rule(n);
        // The codes are read as exactly ten bytes each, so the result does not depend on a
        // terminating zero.
        return std::string(rule.firstCode, 10) + ">" + std::string(rule.secondCode, 10);
    }
};

TEST_F(InterSubjectRulesTest, PairsArePickedAOneAfterTheOtherAndAHalfRuleGoesAtTheClose) {
    ASSERT_EQ(PickableSubjectCount(), 3);
    SubjectPairPicker picker;
    // Picking A adds the rule to the store at once, switched off. Picking B completes it and
    // raises the level to considered.
    EXPECT_EQ(picker.Pick(0), SubjectPairPicker::PICKED_FIRST);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 1);
    EXPECT_EQ(Rule(1).level, RULE_OFF);
    EXPECT_EQ(picker.Pick(2), SubjectPairPicker::PICKED_SECOND);
    // Rows 0 and 2 give the first and third subject codes.
    EXPECT_EQ(Codes(1), "L000000001>L000000003");
    EXPECT_EQ(Rule(1).level, RULE_CONSIDERED);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    EXPECT_GE(g_flags.g_dataChangeLevel, 2);

    EXPECT_EQ(picker.Pick(1), SubjectPairPicker::PICKED_FIRST);
    // A pick outside the three rows does not use up the turn: the picker still waits for B, and
    // the next valid pick completes the rule.
    EXPECT_EQ(picker.Pick(7), SubjectPairPicker::NOTHING_PICKED) << "no subject at that row";
    EXPECT_EQ(picker.Pick(0), SubjectPairPicker::PICKED_SECOND);
    EXPECT_EQ(Codes(2), "L000000002>L000000001");

    // A third rule left with A only goes when the dialog closes; complete rules stay.
    EXPECT_EQ(picker.Pick(2), SubjectPairPicker::PICKED_FIRST);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 3);
    // Finish returns how many rules it removed, so a second call finds nothing and returns 0.
    EXPECT_EQ(picker.Finish(), 1);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 2);
    EXPECT_EQ(picker.Finish(), 0);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 2);
}

TEST_F(InterSubjectRulesTest, AFullTableRefusesAAndThePickOfBLeavesEveryRuleAlone) {
    // The capacity and the size of the rule table are lowered together, so that one complete rule
    // fills it.
    g_settings.g_interSubjectRuleCapacity = 1;
    g_store.g_interSubjectRules.resize(1);
    SubjectPairPicker picker;
    ASSERT_EQ(picker.Pick(0), SubjectPairPicker::PICKED_FIRST);
    ASSERT_EQ(picker.Pick(1), SubjectPairPicker::PICKED_SECOND);
    const std::string kept = Codes(1);

    // The refused A still uses its turn. The next pick counts as a B with no new rule to go to,
    // and writing it to the last rule would damage rule 1.
    EXPECT_EQ(picker.Pick(2), SubjectPairPicker::FIRST_REFUSED);
    EXPECT_EQ(picker.Pick(2), SubjectPairPicker::SECOND_SKIPPED);
    EXPECT_EQ(Codes(1), kept) << "the last rule is not overwritten";
    EXPECT_EQ(Rule(1).level, RULE_CONSIDERED);
    EXPECT_EQ(picker.Finish(), 0);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 1);
    // The picks go on alternating.
    EXPECT_EQ(picker.Step(), 1);
}

TEST_F(InterSubjectRulesTest, TheLevelCyclesAndARuleIsDeletedWithItsCells) {
    SubjectPairPicker picker;
    picker.Pick(0);
    picker.Pick(1);
    // The two picks marked the rules as changed; clearing the flag shows that cycling the level
    // marks them by itself.
    g_store.g_rulesDirty = 0;
    // A new rule starts at considered, so the cycle runs absolute, off, considered. Rule 2 does
    // not exist and gives -1.
    EXPECT_EQ(CycleInterSubjectRuleLevel(1), RULE_ABSOLUTE);
    EXPECT_EQ(g_store.g_rulesDirty, 1);
    EXPECT_EQ(CycleInterSubjectRuleLevel(1), RULE_OFF);
    EXPECT_EQ(CycleInterSubjectRuleLevel(1), RULE_CONSIDERED);
    EXPECT_EQ(CycleInterSubjectRuleLevel(2), -1);

    const std::vector<std::string> cells = InterSubjectRuleCells(1);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(Utf8(cells[0]), "S1      ");
    EXPECT_EQ(Utf8(cells[1]), " のあとに ");
    EXPECT_EQ(Utf8(cells[2]), "S2      ");
    EXPECT_EQ(Utf8(cells[3]), " を設定しない ");
    EXPECT_EQ(Utf8(cells[4]), " 考慮     ");
    // Widths are in bytes, two for each Japanese character. The fourth cell has six such
    // characters and two spaces, which makes 14; the subject columns take the name length of 8 set
    // in SetUp.
    EXPECT_EQ(InterSubjectRuleColumnWidths(), (std::vector<int>{8, 10, 8, 14, 10}));

    // A number past the last rule is refused with -1 and removes nothing, so rule 1 is still there
    // for the next call.
    EXPECT_EQ(RemoveInterSubjectRule(2), -1);
    EXPECT_EQ(RemoveInterSubjectRule(1), 0);
    EXPECT_EQ(g_store.g_interSubjectRuleCount, 0);
    EXPECT_TRUE(InterSubjectRuleCells(1).empty());
}

}  // namespace
