/*
 * Keeps pairs of pieces by writing numbers into the kind field of the piece rows, and formats
 * those pairs and the pieces of a class for display. The highest pair kind in the table gives the
 * number of pairs, so creating one continues from it and deleting one closes the gap in the
 * numbering. Nothing is cached: each query scans the piece rows again. The changing functions open
 * a UserEdit only after their checks and then set the dirty flag and the change level.
 */
#include "models/pieces/piece_links.h"

#include <algorithm>
#include <cstring>

#include "data/host/app_message.h"
#include "data/host/display_layout.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/piece_counts.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

namespace {
// Added to a kind for the free order; the remainder by 100 is the same with and without it, so the
// pair number survives.
constexpr int kEitherOrder = 100;
// A list of its own: filling it for the choice leaves list 0, which the piece detail screens read,
// as it was.
constexpr int kChoiceList = 1;
constexpr int kEightByteLayout = 1;
constexpr int kChoiceTextBytes = 28;

// Bounds the row loops by both the count and the real size of the table.
int Rows() { return std::min(g_store.g_pieceCount, int(g_store.g_pieces.size())); }
PieceRec& Piece(int row) { return g_store.g_pieces[std::size_t(row - 1)]; }
int PairKind(int kind) { return kind % kEitherOrder; }
bool InPair(int row) { return PairKind(Piece(row).kind) > PIECE_KIND_PAIR_BASE; }

// The largest kind mod 100 above 50 over every row, or 50.
int LastPairKind() {
    int last = PIECE_KIND_PAIR_BASE;
    for (int row = 1; row <= Rows(); ++row) last = std::max(last, PairKind(Piece(row).kind));
    return last;
}

std::string PieceText(int row, const DisplayLayoutRec& layout, int which) {
    char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], classText[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    FormatPieceCellTexts(row, layout, subject, teacher, classText, room, 0);
    const int width = which == 1 ? std::clamp(g_settings.g_subjectNameLen, 8, 20) : 8;
    const char* text = which == 0 ? classText : which == 1 ? subject : teacher;
    return FitField(FieldHead(text, CELL_TEXT_BYTES, width), width, width);
}
}  // namespace

int PiecePairCount() { return (LastPairKind() - PIECE_KIND_PAIR_BASE) / 2; }

// Pair 2 is looked up as 53 and 54, with or without the extra 100. The order is read from the
// first piece alone, and a half that is not found stays 0.
PiecePair PiecePairOf(int n) {
    PiecePair pair;
    for (int row = 1; row <= Rows(); ++row) {
        const int kind = Piece(row).kind;
        if (PairKind(kind) == 2 * n + 49) {
            pair.first = row;
            pair.eitherOrder = kind >= kEitherOrder;
        } else if (PairKind(kind) == 2 * n + 50) {
            pair.second = row;
        }
    }
    return pair;
}

std::string PiecePairHeader() { return "クラス@科  目@先  生@<>@クラス@科  目@先  生@"; }

std::vector<int> PiecePairWidths() {
    const int subject = std::clamp(g_settings.g_subjectNameLen, 8, 20);
    return {8, subject, 8, 2, 8, subject, 8};
}

std::vector<std::string> PiecePairCells(int n) {
    const PiecePair pair = PiecePairOf(n);
    DisplayLayoutRec layout{};
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, layout);
    std::vector<std::string> cells(7);
    // The first piece fills cells 0 to 2 and the second cells 4 to 6, around the sign in cell 3. A
    // missing half leaves its three cells empty.
    auto fill = [&](int row, int at) {
        if (row <= 0) return;
        for (int which = 0; which < 3; ++which) cells[std::size_t(at + which)] = PieceText(row, layout, which);
    };
    fill(pair.first, 0);
    fill(pair.second, 4);
    // The arrow is spelled as Shift-JIS bytes to match the other cells; "<>" is plain ASCII and
    // needs no such care.
    cells[3] = pair.eitherOrder ? "<>" : "\x81\xa8";  // →
    return cells;
}

