#include "data/store/linking.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/host/message_service.h"
#include "data/master/classes.h"
#include "data/master/lessons.h"
#include "data/master/rooms.h"
#include "data/master/special_subjects.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/periods/periods.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"

namespace {

// Rows of a table that are both counted and allocated.
template <class Rec>
int Rows(const ZeroedVector<Rec>& table, int count) {
    return std::clamp(count, 0, static_cast<int>(table.size()));
}

bool StartsWith(const char* code, const char* prefix) { return std::memcmp(code, prefix, std::strlen(prefix)) == 0; }

// Teacher codes "T9999..." stand for no teacher and rooms "R9999..." for no room.
constexpr char kNoTeacherPrefix[] = "T9999";
constexpr char kNoRoomPrefix[] = "R9999";

// ---------------------------------------------------------------------------------------------
// Linking

int LinkLessons() {
    auto& d = g_store;
    const int count = Rows(d.g_lessons, d.g_lessonCount);
    int errors = 0;
    LessonRec* head = nullptr;
    for (int i = 0; i < count; ++i) {
        LessonRec& row = d.g_lessons[std::size_t(i)];
        if (!IsLessonContRow(row.code)) {
            head = &row;
            head->errorBits = 0;
        }
        row.teacherIndex = 0;
        row.roomIndex = 0;
        if (!StartsWith(row.teacherCode, kNoTeacherPrefix)) {
            row.teacherIndex = FindTeacher(row.teacherCode);
            if (row.teacherIndex < 0) {
                if (head) head->errorBits |= LINK_ERR_TEACHER;
                ++errors;
            }
        }
        if (StartsWith(row.roomCode, kNoRoomPrefix)) {
            row.roomIndex = ROOM_INDEX_NO_ROOM;
        } else {
            row.roomIndex = FindRoom(row.roomCode);
            if (row.roomIndex < 0) {
                if (head) head->errorBits |= LINK_ERR_ROOM;
                ++errors;
            }
        }
    }
    return errors;
}

int LinkSpecialSubjects() {
    auto& d = g_store;
    const int count = Rows(d.g_specialSubjects, d.g_specialSubjectCount);
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        SpecialSubjectRec& row = d.g_specialSubjects[std::size_t(i)];
        if (!StartsWith(row.code, CONT_MARK_SPECIAL_SUBJECT)) continue;
        row.errorBits = 0;
        const int lesson = FindLesson(row.lessonCode);
        row.lessonIndex = lesson;
        if (lesson < 0) {
            row.errorBits |= LINK_ERR_LESSON;
            ++errors;
            continue;
        }
        // The head of a lesson gathers the errors of all its rows, so a member whose LCONT row
        // names an unknown teacher or room is marked as well as one whose head does.
        row.errorBits |= std::uint8_t(d.g_lessons[std::size_t(lesson - 1)].errorBits & (LINK_ERR_TEACHER | LINK_ERR_ROOM));
    }
    return errors;
}

// The error bits of the member rows of the special subject whose head is row head (1-based).
int MemberErrorBits(int head) {
    const auto& d = g_store;
    const int count = Rows(d.g_specialSubjects, d.g_specialSubjectCount);
    const int members = std::min(d.g_specialSubjects[std::size_t(head - 1)].rowCount, count - head);
    int bits = 0;
    for (int k = 1; k <= members; ++k) bits |= d.g_specialSubjects[std::size_t(head - 1 + k)].errorBits;
    return bits;
}

int LinkPieces() {
    auto& d = g_store;
    const int count = Rows(d.g_pieces, d.g_pieceCount);
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        PieceRec& row = d.g_pieces[std::size_t(i)];
        row.errorBits = 0;
        if (!IsPieceContRow(row)) {
            if (IsSpecialSubjectPiece(row)) {
                row.lessonIndex = FindSpecialSubject(row.lessonCode);
                if (row.lessonIndex < 0) {
                    row.errorBits |= LINK_ERR_SPECIAL_SUBJECT;
                    ++errors;
                } else {
                    row.errorBits |= MemberErrorBits(row.lessonIndex);
                }
            } else {
                row.lessonIndex = FindLesson(row.lessonCode);
                if (row.lessonIndex < 0) {
                    row.errorBits |= LINK_ERR_LESSON;
                    ++errors;
                } else {
                    row.errorBits |= d.g_lessons[std::size_t(row.lessonIndex - 1)].errorBits;
                }
            }
            int block = 0, units1 = 0, units2 = 0;
            GetPieceUnits(row, block, units1, units2);
            if (block <= 0 || units1 % block != 0) row.errorBits |= LINK_ERR_UNITS;
        }
        row.classIndex = FindClass(row.classCode);
        if (row.classIndex < 0) {
            row.errorBits |= LINK_ERR_CLASS;
            ++errors;
        }
    }
    return errors;
}

