#pragma once
// The piece detail of one teacher, class or room (先生別コマ設定（詳細） 308, クラス別コマ設定（詳細）
// 309, 教室別コマ設定（詳細） 310): the pieces listed one line each or with every line, the summary
// band, and the deletion of one listed piece or of all of them with the load counters.
#include <array>
#include <string>
#include <vector>

// The message-box caption of a detail screen (UTF-8).
const char* PieceDetailTitle(int screen);
// The list kind of the screen: 0/1 teachers, 2/3 classes, 4/5 rooms, odd for the full listing.
int PieceDetailListKind(int screen, bool fullListing);

// Fills piece list 0 with the entity's pieces; the number listed.
int FillPieceDetailList(int screen, int entity);
// Lines of the filled list: one per piece, or every line of every piece.
int PieceDetailLineCount(bool fullListing);
// The header (UTF-8) and column widths of the list (the subject column follows the name length).
std::string PieceDetailHeader();
std::vector<int> PieceDetailWidths();
// The seven cells (Shift-JIS) of a line (0-based) of the filled list.
std::vector<std::string> PieceDetailCells(int screen, int entity, int line, bool fullListing);
// The piece (1-based head row) that a line (0-based) of the filled list belongs to; 0 beyond it.
int PieceOfDetailLine(int line, bool fullListing);
// Whether 削除 and 全削除 are enabled for a selected line.
bool PieceDetailDeleteEnabled(int screen, int line, bool fullListing);

struct PieceDetailSummary {
    std::string name;  // Shift-JIS, 10 bytes
    int limit = 0;     // teacher: 持ちｺﾏ数; class and room: usable slots (week 1 + 256 x week 2)
    int total = 0;     // the counter of the master record (week 1 + 256 x week 2)
    std::array<int, 4> totals{};  // 普通, 特別, and the same in week 2 (of the last list filled)
};
PieceDetailSummary PieceDetailSummaryOf(int screen, int entity);

// Deletes a piece with all its rows, taking its periods off the counters of its teachers and
// classes; the piece table is marked as edited. 1 deleted, 0 for a row that is no piece head.
[[nodiscard]] int DeleteDetailPiece(int piece);
// 全削除: every listed piece but those of "JX" special subjects (the teachers' loads lowered on the
// teacher screen only). The number of pieces deleted.
[[nodiscard]] int DeleteAllDetailPieces(int screen);
