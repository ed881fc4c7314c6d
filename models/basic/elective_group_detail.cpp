/*
 * Works out what the elective-group screens show and carries out their edits, all on the tables in
 * g_store. Each entry point first fetches the group's head row, whose rowCount and totalUnits
 * bound the member and slot arguments, and gives up before touching anything when they do not fit.
 * Edits then create a UserEdit, change a local copy of the row and write it back. The selection
 * counts instead walk the flat student table, where a head row is followed by that student's
 * choice rows.
 */
#include "models/basic/elective_group_detail.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/host/app_message.h"
#include "data/master/elective_groups.h"
#include "data/master/lessons.h"
#include "data/master/students.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/user_edit.h"

namespace {
constexpr int kMaxUnits = 32;

// The stored count is capped by the table's real size, so a count that is too large cannot lead
// the loops past the end.
int StudentRows() { return std::min(g_store.g_studentCount, int(g_store.g_students.size())); }

// Codes are fixed-width fields, so both arguments must point to at least CODE_LEN readable bytes.
bool SameCode(const char* a, const char* b) { return std::memcmp(a, b, CODE_LEN) == 0; }

// Calls visit(head row, choice number) for every choice row naming the lesson.
template <class Visit>
void ForEachChoiceOf(const char* lessonCode, Visit visit) {
    // Stays -1 until the first head row, so choice rows before it belong to no student and are
    // skipped. With a head at row 7, a match at row 9 is visited as choice 2.
    int head = -1;
    for (int i = 0; i < StudentRows(); ++i) {
        const StudentRec& r = g_store.g_students[std::size_t(i)];
        if (IsStudentHead(r.code)) head = i;
        else if (head >= 0 && SameCode(r.lessonCode, lessonCode)) visit(head, i - head);
    }
}

// True when the group's class entries name exactly these classes (indexes into the class table).
bool GroupHasClasses(const char* groupCode, const std::vector<int>& classes) {
    const auto& d = g_store;
    std::vector<std::string> held, wanted;
    for (int i = 0; i < std::min(d.g_electiveClassCount, int(d.g_electiveClasses.size())); ++i)
        if (SameCode(d.g_electiveClasses[std::size_t(i)].groupCode, groupCode))
            held.emplace_back(d.g_electiveClasses[std::size_t(i)].classCode, CODE_LEN);
    for (int c : classes) wanted.emplace_back(d.g_classes[std::size_t(c)].code, CODE_LEN);
    // Sorting both lists makes the order of entries irrelevant, while a duplicate entry still
    // makes them differ.
    std::sort(held.begin(), held.end());
    std::sort(wanted.begin(), wanted.end());
    return held == wanted;
}

// The units text as a number of 1 to 32: digits and blanks only; 0 otherwise.
int UnitsValue(const std::string& text) {
    // Signs, points and letters are refused here, because atoi would stop at them and return the
    // digits before them.
    if (text.find_first_not_of("0123456789 ") != std::string::npos) return 0;
    const int value = std::atoi(text.c_str());
    return value >= 1 && value <= kMaxUnits ? value : 0;
}
}  // namespace

int ElectiveMemberColour(int group, int member) {
    ElectiveGroupRec head{}, row{};
    if (GetNthElectiveGroup(group, head) <= 0 || member < 1 || member > head.rowCount ||
        GetElectiveGroupMember(group, member, row) < 0)
        return -1;
    bool collision = false;
    ForEachChoiceOf(row.lessonCode, [&](int student, int k) {
        // A result of 0 from the check means that the choice collides. One such student is enough
        // to colour the cell, and this outranks the slot count below.
        if (CheckStudentElectiveChoice(student, k) == 0) collision = true;
    });
    if (collision) return kElectiveCollision;
    LessonRec lesson{};
    // A lesson missing from the lesson table counts as 0 units, so any marked slot then gives
    // kElectiveSlotsUnset.
    const int units = FindLessonByCode(row.lessonCode, lesson) == 0 ? lesson.hours : 0;
    // Marks beyond the group's unit count are left out: with 4 units, a bit set at slot 5 is not
    // counted. A 3-unit lesson with 2 counted marks gives kElectiveSlotsUnset.
    const int slots = std::clamp(head.totalUnits, 0, kPeriodMaskBits);
    return CountBits(std::uint32_t(row.periodBits), slots) != units ? kElectiveSlotsUnset : kElectivePlain;
}

