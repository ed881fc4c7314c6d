#pragma once
// The inter-piece attributes (コマ間属性設定 305): pairs of pieces that automatic creation places
// together, the second right after the first ("→") or in either order ("<>"). A pair lives in
// the kinds of its two pieces: pair n gives its first piece 49 + 2n and its second 50 + 2n, and
// 100 more to both when the order is free; no table of its own exists.
#include <string>
#include <vector>

inline constexpr char kPieceLinksTitle[] = "コマ間属性設定";
inline constexpr int kMaxPiecePairs = 15;

// The number of pairs: (the largest kind mod 100 above 50 over the head rows - 50) / 2.
int PiecePairCount();
struct PiecePair {
    int first = 0;   // 1-based piece rows; 0 when not found
    int second = 0;
    bool eitherOrder = false;
};
PiecePair PiecePairOf(int n);

// The list: header (UTF-8), widths, and the seven cells of pair n (Shift-JIS).
std::string PiecePairHeader();
std::vector<int> PiecePairWidths();
std::vector<std::string> PiecePairCells(int n);

// The pieces of a class (1-based) that the dialog offers, and the text of each (Shift-JIS, the
// subject and the teacher).
std::vector<int> ClassPieces(int classRow);
std::string ClassPieceText(int piece, int classRow);

// 登録: pairs the two pieces (1-based rows, 0 when not chosen) as the next pair, the first to go
// before the second. Refused with its message when 15 pairs exist, a piece is not chosen, is in a
// pair already or both are the same piece. 1 made.
int CreatePiecePair(int first, int second);
// Gives the pieces of pair n their computed kinds back and moves the later pairs down by one.
// 1 when a kind changed.
[[nodiscard]] int DeletePiecePair(int n);
// Switches pair n between "→" and "<>". 1 when it changed.
int TogglePiecePairOrder(int n);