// ---------------------------------------------------------------------------------------------
// Elective special subjects

// The abbreviation of every generated special subject: "選".
constexpr char kElectiveAbbreviation[] = "\x91I";
constexpr char kEditionCaption[] = "翠環高等学校";
constexpr char kSpecialSubjectLimitText[] =
    "特別科目情報の制限を越えます\nシステムを再起動し\n学校情報の特別科目数を大きくしてください";
constexpr char kPieceLimitText[] = "コマ情報が制限を越えました。";

// Slot s of a group is taught by the member rows whose slot mask has bit s, and is joined with slot
// s + 1 when bit s of the group's join mask is set. A mask holds bits for the first 32 slots; later
// slots have neither members nor joins.
constexpr int kMaskBits = 32;
bool SlotBit(int mask, int slot) { return slot < kMaskBits && ((std::uint32_t(mask) >> slot) & 1u) != 0; }

// A special subject that a group will make: the slot that made it, its member rows (0-based rows
// of g_electiveGroups, one per lesson), its block length and its hours.
struct PlannedSubject {
    int slot = 0;
    std::vector<int> members;
    int block = 1;
    int hours = 1;
};

// 0-based rows of the member rows of the group whose head is at 0-based row head.
std::vector<int> GroupMemberRows(int head) {
    const auto& d = g_store;
    const int count = Rows(d.g_electiveGroups, d.g_electiveGroupCount);
    const int wanted = std::max(d.g_electiveGroups[std::size_t(head)].rowCount, 0);
    std::vector<int> rows;
    for (int r = head + 1; r < count && int(rows.size()) < wanted; ++r) {
        if (!IsElectiveGroupContRow(d.g_electiveGroups[std::size_t(r)].code)) break;
        rows.push_back(r);
    }
    return rows;
}

// Adds the member rows that take part in slot s to list, each lesson once.
void AddSlotMembers(const std::vector<int>& memberRows, int slot, std::vector<int>& list) {
    const auto& groups = g_store.g_electiveGroups;
    for (int r : memberRows) {
        const ElectiveGroupRec& row = groups[std::size_t(r)];
        if (!SlotBit(row.periodBits, slot)) continue;
        bool known = std::any_of(list.begin(), list.end(), [&](int other) {
            return std::memcmp(groups[std::size_t(other)].lessonCode, row.lessonCode, CODE_LEN) == 0;
        });
        if (!known) list.push_back(r);
    }
}

// The special subjects that the group at 0-based row head makes, slot by slot: joined slots make
// one subject of a longer block; single slots with the same member rows make one subject of more
// hours.
std::vector<PlannedSubject> PlanGroup(int head) {
    const ElectiveGroupRec& group = g_store.g_electiveGroups[std::size_t(head)];
    const std::vector<int> memberRows = GroupMemberRows(head);
    std::vector<PlannedSubject> plan;
    // Member sets of the single slots that made a subject, one flag per member row, with the
    // subject they made.
    std::vector<std::pair<std::vector<bool>, std::size_t>> singles;
    std::vector<int> list;
    int blockSlots = 1;
    // Past the slot that closes a block joined at the last mask bit nothing can make a subject.
    const int slots = std::min(group.totalUnits, kMaskBits + 1);
    for (int s = 0; s < slots; ++s) {
        if (SlotBit(group.periodBits, s)) {
            AddSlotMembers(memberRows, s, list);
            ++blockSlots;
        } else if (blockSlots > 1) {
            AddSlotMembers(memberRows, s, list);
            plan.push_back({s, list, blockSlots, blockSlots});
            list.clear();
            blockSlots = 1;
        } else {
            list.clear();
            AddSlotMembers(memberRows, s, list);
            std::vector<bool> set(memberRows.size());
            for (std::size_t k = 0; k < memberRows.size(); ++k)
                set[k] = SlotBit(g_store.g_electiveGroups[std::size_t(memberRows[k])].periodBits, s);
            auto same = std::find_if(singles.begin(), singles.end(), [&](const auto& e) { return e.first == set; });
            if (same != singles.end()) {
                ++plan[same->second].hours;
            } else if (!list.empty()) {
                singles.emplace_back(set, plan.size());
                plan.push_back({s, list, 1, 1});
            }
            list.clear();
        }
    }
    return plan;
}

