/*
 * Maintains two linked tables: elective groups, each a head row followed by its member lessons,
 * and class entries that pair a group code with a class code. A group's extent is found by
 * scanning to the next head, not from the head's rowCount, which member edits keep in step. Class
 * entries are held in descending order of group code, and RemoveClassFromElectiveGroup works on
 * both tables, dropping a group that is left without classes. The bit functions at the end handle
 * period masks, and inserting a member uses SetBit to fill one.
 */
#include "data/master/elective_groups.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/master/block_rows.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"

namespace {

ZeroedVector<ElectiveGroupRec>& Rows() { return g_store.g_electiveGroups; }
ElectiveGroupRec& Row(int i) { return g_store.g_electiveGroups[std::size_t(i)]; }  // 0-based
int RowCount() { return TableRows(g_store.g_electiveGroups, g_store.g_electiveGroupCount); }
int Room() { return TableRoom(g_store.g_electiveGroups, g_settings.g_electiveGroupCapacity); }

// Any row that is not a head counts as a member, so a group reaches to the next head or the end of
// the table.
bool IsCont(const char* code) { return !IsElectiveGroupHead(code); }

// 0-based end of the group whose head is at row h: its member rows up to the next head.
int EndOfGroup(int h) { return BlockEnd(Rows(), RowCount(), h, IsCont); }

// 0-based row of group n (0-based ordinal); -1 when there is none.
int GroupHead(int n) { return n < 0 ? -1 : NthHeadIndex(Rows(), RowCount(), n + 1, IsCont); }

int ClassEntryCount() { return TableRows(g_store.g_electiveClasses, g_store.g_electiveClassCount); }
ElectiveClassRec& ClassEntry(int i) { return g_store.g_electiveClasses[std::size_t(i)]; }

bool IsKnownSortKey(int key) { return key >= 0 && key <= 2; }

void SetCodeText(char* code, const char* text) {
    // Codes are fixed-width and blank-padded without a terminator. The text must not be longer
    // than CODE_LEN.
    std::memset(code, ' ', CODE_LEN);
    std::memcpy(code, text, std::strlen(text));
}

}  // namespace

int GetElectiveGroupRow(int row, ElectiveGroupRec& record) {
    // Rows are 0-based here but 1-based in SetElectiveGroupRow, so a row read with index 4 is
    // written back as row 5.
    if (row < 0 || row >= RowCount()) return -1;
    record = Row(row);
    return 0;
}

int SetElectiveGroupRow(int row, const ElectiveGroupRec& record) {
    if (row < 1 || row > RowCount()) return -1;
    Row(row - 1) = record;
    g_store.g_electiveGroupsDirty = 1;
    return 0;
}

int AddElectiveGroup(const ElectiveGroupRec& record) {
    auto& d = g_store;
    const int count = RowCount();
    if (count >= Room()) return -1;
    // Raised first, because SetElectiveGroupRow rejects rows beyond the count. The record lands at
    // the end of the table, so a member row added this way joins the last group.
    d.g_electiveGroupCount = count + 1;
    return SetElectiveGroupRow(count + 1, record);
}

int GetNthElectiveGroup(int n, ElectiveGroupRec& record) {
    // The range is checked against the rows, not the groups. With 5 rows forming 2 groups, n = 1
    // gives the second head's 1-based row, n = 3 gives 0 and n = 6 gives -1.
    if (n < 0 || n > RowCount()) return -1;
    const int head = GroupHead(n);
    if (head < 0) return 0;
    record = Row(head);
    return head + 1;
}

int SetNthElectiveGroup(int n, const ElectiveGroupRec& record) {
    if (n < 0 || n > RowCount()) return -1;
    const int head = GroupHead(n);
    if (head < 0) return 0;
    Row(head) = record;
    return head + 1;
}

int GetElectiveGroupHeadRow(int n) {
    // Unlike the two functions above, this one counts groups from 1 and returns a 0-based row.
    if (n < 1 || n > RowCount()) return -1;
    return NthHeadIndex(Rows(), RowCount(), n, IsCont);
}

int GetElectiveGroupMember(int n, int k, ElectiveGroupRec& record) {
    const int head = GroupHead(n);
    // Here k = 0 is the head itself and k = 1 the first member, whereas DeleteElectiveGroupMember
    // counts members from 0.
    if (head < 0 || k < 0 || head + k >= EndOfGroup(head)) return -1;
    record = Row(head + k);
    return head + k;
}

