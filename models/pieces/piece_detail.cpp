/*
 * Backs the screens that list the pieces of one teacher, class or room and delete pieces from
 * there. FillPieceDetailList writes piece list 0 of the global listing; the line count, the cells,
 * the lookup of a line and the deletion of all pieces read that same list, so it has to be filled
 * first for the entity on show. The summary joins the totals of that listing with the counters
 * held in the master records. Both deletions go through DeletePieceRows, which lowers those
 * counters while the rows that tell whom to charge still exist.
 */
#include "models/pieces/piece_detail.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/piece_counts.h"
#include "models/basic/user_edit.h"
#include "models/pieces/piece_links.h"

namespace {
constexpr int kTeacherDetail = 308;
constexpr int kClassDetail = 309;
constexpr int kDetailList = 0;
constexpr int kTwelveByteLayout = 0;

// Where the columns lie in a formatted row: subject 1-20, class 21-32, teacher 33-44, room 45-56,
// kind 57-60, block 61-64, units 65-72 (1-based bytes).
constexpr std::array<int, 7> kColumnStart = {0, 20, 32, 44, 56, 60, 64};
// Start and length pair up by index, and each column begins where the one before it ends: 20 + 12
// = 32 starts the third. The last ends at 64 + 8 = 72.
constexpr std::array<int, 7> kColumnBytes = {20, 12, 12, 12, 4, 4, 8};

const PieceList& DetailList() { return g_pieceListing.g_pieceLists[kDetailList]; }

// A screen number other than 308 and 309 counts as the room screen, here as in the title, the list
// kind and the summary.
int Target(int screen) {
    if (screen == kTeacherDetail) return LIST_TARGET_TEACHER;
    return screen == kClassDetail ? LIST_TARGET_CLASS : LIST_TARGET_ROOM;
}

bool TwoWeekCounters() {
    const int mode = g_settings.g_timetableMode;
    return mode == TT_MODE_FIXED || mode == TT_MODE_VARIABLE;
}

// Packs both weeks into one number, the form the load counters use, so that a single subtraction
// lowers both. With the 256 that the header gives for week 2, 3 units in week 1 and 2 in week 2
// make 3 + 512 = 515. Outside the fixed and variable modes the second week is left out.
int CountedUnits(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return units1 + (TwoWeekCounters() ? units2 * WEEK2_COUNT_FACTOR : 0);
}

bool StartsWith(const char* field, const char* prefix) {
    return std::strncmp(field, prefix, std::strlen(prefix)) == 0;
}

// Removes row `row` and with it the class's periods; the row's class loses them whatever row it is.
void DeletePieceRow(int row, int counted) {
    // Read before DeletePiece, because afterwards this index may hold another row.
    const int classRow = g_store.g_pieces[std::size_t(row - 1)].classIndex;
    if (classRow >= 1 && classRow <= g_store.g_classCount) g_store.g_classes[std::size_t(classRow - 1)].lessonHours -= counted;
    (void)DeletePiece(row);
}

// Deletes the piece at `piece` and its CONT rows; the teachers lose its periods when asked. A piece
// of an inter-piece pair takes the pair with it, so that its partner is not left half of a pair.
void DeletePieceRows(int piece, bool teachers) {
    // Modulo 100 drops the either-order part, so kind 153 gives 53 and pair (53 - 50 + 1) / 2 = 2,
    // as 54 does. This comes first, while the row still carries its pair kind; it rewrites kinds
    // only, so `piece` stays the right row.
    const int pairKind = g_store.g_pieces[std::size_t(piece - 1)].kind % 100;
    if (pairKind > PIECE_KIND_PAIR_BASE) (void)DeletePiecePair((pairKind - PIECE_KIND_PAIR_BASE + 1) / 2);
    const int counted = CountedUnits(piece);
    if (teachers) {
        // Each teacher once, as the loads were counted.
        std::set<int> seen;
        // Asks for teacher 1, 2, 3 and so on until the result is negative. A number outside the
        // teacher table is passed over without ending the loop.
        for (int n = 1;; ++n) {
            int teacher = 0;
            const int result = GetPieceTeacher(n, piece, teacher);
            if (result < 0) break;
            if (teacher >= 1 && teacher <= g_store.g_teacherCount && seen.insert(teacher).second)
                g_store.g_teachers[std::size_t(teacher - 1)].assignedHours -= counted;
        }
    }
    DeletePieceRow(piece, counted);
    // The index stays put, as the loop relies on the next row moving up when one is deleted: a
    // piece with two CONT rows takes three calls for the same index. It ends at the next head or
    // at the end of the table.
    while (piece <= g_store.g_pieceCount && IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)]))
        DeletePieceRow(piece, counted);
}

