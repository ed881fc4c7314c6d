/*
 * Shows the rules that keep one subject from following another, and edits them directly in the
 * store. Each edit is followed by MarkConditionFileEdited at the level for a changed order of
 * placement. SubjectPairPicker makes a rule in two picks: the first appends it with a blank second
 * code, the second completes the last rule of the table. Finish has to be called when the picking
 * ends, so that a half-made rule does not stay behind.
 */
#include "models/creation/inter_subject_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/master/code_dict.h"
#include "data/master/rooms.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/creation/creation_conditions.h"

namespace {

constexpr char kHeader[] = "\x89\xC8\x96\xDA@    @\x89\xC8\x96\xDA@    @\x8F\xF0\x8C\x8F@";  // 科目@    @科目@    @条件@
constexpr char kAfter[] = " \x82\xCC\x82\xA0\x82\xC6\x82\xC9 ";                          //  のあとに
constexpr char kDoNotSet[] = " \x82\xF0\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82\xA2 ";       //  を設定しない
// Indexed by the rule's level, so the order must follow InterSubjectLevel. Each text is padded to
// 10 bytes, the width of its column.
constexpr const char* kLevelTexts[3] = {
    " off      ",
    " \x8Dl\x97\xB6     ",  //  考慮
    " \x90\xE2\x91\xCE     ",  //  絶対
};

// How far the derived tables are out of date after a change of the rules.
constexpr int kOrderChanged = 2;

// The first character of the code is left out of the comparison, so it may be anything.
bool IsPlaceholder(const SubjectNameRec& rec) { return std::memcmp(rec.code + 1, "999999999", 9) == 0; }

// The upper limit keeps the width within the 24-byte buffer of SubjectNameText, and the lower one
// leaves a column even when the setting is 0.
int NameWidth() { return std::clamp(g_settings.g_subjectNameLen, 1, 20); }

// The subject name of a code, cut to the list's width.
std::string SubjectNameText(const char* code) {
    std::array<char, 24> name;
    std::memset(name.data(), ' ', sizeof name);
    // A blank code, as in a rule that has only its first subject, is not looked up and shows as
    // spaces.
    if (code[0] != ' ') LookupCodeName(code, name);
    std::string text(std::size_t(NameWidth()), ' ');
    CopySjisText(text.data(), name.data(), NameWidth());
    return text;
}

bool HasSecondSubject(const InterSubjectRuleRec& rule) { return std::memcmp(rule.secondCode, "     ", 5) != 0; }

}  // namespace

std::string InterSubjectRuleHeader() { return kHeader; }

// The fixed widths 10, 14 and 10 are the byte lengths of kAfter, kDoNotSet and the level texts,
// and have to change with them.
std::vector<int> InterSubjectRuleColumnWidths() { return {NameWidth(), 10, NameWidth(), 14, 10}; }

std::vector<std::string> InterSubjectRuleCells(int n) {
    InterSubjectRuleRec rule{};
    if (GetInterSubjectRule(n, rule) != 0) return {};
    // The level is used as an index below, so a stored value outside 0 to 2 is shown as off.
    const int level = rule.level >= RULE_OFF && rule.level <= RULE_ABSOLUTE ? rule.level : RULE_OFF;
    return {SubjectNameText(rule.firstCode), kAfter, SubjectNameText(rule.secondCode), kDoNotSet, kLevelTexts[level]};
}

int PickableSubjectCount() {
    const auto& d = g_store;
    // PickableSubjectCode applies the same cap and the same placeholder test; the two must agree,
    // or the rows of the list would no longer match the codes.
    const int n = std::min(d.g_subjectNameCount, int(d.g_subjectNames.size()));
    return int(std::count_if(d.g_subjectNames.begin(), d.g_subjectNames.begin() + n,
                             [](const SubjectNameRec& r) { return !IsPlaceholder(r); }));
}

const char* PickableSubjectCode(int row) {
    const auto& d = g_store;
    const int n = std::min(d.g_subjectNameCount, int(d.g_subjectNames.size()));
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const SubjectNameRec& rec = d.g_subjectNames[std::size_t(i)];
        if (IsPlaceholder(rec)) continue;
        // k counts only the names offered: with a placeholder at table index 0, row 0 is index 1.
        // The pointer leads into g_store and is good only while that table stays unchanged.
        if (k++ == row) return rec.code;
    }
    return nullptr;
}

int CycleInterSubjectRuleLevel(int n) {
    InterSubjectRuleRec rule{};
    if (GetInterSubjectRule(n, rule) != 0) return -1;
    // Levels go 0, 1, 2 and back to 0; a stored value out of range, such as 5, also starts again
    // at 0.
    rule.level = rule.level >= RULE_ABSOLUTE || rule.level < RULE_OFF ? RULE_OFF : rule.level + 1;
    if (PutInterSubjectRule(n, rule) != 0) return -1;
    MarkConditionFileEdited(kOrderChanged);
    return rule.level;
}

int RemoveInterSubjectRule(int n) {
    if (DeleteInterSubjectRule(n) != 0) return -1;
    MarkConditionFileEdited(kOrderChanged);
    return 0;
}

SubjectPairPicker::Result SubjectPairPicker::Pick(int row) {
    const char* code = PickableSubjectCode(row);
    if (!code) return NOTHING_PICKED;
    if (step_ == 1) {
        // The step moves on before the append is tried, so the picks keep alternating between A
        // and B even when A is refused.
        step_ = 2;
        InterSubjectRuleRec rule{};
        rule.level = RULE_OFF;
        std::memcpy(rule.firstCode, code, CODE_LEN);
        std::memset(rule.secondCode, ' ', CODE_LEN);
        firstRefused_ = AppendInterSubjectRule(rule) != 0;
        if (firstRefused_) return FIRST_REFUSED;
        MarkConditionFileEdited(kOrderChanged);
        return PICKED_FIRST;
    }
    step_ = 1;
    // Subject B belongs to the rule the pick of A made; when A was refused there is none, and the
    // last rule of the table is another one.
    if (firstRefused_) {
        firstRefused_ = false;
        return SECOND_SKIPPED;
    }
    // The rule started by the first pick is found only by being the last one, so no rule may be
    // added or deleted between the two picks.
    const int last = g_store.g_interSubjectRuleCount;
    InterSubjectRuleRec rule{};
    if (GetInterSubjectRule(last, rule) != 0) return SECOND_SKIPPED;
    std::memcpy(rule.secondCode, code, CODE_LEN);
    rule.level = RULE_CONSIDERED;
    static_cast<void>(PutInterSubjectRule(last, rule));
    MarkConditionFileEdited(kOrderChanged);
    return PICKED_SECOND;
}

int SubjectPairPicker::Finish() {
    const int last = g_store.g_interSubjectRuleCount;
    InterSubjectRuleRec rule{};
    // The blank second code decides, not step_, so a complete last rule is left alone.
    if (GetInterSubjectRule(last, rule) != 0 || HasSecondSubject(rule)) return 0;
    if (RemoveInterSubjectRule(last) != 0) return 0;
    step_ = 1;
    firstRefused_ = false;
    return 1;
}
