#pragma once
// The creation-condition file KLMRULB0.DAT: the levels (優先度) of the fifteen weighted creation
// conditions and the three counting options, the two thresholds that classify a cell's score, and
// the inter-subject rules (科目間条件, g_store.g_interSubjectRules). One modified flag,
// g_store.g_rulesDirty, covers the whole file.
#include <array>
#include <string>

#include "data/files/data_file.h"
#include "data/records.h"

struct RuleState {
    // Entries 0 to 14: the condition levels in the order of g_conditionNames; 15 to 17: the
    // options (1 = on); 18 and 19 are kept with them.
    std::array<int, 20> g_conditionLevels{9, 6, 3, 2, 2, 6, 6, 6, 5, 4, 5, 2, 4, 2, 1, 1, 1, 1, 1, 1};
    int g_consideredThreshold = 2;  // 考慮: a score from here on is a considered violation (△)
    int g_absoluteThreshold = 5;    // 絶対: a score from here on is an absolute violation (×)
    int g_conditionCount = 15;

    // Meetings count in a teacher's daily and consecutive limits.
    int& g_optionMeetingsInLimits() { return g_conditionLevels[15]; }
    int g_optionMeetingsInLimits() const { return g_conditionLevels[15]; }
    // The lunch break ends a run of consecutive periods.
    int& g_optionBreakEndsRun() { return g_conditionLevels[16]; }
    int g_optionBreakEndsRun() const { return g_conditionLevels[16]; }
    // Ｈ．Ｒ．and 道徳 slots of the homeroom class count as lessons of the homeroom teacher.
    int& g_optionHomeroomSlots() { return g_conditionLevels[17]; }
    int g_optionHomeroomSlots() const { return g_conditionLevels[17]; }
};
extern RuleState g_rules;

// Level lines 1 to 5 hold four levels each, line 6 the two thresholds.
inline constexpr int kConditionLevelLines = 5;
inline constexpr int kThresholdLine = 6;

// 0 loaded; 1 file missing or empty (levels and thresholds keep their values); 2 not a data file;
// -1 more rules than the table holds (the rules beyond it are not loaded, everything else is).
[[nodiscard]] int LoadRules(const fs::path& folder, const std::string& baseName);
// 0 written; 1 refused or not creatable; 2 write error.
[[nodiscard]] int SaveRules(const fs::path& folder, const std::string& baseName);

// The parsers read a line window of at least 25 bytes (the loader's 256-byte window).
// True when a line of length bytes is whole level line n: four numbers (two on the threshold line
// 6) with their commas and nothing after them; false for any line after 6.
bool IsConditionLevelLine(int lineNumber, const char* line, int length);
// True when a line of length bytes is a whole rule line of either code width: a subject-name code,
// a second one or blanks, the level, and nothing after it.
bool IsInterSubjectRuleLine(const char* line, int length);
// Level line n (1 to 6) into the levels or thresholds; a field that holds no number (blanks, "***",
// other bytes) leaves its entry as it was. Lines after 6 set nothing.
void ParseConditionLevelLine(int lineNumber, const char* line);
// A rule line in the 10-byte form, or the 5-byte form (comma at byte 5) with its codes widened.
// 0 parsed; -1 a damaged line (a separator missing or a level that is no number).
int ParseInterSubjectRuleLine(const char* line, InterSubjectRuleRec* rule);
// Level line n (1 to 5), or the threshold line (6).
std::string FormatConditionLevelLine(int lineNumber);
// A rule line with codes of codeWidth bytes (5 or 10).
std::string FormatInterSubjectRuleLine(const InterSubjectRuleRec& rule, int codeWidth);
