/*
 * Looks up the wording of a command in a constant table and shapes it for the status bar or for a
 * tool tip. FindCommandText does the search and both text builders start from the entry it
 * returns, so a text tied to a toolbar wins in both. They part where a field is null: the prompt
 * falls back step by step to the caller's own menu text, while the tool tip comes out empty. No
 * call leaves state behind, so they may come in any order.
 */
#include "app/command_texts.h"

#include <utility>

#include "shell/command_ids.h"

namespace {

// The commands of the menus, the main toolbar and the screen toolbars.
constexpr CommandText kCommandTexts[] = {
    // The main toolbar and the commands every screen shares.
    {CMD_ENV_SETTINGS, 0, nullptr, "環境設定"},
    {CMD_NAVIGATION_BAR, 0, nullptr, "メニュー"},
    {CMD_WIZARD, 0, nullptr, "ウィザード"},
    {CMD_CLOSE_SCREEN, 0, "画面を閉じる", "閉じる"},
    {CMD_PRINT_PREVIEW, 0, nullptr, "印刷ﾌﾟﾚﾋﾞｭｰ"},
    {CMD_PRINT, 0, nullptr, "印刷"},
    {CMD_UNDO, 0, nullptr, "元に戻す"},
    {CMD_REDO, 0, nullptr, "やり直し"},
    // The lists of master data.
    {CMD_NEW_RECORD, 0, "データの新規作成", "新規"},
    {CMD_DELETE_RECORD, 0, "登録情報の削除", "削除"},
    {CMD_MOVE_UP, 0, "上へ移動", "上へ移動"},
    {CMD_MOVE_DOWN, 0, "下へ移動", "下へ移動"},
    {CMD_READ_NAMES, 0, "名称ファイルの読込", "名称読込"},
    {CMD_WRITE_NAMES, 0, "名称データの書出", "名称書出"},
    {32895, 0, "登録情報の変更", "変更"},
    {32882, 0, nullptr, "年間印刷書式設定"},
    {32883, 0, nullptr, "月間印刷書式設定"},
    {CMD_SORT, 0, "登録情報の並べ替え", "並べ替え"},
    {32877, 0, "コース名称の変更", "コース名変更"},
    {32904, 129, "生徒名称の変更", "生徒名変更"},
    {32903, 0, "ｺｰｽ情報の選択科目をもとに生徒の科目を選択します。", "コース設定"},
    {32878, 0, "選択群名称の変更", "変更"},
    {32902, 245, nullptr, "選択一覧"},
    {CMD_CHANGE_SPECIAL_SUBJECT, 0, nullptr, "変更"},
    {CMD_ADD_LESSON, 0, nullptr, "追加：普通科目"},
    {CMD_ADD_SPECIAL_SUBJECT, 0, nullptr, "追加：特別科目"},
    {CMD_DELETE_ALL, 0, nullptr, "全削除"},
    // Creation.
    {519, 0, "コマの埋め込む順番の設定", "順序"},
    {518, 0, "埋め込むコマの設定", "選択"},
    {520, 0, "埋め込むコマの解除設定", "解除"},
    {CMD_CREATE_MANUAL, 0, "時間割の手動作成", "手動"},
    {CMD_CREATE_AUTO, 0, "時間割の自動作成", "自動作成"},
    {CMD_CREATE_OPTIMISE, 0, "時間割のコマの最適化", "最適化"},
    {CMD_CREATE_SWAP, 0, "時間割のコマの差替", "手差替"},
    {CMD_CREATE_ALLOCATE, 0, "時間割の割当", "割当"},
    {CMD_CREATE_VIOLATIONS, 0, "条件違反コマの表示", "異常コマ表示"},
    {CMD_CREATE_FIX, 0, "差替させたくないコマの設定", "確定"},
    {CMD_CREATE_INITIALISE, 0, "既に埋め込んだコマの削除", "初期化"},
    {CMD_SCREEN_TIMETABLE_LOAD, 0, "時間割データの読込", "時間割読込"},
    {CMD_SCREEN_TIMETABLE_SAVE, 0, "時間割データの保存", "時間割保存"},
    {CMD_SCREEN_TIMETABLE_DELETE, 0, "時間割データの削除", "時間割削除"},
    {494, 0, nullptr, "属性表示"},
    {1018, 0, "表示罫線の変更", "罫線変更"},
    {432, 0, nullptr, "表示変更"},
    {32872, 0, "表示フォームの設定", "表示変更"},
    {CMD_FONT, 0, "表示の文字のﾌｫﾝﾄ/ﾌｫﾝﾄｻｲｽﾞの変更", "フォント変更"},
    {CMD_ZOOM_IN, 0, "表示の文字のﾌｫﾝﾄｻｲｽﾞの変更", "拡大"},
    {CMD_ZOOM_OUT, 0, "表示の文字のﾌｫﾝﾄｻｲｽﾞの変更", "縮小"},
    {474, 0, "期間の時数を計算します", "時数計算"},
    {472, 0, "表示の設定", "表示変更"},
    // The timetables shown and printed.
    {CMD_TEMPLATES, 0, nullptr, "書式テンプレート管理"},
    {CMD_FORMAT, 0, nullptr, "書式設定"},
    {CMD_EXPORT, 0, nullptr, "書き出し"},
    {CMD_LINE_STYLES_ALL, 0, nullptr, "罫線変更"},
    {CMD_LINE_STYLES_ONE, 0, nullptr, "罫線変更"},
    {CMD_COMPARE, 0, nullptr, "比較"},
    // Plan and actual.
    {32891, 0, nullptr, "書式設定"},
    {1009, 230, nullptr, "単元入力"},
    {1010, 248, nullptr, "書式設定"},
    {32911, 0, nullptr, "授業実績"},
    {32934, 0, nullptr, "授業実績"},
    // The exam timetable.
    {CMD_EXAM_CONDITIONS, 0, nullptr, "条件"},
    {CMD_EXAM_UPDATE, 0, nullptr, "更新"},
    {CMD_CLEAR, 0, nullptr, "クリア"},
    {CMD_COPY, 0, nullptr, "コピー"},
    {CMD_PASTE, 0, nullptr, "貼り付け"},
    {CMD_EXAM_DISPLAY, 0, nullptr, "表示変更"},
    // Menu items with a prompt of their own.
    {CMD_CREATION_CONDITIONS, 0, "自動作成の条件設定", nullptr},
    {CMD_SUBJECT_CONDITIONS, 0, "科目間条件の設定", nullptr},
    {CMD_LESSON_ORDER, 0, "コマ順の変更", nullptr},
    {CMD_EXAM_TIMETABLE, 0, "試験時間割の作成", nullptr},
    {CMD_SUPERVISOR_SEARCH, 0, "自習監督可能先生の検索・実績登録", nullptr},
    {CMD_HELP_CONTENTS, 0, "ヘルプの目次の表示", nullptr},
    {CMD_HELP, 0, "作業中の画面のヘルプの表示", nullptr},
};

// A menu item's text as a prompt: "印刷(&P)..." says "印刷".
std::string WithoutMnemonic(std::string text) {
    // The tab and the shortcut after it go first, so that the dots tested next stand at the end of
    // the text.
    if (const std::size_t tab = text.find('\t'); tab != std::string::npos) text.erase(tab);
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0) text.erase(text.size() - 3);
    // Menu texts write the mnemonic in half-width or full-width brackets. The full-width ones take
    // three bytes each in UTF-8, hence the lengths taken from the strings.
    for (const auto& [open, close] : {std::pair<std::string, std::string>{"(&", ")"}, {"（&", "）"}}) {
        const std::size_t at = text.find(open);
        const std::size_t end = at == std::string::npos ? at : text.find(close, at);
        // In "印刷(&P)" the two characters fill bytes 0 to 5, so at is 6, end is 9 and four bytes
        // go. Without a closing bracket the text is left whole here.
        if (end != std::string::npos) text.erase(at, end + close.size() - at);
    }
    // Drops a mnemonic mark standing outside brackets. Going byte by byte is sound in UTF-8, where
    // no byte of a multi-byte character equals '&'.
    std::string plain;
    for (char c : text)
        if (c != '&') plain += c;
    return plain;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and is not the caller's to free. A
// command listed just for another toolbar counts as not found: 32904 gives its entry on 129 and
// nullptr on 0.
const CommandText* FindCommandText(int command, int toolBar) {
    const CommandText* any = nullptr;
    for (const CommandText& text : kCommandTexts) {
        if (text.command != command) continue;
        if (text.toolBar == toolBar) return &text;
        // Kept aside while the search goes on, since an entry for the very toolbar may still
        // follow further down.
        if (text.toolBar == 0) any = &text;
    }
    return any;
}

std::string CommandPrompt(int command, int toolBar, const std::string& fallback) {
    if (const CommandText* text = FindCommandText(command, toolBar)) {
        if (text->prompt) return text->prompt;
        // Reached by entries such as CMD_PRINT, whose prompt is null: the status bar then says
        // "印刷".
        if (text->tip) return text->tip;
    }
    return WithoutMnemonic(fallback);
}

std::string CommandToolTip(int command, int toolBar) {
    const CommandText* text = FindCommandText(command, toolBar);
    if (!text || !text->tip) return {};
    std::string tip = text->tip;
    // Compares the contents, not the pointers. CMD_MOVE_UP has the same words twice and gets one
    // line; CMD_DELETE_RECORD gets "削除" with "登録情報の削除" below it.
    if (text->prompt && tip != text->prompt) tip += std::string("\n") + text->prompt;
    return tip;
}
