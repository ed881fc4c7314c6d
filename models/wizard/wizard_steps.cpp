/*
 * Serves a step-by-step guide from one fixed table of pages, indexed by step number, together with
 * functions that work out the page to go to, the scroll position of the text and its line breaks.
 * Nothing is remembered between calls: the current step, the stored step and the scroll offset
 * come in as arguments, and the new values go back to the caller. The maximum from WizardScrollOf
 * is the limit WizardScrollOffset expects.
 */
#include "models/wizard/wizard_steps.h"

#include <algorithm>
#include <utility>

namespace {

// Both steps are in the unit of the picture's height and do not grow with the area.
constexpr int kLineRows = 1;
constexpr int kPageRows = 10;

// The position in the table is the step number, so entries must stay in step order. An entry left
// out at the end would compile, but with null texts.
const WizardStep kSteps[kWizardLastStep + 1] = {
    {"時間割作成ウィザード",
     "このウィザードは、新しい時間割を作るまでの手順を順に案内します。\n\n"
     "「最初から」で学校情報の設定から始めます。\n「続きから」で前回終了した手順から続けます。\n\n"
     "各手順では、その手順の画面が開きます。\n画面で入力を終えたら「次へ」を押してください。",
     0},
    {"手順１　学校情報",
     "1日の時限数、時間割作成モード（週時間割・サイクル・隔週）を設定します。\n\n"
     "ここで決めた形が、すべての時間割の枠になります。",
     32770},
    {"手順２　科目名称", "授業の科目名称と略称、単位数を学年ごとに登録します。\n\n例：国語（国）　4単位", 32768},
    {"手順３　教科", "国語・数学などの教科を登録します。\n先生の担当教科の分類に使います。", 32802},
    {"手順４　学年", "学年（1年・2年・3年）を登録します。", 32774},
    {"手順５　クラス", "クラス名と略称を登録し、それぞれの学年を選びます。\n\n例：1年1組（1-1）", 32806},
    {"手順６　先生", "先生の氏名と担当教科、1週間の持ち時間の上限を登録します。", 32777},
    {"手順７　科目", "クラスごとに、どの科目を、どの先生が、どの教室で、週に何時間教えるかを登録します。", 32778},
    {"手順８　先生別コマ",
     "先生ごとに、担当するコマ（授業のかたまり）を確かめ、連続時間やクラスの合同を設定します。", 32782},
    {"手順９　時間割作成",
     "「自動作成」で時間割を作成します。\n条件に合わない箇所は色で示されます。\n\n"
     "手で動かして直すこともできます。",
     32788},
    {"手順10　時間割保存", "作成した時間割に名前を付けて保存します。", kWizardSaveTimetable},
    {"手順11　時間割の確認",
     "先生全体の時間割で、出来上がった時間割を確かめます。\n\nこれでウィザードは終わりです。\n"
     "「終了」を押してください。",
     32792},
};

}  // namespace

// A step out of range is clamped: -1 gives the start page, 15 gives step 11. The senior-high texts
// replace the explanation in the copy only; title and command stay those of the table.
WizardStep WizardStepOf(int step, bool seniorHigh) {
    WizardStep result = kSteps[std::clamp(step, kWizardStartPage, kWizardLastStep)];
    if (seniorHigh && step == 2)
        result.explanation = "授業の科目名称と略称、単位数を登録します。\n選択科目も同じように登録します。";
    if (seniorHigh && step == 3)
        result.explanation = "国語・地理歴史・公民・数学などの教科を登録します。\n"
                             "先生の担当教科と、選択科目の分類に使います。";
    if (seniorHigh && step == 4) result.explanation = "学年（1年・2年・3年）を登録します。\nコース別の学年もここで登録します。";
    return result;
}

int WizardBack(int step) { return step == kWizardStartPage ? 1 : std::max(kWizardStartPage, step - 1); }