bool ToggleElectiveMemberSlot(int group, int member, int slot) {
    ElectiveGroupRec head{}, row{};
    if (GetNthElectiveGroup(group, head) <= 0 || member < 1 || member > head.rowCount) return false;
    const int index = GetElectiveGroupMember(group, member, row);
    if (index < 0 || slot < 0 || slot >= std::min(head.totalUnits, kPeriodMaskBits)) return false;
    UserEdit edit;
    SetBit(&row.periodBits, slot, TestBit(std::uint32_t(row.periodBits), slot) ? 0 : 1);
    // GetElectiveGroupMember returns a 0-based index while SetElectiveGroupRow takes a 1-based
    // row, hence the + 1.
    return SetElectiveGroupRow(index + 1, row) == 0;
}

bool ToggleElectiveJoinMark(int group, int slot) {
    ElectiveGroupRec head{};
    // This row number is already 1-based, so it goes to SetElectiveGroupRow without the + 1 a
    // member needs.
    const int row = GetNthElectiveGroup(group, head);
    if (row <= 0 || slot < 0 || slot >= std::min(head.totalUnits, kPeriodMaskBits)) return false;
    UserEdit edit;
    SetBit(&head.periodBits, slot, TestBit(std::uint32_t(head.periodBits), slot) ? 0 : 1);
    return SetElectiveGroupRow(row, head) == 0;
}

int RegisterElectiveGroupSettings(int group, const std::string& name, const std::string& unitsText,
                                  const std::vector<int>& markedClasses) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return -1;
    // The trimmed copies serve only the test for empty input; the name is stored from the text as
    // it was passed.
    std::string trimmedName = name, trimmedUnits = unitsText;
    TrimCString(&trimmedName);
    TrimCString(&trimmedUnits);
    // The dialog edits a group that exists: a full table leaves room for it (only a new group
    // needs a free row).
    if (trimmedName.empty() || trimmedUnits.empty()) {
        ShowAppMessage(kMsgFillEveryItem);
        return kMsgFillEveryItem;
    }
    const int units = UnitsValue(unitsText);
    if (units == 0) {
        ShowAppMessage(kMsgOneTo32);
        return kMsgOneTo32;
    }
    const auto& d = g_store;
    const int classCount = std::min(d.g_classCount, int(d.g_classes.size()));
    // Walking the class table rather than markedClasses drops duplicates and indexes outside the
    // table, and leaves the classes in table order.
    std::vector<int> classes;
    for (int c = 0; c < classCount; ++c)
        if (std::find(markedClasses.begin(), markedClasses.end(), c) != markedClasses.end()) classes.push_back(c);
    if (classes.empty()) {
        ShowAppMessage(kMsgSelectClass);
        return kMsgSelectClass;
    }
    // Copying the head keeps its code, member count and join marks; only the units and name are
    // replaced.
    ElectiveGroupRec changed = head;
    changed.totalUnits = units;
    SetField(changed.name, name);
    // 登録 of the settings the group has changes nothing (and writes nothing).
    if (changed.totalUnits == head.totalUnits && std::memcmp(changed.name, head.name, sizeof head.name) == 0 &&
        GroupHasClasses(head.code, classes))
        return 0;
    // Created only after every check and the no-change test, so a refused or unchanged dialog
    // starts no edit.
    UserEdit edit;
    head = changed;
    SetNthElectiveGroup(group, head);
    (void)DeleteElectiveGroupClasses(head.code);
    // The old entries were deleted just above, so the marked classes replace them instead of
    // adding to them. Each new entry is given the number of marked classes.
    for (int c : classes)
        if (AddElectiveGroupClass(d.g_classes[std::size_t(c)].code, head.code, int(classes.size())) != 0) break;
    g_store.g_electiveGroupsDirty = 1;
    g_store.g_electiveClassesDirty = 1;
    return 0;
}

// Unlike the other functions here, this one takes a 0-based member: rowCount - 1 is the last valid
// value.
bool RemoveElectiveGroupMember(int group, int member) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0 || member < 0 || member >= head.rowCount) return false;
    UserEdit edit;
    if (DeleteElectiveGroupMember(group, member) != 0) return false;
    g_store.g_electiveGroupsDirty = 1;
    return true;
}

