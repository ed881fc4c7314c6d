#pragma once
// The numbered messages of the system and the titles of the school level. A message is shown in a
// box captioned with the level's name (翠環高等学校 or 翠環中学校), information icon and OK.
#include <string>

// The numbers of the messages, one name each; the texts are in app_message.cpp.
inline constexpr int kMsgCannotWriteFile = 2;           // ファイルが書き込めません。
inline constexpr int kMsgUsedByPieces = 3;              // コマ情報で使用しているため削除できません。
inline constexpr int kMsgSystemFile = 7;                // このファイルはシステムで使用するため削除できません。
inline constexpr int kMsgUsedByBasicData = 9;           // 基礎情報で使用しているため削除できません。
inline constexpr int kMsgCodeNotDeletable = 19;         // このコードは削除できません。
inline constexpr int kMsgNoPieceLeft = 20;              // コマがありません。
inline constexpr int kMsgCodeExists = 25;               // 入力したコードはすでに存在します。
inline constexpr int kMsgCannotSet = 26;                // 設定することができません。
inline constexpr int kMsgItemNotSet = 27;               // 設定されていない項目があります。
inline constexpr int kMsgWrongClass = 29;               // クラスが違います。
inline constexpr int kMsgSlotInUse = 36;                // 指定のコマは他の属性ですでに使用しています。
inline constexpr int kMsgTooManyPieceLinks = 43;        // コマ間条件制限オーバー
inline constexpr int kMsgNeedKlmExtension = 69;         // 拡張子は、".klm"をつけて下さい。
inline constexpr int kMsgNameTooLong = 70;              // ファイル名が長すぎます。
inline constexpr int kMsgNoAbnormalPiece = 72;          // 異常コマはありません。
inline constexpr int kMsgPieceNotPlaced = 73;           // コマが埋め込まれません。
inline constexpr int kMsgTeacherCountError = 74;        // 先生数の入力にエラーがありました｡
inline constexpr int kMsgNoMore = 97;                   // これ以上は設定できません｡
inline constexpr int kMsgRowNotDeletable = 98;          // この行は削除できません。
inline constexpr int kMsgEndDateWrong = 101;            // 終了日の日付けが正しくありません｡
inline constexpr int kMsgDateRangeWrong = 102;          // 開始日と終了日の指定が正しくありません｡
inline constexpr int kMsgNoViolations = 105;            // 異常コマはありません。
inline constexpr int kMsgNoPrinter = 106;               // プリンタが利用できません。
inline constexpr int kMsgNoName = 107;                  // ファイル名を入れて下さい。
inline constexpr int kMsgPrintStopped = 109;            // ユーザによって印字を中止させました。
inline constexpr int kMsgNoFont = 111;                  // フォントが作成できませんでした。
inline constexpr int kMsgPlaceholderNotDeletable = 112; // このコードは削除できません｡
inline constexpr int kMsgUnitsError = 113;              // 単位の入力にエラーがありました｡
inline constexpr int kMsgTableFull = 115;               // これ以上は設定できません。
inline constexpr int kMsgNeedPldExtension = 116;        // 拡張子は、".pld" をつけて下さい。
inline constexpr int kMsgNeedSknExtension = 117;        // 拡張子は、".skn" をつけて下さい。
inline constexpr int kMsgTooManyGroups = 118;           // 選択群数が大きすぎます。
inline constexpr int kMsgFillEveryItem = 119;           // すべての項目を入れて下さい。
inline constexpr int kMsgNoRegularSubjects = 121;       // 普通科目情報が登録されていません。
inline constexpr int kMsgStartDateWrong = 126;          // 開始日の日付が正しくありません。
inline constexpr int kMsgSelectTeacher = 215;           // 先生を選択して下さい。
inline constexpr int kMsgSelectClass = 221;             // クラスを選択して下さい。
inline constexpr int kMsgOneTo32 = 222;                 // 1から32の数字を入力してください。

// The text of message n (UTF-8), nullptr for a number without a message.
const char* AppMessageText(int number);
// Shows message n; the box's answer, or 0 for a number without a message (nothing is shown).
int ShowAppMessage(int number);

// The text that says a character (UTF-8) has no place in the school's files, whose text is
// Shift-JIS, and names its code: "「𠮷」はこのシステムでは使えない文字です。\n（文字コード U+20BB7）"
std::string UnusableCharacterText(const std::string& character);
// The text that refuses a control character (a bell pasted, code 0x07), which has no place in a
// name: "制御文字はこのシステムでは使えない文字です。\n（文字コード U+0007）"
std::string ControlCharacterText(int code);
// The text that says why a number field did not take what came in (UTF-8): more digits than the
// field's `digits`, or (digits 0) something that is not a number.
std::string RefusedNumberText(const std::string& input, int digits);
// The text that says a number field did not take what came in (UTF-8) for a blank between its
// characters: "「3 4」は入力できません。\n数字の間に空白は入れられません。"
std::string BlankInNumberText(const std::string& input);

// "翠環高等学校 Ver.1" at the senior-high level, "翠環中学校 Ver.1" at the junior-high level: the
// window text of the main frame and of every screen before its caption is set.
const char* LevelTitle();
// The caption of the numbered messages: "翠環高等学校" or "翠環中学校".
const char* LevelCaption();
