/*
 * Edits, orders and numbers the subject-name rows held in g_store, and removes the lessons that
 * use one of them. Registration picks a free code, builds the fixed-width fields from typed text
 * and appends a row, after which the placeholder is rotated back to the end. The search for a free
 * code depends on that position, because it continues from the row in front of the placeholder.
 * Deleting a row does not touch its lessons; that cascade is a separate call.
 */
#include "data/master/subject_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/files/subject_name_file.h"
#include "data/master/block_rows.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/lessons.h"
#include "data/master_table.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

ZeroedVector<SubjectNameRec>& Records() { return g_store.g_subjectNames; }
SubjectNameRec& Record(int i) { return g_store.g_subjectNames[std::size_t(i)]; }  // 0-based
// Limits the stored count to the allocation: a count of 12 over 10 allocated rows gives 10, so
// loops up to this value stay inside the table.
int RecordCount() { return TableRows(g_store.g_subjectNames, g_store.g_subjectNameCount); }

bool IsNone(const char* code) { return SameCodeField(code, kNoneSubjectNameCode); }

// Must be asked before SubjectNameSortKey, whose default branch would take an unknown key for the
// teacher count.
bool IsKnownSortKey(int key) { return key >= 0 && key <= 2; }

SortKey SubjectNameSortKey(int key, const SubjectNameRec& r) {
    switch (key) {
    case 0: return TextSortKey(r.name, int(sizeof r.name));
    case 1: return TextSortKey(r.abbreviation, int(sizeof r.abbreviation));
    default: return NumberSortKey(r.teacherCount);
    }
}

// The number in the nine characters after the kind letter, read as far as they are digits.
long CodeNumber(const char* code) {
    long n = 0;
    // Index 0 is the kind letter. "L000000012" gives 12, and a code without a digit after the
    // letter gives 0.
    for (int i = 1; i < CODE_LEN && code[i] >= '0' && code[i] <= '9'; ++i) n = n * 10 + (code[i] - '0');
    return n;
}

bool CodeTakenAmong(const char* code, int n) { return FindSubjectName(code, n) > 0; }

// The name typed by the user with every full-width blank taken out and the leading blanks
// trimmed: empty when the name holds nothing else.
bool IsBlankName(const char* name, int n) {
    std::string rest;
    // Steps by whole characters, not bytes: in 83 81 40 the first two bytes are one character and
    // 40 is '@', so a plain byte search would wrongly find the full-width blank 81 40 there.
    for (int i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(name[i]);
        // A lead byte in the last position has no partner within the n bytes and is kept as a
        // single byte, so nothing past the field is read.
        if (IsSjisLeadByte(b) && i + 1 < n) {
            if (!(b == 0x81 && static_cast<unsigned char>(name[i + 1]) == 0x40)) rest.append(name + i, 2);
            i += 2;
        } else {
            rest.push_back(name[i]);
            ++i;
        }
    }
    return TrimCString(&rest) != 0 || rest.empty();
}

}  // namespace

int GetSubjectName(int i, SubjectNameRec& record) {
    if (i < 1 || i > RecordCount()) return -1;
    record = Record(i - 1);
    return 0;
}

int UpdateSubjectName(int i, const char* name, const char* abbreviation, int teacherCount, int units) {
    if (i < 1 || i > RecordCount()) return -1;
    SubjectNameRec& r = Record(i - 1);
    // Copies the full field width whatever the text length, so the caller's buffers must be at
    // least as long as the fields.
    std::memcpy(r.name, name, sizeof r.name);
    std::memcpy(r.abbreviation, abbreviation, sizeof r.abbreviation);
    r.teacherCount = teacherCount;
    r.units = units;
    return 0;
}

int AddSubjectName(const char* code, const char* name, const char* abbreviation, int teacherCount, int units) {
    auto& d = g_store;
    const int count = RecordCount();
    if (count >= TableRoom(d.g_subjectNames, g_settings.g_subjectNameCapacity)) return -1;
    SubjectNameRec r{};
    CopyCodeField(r.code, code);
    std::memcpy(r.name, name, sizeof r.name);
    std::memcpy(r.abbreviation, abbreviation, sizeof r.abbreviation);
    r.teacherCount = teacherCount;
    r.units = units;
    // Writes the first unused row; the room check above guarantees that it is allocated.
    Record(count) = r;
    // The count has to be raised before the rotation, which looks only at counted rows.
    d.g_subjectNameCount = count + 1;
    KeepNoneSubjectNameLast();
    d.g_subjectNamesDirty = 1;
    // This is the new count, not the new record's row: adding to 5 rows that end with the
    // placeholder puts the record in row 5 and returns 6.
    return count + 1;
}

