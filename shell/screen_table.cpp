/*
 * Answers questions about a screen from one constant table: its row, the indices of its open flag
 * and remembered rectangle, its caption, and the kinds of screen it belongs to. Look-ups by code
 * go through RowIndex, so a row's place in kScreens carries meaning: it is the rectangle slot
 * itself, and the flag indices are numbered in that order. The classifying functions at the end
 * test code numbers instead of reading the rows, so a new screen may need a change in both.
 */
#include "shell/screen_table.h"

#include <algorithm>

#include "data/state.h"

namespace {
// code, command, template id, order, toolbar, group, blockers, reuse, caption, shared-entry
// caption, minimum cells x lines.
const std::vector<ScreenInfo> kScreens = {
    {101, 32768, 132, 1, 256, 0, {0, 0}, false, "科目名称", "科目名称(分担作成中)", 63, 11},
    {102, 32769, 133, 2, 0, 0, {0, 0}, false, "その他名称", nullptr, 37, 11},
    {201, 32770, 133, 3, 0, 0, {0, 0}, false, "学校情報設定", "学校情報設定(分担作成中)", 75, 18},
    {202, 32802, 160, 5, 253, 'a', {0, 0}, false, "教科情報設定", "教科情報設定(分担作成中)", 55, 11},
    {203, 32804, 160, 5, 253, 'a', {0, 0}, false, "校務情報設定", nullptr, 50, 11},
    {204, 32773, 160, 5, 253, 'a', {0, 0}, false, "会議情報設定", "会議情報設定(分担作成中)", 50, 11},
    {205, 32774, 160, 5, 253, 'a', {0, 0}, false, "学年情報設定", "学年情報設定(分担作成中)", 50, 15},
    {206, 32806, 134, 4, 128, 'b', {0, 0}, false, "クラス情報設定", "クラス情報設定(分担作成中)", 60, 11},
    {207, 32776, 134, 4, 128, 'b', {0, 0}, false, "教室情報設定", "教室情報設定(分担作成中)", 60, 11},
    {208, 32777, 134, 4, 128, 'b', {0, 0}, false, "先生情報設定", nullptr, 82, 11},
    {209, 32778, 134, 4, 128, 'b', {0, 0}, false, "普通科目情報設定", nullptr, 82, 11},
    {210, 32779, 146, 43, 161, 0, {0, 0}, false, "行事情報設定", nullptr, 80, 20},
    {301, 32781, 137, 6, 254, 0, {306, 0}, false, "特別科目設定", nullptr, 73, 13},
    {302, 32782, 210, 7, 237, 'c', {308, 0}, false, "先生別コマ設定", nullptr, 40, 12},
    {303, 32783, 210, 7, 237, 'c', {308, 0}, false, "クラス別コマ設定", nullptr, 40, 12},
    {304, 32817, 210, 7, 237, 'c', {308, 0}, false, "教室別コマ一覧", nullptr, 40, 12},
    {305, 32784, 140, 8, 250, 0, {0, 0}, false, "コマ間属性設定", nullptr, 64, 11},
    {306, 306, 153, 42, 246, 0, {0, 0}, false, "特別科目設定（詳細）", nullptr, 52, 16},
    {308, 308, 139, 9, 132, 'd', {0, 0}, false, "詳細", nullptr, 70, 16},
    {309, 309, 139, 9, 132, 'd', {0, 0}, false, "詳細", nullptr, 85, 16},
    {310, 310, 139, 9, 132, 'd', {0, 0}, false, "詳細", nullptr, 85, 16},
    {401, 32785, 138, 10, 0, 0, {0, 0}, false, "コマチェック", nullptr, 75, 15},
    {402, 32786, 140, 11, 250, 0, {0, 0}, false, "科目間条件設定", nullptr, 65, 11},
    {403, 32787, 138, 12, 0, 0, {0, 0}, false, "作成条件設定", nullptr, 76, 23},
    {404, 32800, 141, 13, 240, 0, {0, 0}, false, "コマ順決定", nullptr, 65, 13},
    {405, 32788, 142, 14, 239, 0, {409, 0}, false, "時間割作成", nullptr, 80, 22},
    {406, 32789, 143, 15, 235, 0, {0, 0}, false, "時数計算", nullptr, 78, 17},
    {407, 407, 152, 40, 243, 0, {0, 0}, false, "割当", nullptr, 60, 20},
    {408, 408, 208, 41, 243, 0, {0, 0}, false, "部分確定", nullptr, 40, 15},
    {409, 409, 151, 39, 242, 0, {0, 0}, false, "手差替", nullptr, 70, 22},
    {410, 410, 150, 38, 238, 0, {0, 0}, false, "手動", nullptr, 40, 32},
    {501, 32790, 144, 18, 234, 0, {0, 0}, true, "全クラス時間割", nullptr, 70, 17},
    {502, 32791, 201, 22, 233, 0, {0, 0}, true, "クラス別時間割", nullptr, 70, 15},
    {503, 32792, 144, 19, 234, 0, {0, 0}, true, "全先生時間割", nullptr, 70, 17},
    {504, 32793, 201, 23, 233, 0, {0, 0}, true, "先生別時間割", nullptr, 70, 15},
    {505, 32794, 144, 20, 234, 0, {0, 0}, true, "全教室時間割", nullptr, 70, 17},
    {506, 32795, 201, 24, 233, 0, {0, 0}, true, "教室別時間割", nullptr, 70, 15},
    {510, 32820, 205, 16, 236, 'e', {0, 0}, false, "全クラス時間割（横：時間）", nullptr, 70, 17},
    {511, 32821, 205, 16, 236, 'e', {0, 0}, false, "全クラス時間割（縦：時間）", nullptr, 70, 17},
    {512, 32823, 205, 16, 236, 'e', {0, 0}, false, "全先生時間割（横：時間）", nullptr, 70, 17},
    {513, 32825, 205, 16, 236, 'e', {0, 0}, false, "全先生時間割（縦：時間）", nullptr, 70, 17},
    {514, 32824, 205, 16, 236, 'e', {0, 0}, false, "全教室時間割（横：時間）", nullptr, 70, 17},
    {515, 32826, 205, 16, 236, 'e', {0, 0}, false, "全教室時間割（縦：時間）", nullptr, 70, 17},
    {516, 32827, 206, 17, 236, 'f', {0, 0}, false, "クラス別時間割", nullptr, 70, 15},
    {517, 32828, 206, 17, 236, 'f', {0, 0}, false, "先生別時間割", nullptr, 70, 15},
    {518, 32829, 206, 17, 236, 'f', {0, 0}, false, "教室別時間割", nullptr, 70, 15},
    {551, 32837, 203, 26, 244, 0, {0, 0}, true, "全クラス比較時間割 ", nullptr, 70, 17},
    {552, 32838, 204, 29, 247, 0, {0, 0}, true, "クラス別比較時間割 ", nullptr, 70, 15},
    {553, 32839, 203, 27, 244, 0, {0, 0}, true, "全先生比較時間割 ", nullptr, 70, 17},
    {554, 32840, 204, 30, 247, 0, {0, 0}, true, "先生別比較時間割 ", nullptr, 70, 15},
    {555, 32841, 203, 28, 244, 0, {0, 0}, true, "全教室比較時間割 ", nullptr, 70, 17},
    {556, 32842, 204, 31, 247, 0, {0, 0}, true, "教室別比較時間割 ", nullptr, 70, 15},
    {557, 32906, 201, 25, 233, 0, {0, 0}, true, "生徒別時間割", nullptr, 70, 15},
    {560, 32905, 144, 21, 234, 0, {0, 0}, true, "全生徒時間割", nullptr, 70, 17},
    {604, 32861, 160, 5, 255, 'a', {806, 0}, false, "コース情報設定", nullptr, 50, 11},
    {605, 32862, 134, 4, 128, 'b', {807, 0}, false, "生徒情報設定", nullptr, 80, 11},
    {606, 32863, 191, 45, 252, 0, {808, 809}, false, "選択群情報設定", nullptr, 38, 11},
    {701, 32805, 133, 36, 0, 0, {0, 0}, false, "自習監督検索", nullptr, 58, 11},
    {702, 32807, 149, 37, 228, 0, {0, 0}, false, "試験時間割", nullptr, 78, 22},
    {801, 32799, 140, 32, 250, 0, {0, 0}, true, "単元入力", nullptr, 76, 13},
    {802, 32801, 194, 33, 230, 0, {0, 0}, true, "カリキュラム表示", nullptr, 80, 22},
    {803, 32902, 147, 34, 229, 0, {0, 0}, true, "授業実績入力", nullptr, 80, 25},
    {804, 32904, 148, 35, 248, 0, {0, 0}, true, "カリキュラム実績表示", nullptr, 80, 22},
    {805, 805, 200, 49, 237, 0, {0, 0}, true, "学期実績表示", nullptr, 80, 25},
    {806, 806, 192, 46, 209, 0, {0, 0}, false, "コース情報詳細表示", nullptr, 58, 12},
    {807, 807, 193, 47, 129, 0, {0, 0}, false, "生徒選択科目表示", nullptr, 70, 15},
    {808, 194, 199, 44, 245, 0, {809, 0}, false, "選択群詳細設定", nullptr, 65, 17},
    {809, 32868, 207, 48, kSelectionListToolBar, 0, {0, 0}, false, "選択一覧", nullptr, 50, 20},
};

// The position found is also the screen's rectangle slot, so a row put in the middle moves the
// slot of every row after it. Code 101 gives 0; 809, the last of the 68 rows, gives 67.
int RowIndex(int code) {
    for (std::size_t i = 0; i < kScreens.size(); ++i)
        if (kScreens[i].code == code) return int(i);
    return -1;
}

// Open-flag indices: the screens in table order, a group taking the index of its first member.
std::vector<int> BuildFlagIndices() {
    std::vector<int> indices(kScreens.size(), -1);
    int next = 0;
    for (std::size_t i = 0; i < kScreens.size(); ++i) {
        // Earlier members of the group already hold one and the same index, so the inner loop
        // needs no break. Row 604 of group 'a', far below 202, still gets 3, the index 202 took
        // after 101, 102 and 201.
        if (kScreens[i].group != 0) {
            for (std::size_t j = 0; j < i; ++j)
                if (kScreens[j].group == kScreens[i].group) indices[i] = indices[j];
        }
        // Only screens without a group and the first member of each group still have -1 here and
        // use up a number. The 68 rows come to 49 indices, 0 to 48, which must stay below
        // kScreenOpenFlagCount.
        if (indices[i] < 0) indices[i] = next++;
    }
    return indices;
}
}  // namespace

