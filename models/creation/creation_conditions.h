#pragma once
// The creation conditions screen (作成条件設定): the levels (優先度, 0 to 9) of the fifteen weighted
// conditions, the two thresholds 考慮条件 and 絶対条件 that class the levels, and the three counting
// options. Every edit goes into the conditions (g_rules) at once, marks the conditions file
// modified and tells the creation screens that the scores are to be computed again.

// The value fields of the screen: 0 to 14 the levels of the conditions in their order, then the
// two thresholds.
inline constexpr int kConditionRows = 15;
inline constexpr int CONDITION_FIELD_CONSIDERED = 15;
inline constexpr int CONDITION_FIELD_ABSOLUTE = 16;
inline constexpr int kConditionFieldCount = 17;
// The range the keypad offers for every field.
inline constexpr int kConditionValueMin = 0;
inline constexpr int kConditionValueMax = 9;

// The value a field shows.
int ConditionFieldValue(int field);

// Stores a value entered for a field. A value outside 0 to 9 is refused (-1, nothing changes), as
// the keypad refuses it. The thresholds keep their order: the considered threshold becomes at least
// 1 and stays below the absolute one, the absolute threshold stays above the considered one and at
// most 9. The conditions file is marked modified (also when the value is the same) and edited. The
// value stored.
int StoreConditionField(int field, int value);

// The three options, 0 to 2 (会議を含める, 昼休みで途切る, 学活・道徳を担任の授業に数える): 1 on, 0 off.
int ConditionOption(int option);
// Stores an option; the conditions file is marked modified only when the option changes. 1 when it
// changed.
int StoreConditionOption(int option, bool on);

// Every edit of the conditions file (levels, thresholds, options, inter-subject rules): the file is
// marked modified and edited, and g_dataChangeLevel is raised to at least changeLevel (1 the scores
// are to be computed again, 2 the order of placement changed) without lowering a level a change of
// the records has set.
void MarkConditionFileEdited(int changeLevel);

// How a condition's name is coloured under the current thresholds.
enum ConditionClass : int {
    CONDITION_IGNORED = 0,     // below the considered threshold (blue)
    CONDITION_CONSIDERED = 1,  // from the considered threshold (orange)
    CONDITION_ABSOLUTE = 2,    // from the absolute threshold (red)
};
int ConditionClassOf(int row);
