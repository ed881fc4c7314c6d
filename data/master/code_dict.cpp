#include "data/master/code_dict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/subject_name_file.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
constexpr int kNameBytes = 10;
constexpr int kAbbrevBytes = 5;

ZeroedVector<CodeDictRec>& Dict() { return g_store.g_codeDict; }

// Entries in use, never more than the allocated table holds.
int EntryCount() {
    return std::clamp(g_store.g_codeDictCount, 0, int(g_store.g_codeDict.size()));
}

int Capacity() { return std::min(g_settings.g_codeDictCapacity, int(g_store.g_codeDict.size())); }

// Bisection over the sorted entries; the 1-based entry number or -1.
int Bisect(const char* code) {
    int low = 1, high = EntryCount();
    while (low <= high) {
        int middle = (low + high) / 2;
        int c = std::memcmp(code, Dict()[std::size_t(middle - 1)].code, CODE_LEN);
        if (c == 0) return middle;
        if (c < 0) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}

bool SameCode(const char* a, const char* b) { return std::memcmp(a, b, CODE_LEN) == 0; }

// kind letter + the number as nine digits with leading zeros.
void FormatCode(char kind, long number, char* code) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09ld", number);
    code[0] = kind;
    std::memcpy(code + 1, digits, 9);
}

// Copies a fixed name into its table's text, keeping the text at least n bytes long.
void PutFixedName(std::string& text, const char* bytes, int n) {
    if (int(text.size()) < n) text.resize(std::size_t(n), ' ');
    text.replace(0, std::size_t(n), bytes, std::size_t(n));
}

// The first n bytes of a fixed name, blank-padded.
std::string FixedNameBytes(const std::string& text, int n) {
    std::string out = text.substr(0, std::size_t(n));
    out.resize(std::size_t(n), ' ');
    return out;
}

// A fixed code "Zx00n00000" of a day or a period.
void NumberedFixedCode(char family, int n, char* code) {
    std::memcpy(code, "Z 00000000", CODE_LEN);
    code[1] = family;
    code[4] = char('0' + n);
}

// The entry of a fixed code. Searched linearly: while the names are brought into step, the
// entries appended for missing codes stand unsorted at the end, where a bisection would miss
// the sorted entries behind them and enter a code twice.
const CodeDictRec* FindFixedEntry(const char* code) {
    int i = FindCodeDictIndex(code, EntryCount());
    return i < 0 ? nullptr : &Dict()[std::size_t(i)];
}

// One day or period name: taken from the dictionary when it has the code, else entered there.
void SyncNumberedName(char family, int n, std::string& fixedName) {
    char code[CODE_LEN];
    NumberedFixedCode(family, n, code);
    if (const CodeDictRec* e = FindFixedEntry(code)) {
        char name[2];
        CopySjisText(name, e->name, 2);  // a character cut at the second byte becomes a blank
        PutFixedName(fixedName, name, 2);
        return;
    }
    std::string entryName = FixedNameBytes(fixedName, 2) + std::string(8, ' ');
    AppendCodeDictEntry(code, entryName.data(), NONE_ENTRY_ABBREV);
}

constexpr const char* kSpecialSlotCodes[7] = {"ZN0HR00000", "ZN0CB00000", "ZN0DT00000", "ZN0GT00000",
                                              "ZN0SG00000", "ZN0ST00000", "ZN0FL00000"};
}  // namespace

void MakeNoneCode(char kind, char* code10) {
    code10[0] = kind;
    std::memcpy(code10 + 1, NONE_CODE_DIGITS, 9);
}

bool IsNoneCode(const char* code10) { return std::memcmp(code10 + 1, NONE_CODE_DIGITS, 9) == 0; }

bool IsUnsetCode(const char* code) { return std::memcmp(code + 1, "9999", 4) == 0; }

int lookup_detail::LookupCodeName(const char* code, char* name) {
    // Names of subject names live in the subject-name table.
    if (code[0] == CODE_KIND_SUBJECT) return lookup_detail::LookupSubjectName(code, name);
    int i = Bisect(code);
    if (i < 0) {
        std::memset(name, ' ', kNameBytes);
        return -1;
    }
    std::memcpy(name, Dict()[std::size_t(i - 1)].name, kNameBytes);
    return i;
}

int lookup_detail::LookupCodeAbbrev(const char* code, char* abbreviation) {
    std::memset(abbreviation, 0, kAbbrevBytes + 1);
    if (code[0] == CODE_KIND_SUBJECT) return lookup_detail::LookupSubjectAbbrev(code, abbreviation);
    int i = Bisect(code);
    if (i < 0) {
        std::memset(abbreviation, ' ', kAbbrevBytes);
        return -1;
    }
    std::memcpy(abbreviation, Dict()[std::size_t(i - 1)].abbreviation, kAbbrevBytes);
    return i;
}

