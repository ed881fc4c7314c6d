#include "app/frame_menus.h"

#include <map>

#include "shell/command_ids.h"
#include "shell/screen_table.h"

namespace {

constexpr FrameMenuEntry kSeparator{0, nullptr};
constexpr FrameMenuEntry kPrint{CMD_PRINT, "印刷(&P)..."};
constexpr FrameMenuEntry kPreview{CMD_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"};
constexpr FrameMenuEntry kTemplates{CMD_TEMPLATES, "書式テンプレート管理(&T)"};

// The frame menus by the template's resource id (the screens of one template share its menu). The
// printer set-up and the end of the program stand in the program's own ファイル menu.
const std::map<int, std::vector<FrameMenuEntry>>& FrameMenus() {
    static const std::map<int, std::vector<FrameMenuEntry>> menus = {
        // Subject names, the master-data lists, the piece screens and the senior-high lists.
        {132, {kPrint, kPreview}},
        {134, {kPrint, kPreview}},
        {160, {kPrint, kPreview}},
        {137, {kPrint, kPreview}},
        {139, {kPrint, kPreview}},
        {153, {kPrint, kPreview}},
        {210, {kPrint, kPreview}},
        {191, {kPrint, kPreview}},
        {192, {kPrint, kPreview}},
        {193, {kPrint, kPreview}},
        {199, {kPrint, kPreview}},
        // 選択一覧 has no print job: its menu's own command is the display format.
        {207, {{32872, "表示変更(&D)"}}},
        // Events.
        {146, {kPrint, kPreview, kSeparator, {32882, "年間印刷書式設定(&Y)"}, {32883, "月別印刷書式設定(&M)"}}},
        // Creation and manual creation.
        {142,
         {{CMD_SCREEN_TIMETABLE_LOAD, "時間割読込(&L)"},
          {CMD_SCREEN_TIMETABLE_SAVE, "時間割保存(&S)"},
          {CMD_SCREEN_TIMETABLE_DELETE, "時間割削除(&D)"}}},
        {150, {{CMD_NEW_MANUAL, "新規(&N)"}}},
        // Hour count.
        {143, {kPrint, kPreview}},
        // The timetables shown, compared and laid out for print.
        {144, {{CMD_FORMAT, "書式設定（&P）"}, kTemplates, kSeparator, kPrint, kPreview}},
        {201, {{489, "書式設定（&P）"}, kTemplates, kSeparator, kPrint, kPreview}},
        {205, {{491, "書式設定（&P）"}, kTemplates, kSeparator, kPrint, kPreview}},
        {206, {{CMD_FORMAT, "書式設定（&P）"}, kTemplates, kSeparator, kPrint, kPreview}},
        {203, {{CMD_FORMAT, "書式設定（&P）"}, kSeparator, kPrint, kPreview}},
        {204, {{CMD_FORMAT, "書式設定（&P）"}, kSeparator, kPrint, kPreview}},
        // Plan and actual.
        {194, {{32891, "書式設定(&Y)"}, kSeparator, kPrint, kPreview}},
        {148, {{1010, "書式設定（&S）"}, kSeparator, kPrint, kPreview}},
        {200, {{CMD_PRINT, "印字（&P）"}, kPreview}},
        // The exam timetable.
        {149,
         {{CMD_SCREEN_TIMETABLE_LOAD, "試験時間割読込(&L)"},
          {CMD_SCREEN_TIMETABLE_SAVE, "試験時間割保存(&S)"},
          {CMD_SCREEN_TIMETABLE_DELETE, "試験時間割削除(&D)"},
          kSeparator,
          kPrint,
          kPreview}},
    };
    return menus;
}

}  // namespace

const std::vector<FrameMenuEntry>& FrameMenuOf(int screen) {
    static const std::vector<FrameMenuEntry> none;
    const ScreenInfo* row = FindScreen(screen);
    if (!row) return none;
    const auto it = FrameMenus().find(row->templateId);
    return it == FrameMenus().end() ? none : it->second;
}
