#include "data/files/condition_file.h"

#include <algorithm>
#include <cstring>

#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

RuleState g_rules;

namespace {
StateResetter resetter([] { g_rules = RuleState{}; });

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

namespace {
bool ReadsSubjectOrBlank(const char* field, int width, char kind) {
    // The second subject may not be chosen yet.
    return IsBlank(field, width) || IsCodeField(field, width, kind);
}

// The fields of the level lines (four levels, or the two thresholds) and of a rule line in both
// code widths, as the reader reads them: a blank number reads as 0.
constexpr LineField kLevelFields[] = {{0, 3, ReadsNumber, 0}, {4, 3, ReadsNumber, 0}, {8, 3, ReadsNumber, 0},
                                      {12, 3, ReadsNumber, 0}};
constexpr LineField kThresholdFields[] = {{0, 3, ReadsNumber, 0}, {4, 3, ReadsNumber, 0}};
constexpr LineField kRuleFields[] = {{0, 10, ReadsCode, CODE_KIND_SUBJECT},
                                     {11, 10, ReadsSubjectOrBlank, CODE_KIND_SUBJECT},
                                     {22, 3, ReadsNumber, 0}};
constexpr LineField kNarrowRuleFields[] = {{0, 5, ReadsCode, CODE_KIND_SUBJECT},
                                           {6, 5, ReadsSubjectOrBlank, CODE_KIND_SUBJECT},
                                           {12, 3, ReadsNumber, 0}};
const LineField* RuleFieldsOf(const char* line) { return line[5] == ',' ? kNarrowRuleFields : kRuleFields; }
constexpr int kRuleFieldCount = 3;
int RuleLineLength(const LineField* fields) { return fields[2].column + 3; }
}  // namespace

namespace {
// Sets the entries of a level line from the fields that hold numbers; in a whole line a blank
// field reads as 0, in a damaged one it keeps its entry, as stars and letters do.
void ReadLevelFields(int lineNumber, const char* line, bool whole) {
    auto& r = g_rules;
    auto read = [&](const LineField& f, int& entry) {
        if (!ReadNumberField(line + f.column, f.width, entry) && whole) entry = ParseIntN(line + f.column, f.width);
    };
    if (lineNumber >= 1 && lineNumber <= kConditionLevelLines) {
        for (int k = 0; k < 4; ++k) read(kLevelFields[k], r.g_conditionLevels[std::size_t(4 * (lineNumber - 1) + k)]);
    } else if (lineNumber == kThresholdLine) {
        read(kThresholdFields[0], r.g_consideredThreshold);
        read(kThresholdFields[1], r.g_absoluteThreshold);
    }
}
}  // namespace

void ParseConditionLevelLine(int lineNumber, const char* line) { ReadLevelFields(lineNumber, line, false); }

bool IsConditionLevelLine(int lineNumber, const char* line, int length) {
    if (lineNumber < 1 || lineNumber > kThresholdLine) return false;
    if (lineNumber == kThresholdLine) return IsLineOfFields(line, length, kThresholdFields, 7, 7);
    return IsLineOfFields(line, length, kLevelFields, 15, 15);
}

bool IsInterSubjectRuleLine(const char* line, int length) {
    const LineField* fields = RuleFieldsOf(line);
    return IsLineOfFields(line, length, fields, kRuleFieldCount, RuleLineLength(fields), RuleLineLength(fields));
}

int ParseInterSubjectRuleLine(const char* line, InterSubjectRuleRec* rule) {
    InterSubjectRuleRec parsed{};
    const LineField* f = RuleFieldsOf(line);
    if (f == kNarrowRuleFields) {
        WidenField(line, parsed.firstCode);
        WidenField(line + f[1].column, parsed.secondCode);
    } else {
        std::memcpy(parsed.firstCode, line, CODE_LEN);
        std::memcpy(parsed.secondCode, line + f[1].column, CODE_LEN);
    }
    parsed.level = ParseIntN(line + f[2].column, 3);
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
    auto parse = [&](const char* line, int, int length) {
        if (line[0] == CODE_KIND_SUBJECT) {
            InterSubjectRuleRec rule{};
            if (!IsInterSubjectRuleLine(line, length) || ParseInterSubjectRuleLine(line, &rule) != 0)
                return LineOutcome::Damaged;
            if (d.g_interSubjectRuleCount >= capacity) {
                dropped = true;
                return LineOutcome::Skipped;
            }
            d.g_interSubjectRules[std::size_t(d.g_interSubjectRuleCount++)] = rule;
            return LineOutcome::Taken;
        }
        // Rule lines may stand anywhere; the other lines are numbered in the order met. The fields
        // of a damaged level line that hold numbers still set their entries.
        const bool whole = IsConditionLevelLine(++levelLine, line, length);
        ReadLevelFields(levelLine, line, whole);
        return whole ? LineOutcome::Taken : LineOutcome::Damaged;
    };
    int formatType = 0;
    int result = LoadDataFileWith(folder, baseName, "科目間条件", parse, &formatType);
    if (result != kLoadRead && result != kLoadReadPartly) return result;
    // Rules read in the 5-byte layout are written again in the current one; a table that could not
    // take every rule is left unmarked so that no save drops the rules beyond it.
    d.g_rulesDirty = (result == kLoadRead && formatType == 1 && !dropped) ? 1 : 0;
    return dropped ? kLoadStopped : result;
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
