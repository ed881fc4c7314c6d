#pragma once
// The lists of teachers, classes and rooms with their limit and the periods their pieces take per
// week (先生別コマ設定 302, クラス別コマ設定 303, 教室別コマ設定 304), and the selection that the
// list screens hand to the piece detail screens (308-310) and the special-subject list to its
// detail screen (306).
#include <string>
#include <vector>

struct PieceScreenState {
    // 1-based teacher, class or room last chosen on a list screen.
    int g_selEntity = 1;
    // 1-based head row of the special subject the detail screen shows.
    int g_selSpecialSubject = 1;
};
extern PieceScreenState g_pieceScreens;

// Colour of a row of the load lists.
enum LoadColour : int {
    LOAD_NORMAL = 0,  // the count equals the limit: the table's own text colour
    LOAD_UNDER = 1,   // below the limit: black
    LOAD_OVER = 2,    // above the limit: red
};

struct EntityLoadRow {
    std::string name;   // Shift-JIS, 10 bytes
    std::string limit;  // column 1
    std::string count;  // column 2
    int colour = LOAD_NORMAL;
};

// The screen's title (UTF-8), the caption of its messages: 先生別コマ設定, クラス別コマ設定 or
// 教室別コマ設定 (the room list's window is captioned 教室別コマ一覧 all the same).
const char* EntityLoadTitle(int screen);
// Recounts the load counters of every teacher, class and room from the pieces and the slot grids.
void RecountEntityLoads();
// The list's header text (UTF-8, titles ended by "@") and its column widths in characters.
std::string EntityLoadHeader(int screen);
std::vector<int> EntityLoadWidths();
// One row per teacher (302), class (303) or room (304) in table order, from the counters as they
// stand.
std::vector<EntityLoadRow> EntityLoadRows(int screen);
// The colour of a count against its limit (both week 1 + 256 x week 2); week 2 decides where its
// bytes differ when compareWeek2.
[[nodiscard]] int LoadColourOf(int limit, int count, bool compareWeek2);
// The number of entities the screen lists.
[[nodiscard]] int LoadListEntityCount(int screen);