int WizardNext(int step, int resumeStep) {
    if (step == kWizardStartPage) return resumeStep >= 1 && resumeStep <= kWizardLastStep ? resumeStep : 1;
    return std::min(kWizardLastStep, step + 1);
}

WizardScroll WizardScrollOf(int pictureHeight, int areaTop, int areaHeight) {
    WizardScroll scroll;
    // A picture 300 high in an area of 200 scrolls up to 100 and starts at areaTop; one 100 high
    // with areaTop 40 has maximum 0 and is drawn at 90.
    scroll.maximum = std::max(0, pictureHeight - areaHeight);
    scroll.drawY = pictureHeight <= areaHeight ? areaTop + (areaHeight - pictureHeight) / 2 : areaTop;
    return scroll;
}

int WizardScrollOffset(int offset, int kind, int thumb, int maximum) {
    switch (kind) {
    case 0: offset -= kLineRows; break;
    case 1: offset += kLineRows; break;
    case 2: offset -= kPageRows; break;
    case 3: offset += kPageRows; break;
    case 4:
    // Kinds 4 and 5 both take the thumb's position.
    case 5: offset = thumb; break;
    case 6: offset = 0; break;
    case 7: offset = maximum; break;
    default: break;
    }
    // An unknown kind still gets its offset clamped here. The inner max matters because std::clamp
    // is undefined when the upper bound lies below the lower.
    return std::clamp(offset, 0, std::max(0, maximum));
}

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 is 1 byte, 0xE3 is 3. For a character cut off at
        // the end, substr returns what is left and the loop ends.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Small kana and the long vowel mark count here as well as punctuation.
bool StartsNoLine(const std::string& c) {
    static const std::string kClosing[] = {"、", "。", "，", "．", ",", ".", "」", "』", "）", ")", "】", "〕", "・",
                                           "ー", "！", "？", "ゃ", "ゅ", "ょ", "っ", "ャ", "ュ", "ョ", "ッ", "々"};
    for (const std::string& closing : kClosing)
        if (c == closing) return true;
    return false;
}

bool EndsNoLine(const std::string& c) { return c == "「" || c == "『" || c == "（" || c == "(" || c == "【" || c == "〔"; }

}  // namespace

// Fills each line greedily, one character at a time. With room for three characters, あいう。」え
// becomes あいう。」 and え, while あい「う becomes あい and 「う.
std::vector<std::string> WrapWizardParagraph(const std::string& paragraph, int width,
                                             const std::function<int(const std::string&)>& advance) {
    std::vector<std::string> lines;
    std::vector<std::string> line;
    const auto text = [](const std::vector<std::string>& characters) {
        std::string joined;
        for (const std::string& c : characters) joined += c;
        return joined;
    };
    for (const std::string& c : Characters(paragraph)) {
        // An empty line after a finished one means a mark has just been hung.
        if (line.empty() && !lines.empty() && StartsNoLine(c)) {
            lines.back() += c;  // a second closing mark hangs with the first
            continue;
        }
        std::vector<std::string> longer = line;
        longer.push_back(c);
        // The first character is taken even when wider than width, so a very narrow width cannot
        // produce empty lines. The whole joined text is measured, not a sum of single widths.
        if (line.empty() || advance(text(longer)) <= width) {
            line = std::move(longer);
            continue;
        }
        if (StartsNoLine(c)) {
            // A closing mark hangs past the edge rather than start the next line.
            lines.push_back(text(longer));
            line.clear();
            continue;
        }
        std::vector<std::string> next{c};
        // An opening mark goes on with what it opens.
        if (line.size() > 1 && EndsNoLine(line.back())) {
            next.insert(next.begin(), line.back());
            line.pop_back();
        }
        lines.push_back(text(line));
        line = std::move(next);
    }
    // After a hung mark at the very end, line is empty and no blank line is added.
    if (!line.empty() || lines.empty()) lines.push_back(text(line));
    return lines;
}
