/*
 * Reads and changes the condition levels, the two thresholds that class them, and the on/off
 * options kept in the same array. The setters write straight into g_rules and then call
 * MarkConditionFileEdited, which marks the conditions for saving and raises the data change level.
 * Classes are worked out on each call, so moving a threshold reclasses the rows without touching
 * their levels.
 */
#include "models/creation/creation_conditions.h"

#include <algorithm>

#include "data/files/condition_file.h"
#include "data/master/record_table.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"

namespace {

// The saver's number of the conditions file.
constexpr int kConditionsFile = 14;
// The option entries of the levels.
constexpr int kFirstOption = 15;
constexpr int kOptionCount = 3;
// How far the derived tables are out of date after a change of the conditions: the timetable is to
// be scored again.
constexpr int kScoresChanged = 1;

}  // namespace

void MarkConditionFileEdited(int changeLevel) {
    g_store.g_rulesDirty = 1;
    MarkTableEdited(kConditionsFile);
    RaiseDataChangeLevel(changeLevel);
}

int ConditionFieldValue(int field) {
    const auto& r = g_rules;
    if (field == CONDITION_FIELD_CONSIDERED) return r.g_consideredThreshold;
    if (field == CONDITION_FIELD_ABSOLUTE) return r.g_absoluteThreshold;
    return field >= 0 && field < kConditionRows ? r.g_conditionLevels[std::size_t(field)] : 0;
}

// Returns the value really stored, which may differ from the one passed, or -1 with nothing
// changed when either argument is out of range.
int StoreConditionField(int field, int value) {
    if (field < 0 || field >= kConditionFieldCount) return -1;
    if (value < kConditionValueMin || value > kConditionValueMax) return -1;
    auto& r = g_rules;
    if (field == CONDITION_FIELD_CONSIDERED) {
        // The new value gives way, not the other threshold: with absolute at 3, a 4 becomes 2.
        if (value >= r.g_absoluteThreshold) value = r.g_absoluteThreshold - 1;
        // The floor of 1 keeps level 0 below this threshold.
        value = std::max(value, 1);
        r.g_consideredThreshold = value;
    } else if (field == CONDITION_FIELD_ABSOLUTE) {
        if (value <= r.g_consideredThreshold) value = r.g_consideredThreshold + 1;
        value = std::min(value, kConditionValueMax);
        r.g_absoluteThreshold = value;
    } else {
        r.g_conditionLevels[std::size_t(field)] = value;
    }
    MarkConditionFileEdited(kScoresChanged);
    return value;
}

int ConditionOption(int option) {
    return option >= 0 && option < kOptionCount ? g_rules.g_conditionLevels[std::size_t(kFirstOption + option)] : 0;
}

int StoreConditionOption(int option, bool on) {
    if (option < 0 || option >= kOptionCount) return 0;
    int& entry = g_rules.g_conditionLevels[std::size_t(kFirstOption + option)];
    const int value = on ? 1 : 0;
    // An unchanged option returns 0, as a bad index does, and leaves the file unmarked.
    if (entry == value) return 0;
    entry = value;
    MarkConditionFileEdited(kScoresChanged);
    return 1;
}

int ConditionClassOf(int row) {
    const int level = ConditionFieldValue(row);
    // Tested first, because a level this high normally reaches the considered threshold too.
    if (level >= g_rules.g_absoluteThreshold) return CONDITION_ABSOLUTE;
    if (level >= g_rules.g_consideredThreshold) return CONDITION_CONSIDERED;
    return CONDITION_IGNORED;
}