// 0-based rows of g_electiveClasses of the classes the group is open to: the entries with its code
// in table order, as many as the first of them says (all of them when it says none).
std::vector<int> GroupClassRows(const char* groupCode) {
    const auto& d = g_store;
    const int count = Rows(d.g_electiveClasses, d.g_electiveClassCount);
    std::vector<int> rows;
    int limit = 0;
    for (int i = 0; i < count; ++i) {
        const ElectiveClassRec& link = d.g_electiveClasses[std::size_t(i)];
        if (std::memcmp(link.groupCode, groupCode, CODE_LEN) != 0) continue;
        if (rows.empty()) limit = link.classCount;
        if (limit > 0 && int(rows.size()) >= limit) break;
        rows.push_back(i);
    }
    return rows;
}

int FreeRows(int capacity, int count, std::size_t allocated) {
    return std::min(capacity, static_cast<int>(allocated)) - count;
}

// Adds the special subjects of one group and a piece for each. The caller made sure both tables
// have room for all of them.
void MakeGroupSubjects(const ElectiveGroupRec& group, const std::vector<PlannedSubject>& plan,
                       const std::vector<int>& classRows) {
    auto& d = g_store;
    const ElectiveClassRec& link = d.g_electiveClasses[std::size_t(classRows.front())];
    for (const PlannedSubject& subject : plan) {
        SpecialSubjectRec head{};
        // The slot number as two digits (slots that make a subject are below 33, so a group's codes
        // never repeat).
        const int slot = subject.slot % 100;
        const std::string code = std::string("J").append(std::string(group.code + 1, 7)) + char('0' + slot / 10) + char('0' + slot % 10);
        SetField(head.code, code);
        SetField(head.name, std::string(group.name, sizeof group.name));
        SetField(head.abbreviation, kElectiveAbbreviation);
        SetField(head.lessonCode, "");
        head.classCount = link.classCount;
        head.rowCount = int(subject.members.size());
        head.blockLength = subject.block;
        head.hours = subject.hours;
        const int headRow = d.g_specialSubjectCount + 1;
        (void)AddSpecialSubject(head);  // the caller made room
        for (int r : subject.members) {
            SpecialSubjectRec member{};
            SetField(member.code, CONT_MARK_SPECIAL_SUBJECT);
            SetField(member.name, "");
            SetField(member.abbreviation, "");
            std::memcpy(member.lessonCode, d.g_electiveGroups[std::size_t(r)].lessonCode, CODE_LEN);
            member.lessonIndex = FindLesson(member.lessonCode);
            (void)AddSpecialSubject(member);
        }

        for (std::size_t k = 0; k < classRows.size(); ++k) {
            const ElectiveClassRec& cls = d.g_electiveClasses[std::size_t(classRows[k])];
            PieceRec piece{};
            if (k == 0) {
                SetField(piece.code, std::string("P").append(code.substr(1)));
                piece.lessonIndex = headRow;
            } else {
                SetField(piece.code, CONT_MARK_PIECE);
            }
            std::memcpy(piece.lessonCode, head.code, CODE_LEN);
            std::memcpy(piece.classCode, cls.classCode, CODE_LEN);
            piece.classIndex = FindClass(piece.classCode);
            piece.shareCount = int(classRows.size());
            (void)AddPiece(piece);  // the caller made room
        }
    }
}

