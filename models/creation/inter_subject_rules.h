#pragma once
// The inter-subject conditions screen (科目間条件設定): the rules "after subject A, do not set
// subject B", each off, 考慮 or 絶対. New rules are made by picking two subject names one after the
// other (A, B, A, B ...); the list cycles a rule's level and deletes rules. Every change goes into
// the rules at once and marks the conditions file modified.
#include <string>
#include <vector>

// Levels of a rule.
enum InterSubjectLevel : int {
    RULE_OFF = 0,
    RULE_CONSIDERED = 1,  // 考慮
    RULE_ABSOLUTE = 2,    // 絶対
};

// The list's header, its column widths in characters, and the five cells of rule n (1-based):
// the name of A, " のあとに ", the name of B, " を設定しない ", the level (Shift-JIS).
std::string InterSubjectRuleHeader();
std::vector<int> InterSubjectRuleColumnWidths();
inline constexpr int kInterSubjectLevelColumn = 4;
std::vector<std::string> InterSubjectRuleCells(int n);

// The subject names a pick offers, in table order (the placeholder subject left out), and the code
// of the one at row (0-based); nullptr outside them.
int PickableSubjectCount();
const char* PickableSubjectCode(int row);

// Steps the level of rule n: off, 考慮, 絶対, off. The new level; -1 for a rule that does not exist.
int CycleInterSubjectRuleLevel(int n);
// Deletes rule n (the later rules move up). 0, or -1 for a rule that does not exist.
[[nodiscard]] int RemoveInterSubjectRule(int n);

// The picking of the subject list dialog (科目一覧): the first pick appends a rule with subject A
// only, the second gives the last rule its subject B at 考慮, and so on.
class SubjectPairPicker {
public:
    enum Result : int {
        PICKED_FIRST = 1,     // a rule with A only was appended
        PICKED_SECOND = 2,    // the last rule got its B
        FIRST_REFUSED = -1,   // the table is full: nothing appended
        SECOND_SKIPPED = -2,  // the pick after a refused A: no rule is touched
        NOTHING_PICKED = 0,   // no subject at that row
    };
    // Picks the subject of a row of the list (PickableSubjectCode).
    Result Pick(int row);
    // 1 when the next pick is subject A, 2 when it is subject B.
    int Step() const { return step_; }
    // The dialog closes: a last rule left with A only goes. 1 when one went.
    int Finish();

private:
    int step_ = 1;
    bool firstRefused_ = false;
};