int DeleteSubjectName(int i) {
    auto& d = g_store;
    const int count = RecordCount();
    if (i < 1 || i > count) return -1;
    // Stores the limited count first, so that the erase starts from the rows really held.
    d.g_subjectNameCount = count;
    EraseRows(d.g_subjectNames, d.g_subjectNameCount, i - 1, 1);
    d.g_subjectNamesDirty = 1;
    return 0;
}

int FindSubjectName(const char* code, int n) {
    return FindRowByCode(Records(), std::min(n, RecordCount()), code);
}

int FindSubjectNameIn(const char* code, const SubjectNameRec* records, int n) {
    // A hit in the first row gives 0 here, unlike FindSubjectName, so callers must test for a
    // negative result.
    if (!records) return -1;
    for (int i = 0; i < n; ++i)
        if (SameCodeField(records[i].code, code)) return i;
    return -1;
}

int EnsureNoneSubjectName() {
    if (FindSubjectName(kNoneSubjectNameCode, RecordCount()) > 0) return 0;
    const SubjectNameRec none = NoneSubjectNameRec();
    // A successful add returns the new count, which is reduced to 0 here.
    return AddSubjectName(none.code, none.name, "     ", 0, 0) < 0 ? -1 : 0;
}

int KeepNoneSubjectNameLast() {
    const int count = RecordCount();
    const int none = FindSubjectName(kNoneSubjectNameCode, count);
    if (none < 0) return -1;
    // Rotating keeps the order of the other rows: A, none, B, C becomes A, B, C, none. With the
    // placeholder already last the range to move is empty.
    std::rotate(Records().begin() + (none - 1), Records().begin() + none, Records().begin() + count);
    return 0;
}

int SortSubjectNames(int key, int order) {
    if (!IsKnownSortKey(key)) return 0;
    // The placeholder takes no part: it is neither compared nor moved.
    std::vector<int> positions;
    const int count = RecordCount();
    for (int i = 0; i < count; ++i)
        if (!IsNone(Record(i).code)) positions.push_back(i);
    // Keys are built once and run parallel to positions. For rows P, none, Q the positions are 0
    // and 2, so exchanging sort items 0 and 1 swaps table rows 0 and 2.
    std::vector<SortKey> keys;
    for (int i : positions) keys.push_back(SubjectNameSortKey(key, Record(i)));
    return ExchangeSort(int(positions.size()), order,
        [&](int a, int b) { return CompareSortKeys(keys[std::size_t(a)], keys[std::size_t(b)]); },
        [&](int a, int b) {
            std::swap(Record(positions[std::size_t(a)]), Record(positions[std::size_t(b)]));
            // The key must travel with its record, or later comparisons would judge the row by its
            // former occupant.
            std::swap(keys[std::size_t(a)], keys[std::size_t(b)]);
        });
}

int SortSubjectNamesByCode() {
    const int count = RecordCount();
    // The placeholder needs no special case: its nine 9s are the highest number a code of its kind
    // can hold, so byte order puts it behind them.
    for (int p = 0; p + 1 < count; ++p) {
        int smallest = p;
        for (int q = p + 1; q < count; ++q)
            if (std::memcmp(Record(q).code, Record(smallest).code, CODE_LEN) < 0) smallest = q;
        if (smallest != p) std::swap(Record(p), Record(smallest));
    }
    return 0;
}

int SwapSubjectNames(int a, int b) {
    const int count = RecordCount();
    if (a < 0 || a >= count || b < 0 || b >= count) return -1;
    std::swap(Record(a), Record(b));
    return 0;
}

int CountRealSubjectNames() {
    const int count = RecordCount();
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (std::memcmp(Record(i).code + 1, "9999", 4) != 0) ++n;
    return n;
}