int InsertElectiveGroupMember(int n, int lessonRow) {
    auto& d = g_store;
    const int count = RowCount();
    const int head = GroupHead(n);
    if (head < 0 || lessonRow < 1 || lessonRow > TableRows(d.g_lessons, d.g_lessonCount) || count >= Room())
        return -1;
    const LessonRec& lesson = d.g_lessons[std::size_t(lessonRow - 1)];
    // Starts from a copy of the head so that the member takes over the fields not reset below.
    ElectiveGroupRec member = Row(head);
    SetCodeText(member.code, CONT_MARK_ELECTIVE_GROUP);
    std::memset(member.name, ' ', sizeof member.name);
    member.periodBits = 0;
    // Counts and the generation mark belong to the head.
    member.rowCount = 0;
    member.generationMark = 0;
    CopyCodeField(member.lessonCode, lesson.code);
    ++Row(head).rowCount;
    // A member whose hours fill the group runs in every period of it.
    const int units = Row(head).totalUnits;
    // With 4 units and a lesson of 4 hours, bits 0 to 3 are set and the mask is 15. With 3 hours
    // it stays 0.
    if (units > 0 && units == lesson.hours)
        for (int b = 0; b < units; ++b) SetBit(&member.periodBits, b, 1);
    // The new member goes behind the existing ones, just before the next head.
    const int at = EndOfGroup(head);
    d.g_electiveGroupCount = count;
    InsertRow(d.g_electiveGroups, d.g_electiveGroupCount, at, member);
    // The row already holds this record; storing it again sets g_electiveGroupsDirty.
    SetElectiveGroupRow(at + 1, member);
    g_flags.g_tableStructureChanged = 1;
    return 0;
}

int DeleteElectiveGroupMember(int n, int k) {
    auto& d = g_store;
    const int head = GroupHead(n);
    if (head < 0) return -1;
    // With the head at index 4 and the group ending at 8 there are 3 members, so k runs from 0 to
    // 2 and k = 0 erases index 5.
    const int members = EndOfGroup(head) - head - 1;
    if (members <= 0 || k < 0 || k >= members) return -1;
    d.g_electiveGroupCount = RowCount();
    EraseRows(d.g_electiveGroups, d.g_electiveGroupCount, head + 1 + k, 1);
    Row(head).rowCount = std::max(0, Row(head).rowCount - 1);
    g_flags.g_tableStructureChanged = 1;
    return 0;
}

int DeleteElectiveGroup(int n) {
    auto& d = g_store;
    const int head = GroupHead(n);
    if (head < 0) return 0;
    const int end = EndOfGroup(head);
    d.g_electiveGroupCount = RowCount();
    // Takes out the head and its members in one step. The group's class entries stay until
    // DeleteElectiveGroupClasses is called.
    EraseRows(d.g_electiveGroups, d.g_electiveGroupCount, head, end - head);
    return 0;
}

int NewElectiveGroupCode(char* code) {
    char candidate[32];  // room for any number the format could be given
    for (int i = 1; i <= 999999; ++i) {
        // The number fills the six middle places: 1 gives "XX00000100". The lowest free number
        // wins, so the code of a deleted group can be handed out again.
        std::snprintf(candidate, sizeof candidate, "XX%06d00", i);
        if (FindRowByCode(Rows(), RowCount(), candidate) < 0) {
            std::memcpy(code, candidate, CODE_LEN);
            return 0;
        }
    }
    return -1;
}

int SortElectiveGroups(int key, int order) {
    if (!IsKnownSortKey(key)) return -1;
    return SortHeadBlocks(Rows(), RowCount(), order, IsCont,
                          [&](int row) {
                              const ElectiveGroupRec& g = Row(row);
                              if (key == 0) return TextSortKey(g.name, int(sizeof g.name));
                              // Key 1 sorts by the head's row count and key 2 by its total units.
                              return NumberSortKey(key == 1 ? g.rowCount : g.totalUnits);
                          },
                          CompareSortKeys);
}

int MoveElectiveGroup(int a, int b) {
    const int count = RowCount();
    if (a < 0 || a >= b || b >= count || IsCont(Row(a).code) || IsCont(Row(b).code)) return -1;
    MoveBlockBefore(Rows(), a, b, EndOfGroup(b));
    return 0;
}

int AddElectiveGroupClass(const char* classCode, const char* groupCode, int classCount) {
    auto& d = g_store;
    const int count = ClassEntryCount();
    // The shift below writes one place past the last entry, so a free place must exist before it
    // starts.
    if (count >= TableRoom(d.g_electiveClasses, g_settings.g_electiveClassCapacity)) return -1;
    ElectiveClassRec entry{};
    entry.classCount = classCount;
    CopyCodeField(entry.groupCode, groupCode);
    CopyCodeField(entry.classCode, classCode);
    // From the end, every entry whose group code is not greater moves one place down; the new
    // entry goes after the first one that is.
    int i = count - 1;
    while (i >= 0 && std::memcmp(ClassEntry(i).groupCode, entry.groupCode, CODE_LEN) <= 0) {
        ClassEntry(i + 1) = ClassEntry(i);
        --i;
    }
    // With group codes 5, 3, 3, 1 and a new 3, the last three entries move down and the new one
    // lands at index 1, before the older entries of its group. If no code is greater, i ends at -1
    // and the entry goes first.
    ClassEntry(i + 1) = entry;
    d.g_electiveClassCount = count + 1;
    return 0;
}

