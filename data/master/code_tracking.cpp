/*
 * Keeps two duplicate-free lists of master codes, one for added and one for removed codes, in the
 * shared g_propagation. Both recording functions do nothing unless g_curPeriod is 0 and
 * IsTrackedCode accepts the code; they then store a ten-byte copy. IsUntrackedCode searches the
 * two lists without either test.
 */
#include "data/master/code_tracking.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "data/master_table.h"
#include "data/periods/periods.h"
#include "data/records.h"
#include "data/state.h"

PropagationState g_propagation;

namespace {
StateResetter resetPropagation([] { g_propagation = PropagationState{}; });

// The kinds of master code that are carried into the periods.
constexpr char kTrackedKinds[] = {CODE_KIND_SUBJECT, CODE_KIND_SUBJECT_AREA, CODE_KIND_MEETING, CODE_KIND_GRADE,
                                  CODE_KIND_CLASS,   CODE_KIND_ROOM,         CODE_KIND_TEACHER};

std::string CodeText(const char* code) { return std::string(code, CODE_LEN); }

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}
}  // namespace

int IsTrackedCode(const char* code) {
    // The null test has to come first, because the search reads code[0].
    if (!code || std::find(std::begin(kTrackedKinds), std::end(kTrackedKinds), code[0]) == std::end(kTrackedKinds))
        return 0;
    for (int i = 1; i < CODE_LEN; ++i)
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) return 0;
    return std::memcmp(code + 1, NONE_CODE_DIGITS, CODE_LEN - 1) == 0 ? 0 : 1;
}

void TrackAddedCode(const char* code) {
    // Master data change only in the whole year; what a period does to its own tables stays there.
    if (g_periods.g_curPeriod != 0 || !IsTrackedCode(code)) return;
    auto& added = g_propagation.g_addedCodes;
    const std::string c = CodeText(code);
    if (!Contains(added, c)) added.push_back(c);
}

void TrackRemovedCode(const char* code) {
    if (g_periods.g_curPeriod != 0 || !IsTrackedCode(code)) return;
    auto& p = g_propagation;
    const std::string c = CodeText(code);
    // A code added and then removed leaves the added list but is still recorded as removed. The
    // reverse does not hold: adding leaves the removed list alone, so a code removed and then
    // added again stands in both.
    p.g_addedCodes.erase(std::remove(p.g_addedCodes.begin(), p.g_addedCodes.end(), c), p.g_addedCodes.end());
    if (!Contains(p.g_removedCodes, c)) p.g_removedCodes.push_back(c);
}

int IsUntrackedCode(const char* code) {
    const std::string c = CodeText(code);
    return Contains(g_propagation.g_addedCodes, c) || Contains(g_propagation.g_removedCodes, c) ? 0 : 1;
}