bool IsPieceHead(int piece) {
    return piece >= 1 && piece <= g_store.g_pieceCount && !IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)]);
}
}  // namespace

const char* PieceDetailTitle(int screen) {
    if (screen == kTeacherDetail) return "先生別コマ設定（詳細）";
    return screen == kClassDetail ? "クラス別コマ設定（詳細）" : "教室別コマ設定（詳細）";
}

int PieceDetailListKind(int screen, bool fullListing) {
    const int base = screen == kTeacherDetail ? 0 : screen == kClassDetail ? 2 : 4;
    return base + (fullListing ? 1 : 0);
}

// Overwrites list 0, so line numbers taken from an earlier fill no longer apply. Teachers and
// rooms share one listing function, told apart by the 1 or 0 passed to it.
int FillPieceDetailList(int screen, int entity) {
    if (screen == kClassDetail) return ListPiecesOfClass(entity, kDetailList);
    return ListPiecesOfTeacherOrRoom(entity, screen == kTeacherDetail ? 1 : 0, kDetailList);
}

int PieceDetailLineCount(bool fullListing) {
    const PieceList& l = DetailList();
    if (!fullListing) return l.count;
    int lines = 0;
    // A piece with a line count of 0 still takes one line. Counts of 2, 0 and 3 make 2 + 1 + 3 = 6
    // lines; PieceOfDetailLine and PieceDetailCells apply the same minimum and must stay in step
    // with it.
    for (int i = 0; i < l.count; ++i) lines += std::max(l.lineCounts[std::size_t(i)], 1);
    return lines;
}

std::string PieceDetailHeader() { return " コマ名 @ クラス @ 先  生 @ 教  室 @種別@連続@単  位@"; }

std::vector<int> PieceDetailWidths() { return {std::clamp(g_settings.g_subjectNameLen, 8, 20), 12, 12, 12, 4, 4, 8}; }

int PieceOfDetailLine(int line, bool fullListing) {
    const PieceList& l = DetailList();
    if (line < 0) return 0;
    if (!fullListing) return line < l.count ? l.pieces[std::size_t(line)] : 0;
    for (int i = 0; i < l.count; ++i) {
        const int lines = std::max(l.lineCounts[std::size_t(i)], 1);
        if (line < lines) return l.pieces[std::size_t(i)];
        line -= lines;
    }
    return 0;
}

// Walks the list as PieceOfDetailLine does but also keeps which line of the piece was hit, counted
// from 1. Seven empty cells come back when the line lies outside the list or the formatter returns
// an error.
std::vector<std::string> PieceDetailCells(int screen, int entity, int line, bool fullListing) {
    const PieceList& l = DetailList();
    int piece = 0, lineInPiece = 1;
    if (!fullListing) {
        if (line >= 0 && line < l.count) piece = l.pieces[std::size_t(line)];
    } else {
        int rest = line;
        for (int i = 0; i < l.count && rest >= 0; ++i) {
            const int lines = std::max(l.lineCounts[std::size_t(i)], 1);
            if (rest < lines) {
                piece = l.pieces[std::size_t(i)];
                lineInPiece = rest + 1;
                break;
            }
            rest -= lines;
        }
    }
    std::vector<std::string> cells(kColumnStart.size());
    if (piece <= 0) return cells;
    char row[PIECE_LIST_ROW_BYTES + 1];
    std::memset(row, ' ', sizeof row);
    row[PIECE_LIST_ROW_BYTES] = '\0';
    if (FormatPieceListRow(row, piece, lineInPiece, entity, kTwelveByteLayout, fullListing ? 1 : 0, Target(screen), 0) != 0)
        return cells;
    const std::size_t length = std::strlen(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t start = std::size_t(kColumnStart[c]);
        // A row that ends early shortens the column it ends in and leaves the later cells empty:
        // with a length of 50, the room cell takes 6 bytes from offset 44.
        if (start < length) cells[c] = std::string(row + start, std::min(std::size_t(kColumnBytes[c]), length - start));
    }
    return cells;
}

