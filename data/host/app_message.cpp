/*
 * Finds and shows the numbered messages, and builds the texts that refuse a character or a number
 * typed in. ShowAppMessage looks its text up through AppMessageText and passes it to ShowMessage
 * under the level's caption. The refusal builders show nothing themselves; they return UTF-8 text
 * for the caller. The titles read the edition from g_settings at each call, so they follow a
 * change of it.
 */
#include "data/host/app_message.h"

#include <cstdio>

#include "data/host/composed_text.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {
struct NumberedMessage {
    int number;
    const char* text;
};

// The rows need no order, because the lookup compares them one after another. A number must stand
// here once: of two rows with the same number only the first would be found.
const NumberedMessage kMessages[] = {
    {kMsgCannotWriteFile, "ファイルが書き込めません。"},
    {kMsgUsedByPieces, "コマ情報で使用しているため削除できません。"},
    {kMsgSystemFile, "このファイルはシステムで使用するため削除できません。"},
    {kMsgUsedByBasicData, "基礎情報で使用しているため削除できません。"},
    {kMsgCodeNotDeletable, "このコードは削除できません。"},
    {kMsgNoPieceLeft, "コマがありません。"},
    {kMsgCodeExists, "入力したコードはすでに存在します。"},
    {kMsgCannotSet, "設定することができません。"},
    {kMsgItemNotSet, "設定されていない項目があります。"},
    {kMsgWrongClass, "クラスが違います。"},
    {kMsgSlotInUse, "指定のコマは他の属性ですでに使用しています。"},
    {kMsgTooManyPieceLinks, "コマ間条件制限オーバー"},
    {kMsgNeedKlmExtension, "拡張子は、\".klm\"をつけて下さい。"},
    {kMsgNameTooLong, "ファイル名が長すぎます。"},
    {kMsgNoAbnormalPiece, "異常コマはありません。"},
    {kMsgPieceNotPlaced, "コマが埋め込まれません。"},
    {kMsgTeacherCountError, "先生数の入力にエラーがありました｡"},
    {kMsgNoMore, "これ以上は設定できません｡"},
    {kMsgRowNotDeletable, "この行は削除できません。"},
    {kMsgEndDateWrong, "終了日の日付けが正しくありません｡"},
    {kMsgDateRangeWrong, "開始日と終了日の指定が正しくありません｡"},
    {kMsgNoViolations, "異常コマはありません。"},
    {kMsgNoPrinter, "プリンタが利用できません。"},
    {kMsgNoName, "ファイル名を入れて下さい。"},
    {kMsgPrintStopped, "ユーザによって印字を中止させました。"},
    {kMsgNoFont, "フォントが作成できませんでした。"},
    {kMsgPlaceholderNotDeletable, "このコードは削除できません｡"},
    {kMsgUnitsError, "単位の入力にエラーがありました｡"},
    {kMsgTableFull, "これ以上は設定できません。"},
    {kMsgNeedPldExtension, "拡張子は、\".pld\" をつけて下さい。"},
    {kMsgNeedSknExtension, "拡張子は、\".skn\" をつけて下さい。"},
    {kMsgTooManyGroups, "選択群数が大きすぎます。"},
    {kMsgFillEveryItem, "すべての項目を入れて下さい。"},
    {kMsgNoRegularSubjects, "普通科目情報が登録されていません。"},
    {kMsgStartDateWrong, "開始日の日付が正しくありません。"},
    {kMsgSelectTeacher, "先生を選択して下さい。"},
    {kMsgSelectClass, "クラスを選択して下さい。"},
    {kMsgOneTo32, "1から32の数字を入力してください。"},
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

namespace {
// "U+20BB7" for a character given as one UTF-8 sequence; "" when the bytes are no such sequence.
std::string CodePointText(const std::string& character) {
    if (character.empty()) return {};
    const auto lead = static_cast<unsigned char>(character[0]);
    // The high bits of the lead byte give the length. A continuation byte such as 0x80 gives 0,
    // and so does 0xF8 or above; both are refused.
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || character.size() != length) return {};
    // The mask keeps the lead byte's payload, 0x07 for four bytes. F0 A0 AE B7 starts at 0, then
    // grows to 0x20, 0x82E and 0x20BB7.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(character[k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    // Four bytes carry at most 21 bits, so the longest text is "U+1FFFFF" and its end mark. Short
    // codes are padded to four digits, as in U+0041.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return text;
}
}  // namespace

std::string UnusableCharacterText(const std::string& character) {
    // The characters refused are those the school's files cannot hold, which the Japanese fonts
    // the program draws with mostly cannot draw either: the code names the character all the same.
    // A combining mark on a dotted circle, a character drawn as nothing by its code alone.
    std::string text = QuotedCharacter(character) + "はこのシステムでは使えない文字です。";
    // The code is left out when the bytes are not one UTF-8 sequence; the quoted bytes then stand
    // alone.
    if (const std::string code = CodePointText(character); !code.empty()) text += "\n（文字コード " + code + "）";
    return text;
}

std::string ControlCharacterText(int code) {
    char text[16];
    // At most eight hex digits come out, which fit the 16 bytes along with "U+" and the end mark.
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return std::string("制御文字はこのシステムでは使えない文字です。\n（文字コード ") + text + "）";
}

std::string RefusedNumberText(const std::string& input, int digits) {
    // A limit of 0 or less selects the text for input that is no number. With digits 3, "1234"
    // gets the text that ends in 3桁までです。
    if (digits <= 0) return "「" + input + "」は数字ではありません。\n数字を入力してください。";
    return "「" + input + "」は入力できません。\nこの欄の数字は" + std::to_string(digits) + "桁までです。";
}

std::string BlankInNumberText(const std::string& input) {
    return "「" + input + "」は入力できません。\n数字の間に空白は入れられません。";
}

const char* LevelTitle() { return JuniorHigh() ? "翠環中学校 Ver.1" : "翠環高等学校 Ver.1"; }

const char* LevelCaption() { return JuniorHigh() ? "翠環中学校" : "翠環高等学校"; }
