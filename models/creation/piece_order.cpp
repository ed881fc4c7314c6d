/*
 * Keeps the order of pieces for automatic placement as an array whose first g_orderMoved entries
 * are the groups already brought forward, and keeps each piece's exclusion as a flag in its
 * record. One test, PieceMatchesKey, decides for a key and a list entry which pieces are meant;
 * OrderPiecesBy uses it to regroup the array and SelectPiecesBy to set or clear the flag.
 * Positions are 1-based and go through PieceAtPosition, which turns a bad one into piece 0, and
 * that fails ValidPiece. The rows for the screen are built from the same state on each call.
 */
#include "models/creation/piece_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/piece_counts.h"
#include "models/creation/inter_subject_rules.h"

namespace {

// Indexed directly by PieceOrderKey, so the texts must stand in the order of that enum.
constexpr const char* kKeyTexts[] = {
    " \x93\xC1\x95\xCA\x89\xC8\x96\xDA ",      //  特別科目
    " \x94\xF1 \x8F\xED \x8B\xCE ",            //  非 常 勤
    " \x89\xC8\x96\xDA(\x81\xAB) ",            //  科目(↓)
    " \x8B\xB3\x89\xC8(\x81\xAB) ",            //  教科(↓)
    " \x90\xE6\x90\xB6(\x81\xAB) ",            //  先生(↓)
    " \xB8\xD7\xBD (\x81\xAB) ",               //  ｸﾗｽ (↓)
    " \x8Aw\x94N(\x81\xAB) ",                  //  学年(↓)
    " \x8B\xB3\x8E\xBA(\x81\xAB) ",            //  教室(↓)
    " \x8E\xA9  \x93\xAE   ",                  //  自  動
    " \x95\x81\x92\xCA\x8E\xF6\x8B\xC6 ",      //  普通授業
    "\x82\xBB\x82\xCC\x91\xBC\x8E\xF6\x8B\xC6",  // その他授業
    "  \x91S  \x95\x94  ",                     //   全  部
};
// 選@ｺﾏ順@科目@クラス@先生@教室@種別@連&続@単&位@ｺﾏ&数@
constexpr char kHeader[] =
    "\x91I@\xBA\xCF\x8F\x87@\x89\xC8\x96\xDA@\x83N\x83\x89\x83X@\x90\xE6\x90\xB6@\x8B\xB3\x8E\xBA@\x8E\xED\x95\xCA@"
    "\x98\x41&\x91\xB1@\x92P&\x88\xCA@\xBA\xCF&\x90\x94@";
constexpr char kTakesPart[] = "\x81\x9C";  // ●

// The flag bits from the exclusion upward; clearing the exclusion clears them all.
constexpr std::uint32_t kFlagsBelowExclusion = 0x0FFF;

bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }

// Clamped to the array's real size, so that begin() + count and every position up to it stay
// inside g_pieceOrder even if the counter differs.
int OrderedCount() {
    return std::clamp(g_pieceState.g_orderedPieceCount, 0, int(g_grid.g_pieceOrder.size()));
}

// Null for special subjects as well as for an index outside 1 to g_lessonCount, so callers test
// the pointer before reading codes.
const LessonRec* LessonOf(const PieceRec& p) {
    if (IsSpecialSubjectPiece(p) || p.lessonIndex < 1 || p.lessonIndex > g_store.g_lessonCount) return nullptr;
    return &g_store.g_lessons[std::size_t(p.lessonIndex - 1)];
}

// Walks the teacher rows from 1 until the getter turns negative; a teacher number outside the
// table is passed over before the table is indexed.
bool HasPartTimeTeacher(int piece) {
    int t = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
        if (t >= 1 && t <= g_store.g_teacherCount &&
            (g_store.g_teachers[std::size_t(t - 1)].flags & TEACHER_FLAG_PART_TIME) != 0)
            return true;
    return false;
}

bool HasTeacher(int piece, int teacher) {
    int t = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
        if (t == teacher) return true;
    return false;
}

bool HasRoom(int piece, int room) {
    int r = 0;
    for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n)
        if (r == room) return true;
    return false;
}

// True when one of the piece's classes satisfies test.
template <class Test>
bool AnyClass(int piece, Test test) {
    int c = 0;
    for (int n = 1; GetPieceClass(n, piece, c) >= 0; ++n)
        if (test(c)) return true;
    return false;
}