int ElectiveGroupHasClass(const char* groupCode, const char* classCode) {
    const int count = ClassEntryCount();
    for (int i = 0; i < count; ++i)
        if (SameCodeField(ClassEntry(i).groupCode, groupCode) && SameCodeField(ClassEntry(i).classCode, classCode))
            return 1;
    return 0;
}

int ClassHasElectiveGroup(const char* classCode, const char* groupCode) {
    return ElectiveGroupHasClass(groupCode, classCode);
}

int DeleteElectiveGroupClasses(const char* groupCode) {
    auto& d = g_store;
    char code[CODE_LEN];
    CopyCodeField(code, groupCode);  // the code may be read from an entry that is about to go
    const int count = ClassEntryCount();
    auto begin = d.g_electiveClasses.begin();
    auto end = std::remove_if(begin, begin + count,
                              [&](const ElectiveClassRec& e) { return SameCodeField(e.groupCode, code); });
    // Clears the places freed at the end: when 2 of 6 entries go, the other 4 close up in order
    // and indexes 4 and 5 become empty records.
    std::fill(end, begin + count, ElectiveClassRec{});
    d.g_electiveClassCount = int(end - begin);
    return 0;
}

int RemoveClassFromElectiveGroup(int row, const char* classCode) {
    auto& d = g_store;
    if (row < 0 || row >= RowCount()) return -1;
    // The row may be a head or any member of the group; the walk back finds the head whose code
    // names the group.
    int head = row;
    while (head >= 0 && IsCont(Row(head).code)) --head;
    if (head < 0) return -1;
    char group[CODE_LEN], removed[CODE_LEN];
    CopyCodeField(group, Row(head).code);
    CopyCodeField(removed, classCode);

    // The remaining class codes are copied out because deleting the group's entries shifts and
    // clears the records they stand in.
    std::vector<std::array<char, CODE_LEN>> kept;
    for (int i = 0; i < ClassEntryCount(); ++i) {
        const ElectiveClassRec& e = ClassEntry(i);
        if (!SameCodeField(e.groupCode, group) || SameCodeField(e.classCode, removed)) continue;
        std::array<char, CODE_LEN> c;
        std::memcpy(c.data(), e.classCode, CODE_LEN);
        kept.push_back(c);
    }
    DeleteElectiveGroupClasses(group);
    // Also true when the group had no class entries to begin with, so the group goes in that case
    // too.
    if (kept.empty()) {
        // A group open to no class is no group any more.
        d.g_electiveGroupCount = RowCount();
        EraseRows(d.g_electiveGroups, d.g_electiveGroupCount, head, EndOfGroup(head) - head);
    } else {
            // The group's entries were just taken out, so the list has room for those put back.
        for (const auto& c : kept) (void)AddElectiveGroupClass(c.data(), group, int(kept.size()));
    }
    d.g_electiveGroupsDirty = 1;
    // The class entries are rewritten with the new number of classes: taking B from A, B, C leaves
    // two entries with classCount 2. Their order turns to C, A, since each addition goes before
    // the earlier ones.
    d.g_electiveClassesDirty = 1;
    return 0;
}

int TestBit(std::uint32_t mask, int b) {
    // A shift by the width of the type or more is undefined, so positions outside the mask read as
    // 0.
    if (b < 0 || b >= kPeriodMaskBits) return 0;
    return (mask >> b) & 1u ? 1 : 0;
}

int CountBits(std::uint32_t mask, int n) {
    int bits = 0;
    // Counts among the lowest n bits: mask 13 has bits 0, 2 and 3 set, so n = 3 gives 2 and n = 4
    // gives 3. A zero or negative n gives 0.
    for (int b = 0; b < std::min(n, kPeriodMaskBits); ++b) bits += TestBit(mask, b);
    return bits;
}

void SetBit(int* mask, int b, int on) {
    if (!mask || b < 0 || b >= kPeriodMaskBits) return;
    // The change is made on an unsigned copy so that the highest bit can be handled without signed
    // shifts. Mask 5 becomes 7 when bit 1 is set and 4 when bit 0 is cleared.
    auto bits = static_cast<std::uint32_t>(*mask);
    if (on) bits |= 1u << b;
    else bits &= ~(1u << b);
    *mask = static_cast<int>(bits);
}
