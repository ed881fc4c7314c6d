/*
 * Owns the timetable program's shared state: the master tables and work areas in `g_store`, the
 * slot grids in `g_grid` and the fixed texts in `g_texts`. `InitDataTables` drives the setup: it
 * sizes the pieces for a 14-day cycle, has `AllocateDataTables` build the blocks in a numbered
 * order, puts the real cycle back into `g_settings`, then presets two selections and zeroes the
 * counts. The capacities in `g_settings` must therefore be final before that call. The first block
 * that fails shows a message and stops the sequence with -1. The texts depend on none of this and
 * are filled separately by `InitConstantTexts`.
 */
#include "data/tables.h"

#include <algorithm>
#include <new>

#include "data/host/message_service.h"
#include "data/state.h"

StoreState g_store;
GridState g_grid;
ConstTextState g_texts;

namespace {
AllocationFaults g_allocationFaults;
// Defined after the four state objects because objects in one source file are constructed in order
// of definition, so all of them exist before the resetter receives the function.
StateResetter resetter(ResetTableState);

// Allocates one zeroed block of n elements (the old block freed first); on failure shows the
// table's message.
template <class T, class Alloc>
bool Allocate(int order, std::vector<T, Alloc>& block, long long n, const char* caption) {
    try {
        // Releasing the old block before requesting the new one keeps both from being in memory at
        // once. The price is that a failure leaves the table empty instead of restoring its former
        // contents.
        block = std::vector<T, Alloc>();
        // Throws the same exception as a real shortage, so a test goes through the same message
        // and return path. The default `failBlock` of -1 matches no order number.
        if (order == g_allocationFaults.failBlock) throw std::bad_alloc();
        // A negative count is raised to 0 and gives an empty block, which still counts as success.
        block = std::vector<T, Alloc>(std::size_t(std::max(0LL, n)));
        return true;
    } catch (const std::bad_alloc&) {
        block.clear();
        ShowMessage("メモリ不足です", caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
}

// Gives the row count for buffers that serve classes, rooms and teachers alike: with 30 classes,
// 40 rooms and 50 teachers it is 50.
int LargestEntityCapacity() {
    const auto& s = g_settings;
    return std::max({s.g_classCapacity, s.g_roomCapacity, s.g_teacherCapacity});
}
}  // namespace

// Hands out the live object, so a block number written through the reference stays in force for
// every later allocation until it is changed or `ResetTableState` runs.
AllocationFaults& TestAllocationFaults() { return g_allocationFaults; }

// Also drops the constant texts and any injected fault, so `InitConstantTexts` has to run again
// before the texts are used. `g_settings` is not touched.
void ResetTableState() {
    g_store = StoreState{};
    g_grid = GridState{};
    g_texts = ConstTextState{};
    g_allocationFaults = AllocationFaults{};
}

// Can be repeated without harm, since each run assigns the same values to the same entries. The
// result is always 0.
int InitConstantTexts() {
    auto& t = g_texts;
    t.g_dataFileNames = {"KLMCODB0", "KLMLCOB0", "KLMTEAB0", "KLMCLAB0", "KLMROMB0", "KLMLESB0", "KLMSPEB0",
                         "KLMPIEB0", "KLMGRAB0", "KLMAFFB0", "KLMMEEB0", "KLMATRB0", "KLMRULB0", "KLMEVTB0",
                         "KLMSBJB0", "KLMCRSB0", "KLMSTDB0", "KLMSLCB0", "KLMSLLB0", "KLMBAS00"};
    // The header gives this member the same default, so the name is already valid before this
    // function runs and after a reset. Change both places together.
    t.g_timetableName = "KLMTIME0";
    // These texts are spelled as Shift-JIS bytes. A hex escape in C++ takes in every hex digit
    // that follows, so a second byte that is itself a digit or a letter from A to F is escaped
    // too: `\x83\x62` is one character, while a plain b after `\x83` would be read as part of the
    // number.
    t.g_fontFaces = {{
        "\x82l\x82r \x83S\x83V\x83\x62\x83N",  // ＭＳ ゴシック
        "\x82l\x82r \x96\xBE\x92\xA9",  // ＭＳ 明朝
    }};
    // Blanks fill each name to its width in bytes, not characters: the second entry has two kanji
    // (4 bytes), four half-width kana (4 bytes) and 4 blanks, 12 in all. The club comes before
    // moral education here, whereas the cell states have `SLOT_MORAL` (-30) before `SLOT_CLUB`
    // (-40), so an entry number cannot be computed from a state by its rank.
    t.g_specialSlotNames = {{
        "\x82g\x81\x44\x82q\x81\x44    ",  // Ｈ．Ｒ．
        "\x91S\x8EQ\xB8\xD7\xCC\xDE    ",  // 全参ｸﾗﾌﾞ
        "\x93\xB9\x93\xBF        ",  // 道徳
        "\x8FW\x89\xEF        ",  // 集会
        "\x91\x8D\x8D\x87        ",  // 総合
        "\x91I\x91\xF0        ",  // 選択
        "\x8D\xD9\x97\xCA        ",  // 裁量
    }};
    // Keeps the order of `g_specialSlotNames`, so one index serves both arrays. A two-byte text
    // and four blanks make up each entry.
    t.g_specialSlotShortNames = {{
        "HR    ",  // HR
        "CL    ",  // CL
        "\x93\xB9    ",  // 道
        "\x8FW    ",  // 集
        "\x91\x8D    ",  // 総
        "\x91I    ",  // 選
        "\x8D\xD9    ",  // 裁
    }};
    t.g_cellMarkTexts = {{
        "\x3F",  // ?
        "+",  // +
        "o",  // o
        "*",  // *
    }};
    // Monday is entry 1, so a 1-based day number indexes the array directly.
    t.g_weekdayNames = {{
        "",  // 
        "\x8C\x8E",  // 月
        "\x89\xCE",  // 火
        "\x90\x85",  // 水
        "\x96\xD8",  // 木
        "\x8B\xE0",  // 金
        "\x93y",  // 土
        "\x93\xFA",  // 日
        "", "", "", "",
    }};
    // Starts at entry 0, unlike `g_weekdayNames`: the label y1 is entry 0 and y7 is entry 6.
    t.g_dayLabels = {{
        "y1",  // y1
        "y2",  // y2
        "y3",  // y3
        "y4",  // y4
        "y5",  // y5
        "y6",  // y6
        "y7",  // y7
    }};
    // The full-width digit of period n is entry n, two bytes long, so no offset is needed.
    t.g_periodNumerals = {{
        "",  // 
        "\x82P",  // １
        "\x82Q",  // ２
        "\x82R",  // ３
        "\x82S",  // ４
        "\x82T",  // ５
        "\x82U",  // ６
        "\x82V",  // ７
        "\x82W",  // ８
        "\x82X",  // ９
    }};
    // Most entries are 18 full-width characters (36 bytes) and 4 blanks. The last one mixes
    // widths: 13 single bytes for the bracketed names and the blank between them count together
    // with their kanji, then 12 full-width characters (24 bytes) and 3 blanks, again 40. Recount
    // the bytes when a text changes.
    t.g_conditionNames = {{
        "\x93\xAF\x8E\x9E\x8A\xD4\x82\xC9\x93\xAF\x82\xB6\x90\xE6\x90\xB6\x82\xCC\x8E\xF6\x8B\xC6\x82\xF0\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@    ",  // 同時間に同じ先生の授業をしない　　　
        "\x90\xE6\x90\xB6\x82\xCC\x81@\x81~\x81@\x82\xC9\x8E\xF6\x8B\xC6\x82\xF0\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@\x81@    ",  // 先生の　×　に授業をしない　　　　　
        "\x90\xE6\x90\xB6\x82\xCC\x81@\x81\xA2\x81@\x82\xC9\x8E\xF6\x8B\xC6\x82\xF0\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@\x81@    ",  // 先生の　△　に授業をしない　　　　　
        "\x90\xE6\x90\xB6\x82\xCC\x98\x41\x91\xB1\x8E\x9E\x8A\xD4\x90\x94\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@    ",  // 先生の連続時間数　　　　　　　　　　
        "\x90\xE6\x90\xB6\x82\xCC\x88\xEA\x93\xFA\x8E\x9E\x8A\xD4\x90\x94\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@    ",  // 先生の一日時間数　　　　　　　　　　
        "\x8B\xB3\x8E\xBA\x82\xCC\x97\x65\x97\xCA\x88\xC8\x8F\xE3\x82\xC9\x8E\xF6\x8B\xC6\x82\xF0\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@    ",  // 教室の容量以上に授業をしない　　　　
        "\x8B\xB3\x8E\xBA\x82\xCC\x81@\x81~\x81@\x82\xC9\x8E\xF6\x8B\xC6\x82\xF0\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@\x81@    ",  // 教室の　×　に授業をしない　　　　　
        "\x93\xAF\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x83R\x83}\x82\xF0\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@    ",  // 同曜日に同じコマを設定しない　　　　
        "\x93\xAF\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x89\xC8\x96\xDA\x82\xF0\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@    ",  // 同曜日に同じ科目を設定しない　　　　
        "\x93\xAF\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x8B\xB3\x89\xC8\x82\xF0\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@    ",  // 同曜日に同じ教科を設定しない　　　　
        "\x98\x41\x91\xB1\x8E\xF6\x8B\xC6\x82\xCD\x92\x8B\x8Bx\x82\xDD\x82\xF0\x82\xCD\x82\xB3\x82\xDC\x82\xC8\x82\xA2\x81@\x81@\x81@\x81@    ",  // 連続授業は昼休みをはさまない　　　　
        "\x83N\x83\x89\x83X\x91\xA4\x82\xCC\x83R\x83}\x82\xCC\x83o\x83\x89\x83\x63\x83L\x81@\x81@\x81@\x81@\x81@\x81@    ",  // クラス側のコマのバラツキ　　　　　　
        "\x94\xF1\x8F\xED\x8B\xCE\x90\xE6\x90\xB6\x82\xCC\x8E\xF6\x8B\xC6\x82\xCD\x98\x41\x91\xB1\x82\xB3\x82\xB9\x82\xE9\x81@\x81@\x81@\x81@    ",  // 非常勤先生の授業は連続させる　　　　
        "\x82Q\x8E\x9E\x8A\xD4\x98\x41\x91\xB1\x8E\xF6\x8B\xC6\x82\xF0\x32,3 \x8E\x9E\x8A\xD4\x96\xDA\x82\xC9\x93\xFC\x82\xEA\x82\xC8\x82\xA2    ",  // ２時間連続授業を2,3 時間目に入れない
        "\x93\xAF\x97j\x93\xFA \x93\xAF\x83N\x83\x89\x83X \x93\xAF\x90\xE6\x90\xB6\x82\xF0\x90\xDD\x92\xE8\x82\xB5\x82\xC8\x82\xA2\x81@    ",  // 同曜日 同クラス 同先生を設定しない　
        "\x90\xE6\x90\xB6\x82\xCC\xA2\x88\xEA\x93\xFA\xA3\xA2\x98\x41\x91\xB1\xA3\x82\xC9\x82\xCD\x89\xEF\x8B\x63\x82\xF0\x8A\xDC\x82\xDF\x82\xE9\x81@    ",  // 先生の｢一日｣｢連続｣には会議を含める　
        "\x90\xE6\x90\xB6\x82\xCC\xA2\x98\x41\x91\xB1\xA3\x82\xCD\x92\x8B\x8Bx\x82\xDD\x82\xC5\x93r\x90\xD8\x82\xE9\x81@\x81@\x81@\x81@    ",  // 先生の｢連続｣は昼休みで途切る　　　　
        "\xA2H.R.\xA3 \xA2\x93\xB9\x93\xBF\xA3\x82\xF0\x92S\x94\x43\x90\xE6\x90\xB6\x82\xCC\x8E\xF6\x8B\xC6\x82\xC9\x90\x94\x82\xA6\x82\xE9   ",  // ｢H.R.｣ ｢道徳｣を担任先生の授業に数える 
    }};
    // The all-blank entry 0 stands for no preference and has the full width of 14 bytes, so it can
    // be printed in a column like the others.
    t.g_attributeNames = {{
        "              ",  // 
        "\x8C\xDF\x91O\x92\x86\x82\xAA\x82\xE6\x82\xA2  ",  // 午前中がよい
        "\x8C\xDF\x8C\xE3\x82\xAA\x82\xE6\x82\xA2\x81@  ",  // 午後がよい　
        "\x82P\x8C\xC0\x96\xDA\x82\xAA\x82\xE6\x82\xA2  ",  // １限目がよい
        "\x82P\x8C\xC0\x96\xDA\x82\xCD\x82\xBE\x82\xDF  ",  // １限目はだめ
        "\x92\x8B\x8Bx\x91O\x82\xAA\x82\xE6\x82\xA2  ",  // 昼休前がよい
        "\x92\x8B\x8Bx\x91O\x82\xCD\x82\xBE\x82\xDF  ",  // 昼休前はだめ
        "\x92\x8B\x8Bx\x8C\xE3\x82\xAA\x82\xE6\x82\xA2  ",  // 昼休後がよい
        "\x92\x8B\x8Bx\x8C\xE3\x82\xCD\x82\xBE\x82\xDF  ",  // 昼休後はだめ
        "\x93y\x97j\x82\xC9\x82P\x83R\x83}  ",  // 土曜に１コマ
        "\x93y\x97j\x82\xCD\x82\xBE\x82\xDF    ",  // 土曜はだめ  
    }};
    t.g_lessonKindNames = {{
        "\x81@\x81@",  // 　　
        "\x95\x81\x92\xCA",  // 普通
        "\x98\x41\x91\xB1",  // 連続
        "\x8B\xA4\x93\xAF",  // 共同
        "\x8B\xA4\x98\x41",  // 共連
        "\x8D\x87\x93\xAF",  // 合同
        "\x8D\x87\x98\x41",  // 合連
        "\x8D\x87\x8B\xA4",  // 合共
        "\x91I\x91\xF0",  // 選択
        "\x93\xC1\x98\x41",  // 特連
        "\x95\xAA\x8A\x84",  // 分割
        "\x8B\xA4\x95\xAA",  // 共分
        "\x8D\x87\x95\xAA",  // 合分
        "\x91I\x95\xAA",  // 選分
    }};
    // Runs parallel to `g_lessonKindNames` for kinds 0 to 9 only. Kinds 10 to 13, the split
    // lessons, have a short name but no entry here, so check the range before using a kind as
    // index.
    t.g_lessonKindLongNames = {{
        "\x81@\x81@",  // 　　
        "\x95\x81\x92\xCA\x89\xC8\x96\xDA",  // 普通科目
        "\x98\x41\x91\xB1\x8E\xF6\x8B\xC6",  // 連続授業
        "\x8B\xA4\x93\xAF\x8E\xF6\x8B\xC6",  // 共同授業
        "\x8B\xA4\x93\xAF\x8E\xF6\x8B\xC6\x81\x45\x98\x41\x91\xB1\x8E\xF6\x8B\xC6",  // 共同授業・連続授業
        "\x8D\x87\x93\xAF\x83N\x83\x89\x83X",  // 合同クラス
        "\x8D\x87\x93\xAF\x83N\x83\x89\x83X\x81\x45\x98\x41\x91\xB1\x8E\xF6\x8B\xC6",  // 合同クラス・連続授業
        "\x8D\x87\x93\xAF\x83N\x83\x89\x83X\x81\x45\x8B\xA4\x93\xAF\x8E\xF6\x8B\xC6",  // 合同クラス・共同授業
        "\x91I\x91\xF0\x89\xC8\x96\xDA",  // 選択科目
        "\x93\xC1\x95\xCA\x89\xC8\x96\xDA\x81\x45\x98\x41\x91\xB1\x8E\xF6\x8B\xC6",  // 特別科目・連続授業
    }};
    // A sparse list: each title carries its own slot number, so gaps such as 2 to 9, 26 or 46 to
    // 49 need no filler. Slots 50 to 52 and 60 to 62 deliberately hold the same three titles under
    // two sets of numbers.
    const std::pair<int, const char*> titles[] = {
        {0, "\x89\xC8\x96\xDA\x96\xBC\x8F\xCC\x90\xDD\x92\xE8"},  // 科目名称設定
        {1, "\x82\xBB\x82\xCC\x91\xBC\x96\xBC\x8F\xCC\x90\xDD\x92\xE8"},  // その他名称設定
        {10, "\x8Aw\x8DZ\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 学校情報設定
        {11, "\x8B\xB3\x89\xC8\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 教科情報設定
        {12, "\x8DZ\x96\xB1\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 校務情報設定
        {13, "\x89\xEF\x8B\x63\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 会議情報設定
        {14, "\x8Aw\x94N\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 学年情報設定
        {15, "\x83N\x83\x89\x83X\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // クラス情報設定
        {16, "\x8B\xB3\x8E\xBA\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 教室情報設定
        {17, "\x90\xE6\x90\xB6\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 先生情報設定
        {18, "\x89\xC8\x96\xDA\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 科目情報設定
        {19, "\x8Ds\x8E\x96\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 行事情報設定
        {20, "\x93\xC1\x95\xCA\x89\xC8\x96\xDA\x8F\xEE\x95\xF1\x90\xDD\x92\xE8"},  // 特別科目情報設定
        {21, "\x90\xE6\x90\xB6\x95\xCA\x83R\x83}\x90\xDD\x92\xE8"},  // 先生別コマ設定
        {22, "\x83N\x83\x89\x83X\x95\xCA\x83R\x83}\x90\xDD\x92\xE8"},  // クラス別コマ設定
        {23, "\x8B\xB3\x8E\xBA\x95\xCA\x83R\x83}\x90\xDD\x92\xE8"},  // 教室別コマ設定
        {24, "\x83R\x83}\x8A\xD4\x91\xAE\x90\xAB\x90\xDD\x92\xE8"},  // コマ間属性設定
        {25, "\x93\xC1\x95\xCA\x89\xC8\x96\xDA\x90\xDD\x92\xE8\x81i\x8F\xDA\x8D\xD7\x81j"},  // 特別科目設定（詳細）
        {27, "\x90\xE6\x90\xB6\x95\xCA\x83R\x83}\x90\xDD\x92\xE8\x81i\x8F\xDA\x8D\xD7\x81j"},  // 先生別コマ設定（詳細）
        {28, "\x83N\x83\x89\x83X\x95\xCA\x83R\x83}\x90\xDD\x92\xE8\x81i\x8F\xDA\x8D\xD7\x81j"},  // クラス別コマ設定（詳細）
        {29, "\x8B\xB3\x8E\xBA\x95\xCA\x83R\x83}\x90\xDD\x92\xE8\x81i\x8F\xDA\x8D\xD7\x81j"},  // 教室別コマ設定（詳細）
        {30, "\x83R\x83}\x83`\x83\x46\x83\x62\x83N"},  // コマチェック
        {31, "\x89\xC8\x96\xDA\x8A\xD4\x8F\xF0\x8C\x8F\x90\xDD\x92\xE8"},  // 科目間条件設定
        {32, "\x8D\xEC\x90\xAC\x8F\xF0\x8C\x8F\x90\xDD\x92\xE8"},  // 作成条件設定
        {33, "\x83R\x83}\x8F\x87\x8C\x88\x92\xE8"},  // コマ順決定
        {34, "\x8E\xA9\x93\xAE\x8D\xEC\x90\xAC"},  // 自動作成
        {35, "\x8E\x9E\x90\x94\x8Cv\x8EZ"},  // 時数計算
        {36, "\x8A\x84\x93\x96"},  // 割当
        {37, "\x83R\x83}\x8Am\x92\xE8"},  // コマ確定
        {38, "\x8E\xE8\x8D\xB7\x91\xD6"},  // 手差替
        {39, "\x8E\xE8\x93\xAE"},  // 手動
        {40, "\x91S\x83N\x83\x89\x83X\x8E\x9E\x8A\xD4\x8A\x84"},  // 全クラス時間割
        {41, "\x83N\x83\x89\x83X\x95\xCA\x8E\x9E\x8A\xD4\x8A\x84"},  // クラス別時間割
        {42, "\x91S\x90\xE6\x90\xB6\x8E\x9E\x8A\xD4\x8A\x84"},  // 全先生時間割
        {43, "\x90\xE6\x90\xB6\x95\xCA\x8E\x9E\x8A\xD4\x8A\x84"},  // 先生別時間割
        {44, "\x91S\x8B\xB3\x8E\xBA\x8E\x9E\x8A\xD4\x8A\x84"},  // 全教室時間割
        {45, "\x8B\xB3\x8E\xBA\x95\xCA\x8E\x9E\x8A\xD4\x8A\x84"},  // 教室別時間割
        {50, "\x8E\x9E\x8A\xD4\x8A\x84\x93\xC7\x8D\x9E"},  // 時間割読込
        {51, "\x8E\x9E\x8A\xD4\x8A\x84\x95\xDB\x91\xB6"},  // 時間割保存
        {52, "\x8E\x9E\x8A\xD4\x8A\x84\x8D\xED\x8F\x9C"},  // 時間割削除
        {53, "\x83R\x81[\x83X\x8F\xEE\x95\xF1"},  // コース情報
        {54, "\x90\xB6\x93k\x8F\xEE\x95\xF1"},  // 生徒情報
        {55, "\x91I\x91\xF0\x8CQ\x8F\xEE\x95\xF1"},  // 選択群情報
        {56, "\x8A\xFA\x8A\xD4\x90\xDD\x92\xE8"},  // 期間設定
        {60, "\x8E\x9E\x8A\xD4\x8A\x84\x93\xC7\x8D\x9E"},  // 時間割読込
        {61, "\x8E\x9E\x8A\xD4\x8A\x84\x95\xDB\x91\xB6"},  // 時間割保存
        {62, "\x8E\x9E\x8A\xD4\x8A\x84\x8D\xED\x8F\x9C"},  // 時間割削除
        {75, "\x83R\x81[\x83X\x8F\xDA\x8D\xD7\x8F\xEE\x95\xF1"},  // コース詳細情報
        {76, "\x90\xB6\x93k\x8F\xDA\x8D\xD7\x8F\xEE\x95\xF1"},  // 生徒詳細情報
        {77, "\x91I\x91\xF0\x8CQ\x8F\xDA\x8D\xD7\x8F\xEE\x95\xF1"},  // 選択群詳細情報
        {78, "\x91I\x91\xF0\x89\xC8\x96\xDA\x90\xB6\x93k\x90\x94\x88\xEA\x97\x97"},  // 選択科目生徒数一覧
    };
    // `operator[]` of the array does not check its range, so a slot added above must stay below
    // 80. Slots that are not listed keep what they held.
    for (const auto& [slot, title] : titles) t.g_screenTitles[std::size_t(slot)] = title;
    return 0;
}

// Computed from the current settings on each call, not from the allocated vector. It gives the
// entries in logical use; `AllocateDataTables` adds spare ones for some kinds.
int WorkAreaLength(int kind) {
    const auto& s = g_settings;
    switch (kind) {
    // One more than the largest of four capacities: 30 classes, 40 rooms, 50 teachers and 20
    // special subjects give 51.
    case 0: return std::max(LargestEntityCapacity(), s.g_specialSubjectCapacity) + 1;
    case 1: return s.g_specialSubjectCapacity;
    case 2: case 5: case 8: return s.g_classCapacity;
    case 3: case 6: case 9: return s.g_teacherCapacity;
    case 4: case 7: case 10: return s.g_roomCapacity;
    case 11: return s.g_gradeCapacity;
    case 12: return 12;
    case 13: case 14: return s.g_studentCapacity;
    default: return 0;
    }
}

// Expects `g_pieceCapacity` to hold the 14-day value already, which `InitDataTables` arranges. On
// a failure the blocks made so far stay allocated. The order numbers are what `failBlock` refers
// to, so a new block must not shift them unnoticed.
int AllocateDataTables() {
    const auto& s = g_settings;
    auto& d = g_store;
    auto& g = g_grid;
    // Grids are sized for 14 days whatever the cycle in force: 7 periods a day give 98 slots per
    // row. The cast makes the products with the row counts 64-bit.
    const long long S = static_cast<long long>(s.g_periodsPerDay) * 14;
    const long long P = s.g_pieceCapacity;
    const bool senior = s.g_edition == EDITION_SENIOR_HIGH;
    // Grids are indexed from 1, so each gets one element more than its cells.
    auto cells = [&](long long rows) { return S * rows + 1; };

    if (!Allocate(1, d.g_pieces, P, "コマ情報")) return -1;
    if (!Allocate(2, d.g_lessons, s.g_lessonCapacity, "科目情報")) return -1;
    if (!Allocate(3, d.g_lessonsByTeacher, s.g_lessonCapacity, "科目情報(先生名）")) return -1;
    if (!Allocate(4, d.g_classes, s.g_classCapacity, "クラス情報")) return -1;
    if (!Allocate(5, d.g_specialSubjects, s.g_specialSubjectCapacity, "特別科目情報")) return -1;
    if (!Allocate(6, d.g_codeDict, s.g_codeDictCapacity, "名称コード")) return -1;
    if (!Allocate(7, d.g_teachers, s.g_teacherCapacity, "先生情報")) return -1;
    if (!Allocate(8, d.g_subjectNames, s.g_subjectNameCapacity, "科目名称")) return -1;
    if (!Allocate(9, d.g_rooms, s.g_roomCapacity, "教室情報")) return -1;
    if (!Allocate(10, d.g_grades, s.g_gradeCapacity, "学年情報")) return -1;
    if (!Allocate(11, d.g_subjectAreas, s.g_subjectAreaCapacity, "教科情報")) return -1;
    if (!Allocate(12, d.g_duties, s.g_dutyCapacity, "校務情報")) return -1;
    if (!Allocate(13, d.g_meetings, s.g_meetingCapacity, "会議情報")) return -1;
    if (!Allocate(14, d.g_interSubjectRules, s.g_interSubjectRuleCapacity, "科目間条件")) return -1;
    if (!Allocate(15, d.g_events, s.g_eventCapacity, "行事情報")) return -1;
    // In other editions these four vectors are left as they are, and a `failBlock` of 16 to 19 has
    // no effect.
    if (senior) {
        if (!Allocate(16, d.g_courses, s.g_courseCapacity, "コース情報")) return -1;
        if (!Allocate(17, d.g_students, s.g_studentCapacity, "生徒情報")) return -1;
        if (!Allocate(18, d.g_electiveGroups, s.g_electiveGroupCapacity, "選択群情報")) return -1;
        if (!Allocate(19, d.g_electiveClasses, s.g_electiveClassCapacity, "選択群情報")) return -1;
    }
    const char* classCaption = "クラス時間割テーブル";
    // Sized by the cycle days in force, not by 14: 6 days and 30 classes give 7 x 30 = 210
    // entries. A longer cycle therefore needs a new allocation of this table.
    if (!Allocate(20, d.g_classDayCounts, (s.g_cycleDays + 1LL) * s.g_classCapacity, classCaption)) return -1;
    if (!Allocate(21, g.g_pieceOrder, P, "コマテーブル")) return -1;
    if (!Allocate(22, g.g_pieceRemaining, P, "コマテーブル")) return -1;
    // This grid and the flags, states and attributes below have a row for each unit of the student
    // capacity, in every edition.
    if (!Allocate(23, g.g_classGrid, cells(s.g_studentCapacity), classCaption)) return -1;
    // Has rows for the class capacity only, so a row number valid in `g_classGrid` can lie outside
    // this grid.
    if (!Allocate(24, g.g_classGridCompare, cells(s.g_classCapacity), classCaption)) return -1;
    if (!Allocate(25, g.g_classCellFlags, cells(s.g_studentCapacity), classCaption)) return -1;
    if (!Allocate(26, g.g_classCellState, cells(s.g_studentCapacity), classCaption)) return -1;
    // The stored slot attributes of a row come with its cell states, under the same block.
    if (!Allocate(26, g.g_classSlotAttributes, cells(s.g_studentCapacity), classCaption)) return -1;
    const char* teacherCaption = "先生時間割テーブル";
    if (!Allocate(27, g.g_teacherGrid, cells(s.g_teacherCapacity), teacherCaption)) return -1;
    if (!Allocate(28, g.g_teacherGridCompare, cells(s.g_teacherCapacity), teacherCaption)) return -1;
    if (!Allocate(29, g.g_teacherCellCount, cells(s.g_teacherCapacity), teacherCaption)) return -1;
    if (!Allocate(30, g.g_teacherCellState, cells(s.g_teacherCapacity), teacherCaption)) return -1;
    if (!Allocate(30, g.g_teacherSlotAttributes, cells(s.g_teacherCapacity), teacherCaption)) return -1;
    const char* roomCaption = "教室時間割テーブル";
    if (!Allocate(31, g.g_roomGrid, cells(s.g_roomCapacity), roomCaption)) return -1;
    if (!Allocate(32, g.g_roomGridCompare, cells(s.g_roomCapacity), roomCaption)) return -1;
    if (!Allocate(33, g.g_roomCellCount, cells(s.g_roomCapacity), roomCaption)) return -1;
    if (!Allocate(34, g.g_roomCellState, cells(s.g_roomCapacity), roomCaption)) return -1;
    if (!Allocate(34, g.g_roomSlotAttributes, cells(s.g_roomCapacity), roomCaption)) return -1;
    // The school has a single row: 98 slots give 99 elements.
    if (!Allocate(35, g.g_schoolSlotState, cells(1), "学校時間割属性")) return -1;
    if (!Allocate(36, g.g_gradeSlotState, cells(s.g_gradeCapacity), "学年時間割属性")) return -1;
    if (!Allocate(37, g.g_dutySlotState, cells(s.g_dutyCapacity), "校務時間割属性")) return -1;
    if (!Allocate(38, g.g_meetingSlotState, cells(s.g_meetingCapacity), "会議時間割属性")) return -1;
    // Work areas in the order 0 to 10, 13, 14, 11, 12; the print selections carry 40 bytes more.
    const int workOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 11, 12};
    // The position in `workOrder`, not the kind, decides the block number: kind 13 is at position
    // 11 and becomes block 50, kind 12 comes last as block 53, just before block 54 below.
    for (int i = 0; i < 15; ++i) {
        int kind = workOrder[i];
        long long n = WorkAreaLength(kind);
        // Ten more ints of 4 bytes. `WorkAreaLength` does not report them, so `InitSelectionArray`
        // never writes them, while `ClearSelectionArray` does.
        if ((kind >= 5 && kind <= 10) || kind == 13 || kind == 14) n += 10;
        if (!Allocate(39 + i, d.g_workAreas[std::size_t(kind)], n, "ワーク領域")) return -1;
    }
    // Keeps one spare element per class instead of one for the whole grid: with 98 slots and 30
    // classes that is 99 x 30 = 2970, where `cells` would give 2941. Offsets for the other grids
    // do not fit here.
    if (!Allocate(54, d.g_cellMarks, (S + 1) * s.g_classCapacity, "コマチェックテーブル")) return -1;
    if (!Allocate(55, d.g_examSubjects, 1LL * EXAM_MAX_SLOTS * s.g_classCapacity, "試験監督（科目）テーブル")) return -1;
    if (!Allocate(56, d.g_examSupervisors, 1LL * EXAM_MAX_SLOTS * s.g_classCapacity, "試験監督（先生）テーブル")) return -1;
    if (!Allocate(57, d.g_printToolSlotCell, cells(LargestEntityCapacity()), "刷匠テーブル")) return -1;
    // Using the largest of the three capacities lets the same buffer take a row for each class,
    // teacher or room.
    if (!Allocate(58, d.g_printToolSlotLines, cells(LargestEntityCapacity()), "刷匠テーブル")) return -1;
    if (!Allocate(59, d.g_printToolCells, 105600, "刷匠テーブル")) return -1;
    if (!Allocate(60, d.g_printToolText, 400000, "刷匠テーブル")) return -1;
    if (!Allocate(61, d.g_hourCountTable, 100 * 100, "時数計算テーブル")) return -1;
    // No block belongs to number 62. It lets a test reach the failure return after all the others
    // have been allocated.
    if (62 == g_allocationFaults.failBlock) {
        ShowMessage("メモリ不足です", "テーブル", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return -1;
    }
    d.g_termDates.fill('\0');
    // Set only once every block exists, so a run that stops early does not set it.
    d.allocated = true;
    return 0;
}

// The counts of a freshly allocated store; its blocks are already zero.
void InitTableIndexes() {
    auto& d = g_store;
    // Only counts change here. On a store that was not freshly allocated, the old records would
    // remain in the blocks behind counts of 0.
    d.g_pieceCount = d.g_lessonCount = d.g_classCount = d.g_specialSubjectCount = 0;
    d.g_teacherCount = d.g_subjectNameCount = d.g_codeDictCount = d.g_roomCount = 0;
    d.g_gradeCount = d.g_dutyCount = d.g_meetingCount = d.g_interSubjectRuleCount = d.g_eventCount = 0;
    // New slot grids hold nothing but zeros, so no part of them needs clearing at the next load.
    g_grid.g_slotGridsInUse.fill(0);
}

int InitDataTables() {
    auto& s = g_settings;
    // A temporary value for sizing the pieces. With 7 periods, 6 days and 30 classes it is 98 and
    // the piece capacity 2940; after the allocation they become 42 and 1260, while the blocks keep
    // the larger size.
    s.g_slotsPerCycle = s.g_periodsPerDay * 14;
    s.g_pieceCapacity = s.g_pieceCapacityOverrideOn == 1 ? s.g_pieceCapacityOverride
                                                          : s.g_classCapacity * s.g_slotsPerCycle;
    int result = AllocateDataTables();
    // Runs before the result is looked at, so the settings describe the real cycle after a failed
    // allocation too. An overridden piece capacity stays as given.
    s.g_slotsPerCycle = s.g_cycleDays * s.g_periodsPerDay;
    if (s.g_pieceCapacityOverrideOn != 1) s.g_pieceCapacity = s.g_cycleDays * s.g_periodsPerDay * s.g_classCapacity;
    if (result == 0) {
        // Grades (kind 11) and the twelve entries of kind 12 start fully selected; the other work
        // areas start at 0. This has to wait for success, because the areas may not exist
        // otherwise.
        InitSelectionArray(11, 0);
        InitSelectionArray(12, 0);
        InitTableIndexes();
    }
    return result;
}

// Afterwards the vectors are empty, the counts and modified flags are 0 and `allocated` is false.
// The texts and the capacities remain, so `InitDataTables` can run again directly.
void FreeDataTables() {
    StoreState emptyStore;
    emptyStore.g_termDates = g_store.g_termDates;
    g_store = StoreState{};
    g_grid = GridState{};
}

int ClearSelectionArray(int kind) {
    // A kind out of range is ignored and returns 0 just like success, so the caller cannot tell
    // the two apart.
    if (kind < 0 || kind > 14) return 0;
    auto& area = g_store.g_workAreas[std::size_t(kind)];
    // Covers the whole vector, including the spare entries; before allocation it is empty and
    // nothing happens.
    std::fill(area.begin(), area.end(), 0);
    return 0;
}

int InitSelectionArray(int kind, int mode) {
    if (kind < 0 || kind > 14) return 0;
    auto& area = g_store.g_workAreas[std::size_t(kind)];
    // The smaller value protects against capacities raised since the allocation and against an
    // area not yet allocated, where the size is 0. For kind 7 with 40 rooms the vector has 50
    // entries, and the last 10 keep their contents.
    int n = std::min<int>(WorkAreaLength(kind), int(area.size()));
    for (int i = 0; i < n; ++i) {
        if (mode == 0) area[std::size_t(i)] = 1;
        else if (mode == 1) area[std::size_t(i)] = 10 * i + 1;
    }
    return 0;
}