void SaveElectiveTables() {
    const fs::path folder = CurrentPeriodFolder();
    if (folder.empty()) return;
    ScopedPeriodFolders redirect(folder, true);
    std::string failed;
    for (int number : {8, 9, 18, 19})
        if (IsTableReadWhole(number) && SaveDataFile(number) == 2) failed.append("\n").append(DataFileNameOf(LoadNumberOfSaved(number)));
    if (!failed.empty())
        ShowMessage("次のデータファイルに書き込めませんでした。" + failed, kEditionCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace

int LinkTableReferences() {
    BuildElectiveSpecialSubjects();
    const int errors = RelinkTableIndexes();
    g_flags.g_tableStructureChanged = 0;
    return errors;
}

int RelinkTableIndexes() {
    // Linking changes no code and no row order: every row's codes are resolved through indexes.
    const ScopedCodeIndex lessonCodes = IndexLessonCodes();
    const ScopedCodeIndex specialSubjectCodes = IndexSpecialSubjectCodes();
    int errors = LinkLessons();
    errors += LinkSpecialSubjects();
    errors += LinkPieces();
    return errors;
}

void BuildElectiveSpecialSubjects() {
    auto& d = g_store;
    if (g_settings.g_edition != EDITION_SENIOR_HIGH) return;
    bool generated = false;
    const int count = Rows(d.g_electiveGroups, d.g_electiveGroupCount);
    for (int i = 0; i < count; ++i) {
        ElectiveGroupRec& group = d.g_electiveGroups[std::size_t(i)];
        if (IsElectiveGroupContRow(group.code) || group.rowCount <= 0 || group.generationMark == 1) continue;
        const std::vector<int> classRows = GroupClassRows(group.code);
        // A group open to no class has nowhere to put its pieces; it waits for its classes.
        if (classRows.empty()) continue;
        const std::vector<PlannedSubject> plan = PlanGroup(i);
        int subjectRows = 0;
        for (const auto& subject : plan) subjectRows += 1 + int(subject.members.size());
        const int pieceRows = int(plan.size() * classRows.size());
        const char* limitText = nullptr;
        if (FreeRows(g_settings.g_specialSubjectCapacity, d.g_specialSubjectCount, d.g_specialSubjects.size()) < subjectRows)
            limitText = kSpecialSubjectLimitText;
        else if (FreeRows(g_settings.g_pieceCapacity, d.g_pieceCount, d.g_pieces.size()) < pieceRows)
            limitText = kPieceLimitText;
        if (limitText) {
            ShowMessage(limitText, kEditionCaption, MB_OK | MB_ICONINFORMATION);
            return;
        }
        MakeGroupSubjects(group, plan, classRows);
        group.generationMark = 1;
        d.g_electiveGroupsDirty = 1;
        generated = true;
    }
    if (generated) SaveElectiveTables();
}

void RemoveGeneratedElectiveData() {
    auto& d = g_store;
    for (int i = 1; i <= Rows(d.g_specialSubjects, d.g_specialSubjectCount);) {
        if (StartsWith(d.g_specialSubjects[std::size_t(i - 1)].code, GENERATED_SPECIAL_SUBJECT_PREFIX)) {
            if (DeleteSpecialSubject(i) < 1) break;
        } else {
            ++i;
        }
    }
    for (int n = 1; n <= Rows(d.g_pieces, d.g_pieceCount);) {
        if (!StartsWith(d.g_pieces[std::size_t(n - 1)].code, GENERATED_PIECE_PREFIX)) {
            ++n;
            continue;
        }
        // Row n and its continuation rows are rows of the table, so each is removed.
        (void)DeletePiece(n);
        while (n <= Rows(d.g_pieces, d.g_pieceCount) && IsPieceContRow(d.g_pieces[std::size_t(n - 1)]))
            (void)DeletePiece(n);
        g_flags.g_tableStructureChanged = 1;
    }
}

void RefreshSlotTables() {
    LinkTableReferences();
    const bool twoWeeks = g_settings.g_timetableMode == TT_MODE_VARIABLE;
    ClearTimetableWeek(0);
    if (twoWeeks) ClearTimetableWeek(1);
    BuildPieceOrder();
    ComputePieceWeeklyCounts(0);
    if (twoWeeks) ComputePieceWeeklyCounts(1);
}
