/*
 * Keeps the rooms and, in a second table, the inter-subject rules. A room shares its number with a
 * row of the GRID_ROOM family, so whatever shifts or exchanges rooms has to take the grid rows
 * along; the rules have no such rows and are simply copied and erased. Records are stored through
 * SetRoom and PutInterSubjectRule, which set the dirty flags. CountRoomUsage rebuilds the two
 * derived counters from the pieces and the slot grids.
 */
#include "data/master/rooms.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "data/code_lookup.h"
#include "data/master/record_table.h"
#include "data/tables.h"

namespace {
int RoomCount() { return TableRows(g_store.g_rooms, g_store.g_roomCount); }
bool ValidRoom(int i) { return i >= 1 && i <= RoomCount(); }
RoomRec& Room(int i) { return g_store.g_rooms[std::size_t(i - 1)]; }

int RuleCount() { return TableRows(g_store.g_interSubjectRules, g_store.g_interSubjectRuleCount); }
bool ValidRule(int i) { return i >= 1 && i <= RuleCount(); }

// Keys of the column sort; kUnknownSortKey for a key the table lacks.
int CompareRooms(int key, int i, int j) {
    const RoomRec& a = Room(i);
    const RoomRec& b = Room(j);
    switch (key) {
    case 0: return CompareDictNames(a.code, b.code, kSortNameBytes);
    case 1: return CompareDictAbbrevs(a.code, b.code, kSortAbbrevBytes);
    case 2: return CompareKeyInts(a.simultaneousLessons, b.simultaneousLessons);
    case 3: return CompareKeyInts(a.simultaneousGrades, b.simultaneousGrades);
    case 4: {
        // Yields only 1 or 0 from the room's own grid row, so a room with one blocked slot ties
        // with a room that has twenty.
        auto blocked = [](int row) { return RowHoldsState(GRID_ROOM, row, {SLOT_HR, CELL_FORBIDDEN}); };
        return CompareKeyInts(blocked(i), blocked(j));
    }
    default: return kUnknownSortKey;
    }
}

// Key of the sort by code: the 10-byte code followed by blanks.
using RoomCodeKey = std::array<char, 15>;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Rooms

int GetRoom(int i, RoomRec& rec) {
    if (!ValidRoom(i)) return -1;
    CopyRoomRec(rec, Room(i));
    return 0;
}

int SetRoom(int i, const RoomRec& rec) {
    if (!ValidRoom(i)) return -1;
    CopyRoomRec(Room(i), rec);
    g_store.g_roomsDirty = 1;
    return 0;
}

// Goes field by field, so a field added to RoomRec has to be added here too, or GetRoom, SetRoom
// and the sort by code would drop it.
void CopyRoomRec(RoomRec& target, const RoomRec& source) {
    target.simultaneousLessons = source.simultaneousLessons;
    target.simultaneousGrades = source.simultaneousGrades;
    target.usableSlots = source.usableSlots;
    target.assignedHours = source.assignedHours;
    std::memmove(target.code, source.code, CODE_LEN);
}

int AddRoom(const RoomRec& rec) {
    auto& d = g_store;
    if (RoomCount() >= TableRoom(d.g_rooms, g_settings.g_roomCapacity)) return -1;
    // The count goes up first because SetRoom refuses a number beyond it.
    d.g_roomCount = RoomCount() + 1;
    SetRoom(d.g_roomCount, rec);
    ClearGridRow(GRID_ROOM, d.g_roomCount);
    return 0;
}

int NewRoom(const char* code, RoomRec& rec) {
    char newCode[CODE_LEN];
    std::memmove(newCode, code, CODE_LEN);  // the code may live in rec
    rec = RoomRec{};
    std::memcpy(rec.code, newCode, CODE_LEN);
    rec.simultaneousLessons = 1;
    rec.simultaneousGrades = 1;
    return AddRoom(rec);
}

int DeleteRoom(int i) {
    auto& d = g_store;
    if (!ValidRoom(i)) return -1;
    // EraseOwnedRecord takes the count by reference, so it works on a local that is stored
    // afterwards. Lesson rows that name the room are left as they are; ClearRoomFromLessons
    // handles those by code.
    int count = RoomCount();
    EraseOwnedRecord(d.g_rooms, count, GRID_ROOM, i);
    d.g_roomCount = count;
    d.g_roomsDirty = 1;
    d.g_slotAttributesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 0;
}

int FindRoom(const char* code) {
    if (IsUnsetOfKind(code, CODE_KIND_ROOM)) return ROOM_INDEX_NO_ROOM;
    return FindRowByCode(g_store.g_rooms, g_store.g_roomCount, code);
}

int RoomExists(const char* code) {
    return FindRowByCode(g_store.g_rooms, g_store.g_roomCount, code) > 0 ? -1 : 0;
}

int SwapRooms(int a, int b) { return SwapOwnedRecords(g_store.g_rooms, RoomCount(), GRID_ROOM, a, b); }

int SortRooms(int key, int order) {
    // ExchangeSort works with 0-based positions, which SwapRooms takes as they are but
    // CompareRooms needs raised by one.
    return ExchangeSort(RoomCount(), order, [&](int i, int j) { return CompareRooms(key, i + 1, j + 1); },
                        [](int i, int j) { SwapRooms(i, j); });
}

int SortRoomsByCode() {
    const int count = RoomCount();
    std::vector<RoomCodeKey> keys;
    try {
        // This allocation comes before the first exchange, so its failure leaves the rooms as they
        // were.
        keys.resize(std::size_t(count));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        keys[std::size_t(i)].fill(' ');
        std::memcpy(keys[std::size_t(i)].data(), Room(i + 1).code, CODE_LEN);
    }
    // Selection sort: position p takes the first of the smallest keys after it that are smaller
    // than its own.
    for (int p = 0; p + 1 < count; ++p) {
        // -1 means that no later key beats position p. Keys R3, R1, R2 give position 1 at p = 0
        // and become R1, R3, R2; at p = 1 position 2 wins and the order is R1, R2, R3.
        int smallest = -1;
        for (int q = p + 1; q < count; ++q) {
            const RoomCodeKey& best = keys[std::size_t(smallest < 0 ? p : smallest)];
            if (std::memcmp(keys[std::size_t(q)].data(), best.data(), best.size()) < 0) smallest = q;
        }
        if (smallest < 0) continue;
        std::swap(keys[std::size_t(p)], keys[std::size_t(smallest)]);
        // Both records are read before either is written, and SetRoom marks the table, so a list
        // already in order stays unmarked.
        RoomRec first{}, second{};
        GetRoom(p + 1, first);
        GetRoom(smallest + 1, second);
        SetRoom(p + 1, second);
        SetRoom(smallest + 1, first);
        SwapGridRows(GRID_ROOM, p + 1, smallest + 1);
    }
    RaiseDataChangeLevel(2);
    return 0;
}

// With rooms A B C D E, a = 2 and b = 5 give A C D B E: B ends as number 4, since its old place
// closes up.
int MoveRoom(int a, int b) { return MoveOwnedRecord(g_store.g_rooms, RoomCount(), GRID_ROOM, a, b); }

int ClearRoomFromLessons(const char* code) {
    auto& d = g_store;
    char target[CODE_LEN];
    std::memmove(target, code, CODE_LEN);  // the code may be read from a lesson that is about to change
    const int lessons = TableRows(d.g_lessons, d.g_lessonCount);
    for (int l = 0; l < lessons; ++l) {
        char* room = d.g_lessons[std::size_t(l)].roomCode;
        if (std::memcmp(room, target, CODE_LEN) != 0) continue;
        MakeNoneCode(CODE_KIND_ROOM, room);
        d.g_lessonsDirty = 1;
    }
    return 0;
}

// The result steers AddPieceHoursOfLessons: for a special subject, 0 lets it try the next member
// lesson, while 1 or -1 ends the search.
int AddRoomHoursOfLesson(int lesson, int week1Hours, int week2Hours, int r) {
    if (!ValidRoom(r)) return -1;
    const int found = LessonHasRowWith(lesson, &LessonRec::roomIndex, r);
    // Both weeks share one integer: 3 hours in week 1 and 2 in week 2 add 3 + 256 x 2 = 515.
    if (found == 1) Room(r).assignedHours += week1Hours + WEEK2_COUNT_FACTOR * week2Hours;
    return found;
}

int CountRoomUsage() {
    const auto& d = g_store;
    const int rooms = RoomCount();
    // The hours are summed with +=, so without this reset a second call would double them.
    for (int r = 1; r <= rooms; ++r) Room(r).usableSlots = Room(r).assignedHours = 0;

    const int pieces = TableRows(d.g_pieces, d.g_pieceCount);
    for (int r = 1; r <= rooms; ++r) {
        for (int p = 0; p < pieces; ++p) {
            const PieceRec& piece = d.g_pieces[std::size_t(p)];
            // A piece counts through its head row; its continuation rows would add the same hours
            // again.
            if (IsPieceContRow(piece)) continue;
            int block, week1, week2;
            GetPieceUnits(piece, block, week1, week2);
            AddPieceHoursOfLessons(piece, week1, week2, r, AddRoomHoursOfLesson);
        }
    }

    for (int r = 1; r <= rooms; ++r) {
        int usable = 0;
        for (int day = 1; day <= g_settings.g_cycleDays; ++day) {
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period) {
                int state = GetFamilySlotState(GRID_ROOM, r, day, period);
                // A state set for the room itself wins; only 0 falls back to the school's state
                // for the slot.
                if (state == 0) state = GetSchoolSlotState(day, period);
                // In a two-week mode, 30 usable slots in week 1 and 28 in week 2 make 30 + 28 x
                // 256 = 7198; in other modes a slot weighs 1.
                if (state >= CELL_BLOCKING_LIMIT) usable += UsableSlotWeight(day);
            }
        }
        Room(r).usableSlots = usable;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Inter-subject rules

int GetInterSubjectRule(int i, InterSubjectRuleRec& rec) {
    if (!ValidRule(i)) return -1;
    CopyInterSubjectRule(rec, g_store.g_interSubjectRules[std::size_t(i - 1)]);
    return 0;
}

int PutInterSubjectRule(int i, const InterSubjectRuleRec& rec) {
    if (!ValidRule(i)) return -1;
    CopyInterSubjectRule(g_store.g_interSubjectRules[std::size_t(i - 1)], rec);
    g_store.g_rulesDirty = 1;
    return 0;
}

int AppendInterSubjectRule(const InterSubjectRuleRec& rec) {
    auto& d = g_store;
    if (RuleCount() >= TableRoom(d.g_interSubjectRules, g_settings.g_interSubjectRuleCapacity)) return -1;
    // As in AddRoom, the count must cover the new number before PutInterSubjectRule checks it.
    d.g_interSubjectRuleCount = RuleCount() + 1;
    return PutInterSubjectRule(d.g_interSubjectRuleCount, rec);
}

int DeleteInterSubjectRule(int i) {
    auto& d = g_store;
    if (!ValidRule(i)) return -1;
    int count = RuleCount();
    EraseRows(d.g_interSubjectRules, count, i - 1, 1);
    d.g_interSubjectRuleCount = count;
    d.g_rulesDirty = 1;
    return 0;
}

void CopyInterSubjectRule(InterSubjectRuleRec& target, const InterSubjectRuleRec& source) {
    target.level = source.level;
    std::memmove(target.firstCode, source.firstCode, CODE_LEN);
    std::memmove(target.secondCode, source.secondCode, CODE_LEN);
}
