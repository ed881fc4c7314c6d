#pragma once
// The commands of the basic-data list screens' toolbars.
inline constexpr int CMD_NEW_RECORD = 32879;     // 新規
inline constexpr int CMD_DELETE_RECORD = 32880;  // 削除
inline constexpr int CMD_MOVE_UP = 32935;        // 上へ移動
inline constexpr int CMD_MOVE_DOWN = 32936;      // 下へ移動
inline constexpr int CMD_READ_NAMES = 32933;     // 名称読込
inline constexpr int CMD_WRITE_NAMES = 32956;    // 名称書出
inline constexpr int CMD_PRINT = 57607;          // 印刷
inline constexpr int CMD_PRINT_PREVIEW = 57609;  // 印刷ﾌﾟﾚﾋﾞｭｰ
inline constexpr int CMD_COPY = 57634;
inline constexpr int CMD_PASTE = 57637;

// The list prints are not built yet: 印刷 and its preview say so.
void SayListPrintNotAvailable(const char* caption);