const std::vector<ScreenInfo>& ScreenTable() { return kScreens; }

const ScreenInfo* FindScreen(int code) {
    const int i = RowIndex(code);
    return i < 0 ? nullptr : &kScreens[std::size_t(i)];
}

// Goes by the command column, as a command cannot be worked out from the code: 808 opens by 194,
// while 806 and 807 open by their own codes.
const ScreenInfo* FindScreenByCommand(int id) {
    auto it = std::find_if(kScreens.begin(), kScreens.end(), [id](const ScreenInfo& s) { return s.command == id; });
    return it == kScreens.end() ? nullptr : &*it;
}

int ScreenOpenFlagIndex(int code) {
    // Built once, on the first call; kScreens is constant, so the indices cannot go stale.
    static const std::vector<int> indices = BuildFlagIndices();
    const int i = RowIndex(code);
    return i < 0 ? -1 : indices[std::size_t(i)];
}

// A group shares its open flag but not its slot: 202 and 203 both have flag 3, but slots 3 and 4.
// An unknown code gets slot 99, which no row reaches while the table has fewer than 100 rows.
int ScreenSlotIndex(int code) {
    const int i = RowIndex(code);
    return i < 0 ? kScreenRectSlots - 1 : i;
}

// An unknown code gives an empty text, not a null pointer. With shared entry on, 101 gives its
// second caption, while 102, which has none, falls back to the plain one.
const char* ScreenCaption(int code, bool sharedEntry) {
    const ScreenInfo* s = FindScreen(code);
    if (!s) return "";
    if (sharedEntry && s->sharedEntryCaption) return s->sharedEntryCaption;
    return s->caption;
}