bool PieceDetailDeleteEnabled(int screen, int line, bool fullListing) {
    if (screen != kTeacherDetail && screen != kClassDetail) return false;
    if (PieceDetailLineCount(fullListing) < 1) return false;
    const int piece = PieceOfDetailLine(line, fullListing);
    // A line without a piece still enables deletion, because deleting everything needs no selected
    // piece. A selected piece whose code has the generated prefix disables it.
    return piece <= 0 || !StartsWith(g_store.g_pieces[std::size_t(piece - 1)].code, GENERATED_PIECE_PREFIX);
}

// An entity outside its table leaves the name empty and both numbers 0, while the totals are still
// those of the listing.
PieceDetailSummary PieceDetailSummaryOf(int screen, int entity) {
    PieceDetailSummary s;
    s.totals = g_pieceListing.g_pieceListTotals;
    const auto& d = g_store;
    const char* code = nullptr;
    if (screen == kTeacherDetail && entity >= 1 && entity <= d.g_teacherCount) {
        const TeacherRec& t = d.g_teachers[std::size_t(entity - 1)];
        code = t.code;
        s.limit = t.periodsPerWeek;
        s.total = t.assignedHours;
    } else if (screen == kClassDetail && entity >= 1 && entity <= d.g_classCount) {
        const ClassRec& c = d.g_classes[std::size_t(entity - 1)];
        code = c.code;
        s.limit = c.usableSlots;
        s.total = c.lessonHours;
    } else if (screen != kTeacherDetail && screen != kClassDetail && entity >= 1 && entity <= d.g_roomCount) {
        const RoomRec& r = d.g_rooms[std::size_t(entity - 1)];
        code = r.code;
        s.limit = r.usableSlots;
        s.total = r.assignedHours;
    }
    if (code) {
        std::array<char, 20> name{};
        LookupCodeName(code, name);
        s.name.assign(name.data(), 10);
    }
    return s;
}

int DeleteDetailPiece(int piece) {
    if (!IsPieceHead(piece)) return 0;
    UserEdit edit;
    DeletePieceRows(piece, true);
    return 1;
}

int DeleteAllDetailPieces(int screen) {
    const PieceList& l = DetailList();
    // A piece listed for two shares of one class goes once; the last first, so that no deletion
    // moves a piece still to go.
    std::set<int> pieces(l.pieces.begin(), l.pieces.begin() + l.count);
    UserEdit edit;
    int deleted = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const int piece = *it;
        // Only head rows are deleted by themselves; their CONT rows go with them.
        if (!IsPieceHead(piece)) continue;
        // This test is on the lesson code, whereas PieceDetailDeleteEnabled looks at the piece's
        // own code.
        if (StartsWith(g_store.g_pieces[std::size_t(piece - 1)].lessonCode, GENERATED_SPECIAL_SUBJECT_PREFIX)) continue;
        // Breaking up a pair on the way changes kinds but moves no row, so the row numbers still
        // to come stay right. Rows 5, 9, 9 and 12 are handled as 12, 9, 5.
        DeletePieceRows(piece, screen == kTeacherDetail);
        ++deleted;
    }
    return deleted;
}
