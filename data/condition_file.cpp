#include "data/condition_file.h"

#include <algorithm>
#include <cstring>

#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

RuleState g_rules;

namespace {
StateResetter resetter([] { g_rules = RuleState{}; });

// A number field as IntToField writes it: blanks, an optional minus, digits, blanks. False for a
// field without digits or with any other byte ("***" of a number that did not fit).
bool ReadNumberField(const char* text, int n, int& value) {
    int i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = i < n && text[i] == '-';
    if (negative) ++i;
    int digits = 0;
    long long v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) v = v * 10 + (text[i] - '0');
    while (i < n && text[i] == ' ') ++i;
    if (digits == 0 || i < n) return false;
    value = int(negative ? -v : v);
    return true;
}

bool IsBlank(const char* text, int n) {
    for (int i = 0; i < n; ++i)
        if (text[i] != ' ') return false;
    return true;
}

// A 5-byte code widened; a blank field stays blank (a rule whose second subject is not chosen yet).
void WidenField(const char* code5, char* code10) {
    if (IsBlank(code5, 5)) std::memset(code10, ' ', CODE_LEN);
    else WidenCode(code5, code10);
}

std::string Field(int value, int n) {
    std::string field(std::size_t(n), ' ');
    IntToField(value, n, field.data());
    return field;
}
}  // namespace

void ParseConditionLevelLine(int lineNumber, const char* line) {
    auto& r = g_rules;
    if (lineNumber >= 1 && lineNumber <= kConditionLevelLines) {
        for (int k = 0; k < 4; ++k)
            ReadNumberField(line + 4 * k, 3, r.g_conditionLevels[std::size_t(4 * (lineNumber - 1) + k)]);
    } else if (lineNumber == kThresholdLine) {
        ReadNumberField(line, 3, r.g_consideredThreshold);
        ReadNumberField(line + 4, 3, r.g_absoluteThreshold);
    }
}

int ParseInterSubjectRuleLine(const char* line, InterSubjectRuleRec* rule) {
    InterSubjectRuleRec parsed{};
    if (line[5] == ',') {
        if (line[11] != ',' || !ReadNumberField(line + 12, 3, parsed.level)) return -1;
        WidenField(line, parsed.firstCode);
        WidenField(line + 6, parsed.secondCode);
    } else {
        if (line[10] != ',' || line[21] != ',' || !ReadNumberField(line + 22, 3, parsed.level)) return -1;
        std::memcpy(parsed.firstCode, line, CODE_LEN);
        std::memcpy(parsed.secondCode, line + 11, CODE_LEN);
    }
    *rule = parsed;
    return 0;
}

std::string FormatConditionLevelLine(int lineNumber) {
    const auto& r = g_rules;
    if (lineNumber == kThresholdLine) return Field(r.g_consideredThreshold, 3) + "," + Field(r.g_absoluteThreshold, 3);
    std::string line;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) line += ',';
        line += Field(r.g_conditionLevels[std::size_t(4 * (lineNumber - 1) + k)], 3);
    }
    return line;
}

std::string FormatInterSubjectRuleLine(const InterSubjectRuleRec& rule, int codeWidth) {
    if (codeWidth == 5) {
        char first[5], second[5];
        NarrowCode(rule.firstCode, first);
        NarrowCode(rule.secondCode, second);
        return std::string(first, 5) + "," + std::string(second, 5) + "," + Field(rule.level, 3);
    }
    return std::string(rule.firstCode, CODE_LEN) + "," + std::string(rule.secondCode, CODE_LEN) + "," +
           Field(rule.level, 3);
}

int LoadRules(const fs::path& folder, const std::string& baseName) {
    auto& d = g_store;
    d.g_interSubjectRuleCount = 0;
    const int capacity = std::min<int>(g_settings.g_interSubjectRuleCapacity, int(d.g_interSubjectRules.size()));
    int levelLine = 0;
    bool dropped = false;
    auto parse = [&](const char* line, int) {
        if (line[0] == CODE_KIND_SUBJECT) {
            InterSubjectRuleRec rule{};
            if (ParseInterSubjectRuleLine(line, &rule) != 0) return 0;
            if (d.g_interSubjectRuleCount >= capacity) {
                dropped = true;
                return 0;
            }
            d.g_interSubjectRules[std::size_t(d.g_interSubjectRuleCount++)] = rule;
        } else if (!IsBlank(line, kDataLineWidth)) {
            // Rule lines may stand anywhere; the other lines are numbered in the order met.
            ParseConditionLevelLine(++levelLine, line);
        }
        return 0;
    };
    int formatType = 0;
    int result = LoadDataFileWith(folder, baseName, "科目間条件", parse, &formatType);
    if (result != 0) return result;
    // Rules read in the 5-byte layout are written again in the current one; a table that could not
    // take every rule is left unmarked so that no save drops the rules beyond it.
    d.g_rulesDirty = (formatType == 1 && !dropped) ? 1 : 0;
    return dropped ? -1 : 0;
}

int SaveRules(const fs::path& folder, const std::string& baseName) {
    const int width = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType));
    return SaveDataFileWith(folder, baseName, g_store.g_rulesDirty, [width](TextFileWriter& out) {
        for (int n = 1; n <= kThresholdLine; ++n)
            if (!out.WriteLine(FormatConditionLevelLine(n))) return false;
        const auto& d = g_store;
        for (int i = 0; i < d.g_interSubjectRuleCount && std::size_t(i) < d.g_interSubjectRules.size(); ++i)
            if (!out.WriteLine(FormatInterSubjectRuleLine(d.g_interSubjectRules[std::size_t(i)], width))) return false;
        return true;
    });
}