// The code of the n-th (0-based) subject area of the dictionary; empty when there is none.
std::string AreaCode(int entry) {
    CodeDictRec rec{};
    // Entries count from 0 but the dictionary lookup from 1, so entry 0 asks for the first subject
    // area.
    if (entry < 0 || GetNthCodeOfKind(CODE_KIND_SUBJECT_AREA, entry + 1, &rec) < 0) return {};
    // Exactly CODE_LEN bytes, which lets PieceMatchesKey compare that many without looking for a
    // terminator.
    return std::string(rec.code, CODE_LEN);
}

int AreaCount() {
    int n = 0;
    const int entries = std::min(g_store.g_codeDictCount, int(g_store.g_codeDict.size()));
    for (int i = 0; i < entries; ++i)
        if (g_store.g_codeDict[std::size_t(i)].code[0] == CODE_KIND_SUBJECT_AREA) ++n;
    return n;
}

std::string Number(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::vector<int> PieceOrderKeys(int mode) {
    if (mode == ORDER_MODE_ORDER)
        return {KEY_SPECIAL, KEY_PART_TIME, KEY_SUBJECT, KEY_AREA, KEY_TEACHER, KEY_CLASS, KEY_GRADE, KEY_ROOM,
                KEY_DEFAULT_ORDER};
    return {KEY_NORMAL, KEY_OTHER, KEY_PART_TIME, KEY_SUBJECT, KEY_AREA, KEY_TEACHER, KEY_CLASS, KEY_GRADE, KEY_ROOM,
            KEY_ALL};
}

const char* PieceOrderKeyText(int key) {
    return key >= KEY_SPECIAL && key <= KEY_ALL ? kKeyTexts[key] : "";
}

// A range test: it holds only while the enum keeps KEY_SUBJECT to KEY_ROOM together.
bool KeyChoosesEntry(int key) { return key >= KEY_SUBJECT && key <= KEY_ROOM; }

int KeyEntryCount(int key) {
    const auto& d = g_store;
    switch (key) {
        case KEY_SUBJECT: return PickableSubjectCount();
        case KEY_AREA: return AreaCount();
        case KEY_TEACHER: return d.g_teacherCount;
        case KEY_CLASS: return d.g_classCount;
        case KEY_GRADE: return d.g_gradeCount;
        case KEY_ROOM: return d.g_roomCount;
        default: return 0;
    }
}

bool PieceMatchesKey(int piece, int key, int entry) {
    if (!ValidPiece(piece)) return false;
    const PieceRec& p = Piece(piece);
    // Continuation rows never match, so a piece made of several rows is picked once, by its head
    // row.
    if (IsPieceContRow(p)) return false;
    if (KeyChoosesEntry(key) && IsSpecialSubjectPiece(p)) return false;
    switch (key) {
        case KEY_SPECIAL:
        case KEY_OTHER: return p.kind >= 2;
        case KEY_NORMAL: return p.kind == PIECE_KIND_SINGLE;
        case KEY_ALL: return true;
        case KEY_PART_TIME: return HasPartTimeTeacher(piece);
        case KEY_SUBJECT: {
            const LessonRec* lesson = LessonOf(p);
            const char* code = PickableSubjectCode(entry);
            return lesson && code && std::memcmp(lesson->subjectCode, code, CODE_LEN) == 0;
        }
        case KEY_AREA: {
            const LessonRec* lesson = LessonOf(p);
            const std::string code = AreaCode(entry);
            return lesson && !code.empty() && std::memcmp(lesson->subjectAreaCode, code.data(), CODE_LEN) == 0;
        }
        // Tables count from 1, entries from 0: entry 0 means teacher 1, and likewise for class,
        // grade and room below.
        case KEY_TEACHER: return HasTeacher(piece, entry + 1);
        case KEY_CLASS: return AnyClass(piece, [&](int c) { return c == entry + 1; });
        case KEY_GRADE: return AnyClass(piece, [&](int c) { return c >= 1 && GetClassGrade(c) == entry + 1; });
        case KEY_ROOM: return HasRoom(piece, entry + 1);
        default: return false;
    }
}

int OrderPiecesBy(int key, int entry) {
    auto& order = g_grid.g_pieceOrder;
    const int count = OrderedCount();
    int& moved = g_pieceState.g_orderMoved;
    if (key == KEY_DEFAULT_ORDER) {
        // Each piece keeps its position in the default order in its record.
        std::stable_sort(order.begin(), order.begin() + count, [](int a, int b) {
            // A number that is no piece sorts as position 0, ahead of every positive position,
            // instead of reading outside the table.
            const int pa = ValidPiece(a) ? Piece(a).orderPosition : 0;
            const int pb = ValidPiece(b) ? Piece(b).orderPosition : 0;
            return pa < pb;
        });
        moved = 0;
        return count;
    }
    // Starts over at the front once all pieces have been brought forward, or when the order has
    // become shorter than the counter.
    if (moved >= count || moved < 0) moved = 0;
    const auto rest = order.begin() + moved;
    const auto end = order.begin() + count;
    // Both halves keep their inner order, and the part before rest is untouched. With the order 5,
    // 2, 7, 3, one piece moved and 7 and 3 matching, the result is 5, 7, 3, 2; 2 is returned and
    // g_orderMoved becomes 3.
    const auto split = std::stable_partition(rest, end, [&](int piece) { return PieceMatchesKey(piece, key, entry); });
    const int matched = int(split - rest);
    moved += matched;
    return matched;
}

int SelectPiecesBy(int key, int entry, int mode) {
    int changed = 0;
    for (int position = 1; position <= OrderedCount(); ++position) {
        const int piece = PieceAtPosition(position);
        if (!PieceMatchesKey(piece, key, entry)) continue;
        // Works on a copy, since the record goes back through PutPiece.
        PieceRec rec = Piece(piece);
        const std::uint32_t before = rec.flags;
        // Any other mode changes nothing, so the count returned is 0.
        if (mode == ORDER_MODE_SELECT) rec.flags &= kFlagsBelowExclusion;
        else if (mode == ORDER_MODE_EXCLUDE) rec.flags |= PIECE_FLAG_LOCKED;
        if (rec.flags == before) continue;
        // The flag lives in memory only: the piece file does not carry it.
        static_cast<void>(PutPiece(piece, rec));
        ++changed;
    }
    return changed;
}

int NextOrderPosition() { return g_pieceState.g_orderMoved + 1; }

void RestartOrderGroups() { g_pieceState.g_orderMoved = 0; }

int PieceAtPosition(int position) {
    if (position < 1 || position > OrderedCount()) return 0;
    return g_grid.g_pieceOrder[std::size_t(position - 1)];
}

bool IsPieceExcluded(int piece) { return ValidPiece(piece) && (Piece(piece).flags & PIECE_FLAG_LOCKED) != 0; }

int TogglePieceExclusion(int position) {
    const int piece = PieceAtPosition(position);
    if (!ValidPiece(piece)) return -1;
    PieceRec rec = Piece(piece);
    // Read before the flag changes; the return value is the new state, the opposite of this.
    const bool excluded = (rec.flags & PIECE_FLAG_LOCKED) != 0;
    if (excluded) rec.flags &= kFlagsBelowExclusion;
    else rec.flags |= PIECE_FLAG_LOCKED;
    static_cast<void>(PutPiece(piece, rec));
    return excluded ? 0 : 1;
}

bool PieceHasUnitsToPlace(int piece) {
    const auto& remaining = g_grid.g_pieceRemaining;
    // The size test guards against a remaining table shorter than the piece table; column 0 is
    // week 1.
    return ValidPiece(piece) && std::size_t(piece) <= remaining.size() && (remaining[std::size_t(piece - 1)][0]) > 0;
}

std::string PieceOrderHeader() { return kHeader; }

std::vector<int> PieceOrderColumnWidths() {
    // Ten widths in the order of the header and of the cells in PieceOrderRowCells; all three must
    // change together. Only the subject name's width varies, kept within 1 to 20.
    return {2, 4, std::clamp(g_settings.g_subjectNameLen, 1, 20), 8, 8, 8, 4, 2, 2, 2};
}

std::vector<std::string> PieceOrderRowCells(int position) {
    const int piece = PieceAtPosition(position);
    if (!ValidPiece(piece)) return {};
    char row[PIECE_LIST_ROW_BYTES + 1] = {};
    char columns[PIECE_LIST_COLUMN_BYTES] = {};
    if (FormatPieceListColumns(row, piece, 1, 0, 2, 1, LIST_TARGET_CLASS, 0, columns) != 0) return {};
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    const auto& remaining = g_grid.g_pieceRemaining;
    const int left = std::size_t(piece) <= remaining.size() ? remaining[std::size_t(piece - 1)][0] : 0;
    // The buffer columns holds zero-terminated texts 22 bytes apart: subject at 0, teacher at 22,
    // class at 44, room at 66. The header wants the class before the teacher, hence 44 ahead of
    // 22.
    return {IsPieceExcluded(piece) ? std::string("  ") : std::string(kTakesPart),
            Number("%4d", position),
            std::string(columns + 0),
            std::string(columns + 44),
            std::string(columns + 22),
            std::string(columns + 66),
            PieceKindLabel(Piece(piece).kind),
            Number("%2d", block),
            Number("%2d", units1),
            Number("%2d", left)};
}
