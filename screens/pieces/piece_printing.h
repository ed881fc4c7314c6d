#pragma once
// 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ of the piece screens: the lesson lists of every teacher, class or room of a
// load list (302, 303, 304), or of the one entity of a detail screen (308, 309, 310), and the member
// lists of the special subjects (301, 306), through the report writer. The print asks "印字してもよろしいですか。" under the screen's title first.
#include <vector>

class QWidget;

inline constexpr int CMD_PIECE_PRINT = 57607;
inline constexpr int CMD_PIECE_PRINT_PREVIEW = 57609;

// Runs the command for the screen (entity: the detail screen's entity, 0 on a list): true when id
// is one of the two.
bool PieceListPrintCommand(QWidget* owner, int id, int screen, int entity);
// The same for the member lists of special subjects (their head rows, from 1) under a caption.
bool SpecialSubjectPrintCommand(QWidget* owner, int id, const char* caption, const std::vector<int>& heads);
// Both commands are there on every piece list and detail screen.
bool PieceListPrintState(int id, bool& enabled, bool& checked);