int SetCodeDictEntry(int i, const char* name, const char* abbreviation) {
    if (i < 1 || i > EntryCount()) return -1;
    auto& e = Dict()[std::size_t(i - 1)];
    std::memcpy(e.name, name, kNameBytes);
    std::memcpy(e.abbreviation, abbreviation, kAbbrevBytes);
    g_store.g_codeDictDirty = 1;
    return 0;
}

int DeleteCodeDictEntry(int i) {
    const int count = EntryCount();
    if (i < 1 || i > count) return -1;
    auto& d = Dict();
    std::copy(d.begin() + i, d.begin() + count, d.begin() + (i - 1));
    d[std::size_t(count - 1)] = CodeDictRec{};
    g_store.g_codeDictCount = count - 1;
    g_store.g_codeDictDirty = 1;
    return 0;
}

int AppendCodeDictEntry(const char* code, const char* name, const char* abbreviation) {
    const int count = EntryCount();
    if (count >= Capacity()) return -1;
    auto& e = Dict()[std::size_t(count)];
    std::memcpy(e.code, code, CODE_LEN);
    std::memcpy(e.name, name, kNameBytes);
    std::memcpy(e.abbreviation, abbreviation, kAbbrevBytes);
    g_store.g_codeDictCount = count + 1;
    g_store.g_codeDictDirty = 1;
    return count + 1;
}

int AddCodeDictEntry(const char* code, const char* name, const char* abbreviation) {
    int count = AppendCodeDictEntry(code, name, abbreviation);
    if (count < 0) return -1;
    SortCodeDict();
    return count;
}