std::array<int, 4> DefaultScreenRect(int code) {
    const bool short_ = code == SCREEN_CREATE || code == SCREEN_MANUAL_SWAP || code == SCREEN_EXAM_TIMETABLE;
    return {0, 0, 641, short_ ? 413 : 459};
}

// Looks one step only: 238 gives 228, though 228 is itself the toolbar of 702, with companion 306.
// Toolbar 243 belongs to both 407 and 408, so the current screen has to decide: 301 for 407, none
// for 408.
int CompanionDialogBar(int toolBar, int curScreen, int timetableMode) {
    switch (toolBar) {
    case 238: return 228;
    case 242: return 302;
    case 243: return curScreen == SCREEN_ALLOCATION ? 301 : 0;
    case 234: case 244: case 247: case 233: case 236: return timetableMode != TT_MODE_WEEKLY ? 303 : 0;
    case 235: return 304;
    case 228: return 306;
    default: return 0;
    }
}

// The tool screens of a single class, teacher or room share their kind with the ordinary display
// screen (502 and 516 both give 2), but 501, 503 and 505 have none. Kinds 1, 3 and 5 have time
// running across, 7 to 9 running down.
int PrintToolKind(int code) {
    switch (code) {
    case 510: return 1;
    case 502: case 516: return 2;
    case 512: return 3;
    case 504: case 517: return 4;
    case 514: return 5;
    case 506: case 518: return 6;
    case 511: return 7;
    case 513: return 8;
    case 515: return 9;
    default: return 0;
    }
}

// Matches exactly the rows in the 500s whose reuse is true, but without reading that column, so
// the two have to be changed together.
bool IsDisplayScreen(int code) {
    return (code >= 501 && code <= 506) || code == 557 || code == 560 || (code >= 551 && code <= 556);
}

bool IsPlanScreen(int code) { return code >= 801 && code <= 805; }

// The range from SCREEN_ALLOCATION to SCREEN_MANUAL relies on 407 to 410 being consecutive codes.
bool ScreenReadsTheTimetable(int code) {
    return code == SCREEN_CREATE || code == SCREEN_HOUR_COUNT || (code >= SCREEN_ALLOCATION && code <= SCREEN_MANUAL) ||
           IsDisplayScreen(code) || code == SCREEN_SUPERVISOR_SEARCH || IsPlanScreen(code);
}

// The test runs over the table once, on the first call, so the list holds only codes that have a
// row, in table order: 26 of them, from 405 to 805.
const std::vector<int>& ScreensReadingTheTimetable() {
    static const std::vector<int> screens = [] {
        std::vector<int> codes;
        for (const ScreenInfo& row : kScreens)
            if (ScreenReadsTheTimetable(row.code)) codes.push_back(row.code);
        return codes;
    }();
    return screens;
}