bool DeleteElectiveGroupWithClasses(int group) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return false;
    UserEdit edit;
    (void)DeleteElectiveGroupClasses(head.code);
    (void)DeleteElectiveGroup(group);
    g_store.g_electiveGroupsDirty = 1;
    g_store.g_electiveClassesDirty = 1;
    return true;
}

void SortElectiveGroupList(int key, int order) {
    UserEdit edit;
    // A failed sort leaves both dirty flags as they were.
    if (SortElectiveGroups(key, order) != 0) return;
    g_store.g_electiveGroupsDirty = 1;
    g_store.g_electiveClassesDirty = 1;
}

std::vector<int> ElectiveGroupListPages(int linesPerPage) {
    std::vector<int> pages;
    const int lines = std::max(1, linesPerPage);
    ElectiveGroupRec head{};
    // Ordinals are tried from 0 until one has no group, which ends the list.
    for (int n = 0; GetNthElectiveGroup(n, head) > 0; ++n) {
        // Rounds up: 45 members at 20 lines give (45 + 19) / 20 = 3 pages. A group without members
        // still takes one page.
        const int count = std::max(1, (head.rowCount + lines - 1) / lines);
        pages.insert(pages.end(), std::size_t(count), n);
    }
    return pages;
}

int LessonPairCount(const char* lessonA, const char* lessonB) {
    int total = 0, a = 0, b = 0;
    // Ends one student's run of choices: 2 choices naming a and 1 naming b add 2 pairs, and either
    // count at 0 adds none.
    auto close = [&] {
        total += a * b;
        a = b = 0;
    };
    for (int i = 0; i < StudentRows(); ++i) {
        const StudentRec& r = g_store.g_students[std::size_t(i)];
        if (IsStudentHead(r.code)) {
            close();
            continue;
        }
        if (SameCode(r.lessonCode, lessonA)) ++a;
        if (SameCode(r.lessonCode, lessonB)) ++b;
    }
    // No head row follows the last student, so that student's counts must be added here.
    close();
    return total;
}

std::string ElectiveMemberLesson(int group, int member) {
    ElectiveGroupRec head{}, row{};
    if (GetNthElectiveGroup(group, head) <= 0 || member < 1 || member > head.rowCount ||
        GetElectiveGroupMember(group, member, row) < 0)
        return {};
    return std::string(row.lessonCode, CODE_LEN);
}

// Fills only the cells above the diagonal, scanning the whole student table once for each pair of
// members.
std::vector<std::vector<int>> SubjectSelectionCounts(int group) {
    ElectiveGroupRec head{};
    if (GetNthElectiveGroup(group, head) <= 0) return {};
    const int n = head.rowCount;
    std::vector<std::string> lessons;
    for (int m = 1; m <= n; ++m) lessons.push_back(ElectiveMemberLesson(group, m));
    std::vector<std::vector<int>> counts(std::size_t(n), std::vector<int>(std::size_t(n), -1));
    for (int r = 0; r < n; ++r)
        for (int c = r + 1; c < n; ++c)
            if (!lessons[std::size_t(r)].empty() && !lessons[std::size_t(c)].empty())
                counts[std::size_t(r)][std::size_t(c)] = LessonPairCount(lessons[std::size_t(r)].c_str(), lessons[std::size_t(c)].c_str());
    return counts;
}

std::vector<int> StudentsChoosingBoth(const char* lessonA, const char* lessonB) {
    std::vector<int> students;
    int head = -1;
    bool a = false, b = false;
    // Lists the student once however often the lessons were chosen, then resets the flags. The
    // head test ignores choice rows that precede the first head.
    auto close = [&] {
        if (head >= 0 && a && b) students.push_back(head);
        a = b = false;
    };
    for (int i = 0; i < StudentRows(); ++i) {
        const StudentRec& r = g_store.g_students[std::size_t(i)];
        if (IsStudentHead(r.code)) {
            close();
            head = i;
            continue;
        }
        a = a || SameCode(r.lessonCode, lessonA);
        b = b || SameCode(r.lessonCode, lessonB);
    }
    close();
    return students;
}