int SortCodeDict() {
    auto& d = Dict();
    const int count = EntryCount();
    auto less = [&](int a, int b) { return std::memcmp(d[std::size_t(a)].code, d[std::size_t(b)].code, CODE_LEN) < 0; };
    // In code order already, ties included: the selection below would swap nothing.
    bool sorted = true;
    for (int i = 1; i < count && sorted; ++i) sorted = !less(i, i - 1);
    if (sorted) return 0;
    // The entries of one code keep the order that a selection sort gives them (the dictionaries
    // written so far are in it): each place in turn takes the first entry of the smallest code from
    // the places after it when that code is smaller than its own, by an exchange. A tournament tree
    // over the places not yet settled names that entry in log n steps; ties go to the earlier place.
    std::size_t leaves = 1;
    while (leaves < std::size_t(count)) leaves *= 2;
    std::vector<int> tree(2 * leaves, -1);
    auto better = [&](int a, int b) {
        if (a < 0 || b < 0) return std::max(a, b);
        return less(b, a) ? b : a;  // a is the earlier place: it wins a tie
    };
    auto update = [&](int place, bool settled) {
        std::size_t node = leaves + std::size_t(place);
        tree[node] = settled ? -1 : place;
        for (node /= 2; node >= 1; node /= 2) tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    for (int i = 0; i < count; ++i) tree[leaves + std::size_t(i)] = i;
    for (std::size_t node = leaves - 1; node >= 1; --node) tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    for (int p = 0; p < count - 1; ++p) {
        const int smallest = tree[1];
        update(p, true);
        if (smallest == p) continue;
        std::swap(d[std::size_t(p)], d[std::size_t(smallest)]);
        update(smallest, false);
    }
    return 0;
}

int FindCodeDictIndex(const char* code, int n) {
    n = std::min(n, EntryCount());
    for (int i = 0; i < n; ++i)
        if (SameCode(Dict()[std::size_t(i)].code, code)) return i;
    return -1;
}

int GetNthCodeOfKind(char kind, int n, CodeDictRec* out) {
    if (n < 1) return -1;
    const int count = EntryCount();
    for (int i = 0; i < count; ++i) {
        if (Dict()[std::size_t(i)].code[0] != kind) continue;
        if (--n == 0) {
            if (out) *out = Dict()[std::size_t(i)];
            return i;
        }
    }
    return -1;
}

int GetCodeEntryOfRecord(char kind, int i, CodeDictRec* out) {
    if (i < 0) return -1;
    const auto& s = g_store;
    auto inside = [&](int count, std::size_t size) { return i < std::min(count, int(size)); };
    const char* code = nullptr;
    switch (kind) {
    case CODE_KIND_SUBJECT_AREA:
        if (inside(s.g_subjectAreaCount, s.g_subjectAreas.size())) code = s.g_subjectAreas[std::size_t(i)].code;
        break;
    case CODE_KIND_CLASS:
        if (inside(s.g_classCount, s.g_classes.size())) code = s.g_classes[std::size_t(i)].code;
        break;
    case CODE_KIND_TEACHER:
        if (inside(s.g_teacherCount, s.g_teachers.size())) code = s.g_teachers[std::size_t(i)].code;
        break;
    case CODE_KIND_ROOM:
        if (inside(s.g_roomCount, s.g_rooms.size())) code = s.g_rooms[std::size_t(i)].code;
        break;
    case CODE_KIND_STUDENT: {
        const int count = std::min(s.g_studentCount, int(s.g_students.size()));
        int head = NthHeadIndex(s.g_students, count, i + 1, IsStudentContRow);
        if (head >= 0) code = s.g_students[std::size_t(head)].code;
        break;
    }
    default:
        return -1;
    }
    if (!code) return -1;
    const int count = EntryCount();
    for (int k = 0; k < count; ++k) {
        const auto& e = Dict()[std::size_t(k)];
        if (e.code[0] == code[0] && SameCode(e.code, code)) {
            if (out) *out = e;
            return k;
        }
    }
    return -1;
}

int NewCode(char* code, int n) {
    n = std::min(n, EntryCount());
    if (n <= 0) return -1;
    const char kind = code[0];
    char none[CODE_LEN];
    MakeNoneCode(kind, none);
    char candidate[CODE_LEN];

    // The code after the highest of the kind, which sorts just before the kind's none code.
    long highest = -1;
    int at = FindCodeDictIndex(none, n);
    if (at < 0) {
        highest = 0;
    } else if (at > 0 && Dict()[std::size_t(at - 1)].code[0] == kind) {
        highest = ParseIntN(Dict()[std::size_t(at - 1)].code + 1, 9);
    }
    if (highest >= 0 && highest < 999999999L) {
        FormatCode(kind, highest + 1, candidate);
        if (FindCodeDictIndex(candidate, n) < 0) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    // Otherwise the first free number; there are at most n codes, so this ends soon.
    for (long m = 1; m <= 999999998L; ++m) {
        FormatCode(kind, m, candidate);
        if (FindCodeDictIndex(candidate, n) < 0) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    return -1;
}

int EnsureNoneCodeEntries() {
    int result = 0;
    for (const char* k = NONE_ENTRY_KINDS; *k; ++k) {
        char none[CODE_LEN];
        MakeNoneCode(*k, none);
        if (FindCodeDictIndex(none, EntryCount()) >= 0) continue;
        if (AddCodeDictEntry(none, NONE_ENTRY_NAME, NONE_ENTRY_ABBREV) < 0) result = -1;
    }
    return result;
}

int SyncOtherNames() {
    auto& t = g_texts;
    // Days 1 to 7 (the day table ends at the last day it holds).
    const int days = std::min(7, int(t.g_weekdayNames.size()) - 1);
    for (int d = 1; d <= days; ++d) SyncNumberedName('C', d, t.g_weekdayNames[std::size_t(d)]);
    // Days of the second week of a cycle repeat those of the first.
    if (g_settings.g_timetableMode != TT_MODE_WEEKLY) {
        for (int d = 7; d <= 11 && d < int(t.g_weekdayNames.size()); ++d)
            t.g_weekdayNames[std::size_t(d)] = t.g_weekdayNames[std::size_t(d - 6)];
    }
    const int periods = std::min(g_settings.g_periodsPerDay, int(t.g_periodNumerals.size()) - 1);
    for (int p = 1; p <= periods; ++p) SyncNumberedName('J', p, t.g_periodNumerals[std::size_t(p)]);

    for (std::size_t k = 0; k < std::size(kSpecialSlotCodes); ++k) {
        const char* code = kSpecialSlotCodes[k];
        if (k >= t.g_specialSlotNames.size() || k >= t.g_specialSlotShortNames.size()) break;
        if (const CodeDictRec* e = FindFixedEntry(code)) {
            PutFixedName(t.g_specialSlotNames[k], e->name, kNameBytes);
            PutFixedName(t.g_specialSlotShortNames[k], e->abbreviation, kAbbrevBytes);
            continue;
        }
        std::string slotName = FixedNameBytes(t.g_specialSlotNames[k], kNameBytes);
        std::string shortName = FixedNameBytes(t.g_specialSlotShortNames[k], kAbbrevBytes);
        AppendCodeDictEntry(code, slotName.data(), shortName.data());
    }
    SortCodeDict();
    return 0;
}
