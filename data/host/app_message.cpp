#include "data/host/app_message.h"

#include "data/host/message_service.h"
#include "data/state.h"

namespace {
struct NumberedMessage {
    int number;
    const char* text;
};

const NumberedMessage kMessages[] = {
    {2, "ファイルが書き込めません。"},
    {3, "コマ情報で使用しているため削除できません。"},
    {7, "このファイルはシステムで使用するため削除できません。"},
    {9, "基礎情報で使用しているため削除できません。"},
    {19, "このコードは削除できません。"},
    {20, "コマがありません。"},
    {25, "入力したコードはすでに存在します。"},
    {26, "設定することができません。"},
    {27, "設定されていない項目があります。"},
    {29, "クラスが違います。"},
    {36, "指定のコマは他の属性ですでに使用しています。"},
    {43, "コマ間条件制限オーバー"},
    {69, "拡張子は、\".klm\"をつけて下さい。"},
    {70, "ファイル名が長すぎます。"},
    {72, "異常コマはありません。"},
    {73, "コマが埋め込まれません。"},
    {74, "先生数の入力にエラーがありました｡"},
    {97, "これ以上は設定できません｡"},
    {98, "この行は削除できません。"},
    {101, "終了日の日付けが正しくありません｡"},
    {102, "開始日と終了日の指定が正しくありません｡"},
    {105, "異常コマはありません。"},
    {106, "プリンタが利用できません。"},
    {107, "ファイル名を入れて下さい。"},
    {109, "ユーザによって印字を中止させました。"},
    {111, "フォントが作成できませんでした。"},
    {112, "このコードは削除できません｡"},
    {113, "単位の入力にエラーがありました｡"},
    {115, "これ以上は設定できません。"},
    {116, "拡張子は、\".pld\" をつけて下さい。"},
    {117, "拡張子は、\".skn\" をつけて下さい。"},
    {118, "選択群数が大きすぎます。"},
    {119, "すべての項目を入れて下さい。"},
    {121, "普通科目情報が登録されていません。"},
    {126, "開始日の日付が正しくありません。"},
    {215, "先生を選択して下さい。"},
    {221, "クラスを選択して下さい。"},
    {222, "1から32の数字を入力してください。"},
};

bool JuniorHigh() { return g_settings.g_edition == EDITION_JUNIOR_HIGH; }
}  // namespace

const char* AppMessageText(int number) {
    for (const auto& m : kMessages)
        if (m.number == number) return m.text;
    return nullptr;
}

int ShowAppMessage(int number) {
    const char* text = AppMessageText(number);
    if (!text) return 0;
    return ShowMessage(text, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

const char* LevelTitle() { return JuniorHigh() ? "翠環中学校 Ver.1" : "翠環高等学校 Ver.1"; }

const char* LevelCaption() { return JuniorHigh() ? "翠環中学校" : "翠環高等学校"; }
