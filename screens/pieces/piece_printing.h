#pragma once
// 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ of the piece screens: the lesson lists of every teacher, class or room of a
// load list (302, 303, 304), or of the one entity of a detail screen (308, 309, 310), and the member
// lists of the special subjects (301, 306), through the report writer. The print asks "印字してもよろしいですか。" under the screen's title first.
#include <functional>
#include <vector>

class CommandTable;
class QWidget;

inline constexpr int CMD_PIECE_PRINT = 57607;
inline constexpr int CMD_PIECE_PRINT_PREVIEW = 57609;

// Puts both commands in the screen's table (entity: the detail screen's entity, 0 on a list, read
// when the command is sent).
void AddPieceListPrintCommands(CommandTable& commands, QWidget* owner, int screen, const std::function<int()>& entity);
// The same for the member lists of special subjects (their head rows, from 1) under a caption.
void AddSpecialSubjectPrintCommands(CommandTable& commands, QWidget* owner, const char* caption,
                                    const std::function<std::vector<int>()>& heads);