std::vector<int> ClassPieces(int classRow) {
    ListPiecesOfClass(classRow, kChoiceList);
    const PieceList& l = g_pieceListing.g_pieceLists[kChoiceList];
    return std::vector<int>(l.pieces.begin(), l.pieces.begin() + l.count);
}

std::string ClassPieceText(int piece, int classRow) {
    char row[PIECE_LIST_ROW_BYTES + 1];
    std::memset(row, ' ', sizeof row);
    row[PIECE_LIST_ROW_BYTES] = '\0';
    if (FormatPieceListRow(row, piece, 1, classRow, kEightByteLayout, 0, LIST_TARGET_CLASS, 0) != 0) return {};
    const std::size_t length = std::min(std::strlen(row), std::size_t(kChoiceTextBytes));
    return FitField(std::string(row, length), kChoiceTextBytes, kChoiceTextBytes);
}

// The limit is tested first, then the first piece in full before the second, so only the first
// reason for refusal is shown. Each refusal uses the comma operator to show its message and return
// 0.
int CreatePiecePair(int first, int second) {
    const int last = LastPairKind();
    if ((last - PIECE_KIND_PAIR_BASE) / 2 >= kMaxPiecePairs) return ShowAppMessage(kMsgTooManyPieceLinks), 0;
    auto valid = [](int row) { return row >= 1 && row <= Rows() && !IsPieceContRow(Piece(row)); };
    if (!valid(first)) return ShowAppMessage(kMsgItemNotSet), 0;
    if (InPair(first)) return ShowAppMessage(kMsgSlotInUse), 0;
    if (!valid(second)) return ShowAppMessage(kMsgItemNotSet), 0;
    if (InPair(second) || second == first) return ShowAppMessage(kMsgSlotInUse), 0;
    UserEdit edit;
    // With 52 as the highest kind the new pieces get 53 and 54, which is pair 2 in fixed order.
    // The old kinds are overwritten without being saved; DeletePiecePair computes them anew.
    Piece(first).kind = last + 1;
    Piece(second).kind = last + 2;
    g_store.g_piecesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 1;
}

int DeletePiecePair(int n) {
    if (n < 1 || n > PiecePairCount()) return 0;
    UserEdit edit;
    bool changed = false;
    for (int row = 1; row <= Rows(); ++row) {
        PieceRec& p = Piece(row);
        const int kind = PairKind(p.kind);
        if (kind == 2 * n + 49 || kind == 2 * n + 50) {
            p.kind = ComputePieceKind(p);
            changed = true;
        }
    }
    // Has to follow the first pass. Deleting pair 1 turns 53 into 51 and 154 into 152; if this ran
    // first, the pieces of pair 2 would carry pair 1's numbers and lose their kinds too.
    // Subtracting 2 keeps the extra 100.
    for (int row = 1; row <= Rows(); ++row) {
        PieceRec& p = Piece(row);
        if (PairKind(p.kind) > 2 * n + 49) {
            p.kind -= 2;
            changed = true;
        }
    }
    if (changed) {
        g_store.g_piecesDirty = 1;
        g_flags.g_dataChangeLevel = 3;
    }
    return changed ? 1 : 0;
}

int TogglePiecePairOrder(int n) {
    const PiecePair pair = PiecePairOf(n);
    if (pair.first <= 0 && pair.second <= 0) return 0;
    UserEdit edit;
    for (int row : {pair.first, pair.second}) {
        if (row <= 0) continue;
        PieceRec& p = Piece(row);
        // Each half is switched by its own value, 53 to 153 and 153 to 53.
        p.kind += p.kind < kEitherOrder ? kEitherOrder : -kEitherOrder;
    }
    g_store.g_piecesDirty = 1;
    g_flags.g_dataChangeLevel = 3;
    return 1;
}