int NextFreeSubjectNameCode(char* code, int n) {
    if (n < 0) return -1;
    n = std::min(n, RecordCount());
    // The first byte of the buffer is input and must be set by the caller; the buffer is written
    // only on success, without a terminating NUL.
    const char kind = code[0];
    char none[CODE_LEN + 1];
    std::snprintf(none, sizeof none, "%c999999999", kind);
    // Subject names stand in the user's order: the record just before the placeholder is the last
    // one added, whose number is the natural one to follow.
    long last = 0;
    const int at = FindSubjectName(none, n);
    // The found number is 1-based, so the row in front of the placeholder has index at - 2. With
    // the placeholder in row 5 and "L000000012" in row 4, last becomes 12 and "L000000013" is
    // tried first.
    if (at > 1 && Record(at - 2).code[0] == kind) last = CodeNumber(Record(at - 2).code);
    char candidate[32];  // room for any number the format could be given
    // A last number of 999999998 leads to the placeholder's own code, which the test below finds
    // taken.
    if (last < 999999999L) {
        std::snprintf(candidate, sizeof candidate, "%c%09ld", kind, last + 1);
        if (!CodeTakenAmong(candidate, n)) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    // Stops short of 999999999, the placeholder's number. Among n records one of the first n + 1
    // numbers is normally free, so the search ends early.
    for (long m = 1; m < 999999999L; ++m) {
        std::snprintf(candidate, sizeof candidate, "%c%09ld", kind, m);
        if (!CodeTakenAmong(candidate, n)) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    return -1;
}

int RegisterSubjectName(const std::string& text, int teacherCount, SubjectNameRec& record) {
    char code[CODE_LEN];
    code[0] = CODE_KIND_SUBJECT;
    // The checks come before the add, so a result other than REGISTER_SUBJECT_DONE leaves the
    // table and the caller's record unchanged.
    if (NextFreeSubjectNameCode(code, RecordCount()) != 0) return REGISTER_SUBJECT_NO_CODE;

    char name[sizeof(SubjectNameRec::name)];
    SetField(name, int(sizeof name), text);
    if (IsBlankName(name, int(sizeof name))) return REGISTER_SUBJECT_EMPTY_NAME;
    char abbreviation[sizeof(SubjectNameRec::abbreviation)];
    CopySjisText(abbreviation, name, int(sizeof abbreviation));

    if (teacherCount <= 0) return REGISTER_SUBJECT_NO_TEACHER;
    if (AddSubjectName(code, name, abbreviation, teacherCount, 1) < 0) return REGISTER_SUBJECT_FULL;

    // Filled from the local fields because the number AddSubjectName returns is the placeholder's
    // row when there is one.
    CopyCodeField(record.code, code);
    std::memcpy(record.name, name, sizeof name);
    std::memcpy(record.abbreviation, abbreviation, sizeof abbreviation);
    record.teacherCount = teacherCount;
    record.units = 1;
    TrackAddedCode(code);
    return REGISTER_SUBJECT_DONE;
}

void DeleteLessonsOfSubjectName(const char* subjectCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, subjectCode);
    int head = 0;
    // The row count is read again on each pass because deletions shrink the table.
    for (int r = 1; r <= TableRows(d.g_lessons, d.g_lessonCount);) {
        const LessonRec& l = d.g_lessons[std::size_t(r - 1)];
        if (!IsLessonContRow(l.code)) head = r;
        // The subject may stand in a continuation row, so the match is tied to the latest head;
        // rows before the first head are passed over.
        if (head > 0 && SameCodeField(l.subjectCode, code)) {
            char lessonCode[CODE_LEN];
            // The code is copied out while the head row still exists, since the deletion moves
            // other rows into its place.
            CopyCodeField(lessonCode, d.g_lessons[std::size_t(head - 1)].code);
            DeleteLessonReferences(lessonCode);
            (void)DeleteLesson(head);  // a head row of the table: always removed
            d.g_lessonsDirty = 1;
            // With heads in rows 4 and 7 and a match in row 5, the lesson from row 7 moves up to
            // row 4, where the scan resumes.
            r = head;
            continue;
        }
        ++r;
    }
}

namespace {
std::string WithoutTrailingBlanks(const char* bytes, std::size_t n) {
    // A field filled to its last byte has no NUL, so the length search is bounded by n.
    std::string text(bytes, strnlen(bytes, n));
    // A Shift-JIS trail byte is never a blank or a NUL: trimming them splits no character.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}
}  // namespace

std::string SubjectNameWithGrade(const char* code, const char* name, std::size_t nameBytes) {
    std::string text = WithoutTrailingBlanks(name, nameBytes);
    const auto& d = g_store;
    for (int g = 0; g < std::min(d.g_gradeCount, int(d.g_grades.size())); ++g) {
        const char* grade = d.g_grades[std::size_t(g)].code;
        // "L000000013" matches a grade "G000000003" by the final '3'. The none grade ends in '9'
        // and is skipped so that it cannot match subject codes ending in 9.
        if (grade[CODE_LEN - 1] != code[CODE_LEN - 1] || IsNoneCode(grade)) continue;
        std::array<char, kCodeNameBytes> gradeName;
        if (LookupCodeName(grade, gradeName) < 0) continue;
        const std::string shown = WithoutTrailingBlanks(gradeName.data(), 10);
        if (!shown.empty()) text += " " + shown;
        // The first matching grade found in the dictionary ends the search, even if its name is
        // blank.
        break;
    }
    return text;
}
